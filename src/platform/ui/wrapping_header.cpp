/*
 * Measures each column title as centred, word-wrapped text and feeds the results into the header's
 * size hints and paint options. Widths come from the longest word, heights from wrapping at the
 * section's present width, and both use the same font and style margin. When a section is resized,
 * the header's height is worked out again from the tallest visible title.
 */
#include "platform/ui/wrapping_header.h"

#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>
#include <climits>

namespace {

constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;

} // namespace

TWrappingHeaderView::TWrappingHeaderView(QWidget* aParent)
    : QHeaderView(Qt::Horizontal, aParent)
{
    setTextElideMode(Qt::ElideNone);
    setDefaultAlignment(Qt::AlignCenter);
    // A wider or narrower column wraps its title anew: the view makes room for it.
    connect(this, &QHeaderView::sectionResized, this, [this] {
        // A layout reacts to updateGeometry, while an item view places its header itself and
        // listens for geometriesChanged, so both are needed.
        updateGeometry();
        emit geometriesChanged();
    });
}

QString TWrappingHeaderView::title(int aLogicalIndex) const
{
    return model() ? model()->headerData(aLogicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

QFontMetrics TWrappingHeaderView::titleMetrics() const
{
    // Bold text is usually wider, so a title measured in the plain font could outgrow its column
    // once its section is highlighted.
    QFont font = this->font();
    if (highlightSections())
        font.setBold(true);
    return QFontMetrics(font);
}

int TWrappingHeaderView::margin() const
{
    return style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

// A widest word of 60 pixels with a margin of 4 gives 60 + 8 + 2 = 70; an empty title gives 0 and
// so demands nothing.
int TWrappingHeaderView::TitleMinimumWidth(int aLogicalIndex) const
{
    const QString text = title(aLogicalIndex);
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics = titleMetrics();
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.boundingRect(word).width());
    // One pixel for rounding on each side of the text.
    return widest + 2 * margin() + 2;
}

int TWrappingHeaderView::TitleHeight(int aLogicalIndex) const
{
    const QString text = title(aLogicalIndex);
    if (text.isEmpty())
        return 0;
    // A section narrower than its two margins still gets one pixel to wrap in, never a zero or
    // negative width.
    const int width = std::max(1, sectionSize(aLogicalIndex) - 2 * margin());
    return titleMetrics().boundingRect(QRect(0, 0, width, INT_MAX / 2), kFlags, text).height() + 2 * margin();
}

void TWrappingHeaderView::WidenToTitles()
{
    for (int logical = 0; logical < count(); ++logical) {
        if (isSectionHidden(logical))
            continue;
        const int needed = TitleMinimumWidth(logical);
        // Wider sections keep their width; each resize here also refreshes the header's height
        // through the constructor's connection.
        if (sectionSize(logical) < needed)
            resizeSection(logical, needed);
    }
}

QSize TWrappingHeaderView::sizeHint() const
{
    QSize hint = QHeaderView::sizeHint();
    int height = 0;
    for (int logical = 0; logical < count(); ++logical)
        if (!isSectionHidden(logical))
            height = std::max(height, TitleHeight(logical));
    hint.setHeight(std::max({hint.height(), height, minimumHeight()}));
    return hint;
}

void TWrappingHeaderView::initStyleOptionForIndex(QStyleOptionHeader* aOption, int aLogicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(aOption, aLogicalIndex);
    // The wrap flag is added to the alignment the base class chose, which stays in force.
    aOption->textAlignment = Qt::Alignment(aOption->textAlignment.toInt() | Qt::TextWordWrap);
    if (auto* option = qstyleoption_cast<QStyleOptionHeaderV2*>(aOption))
        option->textElideMode = Qt::ElideNone;
}

QSize TWrappingHeaderView::sectionSizeFromContents(int aLogicalIndex) const
{
    // Fitting a column to its contents fits it to the title's longest word.
    QSize size = QHeaderView::sectionSizeFromContents(aLogicalIndex);
    if (const int width = TitleMinimumWidth(aLogicalIndex); width > 0)
        size.setWidth(width);
    size.setHeight(std::max(size.height(), TitleHeight(aLogicalIndex)));
    return size;
}
