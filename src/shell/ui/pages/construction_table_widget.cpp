/*
 * Presents the table of constructions for editing in a grid. The page's logic holds the data: the
 * model reads and writes cells through it, the delegate picks an editor for each column, and the
 * widget ties in the current row, the ticks and the column widths. An edit travels from the editor
 * through setModelData and the model's setData to the logic. Changes in the logic come back
 * through OnFilled, where Filled refreshes the model first and then the controls that depend on
 * its rows.
 */
#include "shell/ui/pages/construction_table_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/constructions.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/grid_keys.h"
#include "platform/ui/wrapping_header.h"
#include "platform/user_interaction.h"

using T = TConstructionTablePageLogic;

namespace {

// A text with an ellipsis button.
class TEllipsisEdit : public QWidget {
public:
    explicit TEllipsisEdit(QWidget* aParent)
        : QWidget(aParent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        Edit = new QLineEdit(this);
        Button = new QToolButton(this);
        Button->setText(QStringLiteral("…"));
        Button->setObjectName(QStringLiteral("Ellipsis"));
        layout->addWidget(Edit, 1);
        layout->addWidget(Button);
        // The view gives focus to the editor as a whole; the proxy hands it to the text field, so
        // typing goes there.
        setFocusProxy(Edit);
        PassTabToEditor(this, Edit);
    }
    QLineEdit* Edit;
    QToolButton* Button;
};

// Makes the cell editors and moves text between them and the model. The three overrides go
// together: a new kind of editor in createEditor also needs a branch in setEditorData and
// setModelData, otherwise it opens empty and writes back an empty text. TEllipsisEdit is
// recognised by dynamic_cast because it has no Q_OBJECT of its own.
class TConstructionDelegate : public QStyledItemDelegate {
public:
    TConstructionDelegate(TConstructionTablePageLogic& aLogic, QObject* aParent)
        : QStyledItemDelegate(aParent)
        , m_logic(aLogic)
    {
    }

    QWidget* createEditor(
        QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        const int row = aIndex.row();
        const TOgragKonstr* konstr = m_logic.Row(row);
        // A row without a construction gets no editor, so the cell does not open.
        if (!konstr)
            return nullptr;
        switch (aIndex.column()) {
        case T::colName:
            // The command takes no row argument, so the row of the cell is made current first.
            return ellipsis(aParent, [this, row] {
                m_logic.SetCurrentRow(row);
                m_logic.actReplsOgrTablExecute();
            });
        // For a window-like construction the button takes the row's values from the window base;
        // any other construction gets a plain number with three decimals.
        case T::colRo:
            if (T::ЭтоОкноПодобное(konstr->Name))
                return ellipsis(aParent, [this, row] { m_logic.ВзятьИзБазыОкон(row); });
            return new TDecimalSpinBox(0, T::kMaxValue, 3, 0.1, aParent);
        case T::colRu: return new TDecimalSpinBox(0, T::kMaxValue, 3, 0.1, aParent);
        case T::colLength:
        case T::colHeight: return new TDecimalSpinBox(0, T::kMaxValue, 2, 0.1, aParent);
        // Suggestions depend on the row. The list stays editable, so a remark of the user's own
        // can still be typed.
        case T::colRemark: {
            const QStringList suggestions = m_logic.ПодсказкиПримечанияСтроки(row);
            if (suggestions.isEmpty())
                return new QLineEdit(aParent);
            auto* combo = new QComboBox(aParent);
            combo->setEditable(true);
            combo->setToolTip(QStringLiteral("Выберите значение "));
            combo->addItems(suggestions);
            return combo;
        }
        default: return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
        }
    }

    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        const QString text = aIndex.data(Qt::EditRole).toString();
        if (auto* edit = dynamic_cast<TEllipsisEdit*>(aEditor))
            edit->Edit->setText(text);
        else if (auto* spin = qobject_cast<TDecimalSpinBox*>(aEditor))
            spin->setValue(spin->valueFromText(text));
        else if (auto* combo = qobject_cast<QComboBox*>(aEditor))
            combo->setCurrentText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(aEditor))
            line->setText(text);
    }

    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        QString text;
        if (auto* edit = dynamic_cast<TEllipsisEdit*>(aEditor))
            text = edit->Edit->text();
        else if (auto* spin = qobject_cast<TDecimalSpinBox*>(aEditor)) {
            // Text still being typed may not have become the value yet; without this the previous
            // number could be written back.
            spin->interpretText();
            text = spin->textFromValue(spin->value());
        } else if (auto* combo = qobject_cast<QComboBox*>(aEditor))
            text = combo->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(aEditor))
            text = line->text();
        aModel->setData(aIndex, text, Qt::EditRole);
    }

private:
    // The ellipsis closes the editor without taking its text, then runs its command:
    // the command refills the row, and a stale text must not be written back over it.
    QWidget* ellipsis(QWidget* aParent, std::function<void()> aRun) const
    {
        auto* editor = new TEllipsisEdit(aParent);
        // createEditor is const, but emitting closeEditor needs a non-const delegate.
        auto* self = const_cast<TConstructionDelegate*>(this);
        // The editor is the context of the connection, so the handler goes with it. The command is
        // captured by value, because it runs when the editor may already be deleted.
        QObject::connect(editor->Button, &QToolButton::clicked, editor, [self, editor, aRun] {
            emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Run on a later turn of the event loop, after the click of the closing editor has
            // been handled. The delegate is the context here: if the grid is destroyed first, the
            // command is dropped.
            QTimer::singleShot(0, self, [aRun] { zorvan::RunShowingFailure(aRun); });
        });
        return editor;
    }

    TConstructionTablePageLogic& m_logic;
};

} // namespace

// ---- Model --------------------------------------------------------------------------

TConstructionTableModel::TConstructionTableModel(TConstructionTablePageLogic& aLogic, QObject* aParent)
    : QAbstractTableModel(aParent)
    , m_logic(aLogic)
    , m_rows(aLogic.RowCount())
{
}

// Answers with the count last announced to the views, not the logic's present one. The logic may
// gain or lose rows before Refill runs, and a view must not see the count change outside a model
// reset.
int TConstructionTableModel::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : m_rows;
}

int TConstructionTableModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : T::colCount;
}

QVariant TConstructionTableModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid())
        return QVariant();
    if (aRole == Qt::DisplayRole || aRole == Qt::EditRole)
        return m_logic.CellText(aIndex.row(), aIndex.column());
    // Only the number column carries a tick box; for the other columns an empty value means that
    // none is drawn.
    if (aRole == Qt::CheckStateRole && aIndex.column() == T::colNumber)
        return m_logic.Checked(aIndex.row()) ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

bool TConstructionTableModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (!aIndex.isValid())
        return false;
    if (aRole == Qt::CheckStateRole && aIndex.column() == T::colNumber) {
        m_logic.SetChecked(aIndex.row(), aValue.toInt() == Qt::Checked);
        emit dataChanged(aIndex, aIndex, {Qt::CheckStateRole});
        return true;
    }
    if (aRole != Qt::EditRole)
        return false;
    // Stays false when SetCellText fails, so the caller learns that nothing was set while the user
    // is shown the failure.
    bool changed = false;
    zorvan::RunShowingFailure([&] { changed = m_logic.SetCellText(aIndex.row(), aIndex.column(), aValue.toString()); });
    return changed;
}

Qt::ItemFlags TConstructionTableModel::flags(const QModelIndex& aIndex) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(aIndex);
    if (aIndex.column() == T::colNumber)
        flags |= Qt::ItemIsUserCheckable;
    // Whether a cell can be edited depends on its column alone, not on its row.
    if (m_logic.Editable(aIndex.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TConstructionTableModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole)
        return T::ColumnTitle(aSection);
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}

// Brings the views up to date with the logic. Going from 5 rows to 6 needs a full reset, which
// drops the grid's current cell, and Filled then sets it again. With 5 rows before and after, only
// the contents are announced as changed, so the current cell stays. With no rows on either side
// there is nothing to announce.
void TConstructionTableModel::Refill()
{
    if (m_logic.RowCount() != m_rows) {
        beginResetModel();
        m_rows = m_logic.RowCount();
        endResetModel();
    } else if (m_rows > 0) {
        emit dataChanged(index(0, 0), index(m_rows - 1, T::colCount - 1));
    }
}

// ---- Widget -------------------------------------------------------------------------

TConstructionTablePageWidget::TConstructionTablePageWidget(TConstructionTablePageLogic& aPage, QWidget* aParent)
    : TMainFormPageWidget(aPage, aParent)
    , m_logic(aPage)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    chkAll = new QCheckBox(QStringLiteral("Отметить все"));
    chkAll->setObjectName(QStringLiteral("chkAll"));
    ToolBar = new QToolBar;
    ToolBar->setObjectName(QStringLiteral("tbOgrTabl"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(chkAll);
    top->addWidget(ToolBar, 1);
    layout->addLayout(top);

    OgrStringGrid = new QTableView;
    OgrStringGrid->setObjectName(QStringLiteral("OgrStringGrid"));
    auto* header = new TWrappingHeaderView(OgrStringGrid);
    header->setSectionsClickable(true);
    header->setHighlightSections(true);
    OgrStringGrid->setHorizontalHeader(header);
    m_model = new TConstructionTableModel(m_logic, this);
    OgrStringGrid->setModel(m_model);
    OgrStringGrid->setItemDelegate(new TConstructionDelegate(m_logic, OgrStringGrid));
    OgrStringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    OgrStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    OgrStringGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Hiding and sizing act on columns that exist only once the model is set, so this must follow
    // setModel.
    OgrStringGrid->setColumnHidden(T::colObject, true);
    OgrStringGrid->verticalHeader()->hide();
    OgrStringGrid->horizontalHeader()->setStretchLastSection(true);
    const std::vector<int> widths = T::ColumnWidths();
    // Column 0 is left out here and when saving. A width of 0 means that none is given, and the
    // column keeps the width it has.
    for (int c = 1; c < T::colCount; ++c)
        if (widths[static_cast<size_t>(c)] > 0)
            OgrStringGrid->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    // No title is cut: the titles wrap, each column as wide as its longest word at least.
    header->WidenToTitles();
    layout->addWidget(OgrStringGrid, 1);
    // The menu's object name is how AddCommands finds it again; the two must stay the same.
    SetGridContextMenu(OgrStringGrid, QStringLiteral("OgrStringGridMenu"), {}, true);

    // The logic follows the grid's current row; -1 tells it that there is none.
    connect(OgrStringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& aCurrent) { m_logic.SetCurrentRow(aCurrent.isValid() ? aCurrent.row() : -1); });
    connect(chkAll, &QCheckBox::toggled, this, [this](bool aOn) { m_logic.SetAllChecked(aOn); });
    // Connected only after the initial widths are applied, so setting them up does not save them.
    // Any later resize saves the whole set, with slot 0 left at 0.
    connect(OgrStringGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        std::vector<int> widths(T::colCount, 0);
        for (int c = 1; c < T::colCount; ++c)
            widths[static_cast<size_t>(c)] = OgrStringGrid->columnWidth(c);
        T::SaveColumnWidths(widths);
    });
    // The window frees the pages' logic before their widgets: neither side touches the
    // other once it is gone.
    m_logic.OnFilled = [self = QPointer(this)] {
        if (self)
            self->Filled();
    };
    // A page built after the project was shown starts from what the logic holds.
    Filled();
}

// Puts the same actions on the toolbar and in the grid's context menu; null entries are skipped
// for the toolbar.
void TConstructionTablePageWidget::AddCommands(const QList<QAction*>& aActions)
{
    for (QAction* action : aActions)
        if (action)
            ToolBar->addAction(action);
    AddGridCommands(OgrStringGrid->findChild<QMenu*>(QStringLiteral("OgrStringGridMenu")), aActions);
}

// Shows the logic's present state. The model is refreshed first, because the check of the current
// row below relies on its new row count.
void TConstructionTablePageWidget::Filled()
{
    m_model->Refill();
    // The box is only showing a state here. Unblocked, it would emit toggled and reach
    // SetAllChecked: unticking one row of three would turn the box off, and that would clear the
    // other two ticks.
    const QSignalBlocker block(chkAll);
    chkAll->setChecked(m_logic.AllChecked());
    const int row = m_logic.CurrentRow();
    if (row >= 0 && row < m_model->rowCount()) {
        // The cell moves only if the grid stands on another row, and it keeps its column: from row
        // 2 to row 4 the same column stays current. With no current cell the name column is taken.
        const QModelIndex current = OgrStringGrid->currentIndex();
        if (!current.isValid() || current.row() != row)
            OgrStringGrid->setCurrentIndex(m_model->index(row, current.isValid() ? current.column() : T::colName));
    }
    FitNameColumn();
    // Before the page is first laid out the grid has no width yet.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self)
            self->FitNameColumn();
    });
}

// While the page is hidden FitNameColumn does nothing, so a fill made in that time is fitted now.
// The delay lets the layout give the grid its width first.
void TConstructionTablePageWidget::showEvent(QShowEvent* aEvent)
{
    TMainFormPageWidget::showEvent(aEvent);
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self)
            self->FitNameColumn();
    });
}

// Widens the name column towards its longest name without crowding out the others. With a viewport
// of 1000 and 450 taken by other columns, a quarter (250) is kept back and 300 remains. A longest
// name needing 380 then gets 300, while a column already 320 wide is left alone.
void TConstructionTablePageWidget::FitNameColumn()
{
    const int viewport = OgrStringGrid->viewport()->width();
    if (viewport <= 0 || !OgrStringGrid->isVisible())
        return;
    int others = 0;
    // The last column is not counted, since it stretches over what is left; the quarter of the
    // viewport kept back below is for it.
    for (int c = 1; c < T::colCount - 1; ++c)
        if (c != T::colName && !OgrStringGrid->isColumnHidden(c))
            others += OgrStringGrid->columnWidth(c);
    // Can be negative in a narrow window: 400 - 350 - 100 gives -50. The comparison at the end
    // then leaves the width as it is.
    const int room = viewport - others - viewport / 4;
    int wanted = 0;
    const QFontMetrics metrics(OgrStringGrid->font());
    for (int r = 0; r < m_model->rowCount(); ++r)
        wanted = std::max(wanted, metrics.horizontalAdvance(m_model->index(r, T::colName).data().toString()));
    // The cell's own margins and the grid line.
    wanted += 2 * OgrStringGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, OgrStringGrid) + 8;
    const int width = std::min(wanted, room);
    // The column is never narrowed, so a wider setting made by hand survives. Widening counts as a
    // resize, so the new width is saved as well.
    if (width > OgrStringGrid->columnWidth(T::colName))
        OgrStringGrid->setColumnWidth(T::colName, width);
}
