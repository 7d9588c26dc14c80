/*
 * Implements the arithmetic of the point and box records, together with free helpers for ranges
 * and angles. Coordinate tests go through Small, so one tolerance decides what counts as equal,
 * and a NaN coordinate is never equal to anything. Projection chains several members: GetCorner
 * gives directions, NormalizeAngle brings them into one turn, and GetLinePoint walks the resulting
 * length along the line. The box methods reuse the point methods for their corners, and their
 * tests and Union work in X and Y only.
 */
#include "geometry/geometry_types.h"

#include <cmath>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2;

// A NaN fails the comparison, so the answer is false and a missing coordinate matches nothing, not
// even another NaN.
bool Small(double v)
{
    return std::fabs(v) < CoordTolerance;
}

double SnapSmall(double v)
{
    return Small(v) ? 0.0 : v;
}

// Min and max that let a NaN bound give way to the other value.
double MinOf(double bound, double v)
{
    return (v < bound || std::isnan(bound)) ? v : bound;
}

double MaxOf(double bound, double v)
{
    return (v > bound || std::isnan(bound)) ? v : bound;
}

// Works at both ends of the turn: 0.3° and 359.7° both become exactly 0, so directions just either
// side of the X axis compare equal.
double SnapAngle(double x)
{
    if (std::fabs(x) < AngleSnap || std::fabs(x - kTwoPi) < AngleSnap) {
        return 0.0;
    }
    return x;
}

} // namespace

TgPoint MakeTgPoint(double X, double Y, double Z)
{
    return TgPoint {X, Y, Z};
}

TgRect MakeTgRect(double Xmin, double Ymin, double Xmax, double Ymax, double Zmin, double Zmax)
{
    return TgRect {Xmin, Ymin, Zmin, Xmax, Ymax, Zmax};
}

bool SameTgRect(const TgRect& A, const TgRect& B)
{
    return Small(A.Xmin - B.Xmin) && Small(A.Ymin - B.Ymin) && Small(A.Xmax - B.Xmax) && Small(A.Ymax - B.Ymax);
}

// The bounds may come in either order. fmin and fmax skip a NaN, so with one NaN bound both limits
// equal the other bound and nothing lies between them.
bool StrictlyBetween(double V, double A, double B)
{
    return std::fmin(A, B) < V && V < std::fmax(A, B);
}

bool ValueBetween(double V, double A, double B)
{
    return (std::fmin(A, B) <= V && V <= std::fmax(A, B)) || Small(V - A) || Small(V - B);
}

double NormalizeAngle(double A)
{
    if (!std::isfinite(A)) {
        return GeomNaN;
    }
    double x = A;
    // Far outside one turn the loops below would take too long (or never end once a
    // turn is lost in the rounding): bring the angle near the range first.
    if (std::fabs(x) > 64 * kTwoPi) {
        // fmod keeps the sign, so a large negative angle is still negative here and the first loop
        // lifts it into range.
        x = std::fmod(x, kTwoPi);
    }
    x = SnapAngle(x);
    // Snapping after each step keeps a whole number of turns at 0: 4π steps down to 2π, which the
    // strict test below would otherwise leave as 2π. An ordinary case: −π/2 becomes 3π/2.
    while (x < 0) {
        x = SnapAngle(x + kTwoPi);
    }
    while (x > kTwoPi) {
        x = SnapAngle(x - kTwoPi);
    }
    return x;
}

double NormalizeAnglePi(double A)
{
    const double x = NormalizeAngle(A);
    // This test must come before the subtraction, so that angles just past π do not jump to the
    // negative side: 3.2 gives π, not −3.08, while 3π/2 gives −π/2.
    if (std::fabs(x - kPi) < CoordTolerance) {
        return kPi;
    }
    if (x > kPi) {
        return x - kTwoPi;
    }
    if (x < -kPi) {
        return x + kTwoPi;
    }
    return x;
}

TgPoint TgPoint::Add3D(const TgPoint& aPt) const
{
    // Only a result close to 0 is snapped: 2 + (−1.95) gives 0, but 10 + 0.05 stays 10.05.
    TgPoint r {SnapSmall(X0 + aPt.X0), SnapSmall(Y0 + aPt.Y0), GeomNaN};
    if (Is3D() && aPt.Is3D()) {
        r.Z0 = SnapSmall(Z0 + aPt.Z0);
    }
    return r;
}

TgPoint TgPoint::Subtract3D(const TgPoint& aPt) const
{
    TgPoint r {SnapSmall(X0 - aPt.X0), SnapSmall(Y0 - aPt.Y0), GeomNaN};
    if (Is3D() && aPt.Is3D()) {
        r.Z0 = SnapSmall(Z0 - aPt.Z0);
    }
    return r;
}

// Measured in X and Y only. An invalid point makes the result NaN, whereas Distance3D answers 0.
double TgPoint::Distance(const TgPoint& ToPoint) const
{
    const double dx = ToPoint.X0 - X0;
    const double dy = ToPoint.Y0 - Y0;
    return std::sqrt(dx * dx + dy * dy);
}

double TgPoint::Distance3D(const TgPoint& ToPoint) const
{
    if (!IsValid() || !ToPoint.IsValid()) {
        return 0.0;
    }
    const double dx = ToPoint.X0 - X0;
    const double dy = ToPoint.Y0 - Y0;
    const double dz = (Is3D() && ToPoint.Is3D()) ? ToPoint.Z0 - Z0 : 0.0;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool TgPoint::Equals(const TgPoint& Pt) const
{
    return Small(X0 - Pt.X0) && Small(Y0 - Pt.Y0);
}

bool TgPoint::Equals3D(const TgPoint& Pt) const
{
    if (!Equals(Pt)) {
        return false;
    }
    return !(Is3D() && Pt.Is3D()) || Small(Z0 - Pt.Z0);
}

// The axis snap measures the offset as a length, not as an angle: dx = 0.05 with dy = 0.2 is about
// 14° off the vertical and still gives exactly π/2. Coinciding points have no direction and give
// 0, so a caller to whom that matters must test Equals first.
double TgPoint::GetCorner(const TgPoint& SecondPt) const
{
    const double dx = SecondPt.X0 - X0;
    const double dy = SecondPt.Y0 - Y0;
    if (Small(dx) && Small(dy)) {
        return 0.0;
    }
    if (Small(dx) && dy > 0) {
        return kHalfPi;
    }
    if (Small(dx) && dy < 0) {
        return -kHalfPi;
    }
    if (Small(dy) && dx > 0) {
        return 0.0;
    }
    if (Small(dy) && dx < 0) {
        return kPi;
    }
    return std::atan2(dy, dx);
}

TgPoint TgPoint::GetLinePoint(double Angle, double Length) const
{
    // The sine and cosine are taken of the angle itself, brought into one turn without
    // snapping: snapping the direction onto the X axis (within half a degree of 0, or
    // within the coordinate tolerance 0.0999 rad, about 5.7°, of π) would put the point
    // up to 0.9 % of Length off its line, enough to lose the shared stretch of two
    // slightly skewed walls. Directions exactly on an axis still give exact coordinates:
    // GetCorner returns the axis angles for axis-parallel points, and the signs follow
    // the half-turn and quarter-turn so rounding never flips them.
    double theta = std::fmod(Angle, kTwoPi);
    if (theta < 0) {
        theta += kTwoPi;
    }
    double s = std::sin(theta);
    if ((theta > kPi && s > 0) || (theta < kPi && s < 0)) {
        s = -s;
    }
    // The cosine is taken in −π … π, where its sign depends only on whether |phi| exceeds π/2. For
    // theta = 4, phi is about −2.28 and the cosine must be negative.
    const double phi = theta > kPi ? theta - kTwoPi : theta;
    double c = std::cos(phi);
    if ((std::fabs(phi) > kHalfPi && c > 0) || (std::fabs(phi) < kHalfPi && c < 0)) {
        c = -c;
    }
    return TgPoint {X0 + Length * c, Y0 + Length * s, 0.0};
}

// When LineEnd coincides with this point the direction is 0, so the result lies along the positive
// X axis. A negative Length goes away from LineEnd.
TgPoint TgPoint::GetLinePoint(const TgPoint& LineEnd, double Length) const
{
    return GetLinePoint(GetCorner(LineEnd), Length);
}

// On a tie, or when a distance is NaN, Pt1 is returned.
TgPoint TgPoint::GetNearestPoint2D(const TgPoint& Pt1, const TgPoint& Pt2) const
{
    return Distance(Pt1) > Distance(Pt2) ? Pt2 : Pt1;
}

TgPoint TgPoint::GetTopLeftPoint(const TgPoint& aPoint) const
{
    return IsPointTopLeft(aPoint) ? aPoint : *this;
}

bool TgPoint::Is3D() const
{
    return !std::isnan(Z0);
}

bool TgPoint::IsValid() const
{
    return !std::isnan(X0) && !std::isnan(Y0);
}

// Tells whether aPoint ranks before this point: the higher Y wins, and X decides only when the Y
// values agree within the tolerance. Seen from (0, 0), (−5, 0.05) is top left because it is
// further left; a coinciding point is not. The two methods below follow the same scheme for their
// own corners.
bool TgPoint::IsPointTopLeft(const TgPoint& aPoint) const
{
    const double dy = aPoint.Y0 - Y0;
    if (Small(dy)) {
        const double dx = aPoint.X0 - X0;
        return !Small(dx) && dx < 0;
    }
    return dy > 0;
}

bool TgPoint::IsPointTopRight(const TgPoint& aPoint) const
{
    const double dy = aPoint.Y0 - Y0;
    if (Small(dy)) {
        const double dx = X0 - aPoint.X0;
        return !Small(dx) && dx < 0;
    }
    return dy > 0;
}

bool TgPoint::IsPointBottomLeft(const TgPoint& aPoint) const
{
    const double dy = Y0 - aPoint.Y0;
    if (Small(dy)) {
        const double dx = X0 - aPoint.X0;
        return !Small(dx) && dx > 0;
    }
    return dy > 0;
}

// True when both points share a place in the plane, so that a line between them could only run
// along Z. The tolerance is a radius here, unlike in Equals: offsets of 0.08 in both X and Y are
// 0.113 apart and fail, though Equals accepts them.
bool TgPoint::IsVertical(const TgPoint& aPoint) const
{
    return Distance(aPoint) < CoordTolerance;
}

void TgPoint::Move(double dX, double dY)
{
    if (IsValid()) {
        X0 += dX;
        Y0 += dY;
    }
}

// The result is two-dimensional, whatever Z0 this point has.
TgPoint TgPoint::Move2(double dX, double dY) const
{
    TgPoint r {X0, Y0, GeomNaN};
    r.Move(dX, dY);
    return r;
}

TgPoint TgPoint::ProjectPointToLine(const TgPoint& LineA, const TgPoint& LineB) const
{
    // Without this test GetCorner would answer 0 for the missing direction and the point would be
    // projected onto a line parallel to the X axis.
    if (LineA.Equals(LineB)) {
        return InvalidPoint;
    }
    const double alpha = NormalizeAngle(LineA.GetCorner(*this)) - NormalizeAngle(LineA.GetCorner(LineB));
    const double d = Distance(LineA);
    // The cosine gives the signed distance of the foot from LineA, negative behind it. With LineA
    // (0, 0), LineB (10, 0) and the point (3, 4), d is 5, the cosine 0.6 and the foot (3, 0).
    TgPoint r = LineA.GetLinePoint(LineB, std::cos(alpha) * d);
    r.X0 = SnapSmall(r.X0);
    r.Y0 = SnapSmall(r.Y0);
    r.Z0 = 0.0;
    return r;
}

void TgPoint::Scale3D(double Coeff)
{
    X0 *= Coeff;
    Y0 *= Coeff;
    if (Is3D()) {
        Z0 *= Coeff;
    }
}

void TgPoint::Swap(TgPoint& Pt)
{
    std::swap(*this, Pt);
}

QPoint TgPoint::ToPoint() const
{
    // nearbyint rounds ties to even in the default rounding mode.
    const double x = std::nearbyint(X0);
    const double y = std::nearbyint(Y0);
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // The condition is written as a negated range test so that NaN, which fails every comparison,
    // also throws before the casts, where it would be undefined.
    if (!(x >= lo && x <= hi && y >= lo && y <= hi)) {
        throw std::range_error("TgPoint.ToPoint: coordinate outside the integer range");
    }
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

void TgRect::SetXYmin(const TgPoint& p)
{
    Xmin = p.X0;
    Ymin = p.Y0;
    Zmin = p.Z0;
}

void TgRect::SetXYmax(const TgPoint& p)
{
    Xmax = p.X0;
    Ymax = p.Y0;
    Zmax = p.Z0;
}

double TgRect::Diagonal() const
{
    return XYmin().Distance(XYmax());
}

TgPoint TgRect::Center() const
{
    return TgPoint {(Xmax - Xmin) / 2, (Ymax - Ymin) / 2, GeomNaN};
}

bool TgRect::Equals(const TgRect& aRect) const
{
    return XYmin().Equals(aRect.XYmin()) && XYmax().Equals(aRect.XYmax());
}

// Tests the four corners, not the area. The zeros given for Z play no part, because Equals
// compares X and Y only.
bool TgRect::HasPoint(const TgPoint& Pt) const
{
    return Pt.Equals(TgPoint {Xmin, Ymin, 0}) || Pt.Equals(TgPoint {Xmax, Ymax, 0})
        || Pt.Equals(TgPoint {Xmin, Ymax, 0}) || Pt.Equals(TgPoint {Xmax, Ymin, 0});
}

bool TgRect::IsInside(const TgPoint& Pt, bool ConsiderBorder) const
{
    // The bounds are put in order first, so a box with swapped corners is tested like any other.
    const double loX = std::fmin(Xmin, Xmax);
    const double hiX = std::fmax(Xmin, Xmax);
    const double loY = std::fmin(Ymin, Ymax);
    const double hiY = std::fmax(Ymin, Ymax);
    const bool inX = StrictlyBetween(Pt.X0, loX, hiX);
    const bool inY = StrictlyBetween(Pt.Y0, loY, hiY);
    if (inX && inY) {
        return true;
    }
    if (!ConsiderBorder) {
        return false;
    }
    // A border point lies strictly within one extent and within the tolerance of an edge in the
    // other, on either side of it: for a box 0 … 10 by 0 … 5, (4, 5.05) counts.
    return (inX && (Small(Pt.Y0 - loY) || Small(Pt.Y0 - hiY))) || (inY && (Small(Pt.X0 - loX) || Small(Pt.X0 - hiX)));
}

// Starting from InvalidRect, the first valid point sets all four bounds and later ones widen them.
// Z bounds are left as they are.
void TgRect::Union(const TgPoint& Pt)
{
    if (!Pt.IsValid()) {
        return;
    }
    Xmin = MinOf(Xmin, Pt.X0);
    Xmax = MaxOf(Xmax, Pt.X0);
    Ymax = MaxOf(Ymax, Pt.Y0);
    Ymin = MinOf(Ymin, Pt.Y0);
}

void TgRect::Union(const TgRect& aRect)
{
    // Each corner is checked on its own, so an invalid corner adds nothing and an invalid box
    // leaves this one unchanged.
    Union(aRect.XYmin());
    Union(aRect.XYmax());
}
