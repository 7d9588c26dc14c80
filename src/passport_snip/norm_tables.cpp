// Normative values that depend on the building's purpose, storeys, area and placement,
// and the four editions of the normative specific heat consumption for heating.
#include "passport_snip/energo_pasp.h"

#include <array>
#include <initializer_list>
#include <iterator>

#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

namespace {

// Row aNumber, counted from 1, of a table; nullptr outside the table.
template <class TTable> auto RowAt(const TTable& aTable, int aNumber) -> decltype(&aTable[0])
{
    // The range test runs before the subtraction, so 0 or a negative number gives nullptr and is
    // never used as an index. The result points into the table itself, which is why the tables
    // passed here are static: a pointer into a local table would dangle after the return.
    return aNumber >= 1 && aNumber <= int(std::size(aTable)) ? &aTable[aNumber - 1] : nullptr;
}

// One table row: s is the area and q the norm value at exactly that area.
struct TAreaPoint {
    double s, q;
};

// One area table: exact points, straight lines between neighbours, and a fixed value
// below the first point and above the last: the norm's "60 и менее" and "1000 и более"
// rows, 0 where the norm's column has no value there.
struct TAreaTable {
    // Points must be in ascending order of s and the list must not be empty, because AreaValue
    // walks it once and reads its first element unconditionally. An initializer_list does not own
    // its elements, so these tables have to stay static.
    std::initializer_list<TAreaPoint> points;
    double below;
    double above;
};

// Looks up the norm for area aS. For the one-storey table of edition 1, 60 gives 140 exactly, 80
// lies between 60 and 100 and gives 132.5, 50 gives the fixed 140, and 300 gives 0 because that
// column ends at 250.
double AreaValue(const TAreaTable& aTable, double aS)
{
    const TAreaPoint* prev = nullptr;
    for (const TAreaPoint& p : aTable.points) {
        // Exact points are answered here, so the interval test below can use strict comparisons on
        // both sides.
        if (aS == p.s)
            return p.q;
        // The first point has no left neighbour, so prev is still null there and the interval test
        // is skipped.
        if (prev && aS > prev->s && aS < p.s)
            return TZorvan_Enrgo_Pasp::LinInterpol(prev->s, p.s, prev->q, p.q, aS);
        prev = &p;
    }
    // The loop has already returned for each area from the first point to the last, so what
    // remains is below or above the whole table.
    if (aS < aTable.points.begin()->s)
        return aTable.below;
    return aTable.above;
}

// Area tables by edition (1..4) and storey count 1..4 (editions 2 to 4 use row 4 for 5 too).
const TAreaTable* AreaTable(int aEdition, int aN)
{
    // The first index is the edition and the second the storey count, both minus one. Each entry
    // holds its points, then the value below the first point, then the value above the last one.
    static const TAreaTable byEdition[4][4] = {
        {
            {{{60, 140}, {100, 125}, {150, 110}, {250, 100}}, 140, 0},
            {{{100, 135}, {150, 120}, {250, 105}, {400, 90}, {600, 80}, {1000, 70}}, 0, 70},
            {{{150, 130}, {250, 110}, {400, 95}, {600, 85}, {1000, 75}}, 0, 75},
            {{{250, 115}, {400, 100}, {600, 90}, {1000, 80}}, 0, 80},
        },
        {
            {{{60, 119}, {100, 106}, {150, 93.5}, {250, 85}}, 119, 0},
            {{{100, 115}, {150, 102}, {250, 89}, {400, 76.5}, {600, 68}, {1000, 59.5}}, 0, 59.5},
            {{{150, 110.5}, {250, 93.5}, {400, 81}, {600, 72}, {1000, 64}}, 0, 64},
            {{{250, 98}, {400, 85}, {600, 76.5}, {1000, 68}}, 0, 68},
        },
        {
            {{{60, 98}, {100, 87.5}, {150, 77}, {250, 70}}, 98, 0},
            {{{100, 94.5}, {150, 84}, {250, 73.5}, {400, 63}, {600, 56}, {1000, 49}}, 0, 49},
            {{{150, 91}, {250, 77}, {400, 66.5}, {600, 59.5}, {1000, 52.5}}, 0, 52.5},
            {{{250, 80.5}, {400, 70}, {600, 63}, {1000, 56}}, 0, 56},
        },
        {
            {{{60, 84}, {100, 75}, {150, 66}, {250, 60}}, 84, 60},
            {{{100, 81}, {150, 72}, {250, 63}, {400, 54}, {600, 48}, {1000, 42}}, 0, 42},
            {{{150, 78}, {250, 66}, {400, 57}, {600, 51}, {1000, 45}}, 0, 45},
            {{{250, 69}, {400, 60}, {600, 54}, {1000, 48}}, 0, 48},
        },
    };
    // In edition 1 a count of 5 is not redirected, so RowAt finds no fifth row and the function
    // returns nullptr.
    if (aN == 5 && aEdition >= 2)
        aN = 4;
    const auto* edition = RowAt(byEdition, aEdition);
    return edition ? RowAt(*edition, aN) : nullptr;
}

// A pair of norm values: q goes to FKomplNormUdRashNorm and p to FKomplNormUdRashNorm2.
struct TQP {
    double q, p;
};

// Residential rows from 6 storeys on, by edition.
TQP ResidentialRow(int aEdition, int aN)
{
    static const TQP rows[4][4] = {
        {{80, 29}, {76, 27.5}, {72, 26}, {70, 25}},
        {{68, 24.5}, {65, 23.5}, {61, 22}, {59.5, 21.5}},
        {{56, 20.5}, {53, 19.5}, {50.5, 18}, {49, 17.5}},
        {{48, 17.5}, {45.5, 16.5}, {43, 15.5}, {42, 15}},
    };
    // The columns are up to 7 storeys, 8-9, 10-11, and 12 or more. A 10-storey house in edition 2
    // takes column 2, that is 61 and 22.
    const int column = aN <= 7 ? 0 : aN <= 9 ? 1 : aN <= 11 ? 2 : 3;
    // The edition is not checked here. It must be 1 to 4, which GetYear ensures before it calls
    // NormTable.
    return rows[aEdition - 1][column];
}

// Column of the purpose tables: 1, 2, 3, 4-5, 6-7, 8-9, 10-11, other.
int PurposeColumn(int aN)
{
    if (aN >= 1 && aN <= 3)
        return aN - 1;
    if (aN == 4 || aN == 5)
        return 3;
    if (aN == 6 || aN == 7)
        return 4;
    if (aN == 8 || aN == 9)
        return 5;
    if (aN == 10 || aN == 11)
        return 6;
    // Twelve storeys and more land here, and so does a count of 0, which NormTable relies on when
    // the storeys are not known.
    return 7;
}

using TPurposeRow = std::array<double, 8>;
// The rows of one purpose table, by edition.
using TPurposeTable = TPurposeRow[4];

// Picks the table by purpose number, then the row by edition. Six purposes share the general
// table; an unknown purpose or edition gives nullptr, which NormTable turns into "no table".
const TPurposeRow* PurposeRow(int aPurpose, int aEdition)
{
    static const TPurposeTable general = {
        {42, 38, 36, 32, 31, 29.5, 28, 28},
        {37.5, 32.5, 30.5, 27, 26.5, 25, 24, 24},
        {29.5, 26.5, 25, 22.5, 21.5, 20.5, 19.5, 19.5},
        {25, 23, 21.5, 19, 18.5, 17.5, 17, 17},
    };
    static const TPurposeTable p5 = {
        {36, 34, 33, 27, 24, 22, 20, 20},
        {30.5, 29, 28, 23, 20.5, 18.5, 17, 17},
        {19, 24, 23, 19, 17, 15.5, 14, 14},
        {21.5, 20.5, 20, 16, 14.5, 13, 12, 12},
    };
    static const TPurposeTable p2 = {
        {45, 45, 45, 45, 45, 45, 45, 45},
        {38, 38, 38, 38, 38, 38, 38, 38},
        {31.5, 31.5, 31.5, 31.5, 31.5, 31.5, 31.5, 31.5},
        {27, 27, 27, 27, 27, 27, 27, 27},
    };
    static const TPurposeTable p3 = {
        {34, 33, 32, 31, 30, 29, 28, 28},
        {29, 28, 27, 26.5, 26.5, 24.5, 24, 24},
        {24, 23, 22.5, 21.5, 21, 20.5, 19.5, 19.5},
        {20.5, 20, 19, 18.5, 18, 17.5, 17, 17},
    };
    static const TPurposeTable p6 = {
        {23, 22, 21, 20, 20, 20, 20, 20},
        {19.5, 18.5, 18, 17, 17, 17, 17, 17},
        {16, 15.5, 14.5, 14, 14, 14, 14, 14},
        {14, 13, 12.5, 12, 12, 12, 12, 12},
    };
    const TPurposeTable* table = nullptr;
    switch (aPurpose) {
    case 1:
    case 4:
    case 7:
    case 8:
    case 9:
    case 10: table = &general; break;
    case 5: table = &p5; break;
    case 2: table = &p2; break;
    case 3: table = &p3; break;
    case 6: table = &p6; break;
    default: return nullptr;
    }
    return RowAt(*table, aEdition);
}

// Indexed by edition minus one. The texts are UTF-8 bytes and carry markup for the protocol, so
// they must be converted with fromUtf8 before use.
const char* const kTableHeading[4] = {
    "Нормированный удельный показатель теплопоступления приняли по СНиПу",
    "<B>Нормируемый с 2011 г. удельный расход тепловой энергии на отопление и вентиляцию зданий</B> приняли по "
    "нормам \"Приказ Министерства регионального развития РФ от 28 мая 2010 г. № 262\"",
    "<B>Нормируемый с 2016 г. удельный расход тепловой энергии на отопление и вентиляцию зданий</B> приняли по "
    "нормам \"Приказ Министерства регионального развития РФ от 28 мая 2010 г. № 262\"",
    "<B>Нормируемый с 2020 г. удельный расход тепловой энергии на отопление и вентиляцию зданий</B> приняли по "
    "нормам \"Приказ Министерства регионального развития РФ от 28 мая 2010 г. № 262\"",
};

} // namespace

// Straight line through (x, Px) and (y, Py), read at z. Note the argument order: both abscissas
// come first, then both values. For 60, 100, 140, 125 and z = 80 it gives 140 - 15 / 40 * 20 =
// 132.5.
double TZorvan_Enrgo_Pasp::LinInterpol(double x, double y, double Px, double Py, double z)
{
    // Divides by y - x, so the two abscissas must differ; neighbouring points of the area tables
    // do.
    return Px - (Px - Py) / (y - x) * (z - x);
}

// Chooses the normative glazing coefficient by building kind: 0.18 for residential, 0.25 for
// public, 0 for the others. The number is returned, and its text form is kept in FGeomKofOstNorm
// and written to the protocol.
double TZorvan_Enrgo_Pasp::GemKofOstZdan()
{
    double value = 0;
    switch (GetTypeZdan()) {
    case 1: value = 0.18; break;
    case 2: value = 0.25; break;
    case 0:
        // With kind 0 the purpose has not been chosen, so the user is asked for it and the
        // calculation goes on with 0. The flag lives in the shared unit state, not in this object.
        warnOnce(EnergoPaspUnitState().NaznachWarned,
            QStringLiteral("Для корректного расчета энергоэфективности выберите параметр \"Назначение\" в Мастере"));
        break;
    default: break;
    }
    FGeomKofOstNorm = zorvan::FloatToStr(value);
    addProt(QStringLiteral("Коэффициент остекленности нормированный = ") + FGeomKofOstNorm);
    return value;
}

// Sets the normative compactness as text with a decimal comma, from the building kind, storey
// count and house type. The field is cleared first, so a residential combination without a norm,
// such as 0 storeys, stays empty instead of keeping an earlier result.
void TZorvan_Enrgo_Pasp::GemPokazKompNorm()
{
    FGeomPokKompNorm.clear();
    const int kind = GetTypeZdan();
    if (kind == 0 || kind == 2 || kind == 3) {
        FGeomPokKompNorm = QStringLiteral("0");
    } else if (kind == 1) {
        const int n = KolEtj();
        const QString special = FMasterEn->FKonsrOcobZdan;
        // One-storey houses: 1,1; with a mansard 0,9 (one and two storeys).
        if (FMasterEn->FMans && special == QStringLiteral("Да") && (n == 1 || n == 2))
            FGeomPokKompNorm = QStringLiteral("0,9");
        else if (n == 1)
            FGeomPokKompNorm = QStringLiteral("1,1");
        // Above four storeys the house type plays no part. For example, 10 storeys passes the
        // tests for 5 and for up to 9 and gets 0,29.
        if (n > 4) {
            if (n == 5)
                FGeomPokKompNorm = QStringLiteral("0,36");
            else if (n <= 9)
                FGeomPokKompNorm = QStringLiteral("0,32");
            else if (n <= 15)
                FGeomPokKompNorm = QStringLiteral("0,29");
            else
                FGeomPokKompNorm = QStringLiteral("0,25");
        } else if (FMasterEn->FTipZdanRash == QStringLiteral("0. многосекционные и другие протяженные здания")) {
            if (n == 2)
                FGeomPokKompNorm = QStringLiteral("0,61");
            else if (n == 3)
                FGeomPokKompNorm = QStringLiteral("0,54");
            else if (n == 4)
                FGeomPokKompNorm = QStringLiteral("0,46");
        } else {
            // Other house types share the value of long buildings at three storeys but have a
            // lower one at four: 0,43 against 0,46.
            if (n == 3)
                FGeomPokKompNorm = QStringLiteral("0,54");
            else if (n == 4)
                FGeomPokKompNorm = QStringLiteral("0,43");
        }
    }
    addProt(QStringLiteral("Показатель компактности для данного типа здания норм. = ") + FGeomPokKompNorm);
}

// Normative air permeability of an enclosure. The type name selects three defaults, the building
// kind picks one of them, and a non-zero GetValRu value takes precedence. "Витраж" in a production
// building gives 8 when GetValRu returns 0.
double TZorvan_Enrgo_Pasp::Air(const QString& aTypOgr)
{
    const int kind = GetTypeZdan();
    // This also protects the index kind - 1 into the three defaults below.
    if (kind < 1 || kind > 3)
        return 0;
    // Names are compared whole and case-sensitively, so a changed spelling of a type falls through
    // to 0.
    const auto is = [&aTypOgr](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (aTypOgr == QString::fromUtf8(name))
                return true;
        return false;
    };
    // Defaults for residential, public, production.
    std::array<double, 3> defaults {};
    if (is({"Стена наружная", "Стыки стеновой панели", "Покрытие (в том числе вентилируемое наружным воздухом)",
            "Перекр. чердачное с кровлей из штучных материалов", "Перекр. чердачное (с кровлей из рулонных материалов)",
            "Перекр. теплого чердака", "Перекр. техподполья (технического подвала)",
            "Перекр. над неотапл. техническим подпольем, расположенное ниже уровня земли",
            "Перекр. над холодным (без ограждающих стенок) подпольем",
            "Перекр. над холодным подвалом, сообщающимся с наружным воздухом",
            "Перекр. над холодным (с ограждающими стенками) подпольем",
            "Перекр. над неотапл. подв. со световыми проемами в стенах",
            "Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня земли",
            "Перекр. над проездом"}))
        defaults = {0.5, 0.5, 1};
    else if (is({"Окно, балконная дв.", "Витраж"}))
        defaults = {5, 5, 8};
    else if (is({"Фонарь", "Фонарь зенитный"}))
        defaults = {5, 5, 10};
    else if (is({"Входная дверь, ворота", "Входная дверь в одноквартирный дом"}))
        defaults = {7, 0.5, 8};
    else if (is({"Дверь в квартиру выше первого этажа здания с отапливаемыми ЛК"}))
        defaults = {1.5, 0.5, 8};
    else
        return 0;
    const double actual = GetValRu(aTypOgr);
    // Zero counts as "no value given", so an actual permeability of 0 cannot be expressed and the
    // default is used.
    const double value = actual != 0 ? actual : defaults[kind - 1];
    if (kind == 1 && aTypOgr == QStringLiteral("Стыки стеновой панели") && value > 0.5)
        zorvan::UserInteraction().MessageBox(QStringLiteral("Энергопаспорт. Расчет..."),
            QStringLiteral("Значение воздухопроницаемости стыков стеновой панели больше чем 0,5"),
            zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
    return value;
}

// Turns the chosen regulation variant into its coefficient by the digit before a dot: a text with
// "5." gives 0.85. The result is returned and also stored in FKofKofAfNorm, which is reset first
// so that an empty choice leaves 0.
double TZorvan_Enrgo_Pasp::KofAutoreg()
{
    FKofKofAfNorm = 0;
    if (FMasterEn->FKofEfAvtoreg.isEmpty())
        return 0;
    static const double values[8] = {1.0, 0.95, 0.9, 0.9, 0.9, 0.85, 0.7, 0.5};
    const QString text = zorvan::UpperCase(FMasterEn->FKofEfAvtoreg);
    double value = 0;
    // The loop does not stop at the first hit: if the text contains several digits followed by a
    // dot, the highest one decides.
    for (int digit = 0; digit <= 7; ++digit)
        if (text.contains(QString::number(digit) + QLatin1Char('.')))
            value = values[digit];
    FKofKofAfNorm = value;
    return value;
}

// The house type text begins with its number, and only that first character selects the
// coefficient, so the wording after it may change freely.
double TZorvan_Enrgo_Pasp::BettaH()
{
    const QString& type = FMasterEn->FTipZdanRash;
    // This test must come before type[0], since an empty string has no first character.
    if (type.isEmpty()) {
        warnOnce(EnergoPaspUnitState().TipZdanWarned,
            QStringLiteral("Не указан тип здания, не возможно получить коэффициент, учитывающий дополнительное "
                           "теплопотребление системы отопления"));
        return 0;
    }
    double value = 0;
    switch (type[0].unicode()) {
    case '0': value = 1.13; break;
    case '1': value = 1.11; break;
    case '2': value = 1.07; break;
    case '3': value = 1.05; break;
    case '4': value = 1.0; break;
    default: value = 0; break;
    }
    FKofUchetaDopNorm = value;
    return value;
}

// The order of the tests matters: an empty answer gives 0 for each kind, then kinds 0 and 3 give 1
// whatever the answer is. For kinds 1 and 2, "Нет" gives 1 and an unrecognised answer gives 0.
double TZorvan_Enrgo_Pasp::DopPotForOrient() const
{
    const QString& answer = FMasterEn->FDopPotForOrient;
    if (answer.isEmpty())
        return 0;
    const int kind = GetTypeZdan();
    if (kind == 0 || kind == 3)
        return 1;
    const bool yes = answer == QStringLiteral("Да");
    const bool no = answer == QStringLiteral("Нет");
    if (kind == 1)
        return yes ? 1.13 : no ? 1 : 0;
    if (kind == 2)
        return yes ? 1.1 : no ? 1 : 0;
    return 0;
}

// The table of one edition: the residential rows by storeys (with the area tables of
// low buildings), the purpose tables for the others.
// Returns the norm's table the value came from: 8 (low houses by their area) or 9.
static int NormTable(TZorvan_Enrgo_Pasp& aPasp, int aEdition, int aPurpose, int aN)
{
    // The heading is written before any lookup, so it appears in the protocol even when no value
    // is found. The index needs an edition from 1 to 4.
    aPasp.Protokol << QString::fromUtf8(kTableHeading[aEdition - 1]);
    // q and p are references to the object's fields, so assigning them is how results leave this
    // function. A branch that assigns nothing leaves the zeros set by GetYear.
    double& q = aPasp.FKomplNormUdRashNorm;
    double& p = aPasp.FKomplNormUdRashNorm2;
    if (aPurpose == 0) {
        // This placement matters only for 4 and 5 storeys, where such houses are rated by area
        // instead of by a fixed row.
        const bool detached = aPasp.FFunkRameshZastr == QStringLiteral("Отдельностоящее")
            || aPasp.FFunkRameshZastr == QStringLiteral("Блокированное");
        int table = 9;
        // Takes q from the area table and changes the returned table number to 8 through the
        // captured reference. It leaves p alone, so each caller settles p itself.
        const auto fromArea = [&](int n) {
            table = 8;
            if (const TAreaTable* area = AreaTable(aEdition, n))
                q = AreaValue(*area, aPasp.FPloshPom);
        };
        if (aN >= 1 && aN <= 3) {
            fromArea(aN);
            p = 0;
        } else if (aN == 4 || aN == 5) {
            static const TQP row4[3] = {{72, 26.5}, {59.5, 21.5}, {51, 18.5}};
            // Edition 1 has an area table for 4 storeys but none for 5, so a detached five-storey
            // house takes the fixed 85 and 31 here.
            if (aEdition == 1) {
                if (aN == 4 && detached) {
                    fromArea(4);
                    p = 0;
                } else {
                    q = 85;
                    p = 31;
                }
            } else {
                // The fixed row is set first, then q alone is replaced for a detached or block
                // house. In edition 2, 5 storeys and 300 m² give q = 98 - 13 / 150 * 50, about
                // 93.7, while p stays 21.5.
                q = row4[aEdition - 2].q;
                p = row4[aEdition - 2].p;
                if (detached)
                    fromArea(aN);
            }
        } else if (aN >= 6 || (aN == 0 && aEdition > 1)) {
            // An unknown storey count is treated as 12, the last column. In edition 1 this branch
            // is not entered for 0, so both values stay zero.
            const TQP row = ResidentialRow(aEdition, aN == 0 ? 12 : aN);
            q = row.q;
            p = row.p;
        }
        return table;
    }
    const TPurposeRow* row = PurposeRow(aPurpose, aEdition);
    if (!row)
        return 0;
    // Edition 1 gives no value without a storey count, except for purposes 2 and 5, which then use
    // the last column.
    if (aN == 0 && aEdition == 1 && aPurpose != 2 && aPurpose != 5)
        return 0;
    // The purpose tables fill only p; q stays 0 for these buildings.
    p = (*row)[PurposeColumn(aN)];
    return 9;
}

// Computes both norm values for edition aData and the text naming their source. The order is
// fixed: reset, table lookup, then the reduction for a high FGsop, then the source text, which
// depends on the final values.
void TZorvan_Enrgo_Pasp::GetYear(int aData)
{
    const int purpose = NaznachNumber(FMasterEn->FNaznach);
    const int n = KolEtj();
    FKomplNormUdRashNorm = 0;
    FKomplNormUdRashNorm2 = 0;
    FKomplNormIstochnik.clear();
    // The fields are already cleared at this point, so the exception leaves no values from an
    // earlier calculation behind.
    if (aData == 0)
        throw EZorvanException(QStringLiteral("Неустановленна дата выпуска проекта"));
    // An edition outside 1 to 4 gives table 0 and zero values without an exception, and no source
    // text is written.
    const int table = aData >= 1 && aData <= 4 ? NormTable(*this, aData, purpose, n) : 0;
    // The norm's table of low houses has no value outside its column's areas: say so.
    if (purpose == 0 && n >= 1 && n <= 3 && aData >= 1 && aData <= 4 && FKomplNormUdRashNorm == 0 && FPloshPom > 0) {
        // This pointer hides the int of the same name for the length of the block. Example: two
        // storeys and 80 m² in edition 1 is below the first point, 100, so q is 0 and the message
        // names 100 as the start of the table.
        if (const TAreaTable* table = AreaTable(aData, n)) {
            const double first = table->points.begin()->s;
            const double last = std::prev(table->points.end())->s;
            addRed(zorvan::Format(FPloshPom < first
                    ? QStringLiteral("Нормируемый удельный расход тепловой энергии не определяется: "
                                     "таблица нормы для %d-этажных домов начинается с площади %s м², "
                                     "площадь квартир %s м². Проверьте этажность и площадь квартир.")
                    : QStringLiteral("Нормируемый удельный расход тепловой энергии не определяется: "
                                     "таблица нормы для %d-этажных домов заканчивается площадью %s м², "
                                     "площадь квартир %s м². Проверьте этажность и площадь квартир."),
                {n, zorvan::FloatToStr(FPloshPom < first ? first : last), zorvan::FloatToStr(FPloshPom)}));
        }
    }
    // Logged before the reduction below, so this line shows the values as the table gave them.
    addProt(zorvan::Format(QStringLiteral("Этажей: %d Удельный расход тепловой энергии: <B>%2.1f [%2.1f]</B>"),
        {n, FKomplNormUdRashNorm, FKomplNormUdRashNorm2}));
    // Exactly 8000 is not reduced. Above it both values lose 5 %, for example 140 becomes 133; the
    // old ones are kept so that the protocol can show the arithmetic.
    if (FGsop > 8000) {
        const double old1 = FKomplNormUdRashNorm;
        const double old2 = FKomplNormUdRashNorm2;
        FKomplNormUdRashNorm = old1 - old1 * 0.05;
        FKomplNormUdRashNorm2 = old2 - old2 * 0.05;
        addProt(
            QStringLiteral("<B>ГСОП > 8000</B> нормированный удельный показатель теплопоступления уменьшаем на 5 %"));
        addProt(zorvan::Format(QStringLiteral("%2.1f - (%2.1f *0,05)=%2.1f"), {old1, old1, FKomplNormUdRashNorm}));
        addProt(zorvan::Format(QStringLiteral("%2.1f - (%2.1f *0,05)=%2.1f"), {old2, old2, FKomplNormUdRashNorm2}));
    }
    // In words, which norm, table and edition gave the value, so that a reader sees why
    // two passports of one house may differ.
    if (table != 0 && (FKomplNormUdRashNorm > 0 || FKomplNormUdRashNorm2 > 0)) {
        static const char* const editions[4]
            = {"", " с понижением на 15 % (для проектов с 2011 г., приказ Минрегиона России от 28.05.2010 № 262)",
                " с понижением на 30 % (для проектов с 2016 г., приказ Минрегиона России от 28.05.2010 № 262)",
                " с понижением на 40 % (для проектов с 2020 г., приказ Минрегиона России от 28.05.2010 № 262)"};
        // The index aData - 1 is valid here because a non-zero table is only returned for editions
        // 1 to 4.
        FKomplNormIstochnik = QStringLiteral("по табл. %1 СНиП 23-02-2003").arg(table)
            + QString::fromUtf8(editions[aData - 1])
            + (FGsop > 8000 ? QStringLiteral(", уменьшено на 5 % при ГСОП более 8000") : QString());
        addProt(QStringLiteral("Нормируемый удельный расход принят ") + FKomplNormIstochnik);
    }
}
