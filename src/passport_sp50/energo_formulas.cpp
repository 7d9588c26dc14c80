// The formulas of appendix G: air exchange, heat protection, energy balance, norm and
// class. Each guards its divisions; a degenerate input gives 0 instead of an infinity.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "layers/enclosure_heat_calc.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/passport_catalogues.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::Format;

namespace {

// A null protocol is allowed everywhere in the calculations: the line is dropped and the
// arithmetic runs the same, so callers pass their pointer on without checking it.
void написать(const std::shared_ptr<IZorvanAddToProtocol>& aПротокол, const QString& aText)
{
    if (aПротокол)
        aПротокол->AddToProtocol(aText);
}

// Stores a number together with the formula text that explains it. The cell is optional, so a
// formula can be called just for its return value.
void вЯчейку(const std::shared_ptr<IFieldValue>& aЯчейка, double aValue, const QString& aФормула)
{
    if (!aЯчейка)
        return;
    aЯчейка->SetDouble(aValue);
    aЯчейка->SetФормулаРасчёта(aФормула);
}

// βv below 0.01 means the user left it out: the usual 0.85 is taken.
double коэфСниженияОбъема(double aBv)
{
    // Negative entries also fall below the limit and become 0.85, so for ordinary numbers the
    // result is at least 0.01 and the formulas below may divide by it without a check of their
    // own.
    return aBv < 0.01 ? 0.85 : aBv;
}

// The envelope sum n·A/Ro over the three parts of the building, interior constructions left out.
double суммаФрагментов(IВсеКонструкции& aВсе, const std::shared_ptr<IZorvanAddToProtocol>& aПротокол)
{
    double sum = 0;
    for (int i = 0; i < aВсе.GetКоличество(); ++i) {
        const std::shared_ptr<IКонструкция> konstr = aВсе.GetКонструкция(i);
        // Null entries are stepped over and interior constructions are dropped before the three
        // calls, so they add nothing to the sum.
        if (!konstr || konstr->GetВнутрение())
            continue;
        // One construction can contribute through all three parts, so the results are added and
        // not chosen between. Each call gets the protocol, which makes this also the order in
        // which their lines can appear.
        sum += konstr->nAdivRoОсновнойЧасти(aПротокол);
        sum += konstr->nAdivRoТехничПомещЛЛУ(aПротокол);
        sum += konstr->nAdivRoПодвальнойЧасти(aПротокол);
    }
    return sum;
}

// Both envelope functions below ask this first. It covers a null list as well as an empty one, so
// the pointer may be dereferenced after it returns true.
bool естьКонструкции(const std::shared_ptr<IВсеКонструкции>& aВсе)
{
    return aВсе && aВсе->GetКоличество() > 0;
}

} // namespace

// Marks a protocol line as a problem, for instance when a missing volume forces a result of 0. The
// tags are HTML, so the text is meant for a display that renders them.
QString TZorvanEnergoCalc::КраснаяСтрока(const QString& aText)
{
    return QStringLiteral("<FONT color=\"#FF0000\">") + aText + QStringLiteral("</FONT>");
}

double TZorvanEnergoCalc::ВысотаСекции(IСекцияЗдания& aСекция, double aВысотаДоВытяжнойШахты)
{
    // The section's own height wins from 0.1 m upward. With 0.05 m entered, the shared height up
    // to the exhaust shaft is taken, and that one is returned unchecked, even when it is 0.
    const double own = aСекция.GetВысота();
    return own >= 0.1 ? own : aВысотаДоВытяжнойШахты;
}

// ---- Air exchange and infiltration ---------------------------------------------------------------

double TZorvanEnergoCalc::CalcY(double aTv)
{
    // Specific weight of air by its temperature in °C: 3463 / 293 = 11.82 at 20 °C and 3463 / 268
    // = 12.92 at −5 °C. The double argument makes the division a floating one, and the temperature
    // must stay above −273.
    return 3463 / (273 + aTv);
}

double TZorvanEnergoCalc::CalcDP(double k, double aTv, double aTn, double aСкоростьВетра, double aВысотаДоВытяжШахты)
{
    // Colder air is heavier, so in winter yн exceeds yв and the first term below is positive.
    const double yн = CalcY(aTn);
    const double yв = CalcY(aTv);
    // The height term and the wind term are added. With k = 0.28, 30 m, 20 °C inside, −5 °C
    // outside and 3 m/s: 0.28 · 30 · 1.1025 = 9.26, plus 0.03 · 12.92 · 9 = 3.49, gives 12.75. Air
    // warmer outside than inside makes the first term negative, so the total can fall below 0;
    // CalcGinf handles that.
    return k * aВысотаДоВытяжШахты * (yн - yв) + 0.03 * yн * aСкоростьВетра * aСкоростьВетра;
}

double TZorvanEnergoCalc::CalcПерепадДавленДвери(
    double aTv, double aСредняяТемпОтопитПериода, double aСкоростьВетра, double aВысотаДоВытяжШахты)
{
    // Doors differ from windows only in the share of the height: 0.55 here against 0.28 there. For
    // the conditions worked through in CalcDP this gives 21.68 instead of 12.75.
    return CalcDP(0.55, aTv, aСредняяТемпОтопитПериода, aСкоростьВетра, aВысотаДоВытяжШахты);
}

double TZorvanEnergoCalc::CalcПерепадДавленОкон(
    double aTv, double aСредняяТемпОтопитПериода, double aСкоростьВетра, double aВысотаДоВытяжШахты)
{
    // Same formula as for the doors with the smaller share 0.28; the wind term is identical in
    // both.
    return CalcDP(0.28, aTv, aСредняяТемпОтопитПериода, aСкоростьВетра, aВысотаДоВытяжШахты);
}

double TZorvanEnergoCalc::CalcGinf(
    double aВоздухопроницание, double aПлощадь, double aПерепадДавлен, TТипОграждения aТипОграждения)
{
    // Without resistance there is nothing to divide by; air does not leak in against a
    // negative pressure difference (and a fractional power of it is no number).
    if (aВоздухопроницание <= 0.01 || !(aПерепадДавлен > 0))
        return 0;
    // Area over resistance is the leakage at a difference of 10, where both powers below equal 1.
    // For 100 m² and a resistance of 0.5 the ratio is 200; at a difference of 12.75 windows then
    // give 200 · 1.176 = 235 and doors 200 · 1.129 = 226.
    const double ratio = aПлощадь / aВоздухопроницание;
    switch (aТипОграждения) {
    // The exponents are written with doubles on purpose: 2 / 3 in integers is 0 and would turn the
    // power into 1 for every pressure.
    case TТипОграждения::тоОкно: return ratio * std::pow(aПерепадДавлен / 10, 2.0 / 3.0);
    case TТипОграждения::тоДверь: return ratio * std::pow(aПерепадДавлен / 10, 1.0 / 2.0);
    // Kinds other than windows and doors add no infiltration.
    default: return 0;
    }
}

int TZorvanEnergoCalc::CalcNinf(double aNv)
{
    // The negated comparison also catches a NaN. Without ventilation hours the infiltration runs
    // through all 168 hours of the week.
    if (!(aNv > 0.1))
        return 168;
    // Ventilation round the week leaves no hours for infiltration alone.
    if (!(aNv < 168))
        return 0;
    // The two returns above keep the difference between 0 and 168, so the cast cannot overflow.
    // Fractions are cut, not rounded: 60 hours leave 108, and 60.5 hours leave 107.
    return static_cast<int>(std::trunc(168 - aNv));
}

double TZorvanEnergoCalc::CalcGSOP(double aTv, double aTot, double aZot)
{
    // Degree-days of the heating period: (20 − (−3)) · 200 = 4600. The result is not clamped, so a
    // period warmer than the rooms comes out negative, and code that divides by it has to check
    // for zero itself.
    return (aTv - aTot) * aZot;
}

namespace {

// Design occupancy in m² of total area per resident; 0 when it is not known (no
// residents or no area).
double Заселенность(int aMj, double aAобщ)
{
    // Zero stands for "not known", which ПлотноеЗаселение has to tell apart from a really small
    // area per person.
    return aMj > 0 && aAобщ > 0 ? aAобщ / aMj : 0;
}

// SP 50.13330.2012 appendix Г: dwellings with less than 20 m² of total area per person
// are ventilated by 3 m³/h per m² of living area.
bool ПлотноеЗаселение(int aMj, double aAобщ)
{
    const double заселенность = Заселенность(aMj, aAобщ);
    // The first test keeps unknown occupancy out of the dense case. 1500 m² for 100 people is 15
    // and counts as dense; exactly 20 does not.
    return заселенность > 0 && заселенность < 20;
}

} // namespace

double TZorvanEnergoCalc::CalcКолПриточВоздЖил(double aAj, double aHet, int aMj, double aAобщ)
{
    // Next to no living area means no flats to ventilate, whatever number of residents is given.
    if (aAj <= 0.1)
        return 0;
    // In the dense case only the living area matters and the number of residents drops out: 1000
    // m² needs 3000 m³/h.
    if (ПлотноеЗаселение(aMj, aAобщ))
        return 3 * aAj;
    // The larger of the flow by people and the flow by volume wins. With 40 residents, 1000 m² and
    // a height of 2.7 m it is the larger of 1200 and 945, so 1200. The literal 30.0 makes both
    // arguments double, which std::max needs to deduce one type.
    return std::max(30.0 * aMj, 0.35 * aHet * aAj);
}

// Lets a caller learn which of the two rules CalcКолПриточВоздЖил follows, through the same test,
// so an explanation cannot drift from the number.
bool TZorvanEnergoCalc::ВентиляцияПоПлощадиЖил(int aMj, double aAобщ)
{
    return ПлотноеЗаселение(aMj, aAобщ);
}

QString TZorvanEnergoCalc::СтрокаРасчетКолПриточВоздЖил(double aAj, double aHet, int aMj, double aAобщ)
{
    if (!(aAj > 0))
        return {};
    // Branches by the same test as CalcКолПриточВоздЖил; a change to one must be made in the other
    // or the printed formula will explain a different number.
    if (ПлотноеЗаселение(aMj, aAобщ)) {
        return Format(QStringLiteral("Расчетная заселенность %4.2f м2 общей площади на человека меньше 20 м2: "
                                     "Lвент = 3 * %4.2f = %4.0f м3/ч "),
            {Заселенность(aMj, aAобщ), aAj, 3 * aAj});
    }
    // Both candidates are printed, separated by a carriage return. The text does not say which of
    // them is larger; that choice is made in CalcКолПриточВоздЖил.
    return Format(QStringLiteral("Lвент1 = 30 * %d = %d м3/ч \rLвент2 = 0,35 * %4.2f * %4.2f = %4.0f м3/ч "),
        {aMj, 30 * aMj, aHet, aAj, 0.35 * aHet * aAj});
}

double TZorvanEnergoCalc::CalcСреднПлотнПритВозд(double aTot, PЯчейка aResultFieldValue)
{
    // Density of the supply air at the mean outdoor temperature: at −3 °C, 353 / 270 = 1.307
    // kg/m³. The temperature must stay above −273.
    const double result = 353 / (273 + aTot);
    вЯчейку(
        aResultFieldValue, result, Format(QStringLiteral("353 / [273 + (%3.1f(tот))] = %3.3f кг/м3"), {aTot, result}));
    return result;
}

double TZorvanEnergoCalc::CalcKratnVozdJil(double aLv, double aBv, double aVot, PЯчейка aResultFieldValue)
{
    const double bv = коэфСниженияОбъема(aBv);
    // Air flow over the reduced volume: 1200 / (3500 · 0.85) = 0.403 per hour. Without a volume
    // the rate is 0. The formula text gets bv, the factor really used, and not the raw entry.
    const double result = aVot > 0.1 ? aLv / (aVot * bv) : 0;
    вЯчейку(aResultFieldValue, result,
        Format(QStringLiteral("(Г.3 жил) (%3.3f(Lвент) / (%3.3f(Bv)) * %3.3f(Vот)) = %3.3f ч-1"),
            {aLv, bv, aVot, result}));
    return result;
}

double TZorvanEnergoCalc::CalcKratnVozdObsh(
    double aLv, double aNv, double aGinf, double aNinf, double aPv, double aBv, double aVot, PЯчейка aResultFieldValue)
{
    const double bv = коэфСниженияОбъема(aBv);
    double result = 0;
    // The formula divides by the volume and by the density, so both have to be present; otherwise
    // the rate stays 0. The two flows are averaged over the 168 hours of a week, and the
    // infiltration, a mass, is turned into a volume by the density. For 1000 m³/h over 60 hours
    // and 130.7 kg/h over 108 hours at 1.307 kg/m³: 357.1 + 64.3 = 421.4, and over 5000 · 0.85
    // that is 0.099.
    if (aVot > 0.1 && aPv > 0.01)
        result = ((aLv * aNv) / 168 + (aGinf * aNinf) / (168 * aPv)) / (aVot * bv);
    вЯчейку(aResultFieldValue, result,
        Format(QStringLiteral("(Г.3 обществ) ((%3.1f(Lвент) * %3.1f(Nвент)) / 168 + (%3.1f(Gинф) * %3.1f(Nинф)) / "
                              "(168 * %3.3f(Pv))) / (%3.3f(Bv) * %3.1f(Vот)) = %3.3f ч-1"),
            {aLv, aNv, aGinf, aNinf, aPv, bv, aVot, result}));
    return result;
}

double TZorvanEnergoCalc::CalcKratnVozdLLU(double aGinf, double aPv, double aBv, double aVot, PЯчейка aResultFieldValue)
{
    const double bv = коэфСниженияОбъема(aBv);
    double result = 0;
    // Stairs and lifts have infiltration round the whole week, so the two 168 cancel out. They are
    // kept so that the line has the same shape as the formula for public rooms and the printed
    // text.
    if (aVot > 0.1 && aPv > 0.01)
        result = ((aGinf * 168) / (168 * aPv)) / (aVot * bv);
    вЯчейку(aResultFieldValue, result,
        Format(QStringLiteral("(Г.3 ЛЛУ (ЖилЛК))  ((%3.3f(Gинф) * 168) / (168 * %3.3f(Pv))) / (%3.3f(Bv) * "
                              "%3.3f(Vот)) = %3.3f ч-1"),
            {aGinf, aPv, bv, aVot, result}));
    return result;
}

double TZorvanEnergoCalc::CalcСреднКратнВоздухообменаЗдания(
    double anj, double anobsh, double anLLU, double anjLk, PЯчейка aResultFieldValue)
{
    // A plain sum, not a mean. It gives the building's rate only when all four terms were divided
    // by the same volume before.
    const double result = anj + anobsh + anLLU + anjLk;
    вЯчейку(aResultFieldValue, result,
        Format(QStringLiteral("(Г.3) %3.3f(nж) + %3.3f(nобщ) + %3.3f(nЛЛУ)) + %3.3f(nЛК) = %3.3f ч-1"),
            {anj, anobsh, anLLU, anjLk, result}));
    return result;
}

double TZorvanEnergoCalc::CalcУдельнаяВентХаракт_2019(double ac, double aPv, double aLvent, double anvent, double aGinf,
    double aninf, double aVot, double aKef, PПротокол aПротокол, PЯчейка aResultFieldValue)
{
    double result = 0;
    if (aVot > 0.1) {
        // Heat recovery reduces only the ventilation term; infiltrated air bypasses it. With c =
        // 1, 1200 m³/h at 1.307 kg/m³ and 235 kg/h, both for 168 hours, no recovery and 3500 m³:
        // 0.28 · (1568.4 + 235) / 3500 = 0.144.
        result = 0.28 * ac * (aLvent * aPv * anvent * (1 - aKef) + aGinf * aninf) / (168 * aVot);
    } else {
        const QString text = Format(QStringLiteral("Невозможно посчитать \"Удельная вентиляционная характеристика "
                                                   "здания\", отапливаемый объем здания равен %2.2f"),
            {aVot});
        написать(aПротокол, КраснаяСтрока(text));
        if (aResultFieldValue)
            aResultFieldValue->SetФормулаРасчёта(text);
    }
    вЯчейку(aResultFieldValue, result,
        Format(QStringLiteral("0.28 * %3.1f(с) * (%3.1f(Lвент) * %3.3f(Pв) * %3.1f(nвент) * (1 - %3.1f(Kэф)) + "
                              "%3.1f(Gинф) * %3.0f(nинф))  / (168 * %3.0f(Vот))  = %3.3f Вт/(м3·°С)"),
            {ac, aLvent, aPv, anvent, aKef, aGinf, aninf, aVot, result}));
    return result;
}

namespace {

// 0.3 (0.1) for 1 to 3 floors, 0.45 (0.15) for 4 to 9, 0.6 (0.2) otherwise.
double поЭтажам(int aColFloors, double aLow, double aMid, double aHigh)
{
    // The last value covers everything outside 1 to 9, so a floor count of 0 or a negative one is
    // treated like a tall building.
    if (aColFloors >= 1 && aColFloors <= 3)
        return aLow;
    if (aColFloors >= 4 && aColFloors <= 9)
        return aMid;
    return aHigh;
}

} // namespace

double TZorvanEnergoCalc::CalcGinfJilLLU(double aOtaplObemZdan, double aBv, int aColFloors, bool aExitOut)
{
    double k = поЭтажам(aColFloors, 0.3, 0.45, 0.6);
    // Without the exit flag the factor is halved. For 1000 m³, βv = 0.85 and 5 floors: 850 · 0.45
    // = 382.5 with it and 191.25 without it.
    if (!aExitOut)
        k /= 2;
    return aOtaplObemZdan * коэфСниженияОбъема(aBv) * k;
}

double TZorvanEnergoCalc::CalcGinfObsh(double aOtaplObemZdan, double aBv, int aColFloors)
{
    // Public rooms use a third of the stairwell factors and have no exit rule: 1000 m³ in 5 floors
    // gives 850 · 0.15 = 127.5.
    return aOtaplObemZdan * коэфСниженияОбъема(aBv) * поЭтажам(aColFloors, 0.1, 0.15, 0.2);
}

double TZorvanEnergoCalc::CalcУдельнаяВентХаракт_2012(double ac, double an, double aBv, double aPv, double aKef)
{
    // The 2012 form works from one air change rate for the whole building, so recovery reduces all
    // of it, unlike the 2019 form. With c = 1, a rate of 0.4, βv = 0.85, 1.307 kg/m³ and no
    // recovery the result is 0.124.
    return aPv * (0.28 * ac * an * коэфСниженияОбъема(aBv)) * (1 - aKef);
}

// ---- Heat protection and energy balance --------------------------------------------------------

double TZorvanEnergoCalc::CalcОбщийКоэфТеплоперЗдания(
    std::shared_ptr<IВсеКонструкции> aВсеКонструкции, double aAn, PПротокол aПротокол)
{
    if (!естьКонструкции(aВсеКонструкции))
        return 0;
    написать(aПротокол, QStringLiteral("------"));
    написать(aПротокол, QStringLiteral("Считаем общий коэф. теплопередачи здания"));
    // The constructions may write their own lines while the sum is taken, so the call has to stay
    // between the heading and the result to keep the protocol readable.
    const double sum = суммаФрагментов(*aВсеКонструкции, aПротокол);
    double result = 0;
    // An envelope below 1 m² counts as missing. The result stays 0, and the closing line is still
    // written with the sum that was found.
    if (aAn < 1)
        написать(aПротокол, QStringLiteral("Ошибка! Сумма площадей наружных стен = 0"));
    else
        result = sum / aAn;
    написать(aПротокол,
        Format(
            QStringLiteral("Общий коэф. теплопередачи здания 1 / %2.2f(Ан) * %2.2f(сумма фрагментов n*Aф/Rо) = %2.3f"),
            {aAn, sum, result}));
    написать(aПротокол, QStringLiteral("------"));
    return result;
}

double TZorvanEnergoCalc::CalcУдельТеплХарЗдания(
    std::shared_ptr<IВсеКонструкции> aВсеКонструкции, double aVot, PПротокол aПротокол)
{
    if (!естьКонструкции(aВсеКонструкции))
        return 0;
    написать(aПротокол, QStringLiteral("------"));
    написать(aПротокол, QStringLiteral("Считаем удельную тепловую характеристику здания"));
    const double sum = суммаФрагментов(*aВсеКонструкции, aПротокол);
    double result = 0;
    if (aVot > 0.1) {
        // Same sum as in the overall heat transfer coefficient, but over the volume instead of the
        // envelope area. A sum of 1500 gives 0.75 over 2000 m² and 0.3 over 5000 m³; the ratio of
        // the two is the building's compactness, 0.4.
        result = sum / aVot;
    } else {
        написать(aПротокол,
            КраснаяСтрока(Format(QStringLiteral("Отапливаемый объем здания равен %2.2f м3: удельная "
                                                "теплозащитная характеристика здания принята равной 0"),
                {aVot})));
    }
    написать(aПротокол,
        Format(QStringLiteral("Удельная тепловая характеристика здания 1 / %2.2f(Vот) * %2.2f(сумма "
                              "фрагментов n*Aф/Rо) = %2.3f"),
            {aVot, sum, result}));
    написать(aПротокол, QStringLiteral("------"));
    return result;
}

double TZorvanEnergoCalc::CalcУдельТеплХарЗданияНорм(double aVot, double aГСОП, PПротокол aПротокол)
{
    // SP 50.13330.2012 item 5.5 has two forms: buildings of more than 960 m³ and the small
    // ones, whose norm falls with the cube root of the volume. The two meet at 960 m³
    // within half a percent.
    const bool small = aVot <= 960;
    // Falls to zero or below only for degree-days under about −4692, but the test that follows
    // protects the division in that case too.
    const double denominator = 0.00013 * aГСОП + 0.61;
    double result = 0;
    if (aVot > 0.1 && denominator > zorvan::kZeroTolerance) {
        // At 4600 degree-days the denominator is 1.208. For 960 m³ the two forms give 0.398 and
        // 0.400, and for 8000 m³ the second gives (0.16 + 0.112) / 1.208 = 0.225.
        result = small ? 4.74 / (denominator * std::cbrt(aVot)) : (0.16 + 10 / std::sqrt(aVot)) / denominator;
    } else {
        написать(aПротокол,
            КраснаяСтрока(Format(QStringLiteral("Нормируемая теплозащитная характеристика здания не "
                                                "определена: отапливаемый объем %2.2f м3, ГСОП %2.0f"),
                {aVot, aГСОП})));
    }
    // The printed formula follows the same flag as the calculation, so the text shows the form
    // that was chosen even when the result stayed 0.
    if (small) {
        написать(aПротокол,
            Format(QStringLiteral("Нормируемая ТЕПЛОЗАЩИТНАЯ ХАРАКТЕРИСТИКА ЗДАНИЯ 4.74 / ((0.00013 * %2.0f + 0.61) "
                                  "* Cbrt(%2.2f)) = %3.2f"),
                {aГСОП, aVot, result}));
    } else {
        написать(aПротокол,
            Format(QStringLiteral("Нормируемая ТЕПЛОЗАЩИТНАЯ ХАРАКТЕРИСТИКА ЗДАНИЯ (0.16 + (10 / "
                                  "Sqrt(%2.2f))) / (0.00013 * %2.0f + 0.61) = %3.2f"),
                {aVot, aГСОП, result}));
    }
    return result;
}

double TZorvanEnergoCalc::CalcБытовТепов1м2Жил(double aЗасКв)
{
    // The norm gives the two ends and the line between them; beyond them the end holds
    // (a line carried on would give more than 17 W/m² in crowded flats).
    if (!(aЗасКв > 20))
        return 17;
    if (!(aЗасКв < 45))
        return 10;
    // The slope is 7 W over 25 m², so the line meets both ends without a jump: 20 gives 17, 35
    // gives 12.8 and 45 gives 10.
    return 17 - 0.28 * (aЗасКв - 20);
}

QString TZorvanEnergoCalc::СтрокаБытовТепов1м2Жил(double aЗасКв)
{
    const QString заселенность = zorvan::FormatFloat(QStringLiteral("0.##"), aЗасКв);
    // The limits have to stay equal to those in CalcБытовТепов1м2Жил, because the two end cases
    // print their values as fixed text.
    if (!(aЗасКв > 20)) {
        return Format(QStringLiteral("Расчетная заселенность %s м2 на человека не больше 20 м2: qбыт = 17 Вт/м2"),
            {заселенность});
    }
    if (!(aЗасКв < 45)) {
        return Format(QStringLiteral("Расчетная заселенность %s м2 на человека не меньше 45 м2: qбыт = 10 Вт/м2"),
            {заселенность});
    }
    // The number comes from the calculation itself, so only the wording of this case can get out
    // of step with it.
    return Format(QStringLiteral("17 + (10 - 17) / (45 - 20) * (%s - 20) = %4.1f Вт/м2"),
        {заселенность, CalcБытовТепов1м2Жил(aЗасКв)});
}

namespace {

// Residential buildings and those the norm groups with them (hospitals, boarding
// homes, pre-school institutions) take the first row of the table of resistances.
bool группаЖилых(const QString& aТипЗдания)
{
    const TТипЗданияЛист types;
    const int index = IndexOfCatalogueItem(types, aТипЗдания);
    // These are positions in TТипЗданияЛист. Inserting or reordering entries there moves building
    // types to the other row of the table without any error here. Any other index is treated as a
    // public building.
    return index == 0 || index == 1 || index == 3 || index == 4;
}

} // namespace

double TZorvanEnergoCalc::НормСопротивленияТеплопередаче(
    const QString& aВид, double aГСОП, const QString& aТипЗдания, double aTв, double aTн)
{
    // Columns of the table: walls; roofs and slabs over passages; attic floors and
    // slabs over basements and undergrounds; windows; skylights.
    enum { кСтены = 0, кПокрытия = 1, кПерекрытия = 2, кОкна = 3, кФонари = 4, кДвери = -1, кНет = -2 };
    // Binds the enclosure's name, so each test below only lists the word stems to look for.
    const auto has = [&aВид](std::initializer_list<const char*> aSubs) { return zorvan::ContainsAnyText(aВид, aSubs); };
    int column = кНет;
    // The order of the tests decides names that match several of them. A slab over a passage also
    // contains "ПЕРЕК", but must take the roof column, so passages come first. A balcony door
    // contains "ДВЕР", yet is kept out of the doors and reaches the windows through "БАЛКОН".
    if (has({"ПРОЕЗД", "ЭРКЕР"}))
        column = кПокрытия;
    else if (has({"ФОНАР", "ЗЕНИТ"}))
        column = кФонари;
    else if (has({"ДВЕР", "ВОРОТ"}) && !has({"БАЛКОН"}))
        column = кДвери;
    else if (has({"ОКН", "ОКОН", "ОСТЕК", "ВИТРАЖ", "БАЛКОН"}))
        column = кОкна;
    else if (has({"ПОКР", "КРОВ"}))
        column = кПокрытия;
    else if (has({"ПЕРЕК", "ЧЕРД", "ПОДПОЛ", "ПОДВАЛ"}))
        column = кПерекрытия;
    else if (has({"СТЕН"}))
        column = кСтены;
    const bool жилое = группаЖилых(aТипЗдания);
    if (column == кДвери) {
        // 0.6 of n·(tв − tн)/(Δtн·αв) of the walls, n = 1, αв = 8.7.
        const double перепад = жилое ? 4 : 4.5;
        // For 20 °C inside and −25 °C outside: 0.6 · 45 / (4 · 8.7) = 0.776 for dwellings and
        // 0.690 for other buildings. The maximum keeps an outdoor temperature above the indoor one
        // from giving a negative resistance.
        return std::max(0.0, 0.6 * (aTв - aTн) / (перепад * 8.7));
    }
    // A name that matches no stem has no norm, and 0 says so.
    if (column == кНет)
        return 0;
    // The passport's own table (SP 50.13330.2012 table 3), R = a·ГСОП + b for the row of
    // the building's type; the layer window keeps its own table.
    struct TКоэф {
        double a, b;
    };
    // The entries follow the column values of the enum above and must keep their order. The window
    // entry of this row is a placeholder, because dwellings' windows are answered before the
    // lookup. For walls at 4600 degree-days: 0.00035 · 4600 + 1.4 = 3.01, and 2.58 in the other
    // row.
    static constexpr TКоэф kЖилые[] = {{0.00035, 1.4}, {0.0005, 2.2}, {0.00045, 1.9}, {0, 0}, {0.000025, 0.25}};
    static constexpr TКоэф kОбщественные[]
        = {{0.0003, 1.2}, {0.0004, 1.6}, {0.00035, 1.3}, {0.00005, 0.2}, {0.000025, 0.25}};
    if (жилое && column == кОкна) {
        // The note to the windows of the first row: three pieces by the degree-days.
        if (aГСОП < 6000)
            return 0.000075 * aГСОП + 0.15;
        if (aГСОП < 8000)
            return 0.00005 * aГСОП + 0.3;
        return 0.000025 * aГСОП + 0.5;
    }
    // Doors and unknown kinds have returned by now, so the column is a valid index from 0 to 4;
    // their negative values must not reach this line.
    const TКоэф k = (жилое ? kЖилые : kОбщественные)[column];
    return k.a * aГСОП + k.b;
}

double TZorvanEnergoCalc::CalcБытовТепов1м2Общ(double aТепловОднЧел, double aРасчКолЛюдей, double aВремяПрибывЛюдей,
    double aЗаполнПомещЛюдьми, double aУстанМощОсвещ, double aПродолжРабОсвещ, double aУстанМощОргТех,
    double aПродолжРабОргТех, double aДоляОдновремРабИсточТепл, double aПлощадь, PПротокол aПротокол,
    PЯчейка aResultFieldValue)
{
    const double area = aПлощадь;
    // The area is a divisor below. Without it the reason goes to the protocol and into the cell's
    // formula text, and the cell's number is not set here.
    if (area < 0.1) {
        const QString text = QStringLiteral(">>> Ошибка! Расчетная площадь общ.и адм.помещений = 0. Величину бытовых "
                                            "тепловыделений на 1 м2 площади для общественных и административных зданий "
                                            "не считаем!");
        написать(aПротокол, text);
        if (aResultFieldValue)
            aResultFieldValue->SetФормулаРасчёта(text);
        return 0;
    }
    // Entries under 10 W per person count as left out and become 90.
    const double qчел = aТепловОднЧел < 10 ? 90 : aТепловОднЧел;
    // A share under 0.1 likewise means not given and becomes 1, all equipment at once. Lighting is
    // entered as total power, while equipment is per m² and is multiplied by the area. With 90 W,
    // 50 people, 40 h, full occupancy, 2000 W of lighting for 50 h and 10 W/m² on 1000 m² for 40 h
    // at a share of 0.5: (180000 + 100000 + 200000) / 168000 = 2.86 W/m².
    const double u = aДоляОдновремРабИсточТепл < 0.1 ? 1 : aДоляОдновремРабИсточТепл;
    // Heat of people, W·h per week from the whole crowd, is spread over the area once,
    // like the lighting and the office equipment.
    const double result = (qчел * aРасчКолЛюдей * aВремяПрибывЛюдей * aЗаполнПомещЛюдьми
                              + aУстанМощОсвещ * aПродолжРабОсвещ + aУстанМощОргТех * area * aПродолжРабОргТех * u)
        / (168 * area);
    const QString text = Format(
        QStringLiteral("(%2.0f(q чел) * %2.2f(кол.сотр) * %2.1f(время.приб.)  * %2.2f(заполн.)) + (%2.2f(устан.мощ."
                       "освещ.) * %2.1f(продолж.раб.освещ)) + (%2.1f(уст.мощ.орг.тех) * %2.1f(площ) * "
                       "%2.2f(прод.раб.орг.тех) * %2.1f(доля.одновр.раб) )) / 168 * %2.0f(площ.) = %3.2f Вт/м2"),
        {qчел, aРасчКолЛюдей, aВремяПрибывЛюдей, aЗаполнПомещЛюдьми, aУстанМощОсвещ, aПродолжРабОсвещ, aУстанМощОргТех,
            area, aПродолжРабОргТех, u, area, result});
    написать(aПротокол,
        Format(QStringLiteral("Величина бытовых тепловыд. на 1 м2 площади для общест. и адм. зданий: %s"), {text}));
    вЯчейку(aResultFieldValue, result, text);
    return result;
}

double TZorvanEnergoCalc::CalcУдельнаяХарактБытовТепов(
    double aqb, double aAj, double aAp, double aVot, double aTv, double aTot, PЯчейка aResultFieldValue)
{
    // The larger of the two areas stands for the whole building, and equal areas count as public.
    // The heat aqb should therefore belong to the same kind of rooms.
    const bool жилая = aAj > aAp;
    const double area = жилая ? aAj : aAp;
    const double difference = aTv - aTot;
    double result = 0;
    // The temperature difference is a divisor as well as the volume. 12.8 W/m² on 1000 m², 20 °C
    // inside, −3 °C outside and 3500 m³: 12800 / 80500 = 0.159.
    if (aVot > 0.1 && !zorvan::IsZero(difference))
        result = aqb * area / (difference * aVot);
    вЯчейку(aResultFieldValue, result,
        Format(QStringLiteral("(%3.1f(qбыт) * %3.0f(%s)) / (%3.1f(Vот) * (%3.1f(tв) - (%3.1f(tот))))  = %3.3f "
                              "Вт/(м3·°С)"),
            {aqb, area, жилая ? QStringLiteral("Аж") : QStringLiteral("Ар"), aVot, aTv, aTot, result}));
    return result;
}

double TZorvanEnergoCalc::CalcУдельнаяХарактТеплопСолнцРад(double aQgod, double aVot, double aGCOP)
{
    // Both factors of the divisor are tested, since their product would hide which of them is
    // missing. A solar gain of 200000 with 3500 m³ and 4600 degree-days gives 0.144.
    if (!(aVot > 0.1) || zorvan::IsZero(aGCOP))
        return 0;
    return 11.6 * aQgod / (aVot * aGCOP);
}

double TZorvanEnergoCalc::CalcКоэфПолезИспользТеплопоступ(double aКрег, double anv, PЯчейка aResultFieldValue)
{
    // The faster the air changes, the less of the gains is used: 0.9 / (1 + 0.5 · 0.4) = 0.75.
    const double result = aКрег / (1 + 0.5 * anv);
    вЯчейку(aResultFieldValue, result,
        // Every input as the calculation took it, so a reader reproduces the result.
        Format(QStringLiteral("(Г.1а) %s(Крег) / (1 + 0,5 * %s(nв)) = %3.3f"),
            {zorvan::FormatFloat(QStringLiteral("0.###"), aКрег), zorvan::FormatFloat(QStringLiteral("0.#####"), anv),
                result}));
    return result;
}

double TZorvanEnergoCalc::CalcУдельнаяХарактРасхТеплЭнергОтопВент_2019(
    double aKob, double aKvent, double aBкпи, double aKbit, double aKrad, PЯчейка aResultFieldValue)
{
    // Losses less the usable part of the gains: 0.3 + 0.144 − 0.75 · (0.159 + 0.144) = 0.217.
    // Nothing clamps it, so large gains can make the result negative.
    const double result = aKob + aKvent - aBкпи * (aKbit + aKrad);
    вЯчейку(aResultFieldValue, result,
        Format(QStringLiteral("%3.3f(kоб) + %3.3f(kвент) - %3.3f(Bкпи) * (%3.3f(kбыт) + %3.3f(kрад))  = %3.3f "
                              "Вт/(м3·°С)"),
            {aKob, aKvent, aBкпи, aKbit, aKrad, result}));
    return result;
}

double TZorvanEnergoCalc::CalcРасхТеплЭнергОтопВент(
    double aGCOP, double aVot, double aУдельнаяХарактРасхТеплЭнергОтопВент, PЯчейка aResultFieldValue)
{
    // The factor 0.024 is 24 hours a day over 1000 watts in a kilowatt, which turns degree-days
    // into kWh. With 4600 degree-days, 3500 m³ and 0.217 it gives about 83850 kWh a year.
    const double result = 0.024 * aGCOP * aVot * aУдельнаяХарактРасхТеплЭнергОтопВент;
    вЯчейку(aResultFieldValue, result,
        Format(QStringLiteral("0.024 * %2.1f * %2.2f * %2.2f  = %2.2f кВт·ч/год"),
            {aGCOP, aVot, aУдельнаяХарактРасхТеплЭнергОтопВент, result}));
    return result;
}

double TZorvanEnergoCalc::CalcОбщиеТеплПотери(
    double aGCOP, double aVot, double aKob, double aKvent, PЯчейка aResultFieldValue)
{
    // Losses alone, with no gains taken off: the same building with 0.3 + 0.144 gives about 171560
    // kWh a year.
    const double result = 0.024 * aGCOP * aVot * (aKob + aKvent);
    вЯчейку(aResultFieldValue, result,
        Format(QStringLiteral("0.024 * %2.1f * %2.2f * (%2.2f + %2.2f)  = %2.2f кВт·ч/год"),
            {aGCOP, aVot, aKob, aKvent, result}));
    return result;
}

double TZorvanEnergoCalc::CalcУдельныйРасхТеплЭнергОтопВент(double aРасхТеплЭнергОтопВент, double aAot)
{
    return aAot > 0.1 ? aРасхТеплЭнергОтопВент / aAot : 0;
}

double TZorvanEnergoCalc::CalcКоэфСнижТеплпостТеплоИнерцОхл(double aGCOP)
{
    // A straight line without limits: 0.7 at 1000 degree-days and 0.79 at 4600. It would pass 1
    // above 13000.
    return 0.7 + 0.000025 * (aGCOP - 1000);
}

double TZorvanEnergoCalc::CalcУдельнаяХарактРасхТеплЭнергОтопВент_2012(
    double aKob, double aKvent, double aKbit, double aKrad, double aGSOP, double aE, double aBh, double aEar)
{
    const double дзета = CalcКоэфСнижТеплпостТеплоИнерцОхл(aGSOP);
    // The control factor aEar acts on the gains only, while aE and aBh scale the whole balance.
    // With 0.3, 0.124, gains of 0.303, 4600 degree-days, aEar = 0.95, aE = 0.1 and aBh = 1.13:
    // (0.424 − 0.227) · 0.9 · 1.13 = 0.200.
    return (aKob + aKvent - (aKbit + aKrad) * дзета * aEar) * (1 - aE) * aBh;
}

// ---- Norm, class and verdicts ----------------------------------------------------------------------

double TZorvanEnergoCalc::CalcНормирУдельХарактРасхТеплЭнергии(
    const QString& aTipZdan, double aAot, int aColEt, double aГСОП)
{
    const TТипЗданияЛист types;
    return types.GetУдельнХарактерРасходаЭнерг(aTipZdan, aAot, aColEt, aГСОП);
}

QString TZorvanEnergoCalc::CalcКлассЭнергоСбер(double aqтр, double aqрас)
{
    // Without a norm there is no deviation to classify.
    if (!(aqтр > 0.01) || !std::isfinite(aqрас))
        return {};
    long long d = 0;
    try {
        // The deviation from the norm is rounded to whole percent before it is compared, so the
        // class limits are integers. A use of 0.217 against a norm of 0.29 is −25.2, rounded to
        // −25, class B. Halves go to the even number: −14.5 becomes −14 and falls into C+, while
        // −15.5 becomes −16 and stays in B.
        d = zorvan::RoundHalfEven(static_cast<long double>(aqрас * 100 / aqтр - 100));
    } catch (const std::range_error&) {
        // A deviation too large to round to an integer yields no class, the same answer as a
        // missing norm.
        return {};
    }
    // The tests run from best to worst, and each relies on the ones before it for its lower limit,
    // so their order must not change. −60 itself is already A+.
    if (d < -60)
        return QStringLiteral("А++");
    if (d <= -50)
        return QStringLiteral("A+");
    if (d <= -40)
        return QStringLiteral("A");
    if (d <= -30)
        return QStringLiteral("B+");
    if (d <= -15)
        return QStringLiteral("B");
    if (d <= -5)
        return QStringLiteral("C+");
    if (d <= 5)
        return QStringLiteral("C");
    if (d <= 15)
        return QStringLiteral("C-");
    if (d <= 50)
        return QStringLiteral("D");
    return QStringLiteral("E");
}

QString TZorvanEnergoCalc::CalcСоотвествуетПроект(const QString& aКлассЭнергоСбер)
{
    // Every class at or better than the normative level complies.
    static const char* const kСоответствуют[] = {"А++", "A+", "A", "B+", "B", "C+", "C"};
    // The names have to match those CalcКлассЭнергоСбер returns, letter for letter, including the
    // alphabet the letters come from. An empty class matches none of them and ends as a refusal.
    for (const char* klass : kСоответствуют) {
        if (zorvan::SameText(aКлассЭнергоСбер, QString::fromUtf8(klass)))
            return QStringLiteral("Да");
    }
    return QStringLiteral("Нет");
}

QString TZorvanEnergoCalc::ОценкаОболочки(double aУдельТеплХар, double aУдельТеплХарНорм)
{
    // A missing norm gets its own sentence, which also keeps the division below away from zero.
    if (!(aУдельТеплХарНорм > 0.01)) {
        return Format(QStringLiteral("Нормируемая удельная теплозащитная характеристика здания не определена (%4.3f), "
                                     "оценить оболочку невозможно."),
            {aУдельТеплХарНорм});
    }
    // Reaching the norm exactly satisfies it.
    if (aУдельТеплХарНорм >= aУдельТеплХар) {
        return Format(QStringLiteral("Удельная теплозащитная характеристика здания (%4.3f) меньше нормируемой величины "
                                     "(%4.3f), оболочка удовлетворяет нормативным требованиям."),
            {aУдельТеплХар, aУдельТеплХарНорм});
    }
    // The excess is cut to whole percent: 0.45 against 0.40 is 12.5 and prints 12. An excess under
    // one percent prints 0 although the norm is missed.
    const double excess = std::trunc(aУдельТеплХар * 100 / aУдельТеплХарНорм - 100);
    // Converting a double that does not fit a long long is undefined in C++, so infinities and
    // huge values are replaced by 0 before the cast.
    const long long percent = std::isfinite(excess) && std::fabs(excess) < 1e15 ? static_cast<long long>(excess) : 0;
    return Format(QStringLiteral("Удельная теплозащитная характеристика здания (%4.3f) больше нормируемой величины "
                                 "(%4.3f) на %d%%, оболочка не удовлетворяет нормативным требованиям."),
        {aУдельТеплХар, aУдельТеплХарНорм, percent});
}
