// The heat balance of the heating period by SNiP 23-02-2003, appendix Г: transmission
// and infiltration coefficients, losses, household and solar gains, the heating energy
// demand, the specific consumption and the energy-efficiency class.
#include "passport_snip/energo_pasp.h"

#include <algorithm>

#include "model/constructions.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

namespace {

// Up to three decimals with trailing zeros dropped, so 129.70 prints as 129.7. This is for
// protocol text; the calculations go on with the unrounded numbers.
QString F3(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.###"), aValue);
}

// Applied to the values that Qs and Qhu return. The fields behind them stay unrounded, so rounding
// does not build up from one step to the next.
double Round3(double aValue)
{
    return zorvan::RoundDisplay(aValue, 3);
}

} // namespace

// Adds n·A/R over twelve enclosure groups, multiplies by the orientation factor and divides by the
// total envelope area. For example, walls of 100 m² with R = 2 give 50, and a basement floor of 60
// m² with R = 3 and n = 0.6 gives 12. With a factor of 1.1 and a total area of 160 the result is
// 1.1·62/160 = 0.426. Without a total area the result is 0.
double TZorvan_Enrgo_Pasp::Kmtr()
{
    // The position in this list ties a group to its n in the array below: indices 7 to 10 are the
    // warm attic, the cold attic, the technical underfloor and the unheated basement. A group that
    // is inserted or moved here must be moved there too, or a slab gets another slab's n.
    const std::pair<double, double> groups[] = {{FGeomStenRas, FTeplStenRas},
        {FGeomOkoBalkDverRas, FTeplOkonBalDverRas}, {FGeomVitageiRas, FTeplVitrageiRas}, {FGeomFonarRas, FTeplFonarRas},
        {FGeomVhDverVorotRas, FTeplVhDverVorotRas}, {FGeomPokrRas, FTeplPokrSovmRas},
        {FGeomPerProezdRas, FTeplPerProezdRas}, {FGeomPerTeplCherdRas, FTeplPerTeplCherdRas},
        {FGeomCherdPerHolRas, FTeplCherdPerHolRas}, {FGeomPerTehPodpolRas, FTeplPerTehpodpolRas},
        {FGeomPerNeotPodRas, FTeplPerNeotPodvRas}, {FGeomPolGruntRas, FTeplPolGruntRas}};
    double result = 0;
    if (FGeomObshPlNarOgrKonRas != 0) {
        double terms[12] = {};
        // n of table 6 for the attic floors and the floors over undergrounds and basements.
        const double ns[12] = {1, 1, 1, 1, 1, 1, 1, m_nWarmAttic, m_nColdAttic, m_nTechUnderfloor, m_nBasement, 1};
        double sum = 0;
        for (int i = 0; i < 12; ++i) {
            // A group without an area or a resistance keeps its term at 0, which also guards the
            // division. An enclosure whose resistance has not been entered therefore adds nothing
            // to the sum, while the total area below is taken as it stands.
            if (groups[i].first != 0 && groups[i].second != 0)
                terms[i] = ns[i] * groups[i].first / groups[i].second;
            sum += terms[i];
        }
        TEnergoPaspUnitState& state = EnergoPaspUnitState();
        // The counter sits in the shared unit state and outlives the call. It limits the long
        // formula line to the call that brings it to 1; the bold result line at the end is written
        // on each call.
        ++state.KmtrCount;
        // One multiplier for the whole sum, not for single groups. GetTrPrKof12 applies the same
        // one, so the design and the required coefficients stay comparable.
        const double n = DopPotForOrient();
        result = n * sum / FGeomObshPlNarOgrKonRas;
        FTeplPrivKofTeplRas = result;
        if (state.KmtrCount == 1) {
            QString line
                = QStringLiteral("Kmtr - ") + zorvan::FormatFloat(QStringLiteral("0.##"), n) + QStringLiteral("*( ");
            // A term with n prints the n used and A/R: "0,676*129,7".
            const auto term = [&](int i) {
                // Where n is 1 the term already equals A/R and is printed alone. Otherwise n and
                // A/R are shown as factors, so the reader can see which reduction was applied.
                return ns[i] == 1 ? F3(terms[i])
                                  : zorvan::FormatFloat(QStringLiteral("0.###"), ns[i]) + QStringLiteral("*")
                        + F3(groups[i].first / groups[i].second);
            };
            if (terms[0] > 0)
                line += term(0);
            for (int i = 1; i < 12; ++i)
                if (terms[i] > 0)
                    line += QStringLiteral(" + ") + term(i);
            line += QStringLiteral(")/") + F3(FGeomObshPlNarOgrKonRas) + QStringLiteral("=") + F3(result);
            addProt(line);
        }
    }
    addProt(zorvan::Format(
        QStringLiteral(
            "<B>приведенный коэффициент теплопередачи через наружные ограждающие конструкции здания, Bт/м</B> %4.4f"),
        {result}));
    return result;
}

// Works from the normative resistances that NormTeplPok has stored as text, so that has to run
// first. The field is cleared before the calculation, so that a failed one leaves it empty and not
// holding an earlier value.
double TZorvan_Enrgo_Pasp::KmtrNorm()
{
    FTeplPrivKofTeplNorm.clear();
    const double value = GetTrPrKof12();
    // GetTrPrKof12 returns 0 both when there is no envelope area and when no group has a usable
    // normative. The red line names both causes because they cannot be told apart here.
    if (value <= 0) {
        addRed(QStringLiteral("Требуемый приведенный трансмиссионный коэффициент теплопередачи не вычисляется: нет "
                              "нормируемых сопротивлений теплопередаче или площади ограждений"));
        return 0;
    }
    setNorm(FTeplPrivKofTeplNorm, value);
    addProt(
        QStringLiteral("Kmtr треб. - β·Σ n·A/R<sub>req</sub> / A<sub>e</sub><sup>sum</sup> = ") + FTeplPrivKofTeplNorm);
    return value;
}

// Air density at the mean of the indoor and outdoor design temperatures, in kelvin. With 20 °C
// inside and -28 °C outside the mean is -4 °C, and 353/269 gives 1.312 kg/m³. The zero test only
// protects the division.
double TZorvan_Enrgo_Pasp::Paht() const
{
    const double denominator = 0.5 * (FSredTZdan + FTempB) + 273;
    return zorvan::IsZero(denominator) ? 0 : 353 / denominator;
}

// Infiltration part of the overall coefficient. Without an air change rate or a heated volume it
// is 0, and the user is told of the missing input only if FTeplKratVozdhoobRasZad is not zero. The
// two checks are separate, so both messages can appear in one call.
double TZorvan_Enrgo_Pasp::Kminf()
{
    const double na = FTeplKratVozdhoobRas;
    const double vh = FGeomOtopObRas;
    double result = 0;
    if (na == 0 || vh == 0) {
        if (!zorvan::IsZero(FTeplKratVozdhoobRasZad)) {
            if (na == 0)
                addProt(QStringLiteral("Для расчета условного коэффициента теплопередачи здания, нет значения "
                                       "\"Средняя кратность воздухообмена здания за отопительный период\", Вы можете "
                                       "ввести его в Мастере"));
            // The flag lives in the shared state, so the repeated calls made through Km and Qh do
            // not bring the warning up again.
            if (vh == 0)
                warnOnce(EnergoPaspUnitState().KminfWarned,
                    QStringLiteral("Для расчета условного коэффициента теплопередачи здания, неоходимо заполнить поля "
                                   "в Мастере - \"Отапливаемая площадь здания\" и \"Количество приточного воздуха в "
                                   "здание при неорганизованном притоке\""));
        }
    } else {
        const double rho = Paht();
        TEnergoPaspUnitState& state = EnergoPaspUnitState();
        ++state.KminfCount;
        // The area is the divisor of the formula below, so it is tested first. This exit returns 0
        // before FTeplUslovKofRas is assigned and before the closing protocol line.
        if (FGeomObshPlNarOgrKonRas == 0) {
            zorvan::UserInteraction().MessageBox(QStringLiteral("Энергопаспорт. Расчет..."),
                QStringLiteral("Нет данных о геометрии ограждений. Это возможно из-за отсутствия сопоставления "
                               "ограждений с Типовым наименованием ограждений (колонка \"Примечание\" в табл. "
                               "Характеристика ограждений)."),
                zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
            return 0;
        }
        const double k = FKofUchetaNorm;
        // For na = 0.5, a volume of 1000 m³, a density of 1.312, k = 0.8 and an envelope of 1300
        // m² this gives 0.28·0.5·0.85·1000·1.312·0.8/1300 = 0.096.
        result = 0.28 * na * 0.85 * vh * rho * k / FGeomObshPlNarOgrKonRas;
        FTeplUslovKofRas = result;
        if (state.KminfCount == 1)
            addProt(zorvan::Format(
                QStringLiteral("<B>Kminf</B> (0.28* 1 * %4.3f * 0.85 * %4.3f * %4.3f * %4.3f)/%4.3f = %4.4f"),
                {na, vh, rho, k, FGeomObshPlNarOgrKonRas, result}));
    }
    addProt(zorvan::Format(QStringLiteral("<B>условный коэффициент теплопередачи здания, Bт/м</B> %4.4f"), {result}));
    return result;
}

double TZorvan_Enrgo_Pasp::Km()
{
    // Kmtr is called in a statement of its own because C++ does not fix the order in which the
    // operands of + are evaluated. Both calls write to the protocol, and the transmission lines
    // have to come before the infiltration lines.
    const double tr = Kmtr();
    FTeplObshKofRas = tr + Kminf();
    return FTeplObshKofRas;
}

// Recalculates both coefficients through Km and stores the losses in FEnObshPoterRas, where Qhu
// picks them up. Multiplying by 0.0864 turns watts over a day into megajoules. With km = 0.6, 5000
// degree-days and 1300 m² the losses are 336960 MJ.
double TZorvan_Enrgo_Pasp::Qh()
{
    const double km = Km();
    FEnObshPoterRas = 0.0864 * km * FGsop * FGeomObshPlNarOgrKonRas;
    addProt(zorvan::Format(
        QStringLiteral(
            "<B>Общие теплопотери здания за отопительный период</B>  0.0864 * %4.3f * %4.0f * %4.1f = %4.3f"),
        {km, FGsop, FGeomObshPlNarOgrKonRas, FEnObshPoterRas}));
    return FEnObshPoterRas;
}

// Household gains by building kind: 1 takes the area of the living rooms, 2 the calculated area of
// a public building. Another kind has no gains in this method and returns 0. For example, 10 W/m²
// over 200 days and 1000 m² gives 10·0.0864·200·1000 = 172800 MJ.
double TZorvan_Enrgo_Pasp::Qint()
{
    addProt(QString());
    double result = 0;
    const int kind = GetTypeZdan();
    if (kind == 1 || kind == 2) {
        const double area = kind == 1 ? FGeomPlGilPomRas : FGeomRasPlObshZdanRas;
        result = FEnUdBitTeplRas * 0.0864 * FOtopper * area;
        FEnBitTeplopRas = result;
        if (kind == 1) {
            addProt(zorvan::Format(QStringLiteral("<b>Бытовые теплопоступления за отопительный период</b> - 0.0864 * "
                                                  "%4.2f * %4.2f * %4.2f = %4.2f (Г.10) СНиП 23-02-2003"),
                {FEnUdBitTeplRas, FOtopper, area, result}));
            if (area == 0)
                addRed(QStringLiteral("Нет параметра - \"Площадь жилых помещений\")"));
        } else {
            addProt(zorvan::Format(QStringLiteral("<b>Бытовые теплопоступления за отопительный период</b> - 0.0864 * "
                                                  "%4.2f * %4.2f * %4.2f=%4.2f (Г.10) СНиП 23-02-2003"),
                {FEnUdBitTeplRas, FOtopper, area, result}));
            if (area == 0)
                addRed(QStringLiteral("Нет параметра - \"Расчетная площадь (общественных зданий)\""));
        }
        // The gains are 0 without their specific value: the protocol says which input is
        // missing rather than printing a 0 that looks computed.
        if (FEnUdBitTeplRas == 0)
            addRed(QStringLiteral("Нет параметра - \"Удельные бытовые тепловыделения\": выберите его значение на "
                                  "первом шаге Мастера Энергопаспорта"));
    }
    addProt(QString());
    return result;
}

// Adds up the solar gains of the glazed constructions in the catalogue and rebuilds the wizard's
// window list along the way. The sum starts from 0 on each run and grows in FEnTeplSolnRas, which
// Qhu later reads unrounded. Without a project the gains are 0 and the window list is left alone.
double TZorvan_Enrgo_Pasp::Qs()
{
    FEnTeplSolnRas = 0;
    addProt(QStringLiteral("<B>Г.7 Теплопоступления через окна и фонари от солнечной радиации в течение "
                           "отопительного периода Снип 23-02-2003</B>"));
    if (!Zorvan_Obj)
        return 0;
    TMasterEn& m = *FMasterEn;
    // The list is this calculation's glazing: a second run must not repeat it.
    m.ClearWindows();
    TEnergoPaspUnitState& state = EnergoPaspUnitState();
    const TAllOgragKonstr& catalogue = *Zorvan_Obj->AllOgragKonstr();
    const TSnipKindMap kinds = EnvelopeKinds();
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TOgragKonstr& konstr = *catalogue.Items(i);
        // A construction outside the passport's groups yields an empty string here, so none of the
        // three stems match and it is skipped. The stems are upper case and the search is
        // case-sensitive, hence the conversion.
        const QString upper = zorvan::UpperCase(kinds.value(&konstr));
        const bool window = upper.contains(QStringLiteral("ОКН"));
        const bool skylight = upper.contains(QStringLiteral("ФОН"));
        const bool glass = upper.contains(QStringLiteral("ВИТР"));
        // A skylight brings its own area under the horizontal radiation; tau and k
        // apply once, with the bracket below.
        const double s = skylight ? konstr.enOgrItog.SummS_ch * m.FGorPol : 0;
        // A window or stained glass stays in the list even with no area, while a skylight needs a
        // non-zero horizontal gain to get in.
        if (!window && !glass && s == 0)
            continue;
        ++state.QsCount;
        auto record = std::make_unique<TZorvan_Energo_Okn>();
        record->FComent = konstr.Name;
        record->FTf = konstr.Tau;
        record->FKf = konstr.K;
        record->FVpr = konstr.Vpr;
        record->FC = konstr.enOgrItog.C;
        // East and west sides that mirror each other get the same radiation, so their areas are
        // added together: north-east with north-west, east with west, south-east with south-west.
        // Each pair then needs one radiation value from the wizard.
        record->FCVCZ = konstr.enOgrItog.CZ + konstr.enOgrItog.CV;
        record->FVZ = konstr.enOgrItog.Z + konstr.enOgrItog.V;
        record->FUVUZ = konstr.enOgrItog.UZ + konstr.enOgrItog.UV;
        record->FU = konstr.enOgrItog.U;
        const TZorvan_Energo_Okn& r = *record;
        // With 10 m² facing south at 1000, 5 m² facing east or west at 600, tau = 0.8 and k =
        // 0.75, the gain is (10000 + 3000)·0.6 = 7800.
        const double q
            = (s + r.FC * m.FC + r.FCVCZ * m.FCVCZ + r.FVZ * m.FVZ + r.FUVUZ * m.FUVUZ + r.FU * m.FU) * r.FTf * r.FKf;
        // Kept for the protocol: from the second entry on, the line starts with the sum so far, so
        // the printed formulas chain into one total.
        const double previous = FEnTeplSolnRas;
        FEnTeplSolnRas = previous + q;
        if (state.QsCount == 1)
            addProt(zorvan::Format(
                QStringLiteral("%4.2f *  %4.2f * (%4.2f * %4.2f - Север + %4.2f * %4.2f -СВСЗ  + %4.2f * %4.2f - ВЗ + "
                               "%4.2f * %4.2f - ЮВЮЗ + %4.2f * %4.2f -Ю + %4.2f) = %4.2f %s"),
                {r.FTf, r.FKf, m.FC, r.FC, m.FCVCZ, r.FCVCZ, m.FVZ, r.FVZ, m.FUVUZ, r.FUVUZ, m.FU, r.FU, s,
                    FEnTeplSolnRas, zorvan::HtmlEscapeText(konstr.Name)}));
        else
            addProt(zorvan::Format(
                QStringLiteral("%4.2f + %4.2f * %4.2f * (%4.2f * %4.2f - Север + %4.2f * %4.2f - СВСЗ + %4.2f * %4.2f "
                               "-ВЗ  + %4.2f * %4.2f -ЮВЮЗ + %4.2f * %4.2f -Ю + %4.2f ) = %4.2f %s"),
                {previous, r.FTf, r.FKf, m.FC, r.FC, m.FCVCZ, r.FCVCZ, m.FVZ, r.FVZ, m.FUVUZ, r.FUVUZ, m.FU, r.FU, s,
                    FEnTeplSolnRas, zorvan::HtmlEscapeText(konstr.Name)}));
        // Glazing without its transmission or shading coefficient lets in no sun: say so
        // rather than print a gain of 0 that looks computed.
        const double glazed = s + r.FC + r.FCVCZ + r.FVZ + r.FUVUZ + r.FU;
        // Tested only where there is something to lose: glazing with no area or no radiation gives
        // 0 whatever its coefficients are.
        if (glazed > 0 && (r.FTf == 0 || r.FKf == 0))
            addRed(QStringLiteral("Нет параметра - коэффициенты τ и k остекления «%1»: теплопоступления через него от "
                                  "солнечной радиации приняты равными 0. Выберите окно из базы окон кнопкой «…» в "
                                  "графе сопротивления Ro таблицы «Характеристика ограждений».")
                       .arg(zorvan::HtmlEscapeText(konstr.Name)));
        // The list takes over the record here, so this comes after the protocol lines that read it
        // through r. The running number becomes its name.
        m.Zorvan_Energo_Okn_List.emplace_back(QString::number(state.QsCount), std::move(record));
    }
    m.FCount = static_cast<int>(m.Zorvan_Energo_Okn_List.size());
    // One positive vertical value is enough to suppress the message. The horizontal radiation is
    // left out of the test, since it serves skylights alone.
    if (m.FCount > 0 && !(m.FC > 0 || m.FCVCZ > 0 || m.FVZ > 0 || m.FUVUZ > 0 || m.FU > 0))
        addRed(QStringLiteral("Нет параметра - солнечная радиация отопительного периода на вертикальные поверхности%1: "
                              "теплопоступления от солнечной радиации приняты равными 0. Введите ее на странице "
                              "«Климатические данные» Мастера Энергопаспорта.")
                   .arg(m.FNameSunrad.isEmpty()
                           ? QString()
                           : QStringLiteral(" для пункта «%1»").arg(zorvan::HtmlEscapeText(m.FNameSunrad))));
    return Round3(FEnTeplSolnRas);
}

// Combines the fields left by Qh, Qint and Qs, so those three must have run before it. For losses
// of 300000, gains of 100000 and 20000, nu = 0.8 and zeta = 0.9, the useful gains are 86400 and
// the remainder is 213600; a beta of 1.1 makes the demand 234960.
double TZorvan_Enrgo_Pasp::Qhu()
{
    addProt(QStringLiteral(
        "<B>Снип 23-02-2003 Г.2 Расход тепловой энергии на отопление здания в течение отопительного периода</B>"));
    const double qh = FEnObshPoterRas;
    const double qint = FEnBitTeplopRas;
    const double qs = FEnTeplSolnRas;
    const double nu = FMasterEn->FKofSnigTeplpost;
    const double zeta = FKofKofAfNorm;
    // Gains beyond the losses do not heat: the demand never goes below zero.
    const double x = std::max(0.0, qh - nu * (qint + qs) * zeta);
    const double beta = BettaH();
    FEnPotrTeplEnRas = beta * x;
    addProt(zorvan::Format(QStringLiteral("(%4.2f - (%4.2f+%4.2f)* %4.2f * %4.2f) * %4.2f = %4.3f"),
        {qh, qint, qs, nu, zeta, beta, FEnPotrTeplEnRas}));
    return Round3(FEnPotrTeplEnRas);
}

// Divides the demand stored by Qhu by degree-days and by area or volume. Both results are zeroed
// first, so a missing divisor leaves 0, which ClassPerSquareMetre takes as not available. With
// 234960 MJ, 5000 degree-days, 2000 m² and 6000 m³ they are 23.496 and 7.832; the per-volume one
// is returned.
double TZorvan_Enrgo_Pasp::qhdes()
{
    FKomplRasUdRasNorm = 0;
    FKomplRasUdRasNorm2 = 0;
    if (FGsop == 0) {
        addRed(QStringLiteral("Расчетный удельный расход тепловой энергии не вычисляется: градусо-сутки "
                              "отопительного периода равны нулю"));
        return 0;
    }
    addProt(QStringLiteral("<B>Расчетный удельный расход тепловой энергии на отопление Снип 23-02-2003  Г.1</B>"));
    // Per square metre of the flats (residential) or of the useful area (public), and per
    // cubic metre of the heated volume.
    const double area = GetTypeZdan() == 1 ? FGeomPlKvRas : FGeomPolezPlRas;
    if (area != 0) {
        FKomplRasUdRasNorm = 1000 * FEnPotrTeplEnRas / (area * FGsop);
        addProt(zorvan::Format(QStringLiteral("(1000 * %s)/(%s * %s) = %s кДж/(м<sup>2</sup>·°С·сут)"),
            {F3(FEnPotrTeplEnRas), F3(area), F3(FGsop), F3(FKomplRasUdRasNorm)}));
    }
    if (FGeomOtopObRas != 0) {
        FKomplRasUdRasNorm2 = 1000 * FEnPotrTeplEnRas / (FGeomOtopObRas * FGsop);
        addProt(zorvan::Format(QStringLiteral("(1000 * %s)/(%s * %s) = %s кДж/(м<sup>3</sup>·°С·сут)"),
            {F3(FEnPotrTeplEnRas), F3(FGeomOtopObRas), F3(FGsop), F3(FKomplRasUdRasNorm2)}));
    } else {
        addRed(QStringLiteral("Расчетный удельный расход тепловой энергии на 1 м³ не вычисляется: отапливаемый "
                              "объем равен нулю"));
    }
    return FKomplRasUdRasNorm2;
}

// GetYear has to run before the field is read. The value returned is the norm per square metre,
// the one ClassPerSquareMetre looks at.
double TZorvan_Enrgo_Pasp::qhreq()
{
    GetYear(FDataYear);
    return FKomplNormUdRashNorm;
}

// Per-area rating needs both the norm and the calculated figure. If either is 0, AnalisKlasEnef
// compares the pair per cubic metre instead.
bool TZorvan_Enrgo_Pasp::ClassPerSquareMetre() const
{
    return FKomplNormUdRashNorm > 0 && FKomplRasUdRasNorm > 0;
}

void TZorvan_Enrgo_Pasp::AnalisKlasEnef()
{
    // The norm gives a residential building its value per square metre of the flats
    // (low buildings only so); public buildings per cubic metre.
    const bool perArea = ClassPerSquareMetre();
    QString klass = perArea ? GetClassEneref(FKomplRasUdRasNorm, FKomplNormUdRashNorm)
                            : GetClassEneref(FKomplRasUdRasNorm2, FKomplNormUdRashNorm2);
    // GetClassEneref may return something other than a class letter. Such text is replaced by an
    // empty class below, so that the later steps meet a letter from A to E or nothing.
    const bool known = klass == QStringLiteral("A") || klass == QStringLiteral("B") || klass == QStringLiteral("C")
        || klass == QStringLiteral("D") || klass == QStringLiteral("E");
    if (!known) {
        klass.clear();
        // Say why, so that an empty class is never a silent blank.
        const int kind = GetTypeZdan();
        // The causes are tested from the general to the particular: first the building kind, then
        // the missing area of the flats, and a missing norm is what remains.
        if (kind != 1 && kind != 2)
            addRed(QStringLiteral("Класс энергоэффективности не определяется: назначение здания не жилое и не "
                                  "общественное"));
        else if (kind == 1 && FGeomPlKvRas == 0)
            addRed(QStringLiteral("Класс энергоэффективности не определяется: нет площади квартир (жилых "
                                  "помещений с температурой выше 8 °C)"));
        else
            addRed(QStringLiteral("Класс энергоэффективности не определяется: нет нормируемого удельного расхода "
                                  "тепловой энергии для этого назначения и этажности"));
    }
    FKomplKlasEnEfNorm = klass;
    addProt(QStringLiteral("Устанавливаем клас энергоэффективности - ") + klass);
}

// The building kind decides before the class does: kind 3 gives "0" whatever the class is, and
// other kinds outside 1 and 2 give an empty text. An empty or unknown class also ends in an empty
// text.
QString TZorvan_Enrgo_Pasp::GetUkazClassEn(const QString& aClas) const
{
    const int kind = GetTypeZdan();
    if (kind == 3)
        return QStringLiteral("0");
    if (kind != 1 && kind != 2)
        return QString();
    if (aClas == QStringLiteral("A") || aClas == QStringLiteral("B"))
        return QStringLiteral("Экономическое стимулирование");
    if (aClas == QStringLiteral("C"))
        return QStringLiteral("-");
    if (aClas == QStringLiteral("D"))
        return QStringLiteral("Желательна реконструкция здания");
    if (aClas == QStringLiteral("E"))
        return QStringLiteral("Необходимо утепление здания в ближайшей перспективе");
    return QString();
}

// Classes D and E fail the requirement. Any other non-empty text counts as meeting it, so pass the
// class as AnalisKlasEnef stored it. An empty class returns false too, but leaves both answer
// fields untouched.
bool TZorvan_Enrgo_Pasp::SootvProektZdan(const QString& aKlass)
{
    if (aKlass.isEmpty())
        return false;
    if (aKlass == QStringLiteral("D") || aKlass == QStringLiteral("E")) {
        FKomplSootNorm = QStringLiteral("Нет");
        FKomplDorabatNorm = QStringLiteral("Да");
        return false;
    }
    FKomplSootNorm = QStringLiteral("Да");
    FKomplDorabatNorm = QStringLiteral("Нет");
    return true;
}
