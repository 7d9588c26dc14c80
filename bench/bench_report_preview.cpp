// The results reports in their preview window, as the user waits for them: "shown" is
// from the report's data to the preview painted with the first page in sight (the
// template filled, the report laid out and cut into pages, what is in sight painted);
// "edit" is a text changed in place (the one in the middle of the report) until the
// pages are painted again; "pdf" is the export from the open preview, which prints
// every page. Arguments: the report (0 details, 1 results, 2 and 3 the results by the
// other forms), the floors and the rooms per floor.
#include <benchmark/benchmark.h>

#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include <memory>

#include "bench_widgets.h"
#include "platform/ui/report_preview.h"
#include "results_report_bench.h"
#include "support/scripted_dialogs.h"

namespace {

std::unique_ptr<zorvan::ReportPreviewDialog> Show(
    const ResultsBuilding& aBuilding, int aReport, zorvan::ScriptedFileDialogs& aDialogs)
{
    auto dialog = std::make_unique<zorvan::ReportPreviewDialog>(PrepareResultsReport(aBuilding, aReport), aDialogs);
    dialog->PlaceOver(nullptr);
    dialog->show();
    UntilPainted(*dialog);
    return dialog;
}

enum Stage { kShown, kEdit, kPdf };

void RunPreview(benchmark::State& state, Stage aStage)
{
    BenchApplication("bench_report_preview");
    const int report = static_cast<int>(state.range(0));
    const ResultsBuilding building(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    QTemporaryDir folder;
    zorvan::ScriptedFileDialogs dialogs;
    std::unique_ptr<zorvan::ReportPreviewDialog> dialog;
    if (aStage != kShown)
        dialog = Show(building, report, dialogs);
    int edits = 0;
    for (auto _ : state) {
        if (aStage == kShown) {
            dialog = Show(building, report, dialogs);
            state.PauseTiming();
            dialog.reset();
            state.ResumeTiming();
        } else if (aStage == kEdit) {
            zorvan::ReportPreviewLogic& logic = dialog->Logic();
            // A text in the middle of the report.
            const int position = logic.Document().characterCount() / 2;
            const QString text = QStringLiteral("Изменено %1").arg(++edits);
            logic.EditTextAt(position, [&text](const QString&) { return std::optional<QString>(text); });
            if (auto* pages = dialog->findChild<QPrintPreviewWidget*>())
                pages->updatePreview();
            dialog->update();
            UntilPainted(*dialog);
        } else {
            dialogs.saveAnswers = {folder.filePath(QStringLiteral("report.pdf"))};
            dialog->Logic().Export(zorvan::ReportExportFormat::Pdf);
        }
    }
    state.counters["rooms"] = building.project.rooms;
}

void BM_ReportPreviewShown(benchmark::State& state)
{
    RunPreview(state, kShown);
}

void BM_ReportPreviewEdit(benchmark::State& state)
{
    RunPreview(state, kEdit);
}

void BM_ReportPreviewPdf(benchmark::State& state)
{
    RunPreview(state, kPdf);
}

} // namespace

BENCHMARK(BM_ReportPreviewShown)->Apply(ResultsReportSizes);
BENCHMARK(BM_ReportPreviewEdit)->Apply(ResultsReportSizes);
BENCHMARK(BM_ReportPreviewPdf)->Apply(ResultsReportSizes);
