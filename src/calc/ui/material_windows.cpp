/*
 * Runs two modal dialogs over the base of building materials: one to pick materials for condition
 * A or B, one to edit the base as a table. The constructors just build widgets, so LoadData has to
 * run before exec. The picker turns the filtered groups into tree rows that carry the address of
 * their material; after exec, AddDialog and ReplDialog turn the picked rows into results while the
 * window still exists. The editor shows the packet of its own logic object and reports Accepted
 * when changes were saved, which makes the picker load the base again.
 */
#include "calc/ui/material_windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/data_packet_model.h"
#include "platform/errors.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/user_interaction.h"

using namespace zorvan;

namespace {

// Shows a failure of a base file to the user instead of letting it into the event loop.
void showError(const QString& aMessage)
{
    UserInteraction().MessageBox(QStringLiteral("Zorvan"), aMessage, MessageKind::Error, {MessageAnswer::Ok});
}

// Item data role holding the address of a row's material. Group rows carry nothing under it, so
// materialOf gives null for them.
constexpr int kMaterialRole = Qt::UserRole + 1;

} // namespace

// ---- the selection window ----------------------------------------------------------------

TMatrVibFrm::TMatrVibFrm(bool aChecks, QWidget* aParent)
    : QDialog(aParent)
    , m_checks(aChecks)
{
    setWindowTitle(QStringLiteral("Zorvan. Теплотехнические показатели строительных материалов"));
    resize(900, 560);

    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(QStringLiteral("Введите текст для фильтрации"));
    m_filter->setToolTip(QStringLiteral("Введите текст для фильтрации"));
    QAction* clear
        = m_filter->addAction(style()->standardIcon(QStyle::SP_DialogResetButton), QLineEdit::LeadingPosition);
    clear->setToolTip(QStringLiteral("Очистить фильтр"));
    QAction* find = m_filter->addAction(style()->standardIcon(QStyle::SP_ArrowRight), QLineEdit::TrailingPosition);
    find->setToolTip(QStringLiteral("Применить фильтр"));
    connect(m_filter, &QLineEdit::returnPressed, this, &TMatrVibFrm::Fill);
    connect(find, &QAction::triggered, this, &TMatrVibFrm::Fill);
    // Clearing the text does not emit returnPressed, so the list has to be filled again by hand.
    connect(clear, &QAction::triggered, this, [this] {
        m_filter->clear();
        Fill();
    });

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(TMatrVibLogic::colCount);
    m_list->setHeaderLabels(TMatrVibLogic::Headers());
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setRootIsDecorated(true);
    // The column is hidden rather than left out, so the column numbers are the same with and
    // without ticks.
    m_list->setColumnHidden(TMatrVibLogic::colCheck, !m_checks);
    m_list->header()->setSectionResizeMode(TMatrVibLogic::colName, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);
    // A double click makes the row current and leaves the window open, because a material is taken
    // together with condition A or B and those come from the two buttons.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* aItem) { m_list->setCurrentItem(aItem); });

    m_applyA = new QPushButton(QStringLiteral("Применить А"), this);
    m_applyB = new QPushButton(QStringLiteral("Применить Б"), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    auto* collapse = new QPushButton(QStringLiteral("Свернуть все"), this);
    auto* expand = new QPushButton(QStringLiteral("Развернуть все"), this);
    m_edit = new QPushButton(QStringLiteral("Редактировать"), this);
    connect(m_applyA, &QPushButton::clicked, this, [this] { apply(TMaterialCondition::A); });
    connect(m_applyB, &QPushButton::clicked, this, [this] { apply(TMaterialCondition::B); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(collapse, &QPushButton::clicked, m_list, &QTreeWidget::collapseAll);
    connect(expand, &QPushButton::clicked, m_list, &QTreeWidget::expandAll);
    connect(m_edit, &QPushButton::clicked, this, &TMatrVibFrm::editBase);

    m_status = new QLabel(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(collapse);
    buttons->addWidget(expand);
    buttons->addWidget(m_edit);
    buttons->addStretch();
    buttons->addWidget(m_applyA);
    buttons->addWidget(m_applyB);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
}

// Fill has to follow Load at once: the rows keep addresses of materials, not copies, and must be
// made from the newly loaded base. The filter text survives a reload.
void TMatrVibFrm::LoadData()
{
    m_logic.Load();
    m_status->setText(m_logic.FileName());
    Fill();
}

// Builds the tree anew from the current filter text. Rows are created afresh, so ticks and
// selection made before the call are gone.
void TMatrVibFrm::Fill()
{
    m_list->clear();
    for (const TMatrVibLogic::TShownGroup& group : m_logic.Filter(m_filter->text())) {
        auto* groupItem = new QTreeWidgetItem(m_list);
        groupItem->setText(TMatrVibLogic::colName, group.name);
        groupItem->setFirstColumnSpanned(true);
        QFont font = groupItem->font(0);
        font.setBold(true);
        groupItem->setFont(0, font);
        // Without the selectable and checkable flags a group cannot be selected or ticked. It is
        // still enabled and can become the current item, which is why callers of CurrentMaterial
        // test for null.
        groupItem->setFlags(Qt::ItemIsEnabled);
        for (const TMaterial* material : group.materials) {
            auto* item = new QTreeWidgetItem(groupItem);
            const QStringList texts = TMatrVibLogic::Texts(*material);
            // Texts is indexed by column number, so its list must reach up to colCount - 1.
            for (int c = TMatrVibLogic::colName; c < TMatrVibLogic::colCount; ++c)
                item->setText(c, texts[c]);
            // materialOf reads the address back from this same column and role and as the same
            // pointer type; change both places together.
            item->setData(0, kMaterialRole, QVariant::fromValue(static_cast<const void*>(material)));
            if (m_checks) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Qt draws a check box for an item only once it has a check state, so the flag
                // alone would show none.
                item->setCheckState(TMatrVibLogic::colCheck, Qt::Unchecked);
            }
        }
    }
    m_list->expandAll();
}

// Gives null for no item, and also for a group row, whose empty variant converts to a null
// pointer.
const TMaterial* TMatrVibFrm::materialOf(const QTreeWidgetItem* aItem) const
{
    if (!aItem)
        return nullptr;
    return static_cast<const TMaterial*>(aItem->data(0, kMaterialRole).value<const void*>());
}

// Ticks win over selection: with two rows ticked and three others selected, the two ticked ones
// are returned. Both passes walk the tree from top to bottom, so the result follows the list, not
// the order of clicking. It is empty when nothing is ticked or selected.
std::vector<const TMaterial*> TMatrVibFrm::Taken() const
{
    std::vector<const TMaterial*> taken;
    for (int g = 0; g < m_list->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = m_list->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem* item = group->child(i);
            const bool checked = m_checks && item->checkState(TMatrVibLogic::colCheck) == Qt::Checked;
            if (checked)
                taken.push_back(materialOf(item));
        }
    }
    if (!taken.empty())
        return taken;
    // Nothing ticked: what is selected, in list order.
    for (int g = 0; g < m_list->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = m_list->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            if (group->child(i)->isSelected())
                taken.push_back(materialOf(group->child(i)));
        }
    }
    return taken;
}

const TMaterial* TMatrVibFrm::CurrentMaterial() const
{
    return materialOf(m_list->currentItem());
}

// The condition is stored before accept ends exec, since the callers read it right afterwards. It
// stays unset when the window is closed in another way.
void TMatrVibFrm::apply(TMaterialCondition aCondition)
{
    m_condition = aCondition;
    accept();
}

// Execute is true after saved changes, and the reload then drops the ticks and selection. A
// cancelled edit leaves the list as it was.
void TMatrVibFrm::editBase()
{
    if (TTeplHarMat(this).Execute())
        LoadData();
}

// An empty result stands both for a cancelled window and for one accepted with nothing picked; the
// caller cannot tell them apart.
std::vector<TSelectMaterial> TMatrVib::AddDialog()
{
    TMatrVibFrm window(true, m_parent);
    window.LoadData();
    std::vector<TSelectMaterial> result;
    if (window.exec() != QDialog::Accepted || !window.Condition())
        return result;
    // Taken gives addresses that are used here, before the window and its logic object go out of
    // scope.
    for (const TMaterial* material : window.Taken())
        result.push_back(TMatrVibLogic::Take(*material, *window.Condition()));
    return result;
}

// Replacement works on one material, the current row, however many rows are selected.
std::optional<TSelectMaterial> TMatrVib::ReplDialog()
{
    TMatrVibFrm window(false, m_parent);
    window.LoadData();
    // The current material is null when the filter leaves no rows or a group row is current; the
    // tests guard the dereferences below.
    if (window.exec() != QDialog::Accepted || !window.Condition() || !window.CurrentMaterial())
        return std::nullopt;
    return TMatrVibLogic::TakeForReplacement(*window.CurrentMaterial(), *window.Condition());
}

// ---- the database editor -----------------------------------------------------------------

namespace {

// Numbers are typed into a spin box that takes "," and "."; texts into a line edit.
class TMaterialDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The editor is chosen by the kind of the field behind the column, not by column number, so
    // reordering columns needs no change here. Without a packet the standard editor is used.
    QWidget* createEditor(
        QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        // The cast relies on the grid showing TDataPacketModel directly; a proxy model in between
        // would make it invalid.
        const auto* model = static_cast<const TDataPacketModel*>(aIndex.model());
        const TDataPacket* packet = model->Packet();
        if (packet && packet->Field(model->FieldOfColumn(aIndex.column())).kind == DataFieldKind::Real)
            return new TDecimalSpinBox(0, 99999999, 3, 0.1, aParent);
        return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
    }
};

// Pairs captions with fields by position, so the captions must stand in the order of
// TTeplHarMatLogic::Columns.
QList<TDataPacketModel::Column> editorColumns()
{
    const QStringList captions = {
        QStringLiteral("<B><FONT color=\"#FF0000\">Классифицировать  как...</FONT></B>"),
        QStringLiteral("<B>Материал</B>"),
        QStringLiteral("плотность, кг/м<SUP>3</SUP>"),
        QStringLiteral("удельная теплоемкость, кДж/(кг х°С)"),
        QStringLiteral("коэффициент теплопроводности, Вт/(м х°С)"),
        QStringLiteral("массового отношения влаги в материале, % (А)"),
        QStringLiteral("массового отношения влаги в материале, % (Б)"),
        QStringLiteral("теплопроводности, Вт/(м х°С) (А)"),
        QStringLiteral("теплопроводности, Вт/(м х°С) (Б)"),
        QStringLiteral("теплоусвоения (при периоде 24 ч), Вт/(м<SUP>2</SUP> х°С) (А)"),
        QStringLiteral("теплоусвоения (при периоде 24 ч), Вт/(м<SUP>2</SUP> х°С) (Б)"),
        QStringLiteral("паропроницаемости, мг/(м х ч х Па)"),
        QStringLiteral("Коэффициенты теплопроводности при температурах, Вт/(м х°С): 10 °С"),
        QStringLiteral("Коэффициенты теплопроводности при температурах, Вт/(м х°С): 25 °С"),
    };
    QList<TDataPacketModel::Column> columns;
    const QStringList fields = TTeplHarMatLogic::Columns();
    // value(i) gives an empty caption past the end of the list: with 14 captions, a field at index
    // 14 would appear with a blank heading.
    for (int i = 0; i < fields.size(); ++i)
        columns.append({fields[i], captions.value(i), QStringLiteral("0.###")});
    return columns;
}

} // namespace

TTeplHarMatFrm::TTeplHarMatFrm(QWidget* aParent)
    : QDialog(aParent)
{
    setWindowTitle(QStringLiteral("Zorvan. Теплотехнические характеристики материалов"));
    resize(1100, 600);
    m_grid = new QTableView(this);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not take ownership of a delegate or a model; both are freed through their
    // parent, the grid.
    m_grid->setItemDelegate(new TMaterialDelegate(m_grid));
    m_grid->horizontalHeader()->setDefaultSectionSize(110);
    m_model = new TDataPacketModel(m_grid);
    m_grid->setModel(m_model);

    m_add = new QPushButton(QStringLiteral("Добавить запись"), this);
    m_delete = new QPushButton(QStringLiteral("Удалить запись"), this);
    m_ready = new QPushButton(QStringLiteral("Готово"), this);
    m_cancel = new QPushButton(QStringLiteral("Отменить"), this);
    // The new row is made current first and then opened for typing in column 1, the one captioned
    // as the material.
    connect(m_add, &QPushButton::clicked, this, [this] {
        const int row = m_model->AppendRecord();
        m_grid->setCurrentIndex(m_model->index(row, 1));
        m_grid->edit(m_grid->currentIndex());
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const QModelIndex current = m_grid->currentIndex();
        if (!current.isValid())
            return;
        // DeleteRow counts rows of the packet, so the grid's row is translated first. The grid is
        // reloaded only if a row really went.
        if (m_logic.Table().DeleteRow(m_model->PacketRow(current.row())))
            m_model->Reload();
    });
    connect(m_ready, &QPushButton::clicked, this, &TTeplHarMatFrm::ready);
    connect(m_cancel, &QPushButton::clicked, this, &TTeplHarMatFrm::reject);

    m_status = new QLabel(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_ready);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
}

// A failed load is shown and the window still opens on whatever table the logic object holds.
void TTeplHarMatFrm::LoadData()
{
    try {
        m_logic.Load();
    } catch (const Exception& error) {
        showError(error.message());
    }
    // The model receives the address of the packet, so m_logic must keep that packet in place
    // while the grid shows it.
    m_model->SetPacket(&m_logic.Table().Packet(), editorColumns());
    m_status->setText(m_logic.FileName());
}

// Has three outcomes: a failed save keeps the window open, saved changes end in Accepted, and
// nothing to save ends in Rejected.
void TTeplHarMatFrm::ready()
{
    bool changed = false;
    try {
        changed = m_logic.Ready();
    } catch (const Exception& error) {
        showError(error.message()
            + QStringLiteral(" Изменения остались в окне: проверьте папку базы и нажмите «Готово» ещё раз."));
        // m_closing is still false here, so a later attempt to close asks CanClose again.
        return;
    }
    m_closing = true;
    // Saved changes report OK, so the selection window reads the base again.
    if (changed)
        accept();
    else
        QDialog::reject();
}

// Reached from the cancel button and from Esc. When CanClose refuses, the window stays open with
// its edits.
void TTeplHarMatFrm::reject()
{
    if (!m_closing && !m_logic.CanClose())
        return;
    m_closing = true;
    QDialog::reject();
}

void TTeplHarMatFrm::closeEvent(QCloseEvent* aEvent)
{
    if (!m_closing && !m_logic.CanClose()) {
        aEvent->ignore();
        return;
    }
    // QDialog::closeEvent itself calls reject on a visible dialog; with the flag set, that call
    // does not ask CanClose a second time.
    m_closing = true;
    QDialog::closeEvent(aEvent);
}

bool TTeplHarMat::Execute()
{
    TTeplHarMatFrm window(m_parent);
    window.LoadData();
    return window.exec() == QDialog::Accepted;
}

// The result is dropped because no list here depends on the base.
void ShowMaterialBaseEditor(QWidget* aParent)
{
    TTeplHarMat(aParent).Execute();
}
