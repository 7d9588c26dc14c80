#include "shell/ui/results_window.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <new>

#include "model/project.h"
#include "platform/report/report_document.h"
#include "platform/text_rules.h"
#include "platform/ui/html_delegate.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widget_file_dialogs.h"
#include "platform/ui/window_geometry.h"
#include "platform/user_interaction.h"
#include "shell/results_reports.h"
#include "shell/ui/protocol_window.h"

namespace {

const QString kGeometryName = QStringLiteral("RezFrm");

// Column widths of the two grids, pixels (column 0 carries the node marks).
const QList<int> kItogWidths = {22, 50, 230, 90, 240, 120, 110, 130, 180};
const QList<int> kPodrobWidths = {22, 210, 54, 54, 72, 84, 70, 72, 90, 112, 66, 150, 86, 100};
constexpr int kItogHeaderHeight = 34;
constexpr int kPodrobHeaderHeight = 86;

// "<FONT size="11">" means 11 points to the texts of this program; rich text reads a
// size above 7 as the largest relative step, so such sizes are written in points.
QString DisplayHtml(const QString& aHtml)
{
    static const QRegularExpression kFontSize(
        QStringLiteral("<FONT(\\s[^>]*?)?\\ssize=\"(\\d+)\""), QRegularExpression::CaseInsensitiveOption);
    QString html = aHtml;
    qsizetype from = 0;
    QRegularExpressionMatch match;
    while ((match = kFontSize.match(html, from)).hasMatch()) {
        const int size = match.captured(2).toInt();
        QString replacement = match.captured(0);
        if (size > 7) {
            replacement = QStringLiteral("<FONT") + match.captured(1) + QStringLiteral(" style=\"font-size:")
                + QString::number(size) + QStringLiteral("pt\"");
            html.replace(match.capturedStart(0), match.capturedLength(0), replacement);
        }
        from = match.capturedStart(0) + replacement.size();
    }
    return html;
}

// Draws the cells as the HTML delegate does and adds the border of the cell: light
// grey for ordinary cells, black all round for node rows.
class TRezItemDelegate : public THtmlItemDelegate {
public:
    using THtmlItemDelegate::THtmlItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        THtmlItemDelegate::paint(painter, option, index);
        const QRect rect = option.rect.adjusted(0, 0, -1, -1);
        painter->save();
        if (index.data(TRezGridModel::NodeBorderRole).toBool()) {
            painter->setPen(QColor(Qt::black));
            painter->drawRect(rect);
        } else {
            painter->setPen(QColor(192, 192, 192));
            painter->drawLine(rect.topRight(), rect.bottomRight());
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        painter->restore();
    }
};

// Header captions wrap at their cell's width; the body keeps one line per text (its
// remarks break their own lines).
void SetUpTable(QTableView* aView, bool aWrap)
{
    aView->horizontalHeader()->hide();
    aView->verticalHeader()->hide();
    aView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    aView->setShowGrid(false);
    aView->setWordWrap(false);
    aView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    aView->setSelectionMode(QAbstractItemView::SingleSelection);
    aView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* delegate = new TRezItemDelegate(aView);
    delegate->SetWordWrap(aWrap);
    aView->setItemDelegate(delegate);
}

} // namespace

// ---- Model ---------------------------------------------------------------------------

TRezGridModel::TRezGridModel(const TRezGrid& aGrid, int aFirstRow, int aRowCount, QObject* aParent)
    : QAbstractTableModel(aParent)
    , m_grid(aGrid)
    , m_first(aFirstRow)
    , m_count(aRowCount)
{
    for (const TRezNode& node : aGrid.nodes)
        m_nodeRows.insert(node.row);
}

int TRezGridModel::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : m_count;
}

int TRezGridModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : m_grid.columnCount;
}

Qt::ItemFlags TRezGridModel::flags(const QModelIndex& aIndex) const
{
    return aIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TRezGridModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid() || aIndex.row() >= m_count || aIndex.column() >= m_grid.columnCount)
        return {};
    const int gridRow = GridRow(aIndex.row());
    const TRezRow& row = m_grid.rows.at(gridRow);
    const TRezCell& cell = row.cells.at(aIndex.column());
    // Node rows carry their mark in column 0.
    const bool nodeMark = aIndex.column() == 0 && m_nodeRows.contains(gridRow);

    switch (aRole) {
    case Qt::DisplayRole:
        if (nodeMark)
            return m_collapsed.contains(gridRow) ? QStringLiteral("+") : QStringLiteral("−");
        if (cell.html)
            return DisplayHtml(cell.text);
        if (cell.centred && !cell.bar)
            return QStringLiteral("<p align=\"center\">") + zorvan::HtmlEscape(cell.text) + QStringLiteral("</p>");
        return cell.text;
    case THtmlItemDelegate::PlainTextRole: return nodeMark || (!cell.html && !cell.centred);
    case THtmlItemDelegate::BarMaximumRole: return cell.bar ? QVariant(cell.barMaximum) : QVariant();
    case THtmlItemDelegate::BarValueRole: return cell.bar ? QVariant(cell.barValue) : QVariant();
    case NodeBorderRole: return row.nodeBorder;
    case Qt::FontRole:
        if (cell.bold || cell.pointSize > 0) {
            QFont font = QGuiApplication::font();
            font.setBold(cell.bold);
            if (cell.pointSize > 0)
                font.setPointSize(cell.pointSize);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (row.highlighted)
            return QGuiApplication::palette().brush(QPalette::HighlightedText);
        if (cell.colour == TRezColour::Highlight)
            return QGuiApplication::palette().brush(QPalette::Highlight);
        if (cell.colour == TRezColour::Red)
            return QBrush(Qt::red);
        return {};
    case Qt::BackgroundRole:
        if (row.highlighted)
            return QGuiApplication::palette().brush(QPalette::Highlight);
        return {};
    case Qt::ToolTipRole:
        // A plain text may be wider than its column.
        return !cell.html && !cell.bar && !nodeMark && !cell.text.isEmpty() ? QVariant(cell.text) : QVariant();
    case Qt::TextAlignmentRole:
        return cell.centred ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

void TRezGridModel::SetCollapsed(int aGridRow, bool aCollapsed)
{
    if (aCollapsed == m_collapsed.contains(aGridRow))
        return;
    if (aCollapsed)
        m_collapsed.insert(aGridRow);
    else
        m_collapsed.remove(aGridRow);
    const QModelIndex mark = index(aGridRow - m_first, 0);
    emit dataChanged(mark, mark, {Qt::DisplayRole});
}

// ---- Grid view -----------------------------------------------------------------------

TRezGridView::TRezGridView(const TRezGrid& aGrid, const QList<int>& aWidths, int aHeaderHeight, QWidget* aParent)
    : QWidget(aParent)
    , m_grid(aGrid)
{
    const int fixed = aGrid.fixedRows;
    m_header = new QTableView(this);
    m_header->setObjectName(QStringLiteral("Header"));
    m_body = new QTableView(this);
    m_body->setObjectName(QStringLiteral("Body"));
    SetUpTable(m_header, true);
    SetUpTable(m_body, false);
    m_headerModel = new TRezGridModel(aGrid, 0, fixed, this);
    m_bodyModel = new TRezGridModel(aGrid, fixed, aGrid.RowCount() - fixed, this);
    m_header->setModel(m_headerModel);
    m_body->setModel(m_bodyModel);

    for (int c = 0; c < aGrid.columnCount; ++c) {
        const int width = c < aWidths.size() ? aWidths.at(c) : 80;
        m_header->setColumnWidth(c, width);
        m_body->setColumnWidth(c, width);
    }
    for (int r = 0; r < fixed; ++r)
        m_header->setRowHeight(r, aHeaderHeight);
    for (int r = fixed; r < aGrid.RowCount(); ++r)
        if (aGrid.rows.at(r).height > 0)
            m_body->setRowHeight(r - fixed, aGrid.rows.at(r).height);
    for (const TRezSpan& span : aGrid.spans) {
        if (span.row < fixed)
            m_header->setSpan(span.row, span.column, span.rowCount, span.columnCount);
        else
            m_body->setSpan(span.row - fixed, span.column, span.rowCount, span.columnCount);
    }

    // The header rows stand still above the body and follow its sideways scrolling; the
    // body always has its vertical bar, and a blank as wide stands beside the header.
    m_header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header->setFocusPolicy(Qt::NoFocus);
    m_header->setFixedHeight(fixed * aHeaderHeight + 2 * m_header->frameWidth());
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(m_body->horizontalScrollBar(), &QScrollBar::valueChanged, m_header->horizontalScrollBar(),
        &QScrollBar::setValue);

    auto* headerLine = new QHBoxLayout;
    headerLine->setContentsMargins(0, 0, 0, 0);
    headerLine->setSpacing(0);
    headerLine->addWidget(m_header);
    headerLine->addSpacing(m_body->verticalScrollBar()->sizeHint().width());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(headerLine);
    layout->addWidget(m_body);

    connect(m_body, &QTableView::clicked, this, [this](const QModelIndex& aIndex) {
        if (aIndex.column() == 0)
            ToggleNodeAt(aIndex);
    });
    connect(m_body, &QTableView::doubleClicked, this, [this](const QModelIndex& aIndex) {
        if (aIndex.column() != 0)
            ToggleNodeAt(aIndex);
    });
}

void TRezGridView::ToggleNodeAt(const QModelIndex& aIndex)
{
    const int gridRow = m_bodyModel->GridRow(aIndex.row());
    if (m_grid.NodeAt(gridRow))
        SetNodeCollapsed(gridRow, !IsNodeCollapsed(gridRow));
}

void TRezGridView::SetNodeCollapsed(int aGridRow, bool aCollapsed)
{
    const TRezNode* node = m_grid.NodeAt(aGridRow);
    if (!node)
        return;
    for (int r = node->row + node->headerRows; r <= node->lastRow; ++r)
        m_body->setRowHidden(r - m_grid.fixedRows, aCollapsed);
    m_bodyModel->SetCollapsed(aGridRow, aCollapsed);
}

bool TRezGridView::IsRowShown(int aGridRow) const
{
    return aGridRow >= m_grid.fixedRows && aGridRow < m_grid.RowCount()
        && !m_body->isRowHidden(aGridRow - m_grid.fixedRows);
}

// ---- Window --------------------------------------------------------------------------

TfrmRez::TfrmRez(std::unique_ptr<TfrmRezLogic> aLogic, QWidget* aParent)
    : QMainWindow(aParent)
    , m_logic(std::move(aLogic))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmRez"));
    setWindowTitle(m_logic->Caption());

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    grdRezItog = new TRezGridView(m_logic->Itog(), kItogWidths, kItogHeaderHeight);
    grdRezItog->setObjectName(QStringLiteral("grdRezItog"));
    grdRezPordr = new TRezGridView(m_logic->Podrob(), kPodrobWidths, kPodrobHeaderHeight);
    grdRezPordr->setObjectName(QStringLiteral("grdRezPordr"));
    PageControl->addTab(grdRezItog, QStringLiteral("Итоги"));
    PageControl->addTab(grdRezPordr, QStringLiteral("Подробности"));

    lstProtocol = new QListWidget;
    lstProtocol->setObjectName(QStringLiteral("lstProtocol"));
    lstProtocol->addItems(m_logic->Messages());

    Splitter = new QSplitter(Qt::Vertical);
    Splitter->setObjectName(QStringLiteral("Splitter1"));
    Splitter->addWidget(PageControl);
    Splitter->addWidget(lstProtocol);
    Splitter->setStretchFactor(0, 4);
    Splitter->setStretchFactor(1, 1);
    Splitter->setChildrenCollapsible(false);
    setCentralWidget(Splitter);

    CreateActions();
    resize(1150, 720);
    RestoreWindowGeometry(this, kGeometryName);
    UpdateMessageList();
}

TfrmRez::~TfrmRez()
{
    // The grid models read the logic's rows: they go before the logic does.
    delete takeCentralWidget();
}

TfrmRez* TfrmRez::ShowZorvanResult(std::shared_ptr<IОбшиеРезультатыЗдание> aResult)
{
    if (!TfrmRezLogic::HasFloors(aResult))
        return nullptr;
    auto* window = new TfrmRez(std::make_unique<TfrmRezLogic>(std::move(aResult)));
    window->show();
    return window;
}

void TfrmRez::CreateActions()
{
    QHash<QString, QAction*> actions;
    for (const TRezAction& entry : TfrmRezLogic::Actions()) {
        auto* action = new QAction(entry.menuText.isEmpty() ? entry.caption : entry.menuText, this);
        action->setObjectName(entry.name);
        action->setIconText(entry.caption);
        const QString hint = entry.hint.isEmpty() ? entry.caption : entry.hint;
        action->setToolTip(hint);
        action->setStatusTip(hint);
        action->setEnabled(entry.enabled);
        if (entry.report >= 0) {
            const int report = entry.report;
            connect(
                action, &QAction::triggered, this, [this, report] { Run([this, report] { PrintReport(report); }); });
        }
        actions.insert(entry.name, action);
    }
    connect(actions.value(QStringLiteral("acPrn")), &QAction::triggered, this,
        [this] { Run([this] { PrintReport(TfrmRezLogic::PrintReportForPage(PageControl->currentIndex())); }); });
    connect(actions.value(QStringLiteral("acProtRasch")), &QAction::triggered, this,
        [this] { Run([this] { ShowProtocol(); }); });
    connect(actions.value(QStringLiteral("acClose")), &QAction::triggered, this, &QWidget::close);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PrintMenu"));
    for (const char* name : {"actItog", "actPrintExp", "actG1"})
        menu->addAction(actions.value(QString::fromLatin1(name)));

    QToolBar* toolBar = addToolBar(QStringLiteral("Панель инструментов"));
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const TRezAction& entry : TfrmRezLogic::Actions()) {
        if (!entry.onToolbar)
            continue;
        QAction* action = actions.value(entry.name);
        toolBar->addAction(action);
        if (entry.name == QLatin1String("acPrn"))
            if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action))) {
                button->setMenu(menu);
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
    }
}

void TfrmRez::UpdateMessageList()
{
    lstProtocol->setVisible(lstProtocol->count() > 0);
}

void TfrmRez::changeEvent(QEvent* aEvent)
{
    if (aEvent->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateMessageList();
    QMainWindow::changeEvent(aEvent);
}

void TfrmRez::showEvent(QShowEvent* aEvent)
{
    UpdateMessageList();
    QMainWindow::showEvent(aEvent);
}

void TfrmRez::closeEvent(QCloseEvent* aEvent)
{
    SaveWindowGeometry(this, kGeometryName);
    QMainWindow::closeEvent(aEvent);
}

void TfrmRez::Run(const std::function<void()>& aCommand)
{
    zorvan::RunShowingFailure(aCommand);
}

void TfrmRez::PrintReport(int aNumber)
{
    zorvan::PreparedReport prepared;
    {
        zorvan::ReportProgressWindow progress(this);
        prepared = PrepareResultsReport(*m_logic, aNumber, progress.Callback());
    }
    // A template that is not there is not reported; a cancelled report shows nothing.
    if (prepared.outcome != zorvan::ReportOutcome::Ready || !prepared.document)
        return;
    WidgetFileDialogs dialogs(this);
    zorvan::ShowReportPreview(std::move(prepared.document), dialogs, this);
}

void TfrmRez::ShowProtocol()
{
    TZorvan_Obj* project = ТекущийПроект();
    if (!project)
        return;
    TfrmProtocol::ShowZorvanProtocol(std::dynamic_pointer_cast<IZorvanGetProtocol>(project->ZorvanProtocolStrategy));
}

// ---- Installation --------------------------------------------------------------------

namespace {

class TResultsWindowService : public IResultsWindow {
public:
    bool ShowZorvanResult(std::shared_ptr<IОбшиеРезультатыЗдание> aResult) override
    {
        return TfrmRez::ShowZorvanResult(std::move(aResult)) != nullptr;
    }
};

} // namespace

void InstallResultsWindow()
{
    SetResultsWindow(std::make_shared<TResultsWindowService>());
}
