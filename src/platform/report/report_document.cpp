#include "platform/report/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "platform/atomic_save.h"

namespace zorvan {

namespace {

// Larger image files are left out of a report rather than read.
constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

QString CanonicalFolder(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    if (!info.isDir())
        return {};
    return info.canonicalFilePath();
}

// What a denied or unreadable image shows: nothing (Qt would otherwise draw its own
// "missing file" sign).
QImage EmptyImage()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The resolution at which a document without a paint device lays itself out (the screen's
// logical resolution), so that point sizes come out at their size on paper.
qreal LayoutDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchX());
    return 100;
}

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

QString ReportTemplateFileName(const QString& reportName)
{
    return reportName + QStringLiteral(".html");
}

QString FindReportTemplate(const QString& reportName, const QStringList& folders)
{
    const QString fileName = ReportTemplateFileName(reportName);
    if (!IsPlainFileName(reportName) || !IsPlainFileName(fileName))
        return {};
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return {};
}

bool IsFileInsideFolders(const QString& path, const QStringList& folders)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    const QString file = info.canonicalFilePath();
    if (file.isEmpty())
        return false;
    for (const QString& folder : folders) {
        const QString canonical = CanonicalFolder(folder);
        if (canonical.isEmpty())
            continue;
        const QString prefix = canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
        if (file.startsWith(prefix))
            return true;
    }
    return false;
}

ReportDocument::ReportDocument(const QStringList& resourceFolders, QObject* parent)
    : QTextDocument(parent)
    , m_resourceFolders(resourceFolders)
    , m_created(QDateTime::currentDateTime())
{
}

void ReportDocument::SetTitle(const QString& title)
{
    m_title = title;
    setMetaInformation(QTextDocument::DocumentTitle, title);
}

QVariant ReportDocument::loadResource(int type, const QUrl& name)
{
    // Style sheets, HTML and everything else from outside: never. A template carries its
    // styles inline.
    if (type != QTextDocument::ImageResource)
        return {};
    // Kept with the document, so a layout pass or a print copy does not read it again.
    const QImage image = LoadImage(name);
    addResource(type, name, image);
    return image;
}

QImage ReportDocument::LoadImage(const QUrl& name) const
{
    // Inline images ("data:") carry their bytes in the template itself.
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        const QString text = name.toString(QUrl::FullyEncoded);
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma > 0 && text.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
            const QByteArray bytes = QByteArray::fromBase64(text.mid(comma + 1).toLatin1());
            QImage image;
            if (bytes.size() <= kMaxImageBytes && image.loadFromData(bytes))
                return image;
        }
        return EmptyImage();
    }

    QString path;
    if (name.isLocalFile())
        path = name.toLocalFile();
    else if (name.scheme().isEmpty())
        path = name.path();
    if (path.isEmpty())
        return EmptyImage(); // the network, resources of the program, other schemes

    QString found;
    if (QFileInfo(path).isAbsolute()) {
        if (IsFileInsideFolders(path, m_resourceFolders))
            found = path;
    } else {
        // A relative name is looked up like a template: the first folder that has it.
        for (const QString& folder : m_resourceFolders) {
            const QString candidate = QDir(folder).filePath(path);
            if (IsFileInsideFolders(candidate, m_resourceFolders)) {
                found = candidate;
                break;
            }
        }
    }
    if (found.isEmpty() || QFileInfo(found).size() > kMaxImageBytes)
        return EmptyImage();
    QImageReader reader(found);
    const QImage image = reader.read();
    return image.isNull() ? EmptyImage() : image;
}

namespace {

// The index of the ">" that ends a tag, searched from aFrom with the quotes of attribute
// values respected; aHtml.size() when the tag never ends.
qsizetype TagEnd(QStringView aHtml, qsizetype aFrom)
{
    QChar quote;
    for (qsizetype i = aFrom; i < aHtml.size(); ++i) {
        const QChar c = aHtml[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return aHtml.size();
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// Elements that never have content.
bool IsVoid(QStringView name)
{
    static const QStringList kVoid = {QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"),
        QStringLiteral("col"), QStringLiteral("embed"), QStringLiteral("hr"), QStringLiteral("img"),
        QStringLiteral("input"), QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"),
        QStringLiteral("source"), QStringLiteral("track"), QStringLiteral("wbr")};
    return kVoid.contains(name);
}

} // namespace

HtmlNesting MeasureHtmlNesting(QStringView html)
{
    // The open elements as numbers of their names, and for each name where on the stack
    // it is open: every look-up below takes the same time however deep the text nests,
    // so a template of any depth is measured in one pass over its text.
    HtmlNesting deepest;
    QHash<QString, int> ids;
    std::vector<std::vector<qsizetype>> openAt; // by name: the stack positions, innermost last
    std::vector<int> stack;
    const auto idOf = [&](const QString& name) {
        const auto found = ids.constFind(name);
        if (found != ids.cend())
            return *found;
        const int id = int(openAt.size());
        ids.insert(name, id);
        openAt.emplace_back();
        return id;
    };
    const auto known = [&](const char16_t* name) { return idOf(QString::fromUtf16(name)); };
    const int table = known(u"table"), paragraph = known(u"p");
    const int tr = known(u"tr"), tbody = known(u"tbody"), thead = known(u"thead"), tfoot = known(u"tfoot");
    const int td = known(u"td"), th = known(u"th"), li = known(u"li"), ul = known(u"ul"), ol = known(u"ol");
    const int dl = known(u"dl"), dt = known(u"dt"), dd = known(u"dd"), option = known(u"option");
    const int select = known(u"select"), div = known(u"div"), blockquote = known(u"blockquote");
    const int body = known(u"body");
    // The last open element among the names, or -1.
    const auto lastOf = [&](std::initializer_list<int> names) {
        qsizetype at = -1;
        for (const int id : names)
            if (!openAt[id].empty())
                at = std::max(at, openAt[id].back());
        return at;
    };
    const auto truncate = [&](qsizetype size) {
        while (qsizetype(stack.size()) > size) {
            openAt[stack.back()].pop_back();
            stack.pop_back();
        }
    };
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype open = html.indexOf(u'<', i);
        if (open < 0)
            break;
        i = open + 1;
        if (html.sliced(open).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", open + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const bool closing = i < n && html[i] == u'/';
        if (closing)
            ++i;
        const qsizetype nameStart = i;
        while (i < n && IsNameChar(html[i]))
            ++i;
        if (i == nameStart || !html[nameStart].isLetter())
            continue; // "<!DOCTYPE", "<?xml", a lone "<" in text
        const QString name = html.sliced(nameStart, i - nameStart).toString().toLower();
        bool selfClosed = false;
        i = TagEnd(html, i);
        if (i < n) {
            selfClosed = i > 0 && html[i - 1] == u'/';
            ++i;
        }
        if (closing) {
            // An end tag closes what it names, never across a table opened since: a
            // stray "</td>" inside a nested table leaves that table open.
            const auto found = ids.constFind(name);
            const qsizetype at = found == ids.cend() || openAt[*found].empty() ? -1 : openAt[*found].back();
            const qsizetype lastTable = lastOf({table});
            if (at >= 0 && (*found == table || lastTable < at))
                truncate(at);
            continue;
        }
        if (selfClosed || IsVoid(name))
            continue;
        const int id = idOf(name);
        // End tags HTML lets out: the next cell, row or item closes the one before.
        qsizetype parent = -1;
        if (id == td || id == th)
            parent = lastOf({tr, tbody, thead, tfoot, table});
        else if (id == tr)
            parent = lastOf({tbody, thead, tfoot, table});
        else if (id == tbody || id == thead || id == tfoot)
            parent = lastOf({table});
        else if (id == li)
            parent = lastOf({ul, ol});
        else if (id == dt || id == dd)
            parent = lastOf({dl});
        else if (id == option)
            parent = lastOf({select});
        if (parent >= 0)
            truncate(parent + 1);
        // A paragraph ends where a block starts, and where another paragraph starts.
        static const QStringList kBlocks = {QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("table"),
            QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("dl"), QStringLiteral("h1"),
            QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"),
            QStringLiteral("h6"), QStringLiteral("pre"), QStringLiteral("blockquote"), QStringLiteral("hr")};
        if (kBlocks.contains(name)) {
            const qsizetype openParagraph = lastOf({paragraph});
            const qsizetype container = lastOf({td, th, li, div, blockquote, body});
            if (openParagraph >= 0 && openParagraph > container)
                truncate(openParagraph);
        }
        openAt[id].push_back(qsizetype(stack.size()));
        stack.push_back(id);
        deepest.elements = std::max(deepest.elements, int(std::min<std::size_t>(stack.size(), INT_MAX)));
        deepest.tables = std::max(deepest.tables, int(std::min<std::size_t>(openAt[table].size(), INT_MAX)));
    }
    return deepest;
}

namespace {

[[noreturn]] void RefuseNesting(const HtmlNesting& nesting, const QString& templatePath)
{
    const QString what
        = templatePath.isEmpty() ? QStringLiteral("Отчёт") : QStringLiteral("Шаблон отчёта \"%1\"").arg(templatePath);
    const QString depth = nesting.tables > kReportMaxTableNesting
        ? QStringLiteral("таблицы вложены друг в друга %1 раз, допустимо не больше %2")
              .arg(nesting.tables)
              .arg(kReportMaxTableNesting)
        : QStringLiteral("элементы вложены друг в друга %1 раз, допустимо не больше %2")
              .arg(nesting.elements)
              .arg(kReportMaxNesting);
    throw ReportTemplateError(
        QStringLiteral("%1 не выводится: %2. Уберите лишнюю вложенность из шаблона или удалите его "
                       "копию из своей папки Base, чтобы программа взяла шаблон из поставки.")
            .arg(what, depth));
}

// The deepest nesting of tables in a parsed document, walked without recursion. Every
// frame counts: the parser makes a table without cells a plain frame, laid out alike.
int TableNesting(QTextFrame* root)
{
    int deepest = 0;
    std::vector<std::pair<QTextFrame*, int>> open {{root, 0}};
    while (!open.empty()) {
        const auto [frame, tables] = open.back();
        open.pop_back();
        deepest = std::max(deepest, tables);
        for (QTextFrame* child : frame->childFrames())
            open.emplace_back(child, tables + 1);
    }
    return deepest;
}

} // namespace

void CheckReportNesting(QStringView html, const QString& templatePath)
{
    const HtmlNesting nesting = MeasureHtmlNesting(html);
    if (nesting.tables > kReportMaxTableNesting || nesting.elements > kReportMaxNesting)
        RefuseNesting(nesting, templatePath);
}

namespace {

// A table's cells find themselves in their table by a search over all its cells, so the
// time to read and lay out one table grows with the square of its rows. A long table is
// therefore read as a run of tables of at most this many rows, each after the first
// taking the first one's column widths and marked as going on with it: printed, the run
// is cut into pages as one table (LayOutReportPages).
constexpr int kRowsPerTable = 40;
constexpr int kContinuedTable = QTextFormat::UserProperty + 1;

// A table with collapsed borders costs the engine a search of the table for every cell,
// many times over, to find the borders it shares with its neighbours: 80 % of the time
// of a long report. Such a table is laid out without borders, and the pages paint its
// grid themselves (ReportPages), one line between two cells, in the table's border
// colour and width, over the cells' padding: a cell's text keeps at least the width it
// had beside the collapsed border, so that no word breaks where it did not. What was
// taken off is kept, to be given back for an export that writes the tables themselves
// (ODT).
constexpr int kOwnGrid = QTextFormat::UserProperty + 2;
constexpr int kGridBorder = QTextFormat::UserProperty + 3;
constexpr int kGridPadding = QTextFormat::UserProperty + 4;
constexpr int kGridSpacing = QTextFormat::UserProperty + 5;

bool HasBordersOfItsOwn(const QTextFormat& format)
{
    for (const int property : {QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder,
             QTextFormat::TableCellLeftBorder, QTextFormat::TableCellRightBorder, QTextFormat::TableCellTopBorderStyle,
             QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellLeftBorderStyle,
             QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellTopBorderBrush,
             QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellLeftBorderBrush,
             QTextFormat::TableCellRightBorderBrush})
        if (format.hasProperty(property))
            return true;
    return false;
}

// Takes the collapsed borders off a table whose grid is one colour and width (no table
// inside; the caller made sure no cell has borders of its own): its grid is painted by
// the pages.
void UseOwnGrid(QTextTable* table)
{
    QTextTableFormat format = table->format();
    const QTextFrameFormat::BorderStyle style = format.borderStyle();
    if (format.boolProperty(kOwnGrid) || !table->childFrames().isEmpty() || !format.borderCollapse()
        || !(format.border() > 0) || format.borderBrush().style() != Qt::SolidPattern
        || (style != QTextFrameFormat::BorderStyle_Solid && style != QTextFrameFormat::BorderStyle_Outset
            && style != QTextFrameFormat::BorderStyle_Inset))
        return;
    format.setProperty(kOwnGrid, true);
    format.setProperty(kGridBorder, format.border());
    format.setProperty(kGridPadding, format.cellPadding());
    format.setProperty(kGridSpacing, format.cellSpacing());
    format.setBorder(0);
    format.setBorderCollapse(false);
    format.setCellSpacing(0);
    table->setFormat(format);
}

void UseOwnGrids(QTextDocument& document)
{
    // A cell with borders of its own anywhere leaves every table to the engine: a look
    // at the document's few formats, not at every cell.
    const QList<QTextFormat> formats = document.allFormats();
    if (std::any_of(formats.begin(), formats.end(), HasBordersOfItsOwn))
        return;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            UseOwnGrid(table);
}

// The tables as the template wrote them, for a writer of the document's own tables.
void GiveBordersBack(QTextDocument& document)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || !table->format().boolProperty(kOwnGrid))
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(format.doubleProperty(kGridBorder));
        format.setCellPadding(format.doubleProperty(kGridPadding));
        format.setCellSpacing(format.doubleProperty(kGridSpacing));
        format.setBorderCollapse(true);
        for (const int property : {kOwnGrid, kGridBorder, kGridPadding, kGridSpacing})
            format.clearProperty(property);
        table->setFormat(format);
    }
}

// The HTML with each top-level table of more than kRowsPerTable rows (below its
// <thead>) closed and opened again with the same start tag every kRowsPerTable rows,
// never inside rows joined by a rowspan; `continued` gets, for each top-level table of
// the result in order, the start tag it repeats when it goes on with the one before,
// else an empty text. Tables with <tbody> or <tfoot> stay whole.
QString SplitLongTables(const QString& html, std::vector<QString>& continued)
{
    continued.clear();
    QString result;
    result.reserve(html.size() + html.size() / 16);
    qsizetype copied = 0;
    int depth = 0;
    QString startTag;
    bool inHead = false;
    bool splittable = true;
    int rows = 0;
    int spanned = 0; // rows still joined to the ones above by a rowspan
    std::vector<qsizetype> cuts;
    const auto tagName = [&html](qsizetype at, bool& closing) {
        qsizetype i = at + 1;
        closing = i < html.size() && html[i] == u'/';
        if (closing)
            ++i;
        const qsizetype start = i;
        while (i < html.size() && (html[i].isLetterOrNumber()))
            ++i;
        return html.mid(start, i - start).toLower();
    };
    qsizetype i = 0;
    while ((i = html.indexOf(u'<', i)) >= 0) {
        if (html.mid(i, 4) == u"<!--") {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
            if (end < 0)
                break;
            i = end + 3;
            continue;
        }
        const qsizetype end = TagEnd(html, i + 1);
        if (end >= html.size())
            break;
        bool closing = false;
        const QString name = tagName(i, closing);
        const QStringView tag = QStringView(html).mid(i, end - i + 1);
        if (name == u"table") {
            if (closing) {
                if (depth == 1) {
                    if (splittable) {
                        for (const qsizetype cut : cuts) {
                            result += QStringView(html).mid(copied, cut - copied);
                            result += QStringLiteral("</table>");
                            result += startTag;
                            copied = cut;
                            continued.push_back(startTag);
                        }
                    }
                    cuts.clear();
                }
                depth = std::max(0, depth - 1);
            } else {
                if (++depth == 1) {
                    startTag = tag.toString();
                    inHead = false;
                    splittable = true;
                    rows = 0;
                    spanned = 0;
                    continued.push_back(QString());
                }
            }
        } else if (depth == 1) {
            if (name == u"thead") {
                inHead = !closing;
            } else if (name == u"tbody" || name == u"tfoot") {
                splittable = false;
            } else if (name == u"tr" && !closing && !inHead) {
                if (spanned > 0) {
                    --spanned;
                } else if (rows >= kRowsPerTable) {
                    cuts.push_back(i);
                    rows = 0;
                }
                ++rows;
            } else if ((name == u"td" || name == u"th") && !closing && !inHead) {
                static const QRegularExpression rowspan(
                    QStringLiteral("rowspan\\s*=\\s*[\"']?\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
                const QRegularExpressionMatch match = rowspan.match(tag);
                if (match.hasMatch())
                    spanned = std::max(spanned, std::min(match.captured(1).toInt(), 100000) - 1);
            }
        }
        i = end + 1;
    }
    result += QStringView(html).mid(copied);
    return result;
}

// How far a table of `startTag` that goes on with one before it must be pulled up so
// that its rows stand where they would in one table: the first table's bottom border
// and the second's top border take the place of the one line between two rows. Measured
// on two tiny tables, so that any border, padding or spacing a template gives is met.
qreal ContinuationPull(const QString& startTag, const QFont& font)
{
    const auto secondRowTop = [&font](const QString& html) {
        QTextDocument probe;
        probe.setDefaultFont(font);
        probe.setHtml(html);
        UseOwnGrids(probe);
        probe.setTextWidth(400);
        QAbstractTextDocumentLayout* layout = probe.documentLayout();
        qreal top = 0;
        int seen = 0;
        for (QTextBlock block = probe.begin(); block.isValid(); block = block.next())
            if (block.text() == QLatin1String("x") && ++seen == 2)
                top = layout->blockBoundingRect(block).top();
        return top;
    };
    const QString row = QStringLiteral("<tr><td>x</td></tr>");
    const QString end = QStringLiteral("</table>");
    const qreal whole = secondRowTop(startTag + row + row + end);
    const qreal split = secondRowTop(startTag + row + end + startTag + row + end);
    return split - whole;
}

// Gives each table that goes on with the one before that one's column widths, no header
// of its own and the place of the rows it continues. False when a table to be continued
// has a column whose width its contents decide: its pieces could come out with other
// widths than the whole, so the document must be read with the table whole.
bool JoinContinuedTables(QTextDocument& document, const std::vector<QString>& continued)
{
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.push_back(table);
    // A template's table that the reader did not make a table (no cells) would shift
    // the count.
    if (tables.size() != continued.size())
        return false;
    std::map<QString, qreal> pulls;
    QTextTable* first = nullptr;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (continued[t].isEmpty()) {
            first = tables[t];
            continue;
        }
        if (!first || first->columns() != tables[t]->columns())
            return false;
        const QList<QTextLength> widths = first->format().columnWidthConstraints();
        if (widths.size() != first->columns())
            return false;
        for (const QTextLength& width : widths)
            if (width.type() == QTextLength::VariableLength)
                return false;
        auto pull = pulls.find(continued[t]);
        if (pull == pulls.end())
            pull = pulls.emplace(continued[t], ContinuationPull(continued[t], document.defaultFont())).first;
        // A page break the template asks for before the table comes before its first
        // piece only, one after it after its last.
        QTextTableFormat before = tables[t - 1]->format();
        const QTextFormat::PageBreakFlags breakAfter = before.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        if (breakAfter) {
            before.setPageBreakPolicy(before.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter);
            tables[t - 1]->setFormat(before);
        }
        QTextTableFormat format = tables[t]->format();
        format.setColumnWidthConstraints(widths);
        format.setHeaderRowCount(0);
        format.setProperty(kContinuedTable, true);
        format.setTopMargin(format.topMargin() - pull->second);
        format.setPageBreakPolicy(breakAfter);
        tables[t]->setFormat(format);
    }
    return true;
}

} // namespace

std::unique_ptr<ReportDocument> MakeReportDocument(
    const QString& html, const QStringList& resourceFolders, const QString& templatePath)
{
    CheckReportNesting(html, templatePath);
    auto document = std::make_unique<ReportDocument>(resourceFolders);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.0);
    document->setDefaultFont(font);
    std::vector<QString> continued;
    const QString split = SplitLongTables(html, continued);
    const bool isSplit = split.size() != html.size();
    document->setHtml(isSplit ? split : html);
    // Parsing lays nothing out; the layout's time doubles with each table in a table.
    const int tables = TableNesting(document->rootFrame());
    if (tables > kReportMaxTableNesting)
        RefuseNesting({0, tables}, templatePath);
    UseOwnGrids(*document);
    if (isSplit && !JoinContinuedTables(*document, continued)) {
        document->setHtml(html);
        UseOwnGrids(*document);
    }
    return document;
}

ReportRequest MakeReportRequest(
    const QString& reportName, const QString& title, const QStringList& folders, const QString& author)
{
    return {reportName, folders, title, author};
}

PreparedReport PrepareReport(const ReportRequest& request, ReportSource& source, const ReportProgress& progress)
{
    PreparedReport result;
    result.templatePath = FindReportTemplate(request.reportName, request.folders);
    if (result.templatePath.isEmpty()) {
        result.outcome = ReportOutcome::TemplateNotFound;
        return result;
    }
    const ReportTemplate reportTemplate = ReportTemplate::Load(result.templatePath);
    const auto html = reportTemplate.Expand(source, progress);
    if (!html) {
        result.outcome = ReportOutcome::Cancelled;
        return result;
    }
    // Laid out only when its nesting is within bounds; the message names the template.
    result.document = MakeReportDocument(*html, request.folders, result.templatePath);
    result.document->SetTitle(request.title);
    result.document->SetAuthor(request.author);
    result.document->SetCreated(QDateTime::currentDateTime());
    result.outcome = ReportOutcome::Ready;
    return result;
}

namespace {

[[noreturn]] void ThrowWriteError(const QString& path, const QString& reason)
{
    throw Exception(QStringLiteral("Не удалось сохранить отчёт в файл \"%1\": %2").arg(path, reason));
}

} // namespace

namespace {

// The writers close the device they were given, which a QSaveFile does not allow: they
// write into memory, and the file is replaced with the whole result at once.
void SaveBytes(const QString& path, const QByteArray& bytes)
{
    try {
        SaveFileAtomically(path, bytes);
    } catch (const SaveError& error) {
        ThrowWriteError(path, error.Reason() + QLatin1Char('.') + error.KeptNote());
    }
}

} // namespace

namespace {

// A stretch of the laid-out copy that is printed whole on one page: a line of a
// paragraph, a row of a table (the header rows together with the first row below them),
// a frame. `header`: the index of the table header to repeat above it when it starts a
// page, or -1.
struct PagePiece {
    qreal top = 0;
    qreal bottom = 0;
    int header = -1;
    bool newPage = false; // the template asks for a page break before it
    // For a row taller than a page: where its lines end, top to bottom, so that it is
    // cut between lines over the pages it needs.
    std::vector<qreal> lineEnds;
};

PagePiece MakePiece(qreal top, qreal bottom, int header = -1)
{
    PagePiece piece;
    piece.top = top;
    piece.bottom = bottom;
    piece.header = header;
    return piece;
}

struct RepeatedHeader {
    qreal top = 0;
    qreal bottom = 0;
    // How far the line the pages paint above the table reaches above `top` (when text
    // comes right before the table, the stretch starts below the line).
    qreal ruleAbove = 0;
};

// The lines (and nested frames) of a table cell, top to bottom.
void CellExtent(QAbstractTextDocumentLayout* layout, const QTextTableCell& cell, qreal& top, qreal& bottom)
{
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            const QRectF rect = layout->frameBoundingRect(frame);
            top = std::min(top, rect.top());
            bottom = std::max(bottom, rect.bottom());
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isValid() || !block.isVisible())
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        top = std::min(top, rect.top());
        bottom = std::max(bottom, rect.bottom());
    }
}

// True when `cell`, found at row r and column c, starts there (is not the rest of a cell
// spanning from above or from the left). Compares with the neighbours, which costs
// nothing, where asking a cell its row and column searches its whole table.
bool StartsAt(const QTextTable& table, const QTextTableCell& cell, int r, int c)
{
    return cell.isValid() && (r == 0 || table.cellAt(r - 1, c) != cell) && (c == 0 || table.cellAt(r, c - 1) != cell);
}

// Where the lines of the cells of rows `first` to `last` end, in order.
std::vector<qreal> LineEnds(QAbstractTextDocumentLayout* layout, QTextTable* table, int first, int last)
{
    std::vector<qreal> ends;
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!StartsAt(*table, cell, r, c))
                continue;
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                const QTextLayout* lines = block.layout();
                if (it.currentFrame() || !block.isValid() || !lines)
                    continue;
                const qreal origin = layout->blockBoundingRect(block).top() - lines->boundingRect().top();
                for (int i = 0; i < lines->lineCount(); ++i)
                    ends.push_back(origin + lines->lineAt(i).y() + lines->lineAt(i).height());
            }
        }
    }
    std::sort(ends.begin(), ends.end());
    return ends;
}

// The grid of a table laid out without its collapsed borders (UseOwnGrid): a line where
// two cells meet, halfway between their texts (where their paddings meet), and round the
// table. `tops` and `bottoms`: where the texts of each row start and end.
void AddTableGrid(QAbstractTextDocumentLayout* layout, QTextTable* table, const std::vector<qreal>& tops,
    const std::vector<qreal>& bottoms, std::vector<TableGrid>& grids)
{
    const int rows = table->rows();
    const int columns = table->columns();
    if (rows == 0 || columns == 0)
        return;
    const QTextTableFormat format = table->format();
    constexpr qreal kNone = std::numeric_limits<qreal>::quiet_NaN();
    // The text boxes of the cells: the first block of a cell spans its width inside its
    // padding.
    std::vector<qreal> lefts(columns, kNone);
    std::vector<qreal> rights(columns, kNone);
    struct Cell {
        int row;
        int column;
        int rowSpan;
        int columnSpan;
    };
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(rows) * columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!StartsAt(*table, cell, r, c))
                continue;
            const int rowSpan = std::clamp(cell.rowSpan(), 1, rows - r);
            const int columnSpan = std::clamp(cell.columnSpan(), 1, columns - c);
            cells.push_back({r, c, rowSpan, columnSpan});
            const QTextFrame::iterator first = cell.begin();
            if (first.atEnd() || first.currentFrame() || !first.currentBlock().isValid())
                continue;
            const QRectF box = layout->blockBoundingRect(first.currentBlock());
            if (std::isnan(lefts[c]))
                lefts[c] = box.left();
            if (std::isnan(rights[c + columnSpan - 1]))
                rights[c + columnSpan - 1] = box.right();
        }
    }
    if (std::isnan(lefts[0]) || std::isnan(rights[columns - 1]))
        return;
    // The padding, as the engine laid it out.
    qreal padding = format.cellPadding();
    for (int c = 1; c < columns; ++c)
        if (!std::isnan(lefts[c]) && !std::isnan(rights[c - 1])) {
            padding = (lefts[c] - rights[c - 1]) / 2;
            break;
        }
    // The table's sides are ruled inside its width, which may be all the page's.
    const qreal width = format.doubleProperty(kGridBorder);
    std::vector<qreal> xs(columns + 1, kNone);
    xs[0] = lefts[0] - padding + width / 2;
    xs[columns] = rights[columns - 1] + padding - width / 2;
    for (int c = 1; c < columns; ++c)
        if (!std::isnan(lefts[c]) && !std::isnan(rights[c - 1]))
            xs[c] = (rights[c - 1] + lefts[c]) / 2;
    std::vector<qreal> ys(rows + 1);
    ys[0] = tops[0] - padding;
    ys[rows] = bottoms[rows - 1] + padding;
    for (int r = 1; r < rows; ++r)
        ys[r] = (bottoms[r - 1] + tops[r]) / 2;

    // The colours the engine gives the borders of the style: "outset" (what the border
    // attribute asks for) lights the top and left edge of each cell, where two cells
    // meet too; "inset" the bottom and right edge of the table.
    TableGrid grid;
    const QColor color = format.borderBrush().color();
    grid.color = format.borderStyle() == QTextFrameFormat::BorderStyle_Outset ? color.lighter() : color;
    grid.edgeColor = format.borderStyle() == QTextFrameFormat::BorderStyle_Inset ? color.lighter() : color;
    grid.width = width;
    grid.top = ys[0] - grid.width;
    grid.bottom = ys[rows] + grid.width;
    // A table that goes on with the one before takes that one's bottom edge as the line
    // between two of its rows.
    if (format.boolProperty(kContinuedTable) && !grids.empty() && grids.back().edges.size() == 2)
        grids.back().edges.erase(grids.back().edges.begin());
    // Lines along the top of the cells of each row, joined where they meet.
    std::vector<QLineF>& lines = grid.lines;
    int row = -1;
    for (const Cell& cell : cells) {
        const qreal y = ys[cell.row];
        const qreal from = xs[cell.column];
        const qreal to = xs[cell.column + cell.columnSpan];
        if (std::isnan(from) || std::isnan(to))
            continue;
        if (cell.row == row && !lines.empty() && lines.back().p2() == QPointF(from, y))
            lines.back().setP2(QPointF(to, y));
        else
            lines.emplace_back(from, y, to, y);
        row = cell.row;
    }
    grid.edges.emplace_back(xs[0], ys[rows], xs[columns], ys[rows]);
    // Lines down the left side of the cells, joined down each column, and the right side.
    std::vector<std::size_t> open(columns, std::numeric_limits<std::size_t>::max());
    for (const Cell& cell : cells) {
        const qreal x = xs[cell.column];
        if (std::isnan(x))
            continue;
        const qreal top = ys[cell.row];
        const qreal bottom = ys[cell.row + cell.rowSpan];
        std::size_t& last = open[cell.column];
        if (last < lines.size() && lines[last].p2() == QPointF(x, top)) {
            lines[last].setP2(QPointF(x, bottom));
        } else {
            lines.emplace_back(x, top, x, bottom);
            last = lines.size() - 1;
        }
    }
    grid.edges.emplace_back(xs[columns], ys[0], xs[columns], ys[rows]);
    grids.push_back(std::move(grid));
}

void AddTableRows(QAbstractTextDocumentLayout* layout, QTextTable* table, qreal pageHeight,
    std::vector<PagePiece>& pieces, std::vector<RepeatedHeader>& headers, int& lastHeader,
    std::vector<TableGrid>& grids)
{
    const int rows = table->rows();
    const int columns = table->columns();
    constexpr qreal kNone = std::numeric_limits<qreal>::max();
    std::vector<qreal> tops(rows, kNone);
    std::vector<qreal> bottoms(rows, -kNone);
    // A row reaches down to the last row its cells span: those rows stay together.
    std::vector<int> reach(rows);
    for (int r = 0; r < rows; ++r)
        reach[r] = r;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!StartsAt(*table, cell, r, c))
                continue;
            const int last = std::min(rows - 1, r + std::max(1, cell.rowSpan()) - 1);
            reach[r] = std::max(reach[r], last);
            CellExtent(layout, cell, tops[r], bottoms[last]);
        }
    }
    // Rows without any line take their neighbours' edges.
    for (int r = 0; r < rows; ++r) {
        if (tops[r] == kNone)
            tops[r] = r > 0 ? bottoms[r - 1] : bottoms[r];
        if (bottoms[r] == -kNone)
            bottoms[r] = std::max(tops[r], r > 0 ? bottoms[r - 1] : tops[r]);
    }
    // Where the line above a table whose grid the pages paint starts.
    qreal ruled = std::numeric_limits<qreal>::max();
    if (table->format().boolProperty(kOwnGrid)) {
        const std::size_t before = grids.size();
        AddTableGrid(layout, table, tops, bottoms, grids);
        if (grids.size() > before)
            ruled = grids.back().top + grids.back().width / 2;
    }

    const int headerRows = std::clamp(table->format().headerRowCount(), 0, rows - 1);
    int header = -1;
    if (headerRows > 0) {
        // From the table's top edge (above the first row's text by half the space between
        // two rows' texts, and the line) to halfway between the last header row and the
        // row below.
        qreal between = std::numeric_limits<qreal>::max();
        for (int r = headerRows; r + 1 < rows; ++r)
            if (tops[r + 1] > bottoms[r])
                between = std::min(between, tops[r + 1] - bottoms[r]);
        if (between == std::numeric_limits<qreal>::max())
            between = 0;
        // Never above what comes before the table: its text would print again, hidden
        // but still in the file's text. The line above the table is painted apart.
        qreal top = tops[0] - between / 2 - 2;
        if (!pieces.empty())
            top = std::max(top, std::min(tops[0], pieces.back().bottom + 0.5));
        headers.push_back({top, (bottoms[headerRows - 1] + tops[headerRows]) / 2, std::max<qreal>(0, top - ruled)});
        header = static_cast<int>(headers.size()) - 1;
    }
    // A table read apart from the one before it (MakeReportDocument) goes on under that
    // one's header.
    const bool continued = table->format().boolProperty(kContinuedTable);
    if (continued)
        header = lastHeader;
    lastHeader = header;
    int r = 0;
    while (r < rows) {
        // The header rows stay with the first row below them.
        int last = r == 0 ? std::max(0, headerRows) : r;
        for (int k = r; k <= last; ++k)
            last = std::max(last, reach[k]);
        pieces.push_back(MakePiece(tops[r], bottoms[last], r == 0 && !continued ? -1 : header));
        if (bottoms[last] - tops[r] > pageHeight / 2)
            pieces.back().lineEnds = LineEnds(layout, table, r, last);
        r = last + 1;
    }
}

// The pieces of the whole copy in their order down the page.
void CollectPieces(QTextDocument& copy, qreal pageHeight, std::vector<PagePiece>& pieces,
    std::vector<RepeatedHeader>& headers, std::vector<TableGrid>& grids)
{
    QAbstractTextDocumentLayout* layout = copy.documentLayout();
    bool breakNext = false;
    int lastHeader = -1;
    // Marks the first piece from `from` on as starting a page when asked before it or
    // after the piece before it.
    const auto markBreak = [&pieces, &breakNext](std::size_t from, QTextFormat::PageBreakFlags policy) {
        if (from < pieces.size() && (breakNext || (policy & QTextFormat::PageBreak_AlwaysBefore)))
            pieces[from].newPage = true;
        if (from < pieces.size())
            breakNext = false;
        if (policy & QTextFormat::PageBreak_AlwaysAfter)
            breakNext = true;
    };
    for (QTextFrame::iterator it = copy.rootFrame()->begin(); !it.atEnd(); ++it) {
        const std::size_t from = pieces.size();
        if (QTextFrame* frame = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                AddTableRows(layout, table, pageHeight, pieces, headers, lastHeader, grids);
            } else {
                const QRectF rect = layout->frameBoundingRect(frame);
                pieces.push_back(MakePiece(rect.top(), rect.bottom()));
            }
            markBreak(from, frame->frameFormat().pageBreakPolicy());
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isValid() || !block.isVisible())
            continue;
        // The empty block the document keeps between a table and the table that goes
        // on with it takes no room: it is no place to cut.
        if (block.length() <= 1) {
            QTextFrame::iterator next = it;
            ++next;
            const auto* table = next.atEnd() ? nullptr : qobject_cast<QTextTable*>(next.currentFrame());
            if (table && table->format().boolProperty(kContinuedTable))
                continue;
        }
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() == 0) {
            pieces.push_back(MakePiece(rect.top(), rect.bottom()));
        } else {
            const qreal origin = rect.top() - lines->boundingRect().top();
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                pieces.push_back(MakePiece(origin + line.y(), origin + line.y() + line.height()));
            }
        }
        markBreak(from, block.blockFormat().pageBreakPolicy());
    }
}

// Where the copy is cut after piece i: halfway to the next piece, so that a line between
// table rows prints with the rows on both sides.
qreal CutAfter(const std::vector<PagePiece>& pieces, std::size_t i, qreal end)
{
    if (i + 1 >= pieces.size())
        return std::max(end, pieces[i].bottom);
    return std::max(pieces[i].bottom, (pieces[i].bottom + pieces[i + 1].top) / 2);
}

} // namespace

ReportPages::ReportPages(std::unique_ptr<QTextDocument> copy, qreal pageHeight, const QSizeF& areaInch)
    : m_copy(std::move(copy))
    , m_document(m_copy.get())
    , m_pageHeight(pageHeight)
    , m_areaInch(areaInch)
{
    Cut();
}

ReportPages::ReportPages(QTextDocument& document, qreal pageHeight, const QSizeF& areaInch)
    : m_document(&document)
    , m_pageHeight(pageHeight)
    , m_areaInch(areaInch)
{
    Cut();
}

void ReportPages::Refresh()
{
    m_pages.clear();
    m_grids.clear();
    Cut();
}

void ReportPages::Cut()
{
    const qreal end = m_document->documentLayout()->documentSize().height();
    std::vector<PagePiece> pieces;
    std::vector<RepeatedHeader> headers;
    CollectPieces(*m_document, m_pageHeight, pieces, headers, m_grids);
    if (pieces.empty() || !(m_pageHeight > 0)) {
        m_pages.push_back({{0, std::max<qreal>(end, 0), 0}});
        return;
    }
    // A cut between two table rows keeps the line between them on both pages.
    constexpr qreal kRule = 1.0;
    std::size_t i = 0;
    qreal top = 0;
    while (i < pieces.size()) {
        std::vector<Slice> page;
        qreal available = m_pageHeight;
        qreal shift = 0;
        const int header = top > 0 ? pieces[i].header : -1;
        if (header >= 0) {
            const RepeatedHeader& h = headers[header];
            // A header that leaves no room for rows is not repeated.
            if (h.bottom - h.top < m_pageHeight / 2) {
                page.push_back({h.top, h.bottom + kRule, h.ruleAbove});
                available -= h.bottom - h.top + h.ruleAbove;
                shift = h.bottom - h.top + h.ruleAbove;
            }
        }
        std::size_t next = i;
        qreal bottom = top;
        while (next < pieces.size()) {
            const qreal cut = CutAfter(pieces, next, end);
            if (next > i && (cut - top > available || pieces[next].newPage))
                break;
            bottom = cut;
            ++next;
        }
        if (bottom - top > available) {
            // One piece taller than a page: it goes on over the next pages, cut after the
            // last of its lines that fits.
            bottom = top + available;
            const std::vector<qreal>& ends = pieces[i].lineEnds;
            const auto fits = std::upper_bound(ends.begin(), ends.end(), bottom);
            if (fits != ends.begin() && *std::prev(fits) > top)
                bottom = *std::prev(fits);
            next = i;
        }
        const qreal from = top > 0 && header >= 0 ? top - kRule : top;
        page.push_back({from, bottom, shift - (top - from)});
        m_pages.push_back(std::move(page));
        top = bottom;
        i = next;
    }
}

QSizeF ReportPages::PageSize() const
{
    return QSizeF(m_document->textWidth(), m_pageHeight);
}

std::optional<QPointF> ReportPages::CopyPoint(int page, const QPointF& pagePoint) const
{
    if (page < 0 || page >= pageCount())
        return std::nullopt;
    // The later slice is the page's body, painted over the header's last line.
    const std::vector<Slice>& slices = m_pages[page];
    for (auto slice = slices.rbegin(); slice != slices.rend(); ++slice) {
        const qreal y = pagePoint.y() - slice->pageTop;
        if (y >= 0 && y <= slice->bottom - slice->top)
            return QPointF(pagePoint.x(), slice->top + y);
    }
    return std::nullopt;
}

std::pair<int, QPointF> ReportPages::PagePoint(const QPointF& copyPoint) const
{
    // Each page's last slice is its body; bodies follow each other down the copy.
    const auto after = std::upper_bound(m_pages.begin(), m_pages.end(), copyPoint.y(),
        [](qreal y, const std::vector<Slice>& page) { return y < page.back().top; });
    const int page = std::max(0, static_cast<int>(after - m_pages.begin()) - 1);
    const Slice& body = m_pages[page].back();
    return {page, QPointF(copyPoint.x(), body.pageTop + copyPoint.y() - body.top)};
}

void ReportPages::PaintPage(QPainter* painter, int page, const QSizeF& size) const
{
    if (page < 0 || page >= pageCount())
        return;
    const QSizeF area = PageSize();
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    const std::vector<Slice>& slices = m_pages[page];
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const Slice& slice = slices[i];
        const qreal height = slice.bottom - slice.top;
        for (const bool grid : {false, true}) {
            painter->save();
            painter->scale(size.width() / area.width(), size.height() / area.height());
            // A header repeated at the top of a page is moved down to leave room for the
            // line above it, which the grid paints there.
            const qreal above = grid && i == 0 ? slice.pageTop : 0;
            painter->setClipRect(QRectF(0, slice.pageTop - above, area.width(), height + above), Qt::IntersectClip);
            painter->translate(0, slice.pageTop - slice.top);
            if (grid) {
                PaintGrids(painter, slice.top - above, slice.bottom);
            } else {
                context.clip = QRectF(0, slice.top, area.width(), height);
                layout->draw(painter, context);
            }
            painter->restore();
        }
    }
}

void ReportPages::PaintGrids(QPainter* painter, qreal top, qreal bottom) const
{
    // The grids are in their order down the copy; a line is painted only on the pages
    // it reaches, so that a file holds each line where it shows.
    auto grid = std::lower_bound(
        m_grids.begin(), m_grids.end(), top, [](const TableGrid& g, qreal y) { return g.bottom < y; });
    for (; grid != m_grids.end() && grid->top <= bottom; ++grid) {
        const auto paint = [painter, grid, top, bottom](const std::vector<QLineF>& lines, const QColor& color) {
            QPen pen(color, grid->width);
            pen.setCapStyle(Qt::SquareCap);
            painter->setPen(pen);
            const qreal reach = grid->width;
            for (const QLineF& line : lines)
                if (std::max(line.y1(), line.y2()) + reach >= top && std::min(line.y1(), line.y2()) - reach <= bottom)
                    painter->drawLine(line);
        };
        paint(grid->lines, grid->color);
        paint(grid->edges, grid->edgeColor);
    }
}

bool ReportPages::Print(QPagedPaintDevice* device, const std::function<bool(int percent)>& progress) const
{
    QPainter painter(device);
    if (!painter.isActive())
        return true;
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0)
            device->newPage();
        PaintPage(&painter, page, QSizeF(device->width(), device->height()));
        if (progress && !progress(static_cast<int>(static_cast<qint64>(page + 1) * 100 / pageCount())))
            return false;
    }
    return true;
}

void PrintReport(const ReportDocument& document, QPagedPaintDevice* device)
{
    LayOutReportPages(document, device->pageLayout().paintRect(QPageLayout::Inch).size())->Print(device);
}

std::unique_ptr<ReportPages> LayOutReportPagesInPlace(
    ReportDocument& document, const QSizeF& areaInch, const ReportLayoutProgress& progress)
{
    const qreal dpi = LayoutDpi();
    document.setUndoRedoEnabled(false);
    document.setDocumentMargin(0);
    document.setTextWidth(areaInch.width() * dpi);
    if (progress) {
        // The layout goes as far as the text asked about, the way the engine lays out a
        // long document a piece at a time: the same lines and rows as at one go. While
        // the progress is shown the engine goes on by itself; the steps it has passed
        // are not waited for.
        QAbstractTextDocumentLayout* layout = document.documentLayout();
        const int length = document.characterCount();
        constexpr int kSteps = 100;
        const auto blockAt = [&document, length](int step) {
            return document.findBlock(static_cast<int>(static_cast<qint64>(length) * step / kSteps));
        };
        const auto laidOut
            = [](const QTextBlock& block) { return block.layout() != nullptr && block.layout()->lineCount() > 0; };
        for (int step = 1; step < kSteps; ++step) {
            layout->blockBoundingRect(blockAt(step));
            while (step + 1 < kSteps && laidOut(blockAt(step + 1)))
                ++step;
            if (!progress(step))
                return nullptr;
        }
    }
    return std::make_unique<ReportPages>(document, areaInch.height() * dpi, areaInch);
}

std::unique_ptr<ReportPages> LayOutReportPages(const ReportDocument& document, const QSizeF& areaInch)
{
    // Laid out as one long page at the area's width: the layout's own pages would cut
    // table rows between their lines.
    std::unique_ptr<QTextDocument> copy(document.clone(const_cast<ReportDocument*>(&document)));
    const qreal dpi = LayoutDpi();
    copy->setUndoRedoEnabled(false);
    copy->setDocumentMargin(0);
    copy->setTextWidth(areaInch.width() * dpi);
    return std::make_unique<ReportPages>(std::move(copy), areaInch.height() * dpi, areaInch);
}

QPageLayout ReportPageLayout()
{
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

namespace {

bool WritePdf(const ReportDocument& document, const ReportPages* pages, const QString& path,
    const std::function<bool(int percent)>& progress = {})
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(ReportPageLayout());
        writer.setTitle(document.Title());
        writer.setCreator(document.Author());
        if (pages && pages->AreaInch() == writer.pageLayout().paintRect(QPageLayout::Inch).size()) {
            if (!pages->Print(&writer, progress))
                return false;
        } else {
            PrintReport(document, &writer);
        }
    }
    if (bytes.isEmpty())
        ThrowWriteError(path, QStringLiteral("документ PDF не создан"));
    SaveBytes(path, bytes);
    return true;
}

} // namespace

void ExportReportPdf(const ReportDocument& document, const QString& path)
{
    WritePdf(document, nullptr, path);
}

bool ExportReportPdf(const ReportDocument& document, const ReportPages& pages, const QString& path,
    const std::function<bool(int percent)>& progress)
{
    return WritePdf(document, &pages, path, progress);
}

void ExportReportOdt(const ReportDocument& document, const QString& path)
{
    // The tables whose grid the pages paint go into the file with their borders, on a
    // copy whose images come through the report's restricted loader.
    std::unique_ptr<QTextDocument> copy;
    const auto ownGrid = [](QTextFrame* frame) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        return table && table->format().boolProperty(kOwnGrid);
    };
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    if (std::any_of(frames.begin(), frames.end(), ownGrid)) {
        copy.reset(document.clone(const_cast<ReportDocument*>(&document)));
        GiveBordersBack(*copy);
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, "odf");
        if (!writer.write(copy ? copy.get() : &document))
            ThrowWriteError(path, QStringLiteral("документ OpenDocument не создан"));
    }
    SaveBytes(path, bytes);
}

ReportExportFormat ReportExportFormatFor(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("odt"), Qt::CaseInsensitive) == 0)
        return ReportExportFormat::Odt;
    return ReportExportFormat::Pdf;
}

void ExportReport(const ReportDocument& document, const QString& path)
{
    if (ReportExportFormatFor(path) == ReportExportFormat::Odt)
        ExportReportOdt(document, path);
    else
        ExportReportPdf(document, path);
}

} // namespace zorvan
