#include "shell/results_logic.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "model/exception.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::Format;
using zorvan::FormatFloat;
using zorvan::HtmlEscape;
using zorvan::RoundDisplay;

namespace {

// Columns of the totals grid (column 0 carries the node marks).
constexpr int kItogColumns = 9;
// Columns of the details grid.
constexpr int kPodrobColumns = 14;
constexpr int kLastPodrobColumn = kPodrobColumns - 1;

constexpr int kFloorRowHeight = 40;
constexpr int kFloorTotalRowHeight = 30;

// The texts of the numbers of one grid. A building repeats its sizes, heights,
// coefficients and sums many times over, and formatting a number costs far more than
// finding its text again; a found text is shared, not copied. The texts are exactly
// those of FormatFloat and Format: the same value (bit for bit) gives the same text.
class TNumberTexts {
public:
    const QString& F0(double aValue) { return Find(m_f0, QStringLiteral("0"), aValue); }
    const QString& F1(double aValue) { return Find(m_f1, QStringLiteral("0.#"), aValue); }
    const QString& F2(double aValue) { return Find(m_f2, QStringLiteral("0.##"), aValue); }
    // "<value> Вт", the text of a bar.
    const QString& BarText(int aValue)
    {
        auto [place, added] = m_bars.try_emplace(aValue);
        if (added)
            place->second = Format(QStringLiteral("%d Вт"), {aValue});
        return place->second;
    }

private:
    using TTexts = std::unordered_map<std::uint64_t, QString>;

    static const QString& Find(TTexts& aTexts, const QString& aPattern, double aValue)
    {
        auto [place, added] = aTexts.try_emplace(std::bit_cast<std::uint64_t>(aValue));
        if (added)
            place->second = FormatFloat(aPattern, aValue);
        return place->second;
    }

    TTexts m_f0;
    TTexts m_f1;
    TTexts m_f2;
    std::unordered_map<int, QString> m_bars;
};

QString F0(double aValue)
{
    return FormatFloat(QStringLiteral("0"), aValue);
}
QString F1(double aValue)
{
    return FormatFloat(QStringLiteral("0.#"), aValue);
}

// The whole part of a value as a bar position: NaN gives 0, values beyond the int
// range stop at its ends.
int WholePart(double aValue)
{
    if (std::isnan(aValue))
        return 0;
    const double whole = std::trunc(aValue);
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

TGridCell Plain(const QString& aText)
{
    TGridCell cell;
    cell.text = aText;
    return cell;
}

TGridCell Html(const QString& aText)
{
    TGridCell cell;
    cell.text = aText;
    cell.html = true;
    return cell;
}

// A text of many words (a remark, a floor's caption with the user's comment): wrapped
// within its cell, whose rows grow to show it whole.
TGridCell WrappedHtml(const QString& aText)
{
    TGridCell cell = Html(aText);
    cell.wrap = true;
    return cell;
}

TGridCell Bar(TNumberTexts& aTexts, int aMaximum, int aValue)
{
    TGridCell cell;
    cell.text = aTexts.BarText(aValue);
    cell.bar = true;
    cell.barMaximum = aMaximum;
    cell.barValue = aValue;
    return cell;
}

// Adds rows to a grid and keeps its spans and nodes.
class TGridBuilder {
public:
    TGridBuilder(TSpanGrid& aGrid, int aColumns)
        : m_grid(aGrid)
    {
        m_grid.columnCount = aColumns;
    }

    int AddRow(TRezRowKind aKind, int aHeight = 0)
    {
        TGridRow row;
        row.SetKind(aKind);
        row.height = aHeight;
        row.cells.resize(m_grid.columnCount);
        m_grid.rows.append(std::move(row));
        return m_grid.RowCount() - 1;
    }

    TGridCell& Cell(int aRow, int aColumn) { return m_grid.rows[aRow].cells[aColumn]; }
    void Set(int aRow, int aColumn, TGridCell aCell) { Cell(aRow, aColumn) = std::move(aCell); }

    void Span(int aRow, int aColumn, int aRowCount, int aColumnCount)
    {
        if (aRowCount > 1 || aColumnCount > 1)
            m_grid.spans.append({aRow, aColumn, aRowCount, aColumnCount});
    }

    void Node(int aRow, int aHeaderRows, int aLastRow)
    {
        m_grid.nodes.append({aRow, aHeaderRows, aLastRow});
        for (int r = aRow; r < aRow + aHeaderRows; ++r)
            m_grid.rows[r].nodeBorder = true;
    }

    int LastRow() const { return m_grid.RowCount() - 1; }

    TNumberTexts numbers;

private:
    TSpanGrid& m_grid;
};

void Emphasize(TGridRow& aRow, TGridColour aColour)
{
    for (TGridCell& cell : aRow.cells) {
        cell.bold = true;
        cell.pointSize = 10;
        cell.colour = aColour;
    }
}

bool RowHolds(const TGridRow& aRow, const QString& aText)
{
    for (const TGridCell& cell : aRow.cells)
        if (zorvan::ContainsStr(cell.text, aText))
            return true;
    return false;
}

// The look of the totals grid below its header: floor rows on the highlight colour,
// the load column bold, floor totals bold in the highlight colour, the building and
// the ratio rows bold red.
void ApplyItogAppearance(TSpanGrid& aGrid)
{
    for (int r = aGrid.fixedRows; r < aGrid.RowCount(); ++r) {
        TGridRow& row = aGrid.rows[r];
        row.cells[8].bold = true;
        if (row.KindAs<TRezRowKind>() == TRezRowKind::Floor)
            row.highlighted = true;
        if (zorvan::ContainsStr(row.cells[2].text, QStringLiteral("Итого по этажу:")))
            Emphasize(row, TGridColour::Highlight);
        if (zorvan::ContainsStr(row.cells[2].text, QStringLiteral("Итого по зданию:"))
            || RowHolds(row, QStringLiteral("Отношение")))
            Emphasize(row, TGridColour::Red);
    }
}

// "этаж:" in any case. The room texts are long, and upper-casing each whole text cost
// more than the rest of the grid: a colon never comes from case mapping and every
// letter of the word upper-cases to exactly one letter, so the four characters before
// each colon decide.
bool HoldsFloorMark(const QString& aText)
{
    static const QString kWord = QStringLiteral("ЭТАЖ");
    for (qsizetype i = aText.indexOf(QLatin1Char(':')); i >= 0; i = aText.indexOf(QLatin1Char(':'), i + 1))
        if (i >= kWord.size() && zorvan::UpperCase(aText.mid(i - kWord.size(), kWord.size())) == kWord)
            return true;
    return false;
}

// The look of the details grid: the floor rows bold in the highlight colour.
void ApplyPodrobAppearance(TSpanGrid& aGrid)
{
    for (int r = aGrid.fixedRows; r < aGrid.RowCount(); ++r) {
        TGridRow& row = aGrid.rows[r];
        if (HoldsFloorMark(row.cells[1].text))
            Emphasize(row, TGridColour::Highlight);
    }
}

// The caption of a floor in both grids; the details grid writes a blank after "№".
QString FloorCaption(IОбшиеРезультатыЭтаж& aFloor, const QString& aNumberMark)
{
    return QStringLiteral("<FONT size=\"11\" face=\"Arial\">Этаж:  ") + aNumberMark + HtmlEscape(aFloor.GetНомер())
        + QStringLiteral(" Отметка: ") + F1(aFloor.GetОтметка()) + QStringLiteral("</FONT><BR>")
        + HtmlEscape(aFloor.GetКоментарии());
}

QString Watts(double aValue)
{
    return F0(aValue) + QStringLiteral(" Вт");
}

void AddEnclosureRow(TGridBuilder& aGrid, TRezRowKind aKind, IРезТрансмПотерьОгражд& aRez, double aRoomHeatLoss)
{
    const int r = aGrid.AddRow(aKind);
    aGrid.Set(r, 1, Plain(aRez.GetНаименование()));
    aGrid.Set(r, 2, Plain(aGrid.numbers.F2(aRez.GetРазмерА())));
    aGrid.Set(r, 3, Plain(aGrid.numbers.F2(aRez.GetРазмерБ())));
    aGrid.Set(r, 4, Plain(aGrid.numbers.F2(aRez.GetРасчПлощадь())));
    aGrid.Set(r, 5, Plain(aRez.GetОриентация()));
    aGrid.Set(r, 6, Plain(aGrid.numbers.F2(aRez.GetПоправка())));
    aGrid.Set(r, 7, Plain(aGrid.numbers.F2(aRez.GetРсчётнаяВысота())));
    aGrid.Set(r, 8, Plain(aGrid.numbers.F2(aRez.GetRo())));
    aGrid.Set(r, 9, Plain(aGrid.numbers.F2(aRez.GetRu())));
    aGrid.Set(r, 10, Plain(aGrid.numbers.F2(aRez.GetНадбавки())));
    aGrid.Set(r, 11, Plain(aGrid.numbers.F2(aRez.GetИнфильтрация())));
    aGrid.Set(r, 12, Plain(aGrid.numbers.F2(aRez.GetНадбавка4м())));
    const double loss = aRez.GetПотериБезИнфильтрации();
    // The bar's figure is rounded as every whole watt of the window is (F0), so a loss of
    // 189,00 W reads 189 here and in the totals, never 188 from a value just below it.
    if (loss < aRoomHeatLoss)
        aGrid.Set(r, 13, Bar(aGrid.numbers, WholePart(aRoomHeatLoss), WholePart(RoundDisplay(loss, 0))));
    else
        aGrid.Set(r, 13, Plain(aGrid.numbers.F2(loss)));
}

// A block of remark rows merged over the data columns; nothing for fewer than one row.
void AddCommentBlock(TGridBuilder& aGrid, int aLines, const QString& aText)
{
    if (aLines < 1)
        return;
    const int first = aGrid.AddRow(TRezRowKind::Comment);
    for (int i = 1; i < aLines; ++i)
        aGrid.AddRow(TRezRowKind::Comment);
    aGrid.Set(first, 1, WrappedHtml(aText));
    aGrid.Span(first, 1, aLines, kLastPodrobColumn);
}

void AddRoomDetails(TGridBuilder& aGrid, IОбшиеРезультатыЭтаж& aFloor, IОбшиеРезультатыПом& aRoom)
{
    const int header = aGrid.AddRow(TRezRowKind::RoomHeader);
    aGrid.AddRow(TRezRowKind::RoomHeader);
    aGrid.Set(header, 1,
        Html(QStringLiteral("<B>") + HtmlEscape(aRoom.GetНаименование()) + QStringLiteral("</B>")
            + QStringLiteral(" № <B>") + HtmlEscape(aRoom.GetНомер()) + QStringLiteral("</B>  t= <B>")
            + aGrid.numbers.F1(aRoom.GetТемператураВнутр()) + QStringLiteral("</B>°С<BR>")
            + HtmlEscape(aRoom.GetНазваниеТипа()) + QStringLiteral("  (этаж <B>") + HtmlEscape(aFloor.GetНомер())
            + QStringLiteral("</B>)")));
    aGrid.Span(header, 1, 2, kLastPodrobColumn);

    const double roomLoss = aRoom.GetПотериБезИнфильтрации();
    for (int i = 0, count = aRoom.Count(); i < count; ++i) {
        const std::shared_ptr<IРезТрансмПотерьОгражд> enclosure = aRoom.Items(i);
        if (!enclosure)
            continue;
        AddEnclosureRow(aGrid, TRezRowKind::Enclosure, *enclosure, roomLoss);
        for (int j = 0, openings = enclosure->Count(); j < openings; ++j)
            if (const std::shared_ptr<IРезТрансмПотерьОгражд> opening = enclosure->Items(j))
                AddEnclosureRow(aGrid, TRezRowKind::Opening, *opening, roomLoss);
    }
    aGrid.Node(header, 2, aGrid.LastRow());

    // Without remark rows the remark goes into the total row; an empty remark keeps
    // the total's own label.
    const int lines = aRoom.GetКоличествоСтрокКоментарииРасчёта();
    const QString remark = aRoom.GetКоментарииРасчёта();
    const int total = aGrid.AddRow(TRezRowKind::RoomTotal);
    aGrid.Set(total, 1, Html(lines < 1 && !remark.isEmpty() ? remark : QStringLiteral("<B>Итого:</B>")));
    aGrid.Set(total, 4, Plain(aGrid.numbers.F2(aRoom.GetСуммаПлощадей())));
    aGrid.Set(total, 11, Plain(aGrid.numbers.F2(aRoom.GetИнфильтрация())));
    aGrid.Set(total, 13, Plain(aGrid.numbers.F2(roomLoss)));
    AddCommentBlock(aGrid, lines, remark);
}

} // namespace

// ---- Totals grid ---------------------------------------------------------------------

TSpanGrid TfrmRezLogic::BuildItog(IОбшиеРезультатыЗдание& aResult)
{
    TSpanGrid grid;
    TGridBuilder g(grid, kItogColumns);
    // The header, the empty row, a floor row and a total per floor, a row per room at
    // most, the building's two rows.
    qsizetype rows = 5;
    for (int f = 0, floors = aResult.Count(); f < floors; ++f)
        if (const std::shared_ptr<IОбшиеРезультатыЭтаж> floor = aResult.Items(f))
            rows += 2 + floor->Count();
    grid.rows.reserve(rows);

    const int h0 = g.AddRow(TRezRowKind::Header);
    const int h1 = g.AddRow(TRezRowKind::Header);
    grid.fixedRows = 2;
    auto header = [&](int aRow, int aColumn, const QString& aText, bool aCentred) {
        TGridCell cell = Html(aText);
        cell.centred = aCentred;
        g.Set(aRow, aColumn, cell);
    };
    header(h0, 1, QStringLiteral("№"), false);
    header(h0, 2, QStringLiteral("<P align=\"center\">Помещение</P>"), true);
    header(h0, 3, QStringLiteral("<P align=\"center\">Температура</P>"), true);
    header(h0, 4, QStringLiteral("<P align=\"center\">Тип</P>"), true);
    header(h0, 5, QStringLiteral("<P align=\"center\">Потери теплоты</P>"), true);
    header(h1, 5, QStringLiteral("Дополнительные, Вт"), true);
    header(h1, 6, QStringLiteral("Расчётные, Вт"), false);
    header(h0, 7, QStringLiteral("<P align=\"center\">Теплопоступления,Вт</P>"), false);
    header(h0, 8, QStringLiteral("<P align=\"center\">Расчетная тепловая нагрузка для теплогидравлич. расчета</P>"),
        false);
    for (int c : {1, 2, 3, 4, 7, 8})
        g.Span(h0, c, 2, 1);
    g.Span(h0, 5, 1, 2);

    g.AddRow(TRezRowKind::Empty);

    for (int f = 0, floors = aResult.Count(); f < floors; ++f) {
        const std::shared_ptr<IОбшиеРезультатыЭтаж> floor = aResult.Items(f);
        if (!floor || floor->Count() == 0)
            continue;
        const int floorRow = g.AddRow(TRezRowKind::Floor, kFloorRowHeight);
        g.Set(floorRow, 1, WrappedHtml(FloorCaption(*floor, QStringLiteral("№"))));
        g.Span(floorRow, 1, 1, 8);

        const int floorLoad = floor->GetНагрузкаСО();
        for (int i = 0, rooms = floor->Count(); i < rooms; ++i) {
            const std::shared_ptr<IОбшиеРезультатыПом> room = floor->Items(i);
            if (!room || room->Count() <= 0)
                continue;
            const int r = g.AddRow(TRezRowKind::Room);
            g.Set(r, 1, Plain(room->GetНомер()));
            g.Set(r, 2, Plain(room->GetНаименование()));
            g.Set(r, 3, Plain(g.numbers.F0(room->GetТемператураВнутр())));
            g.Set(r, 4, Plain(room->GetНазваниеТипа()));
            // The losses added to the transmission losses (the air the calculation counted
            // and the user's additional losses), the value the floor's total adds up and
            // the report prints: a zero shows as the total's does, never as a blank.
            g.Set(r, 5, Plain(g.numbers.F0(room->GetДопПотери())));
            g.Set(r, 6, Plain(g.numbers.F0(room->GetРасчПотери())));
            const int gains = room->GetТеплопоступления();
            g.Set(r, 7, Plain(gains == 0 ? QString() : g.numbers.F0(gains)));
            const int load = room->GetНагрузкаСО();
            g.Set(r, 8, load < floorLoad ? Bar(g.numbers, floorLoad, load) : Plain(g.numbers.F0(load)));
        }
        g.Node(floorRow, 1, g.LastRow());

        const int total = g.AddRow(TRezRowKind::FloorTotal, kFloorTotalRowHeight);
        g.Set(total, 2, Plain(QStringLiteral("Итого по этажу: ")));
        g.Span(total, 2, 1, 3);
        g.Set(total, 5, Plain(Watts(floor->GetДопПотери())));
        g.Set(total, 6, Plain(Watts(floor->GetРасчПотери())));
        g.Set(total, 7, Plain(Watts(floor->GetТеплопоступления())));
        g.Set(total, 8, Plain(Watts(floor->GetНагрузкаСО())));
    }

    const int building = g.AddRow(TRezRowKind::Building);
    g.Set(building, 2, Plain(QStringLiteral("Итого по зданию:")));
    g.Span(building, 2, 1, 3);
    g.Set(building, 5, Plain(Watts(aResult.GetДопПотери())));
    g.Set(building, 6, Plain(Watts(aResult.GetРасчПотери())));
    g.Set(building, 7, Plain(Watts(aResult.GetТеплопоступления())));
    g.Set(building, 8, Plain(Watts(aResult.GetНагрузкаСО())));

    const int ratio = g.AddRow(TRezRowKind::Ratio);
    if (const QString perArea = LoadPerFloorArea(aResult); !perArea.isEmpty())
        g.Set(ratio, 2,
            Plain(QStringLiteral("Отношение расчётной тепловой нагрузки к площади пола: ") + perArea
                + QStringLiteral(" Вт/м2")));
    g.Span(ratio, 2, 1, 7);

    ApplyItogAppearance(grid);
    return grid;
}

// ---- Details grid --------------------------------------------------------------------

TSpanGrid TfrmRezLogic::BuildPodrob(IОбшиеРезультатыЗдание& aResult)
{
    TSpanGrid grid;
    TGridBuilder g(grid, kPodrobColumns);

    static const char* const kHeaders[]
        = {"Наименование", "Размер А", "Размер Б", "Расчётная площадь", "Ориентация", "Попр. коэф. или t",
            "Расчётная высота", "Ro Сопротив. теплоперед  м  °С/Вт", "Ru м  час.Па/кг Стен - Gн кг/(м  ч) длина стык,м",
            "Надбавки", "Расход тепла на нагрев инфильтрующегося воздха проникающий через не плотности",
            "Надбавка на высоту > 4 м. (1 + B)", "Потери без инфильтр."};
    const int header = g.AddRow(TRezRowKind::Header);
    grid.fixedRows = 1;
    for (int c = 1; c < kPodrobColumns; ++c) {
        TGridCell cell = Plain(QString::fromUtf8(kHeaders[c - 1]));
        cell.centred = true;
        g.Set(header, c, cell);
    }
    const int empty = g.AddRow(TRezRowKind::Empty);
    g.Span(empty, 1, 1, kLastPodrobColumn);

    for (int f = 0, floors = aResult.Count(); f < floors; ++f) {
        const std::shared_ptr<IОбшиеРезультатыЭтаж> floor = aResult.Items(f);
        if (!floor)
            continue;
        const int floorRow = g.AddRow(TRezRowKind::Floor, kFloorRowHeight);
        g.Set(floorRow, 1, WrappedHtml(FloorCaption(*floor, QStringLiteral("№ "))));
        g.Span(floorRow, 1, 1, 8);

        for (int i = 0, rooms = floor->Count(); i < rooms; ++i)
            if (const std::shared_ptr<IОбшиеРезультатыПом> room = floor->Items(i))
                AddRoomDetails(g, *floor, *room);

        const int lines = floor->GetКоличествоСтрокКоментарииРасчёта();
        if (lines > 1)
            AddCommentBlock(g, lines, floor->GetКоментарииРасчёта());
    }

    ApplyPodrobAppearance(grid);
    return grid;
}

// ---- The window's logic --------------------------------------------------------------

TfrmRezLogic::TfrmRezLogic(std::shared_ptr<IОбшиеРезультатыЗдание> aResult)
    : FResult(std::move(aResult))
{
    if (!FResult)
        throw EZorvanException(QStringLiteral("Нет результатов расчёта для показа."));
    FItog = BuildItog(*FResult);
}

const TSpanGrid& TfrmRezLogic::Podrob() const
{
    if (!FPodrob)
        FPodrob = BuildPodrob(*FResult);
    return *FPodrob;
}

bool TfrmRezLogic::HasFloors(const std::shared_ptr<IОбшиеРезультатыЗдание>& aResult)
{
    return aResult && aResult->Count() > 0;
}

QString TfrmRezLogic::Caption() const
{
    return QStringLiteral("Zorvan - расчет потерь тепла зданием: ") + FResult->GetФайлПроекта()
        + QStringLiteral(" Результаты расчёта.");
}

QString TfrmRezLogic::LoadPerFloorArea(IОбшиеРезультатыЗдание& aResult)
{
    const int load = aResult.GetНагрузкаСО();
    // Divided by the area as printed, so the quotient follows from the two figures.
    const double area = zorvan::RoundDisplay(aResult.GetПлощадьПола(), 2);
    if (load <= 0 || !(area > 0))
        return {};
    return QString::number(load) + QStringLiteral(" Вт / ") + FormatFloat(QStringLiteral("0.##"), area)
        + QStringLiteral(" м2 = ") + FormatFloat(QStringLiteral("0.0"), load / area);
}

QStringList TfrmRezLogic::Messages() const
{
    QStringList lines;
    if (const std::shared_ptr<IZorvanShowMessage> sink = FResult->GetZorvanShowMessage())
        for (const TZorvanMessageLine& line : sink->ListMessages())
            lines.append(line.text);
    return lines;
}

const std::vector<TRezAction>& TfrmRezLogic::Actions()
{
    static const std::vector<TRezAction> actions = {
        {QStringLiteral("acPrn"), QStringLiteral("Экспорт и Печать"), QString(),
            QStringLiteral("Экспорт результатов расчета и Печать"), true, true, -1},
        {QStringLiteral("actItog"), QStringLiteral("Итоги"), QString(), QString(), true, false, 1},
        {QStringLiteral("actPrintExp"), QStringLiteral("Подробности"), QString(), QString(), true, false, 0},
        {QStringLiteral("actG1"), QStringLiteral("Таблица Г1 (СП 60.13330.2016)"),
            QStringLiteral("Таблица Г&1 (СП 60.13330.2016)"), QString(), true, false, 2},
        {QStringLiteral("actG2"), QStringLiteral("Г2"), QString(), QString(), false, false, 3},
        {QStringLiteral("acProtRasch"), QStringLiteral("Протокол расчета"), QString(), QString(), true, true, -1},
        {QStringLiteral("acClose"), QStringLiteral("Выход"), QString(), QString(), true, true, -1},
    };
    return actions;
}

const TRezAction* TfrmRezLogic::FindAction(const QString& aName)
{
    for (const TRezAction& action : Actions())
        if (action.name == aName)
            return &action;
    return nullptr;
}

TRezReport TfrmRezLogic::Report(int aNumber)
{
    const QString results = QStringLiteral(" - Результаты расчёта теплопотерь");
    switch (aNumber) {
    case 0: return {QStringLiteral("Подробности_2022"), QStringLiteral(" - Подробности расчёта теплопотерь")};
    case 1: return {QStringLiteral("Результаты"), results};
    case 2: return {QStringLiteral("Результаты Г1"), results};
    case 3: return {QStringLiteral("Результаты Г2"), results};
    default: throw EZorvanException(QStringLiteral("Нет отчёта с номером %1.").arg(aNumber));
    }
}

QString TfrmRezLogic::ReportFileName(int aNumber) const
{
    return FResult->GetФайлПроекта() + Report(aNumber).titleSuffix;
}
