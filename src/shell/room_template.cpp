/*
 * Copies the filled fields of a template into the rooms of one floor or of the whole project and
 * counts the rooms the name filter lets through. The rooms are collected first, then filtered and
 * changed in one pass. Choice fields work by list position, so the item lists and the code that
 * applies them must stay in step.
 */
#include "shell/room_template.h"

#include "model/building_walk.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

#include <vector>

QStringList TShablPomData::ТипыПомещений()
{
    return {QStringLiteral("Не изменять"), QStringLiteral("Общественное, админ-бытовое"),
        QStringLiteral("Промышленное"), QStringLiteral("Жилое,Лечебно-проф. и детск, школа, интернат"),
        QStringLiteral("Общественное, Химлаборатории"), QStringLiteral("Техническое")};
}

QStringList TShablPomData::УчетТеплопостПолаItems()
{
    return {QStringLiteral("Не изменять"), QStringLiteral("Да"), QStringLiteral("Нет")};
}

namespace {

// Blank text keeps the target, whereas text that is no number overwrites it with the fallback:
// "abc" as temperature sets kNewRoomTemperature.
void setNumber(const QString& aText, double aFallback, double& aTarget)
{
    if (zorvan::TrimText(aText).isEmpty())
        return;
    aTarget = zorvan::ParseFloat(aText).value_or(aFallback);
}

} // namespace

int TShablPom::Применить(const TShablPomData& aData, TZorvan& aProject, TEtaj* aFloor)
{
    // Without a floor and without the whole-project flag this list stays empty and the result is
    // 0.
    std::vector<TPomeshenie*> rooms;
    if (aData.ДляВсехПомещений) {
        const TBuildingWalk<TPomeshenie> all = AllRooms(aProject);
        rooms.assign(all.begin(), all.end());
    } else if (aFloor) {
        rooms = aFloor->Помещения();
    }
    const QString filter = zorvan::UpperCase(aData.Фильтр);
    const QStringList types = TShablPomData::ТипыПомещений();
    int matched = 0;
    for (TPomeshenie* room : rooms) {
        if (!filter.isEmpty() && !zorvan::UpperCase(room->name()).contains(filter))
            continue;
        ++matched;
        // The bounds keep at() inside the list; item 2 stores its text and TipN 1.
        if (aData.ТипПомещения > 0 && aData.ТипПомещения < types.size()) {
            room->SetTypeName(types.at(aData.ТипПомещения));
            room->SetTipN(static_cast<quint16>(aData.ТипПомещения - 1));
        }
        setNumber(aData.Температура, kNewRoomTemperature, room->Temper);
        setNumber(aData.ДопТеплопотери, 0, room->PoteriAdditional);
        setNumber(aData.ДопТеплопоступления, 0, room->TeplopostAdditional);
        setNumber(aData.Pint, 0, room->Davl);
        setNumber(aData.ОбъёмНеКомпВоздуха, 0, room->ObNeKomVozd);
        setNumber(aData.ПлощадьПола, 0, room->PloshPola);
        if (aData.УчетТеплопостПола == 1)
            room->UchetTeplopostPola = true;
        else if (aData.УчетТеплопостПола == 2)
            room->UchetTeplopostPola = false;
    }
    return matched;
}
