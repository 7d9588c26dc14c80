// Areas, volumes and sums of floors and rooms for the passports, with their protocol
// lines compared whole.
#include <gtest/gtest.h>

#include <vector>

#include "doubles.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

namespace {

using zorvan::test::BuildingFixture;
using zorvan::test::RecordingProtocol;
using T = TТипРасчета;

constexpr double kEps = 1e-9;
const QString kDashes(68, QLatin1Char('-'));

QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList result;
    for (const char* text : texts)
        result << (text ? QString::fromUtf8(text) : kDashes); // nullptr: the closing dashes
    return result;
}

// Runs one sum with a recording protocol and checks the value and every line; the
// same sum without a protocol gives the same value.
void expectSum(const TEtaj* floor, T type, double value, const QStringList& expectedLines)
{
    RecordingProtocol protocol;
    EXPECT_NEAR(floor->Расчет(type, &protocol), value, kEps);
    EXPECT_EQ(protocol.lines, expectedLines);
    EXPECT_NEAR(floor->Расчет(type, nullptr), value, kEps);
}

class FloorSumsTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        b = std::make_unique<BuildingFixture>();
    }

    std::unique_ptr<BuildingFixture> b;
};

TEST_F(FloorSumsTest, SumsOfTheFirstFloor)
{
    struct Case {
        T type;
        double value;
        QStringList lines;
    };
    const Case cases[] = {
        {T::трПлощадь, 0, {}},
        {T::трСреднВоздухоПрониц, 0, {}},
        {T::трСреднейТемператураПомещ, 0, {}},
        // Residential: 101 living room 18 + 102 kitchen 9.
        {T::трПлощадьПолЖилыхПомещ, 27, {}},
        // Public: 104 office.
        {T::трПлощадьПолОбществПомещ, 15, {}},
        // Stair: 103.
        {T::трПлощадьПолаЛЛУ, 12, {}},
        {T::трПлощВитражей, 0, {}},
        {T::трПлощПокрытий, 0, {}},
        // 18 + 9 + 12 + 15; every room is above 8 °C.
        {T::трПлощадьПомещений, 54, {}},
        {T::трОтапливПлощадьПомещений, 54, {}},
        {T::трПлощЗенитнФонар, 0, {}},
        // The door of 103: 1.0 x 2.1.
        {T::трПлощВходДверей, 2.1, lines({"Этаж 1 площадь входных дверей 2,10 м2"})},
        {T::трПлощадьПерекрытияНадПодваломЭтажа, 0, {}},
        {T::трПлощадьПерекрытияНадПроездамиЭтажа, 0, {}},
        // Oriented walls of residential rooms, net: 101 (18 - 2.25) + 9 = 24.75 (its
        // floor zone has no orientation); 102 9 - 1.8 = 7.2; total 31.95.
        {T::трПлощадьСтенЖилПом, 31.95,
            lines({"+ Помещение: 101  Жилая комната площадь ограждений жилой части: 24,75 м2 (итоговая 24,75 м2)",
                "+ Помещение: 102  Кухня площадь ограждений жилой части: 7,20 м2 (итоговая 31,95 м2)"})},
        // External walls of every room at level 0: 24.75 + 7.2 + (9 - 2.1) + (15 - 2.25) = 51.6.
        {T::трПлощадьСтенЭтажа, 51.6,
            lines({
                "Помещение: 101  Жилая комната Расчет площади наружных стен",
                "Ограждение \"Стена наружная кирпичная\". Общая площадь 18,00 (с учётом проёмов) м2",
                " - Исключили площадь (2,25) проема \"Окно ПВХ двухкамерное\". Промежуточная площадь \"Стена "
                "наружная кирпичная\" 15,75 м2",
                "Ограждение \"Стена наружная кирпичная\". Общая площадь 24,75  м2",
                "Пропустили ограждение \"Пол зона 1\", т.к. нет ориентации по сторонам света, не относится к "
                "наружным стенам",
                "Помещение: 101  \"Жилая комната\" Итоговая площадь наружных стен: 24,75 м2",
                nullptr,
                "Помещение: 102  Кухня Расчет площади наружных стен",
                "Ограждение \"Стена наружная кирпичная\". Общая площадь 9,00 (с учётом проёмов) м2",
                " - Исключили площадь (1,80) проема \"Окно ПВХ двухкамерное\". Промежуточная площадь \"Стена "
                "наружная кирпичная\" 7,20 м2",
                "Помещение: 102  \"Кухня\" Итоговая площадь наружных стен: 7,20 м2",
                nullptr,
                "Помещение: 103  Лестничная клетка Расчет площади наружных стен",
                "Ограждение \"Стена наружная кирпичная\". Общая площадь 9,00 (с учётом проёмов) м2",
                " - Исключили площадь (2,10) проема \"Дверь входная утепленная\". Промежуточная площадь \"Стена "
                "наружная кирпичная\" 6,90 м2",
                "Помещение: 103  \"Лестничная клетка\" Итоговая площадь наружных стен: 6,90 м2",
                nullptr,
                "Помещение: 104  Офис Расчет площади наружных стен",
                "Ограждение \"Стена наружная кирпичная\". Общая площадь 15,00 (с учётом проёмов) м2",
                " - Исключили площадь (2,25) проема \"Окно ПВХ двухкамерное\". Промежуточная площадь \"Стена "
                "наружная кирпичная\" 12,75 м2",
                "Помещение: 104  \"Офис\" Итоговая площадь наружных стен: 12,75 м2",
                nullptr,
            })},
        {T::трПлощадьЭксплуатируемойКровли, 0, {}},
        {T::трПлощадьСовмещКровли, 0, {}},
        // Stair 103: 9 - 2.1.
        {T::трПлощадьСтенЛЛУ, 6.9,
            lines({"+ Помещение: 103  Лестничная клетка площадь ограждений ЛЛУ: 6,90 м2 (итоговая 6,90 м2)"})},
        // Office 104: 15 - 2.25.
        {T::трПлощадьСтенОбществПом, 12.75,
            lines({"+ Помещение: 104  Офис площадь ограждений общественных помещений: 12,75 м2 (итоговая 12,75)"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        expectSum(b->floor1, c.type, c.value, c.lines);
    }
}

TEST_F(FloorSumsTest, SumsOfTheSecondFloor)
{
    struct Case {
        T type;
        double value;
        QStringList lines;
    };
    // Bedroom 201: 14 m², wall 4 x 3 with a window 1.5 x 1.5, roof 4 x 3.5 = 14 whose
    // comment says combined ("Совмещенное кровельное") and used ("эксплуатируемое").
    const Case cases[] = {
        {T::трПлощадьПолЖилыхПомещ, 14, {}},
        {T::трПлощадьПолОбществПомещ, 0, {}},
        {T::трПлощПокрытий, 14, {}},
        {T::трПлощВходДверей, 0, {}},
        {T::трПлощадьСтенЖилПом, 9.75,
            lines({"+ Помещение: 201  Спальня площадь ограждений жилой части: 9,75 м2 (итоговая 9,75 м2)"})},
        {T::трПлощадьСтенЭтажа, 9.75,
            lines({
                "Помещение: 201  Спальня Расчет площади наружных стен",
                "Ограждение \"Стена наружная кирпичная\". Общая площадь 12,00 (с учётом проёмов) м2",
                " - Исключили площадь (2,25) проема \"Окно ПВХ двухкамерное\". Промежуточная площадь \"Стена "
                "наружная кирпичная\" 9,75 м2",
                "Пропустили ограждение \"Покрытие совмещенное\", т.к. не относится к стенам",
                "Помещение: 201  \"Спальня\" Итоговая площадь наружных стен: 9,75 м2",
                nullptr,
            })},
        {T::трПлощадьЭксплуатируемойКровли, 14,
            lines({"Помещение: 201  Спальня площадь эксплуатируемой кровли : 14,00 м2",
                "Этаж: 2 площадь эксплуатируемой кровли : 14,00 м2"})},
        {T::трПлощадьСовмещКровли, 14,
            lines({"Помещение: 201  Спальня площадь совмещенного кровельного покрытия: 14,00 м2",
                "Этаж: 2 площадь совмещенного кровельного покрытия: 14,00 м2"})},
        {T::трПлощадьСтенЛЛУ, 0, {}},
        {T::трПлощадьСтенОбществПом, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        expectSum(b->floor2, c.type, c.value, c.lines);
    }
}

TEST_F(FloorSumsTest, CheckedRoomCountsOnlyInTheWallArea)
{
    b->living->SetCheck(true); // marks its walls too
    b->bedroom->SetCheck(true);
    expectSum(b->floor1, T::трПлощадьПолЖилыхПомещ, 9, {});
    expectSum(b->floor1, T::трПлощадьПомещений, 36, {});
    expectSum(b->floor1, T::трОтапливПлощадьПомещений, 36, {});
    expectSum(b->floor1, T::трПлощадьСтенЖилПом, 7.2,
        lines({"+ Помещение: 102  Кухня площадь ограждений жилой части: 7,20 м2 (итоговая 7,20 м2)"}));
    EXPECT_NEAR(b->floor1->ПлощадьОкон("С"), 1.8, kEps) << "the kitchen window only";
    expectSum(b->floor2, T::трПлощПокрытий, 0, {});
    expectSum(b->floor2, T::трПлощадьЭксплуатируемойКровли, 0, {});
    expectSum(b->floor2, T::трПлощадьСовмещКровли, 0, {});
    // The wall area still counts the living room's walls, and since they are marked
    // their window is not deducted: 18 + 9 + 7.2 + 6.9 + 12.75 = 53.85.
    EXPECT_NEAR(b->floor1->Расчет(T::трПлощадьСтенЭтажа, nullptr), 53.85, kEps);
    EXPECT_NEAR(b->floor2->Расчет(T::трПлощадьСтенЭтажа, nullptr), 12, kEps);
}

TEST_F(FloorSumsTest, HeatedAreaLeavesOutRoomsAtEightDegrees)
{
    b->kitchen->Temper = 8;
    EXPECT_NEAR(b->floor1->ОтапливПлощадьПомещений(), 54 - 9, kEps);
    b->kitchen->Temper = 8.01;
    EXPECT_NEAR(b->floor1->ОтапливПлощадьПомещений(), 54, kEps);
}

TEST_F(FloorSumsTest, VolumesUseTheFloorHeightUnlessAHeightAboveHalfAMetreIsGiven)
{
    // Floor 1: residential 27 m², public 15 m², stair 12 m², height 3.0.
    EXPECT_NEAR(b->floor1->ОбъёмЖилыхПомещ(0), 81, kEps);
    EXPECT_NEAR(b->floor1->ОбъёмЖилыхПомещ(0.5), 81, kEps);
    EXPECT_NEAR(b->floor1->ОбъёмЖилыхПомещ(0.6), 27 * 0.6, kEps);
    EXPECT_NEAR(b->floor1->ОбъёмОбществПомещ(0), 45, kEps);
    EXPECT_NEAR(b->floor1->ОбъёмЛЛУПомещ(2.8), 12 * 2.8, kEps);
}

TEST_F(FloorSumsTest, MeanAirPermeationOfOpenings)
{
    // Office 104 (public, section 1) has the window of Ru 0.56; stair 103 the door
    // of Ru 0.3, named "Дверь входная утепленная", comment "Входные двери".
    EXPECT_NEAR(b->floor1->СреднВоздухПроницПроемовОбщ("окн", 1), 0.56, kEps);
    EXPECT_NEAR(b->floor1->СреднВоздухПроницПроемовОбщ("  Окн ", 1), 0.56, kEps) << "trimmed";
    EXPECT_EQ(b->floor1->СреднВоздухПроницПроемовОбщ("окн", 2), 0) << "other section";
    EXPECT_EQ(b->floor1->СреднВоздухПроницПроемовОбщ("", 1), 0) << "an empty text matches nothing";
    EXPECT_EQ(b->floor1->СреднВоздухПроницПроемовОбщ("двер", 1), 0);
    EXPECT_NEAR(b->floor1->СреднВоздухПроницПроемовЛестнКлетки("двер"), 0.3, kEps);
    EXPECT_NEAR(b->floor1->СреднВоздухПроницПроемовЛестнКлетки("ВХОДНЫЕ"), 0.3, kEps) << "by the comment";

    // A stair with a lift is a stair-and-lift node: it counts for the node's mean and
    // not for the stairs'. Windows of Ru 0.56 and 0.4: mean 0.48.
    TOgragKonstr* nodeWindow = b->addKonstr("Окно ЛЛУ", 0.6, 0.4, "Окна");
    TPomeshenie* node = BuildingFixture::addRoom(b->floor1, "105", "Лестничная клетка с лифтом", 2, 16, 20);
    TOgragdenie* wall = b->addEnclosure(node, b->wall, 3, 3, "С");
    BuildingFixture::addOpening(wall, b->window, 1, 1, "С");
    BuildingFixture::addOpening(wall, nodeWindow, 1, 1, "С");
    EXPECT_NEAR(b->floor1->СреднВоздухПроницПроемовЛЛУ("окн", 1), 0.48, kEps);
    EXPECT_EQ(b->floor1->СреднВоздухПроницПроемовЛЛУ("окн", 2), 0);
    EXPECT_EQ(b->floor1->СреднВоздухПроницПроемовЛестнКлетки("окн"), 0);
    node->SetCheck(true);
    EXPECT_EQ(b->floor1->СреднВоздухПроницПроемовЛЛУ("окн", 1), 0);
}

TEST_F(FloorSumsTest, FloorCheckReportsEveryRoomWithoutFloorArea)
{
    struct Call {
        TPomeshenie* room;
        QString message;
        bool wholeFloor;
    };
    std::vector<Call> calls;
    const auto record = [&calls](TPomeshenie* room, const QString& message, bool wholeFloor) {
        calls.push_back({room, message, wholeFloor});
    };

    EXPECT_TRUE(b->floor1->ПроверитьЭтаж(record));
    EXPECT_TRUE(calls.empty());

    b->kitchen->PloshPola = 0;
    b->office->PloshPola = 0.005;
    b->living->PloshPola = 0.01; // not below 0.01
    b->stair->PloshPola = 0;
    b->stair->SetCheck(true); // left out of the sums: not reported
    EXPECT_FALSE(b->floor1->ПроверитьЭтаж(record));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].room, b->kitchen);
    EXPECT_EQ(calls[0].message, QStringLiteral("В помещении 102 Кухня не указана площадь пола."));
    EXPECT_FALSE(calls[0].wholeFloor);
    EXPECT_EQ(calls[1].room, b->office);
    EXPECT_EQ(calls[1].message, QStringLiteral("В помещении 104 Офис не указана площадь пола."));
    EXPECT_FALSE(b->floor1->ПроверитьЭтаж(nullptr));

    calls.clear();
    TEtaj* empty = b->project->ДобавитьЭтаж();
    EXPECT_FALSE(empty->ПроверитьЭтаж(record));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].room, nullptr);
    EXPECT_EQ(calls[0].message, QStringLiteral("На этаже нет помещений."));
    EXPECT_TRUE(calls[0].wholeFloor);
    EXPECT_FALSE(empty->ПроверитьЭтаж(nullptr));
}

// ---- Small buildings ---------------------------------------------------------------

class SmallBuildingTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        b = std::make_unique<BuildingFixture>();
        // A floor of its own, away from the fixture's rooms.
        floor = b->project->ДобавитьЭтаж();
        floor->SetNumber(1);
        floor->SetOtmetka(0);
    }

    TOgragKonstr* konstr(const char* name, const char* comment = "") { return b->addKonstr(name, 1.0, 0.5, comment); }

    void expectSumLines(T type, double value, const QStringList& expectedLines) const
    {
        expectSum(floor, type, value, expectedLines);
    }

    std::unique_ptr<BuildingFixture> b;
    TEtaj* floor = nullptr;
};

TEST_F(SmallBuildingTest, ConditionAreasAreNetAndNeverNegative)
{
    TOgragKonstr* wall = konstr("Стена");
    TOgragKonstr* window = konstr("Окно");
    const auto all = [](TOgragdenie&) { return true; };

    TPomeshenie* room = BuildingFixture::addRoom(floor, "1", "Комната", 2, 20, 10);
    TOgragdenie* w = b->addEnclosure(room, wall, 5, 3, "С");
    BuildingFixture::addOpening(w, window, 1.5, 1.5, "С");
    EXPECT_NEAR(room->ПлощадьОграждПоУсловию(all), 12.75, kEps); // 15 - 2.25
    EXPECT_NEAR(room->ПлощадьПроемовПоУсловию(all), 2.25, kEps);

    // Left out: a marked enclosure, an enclosure without construction, one failing
    // the test. A marked opening is not counted among the openings, but it still
    // comes off its wall.
    b->addEnclosure(room, wall, 2, 2, "С")->Check = true;
    TOgragdenie* unbound = room->ДобавитьОграждение(777, b->project->AllOgragKonstr());
    unbound->RazmerA = 10;
    unbound->RazmerB = 10;
    BuildingFixture::addOpening(w, window, 1, 1, "С")->Check = true;
    EXPECT_NEAR(room->ПлощадьОграждПоУсловию(all), 11.75, kEps); // 15 - 2.25 - 1
    EXPECT_NEAR(room->ПлощадьПроемовПоУсловию(all), 2.25, kEps);
    EXPECT_EQ(room->ПлощадьОграждПоУсловию([](TOgragdenie&) { return false; }), 0);

    // A wall covered by a larger opening gives 0, not a negative area.
    TPomeshenie* covered = BuildingFixture::addRoom(floor, "2", "Комната", 2, 20, 10);
    BuildingFixture::addOpening(b->addEnclosure(covered, wall, 2, 2, "С"), window, 3, 3, "С");
    EXPECT_EQ(covered->ПлощадьОграждПоУсловию(all), 0);

    room->SetCheck(true);
    EXPECT_EQ(room->ПлощадьОграждПоУсловию(all), 0);
    EXPECT_EQ(room->ПлощадьПроемовПоУсловию(all), 0);
}

TEST_F(SmallBuildingTest, WallAreaAboveGround)
{
    TPomeshenie* room = BuildingFixture::addRoom(floor, "1", "Комната", 2, 20, 10);
    b->addEnclosure(room, konstr("Стена"), 4, 3, "С");
    struct Case {
        double level;
        double area;
        QStringList lines;
    };
    const Case cases[] = {
        {0, 12,
            lines(
                {"Помещение: 1  Комната Расчет площади наружных стен", "Ограждение \"Стена\". Общая площадь 12,00  м2",
                    "Помещение: 1  \"Комната\" Итоговая площадь наружных стен: 12,00 м2", nullptr})},
        // Level -0.2 is not below -0.2: the whole height counts.
        {-0.2, 12,
            lines(
                {"Помещение: 1  Комната Расчет площади наружных стен", "Ограждение \"Стена\". Общая площадь 12,00  м2",
                    "Помещение: 1  \"Комната\" Итоговая площадь наружных стен: 12,00 м2", nullptr})},
        // -1.0 + 3 = 2.0 m above ground: 4 x 2.
        {-1.0, 8,
            lines({"Помещение: 1  Комната Расчет площади наружных стен", "Ограждение Стена. Надземная высота  2,00 м",
                "Ограждение \"Стена\". Общая площадь 8,00  м2",
                "Помещение: 1  \"Комната\" Итоговая площадь наружных стен: 8,00 м2", nullptr})},
        // -2.5 + 3 = 0.5 m: 4 x 0.5.
        {-2.5, 2,
            lines({"Помещение: 1  Комната Расчет площади наружных стен", "Ограждение Стена. Надземная высота  0,50 м",
                "Ограждение \"Стена\". Общая площадь 2,00  м2",
                "Помещение: 1  \"Комната\" Итоговая площадь наружных стен: 2,00 м2", nullptr})},
        // -2.9 + 3 = 0.1 m and -3.0 + 3 = 0: not above 0.2, below ground.
        {-2.9, 0,
            lines({"Помещение: 1  Комната Расчет площади наружных стен",
                "Пропустили ограждение \"Стена\", ниже уровня земли",
                "Помещение: 1  \"Комната\" Итоговая площадь наружных стен: 0,00 м2", nullptr})},
        {-3.0, 0,
            lines({"Помещение: 1  Комната Расчет площади наружных стен",
                "Пропустили ограждение \"Стена\", ниже уровня земли",
                "Помещение: 1  \"Комната\" Итоговая площадь наружных стен: 0,00 м2", nullptr})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RecordingProtocol protocol;
        EXPECT_NEAR(room->ПлощадьСтен(&protocol, c.level), c.area, kEps);
        EXPECT_EQ(protocol.lines, c.lines);
        EXPECT_NEAR(room->ПлощадьСтен(nullptr, c.level), c.area, kEps);
        // The floor sum passes the floor's own level.
        floor->SetOtmetka(c.level);
        EXPECT_NEAR(floor->Расчет(T::трПлощадьСтенЭтажа, nullptr), c.area, kEps);
    }
}

TEST_F(SmallBuildingTest, WallAreaSkipsAndDeductions)
{
    TOgragKonstr* wall = konstr("Стена");
    TOgragKonstr* window = konstr("Окно");
    TPomeshenie* room = BuildingFixture::addRoom(floor, "7", "Комната", 2, 20, 10);
    // 2 x 2 with an opening 3 x 3: the running area falls below 0 and becomes 0.
    BuildingFixture::addOpening(b->addEnclosure(room, wall, 2, 2, "Ю"), window, 3, 3, "Ю");
    // 5 x 3 with a window 1.5 x 1.5, a marked window and an opening without a
    // construction: only the first comes off. 0 + 15 - 2.25 = 12.75.
    TOgragdenie* w = b->addEnclosure(room, wall, 5, 3, "С");
    BuildingFixture::addOpening(w, window, 1.5, 1.5, "С");
    BuildingFixture::addOpening(w, window, 1, 1, "С")->Check = true;
    TOgragdenie* unbound = w->СоздатьПроем();
    unbound->SetnOgr(777);
    unbound->RazmerA = 0.5;
    unbound->RazmerB = 0.5;
    // A marked wall counts, but its openings are not deducted: 12.75 + 9 = 21.75.
    TOgragdenie* marked = b->addEnclosure(room, wall, 3, 3, "В");
    marked->Check = true;
    BuildingFixture::addOpening(marked, window, 1, 1, "В");
    // Glazing, roofs and slabs are no walls; a blank orientation is none.
    b->addEnclosure(room, konstr("Остекление балкона"), 2, 2, "З");
    b->addEnclosure(room, konstr("перекрытие"), 2, 2, "З");
    b->addEnclosure(room, wall, 2, 2, "  ");
    // Without a construction: no line at all.
    TOgragdenie* nothing = room->ДобавитьОграждение(777, b->project->AllOgragKonstr());
    nothing->RazmerA = 4;
    nothing->RazmerB = 3;
    nothing->SetOrintir("С");

    RecordingProtocol protocol;
    EXPECT_NEAR(room->ПлощадьСтен(&protocol, 0), 21.75, kEps);
    EXPECT_EQ(protocol.lines,
        lines({
            "Помещение: 7  Комната Расчет площади наружных стен",
            "Ограждение \"Стена\". Общая площадь 4,00 (с учётом проёмов) м2",
            " - Исключили площадь (9,00) проема \"Окно\". Промежуточная площадь \"Стена\" 0,00 м2",
            "Ограждение \"Стена\". Общая площадь 15,00 (с учётом проёмов) м2",
            " - Исключили площадь (2,25) проема \"Окно\". Промежуточная площадь \"Стена\" 12,75 м2",
            "Ограждение \"Стена\". Общая площадь 21,75 (с учётом проёмов) м2",
            "Пропустили ограждение \"Остекление балкона\", т.к. не относится к стенам",
            "Пропустили ограждение \"перекрытие\", т.к. не относится к стенам",
            "Пропустили ограждение \"Стена\", т.к. нет ориентации по сторонам света, не относится к наружным стенам",
            "Помещение: 7  \"Комната\" Итоговая площадь наружных стен: 21,75 м2",
            nullptr,
        }));
}

TEST_F(SmallBuildingTest, WindowAreaByOrientation)
{
    TOgragKonstr* wall = konstr("Стена");
    TOgragKonstr* window = konstr("Окно");
    TOgragKonstr* opening = konstr("Проём", "Окна");
    // Windows entered as openings in a wall: no wall is a window, so the openings count.
    TPomeshenie* a = BuildingFixture::addRoom(floor, "1", "Комната", 2, 20, 10);
    TOgragdenie* aWall = b->addEnclosure(a, wall, 5, 3, "Ю");
    BuildingFixture::addOpening(aWall, window, 1.5, 1.5, "Ю");
    BuildingFixture::addOpening(aWall, opening, 1, 1, "С"); // a window by its comment
    EXPECT_NEAR(a->ПлощадьОкон("Ю"), 2.25, kEps);
    EXPECT_NEAR(a->ПлощадьОкон("ю"), 2.25, kEps);
    EXPECT_NEAR(a->ПлощадьОкон("С"), 1, kEps);
    EXPECT_EQ(a->ПлощадьОкон("В"), 0);

    // A window entered as an enclosure of its own: the openings are then not looked at.
    TPomeshenie* c = BuildingFixture::addRoom(floor, "2", "Комната", 2, 20, 10);
    b->addEnclosure(c, window, 2, 1.5, "Ю");
    BuildingFixture::addOpening(b->addEnclosure(c, wall, 4, 3, "Ю"), window, 1, 1, "Ю");
    EXPECT_NEAR(c->ПлощадьОкон("Ю"), 3, kEps);

    EXPECT_NEAR(floor->ПлощадьОкон("Ю"), 2.25 + 3, kEps);
    EXPECT_NEAR(floor->ПлощадьОкон("С"), 1, kEps);
}

TEST_F(SmallBuildingTest, SlabsOverBasementsAndPassagesAndTheResidentialTest)
{
    TPomeshenie* room = BuildingFixture::addRoom(floor, "1", "Жилая комната", 2, 20, 30);
    b->addEnclosure(room, konstr("Перекрытие", "Перекрытие над подвалом"), 5, 4, ""); // 20
    b->addEnclosure(room, konstr("Перекрытие", "ПЕРЕКРЫТИЕ НАД ПРОЕЗДОМ"), 3, 2, ""); // 6
    b->addEnclosure(room, konstr("Перекрытие", "Перекрытие над проездом"), 1, 2, ""); // 2
    b->addEnclosure(room, konstr("ОСТЕКЛЕНИЕ"), 2, 1, "С"); // 2
    b->addEnclosure(room, konstr("Остекление"), 1, 1, "С"); // 1
    TPomeshenie* hall = BuildingFixture::addRoom(floor, "2", "Холл", 0, 18, 10);
    b->addEnclosure(hall, konstr("Перекрытие", "перекрытие над подвалом"), 0.01, 1, ""); // 0.01

    // Over the basement: 20 + 0.01; the hall's 0.01 is not above 0.01, so no line of its own.
    expectSumLines(T::трПлощадьПерекрытияНадПодваломЭтажа, 20.01,
        lines({"Помещение: 1  Жилая комната, площадь перекрытия над подвалом: 20,00 м2",
            "Этаж: 1 площадь перекрытия над подвалом: 20,01 м2"}));
    // Over passages, any letter case: 6 + 2.
    expectSumLines(T::трПлощадьПерекрытияНадПроездамиЭтажа, 8,
        lines({"Помещение: 1  Жилая комната, площадь перекрытия над проездом: 8,00 м2",
            "Этаж: 1 площадь перекрытия над проездом: 8,00 м2"}));
    // The residential test keeps letter case: the slab commented "ПРОЕЗД" in capitals
    // (6) and the oriented "Остекление" (1) count; "ОСТЕКЛЕНИЕ" does not.
    expectSumLines(T::трПлощадьСтенЖилПом, 7,
        lines({"+ Помещение: 1  Жилая комната площадь ограждений жилой части: 7,00 м2 (итоговая 7,00 м2)"}));
}

TEST_F(SmallBuildingTest, GlazingSkylightsAndEntranceDoors)
{
    TPomeshenie* room = BuildingFixture::addRoom(floor, "1", "Холл", 0, 18, 40);
    TOgragdenie* wall = b->addEnclosure(room, konstr("Стена"), 10, 3, "С");
    BuildingFixture::addOpening(wall, konstr("Витраж"), 2, 3, "С"); // 6
    BuildingFixture::addOpening(wall, konstr("Проём", "витражный"), 1, 1, "С"); // 1, by the comment
    BuildingFixture::addOpening(wall, konstr("Дверь входная"), 1, 2, "С"); // 2
    BuildingFixture::addOpening(wall, konstr("Дверь балконная"), 0.8, 2, "С"); // no entrance door
    TOgragdenie* roof = b->addEnclosure(room, konstr("Покрытие"), 5, 8, "");
    BuildingFixture::addOpening(roof, konstr("Зенитный световой проём"), 1, 1.5, ""); // 1.5
    BuildingFixture::addOpening(roof, konstr("Фонарь"), 1, 1, ""); // 1

    expectSumLines(T::трПлощВитражей, 7, {});
    expectSumLines(T::трПлощЗенитнФонар, 2.5, {});
    expectSumLines(T::трПлощВходДверей, 2, lines({"Этаж 1 площадь входных дверей 2,00 м2"}));
    expectSumLines(T::трПлощПокрытий, 40 - 2.5, {});

    room->SetCheck(true);
    expectSumLines(T::трПлощВитражей, 0, {});
    expectSumLines(T::трПлощЗенитнФонар, 0, {});
    expectSumLines(T::трПлощВходДверей, 0, {});
    expectSumLines(T::трПлощПокрытий, 0, {});
}

} // namespace

namespace {

// The window areas of all sides from one walk agree with the side-by-side sums, for
// windows entered as openings and as enclosures of their own, sides written in any
// case, a room left out of the sums, and sides no window faces.
TEST_F(FloorSumsTest, WindowAreasOfAllSidesAgreeWithEachSide)
{
    b->addEnclosure(b->office, b->window, 2.0, 1.5, "ю"); // a glazing of its own
    b->addEnclosure(b->kitchen, b->window, 1.0, 1.0, "С"); // beside the wall's window
    b->addOpening(b->officeWallW, b->window, 0.5, 0.5, "з");
    const auto check = [](const TEtaj* floor) {
        const QHash<QString, double> sides = floor->ПлощадиОконПоСторонам();
        for (const char* side : {"С", "с", "СВ", "В", "ЮВ", "Ю", "ю", "ЮЗ", "З", "з", "СЗ", "", "T"}) {
            SCOPED_TRACE(side);
            EXPECT_EQ(sides.value(QString::fromUtf8(side).toUpper()), floor->ПлощадьОкон(QString::fromUtf8(side)));
        }
    };
    check(b->floor1);
    check(b->floor2);
    EXPECT_NEAR(b->floor1->ПлощадиОконПоСторонам().value("Ю"), 3.0, kEps);
    b->kitchen->SetCheck(true);
    check(b->floor1);
}

} // namespace
