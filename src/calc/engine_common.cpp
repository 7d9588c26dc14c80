/*
 * Turns heat-loss results into 32-bit whole numbers, finds the model element behind an adapter,
 * lends out the text that protocol lines are built in, and works out air densities. A missing
 * prerequisite or a number out of range ends in an EZorvanException with a message for the user.
 * The line text and its busy flag belong to the thread: a line object takes them in its
 * constructor and gives them back in its destructor. Densities are kept by inside temperature, and
 * РассчитатьПлотность runs only when a temperature is first met.
 */
#include "calc/engine_common.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "model/elements.h"
#include "model/exception.h"
#include "platform/text_format.h"

namespace zorvan::calc {

namespace {

[[noreturn]] void outOfRange(long double aValue, const QString& aЧто)
{
    throw EZorvanException(QStringLiteral("Расчёт теплопотерь: значение «%1» (%2) вне допустимого диапазона.")
                               .arg(aЧто, zorvan::FloatToStr(static_cast<double>(aValue))));
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so a caller can
// try one type after another.
template <class T> TZorvanint* asElement(const std::any& aObject)
{
    if (const auto* element = std::any_cast<T*>(&aObject))
        return *element;
    return nullptr;
}

} // namespace

TZorvanint* ОбъектМодели(IТеплоОбъект* aОбъект)
{
    if (!aОбъект)
        return nullptr;
    const std::any object = aОбъект->GetОбъект();
    // A std::any matches only the exact pointer type it was filled with. A TPomeshenie* would not
    // be found by the base-class cast at the end, so the concrete classes have to be asked for by
    // name.
    if (TZorvanint* element = asElement<TPomeshenie>(object))
        return element;
    if (TZorvanint* element = asElement<TOgragdenie>(object))
        return element;
    if (TZorvanint* element = asElement<TEtaj>(object))
        return element;
    if (TZorvanint* element = asElement<TZorvan>(object))
        return element;
    return asElement<TZorvanint>(object);
}

int ЦелаяЧасть(long double aValue, const QString& aЧто)
{
    // Truncating before the range test lets 2147483647.9 through as 2147483647, while 2147483648.0
    // is refused. NaN and infinity survive trunc and fail the finiteness test.
    const long double whole = std::trunc(aValue);
    if (!std::isfinite(whole) || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        outOfRange(aValue, aЧто);
    return static_cast<int>(whole);
}

int ОкруглитьДоЦелого(long double aValue, const QString& aЧто)
{
    try {
        // The range_error is turned into EZorvanException here, so callers have one exception type
        // to handle for every conversion.
        return zorvan::RoundHalfEven32(aValue);
    } catch (const std::range_error&) {
        outOfRange(aValue, aЧто);
    }
}

int СложитьНагрузки(int a, int b, const QString& aЧто)
{
    // Widened before adding, because overflow of int is undefined: 2147483647 + 1 becomes
    // 2147483648 here and is then refused.
    const long long sum = static_cast<long long>(a) + b;
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max())
        outOfRange(static_cast<long double>(sum), aЧто);
    return static_cast<int>(sum);
}

namespace {
thread_local QString tСтрока;
thread_local bool tСтрокаЗанята = false;
} // namespace

TСтрокаПротокола::TСтрокаПротокола()
    : m_text(&m_own)
{
    // The first line alive on the thread borrows the shared text; one made while it lives finds
    // the flag set and stays with m_own.
    if (!tСтрокаЗанята) {
        tСтрокаЗанята = true;
        m_shared = true;
        m_text = &tСтрока;
        m_text->truncate(0);
    }
}

TСтрокаПротокола::~TСтрокаПротокола()
{
    // A nested line must not clear the flag, since the outer line is still writing into the shared
    // text.
    if (!m_shared)
        return;
    tСтрокаЗанята = false;
    // An unusually long line does not keep its room for the rest of the thread.
    constexpr qsizetype kMaxKept = 1 << 14;
    if (tСтрока.capacity() > kMaxKept)
        tСтрока = QString();
}

QString СтрокаНеОпределено(const QString& aЧто)
{
    return zorvan::Format(QStringLiteral("   %s не определено (деление на ноль), принято 0"), {aЧто});
}

int ОкруглитьПоПроекту(IПроект& aПроект, double aValue)
{
    // The rule gives a whole number; anything else would be a rule of another kind.
    return ОкруглитьДоЦелого(aПроект.Округлить(aValue), QStringLiteral("округлённая нагрузка"));
}

IПроект& НуженПроект(const std::shared_ptr<IПроект>& aПроект)
{
    if (!aПроект)
        throw EZorvanException(QStringLiteral("Расчёт теплопотерь: нет данных проекта."));
    return *aПроект;
}

IZorvanSettings& НужныПараметры(const std::shared_ptr<IZorvanSettings>& aПараметры)
{
    if (!aПараметры)
        throw EZorvanException(QStringLiteral("Расчёт теплопотерь: не заданы параметры расчёта."));
    return *aПараметры;
}

std::shared_ptr<IКлиматология> НужнаКлиматология(IПроект& aПроект)
{
    std::shared_ptr<IКлиматология> climate = aПроект.GetКлиматология();
    if (!climate)
        throw EZorvanException(QStringLiteral("Расчёт теплопотерь: нет климатических данных проекта."));
    return climate;
}

TПлотностьВоздуха РассчитатьПлотность(IZorvanSettings& aПараметры, IПроект& aПроект, double aТемпВнутр)
{
    const std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> source = aПараметры.GetТемпДляРасчетаПлотности(
        aПроект.GetТемпХолоднПятидневки(), aПроект.GetСредняяТемпОтопитПериода());
    if (!source)
        throw EZorvanException(QStringLiteral(
            "Расчёт теплопотерь: в параметрах расчёта не выбрана температура для плотности воздуха (%1).")
                                   .arg(aПараметры.GetСчитатьПотериВентилПоТв()));
    const std::shared_ptr<IРасчетаПлотностиStrategy> rule = aПараметры.GetРасчетаПлотности();
    if (!rule)
        throw EZorvanException(
            QStringLiteral("Расчёт теплопотерь: в параметрах расчёта не выбрана формула плотности воздуха (%1).")
                .arg(aПараметры.GetСчитатьПлотностьВоздуха()));
    TПлотностьВоздуха result;
    result.Плотность = rule->Плотность(source, НужнаКлиматология(aПроект)->GetБарометрическоеДавление(), aТемпВнутр);
    result.Коментарии = rule->GetКоментарии();
    return result;
}

const TПлотностьВоздуха& TПлотностиВоздуха::Получить(IZorvanSettings& aПараметры, IПроект& aПроект, double aТемпВнутр)
{
    // The key is compared exactly, so 20 and 20.1 are two entries. On a miss the density is worked
    // out before the insertion, so an exception leaves no entry behind and a later call tries
    // again.
    auto found = m_поТемпературе.find(aТемпВнутр);
    if (found == m_поТемпературе.end())
        found = m_поТемпературе.emplace(aТемпВнутр, РассчитатьПлотность(aПараметры, aПроект, aТемпВнутр)).first;
    return found->second;
}

} // namespace zorvan::calc
