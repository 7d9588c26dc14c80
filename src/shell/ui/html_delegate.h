#pragma once
// Draws item texts that are small HTML fragments (captions with font tags, bold
// headers) in trees and grids; plain texts are drawn as they are.

#include <QStyledItemDelegate>

class THtmlItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
