#pragma once
// One registry of a window's commands: name → caption, hint, shortcut, handler and
// enabled rule, each command declared once (main_form_commands.cpp for the main
// window). The window makes its actions from it, runs them through it and asks it for
// their states whenever something they depend on changed (undo stack, clipboard,
// selection, project); nothing polls. Widget-free: tests drive it directly.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What a command shows at a moment: whether it can run, and its caption and hint
// (empty: the declared ones).
struct TCommandState {
    bool enabled = true;
    QString caption;
    QString hint;
};

struct TMainFormCommand {
    QString name; // the action's object name
    QString category; // the command group it belongs to
    QString caption;
    QString hint; // empty: the caption serves
    QString shortcut; // portable text ("Ctrl+F11"); empty for none
    bool disabledAtStart = false;
    bool hasHandler = true; // false: a command the program offers but never carries out

    // What the command does; empty while the part of the window it belongs to is not
    // built. Such a command stays disabled and its hint says what it waits for.
    std::function<void()> run;
    // Its state from what it depends on; it only reads, never changes the project or
    // its flag. Empty: enabled whenever it has a handler.
    std::function<TCommandState()> rule;
    // For a command without a handler: what is missing, in the user's words.
    QString awaits;
};

class TCommandRegistry {
public:
    // Declares a command; a second command of the same name raises EZorvanException.
    TMainFormCommand& Add(TMainFormCommand aCommand);
    const TMainFormCommand* Find(const QString& aName) const;
    const std::vector<TMainFormCommand>& Commands() const { return m_commands; }

    // The command's state now: a command without a handler is disabled, with its hint
    // naming what it waits for; otherwise its rule decides. Unknown names are disabled.
    TCommandState State(const QString& aName) const;
    // Runs the command; nothing for an unknown, handler-less or disabled command.
    void Run(const QString& aName) const;

private:
    std::vector<TMainFormCommand> m_commands;
};
