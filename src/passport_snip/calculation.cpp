// The whole passport calculation in its fixed order, and the geometric indicators of
// the building taken from the construction catalogue's totals.
#include "passport_snip/energo_pasp.h"

#include <QDate>

#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "passport_sp50/energo_calc.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

namespace {

// Used for protocol text only; the fields keep their full precision, so a printed quotient can
// differ slightly from one worked out by hand from the printed operands.
QString F3(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.###"), aValue);
}
QString F1(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.#"), aValue);
}

} // namespace

// Gives 0 without a project. RashGeomPok stores the result for any building, whereas GemPolezPlosh
// takes the same sum only for a non-residential one.
double TZorvan_Enrgo_Pasp::SumOfFloorAreas() const
{
    return Zorvan_Obj ? TZorvanEnergoCalc::CalcПлощадьПолаЭтажейЗдания(Zorvan_Obj->GetInterface()) : 0;
}

// While RashGeomPok runs, this returns a copy of the map found at its start; at other times each
// call searches the whole project again, so a caller outside the calculation should keep the
// result rather than call in a loop.
TSnipKindMap TZorvan_Enrgo_Pasp::EnvelopeKinds() const
{
    // The flag decides, not whether the map is empty: an empty result found by the running
    // calculation is a valid answer and must not start a new search.
    if (m_kindsHeld)
        return m_kinds;
    return Zorvan_Obj ? SnipKindMap(*Zorvan_Obj) : TSnipKindMap();
}

// Degree-days of the heating period: indoor minus mean outdoor temperature, times the length of
// the period. With 20.04, -3.1 and 214 days the indoor value becomes 20, and (20 + 3.1) * 214 =
// 4943.4.
double TZorvan_Enrgo_Pasp::Gsopa()
{
    // Only this local copy is rounded, so that the printed temperature is the one multiplied.
    // FSredTZdan stays unrounded for the n factors in RashGeomPok.
    const double t = zorvan::RoundDisplay(FSredTZdan, 1);
    FGsop = (t - FtempOtpPer) * FOtopper;
    addProt(QStringLiteral("Гсоп - (") + F1(t) + QStringLiteral("-") + F1(FtempOtpPer) + QStringLiteral(")*")
        + F1(FOtopper) + QStringLiteral(" = ") + F1(FGsop));
    return FGsop;
}

// Sets the area of the floor on the ground to 0. No catalogue kind belongs to that group, so its
// row in the area list stays 0 and adds nothing to the envelope total.
void TZorvan_Enrgo_Pasp::GemPolPoGruntu()
{
    EnergoPaspUnitState().PolpogruntuOgr = false;
    FGeomPolGruntRas = 0;
}

// The floor areas come from the building's rooms, as the SP 50 passport sums them: a
// value left at 0 would drop the household gains of every building with a "Нет
// параметра" line although the rooms are there. The useful area is that of a public
// building; a residential building has the flats' area instead (GemPloshKv).
double TZorvan_Enrgo_Pasp::GemPolezPlosh()
{
    // Cleared first, so that a passport switched from public to residential does not keep the
    // useful area of its earlier run.
    FGeomPolezPlRas = 0;
    if (Zorvan_Obj && GetTypeZdan() != 1)
        FGeomPolezPlRas = TZorvanEnergoCalc::CalcПлощадьПолаЭтажейЗдания(Zorvan_Obj->GetInterface());
    return FGeomPolezPlRas;
}

// Settles the dwelling kind by the first source that answers: the kind stated in the wizard, the
// functional layout, the building type of the SP 50 record, and last the features of the model
// alone. The order is the priority, so moving a branch changes which source wins. The wizard's
// number of flats goes into every residential branch.
TЖильё TZorvan_Enrgo_Pasp::Dwelling() const
{
    const bool residential = GetTypeZdan() == 1;
    // Without a project or for a non-residential purpose the shared rules get empty features, and
    // neither the wizard's kind nor the SP 50 record is looked at.
    if (!Zorvan_Obj || !residential)
        return РешитьЖильё(TПризнакиЖилья {});
    const TПризнакиЖилья features = ПризнакиЖилья(*Zorvan_Obj, residential, KolEtj());
    std::optional<TВидЖилья> stated;
    for (TВидЖилья kind : {TВидЖилья::одноквартирное, TВидЖилья::многоквартирное})
        if (FMasterEn->FVidZdan == ВидЖильяТекст(kind))
            stated = kind;
    // Only an exact match with one of the two residential texts sets the stated kind; any other
    // wizard text falls through to the sources below.
    if (stated)
        return РешитьЖильё(features, stated, FMasterEn->FKolKvartir);
    // A blocked house is one flat per block; a building built into or onto another is not
    // a one-family house, whatever its kitchens say.
    const bool blocked = FFunkRameshZastr == QStringLiteral("Блокированное");
    if (blocked || FFunkRameshZastr == QStringLiteral("Встроенное")
        || FFunkRameshZastr == QStringLiteral("Пристроенное")) {
        TЖильё result = РешитьЖильё(
            features, blocked ? TВидЖилья::одноквартирное : TВидЖилья::многоквартирное, FMasterEn->FKolKvartir);
        // Replaces the rule text so that it names the functional layout as the reason. It is built
        // from the kind in the result, not from the one passed in, so the text agrees with what
        // the rules settled.
        result.правилоВида = QStringLiteral("Вид здания «%1» принят по функциональному решению «%2».")
                                 .arg(ВидЖильяТекст(result.вид), FFunkRameshZastr);
        return result;
    }
    // The kind the project's SP 50 record states, when it names a residential one.
    if (const auto& record = Zorvan_Obj->ДанныеЭнергоПаспорта) {
        const std::optional<TВидЖилья> sp50
            = ВидЖильяПоТипуСП50(record->GetFieldValue(TValueIndex::enТипЗдания)->AsString());
        // The type text may give no kind, and a non-residential one is ignored because the purpose
        // has already made this building residential. Both cases go on to the model's features.
        if (sp50 && *sp50 != TВидЖилья::нежилое) {
            TЖильё result = РешитьЖильё(features, sp50, FMasterEn->FKolKvartir);
            result.правилоВида = QStringLiteral("Вид здания «%1» принят по типу здания паспорта СП 50.")
                                     .arg(ВидЖильяТекст(result.вид));
            return result;
        }
    }
    return РешитьЖильё(features, std::nullopt, FMasterEn->FKolKvartir);
}

// Decides anew on each call, so the answer follows the current wizard data and layout text and may
// change between calls when they do.
bool TZorvan_Enrgo_Pasp::OneFamilyHouse() const
{
    return Dwelling().вид == TВидЖилья::одноквартирное;
}

// The dwelling kind chooses which rooms count, and the protocol gets the rule before the area it
// explains. A result of 0 has an effect further on: RashGeomPok then leaves FPloshPom as it was.
double TZorvan_Enrgo_Pasp::GemPloshKv()
{
    FGeomPlKvRas = 0;
    if (!Zorvan_Obj || GetTypeZdan() != 1)
        return 0;
    // A one-family house is one flat: its whole heated area. In a block of flats the
    // stairwells, lift halls and technical rooms are no flat's.
    const TЖильё dwelling = Dwelling();
    addProt(dwelling.Правило());
    const TПлощадьПомещений flats = ПлощадьКвартир(*Zorvan_Obj, dwelling.вид);
    FGeomPlKvRas = flats.площадь;
    if (dwelling.вид == TВидЖилья::многоквартирное)
        addProt(QStringLiteral("Площадь квартир - помещения квартир: ") + flats.Перечень().join(QStringLiteral("; ")));
    else
        addProt(QStringLiteral("Площадь квартир - отапливаемая площадь одноквартирного дома"));
    return FGeomPlKvRas;
}

// Unlike GemPloshKv this does not test the purpose, so living rooms in a non-residential building
// are counted too.
double TZorvan_Enrgo_Pasp::GemPloshGilPom()
{
    FGeomPlGilPomRas = 0;
    if (!Zorvan_Obj)
        return 0;
    // The norm's living area: living rooms and kitchen-dining rooms, not plain kitchens.
    const TПлощадьПомещений living = ЖилаяПлощадьПоНорме(*Zorvan_Obj);
    FGeomPlGilPomRas = living.площадь;
    addProt(QStringLiteral("Площадь жилых помещений (жилые комнаты и кухни-столовые): ")
        + living.Перечень().join(QStringLiteral("; ")));
    return FGeomPlGilPomRas;
}

double TZorvan_Enrgo_Pasp::GemRasPloshObshZdan()
{
    FGeomRasPlObshZdanRas = 0;
    if (Zorvan_Obj)
        FGeomRasPlObshZdanRas = TZorvanEnergoCalc::CalcПлощадьПолаОбществПомещ(Zorvan_Obj->GetInterface());
    return FGeomRasPlObshZdanRas;
}

// Does not work out a volume: it reports the one already in the field. At 0 it warns and the
// calculation goes on, with GemPokazKomp leaving the compactness at 0.
double TZorvan_Enrgo_Pasp::GemOtoplObem()
{
    // The flag belongs to the whole process, so after one passport has warned, others stay silent
    // until the warnings are reset.
    if (FGeomOtopObRas == 0)
        warnOnce(EnergoPaspUnitState().OtopObWarned,
            QStringLiteral("Необходимо ввести значения \"Отапливаемый объем здания\" в Мастере Энергопаспорта"));
    addProt(QStringLiteral("Отапливаемый объем = ") + F1(FGeomOtopObRas));
    return FGeomOtopObRas;
}

// Share of glazing in windows, stained glass, lanterns and walls together; entrance doors are in
// neither part. With 120 of windows, 480 of walls and nothing else it is 120 / 600 = 0.2. It needs
// the group areas already summed.
double TZorvan_Enrgo_Pasp::GemKofOstZdanRas()
{
    FGeomKofOstRas = 0;
    const double glazed = FGeomOkoBalkDverRas + FGeomVitageiRas + FGeomFonarRas;
    const double total = FGeomFonarRas + FGeomVitageiRas + FGeomOkoBalkDverRas + FGeomStenRas;
    // A building without glazing keeps the coefficient 0 and gets no protocol line.
    if (glazed != 0 && total != 0) {
        FGeomKofOstRas = glazed / total;
        addProt(QStringLiteral("Коф. остекл. рсч.  - ") + F3(glazed) + QStringLiteral("/") + F3(total)
            + QStringLiteral("=") + F3(FGeomKofOstRas));
    }
    return FGeomKofOstRas;
}

// Envelope area divided by heated volume, for example 1200 / 4000 = 0.3. It must follow the
// summing of the envelope total; if either value is 0 the result stays 0 and nothing is printed.
void TZorvan_Enrgo_Pasp::GemPokazKomp()
{
    FGeomPokKompRas = 0;
    if (FGeomObshPlNarOgrKonRas == 0 || FGeomOtopObRas == 0)
        return;
    FGeomPokKompRas = FGeomObshPlNarOgrKonRas / FGeomOtopObRas;
    addProt(QStringLiteral("Показатель компактности расчетный"));
    addProt(QStringLiteral("Площадь всех ограждающих конструкций  = ") + F3(FGeomObshPlNarOgrKonRas));
    // The caption names the envelope; the heated volume is what the next line divides by.
    addProt(QStringLiteral("Площадь стен, окон, входных дверей, витражей, фонарей, покрытие (перекрытие) верхнего "
                           "этажа и перекрытие пола  = ")
        + F3(FGeomObshPlNarOgrKonRas));
    addProt(QStringLiteral("Показатель компактности расчетный  - ") + F3(FGeomObshPlNarOgrKonRas) + QStringLiteral("/")
        + F3(FGeomOtopObRas) + QStringLiteral("=") + F3(FGeomPokKompRas));
}

namespace {

// Enclosure groups of the passport in table order; the floor on the ground has no kind.
struct TGroup {
    // Compared whole with the texts from SnipKindMap, so a change of spelling on one side alone
    // takes the construction out of its group.
    std::initializer_list<const char*> kinds;
    // Pointers to members let the same loops fill, total and print the fields of whichever
    // passport is being calculated.
    double TZorvan_Enrgo_Pasp::*area;
    double TZorvan_Enrgo_Pasp::*resistance;
};

using P = TZorvan_Enrgo_Pasp;

// The position in this table is also the index into both caption arrays, so the three must change
// together. The floor on the ground has to stay last, because the loop that computes resistances
// stops one group short of the end.
const TGroup kGroups[] = {
    {{"Стена наружная"}, &P::FGeomStenRas, &P::FTeplStenRas},
    {{"Окно, балконная дв."}, &P::FGeomOkoBalkDverRas, &P::FTeplOkonBalDverRas},
    {{"Витраж"}, &P::FGeomVitageiRas, &P::FTeplVitrageiRas},
    {{"Фонарь"}, &P::FGeomFonarRas, &P::FTeplFonarRas},
    {{"Входная дверь, ворота", "Входная дверь в одноквартирный дом",
         "Дверь в квартиру выше первого этажа здания с отапливаемыми ЛК"},
        &P::FGeomVhDverVorotRas, &P::FTeplVhDverVorotRas},
    {{"Покрытие (в том числе вентилируемое наружным воздухом)"}, &P::FGeomPokrRas, &P::FTeplPokrSovmRas},
    {{"Перекр. чердачное с кровлей из штучных материалов", "Перекр. чердачное (с кровлей из рулонных материалов)"},
        &P::FGeomCherdPerHolRas, &P::FTeplCherdPerHolRas},
    {{"Перекр. теплого чердака"}, &P::FGeomPerTeplCherdRas, &P::FTeplPerTeplCherdRas},
    {{"Перекр. техподполья (технического подвала)",
         "Перекр. над неотапл. техническим подпольем, расположенное ниже уровня земли"},
        &P::FGeomPerTehPodpolRas, &P::FTeplPerTehpodpolRas},
    {{"Перекр. над холодным (без ограждающих стенок) подпольем",
         "Перекр. над холодным подвалом, сообщающимся с наружным воздухом",
         "Перекр. над холодным (с ограждающими стенками) подпольем", "Перекр. над холодным этажом",
         "Перекр. над неотапл. подв. со световыми проемами в стенах",
         "Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня земли"},
        &P::FGeomPerNeotPodRas, &P::FTeplPerNeotPodvRas},
    {{"Перекр. над проездом"}, &P::FGeomPerProezdRas, &P::FTeplPerProezdRas},
    {{}, &P::FGeomPolGruntRas, &P::FTeplPolGruntRas},
};

// One caption per group of kGroups in the same order; the print loop runs to the size of kGroups,
// not of this array.
const char* const kAreaCaptions[]
    = {"Чистая площадь наружных стен = ", "Площадь Окон и балконных дверей = ", "Площадь Витражей = ",
        "Площадь Фонарей = ", "Площадь входных дверей и ворот = ", "Площадь покрытий (совмещенных) = ",
        "Площадь чердачных перекрытий (холодных чердаков) = ", "Площадь перекрытий теплых чердаков = ",
        "Площадь перекрытий над техподпольями = ", "Площадь перекрытий над неотапливаемыми подвалами и подпольями = ",
        "Площадь перекрытий над проездами и под эркерами = ", "Площадь пола по грунту = "};

// Parallel to kGroups in the same way as kAreaCaptions.
const char* const kResistanceCaptions[] = {
    "Теплотехнический расчетный показатель стен = ", "Теплотехнический расчетный показатель Окон и балконных дверей = ",
    "Теплотехнический расчетный показатель Витражей = ", "Теплотехнический расчетный показатель Фонарей = ",
    "Теплотехнический расчетный показатель входных дверей и ворот = ",
    "Теплотехнический расчетный показатель покрытий (совмещенных) = ",
    "Теплотехнический расчетный показатель чердачных перекрытий (холодных чердаков) = ",
    "Теплотехнический расчетный показатель перекрытий теплых чердаков = ",
    "Теплотехнический расчетный показатель перекрытий над техподпольями = ",
    "Теплотехнический расчетный показатель перекрытий над неотапливаемыми подвалами и подпольями</B> = ",
    "Теплотехнический расчетный показатель перекрытий над проездами и под эркерами = ",
    "Теплотехнический расчетный показатель пола по грунту = "};

} // namespace

void TZorvan_Enrgo_Pasp::RashGeomPok()
{
    // Without a project the call leaves the earlier results and the protocol untouched.
    if (!Zorvan_Obj)
        return;
    FGeomSFloorsP = SumOfFloorAreas();
    // The passport's date and the building's address, while the user has typed none: the
    // date of this calculation and the address of the project's general page.
    if (zorvan::TrimText(FDate).isEmpty())
        FDate = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (zorvan::TrimText(FAdrZdan).isEmpty())
        FAdrZdan = Zorvan_Obj->АдресЗастройки;
    // The group areas are added up with += below, so they must start from zero on every run.
    ObnulGeomRas();
    // These counters are shared by all passports of the process, so each run starts them at 0
    // whichever passport ran before.
    TEnergoPaspUnitState& state = EnergoPaspUnitState();
    state.OknCount = 0;
    state.KmtrCount = 0;
    state.KminfCount = 0;
    state.QsCount = 0;
    GemPolPoGruntu();
    // The wizard data must be in place before Gsopa and the n factors use the temperatures.
    LoadInZorvan_Energo_paspDataMaster();
    Gsopa();
    GetPoschPlosh();
    // The steps below ask for the constructions' kinds again and again: found once here.
    m_kinds = SnipKindMap(*Zorvan_Obj);
    // From here until the function is left, EnvelopeKinds answers from the held map.
    m_kindsHeld = true;
    // The destructor drops the map on every way out, an exception included. Its keys are addresses
    // of constructions, which must not be looked up once the catalogue may have changed.
    struct TRelease {
        TZorvan_Enrgo_Pasp& pasp;
        ~TRelease()
        {
            pasp.m_kindsHeld = false;
            pasp.m_kinds.clear();
        }
    } release {*this};

    constexpr int groupCount = static_cast<int>(std::size(kGroups));
    // Σ A/R of each group, the divisor for its mean resistance.
    double sums[groupCount] = {};
    double nSums[groupCount] = {}; // Σ n·A/R: n as the model's enclosures give it (table 6 note)
    const TAllOgragKonstr& catalogue = *Zorvan_Obj->AllOgragKonstr();
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TOgragKonstr& konstr = *catalogue.Items(i);
        const QString konstrKind = m_kinds.value(&konstr);
        // A construction without a kind counts as settled at once and skips the search. After a
        // match the same flag ends the outer loop, since break leaves only the inner one; thus no
        // construction enters two groups.
        bool found = konstrKind.isEmpty();
        for (int g = 0; g < groupCount && !found; ++g)
            for (const char* kind : kGroups[g].kinds)
                if (konstrKind == QString::fromUtf8(kind)) {
                    this->*kGroups[g].area += konstr.enOgrItog.SummS_ch;
                    sums[g] += konstr.enOgrItog.AiRo;
                    // Weights each construction's n by its A/R; nOf divides the weight out again.
                    nSums[g] += konstr.enOgrItog.AiRo * konstr.enOgrItog.nСуммы.N(FSredTZdan, FTempB);
                    found = true;
                    break;
                }
    }
    FGeomObshPlNarOgrKonRas = 0;
    for (const TGroup& group : kGroups)
        FGeomObshPlNarOgrKonRas += this->*group.area;
    // The mean resistance is area over Σ A/R, not an average of the resistances: 300 at R 3 and
    // 100 at R 2 give 400 / (100 + 50) = 2.67, not 2.75. The test for zero avoids a division by
    // zero in groups the building does not have.
    for (int g = 0; g < groupCount - 1; ++g)
        if (this->*kGroups[g].area != 0 && sums[g] != 0)
            this->*kGroups[g].resistance = this->*kGroups[g].area / sums[g];
    // Mean n of a group weighted by A/R: 40 with n 0.5 and 10 with n 1 give (20 + 10) / 50 = 0.6.
    // A group with no constructions gives 1, which leaves a product unchanged. The group is found
    // by its area field, so reordering the table does not disturb the lookup.
    const auto nOf = [&](double P::*aArea) {
        for (int g = 0; g < groupCount; ++g)
            if (kGroups[g].area == aArea && sums[g] != 0)
                return nSums[g] / sums[g];
        return 1.0;
    };
    // All four factors are set on every run, so none carries over from an earlier state of the
    // model.
    m_nWarmAttic = nOf(&P::FGeomPerTeplCherdRas);
    m_nColdAttic = nOf(&P::FGeomCherdPerHolRas);
    m_nTechUnderfloor = nOf(&P::FGeomPerTehPodpolRas);
    m_nBasement = nOf(&P::FGeomPerNeotPodRas);
    TepPolPoGrunt();
    GemPolezPlosh();
    GemPloshKv();
    GemPloshGilPom();
    GemRasPloshObshZdan();
    // The norm's table of low residential buildings is entered with the area the
    // specific consumption is computed for.
    if (FGeomPlKvRas > 0)
        FPloshPom = FGeomPlKvRas;

    addProt(QStringLiteral("Общая площадь наружных ограждающих конструкций здания = ") + F3(FGeomObshPlNarOgrKonRas));
    for (int g = 0; g < groupCount; ++g)
        addProt(QString::fromUtf8(kAreaCaptions[g]) + F3(this->*kGroups[g].area));
    for (int g = 0; g < groupCount; ++g)
        addProt(QString::fromUtf8(kResistanceCaptions[g]) + F3(this->*kGroups[g].resistance));
    addProt(QStringLiteral("Расчетная площадь (общественных зданий) = ") + F3(FGeomRasPlObshZdanRas));
    addProt(QStringLiteral("Площадь жилых помещений = ") + F3(FGeomPlGilPomRas));
    addProt(QStringLiteral("Полезная площадь (общественных зданий) = ") + F3(FGeomPolezPlRas));
    addProt(QStringLiteral("Площадь квартир = ") + F3(FGeomPlKvRas));

    // The volume is checked before GemPokazKomp divides by it, so the warning comes ahead of a
    // missing compactness.
    GemOtoplObem();
    GemKofOstZdan();
    GemKofOstZdanRas();
    GemPokazKompNorm();
    GemPokazKomp();

    // The thermal steps run while the kinds are still held, so a call to EnvelopeKinds within them
    // costs no new search.
    NormTeplPok();
    KratnVozd();
    Paht();
    Kmtr();
    KmtrNorm();
    Kminf();
    Km();
    Qh();
    Qint();
    KofAutoreg();
    Qs();
    Qhu();
    qhdes();
    qhreq();
    TochkaRosi();
    AnalisKlasEnef();

    // The recommendation and the conformity check below both take the class from
    // FKomplKlasEnEfNorm, so they stand after AnalisKlasEnef.
    FUkazRekom = GetUkazClassEn(FKomplKlasEnEfNorm);
    GetOkonEtaj();
    SootvProektZdan(FKomplKlasEnEfNorm);

    // Without linked grids the results remain in the fields and the protocol, so the calculation
    // also runs with no window.
    if (Grids) {
        LoadInTable();
        ChangeNulForNil();
    }
}
