#include "model/editing.h"

#include <algorithm>
#include <memory>

#include "model/building_tree.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

namespace {

bool inList(const std::vector<TOgragKonstr*>& aList, const TOgragKonstr* aKonstr)
{
    return aKonstr && std::find(aList.begin(), aList.end(), aKonstr) != aList.end();
}

void unbind(TOgragdenie& aOgragdenie, const std::vector<TOgragKonstr*>& aList)
{
    if (inList(aList, aOgragdenie.OgragKonstr()))
        aOgragdenie.SetOgragKonstr(nullptr);
    for (TOgragdenie* opening : aOgragdenie.Проемы())
        unbind(*opening, aList);
}

} // namespace

TOgragKonstr* TEditingZorvan::ДобавитьКонструкцию(const QString& aName, TAllOgragKonstr& aAllOgragKonstr)
{
    auto konstr = std::make_unique<TOgragKonstr>();
    konstr->Name = aName;
    konstr->nOgr = -1;
    return aAllOgragKonstr.AddOgr(std::move(konstr));
}

void TEditingZorvan::УдалитьКонструкцию(
    const std::vector<TOgragKonstr*>& aListOgragKonstr, TZorvan& aZorvan, TAllOgragKonstr& aAllOgragKonstr)
{
    // The enclosures let go first, so none is bound to a construction being destroyed.
    for (TEtaj* floor : aZorvan.Этажи())
        for (TPomeshenie* room : floor->Помещения())
            for (TOgragdenie* enclosure : room->Ограждения())
                unbind(*enclosure, aListOgragKonstr);
    for (TOgragKonstr* konstr : aListOgragKonstr)
        if (konstr)
            aAllOgragKonstr.Remove(konstr);
}

bool TEditingZorvan::УдалитьОграждение(TElement* aЭлементУдаления)
{
    if (!aЭлементУдаления || !aЭлементУдаления->Parent)
        return false;
    return aЭлементУдаления->Parent->Удалить(aЭлементУдаления) >= 0;
}

QString TEditingZorvan::ИмяКонструкции(TZorvanint* aЭлемент)
{
    if (auto* floor = dynamic_cast<TEtaj*>(aЭлемент)) {
        return zorvan::Format(
            QStringLiteral("этаж №<FONT color=\"#FF0000\">%d</FONT> Отметка <FONT color=\"#FF0000\"> %3.2f </FONT> %s"),
            {floor->Number(), floor->Otmetka(), floor->Comment});
    }
    if (auto* room = dynamic_cast<TPomeshenie*>(aЭлемент))
        return zorvan::Format(QStringLiteral("%s %s"), {room->Nomer(), room->name()});
    if (auto* enclosure = dynamic_cast<TOgragdenie*>(aЭлемент))
        return enclosure->Name();
    return QStringLiteral("Неизвестный элемент");
}

TEtaj* TEditingZorvan::НайтиЭтаж(const TElement* aElement)
{
    for (const TElement* node = aElement; node; node = node->Parent)
        if (TEtaj* floor = AsEtaj(node))
            return floor;
    return nullptr;
}

bool TEditingZorvan::ЭтоПроем(const QString& aИмяОгражд)
{
    return zorvan::ContainsAnyText(
        aИмяОгражд, {"ОКН", "ОКОН", "ВОРОТ", "ОСТЕКЛ", "ДВЕР", "ФОН", "ОК1", "ОК2", "ОК3", " ОК", " ОК "});
}

bool TEditingZorvan::ЭтоГоризонтОгражд(const QString& aИмяОгражд)
{
    return zorvan::ContainsAnyText(aИмяОгражд, {"ЗОНА", "ПОЛ", "КРЫТ", "КРОВ", "Перекр", "Покры"});
}

bool TEditingZorvan::МожноВставитьПроемВОгражд(const QString& aИмяОграждИзБуфера)
{
    return !zorvan::ContainsAnyText(aИмяОграждИзБуфера,
        {"ОКН", "ОКОН", "ВОРОТ", "ОСТЕКЛ", "ДВЕР", "ФОН", "ПОЛ", "ЗОНА", "ОК1", "ОК2", "ОК3", " ОК", " ОК "});
}
