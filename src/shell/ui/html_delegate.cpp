/*
 * Draws and measures item texts as HTML by laying them out in a temporary text document. Both
 * methods set the document up through the same helper, so the measured size belongs to the text
 * that is painted.
 */
#include "shell/ui/html_delegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace {

void prepare(QTextDocument& aDocument, const QStyleOptionViewItem& aOption)
{
    aDocument.setDefaultFont(aOption.font);
    aDocument.setDocumentMargin(1);
    aDocument.setHtml(aOption.text);
}

} // namespace

void THtmlItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QTextDocument document;
    prepare(document, item);

    // The background, selection and focus as the style draws them, without the text.
    const QString text = item.text;
    // The document already holds the text; left in the item, it would be drawn a second time with
    // its tags visible.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    QAbstractTextDocumentLayout::PaintContext context;
    const bool selected = option.state & QStyle::State_Selected;
    context.palette.setColor(QPalette::Text,
        item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    painter->save();
    painter->translate(textRect.topLeft());
    // The painter's origin is now the corner of the text area, so the clip moves with it: an area
    // at (20, 5) of 100 by 18 becomes (0, 0) of 100 by 18.
    painter->setClipRect(textRect.translated(-textRect.topLeft()));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize THtmlItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QTextDocument document;
    prepare(document, item);
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // The taller height wins: 20 from the base and 17 from the document give 20.
    return {static_cast<int>(document.idealWidth()) + 8, std::max(base.height(), static_cast<int>(document.size().height()))};
}
