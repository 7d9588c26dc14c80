/*
 * Keeps an ordered list of points that serves either as a loose set to sort or as the outline of a
 * polygon. The sorts hand a comparer to SortWith, and the comparers go through CompareValue, so
 * values that differ only by rounding tie and keep their order. Area, IsConvex, NextPoint and
 * PrevPoint treat the list as closed, joining the last point to the first. They do not sort, so
 * the points must already stand in walking order.
 */
#include "geometry/point_list.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

bool Small(double v)
{
    return std::fabs(v) < CoordTolerance;
}

// Up to 15 significant digits with a decimal comma: 1.5 becomes "1,5".
QString NumberText(double v)
{
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Signed offset of v from the line of the edge a–b: in X for a vertical edge, else in Y.
double EdgeOffset(const TgPoint& a, const TgPoint& b, const TgPoint& v)
{
    // A vertical edge has no slope to divide by, hence the switch to X. Offsets are therefore
    // comparable only for the same edge.
    if (Small(b.X0 - a.X0)) {
        return v.X0 - a.X0;
    }
    const double k = (b.Y0 - a.Y0) / (b.X0 - a.X0);
    return v.Y0 - (a.Y0 + k * (v.X0 - a.X0));
}

} // namespace

int CompareValue(double a, double b)
{
    // The tolerance grows with the smaller magnitude: at 1,000,000 it is about 1e-6, so a
    // difference of 5e-7 is a tie. A NaN fails both comparisons and gives 1 in either order.
    const double tolerance = std::fmax(std::fmin(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
    if (std::fabs(a - b) <= tolerance) {
        return 0;
    }
    return a < b ? -1 : 1;
}

int TgPointList::TgPointDownRightComparer::Compare(const TgPoint& Left, const TgPoint& Right) const
{
    // The operands are swapped to put the larger Y first; X decides only when the Y values tie.
    const int c = CompareValue(Right.Y0, Left.Y0);
    return c != 0 ? c : CompareValue(Left.X0, Right.X0);
}

int TgPointList::TgPointDistanceComparer::Compare(const TgPoint& Left, const TgPoint& Right) const
{
    return CompareValue(FBasePt.Distance3D(Left), FBasePt.Distance3D(Right));
}

int TgPointList::TgPointCornerComparer::Compare(const TgPoint& Left, const TgPoint& Right) const
{
    // Counted counter-clockwise from the start, so an arc across the zero direction keeps
    // its order.
    const double start = NormalizeAngle(FArcStart.GetCorner(FArcCenter));
    const auto fromStart = [this, start](const TgPoint& p) {
        // Directions before the start get a full turn added. With the start at 350°, a point at
        // 355° counts as 5° and one at 10° as 20°, so they stay in arc order.
        const double turn = NormalizeAngle(p.GetCorner(FArcCenter)) - start;
        return turn < 0 ? turn + 2 * std::numbers::pi : turn;
    };
    return CompareValue(fromStart(Left), fromStart(Right));
}

template <typename Comparer> void TgPointList::SortWith(const Comparer& comparer)
{
    // The comparers carry a tolerance (and NaN coordinates compare unordered), so they
    // are no strict weak ordering; a merge sort stays within the list whatever they say.
    std::stable_sort(m_points.begin(), m_points.end(),
        [&comparer](const TgPoint& l, const TgPoint& r) { return comparer.Compare(l, r) < 0; });
}

int TgPointList::Add(const TgPoint& Value)
{
    m_points.push_back(Value);
    return Count() - 1;
}

void TgPointList::Insert(int Index, const TgPoint& Value)
{
    // Index equal to Count() is allowed and appends.
    if (Index < 0 || Index > Count()) {
        throw std::out_of_range("TgPointList.Insert: index out of range");
    }
    m_points.insert(m_points.begin() + Index, Value);
}

void TgPointList::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) {
        throw std::out_of_range("TgPointList.Delete: index out of range");
    }
    m_points.erase(m_points.begin() + Index);
}

void TgPointList::SortToDownRight()
{
    if (Count() > 1) {
        SortWith(TgPointDownRightComparer {});
    }
}

void TgPointList::SortByDistance(const TgPoint& APoint)
{
    SortWith(TgPointDistanceComparer {APoint});
}

void TgPointList::SortAsArc(const TgPoint& ArcStart, const TgPoint& ArcCenter)
{
    SortWith(TgPointCornerComparer {ArcStart, ArcCenter});
}

int TgPointList::IndexOf(const TgPoint& Value) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_points[static_cast<size_t>(i)].Equals3D(Value)) {
            return i;
        }
    }
    return -1;
}

void TgPointList::RemoveDuplicates()
{
    for (int i = 0; i < Count(); ++i) {
        // Running from the back keeps the unvisited indices valid after Delete. The first of
        // several equal points survives, in its old place.
        for (int j = Count() - 1; j > i; --j) {
            if (m_points[static_cast<size_t>(j)].Equals(m_points[static_cast<size_t>(i)])) {
                Delete(j);
            }
        }
    }
}

void TgPointList::InvertOrder()
{
    std::reverse(m_points.begin(), m_points.end());
}

TgPoint TgPointList::FirstPoint() const
{
    if (m_points.empty()) {
        throw EGeometryError(QStringLiteral("TgPointList.FirstPoint - список пуст!"));
    }
    return m_points.front();
}

TgPoint TgPointList::LastPoint() const
{
    if (m_points.empty()) {
        throw EGeometryError(QStringLiteral("TgPointList.LastPoint - список пуст!"));
    }
    return m_points.back();
}

TgPoint TgPointList::NextPoint(int Index) const
{
    // Past the end, the walk goes on at the first point. On an empty list FirstPoint raises
    // EGeometryError, not an index error.
    return Index + 1 >= Count() ? FirstPoint() : Items(Index + 1);
}

TgPoint TgPointList::PrevPoint(int Index) const
{
    return Index <= 0 ? LastPoint() : Items(Index - 1);
}

// The greatest Y wins, then the smallest X, so Y is taken to grow upwards. The comparison is
// exact, and an empty list gives −1.
int TgPointList::TopLeftPointIndex() const
{
    int best = -1;
    for (int i = 0; i < Count(); ++i) {
        const TgPoint& p = m_points[static_cast<size_t>(i)];
        if (best < 0) {
            best = i;
            continue;
        }
        const TgPoint& b = m_points[static_cast<size_t>(best)];
        if (p.Y0 > b.Y0 || (p.Y0 == b.Y0 && p.X0 < b.X0)) {
            best = i;
        }
    }
    return best;
}

TgPoint TgPointList::TopLeftPoint() const
{
    const int i = TopLeftPointIndex();
    return i < 0 ? InvalidPoint : Items(i);
}

// Half the absolute sum of the edges' cross products, so the walking direction does not matter.
// For (0,0), (4,0), (4,3) the terms are 0, 12 and 0, giving 6. An empty list gives 0.
double TgPointList::Area() const
{
    double sum = 0;
    for (int i = 0; i < Count(); ++i) {
        const TgPoint& a = m_points[static_cast<size_t>(i)];
        const TgPoint& b = m_points[static_cast<size_t>((i + 1) % Count())];
        sum += a.X0 * b.Y0 - a.Y0 * b.X0;
    }
    return std::fabs(sum) / 2;
}

// The mean of the corners, not the centroid of the area: extra points along one side pull it that
// way.
TgPoint TgPointList::Center() const
{
    if (m_points.empty()) {
        return InvalidPoint;
    }
    double x = 0;
    double y = 0;
    for (const TgPoint& p : m_points) {
        x += p.X0;
        y += p.Y0;
    }
    return TgPoint {x / Count(), y / Count(), GeomNaN};
}

// Convex means that no edge has two other corners on opposite sides of its line. Every pair is
// tried for every edge, so the work grows with the cube of the count.
bool TgPointList::IsConvex() const
{
    if (Count() <= 3) {
        return true;
    }
    std::vector<TgPoint> poly = m_points;
    if (!poly.back().Equals(poly.front())) {
        poly.push_back(poly.front());
    }
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
        const TgPoint& a = poly[i];
        const TgPoint& b = poly[i + 1];
        for (size_t u = 0; u + 1 < poly.size(); ++u) {
            for (size_t v = u + 1; v + 1 < poly.size(); ++v) {
                // Corners on the edge itself are skipped. The last edge ends in the repeated first
                // corner, which has two indices, so index 0 is skipped there as well.
                if (u == i || u == i + 1 || v == i || v == i + 1 || (i + 1 == poly.size() - 1 && (u == 0 || v == 0))) {
                    continue;
                }
                // Opposite signs give a negative product. A corner exactly on the line gives 0 and
                // does not break convexity.
                if (EdgeOffset(a, b, poly[u]) * EdgeOffset(a, b, poly[v]) < 0) {
                    return false;
                }
            }
        }
    }
    return true;
}

QString TgPointList::Text() const
{
    QString text;
    for (const TgPoint& p : m_points) {
        text += QLatin1Char('\r') + QStringLiteral(" (") + NumberText(p.X0) + QStringLiteral(", ") + NumberText(p.Y0)
            + QStringLiteral(" ), ");
    }
    return text;
}

bool TgPointList::SaveToFile(const QString& aFileName) const
{
    QFile file(aFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    const auto point = [](const TgPoint& p) {
        return QString::asprintf("%8.2f; %8.2f", p.X0, p.Y0).replace(QLatin1Char('.'), QLatin1Char(','));
    };
    // Writes the edges between neighbours in the list, without a closing edge: four points make
    // three numbered blocks, and a single point makes none.
    for (int i = 0; i + 1 < Count(); ++i) {
        out << (i + 1) << '\n' << point(Items(i)) << '\n' << point(Items(i + 1)) << '\n' << "--; --" << '\n';
    }
    return file.error() == QFileDevice::NoError;
}
