// The grid over boxes answers exactly what comparing every pair answers: on random sets
// of small boxes, long thin ones spread over many cells, boxes far out, boxes touching at
// exactly the reach, and boxes with coordinates that are not finite numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/box_index.h"

namespace {

TgRect Box(double x0, double y0, double x1, double y1)
{
    TgRect box;
    box.Xmin = x0;
    box.Ymin = y0;
    box.Xmax = x1;
    box.Ymax = y1;
    return box;
}

bool finite(const TgRect& b)
{
    return std::isfinite(b.Xmin) && std::isfinite(b.Xmax) && std::isfinite(b.Ymin) && std::isfinite(b.Ymax);
}

// Every pair compared: the definition the index must keep.
std::vector<size_t> everyPair(const std::vector<TgRect>& aBoxes, size_t aSelf, double aReach)
{
    std::vector<size_t> near;
    const TgRect& s = aBoxes[aSelf];
    if (!finite(s))
        return near;
    for (size_t j = 0; j < aBoxes.size(); ++j) {
        const TgRect& o = aBoxes[j];
        if (finite(o) && o.Xmin <= s.Xmax + aReach && o.Xmax >= s.Xmin - aReach && o.Ymin <= s.Ymax + aReach
            && o.Ymax >= s.Ymin - aReach)
            near.push_back(j);
    }
    return near;
}

void expectSameAsEveryPair(const std::vector<TgRect>& aBoxes, double aReach, const char* aWhat)
{
    const TgBoxIndex index(aBoxes, aReach);
    std::vector<size_t> near;
    for (size_t i = 0; i < aBoxes.size(); ++i) {
        index.Near(i, near);
        ASSERT_EQ(near, everyPair(aBoxes, i, aReach)) << aWhat << ", box " << i;
    }
}

TEST(BoxIndex, FindsWhatEveryPairFindsOnRandomSets)
{
    std::mt19937 random(49);
    std::uniform_real_distribution<double> place(-50000, 50000);
    std::uniform_real_distribution<double> size(0, 5000);
    std::uniform_int_distribution<int> kind(0, 19);
    for (int round = 0; round < 20; ++round) {
        std::vector<TgRect> boxes;
        const int count = 50 + round * 20;
        for (int i = 0; i < count; ++i) {
            const double x = place(random);
            const double y = place(random);
            switch (kind(random)) {
            case 0: // a facade along the whole plan and beyond: over many cells, kept aside
                boxes.push_back(Box(-400000, y, 400000, y));
                break;
            case 1: // far out of the grid's range, next to another such box
                boxes.push_back(Box(x * 1e12, y, x * 1e12 + 10, y + 10));
                boxes.push_back(Box(x * 1e12 + 20, y, x * 1e12 + 30, y + 10));
                break;
            case 2: // a point
                boxes.push_back(Box(x, y, x, y));
                break;
            default: // a wall, horizontal or vertical, with a thin thickness
                if (i % 2)
                    boxes.push_back(Box(x, y, x + size(random), y + 1));
                else
                    boxes.push_back(Box(x, y, x + 1, y + size(random)));
            }
        }
        // Some boxes exactly at the reach of the one before, on each side.
        for (int i = 0; i < 10; ++i) {
            // A copy: the pushes below may move the vector's elements.
            const TgRect b = boxes[static_cast<size_t>(i)];
            boxes.push_back(Box(b.Xmax + 21, b.Ymin, b.Xmax + 100, b.Ymax));
            boxes.push_back(Box(b.Xmin - 100, b.Ymax + 21, b.Xmin - 21, b.Ymax + 30));
        }
        expectSameAsEveryPair(boxes, 21, "random set");
    }
}

TEST(BoxIndex, EdgeCases)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<TgRect> boxes;
        double reach;
    } const cases[] = {
        {"empty", {}, 21},
        {"one box", {Box(0, 0, 10, 10)}, 21},
        {"equal boxes", {Box(0, 0, 10, 10), Box(0, 0, 10, 10), Box(0, 0, 10, 10)}, 21},
        {"points only, no reach", {Box(0, 0, 0, 0), Box(0, 0, 0, 0), Box(1, 1, 1, 1)}, 0},
        {"not finite", {Box(0, 0, 10, 10), Box(nan, 0, 10, 10), Box(0, 0, inf, 10), Box(5, 5, 6, 6)}, 21},
        {"only huge boxes", {Box(-1e300, -1e300, 1e300, 1e300), Box(0, 0, 1, 1), Box(1e300, 0, 1e300, 1)}, 21},
        {"just beyond the reach", {Box(0, 0, 10, 10), Box(31.000001, 0, 40, 10), Box(0, -11.5, 10, -11)}, 21},
        {"a reach that is not a number counts as none", {Box(0, 0, 10, 10), Box(10, 0, 20, 10), Box(11, 0, 20, 10)},
            nan},
    };
    for (const Case& c : cases) {
        const double reach = std::isfinite(c.reach) ? c.reach : 0;
        const TgBoxIndex index(c.boxes, c.reach);
        std::vector<size_t> near {99};
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            index.Near(i, near);
            EXPECT_EQ(near, everyPair(c.boxes, i, reach)) << c.what << ", box " << i;
        }
        index.Near(c.boxes.size(), near);
        EXPECT_TRUE(near.empty()) << c.what << ": an index beyond the set";
    }
}

} // namespace
