// The command set of the main window: names unique, captions, hints and shortcuts as
// users know them, and a menu bar that refers only to existing commands.
#include <QSet>
#include <gtest/gtest.h>

#include "model/exception.h"
#include "shell/main_form_commands.h"

namespace {

// The expected count is pinned at 51, so adding or removing a command means changing it here too.
// Names are compared with those already met before being inserted, so a duplicate is reported
// under its own name.
TEST(MainFormCommands, EveryCommandOnceWithItsTexts)
{
    const auto& commands = MainFormCommands();
    EXPECT_EQ(commands.size(), 51u);
    QSet<QString> names;
    for (const TMainFormCommand& command : commands) {
        EXPECT_FALSE(names.contains(command.name)) << command.name.toStdString();
        names.insert(command.name);
        EXPECT_FALSE(command.caption.isEmpty()) << command.name.toStdString();
    }

    // A sample of rows rather than the whole set. An empty hint or shortcut is itself an
    // expectation: the command must have none. The last field tells whether the command is marked
    // as having a handler.
    struct Expected {
        const char* name;
        const char* caption;
        const char* hint;
        const char* shortcut;
        bool handler;
    } const expected[] = {
        {"actRashTeplopot", "Расчет теплопотерь", "", "F9", true},
        {"OpenAct1", "Открыть", "", "Ctrl+F11", true},
        {"SavAct", "Сохранить", "", "Ctrl+S", true},
        {"ExtAct", "Выход", "Выход, завершить работу с программой", "", true},
        {"EdKomnAct", "Редактор \"Наименование помещения\"", "", "", true},
        {"AddEtAct", "Этаж", "Добавить этаж", "Ctrl+F1", true},
        {"acCopyToFile", "Сохранить в файл", "Сохранить в файл блок данных", "Shift+F2", true},
        {"acReplForShabl", "Изменить", "Изменить характеристики помещения по шаблону", "F6", true},
        {"actImpTablPropert", "Ипморт", "", "", false},
        {"UkrAct", "Теплопотери по укрупн. Параметры Воздуха", "", "", false},
        {"actOpenReport", "Открыть отчёт…", "Открыть сохранённый подготовленный отчёт для просмотра, правки и печати",
            "", true},
    };
    for (const Expected& e : expected) {
        const TMainFormCommand* command = FindMainFormCommand(QString::fromUtf8(e.name));
        // ASSERT and not EXPECT, because the pointer is dereferenced in the lines that follow.
        ASSERT_NE(command, nullptr) << e.name;
        EXPECT_EQ(command->caption, QString::fromUtf8(e.caption)) << e.name;
        EXPECT_EQ(command->hint, QString::fromUtf8(e.hint)) << e.name;
        EXPECT_EQ(command->shortcut, QString::fromUtf8(e.shortcut)) << e.name;
        EXPECT_EQ(command->hasHandler, e.handler) << e.name;
    }
    EXPECT_TRUE(FindMainFormCommand("acPasteFromClipBoard")->disabledAtStart);
    EXPECT_EQ(FindMainFormCommand("nothing"), nullptr);
}

TEST(MainFormCommands, TheMenuBarUsesKnownCommands)
{
    QStringList captions;
    for (const TMainMenuCategory& category : MainMenuCategories()) {
        captions << category.caption;
        for (const QString& entry : category.actions) {
            if (entry != "-") { // a separator
                // An entry may carry more text after the command's name, set off by '='.
                // section('=', 0, 0) keeps what stands before the first '=', or the whole entry
                // when there is none.
                EXPECT_NE(FindMainFormCommand(entry.section('=', 0, 0)), nullptr) << entry.toStdString();
            }
        }
    }
    EXPECT_EQ(captions, QStringList({"Файл", "Расчеты", "Данные", "Инструменты", "Справка"}));
}

// A command a user cannot find on a menu is a command he does not have: every command
// that can run is on the menu bar, where its key is shown beside it.
TEST(MainFormCommands, EveryCommandThatRunsIsOnTheMenuBar)
{
    // The reverse of the test above: there each menu entry must be a command, here each command
    // with a handler must be a menu entry.
    QSet<QString> onMenus;
    for (const TMainMenuCategory& category : MainMenuCategories())
        for (const QString& entry : category.actions)
            onMenus.insert(entry.section('=', 0, 0));
    for (const TMainFormCommand& command : MainFormCommands()) {
        if (command.hasHandler) {
            EXPECT_TRUE(onMenus.contains(command.name)) << command.name.toStdString();
        }
    }
    // These are looked up whatever their hasHandler says, so one of them losing its handler cannot
    // hide that it has also left the menus.
    for (const char* name : {"actAutoN", "acReplForShabl", "acUndo", "acFind", "acCopyToFile"})
        EXPECT_TRUE(onMenus.contains(name)) << name;
}

} // namespace

namespace {

TEST(CommandRegistry, ACommandWithoutHandlerIsDisabledAndSaysWhatItWaitsFor)
{
    TCommandRegistry registry;
    int runs = 0;
    bool allowed = false;
    TMainFormCommand ready;
    ready.name = "Ready";
    ready.caption = "Готово";
    ready.run = [&] { ++runs; };
    // The rule captures by reference and is consulted again on later calls: flipping allowed below
    // enables the command without registering it anew, and the caption shown comes from the rule
    // instead of the command's own "Готово".
    ready.rule = [&] { return TCommandState {allowed, "Готово - 1", QString()}; };
    registry.Add(ready);
    TMainFormCommand waiting;
    waiting.name = "Waiting";
    waiting.caption = "Ждёт";
    // With no run function the command stays disabled, and this text becomes the second line of
    // its hint, under the caption.
    waiting.awaits = "нет таблицы";
    registry.Add(waiting);
    // A name can be registered once; a second Add under it raises instead of replacing the first.
    EXPECT_THROW(registry.Add(waiting), EZorvanException);

    EXPECT_FALSE(registry.State("Ready").enabled);
    registry.Run("Ready");
    EXPECT_EQ(runs, 0) << "a disabled command does not run";
    allowed = true;
    EXPECT_EQ(registry.State("Ready").caption, "Готово - 1");
    registry.Run("Ready");
    EXPECT_EQ(runs, 1);

    const TCommandState state = registry.State("Waiting");
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.hint, "Ждёт\nНедоступно: нет таблицы");
    // Running a command that has nothing to run must simply do nothing; the test passes this line
    // if no exception leaves it. An unknown name likewise gives a disabled state, not an error.
    registry.Run("Waiting");
    EXPECT_FALSE(registry.State("Unknown").enabled);

    // Without a window nothing is bound, and every command says why it waits.
    TCommandRegistry unbound;
    FillMainFormCommands(unbound, nullptr, nullptr);
    // Goes over whatever was registered, so a newly added command is held to the same rule without
    // being listed here.
    for (const TMainFormCommand& command : unbound.Commands()) {
        EXPECT_FALSE(unbound.State(command.name).enabled) << command.name.toStdString();
        EXPECT_TRUE(unbound.State(command.name).hint.contains("Недоступно: ")) << command.name.toStdString();
    }
}

} // namespace
