/*
 * Gives each passport cell its kind, converts and guards the cell values, and rounds them for
 * storage. The constructor builds a cell for every index from dataTypeOf, and from then on the
 * index is the shared key: kValueNames, the kind table and FFields must all follow the order of
 * TValueIndex. Typed setters go through CheckType, while the As… readers look at what the variant
 * really holds, because SetValue stores without checking. Access to cells by TValueIndex passes
 * through slot, which turns a bad index into an exception before an array is touched. The rounding
 * functions at the end are free functions and change no cell.
 */
#include "model/passport_data.h"

#include <iterator>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/text_format.h"

namespace {

// The kinds of the cells, by index; every index not listed holds a Double.
int dataTypeOf(int aIndex)
{
    using F = TZorvanEnData::TFieldValue;
    // The numbers are positions in TValueIndex, so inserting a value in the middle of the enum
    // shifts the kinds of the cells after it unless these labels move too. A number outside the
    // enum would quietly come back as Double; the range check is left to the callers.
    switch (aIndex) {
    case 0:
    case 56:
    case 80:
    case 81:
    case 82:
    case 83:
    case 84:
    case 85:
    case 87:
    case 88:
    case 101:
    case 102:
    case 140: return F::kString;
    case 21:
    case 41:
    case 86:
    case 142:
    case 143: return F::kInteger;
    case 144:
    case 145:
    case 146: return F::kBoolean;
    default: return F::kDouble;
    }
}

// Being noreturn, it may end a branch of a function that returns a value without a return after
// it.
[[noreturn]] void notConvertible(const QString& aText, const char* aKind)
{
    // Both arguments go into one arg call, which substitutes them in a single pass: a "%2" inside
    // the user's text stays as it is instead of being taken for the placeholder of the kind.
    throw zorvan::Exception(
        QStringLiteral("Не удалось преобразовать значение «%1» в тип %2").arg(aText, QString::fromLatin1(aKind)));
}

// A text as a number: a whole number first, then a real with "," or ".".
std::optional<double> textAsNumber(const QString& aText)
{
    // "12" is settled here as 12, while "12,5" is no whole number and goes on to the real parser,
    // giving 12.5. An empty result means that neither reading worked; raising the error is up to
    // the caller, which knows the wanted kind.
    if (const std::optional<int> whole = zorvan::ParseInt(aText))
        return *whole;
    return zorvan::ParseFloat(aText, zorvan::DecimalSeparators::Both);
}

int toInteger(double aValue, const QString& aText)
{
    // A std::range_error from the rounding is turned into the same zorvan::Exception as unreadable
    // text, so callers of AsInteger handle one kind of failure. aText serves the message alone.
    try {
        return zorvan::RoundHalfEven32(aValue);
    } catch (const std::range_error&) {
        notConvertible(aText, "Integer");
    }
}

} // namespace

// ---- TZorvanEnData::TFieldValue ----------------------------------------------------

QString TZorvanEnData::TFieldValue::TypeName(int aDataType)
{
    switch (aDataType) {
    case kInteger: return QStringLiteral("Integer");
    case kDouble: return QStringLiteral("Double");
    case kBoolean: return QStringLiteral("Boolean");
    case kString: return QStringLiteral("String");
    default: return {};
    }
}

TZorvanEnData::TFieldValue::TFieldValue(int aDataType)
    : FDataType(aDataType)
{
}

// Compares kinds exactly, with no widening: an Integer is refused by a Double cell. The setters
// call it before assigning, so a refused store leaves the old value in place.
void TZorvanEnData::TFieldValue::CheckType(int aStoredType) const
{
    if (aStoredType != FDataType) {
        throw EFieldValue(zorvan::Format(QStringLiteral("Нельзя поместить данные типа %s в поле типа %s!"),
            {TypeName(aStoredType), TypeName(FDataType)}));
    }
}

// Branches on the alternative held by the variant, not on FDataType: after SetValue a Double cell
// may hold a text, and it still has to be read properly.
double TZorvanEnData::TFieldValue::AsDouble()
{
    if (const auto* text = std::get_if<QString>(&FValue)) {
        if (const std::optional<double> number = textAsNumber(*text))
            return *number;
        notConvertible(*text, "Double");
    }
    if (const auto* whole = std::get_if<int>(&FValue))
        return *whole;
    if (const auto* real = std::get_if<double>(&FValue))
        return *real;
    if (const auto* flag = std::get_if<bool>(&FValue))
        return *flag ? 1 : 0;
    // Reached by an empty cell alone, since the four kinds are handled above.
    return 0;
}

// Unlike the numeric readers this one has no failing case: every alternative has a text form.
QString TZorvanEnData::TFieldValue::AsString()
{
    if (const auto* text = std::get_if<QString>(&FValue))
        return *text;
    if (const auto* whole = std::get_if<int>(&FValue))
        return QString::number(*whole);
    if (const auto* real = std::get_if<double>(&FValue))
        return zorvan::FloatToStr(*real);
    // AsBoolean reads these two words back, so a flag survives a trip through text.
    if (const auto* flag = std::get_if<bool>(&FValue))
        return *flag ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}

int TZorvanEnData::TFieldValue::AsInteger()
{
    if (const auto* text = std::get_if<QString>(&FValue)) {
        // Whole text is taken directly as an int; text such as "7,2" goes through the real parser
        // and is rounded to 7.
        if (const std::optional<int> whole = zorvan::ParseInt(*text))
            return *whole;
        if (const std::optional<double> real = zorvan::ParseFloat(*text, zorvan::DecimalSeparators::Both))
            return toInteger(*real, *text);
        notConvertible(*text, "Integer");
    }
    if (const auto* whole = std::get_if<int>(&FValue))
        return *whole;
    // The number is formatted beforehand so that a value beyond the int range can be named in the
    // error.
    if (const auto* real = std::get_if<double>(&FValue))
        return toInteger(*real, zorvan::FloatToStr(*real));
    if (const auto* flag = std::get_if<bool>(&FValue))
        return *flag ? 1 : 0;
    return 0;
}

bool TZorvanEnData::TFieldValue::AsBoolean()
{
    if (const auto* text = std::get_if<QString>(&FValue)) {
        // Trimming and ignoring case make " TRUE " read as true. Other text counts as a number,
        // where nonzero is true: "0,5" gives true and "0" gives false. Text that is neither raises
        // an exception.
        const QString word = text->trimmed();
        if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (const std::optional<double> number = textAsNumber(*text))
            return *number != 0;
        notConvertible(*text, "Boolean");
    }
    if (const auto* whole = std::get_if<int>(&FValue))
        return *whole != 0;
    // Compared exactly with zero, without rounding: 0.001 is true here although AsInteger gives 0
    // for the same cell.
    if (const auto* real = std::get_if<double>(&FValue))
        return *real != 0;
    if (const auto* flag = std::get_if<bool>(&FValue))
        return *flag;
    return false;
}

// Like the other typed setters it changes the value alone; the mode, the formula text and the mask
// stay as they were, so a caller that changes who supplied the value must also call SetMode.
void TZorvanEnData::TFieldValue::SetDouble(double aValue)
{
    CheckType(kDouble);
    FValue = aValue;
}

void TZorvanEnData::TFieldValue::SetString(const QString& aValue)
{
    CheckType(kString);
    FValue = aValue;
}

void TZorvanEnData::TFieldValue::SetInteger(int aValue)
{
    CheckType(kInteger);
    FValue = aValue;
}

void TZorvanEnData::TFieldValue::SetBoolean(bool aValue)
{
    CheckType(kBoolean);
    FValue = aValue;
}

// ---- TZorvanEnData -----------------------------------------------------------------

namespace {

// The cells' names by index.
const char* const kValueNames[] = {
    "ТипЗдания",
    "КоэфКомпактн",
    "СреднТемперПодвал",
    "ПлощПокрытий",
    "ПлощПерекрытНадПроезд",
    "ОбщаяПлощНарСтенОбщПом",
    "ПлощадьСтенЗдания",
    "ПлощОстеклСВ",
    "ПлощОстеклЗ",
    "ПлощОстеклЮЗ",
    "ПлощОстеклС",
    "ПлощОстеклЮВ",
    "ПлощОстеклВ",
    "ПлощОстеклСЗ",
    "ПлощОстеклЮ",
    "СреднТемперОбщ",
    "ОбщаяПлощНарСтенТехПомЛЛУ",
    "ПлощВсегоОстекл",
    "ОтаплОбъемОбщестЧасти",
    "СреднТемперТехЛЛУ",
    "ПлощЭксплКровли",
    "РасчКолЖителей",
    "ПлощПолаЖилПомещ",
    "КоэфОстекления",
    "ПлощВходДверей",
    "ОтаплОбъемЗдания",
    "ПлощПерекрытНадПодвал",
    "ПлощСовмещКровлПокр",
    "ОбщаяПлощНарСтенЖилПом",
    "ВысотаДоВытяжнойШахты",
    "ПлощПолаОбщПомещ",
    "ОтаплОбъемТехнЧастиЛЛУ",
    "СреднТемперЖил",
    "ОтаплОбъемЖилойЧасти",
    "ОбщаяПлощФасадов",
    "ОбщаяПлощНарОгр",
    "СуммаПлощЭтажЗдания",
    "СредняяТемпХолодПятиДневки",
    "СредняяТемпОтопитПериода",
    "ПродолжитОтопитПериода",
    "ГСОП",
    "ВнутрТемпература",
    "УделВентХаракт",
    "КоэфСниженияОбъема",
    "КоэфЭффектРекуператора",
    "СреднКратнВоздухообменаЖил",
    "СреднКратнВоздухообменаЖилЛК",
    "СреднКратнВоздухообменаОбщ",
    "СреднКратнВоздухообменаТехЛЛУ",
    "КолИнфВоздОбщ",
    "КолИнфВоздТехЛЛУ",
    "КолИнфВоздЖилЛК",
    "УдельнТеплоемкВоздуха",
    "СреднПлотнПриточнВоздуха",
    "КолПриточВоздЖил",
    "ВысотаТиповогоЭтажа",
    "НазначОбщестПомеш",
    "КолПритВоздухаОбщ",
    "КолРабочЧасовВентиляции",
    "КолЧасовУчетИнф",
    "УделХарактБытТепловыд",
    "РасчЗаселКвартир",
    "ВеличБытТеплВыд1м2",
    "УделХарактТеплопостСолнРад",
    "ТеплопСолнцРад",
    "КоэфОтносПронСолнРадиацииОкн",
    "КоэфОтносПронСолнРадиацииФон",
    "КоэфЗетененияОкн",
    "КоэфЗетененияФон",
    "ПлощЗенитнФонар",
    "ПлощВитражей",
    "ПлощЧердПокрытий",
    "РасчетУдельХарактРасхТеплЭнергии",
    "УделТеплозащХарактЗдания",
    "КоэфЭффектАвторегОтопл",
    "КоэфУчетаДопТеплопСО",
    "РасхТеплЭнерОтоплВентЗданОтопПериод",
    "ОбщТеплопЗданЗаОтопПериод",
    "УдельРасхТеплЭнергииЗаОтопПериод",
    "ВысотаЗдания",
    "АдресЗдания",
    "РазработчикПроекта",
    "АдресРазработчика",
    "ШифрПроекта",
    "НазначениеЗдания",
    "Этажность",
    "КоличествоКвартир",
    "РазмещениеВЗастройке",
    "КонструктивноеРешение",
    "РасчетнаяТемператураЧердака",
    "ПлощПерекрытийТеплЧерд",
    "ПлощПерекрытийНадТехПодпольем",
    "ПлощПерекрытийНадПроездами",
    "ПлощСтенВЗемле",
    "ПлощБалконДверейНаружПерх",
    "ОбщийКоэфТеплоперЗдания",
    "ТарифЦенаТепловЭнергии",
    "СреднКратнВоздухообменаЗдания",
    "КоэфСнижТеплопотрЖилЗданийПоквартУчета",
    "КоэфУчитСнижТеплопостПериодПревышТеплопот",
    "НормирУдельХарактРасхТеплЭнергии",
    "КлассЭнергоСбер",
    "СоотвествуетПроект",
    "РасчетнаяТемператураТехподполья",
    "СуммаПлощЭтажЗданияФакт",
    "ПлощПолаЖилПомещФакт",
    "ПлощПолаОбщПомещФакт",
    "ОтаплОбъемЗданияФакт",
    "КоэфОстекленияФакт",
    "КоэфКомпактнФакт",
    "ОбщаяПлощНарОгрФакт",
    "ПлощОстеклСФакт",
    "ПлощОстеклСВФакт",
    "ПлощОстеклВФакт",
    "ПлощОстеклЮВФакт",
    "ПлощОстеклЮФакт",
    "ПлощОстеклЮЗФакт",
    "ПлощОстеклЗФакт",
    "ПлощОстеклСЗФакт",
    "ПлощВсегоОстеклФакт",
    "ОбщаяПлощФасадовФакт",
    "ОбщийКоэфТеплоперЗданияНорм",
    "СреднКратнВоздухообменаЗданияНорм",
    "ВеличБытТеплВыд1м2Норм",
    "ТарифЦенаТепловЭнергииНорм",
    "УделТеплозащХарактЗданияНорм",
    "УделВентХарактНорм",
    "УделХарактБытТепловыдНорм",
    "УделХарактТеплопостСолнРадНорм",
    "КоэфЭффектАвторегОтоплФакт",
    "КоэфСнижТеплопотрЖилЗданийПоквартУчетаФакт",
    "КоэфЭффектРекуператораФакт",
    "КоэфУчитСнижТеплопостПериодПревышТеплопотФакт",
    "КоэфУчетаДопТеплопСОФакт",
    "СкоростьВетра",
    "КоэфЭффектАвторегОтоплНорм",
    "КоэфСнижТеплопотрЖилЗданийПоквартУчетаНорм",
    "КоэфЭффектРекуператораНорм",
    "КоэфУчитСнижТеплопостПериодПревышТеплопотНорм",
    "КоэфУчетаДопТеплопСОНорм",
    "ОболочкаУдовлетворяетНормТреб",
    "УдельныйВесНарВоздуха",
    "КоличестовоЭтажейВышеОтмЗемли",
    "КоличестовоЭтажейНижеОтмЗемли",
    "ПервыйЭтажОбщПом",
    "ЕстьНаВторомИВышеЭтажЖилПом",
    "ЕстьНаПоследнемЭтажТехПом",
    "КоэфПолезИспользТеплопоступ",
    "СреднПродолжПребЛюдНеделю",
    "ТеплопОтОсвещения",
    "ПродолжОсвещеЗаНеделю",
    "ПродолжРаботыОргтехники",
    "УстановМощнОргтехн",
    "КолРабЧасовНеделю",
    "ПлощадьПолаЛЛУ",
};
// Catches a missing or extra name at compile time, but not two swapped ones: those would build and
// label the wrong cells.
static_assert(std::size(kValueNames) == kValueIndexCount);

} // namespace

// The date is initialised directly, not through SetДатаЗаполнения, which would also mark it as
// given.
TZorvanEnData::TZorvanEnData()
    : FДатаЗаполнения(QDateTime::currentDateTime())
{
    // Fills every slot, which together with the null check in SetFieldValue lets the code use
    // cells without testing the pointer.
    for (int i = 0; i < kValueIndexCount; ++i)
        FFields[static_cast<size_t>(i)] = std::make_shared<TFieldValue>(dataTypeOf(i));
    // The mask carries two printf-style places, one for the value put into the expression and one
    // for its result. The line it describes passes through 17 at 20 and 10 at 45.
    FFields[slot(TValueIndex::enВеличБытТеплВыд1м2)]->SetFrmtMaska(
        QStringLiteral("17 + (10 - 17) / (45 - 20) * (%4.1f - 20) = %4.1f Вт/(м3С)"));
    FСолнечРад = std::make_shared<TСолнечРадImpl>();
    // SetString works here because dataTypeOf lists indexes 87 and 88 as String; with another kind
    // the constructor itself would throw.
    FFields[slot(TValueIndex::enРазмещениеВЗастройке)]->SetString(QStringLiteral("Отдельно стоящее"));
    // The fifth letter is a Latin "a": the text is kept exactly as files and reports have it.
    FFields[slot(TValueIndex::enКонструктивноеРешение)]->SetString(QStringLiteral("Каркасное"));
}

// Answers from the fixed table, not from the cell: a cell put in by SetFieldValue may report
// another kind through GetDataType.
int TZorvanEnData::DataTypeOf(TValueIndex aIndex)
{
    return dataTypeOf(static_cast<int>(slot(aIndex)));
}

// The pointer leads into a static table, so the caller must not free it and it stays valid while
// the program runs.
const char* TZorvanEnData::ValueName(TValueIndex aIndex)
{
    return kValueNames[slot(aIndex)];
}

// An enum class can still carry a number cast from elsewhere, such as one read as an int. Values 0
// to 154 pass; -1 and 155 raise the exception.
size_t TZorvanEnData::slot(TValueIndex aIndex)
{
    const int index = static_cast<int>(aIndex);
    if (index < 0 || index >= kValueIndexCount)
        throw zorvan::ArgumentOutOfRange(QStringLiteral("Нет поля паспорта с индексом %1").arg(index));
    return static_cast<size_t>(index);
}

// Hands out the cell itself, so changes through the pointer show in the record. After
// SetFieldValue replaces that index, a pointer taken earlier leads to the detached old cell.
std::shared_ptr<IFieldValue> TZorvanEnData::GetFieldValue(TValueIndex aIndex)
{
    return FFields[slot(aIndex)];
}

void TZorvanEnData::SetFieldValue(TValueIndex aIndex, std::shared_ptr<IFieldValue> aValue)
{
    const size_t index = slot(aIndex);
    if (!aValue)
        throw zorvan::Exception(QStringLiteral("Поле паспорта с индексом %1 не может быть пустым").arg(index));
    // Must come before the move, which leaves aValue null. A mode set on the cell by the caller
    // beforehand is overwritten here.
    aValue->SetMode(FInputMode);
    FFields[index] = std::move(aValue);
}

double RoundPassportValue(double aValue)
{
    const long double f = 1.0L / 100;
    // Half a unit is added away from zero and the fraction then cut off, so both signs round
    // alike: -1.239 becomes -123.9, then -124.4, is cut to -124 and ends as -1.24.
    const long double scaled = aValue >= 0 ? aValue / f + 0.5L : aValue / f - 0.5L;
    return static_cast<double>(std::trunc(scaled) * f);
}

bool PassportValueKeptWhole(TValueIndex aIndex)
{
    return aIndex == TValueIndex::enКолИнфВоздТехЛЛУ || aIndex == TValueIndex::enКолРабочЧасовВентиляции;
}

// The same 0.126 gives 0.13 for an ordinary cell but stays 0.126 for the two cells named in
// PassportValueKeptWhole. The function does not look at the cell's kind, so it is meant for real
// values.
double StoredPassportValue(TValueIndex aIndex, double aValue)
{
    return PassportValueKeptWhole(aIndex) ? aValue : RoundPassportValue(aValue);
}
