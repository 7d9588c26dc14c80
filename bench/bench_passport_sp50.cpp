// The SP 50 energy passport of the generated building: the record filled from the
// model and the whole calculation with its protocol, at 240, 2,400 and 24,000 rooms
// on 10 floors (so the rooms per floor grow with the building) and at 2,400 rooms on
// 20 floors. The time per room should stay the same as the building grows.
// BM_PassportSp50 repeats the calculation on data it has just read, which a small
// building keeps in the processor's caches from one round to the next and a large one
// cannot; BM_PassportSp50Cold writes a buffer far larger than the caches before each
// round (not timed), so every size starts as a user's calculation does, after other
// work. Every size reports the minimum and median of five repetitions, each after one
// untimed run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench_stats.h"
#include "model/passport_data.h"
#include "model/sections.h"
#include "passport_sp50/energo_calc.h"
#include "support/synthetic_project.h"

namespace {

// The calculation of each round; with aCold, the caches are filled with other data
// before each round.
void RunPassport(benchmark::State& state, bool aCold)
{
    const int floors = static_cast<int>(state.range(0));
    zorvan::test::SyntheticProject building(floors, static_cast<int>(state.range(1)));
    TСекцияЗдания* section = building.project->СекцияЗданияЛист()->Add(); // number 1, every room's
    section->Высота = 3.0 * floors;
    const std::shared_ptr<IПроект> project = building.project->GetInterface();
    std::vector<unsigned char> other(aCold ? 256u << 20 : 0);
    unsigned char round = 0;
    const auto calculate = [&building, &project] {
        building.protocol->Clear();
        auto record = std::make_shared<TZorvanEnData>();
        TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, project, nullptr, building.protocol);
        record->GetFieldValue(TValueIndex::enСредняяТемпОтопитПериода)->SetDouble(-3.1);
        record->GetFieldValue(TValueIndex::enПродолжитОтопитПериода)->SetDouble(214);
        const bool done
            = TZorvanEnergoCalc::CalcЭнергоПаспорт(record, project, record->GetСолнечРад(), building.protocol);
        benchmark::DoNotOptimize(done);
    };
    calculate(); // the first run on a fresh building is not what the loop times
    for (auto _ : state) {
        if (aCold) {
            state.PauseTiming();
            std::memset(other.data(), ++round, other.size());
            benchmark::ClobberMemory();
            state.ResumeTiming();
        }
        calculate();
    }
    state.SetItemsProcessed(state.iterations() * building.rooms);
    state.counters["rooms"] = building.rooms;
    state.counters["protocol_lines"] = static_cast<double>(building.protocol->GetList().size());
    state.counters["per_room"] = benchmark::Counter(static_cast<double>(building.rooms),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PassportSp50(benchmark::State& state)
{
    RunPassport(state, false);
}

void BM_PassportSp50Cold(benchmark::State& state)
{
    RunPassport(state, true);
}

BENCHMARK(BM_PassportSp50)
    ->Args({10, 24}) // 240 rooms
    ->Args({10, 240}) // 2,400 rooms
    ->Args({10, 2400}) // 24,000 rooms
    ->Args({20, 120}) // 2,400 rooms on more, smaller floors
    ->Unit(benchmark::kMillisecond)
    ->Apply(Repeated);
BENCHMARK(BM_PassportSp50Cold)
    ->Args({10, 24})
    ->Args({10, 240})
    ->Args({10, 2400})
    ->Unit(benchmark::kMillisecond)
    ->Apply(Repeated);

} // namespace
