/*
 * Adds Tab, Space and context menu handling to item views from outside, through event filters and
 * signal connections instead of subclasses. The filters and the menu are children of the widgets
 * they serve and die with them. SetGridContextMenu comes first; AddGridCommands may extend its
 * menu later and finds the place by an object name set there. RowWiseMove only works out an index
 * and leaves going there to the caller.
 */
#include "platform/ui/grid_keys.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

namespace {

// Sits on the inner widget as its child and repeats Tab presses to the editor. It does not own the
// editor, which must live as long as keys can reach the inner widget.
class TTabToEditor : public QObject {
public:
    TTabToEditor(QWidget* aEditor, QObject* aParent)
        : QObject(aParent)
        , m_editor(aEditor)
    {
    }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() != QEvent::KeyPress)
            return QObject::eventFilter(aWatched, aEvent);
        auto* key = static_cast<QKeyEvent*>(aEvent);
        // Shift+Tab arrives as Key_Backtab, so Shift is let through, while Ctrl or Alt with Tab
        // stays with the inner widget.
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // The editor's filters (the delegate's) see the key as if typed into the editor.
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(m_editor, &copy);
        // The key ends here whether or not the editor used it; passed on, it would move the focus
        // as well.
        return true;
    }

private:
    QWidget* m_editor;
};

} // namespace

// The two must be different widgets: installed on the editor itself, the filter would catch its
// own copy of the key and send it again without end.
void PassTabToEditor(QWidget* aEditor, QWidget* aInner)
{
    if (aEditor && aInner)
        aInner->installEventFilter(new TTabToEditor(aEditor, aInner));
}

QModelIndex RowWiseMove(const QTreeView& aView, const QModelIndex& aCurrent, bool aNext)
{
    const QAbstractItemModel* model = aView.model();
    if (!model || !aCurrent.isValid())
        return {};
    const int columns = model->columnCount(aCurrent.parent());
    const auto visible = [&](int aColumn) { return !aView.isColumnHidden(aColumn); };
    const bool spanned = aView.isFirstColumnSpanned(aCurrent.row(), aCurrent.parent());
    // With columns 0 to 3 and column 2 hidden, Tab goes from 1 to 3. A spanned row shows a single
    // cell, so it has no next column and the move leaves the row at once.
    if (!spanned) {
        for (int column = aCurrent.column() + (aNext ? 1 : -1); column >= 0 && column < columns;
             column += aNext ? 1 : -1)
            if (visible(column))
                return aCurrent.sibling(aCurrent.row(), column);
    }
    // indexBelow and indexAbove follow the rows as shown, so the move enters the children of an
    // expanded row and passes over those of a collapsed one.
    const QModelIndex row = aCurrent.sibling(aCurrent.row(), 0);
    const QModelIndex other = aNext ? aView.indexBelow(row) : aView.indexAbove(row);
    if (!other.isValid())
        return {};
    const int otherColumns = model->columnCount(other.parent());
    // Shift+Tab normally lands on the last visible column, but in a spanned row the first one
    // stands for the whole row.
    if (aNext || aView.isFirstColumnSpanned(other.row(), other.parent())) {
        for (int column = 0; column < otherColumns; ++column)
            if (visible(column))
                return other.sibling(other.row(), column);
        return other;
    }
    for (int column = otherColumns - 1; column >= 0; --column)
        if (visible(column))
            return other.sibling(other.row(), column);
    return other;
}

QMenu* SetGridContextMenu(
    QAbstractItemView* aView, const QString& aName, const QList<QAction*>& aCommands, bool aCellValues)
{
    auto* menu = new QMenu(aView);
    menu->setObjectName(aName);
    menu->setToolTipsVisible(true); // a disabled command says why
    for (QAction* command : aCommands) {
        if (command)
            menu->addAction(command);
        else
            menu->addSeparator();
    }
    if (aCellValues) {
        menu->addSeparator(); // commands added later go before it
        QAction* copy = menu->addAction(QStringLiteral("Копировать значение"));
        // AddGridCommands looks for this ending; change it in both places or later commands land
        // below the cell's entries.
        copy->setObjectName(aName + QStringLiteral("_CopyCell"));
        QAction* paste = menu->addAction(QStringLiteral("Вставить значение"));
        paste->setObjectName(aName + QStringLiteral("_PasteCell"));
        QObject::connect(copy, &QAction::triggered, aView, [aView] {
            const QModelIndex index = aView->currentIndex();
            if (index.isValid())
                QGuiApplication::clipboard()->setText(index.data(Qt::DisplayRole).toString());
        });
        // The text goes straight to the model with no editor opened, so accepting or converting it
        // is up to the model's setData. The conditions are tested again here because the clipboard
        // can change while the menu is open.
        QObject::connect(paste, &QAction::triggered, aView, [aView] {
            const QModelIndex index = aView->currentIndex();
            const QString text = QGuiApplication::clipboard()->text().trimmed();
            if (index.isValid() && (index.flags() & Qt::ItemIsEditable) && !text.isEmpty())
                aView->model()->setData(index, text, Qt::EditRole);
        });
        // The current cell and the clipboard differ from one opening to the next, so the two
        // entries are enabled or disabled just before the menu shows.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [aView, copy, paste] {
            const QModelIndex index = aView->currentIndex();
            copy->setEnabled(index.isValid());
            paste->setEnabled(index.isValid() && (index.flags() & Qt::ItemIsEditable)
                && !QGuiApplication::clipboard()->text().trimmed().isEmpty());
        });
    }
    aView->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(aView, &QWidget::customContextMenuRequested, menu, [aView, menu](const QPoint& aAt) {
        const QModelIndex index = aView->indexAt(aAt);
        // The clicked cell becomes current before the menu opens, since copy and paste work on the
        // current index. A click on empty space leaves the current cell as it was.
        if (index.isValid())
            aView->setCurrentIndex(index);
        menu->popup(aView->viewport()->mapToGlobal(aAt));
    });
    return menu;
}

void AddGridCommands(QMenu* aMenu, const QList<QAction*>& aCommands)
{
    if (!aMenu)
        return;
    // Stays null in a menu without the cell's entries, and insertAction with null appends at the
    // end.
    QAction* before = nullptr;
    for (QAction* action : aMenu->actions())
        if (action->objectName().endsWith(QLatin1String("_CopyCell"))) {
            const qsizetype at = aMenu->actions().indexOf(action);
            before = aMenu->actions().value(at - 1, action); // the separator above the cell's entries
            break;
        }
    // Inserting before the same action keeps the order given: A, B, separator, copy, paste with C
    // and D added reads A, B, C, D, separator, copy, paste. A null command is passed over, not
    // made a separator.
    for (QAction* command : aCommands)
        if (command)
            aMenu->insertAction(before, command);
}

namespace {

// The filter behind TickCurrentRowWithSpace; it lives as the view's child.
class TSpaceTicks : public QObject {
public:
    TSpaceTicks(QAbstractItemView* aView, int aColumn)
        : QObject(aView)
        , m_view(aView)
        , m_column(aColumn)
    {
    }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(aEvent);
        if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
            return false;
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            return false;
        const QModelIndex tick = current.siblingAtColumn(m_column);
        // A column outside the model gives an invalid index without flags and ends here too.
        // Returning false leaves Space its usual effect in the view.
        if (!(tick.flags() & Qt::ItemIsUserCheckable) || !(tick.flags() & Qt::ItemIsEnabled))
            return false;
        // A partly checked box counts as not ticked, so Space makes it Checked.
        const bool ticked = tick.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        m_view->model()->setData(tick, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        (void)aWatched;
        // Stops the view from handling Space too: with the tick's own cell current, the delegate
        // would toggle it straight back.
        return true;
    }

private:
    QAbstractItemView* m_view;
    int m_column;
};

} // namespace

void TickCurrentRowWithSpace(QAbstractItemView* aView, int aColumn)
{
    // Qt asks the filter installed last first, so after a second call with another column that
    // column's tick takes precedence.
    aView->installEventFilter(new TSpaceTicks(aView, aColumn));
}
