// Whatever the program writes into a project file it reads back: random projects with
// values in every attribute the file holds are written, read and written again, and
// both documents and every value must agree. The suite runs a few hundred projects;
// ZORVAN_ROUND_TRIP_PROJECTS sets another count and ZORVAN_ROUND_TRIP_SEED the first
// seed, to run thousands or to repeat the one that failed.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "project_file_support.h"
#include "support/random_project.h"

namespace {

using namespace zorvan::test;

std::uint64_t fromEnvironment(const char* aName, std::uint64_t aDefault)
{
    const char* text = std::getenv(aName);
    if (!text || !*text)
        return aDefault;
    return std::strtoull(text, nullptr, 10);
}

// Runs one seed; a failure names the seed, the value lost and where the documents part.
void expectRoundTrip(std::uint64_t aSeed, const RoundTripResult& aResult)
{
    EXPECT_TRUE(aResult.difference.isEmpty()) << "seed " << aSeed << " (ZORVAN_ROUND_TRIP_SEED=" << aSeed
                                              << " ZORVAN_ROUND_TRIP_PROJECTS=1): " << aResult.difference.toStdString();
    EXPECT_TRUE(aResult.first == aResult.second)
        << "seed " << aSeed << " (ZORVAN_ROUND_TRIP_SEED=" << aSeed
        << " ZORVAN_ROUND_TRIP_PROJECTS=1): " << aResult.Mismatch().toStdString();
}

TEST_F(ProjectFileTest, RandomProjectsSurviveWritingReadingAndWritingAgain)
{
    const std::uint64_t first = fromEnvironment("ZORVAN_ROUND_TRIP_SEED", 1);
    const std::uint64_t count = fromEnvironment("ZORVAN_ROUND_TRIP_PROJECTS", 300);
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        expectRoundTrip(seed, RoundTrip(seed));
        if (HasFailure())
            return; // one seed to look at is enough
    }
}

TEST_F(ProjectFileTest, ClimateValuesThatWereLostSurviveInRandomProjects)
{
    // The values a whole height of the exhaust shaft used to cost, in projects that
    // differ in everything else.
    for (std::uint64_t seed = 1000; seed < 1020; ++seed) {
        for (const double visCher : {0.0, 12.0, 12.5}) {
            const RoundTripResult result = RoundTrip(seed, [visCher](TZorvan_Obj& aProject) {
                aProject.ВысотаДоВытяжнойШахтыМаксимальная = visCher;
                TFullKlimData& k = *aProject.FullKlimData();
                k.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 3.8f;
                k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -5.9f;
                k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0 = -2.6f;
                k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10 = -1.7f;
            });
            SCOPED_TRACE(visCher);
            expectRoundTrip(seed, result);
            ASSERT_FALSE(HasFailure());
            ASSERT_TRUE(result.first.contains(" VetrB=\"3.79999995231628\" "));
        }
    }
}

TEST_F(ProjectFileTest, RandomProjectsOfOneSeedAreTheSameAndSeedsDiffer)
{
    const RoundTripResult a = RoundTrip(7);
    const RoundTripResult b = RoundTrip(7);
    const RoundTripResult c = RoundTrip(8);
    EXPECT_EQ(a.first, b.first);
    EXPECT_NE(a.first, c.first);
}

} // namespace
