#pragma once
// A grid's column titles in full: a horizontal header whose titles wrap between words,
// each column at least as wide as the longest word of its title, and the header as tall
// as its tallest wrapped title. The grids' titles are long ("Дополнительные
// теплопоступления Вт") and their columns narrow; clipped they read "ер помещ".

#include <QHeaderView>

class TWrappingHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit TWrappingHeaderView(QWidget* aParent = nullptr);

    // The narrowest width of a section that shows its title's every word whole.
    int TitleMinimumWidth(int aLogicalIndex) const;
    // The height a section's title needs, wrapped at the section's present width.
    int TitleHeight(int aLogicalIndex) const;
    // Widens every visible section narrower than TitleMinimumWidth (after the widths
    // were restored from the settings, say).
    void WidenToTitles();

    QSize sizeHint() const override;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* aOption, int aLogicalIndex) const override;
    QSize sectionSizeFromContents(int aLogicalIndex) const override;

private:
    QString title(int aLogicalIndex) const;
    // The font the title is drawn in: bold where the view highlights the section.
    QFontMetrics titleMetrics() const;
    int margin() const;
};
