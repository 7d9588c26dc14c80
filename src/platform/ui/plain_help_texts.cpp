#include "platform/ui/plain_help_texts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QTabBar>
#include <QTextDocument>
#include <QToolTip>
#include <QWhatsThis>

namespace zorvan {

QString PlainHelpText(const QString& aText)
{
    if (!Qt::mightBeRichText(aText))
        return aText;
    return Qt::convertFromPlainText(aText, Qt::WhiteSpaceNormal);
}

namespace {

struct THelpText {
    bool found = false; // the watched object owns the event (shown or not)
    QString text;
    QRect rect; // in the watched widget's coordinates; empty for the whole widget
};

// An item of an item view, a section of a header, an action of a menu, a tab: the
// text of what is under the cursor. Other widgets: their own text.
THelpText TextAt(QWidget* aWidget, const QPoint& aPos, bool aToolTip)
{
    const int role = aToolTip ? Qt::ToolTipRole : Qt::WhatsThisRole;
    if (auto* header = qobject_cast<QHeaderView*>(aWidget->parentWidget());
        header && header->viewport() == aWidget && header->model()) {
        const int section = header->logicalIndexAt(aPos);
        if (section < 0)
            return {};
        return {true, header->model()->headerData(section, header->orientation(), role).toString(), {}};
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(aWidget->parentWidget());
        view && view->viewport() == aWidget && view->model()) {
        const QModelIndex index = view->indexAt(aPos);
        if (!index.isValid())
            return {};
        return {true, index.data(role).toString(), view->visualRect(index)};
    }
    if (auto* menu = qobject_cast<QMenu*>(aWidget)) {
        if (!aToolTip || !menu->toolTipsVisible())
            return {};
        QAction* action = menu->actionAt(aPos);
        if (!action || action->isSeparator())
            return {};
        // A menu shows an action's tool tip only when one was set apart from its text.
        const QString tip = action->toolTip();
        QString caption = action->text();
        caption.remove(QLatin1Char('&'));
        return {true, tip == caption ? QString() : tip, menu->actionGeometry(action)};
    }
    if (auto* tabs = qobject_cast<QTabBar*>(aWidget)) {
        const int tab = tabs->tabAt(aPos);
        if (tab >= 0)
            return {true, aToolTip ? tabs->tabToolTip(tab) : tabs->tabWhatsThis(tab), tabs->tabRect(tab)};
    }
    const QString own = aToolTip ? aWidget->toolTip() : aWidget->whatsThis();
    return {!own.isEmpty(), own, {}};
}

} // namespace

bool TPlainHelpTexts::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    const QEvent::Type type = aEvent->type();
    if (type != QEvent::ToolTip && type != QEvent::WhatsThis)
        return false;
    auto* widget = qobject_cast<QWidget*>(aWatched);
    if (!widget)
        return false;
    const bool toolTip = type == QEvent::ToolTip;
    auto* help = static_cast<QHelpEvent*>(aEvent);
    const THelpText found = TextAt(widget, help->pos(), toolTip);
    if (!found.found)
        return false; // not ours: Qt passes the event on to the parent widget
    // A text Qt shows as plain anyway goes the usual way (it keeps the widget's own
    // handling, such as a tool tip's duration).
    if (!Qt::mightBeRichText(found.text))
        return false;
    const QString shown = PlainHelpText(found.text);
    if (toolTip)
        QToolTip::showText(help->globalPos(), shown, widget, found.rect, widget->toolTipDuration());
    else
        QWhatsThis::showText(help->globalPos(), shown, widget);
    aEvent->accept();
    return true;
}

void InstallPlainHelpTexts(QApplication& aApplication)
{
    if (aApplication.findChild<QObject*>(kPlainHelpTextsName, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new TPlainHelpTexts(&aApplication);
    filter->setObjectName(kPlainHelpTextsName);
    aApplication.installEventFilter(filter);
}

} // namespace zorvan
