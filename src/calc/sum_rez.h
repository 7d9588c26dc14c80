#pragma once
// Adds enclosure results into their room, rooms into their floor and floors into
// the building; forms a room's heating-system load from its transmission loss, the
// air-heating losses the options choose, its gains and given losses; and writes the
// remarks the results window shows under each room and floor.

#include <memory>

#include "model/model_interfaces.h"
#include "model/project.h"

class TZorvanSumRez : public TZorvanint {
public:
    void GetSumFencingRez(IОбшиеРезультатыПом& aRoom, IРезТрансмПотерьОгражд& aFencing);
    // The room total; uses only its arguments. aПротокол may be nullptr.
    static void GetItogiRoomRez(IОбшиеРезультатыПом& aRoomRez, IПомещение& aRoom, IZorvanSettings& aSettings,
        IПроект& aProject, IZorvanAddToProtocol* aПротокол);
    void GetSumRoomRez(IОбшиеРезультатыЭтаж& aFloor, IОбшиеРезультатыПом& aRoom);
    void GetSumFloorRez(IОбшиеРезультатыЗдание& aBuilding, IОбшиеРезультатыЭтаж& aFloor);
    void GetRemCalcRoom(IОбшиеРезультатыПом& aRoom);
    void GetRemCalcFloor(IОбшиеРезультатыЭтаж& aFloor);

private:
    QString roundingText() const;

    QString m_текст; // the room remarks being built, its room kept from room to room
};
