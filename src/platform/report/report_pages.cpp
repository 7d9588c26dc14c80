// The report cut into pages: pieces of the laid-out copy, repeated table headers, the
// grids of the tables the pages paint, printing.
#include "platform/report/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/report/report_document_internal.h"

namespace zorvan {

using namespace report_internal;

qreal report_internal::LayoutDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchX());
    return 100;
}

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

} // namespace zorvan
