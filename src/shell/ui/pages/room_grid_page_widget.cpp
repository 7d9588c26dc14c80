#include "shell/ui/pages/room_grid_page_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/text_format.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/grid_keys.h"
#include "platform/ui/typed_choice_combo.h"
#include "platform/ui/wrapping_header.h"
#include "shell/pages/arithmetic_expression.h"
#include "shell/ui/pages/floor_on_ground_panel_widget.h"

// The grid's model as the shared HTML delegate reads it: the plain-text and bar roles
// under the delegate's numbers, the warning sign as an icon.
class TRoomGridViewModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        switch (role) {
        case THtmlItemDelegate::PlainTextRole: return QIdentityProxyModel::data(index, TRoomGridModel::PlainRole);
        case THtmlItemDelegate::BarMaximumRole: return QIdentityProxyModel::data(index, TRoomGridModel::BarMaximumRole);
        case THtmlItemDelegate::BarValueRole: return QIdentityProxyModel::data(index, TRoomGridModel::BarValueRole);
        case Qt::DecorationRole:
            if (QIdentityProxyModel::data(index, TRoomGridModel::WarningRole).toBool())
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            return {};
        default: return QIdentityProxyModel::data(index, role);
        }
    }
};

namespace {

// The rows the grid shows at the least, whatever else the page holds.
constexpr int kRowsAlwaysShown = 6;

bool floorMode(const QModelIndex& aIndex)
{
    return aIndex.model() && aIndex.model()->columnCount(aIndex.parent()) == roomgrid::kFloorColumns;
}

bool lossColumn(const QModelIndex& aIndex)
{
    return aIndex.column()
        == (floorMode(aIndex) ? static_cast<int>(roomgrid::fcLoss) : static_cast<int>(roomgrid::rcLoss));
}

// The floor area's editor: a number or a simple expression, with its result shown
// beside it while typing.
class TCalculatorEditor : public QWidget {
public:
    explicit TCalculatorEditor(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("CalculatorEditor"));
        setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("CalculatorEdit"));
        edit->setToolTip(QStringLiteral("Число или выражение: + − * / и скобки"));
        result = new QLabel;
        result->setObjectName(QStringLiteral("CalculatorResult"));
        result->setTextFormat(Qt::PlainText); // an error may quote what was typed
        layout->addWidget(edit, 1);
        layout->addWidget(result);
        setFocusProxy(edit);
        PassTabToEditor(this, edit);
        QObject::connect(edit, &QLineEdit::textChanged, result, [this] { showResult(); });
    }
    void showResult()
    {
        const TArithmeticResult value = EvaluateArithmetic(edit->text());
        result->setText(value.value ? QStringLiteral("= ") + zorvan::FormatFloat(QStringLiteral("0.##"), *value.value)
                                    : value.error);
    }
    QLineEdit* edit = nullptr;
    QLabel* result = nullptr;
};

// A text with an ellipsis button.
class TEllipsisEditor : public QWidget {
public:
    explicit TEllipsisEditor(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("EllipsisEditor"));
        setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("EllipsisText"));
        button = new QToolButton;
        button->setObjectName(QStringLiteral("EllipsisButton"));
        button->setText(QStringLiteral("…"));
        layout->addWidget(edit, 1);
        layout->addWidget(button);
        setFocusProxy(edit);
        PassTabToEditor(this, edit);
    }
    QLineEdit* edit = nullptr;
    QToolButton* button = nullptr;
};

// The grid: Tab and the Left and Right arrows move along a row, as in every grid of the
// program (a tree view would move down, to the parent or into the children).
class TRoomGridView : public QTreeView {
protected:
    // The scroll bars' range measures the text of the rows: a grid that is not on the
    // screen (the window still being built, another page in front) measures when shown.
    void updateGeometries() override
    {
        m_geometriesWaiting = !isVisible();
        if (!m_geometriesWaiting)
            QTreeView::updateGeometries();
    }

    void showEvent(QShowEvent* aEvent) override
    {
        QTreeView::showEvent(aEvent);
        if (m_geometriesWaiting)
            updateGeometries();
    }

    QModelIndex moveCursor(CursorAction aAction, Qt::KeyboardModifiers aModifiers) override
    {
        if (aAction == MoveNext || aAction == MovePrevious) {
            const QModelIndex moved = RowWiseMove(*this, currentIndex(), aAction == MoveNext);
            return moved.isValid() ? moved : currentIndex();
        }
        // Left and Right move to the neighbouring cell of the row, as in every grid: a
        // tree view would move Left to the parent row and Right into the children. At the
        // row's first or last cell, and in a row whose first cell spans it, they keep the
        // tree's meaning.
        if (aAction == MoveLeft || aAction == MoveRight) {
            const QModelIndex current = currentIndex();
            if (current.isValid() && !isFirstColumnSpanned(current.row(), current.parent())) {
                const int step = aAction == MoveRight ? 1 : -1;
                const int columns = model()->columnCount(current.parent());
                for (int column = current.column() + step; column >= 0 && column < columns; column += step)
                    if (!isColumnHidden(column))
                        return current.sibling(current.row(), column);
            }
        }
        return QTreeView::moveCursor(aAction, aModifiers);
    }

private:
    bool m_geometriesWaiting = false;
};

} // namespace

// ---- The delegate -------------------------------------------------------------------------

QWidget* TRoomGridDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    switch (index.data(TRoomGridModel::EditorRole).toInt()) {
    case TRoomGridModel::edSpin: {
        auto* spin = new TDecimalSpinBox(parent);
        spin->setObjectName(QStringLiteral("SpinEditor"));
        spin->setDecimals(index.data(TRoomGridModel::SpinDecimalsRole).toInt());
        spin->setRange(index.data(TRoomGridModel::SpinMinimumRole).toDouble(),
            index.data(TRoomGridModel::SpinMaximumRole).toDouble());
        spin->setSingleStep(index.data(TRoomGridModel::SpinStepRole).toDouble());
        spin->setFrame(false);
        return spin;
    }
    case TRoomGridModel::edCalculator: return new TCalculatorEditor(parent);
    case TRoomGridModel::edList:
    case TRoomGridModel::edSection: {
        // Typing selects the item typed ("Ю" the direction Ю, not the next beginning with Ю).
        auto* combo = new TTypedChoiceComboBox(parent);
        combo->setObjectName(QStringLiteral("ListEditor"));
        const bool section = index.data(TRoomGridModel::EditorRole).toInt() == TRoomGridModel::edSection;
        if (section) {
            // The header of the list, not a choice.
            combo->addItem(QStringLiteral("Помещение находится в секции:"));
            combo->setItemData(0, 0, Qt::UserRole - 1);
        }
        const QStringList choices = index.data(TRoomGridModel::ChoicesRole).toStringList();
        const QStringList notes = index.data(TRoomGridModel::ChoiceNotesRole).toStringList();
        for (qsizetype i = 0; i < choices.size(); ++i) {
            combo->addItem(choices[i]);
            if (i < notes.size()) {
                QString note = notes[i];
                note.remove(QStringLiteral("<B>")).remove(QStringLiteral("</B>"));
                combo->setItemData(combo->count() - 1, note, Qt::ToolTipRole);
            }
        }
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto* self = const_cast<TRoomGridDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    case TRoomGridModel::edEllipsis: {
        auto* editor = new TEllipsisEditor(parent);
        editor->edit->setReadOnly(!floorMode(index));
        const QPersistentModelIndex persistent(index);
        connect(editor->button, &QToolButton::clicked, this, [this, editor, persistent] {
            auto* self = const_cast<TRoomGridDelegate*>(this);
            // The choice may rebuild the grid: the editor goes first, without its text.
            emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
            QTimer::singleShot(0, self, [self, persistent] { emit self->ellipsisClicked(persistent); });
        });
        return editor;
    }
    default: return THtmlItemDelegate::createEditor(parent, option, index);
    }
}

void TRoomGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        spin->setValue(value.toDouble());
        spin->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int at = combo->findText(value.toString());
        combo->setCurrentIndex(at >= 0 ? at : 0);
    } else if (auto* calculator = dynamic_cast<TCalculatorEditor*>(editor)) {
        calculator->edit->setText(zorvan::FormatFloat(QStringLiteral("0.##"), value.toDouble()));
        calculator->edit->selectAll();
    } else if (auto* ellipsis = dynamic_cast<TEllipsisEditor*>(editor)) {
        ellipsis->edit->setText(value.toString());
        ellipsis->edit->selectAll();
    } else {
        THtmlItemDelegate::setEditorData(editor, index);
    }
}

void TRoomGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        spin->interpretText();
        model->setData(index, QString::number(spin->value(), 'g', 15));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const bool section = index.data(TRoomGridModel::EditorRole).toInt() == TRoomGridModel::edSection;
        if (section && combo->currentIndex() <= 0)
            return;
        if (floorMode(index) && index.column() == roomgrid::fcType)
            model->setData(index, combo->currentIndex());
        else
            model->setData(index, combo->currentText());
    } else if (auto* calculator = dynamic_cast<TCalculatorEditor*>(editor)) {
        const TArithmeticResult result = EvaluateArithmetic(calculator->edit->text());
        if (result.value)
            model->setData(index, QString::number(*result.value, 'g', 15));
        else
            emit refused(QStringLiteral("Площадь пола не изменена: ") + result.error);
    } else if (auto* ellipsis = dynamic_cast<TEllipsisEditor*>(editor)) {
        if (!ellipsis->edit->isReadOnly())
            model->setData(index, ellipsis->edit->text());
    } else {
        THtmlItemDelegate::setModelData(editor, model, index);
    }
}

bool TRoomGridDelegate::eventFilter(QObject* aObject, QEvent* aEvent)
{
    // Enter commits and closes the editor before the next key is handled. The toolkit's
    // delegate leaves both to the next turn of the event loop, and a user typing quickly
    // is ahead of it: the arrow and the letter typed for the next row would still reach
    // this editor (a spin box steps its value down, a list picks another direction), the
    // changed value would be committed to this row and the letter lost.
    if (aEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(aEvent);
        auto* editor = qobject_cast<QWidget*>(aObject);
        if (editor && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
    }
    return THtmlItemDelegate::eventFilter(aObject, aEvent);
}

void TRoomGridDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QRect rect = option.rect;
    // The calculator shows its result beside the typed text.
    if (dynamic_cast<TCalculatorEditor*>(editor) || dynamic_cast<TEllipsisEditor*>(editor))
        rect.setWidth(qMax(rect.width(), dynamic_cast<TCalculatorEditor*>(editor) ? 260 : 120));
    editor->setGeometry(rect);
    Q_UNUSED(index);
}

void TRoomGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    THtmlItemDelegate::paint(painter, option, index);
    if (lossColumn(index)) {
        painter->save();
        painter->setPen(QPen(Qt::red, 1));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

// ---- The page ------------------------------------------------------------------------------

TRoomGridPageWidget::TRoomGridPageWidget(TRoomGridPageLogic& aLogic, TFloorPanelWidget* aFloorPanel,
    TRoomPanelWidget* aRoomPanel, TFloorOnGroundPanelWidget* aGroundPanel, TRunCommand aRun, QWidget* aParent)
    : TMainFormPageWidget(aLogic, aParent)
    , m_logic(aLogic)
    , m_floorPanel(aFloorPanel)
    , m_roomPanel(aRoomPanel)
    , m_groundPanel(aGroundPanel)
    , m_run(std::move(aRun))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblInfo = new QLabel;
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText); // the room's number and name as typed
    layout->addWidget(lblInfo);
    layout->addWidget(m_floorPanel);
    layout->addWidget(m_roomPanel);
    TabPomOgr = new TRoomGridView;
    m_header = new TWrappingHeaderView(TabPomOgr);
    m_header->setStretchLastSection(true);
    m_header->setSectionsClickable(true);
    TabPomOgr->setHeader(m_header);
    TabPomOgr->setTabKeyNavigation(true);
    TabPomOgr->setObjectName(QStringLiteral("TabPomOgr"));
    m_viewModel = new TRoomGridViewModel(TabPomOgr);
    m_viewModel->setSourceModel(&m_logic.Model());
    TabPomOgr->setModel(m_viewModel);
    m_delegate = new TRoomGridDelegate(TabPomOgr);
    TabPomOgr->setItemDelegate(m_delegate);
    TabPomOgr->setIndentation(12);
    TabPomOgr->setUniformRowHeights(false);
    TabPomOgr->setAlternatingRowColors(true);
    TabPomOgr->setSelectionBehavior(QAbstractItemView::SelectItems);
    TabPomOgr->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    TabPomOgr->header()->setSectionsMovable(false);
    TabPomOgr->header()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(TabPomOgr, 1);
    layout->addWidget(m_groundPanel);

    connect(&m_logic.Model(), &QAbstractItemModel::modelReset, this, [this] { afterReset(); });
    // The room's total row, come after its first calculation, spans the row as after a fill.
    connect(&m_logic.Model(), &QAbstractItemModel::rowsInserted, this, [this] {
        const QModelIndex total = m_viewModel->mapFromSource(m_logic.Model().TotalRowIndex());
        if (total.isValid())
            TabPomOgr->setFirstColumnSpanned(total.row(), QModelIndex(), true);
    });
    // The current row is what "Из таблицы" deletes: the commands follow it.
    connect(TabPomOgr->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& aIndex) {
        m_logic.SetCurrentIndex(m_viewModel->mapToSource(aIndex));
        m_run([] {});
    });
    connect(TabPomOgr->header(), &QHeaderView::sectionResized, this, [this](int aColumn, int, int aWidth) {
        if (!m_restoringWidths && m_logic.Model().Mode() != TRoomGridModel::TMode::None)
            roomgrid::SaveColumnWidth(m_logic.Model().Mode() == TRoomGridModel::TMode::Floor, aColumn, aWidth);
    });
    connect(m_delegate, &TRoomGridDelegate::ellipsisClicked, this, &TRoomGridPageWidget::ellipsis);
    connect(
        m_delegate, &TRoomGridDelegate::refused, this, [this](const QString& aText) { m_logic.ShowRefusal(aText); });
    // An edit changed the project: the undo command and the caption follow.
    connect(&m_logic.Model(), &QAbstractItemModel::dataChanged, this, [this] { m_run([] {}); });
    connect(m_roomPanel, &TRoomPanelWidget::edited, this, [this] { lblInfo->setText(m_logic.Information()); });
    ShowElement(nullptr);
}

void TRoomGridPageWidget::AddCommands(const QList<QAction*>& aActions)
{
    SetGridContextMenu(TabPomOgr, QStringLiteral("TabPomOgrMenu"), aActions, false);
}

QModelIndex TRoomGridPageWidget::ViewIndex(const QModelIndex& aSourceIndex) const
{
    return m_viewModel->mapFromSource(aSourceIndex);
}

void TRoomGridPageWidget::ShowElement(TElement* aElement)
{
    m_logic.ShowElement(aElement);
    lblInfo->setText(m_logic.Information());
    m_floorPanel->setVisible(m_logic.FloorPanelVisible());
    m_roomPanel->setVisible(m_logic.RoomPanelsVisible());
    // The floor-on-ground panel stays open or folded as the user left it: "Добавить"
    // shows the room anew, and the next room is often described the same way.
    m_groundPanel->setVisible(m_logic.RoomPanelsVisible());
    m_floorPanel->Reload();
    m_roomPanel->Reload();
    m_groundPanel->Reload();
    if (m_viewModel->rowCount() > 0)
        TabPomOgr->setCurrentIndex(m_viewModel->index(0, 1));
}

void TRoomGridPageWidget::afterReset()
{
    const TRoomGridModel::TMode mode = m_logic.Model().Mode();
    if (mode == TRoomGridModel::TMode::None)
        return;
    const bool floor = mode == TRoomGridModel::TMode::Floor;
    TabPomOgr->setRootIsDecorated(!floor);
    const std::vector<int> widths = roomgrid::LoadColumnWidths(floor);
    m_restoringWidths = true;
    for (size_t column = 0; column < widths.size(); ++column)
        TabPomOgr->setColumnWidth(static_cast<int>(column), widths[column] + (column == 0 && !floor ? 12 : 0));
    // No title is cut: a column narrower than its title's longest word is widened, and
    // the titles wrap in the header's height.
    m_header->WidenToTitles();
    m_restoringWidths = false;
    QHeaderView* header = m_header;
    header->setMinimumHeight(floor ? qRound(80 * logicalDpiY() / 96.0) : 0);
    // However the panels around it and the splitters are set, the grid keeps a few rows
    // in sight below its header.
    const int rowHeight = std::max(
        TabPomOgr->fontMetrics().lineSpacing() + 4, m_viewModel->rowCount() > 0 ? TabPomOgr->sizeHintForRow(0) : 0);
    TabPomOgr->setMinimumHeight(header->sizeHint().height() + kRowsAlwaysShown * rowHeight
        + TabPomOgr->horizontalScrollBar()->sizeHint().height() + 2 * TabPomOgr->frameWidth());
    const QModelIndex total = m_viewModel->mapFromSource(m_logic.Model().TotalRowIndex());
    if (total.isValid())
        TabPomOgr->setFirstColumnSpanned(total.row(), QModelIndex(), true);
    TabPomOgr->expandAll();
}

void TRoomGridPageWidget::ellipsis(const QPersistentModelIndex& aIndex)
{
    if (!aIndex.isValid())
        return;
    const QModelIndex source = m_viewModel->mapToSource(aIndex);
    m_run([&] { m_logic.EllipsisClick(source); });
    lblInfo->setText(m_logic.Information());
}
