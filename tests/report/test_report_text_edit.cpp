// Changing a text of a prepared report in place: which text a position or a point of a
// page names, how the replacement keeps the formats around it and takes markup as plain
// text, and that the changed report is what the exports write while the data the report
// was made from stay as they were.
#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/report/report_document.h"
#include "platform/report/report_preview_logic.h"
#include "platform/report/report_text_edit.h"
#include "report/report_files.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

namespace zorvan::test {
namespace {

// The position of the first character of `text` in the document.
int PositionOf(const QTextDocument& document, const QString& text)
{
    const QTextCursor found = document.find(text);
    return found.isNull() ? -1 : found.selectionStart();
}

constexpr char kReport[] = "<p>Итого: <b>20</b> °С</p>"
                           "<table border=\"1\"><tr><td>Кухня</td><td></td></tr>"
                           "<tr><td>Первая строка<br>Вторая строка</td><td><img src=\"none.png\"> Подпись</td></tr>"
                           "</table>";

TEST(ReportTextEdit, ATextIsTheLineOfItsParagraphOrCell)
{
    const auto document = MakeReportDocument(kReport, {});
    const int empty = document->findBlock(PositionOf(*document, "Кухня")).next().position();
    const int picture = PositionOf(*document, " Подпись") - 1;
    struct Case {
        const char* what;
        int position;
        std::optional<QString> text; // nullopt: nothing to edit
    };
    const std::vector<Case> cases = {
        {"a paragraph with a bold number", PositionOf(*document, "20") + 1, QString("Итого: 20 °С")},
        {"its first character", 0, QString("Итого: 20 °С")},
        {"a cell", PositionOf(*document, "Кухня") + 3, QString("Кухня")},
        {"an empty cell", empty, QString()},
        {"the first line of a cell", PositionOf(*document, "Первая"), QString("Первая строка")},
        {"the second line of a cell", PositionOf(*document, "Вторая") + 2, QString("Вторая строка")},
        {"the text after a picture", PositionOf(*document, "Подпись"), QString(" Подпись")},
        {"the picture itself", picture, std::nullopt},
        {"before the document", -1, std::nullopt},
        {"after the document", document->characterCount(), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto span = ReportTextSpanAt(*document, c.position);
        ASSERT_EQ(span.has_value(), c.text.has_value()) << c.what;
        if (!span)
            continue;
        EXPECT_EQ(span->text, *c.text) << c.what;
        EXPECT_EQ(span->length, c.text->size()) << c.what;
        EXPECT_EQ(document->toPlainText().mid(span->position, span->length), *c.text) << c.what;
    }
}

TEST(ReportTextEdit, AReplacementKeepsTheFormatsAroundItAndIsPlainText)
{
    struct Case {
        const char* what;
        QString typed;
        QString line; // the paragraph afterwards
        QString boldPart; // what of it is bold
    };
    const std::vector<Case> cases = {
        {"the bold number changed", "Итого: 215 °С", "Итого: 215 °С", "215"},
        {"the plain words changed", "Всего: 20 °С", "Всего: 20 °С", "20"},
        {"a word added after the number", "Итого: 20 °С (расчёт)", "Итого: 20 °С (расчёт)", "20"},
        {"markup typed", "Итого: <i>20</i> & °С", "Итого: <i>20</i> & °С", "<i>20</i> &"},
        {"line breaks and tabs", "Итого:\n20\t°С", "Итого: 20 °С", "20"},
    };
    for (const Case& c : cases) {
        const auto document = MakeReportDocument(kReport, {});
        const QString original = document->toPlainText().section('\n', 1);
        const auto span = ReportTextSpanAt(*document, 0);
        ASSERT_TRUE(span) << c.what;
        const bool changed = ReplaceReportText(*document, *span, c.typed);
        EXPECT_EQ(changed, c.line != span->text) << c.what;
        const QTextBlock block = document->begin();
        EXPECT_EQ(block.text(), c.line) << c.what;
        QString bold;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            EXPECT_FALSE(it.fragment().charFormat().fontItalic()) << c.what;
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                bold += it.fragment().text();
        }
        EXPECT_EQ(bold, c.boldPart) << c.what;
        // Nothing else of the report moved.
        EXPECT_EQ(document->toPlainText().section('\n', 1), original) << c.what;
    }

    // An empty cell takes a text; the line of a cell with two lines changes alone.
    const auto document = MakeReportDocument(kReport, {});
    const int empty = document->findBlock(PositionOf(*document, "Кухня")).next().position();
    ASSERT_TRUE(ReplaceReportText(*document, *ReportTextSpanAt(*document, empty), "12,5"));
    ASSERT_TRUE(
        ReplaceReportText(*document, *ReportTextSpanAt(*document, PositionOf(*document, "Вторая")), "Третья строка"));
    auto* table = qobject_cast<QTextTable*>(document->frameAt(PositionOf(*document, "Кухня")));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), "12,5");
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(),
        QString("Первая строка") + QChar(QChar::LineSeparator) + "Третья строка");
}

class ReportPreviewEditing : public IsolatedEnvironment { };

// A4 with the margins of the preview and the PDF export.
const QSizeF kArea(8.27 - 2 * 15 / 25.4, 11.69 - 2 * 15 / 25.4);

std::unique_ptr<ReportDocument> LongReport()
{
    QString html = "<p><b>Теплопотери</b> здания</p><table border=\"1\">";
    for (int row = 1; row <= 150; ++row)
        html += QString("<tr><td>Помещение %1</td><td>%2 Вт</td></tr>").arg(row).arg(row * 10);
    html += "</table><p>Конец отчёта</p>";
    auto document = MakeReportDocument(html, {});
    document->SetTitle("Дом - Результаты");
    return document;
}

TEST_F(ReportPreviewEditing, APointOfAPageNamesTheTextPrintedThere)
{
    ScriptedFileDialogs dialogs;
    ReportPreviewLogic logic(LongReport(), dialogs);
    for (const QString text : {"Теплопотери", "здания", "Помещение 1", "1500 Вт", "Конец отчёта"}) {
        const int position = PositionOf(logic.Document(), text) + 2;
        const auto point = logic.PagePointOf(kArea, position);
        ASSERT_TRUE(point) << text.toStdString();
        const int found = logic.PositionAt(kArea, point->first, point->second);
        ASSERT_GE(found, 0) << text.toStdString();
        EXPECT_EQ(logic.EditableTextAt(found)->text, logic.EditableTextAt(position)->text) << text.toStdString();
    }
    // The last rows are on a later page than the first, as printed.
    const auto first = logic.PagePointOf(kArea, PositionOf(logic.Document(), "Помещение 1"));
    const auto last = logic.PagePointOf(kArea, PositionOf(logic.Document(), "Конец отчёта"));
    EXPECT_EQ(first->first, 0);
    EXPECT_GE(last->first, 2);

    // No text: outside the printable area, beyond the last page, below the last line.
    EXPECT_LT(logic.PositionAt(kArea, 0, QPointF(-0.1, first->second.y())), 0);
    EXPECT_LT(logic.PositionAt(kArea, 0, QPointF(kArea.width() + 0.1, 1)), 0);
    EXPECT_LT(logic.PositionAt(kArea, last->first + 1, QPointF(1, 1)), 0);
    EXPECT_LT(logic.PositionAt(kArea, last->first, QPointF(1, kArea.height() - 0.05)), 0);
}

// A long report is laid out a hundredth at a time with its progress told; stopped, it
// keeps nothing, and laid out later it is as if never stopped; the pages are those of a
// layout at one go.
TEST_F(ReportPreviewEditing, TheLayoutTellsItsProgressAndStopsWhenAsked)
{
    ScriptedFileDialogs dialogs;
    ReportPreviewLogic plain(LongReport(), dialogs);

    ReportPreviewLogic stopped(LongReport(), dialogs);
    int asked = 0;
    EXPECT_FALSE(stopped.LayOut(kArea, [&](int) {
        ++asked;
        return false;
    }));
    EXPECT_EQ(asked, 1);

    // Paragraphs are laid out as far as asked; a table is laid out whole.
    QString html = "<p>Пояснения</p>";
    for (int line = 1; line <= 600; ++line)
        html += QString("<p>Строка пояснений %1</p>").arg(line);
    ReportPreviewLogic told(MakeReportDocument(html, {}), dialogs);
    ReportPreviewLogic whole(MakeReportDocument(html, {}), dialogs);
    std::vector<int> percents;
    const auto tell = [&](int percent) {
        percents.push_back(percent);
        return true;
    };
    ASSERT_TRUE(told.LayOut(kArea, tell));
    // Told as the layout goes on (the engine lays out more at each step), the percents
    // going up to 99.
    ASSERT_GE(percents.size(), 3u);
    EXPECT_EQ(percents.back(), 99);
    EXPECT_TRUE(std::adjacent_find(percents.begin(), percents.end(), std::greater_equal<int>()) == percents.end());
    // Laid out once: asked again, it has nothing to do.
    percents.clear();
    EXPECT_TRUE(told.LayOut(kArea, tell));
    EXPECT_TRUE(percents.empty());

    const auto same = [](ReportPreviewLogic& a, ReportPreviewLogic& b, const QString& text) {
        const auto expected = a.PagePointOf(kArea, PositionOf(a.Document(), text));
        const auto found = b.PagePointOf(kArea, PositionOf(b.Document(), text));
        ASSERT_TRUE(expected && found) << text.toStdString();
        EXPECT_EQ(found->first, expected->first) << text.toStdString();
        EXPECT_EQ(found->second, expected->second) << text.toStdString();
    };
    for (int row = 1; row <= 150; ++row)
        same(plain, stopped, QString("%1 Вт").arg(row * 10));
    for (int line = 1; line <= 600; line += 7)
        same(whole, told, QString("Строка пояснений %1").arg(line));
}

// The preview keeps its pages; an edit that makes a row taller moves the rows below it
// as a report laid out afresh with the same text would, and the export prints them.
TEST_F(ReportPreviewEditing, AnEditMovesTheRowsBelowAsAFreshLayoutWould)
{
    ScriptedFileDialogs dialogs;
    ReportPreviewLogic kept(LongReport(), dialogs);
    const int lastRow = PositionOf(kept.Document(), "Помещение 150");
    const auto before = kept.PagePointOf(kArea, lastRow);
    ASSERT_TRUE(before);

    QString longName;
    for (int word = 0; word < 300; ++word)
        longName += QString("слово%1 ").arg(word);
    longName = longName.trimmed();
    const auto answer = [&](const QString&) { return std::optional<QString>(longName); };
    ASSERT_TRUE(kept.EditTextAt(PositionOf(kept.Document(), "Помещение 10") + 2, answer));

    ReportPreviewLogic fresh(LongReport(), dialogs);
    ASSERT_TRUE(fresh.EditTextAt(PositionOf(fresh.Document(), "Помещение 10") + 2, answer));
    ASSERT_EQ(kept.Document().toPlainText(), fresh.Document().toPlainText());

    const auto after = kept.PagePointOf(kArea, PositionOf(kept.Document(), "Помещение 150"));
    ASSERT_TRUE(after);
    EXPECT_GT(after->first, before->first);
    for (int row = 1; row <= 150; ++row) {
        const QString name = row == 10 ? QString("слово299") : QString("Помещение %1").arg(row);
        const QString end = QString("%1 Вт").arg(row * 10);
        for (const QString& text : {name, end}) {
            const auto a = kept.PagePointOf(kArea, PositionOf(kept.Document(), text));
            const auto b = fresh.PagePointOf(kArea, PositionOf(fresh.Document(), text));
            ASSERT_TRUE(a && b) << text.toStdString();
            EXPECT_EQ(a->first, b->first) << text.toStdString();
            EXPECT_NEAR(a->second.y(), b->second.y(), 1e-6) << text.toStdString();
        }
    }

    const QString pdf = tempRoot.path() + "/edited.pdf";
    dialogs.saveAnswers = {pdf};
    ASSERT_TRUE(kept.Export(ReportExportFormat::Pdf));
    QString error;
    const auto text = PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_TRUE(text->contains("слово299")) << text->toStdString();
    EXPECT_TRUE(text->contains("Помещение 150")) << text->toStdString();
}

TEST_F(ReportPreviewEditing, TheChangedTextIsWhatExportsAndTheDataStayAsTheyWere)
{
    ReportSource source;
    auto rooms = std::make_shared<ReportTableDataSet>("Rooms", QStringList {"Name", "Load"});
    rooms->AddRow({QString("Кухня"), 1234});
    source.AddDataSet(rooms);
    const QString folder = tempRoot.path() + "/base";
    QDir().mkpath(folder);
    {
        QFile file(folder + "/Итоги.html");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>Отчёт</p><table border=\"1\"><!--band Rooms-->"
                   "<tr><td>[Rooms.Name]</td><td>[Rooms.Load] Вт</td></tr><!--end Rooms--></table>");
    }
    const ReportRequest request {"Итоги", {folder}, "Дом - Итоги", "Zorvan"};
    PreparedReport prepared = PrepareReport(request, source);
    ASSERT_EQ(prepared.outcome, ReportOutcome::Ready);

    ScriptedFileDialogs dialogs;
    ReportPreviewLogic logic(std::move(prepared.document), dialogs);
    const int kitchen = PositionOf(logic.Document(), "Кухня");
    ASSERT_GE(kitchen, 0);

    // Cancelled: the box was offered the present text, nothing changed.
    QString offered;
    EXPECT_FALSE(logic.EditTextAt(kitchen, [&](const QString& present) -> std::optional<QString> {
        offered = present;
        return std::nullopt;
    }));
    EXPECT_EQ(offered, "Кухня");
    // The same text given back is no change either; a picture or a point off the text
    // asks nothing.
    EXPECT_FALSE(logic.EditTextAt(kitchen, [](const QString& present) { return std::optional<QString>(present); }));
    bool asked = false;
    EXPECT_FALSE(logic.EditTextAt(-1, [&](const QString&) {
        asked = true;
        return std::optional<QString>("x");
    }));
    EXPECT_FALSE(asked);

    EXPECT_TRUE(logic.EditTextAt(
        kitchen + 2, [](const QString&) { return std::optional<QString>("Кухня-столовая <b>№1</b>"); }));
    EXPECT_TRUE(logic.Document().toPlainText().contains("Кухня-столовая <b>№1</b>"));
    // A later click finds the changed text at once.
    const auto point = logic.PagePointOf(kArea, PositionOf(logic.Document(), "столовая"));
    ASSERT_TRUE(point);
    EXPECT_EQ(
        logic.EditableTextAt(logic.PositionAt(kArea, point->first, point->second))->text, "Кухня-столовая <b>№1</b>");

    const QString pdf = tempRoot.path() + "/report.pdf";
    const QString odt = tempRoot.path() + "/report.odt";
    dialogs.saveAnswers = {pdf, odt};
    ASSERT_TRUE(logic.Export(ReportExportFormat::Pdf));
    ASSERT_TRUE(logic.Export(ReportExportFormat::Odt));
    QString error;
    const auto text = PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_TRUE(text->contains("Кухня-столовая <b>№1</b> 1234 Вт")) << text->toStdString();
    const auto zip = ReadZip(odt);
    ASSERT_TRUE(zip && zip->members.count("content.xml"));
    const QString content = QString::fromUtf8(zip->members.at("content.xml"));
    EXPECT_TRUE(content.contains("Кухня-столовая &lt;b&gt;№1&lt;/b&gt;")) << content.toStdString();

    // The data the report was made from: the same report made again reads as before.
    rooms->First();
    EXPECT_EQ(rooms->Value("Name"), QVariant(QString("Кухня")));
    PreparedReport again = PrepareReport(request, source);
    ASSERT_EQ(again.outcome, ReportOutcome::Ready);
    EXPECT_TRUE(again.document->toPlainText().contains("Кухня\t") || again.document->toPlainText().contains("Кухня\n"))
        << again.document->toPlainText().toStdString();
    EXPECT_FALSE(again.document->toPlainText().contains("столовая"));
}

} // namespace
} // namespace zorvan::test
