// Opening and saving a generated project of 240, 2,400 and 24,000 rooms (20 floors),
// each beside its floor: the cost of the same bytes through zlib and pugixml alone
// (serialise plus deflate at level 1 for a save). The floor of a load is the tight one:
// the stream inflated by one inflate() into a buffer that only grows (no pieces, no
// copy after it) and the text parsed by pugixml in place, with the parse options the
// program uses. The program and its floor
// are timed in turn in every iteration, in thread CPU time, so that a busy machine
// slows both alike; the counters open_ratio, load_ratio and save_ratio are program
// time / floor time, the figures to read from the report. Each benchmark runs its
// subject once untimed before its loop, and every size reports the minimum and median
// of five repetitions.
//
// BM_OpenProject is the Open a user waits for: the window core (with the pages the main
// window registers, without their widgets) opens the file from the disk, reads,
// inflates and parses it, builds the model, and refreshes the tree model and the pages,
// the stored tree node shown in the room grid. BM_OpenProjectFirst is the same Open as
// the first one in a process: this program is started again in a child mode that
// builds the window core, opens the file once and reports the thread CPU time of the
// Open; a second child parses the same file once (the floor, also the first in its
// process). BM_LoadProject is the storage's part alone, on bytes already in memory.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include <pugixml.hpp>
#include <zlib.h>

#include "bench_child_main.h"
#include "bench_stats.h"
#include "climate/settlement_list.h"
#include "model/passport_data.h"
#include "platform/file_read.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/secret_store.h"
#include "platform/user_interaction.h"
#include "platform/xml.h"
#include "platform/zlib_stream.h"
#include "shell/app_settings.h"
#include "shell/building_tree_model.h"
#include "shell/main_form_fixture.h"
#include "shell/main_form_logic.h"
#include "shell/pages/building_tree_page.h"
#include "shell/pages/construction_table_page.h"
#include "shell/pages/floor_on_ground_panel.h"
#include "shell/pages/general_data_page.h"
#include "shell/pages/room_grid_page.h"
#include "shell/pages/room_panels.h"
#include "storage/project_storage.h"
#include "support/scripted_dialogs.h"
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

// The tight floor of reading a project file's bytes: one inflate() into a buffer that
// starts at 64 times the compressed size (these documents inflate 20 to 40 times) and
// doubles while the stream goes on, then pugixml parsing that buffer in place with the
// program's parse options. Nothing is copied or checked on the way.
void TightFloor(const QByteArray& aCompressed)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        std::abort();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(aCompressed.constData()));
    stream.avail_in = static_cast<uInt>(aCompressed.size());
    QByteArray xml;
    xml.resize(std::max<qsizetype>(64 * aCompressed.size(), 256 * 1024));
    qsizetype produced = 0;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(xml.data() + produced);
        stream.avail_out = static_cast<uInt>(xml.size() - produced);
        const int code = inflate(&stream, Z_NO_FLUSH);
        produced = xml.size() - static_cast<qsizetype>(stream.avail_out);
        if (code == Z_STREAM_END)
            break;
        if (code != Z_OK && code != Z_BUF_ERROR)
            std::abort();
        xml.resize(2 * xml.size());
    }
    inflateEnd(&stream);
    xml.resize(produced);
    pugi::xml_document document;
    document.load_buffer_inplace(xml.data(), static_cast<size_t>(xml.size()),
        pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    benchmark::DoNotOptimize(document.first_child());
}

// The floor of a load: inflating the file and parsing the document, nothing more.
void LoadFloor(const TProjectFile& file)
{
    TightFloor(file.bytes);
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

// ---- The Open a user waits for ---------------------------------------------------------

const char* const kChildVariable = "ZORVAN_BENCH_OPEN_CHILD";

// The settings, secrets, questions and folders of a run: in memory and in a temporary
// folder, so that neither the machine's settings nor its disk take part.
struct TIsolatedRun {
    TIsolatedRun()
    {
        zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
        zorvan::SetSecretStore(zorvan::MakeMemorySecretStore());
        zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
        for (const auto kind : {zorvan::FolderKind::Documents, zorvan::FolderKind::AppData,
                 zorvan::FolderKind::InstalledData, zorvan::FolderKind::Program})
            zorvan::SetFolderOverride(kind, folders.path() + QStringLiteral("/%1").arg(static_cast<int>(kind)));
    }
    ~TIsolatedRun() { zorvan::ClearFolderOverrides(); }
    QTemporaryDir folders;
};

// The main window without its widgets: the window core with the pages the window
// registers, and a view whose refresh does what the window's does apart from painting:
// the tree model rebuilt, the stored node selected, the tree click and the room grid
// showing that node.
class TOpenWindow : public zorvan::test::FakeView {
public:
    TOpenWindow()
    {
        TZorvanMainFormLogic::TServices services;
        services.appSettings = std::make_shared<TAPPZorvanSettingsImpl>();
        m_logic = std::make_unique<TZorvanMainFormLogic>(*this, services);
        TGeneralDataPageContext general;
        static_cast<TMainFormPageContext&>(general) = m_logic->PageContext();
        general.settlements = &m_settlements;
        m_logic->AddPage(std::make_unique<TGeneralDataPageLogic>(general));
        TConstructionTablePageContext constructions;
        static_cast<TMainFormPageContext&>(constructions) = m_logic->PageContext();
        constructions.appSettings = &m_logic->AppSettings();
        m_logic->AddPage(std::make_unique<TConstructionTablePageLogic>(std::move(constructions)));
        auto& floorPanel = m_logic->AddPage(std::make_unique<TFloorPanelLogic>(m_logic->PageContext()));
        auto& roomPanel = m_logic->AddPage(std::make_unique<TRoomPanelLogic>(m_logic->PageContext()));
        TFloorOnGroundContext ground;
        static_cast<TMainFormPageContext&>(ground) = m_logic->PageContext();
        auto& groundPanel = m_logic->AddPage(std::make_unique<TFloorOnGroundPanelLogic>(std::move(ground)));
        TRoomGridPageContext grid;
        static_cast<TMainFormPageContext&>(grid) = m_logic->PageContext();
        m_grid = &m_logic->AddPage(
            std::make_unique<TRoomGridPageLogic>(std::move(grid), floorPanel, roomPanel, groundPanel));
    }

    void RefreshFromProject() override
    {
        TZorvan_Obj* project = m_logic->Project();
        m_tree.Rebuild(project);
        const int stored = project->FAllTreeViewSelectIndex;
        TElement* select = m_tree.ElementAtAbsoluteIndex(stored >= 0 && stored < m_tree.NodeCount() ? stored : 0);
        m_logic->TreePage().AllTreeViewClick(select, m_tree.AbsoluteIndex(select));
        m_grid->ShowElement(select);
    }
    void ResetForNewProject() override { m_tree.Clear(); }

    // The Open of the file menu, the unsaved-changes question already answered.
    void Open(const QString& aFile) { m_logic->OpenFileZorvan(aFile, m_logic->Project(), false); }
    // An empty project in place of the open one, as after "Новый".
    void New() { m_logic->ПодготовитьФормуПослеСоздания(QStringLiteral("Новый проект"), m_logic->Project()); }
    int Floors() const { return static_cast<int>(m_logic->Project()->Этажи().size()); }

private:
    TKlimatDataList m_settlements;
    std::unique_ptr<TZorvanMainFormLogic> m_logic;
    TBuildingTreeModel m_tree;
    TRoomGridPageLogic* m_grid = nullptr;
};

// The floor of an Open: the file read, then the tight floor above, nothing more.
void OpenFloor(const QString& aFile)
{
    const zorvan::FileRead read = zorvan::ReadRegularFile(aFile, TProjectStorage::kInflateLimit);
    TightFloor(read.bytes);
}

// The project file of a size on the disk, written on first use.
const QString& ProjectFileOnDisk(const benchmark::State& state)
{
    static QTemporaryDir folder;
    static std::map<int, QString> paths;
    QString& path = paths[static_cast<int>(state.range(0))];
    if (path.isEmpty()) {
        path = folder.path() + QStringLiteral("/bench_%1.zorvan").arg(state.range(0));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(ProjectFile(state).bytes);
    }
    return path;
}

void BM_OpenProject(benchmark::State& state)
{
    const TIsolatedRun run;
    const QString& file = ProjectFileOnDisk(state);
    TOpenWindow window;
    window.Open(file);
    OpenFloor(file);
    double program = 0;
    double floor = 0;
    for (auto _ : state) {
        // The Open starts from an empty project: taking the previous building down is
        // not what is measured.
        window.New();
        const double start = CpuSeconds();
        window.Open(file);
        const double opened = CpuSeconds();
        benchmark::DoNotOptimize(window.Floors());
        OpenFloor(file);
        const double floorEnd = CpuSeconds();
        program += opened - start;
        floor += floorEnd - opened;
        state.SetIterationTime(opened - start);
    }
    Report(state);
    state.counters["open_ratio"] = floor > 0 ? program / floor : 0;
    state.counters["floor_ms"] = 1000 * floor / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenProject)
    ->Arg(12)
    ->Arg(120)
    ->Arg(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(Repeated);

// The page faults of the process so far: the first Open's memory is fresh from the
// system, and each of its pages costs a fault the warm Open does not pay.
long MinorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The child's part: the window core built (start-up, not timed), then the first Open
// or the first floor in the process; it prints the thread CPU time in seconds and the
// page faults taken.
int RunChild(int argc, char** argv, const char* aMode)
{
    QCoreApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(qgetenv("ZORVAN_BENCH_OPEN_FILE"));
    const TIsolatedRun run;
    if (std::strcmp(aMode, "floor") == 0) {
        const long faults = MinorFaults();
        const double start = CpuSeconds();
        OpenFloor(file);
        const double seconds = CpuSeconds() - start;
        std::printf("%.9f %ld\n", seconds, MinorFaults() - faults);
        return 0;
    }
    TOpenWindow window;
    const long faults = MinorFaults();
    const double start = CpuSeconds();
    window.Open(file);
    const double seconds = CpuSeconds() - start;
    const long taken = MinorFaults() - faults;
    if (window.Floors() != kFloors)
        return 1;
    std::printf("%.9f %ld\n", seconds, taken);
    return 0;
}

struct TChildRun {
    double seconds = -1;
    double faults = 0;
};

// What a child reports; seconds -1 when it failed.
TChildRun RunChildProcess(const char* aMode, const QString& aFile)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QString::fromLatin1(aMode));
    environment.insert(QStringLiteral("ZORVAN_BENCH_OPEN_FILE"), aFile);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    bool ok = fields.size() == 2;
    TChildRun run;
    run.seconds = ok ? fields[0].toDouble(&ok) : -1;
    run.faults = ok ? fields[1].toDouble(&ok) : 0;
    return ok ? run : TChildRun {};
}

void BM_OpenProjectFirst(benchmark::State& state)
{
    const QString& file = ProjectFileOnDisk(state);
    double program = 0;
    double floor = 0;
    double programFaults = 0;
    double floorFaults = 0;
    for (auto _ : state) {
        const TChildRun p = RunChildProcess("open", file);
        const TChildRun f = RunChildProcess("floor", file);
        if (p.seconds < 0 || f.seconds < 0) {
            state.SkipWithError("a child failed");
            return;
        }
        program += p.seconds;
        floor += f.seconds;
        programFaults += p.faults;
        floorFaults += f.faults;
        state.SetIterationTime(p.seconds);
    }
    Report(state);
    const auto runs = static_cast<double>(state.iterations());
    state.counters["first_open_ratio"] = floor > 0 ? program / floor : 0;
    state.counters["floor_ms"] = 1000 * floor / runs;
    state.counters["open_faults"] = programFaults / runs;
    state.counters["floor_faults"] = floorFaults / runs;
}
BENCHMARK(BM_OpenProjectFirst)
    ->Arg(12)
    ->Arg(120)
    ->Arg(1200)
    ->Iterations(3)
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

int main(int argc, char** argv)
{
    return BenchmarkOrChildMain(argc, argv, kChildVariable, &RunChild);
}
