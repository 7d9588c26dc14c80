/*
 * Converts a room's supply and exhaust rates to flows and finds the air volume to be heated. A
 * catalogue text is normalised and matched to a unit; that unit later picks the multiplier in
 * РасходВоздуха and the text printed for it. ВентилируемыйОбъём runs both rates through these and
 * keeps the largest flow along with its explanation. The functions hold no state between calls.
 */
#include "model/room_air.h"

#include <QStringList>

#include <algorithm>

#include "platform/text_format.h"

namespace {

// The catalogue's texts as one spelling: lower case, no blanks, the superscripts as
// digits.
QString normalUnitText(const QString& aText)
{
    // With these steps "м³/ч на 1 м²" becomes "м3/чна1м2", the spelling the comparisons in
    // ЕдиницаВоздухаИзТекста expect.
    QString text = aText.toLower();
    text.replace(QChar(0x00B3), QLatin1Char('3'));
    text.replace(QChar(0x00B2), QLatin1Char('2'));
    text.replace(QStringLiteral("\u207B\u00B9"), QStringLiteral("-1"));
    text.replace(QChar(0x2212), QLatin1Char('-'));
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    text.remove(QLatin1Char('.'));
    return text;
}

QString number(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.##"), aValue);
}

} // namespace

std::optional<TЕдиницаВоздуха> ЕдиницаВоздухаИзТекста(const QString& aText)
{
    const QString text = normalUnitText(aText);
    if (text == QStringLiteral("1/ч") || text == QStringLiteral("1/час") || text == QStringLiteral("ч-1"))
        return TЕдиницаВоздуха::ВЧас;
    // For "м³/час на м²" the first pass fails, since "ас" follows "м3/ч"; the second one matches.
    for (const QString& per : {QStringLiteral("м3/ч"), QStringLiteral("м3/час")}) {
        if (text == per)
            return TЕдиницаВоздуха::М3ВЧас;
        // "на 1 м² жилых помещений", "на м² площади": per m² of floor; any other
        // "на ..." (a person, a place) is a unit of its own.
        if (text.startsWith(per + QStringLiteral("на1м2")) || text.startsWith(per + QStringLiteral("нам2"))
            || text == per + QStringLiteral("/м2") || text == per + QStringLiteral("м2"))
            return TЕдиницаВоздуха::М3ВЧасНаМ2;
    }
    return std::nullopt;
}

QString ТекстЕдиницыВоздуха(TЕдиницаВоздуха aUnit)
{
    switch (aUnit) {
    case TЕдиницаВоздуха::М3ВЧас: return QStringLiteral("м³/ч");
    case TЕдиницаВоздуха::М3ВЧасНаМ2: return QStringLiteral("м³/ч на 1 м²");
    case TЕдиницаВоздуха::ВЧас: break;
    }
    return QStringLiteral("1/ч");
}

double РасходВоздуха(double aRate, TЕдиницаВоздуха aUnit, double aArea, double aVolume)
{
    // A rate of 3 with 27.5 m² and 80 m³ gives 3 for the room unit, 82.5 per m² and 240 per hour.
    switch (aUnit) {
    case TЕдиницаВоздуха::М3ВЧас: return aRate;
    case TЕдиницаВоздуха::М3ВЧасНаМ2: return aRate * aArea;
    case TЕдиницаВоздуха::ВЧас: break;
    }
    return aRate * aVolume;
}

TВентилируемыйОбъём ВентилируемыйОбъём(double aObNeKomVozd, double aKPrit, TЕдиницаВоздуха aEdPrit, double aKVit,
    TЕдиницаВоздуха aEdVit, double aPloshPola)
{
    TВентилируемыйОбъём result;
    result.Объём = std::max(aObNeKomVozd, 0.0);
    QStringList parts;
    // Kept apart from parts, which also holds the given volume: without a usable rate the
    // explanation stays empty.
    bool fromRates = false;
    const auto take = [&](const QString& aWhat, double aRate, TЕдиницаВоздуха aUnit) {
        // Leaving per-hour rates here is what lets the call below pass 0 as the volume.
        if (aUnit == TЕдиницаВоздуха::ВЧас || !(aRate > 0))
            return;
        const double flow = РасходВоздуха(aRate, aUnit, aPloshPola, 0);
        QString part = aWhat + QLatin1Char(' ') + number(aRate) + QLatin1Char(' ') + ТекстЕдиницыВоздуха(aUnit);
        if (aUnit == TЕдиницаВоздуха::М3ВЧасНаМ2)
            part += QStringLiteral(" × ") + number(aPloshPola) + QStringLiteral(" м² = ") + number(flow)
                + QStringLiteral(" м³/ч");
        parts << part;
        fromRates = true;
        // The flows compete and are not summed: a given 50, a supply of 82.5 and an exhaust of 60
        // yield 82.5.
        result.Объём = std::max(result.Объём, flow);
    };
    if (aObNeKomVozd > 0)
        parts << QStringLiteral("объём не компенсируемого воздуха ") + number(aObNeKomVozd) + QStringLiteral(" м³/ч");
    take(QStringLiteral("приток"), aKPrit, aEdPrit);
    take(QStringLiteral("вытяжка"), aKVit, aEdVit);
    if (fromRates) {
        result.Пояснение = QStringLiteral("Вентилируемый объём воздуха: ") + parts.join(QStringLiteral("; "));
        // A single part is the result itself, so no choice is reported.
        if (parts.size() > 1)
            result.Пояснение += QStringLiteral("; принят наибольший ") + number(result.Объём) + QStringLiteral(" м³/ч");
    }
    return result;
}
