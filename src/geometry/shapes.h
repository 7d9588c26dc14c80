#pragma once
// The outline of a wall in the plane as shapes: straight segments (TgLine), circular arcs
// (TgArc) and groups of shapes (TgGroup), held through shared references to IgShape and
// cast between IgShape, IgLine, IgArc and IgGroup with std::dynamic_pointer_cast.
//
// The exchange import turns every wall of a floor into a segment or an arc and asks each
// pair of walls of different rooms for their common part (GetCommonPart) and its Length.
// Tolerances: CoordTolerance for equal points, 10 for a point on a shape and for the
// common part, 1 for one shape lying on another and for parallel segments, 0.1 for
// connected shapes.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "geometry/geometry_types.h"
#include "geometry/point_list.h"

// The ordinal order decides which of two shapes handles a mixed operation: the shape of
// the higher kind.
enum TShapeId { shLine, shArc, shEndlessLine, shGroup };

struct TTransform {
    double ScaleX = 1;
    double ScaleY = 1;
    TgPoint RefPoint {0, 0, 0};
    double RotateSin = 0;
    double RotateCos = 1;
    // Only the switch for the rotation, which uses RotateSin and RotateCos.
    double RotateAngle = 0;
    double MoveX = 0;
    double MoveY = 0;
};

class IgShape;
class IgLine;
class IgArc;
class IgGroup;
using IgShapePtr = std::shared_ptr<IgShape>;
using IgLinePtr = std::shared_ptr<IgLine>;
using IgArcPtr = std::shared_ptr<IgArc>;
using IgGroupPtr = std::shared_ptr<IgGroup>;

class IgShape : public std::enable_shared_from_this<IgShape> {
public:
    virtual ~IgShape() = default;

    virtual TgRect BoundRect() const = 0;
    virtual IgShapePtr Clone() const = 0;
    virtual bool ConnectTo(const IgShapePtr& Shape) = 0;
    // What remains of self without Shape; nullptr when nothing remains.
    virtual IgShapePtr Difference(const IgShapePtr& Shape) = 0;
    virtual bool DistanceToPoint(const TgPoint& P, double& Distance) const = 0;
    virtual IgGroupPtr Divide(const TgPointList* Pts) const = 0;
    virtual void DoTransform(const TTransform& aTransform) = 0;
    // The stretch both shapes cover; nullptr when there is none.
    virtual IgShapePtr GetCommonPart(const IgShapePtr& WithShape) = 0;
    virtual QString Data() const = 0;
    virtual TgPointList GetPoints() = 0;
    // Self lies on Shape.
    virtual bool IsBelongTo(const IgShapePtr& Shape) = 0;
    virtual bool IsConnected(const IgShapePtr& Shape) = 0;
    virtual bool IsEqual(const IgShapePtr& Shape) const = 0;
    // Points, when given, receives the intersection points.
    virtual bool IsIntersect(const IgShapePtr& Shape, TgPointList* Points) = 0;
    virtual bool IsIntersect2(const IgShapePtr& Shape) = 0;
    virtual bool IsPointOn(const TgPoint& Pt) const = 0;
    virtual bool IsParallel(const IgShapePtr& Shape) = 0;
    virtual bool IsShapeInside(const IgShapePtr& Shape) = 0;
    virtual IgShapePtr Join(const IgShapePtr& Shape) = 0;
    virtual double Length() const = 0;
    virtual double Length2D() const = 0;
    virtual TgPoint MiddlePoint() const = 0;
    virtual TgPoint ProjectPoint(const TgPoint& P) const = 0;
    virtual void Turn() = 0;
    virtual void SetData(const QString& Value) = 0;
    virtual TShapeId ShapeId() const = 0;
    virtual double Height() const = 0;
    virtual TgPoint Pt1() const = 0;
    virtual TgPoint Pt2() const = 0;
    virtual void SetHeight(double Value) = 0;
    virtual void SetPt1(const TgPoint& Value) = 0;
    virtual void SetPt2(const TgPoint& Value) = 0;
};

class IgLine : public virtual IgShape {
public:
    virtual double GetLineDistance(const IgLinePtr& aLine) = 0;
    virtual void MoveToPoint(const TgPoint& aPoint) = 0;
    // Shifts the line by Distance to the right of its direction.
    virtual void PerpendMove(double Distance) = 0;
    virtual void Enlarge(double Delta) = 0;
};

class IgArc : public virtual IgLine {
public:
    virtual TgPoint Center() const = 0;
    virtual void SetCenter(const TgPoint& Value) = 0;
    virtual double Radius() const = 0;
    virtual void SetRadius(double Value) = 0;
    virtual void ChangeRadius(double Delta) = 0;
    virtual bool IsClockWise() const = 0;
};

class IgGroup : public virtual IgShape {
public:
    virtual int AddPart(const IgShapePtr& aPart) = 0;
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    virtual void DeletePart(int Index) = 0;
    virtual IgShapePtr Parts(int Index) const = 0;
    virtual void InsertPart(int Index, const IgShapePtr& aPart) = 0;
    virtual void SetParts(int Index, const IgShapePtr& Value) = 0;
};

// The data every shape carries along: a free text and a height (e.g. the wall height).
class TgShape : public virtual IgShape {
public:
    QString Data() const override { return FData; }
    void SetData(const QString& Value) override { FData = Value; }
    double Height() const override { return FHeight; }
    void SetHeight(double Value) override { FHeight = Value; }
    bool IsShapeInside(const IgShapePtr&) override { return false; }
    double Length2D() const override { return Length(); }

protected:
    IgShapePtr Self() { return shared_from_this(); }

    QString FData;
    double FHeight = 0;
};

class TgLine : public TgShape, public virtual IgLine {
public:
    TgLine() = default;
    TgLine(const TgPoint& aPt1, const TgPoint& aPt2);
    // Copies the ends only, not Data and Height.
    explicit TgLine(const IgLinePtr& aSource);

    TgRect BoundRect() const override;
    IgShapePtr Clone() const override;
    bool ConnectTo(const IgShapePtr& Shape) override;
    IgShapePtr Difference(const IgShapePtr& Shape) override;
    bool DistanceToPoint(const TgPoint& P, double& Distance) const override;
    IgGroupPtr Divide(const TgPointList* Pts) const override;
    void DoTransform(const TTransform& aTransform) override;
    IgShapePtr GetCommonPart(const IgShapePtr& WithShape) override;
    TgPointList GetPoints() override;
    bool IsBelongTo(const IgShapePtr& Shape) override;
    bool IsConnected(const IgShapePtr& Shape) override;
    bool IsEqual(const IgShapePtr& Shape) const override;
    bool IsIntersect(const IgShapePtr& Shape, TgPointList* Points) override;
    bool IsIntersect2(const IgShapePtr& Shape) override;
    bool IsPointOn(const TgPoint& Pt) const override;
    bool IsParallel(const IgShapePtr& Shape) override;
    IgShapePtr Join(const IgShapePtr& Shape) override;
    double Length() const override;
    double Length2D() const override;
    TgPoint MiddlePoint() const override;
    TgPoint ProjectPoint(const TgPoint& P) const override;
    void Turn() override;
    TShapeId ShapeId() const override { return shLine; }
    TgPoint Pt1() const override { return FPt1; }
    TgPoint Pt2() const override { return FPt2; }
    void SetPt1(const TgPoint& Value) override { FPt1 = Value; }
    void SetPt2(const TgPoint& Value) override { FPt2 = Value; }

    double GetLineDistance(const IgLinePtr& aLine) override;
    void MoveToPoint(const TgPoint& aPoint) override;
    void PerpendMove(double Distance) override;
    void Enlarge(double Delta) override;

    // Slope; 2147483647 for a vertical line, 0 below CoordTolerance.
    double K() const;
    // Intercept with the Y axis.
    double B() const;
    // Y of the line at X; Def for a vertical line.
    double Y(double X, double Def) const;
    // X of the line at Y; Def for a horizontal line.
    double X(double Y, double Def) const;
    bool IsVertical() const;
    bool IsHorizontal() const;

protected:
    // What a segment and an arc do alike.

    // What remains of self once each part of aGroup is taken away in turn.
    IgShapePtr DifferenceWithGroup(const IgShapePtr& aGroup);
    // Self lies on one of the parts of aGroup.
    bool BelongsToAPart(const IgGroup& aGroup);
    // aShape has the same ends as self, in either order.
    bool HasSameEnds(const IgShape& aShape) const;
    // An end of aShape is an end of self.
    bool SharesAnEnd(const IgShape& aShape) const;
    // The points of Pts that lie on self away from its ends, without repeats, and then
    // both ends; empty when none of Pts divides self.
    TgPointList DividingPoints(const TgPointList* Pts) const;
    // The pieces aPiece makes between consecutive points, as a group; the group and every
    // piece carry self's Data.
    IgGroupPtr PiecesGroup(
        const TgPointList& aPoints, const std::function<IgShapePtr(const TgPoint&, const TgPoint&)>& aPiece) const;

    TgPoint FPt1 {0, 0, 0};
    TgPoint FPt2 {0, 0, 0};
};

class TgArc : public TgLine, public virtual IgArc {
public:
    TgArc() = default;
    TgArc(const TgPoint& aPt1, const TgPoint& aPt2, const TgPoint& aCenter);

    TgRect BoundRect() const override;
    IgShapePtr Clone() const override;
    bool ConnectTo(const IgShapePtr& Shape) override;
    IgShapePtr Difference(const IgShapePtr& Shape) override;
    bool DistanceToPoint(const TgPoint& P, double& Distance) const override;
    IgGroupPtr Divide(const TgPointList* Pts) const override;
    void DoTransform(const TTransform& aTransform) override;
    IgShapePtr GetCommonPart(const IgShapePtr& WithShape) override;
    TgPointList GetPoints() override;
    bool IsBelongTo(const IgShapePtr& Shape) override;
    bool IsConnected(const IgShapePtr& Shape) override;
    bool IsEqual(const IgShapePtr& Shape) const override;
    bool IsIntersect(const IgShapePtr& Shape, TgPointList* Points) override;
    bool IsIntersect2(const IgShapePtr& Shape) override;
    bool IsPointOn(const TgPoint& Pt) const override;
    bool IsParallel(const IgShapePtr& Shape) override;
    IgShapePtr Join(const IgShapePtr& Shape) override;
    double Length() const override;
    double Length2D() const override { return Length(); }
    TgPoint MiddlePoint() const override;
    TgPoint ProjectPoint(const TgPoint& P) const override;
    // An arc always runs counter-clockwise from Pt1 to Pt2: it cannot be reversed.
    void Turn() override;
    TShapeId ShapeId() const override { return shArc; }
    void SetPt1(const TgPoint& Value) override;
    void SetPt2(const TgPoint& Value) override;
    void PerpendMove(double Distance) override;

    TgPoint Center() const override { return FCenter; }
    void SetCenter(const TgPoint& Value) override;
    double Radius() const override { return FRadius; }
    void SetRadius(double Value) override { ChangeRadius(Value - FRadius); }
    void ChangeRadius(double Delta) override;
    bool IsClockWise() const override;

    double ArcHeight() const { return FArcHeight; }
    // Keeps the ends and moves the centre so that the arc rises ArcHeight above its chord.
    void SetArcHeight(double Value);

private:
    void RecalcRadius();
    void RecalcCenter();

    double FRadius = 0;
    TgPoint FCenter {0, 0, 0};
    double FArcHeight = 0;
    std::optional<TgPointList> FPts;
    bool FChanged = false;
};

class TgShapeList;

class TgGroup : public TgShape, public virtual IgGroup {
public:
    TgGroup();
    ~TgGroup() override;

    int AddPart(const IgShapePtr& aPart) override;
    void Clear() override;
    int Count() const override;
    void DeletePart(int Index) override;
    IgShapePtr Parts(int Index) const override;
    void InsertPart(int Index, const IgShapePtr& aPart) override;
    void SetParts(int Index, const IgShapePtr& Value) override;

    TgRect BoundRect() const override;
    IgShapePtr Clone() const override;
    bool ConnectTo(const IgShapePtr& Shape) override;
    IgShapePtr Difference(const IgShapePtr& Shape) override;
    bool DistanceToPoint(const TgPoint& P, double& Distance) const override;
    IgGroupPtr Divide(const TgPointList* Pts) const override;
    void DoTransform(const TTransform& aTransform) override;
    IgShapePtr GetCommonPart(const IgShapePtr& WithShape) override;
    TgPointList GetPoints() override;
    bool IsBelongTo(const IgShapePtr& Shape) override;
    bool IsConnected(const IgShapePtr& Shape) override;
    bool IsEqual(const IgShapePtr& Shape) const override;
    bool IsIntersect(const IgShapePtr& Shape, TgPointList* Points) override;
    bool IsIntersect2(const IgShapePtr& Shape) override;
    bool IsPointOn(const TgPoint& Pt) const override;
    bool IsParallel(const IgShapePtr& Shape) override;
    bool IsShapeInside(const IgShapePtr& Shape) override;
    IgShapePtr Join(const IgShapePtr& Shape) override;
    double Length() const override;
    double Length2D() const override;
    TgPoint MiddlePoint() const override;
    TgPoint ProjectPoint(const TgPoint& P) const override;
    void Turn() override;
    TShapeId ShapeId() const override { return shGroup; }
    TgPoint Pt1() const override;
    TgPoint Pt2() const override;
    void SetPt1(const TgPoint& Value) override;
    void SetPt2(const TgPoint& Value) override;

private:
    std::unique_ptr<TgShapeList> FParts;
};

// Free functions of the shapes. Lengths are 2-D unless said.

// Distance D from P to the line AB and whether P projects within the segment (a
// parameter within 0.00001 of the start counts as the start). For a degenerate segment
// the result is false and D is the distance to A.
bool PointToSegment(const TgPoint& P, const TgPoint& A, const TgPoint& B, double& D);
bool IsNearSegment(const TgPoint& P, const TgPoint& A, const TgPoint& B, double Tol);
TgPoint MidPoint(const TgPoint& A, const TgPoint& B);
// As TgPoint::GetLinePoint, with a NaN Z.
TgPoint PolarPoint(const TgPoint& P, double Angle, double Length);
TgPoint PointTowards(const TgPoint& P, const TgPoint& Q, double Length);
// The point at the signed distance d to the right of the direction P → Q.
TgPoint PerpendicularPoint(const TgPoint& P, const TgPoint& Q, double d);
bool IsClockwiseTurn(const TgPoint& A, const TgPoint& M, const TgPoint& B);
bool SegmentIntersection(
    const TgPoint& A1, const TgPoint& A2, const TgPoint& B1, const TgPoint& B2, TgPoint& Pt, double Tol);
// Intersection of the infinite lines; InvalidPoint for parallel lines.
TgPoint LineIntersection(const TgPoint& A1, const TgPoint& A2, const TgPoint& B1, const TgPoint& B2);
TgPoint TransformPoint(const TTransform& aTransform, const TgPoint& P);

// Clockwise angle from the direction C → P1 to C → P2 in 0 … 2π; 2147483647 when a point
// has no coordinates.
double AngleBetween(const TgPoint& P1, const TgPoint& C, const TgPoint& P2);
bool PointOnArc(const TgPoint& P, const IgArc& Arc, double Tol);
bool PointOnArcByEnds(const TgPoint& P, const TgPoint& A, const TgPoint& B, double Tol, const TgPoint& C);
TgPoint ProjectPointToArc(const TgPoint& P, const IgArc& Arc);
// N points along the arc from P1 to P2 about C at radius R, fewer where the steps would
// be shorter than about 10.
void ArcPolyline(const TgPoint& C, const TgPoint& P1, const TgPoint& P2, TgPointList* List, int N, double R);
// The meeting points of two circles: none, one (tangent) or two (the one to the right of
// C1 → C2 first).
bool CircleIntersection(const TgPoint& C1, const TgPoint& C2, TgPointList& List, double R1, double R2);
bool LineCircleIntersection(const TgPoint& A, const TgPoint& B, const TgPoint& C, TgPointList& List, double R);
