// Areas, volumes and sums of a floor and its rooms that the passports and the
// calculations read: floor areas of room groups, wall, roof, glazing, door and slab
// areas, volumes and the mean air-permeation resistance of openings. Enclosures and
// openings without a construction are never counted; kinds are told by the texts of
// the construction (name or comment) and of the room.

#include "model/constructions.h"
#include "model/elements.h"
#include "model/window_sides.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::ContainsStr;
using zorvan::ContainsText;
using zorvan::Format;
using zorvan::HtmlEscapeText;
using zorvan::TrimText;

namespace {

// The construction's name or comment holds one of subs.
bool konstrTextHas(TOgragdenie& aOgragdenie, std::initializer_list<const char*> subs)
{
    // The construction is fetched through a non-const method, which is why these tests take the
    // enclosure by non-const reference. No construction means no match.
    const TOgragKonstr* konstr = aOgragdenie.OgragKonstr();
    return konstr && (zorvan::ContainsAnyText(konstr->Name, subs) || zorvan::ContainsAnyText(konstr->Comment, subs));
}

// Stricter than konstrTextHas: each stem has to be in the comment, and the name is not consulted.
// An empty list would accept every enclosure that has a construction.
bool commentHasAll(TOgragdenie& aOgragdenie, std::initializer_list<const char*> subs)
{
    const TOgragKonstr* konstr = aOgragdenie.OgragKonstr();
    if (!konstr)
        return false;
    for (const char* sub : subs)
        if (!ContainsText(konstr->Comment, QString::fromUtf8(sub)))
            return false;
    return true;
}

// An enclosure that bounds the heated part from outside: an oriented wall that is no
// glazing, or a slab over a passage.
bool residentialTest(TOgragdenie& aOgragdenie)
{
    const TOgragKonstr* konstr = aOgragdenie.OgragKonstr();
    if (!konstr)
        return false;
    // The two alternatives are independent: a slab whose comment holds "ПРОЕЗД" passes without a
    // side, and passes even if its name holds "ОСТЕК". The first one looks only at the side and
    // the name, so a side of blanks counts as none.
    return (!TrimText(aOgragdenie.Orintir()).isEmpty() && !ContainsStr(konstr->Name, QStringLiteral("ОСТЕК")))
        || ContainsStr(konstr->Comment, QStringLiteral("ПРОЕЗД"));
}

// Rooms of stair and lift nodes, corridors, vestibules and the like.
bool nodeRoomName(const QString& aName)
{
    return zorvan::ContainsAnyText(aName, {"КОРИ", "ТАМБ", "ПЕРЕХ", "ЛЕСТН", "ЛК", "ЛИФТ", "ПАНД", "ЛЛУ", "ОБОР"});
}

bool publicRoomName(const QString& aName)
{
    // Not the plain negation of nodeRoomName: "ЛЛУ" is absent from this list, so a name that holds
    // only that stem passes both tests. Keep this in mind when adding a stem to either list.
    return !zorvan::ContainsAnyText(aName, {"КОРИ", "ТАМБ", "ПЕРЕХ", "ЛЕСТН", "ЛК", "ЛИФТ", "ПАНД", "ОБОР"});
}

void write(IZorvanAddToProtocol* aПротокол, const QString& aLine)
{
    // A null protocol drops the line here, after the caller has already formatted it; the sums
    // come out the same with or without a protocol.
    if (aПротокол)
        aПротокол->AddToProtocol(aLine);
}

// The area of the enclosures that aУсловие accepts, room by room, with a protocol
// line for every room that has some and one for the floor.
double sumByCondition(const TEtaj& aFloor, IZorvanAddToProtocol* aПротокол,
    const TPomeshenie::TУсловиеОграждения& aУсловие, const char* aRoomFormat, const char* aFloorFormat)
{
    double total = 0;
    for (const TPomeshenie* room : aFloor.Помещения()) {
        // No Check test is needed in this loop, since the room itself answers 0 when it is left
        // out of the sums. The 0.01 limits below only keep the protocol short: three rooms of
        // 0.004 m² get no line each, yet the floor line reports their 0.012 m².
        const double value = room->ПлощадьОграждПоУсловию(aУсловие);
        total += value;
        if (value > 0.01)
            write(aПротокол, Format(aRoomFormat, {HtmlEscapeText(room->Nomer()), HtmlEscapeText(room->name()), value}));
    }
    if (total > 0.01)
        write(aПротокол, Format(aFloorFormat, {aFloor.Number(), total}));
    return total;
}

// The mean Ru of the openings of aRooms whose construction comment or name holds aTip.
template <class Select>
double meanOpeningRu(const std::vector<TPomeshenie*>& aRooms, const QString& aTip, Select aSelect)
{
    const QString tip = TrimText(aTip);
    double sum = 0;
    int count = 0;
    for (const TPomeshenie* room : aRooms) {
        // aSelect carries the whole choice of rooms, including the Check test; a new caller has to
        // test Check in its own selector.
        if (!aSelect(*room))
            continue;
        for (const TOgragdenie* enclosure : room->Ограждения())
            for (TOgragdenie* opening : enclosure->Проемы()) {
                const TOgragKonstr* konstr = opening->OgragKonstr();
                if (!konstr)
                    continue;
                // The mean is taken per opening, not weighted by area: openings with Ru 0.6 and
                // 0.9 give 0.75 whatever their sizes.
                if (ContainsText(TrimText(konstr->Comment), tip) || ContainsText(TrimText(konstr->Name), tip)) {
                    sum += konstr->Ru;
                    ++count;
                }
            }
    }
    // Without a match the division would be 0.0 / 0, a NaN that would spread through the caller's
    // sums.
    return count > 0 ? sum / count : 0;
}

// The outside-wall areas of the floor's rooms that pass aRoomTest, each room written
// with the running total (lines start once the total is above 0.1 m²).
template <class RoomTest>
double wallSumByRoom(const TEtaj& aFloor, IZorvanAddToProtocol* aПротокол, RoomTest&& aRoomTest, const char* aLine)
{
    double total = 0;
    for (const TPomeshenie* room : aFloor.Помещения()) {
        // The room's area would be 0 anyway with Check set, but without this test the room would
        // still get a protocol line once the running total has passed the limit.
        if (room->Check() || !aRoomTest(*room))
            continue;
        const double value = room->ПлощадьОграждПоУсловию(residentialTest);
        total += value;
        // The limit is on the running total, not on the room's own value. For rooms of 0, 12 and 0
        // m² the first stays silent, the second is written as 12 (12) and the third as 0 (12).
        if (total > 0.1)
            write(
                aПротокол, Format(aLine, {HtmlEscapeText(room->Nomer()), HtmlEscapeText(room->name()), value, total}));
    }
    return total;
}

} // namespace

// ---- TPomeshenie -----------------------------------------------------------------

double TPomeshenie::ПлощадьОграждПоУсловию(const TУсловиеОграждения& aУсловие) const
{
    if (Check())
        return 0;
    double sum = 0;
    for (TOgragdenie* enclosure : Ограждения()) {
        // The order matters: the construction is tested before aУсловие is called, so a condition
        // may dereference OgragKonstr() without a test of its own, as ПлощПокрытий does.
        if (enclosure->Check || !enclosure->OgragKonstr() || !aУсловие(*enclosure))
            continue;
        // A wall of 5 × 3 m with a window of 1.5 × 2 m gives 15 - 3 = 12 m². All openings are
        // deducted here, whatever their Check or construction, while ПлощадьСтен deducts only
        // those with a construction and Check unset.
        double net = enclosure->RazmerA * enclosure->RazmerB;
        for (const TOgragdenie* opening : enclosure->Проемы())
            net -= opening->RazmerA * opening->RazmerB;
        sum += net;
    }
    // The limit applies to the room's sum, not to each enclosure: net areas of 10 and -2 m² give
    // 8, not 10.
    return sum < 0 ? 0 : sum;
}

double TPomeshenie::ПлощадьПроемовПоУсловию(const TУсловиеОграждения& aУсловие) const
{
    if (Check())
        return 0;
    // Check, construction and condition are tested on the opening alone; the enclosure around it
    // is not asked. A caller that depends on the enclosure needs its own walk, as in
    // ПлощВходДверей.
    double sum = 0;
    for (const TOgragdenie* enclosure : Ограждения())
        for (TOgragdenie* opening : enclosure->Проемы()) {
            if (opening->Check || !opening->OgragKonstr() || !aУсловие(*opening))
                continue;
            sum += opening->RazmerA * opening->RazmerB;
        }
    return sum;
}

double TPomeshenie::ПлощВитражей() const
{
    // Only openings are searched, so glazing entered as an enclosure of its own adds nothing to
    // this area.
    return ПлощадьПроемовПоУсловию([](TOgragdenie& o) { return konstrTextHas(o, {"ВИТР"}); });
}

double TPomeshenie::ПлощВходДверей() const
{
    // The building's entrance doors are in its envelope: a flat's door to a heated
    // stairwell is no entrance door of the building.
    if (Check())
        return 0;
    double sum = 0;
    for (TOgragdenie* enclosure : Ограждения()) {
        // The envelope test belongs to the enclosure and is made once, before its openings are
        // fetched; the condition of ПлощадьПроемовПоУсловию is handed only the opening.
        if (!enclosure->ЧастьОболочки())
            continue;
        for (TOgragdenie* opening : enclosure->Проемы()) {
            if (opening->Check || !opening->OgragKonstr() || !konstrTextHas(*opening, {"ВХОД"}))
                continue;
            sum += opening->RazmerA * opening->RazmerB;
        }
    }
    return sum;
}

double TPomeshenie::ПлощЗенитнФонар() const
{
    // Either stem is enough, in the name or in the comment of the opening's construction.
    return ПлощадьПроемовПоУсловию([](TOgragdenie& o) { return konstrTextHas(o, {"ЗЕН", "ФОН"}); });
}

double TPomeshenie::ПлощадьОкон(const QString& aОриент) const
{
    // Both sides are compared in upper case, so the case of the entered side does not matter.
    // Blanks are not trimmed, and an empty aОриент selects the windows that have no side.
    const QString orientation = zorvan::UpperCase(aОриент);
    // The side first: it rules out most enclosures at a lower cost than the kind.
    const auto window = [&orientation](TOgragdenie& o) {
        return zorvan::UpperCase(o.Orintir()) == orientation && konstrTextHas(o, {"ОКН", "ОКОН", "ОСТЕК"});
    };
    // Windows are entered either as enclosures of their own or as openings in a wall.
    const double area = ПлощадьОграждПоУсловию(window);
    // One way of entry or the other, not their sum: with 4 m² of window enclosures and 2 m² of
    // window openings on this side the room gives 4; with the openings alone it gives 2. The
    // choice is made anew for each room and side.
    if (!zorvan::IsZero(area))
        return area;
    return ПлощадьПроемовПоУсловию(window);
}

QHash<QString, double> TPomeshenie::ПлощадиОконПоСторонам() const
{
    QHash<QString, double> result;
    if (Check())
        return result;
    const auto window = [](TOgragdenie& o) { return konstrTextHas(o, {"ОКН", "ОКОН", "ОСТЕК"}); };
    // Window enclosures and window openings are handed over by separate calls, because ПлощадьОкон
    // takes the openings only when the enclosures give zero. Adding both into one sum per side
    // would lose that choice.
    TОкнаПоСторонам<QString> sides;
    for (TOgragdenie* enclosure : Ограждения()) {
        // Fetched once, as the list is used twice: to deduct from a window enclosure and to look
        // for windows among the openings.
        const std::vector<TOgragdenie*> own = enclosure->Проемы();
        if (!enclosure->Check && enclosure->OgragKonstr() && window(*enclosure)) {
            double net = enclosure->RazmerA * enclosure->RazmerB;
            for (const TOgragdenie* opening : own)
                net -= opening->RazmerA * opening->RazmerB;
            sides.Окно(zorvan::UpperCase(enclosure->Orintir()), net);
        }
        // The openings are walked even when the enclosure itself is skipped, which matches
        // ПлощадьПроемовПоУсловию. Making this depend on the enclosure's Check or construction
        // would part the two results.
        for (TOgragdenie* opening : own)
            if (!opening->Check && opening->OgragKonstr() && window(*opening))
                sides.Проем(zorvan::UpperCase(opening->Orintir()), opening->RazmerA * opening->RazmerB);
    }
    sides.Итог([&result](const QString& aSide, double aArea) { result.insert(aSide, aArea); });
    return result;
}

double TPomeshenie::ПлощадьСтен(IZorvanAddToProtocol* aПротокол, double aОтмекаЭтажа) const
{
    // A room with Check set goes through the whole calculation as well, so there is no early
    // return here as in the other area methods.
    write(aПротокол,
        Format("Помещение: %s  %s Расчет площади наружных стен", {HtmlEscapeText(Nomer()), HtmlEscapeText(name())}));
    double area = 0;
    for (TOgragdenie* enclosure : Ограждения()) {
        const TOgragKonstr* konstr = enclosure->OgragKonstr();
        if (!konstr)
            continue;
        const QString& konstrName = konstr->Name;
        // This test comes before the one on the side, since glazing, roofs and slabs may have a
        // side too and would otherwise be taken for walls.
        if (zorvan::ContainsAnyText(konstrName, {"ОСТЕК", "ПОКР", "ПЕРЕК"})) {
            write(aПротокол,
                Format("Пропустили ограждение \"%s\", т.к. не относится к стенам", {HtmlEscapeText(konstrName)}));
            continue;
        }
        if (TrimText(enclosure->Orintir()).isEmpty()) {
            write(aПротокол,
                Format("Пропустили ограждение \"%s\", т.к. нет ориентации по сторонам света, не относится к "
                       "наружным стенам",
                    {HtmlEscapeText(konstrName)}));
            continue;
        }
        // The level of the wall's top, with the ground at 0. A floor at -3.0 m with walls 3.0 m
        // high gives 0, so the wall is skipped; a floor at -2.0 m gives 1.0 and the wall stays.
        const double aboveGround = aОтмекаЭтажа + enclosure->RazmerB;
        if (!(aboveGround > 0.2)) {
            write(aПротокол, Format("Пропустили ограждение \"%s\", ниже уровня земли", {HtmlEscapeText(konstrName)}));
            continue;
        }
        double height = enclosure->RazmerB;
        // Only the part above ground counts for a sunken floor: at -2.0 m a wall 5 m long and 3 m
        // high adds 5 × 1.0 = 5 m² instead of 15. A floor at most 0.2 m below ground keeps the
        // full height.
        if (aОтмекаЭтажа < -0.2) {
            height = aboveGround;
            write(aПротокол,
                Format("Ограждение %s. Надземная высота  %2.2f м", {HtmlEscapeText(konstrName), aboveGround}));
        }
        // This is the running sum of the room, not the area of one wall; the protocol lines that
        // follow show it with the earlier enclosures included.
        area += enclosure->RazmerA * height;
        const std::vector<TOgragdenie*> openings = enclosure->Проемы();
        write(aПротокол,
            Format("Ограждение \"%s\". Общая площадь %2.2f %s м2",
                {HtmlEscapeText(konstrName), area,
                    openings.empty() ? QString() : QStringLiteral("(с учётом проёмов)")}));
        if (enclosure->Check)
            continue;
        for (TOgragdenie* opening : openings) {
            const TOgragKonstr* openingKonstr = opening->OgragKonstr();
            if (opening->Check || !openingKonstr)
                continue;
            const double s = opening->RazmerA * opening->RazmerB;
            area -= s;
            // An opening can exceed what has been added so far: a wall 5 m long with 0.5 m above
            // ground adds 2.5 m², and a 3 m² opening would leave -0.5. Cutting at each step keeps
            // that deficit from reducing the walls that come later.
            if (area < 0)
                area = 0;
            write(aПротокол,
                Format(" - Исключили площадь (%2.2f) проема \"%s\". Промежуточная площадь \"%s\" %2.2f м2",
                    {s, HtmlEscapeText(openingKonstr->Name), HtmlEscapeText(konstrName), area}));
        }
    }
    write(aПротокол,
        Format("Помещение: %s  \"%s\" Итоговая площадь наружных стен: %2.2F м2",
            {HtmlEscapeText(Nomer()), HtmlEscapeText(name()), area}));
    write(aПротокол, QString(68, QLatin1Char('-')));
    return area;
}

// ---- TEtaj -----------------------------------------------------------------------

double TEtaj::Расчет(TТипРасчета aType, IZorvanAddToProtocol* aПротокол) const
{
    // Serves the sums that need no more than the floor and a protocol. Window areas, volumes and
    // mean Ru take further arguments and are called directly. Sums without a protocol parameter
    // ignore aПротокол.
    switch (aType) {
    case TТипРасчета::трПлощадьПолЖилыхПомещ: return ПлощадьПолаЖилыхПомещ();
    case TТипРасчета::трПлощадьПолОбществПомещ: return ПлощадьПолаОбществПомещ();
    case TТипРасчета::трПлощадьПолаЛЛУ: return ПлощадьПолаЛЛУ();
    case TТипРасчета::трПлощВитражей: return ПлощВитражей();
    case TТипРасчета::трПлощПокрытий: return ПлощПокрытий();
    case TТипРасчета::трПлощадьПомещений: return ПлощадьПомещений();
    case TТипРасчета::трОтапливПлощадьПомещений: return ОтапливПлощадьПомещений();
    case TТипРасчета::трПлощЗенитнФонар: return ПлощЗенитнФонар();
    case TТипРасчета::трПлощВходДверей: return ПлощВходДверей(aПротокол);
    case TТипРасчета::трПлощадьПерекрытияНадПодваломЭтажа: return ПлощадьПерекрытияНадПодваломЭтажа(aПротокол);
    case TТипРасчета::трПлощадьПерекрытияНадПроездамиЭтажа: return ПлощадьПерекрытияНадПроездамиЭтажа(aПротокол);
    case TТипРасчета::трПлощадьСтенЖилПом: return ПлощадьСтенЖилПом(aПротокол);
    case TТипРасчета::трПлощадьСтенЭтажа: return ПлощадьСтенЭтажа(aПротокол);
    case TТипРасчета::трПлощадьЭксплуатируемойКровли: return ПлощадьЭксплуатируемойКровли(aПротокол);
    case TТипРасчета::трПлощадьСовмещКровли: return ПлощадьСовмещКровли(aПротокол);
    case TТипРасчета::трПлощадьСтенЛЛУ: return ПлощадьСтенЛЛУ(aПротокол);
    case TТипРасчета::трПлощадьСтенОбществПом: return ПлощадьСтенОбществПом(aПротокол);
    // Selectors without a floor sum, such as трПлощадь, give 0, which the caller cannot tell from
    // an empty result. The default also silences compiler warnings about unhandled enumerators, so
    // a new selector has to be added here by hand.
    default: return 0;
    }
}

double TEtaj::ПлощадьПолаЖилыхПомещ() const
{
    double total = 0;
    for (const TPomeshenie* room : Помещения())
        if (!room->Check() && room->Жилое())
            total += room->PloshPola;
    return total;
}

double TEtaj::ПлощадьПолаОбществПомещ() const
{
    double total = 0;
    for (const TPomeshenie* room : Помещения())
        if (!room->Check() && room->Обществ())
            total += room->PloshPola;
    return total;
}

double TEtaj::ПлощадьПолаЛЛУ() const
{
    double total = 0;
    // The three kinds are joined in one condition so that a room which answers to several of them
    // adds its floor area once.
    for (const TPomeshenie* room : Помещения())
        if (!room->Check() && (room->ЛЛУ() || room->ЛестнКлеткаЖил() || room->ЛЛУиЛК()))
            total += room->PloshPola;
    return total;
}

double TEtaj::ПлощВитражей() const
{
    double total = 0;
    for (const TPomeshenie* room : Помещения())
        if (!room->Check())
            total += room->ПлощВитражей();
    return total;
}

double TEtaj::ПлощПокрытий() const
{
    double total = 0;
    // Rooms with Check set and enclosures without a construction are dropped inside the room's
    // method before the lambda runs. Only the name is searched here, while the slab and roof sums
    // below go by the comment.
    for (const TPomeshenie* room : Помещения())
        total += room->ПлощадьОграждПоУсловию(
            [](TOgragdenie& o) { return ContainsText(o.OgragKonstr()->Name, QStringLiteral("ПОКР")); });
    return total;
}

double TEtaj::ПлощадьПомещений() const
{
    double total = 0;
    for (const TPomeshenie* room : Помещения())
        if (!room->Check())
            total += room->PloshPola;
    return total;
}

double TEtaj::ОтапливПлощадьПомещений() const
{
    double total = 0;
    // The limit is strict: a room at exactly 8 °C is not counted as heated, one at 8.5 °C is.
    for (const TPomeshenie* room : Помещения())
        if (!room->Check() && room->Temper > 8)
            total += room->PloshPola;
    return total;
}

double TEtaj::ПлощЗенитнФонар() const
{
    double total = 0;
    for (const TPomeshenie* room : Помещения())
        if (!room->Check())
            total += room->ПлощЗенитнФонар();
    return total;
}

double TEtaj::ПлощВходДверей(IZorvanAddToProtocol* aПротокол) const
{
    double total = 0;
    for (const TPomeshenie* room : Помещения())
        if (!room->Check())
            total += room->ПлощВходДверей();
    if (total > 0.01)
        write(aПротокол, Format("Этаж %d площадь входных дверей %2.2f м2", {Number(), total}));
    return total;
}

double TEtaj::ПлощадьПерекрытияНадПодваломЭтажа(IZorvanAddToProtocol* aПротокол) const
{
    // Both stems are required, so "ПЕРЕКРЫТИЕ НАД ПОДВАЛОМ" counts, while a comment that mentions
    // only the basement or only the slab does not.
    return sumByCondition(
        *this, aПротокол,
        [](TOgragdenie& o) {
            return commentHasAll(o, {"ПЕРЕК", "ПОДВ"});
        },
        "Помещение: %s  %s, площадь перекрытия над подвалом: %2.2F м2",
        "Этаж: %d площадь перекрытия над подвалом: %2.2F м2");
}

double TEtaj::ПлощадьПерекрытияНадПроездамиЭтажа(IZorvanAddToProtocol* aПротокол) const
{
    // A slab whose comment holds "ПРОЕЗД" also passes residentialTest, so adding this area to one
    // of the wall sums by room group can count it twice.
    return sumByCondition(
        *this, aПротокол,
        [](TOgragdenie& o) {
            return commentHasAll(o, {"ПЕРЕК", "ПРОЕЗ"});
        },
        "Помещение: %s  %s, площадь перекрытия над проездом: %2.2F м2",
        "Этаж: %d площадь перекрытия над проездом: %2.2F м2");
}

double TEtaj::ПлощадьСтенЖилПом(IZorvanAddToProtocol* aПротокол) const
{
    return wallSumByRoom(
        *this, aПротокол, [](const TPomeshenie& aRoom) { return aRoom.Жилое(); },
        "+ Помещение: %s  %s площадь ограждений жилой части: %2.2F м2 (итоговая %2.2F м2)");
}

double TEtaj::ПлощадьСтенЭтажа(IZorvanAddToProtocol* aПротокол) const
{
    // Unlike the wall sums by room group, this one includes rooms with Check set and cuts walls at
    // ground level using the floor's own level. It therefore need not equal the groups added
    // together.
    double total = 0;
    for (const TPomeshenie* room : Помещения())
        total += room->ПлощадьСтен(aПротокол, Otmetka());
    return total;
}

double TEtaj::ПлощадьЭксплуатируемойКровли(IZorvanAddToProtocol* aПротокол) const
{
    return sumByCondition(
        *this, aПротокол, [](TOgragdenie& o) { return commentHasAll(o, {"ЭКСПЛ"}); },
        "Помещение: %s  %s площадь эксплуатируемой кровли : %2.2F м2",
        "Этаж: %d площадь эксплуатируемой кровли : %2.2F м2");
}

double TEtaj::ПлощадьСовмещКровли(IZorvanAddToProtocol* aПротокол) const
{
    // Independent of the sum for the roof in use: a construction whose comment fits both
    // conditions is counted in both.
    return sumByCondition(
        *this, aПротокол,
        [](TOgragdenie& o) {
            return commentHasAll(o, {"СОВМЕЩ", "КРОВ"});
        },
        "Помещение: %s  %s площадь совмещенного кровельного покрытия: %2.2F м2",
        "Этаж: %d площадь совмещенного кровельного покрытия: %2.2F м2");
}

double TEtaj::ПлощадьСтенЛЛУ(IZorvanAddToProtocol* aПротокол) const
{
    // Goes by the room's name alone, while ПлощадьПолаЛЛУ asks the room for its kind; the two may
    // therefore cover different rooms.
    return wallSumByRoom(
        *this, aПротокол, [](const TPomeshenie& aRoom) { return nodeRoomName(aRoom.name()); },
        "+ Помещение: %s  %s площадь ограждений ЛЛУ: %2.2F м2 (итоговая %2.2F м2)");
}

double TEtaj::ПлощадьСтенОбществПом(IZorvanAddToProtocol* aПротокол) const
{
    return wallSumByRoom(
        *this, aПротокол,
        [](const TPomeshenie& aRoom) {
            // The type alone is not enough: a corridor of a public type is left out here and falls
            // to ПлощадьСтенЛЛУ by its name.
            return ContainsText(aRoom.TypeName(), QStringLiteral("ОБЩ")) && publicRoomName(aRoom.name());
        },
        "+ Помещение: %s  %s площадь ограждений общественных помещений: %2.2F м2 (итоговая %2.2F)");
}

double TEtaj::ПлощадьОкон(const QString& aОриент) const
{
    // Since each room chooses between window enclosures and openings for itself, a floor where one
    // room has the former and another the latter gets both areas.
    double total = 0;
    for (const TPomeshenie* room : Помещения())
        total += room->ПлощадьОкон(aОриент);
    return total;
}

QHash<QString, double> TEtaj::ПлощадиОконПоСторонам() const
{
    // Per side the rooms add in order from 0, as ПлощадьОкон does; a room without the
    // side adds nothing, which leaves the sum as it is.
    QHash<QString, double> total;
    for (const TPomeshenie* room : Помещения()) {
        // Held in a local so that both iterators below belong to the same hash; calling the method
        // in each of them would compare iterators of two different objects.
        const QHash<QString, double> rooms = room->ПлощадиОконПоСторонам();
        // The [] operator creates a missing side with 0.0, so the first room that has it needs no
        // special case.
        for (auto it = rooms.cbegin(); it != rooms.cend(); ++it)
            total[it.key()] += it.value();
    }
    return total;
}

double TEtaj::ОбъёмЖилыхПомещ(double aВысотаЭтажа) const
{
    // With 120 m² and a height of 3.0 the volume is 360 m³; with 0 passed and Height 2.8 it is
    // 336. If Height is not set either, the result is 0.
    return ПлощадьПолаЖилыхПомещ() * (aВысотаЭтажа > 0.5 ? aВысотаЭтажа : Height);
}

double TEtaj::ОбъёмОбществПомещ(double aВысотаЭтажа) const
{
    return ПлощадьПолаОбществПомещ() * (aВысотаЭтажа > 0.5 ? aВысотаЭтажа : Height);
}

double TEtaj::ОбъёмЛЛУПомещ(double aВысотаЭтажа) const
{
    return ПлощадьПолаЛЛУ() * (aВысотаЭтажа > 0.5 ? aВысотаЭтажа : Height);
}

double TEtaj::СреднВоздухПроницПроемовОбщ(const QString& aTipForSeek, int aНомерСекции) const
{
    return meanOpeningRu(Помещения(), aTipForSeek, [aНомерСекции](const TPomeshenie& room) {
        return !room.Check() && room.Обществ() && room.НомерСекции == aНомерСекции;
    });
}

double TEtaj::СреднВоздухПроницПроемовЛЛУ(const QString& aTipForSeek, int aНомерСекции) const
{
    // Narrower than ПлощадьПолаЛЛУ: rooms that are only ЛестнКлеткаЖил or ЛЛУиЛК do not take part
    // in this mean.
    return meanOpeningRu(Помещения(), aTipForSeek, [aНомерСекции](const TPomeshenie& room) {
        return !room.Check() && room.ЛЛУ() && room.НомерСекции == aНомерСекции;
    });
}

double TEtaj::СреднВоздухПроницПроемовЛестнКлетки(const QString& aTipForSeek) const
{
    // Rooms that answer to ЛЛУ() are excluded, so no opening enters both this mean and the
    // previous one. Sections are not told apart: the result covers the whole floor.
    return meanOpeningRu(Помещения(), aTipForSeek, [](const TPomeshenie& room) {
        return !room.Check() && !room.ЛЛУ() && zorvan::ContainsAnyText(room.name(), {"КЛЕТ", "ЛК", "ЛЕСТ"});
    });
}

bool TEtaj::ПроверитьЭтаж(const TIncorrectCallback& IncorrectCallback) const
{
    const std::vector<TPomeshenie*> rooms = Помещения();
    if (rooms.empty()) {
        if (IncorrectCallback)
            IncorrectCallback(nullptr, QStringLiteral("На этаже нет помещений."), true);
        return false;
    }
    bool correct = true;
    for (TPomeshenie* room : rooms) {
        // Rooms with Check set need no floor area, so a floor made up only of such rooms passes.
        if (room->Check() || !(room->PloshPola < 0.01))
            continue;
        // The walk goes on after a fault so that the callback hears of every room without an area;
        // the result is false even when no callback was given.
        correct = false;
        if (IncorrectCallback)
            IncorrectCallback(room,
                QStringLiteral("В помещении ") + room->Nomer() + QStringLiteral(" ") + room->name()
                    + QStringLiteral(" не указана площадь пола."),
                false);
    }
    return correct;
}
