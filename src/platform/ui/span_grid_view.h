#pragma once
// The widget of a spanned grid (platform/span_grid.h): its header rows stand still
// above a scrolling body, merged cells are spans of the table views, and a node row
// collapses the rows below it by a click on its mark in column 0 or a double click
// elsewhere on it. Cells are drawn by the HTML delegate with a light grey border, or
// a black one all round on node rows. A cell that wraps (TGridCell::wrap) gets rows
// tall enough for its wrapped lines when the tables are made; the columns keep their
// widths, so the lines never change after. The widget only reads the grid, which must
// outlive it. Its tables are made when it is first shown or first asked for, so a
// grid on a page nobody opens costs nothing.

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

#include "platform/span_grid.h"

class QTableView;

// The rows firstRow .. firstRow + rowCount - 1 of a grid as a table. Column 0 of a
// node row shows whether the node is collapsed.
class TSpanGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The cell draws a black full border (a node row) instead of the light grey one.
    static constexpr int NodeBorderRole = Qt::UserRole + 0x4811;

    TSpanGridModel(const TSpanGrid& aGrid, int aFirstRow, int aRowCount, QObject* aParent = nullptr);

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;

    int GridRow(int aModelRow) const { return aModelRow + m_first; }
    void SetCollapsed(int aGridRow, bool aCollapsed);
    bool IsCollapsed(int aGridRow) const { return m_collapsed.contains(aGridRow); }

private:
    const TSpanGrid& m_grid;
    int m_first;
    int m_count;
    QSet<int> m_nodeRows; // grid rows that start a node
    QSet<int> m_collapsed;
};

// One grid: its header rows stay in place above the scrolling body.
class TSpanGridView : public QWidget {
    Q_OBJECT
public:
    // aWidths: the column widths in pixels; aHeaderHeight: the height of each header row.
    TSpanGridView(const TSpanGrid& aGrid, const QList<int>& aWidths, int aHeaderHeight, QWidget* aParent = nullptr);
    // The same over a grid that is made when the view first needs it.
    TSpanGridView(std::function<const TSpanGrid&()> aGrid, const QList<int>& aWidths, int aHeaderHeight,
        QWidget* aParent = nullptr);

    QTableView* Header() { return Tables().m_header; }
    QTableView* Body() { return Tables().m_body; }
    TSpanGridModel* BodyModel() { return Tables().m_bodyModel; }
    const TSpanGrid& Grid() { return *Tables().m_grid; }

    // Collapses or expands the node that starts at a grid row; nothing for another row.
    void SetNodeCollapsed(int aGridRow, bool aCollapsed);
    bool IsNodeCollapsed(int aGridRow) { return BodyModel()->IsCollapsed(aGridRow); }
    // Whether the body shows a grid row (false for header rows and collapsed ones).
    bool IsRowShown(int aGridRow);

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    // Makes the tables on first use.
    TSpanGridView& Tables();
    // Makes the rows of every wrapping body cell tall enough for its lines.
    void FitWrappedRows();
    void ToggleNodeAt(const QModelIndex& aIndex);

    std::function<const TSpanGrid&()> m_source;
    QList<int> m_widths;
    int m_headerHeight = 0;
    const TSpanGrid* m_grid = nullptr;
    QTableView* m_header = nullptr;
    QTableView* m_body = nullptr;
    TSpanGridModel* m_headerModel = nullptr;
    TSpanGridModel* m_bodyModel = nullptr;
};
