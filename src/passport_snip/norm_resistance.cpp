// Required reduced heat-transfer resistances of the envelope by SNiP 23-02-2003:
// the energy-saving rule R = a·Dd + b, or the sanitary rule
// R = n·(tint − text)/(Δtn·αint) with αint = 8.7 where the indoor temperature is
// 12 °C or less, and for some purposes always.
#include "passport_snip/energo_pasp.h"

#include <algorithm>
#include <cmath>

#include "model/constructions.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"

namespace {

QString F3(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.###"), aValue);
}

// How the sanitary rule's Δtn is found.
enum class TDelta {
    None, // the case computes nothing
    Fixed, // a fixed number
    Dew, // tint − td
    DewCap7, // min(tint − td, 7)
    DewCap6, // min(tint − td, 6)
    Dew08, // 0.8·(tint − td)
    Dew08Cap6, // 0.8·min(tint − td, 6)
};

// One cell of the rule table: the energy-saving coefficients (none when a is empty)
// and the sanitary Δtn used at tint ≤ 12 °C (or always without coefficients).
struct TCell {
    // The coefficients are kept as text so that the protocol can print them as written. F3 keeps
    // three decimals and would turn 0.00035 into 0. Num converts them for the calculation.
    const char* a = nullptr;
    const char* b = nullptr;
    TDelta delta = TDelta::None;
    const char* fixed = nullptr;
};

// Cell with energy-saving coefficients; the last two arguments describe the sanitary fallback for
// cool buildings.
constexpr TCell E(const char* a, const char* b, TDelta d = TDelta::None, const char* f = nullptr)
{
    return {a, b, d, f};
}
// Cell without coefficients: the sanitary rule with a fixed Δtn applies at any indoor temperature.
// Column H of the tables consists of these.
constexpr TCell S(const char* f)
{
    return {nullptr, nullptr, TDelta::Fixed, f};
}
constexpr TCell SD(TDelta d)
{
    return {nullptr, nullptr, d, nullptr};
}

// One table row. Here n multiplies the temperature difference in the sanitary rule only; the
// energy-saving rule does not use it.
struct TKind {
    const char* name;
    double n;
    // Columns A, B, W, P, H.
    TCell cells[5];
};

// Rows 1, 6, 7, 8, 11 to 16 follow the general rule; windows, skylights, doors, warm
// attics and technical underfloors have their own code below.
const TKind kWall {"Стена наружная", 1,
    {E("0.00035", "1.4", TDelta::Fixed, "4"), E("0.0003", "1.2", TDelta::Fixed, "4.5"), E("0.0003", "1.2", TDelta::Dew),
        E("0.0002", "1.0", TDelta::DewCap7), S("12")}};
// Column W shows the capped form: at tint = 12 and a dew point of 4 the difference 8 is cut to 6
// and Δtn is 0.8·6 = 4.8. With text = -28 that gives 40/(4.8·8.7) = 0.958.
const TKind kCover {"Покрытие (в том числе вентилируемое наружным воздухом)", 1,
    {E("0.0005", "2.2", TDelta::Fixed, "3"), E("0.0004", "1.6", TDelta::Fixed, "4"),
        E("0.0004", "1.6", TDelta::Dew08Cap6), E("0.00025", "1.5", TDelta::Dew08), S("12")}};
const TKind kAtticPiece {"Перекр. чердачное с кровлей из штучных материалов", 1,
    {E("0.00045", "1.9", TDelta::Fixed, "3"), E("0.00035", "1.3", TDelta::Fixed, "4"),
        E("0.00035", "1.3", TDelta::Dew08), E("0.0002", "1.0", TDelta::Dew08Cap6), S("12")}};
// Differs from the row above in two places: n is 0.9, and the fixed Δtn of column B is 3 where the
// other has 4.
const TKind kAtticRolled {"Перекр. чердачное (с кровлей из рулонных материалов)", 0.9,
    {E("0.00045", "1.9", TDelta::Fixed, "3"), E("0.00035", "1.3", TDelta::Fixed, "3"),
        E("0.00035", "1.3", TDelta::Dew08), E("0.0002", "1.0", TDelta::Dew08Cap6), S("12")}};
// Five floor rows share these cells and differ only in n. A change here alters them all, and also
// the technical underfloor, which borrows its cells from kBelowGround.
#define ZORVAN_BASEMENT_CELLS                                                                                          \
    {                                                                                                                  \
        E("0.00045", "1.9", TDelta::Fixed, "2"), E("0.00035", "1.3", TDelta::Fixed, "2.5"),                            \
            E("0.00035", "1.3", TDelta::Fixed, "2.5"), E("0.0002", "1.0", TDelta::Fixed, "2.5"), S("2.5")              \
    }
const TKind kBelowGround {
    "Перекр. над неотапл. техническим подпольем, расположенное ниже уровня земли", 0.4, ZORVAN_BASEMENT_CELLS};
const TKind kColdNoWalls {"Перекр. над холодным (без ограждающих стенок) подпольем", 1, ZORVAN_BASEMENT_CELLS};
// Serves three kinds at once: the floor over a cold basement, over an underfloor with enclosing
// walls and over a cold storey. That is why it carries no single name.
const TKind kColdOpen {nullptr, 0.9, ZORVAN_BASEMENT_CELLS};
const TKind kLightOpenings {"Перекр. над неотапл. подв. со световыми проемами в стенах", 0.75, ZORVAN_BASEMENT_CELLS};
const TKind kNoOpenings {"Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня земли", 0.6,
    ZORVAN_BASEMENT_CELLS};
#undef ZORVAN_BASEMENT_CELLS
// Takes the energy-saving coefficients of the covering and the Δtn values of the basement floors.
const TKind kDriveway {"Перекр. над проездом", 1,
    {E("0.0005", "2.2", TDelta::Fixed, "2"), E("0.0004", "1.6", TDelta::Fixed, "2.5"),
        E("0.0004", "1.6", TDelta::Fixed, "2.5"), E("0.00025", "1.5", TDelta::Fixed, "2.5"), S("2.5")}};

// Index into TKind::cells, in the order A, B, W, P, H. A purpose without a group gives -1, so
// whoever indexes the cells must rule that out first.
int Column(TNaznachGroup aGroup)
{
    switch (aGroup) {
    case TNaznachGroup::A: return 0;
    case TNaznachGroup::B: return 1;
    case TNaznachGroup::W: return 2;
    case TNaznachGroup::P: return 3;
    case TNaznachGroup::H: return 4;
    default: return -1;
    }
}

double Num(const char* aText)
{
    return QString::fromLatin1(aText).toDouble();
}

// Δtn of a sanitary cell with its protocol text.
struct TDeltaValue {
    double value = 0;
    QString text;
};

// Returns the number together with the text that shows it, so that the protocol prints the Δtn
// that was used. A cell without a delta gives 0 and an empty text, which store would report as a
// zero divisor. For DewCap7, tint = 10 and a dew point of 1 give 9, cut to 7.
TDeltaValue DeltaOf(const TCell& aCell, double aTint, double aTd)
{
    const double diff = aTint - aTd;
    switch (aCell.delta) {
    case TDelta::Fixed: return {Num(aCell.fixed), QString::fromLatin1(aCell.fixed)};
    case TDelta::Dew:
        return {diff, QStringLiteral("(") + F3(aTint) + QStringLiteral("-") + F3(aTd) + QStringLiteral(")")};
    case TDelta::DewCap7: return {std::min(diff, 7.0), F3(std::min(diff, 7.0))};
    case TDelta::DewCap6: return {std::min(diff, 6.0), F3(std::min(diff, 6.0))};
    case TDelta::Dew08: return {0.8 * diff, QStringLiteral("0.8*") + F3(diff)};
    case TDelta::Dew08Cap6: return {0.8 * std::min(diff, 6.0), QStringLiteral("0.8*") + F3(std::min(diff, 6.0))};
    default: return {};
    }
}

} // namespace

// One run of NormTeplPok: what its steps share, under the names they had as the locals
// of one long function (the passport's own members through p), and the steps, called
// in their order by NormTeplPok.
class TZorvan_Enrgo_Pasp::TХодНормТеплПок {
public:
    // The run holds references, not copies: results go straight into the passport, and the
    // counters and asked flags in the shared state carry over from one run to the next.
    explicit TХодНормТеплПок(TZorvan_Enrgo_Pasp& aPasp)
        : p(aPasp)
        , state(EnergoPaspUnitState())
    {
    }

    bool Шаги1_3_Назначение();
    void Шаг4_КонструкцииКаталога();
    void Шаг4_ОбщееПравило(QString& aField, const QString& aPrefix, const TKind& kind);
    void Шаг4_Фонарь();
    void Шаг4_ВходнаяДверь();
    void Шаг5_ОкноБалконнаяДверь();
    void Шаг5_Витраж();
    void Шаг6_ПерекрТеплогоЧердака();
    void Шаг6_ПерекрТехподполья();

    void store(QString& aField, const QString& aPrefix, double aNumerator, double aDivisor, const QString& aFormula,
        double aFactor = 1);
    void energyRule(QString& aField, const QString& aPrefix, const char* a, const char* b);
    void sanitary(QString& aField, const QString& aPrefix, double n, const TCell& cell);
    void windowCoefficients();
    void windowLine(const QString& aPrefix, const QString& aField);
    bool designTemperature(const QString& aText, bool& aAsked, const QString& aQuestion, double& aTc);
    void reduced(QString& aField, const QString& aPrefix, const char* a, const char* b, double tc);
    void warmAtticSanitary(const QString& aPrefix, double tc, const TDeltaValue& d);

    TZorvan_Enrgo_Pasp& p;
    TEnergoPaspUnitState& state;
    int purpose = -1;
    TNaznachGroup group = TNaznachGroup::None;
    // -1 means that the purpose has no column; cells must not be indexed then.
    int col = -1;
    double gsop = 0;
    double tint = 0;
    double text = 0;
    // True above 12 °C, where the energy-saving rule applies.
    bool energy = false;
    // Window coefficients, set by windowCoefficients and read by the window and stained glass
    // steps and by windowLine.
    double aw = 0;
    double bw = 0;
};

// Fills the normative fields that GetTrPrKof12 later reads. Without a purpose or a project it ends
// at once, and the normative fields keep what they held.
void TZorvan_Enrgo_Pasp::NormTeplPok()
{
    TХодНормТеплПок ход(*this);
    if (!ход.Шаги1_3_Назначение())
        return;
    ход.Шаг4_КонструкцииКаталога();
}

bool TZorvan_Enrgo_Pasp::TХодНормТеплПок::Шаги1_3_Назначение()
{
    // 1. Nothing is normalized without a purpose.
    if (p.FMasterEn->FNaznach.isEmpty() || !p.Zorvan_Obj)
        return false;
    // 2. The purpose number and its group.
    purpose = NaznachNumber(p.FMasterEn->FNaznach);
    // The steps build on each other: the number gives the group, and the group gives the column.
    // The number itself is kept as well, because the entrance door treats purpose 7 separately.
    group = NaznachGroup(purpose);
    col = Column(group);
    gsop = p.FGsop;
    tint = p.FSredTZdan;
    text = p.FTempB;
    // Strictly greater, so a building at exactly 12 °C falls under the sanitary rule.
    energy = tint > 12;
    // 3. The window coefficients.
    aw = 0;
    bw = 0;
    return true;
}

// Stores R, or 0 with a red line when a divisor of the rule is zero.
void TZorvan_Enrgo_Pasp::TХодНормТеплПок::store(QString& aField, const QString& aPrefix, double aNumerator,
    double aDivisor, const QString& aFormula, double aFactor)
{
    // The zero is stored before the message is put together, because the message prints the
    // field's text. A dew point equal to the indoor temperature, for instance, leads here through
    // a Δtn of 0.
    if (zorvan::IsZero(aDivisor)) {
        p.setNorm(aField, 0);
        p.addRed(aPrefix + aField + QStringLiteral(" - знаменатель равен нулю, проверьте температуры: ") + aFormula);
        return;
    }
    // The formula is ready-made text from the caller and is not derived from these numbers, so a
    // change to the calculation must be made in both. aFactor has to appear in that text as well.
    p.setNorm(aField, aFactor * aNumerator / aDivisor);
    p.addProt(aPrefix + aField + QStringLiteral("=") + aFormula);
}

void TZorvan_Enrgo_Pasp::TХодНормТеплПок::energyRule(
    QString& aField, const QString& aPrefix, const char* a, const char* b)
{
    // A wall in column A with 5000 degree-days needs 0.00035·5000 + 1.4 = 3.15. Nothing is divided
    // here, so no zero check is needed.
    p.setNorm(aField, Num(a) * gsop + Num(b));
    p.addProt(aPrefix + aField + QStringLiteral("=") + QString::fromLatin1(a) + QStringLiteral("*") + F3(gsop)
        + QStringLiteral("+") + QString::fromLatin1(b));
}

void TZorvan_Enrgo_Pasp::TХодНормТеплПок::sanitary(QString& aField, const QString& aPrefix, double n, const TCell& cell)
{
    // With n = 0.9, tint = 12, text = -28 and a fixed Δtn of 3, the result is 0.9·40/(3·8.7) =
    // 1.379. The dew point matters only to the cells whose Δtn depends on it.
    const TDeltaValue d = DeltaOf(cell, tint, p.TochkaRosi());
    store(aField, aPrefix, n * (tint - text), d.value * 8.7,
        F3(n) + QStringLiteral("*(") + F3(tint) + QStringLiteral("-") + F3(text) + QStringLiteral(")/(") + d.text
            + QStringLiteral("*8.7)"));
}

// 4. Every construction of the catalogue, in its order, by its kind; a kind whose area
// is 0 computes nothing.
void TZorvan_Enrgo_Pasp::TХодНормТеплПок::Шаг4_КонструкцииКаталога()
{
    // Several constructions may lead to the same field: both cold attic kinds write one, and so do
    // the floors over cold spaces and basements. Each pass overwrites the one before, so the last
    // construction in catalogue order decides the stored normative.
    const TAllOgragKonstr& catalogue = *p.Zorvan_Obj->AllOgragKonstr();
    const TSnipKindMap kinds = p.EnvelopeKinds();
    for (int i = 0; i < catalogue.Count(); ++i) {
        const QString kind = kinds.value(catalogue.Items(i));
        // Kinds are matched by their full spelling, as listed in SnipEnvelopeKinds. If a name is
        // changed there and not here, the construction drops through all the branches without a
        // normative and without a message.
        const auto is = [&kind](const char* name) { return kind == QString::fromUtf8(name); };
        if (is("Стена наружная")) {
            if (p.FGeomStenRas != 0)
                Шаг4_ОбщееПравило(p.FTeplStenNorm, QStringLiteral("Стена наружная нормир - "), kWall);
        } else if (is("Окно, балконная дв.")) {
            // No column check is needed for windows and stained glass: an unknown group leaves
            // both coefficients at 0, and R comes out as 0.
            if (p.FGeomOkoBalkDverRas != 0)
                Шаг5_ОкноБалконнаяДверь();
        } else if (is("Витраж")) {
            if (p.FGeomVitageiRas != 0)
                Шаг5_Витраж();
        } else if (is("Фонарь")) {
            // The column is tested here because the skylight step does not test it and would take
            // an unknown group for one with the ordinary coefficient.
            if (p.FGeomFonarRas != 0 && col >= 0)
                Шаг4_Фонарь();
        } else if (is("Входная дверь, ворота") || is("Входная дверь в одноквартирный дом")) {
            // The door step indexes the wall's cells directly, so the column has to be valid
            // before the call.
            if (p.FGeomVhDverVorotRas != 0 && col >= 0)
                Шаг4_ВходнаяДверь();
        } else if (is("Покрытие (в том числе вентилируемое наружным воздухом)")) {
            if (p.FGeomPokrRas != 0)
                Шаг4_ОбщееПравило(p.FTeplPokrSovmNorm,
                    QStringLiteral("Покрытие (в том числе вентилируемое наружным воздухом) нормир - "), kCover);
        } else if (is("Перекр. чердачное с кровлей из штучных материалов")) {
            if (p.FGeomCherdPerHolRas != 0)
                Шаг4_ОбщееПравило(p.FTeplCherdPerHolNorm,
                    QStringLiteral("Перекр. чердачное с кровлей из штучных материалов нормир - "), kAtticPiece);
        } else if (is("Перекр. чердачное (с кровлей из рулонных материалов)")) {
            if (p.FGeomCherdPerHolRas != 0)
                Шаг4_ОбщееПравило(p.FTeplCherdPerHolNorm,
                    QStringLiteral("Перекр. чердачное (с кровлей из рулонных материалов) нормир - "), kAtticRolled);
        } else if (is("Перекр. теплого чердака")) {
            if (p.FGeomPerTeplCherdRas != 0)
                Шаг6_ПерекрТеплогоЧердака();
        } else if (is("Перекр. техподполья (технического подвала)")) {
            // This step indexes its cells without a check of its own, hence the test of the
            // column; the warm attic above chooses by group and does nothing for an unknown one.
            if (p.FGeomPerTehPodpolRas != 0 && col >= 0)
                Шаг6_ПерекрТехподполья();
        } else if (is("Перекр. над неотапл. техническим подпольем, расположенное ниже уровня земли")) {
            if (p.FGeomPerTehPodpolRas != 0)
                Шаг4_ОбщееПравило(p.FTeplPerTehpodpolNorm,
                    QStringLiteral(
                        "Перекр. над неотапл. техническим подпольем, расположенное ниже уровня земли нормир - "),
                    kBelowGround);
        } else if (is("Перекр. над холодным (без ограждающих стенок) подпольем")) {
            if (p.FGeomPerNeotPodRas != 0)
                Шаг4_ОбщееПравило(p.FTeplPerNeotPodvNorm,
                    QStringLiteral("Перекр. над холодным (без ограждающих стенок) подпольем нормир - "), kColdNoWalls);
        } else if (is("Перекр. над холодным подвалом, сообщающимся с наружным воздухом")
            || is("Перекр. над холодным (с ограждающими стенками) подпольем") || is("Перекр. над холодным этажом")) {
            if (p.FGeomPerNeotPodRas != 0)
                Шаг4_ОбщееПравило(p.FTeplPerNeotPodvNorm, QStringLiteral("Перекр. над холодным нормир - "), kColdOpen);
        } else if (is("Перекр. над неотапл. подв. со световыми проемами в стенах")) {
            if (p.FGeomPerNeotPodRas != 0)
                Шаг4_ОбщееПравило(p.FTeplPerNeotPodvNorm,
                    QStringLiteral("Перекр. над неотапл. подв. со световыми проемами в стенах нормир - "),
                    kLightOpenings);
        } else if (is("Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня земли")) {
            if (p.FGeomPerNeotPodRas != 0)
                Шаг4_ОбщееПравило(p.FTeplPerNeotPodvNorm,
                    QStringLiteral("Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня "
                                   "земли нормир - "),
                    kNoOpenings);
        } else if (is("Перекр. над проездом")) {
            if (p.FGeomPerProezdRas != 0)
                Шаг4_ОбщееПравило(p.FTeplPerProezdNorm, QStringLiteral("Перекр. над проездом нормир - "), kDriveway);
        }
    }
}

// The general rule of a kind's row: the energy-saving coefficients, or the sanitary rule.
void TZorvan_Enrgo_Pasp::TХодНормТеплПок::Шаг4_ОбщееПравило(QString& aField, const QString& aPrefix, const TKind& kind)
{
    if (col < 0)
        return;
    const TCell& cell = kind.cells[col];
    // Coefficients are used above 12 °C, or at any temperature if the cell has no sanitary Δtn to
    // fall back on. The rest goes to the sanitary rule: a wall in column H has no coefficients and
    // gets Δtn = 12 even in a warm building.
    if (cell.a && (energy || cell.delta == TDelta::None))
        energyRule(aField, aPrefix, cell.a, cell.b);
    else if (cell.delta != TDelta::None)
        sanitary(aField, aPrefix, kind.n, cell);
}

// The energy-saving form is used at any indoor temperature. With 5000 degree-days the result is
// 0.125 + 0.25 = 0.375, or 0.125 + 0.15 = 0.275 for group P.
void TZorvan_Enrgo_Pasp::TХодНормТеплПок::Шаг4_Фонарь()
{
    energyRule(
        p.FTeplFonarNorm, QStringLiteral("Фонарь нормир - "), "0.000025", group == TNaznachGroup::P ? "0.15" : "0.25");
}

// A door needs 0.6 of the wall's sanitary resistance, also in buildings above 12 °C. Groups W, P
// and H use the wall's own Δtn, while A and B get fixed values. In group A with tint = 20 and text
// = -28 that is 0.6·48/(4·8.7) = 0.828.
void TZorvan_Enrgo_Pasp::TХодНормТеплПок::Шаг4_ВходнаяДверь()
{
    // A copy, because the cell may be replaced below and the table must stay as it is.
    TCell cell = kWall.cells[col];
    if (group == TNaznachGroup::A)
        cell = S("4");
    else if (group == TNaznachGroup::B)
        cell = S(purpose == 7 ? "12" : "4.5");
    const TDeltaValue d = DeltaOf(cell, tint, p.TochkaRosi());
    store(p.FTeplVhDverVorotNorm, QStringLiteral("Входная дверь, ворота нормир - "), tint - text, d.value * 8.7,
        QStringLiteral("0.6*(1*(") + F3(tint) + QStringLiteral("-") + F3(text) + QStringLiteral(")/(") + d.text
            + QStringLiteral("*8.7))"),
        0.6);
}

// 5. Windows, balcony doors and stained glass: R = a_w·Dd + b_w by the purpose group.
void TZorvan_Enrgo_Pasp::TХодНормТеплПок::windowCoefficients()
{
    // The coefficients are members that survive from one construction to the next, so they are
    // reset for a group that matches no case.
    aw = 0;
    bw = 0;
    switch (group) {
    case TNaznachGroup::A:
        // The three ranges join without a jump: at 6000 degree-days the first two formulas both
        // give 0.6, and at 8000 the last two both give 0.7. Changing one pair of coefficients
        // alone would break this.
        if (gsop < 6000) {
            aw = 0.000075;
            bw = 0.15;
        } else if (gsop <= 8000) {
            aw = 0.00005;
            bw = 0.3;
        } else {
            aw = 0.000025;
            bw = 0.5;
        }
        break;
    case TNaznachGroup::B:
    case TNaznachGroup::W:
    case TNaznachGroup::H:
        aw = 0.00005;
        bw = 0.2;
        break;
    case TNaznachGroup::P:
        aw = 0.000025;
        bw = 0.2;
        break;
    default: break;
    }
}

// The coefficient is printed with six decimals, since three would show 0.000075 as 0. Call it
// after windowCoefficients and after the field is set, because it prints both.
void TZorvan_Enrgo_Pasp::TХодНормТеплПок::windowLine(const QString& aPrefix, const QString& aField)
{
    p.addProt(aPrefix + F3(gsop) + QStringLiteral("*") + zorvan::FormatFloat(QStringLiteral("0.######"), aw)
        + QStringLiteral("+") + F3(bw) + QStringLiteral("=") + aField);
}

// The windows' line is written once per calculation.
void TZorvan_Enrgo_Pasp::TХодНормТеплПок::Шаг5_ОкноБалконнаяДверь()
{
    windowCoefficients();
    p.setNorm(p.FTeplOkonBalDverNorm, aw * gsop + bw);
    // The counter advances for each window construction, but the value is the same for them all,
    // so one line is enough. The value itself is stored every time.
    if (++state.OknCount == 1)
        windowLine(QStringLiteral("Окно, балконная дв. нормир - "), p.FTeplOkonBalDverNorm);
}

void TZorvan_Enrgo_Pasp::TХодНормТеплПок::Шаг5_Витраж()
{
    windowCoefficients();
    p.setNorm(p.FTeplVitrageiNorm, aw * gsop + bw);
    windowLine(QStringLiteral("Витраж - "), p.FTeplVitrageiNorm);
}

// 6. The design temperature of a warm attic or technical underfloor; empty asks once
// per wizard start and leaves the field as it was.
bool TZorvan_Enrgo_Pasp::TХодНормТеплПок::designTemperature(
    const QString& aText, bool& aAsked, const QString& aQuestion, double& aTc)
{
    // Returns false for an empty field, and the caller then skips the normative. The flag is set
    // before the dialog opens, so later constructions of the same kind return quietly. The
    // question goes into the protocol as a red line only when the dialog returns 100.
    if (aText.isEmpty()) {
        if (aAsked)
            return false;
        aAsked = true;
        zorvan::TaskDialogRequest request;
        request.title = QStringLiteral("Энергопаспорт. Расчет...");
        request.content = aQuestion;
        request.buttons = {QStringLiteral("Продолжить")};
        request.icon = zorvan::MessageKind::Warning;
        if (zorvan::UserInteraction().TaskDialog(request).result == 100)
            p.addRed(aQuestion);
        return false;
    }
    // Text that is present but not a number stops the calculation with an exception, unlike an
    // empty field. aTc is written only after a successful parse.
    const std::optional<double> value = zorvan::ParseFloat(aText);
    if (!value)
        throw EZorvanException(
            QStringLiteral("\"%1\" не является допустимым значением числа с плавающей точкой").arg(aText));
    aTc = *value;
    return true;
}

// Warm attics and technical underfloors: R = n·(a·Dd + b) with
// n = (tint − tc)/(tint − text).
void TZorvan_Enrgo_Pasp::TХодНормТеплПок::reduced(
    QString& aField, const QString& aPrefix, const char* a, const char* b, double tc)
{
    // The opening bracket is missing on purpose: the red line below supplies it in front of this
    // text.
    const QString formula = F3(tint) + QStringLiteral("-") + F3(tc) + QStringLiteral(")/(") + F3(tint)
        + QStringLiteral("-") + F3(text) + QStringLiteral(")");
    if (zorvan::IsZero(tint - text)) {
        p.setNorm(aField, 0);
        p.addRed(aPrefix + aField + QStringLiteral(" - знаменатель равен нулю, проверьте температуры: (") + formula);
        return;
    }
    // With tint = 20, tc = 5 and text = -28 the factor is 15/48 = 0.3125. For the coefficients
    // 0.00045 and 1.9 and 5000 degree-days, the table's 4.15 becomes 1.297.
    const double k = (tint - tc) / (tint - text);
    p.setNorm(aField, k * (Num(a) * gsop + Num(b)));
    p.addProt(aPrefix + aField + QStringLiteral("=") + F3(k) + QStringLiteral("*(") + QString::fromLatin1(a)
        + QStringLiteral("*") + F3(gsop) + QStringLiteral("+") + QString::fromLatin1(b) + QStringLiteral(")"));
}

void TZorvan_Enrgo_Pasp::TХодНормТеплПок::warmAtticSanitary(const QString& aPrefix, double tc, const TDeltaValue& d)
{
    // The printed formula multiplies by (tint − text) and divides by it again. The two cancel, so
    // the calculation starts from tint − tc and has no such divisor to check. For tint = 10, tc =
    // 4 and Δtn = 6 it gives 6/(0.8·6·8.7) = 0.144.
    store(p.FTeplPerTeplCherdNorm, aPrefix, tint - tc, 0.8 * d.value * 8.7,
        QStringLiteral("(") + F3(tint) + QStringLiteral("-") + p.FRasTempTeplCherd + QStringLiteral(")/(") + F3(tint)
            + QStringLiteral("-") + F3(text) + QStringLiteral(")*(") + F3(tint) + QStringLiteral("-") + F3(text)
            + QStringLiteral(")/(0.8*") + d.text + QStringLiteral("*8.7)"));
}

void TZorvan_Enrgo_Pasp::TХодНормТеплПок::Шаг6_ПерекрТеплогоЧердака()
{
    double tc = 0;
    if (designTemperature(p.FRasTempTeplCherd, state.TeplCherdAsked,
            QStringLiteral("Для расчета норм. показателя - \"Перекр. теплого чердака\" необходимо ввести "
                           "значения - \"Расчетная температура теплого чердака\" в Мастере Энергопаспорта"),
            tc)) {
        const QString prefix = QStringLiteral("Перекр. теплого чердака нормир - ");
        switch (group) {
        case TNaznachGroup::A:
            // At 12 °C or below, groups A, B and W have no rule in this step, and the field keeps
            // its value. Group P has a sanitary fallback, and H uses the sanitary rule at any
            // temperature.
            if (energy)
                reduced(p.FTeplPerTeplCherdNorm, prefix, "0.00045", "1.9", tc);
            break;
        case TNaznachGroup::B:
        case TNaznachGroup::W:
            if (energy)
                reduced(p.FTeplPerTeplCherdNorm, prefix, "0.00035", "1.3", tc);
            break;
        case TNaznachGroup::P:
            if (energy)
                reduced(p.FTeplPerTeplCherdNorm, prefix, "0.0002", "1.0", tc);
            else
                // The sanitary rule brings its own 0.8: Δtn here is the capped difference.
                warmAtticSanitary(prefix, tc, DeltaOf(SD(TDelta::DewCap6), tint, p.TochkaRosi()));
            break;
        case TNaznachGroup::H: warmAtticSanitary(prefix, tc, {12, QStringLiteral("12")}); break;
        default: break;
        }
    }
}

// Above 12 °C the table value is scaled by the underfloor's design temperature; otherwise, and in
// column H, the sanitary rule applies with n = 0.4. That rule does not use the design temperature,
// yet the field must be filled in to get this far. For H with tint = 10 and text = -28 it gives
// 0.4·38/(2.5·8.7) = 0.699.
void TZorvan_Enrgo_Pasp::TХодНормТеплПок::Шаг6_ПерекрТехподполья()
{
    double tc = 0;
    if (designTemperature(p.FRasTempTehpodpol, state.TehpodpolAsked,
            QStringLiteral("Для расчета норм. показателя - \"Перекр. техподполья (технического подвала)\" "
                           "необходимо ввести значения - \"Расчетная температура техподполья\" в Мастере "
                           "Энергопаспорта"),
            tc)) {
        const QString prefix = QStringLiteral("Перекр. техподполья (технического подвала) нормир - ");
        const TCell& cell = kBelowGround.cells[col];
        if (cell.a && energy)
            reduced(p.FTeplPerTehpodpolNorm, prefix, cell.a, cell.b, tc);
        else
            sanitary(p.FTeplPerTehpodpolNorm, prefix, 0.4, cell);
    }
}

// Depends on the normatives stored by NormTeplPok. Walls of 100 m² at 3.15 and a basement floor of
// 60 m² at 4.15 with n = 0.6 give 31.75 + 8.67 = 40.42; with a factor of 1.1 and 160 m² in all,
// the result is 0.278. Without an envelope area it returns 0, which KmtrNorm reports.
double TZorvan_Enrgo_Pasp::GetTrPrKof12() const
{
    if (FGeomObshPlNarOgrKonRas == 0)
        return 0;
    // Counted as K_m^tr is counted, with the normatives in place of the design
    // resistances: the same β and the same n of each slab. A warm attic's or technical
    // underground's normative already holds its n (n·R of the table), so n·A/R of it is
    // A/R of the table, as the envelope meeting every normative would give.
    const struct {
        double area;
        // Points at the passport's own text field, so the value is read as it stands at the time
        // of the call.
        const QString* norm;
        double n;
    } groups[] = {{FGeomStenRas, &FTeplStenNorm, 1}, {FGeomOkoBalkDverRas, &FTeplOkonBalDverNorm, 1},
        {FGeomVitageiRas, &FTeplVitrageiNorm, 1}, {FGeomFonarRas, &FTeplFonarNorm, 1},
        {FGeomVhDverVorotRas, &FTeplVhDverVorotNorm, 1}, {FGeomPokrRas, &FTeplPokrSovmNorm, 1},
        {FGeomPerProezdRas, &FTeplPerProezdNorm, 1}, {FGeomPerTeplCherdRas, &FTeplPerTeplCherdNorm, m_nWarmAttic},
        {FGeomCherdPerHolRas, &FTeplCherdPerHolNorm, m_nColdAttic},
        {FGeomPerTehPodpolRas, &FTeplPerTehpodpolNorm, m_nTechUnderfloor},
        {FGeomPerNeotPodRas, &FTeplPerNeotPodvNorm, m_nBasement}, {FGeomPolGruntRas, &FTeplPolGruntNorm, 1}};
    double sum = 0;
    for (const auto& g : groups) {
        // A group without a normative is left out of the sum, just as Kmtr leaves out one without
        // a resistance. Its area still counts in the total below.
        if (g.area == 0 || g.norm->isEmpty() || *g.norm == QStringLiteral("0"))
            continue;
        const std::optional<double> r = zorvan::ParseFloat(*g.norm);
        if (!r)
            throw EZorvanException(
                QStringLiteral("\"%1\" не является допустимым значением числа с плавающей точкой").arg(*g.norm));
        // Catches zeros written in another form, such as "0.00", which the text comparison above
        // lets through.
        if (*r != 0)
            sum += g.n * g.area / *r;
    }
    return DopPotForOrient() * sum / FGeomObshPlNarOgrKonRas;
}
