// The construction choice and the name choice as windows: how ticks, counts, the
// current row and the buttons reach the result the main window gets.
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/construction_names.h"
#include "platform/registry.h"
#include "platform/ui/window_geometry.h"
#include "shell/ui/construction_choice_dialog.h"
#include "shell/ui/name_choice_dialog.h"
#include "shell_ui/modal.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

using zorvan::test::OnModal;

using Kind = TOgragKonstr::TТипКонстр;

// Runs the two modal choice windows and checks what the functions that open them hand back. A test
// first queues its clicks with OnModal and then calls the opening function, because that call
// blocks until the window closes and the queued action runs inside it. The first group of tests
// works on a catalogue with one wall and two openings, the second on named groups saved to the
// user's base. Messages and saved window places are read back through the base fixture's ui and
// store.
QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

class ConstructionDialogs : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        // The order matters: when openings are listed, the window is row 0 and the door row 1, and
        // the tests address them by these indexes.
        wall = Add("Стена наружная");
        window = Add("Окно двойное");
        door = Add("Дверь наружная");
    }
    TOgragKonstr* Add(const char* aName)
    {
        auto konstr = std::make_unique<TOgragKonstr>();
        // Only the name is set, so the name alone makes an entry an opening or an enclosure:
        // "Окно..." and "Дверь..." are listed as openings, "Стена..." is not.
        konstr->Name = U(aName);
        // The catalogue takes ownership. The returned pointer identifies the entry in the results
        // and must not be used after the catalogue is gone.
        return catalogue.AddOgr(std::move(konstr));
    }
    // Column 0 holds the tick; the construction's text is in column 1.
    static void Tick(TAddReplOgrFrm* aDialog, int aRow) { aDialog->Grid->item(aRow, 0)->setCheckState(Qt::Checked); }

    TAllOgragKonstr catalogue;
    TOgragKonstr* wall = nullptr;
    TOgragKonstr* window = nullptr;
    TOgragKonstr* door = nullptr;
};

TEST_F(ConstructionDialogs, AddsTickedConstructionsTimesTheirCounts)
{
    // Starts with the wall to show that the result replaces the list's contents instead of being
    // added to them.
    std::vector<TOgragKonstr*> list {wall};
    OnModal<TAddReplOgrFrm>([](TAddReplOgrFrm* dialog) {
        EXPECT_EQ(dialog->windowTitle(), U("Ограждающие конструкции"));
        ASSERT_EQ(dialog->Grid->rowCount(), 2);
        EXPECT_EQ(dialog->Grid->item(1, 1)->text(), U("(2) Дверь наружная (Ro 0,00 Ru 0,00)"));
        EXPECT_EQ(dialog->btnOk->text(), U("Добавить"));
        EXPECT_EQ(dialog->Grid->horizontalHeaderItem(2)->text(), U("Кол-во"));
        Tick(dialog, 0);
        // Three for the window, while the door's count is left alone and stands for one: the
        // result is the window three times, then the door once.
        dialog->CountEditor(0)->setValue(3);
        Tick(dialog, 1);
        dialog->btnOk->click();
    });
    ASSERT_TRUE(ПолучитьСписокКонструкции(list, &catalogue, Kind::кнстПроем, nullptr));
    EXPECT_EQ(list, (std::vector<TOgragKonstr*> {window, window, window, door}));

    // A count typed but not yet confirmed still counts.
    OnModal<TAddReplOgrFrm>([](TAddReplOgrFrm* dialog) {
        Tick(dialog, 1);
        QSpinBox* count = dialog->CountEditor(1);
        count->setFocus();
        auto* text = count->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        text->selectAll();
        // The text goes into the spin box's inner editor with no Enter, and click() does not move
        // the focus, so nothing confirms the number before OK is handled.
        text->insert("2");
        dialog->btnOk->click();
    });
    ASSERT_TRUE(ПолучитьСписокКонструкции(list, &catalogue, Kind::кнстПроем, nullptr));
    EXPECT_EQ(list, (std::vector<TOgragKonstr*> {door, door}));

    // The key the window keeps its place under.
    EXPECT_TRUE(store->readValue(RegScope::CurrentUser, WindowGeometryKey("AddReplOgrFrm"), "Width").has_value());
}

TEST_F(ConstructionDialogs, WithNothingTickedTheCurrentRowOnceAndCloseGivesNothing)
{
    std::vector<TOgragKonstr*> list;
    OnModal<TAddReplOgrFrm>([](TAddReplOgrFrm* dialog) {
        // Row 1 is the door. Being current is enough when no row is ticked.
        dialog->Grid->setCurrentCell(1, 1);
        dialog->btnOk->click();
    });
    ASSERT_TRUE(ПолучитьСписокКонструкции(list, &catalogue, Kind::кнстПроем, nullptr));
    EXPECT_EQ(list, std::vector<TOgragKonstr*> {door});

    OnModal<TAddReplOgrFrm>([](TAddReplOgrFrm* dialog) {
        Tick(dialog, 0);
        // The tick is dropped on closing, and the door left in the list by the first call is
        // cleared as well.
        dialog->btnClose->click();
    });
    EXPECT_FALSE(ПолучитьСписокКонструкции(list, &catalogue, Kind::кнстПроем, nullptr));
    EXPECT_TRUE(list.empty());
}

TEST_F(ConstructionDialogs, TheKeyboardAloneTicksAndAdds)
{
    std::vector<TOgragKonstr*> list;
    OnModal<TAddReplOgrFrm>([](TAddReplOgrFrm* dialog) {
        dialog->Grid->setFocus();
        // The current cell is in the text column, so Space has to tick the row from there and not
        // only from the tick cell.
        dialog->Grid->setCurrentCell(0, 1);
        QTest::keyClick(dialog->Grid, Qt::Key_Space);
        QTest::keyClick(dialog->Grid, Qt::Key_Space); // and off again
        QTest::keyClick(dialog->Grid, Qt::Key_Down);
        QTest::keyClick(dialog->Grid, Qt::Key_Space);
        // Moves back to the unticked window before Return, so that the current row and the ticked
        // row differ when the choice is accepted.
        QTest::keyClick(dialog->Grid, Qt::Key_Up);
        QTest::keyClick(dialog->Grid, Qt::Key_Return);
    });
    // Only the door is ticked; the current row (the window) is not added with it.
    ASSERT_TRUE(ПолучитьСписокКонструкции(list, &catalogue, Kind::кнстПроем, nullptr));
    EXPECT_EQ(list, std::vector<TOgragKonstr*> {door});
}

TEST_F(ConstructionDialogs, NoOpeningsToAddOpensNoWindow)
{
    TAllOgragKonstr walls;
    walls.AddOgr(std::make_unique<TOgragKonstr>())->Name = U("Стена");
    // Not empty on purpose: the list must be cleared even when no window opens.
    std::vector<TOgragKonstr*> list {wall};
    // A window opening here would wait for a user; the scripted test would hang.
    EXPECT_FALSE(ПолучитьСписокКонструкции(list, &walls, Kind::кнстПроем, nullptr));
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.contains(U("нет Проемов")));
}

TEST_F(ConstructionDialogs, ReplaceGivesTheCurrentRowsConstruction)
{
    OnModal<TAddReplOgrFrm>([](TAddReplOgrFrm* dialog) {
        EXPECT_EQ(dialog->btnOk->text(), U("Заменить"));
        EXPECT_TRUE(dialog->btnOk->toolTip().isEmpty());
        EXPECT_EQ(dialog->Grid->horizontalHeaderItem(1)->text(), U("Ограждения: стены, полы..."));
        // A replacement is a single construction, so there is nothing to tick and the current row
        // decides.
        EXPECT_TRUE(dialog->Grid->isColumnHidden(0));
        ASSERT_EQ(dialog->Grid->rowCount(), 1);
        // No row was made current here, so the window itself must start on the first one, the
        // wall.
        dialog->btnOk->click();
    });
    EXPECT_EQ(ПолучитьКонструкциюДляЗамены(&catalogue, Kind::кнстОграждение, nullptr), wall);

    OnModal<TAddReplOgrFrm>([](TAddReplOgrFrm* dialog) {
        // With both kinds requested all three constructions are listed, so row 2 exists. Closing
        // gives null although a row is current.
        dialog->Grid->setCurrentCell(2, 1);
        dialog->btnClose->click();
    });
    EXPECT_EQ(ПолучитьКонструкциюДляЗамены(&catalogue, Kind::кнстПроемИОграждение, nullptr), nullptr);

    // An empty list is announced, the window still opens, and OK gives nothing.
    TAllOgragKonstr empty;
    OnModal<TAddReplOgrFrm>([](TAddReplOgrFrm* dialog) {
        EXPECT_EQ(dialog->Grid->rowCount(), 0);
        dialog->btnOk->click();
    });
    EXPECT_EQ(ПолучитьКонструкциюДляЗамены(&empty, Kind::кнстПроем, nullptr), nullptr);
    // The single message comes from the empty catalogue; the two earlier calls had rows to show
    // and announced nothing.
    EXPECT_EQ(ui->messages.size(), 1u);
}

class NameDialogs : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        TГруппыИменКонстр list;
        // The part of the title before the comma serves as the group's name: "Ограждения, стены"
        // is shown as "ОГРАЖДЕНИЯ" and is requested by that word in any letter case.
        list.push_back(std::make_unique<TГруппаИменКонстр>(U("Ограждения, стены"), QString()));
        list.back()->Add(U("Стена наружная"));
        list.back()->Add(U("Стена внутренняя"));
        list.push_back(std::make_unique<TГруппаИменКонстр>(U("Проемы, окна"), QString()));
        list.back()->Add(U("Окно"));
        // The opening functions are given group names only, so the list has to be in the user's
        // base before a test calls them.
        TStorageNameKonstr::СохранитьВБазуПользователя(list);
    }
    // The row items of the tree in order.
    static QList<QTreeWidgetItem*> Rows(TForm_Konstr* aDialog)
    {
        // Flattens the groups into one index: with both shown, 0 and 1 are the walls and 2 is the
        // window; with one group shown, counting starts at its first name.
        QList<QTreeWidgetItem*> rows;
        for (int g = 0; g < aDialog->List->topLevelItemCount(); ++g)
            for (int r = 0; r < aDialog->List->topLevelItem(g)->childCount(); ++r)
                rows << aDialog->List->topLevelItem(g)->child(r);
        return rows;
    }
};

TEST_F(NameDialogs, TickedNamesAreAppended)
{
    // Unlike the construction list, this one keeps what it already holds, and the ticked names
    // follow it.
    QStringList names {U("уже было")};
    OnModal<TForm_Konstr>([](TForm_Konstr* dialog) {
        EXPECT_EQ(dialog->windowTitle(), U("Список наименований ограждающих конструкций"));
        EXPECT_FALSE(dialog->List->isColumnHidden(1));
        const auto rows = Rows(dialog);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0]->text(0), U("ОГРАЖДЕНИЯ"));
        // Ticked from the bottom up, yet the names come back in tree order: the wall, then the
        // window. The order in which the groups are requested does not change this either.
        rows[2]->setCheckState(1, Qt::Checked);
        rows[1]->setCheckState(1, Qt::Checked);
        dialog->btnOk->click();
    });
    EXPECT_TRUE(ПолучитьСписокОтмеченныНаименований(&names, {U("проемы"), U("ограждения")}, nullptr));
    EXPECT_EQ(names, (QStringList {U("уже было"), U("Стена внутренняя"), U("Окно")}));

    QStringList none;
    OnModal<TForm_Konstr>([](TForm_Konstr* dialog) {
        Rows(dialog)[0]->setCheckState(1, Qt::Checked);
        dialog->btnCancel->click();
    });
    EXPECT_FALSE(ПолучитьСписокОтмеченныНаименований(&none, {U("ПРОЕМЫ")}, nullptr));
    EXPECT_TRUE(none.isEmpty());
    // With no list to fill, the call returns false without opening a window; no action is queued
    // for one here.
    EXPECT_FALSE(ПолучитьСписокОтмеченныНаименований(nullptr, {U("ПРОЕМЫ")}, nullptr));
}

TEST_F(NameDialogs, NamesAreTickedFromTheKeyboard)
{
    QStringList names;
    OnModal<TForm_Konstr>([](TForm_Konstr* dialog) {
        const auto rows = Rows(dialog);
        ASSERT_EQ(rows.size(), 3);
        dialog->List->setFocus();
        // Column 2 is made current while the tick is in column 1, so Space must work from another
        // column of the row.
        dialog->List->setCurrentItem(rows[0], 2);
        QTest::keyClick(dialog->List, Qt::Key_Space);
        dialog->List->setCurrentItem(rows[2], 2);
        QTest::keyClick(dialog->List, Qt::Key_Space);
        // A group's caption has no tick: Space there changes nothing.
        dialog->List->setCurrentItem(dialog->List->topLevelItem(0), 0);
        QTest::keyClick(dialog->List, Qt::Key_Space);
        // Return accepts the window even with a group's caption current; only the two ticked names
        // are returned.
        QTest::keyClick(dialog->List, Qt::Key_Return);
    });
    EXPECT_TRUE(ПолучитьСписокОтмеченныНаименований(&names, {U("проемы"), U("ограждения")}, nullptr));
    EXPECT_EQ(names, (QStringList {U("Стена наружная"), U("Окно")}));
}

TEST_F(NameDialogs, OneNameIsTheSelectedRow)
{
    OnModal<TForm_Konstr>([](TForm_Konstr* dialog) {
        // One name is chosen by selection, so the tick column is hidden.
        EXPECT_TRUE(dialog->List->isColumnHidden(1));
        const auto rows = Rows(dialog);
        ASSERT_EQ(rows.size(), 2);
        dialog->List->setCurrentItem(rows[1]);
        dialog->btnOk->click();
    });
    EXPECT_EQ(ПолучитьВыделенНаименований({U("ОГРАЖДЕНИЯ")}, nullptr), U("Стена внутренняя"));

    OnModal<TForm_Konstr>([](TForm_Konstr* dialog) {
        dialog->List->setCurrentItem(Rows(dialog)[0]);
        dialog->btnCancel->click();
    });
    // Cancelling gives an empty name even though a row was selected.
    EXPECT_EQ(ПолучитьВыделенНаименований({U("ОГРАЖДЕНИЯ")}, nullptr), QString());
    // This window keeps its place under its own key, separate from that of the construction
    // choice.
    EXPECT_TRUE(store->readValue(RegScope::CurrentUser, WindowGeometryKey("Form_Konstr"), "Width").has_value());
}

} // namespace
