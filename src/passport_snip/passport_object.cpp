// The passport object, the wizard data and their copy rules; the unit state shared by
// every passport object of the process.
#include "passport_snip/energo_pasp.h"

#include <QDir>

#include <algorithm>

#include "model/constructions.h"
#include "platform/folders.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"

namespace {

// One instance for the process: a change made for one passport is seen by the others.
TEnergoPaspUnitState g_unitState;

} // namespace

// Hands out the object itself, not a copy, so callers read and write the shared state directly.
TEnergoPaspUnitState& EnergoPaspUnitState()
{
    return g_unitState;
}

// Clears these flags alone and keeps the rest of the state, such as PolpogruntuOgr. A new warning
// flag has to be added here by hand.
void ResetEnergoPaspWarnings()
{
    g_unitState.TeplCherdAsked = false;
    g_unitState.TehpodpolAsked = false;
    g_unitState.OtopObWarned = false;
    g_unitState.NaznachWarned = false;
    g_unitState.TipZdanWarned = false;
    g_unitState.KminfWarned = false;
}

// Replaces the whole state with a fresh one, warning flags included, so new members are covered
// without a change here.
void ResetEnergoPaspUnitState()
{
    g_unitState = TEnergoPaspUnitState {};
}

// Reads the number in front of the first dot: "10. text" gives 10. The digits must start the
// string, so a leading blank gives -1.
int NaznachNumber(const QString& aNaznach)
{
    int i = 0;
    while (i < aNaznach.size() && aNaznach[i] >= QLatin1Char('0') && aNaznach[i] <= QLatin1Char('9'))
        ++i;
    // One to four digits followed directly by a dot are accepted; "12" without a dot and "12345."
    // both give -1. The length limit also keeps toInt within range, and the size test guards the
    // access to aNaznach[i].
    if (i == 0 || i > 4 || i >= aNaznach.size() || aNaznach[i] != QLatin1Char('.'))
        return -1;
    return aNaznach.left(i).toInt();
}

// The -1 of NaznachNumber falls through to None, as does any number above 10.
TNaznachGroup NaznachGroup(int aNumber)
{
    if (aNumber >= 0 && aNumber <= 3)
        return TNaznachGroup::A;
    if (aNumber >= 4 && aNumber <= 7)
        return TNaznachGroup::B;
    switch (aNumber) {
    case 8: return TNaznachGroup::W;
    case 9: return TNaznachGroup::P;
    case 10: return TNaznachGroup::H;
    default: return TNaznachGroup::None;
    }
}

// A text without a valid number also gets klt8, so the caller always receives a period.
TKlTempProdolOtopPerIndex SnipHeatingPeriod(const QString& aNaznach)
{
    switch (NaznachNumber(aNaznach)) {
    case 2: // preschool
    case 3: // medical, boarding home
        return TKlTempProdolOtopPerIndex::klt10;
    default: return TKlTempProdolOtopPerIndex::klt8;
    }
}

// Gives no result when the record has no days for the period, so the caller can tell missing data
// from real values.
std::optional<TSnipClimate> SnipClimate(const TFullKlimData& aRecord, const QString& aNaznach)
{
    // The same period selects both the days and the mean temperature; taken from different periods
    // they would not belong together.
    const TKlTempProdolOtopPerIndex period = SnipHeatingPeriod(aNaznach);
    const int days = aRecord.ПродолжительностьПериода(period);
    if (days <= 0)
        return std::nullopt;
    TSnipClimate result;
    result.tempB = aRecord.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092);
    result.otopper = days;
    result.tempOtpPer = aRecord.ТемператураОтопитПериода(period);
    return result;
}

// A null source leaves the target as it is. The fields are listed one by one, so a new one must be
// added here or it is lost in the copy.
void TMasterEn::Assign(const TMasterEn* aSourse)
{
    if (!aSourse)
        return;
    const TMasterEn& s = *aSourse;
    FKofEfAvtoreg = s.FKofEfAvtoreg;
    FTipZdanRash = s.FTipZdanRash;
    FEnUdBitTeplRas = s.FEnUdBitTeplRas;
    FTempB = s.FTempB;
    FOtopper = s.FOtopper;
    FtempOtpPer = s.FtempOtpPer;
    FFunkRameshZastr = s.FFunkRameshZastr;
    FFunkKonstrResh = s.FFunkKonstrResh;
    FTeplKratVozdhoobRas = s.FTeplKratVozdhoobRas;
    FTeplKratVozdhoob50Ras = s.FTeplKratVozdhoob50Ras;
    FSredTZdan = s.FSredTZdan;
    FRasTempTeplCherd = s.FRasTempTeplCherd;
    // RasTempTehpodpol and FRasTempTehpodpol are two separate fields, and both are copied.
    RasTempTehpodpol = s.RasTempTehpodpol;
    FFunkNaznach = s.FFunkNaznach;
    FKofUchetaNorm = s.FKofUchetaNorm;
    FRasTempTehpodpol = s.FRasTempTehpodpol;
    FKonsrOcobZdan = s.FKonsrOcobZdan;
    FNaznach = s.FNaznach;
    FDopVvod2PloshEtaj = s.FDopVvod2PloshEtaj;
    FPathSunBase = s.FPathSunBase;
    FKofSnigTeplpost = s.FKofSnigTeplpost;
    FOtopObem = s.FOtopObem;
    FOtnvlVozVpom = s.FOtnvlVozVpom;
    FPol1 = s.FPol1;
    FPol2 = s.FPol2;
    FPol3 = s.FPol3;
    FPol4 = s.FPol4;
    FPolR1 = s.FPolR1;
    FPolR2 = s.FPolR2;
    FPolR3 = s.FPolR3;
    FPolR4 = s.FPolR4;
    FC = s.FC;
    FCVCZ = s.FCVCZ;
    FVZ = s.FVZ;
    FUVUZ = s.FUVUZ;
    FU = s.FU;
    FGorPol = s.FGorPol;
    FKoment = s.FKoment;
    Fh = s.Fh;
    FDopPotForOrient = s.FDopPotForOrient;
    FMans = s.FMans;
    FVidZdan = s.FVidZdan;
    FKolKvartir = s.FKolKvartir;
    FNameSunrad = s.FNameSunrad;
    FVent = s.FVent;
    Flv = s.Flv;
    FNv = s.FNv;
    FRowCount = s.FRowCount;
    FCount = s.FCount;
    // Fresh copies: the source keeps its own records.
    std::vector<std::pair<QString, std::unique_ptr<TZorvan_Energo_Okn>>> copies;
    // The smaller of FCount and the real list size: with FCount 5 and 3 records, 3 are copied and
    // the index stays inside the list. A count of 0 or less copies none.
    const int count = std::min<int>(s.FCount, static_cast<int>(s.Zorvan_Energo_Okn_List.size()));
    // Each copied entry must hold a record, as the pointer is dereferenced. The copies are named
    // by their index, "0", "1" and so on; the source's names are not carried over.
    for (int i = 0; i < count; ++i)
        copies.emplace_back(
            QString::number(i), std::make_unique<TZorvan_Energo_Okn>(*s.Zorvan_Energo_Okn_List[i].second));
    // The old records are released only now, after the copies are complete, so assigning an object
    // to itself does not destroy the records being read.
    Zorvan_Energo_Okn_List = std::move(copies);
    FDataYear = s.FDataYear;
    FCalendarDataYear = s.FCalendarDataYear;
}

// The wizard data exist from the start. The old-file check relies on that: it builds a scratch
// passport with a null aZorvan_Obj and reads into its FMasterEn.
TZorvan_Enrgo_Pasp::TZorvan_Enrgo_Pasp(TZorvan* aZorvan_Obj)
    : Zorvan_Obj(aZorvan_Obj)
    , FMasterEn(std::make_unique<TMasterEn>())
{
}

TZorvan_Enrgo_Pasp::~TZorvan_Enrgo_Pasp() = default;

// Copies passport values only. Zorvan_Obj, Grids and FMasterEn remain the target's own; wizard
// data are copied by TMasterEn::Assign.
void TZorvan_Enrgo_Pasp::Assign(const TZorvan_Enrgo_Pasp& aSourse)
{
    if (&aSourse == this)
        return;
    NameProjekt = aSourse.NameProjekt;
    FDate = aSourse.FDate;
    FKomplNormIstochnik = aSourse.FKomplNormIstochnik;
    FAdrZdan = aSourse.FAdrZdan;
    FRazRabotchik = aSourse.FRazRabotchik;
    FAdrRazrabot = aSourse.FAdrRazrabot;
    FShifrProekta = aSourse.FShifrProekta;
    FFunkRameshZastr = aSourse.FFunkRameshZastr;
    FFunkKonstrResh = aSourse.FFunkKonstrResh;
    FFunkNaznach = aSourse.FFunkNaznach;
    FFunkTip = aSourse.FFunkTip;
    FSredTZdan = aSourse.FSredTZdan;
    FTempB = aSourse.FTempB;
    FRasTempTeplCherd = aSourse.FRasTempTeplCherd;
    FRasTempTehpodpol = aSourse.FRasTempTehpodpol;
    FOtopper = aSourse.FOtopper;
    FtempOtpPer = aSourse.FtempOtpPer;
    FGsop = aSourse.FGsop;
// The three macros turn the included field list into assignments, so they must be defined before
// the include. They are undefined afterwards so that the names can be given another meaning
// elsewhere.
#define ZORVAN_PASP_TRIPLE(name)                                                                                       \
    F##name##Norm = aSourse.F##name##Norm;                                                                             \
    F##name##Ras = aSourse.F##name##Ras;                                                                               \
    F##name##Fakt = aSourse.F##name##Fakt;
#define ZORVAN_PASP_KOF(name)                                                                                          \
    F##name##Norm = aSourse.F##name##Norm;                                                                             \
    F##name##Fakt = aSourse.F##name##Fakt;
// Plain assignment works for a numeric norm and a text norm alike, so one expansion serves both.
#define ZORVAN_PASP_TEXT(name) ZORVAN_PASP_KOF(name)
#include "passport_snip/energo_pasp_fields.inc"
#undef ZORVAN_PASP_TRIPLE
#undef ZORVAN_PASP_KOF
#undef ZORVAN_PASP_TEXT
    // These names carry the 2 after Norm and Fakt, which the macros cannot form, so they are
    // written out.
    FKomplRasUdRasNorm2 = aSourse.FKomplRasUdRasNorm2;
    FKomplRasUdRasFakt2 = aSourse.FKomplRasUdRasFakt2;
    FKomplNormUdRashNorm2 = aSourse.FKomplNormUdRashNorm2;
    FKomplNormUdRashFakt2 = aSourse.FKomplNormUdRashFakt2;
    FUkazRekom = aSourse.FUkazRekom;
    FUkazPaspZapoln = aSourse.FUkazPaspZapoln;
    FUkazOrganizac = aSourse.FUkazOrganizac;
    FUkazAddPhone = aSourse.FUkazAddPhone;
    FUkazOtvIsp = aSourse.FUkazOtvIsp;
}

// Moves the wizard's values into the passport, overwriting what is there. FMasterEn must exist,
// since it is dereferenced without a test.
void TZorvan_Enrgo_Pasp::LoadInZorvan_Energo_paspDataMaster()
{
    const TMasterEn& m = *FMasterEn;
    FTempB = m.FTempB;
    FOtopper = m.FOtopper;
    FtempOtpPer = m.FtempOtpPer;
    FVent = m.FVent;
    Flv = m.Flv;
    FNv = m.FNv;
    FEnUdBitTeplRas = m.FEnUdBitTeplRas;
    FFunkRameshZastr = m.FFunkRameshZastr;
    FFunkKonstrResh = m.FFunkKonstrResh;
    // Goes to the separate FTeplKratVozdhoobRasZad, so the value shown in grid row 38 is not
    // touched; the next line does write the field shown in row 39.
    FTeplKratVozdhoobRasZad = m.FTeplKratVozdhoobRas;
    FTeplKratVozdhoob50Ras = m.FTeplKratVozdhoob50Ras;
    // Three values change names on the way: this one, FTeplKratVozdhoobRas above and
    // FDopVvod2PloshEtaj, which becomes FPloshPom.
    FGeomOtopObRas = m.FOtopObem;
    FSredTZdan = m.FSredTZdan;
    FRasTempTeplCherd = m.FRasTempTeplCherd;
    FRasTempTehpodpol = m.FRasTempTehpodpol;
    FFunkNaznach = m.FFunkNaznach;
    FKofUchetaNorm = m.FKofUchetaNorm;
    FDataYear = m.FDataYear;
    FPloshPom = m.FDopVvod2PloshEtaj;
}

// The text enters the protocol as markup, so callers must escape outside text such as file names.
void TZorvan_Enrgo_Pasp::addRed(const QString& aText)
{
    addProt(QStringLiteral("<font color=\"#FF0000\">") + aText + QStringLiteral("</font>"));
}

void TZorvan_Enrgo_Pasp::warnOnce(bool& aShown, const QString& aText)
{
    if (aShown)
        return;
    // Set before the dialog opens, so a call with the same flag while it is open returns at once.
    // The protocol line is likewise written once, until the flag is cleared.
    aShown = true;
    zorvan::TaskDialogRequest request;
    request.title = QStringLiteral("Энергопаспорт. Расчет...");
    request.content = aText;
    request.buttons = {QStringLiteral("Продолжить")};
    request.icon = zorvan::MessageKind::Warning;
    zorvan::UserInteraction().TaskDialog(request);
    addRed(aText);
}

// Norms are kept as text, so 2.34567 is stored as "2.346" and later comparisons use the rounded
// number.
void TZorvan_Enrgo_Pasp::setNorm(QString& aField, double aValue)
{
    aField = zorvan::FormatFloat(QStringLiteral("0.000"), aValue);
}

QString TZorvan_Enrgo_Pasp::GetUserPath()
{
    const QString path = zorvan::Folder(zorvan::FolderKind::Documents) + QStringLiteral("/Kelmar/Zorvan/Pasport/");
    // Creates missing parent folders too, and an existing folder is no error. The returned path
    // ends in a slash, so a file name can be appended directly.
    QDir().mkpath(path);
    return path;
}
