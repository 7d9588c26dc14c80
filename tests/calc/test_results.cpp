// Result objects: the tree of a calculation run and the derived heat gain of a room.
#include <gtest/gtest.h>

#include "calc/results.h"
#include "model/exception.h"

namespace {

// Builds one branch down to a window. NewItem makes a child of the next kind and adds it to its
// parent, so Items returns that same object, and a name or area set through the local pointer
// shows up when the tree is walked from the room.
TEST(Results, TheTreeMirrorsTheBuilding)
{
    auto building = std::make_shared<TZorvanRez>();
    auto floor = building->NewItem();
    auto room = floor->NewItem();
    auto wall = room->NewItem();
    auto window = wall->NewItem();
    EXPECT_EQ(room->Count(), 1);
    EXPECT_EQ(room->GetКоличествоСтрокКоментарииРасчёта(), 0);
    EXPECT_EQ(building->Items(0), floor);
    EXPECT_EQ(floor->Items(0), room);
    EXPECT_EQ(room->Items(0), wall);
    EXPECT_EQ(wall->Items(0), window);

    // AddItem takes any result; a child of another kind reads as nothing through Items.
    floor->AddItem(std::make_shared<TFencingRez>());
    EXPECT_EQ(floor->Count(), 2);
    EXPECT_EQ(floor->Items(1), nullptr);

    window->SetНаименование("Окно");
    window->SetРасчПлощадь(1.5);
    EXPECT_EQ(room->Items(0)->Items(0)->GetНаименование(), QStringLiteral("Окно"));
    EXPECT_DOUBLE_EQ(room->Items(0)->Items(0)->GetРасчПлощадь(), 1.5);
}

TEST(Results, RoomGainsRoundHalfToEven)
{
    struct Case {
        double floor, given;
        int expected;
    };
    // The sum is rounded, a half going to the even neighbour: 100.25 + 20.25 = 120.5 gives 120,
    // while 121.5 gives 122. Rounding halves away from zero would give 121 for the first and −1
    // for −0.5.
    const Case cases[] = {{120.5, 0, 120}, {121.5, 0, 122}, {100.25, 20.25, 120}, {-0.5, 0, 0}, {0, 0, 0}};
    TRoomRez room;
    for (const Case& c : cases) {
        room.SetТеплопоступленияПол(c.floor);
        room.SetТеплопоступленияЗаданные(c.given);
        EXPECT_EQ(room.GetТеплопоступления(), c.expected) << c.floor << " + " << c.given;
    }
    // 3e9 is above 2147483647, the top of a 32-bit int, so the getter must throw instead of
    // returning a wrapped number.
    room.SetТеплопоступленияПол(3e9);
    EXPECT_THROW(room.GetТеплопоступления(), EZorvanException);
}

TEST(Results, FloorAndBuildingGainsAreStored)
{
    TFloorRez floor;
    TZorvanRez building;
    floor.SetТеплопоступленияПол(500);
    // Unlike a room, a floor does not derive this value from its floor gains: 500 is set, yet it
    // reads 0 until it is stored.
    EXPECT_EQ(floor.GetТеплопоступления(), 0);
    floor.SetТеплопоступления(640);
    EXPECT_EQ(floor.GetТеплопоступления(), 640);
    EXPECT_EQ(building.GetТеплопоступления(), 0);
}

} // namespace
