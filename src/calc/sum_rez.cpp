#include "calc/sum_rez.h"

#include <algorithm>

#include "calc/engine_common.h"
#include "calc/results.h"
#include "model/elements.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::Format;
using zorvan::IsZero;

namespace {

QString oneDecimal(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.#"), aValue);
}

// The eight values a room passes to its floor and a floor to the building.
void addCommon(IОбшиеРезультатыПотерьТепла& aTo, IОбшиеРезультатыПотерьТепла& aFrom)
{
    aTo.SetДопПотери(aTo.GetДопПотери() + aFrom.GetДопПотери());
    aTo.SetРасчПотери(aTo.GetРасчПотери() + aFrom.GetРасчПотери());
    aTo.SetТеплопоступленияПол(aTo.GetТеплопоступленияПол() + aFrom.GetТеплопоступленияПол());
    aTo.SetТеплопоступленияЗаданные(aTo.GetТеплопоступленияЗаданные() + aFrom.GetТеплопоступленияЗаданные());
    aTo.SetТеплопотериЗаданные(aTo.GetТеплопотериЗаданные() + aFrom.GetТеплопотериЗаданные());
    aTo.SetНагрузкаСО(
        zorvan::calc::СложитьНагрузки(aTo.GetНагрузкаСО(), aFrom.GetНагрузкаСО(), QStringLiteral("НагрузкаСО")));
    aTo.SetИнфильтрация(aTo.GetИнфильтрация() + aFrom.GetИнфильтрация());
    aTo.SetПотериБезИнфильтрации(aTo.GetПотериБезИнфильтрации() + aFrom.GetПотериБезИнфильтрации());
}

} // namespace

QString ВентиляцияНеУчтена(bool aЖилое)
{
    return QStringLiteral("Вентиляция не учтена: включите «")
        + zorvan::PlainFromHtml(aЖилое ? kЖилСравПотериCaption : kСравнВентИнфилтрCaption)
        + QStringLiteral("» на вкладке «")
        + (aЖилое ? QStringLiteral("Жилые комнаты") : QStringLiteral("Остальные помещения"))
        + QStringLiteral("» в Параметры → Расчет");
}

namespace {
const QString kВентиляцияНеУчтенаВПроекте = QStringLiteral("Вентиляция не учтена в нагрузке помещений (");
} // namespace

QString ВентиляцияНеУчтенаВПроектеИзСтроки(const QString& aLine)
{
    const qsizetype at = aLine.indexOf(kВентиляцияНеУчтенаВПроекте);
    return at < 0 ? QString() : aLine.mid(at);
}

QString ВентиляцияНеУчтенаВПроекте(const QStringList& aRooms)
{
    constexpr qsizetype kNamed = 5;
    QString names = aRooms.mid(0, kNamed).join(QStringLiteral(", "));
    if (aRooms.size() > kNamed)
        names += QStringLiteral(" и ещё ") + QString::number(aRooms.size() - kNamed);
    return kВентиляцияНеУчтенаВПроекте + QString::number(aRooms.size()) + QStringLiteral("): ") + names
        + QStringLiteral(". Включите в Параметры → Расчет параметр, названный в примечании помещения.");
}

QString TZorvanSumRez::roundingText() const
{
    // The option's text as chosen; an empty option rounds up to tens, and the remark
    // says so instead of leaving its parentheses empty.
    const QString text = ZorvanOd ? zorvan::TrimText(ZorvanOd->GetОкрулятьСтрока()) : QString();
    return text.isEmpty() ? QStringLiteral("10 Вт.") : text;
}

void TZorvanSumRez::GetSumFencingRez(IОбшиеРезультатыПом& aRoom, IРезТрансмПотерьОгражд& aFencing)
{
    aRoom.SetСуммаПлощадей(aRoom.GetСуммаПлощадей() + aFencing.GetРасчПлощадь());
    aRoom.SetПотериБезИнфильтрации(aRoom.GetПотериБезИнфильтрации() + aFencing.GetПотериБезИнфильтрации());
    aRoom.SetИнфильтрация(aRoom.GetИнфильтрация() + aFencing.GetИнфильтрация());
    aRoom.SetНагрузкаСО(
        zorvan::calc::ЦелаяЧасть(static_cast<long double>(aRoom.GetНагрузкаСО()) + aFencing.GetПотериБезИнфильтрации(),
            QStringLiteral("НагрузкаСО")));
    aRoom.SetКолИнфильтрВоздуха(aRoom.GetКолИнфильтрВоздуха() + aFencing.GetКолВоздИнфильт());
}

namespace {

// The kinds of room the air rules tell apart. A room is residential by the model's own
// test over its name and type (a living room, a nursery, a bedroom, ...) or by the words
// "ЖИЛ" and "СПАЛ" in its name; a kitchen, which the model counts as residential too,
// keeps the kitchen rules and their options.
enum class TВидПомещения { Жилое, Кухня, Прочее };

// What the air heating adds to a room's transmission loss under a rule.
enum class TВоздух {
    Сумма, // infiltration and the given ventilation volume
    Наибольшее, // the larger of the two
    Вентиляция, // the given ventilation volume alone
    Инфильтрация, // the infiltration alone
};

// A condition on the room's air: when a rule applies besides its option, and when its
// remark is written.
enum class TЕсли {
    Всегда,
    ВоздухЕсть, // infiltration or ventilation is not zero
    ИнфильтрацияЕсть,
    ВентиляцияЕсть,
};

// A value a remark names.
enum class TВеличина { Инфильтрация, Вентиляция, Трансмиссия };

// One rule of the table: for a kind of room, the option that chooses it (none: it
// applies without one) and the condition, the air it adds, whether that brings the
// room's ventilation air into its load, and its remark (the two values it names, and
// when it is written).
struct TПравилоВоздуха {
    TВидПомещения вид;
    bool (IZorvanSettings::*параметр)();
    TЕсли если;
    TВоздух воздух;
    bool вентиляцияУчтена;
    QStringView примечание; // empty: none
    TВеличина первая, вторая;
    TЕсли примечаниеЕсли;
};

constexpr QStringView kИнфДобавленаКВент = u"потери тепла на подогрев инфильтрующегося воздуха через неплотности "
                                           u"<B>(%1f)</B> добавлены к потерям тепла на подогрев заданного "
                                           u"вентилируемого объёма <B>(%1f)</B>";
constexpr QStringView kЖилМаксимум = u"используем макс. потери тепла между: подогрев инфильтрующегося воздуха через "
                                     u"неплотности <B>(%1f)</B> и на подогрев заданного вентилируемого объёма "
                                     u"<B>(%1f)</B>";
constexpr QStringView kКухИнфДобавленаКВент = u"потери тепла на подогрев инфильтрующегося воздуха через "
                                              u"неплотности <B>(%1f Вт)</B>, добавлены к потерям тепла на подогрев "
                                              u"заданного вентилируемого объёма <B>(%1f Вт)</B>";
constexpr QStringView kНаибольшая = u"используется наибольшая из теплопотерь на подогрев инфильтрующегося воздуха "
                                    u"через неплотности <B>(%1f Вт)</B> и на подогрев заданного вентилируемого "
                                    u"объёма <B>(%1f Вт)</B>";
constexpr QStringView kВентДобавленаКИнф = u"добавили потери тепла на подогрев заданного объёма воздуха "
                                           u"<B>(%1f Вт)</B> к потерям тепла на подогрев инфильтрующегося воздуха "
                                           u"<B>(%1f Вт)</B>";
constexpr QStringView kВентДобавленаКТранс = u"добавили потери тепла на подогрев заданного объёма вентилируемого "
                                             u"воздуха <B>(%1f)</B> к трансмисионным потерям <B>(%1f)</B>";
constexpr QStringView kИнфДобавленаКТранс = u"добавили потери тепла на подогрев инфильтрующегося воздуха через "
                                            u"неплотности <B>(%1f Вт)</B> к трансмиссионным потерям <B>(%1f Вт)</B>";

// Room kind × option → rule: the first rule of the room's kind whose option is on (or
// that has none) and whose condition holds decides. For the other rooms the later
// options of the parameters dialog outrank the earlier ones.
constexpr TПравилоВоздуха kПравилаВоздуха[] = {
    {TВидПомещения::Жилое, &IZorvanSettings::GetЖилДобПотериЗадОбъема, TЕсли::ВоздухЕсть, TВоздух::Сумма, true,
        kИнфДобавленаКВент, TВеличина::Инфильтрация, TВеличина::Вентиляция, TЕсли::Всегда},
    {TВидПомещения::Жилое, &IZorvanSettings::GetЖилСравПотери, TЕсли::Всегда, TВоздух::Наибольшее, true, kЖилМаксимум,
        TВеличина::Инфильтрация, TВеличина::Вентиляция, TЕсли::ВоздухЕсть},
    {TВидПомещения::Жилое, nullptr, TЕсли::Всегда, TВоздух::Инфильтрация, false, {}, TВеличина::Инфильтрация,
        TВеличина::Вентиляция, TЕсли::Всегда},
    // A kitchen takes its ventilation air at least as the larger of the two.
    {TВидПомещения::Кухня, &IZorvanSettings::GetКухДобПотериЗадОбъема, TЕсли::Всегда, TВоздух::Сумма, true,
        kКухИнфДобавленаКВент, TВеличина::Инфильтрация, TВеличина::Вентиляция, TЕсли::ВоздухЕсть},
    {TВидПомещения::Кухня, &IZorvanSettings::GetКухСравПотери, TЕсли::ИнфильтрацияЕсть, TВоздух::Наибольшее, true,
        kНаибольшая, TВеличина::Инфильтрация, TВеличина::Вентиляция, TЕсли::ВоздухЕсть},
    {TВидПомещения::Кухня, nullptr, TЕсли::ВентиляцияЕсть, TВоздух::Наибольшее, true, kНаибольшая,
        TВеличина::Инфильтрация, TВеличина::Вентиляция, TЕсли::ВоздухЕсть},
    {TВидПомещения::Кухня, nullptr, TЕсли::Всегда, TВоздух::Инфильтрация, true, {}, TВеличина::Инфильтрация,
        TВеличина::Вентиляция, TЕсли::Всегда},
    {TВидПомещения::Прочее, &IZorvanSettings::GetДобОбъемКТрансПот, TЕсли::ВентиляцияЕсть, TВоздух::Вентиляция, true,
        kВентДобавленаКТранс, TВеличина::Вентиляция, TВеличина::Трансмиссия, TЕсли::Всегда},
    {TВидПомещения::Прочее, &IZorvanSettings::GetСравнВентИнфилтр, TЕсли::Всегда, TВоздух::Наибольшее, true,
        kНаибольшая, TВеличина::Инфильтрация, TВеличина::Вентиляция, TЕсли::ВоздухЕсть},
    {TВидПомещения::Прочее, &IZorvanSettings::GetДобПотОбъемКПотИнф, TЕсли::Всегда, TВоздух::Сумма, true,
        kВентДобавленаКИнф, TВеличина::Вентиляция, TВеличина::Инфильтрация, TЕсли::ВоздухЕсть},
    // No option decides: the infiltration the enclosures computed is part of the
    // room's losses, as it is for every other kind of room.
    {TВидПомещения::Прочее, nullptr, TЕсли::Всегда, TВоздух::Инфильтрация, false, kИнфДобавленаКТранс,
        TВеличина::Инфильтрация, TВеличина::Трансмиссия, TЕсли::ИнфильтрацияЕсть},
};

// One room's total, in steps called in their order by GetItogiRoomRez; what the steps
// share is kept here.
class TИтогиПомещения {
public:
    TИтогиПомещения(IОбшиеРезультатыПом& aRoomRez, IПомещение& aRoom, IZorvanSettings& aSettings, IПроект& aProject,
        IZorvanAddToProtocol* aПротокол)
        : rez(aRoomRez)
        , room(aRoom)
        , settings(aSettings)
        , project(aProject)
        , протокол(aПротокол)
        , tr(aRoomRez.GetПотериБезИнфильтрации())
        , inf(aRoomRez.GetИнфильтрация())
        , vent(aRoomRez.GetПотериНаВентиляцию())
        , pol(aRoomRez.GetПотериНаПодогрВентВоздПлощПола())
        , dop(aRoomRez.GetДопРасчПотери())
    {
    }

    void ВидПомещения();
    void ВоздухПоПравилу();
    void ВоздухСПлощадиПола();
    bool ОтметитьНеУчтённуюВентиляцию();
    void РасчётныеПотери();
    void Теплопоступления();
    void НагрузкаСО();

private:
    void protocol(const QString& aLine) const
    {
        if (протокол)
            протокол->AddToProtocol(aLine);
    }
    bool holds(TЕсли aCondition) const;
    double value(TВеличина aValue) const;

    IОбшиеРезультатыПом& rez;
    IПомещение& room;
    IZorvanSettings& settings;
    IПроект& project;
    IZorvanAddToProtocol* протокол;
    const double tr, inf, vent, pol;
    double dop;
    TВидПомещения вид = TВидПомещения::Прочее;
    // Whether the rule of the room's kind brings its ventilation air into the load.
    bool ventCounted = false;
    QString remarks;
    double givenGains = 0, givenLosses = 0;
};

bool TИтогиПомещения::holds(TЕсли aCondition) const
{
    switch (aCondition) {
    case TЕсли::ВоздухЕсть: return !(IsZero(inf) && IsZero(vent));
    case TЕсли::ИнфильтрацияЕсть: return !IsZero(inf);
    case TЕсли::ВентиляцияЕсть: return !IsZero(vent);
    case TЕсли::Всегда: break;
    }
    return true;
}

double TИтогиПомещения::value(TВеличина aValue) const
{
    switch (aValue) {
    case TВеличина::Инфильтрация: return inf;
    case TВеличина::Вентиляция: return vent;
    case TВеличина::Трансмиссия: break;
    }
    return tr;
}

void TИтогиПомещения::ВидПомещения()
{
    // Upper-cased once; the markers are written in upper case.
    const QString name = rez.GetНаименование();
    const QString kind = zorvan::UpperCase(name);
    const bool kitchen = zorvan::ContainsStr(kind, QStringLiteral("КУХ"));
    if (zorvan::ContainsStr(kind, QStringLiteral("ЖИЛ")) || zorvan::ContainsStr(kind, QStringLiteral("СПАЛ"))
        || (!kitchen && ЖилоеПомещение(name, rez.GetНазваниеТипа())))
        вид = TВидПомещения::Жилое;
    else if (kitchen)
        вид = TВидПомещения::Кухня;
}

void TИтогиПомещения::ВоздухПоПравилу()
{
    for (const TПравилоВоздуха& rule : kПравилаВоздуха) {
        if (rule.вид != вид || (rule.параметр && !(settings.*rule.параметр)()) || !holds(rule.если))
            continue;
        switch (rule.воздух) {
        case TВоздух::Сумма: dop = inf + vent; break;
        case TВоздух::Наибольшее: dop = std::max(inf, vent); break;
        case TВоздух::Вентиляция: dop = vent; break;
        case TВоздух::Инфильтрация: dop = inf; break;
        }
        ventCounted = rule.вентиляцияУчтена;
        if (!rule.примечание.isEmpty() && holds(rule.примечаниеЕсли))
            rez.SetКоментарииРасчёта(Format(rule.примечание.toString(), {value(rule.первая), value(rule.вторая)}));
        return;
    }
}

// Air by the floor area overrides the rule of the room's kind.
void TИтогиПомещения::ВоздухСПлощадиПола()
{
    if (IsZero(pol))
        return;
    // Compared with the infiltration, or added to it.
    const bool compared = settings.GetСравнПотОбъемВозСПолаИнфильтр();
    dop = compared ? std::max(inf, pol) : pol + inf;
    rez.SetКоментарииРасчёта(compared
            ? Format(QStringLiteral("используется наибольшая из теплопотерь на подогрев инфильтрующегося воздуха через "
                                    "неплотности <B>(%1f)</B> и на подогрев вентилируемого объёма (воздуха) "
                                    "определённого с площади пола <B>(%1f)</B>"),
                {inf, pol})
            : Format(QStringLiteral("добавили потери тепла на подогрев вентилируемого воздуха, объём определённого с "
                                    "площади пола <B>(%1f)</B> к теплопотерям на подогрев инфильтрующегося воздуха "
                                    "через неплотности <B>(%1f)</B>"),
                {pol, inf}));
}

// Ventilation air the options leave out is said where the load is shown, with the
// option that would count it.
bool TИтогиПомещения::ОтметитьНеУчтённуюВентиляцию()
{
    if (ventCounted || rez.GetКолВентилирВоздуха() <= 0)
        return false;
    const QString note = ВентиляцияНеУчтена(вид == TВидПомещения::Жилое);
    const QString rule = rez.GetКоментарииРасчёта();
    rez.SetКоментарииРасчёта((rule.isEmpty() ? QString() : rule + QStringLiteral("<BR>"))
        + QStringLiteral("<B>Вентиляция не учтена:</B>")
        + zorvan::HtmlEscapeText(note.mid(QStringLiteral("Вентиляция не учтена:").size())));
    protocol(zorvan::HtmlEscapeText(note));
    return true;
}

void TИтогиПомещения::РасчётныеПотери()
{
    rez.SetДопРасчПотери(dop);
    const double calcLoss = tr + dop;
    rez.SetРасчПотери(calcLoss);
    rez.SetНагрузкаСО(zorvan::calc::ОкруглитьДоЦелого(calcLoss, QStringLiteral("РасчПотери")));
    remarks = Format(QStringLiteral("%1f + %1f"), {tr, dop});
}

// The gains from the floor area and the given gains and losses, into the remark.
void TИтогиПомещения::Теплопоступления()
{
    if (room.GetUchetTeplopostPola()) {
        const double perSquareMetre = project.GetНормыСтраны() == 1 ? 21.0 : project.GetS_1m_pola();
        const double gains = room.GetPloshPola() * perSquareMetre;
        rez.SetТеплопоступленияПол(gains);
        protocol(QStringLiteral("Теплопоступления с площади пола ") + oneDecimal(gains));
        remarks += QStringLiteral(" - ") + oneDecimal(gains);
    } else {
        protocol(QStringLiteral("Расчёт теплопоступлений с площади пола отключён"));
    }
    givenGains = room.GetTeplopostAdditional();
    if (!IsZero(givenGains)) {
        rez.SetТеплопоступленияЗаданные(givenGains);
        remarks += QStringLiteral(" - ") + oneDecimal(givenGains);
        protocol(QStringLiteral("Теплопоступления заданные ") + oneDecimal(givenGains));
    }
    givenLosses = room.GetPoteriAdditional();
    if (!IsZero(givenLosses)) {
        rez.SetТеплопотериЗаданные(givenLosses);
        remarks += QStringLiteral(" + ") + oneDecimal(givenLosses);
        protocol(QStringLiteral("Теплопотери заданные ") + oneDecimal(givenLosses));
    }
    // The additional losses the results show beside the calculated ones, in the room's
    // row, the floor's and the building's totals and the report alike: every loss added
    // to the transmission losses, the air the rules above counted (infiltration,
    // ventilation) and the losses the user gave.
    rez.SetДопПотери(dop + givenLosses);
    rez.SetКоментарии(remarks);
}

void TИтогиПомещения::НагрузкаСО()
{
    // When the gains exceed the rounded losses, only the given losses less the
    // gains are left to round.
    const int load = rez.GetНагрузкаСО();
    const double floorGains = rez.GetТеплопоступленияПол();
    const double gainsLessLosses = floorGains + givenGains - givenLosses;
    int base = load;
    if (load < gainsLessLosses) {
        protocol(QStringLiteral("Теплопоступления (") + oneDecimal(gainsLessLosses)
            + QStringLiteral(") больше теплопотерь ") + oneDecimal(load));
        base = 0;
    }
    rez.SetНагрузкаСО(zorvan::calc::ОкруглитьПоПроекту(project, base - floorGains - givenGains + givenLosses));
}

} // namespace

bool TZorvanSumRez::GetItogiRoomRez(IОбшиеРезультатыПом& aRoomRez, IПомещение& aRoom, IZorvanSettings& aSettings,
    IПроект& aProject, IZorvanAddToProtocol* aПротокол)
{
    TИтогиПомещения итоги(aRoomRez, aRoom, aSettings, aProject, aПротокол);
    итоги.ВидПомещения();
    итоги.ВоздухПоПравилу();
    итоги.ВоздухСПлощадиПола();
    const bool ventLeftOut = итоги.ОтметитьНеУчтённуюВентиляцию();
    итоги.РасчётныеПотери();
    итоги.Теплопоступления();
    итоги.НагрузкаСО();
    return ventLeftOut;
}

void TZorvanSumRez::GetSumRoomRez(IОбшиеРезультатыЭтаж& aFloor, IОбшиеРезультатыПом& aRoom)
{
    addCommon(aFloor, aRoom);
    aFloor.SetСуммаПлощадейПола(aFloor.GetСуммаПлощадейПола() + aRoom.GetПлощадьПола());
    aFloor.SetСуммаПлощадейОграждений(aFloor.GetСуммаПлощадейОграждений() + aRoom.GetСуммаПлощадей());
    if (auto* floor = dynamic_cast<TFloorRez*>(&aFloor))
        floor->SetТеплопоступления(zorvan::calc::СложитьНагрузки(
            floor->GetТеплопоступления(), aRoom.GetТеплопоступления(), QStringLiteral("Теплопоступления")));
}

void TZorvanSumRez::GetSumFloorRez(IОбшиеРезультатыЗдание& aBuilding, IОбшиеРезультатыЭтаж& aFloor)
{
    addCommon(aBuilding, aFloor);
    aBuilding.SetПлощадьПола(aBuilding.GetПлощадьПола() + aFloor.GetСуммаПлощадейПола());
    if (auto* building = dynamic_cast<TZorvanRez*>(&aBuilding))
        building->SetТеплопоступления(zorvan::calc::СложитьНагрузки(
            building->GetТеплопоступления(), aFloor.GetТеплопоступления(), QStringLiteral("Теплопоступления")));
}

void TZorvanSumRez::GetRemCalcRoom(IОбшиеРезультатыПом& aRoom)
{
    // Built in a buffer kept from room to room; the room keeps a copy of its exact size.
    QString& text = m_текст;
    text.truncate(0);
    int n = 1;
    const QString ruleRemark = aRoom.GetКоментарииРасчёта();
    if (!ruleRemark.isEmpty()) {
        text += ruleRemark;
        n += 1 + static_cast<int>(ruleRemark.count(QStringLiteral("<BR>")));
    }
    const double vent = aRoom.GetПотериНаВентиляцию();
    if (!IsZero(vent)) {
        zorvan::AppendFormat(text,
            QStringLiteral("<BR><B>Вентиляция :</B> Потери тепла на подогрев <B>заданного</B> объема воздуха "
                           "(%4.0fм<sup>3</sup>) = <B>%4.0f</B> Вт"),
            {aRoom.GetКолВентилирВоздуха(), vent});
        ++n;
    }
    const double pol = aRoom.GetПотериНаПодогрВентВоздПлощПола();
    if (!IsZero(pol)) {
        zorvan::AppendFormat(text,
            QStringLiteral("<BR><B>Вентиляция :</B> потери тепла на обеспечение сан.норм, объём вентилируемого воздуха "
                           "получен с площади пола = <B>%4.0f</B> Вт"),
            {pol});
        ++n;
    }
    const double inf = aRoom.GetИнфильтрация();
    if (!IsZero(inf)) {
        const double air = aRoom.GetКолИнфильтрВоздуха();
        if (!IsZero(air))
            zorvan::AppendFormat(text,
                QStringLiteral(
                    "<BR><B>Инфильтрация :</B> потери тепла на подогрев инфильтрующегося воздуха (G =<B>%4.0f</B> "
                    "кг/ч) через неплотности ограждений <B> = %4.0f</B> Вт"),
                {air, inf});
        else
            zorvan::AppendFormat(text,
                QStringLiteral("<BR><B>Инфильтрация :</B> потери тепла на подогрев инфильтрующегося воздуха через "
                               "неплотности ограждений <B> =%4.0f</B> Вт"),
                {inf});
        ++n;
    }
    if (!IsZero(aRoom.GetТеплопоступленияЗаданные() + aRoom.GetТеплопоступленияПол())) {
        zorvan::AppendFormat(text,
            QStringLiteral("<BR>Теплопоступления <B>с площади пола</B>: %4.0f Вт Дополнительно <B>заданные</B> "
                           "теплопоступления : %8.0f Вт"),
            {aRoom.GetТеплопоступленияПол(), aRoom.GetТеплопоступленияЗаданные()});
        ++n;
    }
    if (!IsZero(aRoom.GetТеплопотериЗаданные())) {
        zorvan::AppendFormat(text, QStringLiteral("<BR><B>Дополнительно указаны:</B> теплопотери<B> %4.0f</B>"),
            {aRoom.GetТеплопотериЗаданные()});
        ++n;
    }
    if (aRoom.GetНагрузкаСО() != 0)
        zorvan::AppendFormat(text, QStringLiteral("<BR><B>Итого потери :</B> %s  =<B> %d</B> Вт (округление до %s)"),
            {aRoom.GetКоментарии(), aRoom.GetНагрузкаСО(), roundingText()});
    else
        text += QStringLiteral("<BR>Теплопоступления превысили теплопотери");
    ++n;
    ++n;
    if (n > 4)
        n -= n / 3;
    aRoom.SetКоментарииРасчёта(QString(text.constData(), text.size()));
    aRoom.SetКоличествоСтрокКоментарииРасчёта(n);
}

void TZorvanSumRez::GetRemCalcFloor(IОбшиеРезультатыЭтаж& aFloor)
{
    if (aFloor.GetНагрузкаСО() != 0) {
        aFloor.SetКоментарииРасчёта(
            Format(QStringLiteral("<BR><B>Итого потери по этажу №%s :</B> <B> %d</B> Вт (округление до %s)"),
                {zorvan::HtmlEscapeText(aFloor.GetНомер()), aFloor.GetНагрузкаСО(), roundingText()}));
        aFloor.SetКоличествоСтрокКоментарииРасчёта(2);
    } else {
        aFloor.SetКоментарииРасчёта(QString());
        aFloor.SetКоличествоСтрокКоментарииРасчёта(1);
    }
}
