// Room templates on the shared two-floor house: which rooms a template reaches and
// what each field sets.
#include <gtest/gtest.h>

#include "model/elements.h"
#include "shell/room_template.h"
#include "support/building_fixture.h"

namespace {

TEST(RoomTemplate, EmptyTemplateMatchesTheFloorAndChangesNothing)
{
    zorvan::test::BuildingFixture house;
    const double temper = house.living->Temper;
    // The result is the number of rooms matched, not changed: an empty filter takes the four rooms
    // of the first floor although no field is set.
    EXPECT_EQ(TShablPom::Применить({}, *house.project, house.floor1), 4);
    EXPECT_EQ(house.living->Temper, temper);
    EXPECT_EQ(house.living->TipN(), 2);
    EXPECT_FALSE(house.living->UchetTeplopostPola);
}

TEST(RoomTemplate, FilterOverAllFloorsIgnoresLetterCase)
{
    zorvan::test::BuildingFixture house;
    // Capital letters and another floor: this room is found only if the filter ignores case and
    // the search leaves the given floor.
    house.bedroom->Setname("КУХНЯ-столовая");
    TShablPomData data;
    data.Фильтр = "кух";
    data.ДляВсехПомещений = true;
    // A decimal comma is read as a number, 21.5; the floor area in the next test uses a point.
    data.Температура = "21,5";
    // The template's type is one higher than the room's type index: 5 here becomes TipN() 4.
    data.ТипПомещения = 5; // "Техническое"
    data.УчетТеплопостПола = 1;
    EXPECT_EQ(TShablPom::Применить(data, *house.project, house.floor1), 2);
    for (TPomeshenie* room : {house.kitchen, house.bedroom}) {
        EXPECT_DOUBLE_EQ(room->Temper, 21.5);
        EXPECT_EQ(room->TipN(), 4);
        EXPECT_EQ(room->TypeName(), "Техническое");
        EXPECT_TRUE(room->UchetTeplopostPola);
    }
    // The living room does not contain "кух" and keeps its values, even though its floor was the
    // one passed in.
    EXPECT_DOUBLE_EQ(house.living->Temper, 20);
    EXPECT_EQ(house.living->TipN(), 2);
}

TEST(RoomTemplate, OnlyTheGivenFloorWithoutAllFloors)
{
    zorvan::test::BuildingFixture house;
    TShablPomData data;
    data.ПлощадьПола = "12.5";
    // The second floor holds one room, so the count and the untouched living room both show that
    // the other floor was left out.
    EXPECT_EQ(TShablPom::Применить(data, *house.project, house.floor2), 1);
    EXPECT_DOUBLE_EQ(house.bedroom->PloshPola, 12.5);
    EXPECT_DOUBLE_EQ(house.living->PloshPola, 18);
}

TEST(RoomTemplate, TextsThatAreNoNumbersGiveTheirFallbacks)
{
    zorvan::test::BuildingFixture house;
    // Values other than 0, so that falling back to 0 can be told from leaving the field alone.
    house.office->PoteriAdditional = 100;
    house.office->Davl = 7;
    TShablPomData data;
    data.Фильтр = "офис";
    data.Температура = "тепло";
    data.ДопТеплопотери = "?";
    // Two commas make no number, so the whole text is rejected rather than read as 1.2.
    data.Pint = "1,2,3";
    data.ДопТеплопоступления = "40";
    // Exponent notation is a number: 2e1 is stored as 20.
    data.ОбъёмНеКомпВоздуха = "2e1";
    // 2 switches the flag off, where 1 in the earlier test switched it on. The room starts with it
    // on so that the change is visible.
    data.УчетТеплопостПола = 2;
    house.office->UchetTeplopostPola = true;
    ASSERT_EQ(TShablPom::Применить(data, *house.project, house.floor1), 1);
    // A temperature that is no number becomes 18, while the other unreadable fields become 0.
    EXPECT_DOUBLE_EQ(house.office->Temper, 18);
    EXPECT_DOUBLE_EQ(house.office->PoteriAdditional, 0);
    EXPECT_DOUBLE_EQ(house.office->Davl, 0);
    EXPECT_DOUBLE_EQ(house.office->TeplopostAdditional, 40);
    EXPECT_DOUBLE_EQ(house.office->ObNeKomVozd, 20);
    EXPECT_FALSE(house.office->UchetTeplopostPola);
}

} // namespace
