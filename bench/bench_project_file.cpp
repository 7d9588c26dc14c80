// Opening and saving a generated project of 240, 2,400 and 24,000 rooms (20 floors),
// each beside its floor: the cost of the same bytes through zlib and pugixml alone
// (inflate plus parse; serialise plus deflate at level 1). The program and its floor
// are timed in turn in every iteration, in thread CPU time, so that a busy machine
// slows both alike; the counters load_ratio and save_ratio are program time / floor
// time, the figures to read from the report. Each benchmark runs its subject once
// untimed before its loop, and every size reports the minimum and median of five
// repetitions: the largest file runs one iteration per repetition.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include <map>
#include <memory>

#include <pugixml.hpp>

#include "bench_stats.h"
#include "model/passport_data.h"
#include "platform/registry.h"
#include "platform/xml.h"
#include "platform/zlib_stream.h"
#include "storage/project_storage.h"
#include "support/synthetic_project.h"

namespace {

// Rooms read their numbering settings: an in-memory store keeps the measurement off
// the disk and the machine's own settings out of it.
const bool kMemorySettings = [] {
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    return true;
}();

constexpr int kFloors = 20;

// The generated building with a filled passport record and layered constructions, as
// the bytes of its project file and as the document inside them.
struct TProjectFile {
    explicit TProjectFile(int aRoomsPerFloor)
    {
        zorvan::test::SyntheticProject building(kFloors, aRoomsPerFloor);
        rooms = building.rooms;
        TLayersB& layers = *building.wall->FLayers();
        layers.Add(QStringLiteral("Кирпич керамический"), 0.56f, 510);
        layers.Add(QStringLiteral("Штукатурка"), 0.76f, 20);
        IДанЭнергоПаспорта& passport = *building.project->ДанныеЭнергоПаспорта;
        for (int i = 0; i < kValueIndexCount; ++i) {
            const auto index = static_cast<TValueIndex>(i);
            if (TZorvanEnData::DataTypeOf(index) == TZorvanEnData::TFieldValue::kDouble)
                passport.GetFieldValue(index)->SetDouble(i * 1.37);
        }
        TProjectStorage storage(building.project.get(), false, nullptr);
        bytes = storage.SaveToBytes();
        xml = zorvan::ZlibInflate(bytes);
    }
    QByteArray bytes;
    QByteArray xml;
    int rooms = 0;
};

// One file per size, made on first use.
const TProjectFile& ProjectFile(const benchmark::State& state)
{
    static std::map<int, std::unique_ptr<TProjectFile>> files;
    const int roomsPerFloor = static_cast<int>(state.range(0));
    std::unique_ptr<TProjectFile>& file = files[roomsPerFloor];
    if (!file)
        file = std::make_unique<TProjectFile>(roomsPerFloor);
    return *file;
}

void Report(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile(state);
    state.SetBytesProcessed(state.iterations() * file.xml.size());
    state.counters["rooms"] = file.rooms;
    state.counters["file_kb"] = static_cast<double>(file.bytes.size()) / 1024;
    state.counters["xml_kb"] = static_cast<double>(file.xml.size()) / 1024;
}

// The floor of a load: inflating the file and parsing the document, nothing more.
void LoadFloor(const TProjectFile& file)
{
    const QByteArray xml = zorvan::ZlibInflate(file.bytes);
    pugi::xml_document document;
    document.load_buffer(xml.constData(), static_cast<size_t>(xml.size()));
    benchmark::DoNotOptimize(document.first_child());
}

// The load, timed manually; load_ratio is its time over the floor's, timed in turn.
void BM_LoadProject(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile(state);
    {
        TZorvan_Obj warmUp(nullptr, nullptr);
        TProjectStorage(&warmUp, false, nullptr).LoadFromBytes(file.bytes, QStringLiteral("bench.zorvan"));
    }
    LoadFloor(file);
    double program = 0;
    double floor = 0;
    for (auto _ : state) {
        auto project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
        const double start = CpuSeconds();
        TProjectStorage(project.get(), false, nullptr).LoadFromBytes(file.bytes, QStringLiteral("bench.zorvan"));
        benchmark::DoNotOptimize(project->Этажи().size());
        const double loaded = CpuSeconds();
        // Taking the building down again is not part of opening it.
        project.reset();
        const double floorStart = CpuSeconds();
        LoadFloor(file);
        const double floorEnd = CpuSeconds();
        program += loaded - start;
        floor += floorEnd - floorStart;
        state.SetIterationTime(loaded - start);
    }
    Report(state);
    state.counters["load_ratio"] = floor > 0 ? program / floor : 0;
}
BENCHMARK(BM_LoadProject)
    ->Arg(12)
    ->Arg(120)
    ->Arg(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(Repeated);

// What the model alone costs for the same building: the floors, rooms, enclosures and
// openings created and filled as the reader does it, without any file.
std::unique_ptr<TZorvan_Obj> BuildModel(int aRoomsPerFloor)
{
    auto project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
    for (int f = 0; f < kFloors; ++f) {
        TEtaj* floor = project->ДобавитьЭтаж();
        for (int i = 0; i < aRoomsPerFloor; ++i) {
            TPomeshenie* room = floor->СоздатьПомещение();
            room->SetNomer(QString::number(100 * (f + 1) + i));
            room->SetTypeName(QStringLiteral("Жилое,Лечебно-проф. и детск, школа, интернат"));
            for (int e = 0; e < (i % 2 ? 3 : 2); ++e)
                room->ДобавитьОграждение(0, project->AllOgragKonstr())->СоздатьПроем();
        }
    }
    return project;
}

void BM_BuildModel(benchmark::State& state)
{
    const int roomsPerFloor = static_cast<int>(state.range(0));
    BuildModel(roomsPerFloor).reset();
    for (auto _ : state) {
        std::unique_ptr<TZorvan_Obj> project = BuildModel(roomsPerFloor);
        benchmark::DoNotOptimize(project->Этажи().size());
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(BM_BuildModel)->Arg(12)->Arg(120)->Arg(1200)->Unit(benchmark::kMillisecond)->Apply(Repeated);

void BM_LoadFloor(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile(state);
    LoadFloor(file);
    for (auto _ : state)
        LoadFloor(file);
    Report(state);
}
BENCHMARK(BM_LoadFloor)->Arg(12)->Arg(120)->Arg(1200)->Unit(benchmark::kMillisecond)->Apply(Repeated);

// The save, timed manually; save_ratio is its time over the floor's (serialising the
// parsed document of the same file and deflating it at level 1), timed in turn.
void BM_SaveProject(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile(state);
    TZorvan_Obj project(nullptr, nullptr);
    TProjectStorage storage(&project, false, nullptr);
    storage.LoadFromBytes(file.bytes, QStringLiteral("bench.zorvan"));
    pugi::xml_document document;
    document.load_buffer(file.xml.constData(), static_cast<size_t>(file.xml.size()));
    benchmark::DoNotOptimize(storage.SaveToBytes().data());
    benchmark::DoNotOptimize(zorvan::ZlibCompress(zorvan::xml::SaveDocument(document)).data());
    double program = 0;
    double floor = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        QByteArray saved = storage.SaveToBytes();
        benchmark::DoNotOptimize(saved.data());
        const double floorStart = CpuSeconds();
        QByteArray floorSaved = zorvan::ZlibCompress(zorvan::xml::SaveDocument(document));
        benchmark::DoNotOptimize(floorSaved.data());
        const double floorEnd = CpuSeconds();
        program += floorStart - start;
        floor += floorEnd - floorStart;
        state.SetIterationTime(floorStart - start);
    }
    Report(state);
    state.counters["save_ratio"] = floor > 0 ? program / floor : 0;
}
BENCHMARK(BM_SaveProject)
    ->Arg(12)
    ->Arg(120)
    ->Arg(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(Repeated);

// The same floor over the document as the writer builds it (built once, outside the
// loop): pugixml serialises a built document several times slower than a parsed one.
void BM_SaveFloorBuiltDocument(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile(state);
    TZorvan_Obj project(nullptr, nullptr);
    TProjectStorage storage(&project, false, nullptr);
    storage.LoadFromBytes(file.bytes, QStringLiteral("bench.zorvan"));
    pugi::xml_document document;
    storage.SaveToXML(project, document);
    benchmark::DoNotOptimize(zorvan::ZlibCompress(zorvan::xml::SaveDocument(document)).data());
    for (auto _ : state) {
        QByteArray saved = zorvan::ZlibCompress(zorvan::xml::SaveDocument(document));
        benchmark::DoNotOptimize(saved.data());
    }
    Report(state);
}
BENCHMARK(BM_SaveFloorBuiltDocument)->Arg(120)->Unit(benchmark::kMillisecond)->Apply(Repeated);

} // namespace
