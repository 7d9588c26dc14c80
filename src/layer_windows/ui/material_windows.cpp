/*
 * Runs two dialogs over a base of building materials: one picks materials from a filtered, grouped
 * tree, the other edits the base's table under a header with several levels of captions. AddDialog
 * and ReplDialog build the first, load it, run it and turn what the user took into results,
 * together with the condition set by the apply button. Its edit button runs the second, and
 * changes saved there make the first load again. Both leave the data to their logic objects;
 * LoadData must come before exec(), as the constructors load no rows.
 */
#include "layer_windows/ui/material_windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "platform/data_packet_model.h"
#include "platform/errors.h"
#include "platform/program_name.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/user_interaction.h"

using namespace zorvan;

namespace {

// Shows a failure of a base file to the user instead of letting it into the event loop.
void showError(const QString& aMessage)
{
    UserInteraction().MessageBox(zorvan::kProgramName, aMessage, MessageKind::Error, {MessageAnswer::Ok});
}

// Column 0 of a material's row keeps the material's pointer under this role. Group rows have
// nothing there, which is how materialOf tells the two apart.
constexpr int kMaterialRole = Qt::UserRole + 1;
// The name column is never narrower than this when the window opens.
constexpr int kMinNameWidth = 320;

// Enter in the filter filters and goes no further: the dialog would otherwise press its
// default button and close without a material.
class TFilterEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* aEvent) override
    {
        // The base class goes first because it emits returnPressed, which starts Fill. It leaves
        // Enter unaccepted, so the accept has to come after it to hold.
        QLineEdit::keyPressEvent(aEvent);
        if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter)
            aEvent->accept();
    }
};

} // namespace

// ---- the selection window ----------------------------------------------------------------

TMatrVibFrm::TMatrVibFrm(bool aChecks, QWidget* aParent)
    : QDialog(aParent)
    , m_checks(aChecks)
{
    setWindowTitle(QStringLiteral("Zorvan. Теплотехнические показатели строительных материалов"));
    resize(1100, 600);

    m_filter = new TFilterEdit(this);
    m_filter->setPlaceholderText(QStringLiteral("Введите текст для фильтрации"));
    m_filter->setToolTip(QStringLiteral("Введите текст для фильтрации"));
    QAction* clear
        = m_filter->addAction(style()->standardIcon(QStyle::SP_DialogResetButton), QLineEdit::LeadingPosition);
    clear->setToolTip(QStringLiteral("Очистить фильтр"));
    QAction* find = m_filter->addAction(style()->standardIcon(QStyle::SP_ArrowRight), QLineEdit::TrailingPosition);
    find->setToolTip(QStringLiteral("Применить фильтр"));
    // The list is filtered on Enter or a click on an icon, not while typing. Any other refill,
    // such as the one after the base was edited, also reads the filter and so applies a text typed
    // but not yet entered.
    connect(m_filter, &QLineEdit::returnPressed, this, &TMatrVibFrm::Fill);
    connect(find, &QAction::triggered, this, &TMatrVibFrm::Fill);
    connect(clear, &QAction::triggered, this, [this] {
        m_filter->clear();
        Fill();
    });

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(TMatrVibLogic::colCount);
    m_list->setHeaderLabels(TMatrVibLogic::Headers());
    // Several rows may be selected for Taken(). A replacement goes by the current row alone,
    // however many are selected.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setRootIsDecorated(true);
    m_list->setColumnHidden(TMatrVibLogic::colCheck, !m_checks);
    m_list->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_list->header()->setStretchLastSection(false);
    // A double click makes the row current and does not close the window; a condition still has to
    // be chosen.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* aItem) { m_list->setCurrentItem(aItem); });
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* aItem, int aColumn) {
        // The signal comes for any change of an item, so only the check column of a material's row
        // counts. The material test is needed too: with ticks shown, a group's caption stands in
        // that same column.
        if (m_checks && aColumn == TMatrVibLogic::colCheck && materialOf(aItem))
            m_logic.SetTicked(materialOf(aItem), aItem->checkState(TMatrVibLogic::colCheck) == Qt::Checked);
    });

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

// The tree is refilled right after the load, so no row keeps a pointer handed out before it.
void TMatrVibFrm::LoadData()
{
    m_logic.Load();
    m_status->setText(m_logic.FileName());
    Fill();
}

void TMatrVibFrm::Fill()
{
    // Filling sets texts and check states, each of which would emit itemChanged and write ticks
    // back to the logic. The tree's model is another object, so its signals still reach the view.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    // A spanned row shows the text of its first visible column: the check column when
    // the ticks are shown, else the name column.
    const int captionColumn = m_checks ? TMatrVibLogic::colCheck : TMatrVibLogic::colName;
    // Ticks live in the logic and are read back for each new row, so they outlast a change of
    // filter. The selection belongs to the old items and is lost with them.
    for (const TMatrVibLogic::TShownGroup& group : m_logic.Filter(m_filter->text())) {
        auto* groupItem = new QTreeWidgetItem(m_list);
        groupItem->setText(captionColumn, group.name);
        groupItem->setFirstColumnSpanned(true);
        QFont font = groupItem->font(captionColumn);
        font.setBold(true);
        groupItem->setFont(captionColumn, font);
        // Enabled but not selectable: a group can't be taken as a material.
        groupItem->setFlags(Qt::ItemIsEnabled);
        for (const TMaterial* material : group.materials) {
            auto* item = new QTreeWidgetItem(groupItem);
            const QStringList texts = TMatrVibLogic::Texts(*material);
            for (int c = TMatrVibLogic::colName; c < TMatrVibLogic::colCount; ++c)
                item->setText(c, texts[c]);
            // Stored as const void* and read back as exactly that type in materialOf. It sits in
            // column 0 even when that column is hidden.
            item->setData(0, kMaterialRole, QVariant::fromValue(static_cast<const void*>(material)));
            if (m_checks) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(TMatrVibLogic::colCheck, m_logic.IsTicked(material) ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
    // Each fill opens all groups, so what the filter found is in view; groups the user had
    // collapsed open again.
    m_list->expandAll();
}

void TMatrVibFrm::showEvent(QShowEvent* aEvent)
{
    QDialog::showEvent(aEvent);
    // Done on the first show, when the viewport has its real width. Later shows keep the widths
    // the user set.
    if (!m_fitted) {
        m_fitted = true;
        fitColumns();
    }
}

// Fits the other visible columns to their contents and gives the name column what is left. With a
// viewport of 1080 and 700 taken by the others it gets 380; with 900 taken only 180 would be left,
// so it gets 320 and the tree scrolls sideways. The rows must be filled in before this.
void TMatrVibFrm::fitColumns()
{
    QHeaderView* header = m_list->header();
    int others = 0;
    for (int c = 0; c < TMatrVibLogic::colCount; ++c) {
        if (c == TMatrVibLogic::colName || m_list->isColumnHidden(c))
            continue;
        m_list->resizeColumnToContents(c);
        others += header->sectionSize(c);
    }
    header->resizeSection(TMatrVibLogic::colName, std::max(kMinNameWidth, m_list->viewport()->width() - others));
}

// Null for no item and for a group row, whose missing data reads as a null pointer. Callers rely
// on this to skip groups.
const TMaterial* TMatrVibFrm::materialOf(const QTreeWidgetItem* aItem) const
{
    if (!aItem)
        return nullptr;
    return static_cast<const TMaterial*>(aItem->data(0, kMaterialRole).value<const void*>());
}

// Ticks win over the selection: with two materials ticked and three others selected, the two
// ticked are returned. The selection counts only when nothing is ticked or the window shows no
// ticks. The result may be empty.
std::vector<const TMaterial*> TMatrVibFrm::Taken() const
{
    // Ticked ones, shown by the filter or not.
    std::vector<const TMaterial*> taken = m_checks ? m_logic.Ticked() : std::vector<const TMaterial*>();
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

// Null when nothing is current or the current row is a group, so the result has to be tested
// before use.
const TMaterial* TMatrVibFrm::CurrentMaterial() const
{
    return materialOf(m_list->currentItem());
}

void TMatrVibFrm::apply(TMaterialCondition aCondition)
{
    // Set before accept(), which ends the exec() of AddDialog or ReplDialog; they read the
    // condition next.
    m_condition = aCondition;
    accept();
}

void TMatrVibFrm::editBase()
{
    // True only when the editor saved changes. Otherwise the list stays as it is, with its
    // selection and collapsed groups.
    if (TTeplHarMat(this).Execute())
        LoadData();
}

// An empty result means either a cancelled window or one accepted with nothing ticked or selected;
// the caller can't tell them apart.
std::vector<TSelectMaterial> TMatrVib::AddDialog()
{
    TMatrVibFrm window(true, m_parent);
    window.LoadData();
    std::vector<TSelectMaterial> result;
    if (window.exec() != QDialog::Accepted || !window.Condition())
        return result;
    // The pointers come from the window's logic, so they are turned into results while the window
    // still exists.
    for (const TMaterial* material : window.Taken())
        result.push_back(TMatrVibLogic::Take(*material, *window.Condition()));
    return result;
}

// Gives nothing when the window was cancelled, and also when a condition was applied while no
// material row was current.
std::optional<TSelectMaterial> TMatrVib::ReplDialog()
{
    TMatrVibFrm window(false, m_parent);
    window.LoadData();
    if (window.exec() != QDialog::Accepted || !window.Condition() || !window.CurrentMaterial())
        return std::nullopt;
    return TMatrVibLogic::TakeForReplacement(*window.CurrentMaterial(), *window.Condition());
}

// ---- the banded header -------------------------------------------------------------------

namespace {

// The caption laid out centred at a width, in the header's font.
void layOut(QTextDocument& aDocument, const QString& aCaption, const QFont& aFont, int aWidth)
{
    aDocument.setDefaultFont(aFont);
    aDocument.setDocumentMargin(2);
    // Words are never broken: a word wider than its cell shows as too wide.
    QTextOption option = aDocument.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    aDocument.setDefaultTextOption(option);
    // The caption is read as HTML, so tags such as SUP work, and a bare "<" or "&" in it would be
    // taken as markup.
    aDocument.setHtml(QStringLiteral("<div align=\"center\">") + aCaption + QStringLiteral("</div>"));
    // A cell whose columns are all hidden has width 0. The lower bound keeps a positive width in
    // force; a negative one would tell QTextDocument not to break lines at all.
    aDocument.setTextWidth(std::max(1, aWidth));
}

} // namespace

TBandedHeaderView::TBandedHeaderView(QWidget* aParent)
    : QHeaderView(Qt::Horizontal, aParent)
{
    setSectionsClickable(false);
    setDefaultAlignment(Qt::AlignCenter);
    // A band over several columns changes with any of them, and so may the bands' height.
    connect(this, &QHeaderView::sectionResized, this, [this] {
        // The height in sizeHint() follows from how captions wrap at the current widths, so a new
        // width calls for a new layout.
        updateGeometry();
        viewport()->update();
    });
}

// Takes one list per column, its captions from the top band down. The header must already have its
// sections: Cells() stops at count(), so with no columns no width would be raised here.
void TBandedHeaderView::SetBands(const QList<QStringList>& aBands)
{
    m_bands = aBands;
    // A column is at least as wide as the longest word of the captions over it alone.
    for (const TCell& cell : Cells()) {
        if (cell.count != 1)
            continue;
        QTextDocument document;
        // At width 1 each word falls on a line of its own, so the ideal width is that of the
        // longest word. Sections only grow, and a column with several captions of its own ends up
        // wide enough for the widest.
        layOut(document, cell.caption, font(), 1);
        resizeSection(
            cell.first, std::max(sectionSize(cell.first), static_cast<int>(std::ceil(document.idealWidth()))));
    }
    updateGeometry();
    viewport()->update();
}

int TBandedHeaderView::Levels() const
{
    int levels = 0;
    for (const QStringList& bands : m_bands)
        levels = std::max(levels, static_cast<int>(bands.size()));
    return levels;
}

// Cuts the bands into the cells to paint, level by level. Neighbouring columns merge while their
// captions agree from the top down to this level. For the columns {A, x}, {A, y}, {B}: level 0
// gives A over two columns and B over one, reaching down two levels; level 1 gives x and y.
std::vector<TBandedHeaderView::TCell> TBandedHeaderView::Cells() const
{
    std::vector<TCell> cells;
    const int levels = Levels();
    const int columns = std::min(static_cast<int>(m_bands.size()), count());
    for (int level = 0; level < levels; ++level) {
        for (int c = 0; c < columns;) {
            const QStringList& bands = m_bands[c];
            // This column's captions ended higher up, so it starts no cell on this level.
            if (bands.size() <= level) {
                ++c;
                continue;
            }
            TCell cell;
            cell.first = c;
            cell.level = level;
            cell.caption = bands[level];
            // The whole path is compared, not just this caption, so equal captions under different
            // parents stay separate cells.
            const QStringList path = bands.mid(0, level + 1);
            bool ends = bands.size() == level + 1;
            int next = c + 1;
            while (next < columns && m_bands[next].size() > level && m_bands[next].mid(0, level + 1) == path) {
                // A cell reaches down to the lowest level only if every column of its run ends
                // here. If one goes deeper, the cell stays one level high to leave room for the
                // captions below.
                ends = ends && m_bands[next].size() == level + 1;
                ++next;
            }
            cell.count = next - c;
            cell.levels = ends ? levels - level : 1;
            cells.push_back(cell);
            c = next;
        }
    }
    return cells;
}

// Hidden columns add nothing, so a cell with all its columns hidden has width 0 and paintEvent
// skips it.
int TBandedHeaderView::cellWidth(const TCell& aCell) const
{
    int width = 0;
    for (int c = aCell.first; c < aCell.first + aCell.count; ++c) {
        if (!isSectionHidden(c))
            width += sectionSize(c);
    }
    return width;
}

int TBandedHeaderView::CaptionHeight(const TCell& aCell) const
{
    QTextDocument document;
    layOut(document, aCell.caption, font(), cellWidth(aCell));
    return static_cast<int>(std::ceil(document.size().height()));
}

// A result above the cell's width means that a word doesn't fit, since words are not broken.
int TBandedHeaderView::CaptionWidth(const TCell& aCell) const
{
    QTextDocument document;
    layOut(document, aCell.caption, font(), cellWidth(aCell));
    return static_cast<int>(std::ceil(document.idealWidth()));
}

std::vector<int> TBandedHeaderView::levelHeights() const
{
    const int levels = Levels();
    // A level is at least one line of the header's font plus 6 pixels high, even if no cell
    // belongs to it alone.
    std::vector<int> heights(static_cast<std::size_t>(levels), fontMetrics().height() + 6);
    const std::vector<TCell> cells = Cells();
    // Cells of a single level go first: the pass below measures the others against the finished
    // sums.
    for (const TCell& cell : cells) {
        if (cell.levels == 1)
            heights[cell.level] = std::max(heights[cell.level], CaptionHeight(cell));
    }
    // A caption reaching down over several bands makes the lowest of them taller when
    // the bands together are too low for it.
    for (const TCell& cell : cells) {
        if (cell.levels == 1)
            continue;
        int together = 0;
        for (int l = cell.level; l < cell.level + cell.levels; ++l)
            together += heights[l];
        const int need = CaptionHeight(cell);
        // With levels of 22 and 40 and a caption over both that needs 80, the missing 18 go to the
        // lower one, making it 58. Heights only grow here, so cells already handled still fit.
        if (need > together)
            heights[cell.level + cell.levels - 1] += need - together;
    }
    return heights;
}

// In viewport coordinates, so the cell moves with sideways scrolling. The width is added up from
// the first column rightwards, which holds as long as the sections stand in their logical order.
QRect TBandedHeaderView::CellRect(const TCell& aCell) const
{
    const std::vector<int> heights = levelHeights();
    int top = 0;
    for (int l = 0; l < aCell.level; ++l)
        top += heights[l];
    int height = 0;
    for (int l = aCell.level; l < aCell.level + aCell.levels; ++l)
        height += heights[l];
    return QRect(sectionViewportPosition(aCell.first), top, cellWidth(aCell), height);
}

QSize TBandedHeaderView::sizeHint() const
{
    // The base hint still supplies the width, and the whole hint while there are no bands.
    QSize size = QHeaderView::sizeHint();
    if (m_bands.isEmpty())
        return size;
    int height = 0;
    for (int h : levelHeights())
        height += h;
    size.setHeight(height);
    return size;
}

// Paints whole cells instead of single sections, because a cell may cover several columns and
// levels. Until SetBands has been given captions the ordinary header is drawn.
void TBandedHeaderView::paintEvent(QPaintEvent* aEvent)
{
    if (m_bands.isEmpty()) {
        QHeaderView::paintEvent(aEvent);
        return;
    }
    QPainter painter(viewport());
    for (const TCell& cell : Cells()) {
        const QRect rect = CellRect(cell);
        if (rect.width() <= 0 || !rect.intersects(aEvent->rect()))
            continue;
        QStyleOptionHeader option;
        initStyleOption(&option);
        // Set after initStyleOption, which fills in the rectangle of the whole widget.
        option.rect = rect;
        option.section = cell.first;
        option.position = QStyleOptionHeader::Middle;
        // The style draws only the section's background and frame. The caption comes from the text
        // document below, as it may contain HTML.
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
        QTextDocument document;
        layOut(document, cell.caption, font(), rect.width());
        const int textHeight = static_cast<int>(std::ceil(document.size().height()));
        painter.save();
        // Centres the caption vertically: 28 high in a cell of 60, it starts 16 down. One taller
        // than its cell starts at the top and is cut off at the bottom.
        painter.translate(rect.left(), rect.top() + std::max(0, (rect.height() - textHeight) / 2));
        document.drawContents(&painter, QRectF(0, 0, rect.width(), rect.height()));
        painter.restore();
    }
}

// ---- the database editor -----------------------------------------------------------------

namespace {

// Numbers are typed into a spin box that takes "," and "."; texts into a line edit.
class TMaterialDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(
        QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        // The cast is unchecked, so this delegate works only on a view whose model is a
        // TDataPacketModel itself, with no proxy between them.
        const auto* model = static_cast<const TDataPacketModel*>(aIndex.model());
        const TDataPacket* packet = model->Packet();
        // The kind of the packet's field decides, not the column number, so reordered columns
        // still get the right editor. Without a packet the default editor is used.
        if (packet && packet->Field(model->FieldOfColumn(aIndex.column())).kind == DataFieldKind::Real)
            return new TDecimalSpinBox(0, 99999999, 3, 0.1, aParent);
        return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
    }
};

// Captions are matched to the logic's fields by position, so both lists must keep the same order.
// A field beyond the last caption gets an empty one. Once bands are set, the header paints those
// instead of these captions.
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
    // A view does not take ownership of its delegate; the grid as parent deletes it.
    m_grid->setItemDelegate(new TMaterialDelegate(m_grid));
    m_header = new TBandedHeaderView(m_grid);
    m_grid->setHorizontalHeader(m_header);
    m_header->setDefaultSectionSize(120);
    m_model = new TDataPacketModel(m_grid);
    m_grid->setModel(m_model);

    m_add = new QPushButton(QStringLiteral("Добавить запись"), this);
    m_delete = new QPushButton(QStringLiteral("Удалить запись"), this);
    m_ready = new QPushButton(QStringLiteral("Готово"), this);
    m_cancel = new QPushButton(QStringLiteral("Отменить"), this);
    connect(m_add, &QPushButton::clicked, this, [this] {
        const int row = m_model->AppendRecord();
        // The new record starts in column 1, the material's name, with its editor already open.
        // The cell is made current first because edit() is given the current index.
        m_grid->setCurrentIndex(m_model->index(row, 1));
        m_grid->edit(m_grid->currentIndex());
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const QModelIndex current = m_grid->currentIndex();
        if (!current.isValid())
            return;
        // The grid's row is translated to the packet's row before deleting. The model reloads only
        // if a row was really deleted.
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

// A failed load is reported and the window still opens, with whatever the logic's table holds
// then.
void TTeplHarMatFrm::LoadData()
{
    try {
        m_logic.Load();
    } catch (const Exception& error) {
        showError(error.message());
    }
    // The packet goes in before the bands: it gives the header its columns, and SetBands can size
    // only columns that exist.
    m_model->SetPacket(&m_logic.Table().Packet(), editorColumns());
    m_header->SetBands(TTeplHarMatLogic::HeaderBands());
    // The group and the name are read whole; the numbers under their captions.
    m_header->resizeSection(0, std::max(m_header->sectionSize(0), 220));
    // The maximum keeps a larger width that SetBands may have set for a long word.
    m_header->resizeSection(1, std::max(m_header->sectionSize(1), 320));
    m_status->setText(m_logic.FileName());
}

void TTeplHarMatFrm::ready()
{
    bool changed = false;
    try {
        changed = m_logic.Ready();
    } catch (const Exception& error) {
        showError(error.message()
            + QStringLiteral(" Изменения остались в окне: проверьте папку базы и нажмите «Готово» ещё раз."));
        // The window stays open with its edits, and m_closing is still false, so leaving by
        // another way goes through CanClose() as usual.
        return;
    }
    // Set before closing, so that a close event on the way out doesn't ask CanClose() again.
    // Nothing here sets it back, and Execute builds a new window for each run.
    m_closing = true;
    // Saved changes report OK, so the selection window reads the base again.
    if (changed)
        accept();
    else
        QDialog::reject();
}

// The cancel button and Escape both end up here, so neither can skip CanClose().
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
    // QDialog::closeEvent calls reject() for a visible dialog. With the flag already set, that
    // call doesn't put the question a second time.
    m_closing = true;
    QDialog::closeEvent(aEvent);
}

// True only if the user finished with "Готово" and there were changes that got saved. Finishing
// without changes counts as a rejection, which spares the selection window a reload.
bool TTeplHarMat::Execute()
{
    TTeplHarMatFrm window(m_parent);
    window.LoadData();
    return window.exec() == QDialog::Accepted;
}

void ShowMaterialBaseEditor(QWidget* aParent)
{
    // The result is dropped, as there is no list here to load again.
    TTeplHarMat(aParent).Execute();
}
