// The floor-on-ground panel without widgets: the zone strips of every layout with their
// strict limits, the zone resistances, and "Добавить" writing and removing the room's
// zone enclosures.
#include <gtest/gtest.h>

#include "model/constructions.h"
#include "model/elements.h"
#include "shell/pages/floor_on_ground_panel.h"
#include "support/building_fixture.h"

namespace {

using Zones = std::array<std::pair<float, float>, 4>;

TFloorGroundInput input(int aTip, float aA, float aB)
{
    TFloorGroundInput in;
    in.Tip = aTip;
    in.a = aA;
    in.b = aB;
    return in;
}

TEST(FloorOnGround, ZoneLayouts)
{
    struct Case {
        int tip;
        float a, b;
        Zones zones;
    };
    const Case cases[] = {
        // Four outer walls.
        {0, 10, 6, {{{2, 32}, {1, 12}, {0, 0}, {0, 0}}}},
        {0, 20, 14, {{{2, 68}, {2, 2 * 6 + 2 * 16}, {2, 2 * 2 + 2 * 12}, {1, 8 * 2}}}},
        {0, 30, 20, {{{2, 100}, {2, 2 * 12 + 2 * 26}, {2, 2 * 8 + 2 * 22}, {1, 18 * 8}}}},
        {0, 4, 10, {{{2, 14}, {0, 0}, {0, 0}, {0, 0}}}}, // a = 4 is not above 4
        // Two walls along a, one along b.
        {1, 10, 12, {{{2, 12 + 20}, {2, 16 + 4}, {1, 6 * 4}, {0, 0}}}},
        {1, 3, 12, {{{2, 18}, {1, 8}, {0, 0}, {0, 0}}}},
        {1, 2, 12, {{{2, 14}, {0, 0}, {0, 0}, {0, 0}}}},
        // Two adjacent walls.
        {2, 10, 8, {{{2, 18}, {2, 8 + 4}, {2, 6 + 2}, {1, 4 * 2}}}},
        {2, 5, 5, {{{2, 10}, {2, 3 + 1}, {1, 1}, {0, 0}}}},
        // One wall along a.
        {3, 5, 7, {{{2, 5}, {2, 5}, {2, 5}, {1, 5}}}},
        {3, 5, 6, {{{2, 5}, {2, 5}, {2, 5}, {0, 0}}}}, // B − 4 = 2 is not above 2
        {3, 5, 2, {{{2, 5}, {0, 0}, {0, 0}, {0, 0}}}},
        {3, 5, 1.5f, {{{1.5f, 5}, {0, 0}, {0, 0}, {0, 0}}}},
        // A size of 0 gives nothing, by hand nothing is computed.
        {0, 0, 6, {}},
        {3, 5, 0, {}},
        {4, 10, 6, {}},
    };
    for (const Case& c : cases) {
        const Zones zones = TFloorOnGroundPanelLogic::ZoneSizes(input(c.tip, c.a, c.b));
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(zones[i].first, c.zones[i].first) << c.tip << " " << c.a << "x" << c.b << " zone " << i;
            EXPECT_FLOAT_EQ(zones[i].second, c.zones[i].second) << c.tip << " " << c.a << "x" << c.b << " zone " << i;
        }
    }
}

TEST(FloorOnGround, ZoneResistances)
{
    TFloorGroundInput in;
    EXPECT_EQ(TFloorOnGroundPanelLogic::ZoneResistances(in), (std::array<float, 4> {2.1f, 4.3f, 8.6f, 14.2f}));
    in.Utepl = true;
    in.UtSloiTol = 0.1f;
    in.Ktepl = 0.04f;
    in.Konstr = 1;
    const std::array<float, 4> joists = TFloorOnGroundPanelLogic::ZoneResistances(in);
    EXPECT_NEAR(joists[0], (2.1 + 2.5) * 1.18, 1e-5);
    EXPECT_NEAR(joists[3], (14.2 + 2.5) * 1.18, 1e-4);
    EXPECT_EQ(TFloorOnGroundPanelLogic::ZoneText(joists[0]), "5,43");
    in.Ktepl = 0; // taken as 0.00001
    EXPECT_NEAR(TFloorOnGroundPanelLogic::ZoneResistances(in)[0], (2.1 + 10000) * 1.18, 1);
    in.Utepl = false; // without insulation δ and λ do not count
    in.Konstr = 0;
    EXPECT_FLOAT_EQ(TFloorOnGroundPanelLogic::ZoneResistances(in)[1], 4.3f);
}

class FloorOnGroundPanel : public ::testing::Test, public zorvan::test::BuildingFixture {
protected:
    FloorOnGroundPanel()
        : panel(groundContext())
    {
    }
    TFloorOnGroundContext groundContext()
    {
        TFloorOnGroundContext ctx;
        ctx.project = project.get();
        ctx.projectChanging = [this](const QString& aLabel) { labels << aLabel; };
        ctx.message = [](const QString&, const QString&, bool) {};
        ctx.buildTree = [this](TElement* aSelect) { built.push_back(aSelect); };
        return ctx;
    }
    std::vector<int> zoneNumbers(TPomeshenie* aRoom)
    {
        std::vector<int> numbers;
        for (TOgragdenie* enclosure : aRoom->Ограждения())
            if (enclosure->nOgr() > 9000)
                numbers.push_back(enclosure->nOgr());
        return numbers;
    }
    QStringList labels;
    std::vector<TElement*> built;
    TFloorOnGroundPanelLogic panel;
};

TEST_F(FloorOnGroundPanel, RowsOfTheGrid)
{
    panel.SetInput(input(0, 10, 6));
    ASSERT_EQ(panel.Rows().size(), 2u);
    EXPECT_EQ(panel.Rows()[1].zone, 2);
    EXPECT_EQ(panel.Rows()[1].width, 1);
    EXPECT_EQ(panel.Rows()[1].length, 12);
    EXPECT_EQ(panel.Rows()[1].resistance, 4.3);
    panel.SetInput(input(0, 0, 6));
    EXPECT_TRUE(panel.Rows().empty());

    // By hand: four rows with their zone's resistance, the insulation box unticked.
    TFloorGroundInput manual = input(4, 10, 6);
    manual.Utepl = true;
    manual.UtSloiTol = 0.1f;
    manual.Ktepl = 0.04f;
    panel.SetInput(manual);
    EXPECT_FALSE(panel.Input().Utepl);
    EXPECT_EQ(panel.Input().UtSloiTol, 0);
    EXPECT_FALSE(panel.ConstructionEnabled());
    ASSERT_EQ(panel.Rows().size(), 4u);
    EXPECT_EQ(panel.Rows()[3].resistance, 14.2);
    EXPECT_EQ(panel.Rows()[0].width, 0);
    EXPECT_TRUE(panel.SetCell(0, 1, "2,5"));
    EXPECT_FALSE(panel.SetCell(0, 2, "длинный"));
    EXPECT_FALSE(panel.SetCell(7, 1, "1"));
    EXPECT_EQ(panel.Rows()[0].width, 2.5);

    // A variant out of range is the first layout.
    panel.SetInput(input(-1, 10, 6));
    EXPECT_EQ(panel.Input().Tip, 0);
}

// The controls belong to the room they were set for: another room shows its own floor
// or the default one; the same room shown again keeps what was typed; after an undo
// (Refresh) the room's record again.
TEST_F(FloorOnGroundPanel, EachRoomStartsFromItsOwnFloor)
{
    panel.ShowRoom(kitchen);
    panel.SetInput(input(3, 10, 6));
    panel.ShowRoom(nullptr); // the window empties the panels before it shows a node
    panel.ShowRoom(kitchen);
    EXPECT_EQ(panel.Input().Tip, 3);
    EXPECT_EQ(panel.Input().a, 10);

    TPomeshenie* other = bedroom;
    ASSERT_EQ(other->PolRec()->Zone1, nullptr);
    panel.ShowRoom(other);
    EXPECT_EQ(panel.Input().Tip, 0);
    EXPECT_EQ(panel.Input().a, 0);
    EXPECT_TRUE(panel.Rows().empty());

    panel.ShowRoom(kitchen);
    panel.SetInput(input(2, 10, 6));
    ASSERT_TRUE(panel.Add());
    panel.ShowRoom(other);
    panel.ShowRoom(kitchen);
    EXPECT_EQ(panel.Input().Tip, 2);
    EXPECT_EQ(panel.Rows().size(), 3u);

    // Typed over the record, then undone: the record again.
    panel.SetInput(input(3, 4, 4));
    panel.Refresh();
    panel.ShowRoom(kitchen);
    EXPECT_EQ(panel.Input().Tip, 2);
    EXPECT_EQ(panel.Input().a, 10);
}

TEST_F(FloorOnGroundPanel, AddWritesAndRemovesTheZoneEnclosures)
{
    EXPECT_FALSE(panel.Add()); // no room
    EXPECT_TRUE(labels.isEmpty());

    panel.ShowRoom(kitchen);
    TFloorGroundInput in = input(0, 10, 6);
    in.Utepl = true;
    in.UtSloiTol = 0.1f;
    in.Ktepl = 0.04f;
    in.Konstr = 1;
    panel.SetInput(in);
    ASSERT_TRUE(panel.Add());
    EXPECT_EQ(labels, QStringList {"Рассчитать и добавить пол для \"102\""});
    EXPECT_EQ(built, std::vector<TElement*> {kitchen->Element});
    EXPECT_EQ(zoneNumbers(kitchen), (std::vector {9001, 9002}));
    TPolRec& record = *kitchen->PolRec();
    ASSERT_NE(record.Zone1, nullptr);
    ASSERT_NE(record.Zone2, nullptr);
    EXPECT_EQ(record.Zone3, nullptr);
    EXPECT_EQ(record.Zone1->RazmerA, 2);
    EXPECT_EQ(record.Zone1->RazmerB, 32);
    EXPECT_EQ(record.Zone2->RazmerB, 12);
    EXPECT_DOUBLE_EQ(record.Zone1->OgragKonstr()->Ro(), 5.43); // what the grid shows
    EXPECT_EQ(record.a, 10);
    EXPECT_EQ(record.Konstr, 1);
    EXPECT_TRUE(record.Utepl);

    // A second panel fill takes the controls from the record.
    TFloorOnGroundPanelLogic other(groundContext());
    other.ShowRoom(kitchen);
    EXPECT_EQ(other.Input().b, 6);
    EXPECT_EQ(other.Rows().size(), 2u);

    // Smaller sizes: zone 2 goes, zone 1 is rewritten in place.
    TOgragdenie* zone1 = record.Zone1;
    panel.SetInput(input(0, 3, 3));
    ASSERT_TRUE(panel.Add());
    EXPECT_EQ(zoneNumbers(kitchen), std::vector {9001});
    EXPECT_EQ(record.Zone1, zone1);
    EXPECT_EQ(record.Zone2, nullptr);
    EXPECT_EQ(zone1->RazmerB, 6);

    // Zones of 0.1 m or less are removed.
    panel.SetInput(input(4, 3, 3));
    panel.SetCell(0, 1, "0,1");
    panel.SetCell(0, 2, "10");
    ASSERT_TRUE(panel.Add());
    EXPECT_TRUE(zoneNumbers(kitchen).empty());
    EXPECT_EQ(record.Zone1, nullptr);
}

} // namespace
