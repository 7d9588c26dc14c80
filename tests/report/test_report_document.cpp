// Finding templates in the base folders, the resources a rendered report may load,
// PDF and ODT export, and the preview's export commands.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocumentWriter>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/report/report_document.h"
#include "platform/report/report_preview_logic.h"
#include "report/report_files.h"
#include "support/scripted_dialogs.h"
#include "support/small_disk.h"
#include "support/temp_env.h"

namespace zorvan::test {
namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReportFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        user = root.filePath("user");
        installed = root.filePath("installed");
        program = root.filePath("program");
        for (const QString& folder : {user, installed, program})
            QDir().mkpath(folder);
    }
    QStringList Folders() const { return {user, installed, program}; }

    QTemporaryDir root;
    QString user, installed, program;
};

TEST_F(ReportFolders, TemplateIsTakenFromTheFirstFolderThatHasIt)
{
    struct Case {
        const char* what;
        std::vector<int> holders; // 0 user, 1 installed, 2 program
        int expected; // -1: found nowhere
    };
    const std::vector<Case> cases = {
        {"everywhere", {0, 1, 2}, 0},
        {"installed and program", {1, 2}, 1},
        {"program only", {2}, 2},
        {"user and program", {0, 2}, 0},
        {"nowhere", {}, -1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Результаты Г%1").arg(++n);
        for (int holder : c.holders)
            WriteFile(QDir(Folders()[holder]).filePath(name + ".html"), "<p>x</p>");
        const QString found = FindReportTemplate(name, Folders());
        if (c.expected < 0)
            EXPECT_TRUE(found.isEmpty()) << found.toStdString();
        else
            EXPECT_EQ(found, QDir(Folders()[c.expected]).filePath(name + ".html"));
    }
}

TEST_F(ReportFolders, TemplateNamesThatLeaveTheFolderAreFoundNowhere)
{
    WriteFile(root.filePath("secret.html"), "<p>x</p>");
    WriteFile(QDir(user).filePath("sub/inner.html"), "<p>x</p>");
    QDir().mkpath(QDir(user).filePath("folder.html"));
    for (const QString& name :
        {QString("../secret"), QString("sub/inner"), QString(""), QString("folder"), QString("..\\secret")})
        EXPECT_TRUE(FindReportTemplate(name, Folders()).isEmpty()) << name.toStdString();
}

TEST_F(ReportFolders, ImagesLoadOnlyFromPlainFilesInsideTheAllowedFolders)
{
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString outside = root.filePath("outside/logo.png");
    QDir().mkpath(root.filePath("outside"));
    ASSERT_TRUE(picture.save(outside));
    ASSERT_TRUE(picture.save(QDir(installed).filePath("logo.png")));
    ASSERT_TRUE(QFile::link(outside, QDir(user).filePath("link.png")));
    WriteFile(QDir(user).filePath("style.css"), "p { color: red }");

    auto document = MakeReportDocument(QString(), {user, installed});
    const auto size = [&document](const QUrl& url) {
        return document->resource(QTextDocument::ImageResource, url).value<QImage>().size();
    };
    EXPECT_EQ(size(QUrl::fromLocalFile(QDir(installed).filePath("logo.png"))), QSize(7, 5));
    EXPECT_EQ(size(QUrl(QDir(installed).filePath("logo.png"))), QSize(7, 5));
    EXPECT_EQ(size(QUrl("logo.png")), QSize(7, 5)); // relative: looked up in the folders

    const QSize nothing(1, 1); // a transparent dot: Qt draws no "missing" sign
    EXPECT_EQ(size(QUrl::fromLocalFile(outside)), nothing);
    EXPECT_EQ(size(QUrl::fromLocalFile(QDir(user).filePath("link.png"))), nothing);
    EXPECT_EQ(size(QUrl::fromLocalFile(QDir(installed).filePath("../outside/logo.png"))), nothing);
    EXPECT_EQ(size(QUrl("../outside/logo.png")), nothing);
    EXPECT_EQ(size(QUrl("http://example.invalid/logo.png")), nothing);
    EXPECT_EQ(size(QUrl(":/qt-project.org/logo.png")), nothing);
    EXPECT_EQ(size(QUrl::fromLocalFile(QDir(program).filePath("logo.png"))), nothing); // a folder not allowed
    EXPECT_FALSE(document->resource(QTextDocument::StyleSheetResource, QUrl("style.css")).isValid());
}

TEST_F(ReportFolders, PrepareReportTellsNotFoundAndRefusesAFaultyTemplate)
{
    ReportSource source;
    source.SetVariable("Title", "<Дом>");
    ReportRequest request {"Итоги", Folders(), "Дом - Итоги", "Zorvan"};

    const PreparedReport missing = PrepareReport(request, source);
    EXPECT_EQ(missing.outcome, ReportOutcome::TemplateNotFound);
    EXPECT_EQ(missing.document, nullptr);

    WriteFile(QDir(program).filePath("Итоги.html"), "<p>[Title]</p><!--band Rooms-->");
    try {
        PrepareReport(request, source);
        FAIL() << "a faulty template was accepted";
    } catch (const ReportTemplateError& error) {
        EXPECT_TRUE(error.message().contains("не закрыта")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QDir(program).filePath("Итоги.html"))) << error.message().toStdString();
    }

    WriteFile(QDir(installed).filePath("Итоги.html"), "<p>Заголовок: [Title]</p>");
    const PreparedReport ready = PrepareReport(request, source);
    ASSERT_EQ(ready.outcome, ReportOutcome::Ready);
    EXPECT_EQ(ready.templatePath, QDir(installed).filePath("Итоги.html"));
    EXPECT_EQ(ready.document->toPlainText(), "Заголовок: <Дом>");
    EXPECT_EQ(ready.document->Title(), "Дом - Итоги");
    EXPECT_EQ(ready.document->metaInformation(QTextDocument::DocumentTitle), "Дом - Итоги");
    EXPECT_EQ(ready.document->Author(), "Zorvan");

    auto rows = std::make_shared<ReportTableDataSet>("Rows", QStringList {"N"});
    rows->AddRow({1});
    rows->AddRow({2});
    source.AddDataSet(rows);
    WriteFile(QDir(user).filePath("Итоги.html"), "<!--band Rows-->[Rows.N]<!--end Rows-->");
    EXPECT_EQ(PrepareReport(request, source, [](int) { return false; }).outcome, ReportOutcome::Cancelled);
}

TEST(HtmlNesting, CountsAsTheLayoutReadsLeftOutEndTags)
{
    const struct {
        const char* html;
        int elements;
        int tables;
    } cases[] = {
        {"<p>текст</p>", 1, 0},
        {"<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>", 6, 2},
        // Cells, rows, items and paragraphs close where the next one starts.
        {"<table><tr><td>a<td>b<tr><td>c<td>d<tr><th>e</table>", 3, 1},
        {"<ul><li>a<li>b<li><b>c</b><li>d</ul>", 3, 0},
        {"<p>a<p>b<p>c<div>d</div>", 1, 0},
        // An element left open inside a cell ends with its cell, not with the report.
        {"<table><tr><td><b>x<td><b>y<tr><td><font>z</table><p>", 4, 1},
        // Comments, declarations, void and self-closed elements and quoted ">" nest nothing.
        {"<!DOCTYPE html><!-- <table><table> --><br><img src=\"a>b\"><span/><hr>", 0, 0},
        {"<TABLE><Tr><TD>x</td></TR></Table><table>", 3, 1},
        {"a < b, 3<4", 0, 0},
    };
    for (const auto& c : cases) {
        const HtmlNesting nesting = MeasureHtmlNesting(QString::fromUtf8(c.html));
        EXPECT_EQ(nesting.elements, c.elements) << c.html;
        EXPECT_EQ(nesting.tables, c.tables) << c.html;
    }
}

QString NestedTables(int depth)
{
    return QStringLiteral("<table><tr><td>").repeated(depth) + QStringLiteral("x")
        + QStringLiteral("</td></tr></table>").repeated(depth);
}

TEST_F(ReportFolders, ATemplateNestedTooDeepIsRefusedBeforeLayoutNamingIt)
{
    ReportSource source;
    ReportRequest request {"Вложенный", Folders(), "Вложенный", "Zorvan"};
    const QString path = QDir(user).filePath("Вложенный.html");
    // Tables within tables double the layout's time at each level; deeply nested
    // elements of any kind overflow its stack.
    const struct {
        const char* what;
        QString html;
        const char* reason;
    } refused[] = {
        {"tables", NestedTables(kReportMaxTableNesting + 1),
            "таблицы вложены друг в друга 9 раз, допустимо не больше 8"},
        {"elements", QStringLiteral("<span>").repeated(kReportMaxNesting + 1),
            "элементы вложены друг в друга 101 раз, допустимо не больше 100"},
        {"thousands", QStringLiteral("<table>").repeated(3000), "таблицы вложены друг в друга 3000 раз"},
        // Measured in one pass: looking each tag up through all the open ones took a
        // minute and a half for this depth before the refusal came.
        {"hundreds of thousands", QStringLiteral("<div>").repeated(350000) + QStringLiteral("</div>").repeated(350000),
            "элементы вложены друг в друга 350000 раз"},
    };
    for (const auto& c : refused) {
        WriteFile(path, c.html.toUtf8());
        try {
            PrepareReport(request, source);
            ADD_FAILURE() << c.what << ": laid out";
        } catch (const ReportTemplateError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Шаблон отчёта \"%1\" не выводится: ").arg(path)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason))) << error.message().toStdString();
        }
        EXPECT_THROW(MakeReportDocument(c.html, {}), ReportTemplateError) << c.what;
    }
    // At the bounds a template is laid out.
    WriteFile(path, (NestedTables(kReportMaxTableNesting) + QStringLiteral("<b>").repeated(60)).toUtf8());
    const PreparedReport ready = PrepareReport(request, source);
    ASSERT_EQ(ready.outcome, ReportOutcome::Ready);
    EXPECT_EQ(ready.document->toPlainText().trimmed(), "x");
}

// Found by fuzzing the layout: stray and misspelt tags that the parser still nests into
// thirteen frames (a table without cells becomes a plain frame), which took seconds to
// lay out. End tags never close across a table opened since, as the parser reads them,
// and the parsed document's frames are counted again before any layout.
TEST(HtmlNesting, TablesNestedThroughStrayTagsAreRefusedBeforeLayout)
{
    const QString html = QString::fromUtf8(
        R"x(<||||||<td>x|||||<table><tr><td><table><tr><td><table><tr><td><table>|||||||l||||||||||||||||riAdble><tr><tddi||||><tab]e><tr><td>x</td>||||||||p<>>le_s</|||||||||||||||||||||||||||om.TipName]</td>
<td align="right">[UDSRoom.<tr><td>||||||om.TipName]</td>
<td align="right">[UDSRoom.<tr><td><tab<tl>er><td><table><tr><td><tabhe><tr><td><taPoteriAdble><tr><tddi||||><</td>
<td align="right">[UDSRoom.<tr><td><table><tr><td><table><tr><td><tabhe><tr><td><taPot    eriAdble><tr><tddi||||><tab]e><tr><td>x</td>||||||||||||||||||||||||||||||||||||||||||||om.TipName]</td>
<td align="right">[UDSRoom.<tr><td>||||||om.TipName]</td>
<td ali]n="right">[UDSRoom.<tr><td><table><tr><td><table><tr><td><tabhe><tr><td><taPoteriAdble><tr><tddi||||><tab]e><tr><td>x</td>||||||||p<>>le_s</|||||||||||||||||||||||||||om.TipName]</td>
<td align="right">[UDSRole_s</|||||||||||||||||||||||||||om.TipName]</td>
<td align="right">[UDSRoom.<tr><td>||||||om.TipName]</td>
<td align="right">[UDSRoom.<tr><td><tab<tl>er><td><table><tr><td><tabhe><tr><td><taht">[UDSRoom.<tr><td>||||||om.TipName]</td>
<td align="right">[UDSRoom.<tr><td><table><tr><td><table><tr><td><tabhe><tr><td><taPoteriAdble><tr><tddi||||><</td>
<td align="right">[UDSRoom.<tr><td><table><tr><td><table><tr><td><tabhe><tr><td><taPoteriAdble><tr><tddi||||><tab]e><tr><td>x</td>||||||||p<>>le_s</tr><fnt-/table>taS)x");
    try {
        MakeReportDocument(html, {}, QStringLiteral("Base/Свой.html"));
        ADD_FAILURE() << "laid out";
    } catch (const ReportTemplateError& error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Шаблон отчёта \"Base/Свой.html\" не выводится: таблицы вложены друг в друга ")))
            << error.message().toStdString();
    }
}

// An object taller than a page used to take the layout minutes, and past the layout's
// range of lengths the PDF came out as one blank page without the report. A picture
// larger than the page is scaled to it, proportions kept, and the PDF is the report; any
// other object taller than a page is refused before layout, naming the template.
TEST_F(ReportFolders, AnObjectTallerThanAPageIsScaledToItOrRefusedNamingTheTemplate)
{
    ReportSource source;
    ReportRequest request {"Высокий", Folders(), "Высокий", "Zorvan"};
    const QString path = QDir(user).filePath("Высокий.html");
    const QSizeF page = ReportPageLayout().paintRect(QPageLayout::Inch).size() * 96;
    // A picture of its own 10 × 3000 pixels beside the template, and a pixel inline.
    QImage tall(10, 3000, QImage::Format_RGB32);
    tall.fill(Qt::black);
    ASSERT_TRUE(tall.save(QDir(user).filePath("высокий.png")));
    const QString pixel
        = QStringLiteral("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4"
                         "2mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
    const struct {
        QString image;
        QSizeF fitted;
    } pictures[] = {
        {QStringLiteral("<img src=\"%1\" height=\"10000000\">").arg(pixel), {page.width(), page.width()}},
        {QStringLiteral("<img src=\"%1\" height=\"40000000\">").arg(pixel), {page.width(), page.width()}},
        {QStringLiteral("<img src=\"%1\" width=\"10000000\" height=\"20\">").arg(pixel), {page.width(), 0}},
        {QStringLiteral("<img src=\"высокий.png\">"), {page.height() / 300, page.height()}},
    };
    for (const auto& c : pictures) {
        SCOPED_TRACE(c.image.left(80).toStdString());
        WriteFile(path, QStringLiteral("<p>Начало отчёта</p>%1<p>Конец отчёта</p>").arg(c.image).toUtf8());
        const PreparedReport ready = PrepareReport(request, source);
        ASSERT_EQ(ready.outcome, ReportOutcome::Ready);
        QSizeF size;
        for (QTextBlock block = ready.document->begin(); block.isValid(); block = block.next())
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                    size = QSizeF(image.width(), image.height());
                }
        EXPECT_NEAR(size.width(), c.fitted.width(), 0.01);
        EXPECT_NEAR(size.height(), c.fitted.height(), 0.01);

        const QString pdf = root.filePath("высокий.pdf");
        ExportReportPdf(*ready.document, pdf);
        QString error;
        const auto pages = PdfPages(pdf, &error);
        ASSERT_TRUE(pages) << error.toStdString();
        ASSERT_LE(pages->size(), 3);
        EXPECT_TRUE(pages->front().contains("Начало отчёта")) << pages->front().toStdString();
        EXPECT_TRUE(pages->back().contains("Конец отчёта")) << pages->back().toStdString();
    }

    const struct {
        const char* html;
        const char* reason;
    } refused[] = {
        {"<p style=\"margin-top:10000000px\">x</p>", "отступ абзаца сверху (10000000 пикс.) больше высоты страницы"},
        {"<div style=\"margin-bottom:40000000px\">x</div>", "отступ абзаца снизу (40000000 пикс.)"},
        {"<ul style=\"margin-top:10000000px\"><li>x</li></ul>", "отступ абзаца сверху"},
        {"<p style=\"line-height:10000000px\">x</p>", "высота строки (10000000 пикс.)"},
        {"<p style=\"line-height:100000%\">x</p>", "высота строки (100000 %) больше допустимых 1000 %"},
        {"<table cellpadding=\"10000000\"><tr><td>x</td></tr></table>", "поле ячеек таблицы (10000000 пикс.)"},
        {"<table cellspacing=\"10000000\"><tr><td>x</td></tr></table>", "расстояние между ячейками таблицы"},
        {"<table border=\"10000000\"><tr><td>x</td></tr></table>", "рамка таблицы (10000000 пикс.)"},
        {"<table height=\"10000000\"><tr><td>x</td></tr></table>", "высота таблицы (10000000 пикс.)"},
        {"<table><tr><td style=\"padding:10000000px\">x</td></tr></table>", "поле ячейки таблицы сверху"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.html);
        WriteFile(path, QByteArray("<p>Начало</p>") + c.html);
        try {
            PrepareReport(request, source);
            ADD_FAILURE() << "laid out";
        } catch (const ReportTemplateError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Шаблон отчёта \"%1\" не выводится: ").arg(path)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason))) << error.message().toStdString();
        }
    }
    // At the page's height an object is laid out as it is.
    WriteFile(path, QStringLiteral("<p style=\"margin-top:%1px\">x</p>").arg(std::floor(page.height())).toUtf8());
    EXPECT_EQ(PrepareReport(request, source).outcome, ReportOutcome::Ready);
}

std::unique_ptr<ReportDocument> SampleDocument()
{
    auto document = MakeReportDocument(
        "<p><b>Теплопотери</b> здания</p><table border=\"1\"><tr><td>Кухня</td><td>1234 Вт</td></tr></table>", {});
    document->SetTitle("Дом - Результаты");
    document->SetAuthor("Zorvan");
    return document;
}

TEST_F(ReportFolders, ExportsWriteAReadablePdfAndOdt)
{
    const auto document = SampleDocument();
    const QString pdf = root.filePath("out/report.pdf");
    QDir().mkpath(root.filePath("out"));
    ExportReport(*document, pdf);
    QString error;
    const auto text = PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_TRUE(text->contains("Теплопотери здания")) << text->toStdString();
    EXPECT_TRUE(text->contains("Кухня")) << text->toStdString();
    EXPECT_TRUE(text->contains("1234 Вт")) << text->toStdString();

    const QString odt = root.filePath("out/report.ODT");
    EXPECT_EQ(ReportExportFormatFor(odt), ReportExportFormat::Odt);
    ExportReport(*document, odt);
    const auto zip = ReadZip(odt);
    ASSERT_TRUE(zip) << "not a zip archive";
    ASSERT_FALSE(zip->order.empty());
    EXPECT_EQ(zip->order.front(), "mimetype");
    EXPECT_EQ(zip->members.at("mimetype"), "application/vnd.oasis.opendocument.text");
    ASSERT_TRUE(zip->members.count("content.xml"));
    const QString content = QString::fromUtf8(zip->members.at("content.xml"));
    EXPECT_TRUE(content.contains("Теплопотери"));
    EXPECT_TRUE(content.contains("Кухня"));
}

// The pages are cut between table rows, never inside one; a page that goes on with a
// table starts with its header rows; a page break the template asks for is kept; a row
// taller than a page still prints whole over several pages.
TEST_F(ReportFolders, PagesKeepRowsWholeRepeatHeadersAndKeepPageBreaks)
{
    QString html = "<p>Начало</p><table border=\"1\" width=\"100%\"><thead><tr><th>Шапка</th><th>Б</th></tr></thead>";
    for (int r = 0; r < 60; ++r)
        html += QString("<tr><td>R%1<br>строка<br>строка<br>Z%1</td><td>%1</td></tr>").arg(r, 3, 10, QChar('0'));
    html += "</table><p style=\"page-break-before: always\">Конец отчёта</p>";
    html += "<table border=\"1\"><tr><td>Высокая";
    for (int line = 0; line < 150; ++line)
        html += "<br>строка";
    html += "<br>последняя</td></tr></table>";
    const auto document = MakeReportDocument(html, {});
    const QString pdf = root.filePath("pages.pdf");
    ExportReportPdf(*document, pdf);
    QString error;
    const auto pages = PdfPages(pdf, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    ASSERT_GE(pages->size(), 5);

    int tablePages = 0;
    for (int r = 0; r < 60; ++r) {
        const QString mark = QString("%1").arg(r, 3, 10, QChar('0'));
        int first = -1;
        int last = -1;
        for (int i = 0; i < pages->size(); ++i) {
            if ((*pages)[i].contains("R" + mark) && first < 0)
                first = i;
            if ((*pages)[i].contains("Z" + mark))
                last = i;
        }
        EXPECT_GE(first, 0) << mark.toStdString();
        EXPECT_EQ(first, last) << "row " << mark.toStdString() << " is cut by a page";
        tablePages = std::max(tablePages, last + 1);
    }
    ASSERT_GE(tablePages, 2);
    for (int i = 0; i < tablePages; ++i)
        EXPECT_EQ((*pages)[i].count("Шапка"), 1) << "page " << i + 1 << ": " << (*pages)[i].toStdString();
    EXPECT_TRUE((*pages)[tablePages].startsWith("Конец отчёта")) << (*pages)[tablePages].toStdString();
    EXPECT_TRUE((*pages)[tablePages + 1].startsWith("Высокая")) << (*pages)[tablePages + 1].toStdString();
    EXPECT_TRUE(pages->back().contains("последняя"));
    // What comes before the table prints once, not again above its repeated header.
    EXPECT_EQ(pages->join(' ').count("Начало"), 1);
}

int TopLevelTables(const QTextDocument& document)
{
    int tables = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        tables += qobject_cast<QTextTable*>(frame) ? 1 : 0;
    return tables;
}

// A long table is read in pieces to keep the layout's time linear; printed, the pieces
// are the one table they came from: every row at the same place, every page cut at the
// same place, the same text on each page. The same table inside <tbody> is read whole
// and serves as the reference.
TEST_F(ReportFolders, ALongTableReadInPiecesPrintsAsTheWholeTable)
{
    struct Case {
        const char* start;
        int pieces; // top-level tables the long table is read as
    };
    const Case cases[] = {
        {R"(<table border="1" cellspacing="0" cellpadding="3" width="100%" style="border-collapse:collapse;">)", 6},
        {R"(<table border="2" cellspacing="3" cellpadding="1" width="100%">)", 6},
        {R"(<table border="1" width="100%" style="page-break-before: always; page-break-after: always;">)", 6},
        // A column whose width its contents decide keeps the table whole.
        {R"(<table border="1" cellspacing="0" cellpadding="3" style="border-collapse:collapse;">)", 1},
    };
    for (const Case& c : cases) {
        const bool widths = QString(c.start).contains("width");
        const QString cell = widths ? QStringLiteral("<th width=\"%1%\">") : QStringLiteral("<th>");
        QString rows = "<thead><tr bgcolor=\"#e8e8e8\">" + cell.arg(20) + "№</th>" + cell.arg(50) + "Помещение</th>"
            + cell.arg(30) + "Вт</th></tr></thead>";
        for (int r = 0; r < 220; ++r) {
            if (r % 50 == 0)
                rows += QString("<tr><td colspan=\"3\"><b>Этаж %1</b></td></tr>").arg(r / 50 + 1);
            if (r % 37 == 5)
                rows += QString("<tr><td rowspan=\"2\">%1</td><td>R%1 объединённая<br>строка</td><td>1</td></tr>"
                                "<tr><td>вторая часть Z%1</td><td>2</td></tr>")
                            .arg(r, 3, 10, QChar('0'));
            else
                rows += QString("<tr><td>%1</td><td>R%1 Помещение%2 Z%1</td><td align=\"right\">%3</td></tr>")
                            .arg(r, 3, 10, QChar('0'))
                            .arg(r % 3 == 0 ? "<br>на две строки" : "")
                            .arg(1000 + r);
        }
        const QString before = "<p>Начало</p>";
        const QString after = "</table><p>Конец отчёта</p>";
        const auto pieces = MakeReportDocument(before + c.start + rows + after, {});
        QString whole = rows;
        whole.replace("</thead>", "</thead><tbody>");
        const auto reference = MakeReportDocument(before + c.start + whole + "</tbody>" + after, {});
        SCOPED_TRACE(c.start);
        EXPECT_EQ(TopLevelTables(*pieces), c.pieces);
        ASSERT_EQ(TopLevelTables(*reference), 1);

        const QSizeF area(7.0, 10.5);
        const auto printed = LayOutReportPages(*pieces, area);
        const auto expected = LayOutReportPages(*reference, area);
        ASSERT_EQ(printed->pageCount(), expected->pageCount());
        ASSERT_GE(printed->pageCount(), 4);
        for (int page = 0; page < printed->pageCount(); ++page) {
            const auto& got = printed->Slices(page);
            const auto& want = expected->Slices(page);
            ASSERT_EQ(got.size(), want.size()) << "page " << page + 1;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_DOUBLE_EQ(got[i].top, want[i].top) << "page " << page + 1;
                EXPECT_DOUBLE_EQ(got[i].bottom, want[i].bottom) << "page " << page + 1;
                EXPECT_DOUBLE_EQ(got[i].pageTop, want[i].pageTop) << "page " << page + 1;
            }
        }
        ExportReportPdf(*pieces, root.filePath("pieces.pdf"));
        ExportReportPdf(*reference, root.filePath("whole.pdf"));
        QString error;
        const auto gotText = PdfPages(root.filePath("pieces.pdf"), &error);
        ASSERT_TRUE(gotText) << error.toStdString();
        const auto wantText = PdfPages(root.filePath("whole.pdf"), &error);
        ASSERT_TRUE(wantText) << error.toStdString();
        EXPECT_EQ(*gotText, *wantText);
    }
}

// Where a text of the report prints: its page and the height of its middle there.
std::pair<int, int> PrintedAt(const ReportPages& pages, const QString& text, int nth = 0)
{
    QTextDocument& copy = pages.Document();
    int seen = 0;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        if (block.text() == text && seen++ == nth) {
            const auto [page, point] = pages.PagePoint(copy.documentLayout()->blockBoundingRect(block).center());
            return {page, qRound(point.y())};
        }
    }
    return {-1, 0};
}

QImage PrintedPage(const ReportPages& pages, int page)
{
    QImage image(pages.PageSize().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.PaintPage(&painter, page, pages.PageSize());
    return image;
}

// The runs of dark pixels across an image, down the column `x` (from `from` to `to`
// rows) or along the row `y`: where each starts and how many pixels it has.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, Qt::Orientation along, int at, int from, int to)
{
    std::vector<std::pair<int, int>> runs;
    for (int i = std::max(0, from); i < to; ++i) {
        const QPoint point = along == Qt::Vertical ? QPoint(at, i) : QPoint(i, at);
        if (!image.valid(point) || qGray(image.pixel(point)) >= 128)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == i)
            ++runs.back().second;
        else
            runs.emplace_back(i, 1);
    }
    return runs;
}

// A table with collapsed borders is laid out without them (the engine's search for the
// borders two cells share made long reports slow) and its pages paint its grid: one line
// where two cells meet, also where the long table was read in two pieces and under a
// header repeated on the next page, and no line through a cell that spans rows or
// columns. Its ODT is written as the template wrote the table.
TEST_F(ReportFolders, ACollapsedGridPrintsAsOneGridOfSingleLines)
{
    const QString start = R"(<table border="1" cellspacing="0" cellpadding="2" width="100%" )"
                          R"(style="border-collapse:collapse; border-color:#000000;">)";
    QString html = "<p>Начало</p>" + start
        + R"(<thead><tr><th width="20%">Шапка</th><th width="50%">Б</th><th width="30%">В</th></tr></thead>)";
    for (int r = 0; r < 120; ++r) {
        if (r % 30 == 0)
            html += R"(<tr><td colspan="3">Этаж</td></tr>)";
        if (r == 45)
            html += R"(<tr><td rowspan="2">Вместе</td><td>а</td><td>1</td></tr><tr><td>б</td><td>2</td></tr>)";
        html += QString(R"(<tr><td>%1</td><td>Помещение</td><td align="right">1</td></tr>)").arg(r);
    }
    html += "</table>";
    const auto document = MakeReportDocument(html, {});
    const auto pages = LayOutReportPages(*document, QSizeF(7.0, 4.0));
    ASSERT_GE(pages->pageCount(), 4);
    const int width = pages->PageSize().toSize().width();
    const int height = pages->PageSize().toSize().height();

    for (int page = 0; page < pages->pageCount(); ++page) {
        SCOPED_TRACE(page + 1);
        const QImage image = PrintedPage(*pages, page);
        // Down the blank left part of the last column: the lines above and below the
        // rows, each one pixel thick and a row apart from the next.
        const auto lines = DarkRuns(image, Qt::Vertical, width * 3 / 4, 0, height);
        ASSERT_GE(lines.size(), 4u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].second, 1) << "at " << lines[i].first;
            if (i > 0) {
                EXPECT_GE(lines[i].first - lines[i - 1].first, 12)
                    << "lines at " << lines[i - 1].first << " and " << lines[i].first;
            }
        }
        // A page that goes on with the table starts with its header, ruled above.
        if (page > 0) {
            EXPECT_LE(lines.front().first, 4);
        }
    }

    // The text right above the table prints once, not again (hidden) above each repeated
    // header with its line.
    ExportReportPdf(*document, root.filePath("grid.pdf"));
    QString error;
    const auto text = PdfPages(root.filePath("grid.pdf"), &error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_EQ(text->join(' ').count("Начало"), 1);
    EXPECT_EQ(text->join(' ').count("Шапка"), text->size());

    // Across a row of three cells: the line between the second and the third; across a
    // cell of three columns, none.
    const auto [roomPage, roomY] = PrintedAt(*pages, "Помещение", 70);
    const auto [floorPage, floorY] = PrintedAt(*pages, "Этаж", 2);
    ASSERT_GE(roomPage, 0);
    ASSERT_GE(floorPage, 0);
    EXPECT_EQ(
        DarkRuns(PrintedPage(*pages, roomPage), Qt::Horizontal, roomY, width * 35 / 100, width * 95 / 100).size(), 1u);
    EXPECT_EQ(
        DarkRuns(PrintedPage(*pages, floorPage), Qt::Horizontal, floorY, width * 35 / 100, width * 95 / 100).size(),
        0u);
    // Down a cell of two rows: no line between them, where the cells beside it have one.
    const auto [upperPage, upperY] = PrintedAt(*pages, "а");
    const auto [lowerPage, lowerY] = PrintedAt(*pages, "б");
    ASSERT_EQ(upperPage, lowerPage);
    const QImage spanned = PrintedPage(*pages, upperPage);
    EXPECT_EQ(DarkRuns(spanned, Qt::Vertical, width * 17 / 100, upperY, lowerY).size(), 0u);
    EXPECT_EQ(DarkRuns(spanned, Qt::Vertical, width * 3 / 4, upperY, lowerY).size(), 1u);

    // A table whose template gives a cell borders of its own keeps the engine's grid.
    const auto ownBorders
        = MakeReportDocument(start + R"(<tr><td style="border: 2px solid #ff0000;">1</td><td>2</td></tr></table>)", {});
    const QList<QTextFrame*> frames = ownBorders->rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_TRUE(qobject_cast<QTextTable*>(frames[0])->format().borderCollapse());
    EXPECT_FALSE(qobject_cast<QTextTable*>(document->rootFrame()->childFrames()[0])->format().borderCollapse());

    // The ODT holds the table as the engine reads the template, borders and all.
    QString shortTable = start;
    for (int r = 0; r < 5; ++r)
        shortTable += QString("<tr><td>%1</td><td>Помещение</td></tr>").arg(r);
    shortTable += "</table>";
    const auto report = MakeReportDocument(shortTable, {});
    QTextDocument plain;
    plain.setDefaultFont(report->defaultFont());
    plain.setHtml(shortTable);
    ExportReportOdt(*report, root.filePath("grid.odt"));
    QFile odt(root.filePath("plain.odt"));
    ASSERT_TRUE(odt.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QTextDocumentWriter(&odt, "odf").write(&plain));
    odt.close();
    const auto got = ReadZip(root.filePath("grid.odt"));
    const auto want = ReadZip(root.filePath("plain.odt"));
    ASSERT_TRUE(got && want);
    // The styles are named in another order; their borders and paddings are the same.
    const auto borders = [](const QByteArray& content) {
        static const QRegularExpression property(R"((fo:border[a-z-]*|table:border-model|fo:padding[a-z-]*)="[^"]*")");
        QStringList found;
        for (const QRegularExpressionMatch& match : property.globalMatch(QString::fromUtf8(content)))
            found.push_back(match.captured(0));
        found.sort();
        return found;
    };
    EXPECT_TRUE(borders(got->members.at("content.xml")).contains(R"(table:border-model="collapsing")"));
    EXPECT_EQ(borders(got->members.at("content.xml")), borders(want->members.at("content.xml")));
}

TEST_F(ReportFolders, AnExportThatCannotBeWrittenSaysWhereAndLeavesNoFile)
{
    const auto document = SampleDocument();
    for (const QString& name : {QString("report.pdf"), QString("report.odt")}) {
        const QString path = root.filePath("missing/folder/" + name);
        try {
            ExportReport(*document, path);
            FAIL() << "the export into a missing folder succeeded";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST_F(ReportFolders, AnExportOntoAFullDiskKeepsThePreviousFile)
{
    SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why().toStdString();
    const auto document = SampleDocument();
    for (const QString& name : {QString("report.pdf"), QString("report.odt")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = disk.Path(name);
        WriteFile(path, "the previous report");
        ASSERT_TRUE(disk.Fill());
        try {
            ExportReport(*document, path);
            ADD_FAILURE() << "an export onto a full disk reported success";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(),
                QStringLiteral("Не удалось сохранить отчёт в файл \"%1\": %2. Прежний файл не изменён.")
                    .arg(path,
                        QStringLiteral("на диске недостаточно места; освободите место или сохраните в другую папку")));
        }
        EXPECT_EQ(ReadFile(path), QByteArray("the previous report"));
        ASSERT_TRUE(QFile::remove(disk.Path("filler")));
    }
}

class ReportPreview : public IsolatedEnvironment { };

// Every export is offered in one place: a saved project's folder under the project's
// name and the report's; for a project never saved the last export's folder, else the
// documents folder.
TEST_F(ReportPreview, ExportsAreOfferedNextToTheProjectUnderItsName)
{
    const QString projects = tempRoot.filePath("Проекты");
    const QString last = tempRoot.filePath("Экспорт");
    ASSERT_TRUE(QDir().mkpath(projects) && QDir().mkpath(last));
    const QString house = projects + "/Дом.zorvan";
    struct Case {
        QString project, report, lastFolder, expected;
    };
    const Case cases[] = {
        {house, "Воздухообмен", last, projects + "/Дом - Воздухообмен.pdf"},
        {house, "Дом - Результаты расчёта теплопотерь", "", projects + "/Дом - Результаты расчёта теплопотерь.pdf"},
        {house, "Итоги: 1/2", "", projects + "/Дом - Итоги_ 1_2.pdf"},
        {house, "  ", "", projects + "/Дом - Отчёт.pdf"},
        {"", "Воздухообмен", last, last + "/Воздухообмен.pdf"},
        {"", "Воздухообмен", tempRoot.filePath("нет такой"), documents + "/Воздухообмен.pdf"},
        {"", "Воздухообмен", "", documents + "/Воздухообмен.pdf"},
        {tempRoot.filePath("удалена/Дом.zorvan"), "Воздухообмен", last, last + "/Воздухообмен.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.project + " | " + c.report).toStdString());
        EXPECT_EQ(ReportExportPath(c.project, c.report, "pdf", c.lastFolder), c.expected);
    }

    // The preview asks the program for its project.
    ScriptedFileDialogs dialogs;
    auto document = SampleDocument();
    document->SetTitle("Воздухообмен");
    ReportPreviewLogic logic(std::move(document), dialogs);
    SetExportProjectFile([&] { return house; });
    const FileDialogRequest request = logic.ExportRequest(ReportExportFormat::Odt);
    SetExportProjectFile(nullptr);
    EXPECT_EQ(request.folder, projects);
    EXPECT_EQ(request.proposedName, "Дом - Воздухообмен.odt");
    EXPECT_EQ(logic.ExportRequest(ReportExportFormat::Odt).folder, documents);
}

TEST_F(ReportPreview, ExportAsksForANameFromTheTitleAndTellsAFailure)
{
    ScriptedFileDialogs dialogs;
    auto document = SampleDocument();
    document->SetTitle("Дом: 1/2 - Результаты");
    ReportPreviewLogic logic(std::move(document), dialogs);
    EXPECT_EQ(logic.WindowTitle(), "Просмотр отчёта: Дом: 1/2 - Результаты");

    const FileDialogRequest pdf = logic.ExportRequest(ReportExportFormat::Pdf);
    EXPECT_EQ(pdf.proposedName, "Дом_ 1_2 - Результаты.pdf");
    EXPECT_EQ(pdf.filter, "Документ PDF|*.pdf");
    EXPECT_EQ(pdf.folder, documents);
    EXPECT_EQ(logic.ExportRequest(ReportExportFormat::Odt).proposedName, "Дом_ 1_2 - Результаты.odt");

    // Cancelled: nothing written, nothing said.
    EXPECT_FALSE(logic.Export(ReportExportFormat::Pdf));
    EXPECT_TRUE(ui->messages.empty());

    const QString written = tempRoot.filePath("report.odt");
    dialogs.saveAnswers = {written, tempRoot.filePath("missing/report.pdf")};
    EXPECT_TRUE(logic.Export(ReportExportFormat::Odt));
    EXPECT_TRUE(ReadZip(written).has_value());
    // A project never saved: the next export starts where the last one went.
    EXPECT_EQ(logic.ExportRequest(ReportExportFormat::Pdf).folder, tempRoot.path());
    EXPECT_FALSE(logic.Export(ReportExportFormat::Pdf));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(ui->messages[0].text.contains("missing/report.pdf"));
}

// Writing a long report to PDF tells its progress and can be stopped: stopped, nothing is
// written and nothing is said.
TEST_F(ReportPreview, PdfExportTellsItsProgressAndStops)
{
    QString html = "<table border=\"1\" width=\"100%\">";
    for (int r = 0; r < 400; ++r)
        html += QString("<tr><td>Помещение %1</td><td>1234 Вт</td></tr>").arg(r);
    html += "</table>";
    ScriptedFileDialogs dialogs;
    ReportPreviewLogic logic(MakeReportDocument(html, {}), dialogs);
    const QString path = tempRoot.filePath("report.pdf");
    std::vector<int> told;
    const auto progress = [&told](int stopAt) {
        return [&told, stopAt]() -> ReportLayoutProgress {
            return [&told, stopAt](int percent) {
                told.push_back(percent);
                return percent < stopAt;
            };
        };
    };

    dialogs.saveAnswers = {path};
    EXPECT_FALSE(logic.Export(ReportExportFormat::Pdf, progress(50)));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ui->messages.empty());
    ASSERT_FALSE(told.empty());
    EXPECT_GE(told.back(), 50);
    EXPECT_LT(told.back(), 100);

    told.clear();
    dialogs.saveAnswers = {path};
    EXPECT_TRUE(logic.Export(ReportExportFormat::Pdf, progress(101)));
    ASSERT_GE(told.size(), 5u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 100);
    QString error;
    const auto pages = PdfPages(path, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    EXPECT_EQ(static_cast<std::size_t>(pages->size()), told.size());
    EXPECT_TRUE(pages->back().contains("Помещение 399"));
}

} // namespace
} // namespace zorvan::test
