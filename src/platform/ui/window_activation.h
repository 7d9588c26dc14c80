#pragma once
// The program's main window takes the activation back when another window of the
// program that had it closes (a child window, a message, a dialog) and no other window
// took it (a window opened over another, a message over the results window, gives it
// back to that one): a window system without a window manager, or one that hands the focus to
// nothing, would otherwise leave no window active, and the main window's keys (F9,
// Ctrl+S) would reach nothing until the user clicked into it.

class QWidget;

// Watches the program's windows for aMainWindow's life (the watcher is its child).
void ReturnActivationToMainWindow(QWidget* aMainWindow);
