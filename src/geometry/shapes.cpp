/*
 * Computes distances, intersections, projections and rotations for points, segments, infinite
 * lines, arcs and circles in the plane. No function keeps state: results come back as return
 * values or through the reference and list parameters. The intersection code is layered, with
 * PointToSegment deciding what counts as on a segment, IsNearSegment adding a tolerance, and the
 * segment and circle functions testing their candidates with it. Newly constructed points get a
 * NaN Z because a 2-D result has no height, while TransformPoint passes Z through.
 */
#include "geometry/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Marks a vertical line rather than giving a real slope. LineIntersection compares against it with
// ==, so LineK must return exactly this constant.
constexpr double kVerticalSlope = 2147483647.0;

// The limit itself is not small, and NaN is not small either.
bool Small(double v)
{
    return std::fabs(v) < CoordTolerance;
}

// Slope of the line a–b; kVerticalSlope for a vertical line, 0 below CoordTolerance.
double LineK(const TgPoint& a, const TgPoint& b)
{
    if (Small(a.X0 - b.X0)) {
        return kVerticalSlope;
    }
    const double k = (b.Y0 - a.Y0) / (b.X0 - a.X0);
    return Small(k) ? 0.0 : k;
}

// For a = (0, 1), b = (2, 5) and X = 3 the slope is 2 and the intercept 1, which gives 7. Def is
// returned for a vertical line, where Y is not determined by X.
double LineY(const TgPoint& a, const TgPoint& b, double X, double Def)
{
    if (Small(a.X0 - b.X0)) {
        return Def;
    }
    if (Small(a.Y0 - b.Y0)) {
        return a.Y0;
    }
    const double k = (b.Y0 - a.Y0) / (b.X0 - a.X0);
    return k * X + (b.Y0 - b.X0 * k);
}

} // namespace

bool PointToSegment(const TgPoint& P, const TgPoint& A, const TgPoint& B, double& D)
{
    const double bx = B.X0 - A.X0;
    const double by = B.Y0 - A.Y0;
    const double L2 = bx * bx + by * by;
    if (L2 == 0) {
        // A segment without length has no line: the distance is the one to its point.
        D = P.Distance(A);
        return false;
    }
    const double L = std::sqrt(L2);
    // The cross product divided by the length is the distance to the infinite line, so D is set
    // even when P projects outside. For A = (0, 0), B = (10, 0), P = (12, 3), D is 3 while t is
    // 1.2 and the result false.
    D = std::fabs((A.Y0 - P.Y0) * bx - (A.X0 - P.X0) * by) / L;
    double t = ((P.X0 - A.X0) * bx + (P.Y0 - A.Y0) * by) / L2;
    // Absorbs rounding just before A. As t is a fraction of the length, the slack on a segment
    // 1000 long is 0.01.
    if (std::fabs(t) < 0.00001) {
        t = 0.00001;
    }
    return t >= 0 && t <= 1;
}

// A point past an end is not near, however close it is: with the segment (0, 0)–(10, 0) and Tol 1,
// the point (10.5, 0) fails. Callers that want round ends must test the end distances themselves.
bool IsNearSegment(const TgPoint& P, const TgPoint& A, const TgPoint& B, double Tol)
{
    double D = 0;
    return PointToSegment(P, A, B, D) && D <= Tol;
}

TgPoint MidPoint(const TgPoint& A, const TgPoint& B)
{
    return TgPoint {A.X0 + (B.X0 - A.X0) / 2, A.Y0 + (B.Y0 - A.Y0) / 2, GeomNaN};
}

TgPoint PolarPoint(const TgPoint& P, double Angle, double Length)
{
    TgPoint r = P.GetLinePoint(Angle, Length);
    r.Z0 = GeomNaN;
    return r;
}

TgPoint PointTowards(const TgPoint& P, const TgPoint& Q, double Length)
{
    return PolarPoint(P, P.GetCorner(Q), Length);
}

TgPoint PerpendicularPoint(const TgPoint& P, const TgPoint& Q, double d)
{
    // Through the angle rather than by dividing by |PQ|: coinciding points give a
    // defined direction instead of NaN.
    const double angle = std::atan2(Q.X0 - P.X0, Q.Y0 - P.Y0) + std::numbers::pi / 2;
    // The angle is measured from the Y axis, hence sine for X and cosine for Y. P = (0, 0), Q =
    // (0, 10), d = 2 gives (2, 0); coinciding points also shift along +X.
    return TgPoint {P.X0 + d * std::sin(angle), P.Y0 + d * std::cos(angle), GeomNaN};
}

// The sign of a cross product: A = (0, 0), M = (0, 10), B = (5, 10) gives −50, a clockwise turn
// with Y upwards. Collinear points give 0 and therefore false.
bool IsClockwiseTurn(const TgPoint& A, const TgPoint& M, const TgPoint& B)
{
    return (M.X0 - A.X0) * (B.Y0 - A.Y0) - (B.X0 - A.X0) * (M.Y0 - A.Y0) < 0;
}

bool SegmentIntersection(
    const TgPoint& A1, const TgPoint& A2, const TgPoint& B1, const TgPoint& B2, TgPoint& Pt, double Tol)
{
    const bool aVertical = Small(A1.X0 - A2.X0);
    const bool aHorizontal = Small(A1.Y0 - A2.Y0);
    const bool bVertical = Small(B1.X0 - B2.X0);
    const bool bHorizontal = Small(B1.Y0 - B2.Y0);
    // Perpendicular axis-parallel pairs take their coordinates straight from the inputs, without
    // rounding from a division. If the range test fails, the general steps below still run.
    if (aVertical && bHorizontal && ValueBetween(B1.Y0, A1.Y0, A2.Y0) && ValueBetween(A1.X0, B1.X0, B2.X0)) {
        Pt = TgPoint {A1.X0, B1.Y0, GeomNaN};
        return true;
    }
    if (aHorizontal && bVertical && ValueBetween(B1.X0, A1.X0, A2.X0) && ValueBetween(A1.Y0, B1.Y0, B2.Y0)) {
        Pt = TgPoint {B1.X0, A1.Y0, GeomNaN};
        return true;
    }
    // Must come before the determinant test: two collinear segments that touch at an end have d =
    // 0 and would otherwise report no intersection.
    if (A1.Equals(B1) || A1.Equals(B2)) {
        Pt = A1;
        return true;
    }
    if (A2.Equals(B1) || A2.Equals(B2)) {
        Pt = A2;
        return true;
    }
    const double d = (B2.Y0 - B1.Y0) * (A2.X0 - A1.X0) - (B2.X0 - B1.X0) * (A2.Y0 - A1.Y0);
    if (d == 0) {
        return false;
    }
    const double ua = ((B2.X0 - B1.X0) * (A1.Y0 - B1.Y0) - (B2.Y0 - B1.Y0) * (A1.X0 - B1.X0)) / d;
    const double ub = ((A2.X0 - A1.X0) * (A1.Y0 - B1.Y0) - (A2.Y0 - A1.Y0) * (A1.X0 - B1.X0)) / d;
    // ua and ub are the positions along A and B as fractions. Written as a negation so that NaN is
    // rejected too. The diagonals (0, 0)–(10, 10) and (0, 10)–(10, 0) give 0.5 for both and meet
    // in (5, 5).
    if (!(ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1)) {
        return false;
    }
    Pt = TgPoint {A1.X0 + ua * (A2.X0 - A1.X0), A1.Y0 + ua * (A2.Y0 - A1.Y0), GeomNaN};
    // Pt has already been written here, so callers must go by the result and not by a changed Pt.
    return IsNearSegment(Pt, A1, A2, Tol) && IsNearSegment(Pt, B1, B2, Tol);
}

TgPoint LineIntersection(const TgPoint& A1, const TgPoint& A2, const TgPoint& B1, const TgPoint& B2)
{
    const bool aVertical = Small(A1.X0 - A2.X0);
    const bool aHorizontal = Small(A1.Y0 - A2.Y0);
    const bool bVertical = Small(B1.X0 - B2.X0);
    const bool bHorizontal = Small(B1.Y0 - B2.Y0);
    if (aVertical && bHorizontal) {
        return TgPoint {A1.X0, B1.Y0, GeomNaN};
    }
    if (aHorizontal && bVertical) {
        return TgPoint {B1.X0, A1.Y0, GeomNaN};
    }
    const double k1 = LineK(A1, A2);
    const double k2 = LineK(B1, B2);
    const bool v1 = k1 == kVerticalSlope;
    const bool v2 = k2 == kVerticalSlope;
    if (v1 && v2) {
        return InvalidPoint;
    }
    double x = 0;
    double y = 0;
    if (!v1 && !v2) {
        // Slopes closer than CoordTolerance count as parallel, as do coinciding lines.
        if (Small(k1 - k2)) {
            return InvalidPoint;
        }
        const double b1 = LineY(A1, A2, 0, A1.Y0);
        const double b2 = LineY(B1, B2, 0, B1.Y0);
        // Equates k1·x + b1 and k2·x + b2. Slopes 1 and −1 with intercepts 0 and 4 give x = 4 / 2
        // = 2.
        x = (b2 - b1) / (k1 - k2);
        y = LineY(A1, A2, x, 0);
    } else if (v2) {
        x = B1.X0;
        y = LineY(A1, A2, x, 0);
    } else {
        x = A1.X0;
        y = LineY(B1, B2, x, 0);
    }
    return TgPoint {x, y, GeomNaN};
}

TgPoint TransformPoint(const TTransform& aTransform, const TgPoint& P)
{
    using Matrix = std::array<std::array<double, 3>, 3>;
    const auto multiply = [](const Matrix& a, const Matrix& b) {
        Matrix r {};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                for (int k = 0; k < 3; ++k) {
                    r[i][j] += a[i][k] * b[k][j];
                }
            }
        }
        return r;
    };
    const TTransform& t = aTransform;
    const TgPoint& ref = t.RefPoint;
    Matrix m {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    if (t.ScaleX != 1 || t.ScaleY != 1) {
        const Matrix s {{{t.ScaleX, 0, (1 - t.ScaleX) * ref.X0}, {0, t.ScaleY, (1 - t.ScaleY) * ref.Y0}, {0, 0, 1}}};
        // Each step is multiplied on from the left, so a point is scaled first, then rotated, then
        // moved. With RefPoint at the origin, scale 2 and move 3 take X = 1 to 5; the reverse
        // order would give 8.
        m = multiply(s, m);
    }
    if (std::fabs(t.RotateAngle) > AngleSnap) {
        const double c = t.RotateCos;
        const double s = t.RotateSin;
        const Matrix r {{{c, -s, (1 - c) * ref.X0 + s * ref.Y0}, {s, c, (1 - c) * ref.Y0 - s * ref.X0}, {0, 0, 1}}};
        m = multiply(r, m);
    }
    if (t.MoveX != 0 || t.MoveY != 0) {
        const Matrix tr {{{1, 0, t.MoveX}, {0, 1, t.MoveY}, {0, 0, 1}}};
        m = multiply(tr, m);
    }
    return TgPoint {m[0][0] * P.X0 + m[0][1] * P.Y0 + m[0][2], m[1][0] * P.X0 + m[1][1] * P.Y0 + m[1][2], P.Z0};
}

double AngleBetween(const TgPoint& P1, const TgPoint& C, const TgPoint& P2)
{
    double a1 = NormalizeAngle(C.GetCorner(P1));
    double a2 = NormalizeAngle(C.GetCorner(P2));
    if (std::fabs(a1 - a2) < AngleSnap) {
        return 0.0;
    }
    if (a1 < AngleSnap) {
        a1 = 0;
    }
    if (a2 < AngleSnap) {
        a2 = 0;
    }
    if (a1 > a2) {
        // Angles 3 and 1 give 2; swapped, they give 2π − 2, so the order of P1 and P2 matters.
        return a1 - a2;
    }
    if (a1 < a2) {
        return kTwoPi - a2 + a1;
    }
    // Equal finite angles have already returned 0, so what gets here is a NaN, for which both
    // comparisons fail.
    return 2147483647.0;
}

bool PointOnArc(const TgPoint& P, const IgArc& Arc, double Tol)
{
    const TgPoint pt1 = Arc.Pt1();
    const TgPoint pt2 = Arc.Pt2();
    const TgPoint center = Arc.Center();
    // The ends are tested first because the angle comparison at the bottom is strict and would
    // exclude them.
    if (P.Distance(pt1) < Tol || P.Distance(pt2) < Tol) {
        return true;
    }
    if (std::fabs(P.Distance(center) - Arc.Radius()) > Tol) {
        return false;
    }
    const double a0 = NormalizeAngle(center.GetCorner(pt1));
    double a1 = NormalizeAngle(center.GetCorner(pt2));
    // Unrolls an arc that passes angle zero. From 6 to 1 becomes 6 to 7.28, and a point at 0.5 is
    // raised to 6.78 and found inside.
    if (a0 > a1) {
        a1 += kTwoPi;
    }
    double ap = NormalizeAngle(center.GetCorner(P));
    if (a0 > ap) {
        ap += kTwoPi;
    }
    return a0 < ap && ap < a1;
}

bool PointOnArcByEnds(const TgPoint& P, const TgPoint& A, const TgPoint& B, double Tol, const TgPoint& C)
{
    const TgArc arc(A, B, C);
    return PointOnArc(P, arc, Tol);
}

// Projects onto the full circle: the result can lie outside the arc's own span.
TgPoint ProjectPointToArc(const TgPoint& P, const IgArc& Arc)
{
    const TgPoint center = Arc.Center();
    return PolarPoint(center, center.GetCorner(P), Arc.Radius());
}

// P1 and P2 supply the angles and R the distance of the points from C. Points are appended,
// existing ones stay.
void ArcPolyline(const TgPoint& C, const TgPoint& P1, const TgPoint& P2, TgPointList* List, int N, double R)
{
    if (List == nullptr) {
        return;
    }
    const double a0 = NormalizeAngle(C.GetCorner(P1));
    const double a1 = NormalizeAngle(C.GetCorner(P2));
    double sweep = a1 - a0;
    // Equal angles become a full turn.
    if (a1 <= a0) {
        sweep += kTwoPi;
    }
    const double r = P1.Distance(C);
    int n = std::max(N - 1, 1);
    double step = sweep / n;
    // Drops steps until they are long enough or two remain. A quarter turn at radius 25 with N =
    // 10 starts with 9 steps and ends with 3, each 25·sin 30° = 12.5, so 4 points are added.
    while (std::fabs(std::sin(step) * r) < 10 && n > 2) {
        --n;
        step = sweep / n;
    }
    for (int i = 0; i <= n; ++i) {
        List->Add(PolarPoint(C, a0 + i * step, R));
    }
}

bool CircleIntersection(const TgPoint& C1, const TgPoint& C2, TgPointList& List, double R1, double R2)
{
    const double d = C1.Distance(C2);
    // Rejects concentric, separate and nested circles before List is cleared, so its old contents
    // survive a false result.
    if (d < CoordTolerance || !(std::fabs(R1 - R2) <= d && d <= R1 + R2)) {
        return false;
    }
    List.Clear();
    // The distance from C1 along the centre line to the common chord. Radii 5 and 5 at distance 6
    // give a = 3 and a half chord of 4.
    const double a = (R1 * R1 - R2 * R2 + d * d) / (2 * d);
    const TgPoint q = PointTowards(C1, C2, a);
    // Tangent circles meet in one point, on the near side of C1 (a = R1) or, for a circle
    // inside the other, on the far side (a = −R1).
    if (std::fabs(a - R1) < CoordTolerance || std::fabs(a + R1) < CoordTolerance) {
        List.Add(q);
        return true;
    }
    // Rounding can leave R1² − a² a hair below zero at the tangent limit.
    const double h = std::sqrt(std::fmax(R1 * R1 - a * a, 0.0));
    const double ux = (C2.X0 - C1.X0) / d;
    const double uy = (C2.Y0 - C1.Y0) / d;
    List.Add(TgPoint {q.X0 + h * uy, q.Y0 - h * ux, GeomNaN});
    List.Add(TgPoint {q.X0 - h * uy, q.Y0 + h * ux, GeomNaN});
    return true;
}

bool LineCircleIntersection(const TgPoint& A, const TgPoint& B, const TgPoint& C, TgPointList& List, double R)
{
    if (A.Equals(B) || std::fabs(R) <= 1) {
        return false;
    }
    List.Clear();
    const TgPoint s = C.ProjectPointToLine(A, B);
    const double dA = A.Distance(s);
    const double dB = B.Distance(s);
    const double L = A.Distance(B);
    // Goes on when the foot s lies between A and B, within 0.1, or when the radius reaches an end
    // from s.
    if (!(R >= dB || R >= dA || std::fabs(dA + dB - L) < 0.1)) {
        return false;
    }
    const double e = s.Distance(C);
    if (R < e) {
        return false;
    }
    if (R == e) {
        List.Add(s);
        return true;
    }
    const double h = std::sqrt(std::fabs(R * R - e * e));
    // A half chord below 10 is treated as a touch: R = 100 and e = 99.9 give about 4.5, so the
    // foot alone is added.
    if (h < 10) {
        List.Add(s);
        return true;
    }
    const double direction = A.GetCorner(B);
    for (const double length : {h, -h}) {
        const TgPoint p = PolarPoint(s, direction, length);
        // The end distances admit points slightly past A or B, which IsNearSegment refuses.
        if (IsNearSegment(p, A, B, 1) || p.Distance(A) < 1 || p.Distance(B) < 1) {
            List.Add(p);
        }
    }
    // True means that the line meets the circle; List is empty when both points lie off the
    // segment.
    return true;
}
