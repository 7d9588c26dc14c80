#include "geometry/box_index.h"

#include <algorithm>
#include <cmath>

namespace {

// A box over more cells than this is kept aside rather than listed in each.
constexpr double kMaxCellsPerBox = 64;
// Cell numbers stay well inside 32 bits, so that a pair of them makes one key.
constexpr double kMaxCellNumber = double(1 << 30);

bool isFinite(const TgRect& aBox)
{
    return std::isfinite(aBox.Xmin) && std::isfinite(aBox.Xmax) && std::isfinite(aBox.Ymin) && std::isfinite(aBox.Ymax);
}

uint64_t keyOf(int64_t aX, int64_t aY)
{
    return (static_cast<uint64_t>(aX + (int64_t(1) << 31)) << 32) | static_cast<uint64_t>(aY + (int64_t(1) << 31));
}

} // namespace

TgBoxIndex::TgBoxIndex(std::vector<TgRect> aBoxes, double aReach)
    : m_boxes(std::move(aBoxes))
    , m_reach(std::isfinite(aReach) && aReach > 0 ? aReach : 0)
{
    // The cell side: the median box's larger extent, at least twice the reach, so that a
    // typical box and its reach cover a few cells. The grid starts at the median corner, so
    // that a few boxes far out do not push the others out of its range.
    std::vector<double> extents, lefts, bottoms;
    extents.reserve(m_boxes.size());
    lefts.reserve(m_boxes.size());
    bottoms.reserve(m_boxes.size());
    for (const TgRect& box : m_boxes) {
        if (!isFinite(box))
            continue;
        extents.push_back(std::max(box.Width(), box.Height()));
        lefts.push_back(box.Xmin);
        bottoms.push_back(box.Ymin);
    }
    const auto median = [](std::vector<double>& aValues) {
        auto middle = aValues.begin() + static_cast<std::ptrdiff_t>(aValues.size() / 2);
        std::nth_element(aValues.begin(), middle, aValues.end());
        return *middle;
    };
    if (!extents.empty()) {
        m_side = std::max(median(extents), 2 * m_reach);
        m_originX = median(lefts);
        m_originY = median(bottoms);
    }
    if (!std::isfinite(m_side) || !(m_side > 0))
        m_side = 1;

    std::vector<std::pair<uint64_t, uint32_t>> entries;
    entries.reserve(m_boxes.size() * 2);
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (!isFinite(m_boxes[i]))
            continue;
        const Cells cells = CellsOf(m_boxes[i], 0);
        if (!cells.inGrid) {
            m_aside.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (int64_t x = cells.x0; x <= cells.x1; ++x)
            for (int64_t y = cells.y0; y <= cells.y1; ++y)
                entries.emplace_back(keyOf(x, y), static_cast<uint32_t>(i));
    }
    std::sort(entries.begin(), entries.end());
    m_members.reserve(entries.size());
    m_cells.reserve(entries.size());
    for (size_t e = 0; e < entries.size();) {
        const uint64_t key = entries[e].first;
        const auto from = static_cast<uint32_t>(m_members.size());
        for (; e < entries.size() && entries[e].first == key; ++e)
            m_members.push_back(entries[e].second);
        m_cells.emplace(key, std::make_pair(from, static_cast<uint32_t>(m_members.size())));
    }
}

TgBoxIndex::Cells TgBoxIndex::CellsOf(const TgRect& aBox, double aGrow) const
{
    // The same expressions as IsNear's, so that rounding never parts a box from a cell
    // its neighbour is listed in.
    const double x0 = std::floor((aBox.Xmin - aGrow - m_originX) / m_side);
    const double x1 = std::floor((aBox.Xmax + aGrow - m_originX) / m_side);
    const double y0 = std::floor((aBox.Ymin - aGrow - m_originY) / m_side);
    const double y1 = std::floor((aBox.Ymax + aGrow - m_originY) / m_side);
    Cells cells;
    for (const double q : {x0, x1, y0, y1})
        if (!(std::fabs(q) <= kMaxCellNumber))
            return cells;
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox)
        return cells;
    cells.x0 = static_cast<int64_t>(x0);
    cells.x1 = static_cast<int64_t>(x1);
    cells.y0 = static_cast<int64_t>(y0);
    cells.y1 = static_cast<int64_t>(y1);
    cells.inGrid = true;
    return cells;
}

bool TgBoxIndex::IsNear(const TgRect& aSelf, const TgRect& aOther) const
{
    return aOther.Xmin <= aSelf.Xmax + m_reach && aOther.Xmax >= aSelf.Xmin - m_reach
        && aOther.Ymin <= aSelf.Ymax + m_reach && aOther.Ymax >= aSelf.Ymin - m_reach && isFinite(aOther);
}

size_t TgBoxIndex::Near(size_t aIndex, std::vector<size_t>& aOut) const
{
    aOut.clear();
    if (aIndex >= m_boxes.size() || !isFinite(m_boxes[aIndex]))
        return 0;
    const TgRect& self = m_boxes[aIndex];
    const Cells cells = CellsOf(self, m_reach);
    if (!cells.inGrid) {
        for (size_t j = 0; j < m_boxes.size(); ++j)
            if (IsNear(self, m_boxes[j]))
                aOut.push_back(j);
        return m_boxes.size();
    }
    size_t compared = m_aside.size();
    for (int64_t x = cells.x0; x <= cells.x1; ++x) {
        for (int64_t y = cells.y0; y <= cells.y1; ++y) {
            const auto found = m_cells.find(keyOf(x, y));
            if (found == m_cells.end())
                continue;
            compared += found->second.second - found->second.first;
            for (uint32_t m = found->second.first; m < found->second.second; ++m)
                if (IsNear(self, m_boxes[m_members[m]]))
                    aOut.push_back(m_members[m]);
        }
    }
    for (const uint32_t j : m_aside)
        if (IsNear(self, m_boxes[j]))
            aOut.push_back(j);
    std::sort(aOut.begin(), aOut.end());
    aOut.erase(std::unique(aOut.begin(), aOut.end()), aOut.end());
    return compared;
}
