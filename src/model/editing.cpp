/*
 * Changes the building model and answers questions about it by walking the element tree. Adding
 * hands a fresh construction to the catalogue, which owns it from then on; deleting first loosens
 * the enclosures' bindings and only then removes the constructions. The name tests and the search
 * for an opening's size work from fragments of the construction name, so renaming a construction
 * can change how it is classified.
 */
#include "model/editing.h"

#include <algorithm>
#include <memory>

#include "model/building_tree.h"
#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

namespace {

// A null construction never counts as listed, even if the list holds a null, so unbound enclosures
// are passed over.
bool inList(const std::vector<TOgragKonstr*>& aList, const TOgragKonstr* aKonstr)
{
    return aKonstr && std::find(aList.begin(), aList.end(), aKonstr) != aList.end();
}

// Recurses into the openings. OgragKonstr() may look the construction up by number, so this has to
// run while the construction is still in the catalogue. Setting nullptr also fixes the binding,
// and later OgragKonstr() calls no longer search by number.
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
    for (TOgragdenie* enclosure : AllEnclosures(aZorvan))
        unbind(*enclosure, aListOgragKonstr);
    // The caller's list is left with dangling pointers for the constructions removed here and must
    // not be dereferenced afterwards.
    for (TOgragKonstr* konstr : aListOgragKonstr)
        if (konstr)
            aAllOgragKonstr.Remove(konstr);
}

bool TEditingZorvan::УдалитьОграждение(TElement* aЭлементУдаления)
{
    if (!aЭлементУдаления || !aЭлементУдаления->Parent)
        return false;
    // Удалить gives a negative result when the node is not among the parent's children. After
    // true, aЭлементУдаления points to a destroyed node.
    return aЭлементУдаления->Parent->Удалить(aЭлементУдаления) >= 0;
}

QString TEditingZorvan::ИмяКонструкции(TZorvanint* aЭлемент)
{
    // A null element fails each dynamic_cast and so ends at the fallback text. The free texts are
    // escaped because the result is markup.
    if (auto* floor = dynamic_cast<TEtaj*>(aЭлемент)) {
        return zorvan::Format(
            QStringLiteral("этаж №<FONT color=\"#FF0000\">%d</FONT> Отметка <FONT color=\"#FF0000\"> %3.2f </FONT> %s"),
            {floor->Number(), floor->Otmetka(), zorvan::HtmlEscape(floor->Comment)});
    }
    if (auto* room = dynamic_cast<TPomeshenie*>(aЭлемент))
        return zorvan::Format(
            QStringLiteral("%s %s"), {zorvan::HtmlEscape(room->Nomer()), zorvan::HtmlEscape(room->name())});
    if (auto* enclosure = dynamic_cast<TOgragdenie*>(aЭлемент))
        return zorvan::HtmlEscape(enclosure->Name());
    return QStringLiteral("Неизвестный элемент");
}

TEtaj* TEditingZorvan::НайтиЭтаж(const TElement* aElement)
{
    for (const TElement* node = aElement; node; node = node->Parent)
        if (TEtaj* floor = AsEtaj(node))
            return floor;
    return nullptr;
}

std::pair<double, double> TEditingZorvan::РазмерНовогоПроема(const TZorvan& aZorvan, const TOgragKonstr& aKonstr)
{
    // Both sides must be positive: a length of 1.5 with a height of 0 counts as no size and starts
    // the search.
    const auto sized = [](double aA, double aB) { return aA > 0 && aB > 0; };
    if (sized(aKonstr.Dlina, aKonstr.Visota))
        return {aKonstr.Dlina, aKonstr.Visota};
    // Windows take a window's size, doors a door's: the kind by the construction's name.
    const auto kindOf = [](const QString& aName) {
        // The window fragments are tested first, so a door whose name also holds "ОСТЕК" counts as
        // a window.
        if (zorvan::ContainsAnyText(aName, {"ОКН", "ОКОН", "ОСТЕК"}))
            return 1;
        if (zorvan::ContainsAnyText(aName, {"ДВЕР"}))
            return 2;
        return 0;
    };
    const int kind = kindOf(aKonstr.Name);
    const TOgragdenie* same = nullptr;
    const TOgragdenie* anyWindow = nullptr; // the last sized opening of the same kind
    for (const TOgragdenie* enclosure : AllEnclosures(aZorvan))
        for (TOgragdenie* opening : enclosure->Проемы()) {
            if (!sized(opening->RazmerA, opening->RazmerB))
                continue;
            // Each hit overwrites the one before, so the last in tree order stays. Constructions
            // are matched by number, which works even for an opening with no bound construction.
            if (opening->nOgr() == aKonstr.nOgr)
                same = opening;
            else if (kind != 0 && opening->OgragKonstr() && kindOf(opening->OgragKonstr()->Name) == kind)
                anyWindow = opening;
        }
    if (const TOgragdenie* source = same ? same : anyWindow)
        return {source->RazmerA, source->RazmerB};
    return {0, 0};
}

bool TEditingZorvan::ЭтоПроем(const QString& aИмяОгражд)
{
    // The space in " ОК" keeps words that merely end in these letters, such as "блок", from
    // passing as openings.
    return zorvan::ContainsAnyText(
        aИмяОгражд, {"ОКН", "ОКОН", "ВОРОТ", "ОСТЕКЛ", "ДВЕР", "ФОН", "ОК1", "ОК2", "ОК3", " ОК", " ОК "});
}

bool TEditingZorvan::ЭтоГоризонтОгражд(const QString& aИмяОгражд)
{
    return zorvan::ContainsAnyText(aИмяОгражд, {"ЗОНА", "ПОЛ", "КРЫТ", "КРОВ", "Перекр", "Покры"});
}

bool TEditingZorvan::МожноВставитьПроемВОгражд(const QString& aИмяОграждИзБуфера)
{
    // These are the fragments of ЭтоПроем plus "ПОЛ" and "ЗОНА", so a new opening fragment belongs
    // in both lists.
    return !zorvan::ContainsAnyText(aИмяОграждИзБуфера,
        {"ОКН", "ОКОН", "ВОРОТ", "ОСТЕКЛ", "ДВЕР", "ФОН", "ПОЛ", "ЗОНА", "ОК1", "ОК2", "ОК3", " ОК", " ОК "});
}

TElement* TEditingZorvan::НайтиДалее(const TZorvan& aZorvan, const QString& aText, const std::vector<TElement*>& aFound)
{
    if (aText.isEmpty())
        return nullptr;
    // Numbers are searched as text, so "2" finds 2.5 as well as 12.
    const auto numberText = [](double aValue) { return zorvan::FloatToStr(aValue); };
    const auto holds = [&](std::initializer_list<QString> aTexts) {
        for (const QString& text : aTexts)
            if (zorvan::ContainsText(text, aText))
                return true;
        return false;
    };
    // A caller that passes back everything found so far gets the next match from the next call.
    const auto fresh
        = [&](TElement* aElement) { return std::find(aFound.begin(), aFound.end(), aElement) == aFound.end(); };
    const auto enclosureMatches = [&](TOgragdenie* aOgragdenie) {
        return holds({aOgragdenie->Name(), numberText(aOgragdenie->RazmerA), numberText(aOgragdenie->RazmerB),
            aOgragdenie->Orintir(), numberText(aOgragdenie->PopKoef)});
    };
    for (TEtaj* etaj : aZorvan.Этажи()) {
        if (fresh(etaj->Element)
            && holds({QString::number(etaj->Number()), numberText(etaj->Otmetka()), etaj->Comment}))
            return etaj->Element;
        for (TPomeshenie* room : etaj->Помещения()) {
            if (fresh(room->Element)
                && holds({numberText(room->Temper), numberText(room->PloshPola), numberText(room->Davl), room->Nomer(),
                    room->name()}))
                return room->Element;
            for (TOgragdenie* ograg : room->Ограждения()) {
                if (fresh(ograg->Element) && enclosureMatches(ograg))
                    return ograg->Element;
                for (TOgragdenie* proem : ograg->Проемы())
                    if (fresh(proem->Element) && enclosureMatches(proem))
                        return proem->Element;
            }
        }
    }
    return nullptr;
}
