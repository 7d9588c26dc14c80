// The appendix G formulas, each against numbers worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "doubles.h"
#include "model/adapters.h"
#include "model/constructions.h"
#include "model/passport_data.h"
#include "passport_sp50/energo_calc.h"

namespace {

using C = TZorvanEnergoCalc;
using zorvan::test::LinesSink;

// Hands out a fresh cell of kind kDouble, the output argument of the formulas. Several tests reuse
// one cell for many calls, so a check of its value or text refers to the latest call that wrote to
// it; inserting a call between a calculation and its check changes what is checked.
std::shared_ptr<IFieldValue> doubleCell()
{
    return std::make_shared<TZorvanEnData::TFieldValue>(TZorvanEnData::TFieldValue::kDouble);
}

// Opening tag of the lines the formulas mark as errors. It is matched both as the exact start of a
// line and as a filter that counts marked lines.
const QString kRed = QStringLiteral("<FONT color=\"#FF0000\">");

TEST(AirFormulas, SpecificWeightPressureAndDensity)
{
    // 3463.0 keeps the division in floating point; 3463 / 293 on two ints would give 11. The tight
    // tolerance compares with the same expression in doubles, while the loose one on the next line
    // compares with a figure rounded to three decimals.
    EXPECT_NEAR(C::CalcY(20), 3463.0 / 293, 1e-12); // 11.819
    EXPECT_NEAR(C::CalcY(20), 11.819, 5e-4);
    // Δp = k·H·(γн − γв) + 0.03·γн·v²; tн −3.1: γн = 3463/269.9 = 12.8307; γв(20) = 11.8191.
    const double yн = 3463 / 269.9, yв = 3463.0 / 293;
    // The arguments are inner temperature, outer temperature, wind speed, height. Traced: 0.55 ·
    // 30 · 1.0116 = 16.691 plus 0.03 · 12.8307 · 16 = 6.159 gives 22.850 for doors. With 0.28 the
    // first term falls to 8.497 and windows get 14.656; the wind term is the same for both.
    EXPECT_NEAR(C::CalcПерепадДавленДвери(20, -3.1, 4, 30), 0.55 * 30 * (yн - yв) + 0.03 * yн * 16, 1e-12);
    EXPECT_NEAR(C::CalcПерепадДавленОкон(20, -3.1, 4, 30), 0.28 * 30 * (yн - yв) + 0.03 * yн * 16, 1e-12);
    // 353 / 269.9 = 1.30789.
    auto cell = doubleCell();
    // The result leaves by two ways, the return value and the cell, and both have to carry the
    // density.
    EXPECT_NEAR(C::CalcСреднПлотнПритВозд(-3.1, cell), 1.308, 5e-4);
    EXPECT_NEAR(cell->AsDouble(), 353 / 269.9, 1e-12);
    // Rounding belongs to the text alone: it prints 1,308 while the cell holds the full quotient.
    // The negative temperature gets parentheses of its own, so the sum in the denominator stays
    // readable.
    EXPECT_EQ(cell->GetФормулаРасчёта(), QStringLiteral("353 / [273 + (-3,1(tот))] = 1,308 кг/м3"));
}

TEST(AirFormulas, Infiltration)
{
    using T = TТипОграждения;
    // Door: (2 / 0.5) · (40 / 10)^(1/2) = 8; window: 4 · 4^(2/3) = 10.0794.
    EXPECT_NEAR(C::CalcGinf(0.5, 2, 40, T::тоДверь), 8, 1e-12);
    // 4 · ∛16 is the same number as 4 · 4^(2/3), reached without std::pow, so the expected value
    // does not repeat the call it checks.
    EXPECT_NEAR(C::CalcGinf(0.5, 2, 40, T::тоОкно), 4 * std::cbrt(16.0), 1e-12);
    EXPECT_NEAR(C::CalcGinf(0.5, 2, 40, T::тоОкно), 10.079, 5e-4);
    // An outer wall has no infiltration rule, so the kind decides the result even though
    // resistance, area and pressure are all usable.
    EXPECT_EQ(C::CalcGinf(0.5, 2, 40, T::тоСтена), 0);
    // No resistance, a resistance under the presence threshold, a negative pressure difference.
    EXPECT_EQ(C::CalcGinf(0, 2, 40, T::тоДверь), 0);
    // Taken at face value this resistance would give (2 / 0.005) · 2 = 800, a hundred times the
    // first door, so a near-zero resistance has to be treated like a missing one.
    EXPECT_EQ(C::CalcGinf(0.005, 2, 40, T::тоДверь), 0);
    // std::pow of a negative base with the exponent 2/3 is NaN, and a NaN would spread through
    // every later sum. The sign of the pressure difference therefore has to be tested before the
    // power is taken.
    const double negative = C::CalcGinf(0.5, 2, -12, T::тоОкно);
    EXPECT_EQ(negative, 0);
    EXPECT_FALSE(std::isnan(negative));
}

TEST(AirFormulas, HoursDegreeDaysAndSupplyAir)
{
    // The week has 168 hours, and what ventilation leaves of them is infiltration time: 168 − 60 =
    // 108.
    EXPECT_EQ(C::CalcNinf(60), 108);
    EXPECT_EQ(C::CalcNinf(40.7), 127); // whole part of 127.3
    // 168 − 0.05 = 167.95 has the whole part 167, so the expected 168 shows that so short a
    // ventilation time counts as none.
    EXPECT_EQ(C::CalcNinf(0.05), 168);
    // More ventilation hours than a week has leaves no infiltration hours.
    EXPECT_EQ(C::CalcNinf(168), 0);
    EXPECT_EQ(C::CalcNinf(200), 0);
    // 168 − 1e30 does not fit an int, and converting such a double is undefined in C++. The limit
    // has to be applied before the whole part is taken.
    EXPECT_EQ(C::CalcNinf(1e30), 0);
    // (20 − (−3.1)) · 214 = 4943.4.
    EXPECT_NEAR(C::CalcGSOP(20, -3.1, 214), 4943.4, 1e-9);
    // max(30 · 35, 0.35 · 2.8 · 1000) = max(1050, 980); with 30 people max(900, 980).
    EXPECT_NEAR(C::CalcКолПриточВоздЖил(1000, 2.8, 35), 1050, 1e-9);
    EXPECT_NEAR(C::CalcКолПриточВоздЖил(1000, 2.8, 30), 980, 1e-9);
    // The rule per resident alone would still give 30 · 30 = 900 here. Without living area the
    // result must be 0, so the area is decisive before the maximum is formed.
    EXPECT_EQ(C::CalcКолПриточВоздЖил(0, 2.8, 30), 0);
    EXPECT_EQ(C::CalcКолПриточВоздЖил(0.05, 2.8, 30), 0); // below the presence threshold of areas
}

TEST(AirFormulas, SupplyAirOfDenselyOccupiedDwellings)
{
    // 1000 m² of living area, storey 2.8 m, 50 residents; the total area sets the
    // occupancy. Below 20 m² per person: 3 · 1000 = 3000 m³/h; from 20 on
    // max(30 · 50, 0.35 · 2.8 · 1000) = max(1500, 980) = 1500 m³/h.
    struct Case {
        // Divided by the 50 residents to get the occupancy, while the living area stays at 1000 m²
        // in each case. Only this number chooses between the two rules.
        double totalArea;
        double expected;
    };
    const Case cases[] = {
        {900, 3000}, // 18 m² per person
        {1000, 1500}, // 20 m² per person: not below 20
        {1350, 1500}, // 27 m² per person
        {0, 1500}, // no total area: occupancy unknown
    };
    // The total area is an optional fourth argument: the calls of the previous test leave it out
    // and get the maximum rule, the same outcome as the case with 0 here.
    for (const Case& c : cases)
        EXPECT_NEAR(C::CalcКолПриточВоздЖил(1000, 2.8, 50, c.totalArea), c.expected, 1e-9) << c.totalArea;
    // With no residents there is no occupancy to compare with 20, so the total area of 900 must
    // not lead to the 3 · 1000 rule. The maximum of 30 · 0 and 980 remains.
    EXPECT_NEAR(C::CalcКолПриточВоздЖил(1000, 2.8, 0, 900), 980, 1e-9) << "no residents: the larger rule";
    EXPECT_EQ(C::CalcКолПриточВоздЖил(0, 2.8, 50, 900), 0);

    // The printed text has to take the same branch as the calculation. At 900 / 50 = 18 m² per
    // person it names the occupancy and the single product instead of the two candidates.
    EXPECT_EQ(C::СтрокаРасчетКолПриточВоздЖил(1000, 2.8, 50, 900),
        QStringLiteral("Расчетная заселенность 18,00 м2 общей площади на человека меньше 20 м2: Lвент = 3 * "
                       "1000,00 = 3000 м3/ч "));
    // At 27 m² per person both candidates are printed, separated by a carriage return, and the
    // larger one is left for the reader to see. The comparison is exact, so the double space
    // before 980 and the trailing space count too.
    EXPECT_EQ(C::СтрокаРасчетКолПриточВоздЖил(1000, 2.8, 50, 1350),
        QStringLiteral("Lвент1 = 30 * 50 = 1500 м3/ч \rLвент2 = 0,35 * 2,80 * 1000,00 =  980 м3/ч "));
    // Where the calculation gives 0 for want of living area, the text is empty rather than a
    // formula full of zeros.
    EXPECT_EQ(C::СтрокаРасчетКолПриточВоздЖил(0, 2.8, 50, 900), QString());
}

TEST(AirFormulas, ExchangeRates)
{
    auto cell = doubleCell();
    // Vот 0.05 is no volume.
    EXPECT_EQ(C::CalcKratnVozdJil(1000, 0.85, 0.05, cell), 0);
    // βv 0 computes with 0.85: 850 / (1000 · 0.85) = 1.
    EXPECT_NEAR(C::CalcKratnVozdJil(850, 0, 1000, cell), 1, 1e-12);
    // The text shows 0,850, the coefficient really used, and not the 0 that was passed in; the
    // substitution has to happen before the text is built.
    EXPECT_EQ(cell->GetФормулаРасчёта(),
        QStringLiteral("(Г.3 жил) (850,000(Lвент) / (0,850(Bv)) * 1000,000(Vот)) = 1,000 ч-1"));
    // ((400 · 60) / 168 + (10 · 108) / (168 · 1.2)) / (0.85 · 1000)
    //   = (142.857 + 5.357) / 850 = 0.17437.
    const double obsh = C::CalcKratnVozdObsh(400, 60, 10, 108, 1.2, 0.85, 1000, cell);
    // Ventilation air is weighted by its 60 h and infiltration by its 108 h of the 168 h week. The
    // infiltration term is also divided by the density 1.2, which turns mass flow into volume flow
    // before the two are added.
    EXPECT_NEAR(obsh, (400.0 * 60 / 168 + 10.0 * 108 / (168 * 1.2)) / 850, 1e-12);
    EXPECT_EQ(cell->GetФормулаРасчёта(),
        QStringLiteral("(Г.3 обществ) ((400,0(Lвент) * 60,0(Nвент)) / 168 + (10,0(Gинф) * 108,0(Nинф)) / (168 * "
                       "1,200(Pv))) / (0,850(Bv) * 1000,0(Vот)) = 0,174 ч-1"));
    // A null cell is accepted, here together with a zero volume, so the early way out must not
    // write to the cell unconditionally.
    EXPECT_EQ(C::CalcKratnVozdObsh(400, 60, 10, 108, 1.2, 0.85, 0, nullptr), 0);
    // (12 · 168) / (168 · 1.2) / (0.85 · 100) = 10 / 85 = 0.11765.
    EXPECT_NEAR(C::CalcKratnVozdLLU(12, 1.2, 0.85, 100, cell), 10.0 / 85, 1e-12);
    // As for public buildings, zero volume gives 0 and needs no cell. In the normal case above the
    // 168 h cancel out, leaving 12 / 1.2 = 10 over 85.
    EXPECT_EQ(C::CalcKratnVozdLLU(12, 1.2, 0.85, 0, nullptr), 0);
    // The building's rate is the plain sum of the four parts: 0.5 + 0.2 + 0.1 + 0.05 = 0.85, with
    // no weighting by volume at this stage.
    EXPECT_NEAR(C::CalcСреднКратнВоздухообменаЗдания(0.5, 0.2, 0.1, 0.05, cell), 0.85, 1e-12);
    EXPECT_EQ(cell->GetФормулаРасчёта(),
        QStringLiteral("(Г.3) 0,500(nж) + 0,200(nобщ) + 0,100(nЛЛУ)) + 0,050(nЛК) = 0,850 ч-1"));
}

TEST(AirFormulas, VentilationCharacteristic)
{
    auto cell = doubleCell();
    // 0.28 · 1 · (1000 · 1.3 · 60 · (1 − 0.5) + 10 · 108) / (168 · 2000)
    //   = 0.28 · (39000 + 1080) / 336000 = 0.0334.
    EXPECT_NEAR(C::CalcУдельнаяВентХаракт_2019(1, 1.3, 1000, 60, 10, 108, 2000, 0.5, nullptr, cell),
        0.28 * 40080 / 336000, 1e-12);
    // The recuperator efficiency of 0.5 halves the ventilation term alone: 1000 · 1.3 · 60 = 78000
    // becomes 39000. The infiltration term of 1080 is added in full.
    EXPECT_NEAR(cell->AsDouble(), 0.0334, 1e-9);
    // No volume: 0, the warning to the sink, the cell ends with the formula showing 0.
    LinesSink sink;
    // The sink lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would delete a local object. The sink must outlive each call that receives this
    // pointer.
    auto sinkPtr = std::shared_ptr<IZorvanAddToProtocol>(&sink, [](IZorvanAddToProtocol*) {});
    EXPECT_EQ(C::CalcУдельнаяВентХаракт_2019(1, 1.3, 1000, 60, 10, 108, 0, 0, sinkPtr, cell), 0);
    // A fatal assertion, because the next check indexes the list and must not run when the list is
    // empty.
    ASSERT_EQ(sink.lines.size(), 1);
    EXPECT_EQ(sink.lines[0],
        kRed
            + QStringLiteral("Невозможно посчитать \"Удельная вентиляционная характеристика здания\", отапливаемый "
                             "объем здания равен 0,00</FONT>"));
    // The cell still held 0.0334 from the call before, so this proves that the failing call
    // overwrites the value and does not merely leave a fresh cell at 0.
    EXPECT_EQ(cell->AsDouble(), 0);
    EXPECT_TRUE(cell->GetФормулаРасчёта().endsWith(QStringLiteral("/ (168 *   0(Vот))  = 0,000 Вт/(м3·°С)")))
        << cell->GetФормулаРасчёта().toStdString();
}

// A catalogue of real constructions with their n and areas of the main part set by hand.
class EnvelopeTest : public ::testing::Test {
protected:
    // Registers a construction through its interface and returns the raw pointer. Later growth of
    // the vector moves the smart pointers, not the constructions, so pointers obtained here stay
    // valid until the fixture is destroyed.
    TOgragKonstr* add(const char* name, double ro, double n, double area)
    {
        auto k = std::make_unique<TOgragKonstr>();
        k->Name = QString::fromUtf8(name);
        k->SetRo(ro);
        k->NОсновнойЧастиЗдания = n;
        k->ПлощадьОсновнойЧастиЗдания = area;
        TOgragKonstr* raw = k.get();
        owned.push_back(std::move(k));
        all->Добавить(raw->GetInterface());
        return raw;
    }
    // Declared before the catalogue on purpose of lifetime: members are destroyed in reverse
    // order, so the fixture lets go of its catalogue before the constructions behind the
    // registered interfaces are freed.
    std::vector<std::unique_ptr<TOgragKonstr>> owned;
    std::shared_ptr<TВсеКонструкцииIntf> all = std::make_shared<TВсеКонструкцииIntf>();
};

TEST_F(EnvelopeTest, FragmentsOverAreaAndVolume)
{
    // 1 · 300 / 3 = 100 and 1 · 40 / 2 = 20: the sum is 120; interior walls count nothing.
    add("Стена наружная", 3, 1, 300);
    add("Окно", 2, 1, 40);
    // The name decides whether a construction counts. If this one were included it would add 500 /
    // 0.5 = 1000 to the sum of 120 and swamp the result: 1120 / 400 = 2.8 instead of 0.3.
    add("Стена внутренняя", 0.5, 1, 500);
    EXPECT_NEAR(C::CalcОбщийКоэфТеплоперЗдания(all, 400, nullptr), 0.3, 1e-12);
    LinesSink sink;
    auto sinkPtr = std::shared_ptr<IZorvanAddToProtocol>(&sink, [](IZorvanAddToProtocol*) {});
    // An envelope area of 0.5 is not zero, yet it is rejected as if it were: the result is 0 with
    // a message instead of 120 / 0.5 = 240.
    EXPECT_EQ(C::CalcОбщийКоэфТеплоперЗдания(all, 0.5, sinkPtr), 0);
    // On a string list contains() looks for a whole line, so the message has to match completely,
    // not just as a part of something longer.
    EXPECT_TRUE(sink.lines.contains(QStringLiteral("Ошибка! Сумма площадей наружных стен = 0")));
    // 120 / 2400 = 0.05.
    EXPECT_NEAR(C::CalcУдельТеплХарЗдания(all, 2400, nullptr), 0.05, 1e-12);
    // Lines pile up in the sink from call to call; without clearing it, the count below would
    // include what the previous call wrote.
    sink.lines.clear();
    EXPECT_EQ(C::CalcУдельТеплХарЗдания(all, 0, sinkPtr), 0);
    EXPECT_TRUE(sink.lines.filter(kRed).size() == 1);
    // An empty catalogue gives 0 and writes nothing.
    sink.lines.clear();
    // No constructions and no volume are different cases: here the volume is usable and the sum is
    // simply 0, which is a quiet result and not an error worth a line.
    EXPECT_EQ(C::CalcУдельТеплХарЗдания(std::make_shared<TВсеКонструкцииIntf>(), 2400, sinkPtr), 0);
    EXPECT_TRUE(sink.lines.isEmpty());
}

TEST(HeatFormulas, NormalizedHeatProtection)
{
    // (0.16 + 10 / 50) / (0.00013 · 5000 + 0.61) = 0.36 / 1.26 = 0.2857.
    LinesSink sink;
    auto sinkPtr = std::shared_ptr<IZorvanAddToProtocol>(&sink, [](IZorvanAddToProtocol*) {});
    // The volume enters through its root, √2500 = 50, hence 10 / 50 = 0.2 in the numerator; the
    // degree-days appear in the denominator alone.
    EXPECT_NEAR(C::CalcУдельТеплХарЗданияНорм(2500, 5000, sinkPtr), 0.36 / 1.26, 1e-12);
    EXPECT_EQ(sink.lines.last(),
        QStringLiteral("Нормируемая ТЕПЛОЗАЩИТНАЯ ХАРАКТЕРИСТИКА ЗДАНИЯ (0.16 + (10 / "
                       "Sqrt(2500,00))) / (0.00013 * 5000 + 0.61) = 0,29"));
    // No volume, or degree-days that cancel the denominator: 0, never an infinity.
    EXPECT_EQ(C::CalcУдельТеплХарЗданияНорм(0, 5000, nullptr), 0);
    // In floating point the product may miss −0.61 by a rounding error and leave a tiny
    // denominator instead of an exact zero, so the result has to be 0 for a denominator close to
    // zero as well.
    EXPECT_EQ(C::CalcУдельТеплХарЗданияНорм(2500, -0.61 / 0.00013, nullptr), 0);
}

TEST(HeatFormulas, NormalizedHeatProtectionOfSmallBuildings)
{
    // Up to 960 m³: 4.74 / ((0.00013 · ГСОП + 0.61) · ∛Vот); above: the form of large
    // buildings. ГСОП 3000 makes the denominator 1.00, ГСОП 5000 makes it 1.26.
    struct Case {
        // The volumes 960 and 961 sit on either side of the switch between the two forms. At 3000
        // degree-days the value rises there from 0.480494 to 0.482581, a step that tells which
        // form was applied.
        double vot;
        double gsop;
        double expected;
    };
    const Case cases[] = {
        {150, 3000, 0.892102}, // ∛150 = 5.313293; 4.74 / 5.313293
        {300, 3000, 0.708062}, // ∛300 = 6.694330
        {600, 3000, 0.561989}, // ∛600 = 8.434327
        {960, 3000, 0.480494}, // ∛960 = 9.864848
        {961, 3000, 0.482581}, // √961 = 31: 0.16 + 10 / 31 = 0.16 + 0.322581
        {20000, 3000, 0.230711}, // √20000 = 141.4214: 0.16 + 0.070711
        {150, 5000, 0.708018}, // 0.892102 / 1.26
        {300, 5000, 0.561954}, // 0.708062 / 1.26
        {600, 5000, 0.446023}, // 0.561989 / 1.26
        {960, 5000, 0.381344}, // 0.480494 / 1.26
        {961, 5000, 0.383001}, // 0.482581 / 1.26
        {20000, 5000, 0.183104}, // 0.230711 / 1.26
    };
    // The expected values are rounded to six decimals, which is why the tolerance is 1e-6 here and
    // not 1e-12 as in the tests that compare with full expressions.
    for (const Case& c : cases)
        EXPECT_NEAR(C::CalcУдельТеплХарЗданияНорм(c.vot, c.gsop, nullptr), c.expected, 1e-6)
            << c.vot << " m3, " << c.gsop;

    LinesSink sink;
    auto sinkPtr = std::shared_ptr<IZorvanAddToProtocol>(&sink, [](IZorvanAddToProtocol*) {});
    // The return value was checked above for the same input; this call is made for the line it
    // writes. The printed formula must name the cube root, since 300 m³ falls under the
    // small-building form: 4.74 / (1.26 · 6.694330) = 0.562.
    C::CalcУдельТеплХарЗданияНорм(300, 5000, sinkPtr);
    EXPECT_EQ(sink.lines.last(),
        QStringLiteral("Нормируемая ТЕПЛОЗАЩИТНАЯ ХАРАКТЕРИСТИКА ЗДАНИЯ 4.74 / ((0.00013 * 5000 + 0.61) * "
                       "Cbrt(300,00)) = 0,56"));
}

TEST(HeatFormulas, HouseholdGains)
{
    // 17 W/m² up to 20 m² per person, 10 W/m² from 45, linear between; the ends hold
    // outside (no 19,2 for 12 m² per person), and the printed line says which applies.
    const struct {
        // Between the ends the gains fall by 7 / 25 = 0.28 W/m² for each further m² per person: at
        // 30 that is 17 − 0.28 · 10 = 14.2, at 40 it is 17 − 0.28 · 20 = 11.4.
        double occupancy, gains;
        const char* text;
    } cases[] = {
        {12, 17, "Расчетная заселенность 12 м2 на человека не больше 20 м2: qбыт = 17 Вт/м2"},
        {20, 17, "Расчетная заселенность 20 м2 на человека не больше 20 м2: qбыт = 17 Вт/м2"},
        {30, 14.2, "17 + (10 - 17) / (45 - 20) * (30 - 20) = 14,2 Вт/м2"},
        {40, 11.4, "17 + (10 - 17) / (45 - 20) * (40 - 20) = 11,4 Вт/м2"},
        {45, 10, "Расчетная заселенность 45 м2 на человека не меньше 45 м2: qбыт = 10 Вт/м2"},
        {50, 10, "Расчетная заселенность 50 м2 на человека не меньше 45 м2: qбыт = 10 Вт/м2"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(C::CalcБытовТепов1м2Жил(c.occupancy), c.gains, 1e-12) << c.occupancy;
        // Number and text come from two separate functions that must agree on the branch. At
        // exactly 20 and 45 both show the fixed value and not the interpolation, although the
        // interpolation would give the same number.
        EXPECT_EQ(C::СтрокаБытовТепов1м2Жил(c.occupancy), QString::fromUtf8(c.text)) << c.occupancy;
    }

    // Public: 100 people staying 40 h, lighting 500 W for 50 h, office equipment 10 W/m²
    // on 200 m² for 40 h. People are divided by the area once:
    //   (90 · 100 · 40 · 1 + 500 · 50 + 10 · 200 · 40 · 1) / (168 · 200)
    //   = (360000 + 25000 + 80000) / 33600 = 13.8393.
    auto cell = doubleCell();
    // The lighting term is already in watt-hours for the whole area, so it is added as it is; the
    // equipment term is multiplied by 200 m² first, because all three are divided by the area
    // together.
    const double expected = 465000.0 / 33600;
    EXPECT_NEAR(C::CalcБытовТепов1м2Общ(90, 100, 40, 1, 500, 50, 10, 40, 1, 200, nullptr, cell), expected, 1e-12);
    EXPECT_NEAR(cell->AsDouble(), expected, 1e-12);
    EXPECT_EQ(cell->GetФормулаРасчёта(),
        QStringLiteral(
            "(90(q чел) * 100,00(кол.сотр) * 40,0(время.приб.)  * 1,00(заполн.)) + (500,00(устан.мощ.освещ.) "
            "* 50,0(продолж.раб.освещ)) + (10,0(уст.мощ.орг.тех) * 200,0(площ) * 40,00(прод.раб.орг.тех) * "
            "1,0(доля.одновр.раб) )) / 168 * 200(площ.) = 13,84 Вт/м2"));
    // 5 W per person is taken as 90, a share of 0 as 1.
    EXPECT_NEAR(C::CalcБытовТепов1м2Общ(5, 100, 40, 1, 500, 50, 10, 40, 0, 200, nullptr, nullptr), expected, 1e-12);
    // No area: 0 and the error text in the sink and the cell, whose value stays.
    LinesSink sink;
    auto sinkPtr = std::shared_ptr<IZorvanAddToProtocol>(&sink, [](IZorvanAddToProtocol*) {});
    // The area of 0.05 is too small to divide by; taken literally it would inflate the gains by a
    // factor of thousands.
    EXPECT_EQ(C::CalcБытовТепов1м2Общ(90, 100, 40, 1, 500, 50, 10, 40, 1, 0.05, sinkPtr, cell), 0);
    // Unlike the ventilation characteristic, which resets its cell to 0, this failure replaces the
    // cell's text and leaves the earlier number standing. Code that reads the cell afterwards
    // cannot tell the failure from the value.
    EXPECT_NEAR(cell->AsDouble(), expected, 1e-12);
    EXPECT_TRUE(cell->GetФормулаРасчёта().startsWith(QStringLiteral(">>> Ошибка!")));
    // Comparing whole lists also fixes the count: the failure reports one line, identical to the
    // text left in the cell.
    EXPECT_EQ(sink.lines, QStringList {cell->GetФормулаРасчёта()});
}

TEST(HeatFormulas, NormativeResistanceByKindAndDegreeDays)
{
    // ГСОП 5000, residential: a·ГСОП + b of the table; entrance doors 0.6 of the walls'
    // sanitary requirement 0.6 · (20 − (−26)) / (4 · 8.7); no norm for a floor on the
    // ground. Public buildings take the second row, doors Δtн 4.5.
    const QString residential = QStringLiteral("Жилые многоквартирные, гостиницы, общежития");
    const QString publicType = QStringLiteral("Общественные");
    const struct {
        const char* kind;
        // A reference to one of the two strings above, not a copy, so both must stay alive as long
        // as the array is used.
        const QString& type;
        double expected;
    } cases[] = {
        {"стен наружных", residential, 0.00035 * 5000 + 1.4},
        {"Стена кирпичная 510 мм", residential, 0.00035 * 5000 + 1.4},
        {"покрытий", residential, 0.0005 * 5000 + 2.2},
        {"перекрытий над проездами или под эркерами", residential, 0.0005 * 5000 + 2.2},
        {"перекрытий", residential, 0.00045 * 5000 + 1.9},
        {"перекрытий над техническими подпольями", residential, 0.00045 * 5000 + 1.9},
        {"входных дверей", residential, 0.6 * 46 / (4 * 8.7)},
        {"Пол по грунту", residential, 0},
        {"стен наружных", publicType, 0.0003 * 5000 + 1.2},
        {"покрытий", publicType, 0.0004 * 5000 + 1.6},
        {"перекрытий", publicType, 0.00035 * 5000 + 1.3},
        {"окон и балконных дверей", publicType, 0.00005 * 5000 + 0.2},
        {"Фонарь зенитный", publicType, 0.000025 * 5000 + 0.25},
        {"входных дверей", publicType, 0.6 * 46 / (4.5 * 8.7)},
    };
    for (const auto& c : cases) {
        // Names are recognised by their wording, not just as table headings: a brick wall gets the
        // wall value 3.15. The order of recognition matters for перекрытия: those over passages
        // share 4.7 with roofs, while the plain word and technical basements give 4.15, so the
        // special phrase must win over the general one.
        EXPECT_NEAR(
            C::НормСопротивленияТеплопередаче(QString::fromUtf8(c.kind), 5000, c.type, 20, -26), c.expected, 1e-9)
            << c.kind;
    }
    // Windows of residential buildings follow the table's note, three pieces by ГСОП
    // (5610, the house in Екатеринбург: 0,571, not the 0,52 of the layer window's table);
    // glazed walls share their column.
    const struct {
        double gsop, expected;
    } windowCases[] = {{5610, 0.000075 * 5610 + 0.15}, {4000, 0.45}, {6000, 0.6}, {7000, 0.00005 * 7000 + 0.3},
        {8000, 0.7}, {10000, 0.75}};
    // The pieces meet without a jump: at 6000 both 0.000075 · 6000 + 0.15 and 0.00005 · 6000 + 0.3
    // give 0.6, and the second reaches 0.7 at 8000. From there to 10000 the rise is 0.05, half as
    // steep.
    for (const auto& c : windowCases)
        EXPECT_NEAR(
            C::НормСопротивленияТеплопередаче(QStringLiteral("окон и балконных дверей"), c.gsop, residential, 20, -26),
            c.expected, 1e-9)
            << c.gsop;
    // The exact value is 0.42075 + 0.15 = 0.57075, and the tolerance is half a unit of the third
    // decimal of 0.571.
    EXPECT_NEAR(
        C::НормСопротивленияТеплопередаче(QStringLiteral("окон и балконных дверей"), 5610, residential, 20, -26), 0.571,
        0.0005);
    const double windows
        = C::НормСопротивленияТеплопередаче(QStringLiteral("окон и балконных дверей"), 5000, residential, 20, -26);
    // Exact equality is intended here: glazed walls have to run through the same computation as
    // windows, which gives 0.525 at 5000.
    EXPECT_EQ(C::НормСопротивленияТеплопередаче(QStringLiteral("витражей"), 5000, residential, 20, -26), windows);
    // A colder climate must demand more resistance: 0.00035 · 6000 + 1.4 = 3.5 against 3.15.
    EXPECT_GT(C::НормСопротивленияТеплопередаче(QStringLiteral("стен наружных"), 6000, residential, 20, -26),
        C::НормСопротивленияТеплопередаче(QStringLiteral("стен наружных"), 5000, residential, 20, -26));
}

TEST(HeatFormulas, HouseholdAndSolarCharacteristics)
{
    auto cell = doubleCell();
    // Equal areas use Aр: 17 · 500 / ((20 − (−5)) · 2000) = 0.17.
    EXPECT_NEAR(C::CalcУдельнаяХарактБытовТепов(17, 500, 500, 2000, 20, -5, cell), 0.17, 1e-12);
    // The label in the text tells which area was used, which the number cannot do when both are
    // 500. On equality it has to be Ар.
    EXPECT_EQ(cell->GetФормулаРасчёта(),
        QStringLiteral("(17,0(qбыт) * 500(Ар)) / (2000,0(Vот) * (20,0(tв) - (-5,0(tот))))  = 0,170 Вт/(м3·°С)"));
    // When the first area is the larger one it is taken, 17 · 600 / 50000 = 0.204, and the label
    // checked next changes with it.
    EXPECT_NEAR(C::CalcУдельнаяХарактБытовТепов(17, 600, 500, 2000, 20, -5, cell), 17.0 * 600 / 50000, 1e-12);
    EXPECT_TRUE(cell->GetФормулаРасчёта().contains(QStringLiteral("(Аж)")));
    // Equal temperatures or no volume: 0, never an infinity.
    EXPECT_EQ(C::CalcУдельнаяХарактБытовТепов(17, 600, 500, 2000, 20, 20, cell), 0);
    // The cell held 0.204 from the call before, so the zero was written by the failing call.
    EXPECT_EQ(cell->AsDouble(), 0);
    EXPECT_EQ(C::CalcУдельнаяХарактБытовТепов(17, 600, 500, 0, 20, -5, nullptr), 0);
    // 11.6 · 100000 / (2000 · 5000) = 0.116.
    EXPECT_NEAR(C::CalcУдельнаяХарактТеплопСолнцРад(100000, 2000, 5000), 0.116, 1e-12);
    // Degree-days and volume are both factors of the denominator, so either one being 0 has to
    // stop the division by itself.
    EXPECT_EQ(C::CalcУдельнаяХарактТеплопСолнцРад(100000, 2000, 0), 0);
    EXPECT_EQ(C::CalcУдельнаяХарактТеплопСолнцРад(100000, 0, 5000), 0);
}

TEST(HeatFormulas, BalanceChain)
{
    auto cell = doubleCell();
    // Г.1а: 0.95 / (1 + 0.5 · 0.5) = 0.76.
    EXPECT_NEAR(C::CalcКоэфПолезИспользТеплопоступ(0.95, 0.5, cell), 0.76, 1e-12);
    // The text rounds to its own number of decimals and prints the built-in 0,5 next to the rate
    // 0,5(nв): two separate factors that happen to be equal in this case.
    EXPECT_EQ(cell->GetФормулаРасчёта(), QStringLiteral("(Г.1а) 0,95(Крег) / (1 + 0,5 * 0,5(nв)) = 0,760"));
    // Г.1: 0.2 + 0.15 − 0.76 · (0.05 + 0.02) = 0.2968.
    EXPECT_NEAR(C::CalcУдельнаяХарактРасхТеплЭнергОтопВент_2019(0.2, 0.15, 0.76, 0.05, 0.02, cell), 0.2968, 1e-12);
    // Г.10: 0.024 · 5000 · 2000 · 0.3 = 72000.
    EXPECT_NEAR(C::CalcРасхТеплЭнергОтопВент(5000, 2000, 0.3, cell), 72000, 1e-9);
    // The constant 0.024 is printed with a point because it is fixed text, while the values put in
    // follow with a decimal comma. It converts degree-days to kilowatt-hours: 24 hours over 1000
    // watts.
    EXPECT_EQ(cell->GetФормулаРасчёта(), QStringLiteral("0.024 * 5000,0 * 2000,00 * 0,30  = 72000,00 кВт·ч/год"));
    // Г.11: 0.024 · 5000 · 2000 · (0.2 + 0.15) = 84000.
    EXPECT_NEAR(C::CalcОбщиеТеплПотери(5000, 2000, 0.2, 0.15, cell), 84000, 1e-9);
    // The losses add the two characteristics with no reduction for gains, so they exceed the 72000
    // above, which started from an already reduced 0.3.
    EXPECT_EQ(
        cell->GetФормулаРасчёта(), QStringLiteral("0.024 * 5000,0 * 2000,00 * (0,20 + 0,15)  = 84000,00 кВт·ч/год"));
    EXPECT_NEAR(C::CalcУдельныйРасхТеплЭнергОтопВент(72000, 600), 120, 1e-12);
    // Without a floor area the specific consumption is 0, following the rule of the other
    // quotients, instead of an infinity.
    EXPECT_EQ(C::CalcУдельныйРасхТеплЭнергОтопВент(72000, 0), 0);
    // 0.7 + 0.000025 · 4000 = 0.8.
    EXPECT_NEAR(C::CalcКоэфСнижТеплпостТеплоИнерцОхл(5000), 0.8, 1e-12);
}

// One row of the class table: the norm, the calculated consumption, and the class and verdict they
// must lead to. The texts are kept as UTF-8 and converted when compared.
struct ClassCase {
    double norm;
    double calculated;
    const char* klass;
    const char* complies;
};

class EnergyClass : public ::testing::TestWithParam<ClassCase> { };

TEST_P(EnergyClass, FromTheRoundedDeviation)
{
    const ClassCase& c = GetParam();
    // The class found here is passed on to the verdict, so each row checks the two functions as a
    // chain. Rounding comes before the comparison: 0.239 against 0.6 deviates by −60.17, becomes
    // −60 and stays in A+, while −61 is needed for А++. Each boundary tested belongs to the better
    // class: −15 is B and −14 C+, 5 is C and 6 C-.
    const QString klass = C::CalcКлассЭнергоСбер(c.norm, c.calculated);
    EXPECT_EQ(klass, QString::fromUtf8(c.klass));
    EXPECT_EQ(C::CalcСоотвествуетПроект(klass), QString::fromUtf8(c.complies));
}

// d = q · 100 / qн − 100, rounded half to even.
INSTANTIATE_TEST_SUITE_P(Boundaries, EnergyClass,
    ::testing::Values(ClassCase {0.6, 0.236, "А++", "Да"}, // −60.67 → −61
        ClassCase {0.6, 0.239, "A+", "Да"}, // −60.17 → −60
        ClassCase {0.6, 0.24, "A+", "Да"}, // −60
        ClassCase {1, 0.5, "A+", "Да"}, // −50
        ClassCase {1, 0.51, "A", "Да"}, // −49
        ClassCase {1, 0.475, "A+", "Да"}, // −52.5 → −52
        ClassCase {1, 0.6, "A", "Да"}, // −40
        ClassCase {1, 0.61, "B+", "Да"}, // −39
        ClassCase {1, 0.7, "B+", "Да"}, // −30
        ClassCase {1, 0.85, "B", "Да"}, // −15
        ClassCase {1, 0.86, "C+", "Да"}, // −14
        ClassCase {1, 0.95, "C+", "Да"}, // −5
        ClassCase {1, 1, "C", "Да"}, // 0
        ClassCase {1, 1.045, "C", "Да"}, // 4.5 → 4
        ClassCase {1, 1.05, "C", "Да"}, // 5
        ClassCase {1, 1.055, "C-", "Нет"}, // 5.5 → 6
        ClassCase {1, 1.15, "C-", "Нет"}, // 15
        ClassCase {1, 1.16, "D", "Нет"}, // 16
        ClassCase {1, 1.5, "D", "Нет"}, // 50
        ClassCase {1, 1.505, "D", "Нет"}, // 50.5 → 50
        ClassCase {1, 1.51, "E", "Нет"}, // 51
        // Exact halves (qн = 200/256, q = k/256 are exact binary fractions).
        ClassCase {0.78125, 0.37109375, "A+", "Да"}, // −52.5 → −52
        ClassCase {0.78125, 0.81640625, "C", "Да"}, // 4.5 → 4
        ClassCase {0.78125, 0.82421875, "C-", "Нет"}, // 5.5 → 6
        ClassCase {0.78125, 1.17578125, "D", "Нет"}, // 50.5 → 50
        // Without a norm no class can be given, and the project does not comply.
        ClassCase {0, 0.3, "", "Нет"}, ClassCase {-0.2, 0.3, "", "Нет"}));

TEST(Verdicts, ComplianceTexts)
{
    // Lower-case letters comply as well. The first text is spelt with a Cyrillic А, unlike the
    // Latin letter in "A+", so retyping it in another keyboard layout changes the string that is
    // looked up.
    for (const char* klass : {"А++", "A+", "A", "B+", "B", "C+", "C", "a", "b", "c+"})
        EXPECT_EQ(C::CalcСоотвествуетПроект(QString::fromUtf8(klass)), QStringLiteral("Да")) << klass;
    // An empty or unknown class falls on the side of "Нет", so a missing norm cannot turn into a
    // passed project.
    for (const char* klass : {"C-", "D", "E", "", "F"})
        EXPECT_EQ(C::CalcСоотвествуетПроект(QString::fromUtf8(klass)), QStringLiteral("Нет")) << klass;
}

TEST(Verdicts, Envelope)
{
    EXPECT_EQ(C::ОценкаОболочки(0.25, 0.30),
        QStringLiteral("Удельная теплозащитная характеристика здания (0,250) меньше нормируемой величины (0,300), "
                       "оболочка удовлетворяет нормативным требованиям."));
    // Reaching the norm exactly satisfies it.
    EXPECT_EQ(C::ОценкаОболочки(0.30, 0.30),
        QStringLiteral("Удельная теплозащитная характеристика здания (0,300) меньше нормируемой величины (0,300), "
                       "оболочка удовлетворяет нормативным требованиям."));
    // 0.35 · 100 / 0.3 − 100 = 16.67, truncated to 16.
    EXPECT_EQ(C::ОценкаОболочки(0.35, 0.30),
        QStringLiteral("Удельная теплозащитная характеристика здания (0,350) больше нормируемой величины (0,300) на "
                       "16%, оболочка не удовлетворяет нормативным требованиям."));
    // The percentage divides by the norm, so a norm of 0 has to be handled before the text is
    // built or "inf" would be printed.
    EXPECT_FALSE(C::ОценкаОболочки(0.35, 0).contains(QStringLiteral("inf")));
}

TEST(EarlierEdition, KeptFormulas)
{
    // 1000 · 0.85 · 0.45 for 5 floors; halved without an exit outside.
    EXPECT_NEAR(C::CalcGinfJilLLU(1000, 0.85, 5, true), 382.5, 1e-9);
    // The coefficient 0 is replaced with 0.85 as in the current formulas, and no floors without an
    // exit leave the factor 0.3: 1000 · 0.85 · 0.3 = 255.
    EXPECT_NEAR(C::CalcGinfJilLLU(1000, 0, 0, false), 1000 * 0.85 * 0.3, 1e-9);
    // For public buildings the factor that remains for 2 floors is 0.1: 1000 · 0.85 · 0.1 = 85.
    EXPECT_NEAR(C::CalcGinfObsh(1000, 0.85, 2), 85, 1e-9);
    // 1.3 · (0.28 · 1 · 0.5 · 0.85) · (1 − 0.2) = 0.12376.
    EXPECT_NEAR(C::CalcУдельнаяВентХаракт_2012(1, 0.5, 0.85, 1.3, 0.2), 1.3 * 0.28 * 0.5 * 0.85 * 0.8, 1e-12);
}

} // namespace
