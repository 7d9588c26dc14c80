// The whole-project heat-loss calculation with its full protocol, on generated
// buildings of about 240, 2,400 and 24,000 rooms. The time per room should stay
// the same as the building grows (items per second in the report). Every size reports
// the minimum and median of five repetitions, each after one untimed run.
//
// BM_ProtocolCost runs the same calculation at 2,400 rooms with its protocol and
// without one, in turn, and reports protocol_ratio: the wall-clock time with the
// protocol over the time without it (each iteration's pair), so what writing,
// handing over and packing the protocol costs is a figure to watch, not hidden in
// the engine's own time.
#include <benchmark/benchmark.h>

#include "bench_stats.h"

#include <chrono>

#include "calc/calc_driver.h"
#include "support/synthetic_project.h"

namespace {

void BM_CalcZorvanProject(benchmark::State& state)
{
    const int floors = static_cast<int>(state.range(0));
    const int roomsPerFloor = static_cast<int>(state.range(1));
    zorvan::test::SyntheticProject building(floors, roomsPerFloor);
    const auto calculate = [&building] {
        // The main window empties the protocol before every run.
        building.protocol->Clear();
        std::shared_ptr<IОбшиеРезультатыЗдание> result;
        TCalcZorvan::CalcZorvanProject(*building.project, nullptr, building.settings, result);
        benchmark::DoNotOptimize(result);
    };
    calculate(); // the first run on a fresh building is not what the loop times
    for (auto _ : state)
        calculate();
    const qsizetype lines = building.protocol->GetList().size();
    state.SetItemsProcessed(state.iterations() * building.rooms);
    state.counters["rooms"] = building.rooms;
    state.counters["enclosures"] = building.enclosures;
    state.counters["protocol_lines"] = static_cast<double>(lines);
    state.counters["per_room"] = benchmark::Counter(static_cast<double>(building.rooms),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalcZorvanProject)
    ->Args({10, 24}) // 240 rooms
    ->Args({20, 120}) // 2,400 rooms
    ->Args({100, 240}) // 24,000 rooms
    ->Args({1000, 24}) // 24,000 rooms on many small floors
    ->Unit(benchmark::kMillisecond)
    ->Apply(Repeated);

void BM_ProtocolCost(benchmark::State& state)
{
    zorvan::test::SyntheticProject building(20, 120);
    const std::shared_ptr<IZorvanAddToProtocol> protocol = building.project->ZorvanProtocolStrategy;
    const auto seconds = [&building, &protocol](bool aWithProtocol) {
        building.protocol->Clear();
        // The engine takes the project's sink; without one it writes no line.
        building.project->ZorvanProtocolStrategy = aWithProtocol ? protocol : nullptr;
        std::shared_ptr<IОбшиеРезультатыЗдание> result;
        const auto start = std::chrono::steady_clock::now();
        TCalcZorvan::CalcZorvanProject(*building.project, nullptr, building.settings, result);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(result);
        building.project->ZorvanProtocolStrategy = protocol;
        return spent.count();
    };
    seconds(true);
    seconds(false);
    double with = 0;
    double without = 0;
    for (auto _ : state) {
        with += seconds(true);
        without += seconds(false);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["with_ms"] = with / iterations * 1e3;
    state.counters["without_ms"] = without / iterations * 1e3;
    state.counters["protocol_ratio"] = without > 0 ? with / without : 0;
}
BENCHMARK(BM_ProtocolCost)->Unit(benchmark::kMillisecond)->Apply(Repeated);

} // namespace
