#include "platform/ui/html_delegate.h"

#include "platform/ui/display_document.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionProgressBar>

#include <algorithm>
#include <cmath>

namespace {

void prepare(TDisplayTextDocument& aDocument, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex = {})
{
    aDocument.setDefaultFont(aOption.font);
    aDocument.setDocumentMargin(1);
    if (aIndex.isValid() && aIndex.data(THtmlItemDelegate::PlainTextRole).toBool())
        aDocument.setPlainText(aOption.text);
    else
        aDocument.setHtml(aOption.text);
}

// Where paint() lays the text out: the place the style gives an item's text, asked
// without the text (the document draws it). Wrapped text takes all the room beside the
// check mark and icon, as for an item whose decoration shows selected, never a place
// sized to the text as plain and aligned: the document aligns its own lines.
QRect textRectOf(QStyleOptionViewItem aItem, bool aWrap)
{
    aItem.text.clear();
    if (aWrap)
        aItem.showDecorationSelected = true;
    const QWidget* widget = aItem.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemText, &aItem, widget);
}

} // namespace

bool THtmlItemDelegate::wraps(const QModelIndex& index) const
{
    return m_wordWrap || index.data(WordWrapRole).toBool();
}

void THtmlItemDelegate::paintBar(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    QStyleOptionProgressBar bar;
    if (widget)
        bar.initFrom(widget);
    bar.state = option.state | QStyle::State_Horizontal;
    bar.rect = option.rect.adjusted(2, 2, -2, -2);
    bar.fontMetrics = QFontMetrics(item.font);
    // A bar needs a range: a maximum of zero or less shows an empty bar, never the
    // style's busy indicator; values outside the range stop at its ends.
    bar.minimum = 0;
    bar.maximum = std::max(1, index.data(BarMaximumRole).toInt());
    bar.progress = std::clamp(index.data(BarValueRole).toInt(), 0, bar.maximum);
    bar.text = item.text;
    bar.textVisible = true;
    bar.textAlignment = Qt::AlignCenter;

    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    painter->save();
    painter->setFont(item.font);
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
    painter->restore();
}

void THtmlItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(BarMaximumRole).isValid()) {
        paintBar(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    TDisplayTextDocument document;
    prepare(document, item, index);

    // The background, selection and focus as the style draws them, without the text.
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    QAbstractTextDocumentLayout::PaintContext context;
    const bool selected = option.state & QStyle::State_Selected;
    context.palette.setColor(QPalette::Text, item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const bool wrap = wraps(index);
    const QRect textRect = textRectOf(item, wrap);
    if (wrap)
        document.setTextWidth(textRect.width());
    painter->save();
    painter->translate(textRect.topLeft());
    painter->setClipRect(textRect.translated(-textRect.topLeft()));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize THtmlItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    TDisplayTextDocument document;
    prepare(document, item, index);
    if (wraps(index) && option.rect.width() > 0)
        document.setTextWidth(textRectOf(item, true).width());
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    return {static_cast<int>(document.idealWidth()) + 8,
        std::max(base.height(), static_cast<int>(std::ceil(document.size().height())))};
}

int THtmlItemDelegate::WrappedTextHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    TDisplayTextDocument document;
    prepare(document, item, index);
    document.setTextWidth(textRectOf(item, true).width());
    return static_cast<int>(std::ceil(document.size().height()));
}
