#include "platform/ui/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/settings_values.h"

namespace {

namespace window = zorvan::settings::window;

// The screen through which the user can still reach the window: enough of it shows
// on that screen, and its top edge (where the title bar is) lies on it.
const QScreen* ReachableScreen(const QRect& aRect)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect shown = area.intersected(aRect);
        if (shown.width() >= qMin(aRect.width(), 100) && shown.height() >= qMin(aRect.height(), 50)
            && aRect.top() >= area.top() && aRect.top() < area.bottom())
            return screen;
    }
    return nullptr;
}

// The place kept as plain numbers, for entries that have no saved geometry.
void RestoreFromNumbers(QWidget* aWidget, const QString& aName)
{
    const auto left = window::Лево(aName).Find();
    const auto top = window::Верх(aName).Find();
    const auto width = window::Ширина(aName).Find();
    const auto height = window::Высота(aName).Find();
    if (width && height) {
        const QSize stored(*width, *height);
        const QScreen* reachable = left && top ? ReachableScreen(QRect(QPoint(*left, *top), stored)) : nullptr;
        if (reachable) {
            aWidget->setGeometry(QRect(QPoint(*left, *top), stored.boundedTo(reachable->availableGeometry().size())));
        } else {
            const QScreen* screen = aWidget->screen() ? aWidget->screen() : QGuiApplication::primaryScreen();
            aWidget->resize(screen ? stored.boundedTo(screen->availableGeometry().size()) : stored);
        }
    }
    if (window::Развёрнуто(aName).Read())
        aWidget->setWindowState(aWidget->windowState() | Qt::WindowMaximized);
}

// A window larger than its screen comes back the screen's size and wholly on it: a size
// saved while something had stretched the window past the screen would otherwise return
// at every start, with the window's lower part out of reach.
void FitOnScreen(QWidget* aWidget)
{
    if (aWidget->isMaximized() || aWidget->isFullScreen())
        return;
    const QRect rect = aWidget->geometry();
    const QScreen* screen = ReachableScreen(rect);
    if (!screen)
        screen = aWidget->screen() ? aWidget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (rect.width() <= area.width() && rect.height() <= area.height())
        return;
    QRect fitted(rect.topLeft(), rect.size().boundedTo(area.size()));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    aWidget->setGeometry(fitted);
}

} // namespace

QString WindowGeometryKey(const QString& aName)
{
    return zorvan::settings::КлючОкна(aName);
}

void RestoreWindowGeometry(QWidget* aWidget, const QString& aName)
{
    if (!aWidget || aName.isEmpty())
        return;
    // Qt's own form brings a window that would lie off every present screen back onto one,
    // but keeps a size larger than the screen.
    const auto saved = zorvan::settings::МестоОкна(aName).Find();
    if (saved && !saved->isEmpty() && aWidget->restoreGeometry(*saved)) {
        FitOnScreen(aWidget);
        return;
    }
    RestoreFromNumbers(aWidget, aName);
}

void SaveWindowGeometry(const QWidget* aWidget, const QString& aName)
{
    if (!aWidget || aName.isEmpty())
        return;
    // Remembering a window's place is a convenience: a store that refuses is ignored.
    zorvan::settings::МестоОкна(aName).Write(aWidget->saveGeometry());
    const bool maximized = aWidget->isMaximized();
    const QRect rect = maximized ? aWidget->normalGeometry() : aWidget->geometry();
    if (rect.isValid()) {
        window::Лево(aName).Write(rect.left());
        window::Верх(aName).Write(rect.top());
        window::Ширина(aName).Write(rect.width());
        window::Высота(aName).Write(rect.height());
    }
    window::Развёрнуто(aName).Write(maximized);
}
