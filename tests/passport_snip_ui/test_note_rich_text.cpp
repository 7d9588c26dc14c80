// The assembled thermal paragraphs of the SNiP passport's explanatory note, "Rich20",
// edited in the preview: a double click opens the rich-text editor on them; a word made
// bold and a line added replace the region on OK, in the PDF too, and stay through a
// later text edit; Cancel leaves the report as it was.
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

#include "passport_snip/passport_reports.h"
#include "platform/report/report_object_edit.h"
#include "platform/ui/report_object_editors.h"
#include "platform/ui/report_preview.h"
#include "report/report_files.h"
#include "shell_ui/modal.h"
#include "support/building_fixture.h"
#include "support/preview_driver.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

namespace zorvan::test {
namespace {

// The base fixture supplies tempRoot, the folder that receives the exported PDF and ODT.
class NoteRichText : public IsolatedEnvironment { };

// Finds the first match from the start of the document and gives its character position, or -1
// when the text is absent. Callers add offsets to the result, so a -1 has to be caught by an
// assertion first wherever the position matters.
int PositionOf(const QTextDocument& document, const QString& text)
{
    const QTextCursor found = document.find(text);
    return found.isNull() ? -1 : found.selectionStart();
}

TEST_F(NoteRichText, TheThermalParagraphsAreEditedWithTheirFormats)
{
    // The passport's fields are set directly, without the wizard. The areas come back in the note
    // with a decimal comma: 61.35 is looked for below as "61,35" and 12.5 as "12,5".
    BuildingFixture house;
    house.project->FullKlimData()->НаселенныйПункт = QStringLiteral("Тверь");
    TZorvan_Enrgo_Pasp passport {house.project.get()};
    passport.FGeomStenRas = 61.35;
    passport.FTeplStenRas = 3.2;
    passport.FGeomOkoBalkDverRas = 12.5;
    passport.FTeplOkonBalDverRas = 0.54;
    // The window's comment gives the note a text outside the thermal paragraphs, which the last
    // edit below replaces. The passport's list takes ownership of the window.
    auto window = std::make_unique<TZorvan_Energo_Okn>();
    window->FComent = QStringLiteral("Окно ПВХ");
    passport.MasterEn()->Zorvan_Energo_Okn_List.emplace_back(QStringLiteral("1"), std::move(window));
    ReportSource source = SnipNoteSource(passport);
    PreparedReport report = PrepareReport(
        {QStringLiteral("Приложение П"), {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)}, "Приложение П", "Zorvan"}, source);
    ASSERT_EQ(report.outcome, ReportOutcome::Ready);

    ScriptedFileDialogs dialogs;
    // The preview takes over the document, so from here it is reached through
    // preview.Logic().Document() and no longer through report.
    ReportPreviewDialog preview(std::move(report.document), dialogs);
    preview.resize(900, 1000);
    preview.show();
    // The clicks below go to viewport coordinates, which need a window that is really shown and
    // laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QTextDocument& document = preview.Logic().Document();
    const int walls = PositionOf(document, "Наружные стены (Aw = 61,35 м2)");
    ASSERT_GE(walls, 0) << document.toPlainText().toStdString();
    // HTML is compared instead of plain text so that a change of format alone would also show.
    const QString before = document.toHtml();
    // Three characters in lands inside "Наружные". The same point serves both double clicks,
    // because Cancel must leave the document, and so its layout, unchanged.
    const QPoint point = PreviewPointOf(preview, walls + 3);

    // Cancel: what was typed goes nowhere.
    bool opened = false;
    // The handler is set before the double click that opens the editor. The flag shows that it
    // ran: without it, an editor that never opened would skip every check inside unnoticed.
    OnModal<ReportRichTextEditor>([&](ReportRichTextEditor* editor) {
        opened = true;
        EXPECT_EQ(editor->windowTitle(), "Текст с оформлением");
        const QString text = editor->Field()->toPlainText();
        EXPECT_TRUE(text.startsWith("Наружные стены (Aw = 61,35 м2). ")) << text.toStdString();
        EXPECT_TRUE(text.contains("Окна здания (AF = 12,5 м2 )")) << text.toStdString();
        EXPECT_FALSE(text.contains("Пол по грунту")) << "only the region";
        TypeText(editor->Field(), "мусор");
        editor->CancelButton()->click();
    });
    QTest::mouseDClick(preview.PageView()->viewport(), Qt::LeftButton, {}, point);
    EXPECT_TRUE(opened);
    EXPECT_EQ(document.toHtml(), before);
    EXPECT_FALSE(preview.Logic().Modified());

    // OK: "Наружные" bold by Ctrl+B, a line added at the end.
    opened = false;
    OnModal<ReportRichTextEditor>([&](ReportRichTextEditor* editor) {
        opened = true;
        QTextEdit* field = editor->Field();
        QTextCursor cursor = field->textCursor();
        // Start to EndOfWord with the anchor kept selects just the first word, the eight letters
        // of "Наружные".
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
        QTest::keyClick(field, Qt::Key_B, Qt::ControlModifier);
        EXPECT_TRUE(editor->Button("Полужирный")->isChecked());
        // Undone and done again inside the editor.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        // The first fragment of the first block is the run of equally formatted text at the start,
        // so it tells the weight of the first word alone.
        EXPECT_NE(field->document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(field->document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
        cursor = field->textCursor();
        cursor.movePosition(QTextCursor::End);
        field->setTextCursor(cursor);
        QTest::keyClick(field, Qt::Key_Return);
        // The angle brackets check that typed text is kept as characters and not read as markup,
        // in the preview and in both exports.
        TypeText(field, "Двери утеплены <по проекту>.");
        editor->OkButton()->click();
    });
    QTest::mouseDClick(preview.PageView()->viewport(), Qt::LeftButton, {}, point);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(preview.Logic().Modified());
    const int added = PositionOf(document, "Двери утеплены <по проекту>.");
    ASSERT_GT(added, walls);
    // A cursor's charFormat describes the character before it, hence the + 1: for walls + 2 the
    // cursor stands at walls + 3 and reads the third letter of "Наружные".
    const auto weightAt = [&document](int position) {
        QTextCursor cursor(&document);
        cursor.setPosition(position + 1);
        return cursor.charFormat().fontWeight();
    };
    EXPECT_EQ(weightAt(walls + 2), QFont::Bold);
    // "Наружные" takes offsets 0 to 7 and the space 8, so offset 10 is the second letter of
    // "стены".
    EXPECT_NE(weightAt(walls + 10), QFont::Bold) << "\"стены\" as it was";

    // A later edit of another text through the box keeps the edited region.
    OnModal<QDialog>([&](QDialog* box) {
        auto* line = box->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        TypeText(line, "Пластиковое окно");
        QTest::keyClick(line, Qt::Key_Return);
    });
    // The click point is worked out anew for this text, from the document as it stands after the
    // rich-text edit.
    QTest::mouseDClick(preview.PageView()->viewport(), Qt::LeftButton, {},
        PreviewPointOf(preview, PositionOf(document, "Окно ПВХ") + 1));
    ASSERT_GE(PositionOf(document, "Пластиковое окно"), 0);
    // Looked up again, since the replacement is longer than "Окно ПВХ" (16 characters against 8)
    // and shifts whatever follows it.
    const int wallsNow = PositionOf(document, "Наружные стены");
    EXPECT_EQ(weightAt(wallsNow + 2), QFont::Bold);
    const auto region = ReportRichTextAt(document, wallsNow);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->from, wallsNow);
    // The end is exclusive: the start of the added sentence plus its length. The region has
    // therefore grown to take in the new paragraph and stops right after it.
    EXPECT_EQ(region->to, PositionOf(document, "Двери утеплены") + QString("Двери утеплены <по проекту>.").size());

    const QString pdf = tempRoot.path() + "/note.pdf";
    // The scripted dialog answers the export's request for a file name with this path.
    dialogs.saveAnswers = {pdf};
    ASSERT_TRUE(preview.Logic().Export(ReportExportFormat::Pdf));
    QString error;
    const auto text = PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_TRUE(text->contains("Наружные стены (Aw = 61,35 м2)")) << text->toStdString();
    EXPECT_TRUE(text->contains("Двери утеплены <по проекту>.")) << text->toStdString();
    EXPECT_TRUE(text->contains("Пластиковое окно")) << text->toStdString();

    // The OpenDocument export holds the edit too.
    const QString odt = tempRoot.path() + "/note.odt";
    dialogs.saveAnswers = {odt};
    ASSERT_TRUE(preview.Logic().Export(ReportExportFormat::Odt));
    const auto zip = ReadZip(odt);
    ASSERT_TRUE(zip && zip->members.count("content.xml"));
    const QString content = QString::fromUtf8(zip->members.at("content.xml"));
    // content.xml is read as raw XML, where the typed brackets must stand escaped as &lt; and
    // &gt;.
    EXPECT_TRUE(content.contains("Двери утеплены &lt;по проекту&gt;.")) << content.toStdString();
}

} // namespace
} // namespace zorvan::test
