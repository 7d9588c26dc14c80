/*
 * Walks the building tree depth first, without recursion or a list made beforehand. An iterator
 * keeps one pointer pair per level, over the children of the node it is in; settle moves these
 * pairs until the lowest level stands on an item of the wanted kind or the top level runs out. The
 * pairs point straight into the nodes' child vectors, which is why children must not be added or
 * removed during a walk.
 */
#include "model/building_walk.h"

#include "model/building_tree.h"
#include "model/elements.h"
#include "model/project.h"

namespace {

// The children of the node of a model element; nullptr when it has no node.
const TZorvanTreeElement* nodeOf(const TZorvanint* aElement)
{
    return aElement && aElement->Element ? aElement->Element->TreeNode() : nullptr;
}

// The element of a node at a level above the walk's items: a floor, then a room.
const TZorvanint* elementAbove(std::size_t aLevel, const TElement* aNode)
{
    if (aLevel == 0)
        return AsEtaj(aNode);
    return AsPomeshenie(aNode);
}

template <class TItem> TItem* itemOf(const TElement* aNode)
{
    if constexpr (std::is_same_v<TItem, TPomeshenie>)
        return AsPomeshenie(aNode);
    else
        return AsOgragdenie(aNode);
}

template <class TChild> std::pair<const TChild*, const TChild*> childrenOf(const TZorvanTreeElement& aNode)
{
    const auto& children = aNode.Children();
    return {children.data(), children.data() + children.size()};
}

} // namespace

template <class TItem> TBuildingWalk<TItem>::iterator::iterator(const TZorvanTreeElement* aFloors)
{
    if (!aFloors)
        return;
    m_levels[0] = childrenOf<TChild>(*aFloors);
    settle(0);
}

template <class TItem> void TBuildingWalk<TItem>::iterator::settle(std::size_t aLevel)
{
    std::size_t level = aLevel;
    while (true) {
        auto& [at, end] = m_levels[level];
        if (at == end) {
            if (level == 0)
                break;
            // This level is used up, so the walk returns to the one above and steps past the node
            // whose children it has just finished.
            --level;
            ++m_levels[level].first;
            continue;
        }
        if (level == kLevels - 1) {
            if (TItem* item = itemOf<TItem>(at->get())) {
                m_item = item;
                return;
            }
            ++at;
            continue;
        }
        const TZorvanTreeElement* node = nodeOf(elementAbove(level, at->get()));
        // A child with no node to descend into is skipped together with whatever lies below it.
        if (!node) {
            ++at;
            continue;
        }
        // A floor without rooms gives an empty range here; the next turn then climbs back and
        // takes the next floor.
        ++level;
        m_levels[level] = childrenOf<TChild>(*node);
    }
    // A null item makes this equal to end(), since iterators compare by item alone.
    m_item = nullptr;
}

template class TBuildingWalk<TPomeshenie>;
template class TBuildingWalk<TOgragdenie>;

TBuildingWalk<TPomeshenie> AllRooms(const TZorvan& aProject)
{
    return TBuildingWalk<TPomeshenie>(aProject.Floors());
}

TBuildingWalk<TOgragdenie> AllEnclosures(const TZorvan& aProject)
{
    return TBuildingWalk<TOgragdenie>(aProject.Floors());
}

void ForEachEnclosureAndOpening(const TZorvan& aProject, const std::function<void(TOgragdenie&)>& aVisit)
{
    std::vector<TOgragdenie*> openings; // one list for the whole walk
    for (TOgragdenie* enclosure : AllEnclosures(aProject)) {
        aVisit(*enclosure);
        enclosure->Проемы(openings);
        for (TOgragdenie* opening : openings)
            aVisit(*opening);
    }
}
