// Finding a text in the preview's report, end to end: a word the report does not hold
// (the whole report searched, as for "Не найдено"), case ignored, over the details
// report of 240 and 2,400 rooms. "first" takes the report's text and searches it (the
// first search after the report is shown or edited); "again" searches the text kept (F3).
// The reference, in the same run, is the toolkit's own search of the document
// (QTextDocument::find), which walks the report paragraph by paragraph.
// Arguments: the report (0 details), the floors and the rooms per floor.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextCursor>

#include <map>
#include <memory>
#include <tuple>

#include "platform/registry.h"
#include "platform/report/report_find.h"
#include "results_report_bench.h"

namespace {

const QString kAbsent = QStringLiteral("Бассейн с подогревом");

struct Report {
    std::unique_ptr<ResultsBuilding> building;
    std::unique_ptr<zorvan::ReportDocument> document;
};

// The report layer needs a Gui application (fonts) before the first report.
void Application()
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>("bench_report_find"), nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

Report& Prepared(benchmark::State& state)
{
    Application();
    static std::map<std::tuple<int64_t, int64_t, int64_t>, Report> reports;
    Report& report = reports[{state.range(0), state.range(1), state.range(2)}];
    if (!report.document) {
        report.building
            = std::make_unique<ResultsBuilding>(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
        report.document = PrepareResultsReport(*report.building, static_cast<int>(state.range(0)));
    }
    return report;
}

void BM_FindFirst(benchmark::State& state)
{
    const zorvan::ReportDocument& document = *Prepared(state).document;
    for (auto _ : state) {
        zorvan::ReportTextSearch search(&document);
        benchmark::DoNotOptimize(search.Find(kAbsent, std::nullopt, true, false));
    }
    state.counters["chars"] = document.characterCount();
}

void BM_FindAgain(benchmark::State& state)
{
    const zorvan::ReportDocument& document = *Prepared(state).document;
    zorvan::ReportTextSearch search(&document);
    search.Find(kAbsent, std::nullopt, true, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Find(kAbsent, std::nullopt, true, false));
}

void BM_ToolkitFind(benchmark::State& state)
{
    const zorvan::ReportDocument& document = *Prepared(state).document;
    for (auto _ : state)
        benchmark::DoNotOptimize(document.find(kAbsent).isNull());
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({0, 20, 12});
    bench->Args({0, 20, 120});
    bench->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_FindFirst)->Apply(Sizes);
BENCHMARK(BM_FindAgain)->Apply(Sizes);
BENCHMARK(BM_ToolkitFind)->Apply(Sizes);
