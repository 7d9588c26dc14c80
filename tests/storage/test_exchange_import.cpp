// Importing an exchange file into a project: the hand-written two-floor house through
// the project storage, the elements a damaged file cannot give, and a failed import
// leaving the open project as it was.
#include <gtest/gtest.h>

#include <functional>

#include "climate/climate_record.h"
#include "storage/exchange/exchange_import.h"
#include "storage/project_file_support.h"

using namespace zorvan;

namespace {

// Tests copy this file or change its bytes in memory, so the fixture on disk stays the same for
// each of them.
QString fixturePath()
{
    return test::FixturePath(QStringLiteral("exchange_two_floors.teplo"));
}

// Adds to the project file fixture the steps for opening the house. The storage lives only inside
// openHouse(), so the format version it reports is kept in a member for the test to check
// afterwards.
class ExchangeImportTest : public test::ProjectFileTest {
protected:
    // The house opened as a user opens it.
    void openHouse()
    {
        // The copy has a name of its own because the project takes its name from the file: the
        // test expects "Дом", while the building inside the file is called "Дом на два этажа".
        const QString path = file(QStringLiteral("Дом.teplo"));
        // A failed ASSERT in this helper leaves only the helper, not the test that called it. The
        // caller then runs on with an empty project and with version still 0.
        ASSERT_TRUE(QFile::copy(fixturePath(), path));
        TProjectStorage storage(project.get(), false, protocol);
        storage.Load(path);
        version = storage.Ver();
    }
    // Stays 0 until openHouse() has run to its end, so the expected 1 also shows that loading was
    // reached and finished.
    int version = 0;
};

// Goes down the imported project from its own fields to floors, rooms, enclosures and
// constructions. The tables address objects by position, so a changed order in the import fails
// here just as a wrong value does.
TEST_F(ExchangeImportTest, TheHouseBecomesAProject)
{
    openHouse();
    TZorvan_Obj& p = *project;
    EXPECT_EQ(version, 1);
    EXPECT_EQ(p.FilePoject, "Дом");
    EXPECT_TRUE(protocol->lines.last().contains("Загружен файл в формате <B>teplo</B>"));
    EXPECT_EQ(p.TipMestnBtn(), 2);
    EXPECT_DOUBLE_EQ(p.ОтметкаПола1этажа, -0.15); // "ground" is in millimetres
    EXPECT_EQ(p.S_1m_pola, 10);
    EXPECT_FALSE(p.ТиповойПроект);
    EXPECT_EQ(p.FullKlimData()->НаселенныйПункт, "Тестоград");
    EXPECT_EQ(p.FullKlimData()->ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, -26);

    // Both floors are taken by index from here on, so another count has to stop the test at once.
    ASSERT_EQ(p.Этажи().size(), 2u);
    EXPECT_EQ(test::FloorAt(p, 0)->Number(), 1);
    EXPECT_EQ(test::FloorAt(p, 0)->Otmetka(), 0);
    EXPECT_EQ(test::FloorAt(p, 1)->Number(), 2);
    // The file gives the floor's bottom as 3300 millimetres; the project holds metres.
    EXPECT_DOUBLE_EQ(test::FloorAt(p, 1)->Otmetka(), 3.3);

    // Areas are in square metres: 12500000 mm² in the file becomes 12.5. The bay's 7.068583 is a
    // quarter circle of 3 m radius, 9π/4, to six decimals.
    struct RoomCase {
        size_t floor, room;
        const char* nomer;
        const char* name;
        double area, temper;
        size_t enclosures;
    } const rooms[] = {
        {0, 0, "101", "Гостиная", 12.5, 20, 5},
        {0, 1, "102", "Спальня", 7.5, 16, 4},
        {1, 0, "201", "Эркер", 7.068583, 18, 2},
        {1, 1, "202", "Холл", 9, 14, 3},
    };
    for (const RoomCase& c : rooms) {
        TPomeshenie* r = test::RoomAt(test::FloorAt(p, c.floor), c.room);
        ASSERT_TRUE(r) << c.nomer;
        EXPECT_EQ(r->Nomer(), c.nomer);
        EXPECT_EQ(r->name(), c.name);
        EXPECT_DOUBLE_EQ(r->PloshPola, c.area) << c.nomer;
        EXPECT_EQ(r->Temper, c.temper) << c.nomer;
        EXPECT_EQ(r->Ограждения().size(), c.enclosures) << c.nomer;
    }
    // The table looks up only the rooms it names and would not notice a surplus one; this count
    // does so for the first floor.
    EXPECT_EQ(test::FloorAt(p, 0)->Помещения().size(), 2u);
    EXPECT_EQ(test::RoomAt(test::FloorAt(p, 0), 0)->KVit, 3);

    // Every wall in file order: a wall with a neighbour is internal (no direction, the
    // neighbour's temperature behind it), the others keep their direction.
    struct EnclosureCase {
        // Zero-based positions: the floor in the project, the room on the floor, the enclosure in
        // the room. Openings are counted separately within their wall, so they do not shift the
        // index of the next wall.
        size_t floor, room, index;
        int opening; // -1: the wall itself
        const char* orintir;
        // The temperature of the room behind the wall: the partition shows 16 in room 101 because
        // room 102 has 16, and 20 when seen from 102. An opening has no direction but carries its
        // wall's value, so the door has 16 and the window 0.
        double popKoef;
        const char* konstr;
        // Sizes are metres to three decimals. The quarter arc of 3 m radius is 3π/2 = 4.71239,
        // expected as 4.712, and the chord under it is 3√2 = 4.24264, expected as 4.243.
        double ro, a, b;
    } const enclosures[] = {
        {0, 0, 0, -1, "Ю", 0, "Стена наружная", 3.2, 5.0, 2.8},
        {0, 0, 0, 0, "", 0, "Окно", 0.54, 1.5, 1.4},
        {0, 0, 1, -1, "", 16, "Перегородка", 0.5, 2.5, 2.8},
        {0, 0, 1, 0, "", 16, "Дверь", 0.6, 0.8, 2.1},
        {0, 0, 2, -1, "С", 0, "Стена наружная", 3.2, 5.0, 2.8},
        {0, 0, 3, -1, "З", 0, "Стена наружная", 3.2, 2.5, 2.8}, // Ro 3.205 shares the construction
        {0, 0, 4, -1, "ЮВ", 0, "Перекрытие над подвалом", 4.5, 5.0, 2.5},
        {0, 1, 0, -1, "Ю", 0, "Стена наружная", 3.2, 3.0, 2.8}, // touches 101's facade end to end
        {0, 1, 1, -1, "В", 0, "Стена наружная", 3.22, 2.5, 2.8}, // Ro 0.02 off: a construction of its own
        {0, 1, 2, -1, "С", 0, "Стена наружная", 3.2, 3.0, 2.8},
        {0, 1, 3, -1, "", 20, "Перегородка", 0.5, 2.5, 2.8},
        {1, 0, 0, -1, "Ю", 0, "Стена наружная", 3.2, 3.0, 3.0},
        {1, 0, 1, -1, "", 14, "Перегородка гнутая", 0.45, 4.712, 3.0},
        {1, 1, 0, -1, "", 18, "Перегородка гнутая", 0.45, 4.712, 3.0},
        {1, 1, 1, -1, "ЮЗ", 0, "Витраж", 0.6, 4.243, 3.0},
        {1, 1, 2, -1, "СЗ", 0, "Покрытие", 4.8, 3.0, 3.0},
    };
    for (const EnclosureCase& c : enclosures) {
        // Reads as floor/room/enclosure/opening, so "0/0/1/0" is the door in 101's partition and a
        // last part of -1 means the wall itself.
        const QString where = QStringLiteral("%1/%2/%3/%4").arg(c.floor).arg(c.room).arg(c.index).arg(c.opening);
        TOgragdenie* e = test::EnclosureAt(test::RoomAt(test::FloorAt(p, c.floor), c.room), c.index);
        // The null test lets a missing wall reach the ASSERT below, where it is reported with its
        // position, instead of being searched for openings.
        if (e && c.opening >= 0)
            e = test::OpeningAt(e, size_t(c.opening));
        ASSERT_TRUE(e) << where.toStdString();
        EXPECT_EQ(e->Orintir(), c.orintir) << where.toStdString();
        EXPECT_EQ(e->PopKoef, c.popKoef) << where.toStdString();
        EXPECT_DOUBLE_EQ(e->RazmerA, c.a) << where.toStdString();
        EXPECT_DOUBLE_EQ(e->RazmerB, c.b) << where.toStdString();
        TOgragKonstr* konstr = e->OgragKonstr();
        ASSERT_TRUE(konstr) << where.toStdString();
        EXPECT_EQ(konstr->Name, c.konstr) << where.toStdString();
        // Ro belongs to the construction and not to the element, so the wall written with 3.205
        // reports the 3.2 of the construction it shares.
        EXPECT_EQ(konstr->Ro(), c.ro) << where.toStdString();
    }

    // One construction per distinct name, Ro and Ru, with its coats as layers.
    TAllOgragKonstr& catalogue = *p.AllOgragKonstr();
    // The 16 rows above use nine: the outer wall with 3.2 and again with 3.22, window, partition,
    // door, floor over the basement, curved partition, glazing and roof.
    EXPECT_EQ(catalogue.Count(), 9);
    TOgragKonstr* outer = test::EnclosureAt(test::RoomAt(test::FloorAt(p, 0), 0), 0)->OgragKonstr();
    EXPECT_EQ(outer->Comment, "кирпич");
    // The sizes are those of 101's facade. Walls only 3.0 m long use the same construction later
    // and must not overwrite them.
    EXPECT_DOUBLE_EQ(outer->Dlina, 5.0);
    EXPECT_DOUBLE_EQ(outer->Visota, 2.8);
    // The second layer is read by index below, so a shorter list has to end the test here.
    ASSERT_EQ(outer->FLayers()->Count(), 2);
    EXPECT_EQ(outer->FLayers()->Items(1)->Наименование, "Утеплитель");
    EXPECT_EQ(outer->FLayers()->Items(1)->Толщина, 100);
    EXPECT_FLOAT_EQ(outer->FLayers()->Items(1)->Теплопроводность, 0.041f);
    TOgragKonstr* window
        = test::OpeningAt(test::EnclosureAt(test::RoomAt(test::FloorAt(p, 0), 0), 0), 0)->OgragKonstr();
    EXPECT_EQ(window->Ru, 0.3);
    EXPECT_EQ(window->FLayers()->Count(), 0);
}

// Takes the imported house through the project's own format. The partition is the telling element:
// its temperature came from the neighbour search and its construction is shared with the room next
// door, so both must be stored in the project and not depend on the exchange file.
TEST_F(ExchangeImportTest, TheImportedProjectSavesAndOpensUnchanged)
{
    openHouse();
    const QString saved = file(QStringLiteral("Дом.zorvan"));
    save(saved);
    // A separate project object, so that nothing checked below can be left over from the import.
    TZorvan_Obj reread(nullptr, nullptr);
    TProjectStorage::ЗагрузитьФайл(saved, &reread, nullptr);
    ASSERT_EQ(reread.Этажи().size(), 2u);
    TOgragdenie* partition = test::EnclosureAt(test::RoomAt(test::FloorAt(reread, 0), 1), 3);
    ASSERT_TRUE(partition && partition->OgragKonstr());
    EXPECT_EQ(partition->OgragKonstr()->Name, "Перегородка");
    EXPECT_EQ(partition->PopKoef, 20);
    // The same nine as after the import: saving and opening neither drops a shared construction
    // nor makes one copy for each element.
    EXPECT_EQ(reread.AllOgragKonstr()->Count(), 9);
}

// A small house around one room's walls.
QByteArray oneRoom(const QByteArray& aRoomAttributes, const QByteArray& aWalls, const QByteArray& aFloorNumber = "1")
{
    // The arguments are pasted into the XML as they are, so they must already be valid attributes
    // or elements. Later tests also search this text for pieces such as ground="0" and orient="0",
    // so changing the wording here can leave their replacements without a match.
    return R"(<?xml version="1.0" encoding="UTF-8"?><teploobmen name="Д" ground="0" orient="0" Infiltr="false">)"
           R"(<floors><floor name="Э" N=")"
        + aFloorNumber + R"(" top="3000" bottom="0"><rooms><room )" + aRoomAttributes
        + R"(><RoomInfo N="1" name="Комната" t="20"/><walls>)" + aWalls
        + "</walls></room></rooms></floor></floors></teploobmen>";
}

// A straight wall 1000 mm long and 2800 mm high, always at the same place. Several of them in one
// room lie on one another without becoming neighbours, because only walls of different rooms are
// compared, so they keep their directions.
QByteArray wallWith(const QByteArray& aAttributes, const QByteArray& aInfo, const QByteArray& aChildren = {})
{
    return R"(<wall ceiling="false" roof="false" x1="0" y1="0" x2="1000" y2="0" arc="false" cx="0" cy="0" h="2800" )"
        + aAttributes + "><WallInfo " + aInfo + "/>" + aChildren + "</wall>";
}

// Puts several unusable values into one file to show that each costs only the smallest part that
// needs it: a number falls back to a default, an opening goes without its wall, a wall goes
// without its room.
TEST_F(ExchangeImportTest, ValuesTheFileCannotGiveAreLeftOutWithAProtocolLine)
{
    // Four walls in file order: one with Ro NaN, one with an unknown direction and two openings of
    // which the first has an infinite Ru, one without a direction, and one with an infinite
    // coordinate. Only the second and the third are taken.
    const QByteArray bytes = oneRoom(R"(area="NAN")",
        wallWith(R"(orientation="1")", R"(name="Стена" Ro="NAN" Ru="0")")
            + wallWith(R"(orientation="9")", R"(name="Стена" Ro="2" Ru="0" Height="2800" Width="1000")",
                R"(<appertures><apperture area="1" Name="Окно" Ro="0.5" Ru="INF" Height="1" Width="1" Koment=""/>)"
                R"(<apperture area="1" Name="Окно" Ro="0.5" Ru="0.3" Height="1" Width="1" Koment=""/></appertures>)")
            + wallWith({}, R"(name="Пустая" Ro="1" Ru="0")")
            + R"(<wall ceiling="false" roof="false" x1="INF" y1="0" x2="1" y2="0" arc="false" cx="0" cy="0" h="1">)"
              R"(<WallInfo name="Бесконечная" Ro="1" Ru="0"/></wall>)",
        "А");
    TZorvan_Obj fresh(nullptr, nullptr);
    // The import still succeeds: a value that is no number is reported in the protocol and does
    // not fail the file.
    ASSERT_TRUE(storage::ReadExchangeProject(bytes, fresh, protocol.get()));

    EXPECT_EQ(test::FloorAt(fresh, 0)->Number(), 1); // "А" is no number
    TPomeshenie* r = test::RoomAt(test::FloorAt(fresh, 0), 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->PloshPola, 0);
    ASSERT_EQ(r->Ограждения().size(), 2u); // the walls with Ro NaN and an endless end are not taken
    // The index counts the enclosures that were taken, not the walls of the file. The first wall
    // was dropped, so the file's second wall is number 0 and its third is number 1.
    TOgragdenie* unknownDirection = test::EnclosureAt(r, 0);
    EXPECT_EQ(unknownDirection->Orintir(), "");
    ASSERT_EQ(unknownDirection->Проемы().size(), 1u);
    // The value 0.3 shows that the opening left is the second one, and that the infinite Ru cost
    // only its own opening.
    EXPECT_EQ(unknownDirection->Проемы()[0]->OgragKonstr()->Ru, 0.3);
    EXPECT_EQ(test::EnclosureAt(r, 1)->Orintir(), "С"); // no "orientation"

    // In reading order: the room's area, the first wall, the second wall and then its opening, the
    // last wall. The floor number "А" is replaced without a line, so five lines are all there may
    // be.
    const QStringList expected
        = {"площадь пола не является числом", "Ro = nan", "неизвестная ориентация 9", "Ru = inf", "координаты стены"};
    // Has to stop the test on a mismatch, since the loop below indexes the protocol by the
    // expected list.
    ASSERT_EQ(protocol->lines.size(), expected.size()) << protocol->lines.join('\n').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(protocol->lines[i].contains(expected[i])) << protocol->lines[i].toStdString();
}

// One value of a small house changed at a time: a value that is no finite number is
// never taken silently, and every room of the file hangs below its floor (the tree and
// the room grid both show a floor's node children).
TEST_F(ExchangeImportTest, NonFiniteValuesAreReportedAndLengthsAreMetres)
{
    // Every value here is usable, so any protocol line comes from the one replacement a case
    // makes. Each searched text occurs once: area="1" matches the opening only, since the room's
    // area begins with 2, and orient="0" does not match the wall's orientation="0".
    const QByteArray house = oneRoom(R"(area="20000000")",
        wallWith(R"(orientation="0")", R"(name="Стена" Ro="3" Ru="0" Height="2800" Width="1000")",
            R"(<appertures><apperture area="1" Name="Окно" Ro="0.5" Ru="0.3" Height="1" Width="1" Koment=""/>)"
            R"(</appertures>)"));
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* line; // the protocol line expected; nullptr: none
        // Reads what the case is about from the finished project. Where a whole element is
        // dropped, it returns the number of elements left, so the expected 0 means "none taken".
        std::function<double(TZorvan_Obj&)> value;
        double expected;
    };
    const auto room = [](TZorvan_Obj& p) { return test::RoomAt(test::FloorAt(p, 0), 0); };
    // Holds room by reference, as the cases below hold both helpers. They are called only while
    // this test body runs, so the references stay valid.
    const auto wall = [&](TZorvan_Obj& p) { return test::EnclosureAt(room(p), 0); };
    // The expected 0 and -3.5 are exact in float as well as in double, so widening the value does
    // not disturb the comparison.
    const auto sredt8 = [](TZorvan_Obj& p) {
        return double(p.FullKlimData()->СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8);
    };
    const auto ground = [](TZorvan_Obj& p) { return p.ОтметкаПола1этажа; };
    // Two outcomes for a value that is not finite: room areas and climate values become 0, while a
    // wall's Ro or an opening's area drops the element. The message gives "-NaN" as plain nan but
    // keeps the sign of an infinity.
    const Case cases[] = {
        {"ground below the floor", R"(ground="0")", R"(ground="-150")", nullptr, ground, -0.15},
        {"ground above", R"(ground="0")", R"(ground="2500")", nullptr, ground, 2.5},
        {"room area nan", R"(area="20000000")", R"(area="nan")", "площадь пола не является числом (nan), принято 0",
            [&](TZorvan_Obj& p) { return room(p)->PloshPola; }, 0},
        {"room area -nan", R"(area="20000000")", R"(area="-NaN")", "площадь пола не является числом (nan), принято 0",
            [&](TZorvan_Obj& p) { return room(p)->PloshPola; }, 0},
        {"room area inf", R"(area="20000000")", R"(area="INF")", "площадь пола не является числом (inf), принято 0",
            [&](TZorvan_Obj& p) { return room(p)->PloshPola; }, 0},
        {"wall Ro -inf", R"(Ro="3")", R"(Ro="-INF")", "Ro = -inf не является числом, элемент не перенесён",
            [&](TZorvan_Obj& p) { return double(room(p)->Ограждения().size()); }, 0},
        {"opening area nan", R"(area="1")", R"(area="NaN")", "проём «Окно»: площадь = nan",
            [&](TZorvan_Obj& p) { return double(wall(p)->Проемы().size()); }, 0},
        {"climate value nan", R"(orient="0")", R"(orient="0" sredt8="NaN")",
            "климатические данные: «Средняя температура воздуха со среднейсуточнная температурой воздуха < 8» "
            "(sredt8) не является числом (nan), принято 0",
            sredt8, 0},
        {"climate value inf", R"(orient="0")", R"(orient="0" sredt8="INF")", "(sredt8) не является числом (inf)",
            sredt8, 0},
        {"climate value -inf", R"(orient="0")", R"(orient="0" sredt8="-INF")", "(sredt8) не является числом (-inf)",
            sredt8, 0},
        {"climate value kept", R"(orient="0")", R"(orient="0" sredt8="-3.5")", nullptr, sredt8, -3.5},
    };
    // A case of its own, so that a case that stops early does not hide the ones after it.
    const auto check = [&](const Case& c) {
        QByteArray bytes = house;
        // Replacing a text that is not there changes nothing, and the case would then test the
        // undamaged house.
        ASSERT_TRUE(bytes.contains(c.from));
        bytes.replace(c.from, c.to);
        // The protocol belongs to the fixture and is shared by all cases; without this the line
        // counts below would add up from case to case.
        protocol->lines.clear();
        TZorvan_Obj fresh(nullptr, nullptr);
        ASSERT_TRUE(storage::ReadExchangeProject(bytes, fresh, protocol.get()));

        ASSERT_EQ(fresh.Этажи().size(), 1u);
        TEtaj* floor = test::FloorAt(fresh, 0);
        ASSERT_EQ(floor->Помещения().size(), 1u);
        EXPECT_EQ(floor->Помещения()[0]->Element->Parent, floor->Element);
        EXPECT_DOUBLE_EQ(c.value(fresh), c.expected);
        if (!c.line) {
            EXPECT_TRUE(protocol->lines.isEmpty()) << protocol->lines.join('\n').toStdString();
            return;
        }
        // Exactly one line: a value that was replaced or dropped must not cause further messages
        // later in the import.
        ASSERT_EQ(protocol->lines.size(), 1) << protocol->lines.join('\n').toStdString();
        EXPECT_TRUE(protocol->lines[0].contains(QString::fromUtf8(c.line))) << protocol->lines[0].toStdString();
        EXPECT_TRUE(protocol->lines[0].startsWith("Файл обмена, ")) << protocol->lines[0].toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}

TEST_F(ExchangeImportTest, AnElementTakesTheConstructionMadeForItEvenWhenNoSearchFindsIt)
{
    // An empty name is contained in no name, so searching for it never finds the
    // construction just made for it.
    const QByteArray bytes = oneRoom(R"(area="1000000")",
        wallWith({}, R"(name="" Ro="1" Ru="0")",
            R"(<appertures><apperture area="1" Name="" Ro="0.5" Ru="0" Height="1" Width="1" Koment=""/></appertures>)"));
    TZorvan_Obj fresh(nullptr, nullptr);
    ASSERT_TRUE(storage::ReadExchangeProject(bytes, fresh, protocol.get()));
    TOgragdenie* w = test::EnclosureAt(test::RoomAt(test::FloorAt(fresh, 0), 0), 0);
    ASSERT_TRUE(w && w->OgragKonstr());
    // Wall and opening both have an empty name; the different Ro values, 1 and 0.5, show that
    // neither was given the other's construction.
    EXPECT_EQ(w->OgragKonstr()->Ro(), 1);
    ASSERT_TRUE(w->Проемы().at(0)->OgragKonstr());
    EXPECT_EQ(w->Проемы().at(0)->OgragKonstr()->Ro(), 0.5);
}

TEST_F(ExchangeImportTest, AFailedImportLeavesTheOpenProjectAsItWas)
{
    // Gives the open project a state that can be recognised after the failed load.
    project->ДобавитьЭтаж()->Comment = QStringLiteral("открытый");
    project->FilePoject = QStringLiteral("open");
    QByteArray damaged = test::ReadAll(fixturePath());
    // Removes only the x1 attribute of one wall. The XML stays well formed, so the parser accepts
    // it and the failure comes from reading the wall, after other parts of the house have been
    // read.
    damaged.replace(R"(x1="5000" y1="0" x2="8000")", R"(y1="0" x2="8000")");
    const QString path = file(QStringLiteral("Испорченный.teplo"));
    ASSERT_TRUE(test::WriteAll(path, damaged));
    try {
        load(path);
        FAIL() << "loaded";
    } catch (const EZorvanException& error) {
        EXPECT_TRUE(error.message().contains("у элемента «wall» нет атрибута «x1»")) << error.message().toStdString();
    }
    ASSERT_EQ(project->Этажи().size(), 1u);
    EXPECT_EQ(test::FloorAt(*project, 0)->Comment, "открытый");
    EXPECT_EQ(project->FilePoject, "open");
    // No construction may stay behind in the catalogue either, although the walls before the
    // damaged one already describe some.
    EXPECT_EQ(project->AllOgragKonstr()->Count(), 0);
}

// Opened through the project's Open: an element before the floor list is passed over and
// the house opens whole; a file without a floor list is refused, never reported as an
// empty building read with success.
TEST_F(ExchangeImportTest, TheFloorListIsFoundByItsName)
{
    QByteArray noted = test::ReadAll(fixturePath());
    // Makes sure the replacement below finds its place; otherwise the plain house would be opened
    // and would pass.
    ASSERT_TRUE(noted.contains("<floors>"));
    noted.replace("<floors>", "<note text=\"до этажей\"/><floors>");
    const QString path = file(QStringLiteral("Дом.teplo"));
    ASSERT_TRUE(test::WriteAll(path, noted));
    load(path);
    ASSERT_EQ(project->Этажи().size(), 2u);
    EXPECT_EQ(test::FloorAt(*project, 1)->Помещения().size(), 2u);
    EXPECT_TRUE(protocol->lines.last().startsWith("<b>Успешно!</b>"));

    QByteArray bare = test::ReadAll(fixturePath());
    // Both tags are renamed, so the document stays well formed and still holds all its rooms, only
    // under a name that is not the floor list's.
    bare.replace("<floors>", "<note>").replace("</floors>", "</note>");
    ASSERT_TRUE(test::WriteAll(path, bare));
    // The first load has written its lines here; the count below is to cover the refused file
    // alone.
    protocol->lines.clear();
    try {
        load(path);
        FAIL() << "loaded";
    } catch (const EZorvanException& error) {
        EXPECT_TRUE(error.message().contains("нет списка этажей (элемента «floors»)")) << error.message().toStdString();
    }
    // The refusal is both thrown to the caller and written to the protocol, and written once.
    EXPECT_EQ(protocol->lines.size(), 1);
    EXPECT_TRUE(protocol->lines.last().startsWith("<b>Ошибка!</b>")) << protocol->lines.last().toStdString();
    // These are the floors of the first load: the refused file has not replaced them.
    EXPECT_EQ(project->Этажи().size(), 2u);
}

} // namespace
