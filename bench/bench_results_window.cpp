// From F9 to a filled results window on the generated 2,400-room building, in its two
// parts: the engine's calculation of the whole project (with its protocol), and the
// building of the results window's two grids from the building result.
#include <benchmark/benchmark.h>

#include "calc/calc_driver.h"
#include "shell/results_logic.h"
#include "support/synthetic_project.h"

namespace {

std::shared_ptr<IОбшиеРезультатыЗдание> calculate(zorvan::test::SyntheticProject& aBuilding)
{
    aBuilding.protocol->Clear();
    std::shared_ptr<IОбшиеРезультатыЗдание> result;
    TCalcZorvan::CalcZorvanProject(*aBuilding.project, nullptr, nullptr, aBuilding.settings, result);
    return result;
}

void BM_ResultsEnginePart(benchmark::State& state)
{
    zorvan::test::SyntheticProject building(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(calculate(building));
    state.counters["rooms"] = building.rooms;
}

void BM_ResultsGridsPart(benchmark::State& state)
{
    zorvan::test::SyntheticProject building(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::shared_ptr<IОбшиеРезультатыЗдание> result = calculate(building);
    std::size_t rows = 0;
    for (auto _ : state) {
        TfrmRezLogic logic(result);
        rows = static_cast<std::size_t>(logic.Itog().RowCount() + logic.Podrob().RowCount());
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rooms"] = building.rooms;
    state.counters["grid_rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_ResultsEnginePart)->Args({20, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsGridsPart)->Args({20, 120})->Unit(benchmark::kMillisecond);

} // namespace
