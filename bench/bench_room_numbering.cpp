// Opening files whose rooms carry no number, so that every room is numbered on
// reading: 300, 3,000 and 30,000 rooms (the most a project may hold) on one floor (the
// worst case, as rooms are numbered floor by floor), and the same rooms spread over 100
// floors; then one floor again with the settings in an INI file, as the program keeps
// them. The goal: time grows at most 11 times per 10 times the rooms, and 30,000 rooms
// open well under a second.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

#include "model/elements.h"
#include "model/project.h"
#include "platform/registry.h"
#include "platform/zlib_stream.h"
#include "storage/project_storage.h"

namespace {

// Numbering reads its settings: an in-memory store keeps the measurement off the disk
// and the machine's own settings out of it.
const bool kMemorySettings = [] {
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    return true;
}();

// A project file of aRooms rooms without numbers spread evenly over aFloors floors.
QByteArray UnnumberedRooms(int aRooms, int aFloors)
{
    QByteArray xml = "<?xml version=\"1.0\"?><KELMAR><Zorvan ver=\"3\"><data>";
    for (int f = 0; f < aFloors; ++f) {
        xml += "<Etaj n=\"" + QByteArray::number(f + 1) + "\">";
        for (int i = f; i < aRooms; i += aFloors)
            xml += "<Pomeshenie Name=\"Комната\"/>";
        xml += "</Etaj>";
    }
    xml += "</data></Zorvan></KELMAR>";
    return zorvan::ZlibCompress(xml);
}

void Open(benchmark::State& state, int aFloors)
{
    const int rooms = static_cast<int>(state.range(0));
    const QByteArray bytes = UnnumberedRooms(rooms, aFloors);
    for (auto _ : state) {
        auto project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
        TProjectStorage(project.get(), false, nullptr).LoadFromBytes(bytes, QStringLiteral("bench.zorvan"));
        benchmark::DoNotOptimize(project->Этажи().back()->Помещения().back()->Nomer());
        // Taking the building down again is not part of opening it.
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(rooms);
    state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024;
}

void BM_OpenUnnumberedRoomsOneFloor(benchmark::State& state)
{
    Open(state, 1);
}
BENCHMARK(BM_OpenUnnumberedRoomsOneFloor)
    ->Arg(300)
    ->Arg(3'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_OpenUnnumberedRoomsHundredFloors(benchmark::State& state)
{
    Open(state, 100);
}
BENCHMARK(BM_OpenUnnumberedRoomsHundredFloors)
    ->Arg(300)
    ->Arg(3'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Numbering reads its settings for every new room; here they come from an INI file as
// in the program, not from memory.
void BM_OpenUnnumberedRoomsIniSettings(benchmark::State& state)
{
    QTemporaryDir folder;
    zorvan::SetSettingsStore(zorvan::MakeIniSettingsStore(folder.filePath(QStringLiteral("registry.ini")), {}));
    Open(state, 1);
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
}
BENCHMARK(BM_OpenUnnumberedRoomsIniSettings)
    ->Arg(300)
    ->Arg(3'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
