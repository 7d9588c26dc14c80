// Moisture, air permeation, air gaps and insulation thickness of the heat-engineering
// calculation of an enclosure.
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "layers/air_physics.h"
#include "layers/enclosure_heat_calc.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::Format;

namespace {

// An "(R)" layer carries a given resistance in its conductivity field.
bool ЗаданоСопротивление(const TLayer& aLayer)
{
    return zorvan::ContainsText(aLayer.Наименование, QStringLiteral("(R)"));
}

// Temperature of the plane of maximum moistening from the layer's figure f.
double ТемпМаксУвлаж(double f)
{
    if (f < 1)
        return 0;
    if (f > 252.5)
        return 63.539 - 13.5 * std::log(f);
    if (f > 93.91)
        return 73.07 - 15.23 * std::log(f);
    return 81.119 - 17.01 * std::log(f);
}

} // namespace

double TТеплоРасчетОграждения::РасчПаропронСтеныОтУлицы()
{
    TLayersB& слои = Слои();
    Записать(QStringLiteral("-----==== Расчёт сопротивления паропроницанию ограждения ====-----"));
    double сумма = 0;
    for (int i = слои.Count() - 1; i >= 0; --i) {
        TLayer& слой = *слои.Items(i);
        if (слой.КоэфПаропрониц < 0.0001)
            Записать(
                Format(QStringLiteral("Для слоя %s не задана Коэффициент паропроницаемости"), {слой.Наименование}));
        if (слой.Толщина < 0.01)
            Записать(Format(QStringLiteral("Для слоя %s не задана Толщина"), {слой.Наименование}));
        слой.ПаропронОтУлицыДоЭтого = сумма;
        if (слой.Толщина > 0.0001 && слой.КоэфПаропрониц > 0.0001) {
            сумма += слой.СопротивлениеПаропроницанию();
            Записать(слой.СтатусРасчёта());
        }
    }
    // The line begins with a Latin "C", as it always has.
    Записать(Format(QStringLiteral("Cопротивление паропроницанию ограждения %2.4f"), {сумма}));
    Записать(QStringLiteral("-----==== КОНЕЦ ====-----"));
    return сумма;
}

void TТеплоРасчетОграждения::РасчетТемпПлоскМаксУвлаж(double atнотр, double aeв, double aeнотр)
{
    TLayersB& слои = Слои();
    const double rп = РасчПаропронСтеныОтУлицы();
    const double r = ФактТермичСопротивСтены();
    if (zorvan::IsZero(aeв - aeнотр)) {
        // Without a difference of vapour pressures no vapour flows and no layer holds a
        // plane of maximum moistening: a temperature that is not a number says so to
        // ПлоскМаксималУвлажнения.
        Записать(QStringLiteral("Плоскость максимального увлажнения не определяется: упругость водяного пара "
                                "внутреннего воздуха равна упругости наружного"));
        for (int i = 0; i < слои.Count(); ++i)
            слои.Items(i)->ТемпПлоскМаксУвлаж = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double f = 5330 * rп * (слои.ТемперВнутр - atнотр) / (r * (aeв - aeнотр));
    for (int i = 0; i < слои.Count(); ++i) {
        TLayer& слой = *слои.Items(i);
        const double fi = static_cast<double>(слой.КоэфПаропрониц) / слой.Теплопроводность * f;
        слой.ТемпПлоскМаксУвлаж = ТемпМаксУвлаж(fi);
    }
}

TLayer* TТеплоРасчетОграждения::НайтиСлойМаксимУвлажн() const
{
    TLayersB& слои = Слои();
    for (int i = 0; i < слои.Count(); ++i)
        if (слои.Items(i)->ПлоскМаксималУвлажнения())
            return слои.Items(i);
    return nullptr;
}

TLayer* TТеплоРасчетОграждения::НайтиУтеплитель()
{
    TLayersB& слои = Слои();
    TLayer* найден = nullptr;
    for (int i = 0; i < слои.Count(); ++i) {
        TLayer* слой = слои.Items(i);
        слой->Утиплитель = false;
        // An "(R)" layer's figure is a resistance; taking it for a conductivity would
        // make an air gap the insulation and size a thickness that changes nothing.
        if (ЗаданоСопротивление(*слой))
            continue;
        if (!найден || слой->Теплопроводность < найден->Теплопроводность)
            найден = слой;
    }
    if (найден)
        найден->Утиплитель = true;
    return найден;
}

double TТеплоРасчетОграждения::GetТемпПлоскВозможКонд(double atni, double aКоэфN)
{
    TLayersB& слои = Слои();
    const TLayer* утеплитель = НайтиУтеплитель();
    const double r = ФактТермичСопротивСтены();
    if (r < 0.01) {
        Записать(Format(QStringLiteral("Ошибка: Фактическое Ro = %2.f"), {r}));
        return 0;
    }
    if (!утеплитель) {
        Записать(QStringLiteral("Ошибка: не удалось найти утеплитель"));
        return 0;
    }
    // The plane lies on the outside face of the insulation: the resistance in front of
    // it is the inner surface's plus the layers up to and including the insulation.
    const double tв = слои.ТемперВнутр;
    return tв - aКоэфN * (tв - atni) * (1 / слои.АлфаВнутр() + утеплитель->ТермСопротивДо) / r;
}

double TТеплоРасчетОграждения::ВоздухопроницСтены()
{
    TLayersB& слои = Слои();
    double сумма = 0;
    for (int i = 0; i < слои.Count(); ++i) {
        const TLayer& слой = *слои.Items(i);
        if (слой.Воздухопроницаемость < 0.0001)
            Записать(Format(QStringLiteral("Для слоя %s не задана Воздухопроницаемость"), {слой.Наименование}));
        else
            сумма += слой.Воздухопроницаемость;
    }
    return сумма;
}

double TТеплоРасчетОграждения::ПосчитатьВоздухопроницСтены(TLayersB& aLayers, QStringList* aProtolList)
{
    TLayrsResult результаты;
    TТеплоРасчетОграждения расчёт(&aLayers, &результаты);
    const double сумма = расчёт.ВоздухопроницСтены();
    if (aProtolList)
        *aProtolList = расчёт.СтатусРасчётаЛист();
    return сумма;
}

namespace {

// One row of the air-gap table: thickness limits (strict: d below the limit) with
// their resistances, then the resistance of thicker gaps.
struct TAirGapRow {
    std::vector<std::pair<double, double>> limits;
    double otherwise;
};

double airGapResistance(const TAirGapRow& aRow, double d)
{
    for (const auto& [limit, resistance] : aRow.limits)
        if (d < limit)
            return resistance;
    return aRow.otherwise;
}

} // namespace

double TТеплоРасчетОграждения::ПостчитатьRoВоздушПрослойки(
    double aТолщина, bool aГоризонт, bool aТемпПоложит, bool aТепловПотокВВерх)
{
    // Horizontal gap with the heat flowing downward.
    static const TAirGapRow kDownPositive {
        {{0.019, 0.14}, {0.029, 0.15}, {0.049, 0.16}, {0.099, 0.17}, {0.149, 0.18}}, 0.19};
    static const TAirGapRow kDownNegative {
        {{0.019, 0.15}, {0.029, 0.19}, {0.049, 0.21}, {0.099, 0.22}, {0.149, 0.23}}, 0.24};
    // Vertical gap, or horizontal with the heat flowing upward.
    static const TAirGapRow kUpPositive {{{0.011, 0.13}, {0.051, 0.14}}, 0.15};
    static const TAirGapRow kUpNegative {{{0.029, 0.15}, {0.049, 0.16}, {0.099, 0.17}, {0.199, 0.18}}, 0.19};

    const bool down = aГоризонт && !aТепловПотокВВерх;
    const TAirGapRow& row
        = down ? (aТемпПоложит ? kDownPositive : kDownNegative) : (aТемпПоложит ? kUpPositive : kUpNegative);
    return airGapResistance(row, aТолщина);
}

double TТеплоРасчетОграждения::ТолщинаУтеплителя()
{
    TLayersB& слои = Слои();
    Записать(QStringLiteral("---- Расчет толщины утеплителя ----"));
    if (слои.Count() == 0) {
        Записать(QStringLiteral("нет слоев, расчет остановлен."));
        return 0;
    }
    if (слои.КоэфОднородн() < 0.1)
        слои.SetКоэфОднородн(1);
    TLayer* утеплитель = НайтиУтеплитель();
    if (!утеплитель) {
        Записать(QStringLiteral("Ошибка: не удалось найти утеплитель"));
        return 0;
    }
    Записать(Format(QStringLiteral("Расчет толщины слоя %s λ=%s Вт/м·°С "),
        {утеплитель->Наименование, ЧислоФормулы(zorvan::ShortestAsDouble(утеплитель->Теплопроводность))}));
    if (утеплитель->Теплопроводность < 0.0001) {
        // A thickness sized with no conductivity would be 0 mm and replace the layer's.
        Записать(Format(QStringLiteral("Не указан коэф. теплопроводности для слоя %s, расчет остановлен."),
            {утеплитель->Наименование}));
        return 0;
    }
    const double rтр = НормирСопротив();
    Записать(Format(QStringLiteral("Приведенное сопротивление %2.2f м2·°С/Вт"), {rтр}));

    // Ro is kept in single precision, each sum rounded to float.
    float ro = static_cast<float>(1 / слои.АлфаВнутр() + 1 / слои.АлфаНар());
    for (int i = 0; i < слои.Count(); ++i) {
        TLayer& слой = *слои.Items(i);
        if (&слой == утеплитель)
            continue;
        ro = static_cast<float>(ro + слой.ТермическоеСопротивление());
        Записать(слой.СтатусРасчёта());
    }
    if (!(rтр - ro > 0))
        return 0; // the other layers already meet the requirement: the thickness stays
    const double r = слои.КоэфОднородн();
    утеплитель->ПредыдушТолщина = static_cast<float>(утеплитель->Толщина);
    утеплитель->Толщина = (rтр / r - ro) * утеплитель->Теплопроводность * 1000;
    Записать(Format(QStringLiteral("Расчетная толщина слоя %s: %s (Вт/м·°С) * ((%2.2f(°С/Вт) / "
                                   "%s(Коэф.Однородн) - %2.2f) * 1000 = %2.4f мм"),
        {утеплитель->Наименование, ЧислоФормулы(zorvan::ShortestAsDouble(утеплитель->Теплопроводность)), rтр,
            ЧислоФормулы(r), ro, утеплитель->Толщина}));
    return утеплитель->Толщина;
}

double TТеплоРасчетОграждения::ПосчитатьТолщУтеплителя(TLayersB& aLayers, QStringList& aProtolList)
{
    TLayrsResult результаты;
    TТеплоРасчетОграждения расчёт(&aLayers, &результаты);
    const double толщина = расчёт.ТолщинаУтеплителя();
    aProtolList = расчёт.СтатусРасчётаЛист();
    return толщина;
}

bool TТеплоРасчетОграждения::РасчётВоздухопроницаемости(
    TLayersB& aLayers, TLayrsResult* aRezData, QStringList* aProtolList)
{
    TТеплоРасчетОграждения расчёт(&aLayers, aRezData);
    TLayrsResult& рез = *расчёт.FRezData;
    расчёт.Записать(QStringLiteral("-----==== Расчёт сопротивления воздухопроницанию ====-----"));
    const double γн = SpecificWeightAir(aLayers.ТемперНар);
    const double γв = SpecificWeightAir(aLayers.ТемперВнутр);
    const double dp = DeltaPAir(aLayers.ВысотЗдания, γн, γв, aLayers.МаксСкорВетр);
    расчёт.Записать(Format(QStringLiteral("Разность давлений воздуха Δp = 0,55 * %s * (%2.3f - %2.3f) + 0,03 * "
                                          "%2.3f * %s^2 = %2.2f Па"),
        {ЧислоФормулы(aLayers.ВысотЗдания), γн, γв, γн, ЧислоФормулы(aLayers.МаксСкорВетр), dp}));
    рез.КолВоздуха = расчёт.ВоздухопроницСтены();
    расчёт.Записать(
        Format(QStringLiteral("Сопротивление воздухопроницанию ограждения Ru = %2.2f м2*ч*Па/кг"), {рез.КолВоздуха}));
    bool выполнено = false;
    if (zorvan::IsZero(aLayers.НорПопВоздПрон)) {
        // Δp / Gн has no value without Gн; the check is not passed by default.
        рез.ТребСопрВоздПрон = 0;
        расчёт.Записать(QStringLiteral("Не задана нормируемая воздухопроницаемость Gн, проверка не выполнена."));
    } else {
        рез.ТребСопрВоздПрон = AirRatio(dp, aLayers.НорПопВоздПрон);
        расчёт.Записать(Format(QStringLiteral("Требуемое сопротивление воздухопроницанию Ruтр = %2.2f / %2.2f = "
                                              "%2.2f м2*ч*Па/кг"),
            {dp, aLayers.НорПопВоздПрон, рез.ТребСопрВоздПрон}));
        выполнено = рез.КолВоздуха > рез.ТребСопрВоздПрон;
    }
    расчёт.Записать(QStringLiteral("-----==== КОНЕЦ ====-----"));
    if (aProtolList)
        *aProtolList = расчёт.СтатусРасчётаЛист();
    return выполнено;
}

TLayer* TТеплоРасчетОграждения::ПереувлОграждКонстр(
    TLayersB& aLayers, double aСреднТемперОтрицМес, double aУпругостьПараОтрицМес, QStringList* aProtolList)
{
    TLayrsResult результаты;
    TТеплоРасчетОграждения расчёт(&aLayers, &результаты);
    // The moistening formula takes vapour pressures in Pa; the climate record and the
    // saturation pressure give hPa. The room air holds φ of the saturation pressure.
    const double eв = aLayers.ОтноситВлажнПомещ / 100 * SaturationPressure(aLayers.ТемперВнутр) * 100;
    const double eнотр = aУпругостьПараОтрицМес * 100;
    расчёт.РасчетТемпПлоскМаксУвлаж(aСреднТемперОтрицМес, eв, eнотр);
    TLayer* слой = расчёт.НайтиСлойМаксимУвлажн();
    if (!слой)
        расчёт.НайтиУтеплитель();
    if (aProtolList)
        *aProtolList = расчёт.СтатусРасчётаЛист();
    return слой;
}
