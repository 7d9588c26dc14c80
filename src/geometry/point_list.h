#pragma once
// An ordered list of points with polygon operations and three orderings. Points are
// copied in and out; an index outside the list raises std::out_of_range.

#include <QString>

#include <vector>

#include "geometry/geometry_types.h"

// 0 when a and b agree within max(min(|a|, |b|)·1e-12, 1e-12), else −1 or 1.
int CompareValue(double a, double b);

class TgPointList {
public:
    // Y descending, then X ascending.
    struct TgPointDownRightComparer {
        int Compare(const TgPoint& Left, const TgPoint& Right) const;
    };
    // Nearest to the base point first.
    struct TgPointDistanceComparer {
        TgPoint FBasePt;
        int Compare(const TgPoint& Left, const TgPoint& Right) const;
    };
    // By the direction from the point to the arc's centre, counted from the arc's start.
    struct TgPointCornerComparer {
        TgPoint FArcStart;
        TgPoint FArcCenter;
        int Compare(const TgPoint& Left, const TgPoint& Right) const;
    };

    TgPointList() = default;
    TgPointList(std::initializer_list<TgPoint> points)
        : m_points(points)
    {
    }

    int Count() const { return static_cast<int>(m_points.size()); }
    const TgPoint& Items(int Index) const { return m_points.at(static_cast<size_t>(Index)); }
    void SetItems(int Index, const TgPoint& Value) { m_points.at(static_cast<size_t>(Index)) = Value; }
    const TgPoint& operator[](int Index) const { return Items(Index); }
    int Add(const TgPoint& Value);
    void Insert(int Index, const TgPoint& Value);
    void Delete(int Index);
    void Clear() { m_points.clear(); }
    auto begin() const { return m_points.begin(); }
    auto end() const { return m_points.end(); }

    void SortToDownRight();
    void SortByDistance(const TgPoint& APoint);
    void SortAsArc(const TgPoint& ArcStart, const TgPoint& ArcCenter);
    // First index whose point Equals3D Value; −1.
    int IndexOf(const TgPoint& Value) const;
    // Every later point that Equals an earlier one is deleted.
    void RemoveDuplicates();
    void InvertOrder();
    TgPoint FirstPoint() const;
    TgPoint LastPoint() const;
    // The neighbours of Index, continuing at the other end of the list.
    TgPoint NextPoint(int Index) const;
    TgPoint PrevPoint(int Index) const;
    int TopLeftPointIndex() const;
    TgPoint TopLeftPoint() const;
    double Area() const;
    TgPoint Center() const;
    bool IsConvex() const;
    QString Text() const;
    // Four lines per edge; false when the file cannot be written.
    bool SaveToFile(const QString& aFileName) const;

private:
    template <typename Comparer> void SortWith(const Comparer& comparer);

    std::vector<TgPoint> m_points;
};
