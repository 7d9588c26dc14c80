/*
 * Measures when a window first paints and when the event loop has made two further timer turns.
 * The watcher filters the whole application's events until a paint reaches the window, then
 * removes itself as a filter and calls back from a nested zero timer. As a child of the window it
 * dies with it, which also cancels the timers and the callback.
 */
#include "shell/ui/startup_mark.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <utility>

namespace {

// The steady clock does not jump when the system time is changed; its values are useful for
// differences.
qint64 MonotonicNanoseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<qint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Watches the application's events: the first paint may go to any widget of the window.
class TFirstPaintAndIdle final : public QObject {
public:
    TFirstPaintAndIdle(QWidget* aWindow, std::function<void(qint64, qint64)> aDone)
        : QObject(aWindow)
        , m_window(aWindow)
        , m_done(std::move(aDone))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Paint && m_painted == 0 && inWindow(aWatched)) {
            // The filter runs before the widget handles the event, so this marks the start of the
            // painting.
            m_painted = MonotonicNanoseconds();
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    // Emptying m_done before the call limits it to one run and keeps the function
                    // alive even if it destroys the window and this watcher.
                    if (m_done)
                        std::exchange(m_done, nullptr)(m_painted, MonotonicNanoseconds());
                });
            });
        }
        return false;
    }

private:
    bool inWindow(const QObject* aObject) const
    {
        // Starts at the object itself and climbs its parents, so a nested child counts too.
        for (; aObject; aObject = aObject->parent())
            if (aObject == m_window.data())
                return true;
        return false;
    }

    QPointer<QWidget> m_window;
    std::function<void(qint64, qint64)> m_done;
    qint64 m_painted = 0;
};

} // namespace

void WatchFirstPaintAndIdle(QWidget* aWindow, std::function<void(qint64 aPainted, qint64 aIdle)> aDone)
{
    // Without a window nothing is created and aDone is not called.
    if (aWindow)
        new TFirstPaintAndIdle(aWindow, std::move(aDone));
}
