// A lazily made standard icon asks the style for its pictures only when it is first
// drawn or measured, once, and then draws what the style's own icon draws.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include "platform/ui/lazy_icon.h"

namespace {

// Counts how often the style is asked to build a standard icon. The test installs this style for
// the whole application, takes a lazy icon for each kind and checks that the count stays 0 until
// the icon is measured or drawn. It then compares sizes, pixmaps and painted images with an icon
// built directly by the style, and expects a final count of 1.
class CountingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap aKind, const QStyleOption* aOption, const QWidget* aWidget) const override
    {
        ++made;
        return QProxyStyle::standardIcon(aKind, aOption, aWidget);
    }
    // Mutable because standardIcon is const and still has to count its calls.
    mutable int made = 0;
};

TEST(LazyIcon, TheStyleMakesTheIconWhenFirstNeededAndOnce)
{
    QStyle* previous = QApplication::style();
    // Read before setStyle, which may delete the previous style.
    const QString previousName = previous->name();
    auto* style = new CountingStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setStyle(style); // the application owns it from here
    for (const auto kind : {QStyle::SP_FileIcon, QStyle::SP_DialogSaveButton, QStyle::SP_ArrowBack}) {
        SCOPED_TRACE(static_cast<int>(kind));
        style->made = 0;
        const QIcon icon = LazyStandardIcon(kind);
        // Copied while nothing has been made yet, so the last check shows that a copy taken early
        // gets the result too.
        const QIcon copy = icon;
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(style->made, 0) << "made before it is needed";

        // The qualified call bypasses the counting override, so building the reference icon leaves
        // made at 0.
        const QIcon own = style->QProxyStyle::standardIcon(kind, nullptr, nullptr);
        for (const int size : {16, 24, 32}) {
            EXPECT_EQ(icon.actualSize(QSize(size, size)), own.actualSize(QSize(size, size)));
            EXPECT_EQ(icon.pixmap(size).toImage(), own.pixmap(size).toImage());
            EXPECT_EQ(icon.pixmap(size, QIcon::Disabled).toImage(), own.pixmap(size, QIcon::Disabled).toImage());
        }
        QImage drawn(32, 32, QImage::Format_ARGB32_Premultiplied);
        QImage expected = drawn;
        // A new QImage has undefined pixels, so both are cleared before their contents are
        // compared.
        drawn.fill(Qt::transparent);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            icon.paint(&painter, QRect(0, 0, 32, 32));
        }
        {
            QPainter painter(&expected);
            own.paint(&painter, QRect(0, 0, 32, 32));
        }
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(icon.availableSizes(), own.availableSizes());
        EXPECT_EQ(style->made, 1) << "made once, whatever is asked after";
        copy.pixmap(16);
        EXPECT_EQ(style->made, 1) << "a copy shares what was made";
    }
    QApplication::setStyle(previousName);
}

} // namespace
