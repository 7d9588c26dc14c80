#pragma once
// The command set of the main window: every action with its category, caption, hint
// and shortcut, and the menu bar built from them. The window makes one QAction per
// entry and connects the commands it carries out; the others stay disabled.

#include <QString>
#include <QStringList>

#include <vector>

struct TMainFormCommand {
    QString name; // the action's object name
    QString category; // the command group it belongs to
    QString caption;
    QString hint; // empty: the caption serves
    QString shortcut; // portable text ("Ctrl+F11"); empty for none
    bool disabledAtStart = false;
    bool hasHandler = true; // false: a command the program offers but never carries out
};

struct TMainMenuCategory {
    QString caption;
    // Action names, in order; a caption override is written "name=caption".
    QStringList actions;
};

const std::vector<TMainFormCommand>& MainFormCommands();
const TMainFormCommand* FindMainFormCommand(const QString& aName);
const std::vector<TMainMenuCategory>& MainMenuCategories();
