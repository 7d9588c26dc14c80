// Segments: the common part that gives the area two rooms share, intersections and the
// transformations.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/shape_list.h"
#include "geometry/shapes.h"

namespace {

// Stands in the Z of a point that has no height. The length test gives it to one end of a segment
// to make the length fall back to X and Y.
constexpr double kNaN = GeomNaN;

// With Z equal to 0 at both ends, a segment's Length() equals its length in plan, so tests can
// compare it with distances worked out from X and Y.
TgPoint P(double x, double y)
{
    // The exchange import's walls: only X and Y are read, Z is 0.
    return MakeTgPoint(x, y, 0);
}

IgShapePtr Line(TgPoint a, TgPoint b)
{
    return std::make_shared<TgLine>(a, b);
}

// Z is not compared. The default tolerance of 1e-6 absorbs rounding in coordinates that come out
// of a division or projection.
void ExpectPoint(const TgPoint& actual, double x, double y, double tol = 1e-6)
{
    EXPECT_NEAR(actual.X0, x, tol);
    EXPECT_NEAR(actual.Y0, y, tol);
}

// t is the position along the segment as a fraction of its length: 0 at the start, 1 at the end.
// The slack is one-sided: 0.005 before the start of a 1000 long segment is accepted, 0.005 past
// the end is not. The distance is measured to the line and not to the nearer end, so (0, −1) gives
// false with a distance of 0, not 1.
TEST(Segments, PointToSegment)
{
    struct Case {
        TgPoint p;
        bool within;
        double d;
    };
    const Case cases[] = {
        {P(0, -0.005), true, 0}, // t = −0.000005 is lifted to 0.00001
        {P(0, 1000.005), false, 0}, // t = 1.000005
        {P(0, -1), false, 0}, // t = −0.001
        {P(30, 400), true, 30},
        {P(-7, 1000), true, 7},
    };
    for (const Case& c : cases) {
        // Starts at a value no distance can have, so a call that leaves d unset fails the
        // comparison below, also where 0 is expected.
        double d = -1;
        EXPECT_EQ(PointToSegment(c.p, P(0, 0), P(0, 1000), d), c.within) << c.p.Y0;
        EXPECT_NEAR(d, c.d, 1e-9);
    }
}

// A segment of zero length has no direction, and dividing by its length to find t would give NaN.
// The distance from (3, 4) to (0, 0) must still come out as 5.
TEST(Segments, DegenerateSegmentGivesFalseWithoutNaN)
{
    double d = -1;
    EXPECT_FALSE(PointToSegment(P(3, 4), P(0, 0), P(0, 0), d));
    EXPECT_EQ(d, 5) << "the distance to the segment's only point";
    // No line, so no common part except by equality or lying on the other.
    const IgShapePtr dot = Line(P(500, 0), P(500, 0));
    EXPECT_EQ(dot->GetCommonPart(Line(P(0, 300), P(1000, 300))), nullptr);
    // The dot lies on this wall, so the result is a shape of length 0 and not null. Callers have
    // to tell "touches" from "nothing shared" by the pointer, not by the length.
    const IgShapePtr on = dot->GetCommonPart(Line(P(0, 0), P(1000, 0)));
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->Length(), 0);
}

// The wall pairs of the exchange import, given as (self, other) → the shared stretch.
TEST(Segments, CommonPartOfWalls)
{
    struct Case {
        const char* name;
        TgPoint s1, s2, w1, w2;
        bool found;
        // Compared just for the rows with found set; in the others the 0 is a filler.
        double length;
    };
    // The limit of 10 applies across the line, not along it: walls 8 apart share a stretch, while
    // a gap of 5 between collinear walls already gives null. Lengths follow from the overlap. On
    // the sloped wall, 5000 long, the other one starts at (1200, 1600), which is 2000 along, so
    // 3000 remain. Collinear walls that touch give length 0, but a right-angled corner gives null.
    const Case cases[] = {
        {"partial overlap, other slightly off the line", P(0, 0), P(1000, 0), P(2000, 0), P(500, 5), true, 500},
        {"collinear walls touching end to end", P(0, 0), P(1000, 0), P(1000, 0), P(2000, 0), true, 0},
        {"walls at a right angle", P(0, 0), P(1000, 0), P(1000, 0), P(1000, 500), false, 0},
        {"other wall 8 away: within 10", P(0, 0), P(1000, 0), P(200, 8), P(800, 8), true, 600},
        {"other wall 10 away: not within 10", P(0, 0), P(1000, 0), P(200, 10), P(800, 10), false, 0},
        {"a longer wall covering self", P(200, 0), P(800, 0), P(0, 0.5), P(1000, 0.5), true, 600},
        {"sloped walls overlapping over 3 m", P(0, 0), P(3000, 4000), P(1200, 1600), P(6000, 8000), true, 3000},
        {"parallel walls apart", P(0, 0), P(1000, 0), P(0, 250), P(1000, 250), false, 0},
        {"collinear walls with a gap", P(0, 0), P(1000, 0), P(1005, 0), P(2000, 0), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IgShapePtr common = Line(c.s1, c.s2)->GetCommonPart(Line(c.w1, c.w2));
        ASSERT_EQ(common != nullptr, c.found);
        if (common) {
            EXPECT_NEAR(common->Length(), c.length, 1e-6);
            // The stretch does not depend on the direction of either wall.
            const IgShapePtr reversed = Line(c.s2, c.s1)->GetCommonPart(Line(c.w2, c.w1));
            ASSERT_NE(reversed, nullptr);
            EXPECT_NEAR(reversed->Length(), c.length, 1e-6);
        }
    }
}

// The result runs from the larger X to the smaller, whichever way the other wall is drawn: the
// first one here runs towards −X, the second towards +X. Its ends lie on self, so the other wall's
// Y of 5 or 8 becomes 0.
TEST(Segments, CommonPartRunsAgainstTheSortedOrder)
{
    const IgShapePtr common = Line(P(0, 0), P(1000, 0))->GetCommonPart(Line(P(2000, 0), P(500, 5)));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->ShapeId(), shLine);
    ExpectPoint(common->Pt1(), 1000, 0);
    ExpectPoint(common->Pt2(), 500, 0);
    const IgShapePtr offset = Line(P(0, 0), P(1000, 0))->GetCommonPart(Line(P(200, 8), P(800, 8)));
    ASSERT_NE(offset, nullptr);
    ExpectPoint(offset->Pt1(), 800, 0);
    ExpectPoint(offset->Pt2(), 200, 0);
    // A stretch that is newly built carries neither height nor data, unlike the clone given for
    // equal segments.
    EXPECT_EQ(offset->Height(), 0);
    EXPECT_TRUE(offset->Data().isEmpty());
}

// The other segment is reversed and 0.05 off at one end and still counts as equal. The clone keeps
// self's direction, exact coordinates, height and data, so nothing of the other segment shows in
// it.
TEST(Segments, EqualSegmentGivesACloneOfSelf)
{
    auto self = std::make_shared<TgLine>(P(0, 0), P(1000, 0));
    self->SetHeight(2800);
    self->SetData(QStringLiteral("стена"));
    const IgShapePtr common = self->GetCommonPart(Line(P(1000, 0.05), P(0, 0)));
    ASSERT_NE(common, nullptr);
    EXPECT_NE(common.get(), self.get()) << "a clone, not self";
    EXPECT_EQ(common->Pt1().X0, 0);
    EXPECT_EQ(common->Pt2().X0, 1000);
    EXPECT_EQ(common->Height(), 2800);
    EXPECT_EQ(common->Data(), QStringLiteral("стена"));
}

TEST(Segments, ShorterSegmentLyingOnALongerOneIsTheCommonPart)
{
    const IgShapePtr shorter = Line(P(300, 0.5), P(600, 0.5));
    const IgShapePtr longer = Line(P(0, 0), P(1000, 0));
    // Whichever segment is asked, the result has the shorter one's own points and direction. Y
    // stays 0.5 and is not projected to 0, as it is for a wall 8 away.
    for (const auto& [a, b] : {std::pair {longer, shorter}, std::pair {shorter, longer}}) {
        const IgShapePtr common = a->GetCommonPart(b);
        ASSERT_NE(common, nullptr);
        ExpectPoint(common->Pt1(), 300, 0.5);
        ExpectPoint(common->Pt2(), 600, 0.5);
    }
}

TEST(Segments, SlopeAndLineValues)
{
    // A run of 0.05 in X counts as vertical, and the largest 32-bit integer stands for the
    // infinite slope. Code that computes with K() has to test for it first.
    EXPECT_EQ(TgLine(P(0, 0), P(0.05, 100)).K(), 2147483647);
    EXPECT_EQ(TgLine(P(0, 0), P(1000, 50)).K(), 0) << "0.05 is snapped to 0";
    const TgLine sloped(P(0, 10), P(10, 30)); // y = 2x + 10
    EXPECT_DOUBLE_EQ(sloped.K(), 2);
    EXPECT_DOUBLE_EQ(sloped.B(), 10);
    // The second argument is returned when there is no single answer. Here there is one: 2 · 5 +
    // 10 = 20, and back (20 − 10) / 2 = 5. A vertical line has no one Y for an X, and a horizontal
    // line no one X for a Y, so both give −1 below.
    EXPECT_DOUBLE_EQ(sloped.Y(5, -1), 20);
    EXPECT_DOUBLE_EQ(sloped.X(20, -1), 5);
    EXPECT_EQ(TgLine(P(3, 0), P(3, 10)).Y(5, -1), -1);
    EXPECT_EQ(TgLine(P(0, 3), P(10, 3)).X(5, -1), -1);
}

TEST(Segments, SegmentIntersection)
{
    struct Case {
        const char* name;
        TgPoint a1, a2, b1, b2;
        bool found;
        double x, y;
    };
    // In "apart" the lines y = x and y = 20 − x do cross, at (10, 10), but the second segment
    // starts only at x = 20, so there is no hit. The T case reports (5, 0), which lies 0.05 beyond
    // the vertical segment's own end.
    const Case cases[] = {
        {"crossing diagonals", P(0, 0), P(10, 10), P(0, 10), P(10, 0), true, 5, 5},
        {"vertical and horizontal", P(5, 0), P(5, 10), P(0, 3), P(10, 3), true, 5, 3},
        {"horizontal and vertical", P(0, 3), P(10, 3), P(5, 0), P(5, 10), true, 5, 3},
        {"touching ends", P(0, 0), P(10, 5), P(10, 5), P(20, 0), true, 10, 5},
        {"T just short by less than the tolerance", P(5, 0.05), P(5, 10), P(0, 0), P(10, 0), true, 5, 0},
        {"parallel", P(0, 0), P(10, 0), P(0, 5), P(10, 5), false, 0, 0},
        {"apart", P(0, 0), P(10, 10), P(20, 0), P(30, -10), false, 0, 0},
        {"a degenerate segment", P(3, 3), P(3, 3), P(0, 10), P(10, 0), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TgPoint pt = InvalidPoint;
        ASSERT_EQ(SegmentIntersection(c.a1, c.a2, c.b1, c.b2, pt, 1), c.found);
        if (c.found) {
            ExpectPoint(pt, c.x, c.y);
        }
    }
}

TEST(Segments, LineIntersection)
{
    ExpectPoint(LineIntersection(P(0, 0), P(10, 10), P(0, 10), P(10, 0)), 5, 5);
    // The lines are taken as endless: (20, 20) lies outside both pairs of points. Parallel lines
    // have no flag of their own but give an invalid point, so IsValid() has to be asked before the
    // coordinates are used.
    ExpectPoint(LineIntersection(P(0, 0), P(10, 10), P(20, 0), P(20, 1)), 20, 20);
    EXPECT_FALSE(LineIntersection(P(0, 0), P(10, 10), P(0, 5), P(10, 15)).IsValid());
    EXPECT_FALSE(LineIntersection(P(0, 0), P(0, 10), P(5, 0), P(5, 10)).IsValid());
}

TEST(Segments, TransformScalesRotatesThenMoves)
{
    TTransform t;
    t.RefPoint = P(10, 0);
    t.RotateAngle = std::numbers::pi / 2;
    t.RotateSin = 1;
    t.RotateCos = 0;
    // Rotating (20, 0) a quarter turn about (10, 0) gives (10, 10).
    ExpectPoint(TransformPoint(t, P(20, 0)), 10, 10);
    // Scaled ×2 about (10, 0) to (30, 0), rotated to (10, 20), moved by (5, −5).
    t.ScaleX = t.ScaleY = 2;
    t.MoveX = 5;
    t.MoveY = -5;
    // The order matters: moving first would take the point to (25, −5), and scaling and rotating
    // that about (10, 0) would end at (20, 30).
    ExpectPoint(TransformPoint(t, P(20, 0)), 15, 15);
    // The angle is only the switch: below half a degree nothing turns.
    TTransform still;
    // 0.001 radians is about 0.06°. The sine and cosine describe a quarter turn, so an unmoved
    // point shows that they were not applied.
    still.RotateAngle = 0.001;
    still.RotateSin = 1;
    still.RotateCos = 0;
    ExpectPoint(TransformPoint(still, P(20, 0)), 20, 0);

    auto line = std::make_shared<TgLine>(P(20, 0), P(30, 0));
    TTransform move;
    move.MoveX = 1;
    // Changes the line itself. A TTransform with nothing but MoveX set neither scales nor turns,
    // so both ends shift by 1.
    line->DoTransform(move);
    ExpectPoint(line->Pt1(), 21, 0);
    ExpectPoint(line->Pt2(), 31, 0);
}

// The result takes four forms that callers must tell apart: one segment, a group when the cut
// leaves two pieces, null when nothing is left, and the wall's own pointer when nothing was cut.
// In the last case altering the result alters the wall.
TEST(Segments, DifferenceLeavesTheUncoveredStretches)
{
    const IgShapePtr wall = Line(P(0, 0), P(1000, 0));
    const IgShapePtr end = wall->Difference(Line(P(600, 0), P(1000, 0)));
    ASSERT_NE(end, nullptr);
    ExpectPoint(end->Pt1(), 0, 0);
    ExpectPoint(end->Pt2(), 600, 0);

    const IgShapePtr middle = wall->Difference(Line(P(300, 0), P(700, 0)));
    ASSERT_NE(middle, nullptr);
    ASSERT_EQ(middle->ShapeId(), shGroup);
    EXPECT_NEAR(middle->Length(), 600, 1e-6);

    EXPECT_EQ(wall->Difference(Line(P(-10, 0), P(2000, 0))), nullptr) << "covered whole";
    EXPECT_EQ(wall->Difference(Line(P(0, 500), P(1000, 500))), wall) << "nothing in common";
    const IgShapePtr arc = std::make_shared<TgArc>(P(1000, 0), P(0, 1000), P(0, 0));
    EXPECT_EQ(wall->Difference(arc), wall) << "a segment and an arc share no stretch";

    auto group = std::make_shared<TgGroup>();
    group->AddPart(Line(P(0, 0), P(200, 0)));
    group->AddPart(Line(P(800, 0), P(1000, 0)));
    // Each part of the group is cut out: 0 to 200 and 800 to 1000 go, and the 600 between them
    // stay.
    const IgShapePtr rest = wall->Difference(group);
    ASSERT_NE(rest, nullptr);
    EXPECT_NEAR(rest->Length(), 600, 1e-6);
}

TEST(Segments, JoinConnectedCollinearSegments)
{
    auto a = std::make_shared<TgLine>(P(0, 0), P(500, 0));
    a->SetHeight(2700);
    // Joining needs a shared end and the same direction; each of the two refusals below breaks one
    // of these. The height comes from the segment that is asked.
    const IgShapePtr joined = a->Join(Line(P(500, 0), P(1200, 0)));
    ASSERT_NE(joined, nullptr);
    EXPECT_NEAR(joined->Length(), 1200, 1e-9);
    EXPECT_EQ(joined->Height(), 2700);
    EXPECT_EQ(a->Join(Line(P(500, 0), P(500, 700))), nullptr) << "a corner does not join";
    EXPECT_EQ(a->Join(Line(P(600, 0), P(900, 0))), nullptr) << "not connected";
}

TEST(Segments, MovesAndConnections)
{
    auto line = std::make_shared<TgLine>(P(0, 0), P(1000, 0));
    line->PerpendMove(100); // to the right of +X is −Y
    ExpectPoint(line->Pt1(), 0, -100);
    ExpectPoint(line->Pt2(), 1000, -100);
    line->Enlarge(500);
    EXPECT_NEAR(line->Length2D(), 1500, 1e-9);
    // The steps build on each other: the line is 1500 long by now, so with its start at (10, 10)
    // its end is at 1510.
    line->MoveToPoint(P(10, 10));
    ExpectPoint(line->Pt2(), 1510, 10);

    // Two walls at a corner that stop short of each other are extended to meet.
    auto first = std::make_shared<TgLine>(P(0, 0), P(990, 0));
    auto second = std::make_shared<TgLine>(P(1000, 10), P(1000, 500));
    // Changes both walls, not just the one it is called on: first grows from 990 to 1000 and
    // second's start drops from Y 10 to 0, the point where their lines cross.
    EXPECT_TRUE(second->ConnectTo(first));
    ExpectPoint(first->Pt2(), 1000, 0);
    ExpectPoint(second->Pt1(), 1000, 0);

    EXPECT_TRUE(Line(P(0, 0), P(10, 0))->IsConnected(Line(P(10, 0.05), P(10, 10))));
    // Slopes are compared with a tolerance: 0.5 / 10 = 0.05 still counts as parallel to 0, and 2 /
    // 10 = 0.2 does not.
    EXPECT_TRUE(Line(P(0, 0), P(10, 0))->IsParallel(Line(P(0, 5), P(10, 5.5))));
    EXPECT_FALSE(Line(P(0, 0), P(10, 0))->IsParallel(Line(P(0, 5), P(10, 7))));
}

TEST(Segments, PerpendicularPointOfCoincidingPointsIsDefined)
{
    // Two equal points give no direction to be perpendicular to. The test asks for finite
    // coordinates and leaves open which point is returned.
    const TgPoint p = PerpendicularPoint(P(5, 5), P(5, 5), 10);
    EXPECT_TRUE(std::isfinite(p.X0));
    EXPECT_TRUE(std::isfinite(p.Y0));
    TgLine dot(P(5, 5), P(5, 5));
    // The largest double means "no distance", so it loses against a real distance when a caller
    // looks for the smallest.
    EXPECT_EQ(dot.GetLineDistance(std::make_shared<TgLine>(P(5, 5), P(5, 5))), std::numeric_limits<double>::max());
    EXPECT_EQ(dot.GetLineDistance(nullptr), std::numeric_limits<double>::max());
    EXPECT_NEAR(TgLine(P(0, 0), P(10, 0)).GetLineDistance(std::make_shared<TgLine>(P(0, 5), P(10, 5))), 5, 1e-9);
}

TEST(Segments, DivideAtPointsOnTheSegment)
{
    auto line = std::make_shared<TgLine>(P(0, 0), P(1000, 0));
    line->SetData(QStringLiteral("d"));
    // Given out of order on purpose. Just 300 and 700 cut: 300.05 merges with 300, (0, 0) is
    // already an end and (500, 50) is off the line. That leaves 300 + 400 + 300 = 1000, each piece
    // longer than zero.
    const TgPointList points {P(700, 0), P(300, 0), P(300.05, 0), P(0, 0), P(500, 50)};
    const IgGroupPtr pieces = line->Divide(&points);
    ASSERT_NE(pieces, nullptr);
    ASSERT_EQ(pieces->Count(), 3);
    EXPECT_NEAR(pieces->Length(), 1000, 1e-6);
    EXPECT_EQ(pieces->Parts(1)->Data(), QStringLiteral("d"));
    const TgPointList off {P(500, 50)};
    // Without a usable point the result is null and not a group holding the whole segment.
    EXPECT_EQ(line->Divide(&off), nullptr);
    EXPECT_EQ(line->Divide(nullptr), nullptr);
}

TEST(Segments, LengthCountsZOnlyWhenBothEndsAre3D)
{
    // √(3² + 4² + 12²) = 13. With one Z not a number the height is left out and √(3² + 4²) = 5
    // remains, instead of NaN spreading into the length.
    EXPECT_EQ(TgLine(MakeTgPoint(0, 0, 0), MakeTgPoint(3, 4, 12)).Length(), 13);
    EXPECT_EQ(TgLine(MakeTgPoint(0, 0, kNaN), MakeTgPoint(3, 4, 12)).Length(), 5);
    EXPECT_EQ(TgLine(MakeTgPoint(0, 0, 0), MakeTgPoint(3, 4, 12)).Length2D(), 5);
}

} // namespace
