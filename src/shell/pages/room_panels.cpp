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
    : m_ctx(std::move(aContext))
{
}

void TFloorPanelLogic::Show(TEtaj* aFloor)
{
    m_floor = aFloor;
    m_before.reset();
}

TFloorPanelLogic::TValues TFloorPanelLogic::read() const
{
    return {m_floor->Number(), m_floor->Otmetka(), m_floor->Height, m_floor->Comment};
}

void TFloorPanelLogic::write(const TValues& aValues)
{
    m_floor->SetNumber(aValues.number);
    m_floor->SetOtmetka(aValues.otmetka);
    m_floor->Height = aValues.height;
    m_floor->Comment = aValues.comment;
}

QString TFloorPanelLogic::Text(TField aField) const
{
    if (!m_floor)
        return {};
    switch (aField) {
    case TField::Number: return QString::number(m_floor->Number());
    case TField::Otmetka: return shown(m_floor->Otmetka());
    case TField::Height: return shown(m_floor->Height);
    case TField::Comment: return m_floor->Comment;
    }
    return {};
}

void TFloorPanelLogic::Edit(TField aField, const QString& aText)
{
    if (!m_floor)
        return;
    if (!m_before)
        m_before = read();
    TValues values = read();
    switch (aField) {
    case TField::Number: values.number = zorvan::ParseInt(aText.trimmed()).value_or(0); break;
    case TField::Otmetka: values.otmetka = numberOrZero(aText); break;
    case TField::Height: values.height = numberOrZero(aText); break;
    case TField::Comment: values.comment = aText; break;
    }
    write(values);
}

void TFloorPanelLogic::FinishEdit(TField aField)
{
    if (!m_floor || !m_before)
        return;
    const TValues before = *m_before;
    const TValues after = read();
    m_before.reset();
    QString label;
    switch (aField) {
    case TField::Number:
        if (after.number != before.number)
            label = QStringLiteral("Изменение номера этажа %1").arg(before.number);
        break;
    case TField::Otmetka:
        if (after.otmetka != before.otmetka)
            label = zorvan::Format("Изменение отметки этажа %s", {shown(after.otmetka)});
        break;
    case TField::Height:
        if (after.height != before.height)
            label = zorvan::Format("Изменение высоты этажа %s", {shown(after.height)});
        break;
    case TField::Comment:
        if (after.comment != before.comment)
            label = QStringLiteral("Изменение комментария этажа ") + QString::number(after.number);
        break;
    }
    if (label.isEmpty())
        return;
    // The snapshot must hold the floor as it was before the edit.
    write(before);
    m_ctx.projectChanging(label);
    write(after);
}

// ---- Room panel -------------------------------------------------------------------------

TRoomPanelLogic::TRoomPanelLogic(TMainFormPageContext aContext)
    : m_ctx(std::move(aContext))
{
}

void TRoomPanelLogic::Show(TPomeshenie* aRoom)
{
    m_room = aRoom;
    m_before.reset();
}

TRoomPanelLogic::TValues TRoomPanelLogic::read() const
{
    return {m_room->Nomer(), m_room->Temper, m_room->PloshPola, m_room->name()};
}

void TRoomPanelLogic::write(const TValues& aValues)
{
    m_room->SetNomer(aValues.nomer);
    m_room->Temper = aValues.temper;
    m_room->PloshPola = aValues.ploshPola;
    m_room->Setname(aValues.name);
}

QString TRoomPanelLogic::Text(TField aField) const
{
    if (!m_room)
        return {};
    switch (aField) {
    case TField::Nomer: return m_room->Nomer();
    case TField::Temper: return zorvan::FloatToStr(m_room->Temper);
    case TField::PloshPola: return shown(m_room->PloshPola);
    case TField::Name: return m_room->name();
    }
    return {};
}

void TRoomPanelLogic::Edit(TField aField, const QString& aText)
{
    if (!m_room)
        return;
    if (!m_before)
        m_before = read();
    TValues values = read();
    switch (aField) {
    case TField::Nomer: values.nomer = aText; break;
    case TField::Temper: values.temper = numberOrZero(aText); break;
    case TField::PloshPola: values.ploshPola = numberOrZero(aText); break;
    case TField::Name: values.name = aText; break;
    }
    write(values);
}

void TRoomPanelLogic::FinishEdit(TField aField)
{
    if (!m_room || !m_before)
        return;
    const TValues before = *m_before;
    const TValues after = read();
    m_before.reset();
    const QString room = roomgrid::RoomInLabel(*m_room);
    QString label;
    switch (aField) {
    case TField::Nomer:
        if (after.nomer != before.nomer)
            label = QStringLiteral("Изменение номера помещения  \"") + before.nomer + '"';
        break;
    case TField::Temper:
        if (after.temper != before.temper)
            label = zorvan::Format("Ввод температуры %s для помещения %s", {shown(after.temper), room});
        break;
    case TField::PloshPola:
        if (after.ploshPola != before.ploshPola)
            label = zorvan::Format("Ввод площади пола %s для помещения %s", {shown(after.ploshPola), room});
        break;
    case TField::Name:
        if (after.name != before.name)
            label = zorvan::Format("Ввод Наименования помещения %s для помещения %s", {after.name, room});
        break;
    }
    if (label.isEmpty())
        return;
    write(before);
    m_ctx.projectChanging(label);
    write(after);
}
