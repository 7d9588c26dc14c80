// The command set of the main window: names unique, captions, hints and shortcuts as
// users know them, and a menu bar that refers only to existing commands.
#include <QSet>
#include <gtest/gtest.h>

#include "shell/main_form_commands.h"

namespace {

TEST(MainFormCommands, EveryCommandOnceWithItsTexts)
{
    const auto& commands = MainFormCommands();
    EXPECT_EQ(commands.size(), 46u);
    QSet<QString> names;
    for (const TMainFormCommand& command : commands) {
        EXPECT_FALSE(names.contains(command.name)) << command.name.toStdString();
        names.insert(command.name);
        EXPECT_FALSE(command.caption.isEmpty()) << command.name.toStdString();
    }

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
    };
    for (const Expected& e : expected) {
        const TMainFormCommand* command = FindMainFormCommand(QString::fromUtf8(e.name));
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
        for (const QString& entry : category.actions)
            EXPECT_NE(FindMainFormCommand(entry.section('=', 0, 0)), nullptr) << entry.toStdString();
    }
    EXPECT_EQ(captions, QStringList({"Файл", "Расчеты", "Данные", "Инструменты", "Справка"}));
}

} // namespace
