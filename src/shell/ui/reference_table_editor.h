#pragma once
// The grid of one reference table (TReferenceTable): the table's rows in the columns
// its editor chooses, adding a row and deleting the current one after the table's
// question. The room base editor and the window base show one per table.

#include <QList>
#include <QWidget>

#include "model/reference_table.h"
#include "platform/data_packet_model.h"

class QTableView;

class TReferenceTableEditor : public QWidget {
    Q_OBJECT
public:
    // Shows aTable (not owned; it outlives the editor) with these columns.
    TReferenceTableEditor(
        TReferenceTable& aTable, const QList<zorvan::TDataPacketModel::Column>& aColumns, QWidget* aParent = nullptr);

    TReferenceTable& Table() { return m_table; }
    QTableView* Grid() const { return m_grid; }
    zorvan::TDataPacketModel* Model() const { return m_model; }
    // The table row of the grid's current row; -1 for none.
    int CurrentRow() const;

    // The column whose cell a new row opens for typing; -1 (the default): none, the
    // grid only takes the focus on the new row.
    void SetNewRowEditColumn(int aColumn) { m_newRowEditColumn = aColumn; }
    // Appends a row through the table and makes it current; a refusal is shown to the
    // user. Gives the table row, -1 when refused.
    int AddRow();
    // Deletes aRow after the table's question; false when declined or no such row.
    bool DeleteRow(int aRow);
    // Shows the table's rows again after it was changed or loaded outside the grid.
    void Reload();

signals:
    // The current row changed or a row was added or deleted.
    void CurrentRowChanged();

private:
    TReferenceTable& m_table;
    QTableView* m_grid = nullptr;
    zorvan::TDataPacketModel* m_model = nullptr;
    int m_newRowEditColumn = -1;
};
