/*
 * Shows one reference table in a single-selection grid through a TDataPacketModel and passes the
 * adding and deleting of rows on to the table. The table changes first, then the model reloads,
 * and only then is CurrentRowChanged emitted, so listeners find the grid already matching the
 * table. Callers deal in packet rows; PacketRow and ModelRow translate between these and grid
 * rows.
 */
#include "shell/ui/reference_table_editor.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "platform/program_name.h"
#include "platform/user_interaction.h"

using namespace zorvan;

TReferenceTableEditor::TReferenceTableEditor(
    TReferenceTable& aTable, const QList<TDataPacketModel::Column>& aColumns, QWidget* aParent)
    : QWidget(aParent)
    , m_table(aTable)
{
    m_grid = new QTableView(this);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_model = new TDataPacketModel(m_grid);
    m_model->SetPacket(&m_table.Packet(), aColumns);
    m_grid->setModel(m_model);
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would miss it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &TReferenceTableEditor::CurrentRowChanged);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

int TReferenceTableEditor::CurrentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_model->PacketRow(current.row()) : -1;
}

int TReferenceTableEditor::AddRow()
{
    int row = -1;
    try {
        row = m_table.AppendRow();
    } catch (const Exception& error) {
        UserInteraction().MessageBox(zorvan::kProgramName, error.message(), MessageKind::Error, {MessageAnswer::Ok});
        return -1;
    }
    m_model->Reload();
    const int modelRow = m_model->ModelRow(row);
    // A negative row means the grid has no place for the new record; nothing is selected then, but
    // the signal and the result are the same.
    if (modelRow >= 0) {
        m_grid->selectRow(modelRow);
        if (m_newRowEditColumn >= 0) {
            m_grid->edit(m_model->index(modelRow, m_newRowEditColumn));
        } else {
            m_grid->setCurrentIndex(m_model->index(modelRow, 0));
            m_grid->setFocus();
        }
    }
    emit CurrentRowChanged();
    return row;
}

bool TReferenceTableEditor::DeleteRow(int aRow)
{
    if (!m_table.DeleteRow(aRow))
        return false;
    m_model->Reload();
    emit CurrentRowChanged();
    return true;
}

void TReferenceTableEditor::Reload()
{
    m_model->Reload();
}
