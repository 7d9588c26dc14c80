// The SNiP passport's enclosure kinds and the classification of the project's
// constructions into them.
#include "passport_snip/envelope_kinds.h"

#include <QHash>
#include <QSet>

#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/text_rules.h"

namespace {

const char* const kKinds[] = {
    "Стена наружная",
    "Окно, балконная дв.",
    "Витраж",
    "Фонарь",
    "Входная дверь, ворота",
    "Входная дверь в одноквартирный дом",
    "Дверь в квартиру выше первого этажа здания с отапливаемыми ЛК",
    "Покрытие (в том числе вентилируемое наружным воздухом)",
    "Перекр. чердачное с кровлей из штучных материалов",
    "Перекр. чердачное (с кровлей из рулонных материалов)",
    "Перекр. теплого чердака",
    "Перекр. техподполья (технического подвала)",
    "Перекр. над неотапл. техническим подпольем, расположенное ниже уровня земли",
    "Перекр. над холодным (без ограждающих стенок) подпольем",
    "Перекр. над холодным подвалом, сообщающимся с наружным воздухом",
    "Перекр. над холодным (с ограждающими стенками) подпольем",
    "Перекр. над холодным этажом",
    "Перекр. над неотапл. подв. со световыми проемами в стенах",
    "Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня земли",
    "Перекр. над проездом",
};

QString Kind(int aIndex)
{
    return SnipEnvelopeKinds().at(aIndex);
}

enum : int {
    kWall = 0,
    kWindow = 1,
    kGlazing = 2,
    kSkylight = 3,
    kDoor = 4,
    kCover = 7,
    kAtticPiece = 8,
    kAtticRolled = 9,
    kWarmAttic = 10,
    kTechUnderfloor = 11,
    kColdNoWalls = 13,
    kColdBasement = 14,
    kColdUnderfloor = 15,
    kColdStorey = 16,
    kBasementLight = 17,
    kBasementNoLight = 18,
    kDriveway = 19,
};

// The kind the words of the name and the remark give; -1 for none.
int KindByTexts(const QString& aName, const QString& aRemark)
{
    const auto has = [&](std::initializer_list<const char*> aSubs) {
        return zorvan::ContainsAnyText(aName, aSubs) || zorvan::ContainsAnyText(aRemark, aSubs);
    };
    // Openings first: a glazed wall or a door in a wall is named after the wall as well.
    if (has({"ЗЕН", "ФОНАР"}))
        return kSkylight;
    if (has({"ВИТР"}))
        return kGlazing;
    if (has({"ОКН", "ОКОН", "ОСТЕК", "СТЕКЛОПАК"}) || (has({"БАЛК"}) && has({"ДВЕР"})))
        return kWindow;
    if (has({"ДВЕР", "ВОРОТ"}))
        return kDoor;
    if (has({"СТЕН"}))
        return kWall;
    if (has({"ПРОЕЗ", "ЭРКЕР"}))
        return kDriveway;
    // Every case of "тёплый чердак" ("Перекрытие над теплым чердаком" too), with "е" or "ё".
    if (has({"ТЕПЛОГО ЧЕРД", "ТЕПЛЫЙ ЧЕРД", "ТЕПЛЫМ ЧЕРД", "ТЕПЛОМ ЧЕРД", "ТЕПЛЫХ ЧЕРД", "ТЕПЛ. ЧЕРД", "ТЕПЛ ЧЕРД",
            "ТЁПЛОГО ЧЕРД", "ТЁПЛЫЙ ЧЕРД", "ТЁПЛЫМ ЧЕРД", "ТЁПЛОМ ЧЕРД", "ТЁПЛЫХ ЧЕРД"}))
        return kWarmAttic;
    if (has({"ЧЕРД"}))
        return has({"РУЛОН"}) ? kAtticRolled : kAtticPiece;
    if (has({"ТЕХПОД", "ТЕХ. ПОД", "ТЕХНИЧЕСКОГО ПОД", "ТЕХНИЧЕСКИМ ПОД", "ТЕХНИЧ. ПОД"}))
        return kTechUnderfloor;
    if (has({"ПОДВ"})) {
        if (has({"ХОЛОДН"}))
            return kColdBasement;
        return has({"БЕЗ СВЕТ"}) ? kBasementNoLight : kBasementLight;
    }
    if (has({"ПОДПОЛ"}))
        return has({"БЕЗ ОГРАЖД"}) ? kColdNoWalls : kColdUnderfloor;
    if (has({"ХОЛОДН"}) && has({"ЭТАЖ"}))
        return kColdStorey;
    if (has({"ПОКР", "КРОВ"}))
        return kCover;
    return -1;
}

} // namespace

const QStringList& SnipEnvelopeKinds()
{
    static const QStringList kinds = [] {
        QStringList list;
        for (const char* kind : kKinds)
            list << QString::fromUtf8(kind);
        return list;
    }();
    return kinds;
}

QString SnipKindOfRemark(const QString& aRemark)
{
    const QString remark = zorvan::TrimText(aRemark);
    if (remark.isEmpty())
        return QString();
    for (const QString& kind : SnipEnvelopeKinds())
        if (zorvan::SameText(remark, kind))
            return kind;
    return QString();
}

QString SnipKindOf(const TOgragKonstr& aKonstr, const TSnipKonstrUse& aUse)
{
    if (!aUse.inEnvelope)
        return QString();
    const QString named = SnipKindOfRemark(aKonstr.Comment);
    if (!named.isEmpty())
        return named;
    // Internal constructions and the zones of a floor on the ground are no part of the
    // groups (the floor on the ground is a group of its own).
    if (aKonstr.Внутрение() || zorvan::ContainsAnyText(aKonstr.Name, {"ЗОНА", "ГРУНТ"}))
        return QString();
    const int byTexts = KindByTexts(aKonstr.Name, aKonstr.Comment);
    if (byTexts >= 0)
        return Kind(byTexts);
    // A construction that names no kind: an enclosure facing a side of the horizon is an
    // outside wall unless it is named a slab, as the floor sums of the walls take it.
    if (aUse.asEnclosure && aUse.oriented && !zorvan::ContainsText(aKonstr.Name, "ПЕРЕК"))
        return Kind(kWall);
    return QString();
}

std::vector<TSnipKonstrKind> SnipKinds(const TZorvan& aProject)
{
    QHash<const TOgragKonstr*, TSnipKonstrUse> uses;
    QSet<const TOgragKonstr*> inEnvelope;
    std::vector<TOgragdenie*> openings;
    for (TOgragdenie* enclosure : AllEnclosures(aProject)) {
        const TOgragKonstr* wall = enclosure->OgragKonstr();
        // The same rule as the SP 50 passport's envelope; openings follow their
        // enclosure.
        const bool envelope = wall && !wall->Внутрение() && enclosure->ЧастьОболочки();
        if (wall) {
            TSnipKonstrUse& use = uses[wall];
            use.asEnclosure = true;
            use.oriented = use.oriented || !zorvan::TrimText(enclosure->Orintir()).isEmpty();
            if (envelope)
                inEnvelope.insert(wall);
        }
        enclosure->Проемы(openings);
        for (TOgragdenie* opening : openings)
            if (const TOgragKonstr* konstr = opening->OgragKonstr()) {
                uses[konstr].asOpening = true;
                if (envelope)
                    inEnvelope.insert(konstr);
            }
    }
    for (auto it = uses.begin(); it != uses.end(); ++it)
        it->inEnvelope = inEnvelope.contains(it.key());
    std::vector<TSnipKonstrKind> result;
    const TAllOgragKonstr& catalogue = *aProject.AllOgragKonstr();
    result.reserve(static_cast<std::size_t>(catalogue.Count()));
    for (int i = 0; i < catalogue.Count(); ++i) {
        TOgragKonstr* konstr = catalogue.Items(i);
        const auto use = uses.constFind(konstr);
        TSnipKonstrKind& entry = result.emplace_back();
        entry.konstr = konstr;
        entry.used = use != uses.constEnd();
        entry.byRemark = !SnipKindOfRemark(konstr->Comment).isEmpty();
        entry.kind = SnipKindOf(*konstr, entry.used ? *use : TSnipKonstrUse {});
    }
    return result;
}

TSnipKindMap SnipKindMap(const TZorvan& aProject)
{
    TSnipKindMap result;
    for (const TSnipKonstrKind& entry : SnipKinds(aProject))
        result.insert(entry.konstr, entry.kind);
    return result;
}
