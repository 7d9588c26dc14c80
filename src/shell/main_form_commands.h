#pragma once
// The command set of the main window, declared in one place: every action with its
// category, caption, hint, shortcut, handler and enabled rule, and the menu bar built
// from them. The window makes one QAction per command and asks the registry for the
// states; a command whose part of the window is not built yet has no handler and
// stays disabled with a hint naming what it waits for.

#include <QString>
#include <QStringList>

#include <vector>

#include "shell/command_registry.h"

class TZorvanMainFormLogic;

// What the commands need of the window itself (its widgets and dialogs).
class IMainFormCommandHost {
public:
    virtual ~IMainFormCommandHost() = default;
    virtual void CloseWindow() = 0;
    virtual void ExpandTree(bool aExpand) = 0;
    virtual void ShowFindDialog() = 0;
    // The protocol window of the last calculation; without one, the message line says
    // so.
    virtual void ShowProtocol() = 0;
    // The editor of the room characteristics base.
    virtual void ShowRoomBaseEditor() = 0;
    // How many nodes are selected in the tree, and the caption of the current one.
    virtual int SelectedNodeCount() const = 0;
    virtual QString SelectedCaption() const = 0;
    // Brings the page with that caption to the front ("Общие данные").
    virtual void ShowPage(const QString& aCaption) { (void)aCaption; }
};

struct TMainMenuCategory {
    QString caption;
    // Action names, in order; a caption override is written "name=caption", a
    // separator "-".
    QStringList actions;
};

// Declares every command of the main window in aRegistry. With a logic and a host the
// commands get their handlers and rules; without (nullptr) only their texts.
void FillMainFormCommands(TCommandRegistry& aRegistry, TZorvanMainFormLogic* aLogic, IMainFormCommandHost* aHost);

// The declared commands without handlers, for lists and tests.
const std::vector<TMainFormCommand>& MainFormCommands();
const TMainFormCommand* FindMainFormCommand(const QString& aName);
const std::vector<TMainMenuCategory>& MainMenuCategories();
