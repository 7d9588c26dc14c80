// The prepared-report file: a report with every kind of content the templates and the
// preview's editors make comes back identical (the same file written again, the same
// pages, the same marks and page setup); a damaged, foreign or oversized file is refused
// with a Russian message and nothing in a file is loaded from outside.
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/report/report_document.h"
#include "platform/report/report_file.h"
#include "platform/report/report_object_edit.h"
#include "platform/report/report_outline.h"
#include "platform/report/report_source.h"
#include "platform/report/report_template.h"
#include "platform/report/report_text_edit.h"
#include "platform/zlib_stream.h"
#include "report/fake_source.h"
#include "support/temp_env.h"

namespace zorvan::test {
namespace {

// Encodes a picture of one colour as PNG in memory and wraps it in a data URL, so a report text
// can hold a picture with no file behind it.
QString PngDataUrl(const QColor& color, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + QString::fromLatin1(png.toBase64());
}

// A report with what the program's reports hold: fonts, colours, a page break, a grid the
// pages paint, a long table read as a run of short ones, merged cells, a table in a cell,
// lists, a rule, pictures (one marked), a region of rich text, outline entries.
std::unique_ptr<ReportDocument> RichReport(const QString& baseFolder)
{
    QString text = "<p style=\"font-size:14pt; color:#203080\"><b>Теплопотери</b> <i>здания</i>&nbsp;№&nbsp;1</p>"
                   "<p><!--picture Логотип--><img src=\""
        + PngDataUrl(Qt::red, 40, 20)
        + "\" width=\"40\" height=\"20\"><!--endpicture--> <img src=\"logo.png\" height=\"16\"></p>"
          "<!--rich Rich20--><p align=\"center\">Текст <u>с оформлением</u></p><ul><li>один</li><li>два</li></ul>"
          "<!--endrich-->"
          "<ol><li>первый</li><li>второй</li></ol><hr>"
          "<table border=\"1\" cellpadding=\"2\" style=\"border-collapse:collapse\" width=\"100%\">"
          "<thead><tr><td width=\"20%\" bgcolor=\"#e0e0e0\">№</td><td width=\"80%\">Помещение</td></tr></thead>"
          "<!--band Floors--><tr><td colspan=\"2\"><!--outline 1-->Этаж [Floors.N]<!--endoutline--></td></tr>"
          "<!--band Rooms--><tr><td><!--outline 2-->[Rooms.N]<!--endoutline--></td><td>[Rooms.Name]</td></tr>"
          "<!--end Rooms--><!--end Floors--></table>"
          "<p style=\"page-break-before:always\">Сводка</p>"
          "<table border=\"1\"><tr><td rowspan=\"2\">A</td><td>B</td><td>C</td></tr>"
          "<tr><td colspan=\"2\"><table border=\"1\"><tr><td>вложенная</td></tr></table></td></tr></table>"
          "<p>Конец</p>";
    // The rows are static because the callbacks below hand out their addresses without capturing
    // them. They are emptied on each call, so a second report made in the same run starts from the
    // same rows instead of adding to the last ones.
    static std::vector<QVariantMap> floors;
    static std::vector<std::vector<QVariantMap>> rooms;
    floors.clear();
    rooms.assign(3, {});
    // Three floors of thirty rooms. Floor index 0 and room 1 give number 101, floor index 2 and
    // room 30 give 330. The names repeat on each floor, so a search for "Комната 7" stops at the
    // first floor's.
    for (int floor = 0; floor < 3; ++floor) {
        floors.push_back({{"N", floor + 1}});
        for (int room = 1; room <= 30; ++room)
            rooms[floor].push_back({{"N", (floor + 1) * 100 + room}, {"Name", QString("Комната %1").arg(room)}});
    }
    ReportSource source;
    // The set reads the rows through the callback each time it asks for them, so the vector has to
    // outlive the expansion.
    auto floorSet = std::make_shared<FakeDataSet>("Floors", QStringList {"N"}, [] { return &floors; });
    // A plain pointer for the rooms' callback; floorSet and the source keep the object alive while
    // the template is expanded.
    FakeDataSet* parent = floorSet.get();
    source.AddDataSet(floorSet);
    // The rooms follow the floor the parent set stands on. At the parent's end there is no such
    // floor, so the callback gives nullptr instead of asking at() for an index past the last.
    source.AddDataSet(std::make_shared<FakeDataSet>(
        "Rooms", QStringList {"N", "Name"}, [parent] { return parent->Eof() ? nullptr : &rooms.at(parent->Index()); }));
    const auto html = ReportTemplate::Parse(text).Expand(source);
    // The folder is there for logo.png, the one picture the text names by a relative path.
    auto document = MakeReportDocument(*html, {baseFolder});
    document->SetTitle("Дом - Подробности");
    document->SetAuthor("Zorvan 1.0 (Kelmar)");
    return document;
}

QPageLayout Landscape()
{
    // The four margins (left 10, top 20, right 15, bottom 25) all differ, and neither the size nor
    // the orientation is that of the default layout, so a swapped side or a setup that was not
    // stored shows up.
    QPageLayout layout(
        QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(10, 20, 15, 25), QPageLayout::Millimeter);
    return layout;
}

// Gives each test a folder of its own with the picture that RichReport refers to.
class PreparedReportFile : public IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        base = tempRoot.path() + "/base";
        QDir().mkpath(base);
        // The 32 by 16 size and the blue colour are what the first test looks for in the reopened
        // report.
        QImage logo(32, 16, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        ASSERT_TRUE(logo.save(base + "/logo.png"));
    }
    QString base;
};

TEST_F(PreparedReportFile, AnEditedReportComesBackAsItWasSaved)
{
    auto report = RichReport(base);
    // Edits of the preview: a text, a picture, a region of rich text.
    const int kitchen = report->find("Комната 7").selectionStart();
    // Replaces the name of room 107, the first match. The new text has another length, so
    // everything after it in the document moves.
    ASSERT_TRUE(ReplaceReportText(*report, *ReportTextSpanAt(*report, kitchen), "Кухня-столовая"));
    // An image stands in the text as one object replacement character. The first of them is the
    // marked picture, since its paragraph comes before the other image.
    const auto picture
        = ReportPictureAt(*report, report->find(QString(QChar::ObjectReplacementCharacter)).selectionStart());
    ASSERT_TRUE(picture);
    // 60 by 30 has the same 2:1 proportions as the 40 by 20 picture it replaces.
    QImage green(60, 30, QImage::Format_ARGB32);
    green.fill(Qt::green);
    ReplaceReportPicture(*report, *picture, green);
    // Looked up only now and used at once, because a region is a pair of positions that an edit
    // before it would shift.
    const auto region = ReportRichTextAt(*report, report->find("оформлением").selectionStart());
    ASSERT_TRUE(region);
    ReplaceReportRichText(*report, *region, "<p><b>Новый</b> абзац</p>");

    const QByteArray bytes = WritePreparedReport(*report, Landscape());
    // The reader gets nothing but the bytes: no base folder and no source. Writing its result
    // again and comparing bytes covers also the attributes that the checks below don't name.
    const PreparedReportContent read = ReadPreparedReport(bytes);
    ASSERT_TRUE(read.document);
    // The document belongs to the content read, so this reference holds only as long as that does.
    ReportDocument& back = *read.document;

    // Every attribute: the file the opened report writes is the same file.
    EXPECT_EQ(WritePreparedReport(back, read.pageLayout), bytes);
    EXPECT_EQ(back.toPlainText(), report->toPlainText());
    EXPECT_EQ(back.Title(), "Дом - Подробности");
    EXPECT_EQ(back.Author(), "Zorvan 1.0 (Kelmar)");
    // Compared in whole seconds, so a difference in milliseconds does not count.
    EXPECT_EQ(back.Created().toSecsSinceEpoch(), report->Created().toSecsSinceEpoch());
    EXPECT_EQ(back.defaultFont(), report->defaultFont());

    // The page setup.
    EXPECT_EQ(read.pageLayout.pageSize().id(), QPageSize::A3);
    EXPECT_EQ(read.pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(read.pageLayout.margins(QPageLayout::Millimeter), QMarginsF(10, 20, 15, 25));

    // The same pages, cut at the same places.
    const QSizeF area = read.pageLayout.paintRect(QPageLayout::Inch).size();
    // Both are laid out on the same printable area: an A3 sheet on its side is 420 by 297 mm, less
    // the margins 395 by 252 mm, about 15.6 by 9.9 inches.
    const auto before = LayOutReportPages(*report, area);
    const auto after = LayOutReportPages(back, area);
    // An assertion that stops the test, since the loop below uses the page numbers of one layout
    // to index the other.
    ASSERT_EQ(after->pageCount(), before->pageCount());
    // With a single page there would be no cut between pages to compare.
    EXPECT_GT(after->pageCount(), 1);
    for (int page = 0; page < before->pageCount(); ++page) {
        ASSERT_EQ(after->Slices(page).size(), before->Slices(page).size()) << page;
        for (std::size_t s = 0; s < before->Slices(page).size(); ++s) {
            // The tolerance leaves room for floating-point rounding only; a cut moved by a line
            // would be far outside it.
            EXPECT_NEAR(after->Slices(page)[s].top, before->Slices(page)[s].top, 1e-6) << page;
            EXPECT_NEAR(after->Slices(page)[s].bottom, before->Slices(page)[s].bottom, 1e-6) << page;
        }
    }

    // Every table keeps its column widths, and its cells lie where they lay.
    const auto tables = [](ReportDocument& document) {
        std::vector<QTextTable*> found;
        // currentTable gives the innermost table around a block, and a table has at least a block
        // per cell, so one already found is skipped. The tables come in the order of their first
        // blocks, which lets the two lists be compared by index.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            if (QTextTable* table = QTextCursor(block).currentTable();
                table && std::find(found.begin(), found.end(), table) == found.end())
                found.push_back(table);
        return found;
    };
    const auto tablesBefore = tables(*report);
    const auto tablesAfter = tables(back);
    ASSERT_EQ(tablesAfter.size(), tablesBefore.size());
    int constrained = 0;
    for (std::size_t t = 0; t < tablesBefore.size(); ++t) {
        // The constraints are compared as a whole list, both the kind of each length and its
        // value.
        const auto widths = tablesBefore[t]->format().columnWidthConstraints();
        EXPECT_EQ(tablesAfter[t]->format().columnWidthConstraints(), widths) << t;
        constrained += widths.isEmpty() ? 0 : 1;
    }
    // Two empty lists are equal too, so at least one table must really have widths for the
    // comparison to mean something.
    EXPECT_GT(constrained, 0);
    // Block rectangles depend on the text width, so both documents get the same one before they
    // are measured.
    report->setTextWidth(600);
    back.setTextWidth(600);
    // The walk ends with the shorter document; a lost tail is caught by the comparison of plain
    // text above.
    for (QTextBlock a = report->begin(), b = back.begin(); a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
        const QRectF left = report->documentLayout()->blockBoundingRect(a);
        const QRectF right = back.documentLayout()->blockBoundingRect(b);
        // Only the horizontal place and width are compared here, as these are what the column
        // widths decide.
        ASSERT_NEAR(right.x(), left.x(), 1e-6) << a.text().toStdString();
        ASSERT_NEAR(right.width(), left.width(), 1e-6) << a.text().toStdString();
    }

    // The marks of the editors and the outline are there to edit and jump again.
    const auto region2 = ReportRichTextAt(back, back.find("Новый").selectionStart());
    ASSERT_TRUE(region2);
    // The replacement text had no mark in it, so the name can only have come from the region that
    // took it, and it has to survive both the edit and the file.
    EXPECT_EQ(region2->mark, ReportObjectMark(ReportObjectKind::RichText, "Rich20"));
    // The position taken before the edits still holds: the room's name and the region both come
    // after the picture, and the picture was replaced in place.
    const auto picture2 = ReportPictureAt(back, picture->position);
    ASSERT_TRUE(picture2);
    EXPECT_EQ(picture2->image.pixelColor(picture2->image.width() / 2, picture2->image.height() / 2), QColor(Qt::green));
    const auto outline = ReportOutline(back);
    // Three floors and 3 x 30 rooms make 93 entries, each floor followed by its rooms.
    ASSERT_EQ(outline.size(), 93u);
    EXPECT_EQ(outline[0].text, "Этаж 1");
    EXPECT_EQ(outline[1].level, 2);
    EXPECT_EQ(outline[1].text, "101");
    // Positions have to match as well, because an entry is used to jump to its place in the text.
    EXPECT_EQ(outline[1].position, ReportOutline(*report)[1].position);
    // The unmarked picture of the base folder is carried by the file itself.
    back.setTextWidth(600);
    // The search starts just past the marked picture, so the next image it meets is the unmarked
    // logo.
    const QTextCursor other = back.find(QString(QChar::ObjectReplacementCharacter), picture->position + 1);
    ASSERT_FALSE(other.isNull());
    // After a find the cursor stands at the end of the match, and charFormat describes the
    // character before it, here the image itself.
    const QTextImageFormat otherFormat = other.charFormat().toImageFormat();
    // Asks the reopened document for the picture under the name its format carries, the same way
    // the layout would.
    const QImage carried = back.resource(QTextDocument::ImageResource, QUrl(otherFormat.name())).value<QImage>();
    EXPECT_EQ(carried.size(), QSize(32, 16));
    EXPECT_EQ(carried.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_FALSE(bytes.contains(base.toUtf8())) << "no path of the user's disk in the file";
}

std::vector<QTextTable*> Tables(QTextFrame* frame)
{
    // Walks the frames depth first: a table is listed before those nested in its cells, and frames
    // that are not tables are still searched. Two documents of the same structure therefore give
    // lists that match by index.
    std::vector<QTextTable*> tables;
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.push_back(table);
        const std::vector<QTextTable*> inner = Tables(child);
        tables.insert(tables.end(), inner.begin(), inner.end());
    }
    return tables;
}

// A table comes back with the column widths its template gave it, so its cells stand
// where they stood: left to their contents, a narrow column broke words and the reopened
// report ran to other pages.
TEST_F(PreparedReportFile, TablesKeepTheirColumnWidths)
{
    // Cells without widths, to stand beside the nested table so that its row also has columns left
    // free.
    const QString cells = "<td>Наименование ограждения</td><td>Б</td><td>123,45</td>";
    QString longRows;
    // The widths are repeated on every row, and the row number tells the rows apart.
    for (int row = 0; row < 150; ++row)
        longRows += "<tr><td width=\"50%\">Стена наружная кирпичная " + QString::number(row)
            + "</td><td width=\"20%\">Б</td><td width=\"30%\">В</td></tr>";
    // The cases cover percentages that add up to 100, fixed widths with a free column between
    // them, a table inside a cell, and a table of 150 rows.
    const struct {
        const char* name;
        QString html;
    } cases[] = {
        {"percentages",
            "<table width=\"100%\"><tr><td width=\"15%\">Наименование ограждения</td><td "
            "width=\"60%\">Б</td><td width=\"25%\">В</td></tr></table>"},
        {"fixed and free",
            "<table border=\"1\"><tr><td width=\"40\">Наименование ограждения</td><td>Б</td><td "
            "width=\"300\">В</td></tr></table>"},
        {"in a cell",
            "<table width=\"100%\"><tr><td><table><tr><td width=\"10%\">Наименование</td><td "
            "width=\"90%\">ограждения</td></tr></table></td>"
                + cells + "</tr></table>"},
        {"a long table read in pieces", "<table width=\"100%\" border=\"1\">" + longRows + "</table>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = MakeReportDocument(c.html, {});
        // No base folder is needed above, as none of these texts names a picture.
        const PreparedReportContent read = ReadPreparedReport(WritePreparedReport(*report, ReportPageLayout()));
        ReportDocument& back = *read.document;
        const std::vector<QTextTable*> before = Tables(report->rootFrame());
        const std::vector<QTextTable*> after = Tables(back.rootFrame());
        // Stops the test on a difference, since everything below pairs the tables by index.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t t = 0; t < before.size(); ++t) {
            EXPECT_EQ(after[t]->format().columnWidthConstraints(), before[t]->format().columnWidthConstraints()) << t;
        }
        // One width for both, set before any rectangle is asked for.
        report->setTextWidth(500);
        back.setTextWidth(500);
        for (std::size_t t = 0; t < before.size(); ++t) {
            for (int row = 0; row < before[t]->rows(); ++row) {
                for (int column = 0; column < before[t]->columns(); ++column) {
                    // The first block of a cell shows where the cell was placed. Unlike the first
                    // test this compares the whole rectangle, height and vertical place included,
                    // so a word broken in a narrowed column is seen at the rows under it as well.
                    const QRectF was = report->documentLayout()->blockBoundingRect(
                        before[t]->cellAt(row, column).firstCursorPosition().block());
                    const QRectF is = back.documentLayout()->blockBoundingRect(
                        after[t]->cellAt(row, column).firstCursorPosition().block());
                    // The first cell out of place ends the whole test, the remaining cases
                    // included, so the message carries the numbers needed to see what moved.
                    ASSERT_EQ(is, was) << "table " << t << ", cell " << row << "," << column << ": x " << is.x()
                                       << " for " << was.x() << ", width " << is.width() << " for " << was.width();
                }
            }
        }
        // Guards the comparison above, which two tables with no constraints at all would pass.
        EXPECT_FALSE(before.front()->format().columnWidthConstraints().isEmpty());
    }
}

TEST_F(PreparedReportFile, SavedThroughTheAtomicSaveAndLoadedFromDisk)
{
    const auto report = RichReport(base);
    const QString path = tempRoot.path() + "/Дом.zrp";
    // The file name is in Cyrillic, so both the save and the load have to handle more than Latin
    // paths.
    SavePreparedReport(*report, ReportPageLayout(), path);
    const PreparedReportContent read = LoadPreparedReport(path);
    EXPECT_EQ(read.document->toPlainText(), report->toPlainText());
    // Pins the default page setup as well: A4 with 15 mm on each side.
    EXPECT_EQ(read.pageLayout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(read.pageLayout.margins(QPageLayout::Millimeter), QMarginsF(15, 15, 15, 15));
    // Compressed: far smaller than its text.
    EXPECT_LT(QFileInfo(path).size(), report->toHtml().toUtf8().size() / 4);
}

// A long report tells its reading as it goes, forward only, up to the whole; the report
// read is the one saved.
TEST_F(PreparedReportFile, ALongReportTellsHowFarItsReadingHasCome)
{
    QString html;
    // Three thousand short paragraphs, enough for the reader to have several steps to tell.
    for (int room = 1; room <= 3000; ++room)
        html += QStringLiteral("<p>Помещение %1</p>").arg(room);
    const auto report = MakeReportDocument(html, {});
    const QByteArray bytes = WritePreparedReport(*report, ReportPageLayout());
    std::vector<int> steps;
    // The callback gets thousandths of the whole, so 500 means half read.
    const PreparedReportContent read = ReadPreparedReport(bytes, [&steps](int permille) { steps.push_back(permille); });
    EXPECT_EQ(read.document->toPlainText(), report->toPlainText());
    ASSERT_GE(steps.size(), 10u) << "a few steps on the way, not one at the end";
    // Equal neighbours are allowed, a step back is not. Together with the checks of the first and
    // last step this keeps every value between 0 and 1000.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_GE(steps.front(), 0);
    // The middle step must come before the end, so a run of calls that all say 1000 does not pass.
    EXPECT_LT(steps[steps.size() / 2], 1000);
    EXPECT_EQ(steps.back(), 1000);
}

// The file's bytes around a body of the reader's own making.
QByteArray FileOf(const QByteArray& body, quint32 version = 1)
{
    // The header is twelve bytes: eight of signature and four of version. That is why the tests
    // cut a written file at 12 to reach its compressed body.
    QByteArray bytes("ZORVANRP");
    // The version goes lowest byte first: 7 becomes 07 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((version >> (8 * i)) & 0xFF));
    // The altered body is compressed anew, so the stream itself is sound and the reader gets as
    // far as the body before it can refuse.
    return bytes + ZlibCompress(body);
}

TEST_F(PreparedReportFile, DamagedAndForeignFilesAreRefusedWithTheirReason)
{
    const QByteArray good = WritePreparedReport(*RichReport(base), ReportPageLayout());
    // Inflated so that the cases can change the body itself and not just the stream around it.
    const QByteArray body = ZlibInflate(good.mid(12));
    const QString damaged = "Файл подготовленного отчёта повреждён";
    const QString foreign = "Файл не является подготовленным отчётом Zorvan";
    QByteArray hugeCount = body;
    // Lowest byte first these four bytes are 2147483647, far more than the body holds.
    hugeCount.replace(0, 4, QByteArray("\xff\xff\xff\x7f", 4)); // the title's length
    QByteArray wideTable = body;
    // A file without the signature is foreign, even when a good stream follows; one with the
    // signature and bad contents is damaged; a later version has a message of its own. Where the
    // header is written out, its length is given (8 + 4 + 7 = 19 with "garbage"), because
    // otherwise the array would end at the first zero byte.
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"empty", QByteArray(), foreign},
        {"a text file", QByteArray("Отчёт по зданию\n"), foreign},
        {"a PDF", QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj"), foreign},
        {"a project file", QByteArray("x\x9c\x01\x02", 4) + good.mid(12), foreign},
        {"a later version", FileOf(body, 7), "сохранён более новой версией программы"},
        {"not zlib", QByteArray("ZORVANRP\x01\x00\x00\x00garbage", 19), damaged},
        {"the stream cut", good.left(good.size() / 2), damaged},
        {"the body cut", FileOf(body.left(body.size() - 1)), damaged},
        {"the body cut early", FileOf(body.left(body.size() / 3)), damaged},
        {"bytes after the report", FileOf(body + QByteArray(1, '\0')), damaged},
        {"a length past the end", FileOf(hugeCount), damaged},
        {"only the header", QByteArray("ZORVANRP\x01\x00\x00\x00", 12), damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // A refusal has to arrive as PreparedReportError; any other exception leaves this
            // handler and fails the test.
            ReadPreparedReport(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const PreparedReportError& error) {
            // Only a part of the message is compared, so the text around it may vary.
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        }
    }
    // Every cut of the body is refused, never read as a shorter report.
    for (qsizetype cut = 0; cut < body.size(); cut += std::max<qsizetype>(1, body.size() / 97)) {
        // The step is a 97th of the body, at least one byte, which gives about a hundred cuts. A
        // body of 9700 bytes is cut at 0, 100 and so on to 9600, never at its full length, which
        // would be a good report.
        EXPECT_THROW(ReadPreparedReport(FileOf(body.left(cut))), PreparedReportError) << cut;
    }
}

TEST_F(PreparedReportFile, AFileLargerThanAnyReportIsRefusedUnread)
{
    const QString path = tempRoot.path() + "/большой.zrp";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A good report goes in first, so its beginning gives no other reason for a refusal than the
    // size.
    ASSERT_TRUE(file.write(WritePreparedReport(*RichReport(base), ReportPageLayout())) > 0);
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(file.resize(kPreparedReportMaxFileBytes + 1)); // sparse: nothing to read
    file.close();
    try {
        LoadPreparedReport(path);
        ADD_FAILURE() << "read";
    } catch (const PreparedReportError& error) {
        // The whole message is compared: it names the file without its folder and states the
        // limit.
        EXPECT_EQ(error.message(), "Файл \"большой.zrp\" слишком велик для подготовленного отчёта (больше 128 МиБ).");
    }
}

TEST_F(PreparedReportFile, AnOpenedReportLoadsNothingFromOutside)
{
    // A file that names a picture of the disk, the network or another of its own than it
    // holds is refused; the pictures it holds are the only ones it shows.
    auto report = MakeReportDocument("<p>x<img src=\"" + PngDataUrl(Qt::red, 4, 4) + "\"></p>", {});
    // Inflated because the picture's name can be found and changed only in the uncompressed body.
    const QByteArray body = ZlibInflate(WritePreparedReport(*report, ReportPageLayout()).mid(12));
    // Makes sure the name is there under this spelling; otherwise the search below would give -1
    // and the change would land elsewhere.
    ASSERT_TRUE(body.contains("zrp-image:0"));
    // A path of the disk, an address, and two numbers outside the file's own pictures: it holds
    // one, number 0, so 1 is past the end and -1 before the start.
    for (const QByteArray& name : {QByteArray("/etc/hostname"), QByteArray("http://example.invalid/a.png"),
             QByteArray("zrp-image:1"), QByteArray("zrp-image:-1")}) {
        SCOPED_TRACE(name.constData());
        QByteArray changed = body;
        // The name and its length before it.
        const qsizetype at = changed.indexOf("zrp-image:0");
        // The length is four bytes, lowest first: the 13 characters of "/etc/hostname" give 0D 00
        // 00 00.
        QByteArray length(4, '\0');
        for (int i = 0; i < 4; ++i)
            length[i] = static_cast<char>((name.size() >> (8 * i)) & 0xFF);
        // Replaces the old length (4 bytes) and the old name (11 characters) together. With a
        // length that fits the new name the rest of the body still reads in step, so the refusal
        // is about the name and not about a broken structure.
        changed.replace(at - 4, 4 + 11, length + name);
        EXPECT_THROW(ReadPreparedReport(FileOf(changed)), PreparedReportError);
    }
}

} // namespace
} // namespace zorvan::test
