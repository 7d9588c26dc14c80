#pragma once
// Draws item texts that are small HTML fragments (captions with font tags, bold
// headers) in trees and grids; plain texts are drawn as they are.
//
// A model may ask for more through its own roles (a cell without them is drawn as
// above): a text marked plain is shown as typed, never read as mark-up; a cell with a
// bar maximum is drawn as a progress bar with its text on it. Word wrap at the cell's
// width is off unless the view asks for it, or the cell does (WordWrapRole).

#include <QStyledItemDelegate>

class THtmlItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // bool: the text is plain (shown as typed).
    static constexpr int PlainTextRole = Qt::UserRole + 0x4801;
    // int: draw a bar from 0 to this maximum at BarValueRole (int), the text on it.
    static constexpr int BarMaximumRole = Qt::UserRole + 0x4802;
    static constexpr int BarValueRole = Qt::UserRole + 0x4803;
    // bool: the text wraps at word boundaries within the cell's width.
    static constexpr int WordWrapRole = Qt::UserRole + 0x4804;

    void SetWordWrap(bool aWrap) { m_wordWrap = aWrap; }
    bool WordWrap() const { return m_wordWrap; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // With word wrap and a cell rect given, the height the text needs wrapped at the
    // width paint() wraps it at.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The height of the cell's text laid out as paint() draws it in option.rect, wrapped
    // at its width (the text alone, without the style's least height of an item).
    int WrappedTextHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    void paintBar(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    bool wraps(const QModelIndex& index) const;

    bool m_wordWrap = false;
};
