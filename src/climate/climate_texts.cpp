#include "climate/climate_texts.h"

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
