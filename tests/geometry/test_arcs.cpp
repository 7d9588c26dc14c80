// Arcs: lengths by sweep, points on an arc, the common part of two curved walls and the
// circle intersections.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/shape_list.h"
#include "geometry/shapes.h"

namespace {

constexpr double kPi = std::numbers::pi;

TgPoint P(double x, double y)
{
    return MakeTgPoint(x, y, 0);
}

// The point of the circle about c with radius r at the angle given in degrees.
TgPoint OnCircle(TgPoint c, double r, double degrees)
{
    const double a = degrees * kPi / 180;
    return P(c.X0 + r * std::cos(a), c.Y0 + r * std::sin(a));
}

std::shared_ptr<TgArc> Arc(TgPoint a, TgPoint b, TgPoint c)
{
    return std::make_shared<TgArc>(a, b, c);
}

TEST(Arcs, QuarterArcRadiusHeightAndLength)
{
    const auto arc = Arc(P(1000, 0), P(0, 1000), P(0, 0));
    EXPECT_EQ(arc->Radius(), 1000);
    // The chord x + y = 1000 lies 1000/√2 = 707.107 from the centre.
    EXPECT_NEAR(arc->ArcHeight(), 1000 - 1000 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(arc->Length(), 1000 * kPi / 2, 1e-9);
    // The same ends exchanged are the complementary three quarters.
    EXPECT_NEAR(Arc(P(0, 1000), P(1000, 0), P(0, 0))->Length(), 1000 * 3 * kPi / 2, 1e-9);
}

TEST(Arcs, LengthOfDegenerateAndNearlyClosedArcs)
{
    struct Case {
        const char* name;
        TgPoint a, b, c;
        double length;
    };
    const Case cases[] = {
        // Directions 0.29° apart (below half a degree) with ends 5 apart: a full circle.
        {"nearly closed", P(1000, 0), P(999.99, 5), P(0, 0), 2 * kPi * 1000},
        {"coinciding ends", P(1000, 0), P(1000.05, 0), P(0, 0), 0},
        {"end on the centre", P(0, 0), P(1000, 0), P(0, 0), 0},
        {"zero radius", P(0, 0), P(0, 0), P(0, 0), 0},
        {"no coordinates", InvalidPoint, P(1000, 0), P(0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto arc = Arc(c.a, c.b, c.c);
        EXPECT_NEAR(arc->Length(), c.length, 1e-6);
        EXPECT_FALSE(std::isnan(arc->ArcHeight()));
    }
    const auto zero = Arc(P(5, 5), P(5, 5), P(5, 5));
    EXPECT_EQ(zero->Radius(), 0);
    EXPECT_EQ(zero->ArcHeight(), 0);
}

TEST(Arcs, PointOnArc)
{
    const auto arc = Arc(P(1000, 0), P(0, 1000), P(0, 0));
    struct Case {
        TgPoint p;
        double tol;
        bool on;
    };
    const Case cases[] = {
        {P(707.1, 707.1), 10, true}, {P(-707.1, -707.1), 10, false}, // on the circle, outside the sweep
        {P(1005, 0), 10, true}, // within 10 of Pt1
        {P(0, 1000.05), 0.1, true}, // within 0.1 of Pt2
        {P(0, 1000.5), 0.1, false}, // off the radius by more than 0.1
        {P(720, 720), 10, false}, // 18 off the radius
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointOnArc(c.p, *arc, c.tol), c.on) << c.p.X0 << ", " << c.p.Y0;
    }
}

TEST(Arcs, CommonPartOfTwoCurvedWalls)
{
    const TgPoint o = P(0, 0);
    const TgPoint o2 = P(3, 0);
    // S: radius 1000 about (0, 0) from 0° to 90°; A: radius 1004 about (3, 0) from 45°
    // to 135°. A's start lies 6.1 off S's circle, S's end 4 off A's: within 10 both.
    const auto s = Arc(P(1000, 0), P(0, 1000), o);
    const auto a = Arc(OnCircle(o2, 1004, 45), OnCircle(o2, 1004, 135), o2);
    const IgShapePtr common = s->GetCommonPart(a);
    ASSERT_NE(common, nullptr);
    const auto arc = std::dynamic_pointer_cast<IgArc>(common);
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->Pt1().Equals(a->Pt1()));
    EXPECT_TRUE(arc->Pt2().Equals(s->Pt2()));
    EXPECT_TRUE(arc->Center().Equals(o));

    // Radii 11 apart, or centres 11 apart: no common part.
    EXPECT_EQ(s->GetCommonPart(Arc(OnCircle(o, 1011, 45), OnCircle(o, 1011, 135), o)), nullptr);
    const TgPoint far = P(11, 0);
    EXPECT_EQ(s->GetCommonPart(Arc(OnCircle(far, 1000, 45), OnCircle(far, 1000, 135), far)), nullptr);
    // Same circle, sweeps apart.
    EXPECT_EQ(s->GetCommonPart(Arc(OnCircle(o, 1000, 120), OnCircle(o, 1000, 200), o)), nullptr);
    // The complementary arc gives the arc the call is made on, whole.
    const IgShapePtr whole = s->GetCommonPart(Arc(P(0, 1000), P(1000, 0), o));
    ASSERT_NE(whole, nullptr);
    EXPECT_NEAR(whole->Length(), s->Length(), 1e-9);
}

TEST(Arcs, ArcAndSegmentNeverShareAPart)
{
    const IgShapePtr arc = Arc(P(1000, 0), P(0, 1000), P(0, 0));
    const IgShapePtr chord = std::make_shared<TgLine>(P(1000, 0), P(0, 1000));
    EXPECT_EQ(arc->GetCommonPart(chord), nullptr);
    EXPECT_EQ(chord->GetCommonPart(arc), nullptr);
}

TEST(Arcs, CircleIntersection)
{
    struct Case {
        const char* name;
        TgPoint c2;
        double r1, r2;
        bool found;
        std::vector<std::pair<double, double>> points;
    };
    // C1 = (0, 0). Radii 5 and 5 at d = 8: a = 4, h = 3; the first point lies to the
    // right of +X, so below.
    const Case cases[] = {
        {"two points", P(8, 0), 5, 5, true, {{4, -3}, {4, 3}}},
        {"touching from outside", P(10, 0), 5, 5, true, {{5, 0}}},
        // Radius 2 inside radius 5 about (3, 0): a = (4 − 25 + 9)/6 = −2.
        {"touching from inside", P(3, 0), 2, 5, true, {{-2, 0}}},
        {"apart", P(20, 0), 5, 5, false, {}},
        {"one inside the other", P(1, 0), 1, 5, false, {}},
        {"concentric", P(0.05, 0), 5, 5, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TgPointList list;
        ASSERT_EQ(CircleIntersection(P(0, 0), c.c2, list, c.r1, c.r2), c.found);
        if (!c.found) {
            continue;
        }
        ASSERT_EQ(list.Count(), static_cast<int>(c.points.size()));
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_NEAR(list[i].X0, c.points[static_cast<size_t>(i)].first, 1e-9);
            EXPECT_NEAR(list[i].Y0, c.points[static_cast<size_t>(i)].second, 1e-9);
        }
    }
}

TEST(Arcs, LineCircleIntersection)
{
    TgPointList list;
    ASSERT_TRUE(LineCircleIntersection(P(-2000, 0), P(2000, 0), P(0, 0), list, 1000));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_NEAR(list[0].X0, 1000, 1e-9);
    EXPECT_NEAR(list[1].X0, -1000, 1e-9);
    // Tangent within 10: the foot of the centre.
    ASSERT_TRUE(LineCircleIntersection(P(-2000, 1000), P(2000, 1000), P(0, 0), list, 1000.01));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_NEAR(list[0].Y0, 1000, 1e-9);
    EXPECT_FALSE(LineCircleIntersection(P(-2000, 1500), P(2000, 1500), P(0, 0), list, 1000));
    EXPECT_FALSE(LineCircleIntersection(P(5, 5), P(5, 5), P(0, 0), list, 1000));
    EXPECT_FALSE(LineCircleIntersection(P(-5, 0), P(5, 0), P(0, 0), list, 1));
}

TEST(Arcs, TurningAnArcIsRefused)
{
    const auto arc = Arc(P(1000, 0), P(0, 1000), P(0, 0));
    try {
        arc->Turn();
        FAIL() << "an arc was turned";
    } catch (const EGeometryError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("TgArc.Turn - разворот дуги запрещён!"));
    }
    // A segment asked to connect to an arc turns it first, so it fails the same way.
    auto line = std::make_shared<TgLine>(P(2000, 0), P(1500, 0));
    EXPECT_THROW(line->ConnectTo(arc), EGeometryError);
}

TEST(Arcs, ChangesKeepRadiusAndHeightInStep)
{
    const auto arc = Arc(P(1000, 0), P(0, 1000), P(0, 0));
    arc->SetRadius(500);
    EXPECT_NEAR(arc->Radius(), 500, 1e-9);
    EXPECT_NEAR(arc->Pt1().X0, 500, 1e-9);
    EXPECT_NEAR(arc->Pt2().Y0, 500, 1e-9);
    EXPECT_NEAR(arc->Length(), 500 * kPi / 2, 1e-9);

    // A quarter arc of radius 1000 rises 292.9 over its chord; setting that height on
    // the same ends puts the centre back at the origin.
    const auto other = Arc(P(1000, 0), P(0, 1000), P(5, 5));
    other->SetArcHeight(1000 - 1000 / std::sqrt(2.0));
    EXPECT_NEAR(other->Center().X0, 0, 1e-6);
    EXPECT_NEAR(other->Center().Y0, 0, 1e-6);
    EXPECT_NEAR(other->Radius(), 1000, 1e-6);

    arc->PerpendMove(100);
    EXPECT_NEAR(arc->Radius(), 500, 1e-9) << "moved, not reshaped";
}

TEST(Arcs, DifferenceOfArcsOnOneCircle)
{
    const TgPoint o = P(0, 0);
    const auto s = Arc(OnCircle(o, 1000, 0), OnCircle(o, 1000, 90), o);
    const IgShapePtr rest = s->Difference(Arc(OnCircle(o, 1000, 60), OnCircle(o, 1000, 120), o));
    ASSERT_NE(rest, nullptr);
    EXPECT_NEAR(rest->Length(), 1000 * kPi / 3, 1e-6);
    EXPECT_EQ(s->Difference(Arc(OnCircle(o, 1000, 150), OnCircle(o, 1000, 200), o)), s) << "apart: whole";
    EXPECT_EQ(s->Difference(Arc(OnCircle(o, 1000, -10), OnCircle(o, 1000, 100), o)), nullptr) << "covered";
}

TEST(Arcs, DivideSubtractAndBelongThroughGroups)
{
    const TgPoint o = P(0, 0);
    const auto arc = Arc(OnCircle(o, 1000, 0), OnCircle(o, 1000, 90), o);
    arc->SetData(QStringLiteral("d"));
    // Points on the arc cut it in order along the arc; an end and a point off the arc
    // cut nothing.
    const TgPointList points {OnCircle(o, 1000, 60), OnCircle(o, 1000, 30), OnCircle(o, 1000, 0), P(0, 0)};
    const IgGroupPtr pieces = arc->Divide(&points);
    ASSERT_NE(pieces, nullptr);
    ASSERT_EQ(pieces->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto piece = std::dynamic_pointer_cast<IgArc>(pieces->Parts(i));
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->Center().Equals(o));
        EXPECT_TRUE(piece->Pt1().Equals(OnCircle(o, 1000, 30 * i)));
        EXPECT_NEAR(piece->Length(), 1000 * kPi / 6, 1e-6);
        EXPECT_EQ(piece->Data(), QStringLiteral("d"));
    }
    const TgPointList off {P(0, 0)};
    EXPECT_EQ(arc->Divide(&off), nullptr);

    // Against a group of arcs: a piece lies on one of its parts, the whole arc on none,
    // and taking the group away leaves the stretch between the parts.
    auto group = std::make_shared<TgGroup>();
    group->AddPart(Arc(OnCircle(o, 1000, -10), OnCircle(o, 1000, 30), o));
    group->AddPart(Arc(OnCircle(o, 1000, 60), OnCircle(o, 1000, 100), o));
    EXPECT_TRUE(pieces->Parts(0)->IsBelongTo(group));
    EXPECT_FALSE(arc->IsBelongTo(group));
    const IgShapePtr rest = arc->Difference(group);
    ASSERT_NE(rest, nullptr);
    EXPECT_NEAR(rest->Length(), 1000 * kPi / 6, 1e-6);
    EXPECT_TRUE(rest->Pt1().Equals(OnCircle(o, 1000, 30)));
}

TEST(Arcs, OutlineAndBounds)
{
    const auto arc = Arc(P(1000, 0), P(-1000, 0), P(0, 0)); // the upper half
    const TgRect box = arc->BoundRect();
    EXPECT_NEAR(box.Ymax, 1000, 1e-9) << "the top of the circle lies on the arc";
    EXPECT_NEAR(box.Ymin, 0, 1e-9);
    EXPECT_NEAR(box.Xmin, -1000, 1e-9);
    const TgPointList outline = arc->GetPoints();
    EXPECT_EQ(outline.Count(), 20);
    for (const TgPoint& p : outline) {
        EXPECT_NEAR(p.Distance(P(0, 0)), 1000, 1e-9);
    }
}

} // namespace
