/*
 * Builds a fixed table of parameter rows, keeps the passport record's values in a parallel list of
 * cells and shows both to a Qt view. The row number is the shared key: it indexes the row specs,
 * the cells and the model's rows alike. Values come in through LoadDataToGrid, are edited through
 * setData and SetText, which parse and check them and mark the cell changed, and go out through
 * LoadGridToData. The model stores no values, only a reference to the grid, so the grid must
 * outlive it, and Reload must follow a load, which sends no signal itself.
 */
#include "passport_sp50/master_grid.h"

#include <QRegularExpression>

#include <cmath>

#include "passport_sp50/passport_catalogues.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using namespace Qt::StringLiterals;
using namespace zorvan;

namespace {

using TEditor = TMasterEnPaspGrid::TEditor;
using TRowSpec = TMasterEnPaspGrid::TRowSpec;

// A row that shows a value. The row number is stored, not taken from the position, because the
// title and heading rows are absent from the table that uses this type. The editor is a key looked
// up in kBounds.
struct TBoundRow {
    int row;
    QString caption;
    TValueIndex value;
    QString format;
    const char* editor;
};

// The editors' bounds: minimum, maximum, step, decimals.
struct TBounds {
    const char* code;
    TEditor editor;
    double minimum, maximum, step;
    int decimals;
};

// Several rows share one entry. Check enforces only the minimum and maximum, and only for Whole
// and Real; the zeros of the lists and pickers are never compared. Step and decimals just travel
// to the row spec, so 2.345 is accepted in an R1 row although that entry says one decimal.
const TBounds kBounds[] = {
    {"A", TEditor::ListA, 0, 0, 0, 0},
    {"B", TEditor::ListB, 0, 0, 0, 0},
    {"S", TEditor::ListScheme, 0, 0, 0, 0},
    {"W1", TEditor::Whole, 1, 9999999, 10, 0},
    {"W0", TEditor::Whole, 0, 9999999, 10, 0},
    {"R1", TEditor::Real, 0.1, 99999999, 0.1, 1},
    {"R2", TEditor::Real, 0, 99999999, 0.01, 2},
    {"R3", TEditor::Real, 1, 99999999, 0.5, 1},
    {"R4", TEditor::Real, 0, 99999999, 0.5, 1},
    {"R5", TEditor::Real, -99, 200, 1, 1},
    {"R6", TEditor::Real, 0, 99999999999., 5, 1},
    {"R7", TEditor::Real, 0, 100, 0.01, 2},
    {"R8", TEditor::Real, 0, 99999999999., 0.5, 1},
    {"C", TEditor::PickerC, 0, 0, 0, 0},
    {"D", TEditor::PickerD, 0, 0, 0, 0},
};

// Fills the rows in three passes: headings, bound rows, then the exception for the ventilation
// hours. Row 0 gets a caption only, so it is neither bound nor a heading.
QList<TRowSpec> BuildRows()
{
    // An empty format makes a row a text row (1, 3 and 4 here). The format, not the editor,
    // decides later whether the cell's text or its number is used. The pickers of rows 23 and 24
    // have a format, so a picked "0,95" is parsed and kept as the number 0.95.
    const TBoundRow bound[] = {
        {1, u"Тип здания"_s, TValueIndex::enТипЗдания, u""_s, "A"},
        {2, u"Количество квартир"_s, TValueIndex::enКоличествоКвартир, u"0"_s, "W0"},
        {3, u"Конструктивное решение"_s, TValueIndex::enКонструктивноеРешение, u""_s, "S"},
        {4, u"Назначение общественных помещений"_s, TValueIndex::enНазначОбщестПомеш, u""_s, "B"},
        {5, u"Расчетное количество жителей или служащих"_s, TValueIndex::enРасчКолЖителей, u"0.#"_s, "W1"},
        {6, u"Расчетная заселенность квартир"_s, TValueIndex::enРасчЗаселКвартир, u"0.#"_s, "R1"},
        {7, u"Удельная теплоемкость воздуха"_s, TValueIndex::enУдельнТеплоемкВоздуха, u"0.###"_s, "R2"},
        {8, u"Высота типового этажа"_s, TValueIndex::enВысотаТиповогоЭтажа, u"0.#"_s, "R3"},
        {9, u"Количество рабочих часов в неделю"_s, TValueIndex::enКолРабЧасовНеделю, u"0.#"_s, "R3"},
        {10, u"Количество рабочих часов вентиляции"_s, TValueIndex::enКолРабочЧасовВентиляции, u"0.#"_s, "R3"},
        {11, u"Средняя продолжительность пребывания людей в здании за неделю, ч"_s,
            TValueIndex::enСреднПродолжПребЛюдНеделю, u"0.#"_s, "R4"},
        {12, u"Проектная мощность искусственного освещения помещений, Вт"_s, TValueIndex::enТеплопОтОсвещения, u"0.#"_s,
            "W0"},
        {13, u"Продолжительность искусственного освещения помещений за неделю, ч"_s,
            TValueIndex::enПродолжОсвещеЗаНеделю, u"0.#"_s, "R4"},
        {14, u"Продолжительность работы оргтехники и других внутренних источников теплоты в здании, ч."_s,
            TValueIndex::enПродолжРаботыОргтехники, u"0.#"_s, "R4"},
        {15,
            u"Средняя удельная установленная мощности оргтехники и других внутр. источн. теплоты в здании, Вт/1м2 (При неизвестной величине принимается 10Вт/1м2)"_s,
            TValueIndex::enУстановМощнОргтехн, u"0.#"_s, "W0"},
        {17, u"   - эффективности рекуператора"_s, TValueIndex::enКоэфЭффектРекуператора, u"0.###"_s, "R2"},
        {18, u"   - снижения объема воздуха в здании"_s, TValueIndex::enКоэфСниженияОбъема, u"0.##"_s, "R2"},
        {19, u"   - относительного проникания солнечной радиации окон"_s, TValueIndex::enКоэфОтносПронСолнРадиацииОкн,
            u"0.##"_s, "R2"},
        {20, u"   - относительного проникания солнечной радиации зенитных фонарей"_s,
            TValueIndex::enКоэфОтносПронСолнРадиацииФон, u"0.##"_s, "R2"},
        {21, u"   - затенение светового проема окон"_s, TValueIndex::enКоэфЗетененияОкн, u"0.##"_s, "R2"},
        {22, u"   - затенение светового проема зенитных фонарей"_s, TValueIndex::enКоэфЗетененияФон, u"0.##"_s, "R2"},
        {23, u"   - эффективности регулирования подачи теплоты в системах отопления"_s,
            TValueIndex::enКоэфЭффектАвторегОтопл, u"0.##"_s, "C"},
        {24, u"   - учета дополнительных теплопотерь системы отопления"_s, TValueIndex::enКоэфУчетаДопТеплопСО,
            u"0.##"_s, "D"},
        {25, u"   - снижение теплопотребл.жилых зданий при наличии поквартир.учета тепл.энергии на отопление"_s,
            TValueIndex::enКоэфСнижТеплопотрЖилЗданийПоквартУчета, u"0.##"_s, "R1"},
        {27, u"   - помещениях"_s, TValueIndex::enВнутрТемпература, u"0.#"_s, "R5"},
        {28, u"   - в помещениях общественного назначения"_s, TValueIndex::enСреднТемперОбщ, u"0.#"_s, "R5"},
        {29, u"   - в жилых комнатах"_s, TValueIndex::enСреднТемперЖил, u"0.#"_s, "R5"},
        {30, u"   - в технических помещениях и ЛЛУ"_s, TValueIndex::enСреднТемперТехЛЛУ, u"0.#"_s, "R5"},
        {31, u"   - в подвальных помещениях"_s, TValueIndex::enСреднТемперПодвал, u"0.#"_s, "R5"},
        {32, u"   - в чердаке"_s, TValueIndex::enРасчетнаяТемператураЧердака, u"0.#"_s, "R5"},
        {33, u"   - в техподполье или подвале под перекрытием"_s, TValueIndex::enРасчетнаяТемператураТехподполья,
            u"0.#"_s, "R5"},
        {35, u" Отапливаемый объем здания "_s, TValueIndex::enОтаплОбъемЗдания, u"0.#"_s, "R6"},
        {36, u"   - отапливаемый объем жилой части здания"_s, TValueIndex::enОтаплОбъемЖилойЧасти, u"0.#"_s, "R6"},
        {37, u"   - отапливаемый объем общественных помещений"_s, TValueIndex::enОтаплОбъемОбщестЧасти, u"0.#"_s, "R6"},
        {38, u"   - отапливаемый объем технических помещений и ЛЛУ"_s, TValueIndex::enОтаплОбъемТехнЧастиЛЛУ, u"0.#"_s,
            "R6"},
        {39, u" Сумма площадей этажей здания"_s, TValueIndex::enСуммаПлощЭтажЗдания, u"0.#"_s, "R6"},
        {40, u" Площадь жилых помещений"_s, TValueIndex::enПлощПолаЖилПомещ, u"0.#"_s, "R6"},
        {41, u" Расчетная площадь общественных помещений"_s, TValueIndex::enПлощПолаОбщПомещ, u"0.#"_s, "R6"},
        {42, u" Коэффициент компактности здания"_s, TValueIndex::enКоэфКомпактн, u"0.##"_s, "R7"},
        {43, u" Коэффициент остекленности здания"_s, TValueIndex::enКоэфОстекления, u"0.##"_s, "R7"},
        {45, u"   - эксплуатируемой кровли"_s, TValueIndex::enПлощЭксплКровли, u"0.#"_s, "R6"},
        {46, u"   - совмещенного кровельного покрытия"_s, TValueIndex::enПлощСовмещКровлПокр, u"0.#"_s, "R6"},
        {47, u"   - перекрытий над подвалом"_s, TValueIndex::enПлощПерекрытНадПодвал, u"0.#"_s, "R6"},
        {48, u"   - перекрытий над проездом"_s, TValueIndex::enПлощПерекрытНадПроезд, u"0.#"_s, "R6"},
        {49, u"   - наружных ограждающих конструкций"_s, TValueIndex::enОбщаяПлощНарОгр, u"0.#"_s, "R6"},
        {50, u"   - фасадов здания"_s, TValueIndex::enОбщаяПлощФасадов, u"0.#"_s, "R6"},
        {51, u"   - стен жилой части здания"_s, TValueIndex::enОбщаяПлощНарСтенЖилПом, u"0.#"_s, "R6"},
        {52, u"   - стен общественных помещений"_s, TValueIndex::enОбщаяПлощНарСтенОбщПом, u"0.#"_s, "R6"},
        {53, u"   - стен технических помещений и ЛЛУ"_s, TValueIndex::enОбщаяПлощНарСтенТехПомЛЛУ, u"0.#"_s, "R6"},
        {55, u"      - С"_s, TValueIndex::enПлощОстеклС, u"0.#"_s, "R8"},
        {56, u"      - СВ"_s, TValueIndex::enПлощОстеклСВ, u"0.#"_s, "R8"},
        {57, u"      - В"_s, TValueIndex::enПлощОстеклВ, u"0.#"_s, "R8"},
        {58, u"      - ЮВ"_s, TValueIndex::enПлощОстеклЮВ, u"0.#"_s, "R8"},
        {59, u"      - Ю"_s, TValueIndex::enПлощОстеклЮ, u"0.#"_s, "R8"},
        {60, u"      - ЮЗ"_s, TValueIndex::enПлощОстеклЮЗ, u"0.#"_s, "R8"},
        {61, u"      - З"_s, TValueIndex::enПлощОстеклЗ, u"0.#"_s, "R8"},
        {62, u"      - СЗ"_s, TValueIndex::enПлощОстеклСЗ, u"0.#"_s, "R8"},
        {63, u"   - надземного остекления"_s, TValueIndex::enПлощВсегоОстекл, u"0.#"_s, "R8"},
        {64, u"   - входных дверей"_s, TValueIndex::enПлощВходДверей, u"0.#"_s, "R8"},
    };
    // Sized up front so that both tables can write rows by number in any order. A row number
    // outside 0 to 64 would index past the list.
    QList<TRowSpec> rows(TMasterEnPaspGrid::kRowCount);
    rows[0].caption = u"<P align=\"center\">Параметр</P>"_s;
    // A group runs from the row after its heading to the last row, inclusive, and ends before the
    // next heading: 16 to 25, then 26 to 33, and so on. Rows 1 to 15, 63 and 64 belong to no
    // group.
    const struct {
        int row, last;
        QString caption;
    } headings[] = {
        {16, 25, u"<B>Коэффициент</B>"_s},
        {26, 33, u"Средняя за отопительный период расчетная температура воздуха"_s},
        {34, 43, u"Объемно-планировочные показатели"_s},
        {44, 53, u"Площадь"_s},
        {54, 62, u"   - надземного остекления по сторонам света:"_s},
    };
    for (const auto& h : headings) {
        rows[h.row].caption = h.caption;
        rows[h.row].heading = true;
        rows[h.row].groupLast = h.last;
    }
    for (const TBoundRow& b : bound) {
        TRowSpec& spec = rows[b.row];
        spec.caption = b.caption;
        spec.value = b.value;
        spec.format = b.format;
        // The codes are compared by content with qstrcmp, since equal literals need not share an
        // address. A code absent from kBounds raises no error: the row would keep TEditor::None
        // and Check would accept any number for it.
        for (const TBounds& k : kBounds) {
            if (qstrcmp(k.code, b.editor) != 0)
                continue;
            spec.editor = k.editor;
            spec.minimum = k.minimum;
            spec.maximum = k.maximum;
            spec.step = k.step;
            spec.decimals = k.decimals;
        }
    }
    // More ventilation hours than a week has would give a negative infiltration time.
    rows[TMasterEnPaspGrid::kRowЧасыВентиляции].minimum = 0;
    // Seven days of 24 hours. The loop above has just given this row 1 to 99999999 from R3, so
    // setting the limits before it would have no effect.
    rows[TMasterEnPaspGrid::kRowЧасыВентиляции].maximum = 168;
    return rows;
}

// The table is built on first use and never modified afterwards, so the references that Row hands
// out stay valid for as long as the program runs.
const QList<TRowSpec>& Rows()
{
    static const QList<TRowSpec> kRows = BuildRows();
    return kRows;
}

// The caption of a row without its mark-up and leading dashes, for messages.
QString PlainCaption(int aRow)
{
    QString text = Rows()[aRow].caption;
    // The order matters: the dash can be recognised only once the tags and the leading blanks are
    // gone. "   - эффективности рекуператора" becomes "эффективности рекуператора".
    text.remove(QRegularExpression(u"<[^<>]*>"_s));
    text = TrimText(text);
    if (text.startsWith(u"- "_s))
        text = TrimText(text.mid(2));
    return text;
}

// Messages use up to ten decimals instead of the row's own format, which could round a refused
// value onto the limit: with "0.#", 168.04 would be reported as 168 and outside a range that ends
// at 168.
QString NumberText(double aValue)
{
    return FormatFloat(u"0.##########"_s, aValue);
}

} // namespace

// One blank cell for each row, so that Text, Number and IsEmpty can be called before the first
// load.
TMasterEnPaspGrid::TMasterEnPaspGrid()
    : m_cells(kRowCount)
{
}

// The row must lie within 0 to kRowCount - 1: at() checks this by assertion only. The public cell
// methods that take a row from outside test the range before they come here.
const TMasterEnPaspGrid::TRowSpec& TMasterEnPaspGrid::Row(int aRow)
{
    return Rows().at(aRow);
}

const QList<TMasterEnPaspGrid::TGroup>& TMasterEnPaspGrid::Groups()
{
    // Derived from the headings in the row table, so a new heading there needs no change here. The
    // groups come out in ascending row order, starting with {16, 25}.
    static const QList<TGroup> kGroups = [] {
        QList<TGroup> groups;
        for (int r = 0; r < kRowCount; ++r)
            if (Rows()[r].heading)
                groups.append({r, Rows()[r].groupLast});
        return groups;
    }();
    return kGroups;
}

// Each catalogue fills itself in its constructor, so a call builds the list anew. An editor
// without a list gets an empty one, which makes ListIndex give -1 for it.
QStringList TMasterEnPaspGrid::ListItems(TEditor aEditor)
{
    if (aEditor == TEditor::ListA)
        return TТипЗданияЛист();
    if (aEditor == TEditor::ListB)
        return TНазначОбщестПомещЛист();
    if (aEditor == TEditor::ListScheme)
        return TКонструктивноеРешениеЛист();
    return {};
}

int TMasterEnPaspGrid::ListIndex(TEditor aEditor, const QString& aText)
{
    return IndexOfListItem(ListItems(aEditor), aText);
}

// The captions carry a decimal comma because a picked caption goes into the cell as text and is
// parsed there like typed input. The lists are static, so the returned reference stays valid;
// editors other than the two pickers share the empty list.
const QList<TMasterEnPaspGrid::TChoice>& TMasterEnPaspGrid::PickerChoices(TEditor aEditor)
{
    static const QList<TChoice> kC = {
        {u"0,95"_s, u"в системе отопления с местными терморегуляторами и пофасадным авторегулированием на вводе"_s},
        {u"0,9"_s, u"в системе отопления с местными терморегуляторами и центральным авторегулированием на вводе"_s},
        {u"0,85"_s, u"в системе отопления без местных терморегуляторов и пофасадным авторегулированием"_s},
        {u"0,8"_s, u"в системе отопления с местными терморегуляторами и без авторегулирования на вводе"_s},
        {u"0,7"_s, u"в системе отопления без местных терморегуляторов и центральным авторегулированием на вводе"_s},
        {u"0,6"_s, u"в системе отопления без местных терморегуляторов и без авторегулирования на вводе"_s},
    };
    static const QList<TChoice> kD = {
        {u"1,13"_s, u"многосекционных и других протяженных зданий "_s},
        {u"1,11"_s, u"зданий башенного типа "_s},
        {u"1,07"_s, u"зданий с отапливаемыми подвалами или чердаками"_s},
        {u"1,05"_s, u"зданий с отапливаемыми подвалами и чердаками, а также с квартирными генераторами теплоты "_s},
    };
    static const QList<TChoice> kNone;
    return aEditor == TEditor::PickerC ? kC : aEditor == TEditor::PickerD ? kD : kNone;
}

QString TMasterEnPaspGrid::PickerHeader(TEditor aEditor)
{
    if (aEditor == TEditor::PickerC)
        return u"Коэф. эффективности регулирования подачи теплоты в системах отопления"_s;
    if (aEditor == TEditor::PickerD)
        return u"Коэф. учитывающий дополн. теплопотребление"_s;
    return {};
}

void TMasterEnPaspGrid::LoadDataToGrid(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord)
{
    // Everything is reset before the null test, so a null record leaves a blank grid instead of
    // the previous record's values. The new list also drops every changed flag.
    m_cells = QList<TCell>(kRowCount);
    m_площадьЛЛУ = 0;
    m_площадьКвартир = 0;
    m_жилыеПомещения.clear();
    if (!aRecord)
        return;
    for (int r = 0; r < kRowCount; ++r) {
        const TRowSpec& spec = Row(r);
        if (!spec.value)
            continue;
        // The result is used at once, so the record must supply a field for every bound value. A
        // number row always receives a number here, 0 included; after such a load it can be empty
        // only because the user cleared it.
        const std::shared_ptr<IFieldValue> cell = aRecord->GetFieldValue(*spec.value);
        if (spec.format.isEmpty())
            m_cells[r].text = cell->AsString();
        else
            m_cells[r].number = cell->AsDouble();
    }
    // These three have no cell of their own. They are kept as read for the fourth volume, the
    // occupancy and the hint, and stay as they are until the next load.
    m_площадьЛЛУ = aRecord->GetFieldValue(TValueIndex::enПлощадьПолаЛЛУ)->AsDouble();
    m_площадьКвартир = aRecord->GetПлощадьКвартир();
    m_жилыеПомещения = aRecord->GetЖилыеПомещения();
}

QString TMasterEnPaspGrid::Hint(int aRow) const
{
    if (aRow != kRowПлощадьЖилых || m_жилыеПомещения.isEmpty())
        return {};
    return u"Жилые комнаты и кухни-столовые (кухня не входит в жилую площадь):\n"_s + m_жилыеПомещения.join(u'\n');
}

QString TMasterEnPaspGrid::Text(int aRow) const
{
    if (aRow < 0 || aRow >= kRowCount)
        return {};
    const TRowSpec& spec = Row(aRow);
    if (!spec.value)
        return {};
    if (spec.format.isEmpty())
        return m_cells[aRow].text;
    // A cleared number is shown as blank, which tells it apart from a real 0.
    if (!m_cells[aRow].number)
        return {};
    return FormatFloat(spec.format, *m_cells[aRow].number);
}

// Nothing entered counts as 0, which lets the calculations and IsWarning use the result directly.
// Where a missing value must differ from zero, ask IsEmpty or the cell itself.
double TMasterEnPaspGrid::Number(int aRow) const
{
    if (aRow < 0 || aRow >= kRowCount || !m_cells[aRow].number)
        return 0;
    return *m_cells[aRow].number;
}

// Rows without a bound value count as empty. LoadGridToData relies on this: once the test has
// passed, it reads the row's value index and, for number rows, the number without looking again.
bool TMasterEnPaspGrid::IsEmpty(int aRow) const
{
    if (aRow < 0 || aRow >= kRowCount || !Row(aRow).value)
        return true;
    return Row(aRow).format.isEmpty() ? m_cells[aRow].text.isEmpty() : !m_cells[aRow].number.has_value();
}

// Needs a valid row. Lists and pickers pass unchecked, so a picker row accepts any number that
// parses, not only the choices offered.
QString TMasterEnPaspGrid::Check(int aRow, double aValue) const
{
    const TRowSpec& spec = Row(aRow);
    if (spec.editor != TEditor::Whole && spec.editor != TEditor::Real)
        return {};
    // The range is not known yet at this point, so the fraction is tested with trunc and not by a
    // cast to int, which would be undefined for a number such as 1e12. 20.0 passes, 20.5 does not.
    if (spec.editor == TEditor::Whole && aValue != std::trunc(aValue))
        return u"«%1»: введите целое число."_s.arg(PlainCaption(aRow));
    // Both limits are allowed values: for the ventilation hours 168 passes and 168.5 is refused.
    if (aValue < spec.minimum || aValue > spec.maximum) {
        return u"«%1»: значение %2 вне допустимых пределов; введите число от %3 до %4."_s.arg(
            PlainCaption(aRow), NumberText(aValue), NumberText(spec.minimum), NumberText(spec.maximum));
    }
    return {};
}

// Runs from refusal to storage: row, text rows, clearing, parsing, checking, and only then the
// cell and the values derived from it. A refused entry therefore changes nothing in the grid. An
// unchanged text or number is accepted without marking the cell, except for the residents, who are
// handled before that comparison.
QString TMasterEnPaspGrid::SetText(int aRow, const QString& aText)
{
    if (aRow < 0 || aRow >= kRowCount || !Row(aRow).value)
        return u"Эта строка не редактируется."_s;
    const TRowSpec& spec = Row(aRow);
    TCell& cell = m_cells[aRow];
    const QString text = TrimText(aText);
    if (spec.format.isEmpty()) {
        // The same item picked again keeps the record's spelling of it.
        if (text == cell.text || (spec.editor == TEditor::ListScheme && SameListItem(text, cell.text)))
            return {};
        // The text is taken as given; nothing here compares it with ListItems. An empty text is
        // stored too, but write-back skips it as empty.
        cell.text = text;
        cell.changed = true;
        return {};
    }
    // Handled before parsing, since an empty text is not a number but is allowed. It also returns
    // before the derived steps, so clearing the storey height or the residents leaves the volumes
    // and the occupancy as they were.
    if (text.isEmpty()) {
        cell.number.reset();
        cell.changed = true;
        return {};
    }
    const std::optional<double> value = ParseFloat(text);
    if (!value)
        return u"«%1»: «%2» не число; введите число (десятичный разделитель «,» или «.»)."_s.arg(
            PlainCaption(aRow), text);
    // Must come before the occupancy and the volumes below, which would otherwise be computed from
    // a number that is then refused.
    if (const QString why = Check(aRow, *value); !why.isEmpty())
        return why;
    // Typed residents give the flats' occupancy, the flats' total area per resident, even
    // when the number typed is the one proposed.
    // A record not filled from the model since it was read: a one-family house's flat is
    // its heated floor area.
    const double квартиры = m_площадьКвартир > 0                    ? m_площадьКвартир
        : ContainsText(m_cells[kRowТипЗдания].text, "одноквартирн") ? Number(kRowПлощадьЭтажей)
                                                                    : 0.0;
    // With 1200 m² of flats, 40 residents give an occupancy of 30. Without a known flats' area the
    // occupancy is left alone, not set to 0. This stands before the comparison below because
    // retyping the same count must also have its effect. The result is stored without Check; its
    // bounds are tested at write-back.
    if (aRow == kRowЖители && *value > 0 && квартиры > 0) {
        m_cells[kRowЗаселенность].number = квартиры / *value;
        m_cells[kRowЗаселенность].changed = true;
        cell.changed = true;
    }
    // Compares with the stored number, not its rounded display: with 2.74 stored, 2.74 changes
    // nothing while 2.7 is a new value. For the storey height the early return also keeps volumes
    // typed by hand from being recomputed when the height stays the same.
    if (cell.number && *cell.number == *value)
        return {};
    cell.number = *value;
    cell.changed = true;
    // The height must already be in its cell, because RecomputeVolumes reads it from there.
    if (aRow == kRowВысотаЭтажа)
        RecomputeVolumes();
    return {};
}

// Overwrites rows 35 to 38, including volumes the user typed earlier, and marks them changed so
// that they reach the record. It is called only when a new storey height has been stored.
void TMasterEnPaspGrid::RecomputeVolumes()
{
    // Volumes from areas that are not there would be guesses: they stay as they were.
    for (const int area : {kRowПлощадьЭтажей, kRowПлощадьЖилых, kRowПлощадьЖилых + 1})
        if (!m_cells[area].number)
            return;
    const double height = Number(kRowВысотаЭтажа);
    // The order must match rows 35 to 38: whole building, living part, public rooms, technical
    // rooms. With a height of 3 and areas of 1000, 600, 200 and 100 the volumes are 3000, 1800,
    // 600 and 300. The last area comes from the load and not from a cell, so the test above does
    // not cover it.
    const double volumes[] = {Number(kRowПлощадьЭтажей) * height, Number(kRowПлощадьЖилых) * height,
        Number(kRowПлощадьЖилых + 1) * height, m_площадьЛЛУ * height};
    // The volumes go in without Check; LoadGridToData tests them against the rows' bounds before
    // writing.
    for (int i = 0; i < 4; ++i) {
        TCell& cell = m_cells[kRowОбъемЗдания + i];
        cell.number = volumes[i];
        cell.changed = true;
    }
}

// An empty cell reads as 0 and so warns as well. Exactly 0.1 does not warn.
bool TMasterEnPaspGrid::IsWarning(int aRow) const
{
    return (aRow == kRowОбъемЗдания || aRow == kRowКомпактность) && Number(aRow) < 0.1;
}

// Uses the same test as the red drawing, so whenever finishing is refused at least one cell is
// marked as the cause.
bool TMasterEnPaspGrid::CanFinish() const
{
    return !IsWarning(kRowОбъемЗдания) && !IsWarning(kRowКомпактность);
}

// The changed flags survive the call, since the grid is const here: a second call writes the same
// cells again, and only LoadDataToGrid resets them. Both loops start at 1 because row 0 is the
// title.
QString TMasterEnPaspGrid::LoadGridToData(IДанЭнергоПаспорта& aRecord) const
{
    // Everything is checked before anything is written.
    for (int r = 1; r < kRowCount; ++r) {
        if (!m_cells[r].changed || IsEmpty(r) || Row(r).format.isEmpty())
            continue;
        // Repeated although SetText has checked typed numbers, because the occupancy and the four
        // volumes were stored without a check.
        if (const QString why = Check(r, *m_cells[r].number); !why.isEmpty())
            return why;
        // Whether a field is an integer is known only from the record. The bounds alone do not
        // protect it: R6 allows 99999999999, far above the 32-bit limit of 2147483647.
        const int type = aRecord.GetFieldValue(*Row(r).value)->GetDataType();
        if (type == TZorvanEnData::TFieldValue::kInteger
            && (*m_cells[r].number < -2147483648.0 || *m_cells[r].number > 2147483647.0))
            return u"«%1»: число слишком велико."_s.arg(PlainCaption(r));
    }
    // From here on nothing can be refused, so the record is never left half written by a failed
    // check.
    for (int r = 1; r < kRowCount; ++r) {
        if (!m_cells[r].changed || IsEmpty(r))
            continue;
        const std::shared_ptr<IFieldValue> cell = aRecord.GetFieldValue(*Row(r).value);
        if (Row(r).format.isEmpty()) {
            cell->SetString(m_cells[r].text);
            continue;
        }
        const double value = *m_cells[r].number;
        // The record's type decides, not the row's editor, so a number with a fraction may meet an
        // integer field. Only the written value is rounded; the grid's cell keeps the fraction.
        if (cell->GetDataType() == TZorvanEnData::TFieldValue::kInteger)
            cell->SetInteger(RoundHalfEven32(value)); // half to the even neighbour: 20,5 gives 20
        else
            cell->SetDouble(value);
    }
    return {};
}

// ---- the view's model ----

TMasterEnPaspGridModel::TMasterEnPaspGridModel(TMasterEnPaspGrid& aGrid, QObject* aParent)
    : QAbstractTableModel(aParent)
    , m_grid(aGrid)
{
}

// Nothing happens between the two calls because the grid has already been refilled by the caller.
// The reset makes the attached views drop their indexes and read every cell again.
void TMasterEnPaspGridModel::Reload()
{
    beginResetModel();
    endResetModel();
}

int TMasterEnPaspGridModel::rowCount(const QModelIndex& aParent) const
{
    // A table is flat: a valid parent is a cell, and cells have no children.
    return aParent.isValid() ? 0 : TMasterEnPaspGrid::kRowCount;
}

int TMasterEnPaspGridModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : 3;
}

// Heading and editor kind are answered before the column is looked at, so a view or delegate can
// ask for them on any column of the row. Column 0 has nothing to display.
QVariant TMasterEnPaspGridModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid())
        return {};
    const int row = aIndex.row();
    const TRowSpec& spec = TMasterEnPaspGrid::Row(row);
    if (aRole == HeadingRole)
        return spec.heading;
    if (aRole == EditorRole)
        return static_cast<int>(spec.editor);
    if (aRole == Qt::ToolTipRole && aIndex.column() >= 1) {
        const QString hint = m_grid.Hint(row);
        // Without a hint an invalid value is returned instead of an empty string, which tells the
        // view that there is no tooltip.
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    switch (aIndex.column()) {
    case 1:
        if (aRole == Qt::DisplayRole)
            return spec.caption;
        return {};
    case 2:
        // Row 0 is bound to nothing, so Text would be empty; the title of the value column is
        // supplied here, while that of the caption column comes from the row table.
        if (row == 0 && aRole == Qt::DisplayRole)
            return u"<P align=\"center\">Значение</P>"_s;
        if (aRole == Qt::DisplayRole || aRole == Qt::EditRole)
            return m_grid.Text(row);
        if (aRole == WarningRole)
            return m_grid.IsWarning(row);
        if (aRole == Qt::TextAlignmentRole && !spec.format.isEmpty())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

// Returns false when the grid refuses the value and keeps the reason for LastError; an accepted
// value empties it. A call for another column or role returns before that and leaves the last
// message in place.
bool TMasterEnPaspGridModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (!aIndex.isValid() || aIndex.column() != 2 || aRole != Qt::EditRole)
        return false;
    // A double is turned into text so that there is one path for parsing and checking. Ten
    // decimals keep the precision typed and drop binary residue: 0.30000000000000004 arrives as
    // 0.3.
    const QString text
        = aValue.typeId() == QMetaType::Double ? FormatFloat(u"0.##########"_s, aValue.toDouble()) : aValue.toString();
    m_lastError = m_grid.SetText(aIndex.row(), text);
    if (!m_lastError.isEmpty())
        return false;
    // The edited index covers only the height itself, so the views must be told separately about
    // the four volume rows, 35 to 38.
    if (aIndex.row() == TMasterEnPaspGrid::kRowВысотаЭтажа)
        emit dataChanged(
            index(TMasterEnPaspGrid::kRowОбъемЗдания, 2), index(TMasterEnPaspGrid::kRowОбъемЗдания + 3, 2));
    emit dataChanged(aIndex, aIndex);
    return true;
}

Qt::ItemFlags TMasterEnPaspGridModel::flags(const QModelIndex& aIndex) const
{
    if (!aIndex.isValid())
        return Qt::NoItemFlags;
    const TRowSpec& spec = TMasterEnPaspGrid::Row(aIndex.row());
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The same condition under which SetText takes a row, so the title and the headings can be
    // selected but not opened for editing.
    if (aIndex.column() == 2 && spec.value)
        flags |= Qt::ItemIsEditable;
    return flags;
}
