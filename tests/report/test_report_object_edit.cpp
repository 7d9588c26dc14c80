// The objects a template marks for the preview's editors: the markers' grammar, the
// marks the rendered report carries, a region of rich text replaced with its formats
// and found again after other edits, a picture replaced at its size, and the rich-text
// editor's logic loading nothing a pasted text names.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <gtest/gtest.h>

#include "platform/report/report_document.h"
#include "platform/report/report_editor_logic.h"
#include "platform/report/report_object_edit.h"
#include "platform/report/report_outline.h"
#include "platform/report/report_source.h"
#include "platform/report/report_template.h"
#include "platform/report/report_text_edit.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

namespace zorvan::test {
namespace {

// Gives the start of the first match, or -1 when the text is absent. The search ignores case, as
// find does without flags, so a text looked for has to be the first of its spelling in the
// document in either case.
int PositionOf(const QTextDocument& document, const QString& text)
{
    const QTextCursor found = document.find(text);
    return found.isNull() ? -1 : found.selectionStart();
}

// Takes the template the whole way: parsed, expanded with the source's values, made into a
// document. No base folder is given, so the pictures have no place on the disk to be read from.
std::unique_ptr<ReportDocument> Render(const QString& text, ReportSource& source)
{
    const auto html = ReportTemplate::Parse(text).Expand(source);
    return MakeReportDocument(*html, {});
}

TEST(ReportObjectMarkers, AreBlocksOfTheirOwnKind)
{
    // The accepted rows show that keywords may be in either case, that names may have Cyrillic
    // letters, and that a comment merely starting with a keyword's letters is no marker. The
    // refused ones show that an end must match the innermost open block, whatever is open around
    // it.
    const struct {
        const char* text;
        const char* error; // empty: parses
    } cases[] = {
        {"<!--rich Rich20--><p>x</p><!--endrich--><!--picture Logo--><img src=\"a.png\"><!--endpicture-->", ""},
        {"<!--band Rows--><!--RICH Текст_1-->[Rows.A]<!--ENDRICH--><!--end Rows-->", ""},
        {"<!--rich Rich20--><p>x</p>",
            "Шаблон отчёта: объект \"текст с оформлением\" \"Rich20\" (строка 1) не закрыт."},
        {"<!--rich A--><!--endpicture-->",
            "Шаблон отчёта, строка 1: конец объекта \"рисунок\" не соответствует "
            "открытому блоку: объект \"текст с оформлением\" \"A\" (строка 1)."},
        {"<!--endrich-->", "Шаблон отчёта, строка 1: конец объекта \"текст с оформлением\" без начала."},
        {"<!--picture-->",
            "Шаблон отчёта, строка 1: у объекта \"рисунок\" должно быть имя из букв, цифр и \"_\" "
            "(сейчас \"\")."},
        {"<!--if X--><!--rich A--><!--endif--><!--endrich-->",
            "Шаблон отчёта, строка 1: конец условия не соответствует открытому блоку: объект \"текст с "
            "оформлением\" \"A\" (строка 1)."},
        // Ordinary comments stay comments.
        {"<!--richer text--><!--pictures here-->", ""},
        // Outline entries: a level from 1 to 3, never one inside another.
        {"<!--band Rows--><!--outline 2-->[Rows.A]<!--endoutline--><!--end Rows-->", ""},
        {"<!--outline 4-->x<!--endoutline-->",
            "Шаблон отчёта, строка 1: у пункта оглавления должен быть уровень от 1 до 3 (сейчас \"4\")."},
        {"<!--outline Этаж-->x<!--endoutline-->",
            "Шаблон отчёта, строка 1: у пункта оглавления должен быть уровень от 1 до 3 (сейчас \"Этаж\")."},
        {"<!--outline 1-->\n<!--if X--><!--outline 2-->x<!--endoutline--><!--endif--><!--endoutline-->",
            "Шаблон отчёта, строка 2: пункт оглавления внутри другого пункта (строка 1)."},
        {"<!--outline 1-->x<!--endrich-->",
            "Шаблон отчёта, строка 1: конец объекта \"текст с оформлением\" не соответствует открытому блоку: "
            "объект \"пункт оглавления\" \"1\" (строка 1)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // Only the parsing is tested, so the variables and bands named in the texts need not
            // exist.
            ReportTemplate::Parse(QString::fromUtf8(c.text));
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            EXPECT_STREQ(c.error, "");
        } catch (const ReportTemplateError& error) {
            // The message is compared whole, line numbers included. A row that expects no error
            // fails here too, as its expected text is empty.
            EXPECT_EQ(error.message(), QString::fromUtf8(c.error));
        }
    }
}

// The marked region has two paragraphs with a format each, and the marked picture stands next to
// an unmarked one, so the tests can tell the object from its neighbours.
constexpr char kTemplate[] = "<p>До</p>"
                             "<!--rich Rich20--><p>[Text]</p><p align=\"center\">Вторая <b>строка</b></p><!--endrich-->"
                             "<p>После <!--picture Logo--><img src=\"[Logo]\" height=\"30\"><!--endpicture--> "
                             "<img src=\"other.png\" height=\"30\"></p>";

TEST(ReportObjects, TheReportCarriesTheMarksOfTheTemplate)
{
    ReportSource source;
    source.SetVariable("Text", "Стены <b>& окна</b>");
    source.SetVariable("Logo", "");
    const auto document = Render(kTemplate, source);
    EXPECT_FALSE(document->toPlainText().contains("zorvan")) << "the marks are not text";

    // The region: both paragraphs, wherever in them the point is, and nothing around.
    const int start = PositionOf(*document, "Стены");
    // The region's first position, a point inside its first paragraph and one inside the bold word
    // of the second must all lead to the same region.
    for (const int at : {start, start + 3, PositionOf(*document, "строка") + 2}) {
        const auto region = ReportRichTextAt(*document, at);
        ASSERT_TRUE(region) << at;
        EXPECT_EQ(region->mark, ReportObjectMark(ReportObjectKind::RichText, "Rich20"));
        EXPECT_EQ(region->from, start);
        // The end is just past the last letter: "строка" has 6 of them, and the paragraph break
        // after it is not part of the region.
        EXPECT_EQ(region->to, PositionOf(*document, "строка") + 6);
    }
    EXPECT_FALSE(ReportRichTextAt(*document, PositionOf(*document, "До")));
    EXPECT_FALSE(ReportRichTextAt(*document, PositionOf(*document, "После")));

    // The picture is the marked image, not the other one.
    const int logo = PositionOf(*document, "После") + 6;
    // "После" and a space take 6 positions, so the marked picture is the character at +6, the
    // space after it is at +7 and the unmarked image at +8, which is the logo + 2 used below.
    const auto picture = ReportPictureAt(*document, logo);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->mark, ReportObjectMark(ReportObjectKind::Picture, "Logo"));
    EXPECT_EQ(picture->size.height(), 30);
    EXPECT_FALSE(ReportPictureAt(*document, logo + 2)) << "an image the template does not mark";
    EXPECT_FALSE(ReportPictureAt(*document, start));
}

// An outline entry inside a region of rich text, and a picture inside an entry: the
// region and the picture stay whole for their editors, the entry is listed.
TEST(ReportObjects, OutlineEntriesLeaveTheObjectsAroundAndInsideThemWhole)
{
    ReportSource source;
    source.SetVariable("Logo", "");
    // The first entry covers only the beginning of the region, so its characters carry two marks
    // and the rest of the region one.
    const auto document = Render("<p>До</p><!--rich Rich20--><p><!--outline 1-->Глава <b>1</b><!--endoutline--> и текст"
                                 "</p><!--endrich--><p><!--outline 2-->Раздел <!--picture Logo--><img src=\"[Logo]\" "
                                 "height=\"30\"><!--endpicture--> схема<!--endoutline--></p>",
        source);
    const auto region = ReportRichTextAt(*document, PositionOf(*document, "текст"));
    ASSERT_TRUE(region);
    // The region runs over the end of the entry to the end of "текст" (5 letters); it is not cut
    // where the marks change.
    EXPECT_EQ(region->from, PositionOf(*document, "Глава"));
    EXPECT_EQ(region->to, PositionOf(*document, "текст") + 5);
    // "Раздел" and a space take 7 positions, and the picture comes next.
    EXPECT_TRUE(ReportPictureAt(*document, PositionOf(*document, "Раздел") + 7));
    const auto outline = ReportOutline(*document);
    ASSERT_EQ(outline.size(), 2u);
    // The entry's text is gathered across the change to bold, without the formats.
    EXPECT_EQ(outline[0].text, "Глава 1");
    EXPECT_EQ(outline[0].level, 1);
    EXPECT_EQ(outline[0].position, PositionOf(*document, "Глава"));
    // The picture inside the entry leaves neither its placeholder character nor a double space in
    // the text.
    EXPECT_EQ(outline[1].text, "Раздел схема");
    EXPECT_EQ(outline[1].level, 2);
}

TEST(ReportObjects, ARegionTakesTheEditedTextWithItsFormatsAndIsFoundAgain)
{
    ReportSource source;
    source.SetVariable("Text", "Наружные стены");
    source.SetVariable("Logo", "");
    const auto document = Render(kTemplate, source);
    const auto region = ReportRichTextAt(*document, PositionOf(*document, "Наружные"));
    ASSERT_TRUE(region);

    // The editor gets the text with its formats and without the mark.
    ReportRichTextEditorLogic editor(ReportRichTextOf(*document, *region), document->defaultFont());
    // The document is the editor's own, apart from the report: nothing done to it reaches the
    // report until the region is replaced.
    QTextDocument& text = editor.Document();
    EXPECT_EQ(text.toPlainText(), "Наружные стены\nВторая строка");
    // The mask keeps the horizontal part of the alignment, and the absolute flag is dropped
    // because it may or may not be set for the same side.
    EXPECT_EQ(text.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute,
        Qt::AlignHCenter);
    EXPECT_FALSE(text.toHtml().contains("zorvan")) << text.toHtml().toStdString();

    // "Наружные" made bold, the first paragraph a numbered list aligned right, a line added.
    QTextCursor cursor(&text);
    // The new cursor stands at 0, so this selects the first word only.
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    ReportRichTextEditorLogic::SetBold(cursor, true);
    // Drops the selection. The list and the alignment belong to the paragraph, for which a plain
    // cursor in it is enough.
    cursor.setPosition(0);
    ReportRichTextEditorLogic::ToggleList(cursor, QTextListFormat::ListDecimal);
    ReportRichTextEditorLogic::SetAlignment(cursor, Qt::AlignRight | Qt::AlignAbsolute);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    // Inserted as plain text, so the angle brackets are characters. They have to come through the
    // HTML that carries the edit back without being taken for a tag.
    cursor.insertText("Новая <строка>");
    // The size applies to a selection, so the new line is selected from its end back to its start.
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    ReportRichTextEditorLogic::SetFontSize(cursor, 14);

    // The text has grown by a paragraph, so the old region no longer fits; the returned one holds
    // the new bounds and is used from here on.
    const ReportRichTextRegion edited = ReplaceReportRichText(*document, *region, editor.Text());
    // The neighbours "До" and "После" show that the replacement neither swallowed nor added a
    // paragraph at the region's edges.
    EXPECT_TRUE(document->toPlainText().contains("До\nНаружные стены\nВторая строка\nНовая <строка>\nПосле"))
        << document->toPlainText().toStdString();
    const QTextBlock first = document->findBlock(edited.from);
    ASSERT_NE(first.textList(), nullptr) << "the first paragraph's list is kept";
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute, Qt::AlignRight);
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute, Qt::AlignHCenter);
    QTextCursor at(document.get());
    // charFormat describes the character before the cursor, so the checks step two positions into
    // a word; at its start they would read what comes before it.
    at.setPosition(edited.from + 2);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    at.setPosition(PositionOf(*document, "стены") + 2);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
    at.setPosition(PositionOf(*document, "Новая") + 2);
    EXPECT_EQ(at.charFormat().fontPointSize(), 14);

    // A text edit before the region moves it; the region is still the whole edited text.
    const auto before = ReportTextSpanAt(*document, PositionOf(*document, "До"));
    ASSERT_TRUE(before);
    // "До" becomes a text of 15 characters, so the region moves 13 positions on and has to be
    // found by its mark again.
    ASSERT_TRUE(ReplaceReportText(*document, *before, "Раньше было так"));
    const auto again = ReportRichTextAt(*document, PositionOf(*document, "Новая"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->from, PositionOf(*document, "Наружные"));
    // Counted in characters of the QString: "Новая <строка>" is 14, with the brackets.
    EXPECT_EQ(again->to, PositionOf(*document, "Новая") + QString("Новая <строка>").size());
    at.setPosition(again->from + 2);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);

    // Emptied, the region is still there to be written again.
    const ReportRichTextRegion emptied = ReplaceReportRichText(*document, *again, QString());
    // An empty region has equal bounds, and that single position is enough to find it again.
    EXPECT_EQ(emptied.from, emptied.to);
    EXPECT_TRUE(ReportRichTextAt(*document, emptied.from));
    // The two line breaks in a row are the empty paragraph that stays to hold the mark.
    EXPECT_TRUE(document->toPlainText().contains("Раньше было так\n\nПосле"));
}

TEST(ReportObjects, APictureTakesTheOldOnesPlaceAndSize)
{
    ReportSource source;
    source.SetVariable("Text", "x");
    source.SetVariable("Logo", "");
    const auto document = Render(kTemplate, source);
    const int logo = PositionOf(*document, "После") + 6;
    const auto old = ReportPictureAt(*document, logo);
    ASSERT_TRUE(old);
    const QSizeF size = old->size;
    EXPECT_EQ(size, QSizeF(30, 30)) << "the empty picture shown at the template's height";

    // A square picture for a square box, so it needs no margins and keeps its own 20 by 20 pixels
    // while it is still shown at 30 by 30.
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ReplaceReportPicture(*document, *old, picture);
    // Found at the same position, since one image character has taken the place of another.
    const auto now = ReportPictureAt(*document, logo);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->size, size);
    EXPECT_EQ(now->image.size(), QSize(20, 20));
    EXPECT_EQ(now->image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(now->mark, old->mark) << "still a picture to edit";
    // A copy of the report (a print, the PDF) finds it with no file to read.
    std::unique_ptr<QTextDocument> copy(document->clone(document.get()));
    // The copy is also a child of the report; declared later, it is destroyed first and leaves its
    // parent by itself.
    QTextCursor cursor(copy.get());
    // One past the picture, because charFormat looks at the character before the cursor.
    cursor.setPosition(logo + 1);
    const QVariant copied
        = copy->resource(QTextDocument::ImageResource, QUrl(cursor.charFormat().toImageFormat().name()));
    EXPECT_EQ(copied.value<QImage>().pixelColor(10, 10), QColor(Qt::red));

    // Cleared: an empty picture of the same size.
    ReplaceReportPicture(*document, *now, QImage());
    const auto cleared = ReportPictureAt(*document, logo);
    ASSERT_TRUE(cleared);
    // The size on the page outlives the picture, so a new one can be put in the same box.
    EXPECT_EQ(cleared->size, size);
    // Alpha 0 means the cleared picture is transparent and paints nothing.
    EXPECT_EQ(cleared->image.pixelColor(0, 0).alpha(), 0);
}

TEST(ReportObjects, APictureKeepsItsProportionsInTheBox)
{
    QImage wide(40, 10, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    // In a square box: margins above and below, the picture's pixels in the middle.
    const QImage square = PictureForBox(wide, QSizeF(30, 30));
    // The picture is not scaled to the box but padded to its proportions: the width stays 40 and
    // the height grows from 10 to 40. The blue then lies in rows 15 to 24, so (20, 20) hits it and
    // (20, 2) the transparent margin.
    EXPECT_EQ(square.size(), QSize(40, 40));
    EXPECT_EQ(square.pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(square.pixelColor(20, 2).alpha(), 0);
    // Of the box's proportions already: kept as it is.
    EXPECT_EQ(PictureForBox(wide, QSizeF(80, 20)), wide);
    // A big picture is brought down to four pixels a unit of the box.
    QImage big(4000, 1000, QImage::Format_RGB32);
    big.fill(Qt::green);
    // Four pixels a unit turn the 80 by 20 box into 320 by 80. The proportions already match, so
    // there is no margin.
    EXPECT_EQ(PictureForBox(big, QSizeF(80, 20)).size(), QSize(320, 80));
}

TEST(ReportRichTextEditorLogic, APastedTextLoadsNothingItNames)
{
    QStringList asked;
    // The provider serves every text document of the process that has none of its own, so it notes
    // whatever the editor's document tries to load. It refers to the local list, which is why it
    // is taken off again before the test ends.
    QTextDocument::setDefaultResourceProvider([&asked](const QUrl& url) {
        asked << url.toString();
        return QVariant();
    });
    ReportRichTextEditorLogic editor("<p>Текст</p>", QFont());
    QTextCursor cursor(&editor.Document());
    cursor.movePosition(QTextCursor::End);
    QMimeData pasted;
    // The text names something to load in each usual way: a style sheet, a background, an image
    // file, an image inside the text itself, and a link.
    pasted.setHtml(
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"file:///tmp/z.css\">"
        "<style>p { background-image: url(file:///tmp/bg.png) }</style></head><body>"
        "<p>&nbsp;и <b>ещё</b><img src=\"file:///tmp/a.png\" width=\"10\"> "
        "<a href=\"https://example.org/\">ссылка</a><img src=\"data:image/png;base64,AAAA\"></p></body></html>");
    ASSERT_TRUE(ReportRichTextEditorLogic::CanInsert(&pasted));
    ASSERT_TRUE(editor.Insert(cursor, &pasted));
    // Resources are asked for when they are needed, so the text is laid out and painted here;
    // without that an unwanted load could go unnoticed.
    editor.Document().setTextWidth(400);
    editor.Document().documentLayout()->documentSize();
    QImage page(400, 200, QImage::Format_RGB32);
    QPainter painter(&page);
    editor.Document().drawContents(&painter);
    painter.end();
    QTextDocument::setDefaultResourceProvider(nullptr);

    EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
    // The pasted text follows the old one in the same paragraph, and the non-breaking space comes
    // out of toPlainText as a plain one.
    EXPECT_TRUE(editor.Document().toPlainText().contains("Текст и ещё ссылка"))
        << editor.Document().toPlainText().toStdString();
    EXPECT_FALSE(editor.Document().toPlainText().contains(QChar::ObjectReplacementCharacter)) << "images left out";
    EXPECT_FALSE(editor.Document().toHtml().contains("example.org")) << "links left out";

    // A picture alone on the clipboard is not taken.
    QMimeData image;
    image.setImageData(QImage(4, 4, QImage::Format_RGB32));
    // The question and the insertion are both checked, so neither relies on the other being called
    // first.
    EXPECT_FALSE(ReportRichTextEditorLogic::CanInsert(&image));
    EXPECT_FALSE(editor.Insert(cursor, &image));
}

// Adds nothing to the environment; it gives these tests a suite name of their own.
class ReportPictureEditorLogicTest : public IsolatedEnvironment { };

TEST_F(ReportPictureEditorLogicTest, LoadsAPictureTheToolkitReadsAndSaysWhyNot)
{
    // The dialog answers from openAnswers; with none set, it acts as one the user has cancelled.
    ScriptedFileDialogs dialogs;
    QImage present(2, 2, QImage::Format_RGB32);
    present.fill(Qt::black);
    ReportPictureEditorLogic editor(present, dialogs, tempRoot.path());
    EXPECT_EQ(editor.LoadRequest().folder, tempRoot.path());
    // The filter is a list of pairs, a title and its masks, split by "|". The masks between the
    // first and last checks depend on the formats the toolkit can read.
    EXPECT_TRUE(editor.LoadRequest().filter.startsWith("Рисунки|*."));
    EXPECT_TRUE(editor.LoadRequest().filter.contains("*.png"));
    EXPECT_TRUE(editor.LoadRequest().filter.endsWith("|Все файлы|*"));

    // Cancelled: nothing changes.
    EXPECT_FALSE(editor.Load());
    EXPECT_FALSE(editor.Changed());

    // Not a picture: the user is told, in Russian, and the picture stays.
    const QString junk = tempRoot.path() + "/logo.png";
    {
        // The inner block closes the file, so its text is on the disk before the editor reads it.
        // The name ends in .png, so only the contents can give it away.
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("не рисунок");
    }
    dialogs.openAnswers = {junk};
    EXPECT_FALSE(editor.Load());
    // Exactly one message in all, which also shows that the cancelled load before it said nothing.
    ASSERT_EQ(ui->messages.size(), 1u);
    // The path is shown in the system's own form. The reason after the colon is left out of the
    // comparison.
    EXPECT_TRUE(ui->messages[0].text.startsWith("Рисунок \"" + QDir::toNativeSeparators(junk) + "\" не загружен: "))
        << ui->messages[0].text.toStdString();
    EXPECT_EQ(editor.Picture().pixelColor(0, 0), QColor(Qt::black));

    QImage green(3, 5, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(junk, "PNG"));
    // The same path now holds a real picture, so the earlier failure must not stick to the name.
    dialogs.openAnswers = {junk};
    EXPECT_TRUE(editor.Load());
    EXPECT_TRUE(editor.Changed());
    EXPECT_EQ(editor.Picture().size(), QSize(3, 5));
    EXPECT_EQ(editor.Picture().pixelColor(1, 1), QColor(Qt::green));
    editor.Clear();
    // Cleared means a null image, the same value ReplaceReportPicture takes for an emptied
    // picture.
    EXPECT_TRUE(editor.Picture().isNull());
}

} // namespace
} // namespace zorvan::test
