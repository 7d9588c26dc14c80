#include "passport_sp50/floor_summation.h"

#include <QHash>

#include <algorithm>

#include "platform/text_format.h"
#include "platform/text_rules.h"

namespace {

using zorvan::Format;

thread_local TЭтажиПрогона* g_прогон = nullptr;

bool участвует(IПомещение& aПомещение, TТипНазначениеПомещения aНазначение, int aНомерСекции)
{
    return aПомещение.GetТипНазначениеПомещения() == aНазначение && aПомещение.GetНомерСекции() == aНомерСекции;
}

// The kinds of opening a construction's text names: windows by "ОКН", "ОКОН" or
// "ОСТЕК", doors by "ДВЕР" or "ВОРОТ", without regard to case.
struct TВидыТекста {
    bool окно = false;
    bool дверь = false;
};

TВидыТекста видыТекста(const QString& aText)
{
    // The loops over floors, purposes and kinds ask for the same few construction texts
    // again and again: each distinct text is upper-cased and matched once (a bounded
    // set, per thread).
    thread_local QHash<QString, TВидыТекста> known;
    if (const auto found = known.constFind(aText); found != known.constEnd())
        return found.value();
    TВидыТекста result;
    result.окно = zorvan::ContainsAnyText(aText, {"ОКН", "ОКОН", "ОСТЕК"});
    result.дверь = zorvan::ContainsAnyText(aText, {"ДВЕР", "ВОРОТ"});
    constexpr qsizetype kMaxKnown = 1024;
    if (known.size() >= kMaxKnown)
        known.clear();
    known.insert(aText, result);
    return result;
}

// An opening counts for the kind by the name or the comment of its construction.
bool проемВида(IОграждение& aПроем, TТипОграждения aВид)
{
    const std::shared_ptr<IКонструкция> konstr = aПроем.GetКонструкция();
    if (!konstr)
        return false;
    switch (aВид) {
    case TТипОграждения::тоОкно: return видыТекста(konstr->GetName()).окно || видыТекста(konstr->GetComment()).окно;
    case TТипОграждения::тоДверь: return видыТекста(konstr->GetName()).дверь || видыТекста(konstr->GetComment()).дверь;
    default: return false;
    }
}

double площадьОграждения(IОграждение& aОграждение, TТипОграждения aВид)
{
    if (!aОграждение.GetКонструкция())
        return 0;
    double result = 0;
    switch (aВид) {
    case TТипОграждения::тоСтена:
        result = aОграждение.GetRazmerA() * aОграждение.GetRazmerB();
        if (result > 0) {
            for (int i = 0; i < aОграждение.GetКоличествоПроемов(); ++i) {
                if (const std::shared_ptr<IОграждение> проем = aОграждение.GetПроем(i))
                    result -= проем->GetRazmerA() * проем->GetRazmerB();
            }
        }
        break;
    case TТипОграждения::тоОкно:
    case TТипОграждения::тоДверь:
        for (int i = 0; i < aОграждение.GetКоличествоПроемов(); ++i) {
            const std::shared_ptr<IОграждение> проем = aОграждение.GetПроем(i);
            if (проем && проемВида(*проем, aВид))
                result += проем->GetRazmerA() * проем->GetRazmerB();
        }
        break;
    case TТипОграждения::тоНеопределно: break;
    }
    return result < 0 ? 0 : result;
}

double воздухопроницаемостьОграждения(IОграждение& aОграждение, TТипОграждения aВид)
{
    const std::shared_ptr<IКонструкция> own = aОграждение.GetКонструкция();
    if (!own)
        return 0;
    double sum = 0;
    int count = 0;
    auto учесть = [&](IКонструкция& aKonstr) {
        const double ru = aKonstr.GetRu();
        if (ru > 0.01) {
            sum += ru;
            ++count;
        }
    };
    switch (aВид) {
    case TТипОграждения::тоСтена: учесть(*own); break;
    case TТипОграждения::тоОкно:
    case TТипОграждения::тоДверь:
        for (int i = 0; i < aОграждение.GetКоличествоПроемов(); ++i) {
            const std::shared_ptr<IОграждение> проем = aОграждение.GetПроем(i);
            if (проем && проемВида(*проем, aВид))
                учесть(*проем->GetКонструкция());
        }
        break;
    case TТипОграждения::тоНеопределно: break;
    }
    return count > 0 ? sum / count : 0;
}

double средняяТемператураЭтажа(IЭтаж& aЭтаж, TТипНазначениеПомещения aНазначение, int aНомерСекции)
{
    if (!(aЭтаж.GetOtmetka() > -2))
        return 0;
    double sum = 0;
    int count = 0;
    // The count walks the floor's rooms: once per floor, not once per room.
    for (int i = 0, rooms = aЭтаж.GetКоличествоПомещений(); i < rooms; ++i) {
        const std::shared_ptr<IПомещение> room = aЭтаж.GetПомещение(i);
        if (room && участвует(*room, aНазначение, aНомерСекции) && room->GetРезервБулево()) {
            sum += room->GetTemper();
            ++count;
        }
    }
    return count > 0 ? sum / count : 0;
}

} // namespace

TРезультатОбсчетЭтажей::TРезультатОбсчетЭтажей(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
    : fПротокол(std::move(aПротокол))
{
}

void TРезультатОбсчетЭтажей::ВПротокол(const QString& aText)
{
    if (fПротокол)
        fПротокол->AddToProtocol(aText);
}

TРезультатОбсчетПлощадейПоПараметрам::TРезультатОбсчетПлощадейПоПараметрам(std::shared_ptr<IЭтаж> aЭтаж,
    TТипОграждения aТипОграждения, TТипНазначениеПомещения aТипНазначениеПомещения, int aНомерСекции,
    std::shared_ptr<IZorvanAddToProtocol> aПротокол)
    : TРезультатОбсчетЭтажей(std::move(aПротокол))
{
    fResult = 0;
    if (!aЭтаж)
        return;
    const QString kind = TТипОгражденияИмя::Имя(aТипОграждения);
    const QString purpose = TТипНазначениеПомещенияИмя::Имя(aТипНазначениеПомещения);
    for (int i = 0, rooms = aЭтаж->GetКоличествоПомещений(); i < rooms; ++i) {
        const std::shared_ptr<IПомещение> room = aЭтаж->GetПомещение(i);
        if (!room || !участвует(*room, aТипНазначениеПомещения, aНомерСекции))
            continue;
        double h = 0;
        for (int j = 0; j < room->GetКоличествоОграждений(); ++j) {
            if (const std::shared_ptr<IОграждение> enclosure = room->GetОграждение(j))
                h += площадьОграждения(*enclosure, aТипОграждения);
        }
        fResult += h;
        if (h > 0.1) {
            ВПротокол(Format(QStringLiteral("Секция %d. Помещение %s %s, площадь ограждений тип \"%s\" для помещений "
                                            "типа \"%s\": %2.2f м2 (накопительно %2.2f м2)"),
                {aНомерСекции, room->GetNomer(), room->GetName(), kind, purpose, h, fResult}));
        }
    }
    if (fResult > 0.1) {
        ВПротокол(
            Format(QStringLiteral("Площадь ограждений тип \"%s\" для помещений типа \"%s\" по этажу %s: %2.2f м2 "),
                {kind, purpose, aЭтаж->GetНомерЭтажа(), fResult}));
    }
}

TРезультатОбсчетВоздухПроницПоПараметрам::TРезультатОбсчетВоздухПроницПоПараметрам(std::shared_ptr<IЭтаж> aЭтаж,
    TТипОграждения aТипОграждения, TТипНазначениеПомещения aТипНазначениеПомещения, int aНомерСекции,
    std::shared_ptr<IZorvanAddToProtocol> aПротокол)
    : TРезультатОбсчетЭтажей(std::move(aПротокол))
{
    fResult = 0;
    if (!aЭтаж)
        return;
    const QString kind = TТипОгражденияИмя::Имя(aТипОграждения);
    int i = 0;
    for (int r = 0, rooms = aЭтаж->GetКоличествоПомещений(); r < rooms; ++r) {
        const std::shared_ptr<IПомещение> room = aЭтаж->GetПомещение(r);
        if (!room || !участвует(*room, aТипНазначениеПомещения, aНомерСекции))
            continue;
        for (int j = 0; j < room->GetКоличествоОграждений(); ++j) {
            const std::shared_ptr<IОграждение> enclosure = room->GetОграждение(j);
            if (!enclosure)
                continue;
            const double value = воздухопроницаемостьОграждения(*enclosure, aТипОграждения);
            fResult += value;
            if (value > 0.01) {
                ++i;
                ВПротокол(Format(QStringLiteral("Секция %d. Помещение %s %s, средняя воздухопроницаемость ограждений "
                                                "типа \"%s\": %2.2f"),
                    {aНомерСекции, room->GetNomer(), room->GetName(), kind, fResult / i}));
            }
        }
    }
    if (i > 0) {
        fResult = fResult / i;
        ВПротокол(Format(QStringLiteral("Средняя по этажу %s: %2.2f "), {aЭтаж->GetНомерЭтажа(), fResult}));
    }
}

TЭтажиПрогона::TЭтажиПрогона(const std::shared_ptr<IПроект>& aПроект)
    : fПроект(aПроект.get())
    , fПредыдущий(g_прогон)
{
    if (fПроект)
        fЭтажи = Прочитать(*fПроект);
    g_прогон = this;
}

TЭтажиПрогона::~TЭтажиПрогона()
{
    g_прогон = fПредыдущий;
}

std::vector<std::shared_ptr<IЭтаж>> TЭтажиПрогона::Этажи(const std::shared_ptr<IПроект>& aПроект)
{
    if (!aПроект)
        return {};
    for (const TЭтажиПрогона* run = g_прогон; run; run = run->fПредыдущий)
        if (run->fПроект == aПроект.get())
            return run->fЭтажи;
    return Прочитать(*aПроект);
}

std::vector<std::shared_ptr<IЭтаж>> TЭтажиПрогона::Прочитать(IПроект& aПроект)
{
    std::vector<std::shared_ptr<IЭтаж>> result;
    const int count = aПроект.GetКоличествоЭтажей();
    result.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        if (std::shared_ptr<IЭтаж> floor = aПроект.GetЭтаж(i))
            result.push_back(std::move(floor));
    }
    return result;
}

TРезультатОбсчётаСреднейТемпературыПомещПоПараметрам::TРезультатОбсчётаСреднейТемпературыПомещПоПараметрам(
    std::shared_ptr<IПроект> aПроект, TТипНазначениеПомещения aТипНазначениеПомещения, int aНомерСекции,
    std::shared_ptr<IZorvanAddToProtocol> aПротокол)
    : TРезультатОбсчетЭтажей(std::move(aПротокол))
{
    fResult = 0;
    if (!aПроект)
        return;
    int i = 0;
    for (const std::shared_ptr<IЭтаж>& floor : TЭтажиПрогона::Этажи(aПроект)) {
        const double t = средняяТемператураЭтажа(*floor, aТипНазначениеПомещения, aНомерСекции);
        if (t > 0) {
            fResult += t;
            ++i;
        }
    }
    if (i > 0) {
        fResult = fResult / i;
        ВПротокол(Format(QStringLiteral("Секция %d. Средняя температура для помещений типа \"%s\" по зданию: %2.2f °C"),
            {aНомерСекции, TТипНазначениеПомещенияИмя::Имя(aТипНазначениеПомещения), fResult}));
    }
}

std::shared_ptr<IРезультатОбсчетЭтажей> TОбсчетПоПараметрам::Посчитать(TТипРасчета aТипРасчета,
    std::shared_ptr<IПроект> aПроект, std::shared_ptr<IЭтаж> aЭтаж, TТипОграждения aТипОграждения,
    TТипНазначениеПомещения aТипНазначениеПомещения, int aНомерСекции,
    std::shared_ptr<IZorvanAddToProtocol> aПротокол) const
{
    switch (aТипРасчета) {
    case TТипРасчета::трПлощадь:
        return std::make_shared<TРезультатОбсчетПлощадейПоПараметрам>(
            std::move(aЭтаж), aТипОграждения, aТипНазначениеПомещения, aНомерСекции, std::move(aПротокол));
    case TТипРасчета::трСреднВоздухоПрониц:
        return std::make_shared<TРезультатОбсчетВоздухПроницПоПараметрам>(
            std::move(aЭтаж), aТипОграждения, aТипНазначениеПомещения, aНомерСекции, std::move(aПротокол));
    case TТипРасчета::трСреднейТемператураПомещ:
        return std::make_shared<TРезультатОбсчётаСреднейТемпературыПомещПоПараметрам>(
            std::move(aПроект), aТипНазначениеПомещения, aНомерСекции, std::move(aПротокол));
    default: return nullptr;
    }
}
