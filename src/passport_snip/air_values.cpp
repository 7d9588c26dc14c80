// Air-side values: the mean air-exchange rate of the heating period, the envelope's
// normative air permeability, actual air permeation by enclosure kind and the dew point.
#include "passport_snip/energo_pasp.h"

#include "model/constructions.h"
#include "platform/numeric.h"
#include "platform/text_format.h"

namespace {

// Dew point as a polynomial of the indoor temperature, one per relative humidity,
// coefficients from t^9 down to the constant.
struct TDewPolynomial {
    int phi;
    double c[10];
};

// One row per humidity from 40 to 95 % in steps of 5; leading zeros let shorter polynomials use
// the same ten slots.
const TDewPolynomial kDew[] = {
    {40,
        {0, -2.1528978e-11, 1.341968e-9, 2.6284161e-8, -3.5447932e-6, 7.4594109e-5, 2.3779737e-5, -0.0109141, 0.8720524,
            -10.7346613}},
    {45, {0, 0, 0, 0, 4.1145373e-7, -3.8220581e-5, 0.0011882, -0.0117325, 0.8531667, -9.3882683}},
    {50, {0, 0, 0, 0, 4.9191703e-7, -4.2960907e-5, 0.0012347, -0.0106993, 0.859088, -8.2106513}},
    {55, {0, 0, 0, 0, 4.8865433e-7, -4.1529631e-5, 0.0011468, -0.0090665, 0.8679654, -7.129574}},
    {60,
        {-1.2590733e-11, 1.8871766e-9, -1.1435098e-7, 3.5235478e-6, -5.5300126e-5, 3.2203408e-4, 0.0016584, -0.0213286,
            0.8884036, -6.0751928}},
    {65,
        {0, 2.0066699e-10, -2.320717e-8, 1.0011233e-6, -1.8470296e-5, 8.1578257e-5, 0.0015309, -0.0122781, 0.8805067,
            -5.1760282}},
    {70, {0, 0, 0, -2.4473316e-8, 2.5486249e-6, -9.584305e-5, 0.0014719, -0.004982, 0.8850716, -4.3479494}},
    {75, {0, 0, 0, -2.0797203e-8, 2.1308611e-6, -7.813445e-5, 0.001145, -0.0030285, 0.903499, -3.5484875}},
    {80, {0, 0, 1.111926e-9, -1.363535e-7, 6.4640163e-6, -1.4523421e-4, 0.0014274, -0.0014198, 0.9112159, -2.7742633}},
    {85,
        {0, 0, 1.1260975e-9, -1.3076626e-7, 5.8288379e-6, -1.2139866e-4, 0.0010588, 1.2126244e-4, 0.9306015, -2.03447}},
    {90, {0, 0, 0, -5.5981102e-9, 5.2145107e-7, -1.6272422e-5, 1.5840707e-4, 9.5061868e-4, 0.9671905, -1.3782116}},
    {95,
        {0, -4.6951125e-11, 5.4643288e-9, -2.5177583e-7, 5.8519984e-6, -7.1049185e-5, 3.6697349e-4, 9.1545e-4, 0.974638,
            -0.6500447}},
};

} // namespace

// Only a humidity equal to a row's phi gives a dew point: there is no interpolation, and any other
// value returns 0. At 55 % and 20 °C the polynomial gives about 10.7 °C.
double TZorvan_Enrgo_Pasp::TochkaRosi() const
{
    const double t = FSredTZdan;
    for (const TDewPolynomial& poly : kDew) {
        if (poly.phi != FMasterEn->FOtnvlVozVpom)
            continue;
        // Horner's scheme: each step multiplies by t and adds the next coefficient, so the order
        // from t^9 down must hold, and leading zeros leave the value at 0.
        double value = 0;
        for (double c : poly.c)
            value = value * t + c;
        return value;
    }
    return 0;
}

double TZorvan_Enrgo_Pasp::GetUdVesVozd(double aTemp)
{
    // 273 + aTemp is the absolute temperature, so aTemp must lie above -273. At 20 °C the result
    // is 3463 / 293, about 11.82; warmer air gives less.
    return 3463 / (273 + aTemp);
}

double TZorvan_Enrgo_Pasp::GetNinf(double aNv)
{
    // Hours left of the 168-hour week: 60 gives 108, and 0 gives the full week.
    return aNv == 0 ? 168 : 168 - aNv;
}

double TZorvan_Enrgo_Pasp::GetGinf(int aTypZdan) const
{
    // Types other than 2 get 0, which drops the infiltration term from KratnVozd; for type 2 a
    // heated volume of 10000 gives 4250.
    return aTypZdan == 2 ? 0.425 * FGeomOtopObRas : 0;
}

double TZorvan_Enrgo_Pasp::KratnVozd()
{
    const QString heading
        = QStringLiteral("<b>Средняя кратность воздухообмена здания за отопительный период n<sub>a</sub></b>");
    // A rate set by the user wins and skips the calculation with its checks.
    if (!zorvan::IsZero(FTeplKratVozdhoobRasZad)) {
        FTeplKratVozdhoobRas = FTeplKratVozdhoobRasZad;
        addProt(zorvan::Format(heading + QStringLiteral(" (задано пользователем) %4.5f"), {FTeplKratVozdhoobRas}));
    } else {
        const double ginf = GetGinf(GetTypeZdan());
        const double ninf = GetNinf(FNv);
        const double rho = Paht();
        const double vh = FGeomOtopObRas;
        const double k = FKofUchetaNorm;
        // The volume and the density are divisors in both formulas, so zero in either is caught
        // before them.
        if (vh == 0) {
            addProt(QStringLiteral("<b>Невозможно посчитать значение \"Средняя кратность воздухообмена здания "
                                   "(n<sub>a</sub>)\", нет значения \"Отапливаемый объем здания\" в Мастере "
                                   "Энергопаспорта</b>"));
        } else if (zorvan::IsZero(rho)) {
            FTeplKratVozdhoobRas = 0;
            addRed(QStringLiteral("Средняя кратность воздухообмена здания не вычисляется: средняя плотность воздуха "
                                  "отопительного периода равна нулю, проверьте температуры"));
        } else if (FMasterEn->FVent == QStringLiteral("Да")) {
            // The supply Flv runs FNv hours of the week and the infiltration ninf hours, each
            // averaged over 168. With Flv 3000, FNv 60, ginf 4250, k 0.8, ninf 108, rho 1.25 and
            // vh 10000 this is (1071.4 + 1748.6) / 8500, about 0.332.
            FTeplKratVozdhoobRas = (Flv * FNv / 168 + ginf * k * ninf / (168 * rho)) / (0.85 * vh);
            addProt(zorvan::Format(heading
                    + QStringLiteral(
                        " (есть мех. вентиляции) (%4.2f*%4.2f/168 + %4.2f*%4.2f*%4.2f/(168*%4.2f))/(0.85*%4.0f) = "
                        "%4.5f"),
                {Flv, FNv, ginf, k, ninf, rho, vh, FTeplKratVozdhoobRas}));
        } else {
            // Without mechanical ventilation the unorganized inflow Lv the wizard asks for
            // enters round the clock (168 h a week): leaving it out gave every naturally
            // ventilated residential building no ventilation at all.
            FTeplKratVozdhoobRas = (Flv * 168 / 168 + ginf * k * ninf / (168 * rho)) / (0.85 * vh);
            addProt(zorvan::Format(heading
                    + QStringLiteral(
                        " (нет мех. вентиляции) (%4.2f*168/168 + %4.2f*%4.2f*%4.2f/(168*%4.2f))/(0.85*%4.0f) = %4.5f"),
                {Flv, ginf, k, ninf, rho, vh, FTeplKratVozdhoobRas}));
            // With both inflows zero the rate is 0, so the user is told why; a nonzero ginf is
            // enough to suppress the message.
            if (Flv == 0 && ginf == 0)
                addRed(QStringLiteral("Нет параметра - \"Количество приточного воздуха в здание при неорганизованном "
                                      "притоке\": кратность воздухообмена принята равной 0. Введите его на втором шаге "
                                      "Мастера Энергопаспорта"));
        }
    }
    FTeplKratVozdhoob50Ras = 0;
    return FTeplKratVozdhoobRas;
}

namespace {

struct TAirPair {
    double area;
    const char* kind;
};

} // namespace

static double NormObob(TZorvan_Enrgo_Pasp& aPasp, bool aPer10)
{
    // The windows must stay at index 1: the loop below singles them out by position. The texts are
    // the keys passed to Air.
    const TAirPair pairs[] = {{aPasp.FGeomStenRas, "Стена наружная"},
        {aPasp.FGeomOkoBalkDverRas, "Окно, балконная дв."}, {aPasp.FGeomVitageiRas, "Витраж"},
        {aPasp.FGeomFonarRas, "Фонарь"}, {aPasp.FGeomVhDverVorotRas, "Входная дверь, ворота"},
        {aPasp.FGeomPokrRas, "Покрытие (в том числе вентилируемое наружным воздухом)"},
        {aPasp.FGeomPerProezdRas, "Перекр. над проездом"}, {aPasp.FGeomPerTeplCherdRas, "Перекр. теплого чердака"},
        {aPasp.FGeomCherdPerHolRas, "Перекр. чердачное с кровлей из штучных материалов"},
        {aPasp.FGeomPerTehPodpolRas, "Перекр. техподполья (технического подвала)"},
        {aPasp.FGeomPerNeotPodRas, "Перекр. над неотапл. подв. со световыми проемами в стенах"}};
    double sum = 0;
    for (int i = 0; i < static_cast<int>(std::size(pairs)); ++i) {
        const double g = aPasp.Air(QString::fromUtf8(pairs[i].kind));
        // Kinds without an area or a value add nothing, which also avoids dividing by 0.
        if (pairs[i].area == 0 || g == 0)
            continue;
        sum += (aPer10 && i != 1) ? pairs[i].area * g / 10 : pairs[i].area / g;
    }
    if (aPasp.FGeomObshPlNarOgrKonRas == 0 || !(sum > 0))
        return 0;
    return aPasp.FGeomObshPlNarOgrKonRas / sum;
}

double TZorvan_Enrgo_Pasp::GetNormObobZdan()
{
    return NormObob(*this, false);
}

double TZorvan_Enrgo_Pasp::GetNormObobZdan10()
{
    return NormObob(*this, true);
}

double TZorvan_Enrgo_Pasp::GetValRu(const QString& aOgr) const
{
    if (!Zorvan_Obj)
        return 0;
    double value = 0;
    const TAllOgragKonstr& catalogue = *Zorvan_Obj->AllOgragKonstr();
    const TSnipKindMap kinds = EnvelopeKinds();
    // No break on a match: when several constructions fit, the last in catalogue order sets the
    // value. Windows give Vpr, every other kind Ru.
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TOgragKonstr* konstr = catalogue.Items(i);
        // A kind of the passport, or a remark of another kind of its own ("Стыки ...").
        if (kinds.value(konstr) == aOgr || konstr->Comment == aOgr)
            value = aOgr == QStringLiteral("Окно, балконная дв.") ? konstr->Vpr : konstr->Ru;
    }
    return value;
}
