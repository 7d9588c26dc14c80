#include "platform/ui/window_activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class TActivationReturn : public QObject {
public:
    explicit TActivationReturn(QWidget* aMainWindow)
        : QObject(aMainWindow)
        , m_main(aMainWindow)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* aObject, QEvent* aEvent) override
    {
        if (!aObject->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(aObject);
        if (!widget->isWindow())
            return false;
        if (aEvent->type() == QEvent::WindowActivate) {
            m_lastActive = widget;
        } else if (aEvent->type() == QEvent::Hide && widget != m_main
            && (widget == m_lastActive || (widget->isModal() && widget->windowType() == Qt::Dialog))) {
            // The window the user worked in last is going (a menu or a tool tip never
            // takes the activation), or a message: the window system may deactivate a
            // window before it is hidden, and tell of a message's activation after it,
            // so the window is known by its last activation or by being modal. Where the
            // activation went is asked once the hide is through. A window opened over
            // another (a message over the results window) gives it back to that one.
            QWidget* owner = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
            QTimer::singleShot(0, this, [this, owner = QPointer<QWidget>(owner)] { giveBack(owner); });
        }
        return false;
    }

private:
    void giveBack(QWidget* aOwner)
    {
        QWidget* target = aOwner && aOwner->isVisible() && !aOwner->isMinimized() ? aOwner : m_main.data();
        if (!target || !target->isVisible() || target->isMinimized())
            return;
        const QWidget* active = QApplication::activeWindow();
        if (active && active->isVisible())
            return;
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        target->activateWindow();
    }

    QPointer<QWidget> m_main;
    QPointer<QWidget> m_lastActive;
};

} // namespace

void ReturnActivationToMainWindow(QWidget* aMainWindow)
{
    if (aMainWindow)
        new TActivationReturn(aMainWindow);
}
