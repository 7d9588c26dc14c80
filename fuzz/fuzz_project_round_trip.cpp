// What the program writes into a project file it reads back: a random project (see
// tests/support/random_project.h) is written, read and written again, and both
// documents and every value must agree. Any input is one project, seeded by a hash of
// its bytes; an input whose text is "seeds A-B" runs the projects of seeds A to B (at
// most 20, which take well under the fuzzer's 10 s timeout under the sanitizers, even
// on a busy machine), so that the replay of the corpus, a file per 20 seeds, runs
// thousands of them.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/registry.h"
#include "support/random_project.h"

namespace {

constexpr std::uint64_t kMaxSeeds = 20;

void roundTrip(std::uint64_t aSeed)
{
    const zorvan::test::RoundTripResult result = zorvan::test::RoundTrip(aSeed);
    if (result.difference.isEmpty() && result.first == result.second)
        return;
    std::fprintf(stderr, "seed %llu: %s\n%s\n", static_cast<unsigned long long>(aSeed),
        result.difference.toUtf8().constData(), result.Mismatch().toUtf8().constData());
    std::abort();
}

// FNV-1a of the bytes.
std::uint64_t hashOf(const uint8_t* aData, size_t aSize)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < aSize; ++i)
        hash = (hash ^ aData[i]) * 0x100000001B3ull;
    return hash;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Rooms read their numbering settings; the fuzzer must not touch the machine's own.
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned long long first = 0;
    unsigned long long last = 0;
    char end = 0;
    const QByteArray text = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).trimmed();
    if (std::sscanf(text.constData(), "seeds %llu-%llu%c", &first, &last, &end) == 2 && first <= last
        && last - first < kMaxSeeds) {
        for (unsigned long long seed = first; seed <= last; ++seed)
            roundTrip(seed);
        return 0;
    }
    roundTrip(hashOf(data, size));
    return 0;
}
