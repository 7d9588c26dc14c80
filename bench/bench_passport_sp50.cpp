// The SP 50 energy passport of the generated building: the record filled from the
// model and the whole calculation with its protocol, at 240, 2,400 and 24,000 rooms
// on 10 floors (so the rooms per floor grow with the building) and at 2,400 rooms on
// 20 floors. The time per room should stay the same as the building grows.
// BM_PassportSp50 repeats the calculation on data it has just read, which a small
// building keeps in the processor's caches from one round to the next and a large one
// cannot; BM_PassportSp50Cold writes a buffer far larger than the caches before each
// round (not timed), so every size starts as a user's calculation does, after other
// work. BM_PassportSp50FirstRun is what a user meets first: each round opens the
// building's project file into a fresh project (not timed) and times the first
// calculation on it, then the second (warm_ms). Every size reports the minimum and
// median of five repetitions, each after one untimed run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench_stats.h"
#include "model/passport_data.h"
#include "model/sections.h"
#include "passport_sp50/energo_calc.h"
#include "platform/registry.h"
#include "storage/project_storage.h"
#include "support/synthetic_project.h"

namespace {

// Rooms read their numbering settings when a file is opened: an in-memory store keeps
// the measurement off the disk and the machine's own settings out of it.
const bool kMemorySettings = [] {
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    return true;
}();

// One calculation as the passport command runs it: the record filled from the model,
// then the passport's calculation with its protocol.
void CalculateOnce(
    const std::shared_ptr<IПроект>& aProject, const std::shared_ptr<TZorvanMultiProtocolStrategy>& aProtocol)
{
    aProtocol->Clear();
    auto record = std::make_shared<TZorvanEnData>();
    TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, aProject, nullptr, aProtocol);
    record->GetFieldValue(TValueIndex::enСредняяТемпОтопитПериода)->SetDouble(-3.1);
    record->GetFieldValue(TValueIndex::enПродолжитОтопитПериода)->SetDouble(214);
    const bool done = TZorvanEnergoCalc::CalcЭнергоПаспорт(record, aProject, record->GetСолнечРад(), aProtocol);
    benchmark::DoNotOptimize(done);
}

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
    const auto calculate = [&building, &project] { CalculateOnce(project, building.protocol); };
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

// The first calculation on a freshly opened project, and the second on the same.
void BM_PassportSp50FirstRun(benchmark::State& state)
{
    const int floors = static_cast<int>(state.range(0));
    zorvan::test::SyntheticProject building(floors, static_cast<int>(state.range(1)));
    TСекцияЗдания* section = building.project->СекцияЗданияЛист()->Add();
    section->Высота = 3.0 * floors;
    const QByteArray file = TProjectStorage(building.project.get(), false, nullptr).SaveToBytes();
    const auto open = [&] {
        auto project = std::make_unique<TZorvan_Obj>(building.protocol, building.settings);
        TProjectStorage(project.get(), false, nullptr).LoadFromBytes(file, QStringLiteral("bench.zorvan"));
        return project;
    };
    CalculateOnce(open()->GetInterface(), building.protocol);
    double warm = 0;
    for (auto _ : state) {
        std::unique_ptr<TZorvan_Obj> project = open();
        const std::shared_ptr<IПроект> model = project->GetInterface();
        const double start = CpuSeconds();
        CalculateOnce(model, building.protocol);
        const double first = CpuSeconds();
        CalculateOnce(model, building.protocol);
        warm += CpuSeconds() - first;
        state.SetIterationTime(first - start);
    }
    state.counters["rooms"] = building.rooms;
    state.counters["warm_ms"] = 1000 * warm / static_cast<double>(state.iterations());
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

BENCHMARK(BM_PassportSp50FirstRun)
    ->Args({10, 24})
    ->Args({10, 240})
    ->Args({10, 2400})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(Repeated);

} // namespace
