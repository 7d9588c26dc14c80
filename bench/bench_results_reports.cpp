// The four results reports of the generated building, as the user waits for them:
// "prepare" fills the shipped template and renders it into a document; "preview" adds
// the pages the preview shows (the report itself laid out on an A4 printable area, as
// the preview lays it out); "pdf" adds the export to a PDF file of a report never
// previewed (laid out on a copy). The window's own stages are in bench_report_preview.
// Arguments: the report (0 details, 1 results, 2 and 3
// the results by the other forms), the floors and the rooms per floor. Growth per 10x
// rooms is the ratio of the 2,400-room figure to the 240-room one. With
// ZORVAN_BENCH_KEEP_PDF set to a folder, the "pdf" stage leaves its files there
// ("<report>-<rooms>.pdf"), to compare the printed text of two builds.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

#include "platform/registry.h"
#include "results_report_bench.h"

namespace {

QGuiApplication& Application()
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>("bench_results_reports"), nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

// The A4 sheet with 15 mm margins that the PDF export and the preview's printer use.
const QSizeF kPrintableInch((210.0 - 30.0) / 25.4, (297.0 - 30.0) / 25.4);

enum Stage { kPrepare, kPreview, kPdf };

void RunReport(benchmark::State& state, Stage aStage)
{
    Application();
    const int report = static_cast<int>(state.range(0));
    const ResultsBuilding building(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    QTemporaryDir folder;
    const QString keep = qEnvironmentVariable("ZORVAN_BENCH_KEEP_PDF");
    const QString pdf = keep.isEmpty()
        ? folder.filePath(QStringLiteral("report.pdf"))
        : QDir(keep).filePath(QStringLiteral("%1-%2.pdf").arg(report).arg(building.project.rooms));
    int pages = 0;
    for (auto _ : state) {
        std::unique_ptr<zorvan::ReportDocument> document = PrepareResultsReport(building, report);
        if (aStage == kPreview) {
            pages = zorvan::LayOutReportPagesInPlace(*document, kPrintableInch)->pageCount();
        } else if (aStage == kPdf) {
            zorvan::ExportReportPdf(*document, pdf);
        }
        benchmark::DoNotOptimize(document);
    }
    state.counters["rooms"] = building.project.rooms;
    if (aStage == kPreview)
        state.counters["pages"] = pages;
}

void BM_ResultsReportPrepare(benchmark::State& state)
{
    RunReport(state, kPrepare);
}

void BM_ResultsReportPreview(benchmark::State& state)
{
    RunReport(state, kPreview);
}

void BM_ResultsReportPdf(benchmark::State& state)
{
    RunReport(state, kPdf);
}

} // namespace

BENCHMARK(BM_ResultsReportPrepare)->Apply(ResultsReportSizes);
BENCHMARK(BM_ResultsReportPreview)->Apply(ResultsReportSizes);
BENCHMARK(BM_ResultsReportPdf)->Apply(ResultsReportSizes);
