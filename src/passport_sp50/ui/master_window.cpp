/*
 * Runs the passport wizard as a modal dialog: a parameter grid and a solar radiation grid stacked
 * as two pages, under them a bar of four steps. Prepare loads both grids from the record, working
 * on a copy of its solar values; the user edits through the delegates; SelectStep moves between
 * the pages and, at step 4, closes the dialog; WriteBack then carries the values into the record.
 * Commands, edits and focus changes on the solar page lead to UpdateNavigator, which derives the
 * button states and the prompt afresh from the base and the grid. Prepare must come before exec,
 * and WriteBack after it while the window still exists.
 */
#include "passport_sp50/ui/master_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "passport_sp50/ui/grid_delegate.h"
#include "platform/errors.h"
#include "platform/text_format.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/html_delegate.h"
#include "platform/user_interaction.h"

using namespace Qt::StringLiterals;
using TEditor = TMasterEnPaspGrid::TEditor;

namespace {

// The value column's editors by the row's kind: lists, pickers of described choices and
// spin boxes with the row's bounds; a spin box cleared by the user clears the cell.
class TMasterGridDelegate : public TPassportGridDelegate<TMasterEnPaspGridModel> {
public:
    using TPassportGridDelegate::TPassportGridDelegate;

    // The kind of editor comes from the model's EditorRole, the bounds from the row's static
    // description, so the model's row numbers must match those of TMasterEnPaspGrid::Row. A row of
    // kind None falls through to the base delegate's editor.
    QWidget* createEditor(
        QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        const auto editor = static_cast<TEditor>(aIndex.data(TMasterEnPaspGridModel::EditorRole).toInt());
        const TMasterEnPaspGrid::TRowSpec& spec = TMasterEnPaspGrid::Row(aIndex.row());
        switch (editor) {
        case TEditor::ListA:
        case TEditor::ListB:
        case TEditor::ListScheme: {
            auto* box = new QComboBox(aParent);
            box->addItems(TMasterEnPaspGrid::ListItems(editor));
            box->view()->setMinimumWidth(400);
            return box;
        }
        case TEditor::PickerC:
        case TEditor::PickerD: {
            auto* box = new QComboBox(aParent);
            // The shown text is the caption with its note, while the item's data is the caption
            // alone. The shared setModelData prefers the data, so the note never reaches the cell;
            // the plain lists above carry no data and are written by their text.
            for (const TMasterEnPaspGrid::TChoice& choice : TMasterEnPaspGrid::PickerChoices(editor))
                box->addItem(choice.caption + u" — "_s + choice.note, choice.caption);
            box->setToolTip(TMasterEnPaspGrid::PickerHeader(editor));
            box->view()->setMinimumWidth(editor == TEditor::PickerC ? 350 : 300);
            return box;
        }
        case TEditor::Whole:
        // Whole and real numbers share one box; the row's decimals, bounds and step make the
        // difference.
        case TEditor::Real: return new TDecimalSpinBox(spec.minimum, spec.maximum, spec.decimals, spec.step, aParent);
        case TEditor::None: break;
        }
        return THtmlItemDelegate::createEditor(aParent, aOption, aIndex);
    }

    void initStyleOption(QStyleOptionViewItem* aOption, const QModelIndex& aIndex) const override
    {
        THtmlItemDelegate::initStyleOption(aOption, aIndex);
        // Set after the base call, which fills the option from the model and would otherwise
        // replace the brush.
        if (aIndex.data(TMasterEnPaspGridModel::WarningRole).toBool())
            aOption->backgroundBrush = QBrush(Qt::red);
    }

    // Finds the list item for the cell's text in three tries: by data (the pickers' captions), by
    // shown text, then by the grid's own ListIndex. If the last gives a negative index too, the
    // box opens without a choice, and closing it that way writes nothing.
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        const QString text = aIndex.data(Qt::EditRole).toString();
        if (auto* box = qobject_cast<QComboBox*>(aEditor)) {
            int found = box->findData(text);
            if (found < 0)
                found = box->findText(text);
            if (found < 0)
                found = TMasterEnPaspGrid::ListIndex(
                    static_cast<TEditor>(aIndex.data(TMasterEnPaspGridModel::EditorRole).toInt()), text);
            box->setCurrentIndex(found);
            return;
        }
        if (auto* spin = qobject_cast<TDecimalSpinBox*>(aEditor)) {
            // A text that is no number, an empty one included, leaves the box at its starting
            // value.
            if (const std::optional<double> value = zorvan::ParseFloat(text))
                spin->setValue(*value);
            return;
        }
        THtmlItemDelegate::setEditorData(aEditor, aIndex);
    }

    // Reached from the shared setModelData for editors other than lists. Spin boxes go through
    // Commit, so a refusal by the model is shown; the remaining editors are written by the base
    // delegate.
    void SetOtherModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        auto* spin = qobject_cast<TDecimalSpinBox*>(aEditor);
        if (!spin) {
            THtmlItemDelegate::setModelData(aEditor, aModel, aIndex);
            return;
        }
        QString text = spin->cleanText().trimmed();
        // An emptied box is passed on as an empty text. Otherwise the number is formatted anew
        // from the value, without padding zeros: 12 shown with two decimals goes out as "12".
        if (!text.isEmpty())
            text = zorvan::FormatFloat(u"0.##########"_s, spin->value());
        Commit(aEditor, aModel, aIndex, text);
    }
};

// The solar grid's numbers are typed into the windows' number box, so that "," and "."
// both read as the decimal separator; an emptied cell becomes empty. Radiation is never
// negative; the six decimals keep a value read from the base whole when the editor
// closes unchanged.
class TSolarGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The number box puts its last value back into a blank text as the typing ends
    // (Enter, Tab, the focus leaving), before the commit reads it: whether the user left
    // it blank is noted after each other key and ahead of the box's own handling of
    // those that end the typing.
    bool eventFilter(QObject* aObject, QEvent* aEvent) override
    {
        if (auto* spin = qobject_cast<TDecimalSpinBox*>(aObject)) {
            const QEvent::Type type = aEvent->type();
            bool note = type == QEvent::KeyPress || type == QEvent::FocusOut;
            // Example: 120 is deleted with Backspace. The press notes "not blank", as the text is
            // still there; the release notes "blank"; the press of Enter notes "blank" again
            // before the box handles it. The release of Enter is skipped, because by then the box
            // may show 120 again and the note would be lost.
            if (type == QEvent::KeyRelease) {
                const int key = static_cast<QKeyEvent*>(aEvent)->key();
                note = key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && key != Qt::Key_Backtab;
            }
            if (note)
                spin->setProperty(kBlank, spin->cleanText().trimmed().isEmpty());
        }
        // The base filter turns Enter, Tab and the loss of focus into commit and close, so the
        // note above has to be taken before this call.
        return QStyledItemDelegate::eventFilter(aObject, aEvent);
    }

    QWidget* createEditor(
        QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        // Column 0 is the tick, so a field's number is its column less one. The name gets the
        // ordinary text editor, the radiation fields the number box.
        if (aIndex.column() - 1 == TSolarBase::fName)
            return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
        return new TDecimalSpinBox(0, 1e6, 6, 1, aParent);
    }

    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        if (auto* spin = qobject_cast<TDecimalSpinBox*>(aEditor)) {
            const QVariant value = aIndex.data(Qt::EditRole);
            if (value.isValid())
                spin->setValue(value.toDouble());
            else
                spin->clear();
            // Gives the mark its first value before any key arrives: an empty cell that is opened
            // and left untouched is written back empty, not as the number the box holds.
            spin->setProperty(kBlank, !value.isValid());
            return;
        }
        QStyledItemDelegate::setEditorData(aEditor, aIndex);
    }

    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        if (auto* spin = qobject_cast<TDecimalSpinBox*>(aEditor)) {
            // Either sign of blankness is enough: the mark, for when the box has already restored
            // its number, or the text itself, for when it has not. An invalid QVariant empties the
            // cell, which differs from a typed 0.
            const bool blank = spin->property(kBlank).toBool() || spin->cleanText().trimmed().isEmpty();
            aModel->setData(aIndex, blank ? QVariant() : QVariant(spin->value()));
        } else {
            QStyledItemDelegate::setModelData(aEditor, aModel, aIndex);
        }
        // Success is judged by LastError being empty, not by what setData returns, so the model
        // must leave it empty after a write that went through.
        const QString error = static_cast<TSolarBaseModel*>(aModel)->LastError();
        if (!error.isEmpty()) {
            const zorvan::DialogOwnerScope owner(aEditor->window());
            ShowPassportError(error);
        }
    }

private:
    static constexpr const char* kBlank = "zorvanBlank";
};

// The editor open in aGrid (the grids' viewports hold no other widgets); nullptr when
// none.
QWidget* OpenEditor(QTableView* aGrid)
{
    // Only direct children count, as a spin box holds a line edit of its own. Hidden ones are
    // passed over because the view hides an editor on closing and deletes it later; counting it
    // would keep the navigator in its editing state.
    for (QWidget* child : aGrid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return child;
    return nullptr;
}

// Ends the editor open in aGrid, if any: committing what was typed, or dropping it.
void EndOpenEditor(QTableView* aGrid, bool aCommit)
{
    // Emits the delegate's own signals, to which the view is connected, so the editor ends as it
    // would by keyboard. The commit has to come first, since closing releases the editor. A
    // refused value is reported during the commit, and the editor closes all the same.
    QWidget* editor = OpenEditor(aGrid);
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = aGrid->itemDelegate();
    if (aCommit)
        emit delegate->commitData(editor);
    emit delegate->closeEditor(
        editor, aCommit ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
}

// The caption is the first line of a step button and also its object name, the description is the
// second line, the hint the tooltip.
struct TStepText {
    const char* caption;
    const char* description;
    const char* hint;
};

// Entry s belongs to step s + 1; the constructor's loop and m_stepButtons keep this order.
const TStepText kSteps[] = {
    {"Шаг 1", "Общие данные о здании", "Общие данные о здании, температура, назначение"},
    {"Шаг 2", "Объемно-планировочные показатели", "Геометрические показатели, объемы и площади"},
    {"Шаг 3", "Данные о солнечной радиации", "Данные о солнечной радиации"},
    {"Шаг 4", "Готово, приступить к расчёту", "Готово"},
};

} // namespace

// m_expanded has one flag for each grid row, not for each group, so a heading's row number indexes
// it directly; all groups start unfolded.
TfrmMasterEnPasp::TfrmMasterEnPasp(QWidget* aParent)
    : QDialog(aParent)
    , m_expanded(TMasterEnPaspGrid::kRowCount, true)
{
    setObjectName(u"frmMasterEnPasp"_s);
    setWindowTitle(u"Мастер подготовки энергопаспорта"_s);
    resize(691, 660);

    auto* title = new QLabel(u"Данные для подготовки энергопаспорта"_s);
    title->setObjectName(u"lblTitle"_s);
    title->setFixedHeight(50);
    title->setContentsMargins(12, 0, 0, 0);
    title->setStyleSheet(u"QLabel { background: #1f5f9f; color: white; font-weight: bold; font-size: 16pt; }"_s);

    m_pages = new QStackedWidget;
    auto* parameterPage = new QWidget;
    auto* solarPage = new QWidget;
    BuildParameterPage(parameterPage);
    BuildSolarPage(solarPage);
    // The order fixes the page numbers used by GoToRow and SelectStep: 0 for the parameters, 1 for
    // the solar base.
    m_pages->addWidget(parameterPage);
    m_pages->addWidget(solarPage);

    auto* steps = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int s = 0; s < 4; ++s) {
        auto* button = new QToolButton;
        button->setObjectName(QString::fromUtf8(kSteps[s].caption));
        button->setText(QString::fromUtf8(kSteps[s].caption) + u"\n"_s + QString::fromUtf8(kSteps[s].description));
        button->setToolTip(QString::fromUtf8(kSteps[s].hint));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        group->addButton(button);
        steps->addWidget(button);
        m_stepButtons.append(button);
        // The click has already checked this button by itself. SelectStep then checks the one for
        // the step really reached: when CanFinish turns step 4 down, the button of step 2 ends up
        // checked.
        connect(button, &QToolButton::clicked, this, [this, s] {
            const zorvan::DialogOwnerScope owner(this);
            SelectStep(s + 1);
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(title);
    layout->addWidget(m_pages, 1);
    layout->addLayout(steps);
}

TfrmMasterEnPasp::~TfrmMasterEnPasp()
{
    // The grids' editors and focus go away with the child widgets, after this class's
    // members: the application's focus signal must no longer reach the navigator then.
    disconnect(qApp, nullptr, this, nullptr);
}

void TfrmMasterEnPasp::BuildParameterPage(QWidget* aPage)
{
    m_grid = new QTableView;
    m_grid->setObjectName(u"grdEP1"_s);
    m_gridModel = new TMasterEnPaspGridModel(m_gridData, this);
    m_grid->setModel(m_gridModel);
    auto* delegate = new TMasterGridDelegate(m_grid);
    delegate->SetWordWrap(true);
    m_grid->setItemDelegate(delegate);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->setColumnWidth(0, 20);
    m_grid->setColumnWidth(2, 150);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // A heading has no value of its own, so its text takes the name and value columns together.
    for (const TMasterEnPaspGrid::TGroup& g : TMasterEnPaspGrid::Groups())
        m_grid->setSpan(g.heading, 1, 1, 2);
    // Heights follow the wrapped text, so Prepare repeats this once the record's values are in.
    m_grid->resizeRowsToContents();

    // A click on a heading's marker folds or unfolds its group; a click below the
    // geometry heading is step 2, above it step 1.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& aIndex) {
        const TMasterEnPaspGrid::TRowSpec& spec = TMasterEnPaspGrid::Row(aIndex.row());
        if (spec.heading && aIndex.column() == 0)
            ShowGroup(aIndex.row(), !m_expanded[aIndex.row()]);
        // The step is set here directly, not through SelectStep, which would scroll the grid and
        // move the current cell away from the one clicked.
        const int step = aIndex.row() >= TMasterEnPaspGrid::kRowГеометрия ? 2 : 1;
        m_step = step;
        m_stepButtons[step - 1]->setChecked(true);
    });
    auto* layout = new QVBoxLayout(aPage);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_grid);
}

void TfrmMasterEnPasp::BuildSolarPage(QWidget* aPage)
{
    m_sunGrid = new QTableView;
    m_sunGrid->setObjectName(u"dbSunrad"_s);
    m_sunModel = new TSolarBaseModel(m_solar, this);
    m_sunGrid->setModel(m_sunModel);
    m_sunGrid->setItemDelegate(new TSolarGridDelegate(m_sunGrid));
    m_sunGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sunGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sunGrid->setColumnWidth(0, 20);
    m_sunGrid->setColumnWidth(1, 220);
    m_sunGrid->verticalHeader()->hide();

    auto* bar = new QToolBar;
    bar->setObjectName(u"navSunrad"_s);
    // Each command says what it does under its icon; the hint says it in full.
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Adds one command to the bar. Its run is wrapped so that messages appear over the wizard and
    // the button states are refreshed afterwards. The object name is also the key by which
    // UpdateNavigator finds the action: a name changed in one place alone would silently leave
    // that button's state unmanaged.
    const auto add = [&](const QString& aName, const QString& aCaption, const QString& aText,
                         QStyle::StandardPixmap aIcon, std::function<void()> aRun) {
        QAction* action = bar->addAction(style()->standardIcon(aIcon), aCaption);
        action->setObjectName(aName);
        action->setToolTip(aText);
        connect(action, &QAction::triggered, this, [this, aRun] {
            const zorvan::DialogOwnerScope owner(this);
            aRun();
            UpdateNavigator();
        });
        m_navigator.append(action);
    };
    const auto current = [this] { return m_sunGrid->currentIndex().isValid() ? m_sunGrid->currentIndex().row() : -1; };
    // Rows out of range are ignored, so callers need no checks: with 5 rows, "next" from row 4
    // asks for 5 and stays put. With no current row current() gives -1, and "next" goes to row 0.
    const auto goTo = [this](int aRow) {
        if (aRow >= 0 && aRow < m_solar.RowCount())
            m_sunGrid->setCurrentIndex(m_sunModel->index(aRow, 1));
    };
    add(u"btnDelete"_s, u"Удалить"_s, u"Удалить запись"_s, QStyle::SP_TrashIcon,
        [=, this] { m_sunModel->RemoveRecord(current()); });
    // The new row is taken to be the last one; it becomes current and its name cell opens for
    // typing at once.
    add(u"btnInsert"_s, u"Вставить"_s, u"Вставить запись"_s, QStyle::SP_FileIcon, [=, this] {
        m_sunModel->AppendRecord();
        goTo(m_solar.RowCount() - 1);
        m_sunGrid->edit(m_sunModel->index(m_solar.RowCount() - 1, 1));
    });
    add(u"btnPrior"_s, u"Назад"_s, u"Предыдущая запись"_s, QStyle::SP_ArrowUp, [=] { goTo(current() - 1); });
    add(u"btnNext"_s, u"Вперёд"_s, u"Следующая запись"_s, QStyle::SP_ArrowDown, [=] { goTo(current() + 1); });
    add(u"btnCancel"_s, u"Отменить"_s, u"Отменить редактирование"_s, QStyle::SP_DialogCancelButton,
        [this] { EndOpenEditor(m_sunGrid, false); });
    add(u"btnEdit"_s, u"Изменить"_s, u"Редактировать запись"_s, QStyle::SP_FileDialogDetailedView, [=, this] {
        const QModelIndex index = m_sunGrid->currentIndex();
        // The tick column is no place for typing, so editing from there opens the name of the same
        // row.
        if (index.isValid())
            m_sunGrid->edit(index.column() == 0 ? m_sunModel->index(index.row(), 1) : index);
    });
    add(u"btnFirst"_s, u"Первая"_s, u"Переход на первую запись"_s, QStyle::SP_MediaSkipBackward, [=] { goTo(0); });
    add(u"btnPost"_s, u"Закрепить"_s, u"Закрепить редактирование"_s, QStyle::SP_DialogApplyButton,
        [this] { EndOpenEditor(m_sunGrid, true); });
    add(u"btnLast"_s, u"Последняя"_s, u"Переход на последнюю запись"_s, QStyle::SP_MediaSkipForward,
        [=, this] { goTo(m_solar.RowCount() - 1); });
    add(u"btnSaveAsMast"_s, u"Сохранить"_s, u"Сохранить базу солнечной радиации"_s, QStyle::SP_DialogSaveButton,
        [this] { SaveSolarBase(); });
    // The current row, the row count and the cell values all feed the button states or the prompt,
    // hence a connection for each. A row removed by the delete command is covered by the refresh
    // that follows every command.
    connect(m_sunGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateNavigator(); });
    connect(m_sunModel, &QAbstractItemModel::modelReset, this, [this] { UpdateNavigator(); });
    connect(m_sunModel, &QAbstractItemModel::rowsInserted, this, [this] { UpdateNavigator(); });
    connect(m_sunModel, &QAbstractItemModel::dataChanged, this, [this] { UpdateNavigator(); });
    // An editor opening or closing moves the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateNavigator(); });

    // What the user still has to do for a settlement added to the base.
    m_sunPrompt = new QLabel;
    m_sunPrompt->setObjectName(u"lblSunPrompt"_s);
    m_sunPrompt->setTextFormat(Qt::PlainText);
    m_sunPrompt->setWordWrap(true);
    m_sunPrompt->setStyleSheet(u"QLabel { color: #a00000; font-weight: bold; }"_s);
    m_sunPrompt->hide();

    auto* layout = new QVBoxLayout(aPage);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(bar);
    layout->addWidget(m_sunPrompt);
    layout->addWidget(m_sunGrid);
    UpdateNavigator();
}

// Gives nullptr for an unknown name, so callers have to test the result.
QAction* TfrmMasterEnPasp::NavigatorAction(const QString& aName) const
{
    for (QAction* action : m_navigator)
        if (action->objectName() == aName)
            return action;
    return nullptr;
}

// Works everything out from the present state and keeps none, so it may be called at any moment
// after BuildSolarPage has created the grid and the prompt label. While an editor is open, of the
// buttons handled here only cancel and post are enabled. Otherwise, with 3 rows and row 2 current,
// first and previous are enabled, next and last are not; with no current row (-1) it is the other
// way round.
void TfrmMasterEnPasp::UpdateNavigator()
{
    const int rows = m_solar.RowCount();
    const int row = m_sunGrid->currentIndex().isValid() ? m_sunGrid->currentIndex().row() : -1;
    const bool editing = OpenEditor(m_sunGrid) != nullptr;
    const auto set = [this](const QString& aName, bool aEnabled) {
        if (QAction* action = NavigatorAction(aName))
            action->setEnabled(aEnabled);
    };
    set(u"btnDelete"_s, !editing && rows > 0);
    set(u"btnInsert"_s, !editing);
    set(u"btnPrior"_s, !editing && rows > 0 && row > 0);
    set(u"btnNext"_s, !editing && rows > 0 && row < rows - 1);
    set(u"btnFirst"_s, !editing && rows > 0 && row > 0);
    set(u"btnLast"_s, !editing && rows > 0 && row < rows - 1);
    set(u"btnEdit"_s, !editing && rows > 0);
    set(u"btnCancel"_s, editing);
    set(u"btnPost"_s, editing);
    // The prompt is read again on each refresh, so it changes or disappears as the user fills in
    // and ticks the added row.
    const QString prompt = m_solar.Prompt();
    m_sunPrompt->setText(prompt);
    m_sunPrompt->setVisible(!prompt.isEmpty());
}

// Turns a failed write into a message and false; SelectStep relies on that to keep the wizard
// open.
bool TfrmMasterEnPasp::SaveSolarBase()
{
    try {
        m_solar.Save();
    } catch (const zorvan::Exception& error) {
        ShowPassportError(error.message());
        return false;
    }
    return true;
}

void TfrmMasterEnPasp::Prepare(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord, const QString& aBaseFolder)
{
    m_record = aRecord;
    // The wizard works on a copy of the solar values: opening the base copies the
    // settlement's row into them, and that must not reach the record on cancel.
    auto copy = std::make_shared<TСолнечРадImpl>();
    // Without a record, or with a record that has no solar values, the copy simply stays empty.
    if (const std::shared_ptr<IСолнечРад> solar = aRecord ? aRecord->GetСолнечРад() : nullptr) {
        copy->SetНаселенныйПункт(solar->GetНаселенныйПункт());
        copy->SetВеличСолнечРадС(solar->GetВеличСолнечРадС());
        copy->SetВеличСолнечРадСВ(solar->GetВеличСолнечРадСВ());
        copy->SetВеличСолнечРадВЗ(solar->GetВеличСолнечРадВЗ());
        copy->SetВеличСолнечРадЮВЮЗ(solar->GetВеличСолнечРадЮВЮЗ());
        copy->SetВеличСолнечРадЮ(solar->GetВеличСолнечРадЮ());
        copy->SetВеличСолнечРадГор(solar->GetВеличСолнечРадГор());
    }
    m_solarRecord = copy;
    // May raise, and then the parameter grid below is not loaded; ShowMaster lets the exception
    // pass, so the window is never shown.
    const int current = m_solar.LoadSunDataToSunGrid(m_solarRecord, aBaseFolder);
    // The reload has to precede the choice of the current row, since a model reset drops the
    // view's current index. An empty table gives -1 and no row is chosen.
    m_sunModel->Reload();
    if (current >= 0)
        m_sunGrid->setCurrentIndex(m_sunModel->index(current, 1));
    m_gridData.LoadDataToGrid(aRecord);
    m_gridModel->Reload();
    m_grid->resizeRowsToContents();
    UpdateNavigator();
}

// The parameter grid goes first: if one of its values is refused, the function leaves before the
// solar values are touched.
bool TfrmMasterEnPasp::WriteBack()
{
    if (!m_record)
        return false;
    const QString error = m_gridData.LoadGridToData(*m_record);
    if (!error.isEmpty()) {
        ShowPassportError(error);
        return false;
    }
    // Missing radiation values are only told to the user here; the call returns nothing, so the
    // writing goes on with them as 0.
    m_solar.LoadSunGridToSunData(*m_solarRecord);
    std::shared_ptr<IСолнечРад> target = m_record->GetСолнечРад();
    if (!target) {
        // A record without a solar object takes over the wizard's copy itself, so nothing is left
        // to transfer.
        m_record->SetСолнечРад(m_solarRecord);
        return true;
    }
    // An existing solar object is filled in place, not replaced, so other holders of the same
    // pointer see the new values.
    target->SetНаселенныйПункт(m_solarRecord->GetНаселенныйПункт());
    target->SetВеличСолнечРадС(m_solarRecord->GetВеличСолнечРадС());
    target->SetВеличСолнечРадСВ(m_solarRecord->GetВеличСолнечРадСВ());
    target->SetВеличСолнечРадВЗ(m_solarRecord->GetВеличСолнечРадВЗ());
    target->SetВеличСолнечРадЮВЮЗ(m_solarRecord->GetВеличСолнечРадЮВЮЗ());
    target->SetВеличСолнечРадЮ(m_solarRecord->GetВеличСолнечРадЮ());
    target->SetВеличСолнечРадГор(m_solarRecord->GetВеличСолнечРадГор());
    return true;
}

int TfrmMasterEnPasp::CurrentPage() const
{
    return m_pages->currentIndex();
}

// Works in two passes because groups can lie inside each other. Example: a group headed by row 2
// runs to row 10 and holds a folded group of rows 4 to 6. Unfolding row 2 shows rows 3 to 10, then
// the second pass hides 5 and 6 again. A heading is not hidden by its own group.
void TfrmMasterEnPasp::ShowGroup(int aHeading, bool aExpanded)
{
    m_expanded[aHeading] = aExpanded;
    for (const TMasterEnPaspGrid::TGroup& g : TMasterEnPaspGrid::Groups()) {
        if (g.heading != aHeading)
            continue;
        for (int r = g.heading + 1; r <= g.last; ++r)
            m_grid->setRowHidden(r, !aExpanded);
    }
    // Folded groups inside an unfolded one stay folded.
    for (const TMasterEnPaspGrid::TGroup& g : TMasterEnPaspGrid::Groups()) {
        if (!m_expanded[g.heading])
            for (int r = g.heading + 1; r <= g.last; ++r)
                m_grid->setRowHidden(r, true);
    }
}

// Scrolls aTopRow to the top and then makes the value cell of aRow current, so a row can be chosen
// with its heading still in view above it. Rows in folded groups should be unfolded first, as
// SelectStep does for the geometry.
void TfrmMasterEnPasp::GoToRow(int aRow, int aTopRow)
{
    m_pages->setCurrentIndex(0);
    m_grid->scrollTo(m_gridModel->index(aTopRow, 2), QAbstractItemView::PositionAtTop);
    m_grid->setCurrentIndex(m_gridModel->index(aRow, 2));
}

// Numbers below 1 count as step 1 and numbers above 3 as the finish. m_step is set to the step
// really reached, which the last line uses to check the matching button.
void TfrmMasterEnPasp::SelectStep(int aStep)
{
    // An open editor commits first, so that the gate sees what was typed.
    EndOpenEditor(m_grid, true);
    EndOpenEditor(m_sunGrid, true);
    if (aStep <= 1) {
        m_step = 1;
        GoToRow(1, 1);
    } else if (aStep == 2) {
        m_step = 2;
        // The order of the groups does not matter: a group hidden again because its outer one is
        // still folded reappears when the outer one is unfolded.
        for (const TMasterEnPaspGrid::TGroup& g : TMasterEnPaspGrid::Groups())
            ShowGroup(g.heading, true);
        GoToRow(TMasterEnPaspGrid::kRowГеометрия, TMasterEnPaspGrid::kRowГеометрия);
    } else if (aStep == 3) {
        m_step = 3;
        m_pages->setCurrentIndex(1);
    } else {
        // Turned down, the finish leads back to the geometry with everything unfolded, the current
        // cell on the row kRowОбъемЖилой and the geometry heading at the top.
        if (!m_gridData.CanFinish()) {
            m_step = 2;
            for (const TMasterEnPaspGrid::TGroup& g : TMasterEnPaspGrid::Groups())
                ShowGroup(g.heading, true);
            GoToRow(TMasterEnPaspGrid::kRowОбъемЖилой, TMasterEnPaspGrid::kRowГеометрия);
        } else {
            m_step = 4;
            // The base is saved before the dialog is accepted: if the write fails, the wizard
            // stays open with the edits still in memory, and the user can try again or cancel.
            if (m_solar.HasChanges() && !SaveSolarBase())
                return;
            accept();
            return;
        }
    }
    m_stepButtons[m_step - 1]->setChecked(true);
}

// Each showing starts at step 1, so the grid's position and the checked button agree from the
// outset.
void TfrmMasterEnPasp::showEvent(QShowEvent* aEvent)
{
    QDialog::showEvent(aEvent);
    SelectStep(1);
}

// False means either that the user cancelled or that WriteBack refused a value; in the second case
// the reason has been shown. On cancel the record is untouched, because the edits live in the
// window's own members and go away with it.
bool TfrmMasterEnPasp::ShowMaster(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord,
    const std::shared_ptr<IZorvanAddToProtocol>& /*aProtocol*/, const QString& aBaseFolder, QWidget* aParent)
{
    TfrmMasterEnPasp window(aParent);
    window.Prepare(aRecord, aBaseFolder);
    {
        // Whatever is asked while the wizard runs is shown over it.
        const zorvan::DialogOwnerScope owner(&window);
        if (window.exec() != QDialog::Accepted)
            return false;
    }
    // The wizard is closed: what the writing back tells goes over the window that opened it.
    return window.WriteBack();
}
