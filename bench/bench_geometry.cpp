// The shared walls of a floor: every pair of walls asks for its common part and takes its
// Length, as the exchange import does for each floor. 1,000 walls on a grid of rooms,
// with straight walls on both sides of each partition and some curved walls.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/shapes.h"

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

} // namespace
