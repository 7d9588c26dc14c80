// Points and boxes: the coordinate tolerance, angle snapping and the defined values for
// degenerate input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "geometry/geometry_types.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = GeomNaN;

TgPoint P(double x, double y, double z = 0)
{
    return MakeTgPoint(x, y, z);
}

TEST(GeometryTypes, GetCornerSnapsNearAxisDirections)
{
    struct Case {
        TgPoint to;
        double expected;
    };
    const Case cases[] = {
        {P(0.05, 100), kPi / 2}, // dx within the tolerance: straight up
        {P(-0.05, -100), -kPi / 2},
        {P(-100, 0.05), kPi}, // the negative X axis is π, never −π
        {P(-100, -0.05), kPi},
        {P(0.05, 0.05), 0}, // no direction at all
        {P(100, 100), kPi / 4},
        {P(-100, -100), -3 * kPi / 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P(0, 0).GetCorner(c.to), c.expected) << c.to.X0 << ", " << c.to.Y0;
    }
}

TEST(GeometryTypes, NormalizeAngleBringsIntoOneTurnAndSnapsFullTurns)
{
    struct Case {
        double angle;
        double expected;
    };
    const Case cases[] = {
        {-0.004, 0},
        {2 * kPi - 0.004, 0},
        {-kPi / 2, 3 * kPi / 2},
        {5 * kPi, kPi},
        {2 * kPi, 0},
        {1.0, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(NormalizeAngle(c.angle), c.expected, 1e-12) << c.angle;
    }
    EXPECT_NEAR(NormalizeAnglePi(kPi + 0.05), kPi, 0) << "within the coordinate tolerance of π";
    EXPECT_NEAR(NormalizeAnglePi(3 * kPi / 2), -kPi / 2, 1e-12);
}

TEST(GeometryTypes, NormalizeAngleEndsOnHugeAndInfiniteAngles)
{
    // A turn is lost in the rounding of 1e20, so stepping by 2π would never finish.
    const double huge = NormalizeAngle(1e20);
    EXPECT_GE(huge, 0);
    EXPECT_LE(huge, 2 * kPi);
    EXPECT_TRUE(std::isnan(NormalizeAngle(INFINITY)));
    EXPECT_TRUE(std::isnan(NormalizeAngle(kNaN)));
}

TEST(GeometryTypes, GetLinePointLiesAtTheDistanceInTheDirection)
{
    // 0.05 rad off the half-turn: the point stays 1000 away, at X = 1000·cos(π − 0.05) =
    // −998.75, not snapped to −1000 (which would lie 1001.25 away, off the direction).
    const TgPoint p = P(0, 0, 7).GetLinePoint(kPi - 0.05, 1000);
    EXPECT_DOUBLE_EQ(p.X0, 1000 * std::cos(kPi - 0.05));
    EXPECT_DOUBLE_EQ(p.Y0, 1000 * std::sin(kPi - 0.05));
    EXPECT_EQ(p.Z0, 0);
    // Half a degree off the X axis is not the axis either.
    EXPECT_DOUBLE_EQ(P(0, 0).GetLinePoint(0.004, 1000).Y0, 1000 * std::sin(0.004));
    // On the axes the signs and zeros are exact.
    EXPECT_EQ(P(0, 0).GetLinePoint(kPi, 1000).X0, -1000);
    EXPECT_EQ(P(0, 0).GetLinePoint(kPi / 2, 1000).Y0, 1000);
    EXPECT_GE(P(0, 0).GetLinePoint(kPi / 2, 1000).X0, 0);
    EXPECT_LE(P(0, 0).GetLinePoint(-kPi / 2, 1000).X0, 1e-12);
    // Towards a point: 3-4-5 triangle, 10 along gives (6, 8).
    const TgPoint q = P(0, 0).GetLinePoint(P(30, 40), 10);
    EXPECT_NEAR(q.X0, 6, 1e-12);
    EXPECT_NEAR(q.Y0, 8, 1e-12);
}

TEST(GeometryTypes, ProjectPointToLine)
{
    const TgPoint q = P(500, 300).ProjectPointToLine(P(0, 0), P(1000, 0));
    EXPECT_EQ(q.X0, 500);
    EXPECT_EQ(q.Y0, 0);
    EXPECT_EQ(q.Z0, 0);
    // Onto the diagonal y = x: (1000, 0) projects to (500, 500).
    const TgPoint d = P(1000, 0).ProjectPointToLine(P(0, 0), P(10, 10));
    EXPECT_NEAR(d.X0, 500, 1e-9);
    EXPECT_NEAR(d.Y0, 500, 1e-9);
    // A line whose two points coincide has no projection.
    const TgPoint none = P(100, 7).ProjectPointToLine(P(5, 5), P(5.05, 5.05));
    EXPECT_FALSE(none.IsValid());
}

TEST(GeometryTypes, EqualsIsStrictAtTheTolerance)
{
    EXPECT_FALSE(P(0, 0).Equals(P(0.0999, 0)));
    EXPECT_TRUE(P(0, 0).Equals(P(0.0998, 0)));
    EXPECT_TRUE(P(0, 0, 0).Equals(P(0, 0, 5))) << "Z plays no part in Equals";
    EXPECT_FALSE(P(0, 0, 0).Equals3D(P(0, 0, 5)));
    EXPECT_TRUE(P(0, 0, kNaN).Equals3D(P(0, 0, 5))) << "a 2-D point ignores Z";
    EXPECT_FALSE(InvalidPoint.Equals(InvalidPoint));
}

TEST(GeometryTypes, Distance3DCountsZOnlyForTwo3DPoints)
{
    EXPECT_EQ(P(0, 0, kNaN).Distance3D(P(3, 4, 12)), 5);
    EXPECT_EQ(P(0, 0, 0).Distance3D(P(3, 4, 12)), 13);
    EXPECT_EQ(P(kNaN, 0, 0).Distance3D(P(3, 4, 12)), 0);
    EXPECT_TRUE(std::isnan(P(kNaN, 0, 0).Distance(P(3, 4))));
}

TEST(GeometryTypes, SumsSnapNearZeroAndKeepZOnlyFor3D)
{
    const TgPoint s = P(10, 5, 1).Add3D(P(-9.95, 3, 2));
    EXPECT_EQ(s.X0, 0);
    EXPECT_EQ(s.Y0, 8);
    EXPECT_EQ(s.Z0, 3);
    EXPECT_FALSE(P(10, 5, kNaN).Subtract3D(P(1, 1, 1)).Is3D());
    TgPoint m = InvalidPoint;
    m.Move(1, 1);
    EXPECT_FALSE(m.IsValid());
}

TEST(GeometryTypes, ToPointRoundsTiesToEvenAndRefusesOutOfRange)
{
    EXPECT_EQ(P(2.5, 3.5).ToPoint(), QPoint(2, 4));
    EXPECT_EQ(P(-2.5, -0.4).ToPoint(), QPoint(-2, 0));
    EXPECT_THROW(P(3e9, 0).ToPoint(), std::range_error);
    EXPECT_THROW(InvalidPoint.ToPoint(), std::range_error);
}

TEST(GeometryTypes, RectFieldsAndComparisons)
{
    const TgRect r = MakeTgRect(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(r.Xmin, 1);
    EXPECT_EQ(r.Ymin, 2);
    EXPECT_EQ(r.Zmin, 5);
    EXPECT_EQ(r.Xmax, 3);
    EXPECT_EQ(r.Ymax, 4);
    EXPECT_EQ(r.Zmax, 6);
    EXPECT_FALSE(SameTgRect(r, InvalidRect));
    EXPECT_FALSE(SameTgRect(InvalidRect, InvalidRect));
    EXPECT_TRUE(SameTgRect(r, MakeTgRect(1.05, 2, 3, 4, 0, 0)));
    EXPECT_TRUE(r.HasPoint(P(1, 4)));
    // Half the extents, not the middle of the box.
    EXPECT_EQ(MakeTgRect(10, 10, 20, 30, 0, 0).Center().X0, 5);
    EXPECT_EQ(MakeTgRect(10, 10, 20, 30, 0, 0).Center().Y0, 10);
}

TEST(GeometryTypes, IsInsideWithAndWithoutBorder)
{
    const TgRect box = MakeTgRect(0, 0, 10, 10, 0, 0);
    struct Case {
        TgPoint pt;
        bool inside;
        bool withBorder;
    };
    const Case cases[] = {
        {P(5, 5), true, true},
        {P(5, 0.05), true, true},
        {P(5, 0), false, true},
        {P(5, -0.05), false, true},
        {P(5, -0.1), false, false},
        {P(10, 5), false, true},
        {P(0, 0), false, false}, // a corner is never inside
        {P(10, 10), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.IsInside(c.pt, false), c.inside) << c.pt.X0 << ", " << c.pt.Y0;
        EXPECT_EQ(box.IsInside(c.pt, true), c.withBorder) << c.pt.X0 << ", " << c.pt.Y0;
    }
}

TEST(GeometryTypes, UnionGrowsTheBoxAndIgnoresInvalidPoints)
{
    TgRect r = MakeTgRect(0, 0, 1, 1, 7, 8);
    r.Union(P(-2, 5));
    r.Union(InvalidPoint);
    EXPECT_EQ(r.Xmin, -2);
    EXPECT_EQ(r.Ymax, 5);
    EXPECT_EQ(r.Xmax, 1);
    EXPECT_EQ(r.Zmin, 7) << "Z is never touched";
    // A box without bounds takes the first point's.
    TgRect invalid = InvalidRect;
    invalid.Union(P(3, 4));
    EXPECT_EQ(invalid.Xmin, 3);
    EXPECT_EQ(invalid.Ymax, 4);
}

TEST(GeometryTypes, RowAndColumnComparisons)
{
    const TgPoint o = P(0, 0);
    EXPECT_TRUE(o.IsPointTopLeft(P(-5, 0.05))); // same row, to the left
    EXPECT_FALSE(o.IsPointTopLeft(P(0.05, 0.05))); // the same point
    EXPECT_TRUE(o.IsPointTopLeft(P(100, 1))); // a higher row wins over the column
    EXPECT_TRUE(o.IsPointTopRight(P(5, 0)));
    EXPECT_TRUE(o.IsPointBottomLeft(P(-5, 0)));
    EXPECT_TRUE(o.IsPointBottomLeft(P(5, -1)));
    EXPECT_EQ(o.GetTopLeftPoint(P(-5, 0)).X0, -5);
}

} // namespace
