// Peak memory of opening a project file and calculating it, per room, on the generated
// buildings of 240, 2,400 and 24,000 rooms (20 floors). Each size is measured in a
// process of its own (this program started again), so that one size's peak cannot hide
// another's: the child notes its resident memory, opens the file, runs the whole
// calculation with its protocol and reports its peak resident memory (getrusage) less
// what it had before. The counter peak_kb_per_room is that difference per room.
// Part of it is the program's own code read in from its files as the loader and the
// calculation first run (the same few megabytes for any size): a second child first
// reads in every page of the program's and its libraries' code, so its difference,
// data_kb_per_room, is what the run itself allocates.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_child_main.h"
#include "bench_stats.h"
#include "calc/calc_driver.h"
#include "model/options.h"
#include "model/protocol.h"
#include "platform/registry.h"
#include "storage/project_storage.h"
#include "support/synthetic_project.h"
#include "synthetic_project_file.h"

namespace {

constexpr int kFloors = 20;
constexpr const char* kChildVariable = "ZORVAN_BENCH_MEMORY_FILE";
constexpr const char* kCodeVariable = "ZORVAN_BENCH_MEMORY_CODE_READ";

long PeakKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reads one byte of every page of the executable mappings of files (the program and its
// libraries), so that running code for the first time adds nothing to the resident size.
void ReadInCode()
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return;
    const long page = sysconf(_SC_PAGESIZE);
    char line[4096];
    volatile unsigned char sink = 0;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0;
        unsigned long to = 0;
        char permissions[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s", &from, &to, permissions) != 3 || permissions[0] != 'r'
            || permissions[2] != 'x' || !std::strchr(line, '/'))
            continue;
        for (unsigned long address = from; address < to; address += static_cast<unsigned long>(page))
            sink = sink + *reinterpret_cast<const volatile unsigned char*>(address);
    }
    std::fclose(maps);
}

// The child: open the file, calculate, print "before peak" in kB, leave at once.
[[noreturn]] void RunChild(const char* aFile)
{
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    TZorvanSettings options;
    options.КоэфТеплоПотокаОбъмВозд = 1.0;
    options.ВысотаОтПолаДоОкна = 0.85;
    options.ОкруглениеРезультатов = QStringLiteral("10 Вт.");
    std::shared_ptr<IZorvanSettings> settings = options.GetInterface();
    auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    QFile file(QString::fromLocal8Bit(aFile));
    if (!file.open(QIODevice::ReadOnly))
        std::_Exit(2);
    const QByteArray bytes = file.readAll();
    file.close();
    if (std::getenv(kCodeVariable))
        ReadInCode();
    const long before = ResidentKb();
    auto project = std::make_unique<TZorvan_Obj>(protocol, settings);
    TProjectStorage(project.get(), false, nullptr).LoadFromBytes(bytes, QStringLiteral("bench.zorvan"));
    std::shared_ptr<IОбшиеРезультатыЗдание> result;
    TCalcZorvan::CalcZorvanProject(*project, nullptr, settings, result);
    std::printf("%ld %ld\n", before, PeakKb());
    std::fflush(stdout);
    std::_Exit(0);
}

// Started again as the child, the program does its one measurement before anything else.
const bool kChild = [] {
    if (const char* file = std::getenv(kChildVariable))
        RunChild(file);
    return false;
}();

// Runs the child on the file, with the code read in first or not; the child's peak
// growth in kB, or -1.
double ChildPeakKb(const QString& aFile, bool aCodeReadIn)
{
    std::vector<std::pair<const char*, QByteArray>> variables {{kChildVariable, QFile::encodeName(aFile)}};
    if (aCodeReadIn)
        variables.emplace_back(kCodeVariable, "1");
    QByteArray text;
    int status = 0;
    if (!RunSelfAsChild("bench_memory", variables, text, status))
        return -1;
    long before = 0;
    long peak = 0;
    if (text.isEmpty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(text.constData(), "%ld %ld", &before, &peak) != 2)
        return -1;
    return static_cast<double>(peak - before);
}

void BM_PeakMemoryLoadAndCalc(benchmark::State& state)
{
    const int roomsPerFloor = static_cast<int>(state.range(0));
    const QString path = QDir::tempPath() + QStringLiteral("/zorvan_bench_memory_%1.zorvan").arg(getpid());
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    const int rooms = WriteSyntheticProjectFile(path, kFloors, roomsPerFloor);
    if (rooms < 0) {
        state.SkipWithError("the project file could not be written");
        return;
    }
    double peakKb = 0;
    double dataKb = 0;
    for (auto _ : state) {
        peakKb = ChildPeakKb(path, false);
        dataKb = ChildPeakKb(path, true);
    }
    QFile::remove(path);
    if (peakKb < 0 || dataKb < 0) {
        state.SkipWithError("the measuring process failed");
        return;
    }
    state.counters["rooms"] = rooms;
    state.counters["peak_kb"] = peakKb;
    state.counters["peak_kb_per_room"] = peakKb / rooms;
    state.counters["data_kb_per_room"] = dataKb / rooms;
}
BENCHMARK(BM_PeakMemoryLoadAndCalc)->Arg(12)->Arg(120)->Arg(1200)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
