#pragma once
// The texts in which the climate database dialog shows a settlement: one label per value
// of the record (a prefix, the value and a unit), the monthly and yearly temperatures and
// vapour pressures, and the line naming the database. Widget-free, so every window that
// shows a settlement (the program's and the shared library's) uses the same texts.

#include <QString>

#include "climate/climate_record.h"

class TKlimatLib;

// Labels of properties 1 to 33 of the record (aProperty: its position in
// TFullKlimData::Properties(), 0 to 32).
inline constexpr int kKlimatValueLabelCount = 33;
QString KlimatValueLabel(const TFullKlimData& aRecord, int aProperty);

// aMonth 0 to 11 for January to December, 12 for the year.
QString MonthTemperatureLabel(const TFullKlimData& aRecord, int aMonth);
QString MonthPressureLabel(const TFullKlimData& aRecord, int aMonth);
inline const char* const kMonthTemperatureTitle = "Средняя месячная и годовая температура воздуха, °С";
inline const char* const kMonthPressureTitle = "Парциальные давления насыщенного водяного пара";

// "<author> Версия: <version>  Дата изменения: <date>".
QString KlimatLibStatusText(const TKlimatLib& aKlimatLib);
