/*
 * Lets the user tick constructions with counts, or pick a single one, in a grid over a logic
 * object that holds the choice. The constructor fills the grid from the logic's rows; afterwards
 * ticks, counts and cursor moves are written straight back, so the callers read the result from
 * the logic and not from the widgets. The two free functions at the end create the logic, fill it,
 * run the window and return the choice only when it was accepted.
 */
#include "shell/ui/construction_choice_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/grid_keys.h"
#include "platform/ui/window_geometry.h"

namespace {

const QString kGeometryName = QStringLiteral("AddReplOgrFrm");

// The order must match the logic's ColumnTitles, whose size sets the number of grid columns.
enum Column { colTick, colName, colCount };

} // namespace

TAddReplOgrFrm::TAddReplOgrFrm(TAddReplOgrFrmLogic& aLogic, QWidget* parent)
    : QDialog(parent)
    , m_logic(aLogic)
{
    setWindowTitle(QStringLiteral("Ограждающие конструкции"));
    setSizeGripEnabled(true);
    resize(640, 420);
    const bool adding = m_logic.Mode() == TAddReplOgrFrmLogic::TРежим::Добавление;

    auto* layout = new QVBoxLayout(this);
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    const QStringList titles = m_logic.ColumnTitles();
    Grid->setColumnCount(static_cast<int>(titles.size()));
    Grid->setHorizontalHeaderLabels(titles);
    Grid->verticalHeader()->hide();
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
    Grid->setColumnWidth(colTick, 28);
    // The column is hidden rather than left out, so colName has the same index in both modes.
    if (!adding)
        Grid->setColumnHidden(colTick, true);
    layout->addWidget(Grid, 1);

    m_showing = true;
    const auto& rows = m_logic.Rows();
    Grid->setRowCount(static_cast<int>(rows.size()));
    // Grid row r stands for the logic's row r in the handlers below, so the grid must not be
    // sorted or have rows removed.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<size_t>(r)];
        auto* tick = new QTableWidgetItem;
        auto* name = new QTableWidgetItem(row.Text);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Grid->setItem(r, colTick, tick);
        Grid->setItem(r, colName, name);
        if (!adding) {
            // A replace-mode row gets neither a check box nor a spinner, so CountEditor returns
            // null for it.
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            continue;
        }
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(row.Отмечена ? Qt::Checked : Qt::Unchecked);
        auto* count = new QSpinBox;
        count->setRange(TAddReplOgrFrmLogic::kMinCount, TAddReplOgrFrmLogic::kMaxCount);
        count->setSingleStep(1);
        count->setValue(row.Количество);
        count->setFrame(false);
        // Connected after setValue, so filling in the stored count is not taken for an edit by the
        // user.
        connect(count, &QSpinBox::valueChanged, this, [this, r](int aValue) {
            m_logic.SetCount(r, aValue);
            Grid->setCurrentCell(r, colName);
        });
        Grid->setCellWidget(r, colCount, count);
    }
    // The grid's own signals are connected further down, so placing the cursor here does not write
    // back to the logic.
    if (m_logic.CurrentRow() >= 0)
        Grid->setCurrentCell(m_logic.CurrentRow(), colName);
    m_showing = false;
    connect(Grid, &QTableWidget::itemChanged, this, &TAddReplOgrFrm::ItemChanged);
    if (adding)
        TickCurrentRowWithSpace(Grid, colTick);
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int aRow) {
        if (!m_showing)
            m_logic.SetCurrentRow(aRow);
    });

    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(m_logic.OkCaption());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setToolTip(m_logic.OkHint());
    btnOk->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("Закрыть"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setToolTip(m_logic.CloseHint());
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // A count still being typed counts: taking the focus finishes its edit.
        btnOk->setFocus();
        for (int r = 0; r < Grid->rowCount(); ++r) {
            if (QSpinBox* count = CountEditor(r)) {
                // Parses text still in the spinner, so a typed 12 is stored even if the last
                // reported value was 1. In replace mode there are no spinners and the loop does
                // nothing.
                count->interpretText();
                m_logic.SetCount(r, count->value());
            }
        }
        accept();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    RestoreWindowGeometry(this, kGeometryName);
}

QSpinBox* TAddReplOgrFrm::CountEditor(int aRow) const
{
    return qobject_cast<QSpinBox*>(Grid->cellWidget(aRow, colCount));
}

void TAddReplOgrFrm::ItemChanged(QTableWidgetItem* aItem)
{
    if (m_showing || !aItem || aItem->column() != colTick)
        return;
    const int row = aItem->row();
    // The state is read from the item, not toggled, so a repeated signal does no harm. Moving the
    // cursor afterwards makes the logic's current row follow through currentCellChanged.
    m_logic.SetTicked(row, aItem->checkState() == Qt::Checked);
    Grid->setCurrentCell(row, colName);
}

void TAddReplOgrFrm::done(int r)
{
    // Accepting, rejecting and closing from the title bar all end in done, so the geometry is
    // saved whichever way the window goes.
    SaveWindowGeometry(this, kGeometryName);
    QDialog::done(r);
}

bool ПолучитьСписокКонструкции(
    std::vector<TOgragKonstr*>& aList, TAllOgragKonstr* aCatalogue, TOgragKonstr::TТипКонстр aKind, QWidget* parent)
{
    // Emptied before the first return, so a false result leaves no old entries behind.
    aList.clear();
    // Declared before the dialog, which keeps a reference to it, and therefore destroyed after it.
    TAddReplOgrFrmLogic logic(aCatalogue, aKind, TAddReplOgrFrmLogic::TРежим::Добавление);
    if (!logic.Заполнить())
        return false;
    TAddReplOgrFrm dialog(logic, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    aList = logic.ВыбранныеКонструкции();
    return true;
}

TOgragKonstr* ПолучитьКонструкциюДляЗамены(TAllOgragKonstr* aCatalogue, TOgragKonstr::TТипКонстр aKind, QWidget* parent)
{
    TAddReplOgrFrmLogic logic(aCatalogue, aKind, TAddReplOgrFrmLogic::TРежим::Замена);
    logic.Заполнить(); // an empty list has been announced; the window still opens
    TAddReplOgrFrm dialog(logic, parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return logic.ТекущаяКонструкция();
}
