/*
 * Shows construction names as a tree of bold group headings with rows under them, and hands back
 * either one selected name or the ticked ones. m_logic loads the groups before the tree is built
 * from them, and each tree row keeps the group and row index it came from. The two change handlers
 * use those indexes to pass ticks and selection to m_logic, and the free functions at the end read
 * the answer from there once the dialog is accepted.
 */
#include "shell/ui/name_choice_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/grid_keys.h"
#include "platform/ui/window_geometry.h"

namespace {

// The key for both restoring and saving the window's placement; the one-name and the many-names
// form share it.
const QString kGeometryName = QStringLiteral("Form_Konstr");

// The order must match the titles that ColumnTitles() returns.
enum Column { colType, colTick, colName };

// Both indexes are kept in colType, whichever column an item's change concerns.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;

} // namespace

TForm_Konstr::TForm_Konstr(const QStringList& aKinds, bool aOneName, QWidget* parent)
    : QDialog(parent)
    , m_logic(aOneName)
{
    m_logic.ListLoad(aKinds);

    setWindowTitle(QStringLiteral("Список наименований ограждающих конструкций"));
    setSizeGripEnabled(true);
    resize(600, 480);

    auto* layout = new QVBoxLayout(this);
    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setColumnCount(3);
    List->setHeaderLabels(TForm_KonstrLogic::ColumnTitles());
    List->setUniformRowHeights(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->header()->setStretchLastSection(true);
    List->setColumnWidth(colType, 140);
    List->setColumnWidth(colTick, 28);
    // With one name to choose, the choice is the selected row, so the ticks are neither shown nor
    // created below.
    List->setColumnHidden(colTick, aOneName);
    layout->addWidget(List, 1);

    m_showing = true;
    const auto& groups = m_logic.Groups();
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        const auto& source = groups[static_cast<size_t>(g)];
        auto* group = new QTreeWidgetItem(List);
        group->setText(colType, source.Caption);
        // A heading is marked by -1, which both handlers skip. Without it the absent value would
        // read as 0, the first group.
        group->setData(colType, kGroupRole, -1);
        // Enabled but not selectable, so a heading cannot be picked as a name.
        group->setFlags(Qt::ItemIsEnabled);
        QFont bold = group->font(colType);
        bold.setBold(true);
        group->setFont(colType, bold);
        group->setFirstColumnSpanned(true);
        for (int r = 0; r < static_cast<int>(source.Rows.size()); ++r) {
            auto* item = new QTreeWidgetItem(group);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
            if (!aOneName) {
                flags |= Qt::ItemIsUserCheckable;
                item->setCheckState(colTick, Qt::Unchecked);
            }
            item->setFlags(flags);
            // The way back to the source: the second row of the first group stores 0 and 1.
            item->setData(colType, kGroupRole, g);
            item->setData(colType, kRowRole, r);
            item->setText(colType, source.Kind);
            item->setText(colName, source.Rows[static_cast<size_t>(r)].Name);
        }
    }
    List->expandAll();
    m_showing = false;
    connect(List, &QTreeWidget::itemChanged, this, &TForm_Konstr::ItemChanged);
    if (!aOneName)
        TickCurrentRowWithSpace(List, colTick);
    connect(List, &QTreeWidget::itemSelectionChanged, this, &TForm_Konstr::SelectionChanged);

    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("Готово"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отменить"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    RestoreWindowGeometry(this, kGeometryName);
}

void TForm_Konstr::ItemChanged(QTreeWidgetItem* aItem, int aColumn)
{
    if (m_showing || !aItem || aColumn != colTick)
        return;
    const int group = aItem->data(colType, kGroupRole).toInt();
    if (group >= 0)
        m_logic.SetTicked(group, aItem->data(colType, kRowRole).toInt(), aItem->checkState(colTick) == Qt::Checked);
}

void TForm_Konstr::SelectionChanged()
{
    // The signal does not say which rows changed here, so the state of every row is passed on.
    // Moving from row 0 to row 2 of group 1 sends false for the first and true for the second.
    for (QTreeWidgetItemIterator it(List); *it; ++it) {
        const int group = (*it)->data(colType, kGroupRole).toInt();
        if ((*it)->parent() && group >= 0)
            m_logic.SetSelected(group, (*it)->data(colType, kRowRole).toInt(), (*it)->isSelected());
    }
}

void TForm_Konstr::done(int r)
{
    // Accepting and rejecting both end here, so the placement is kept even after a cancel.
    SaveWindowGeometry(this, kGeometryName);
    QDialog::done(r);
}

QString ПолучитьВыделенНаименований(const QStringList& aKinds, QWidget* parent)
{
    TForm_Konstr dialog(aKinds, true, parent);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.Logic().ВыделенноеНаименование();
}

bool ПолучитьСписокОтмеченныНаименований(QStringList* aList, const QStringList& aKinds, QWidget* parent)
{
    if (!aList)
        return false;
    TForm_Konstr dialog(aKinds, false, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *aList += dialog.Logic().СписокОтмеченныхНаименований();
    return !aList->isEmpty();
}
