// The values of the SNiP passport's printed forms, taken from the passport's fields
// as the window last read them back; no calculation step runs again for a report.
#include "passport_snip/passport_reports.h"

#include "model/constructions.h"
#include "model/paths.h"
#include "platform/folders.h"
#include "platform/text_format.h"

namespace {

using P = TZorvan_Enrgo_Pasp;

// The pattern goes through Latin-1, which is enough while patterns hold only ASCII signs such as
// "0.###"; a pattern with Cyrillic text in it would come out garbled.
QString Fmt(const char* aPattern, double aValue)
{
    return zorvan::FormatFloat(QString::fromLatin1(aPattern), aValue);
}

// One line of the form with its normative, calculated and actual columns: three memo names, and
// pointers to the passport members that fill them. Only the calculated value is a number and needs
// the pattern; the other two are texts and print as stored. Member pointers let one constant table
// serve whichever passport is passed in.
struct TMemoTriple {
    const char* norm;
    const char* ras;
    const char* fakt;
    QString P::*normField;
    double P::*rasField;
    QString P::*faktField;
    const char* pattern;
};
// Builds a row from the common stem of three fields: GeomSten becomes FGeomStenNorm, FGeomStenRas
// and FGeomStenFakt. The row compiles only if the passport has all three with the types
// TMemoTriple expects, so a value without a normative or actual field has to be set outside this
// table.
#define M(n, r, f, name, pattern)                                                                                      \
    {                                                                                                                  \
        n, r, f, &P::F##name##Norm, &P::F##name##Ras, &P::F##name##Fakt, pattern                                       \
    }
// The memo names must match the template letter for letter, case included, because
// SnipAppendixDSource builds its source with exact names. Areas and the heated volume print with
// one decimal, ratios, resistances and energy values with up to three.
const TMemoTriple kTriples[] = {
    M("Memo74", "mSAllP", "mSAllF", GeomObshPlNarOgrKon, "0.#"),
    M("Memo82", "mSWallP", "mSWallF", GeomSten, "0.#"),
    M("Memo86", "mSWindP", "mSWindF", GeomOkoBalkDver, "0.#"),
    M("Memo90", "mSWitrdP", "mSWitrdF", GeomVitagei, "0.#"),
    M("Memo94", "mSFonP", "mSFonF", GeomFonar, "0.#"),
    M("Memo197", "mSDoorP", "mSDoorF", GeomVhDverVorot, "0.#"),
    M("Memo201", "mSPoktP", "mSPoktF", GeomPokr, "0.#"),
    M("Memo205", "mSCherdPerekP", "mSCherdPerekF", GeomCherdPerHol, "0.#"),
    M("Memo209", "mSCherdPerekTeplP", "mSCherdPerekTeplF", GeomPerTeplCherd, "0.#"),
    M("Memo214", "mSPerekTehPodplP", "mSPerekTehPodplF", GeomPerTehPodpol, "0.#"),
    M("Memo221", "Memo222", "Memo233", GeomPerNeotPod, "0.#"),
    M("Memo225", "mSProezdP", "mSProezdF", GeomPerProezd, "0.#"),
    M("Memo229", "mSPolGruntP", "mSPolGruntF", GeomPolGrunt, "0.#"),
    M("Memo235", "mSRoomsP", "mSRoomsF", GeomPlKv, "0.#"),
    M("Memo241", "Memo242", "Memo243", GeomPolezPl, "0.#"),
    M("Memo247", "mSPloshJilP", "mSPloshJilF", GeomPlGilPom, "0.#"),
    M("Memo253", "mSPloshOZP", "mSPloshOZF", GeomRasPlObshZdan, "0.#"),
    M("Memo259", "mOtObP", "mOtObF", GeomOtopOb, "0.#"),
    M("Memo265", "mKoefOstP", "mKoefOstF", GeomKofOst, "0.###"),
    M("Memo271", "mPokazKomZdanP", "mPokazKomZdanF", GeomPokKomp, "0.###"),
    M("mPrivSoprNarWallAllN", "mPrivSoprNarWallAllP", "mPrivSoprNarWallAllF", TeplSten, "0.###"),
    M("mPrivSoprNarWinAllN", "mPrivSoprNarWinAllP", "mPrivSoprNarWinAllF", TeplOkonBalDver, "0.###"),
    M("mPrivSoprNarVitrAllN", "mPrivSoprNarVitrAllP", "mPrivSoprNarVitrAllF", TeplVitragei, "0.###"),
    M("mPrivSoprNarFonAllN", "mPrivSoprNarFonAllP", "mPrivSoprNarFonAllF", TeplFonar, "0.###"),
    M("mPrivSoprVhodDverN", "mPrivSoprVhodDverP", "mPrivSoprVhodDverF", TeplVhDverVorot, "0.###"),
    M("mPrivSoprPokrN", "mPrivSoprPokrP", "mPrivSoprPokrF", TeplPokrSovm, "0.###"),
    M("mPrivCherPerN", "mPrivCherPerP", "mPrivCherPerF", TeplCherdPerHol, "0.###"),
    M("mPrivTeplCherPerN", "mPrivTeplCherPerP", "mPrivTeplCherPerF", TeplPerTeplCherd, "0.###"),
    M("mPrivTehPodN", "mPrivTehPodP", "mPrivTehPodF", TeplPerTehpodpol, "0.###"),
    M("Memo165", "Memo166", "Memo167", TeplPerNeotPodv, "0.###"),
    M("mPrivProezdN", "mPrivProezdP", "mPrivProezdF", TeplPerProezd, "0.###"),
    M("mPrivPolN", "mPrivPolP", "mPrivPolF", TeplPolGrunt, "0.###"),
    M("Memo183", "Memo184", "Memo185", TeplPrivKofTepl, "0.###"),
    M("mSredKratnN", "mSredKratnP", "mSredKratnF", TeplKratVozdhoob, "0.###"),
    M("Memo282", "Memo283", "Memo284", TeplKratVozdhoob50, "0.###"),
    M("Memo288", "Memo289", "Memo290", TeplUslovKof, "0.###"),
    M("mObKoefTeplPerN", "mObKoefTeplPerP", "mObKoefTeplPerF", TeplObshKof, "0.###"),
    M("Memo153", "Memo154", "Memo155", EnObshPoter, "0.###"),
    M("mUdBitTeplVidN", "mUdBitTeplVidP", "mUdBitTeplVidF", EnUdBitTepl, "0.###"),
    M("Memo298", "Memo299", "Memo300", EnBitTeplop, "0.###"),
    M("Memo304", "Memo305", "Memo306", EnTeplSoln, "0.###"),
    M("Memo310", "Memo311", "Memo312", EnPotrTeplEn, "0.###"),
};
#undef M

// Here the types are the other way round from TMemoTriple: the normative column is a number,
// formatted with "0.###" when it is printed, and the actual column is a text. A row may have no
// actual column; then both fakt and faktField are null.
struct TMemoKof {
    const char* norm;
    const char* fakt;
    double P::*normField;
    QString P::*faktField;
};
// The fields ending in 2 hold the same consumption in the other unit: SnipNoteSource takes the
// plain ones when the class is per square metre and the ones with 2 when it is per cubic metre.
// The row mKoefUchDopPoterN has no actual column, so a loop over this table must test fakt before
// it follows faktField.
const TMemoKof kKofs[] = {{"Memo329", "Memo335", &P::FKofRasKofNorm, &P::FKofRasKofFakt},
    {"mKoefAvtoRegN", "mKoefAvtoRegF", &P::FKofKofAfNorm, &P::FKofKofAfFakt},
    {"Memo339", "Memo340", &P::FKofRasKofPokvarNorm, &P::FKofRasKofPokvarFakt},
    {"Memo42", "Memo350", &P::FKofUchetaNorm, &P::FKofUchetaFakt},
    {"mKoefUchDopPoterN", nullptr, &P::FKofUchetaDopNorm, nullptr},
    {"Memo359", "Memo360", &P::FKomplRasUdRasNorm, &P::FKomplRasUdRasFakt},
    {"Memo27", "Memo30", &P::FKomplRasUdRasNorm2, &P::FKomplRasUdRasFakt2},
    {"Memo364", "Memo365", &P::FKomplNormUdRashNorm, &P::FKomplNormUdRashFakt},
    {"Memo34", "Memo38", &P::FKomplNormUdRashNorm2, &P::FKomplNormUdRashFakt2}};

// Texts that need no formatting. They still go through Memo, so a field holding exactly "0" is
// left out like a zero number.
struct TMemoText {
    const char* name;
    QString P::*field;
};
const TMemoText kTexts[]
    = {{"mDate", &P::FDate}, {"mAdress", &P::FAdrZdan}, {"mRazr", &P::FRazRabotchik}, {"mAddrRazr", &P::FAdrRazrabot},
        {"mShifrPr", &P::FShifrProekta}, {"mNaznach", &P::FFunkNaznach}, {"mRazmesh", &P::FFunkRameshZastr},
        {"mKonstrResh", &P::FFunkKonstrResh}, {"mTip", &P::FFunkTip}, {"mtTehPod", &P::FRasTempTehpodpol},
        {"mtCherd", &P::FRasTempTeplCherd}, {"Memo369", &P::FKomplKlasEnEfNorm}, {"Memo370", &P::FKomplKlasEnEfFakt},
        {"Memo374", &P::FKomplSootNorm}, {"Memo375", &P::FKomplSootFakt}, {"Memo379", &P::FKomplDorabatNorm},
        {"Memo380", &P::FKomplDorabatFakt}, {"Memo383", &P::FUkazRekom}, {"Memo388", &P::FUkazPaspZapoln},
        {"Memo389", &P::FUkazOrganizac}, {"Memo390", &P::FUkazAddPhone}, {"Memo391", &P::FUkazOtvIsp}};

// A memo keeps its template text for a value of "0".
void Memo(zorvan::ReportSource& aSource, const char* aName, const QString& aValue)
{
    // The test is on the finished text, so a number that its pattern rounds to "0", such as 0.04
    // under "0.#", also leaves the template's text in place. An empty text is not "0" and does get
    // set.
    if (aValue != QStringLiteral("0"))
        aSource.SetVariable(QString::fromLatin1(aName), aValue);
}

// Picks the design norms quoted in the note by the building's purpose. Every branch returns
// exactly three entries, padded with empty strings, because SnipNoteSource reads indexes 0 to 2
// without looking at the size; a new case has to keep that length.
QStringList NormDocuments(const TZorvan_Enrgo_Pasp& p)
{
    const QString gost
        = QStringLiteral("ГОСТ 30494-96 \"Здания жилые и общественные. Параметры микроклимата в помещениях\"");
    const int purpose = NaznachNumber(p.MasterEn()->FNaznach);
    // Without a building the height counts as 0, so a residential passport that is not a
    // one-family house then gets the norm for blocks of flats, not the high-rise one.
    const double height = p.Zorvan_Obj ? p.Zorvan_Obj->ВысотаЗданияСтроительная() : 0;
    switch (purpose) {
    case 0:
        // This test has to come before the height: a one-family house or one with FMans set takes
        // its own norm however high it is.
        if (p.MasterEn()->FMans || p.OneFamilyHouse())
            return {QStringLiteral("СНиП 31-02-2001 \"Дома жилые одноквартирные\""), gost, QString()};
        // The limit belongs to the lower group: 75 m still gives SNiP 31-01-2003, 75.1 m gives the
        // high-rise norm.
        if (height <= 75)
            return {QStringLiteral("СНиП 31-01-2003 \"Здания жилые многоквартирные\""), gost, QString()};
        return {QStringLiteral("ТСН 31-332-2006 \"Жилые и общественные высотные здания\""), gost, QString()};
    case 1:
    case 2:
    case 3:
    case 5: return {QStringLiteral("СНиП 31-06-2009 \"Общественные здания и сооружения\""), gost, QString()};
    case 4: return {QStringLiteral("СП 31-112-2004 \"Физкультурно-спортивные залы\""), gost, QString()};
    case 6:
        // The one purpose with two building norms, so the GOST on indoor climate moves to the
        // third place instead of the second.
        return {QStringLiteral("СНиП 2.09.04-87* \"Административные и бытовые здания\""),
            QStringLiteral("СНиП 31-05-2003 \"Общественные здания административного назначения\""), gost};
    case 7:
    case 9:
    case 10: return {QStringLiteral("СНиП 31-03-2001 \"Производственные здания\""), QString(), QString()};
    case 8: return {QStringLiteral("СП 31-113-2004 \"Бассейны для плавания\""), gost, QString()};
    // A purpose number outside 0 to 10 gives three empty texts, so the variables Ob1 to Ob3 are
    // still set.
    default: return {QString(), QString(), QString()};
    }
}

} // namespace

// Fills appendix D from the tables above and then from the values that do not fit them. Nearly
// everything goes through Memo, so a zero leaves the template's own text standing; the two dashes
// near the end are set directly, since they replace just such a zero.
zorvan::ReportSource SnipAppendixDSource(const TZorvan_Enrgo_Pasp& p)
{
    zorvan::ReportSource source(zorvan::ReportNameCase::Exact);
    for (const TMemoText& t : kTexts)
        Memo(source, t.name, p.*t.field);
    // Temperatures as the window shows them: a mean of -2,8 printed as -3 would not give
    // the degree-days printed beside it.
    Memo(source, "mTn", Fmt("0.#", p.FTempB));
    Memo(source, "mtns", Fmt("0.#", p.FtempOtpPer));
    Memo(source, "mProdOP", Fmt("0", p.FOtopper));
    Memo(source, "mGsop", Fmt("0", p.FGsop));
    Memo(source, "mtv", Fmt("0.#", p.FSredTZdan));
    for (const TMemoTriple& t : kTriples) {
        Memo(source, t.norm, p.*t.normField);
        // The calculated column goes through Memo after formatting, so an element the building
        // lacks, with an area of 0, keeps the template's text instead of printing a zero.
        Memo(source, t.ras, Fmt(t.pattern, p.*t.rasField));
        Memo(source, t.fakt, p.*t.faktField);
    }
    // The envelope's reduced resistance: its calculated value only; its normative and
    // actual texts have no field of their own in the form.
    Memo(source, "mPrivSoprNarOgrAllP", Fmt("0.###", p.FTeplPrivSoprNarOgrRas));
    // The floors' sum is not stored with the passport: after reopening it comes from the
    // model as the calculation took it, so the pages print the same before and after.
    Memo(source, "mSFloorsP", Fmt("0.#", p.FGeomSFloorsP != 0 ? p.FGeomSFloorsP : p.SumOfFloorAreas()));
    Memo(source, "mSFloorsF", Fmt("0.#", p.FGeomSFloorsF));
    for (const TMemoKof& k : kKofs) {
        Memo(source, k.norm, Fmt("0.###", p.*k.normField));
        // The name is tested because following a null member pointer is undefined; the row without
        // an actual column stops here.
        if (k.fakt)
            Memo(source, k.fakt, p.*k.faktField);
    }
    // The norm gives low houses their value per m² only: the other unit says it has none.
    if (p.FKomplNormUdRashNorm2 == 0 && p.FKomplNormUdRashNorm > 0)
        source.SetVariable(QStringLiteral("Memo34"), QStringLiteral("—"));
    // The mirror case: with 0 per m² and 29 per m³, Memo34 prints 29 and Memo364 the dash. This
    // must stay after the loop over kKofs, which sets both memos from the same fields. When both
    // values are 0 neither gets a dash and both keep the template's text.
    if (p.FKomplNormUdRashNorm == 0 && p.FKomplNormUdRashNorm2 > 0)
        source.SetVariable(QStringLiteral("Memo364"), QStringLiteral("—"));
    Memo(source, "mNormIst", p.FKomplNormIstochnik);
    return source;
}

// Fills the explanatory note. Unlike appendix D it sets zeros and empty texts too, so that the
// template can test them, and its names ignore case: a new name that differs from an old one only
// in case, such as "K" beside "k", would be the same variable. The passport must have its
// MasterEn, which is dereferenced at once.
zorvan::ReportSource SnipNoteSource(const TZorvan_Enrgo_Pasp& p)
{
    zorvan::ReportSource source(zorvan::ReportNameCase::IgnoreCase);
    const TMasterEn& m = *p.MasterEn();
    auto text = [&source](const char* aName, const QString& aValue) {
        source.SetVariable(QString::fromLatin1(aName), aValue);
    };
    // Hands the value over as a number, unrounded, where f3 hands over a text already rounded to
    // three decimals. Switching a variable from one to the other changes both its type and its
    // digits in the template.
    auto number
        = [&source](const char* aName, double aValue) { source.SetVariable(QString::fromLatin1(aName), aValue); };
    auto f3 = [&source](const char* aName, double aValue) {
        source.SetVariable(QString::fromLatin1(aName), Fmt("0.###", aValue));
    };
    const QStringList documents = NormDocuments(p);
    text("Ob1", documents[0]);
    text("Ob2", documents[1]);
    text("Ob3", documents[2]);
    // The clauses of the heading say what the project holds; the template leaves out an
    // empty one.
    text("Osn", !p.FShifrProekta.trimmed().isEmpty() ? p.FShifrProekta : p.NameProjekt);
    // Trimming serves only the test: a field of blanks falls back to the developer's name, while a
    // filled one is printed with its blanks as stored.
    text("razr", !p.FUkazOtvIsp.trimmed().isEmpty() ? p.FUkazOtvIsp : p.FRazRabotchik);
    text("date", p.FDate);
    text("NormSource", p.FKomplNormIstochnik);
    number("sredtzdan", p.FSredTZdan);
    number("tint", p.FSredTZdan);
    text("gorod", p.Zorvan_Obj ? p.Zorvan_Obj->FullKlimData()->НаселенныйПункт : QString());
    // The design conditions as the window's grid shows them; a passport read from a file
    // without its window has only the numbers.
    const auto shown = [](const QString& aText, const QString& aNumber) { return aText.isEmpty() ? aNumber : aText; };
    // Computed once because the note uses it under two names, sredtnarvoz and tht, which have to
    // agree.
    const QString tht = shown(p.FSredTempNarVozdOtopPer, Fmt("0.#", p.FtempOtpPer));
    // The fallback here writes FTempB through FloatToStr, without the one-decimal pattern that the
    // two neighbouring values use.
    text("rastnarvoz", shown(p.FRasTempNarVozd, zorvan::FloatToStr(p.FTempB)));
    text("sut", shown(p.FProdOtoplPer, Fmt("0.#", p.FOtopper)));
    text("sredtnarvoz", tht);
    text("tht", tht);
    // The climate's own length of the heating period that applies to the building.
    if (p.Zorvan_Obj)
        number("zht", p.Zorvan_Obj->FullKlimData()->ПродолжительностьПериода(SnipHeatingPeriod(m.FNaznach)));
    number("Gsop", p.FGsop);
    number("Dd", p.FGsop);
    text("Rsten", p.FTeplStenNorm);
    // The normative resistance of the kind the building has: its roofs are a covering,
    // a cold or a warm attic floor; its lowest floors are over a technical underground
    // or an unheated basement.
    const auto normOf = [](std::initializer_list<std::pair<double, QString>> aKinds) {
        // First pass: the first kind in list order that has both an area and a normative wins.
        // With a covering of area 0 and norm 4.5 and a cold attic of 300 m² and norm 3.9, the
        // result is 3.9.
        for (const auto& [area, norm] : aKinds)
            if (area != 0 && !norm.isEmpty() && norm != QStringLiteral("0"))
                return norm;
        // Second pass, reached when no kind with an area has a normative: areas are ignored and
        // the first normative present is taken. In the same example with both areas 0 the result
        // is 4.5.
        for (const auto& [area, norm] : aKinds)
            if (!norm.isEmpty() && norm != QStringLiteral("0"))
                return norm;
        return QString();
    };
    // The order of the list is the priority when a building has several kinds of roof: covering,
    // then cold attic, then warm attic. Only one normative is printed here; NormList below names
    // them all.
    text("Rpokr",
        normOf({{p.FGeomPokrRas, p.FTeplPokrSovmNorm}, {p.FGeomCherdPerHolRas, p.FTeplCherdPerHolNorm},
            {p.FGeomPerTeplCherdRas, p.FTeplPerTeplCherdNorm}}));
    text("Rteh",
        normOf({{p.FGeomPerTehPodpolRas, p.FTeplPerTehpodpolNorm}, {p.FGeomPerNeotPodRas, p.FTeplPerNeotPodvNorm}}));
    text("Rokn", p.FTeplOkonBalDverNorm);
    QStringList normList;
    const auto listed = [&normList](const char* aLabel, double aArea, const QString& aNorm) {
        // An element enters the list only with both an area and a normative; "0" counts as no
        // normative, as it does in normOf.
        if (aArea != 0 && !aNorm.isEmpty() && aNorm != QStringLiteral("0"))
            normList << QString::fromUtf8(aLabel) + QStringLiteral(" — ") + aNorm;
    };
    listed("стен", p.FGeomStenRas, p.FTeplStenNorm);
    listed("окон и балконных дверей", p.FGeomOkoBalkDverRas, p.FTeplOkonBalDverNorm);
    listed("витражей", p.FGeomVitageiRas, p.FTeplVitrageiNorm);
    listed("фонарей", p.FGeomFonarRas, p.FTeplFonarNorm);
    listed("входных дверей и ворот", p.FGeomVhDverVorotRas, p.FTeplVhDverVorotNorm);
    listed("покрытий", p.FGeomPokrRas, p.FTeplPokrSovmNorm);
    listed("чердачных перекрытий (холодных чердаков)", p.FGeomCherdPerHolRas, p.FTeplCherdPerHolNorm);
    listed("перекрытий теплых чердаков", p.FGeomPerTeplCherdRas, p.FTeplPerTeplCherdNorm);
    listed("перекрытий над техподпольями", p.FGeomPerTehPodpolRas, p.FTeplPerTehpodpolNorm);
    listed("перекрытий над неотапливаемыми подвалами и подпольями", p.FGeomPerNeotPodRas, p.FTeplPerNeotPodvNorm);
    listed("перекрытий над проездами", p.FGeomPerProezdRas, p.FTeplPerProezdNorm);
    // Walls with norm 3.2 and windows with norm 0.54 give "стен — 3.2, окон и балконных дверей —
    // 0.54". With nothing listed the variable is set to an empty text.
    text("NormList", normList.join(QStringLiteral(", ")));
    // Drops the first three characters of the building type and prints the rest; a text of three
    // characters or fewer gives an empty value.
    text("Etaj", m.FTipZdanRash.mid(3));
    text("TipZdan", p.FFunkNaznach);
    // The calculated and the normative specific consumption the class compares, in
    // their unit.
    const bool perArea = p.ClassPerSquareMetre();
    // The power of the metre in the unit: 2 for consumption per m², 3 for per m³. UdRas and qhdes
    // must follow the same flag, or the note would compare values in different units.
    text("qhdim", perArea ? QStringLiteral("2") : QStringLiteral("3"));
    f3("UdRas", perArea ? p.FKomplNormUdRashNorm : p.FKomplNormUdRashNorm2);
    number("PolPoGrunt", p.FTeplPolGruntRas);
    f3("Kmtr", p.FTeplPrivKofTeplRas);
    number("v", p.FGeomOtopObRas);
    f3("Aesum", p.FGeomObshPlNarOgrKonRas);
    f3("ObPlosh", p.FGeomObshPlNarOgrKonRas);
    f3("Paht", p.Paht());
    f3("Pa", p.Paht());
    source.SetVariable(QStringLiteral("ninf"), 0);
    f3("Vkof", m.FKofSnigTeplpost);
    f3("Sigma", p.FKofKofAfNorm);
    f3("Bettah", p.FKofUchetaDopNorm);
    f3("na", p.FTeplKratVozdhoobRas);
    f3("k", p.FKofUchetaNorm);
    f3("Kofuch", p.FKofUchetaNorm);
    f3("Otopl", p.FGeomOtopObRas);
    f3("ResKminf", p.FTeplUslovKofRas);
    number("Km", p.FTeplObshKofRas);
    number("Text", p.FTempB);
    f3("Qh", p.FEnObshPoterRas);
    f3("qi", p.FEnUdBitTeplRas);
    // Area used for "al": purpose 0 takes the living rooms, 1 to 10 the calculated area of a
    // public building, and a number outside that range prints "0". These are the same ranges that
    // NormDocuments tells apart.
    const int purpose = NaznachNumber(m.FNaznach);
    if (purpose == 0)
        f3("al", p.FGeomPlGilPomRas);
    else if (purpose >= 1 && purpose <= 10)
        f3("al", p.FGeomRasPlObshZdanRas);
    else
        text("al", QStringLiteral("0"));
    number("Qint", p.FEnBitTeplopRas);
    number("Qs", p.FEnTeplSolnRas);
    number("Qhu", p.FEnPotrTeplEnRas);
    // The calculated counterpart of UdRas, chosen by the same perArea flag so that both stand in
    // the unit given by qhdim.
    f3("qhdes", perArea ? p.FKomplRasUdRasNorm : p.FKomplRasUdRasNorm2);

    // The thermal paragraphs, each for an envelope part that the building has, one
    // sentence after another.
    QString rich;
    // Returns the paragraph text itself, after adding a separating blank if needed, so "sentence()
    // += ..." starts a new sentence. The first sentence gets no blank in front, and one already
    // ending in a blank gets no second.
    const auto sentence = [&rich]() -> QString& {
        if (!rich.isEmpty() && !rich.endsWith(QLatin1Char(' ')))
            rich += QLatin1Char(' ');
        return rich;
    };
    auto f = [](double aValue) { return Fmt("0.###", aValue); };
    // The norm's symbols: A_F, R_F of the glazing, A_f, R_f of the floors, R_ed of the doors.
    // An element below its normative says so, with the normative the check was made with.
    auto below = [&](double aR, const QString& aNorm) {
        // A normative that cannot be read as a number counts as 0, and then no remark is made.
        const double norm = zorvan::ParseFloat(aNorm).value_or(0);
        // With a normative of 3.5, a resistance of 3.1 gets the remark, while 3.5 does not, and
        // neither does 0, which stands for no calculated value. The remark brings its own leading
        // blank and is appended straight to the text, so it has to be called right after the
        // sentence of its element.
        if (norm > 0 && aR > 0 && aR < norm)
            rich += QStringLiteral(" Ниже нормируемого значения Rreq = ") + aNorm + QStringLiteral(" м2 x°С/Вт.");
    };
    auto glazed = [&](const char* aName, double aArea, double aR, const QString& aNorm) {
        if (aArea != 0)
            sentence() += QString::fromUtf8(aName) + QStringLiteral("(AF = ") + f(aArea)
                + QStringLiteral(
                    " м2 ). Приведенное сопротивление теплопередаче определено по прил. Л СП 23-101-2004 RF = ")
                + f(aR) + QStringLiteral(" м2 x°С/Вт.");
        // The area is tested again so that an element without a sentence does not leave a remark
        // attached to the sentence before it.
        if (aArea != 0)
            below(aR, aNorm);
    };
    // The name is passed twice because it opens the paragraph with a capital and returns in lower
    // case within the sentence. Both texts end with a blank, since what follows is joined on
    // directly.
    auto floor = [&](const char* aName, const char* aWhat, double aArea, double aR, const QString& aNorm) {
        if (aArea == 0)
            return;
        sentence() += QString::fromUtf8(aName) + QStringLiteral("(Af = ") + f(aArea)
            + QStringLiteral(" м2 ). Приведенное сопротивление теплопередаче ") + QString::fromUtf8(aWhat)
            + QStringLiteral("Rf = ") + f(aR) + QStringLiteral(" м2 x°С/Вт.");
        below(aR, aNorm);
    };
    if (p.FGeomStenRas != 0)
        sentence() += QStringLiteral("Наружные стены (Aw = ") + f(p.FGeomStenRas)
            + QStringLiteral(" м2). Приведенное значение сопротивления теплопередаче стены равно Rw = ")
            + f(p.FTeplStenRas) + QStringLiteral(" м2x°С/Вт.");
    if (p.FGeomStenRas != 0)
        below(p.FTeplStenRas, p.FTeplStenNorm);
    glazed("Окна здания ", p.FGeomOkoBalkDverRas, p.FTeplOkonBalDverRas, p.FTeplOkonBalDverNorm);
    glazed("Витражи ", p.FGeomVitageiRas, p.FTeplVitrageiRas, p.FTeplVitrageiNorm);
    glazed("Фонари ", p.FGeomFonarRas, p.FTeplFonarRas, p.FTeplFonarNorm);
    // The formula is only quoted as text; the Red printed after it is the resistance stored in the
    // passport and is not worked out from the formula here.
    if (p.FGeomVhDverVorotRas != 0)
        sentence() += QStringLiteral("Ворота и входные двери (Aed = ") + f(p.FGeomVhDverVorotRas)
            + QStringLiteral(" м2 ). Сопротивление ворот и входных дверей определено по формуле: Red = "
                             "n(tint - text)/dtn*aint     -  (СНиП 23-02-2003 п. 5.7 (3)) Red = ")
            + f(p.FTeplVhDverVorotRas) + QStringLiteral(" м2 x°С/Вт.");
    if (p.FGeomVhDverVorotRas != 0)
        below(p.FTeplVhDverVorotRas, p.FTeplVhDverVorotNorm);
    // The covering and the two attic kinds each have their own sentence and check, so a building
    // with several of them gets one for each, while Rpokr names a single normative.
    if (p.FGeomPokrRas != 0)
        sentence() += QStringLiteral("Покрытие (Aс = ") + f(p.FGeomPokrRas)
            + QStringLiteral(" м2 ). Сопротивление теплопередаче покрытия составило: Rс = ") + f(p.FTeplPokrSovmRas)
            + QStringLiteral(" м2 x°С/Вт.");
    if (p.FGeomPokrRas != 0)
        below(p.FTeplPokrSovmRas, p.FTeplPokrSovmNorm);
    if (p.FGeomCherdPerHolRas != 0)
        sentence() += QStringLiteral("Чердачные перекрытия (холодных чердаков) (Ac = ") + f(p.FGeomCherdPerHolRas)
            + QStringLiteral(
                " м2 ). Приведенное сопротивление теплопередаче чердачных перекрытий (холодных чердаков) Rс = ")
            + f(p.FTeplCherdPerHolRas) + QStringLiteral(" м2 x°С/Вт.");
    if (p.FGeomCherdPerHolRas != 0)
        below(p.FTeplCherdPerHolRas, p.FTeplCherdPerHolNorm);
    if (p.FGeomPerTeplCherdRas != 0)
        sentence() += QStringLiteral("Перекрытия теплых чердаков (Ac = ") + f(p.FGeomPerTeplCherdRas)
            + QStringLiteral(" м2 ). Приведенное сопротивление теплопередаче перекрытия теплых чердаков Rc = ")
            + f(p.FTeplPerTeplCherdRas) + QStringLiteral(" м2 x°С/Вт.");
    if (p.FGeomPerTeplCherdRas != 0)
        below(p.FTeplPerTeplCherdRas, p.FTeplPerTeplCherdNorm);
    floor("Перекрытий над техподпольями ", "перекрытий над техподпольями ", p.FGeomPerTehPodpolRas,
        p.FTeplPerTehpodpolRas, p.FTeplPerTehpodpolNorm);
    floor("Перекрытий над неотапливаемыми подвалами и подпольями ",
        "перекрытий над неотапливаемыми подвалами и подпольями ", p.FGeomPerNeotPodRas, p.FTeplPerNeotPodvRas,
        p.FTeplPerNeotPodvNorm);
    floor("Перекрытий над проездами и эркерми ", "перекрытий над проездами и эркерми ", p.FGeomPerProezdRas,
        p.FTeplPerProezdRas, p.FTeplPerProezdNorm);
    text("Rich20", rich);

    // The floor on the ground by zones and the glazed constructions, as tables.
    auto zones = std::make_shared<zorvan::ReportTableDataSet>(
        QStringLiteral("Cross1"), QStringList {QStringLiteral("Zona"), QStringLiteral("Af"), QStringLiteral("R0")});
    const double areas[] = {m.FPol1, m.FPol2, m.FPol3, m.FPol4};
    const double resistances[] = {m.FPolR1, m.FPolR2, m.FPolR3, m.FPolR4};
    const char* const names[] = {"Зона I", "Зона II", "Зона III", "Зона IV"};
    bool onGround = false;
    // All four zones get a row, also those with area 0, so the table keeps its shape; onGround
    // turns true once a single zone has an area above 0, and from it PolPoGruntEst is set.
    for (int i = 0; i < 4; ++i) {
        zones->AddRow({QString::fromUtf8(names[i]), Fmt("0.###", areas[i]), Fmt("0.###", resistances[i])});
        onGround = onGround || areas[i] > 0;
    }
    // A building without a floor on the ground has nothing to say of its zones.
    text("PolPoGruntEst", onGround ? QStringLiteral("1") : QString());
    source.AddDataSet(zones, zorvan::ReportNameCase::IgnoreCase);
    auto windows = std::make_shared<zorvan::ReportTableDataSet>(QStringLiteral("Cross2"),
        QStringList {QStringLiteral("N"), QStringLiteral("Name"), QStringLiteral("Tf"), QStringLiteral("Kf"),
            QStringLiteral("Vpr"), QStringLiteral("C"), QStringLiteral("CVCZ"), QStringLiteral("VZ"),
            QStringLiteral("UVUZ"), QStringLiteral("U")});
    int n = 0;
    // Rows are numbered from 1 in the order of the list. The cells must stay in the order of the
    // ten column names given above, because nothing but position ties a cell to its column.
    for (const auto& [name, okn] : m.Zorvan_Energo_Okn_List)
        windows->AddRow({++n, okn->FComent, Fmt("0.###", okn->FTf), Fmt("0.###", okn->FKf), Fmt("0.###", okn->FVpr),
            Fmt("0.###", okn->FC), Fmt("0.###", okn->FCVCZ), Fmt("0.###", okn->FVZ), Fmt("0.###", okn->FUVUZ),
            Fmt("0.###", okn->FU)});
    source.AddDataSet(windows, zorvan::ReportNameCase::IgnoreCase);
    return source;
}

// Fills appendix 24 with required and design values side by side. Rows are set only for envelope
// parts the building has, and a variable not set here is absent from the source. The copy gets its
// own passport and MasterEn contents but works with the same building object, so nothing called on
// it here may change the building.
zorvan::ReportSource SnipAppendix24Source(const TZorvan_Enrgo_Pasp& aPasp)
{
    zorvan::ReportSource source(zorvan::ReportNameCase::Exact);
    // The steps that compute run on a copy: the window's passport and protocol stay as
    // they are, and the calculation's step counters are restored afterwards.
    TZorvan_Enrgo_Pasp p(aPasp.Zorvan_Obj);
    p.Assign(aPasp);
    p.MasterEn()->Assign(aPasp.MasterEn());
    // A copy by value, taken before the first computing call. It is put back at the very end, so
    // an early return added in between has to restore it too.
    const TEnergoPaspUnitState saved = EnergoPaspUnitState();
    auto f1 = [&source](const char* aName, double aValue) {
        source.SetVariable(QString::fromLatin1(aName), Fmt("0.#", aValue));
    };
    // Resistances and the transmission coefficient as the window and appendix D show them:
    // a window of 0,54 printed as 0,5 beside its norm of 0,479 is not the value computed.
    auto f3 = [&source](const char* aName, double aValue) {
        source.SetVariable(QString::fromLatin1(aName), Fmt("0.###", aValue));
    };
    // A normative as the passport stores and appendix D prints it.
    auto f3norm = [&source](const char* aName, double aValue) {
        // The zeros in the pattern keep three decimals even when they are zero, where "0.###"
        // drops them: 3.2 prints with the digits 3.200 here and as 3.2 in f3.
        source.SetVariable(QString::fromLatin1(aName), Fmt("0.000", aValue));
    };
    const TSnipKindMap kinds = p.EnvelopeKinds();
    auto has = [&kinds](std::initializer_list<const char*> aKinds) {
        // True as soon as one kind of the building equals one of the wanted names. The comparison
        // is on the whole text, so the names in the calls below must be spelled exactly as the
        // model spells them, abbreviations and full stops included.
        for (const QString& kind : kinds)
            for (const char* wanted : aKinds)
                if (kind == QString::fromUtf8(wanted))
                    return true;
        return false;
    };
    const QString wall = QStringLiteral("Стена наружная");
    const QString window = QStringLiteral("Окно, балконная дв.");
    if (has({"Стена наружная"})) {
        source.SetVariable(QStringLiteral("Memo34"), p.FTeplStenNorm);
        f3("Memo71", p.FTeplStenRas);
        const double g = p.Air(wall);
        f1("Memo142", g);
        // The flow itself is printed even when it is 0, but its reciprocal value needs the guard
        // against division by zero: a flow of 0.5 prints 20, a flow of 0 leaves Memo110 unset.
        if (g != 0)
            f1("Memo110", 10 / g);
    }
    if (has({"Окно, балконная дв."})) {
        source.SetVariable(QStringLiteral("Memo46"), p.FTeplOkonBalDverNorm);
        f3("Memo74", p.FTeplOkonBalDverRas);
        const double g = p.Air(window);
        // For windows only the value 10 / g is printed, in two places of the form, so a flow of 0
        // leaves both unset.
        if (g != 0) {
            f1("Memo178", 10 / g);
            f1("Memo113", 10 / g);
        }
    }
    // Area-weighted resistances: each area over its resistance.
    auto weighted = [](std::initializer_list<std::pair<double, double>> aPairs) -> std::optional<double> {
        double area = 0;
        double weight = 0;
        for (const auto& [a, r] : aPairs) {
            area += a;
            if (a != 0 && r != 0)
                weight += a / r;
        }
        // Example: 100 m² at 4 and 50 m² at 2 give an area of 150 and a weight of 25 + 25 = 50,
        // hence 3, not the plain mean by area of 3.33. With no weight at all there is no result,
        // and the callers leave their variable unset.
        return weight != 0 ? std::optional<double>(area / weight) : std::nullopt;
    };
    // The normatives of a row of several kinds, weighted as the design values beside them:
    // with one kind in the building, the normative appendix D prints for it.
    const auto norm = [](const QString& aText) { return zorvan::ParseFloat(aText).value_or(0); };
    // The kinds decide whether the row applies, the passport's areas how its parts are weighted.
    // With a single roof kind the area cancels out and its own resistance is printed: 200 / (200 /
    // 4.5) = 4.5.
    if (has({"Покрытие (в том числе вентилируемое наружным воздухом)",
            "Перекр. чердачное с кровлей из штучных материалов", "Перекр. чердачное (с кровлей из рулонных материалов)",
            "Перекр. теплого чердака"})) {
        if (const auto r = weighted({{p.FGeomCherdPerHolRas, p.FTeplCherdPerHolRas},
                {p.FGeomPerTeplCherdRas, p.FTeplPerTeplCherdRas}, {p.FGeomPokrRas, p.FTeplPokrSovmRas}}))
            f3("Memo86", *r);
        if (const auto r = weighted({{p.FGeomCherdPerHolRas, norm(p.FTeplCherdPerHolNorm)},
                {p.FGeomPerTeplCherdRas, norm(p.FTeplPerTeplCherdNorm)}, {p.FGeomPokrRas, norm(p.FTeplPokrSovmNorm)}}))
            f3norm("RreqPokr", *r);
    }
    // Outer doors are recognised by their area, not by a kind name, and their normative is set
    // only if it reads as a number other than 0.
    if (p.FGeomVhDverVorotRas != 0) {
        f3("RDoor", p.FTeplVhDverVorotRas);
        if (norm(p.FTeplVhDverVorotNorm) != 0)
            f3norm("RreqDoor", norm(p.FTeplVhDverVorotNorm));
    }
    if (has({"Перекр. над проездом"})) {
        source.SetVariable(QStringLiteral("Memo70"), p.FTeplPerProezdNorm);
        f3("Memo95", p.FTeplPerProezdRas);
    }
    // The passport keeps these seven kinds as only two areas, over technical undergrounds and over
    // unheated basements, so the row is a weighted mean of those two.
    if (has({"Перекр. над холодным (без ограждающих стенок) подпольем",
            "Перекр. над холодным подвалом, сообщающимся с наружным воздухом",
            "Перекр. над холодным (с ограждающими стенками) подпольем",
            "Перекр. над неотапл. подв. со световыми проемами в стенах",
            "Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня земли",
            "Перекр. над неотапл. техническим подпольем, расположенное ниже уровня земли",
            "Перекр. техподполья (технического подвала)"})) {
        if (const auto r = weighted(
                {{p.FGeomPerTehPodpolRas, p.FTeplPerTehpodpolRas}, {p.FGeomPerNeotPodRas, p.FTeplPerNeotPodvRas}}))
            f3("Memo89", *r);
        if (const auto r = weighted({{p.FGeomPerTehPodpolRas, norm(p.FTeplPerTehpodpolNorm)},
                {p.FGeomPerNeotPodRas, norm(p.FTeplPerNeotPodvNorm)}}))
            f3norm("Memo82", *r);
    }
    const QString flatDoor = QStringLiteral("Дверь в квартиру выше первого этажа здания с отапливаемыми ЛК");
    if (has({"Дверь в квартиру выше первого этажа здания с отапливаемыми ЛК"})) {
        const double g = p.Air(flatDoor);
        // As with the walls, the flow is printed even when it is 0 and the value derived from it
        // only when it is not.
        f1("Memo6", g);
        if (g != 0)
            f1("Memo119", 10 / g);
    }
    // The requirement the calculation stored: appendix D and the window print the same.
    source.SetVariable(QStringLiteral("Memo94"), p.FTeplPrivKofTeplNorm);
    f1("Memo61", p.GetNormObobZdan());
    source.SetVariable(QStringLiteral("Memo22"), QString::number(p.Zorvan_Obj ? p.Zorvan_Obj->KolPomZdan() : 0));
    // The coefficient the passport computed, not one recomputed from printed values.
    f3("Memo98", p.FTeplPrivKofTeplRas);
    // Panel joints only where a construction is marked as such.
    bool joints = false;
    // One marked construction is enough. The mark is the construction's Comment, which must equal
    // the text exactly.
    if (p.Zorvan_Obj)
        for (int i = 0; i < p.Zorvan_Obj->AllOgragKonstr()->Count(); ++i)
            joints = joints
                || p.Zorvan_Obj->AllOgragKonstr()->Items(i)->Comment == QStringLiteral("Стыки стеновой панели");
    if (joints)
        if (const double g = p.Air(QStringLiteral("Стыки стеновой панели")); g != 0)
            f1("Memo122", 10 / g);
    f1("Memo125", p.GetNormObobZdan10());

    // AllSquireO is the passport's stored total, not the sum of the groups before it:
    // FGeomVitageiRas and FGeomFonarRas are in none of them.
    f1("StOBDO", p.FGeomStenRas + p.FGeomOkoBalkDverRas + p.FGeomVhDverVorotRas);
    f1("OkBdO", p.FGeomOkoBalkDverRas);
    f1("PokPerO", p.FGeomPokrRas + p.FGeomCherdPerHolRas + p.FGeomPerTeplCherdRas);
    f1("PerNeotO", p.FGeomPerTehPodpolRas + p.FGeomPerNeotPodRas + p.FGeomPerProezdRas + p.FGeomPolGruntRas);
    f1("AllSquireO", p.FGeomObshPlNarOgrKonRas);
    // The windows' share of the facade with the precision appendix D prints its glazing
    // ratio with (the same number where the facade has no glazed walls or skylights).
    const double facade = p.FGeomStenRas + p.FGeomOkoBalkDverRas;
    // Windows of 200 m² and walls of 800 m² give 0.2. Doors are left out of this facade although
    // StOBDO counts them. Without walls and windows the text is empty, which also avoids dividing
    // by zero.
    source.SetVariable(
        QStringLiteral("OtnOkKBl"), facade > 0 ? Fmt("0.###", p.FGeomOkoBalkDverRas / facade) : QString());
    // The function returns a reference to the shared state, so this assignment puts the counters
    // back to what they were before the computing calls.
    EnergoPaspUnitState() = saved;
    return source;
}

// Joins a printed form with the values for it. The form finds its values by variable name, so
// aSource has to come from the function above that was written for that form. The report name is
// passed twice to the request, and the template folders come from the application's base folders.
zorvan::PreparedReport PrepareSnipReport(const QString& aReportName, zorvan::ReportSource& aSource)
{
    return zorvan::PrepareReport(
        zorvan::MakeReportRequest(aReportName, aReportName, TPathForZorvan().BaseFolders(), TAppVer::ReportAuthor()),
        aSource);
}
