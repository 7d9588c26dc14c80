// Vapour permeation, the plane of maximum moistening, the insulation layer, air
// permeation, closed air gaps and the insulation thickness.
#include <gtest/gtest.h>

#include <cmath>

#include "calc_fixtures.h"
#include "layers/enclosure_heat_calc.h"

namespace {

class Moisture : public CalcTest {
protected:
    TLayersB layers;
};

// ---- vapour permeation --------------------------------------------------------------

TEST_F(Moisture, VapourResistanceFromTheOutside)
{
    FillWall(layers);
    TТеплоРасчетОграждения calc(&layers, nullptr);
    // From the outside: 125 / 0.5 / 1000 = 0.25, 250 / 0.125 / 1000 = 2, 25 / 0.125 / 1000 = 0.2
    EXPECT_NEAR(calc.РасчПаропронСтеныОтУлицы(), 2.45, 1e-12);
    EXPECT_EQ(layers.Items(2)->ПаропронОтУлицыДоЭтого, 0);
    EXPECT_NEAR(layers.Items(1)->ПаропронОтУлицыДоЭтого, 0.25, 1e-12);
    EXPECT_NEAR(layers.Items(0)->ПаропронОтУлицыДоЭтого, 2.25, 1e-12);
    EXPECT_EQ(calc.СтатусРасчётаЛист(),
        QStringList({
            U("-----==== Расчёт сопротивления паропроницанию ограждения ====-----"),
            U("  Слой Утеплитель: 125 / 0,5 / 1000 = 0,2500"),
            U("  Слой Кирпич: 250 / 0,125 / 1000 = 2,0000"),
            U("  Слой Штукатурка: 25 / 0,125 / 1000 = 0,2000"),
            U("Cопротивление паропроницанию ограждения 2,4500"),
            U("-----==== КОНЕЦ ====-----"),
        }));
}

TEST_F(Moisture, LayersWithoutVapourDataAreLeftOut)
{
    FillWall(layers);
    layers.Items(1)->КоэфПаропрониц = 0;
    layers.Items(2)->Толщина = 0.005;
    TТеплоРасчетОграждения calc(&layers, nullptr);
    // Only the plaster counts: 0.2. The thin insulation still counts for a thickness
    // above 0.0001 with its (zero) resistance and its error status.
    EXPECT_NEAR(calc.РасчПаропронСтеныОтУлицы(), 0.2, 1e-12);
    EXPECT_EQ(calc.СтатусРасчётаЛист(),
        QStringList({
            U("-----==== Расчёт сопротивления паропроницанию ограждения ====-----"),
            U("Для слоя Утеплитель не задана Толщина"),
            U("  Ошибка: слой Утеплитель, толщина =  0"),
            U("Для слоя Кирпич не задана Коэффициент паропроницаемости"),
            U("  Слой Штукатурка: 25 / 0,125 / 1000 = 0,2000"),
            U("Cопротивление паропроницанию ограждения 0,2000"),
            U("-----==== КОНЕЦ ====-----"),
        }));
    EXPECT_NEAR(layers.Items(0)->ПаропронОтУлицыДоЭтого, 0, 1e-12);
}

// ---- the plane of maximum moistening ------------------------------------------------

TEST_F(Moisture, PlaneTemperatureByTheLayerFigure)
{
    // One layer: λ 0.5, μ 0.125, 100 mm -> rп = 0.8; R = 1/8.7 + 0.2 + 1/23 = 0.358421.
    // F = 5330 * 0.8 * (20 + 5) / (R * Δe) and f = μ/λ * F = 26650 / (R * Δe), so
    // Δe = 26650 / (R * f) gives the wanted f.
    layers.ТемперВнутр = 20;
    TLayer* layer = layers.Add(U("Бетон"), 0.5f, 100);
    layer->КоэфПаропрониц = 0.125f;
    const double r = 1 / 8.7 + 0.2 + 1.0 / 23;
    struct Case {
        double f;
        double expected;
    };
    const Case cases[] = {
        {0.5, 0}, // below 1
        {50, 14.5754887}, // 81.119 − 17.01 * ln 50 = 81.119 − 66.5435
        {100, 2.9332581}, // 73.07 − 15.23 * ln 100 = 73.07 − 70.1367
        {1000, -29.7156963}, // 63.539 − 13.5 * ln 1000 = 63.539 − 93.2547
    };
    for (const Case& c : cases) {
        TТеплоРасчетОграждения calc(&layers, nullptr);
        calc.РасчетТемпПлоскМаксУвлаж(-5, 400 + 26650 / (r * c.f), 400);
        EXPECT_NEAR(layer->ТемпПлоскМаксУвлаж, c.expected, 1e-6) << c.f;
    }
}

TEST_F(Moisture, PlaneInTheWallAfterTheCalculation)
{
    FillWall(layers);
    TLayrsResult result;
    TТеплоРасчетОграждения::Расчёт(layers, result);
    TТеплоРасчетОграждения calc(&layers, nullptr);
    // F = 5330 * 2.45 * 25 / (2.7084 * (1282.93 − 300)) = 122.630
    calc.РасчетТемпПлоскМаксУвлаж(-5, 1282.9278121, 300);
    // plaster and brick: f = 0.25 * 122.63 = 30.657 -> 81.119 − 17.01 * ln 30.657 = 22.896
    EXPECT_NEAR(layers.Items(0)->ТемпПлоскМаксУвлаж, 22.895903, 1e-5);
    EXPECT_NEAR(layers.Items(1)->ТемпПлоскМаксУвлаж, 22.895903, 1e-5);
    // insulation: f = 8 * 122.63 = 981.04 -> 63.539 − 13.5 * ln 981.04 = −29.457
    EXPECT_NEAR(layers.Items(2)->ТемпПлоскМаксУвлаж, -29.457242, 1e-5);
    // 22.9 is above 18.0 and 17.2 (room sides of plaster and brick); −29.5 is below
    // the insulation's 8.7.
    EXPECT_EQ(calc.НайтиСлойМаксимУвлажн(), layers.Items(2));
    // The protocol holds the vapour and the resistance blocks.
    EXPECT_TRUE(calc.СтатусРасчётаЛист().contains(U("Cопротивление паропроницанию ограждения 2,4500")));
    EXPECT_TRUE(calc.СтатусРасчётаЛист().contains(
        U("Теплоотдача наружной поверхности 1 / 23 = 0,043 (Общее сопротивление ограждения: 2,708)")));
}

TEST_F(Moisture, EqualVapourPressuresGiveNoPlane)
{
    FillWall(layers);
    TТеплоРасчетОграждения calc(&layers, nullptr);
    calc.РасчетТемпПлоскМаксУвлаж(-5, 300, 300);
    for (int i = 0; i < layers.Count(); ++i) {
        layers.Items(i)->ТемпНаПоверОтПомещ = 10;
        EXPECT_FALSE(layers.Items(i)->ПлоскМаксималУвлажнения());
    }
    EXPECT_EQ(calc.НайтиСлойМаксимУвлажн(), nullptr);
    EXPECT_EQ(calc.СтатусРасчёта(),
        U("Плоскость максимального увлажнения не определяется: упругость водяного пара "
          "внутреннего воздуха равна упругости наружного"));
}

TEST_F(Moisture, OverMoisteningCheckTakesTheClimateValuesAsArguments)
{
    FillWall(layers);
    TLayrsResult result;
    TТеплоРасчетОграждения::Расчёт(layers, result);
    // eв = 0.55 * E(20) * 100 = 0.55 * 23.32596 hPa * 100 = 1282.93 Pa; eн.отр = 3 hPa = 300 Pa:
    // the same planes as above, the insulation holds the plane of maximum moistening.
    QStringList protocol;
    EXPECT_EQ(TТеплоРасчетОграждения::ПереувлОграждКонстр(layers, -5, 3, &protocol), layers.Items(2));
    EXPECT_NEAR(layers.Items(0)->ТемпПлоскМаксУвлаж, 22.895903, 1e-5);
    EXPECT_FALSE(protocol.isEmpty());
    EXPECT_FALSE(layers.Items(2)->Утиплитель);

    // Without a difference of pressures no plane is found; the insulation is marked.
    layers.ОтноситВлажнПомещ = 0;
    EXPECT_EQ(TТеплоРасчетОграждения::ПереувлОграждКонстр(layers, -5, 0), nullptr);
    EXPECT_TRUE(layers.Items(2)->Утиплитель);
    EXPECT_FALSE(layers.Items(0)->Утиплитель);
}

// ---- the insulation layer -----------------------------------------------------------

TEST_F(Moisture, InsulationIsTheSmallestConductivity)
{
    TТеплоРасчетОграждения calc(&layers, nullptr);
    EXPECT_EQ(calc.НайтиУтеплитель(), nullptr);

    TLayer* brick = layers.Add(U("Кирпич"), 0.81f, 250);
    TLayer* first = layers.Add(U("Минвата 1"), 0.04f, 100);
    TLayer* second = layers.Add(U("Минвата 2"), 0.04f, 50);
    // An air gap's figure is a resistance, not a conductivity.
    TLayer* gap = layers.Add(U("(R) Воздушная прослойка"), 0.02f, 40);
    second->Утиплитель = true;
    EXPECT_EQ(calc.НайтиУтеплитель(), first); // the first on a tie
    EXPECT_TRUE(first->Утиплитель);
    EXPECT_FALSE(second->Утиплитель);
    EXPECT_FALSE(brick->Утиплитель);
    EXPECT_FALSE(gap->Утиплитель);
}

TEST_F(Moisture, PlaneOfPossibleCondensation)
{
    FillWall(layers);
    TТеплоРасчетОграждения calc(&layers, nullptr);
    // The outside face of the insulation: 20 − 1 * 46 * (1/8.7 + 2.55) / 2.7084 = −25.2616,
    // the outside boundary temperature of that layer.
    EXPECT_NEAR(calc.GetТемпПлоскВозможКонд(-26, 1), 20 - 46 * (1 / 8.7 + 2.55) / kWallR, 1e-12);
    EXPECT_TRUE(layers.Items(2)->Утиплитель);

    TLayersB empty;
    TТеплоРасчетОграждения noLayers(&empty, nullptr);
    EXPECT_EQ(noLayers.GetТемпПлоскВозможКонд(-26, 1), 0);
    EXPECT_EQ(noLayers.СтатусРасчёта(), U("Ошибка: не удалось найти утеплитель"));

    // R = 1/1000 + 1/1000 = 0.002 is below 0.01.
    empty.SetАлфаВнутр(1000);
    empty.SetАлфаНар(1000);
    EXPECT_EQ(noLayers.GetТемпПлоскВозможКонд(-26, 1), 0);
    EXPECT_EQ(noLayers.СтатусРасчёта(), U("Ошибка: Фактическое Ro =  0"));
}

// ---- air permeation -----------------------------------------------------------------

TEST_F(Moisture, AirPermeationSum)
{
    FillWall(layers);
    layers.Items(0)->Воздухопроницаемость = 20;
    layers.Items(1)->Воздухопроницаемость = 30;
    QStringList protocol;
    EXPECT_EQ(TТеплоРасчетОграждения::ПосчитатьВоздухопроницСтены(layers, &protocol), 50);
    EXPECT_EQ(protocol, QStringList({U("Для слоя Утеплитель не задана Воздухопроницаемость")}));
    EXPECT_EQ(TТеплоРасчетОграждения::ПосчитатьВоздухопроницСтены(layers), 50);
}

TEST_F(Moisture, AirPermeationCheck)
{
    FillWall(layers);
    layers.Items(0)->Воздухопроницаемость = 20;
    layers.Items(1)->Воздухопроницаемость = 30;
    layers.ВысотЗдания = 10;
    layers.МаксСкорВетр = 5;
    layers.НорПопВоздПрон = 0.5;
    TLayrsResult result;
    QStringList protocol;
    // γн = 3463 / 247 = 14.0202, γв = 3463 / 293 = 11.8191;
    // Δp = 0.55 * 10 * 2.2011 + 0.03 * 14.0202 * 25 = 12.1062 + 10.5152 = 22.6214;
    // required 22.6214 / 0.5 = 45.2428 < 50
    EXPECT_TRUE(TТеплоРасчетОграждения::РасчётВоздухопроницаемости(layers, &result, &protocol));
    EXPECT_EQ(result.КолВоздуха, 50);
    EXPECT_NEAR(result.ТребСопрВоздПрон, 45.242798, 1e-6);
    EXPECT_EQ(protocol,
        QStringList({
            U("-----==== Расчёт сопротивления воздухопроницанию ====-----"),
            U("Разность давлений воздуха Δp = 0,55 * 10 * (14,020 - 11,819) + 0,03 * 14,020 * 5^2 = 22,62 Па"),
            U("Для слоя Утеплитель не задана Воздухопроницаемость"),
            U("Сопротивление воздухопроницанию ограждения Ru = 50,00 м2*ч*Па/кг"),
            U("Требуемое сопротивление воздухопроницанию Ruтр = 22,62 / 0,50 = 45,24 м2*ч*Па/кг"),
            U("-----==== КОНЕЦ ====-----"),
        }));

    layers.Items(1)->Воздухопроницаемость = 20; // 40 < 45.24
    EXPECT_FALSE(TТеплоРасчетОграждения::РасчётВоздухопроницаемости(layers));

    // Without Gн there is no required value to divide out: not passed, and said so.
    layers.Items(1)->Воздухопроницаемость = 3000;
    layers.НорПопВоздПрон = 0;
    EXPECT_FALSE(TТеплоРасчетОграждения::РасчётВоздухопроницаемости(layers, &result, &protocol));
    EXPECT_EQ(result.ТребСопрВоздПрон, 0);
    EXPECT_TRUE(protocol.contains(U("Не задана нормируемая воздухопроницаемость Gн, проверка не выполнена.")));
}

// ---- air gaps ---------------------------------------------------------------------

TEST(AirGap, ResistanceTable)
{
    struct Case {
        double mm;
        bool horizontal;
        bool positive;
        bool upward;
        double expected;
    };
    const Case cases[] = {
        // vertical, positive: limits 0.011 and 0.051
        {10, false, true, false, 0.13},
        {11, false, true, false, 0.14},
        {20, false, true, false, 0.14},
        {50, false, true, false, 0.14},
        {60, false, true, false, 0.15},
        {300, false, true, false, 0.15},
        // vertical, negative: limits 0.029, 0.049, 0.099, 0.199
        {20, false, false, false, 0.15},
        {40, false, false, false, 0.16},
        {60, false, false, false, 0.17},
        {120, false, false, false, 0.18},
        {200, false, false, false, 0.19},
        // horizontal with the heat flowing upward reads like a vertical gap
        {10, true, true, true, 0.13},
        {120, true, false, true, 0.18},
        // horizontal, downward, positive: limits 0.019, 0.029, 0.049, 0.099, 0.149
        {10, true, true, false, 0.14},
        {20, true, true, false, 0.15},
        {30, true, true, false, 0.16},
        {50, true, true, false, 0.17},
        {100, true, true, false, 0.18},
        {160, true, true, false, 0.19},
        // horizontal, downward, negative
        {10, true, false, false, 0.15},
        {20, true, false, false, 0.19},
        {30, true, false, false, 0.21},
        {50, true, false, false, 0.22},
        {100, true, false, false, 0.23},
        {160, true, false, false, 0.24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TТеплоРасчетОграждения::ПостчитатьRoВоздушПрослойки(c.mm / 1000, c.horizontal, c.positive, c.upward),
            c.expected)
            << c.mm << " mm, horizontal " << c.horizontal << ", positive " << c.positive << ", upward " << c.upward;
}

// ---- insulation thickness -------------------------------------------------------------

TEST_F(Moisture, InsulationThicknessMeetsTheRequirement)
{
    FillWall(layers);
    QStringList protocol = {U("старая строка")};
    // Rтр = 0.00035 * 4943.4 + 1.4 = 3.13019; Ro = 1/8.7 + 1/23 + 0.05 + 0.5 = 0.70842 (float);
    // (3.13019 / 1 − 0.70842) * 0.0625 * 1000 = 2.42177 * 62.5 = 151.3606 mm
    const double thickness = TТеплоРасчетОграждения::ПосчитатьТолщУтеплителя(layers, protocol);
    EXPECT_NEAR(thickness, 151.3605779, 1e-6);
    TLayer* insulation = layers.Items(2);
    EXPECT_EQ(insulation->Толщина, thickness);
    EXPECT_EQ(insulation->ПредыдушТолщина, 125);
    EXPECT_TRUE(insulation->Утиплитель);
    EXPECT_EQ(protocol,
        QStringList({
            U("---- Расчет толщины утеплителя ----"),
            U("Расчет толщины слоя Утеплитель λ=0,0625 Вт/м·°С "),
            U("ГСОП = (20 - (-3,1)) * 214 = 4943 °С·сут/год "),
            U("1(КоэфN) * ((20(tвн) - (-26)(tвнеш)) / (4 (ПерепадТемперПоверхиtвн) * 8,7(Av))) = 1,32 "),
            U("Приведенное сопротивление 3,13 м2·°С/Вт"),
            U("  Поправка на коэф. однордности, слой \"Штукатурка\": 0,050 * 1  = 0,050"),
            U("  Поправка на коэф. однордности, слой \"Кирпич\": 0,500 * 1  = 0,500"),
            U("Расчетная толщина слоя Утеплитель: 0,0625 (Вт/м·°С) * ((3,13(°С/Вт) / 1(Коэф.Однородн) - 0,71) "
              "* 1000 = 151,3606 мм"),
        }));

    // The wall now meets the requirement.
    TLayrsResult result;
    TТеплоРасчетОграждения::Расчёт(layers, result);
    EXPECT_GE(result.ФактТермичСопрСтены, result.ТермичСопротРасчётн() - 1e-6);
    EXPECT_NEAR(result.ФактТермичСопрСтены, 3.13019, 1e-6);
}

TEST_F(Moisture, InsulationThicknessWithHomogeneity)
{
    FillWall(layers);
    layers.SetКоэфОднородн(0.9);
    QStringList protocol;
    // Ro = 1/8.7 + 1/23 + 0.05 * 0.9 + 0.5 * 0.9 = 0.65342 (float);
    // (3.13019 / 0.9 − 0.65342) * 62.5 = (3.47799 − 0.65342) * 62.5 = 176.5355 mm
    EXPECT_NEAR(TТеплоРасчетОграждения::ПосчитатьТолщУтеплителя(layers, protocol), 176.5355052, 1e-6);
    // With r below 1 the thickness errs on the safe side: R = 0.65342 + 176.5355 / 62.5 * 0.9 = 3.1955.
    TLayrsResult result;
    TТеплоРасчетОграждения::Расчёт(layers, result);
    EXPECT_NEAR(result.ФактТермичСопрСтены, 3.1955321, 1e-6);
    EXPECT_GE(result.ФактТермичСопрСтены, result.ТермичСопротРасчётн());
}

TEST_F(Moisture, InsulationThicknessCases)
{
    {
        // A homogeneity below 0.1 becomes 1, in the composition and its layers.
        TLayersB wall;
        FillWall(wall);
        wall.SetКоэфОднородн(0.05);
        QStringList protocol;
        EXPECT_NEAR(TТеплоРасчетОграждения::ПосчитатьТолщУтеплителя(wall, protocol), 151.3605779, 1e-6);
        EXPECT_EQ(wall.КоэфОднородн(), 1);
        for (int i = 0; i < wall.Count(); ++i)
            EXPECT_EQ(wall.Items(i)->КоэфОднородн, 1);
    }
    {
        // The other layers already exceed 3.13: 2000 mm of brick alone gives 4.
        TLayersB wall;
        FillWall(wall);
        wall.Items(1)->Толщина = 2000;
        QStringList protocol;
        EXPECT_EQ(TТеплоРасчетОграждения::ПосчитатьТолщУтеплителя(wall, protocol), 0);
        EXPECT_EQ(wall.Items(2)->Толщина, 125);
        EXPECT_EQ(wall.Items(2)->ПредыдушТолщина, 0);
        EXPECT_FALSE(protocol.join(QChar('\n')).contains(U("Расчетная толщина")));
    }
    {
        // No layers.
        TLayersB wall;
        QStringList protocol = {U("старая строка")};
        EXPECT_EQ(TТеплоРасчетОграждения::ПосчитатьТолщУтеплителя(wall, protocol), 0);
        EXPECT_EQ(
            protocol, QStringList({U("---- Расчет толщины утеплителя ----"), U("нет слоев, расчет остановлен.")}));
    }
    {
        // No requirement: an enclosure kind without a norm row.
        TLayersB wall;
        FillWall(wall);
        wall.SetИмяОграждения(U("стена наружная"));
        QStringList protocol;
        EXPECT_EQ(TТеплоРасчетОграждения::ПосчитатьТолщУтеплителя(wall, protocol), 0);
        EXPECT_EQ(wall.Items(2)->Толщина, 125);
    }
    {
        // The smallest conductivity is missing: no thickness is sized on it.
        TLayersB wall;
        FillWall(wall);
        wall.Items(2)->Теплопроводность = 0;
        QStringList protocol;
        EXPECT_EQ(TТеплоРасчетОграждения::ПосчитатьТолщУтеплителя(wall, protocol), 0);
        EXPECT_EQ(wall.Items(2)->Толщина, 125);
        EXPECT_EQ(protocol.last(), U("Не указан коэф. теплопроводности для слоя Утеплитель, расчет остановлен."));
    }
    {
        // An air gap is never sized as the insulation.
        TLayersB wall;
        FillWall(wall);
        wall.Add(U("(R) Воздушная прослойка"), 0.03f, 40);
        QStringList protocol;
        // Ro grows by the gap's 0.03: (3.13019 − 0.73842) * 62.5 = 149.4856 mm
        EXPECT_NEAR(TТеплоРасчетОграждения::ПосчитатьТолщУтеплителя(wall, protocol), 149.4856, 1e-4);
        EXPECT_EQ(wall.Items(3)->Толщина, 40);
    }
}

} // namespace
