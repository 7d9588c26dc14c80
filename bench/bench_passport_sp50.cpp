// The SP 50 energy passport of the generated building: the record filled from the
// model and the whole calculation with its protocol, at 240, 2,400 and 24,000 rooms
// on 10 floors (so the rooms per floor grow with the building) and at 2,400 rooms on
// 20 floors. The time per room should stay the same as the building grows.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/passport_data.h"
#include "model/sections.h"
#include "passport_sp50/energo_calc.h"
#include "support/synthetic_project.h"

namespace {

void BM_PassportSp50(benchmark::State& state)
{
    const int floors = static_cast<int>(state.range(0));
    zorvan::test::SyntheticProject building(floors, static_cast<int>(state.range(1)));
    TСекцияЗдания* section = building.project->СекцияЗданияЛист()->Add(); // number 1, every room's
    section->Высота = 3.0 * floors;
    const std::shared_ptr<IПроект> project = building.project->GetInterface();
    for (auto _ : state) {
        building.protocol->Clear();
        auto record = std::make_shared<TZorvanEnData>();
        TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, project, nullptr, building.protocol);
        record->GetFieldValue(TValueIndex::enСредняяТемпОтопитПериода)->SetDouble(-3.1);
        record->GetFieldValue(TValueIndex::enПродолжитОтопитПериода)->SetDouble(214);
        const bool done
            = TZorvanEnergoCalc::CalcЭнергоПаспорт(record, project, record->GetСолнечРад(), building.protocol);
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(state.iterations() * building.rooms);
    state.counters["rooms"] = building.rooms;
    state.counters["protocol_lines"] = static_cast<double>(building.protocol->GetList().size());
    state.counters["per_room"] = benchmark::Counter(static_cast<double>(building.rooms),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PassportSp50)
    ->Args({10, 24}) // 240 rooms
    ->Args({10, 240}) // 2,400 rooms
    ->Args({10, 2400}) // 24,000 rooms
    ->Args({20, 120}) // 2,400 rooms on more, smaller floors
    ->Unit(benchmark::kMillisecond);

} // namespace
