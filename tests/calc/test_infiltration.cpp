// Infiltration through enclosures: the pressure difference, the flow through one
// square metre by the kind of enclosure, the area, and the heat for that air.
//
// Common numbers (engine_doubles.h): tв 20, tн' −26, 1013 hPa, v 5 m/s, k 0.5, H 12 m.
//   γ = 3463 × (1/247 − 1/293) = 2.2011 N/m³
//   ρ = 1013 × 0.464 / 1.33 / (273 − 3) = 1.30892 kg/m³ (mean of inside and outside air)
//   wind part 0.5 × ρ × 25 × 0.5 × 1.4 = 11.4532 Pa
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

#include "calc/calc_fixtures.h"
#include "calc/engine_doubles.h"
#include "calc/fencing_calc.h"
#include "model/exception.h"

namespace {

using namespace zorvan::test;

// The density term as the protocol prints it, shared by the tests that compare whole lines. The
// −3,0 is the mean of 20 inside and −26 outside, so this text fits only a room at 20 °C; its value
// is 0.464 × 1013 / 1.33 / 270 = 1.30892 kg/m³.
const QString kDensity = U("(0.464 * 1013(Баром.давл.) / 1.33 / (273 + (-3,0(Средн.темп.возд.))))");

// Google Test builds this fixture anew for every test, so a test may change the options, climate,
// project or room without putting them back. Only a loop inside one test has to reset what an
// earlier round left behind.
class InfiltrationTest : public ::testing::Test {
protected:
    EngineWorld world;
    std::shared_ptr<FakeFloor> floor0 = world.floor("1", 0);
    std::shared_ptr<FakeRoom> office = EngineWorld::room(floor0, "104", "Офис", 20, 15);

    // Builds an enclosure facing Ю with 0.5 as the construction's first number, Ro in the
    // transmission line, and ru as the second, the resistance to air. Without aRoom it belongs to
    // the office. The shaft height of 12 m is the H of the pressure difference.
    std::shared_ptr<FakeFencing> enclosure(
        const char* konstr, double ru, double a, double b, const std::shared_ptr<FakeRoom>& aRoom = nullptr)
    {
        auto fencing = EngineWorld::fencing(aRoom ? aRoom : office, EngineWorld::konstr(konstr, 0.5, ru), a, b, "Ю");
        fencing->shaftHeight = 12;
        return fencing;
    }
};

TEST_F(InfiltrationTest, WindowProtocolStepByStep)
{
    auto window = EngineWorld::fencing(office, EngineWorld::konstr("Окно ПВХ двухкамерное", 0.54, 0.56), 1.5, 1.5, "Ю");
    window->shaftHeight = 12;

    const auto rez = world.calcFencing(window);

    // h = 0 + 1.5 / 2 + 0.85 (sill) = 1.6 m
    // Δp = (12 − 1.6) × 2.2011 + 11.4532 − 0 = 34.3448 Pa
    // G1 = 0.216 × 34.3448^0.67 / 0.56 = 4.1238 kg/(m²h); area 2.25; G = 9.2784
    // k = 0.7 (double glazing that is not in separate sashes)
    // Q = 0.28 × 9.2784 × 1.30892 × 46 × 0.7 = 109.4966 W
    EXPECT_NEAR(rez->GetКолВоздИнфильт(), 9.2784, 1e-4);
    EXPECT_NEAR(rez->GetИнфильтрация(), 109.4966, 1e-4);
    EXPECT_DOUBLE_EQ(rez->GetРсчётнаяВысота(), 1.6);
    // The whole list is compared, so the order of the lines, the blanks and the rounding count
    // too. Transmission comes first (2.25 / 0.54 × 46 = 191.67), and infiltration follows. Printed
    // values are rounded while the calculation goes on with the full ones: 4,12 × 2,25 would give
    // 9,27, not 9,28.
    EXPECT_EQ(world.protocol->lines,
        QStringList({U("---> Ограждение: Окно ПВХ двухкамерное (1,5x1,5)"),
            U("Добавили надбавку b=0,00  на ориентацию света Ю"),
            U("(Б) трансмис.потери 2,25(площадь) / 0,54(Ro) * (20,00(tv) - (-26,00(tn))) * (1 + 0,00(beta)) * "
              "1,00(коэф.n) * 1,00(надб.на высоту>4м) = 191,67"),
            U("   gam --> 3463 * (1 / (273 + (-26,00)) - 1 / (273 + 20,00)) = 2,20 Н/м3"),
            U("  Плотность воздуха Ro --> ") + kDensity + U("  = 1,31 кг/м3"),
            U("   DPI --> (12,00(ВысотаЗдания) - 1,60(ВысотаОгр)) * 2,2011(gam) + 0,5 * 1,3089(Ro ПлотнВозд) * "
              "25,00(СкорВетра ^2) * 0,50(КоэфТеплоПотокаМестн) * 1,4(Сн-Сз) - 0,00(PINT)) = 34,3448 Па"),
            U("   Кол. инфильтрующегося воздуха для световых проёмов (1м2) --> (0.216 * 34,3448 ^0.67 ) / 0,56 =  "
              "4,12 кг/(м2ч)"),
            U("Расчётная высота 1,60 м. Средняя температура -26,00 °С Скорость ветра 5,00 м/с"),
            U("Расчёт кол. воздуха проникающего через неплотности для ограждения ОКНО ПВХ ДВУХКАМЕРНОЕ "
              "4,12(через 1м2) *2,25(площадь) = 9,28 кг/ч "),
            U("(Б) Qинф. 0.28 * 9,28(G) * ") + kDensity
                + U(" * (20,00(tv) - (-26,00(tсред))) * 0,70(Коэф.влиян.встр.тепл.потока)=109,50 Вт"),
            U("<---")}));
}

// The pressure difference's line prints its inputs as the calculation takes them: a
// checker who recomputes Δp from the printed numbers gets the printed Δp, and the
// flow's line takes that same Δp. A terrain coefficient of 0,5971 printed as 0,60 gave
// 27,49 against 27,45.
TEST_F(InfiltrationTest, PressureDifferenceIsReproducibleFromItsPrintedInputs)
{
    // Two of the coefficients need more than two decimals, 0.5 does not. The factor of k in Δp is
    // 0.5 × 1.3089 × 25 × 1.4 = 22.9, so printing 0.5971 as 0,60 would shift the result by 0.0029
    // × 22.9 = 0.066 Pa, about eleven times the tolerance below.
    for (const double k : {0.5971, 0.5, 0.83417}) {
        SCOPED_TRACE(k);
        world.project->kVlian = k;
        world.protocol->lines.clear();
        auto window
            = EngineWorld::fencing(office, EngineWorld::konstr("Окно ПВХ двухкамерное", 0.54, 0.56), 1.5, 1.5, "Ю");
        window->shaftHeight = 12;
        world.calcFencing(window);
        // The eight groups are H, h, γ, ρ, v², k, the inside pressure and the printed Δp, in that
        // order; the lambda below picks them by number.
        const QRegularExpression dpi(U("DPI --> \\(([-\\d,]+)\\(ВысотаЗдания\\) - ([-\\d,]+)\\(ВысотаОгр\\)\\) \\* "
                                       "([-\\d,]+)\\(gam\\) \\+ 0,5 \\* ([-\\d,]+)\\(Ro ПлотнВозд\\) \\* "
                                       "([-\\d,]+)\\(СкорВетра \\^2\\) \\* ([-\\d,]+)\\(КоэфТеплоПотокаМестн\\) \\* "
                                       "1,4\\(Сн-Сз\\) - ([-\\d,]+)\\(PINT\\)\\) = ([-\\d,]+) Па"));
        QRegularExpressionMatch m;
        for (const QString& line : world.protocol->lines)
            if (const QRegularExpressionMatch found = dpi.match(line); found.hasMatch())
                m = found;
        ASSERT_TRUE(m.hasMatch()) << world.protocol->lines.join('\n').toStdString();
        const auto n = [&m](int aGroup) { return QString(m.captured(aGroup)).replace(',', '.').toDouble(); };
        EXPECT_NEAR(n(6), k, 5e-5);
        // Δp = (H − h) · γ + 0,5 · ρ · v² · k · 1,4 − Pint
        const double recomputed = (n(1) - n(2)) * n(3) + 0.5 * n(4) * n(5) * n(6) * 1.4 - n(7);
        EXPECT_NEAR(recomputed, n(8), 0.006);
        // The flow through 1 m² starts from the Δp printed above.
        EXPECT_TRUE(world.protocol->lines.join('\n').contains(U("(0.216 * ") + m.captured(8) + U(" ^0.67 )")));
    }
}

TEST_F(InfiltrationTest, SimplifiedFormulaLeavesOutTheDensity)
{
    world.options.УпрощенРасчётИнфильтр = true;
    auto window = EngineWorld::fencing(office, EngineWorld::konstr("Окно ПВХ двухкамерное", 0.54, 0.56), 1.5, 1.5, "Ю");
    window->shaftHeight = 12;

    const auto rez = world.calcFencing(window);

    // 0.28 × 9.2784 × 46 × 0.7 = 83.6544 W
    EXPECT_NEAR(rez->GetИнфильтрация(), 83.6544, 1e-4);
    EXPECT_EQ(world.protocol->lines.at(world.protocol->lines.size() - 2),
        U("Qинф. 0.28 * 9,28(G) * (20,00(tv) - (-26,00(tn))) * 0,70(Коэф.влиян.встр.ветр.потока)=83,65 Вт"));
}

TEST_F(InfiltrationTest, WallComparesItsPressureDifferenceWithTheTopFloor)
{
    // For a wall ru multiplies the flow, while for a window it divides it: here 2 doubles the
    // 1.9711 that comes out of the ratio of the two pressure differences.
    auto wall = enclosure("Стена панельная", 2.0, 3.0, 3.0);

    const auto rez = world.calcFencing(wall);

    // h = 1.5: Δp = 10.5 × 2.2011 + 11.4532 = 34.5649; top: h = 12 − 0.5 = 11.5,
    // Δp = 0.5 × 2.2011 + 11.4532 = 12.5536; G1 = (34.5649 / 12.5536)^0.67 × 2 = 3.9422;
    // G = 3.9422 × 9 = 35.48; Q = 0.28 × 35.48 × 1.30892 × 46 × 0.7 = 418.7064 W
    EXPECT_NEAR(rez->GetКолВоздИнфильт(), 35.48, 1e-4);
    EXPECT_NEAR(rez->GetИнфильтрация(), 418.7064, 1e-4);
    const QStringList& lines = world.protocol->lines;
    EXPECT_TRUE(lines.contains(U("   DPI --> (12,00(ВысотаЗдания) - 1,50(ВысотаОгр)) * 2,2011(gam) + 0,5 * 1,3089(Ro "
                                 "ПлотнВозд) * 25,00(СкорВетра ^2) * 0,50(КоэфТеплоПотокаМестн) * 1,4(Сн-Сз) - "
                                 "0,00(PINT)) = 34,5649 Па")));
    EXPECT_TRUE(lines.contains(U("   DPI --> (12,00(ВысотаЗдания) - 11,50(ВысотаОгр)) * 2,2011(gam) + 0,5 * 1,3089(Ro "
                                 "ПлотнВозд) * 25,00(СкорВетра ^2) * 0,50(КоэфТеплоПотокаМестн) * 1,4(Сн-Сз) - "
                                 "0,00(PINT)) = 12,5536 Па")));
    EXPECT_TRUE(lines.contains(U("   Кол. инфильтрующегося воздуха для непрозрачных проёмов (1м2) --> ((34,5649(DP) / "
                                 "12,5536 (DPпослед.этажа)) ^0.67) * 2,00 =  3,94 кг/(м2ч)")));
}

TEST_F(InfiltrationTest, WallWithoutPressureDifferenceAtTheTopTakesInNoAir)
{
    // Inside as cold as outside (γ 0), no wind, no inside pressure: both Δp are 0.
    world.climate->wind = 0;
    // At −26 the room equals the outside air, and 3463 × (1/247 − 1/247) is 0. The wall's ratio
    // would then be 0 / 0, which in floating point is NaN and not an error; the checks for 0 below
    // would fail on it.
    auto coldRoom = EngineWorld::room(floor0, "9", "Склад", -26, 10);
    auto wall = enclosure("Стена панельная", 2.0, 3.0, 3.0, coldRoom);

    const auto rez = world.calcFencing(wall);

    EXPECT_DOUBLE_EQ(rez->GetКолВоздИнфильт(), 0.0);
    EXPECT_DOUBLE_EQ(rez->GetИнфильтрация(), 0.0);
    EXPECT_TRUE(world.protocol->lines.contains(
        U("   Перепад давления на последнем этаже равен нулю, воздух через стену не проникает")));
    EXPECT_TRUE(world.protocol->lines.contains(
        U("   Кол. инфильтрующегося воздуха для непрозрачных проёмов (1м2) --> ((0,00(DP) / 0,00 (DPпослед.этажа)) "
          "^0.67) * 2,00 =  0,00 кг/(м2ч)")));
}

TEST_F(InfiltrationTest, SlotWithNegativePressureDifferenceTakesInNoAir)
{
    // h = 0.5: Δp = 11.5 × 2.2011 + 11.4532 − 100 = −63.234 Pa
    office->davl = 100;
    // Although B is 1, the slot is measured at half its height, 0.5 m, and not at the floor as a
    // wall entered as A × 1 is. The printed −63,234 depends on it, since h = 0 would give −62.13.
    auto slot = enclosure("Щель", 1.0, 1.0, 1.0);

    const auto rez = world.calcFencing(slot);

    EXPECT_DOUBLE_EQ(rez->GetКолВоздИнфильт(), 0.0);
    EXPECT_DOUBLE_EQ(rez->GetИнфильтрация(), 0.0);
    EXPECT_TRUE(world.protocol->lines.contains(U("   Перепад давления отрицательный, воздух через щель не проникает")));
    EXPECT_TRUE(world.protocol->lines.contains(
        U("   Кол. инфильтрующегося воздуха для щелей (1м2) --> 3456 * sqrt(-63,234) =  0,00 кг/(м2ч)")));
}

TEST_F(InfiltrationTest, DivisionByZeroOnTheWayGivesNoAirInsteadOfInfinity)
{
    // A space at −273 °C makes γ infinite (1 / (273 − 273)), and with it Δp and the
    // joint's flow; the flow is reported and taken as 0.
    auto frozen = EngineWorld::room(floor0, "0", "Камера", -273, 10);
    auto joint = enclosure("Стык панелей", 1.0, 4.0, 1.0, frozen);

    const auto rez = world.calcFencing(joint);

    EXPECT_DOUBLE_EQ(rez->GetКолВоздИнфильт(), 0.0);
    EXPECT_DOUBLE_EQ(rez->GetИнфильтрация(), 0.0);
    // Taking the flow as 0 must leave the transmission losses alone: they use the temperature
    // difference, −273 − (−26) = −247, and don't divide by the zero absolute temperature.
    EXPECT_TRUE(std::isfinite(rez->GetПотериБезИнфильтрации()));
    EXPECT_TRUE(world.protocol->lines.contains(
        U("   Кол. инфильтрующегося воздуха не определено (деление на ноль), принято 0")));
}

TEST_F(InfiltrationTest, WindowsAndDoorsUseTheSizeOfThePressureDifferenceSlotsAndJointsItsSign)
{
    auto calc = world.wired<TFencingCalc>();
    // Run first for its effect on the calculator: it supplies the enclosure whose resistance 0.5
    // the window and door formulas divide by. The formulas for joints and slots are static and
    // take all they need as arguments.
    calc->GetGInfiltr(enclosure("Окно", 0.5, 1.5, 1.5), std::make_shared<TFencingRez>(), 12, 5);
    // A negative number raised to 0.67 is NaN, and NaN doesn't equal itself here, so the sign has
    // to be dropped before the power. A joint instead carries the sign through to its flow, −0.25
    // for −5.
    EXPECT_DOUBLE_EQ(calc->GInfiltrWindow(-34.5), calc->GInfiltrWindow(34.5));
    EXPECT_DOUBLE_EQ(calc->GInfiltrDoor(-34.5), calc->GInfiltrDoor(34.5));
    // 0.216 × 16^0.5 / 0.5 = 1.728
    EXPECT_NEAR(calc->GInfiltrDoor(-16), 1.728, 1e-6);
    EXPECT_DOUBLE_EQ(TFencingCalc::GInfiltrJoint(-5, 10), -0.25);
    EXPECT_DOUBLE_EQ(TFencingCalc::GInfiltrJoint(5, 10), 0.25);
    EXPECT_DOUBLE_EQ(TFencingCalc::GInfiltrSlot(4), 3456 * 2.0);
}

// The height starts from the floor level and adds half of B; a window also adds the sill and, with
// the top-height option, takes the whole of B. A result below 0 is taken as 0: −3 + 2 / 2 = −2
// becomes 0 for the door below ground.
TEST_F(InfiltrationTest, CalculationHeight)
{
    struct Case {
        const char* konstr;
        double level;
        double b;
        bool toTop;
        double height;
    };
    const Case cases[] = {
        {"Стена", 3, 1.0, false, 3.0}, // an area entered as A × 1: the floor level
        {"Стена", 3, 1.0, true, 3.0}, // ...with the top-height option too
        {"Окно", 3, 1.5, false, 4.55}, // 3 + 0.75 + 0.8
        {"Окно", 3, 1.5, true, 5.3}, // 3 + 1.5 + 0.8
        {"Блок оконный", 0, 1.5, false, 1.55}, // "ОКОН" counts as a window: 0.75 + 0.8
        {"Дверь", 3, 2.0, false, 4.0}, // 3 + 1
        {"Дверь", -3, 2.0, false, 0.0}, // below ground: 0
    };
    world.options.ВысотаОтПолаДоОкна = 0.8;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.konstr) + " " + std::to_string(c.level) + (c.toTop ? " top" : ""));
        world.options.СчитатьВысотуДоВерха = c.toTop;
        floor0->otmetka = c.level;
        auto rez = std::make_shared<TFencingRez>();
        world.wired<TFencingCalc>()->GetGInfiltr(enclosure(c.konstr, 0.5, 1.0, c.b), rez, 12, 5);
        EXPECT_NEAR(rez->GetРсчётнаяВысота(), c.height, 1e-12);
    }
}

TEST_F(InfiltrationTest, AreaOfTheLeak)
{
    struct Case {
        const char* konstr;
        double a;
        double b;
        const char* area;
    };
    const Case cases[] = {
        {"Окно", 2.0, 1.5, "3,00"}, // A × B
        {"Окно", 0.5, 1.2, "1,20"}, // A × B = 0.6 ≤ 1 with B above 1: B
        {"Окно", 0.9, 1.0, "0,90"}, // B is not above 1: A × B
        {"Стык панелей", 10.0, 0.3, "10,00"}, // joints by their length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.konstr) + " " + std::to_string(c.a) + " x " + std::to_string(c.b));
        world.protocol->Clear();
        world.wired<TFencingCalc>()->GetGInfiltr(
            enclosure(c.konstr, 0.5, c.a, c.b), std::make_shared<TFencingRez>(), 12, 5);
        static const QRegularExpression areaPart(QStringLiteral("\\*([-0-9,]+)\\(площадь\\)"));
        // GetGInfiltr is called by itself, so the line with the area is the last one written;
        // after a full calculation the heat and the closing "<---" would follow it.
        const QRegularExpressionMatch match = areaPart.match(world.protocol->lines.last());
        ASSERT_TRUE(match.hasMatch()) << world.protocol->lines.last().toStdString();
        EXPECT_EQ(match.captured(1), U(c.area));
    }
}

// The numbers mean 1 light openings, 2 walls, 3 slots, 4 joints and 5 the rest, doors and gates
// among them. A plain ДВЕРЬ gives 5 but БАЛКОННАЯ ДВЕРЬ gives 1, so the balcony door must not fall
// to the door's rule. Case doesn't matter, as "стена" shows.
TEST(InfiltrationKinds, ByTheConstructionName)
{
    struct Case {
        const char* name;
        int kind;
    };
    const Case cases[] = {
        {"ОКНО ПВХ", 1},
        {"ОСТЕКЛЕНИЕ ЛОДЖИИ", 1},
        {"ВИТРАЖ", 1},
        {"ЗЕНИТНЫЙ ФОНАРЬ", 1},
        {"БАЛКОННАЯ ДВЕРЬ", 1},
        {"ДВЕРЬ ВХОДНАЯ", 5},
        {"СТЕНА", 2},
        {"ВОРОТА", 5},
        {"СТЫК ПАНЕЛЕЙ", 4},
        {"ЩЕЛЬ", 3},
        {"ПОКРЫТИЕ", 5},
        {"стена", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFencingCalc::InfiltrKind(U(c.name)), c.kind) << c.name;
}

TEST(InfiltrationKinds, CounterHeatFlowByTheGlazing)
{
    struct Case {
        const char* name;
        double k;
    };
    // A name that fits no other rule gets 0.7. "РАЗДЕЛЬНО-СПАРЕННЫХ" holds the word stems of both
    // the 0.8 and the 0.9 rows, yet this triple glazing gives 0.7, so a looser word test could
    // change the result. ВИТРАЖ is a light opening for InfiltrKind but not for this function; the
    // two word lists can't be merged.
    const Case cases[] = {
        {"ОКНО С ТРОЙНЫМ ОСТЕКЛЕНИЕМ В РАЗДЕЛЬНО-СПАРЕННЫХ ПЕРЕПЛЕТАХ", 0.7},
        {"ОКНО С ДВОЙНЫМ ОСТЕКЛЕНИЕМ В РАЗДЕЛЬНЫХ ПЕРЕПЛЕТАХ", 0.8},
        {"ОКНО С ОДИНАРНЫМ ОСТЕКЛЕНИЕМ В СПАРЕННЫХ ПЕРЕПЛЕТАХ", 0.9}, {"ОКНО С ОДИНАРНЫМ ОСТЕКЛЕНИЕМ", 1.0},
        {"БАЛКОННАЯ ДВЕРЬ ОДИНАРНАЯ", 1.0}, {"БЛОК ОКОННЫЙ ОДИНАРНЫЙ", 1.0}, // " ОК" with its blank
        {"ОКНО ПВХ ДВУХКАМЕРНОЕ", 0.7}, {"ДВЕРЬ ОДИНАРНАЯ", 0.7}, // not a light opening
        {"ВИТРАЖ ОДИНАРНЫЙ", 0.7}, // stained glass is not among the light openings here
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TFencingCalc::GlazingFactor(U(c.name)), c.k) << c.name;
}

TEST_F(InfiltrationTest, ChemicalLaboratoryByFloorAreaAndStoreys)
{
    // 30 m building: 10 storeys, pa 12.98. Ru' = 0.56 × 268 / ((20 − 26) × 0.5 + 273)
    // = 0.555852; Q = 20 × 12.98 × 2.25 × 0.7 / √0.555852 = 548.4104 W
    world.project->buildingHeight = 30;
    auto lab = EngineWorld::room(floor0, "3", "Лаборатория", 20, 20);
    lab->typeName = U("Химическая лаборатория");
    auto window = EngineWorld::fencing(lab, EngineWorld::konstr("Окно ПВХ двухкамерное", 0.54, 0.56), 1.5, 1.5, "Ю");
    window->shaftHeight = 12;

    const auto rez = world.calcFencing(window);

    EXPECT_NEAR(rez->GetИнфильтрация(), 548.4104, 1e-4);
    // The numbers are printed without decimals here: 12.98 as 13, 2.25 as 2 and 0.7 as 1. The heat
    // can't be recomputed from this line, so the exact value is checked above.
    EXPECT_EQ(world.protocol->lines.at(world.protocol->lines.size() - 2),
        U("(Б) Qинф.хим.лаб.13(pa) *  2(площадь огр.) *  1(Коэф.влиян.встр.тепл.потока) * 20(площ.пола) /  "
          "1(p))) = 548 Вт"));
}

TEST_F(InfiltrationTest, NoResistanceToAirMeansNoInfiltrationLines)
{
    auto calc = world.wired<TFencingCalc>();
    auto rez = std::make_shared<TFencingRez>();
    // Calc ties the calculator to the enclosure and to rez; CalcQInfiltr gets neither as an
    // argument. The protocol is cleared in between so that the empty list speaks for CalcQInfiltr
    // alone.
    calc->Calc(enclosure("Стена", 0, 2, 3), rez, 5);
    world.protocol->Clear();
    calc->CalcQInfiltr(kDensity, 12, 5, 1.3);
    EXPECT_TRUE(world.protocol->lines.isEmpty());
    EXPECT_DOUBLE_EQ(rez->GetИнфильтрация(), 0.0);
    EXPECT_DOUBLE_EQ(calc->RabData.KoefVlianVstrPot, 0.7);
}

TEST_F(InfiltrationTest, UnknownDensityRuleStopsTheRun)
{
    world.options.СчитатьПлотностьВоздуха = 2;
    // Built outside EXPECT_THROW, so the exception can come only from the calculation and not from
    // setting up the enclosure.
    auto window = enclosure("Окно", 0.5, 1.5, 1.5);
    EXPECT_THROW(world.calcFencing(window), EZorvanException);
}

} // namespace
