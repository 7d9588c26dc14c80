/*
 * Keeps the climate record of one settlement and moves it between memory and the attributes of an
 * XML node. One table of member pointers drives copying, loading and saving of the plain fields,
 * while the monthly and yearly values sit in typed cells that are walked by month and value index.
 * Monthly values loaded from a node stay text until a calculation asks for a number, so a
 * malformed one raises at that moment and not while loading. The averages at the end work on these
 * cells, and the indexed getters and setters are a second way to the plain fields.
 */
#include "climate/climate_record.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/overloaded.h"
#include "platform/text_format.h"
#include "platform/xml.h"

namespace xml = zorvan::xml;

namespace {

using TFieldKlValue = TFullKlimData::TFieldMesValue::TFieldKlValue;

using zorvan::Overloaded;

// Indexed by MonthPosition, so the order has to follow the numbers of TKlMesIndex. The words are
// the first half of the attribute names in the database file; changing one makes existing files
// lose that month on loading, because a missing attribute is passed over without an error.
constexpr const char* kMonthNames[kKlMesCount] = {
    "klЯнварь",
    "klФевраль",
    "klМарт",
    "klАпрель",
    "klМай",
    "klИюнь",
    "klИюль",
    "klАвгуст",
    "klСентябрь",
    "klОктябрь",
    "klНоябрь",
    "klДекабрь",
};
// Indexed by ValuePosition and therefore bound to the numbers of TKlValueIndex in the same way;
// this is the second half of the attribute name.
constexpr const char* kValueNames[2] = {"klРасчТемпер", "klУпругостьПара"};

constexpr TKlValueIndex kValueIndexes[2] = {TKlValueIndex::klРасчТемпер, TKlValueIndex::klУпругостьПара};

// Does no check of its own: the callers loop from 0 to kKlMesCount - 1, and an index from
// elsewhere is checked by MonthPosition.
TKlMesIndex MonthAt(int i)
{
    return static_cast<TKlMesIndex>(i);
}

// Turns a month into an array position. An enum can carry any number after a cast, so the range is
// checked here, before the number reaches m_months or kMonthNames.
int MonthPosition(TKlMesIndex aMonth)
{
    const int i = static_cast<int>(aMonth);
    if (i < 0 || i >= kKlMesCount)
        throw zorvan::ArgumentOutOfRange(QStringLiteral("Климатические данные: нет месяца с номером %1.").arg(i));
    return i;
}

// The same guard for the two values of a month: 0 and 1 pass, anything else raises.
int ValuePosition(TKlValueIndex aValue)
{
    const int i = static_cast<int>(aValue);
    if (i < 0 || i > 1)
        throw zorvan::ArgumentOutOfRange(QStringLiteral("Климатические данные: нет значения с номером %1.").arg(i));
    return i;
}

// Monthly texts come from files written with "." and from the program with ","; both
// read back to the same number. The words the writer uses for special values count too.
double TextToDouble(const QString& text)
{
    if (const auto value = zorvan::ParseFloat(text, zorvan::DecimalSeparators::Both))
        return *value;
    // Only reached when the text did not parse as a number. Trimming and upper case let " nan " or
    // "inf" count as well.
    const QString word = text.trimmed().toUpper();
    if (word == QLatin1String("NAN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (word == QLatin1String("INF") || word == QLatin1String("+INF"))
        return std::numeric_limits<double>::infinity();
    if (word == QLatin1String("-INF"))
        return -std::numeric_limits<double>::infinity();
    // Other text raises instead of giving 0, so that a damaged monthly value cannot slip into an
    // average unnoticed.
    throw zorvan::Exception(QStringLiteral("\"%1\" не является правильным числом.").arg(text));
}

// Converts the std::range_error of the rounding into zorvan::Exception, the type TextToDouble
// raises too. A caller of IntVal thus meets the same kind of error whether the text is no number
// or the number does not fit 32 bits.
int RoundToInt(double value)
{
    try {
        return zorvan::RoundHalfEven32(value);
    } catch (const std::range_error&) {
        throw zorvan::Exception(
            QStringLiteral("Значение %1 не помещается в целое число.").arg(zorvan::FloatToStr(value)));
    }
}

} // namespace

// ---- TFieldKlValue ------------------------------------------------------------------

TFieldKlValue::TFieldKlValue(int aDataType)
    : FDataType(aDataType)
{
    // The declared type and the type held are two things: a kDouble cell starts with the int 0 in
    // FValue and holds a double only after SetDoubleVal. The readers therefore go by what FValue
    // holds, not by FDataType. A type code without a case sets no value here.
    switch (aDataType) {
    case kInteger:
    case kDouble: FValue = 0; break;
    case kString: FValue = QStringLiteral("нет значения"); break;
    default: break;
    }
}

QString TFieldKlValue::TypeName(int aDataType)
{
    switch (aDataType) {
    case kInteger: return QStringLiteral("Integer");
    case kDouble: return QStringLiteral("Double");
    case kString: return QStringLiteral("String");
    default: return QString();
    }
}

// Guards the typed setters by the declared type: SetIntVal on a kDouble cell raises "Нельзя
// поместить данные типа Integer в поле типа Double!", even though an int could be widened.
// LoadFromXML has to put its monthly texts in with SetValue for this reason, as SetStringVal would
// be refused by the kDouble cells.
void TFieldKlValue::CheckType(int aWrittenType) const
{
    if (FDataType != aWrittenType)
        throw TFullKlimData::EFieldValue(
            zorvan::Format(QStringLiteral("Нельзя поместить данные типа %s в поле типа %s!"),
                {TypeName(aWrittenType), TypeName(FDataType)}));
}

double TFieldKlValue::DoubleVal() const
{
    return std::visit(Overloaded {
                          [](std::monostate) { return 0.0; },
                          [](int v) { return static_cast<double>(v); },
                          [](double v) { return v; },
                          [](const QString& v) { return TextToDouble(v); },
                      },
        FValue);
}

void TFieldKlValue::SetDoubleVal(double aValue)
{
    CheckType(kDouble);
    FValue = aValue;
}

int TFieldKlValue::IntVal() const
{
    return std::visit(Overloaded {
                          [](std::monostate) { return 0; },
                          [](int v) { return v; },
                          [](double v) { return RoundToInt(v); },
                          [](const QString& v) {
                              // A whole number is taken directly; a text with a fraction goes by
                              // way of double and is rounded, so "-3,0" gives -3.
                              if (const auto whole = zorvan::ParseInt(v))
                                  return *whole;
                              return RoundToInt(TextToDouble(v));
                          },
                      },
        FValue);
}

void TFieldKlValue::SetIntVal(int aValue)
{
    CheckType(kInteger);
    FValue = aValue;
}

// Text comes back exactly as stored, including its decimal separator; numbers are formatted anew,
// and an empty cell gives an empty string.
QString TFieldKlValue::StringVal() const
{
    return std::visit(Overloaded {
                          [](std::monostate) { return QString(); },
                          [](int v) { return QString::number(v); },
                          [](double v) { return zorvan::FloatToStr(v); },
                          [](const QString& v) { return v; },
                      },
        FValue);
}

void TFieldKlValue::SetStringVal(const QString& aValue)
{
    CheckType(kString);
    FValue = aValue;
}

// ---- TFieldMesValue -----------------------------------------------------------------

TFullKlimData::TFieldMesValue::TFieldMesValue()
{
    // Every slot gets a cell here and SetFieldKlValue refuses null, so GetFieldKlValue may
    // dereference without a test. Both cells are declared kDouble.
    for (auto& cell : m_values)
        cell = std::make_unique<TFieldKlValue>(TFieldKlValue::kDouble);
}

// The const covers only the pointers, not the cells: through a const month the caller still gets a
// cell that can be changed. The reference is valid until SetFieldKlValue replaces that cell.
TFieldKlValue& TFullKlimData::TFieldMesValue::GetFieldKlValue(TKlValueIndex aIndex) const
{
    return *m_values[ValuePosition(aIndex)];
}

// Takes over the new cell and destroys the old one, so references to the old cell must not be used
// afterwards. The index is checked first, so a wrong one raises even with a null value; null with
// a good index leaves the cell as it is.
void TFullKlimData::TFieldMesValue::SetFieldKlValue(TKlValueIndex aIndex, std::unique_ptr<TFieldKlValue> aValue)
{
    const int i = ValuePosition(aIndex);
    if (aValue)
        m_values[i] = std::move(aValue);
}

// ---- TFullKlimData ------------------------------------------------------------------

const char* const TFullKlimData::kYearTemperatureAttribute = "klГодklРасчТемпер";
// Follows the pattern of the monthly names with "klГод" in place of the month. The yearly names
// are spelled out because MonthAttributeName covers the twelve months only.
const char* const TFullKlimData::kYearPressureAttribute = "klГодklУпругостьПара";

TFullKlimData::TFullKlimData()
    : m_year(std::make_unique<TFieldMesValue>())
{
    // No month slot stays null; Месяцы relies on that when it dereferences, and SetМесяцы keeps it
    // so by ignoring null.
    for (auto& month : m_months)
        month = std::make_unique<TFieldMesValue>();
}

TFullKlimData::~TFullKlimData() = default;

// Narrows to single precision without leaving defined behaviour: in C++ a cast of a finite double
// beyond the float range is undefined, so 1e39 becomes +infinity and -1e39 -infinity before the
// cast is reached. NaN and infinities go through the cast unchanged in kind, and ordinary values
// are rounded, -2.2 to about -2.20000005.
float TFullKlimData::ToSingle(double aValue)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isfinite(aValue) && std::fabs(aValue) > kMax)
        return aValue > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(aValue);
}

// The order is part of the contract. Entry 0 must stay the settlement name, which LoadFromXML and
// SaveToXML handle apart by its index, and entries without an XML name must stay at the end,
// because both loops stop at the first null: a field added after "Коментарии" would be copied by
// Assign but neither loaded nor saved. The XML names must match the files letter for letter;
// "SredMesVlag" and "SredMesVlaj" are two different fields. A member of a new type needs a branch
// in both visitors. The table is built once, on the first call.
const std::vector<TFullKlimData::TPropertyInfo>& TFullKlimData::Properties()
{
    // clang-format off
    static const std::vector<TPropertyInfo> properties = {
        {"НаселенныйПункт", "NameCity", {QStringLiteral("Населенный пункт"), true}, &TFullKlimData::НаселенныйПункт},
        {"ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098", "tHolSut098", {QStringLiteral("Температура воздуха наиболее холодных суток обеспеченностью 0,98"), false}, &TFullKlimData::ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098},
        {"ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092", "tHolSut092", {QStringLiteral("Температура воздуха наиболее холодных суток обеспеченностью 0,92"), true}, &TFullKlimData::ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092},
        {"ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098", "tHolSut5Dnev098", {QStringLiteral("Температура воздуха наиболее холодной пятидневки обеспеченностью 0,98"), false}, &TFullKlimData::ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098},
        {"ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092", "tHolSut5Dnev092", {QStringLiteral("Температура воздуха наиболее холодной пятидневки обеспеченностью 0,92"), true}, &TFullKlimData::ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092},
        {"ТемператураВоздухаОбеспеченностью094", "t094", {QStringLiteral("Температура воздуха обеспеченностью 0,94"), true}, &TFullKlimData::ТемператураВоздухаОбеспеченностью094},
        {"АбсолютнаяМинимальнаяТемператураВоздуха", "absMintSut", {QStringLiteral("Абсолютная минимальная температура воздуха"), false}, &TFullKlimData::АбсолютнаяМинимальнаяТемператураВоздуха},
        {"СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееХолодногоМесяца", "sredSutAmpletMes", {QStringLiteral("Средняя суточная амплитуда температуры воздуха наиболее холодного месяца"), false}, &TFullKlimData::СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееХолодногоМесяца},
        {"ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0", "prod0", {QStringLiteral("Продолжительность периода со среднейсуточной температурой воздуха < 0"), true}, &TFullKlimData::ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0},
        {"СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0", "sredt0", {QStringLiteral("Средняя температура воздуха со среднейсуточнная температурой воздуха < 0"), true}, &TFullKlimData::СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0},
        {"ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8", "prod8", {QStringLiteral("Продолжительность периода со среднейсуточной температурой воздуха < 8"), true}, &TFullKlimData::ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8},
        {"СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8", "sredt8", {QStringLiteral("Средняя температура воздуха со среднейсуточнная температурой воздуха < 8"), true}, &TFullKlimData::СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8},
        {"ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10", "prod10", {QStringLiteral("Продолжительность периода со средней суточной температурой воздуха < 10"), false}, &TFullKlimData::ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10},
        {"СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10", "sredt10", {QStringLiteral("Средняя температура воздуха со среднейсуточнная температурой воздуха < 10"), false}, &TFullKlimData::СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10},
        {"СредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееХолодногоМесяца", "SredMesVlag", {QStringLiteral("Средняя месячная относительная влажность воздуха наиболее холодного месяца"), true}, &TFullKlimData::СредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееХолодногоМесяца},
        {"СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца", "SredMesVlag15", {QStringLiteral("Средняя месячная относительная влажность воздуха в 15 часов наиболее холодного месяца"), false}, &TFullKlimData::СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца},
        {"КоличествоОсадковЗаНоябрьМарт", "KolOsat", {QStringLiteral("Количество осадков за ноябрь - март"), false}, &TFullKlimData::КоличествоОсадковЗаНоябрьМарт},
        {"ПреобладающееНаправлениеВетраЗаДекабрьФевраль", "NaprVetr", {QStringLiteral("Преобладающее направление ветра за декабрь - февраль"), false}, &TFullKlimData::ПреобладающееНаправлениеВетраЗаДекабрьФевраль},
        {"МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь", "MaxizSredRambov", {QStringLiteral("Максимальная из средних скоростей ветра по румбам за январь"), true}, &TFullKlimData::МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь},
        {"СредняяСкоростьВетраЗаПериодСоСреднейСуточнойТемпературойВоздухаМеньшеИлиРавно8", "SredSkorVetra", {QStringLiteral("Средняя скорость ветра за период со средней суточной температурой воздуха < 8"), false}, &TFullKlimData::СредняяСкоростьВетраЗаПериодСоСреднейСуточнойТемпературойВоздухаМеньшеИлиРавно8},
        {"БарометрическоеДавление", "BarDvl", {QStringLiteral("Барометрическое давление"), true}, &TFullKlimData::БарометрическоеДавление},
        {"ЛетоТемператураВоздухаОбеспеченностью095", "t095", {QStringLiteral("Лето температура воздуха обеспеченностью 0,95"), false}, &TFullKlimData::ЛетоТемператураВоздухаОбеспеченностью095},
        {"ЛетоТемператураВоздухаОбеспеченностью099", "t099", {QStringLiteral("Лето температура воздуха обеспеченностью 0,99"), true}, &TFullKlimData::ЛетоТемператураВоздухаОбеспеченностью099},
        {"СредняяМаксимальнаяТемператураВоздухаНаиболееТеплогоМесяца", "SredMaxTMes", {QStringLiteral("Средняя максимальная температура воздуха наиболее теплого месяца"), false}, &TFullKlimData::СредняяМаксимальнаяТемператураВоздухаНаиболееТеплогоМесяца},
        {"АбсолютнаяМаксимальнаяТемператураВоздуха", "AbsMaxT", {QStringLiteral("Абсолютная максимальная температура воздуха"), false}, &TFullKlimData::АбсолютнаяМаксимальнаяТемператураВоздуха},
        {"СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееТеплогоМесяца", "SredSutAmpMes", {QStringLiteral("Средняя суточная амплитуда температуры воздуха наиболее теплого месяца"), false}, &TFullKlimData::СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееТеплогоМесяца},
        {"СредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееТеплогоМесяца", "SredMesVlaj", {QStringLiteral("Средняя месячная относительная влажность воздуха наиболее теплого месяца"), false}, &TFullKlimData::СредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееТеплогоМесяца},
        {"СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца", "SredMesVlaj15", {QStringLiteral("Средняя месячная относительная влажность воздуха в 15 ч наиболее теплого месяца"), false}, &TFullKlimData::СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца},
        {"КоличествоОсадковЗаАпрельОктябрь", "KolOsadApr", {QStringLiteral("Количество осадков за апрель - октябрь"), false}, &TFullKlimData::КоличествоОсадковЗаАпрельОктябрь},
        {"СуточныйМаксимумОсадков", "SutMaxOsad", {QStringLiteral("Суточный максимум осадков"), false}, &TFullKlimData::СуточныйМаксимумОсадков},
        {"ПреобладающееНаправлениеВетраЗаИюньАвгуст", "VeterIun", {QStringLiteral("Преобладающее направление ветра за июнь - август"), false}, &TFullKlimData::ПреобладающееНаправлениеВетраЗаИюньАвгуст},
        {"МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль", "MinSredSkorVetr", {QStringLiteral("Минимальная из средних Скоростей ветра по румбам за июль"), false}, &TFullKlimData::МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль},
        {"Коментарии", nullptr, {QStringLiteral("Коментарии"), true}, &TFullKlimData::Коментарии},
        {"Visible", nullptr, {QStringLiteral("Доступен"), false}, &TFullKlimData::Visible},
    };
    // clang-format on
    return properties;
}

// Joins the two halves, for example "klЯнварь" and "klРасчТемпер" to "klЯнварьklРасчТемпер".
// Loading and saving both take the name from here, so they cannot drift apart. A month or value
// out of range raises.
QString TFullKlimData::MonthAttributeName(TKlMesIndex aMonth, TKlValueIndex aValue)
{
    return QString::fromUtf8(kMonthNames[MonthPosition(aMonth)])
        + QString::fromUtf8(kValueNames[ValuePosition(aValue)]);
}

// Overwrites this record with the climate data of Source, the settlement name included. The plain
// fields follow the table, the cells are walked separately because they are not in it.
void TFullKlimData::Assign(const TFullKlimData& Source)
{
    if (&Source == this)
        return;
    const auto& properties = Properties();
    for (const TPropertyInfo& property : properties) {
        if (!property.XmlName)
            continue; // the comment and the visibility belong to this copy
        // One generic lambda serves all field types, since the same member pointer is applied to
        // both records and no conversion is involved.
        std::visit([&](auto member) { this->*member = Source.*member; }, property.Field);
    }
    // Hands over the value held and not the cell, so each record goes on owning its own cells. A
    // text loaded from a file arrives as text, which postpones any conversion error to the copy's
    // first reading as a number.
    for (int m = 0; m < kKlMesCount; ++m)
        for (const TKlValueIndex v : kValueIndexes)
            Месяцы(MonthAt(m)).Value(v).SetValue(Source.Месяцы(MonthAt(m)).Value(v).Value());
    for (const TKlValueIndex v : kValueIndexes)
        Год().Value(v).SetValue(Source.Год().Value(v).Value());
}

// Takes over the attributes that are present and leaves the other fields as they were, so loading
// into a used record mixes old and new values; a fresh record is needed for a clean result. There
// is no rollback: when a conversion raises, what was read before it stays.
void TFullKlimData::LoadFromXML(const pugi::xml_node& NodeCity)
{
    // The monthly values keep the text as written; it is converted when read as a number.
    for (int m = 0; m < kKlMesCount; ++m) {
        for (const TKlValueIndex v : kValueIndexes) {
            // The named byte array has to outlive the lookup, because constData points into it.
            const QByteArray name = MonthAttributeName(MonthAt(m), v).toUtf8();
            const pugi::xml_attribute attribute = NodeCity.attribute(name.constData());
            if (attribute)
                Месяцы(MonthAt(m)).Value(v).SetValue(xml::Text(attribute));
        }
    }
    // Unlike the months, the yearly values are converted at once and stored as double, which the
    // kDouble cell accepts.
    if (NodeCity.attribute(kYearTemperatureAttribute))
        Год()
            .Value(TKlValueIndex::klРасчТемпер)
            .SetDoubleVal(xml::ReadAttribute<double>(NodeCity, kYearTemperatureAttribute));
    if (NodeCity.attribute(kYearPressureAttribute))
        Год()
            .Value(TKlValueIndex::klУпругостьПара)
            .SetDoubleVal(xml::ReadAttribute<double>(NodeCity, kYearPressureAttribute));

    const auto& properties = Properties();
    if (NodeCity.attribute(properties[0].XmlName))
        НаселенныйПункт = xml::ReadAttribute<QString>(NodeCity, properties[0].XmlName);

    // Starts after the settlement name and ends at the first entry without an XML name, so the
    // comment and the visibility are not looked for in the node.
    for (std::size_t i = 1; i < properties.size() && properties[i].XmlName; ++i) {
        const char* name = properties[i].XmlName;
        // Without this test a missing attribute would go to the conversion instead of leaving the
        // field alone.
        if (!NodeCity.attribute(name))
            continue;
        std::visit(
            Overloaded {
                [&](QString TFullKlimData::*member) { this->*member = xml::ReadAttribute<QString>(NodeCity, name); },
                [&](int TFullKlimData::*member) { this->*member = xml::ReadAttribute<qint32>(NodeCity, name); },
                [&](float TFullKlimData::*member) {
                    // Read in double precision first, so that a number too large for float reaches
                    // ToSingle and becomes infinity there.
                    this->*member = ToSingle(xml::ReadAttribute<double>(NodeCity, name));
                },
                [&](double TFullKlimData::*member) { this->*member = xml::ReadAttribute<double>(NodeCity, name); },
                [&](bool TFullKlimData::*member) { this->*member = xml::ReadAttribute<bool>(NodeCity, name); },
            },
            properties[i].Field);
    }
}

// Writes each table field that has an XML name whatever its value, where LoadFromXML tolerates
// gaps. The comment and the visibility have no XML name and so are not kept in the file.
void TFullKlimData::SaveToXML(pugi::xml_node& Node) const
{
    const auto& properties = Properties();
    for (std::size_t i = 1; i < properties.size() && properties[i].XmlName; ++i) {
        const char* name = properties[i].XmlName;
        // A single-precision value is widened before writing: -2.2 goes out as -2.20000004768372.
        std::visit(Overloaded {
                       [&](QString TFullKlimData::*member) { xml::SetAttribute(Node, name, this->*member); },
                       [&](int TFullKlimData::*member) { xml::SetAttribute(Node, name, this->*member); },
                       [&](float TFullKlimData::*member) {
                           xml::SetAttribute(Node, name, static_cast<double>(this->*member));
                       },
                       [&](double TFullKlimData::*member) { xml::SetAttribute(Node, name, this->*member); },
                       [&](bool TFullKlimData::*member) { xml::SetAttribute(Node, name, this->*member); },
                   },
            properties[i].Field);
    }
    for (int m = 0; m < kKlMesCount; ++m) {
        for (const TKlValueIndex v : kValueIndexes) {
            const QByteArray name = MonthAttributeName(MonthAt(m), v).toUtf8();
            // Goes by the type held: a text loaded from a file is written back as it was, without
            // a detour through double that could change its digits or separator. An empty cell
            // becomes an empty attribute.
            std::visit(Overloaded {
                           [&](std::monostate) { xml::SetAttribute(Node, name.constData(), QString()); },
                           [&](int value) { xml::SetAttribute(Node, name.constData(), value); },
                           [&](double value) { xml::SetAttribute(Node, name.constData(), value); },
                           [&](const QString& value) { xml::SetAttribute(Node, name.constData(), value); },
                       },
                Месяцы(MonthAt(m)).Value(v).Value());
        }
    }
    // The loop above began at 1, so the name still has to be written.
    xml::SetAttribute(Node, properties[0].XmlName, НаселенныйПункт);
}

// Averages the vapour pressure over the months whose temperature is below 0.01, giving 0 when
// there is none. With temperatures -10, 0 and 5, the other months warmer, and pressures 2, 6 and 8
// for these three, the first two count and the result is (2 + 6) / 2 = 4.
double TFullKlimData::УпругостВодПараЗаПериод() const
{
    double sum = 0;
    int count = 0;
    for (int m = 0; m < kKlMesCount; ++m) {
        const TFieldMesValue& month = Месяцы(MonthAt(m));
        // The bound lets a month of exactly 0 count, while 0.01 does not; a NaN temperature fails
        // the comparison and is left out. The pressure of a month left out is not read, so a
        // malformed text there does no harm, whereas a malformed temperature raises in any month.
        if (month.Value(TKlValueIndex::klРасчТемпер).DoubleVal() < 0.01) {
            sum += month.Value(TKlValueIndex::klУпругостьПара).DoubleVal();
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / count;
}

// Averages the temperatures of the months accepted by aUsl and reports their number in an. For the
// condition "below 8" with -10, -2, 6 and nine months of 12, an becomes 3 and the result (-10 - 2
// + 6) / 3 = -2. The condition is asked once per month in calendar order and must not be an empty
// function, which would throw when called.
double TFullKlimData::СреднесезТемперПрод(const std::function<bool(double)>& aUsl, int& an) const
{
    // Whatever the caller had in an is discarded; it serves as counter and divisor below.
    an = 0;
    double sum = 0;
    for (int m = 0; m < kKlMesCount; ++m) {
        const double value = Месяцы(MonthAt(m)).Value(TKlValueIndex::klРасчТемпер).DoubleVal();
        if (aUsl(value)) {
            ++an;
            sum += value;
        }
    }
    // A result of 0 is ambiguous by itself: only an tells "no month accepted" from a true average
    // of 0.
    return an == 0 ? 0.0 : sum / an;
}

// Chooses between the two table fields by probability index; the fields themselves are the
// storage, so a value set here is the one that is saved.
int TFullKlimData::ТемператураВоздухаНаиболееХолодныхСуток(TKlObespechIndex aIndex) const
{
    switch (aIndex) {
    case TKlObespechIndex::klОбесп092: return ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092;
    case TKlObespechIndex::klОбесп098: return ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098;
    }
    // Reached by an index without a case above; it yields 0 where MonthPosition would raise, so
    // the caller gets no sign of a wrong index.
    return 0;
}

// An index without a case changes no field and raises no error.
void TFullKlimData::SetТемператураВоздухаНаиболееХолодныхСуток(TKlObespechIndex aIndex, int aValue)
{
    switch (aIndex) {
    case TKlObespechIndex::klОбесп092: ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092 = aValue; break;
    case TKlObespechIndex::klОбесп098: ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098 = aValue; break;
    }
}

// Works like the getter for the coldest day, on the separate pair of five-day fields; Plausible
// uses the 0.92 one of them.
int TFullKlimData::ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex aIndex) const
{
    switch (aIndex) {
    case TKlObespechIndex::klОбесп092: return ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092;
    case TKlObespechIndex::klОбесп098: return ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098;
    }
    return 0;
}

void TFullKlimData::SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex aIndex, int aValue)
{
    switch (aIndex) {
    case TKlObespechIndex::klОбесп092: ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = aValue; break;
    case TKlObespechIndex::klОбесп098: ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = aValue; break;
    }
}

// The limits 0, 8 and 10 each have a field of their own; the matching mean temperature comes from
// ТемператураОтопитПериода with the same index.
int TFullKlimData::ПродолжительностьПериода(TKlTempProdolOtopPerIndex aIndex) const
{
    switch (aIndex) {
    case TKlTempProdolOtopPerIndex::klt0: return ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0;
    case TKlTempProdolOtopPerIndex::klt8: return ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8;
    case TKlTempProdolOtopPerIndex::klt10: return ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10;
    }
    return 0;
}

void TFullKlimData::SetПродолжительностьПериода(TKlTempProdolOtopPerIndex aIndex, int aValue)
{
    switch (aIndex) {
    case TKlTempProdolOtopPerIndex::klt0:
        ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0 = aValue;
        break;
    case TKlTempProdolOtopPerIndex::klt8:
        ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = aValue;
        break;
    case TKlTempProdolOtopPerIndex::klt10:
        ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = aValue;
        break;
    }
}

// The fields are single precision, so a stored -2.2 comes back as about -2.20000005; compare with
// a tolerance.
double TFullKlimData::ТемператураОтопитПериода(TKlTempProdolOtopPerIndex aIndex) const
{
    switch (aIndex) {
    case TKlTempProdolOtopPerIndex::klt0: return СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0;
    case TKlTempProdolOtopPerIndex::klt8: return СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8;
    case TKlTempProdolOtopPerIndex::klt10: return СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10;
    }
    return 0;
}

// Narrows through ToSingle as loading does, so both ways of filling these fields treat numbers
// beyond the float range alike.
void TFullKlimData::SetТемператураОтопитПериода(TKlTempProdolOtopPerIndex aIndex, double aValue)
{
    switch (aIndex) {
    case TKlTempProdolOtopPerIndex::klt0:
        СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0 = ToSingle(aValue);
        break;
    case TKlTempProdolOtopPerIndex::klt8:
        СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = ToSingle(aValue);
        break;
    case TKlTempProdolOtopPerIndex::klt10:
        СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10 = ToSingle(aValue);
        break;
    }
}

// As with the cells, const does not protect the month: Assign and LoadFromXML write through this
// same accessor. The reference ends with the next SetМесяцы for that month.
TFullKlimData::TFieldMesValue& TFullKlimData::Месяцы(TKlMesIndex aMonth) const
{
    return *m_months[MonthPosition(aMonth)];
}

// Replaces the whole month with both its cells and destroys the former one; null leaves the month
// in place.
void TFullKlimData::SetМесяцы(TKlMesIndex aMonth, std::unique_ptr<TFieldMesValue> aValue)
{
    const int i = MonthPosition(aMonth);
    if (aValue)
        m_months[i] = std::move(aValue);
}

// Compares a single pair of values: the 0.92 five-day temperature must lie more than 0.1 below the
// mean of the period under 8. With -28 and -2.2 the test is -28 < -2.3 and holds; with equal
// values, say 0 and 0, it is 0 < -0.1 and fails, so a record with neither value filled in is not
// plausible.
bool TFullKlimData::Plausible() const
{
    return ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092
        < СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 - 0.1;
}
