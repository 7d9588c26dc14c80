// Random segments and arcs with a fixed seed: symmetric operations answer the same both
// ways round, and a point taken on a shape is found on it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/shapes.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRounds = 500;

class RandomShapes : public ::testing::Test {
protected:
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); }
    TgPoint Point() { return MakeTgPoint(Uniform(-5000, 5000), Uniform(-5000, 5000), 0); }
    static TgPoint OnCircle(const TgPoint& c, double r, double angle)
    {
        return MakeTgPoint(c.X0 + r * std::cos(angle), c.Y0 + r * std::sin(angle), 0);
    }

    std::mt19937 engine {20240611};
};

TEST_F(RandomShapes, PointOnASegmentIsFoundOnIt)
{
    for (int i = 0; i < kRounds; ++i) {
        const TgPoint a = Point();
        const TgPoint b = Point();
        if (a.Distance(b) < 1) {
            continue;
        }
        const double t = Uniform(0.001, 0.999);
        const TgPoint p = MakeTgPoint(a.X0 + t * (b.X0 - a.X0), a.Y0 + t * (b.Y0 - a.Y0), 0);
        double d = -1;
        ASSERT_TRUE(PointToSegment(p, a, b, d)) << i;
        EXPECT_LT(d, 1e-6);
        EXPECT_TRUE(TgLine(a, b).IsPointOn(p));
        const TgPoint q = p.ProjectPointToLine(a, b);
        // The projection snaps coordinates within the tolerance of zero to zero.
        EXPECT_LT(q.Distance(p), 0.15) << i;
    }
}

TEST_F(RandomShapes, SegmentOperationsAreSymmetric)
{
    for (int i = 0; i < kRounds; ++i) {
        const TgPoint a1 = Point();
        const TgPoint a2 = Point();
        const TgPoint b1 = Point();
        const TgPoint b2 = Point();
        TgPoint ab = InvalidPoint;
        TgPoint ba = InvalidPoint;
        const bool crossAB = SegmentIntersection(a1, a2, b1, b2, ab, 1);
        const bool crossBA = SegmentIntersection(b1, b2, a1, a2, ba, 1);
        ASSERT_EQ(crossAB, crossBA) << i;
        if (crossAB) {
            EXPECT_LT(ab.Distance(ba), 1e-6) << i;
        }
        EXPECT_EQ(a1.Equals(b1), b1.Equals(a1));
        EXPECT_EQ(a1.Distance(b1), b1.Distance(a1));
    }
}

// Two walls on one random line share the same stretch whichever asks.
TEST_F(RandomShapes, CommonPartOfCollinearSegmentsIsSymmetric)
{
    int found = 0;
    for (int i = 0; i < kRounds; ++i) {
        const TgPoint base = Point();
        const double angle = Uniform(-kPi, kPi);
        const auto along = [&](double s) { return OnCircle(base, s, angle); };
        const auto s = std::make_shared<TgLine>(along(Uniform(-3000, 3000)), along(Uniform(-3000, 3000)));
        const auto w = std::make_shared<TgLine>(along(Uniform(-3000, 3000)), along(Uniform(-3000, 3000)));
        if (s->Length2D() < 20 || w->Length2D() < 20) {
            continue;
        }
        const IgShapePtr sw = s->GetCommonPart(w);
        const IgShapePtr ws = w->GetCommonPart(s);
        ASSERT_EQ(sw != nullptr, ws != nullptr) << i;
        if (sw) {
            ++found;
            EXPECT_NEAR(sw->Length(), ws->Length(), 0.2) << i;
        }
    }
    EXPECT_GT(found, kRounds / 4) << "the cases exercise overlaps";
}

TEST_F(RandomShapes, ArcsFindTheirPointsAndOverlapSymmetrically)
{
    int found = 0;
    for (int i = 0; i < kRounds; ++i) {
        const TgPoint c = Point();
        const double r = Uniform(500, 5000);
        // Sweeps below a half turn, so two arcs never overlap at both ends.
        const double a0 = Uniform(0, 2 * kPi);
        const double s0 = Uniform(0.1, kPi - 0.1);
        const auto s = std::make_shared<TgArc>(OnCircle(c, r, a0), OnCircle(c, r, a0 + s0), c);
        // An end direction within half a degree of +X is measured from the axis itself.
        const auto nearZero = [](double angle) {
            const double n = std::fmod(angle, 2 * kPi);
            return n < 0.01 || n > 2 * kPi - 0.01;
        };
        if (!nearZero(a0) && !nearZero(a0 + s0)) {
            EXPECT_NEAR(s->Length(), r * s0, 1e-6 * r) << i;
        }
        const TgPoint inside = OnCircle(c, r, a0 + s0 * Uniform(0.05, 0.95));
        EXPECT_TRUE(PointOnArc(inside, *s, 1)) << i;
        EXPECT_TRUE(s->IsPointOn(inside));

        const double b0 = Uniform(0, 2 * kPi);
        const double s1 = Uniform(0.1, kPi - 0.1);
        const auto a = std::make_shared<TgArc>(OnCircle(c, r, b0), OnCircle(c, r, b0 + s1), c);
        // Ends within the tolerance of each other make a near-zero or near-full stretch.
        const TgPoint ends[] = {s->Pt1(), s->Pt2(), a->Pt1(), a->Pt2()};
        if (ends[0].Distance(ends[2]) < 20 || ends[0].Distance(ends[3]) < 20 || ends[1].Distance(ends[2]) < 20
            || ends[1].Distance(ends[3]) < 20) {
            continue;
        }
        const IgShapePtr sa = s->GetCommonPart(a);
        const IgShapePtr as = a->GetCommonPart(s);
        ASSERT_EQ(sa != nullptr, as != nullptr) << i;
        if (sa) {
            ++found;
            EXPECT_NEAR(sa->Length(), as->Length(), 1e-6 * r) << i;
        }

        TgPointList one;
        TgPointList two;
        const TgPoint c2 = Point();
        const double r2 = Uniform(500, 5000);
        ASSERT_EQ(CircleIntersection(c, c2, one, r, r2), CircleIntersection(c2, c, two, r2, r)) << i;
        if (one.Count() > 0) {
            ASSERT_EQ(one.Count(), two.Count()) << i;
            // The same points, the first of one call being the last of the other.
            // Up to the snapping of nearly axis-parallel directions between the centres.
            EXPECT_LT(one.FirstPoint().Distance(two.LastPoint()), 1) << i;
            EXPECT_LT(one.LastPoint().Distance(two.FirstPoint()), 1) << i;
        }
    }
    EXPECT_GT(found, 0);
}

} // namespace
