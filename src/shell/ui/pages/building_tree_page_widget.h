#pragma once
// The building tree page's widget: its toolbar (add floor, room with its menu,
// enclosure, delete, move up and down, expand and collapse) over the tree of the
// building drawn from TBuildingTreeModel, with the tree's context menu and keys (Del,
// Ctrl+C, Ctrl+V). The commands are the window's (from its
// command registry) or the page's own (TBuildingTreePageLogic); the window runs each
// through its failure handling.

#include <QMap>
#include <QWidget>

#include <QKeySequence>

#include <functional>
#include <utility>
#include <vector>

#include "shell/pages/building_tree_page.h"

class QAction;
class QMenu;
class QTreeView;
class TBuildingTreeModel;

class TBuildingTreePageWidget : public QWidget {
    Q_OBJECT
public:
    using TCommandRunner = std::function<void(const std::function<void()>&)>;

    // aActions: the window's actions by command name; aRun runs a command showing its
    // failure to the user.
    TBuildingTreePageWidget(TBuildingTreePageLogic& aPage, const QMap<QString, QAction*>& aActions, TCommandRunner aRun,
        QWidget* aParent = nullptr);

    QTreeView* Tree() const { return m_tree; }
    TBuildingTreeModel* Model() const { return m_model; }
    // The menu of the add-room button.
    QMenu* AddRoomMenu() const { return m_addRoomMenu; }
    // The tree's context menu: the tree's commands.
    QMenu* ContextMenu() const { return m_contextMenu; }
    int SelectedNodeCount() const;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

signals:
    // The current node of the tree changed.
    void CurrentChanged();

private:
    TBuildingTreePageLogic& m_page;
    TCommandRunner m_run;
    QTreeView* m_tree = nullptr;
    TBuildingTreeModel* m_model = nullptr;
    QMenu* m_addRoomMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    // The keys the tree takes for the window's commands.
    std::vector<std::pair<QKeySequence::StandardKey, QAction*>> m_keys;
};
