/*
 * Lays out the nine tables of the passport window and moves values between them and the passport
 * record. Builder functions describe each cell: fixed rich text, or a binding to a record value,
 * the date or a construction, with its editor and limits. LoadDataToGrid fills the bound cells,
 * SetText checks what the user types and marks the cell changed, and LoadGridToData writes just
 * the changed cells back. The table model puts one grid before a Qt view and passes edits to
 * SetText. Loading rebuilds two grids, so it comes before editing and a model's Reload comes after
 * it.
 */
#include "passport_sp50/passport_grids.h"

#include <QLocale>

#include <cmath>

#include "model/paths.h"
#include "passport_sp50/passport_catalogues.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using namespace Qt::StringLiterals;
using namespace zorvan;

namespace {

using TCell = TEnPaspGrid::TCell;
using TEditor = TEnPaspGrid::TEditor;
using TTarget = TEnPaspGrid::TTarget;
using V = TValueIndex;

// The text goes in as rich text without escaping, so that tags such as sub and sup work. Plain
// text from a record has to be escaped before it gets here.
QString Centre(const QString& aText)
{
    return u"<P align=\"center\">"_s + aText + u"</P>"_s;
}

QString Title(const QString& aText)
{
    return Centre(u"<b>"_s + aText + u"</b>"_s);
}

// Binds the cell to nothing: loading leaves such a cell's text alone, and SetText refuses to edit
// it.
TCell Fixed(const QString& aText)
{
    TCell cell;
    cell.text = aText;
    return cell;
}

// A value cell bound to a record value.
TCell Value(
    V aValue, const QString& aFormat, TEditor aEditor, double aMin, double aMax, double aStep, int aDecimals = 0)
{
    // The format decides how the cell is treated later. With an empty one the cell is text, read
    // by AsString and written by SetString with no limits checked; with any other it is a number
    // that must parse and lie between minimum and maximum.
    TCell cell;
    cell.target = TTarget::Field;
    cell.value = aValue;
    cell.format = aFormat;
    cell.editor = aEditor;
    cell.minimum = aMin;
    cell.maximum = aMax;
    cell.step = aStep;
    cell.decimals = aDecimals;
    return cell;
}

TCell Real(V aValue, const QString& aFormat, double aMin, double aMax, double aStep, int aDecimals)
{
    return Value(aValue, aFormat, TEditor::Real, aMin, aMax, aStep, aDecimals);
}

TCell Text(V aValue)
{
    // The zero limits have no effect, because SetText checks a range just for cells that have a
    // format.
    return Value(aValue, {}, TEditor::Memo, 0, 0, 0);
}

TCell List(V aValue, const QStringList& aItems)
{
    TCell cell = Value(aValue, {}, TEditor::List, 0, 0, 0);
    cell.items = aItems;
    return cell;
}

// A grid of aWidths columns with its title across row 0.
TEnPaspGrid NewGrid(const QString& aName, const QList<int>& aWidths, const QString& aTitle)
{
    TEnPaspGrid grid;
    grid.name = aName;
    grid.widths = aWidths;
    // The row gets one cell per column although the title fills the first alone; the span of one
    // row by all columns lets it run across. aWidths must not be empty, since row[0] is written.
    QList<TCell> row(aWidths.size());
    row[0] = Fixed(Title(aTitle));
    grid.rows.append(row);
    grid.spans.append({0, 0, 1, static_cast<int>(aWidths.size())});
    return grid;
}

void AddRow(TEnPaspGrid& aGrid, QList<TCell> aCells)
{
    // Short rows are padded with blank cells and longer ones cut, so each row is as long as the
    // list of widths and any column index below ColumnCount is valid. Callers may therefore leave
    // out trailing cells.
    aCells.resize(aGrid.widths.size());
    aGrid.rows.append(aCells);
}

// Column titles over rows 1 and 2, the first over the number and caption columns.
void TwoRowTitles(TEnPaspGrid& aGrid, const QStringList& aTitles)
{
    // Pass one title fewer than there are columns, as the first covers two. With 5 columns and 4
    // titles the row becomes title, blank, title, title, title; a blank row 2 follows, and the
    // spans join rows 1 and 2 in each title cell. Data rows then start at row 3.
    QList<TCell> row {Fixed(Title(aTitles.at(0))), {}};
    for (qsizetype i = 1; i < aTitles.size(); ++i)
        row.append(Fixed(Title(aTitles.at(i))));
    AddRow(aGrid, row);
    AddRow(aGrid, {});
    aGrid.spans.append({1, 0, 2, 2});
    for (int c = 2; c < aGrid.ColumnCount(); ++c)
        aGrid.spans.append({1, c, 2, 1});
}

// Column titles in row 1 only.
void OneRowTitles(TEnPaspGrid& aGrid, const QStringList& aTitles)
{
    // The same rule of one title fewer than columns holds here. With a single title row the data
    // starts at row 2, which the red cell positions in UdelHar depend on.
    QList<TCell> row {Fixed(Title(aTitles.at(0))), {}};
    for (qsizetype i = 1; i < aTitles.size(); ++i)
        row.append(Fixed(Title(aTitles.at(i))));
    AddRow(aGrid, row);
    aGrid.spans.append({1, 0, 1, 2});
}

const QString kSup = u"<sup>°</sup>C"_s;

// The one grid of two columns: it has no number column and no column titles, so its captions stand
// in column 0. RowCaption tells it from the others by that column count.
TEnPaspGrid ObshDan()
{
    TEnPaspGrid g = NewGrid(u"grdObshDan"_s, {375, 300}, u"Общая информация"_s);
    // The date is no field of the value index, so its cell is put together by hand. Its format
    // stays empty, and SetText and LoadGridToData recognize it by the target instead.
    TCell date;
    date.target = TTarget::Date;
    date.editor = TEditor::Date;
    AddRow(g, {Fixed(u"Дата заполнения (число, месяц, год)"_s), date});
    AddRow(g, {Fixed(u"Адрес здания"_s), Text(V::enАдресЗдания)});
    AddRow(g, {Fixed(u"Разработчик проекта"_s), Text(V::enРазработчикПроекта)});
    AddRow(g, {Fixed(u"Адрес и телефон разработчика"_s), Text(V::enАдресРазработчика)});
    AddRow(g, {Fixed(u"Шифр проекта"_s), Text(V::enШифрПроекта)});
    AddRow(g, {Fixed(u"Назначение здания, серия"_s), Text(V::enНазначениеЗдания)});
    AddRow(g, {Fixed(u"Этажность, количество секций"_s), Text(V::enЭтажность)});
    // The upper limit is the largest signed 32-bit number, so an accepted count still fits when
    // LoadGridToData rounds it for an integer field. A loaded 0 is shown, but the user cannot type
    // one.
    AddRow(
        g, {Fixed(u"Количество квартир"_s), Value(V::enКоличествоКвартир, u"0"_s, TEditor::Whole, 1, 2147483647, 1)});
    AddRow(g,
        {Fixed(u"Расчетное количество жителей или служащих"_s),
            Value(V::enРасчКолЖителей, u"0"_s, TEditor::Whole, 1, 2147483647, 1)});
    AddRow(g,
        {Fixed(u"Размещение в застройке"_s),
            List(V::enРазмещениеВЗастройке, {u"Отдельно стоящее"_s, u"Встроенное"_s, u"Пристроенное"_s})});
    AddRow(g, {Fixed(u"Конструктивное решение"_s), List(V::enКонструктивноеРешение, TКонструктивноеРешениеЛист())});
    return g;
}

TEnPaspGrid RasUsl()
{
    TEnPaspGrid g = NewGrid(u"grdRasUsl"_s, {25, 350, 100, 100, 100}, u"Расчетные условия"_s);
    TwoRowTitles(
        g, {u"Расчетный параметр"_s, u"Обозначение параметра"_s, u"Единицы измерения"_s, u"Расчетное значение"_s});
    // Captures the grid by reference and appends to it, so the order of the calls below is the
    // order of the rows on screen.
    const auto row
        = [&](const char* aNo, const char* aCaption, const char* aDesignation, const QString& aUnit, TCell aValue) {
              AddRow(g,
                  {Fixed(QString::fromUtf8(aNo)), Fixed(QString::fromUtf8(aCaption)),
                      Fixed(Centre(QString::fromUtf8(aDesignation))), Fixed(Centre(aUnit)), aValue});
          };
    // The whole-number editor and the format differ in purpose: a stored fraction is shown with
    // one decimal, while a typed value must be whole. A fraction in the record survives as long as
    // the cell is not edited.
    row("1.", "Расчетная температура наружного воздуха для проектирования теплозащиты", "t<sub>н</sub>", kSup,
        Value(V::enСредняяТемпХолодПятиДневки, u"0.#"_s, TEditor::Whole, -99, 99, 1));
    row("2.", "Средняя температура наружного воздуха за отопительный период", "t<sub>от</sub>", kSup,
        Real(V::enСредняяТемпОтопитПериода, u"0.#"_s, -99, 99, 0.5, 1));
    row("3.", "Продолжительность отопительного периода", "Z<sub>от</sub>", u"сут/год"_s,
        Value(V::enПродолжитОтопитПериода, u"0.#"_s, TEditor::Whole, 10, 366, 1));
    // The minimum of 1 matters outside this grid too: TЭнергоПаспортаСП50::Рассчитан takes a value
    // of 0 for a passport that was never calculated, and such a passport would no longer open.
    row("4.", "Градусо-сутки отопительного периода", "ГСОП", kSup + u" х сут/год"_s,
        Value(V::enГСОП, u"0"_s, TEditor::Whole, 1, 9999999, 10));
    row("5.", "Расчетная температура внутреннего воздуха для проектирования теплозащиты", "t<sub>в</sub>", kSup,
        Value(V::enВнутрТемпература, u"G"_s, TEditor::Whole, -99, 99, 1));
    row("6.", "Расчетная температура чердака", "t<sub>черд</sub>", kSup,
        Value(V::enРасчетнаяТемператураЧердака, u"0.#"_s, TEditor::Whole, -99, 99, 1));
    row("7.", "Расчетная температура техподполья", "t<sub>подп</sub>", kSup,
        Value(V::enРасчетнаяТемператураТехподполья, u"0.#"_s, TEditor::Whole, -99, 99, 1));
    return g;
}

// The two decimals belong to the editor. What a loaded cell shows follows aFormat, so with "0.#"
// an area of 52.37 appears with one decimal while the record keeps both.
TCell Area(V aValue, const QString& aFormat)
{
    return Real(aValue, aFormat, 0, 999999999, 0.1, 2);
}

// aIndex is a position in one of two sorted lists of the record, and aTarget decides which:
// Construction uses the list by name for the two areas and the list by Ro for the three
// resistances. An index from the wrong list would edit another construction.
TCell ConstrCell(TTarget aTarget, int aIndex, double aMax, double aStep)
{
    TCell cell;
    cell.target = aTarget;
    cell.construction = aIndex;
    cell.format = u"0.##"_s;
    cell.editor = TEditor::Real;
    cell.maximum = aMax;
    cell.step = aStep;
    cell.decimals = 2;
    return cell;
}

// A null list gives the grid without construction rows, which is how the constructor builds it
// before any record is known.
TEnPaspGrid GeomPokaz(IМодифКонструцияЛист* aByName)
{
    TEnPaspGrid g = NewGrid(u"grdGeomPokaz"_s, {25, 320, 100, 100, 100}, u"Показатели геометрические"_s);
    OneRowTitles(g,
        {u"Показатель"_s, u"Обозначение показателя и единицы измерения"_s, u"Расчетное проектное значение"_s,
            u"Фактическое значение"_s});
    struct TRow {
        const char* no;
        const char* caption;
        const char* designation;
        V design;
        V actual;
        const char* format;
        const char* actualFormat;
    };
    // These eight rows take rows 2 to 9, below the title and the column titles. Each binds a
    // design value and an actual value, and the two may have different formats, as in row 14.
    const TRow fixed[] = {
        {"8.", "Сумма площадей этажей здания", "A<sub>от</sub>, м<sup>2</sup>", V::enСуммаПлощЭтажЗдания,
            V::enСуммаПлощЭтажЗданияФакт, "0.#", "0.#"},
        {"9.", "Площадь жилых помещений", "A<sub>ж</sub>, м<sup>2</sup>", V::enПлощПолаЖилПомещ,
            V::enПлощПолаЖилПомещФакт, "0.#", "0.#"},
        {"10.", "Расчетная площадь (общественных зданий)", "A<sub>р</sub>, м<sup>2</sup>", V::enПлощПолаОбщПомещ,
            V::enПлощПолаОбщПомещФакт, "0.#", "0.#"},
        {"11.", "Отапливаемый объем", "V<sub>от</sub>, м<sup>3</sup>", V::enОтаплОбъемЗдания, V::enОтаплОбъемЗданияФакт,
            "0.#", "0.#"},
        {"12.", "Коэффициент остекленности фасада здания", "f", V::enКоэфОстекления, V::enКоэфОстекленияФакт, "0.##",
            "0.##"},
        {"13.", "Показатель компактности здания", "К<sub>комп</sub>", V::enКоэфКомпактн, V::enКоэфКомпактнФакт, "0.##",
            "0.##"},
        {"14.", "Общая площадь наружных ограждающих конструкций здания, в том числе:",
            "A<sub>н</sub><sup>сум</sup>, м<sup>2</sup>", V::enОбщаяПлощНарОгр, V::enОбщаяПлощНарОгрФакт, "0.#",
            "0.##"},
        {"", "     фасадов", "A<sub>фас</sub>", V::enОбщаяПлощФасадов, V::enОбщаяПлощФасадовФакт, "0.#", "0.##"},
    };
    for (const TRow& r : fixed)
        AddRow(g,
            {Fixed(QString::fromUtf8(r.no)), Fixed(QString::fromUtf8(r.caption)),
                Fixed(Centre(QString::fromUtf8(r.designation))), Area(r.design, QString::fromUtf8(r.format)),
                Area(r.actual, QString::fromUtf8(r.actualFormat))});
    const int n = aByName ? aByName->GetКоличество() : 0;
    // The loop position is stored in both cells and is their only link to the construction, so the
    // rows must follow the list's order. With three constructions they fill rows 10 to 12, the
    // windows heading is row 13 and the eight sides are rows 14 to 21.
    for (int i = 0; i < n; ++i) {
        const std::shared_ptr<IМодифКонструция> c = aByName->GetЭлемент(i);
        AddRow(g,
            {{}, Fixed(u"    "_s + c->GetНаименование().toLower()),
                Fixed(u"<P align=\"center\">А <sub>%1</sub></P>"_s.arg(c->GetОбозначение().toHtmlEscaped())),
                ConstrCell(TTarget::ConstrWorkArea, i, 999999999, 0.1),
                ConstrCell(TTarget::ConstrActualArea, i, 999999999, 0.1)});
    }
    AddRow(g, {{}, Fixed(u" окон по сторонам света"_s)});
    const struct {
        const char* caption;
        V design, actual;
    } sides[] = {
        {"    С", V::enПлощОстеклС, V::enПлощОстеклСФакт},
        {"    СВ", V::enПлощОстеклСВ, V::enПлощОстеклСВФакт},
        {"    В", V::enПлощОстеклВ, V::enПлощОстеклВФакт},
        {"    ЮВ", V::enПлощОстеклЮВ, V::enПлощОстеклЮВФакт},
        {"    Ю", V::enПлощОстеклЮ, V::enПлощОстеклЮФакт},
        {"    ЮЗ", V::enПлощОстеклЮЗ, V::enПлощОстеклЮЗФакт},
        {"    З", V::enПлощОстеклЗ, V::enПлощОстеклЗФакт},
        {"    СЗ", V::enПлощОстеклСЗ, V::enПлощОстеклСЗФакт},
    };
    for (const auto& s : sides) {
        TCell design = Area(s.design, u"G"_s);
        TCell actual = Area(s.actual, u"G"_s);
        // The flag makes LoadGridToData leave these areas unwritten when the record has no list of
        // constructions sorted by name.
        design.glazing = actual.glazing = true;
        AddRow(g, {{}, Fixed(QString::fromUtf8(s.caption)), {}, design, actual});
    }
    return g;
}

// Works like GeomPokaz but over the list sorted by Ro. After the heading in row 2 each
// construction gets one row whose three cells, norm, design and actual, share the same index.
TEnPaspGrid PokTepl(IМодифКонструцияЛист* aByRo)
{
    TEnPaspGrid g = NewGrid(u"grdPokTepl"_s, {25, 300, 100, 120, 100, 100}, u"Показатели теплотехнические"_s);
    OneRowTitles(g,
        {u"Показатель"_s, u"Обозначение и единицы измерения"_s, u"Нормируемое значение"_s,
            u"Расчетное проектное значение"_s, u"Фактическое значение"_s});
    AddRow(g,
        {{}, Fixed(u"Приведенное сопротивление теплопередаче наружных ограждений, в том числе:"_s),
            Fixed(Centre(u"R<sub>o</sub><sup>пр</sup>, м<sup>2</sup>х<sup>°</sup>C/Вт"_s))});
    const int n = aByRo ? aByRo->GetКоличество() : 0;
    for (int i = 0; i < n; ++i) {
        const std::shared_ptr<IМодифКонструция> c = aByRo->GetЭлемент(i);
        AddRow(g,
            {{}, Fixed(c->GetНаименование().toHtmlEscaped()),
                Fixed(
                    u"<P align=\"center\">R <sup>пр</sup><sub>%1</sub></P>"_s.arg(c->GetОбозначение().toHtmlEscaped())),
                ConstrCell(TTarget::ConstrRoNorm, i, 999999999, 0.1), ConstrCell(TTarget::ConstrRo, i, 999999999, 0.1),
                ConstrCell(TTarget::ConstrRoActual, i, 999999999, 0.1)});
    }
    return g;
}

// One line of a grid that sets a norm beside a design value. The texts are UTF-8 literals; one
// format serves both cells.
struct TNormRow {
    const char* no;
    const char* caption;
    const char* designation;
    V norm, design;
    const char* format;
};

// Shared layout of the auxiliary and the specific characteristics: number, caption, designation,
// norm in column 3, design in column 4. UdelHar names these columns by number, so a change of
// order here must be carried over there.
TEnPaspGrid NormDesignGrid(
    const QString& aName, const QString& aTitle, const QString& aDesignationTitle, const QList<TNormRow>& aRows)
{
    TEnPaspGrid g = NewGrid(aName, {25, 300, 120, 100, 100}, aTitle);
    OneRowTitles(g,
        {u"Показатель"_s, aDesignationTitle, u"Нормируемое значение показателя"_s,
            u"Расчетное проектное значение показателя"_s});
    for (const TNormRow& r : aRows) {
        const QString format = QString::fromUtf8(r.format);
        AddRow(g,
            {Fixed(QString::fromUtf8(r.no)), Fixed(QString::fromUtf8(r.caption)),
                Fixed(Centre(QString::fromUtf8(r.designation))), Real(r.norm, format, 0, 999999999, 0.1, 3),
                Real(r.design, format, 0, 999999999, 0.1, 3)});
    }
    return g;
}

TEnPaspGrid PokazVspom()
{
    return NormDesignGrid(u"grdPokazVspom"_s, u"Показатели вспомогательные"_s,
        u"Обозначение показателя и единицы измерения"_s,
        {
            {"15.", "Общий коэффициент теплопередачи здания", "K<sub>общ</sub>, Вт/(м<sup>2</sup>*<sup>°</sup>C)",
                V::enОбщийКоэфТеплоперЗданияНорм, V::enОбщийКоэфТеплоперЗдания, "0.###"},
            {"16.", "Средняя кратность воздухообмена здания за отопительный период при удельной норме воздухообмена",
                "n<sub>в</sub>, ч<sup>-1</sup>", V::enСреднКратнВоздухообменаЗданияНорм,
                V::enСреднКратнВоздухообменаЗдания, "0.###"},
            {"17.", "Удельные бытовые тепловыделения в здании", "q<sub>быт</sub>, Вт/м<sup>2</sup>",
                V::enВеличБытТеплВыд1м2Норм, V::enВеличБытТеплВыд1м2, "0.#"},
            {"", "Тарифная цена тепловой энергии", "С<sub>тепл</sub>, руб./(кВт·ч)", V::enТарифЦенаТепловЭнергииНорм,
                V::enТарифЦенаТепловЭнергии, "0.###"},
        });
}

TEnPaspGrid UdelHar()
{
    TEnPaspGrid g = NormDesignGrid(u"grdUdelHar"_s, u"Удельные характеристики"_s,
        u"Обозначение показателя и единицы измерения"_s,
        {
            {"18.", "Удельная теплозащитная характеристика здания", "K<sub>об</sub>, Вт/(м<sup>3</sup>*<sup>°</sup>C)",
                V::enУделТеплозащХарактЗданияНорм, V::enУделТеплозащХарактЗдания, "0.###"},
            {"19.", "Удельная вентиляционная характеристика здания",
                "K<sub>вент</sub>, Вт/(м<sup>3</sup>*<sup>°</sup>C)", V::enУделВентХарактНорм, V::enУделВентХаракт,
                "0.###"},
            {"20.", "Удельная характеристика бытовых тепловыделений здания",
                "K<sub>быт</sub>, Вт/(м<sup>3</sup>*<sup>°</sup>C)", V::enУделХарактБытТепловыдНорм,
                V::enУделХарактБытТепловыд, "0.###"},
            {"21.", "Удельная характеристика теплопоступлений в здание от солнечной радиации",
                "K<sub>рад</sub>, Вт/(м<sup>3</sup>*<sup>°</sup>C)", V::enУделХарактТеплопостСолнРадНорм,
                V::enУделХарактТеплопостСолнРад, "0.###"},
        });
    // Marks the design value of item 18 to turn red when it exceeds the norm beside it. Row 2 is
    // the first data row, after the title (0) and the single row of column titles (1); a row added
    // above it would need both row numbers moved.
    g.redRow = 2;
    g.redColumn = 4;
    g.normRow = 2;
    g.normColumn = 3;
    return g;
}

TEnPaspGrid Kof()
{
    TEnPaspGrid g = NewGrid(u"grdKof"_s, {25, 320, 100, 100}, u"Коэффициенты"_s);
    TwoRowTitles(
        g, {u"Показатель"_s, u"Обозначение показателя и единицы измерения"_s, u"Нормативное значение показателя"_s});
    // The limits 0 and 1 keep the recuperator coefficient a fraction: 0.6 is accepted, 60 is
    // refused by SetText.
    AddRow(g,
        {Fixed(u"24."_s), Fixed(u"Коэффициент эффективности рекуператора"_s), Fixed(Centre(u"K<sub>эф</sub>"_s)),
            Real(V::enКоэфЭффектРекуператора, u"0.###"_s, 0, 1, 0.01, 3)});
    return g;
}

TEnPaspGrid KomplPokaz()
{
    TEnPaspGrid g
        = NewGrid(u"grdKomplPokaz"_s, {25, 510, 110, 100}, u"Комплексные показатели расхода тепловой энергии"_s);
    TwoRowTitles(g, {u"Показатель"_s, u"Обозначение показателя и единицы измерения"_s, u"Значение показателя"_s});
    AddRow(g,
        {Fixed(u"27."_s),
            Fixed(u"Расчетная удельная характеристика расхода тепловой энергии на отопление и вентиляцию "
                  u"здания за отопительный период"_s),
            Fixed(Centre(u"q<sub>р</sub><sup>от</sup>, Вт/м<sup>3</sup>*<sup>°</sup>C"_s)),
            Real(V::enРасчетУдельХарактРасхТеплЭнергии, u"0.###"_s, 0, 9999, 0.1, 3)});
    AddRow(g,
        {Fixed(u"28."_s),
            Fixed(u"Нормируемая удельная характеристика расхода тепловой энергии на отопление и вентиляцию "
                  u"здания за отопительный период"_s),
            Fixed(Centre(u"q<sub>тр</sub><sup>от</sup>, Вт/м<sup>3</sup>*<sup>°</sup>C"_s)),
            Real(V::enНормирУдельХарактРасхТеплЭнергии, u"0.###"_s, 0, 9999, 0.1, 3)});
    // The classes exactly as the calculation writes them: the first with a Cyrillic А.
    AddRow(g,
        {Fixed(u"29."_s), Fixed(u"Класс энергосбережения"_s), {},
            List(V::enКлассЭнергоСбер,
                {u"А++"_s, u"A+"_s, u"A"_s, u"B+"_s, u"B"_s, u"C+"_s, u"C"_s, u"C-"_s, u"D"_s, u"E"_s})});
    AddRow(g,
        {Fixed(u"30."_s), Fixed(u"Соответствует ли проект здания нормативному требованию по теплозащите"_s), {},
            List(V::enСоотвествуетПроект, {u"Да"_s, u"Нет"_s})});
    return g;
}

TEnPaspGrid EnNagrZdan()
{
    TEnPaspGrid g = NewGrid(u"grdEnNagrZdan"_s, {25, 400, 110, 110, 100}, u"Энергетические нагрузки здания"_s);
    TwoRowTitles(g, {u"Показатель"_s, u"Обозначение"_s, u"Единица измерений"_s, u"Значение показателя"_s});
    const auto row = [&](const char* aNo, const char* aCaption, const char* aDesignation, const char* aUnit, V aValue) {
        AddRow(g,
            {Fixed(QString::fromUtf8(aNo)), Fixed(QString::fromUtf8(aCaption)),
                Fixed(Centre(QString::fromUtf8(aDesignation))), Fixed(Centre(QString::fromUtf8(aUnit))),
                Value(aValue, u"0"_s, TEditor::Whole, 0, 999999999, 10)});
    };
    row("31.", "Удельный расход тепловой энергии на отопление и вентиляцию здания за отопительный период", "q",
        "кВт х ч/(м<sup>2</sup> х год)", V::enУдельРасхТеплЭнергииЗаОтопПериод);
    row("32.", "Расход тепловой энергии на отопление и вентиляцию здания за отопительный период",
        "Q<sub>год</sub><sup>от</sup>", "кВт х ч/(год)", V::enРасхТеплЭнерОтоплВентЗданОтопПериод);
    row("33.", "Общие теплопотери здания за отопительный период", "Q<sub>год</sub><sup>общ</sup>", "кВт х ч/(год)",
        V::enОбщТеплопЗданЗаОтопПериод);
    return g;
}

} // namespace

// Tells a missing value from a real zero by the ending of the field's name, so a new norm or
// actual field has to keep the ending «Норм» or «Факт» to be shown as a dash. A zero in a field
// without such an ending, such as a design area, stays a 0.
bool НетЗначения(TValueIndex aIndex, double aValue)
{
    if (aValue != 0)
        return false;
    const QString name = QString::fromUtf8(TZorvanEnData::ValueName(aIndex));
    return name.endsWith(u"Норм"_s) || name.endsWith(u"Факт"_s);
}

namespace {

// "G" stands for the plain number text of FloatToStr with no rounding to a pattern; any other
// format is a pattern for FormatFloat.
QString NumberText(double aValue, const QString& aFormat)
{
    return aFormat == u"G"_s ? FloatToStr(aValue) : FormatFloat(aFormat, aValue);
}

// SetText and LoadGridToData read the date back with the same default locale and short format, so
// the three places have to change together.
QString DateText(const QDateTime& aDate)
{
    return QLocale().toString(aDate, QLocale::ShortFormat);
}

// Finds the construction behind a cell again from its target and index, for loading as well as
// storing. A missing list or an index past its end gives null: loading then shows 0 and storing
// passes the cell over.
std::shared_ptr<IМодифКонструция> Construction(IДанЭнергоПаспорта& aRecord, TTarget aTarget, int aIndex)
{
    const bool byName = aTarget == TTarget::ConstrWorkArea || aTarget == TTarget::ConstrActualArea;
    const std::shared_ptr<IМодифКонструцияЛист> list
        = byName ? aRecord.GetВсеКонстрСортПоИмени() : aRecord.GetВсеКонстрСортПоRo();
    if (!list || aIndex < 0 || aIndex >= list->GetКоличество())
        return nullptr;
    return list->GetЭлемент(aIndex);
}

// The plain caption of a value cell's row, for messages.
QString RowCaption(const TEnPaspGrid& aGrid, int aRow)
{
    // Captions are rich text, so their tags are removed and the indent of the sub-items is trimmed
    // before the caption goes into a message.
    const int column = aGrid.ColumnCount() == 2 ? 0 : 1;
    return УбратьHTMLТеги(aGrid.Cell(aRow, column).text).trimmed();
}

} // namespace

// ---- one grid ----

QString TEnPaspGrid::SetText(int aRow, int aColumn, const QString& aText)
{
    // An empty return means the text was accepted, also when it changed nothing; any other return
    // is a message for the user, and the cell is as it was. The index tests come first because
    // IsValueCell is given the row and column.
    if (aRow < 0 || aRow >= RowCount() || aColumn < 0 || aColumn >= ColumnCount() || !IsValueCell(aRow, aColumn))
        return u"Эта ячейка не редактируется."_s;
    TCell& cell = rows[aRow][aColumn];
    // A memo keeps its leading and trailing blanks as typed; elsewhere they would get in the way
    // of parsing and comparing.
    const QString text = cell.editor == TEditor::Memo ? aText : TrimText(aText);
    if (cell.target == TTarget::Date) {
        if (!QLocale().toDateTime(text, QLocale::ShortFormat).isValid())
            return u"«%1»: «%2» не дата."_s.arg(RowCaption(*this, aRow), text);
    } else if (!cell.format.isEmpty()) {
        const std::optional<double> value = ParseFloat(text);
        if (!value)
            return u"«%1»: «%2» не число; введите число (десятичный разделитель «,» или «.»)."_s.arg(
                RowCaption(*this, aRow), text);
        // The test is on the value and not on its spelling: 3.0 passes as a whole number, 3.5 is
        // refused.
        if (cell.editor == TEditor::Whole && *value != std::trunc(*value))
            return u"«%1»: введите целое число."_s.arg(RowCaption(*this, aRow));
        // Both limits are allowed values themselves.
        if (*value < cell.minimum || *value > cell.maximum)
            return u"«%1»: значение %2 вне допустимых пределов; введите число от %3 до %4."_s.arg(
                RowCaption(*this, aRow), FloatToStr(*value), FloatToStr(cell.minimum), FloatToStr(cell.maximum));
        // The typed number is brought to one spelling before the comparison, so 12.0 typed over 12
        // is no change. Typing the 1235 that stands for a stored 1234.6 is no change either, and
        // the record keeps its fraction.
        const QString shown = FloatToStr(*value);
        if (shown == cell.text)
            return {};
        cell.text = shown;
        cell.changed = true;
        return {};
    }
    // The structural scheme picked again keeps the record's spelling of it.
    if (text == cell.text
        || (cell.editor == TEditor::List && cell.value == V::enКонструктивноеРешение && SameListItem(text, cell.text)))
        return {};
    cell.text = text;
    cell.changed = true;
    return {};
}

bool TEnPaspGrid::IsRed(int aRow, int aColumn) const
{
    if (aRow != redRow || aColumn != redColumn)
        return false;
    // Both numbers are parsed from the cells' current texts, so the colour follows an edit before
    // anything is stored. A norm shown as a dash does not parse and gives no red; a design value
    // equal to the norm is not red either.
    const std::optional<double> design = ParseFloat(Cell(redRow, redColumn).text);
    const std::optional<double> norm = ParseFloat(Cell(normRow, normColumn).text);
    return design && norm && *design > *norm;
}

// ---- the nine grids ----

TEnPaspGrids::TEnPaspGrids()
{
    // LoadDataToGrid picks grids from this list by the positions grdGeomPokaz and grdPokTepl, so
    // the order here must agree with those constants.
    m_grids = {ObshDan(), RasUsl(), GeomPokaz(nullptr), PokTepl(nullptr), PokazVspom(), UdelHar(), Kof(), KomplPokaz(),
        EnNagrZdan()};
}

void TEnPaspGrids::LoadDataToGrid(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord)
{
    // aRecord must not be null, as the next lines call it. Unsaved edits are lost here: the texts
    // are replaced and the marks cleared.
    m_record = aRecord;
    // These two grids have a row per construction, so they are built anew for each record; the
    // other grids keep their rows and get new texts.
    m_grids[grdGeomPokaz] = GeomPokaz(aRecord->GetВсеКонстрСортПоИмени().get());
    m_grids[grdPokTepl] = PokTepl(aRecord->GetВсеКонстрСортПоRo().get());
    for (TEnPaspGrid& grid : m_grids)
        for (QList<TCell>& row : grid.rows)
            for (TCell& cell : row) {
                cell.changed = false;
                switch (cell.target) {
                case TTarget::None: break;
                case TTarget::Date: cell.text = DateText(aRecord->GetДатаЗаполнения()); break;
                case TTarget::Field: {
                    const std::shared_ptr<IFieldValue> value = aRecord->GetFieldValue(cell.value);
                    if (cell.format.isEmpty())
                        cell.text = value->AsString();
                    else if (НетЗначения(cell.value, value->AsDouble()))
                        cell.text = u"—"_s; // no norm, or not measured: none, not 0
                    else
                        cell.text = NumberText(value->AsDouble(), cell.format);
                    break;
                }
                // The targets left over are the five construction values. Without a construction
                // the cell shows 0.
                default: {
                    const std::shared_ptr<IМодифКонструция> c = Construction(*aRecord, cell.target, cell.construction);
                    double v = 0;
                    if (c) {
                        switch (cell.target) {
                        case TTarget::ConstrWorkArea: v = c->GetПлощадьРабочая(); break;
                        case TTarget::ConstrActualArea: v = c->GetПлощадьФактическая(); break;
                        case TTarget::ConstrRoNorm: v = c->GetRoНормир(); break;
                        case TTarget::ConstrRo: v = c->GetRo(); break;
                        default: v = c->GetRoФакт(); break;
                        }
                    }
                    cell.text = NumberText(v, cell.format);
                }
                }
            }
}

// A text that SetText refused does not count, since the cell is marked after the checks have
// passed.
bool TEnPaspGrids::IsChanged() const
{
    for (const TEnPaspGrid& grid : m_grids)
        for (const QList<TCell>& row : grid.rows)
            for (const TCell& cell : row)
                if (cell.changed)
                    return true;
    return false;
}

// Returns an empty text on success and a message otherwise. A message means that nothing was
// written and the marks are still set, so the user can correct the entry and store again.
QString TEnPaspGrids::LoadGridToData(IДанЭнергоПаспорта& aRecord)
{
    const bool byName = aRecord.GetВсеКонстрСортПоИмени() != nullptr;
    // Everything is checked before anything is written.
    for (const TEnPaspGrid& grid : m_grids)
        for (int r = 0; r < grid.RowCount(); ++r)
            for (const TCell& cell : grid.rows[r]) {
                // Unchanged cells are not parsed, because a loaded one may hold the dash that
                // stands for no value.
                if (!cell.changed || cell.format.isEmpty())
                    continue;
                if (!ParseFloat(cell.text))
                    return u"«%1»: «%2» не число."_s.arg(RowCaption(grid, r), cell.text);
            }
    for (const TEnPaspGrid& grid : m_grids)
        for (const QList<TCell>& row : grid.rows)
            for (const TCell& cell : row) {
                // Skipping unchanged cells protects the record's precision: their text may be
                // rounded for display, and writing it back would store the rounded number.
                if (!cell.changed || (cell.glazing && !byName))
                    continue;
                if (cell.target == TTarget::Date) {
                    aRecord.SetДатаЗаполнения(QLocale().toDateTime(cell.text, QLocale::ShortFormat));
                    continue;
                }
                if (cell.target == TTarget::Field) {
                    const std::shared_ptr<IFieldValue> value = aRecord.GetFieldValue(cell.value);
                    // The field's own type chooses the setter. The first pass has shown that the
                    // text parses, so the optional can be read without a test here and for the
                    // constructions below.
                    if (cell.format.isEmpty())
                        value->SetString(cell.text);
                    else if (value->GetDataType() == TZorvanEnData::TFieldValue::kInteger)
                        value->SetInteger(RoundHalfEven32(*ParseFloat(cell.text)));
                    else
                        value->SetDouble(*ParseFloat(cell.text));
                    continue;
                }
                const std::shared_ptr<IМодифКонструция> c = Construction(aRecord, cell.target, cell.construction);
                if (!c)
                    continue;
                const double v = *ParseFloat(cell.text);
                switch (cell.target) {
                case TTarget::ConstrWorkArea: c->SetПлощадьРабочая(v); break;
                case TTarget::ConstrActualArea: c->SetПлощадьФактическая(v); break;
                case TTarget::ConstrRoNorm: c->SetRoНормир(v); break;
                case TTarget::ConstrRo: c->SetRo(v); break;
                default: c->SetRoФакт(v); break;
                }
            }
    // What is in the record now is what the grids show.
    for (TEnPaspGrid& grid : m_grids)
        for (QList<TCell>& row : grid.rows)
            for (TCell& cell : row)
                cell.changed = false;
    return {};
}

QList<TEnPaspGrids::TProtocolPage> TEnPaspGrids::ProtocolPages(const std::shared_ptr<IZorvanGetProtocol>& aProtocol)
{
    QList<TProtocolPage> pages;
    if (!aProtocol)
        return pages;
    // Pages come in the numeric order of the protocol kinds, and kinds with an empty log get none.
    // The cast is needed because the protocol hands out the writing interface; a sink that cannot
    // be read gives null and is passed over.
    for (int kind = 0; kind < TТипПротоколаНаимование::Count; ++kind) {
        const auto type = static_cast<TТипПротоколаНаимование::TТип>(kind);
        const auto sink = std::dynamic_pointer_cast<IZorvanGetProtocol>(aProtocol->GetZorvanAddToProtocol(type));
        if (!sink || sink->GetList().isEmpty())
            continue;
        TProtocolPage page {TТипПротоколаНаимование::Наименование(type), {}};
        for (const QString& line : sink->GetList())
            page.lines << УбратьHTMLТеги(line);
        pages << page;
    }
    return pages;
}

// ---- the view's model ----

TEnPaspGridModel::TEnPaspGridModel(TEnPaspGrid& aGrid, QObject* aParent)
    : QAbstractTableModel(aParent)
    , m_grid(aGrid)
{
}

void TEnPaspGridModel::Reload()
{
    // A full reset makes the view ask for the row count again, which a load can change with the
    // number of constructions.
    beginResetModel();
    endResetModel();
}

int TEnPaspGridModel::rowCount(const QModelIndex& aParent) const
{
    // A table has no children, so a valid parent must report 0 here and in columnCount.
    return aParent.isValid() ? 0 : m_grid.RowCount();
}

int TEnPaspGridModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : m_grid.ColumnCount();
}

// Display and edit texts differ: captions are rich text already and go out as they are, values are
// escaped for display, and the editor gets the raw text. The further roles give a delegate the
// editor kind, limits and list items of the cell.
QVariant TEnPaspGridModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid())
        return {};
    const TEnPaspGrid::TCell& cell = m_grid.Cell(aIndex.row(), aIndex.column());
    const bool value = cell.target != TTarget::None;
    switch (aRole) {
    case Qt::DisplayRole:
        if (!value)
            return cell.text;
        // The user's own text goes into rich text escaped.
        if (m_grid.IsRed(aIndex.row(), aIndex.column()))
            return u"<font color=\"red\">%1</font>"_s.arg(cell.text.toHtmlEscaped());
        // Escaping comes before the line breaks are replaced; the other way round the inserted BR
        // tags would be escaped and shown as text.
        return cell.text.toHtmlEscaped().replace(u'\n', u"<BR>"_s);
    case Qt::EditRole: return cell.text;
    case EditorRole: return static_cast<int>(cell.editor);
    case MinimumRole: return cell.minimum;
    case MaximumRole: return cell.maximum;
    case StepRole: return cell.step;
    case DecimalsRole: return cell.decimals;
    case ItemsRole: return cell.items;
    case RedRole: return m_grid.IsRed(aIndex.row(), aIndex.column());
    default: return {};
    }
}

bool TEnPaspGridModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (!aIndex.isValid() || aRole != Qt::EditRole)
        return false;
    // The message of a refused entry stays in m_lastError, since setData itself can return no more
    // than false. An accepted entry empties it.
    m_lastError = m_grid.SetText(aIndex.row(), aIndex.column(), aValue.toString());
    if (!m_lastError.isEmpty())
        return false;
    // The whole table is reported as changed because an edit can affect another cell: a new norm
    // in UdelHar can turn the design value beside it red.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return true;
}

Qt::ItemFlags TEnPaspGridModel::flags(const QModelIndex& aIndex) const
{
    if (!aIndex.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell can be edited when it is bound to a value and has an editor; captions and blank cells
    // can still be selected.
    if (m_grid.IsValueCell(aIndex.row(), aIndex.column())
        && m_grid.Cell(aIndex.row(), aIndex.column()).editor != TEditor::None)
        flags |= Qt::ItemIsEditable;
    return flags;
}
