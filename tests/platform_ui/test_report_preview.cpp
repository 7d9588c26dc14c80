// The report preview window: each page shows its text when seen and printing paints
// every page; a double click on a text of a page opens the box
// "Редактирование"; OK puts the typed text in the report that prints and exports, Cancel
// leaves it. A preview opened without waiting keeps working after the code that opened
// it has returned and everything it had is gone.
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/report/report_document.h"
#include "platform/ui/report_preview.h"
#include "report/report_files.h"
#include "shell_ui/modal.h"
#include "support/preview_driver.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

namespace zorvan::test {
namespace {

std::unique_ptr<ReportDocument> Report(const QString& kitchen)
{
    QString html = "<p><b>Теплопотери</b> здания</p><table border=\"1\">";
    html += "<tr><td>" + kitchen.toHtmlEscaped() + "</td><td>1234 Вт</td></tr>";
    for (int row = 1; row <= 80; ++row)
        html += QString("<tr><td>Помещение %1</td><td>%2 Вт</td></tr>").arg(row).arg(row * 10);
    html += "</table>";
    auto document = MakeReportDocument(html, {});
    document->SetTitle("Дом - Результаты");
    return document;
}

// Types `text` into `widget` key by key; QTest::keyClicks knows only ASCII keys.
void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

class ReportPreviewWindow : public IsolatedEnvironment {
protected:
    // Where the preview shows the character at the start of `text` (the preview's pages
    // must be shown), in its page view's viewport.
    static QPoint PointOf(ReportPreviewDialog& preview, const QString& text, int offset = 1)
    {
        const QTextCursor found = preview.Logic().Document().find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        return test::PreviewPointOf(preview, found.selectionStart() + offset);
    }

    // Double-clicks `point` of the pages and answers the box that opens with `typed`
    // (OK) or cancels it (nullopt); returns the text the box offered.
    static QString EditWithBox(ReportPreviewDialog& preview, const QPoint& point, const std::optional<QString>& typed)
    {
        QString offered;
        OnModal<QInputDialog>([&](QInputDialog* box) {
            EXPECT_EQ(box->windowTitle(), "Редактирование");
            auto* label = box->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), "Редактировать выделенную ячейку:");
            auto* line = box->findChild<QLineEdit*>();
            ASSERT_NE(line, nullptr);
            offered = line->text();
            line->selectAll();
            if (!typed) {
                Type(line, "мусор");
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            Type(line, *typed);
            QTest::keyClick(line, Qt::Key_Return);
        });
        QTest::mouseDClick(preview.PageView()->viewport(), Qt::LeftButton, {}, point);
        return offered;
    }
};

TEST_F(ReportPreviewWindow, ADoubleClickedTextIsChangedOnOkAndKeptOnCancel)
{
    ScriptedFileDialogs dialogs;
    ReportPreviewDialog preview(Report("Кухня"), dialogs);
    preview.resize(900, 1000);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));

    // Cancel: the present text was offered, the report is as it was.
    EXPECT_EQ(EditWithBox(preview, PointOf(preview, "Кухня"), std::nullopt), "Кухня");
    EXPECT_FALSE(preview.Logic().Document().toPlainText().contains("мусор"));
    EXPECT_TRUE(preview.Logic().Document().toPlainText().contains("Кухня"));

    // OK: the typed text, markup and all, is the report's from now on.
    EXPECT_EQ(EditWithBox(preview, PointOf(preview, "Кухня"), QString("Кухня <b>2</b>")), "Кухня");
    EXPECT_TRUE(preview.Logic().Document().toPlainText().contains("Кухня <b>2</b>\n1234 Вт"));
    // The pages were painted again: the changed text is found where it now prints.
    EXPECT_EQ(EditWithBox(preview, PointOf(preview, "<b>2</b>"), QString("Кухня-столовая")), "Кухня <b>2</b>");
    EXPECT_TRUE(preview.Logic().Document().toPlainText().contains("Кухня-столовая\n1234 Вт"));
    // A row further down, on the page it prints on.
    EXPECT_EQ(EditWithBox(preview, PointOf(preview, "800 Вт"), QString("801 Вт")), "800 Вт");
    EXPECT_TRUE(preview.Logic().Document().toPlainText().contains("Помещение 80\n801 Вт"));

    // Off the text (the gray around the pages) nothing opens.
    bool opened = false;
    QTimer::singleShot(500, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            modal->reject();
        }
    });
    QTest::mouseDClick(preview.PageView()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::qWait(600);
    EXPECT_FALSE(opened);

    const QString pdf = tempRoot.path() + "/report.pdf";
    dialogs.saveAnswers = {pdf};
    ASSERT_TRUE(preview.Logic().Export(ReportExportFormat::Pdf));
    QString error;
    const auto text = PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_TRUE(text->contains("Кухня-столовая 1234 Вт")) << text->toStdString();
    EXPECT_TRUE(text->contains("Помещение 80 801 Вт")) << text->toStdString();
}

// The dark pixels of what the page view shows now.
int DarkPixels(ReportPreviewDialog& preview)
{
    QCoreApplication::processEvents();
    const QImage shot = preview.PageView()->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 96;
    return dark;
}

// Each page shows its text when it comes into sight (the preview paints only what is
// seen), and printing from the preview paints every page on the printer.
TEST_F(ReportPreviewWindow, EachPageShowsItsTextAndPrintingPaintsEveryPage)
{
    ScriptedFileDialogs dialogs;
    ReportPreviewDialog preview(Report("Кухня"), dialogs);
    preview.resize(700, 900);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    auto* pages = preview.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    ASSERT_GE(pages->pageCount(), 2);
    pages->setViewMode(QPrintPreviewWidget::SinglePageView);
    pages->fitInView();
    for (int page = 1; page <= pages->pageCount(); ++page) {
        pages->setCurrentPage(page);
        EXPECT_GT(DarkPixels(preview), 300) << "page " << page;
    }
    // A page edited and painted again still shows its text.
    EXPECT_EQ(EditWithBox(preview, PointOf(preview, "Кухня"), QString("Кухня-столовая")), "Кухня");
    pages->setCurrentPage(1);
    EXPECT_GT(DarkPixels(preview), 300);

    const QString pdf = tempRoot.path() + "/printed.pdf";
    preview.printer()->setOutputFormat(QPrinter::PdfFormat);
    preview.printer()->setOutputFileName(pdf);
    pages->print();
    QString error;
    const auto text = PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_TRUE(text->contains("Кухня-столовая 1234 Вт")) << text->toStdString();
    EXPECT_TRUE(text->contains("Помещение 80")) << text->toStdString();
    EXPECT_TRUE(text->contains("800 Вт")) << text->toStdString();
}

// The window a caller opens and forgets: the report is made from a source and a
// template that go away when the call returns; the window keeps the report and the
// file dialogs.
QPointer<ReportPreviewDialog> OpenAndReturn(QWidget* owner, const QString& folder)
{
    {
        QFile file(folder + "/Итоги.html");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>Отчёт</p><table border=\"1\"><!--band Rooms-->"
                   "<tr><td>[Rooms.Name]</td><td>[Rooms.Load] Вт</td></tr><!--end Rooms--></table>");
    }
    ReportSource source;
    auto rooms = std::make_shared<ReportTableDataSet>("Rooms", QStringList {"Name", "Load"});
    rooms->AddRow({QString("Кухня"), 1234});
    source.AddDataSet(rooms);
    PreparedReport prepared = PrepareReport({"Итоги", {folder}, "Дом - Итоги", "Zorvan"}, source);
    EXPECT_EQ(prepared.outcome, ReportOutcome::Ready);
    EXPECT_TRUE(QFile::remove(folder + "/Итоги.html"));
    auto dialogs = std::make_unique<ScriptedFileDialogs>();
    dialogs->saveAnswers = {folder + "/report.odt"};
    return OpenReportPreview(std::move(prepared.document), owner, std::move(dialogs));
}

TEST_F(ReportPreviewWindow, AModelessPreviewOutlivesTheCallThatOpenedIt)
{
    auto owner = std::make_unique<QWidget>();
    owner->show();
    const QPointer<ReportPreviewDialog> preview = OpenAndReturn(owner.get(), tempRoot.path());
    ASSERT_FALSE(preview.isNull());
    // The call returned with the window open; the owner is not blocked by it.
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.data()));

    EXPECT_EQ(EditWithBox(*preview, PointOf(*preview, "Кухня"), QString("Кухня-столовая")), "Кухня");
    EXPECT_TRUE(preview->Logic().Document().toPlainText().contains("Кухня-столовая\n1234 Вт"));
    // The pages paint again from the window's own report, and the export goes through
    // the window's own dialogs, next to the program's project.
    preview->findChild<QPrintPreviewWidget*>()->updatePreview();
    SetExportProjectFile([this] { return tempRoot.path() + "/Дом.zorvan"; });
    const FileDialogRequest request = preview->Logic().ExportRequest(ReportExportFormat::Odt);
    SetExportProjectFile(nullptr);
    EXPECT_EQ(request.folder, tempRoot.path());
    EXPECT_EQ(request.proposedName, "Дом - Итоги.odt");
    ASSERT_TRUE(preview->Logic().Export(ReportExportFormat::Odt));
    const auto zip = ReadZip(tempRoot.path() + "/report.odt");
    ASSERT_TRUE(zip && zip->members.count("content.xml"));
    EXPECT_TRUE(QString::fromUtf8(zip->members.at("content.xml")).contains("Кухня-столовая"));

    // Printing ends in the preview's accept: the window stays open with the edited text.
    preview->accept();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(preview.isNull()) << "the preview closed itself after printing";
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->Logic().Document().toPlainText().contains("Кухня-столовая"));

    // Closed, it goes away by itself.
    preview->close();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());

    // One left open goes with its owner.
    const QPointer<ReportPreviewDialog> second = OpenAndReturn(owner.get(), tempRoot.path());
    ASSERT_FALSE(second.isNull());
    owner.reset();
    EXPECT_TRUE(second.isNull());
}

} // namespace
} // namespace zorvan::test
