// The exchange file model: reading the hand-written two-floor house, the neighbours of
// its walls, writing it back, and what a damaged or hostile file gives.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geometry/shapes.h"
#include "storage/exchange/exchange_model.h"
#include "storage/project_file_support.h"

using namespace zorvan;

namespace {

QByteArray fixture()
{
    return test::ReadAll(test::FixturePath(QStringLiteral("exchange_two_floors.teplo")));
}

// A whole exchange document around the floors' XML.
QByteArray document(const QByteArray& aFloors, const QByteArray& aRootAttributes = R"(Infiltr="false")")
{
    // The root attributes follow orient, so a test can leave out or exchange Infiltr. The floor
    // list is written as a bare "<floors>" tag because tests replace that exact text.
    return R"(<?xml version="1.0" encoding="UTF-8"?><teploobmen name="Дом" ground="0" orient="0" )" + aRootAttributes
        + "><floors>" + aFloors + "</floors></teploobmen>";
}

// A straight wall in whole millimetres, closed at once and so without WallInfo or openings. aExtra
// takes further attributes and is filled in last, so a percent sign in it is not taken for a
// placeholder.
QByteArray wall(int x1, int y1, int x2, int y2, const QByteArray& aExtra = {})
{
    return QStringLiteral(R"(<wall ceiling="false" roof="false" x1="%1" y1="%2" x2="%3" y2="%4" arc="false" )"
                          R"(cx="0" cy="0" h="2800" %5/>)")
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .arg(QString::fromUtf8(aExtra))
        .toUtf8();
}

QByteArray room(const QByteArray& aNumber, const QByteArray& aWalls)
{
    // The number is what neighbourOf() returns, so rooms on one floor need different numbers for a
    // test to tell them apart.
    return R"(<room area="1000000"><RoomInfo N=")" + aNumber + R"(" t="20"/><walls>)" + aWalls + "</walls></room>";
}

QByteArray floorOf(const QByteArray& aRooms)
{
    return R"(<floor name="Этаж" top="3000" bottom="0"><rooms>)" + aRooms + "</rooms></floor>";
}

// The model is handed over by pointer and stays at one address, as its rooms, walls and openings
// point at each other. Callers must keep the returned owner alive while they use references into
// it. An exception from loading passes through to the test.
std::unique_ptr<TTeploobmen> read(const QByteArray& aBytes)
{
    auto model = std::make_unique<TTeploobmen>();
    model->LoadFromBytes(aBytes);
    return model;
}

// The positions are zero-based and not checked here, so they must exist; tests assert the counts
// first where those are in question.
TObmWall& wallAt(const TTeploobmen& aModel, int aFloor, int aRoom, int aWall)
{
    return *aModel.GetFloors(aFloor)->GetRooms(aRoom)->GetWalls(aWall);
}

// aIndex must be below RoomCount(). The order is that in which the neighbours were first found.
QString neighbourOf(const TObmWall& aWall, int aIndex)
{
    return aWall.GetRoom(aIndex)->RoomInfo.N;
}

// Checks the model before any conversion: lengths and areas stay in millimetres and square
// millimetres as in the file, where the project import later turns 3300 into 3.3 and 12500000 into
// 12.5.
TEST(ExchangeModel, ReadsTheHouseWithItsValuesAndUnits)
{
    const auto owned = read(fixture());
    const TTeploobmen& model = *owned;
    EXPECT_EQ(model.Building.name, "Дом на два этажа");
    EXPECT_EQ(model.Building.Ground, -150);
    EXPECT_EQ(model.Building.TipMestn, 2);
    EXPECT_EQ(model.Building.HeatFlow, 10);
    EXPECT_EQ(model.Building.GostCountry, 1); // 257: only the low 8 bits count
    EXPECT_EQ(model.Building.FullKlimData.НаселенныйПункт, "Тестоград");
    EXPECT_FLOAT_EQ(model.Building.FullKlimData.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8,
        -3.1f); // "," as the decimal separator

    ASSERT_EQ(model.FloorCount(), 2);
    const TObmFloor& second = *model.GetFloors(1);
    EXPECT_EQ(second.N, "2");
    EXPECT_EQ(second.Bottom, 3300);
    EXPECT_EQ(second.Top, 6300);
    ASSERT_EQ(model.GetFloors(0)->RoomCount(), 2);
    const TObmRoom& living = *model.GetFloors(0)->GetRooms(0);
    // Children point back at their owners; here, for the zone and for the opening, the address is
    // compared, so a pointer to an equal copy would fail.
    EXPECT_EQ(living.Floor, model.GetFloors(0));
    EXPECT_EQ(living.Area, 12500000);
    EXPECT_EQ(living.RoomInfo.Name, "Гостиная");
    EXPECT_EQ(living.RoomInfo.Outflow, 3);
    ASSERT_EQ(living.WallCount(), 5);
    ASSERT_EQ(living.ZoneCount(), 1);
    EXPECT_EQ(living.GetZones(0)->Room, &living);

    const TObmWall& facade = *living.GetWalls(0);
    // Room1 is the room the wall was read in. Rooms found on the other side are kept apart, in the
    // list that RoomCount() counts.
    EXPECT_EQ(facade.Room1, &living);
    EXPECT_EQ(facade.Orientation, TOrientation::Ю);
    // Compares names, thicknesses and conductivities together with their order in the list.
    EXPECT_EQ(facade.WallInfo.Coats,
        (TWallCoatList {{QStringLiteral("Кирпич"), 380, 0.7}, {QStringLiteral("Утеплитель"), 100, 0.041}}));
    ASSERT_EQ(facade.AppertureCount(), 1);
    EXPECT_EQ(facade.GetAppertures(0)->Wall, &facade);
    EXPECT_EQ(facade.GetAppertures(0)->Data.Name, "Окно");
    ASSERT_EQ(facade.LayerCount(), 1);
    // Layers are a list apart from the coats: this wall has two coats but one layer.
    EXPECT_EQ(facade.GetLayers(0)->Thinkness, 380);
    // With true the openings are included: 5000 × 2800 = 14000000 mm². With false the window's
    // 2100000 mm² is taken off, which leaves 11900000.
    EXPECT_EQ(facade.GetArea(true), 5000.0 * 2800);
    EXPECT_EQ(facade.GetArea(false), 5000.0 * 2800 - 2100000);
    EXPECT_TRUE(wallAt(model, 1, 0, 1).Arc);
}

// Reads the neighbours that loading has already worked out. Partitions are looked at from both
// sides, since each wall keeps its own list, and walls that merely touch, cross at another height
// or bound a ceiling or roof must have none.
TEST(ExchangeModel, NeighboursOfTheHousesWalls)
{
    const auto owned = read(fixture());
    const TTeploobmen& model = *owned;
    // A quarter circle of 3000 mm radius is about 4712.39 mm long; times the height of 3000 mm
    // this gives about 14137167 mm².
    const double arc = 3000 * std::numbers::pi / 2 * 3000;
    struct Case {
        const char* what;
        int floor, room, wall;
        const char* neighbour; // nullptr: none
        double area;
    } const cases[] = {
        {"facade wall touching the next room's facade end to end", 0, 0, 0, nullptr, 0},
        {"the same from the other room", 0, 1, 0, nullptr, 0},
        {"back facade touching end to end", 0, 0, 2, nullptr, 0},
        {"partition", 0, 0, 1, "102", 2500.0 * 2800},
        {"partition from the other side", 0, 1, 3, "101", 2500.0 * 2800},
        {"ceiling", 0, 0, 4, nullptr, 0},
        {"upper floor's wall over the lower facade", 1, 0, 0, nullptr, 0},
        {"arc against the same arc", 1, 0, 1, "202", arc},
        {"arc from the other side", 1, 1, 0, "201", arc},
        {"chord against the arc", 1, 1, 1, nullptr, 0},
        {"roof", 1, 1, 2, nullptr, 0},
    };
    for (const Case& c : cases) {
        const TObmWall& w = wallAt(model, c.floor, c.room, c.wall);
        // Without a neighbour there is no area to ask for, so the row ends here.
        if (!c.neighbour) {
            EXPECT_EQ(w.RoomCount(), 0) << c.what;
            continue;
        }
        ASSERT_EQ(w.RoomCount(), 1) << c.what;
        EXPECT_EQ(neighbourOf(w, 0), c.neighbour) << c.what;
        // The tolerance is relative, one millionth: 7 mm² for the partition's 7000000 mm². The
        // arc's length comes from floating-point geometry and need not match to the last bit.
        EXPECT_NEAR(w.GetRoomArea(0), c.area, 1e-6 * c.area) << c.what;
    }
}

TEST(ExchangeModel, SharedStretchesAddUpPerNeighbourAndNeverWithinOneRoom)
{
    // Room 1 has a long wall and a second wall lying on it; room 2 touches the long
    // wall with two walls; room 3 only touches room 1's wall end to end.
    const auto read1 = read(document(floorOf(room("1", wall(0, 0, 6000, 0) + wall(1000, 0, 3000, 0))
        + room("2", wall(0, 0, 2000, 0) + wall(4000, 0, 6000, 0)) + room("3", wall(6000, 0, 9000, 0)))));
    const TTeploobmen& model = *read1;
    const TObmWall& longWall = wallAt(model, 0, 0, 0);
    // Room 2 touches with two walls but appears once.
    ASSERT_EQ(longWall.RoomCount(), 1);
    EXPECT_EQ(neighbourOf(longWall, 0), "2");
    // Stretches 0 to 2000 and 4000 to 6000 give 4000 mm together. Room 1's own second wall, from
    // 1000 to 3000, adds nothing.
    EXPECT_NEAR(longWall.GetRoomArea(0), 4000.0 * 2800, 1);
    const TObmWall& onTop = wallAt(model, 0, 0, 1);
    ASSERT_EQ(onTop.RoomCount(), 1);
    // This wall runs from 1000 to 3000 and shares only 1000 to 2000 with room 2. It lies wholly on
    // the long wall, but that one belongs to the same room.
    EXPECT_NEAR(onTop.GetRoomArea(0), 1000.0 * 2800, 1);
    // Room 2's first piece lies on both of room 1's walls: one entry, the sum.
    const double pieces[] = {(2000.0 + 1000.0) * 2800, 2000.0 * 2800};
    for (int w = 0; w < 2; ++w) {
        const TObmWall& piece = wallAt(model, 0, 1, w);
        ASSERT_EQ(piece.RoomCount(), 1) << w;
        EXPECT_EQ(neighbourOf(piece, 0), "1");
        EXPECT_NEAR(piece.GetRoomArea(0), pieces[w], 1) << w;
    }
    // Room 3 begins at 6000, where the walls of rooms 1 and 2 end: a common point has no length
    // and makes no neighbour.
    EXPECT_EQ(wallAt(model, 0, 2, 0).RoomCount(), 0);
}

// Compares the first and second written files, not the written file with the fixture. The fixture
// has spellings that reading evens out, such as a decimal comma and the 257 read as 1, so its
// bytes cannot be expected back.
TEST(ExchangeModel, AWrittenModelReadsBackTheSame)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString first = temp.path() + "/first.teplo";
    const QString second = temp.path() + "/second.teplo";
    const auto originalModel = read(fixture());
    const TTeploobmen& original = *originalModel;
    original.SaveToFile(first);
    TTeploobmen reread;
    reread.LoadFromFile(first);
    reread.SaveToFile(second);
    EXPECT_EQ(test::ReadAll(first), test::ReadAll(second));

    // The writer's own file is recognised as an exchange file.
    EXPECT_TRUE(test::ReadAll(first).left(60).contains("<teploobmen"));
    ASSERT_EQ(reread.FloorCount(), 2);
    const TObmWall& partition = wallAt(reread, 0, 0, 1);
    ASSERT_EQ(partition.RoomCount(), 1);
    // Compared by address: the neighbour has to be the reread model's own room object, not merely
    // a room with the same number.
    EXPECT_EQ(partition.GetRoom(0), reread.GetFloors(0)->GetRooms(1));
    EXPECT_EQ(wallAt(reread, 0, 0, 0).WallInfo.Coats, wallAt(original, 0, 0, 0).WallInfo.Coats);
    EXPECT_EQ(reread.GetFloors(0)->GetRooms(0)->RoomInfo, original.GetFloors(0)->GetRooms(0)->RoomInfo);
    EXPECT_EQ(wallAt(reread, 1, 0, 1).Center.X0, 0);
    // An exact comparison: writing must keep enough digits for 0.54 to come back as the same
    // double.
    EXPECT_EQ(wallAt(reread, 0, 0, 0).GetAppertures(0)->Data.Ro, 0.54);
}

TEST(ExchangeModel, ReadingRulesForOptionalParts)
{
    // No "Infiltr": the floor list is found all the same.
    auto model = read(document(floorOf(room("1", wall(0, 0, 1000, 0))), R"(ModelProject="true" Model="false")"));
    ASSERT_EQ(model->FloorCount(), 1);
    // Elements before the floor list are not taken for it.
    for (const QByteArray& before :
        {QByteArray("<note/>"), QByteArray("<rooms><room area=\"1\"/></rooms><!-- x -->")}) {
        SCOPED_TRACE(before.constData());
        // The second floor is empty. Two floors, with a room in the first, can come only from the
        // real list, not from the rooms placed before it.
        const auto withBefore = read(
            document(floorOf(room("1", wall(0, 0, 1000, 0))) + floorOf({})).replace("<floors>", before + "<floors>"));
        ASSERT_EQ(withBefore->FloorCount(), 2);
        EXPECT_EQ(withBefore->GetFloors(0)->RoomCount(), 1);
    }
    EXPECT_TRUE(model->Building.Model); // "ModelProject" before "Model"
    const TObmWall& w = wallAt(*model, 0, 0, 0);
    EXPECT_EQ(w.Orientation, TOrientation::С); // no "orientation"
    EXPECT_TRUE(w.WallInfo.Name.isEmpty()); // no "WallInfo"

    // Assigning here frees the model read before, so the wall reference w must not be used from
    // this point on.
    model = read(document(R"(<floor name="Э" top="0" bottom="0"><rooms><room area="1,5"/></rooms></floor>)"));
    const TObmRoom& bare = *model->GetFloors(0)->GetRooms(0);
    EXPECT_EQ(bare.Area, 1.5);
    // A room without RoomInfo gets a single space in its texts, not an empty string, so isEmpty()
    // does not detect it. A wall without WallInfo, by contrast, has an empty name.
    EXPECT_EQ(bare.RoomInfo.Name, " ");
    EXPECT_EQ(bare.RoomInfo.N, " ");
    EXPECT_EQ(bare.RoomInfo.TipNameRoom, " ");

    // A direction outside the eight is kept as read and has no name.
    model = read(document(floorOf(room("1", wall(0, 0, 1000, 0, R"(orientation="9")")))));
    // The enum can therefore hold a value that none of its names covers, and code that switches on
    // it or uses it as an index must allow for that.
    EXPECT_EQ(static_cast<int>(wallAt(*model, 0, 0, 0).Orientation), 9);
    EXPECT_TRUE(OrientationName(wallAt(*model, 0, 0, 0).Orientation).isEmpty());
    EXPECT_EQ(OrientationName(TOrientation::ЮВ), "ЮВ");
}

// Each document has one fault, and the expected piece of the message names it, so a file refused
// for some other reason fails the case. The height "2,8" is refused because h must be a whole
// number, although a decimal comma is accepted in a room's area.
TEST(ExchangeModel, DamagedFilesAreRefusedWithAReason)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } const cases[] = {
        {"not XML", "<?xml version=\"1.0\"?><teploobmen", "повреждён"},
        {"another document", "<?xml version=\"1.0\"?><Zorvan/>", "нет элемента «teploobmen»"},
        {"root without a name", "<?xml version=\"1.0\"?><teploobmen ground=\"0\" orient=\"0\"/>", "«name»"},
        {"wall without x1",
            document(floorOf(room(
                "1", R"(<wall ceiling="false" roof="false" y1="0" x2="1" y2="0" arc="false" cx="0" cy="0" h="1"/>)"))),
            "у элемента «wall» нет атрибута «x1»"},
        {"height no whole number", document(floorOf(room("1", wall(0, 0, 1, 0).replace("h=\"2800\"", "h=\"2,8\"")))),
            "атрибут «h» элемента «wall» неверен"},
        {"no floor list", document({}).replace("<floors></floors>", "<rooms/>"),
            "нет списка этажей (элемента «floors»)"},
        {"aperture without Koment",
            document(floorOf(room("1",
                R"(<wall ceiling="false" roof="false" x1="0" y1="0" x2="1" y2="0" arc="false" cx="0" cy="0" h="1">)"
                R"(<appertures><apperture area="1" Name="О" Ro="1" Ru="1" Height="1" Width="1"/></appertures></wall>)"))),
            "«Koment»"},
    };
    for (const Case& c : cases) {
        // A new model for each case, so nothing from a load that stopped halfway reaches the next
        // one.
        TTeploobmen model;
        try {
            model.LoadFromBytes(c.bytes);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": read";
        } catch (const zorvan::Exception& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason)))
                << c.what << ": " << error.message().toStdString();
        }
    }
}

// One entity carries its text in the document itself and the other points to a file on disk.
// Refusing the document passes, and so does reading it with the name left empty or unexpanded.
TEST(ExchangeModel, NoDocumentTypeOrEntityOfTheFileIsExpanded)
{
    const QByteArray bytes = R"(<?xml version="1.0"?>
<!DOCTYPE teploobmen [<!ENTITY inner "подмена"><!ENTITY outer SYSTEM "file:///etc/hostname">]>
<teploobmen name="&inner;&outer;" ground="0" orient="0" Infiltr="false"><floors/></teploobmen>)";
    TTeploobmen model;
    try {
        model.LoadFromBytes(bytes);
    } catch (const zorvan::Exception&) {
        return; // refusing the file is as safe
    }
    EXPECT_FALSE(model.Building.name.contains("подмена"));
    // Text taken from the file on disk would be neither empty nor begin with an ampersand, so this
    // catches the outer entity where the check above catches the inner one.
    EXPECT_TRUE(model.Building.name.isEmpty() || model.Building.name.startsWith('&'));
}

TEST(ExchangeModel, CountsBeyondTheBoundsAreRefused)
{
    QByteArray floors;
    // The loop includes the bound itself, which makes exactly one floor too many. The floors have
    // no rooms, so no other bound comes into play.
    for (int i = 0; i <= TTeploobmen::kMaxFloors; ++i)
        floors += R"(<floor name="" top="0" bottom="0"/>)";
    TTeploobmen model;
    try {
        model.LoadFromBytes(document(floors));
        ADD_FAILURE() << "read";
    } catch (const zorvan::Exception& error) {
        EXPECT_TRUE(error.message().contains("больше 10000 этажей")) << error.message().toStdString();
    }
    // A flood of elements of no meaning is refused before it is parsed, not read into an
    // empty building; the flood is just over the bound (32 MiB, where 64 MiB of them
    // took over a gigabyte).
    TTeploobmen flooded;
    try {
        flooded.LoadFromBytes(document(QByteArray("<a/>").repeated(2 * TTeploobmen::kMaxElements)));
        ADD_FAILURE() << "a flood of elements was read";
    } catch (const zorvan::Exception& error) {
        EXPECT_TRUE(error.message().contains("больше 4000000 элементов XML")) << error.message().toStdString();
    }
}

// ---- Neighbours compared with every pair ----------------------------------------------

// The neighbours of every wall of a floor found by comparing every pair of walls of
// different rooms in file order: the definition the import's search keeps.
struct Neighbours {
    // The two lists run in parallel: areas[i] is the area shared with rooms[i], and rooms stand in
    // the order they were first met.
    std::vector<TObmRoom*> rooms;
    std::vector<double> areas;
};

// Returns null for a wall that has no usable shape: a coordinate that is not finite, or points the
// geometry refuses with an exception. The centre counts only for arcs, so a straight wall with an
// odd centre is still compared.
IgShapePtr shapeFor(const TObmWall& aWall)
{
    const auto finite = [](const TgPoint& p) { return std::isfinite(p.X0) && std::isfinite(p.Y0); };
    if (!finite(aWall.Point1) || !finite(aWall.Point2) || (aWall.Arc && !finite(aWall.Center)))
        return nullptr;
    try {
        if (aWall.Arc)
            return std::make_shared<TgArc>(aWall.Point1, aWall.Point2, aWall.Center);
        return std::make_shared<TgLine>(aWall.Point1, aWall.Point2);
    } catch (const EGeometryError&) {
        return nullptr;
    }
}

// First collects the walls that have a shape, leaving out ceilings and roofs, then compares each
// with all the others and sums the shared length per neighbouring room. Simple and quadratic on
// purpose, as it is the yardstick for the search. The keys point into aFloor, so the result is
// valid only as long as the floor is.
std::map<const TObmWall*, Neighbours> everyPair(const TObmFloor& aFloor)
{
    std::vector<std::pair<TObmWall*, IgShapePtr>> walls;
    for (const auto& room : aFloor.Rooms)
        for (const auto& wall : room->Walls)
            if (!wall->IsCeiling && !wall->IsRoof)
                if (IgShapePtr shape = shapeFor(*wall))
                    walls.emplace_back(wall.get(), shape);
    std::map<const TObmWall*, Neighbours> found;
    for (const auto& [self, selfShape] : walls) {
        // Makes an entry even for a wall that ends up without neighbours. The reference stays
        // valid while the map grows, as std::map does not move its elements.
        Neighbours& mine = found[self];
        for (const auto& [other, otherShape] : walls) {
            // Leaves out the wall itself as well as the other walls of its room.
            if (other->Room1 == self->Room1)
                continue;
            // Stays 0, and so makes no neighbour, when there is no common part, when its length is
            // not finite or when the geometry throws.
            double length = 0;
            try {
                // The sums are later compared bit for bit, so which shape is asked about which
                // matters: the other way round could round differently.
                if (const IgShapePtr common = otherShape->GetCommonPart(selfShape))
                    length = std::isfinite(common->Length()) ? common->Length() : 0;
            } catch (const EGeometryError&) {
            }
            if (!(length > TTeploobmen::kMinSharedLength))
                continue;
            const auto at = std::find(mine.rooms.begin(), mine.rooms.end(), other->Room1);
            if (at == mine.rooms.end()) {
                mine.rooms.push_back(other->Room1);
                // The height is that of the wall being looked at, so walls of unequal height get
                // different areas for the same shared stretch.
                mine.areas.push_back(length * self->Height);
            } else {
                mine.areas[static_cast<size_t>(at - mine.rooms.begin())] += length * self->Height;
            }
        }
    }
    return found;
}

// Checks every wall of the model against everyPair(), floor by floor, since walls on different
// floors are never neighbours. A failed ASSERT leaves only this function, so a calling loop goes
// on to its next model.
void expectNeighboursOfEveryPair(const TTeploobmen& aModel, const std::string& aWhat)
{
    int shared = 0;
    for (const auto& floor : aModel.Floors) {
        const std::map<const TObmWall*, Neighbours> expected = everyPair(*floor);
        for (const auto& room : floor->Rooms) {
            for (const auto& wall : room->Walls) {
                const auto it = expected.find(wall.get());
                const Neighbours none;
                // Ceilings, roofs and walls without a shape are not in the map; for them the model
                // must have empty lists.
                const Neighbours& want = it == expected.end() ? none : it->second;
                // Compares room addresses including their order, so finding the right neighbours
                // in another order fails too.
                ASSERT_EQ(wall->Rooms, want.rooms) << aWhat;
                // The same stretches added in the same order: the same bits.
                ASSERT_EQ(wall->RoomAreas, want.areas) << aWhat;
                shared += wall->RoomCount();
            }
        }
    }
    EXPECT_GT(shared, 0) << aWhat << ": a floor without shared walls proves nothing";
}

QByteArray anyWall(double x1, double y1, double x2, double y2, const char* aArc = nullptr)
{
    // aArc replaces all three attributes together, so a caller who passes it must give arc, cx and
    // cy. The coordinates are whole numbers below 100000, which arg() prints in full with its six
    // digits.
    QByteArray arc = R"(arc="false" cx="0" cy="0")";
    if (aArc)
        arc = aArc;
    return QStringLiteral(R"(<wall ceiling="false" roof="false" x1="%1" y1="%2" x2="%3" y2="%4" %5 h="2800"/>)")
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .arg(QString::fromUtf8(arc))
        .toUtf8();
}

TEST(ExchangeModel, NeighboursAreThoseOfEveryPairOnTheHouse)
{
    expectNeighboursOfEveryPair(*read(fixture()), "the two-floor house");
}

// Compact floors of random rooms: partitions drawn from both sides, some shifted so that
// only part is shared, some reversed, some touching end to end, bay windows as arcs over
// the same centre, a ceiling, and a facade wall along the whole floor.
TEST(ExchangeModel, NeighboursAreThoseOfEveryPairOnRandomFloors)
{
    // The fixed seed repeats the same floors from run to run. The distributions are not fixed by
    // the C++ standard, so another standard library may draw other floors.
    std::mt19937 random(4949);
    // Each end moves by up to 1500 mm on its own, so a wall can also grow or shrink. The shorter
    // side is 3600 mm, which leaves at least 600: a shifted wall never turns round or vanishes.
    std::uniform_int_distribution<int> shift(-1500, 1500);
    // One value in ten stands for each special way to draw a side; the other seven draw it
    // plainly.
    std::uniform_int_distribution<int> pick(0, 9);
    for (int round = 0; round < 12; ++round) {
        // Grids range from 3 × 2 rooms in round 0 to 7 × 6 in round 9.
        const int columns = 3 + round % 5;
        const int rows = 2 + round / 2;
        QByteArray rooms;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const double x = c * 4200.0;
                const double y = r * 3600.0;
                QByteArray walls;
                // Each room draws its own sides, so a partition inside the grid is drawn twice
                // with separate choices, and one side may be split or shifted while the other is
                // plain.
                const auto side = [&](double x1, double y1, double x2, double y2) {
                    const int choice = pick(random);
                    if (choice == 0) // reversed
                        walls += anyWall(x2, y2, x1, y1);
                    else if (choice == 1) // shifted along itself: shared in part or end to end
                        walls += x1 == x2 ? anyWall(x1, y1 + shift(random), x2, y2 + shift(random))
                                          : anyWall(x1 + shift(random), y1, x2 + shift(random), y2);
                    else if (choice == 2) // split in two
                        walls += anyWall(x1, y1, (x1 + x2) / 2, (y1 + y2) / 2)
                            + anyWall((x1 + x2) / 2, (y1 + y2) / 2, x2, y2);
                    else
                        walls += anyWall(x1, y1, x2, y2);
                };
                side(x, y, x + 4200, y);
                side(x + 4200, y, x + 4200, y + 3600);
                side(x + 4200, y + 3600, x, y + 3600);
                // Every fourth room, counted row by row, has an arc in place of its straight left
                // side. Both ends of the arc lie 1800 mm from its centre.
                if ((r * columns + c) % 4 == 0) {
                    // A quarter arc about the corner: the room to the left has the same.
                    const QByteArray arc
                        = QStringLiteral(R"(arc="true" cx="%1" cy="%2")").arg(x).arg(y + 1800).toUtf8();
                    walls += anyWall(x, y + 3600, x - 1800, y + 1800, arc.constData());
                } else {
                    side(x, y + 3600, x, y);
                }
                // This ceiling lies on the bottom line of the grid's first cell, where there are
                // walls too; if ceilings were compared, it would show up as a neighbour.
                if (pick(random) == 0)
                    walls += R"(<wall ceiling="true" roof="false" x1="0" y1="0" x2="4200" y2="0" arc="false" )"
                             R"(cx="0" cy="0" h="0"/>)";
                rooms += room(QByteArray::number(r * 100 + c), walls);
            }
        }
        // A room of a single wall along the bottom of the grid, reaching 100 mm past it at both
        // ends. It meets every room of the first row, so each round has shared walls.
        rooms += room("фасад", anyWall(-100, 0, columns * 4200.0 + 100, 0));
        expectNeighboursOfEveryPair(*read(document(floorOf(rooms))), "round " + std::to_string(round));
    }
}

// Rooms drawn at one place: a few share every wall with each other, as every pair
// says; hundreds are refused, naming the floor, before the search costs the square of
// the file (5 000 such rooms took minutes and gigabytes).
TEST(ExchangeModel, RoomsDrawnOverOneAnother)
{
    // Each room has the same four walls, a closed rectangle of 4200 by 3600 mm; only the number
    // differs.
    const auto stacked = [](int aRooms) {
        QByteArray rooms;
        for (int i = 0; i < aRooms; ++i)
            rooms += room(QByteArray::number(i),
                anyWall(0, 0, 4200, 0) + anyWall(4200, 0, 4200, 3600) + anyWall(4200, 3600, 0, 3600)
                    + anyWall(0, 3600, 0, 0));
        return document(floorOf(rooms));
    };
    const auto few = read(stacked(8));
    expectNeighboursOfEveryPair(*few, "eight rooms at one place");
    // The wall lies on the same wall of the seven other rooms. Their walls at right angles to it
    // meet it only at the corners and share no length.
    EXPECT_EQ(wallAt(*few, 0, 0, 0).RoomCount(), 7);

    TTeploobmen model;
    try {
        // 700 rooms have 2800 walls, each lying on 699 others: nearly two million shared stretches
        // from a small file.
        model.LoadFromBytes(stacked(700));
        ADD_FAILURE() << "read";
    } catch (const zorvan::Exception& error) {
        EXPECT_TRUE(error.message().startsWith(
            "файл обмена повреждён: на этаже «Этаж» стены помещений лежат одна на другой гуще, чем в любом здании"))
            << error.message().toStdString();
    }
}

} // namespace
