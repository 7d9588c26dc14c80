// The prepared report ("*.zrp") of the details report at 240 and 2,400 rooms: written and
// read back (BM_WriteRead, what "Сохранить отчёт…" then "Открыть отчёт…" do to the
// report, without the preview's pages), and read alone (BM_Read). The reference, in the
// same run, is preparing the same report from its template (BM_Prepare): opening a
// prepared report should take no longer than preparing it. Counters: bytes, the file's
// size; ratio (BM_WriteRead and BM_Read), their time over the last BM_Prepare of the same
// size measured in this run (the benches run in the order registered).
// BM_WriteRead fails when the report read back writes another file than the one read or
// comes out on another number of pages (pages, their number).
// Arguments: the report (0 details), the floors and the rooms per floor.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <chrono>
#include <map>
#include <memory>
#include <tuple>

#include "platform/registry.h"
#include "platform/report/report_file.h"
#include "results_report_bench.h"

namespace {

using Key = std::tuple<int64_t, int64_t, int64_t>;

// The report layer needs a Gui application (fonts) before the first report.
void Application()
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>("bench_report_file"), nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

Key KeyOf(const benchmark::State& state)
{
    return {state.range(0), state.range(1), state.range(2)};
}

ResultsBuilding& Building(const benchmark::State& state)
{
    Application();
    static std::map<Key, std::unique_ptr<ResultsBuilding>> buildings;
    auto& building = buildings[KeyOf(state)];
    if (!building)
        building
            = std::make_unique<ResultsBuilding>(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    return *building;
}

const zorvan::ReportDocument& Report(const benchmark::State& state)
{
    static std::map<Key, std::unique_ptr<zorvan::ReportDocument>> reports;
    auto& report = reports[KeyOf(state)];
    if (!report)
        report = PrepareResultsReport(Building(state), static_cast<int>(state.range(0)));
    return *report;
}

QPageLayout Page()
{
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 10, 15), QPageLayout::Millimeter);
}

// Seconds per preparation of each size, as last measured.
std::map<Key, double>& PrepareSeconds()
{
    static std::map<Key, double> seconds;
    return seconds;
}

double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void Ratio(benchmark::State& state, double seconds)
{
    const auto found = PrepareSeconds().find(KeyOf(state));
    if (found != PrepareSeconds().end() && found->second > 0 && state.iterations() > 0)
        state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / found->second;
}

void BM_Prepare(benchmark::State& state)
{
    const ResultsBuilding& building = Building(state);
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto document = PrepareResultsReport(building, static_cast<int>(state.range(0)));
        spent += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(document.get());
    }
    if (state.iterations() > 0)
        PrepareSeconds()[KeyOf(state)] = Seconds(spent) / static_cast<double>(state.iterations());
}

void BM_WriteRead(benchmark::State& state)
{
    const zorvan::ReportDocument& report = Report(state);
    QByteArray file;
    zorvan::PreparedReportContent content;
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        file = zorvan::WritePreparedReport(report, Page());
        content = zorvan::ReadPreparedReport(file);
        spent += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(content.document.get());
    }
    // A fast reading counts only when it is whole: the report read writes the same file
    // and is cut into as many pages as the report prepared.
    if (!content.document)
        return;
    if (zorvan::WritePreparedReport(*content.document, Page()) != file)
        state.SkipWithError("the report read back writes another file");
    const QSizeF area = Page().paintRect(QPageLayout::Inch).size();
    const auto prepared = zorvan::LayOutReportPages(report, area);
    const auto read = zorvan::LayOutReportPages(*content.document, area);
    if (!prepared || !read || read->pageCount() != prepared->pageCount())
        state.SkipWithError("the report read back has other pages");
    else
        state.counters["pages"] = read->pageCount();
    state.counters["bytes"] = static_cast<double>(file.size());
    Ratio(state, Seconds(spent));
}

void BM_Read(benchmark::State& state)
{
    const QByteArray file = zorvan::WritePreparedReport(Report(state), Page());
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        zorvan::PreparedReportContent content = zorvan::ReadPreparedReport(file);
        spent += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(content.document.get());
    }
    state.counters["bytes"] = static_cast<double>(file.size());
    Ratio(state, Seconds(spent));
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({0, 20, 12});
    bench->Args({0, 20, 120});
    bench->Unit(benchmark::kMillisecond);
    bench->UseRealTime();
}

} // namespace

BENCHMARK(BM_Prepare)->Apply(Sizes);
BENCHMARK(BM_WriteRead)->Apply(Sizes);
BENCHMARK(BM_Read)->Apply(Sizes);
