#pragma once
// The whole building as one list: every room, floor by floor, and every enclosure (not
// its openings), room by room, in the tree's order: the order of the nested loops over
// TZorvan::Этажи(), TEtaj::Помещения() and TPomeshenie::Ограждения(), which a walk that
// needs only the rooms or the enclosures writes as one loop:
//
//     for (const TPomeshenie* room : AllRooms(project)) ...
//     for (TOgragdenie* enclosure : AllEnclosures(project)) ...
//
// A view: it lists nothing in advance and reads the tree as it goes, so the loop must
// not add or remove floors, rooms or enclosures (a loop that does takes its lists first,
// as above). Like the model's own lists, a const project gives the elements themselves;
// the loop says whether it only reads them.

#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

class TElement;
class TZorvan;
class TZorvanTreeElement;
class TPomeshenie;
class TOgragdenie;

template <class TItem> class TBuildingWalk {
public:
    // Floors, rooms (the items of a walk over rooms), enclosures.
    static constexpr std::size_t kLevels = std::is_same_v<TItem, TPomeshenie> ? 2 : 3;

    class iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = TItem*;
        using difference_type = std::ptrdiff_t;
        using pointer = TItem* const*;
        using reference = TItem*;

        iterator() = default;
        TItem* operator*() const { return m_item; }
        iterator& operator++()
        {
            ++m_levels[kLevels - 1].first;
            settle(kLevels - 1);
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& aOther) const { return m_item == aOther.m_item; }

    private:
        friend class TBuildingWalk;
        using TChild = std::unique_ptr<TElement>;
        explicit iterator(const TZorvanTreeElement* aFloors);
        // From the position at aLevel on, down to the next item of the walk (none: the end).
        void settle(std::size_t aLevel);

        // At each level, the position among the children of the node above and their end.
        std::array<std::pair<const TChild*, const TChild*>, kLevels> m_levels {};
        TItem* m_item = nullptr;
    };

    explicit TBuildingWalk(const TZorvanTreeElement* aFloors)
        : m_floors(aFloors)
    {
    }
    iterator begin() const { return iterator(m_floors); }
    iterator end() const { return {}; }
    bool empty() const { return begin() == end(); }

private:
    const TZorvanTreeElement* m_floors;
};

// Every room of the project, floor by floor, in order.
TBuildingWalk<TPomeshenie> AllRooms(const TZorvan& aProject);
// Every enclosure of the project (openings not included), room by room, in order.
TBuildingWalk<TOgragdenie> AllEnclosures(const TZorvan& aProject);
// Every enclosure of the project, each followed by the openings it contains, in order.
// The same rule as AllEnclosures: aVisit adds and removes none.
void ForEachEnclosureAndOpening(const TZorvan& aProject, const std::function<void(TOgragdenie&)>& aVisit);
