// The preview's commands beyond showing pages, through the real window: the find bar
// (Ctrl+F, Enter, F3, "Далее" wrapping, "Не найдено" in the bar), the outline pane and
// its jumps, saving the edited report as prepared and opening it in another preview
// (the edits there, printed and exported again), refusing damaged and foreign files, and
// the question when a window with edits neither saved nor exported is closed.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "platform/report/report_document.h"
#include "platform/report/report_object_edit.h"
#include "platform/report/report_source.h"
#include "platform/report/report_template.h"
#include "platform/ui/report_preview.h"
#include "report/report_files.h"
#include "shell_ui/modal.h"
#include "support/preview_driver.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

namespace zorvan::test {
namespace {

// A report of `floors` floors of 40 rooms, each floor an outline entry, with "Котельная"
// in the first lines and "Чердак" in the last ones, and a marked logo: the marks as the
// template's expansion writes them.
std::unique_ptr<ReportDocument> LongReport(int floors = 12)
{
    QString html = "<p><span title=\"zorvan:picture:Логотип\"><img src=\"\" width=\"40\" height=\"20\"></span></p>"
                   "<p><b>Теплопотери</b> здания: котельная в подвале, Котельная № 1</p>"
                   "<table border=\"1\" cellpadding=\"2\" style=\"border-collapse:collapse\" width=\"100%\">";
    for (int floor = 1; floor <= floors; ++floor) {
        html += QString("<tr><td colspan=\"2\" width=\"100%\"><span title=\"zorvan:outline:1:%1\">Этаж %1</span>"
                        "</td></tr>")
                    .arg(floor);
        for (int room = 1; room <= 40; ++room)
            html += QString("<tr><td width=\"30%\">Помещение %1</td><td width=\"70%\">%2 Вт</td></tr>")
                        .arg(floor * 100 + room)
                        .arg(room * 10);
    }
    html += "</table><p>Чердак не отапливается</p>";
    auto document = MakeReportDocument(html, {});
    document->SetTitle("Дом - Подробности");
    return document;
}

class ReportPreviewCommands : public IsolatedEnvironment {
protected:
    static std::unique_ptr<ReportPreviewDialog> Show(
        std::unique_ptr<ReportDocument> report, ScriptedFileDialogs& dialogs)
    {
        auto preview = std::make_unique<ReportPreviewDialog>(std::move(report), dialogs);
        preview->resize(900, 1000);
        preview->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
        return preview;
    }

    // The page (from 0) the view shows the found text on, from its highlight.
    static int HighlightedPage(ReportPreviewDialog& preview)
    {
        QList<QGraphicsItem*> papers;
        for (QGraphicsItem* item : preview.PageView()->scene()->items(Qt::AscendingOrder))
            if (!item->parentItem())
                papers.push_back(item);
        int found = -1;
        for (int page = 0; page < papers.size(); ++page)
            for (QGraphicsItem* child : papers[page]->childItems())
                if (dynamic_cast<QGraphicsRectItem*>(child))
                    found = found < 0 ? page : found;
        return found;
    }

    static int CurrentPage(ReportPreviewDialog& preview)
    {
        QCoreApplication::processEvents();
        return preview.findChild<QPrintPreviewWidget*>()->currentPage() - 1;
    }

    static int PageOfText(ReportPreviewDialog& preview, const QString& text)
    {
        const QTextCursor at = preview.Logic().Document().find(text);
        const auto point = preview.Logic().PagePointOf(
            preview.printer()->pageLayout().paintRect(QPageLayout::Inch).size(), at.selectionStart());
        return point ? point->first : -1;
    }
};

TEST_F(ReportPreviewCommands, FindGoesThroughTheReportAndSaysWhatItFindsInTheBar)
{
    ScriptedFileDialogs dialogs;
    auto preview = Show(LongReport(), dialogs);
    const int pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
    ASSERT_GE(pages, 8);

    QTest::keyClick(preview.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(preview->FindBar()->isVisible());
    ASSERT_TRUE(preview->FindText()->hasFocus());

    // Case ignored, Cyrillic as Latin: both places on page 1, then the last page's, then
    // round to the first again, said in the bar.
    TypeText(preview->FindText(), "КОТЕЛЬНАЯ");
    QTest::keyClick(preview->FindText(), Qt::Key_Return);
    const QString& text = preview->Logic().Document().toPlainText();
    EXPECT_EQ(preview->Logic().LastFound()->position, text.indexOf("котельная"));
    EXPECT_EQ(HighlightedPage(*preview), 0);
    EXPECT_EQ(preview->FindStatus()->text(), "");
    QTest::keyClick(preview.get(), Qt::Key_F3);
    EXPECT_EQ(preview->Logic().LastFound()->position, text.indexOf("Котельная"));
    QTest::keyClick(preview.get(), Qt::Key_F3);
    EXPECT_EQ(preview->Logic().LastFound()->position, text.indexOf("котельная"));
    EXPECT_EQ(preview->FindStatus()->text(), "Поиск продолжен с начала отчёта");

    // A word of the last page: highlighted there and scrolled to.
    preview->FindText()->selectAll();
    TypeText(preview->FindText(), "чердак");
    auto* next = preview->FindBar()->findChildren<QPushButton*>().at(0);
    ASSERT_EQ(next->text(), "Далее");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(preview->Logic().LastFound()->position, text.indexOf("Чердак"));
    EXPECT_EQ(HighlightedPage(*preview), pages - 1);
    EXPECT_EQ(CurrentPage(*preview), pages - 1);
    // "Далее" from the last place wraps to the same one; Shift+F3 goes back.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(preview->Logic().LastFound()->position, text.indexOf("Чердак"));
    EXPECT_EQ(preview->FindStatus()->text(), "Поиск продолжен с начала отчёта");

    // With the case: only the capitalised one.
    preview->FindText()->selectAll();
    TypeText(preview->FindText(), "Котельная");
    preview->FindCaseSensitive()->setChecked(true);
    QTest::keyClick(preview->FindText(), Qt::Key_Return);
    EXPECT_EQ(preview->Logic().LastFound()->position, text.indexOf("Котельная"));
    QTest::keyClick(preview.get(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(preview->Logic().LastFound()->position, text.indexOf("Котельная"));

    // Absent: said in the bar, no message box, no highlight.
    preview->FindText()->selectAll();
    TypeText(preview->FindText(), "Бассейн");
    QTest::keyClick(preview->FindText(), Qt::Key_Return);
    EXPECT_EQ(preview->FindStatus()->text(), "Не найдено");
    EXPECT_FALSE(preview->Logic().LastFound());
    EXPECT_EQ(HighlightedPage(*preview), -1);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Esc in the bar closes the bar, not the window.
    QTest::keyClick(preview->FindText(), Qt::Key_Escape);
    EXPECT_FALSE(preview->FindBar()->isVisible());
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(ReportPreviewCommands, TheOutlineListsTheEntriesAndAClickShowsTheirPage)
{
    ScriptedFileDialogs dialogs;
    auto preview = Show(LongReport(), dialogs);
    QTreeWidget* outline = preview->OutlinePane();
    ASSERT_TRUE(preview->OutlineAction()->isEnabled());
    EXPECT_FALSE(outline->isVisible());
    preview->OutlineAction()->trigger();
    ASSERT_TRUE(outline->isVisible());
    QTest::qWait(50); // the pane laid out beside the pages
    EXPECT_GT(outline->width(), 100);
    ASSERT_EQ(outline->topLevelItemCount(), 12);
    for (const int floor : {9, 1, 12}) {
        QTreeWidgetItem* item = outline->topLevelItem(floor - 1);
        ASSERT_EQ(item->text(0), QString("Этаж %1").arg(floor));
        outline->scrollToItem(item);
        QCoreApplication::processEvents();
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualItemRect(item).center());
        EXPECT_EQ(CurrentPage(*preview), PageOfText(*preview, QString("Помещение %1").arg(floor * 100 + 1))) << floor;
    }

    // A report without entries: the button is off.
    ScriptedFileDialogs other;
    auto plain = Show(MakeReportDocument("<p>Без оглавления</p>", {}), other);
    EXPECT_FALSE(plain->OutlineAction()->isEnabled());
    EXPECT_EQ(plain->OutlinePane()->topLevelItemCount(), 0);
}

// The page counter follows the pages scrolled into sight, also with the outline open
// and a found text highlighted: the toolkit takes every item in sight for a page, so
// what the preview paints over a page must not count as one.
TEST_F(ReportPreviewCommands, ThePageCounterFollowsScrollingWithTheOutlineAndAHighlight)
{
    ScriptedFileDialogs dialogs;
    auto preview = Show(LongReport(), dialogs);
    QGraphicsView* view = preview->PageView();
    ASSERT_NE(view, nullptr);
    QScrollBar* bar = view->verticalScrollBar();
    // What the toolkit counts the page from: every item in sight, each taken for a page.
    const auto onlyPagesInSight = [&] {
        for (QGraphicsItem* item : view->items(view->viewport()->rect()))
            if (item->parentItem())
                return false;
        return true;
    };
    const auto scrollTo = [&](double share) {
        bar->setValue(bar->minimum() + static_cast<int>((bar->maximum() - bar->minimum()) * share));
        QCoreApplication::processEvents();
        EXPECT_TRUE(onlyPagesInSight()) << share;
    };
    int pages = 0;
    for (QGraphicsItem* item : view->scene()->items())
        pages += item->parentItem() ? 0 : 1;
    ASSERT_GT(pages, 4);
    for (const bool outline : {false, true}) {
        preview->OutlineAction()->setChecked(outline);
        QTest::qWait(50);
        scrollTo(1.0);
        EXPECT_EQ(CurrentPage(*preview), pages - 1) << outline;
        scrollTo(0.0);
        EXPECT_EQ(CurrentPage(*preview), 0) << outline;
    }
    // A text found on the last page: highlighted and shown, the counter on its page.
    QTest::keyClick(preview.get(), Qt::Key_F, Qt::ControlModifier);
    TypeText(preview->FindText(), "Чердак");
    QTest::keyClick(preview->FindText(), Qt::Key_Return);
    ASSERT_EQ(HighlightedPage(*preview), pages - 1);
    EXPECT_EQ(CurrentPage(*preview), pages - 1);
    scrollTo(0.0);
    EXPECT_EQ(CurrentPage(*preview), 0);
    scrollTo(1.0);
    EXPECT_EQ(CurrentPage(*preview), pages - 1);
}

TEST_F(ReportPreviewCommands, ASavedReportOpensWithItsEditsAndExportsThem)
{
    ScriptedFileDialogs dialogs;
    auto preview = Show(LongReport(), dialogs);
    // A text edited by a double click, a picture replaced, a landscape page.
    OnModal<QInputDialog>([](QInputDialog* box) {
        auto* line = box->findChild<QLineEdit*>();
        line->selectAll();
        TypeText(line, "Помещение 101 (кухня)");
        QTest::keyClick(line, Qt::Key_Return);
    });
    const QTextCursor room = preview->Logic().Document().find("Помещение 101");
    QTest::mouseDClick(
        preview->PageView()->viewport(), Qt::LeftButton, {}, PreviewPointOf(*preview, room.selectionStart() + 2));
    ASSERT_TRUE(preview->Logic().Document().toPlainText().contains("Помещение 101 (кухня)"));
    QImage logo(80, 40, QImage::Format_ARGB32);
    logo.fill(QColor(0, 128, 0));
    ASSERT_TRUE(preview->Logic().EditPictureAt(0, [&logo](const QImage&) { return std::optional<QImage>(logo); }));
    QPageLayout landscape = preview->printer()->pageLayout();
    landscape.setOrientation(QPageLayout::Landscape);
    preview->printer()->setPageLayout(landscape);
    preview->findChild<QPrintPreviewWidget*>()->updatePreview();

    // Saved where the project is, under its name.
    SetExportProjectFile([this] { return tempRoot.path() + "/Дом.zorvan"; });
    const FileDialogRequest request = preview->Logic().SaveRequest();
    SetExportProjectFile(nullptr);
    EXPECT_EQ(request.folder, tempRoot.path());
    EXPECT_EQ(request.proposedName, "Дом - Подробности.zrp");
    EXPECT_EQ(request.filter, "Подготовленный отчёт|*.zrp");
    const QString path = tempRoot.path() + "/Дом - Подробности.zrp";
    dialogs.saveAnswers = {path};
    ASSERT_TRUE(preview->SaveReport());
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(preview->Logic().UnsavedEdits());

    // Opened in another preview, without anything the report was made from.
    ScriptedFileDialogs otherDialogs;
    auto other = Show(MakeReportDocument("<p>Другой отчёт</p>", {}), otherDialogs);
    otherDialogs.openAnswers = {path};
    ASSERT_TRUE(other->OpenReport());
    EXPECT_EQ(other->windowTitle(), "Просмотр отчёта: Дом - Подробности");
    EXPECT_TRUE(other->Logic().Document().toPlainText().contains("Помещение 101 (кухня)"));
    EXPECT_EQ(other->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(
        other->findChild<QPrintPreviewWidget*>()->pageCount(), preview->findChild<QPrintPreviewWidget*>()->pageCount());
    const auto picture = ReportPictureAt(other->Logic().Document(), 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image.pixelColor(picture->image.width() / 2, picture->image.height() / 2), QColor(0, 128, 0));
    EXPECT_EQ(other->OutlinePane()->topLevelItemCount(), 12);
    EXPECT_FALSE(other->Logic().UnsavedEdits());

    // Edited again there, and exported: the PDF holds both edits.
    OnModal<QInputDialog>([](QInputDialog* box) {
        auto* line = box->findChild<QLineEdit*>();
        line->selectAll();
        TypeText(line, "Чердак холодный");
        QTest::keyClick(line, Qt::Key_Return);
    });
    const QTextCursor attic = other->Logic().Document().find("Чердак");
    QTest::mouseDClick(
        other->PageView()->viewport(), Qt::LeftButton, {}, PreviewPointOf(*other, attic.selectionStart() + 2));
    const QString pdf = tempRoot.path() + "/again.pdf";
    otherDialogs.saveAnswers = {pdf};
    ASSERT_TRUE(other->Logic().Export(ReportExportFormat::Pdf));
    QString error;
    const auto text = PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_TRUE(text->contains("Помещение 101 (кухня)")) << text->toStdString();
    EXPECT_TRUE(text->contains("Чердак холодный")) << text->toStdString();
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(ReportPreviewCommands, ADamagedOrForeignFileIsRefusedAndTheShownReportStays)
{
    ScriptedFileDialogs dialogs;
    auto preview = Show(LongReport(2), dialogs);
    const QString saved = tempRoot.path() + "/отчёт.zrp";
    dialogs.saveAnswers = {saved};
    ASSERT_TRUE(preview->SaveReport());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    const QString truncated = tempRoot.path() + "/обрезанный.zrp";
    const QString foreign = tempRoot.path() + "/проект.zrp";
    QFile cut(truncated);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() * 2 / 3));
    cut.close();
    QFile other(foreign);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<?xml version=\"1.0\"?><Zorvan/>");
    other.close();

    ScriptedFileDialogs targetDialogs;
    auto target = Show(MakeReportDocument("<p>Открытый отчёт</p>", {}), targetDialogs);
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {truncated,
            "Файл подготовленного отчёта повреждён: его нельзя открыть. Сохраните отчёт заново из окна "
            "просмотра.\nФайл: обрезанный.zrp"},
        {foreign,
            "Файл не является подготовленным отчётом Zorvan. Выберите файл *.zrp, сохранённый из окна "
            "просмотра отчёта.\nФайл: проект.zrp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ui->messages.clear();
        targetDialogs.openAnswers = {c.path};
        EXPECT_FALSE(target->OpenReport());
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].caption, "Открытие отчёта");
        EXPECT_EQ(ui->messages[0].text, c.message);
        EXPECT_EQ(target->Logic().Document().toPlainText(), "Открытый отчёт");
        EXPECT_EQ(target->windowTitle(), "Просмотр отчёта");
    }

    // Opened in a window of its own: refused with the same message, or shown.
    ui->messages.clear();
    EXPECT_EQ(OpenPreparedReportPreview(truncated), nullptr);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, cases[0].message);
    QPointer<ReportPreviewDialog> opened = OpenPreparedReportPreview(saved);
    ASSERT_FALSE(opened.isNull());
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->Logic().Document().toPlainText(), preview->Logic().Document().toPlainText());
    opened->close();
}

TEST_F(ReportPreviewCommands, ClosingWithEditsOffersToKeepThem)
{
    ScriptedFileDialogs dialogs;
    QPointer<ReportPreviewDialog> preview
        = OpenReportPreview(LongReport(2), nullptr, std::make_unique<ScriptedFileDialogs>());
    ASSERT_FALSE(preview.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.data()));
    auto& ownDialogs = static_cast<ScriptedFileDialogs&>(preview->Logic().Dialogs());

    // Not edited: closes without a word.
    {
        QPointer<ReportPreviewDialog> plain = OpenReportPreview(LongReport(1), nullptr);
        plain->close();
        EXPECT_TRUE(ui->taskRequests.empty());
        EXPECT_FALSE(plain->isVisible());
    }

    ASSERT_TRUE(preview->Logic().EditTextAt(preview->Logic().Document().find("Помещение 101").selectionStart(),
        [](const QString&) { return std::optional<QString>("Помещение 101 (кухня)"); }));
    // The question; "Отмена" stays, the edits with it.
    preview->close();
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    const TaskDialogRequest& question = ui->taskRequests[0];
    EXPECT_EQ(question.instruction, "Отчёт изменён в окне просмотра.");
    EXPECT_EQ(question.buttons, QStringList({"Сохранить отчёт…", "Экспорт в PDF…", "Не сохранять"}));
    EXPECT_TRUE(preview->isVisible());

    // "Сохранить отчёт…" but the file dialog cancelled: stays.
    ui->taskAnswers = {{100, -1}};
    preview->close();
    EXPECT_TRUE(preview->isVisible());

    // Saved: closes, and the file holds the edit.
    const QString path = tempRoot.path() + "/закрытый.zrp";
    ui->taskAnswers = {{100, -1}};
    ownDialogs.saveAnswers = {path};
    preview->close();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(LoadPreparedReport(path).document->toPlainText().contains("Помещение 101 (кухня)"));

    // "Не сохранять" closes another one as it is.
    QPointer<ReportPreviewDialog> dropped = OpenReportPreview(LongReport(1), nullptr);
    dropped->Logic().EditTextAt(dropped->Logic().Document().find("Помещение 101").selectionStart(),
        [](const QString&) { return std::optional<QString>("x"); });
    ui->taskAnswers = {{102, -1}};
    dropped->close();
    EXPECT_FALSE(dropped->isVisible());
    EXPECT_EQ(ui->taskRequests.size(), 4u);
}

} // namespace
} // namespace zorvan::test
