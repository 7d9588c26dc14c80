#pragma once
// The widget of a spanned grid (platform/span_grid.h): its header rows stand still
// above a scrolling body, merged cells are spans of the table views, and a node row
// collapses the rows below it by a click on its mark in column 0 or a double click
// elsewhere on it. Cells are drawn by the HTML delegate with a light grey border, or
// a black one all round on node rows. The widget only reads the grid, which must
// outlive it.

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QWidget>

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

    QTableView* Header() const { return m_header; }
    QTableView* Body() const { return m_body; }
    TSpanGridModel* BodyModel() const { return m_bodyModel; }
    const TSpanGrid& Grid() const { return m_grid; }

    // Collapses or expands the node that starts at a grid row; nothing for another row.
    void SetNodeCollapsed(int aGridRow, bool aCollapsed);
    bool IsNodeCollapsed(int aGridRow) const { return m_bodyModel->IsCollapsed(aGridRow); }
    // Whether the body shows a grid row (false for header rows and collapsed ones).
    bool IsRowShown(int aGridRow) const;

private:
    void ToggleNodeAt(const QModelIndex& aIndex);

    const TSpanGrid& m_grid;
    QTableView* m_header = nullptr;
    QTableView* m_body = nullptr;
    TSpanGridModel* m_headerModel = nullptr;
    TSpanGridModel* m_bodyModel = nullptr;
};
