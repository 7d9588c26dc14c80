#pragma once
// Small rules shared by the parts of the heat-loss engine: how a result becomes a
// whole number, how a model object is found behind an interface, and what the run
// needs before it can start.

#include <QString>

#include <initializer_list>
#include <map>
#include <memory>

#include "model/model_interfaces.h"
#include "platform/text_format.h"

class TZorvanint;

namespace zorvan::calc {

// The model object behind an adapter as the message sink takes it; nullptr for an
// object that is not one of the building's elements (a test double, for instance).
TZorvanint* ОбъектМодели(IТеплоОбъект* aОбъект);

// The whole part of a value (truncation toward zero) and the value rounded half to
// even, each as a 32-bit integer. A value outside that range, or one that is not a
// number, raises EZorvanException naming aЧто.
int ЦелаяЧасть(long double aValue, const QString& aЧто);
int ОкруглитьДоЦелого(long double aValue, const QString& aЧто);
// The sum of two loads; raises EZorvanException when it leaves the 32-bit range.
int СложитьНагрузки(int a, int b, const QString& aЧто);

// The protocol line of a value that came out as no finite number (a division by
// zero on the way) and is taken as 0.
QString СтрокаНеОпределено(const QString& aЧто);

// A protocol line built in a text the thread keeps and reuses: a calculation writes
// about forty lines per room, and the protocol copies each at once, so a line made
// here costs no allocation once the text has grown. A line made while another is
// being built (a nested call) gets a text of its own.
class TСтрокаПротокола {
public:
    TСтрокаПротокола();
    ~TСтрокаПротокола();
    TСтрокаПротокола(const TСтрокаПротокола&) = delete;
    TСтрокаПротокола& operator=(const TСтрокаПротокола&) = delete;

    TСтрокаПротокола& operator<<(QStringView aText)
    {
        m_text->append(aText);
        return *this;
    }
    TСтрокаПротокола& Format(const QString& aPattern, std::initializer_list<zorvan::FormatArg> aArgs)
    {
        zorvan::AppendFormat(*m_text, aPattern, aArgs);
        return *this;
    }
    TСтрокаПротокола& FormatFloat(const QString& aPattern, double aValue)
    {
        zorvan::AppendFormatFloat(*m_text, aPattern, aValue);
        return *this;
    }
    const QString& Text() const { return *m_text; }

private:
    QString* m_text;
    QString m_own;
    bool m_shared = false;
};

// Whether aTo keeps the lines it is given: a calculation run without a protocol (a
// passport's, a check's) makes none of them.
template <class Sink> bool ПишетПротокол(const Sink& aTo)
{
    if constexpr (requires { aTo.ZorvanProtocolStrategy; })
        return aTo.ZorvanProtocolStrategy != nullptr;
    else
        return true;
}

// One protocol line made by Format and handed to aTo's protocol at once.
template <class Sink>
void ДобавитьСтроку(Sink& aTo, const QString& aPattern, std::initializer_list<zorvan::FormatArg> aArgs)
{
    if (ПишетПротокол(aTo))
        aTo.AddToProtocol(TСтрокаПротокола().Format(aPattern, aArgs).Text());
}

// The project's rounding rule applied to a heat in W, as the whole number it gives.
int ОкруглитьПоПроекту(IПроект& aПроект, double aValue);

// What a calculation cannot go without; each raises EZorvanException with the
// message a user can act on.
IПроект& НуженПроект(const std::shared_ptr<IПроект>& aПроект);
IZorvanSettings& НужныПараметры(const std::shared_ptr<IZorvanSettings>& aПараметры);
std::shared_ptr<IКлиматология> НужнаКлиматология(IПроект& aПроект);

// The air density of one inside temperature by the options' temperature source and
// density rule, with the rule's formula text. An option value that names no
// source or rule raises EZorvanException.
struct TПлотностьВоздуха {
    double Плотность = 0;
    QString Коментарии;
};
TПлотностьВоздуха РассчитатьПлотность(IZorvanSettings& aПараметры, IПроект& aПроект, double aТемпВнутр);

// The densities of one calculation run by inside temperature. Besides that
// temperature only the climate, the project's design temperatures and the options
// enter, and none of them changes while a run goes on, so a building whose rooms
// share a few temperatures works each out once. A reference handed out stays valid
// for the life of the object.
class TПлотностиВоздуха {
public:
    const TПлотностьВоздуха& Получить(IZorvanSettings& aПараметры, IПроект& aПроект, double aТемпВнутр);

private:
    std::map<double, TПлотностьВоздуха> m_поТемпературе;
};

} // namespace zorvan::calc
