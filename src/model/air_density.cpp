/*
 * Works out air density in two steps: a temperature strategy supplies t, then a density rule puts
 * it into its formula and rewrites the text that GetКоментарии returns. Both objects are picked by
 * option number, and the temperature strategy must not be null when Плотность is called.
 */
#include "model/air_density.h"

#include "platform/text_format.h"

double TРасчетаПлотности::Плотность(
    std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> aТемп, int aДавление, double aТемпВнутр)
{
    const double t = aТемп->Температура(aТемпВнутр);
    FКоментарии = zorvan::Format(
        "(0.464 * %d(Баром.давл.) / 1.33 / (273 + (%3.1f(%s))))", {aДавление, t, aТемп->Обозначение()});
    // With aДавление = 990 and t = 20 this gives about 1.18; the arithmetic stays in long double
    // until the return.
    const long double result = static_cast<long double>(aДавление) * 0.464L / 1.33L / (t + 273.0L);
    return static_cast<double>(result);
}

double TРасчетаПлотностиПоСП60::Плотность(
    std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> aТемп, int, double aТемпВнутр)
{
    const double t = aТемп->Температура(aТемпВнутр);
    FКоментарии = zorvan::Format("(353 / (273 + (%3.1f(%s))))", {t, aТемп->Обозначение()});
    // At t = 20 this is 353 / 293, about 1.20.
    return 353 / (t + 273);
}

std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> MakeТемпДляРасчетаПлотности(
    int aВариант, double aТемпНаруж, double aТемпОтопПериод)
{
    switch (aВариант) {
    case 0: return std::make_shared<TТемпДляРасчетаПлотностиСредняя>(aТемпНаруж, aТемпОтопПериод);
    case 1: return std::make_shared<TТемпДляРасчетаПлотностиВнутр>(aТемпНаруж, aТемпОтопПериод);
    case 2: return std::make_shared<TТемпДляРасчетаПлотностиНаруж>(aТемпНаруж, aТемпОтопПериод);
    case 3: return std::make_shared<TТемпДляРасчетаПлотностиОтопПериод>(aТемпНаруж, aТемпОтопПериод);
    default: return nullptr;
    }
}

std::shared_ptr<IРасчетаПлотностиStrategy> MakeРасчетаПлотности(int aВариант)
{
    switch (aВариант) {
    case 0: return std::make_shared<TРасчетаПлотности>();
    case 1: return std::make_shared<TРасчетаПлотностиПоСП60>();
    default: return nullptr;
    }
}
