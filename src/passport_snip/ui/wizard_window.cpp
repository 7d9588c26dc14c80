/*
 * Shows the wizard's step list beside a stack of four pages and carries what the user enters to
 * m_logic, which holds the data; the widgets display copies read back from it. Start has to follow
 * construction, because the constructor only builds the widgets, while Start prepares the logic,
 * fills the pages and shows the window. After that a click or key on the step list goes through
 * StepClick, where the logic runs the step and answers with the page to show. A negative answer
 * means the calculation is done, so the dialog emits Calculated and closes. Edits in the grids go
 * straight to the logic through each model's callback, and refresh() reloads the grids and climate
 * fields after each successful step.
 */
#include "passport_snip/ui/wizard_window.h"

#include <QAbstractTableModel>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "passport_snip/ui/pasp_grid_model.h"
#include "platform/help.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"

// The solar base with a tick column; one record may be ticked.
class TSolarModel : public QAbstractTableModel {
public:
    // Keeps only a reference to the logic and copies no records, so the table follows the logic's
    // current base. When records are added or removed, the views must be told through Refresh().
    explicit TSolarModel(TEnergoVibFormLogic& aLogic, QObject* aParent)
        : QAbstractTableModel(aParent)
        , m_logic(aLogic)
    {
    }
    // A valid parent means a cell, and cells of a flat table have no children. Without a loaded
    // base there are no rows either, which is why data() can use SolarBase() without checking it:
    // no valid index exists then.
    int rowCount(const QModelIndex& aParent = QModelIndex()) const override
    {
        return aParent.isValid() || !m_logic.SolarBase() ? 0 : m_logic.SolarBase()->Count();
    }
    // The eight columns are the tick, the name and six radiation values. This count, the titles in
    // headerData() and the values array in data() must change together.
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override { return aParent.isValid() ? 0 : 8; }
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        static const char* const titles[] = {"", "Населённый пункт", "Горизонт.", "С", "СВ, СЗ", "В, З", "ЮВ, ЮЗ", "Ю"};
        if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < 8)
            return QString::fromUtf8(titles[aSection]);
        return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
    }
    QVariant data(const QModelIndex& aIndex, int aRole) const override
    {
        if (!aIndex.isValid())
            return {};
        // The tick column answers the check state role alone, so the cell shows a box and no text.
        // The state is derived from TickedRow() on each call and is not stored in the model.
        if (aIndex.column() == 0)
            return aRole == Qt::CheckStateRole
                ? QVariant(aIndex.row() == m_logic.TickedRow() ? Qt::Checked : Qt::Unchecked)
                : QVariant();
        if (aRole != Qt::DisplayRole && aRole != Qt::EditRole)
            return {};
        // The values start at column 2, hence the offset: column 2 reads values[0], GorPol, and
        // column 7 reads values[5], U. The order of the array has to match the titles.
        const TSnipSunRecord r = m_logic.SolarBase()->Record(aIndex.row());
        const double values[] = {r.GorPol, r.C, r.CVCZ, r.VZ, r.UVUZ, r.U};
        if (aIndex.column() == 1)
            return r.Name;
        // The editor gets the whole value, so that leaving it unchanged changes nothing.
        return zorvan::FormatFloat(
            aRole == Qt::EditRole ? QStringLiteral("0.########") : QStringLiteral("0.##"), values[aIndex.column() - 2]);
    }
    // Handles two kinds of change: a tick in column 0 under the check state role, and typed text
    // in the other columns under the edit role. Other combinations return false, which tells the
    // view that nothing was stored.
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) override
    {
        if (!aIndex.isValid())
            return false;
        if (aIndex.column() == 0) {
            if (aRole != Qt::CheckStateRole)
                return false;
            m_logic.TickSolar(aIndex.row(), aValue.toInt() == Qt::Checked);
            // Ticking one record can take the tick from another row, so the whole column is
            // announced as changed, not just the clicked cell.
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
            return true;
        }
        if (aRole != Qt::EditRole)
            return false;
        // A value that does not fit is refused with the reason; the cell keeps its value.
        const bool written = zorvan::RunShowingFailure(
            [&] { m_logic.SetSolarValue(aIndex.row(), aIndex.column() - 1, aValue.toString()); });
        if (written)
            emit dataChanged(index(aIndex.row(), 0), index(aIndex.row(), columnCount() - 1));
        return written;
    }
    // Column 0 can be ticked but not edited, so typing there opens no text editor. An invalid
    // index has column -1 and reaches the second test, which keeps it from being marked editable.
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override
    {
        Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (aIndex.column() == 0)
            result |= Qt::ItemIsUserCheckable;
        else if (aIndex.isValid())
            result |= Qt::ItemIsEditable;
        return result;
    }
    // A full reset makes the views ask for the row count and all cells again. It also drops the
    // current cell and any open editor, so callers select a cell only after it.
    void Refresh()
    {
        beginResetModel();
        endResetModel();
    }

private:
    // Not owned; this is the logic of the wizard that creates the model.
    TEnergoVibFormLogic& m_logic;
};

namespace {

// Sets up the look shared by the two input grids. A QTableView takes ownership of neither its
// model nor its delegate, so the caller must give both a parent that frees them.
QTableView* MakeGrid(TPaspGridModel* aModel, TPaspChoiceDelegate* aDelegate, QWidget* aParent)
{
    auto* view = new QTableView(aParent);
    view->setModel(aModel);
    view->setItemDelegate(aDelegate);
    // Row 0 is a heading merged across both columns. The edit rules of the models given here agree
    // with this by allowing edits only from row 1 on.
    view->setSpan(0, 0, 1, 2);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setColumnWidth(0, 370);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setWordWrap(true);
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    return view;
}

} // namespace

// Builds the widgets without filling them from the logic; that is left to Start(). The page stack
// must exist before the build functions run, since they use it as the parent of their pages.
TEnergoVibForm::TEnergoVibForm(
    TZorvan_Enrgo_Pasp* aPasp, std::function<void(const QString&)> aProjectChanging, QWidget* aParent)
    : QDialog(aParent)
    , m_logic(aPasp, std::move(aProjectChanging))
{
    // Qt deletes the dialog once a close is accepted, so it must be created with new, and whoever
    // keeps a pointer to it needs one that notices the deletion, such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Мастер"));
    resize(900, 600);

    QToolBar* toolbar = buildToolbar();
    buildSteps();
    m_pages = new QStackedWidget(this);
    // The order of these calls sets the page indexes: rooms 0, input 1, constructions 2, solar 3.
    // StepClick() passes the page number from the logic straight to the stack, so reordering them
    // would show the wrong page.
    m_pages->addWidget(buildRoomsPage());
    m_pages->addWidget(buildInputPage());
    m_pages->addWidget(buildConstructionsPage());
    m_pages->addWidget(buildSolarPage());

    auto* body = new QHBoxLayout;
    body->addWidget(m_steps);
    body->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addLayout(body, 1);
}

// The help and save actions run inside RunShowingFailure, so a failure is reported to the user and
// does not escape into Qt's event handling. Exit goes through close() and therefore through the
// question in closeEvent().
QToolBar* TEnergoVibForm::buildToolbar()
{
    auto* toolbar = new QToolBar(this);
    QAction* na = toolbar->addAction(QStringLiteral("Задать вручную na"), this, &TEnergoVibForm::askNa);
    na->setToolTip(QStringLiteral("Средняя кратность воздухообмена здания за отопительный период"));
    toolbar->addAction(QStringLiteral("Калькулятор"), this, &TEnergoVibForm::startCalculator);
    QAction* help = toolbar->addAction(QStringLiteral("Справка"), [this] {
        const zorvan::DialogOwnerScope owner(this);
        zorvan::RunShowingFailure([] { zorvan::ShowHelp(QStringLiteral("passport_snip_wizard")); });
    });
    help->setToolTip(QStringLiteral("Вызов справки"));
    help->setShortcut(QKeySequence::HelpContents);
    QAction* save = toolbar->addAction(QStringLiteral("Сохранить"), [this] {
        const zorvan::DialogOwnerScope owner(this);
        zorvan::RunShowingFailure([this] { m_logic.SavePasp(); });
    });
    save->setToolTip(QStringLiteral("Сохранить изменения в базе"));
    QAction* saveAs = toolbar->addAction(QStringLiteral("Сохранить как"), [this] {
        const zorvan::DialogOwnerScope owner(this);
        zorvan::RunShowingFailure([this] { m_logic.SaveAsMast(); });
    });
    saveAs->setToolTip(QStringLiteral("Сохранить базу солнечной радиации в папку пользователя"));
    QAction* exit = toolbar->addAction(QStringLiteral("Выход"), this, &QDialog::close);
    exit->setToolTip(QStringLiteral("Выйти из Мастера"));
    return toolbar;
}

void TEnergoVibForm::buildSteps()
{
    m_steps = new QListWidget(this);
    // The items start empty because refreshSteps() writes their text, which depends on the current
    // step.
    for (int step = 0; step < TEnergoVibFormLogic::kSteps; ++step)
        m_steps->addItem(QString());
    m_steps->setFixedWidth(240);
    // A key on the list acts as a click on its current step (eventFilter).
    m_steps->installEventFilter(this);
    // The click signal is used and not a change of the current row, because refreshSteps() sets
    // the current row itself and would otherwise start the step again. Keys do not raise this
    // signal in the same way, so eventFilter() covers them.
    connect(
        m_steps, &QListWidget::itemClicked, this, [this](QListWidgetItem* aItem) { StepClick(m_steps->row(aItem)); });
    refreshSteps(0);
}

// The first page: the rooms left out of the calculation, the project's year and the site's climate.
QWidget* TEnergoVibForm::buildRoomsPage()
{
    auto* page1 = new QWidget(m_pages);
    auto* columns1 = new QHBoxLayout(page1);
    columns1->addLayout(buildExcludeColumn(page1), 1);
    auto* layout1 = new QVBoxLayout;
    columns1->addLayout(layout1, 1);
    layout1->addWidget(
        new QLabel(QStringLiteral("Год выпуска проекта влияет на выбор нормируемых показателей    "), page1));
    m_calendar = new QCalendarWidget(page1);
    layout1->addWidget(m_calendar);
    layout1->addWidget(buildClimateBox(page1));
    layout1->addStretch();
    // Start() also triggers this when it sets a date other than the one selected, which only hands
    // the logic back the date it has just supplied.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
        [this] { m_logic.SetCalendar(m_calendar->selectedDate()); });
    return page1;
}

// Builds the tree empty; loadTree() fills it. Ticks reach the logic through treeItemChanged(),
// while the two marking buttons change the logic first and then rebuild the tree from it.
QVBoxLayout* TEnergoVibForm::buildExcludeColumn(QWidget* aPage)
{
    auto* treeColumn = new QVBoxLayout;
    auto* treeLabel = new QLabel(QStringLiteral("Исключить помещения из расчёта"), aPage);
    treeColumn->addWidget(treeLabel);
    m_tree = new QTreeWidget(aPage);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setToolTip(QStringLiteral("Отметить исключаемые из расчета объекты"));
    treeLabel->setBuddy(m_tree);
    connect(m_tree, &QTreeWidget::itemChanged, this, &TEnergoVibForm::treeItemChanged);
    treeColumn->addWidget(m_tree, 1);
    auto* treeButtons = new QHBoxLayout;
    // Pairs each button with an action of the dialog: the click triggers the action and the action
    // runs the function, so both ways in share one handler.
    auto addTreeAction = [&](const QString& aText, const QString& aHint, std::function<void()> aRun) {
        auto* action = new QAction(aText, this);
        action->setToolTip(aHint);
        connect(action, &QAction::triggered, this, std::move(aRun));
        auto* button = new QPushButton(aText, aPage);
        button->setToolTip(aHint);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        treeButtons->addWidget(button);
    };
    addTreeAction(
        QStringLiteral("Свернуть"), QStringLiteral("Свернуть все узлы в дереве"), [this] { m_tree->collapseAll(); });
    addTreeAction(
        QStringLiteral("Развернуть"), QStringLiteral("Развернуть все узлы в дереве"), [this] { m_tree->expandAll(); });
    // Rebuilding the tree from the logic avoids a separate SetExcluded() call for each item. It
    // also opens every node again, because loadTree() ends by expanding the tree.
    addTreeAction(QStringLiteral("Отметить"), QStringLiteral("Отметить все помещения"), [this] {
        m_logic.SelectAll(true);
        loadTree();
    });
    addTreeAction(QStringLiteral("Снять метки"), QStringLiteral("Снять метки со всех помещений"), [this] {
        m_logic.SelectAll(false);
        loadTree();
    });
    treeColumn->addLayout(treeButtons);
    return treeColumn;
}

// The field number ties together the title, the edit, its object name and its slot in
// m_climateEdits; field 0, for example, is named climate0.
QGroupBox* TEnergoVibForm::buildClimateBox(QWidget* aPage)
{
    auto* climate = new QGroupBox(QStringLiteral("Климатические данные района строительства"), aPage);
    auto* climateForm = new QFormLayout(climate);
    for (int field = 0; field < TEnergoVibFormLogic::kClimateFields; ++field) {
        auto* edit = new QLineEdit(climate);
        edit->setObjectName(QStringLiteral("climate%1").arg(field));
        auto* label = new QLabel(TEnergoVibFormLogic::ClimateTitle(field), climate);
        label->setWordWrap(true);
        label->setBuddy(edit);
        climateForm->addRow(label, edit);
        // editingFinished comes on Enter or when the edit loses focus. The text is then read back
        // from the logic, so the edit shows what the logic holds and not simply what was typed.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
            m_logic.SetClimateText(field, edit->text());
            edit->setText(m_logic.ClimateText(field));
        });
        m_climateEdits[field] = edit;
    }
    m_climateNote = new QLabel(climate);
    m_climateNote->setWordWrap(true);
    m_climateNote->setStyleSheet(QStringLiteral("color: #C00000"));
    climateForm->addRow(m_climateNote);
    return climate;
}

// The second page: the first input grid.
QWidget* TEnergoVibForm::buildInputPage()
{
    m_model1 = new TPaspGridModel(
        m_logic.DopVvodGrid(), [](int aCol, int aRow) { return aCol == 1 && aRow >= 1; }, this);
    m_model1->Hint = &TEnergoVibFormLogic::RowHint1;
    // An answer in this grid can change how many rows apply, so the limit is asked for again after
    // each edit.
    m_model1->OnEdited = [this](int, int aRow, const QString& aText) {
        m_logic.SetCell1(aRow, aText);
        m_model1->SetRowLimit(m_logic.DopVvodRowCount());
    };
    // Rows 3 and 5 are fixed numbers that depend on the row order of the logic's grid, as do the
    // choices taken by row. Inserting a row there means adjusting them here.
    auto* delegate1 = new TPaspChoiceDelegate([](int, int aRow) { return TEnergoVibFormLogic::Choices1(aRow); },
        [](int, int aRow) { return aRow == 3 || aRow == 5; }, this);
    m_grid1 = MakeGrid(m_model1, delegate1, m_pages);
    return m_grid1;
}

// The third page: the second input grid over the kinds of the constructions.
QWidget* TEnergoVibForm::buildConstructionsPage()
{
    m_model2 = new TPaspGridModel(
        m_logic.DopVvodGrid2(), [](int aCol, int aRow) { return aCol == 1 && aRow >= 1; }, this);
    m_model2->Hint = &TEnergoVibFormLogic::RowHint2;
    m_model2->OnEdited = [this](int, int aRow, const QString& aText) { m_logic.SetCell2(aRow, aText); };
    auto* delegate2
        = new TPaspChoiceDelegate([](int, int aRow) { return TEnergoVibFormLogic::Choices2(aRow); }, nullptr, this);
    auto* page3 = new QWidget(m_pages);
    auto* layout3 = new QVBoxLayout(page3);
    layout3->setContentsMargins(0, 0, 0, 0);
    m_grid2 = MakeGrid(m_model2, delegate2, page3);
    layout3->addWidget(m_grid2, 1);
    // The constructions with the kind each gets; a kind chosen here becomes its remark.
    m_kindModel = new TPaspGridModel(
        m_logic.KindGrid(), [](int aCol, int aRow) { return aCol == 2 && aRow >= 1; }, this);
    // The grid is refreshed after the logic has taken the kind, so that it shows the logic's state
    // and not just the edited cell.
    m_kindModel->OnEdited = [this](int, int aRow, const QString& aText) {
        m_logic.SetKind(aRow, aText);
        m_kindModel->Refresh();
    };
    auto* kindDelegate
        = new TPaspChoiceDelegate([](int, int) { return TEnergoVibFormLogic::KindChoices(); }, nullptr, this);
    m_kindGrid = new QTableView(page3);
    m_kindGrid->setModel(m_kindModel);
    m_kindGrid->setItemDelegate(kindDelegate);
    m_kindGrid->horizontalHeader()->hide();
    m_kindGrid->verticalHeader()->hide();
    m_kindGrid->setColumnWidth(0, 250);
    m_kindGrid->setColumnWidth(1, 200);
    m_kindGrid->horizontalHeader()->setStretchLastSection(true);
    m_kindGrid->setWordWrap(true);
    m_kindGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_kindGrid->setToolTip(QStringLiteral("Вид ограждения задаёт группу энергопаспорта; выбранный вид "
                                          "записывается в примечание конструкции"));
    layout3->addWidget(m_kindGrid, 1);
    return page3;
}

// The solar radiation base of the settlements, then τ and k of the glazed constructions.
QWidget* TEnergoVibForm::buildSolarPage()
{
    m_solarModel = new TSolarModel(m_logic, this);
    auto* page4 = new QWidget(m_pages);
    auto* layout4 = new QVBoxLayout(page4);
    layout4->setContentsMargins(0, 0, 0, 0);
    auto* solarBar = new QToolBar(page4);
    m_solarInsert = solarBar->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Вставить запись"));
    m_solarInsert->setToolTip(QStringLiteral("Вставить запись"));
    // The row starts at -1, so a failure and a negative answer both leave the grid alone. The
    // model is reset before the new name cell is selected and opened; in the other order the reset
    // would close the editor again.
    connect(m_solarInsert, &QAction::triggered, this, [this] {
        int row = -1;
        if (!zorvan::RunShowingFailure([&] { row = m_logic.AppendSolar(); }) || row < 0)
            return;
        m_solarModel->Refresh();
        const QModelIndex name = m_solarModel->index(row, 1);
        m_solarGrid->setCurrentIndex(name);
        m_solarGrid->edit(name);
    });
    m_solarDelete = solarBar->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Удалить запись"));
    m_solarDelete->setToolTip(QStringLiteral("Удалить запись"));
    // The flag stays false both when DeleteSolar() fails and when it declines, so the model is
    // reset only after a real deletion. The result of RunShowingFailure is not needed for that.
    connect(m_solarDelete, &QAction::triggered, this, [this] {
        const QModelIndex current = m_solarGrid->currentIndex();
        if (!current.isValid())
            return;
        bool deleted = false;
        zorvan::RunShowingFailure([&] { deleted = m_logic.DeleteSolar(current.row()); });
        if (deleted)
            m_solarModel->Refresh();
    });
    m_solarGrid = new QTableView(page4);
    m_solarGrid->setModel(m_solarModel);
    m_solarGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click only selects here, unlike in the other grids, so the user can browse the base
    // without opening an editor. A double click, the edit key or typing starts an edit.
    m_solarGrid->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_solarGrid->setColumnWidth(0, 20);
    m_solarGrid->setColumnWidth(1, 220);
    m_solarGrid->setToolTip(QStringLiteral("Выберите из базы ваш пункт или внесите свой"));
    layout4->addWidget(solarBar);
    layout4->addWidget(m_solarGrid, 1);
    buildGlazingGrid(page4, layout4);
    return page4;
}

// Both value columns can be edited from row 1 on, so the callback passes the column as well as the
// row. The delegate gets an empty list of choices for each cell, and it belongs to the grid, which
// frees it.
void TEnergoVibForm::buildGlazingGrid(QWidget* aPage, QVBoxLayout* aLayout)
{
    // τ and k of each glazed construction for the solar gains.
    m_glazingModel = new TPaspGridModel(
        m_logic.GlazingGrid(), [](int aCol, int aRow) { return aCol >= 1 && aRow >= 1; }, this);
    m_glazingModel->OnEdited = [this](int aCol, int aRow, const QString& aText) {
        m_logic.SetGlazing(aCol, aRow, aText);
        m_glazingModel->Refresh();
    };
    m_glazingGrid = new QTableView(aPage);
    m_glazingGrid->setModel(m_glazingModel);
    m_glazingGrid->setItemDelegate(
        new TPaspChoiceDelegate([](int, int) { return QStringList(); }, nullptr, m_glazingGrid));
    m_glazingGrid->horizontalHeader()->hide();
    m_glazingGrid->verticalHeader()->hide();
    m_glazingGrid->setColumnWidth(0, 320);
    m_glazingGrid->setColumnWidth(1, 160);
    m_glazingGrid->horizontalHeader()->setStretchLastSection(true);
    m_glazingGrid->setWordWrap(true);
    m_glazingGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_glazingGrid->setToolTip(QStringLiteral("Коэффициенты τ и k окон, витражей и фонарей для теплопоступлений от "
                                             "солнечной радиации; значения записываются в конструкции"));
    aLayout->addWidget(new QLabel(QStringLiteral("Остекление: коэффициенты для теплопоступлений от солнечной "
                                                 "радиации"),
        aPage));
    aLayout->addWidget(m_glazingGrid, 1);
}

TEnergoVibForm::~TEnergoVibForm() = default;

// Returns nullptr for a field outside 0 to kClimateFields - 1, so callers must check the result
// when the number may be out of range.
QLineEdit* TEnergoVibForm::ClimateEdit(int aField) const
{
    return aField >= 0 && aField < TEnergoVibFormLogic::kClimateFields ? m_climateEdits[aField] : nullptr;
}

// Execute() and FormShow() come first because the caption, date, grids and tree are then read from
// the logic. Nothing here catches an exception, so a failure in either call reaches the caller
// before the window is shown.
void TEnergoVibForm::Start()
{
    m_logic.Execute();
    m_logic.FormShow();
    setWindowTitle(m_logic.Caption());
    m_calendar->setSelectedDate(m_logic.Calendar());
    refresh();
    loadTree();
    m_pages->setCurrentIndex(0);
    // m_page mirrors the index of the stack and has to be set along with it, because eventFilter()
    // compares against it to tell whether a key reached a different step.
    m_page = 0;
    refreshSteps(0);
    show();
    m_steps->setFocus();
}

// The state follows from position alone: with aCurrent 2, steps 0 and 1 are Done, step 2 is Active
// and later ones are Inactive. Selecting the row at the end does not run the step, since only
// clicks and keys are connected to that.
void TEnergoVibForm::refreshSteps(int aCurrent)
{
    using Mode = TEnergoVibFormLogic::TStepMode;
    for (int step = 0; step < m_steps->count(); ++step) {
        const Mode mode = step == aCurrent ? Mode::Active : (step < aCurrent ? Mode::Done : Mode::Inactive);
        QListWidgetItem* item = m_steps->item(step);
        item->setText(TEnergoVibFormLogic::StepCaption(step) + QLatin1Char('\n')
            + TEnergoVibFormLogic::StepDescription(step, mode));
        item->setToolTip(TEnergoVibFormLogic::StepHint(step));
    }
    m_steps->setCurrentRow(aCurrent);
}

// Rebuilds the tree from the logic. Setting check states raises itemChanged just as a user's tick
// does, so m_loadingTree stays set throughout to keep the half-built tree from being written back.
void TEnergoVibForm::loadTree()
{
    m_loadingTree = true;
    m_tree->clear();
    const auto& floors = m_logic.ExcludeTree();
    for (int f = 0; f < static_cast<int>(floors.size()); ++f) {
        const auto& floor = floors[static_cast<std::size_t>(f)];
        auto* floorItem = new QTreeWidgetItem(m_tree, {floor.caption});
        // Each item carries its floor index in UserRole and its room index in UserRole + 1, with
        // -1 standing for the floor itself. treeItemChanged() finds its target by these two
        // numbers.
        floorItem->setData(0, Qt::UserRole, f);
        floorItem->setData(0, Qt::UserRole + 1, -1);
        // Auto tristate makes Qt pass a tick on the floor down to its rooms and derive the floor's
        // state from them.
        floorItem->setFlags(floorItem->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        int ticked = 0;
        for (int r = 0; r < static_cast<int>(floor.rooms.size()); ++r) {
            const auto& room = floor.rooms[static_cast<std::size_t>(r)];
            auto* roomItem = new QTreeWidgetItem(floorItem, {room.caption});
            roomItem->setData(0, Qt::UserRole, f);
            roomItem->setData(0, Qt::UserRole + 1, r);
            roomItem->setFlags(roomItem->flags() | Qt::ItemIsUserCheckable);
            roomItem->setCheckState(0, room.excluded ? Qt::Checked : Qt::Unchecked);
            ticked += room.excluded ? 1 : 0;
        }
        // With three rooms, none excluded gives an empty box, one a partial mark and three a full
        // tick. A floor without rooms has to take the first branch: 0 ticked equals 0 rooms, which
        // the other branch would show as fully ticked.
        if (floor.rooms.empty() || ticked == 0)
            floorItem->setCheckState(0, Qt::Unchecked);
        else
            floorItem->setCheckState(
                0, ticked == static_cast<int>(floor.rooms.size()) ? Qt::Checked : Qt::PartiallyChecked);
    }
    m_tree->expandAll();
    m_loadingTree = false;
}

void TEnergoVibForm::treeItemChanged(QTreeWidgetItem* aItem)
{
    if (m_loadingTree || !aItem)
        return;
    const Qt::CheckState state = aItem->checkState(0);
    // A partial floor is only the echo of a change in one of its rooms, which reports itself.
    // Passing it on would count as not checked, and ticking one room of three would then clear the
    // exclusion of the whole floor.
    if (state == Qt::PartiallyChecked)
        return;
    m_logic.SetExcluded(
        aItem->data(0, Qt::UserRole).toInt(), aItem->data(0, Qt::UserRole + 1).toInt(), state == Qt::Checked);
}

bool TEnergoVibForm::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // The steps by keyboard: moving in the list shows the step reached, and Enter or the
    // space bar runs the current step; the calculation (the last step) only on those, so
    // walking the list never starts it by accident.
    if (aWatched == m_steps && aEvent->type() == QEvent::KeyRelease) {
        // The list moves its current row on the key press, so by the release currentRow() is
        // already the step reached.
        const auto* key = static_cast<QKeyEvent*>(aEvent);
        const int row = m_steps->currentRow();
        const bool run = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        const bool moved = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Home
            || key->key() == Qt::Key_End || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        // Releases produced by holding a key down are passed over, so a long press runs one step
        // at the end and not each one on the way. Comparing with m_page stops a key such as Home
        // on the first step from running the page already shown.
        if (row >= 0 && !key->isAutoRepeat()
            && (run || (moved && row < TEnergoVibFormLogic::kPages && row != m_page))) {
            StepClick(row);
            return true;
        }
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

// Reloads the grids, climate fields and note, but not the tree or the calendar, which Start()
// loads. Row heights are fitted last because they depend on the wrapped text of the refreshed
// cells.
void TEnergoVibForm::refresh()
{
    m_model1->SetRowLimit(m_logic.DopVvodRowCount());
    m_model1->Refresh();
    m_model2->Refresh();
    m_kindModel->Refresh();
    m_glazingModel->Refresh();
    m_solarModel->Refresh();
    for (int field = 0; field < TEnergoVibFormLogic::kClimateFields; ++field)
        m_climateEdits[field]->setText(m_logic.ClimateText(field));
    const QString note = m_logic.ClimateNote();
    m_climateNote->setText(note);
    // An empty note is hidden, so it leaves no blank row in the form.
    m_climateNote->setVisible(!note.isEmpty());
    m_grid1->resizeRowsToContents();
    m_grid2->resizeRowsToContents();
    m_kindGrid->resizeRowsToContents();
}

void TEnergoVibForm::StepClick(int aStep)
{
    // An open editor hands its text over before the step reads the grids.
    const zorvan::DialogOwnerScope owner(this);
    // Taking the focus from an edit makes it commit its text; the model resets in refresh() would
    // otherwise discard what is still being typed. The step list keeps its focus, so the user can
    // go on with the arrow keys.
    QWidget* focus = focusWidget();
    const bool fromSteps = focus == m_steps;
    if (focus && !fromSteps)
        focus->clearFocus();
    int page = 0;
    // When the step fails, the user sees the reason and the function returns with the shown page
    // and m_page unchanged.
    const bool ran = zorvan::RunShowingFailure([&] { page = m_logic.StepClick(aStep); });
    if (!ran)
        return;
    // Calculated is emitted before close(), while the dialog is still open for its receivers,
    // because an accepted close leads to its deletion.
    if (page < 0) {
        emit Calculated();
        close();
        return;
    }
    refresh();
    m_pages->setCurrentIndex(page);
    m_page = page;
    refreshSteps(page);
    // A last step refused for a missing input shows its cell.
    const TEnergoVibFormLogic::TMissing& missing = m_logic.Focus();
    // The grid number from the logic is used as the index, and slot 0 is a filler for no grid.
    // Grid 3 with row 2, for example, selects the cell in row 2, column 1 of the glazing grid. An
    // entry recorded for another page is ignored.
    QTableView* grids[] = {nullptr, m_grid1, m_grid2, m_glazingGrid};
    if (missing.page == page && missing.grid >= 1 && missing.grid <= 3) {
        QTableView* grid = grids[missing.grid];
        const QModelIndex cell = grid->model()->index(missing.row, 1);
        grid->setCurrentIndex(cell);
        grid->scrollTo(cell);
        grid->setFocus();
        return;
    }
    if (fromSteps)
        m_steps->setFocus();
}

// A finished calculation closes without a question; otherwise the logic decides. Ignoring the
// event keeps the window open and so also prevents its deletion.
void TEnergoVibForm::closeEvent(QCloseEvent* aEvent)
{
    const zorvan::DialogOwnerScope owner(this);
    if (!m_logic.Finished() && !m_logic.FormCloseQuery()) {
        aEvent->ignore();
        return;
    }
    QDialog::closeEvent(aEvent);
}

void TEnergoVibForm::startCalculator()
{
    const zorvan::DialogOwnerScope owner(this);
    const QString program = FindCalculatorProgram();
    // The calculator runs detached and stays open after the wizard closes. Finding no program and
    // failing to start one lead to the same message.
    if (program.isEmpty() || !QProcess::startDetached(program, {})) {
        zorvan::UserInteraction().MessageBox(zorvan::kProgramName,
            QStringLiteral("Калькулятор не найден. Установите gnome-calculator, kcalc, galculator или qalculate-gtk."),
            zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
    }
}

void TEnergoVibForm::askNa()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Редактирование"),
        QStringLiteral("Ввести свое значение na (запятая - разделить целой и дробной части числа):"), QLineEdit::Normal,
        QStringLiteral("0"), &ok);
    // Cancelling passes nullopt, which keeps it distinct from a confirmed text, even an empty one.
    // SetNa() is called in both cases.
    m_logic.SetNa(ok ? std::optional<QString>(text) : std::nullopt);
}
