// The SNiP passport and its wizard data as attributes of an XML element, and the
// element of the project file that carries both.
//
// The passport reads strictly: a missing or malformed attribute stops the read. The
// wizard data reads tolerantly: missing or empty values are zero. Window records are
// child elements, because one element cannot hold the same attribute names once per
// record; a flat element with a record count (the older form) still reads.
#include "passport_snip/passport_xml.h"

#include <QDate>

#include <algorithm>

#include "passport_snip/energo_pasp.h"
#include "platform/xml.h"

using zorvan::xml::ReadAttribute;
using zorvan::xml::ReadMode;
using zorvan::xml::SetAttribute;

namespace {

// Upper limit for the record count taken from a file, so a damaged number cannot make the reader
// build an endless list.
constexpr int kMaxWindowRecords = 10000;
// Day 0 of the day numbers the date attribute keeps.
const QDate kDayZero(1899, 12, 30);

// The strict reader of the passport's attributes.
class TStrictReader {
public:
    explicit TStrictReader(const pugi::xml_node& aNode)
        : m_node(aNode)
    {
    }
    // A missing attribute comes back from pugixml as an empty handle, which tests false. One that
    // is present but empty passes this check and goes on to the conversion. The message names the
    // attribute, since the user has to know which value to recalculate.
    void require(const char* aName) const
    {
        if (!m_node.attribute(aName))
            throw zorvan::xml::ConversionError(QStringLiteral(
                "В данных энергопаспорта нет значения «%1». Пересчитайте паспорт в Мастере и сохраните его.")
                                                   .arg(QString::fromUtf8(aName)));
    }
    // The check runs before the assignment, so a missing attribute leaves the field as it was;
    // number and flag work the same way.
    void text(const char* aName, QString& aField) const
    {
        require(aName);
        aField = ReadAttribute<QString>(m_node, aName);
    }
    void number(const char* aName, double& aField) const
    {
        require(aName);
        aField = ReadAttribute<double>(m_node, aName);
    }
    void flag(const char* aName, bool& aField) const
    {
        require(aName);
        aField = ReadAttribute<bool>(m_node, aName);
    }

private:
    // A pugixml node is a light handle into its document and owns nothing, so the document must
    // stay alive while the reader is used.
    pugi::xml_node m_node;
};

// Joins base and suffix, so "GeomSten" and "Norm" give "GeomStenNorm". The result is a temporary
// that lasts until the end of the calling expression, long enough for the visitor that takes its
// constData.
QByteArray Name(const char* aBase, const char* aSuffix)
{
    return QByteArray(aBase) + aSuffix;
}

// The indicator bases in the order of the form, each with its members.
using P = TZorvan_Enrgo_Pasp;
// Pointers to members let one loop handle many indicators for any passport object. The calculated
// value is a number, while the normative and actual ones are free text.
struct TTriple {
    const char* base;
    QString P::*norm;
    double P::*ras;
    QString P::*fakt;
};
// TRIPLE(GeomSten) gives the base "GeomSten" with the members FGeomStenNorm, FGeomStenRas and
// FGeomStenFakt. The attribute names thus come from the member names, and renaming a member here
// changes the file format.
#define TRIPLE(name)                                                                                                   \
    {                                                                                                                  \
#name, &P::F##name##Norm, &P::F##name##Ras, &P::F##name##Fakt                                                  \
    }
const TTriple kGeomTriples[] = {TRIPLE(GeomSten), TRIPLE(GeomOkoBalkDver), TRIPLE(GeomVitagei), TRIPLE(GeomFonar),
    TRIPLE(GeomVhDverVorot), TRIPLE(GeomPokr), TRIPLE(GeomCherdPerHol), TRIPLE(GeomPerTeplCherd),
    TRIPLE(GeomPerTehPodpol), TRIPLE(GeomPerNeotPod), TRIPLE(GeomPerProezd), TRIPLE(GeomPolGrunt), TRIPLE(GeomPlKv),
    TRIPLE(GeomPolezPl), TRIPLE(GeomPlGilPom), TRIPLE(GeomRasPlObshZdan), TRIPLE(GeomOtopOb)};
// The order decides how attributes are written; reading goes by name. The first entry has a Geom
// name but belongs to this group, so it is written after the glazing and compactness values.
const TTriple kTeplTriples[]
    = {TRIPLE(GeomObshPlNarOgrKon), TRIPLE(TeplPrivSoprNarOgr), TRIPLE(TeplSten), TRIPLE(TeplOkonBalDver),
        TRIPLE(TeplVitragei), TRIPLE(TeplFonar), TRIPLE(TeplVhDverVorot), TRIPLE(TeplPokrSovm), TRIPLE(TeplCherdPerHol),
        TRIPLE(TeplPerTeplCherd), TRIPLE(TeplPerTehpodpol), TRIPLE(TeplPerNeotPodv), TRIPLE(TeplPerProezd),
        TRIPLE(TeplPolGrunt), TRIPLE(TeplPrivKofTepl), TRIPLE(TeplKratVozdhoob), TRIPLE(TeplKratVozdhoob50)};
const TTriple kEnTriples[] = {TRIPLE(TeplObshKof), TRIPLE(EnObshPoter), TRIPLE(EnUdBitTepl), TRIPLE(EnBitTeplop),
    TRIPLE(EnTeplSoln), TRIPLE(EnPotrTeplEn)};
#undef TRIPLE

// Here the normative value is the number and the actual one is text. Both attribute names are
// stored whole, because not all of them follow the base-and-suffix pattern.
struct TKof {
    const char* norm;
    double P::*normField;
    const char* fakt;
    QString P::*faktField;
};
// Neighbouring string literals merge, so KOF(KofUcheta) gives the names "KofUchetaNorm" and
// "KofUchetaFakt".
#define KOF(name)                                                                                                      \
    {                                                                                                                  \
#name "Norm", &P::F##name##Norm, #name "Fakt", &P::F##name##Fakt                                               \
    }
// The rows ending in 2 are written out by hand: the macro would put the digit before the suffix
// and give "KomplRasUdRas2Norm" instead of "KomplRasUdRasNorm2".
const TKof kKofs[] = {KOF(KofRasKof), KOF(KofRasKofPokvar), KOF(KofKofAf), KOF(KofUcheta), KOF(KofUchetaDop),
    KOF(KomplRasUdRas), {"KomplRasUdRasNorm2", &P::FKomplRasUdRasNorm2, "KomplRasUdRasFakt2", &P::FKomplRasUdRasFakt2},
    KOF(KomplNormUdRash),
    {"KomplNormUdRashNorm2", &P::FKomplNormUdRashNorm2, "KomplNormUdRashFakt2", &P::FKomplNormUdRashFakt2}};
#undef KOF

// Name and member are listed separately because they do not always differ by a leading F:
// NameProjekt has none.
struct TText {
    const char* name;
    QString P::*field;
};
const TText kHeadTexts[] = {{"NameProjekt", &P::NameProjekt}, {"Date", &P::FDate}, {"AdrZdan", &P::FAdrZdan},
    {"RazRabotchik", &P::FRazRabotchik}, {"AdrRazrabot", &P::FAdrRazrabot}, {"ShifrProekta", &P::FShifrProekta},
    {"FunkRameshZastr", &P::FFunkRameshZastr}, {"FunkKonstrResh", &P::FFunkKonstrResh},
    {"FunkNaznach", &P::FFunkNaznach}, {"FunkTip", &P::FFunkTip}};
const TText kTailTexts[] = {{"KomplKlasEnEfNorm", &P::FKomplKlasEnEfNorm},
    {"KomplKlasEnEfFakt", &P::FKomplKlasEnEfFakt}, {"KomplSootNorm", &P::FKomplSootNorm},
    {"KomplSootFakt", &P::FKomplSootFakt}, {"KomplDorabatNorm", &P::FKomplDorabatNorm},
    {"KomplDorabatFakt", &P::FKomplDorabatFakt}, {"UkazRekom", &P::FUkazRekom}, {"UkazPaspZapoln", &P::FUkazPaspZapoln},
    {"UkazOrganizac", &P::FUkazOrganizac}, {"UkazAddPhone", &P::FUkazAddPhone}, {"UkazOtvIsp", &P::FUkazOtvIsp}};

// The passport's attributes in the order of the form; aWrite true writes, false reads.
template <class Visit> void visitPassport(P& p, Visit&& aVisit)
{
    // One walk serves both directions, and the type of the visitor decides whether fields are
    // written to the element or filled from it. A field added here is at once demanded by the
    // strict reader, so files saved earlier would be refused; an optional value belongs outside,
    // as kNormSourceName does.
    for (const TText& t : kHeadTexts)
        aVisit.text(t.name, p.*t.field);
    aVisit.number("SredTZdan", p.FSredTZdan);
    // Some attribute names differ from their members in case or prefix, such as "tempB" for
    // FTempB. They are the spelling in existing files and must stay, since the strict reader looks
    // for exactly these.
    aVisit.number("tempB", p.FTempB);
    aVisit.text("RasTempTeplCherd", p.FRasTempTeplCherd);
    aVisit.text("RasTempTehpodpol", p.FRasTempTehpodpol);
    aVisit.number("otopper", p.FOtopper);
    aVisit.number("tempOtpPer", p.FtempOtpPer);
    aVisit.number("Gsop", p.FGsop);
    auto triple = [&](const TTriple& t) {
        aVisit.text(Name(t.base, "Norm"), p.*t.norm);
        aVisit.number(Name(t.base, "Ras"), p.*t.ras);
        aVisit.text(Name(t.base, "Fakt"), p.*t.fakt);
    };
    for (const TTriple& t : kGeomTriples)
        triple(t);
    // These two indicators are written in a mixed order, both texts of the first before its
    // number, so they cannot go through the triple tables without changing the order of
    // attributes.
    aVisit.text("GeomKofOstNorm", p.FGeomKofOstNorm);
    aVisit.text("GeomKofOstFakt", p.FGeomKofOstFakt);
    aVisit.text("GeomPokKompNorm", p.FGeomPokKompNorm);
    aVisit.number("GeomKofOstRas", p.FGeomKofOstRas);
    aVisit.number("GeomPokKompRas", p.FGeomPokKompRas);
    aVisit.text("GeomPokKompFakt", p.FGeomPokKompFakt);
    for (const TTriple& t : kTeplTriples)
        triple(t);
    aVisit.text("TeplUslovKofNorm", p.FTeplUslovKofNorm);
    // This name keeps the leading F, unlike its neighbours; dropping it would make the strict read
    // of saved files fail.
    aVisit.number("FTeplUslovKofRas", p.FTeplUslovKofRas);
    aVisit.text("TeplUslovKofFakt", p.FTeplUslovKofFakt);
    for (const TTriple& t : kEnTriples)
        triple(t);
    for (const TKof& k : kKofs) {
        aVisit.number(k.norm, p.*k.normField);
        aVisit.text(k.fakt, p.*k.faktField);
    }
    for (const TText& t : kTailTexts)
        aVisit.text(t.name, p.*t.field);
    // The flag is not a member of the passport but state shared by the whole unit, passed by
    // reference. A read therefore changes something outside p.
    aVisit.flag("PolpogruntuOgr", EnergoPaspUnitState().PolpogruntuOgr);
}

struct TWriter {
    pugi::xml_node node;
    void text(const QByteArray& aName, const QString& aValue) { SetAttribute(node, aName.constData(), aValue); }
    void number(const QByteArray& aName, double aValue) { SetAttribute(node, aName.constData(), aValue); }
    void integer(const QByteArray& aName, int aValue) { SetAttribute(node, aName.constData(), aValue); }
    void flag(const QByteArray& aName, bool aValue) { SetAttribute(node, aName.constData(), aValue); }
};

// It has no integer method, because visitPassport does not call one; a template needs just the
// methods it uses.
struct TStrictVisit {
    TStrictReader reader;
    void text(const QByteArray& aName, QString& aValue) const { reader.text(aName.constData(), aValue); }
    void number(const QByteArray& aName, double& aValue) const { reader.number(aName.constData(), aValue); }
    void flag(const QByteArray& aName, bool& aValue) const { reader.flag(aName.constData(), aValue); }
};

// The parameters are non-const references although nothing is changed through them, so that this
// visitor offers the same calls as the readers, which do assign.
struct TWriteVisit {
    TWriter writer;
    void text(const QByteArray& aName, QString& aValue) { writer.text(aName, aValue); }
    void number(const QByteArray& aName, double& aValue) { writer.number(aName, aValue); }
    void integer(const QByteArray& aName, int& aValue) { writer.integer(aName, aValue); }
    void flag(const QByteArray& aName, bool& aValue) { writer.flag(aName, aValue); }
};

// Each method assigns its result even when the attribute is missing, so a field does not keep an
// earlier value but falls to zero or empty text.
struct TLenientVisit {
    pugi::xml_node node;
    void text(const QByteArray& aName, QString& aValue) const
    {
        aValue = ReadAttribute<QString>(node, aName.constData(), ReadMode::Lenient);
    }
    void number(const QByteArray& aName, double& aValue) const
    {
        aValue = ReadAttribute<double>(node, aName.constData(), ReadMode::Lenient);
    }
    void integer(const QByteArray& aName, int& aValue) const
    {
        aValue = ReadAttribute<qint32>(node, aName.constData(), ReadMode::Lenient);
    }
    void flag(const QByteArray& aName, bool& aValue) const
    {
        aValue = ReadAttribute<bool>(node, aName.constData(), ReadMode::Lenient);
    }
};

// The wizard data's own attributes in the order of the form, up to the record count.
template <class Visit> void visitMaster(TMasterEn& m, Visit&& v)
{
    // Nearly all names here equal the member names, F included. The integer fields have a method
    // of their own, so that they are read as qint32 and not as a double.
    v.text("KofEfAvtoreg", m.FKofEfAvtoreg);
    v.text("FTipZdanRash", m.FTipZdanRash);
    v.number("FEnUdBitTeplRas", m.FEnUdBitTeplRas);
    v.number("FTempB", m.FTempB);
    v.number("FOtopper", m.FOtopper);
    v.number("FtempOtpPer", m.FtempOtpPer);
    v.text("FFunkRameshZastr", m.FFunkRameshZastr);
    v.text("FFunkKonstrResh", m.FFunkKonstrResh);
    v.number("FTeplKratVozdhoobRas", m.FTeplKratVozdhoobRas);
    v.number("FTeplKratVozdhoob50Ras", m.FTeplKratVozdhoob50Ras);
    v.number("FSredTZdan", m.FSredTZdan);
    v.text("FRasTempTeplCherd", m.FRasTempTeplCherd);
    // RasTempTehpodpol and FRasTempTehpodpol below are two separate members with an attribute
    // each; treating them as one would lose a value.
    v.text("RasTempTehpodpol", m.RasTempTehpodpol);
    v.text("FFunkNaznach", m.FFunkNaznach);
    v.number("FKofUchetaNorm", m.FKofUchetaNorm);
    v.text("FRasTempTehpodpol", m.FRasTempTehpodpol);
    v.text("FKonsrOcobZdan", m.FKonsrOcobZdan);
    v.text("FNaznach", m.FNaznach);
    v.number("FDopVvod2PloshEtaj", m.FDopVvod2PloshEtaj);
    v.text("FPathSunBase", m.FPathSunBase);
    v.number("FKofSnigTeplpost", m.FKofSnigTeplpost);
    v.number("FOtopObem", m.FOtopObem);
    v.integer("FOtnvlVozVpom", m.FOtnvlVozVpom);
    v.number("FPol1", m.FPol1);
    v.number("FPol2", m.FPol2);
    v.number("FPol3", m.FPol3);
    v.number("FPol4", m.FPol4);
    v.number("FPolR1", m.FPolR1);
    v.number("FPolR2", m.FPolR2);
    v.number("FPolR3", m.FPolR3);
    v.number("FPolR4", m.FPolR4);
    v.number("FC", m.FC);
    v.number("FCVCZ", m.FCVCZ);
    v.number("FVZ", m.FVZ);
    v.number("FUVUZ", m.FUVUZ);
    v.number("FU", m.FU);
    v.text("FKoment", m.FKoment);
    v.number("Fh", m.Fh);
    v.text("FDopPotForOrient", m.FDopPotForOrient);
    v.flag("FMans", m.FMans);
    v.number("FGorPol", m.FGorPol);
    v.text("FNameSunrad", m.FNameSunrad);
    v.text("FVent", m.FVent);
    v.number("Flv", m.Flv);
    v.number("FNv", m.FNv);
    v.integer("FRowCount", m.FRowCount);
}

// Attributes later than the form: written only when they hold something, so that a
// project without them is written byte for byte as before; read leniently.
constexpr const char* kVidZdanName = "FVidZdan";
constexpr const char* kKolKvartirName = "FKolKvartir";

template <class Visit> void visitOkn(TZorvan_Energo_Okn& o, Visit&& v)
{
    // FC to FU are also names of the wizard's own attributes in visitMaster. On a child element
    // they do not meet; in the flat form one attribute fills both the wizard field and the record.
    v.text("FComent", o.FComent);
    v.number("FTf", o.FTf);
    v.number("FKf", o.FKf);
    v.number("FVpr", o.FVpr);
    v.number("FC", o.FC);
    v.number("FCVCZ", o.FCVCZ);
    v.number("FVZ", o.FVZ);
    v.number("FUVUZ", o.FUVUZ);
    v.number("FU", o.FU);
}

constexpr const char* kCountName = "Zorvan_Energo_Pasp_DopVvod_List.Count";
// Both the writer and the reader use this name; changing it would make saved window records look
// absent and send the reader to the flat form.
constexpr const char* kOknElement = "Zorvan_Energo_Okn";
constexpr const char* kMasterElement = "TMasterEn";
constexpr const char* kNormSourceName = "KomplNormIstochnik";

} // namespace

void TZorvan_Enrgo_Pasp::SetXml(pugi::xml_node& SNoda)
{
    // Edits still sitting in the grids are taken into the fields first. If that raises, no
    // attribute has been written to the element yet.
    LoadFromTable();
    visitPassport(*this, TWriteVisit {TWriter {SNoda}});
    if (!FKomplNormIstochnik.isEmpty())
        SetAttribute(SNoda, kNormSourceName, FKomplNormIstochnik);
}

void TZorvan_Enrgo_Pasp::GetXml(const pugi::xml_node& SNoda)
{
    // Fields are filled one after another, so an error midway leaves the earlier ones already
    // replaced. LoadEnergoPaspElement therefore reads into a new object and not into the one in
    // use.
    visitPassport(*this, TStrictVisit {TStrictReader {SNoda}});
    // Files written before the attribute existed read without it.
    FKomplNormIstochnik = ReadAttribute<QString>(SNoda, kNormSourceName, ReadMode::Lenient);
    // The grids are filled last, once every attribute has been read.
    LoadInTable();
}

void TMasterEn::SetXml(pugi::xml_node& SNoda)
{
    visitMaster(*this, TWriteVisit {TWriter {SNoda}});
    if (!FVidZdan.isEmpty())
        SetAttribute(SNoda, kVidZdanName, FVidZdan);
    // Zero stands for "not stated" and is not written; a missing attribute reads back as zero, so
    // both ways agree.
    if (FKolKvartir > 0)
        SetAttribute(SNoda, kKolKvartirName, FKolKvartir);
    // The count comes from the list itself and not from FCount, so it matches the child elements
    // written below.
    SetAttribute(SNoda, kCountName, static_cast<int>(Zorvan_Energo_Okn_List.size()));
    // The names of the records are not saved; GetXml numbers them anew.
    for (auto& [name, okn] : Zorvan_Energo_Okn_List) {
        pugi::xml_node child = SNoda.append_child(kOknElement);
        visitOkn(*okn, TWriteVisit {TWriter {child}});
    }
    // The date is kept as a count of days from kDayZero: 1 January 1900 becomes 2. An invalid date
    // is written as 0.
    const double day = FCalendarDataYear.isValid() ? static_cast<double>(kDayZero.daysTo(FCalendarDataYear)) : 0.0;
    SetAttribute(SNoda, "FCalendarDataYear", day);
}

void TMasterEn::GetXml(const pugi::xml_node& SNoda)
{
    visitMaster(*this, TLenientVisit {SNoda});
    FVidZdan = ReadAttribute<QString>(SNoda, kVidZdanName, ReadMode::Lenient);
    // A count of flats beyond reason is no statement.
    const qint32 flats = ReadAttribute<qint32>(SNoda, kKolKvartirName, ReadMode::Lenient);
    FKolKvartir = flats > 0 && flats <= 100000 ? flats : 0;
    // A count of -3 becomes 0 and one of 50000 becomes 10000.
    FCount = std::clamp(ReadAttribute<qint32>(SNoda, kCountName, ReadMode::Lenient), 0, kMaxWindowRecords);
    // Records as child elements; an element without them keeps its one set of record
    // values on itself, which every record then takes.
    std::vector<pugi::xml_node> children;
    // Collecting stops at the stated count, so surplus child elements are ignored.
    for (pugi::xml_node child = SNoda.child(kOknElement); child && static_cast<int>(children.size()) < FCount;
         child = child.next_sibling(kOknElement))
        children.push_back(child);
    // Records are added behind those already in the list, and their names go on from its size:
    // with two present, the next one is "2".
    const int start = static_cast<int>(Zorvan_Energo_Okn_List.size());
    for (int i = 0; i < FCount; ++i) {
        auto okn = std::make_unique<TZorvan_Energo_Okn>();
        // With a count of 3 and two children, records 0 and 1 take their own child and record 2
        // takes the last one again, as min(2, 1) is 1. The test for an empty list comes first,
        // because size() - 1 would wrap around there.
        visitOkn(*okn, TLenientVisit {children.empty() ? SNoda : children[std::min<size_t>(i, children.size() - 1)]});
        Zorvan_Energo_Okn_List.emplace_back(QString::number(start + i), std::move(okn));
    }
    FCalendarDataYear = QDate::currentDate();
}

// The wizard data becomes a child of the passport element, where LoadEnergoPaspElement looks for
// it. The passport is not const, since writing it first reads the grids into its fields.
void SaveEnergoPaspElement(pugi::xml_node& aRoot, TZorvan_Enrgo_Pasp& aPasp)
{
    pugi::xml_node element = aRoot.append_child(kEnergoPaspElement);
    aPasp.SetXml(element);
    pugi::xml_node master = element.append_child(kMasterElement);
    aPasp.MasterEn()->SetXml(master);
}

std::unique_ptr<TZorvan_Enrgo_Pasp> LoadEnergoPaspElement(const pugi::xml_node& aElement, TZorvan* aProject)
{
    auto pasp = std::make_unique<TZorvan_Enrgo_Pasp>(aProject);
    // The unit-level floor-on-ground flag belongs to the open passport; reading a file
    // must not change it.
    const bool flag = EnergoPaspUnitState().PolpogruntuOgr;
    try {
        pasp->GetXml(aElement);
    } catch (...) {
        EnergoPaspUnitState().PolpogruntuOgr = flag;
        throw;
    }
    // The wizard element is optional: without it the passport is still returned, and its wizard
    // data stays as the constructor left it.
    if (const pugi::xml_node master = aElement.child(kMasterElement))
        pasp->MasterEn()->GetXml(master);
    return pasp;
}
