// The editing commands of the building tree on a three-floor project: every change is
// labelled on the undo stack, marks the project modified and can be undone; the
// choices of rooms and constructions come from scripted dialogs.
#include <gtest/gtest.h>

#include "model/building_tree.h"
#include "model/constructions.h"
#include "model/editing.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/paths.h"
#include "model/project.h"
#include "model/room_air.h"
#include "platform/registry.h"
#include "platform/settings_keys.h"
#include "shell/app_settings.h"
#include "shell/main_form_fixture.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

using zorvan::test::FakeView;

// Builds the main form's logic on a fake view, with the two choice dialogs replaced by callbacks
// that read the members below. Tests set those members first and then run a command. Objects of
// the model are fetched anew through the helpers, because an undo replaces the project.
class TreeCommandsTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        // The base class comes first: the temporary folder and the scripted dialogs used below
        // belong to it.
        IsolatedEnvironment::SetUp();
        storage::InstallProjectTextCodec();
        TZorvanMainFormLogic::TServices services;
        services.appSettings = std::make_shared<TAPPZorvanSettingsImpl>();
        // Reads the members at the moment of the call, so a test can set the lines after SetUp.
        // The returned flag plays the part of the OK button.
        services.chooseRooms = [this](QStringList& aLines) {
            aLines += roomLines;
            return roomsConfirmed;
        };
        services.chooseConstructions
            = [this](std::vector<TOgragKonstr*>& aList, TAllOgragKonstr* aCatalogue, TOgragKonstr::TТипКонстр aKind) {
                  // Records which kind of construction was asked for, so that tests can check how
                  // the selection decided it.
                  askedKinds.push_back(aKind);
                  // By number in the catalogue of the moment: an undo rebuilds the
                  // project, and with it every construction object.
                  aList.clear();
                  for (const int number : chosenConstructions)
                      aList.push_back(aCatalogue->SeekOgrN(number));
                  // An empty choice counts as a cancelled dialog.
                  return !aList.empty();
              };
        logic = std::make_unique<TZorvanMainFormLogic>(view, services);
        logic->ПодготовитьФормуПослеСоздания(tempRoot.path() + "/Дом", logic->Project());

        // Three floors of two rooms; the first room of each floor has an outside wall
        // with a window.
        TAllOgragKonstr* catalogue = project().AllOgragKonstr();
        TOgragKonstr* wallKonstr = TEditingZorvan::ДобавитьКонструкцию("Стена наружная", *catalogue);
        wallKonstr->Dlina = 6;
        wallKonstr->Visota = 3;
        // The number is kept rather than the pointer, since the object is rebuilt by an undo.
        wall = wallKonstr->nOgr;
        TOgragKonstr* windowKonstr = TEditingZorvan::ДобавитьКонструкцию("Окно ПВХ", *catalogue);
        windowKonstr->Dlina = 1.5;
        windowKonstr->Visota = 1.5;
        window = windowKonstr->nOgr;
        // Each floor gets the same pair, a kitchen at 18 degrees and a bedroom at 20, so tests can
        // address rooms by floor and position and tell them apart by name.
        for (int f = 0; f < 3; ++f) {
            TEtaj* etaj = project().ДобавитьЭтаж();
            TPomeshenie* kitchen = etaj->СоздатьПомещение();
            kitchen->Setname("Кухня");
            kitchen->Temper = 18;
            TOgragdenie* outside = kitchen->ДобавитьОграждение(wall, catalogue);
            outside->SetOrintir("С");
            // The opening refers to its construction by number, as the wall does.
            outside->СоздатьПроем()->SetnOgr(window);
            TPomeshenie* bedroom = etaj->СоздатьПомещение();
            bedroom->Setname("Спальня");
            bedroom->Temper = 20;
        }
        // The building was made directly in the model, past the commands. Clearing the flag lets
        // each test start from an unmodified project.
        logic->ChangAll = false;
    }
    void TearDown() override
    {
        // The logic goes before the base class takes down the environment in which it was created.
        logic.reset();
        IsolatedEnvironment::TearDown();
    }

    // Asks the logic each time; a stored reference would be left behind by an undo that rebuilds
    // the project.
    TZorvan_Obj& project() { return *logic->Project(); }
    TEtaj* floor(int i) { return project().Этажи().at(static_cast<size_t>(i)); }
    TPomeshenie* room(int f, int r) { return floor(f)->Помещения().at(static_cast<size_t>(r)); }
    // Selects the way a user does, by a click on the object's tree node, so the page updates its
    // own selection.
    void select(TZorvanint* aObject) { logic->TreePage().AllTreeViewClick(aObject->Element, -1); }
    QString lastLabel() { return logic->ZorvanStateStack().LastState()->Name; }
    int snapshots() { return logic->ZorvanStateStack().Count(); }

    // Declared before the logic, so it is destroyed after it; the logic works on this view as long
    // as it lives.
    FakeView view;
    std::unique_ptr<TZorvanMainFormLogic> logic;
    // The numbers of the two constructions.
    int wall = 0;
    int window = 0;
    QStringList roomLines;
    bool roomsConfirmed = true;
    std::vector<int> chosenConstructions;
    std::vector<TOgragKonstr::TТипКонстр> askedKinds;
};

TEST_F(TreeCommandsTest, EachCommandIsLabelledMarksTheProjectAndUndoes)
{
    struct Step {
        const char* label;
        std::function<void()> run;
        // Reads the model again on each call, so it stays valid after the undo has replaced the
        // objects.
        std::function<int()> measure; // a count the command changes
    };
    // Two rooms are added by one command. They share one label that joins both names, and a single
    // undo removes both.
    roomLines = {"Кладовая;16;0;0;", "Санузел;25;0;50;"};
    chosenConstructions = {wall};
    const std::vector<Step> steps = {
        {"Добавление этажа", [&] { logic->TreePage().AddEtActExecute(); },
            [&] { return int(project().Этажи().size()); }},
        {"Добавление Кладовая; Санузел; ",
            [&] {
                // The selection is made inside the step, because the undo of the step before has
                // rebuilt the tree.
                select(floor(1));
                logic->TreePage().AddKomnActExecute();
            },
            [&] { return int(floor(1)->Помещения().size()); }},
        {"Добавление помещения",
            [&] {
                select(floor(1));
                logic->TreePage().AddPomPustoMnuClick();
            },
            [&] { return int(floor(1)->Помещения().size()); }},
        {"Добавление помещения \"Кухня t=18\"",
            [&] {
                // The menu text, a name and a temperature, is all that the command receives to
                // identify the room type.
                select(floor(2));
                logic->TreePage().AddRecentRoomTypeClick("Кухня t=18");
            },
            [&] { return int(floor(2)->Помещения().size()); }},
        {"Добавление ограждения к помещению 1002 Спальня",
            [&] {
                select(room(0, 1));
                logic->TreePage().AddOgrActExecute();
            },
            [&] { return int(room(0, 1)->Ограждения().size()); }},
        {"Изменение: переместили элемент в дереве выше",
            [&] {
                select(room(0, 1));
                // The bedroom is second on its floor, so moving it up puts it first. The measure
                // turns that into 0 before and 1 after.
                logic->TreePage().btnUpButClick(1);
            },
            [&] { return room(0, 0)->name() == "Спальня" ? 1 : 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        const int before = step.measure();
        // Cleared before each step, so that the flag checked afterwards was raised by this command
        // and not by an earlier one.
        logic->ChangAll = false;
        step.run();
        EXPECT_NE(step.measure(), before);
        EXPECT_EQ(lastLabel(), QString::fromUtf8(step.label));
        EXPECT_TRUE(logic->ChangAll);
        // One undo must be enough: each command leaves exactly one step, which the empty stack
        // after the loop confirms.
        logic->Undo();
        EXPECT_EQ(step.measure(), before) << "undone";
    }
    EXPECT_EQ(snapshots(), 0);
    QString caption;
    EXPECT_FALSE(logic->acUndoUpdate(caption));
    EXPECT_FALSE(logic->ChangAll) << "an empty stack leaves nothing to save";

    // The enabled check only reads: it never clears the flag behind the user's back.
    logic->ChangAll = true;
    EXPECT_FALSE(logic->acUndoUpdate(caption));
    EXPECT_TRUE(logic->ChangAll);
    logic->ChangAll = false;
}

TEST_F(TreeCommandsTest, ChosenRoomsAndRecentRoomTypes)
{
    // The fields are name, temperature, supply and exhaust. The first line has a decimal comma in
    // its supply, the second a temperature that cannot be read.
    roomLines = {"Кладовая;16;0,5;0;", "Санузел;x;0;50;"};
    select(room(0, 0)); // any node of the floor will do
    logic->TreePage().AddKomnActExecute();
    const auto rooms = floor(0)->Помещения();
    ASSERT_EQ(rooms.size(), 4u);
    EXPECT_EQ(rooms[2]->name(), "Кладовая");
    EXPECT_EQ(rooms[2]->Temper, 16);
    EXPECT_EQ(rooms[2]->KPrit, 0.5);
    EXPECT_EQ(rooms[3]->Temper, kNewRoomTemperature) << "a temperature that is no number";
    EXPECT_EQ(rooms[3]->KVit, 50);
    // The last room added comes first, and the text keeps the temperature as it was given, even
    // the unreadable "x".
    EXPECT_EQ(TBuildingTreePageLogic::RecentRoomTypes(), QStringList({"Санузел t=x", "Кладовая t=16"}));
    EXPECT_EQ(view.roomTypesMenu, TBuildingTreePageLogic::RecentRoomTypes());

    // The type is not among the recent ones; it matches the kitchens already in the building.
    logic->TreePage().AddRecentRoomTypeClick("Кухня t=18");
    const TPomeshenie* added = floor(0)->Помещения().back();
    EXPECT_EQ(added->name(), "Кухня");
    EXPECT_EQ(added->Temper, 18);
    EXPECT_NE(added->Nomer(), floor(0)->Помещения()[3]->Nomer()) << "the copy keeps its own number";

    // Without a selection nothing is added and the user is told.
    logic->TreePage().fSelElementTree = nullptr;
    logic->TreePage().AddKomnActExecute();
    EXPECT_TRUE(view.messageLines.last().endsWith("Для добавления помещений выберите этаж."));
}

TEST_F(TreeCommandsTest, OpeningsGoIntoWallsAndEnclosuresIntoRooms)
{
    TOgragdenie* outside = room(0, 0)->Ограждения().at(0);
    // The same construction twice gives two openings, which together with the one from SetUp make
    // three.
    chosenConstructions = {window, window};
    select(outside);
    logic->TreePage().AddOgrActExecute();
    // A selected wall makes the command ask for openings; a selected opening, further below, makes
    // it ask for enclosures of the room.
    EXPECT_EQ(askedKinds.back(), TOgragKonstr::TТипКонстр::кнстПроем);
    ASSERT_EQ(outside->Проемы().size(), 3u);
    EXPECT_EQ(outside->Проемы()[2]->RazmerA, 1.5);
    // After adding several, the last one is selected in the tree.
    EXPECT_EQ(view.selected, outside->Проемы()[2]->Element);

    chosenConstructions = {wall};
    // An opening cannot hold a wall, so the new enclosure goes to the room that the opening's wall
    // belongs to.
    select(outside->Проемы()[0]);
    logic->TreePage().AddOgrActExecute();
    EXPECT_EQ(askedKinds.back(), TOgragKonstr::TТипКонстр::кнстОграждение);
    ASSERT_EQ(room(0, 0)->Ограждения().size(), 2u);
    EXPECT_EQ(room(0, 0)->Ограждения()[1]->Orintir(), "С") << "takes the orientation of the enclosure before it";

    // A floor can hold neither an opening nor an enclosure, so the user is told to choose a room.
    select(floor(0));
    logic->TreePage().AddOgrActExecute();
    EXPECT_TRUE(view.messageLines.last().endsWith("Укажите помещение к которому необходимо добавить ограждение."));
}

// A window whose construction carries no size takes the size the user gave the windows
// of that construction already, not 0 x 0.
TEST_F(TreeCommandsTest, AWindowAddedToAWallTakesTheSizeOfTheWindowsBefore)
{
    TOgragKonstr* konstr = project().AllOgragKonstr()->SeekOgrN(window);
    // With both sides 0 the construction can no longer supply the 1.5 x 1.5 from SetUp.
    konstr->Dlina = 0;
    konstr->Visota = 0;
    TOgragdenie* typed = room(0, 0)->Ограждения().at(0)->Проемы().at(0);
    typed->RazmerA = 1.2;
    typed->RazmerB = 1.4;
    // The new window goes into a wall on another floor, so the size 1.2 x 1.4 has to be looked up
    // across the building.
    TOgragdenie* wallAbove = room(1, 0)->Ограждения().at(0);
    chosenConstructions = {window};
    select(wallAbove);
    logic->TreePage().AddOgrActExecute();
    ASSERT_EQ(wallAbove->Проемы().size(), 2u);
    EXPECT_EQ(wallAbove->Проемы()[1]->RazmerA, 1.2);
    EXPECT_EQ(wallAbove->Проемы()[1]->RazmerB, 1.4);
}

// The room choice's lines carry the purpose of their section's buildings and a kitchen's
// exhaust: a house's bathroom is residential, the kitchen's 60 m³/h its uncompensated supply.
TEST_F(TreeCommandsTest, ChosenRoomsTakeTheirSectionsPurposeAndTheKitchensExhaust)
{
    // The fifth field selects the purpose: 2 gives the residential type and 1 the industrial one.
    // The sixth is filled only for the kitchen and becomes its uncompensated supply of 60; the
    // bathroom leaves it empty and gets 0, although it has an exhaust of 25.
    roomLines = {"Ванная;25;0;25;2;;", "Кухня;18;0;60;2;60;", "Цех;16;2;2;1;;"};
    select(floor(1));
    logic->TreePage().AddKomnActExecute();
    const auto rooms = floor(1)->Помещения();
    ASSERT_EQ(rooms.size(), 5u);
    EXPECT_EQ(rooms[2]->TypeName(), "Жилое,Лечебно-проф. и детск, школа, интернат");
    EXPECT_EQ(rooms[2]->ObNeKomVozd, 0);
    EXPECT_EQ(rooms[3]->KVit, 60);
    EXPECT_EQ(rooms[3]->ObNeKomVozd, 60);
    EXPECT_EQ(rooms[4]->TypeName(), "Промышленное");
}

// A unit of the base the program cannot count air in (per person) was read as air
// changes per hour without a word: the choice is refused, naming the room and the
// unit, and nothing is added.
TEST_F(TreeCommandsTest, ChosenRoomWithAnUnknownAirUnitIsRefused)
{
    // The first line is valid and the second is not. Refusing the whole choice means that the
    // bathroom must not be added either.
    roomLines = {"Ванная;25;0;25;2;;м³/ч;", "Зал заседаний;18;30;30;0;;м³/ч на 1 чел.;"};
    select(floor(1));
    const bool changed = logic->ChangAll;
    // Caught by hand rather than with EXPECT_THROW, because the message has to be read; the line
    // after the call fails the test if nothing was thrown.
    try {
        logic->TreePage().AddKomnActExecute();
        ADD_FAILURE() << "a rate per person was taken";
    } catch (const EZorvanException& error) {
        EXPECT_TRUE(error.message().startsWith(
            "Помещение «Зал заседаний» из базы помещений не взято: единица притока и вытяжки «м³/ч на 1 чел.» "
            "не распознана."))
            << error.message().toStdString();
    }
    EXPECT_EQ(floor(1)->Помещения().size(), 2u);
    // The refusal must not mark the project as modified.
    EXPECT_EQ(logic->ChangAll, changed);

    // The units the program counts in are taken.
    roomLines = {"Ванная;25;0;25;2;;м³/ч;", "Жилая комната;20;3;0;2;;м³/ч на 1 м² жилых помещений;",
        "Умывальная;18;0,5;0,5;2;;1/ч;"};
    // Works on the floor selected above: the refused choice changed neither the selection nor the
    // model.
    logic->TreePage().AddKomnActExecute();
    const auto rooms = floor(1)->Помещения();
    ASSERT_EQ(rooms.size(), 5u);
    // Each unit text leads to its own value: m³/h, m³/h per m² of floor, and air changes per hour.
    EXPECT_EQ(rooms[2]->EdVit, TЕдиницаВоздуха::М3ВЧас);
    EXPECT_EQ(rooms[3]->EdPrit, TЕдиницаВоздуха::М3ВЧасНаМ2);
    EXPECT_EQ(rooms[4]->EdPrit, TЕдиницаВоздуха::ВЧас);
}

TEST_F(TreeCommandsTest, DeletingAsksAndTellsWhatGoesWithIt)
{
    // Adds a fourth floor without rooms. The step it leaves on the undo stack is what the declined
    // deletion is compared with later.
    logic->TreePage().AddEtActExecute();
    TEtaj* empty = floor(3);
    // 101 is the second button and 100, used further below, the first.
    ui->taskAnswers.push_back({101, -1}); // "Не удалять"
    select(empty);
    EXPECT_FALSE(logic->TreePage().DelPomOgrTreeActExecute());
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    // The question is asked even for an empty floor, with a count of 0 and a list that ends after
    // its heading.
    EXPECT_EQ(ui->taskRequests[0].footer, "На удаляемом этаже есть 0 помещения, см.Подробности.");
    EXPECT_EQ(ui->taskRequests[0].expandedText, "Вместе с этажом будут удалены помещения:\r");
    EXPECT_EQ(ui->taskRequests[0].buttons, QStringList({"Удалять", "Не удалять"}));
    EXPECT_EQ(project().Этажи().size(), 4u);
    EXPECT_EQ(lastLabel(), "Добавление этажа") << "a declined deletion leaves no step to undo";

    ui->taskAnswers.push_back({100, -1});
    // Copied before the deletion, because the room is gone when the question's text is checked.
    const QString kitchen = room(1, 0)->Nomer();
    select(room(1, 0));
    EXPECT_TRUE(logic->TreePage().DelPomOgrTreeActExecute());
    EXPECT_EQ(ui->taskRequests.back().content, "Удалить " + kitchen + " Кухня ?");
    EXPECT_EQ(floor(1)->Помещения().size(), 1u);
    // The selection moves to the floor that held the room, so it does not point at a deleted node.
    EXPECT_EQ(logic->TreePage().fSelElementTree, floor(1)->Element);
    logic->Undo();
    EXPECT_EQ(floor(1)->Помещения().size(), 2u);
}

TEST_F(TreeCommandsTest, DeletingARoomListsItsEnclosures)
{
    ui->taskAnswers.push_back({101, -1});
    select(room(2, 0));
    logic->TreePage().DelPomOgrTreeActExecute();
    // The answer was to keep the room, so only the question is of interest here: the enclosures
    // are counted in the footer and listed in the details, each on a line ended by "\r".
    const TaskDialogRequest& request = ui->taskRequests.back();
    EXPECT_EQ(request.footer, "В помещении есть 1 ограждений(я), см.Подробности.");
    EXPECT_EQ(request.expandedText.toStdString(),
        "Вместе с помещением будут удалены ограждения:\r- Стена наружная (Ro 0,00)\r");
    EXPECT_TRUE(request.commandLinks);
}

TEST_F(TreeCommandsTest, MovingStopsAtTheEnds)
{
    // The first room of its floor has no place above it. The refusal goes to the project's message
    // list, not to a dialog, and leaves the order as it was.
    select(room(0, 0));
    logic->TreePage().btnUpButClick(1);
    EXPECT_EQ(room(0, 0)->name(), "Кухня");
    EXPECT_EQ(snapshots(), 0) << "a refused move leaves no step to undo";
    const auto& messages = project().ZorvanShowMessage->ListMessages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().text.endsWith("Достигнут предел. Переместить выше не получится."));

    // The kitchen is still selected after the refused move, so it can be moved down without
    // another click.
    logic->TreePage().btnDownElButClick(1);
    EXPECT_EQ(room(0, 1)->name(), "Кухня");
    EXPECT_EQ(lastLabel(), "Изменение: переместили элемент в дереве ниже");
    // The argument is the number of selected nodes. More than one is refused, this time with a
    // dialog message.
    logic->TreePage().btnDownElButClick(2);
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_EQ(ui->messages.back().text, "Не допускается перемещение нескольких элементов.");
}

TEST_F(TreeCommandsTest, CopyAndPasteARoomToAnotherFloor)
{
    select(room(0, 0));
    // One selected node. The copy is taken here, and the room itself stays where it is.
    logic->TreePage().acCopyToClipboardExecute(1);
    QString hint;
    // The check for the paste command also writes the hint, and the same text appears in the
    // clipboard panel of the status bar.
    ASSERT_TRUE(logic->TreePage().acPasteFromClipBoardUpdate(hint));
    EXPECT_FALSE(hint.isEmpty());
    EXPECT_EQ(view.status[TZorvanMainFormLogic::pnClipboard], hint);

    select(floor(2));
    // The caption passed in only completes the undo label; the place to paste into is the selected
    // floor.
    logic->TreePage().acPasteFromClipBoardExecute("этаж 3");
    EXPECT_EQ(lastLabel(), "Добавление данных из буфера обмена  к  этаж 3");
    ASSERT_EQ(floor(2)->Помещения().size(), 3u);
    EXPECT_EQ(floor(2)->Помещения()[2]->name(), "Кухня");
    // The room arrives with its contents, here the outside wall, and not just with its name.
    EXPECT_EQ(floor(2)->Помещения()[2]->Ограждения().size(), 1u);
    EXPECT_TRUE(logic->ChangAll);
    logic->Undo();
    EXPECT_EQ(floor(2)->Помещения().size(), 2u);

    logic->TreePage().acCopyToClipboardExecute(2);
    EXPECT_EQ(ui->messages.back().text, "Недопускается копирование нескольких элементов.");
}

TEST_F(TreeCommandsTest, FindGoesOnPastAMatchingFloorAndStartsOver)
{
    // Lower case here against capitals in the search text, so the comparison has to ignore case.
    // The floor itself becomes a match ahead of its kitchen.
    floor(0)->Comment = "кухня-столовая";
    logic->TreePage().FindDialogShow();
    const QString text = "КУХНЯ";
    std::vector<TElement*> found;
    // Four matches, the floor and three kitchens, so the fifth search has to wrap round to the
    // first.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(logic->TreePage().FindDialogFind(text));
        found.push_back(logic->TreePage().fSelElementTree);
    }
    EXPECT_EQ(found[0], floor(0)->Element) << "the floor's comment holds the text";
    EXPECT_EQ(found[1], room(0, 0)->Element) << "the search goes on to the rooms after the floor";
    EXPECT_EQ(found[2], room(1, 0)->Element);
    EXPECT_EQ(found[3], room(2, 0)->Element);
    EXPECT_EQ(found[4], floor(0)->Element) << "after the last match the search starts over";
    EXPECT_EQ(view.selected, floor(0)->Element);

    logic->TreePage().FindDialogClose();
    // Closing the dialog empties the list that the search keeps.
    EXPECT_TRUE(logic->TreePage().FListFindDialog.empty());
    // A text found nowhere gives false, also after the dialog was closed.
    EXPECT_FALSE(logic->TreePage().FindDialogFind("нет такого"));
}

// A search looks at what the tree and the grid show of a room (its number, name and
// values), never at the type text kept behind it: "Детс" finds no kitchen of type
// "Детская".
TEST_F(TreeCommandsTest, FindLooksAtNamesAndNumbersNotTheHiddenType)
{
    // This room comes first in the tree, so a search that looked at the type would stop here and
    // not at the renamed room.
    room(0, 0)->SetTypeName("Детская");
    room(1, 0)->Setname("Детская 2");
    logic->TreePage().FindDialogShow();
    ASSERT_TRUE(logic->TreePage().FindDialogFind("Детс"));
    EXPECT_EQ(logic->TreePage().fSelElementTree, room(1, 0)->Element);
    room(1, 0)->SetNomer("2017");
    // Now the text is left only in the type of the first room, where it must not be found.
    room(1, 0)->Setname("Спальня");
    // Showing the dialog again begins a new search, so the earlier match does not influence the
    // result.
    logic->TreePage().FindDialogShow();
    EXPECT_FALSE(logic->TreePage().FindDialogFind("Детс"));
    ASSERT_TRUE(logic->TreePage().FindDialogFind("2017"));
    EXPECT_EQ(logic->TreePage().fSelElementTree, room(1, 0)->Element);
}

} // namespace
