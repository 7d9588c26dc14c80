/*
 * Puts off asking the style for a standard icon by giving QIcon an engine that holds just the kind
 * wanted. Painting, pixmaps and size queries go through made(), which fetches the real icon once
 * and forwards to it from then on. The name and null queries read what is there and do not fetch.
 */
#include "platform/ui/lazy_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

#include <optional>

namespace {

class TLazyStandardIconEngine final : public QIconEngine {
public:
    explicit TLazyStandardIconEngine(QStyle::StandardPixmap aKind)
        : m_kind(aKind)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return made().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return made().availableSizes(mode, state);
    }
    // Until the icon has been made, the name is empty.
    QString iconName() override { return m_icon ? m_icon->name() : QString(); }
    // A standard icon is never empty: asking whether it is does not make it.
    bool isNull() override { return m_icon && m_icon->isNull(); }
    QString key() const override { return QStringLiteral("zorvan.lazy-standard"); }
    // A copy taken after the icon was made carries it along; one taken before makes its own when
    // needed.
    QIconEngine* clone() const override { return new TLazyStandardIconEngine(*this); }

private:
    TLazyStandardIconEngine(const TLazyStandardIconEngine&) = default;

    const QIcon& made()
    {
        // The icon is kept once made, so a later change of style does not reach it.
        if (!m_icon)
            m_icon = QApplication::style()->standardIcon(m_kind);
        return *m_icon;
    }

    QStyle::StandardPixmap m_kind;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon LazyStandardIcon(QStyle::StandardPixmap aKind)
{
    return QIcon(new TLazyStandardIconEngine(aKind));
}
