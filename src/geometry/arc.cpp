// Circular arcs. An arc runs from Pt1 to Pt2 counter-clockwise (Y upwards) about its
// centre; the same ends in the other order give the complementary arc.
#include <cmath>

#include "geometry/shape_list.h"
#include "geometry/shapes.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Three degrees of strictness in coordinate units: 10 for picking points and matching arcs, 1 for
// deciding that something lies on an arc, 0.1 for ends that count as joined.
constexpr double kPointOnTolerance = 10;
constexpr double kBelongTolerance = 1;
constexpr double kConnectTolerance = 0.1;

// Gives null when the shape is not an IgArc, so callers test ShapeId before they dereference the
// result.
IgArcPtr AsArc(const IgShapePtr& shape)
{
    return std::dynamic_pointer_cast<IgArc>(shape);
}

} // namespace

// The radius is the distance from Pt1 to the centre, so Pt2 has to lie at that same distance. The
// height is the radius less the distance from centre to chord: radius 5 and distance 3 give 2.
// When Pt1 is the centre itself, radius and height keep their defaults.
TgArc::TgArc(const TgPoint& aPt1, const TgPoint& aPt2, const TgPoint& aCenter)
    : TgLine(aPt1, aPt2)
    , FCenter(aCenter)
{
    const double r = aPt1.Distance(aCenter);
    if (r > 0) {
        double d = 0;
        PointToSegment(aCenter, aPt1, aPt2, d);
        FArcHeight = r - std::fabs(d);
        FRadius = r;
    }
}

// Called after the ends or the centre have moved. It measures from Pt1 only, and sets FChanged so
// that GetPoints does not return the old polyline.
void TgArc::RecalcRadius()
{
    FRadius = FPt1.Distance(FCenter);
    double d = 0;
    PointToSegment(FCenter, FPt1, FPt2, d);
    FArcHeight = FRadius - std::fabs(d);
    FChanged = true;
}

void TgArc::RecalcCenter()
{
    // The centre lies on the chord's perpendicular bisector at R − h from the chord, on
    // the left of Pt1 → Pt2 (the arc bulges to the right), R = (h² + a²)/(2h) for the
    // half chord a. A zero height is a straight chord, which has no circle: the arc
    // then keeps its centre.
    const double h = FArcHeight;
    // With h = 2 and a = 4, r is (4 + 16) / 4 = 5 and the offset h - r is -3, which puts the
    // centre 3 to the left of the chord. With h = 8, r is again 5 but the offset is +3: the centre
    // changes sides and the arc is longer than a half circle.
    const TgPoint m = MidPoint(FPt1, FPt2);
    const double a = m.Distance(FPt1);
    if (h == 0 || a == 0 || !std::isfinite(h)) {
        return;
    }
    const double r = (h * h + a * a) / (2 * h);
    FCenter = PerpendicularPoint(m, FPt2, h - r);
    // A negative height makes r negative; the signed value is needed for the offset above, but the
    // radius is stored positive.
    FRadius = std::fabs(r);
    FChanged = true;
}

// Keeps both ends and moves the centre. A height that RecalcCenter cannot use is still stored,
// while centre and radius stay as they were.
void TgArc::SetArcHeight(double Value)
{
    FArcHeight = Value;
    RecalcCenter();
}

void TgArc::SetPt1(const TgPoint& Value)
{
    FPt1 = Value;
    RecalcRadius();
}

void TgArc::SetPt2(const TgPoint& Value)
{
    FPt2 = Value;
    RecalcRadius();
}

// The ends do not move, so the new centre should be equally far from both of them.
void TgArc::SetCenter(const TgPoint& Value)
{
    FCenter = Value;
    RecalcRadius();
}

// Slides both ends along their rays from the centre, so the angle of the arc is kept: radius 5
// with Delta 2 puts them at 7. The new radius must be set before the ends are moved, and the last
// call brings the arc height up to date.
void TgArc::ChangeRadius(double Delta)
{
    FRadius += Delta;
    FPt1 = PointTowards(FCenter, FPt1, FRadius);
    FPt2 = PointTowards(FCenter, FPt2, FRadius);
    RecalcRadius();
}

bool TgArc::IsClockWise() const
{
    return IsClockwiseTurn(FPt1, MiddlePoint(), FPt2);
}

// The polyline's vertices can miss the outermost point of a curve. The circle's top, bottom, left
// and right points are therefore added where they lie on the arc.
TgRect TgArc::BoundRect() const
{
    TgPointList outline;
    ArcPolyline(FCenter, FPt1, FPt2, &outline, 10, FRadius);
    TgRect rect;
    // Both corners start from a real point, so the box does not take in whatever a default
    // rectangle holds.
    rect.SetXYmin(outline.FirstPoint());
    rect.SetXYmax(outline.FirstPoint());
    for (const TgPoint& p : outline) {
        rect.Union(p);
    }
    const double r = FRadius;
    const TgPoint extremes[] = {{FCenter.X0, FCenter.Y0 + r, GeomNaN}, {FCenter.X0, FCenter.Y0 - r, GeomNaN},
        {FCenter.X0 - r, FCenter.Y0, GeomNaN}, {FCenter.X0 + r, FCenter.Y0, GeomNaN}};
    for (const TgPoint& p : extremes) {
        if (PointOnArc(p, *this, kBelongTolerance)) {
            rect.Union(p);
        }
    }
    return rect;
}

IgShapePtr TgArc::Clone() const
{
    // The constructor derives radius and arc height again; FHeight is a different value from
    // FArcHeight and has to be copied by hand, like FData.
    auto copy = std::make_shared<TgArc>(FPt1, FPt2, FCenter);
    copy->SetHeight(FHeight);
    copy->SetData(FData);
    return copy;
}

// Brings the end Pt2 of Shape and the start Pt1 of this arc to one point. On success both objects
// may have been changed, the caller's Shape included; ends that already coincide are left alone.
// Shapes other than arcs and lines give false.
bool TgArc::ConnectTo(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    // SetPt1 also measures the radius again, so a meeting point off the old circle changes it.
    const auto meet = [this, &Shape](const TgPoint& p) {
        Shape->SetPt2(p);
        SetPt1(p);
        return true;
    };
    if (Shape->ShapeId() == shArc) {
        const IgArcPtr other = AsArc(Shape);
        if (FPt1.Equals(Shape->Pt2())) {
            return true;
        }
        TgPointList points;
        if (!CircleIntersection(FCenter, other->Center(), points, FRadius, other->Radius()) || points.Count() == 0) {
            return false;
        }
        // Two circles can cross twice; the points are then ordered by distance from the start of
        // Shape and the first is taken.
        if (points.Count() == 2) {
            points.SortByDistance(Shape->Pt1());
        }
        return meet(points[0]);
    }
    if (Shape->ShapeId() == shLine) {
        if (FPt1.Equals(Shape->Pt2())) {
            return true;
        }
        TgPointList points;
        if (LineCircleIntersection(Shape->Pt1(), Shape->Pt2(), FCenter, points, FRadius) && points.Count() > 0) {
            if (points.Count() == 2) {
                points.SortByDistance(Shape->Pt1());
            }
            return meet(points[0]);
        }
        // The line misses the circle, so it is crossed with the ray from the centre through Pt1
        // instead. That point is accepted only within 10 of Pt1; parallel lines are caught by the
        // validity test.
        const TgPoint p = LineIntersection(Shape->Pt1(), Shape->Pt2(), FCenter, FPt1);
        if (p.IsValid() && p.Distance(FPt1) < kPointOnTolerance) {
            return meet(p);
        }
        return false;
    }
    return false;
}

// Null means that nothing is left of this arc, while a null Shape takes nothing away. Lines have
// no stretch in common with an arc, so they leave it whole.
IgShapePtr TgArc::Difference(const IgShapePtr& Shape)
{
    if (!Shape) {
        return Self();
    }
    if (IsEqual(Shape) || IsBelongTo(Shape)) {
        return nullptr;
    }
    switch (Shape->ShapeId()) {
    case shLine:
    case shEndlessLine: return Self();
    case shGroup: return DifferenceWithGroup(Shape);
    case shArc: break;
    }
    // What remains of the arc are the stretches before and after the common part.
    const IgShapePtr c = GetCommonPart(Shape);
    if (!c) {
        return Self();
    }
    // Taking 30°–60° from a 0°–90° arc on the same large circle leaves 0°–30° and 60°–90°. A piece
    // is skipped when the common part begins or ends at this arc's own end, since it would have no
    // length.
    TgShapeList rest;
    if (!FPt1.Equals(c->Pt1())) {
        rest.Add(std::make_shared<TgArc>(FPt1, c->Pt1(), FCenter));
    }
    if (!c->Pt2().Equals(FPt2)) {
        rest.Add(std::make_shared<TgArc>(c->Pt2(), FPt2, FCenter));
    }
    return rest.AsShape();
}

// Distance is filled in whatever the result, and is measured to the full circle: at radius 5,
// points 8 and 2 from the centre both give 3. The result tells whether the nearest point of the
// circle lies on the arc itself.
bool TgArc::DistanceToPoint(const TgPoint& P, double& Distance) const
{
    Distance = std::fabs(P.Distance(FCenter) - FRadius);
    return PointOnArc(ProjectPointToArc(P, *this), *this, kBelongTolerance);
}

IgGroupPtr TgArc::Divide(const TgPointList* Pts) const
{
    TgPointList points = DividingPoints(Pts);
    if (points.Count() == 0) {
        return nullptr;
    }
    // The pieces join neighbouring points, so the points must first be in order along the arc from
    // Pt1.
    points.SortAsArc(FPt1, FCenter);
    return PiecesGroup(
        points, [this](const TgPoint& a, const TgPoint& b) { return std::make_shared<TgArc>(a, b, FCenter); });
}

void TgArc::DoTransform(const TTransform& aTransform)
{
    FCenter = TransformPoint(aTransform, FCenter);
    FPt1 = TransformPoint(aTransform, FPt1);
    FPt2 = TransformPoint(aTransform, FPt2);
    // The transformation may scale, so radius and arc height are measured again from the moved
    // points.
    RecalcRadius();
}

IgShapePtr TgArc::GetCommonPart(const IgShapePtr& WithShape)
{
    if (!WithShape || WithShape->ShapeId() != shArc) {
        return nullptr;
    }
    const IgArcPtr a = AsArc(WithShape);
    // Written as a negated <= so that a NaN radius is rejected too; a plain > would let it
    // through. The centre test below works in the same way.
    if (!(std::fabs(a->Radius() - FRadius) <= kPointOnTolerance)) {
        return nullptr;
    }
    if (!(FCenter.Distance(a->Center()) <= kPointOnTolerance)) {
        return nullptr;
    }
    // The common part starts at whichever start lies on the other arc, with this arc's own start
    // preferred; the end is chosen likewise. If neither qualifies, the arcs do not overlap.
    TgPoint start;
    if (PointOnArc(FPt1, *a, kPointOnTolerance)) {
        start = FPt1;
    } else if (PointOnArc(a->Pt1(), *this, kPointOnTolerance)) {
        start = a->Pt1();
    } else {
        return nullptr;
    }
    TgPoint end;
    if (PointOnArc(FPt2, *a, kPointOnTolerance)) {
        end = FPt2;
    } else if (PointOnArc(a->Pt2(), *this, kPointOnTolerance)) {
        end = a->Pt2();
    } else {
        return nullptr;
    }
    // Arcs that merely touch end to start have one common point, which is no stretch.
    if (start.Equals(end)) {
        return nullptr;
    }
    // The result is drawn about this arc's centre, even when the other centre differs within the
    // tolerance.
    return std::make_shared<TgArc>(start, end, FCenter);
}

// The polyline is kept from call to call and rebuilt when FChanged is set. Callers get a copy, so
// editing it does not affect the arc.
TgPointList TgArc::GetPoints()
{
    if (!FPts || FChanged) {
        FPts.emplace();
        ArcPolyline(FCenter, FPt1, FPt2, &*FPts, 20, FRadius);
    }
    return *FPts;
}

bool TgArc::IsBelongTo(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    if (auto group = std::dynamic_pointer_cast<IgGroup>(Shape)) {
        return BelongsToAPart(*group);
    }
    if (Shape->ShapeId() != shArc) {
        return false;
    }
    const IgArc& a = *AsArc(Shape);
    // Two ends on the other arc would also fit an arc running the other way round between them, so
    // the middle point is tested as well.
    return PointOnArc(FPt1, a, kBelongTolerance) && PointOnArc(FPt2, a, kBelongTolerance)
        && PointOnArc(MiddlePoint(), a, kBelongTolerance);
}

bool TgArc::IsConnected(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    if (Shape->ShapeId() == shGroup) {
        return Shape->IsConnected(Self());
    }
    // Besides a shared end, an end of Shape lying on this arc within 0.1 counts as a connection.
    return SharesAnEnd(*Shape) || PointOnArcByEnds(Shape->Pt1(), FPt1, FPt2, kConnectTolerance, FCenter)
        || PointOnArcByEnds(Shape->Pt2(), FPt1, FPt2, kConnectTolerance, FCenter);
}

bool TgArc::IsEqual(const IgShapePtr& Shape) const
{
    if (!Shape || Shape->ShapeId() != shArc) {
        return false;
    }
    // The same two ends fit circles of many radii, so the centre has to agree too.
    if (!FCenter.Equals(AsArc(Shape)->Center())) {
        return false;
    }
    return HasSameEnds(*Shape);
}

namespace {

// Removes the points that equal one of the given ends.
void DropEnds(TgPointList& points, std::initializer_list<TgPoint> ends)
{
    // Runs from the back so that a deletion does not shift points still to be visited. The break
    // is needed because index i no longer names the deleted point.
    for (int i = points.Count() - 1; i >= 0; --i) {
        for (const TgPoint& e : ends) {
            if (points[i].Equals3D(e)) {
                points.Delete(i);
                break;
            }
        }
    }
}

// Crossing points of an arc with a segment or another arc, away from all their ends.
TgPointList ArcCrossings(const TgArc& arc, const IgShapePtr& shape, double onArcTol, double onSegmentTol)
{
    TgPointList found;
    if (shape->ShapeId() == shLine) {
        const TgPoint a = shape->Pt1();
        const TgPoint b = shape->Pt2();
        TgPointList points;
        LineCircleIntersection(a, b, arc.Center(), points, arc.Radius());
        for (const TgPoint& p : points) {
            if (PointOnArc(p, arc, onArcTol) && IsNearSegment(p, a, b, onSegmentTol)) {
                found.Add(p);
            }
        }
        DropEnds(found, {a, b, arc.Pt1(), arc.Pt2()});
    } else if (shape->ShapeId() == shArc) {
        const IgArc& other = *AsArc(shape);
        TgPointList points;
        CircleIntersection(arc.Center(), other.Center(), points, arc.Radius(), other.Radius());
        for (const TgPoint& p : points) {
            if (PointOnArc(p, arc, kBelongTolerance) && PointOnArc(p, other, kBelongTolerance)) {
                found.Add(p);
            }
        }
        DropEnds(found, {arc.Pt1(), arc.Pt2(), other.Pt1(), other.Pt2()});
    }
    return found;
}

} // namespace

// A meeting at an end of either shape is not an intersection, because ArcCrossings drops it.
// Points is written only when the result comes from this method and is true; a group answers for
// itself with the roles exchanged.
bool TgArc::IsIntersect(const IgShapePtr& Shape, TgPointList* Points)
{
    if (!Shape) {
        return false;
    }
    if (Shape->ShapeId() == shGroup) {
        return Shape->IsIntersect(Self(), Points);
    }
    if (Shape->ShapeId() != shLine && Shape->ShapeId() != shArc) {
        return false;
    }
    const TgPointList found = ArcCrossings(*this, Shape, kPointOnTolerance, kPointOnTolerance);
    if (found.Count() == 0) {
        return false;
    }
    if (Points != nullptr) {
        *Points = found;
    }
    return true;
}

// Stricter than IsIntersect for segments: a crossing may lie 1 unit off the arc or segment instead
// of 10.
bool TgArc::IsIntersect2(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    if (Shape->ShapeId() == shGroup) {
        return Shape->IsIntersect(Self(), nullptr);
    }
    if (Shape->ShapeId() != shLine && Shape->ShapeId() != shArc) {
        return false;
    }
    return ArcCrossings(*this, Shape, kBelongTolerance, kBelongTolerance).Count() > 0;
}

bool TgArc::IsPointOn(const TgPoint& Pt) const
{
    return PointOnArc(Pt, *this, kPointOnTolerance);
}

// Compares how far apart the starts, the ends and the centres are; all three must agree within 1.
// An arc and its copy shifted by 5 give 5 three times.
bool TgArc::IsParallel(const IgShapePtr& Shape)
{
    if (!Shape || Shape->ShapeId() != shArc) {
        return false;
    }
    const double d1 = FPt1.Distance(Shape->Pt1());
    const double d2 = FPt2.Distance(Shape->Pt2());
    return std::fabs(d1 - d2) <= kBelongTolerance
        && std::fabs(d1 - FCenter.Distance(AsArc(Shape)->Center())) <= kBelongTolerance;
}

IgShapePtr TgArc::Join(const IgShapePtr& Shape)
{
    if (!Shape || Shape->ShapeId() != shArc) {
        return nullptr;
    }
    if (Shape->IsBelongTo(Self())) {
        return Self();
    }
    // Arcs run one way, so they can be joined only where one ends and the other starts: 0°–40° and
    // 40°–90° become 0°–90°, whichever of them is this arc.
    TgPoint from;
    TgPoint to;
    if (FPt2.Equals(Shape->Pt1())) {
        from = FPt1;
        to = Shape->Pt2();
    } else if (Shape->Pt2().Equals(FPt1)) {
        from = Shape->Pt1();
        to = FPt2;
    } else {
        return nullptr;
    }
    const TgPoint checks[] = {MiddlePoint(), Shape->MiddlePoint(), FPt1, FPt2, Shape->Pt1(), Shape->Pt2()};
    // The two centres may differ slightly, so each is tried in turn, this arc's first. A candidate
    // is taken only if both middles and all four ends lie on it within 10.
    for (const TgPoint& center : {FCenter, AsArc(Shape)->Center()}) {
        auto candidate = std::make_shared<TgArc>(from, to, center);
        bool accepted = true;
        for (const TgPoint& p : checks) {
            accepted = accepted && candidate->IsPointOn(p);
        }
        if (accepted) {
            candidate->SetHeight(FHeight);
            return candidate;
        }
    }
    return nullptr;
}

double TgArc::Length() const
{
    // Equal ends count as no arc rather than a full circle, and an end at the centre gives no
    // direction to measure an angle from.
    if (FPt1.Equals(FPt2) || FPt1.Equals(FCenter) || FPt2.Equals(FCenter)) {
        return 0.0;
    }
    const double between = AngleBetween(FPt1, FCenter, FPt2);
    // An end without coordinates has no direction: no length rather than a huge one.
    if (!(between <= kTwoPi)) {
        return 0.0;
    }
    // The angle is subtracted from the full turn to get the arc's own sweep: 3π/2 leaves π/2,
    // which at radius 10 is about 15.7.
    return FRadius * (kTwoPi - between);
}

TgPoint TgArc::MiddlePoint() const
{
    const TgPoint m = MidPoint(FPt1, FPt2);
    if (m.Equals(FCenter)) {
        return PerpendicularPoint(m, FPt2, -FRadius);
    }
    return PointTowards(FCenter, m, FRadius);
}

TgPoint TgArc::ProjectPoint(const TgPoint& P) const
{
    if (!P.IsValid()) {
        return P;
    }
    return ProjectPointToArc(P, *this);
}

// Swapping the ends, harmless for a segment, would turn an arc into its complement, so each call
// throws EGeometryError and leaves the arc untouched.
void TgArc::Turn()
{
    throw EGeometryError(QStringLiteral("TgArc.Turn - разворот дуги запрещён!"));
}

void TgArc::PerpendMove(double Distance)
{
    const TgPoint p1 = PerpendicularPoint(FPt1, FPt2, Distance);
    // Seen from Pt2 the chord points the other way, so the sign is reversed to move both ends to
    // the same side.
    const TgPoint p2 = PerpendicularPoint(FPt2, FPt1, -Distance);
    // The centre takes the same shift as Pt1, and must do so before FPt1 is overwritten, since the
    // shift is computed from its old position.
    FCenter.X0 += p1.X0 - FPt1.X0;
    FCenter.Y0 += p1.Y0 - FPt1.Y0;
    FPt1 = p1;
    FPt2 = p2;
    RecalcRadius();
}
