#pragma once
// The two climate choices of a project as display texts and back: the probability of the
// design winter temperatures and the daily mean that bounds the heating period. The
// project file stores these texts and the main window offers exactly them.

#include <QString>

#include "climate/climate_record.h"

class TKlimatUtill {
public:
    TKlimatUtill() = delete;

    // "tn меньше или = 0°C", "... 8°C", "... 10°C"; any other value gives the 8 °C text.
    static QString ТемперОпределОтопитПериодаСтрока(TKlTempProdolOtopPerIndex aKlTempProdolOtopPerIndex);
    // "0,98" for 0.98, "0,92" for any other value.
    static QString ОбеспеченностьСтрока(TKlObespechIndex aKlObespechIndex);
    // 0.98 when the text occurs within "0,98" (case ignored, an empty text never occurs).
    static TKlObespechIndex ОбеспеченностьIndex(const QString& aОбеспеченностьСтрока);
    // 0 °C when the text occurs within the 0 °C text, else 10 °C when within the 10 °C
    // text, else 8 °C.
    static TKlTempProdolOtopPerIndex ТемперОпределОтопитПериодаIndex(const QString& aТемперОпределОтопитПериодаСтрока);
};
