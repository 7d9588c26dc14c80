#pragma once
// Draws item texts that are small HTML fragments (captions with font tags, bold
// headers) in trees and grids; plain texts are drawn as they are.
//
// A model may ask for more through its own roles (a cell without them is drawn as
// above): a text marked plain is shown as typed, never read as mark-up; a cell with a
// bar maximum is drawn as a progress bar with its text on it. Word wrap at the cell's
// width is off unless the view asks for it.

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

    void SetWordWrap(bool aWrap) { m_wordWrap = aWrap; }
    bool WordWrap() const { return m_wordWrap; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintBar(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool m_wordWrap = false;
};
