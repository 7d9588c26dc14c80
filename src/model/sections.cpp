/*
 * Owns the building's sections in order, finds them by number and wraps them in adapters made from
 * raw pointers, so ownership stays with the list.
 */
#include "model/sections.h"

#include <algorithm>

#include "model/adapters.h"

std::shared_ptr<IСекцияЗдания> TСекцияЗдания::GetInterface()
{
    return std::make_shared<TСекцияЗданияImpl>(this);
}

TСекцияЗдания* TСекцияЗданияЛист::Add()
{
    Лист.push_back(std::make_unique<TСекцияЗдания>());
    // Counted after the push, so the first section is 1. After deleting 2 from 1, 2, 3 the next
    // one is again 3.
    Лист.back()->Номер = Count();
    return Лист.back().get();
}

void TСекцияЗданияЛист::Delete(const TСекцияЗдания* aСекцияЗдания)
{
    const auto it = std::find_if(
        Лист.begin(), Лист.end(), [aСекцияЗдания](const auto& section) { return section.get() == aСекцияЗдания; });
    if (it != Лист.end())
        Лист.erase(it);
}

void TСекцияЗданияЛист::Clear()
{
    Лист.clear();
}

TСекцияЗдания* TСекцияЗданияЛист::GetСекцияЗдания(int aНомер) const
{
    // Searching from the end makes the last of equal numbers win.
    for (auto it = Лист.rbegin(); it != Лист.rend(); ++it)
        if ((*it)->Номер == aНомер)
            return it->get();
    return nullptr;
}

std::shared_ptr<IСекцияЗданияЛист> TСекцияЗданияЛист::GetInterface()
{
    return std::make_shared<TСекцияЗданияЛистImpl>(this);
}
