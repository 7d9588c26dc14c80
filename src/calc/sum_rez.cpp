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

bool TZorvanSumRez::GetItogiRoomRez(IОбшиеРезультатыПом& aRoomRez, IПомещение& aRoom, IZorvanSettings& aSettings,
    IПроект& aProject, IZorvanAddToProtocol* aПротокол)
{
    const auto protocol = [aПротокол](const QString& aLine) {
        if (aПротокол)
            aПротокол->AddToProtocol(aLine);
    };
    const double tr = aRoomRez.GetПотериБезИнфильтрации();
    const double inf = aRoomRez.GetИнфильтрация();
    const double vent = aRoomRez.GetПотериНаВентиляцию();
    const double pol = aRoomRez.GetПотериНаПодогрВентВоздПлощПола();
    const bool bothZero = IsZero(inf) && IsZero(vent);
    double dop = aRoomRez.GetДопРасчПотери();

    // Upper-cased once; the markers are written in upper case. A room is residential
    // by the model's own test over its name and type (a living room, a nursery, a
    // bedroom, ...) or by the words "ЖИЛ" and "СПАЛ" in its name; a kitchen, which
    // the model counts as residential too, keeps the kitchen rules and their options.
    const QString name = aRoomRez.GetНаименование();
    const QString kind = zorvan::UpperCase(name);
    const bool kitchen = zorvan::ContainsStr(kind, QStringLiteral("КУХ"));
    const bool residential = zorvan::ContainsStr(kind, QStringLiteral("ЖИЛ"))
        || zorvan::ContainsStr(kind, QStringLiteral("СПАЛ"))
        || (!kitchen && ЖилоеПомещение(name, aRoomRez.GetНазваниеТипа()));
    // Whether the rule of the room's kind brings its ventilation air into the load.
    bool ventCounted = false;
    if (residential) {
        dop = inf;
        if (aSettings.GetЖилДобПотериЗадОбъема() && !(IsZero(dop) && IsZero(vent))) {
            ventCounted = true;
            aRoomRez.SetКоментарииРасчёта(Format(
                QStringLiteral(
                    "потери тепла на подогрев инфильтрующегося воздуха через неплотности <B>(%1f)</B> добавлены к "
                    "потерям тепла на подогрев заданного вентилируемого объёма <B>(%1f)</B>"),
                {dop, vent}));
            dop += vent;
        } else if (aSettings.GetЖилСравПотери()) {
            ventCounted = true;
            if (!bothZero)
                aRoomRez.SetКоментарииРасчёта(Format(
                    QStringLiteral(
                        "используем макс. потери тепла между: подогрев инфильтрующегося воздуха через неплотности "
                        "<B>(%1f)</B> и на подогрев заданного вентилируемого объёма <B>(%1f)</B>"),
                    {inf, vent}));
            dop = std::max(inf, vent);
        }
    } else if (kitchen) {
        dop = inf;
        // A kitchen takes its ventilation air at least as the larger of the two.
        ventCounted = true;
        if (aSettings.GetКухДобПотериЗадОбъема()) {
            if (!(IsZero(dop) && IsZero(vent)))
                aRoomRez.SetКоментарииРасчёта(
                    Format(QStringLiteral(
                               "потери тепла на подогрев инфильтрующегося воздуха через неплотности <B>(%1f Вт)</B>, "
                               "добавлены к потерям тепла на подогрев заданного вентилируемого объёма <B>(%1f Вт)</B>"),
                        {dop, vent}));
            dop += vent;
        } else if ((aSettings.GetКухСравПотери() && !IsZero(inf)) || !IsZero(vent)) {
            if (!bothZero)
                aRoomRez.SetКоментарииРасчёта(Format(
                    QStringLiteral(
                        "используется наибольшая из теплопотерь на подогрев инфильтрующегося воздуха через "
                        "неплотности <B>(%1f Вт)</B> и на подогрев заданного вентилируемого объёма <B>(%1f Вт)</B>"),
                    {inf, vent}));
            dop = std::max(inf, vent);
        }
    } else {
        // Set when one of the options below decides the room's air heating.
        bool ruled = false;
        if (aSettings.GetДобПотОбъемКПотИнф()) {
            ruled = true;
            ventCounted = true;
            dop = vent + inf;
            if (!bothZero)
                aRoomRez.SetКоментарииРасчёта(
                    Format(QStringLiteral(
                               "добавили потери тепла на подогрев заданного объёма воздуха <B>(%1f Вт)</B> к потерям "
                               "тепла на подогрев инфильтрующегося воздуха <B>(%1f Вт)</B>"),
                        {vent, inf}));
        }
        if (aSettings.GetСравнВентИнфилтр()) {
            ruled = true;
            ventCounted = true;
            dop = std::max(inf, vent);
            if (!bothZero)
                aRoomRez.SetКоментарииРасчёта(Format(
                    QStringLiteral(
                        "используется наибольшая из теплопотерь на подогрев инфильтрующегося воздуха через "
                        "неплотности <B>(%1f Вт)</B> и на подогрев заданного вентилируемого объёма <B>(%1f Вт)</B>"),
                    {inf, vent}));
        }
        if (aSettings.GetДобОбъемКТрансПот() && !IsZero(vent)) {
            aRoomRez.SetКоментарииРасчёта(
                Format(QStringLiteral("добавили потери тепла на подогрев заданного объёма вентилируемого "
                                      "воздуха <B>(%1f)</B> к трансмисионным потерям <B>(%1f)</B>"),
                    {vent, tr}));
            dop = vent;
            ruled = true;
            ventCounted = true;
        }
        // No option decides: the infiltration the enclosures computed is part of the
        // room's losses, as it is for every other kind of room.
        if (!ruled) {
            dop = inf;
            if (!IsZero(inf))
                aRoomRez.SetКоментарииРасчёта(
                    Format(QStringLiteral("добавили потери тепла на подогрев инфильтрующегося воздуха через "
                                          "неплотности <B>(%1f Вт)</B> к трансмиссионным потерям <B>(%1f Вт)</B>"),
                        {inf, tr}));
        }
    }
    if (!IsZero(pol)) {
        if (aSettings.GetСравнПотОбъемВозСПолаИнфильтр()) {
            dop = std::max(inf, pol);
            aRoomRez.SetКоментарииРасчёта(Format(
                QStringLiteral(
                    "используется наибольшая из теплопотерь на подогрев инфильтрующегося воздуха через неплотности "
                    "<B>(%1f)</B> и на подогрев вентилируемого объёма (воздуха) определённого с площади пола "
                    "<B>(%1f)</B>"),
                {inf, pol}));
        } else {
            dop = pol + inf;
            aRoomRez.SetКоментарииРасчёта(Format(
                QStringLiteral(
                    "добавили потери тепла на подогрев вентилируемого воздуха, объём определённого с площади пола "
                    "<B>(%1f)</B> к теплопотерям на подогрев инфильтрующегося воздуха через неплотности "
                    "<B>(%1f)</B>"),
                {pol, inf}));
        }
    }

    // Ventilation air the options leave out is said where the load is shown, with the
    // option that would count it.
    const bool ventLeftOut = !ventCounted && aRoomRez.GetКолВентилирВоздуха() > 0;
    if (ventLeftOut) {
        const QString note = ВентиляцияНеУчтена(residential);
        const QString rule = aRoomRez.GetКоментарииРасчёта();
        aRoomRez.SetКоментарииРасчёта((rule.isEmpty() ? QString() : rule + QStringLiteral("<BR>"))
            + QStringLiteral("<B>Вентиляция не учтена:</B>")
            + zorvan::HtmlEscapeText(note.mid(QStringLiteral("Вентиляция не учтена:").size())));
        protocol(zorvan::HtmlEscapeText(note));
    }

    aRoomRez.SetДопРасчПотери(dop);
    const double calcLoss = tr + dop;
    aRoomRez.SetРасчПотери(calcLoss);
    aRoomRez.SetНагрузкаСО(zorvan::calc::ОкруглитьДоЦелого(calcLoss, QStringLiteral("РасчПотери")));
    QString remarks = Format(QStringLiteral("%1f + %1f"), {tr, dop});

    if (aRoom.GetUchetTeplopostPola()) {
        const double perSquareMetre = aProject.GetНормыСтраны() == 1 ? 21.0 : aProject.GetS_1m_pola();
        const double gains = aRoom.GetPloshPola() * perSquareMetre;
        aRoomRez.SetТеплопоступленияПол(gains);
        protocol(QStringLiteral("Теплопоступления с площади пола ") + oneDecimal(gains));
        remarks += QStringLiteral(" - ") + oneDecimal(gains);
    } else {
        protocol(QStringLiteral("Расчёт теплопоступлений с площади пола отключён"));
    }
    const double givenGains = aRoom.GetTeplopostAdditional();
    if (!IsZero(givenGains)) {
        aRoomRez.SetТеплопоступленияЗаданные(givenGains);
        remarks += QStringLiteral(" - ") + oneDecimal(givenGains);
        protocol(QStringLiteral("Теплопоступления заданные ") + oneDecimal(givenGains));
    }
    const double givenLosses = aRoom.GetPoteriAdditional();
    if (!IsZero(givenLosses)) {
        aRoomRez.SetТеплопотериЗаданные(givenLosses);
        remarks += QStringLiteral(" + ") + oneDecimal(givenLosses);
        protocol(QStringLiteral("Теплопотери заданные ") + oneDecimal(givenLosses));
    }
    // The additional losses the results show beside the calculated ones, in the room's
    // row, the floor's and the building's totals and the report alike: every loss added
    // to the transmission losses, the air the rules above counted (infiltration,
    // ventilation) and the losses the user gave.
    aRoomRez.SetДопПотери(dop + givenLosses);
    aRoomRez.SetКоментарии(remarks);

    // When the gains exceed the rounded losses, only the given losses less the
    // gains are left to round.
    const int load = aRoomRez.GetНагрузкаСО();
    const double floorGains = aRoomRez.GetТеплопоступленияПол();
    const double gainsLessLosses = floorGains + givenGains - givenLosses;
    int base = load;
    if (load < gainsLessLosses) {
        protocol(QStringLiteral("Теплопоступления (") + oneDecimal(gainsLessLosses)
            + QStringLiteral(") больше теплопотерь ") + oneDecimal(load));
        base = 0;
    }
    aRoomRez.SetНагрузкаСО(zorvan::calc::ОкруглитьПоПроекту(aProject, base - floorGains - givenGains + givenLosses));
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
