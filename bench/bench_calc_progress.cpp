// F9's calculation on the generated 2,400-room building with the progress window
// shown (offscreen), beside the same calculation without it: the window's share of
// F9 is the difference. The ratio counter is progress time / engine time, both
// measured in this run.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>

#include "bench_widgets.h"
#include "calc/calc_driver.h"
#include "calc/ui/progress_window.h"
#include "platform/registry.h"
#include "support/synthetic_project.h"

namespace {

double calculate(zorvan::test::SyntheticProject& aBuilding)
{
    const auto start = std::chrono::steady_clock::now();
    aBuilding.protocol->Clear();
    std::shared_ptr<IОбшиеРезультатыЗдание> result;
    TCalcZorvan::CalcZorvanProject(*aBuilding.project, nullptr, aBuilding.settings, result);
    benchmark::DoNotOptimize(result);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CalcWithProgressWindow(benchmark::State& state)
{
    BenchApplication("bench_calc_progress");
    zorvan::test::SyntheticProject building(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double withWindow = 0;
    double without = 0;
    for (auto _ : state) {
        InstallCalcProgressWindow();
        withWindow += calculate(building);
        state.PauseTiming();
        SetCalcProgressFactory(nullptr);
        without += calculate(building);
        state.ResumeTiming();
    }
    SetCalcProgressFactory(nullptr);
    state.counters["rooms"] = building.rooms;
    state.counters["window_ratio"] = without > 0 ? withWindow / without : 0;
}
BENCHMARK(BM_CalcWithProgressWindow)->Args({20, 120})->Unit(benchmark::kMillisecond);

} // namespace
