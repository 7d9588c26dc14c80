/*
 * Builds the tree of results and works out a room's rounded heat gain; each parent's NewItem fixes
 * its children's kind: floors, then rooms, then enclosures within enclosures.
 */
#include "calc/results.h"

#include <stdexcept>

#include "model/exception.h"
#include "platform/text_format.h"

namespace {

// The child is listed before it is returned, so the caller fills a node already in the tree;
// passing it to AddItem as well would list it twice.
template <class Child, class Interface, class Items> std::shared_ptr<Interface> newChild(Items& aItems)
{
    auto child = std::make_shared<Child>();
    aItems.Add(child);
    return child;
}

} // namespace

std::shared_ptr<IРезТрансмПотерьОгражд> TFencingRez::NewItem()
{
    return newChild<TFencingRez, IРезТрансмПотерьОгражд>(FItems);
}

int TRoomRez::GetТеплопоступления()
{
    // Rounded once, after adding: 10.5 + 10.5 gives 21, while rounding each part first would give
    // 20.
    const long double gains = static_cast<long double>(f.FTeploPostupSPola) + f.FTeploPostupZadan;
    try {
        return zorvan::RoundHalfEven32(gains);
    } catch (const std::range_error&) {
        throw EZorvanException(QStringLiteral("Теплопоступления помещения %1 вне допустимого диапазона: %2")
                                   .arg(FName, zorvan::FloatToStr(static_cast<double>(gains))));
    }
}

std::shared_ptr<IРезТрансмПотерьОгражд> TRoomRez::NewItem()
{
    return newChild<TFencingRez, IРезТрансмПотерьОгражд>(FItems);
}

std::shared_ptr<IОбшиеРезультатыПом> TFloorRez::NewItem()
{
    return newChild<TRoomRez, IОбшиеРезультатыПом>(FItems);
}

std::shared_ptr<IОбшиеРезультатыЭтаж> TZorvanRez::NewItem()
{
    return newChild<TFloorRez, IОбшиеРезультатыЭтаж>(FItems);
}
