// Point lists, shape lists and groups: the orderings the common part relies on, the
// polygon of a closed outline and groups that answer part by part.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "geometry/shape_list.h"
#include "geometry/shapes.h"

namespace {

// The tests build point lists, shape lists and groups from a handful of short segments and compare
// the answers with values that can be worked out by hand. Segments are made as shared pointers to
// the shape interface, the form in which lists and groups take them. The outline tests share one
// fixture, a closed square whose sides run head to tail, and some of them pick sides from it by
// index. Exact comparisons are used where coordinates should pass through unchanged, and
// tolerances where lengths or positions are computed.
TgPoint P(double x, double y)
{
    return MakeTgPoint(x, y, 0);
}

IgShapePtr Line(TgPoint a, TgPoint b)
{
    return std::make_shared<TgLine>(a, b);
}

// Plain pairs let EXPECT_EQ compare order and coordinates exactly, without the tolerance of
// TgPoint::Equals; Z is left out.
std::vector<std::pair<double, double>> Coordinates(const TgPointList& list)
{
    std::vector<std::pair<double, double>> result;
    for (const TgPoint& p : list) {
        result.emplace_back(p.X0, p.Y0);
    }
    return result;
}

TEST(PointList, SortToDownRightOrdersAlongAnyLine)
{
    TgPointList horizontal {P(1000, 0), P(0, 0), P(2000, 0), P(500, 0)};
    horizontal.SortToDownRight();
    EXPECT_EQ(
        Coordinates(horizontal), (std::vector<std::pair<double, double>> {{0, 0}, {500, 0}, {1000, 0}, {2000, 0}}));
    // Down means falling Y: the input rises from 0 to 1000, so the sort has to turn it round
    // completely.
    TgPointList vertical {P(0, 0), P(0, 500), P(0, 1000)};
    vertical.SortToDownRight();
    EXPECT_EQ(Coordinates(vertical), (std::vector<std::pair<double, double>> {{0, 1000}, {0, 500}, {0, 0}}));
    // Y values within the relative 1e-12 count as equal and fall back to X.
    TgPointList noisy {P(20, 5000.000000000001), P(10, 5000)};
    noisy.SortToDownRight();
    // Compared strictly, the point at X = 20 is a rounding step higher and would come first, as
    // the higher points do in the vertical case.
    EXPECT_EQ(noisy[0].X0, 10);
}

TEST(PointList, SortAsArcCountsFromTheStartAcrossTheZeroDirection)
{
    // An arc about the origin from 100° to 250°; the points lie in between.
    const TgPoint c = P(0, 0);
    const auto at = [](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return P(1000 * std::cos(a), 1000 * std::sin(a));
    };
    TgPointList points {at(250), at(200), at(100), at(150)};
    // Sorting by the raw atan2 angle would fail here: 200° and 250° come out as −160° and −110°,
    // ahead of 100°. Measured from the start point, the four points lie at 0°, 50°, 100° and 150°.
    points.SortAsArc(at(100), c);
    EXPECT_TRUE(points[0].Equals(at(100)));
    EXPECT_TRUE(points[1].Equals(at(150)));
    EXPECT_TRUE(points[2].Equals(at(200)));
    EXPECT_TRUE(points[3].Equals(at(250)));
}

TEST(PointList, PolygonValues)
{
    const TgPointList square {P(0, 0), P(10, 0), P(10, 10), P(0, 10)};
    EXPECT_EQ(square.Area(), 100);
    EXPECT_EQ(square.Center().X0, 5);
    EXPECT_TRUE(square.IsConvex());
    // The point (5, 2) dents the right side: the outline turns left at (10, 0) but right at (5,
    // 2), and mixed turns mean not convex.
    EXPECT_FALSE((TgPointList {P(0, 0), P(10, 0), P(5, 2), P(10, 10), P(0, 10)}).IsConvex());
    // All three points share one row, so the smallest X decides: −1 at index 2.
    EXPECT_EQ((TgPointList {P(0, 5), P(3, 5), P(-1, 5)}).TopLeftPointIndex(), 2);
    EXPECT_EQ(TgPointList().TopLeftPointIndex(), -1);
    EXPECT_FALSE(TgPointList().TopLeftPoint().IsValid());
    // The second point is 0.05 from the first, within the coordinate tolerance. The earlier of the
    // two is kept with its own coordinates.
    TgPointList dupes {P(0, 0), P(0.05, 0), P(1, 1)};
    dupes.RemoveDuplicates();
    EXPECT_EQ(Coordinates(dupes), (std::vector<std::pair<double, double>> {{0, 0}, {1, 1}}));
    // Neighbours wrap round the ends: after index 3 comes index 0, and before index 0 comes index
    // 3.
    EXPECT_TRUE(square.NextPoint(3).Equals(P(0, 0)));
    EXPECT_TRUE(square.PrevPoint(0).Equals(P(0, 10)));
}

TEST(PointList, EmptyListRefusesFirstAndLastPoint)
{
    const TgPointList empty;
    // Caught by hand because the message text is checked too; FAIL ends the test if nothing is
    // thrown.
    try {
        empty.FirstPoint();
        FAIL();
    } catch (const EGeometryError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("TgPointList.FirstPoint - список пуст!"));
    }
    EXPECT_THROW(empty.LastPoint(), EGeometryError);
    EXPECT_THROW(empty.Items(0), std::out_of_range);
}

// A closed 10 × 10 outline, set up anew for each test, so a test may change it freely. The sides
// are 0 bottom, 1 right, 2 top and 3 left, each starting where the one before ends; tests that use
// indices depend on this order.
class SquareOutline : public ::testing::Test {
protected:
    void SetUp() override
    {
        square.Add(Line(P(0, 0), P(10, 0)));
        square.Add(Line(P(10, 0), P(10, 10)));
        square.Add(Line(P(10, 10), P(0, 10)));
        square.Add(Line(P(0, 10), P(0, 0)));
    }
    TgShapeList square;
};

TEST_F(SquareOutline, PolyDropsRepeatedAndClosingPoints)
{
    // Four sides have eight ends: each shared corner counts once, and the last end, back at (0,
    // 0), is not repeated.
    EXPECT_EQ(square.GetPoly().Count(), 4);
    TgShapeList corner;
    corner.Add(Line(P(0, 0), P(10, 0)));
    corner.Add(Line(P(10, 0), P(10, 10)));
    // An open chain has no closing point to drop, so its four ends give three points.
    EXPECT_EQ(corner.GetPoly().Count(), 3);
}

TEST_F(SquareOutline, PointInside)
{
    struct Case {
        TgPoint p;
        bool inside;
    };
    // The last case is outside by only 0.001, far less than the tolerance for equal points, so
    // this test applies no such margin.
    const Case cases[] = {
        {P(5, 5), true},
        {P(15, 5), false},
        {P(5, 0), true}, // the bottom edge counts
        {P(5, 10), false}, // the top edge does not
        {P(-0.001, 5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(square.IsPointInside(c.p), c.inside) << c.p.X0 << ", " << c.p.Y0;
    }
    EXPECT_TRUE(square.IsShapeInside(Line(P(2, 2), P(8, 8))));
    EXPECT_FALSE(square.IsShapeInside(Line(P(2, 2), P(18, 8))));
    // The point passes although it is 1 away from the nearest side.
    EXPECT_TRUE(square.IsPointOn(P(5, 9)));
}

TEST_F(SquareOutline, SetStartPointChainsTheOutline)
{
    // Shuffle and turn two sides; the chain from (10, 10) follows the outline.
    TgShapeList shuffled;
    shuffled.Add(square.Items(2));
    shuffled.Add(Line(P(10, 0), P(0, 0)));
    shuffled.Add(square.Items(3));
    shuffled.Add(Line(P(10, 10), P(10, 0)));
    // Two sides meet at (10, 10), so the chain could run either way round. The loop accepts both:
    // it asks only that each side begins where the previous one ended, which forces the turned
    // sides to be turned back as needed.
    shuffled.SetStartPoint(P(10, 10));
    ASSERT_EQ(shuffled.Count(), 4);
    TgPoint at = P(10, 10);
    for (const IgShapePtr& side : shuffled) {
        EXPECT_TRUE(side->Pt1().Equals(at));
        at = side->Pt2();
    }
    EXPECT_TRUE(at.Equals(P(10, 10)));
}

TEST_F(SquareOutline, BoundsAndFindPoint)
{
    const TgRect box = square.Bounds();
    EXPECT_EQ(box.Xmin, 0);
    EXPECT_EQ(box.Ymax, 10);
    const TgRect none = TgShapeList().Bounds();
    // An empty list gives an inverted box, its minimum above its maximum, unlike an empty group,
    // which gives ZeroRect.
    EXPECT_EQ(none.Xmin, 2147483647);
    EXPECT_EQ(none.Xmax, -2147483646);
    // The second argument is the index to search from. (10, 10) ends side 1 and starts side 2, so
    // starting at 2 skips the first match.
    EXPECT_EQ(square.FindPoint(P(10, 10), 0), 1);
    EXPECT_EQ(square.FindPoint(P(10, 10), 2), 2);
    EXPECT_EQ(square.FindPoint(P(5, 5), 0), -1);
}

TEST(ShapeList, GetShapeClonesAndFlattens)
{
    TgShapeList one;
    const IgShapePtr wall = Line(P(0, 0), P(10, 0));
    one.Add(wall);
    const IgShapePtr copy = one.GetShape();
    EXPECT_NE(copy.get(), wall.get());
    EXPECT_TRUE(copy->IsEqual(wall));

    TgShapeList three;
    auto pair = std::make_shared<TgGroup>();
    pair->AddPart(Line(P(0, 0), P(10, 0)));
    pair->AddPart(Line(P(20, 0), P(30, 0)));
    three.Add(pair);
    three.Add(Line(P(40, 0), P(50, 0)));
    const auto group = std::dynamic_pointer_cast<IgGroup>(three.GetShape());
    ASSERT_NE(group, nullptr);
    // The nested pair is opened up: 2 parts + 1 line = 3, each 10 long. Kept nested, the count
    // would be 2.
    EXPECT_EQ(group->Count(), 3);
    EXPECT_EQ(group->Length(), 30);
}

TEST(ShapeList, ConcateJoinsContinuingWallsOfTheSameHeight)
{
    TgShapeList walls;
    walls.Add(Line(P(500, 0), P(1000, 0)));
    walls.Add(Line(P(0, 0), P(500, 0)));
    walls.Add(Line(P(1000, 0), P(1000, 700)));
    // The first two walls meet at (500, 0) though listed out of order, and become one from 0 to
    // 1000. The third touches the end at a right angle and stays separate.
    walls.Concate(false, false);
    ASSERT_EQ(walls.Count(), 2);
    EXPECT_NEAR(walls.Items(0)->Length(), 1000, 1e-9);

    TgShapeList heights;
    heights.Add(Line(P(0, 0), P(500, 0)));
    heights.Add(Line(P(500, 0), P(1000, 0)));
    heights.Items(1)->SetHeight(3000);
    // These segments continue each other too, but only one has height 3000; with the first
    // argument true, that keeps them apart.
    heights.Concate(true, false);
    EXPECT_EQ(heights.Count(), 2);
}

TEST(ShapeList, DifferenceAndDuplicates)
{
    TgShapeList walls;
    walls.Add(Line(P(0, 0), P(1000, 0)));
    walls.Add(Line(P(1000, 0), P(1000, 500)));
    walls.Difference(Line(P(200, 0), P(400, 0)));
    ASSERT_EQ(walls.Count(), 3) << "the first wall split in two";
    // Cutting 200–400 out of 0–1000 leaves 200 + 600 = 800. Both pieces stand before the untouched
    // second wall.
    EXPECT_NEAR(walls.Items(0)->Length() + walls.Items(1)->Length(), 800, 1e-6);

    TgShapeList dupes;
    dupes.Add(Line(P(0, 0), P(1000, 0)));
    dupes.Add(Line(P(1000, 0), P(0, 0)));
    dupes.Add(Line(P(200, 0.5), P(300, 0.5)));
    dupes.Add(Line(P(0, 10), P(100, 10)));
    // The reversed copy and the short piece lying 0.5 off the first wall go; the piece 10 off
    // stays.
    dupes.RemoveDuplicates();
    EXPECT_EQ(dupes.Count(), 2);
}

TEST(Groups, AddPartFlattensAndCopies)
{
    auto inner = std::make_shared<TgGroup>();
    const IgShapePtr first = Line(P(0, 0), P(10, 0));
    inner->AddPart(first);
    inner->AddPart(Line(P(20, 0), P(30, 0)));
    // A part stored as it is may be a group; adding the outer group flattens both levels.
    auto outer = std::make_shared<TgGroup>();
    outer->AddPart(Line(P(100, 0), P(110, 0)));
    outer->SetParts(0, inner);
    auto group = std::make_shared<TgGroup>();
    // Adding a group returns −1. SetParts has replaced the 100–110 line, so only the two segments
    // of the inner group arrive, 20 long together.
    EXPECT_EQ(group->AddPart(outer), -1);
    ASSERT_EQ(group->Count(), 2);
    EXPECT_EQ(group->Parts(0)->ShapeId(), shLine);
    first->SetPt2(P(500, 0));
    EXPECT_EQ(group->Parts(0)->Pt2().X0, 10) << "the group holds its own copy";
    EXPECT_EQ(group->Length(), 20);

    // Inserting the parts one by one at index 0 would reverse them and leave the part starting at
    // X = 0 at index 1.
    group->InsertPart(0, inner);
    EXPECT_EQ(group->Count(), 4);
    EXPECT_EQ(group->Parts(1)->Pt1().X0, 20) << "inserted in the order of the added group";
}

TEST(Groups, EmptyGroup)
{
    auto group = std::make_shared<TgGroup>();
    EXPECT_EQ(group->Length(), 0);
    EXPECT_FALSE(group->IsBelongTo(Line(P(0, 0), P(10, 0))));
    EXPECT_TRUE(SameTgRect(group->BoundRect(), ZeroRect));
    // The starting value shows that a failed call leaves the output alone.
    double d = 42;
    EXPECT_FALSE(group->DistanceToPoint(P(1, 1), d));
    EXPECT_EQ(d, 42);
    EXPECT_EQ(group->GetCommonPart(Line(P(0, 0), P(10, 0))), nullptr);
    EXPECT_FALSE(group->MiddlePoint().IsValid());
    // With no parts to project onto, the point itself comes back.
    EXPECT_EQ(group->ProjectPoint(P(3, 4)).X0, 3);
}

TEST(Groups, CommonPartWithAWallCoveredInTwoPieces)
{
    // Two pieces of 300 and 400 cover a 1000 wall with a gap: the shared length is 700.
    auto pieces = std::make_shared<TgGroup>();
    pieces->AddPart(Line(P(0, 0), P(300, 0)));
    pieces->AddPart(Line(P(600, 0), P(1000, 0)));
    const IgShapePtr wall = Line(P(0, 0), P(1000, 0));
    // Asked both ways round, since the line and the group each answer with their own method.
    for (const auto& common : {wall->GetCommonPart(pieces), pieces->GetCommonPart(wall)}) {
        ASSERT_NE(common, nullptr);
        EXPECT_EQ(common->ShapeId(), shGroup);
        EXPECT_NEAR(common->Length(), 700, 1e-6);
    }
    EXPECT_EQ(pieces->GetCommonPart(Line(P(0, 500), P(1000, 500))), nullptr);
    // One piece in common: that piece itself, not a group.
    const IgShapePtr one = pieces->GetCommonPart(Line(P(0, 0), P(200, 0)));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->ShapeId(), shLine);
}

TEST(Groups, PartByPartAnswers)
{
    auto group = std::make_shared<TgGroup>();
    group->AddPart(Line(P(0, 0), P(300, 0)));
    group->AddPart(Line(P(600, 0), P(1000, 0)));
    EXPECT_TRUE(group->IsPointOn(P(700, 5)));
    // X = 450 falls in the gap between the parts, which end at 300 and resume at 600.
    EXPECT_FALSE(group->IsPointOn(P(450, 0)));
    EXPECT_TRUE(group->IsBelongTo(Line(P(-10, 0), P(2000, 0))));
    // Touching the end of one part is enough to be connected.
    EXPECT_TRUE(group->IsConnected(Line(P(300, 0), P(300, 500))));
    double d = 0;
    EXPECT_TRUE(group->DistanceToPoint(P(700, 40), d));
    EXPECT_NEAR(d, 40, 1e-9);
    const TgPoint near = group->ProjectPoint(P(900, 50));
    EXPECT_NEAR(near.X0, 900, 1e-9);
    EXPECT_NEAR(near.Y0, 0, 1e-9);
    TgPointList crossings;
    EXPECT_TRUE(group->IsIntersect(Line(P(700, -100), P(700, 100)), &crossings));
    ASSERT_EQ(crossings.Count(), 1);
    EXPECT_NEAR(crossings[0].X0, 700, 1e-9);
    EXPECT_EQ(group->GetPoints().Count(), 4);
    const TgRect box = group->BoundRect();
    EXPECT_EQ(box.Xmax, 1000);

    auto same = std::make_shared<TgGroup>();
    // Equality ignores the order of the parts and the direction of a segment: this group differs
    // from the first in both.
    same->AddPart(Line(P(1000, 0), P(600, 0)));
    same->AddPart(Line(P(0, 0), P(300, 0)));
    EXPECT_TRUE(group->IsEqual(same));

    const IgShapePtr rest = group->Difference(Line(P(0, 0), P(100, 0)));
    ASSERT_NE(rest, nullptr);
    // Of the first part 200 remain, and the second keeps its 400.
    EXPECT_NEAR(rest->Length(), 600, 1e-6);
    EXPECT_EQ(group->Difference(Line(P(-10, 0), P(2000, 0))), nullptr);
}

TEST(Groups, OperationsAGroupCannotDoAreRefused)
{
    auto group = std::make_shared<TgGroup>();
    // With one ordinary part present, a refusal comes from the operation itself and not from the
    // group being empty.
    group->AddPart(Line(P(0, 0), P(10, 0)));
    const IgShapePtr line = Line(P(0, 0), P(10, 0));
    struct Case {
        QString message;
        std::function<void()> call;
    };
    const Case cases[] = {
        {QStringLiteral("Метод TgGroup.ConnectTo не реализован!"), [&] { group->ConnectTo(line); }},
        {QStringLiteral("Метод TgGroup.Divide не реализован!"), [&] { group->Divide(nullptr); }},
        {QStringLiteral("Метод TgGroup.Join не реализован!"), [&] { group->Join(line); }},
        {QStringLiteral("Метод TgGroup.IsParallel не реализован!"), [&] { group->IsParallel(line); }},
        {QStringLiteral("Метод TgGroup.GetPt1 не реализован!"), [&] { group->Pt1(); }},
        {QStringLiteral("Метод TgGroup.GetPt2 не реализован!"), [&] { group->Pt2(); }},
        {QStringLiteral("Метод TgGroup.SetPt1 не реализован!"), [&] { group->SetPt1(P(0, 0)); }},
        {QStringLiteral("Метод TgGroup.SetPt2 не реализован!"), [&] { group->SetPt2(P(0, 0)); }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Unlike FAIL, this lets the remaining cases run.
            ADD_FAILURE() << c.message.toStdString();
        } catch (const EGeometryError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

} // namespace
