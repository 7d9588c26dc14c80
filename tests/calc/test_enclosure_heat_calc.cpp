// The heat-engineering calculation of an enclosure: resistances, requirements,
// temperatures and the protocol they write.
#include <gtest/gtest.h>

#include <cmath>

#include "calc_fixtures.h"
#include "layers/enclosure_heat_calc.h"

namespace {

// Checks the enclosure calculation at two levels: the static calls that work through a whole
// composition, and the single steps called on an instance. The composition is both input and
// output, as the boundary temperatures are written back into its layers, while the other figures
// go into the result record. Most instance steps add lines to a status list, and the static calls
// hand such lines to a caller's list when one is given. The expected numbers are worked by hand
// from the wall that FillWall sets up, with resistance kWallR = 2.7084.
class HeatCalc : public CalcTest {
protected:
    TLayersB layers;
    TLayrsResult result;
};

// ---- the whole calculation ---------------------------------------------------------

TEST_F(HeatCalc, FullCalculationOfAWallLineByLine)
{
    // The wall has plaster 25 mm, brick 250 mm and insulation 125 mm, with 20 °C inside and -26 °C
    // outside. Its layers give 0.05 + 0.5 + 2 = 2.55, and the two surfaces add 1 / 8.7 and 1 / 23.
    FillWall(layers);
    QStringList protocol;
    TТеплоРасчетОграждения::Расчёт(layers, result, &protocol);

    // The order of the lines is the order of the work. The resistance is summed before the surface
    // and corner temperatures, the heat flow and the layer boundaries, because each of these
    // divides by it.
    const QStringList expected = {
        // ГСОП = (20 + 3.1) * 214 = 4943.4, every number without decimals
        U("ГСОП = (20 - (-3,1)) * 214 = 4943 °С·сут/год "),
        U("-----==== Расчет термического сопротивления ====-----"),
        // 1 / 8.7 = 0.1149
        U("Теплоусвоение внутренней поверхности: 1 / 8,7 = 0,115"),
        // 25 / 0.5 / 1000 = 0.05, times r 1 (R as worked out, r as given); 0.1149 + 0.05
        U("  Поправка на коэф. однордности, слой \"Штукатурка\": 0,050 * 1  = 0,050 (Общее сопротивление: "
          "0,1649)"),
        // 250 / 0.5 / 1000 = 0.5; 0.1649 + 0.5
        U("  Поправка на коэф. однордности, слой \"Кирпич\": 0,500 * 1  = 0,500 (Общее сопротивление: 0,6649)"),
        // 125 / 0.0625 / 1000 = 2; 0.6649 + 2
        U("  Поправка на коэф. однордности, слой \"Утеплитель\": 2,000 * 1  = 2,000 (Общее сопротивление: "
          "2,6649)"),
        // 1 / 23 = 0.0435; R = 2.6649 + 0.0435 = 2.7084
        U("Теплоотдача наружной поверхности 1 / 23 = 0,043 (Общее сопротивление ограждения: 2,708)"),
        U("-----==== КОНЕЦ ====-----"),
        // 20 − 1 * 46 / (2.7084 * 8.7) = 20 − 46 / 23.5633 = 20 − 1.9522 = 18.0478
        U("Расчёт температуры на внутренней поверхности 20(tвн) - 1(КоэфN) * (20(tвн) - -26(tвнеш) / "
          "(2,708(RФакт) * 8,7(Av)) = 18,05"),
        // λmin 0.0625 < 0.09 -> A 0.75; 23.5633^(2/3) = 8.2191; 20 − 46 * 0.75 / 8.2191 = 15.80
        U("Температура в углу: 20(tв) - 0,75(А) * (20(tв) - (-26)(tн)) / (2,708(Ro) * 8,7 (Av))^2/3 = 15,80 "),
        // residential wall Δtн 4: 1 * 46 / (4 * 8.7) = 1.3218
        U("1(КоэфN) * ((20(tвн) - (-26)(tвнеш)) / (4 (ПерепадТемперПоверхиtвн) * 8,7(Av))) = 1,32 "),
        // 1 * 46 / 2.7084 = 16.98
        U("1(КоэфN) * (20(ТемперВнутр) - (-26)(ТемперВнеш))) / 2,708 (Ro) = 16,98 "),
        U("----==== Расчёт темпрератур на поверхности слоев ====----"),
        U("Фактическое сопротивление ограждения: 2,708"),
        U("Теплоусвоение внутренней поверхности: 1 / 8,7 = 0,115"),
        // 20 − 46 * 0.1149 / 2.7084 = 18.0478
        U("Температура на внутренней поверхности ограждения 20 - ((0,115 * (20 - (-26))) / 2,708) = 18,0 °С"),
        U("  Поправка на коэф. однордности, слой \"Штукатурка\": 0,050 * 1  = 0,050"),
        U("Температура на границе (внутренней поверхности) слоя Штукатурка 18,0 °С"),
        // Rs 0.1649: 20 − 46 * 0.1649 / 2.7084 = 17.1986
        U("Температура на границе (наружней поверхности) слоя Штукатурка 20 - ((0,165 * (20 - (-26))) / 2,708) = "
          "17,2 °С"),
        U("  Поправка на коэф. однордности, слой \"Кирпич\": 0,500 * 1  = 0,500"),
        U("Температура на границе (внутренней поверхности) слоя Кирпич 17,2 °С"),
        // Rs 0.6649: 20 − 46 * 0.6649 / 2.7084 = 8.7066
        U("Температура на границе (наружней поверхности) слоя Кирпич 20 - ((0,665 * (20 - (-26))) / 2,708) = 8,7 °С"),
        U("  Поправка на коэф. однордности, слой \"Утеплитель\": 2,000 * 1  = 2,000"),
        U("Температура на границе (внутренней поверхности) слоя Утеплитель 8,7 °С"),
        // Rs 2.6649: 20 − 46 * 2.6649 / 2.7084 = −25.2616
        U("Температура на границе (наружней поверхности) слоя Утеплитель 20 - ((2,665 * (20 - (-26))) / 2,708) = "
          "-25,3 °С"),
        U("----==== КОНЕЦ ====----"),
    };
    // Comparing the whole list also catches an extra, missing or moved line, which checks of
    // single lines would let through.
    EXPECT_EQ(protocol, expected);

    // The conductivities 0.5 and 0.0625 are exact binary fractions, so the sum agrees to 1e-12
    // even where they pass through float. Tests with 0.17f or 0.04f need a wider tolerance.
    EXPECT_NEAR(result.ФактТермичСопрСтены, kWallR, 1e-12);
    EXPECT_NEAR(result.ГСОП, 4943.4, 1e-9);
    EXPECT_NEAR(result.ТемпТочкиРосы, 10.5395, 1e-4); // 0.55^0.0549 * 293 − 273
    EXPECT_EQ(result.КоэфN, 1);
    EXPECT_EQ(result.ПерепадТемперПоверхн, 4.0);
    EXPECT_NEAR(result.ТемпНаВнутрПовОгр, 18.047808, 1e-6);
    EXPECT_NEAR(result.ТемпНаВнутрПоверхНарУгла, 15.802454, 1e-6);
    EXPECT_NEAR(result.ТермСопротТребЭнергоЭф, 3.13019, 1e-9); // 0.00035 * 4943.4 + 1.4
    EXPECT_NEAR(result.ТермСопротТребСанГиг, 1.3218391, 1e-7); // 46 / 34.8
    // The design value is the greater of the two requirements, here the energy-saving 3.13 over
    // the sanitary 1.32.
    EXPECT_NEAR(result.ТермичСопротРасчётн(), 3.13019, 1e-9);
    EXPECT_NEAR(result.ФактТеплПоток, 16.984067, 1e-6); // 46 / 2.7084
    EXPECT_EQ(result.ТемпНарПовОгр, 0); // the whole calculation does not fill it

    // Layer boundaries: each room side takes the previous outside boundary.
    const double boundaries[] = {18.047808, 17.198605, 8.706572, -25.261562};
    // Three layers have four boundaries, and each inner one is stored twice: as the street side of
    // one layer and the room side of the next. Entry i + 1 therefore serves layer i and then layer
    // i + 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(layers.Items(i)->ТемпНаПоверОтПомещ, boundaries[i], 1e-6) << i;
        EXPECT_NEAR(layers.Items(i)->ТемпНаПоверОтУлицы, boundaries[i + 1], 1e-6) << i;
    }
    // The composition's own room side is the first boundary, and it equals the inner surface
    // temperature in the record although the two come from different steps.
    EXPECT_NEAR(layers.ТемпНаПоверОтПомещ(), 18.047808, 1e-6);
    // The last boundary is the outer surface: −26 + 46 * (1/23) / 2.7084 = −25.2616.
    EXPECT_NEAR(layers.ТемпНаПоверНаруж(), -26 + 46 * (1.0 / 23) / kWallR, 1e-12);
}

// A record can be reused for another calculation. The stale 7 and 3 must be gone afterwards,
// including in the outer surface temperature, which the whole calculation leaves at zero.
TEST_F(HeatCalc, FullCalculationStartsFromAClearedRecord)
{
    FillWall(layers);
    result.КолВоздуха = 7;
    result.ТемпНарПовОгр = 3;
    // The protocol argument is optional; leaving it out does not stop the calculation.
    TТеплоРасчетОграждения::Расчёт(layers, result);
    EXPECT_EQ(result.КолВоздуха, 0);
    EXPECT_EQ(result.ТемпНарПовОгр, 0);
    EXPECT_GT(result.ФактТермичСопрСтены, 0);
}

// With no layers just the two surface resistances remain, so nothing is divided by zero and the
// inner surface comes out far below the room's 20 °C.
TEST_F(HeatCalc, EmptyComposition)
{
    layers.ТемперВнутр = 20;
    layers.ТемперНар = -26;
    layers.ОтноситВлажнПомещ = 55;
    QStringList protocol;
    TТеплоРасчетОграждения::Расчёт(layers, result, &protocol);
    // R = 1/8.7 + 1/23 = 0.1584
    EXPECT_NEAR(result.ФактТермичСопрСтены, 1 / 8.7 + 1.0 / 23, 1e-12);
    EXPECT_EQ(result.ТемпНаВнутрПоверхНарУгла, -26); // the corner is tx
    // 20 − 46 / (0.1584 * 8.7) = 20 − 33.3754
    EXPECT_NEAR(result.ТемпНаВнутрПовОгр, -13.375394, 1e-6);
    // Guards the mid call below, whose start would be negative for a shorter list.
    ASSERT_GE(protocol.size(), 3);
    EXPECT_EQ(protocol.mid(protocol.size() - 3),
        QStringList({U("----==== Расчёт темпрератур на поверхности слоев ====----"), U("Нет слоев для расчёта"),
            U("----==== КОНЕЦ ====----")}));
    // The corner step returns the outside temperature before it writes anything when there are no
    // layers, so its line must not appear.
    EXPECT_FALSE(protocol.join(QChar('\n')).contains(U("Температура в углу")));
}

// For this row the adjacent space's 5 °C replaces -26 in the temperature differences, and n is the
// share of the full difference: 15 / 46 = 0.326. Both requirements are multiplied by n.
TEST_F(HeatCalc, AdjacentSpaceUsesItsTemperatureAndTheAtticRow)
{
    FillWall(layers);
    // The name is the key of a table row, so it has to be written exactly as the table has it, odd
    // spelling included.
    layers.SetИмяОграждения(U("Чердачные перекрытия или утепленная кровля, отпапливаемый подвал, лоджа"));
    layers.ТемперСмежного = 5;
    TТеплоРасчетОграждения::Расчёт(layers, result);
    const double n = 15.0 / 46; // (20 − 5) / (20 + 26)
    EXPECT_NEAR(result.КоэфN, n, 1e-12);
    EXPECT_EQ(result.ПерепадТемперПоверхн, 3.0); // residential coverings
    // attic floors of a residential building: (0.00045 * 4943.4 + 1.9) * 15/46 = 1.34496
    EXPECT_NEAR(result.ТермСопротТребЭнергоЭф, 1.3449554, 1e-7);
    // 15/46 * (20 − 5) / (3 * 8.7) = 0.18741
    EXPECT_NEAR(result.ТермСопротТребСанГиг, 0.1874063, 1e-7);
    // tx = 5: 20 − n * 15 / (2.7084 * 8.7)
    EXPECT_NEAR(result.ТемпНаВнутрПовОгр, 20 - n * 15 / (kWallR * 8.7), 1e-12);
    // The layer boundaries start from the same 5 °C but do not use n: 5 + 15 / 23 / 2.7084 = 5.24.
    EXPECT_NEAR(layers.ТемпНаПоверНаруж(), 5 + 15 * (1.0 / 23) / kWallR, 1e-12);
}

// This building type has no energy-saving value, so that requirement stays 0 and the sanitary one
// becomes the design value. The permitted difference is not a fixed table figure here but the room
// temperature less the dew point, so it changes with the humidity.
TEST_F(HeatCalc, WetRoomsHaveOnlyTheSanitaryRequirement)
{
    FillWall(layers);
    layers.ТипЗданияСтр = U("Помещения с влажным или мокрым режимом");
    TТеплоРасчетОграждения::Расчёт(layers, result);
    EXPECT_EQ(result.ТермСопротТребЭнергоЭф, 0);
    // Δtн = tв − tр = 20 − 10.5395 = 9.4605; 46 / (9.4605 * 8.7) = 0.55889
    EXPECT_NEAR(result.ПерепадТемперПоверхн, 9.4605246, 1e-6);
    EXPECT_NEAR(result.ТермСопротТребСанГиг, 0.5588862, 1e-6);
    EXPECT_EQ(result.ТермичСопротРасчётн(), result.ТермСопротТребСанГиг);
}

// The adjacent-space row divides by the inside-outside difference, which is 20 - 20 = 0 here. The
// coefficient falls back to 1 with a line that says so, and no infinity may reach the results.
TEST_F(HeatCalc, RoomAsColdAsOutsideGivesAClearLineAndFiniteResults)
{
    FillWall(layers);
    layers.SetИмяОграждения(U("Чердачные перекрытия или утепленная кровля, отпапливаемый подвал, лоджа"));
    layers.ТемперНар = 20; // equals tв
    layers.ТемперСмежного = 5;
    QStringList protocol;
    TТеплоРасчетОграждения::Расчёт(layers, result, &protocol);
    EXPECT_TRUE(protocol.contains(
        U("Коэффициент n для ограждения \"Чердачные перекрытия или утепленная кровля, отпапливаемый подвал, лоджа\" "
          "не определён: температура воздуха в помещении равна температуре наружного воздуха (20 °С). Принято n = 1")));
    EXPECT_EQ(result.КоэфN, 1);
    const double values[] = {result.ТермСопротТребСанГиг, result.ТермСопротТребЭнергоЭф, result.ТемпНаВнутрПовОгр,
        result.ТемпНаВнутрПоверхНарУгла, result.ФактТеплПоток};
    for (double value : values)
        EXPECT_TRUE(std::isfinite(value));
    // The text is searched as well as the numbers, because a bad intermediate value could be
    // printed without being kept in the record. Both spellings are matched in either case.
    for (const QString& line : protocol) {
        EXPECT_FALSE(line.contains(U("INF"), Qt::CaseInsensitive)) << line.toStdString();
        EXPECT_FALSE(line.contains(U("NAN"), Qt::CaseInsensitive)) << line.toStdString();
    }
    // The required resistance says so as well.
    QStringList normProtocol;
    // This call works out n by itself, so it has to meet the same zero difference and report it
    // too.
    TТеплоРасчетОграждения::ПосчитатьНормирСопротив(layers, &normProtocol);
    EXPECT_TRUE(normProtocol.join(QChar('\n')).contains(U("Принято n = 1")));
}

TEST_F(HeatCalc, UnknownKindInTheTableTakesNOneAndNoRequirement)
{
    // "стена наружная" counts as a row name for the fallback (case ignored) but the
    // row look-up keeps case, so no row answers.
    FillWall(layers);
    layers.SetИмяОграждения(U("стена наружная"));
    QStringList protocol;
    TТеплоРасчетОграждения::Расчёт(layers, result, &protocol);
    ASSERT_FALSE(protocol.isEmpty());
    EXPECT_EQ(protocol.first(),
        U("Вид ограждения \"стена наружная\" не найден в нормативной таблице, требуемое "
          "сопротивление не определено"));
    // With no row, n takes its neutral value 1 and both requirements stay 0, which means undefined
    // and not that no resistance is needed.
    EXPECT_EQ(result.КоэфN, 1);
    EXPECT_EQ(result.ТермСопротТребЭнергоЭф, 0);
    EXPECT_EQ(result.ТермСопротТребСанГиг, 0);
    EXPECT_TRUE(protocol.contains(U("Расчет требований по условиям СанГигиены: не определён температурный перепад")));
    // The actual resistance depends on the layers alone, so an unknown name does not affect it.
    EXPECT_NEAR(result.ФактТермичСопрСтены, kWallR, 1e-12);
    EXPECT_EQ(TТеплоРасчетОграждения::ПосчитатьНормирСопротив(layers), 0);
}

// ---- required resistance ------------------------------------------------------------

TEST_F(HeatCalc, RequiredResistanceOfTheWall)
{
    // This path works out the requirement without the wall's own resistance, so the expected
    // protocol has two lines and no resistance section.
    FillWall(layers);
    QStringList protocol;
    // max(0.00035 * 4943.4 + 1.4 = 3.13019, 46 / 34.8 = 1.32184)
    EXPECT_NEAR(TТеплоРасчетОграждения::ПосчитатьНормирСопротив(layers, &protocol), 3.13019, 1e-9);
    EXPECT_EQ(protocol,
        QStringList({U("ГСОП = (20 - (-3,1)) * 214 = 4943 °С·сут/год "),
            U("1(КоэфN) * ((20(tвн) - (-26)(tвнеш)) / (4 (ПерепадТемперПоверхиtвн) * 8,7(Av))) = 1,32 ")}));
    EXPECT_NEAR(TТеплоРасчетОграждения::ПосчитатьНормирСопротив(&layers), 3.13019, 1e-9);
    // The pointer form accepts null and answers 0, the same value as for a kind that is not in the
    // table.
    EXPECT_EQ(TТеплоРасчетОграждения::ПосчитатьНормирСопротив(nullptr), 0);

    // The instance getter stores both requirements and the row's values.
    TТеплоРасчетОграждения calc(&layers, &result);
    // The instance is bound to the fixture's record, so one call leaves the degree-days, dew
    // point, n and permitted difference there along with both requirements.
    EXPECT_NEAR(calc.НормирСопротив(), 3.13019, 1e-9);
    EXPECT_NEAR(result.ТермСопротТребЭнергоЭф, 3.13019, 1e-9);
    EXPECT_NEAR(result.ТермСопротТребСанГиг, 46 / 34.8, 1e-12);
    EXPECT_NEAR(result.ГСОП, 4943.4, 1e-9);
    EXPECT_NEAR(result.ТемпТочкиРосы, 10.5395, 1e-4);
    EXPECT_EQ(result.КоэфN, 1);
    EXPECT_EQ(result.ПерепадТемперПоверхн, 4.0);
}

// The requirement is n * (a * ГСОП + b), with a and b chosen by building and column. Buildings 0
// to 4 and columns 0 to 4 have values; anything outside, negative indices included, gives 0.
TEST(RequiredResistance, EnergySavingTable)
{
    struct Case {
        int building;
        int column;
        double expected; // a * 4000 + b, n = 1
    };
    const Case cases[] = {
        {0, 0, 2.4}, // 0.0003 * 4000 + 1.2
        {0, 1, 3.19}, // 0.0004 * 4000 + 1.59 (not 1.6)
        {0, 2, 2.69996}, // 0.00034999 * 4000 + 1.3
        {0, 3, 0.4}, // 0.00005 * 4000 + 0.2
        {0, 4, 0.34}, // 0.000025 * 4000 + 0.24
        {1, 0, 1.8}, // 0.0002 * 4000 + 1
        {1, 1, 2.5}, // 0.00025 * 4000 + 1.5
        {4, 2, 1.8}, // 0.0002 * 4000 + 1
        {4, 3, 0.3}, // 0.000025 * 4000 + 0.2
        {1, 4, 0.24}, // 0.000025 * 4000 + 0.14
        {2, 0, 2.8}, // 0.00035 * 4000 + 1.4
        {3, 1, 4.2}, // 0.0005 * 4000 + 2.2
        {2, 2, 3.7}, // 0.00045 * 4000 + 1.9
        {3, 3, 0.44}, // 0.00005 * 4000 + 0.24
        {2, 4, 0.34}, // 0.000025 * 4000 + 0.24
        {5, 0, 0},
        {6, 1, 0},
        {7, 2, 0},
        {8, 0, 0},
        {-1, 0, 0},
        {2, 5, 0},
        {2, -1, 0},
    };
    // The look-up uses its arguments alone, so it works with neither a composition nor a record.
    TТеплоРасчетОграждения calc(nullptr, nullptr);
    // The tolerance is tight enough to tell 1.59 from 1.6 and 0.00034999 from 0.00035, which
    // differ by just 0.00004 at 4000 degree-days.
    for (const Case& c : cases)
        EXPECT_NEAR(calc.GetТермиСопротТребЭнергоЭф(4000, 1, c.building, c.column), c.expected, 1e-12)
            << c.building << "/" << c.column;
    // Residential wall at ГСОП 4943: 0.00035 * 4943 + 1.4 = 3.13005; n scales it.
    EXPECT_NEAR(calc.GetТермиСопротТребЭнергоЭф(4943, 1, 2, 0), 3.13005, 1e-12);
    // Half the coefficient halves the whole sum, b included: 2.8 becomes 1.4.
    EXPECT_NEAR(calc.GetТермиСопротТребЭнергоЭф(4000, 0.5, 2, 0), 1.4, 1e-12);
    // This step writes no lines, for found and unknown rows alike.
    EXPECT_TRUE(calc.СтатусРасчётаЛист().isEmpty());
    EXPECT_TRUE(calc.СтатусРасчёта().isEmpty());
}

TEST(RequiredResistance, SanitaryUsesTheDifferenceItDividesBy)
{
    // A fresh record holds no difference; the argument is what counts.
    TLayrsResult fresh;
    // No composition is needed, since temperatures, n, surface coefficient and permitted
    // difference are all arguments.
    TТеплоРасчетОграждения calc(nullptr, &fresh);
    // 0.9 * (20 + 26) / (2 * 8.7) = 41.4 / 17.4 = 2.3793
    EXPECT_NEAR(calc.GetТермСопротТребСанГиг(20, -26, 0.9, 8.7, 2), 41.4 / 17.4, 1e-12);
    EXPECT_EQ(calc.СтатусРасчёта(),
        U("0,9(КоэфN) * ((20(tвн) - (-26)(tвнеш)) / (2 (ПерепадТемперПоверхиtвн) * 8,7(Av))) = 2,38 "));
    // A record holding a difference does not stand in for a missing argument.
    fresh.ПерепадТемперПоверхн = 4;
    // The record now holds 4, which would give 46 / 34.8 = 1.32 if it were used. The result is 0
    // because the divisor that counts is the argument.
    EXPECT_EQ(calc.GetТермСопротТребСанГиг(20, -26, 1, 8.7, 0), 0);
    EXPECT_EQ(calc.СтатусРасчёта(), U("Расчет требований по условиям СанГигиены: не определён температурный перепад"));
    // A zero surface coefficient would also make the divisor zero, so it is refused in the same
    // way.
    EXPECT_EQ(calc.GetТермСопротТребСанГиг(20, -26, 1, 0, 4), 0);
    // One line for each of the three calls, failed ones included: the list grows from call to
    // call, while the short status gives the latest line.
    EXPECT_EQ(calc.СтатусРасчётаЛист().size(), 3);
}

// ---- single steps -------------------------------------------------------------------

TEST(HeatSteps, DegreeDays)
{
    TТеплоРасчетОграждения calc(nullptr, nullptr);
    // (20 + 3.1) * 214 = 4943.4
    EXPECT_NEAR(calc.GetGSOP(20, -3.1, 214), 4943.4, 1e-9);
    EXPECT_EQ(calc.СтатусРасчётаЛист(), QStringList({U("ГСОП = (20 - (-3,1)) * 214 = 4943 °С·сут/год ")}));
    // The static form gives the same number without an instance, so there is no status list for it
    // to write to.
    EXPECT_NEAR(TТеплоРасчетОграждения::GetГСОП(20, -3.1, 214), 4943.4, 1e-9);
    // With equal temperatures the result is 0 whatever the length of the season.
    EXPECT_EQ(TТеплоРасчетОграждения::GetГСОП(22, 22, 200), 0);
}

// The exponent changes at 53 % humidity: 0.0533 below it and 0.0549 from it upward. The case at
// exactly 53 fixes the side of the limit, as the other exponent would give about 10.25 instead of
// 9.96. At 100 % the power is 1 and the temperature comes back unchanged.
TEST(HeatSteps, DewPoint)
{
    struct Case {
        double phi;
        double t;
        double expected;
    };
    const Case cases[] = {
        {55, 20, 10.5395}, // 0.55^0.0549 * 293 − 273 = 0.967711 * 293 − 273
        {50, 20, 9.3727}, // 0.50^0.0533 * 293 − 273 = 0.963729 * 293 − 273
        {53, 20, 9.9635}, // 53 is not below 53: 0.53^0.0549 * 293 − 273
        {100, 20, 20}, // saturated air: the dew point is the air temperature
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TТеплоРасчетОграждения::ПосчитатьТочкуРосы(c.phi, c.t), c.expected, 1e-4) << c.phi;
}

TEST(HeatSteps, TotalResistanceAndItsProtocol)
{
    TLayersB layers;
    layers.SetКоэфОднородн(0.9);
    // The (R) prefix marks the number as a ready resistance and not a conductivity. The layer adds
    // 0.17 whatever its 40 mm, where a conductivity would give 40 / 0.17 / 1000 = 0.235, and the
    // uniformity factor 0.9 is not applied to it.
    layers.Add(U("(R) Воздушная прослойка"), 0.17f, 40);
    layers.Add(U("Минвата"), 0.04f, 200);
    // With a null record the calculation keeps one of its own, so the steps can still store their
    // values.
    TТеплоРасчетОграждения calc(&layers, nullptr);
    // 1/8.7 + 0.17 + 200 / 0.04 / 1000 * 0.9 + 1/23 = 0.1149 + 0.17 + 4.5 + 0.0435 = 4.8284
    const double expected = 1 / 8.7 + 0.17 + 4.5 + 1.0 / 23;
    // The tolerance is 1e-6 because 0.17f and 0.04f are not exact; the error of 0.04f alone shifts
    // the 4.5 by about 1e-7.
    EXPECT_NEAR(calc.ФактТермичСопротивСтены(), expected, 1e-6);
    EXPECT_EQ(calc.СтатусРасчётаЛист(),
        QStringList({
            U("-----==== Расчет термического сопротивления ====-----"),
            U("Теплоусвоение внутренней поверхности: 1 / 8,7 = 0,115"),
            // 0.1149 + 0.17 = 0.2849
            U("  Термическое сопротивление, слой \"(R) Воздушная прослойка\", заданное сопротивление: 0,1700 "
              "(Общее сопротивление: 0,1700) (Общее сопротивление: 0,2849)"),
            // 0.2849 + 4.5 = 4.7849
            U("  Поправка на коэф. однордности, слой \"Минвата\": 5,000 * 0,9  = 4,500 (Общее сопротивление: "
              "4,7849)"),
            U("Теплоотдача наружной поверхности 1 / 23 = 0,043 (Общее сопротивление ограждения: 4,828)"),
            U("-----==== КОНЕЦ ====-----"),
        }));
    // Sums of the layers from the first one through each.
    EXPECT_NEAR(layers.Items(0)->ТермСопротивДо, 0.17, 1e-6);
    // The running sum includes the layer itself and the factor 0.9 but not the inner surface: 0.17
    // + 4.5 = 4.67. The protocol's 4,7849 has that 0.1149 added.
    EXPECT_NEAR(layers.Items(1)->ТермСопротивДо, 4.67, 1e-6);
}

// Each step must test the resistance it is given and not the one in the record. The first half
// passes a good argument with an empty record, and the second half the reverse.
TEST(HeatSteps, SurfaceTemperaturesGuardTheResistanceTheyDivideBy)
{
    TLayersB layers;
    layers.ТемперВнутр = 20;
    layers.ТемперНар = -26;
    TLayrsResult fresh; // its stored resistance is 0
    TТеплоРасчетОграждения calc(&layers, &fresh);

    // 20 − 1 * 46 / (2.7084 * 8.7) = 18.0478
    EXPECT_NEAR(calc.РасчетТемпНаВнутрПовОгр(1, -26, kWallR), 18.047808, 1e-6);
    EXPECT_NEAR(fresh.ТемпНаВнутрПовОгр, 18.047808, 1e-6);
    EXPECT_EQ(calc.СтатусРасчёта(),
        U("Расчёт температуры на внутренней поверхности 20(tвн) - 1(КоэфN) * "
          "(20(tвн) - -26(tвнеш) / (2,708(RФакт) * 8,7(Av)) = 18,05"));
    // −26 + 1 * 46 / (2.7084 * 23) = −26 + 0.7384 = −25.2616
    EXPECT_NEAR(calc.РасчетТемпНаНарПовОгр(1, -26, kWallR), -25.261562, 1e-6);
    EXPECT_NEAR(fresh.ТемпНарПовОгр, -25.261562, 1e-6);
    EXPECT_EQ(calc.СтатусРасчёта(),
        U("Расчёт температуры на наружней поверхности -26(tвнеш) + 1(КоэфN) * "
          "(20(tвн) - (-26)(tнар)) / (2,708(RФакт) * 23(An)) = -25,26"));
    // 1 * 46 / 2.7084 = 16.98
    EXPECT_NEAR(calc.GetQ(1, -26, kWallR), 16.984067, 1e-6);

    // A record with a resistance does not let R = 0 through to the division.
    fresh.ФактТермичСопрСтены = kWallR;
    EXPECT_EQ(calc.РасчетТемпНаВнутрПовОгр(1, -26, 0), 0);
    EXPECT_EQ(calc.СтатусРасчёта(), U("Ошибка расчёта температуры на внутренней поверхности: нет RФакт."));
    // A refused calculation also overwrites the earlier 18.05 with 0, so the record does not keep
    // a temperature that belongs to another resistance.
    EXPECT_EQ(fresh.ТемпНаВнутрПовОгр, 0);
    // 0.01 is refused like 0, so the guard is a small threshold and not a test for exact zero.
    EXPECT_EQ(calc.РасчетТемпНаНарПовОгр(1, -26, 0.01), 0);
    EXPECT_EQ(calc.СтатусРасчёта(), U("Ошибка расчёта температуры на наружней поверхности: нет RФакт."));
    EXPECT_EQ(calc.GetQ(1, -26, 0), 0);
    EXPECT_EQ(calc.СтатусРасчёта(), U("Ошибка расчёта - фактический тепловой поток: нет RФакт."));
}

TEST(HeatSteps, OuterSurfaceStartsFromTheGivenOutsideTemperature)
{
    // The composition's own tx is −26; the measured outside air is −10.
    TLayersB layers;
    layers.ТемперВнутр = 20;
    // If the step took this value instead of its argument, the result would start from -26 and the
    // check would miss by many degrees.
    layers.ТемперНар = -26;
    TТеплоРасчетОграждения calc(&layers, nullptr);
    // −10 + 0.9 * 30 / (2 * 23) = −10 + 0.5870 = −9.4130
    EXPECT_NEAR(calc.РасчетТемпНаНарПовОгр(0.9, -10, 2), -10 + 27.0 / 46, 1e-12);
}

// The corner formula divides by (R * αв) to the power 2/3 and takes its factor A from the layers:
// 0.75 if the lowest conductivity is below 0.09, otherwise 1.
TEST(HeatSteps, CornerTemperature)
{
    TLayersB layers;
    layers.ТемперВнутр = 20;
    TТеплоРасчетОграждения calc(&layers, nullptr);
    // No layers: the outside temperature, and no line.
    EXPECT_EQ(calc.GetТемперУгла(-26, 3), -26);
    EXPECT_TRUE(calc.СтатусРасчётаЛист().isEmpty());

    // R = 3, αв 8.7: (26.1)^(2/3) = 8.7964; one layer of λ 0.05 -> A 0.75:
    // 20 − 46 * 0.75 / 8.7964 = 20 − 3.9221 = 16.0779
    const double power = std::exp(std::log(26.1) * 2 / 3);
    layers.Add(U("Пенополистирол"), 0.05f, 100);
    // The conductivity 0.05 serves just to choose A. The resistance is the argument 3, so the
    // layer's own 100 / 0.05 / 1000 = 2 plays no part.
    EXPECT_NEAR(calc.GetТемперУгла(-26, 3), 20 - 46 * 0.75 / power, 1e-12);
    EXPECT_EQ(calc.СтатусРасчёта(),
        U("Температура в углу: 20(tв) - 0,75(А) * (20(tв) - (-26)(tн)) / (3,000(Ro) * 8,7 (Av))^2/3 = 16,08 "));
    // λ 0.09 or more in every layer -> A 1: 20 − 46 / 8.7964 = 14.7706
    layers.Items(0)->Теплопроводность = 0.09f;
    // The first layer now sits right at the limit. As a double, 0.09f is slightly more than 0.09,
    // so it does not count as below it, and the brick is well above.
    layers.Add(U("Кирпич"), 0.81f, 250);
    EXPECT_NEAR(calc.GetТемперУгла(-26, 3), 20 - 46 / power, 1e-12);
    // A zero resistance gives 0 with an error line, unlike the case without layers, which gives
    // the outside temperature in silence.
    EXPECT_EQ(calc.GetТемперУгла(-26, 0), 0);
    EXPECT_EQ(calc.СтатусРасчёта(), U("Ошибка расчёта температуры в углу: нет RФакт."));
}

TEST(HeatSteps, LayerTemperaturesWithoutAResistance)
{
    // An empty composition still writes the heading and the closing line around the notice, so the
    // protocol section stays complete.
    TLayersB layers;
    TТеплоРасчетОграждения calc(&layers, nullptr);
    calc.РасчётТемперНаПоверхнВсехСлоев();
    EXPECT_EQ(calc.СтатусРасчётаЛист(),
        QStringList({U("----==== Расчёт темпрератур на поверхности слоев ====----"), U("Нет слоев для расчёта"),
            U("----==== КОНЕЦ ====----")}));
    // With layers and a record without R, R is worked out first.
    FillWall(layers);
    // A new instance brings a new record whose resistance is 0 and a status list without the
    // earlier lines.
    TТеплоРасчетОграждения second(&layers, nullptr);
    // Dividing by the stored 0 would spoil the boundaries, so the resistance is worked out and
    // stored before the first temperature.
    second.РасчётТемперНаПоверхнВсехСлоев();
    EXPECT_NEAR(second.RezData()->ФактТермичСопрСтены, kWallR, 1e-12);
    // The same outer surface temperature as in the whole calculation, so this step can be called
    // alone.
    EXPECT_NEAR(layers.ТемпНаПоверНаруж(), -25.261562, 1e-6);
}

} // namespace
