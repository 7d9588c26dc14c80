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

// The line of a project's climate comment that names where its values come from, written
// when a settlement is taken from a climate database: "по <norm>, «<settlement>»" (the
// database's "ver"; "по базе климатологии, …" when it gives none).
QString СтрокаИсточникаКлиматологии(const QString& aNorm, const QString& aSettlement);

// aComment with the source lines the program wrote replaced by aLine (none when empty),
// which comes first; the lines the user typed stay as they are, in their order. A
// program's line is known by its whole form: "по СП …", "по СНиП …" or "по базе
// климатологии" followed by ", «<settlement>»" (or ", "<settlement>"" as older files
// carry it), nothing before or after.
QString ЗаменитьСтрокуИсточника(const QString& aComment, const QString& aLine);
