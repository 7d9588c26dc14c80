#pragma once
// The moments a start-up measurement waits for: the window's first picture and the
// first turn of the event loop after the work that picture queued. Only the start-up
// bench asks for them (through an environment variable main.cpp reads); a user's run
// never installs the watcher.
#include <QtGlobal>

#include <functional>

class QWidget;

// Calls aDone once, with the monotonic clock's nanoseconds when a widget of aWindow
// first painted and when the loop had run what that paint put off (two turns of zero
// timers: what the paint queued, then what that queued). The watcher belongs to aWindow.
void WatchFirstPaintAndIdle(QWidget* aWindow, std::function<void(qint64 aPainted, qint64 aIdle)> aDone);

// The variable that makes main() print both moments on its standard output, one number a
// line, and leave the event loop.
inline constexpr const char* kStartupMarkVariable = "ZORVAN_STARTUP_MARK";
