// Straight segments.
#include <cmath>
#include <limits>

#include "geometry/shape_list.h"
#include "geometry/shapes.h"

namespace {

// The widest of the three tolerances. IsPointOn uses it, so Join and DividingPoints accept points
// this far off the segment, and GetCommonPart accepts stretches this far apart. Belonging,
// crossing and parallel tests use 1, and touching ends use 0.1.
constexpr double kPointOnTolerance = 10;
constexpr double kBelongTolerance = 1;
constexpr double kConnectTolerance = 0.1;

// The comparison is strict and false for NaN, so an undefined difference is not taken as zero.
bool Small(double v)
{
    return std::fabs(v) < CoordTolerance;
}

} // namespace

TgLine::TgLine(const TgPoint& aPt1, const TgPoint& aPt2)
    : FPt1(aPt1)
    , FPt2(aPt2)
{
}

TgLine::TgLine(const IgLinePtr& aSource)
    : FPt1(aSource->Pt1())
    , FPt2(aSource->Pt2())
{
}

// The ends may come in either order, so each bound is picked separately. Only X and Y are bounded;
// the last two values are passed as GeomNaN.
TgRect TgLine::BoundRect() const
{
    return MakeTgRect(std::fmin(FPt1.X0, FPt2.X0), std::fmin(FPt1.Y0, FPt2.Y0), std::fmax(FPt1.X0, FPt2.X0),
        std::fmax(FPt1.Y0, FPt2.Y0), GeomNaN, GeomNaN);
}

IgShapePtr TgLine::Clone() const
{
    // The constructor takes only the two ends, so height and data are carried over by hand. A
    // field added to the class needs a line here too.
    auto copy = std::make_shared<TgLine>(FPt1, FPt2);
    copy->SetHeight(FHeight);
    copy->SetData(FData);
    return copy;
}

// Makes Shape's end and this line's start meet in one point, moving both where needed. False means
// no meeting point was found.
bool TgLine::ConnectTo(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    // Types ranked above shLine do the work themselves, with the roles swapped. The shape is
    // turned first to match the swap; if that fails, the second Turn restores its direction before
    // another try.
    if (Shape->ShapeId() > shLine) {
        Shape->Turn();
        if (Shape->ConnectTo(Self())) {
            return true;
        }
        Shape->Turn();
        return Shape->ConnectTo(Self());
    }
    // The two already follow one another, in one order or the other, so nothing is moved.
    if (FPt1.Equals(Shape->Pt2()) || FPt2.Equals(Shape->Pt1())) {
        return true;
    }
    TgPoint meeting;
    // A real crossing is preferred. If the segments do not reach each other, the crossing of their
    // prolonged lines is used: for Shape (0,0)–(5,0) and this line (8,3)–(8,9) it is (8,0), giving
    // (0,0)–(8,0) and (8,0)–(8,9).
    if (!SegmentIntersection(Shape->Pt1(), Shape->Pt2(), FPt1, FPt2, meeting, kBelongTolerance)) {
        meeting = LineIntersection(Shape->Pt1(), Shape->Pt2(), FPt1, FPt2);
    }
    if (!meeting.IsValid()) {
        return false;
    }
    Shape->SetPt2(meeting);
    SetPt1(meeting);
    return true;
}

// What is left of this line once Shape is taken away. Null means nothing is left, and Self() means
// nothing was cut; TgShapeList::Difference recognises the latter by comparing pointers, so an
// uncut line must not be returned as a copy.
IgShapePtr TgLine::Difference(const IgShapePtr& Shape)
{
    if (!Shape) {
        return Self();
    }
    if (IsEqual(Shape) || IsBelongTo(Shape)) {
        return nullptr;
    }
    switch (Shape->ShapeId()) {
    case shArc:
        // A segment and an arc never share a stretch: the segment stays whole.
    case shEndlessLine: return Self();
    case shGroup: return DifferenceWithGroup(Shape);
    case shLine: break;
    }
    const IgShapePtr c = GetCommonPart(Shape);
    if (!c) {
        return Self();
    }
    // Brings the common part into this line's direction, so the two tests below need to compare
    // like ends only. GetCommonPart returns a copy or new pieces, so turning it leaves both
    // operands alone.
    if (c->Pt1().Equals(FPt2) || c->Pt2().Equals(FPt1)) {
        c->Turn();
    }
    // The common part begins where this line begins: taking (0,0)–(4,0) from (0,0)–(10,0) leaves
    // (4,0)–(10,0). The next test is the mirror case at the other end.
    if (c->Pt1().Equals(FPt1)) {
        return std::make_shared<TgLine>(c->Pt2(), FPt2);
    }
    if (c->Pt2().Equals(FPt2)) {
        return std::make_shared<TgLine>(FPt1, c->Pt1());
    }
    // The common part lies in the interior and may run either way, so the sort by distance from
    // FPt1 settles the order. For 0–100 along X with 60–30 taken out, the points become 0, 30, 60,
    // 100 and the pieces 0–30 and 60–100.
    TgPointList points {FPt1, c->Pt1(), c->Pt2(), FPt2};
    points.SortByDistance(FPt1);
    auto group = std::make_shared<TgGroup>();
    group->AddPart(std::make_shared<TgLine>(points[0], points[1]));
    group->AddPart(std::make_shared<TgLine>(points[2], points[3]));
    return group;
}

bool TgLine::DistanceToPoint(const TgPoint& P, double& Distance) const
{
    return PointToSegment(P, FPt1, FPt2, Distance);
}

// Null when no point falls inside the segment. The pieces run from the greatest Y down, and by
// rising X at equal Y, whichever way this line runs: (100,0)–(0,0) divided at (40,0) gives 0–40
// and 40–100.
IgGroupPtr TgLine::Divide(const TgPointList* Pts) const
{
    TgPointList points = DividingPoints(Pts);
    if (points.Count() == 0) {
        return nullptr;
    }
    points.SortToDownRight();
    return PiecesGroup(points, [](const TgPoint& a, const TgPoint& b) { return std::make_shared<TgLine>(a, b); });
}

void TgLine::DoTransform(const TTransform& aTransform)
{
    SetPt1(TransformPoint(aTransform, FPt1));
    SetPt2(TransformPoint(aTransform, FPt2));
}

IgShapePtr TgLine::GetCommonPart(const IgShapePtr& WithShape)
{
    if (!WithShape) {
        return nullptr;
    }
    // A type ranked above shLine answers for itself; one ranked below shares no stretch with a
    // segment.
    if (WithShape->ShapeId() != shLine) {
        if (WithShape->ShapeId() > shLine) {
            return WithShape->GetCommonPart(Self());
        }
        return nullptr;
    }
    const TgPoint w1 = WithShape->Pt1();
    const TgPoint w2 = WithShape->Pt2();
    // Every way to a common part needs a point within 10 of both segments, so segments
    // whose boxes lie further apart have none: most wall pairs of a floor end here.
    const double margin = 2 * kPointOnTolerance;
    // Two tolerances, because a point within 10 of both segments allows a gap of 20 between their
    // boxes. If this line ends at X 100, another starting at 125 is dropped here, while one
    // starting at 115 goes on.
    if (std::fmax(FPt1.X0, FPt2.X0) + margin < std::fmin(w1.X0, w2.X0)
        || std::fmax(w1.X0, w2.X0) + margin < std::fmin(FPt1.X0, FPt2.X0)
        || std::fmax(FPt1.Y0, FPt2.Y0) + margin < std::fmin(w1.Y0, w2.Y0)
        || std::fmax(w1.Y0, w2.Y0) + margin < std::fmin(FPt1.Y0, FPt2.Y0)) {
        return nullptr;
    }
    // When one segment lies wholly along the other, a copy of it is the answer, with its own ends
    // rather than projected ones.
    if (IsEqual(WithShape) || IsBelongTo(WithShape)) {
        return Clone();
    }
    if (WithShape->IsBelongTo(Self())) {
        return WithShape->Clone();
    }
    // Both ends of the other segment must lie near this segment's line; a degenerate
    // segment projects to an invalid point, whose NaN distance fails the test.
    const TgPoint q1 = w1.ProjectPointToLine(FPt1, FPt2);
    if (!(q1.Distance(w1) < kPointOnTolerance)) {
        return nullptr;
    }
    const TgPoint q2 = w2.ProjectPointToLine(FPt1, FPt2);
    if (!(q2.Distance(w2) < kPointOnTolerance)) {
        return nullptr;
    }
    // The four points lie on one line: sorted, consecutive pairs are the candidate
    // stretches, and a stretch whose middle lies on both segments is common.
    TgPointList points {q1, q2, FPt1, FPt2};
    points.SortToDownRight();
    TgShapeList pieces;
    // For this line at X 0–100 and the other at 60–150, the sorted points are 0, 60, 100, 150. The
    // middles tried are 125, 80 and 30; only 80 lies on both, so the common part is 100–60.
    for (int i = points.Count() - 1; i >= 1; --i) {
        auto piece = std::make_shared<TgLine>(points[i], points[i - 1]);
        const TgPoint m = piece->MiddlePoint();
        double d1 = 0;
        double d2 = 0;
        if (PointToSegment(m, FPt1, FPt2, d1) && PointToSegment(m, w1, w2, d2) && d1 < kPointOnTolerance
            && d2 < kPointOnTolerance) {
            pieces.Add(piece);
        }
    }
    if (pieces.Count() == 0) {
        return nullptr;
    }
    return pieces.GetShape();
}

TgPointList TgLine::GetPoints()
{
    return TgPointList {FPt1, FPt2};
}

// One-way test: a short segment belongs to a long one, not the reverse. Checking the two ends is
// enough, because between them the distance to a straight segment cannot exceed the larger end
// distance. In a group, one single part must hold the whole line.
bool TgLine::IsBelongTo(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    if (auto group = std::dynamic_pointer_cast<IgGroup>(Shape)) {
        return BelongsToAPart(*group);
    }
    if (Shape->ShapeId() != shLine) {
        return false;
    }
    const TgPoint a = Shape->Pt1();
    const TgPoint b = Shape->Pt2();
    return IsNearSegment(FPt1, a, b, kBelongTolerance) && IsNearSegment(FPt2, a, b, kBelongTolerance);
}

// Besides shared ends, this looks for an end of Shape touching the body of this line, so for a
// T-shaped joint it matters which of the two is asked.
bool TgLine::IsConnected(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    if (Shape->ShapeId() == shGroup) {
        return Shape->IsConnected(Self());
    }
    return SharesAnEnd(*Shape) || IsNearSegment(Shape->Pt1(), FPt1, FPt2, kConnectTolerance)
        || IsNearSegment(Shape->Pt2(), FPt1, FPt2, kConnectTolerance);
}

// Direction does not matter, and neither height nor data is compared.
bool TgLine::IsEqual(const IgShapePtr& Shape) const
{
    if (!Shape || Shape->ShapeId() != ShapeId()) {
        return false;
    }
    return HasSameEnds(*Shape);
}

// Points may be null when only the answer matters. A found point is appended, and earlier entries
// stay.
bool TgLine::IsIntersect(const IgShapePtr& Shape, TgPointList* Points)
{
    if (!Shape) {
        return false;
    }
    if (Shape->ShapeId() > shLine) {
        return Shape->IsIntersect(Self(), Points);
    }
    TgPoint pt;
    if (!SegmentIntersection(FPt1, FPt2, Shape->Pt1(), Shape->Pt2(), pt, kBelongTolerance)) {
        return false;
    }
    if (Points != nullptr) {
        Points->Add(pt);
    }
    return true;
}

bool TgLine::IsIntersect2(const IgShapePtr& Shape)
{
    TgPointList points;
    return IsIntersect(Shape, &points);
}

bool TgLine::IsPointOn(const TgPoint& Pt) const
{
    return IsNearSegment(Pt, FPt1, FPt2, kPointOnTolerance);
}

// Compares how far the two ends stand from Shape's line, so the limit is a drift of 1 over the
// whole length, not an angle. Ends 5 and 5.5 away count as parallel; ends 5 and 7 away do not.
bool TgLine::IsParallel(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    if (Shape->ShapeId() > shLine) {
        return Shape->IsParallel(Self());
    }
    const TgPoint a = Shape->Pt1();
    const TgPoint b = Shape->Pt2();
    const double d1 = FPt1.Distance(FPt1.ProjectPointToLine(a, b));
    const double d2 = FPt2.Distance(FPt2.ProjectPointToLine(a, b));
    return std::fabs(d1 - d2) <= kBelongTolerance;
}

// Gives one segment covering both, or null if they do not form a straight run. Self() comes back
// when Shape adds nothing. Neither operand is changed.
IgShapePtr TgLine::Join(const IgShapePtr& Shape)
{
    if (!Shape || Shape->ShapeId() != shLine) {
        return nullptr;
    }
    if (Shape->IsBelongTo(Self())) {
        return Self();
    }
    if (!IsConnected(Shape)) {
        return nullptr;
    }
    TgPointList ends {FPt1, FPt2, Shape->Pt1(), Shape->Pt2()};
    ends.SortToDownRight();
    // The outermost sorted points make the candidate, and the inner two must lie on it. 0–50 and
    // 50–90 along X give 0–90. For a corner (0,0)–(100,0)–(100,100) the candidate is
    // (100,100)–(100,0), and (0,0) is 100 away, so it is refused.
    auto candidate = std::make_shared<TgLine>(ends[0], ends[3]);
    if (!candidate->IsPointOn(ends[1]) || !candidate->IsPointOn(ends[2])) {
        return nullptr;
    }
    candidate->SetHeight(FHeight);
    return candidate;
}

double TgLine::Length() const
{
    return FPt1.Distance3D(FPt2);
}

double TgLine::Length2D() const
{
    return FPt1.Distance(FPt2);
}

TgPoint TgLine::MiddlePoint() const
{
    return MidPoint(FPt1, FPt2);
}

// The foot may fall beyond the ends, since the projection is onto the whole line. GetLineDistance
// depends on this.
TgPoint TgLine::ProjectPoint(const TgPoint& P) const
{
    if (!P.IsValid()) {
        return P;
    }
    return P.ProjectPointToLine(FPt1, FPt2);
}

void TgLine::Turn()
{
    FPt1.Swap(FPt2);
}

// Measures from this segment's ends to the prolonged aLine. The largest double stands for "no
// distance", so a search for the nearest line passes over it.
double TgLine::GetLineDistance(const IgLinePtr& aLine)
{
    constexpr double kNoLine = std::numeric_limits<double>::max();
    if (!aLine) {
        return kNoLine;
    }
    // A line whose ends coincide has no direction to measure from.
    if (aLine->Pt1().Equals(aLine->Pt2())) {
        return kNoLine;
    }
    const double d1 = FPt1.Distance(aLine->ProjectPoint(FPt1));
    if (IsParallel(aLine)) {
        return d1;
    }
    // For lines that are not parallel the two end distances are averaged: 4 and 10 give 7.
    const double d2 = FPt2.Distance(aLine->ProjectPoint(FPt2));
    return (d1 + d2) / 2;
}

void TgLine::MoveToPoint(const TgPoint& aPoint)
{
    // The offset has to be taken before FPt1 changes. Moving (0,0)–(10,0) to (3,4) gives
    // (3,4)–(13,4).
    const TgPoint offset = aPoint.Subtract3D(FPt1);
    SetPt2(FPt2.Add3D(offset));
    SetPt1(aPoint);
}

void TgLine::PerpendMove(double Distance)
{
    // Both new ends are taken from the old ones, so the segment keeps its direction.
    const TgPoint p1 = PerpendicularPoint(FPt1, FPt2, Distance);
    // Seen from FPt2 towards FPt1 the sides are swapped, so the sign is reversed to move both ends
    // to the same side.
    const TgPoint p2 = PerpendicularPoint(FPt2, FPt1, -Distance);
    SetPt1(p1);
    SetPt2(p2);
}

void TgLine::Enlarge(double Delta)
{
    // FPt1 stays and the new length is measured from it: length 10 with Delta 5 puts the other end
    // 15 away. A negative Delta shortens the segment.
    SetPt2(PointTowards(FPt1, FPt2, Length() + Delta));
}

double TgLine::K() const
{
    // A vertical line has no finite slope, so callers get this fixed large value instead of a
    // division by zero.
    if (Small(FPt1.X0 - FPt2.X0)) {
        return 2147483647.0;
    }
    const double k = (FPt2.Y0 - FPt1.Y0) / (FPt2.X0 - FPt1.X0);
    return Small(k) ? 0.0 : k;
}

// The Y at X = 0. A vertical line has none, so FPt1's Y is passed as the fallback.
double TgLine::B() const
{
    return Y(0, FPt1.Y0);
}

// Def is returned for a vertical line, where X does not determine Y. For (0,1)–(2,5) the slope is
// 2 and the intercept 5 − 2·2 = 1, so X = 3 gives 7.
double TgLine::Y(double X, double Def) const
{
    if (Small(FPt1.X0 - FPt2.X0)) {
        return Def;
    }
    if (Small(FPt1.Y0 - FPt2.Y0)) {
        return FPt1.Y0;
    }
    const double k = (FPt2.Y0 - FPt1.Y0) / (FPt2.X0 - FPt1.X0);
    return k * X + (FPt2.Y0 - FPt2.X0 * k);
}

// The inverse of Y(), with Def for a horizontal line. For (0,1)–(2,5) the inner quotient is the
// intercept, (0·5 − 2·1)/(0 − 2) = 1, so Y = 7 gives 7/2 − 1/2 = 3.
double TgLine::X(double Y, double Def) const
{
    if (Small(FPt1.X0 - FPt2.X0)) {
        return FPt1.X0;
    }
    if (Small(FPt1.Y0 - FPt2.Y0)) {
        return Def;
    }
    const double k = (FPt2.Y0 - FPt1.Y0) / (FPt2.X0 - FPt1.X0);
    return Y / k - ((FPt1.X0 * FPt2.Y0 - FPt2.X0 * FPt1.Y0) / (FPt1.X0 - FPt2.X0)) / k;
}

// ---- What a segment and an arc do alike ------------------------------------------------

IgShapePtr TgLine::DifferenceWithGroup(const IgShapePtr& aGroup)
{
    TgShapeList rest;
    rest.Add(Self());
    rest.Difference(aGroup);
    // AsShape returns a single entry itself, so an uncut line comes back as the same object;
    // GetShape would return a copy, which looks like a cut.
    return rest.AsShape();
}

bool TgLine::BelongsToAPart(const IgGroup& aGroup)
{
    for (int i = 0; i < aGroup.Count(); ++i) {
        if (IsBelongTo(aGroup.Parts(i))) {
            return true;
        }
    }
    return false;
}

bool TgLine::HasSameEnds(const IgShape& aShape) const
{
    const TgPoint s1 = aShape.Pt1();
    const TgPoint s2 = aShape.Pt2();
    return (FPt1.Equals(s1) && FPt2.Equals(s2)) || (FPt1.Equals(s2) && FPt2.Equals(s1));
}

bool TgLine::SharesAnEnd(const IgShape& aShape) const
{
    const TgPoint s1 = aShape.Pt1();
    const TgPoint s2 = aShape.Pt2();
    return s1.Equals(FPt1) || s1.Equals(FPt2) || s2.Equals(FPt1) || s2.Equals(FPt2);
}

// Returns either an empty list or at least three points: the inner ones first, then both ends.
// They are not in order along the segment, so the caller must sort before making pieces.
TgPointList TgLine::DividingPoints(const TgPointList* Pts) const
{
    TgPointList points;
    if (Pts == nullptr) {
        return points;
    }
    for (const TgPoint& p : *Pts) {
        if (!p.Equals(FPt1) && !p.Equals(FPt2) && IsPointOn(p)) {
            points.Add(p);
        }
    }
    points.RemoveDuplicates();
    if (points.Count() == 0) {
        return points;
    }
    points.Add(FPt1);
    points.Add(FPt2);
    return points;
}

// Consecutive points become pieces, so n points in walking order give n − 1 of them. The group and
// its pieces all receive this shape's data.
IgGroupPtr TgLine::PiecesGroup(
    const TgPointList& aPoints, const std::function<IgShapePtr(const TgPoint&, const TgPoint&)>& aPiece) const
{
    auto group = std::make_shared<TgGroup>();
    group->SetData(FData);
    for (int i = 0; i + 1 < aPoints.Count(); ++i) {
        IgShapePtr piece = aPiece(aPoints[i], aPoints[i + 1]);
        piece->SetData(FData);
        group->AddPart(piece);
    }
    return group;
}

bool TgLine::IsVertical() const
{
    return Small(FPt1.X0 - FPt2.X0);
}

bool TgLine::IsHorizontal() const
{
    return Small(FPt1.Y0 - FPt2.Y0);
}
