// Small hostile files opened the way "Открыть" opens them (the storage's whole Open from
// the file's bytes, into a project of its own), each in a process of its own so that its
// peak memory is its own:
// - attributes_on_one_room: a project whose one room carries 1,000,000 attributes (a
//   2,4 MB text, within every bound of a document), refused at the room;
// - attributes_at_the_bound: 1,990 rooms of 1,000 attributes each, the most a room may
//   carry, within the document's bound of attributes (opened: what the many attributes
//   cost the reader when every element is as wide as allowed);
// - rooms_drawn_at_one_place: an exchange file of 5,000 rooms drawn over one another,
//   refused by the neighbour search; beside it rooms_side_by_side, the same 5,000 rooms
//   on a compact floor, opened.
// The reference path of each, timed in the same child on the same bytes: the document
// parsed (the project's text inflated first), what any reader pays. The counters:
// open_s (the Open), floor_s (the reference), ratio (open_s over floor_s), peak_mb (the
// child's peak resident memory less what it held before the Open) and refused (1 when
// the file was refused with a message, 0 when it opened).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_child_main.h"
#include "bench_stats.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/registry.h"
#include "platform/xml.h"
#include "platform/zlib_stream.h"
#include "storage/exchange/exchange_model.h"
#include "storage/project_storage.h"

namespace {

constexpr const char* kChildVariable = "ZORVAN_BENCH_HOSTILE_FILE";

QByteArray ProjectDocument(const QByteArray& aRooms)
{
    return "<?xml version=\"1.0\"?><KELMAR><Zorvan ver=\"3\"><data><Etaj n=\"1\">" + aRooms
        + "</Etaj></data></Zorvan></KELMAR>";
}

// A room of aAttributes attributes: its name and floor size, the rest of no meaning.
QByteArray WideRoom(int aNumber, int aAttributes)
{
    QByteArray room = "<Pomeshenie n=\"" + QByteArray::number(aNumber) + "\" Name=\"Комната\" PolA=\"3\"";
    room.reserve(12 * aAttributes);
    for (int i = 3; i < aAttributes; ++i)
        room += " a" + QByteArray::number(i) + "=\"1\"";
    return room + "/>";
}

// An exchange file of aRooms rooms of 4,2 × 3,6 m: all at one place, or side by side.
QByteArray ExchangeRooms(int aRooms, bool aAtOnePlace)
{
    TTeploobmen model;
    auto floor = std::make_unique<TObmFloor>();
    floor->name = QStringLiteral("Этаж 1");
    floor->N = QStringLiteral("1");
    const int columns = 70;
    const auto addWall = [](TObmRoom& aRoom, double x1, double y1, double x2, double y2) {
        auto wall = std::make_unique<TObmWall>();
        wall->Point1 = TgPoint {x1, y1, 0};
        wall->Point2 = TgPoint {x2, y2, 0};
        wall->Height = 3000;
        aRoom.AddWall(std::move(wall));
    };
    for (int i = 0; i < aRooms; ++i) {
        auto room = std::make_unique<TObmRoom>();
        room->RoomInfo.N = QString::number(i + 1);
        room->RoomInfo.Name = QStringLiteral("Комната");
        room->Area = 4200.0 * 3600.0;
        const double x = aAtOnePlace ? 0 : (i % columns) * 4200.0;
        const double y = aAtOnePlace ? 0 : (i / columns) * 3600.0;
        addWall(*room, x, y, x + 4200, y);
        addWall(*room, x + 4200, y, x + 4200, y + 3600);
        addWall(*room, x + 4200, y + 3600, x, y + 3600);
        addWall(*room, x, y + 3600, x, y);
        floor->AddRoom(std::move(room));
    }
    model.AddFloor(std::move(floor));
    return model.SaveToBytes();
}

long PeakKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child: open the file through the storage, then parse its document alone; prints
// "open_s floor_s before_kb peak_kb refused".
[[noreturn]] void RunChild(const char* aFile)
{
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    const QString path = QString::fromLocal8Bit(aFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::_Exit(2);
    const QByteArray bytes = file.readAll();
    file.close();
    const long before = ResidentKb();
    QElapsedTimer timer;
    timer.start();
    int refused = 0;
    {
        TZorvan_Obj project(nullptr, nullptr);
        try {
            TProjectStorage(&project, false, nullptr).LoadFromBytes(bytes, path);
        } catch (const EZorvanException& error) {
            refused = 1;
            std::fprintf(stderr, "%s\n", error.message().toUtf8().constData());
        }
    }
    const double openSeconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    const long peak = PeakKb();
    timer.restart();
    {
        QByteArray text = path.endsWith(QStringLiteral(".teplo")) ? bytes : zorvan::ZlibInflate(bytes, 64 << 20);
        pugi::xml_document document;
        zorvan::xml::LoadDocumentInPlace(document, text);
        benchmark::DoNotOptimize(document.first_child());
    }
    const double floorSeconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    std::printf("%.6f %.6f %ld %ld %d\n", openSeconds, floorSeconds, before, peak, refused);
    std::fflush(stdout);
    std::_Exit(0);
}

const bool kChild = [] {
    if (const char* file = std::getenv(kChildVariable))
        RunChild(file);
    return false;
}();

void Measure(benchmark::State& state, const QString& aName, const QByteArray& aBytes)
{
    const QString path = QDir::tempPath() + QStringLiteral("/zorvan_bench_hostile_%1_").arg(getpid()) + aName;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(aBytes) != aBytes.size()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    file.close();
    double openSeconds = 0;
    double floorSeconds = 0;
    long before = 0;
    long peak = 0;
    int refused = 0;
    bool measured = false;
    for (auto _ : state) {
        QByteArray text;
        int status = 0;
        measured = RunSelfAsChild("bench_hostile_files", {{kChildVariable, QFile::encodeName(path)}}, text, status)
            && WIFEXITED(status) && WEXITSTATUS(status) == 0
            && std::sscanf(
                   text.constData(), "%lf %lf %ld %ld %d", &openSeconds, &floorSeconds, &before, &peak, &refused)
                == 5;
        state.SetIterationTime(openSeconds);
    }
    QFile::remove(path);
    if (!measured) {
        state.SkipWithError("the measuring process failed");
        return;
    }
    state.counters["file_kb"] = static_cast<double>(aBytes.size()) / 1024;
    state.counters["open_s"] = openSeconds;
    state.counters["floor_s"] = floorSeconds;
    state.counters["ratio"] = floorSeconds > 0 ? openSeconds / floorSeconds : 0;
    state.counters["peak_mb"] = static_cast<double>(peak - before) / 1024;
    state.counters["refused"] = refused;
}

void BM_AttributesOnOneRoom(benchmark::State& state)
{
    const int attributes = static_cast<int>(state.range(0));
    Measure(state, QStringLiteral("attributes.zorvan"),
        zorvan::ZlibCompress(ProjectDocument(WideRoom(1, 3) + WideRoom(2, attributes))));
}
BENCHMARK(BM_AttributesOnOneRoom)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_AttributesAtTheBound(benchmark::State& state)
{
    const int rooms = static_cast<int>(state.range(0));
    QByteArray text;
    for (int i = 0; i < rooms; ++i)
        text += WideRoom(i + 1, static_cast<int>(TProjectStorage::kMaxElementAttributes));
    Measure(state, QStringLiteral("bound.zorvan"), zorvan::ZlibCompress(ProjectDocument(text)));
}
BENCHMARK(BM_AttributesAtTheBound)->Arg(1990)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RoomsDrawnAtOnePlace(benchmark::State& state)
{
    Measure(state, QStringLiteral("stacked.teplo"), ExchangeRooms(static_cast<int>(state.range(0)), true));
}
BENCHMARK(BM_RoomsDrawnAtOnePlace)->Arg(5000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RoomsSideBySide(benchmark::State& state)
{
    Measure(state, QStringLiteral("floor.teplo"), ExchangeRooms(static_cast<int>(state.range(0)), false));
}
BENCHMARK(BM_RoomsSideBySide)->Arg(5000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
