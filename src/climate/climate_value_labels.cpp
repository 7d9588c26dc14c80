/*
 * Builds the display texts for one settlement record by joining fixed Russian wording with values
 * read from the record. A property label takes its wording and number style from a table and its
 * value from the record's property list, both addressed by the same index, so the two must keep
 * the same order. Monthly labels pick a cell by month, or the year's cell, and print it as a
 * number where it can be read as one. Nothing here changes the record or keeps state between
 * calls.
 */
#include "climate/climate_value_labels.h"

#include <QLocale>

#include <variant>

#include "climate/climate_database.h"
#include "platform/overloaded.h"
#include "platform/text_format.h"

namespace {

// Only OneDecimal is tested when a value is formatted. Text and Whole take the same path, so Whole
// does not round: a fraction in the field is handed on to FloatToStr.
enum class TShown { Text, Whole, OneDecimal };

// Prefix and suffix point at string literals and are decoded as UTF-8 on use. The spaces around
// the value belong to them, as nothing is inserted when the parts are joined.
struct TLabel {
    const char* prefix;
    TShown shown;
    const char* suffix;
};

// In the order of the record's properties; spaces as the labels have always had them.
const TLabel kLabels[kKlimatValueLabelCount] = {
    {"", TShown::Text, ""},
    {"Температура воздуха наиболее холодных суток обеспеченностью 0,98  ", TShown::Whole, " °С"},
    {"Температура воздуха наиболее холодных суток обеспеченностью 0,92  ", TShown::Whole, " °С"},
    {"Температура воздуха наиболее холодной пятидневки обеспеченностью 0,98 ", TShown::Whole, " °С"},
    {"Температура воздуха наиболее холодной пятидневки обеспеченностью 0,92 ", TShown::Whole, " °С"},
    {"Температура воздуха обеспеченностью 0,94 ", TShown::Whole, " °С"},
    {"Абсолютная минимальная температура воздуха ", TShown::Whole, " °С"},
    {"Средняя суточная амплитуда температуры воздуха наиболее холодного месяца ", TShown::OneDecimal, ""},
    {"Продолжительность периода со средней суточной температурой воздуха < 0°С ", TShown::Whole, " сут."},
    {"Средняя температура воздуха со средней суточной температурой воздуха < 0 °С  ", TShown::OneDecimal, " °С"},
    {"Продолжительность периода со средней суточной температурой воздуха < 8°С ", TShown::Whole, " сут."},
    {"Средняя температура воздуха со средней суточной температурой воздуха < 8 °С  ", TShown::OneDecimal, " °С"},
    {"Продолжительность периода со средней суточной температурой воздуха < 10°С ", TShown::Whole, " сут."},
    {"Средняя температура воздуха со средней суточной температурой воздуха < 10 °С  ", TShown::OneDecimal, " °С"},
    {"Средняя месячная относительная влажность воздуха наиболее холодного месяца  ", TShown::Whole, " %"},
    {"Средняя месячная относительная влажность воздуха в15 часов наиболее холодного месяца  ", TShown::Whole, " %"},
    {"Количество осадков за ноябрь - март  ", TShown::Whole, " мм"},
    {"Преобладающее направление ветра за Декабрь - Февраль ", TShown::Text, ""},
    {"Максимальная из средних скоростей ветра по румбам за январь  ", TShown::OneDecimal, " м/с"},
    {"Средняя скорость ветра за период со средней суточной температурой воздуха <= 8 °С  ", TShown::OneDecimal, " м/с"},
    {"Барометрическое давление ", TShown::Whole, " Гпа"},
    {"Температура воздуха обеспеченностью 0,95 ", TShown::OneDecimal, " °С"},
    {"Температура воздуха обеспеченностью 0,99 ", TShown::OneDecimal, " °С"},
    {"Средняя максимальная температура воздуха наиболее теплого месяца ", TShown::OneDecimal, " °С"},
    {"Абсолютная максимальная температура воздуха ", TShown::Whole, " °С"},
    {"Средняя суточная амплитуда температуры воздуха наиболее теплого месяца ", TShown::OneDecimal, " °С"},
    {"Средняя месячная относительная влажность воздуха наиболее теплого месяца ", TShown::Whole, " %"},
    {"Средняя месячная относительная влажность воздуха в 15 ч. наиболее теплого месяца ", TShown::Whole, " %"},
    {"Количество осадков за Апрель - Октябрь ", TShown::Whole, " мм"},
    {"Суточный максимум осадков ", TShown::Whole, " мм"},
    {"Преобладающее направление ветра за Июнь - Август ", TShown::Text, ""},
    {"Минимальная из средних скоростей ветра по румбам за Июль ", TShown::OneDecimal, " м/с"},
    {"", TShown::Text, ""},
};

// Indexed by month from 0, so callers check the range first; the year has no entry.
const char* const kMonths[12] = {
    "Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

using zorvan::Overloaded;

QString ValueText(const TFullKlimData& aRecord, const TFullKlimData::TPropertyInfo& aProperty, TShown aShown)
{
    // Shared by the numeric field types, so that int, float and double follow one rule for the
    // decimal.
    const auto number = [aShown](double value) {
        return aShown == TShown::OneDecimal ? zorvan::FormatFloat(QStringLiteral("0.0"), value)
                                            : zorvan::FloatToStr(value);
    };
    // The type of the member pointer selects the branch, and a field type without a branch does
    // not compile. A float is not simply widened, since 2.2f as a double is about 2.2000000477 and
    // those digits could show.
    return std::visit(
        Overloaded {
            [&](QString TFullKlimData::*m) { return aRecord.*m; },
            [&](int TFullKlimData::*m) {
                // An int shown with one decimal is widened to double and formatted with "0.0";
                // otherwise its plain digits are used.
                return aShown == TShown::OneDecimal ? number(aRecord.*m) : QString::number(aRecord.*m);
            },
            [&](float TFullKlimData::*m) { return number(zorvan::ShortestAsDouble(aRecord.*m)); },
            [&](double TFullKlimData::*m) { return number(aRecord.*m); },
            [&](bool TFullKlimData::*m) { return aRecord.*m ? QStringLiteral("Да") : QStringLiteral("Нет"); },
        },
        aProperty.Field);
}

// A cell as the program prints a number; a text that is no number as it is.
QString CellText(const TFullKlimData::TFieldMesValue::TFieldKlValue& aCell)
{
    // The conversion itself is the test for a number. Only zorvan::Exception leads to the text;
    // any other exception reaches the caller.
    try {
        return zorvan::FloatToStr(aCell.DoubleVal());
    } catch (const zorvan::Exception&) {
        return aCell.StringVal();
    }
}

// Any month outside 0 to 11, not just 12, means the year. The label functions repeat this test for
// the name, so a change must be made in all three places.
const TFullKlimData::TFieldMesValue& MonthOrYear(const TFullKlimData& aRecord, int aMonth)
{
    return aMonth >= 0 && aMonth < 12 ? aRecord.Месяцы(static_cast<TKlMesIndex>(aMonth)) : aRecord.Год();
}

} // namespace

QString KlimatValueLabel(const TFullKlimData& aRecord, int aProperty)
{
    // Guards both lookups below: 32 is the last valid index, while -1 and 33 give an empty text.
    if (aProperty < 0 || aProperty >= kKlimatValueLabelCount)
        return QString();
    const TLabel& label = kLabels[aProperty];
    // For index 20 and a value of 1013 the parts join to "Барометрическое давление 1013 Гпа".
    return QString::fromUtf8(label.prefix) + ValueText(aRecord, TFullKlimData::Properties()[aProperty], label.shown)
        + QString::fromUtf8(label.suffix);
}

QString MonthTemperatureLabel(const TFullKlimData& aRecord, int aMonth)
{
    const QString name = aMonth >= 0 && aMonth < 12 ? QString::fromUtf8(kMonths[aMonth]) : QStringLiteral("Годовая");
    return name + QStringLiteral(" ") + CellText(MonthOrYear(aRecord, aMonth).Value(TKlValueIndex::klРасчТемпер))
        + QStringLiteral(" °С");
}

QString MonthPressureLabel(const TFullKlimData& aRecord, int aMonth)
{
    // The year is named "Год" here but "Годовая" for temperatures, and no unit follows the value.
    const QString name = aMonth >= 0 && aMonth < 12 ? QString::fromUtf8(kMonths[aMonth]) : QStringLiteral("Год");
    return name + QStringLiteral(" ") + CellText(MonthOrYear(aRecord, aMonth).Value(TKlValueIndex::klУпругостьПара));
}

QString KlimatLibStatusText(const TKlimatLib& aKlimatLib)
{
    // An invalid date leaves its place empty while the wording around it stays. A valid one
    // follows the default locale's short format, so the text can differ between systems.
    const QString date = aKlimatLib.DateKlimatLib.isValid()
        ? QLocale().toString(aKlimatLib.DateKlimatLib, QLocale::ShortFormat)
        : QString();
    return zorvan::Format(
        QStringLiteral("%s Версия: %s  Дата изменения: %s"), {aKlimatLib.Author, aKlimatLib.Version, date});
}
