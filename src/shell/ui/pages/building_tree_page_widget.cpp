/*
 * Lays out the building tree page: two toolbars, the tree with its model, and a context menu. The
 * same action objects serve toolbars, menu and keys, so enabling or disabling one shows everywhere
 * at once. Commands of the page itself go through m_run to m_page, while the window's actions are
 * added as they are. Key events of the tree pass through eventFilter first, which turns the keys
 * listed in m_keys into commands.
 */
#include "shell/ui/pages/building_tree_page_widget.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/ui/html_delegate.h"
#include "shell/building_tree_model.h"

// The page is held by reference, so its commands must not run once it is gone. The actions are
// looked up by name, and a name not in the map yields a null pointer.
TBuildingTreePageWidget::TBuildingTreePageWidget(
    TBuildingTreePageLogic& aPage, const QMap<QString, QAction*>& aActions, TCommandRunner aRun, QWidget* aParent)
    : QWidget(aParent)
    , m_page(aPage)
    , m_run(std::move(aRun))
{
    auto* treeLayout = new QVBoxLayout(this);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    auto* treeBar = new QToolBar;
    treeBar->setObjectName(QStringLiteral("TreeToolbar"));
    treeBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    treeBar->addAction(aActions.value(QStringLiteral("AddEtAct")));
    m_addRoomMenu = new QMenu(this);
    m_addRoomMenu->setObjectName(QStringLiteral("AddPomPopMenu"));
    m_addRoomMenu->addAction(aActions.value(QStringLiteral("AddKomnAct")));
    QAction* empty = m_addRoomMenu->addAction(QStringLiteral("Пустую строку"));
    empty->setObjectName(QStringLiteral("AddPomPustoMnu"));
    empty->setToolTip(QStringLiteral("Пустую строку для самостоятельного ввода наименования помещения"));
    connect(empty, &QAction::triggered, this, [this] { m_run([this] { m_page.AddPomPustoMnuClick(); }); });
    m_addRoomMenu->addSeparator();
    // The action has to be on the bar before widgetForAction can find its button.
    treeBar->addAction(aActions.value(QStringLiteral("AddKomnAct")));
    if (auto* button
        = qobject_cast<QToolButton*>(treeBar->widgetForAction(aActions.value(QStringLiteral("AddKomnAct"))))) {
        button->setMenu(m_addRoomMenu);
        // Clicking the button itself adds a room at once; only its arrow opens the menu with the
        // empty row.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    treeLayout->addWidget(treeBar);
    // The everyday commands (floor, room, enclosure) begin the two rows, so the tree
    // panel at its default width shows them all; the rest follow the enclosure's.
    auto* editBar = new QToolBar;
    editBar->setObjectName(QStringLiteral("TreeEditToolbar"));
    editBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    editBar->addAction(aActions.value(QStringLiteral("AddOgrAct")));
    editBar->addAction(aActions.value(QStringLiteral("DelPomOgrTreeAct")));
    // This action is optional: when the window does not supply it, the bar simply goes without.
    if (QAction* fromGrid = aActions.value(QStringLiteral("DelPomOgrTablAct")))
        editBar->addAction(fromGrid);
    QAction* up = editBar->addAction(QStringLiteral("▲"));
    up->setObjectName(QStringLiteral("btnUpBut"));
    up->setToolTip(QStringLiteral("Переместить выше"));
    // The number of selected nodes is taken at the moment of the click, not when the button is
    // made.
    connect(up, &QAction::triggered, this, [this] { m_run([this] { m_page.btnUpButClick(SelectedNodeCount()); }); });
    QAction* down = editBar->addAction(QStringLiteral("▼"));
    down->setObjectName(QStringLiteral("btnDownElBut"));
    down->setToolTip(QStringLiteral("Переместить ниже"));
    connect(
        down, &QAction::triggered, this, [this] { m_run([this] { m_page.btnDownElButClick(SelectedNodeCount()); }); });
    editBar->addAction(aActions.value(QStringLiteral("actExpand")));
    editBar->addAction(aActions.value(QStringLiteral("actCollapse")));
    treeLayout->addWidget(editBar);

    m_tree = new QTreeView;
    m_tree->setObjectName(QStringLiteral("AllTreeView"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(20);
    // One node at a time: every command of the tree works on one node.
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Setting the model gives the view its selection model, so the connection to currentChanged
    // below has to come after it. Setting another model later would need that connection made
    // again.
    m_model = new TBuildingTreeModel(m_tree);
    m_tree->setModel(m_model);
    // A view does not own its delegate; the tree is given as parent so that both are freed
    // together.
    m_tree->setItemDelegate(new THtmlItemDelegate(m_tree));
    // Connected to this widget's own signal, which passes the change on to whoever listens.
    connect(
        m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TBuildingTreePageWidget::CurrentChanged);
    treeLayout->addWidget(m_tree);

    // The tree's commands on its context menu, and the usual keys while the tree has
    // the focus (they must not reach the grids' editors).
    const auto action = [&aActions](const char* aName) { return aActions.value(QString::fromLatin1(aName)); };
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("TreeContextMenu"));
    m_contextMenu->setToolTipsVisible(true);
    for (const char* name : {"AddEtAct", "AddKomnAct", "AddOgrAct"})
        m_contextMenu->addAction(action(name));
    m_contextMenu->addSeparator();
    for (const char* name : {"acCopyToClipboard", "acPasteFromClipBoard", "acCopyToFile", "acPasteFromFile"})
        m_contextMenu->addAction(action(name));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(action("DelPomOgrTreeAct"));
    // The very actions created for the toolbar, so the menu runs the same code.
    m_contextMenu->addAction(up);
    m_contextMenu->addAction(down);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(action("actExpand"));
    m_contextMenu->addAction(action("actCollapse"));
    m_contextMenu->addAction(action("acFind"));
    // Without this policy the tree would not emit the request signal used next.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point of a scrolling view's request is in viewport coordinates, hence the mapping
    // through the viewport.
    connect(m_tree, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& aAt) { m_contextMenu->popup(m_tree->viewport()->mapToGlobal(aAt)); });
    // An entry may hold a null action; eventFilter passes over it.
    m_keys = {{QKeySequence::Delete, action("DelPomOgrTreeAct")}, {QKeySequence::Copy, action("acCopyToClipboard")},
        {QKeySequence::Paste, action("acPasteFromClipBoard")}};
    // Taken before the view sees them: the view would copy the caption's text itself.
    m_tree->installEventFilter(this);
}

// Counts rows, not cells. With the single selection set above the result is 0 or 1.
int TBuildingTreePageWidget::SelectedNodeCount() const
{
    return static_cast<int>(m_tree->selectionModel()->selectedRows().size());
}

// A key can arrive twice: first as a ShortcutOverride, then as a KeyPress. The first is only
// accepted and still goes on to the tree; the second runs the command and is swallowed. It is
// swallowed for a disabled command too: Ctrl+C with copying disabled does nothing, instead of
// falling back to the view's own copying.
bool TBuildingTreePageWidget::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == m_tree && (aEvent->type() == QEvent::KeyPress || aEvent->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(aEvent);
        for (const auto& [sequence, command] : m_keys) {
            if (!command || !key->matches(sequence))
                continue;
            // The override claims the key for the tree, so no window shortcut takes it.
            if (aEvent->type() == QEvent::KeyPress && command->isEnabled())
                command->trigger();
            aEvent->accept();
            return aEvent->type() == QEvent::KeyPress;
        }
    }
    // Keys without a command, such as the arrows, go on to the tree as usual.
    return QWidget::eventFilter(aWatched, aEvent);
}
