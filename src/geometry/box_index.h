#pragma once
// Which boxes of a set lie near a box: a uniform grid over the plane (X and Y; Z is
// ignored), so that a search for neighbours costs what lies near, not the whole set.
//
// Two boxes are near when they overlap once one of them is widened by the reach on every
// side (edges exactly at the reach count). The cell side follows the boxes' typical
// size. A box spread over very many cells, or lying far outside the grid's range of
// whole-number cells, is kept aside and compared with every query; a query box of that
// kind looks at every box. The answer is the same in every case, only the time differs.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/geometry_types.h"

class TgBoxIndex {
public:
    // aReach must be a finite number ≥ 0; a box with a coordinate that is not a finite
    // number is near nothing.
    TgBoxIndex(std::vector<TgRect> aBoxes, double aReach);

    // The indices of the boxes near box aIndex (aIndex among them when its box is
    // finite), ascending. aOut is cleared first. Answers how many boxes were compared
    // with it: what the search cost, which a caller may bound.
    size_t Near(size_t aIndex, std::vector<size_t>& aOut) const;

    size_t Count() const { return m_boxes.size(); }

private:
    struct Cells {
        int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool inGrid = false;
    };
    Cells CellsOf(const TgRect& aBox, double aGrow) const;
    bool IsNear(const TgRect& aSelf, const TgRect& aOther) const;

    std::vector<TgRect> m_boxes;
    double m_reach = 0;
    double m_side = 1;
    double m_originX = 0;
    double m_originY = 0;
    // The boxes of each cell, one run per cell in m_members.
    std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>> m_cells;
    std::vector<uint32_t> m_members;
    // The boxes outside the grid (see above), ascending.
    std::vector<uint32_t> m_aside;
};
