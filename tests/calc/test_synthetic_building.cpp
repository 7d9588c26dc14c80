// A generated building of several floors through the whole-project run and the
// model's adapters: every element gets its result, every number is finite, and the
// sums add up from enclosures to the building.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/calc_driver.h"
#include "calc/calc_fixtures.h"
#include "support/synthetic_project.h"

namespace {

using zorvan::test::SyntheticProject;

// Two tests send a generated project through CalcZorvanProject and read back the tree of floors,
// rooms and enclosures it returns. The first adds the figures up from the leaves and compares them
// with the totals stored at each level, then walks the model beside the tree to match each element
// with its own result. The second runs one project twice, clearing the protocol in between, and
// compares both outcomes. The helper below checks the figures of a single enclosure and puts its
// name into the failure text.
void expectFinite(IРезТрансмПотерьОгражд& aRez)
{
    for (double value : {aRez.GetРасчПлощадь(), aRez.GetПотериБезИнфильтрации(), aRez.GetИнфильтрация(),
             aRez.GetКолВоздИнфильт(), aRez.GetНадбавки(), aRez.GetНадбавка4м(), aRez.GetРсчётнаяВысота()})
        EXPECT_TRUE(std::isfinite(value)) << aRez.GetНаименование().toStdString();
}

TEST(SyntheticBuilding, EveryElementGetsAFiniteResultAndTheSumsAddUp)
{
    SyntheticProject building(4, 10);
    std::shared_ptr<IОбшиеРезультатыЗдание> result;
    TCalcZorvan::CalcZorvanProject(*building.project, nullptr, building.settings, result);

    // A wrong floor count stops the test here, before the loops add up a tree of another shape.
    ASSERT_EQ(result->Count(), 4);
    int rooms = 0;
    int enclosures = 0;
    int load = 0;
    double losses = 0;
    for (int f = 0; f < result->Count(); ++f) {
        const auto floor = result->Items(f);
        int floorLoad = 0;
        for (int r = 0; r < floor->Count(); ++r) {
            const auto room = floor->Items(r);
            ++rooms;
            double transmission = 0;
            double area = 0;
            for (int e = 0; e < room->Count(); ++e) {
                const auto enclosure = room->Items(e);
                ++enclosures;
                expectFinite(*enclosure);
                // Losses without infiltration are added separately from the infiltration figure,
                // which is only checked for being finite.
                transmission += enclosure->GetПотериБезИнфильтрации();
                area += enclosure->GetРасчПлощадь();
            }
            EXPECT_NEAR(room->GetПотериБезИнфильтрации(), transmission, 1e-6);
            EXPECT_NEAR(room->GetСуммаПлощадей(), area, 1e-9);
            EXPECT_TRUE(std::isfinite(room->GetРасчПотери()));
            EXPECT_GT(room->GetНагрузкаСО(), 0);
            // A room's load is a whole number of tens, so 130 passes and 134 fails.
            EXPECT_EQ(room->GetНагрузкаСО() % 10, 0);
            floorLoad += room->GetНагрузкаСО();
        }
        // Loads are integers added from the rooms' already rounded values, so the match is exact:
        // rooms of 130 and 240 must give 370. A floor that rounded its own losses instead could
        // differ.
        EXPECT_EQ(floor->GetНагрузкаСО(), floorLoad);
        load += floorLoad;
        losses += floor->GetРасчПотери();
    }
    EXPECT_EQ(rooms, building.rooms);
    EXPECT_EQ(enclosures, building.enclosures);
    EXPECT_EQ(result->GetНагрузкаСО(), load);
    EXPECT_NEAR(result->GetРасчПотери(), losses, 1e-6);
    // The expected area counts 18 for each generated room, so three rooms would give 54. A change
    // of room size in the generator has to be followed here.
    EXPECT_DOUBLE_EQ(result->GetПлощадьПола(), 18.0 * building.rooms);

    // Every room and every enclosure and opening of the model carries the result
    // that sits in the building's tree.
    for (TEtaj* floor : building.project->Этажи())
        for (TPomeshenie* room : floor->Помещения()) {
            // The cast gives null both for a room without a result and for a result of another
            // type; the assertion then stops the test before roomRez is used.
            const auto roomRez = std::dynamic_pointer_cast<IОбшиеРезультатыПом>(room->GetInterface()->GetРезультаты());
            ASSERT_NE(roomRez, nullptr);
            int index = 0;
            for (TOgragdenie* enclosure : room->Ограждения()) {
                // The tree keeps a flat list in which an enclosure is followed directly by its
                // openings: a wall with two openings takes indexes 0, 1 and 2, and the next wall
                // takes 3. The comparison is of object identity, not of equal numbers.
                EXPECT_EQ(enclosure->GetInterface()->GetРезультаты(), roomRez->Items(index++));
                for (TOgragdenie* opening : enclosure->Проемы())
                    EXPECT_EQ(opening->GetInterface()->GetРезультаты(), roomRez->Items(index++));
            }
            // The index must end at the count, which shows that the room's list holds no result
            // without an element in the model.
            EXPECT_EQ(index, roomRez->Count());
        }

    // Nothing was left out and nothing divided by zero.
    const QStringList& lines = building.protocol->GetList();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(U("не определено"))) << line.toStdString();
        EXPECT_FALSE(line.contains(U("Исключено из расчёта"))) << line.toStdString();
    }
}

TEST(SyntheticBuilding, SecondRunGivesTheSameNumbersAndProtocol)
{
    SyntheticProject building(2, 6);
    std::shared_ptr<IОбшиеРезультатыЗдание> first;
    TCalcZorvan::CalcZorvanProject(*building.project, nullptr, building.settings, first);
    // Kept as a separate list, because the protocol object is emptied and filled again below.
    const QStringList firstLines = building.protocol->GetList();

    building.protocol->Clear();
    std::shared_ptr<IОбшиеРезультатыЗдание> second;
    // The run repeats on the same project object, whose elements may still hold the results of the
    // first run; equal numbers show that these do not feed into the second.
    TCalcZorvan::CalcZorvanProject(*building.project, nullptr, building.settings, second);

    EXPECT_EQ(building.protocol->GetList(), firstLines);
    EXPECT_EQ(second->GetНагрузкаСО(), first->GetНагрузкаСО());
    EXPECT_DOUBLE_EQ(second->GetРасчПотери(), first->GetРасчПотери());
    EXPECT_DOUBLE_EQ(second->GetИнфильтрация(), first->GetИнфильтрация());
}

} // namespace
