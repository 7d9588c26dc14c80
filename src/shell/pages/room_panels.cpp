#include "shell/pages/room_panels.h"

#include "model/elements.h"
#include "platform/text_format.h"
#include "shell/pages/room_grid_rules.h"

namespace {

double numberOrZero(const QString& aText)
{
    return zorvan::ParseFloat(aText.trimmed()).value_or(0);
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

TFloorPanelValues TFloorPanelLogic::read() const
{
    const TEtaj* floor = object();
    return {floor->Number(), floor->Otmetka(), floor->Height, floor->Comment};
}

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
    edit([&](TFloorPanelValues& values) {
        switch (aField) {
        case TField::Number: values.number = zorvan::ParseInt(aText.trimmed()).value_or(0); break;
        case TField::Otmetka: values.otmetka = numberOrZero(aText); break;
        case TField::Height: values.height = numberOrZero(aText); break;
        case TField::Comment: values.comment = aText; break;
        }
    });
}

void TFloorPanelLogic::FinishEdit(TField aField)
{
    finishEdit([&](const TFloorPanelValues& before, const TFloorPanelValues& after) -> QString {
        switch (aField) {
        case TField::Number:
            if (after.number != before.number)
                return QStringLiteral("Изменение номера этажа %1").arg(before.number);
            break;
        case TField::Otmetka:
            if (after.otmetka != before.otmetka)
                return zorvan::Format("Изменение отметки этажа %s", {shown(after.otmetka)});
            break;
        case TField::Height:
            if (after.height != before.height)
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

TRoomPanelValues TRoomPanelLogic::read() const
{
    const TPomeshenie* room = object();
    return {room->Nomer(), room->Temper, room->PloshPola, room->name()};
}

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
    case TField::Temper: return zorvan::FloatToStr(room->Temper);
    case TField::PloshPola: return shown(room->PloshPola);
    case TField::Name: return room->name();
    }
    return {};
}

void TRoomPanelLogic::Edit(TField aField, const QString& aText)
{
    edit([&](TRoomPanelValues& values) {
        switch (aField) {
        case TField::Nomer: values.nomer = aText; break;
        case TField::Temper: values.temper = numberOrZero(aText); break;
        case TField::PloshPola: values.ploshPola = numberOrZero(aText); break;
        case TField::Name: values.name = aText; break;
        }
    });
}

void TRoomPanelLogic::FinishEdit(TField aField)
{
    finishEdit([&](const TRoomPanelValues& before, const TRoomPanelValues& after) -> QString {
        const QString room = roomgrid::RoomInLabel(*object());
        switch (aField) {
        case TField::Nomer:
            if (after.nomer != before.nomer)
                return QStringLiteral("Изменение номера помещения  \"") + before.nomer + '"';
            break;
        case TField::Temper:
            if (after.temper != before.temper)
                return zorvan::Format("Ввод температуры %s для помещения %s", {shown(after.temper), room});
            break;
        case TField::PloshPola:
            if (after.ploshPola != before.ploshPola)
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
