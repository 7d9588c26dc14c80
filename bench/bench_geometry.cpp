// The shared walls of a floor: every pair of walls asks for its common part and takes its
// Length. 1,000 walls on a grid of rooms, with straight walls on both sides of each
// partition and some curved walls.
//
// The exchange import's neighbour search on one compact floor (rooms in a square, so a
// line of the floor crosses the square root of the rooms): BM_CompactFloorNeighbours
// finds the neighbours of every wall of a floor already read, BM_CompactFloorRead reads
// the whole file of that floor (parsing and the search). Growth per 10x rooms is the
// ratio of the 24,000-room figure to the 2,400-room one.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/shapes.h"
#include "storage/exchange/exchange_model.h"

namespace {

std::vector<IgShapePtr> FloorWalls(int count)
{
    std::vector<IgShapePtr> walls;
    walls.reserve(static_cast<size_t>(count));
    const auto point = [](double x, double y) { return MakeTgPoint(x, y, 0); };
    int room = 0;
    while (static_cast<int>(walls.size()) < count) {
        // Rooms of 4.2 × 3.6 m in rows of ten; neighbours repeat the shared sides.
        const double x = (room % 10) * 4200.0;
        const double y = (room / 10) * 3600.0;
        walls.push_back(std::make_shared<TgLine>(point(x, y), point(x + 4200, y)));
        walls.push_back(std::make_shared<TgLine>(point(x + 4200, y), point(x + 4200, y + 3600)));
        walls.push_back(std::make_shared<TgLine>(point(x + 4200, y + 3600), point(x, y + 3600)));
        if (room % 7 == 0) {
            // A bay window: a quarter arc about the room's corner.
            walls.push_back(std::make_shared<TgArc>(point(x, y + 3600), point(x - 1800, y + 1800), point(x, y + 1800)));
        } else {
            walls.push_back(std::make_shared<TgLine>(point(x, y + 3600), point(x, y)));
        }
        ++room;
    }
    walls.resize(static_cast<size_t>(count));
    return walls;
}

void BM_SharedWallsOfAFloor(benchmark::State& state)
{
    const std::vector<IgShapePtr> walls = FloorWalls(static_cast<int>(state.range(0)));
    double shared = 0;
    for (auto _ : state) {
        shared = 0;
        for (size_t w = 0; w < walls.size(); ++w) {
            for (size_t v = 0; v < walls.size(); ++v) {
                // Walls of the same room never share; four walls per room here.
                if (w / 4 == v / 4) {
                    continue;
                }
                if (const IgShapePtr common = walls[v]->GetCommonPart(walls[w])) {
                    shared += common->Length();
                }
            }
        }
        benchmark::DoNotOptimize(shared);
    }
    state.counters["shared_mm"] = shared;
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_SharedWallsOfAFloor)->Arg(1000)->Unit(benchmark::kMillisecond);

// One floor of `rooms` rooms of 4.2 × 3.6 m in a square, each with its four walls (the
// partitions drawn by both rooms), one in seven with a bay window as an arc, and the
// four facades drawn once more as long walls of a corridor ring round the floor.
std::unique_ptr<TTeploobmen> CompactFloor(int rooms)
{
    auto model = std::make_unique<TTeploobmen>();
    auto floor = std::make_unique<TObmFloor>();
    floor->N = QStringLiteral("1");
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms))));
    const auto addWall = [](TObmRoom& aRoom, double x1, double y1, double x2, double y2) {
        auto wall = std::make_unique<TObmWall>();
        wall->Point1 = TgPoint {x1, y1, 0};
        wall->Point2 = TgPoint {x2, y2, 0};
        wall->Height = 3000;
        return aRoom.AddWall(std::move(wall));
    };
    for (int i = 0; i < rooms; ++i) {
        auto room = std::make_unique<TObmRoom>();
        room->RoomInfo.N = QString::number(i + 1);
        const double x = (i % columns) * 4200.0;
        const double y = (i / columns) * 3600.0;
        addWall(*room, x, y, x + 4200, y);
        addWall(*room, x + 4200, y, x + 4200, y + 3600);
        addWall(*room, x + 4200, y + 3600, x, y + 3600);
        if (i % 7 == 0) {
            const int w = addWall(*room, x, y + 3600, x - 1800, y + 1800);
            room->GetWalls(w)->Arc = true;
            room->GetWalls(w)->Center = TgPoint {x, y + 1800, 0};
        } else {
            addWall(*room, x, y + 3600, x, y);
        }
        floor->AddRoom(std::move(room));
    }
    auto corridor = std::make_unique<TObmRoom>();
    corridor->RoomInfo.N = QStringLiteral("коридор");
    const double width = columns * 4200.0;
    const double depth = ((rooms + columns - 1) / columns) * 3600.0;
    addWall(*corridor, 0, 0, width, 0);
    addWall(*corridor, width, 0, width, depth);
    addWall(*corridor, width, depth, 0, depth);
    addWall(*corridor, 0, depth, 0, 0);
    floor->AddRoom(std::move(corridor));
    model->AddFloor(std::move(floor));
    return model;
}

void BM_CompactFloorNeighbours(benchmark::State& state)
{
    const std::unique_ptr<TTeploobmen> model = CompactFloor(static_cast<int>(state.range(0)));
    int shared = 0;
    for (auto _ : state) {
        for (const auto& room : model->GetFloors(0)->Rooms) {
            for (const auto& wall : room->Walls) {
                wall->Rooms.clear();
                wall->RoomAreas.clear();
            }
        }
        model->CalculateWalls();
        shared = 0;
        for (const auto& room : model->GetFloors(0)->Rooms)
            for (const auto& wall : room->Walls)
                shared += wall->RoomCount();
        benchmark::DoNotOptimize(shared);
    }
    state.counters["rooms"] = static_cast<double>(state.range(0));
    state.counters["neighbours"] = shared;
}
BENCHMARK(BM_CompactFloorNeighbours)->Arg(2400)->Arg(24000)->Unit(benchmark::kMillisecond);

void BM_CompactFloorRead(benchmark::State& state)
{
    const QByteArray bytes = CompactFloor(static_cast<int>(state.range(0)))->SaveToBytes();
    for (auto _ : state) {
        TTeploobmen model;
        model.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(model.FloorCount());
    }
    state.counters["rooms"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CompactFloorRead)->Arg(2400)->Arg(24000)->Unit(benchmark::kMillisecond);

} // namespace
