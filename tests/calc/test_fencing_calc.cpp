// Transmission loss of one enclosure: net area, surcharges and the protocol lines,
// on doubles of the model with numbers worked out by hand.
//
// The world of these tests (engine_doubles.h): outside −26 °C (0.92 and the chosen
// probability alike), wind 5 m/s, 1013 hPa, greatest shaft height 12 m, wind
// coefficient 0.5, not a typical project; rooms at 20 °C unless said otherwise.
#include <gtest/gtest.h>

#include "calc/calc_fixtures.h"
#include "calc/engine_doubles.h"
#include "calc/fencing_calc.h"

namespace {

using namespace zorvan::test;

// GoogleTest builds a new fixture object for each test and each parameter row, so changes to the
// project, the protocol and the shown messages don't carry over. Within one test they do: the
// protocol goes on gathering lines across calculations until it is cleared.
class FencingCalcTest : public ::testing::Test {
protected:
    // Must stay the first member. Members are initialised in the order they are declared, and
    // floor1 below is made by calling this object.
    EngineWorld world;
    std::shared_ptr<FakeFloor> floor1 = world.floor("1", 0);
    // The two numbers are the resistances Ro and Ru. Ro divides the transmission loss, while a Ru
    // of 0 makes the wall airtight, so this wall yields no infiltration and its protocol ends
    // right after the loss line.
    std::shared_ptr<FakeKonstr> wall = EngineWorld::konstr("Стена наружная кирпичная", 3.2, 0);
    std::shared_ptr<FakeKonstr> window = EngineWorld::konstr("Окно ПВХ двухкамерное", 0.54, 0.56);
};

TEST_F(FencingCalcTest, WallLosesItsOpeningsAreaAndTheOpeningTakesItsOrientation)
{
    auto room = EngineWorld::room(floor1, "101", "Жилая комната", 20, 18);
    // Two external walls make this a corner room, which is where the 0.05 on top of the 0.1 for
    // the north comes from.
    room->externalWalls = 2;
    auto wallN = EngineWorld::fencing(room, wall, 6.0, 3.0, "С");
    // The opening is deliberately given another side (З) than its wall (С). Calculating the wall
    // overwrites it, as the check of orintir below shows, so a calculation changes the openings as
    // well as its own result.
    auto windowN = EngineWorld::opening(wallN, window, 1.5, 1.5, "З");

    const auto rez = world.calcFencing(wallN);

    // 6 × 3 − 1.5 × 1.5 = 18 − 2.25 = 15.75 m²; β = 0.1 (north) + 0.05 (corner room)
    // = 0.15; 15.75 / 3.2 × (20 + 26) × 1.15 × 1 × 1 = 4.921875 × 46 × 1.15 = 260.3671875 W.
    EXPECT_DOUBLE_EQ(rez->GetРасчПлощадь(), 15.75);
    // The result holds β itself, without the 1 that the loss formula adds to it. The height
    // surcharge on the next line is the opposite: a whole factor, where 1.0 means no surcharge.
    EXPECT_DOUBLE_EQ(rez->GetНадбавки(), 0.15);
    EXPECT_DOUBLE_EQ(rez->GetНадбавка4м(), 1.0);
    EXPECT_NEAR(rez->GetПотериБезИнфильтрации(), 260.3671875, 1e-9);
    // The result stores the name in upper case, while the protocol heading below keeps it as it
    // was entered.
    EXPECT_EQ(rez->GetНаименование(), U("СТЕНА НАРУЖНАЯ КИРПИЧНАЯ"));
    EXPECT_EQ(rez->GetОриентация(), U("С"));
    EXPECT_DOUBLE_EQ(rez->GetRo(), 3.2);
    EXPECT_DOUBLE_EQ(rez->GetПоправка(), 0.0);
    // Ru 0: the wall lets no air through.
    EXPECT_DOUBLE_EQ(rez->GetИнфильтрация(), 0.0);
    EXPECT_DOUBLE_EQ(rez->GetКолВоздИнфильт(), 0.0);
    EXPECT_EQ(windowN->orintir, U("С"));
    // The whole list is compared, so an extra line, a missing one or a change of order fails the
    // test. The order follows the calculation: heading, orientation, corner, loss, closing mark.
    // Other tests pick lines by their position and rely on this layout.
    EXPECT_EQ(world.protocol->lines,
        QStringList({U("---> Ограждение: Стена наружная кирпичная (6,0x3,0)"),
            U("Добавили надбавку b=0,10  на ориентацию света С"),
            U("Добавили надбавку b=0.05 для углового помещения, получилась надбавка 0,15"),
            U("(Б) трансмис.потери 15,75(площадь) / 3,20(Ro) * (20,00(tv) - (-26,00(tn))) * (1 + "
              "0,15(beta)) * 1,00(коэф.n) * 1,00(надб.на высоту>4м) = 260,37"),
            U("<---")}));
    EXPECT_TRUE(world.messages->shown.isEmpty());
}

// One row of the surcharge table. The construction is given by name because the rules read the
// name: with the same side and the same two external walls, "Стена" gets 0.15 and "Покрытие
// совмещенное" gets 0.
struct BonusCase {
    const char* name;
    bool typical;
    const char* konstr;
    const char* orientation;
    int externalWalls;
    const char* roomName;
    double beta;
    // Differs from the entered side where the calculation clears it, as for a roof or for "Н"
    // outside a typical project. An orientation of blanks is kept as it is, though it earns no
    // surcharge either.
    const char* resultOrientation;
    std::vector<const char*> lines; // the surcharge lines, between the heading and the loss
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as BonusCase. Without it a failed row would be reported as a dump of the bytes of the
// struct.
[[maybe_unused]] void PrintTo(const BonusCase& aCase, std::ostream* os)
{
    *os << aCase.name;
}

// FencingCalcTest already derives from testing::Test, so only the parameter interface is added.
// Using TestWithParam as the second base would bring in testing::Test twice.
class Bonuses : public FencingCalcTest, public ::testing::WithParamInterface<BonusCase> { };

TEST_P(Bonuses, SurchargeByOrientationCornerAndTypicalProject)
{
    const BonusCase& c = GetParam();
    // The project has to be set up before calcFencing runs, since the typical flag decides which
    // of the surcharge rules apply.
    world.project->typical = c.typical;
    auto room = EngineWorld::room(floor1, "1", c.roomName, 20, 10);
    room->externalWalls = c.externalWalls;
    // The height of 3 m stays below the 4 m limit and Ru is 0, so neither the height surcharge nor
    // infiltration takes part and β is all that varies between rows.
    auto fencing = EngineWorld::fencing(room, EngineWorld::konstr(c.konstr, 2.0, 0), 2.0, 3.0, c.orientation);

    const auto rez = world.calcFencing(fencing);

    EXPECT_NEAR(rez->GetНадбавки(), c.beta, 1e-12);
    EXPECT_EQ(rez->GetОриентация(), U(c.resultOrientation));
    // The slice below starts after the heading and is three lines shorter than the protocol,
    // because the heading, the loss line and the closing mark are not surcharges. For NorthCorner
    // the protocol has 5 lines, so mid(1, 2) gives the two surcharge lines.
    QStringList expected;
    for (const char* line : c.lines)
        expected << U(line);
    // Heading first, then the surcharges, then the loss line and the closing mark.
    EXPECT_EQ(world.protocol->lines.mid(1, world.protocol->lines.size() - 3), expected);
}

// The last argument turns the name of a row into the test name, so names must be unique and hold
// only letters and digits. In the typical project rows the figures in the lines are running
// totals, not amounts to add: 0.08, 0.13 and 0.13 end in a β of 0.13, not 0.34.
INSTANTIATE_TEST_SUITE_P(FencingCalc, Bonuses,
    ::testing::Values(
        // 0.1 for the north plus 0.05 for the corner.
        BonusCase {"NorthCorner", false, "Стена", "С", 2, "Офис", 0.15, "С",
            {"Добавили надбавку b=0,10  на ориентацию света С",
                "Добавили надбавку b=0.05 для углового помещения, получилась надбавка 0,15"}},
        BonusCase {"SouthEastSingleWall", false, "Стена", "ЮВ", 1, "Офис", 0.05, "ЮВ",
            {"Добавили надбавку b=0,05  на ориентацию света ЮВ"}},
        // The sides compare without regard to case.
        BonusCase {"LowerCaseNorthWest", false, "Стена", "сз", 1, "Офис", 0.1, "сз",
            {"Добавили надбавку b=0,10  на ориентацию света сз"}},
        BonusCase {
            "South", false, "Стена", "Ю", 1, "Офис", 0.0, "Ю", {"Добавили надбавку b=0,00  на ориентацию света Ю"}},
        // Typical project: 0.08, then 0.13 for the corner, then 0.13 again for a living room.
        BonusCase {"TypicalLivingCorner", true, "Стена", "Ю", 2, "Жилая комната", 0.13, "Ю",
            {"Добавили надбавку b=0,00  на ориентацию света Ю", "Типовой проект. Добавили надбавку b=0,08",
                "Типовой проект. Добавили надбавку b=0,13 для углового помещения",
                "Типовой проект. Добавили надбавку b=0,13 для жилого помещения"}},
        // "Н" (horizontal) is no side of the world outside a typical project...
        BonusCase {"HorizontalCleared", false, "Стена", "Н", 2, "Офис", 0.0, "",
            {"Не задана ориентация, ограждение внутреннее (или горизонтальное), надбавок на ориентацию "
             "ограждения и угловое помещение нет!"}},
        // ...but a typical project keeps it and surcharges it by its own rules.
        BonusCase {"HorizontalKeptInTypical", true, "Стена", "Н", 1, "Офис", 0.08, "Н",
            {"Добавили надбавку b=0,00  на ориентацию света Н", "Типовой проект. Добавили надбавку b=0,08"}},
        // A roof never gets orientation or corner surcharges.
        BonusCase {"Roof", false, "Покрытие совмещенное", "С", 2, "Офис", 0.0, "",
            {"Не задана ориентация, ограждение внутреннее (или горизонтальное), надбавок на ориентацию "
             "ограждения и угловое помещение нет!"}},
        BonusCase {"BlankOrientation", false, "Стена", "  ", 2, "Офис", 0.0, "  ",
            {"Не задана ориентация, ограждение внутреннее (или горизонтальное), надбавок на ориентацию "
             "ограждения и угловое помещение нет!"}}),
    [](const ::testing::TestParamInfo<BonusCase>& info) { return std::string(info.param.name); });

// The one entered number has two readings. As a factor (0.5) it scales the loss and the outside
// temperature stays at −26 °C; as a temperature (5 or −5) it replaces the outside temperature and
// n stays 1. Zero counts as not entered, so a space at exactly 0 °C can't be expressed by it.
struct CoefficientCase {
    const char* name;
    double popKoef;
    const char* lossLine;
    double loss;
};

[[maybe_unused]] void PrintTo(const CoefficientCase& aCase, std::ostream* os)
{
    *os << aCase.name;
}

class Coefficient : public FencingCalcTest, public ::testing::WithParamInterface<CoefficientCase> { };

TEST_P(Coefficient, EnteredCoefficientIsEitherNOrTheTemperatureBehind)
{
    const CoefficientCase& c = GetParam();
    auto room = EngineWorld::room(floor1, "1", "Офис", 20, 10);
    auto fencing = EngineWorld::fencing(room, EngineWorld::konstr("Стена", 2.0, 0), 4.0, 3.0, "Ю");
    fencing->popKoef = c.popKoef;

    const auto rez = world.calcFencing(fencing);

    // The expected losses are whole numbers of watts that come out of the formula without a
    // rounding error worth allowing for, so no tolerance is given here.
    EXPECT_DOUBLE_EQ(rez->GetПотериБезИнфильтрации(), c.loss);
    // The result keeps what was entered.
    EXPECT_DOUBLE_EQ(rez->GetПоправка(), c.popKoef);
    // The loss is the last line but one, since the closing mark follows it. Counting from the end
    // keeps this independent of how many surcharge lines come before.
    EXPECT_EQ(world.protocol->lines.at(world.protocol->lines.size() - 2), U(c.lossLine));
}

// 4 × 3 = 12 m², Ro 2, β 0 (south, one wall): 12 / 2 × (20 − tн) × n.
INSTANTIATE_TEST_SUITE_P(FencingCalc, Coefficient,
    ::testing::Values(
        // 6 × 46 × 0.5 = 138
        CoefficientCase {"Half", 0.5,
            "(Б) трансмис.потери 12,00(площадь) / 2,00(Ro) * (20,00(tv) - (-26,00(tn))) * (1 + 0,00(beta)) "
            "* 0,50(коэф.n) * 1,00(надб.на высоту>4м) = 138,00",
            138},
        // 5 °C behind the wall: n 1, 6 × 15 = 90
        CoefficientCase {"TemperatureBehind", 5,
            "(Б) трансмис.потери 12,00(площадь) / 2,00(Ro) * (20,00(tv) - (5,00(tn))) * (1 + 0,00(beta)) * "
            "1,00(коэф.n) * 1,00(надб.на высоту>4м) = 90,00",
            90},
        // −5 °C behind the wall: 6 × 25 = 150
        CoefficientCase {"NegativeTemperatureBehind", -5,
            "(Б) трансмис.потери 12,00(площадь) / 2,00(Ro) * (20,00(tv) - (-5,00(tn))) * (1 + 0,00(beta)) "
            "* 1,00(коэф.n) * 1,00(надб.на высоту>4м) = 150,00",
            150},
        // Nothing entered: n 1, 6 × 46 = 276
        CoefficientCase {"None", 0,
            "(Б) трансмис.потери 12,00(площадь) / 2,00(Ro) * (20,00(tv) - (-26,00(tn))) * (1 + 0,00(beta)) "
            "* 1,00(коэф.n) * 1,00(надб.на высоту>4м) = 276,00",
            276}),
    [](const ::testing::TestParamInfo<CoefficientCase>& info) { return std::string(info.param.name); });

TEST_F(FencingCalcTest, TransmissionTakesTheFiveDayPeriodOf092WhateverTheProjectChose)
{
    // The project's chosen probability gives −30 °C, but transmission keeps −26 °C.
    world.project->tnDesign = -30;
    auto room = EngineWorld::room(floor1, "1", "Офис", 20, 10);
    auto fencing = EngineWorld::fencing(room, EngineWorld::konstr("Стена", 2.0, 0), 4.0, 3.0, "Ю");
    // 12 / 2 × (20 + 26) = 276. Had the loss followed the chosen probability, it would be 6 × 50 =
    // 300, so the two temperatures can't be confused here.
    EXPECT_DOUBLE_EQ(world.calcFencing(fencing)->GetПотериБезИнфильтрации(), 276.0);
}

// The surcharge is 0.02 for each metre above 4 m, capped at 0.15 in total, and it needs both a
// wall by name and an orientation.
TEST_F(FencingCalcTest, HighWallsGetTheHeightSurchargeUpToItsLimit)
{
    struct Case {
        const char* konstr;
        double height;
        const char* orientation;
        double factor;
    };
    // Each row after the first breaks one condition or reaches one limit. The 4 m row fixes the
    // boundary as exclusive, and the 5.5 m rows repeat the height of the first one, so only the
    // name or the missing orientation can explain their factor of 1.0.
    const Case cases[] = {
        {"Стена наружная", 5.5, "Ю", 1.03}, // 1 + 1.5 × 0.02
        {"Стена наружная", 12, "Ю", 1.15}, // 1 + 8 × 0.02 = 1.16, limited to 1.15
        {"Стена наружная", 4, "Ю", 1.0}, // not above 4 m
        {"Стена внутренняя", 5.5, "", 1.0}, // no orientation: an inside wall
        {"Витраж", 5.5, "Ю", 1.0}, // not a wall
    };
    // All rows share one world, so their protocol lines pile up. That is why the protocol is
    // cleared after the loop, before a line is read by its index.
    for (const Case& c : cases) {
        // Names the failing row in the report. The middle operand has to be a std::string, because
        // two C strings can't be joined with a plus.
        SCOPED_TRACE(c.konstr + std::string(" ") + std::to_string(c.height));
        auto room = EngineWorld::room(floor1, "1", "Офис", 20, 10);
        auto fencing = EngineWorld::fencing(room, EngineWorld::konstr(c.konstr, 2.0, 0), 4.0, c.height, c.orientation);
        const auto rez = world.calcFencing(fencing);
        // The factor is checked apart from the loss, so a failure shows whether the surcharge or
        // the formula is off. For the capped row the loss is 4 × 12 / 2 × 46 × 1.15 = 1269.6 W.
        EXPECT_NEAR(rez->GetНадбавка4м(), c.factor, 1e-12);
        // 4 × h / 2 × 46 × factor (β 0 facing south or without orientation)
        EXPECT_NEAR(rez->GetПотериБезИнфильтрации(), 4 * c.height / 2 * 46 * c.factor, 1e-9);
    }
    // The line shows the factor: 4 × 5.5 = 22 m², 22 / 2 × 46 × 1.03 = 521.18.
    world.protocol->Clear();
    auto room = EngineWorld::room(floor1, "1", "Офис", 20, 10);
    world.calcFencing(EngineWorld::fencing(room, EngineWorld::konstr("Стена", 2.0, 0), 4.0, 5.5, "Ю"));
    // Index 2 is the loss line here: the heading is 0, the orientation line is 1, and a wall
    // facing south in a room that isn't a corner gets no further surcharge lines. The height
    // factor has no line of its own and shows up only inside this one.
    EXPECT_EQ(world.protocol->lines.at(2),
        U("(Б) трансмис.потери 22,00(площадь) / 2,00(Ro) * (20,00(tv) - (-26,00(tn))) * (1 + 0,00(beta)) * "
          "1,00(коэф.n) * 1,03(надб.на высоту>4м) = 521,18"));
}

// The name of the construction is the only input that varies. It selects the row of the door rules
// and may also carry the share of the second leaf as a percentage.
struct DoorCase {
    const char* konstr;
    double beta;
    std::vector<const char*> lines; // after the orientation line
};

// The generated test names hold only an index, such as Case3, so the printed construction name is
// what tells a maintainer which row failed.
[[maybe_unused]] void PrintTo(const DoorCase& aCase, std::ostream* os)
{
    *os << aCase.konstr;
}

class Doors : public FencingCalcTest, public ::testing::WithParamInterface<DoorCase> { };

TEST_P(Doors, DoorAndGateSurcharges)
{
    const DoorCase& c = GetParam();
    // H in the door formulas is this greatest shaft height of the project. It is raised from the
    // usual 12 m, with which the first row would give 0.5 × 0.34 × 12 = 2.04 instead of 3.4.
    world.project->shaftMax = 20;
    auto room = EngineWorld::room(floor1, "1", "Тамбур", 16, 6);
    // Without orientation the door part starts from β 0.
    auto door = EngineWorld::fencing(room, EngineWorld::konstr(c.konstr, 0.8, 0), 1.0, 2.0, "");

    const auto rez = world.calcFencing(door);

    // Door surcharges are not small fractions like those for orientation: a β of 6.8 multiplies
    // the loss by 7.8.
    EXPECT_NEAR(rez->GetНадбавки(), c.beta, 1e-12);
    QStringList expected;
    for (const char* line : c.lines)
        expected << U(line);
    // Two lines are skipped at the front, the heading and the one about the missing orientation,
    // and two at the back, the loss and the closing mark. A balcony door leaves a protocol of
    // exactly 4 lines, so the slice is mid(2, 0), the empty list.
    EXPECT_EQ(world.protocol->lines.mid(2, world.protocol->lines.size() - 4), expected);
}

// H = 20 m.
INSTANTIATE_TEST_SUITE_P(FencingCalc, Doors,
    ::testing::Values(
        // w = 0.5: 0.5 × 0.34 × 20 = 3.4
        DoorCase {"Дверь двойная 50%", 3.4,
            {"Коэффициент для учета наличия второй створки двери, 0,50",
                "Добавили надбавку на двойную наружную дверь без тамбура: 0,50(коэф.учета второй ствроки) * 0,34 * "
                "20,00(высота до шахты) + 0,00(ранее посч.набавки) = 3,40"}},
        // The whole number before "%": 100 % is a full second leaf, 0.27 × 20 = 5.4.
        DoorCase {"Дверь двойная с тамбуром 100%", 5.4,
            {"Коэффициент для учета наличия второй створки двери, 1,00",
                "Добавили надбавку на двойную наружную дверь c тамбура: 1,00(коэф.учета второй ствроки) * 0,27 * "
                "20,00(высота до шахты) + 0,00(ранее посч.набавки) = 5,40"}},
        // A blank between the number and the sign still reads: 0.75 × 0.22 × 20 = 3.3
        DoorCase {"Дверь одинарная 75 %", 3.3,
            {"Коэффициент для учета наличия второй створки двери, 0,75",
                "Добавили надбавку на одинарную наружную дверь без тамбура: 0,75(коэф.учета второй ствроки) * 0,22 "
                "* 20,00(высота до шахты) + 0,00(ранее посч.набавки) = 3,30"}},
        // 0.2 × 20 = 4
        DoorCase {"Дверь с тройным тамбуром", 4.0,
            {"Добавили надбавку на наружную дверь с тройным тамбуром:: 1,00(коэф.учета второй ствроки) * 0,20 * "
             "20,00(высота до шахты) + 0,00(ранее посч.набавки) = 4,00"}},
        // 0.22 × 20 = 4.4
        DoorCase {"Дверь входная утепленная", 4.4,
            {"Добавили надбавку на наружную дверь без тамбура: 1,00(коэф.учета второй ствроки) * 0,22 * "
             "20,00(высота до шахты) + 0,00(ранее посч.набавки) = 4,40"}},
        DoorCase {"Ворота с тамбуром", 1.0,
            {"Добавили надбавку на ворота с тамбура: 1,00(коэф.учета второй ствроки) * 1 + 0,00(ранее "
             "посч.набавки) = 1,00"}},
        DoorCase {"Ворота распашные", 3.0,
            {"Добавили надбавку на ворота без тамбура: 1,00(коэф.учета второй ствроки) * 3 + 0,00(ранее "
             "посч.набавки) = 3,00"}},
        // A revolving door skips the plain door row: 0.34 × 20 = 6.8
        DoorCase {"Дверь вращающаяся", 6.8,
            {"Добавили надбавку на вращающаяся дверь: 1,00(коэф.учета второй ствроки) * 0,34 * 20,00(высота до "
             "шахты) + 0,00(ранее посч.набавки) = 6,80"}},
        DoorCase {"Дверь для покупателей", 5.0,
            {"Добавили надбавку на дверь для покупателей, персонала, для примерочных:  5,00"}},
        // Balcony doors, air curtains and the like get no door surcharge.
        DoorCase {"Балконная дверь", 0.0, {}}, DoorCase {"Дверь с воздушной завесой", 0.0, {}},
        DoorCase {"Дверь запасного выхода", 0.0, {}}),
    [](const ::testing::TestParamInfo<DoorCase>& info) { return "Case" + std::to_string(info.index); });

// The orientation part is worked out first and handed to the door part as the earlier surcharge,
// which is why the door line shows 0,10 there and 4,50 as its total.
TEST_F(FencingCalcTest, DoorSurchargeAddsToTheOrientationPart)
{
    world.project->shaftMax = 20;
    auto room = EngineWorld::room(floor1, "1", "Тамбур", 16, 6);
    auto door = EngineWorld::fencing(room, EngineWorld::konstr("Дверь одинарная", 0.8, 0), 1.0, 2.0, "С");
    // 0.1 (north) + 1 × 0.22 × 20 = 4.5
    const auto rez = world.calcFencing(door);
    EXPECT_NEAR(rez->GetНадбавки(), 4.5, 1e-12);
    EXPECT_EQ(world.protocol->lines.at(2),
        U("Добавили надбавку на одинарную наружную дверь без тамбура: 1,00(коэф.учета второй ствроки) * 0,22 * "
          "20,00(высота до шахты) + 0,10(ранее посч.набавки) = 4,50"));
}

TEST_F(FencingCalcTest, UnreadableSecondLeafLeavesOnlyThatDoorWithoutItsSurcharge)
{
    world.project->shaftMax = 20;
    auto room = EngineWorld::room(floor1, "1", "Тамбур", 16, 6);
    // There is a percent sign but no number before it, so the share of the second leaf can't be
    // read. This is not the same as a name without the sign, where the share is simply 1.
    auto door = EngineWorld::fencing(room, EngineWorld::konstr("Дверь двойная %", 0.8, 0), 1.0, 2.0, "С");
    // Calculated after the faulty door, in the same room and world, to show that the failure
    // leaves nothing behind: 6 / 2 × 42 × 1.1 = 138.6 W.
    auto wallAfter = EngineWorld::fencing(room, EngineWorld::konstr("Стена", 2.0, 0), 2.0, 3.0, "С");

    const auto rez = world.calcFencing(door);

    // The orientation part stays, the door part is left out, the loss is still worked out:
    // 2 / 0.8 × (16 + 26) × 1.1 = 115.5
    EXPECT_NEAR(rez->GetНадбавки(), 0.1, 1e-12);
    EXPECT_NEAR(rez->GetПотериБезИнфильтрации(), 115.5, 1e-9);
    // The notice takes the place of the door surcharge line, so it sits at index 2, and it quotes
    // the name in upper case.
    EXPECT_EQ(world.protocol->lines.at(2),
        U("Не удалось прочитать процент второй створки двери в наименовании "
          "\"ДВЕРЬ ДВОЙНАЯ %\", надбавка на дверь не добавлена"));
    // The next enclosure is calculated as usual.
    EXPECT_NEAR(world.calcFencing(wallAfter)->GetПотериБезИнфильтрации(), 6 / 2.0 * 42 * 1.1, 1e-9);
}

TEST_F(FencingCalcTest, EnclosureWithoutConstructionIsReportedAndLeftOut)
{
    auto room = EngineWorld::room(floor1, "7", "<B>Кладовая</B>", 16, 4);
    auto fencing = EngineWorld::fencing(room, nullptr, 2.0, 3.0, "С");

    // The result is made by hand and filled with an earlier name, instead of using calcFencing, so
    // that the test can tell an untouched result from one that was written to.
    auto rez = std::make_shared<TFencingRez>();
    rez->SetНаименование(U("прежнее"));
    world.wired<TFencingCalc>()->Calc(fencing, rez, 5);

    // A name is shown as typed: literally in the message line, escaped in the protocol's
    // mark-up (so it neither formats the line nor asks for a resource).
    const QString message
        = U("Этаж № 1. Ошибка в помещении: 7 <B>Кладовая</B> - Имеется неопознанное ограждение! Исключено из расчёта.");
    // The report is the only line. There is no heading and no closing mark, so the calculation
    // stops before it opens its block in the protocol.
    EXPECT_EQ(world.protocol->lines,
        QStringList {U("Этаж № 1. Ошибка в помещении: 7 &lt;B&gt;Кладовая&lt;/B&gt; - Имеется неопознанное "
                       "ограждение! Исключено из расчёта.")});
    // An assertion that ends the test, because reading element 0 of an empty list on the next line
    // would be out of range.
    ASSERT_EQ(world.messages->shown.size(), 1);
    EXPECT_EQ(world.messages->shown.at(0).text, message);
    EXPECT_FALSE(world.messages->shown.at(0).visible);
    // The earlier name survives, so the calculation returns without writing to the result. A
    // caller who reuses a result object would still find the old values in it.
    EXPECT_EQ(rez->GetНаименование(), U("прежнее"));
}

TEST_F(FencingCalcTest, OpeningsLargerThanTheWallStopTheWallButNotAJoint)
{
    auto room = EngineWorld::room(floor1, "5", "Холл", 18, 20);
    auto wallS = EngineWorld::fencing(room, wall, 2.0, 1.0, "Ю");
    // The opening of 1.5 × 1.5 = 2.25 m² is larger than its wall of 2 × 1 = 2 m², which makes the
    // net area negative.
    EngineWorld::opening(wallS, window, 1.5, 1.5, "Ю");

    const auto rez = world.calcFencing(wallS);

    // 2 − 2.25 = −0.25 m²
    const QString message = U("Этаж № 1 Ошибка в помещении: 5 Холл Расчётная Площадь ограждения: \"СТЕНА НАРУЖНАЯ "
                              "КИРПИЧНАЯ\" = -0,25 меньше площади \r\n установленных на нём проёмов, или не указаны "
                              "размеры. Исключено из расчёта.");
    // As with a missing construction, no heading is written. The refusal consists of a marker
    // line, the message and an empty line, and the same message is shown to the user.
    EXPECT_EQ(world.protocol->lines, QStringList({U("!!!"), message, QString()}));
    ASSERT_EQ(world.messages->shown.size(), 1);
    EXPECT_EQ(world.messages->shown.at(0).text, message);
    // Left out, so it takes nothing off the room's sum of areas.
    EXPECT_DOUBLE_EQ(rez->GetРасчПлощадь(), 0.0);
    EXPECT_DOUBLE_EQ(rez->GetПотериБезИнфильтрации(), 0.0);

    // A panel joint is given by its length and has no area to test.
    world.protocol->Clear();
    auto joint = EngineWorld::fencing(room, EngineWorld::konstr("Стык панелей", 1.0, 0), 0.0, 0.0, "Ю");
    world.calcFencing(joint);
    // A refused enclosure starts its protocol with "!!!", so a heading as the first line proves
    // that the joint passed the area check with its size of 0 × 0.
    EXPECT_EQ(world.protocol->lines.first(), U("---> Ограждение: Стык панелей (0,0x0,0)"));
}

// Dividing a double by zero gives infinity rather than an error, and that would spread into every
// sum the loss is added to. The loss is therefore set to 0, while the line is still written and
// shows the Ro of 0,00 that caused it.
TEST_F(FencingCalcTest, ZeroResistanceGivesNoLossInsteadOfADivision)
{
    auto room = EngineWorld::room(floor1, "1", "Офис", 20, 10);
    auto fencing = EngineWorld::fencing(room, EngineWorld::konstr("Стена", 0, 0), 4.0, 3.0, "Ю");
    const auto rez = world.calcFencing(fencing);
    EXPECT_DOUBLE_EQ(rez->GetПотериБезИнфильтрации(), 0.0);
    EXPECT_EQ(world.protocol->lines.at(2),
        U("(Б) трансмис.потери 12,00(площадь) / 0,00(Ro) * (20,00(tv) - (-26,00(tn))) * (1 + 0,00(beta)) * "
          "1,00(коэф.n) * 1,00(надб.на высоту>4м) = 0,00"));
}

TEST_F(FencingCalcTest, BasementsAndAirtightConstructionsTakeInNoAir)
{
    struct Case {
        double level;
        double ru;
        bool infiltration;
    };
    // The rows sit on both sides of each limit. A floor at −0.5 still takes in air and one at −0.6
    // doesn't; a Ru of 0.01 counts as airtight and 0.011 doesn't. The first row is the plain case
    // with both conditions met.
    const Case cases[] = {{0, 0.56, true}, {-0.5, 0.56, true}, {-0.6, 0.56, false}, {-3, 0.56, false}, {0, 0.01, false},
        {0, 0.011, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.ru));
        // Each row gets a world of its own in place of the one in the fixture, so floors and
        // results of earlier rows can't influence it. The floor has to come from this same world.
        EngineWorld local;
        auto floor = local.floor("0", c.level);
        auto room = EngineWorld::room(floor, "1", "Офис", 20, 10);
        auto fencing = EngineWorld::fencing(room, EngineWorld::konstr("Окно", 0.5, c.ru), 1.5, 1.5, "Ю");
        // This height belongs to the enclosure itself and is separate from the greatest shaft
        // height of the project, which the door tests change.
        fencing->shaftHeight = 12;
        const auto rez = local.calcFencing(fencing);
        // Only the presence of infiltration is compared, not its amount, so changes to the air
        // flow formula leave this test alone as long as the result stays above zero.
        EXPECT_EQ(rez->GetИнфильтрация() > 0, c.infiltration);
    }
}

} // namespace
