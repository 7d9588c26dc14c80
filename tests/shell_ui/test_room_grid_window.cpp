// The room grid of the main window as a user meets it: select a node in the tree, type
// into the grid's editors and the room panel, open a drop-down, press the ellipsis and
// pick a construction; then undo. And the main road: change a wall and a room, press
// F9, save and open again.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/report/report_preview_logic.h"
#include "platform/text_format.h"
#include "platform/ui/decimal_spin_box.h"
#include "shell/app_settings.h"
#include "shell/building_tree_model.h"
#include "shell/pages/room_grid_rules.h"
#include "shell/ui/construction_choice_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/pages/construction_table_widget.h"
#include "shell/ui/pages/floor_on_ground_panel_widget.h"
#include "shell/ui/pages/room_grid_page_widget.h"
#include "shell/ui/results_window.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/building_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/synthetic_project.h"
#include "support/temp_env.h"

#include "modal.h"
#include "typing.h"

using namespace zorvan;
using namespace roomgrid;

namespace {

// Every title of aHeader fits its section as the header stands, wrapped between words
// (a word never splits): measured with the header's font, bold where it highlights.
void expectTitlesFit(const QHeaderView* aHeader, const char* aGrid)
{
    const int margin = aHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, aHeader);
    QFont font = aHeader->font();
    font.setBold(aHeader->highlightSections());
    const QFontMetrics metrics(font);
    for (int section = 0; section < aHeader->count(); ++section) {
        if (aHeader->isSectionHidden(section))
            continue;
        const QString title = aHeader->model()->headerData(section, Qt::Horizontal).toString();
        const QRect label(0, 0, aHeader->sectionSize(section) - 2 * margin, aHeader->height() - 2 * margin);
        const QRect needed = metrics.boundingRect(label, Qt::AlignCenter | Qt::TextWordWrap, title);
        EXPECT_TRUE(label.contains(needed))
            << aGrid << ": \"" << title.toStdString() << "\" needs " << needed.width() << "x" << needed.height()
            << " in " << label.width() << "x" << label.height();
    }
}

bool waitFor(const std::function<bool()>& aDone)
{
    QElapsedTimer timer;
    timer.start();
    while (!aDone() && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return aDone();
}

class RoomGridWindowTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        storage::InstallProjectTextCodec();
        folder = tempRoot.path() + "/";
        test::BuildingFixture house;
        house.PrepareForCalculation();
        TProjectStorage(house.project.get(), false, nullptr).Save(folder + "Дом.zorvan");
        window = std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());
        window->show();
        window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project()); });
        // The fixture's file lacks values that opening puts right; saved once, it is the
        // project's own, and undoing every change leaves the project unmodified.
        window->RunCommand([&] { window->Logic().SavActExecute(); });
        window->pgcMainList->setCurrentIndex(1);
        grid = window->RoomGrid();
        view = grid->TabPomOgr;
    }
    void TearDown() override
    {
        window.reset();
        IsolatedEnvironment::TearDown();
    }
    TEtaj* floor(int aIndex) const { return window->Project()->Этажи()[static_cast<size_t>(aIndex)]; }
    TPomeshenie* room(int aFloor, int aIndex) const { return floor(aFloor)->Помещения()[static_cast<size_t>(aIndex)]; }
    void select(TZorvanint* aObject)
    {
        window->AllTreeView->setCurrentIndex(window->TreeModel()->IndexOf(aObject->Element));
    }
    QModelIndex cell(int aRow, int aColumn, const QModelIndex& aParent = {}) const
    {
        return view->model()->index(aRow, aColumn, aParent);
    }
    // Starts the editor of a cell as the F2 key does.
    template <class T> T* edit(const QModelIndex& aIndex, const char* aName)
    {
        view->setFocus();
        view->setCurrentIndex(aIndex);
        QTest::keyClick(view, Qt::Key_F2);
        T* editor = view->findChild<T*>(QString::fromUtf8(aName));
        EXPECT_NE(editor, nullptr) << aName;
        return editor;
    }
    // Enter in an editor: the delegate commits on the next turn of the event loop.
    static void enter(QWidget* aEditor)
    {
        QTest::keyClick(aEditor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString undoCaption() const { return window->Action("acUndo")->text(); }
    void undo() { window->Action("acUndo")->trigger(); }

    QString folder;
    std::unique_ptr<TZorvanMainForm> window;
    TRoomGridPageWidget* grid = nullptr;
    QTreeView* view = nullptr;
};

TEST_F(RoomGridWindowTest, TypingATemperatureIntoTheFloorGridIsOneUndoStep)
{
    select(floor(0));
    ASSERT_EQ(view->model()->rowCount(), 4);
    EXPECT_FALSE(grid->Logic().RoomPanelsVisible());
    auto* spin = edit<QDoubleSpinBox>(cell(0, fcTemper), "SpinEditor");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), -100);
    spin->selectAll();
    QTest::keyClicks(spin, "21");
    enter(spin);
    EXPECT_EQ(room(0, 0)->Temper, 21);
    EXPECT_EQ(cell(0, fcTemper).data().toString(), "21");
    EXPECT_TRUE(window->Logic().ChangAll);
    EXPECT_EQ(undoCaption(), "Отменить - Ввод температуры 21 для помещения 101 Жилая комната");
    undo();
    EXPECT_EQ(room(0, 0)->Temper, 20);
    EXPECT_FALSE(window->Logic().ChangAll);

    // The floor area's calculator takes an expression and refuses anything else.
    select(floor(0));
    auto* calculator = edit<QLineEdit>(cell(1, fcPloshPola), "CalculatorEdit");
    ASSERT_NE(calculator, nullptr);
    calculator->selectAll();
    QTest::keyClicks(calculator, "3*3,5");
    EXPECT_EQ(view->findChild<QLabel*>("CalculatorResult")->text(), "= 10,5");
    enter(calculator);
    EXPECT_EQ(room(0, 1)->PloshPola, 10.5);
    calculator = edit<QLineEdit>(cell(1, fcPloshPola), "CalculatorEdit");
    ASSERT_NE(calculator, nullptr);
    calculator->selectAll();
    QTest::keyClicks(calculator, "3*x");
    enter(calculator);
    EXPECT_EQ(room(0, 1)->PloshPola, 10.5);
    ASSERT_GT(window->lstProtocol->count(), 0);
    EXPECT_TRUE(
        window->lstProtocol->item(window->lstProtocol->count() - 1)->text().contains("Площадь пола не изменена"));
}

// Sizes no building has are refused where they are typed, with the message the other
// number fields give: a window's length of 0 (the editor's least value never stands in),
// a wall's height below zero, a floor area below zero. The project is unchanged.
TEST_F(RoomGridWindowTest, SizesOfZeroOrBelowAreRefusedAsTyped)
{
    TOgragdenie* wallN = room(0, 0)->Ограждения()[0];
    TOgragdenie* windowN = wallN->Проемы()[0];
    const QString undoBefore = undoCaption();
    const auto lastMessage = [&] {
        return window->lstProtocol->count() > 0 ? window->lstProtocol->item(window->lstProtocol->count() - 1)->text()
                                                : QString();
    };
    struct Case {
        int column;
        bool opening;
        const char* typed;
        const char* message;
    };
    for (const Case& c : {Case {rcRazmerA, true, "0",
                              "Длина: «0» — размер должен быть больше нуля, оставлено прежнее значение. Введите "
                              "число больше нуля, например 3 или 1,5."},
             Case {rcRazmerB, false, "-2",
                 "Высота: «-2» — размер должен быть больше нуля, оставлено прежнее значение. Введите число больше "
                 "нуля, например 3 или 1,5."}}) {
        SCOPED_TRACE(c.typed);
        select(room(0, 0));
        auto* spin = edit<QDoubleSpinBox>(c.opening ? cell(0, c.column, cell(0, 0)) : cell(0, c.column), "SpinEditor");
        ASSERT_NE(spin, nullptr);
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromUtf8(c.typed));
        enter(spin);
        EXPECT_TRUE(lastMessage().endsWith(QString::fromUtf8(c.message))) << lastMessage().toStdString();
    }
    EXPECT_EQ(windowN->RazmerA, 1.5);
    EXPECT_EQ(wallN->RazmerB, 3);

    select(floor(0));
    auto* calculator = edit<QLineEdit>(cell(0, fcPloshPola), "CalculatorEdit");
    ASSERT_NE(calculator, nullptr);
    calculator->selectAll();
    QTest::keyClicks(calculator, "2-7");
    enter(calculator);
    EXPECT_EQ(room(0, 0)->PloshPola, 18);
    EXPECT_TRUE(lastMessage().endsWith("Площадь пола: «-5» — меньше нуля, оставлено прежнее значение. Введите число 0 "
                                       "или больше, например 20 или 20,5."))
        << lastMessage().toStdString();
    EXPECT_EQ(undoCaption(), undoBefore);
}

// Tab moves right along the row, from the grid and from every editor, the area's
// calculator included, committing what was typed; the grid's context menu offers the
// commands of its rows.
// A grid on a page in the back measures none of its rows (each row measures the text
// of every cell); once its page is in front it scrolls over every row, as a grid filled
// in front does.
TEST_F(RoomGridWindowTest, AGridInTheBackIsMeasuredWhenShown)
{
    test::SyntheticProject building(1, 80);
    TProjectStorage(building.project.get(), false, nullptr).Save(folder + "Длинный.zorvan");
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_EQ(bar->maximum(), 0) << "the fixture's rows fit";
    window->pgcMainList->setCurrentIndex(0);
    window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Длинный.zorvan", window->Project()); });
    window->pgcMainList->setCurrentIndex(0);
    select(floor(0));
    QApplication::processEvents();
    ASSERT_EQ(view->model()->rowCount(), 80);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(bar->maximum(), 0) << "a grid in the back measures nothing";

    window->pgcMainList->setCurrentIndex(1);
    QApplication::processEvents();
    const int shown = bar->maximum();
    EXPECT_GT(shown, 0);
    view->scrollToBottom();
    QApplication::processEvents();
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(cell(79, 1))));

    select(room(0, 0));
    select(floor(0));
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), shown) << "the same rows filled in front";
}

TEST_F(RoomGridWindowTest, TabMovesAlongTheRowAndTheGridHasItsMenu)
{
    select(floor(0));
    view->setFocus();
    view->setCurrentIndex(cell(1, fcNomer));
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->currentIndex(), cell(1, fcTemper)) << "Tab moves right, not down";
    QTest::keyClick(view, Qt::Key_Backtab);
    EXPECT_EQ(view->currentIndex(), cell(1, fcNomer));

    auto* spin = edit<QDoubleSpinBox>(cell(0, fcTemper), "SpinEditor");
    ASSERT_NE(spin, nullptr);
    spin->selectAll();
    QTest::keyClicks(spin, "21");
    QTest::keyClick(spin, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(room(0, 0)->Temper, 21);
    EXPECT_EQ(view->currentIndex(), cell(0, fcPloshPola));

    auto* calculator = view->findChild<QLineEdit*>("CalculatorEdit");
    ASSERT_NE(calculator, nullptr) << "the next cell's editor is open";
    calculator->selectAll();
    QTest::keyClicks(calculator, "3*4");
    QTest::keyClick(calculator, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(room(0, 0)->PloshPola, 12) << "the calculator passes Tab on";
    EXPECT_EQ(view->currentIndex(), cell(0, fcType));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto* menu = view->findChild<QMenu*>("TabPomOgrMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(view->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList names;
    for (QAction* action : menu->actions())
        names << action->objectName();
    for (const char* name :
        {"AddKomnAct", "AddOgrAct", "DelPomOgrTablAct", "acCopyToClipboard", "acPasteFromClipBoard"})
        EXPECT_TRUE(names.contains(name)) << name;
}

// Left and Right move between the cells of a row both ways: in a floor's room rows, in a
// room's enclosure rows and in the row of an opening under its enclosure.
TEST_F(RoomGridWindowTest, LeftAndRightMoveBetweenCellsBothWays)
{
    const auto check = [&](const QModelIndex& aParent, int aColumn) {
        view->setFocus();
        view->setCurrentIndex(cell(0, aColumn, aParent));
        QTest::keyClick(view, Qt::Key_Right);
        EXPECT_EQ(view->currentIndex(), cell(0, aColumn + 1, aParent));
        QTest::keyClick(view, Qt::Key_Left);
        EXPECT_EQ(view->currentIndex(), cell(0, aColumn, aParent));
        QTest::keyClick(view, Qt::Key_Left);
        EXPECT_EQ(view->currentIndex(), cell(0, aColumn - 1, aParent));
    };
    select(floor(0));
    {
        SCOPED_TRACE("a room's row");
        check({}, fcTemper);
    }
    select(room(0, 0));
    {
        SCOPED_TRACE("an enclosure's row");
        check({}, rcRazmerA);
    }
    QModelIndex withOpening;
    for (int r = 0; r < view->model()->rowCount() && !withOpening.isValid(); ++r)
        if (view->model()->rowCount(cell(r, 0)) > 0)
            withOpening = cell(r, 0);
    ASSERT_TRUE(withOpening.isValid()) << "the fixture's first room has an opening";
    view->expand(withOpening);
    SCOPED_TRACE("an opening's row");
    check(withOpening, rcRazmerA);
}

TEST_F(RoomGridWindowTest, DropDownAndCheckBoxOfARoomRow)
{
    select(floor(0));
    auto* combo = edit<QComboBox>(cell(1, fcType), "ListEditor");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 5);
    combo->setCurrentIndex(1);
    enter(combo);
    EXPECT_EQ(room(0, 1)->TypeName(), "Промышленное");
    EXPECT_EQ(undoCaption(), "Отменить - Изменение типа помещения 102");

    view->setCurrentIndex(cell(1, fcUchetPola));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(room(0, 1)->UchetTeplopostPola);
    EXPECT_EQ(undoCaption(), "Отменить - Учёт теплопоступлений с пола для помещения 102 Кухня");
    undo();
    EXPECT_FALSE(room(0, 1)->UchetTeplopostPola);
    undo();
    EXPECT_EQ(room(0, 1)->TypeName(), "Жилое,Лечебно-проф. и детск, школа, интернат");
}

TEST_F(RoomGridWindowTest, TheEllipsisPicksAnotherConstruction)
{
    // The kitchen: one wall with its window folded under it, and the room's total of the
    // calculation that selecting it ran, spanning its row.
    select(room(0, 1));
    ASSERT_EQ(view->model()->rowCount(), 2);
    EXPECT_TRUE(view->isFirstColumnSpanned(1, {}));
    EXPECT_TRUE(cell(1, 0).data().toString().contains("ккал/час"));
    EXPECT_TRUE(grid->Logic().RoomPanelsVisible());
    EXPECT_EQ(view->model()->rowCount(cell(0, 0)), 1);
    auto* editor = edit<QWidget>(cell(0, rcKonstr), "EllipsisEditor");
    ASSERT_NE(editor, nullptr);
    test::OnModal<TAddReplOgrFrm>([](TAddReplOgrFrm* dialog) {
        const auto& rows = dialog->Logic().Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Konstr->Name == "Покрытие совмещенное")
                dialog->Grid->setCurrentCell(static_cast<int>(i), 1);
        dialog->btnOk->click();
    });
    editor->findChild<QToolButton*>("EllipsisButton")->click();
    ASSERT_TRUE(waitFor([&] { return room(0, 1)->Ограждения()[0]->nOgr() == 3; }));
    EXPECT_EQ(undoCaption(), "Отменить - Замена ограждения \"Стена наружная кирпичная\" на \"Покрытие совмещенное\"");
    EXPECT_TRUE(cell(0, rcKonstr).data().toString().contains("Покрытие совмещенное"));
    undo();
    EXPECT_EQ(room(0, 1)->Ограждения()[0]->nOgr(), 0);
}

TEST_F(RoomGridWindowTest, FromTheTableDeletesTheCurrentRowAfterTheQuestion)
{
    QAction* fromGrid = window->Action("DelPomOgrTablAct");
    ASSERT_NE(fromGrid, nullptr);
    // The kitchen: its wall with the window under it, and the total row.
    select(room(0, 1));
    TOgragdenie* wall = room(0, 1)->Ограждения()[0];
    ASSERT_EQ(wall->Проемы().size(), 1u);
    const QString windowName = wall->Проемы()[0]->Name();
    view->setCurrentIndex(cell(1, 0));
    EXPECT_FALSE(fromGrid->isEnabled()) << "the total row is no room and no enclosure";
    EXPECT_TRUE(fromGrid->toolTip().contains("выберите в таблице строку")) << fromGrid->toolTip().toStdString();

    view->setCurrentIndex(cell(0, 1, cell(0, 0)));
    ASSERT_TRUE(fromGrid->isEnabled());
    EXPECT_EQ(fromGrid->toolTip(), "Удалить из таблицы выбранную строку");
    window->Logic().ChangAll = false;
    const int steps = window->Logic().ZorvanStateStack().Count();
    ui->taskAnswers.push_back({100, -1}); // "Удалять"
    fromGrid->trigger();
    ASSERT_FALSE(ui->taskRequests.empty());
    EXPECT_EQ(ui->taskRequests.back().content, "Удалить " + windowName + " ?");
    EXPECT_TRUE(room(0, 1)->Ограждения()[0]->Проемы().empty());
    EXPECT_EQ(window->Logic().ZorvanStateStack().Count(), steps + 1);
    EXPECT_EQ(undoCaption(), "Отменить - Удаление - " + windowName);
    EXPECT_TRUE(window->Logic().ChangAll);
    undo();
    EXPECT_EQ(room(0, 1)->Ограждения()[0]->Проемы().size(), 1u);

    // A floor's grid: a room's row; "Не удалять" keeps it.
    select(floor(0));
    const size_t rooms = floor(0)->Помещения().size();
    view->setCurrentIndex(cell(1, fcName));
    ASSERT_TRUE(fromGrid->isEnabled());
    ui->taskAnswers.push_back({101, -1});
    fromGrid->trigger();
    EXPECT_EQ(ui->taskRequests.back().content, "Удалить " + room(0, 1)->Nomer() + " " + room(0, 1)->name() + " ?");
    EXPECT_EQ(floor(0)->Помещения().size(), rooms);
}

TEST_F(RoomGridWindowTest, TheRoomPanelEditIsOneUndoStepWhenLeft)
{
    select(room(0, 0));
    auto* temper = window->findChild<QLineEdit*>("edRoomTemper");
    ASSERT_NE(temper, nullptr);
    EXPECT_EQ(temper->text(), "20");
    temper->setFocus();
    temper->selectAll();
    QTest::keyClicks(temper, "23,5");
    EXPECT_EQ(room(0, 0)->Temper, 23.5); // at every keystroke
    QTest::keyClick(temper, Qt::Key_Return);
    EXPECT_EQ(undoCaption(), "Отменить - Ввод температуры 23,5 для помещения 101 Жилая комната");
    EXPECT_TRUE(window->Logic().ChangAll);
    undo();
    EXPECT_EQ(room(0, 0)->Temper, 20);
}

// A text that is no number, typed into the room panel, is refused when the edit ends
// (Enter): the room keeps its temperature and the field shows it again, the user
// is told why, and there is no undo step. While the user types, nothing is said.
TEST_F(RoomGridWindowTest, TheRoomPanelRefusesATemperatureThatIsNoNumber)
{
    select(room(0, 0));
    auto* temper = window->findChild<QLineEdit*>("edRoomTemper");
    ASSERT_NE(temper, nullptr);
    ASSERT_EQ(room(0, 0)->Temper, 20);
    const QString undoBefore = undoCaption();
    const bool modifiedBefore = window->Logic().ChangAll;
    size_t messages = ui->messages.size();
    for (const char* text : {"abc", "-"}) {
        temper->setFocus();
        temper->selectAll();
        QTest::keyClicks(temper, QString::fromUtf8(text));
        EXPECT_EQ(room(0, 0)->Temper, 20);
        EXPECT_EQ(ui->messages.size(), messages) << "a message while typing";
        QTest::keyClick(temper, Qt::Key_Return);
        EXPECT_EQ(room(0, 0)->Temper, 20) << text;
        EXPECT_EQ(temper->text(), "20") << text;
        ASSERT_EQ(ui->messages.size(), ++messages) << text;
        EXPECT_EQ(ui->messages.back().kind, MessageKind::Warning);
        EXPECT_EQ(ui->messages.back().text,
            zorvan::Format(
                "Температура: «%s» — не число, оставлено прежнее значение. Введите число, например 20 или 20,5.",
                {QString::fromUtf8(text)}));
        EXPECT_EQ(undoCaption(), undoBefore) << text;
        EXPECT_EQ(window->Logic().ChangAll, modifiedBefore) << text;
    }
    temper->setFocus();
    temper->selectAll();
    QTest::keyClicks(temper, "21,5");
    QTest::keyClick(temper, Qt::Key_Return);
    EXPECT_EQ(room(0, 0)->Temper, 21.5);
    EXPECT_EQ(undoCaption(), "Отменить - Ввод температуры 21,5 для помещения 101 Жилая комната");
    EXPECT_TRUE(window->Logic().ChangAll);
}

TEST_F(RoomGridWindowTest, TheFloorPanelIsShownForRoomsAndWritesZones)
{
    select(room(0, 1));
    auto* ground = window->findChild<TFloorOnGroundPanelWidget*>();
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->isVisible());
    ground->advpPolAuto->setChecked(true);
    ground->aEdit->setValue(10);
    ground->bEdit->setValue(6);
    EXPECT_EQ(ground->ZonGrid->rowCount(), 2);
    EXPECT_EQ(ground->ZonGrid->item(0, 2)->text(), "32,0");
    ground->btnAdd->click();
    EXPECT_EQ(room(0, 1)->PolRec()->Zone2->RazmerB, 12);
    EXPECT_EQ(undoCaption(), "Отменить - Рассчитать и добавить пол для \"102\"");
    EXPECT_TRUE(window->Logic().ChangAll);
    select(floor(0));
    EXPECT_FALSE(ground->isVisible());
}

// At the window's first size, with the floor-on-ground panel open: the room grid keeps
// rows to work in, all five layout pictures are in sight and the zone grid shows its
// four zones, nothing to scroll.
TEST_F(RoomGridWindowTest, TheOpenFloorPanelLeavesEveryPartInSight)
{
    select(room(0, 1));
    auto* ground = window->findChild<TFloorOnGroundPanelWidget*>();
    ASSERT_NE(ground, nullptr);
    QTest::mouseClick(ground->advpPolAuto, Qt::LeftButton, {}, QPoint(10, 8));
    ASSERT_TRUE(ground->advpPolAuto->isChecked());
    ground->aEdit->setValue(20);
    ground->bEdit->setValue(14);
    ASSERT_EQ(ground->ZonGrid->rowCount(), 4);
    QCoreApplication::processEvents();

    const int rowHeight = view->sizeHintForRow(0);
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(view->viewport()->height(), 6 * rowHeight)
        << "the grid shows " << view->viewport()->height() / rowHeight << " rows";

    QListWidget* variants = ground->HTMListBox1;
    ASSERT_EQ(variants->count(), 5);
    for (int i = 0; i < variants->count(); ++i)
        EXPECT_TRUE(variants->viewport()->rect().contains(variants->visualItemRect(variants->item(i))))
            << "layout " << i << " is out of sight";
    for (int row = 0; row < ground->ZonGrid->rowCount(); ++row)
        EXPECT_TRUE(ground->ZonGrid->viewport()->rect().contains(
            ground->ZonGrid->visualItemRect(ground->ZonGrid->item(row, 3))))
            << "zone " << row + 1 << " is out of sight";
}

// Each room shows its own floor or the default one; the panel and its insulation box
// stay as the user set them through "Добавить".
TEST_F(RoomGridWindowTest, TheFloorPanelShowsEachRoomsOwnFloor)
{
    auto* ground = window->findChild<TFloorOnGroundPanelWidget*>();
    ASSERT_NE(ground, nullptr);
    const auto chooseLayout = [&](int aVariant) {
        QListWidget* variants = ground->HTMListBox1;
        QTest::mouseClick(
            variants->viewport(), Qt::LeftButton, {}, variants->visualItemRect(variants->item(aVariant)).center());
        ASSERT_EQ(variants->currentRow(), aVariant);
    };
    const auto tickInsulation = [&] {
        QTest::mouseClick(ground->YtSloi, Qt::LeftButton, {}, QPoint(4, ground->YtSloi->height() / 2));
        ASSERT_TRUE(ground->YtSloi->isChecked());
    };
    TPomeshenie* kitchen = room(0, 1);
    TPomeshenie* stair = room(0, 2);
    ASSERT_EQ(kitchen->PolRec()->Zone1, nullptr);
    ASSERT_EQ(stair->PolRec()->Zone1, nullptr);
    select(kitchen);
    ground->advpPolAuto->setChecked(true);
    ground->aEdit->setValue(10);
    ground->bEdit->setValue(6);
    chooseLayout(3);
    tickInsulation();

    // One of the room's own enclosures: what was typed for the room stays.
    select(kitchen->Ограждения()[0]);
    EXPECT_EQ(ground->HTMListBox1->currentRow(), 3);
    EXPECT_EQ(ground->aEdit->value(), 10);

    // Another room without a floor of its own: the default, not the last room's.
    select(stair);
    EXPECT_TRUE(ground->advpPolAuto->isChecked());
    EXPECT_EQ(ground->HTMListBox1->currentRow(), 0);
    EXPECT_EQ(ground->aEdit->value(), 0);
    EXPECT_FALSE(ground->YtSloi->isChecked());

    select(kitchen);
    EXPECT_EQ(ground->HTMListBox1->currentRow(), 0);
    chooseLayout(2);
    tickInsulation();
    ground->aEdit->setValue(10);
    ground->bEdit->setValue(6);
    ground->btnAdd->click();
    ASSERT_NE(kitchen->PolRec()->Zone1, nullptr);
    EXPECT_EQ(kitchen->PolRec()->Tip, 2);
    EXPECT_TRUE(ground->isVisible());
    EXPECT_TRUE(ground->advpPolAuto->isChecked());
    EXPECT_TRUE(ground->YtSloi->isChecked());
    EXPECT_EQ(ground->HTMListBox1->currentRow(), 2);

    // The room with its floor written shows it when selected again, after another room.
    select(stair);
    EXPECT_EQ(ground->HTMListBox1->currentRow(), 0);
    EXPECT_FALSE(ground->YtSloi->isChecked());
    select(kitchen);
    EXPECT_EQ(ground->HTMListBox1->currentRow(), 2);
    EXPECT_TRUE(ground->YtSloi->isChecked());
    EXPECT_EQ(ground->bEdit->value(), 6);
}

// At the window's first size no column title is cut: not in the floor grid, the room
// grid or the construction table.
TEST_F(RoomGridWindowTest, EveryColumnTitleIsShownWhole)
{
    select(floor(0));
    QCoreApplication::processEvents();
    expectTitlesFit(view->header(), "floor grid");
    select(room(0, 0));
    QCoreApplication::processEvents();
    expectTitlesFit(view->header(), "room grid");
    window->pgcMainList->setCurrentIndex(2);
    QCoreApplication::processEvents();
    auto* constructions = window->findChild<TConstructionTablePageWidget*>();
    ASSERT_NE(constructions, nullptr);
    expectTitlesFit(constructions->OgrStringGrid->horizontalHeader(), "construction table");
}

// Every report's export is offered next to the window's project, under its name.
TEST_F(RoomGridWindowTest, ExportsAreOfferedNextToTheProject)
{
    ScriptedFileDialogs dialogs;
    const auto request = [&] {
        auto document = MakeReportDocument("<p>Исходные данные</p>", {});
        document->SetTitle("Исходные данные");
        return ReportPreviewLogic(std::move(document), dialogs).ExportRequest(ReportExportFormat::Pdf);
    };
    EXPECT_EQ(QDir(request().folder), QDir(folder));
    EXPECT_EQ(request().proposedName, "Дом - Исходные данные.pdf");
    // Without the window there is no project to export next to.
    window.reset();
    EXPECT_EQ(request().folder, documents);
    EXPECT_EQ(request().proposedName, "Исходные данные.pdf");
}

// The losses the grid shows follow an edit at once: what it shows after typing is what
// selecting the node again shows.
TEST_F(RoomGridWindowTest, LossesFollowAnEditAtOnce)
{
    const auto plain = [](QString aText) { return aText.remove(QRegularExpression("<[^>]*>")); };
    select(room(0, 0));
    ASSERT_TRUE(grid->Logic().Model().TotalRowIndex().isValid());
    const QString wallBefore = cell(0, rcLoss).data().toString();
    const QString totalBefore = grid->Logic().Model().TotalText();

    auto* spin = edit<QDoubleSpinBox>(cell(0, rcRazmerA), "SpinEditor");
    ASSERT_NE(spin, nullptr);
    spin->selectAll();
    QTest::keyClicks(spin, "8");
    enter(spin);
    ASSERT_EQ(room(0, 0)->Ограждения()[0]->RazmerA, 8);
    const QString wallAfter = cell(0, rcLoss).data().toString();
    const QString totalAfter = grid->Logic().Model().TotalText();
    EXPECT_NE(wallAfter, wallBefore);
    EXPECT_NE(totalAfter, totalBefore);
    EXPECT_FALSE(totalAfter.contains("не актуально")) << totalAfter.toStdString();

    select(floor(0));
    // The floor grid shows the room's load as the results do, from the new calculation.
    const auto result = room(0, 0)->Результаты();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(plain(cell(0, fcLoss).data().toString()), QString::number(result->GetНагрузкаСО()) + " Вт");
    select(room(0, 0));
    EXPECT_EQ(cell(0, rcLoss).data().toString(), wallAfter);
    EXPECT_EQ(grid->Logic().Model().TotalText(), totalAfter);

    // A floor row's edit: the room's load is calculated again too.
    select(floor(0));
    const QString kitchenBefore = cell(1, fcLoss).data().toString();
    spin = edit<QDoubleSpinBox>(cell(1, fcTemper), "SpinEditor");
    ASSERT_NE(spin, nullptr);
    spin->selectAll();
    QTest::keyClicks(spin, "25");
    enter(spin);
    const QString kitchenAfter = cell(1, fcLoss).data().toString();
    EXPECT_NE(kitchenAfter, kitchenBefore);
    EXPECT_FALSE(kitchenAfter.contains("не актуально")) << kitchenAfter.toStdString();
    select(room(0, 1));
    select(floor(0));
    EXPECT_EQ(cell(1, fcLoss).data().toString(), kitchenAfter);
}

// Typed into the panels above the grid: the room panel's temperature is its room's, which
// is calculated again at once; the floor's height reaches every room of the building, whose
// losses show marked as not current until the room is selected again.
TEST_F(RoomGridWindowTest, LossesFollowThePanelsEditsOrShowNotCurrent)
{
    const QString notCurrent = "не актуально";
    const auto type = [](QLineEdit* aEdit, const char* aText) {
        ASSERT_NE(aEdit, nullptr);
        aEdit->setFocus();
        aEdit->selectAll();
        QTest::keyClicks(aEdit, QString::fromUtf8(aText));
        QTest::keyClick(aEdit, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    select(room(0, 0));
    const QString totalBefore = grid->Logic().Model().TotalText();
    ASSERT_FALSE(totalBefore.isEmpty());
    type(grid->findChild<QLineEdit*>("edRoomTemper"), "24");
    ASSERT_EQ(room(0, 0)->Temper, 24);
    const QString totalAfter = grid->Logic().Model().TotalText();
    EXPECT_NE(totalAfter, totalBefore);
    EXPECT_FALSE(totalAfter.contains(notCurrent)) << totalAfter.toStdString();

    select(room(0, 1));
    select(floor(0));
    EXPECT_FALSE(cell(0, fcLoss).data().toString().contains(notCurrent));
    EXPECT_FALSE(cell(1, fcLoss).data().toString().contains(notCurrent));
    type(grid->findChild<QLineEdit*>("edFloorHeight"), "4,5");
    ASSERT_EQ(floor(0)->Height, 4.5);
    for (int row : {0, 1})
        EXPECT_TRUE(cell(row, fcLoss).data().toString().contains(notCurrent))
            << row << ": " << cell(row, fcLoss).data().toString().toStdString();
    select(room(0, 1));
    EXPECT_FALSE(grid->Logic().Model().TotalText().contains(notCurrent));
    select(floor(0));
    EXPECT_FALSE(cell(1, fcLoss).data().toString().contains(notCurrent));
    EXPECT_TRUE(cell(0, fcLoss).data().toString().contains(notCurrent));
}

// Typing a direction into the orientation cell picks the direction typed: one letter
// the direction of that one letter, two letters typed quickly the two-letter one.
TEST_F(RoomGridWindowTest, TypingADirectionPicksExactlyThatDirection)
{
    select(room(0, 2)); // the stair: one wall "Ю" with its door
    TOgragdenie* wall = room(0, 2)->Ограждения()[0];
    ASSERT_EQ(wall->Orintir(), "Ю");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    struct Case {
        const char* typed;
        const char* expected;
    };
    for (const Case& c : {Case {"С", "С"}, Case {"Ю", "Ю"}, Case {"ЮЗ", "ЮЗ"}, Case {"СВ", "СВ"}, Case {"З", "З"},
             Case {"В", "В"}, Case {"ЮВ", "ЮВ"}, Case {"СЗ", "СЗ"}, Case {"Ю", "Ю"}}) {
        SCOPED_TRACE(c.typed);
        view->setFocus();
        view->setCurrentIndex(cell(0, rcOrintir));
        // The first key opens the list editor and goes on to it; the rest reach it.
        const QString typed = QString::fromUtf8(c.typed);
        test::TypeKeys(view, typed.left(1));
        auto* editor = view->findChild<QComboBox*>("ListEditor");
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), editor);
        test::TypeKeys(editor, typed.mid(1));
        enter(editor);
        EXPECT_EQ(wall->Orintir(), QString::fromUtf8(c.expected));
        EXPECT_EQ(cell(0, rcOrintir).data().toString(), QString::fromUtf8(c.expected));
    }
}

// A user typing quickly is ahead of the program: each key is pressed before the one
// before it was handled. Keys queued on the window all at once are handled the same way,
// in one go; every typed value lands in the cell it was typed into, and the toolkit
// never hears of an editor that is no longer the grid's.
TEST_F(RoomGridWindowTest, TypingThroughRowsAtSpeedLandsEveryValue)
{
    TOgragdenie* wallN = room(0, 0)->Ограждения()[0]; // "С", its window folded under it
    TOgragdenie* wallE = room(0, 0)->Ограждения()[1]; // "В"
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QStringList warnings;
    static QStringList* caught = nullptr;
    caught = &warnings;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& aText) {
              if (caught)
                  caught->append(aText);
          });
    const auto queue = [&](const QString& aKeys) {
        // One letter, or a key name in braces.
        static const QHash<QString, Qt::Key> names = {{"{Enter}", Qt::Key_Return}, {"{Tab}", Qt::Key_Tab},
            {"{Backtab}", Qt::Key_Backtab}, {"{Down}", Qt::Key_Down}, {"{Right}", Qt::Key_Right}};
        for (qsizetype i = 0; i < aKeys.size(); ++i) {
            Qt::Key key;
            QString text;
            if (aKeys[i] == '{') {
                const qsizetype end = aKeys.indexOf('}', i);
                key = names.value(aKeys.mid(i, end - i + 1));
                i = end;
                text = key == Qt::Key_Return ? "\r" : key == Qt::Key_Tab ? "\t" : QString();
            } else {
                key = static_cast<Qt::Key>(aKeys[i].toUpper().unicode());
                text = aKeys[i];
            }
            const Qt::KeyboardModifiers shift = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            QCoreApplication::postEvent(window->windowHandle(), new QKeyEvent(QEvent::KeyPress, key, shift, text));
            QCoreApplication::postEvent(window->windowHandle(), new QKeyEvent(QEvent::KeyRelease, key, shift, text));
        }
    };
    struct Case {
        const char* keys;
        const char* wallN;
        double lengthN;
        const char* wallE;
        double lengthE;
    };
    // Enter ends a cell and the arrows move on; Tab ends a cell and moves along the row.
    for (const Case& c : {Case {"Ю{Enter}{Right}7{Enter}{Down}{Down}{Backtab}З{Enter}", "Ю", 7, "З", 3},
             Case {"С{Tab}6{Enter}{Down}{Down}{Backtab}В{Tab}4,5{Enter}", "С", 6, "В", 4.5}}) {
        SCOPED_TRACE(c.keys);
        select(room(0, 1));
        select(room(0, 0));
        view->setFocus();
        view->setCurrentIndex(cell(0, rcOrintir));
        queue(QString::fromUtf8(c.keys));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(wallN->Orintir(), QString::fromUtf8(c.wallN));
        EXPECT_EQ(wallN->RazmerA, c.lengthN);
        EXPECT_EQ(wallN->Проемы()[0]->Orintir(), QString::fromUtf8(c.wallN)) << "the window faces where its wall does";
        EXPECT_EQ(wallE->Orintir(), QString::fromUtf8(c.wallE));
        EXPECT_EQ(wallE->RazmerA, c.lengthE);
    }
    caught = nullptr;
    qInstallMessageHandler(previous);
    for (const QString& warning : warnings)
        EXPECT_FALSE(warning.contains("does not belong to this view")) << warning.toStdString();
}

// The main road: a wall made longer and a room made warmer give more heat loss after
// F9, and the values are kept in the file.
TEST_F(RoomGridWindowTest, EditCalculateSaveAndOpen)
{
    const auto calculate = [&] {
        window->Action("actRashTeplopot")->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmRez*>(widget))
                widget->close();
        select(floor(1));
        select(floor(0));
        return cell(1, fcLoss).data().toString();
    };
    const QString before = calculate();
    ASSERT_TRUE(before.contains(" Вт")) << before.toStdString();

    select(room(0, 1));
    auto* spin = edit<QDoubleSpinBox>(cell(0, rcRazmerA), "SpinEditor");
    ASSERT_NE(spin, nullptr);
    spin->selectAll();
    QTest::keyClicks(spin, "5");
    enter(spin);
    EXPECT_EQ(room(0, 1)->Ограждения()[0]->RazmerA, 5);

    select(floor(0));
    spin = edit<QDoubleSpinBox>(cell(1, fcTemper), "SpinEditor");
    ASSERT_NE(spin, nullptr);
    spin->selectAll();
    QTest::keyClicks(spin, "22");
    enter(spin);
    EXPECT_EQ(room(0, 1)->Temper, 22);

    const QString after = calculate();
    const auto watts = [](QString aText) {
        aText.remove(QRegularExpression("<[^>]*>"));
        return aText.section(' ', 0, 0).replace(',', '.').toDouble();
    };
    EXPECT_GT(watts(after), watts(before)) << before.toStdString() << " " << after.toStdString();

    window->Action("SavAct")->trigger();
    EXPECT_FALSE(window->Logic().ChangAll);
    window->Logic().ПодготовитьФормуПослеСоздания(folder + "Пусто", window->Project());
    window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project()); });
    EXPECT_EQ(room(0, 1)->Temper, 22);
    EXPECT_EQ(room(0, 1)->Ограждения()[0]->RazmerA, 5);
}

} // namespace
