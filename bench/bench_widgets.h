#pragma once
// Shared by the benchmarks that show windows: the application object (offscreen, the
// settings in memory) and waiting for a window's first picture.

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/registry.h"

// The one application object of a benchmark program, made on first use.
inline QApplication& BenchApplication(const char* aName)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(aName), nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Returns once a widget of aWindow has painted, one pass of the event loop at a time,
// so that what was posted after the picture has not run yet.
inline void UntilPainted(QWidget& aWindow)
{
    struct Watch : QObject {
        QWidget* window = nullptr;
        bool painted = false;
        bool eventFilter(QObject* aWatched, QEvent* aEvent) override
        {
            if (aEvent->type() == QEvent::Paint && aWatched->isWidgetType()
                && static_cast<QWidget*>(aWatched)->window() == window)
                painted = true;
            return false;
        }
    } watch;
    watch.window = &aWindow;
    qApp->installEventFilter(&watch);
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(&watch);
}

// The first visible top-level window of type TWindow, or none.
template <class TWindow> TWindow* ShownWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}
