/*
 * Reads a building's floors, rooms, enclosures and openings into flat tables and derives areas,
 * mean air permeability and mean temperature from them, picked by room purpose and section.
 * TЧтение fills a table, working out the kinds of each construction from its texts; for floors
 * backed by model objects it also adds up the room and floor sums. A live TЭтажиПрогона keeps its
 * table on a per-thread stack, so lookups for the same project or floor share one reading, and
 * without a match they read afresh. TОбсчетПоПараметрам picks a result class, whose constructor
 * does the whole calculation and writes its steps to the protocol.
 */
#include "passport_sp50/floor_summation.h"

#include <QHash>

#include <algorithm>
#include <any>
#include <unordered_map>
#include <unordered_set>

#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "model/window_sides.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

namespace {

using zorvan::Format;

// Top of this thread's stack of live runs; each run links to the one below through fПредыдущий.
// Being thread-local, a run started on one thread is not found by lookups on another.
thread_local TЭтажиПрогона* g_прогон = nullptr;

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
    // The two tests are independent: a text such as "ОКНО И ДВЕРЬ" sets both flags, and such an
    // opening counts in the window area and again in the door area.
    result.окно = zorvan::ContainsAnyText(aText, {"ОКН", "ОКОН", "ОСТЕК"});
    result.дверь = zorvan::ContainsAnyText(aText, {"ДВЕР", "ВОРОТ"});
    constexpr qsizetype kMaxKnown = 1024;
    // The whole map is dropped before the insertion, so it never holds more than 1024 texts.
    // Results go out by value, so clearing leaves no caller with a dangling reference.
    if (known.size() >= kMaxKnown)
        known.clear();
    known.insert(aText, result);
    return result;
}

// An opening counts for the kind by the name or the comment of its construction.
bool проемВида(const TОграждениеПрогона& aПроем, TТипОграждения aВид)
{
    // An opening with no construction has no kind, so it adds to neither windows nor doors, though
    // a wall's area is still reduced by it.
    if (!aПроем.konstr)
        return false;
    switch (aВид) {
    case TТипОграждения::тоОкно: return aПроем.konstr->окно;
    case TТипОграждения::тоДверь: return aПроем.konstr->дверь;
    default: return false;
    }
}

// For a wall this is the gross area less every opening of whatever kind: 5 x 3 with one opening of
// 1.5 x 1.2 gives 15 - 1.8 = 13.2. For windows and doors it is the sum of the openings of that
// kind, and the enclosure's own size plays no part. An enclosure without a construction gives 0
// whatever its openings are.
double площадьОграждения(const TЭтажПрогона& aЭтаж, const TОграждениеПрогона& aОграждение, TТипОграждения aВид)
{
    if (!aОграждение.konstr)
        return 0;
    // The openings of all enclosures lie in one vector of the floor; an enclosure owns the run of
    // проемов entries that starts at первыйПроем.
    const auto* openings = aЭтаж.проемы.data() + aОграждение.первыйПроем;
    double result = 0;
    switch (aВид) {
    case TТипОграждения::тоСтена:
        result = aОграждение.a * aОграждение.b;
        if (result > 0) {
            for (int i = 0; i < aОграждение.проемов; ++i)
                result -= openings[i].a * openings[i].b;
        }
        break;
    case TТипОграждения::тоОкно:
    case TТипОграждения::тоДверь:
        for (int i = 0; i < aОграждение.проемов; ++i) {
            if (проемВида(openings[i], aВид))
                result += openings[i].a * openings[i].b;
        }
        break;
    case TТипОграждения::тоНеопределно: break;
    }
    // Openings larger than their wall would leave a negative area, which would eat into the other
    // walls of the room when the caller adds them up.
    return result < 0 ? 0 : result;
}

// A plain mean of ru, not weighted by area. A wall takes its own construction, windows and doors
// take those of the matching openings; 0 means there was nothing to average.
double воздухопроницаемостьОграждения(
    const TЭтажПрогона& aЭтаж, const TОграждениеПрогона& aОграждение, TТипОграждения aВид)
{
    if (!aОграждение.konstr)
        return 0;
    double sum = 0;
    int count = 0;
    auto учесть = [&](const TКонструкцияПрогона& aKonstr) {
        const double ru = aKonstr.ru;
        // Values of 0.01 or less are left out of both sum and count, so a construction with no ru
        // filled in does not pull the mean down: 0.5, 0 and 0.7 give 0.6, not 0.4.
        if (ru > 0.01) {
            sum += ru;
            ++count;
        }
    };
    switch (aВид) {
    case TТипОграждения::тоСтена: учесть(*aОграждение.konstr); break;
    case TТипОграждения::тоОкно:
    case TТипОграждения::тоДверь:
        for (int i = 0; i < aОграждение.проемов; ++i) {
            // проемВида returns true only for an opening that has a construction, so the
            // dereference below needs no check of its own.
            const TОграждениеПрогона& проем = aЭтаж.проемы[static_cast<size_t>(aОграждение.первыйПроем + i)];
            if (проемВида(проем, aВид))
                учесть(*проем.konstr);
        }
        break;
    case TТипОграждения::тоНеопределно: break;
    }
    return count > 0 ? sum / count : 0;
}

double средняяТемператураЭтажа(const TЭтажПрогона& aЭтаж, TТипНазначениеПомещения aНазначение, int aНомерСекции)
{
    // Floors at -2 or lower take no part. The negated form also turns away a NaN level, which a
    // plain "<= -2" would let through.
    if (!(aЭтаж.otmetka > -2))
        return 0;
    double sum = 0;
    int count = 0;
    for (const TПомещениеПрогона& room : aЭтаж.помещения) {
        // Rooms count equally, whatever their floor area, and only those with резерв set. With no
        // such room the result is 0, which the building-wide mean takes as "no value".
        if (room.назначение == aНазначение && room.секция == aНомерСекции && room.резерв) {
            sum += room.temper;
            ++count;
        }
    }
    return count > 0 ? sum / count : 0;
}

// ---- The walk of the building ----------------------------------------------------------

// The model object behind an adapter; nullptr when the adapter is not the model's.
template <class T> T* объектМодели(IТеплоОбъект& aАдаптер)
{
    // The any is held in a local because any_cast returns a pointer into it; the object pointer is
    // copied out before the local goes. The cast matches the exact type only, so a stored const T*
    // or a pointer to a base class gives nullptr.
    const std::any value = aАдаптер.GetОбъект();
    T* const* object = std::any_cast<T*>(&value);
    return object ? *object : nullptr;
}

// The parts may stand in any order and need not be adjacent: "ПЕРЕКРЫТИЕ НАД ПОДВАЛОМ" has both
// "ПЕРЕК" and "ПОДВ".
bool комментСодержитВсе(const QString& aComment, std::initializer_list<const char*> aSubs)
{
    for (const char* sub : aSubs)
        if (!zorvan::ContainsText(aComment, QString::fromUtf8(sub)))
            return false;
    return true;
}

// One match in either text is enough, unlike комментСодержитВсе, which needs every part in the
// comment.
bool текстыСодержат(const QString& aName, const QString& aComment, std::initializer_list<const char*> aSubs)
{
    return zorvan::ContainsAnyText(aName, aSubs) || zorvan::ContainsAnyText(aComment, aSubs);
}

// The kinds of a construction by its texts, by the same tests as the model's adapters
// and floor sums make them.
std::unique_ptr<TКонструкцияПрогона> конструкция(const QString& aName, const QString& aComment, double aRu)
{
    using zorvan::ContainsText;
    auto result = std::make_unique<TКонструкцияПрогона>();
    TКонструкцияПрогона& k = *result;
    k.name = aName;
    k.ru = aRu;
    // "ПРОЕЗД" counts in the name or the comment, but "НАР" only in the comment: a name with "НАР"
    // does not make the construction external by itself.
    k.наружная = ContainsText(aName, QStringLiteral("ПРОЕЗД")) || ContainsText(aComment, QStringLiteral("ПРОЕЗД"))
        || ContainsText(aComment, QStringLiteral("НАР"));
    k.перекрытие = ContainsText(aName, QStringLiteral("ПЕРЕК"));
    k.покрытие = ContainsText(aName, QStringLiteral("ПОКР"));
    k.остекление = ContainsText(aName, QStringLiteral("ОСТЕК"));
    const TВидыТекста name = видыТекста(aName);
    const TВидыТекста comment = видыТекста(aComment);
    k.окно = name.окно || comment.окно;
    k.дверь = name.дверь || comment.дверь;
    k.витраж = текстыСодержат(aName, aComment, {"ВИТР"});
    k.вход = текстыСодержат(aName, aComment, {"ВХОД"});
    k.фонарь = текстыСодержат(aName, aComment, {"ЗЕН", "ФОН"});
    k.надПодвалом = комментСодержитВсе(aComment, {"ПЕРЕК", "ПОДВ"});
    k.надПроездом = комментСодержитВсе(aComment, {"ПЕРЕК", "ПРОЕЗ"});
    k.эксплКровля = комментСодержитВсе(aComment, {"ЭКСПЛ"});
    k.совмещКровля = комментСодержитВсе(aComment, {"СОВМЕЩ", "КРОВ"});
    // This flag and проездСтрого go through ContainsStr while the flags above use ContainsText, so
    // it has a test of its own instead of being the negation of остекление. Both feed the wall sum
    // in СуммыПомещения.
    k.безОстекленияСтрого = !zorvan::ContainsStr(aName, QStringLiteral("ОСТЕК"));
    k.проездСтрого = zorvan::ContainsStr(aComment, QStringLiteral("ПРОЕЗД"));
    k.внутренняя = ContainsText(aName, QStringLiteral("ВНУТР"));
    k.оболочкаПоВиду = TOgragKonstr::ОболочкаПоВиду(aName, aComment);
    return result;
}

// Rooms of stair and lift nodes, corridors, vestibules and the like.
bool помещениеУзла(const QString& aName)
{
    return zorvan::ContainsAnyText(aName, {"КОРИ", "ТАМБ", "ПЕРЕХ", "ЛЕСТН", "ЛК", "ЛИФТ", "ПАНД", "ЛЛУ", "ОБОР"});
}

// Not the negation of помещениеУзла: "ЛЛУ" is in that list and not in this one, so a name that
// matches by "ЛЛУ" alone answers true to both.
bool общественноеПоИмени(const QString& aName)
{
    return !zorvan::ContainsAnyText(aName, {"КОРИ", "ТАМБ", "ПЕРЕХ", "ЛЕСТН", "ЛК", "ЛИФТ", "ПАНД", "ОБОР"});
}

// Fills one table and carries its caches across the floors read into it, so a construction, room
// name or side met on several floors is worked out once. The table must outlive the reader, and
// the reader must be destroyed before the table is handed out, because the destructor passes on
// the constructions that the records point to.
class TЧтение {
public:
    explicit TЧтение(TЭтажиПрогона::TТаблица& aТаблица)
        : fТаблица(aТаблица)
    {
    }

    void Этаж(const std::shared_ptr<IЭтаж>& aЭтаж, TЭтажПрогона& aЗапись)
    {
        const int rooms = aЭтаж->GetКоличествоПомещений();
        aЗапись.помещения.reserve(static_cast<size_t>(std::max(rooms, 0)));
        // Starts as true, so a floor without rooms counts as the model's if its own object is one.
        bool модель = true;
        for (int i = 0; i < rooms; ++i) {
            const std::shared_ptr<IПомещение> room = aЭтаж->GetПомещение(i);
            // The reading stands first in the &&, so later rooms are still read after one has
            // turned out not to be the model's. The same order is used for enclosures and
            // openings.
            if (room)
                модель = Помещение(*room, aЗапись) && модель;
        }
        Завершить(aЭтаж, aЗапись, модель);
    }

    // A floor of the model: its adapter is made here and each room is read as soon as
    // the floor takes it, while the objects that taking it walked are still in the
    // cache. The floor's list is the one just taken, so it is the whole floor.
    // The constructions in use are gathered on the way when asked (aВИспользовании),
    // from the room's model objects themselves.
    void ЭтажМодели(TEtaj& aFloor, TЭтажПрогона& aЗапись, std::vector<TOgragKonstr*>* aВИспользовании)
    {
        bool модель = true;
        // The callback fills the rooms while the adapter is being built, so the floor's own fields
        // and the sums have to wait until GetInterface returns.
        const std::shared_ptr<IЭтаж> floor = aFloor.GetInterface([&](const std::shared_ptr<IПомещение>& aRoom) {
            if (aRoom)
                модель = Помещение(*aRoom, aЗапись) && модель;
            if (const TPomeshenie* pm = aRoom && aВИспользовании ? объектМодели<TPomeshenie>(*aRoom) : nullptr)
                КонструкцииПомещения(*pm, *aВИспользовании);
        });
        Завершить(floor, aЗапись, модель);
    }

private:
    // Adds the constructions of the room's enclosures and openings in the order they are first
    // met. fВстречены lives as long as the reader, so one used on several floors is listed once
    // for the building.
    void КонструкцииПомещения(const TPomeshenie& aRoom, std::vector<TOgragKonstr*>& aВИспользовании)
    {
        const auto note = [&](TOgragdenie* aOgragdenie) {
            TOgragKonstr* konstr = aOgragdenie->OgragKonstr();
            if (konstr && fВстречены.insert(konstr).second)
                aВИспользовании.push_back(konstr);
        };
        aRoom.Ограждения(fОграждения);
        for (TOgragdenie* enclosure : fОграждения) {
            note(enclosure);
            // The openings need a list separate from fОграждения, which is still being walked
            // here. Both are members so that their storage can be reused from room to room.
            enclosure->Проемы(fПроемы);
            for (TOgragdenie* opening : fПроемы)
                note(opening);
        }
    }

    // Has to run after the rooms are read: the sums go over the finished room records, and
    // aКомнатыМодели is known only then.
    void Завершить(const std::shared_ptr<IЭтаж>& aЭтаж, TЭтажПрогона& aЗапись, bool aКомнатыМодели)
    {
        aЗапись.этаж = aЭтаж;
        aЗапись.номер = aЭтаж->GetНомерЭтажа();
        aЗапись.otmetka = aЭтаж->GetOtmetka();
        aЗапись.height = aЭтаж->GetHeight();
        const TEtaj* etaj = объектМодели<TEtaj>(*aЭтаж);
        if (etaj)
            aЗапись.номерЧисло = etaj->Number();
        // One room, enclosure or opening without a model object is enough to leave the floor
        // without sums, since the flags and floor areas they use are filled only for full model
        // rooms.
        aЗапись.модель = etaj != nullptr && aКомнатыМодели;
        if (aЗапись.модель)
            Суммы(aЗапись);
    }

    // Reads the room and its enclosures; false when its model objects are not known.
    bool Помещение(IПомещение& aПомещение, TЭтажПрогона& aЭтаж)
    {
        // This reference stays good through the call because nothing below adds to помещения. The
        // enclosures and openings vectors do grow, so their places are kept as indexes.
        TПомещениеПрогона& r = aЭтаж.помещения.emplace_back();
        const TPomeshenie* pm = объектМодели<TPomeshenie>(aПомещение);
        // A model room answers its own texts: they are pointed at, not copied.
        r.nomer = pm ? &pm->Nomer() : &fТаблица.тексты.emplace_back(aПомещение.GetNomer());
        // The record keeps only addresses. A text from an adapter therefore goes into the table
        // first, and тексты has to keep its elements in place as it grows.
        r.name = pm ? &pm->name() : &fТаблица.тексты.emplace_back(aПомещение.GetName());
        r.назначение = aПомещение.GetТипНазначениеПомещения();
        r.секция = aПомещение.GetНомерСекции();
        r.резерв = aПомещение.GetРезервБулево();
        // Needed before the enclosures are read, as those without a model object are judged by
        // this temperature. A full model room gets its own Temper at the end.
        r.temper = aПомещение.GetTemper();
        r.первоеОграждение = static_cast<int>(aЭтаж.ограждения.size());
        bool модель = pm != nullptr;
        for (int j = 0, count = aПомещение.GetКоличествоОграждений(); j < count; ++j) {
            const std::shared_ptr<IОграждение> enclosure = aПомещение.GetОграждение(j);
            if (!enclosure)
                continue;
            const size_t index = aЭтаж.ограждения.size();
            aЭтаж.ограждения.emplace_back();
            модель = Ограждение(*enclosure, aЭтаж.ограждения[index], r.temper) && модель;
            TОграждениеПрогона& e = aЭтаж.ограждения[index];
            // Taken before the openings are added. They are all read before the next enclosure,
            // which keeps each enclosure's openings in one unbroken run.
            e.первыйПроем = static_cast<int>(aЭтаж.проемы.size());
            for (int k = 0, openings = enclosure->GetКоличествоПроемов(); k < openings; ++k) {
                const std::shared_ptr<IОграждение> opening = enclosure->GetПроем(k);
                if (!opening)
                    continue;
                модель = Ограждение(*opening, aЭтаж.проемы.emplace_back(), r.temper) && модель;
            }
            // Counted from what was stored, not from GetКоличествоПроемов: with three openings
            // announced and one null, проемов is 2 and the run still ends at the right place.
            aЭтаж.ограждения[index].проемов = static_cast<int>(aЭтаж.проемы.size()) - e.первыйПроем;
        }
        r.ограждений = static_cast<int>(aЭтаж.ограждения.size()) - r.первоеОграждение;
        // The fields below stay at their initial values for such a room. The caller carries the
        // false up to the floor, which then skips the sums that would read them.
        if (!модель)
            return false;
        r.исключено = pm->Check();
        r.жилое = pm->Жилое();
        r.обществ = pm->Обществ();
        r.ллуПол = pm->ЛЛУ() || pm->ЛестнКлеткаЖил() || pm->ЛЛУиЛК();
        // The reference points into the hash and is good only until the next name is inserted, so
        // it is used at once and not stored.
        const TВидыИмени& kinds = ВидыИмени(pm->name());
        r.ллуСтены = kinds.узла;
        // Needs both the type name and the room name: a corridor in a room type with "ОБЩ" does
        // not qualify.
        r.общСтены = zorvan::ContainsText(pm->TypeName(), QStringLiteral("ОБЩ")) && kinds.общественное;
        r.ploshPola = pm->PloshPola;
        r.temper = pm->Temper;
        return true;
    }

    // Rooms share a few names: each distinct name is matched once per run.
    struct TВидыИмени {
        bool узла = false;
        bool общественное = false;
    };
    const TВидыИмени& ВидыИмени(const QString& aName)
    {
        if (const auto found = fИмена.constFind(aName); found != fИмена.constEnd())
            return found.value();
        return fИмена.insert(aName, TВидыИмени {помещениеУзла(aName), общественноеПоИмени(aName)}).value();
    }

    // The table's one text of a side.
    const QString* Сторона(const QString& aSide)
    {
        // Equal side texts get the same address across the reader's floors, which lets the window
        // sums use the pointer as the key of a side.
        if (const auto found = fСтороны.constFind(aSide); found != fСтороны.constEnd())
            return found.value();
        return fСтороны.insert(aSide, &fТаблица.тексты.emplace_back(aSide)).value();
    }

    // Reads an enclosure or an opening alike; the caller sets первыйПроем and проемов. Returns
    // whether the model object was found, not whether the reading succeeded.
    bool Ограждение(IОграждение& aОграждение, TОграждениеПрогона& aЗапись, double aТемперПомещения)
    {
        TOgragdenie* model = объектМодели<TOgragdenie>(aОграждение);
        QString orientation;
        if (model) {
            if (TOgragKonstr* konstr = model->OgragKonstr()) {
                // Keyed by the address of the model's construction, so enclosures that share one
                // also share its record and its text tests run once.
                std::unique_ptr<TКонструкцияПрогона>& known = fИзвестные[konstr];
                if (!known)
                    known = конструкция(konstr->Name, konstr->Comment, konstr->Ru);
                // The bare pointer outlives the reader: the destructor moves the owning unique_ptr
                // into the table, and the record itself stays where it is.
                aЗапись.konstr = known.get();
                // TOgragdenie::ЧастьОболочки with the construction's kind decided once.
                const TPomeshenie* room = model->Pomeshenie;
                // An opening may have no room of its own, so the chain of owners is climbed until
                // one has. If none does, the temperature is taken as 0.
                for (const TOgragdenie* owner = model->OgragdenieOwner; !room && owner; owner = owner->OgragdenieOwner)
                    room = owner->Pomeshenie;
                aЗапись.оболочка = ОграждениеОболочки(
                    known->внутренняя, model->PopKoef, room ? room->Temper : 0, known->оболочкаПоВиду);
            }
            aЗапись.a = model->RazmerA;
            aЗапись.b = model->RazmerB;
            aЗапись.исключено = model->Check;
            orientation = model->Orintir();
        } else {
            if (const std::shared_ptr<IКонструкция> konstr = aОграждение.GetКонструкция()) {
                // There is no model address to share by, so each such enclosure gets its own
                // record, owned by the table from the start.
                fТаблица.конструкции.push_back(конструкция(konstr->GetName(), konstr->GetComment(), konstr->GetRu()));
                aЗапись.konstr = fТаблица.конструкции.back().get();
            }
            aЗапись.a = aОграждение.GetRazmerA();
            aЗапись.b = aОграждение.GetRazmerB();
            orientation = aОграждение.GetOrintir();
            aЗапись.оболочка = aЗапись.konstr
                && ОграждениеОболочки(aЗапись.konstr->внутренняя, aОграждение.GetPopKoef(), aТемперПомещения,
                    aЗапись.konstr->оболочкаПоВиду);
        }
        aЗапись.сОриентацией = !zorvan::TrimText(orientation).isEmpty();
        // An orientation alone makes an enclosure external, even if its construction's texts do
        // not say so; without a construction it is never external.
        aЗапись.наружное = aЗапись.konstr && (aЗапись.konstr->наружная || aЗапись.сОриентацией);
        // Only windows get a side, and СуммыПомещения reads it only where окно is set.
        // Upper-casing makes sides that differ only in case fall together.
        if (aЗапись.konstr && aЗапись.konstr->окно)
            aЗапись.сторона = Сторона(zorvan::UpperCase(orientation));
        return model != nullptr;
    }

    // The sums of the rooms and of the floor, term by term as the floor adds them.
    static void Суммы(TЭтажПрогона& aЭтаж)
    {
        for (TПомещениеПрогона& r : aЭтаж.помещения) {
            // Must come first for each room: the glazing, lantern and covering figures added to
            // the floor below are made by this call.
            if (!r.исключено)
                СуммыПомещения(aЭтаж, r);
            // The living, public and stair tests are independent, so a room with several of these
            // flags adds its floor area to each of the sums.
            if (!r.исключено && r.жилое)
                aЭтаж.площадьПолаЖил += r.ploshPola;
            if (!r.исключено && r.обществ)
                aЭтаж.площадьПолаОбщ += r.ploshPola;
            if (!r.исключено && r.ллуПол)
                aЭтаж.площадьПолаЛЛУ += r.ploshPola;
            // Strictly above 8: a room at exactly 8 degrees stays out of the heated area.
            if (!r.исключено && r.temper > 8)
                aЭтаж.отаплПлощадь += r.ploshPola;
            if (!r.исключено)
                aЭтаж.витражи += r.витражи;
            if (!r.исключено)
                aЭтаж.фонари += r.фонари;
            // Needs no test for exclusion: СуммыПомещения is not run for an excluded room, so this
            // sum was never added to.
            aЭтаж.покрытия += r.покрытия;
        }
    }

    // One enclosure can feed several sums, as the kinds are tested separately. Its share is the
    // net area: 4 x 3 with an opening of 1.5 x 2 adds 12 - 3 = 9 to each sum it belongs to.
    static void СуммыПомещения(TЭтажПрогона& aЭтаж, TПомещениеПрогона& r)
    {
        // Windows by side, as the floors count them.
        TОкнаПоСторонам<const QString*> sides;
        for (int j = 0; j < r.ограждений; ++j) {
            const TОграждениеПрогона& e = aЭтаж.ограждения[static_cast<size_t>(r.первоеОграждение + j)];
            const TОграждениеПрогона* own = aЭтаж.проемы.data() + e.первыйПроем;
            if (!e.исключено && e.konstr) {
                double net = e.a * e.b;
                // Every opening is taken off, including excluded ones and those without a
                // construction.
                for (int k = 0; k < e.проемов; ++k)
                    net -= own[k].a * own[k].b;
                const TКонструкцияПрогона& k = *e.konstr;
                if (k.покрытие)
                    r.покрытия += net;
                if (k.надПодвалом)
                    r.надПодвалом += net;
                if (k.надПроездом)
                    r.надПроездом += net;
                if (k.эксплКровля)
                    r.эксплКровля += net;
                if (k.совмещКровля)
                    r.совмещКровля += net;
                // A wall is either an oriented enclosure whose name passes the strict glazing test
                // or one marked as over a passage, which needs no orientation.
                if ((e.сОриентацией && k.безОстекленияСтрого) || k.проездСтрого)
                    r.стены += net;
                if (k.окно)
                    sides.Окно(e.сторона, net);
            }
            // Stands outside the test above, so the openings of an excluded enclosure still count
            // unless they are excluded themselves.
            for (int k = 0; k < e.проемов; ++k) {
                const TОграждениеПрогона& o = own[k];
                if (o.исключено || !o.konstr)
                    continue;
                const double area = o.a * o.b;
                if (o.konstr->витраж)
                    r.витражи += area;
                // The envelope test is on the enclosure that holds the door, not on the door: an
                // entrance in an inner wall adds nothing.
                if (o.konstr->вход && e.оболочка)
                    r.входДвери += area;
                if (o.konstr->фонарь)
                    r.фонари += area;
                if (o.konstr->окно)
                    sides.Проем(o.сторона, area);
            }
        }
        // Clamped per room, not per enclosure: nets of 5 and -1 give 4, and only a negative total
        // becomes 0. The sums made from openings alone are not in this list.
        for (double* sum : {&r.покрытия, &r.надПодвалом, &r.надПроездом, &r.эксплКровля, &r.совмещКровля, &r.стены})
            if (*sum < 0)
                *sum = 0;
        // The room's sides go into the floor's: a side the room does not face adds nothing.
        const auto addFloor = [&aЭтаж](const QString& aSide, double aValue) {
            // Compared by text. The sides stay in the order they first appear on the floor, and a
            // new one starts from zero.
            for (auto& [side, sum] : aЭтаж.окна)
                if (side == aSide) {
                    sum += aValue;
                    return;
                }
            aЭтаж.окна.emplace_back(aSide, 0.0);
            aЭтаж.окна.back().second += aValue;
        };
        sides.Итог([&addFloor](const QString* aSide, double aArea) { addFloor(*aSide, aArea); });
    }

    TЭтажиПрогона::TТаблица& fТаблица;
    std::unordered_map<const TOgragKonstr*, std::unique_ptr<TКонструкцияПрогона>> fИзвестные;
    QHash<QString, TВидыИмени> fИмена;
    QHash<QString, const QString*> fСтороны;
    std::unordered_set<const TOgragKonstr*> fВстречены;
    std::vector<TOgragdenie*> fОграждения;
    std::vector<TOgragdenie*> fПроемы;

public:
    // Hands the model's constructions to the table, which owns them from here on. Until this has
    // run, the konstr pointers in the records depend on the reader being alive.
    ~TЧтение()
    {
        for (auto& [konstr, known] : fИзвестные)
            fТаблица.конструкции.push_back(std::move(known));
    }
};

} // namespace

TРезультатОбсчетЭтажей::TРезультатОбсчетЭтажей(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
    : fПротокол(std::move(aПротокол))
{
}

void TРезультатОбсчетЭтажей::ВПротокол(const QString& aText)
{
    // The protocol is optional: without one the messages are dropped and the figures are the same.
    if (fПротокол)
        fПротокол->AddToProtocol(aText);
}

// The area of one enclosure kind on one floor, over the rooms of the given purpose and section. A
// null floor gives 0 and no messages.
TРезультатОбсчетПлощадейПоПараметрам::TРезультатОбсчетПлощадейПоПараметрам(std::shared_ptr<IЭтаж> aЭтаж,
    TТипОграждения aТипОграждения, TТипНазначениеПомещения aТипНазначениеПомещения, int aНомерСекции,
    std::shared_ptr<IZorvanAddToProtocol> aПротокол)
    : TРезультатОбсчетЭтажей(std::move(aПротокол))
{
    fResult = 0;
    if (!aЭтаж)
        return;
    // The named reference holds a share of the table. For a floor read just for this call it is
    // the only owner, so floor and its rooms would dangle without it.
    const TЭтажиПрогона::TСсылка ref = TЭтажиПрогона::Этаж(aЭтаж);
    const TЭтажПрогона& floor = *ref.этаж;
    const QString kind = TТипОгражденияИмя::Имя(aТипОграждения);
    const QString purpose = TТипНазначениеПомещенияИмя::Имя(aТипНазначениеПомещения);
    for (const TПомещениеПрогона& room : floor.помещения) {
        if (room.назначение != aТипНазначениеПомещения || room.секция != aНомерСекции)
            continue;
        double h = 0;
        for (int j = 0; j < room.ограждений; ++j)
            h += площадьОграждения(
                floor, floor.ограждения[static_cast<size_t>(room.первоеОграждение + j)], aТипОграждения);
        fResult += h;
        // Limits the messages only: a room with 0.08 is not reported, yet its area is already in
        // fResult.
        if (h > 0.1) {
            ВПротокол(Format(QStringLiteral("Секция %d. Помещение %s %s, площадь ограждений тип \"%s\" для помещений "
                                            "типа \"%s\": %2.2f м2 (накопительно %2.2f м2)"),
                {aНомерСекции, *room.nomer, *room.name, kind, purpose, h, fResult}));
        }
    }
    if (fResult > 0.1) {
        ВПротокол(
            Format(QStringLiteral("Площадь ограждений тип \"%s\" для помещений типа \"%s\" по этажу %s: %2.2f м2 "),
                {kind, purpose, floor.номер, fResult}));
    }
}

// Averages over enclosures, not over openings: a wall with three windows gives one value, the mean
// of the three, and weighs as much as a wall with one.
TРезультатОбсчетВоздухПроницПоПараметрам::TРезультатОбсчетВоздухПроницПоПараметрам(std::shared_ptr<IЭтаж> aЭтаж,
    TТипОграждения aТипОграждения, TТипНазначениеПомещения aТипНазначениеПомещения, int aНомерСекции,
    std::shared_ptr<IZorvanAddToProtocol> aПротокол)
    : TРезультатОбсчетЭтажей(std::move(aПротокол))
{
    fResult = 0;
    if (!aЭтаж)
        return;
    const TЭтажиПрогона::TСсылка ref = TЭтажиПрогона::Этаж(aЭтаж);
    const TЭтажПрогона& floor = *ref.этаж;
    const QString kind = TТипОгражденияИмя::Имя(aТипОграждения);
    int i = 0;
    for (const TПомещениеПрогона& room : floor.помещения) {
        if (room.назначение != aТипНазначениеПомещения || room.секция != aНомерСекции)
            continue;
        for (int j = 0; j < room.ограждений; ++j) {
            const double value = воздухопроницаемостьОграждения(
                floor, floor.ограждения[static_cast<size_t>(room.первоеОграждение + j)], aТипОграждения);
            // During the loop fResult is a sum and becomes the mean only at the end. Adding before
            // the test does no harm, as an enclosure with nothing to average returns 0.
            fResult += value;
            if (value > 0.01) {
                ++i;
                // Reports the running mean so far: values of 0.4 and 0.6 are logged as 0.40 and
                // then 0.50.
                ВПротокол(Format(QStringLiteral("Секция %d. Помещение %s %s, средняя воздухопроницаемость ограждений "
                                                "типа \"%s\": %2.2f"),
                    {aНомерСекции, *room.nomer, *room.name, kind, fResult / i}));
            }
        }
    }
    if (i > 0) {
        fResult = fResult / i;
        ВПротокол(Format(QStringLiteral("Средняя по этажу %s: %2.2f "), {floor.номер, fResult}));
    }
}

TЭтажиПрогона::TЭтажиПрогона(const std::shared_ptr<IПроект>& aПроект, bool aКонструкции)
    : fПроект(aПроект.get())
    , fПредыдущий(g_прогон)
{
    if (fПроект)
        fТаблица = Прочитать(*fПроект, aКонструкции);
    // The run goes on the stack only after the reading. If that throws, the destructor does not
    // run, and g_прогон still points to the previous run.
    g_прогон = this;
}

TЭтажиПрогона::~TЭтажиПрогона()
{
    // Runs must end in the reverse order of their start and on the same thread; otherwise the
    // stack would point to a run already gone.
    g_прогон = fПредыдущий;
}

// Looks from the innermost run outwards and returns the table as it was read when that run began.
// With no run for the project, each call reads the whole building again. A null project gives an
// empty table, so callers can loop without a check.
std::shared_ptr<const TЭтажиПрогона::TТаблица> TЭтажиПрогона::Таблица(const std::shared_ptr<IПроект>& aПроект)
{
    if (!aПроект)
        return std::make_shared<const TТаблица>();
    for (const TЭтажиПрогона* run = g_прогон; run; run = run->fПредыдущий)
        if (run->fПроект == aПроект.get())
            return run->fТаблица;
    return Прочитать(*aПроект);
}

TЭтажиПрогона::TСсылка TЭтажиПрогона::Этаж(const std::shared_ptr<IЭтаж>& aЭтаж)
{
    // Matches by the identity of the adapter, not by floor number. Another adapter of the same
    // floor is not found and is read separately, so floors should be taken from Этажи during a
    // run. aЭтаж must not be null.
    for (const TЭтажиПрогона* run = g_прогон; run; run = run->fПредыдущий)
        for (const TЭтажПрогона& floor : run->fТаблица->этажи)
            if (floor.этаж == aЭтаж)
                return {run->fТаблица, &floor};
    auto table = std::make_shared<TТаблица>();
    {
        // The inner block ends the reader before the table is returned, so the constructions have
        // moved into the table by then.
        TЧтение reading(*table);
        reading.Этаж(aЭтаж, table->этажи.emplace_back());
    }
    // Taken before the table pointer is moved from; the floor itself lives on the heap and keeps
    // its address.
    const TЭтажПрогона* floor = &table->этажи.front();
    return {std::move(table), floor};
}

std::vector<std::shared_ptr<IЭтаж>> TЭтажиПрогона::Этажи(const std::shared_ptr<IПроект>& aПроект)
{
    std::vector<std::shared_ptr<IЭтаж>> result;
    const auto table = Таблица(aПроект);
    for (const TЭтажПрогона& floor : table->этажи)
        result.push_back(floor.этаж);
    return result;
}

// Returns the list gathered during the reading if there is one, otherwise the project's own
// constructions; a null project gives nullptr.
std::shared_ptr<IВсеКонструкции> TЭтажиПрогона::КонструкцииВИспользовании(const std::shared_ptr<IПроект>& aПроект)
{
    if (!aПроект)
        return nullptr;
    const std::shared_ptr<const TТаблица> table = Таблица(aПроект);
    if (table->вИспользовании) {
        const std::any object = aПроект->GetОбъект();
        // The pointer looks into object, which therefore has to stay a named local until the call
        // below is done.
        if (TZorvan* const* model = std::any_cast<TZorvan*>(&object))
            return (*model)->Конструкции(*table->вИспользовании);
    }
    return aПроект->GetКонструкции();
}

std::shared_ptr<const TЭтажиПрогона::TТаблица> TЭтажиПрогона::Прочитать(IПроект& aПроект, bool aКонструкции)
{
    auto table = std::make_shared<TТаблица>();
    const int count = aПроект.GetКоличествоЭтажей();
    // A negative count is treated as no floors, since the cast alone would turn it into a huge
    // size.
    table->этажи.reserve(static_cast<size_t>(std::max(count, 0)));
    {
        TЧтение reading(*table);
        // The model's project hands out its floors' adapters made afresh: they are made
        // here, room by room with the reading.
        if (const TZorvan* zorvan = объектМодели<TZorvan>(aПроект)) {
            const std::vector<TEtaj*> floors = zorvan->Этажи();
            std::vector<TOgragKonstr*> inUse;
            // Bounded by both counts, so a project whose reported count differs from its list of
            // floors is not read past the end of either.
            for (int i = 0; i < count && i < static_cast<int>(floors.size()); ++i)
                reading.ЭтажМодели(
                    *floors[static_cast<size_t>(i)], table->этажи.emplace_back(), aКонструкции ? &inUse : nullptr);
            // Kept only if the counts agree, because a partial walk could miss constructions. Left
            // unset, it makes КонструкцииВИспользовании fall back to the project's list.
            if (aКонструкции && count == static_cast<int>(floors.size()))
                table->вИспользовании = std::move(inUse);
        } else {
            for (int i = 0; i < count; ++i) {
                // Null floors are skipped, so a floor's place in the table may differ from its
                // index in the project.
                if (std::shared_ptr<IЭтаж> floor = aПроект.GetЭтаж(i))
                    reading.Этаж(floor, table->этажи.emplace_back());
            }
        }
    }
    return table;
}

// A mean of the floors' means, each floor weighing the same: rooms at 20 and 22 on one floor and
// one at 18 on another give (21 + 18) / 2 = 19.5, not 20.
TРезультатОбсчётаСреднейТемпературыПомещПоПараметрам::TРезультатОбсчётаСреднейТемпературыПомещПоПараметрам(
    std::shared_ptr<IПроект> aПроект, TТипНазначениеПомещения aТипНазначениеПомещения, int aНомерСекции,
    std::shared_ptr<IZorvanAddToProtocol> aПротокол)
    : TРезультатОбсчетЭтажей(std::move(aПротокол))
{
    fResult = 0;
    if (!aПроект)
        return;
    int i = 0;
    const auto table = TЭтажиПрогона::Таблица(aПроект);
    for (const TЭтажПрогона& floor : table->этажи) {
        const double t = средняяТемператураЭтажа(floor, aТипНазначениеПомещения, aНомерСекции);
        // Zero stands for a floor without matching rooms. A floor whose mean is zero or below is
        // left out in the same way.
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

// Area and air permeability use only the floor, the mean temperature only the project; the other
// argument is ignored. The result is complete on return, and an unknown kind of calculation gives
// nullptr, which the caller has to check for.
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
