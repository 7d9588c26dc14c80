/*
 * Converts the heating-period and probability choices to display strings and back, and maintains
 * the line in a free-text comment that names the source of the climate data. Both directions share
 * the same constants, so a changed wording affects display and parsing together.
 * СтрокаИсточникаКлиматологии builds the source line; ЗаменитьСтрокуИсточника recognises earlier
 * ones by pattern, so the two formats must change together.
 */
#include "climate/climate_texts.h"

#include <QRegularExpression>
#include <QStringList>

#include "platform/text_rules.h"

namespace {

const QString kT0 = QStringLiteral("tn меньше или = 0°C");
const QString kT8 = QStringLiteral("tn меньше или = 8°C");
const QString kT10 = QStringLiteral("tn меньше или = 10°C");
const QString k092 = QStringLiteral("0,92");
const QString k098 = QStringLiteral("0,98");

} // namespace

QString TKlimatUtill::ТемперОпределОтопитПериодаСтрока(TKlTempProdolOtopPerIndex aKlTempProdolOtopPerIndex)
{
    switch (aKlTempProdolOtopPerIndex) {
    case TKlTempProdolOtopPerIndex::klt0: return kT0;
    case TKlTempProdolOtopPerIndex::klt10: return kT10;
    default: return kT8;
    }
}

QString TKlimatUtill::ОбеспеченностьСтрока(TKlObespechIndex aKlObespechIndex)
{
    return aKlObespechIndex == TKlObespechIndex::klОбесп098 ? k098 : k092;
}

TKlObespechIndex TKlimatUtill::ОбеспеченностьIndex(const QString& aОбеспеченностьСтрока)
{
    if (zorvan::ContainsText(k098, aОбеспеченностьСтрока))
        return TKlObespechIndex::klОбесп098;
    // Text that does not match 0,98 falls back to 0,92 without an error.
    return TKlObespechIndex::klОбесп092;
}

TKlTempProdolOtopPerIndex TKlimatUtill::ТемперОпределОтопитПериодаIndex(
    const QString& aТемперОпределОтопитПериодаСтрока)
{
    if (zorvan::ContainsText(kT0, aТемперОпределОтопитПериодаСтрока))
        return TKlTempProdolOtopPerIndex::klt0;
    if (zorvan::ContainsText(kT10, aТемперОпределОтопитПериодаСтрока))
        return TKlTempProdolOtopPerIndex::klt10;
    return TKlTempProdolOtopPerIndex::klt8;
}

QString СтрокаИсточникаКлиматологии(const QString& aNorm, const QString& aSettlement)
{
    const QString norm = zorvan::TrimText(aNorm);
    return QStringLiteral("по ") + (norm.isEmpty() ? QStringLiteral("базе климатологии") : norm) + QStringLiteral(", «")
        + zorvan::TrimText(aSettlement) + QStringLiteral("»");
}

QString ЗаменитьСтрокуИсточника(const QString& aComment, const QString& aLine)
{
    // Matches a whole trimmed line, such as "по СП 131, «Тверь»"; straight quotes also pass. A
    // comma inside the norm or an empty settlement prevents a match, and the line then stays as
    // typed text.
    static const QRegularExpression kProgramLine(
        QStringLiteral(R"(^по (?:СП |СНиП |базе климатологии)[^\n,]*, (?:«[^«»\n]+»|"[^"\n]+")$)"));
    QString comment = aComment;
    comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList typed;
    bool replaced = false;
    for (const QString& line : comment.split(QLatin1Char('\n'))) {
        if (kProgramLine.match(zorvan::TrimText(line)).hasMatch())
            replaced = true;
        else
            typed << line;
    }
    // Returns the argument itself, so its CRLF line ends survive; every other path joins with LF.
    if (!replaced && aLine.isEmpty())
        return aComment;
    // The blank lines the program's line leaves at the end go with it.
    while (!typed.isEmpty() && zorvan::TrimText(typed.back()).isEmpty())
        typed.removeLast();
    // The new line goes first, wherever the old one stood. An empty comment splits into one blank
    // entry, already dropped above, so the result is aLine alone.
    if (!aLine.isEmpty())
        typed.prepend(aLine);
    return typed.join(QLatin1Char('\n'));
}
