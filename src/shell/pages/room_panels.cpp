/*
 * Edits the selected floor or room through a copy of its values, with the same thresholds and
 * refusals as the grid. For each panel, read() and write() carry the fields between the model
 * object and a plain value struct, and Edit() changes one field of such a struct. FinishEdit()
 * compares the values before and after and names the change for the undo list, or returns an empty
 * label when nothing counts as changed. Numbers go through editNumber with a name for the user
 * and, where needed, a minimum; texts go through edit.
 */
#include "shell/pages/room_panels.h"

#include "model/elements.h"
#include "platform/text_format.h"
#include "shell/pages/room_grid_rules.h"

namespace {

bool numberChanged(double aBefore, double aAfter)
{
    return roomgrid::IsRoomNumberChange(aBefore, aAfter);
}

QString shown(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.##"), aValue);
}

} // namespace

// ---- Floor panel ------------------------------------------------------------------------

TFloorPanelLogic::TFloorPanelLogic(TMainFormPageContext aContext)
    : TPanelEditLogic(std::move(aContext))
{
}

// Needs a floor to be shown, as object() is dereferenced without a test. The braces fill the
// struct by position: level and height are both numbers, so swapping them would compile and mix
// them up.
TFloorPanelValues TFloorPanelLogic::read() const
{
    const TEtaj* floor = object();
    return {floor->Number(), floor->Otmetka(), floor->Height, floor->Comment};
}

// Writes all four fields, not just the edited one, so the values must start from a read() of the
// same floor.
void TFloorPanelLogic::write(const TFloorPanelValues& aValues)
{
    TEtaj* floor = object();
    floor->SetNumber(aValues.number);
    floor->SetOtmetka(aValues.otmetka);
    floor->Height = aValues.height;
    floor->Comment = aValues.comment;
}

QString TFloorPanelLogic::Text(TField aField) const
{
    const TEtaj* floor = object();
    // With no floor shown the fields are empty; this is the state in which read() must not be
    // called.
    if (!floor)
        return {};
    switch (aField) {
    case TField::Number: return QString::number(floor->Number());
    case TField::Otmetka: return shown(floor->Otmetka());
    case TField::Height: return shown(floor->Height);
    case TField::Comment: return floor->Comment;
    }
    return {};
}

void TFloorPanelLogic::Edit(TField aField, const QString& aText)
{
    // A level has no minimum, so a basement at -2,8 can be typed; the height below passes 0.0 as
    // its lowest value.
    if (aField == TField::Otmetka)
        return editNumber(
            QStringLiteral("Отметка этажа"), aText, [](TFloorPanelValues& v, double x) { v.otmetka = x; });
    if (aField == TField::Height)
        return editNumber(
            QStringLiteral("Высота этажа"), aText, [](TFloorPanelValues& v, double x) { v.height = x; }, 0.0);
    edit([&](TFloorPanelValues& values) {
        switch (aField) {
        // A floor number that is no whole number is not refused but becomes 0, so an emptied field
        // means floor 0.
        case TField::Number: values.number = zorvan::ParseInt(aText.trimmed()).value_or(0); break;
        case TField::Comment: values.comment = aText; break;
        // Both numbers have returned above; the empty cases only keep the switch complete.
        case TField::Otmetka:
        case TField::Height: break;
        }
    });
}

bool TFloorPanelLogic::FinishEdit(TField aField)
{
    return finishEdit([&](const TFloorPanelValues& before, const TFloorPanelValues& after) -> QString {
        switch (aField) {
        case TField::Number:
            // The label quotes the old number: going from 2 to 3 gives "Изменение номера этажа 2".
            // The level and height labels quote the new value instead.
            if (after.number != before.number)
                return QStringLiteral("Изменение номера этажа %1").arg(before.number);
            break;
        case TField::Otmetka:
            // Below 0.01 there is no label: 3 to 3.005 falls through to the empty string.
            if (numberChanged(before.otmetka, after.otmetka))
                return zorvan::Format("Изменение отметки этажа %s", {shown(after.otmetka)});
            break;
        case TField::Height:
            if (numberChanged(before.height, after.height))
                return zorvan::Format("Изменение высоты этажа %s", {shown(after.height)});
            break;
        case TField::Comment:
            if (after.comment != before.comment)
                return QStringLiteral("Изменение комментария этажа ") + QString::number(after.number);
            break;
        }
        return {};
    });
}

// ---- Room panel -------------------------------------------------------------------------

TRoomPanelLogic::TRoomPanelLogic(TMainFormPageContext aContext)
    : TPanelEditLogic(std::move(aContext))
{
}

// Needs a shown room, and fills the struct by position like the floor's: temperature before floor
// area.
TRoomPanelValues TRoomPanelLogic::read() const
{
    const TPomeshenie* room = object();
    return {room->Nomer(), room->Temper, room->PloshPola, room->name()};
}

// Writes the number, temperature, area and name together, so a value left out of the struct would
// overwrite the room's own.
void TRoomPanelLogic::write(const TRoomPanelValues& aValues)
{
    TPomeshenie* room = object();
    room->SetNomer(aValues.nomer);
    room->Temper = aValues.temper;
    room->PloshPola = aValues.ploshPola;
    room->Setname(aValues.name);
}

QString TRoomPanelLogic::Text(TField aField) const
{
    const TPomeshenie* room = object();
    if (!room)
        return {};
    switch (aField) {
    case TField::Nomer: return room->Nomer();
    // The temperature is not cut to two decimals as the area is: 20.125 appears whole here, though
    // the undo label still rounds it.
    case TField::Temper: return zorvan::FloatToStr(room->Temper);
    case TField::PloshPola: return shown(room->PloshPola);
    case TField::Name: return room->name();
    }
    return {};
}

void TRoomPanelLogic::Edit(TField aField, const QString& aText)
{
    // No minimum is passed, since a temperature may be negative; the floor area takes the same
    // lower bound as the grid's column.
    if (aField == TField::Temper)
        return editNumber(QStringLiteral("Температура"), aText, [](TRoomPanelValues& v, double x) { v.temper = x; });
    if (aField == TField::PloshPola)
        return editNumber(
            QStringLiteral("Площадь пола"), aText, [](TRoomPanelValues& v, double x) { v.ploshPola = x; },
            roomgrid::kMinimumFloorArea);
    edit([&](TRoomPanelValues& values) {
        switch (aField) {
        // Number and name are taken exactly as typed, spaces and empty texts included, as in the
        // grid's text rules.
        case TField::Nomer: values.nomer = aText; break;
        case TField::Name: values.name = aText; break;
        case TField::Temper:
        case TField::PloshPola: break;
        }
    });
}

bool TRoomPanelLogic::FinishEdit(TField aField)
{
    return finishEdit([&](const TRoomPanelValues& before, const TRoomPanelValues& after) -> QString {
        // Dereferences the room for every field, so one must be shown when this runs.
        const QString room = roomgrid::RoomInLabel(*object());
        switch (aField) {
        case TField::Nomer:
            // The labels here repeat those of the grid's room rules word for word, so the undo
            // list reads the same wherever the edit was made; change both together.
            if (after.nomer != before.nomer)
                return QStringLiteral("Изменение номера помещения  \"") + before.nomer + '"';
            break;
        case TField::Temper:
            // 20 to 20.005 gives no label, 20 to 20.5 gives "Ввод температуры 20.5 ..." followed
            // by the room.
            if (numberChanged(before.temper, after.temper))
                return zorvan::Format("Ввод температуры %s для помещения %s", {shown(after.temper), room});
            break;
        case TField::PloshPola:
            if (numberChanged(before.ploshPola, after.ploshPola))
                return zorvan::Format("Ввод площади пола %s для помещения %s", {shown(after.ploshPola), room});
            break;
        case TField::Name:
            if (after.name != before.name)
                return zorvan::Format("Ввод Наименования помещения %s для помещения %s", {after.name, room});
            break;
        }
        return {};
    });
}
