#include "platform/ui/span_grid_view.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/text_rules.h"
#include "platform/ui/html_delegate.h"

namespace {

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

// Whether the font draws every digit, regular and bold, equally wide.
bool EqualDigits(QFont aFont)
{
    for (const bool bold : {false, true}) {
        aFont.setBold(bold);
        const QFontMetricsF metrics(aFont);
        const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
        for (char digit = '1'; digit <= '9'; ++digit)
            if (metrics.horizontalAdvance(QLatin1Char(digit)) != zero)
                return false;
    }
    return true;
}

// The text with every digit it shows written as 0: digits inside mark-up (a tag, a
// character reference) name something else and stay.
QString DigitShape(QString aText, bool aHtml)
{
    QChar closing;
    for (QChar& ch : aText) {
        if (!closing.isNull()) {
            if (ch == closing)
                closing = QChar();
        } else if (aHtml && ch == QLatin1Char('<')) {
            closing = QLatin1Char('>');
        } else if (aHtml && ch == QLatin1Char('&')) {
            closing = QLatin1Char(';');
        } else if (ch >= QLatin1Char('1') && ch <= QLatin1Char('9')) {
            ch = QLatin1Char('0');
        }
    }
    return aText;
}

// Whether mark-up names a font of its own (<FONT …>, any case).
bool NamesAFont(const QString& aHtml)
{
    static const QString kFont = QStringLiteral("font");
    for (qsizetype i = aHtml.indexOf(QLatin1Char('<')); i >= 0; i = aHtml.indexOf(QLatin1Char('<'), i + 1))
        if (QStringView(aHtml).mid(i + 1, kFont.size()).compare(kFont, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Draws the cells as the HTML delegate does and adds the border of the cell: light
// grey for ordinary cells, black all round for node rows.
class TSpanGridItemDelegate : public THtmlItemDelegate {
public:
    using THtmlItemDelegate::THtmlItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        THtmlItemDelegate::paint(painter, option, index);
        const QRect rect = option.rect.adjusted(0, 0, -1, -1);
        painter->save();
        if (index.data(TSpanGridModel::NodeBorderRole).toBool()) {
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

// A table that hands out the options it draws its items with, so a cell is measured
// exactly as it is drawn.
class TGridTable : public QTableView {
public:
    using QTableView::QTableView;

    QStyleOptionViewItem ItemOption() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }
};

// Header captions wrap at their cell's width; in the body only the cells that ask for it
// do (long remarks), the rest keep one line per line of their text.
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
    auto* delegate = new TSpanGridItemDelegate(aView);
    delegate->SetWordWrap(aWrap);
    aView->setItemDelegate(delegate);
}

} // namespace

// ---- Model ---------------------------------------------------------------------------

TSpanGridModel::TSpanGridModel(const TSpanGrid& aGrid, int aFirstRow, int aRowCount, QObject* aParent)
    : QAbstractTableModel(aParent)
    , m_grid(aGrid)
    , m_first(aFirstRow)
    , m_count(aRowCount)
{
    for (const TGridNode& node : aGrid.nodes)
        m_nodeRows.insert(node.row);
}

int TSpanGridModel::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : m_count;
}

int TSpanGridModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : m_grid.columnCount;
}

Qt::ItemFlags TSpanGridModel::flags(const QModelIndex& aIndex) const
{
    return aIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TSpanGridModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid() || aIndex.row() >= m_count || aIndex.column() >= m_grid.columnCount)
        return {};
    const int gridRow = GridRow(aIndex.row());
    const TGridRow& row = m_grid.rows.at(gridRow);
    const TGridCell& cell = row.cells.at(aIndex.column());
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
    case THtmlItemDelegate::WordWrapRole: return cell.wrap && !nodeMark;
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
        if (cell.colour == TGridColour::Highlight)
            return QGuiApplication::palette().brush(QPalette::Highlight);
        if (cell.colour == TGridColour::Red)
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

void TSpanGridModel::SetCollapsed(int aGridRow, bool aCollapsed)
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

TSpanGridView::TSpanGridView(const TSpanGrid& aGrid, const QList<int>& aWidths, int aHeaderHeight, QWidget* aParent)
    : TSpanGridView([&aGrid]() -> const TSpanGrid& { return aGrid; }, aWidths, aHeaderHeight, aParent)
{
}

TSpanGridView::TSpanGridView(
    std::function<const TSpanGrid&()> aGrid, const QList<int>& aWidths, int aHeaderHeight, QWidget* aParent)
    : QWidget(aParent)
    , m_source(std::move(aGrid))
    , m_widths(aWidths)
    , m_headerHeight(aHeaderHeight)
{
}

void TSpanGridView::showEvent(QShowEvent* aEvent)
{
    Tables();
    QWidget::showEvent(aEvent);
}

TSpanGridView& TSpanGridView::Tables()
{
    if (m_grid)
        return *this;
    const TSpanGrid& grid = m_source();
    m_grid = &grid;
    const int fixed = grid.fixedRows;
    m_header = new TGridTable(this);
    m_header->setObjectName(QStringLiteral("Header"));
    m_body = new TGridTable(this);
    m_body->setObjectName(QStringLiteral("Body"));
    SetUpTable(m_header, true);
    SetUpTable(m_body, false);
    m_headerModel = new TSpanGridModel(grid, 0, fixed, this);
    m_bodyModel = new TSpanGridModel(grid, fixed, grid.RowCount() - fixed, this);
    m_header->setModel(m_headerModel);
    m_body->setModel(m_bodyModel);

    for (int c = 0; c < grid.columnCount; ++c) {
        const int width = c < m_widths.size() ? m_widths.at(c) : 80;
        m_header->setColumnWidth(c, width);
        m_body->setColumnWidth(c, width);
    }
    for (int r = 0; r < fixed; ++r)
        m_header->setRowHeight(r, m_headerHeight);
    for (int r = fixed; r < grid.RowCount(); ++r)
        if (grid.rows.at(r).height > 0)
            m_body->setRowHeight(r - fixed, grid.rows.at(r).height);
    for (const TGridSpan& span : grid.spans) {
        if (span.row < fixed)
            m_header->setSpan(span.row, span.column, span.rowCount, span.columnCount);
        else
            m_body->setSpan(span.row - fixed, span.column, span.rowCount, span.columnCount);
    }
    FitWrappedRows();

    // The header rows stand still above the body and follow its sideways scrolling; the
    // body always has its vertical bar, and a blank as wide stands beside the header.
    m_header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header->setFocusPolicy(Qt::NoFocus);
    m_header->setFixedHeight(fixed * m_headerHeight + 2 * m_header->frameWidth());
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
    // Made while the view is being shown: the tables show with it at once.
    if (isVisible()) {
        m_header->show();
        m_body->show();
    }

    connect(m_body, &QTableView::clicked, this, [this](const QModelIndex& aIndex) {
        if (aIndex.column() == 0)
            ToggleNodeAt(aIndex);
    });
    connect(m_body, &QTableView::doubleClicked, this, [this](const QModelIndex& aIndex) {
        if (aIndex.column() != 0)
            ToggleNodeAt(aIndex);
    });
    return *this;
}

void TSpanGridView::FitWrappedRows()
{
    const TSpanGrid& grid = *m_grid;
    QStyleOptionViewItem option = static_cast<TGridTable*>(m_body)->ItemOption();
    auto* delegate = static_cast<THtmlItemDelegate*>(m_body->itemDelegate());
    // A remark is much the same text in every room but for its numbers: where the
    // cell's font draws every digit equally wide, texts that differ only in their digits
    // wrap alike, so each such shape is laid out once (thousands of rooms in a grid).
    struct TFontShape {
        QString key;
        bool equalDigits = false;
    };
    QHash<int, TFontShape> fonts; // by bold and point size
    QHash<QString, int> heightsByShape;
    for (int r = grid.fixedRows; r < grid.RowCount(); ++r) {
        const TGridRow& row = grid.rows.at(r);
        const int bodyRow = r - grid.fixedRows;
        for (int c = 0; c < grid.columnCount; ++c) {
            const TGridCell& cell = row.cells.at(c);
            if (!cell.wrap || cell.text.isEmpty())
                continue;
            const int rows = m_body->rowSpan(bodyRow, c);
            const int columns = m_body->columnSpan(bodyRow, c);
            int width = 0;
            for (int i = c; i < c + columns; ++i)
                width += m_body->columnWidth(i);
            int height = 0;
            for (int i = bodyRow; i < bodyRow + rows; ++i)
                height += m_body->rowHeight(i);
            option.rect = QRect(0, 0, width, height);
            const QModelIndex index = m_bodyModel->index(bodyRow, c);

            QString shape;
            // Texts naming fonts of their own are measured each.
            if (!cell.html || !NamesAFont(cell.text)) {
                const int fontId = cell.pointSize * 2 + (cell.bold ? 1 : 0);
                auto found = fonts.constFind(fontId);
                if (found == fonts.cend()) {
                    QFont font = m_body->font();
                    font.setBold(cell.bold);
                    if (cell.pointSize > 0)
                        font.setPointSize(cell.pointSize);
                    found = fonts.insert(fontId, {font.key(), EqualDigits(font)});
                }
                if (found->equalDigits) {
                    shape = DigitShape(cell.text, cell.html);
                    shape += QLatin1Char('\n') + found->key + QLatin1Char('\n') + QString::number(width)
                        + QLatin1Char(cell.html ? 'h' : 'p') + QLatin1Char(cell.centred ? 'c' : 'l');
                }
            }
            int needed = 0;
            if (auto known = heightsByShape.constFind(shape); !shape.isEmpty() && known != heightsByShape.cend()) {
                needed = *known;
            } else {
                needed = delegate->WrappedTextHeight(option, index);
                if (!shape.isEmpty())
                    heightsByShape.insert(shape, needed);
            }
            // The lines the rows cannot hold go to the last of them: the text is drawn
            // from the top.
            if (needed > height) {
                const int last = bodyRow + rows - 1;
                m_body->setRowHeight(last, m_body->rowHeight(last) + needed - height);
            }
        }
    }
}

void TSpanGridView::ToggleNodeAt(const QModelIndex& aIndex)
{
    const int gridRow = m_bodyModel->GridRow(aIndex.row());
    if (m_grid->NodeAt(gridRow))
        SetNodeCollapsed(gridRow, !IsNodeCollapsed(gridRow));
}

void TSpanGridView::SetNodeCollapsed(int aGridRow, bool aCollapsed)
{
    const TGridNode* node = Tables().m_grid->NodeAt(aGridRow);
    if (!node)
        return;
    for (int r = node->row + node->headerRows; r <= node->lastRow; ++r)
        m_body->setRowHidden(r - m_grid->fixedRows, aCollapsed);
    m_bodyModel->SetCollapsed(aGridRow, aCollapsed);
}

bool TSpanGridView::IsRowShown(int aGridRow)
{
    const TSpanGrid& grid = Grid();
    return aGridRow >= grid.fixedRows && aGridRow < grid.RowCount() && !m_body->isRowHidden(aGridRow - grid.fixedRows);
}
