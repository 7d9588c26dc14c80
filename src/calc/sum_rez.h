#pragma once
// Adds enclosure results into their room, rooms into their floor and floors into
// the building; forms a room's heating-system load from its transmission loss, the
// air-heating losses the options choose, its gains and given losses; and writes the
// remarks the results window shows under each room and floor.

#include <memory>

#include "model/model_interfaces.h"
#include "model/project.h"

// The options that bring a room's ventilation air into its load when the room's kind
// leaves it out by default, as the parameters dialog captions them (mark-up included):
// living rooms ("Жилые комнаты") and the rooms that are neither living rooms nor
// kitchens ("Остальные помещения").
inline const QString kЖилСравПотериCaption = QStringLiteral(
    "Сравнивать потери тепла на подогрев <B>заданного</B> объёма воздуха (некомпенсированного) и потери тепла на "
    "подогрев <B>инфильтрующегося</B> воздуха, и использовать большее");
inline const QString kСравнВентИнфилтрCaption
    = QStringLiteral("Сравнивать потери тепла на подогрев <B>вентилируемого</B> объёма воздуха  и потери тепла на "
                     "подогрев <B>инфильтрующегося</B> воздуха, и использовать большее");
// What a room's remark and the protocol say when the room has ventilation air that the
// options leave out of its load: "Вентиляция не учтена: включите «…» на вкладке «…» в
// Параметры → Расчет" (plain text).
QString ВентиляцияНеУчтена(bool aЖилое);
// The one message of a run in which the options left the ventilation air of rooms out:
// how many and which (the first few, by number and name).
QString ВентиляцияНеУчтенаВПроекте(const QStringList& aRooms);
// That message out of a line of the message list (which puts the time before it); empty
// for any other line.
QString ВентиляцияНеУчтенаВПроектеИзСтроки(const QString& aLine);

class TZorvanSumRez : public TZorvanint {
public:
    void GetSumFencingRez(IОбшиеРезультатыПом& aRoom, IРезТрансмПотерьОгражд& aFencing);
    // The room total; uses only its arguments. aПротокол may be nullptr. True when the
    // room has ventilation air (КолВентилирВоздуха) that the options leave out of its
    // load: its remark and the protocol then say so and name the option.
    static bool GetItogiRoomRez(IОбшиеРезультатыПом& aRoomRez, IПомещение& aRoom, IZorvanSettings& aSettings,
        IПроект& aProject, IZorvanAddToProtocol* aПротокол);
    void GetSumRoomRez(IОбшиеРезультатыЭтаж& aFloor, IОбшиеРезультатыПом& aRoom);
    void GetSumFloorRez(IОбшиеРезультатыЗдание& aBuilding, IОбшиеРезультатыЭтаж& aFloor);
    void GetRemCalcRoom(IОбшиеРезультатыПом& aRoom);
    void GetRemCalcFloor(IОбшиеРезультатыЭтаж& aFloor);

private:
    QString roundingText() const;

    QString m_текст; // the room remarks being built, its room kept from room to room
};
