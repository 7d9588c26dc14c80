// The results reports in their preview window, as the user waits for them: "shown" is
// from the report's data to the preview painted with the first page in sight (the
// template filled, the report laid out and cut into pages, what is in sight painted);
// "edit" is a text changed in place (the one in the middle of the report) until the
// pages are painted again; "pdf" is the export from the open preview (its toolbar's
// "PDF", with the progress window), which prints every page. "floor" is what the PDF
// cannot go below: the same pages, each line of text of a paragraph or cell drawn in
// its place with QPainter on a PDF writer, no text layout or table (the report laid out
// beforehand, untimed). Arguments: the report (0 details, 1 results, 2 and 3 the
// results by the other forms), the floors and the rooms per floor.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTextBlock>

#include <algorithm>
#include <memory>
#include <vector>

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

enum Stage { kShown, kEdit, kPdf, kFloor };

// The texts of the report's pages where they print: page, place (in the layout's units)
// and text.
struct PrintedText {
    int page;
    QRectF rect;
    QString text;
};

std::vector<PrintedText> PrintedTexts(const zorvan::ReportPages& pages)
{
    QTextDocument& document = pages.Document();
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    std::vector<std::pair<QRectF, QString>> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.length() > 1)
            blocks.emplace_back(layout->blockBoundingRect(block), block.text().replace(QChar::LineSeparator, u'\n'));
    std::stable_sort(
        blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.first.top() < b.first.top(); });
    std::vector<PrintedText> texts;
    for (int page = 0; page < pages.pageCount(); ++page) {
        for (const zorvan::ReportPages::Slice& slice : pages.Slices(page)) {
            auto block = std::lower_bound(
                blocks.begin(), blocks.end(), slice.top, [](const auto& b, qreal y) { return b.first.top() < y; });
            for (; block != blocks.end() && block->first.top() < slice.bottom; ++block)
                texts.push_back({page, block->first.translated(0, slice.pageTop - slice.top), block->second});
        }
    }
    return texts;
}

void PaintFloor(const std::vector<PrintedText>& texts, const QSizeF& area, const QFont& font)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(zorvan::ReportPageLayout());
    QPainter painter(&writer);
    painter.scale(writer.width() / area.width(), writer.height() / area.height());
    painter.setFont(font);
    int page = 0;
    for (const PrintedText& text : texts) {
        for (; page < text.page; ++page)
            writer.newPage();
        painter.drawText(text.rect, Qt::AlignLeft | Qt::AlignTop, text.text);
    }
}

void RunPreview(benchmark::State& state, Stage aStage)
{
    BenchApplication("bench_report_preview");
    const int report = static_cast<int>(state.range(0));
    const ResultsBuilding building(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    QTemporaryDir folder;
    zorvan::ScriptedFileDialogs dialogs;
    std::unique_ptr<zorvan::ReportPreviewDialog> dialog;
    if (aStage == kEdit || aStage == kPdf)
        dialog = Show(building, report, dialogs);
    std::unique_ptr<zorvan::ReportDocument> laidOut;
    std::unique_ptr<zorvan::ReportPages> pages;
    std::vector<PrintedText> texts;
    if (aStage == kFloor) {
        laidOut = PrepareResultsReport(building, report);
        pages = zorvan::LayOutReportPagesInPlace(
            *laidOut, zorvan::ReportPageLayout().paintRect(QPageLayout::Inch).size());
        texts = PrintedTexts(*pages);
        state.counters["pages"] = pages->pageCount();
        state.counters["texts"] = static_cast<double>(texts.size());
    }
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
        } else if (aStage == kFloor) {
            PaintFloor(texts, pages->PageSize(), laidOut->defaultFont());
        } else {
            dialogs.saveAnswers = {folder.filePath(QStringLiteral("report.pdf"))};
            // The toolbar's command, with its progress window.
            for (QAction* action : dialog->findChildren<QAction*>())
                if (action->text() == QLatin1String("PDF"))
                    action->trigger();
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

void BM_ReportPreviewPdfFloor(benchmark::State& state)
{
    RunPreview(state, kFloor);
}

} // namespace

BENCHMARK(BM_ReportPreviewShown)->Apply(ResultsReportSizes);
BENCHMARK(BM_ReportPreviewEdit)->Apply(ResultsReportSizes);
BENCHMARK(BM_ReportPreviewPdf)->Apply(ResultsReportSizes);
BENCHMARK(BM_ReportPreviewPdfFloor)->Apply(ResultsReportSizes);
