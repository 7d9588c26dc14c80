// The walks over the whole building: every room and every enclosure in the order of the
// nested loops over floors, rooms and enclosures, empty floors and rooms passed over.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "doubles.h"
#include "model/building_walk.h"
#include "model/elements.h"
#include "model/options.h"
#include "model/project.h"
#include "support/temp_env.h"

namespace {

class BuildingWalkTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        settings = std::make_unique<TZorvanSettings>();
        project = std::make_unique<TZorvan_Obj>(
            std::make_shared<zorvan::test::RecordingProtocol>(), settings->GetInterface());
    }

    TOgragdenie* enclosure(TPomeshenie* aRoom) { return aRoom->ДобавитьОграждение(0, project->AllOgragKonstr()); }

    // The order the hand-written loops walk.
    std::vector<TPomeshenie*> nestedRooms() const
    {
        std::vector<TPomeshenie*> rooms;
        for (const TEtaj* floor : project->Этажи())
            for (TPomeshenie* room : floor->Помещения())
                rooms.push_back(room);
        return rooms;
    }
    std::vector<TOgragdenie*> nestedEnclosures() const
    {
        std::vector<TOgragdenie*> enclosures;
        for (const TPomeshenie* room : nestedRooms())
            for (TOgragdenie* item : room->Ограждения())
                enclosures.push_back(item);
        return enclosures;
    }

    std::unique_ptr<TZorvanSettings> settings;
    std::unique_ptr<TZorvan_Obj> project;
};

template <class TWalk> auto listed(const TWalk& aWalk)
{
    std::vector<std::remove_pointer_t<typename TWalk::iterator::value_type>*> items;
    for (auto* item : aWalk)
        items.push_back(item);
    return items;
}

TEST_F(BuildingWalkTest, AProjectWithoutRoomsOrEnclosuresWalksNothing)
{
    EXPECT_TRUE(AllRooms(*project).empty());
    EXPECT_TRUE(AllEnclosures(*project).empty());

    // Floors without rooms, rooms without enclosures.
    project->ДобавитьЭтаж();
    project->ДобавитьЭтаж()->СоздатьПомещение();
    project->ДобавитьЭтаж();
    EXPECT_EQ(listed(AllRooms(*project)).size(), 1u);
    EXPECT_TRUE(AllEnclosures(*project).empty());
    int visits = 0;
    ForEachEnclosureAndOpening(*project, [&visits](TOgragdenie&) { ++visits; });
    EXPECT_EQ(visits, 0);
}

TEST_F(BuildingWalkTest, RoomsAndEnclosuresComeFloorByFloorRoomByRoom)
{
    project->ДобавитьЭтаж(); // empty floor first
    TEtaj* first = project->ДобавитьЭтаж();
    TPomeshenie* a = first->СоздатьПомещение();
    TPomeshenie* b = first->СоздатьПомещение(); // no enclosures
    TOgragdenie* a1 = enclosure(a);
    TOgragdenie* a2 = enclosure(a);
    TOgragdenie* window = a1->СоздатьПроем();
    project->ДобавитьЭтаж(); // empty floor between
    TEtaj* third = project->ДобавитьЭтаж();
    TPomeshenie* c = third->СоздатьПомещение(); // no enclosures
    TPomeshenie* d = third->СоздатьПомещение();
    TOgragdenie* d1 = enclosure(d);
    TOgragdenie* door = d1->СоздатьПроем();
    // A room added to the first floor after the others still walks with that floor.
    TPomeshenie* e = first->СоздатьПомещение();
    TOgragdenie* e1 = enclosure(e);
    project->ДобавитьЭтаж(); // empty floor last

    const std::vector<TPomeshenie*> rooms {a, b, e, c, d};
    const std::vector<TOgragdenie*> enclosures {a1, a2, e1, d1}; // openings not included
    ASSERT_EQ(nestedRooms(), rooms);
    ASSERT_EQ(nestedEnclosures(), enclosures);
    EXPECT_EQ(listed(AllRooms(*project)), rooms);
    EXPECT_EQ(listed(AllEnclosures(*project)), enclosures);

    // A const project gives the same elements, as the model's own lists do; a loop over
    // const pointers reads them.
    const TZorvan& constant = *project;
    static_assert(std::is_same_v<decltype(*AllRooms(constant).begin()), TPomeshenie*>);
    static_assert(std::is_same_v<decltype(*AllEnclosures(constant).begin()), TOgragdenie*>);
    std::vector<const TPomeshenie*> read;
    for (const TPomeshenie* room : AllRooms(constant))
        read.push_back(room);
    EXPECT_EQ(read, (std::vector<const TPomeshenie*>(rooms.begin(), rooms.end())));

    // The iterators step as a forward range: a copy walks on by itself.
    const TBuildingWalk<TOgragdenie> walk = AllEnclosures(constant);
    auto it = walk.begin();
    auto kept = it++;
    EXPECT_EQ(*kept, a1);
    EXPECT_EQ(*it, a2);
    EXPECT_EQ(std::distance(walk.begin(), walk.end()), 4);

    std::vector<TOgragdenie*> visited;
    ForEachEnclosureAndOpening(constant, [&visited](TOgragdenie& aItem) { visited.push_back(&aItem); });
    EXPECT_EQ(visited, (std::vector<TOgragdenie*> {a1, window, a2, e1, d1, door}));
}

} // namespace
