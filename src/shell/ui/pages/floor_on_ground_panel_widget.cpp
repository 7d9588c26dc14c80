/*
 * Builds the floor zone panel and keeps its controls and the logic object in step. A change in a
 * control goes through controlsChanged, which gathers the whole input, hands it to the logic and
 * calls Reload to show the result; an edit in the zone table goes through cellChanged to the logic
 * and back through fillGrid. The logic holds the values, and the widgets are refilled from it.
 * Refilling must not look like user input, so m_loading and signal blockers keep the handlers
 * quiet meanwhile. The two buttons run their commands through the m_run callback.
 */
#include "shell/ui/pages/floor_on_ground_panel_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/constructions.h"
#include "model/exception.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/grid_keys.h"

namespace {

// A zone's row title, its number and its norm resistance: "1>  2.1" ... "4> 14.2".
QString zoneTitle(int aZone)
{
    // Zones count from 1 and the table from 0, so zone 4 reads element 3. A zone outside the table
    // makes at() throw. The number is padded to four characters: 2.1 gets a leading space and
    // lines up with 14.2.
    return QStringLiteral("%1> %2").arg(aZone).arg(
        kFloorZoneResistance.at(static_cast<std::size_t>(aZone - 1)), 4, 'f', 1);
}
// Indexed by variant number, so the order must match the cases of variantPicture and the rows of
// HTMListBox1. A new variant needs an entry here too, since the constructor reads one hint per
// picture.
const QStringList kVariantHints = {
    QStringLiteral("Наружные стены с четырёх сторон"),
    QStringLiteral("Две наружные стены вдоль a и одна вдоль b"),
    QStringLiteral("Две смежные наружные стены"),
    QStringLiteral("Одна наружная стена длиной a"),
    QStringLiteral("Зоны вводятся вручную"),
};

// A plan of the floor with its outer walls drawn thick: top and bottom run along a,
// left and right along b.
QPixmap variantPicture(int aVariant)
{
    QPixmap picture(56, 40);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The 8 pixel margin leaves room for the 4 pixel wall lines, which are centred on the floor's
    // edge and would otherwise be cut by the picture's border.
    const QRect floor(8, 8, 40, 24);
    painter.fillRect(floor, QColor(0xE8, 0xE0, 0xC8));
    // The dashed outline goes down first; walls are painted over it, so a side without an outer
    // wall stays dashed. Variant 2, for example, covers the top and left and leaves the bottom and
    // right dashed.
    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawRect(floor);
    painter.setPen(QPen(Qt::black, 4));
    const QLine top(floor.topLeft(), floor.topRight());
    const QLine bottom(floor.bottomLeft(), floor.bottomRight());
    const QLine left(floor.topLeft(), floor.bottomLeft());
    const QLine right(floor.topRight(), floor.bottomRight());
    switch (aVariant) {
    case 0: painter.drawLines(QList<QLine> {top, bottom, left, right}); break;
    case 1: painter.drawLines(QList<QLine> {top, bottom, left}); break;
    case 2: painter.drawLines(QList<QLine> {top, left}); break;
    case 3: painter.drawLine(top); break;
    default:
        painter.setPen(Qt::black);
        painter.drawText(floor, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    return picture;
}

// Makes a field for a non-negative number, with the object name by which it can be found. The
// decimals are set before the range and the value because QDoubleSpinBox rounds both to the
// decimals in force.
TDecimalSpinBox* spin(const QString& aName, int aDecimals, double aStep)
{
    auto* box = new TDecimalSpinBox;
    box->setObjectName(aName);
    box->setDecimals(aDecimals);
    box->setRange(0, 999999);
    box->setSingleStep(aStep);
    // Turns back on the tracking that the TDecimalSpinBox constructor switches off: the logic gets
    // the new value while the user types. Reload therefore has to leave the focused field alone.
    box->setKeyboardTracking(true);
    return box;
}

} // namespace

// Builds the controls, connects them, then fills them from the logic. The logic is held by
// reference and used by the handlers, so it must outlive the last call to them.
TFloorOnGroundPanelWidget::TFloorOnGroundPanelWidget(
    TFloorOnGroundPanelLogic& aLogic, TRunCommand aRun, QWidget* aParent)
    : TMainFormPageWidget(aLogic, aParent)
    , m_logic(aLogic)
    , m_run(std::move(aRun))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    advpPolAuto = new QGroupBox(QStringLiteral("Полы по грунту: зоны"));
    advpPolAuto->setObjectName(QStringLiteral("advpPolAuto"));
    advpPolAuto->setCheckable(true);
    advpPolAuto->setChecked(false);
    outer->addWidget(advpPolAuto);
    auto* boxLayout = new QVBoxLayout(advpPolAuto);
    m_body = new QWidget;
    // Hidden by hand because toggled is connected below, after setChecked(false); the panel starts
    // folded to its title.
    m_body->setVisible(false);
    boxLayout->addWidget(m_body);
    connect(advpPolAuto, &QGroupBox::toggled, m_body, &QWidget::setVisible);

    // Four columns side by side, each no taller than the zone grid's four rows, so the
    // room grid above keeps most of the page: the sizes, construction and buttons; the
    // insulation; the five layouts, all in sight; the zones.
    auto* layout = new QHBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* sizes = new QGridLayout;
    aEdit = spin(QStringLiteral("aEdit"), 2, 0.5);
    bEdit = spin(QStringLiteral("bEdit"), 2, 0.5);
    sizes->addWidget(new QLabel(QStringLiteral("a =")), 0, 0);
    sizes->addWidget(aEdit, 0, 1);
    sizes->addWidget(new QLabel(QStringLiteral("b =")), 1, 0);
    sizes->addWidget(bEdit, 1, 1);
    auto* konstr = new QGroupBox(QStringLiteral("Конструкция"));
    konstr->setObjectName(QStringLiteral("KonstrukPol"));
    auto* konstrLayout = new QHBoxLayout(konstr);
    konstrLayout->setContentsMargins(4, 2, 4, 2);
    rbGround = new QRadioButton(QStringLiteral("На грунте"));
    rbJoists = new QRadioButton(QStringLiteral("На лагах"));
    auto* group = new QButtonGroup(konstr);
    group->addButton(rbGround, 0);
    group->addButton(rbJoists, 1);
    konstrLayout->addWidget(rbGround);
    konstrLayout->addWidget(rbJoists);
    sizes->addWidget(konstr, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    btnCalc = new QPushButton(QStringLiteral("Расчет"));
    btnCalc->setObjectName(QStringLiteral("RashPolBtn"));
    btnAdd = new QPushButton(QStringLiteral("Добавить"));
    btnAdd->setObjectName(QStringLiteral("AdvGlowButton19"));
    buttons->addWidget(btnCalc);
    buttons->addWidget(btnAdd);
    sizes->addLayout(buttons, 3, 0, 1, 2);
    sizes->setRowStretch(4, 1);
    layout->addLayout(sizes);

    // The insulation's labels above their fields: the column stays narrow.
    auto* insulation = new QVBoxLayout;
    insulation->setSpacing(2);
    YtSloi = new QCheckBox(QStringLiteral("Утепленный"));
    YtSloi->setObjectName(QStringLiteral("YtSloi"));
    insulation->addWidget(YtSloi);
    betaEdit = spin(QStringLiteral("betaEdit"), 3, 0.01);
    LamdaEdit = spin(QStringLiteral("LamdaEdit"), 3, 0.005);
    auto* betaLabel = new QLabel(QStringLiteral("Утепляющий <B>слой</B>, м"));
    auto* lamdaLabel = new QLabel(QStringLiteral("Коэф.<BR>теплопроводности, Вт/м"));
    insulation->addWidget(betaLabel);
    insulation->addWidget(betaEdit);
    insulation->addWidget(lamdaLabel);
    insulation->addWidget(LamdaEdit);
    insulation->addStretch(1);
    layout->addLayout(insulation);

    // The layouts in two rows of a fixed size: every picture in sight, nothing to scroll.
    HTMListBox1 = new QListWidget;
    HTMListBox1->setObjectName(QStringLiteral("HTMListBox1"));
    HTMListBox1->setViewMode(QListView::IconMode);
    HTMListBox1->setMovement(QListView::Static);
    HTMListBox1->setFlow(QListView::LeftToRight);
    HTMListBox1->setWrapping(true);
    HTMListBox1->setIconSize(QSize(56, 40));
    // The cell is the 56 by 40 icon plus room for the number under it. Three cells across and two
    // down hold six places, enough for five pictures; with a frame width of 1 the list is 3 * 68 +
    // 2 + 2 = 208 pixels wide.
    const QSize cell(56 + 12, 40 + HTMListBox1->fontMetrics().height() + 10);
    HTMListBox1->setGridSize(cell);
    HTMListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HTMListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * HTMListBox1->frameWidth();
    HTMListBox1->setFixedSize(3 * cell.width() + frame + 2, 2 * cell.height() + frame + 2);
    // Pictures are added in variant order, so a row number is the variant number. controlsChanged
    // and Reload use the row as Tip without any conversion.
    for (int variant = 0; variant <= TFloorOnGroundPanelLogic::kManualVariant; ++variant) {
        auto* item = new QListWidgetItem(QIcon(variantPicture(variant)), QString::number(variant));
        item->setToolTip(kVariantHints[variant]);
        HTMListBox1->addItem(item);
    }
    layout->addWidget(HTMListBox1, 0, Qt::AlignTop);

    // The zone grid as tall as its header and four zones.
    ZonGrid = new QTableWidget(0, 4);
    ZonGrid->setObjectName(QStringLiteral("ZonGrid"));
    ZonGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Зона"), QStringLiteral("Ширина,м"), QStringLiteral("Длина, м"), QStringLiteral("R пола")});
    ZonGrid->verticalHeader()->hide();
    ZonGrid->setWordWrap(false);
    ZonGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ZonGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide enough for every title and for the zone names and values it shows.
    int zoneWidth = 2 * ZonGrid->frameWidth();
    // Takes the wider of the header title and a sample text for every column. The zone column is
    // measured by the title of zone 4, whose resistance has the most digits, the others by
    // "999,99".
    for (int column = 0; column < ZonGrid->columnCount(); ++column) {
        const QString widest = column == 0 ? zoneTitle(4) : QStringLiteral("999,99");
        zoneWidth += std::max(ZonGrid->horizontalHeader()->sectionSizeHint(column),
            ZonGrid->fontMetrics().horizontalAdvance(widest) + 12);
    }
    ZonGrid->setMinimumWidth(zoneWidth);
    ZonGrid->setFixedHeight(ZonGrid->horizontalHeader()->sizeHint().height()
        + 4 * ZonGrid->verticalHeader()->defaultSectionSize() + 2 * ZonGrid->frameWidth());
    SetGridContextMenu(ZonGrid, QStringLiteral("ZonGridMenu"), {}, true);
    auto* zoneColumn = new QVBoxLayout;
    zoneColumn->addWidget(ZonGrid);
    zoneColumn->addStretch(1);
    layout->addLayout(zoneColumn, 1);

    // Connected after the controls are built, so that adding pictures and setting up the table
    // cannot send a half-made input to the logic.
    for (TDecimalSpinBox* box : {aEdit, bEdit, betaEdit, LamdaEdit})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { controlsChanged(); });
    connect(YtSloi, &QCheckBox::toggled, this, [this] { controlsChanged(); });
    // idToggled fires for the button switched off as well as for the one switched on, so one click
    // can run the handler twice with the same input.
    connect(group, &QButtonGroup::idToggled, this, [this] { controlsChanged(); });
    connect(HTMListBox1, &QListWidget::currentRowChanged, this, [this] { controlsChanged(); });
    connect(ZonGrid, &QTableWidget::itemChanged, this, &TFloorOnGroundPanelWidget::cellChanged);
    connect(btnCalc, &QPushButton::clicked, this, [this] {
        m_run([this] { m_logic.Calculate(); });
        // Shows the rows and button states the logic holds once the calculation has run.
        Reload();
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] { m_run([this] { m_logic.Add(); }); });
    Reload();
}

bool TFloorOnGroundPanelWidget::Expanded() const
{
    return advpPolAuto->isChecked();
}

// Sends all the fields together, whichever one changed, because SetInput takes a complete input.
// The Reload that follows brings the enabled states and the zone rows in line with it.
void TFloorOnGroundPanelWidget::controlsChanged()
{
    if (m_loading)
        return;
    TFloorGroundInput input;
    input.a = static_cast<float>(aEdit->value());
    input.b = static_cast<float>(bEdit->value());
    input.Tip = HTMListBox1->currentRow();
    input.Utepl = YtSloi->isChecked();
    input.Konstr = rbJoists->isChecked() ? 1 : 0;
    // The logic stores floats; on the way back the box rounds to its decimals, so 0.035 is shown
    // as 0.035 and not with the float's tail.
    input.UtSloiTol = static_cast<float>(betaEdit->value());
    input.Ktepl = static_cast<float>(LamdaEdit->value());
    m_logic.SetInput(input);
    Reload();
}

void TFloorOnGroundPanelWidget::Reload()
{
    // The blockers below cover the single controls but not the button group; this flag makes
    // controlsChanged return at once for its signal as well.
    m_loading = true;
    const TFloorGroundInput& input = m_logic.Input();
    const QSignalBlocker blockers[]
        = {QSignalBlocker(aEdit), QSignalBlocker(bEdit), QSignalBlocker(HTMListBox1), QSignalBlocker(YtSloi),
            QSignalBlocker(betaEdit), QSignalBlocker(LamdaEdit), QSignalBlocker(rbGround), QSignalBlocker(rbJoists)};
    // A number field with the focus keeps its text, since setValue would reformat it in the middle
    // of typing. The same holds for the other three number fields.
    if (!aEdit->hasFocus())
        aEdit->setValue(input.a);
    if (!bEdit->hasFocus())
        bEdit->setValue(input.b);
    HTMListBox1->setCurrentRow(input.Tip);
    YtSloi->setChecked(input.Utepl);
    if (!betaEdit->hasFocus())
        betaEdit->setValue(input.UtSloiTol);
    if (!LamdaEdit->hasFocus())
        LamdaEdit->setValue(input.Ktepl);
    (input.Konstr == 1 ? rbJoists : rbGround)->setChecked(true);
    YtSloi->setEnabled(m_logic.ConstructionEnabled());
    betaEdit->setEnabled(m_logic.InsulationEnabled());
    LamdaEdit->setEnabled(m_logic.InsulationEnabled());
    // The parent is the "Конструкция" box, so both radio buttons and their frame are switched
    // together.
    rbGround->parentWidget()->setEnabled(m_logic.ConstructionEnabled());
    btnAdd->setEnabled(m_logic.Room() != nullptr);
    fillGrid();
    m_loading = false;
}

void TFloorOnGroundPanelWidget::fillGrid()
{
    // cellChanged calls this without setting m_loading, so the blocker is what stops the new items
    // from firing itemChanged and entering cellChanged again.
    const QSignalBlocker blocker(ZonGrid);
    const std::vector<TFloorZoneRow>& rows = m_logic.Rows();
    ZonGrid->setRowCount(rows.empty() ? 1 : static_cast<int>(rows.size()));
    // Without zones the table still shows one row, titled as zone 1 with blank cells. None of its
    // cells is editable, as there is no logic row behind them to take a value.
    if (rows.empty()) {
        auto* title = new QTableWidgetItem(zoneTitle(1));
        title->setFlags(Qt::ItemIsEnabled);
        ZonGrid->setItem(0, 0, title);
        for (int column = 1; column < 4; ++column) {
            auto* empty = new QTableWidgetItem;
            empty->setFlags(Qt::ItemIsEnabled);
            ZonGrid->setItem(0, column, empty);
        }
        return;
    }
    // Table row i shows element i of Rows(), and cellChanged passes the row number straight back
    // to the logic. Sorting or inserting rows here would send edits to the wrong zone.
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const TFloorZoneRow& zone = rows[i];
        auto* title = new QTableWidgetItem(zoneTitle(zone.zone));
        title->setFlags(Qt::ItemIsEnabled);
        ZonGrid->setItem(row, 0, title);
        // Column 0 is the title, so the values are shifted by one: column 2 takes values[1], the
        // length.
        const double values[] = {zone.width, zone.length, zone.resistance};
        for (int column = 1; column < 4; ++column)
            ZonGrid->setItem(row, column, new QTableWidgetItem(TFloorOnGroundPanelLogic::ZoneText(values[column - 1])));
    }
}

void TFloorOnGroundPanelWidget::cellChanged(QTableWidgetItem* aItem)
{
    if (m_loading || !aItem)
        return;
    if (!m_logic.SetCell(aItem->row(), aItem->column(), aItem->text())) {
        // A refused entry is raised as an exception inside m_run, so it takes the same route as a
        // failure in the button commands.
        m_run([] { throw EZorvanException(QStringLiteral("Введите в зону число не меньше нуля, например 2,5.")); });
    }
    // Runs after an accepted entry too: the cell then shows the logic's value as ZoneText writes
    // it, and a refused text gives way to the former one. The rebuild deletes the old items, so
    // aItem must not be used after it.
    fillGrid();
}
