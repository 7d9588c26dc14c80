/*
 * Lets the user tick rooms in a tree of groups and gives the ticked ones back as text lines.
 * m_logic holds the groups and the ticks; the tree is a picture of them that ShowGroups rebuilds
 * after each filling, and ItemChanged carries a tick back by the group and row numbers stored in
 * the item. Execute and GetNewForReplace run the dialog modally and read the lines from the logic
 * once it is accepted.
 */
#include "shell/ui/room_choice_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "platform/program_name.h"
#include "platform/ui/grid_keys.h"
#include "platform/ui/window_geometry.h"
#include "platform/user_interaction.h"
#include "shell/ui/room_base_editor.h"

using namespace zorvan;

namespace {

const QString kGeometryName = QStringLiteral("PomFrm");

// The order must match the header labels set in the constructor; colCount, being last, is the
// number of columns.
enum Column { colTick, colName, colTemperature, colPritok, colVyt, colEd, colCount };

// An item's place in m_logic.Groups(): the group's index, -1 on a group heading, and the row's
// index within the group. The numbers hold only until the next filling, which is why the tree is
// rebuilt each time.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;

QPushButton* Button(const QString& aCaption)
{
    auto* button = new QPushButton(aCaption);
    // Enter in the filter edit filters; it must not end the dialog through a default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TPomFrm::TPomFrm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Помещения"));
    setSizeGripEnabled(true);
    resize(900, 600);

    auto* layout = new QVBoxLayout(this);

    edFilter = new QLineEdit;
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setPlaceholderText(QStringLiteral("Введите текст для фильтрации"));
    QAction* clear
        = edFilter->addAction(style()->standardIcon(QStyle::SP_DialogResetButton), QLineEdit::LeadingPosition);
    clear->setObjectName(QStringLiteral("actClearFilter"));
    QAction* apply = edFilter->addAction(style()->standardIcon(QStyle::SP_ArrowRight), QLineEdit::TrailingPosition);
    apply->setObjectName(QStringLiteral("actApplyFilter"));
    connect(clear, &QAction::triggered, this, &TPomFrm::ClearFilter);
    connect(apply, &QAction::triggered, this, &TPomFrm::ApplyFilter);
    connect(edFilter, &QLineEdit::returnPressed, this, &TPomFrm::ApplyFilter);
    layout->addWidget(edFilter);

    List = new QTreeWidget;
    List->setObjectName(QStringLiteral("List"));
    List->setColumnCount(colCount);
    List->setHeaderLabels({QString(), QStringLiteral("Наименование"), QStringLiteral("Температура"),
        QStringLiteral("Приток"), QStringLiteral("Вытяжка"), QStringLiteral("Ед. изм.")});
    List->setRootIsDecorated(true);
    List->setUniformRowHeights(true);
    List->header()->setStretchLastSection(false);
    List->header()->setSectionResizeMode(colName, QHeaderView::Stretch);
    List->setColumnWidth(colTick, 60);
    // Also fires for changes made by code, so ShowGroups has to silence it with m_showing.
    connect(List, &QTreeWidget::itemChanged, this, &TPomFrm::ItemChanged);
    // Only a room row ends the dialog; on a heading, whose group number is -1, a double click just
    // folds or unfolds.
    connect(List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* aItem, int) {
        if (aItem && aItem->data(colTick, kGroupRole).toInt() >= 0 && aItem->parent())
            accept();
    });
    // Lets eventFilter see the list's keys before the tree handles them.
    List->installEventFilter(this);
    TickCurrentRowWithSpace(List, colTick);
    layout->addWidget(List, 1);

    auto* buttons = new QHBoxLayout;
    btnCollapse = Button(QStringLiteral("Свернуть все"));
    btnExpand = Button(QStringLiteral("Развернуть все"));
    btnEdit = Button(QStringLiteral("Редактировать"));
    btnOk = Button(QStringLiteral("Готов"));
    btnClose = Button(QStringLiteral("Закрыть"));
    buttons->addWidget(btnCollapse);
    buttons->addWidget(btnExpand);
    buttons->addWidget(btnEdit);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnCollapse, &QPushButton::clicked, List, &QTreeWidget::collapseAll);
    connect(btnExpand, &QPushButton::clicked, List, &QTreeWidget::expandAll);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEdit, &QPushButton::clicked, this, &TPomFrm::EditBase);

    // Calls the logic directly and not TPomFrm::Fill, so a failure leaves the constructor as an
    // exception and shows no message here.
    m_logic.Fill();
    ShowGroups();
    RestoreWindowGeometry(this, kGeometryName);
}

TPomFrm::~TPomFrm() = default;

void TPomFrm::done(int r)
{
    SaveWindowGeometry(this, kGeometryName);
    QDialog::done(r);
}

bool TPomFrm::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == List && aEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        // Enter in the list accepts the dialog, which has no default button to do so. Returning
        // true keeps the key from the tree.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

void TPomFrm::Fill(const QString& aFilter)
{
    try {
        m_logic.Fill(aFilter);
    } catch (const Exception& error) {
        UserInteraction().MessageBox(zorvan::kProgramName, error.message(), MessageKind::Error, {MessageAnswer::Ok});
    }
    // Runs after a failure too, so the tree shows whatever groups the logic holds at that point.
    ShowGroups();
}

void TPomFrm::ApplyFilter()
{
    Fill(edFilter->text());
}

void TPomFrm::ClearFilter()
{
    edFilter->clear();
    // Clearing the edit does not emit returnPressed, so the unfiltered list has to be asked for
    // here.
    Fill(QString());
}

void TPomFrm::EditBase()
{
    // Declared outside so that only the construction, which loads the base and may raise, stands
    // inside the try; exec runs after it.
    std::unique_ptr<TBazaPomFrm> editor;
    try {
        editor = std::make_unique<TBazaPomFrm>(this);
    } catch (const Exception& error) {
        UserInteraction().MessageBox(zorvan::kProgramName, error.message(), MessageKind::Error, {MessageAnswer::Ok});
        return;
    }
    // After "Готово" the list is read again without a filter, so an edited room is not hidden by
    // the old text. A cancelled editor leaves list and filter as they were.
    if (editor->exec() == QDialog::Accepted)
        ClearFilter();
}

void TPomFrm::ShowGroups()
{
    // Guards the logic's ticks while the tree is built. setCheckState below emits itemChanged
    // before the item has its group and row numbers; ItemChanged would read both as 0 and
    // overwrite the tick of the first room in the first group.
    m_showing = true;
    List->clear();
    const QList<TRoomChoiceGroup>& groups = m_logic.Groups();
    for (int g = 0; g < groups.size(); ++g) {
        auto* group = new QTreeWidgetItem(List);
        group->setText(colTick, groups[g].name);
        group->setData(colTick, kGroupRole, -1);
        // Enabled only: a heading can be folded but neither selected nor ticked.
        group->setFlags(Qt::ItemIsEnabled);
        QFont bold = group->font(colTick);
        bold.setBold(true);
        group->setFont(colTick, bold);
        // Spreads the name across all columns, since the tick column alone is narrow. It works
        // only for an item already in the tree, which the List parent above ensures.
        group->setFirstColumnSpanned(true);
        for (int r = 0; r < groups[g].rows.size(); ++r) {
            const TRoomChoiceRow& row = groups[g].rows[r];
            auto* item = new QTreeWidgetItem(group);
            item->setFlags(
                Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
            item->setCheckState(colTick, row.ticked ? Qt::Checked : Qt::Unchecked);
            item->setData(colTick, kGroupRole, g);
            item->setData(colTick, kRowRole, r);
            item->setText(colName, row.name);
            item->setText(colTemperature, row.TemperatureText());
            item->setText(colPritok, row.PritokText());
            item->setText(colVyt, row.VytText());
            item->setText(colEd, row.ed);
            for (int c : {colTemperature, colPritok, colVyt})
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // New items start folded, so this has to follow the filling.
    List->expandAll();
    m_showing = false;
}

void TPomFrm::ItemChanged(QTreeWidgetItem* aItem, int aColumn)
{
    if (m_showing || aColumn != colTick || !aItem)
        return;
    const int group = aItem->data(colTick, kGroupRole).toInt();
    // Headings carry -1 and have no tick to pass on.
    if (group < 0)
        return;
    m_logic.SetTicked(group, aItem->data(colTick, kRowRole).toInt(), aItem->checkState(colTick) == Qt::Checked);
}

bool TPomFrm::Execute(QStringList& aLines, QWidget* parent)
{
    TPomFrm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The lines are appended to what the caller already has; after a cancel the list is untouched.
    // The result is true even if no room was ticked.
    aLines += dialog.Logic().TickedLines();
    return true;
}

QString TPomFrm::GetNewForReplace(QWidget* parent)
{
    // The same dialog as in Execute, so several rooms can be ticked, but only the first is used. A
    // cancel gives an empty string.
    TPomFrm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.Logic().FirstTickedLine();
}

bool ChooseRooms(QStringList& aLines, QWidget* parent)
{
    return TPomFrm::Execute(aLines, parent);
}

QString ChooseRoomForReplace(QWidget* parent)
{
    return TPomFrm::GetNewForReplace(parent);
}
