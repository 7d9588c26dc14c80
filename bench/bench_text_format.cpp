// The protocol of a large building prints hundreds of thousands of numbers: these
// measure one number through Format("%2.2f") and FormatFloat("0.##").
#include <benchmark/benchmark.h>

#include <QString>

#include "platform/text_format.h"

namespace {

// Typical protocol values: areas, temperatures, heat flows, ties and large sums.
const double kValues[] = {0.95, 2.85, 1.005, -24.5, 12.375, 0.125, 1234.5678, 98765.4321};

void BM_Format_2_2f(benchmark::State& state)
{
    const QString pattern = QStringLiteral("%2.2f");
    for (auto _ : state) {
        for (double value : kValues) {
            QString text = zorvan::Format(pattern, {value});
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kValues)));
}
BENCHMARK(BM_Format_2_2f);

void BM_FormatFloat_0_hashhash(benchmark::State& state)
{
    const QString pattern = QStringLiteral("0.##");
    for (auto _ : state) {
        for (double value : kValues) {
            QString text = zorvan::FormatFloat(pattern, value);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kValues)));
}
BENCHMARK(BM_FormatFloat_0_hashhash);

// A protocol line: several numbers and a name in one pattern.
void BM_Format_ProtocolLine(benchmark::State& state)
{
    const QString pattern = QStringLiteral("%-20s %8.2f %8.1f %10.0n");
    const QString name = QStringLiteral("Наружная стена НС-1");
    for (auto _ : state) {
        QString text = zorvan::Format(pattern, {name, 12.375, -24.5, 98765.4321});
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Format_ProtocolLine);

} // namespace
