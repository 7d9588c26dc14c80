#pragma once
// Keys and menus of the program's grids: Tab and Shift+Tab move along a row (to the next
// row at its end), in an editor as in the grid, the way a user fills a table row by
// row; Space ticks a row of a list of ticks; a grid's context menu offers its commands,
// and the cell's value to copy and paste.

#include <QAbstractItemView>
#include <QList>

class QAction;
class QMenu;
class QTreeView;
class QWidget;

// An editor made of several widgets (a line with a button or a result beside it) hands
// Tab and Shift+Tab typed into aInner to the editor aEditor itself, where the delegate
// commits the value and moves on; without this the key would only move the focus to
// the editor's own button.
void PassTabToEditor(QWidget* aEditor, QWidget* aInner);

// The index Tab (aNext) or Shift+Tab moves to from aCurrent in aView: the next visible
// column of the row, else the first (last) column of the row below (above). Invalid at
// the grid's end.
QModelIndex RowWiseMove(const QTreeView& aView, const QModelIndex& aCurrent, bool aNext);

// Gives aView a context menu (object name aName) with aCommands (nullptr: a separator);
// with aCellValues the menu also copies the current cell's text to the clipboard and
// pastes the clipboard's text into it as if typed (an editable cell only).
// AddGridCommands puts further commands before the cell's entries.
QMenu* SetGridContextMenu(
    QAbstractItemView* aView, const QString& aName, const QList<QAction*>& aCommands, bool aCellValues);
void AddGridCommands(QMenu* aMenu, const QList<QAction*>& aCommands);

// Space ticks or unticks the check box of the current row in column aColumn, whichever
// of the row's cells is current: a list of ticks can then be filled from the keyboard.
// Rows without a check box in that column are left alone.
void TickCurrentRowWithSpace(QAbstractItemView* aView, int aColumn);
