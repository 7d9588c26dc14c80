/*
 * Starts one room's result: identity and given values are copied in, the running sums are zeroed,
 * and two ventilation heats are computed from the room, the project and the settings. Calc drives
 * the work and leaves the room, its ventilation volume and the air density in fields that the two
 * heat methods read, so those methods depend on the steps before them. At most one of the heats is
 * nonzero for a positive given volume, because the floor-area heat gives way to it.
 */
#include "calc/room_calc.h"

#include <cmath>

#include "calc/engine_common.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::Format;
using zorvan::calc::TСтрокаПротокола;
using zorvan::calc::ДобавитьСтроку;

void TRoomCalc::Calc(std::shared_ptr<IПомещение> aПомещение, std::shared_ptr<IОбшиеРезультатыПом> aРезультат)
{
    Помещение = std::move(aПомещение);
    fRoomRez = std::move(aРезультат);
    // The fields already hold the new pointers here, so a null argument still replaces the
    // previous room or result before the early return.
    if (!Помещение || !fRoomRez)
        return;
    IПроект& project = zorvan::calc::НуженПроект(ZorvanOd);
    IZorvanSettings& settings = zorvan::calc::НужныПараметры(ZorvanSettings);

    const QString name = Помещение->GetName();
    const QString number = Помещение->GetNomer();
    fRoomRez->SetНаименование(name);
    fRoomRez->SetТемператураВнутр(Помещение->GetTemper());
    fRoomRez->SetНазваниеТипа(Помещение->GetTypeName());
    fRoomRez->SetНомер(number);
    fRoomRez->SetТеплопоступленияЗаданные(Помещение->GetTeplopostAdditional());
    fRoomRez->SetТеплопотериЗаданные(Помещение->GetPoteriAdditional());
    fВентилируемыйОбъём = Помещение->GetВентилируемыйОбъём();
    fRoomRez->SetКолВентилирВоздуха(fВентилируемыйОбъём.Объём);
    fRoomRez->SetПлощадьПола(Помещение->GetPloshPola());

    AddToProtocol(QStringLiteral("----->"));
    AddToProtocol((TСтрокаПротокола() << u"Помещение: " << zorvan::HtmlEscapeText(name) << u" № "
                                      << zorvan::HtmlEscapeText(number))
                      .Text());

    // The given gains and losses copied above are cleared too: the room total sets
    // them again from the room.
    fRoomRez->SetПотериБезИнфильтрации(0);
    // TZorvanSumRez::GetSumFencingRez adds each enclosure to the value already stored, so without
    // these zeros recalculating into the same result would count the enclosures twice.
    fRoomRez->SetИнфильтрация(0);
    fRoomRez->SetПотериНаПодогрВентВоздПлощПола(0);
    fRoomRez->SetНагрузкаСО(0);
    fRoomRez->SetТеплопоступленияПол(0);
    fRoomRez->SetТеплопоступленияЗаданные(0);
    fRoomRez->SetТеплопотериЗаданные(0);
    fRoomRez->SetСуммаПлощадей(0);
    fRoomRez->SetКолИнфильтрВоздуха(0);
    fRoomRez->SetПотериНаВентиляцию(0);
    fRoomRez->SetРасчПотери(0);
    fRoomRez->SetКоментарииРасчёта(QString());
    fRoomRez->SetКоличествоСтрокКоментарииРасчёта(1);

    // Must come before CalcQVentGiven, which multiplies by fПлотность and prints
    // fПлотностьКоментарии in its formula line.
    const zorvan::calc::TПлотностьВоздуха& density = fПлотности.Получить(settings, project, Помещение->GetTemper());
    fПлотность = density.Плотность;
    fПлотностьКоментарии = density.Коментарии;

    const double tn = project.GetТемпХолоднПятидневки();
    fRoomRez->SetПотериНаВентиляцию(CalcQVentGiven(settings.GetКоэфТеплоПотокаОбъмВозд(), tn));
    // With the option off, the zero set above stays, and the room total then skips its floor-area
    // rule.
    if (settings.GetПотериОъемСПола())
        fRoomRez->SetПотериНаПодогрВентВоздПлощПола(CalcQVentFloor(3, tn));
}

double TRoomCalc::CalcQVentGiven(double aK, double aТемпНаруж)
{
    const double L = fВентилируемыйОбъём.Объём;
    if (L <= 0)
        return 0;
    // Where the volume came from when the room's rates gave it.
    if (!fВентилируемыйОбъём.Пояснение.isEmpty())
        AddToProtocol(zorvan::HtmlEscapeText(fВентилируемыйОбъём.Пояснение));
    IПроект& project = zorvan::calc::НуженПроект(ZorvanOd);
    const double tv = Помещение->GetTemper();
    // For example, 100 m³/h at density 1.2, 20 inside, -25 outside and a factor of 1 gives 0.28 *
    // 100 * 1.2 * 45 = 1512 W before the project's rounding.
    const double raw = 0.28 * L * fПлотность * (tv - aТемпНаруж) * aK;
    double q = 0;
    // A non-finite product is reported and leaves q at 0, so it never reaches the room's sums; the
    // formula line below is still written, with that 0.
    if (std::isfinite(raw))
        q = zorvan::calc::ОкруглитьПоПроекту(project, raw);
    else
        AddToProtocol(zorvan::calc::СтрокаНеОпределено(QStringLiteral("Qвент")));
    ДобавитьСтроку(*this, QStringLiteral(" Подогрев не компенсированного притока воздуха %6.1f м3/ч"), {L});
    ДобавитьСтроку(*this,
        QStringLiteral("--> Qвент = 0.28 * %3.1f(Объем возд.) * %s * (%3.1f(tв) - (%3.1f(tн))) * %2.1f(коэф.учета "
                       "см.Параметры прогр)= %3.1f Вт"),
        {L, fПлотностьКоментарии, tv, aТемпНаруж, aK, q});
    return q;
}

double TRoomCalc::CalcQVentFloor(double aQ, double aТемпНаруж)
{
    IПроект& project = zorvan::calc::НуженПроект(ZorvanOd);
    IZorvanSettings& settings = zorvan::calc::НужныПараметры(ZorvanSettings);
    if (!settings.GetСчитатьОбъемВозСПола())
        return 0;
    const double L = fВентилируемыйОбъём.Объём;
    // A given volume takes precedence over the floor-area norm, so the same room is not charged
    // for both airs.
    if (!zorvan::IsZero(L)) {
        ДобавитьСтроку(*this,
            QStringLiteral(
                "Задан вентилируемый объём воздуха %6.1f  м3/ч, объем воздуха с площади пола НЕ определяем !"),
            {L});
        return 0;
    }
    // This heat takes its own density from the mean of the inside and outside air.
    const double tv = Помещение->GetTemper();
    const double pressure = zorvan::calc::НужнаКлиматология(project)->GetБарометрическоеДавление();
    // The mean is taken in °C and shifted to kelvin: 20 inside and -26 outside average -3, so the
    // divisor is 270.
    const double density = pressure * 0.464 / 1.33 / (273 + (tv + aТемпНаруж) * 0.5);
    const double raw
        = Помещение->GetPloshPola() * aQ * 0.28 * density * (tv - aТемпНаруж) * settings.GetКоэфТеплоПотокаОбъмВозд();
    if (!std::isfinite(raw)) {
        AddToProtocol(zorvan::calc::СтрокаНеОпределено(QStringLiteral("Qвент с площади пола")));
        return 0;
    }
    return zorvan::calc::ОкруглитьПоПроекту(project, raw);
}
