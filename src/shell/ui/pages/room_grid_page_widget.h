#pragma once
// The room grid page: the information line, the floor and room panels, the grid
// `TabPomOgr` (a QTreeView over TRoomGridModel, the openings folded under their
// enclosure) and the floor-on-ground panel below it. The cells are edited through one
// delegate, which makes the editors the model asks for (spin boxes, drop-down lists,
// the floor area's calculator, the text with an ellipsis button); never a widget per
// cell.

#include <QPersistentModelIndex>

#include "platform/ui/html_delegate.h"
#include "shell/pages/room_grid_page.h"
#include "shell/ui/pages/room_panels_widget.h"

class QAction;
class QLabel;
class QTreeView;
class TFloorOnGroundPanelWidget;
class TRoomGridViewModel;
class TWrappingHeaderView;

// The editors of the grid's cells.
class TRoomGridDelegate : public THtmlItemDelegate {
    Q_OBJECT
public:
    using THtmlItemDelegate::THtmlItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Enter ends the edit at once (see the definition).
    bool eventFilter(QObject* aObject, QEvent* aEvent) override;

signals:
    // The ellipsis button of a cell was pressed.
    void ellipsisClicked(const QPersistentModelIndex& aIndex) const;
    // A typed value was refused; the text says why.
    void refused(const QString& aText) const;
};

class TRoomGridPageWidget : public TMainFormPageWidget {
    Q_OBJECT
public:
    TRoomGridPageWidget(TRoomGridPageLogic& aLogic, TFloorPanelWidget* aFloorPanel, TRoomPanelWidget* aRoomPanel,
        TFloorOnGroundPanelWidget* aGroundPanel, TRunCommand aRun, QWidget* aParent = nullptr);

    // The window's commands on the grid's context menu (nullptr: a separator).
    void AddCommands(const QList<QAction*>& aActions);
    // Shows the tree node aElement (nullptr: nothing) in the grid and the panels.
    void ShowElement(TElement* aElement);

    TRoomGridPageLogic& Logic() { return m_logic; }
    QTreeView* TabPomOgr = nullptr;
    QLabel* lblInfo = nullptr;
    TRoomGridDelegate* Delegate() const { return m_delegate; }
    // The grid's index (of the view's model) of a source model index.
    QModelIndex ViewIndex(const QModelIndex& aSourceIndex) const;

private:
    void afterReset();
    void ellipsis(const QPersistentModelIndex& aIndex);

    TRoomGridPageLogic& m_logic;
    TFloorPanelWidget* m_floorPanel;
    TRoomPanelWidget* m_roomPanel;
    TFloorOnGroundPanelWidget* m_groundPanel;
    TRunCommand m_run;
    TRoomGridViewModel* m_viewModel = nullptr;
    TRoomGridDelegate* m_delegate = nullptr;
    TWrappingHeaderView* m_header = nullptr;
    bool m_restoringWidths = false;
};
