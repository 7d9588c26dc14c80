#include "platform/ui/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

#include "platform/registry.h"
#include "platform/settings_keys.h"

namespace {

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kMaximized = QStringLiteral("Maximized");

// No screen is larger than this; a bigger value is a damaged entry.
constexpr int kMaxExtent = 100000;

std::optional<qint32> ReadInt(const zorvan::RegistryKey& aKey, const QString& aName)
{
    if (!aKey.ValueExists(aName))
        return std::nullopt;
    try {
        return aKey.ReadInteger(aName);
    } catch (const zorvan::RegistryError&) {
        return std::nullopt;
    }
}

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

} // namespace

QString WindowGeometryKey(const QString& aName)
{
    return kZorvanKey + QLatin1Char('\\') + aName;
}

void RestoreWindowGeometry(QWidget* aWidget, const QString& aName)
{
    if (!aWidget || aName.isEmpty())
        return;
    zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
    if (!key.OpenKeyReadOnly(WindowGeometryKey(aName)))
        return;

    const auto left = ReadInt(key, kLeft);
    const auto top = ReadInt(key, kTop);
    const auto width = ReadInt(key, kWidth);
    const auto height = ReadInt(key, kHeight);
    const bool sizeValid
        = width && height && *width > 0 && *height > 0 && *width <= kMaxExtent && *height <= kMaxExtent;
    if (sizeValid) {
        const QSize stored(*width, *height);
        const bool positionValid = left && top && qAbs(*left) <= kMaxExtent && qAbs(*top) <= kMaxExtent;
        const QScreen* reachable = positionValid ? ReachableScreen(QRect(QPoint(*left, *top), stored)) : nullptr;
        if (reachable) {
            aWidget->setGeometry(QRect(QPoint(*left, *top), stored.boundedTo(reachable->availableGeometry().size())));
        } else {
            const QScreen* screen = aWidget->screen() ? aWidget->screen() : QGuiApplication::primaryScreen();
            aWidget->resize(screen ? stored.boundedTo(screen->availableGeometry().size()) : stored);
        }
    }

    const auto maximized = ReadInt(key, kMaximized);
    if (maximized && *maximized != 0)
        aWidget->setWindowState(aWidget->windowState() | Qt::WindowMaximized);
}

void SaveWindowGeometry(const QWidget* aWidget, const QString& aName)
{
    if (!aWidget || aName.isEmpty())
        return;
    const bool maximized = aWidget->isMaximized();
    const QRect rect = maximized ? aWidget->normalGeometry() : aWidget->geometry();
    try {
        zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
        if (!key.OpenKey(WindowGeometryKey(aName), true))
            return;
        if (rect.isValid()) {
            key.WriteInteger(kLeft, rect.left());
            key.WriteInteger(kTop, rect.top());
            key.WriteInteger(kWidth, rect.width());
            key.WriteInteger(kHeight, rect.height());
        }
        key.WriteInteger(kMaximized, maximized ? 1 : 0);
    } catch (const zorvan::RegistryError&) {
        // Remembering a window's place is a convenience; it never stops the program.
    }
}
