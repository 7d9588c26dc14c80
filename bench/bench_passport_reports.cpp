// The data sets of the passport's printed forms over a large catalogue: made once per
// report run, they must grow linearly with the constructions (the shares of n·A/R need
// the catalogue's sum, which is worked out once, not once per row).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/adapters.h"
#include "model/constructions.h"
#include "model/passport_data.h"
#include "passport_sp50/passport_reports.h"

static void BM_PassportReportSource(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<TOgragKonstr>> konstr;
    auto all = std::make_shared<TВсеКонструкцииIntf>();
    for (int i = 0; i < count; ++i) {
        auto k = std::make_unique<TOgragKonstr>();
        k->Name = QStringLiteral("Стена %1").arg(i);
        k->SetRo(2 + i % 7 * 0.1 + i * 1e-6);
        k->ПлощадьОсновнойЧастиЗдания = 10 + i % 13;
        k->NОсновнойЧастиЗдания = 1;
        all->Добавить(k->GetInterface());
        konstr.push_back(std::move(k));
    }
    auto record = std::make_shared<TZorvanEnData>();
    record->SetВсеКонструкции(all);
    for (auto _ : state) {
        zorvan::ReportSource source = EnPaspReportSource(record);
        benchmark::DoNotOptimize(source.DataSet(QStringLiteral("UDSВсеКонструкции")));
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_PassportReportSource)->RangeMultiplier(4)->Range(64, 4096)->Complexity();
