// Long tables read as runs of short ones, and tables whose grid the pages paint.
#include "platform/report/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/report/report_document_internal.h"

namespace zorvan {

using namespace report_internal;

namespace {

// A table's cells find themselves in their table by a search over all its cells, so the
// time to read and lay out one table grows with the square of its rows. A long table is
// therefore read as a run of tables of at most this many rows, each after the first
// taking the first one's column widths and marked as going on with it: printed, the run
// is cut into pages as one table (LayOutReportPages).
constexpr int kRowsPerTable = 40;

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

} // namespace

namespace report_internal {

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

} // namespace report_internal

} // namespace zorvan
