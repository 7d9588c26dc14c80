// The editing helper: constructions added and deleted, nodes deleted, the floor of a
// node, display names and the name tests.
#include <gtest/gtest.h>

#include "model/editing.h"
#include "support/building_fixture.h"

namespace {

using zorvan::test::BuildingFixture;

// Runs the static helpers of TEditingZorvan against a BuildingFixture built anew in each test, so
// one test's edits can't reach another. Two structures are edited: the catalogue, where enclosures
// find their construction by number, and the tree of floor, room, wall and opening, whose nodes
// are reached through Element. The deletion tests therefore look both at what was removed and at
// what the remaining enclosures still report. The name tests need no building, because they judge
// a text alone.
TEST(EditingTest, AddedConstructionsTakeTheNextFreeNumber)
{
    BuildingFixture house;
    TAllOgragKonstr& catalogue = *house.project->AllOgragKonstr();
    // Read before the addition: the new construction must carry the value the counter had at that
    // moment.
    const int next = catalogue.NOgrCount;
    TOgragKonstr* added = TEditingZorvan::ДобавитьКонструкцию(QStringLiteral("Стена новая"), catalogue);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->nOgr, next);
    EXPECT_EQ(added->Name, QStringLiteral("Стена новая"));
    EXPECT_EQ(catalogue.SeekOgrN(next), added);
    // Four constructions come with the fixture, so one more makes five; the deletion test below
    // counts four minus the window, three.
    EXPECT_EQ(catalogue.Count(), 5);
}

TEST(EditingTest, DeletingAConstructionUnbindsItsEnclosuresAndKeepsTheirNumbers)
{
    BuildingFixture house;
    TAllOgragKonstr& catalogue = *house.project->AllOgragKonstr();
    // Copied while the construction exists; after the deletion house.window must not be read any
    // more.
    const int windowNumber = house.window->nOgr;
    TOgragKonstr outside; // in the list but not in the catalogue: left alone

    // The object outside is a local variable, so destroying it as if the catalogue owned it would
    // free stack memory. The count of three below shows that just the window went.
    TEditingZorvan::УдалитьКонструкцию({house.window, &outside}, *house.project, catalogue);

    EXPECT_EQ(catalogue.Count(), 3);
    EXPECT_EQ(catalogue.SeekOgrN(windowNumber), nullptr);
    // The windows lie on both floors. Each loses its construction but keeps the number, which is
    // what lets a later construction with that number bind again.
    for (TOgragdenie* opening :
        {house.livingWindowN, house.kitchenWindowN, house.officeWindowW, house.bedroomWindowN}) {
        EXPECT_EQ(opening->OgragKonstr(), nullptr);
        EXPECT_EQ(opening->Name(), QStringLiteral("Не указана конструкция ограждения!"));
        EXPECT_EQ(opening->nOgr(), windowNumber);
    }
    EXPECT_EQ(house.livingWallN->OgragKonstr(), house.wall) << "other enclosures keep theirs";
    EXPECT_EQ(house.stairDoorS->OgragKonstr(), house.door);

    // A construction added afterwards never takes the deleted number...
    TOgragKonstr* added = TEditingZorvan::ДобавитьКонструкцию(QStringLiteral("Окно новое"), catalogue);
    // Since enclosures look their construction up by number, a reused number would silently bind
    // the four windows to the new construction.
    EXPECT_NE(added->nOgr, windowNumber);
    EXPECT_EQ(house.livingWindowN->Name(), QStringLiteral("Не указана конструкция ограждения!"));
    // ...while one that brings that number with it is found by the enclosures.
    auto restored = std::make_unique<TOgragKonstr>();
    restored->Name = QStringLiteral("Окно восстановленное");
    restored->nOgr = windowNumber;
    // AddOgr takes ownership and leaves the unique_ptr empty, so the comparison below uses the
    // returned pointer.
    TOgragKonstr* back = catalogue.AddOgr(std::move(restored));
    // Just the beginning is compared, because Name() adds the resistance in brackets after the
    // construction's name.
    EXPECT_TRUE(house.livingWindowN->Name().startsWith(QStringLiteral("Окно восстановленное")));
    EXPECT_EQ(house.livingWindowN->OgragKonstr(), back);
}

TEST(EditingTest, DeletingANodeTakesItsSubtree)
{
    BuildingFixture house;
    EXPECT_FALSE(TEditingZorvan::УдалитьОграждение(nullptr));
    EXPECT_FALSE(TEditingZorvan::УдалитьОграждение(house.project->Floors())) << "the root";
    TZorvanTreeElement stray(nullptr, false);
    EXPECT_FALSE(TEditingZorvan::УдалитьОграждение(&stray)) << "a detached node";
    // Sets the upward link alone; the floor list doesn't know the node. Deletion must look for the
    // node among the parent's children and refuse when it isn't there.
    stray.Parent = house.project->Floors();
    EXPECT_FALSE(TEditingZorvan::УдалитьОграждение(&stray)) << "no child of its parent";
    EXPECT_EQ(house.project->Этажи().size(), 2u);

    TPomeshenie* living = house.living;
    // Openings hang under their wall and not in this list, so deleting one wall lowers the count
    // by exactly one.
    const size_t before = living->Ограждения().size();
    EXPECT_TRUE(TEditingZorvan::УдалитьОграждение(house.livingWallN->Element));
    EXPECT_EQ(living->Ограждения().size(), before - 1);

    // The floor's rooms and enclosures go with it, so the fixture's pointers to them, such as
    // house.bedroom, are dead from here on.
    EXPECT_TRUE(TEditingZorvan::УдалитьОграждение(house.floor2->Element));
    EXPECT_EQ(house.project->Этажи().size(), 1u);
}

TEST(EditingTest, TheFloorOfANodeIsFoundUpTheTree)
{
    BuildingFixture house;
    EXPECT_EQ(TEditingZorvan::НайтиЭтаж(nullptr), nullptr);
    // The root stands above the floors, so going up from it can't meet one.
    EXPECT_EQ(TEditingZorvan::НайтиЭтаж(house.project->Floors()), nullptr);
    // The search begins with the node itself: a floor is its own floor.
    EXPECT_EQ(TEditingZorvan::НайтиЭтаж(house.floor2->Element), house.floor2);
    EXPECT_EQ(TEditingZorvan::НайтиЭтаж(house.kitchen->Element), house.floor1);
    EXPECT_EQ(TEditingZorvan::НайтиЭтаж(house.bedroomWallN->Element), house.floor2);
    EXPECT_EQ(TEditingZorvan::НайтиЭтаж(house.livingWindowN->Element), house.floor1) << "opening → wall → room → floor";
}

TEST(EditingTest, DisplayNamesOfElements)
{
    BuildingFixture house;
    house.floor2->Comment = QStringLiteral("мансарда");
    // Unlike the caption in the tree, this one has the number in red and the mark with two
    // decimals between blanks, so 3 reads 3,00. The floor's comment comes last.
    EXPECT_EQ(TEditingZorvan::ИмяКонструкции(house.floor2),
        QStringLiteral(
            "этаж №<FONT color=\"#FF0000\">2</FONT> Отметка <FONT color=\"#FF0000\"> 3,00 </FONT> мансарда"));
    EXPECT_EQ(TEditingZorvan::ИмяКонструкции(house.kitchen), QStringLiteral("102 Кухня"));
    // Enclosures give their own Name(), so the expected text is taken from there and not repeated
    // here.
    EXPECT_EQ(TEditingZorvan::ИмяКонструкции(house.livingWallN), house.livingWallN->Name());
    EXPECT_EQ(TEditingZorvan::ИмяКонструкции(house.livingWindowN), house.livingWindowN->Name());
    // A project is an element without a display name of its own and falls back to the same text as
    // a null pointer.
    EXPECT_EQ(TEditingZorvan::ИмяКонструкции(house.project.get()), QStringLiteral("Неизвестный элемент"));
    EXPECT_EQ(TEditingZorvan::ИмяКонструкции(nullptr), QStringLiteral("Неизвестный элемент"));
}

TEST(EditingTest, NameTests)
{
    // The three answers are separate: a name can be horizontal and still take an opening, as
    // "Покрытие совмещенное" does, while "Пол зона 1" is horizontal and takes none.
    struct Case {
        const char* name;
        bool opening;
        bool horizontal;
        bool takesOpening;
    };
    // Letter case doesn't matter for "окно", and "ОК" may be followed by a digit, as in "Блок
    // ОК2". An empty name is treated like a wall: neither opening nor horizontal, yet able to take
    // an opening.
    const Case cases[] = {
        {"Стена наружная", false, false, true},
        {"Окно ПВХ", true, false, false},
        {"окно деревянное", true, false, false},
        {"Витраж ОК", true, false, false},
        {"Блок ОК2", true, false, false},
        {"ОКОЛО стены", false, false, true}, // "ОК" only after a blank
        {"Дверь входная", true, false, false},
        {"Ворота распашные", true, false, false},
        {"Фонарь зенитный", true, false, false},
        {"Пол зона 1", false, true, false},
        {"Пол по грунту", false, true, false},
        {"Покрытие совмещенное", false, true, true},
        {"Перекрытие чердачное", false, true, true},
        {"Кровля", false, true, true},
        {"", false, false, true},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TEditingZorvan::ЭтоПроем(name), c.opening);
        EXPECT_EQ(TEditingZorvan::ЭтоГоризонтОгражд(name), c.horizontal);
        EXPECT_EQ(TEditingZorvan::МожноВставитьПроемВОгражд(name), c.takesOpening);
    }
}

// A new opening never arrives 0 x 0 when the project already says how big such an opening
// is: the construction's own size first, then the last sized opening of the construction,
// then, for a window, the last sized window; anything else takes no window's size.
TEST(EditingTest, ANewOpeningTakesTheSizeItsKindAlreadyHas)
{
    BuildingFixture house;
    TAllOgragKonstr& catalogue = *house.project->AllOgragKonstr();
    // No enclosure uses these three constructions, so their size can't come from openings of their
    // own.
    TOgragKonstr* otherWindow = TEditingZorvan::ДобавитьКонструкцию(QStringLiteral("Окно деревянное"), catalogue);
    TOgragKonstr* gate = TEditingZorvan::ДобавитьКонструкцию(QStringLiteral("Ворота"), catalogue);
    TOgragKonstr* otherDoor = TEditingZorvan::ДобавитьКонструкцию(QStringLiteral("Дверь балконная"), catalogue);
    // Makes the kitchen's window differ from the 1.5 x 1.5 of the others, so the result shows
    // which window was used.
    house.kitchenWindowN->RazmerB = 1.4; // the kitchen's window is 1.2 x 1.4
    house.bedroomWindowN->RazmerA = 0; // the last window in tree order has no size yet
    struct Case {
        const char* what;
        TOgragKonstr* konstr;
        double a, b;
    };
    // Captures by reference, so each call sees the sizes as edited up to that point.
    const auto size
        = [&](TOgragKonstr* aKonstr) { return TEditingZorvan::РазмерНовогоПроема(*house.project, *aKonstr); };
    for (const Case& c : {Case {"its own openings' size: the office's, the last sized", house.window, 1.5, 1.5},
             Case {"a window never used: the last sized window", otherWindow, 1.5, 1.5},
             Case {"a door: its own openings' size", house.door, 1.0, 2.1},
             Case {"a door never used: the last sized door, never a window's", otherDoor, 1.0, 2.1},
             Case {"a gate never used: no window's size to take", gate, 0, 0}}) {
        SCOPED_TRACE(c.what);
        // Exact comparison of doubles works here because sizes are handed on and not calculated.
        EXPECT_EQ(size(c.konstr), std::make_pair(c.a, c.b));
    }
    // The last one in tree order wins; a construction with a size gives its own.
    house.officeWindowW->RazmerA = 0;
    // The bedroom's and now the office's window have a zero side, so the search falls back to the
    // kitchen's 1.2 x 1.4.
    EXPECT_EQ(size(house.window), std::make_pair(1.2, 1.4));
    EXPECT_EQ(size(otherWindow), std::make_pair(1.2, 1.4));
    otherWindow->Dlina = 0.9;
    otherWindow->Visota = 1.2;
    EXPECT_EQ(size(otherWindow), std::make_pair(0.9, 1.2));
    // Both sides must be set. With 0.9 x 0 the whole pair is dropped and 1.2 x 1.4 taken, not a
    // mixture such as 0.9 x 1.4.
    otherWindow->Visota = 0;
    EXPECT_EQ(size(otherWindow), std::make_pair(1.2, 1.4)) << "a half size is no size";
}

} // namespace
