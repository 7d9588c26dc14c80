#include "shell/ui/pages/building_tree_page_widget.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/ui/html_delegate.h"
#include "shell/building_tree_model.h"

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
    treeBar->addAction(aActions.value(QStringLiteral("AddKomnAct")));
    if (auto* button
        = qobject_cast<QToolButton*>(treeBar->widgetForAction(aActions.value(QStringLiteral("AddKomnAct"))))) {
        button->setMenu(m_addRoomMenu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    treeBar->addAction(aActions.value(QStringLiteral("AddOgrAct")));
    treeBar->addAction(aActions.value(QStringLiteral("DelPomOgrTreeAct")));
    QAction* up = treeBar->addAction(QStringLiteral("▲"));
    up->setObjectName(QStringLiteral("btnUpBut"));
    up->setToolTip(QStringLiteral("Переместить выше"));
    connect(up, &QAction::triggered, this, [this] { m_run([this] { m_page.btnUpButClick(SelectedNodeCount()); }); });
    QAction* down = treeBar->addAction(QStringLiteral("▼"));
    down->setObjectName(QStringLiteral("btnDownElBut"));
    down->setToolTip(QStringLiteral("Переместить ниже"));
    connect(
        down, &QAction::triggered, this, [this] { m_run([this] { m_page.btnDownElButClick(SelectedNodeCount()); }); });
    treeBar->addAction(aActions.value(QStringLiteral("actExpand")));
    treeBar->addAction(aActions.value(QStringLiteral("actCollapse")));
    treeLayout->addWidget(treeBar);

    m_tree = new QTreeView;
    m_tree->setObjectName(QStringLiteral("AllTreeView"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(20);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_model = new TBuildingTreeModel(m_tree);
    m_tree->setModel(m_model);
    m_tree->setItemDelegate(new THtmlItemDelegate(m_tree));
    connect(
        m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TBuildingTreePageWidget::CurrentChanged);
    treeLayout->addWidget(m_tree);
}

int TBuildingTreePageWidget::SelectedNodeCount() const
{
    return static_cast<int>(m_tree->selectionModel()->selectedRows().size());
}
