#pragma once
// The two value records of the wall geometry: a point with an optional third coordinate
// and an axis-parallel box. Coordinates carry the caller's length unit (the exchange
// import works in millimetres), angles are radians, and every test for equal coordinates
// uses one tolerance, CoordTolerance, as a strict comparison.

#include <QPoint>
#include <QString>

#include <limits>
#include <numbers>
#include <stdexcept>

// Two coordinates closer than this (strictly) are the same.
inline constexpr double CoordTolerance = 0.0999;
// Directions closer than half a degree are snapped together.
inline constexpr double AngleSnap = std::numbers::pi / 360;
// The quiet NaN that marks a missing coordinate.
inline constexpr double GeomNaN = std::numeric_limits<double>::quiet_NaN();

// A failure of a shape operation that is refused or not available.
class EGeometryError : public std::runtime_error {
public:
    explicit EGeometryError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

struct TgPoint {
    double X0 = 0;
    double Y0 = 0;
    // NaN marks a two-dimensional point.
    double Z0 = 0;

    static TgPoint GPoint(double X, double Y, double Z) { return TgPoint {X, Y, Z}; }

    // Sums and differences snap X and Y below CoordTolerance to 0; Z counts only when
    // both points are 3-D, else it is NaN.
    TgPoint Add3D(const TgPoint& aPt) const;
    TgPoint Subtract3D(const TgPoint& aPt) const;
    double Distance(const TgPoint& ToPoint) const;
    // 0 when either point is invalid; Z counts only when both points are 3-D.
    double Distance3D(const TgPoint& ToPoint) const;
    bool Equals(const TgPoint& Pt) const;
    bool Equals3D(const TgPoint& Pt) const;
    // Direction angle of self → SecondPt in −π … π (π, not −π, on the negative X axis),
    // axis-parallel within CoordTolerance snapped to the axis.
    double GetCorner(const TgPoint& SecondPt) const;
    // Point at Length from self in the direction Angle; its Z0 is 0.
    TgPoint GetLinePoint(double Angle, double Length) const;
    TgPoint GetLinePoint(const TgPoint& LineEnd, double Length) const;
    TgPoint GetNearestPoint2D(const TgPoint& Pt1, const TgPoint& Pt2) const;
    TgPoint GetTopLeftPoint(const TgPoint& aPoint) const;
    bool Is3D() const;
    bool IsValid() const;
    bool IsPointTopLeft(const TgPoint& aPoint) const;
    bool IsPointTopRight(const TgPoint& aPoint) const;
    bool IsPointBottomLeft(const TgPoint& aPoint) const;
    bool IsVertical(const TgPoint& aPoint) const;
    void Move(double dX, double dY);
    TgPoint Move2(double dX, double dY) const;
    // Projection onto the line through LineA and LineB; InvalidPoint when they coincide.
    TgPoint ProjectPointToLine(const TgPoint& LineA, const TgPoint& LineB) const;
    void Scale3D(double Coeff);
    void Swap(TgPoint& Pt);
    // Rounded to whole numbers, ties to even; std::range_error outside the 32-bit range.
    QPoint ToPoint() const;
};

struct TgRect {
    double Xmin = 0;
    double Ymin = 0;
    double Zmin = 0;
    double Xmax = 0;
    double Ymax = 0;
    double Zmax = 0;

    TgPoint XYmin() const { return TgPoint {Xmin, Ymin, Zmin}; }
    TgPoint XYmax() const { return TgPoint {Xmax, Ymax, Zmax}; }
    void SetXYmin(const TgPoint& p);
    void SetXYmax(const TgPoint& p);

    double Width() const { return Xmax - Xmin; }
    double Height() const { return Ymax - Ymin; }
    double Diagonal() const;
    // Half the extents, not offset by the minimum corner; Z0 is NaN.
    TgPoint Center() const;
    bool Equals(const TgRect& aRect) const;
    bool HasPoint(const TgPoint& Pt) const;
    bool IsInside(const TgPoint& Pt, bool ConsiderBorder) const;
    // Grows the box in X and Y to hold a valid point; a NaN bound takes the point's value.
    void Union(const TgPoint& Pt);
    void Union(const TgRect& aRect);
};

inline constexpr TgPoint InvalidPoint {GeomNaN, GeomNaN, GeomNaN};
inline constexpr TgRect InvalidRect {GeomNaN, GeomNaN, 0, GeomNaN, GeomNaN, 0};
inline constexpr TgRect ZeroRect {0, 0, 0, 0, 0, 0};

TgPoint MakeTgPoint(double X, double Y, double Z);
// Note the parameter order, which differs from the field order.
TgRect MakeTgRect(double Xmin, double Ymin, double Xmax, double Ymax, double Zmin, double Zmax);
bool SameTgRect(const TgRect& A, const TgRect& B);
bool StrictlyBetween(double V, double A, double B);
// Between the bounds, or within CoordTolerance (exclusive) of either.
bool ValueBetween(double V, double A, double B);
// Into 0 … 2π; within AngleSnap of a full turn gives exactly 0. An infinite angle has no
// direction and gives NaN.
double NormalizeAngle(double A);
// Into −π … π; within CoordTolerance of π gives π.
double NormalizeAnglePi(double A);
