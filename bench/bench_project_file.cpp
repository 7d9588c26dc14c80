// Opening and saving a project of 2,400 rooms, each beside its floor: the cost of the
// same bytes through zlib and pugixml alone (inflate plus parse; serialise plus deflate
// at level 1). The goal is a load and a save within 1.5 times their floors; the ratio
// is what to read from the report.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include <memory>

#include <pugixml.hpp>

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
constexpr int kRoomsPerFloor = 120;

// The generated building with a filled passport record and layered constructions, as
// the bytes of its project file and as the document inside them.
struct TProjectFile {
    TProjectFile()
    {
        zorvan::test::SyntheticProject building(kFloors, kRoomsPerFloor);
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

const TProjectFile& ProjectFile()
{
    static const TProjectFile file;
    return file;
}

void Report(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile();
    state.SetBytesProcessed(state.iterations() * file.xml.size());
    state.counters["rooms"] = file.rooms;
    state.counters["file_kb"] = static_cast<double>(file.bytes.size()) / 1024;
    state.counters["xml_kb"] = static_cast<double>(file.xml.size()) / 1024;
}

void BM_LoadProject(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile();
    for (auto _ : state) {
        auto project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
        TProjectStorage(project.get(), false, nullptr).LoadFromBytes(file.bytes, QStringLiteral("bench.zorvan"));
        benchmark::DoNotOptimize(project->Этажи().size());
        // Taking the building down again is not part of opening it.
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

// What the model alone costs for the same building: the floors, rooms, enclosures and
// openings created and filled as the reader does it, without any file.
void BM_BuildModel(benchmark::State& state)
{
    for (auto _ : state) {
        auto project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
        for (int f = 0; f < kFloors; ++f) {
            TEtaj* floor = project->ДобавитьЭтаж();
            for (int i = 0; i < kRoomsPerFloor; ++i) {
                TPomeshenie* room = floor->СоздатьПомещение();
                room->SetNomer(QString::number(100 * (f + 1) + i));
                room->SetTypeName(QStringLiteral("Жилое,Лечебно-проф. и детск, школа, интернат"));
                for (int e = 0; e < (i % 2 ? 3 : 2); ++e)
                    room->ДобавитьОграждение(0, project->AllOgragKonstr())->СоздатьПроем();
            }
        }
        benchmark::DoNotOptimize(project->Этажи().size());
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(BM_BuildModel)->Unit(benchmark::kMillisecond);

// The floor of a load: inflating the file and parsing the document, nothing more.
void BM_LoadFloor(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile();
    for (auto _ : state) {
        const QByteArray xml = zorvan::ZlibInflate(file.bytes);
        pugi::xml_document document;
        document.load_buffer(xml.constData(), static_cast<size_t>(xml.size()));
        benchmark::DoNotOptimize(document.first_child());
    }
    Report(state);
}
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond);

void BM_SaveProject(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile();
    TZorvan_Obj project(nullptr, nullptr);
    TProjectStorage storage(&project, false, nullptr);
    storage.LoadFromBytes(file.bytes, QStringLiteral("bench.zorvan"));
    for (auto _ : state) {
        QByteArray saved = storage.SaveToBytes();
        benchmark::DoNotOptimize(saved.data());
    }
    Report(state);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

// The floor of a save: serialising the finished document and deflating it at level 1.
void BM_SaveFloor(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile();
    pugi::xml_document document;
    document.load_buffer(file.xml.constData(), static_cast<size_t>(file.xml.size()));
    for (auto _ : state) {
        QByteArray saved = zorvan::ZlibCompress(zorvan::xml::SaveDocument(document));
        benchmark::DoNotOptimize(saved.data());
    }
    Report(state);
}
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond);

// The same floor over the document as the writer builds it (built once, outside the
// loop): pugixml serialises a built document several times slower than a parsed one.
void BM_SaveFloorBuiltDocument(benchmark::State& state)
{
    const TProjectFile& file = ProjectFile();
    TZorvan_Obj project(nullptr, nullptr);
    TProjectStorage storage(&project, false, nullptr);
    storage.LoadFromBytes(file.bytes, QStringLiteral("bench.zorvan"));
    pugi::xml_document document;
    storage.SaveToXML(project, document);
    for (auto _ : state) {
        QByteArray saved = zorvan::ZlibCompress(zorvan::xml::SaveDocument(document));
        benchmark::DoNotOptimize(saved.data());
    }
    Report(state);
}
BENCHMARK(BM_SaveFloorBuiltDocument)->Unit(benchmark::kMillisecond);

} // namespace
