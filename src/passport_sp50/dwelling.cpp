/*
 * Settles whether a building counts as a one-family house, a block of flats or not residential,
 * and sums the room areas that follow from that. ПризнакиЖилья walks the model's rooms for
 * features, РешитьЖильё weighs them against what the user stated, and ПлощадьКвартир picks its
 * rooms by the resulting kind. Every walk over the rooms filters by ОтапливаемоеПомещение first,
 * so the kitchen count, the living-or-public comparison and both areas rest on the same set of
 * rooms. Nothing is kept between calls.
 */
#include "passport_sp50/dwelling.h"

#include "model/building_walk.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

namespace {

// "1 кухня", "3 кухни", "5 кухонь".
QString Счёт(int aN, const char* aОдна, const char* aДве, const char* aПять)
{
    const int n100 = aN % 100;
    const int n10 = aN % 10;
    const char* word = aПять;
    // 11 to 14 keep the "five" form although they end in 1 to 4: 21 gives "21 этаж", while 11 and
    // 112 give "11 этажей" and "112 этажей".
    if (n100 < 11 || n100 > 14) {
        if (n10 == 1)
            word = aОдна;
        else if (n10 >= 2 && n10 <= 4)
            word = aДве;
    }
    return QString::number(aN) + QLatin1Char(' ') + QString::fromUtf8(word);
}

QString Этажей(int aN)
{
    return Счёт(aN, "этаж", "этажа", "этажей");
}

QString Кухонь(int aN)
{
    // The instrumental case, since the sentence in РешитьЖильё puts "с" before it; its plural has
    // one form, hence the repeated word.
    return Счёт(aN, "кухней", "кухнями", "кухнями");
}

// A one-family house by the norms of low buildings: up to three storeys.
constexpr int kЭтажейОдноквартирного = 3;

} // namespace

QString ВидЖильяТекст(TВидЖилья aВид)
{
    switch (aВид) {
    case TВидЖилья::одноквартирное: return QStringLiteral("одноквартирный жилой дом");
    case TВидЖилья::многоквартирное: return QStringLiteral("многоквартирный жилой дом");
    case TВидЖилья::нежилое: break;
    }
    return QStringLiteral("нежилое здание");
}

std::optional<TВидЖилья> ВидЖильяПоТипуСП50(const QString& aТип)
{
    const QString type = zorvan::TrimText(aТип);
    // Text of spaces alone also counts as nothing stated, and РешитьЖильё then decides from the
    // model.
    if (type.isEmpty())
        return std::nullopt;
    if (zorvan::ContainsText(type, "одноквартирн"))
        return TВидЖилья::одноквартирное;
    if (zorvan::ContainsText(type, "многоквартирн"))
        return TВидЖилья::многоквартирное;
    // Any other non-empty text is a definite answer, so passed on as the stated kind it overrides
    // the model's features.
    return TВидЖилья::нежилое;
}

QString ТипЗданияСП50(TВидЖилья aВид)
{
    // The residential texts must keep the stems that ВидЖильяПоТипуСП50 searches for, or a kind
    // written as a type would read back as нежилое.
    switch (aВид) {
    case TВидЖилья::одноквартирное: return QStringLiteral("Жилые малоэтажные, одноквартирные");
    case TВидЖилья::многоквартирное: return QStringLiteral("Жилые многоквартирные, гостиницы, общежития");
    case TВидЖилья::нежилое: break;
    }
    return QStringLiteral("Общественные");
}

QString TЖильё::Правило() const
{
    return правилоКвартир.isEmpty() ? правилоВида : правилоВида + QLatin1Char(' ') + правилоКвартир;
}

TЖильё РешитьЖильё(const TПризнакиЖилья& aПризнаки, std::optional<TВидЖилья> aЗаявленныйВид, int aЗаявленоКвартир)
{
    TЖильё result;
    // The order matters: a stated kind wins even over a purpose that is not residential, and
    // storeys are tested before kitchens. Four storeys with one kitchen make a block of flats with
    // one flat; two storeys with two kitchens make a block with two.
    if (aЗаявленныйВид) {
        result.вид = *aЗаявленныйВид;
        result.правилоВида = QStringLiteral("Вид здания «%1» указан пользователем.").arg(ВидЖильяТекст(result.вид));
    } else if (!aПризнаки.жилое) {
        result.вид = TВидЖилья::нежилое;
        result.правилоВида = QStringLiteral("Назначение здания не жилое.");
    } else if (aПризнаки.этажей > kЭтажейОдноквартирного) {
        result.вид = TВидЖилья::многоквартирное;
        result.правилоВида
            = QStringLiteral("Жилое здание в %1 (более трех) принято многоквартирным.").arg(Этажей(aПризнаки.этажей));
    } else if (aПризнаки.кухонь > 1) {
        result.вид = TВидЖилья::многоквартирное;
        result.правилоВида = QStringLiteral("Жилое здание с %1 принято многоквартирным.").arg(Кухонь(aПризнаки.кухонь));
    } else {
        // Only zero or one kitchen can get here, so two wordings are enough.
        result.вид = TВидЖилья::одноквартирное;
        result.правилоВида
            = QStringLiteral("Жилое здание в %1 %2 принято одноквартирным домом.")
                  .arg(Этажей(aПризнаки.этажей),
                      aПризнаки.кухонь == 1 ? QStringLiteral("с одной кухней") : QStringLiteral("без кухонь в модели"));
    }

    // Switches on the decided kind, so stated and deduced kinds follow the same rules for flats.
    switch (result.вид) {
    case TВидЖилья::нежилое: break;
    case TВидЖилья::одноквартирное:
        result.квартир = 1;
        result.правилоКвартир = QStringLiteral("В одноквартирном доме одна квартира.");
        break;
    case TВидЖилья::многоквартирное:
        if (aЗаявленоКвартир > 0) {
            result.квартир = aЗаявленоКвартир;
            result.правилоКвартир
                = QStringLiteral("Количество квартир %1 указано пользователем.").arg(aЗаявленоКвартир);
        } else if (aПризнаки.кухонь > 0) {
            result.квартир = aПризнаки.кухонь;
            result.правилоКвартир
                = QStringLiteral("Количество квартир %1 принято по числу кухонь модели.").arg(aПризнаки.кухонь);
        } else {
            // квартир stays 0 here, meaning unknown, so check it before dividing by it.
            result.правилоКвартир = QStringLiteral(
                "Количество квартир по модели не определить (кухонь в ней нет): укажите его в мастере энергопаспорта.");
        }
        break;
    }
    return result;
}

bool ОтапливаемоеПомещение(const TPomeshenie& aRoom)
{
    return !aRoom.Check() && aRoom.Temper > 8;
}

bool КухняПомещение(const TPomeshenie& aRoom)
{
    return zorvan::ContainsText(aRoom.name(), "КУХН");
}

bool ЖилаяКомнатаПоНорме(const TPomeshenie& aRoom)
{
    if (!aRoom.Жилое())
        return false;
    // A kitchen-dining room is living area, a plain kitchen is not.
    return !КухняПомещение(aRoom) || zorvan::ContainsText(aRoom.name(), "СТОЛ");
}

bool ПомещениеКвартиры(const TPomeshenie& aRoom)
{
    // The room's own classification is asked first; the name fragments below catch common rooms it
    // doesn't mark. A fragment matches anywhere in a name, so a short new one may drop rooms of
    // flats.
    if (aRoom.ЛЛУиЛК() || aRoom.ЛЛУ() || aRoom.ЛестнКлеткаЖил() || aRoom.Техническое() || aRoom.Обществ()
        || aRoom.ТехничПомещЛЛУ())
        return false;
    // The building's common rooms by their names.
    return !zorvan::ContainsAnyText(aRoom.name(),
        {"ТЕХН", "МУСОР", "ЭЛЕКТРОЩИТ", "ВОДОМЕР", "ТЕПЛОВОЙ ПУНКТ", "ВЕСТИБ", "ВНЕКВАРТ", "КОЛЯСОЧ", "КОНСЬЕРЖ"});
}

TПризнакиЖилья ПризнакиЖилья(const TZorvan& aМодель, bool aЖилое, int aЭтажей)
{
    TПризнакиЖилья result;
    result.жилое = aЖилое;
    result.этажей = aЭтажей;
    for (const TPomeshenie* room : AllRooms(aМодель))
        if (ОтапливаемоеПомещение(*room) && КухняПомещение(*room))
            ++result.кухонь;
    return result;
}

bool ЖилоеПоПомещениям(const TZorvan& aМодель)
{
    double living = 0;
    double pub = 0;
    for (const TPomeshenie* room : AllRooms(aМодель)) {
        if (!ОтапливаемоеПомещение(*room))
            continue;
        // A room that is both public and residential counts as public; one that is neither affects
        // no sum.
        if (room->Обществ())
            pub += room->PloshPola;
        else if (room->Жилое())
            living += room->PloshPola;
    }
    // Equal areas, such as 120 and 120 m², count as residential; the first test keeps a model
    // without heated rooms, 0 against 0, from passing.
    return living > 0 && living >= pub;
}

QStringList TПлощадьПомещений::Перечень() const
{
    QStringList lines;
    for (const TPomeshenie* room : помещения) {
        // Trimming removes the stray space left when the number or the name is empty.
        const QString label = zorvan::TrimText(room->Nomer() + QLatin1Char(' ') + room->name());
        lines << label + QStringLiteral(" — ") + zorvan::FormatFloat(QStringLiteral("0.0"), room->PloshPola)
                + QStringLiteral(" м²");
    }
    return lines;
}

TПлощадьПомещений ЖилаяПлощадьПоНорме(const TZorvan& aМодель)
{
    TПлощадьПомещений result;
    for (const TPomeshenie* room : AllRooms(aМодель))
        if (ОтапливаемоеПомещение(*room) && ЖилаяКомнатаПоНорме(*room)) {
            result.площадь += room->PloshPola;
            // Plain pointers into the model: the result must not outlive its rooms.
            result.помещения.push_back(room);
        }
    return result;
}

TПлощадьПомещений ПлощадьКвартир(const TZorvan& aМодель, TВидЖилья aВид)
{
    TПлощадьПомещений result;
    if (aВид == TВидЖилья::нежилое)
        return result;
    // A one-family house skips the room test, so its stairs and technical rooms count. With 60 m²
    // of rooms, 10 of stairwell and 5 of technical room, all heated, it gets 75 m² and a block of
    // flats 60.
    for (const TPomeshenie* room : AllRooms(aМодель))
        if (ОтапливаемоеПомещение(*room) && (aВид == TВидЖилья::одноквартирное || ПомещениеКвартиры(*room))) {
            result.площадь += room->PloshPola;
            result.помещения.push_back(room);
        }
    return result;
}
