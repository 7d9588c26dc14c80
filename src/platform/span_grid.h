#pragma once
// A read-only grid of rows with merged cells and collapsible nodes, as the results
// window and the passport windows show them; the widget that draws it is
// ui/span_grid_view.h. Qt Core only.
//
// A grid is a list of rows of equal width. Cells hold plain texts (shown as typed)
// or small HTML fragments (texts the program builds; the user's own texts inside
// them are escaped), or a bar: a progress bar from 0 to a maximum that shows a value
// with its text. Spans merge cells; a node is a row (with its header rows) that
// collapses the rows below it down to a last row. Each row carries its builder's own
// kind (an enumeration of the builder's), which the grid never reads.

#include <QList>
#include <QString>

enum class TGridColour { Default, Highlight, Red };

struct TGridCell {
    QString text;
    bool html = false; // a small HTML fragment; otherwise plain text shown as typed
    // A bar from 0 to barMaximum at barValue, with `text` written on it.
    bool bar = false;
    int barMaximum = 0;
    int barValue = 0;
    bool centred = false;
    bool bold = false;
    int pointSize = 0; // 0: the grid's own size
    // The text wraps at word boundaries within the cell (its span), and the cell's rows
    // are made tall enough for every line; otherwise one line per line of the text.
    bool wrap = false;
    TGridColour colour = TGridColour::Default;
};

struct TGridRow {
    int kind = 0; // the builder's row kind; see KindAs
    QList<TGridCell> cells; // one per column
    int height = 0; // pixels; 0: the grid's default
    bool highlighted = false; // drawn on the highlight colour
    bool nodeBorder = false; // a black full border instead of the light grey one

    template <typename TKind> TKind KindAs() const { return static_cast<TKind>(kind); }
    template <typename TKind> void SetKind(TKind aKind) { kind = static_cast<int>(aKind); }
};

// Cells merged from (row, column) over rowCount rows and columnCount columns.
struct TGridSpan {
    int row = 0;
    int column = 0;
    int rowCount = 1;
    int columnCount = 1;
};

// A collapsible node: the rows row .. row + headerRows - 1 always show; collapsing
// hides the rows after them up to lastRow (inclusive).
struct TGridNode {
    int row = 0;
    int headerRows = 1;
    int lastRow = 0;
};

struct TSpanGrid {
    int columnCount = 0;
    int fixedRows = 0; // header rows that stay in place while the rest scrolls
    QList<TGridRow> rows;
    QList<TGridSpan> spans;
    QList<TGridNode> nodes;

    int RowCount() const { return static_cast<int>(rows.size()); }
    const TGridCell& Cell(int aRow, int aColumn) const { return rows.at(aRow).cells.at(aColumn); }
    const QString& Text(int aRow, int aColumn) const { return Cell(aRow, aColumn).text; }

    // The span that starts at the cell, or nullptr.
    const TGridSpan* SpanAt(int aRow, int aColumn) const
    {
        for (const TGridSpan& span : spans)
            if (span.row == aRow && span.column == aColumn)
                return &span;
        return nullptr;
    }

    // The node whose first row is aRow, or nullptr.
    const TGridNode* NodeAt(int aRow) const
    {
        for (const TGridNode& node : nodes)
            if (node.row == aRow)
                return &node;
        return nullptr;
    }

    // The rows of a kind, in order.
    template <typename TKind> QList<int> RowsOfKind(TKind aKind) const
    {
        QList<int> result;
        for (int r = 0; r < RowCount(); ++r)
            if (rows.at(r).kind == static_cast<int>(aKind))
                result.append(r);
        return result;
    }
};
