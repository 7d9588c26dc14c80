/*
 * Runs the modal window in which tables are edited and a row is picked. Each table has an editor,
 * a grid and a model under the same index, while m_logic holds the data and the picks. Grid
 * signals go to CurrentChanged(), which keeps the pick to one table and remembers which table the
 * add and delete buttons act on. Saving reloads the models with m_syncing raised, so that the
 * signals this causes do not count as picks. Closing goes through done(), which may refuse.
 */
#include "shell/ui/window_base_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "platform/program_name.h"
#include "platform/user_interaction.h"

using namespace zorvan;

TBase_OknForm::TBase_OknForm(QWidget* parent)
    : QDialog(parent)
{
    // Loaded before a widget is built: the editors below take their tables from m_logic, and an
    // error leaves the constructor at once.
    m_logic.Load();

    setWindowTitle(QStringLiteral("База окон"));
    setSizeGripEnabled(true);
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    for (int t = 0; t < kWindowBaseTableCount; ++t) {
        auto* box = new QGroupBox(QString::fromUtf8(WindowBaseTables()[t].caption));
        auto* boxLayout = new QVBoxLayout(box);
        auto* editor = new TReferenceTableEditor(m_logic.ReferenceTable(t), TBase_OknFormLogic::Columns());
        editor->SetNewRowEditColumn(1);
        QTableView* grid = editor->Grid();
        TDataPacketModel* model = editor->Model();
        grid->setObjectName(QStringLiteral("Grid%1").arg(t + 1));
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        grid->setWordWrap(true);
        // Clearing a selection does not move the current row, so selectionChanged alone tells of
        // it. t is copied so that each grid reports its own index.
        connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, t] { CurrentChanged(t); });
        connect(
            grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, t] { CurrentChanged(t); });
        boxLayout->addWidget(editor);
        layout->addWidget(box, 1);
        Grids[t] = grid;
        m_editors[t] = editor;
        m_models[t] = model;
    }
    connect(Grids[0], &QTableView::doubleClicked, this, [this](const QModelIndex& aIndex) {
        if (aIndex.isValid()) {
            CurrentChanged(0);
            accept();
        }
    });

    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("Добавить"));
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setToolTip(QStringLiteral("Добавить запись в таблицу, с которой работаете"));
    btnDelete = new QPushButton(QStringLiteral("Удалить"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setToolTip(QStringLiteral("Удалить выбранную запись"));
    btnSave = new QPushButton(QStringLiteral("Сохранить"));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnOk = new QPushButton(QStringLiteral("Готово"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Отменить"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a dialog are auto-default, and one with the focus would answer Enter; of
    // these five only btnOk keeps that.
    for (QPushButton* button : {btnAdd, btnDelete, btnSave, btnCancel})
        button->setAutoDefault(false);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnSave);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TBase_OknForm::AddRow);
    connect(btnDelete, &QPushButton::clicked, this, &TBase_OknForm::DeleteRow);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        btnSave->setFocus(); // a cell still being edited is written first
        SaveTables();
    });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        btnOk->setFocus();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    FitRows();
}

// Row heights do not follow wrapped text by themselves, so this is called again after rows are
// added, deleted or reloaded.
void TBase_OknForm::FitRows()
{
    for (QTableView* grid : Grids)
        grid->resizeRowsToContents();
}

void TBase_OknForm::ShowError(const QString& aText)
{
    UserInteraction().MessageBox(zorvan::kProgramName, aText, MessageKind::Error, {MessageAnswer::Ok});
}

void TBase_OknForm::CurrentChanged(int aTable)
{
    if (m_syncing)
        return;
    m_activeTable = aTable;
    const QModelIndexList rows = Grids[aTable]->selectionModel()->selectedRows();
    const int modelRow = rows.isEmpty() ? -1 : rows.first().row();
    // The grid's row number is translated to the packet's, as m_logic is given packet rows; -1
    // stands for no pick.
    const int packetRow = modelRow < 0 ? -1 : m_models[aTable]->PacketRow(modelRow);
    m_logic.SetSelectedRow(aTable, packetRow);
    if (packetRow < 0)
        return;
    // The row picked last is the one that counts: the other table lets go of its pick.
    m_syncing = true;
    // clearSelection() sends selectionChanged from the other grid straight back into this method.
    // Without m_syncing that call would make the other table the active one.
    for (int t = 0; t < kWindowBaseTableCount; ++t) {
        if (t != aTable)
            Grids[t]->clearSelection();
    }
    m_syncing = false;
}

int TBase_OknForm::ActiveTable() const
{
    return m_activeTable;
}

void TBase_OknForm::AddRow()
{
    m_editors[ActiveTable()]->AddRow();
    FitRows();
}

void TBase_OknForm::DeleteRow()
{
    const int t = ActiveTable();
    if (!m_logic.DeletePickedRow(t))
        return;
    // The row was removed through m_logic and not through the model, so the grid has to be filled
    // again.
    m_editors[t]->Reload();
    FitRows();
}

bool TBase_OknForm::SaveTables()
{
    bool saved = true;
    try {
        m_logic.Save();
    } catch (const Exception& error) {
        ShowError(error.message());
        saved = false;
    }
    // The models are reloaded after a failed save too. The flag keeps selection signals sent
    // meanwhile from changing m_activeTable and the picks in m_logic.
    m_syncing = true;
    for (auto* model : m_models)
        model->Reload();
    m_syncing = false;
    FitRows();
    return saved;
}

// accept() and reject() both come here. Returning before QDialog::done() keeps the window open,
// which happens on Cancel and on a failed save; with an answer other than Yes or Cancel it closes
// without saving.
void TBase_OknForm::done(int r)
{
    {
        const MessageAnswer answer = m_logic.AskSaveBeforeClose();
        if (answer == MessageAnswer::Cancel)
            return;
        if (answer == MessageAnswer::Yes) {
            // The pick is kept across the reload that follows the save.
            std::array<int, kWindowBaseTableCount> rows {};
            for (int t = 0; t < kWindowBaseTableCount; ++t)
                rows[t] = m_logic.SelectedRow(t);
            if (!SaveTables())
                return;
            for (int t = 0; t < kWindowBaseTableCount; ++t) {
                if (rows[t] >= 0)
                    m_logic.SetSelectedRow(t, rows[t]);
            }
        }
    }
    QDialog::done(r);
}

std::optional<TWindowBaseRow> ChooseWindowFromBase(QWidget* parent)
{
    TBase_OknForm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Logic().Result();
}
