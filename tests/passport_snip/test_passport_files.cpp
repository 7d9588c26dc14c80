// The passport in and out of its grids, its XML form and the old "*.en" files.
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pasp_fixture.h"
#include "passport_snip/passport_xml.h"
#include "platform/codepage.h"
#include "platform/xml.h"
#include "support/special_files.h"

namespace {

using namespace zorvan::test;
using P = TZorvan_Enrgo_Pasp;

// ---- Grids -------------------------------------------------------------------------------

class GridTest : public PaspTest {
protected:
    // The passport reaches the grids through a pointer while the fixture owns them, so a test can
    // set and read cells behind the passport's back.
    GridTest() { pasp->Grids = &grids; }
    // The column comes first, then the row, as in Cell and SetCell.
    QString geom(int aCol, int aRow) { return grids.GeomPokaz().Cell(aCol, aRow); }
    TEnergoPasGridSet grids;
};

// The wrapper that LoadInTable puts round the values in the GeomPokaz and KofGrid cells. The cells
// of ObshInf, UkazPov and RasUsl checked below hold their text without it.
QString Right(const QString& aText)
{
    return QStringLiteral("<P align=\"right\">") + aText + QStringLiteral("</P>");
}

TEST_F(GridTest, FieldsGoToTheirCellsAndComeBack)
{
    pasp->FAdrZdan = QStringLiteral("г. Тверь");
    pasp->FFunkTip = QStringLiteral("Многоквартирный");
    pasp->FUkazOtvIsp = QStringLiteral("Петров");
    pasp->FSredTZdan = 20.5;
    pasp->FTempB = -26;
    pasp->FOtopper = 214;
    pasp->FtempOtpPer = -3.1;
    pasp->FGsop = 4943.4;
    // The value has one decimal more than its cell will show. That lets the way back tell a value
    // kept in the field from one taken out of the cell.
    pasp->FGeomStenRas = 61.35;
    pasp->FGeomStenNorm = QStringLiteral("норма");
    pasp->FGeomStenFakt = QStringLiteral("факт");
    pasp->FTeplStenRas = 2.5;
    pasp->FTeplStenNorm = QStringLiteral("3,15");
    pasp->FEnPotrTeplEnRas = 1234.5678;
    pasp->FKofKofAfNorm = 0.85;
    pasp->FKomplKlasEnEfNorm = QStringLiteral("C");
    pasp->FKomplSootFakt = QStringLiteral("Да");
    // The project name is expected to follow this field: after the round trip NameProjekt holds
    // the same text.
    pasp->Shifr = QStringLiteral("Дом 1");

    pasp->LoadInTable();
    EXPECT_EQ(grids.ObshInf().Cell(1, 2), QStringLiteral("г. Тверь"));
    EXPECT_EQ(grids.ObshInf().Cell(1, 10), QStringLiteral("Многоквартирный"));
    EXPECT_EQ(grids.UkazPov().Cell(1, 5), QStringLiteral("Петров"));
    EXPECT_EQ(grids.RasUsl().Cell(3, 3), QStringLiteral("20,5"));
    EXPECT_EQ(grids.RasUsl().Cell(3, 4), QStringLiteral("-26"));
    EXPECT_EQ(grids.RasUsl().Cell(3, 8), QStringLiteral("-3,1"));
    // The degree-days are shown as a whole number, so 4943.4 loses its fraction in the cell but
    // must not lose it in the field.
    EXPECT_EQ(grids.RasUsl().Cell(3, 9), QStringLiteral("4943"));
    EXPECT_EQ(geom(3, 3), Right(QStringLiteral("норма")));
    EXPECT_EQ(geom(4, 3), Right(QStringLiteral("61,4")));
    EXPECT_EQ(geom(5, 3), Right(QStringLiteral("факт")));
    // The norm is a text with a decimal comma and is compared as a number: 2.5 is below 3,15,
    // hence the red colour.
    EXPECT_EQ(geom(4, 25), Right(QStringLiteral("<FONT color=\"#FF0000\">2,5</FONT>"))) << "below its norm";
    EXPECT_EQ(geom(4, 47), Right(QStringLiteral("1234,568")));
    EXPECT_EQ(grids.KofGrid().Cell(2, 5), Right(QStringLiteral("0,850")));
    EXPECT_EQ(grids.KofGrid().Cell(2, 13), Right(QStringLiteral("C")));
    EXPECT_EQ(grids.KofGrid().Cell(3, 14), Right(QStringLiteral("Да")));
    // An empty norm of a compared row reads "0" in the passport.
    EXPECT_EQ(pasp->FTeplOkonBalDverNorm, QStringLiteral("0"));
    EXPECT_EQ(pasp->FGeomKofOstNorm, QStringLiteral("0"));

    // Back: the design conditions turn t_ext into its text; a value the cell still shows
    // stays unrounded, a value typed over it is taken.
    pasp->FTempB = 99;
    // Two cells are changed as a user would change them. The entity has to come back as a plain &
    // in the address, and the number below has to be found inside its paragraph tag.
    grids.ObshInf().SetCell(1, 2, QStringLiteral("г. Клин &amp; Ко"));
    grids.GeomPokaz().SetCell(4, 19, QStringLiteral("<P align=\"right\">345,5</P>"));
    pasp->LoadFromTable();
    EXPECT_EQ(pasp->NameProjekt, QStringLiteral("Дом 1"));
    EXPECT_EQ(pasp->FAdrZdan, QStringLiteral("г. Клин & Ко"));
    // The cell was filled while FTempB was still -26. The 99 set afterwards shows that this text
    // comes from the cell and that reading does not touch FTempB.
    EXPECT_EQ(pasp->FRasTempNarVozd, QStringLiteral("-26"));
    EXPECT_DOUBLE_EQ(pasp->FTempB, 99) << "t_ext is not read back";
    EXPECT_DOUBLE_EQ(pasp->FSredTZdan, 20.5);
    EXPECT_DOUBLE_EQ(pasp->FGsop, 4943.4);
    // The cell shows 61,4, which is what 61.35 looks like when rounded, so the field is left
    // alone. Taking the shown text instead would lose digits on each pass through the grids.
    EXPECT_DOUBLE_EQ(pasp->FGeomStenRas, 61.35);
    // The cell holds the number inside a colour tag as well, and reading has to see through both
    // tags.
    EXPECT_DOUBLE_EQ(pasp->FTeplStenRas, 2.5);
    EXPECT_DOUBLE_EQ(pasp->FGeomOtopObRas, 345.5);
    EXPECT_DOUBLE_EQ(pasp->FEnPotrTeplEnRas, 1234.5678);
    EXPECT_EQ(pasp->FGeomStenNorm, QStringLiteral("норма"));
    EXPECT_DOUBLE_EQ(pasp->FKofKofAfNorm, 0.85);
    EXPECT_EQ(pasp->FKomplKlasEnEfNorm, QStringLiteral("C"));
    EXPECT_EQ(pasp->FKomplSootFakt, QStringLiteral("Да"));
}

TEST_F(GridTest, ZeroValuesKeepTheCellAndTheGroundFloorShowsItsColour)
{
    // The text stands in for whatever an earlier filling left there; with a wall area of 0
    // LoadInTable does not write this cell.
    grids.GeomPokaz().SetCell(4, 3, QStringLiteral("старое"));
    pasp->FGeomPolGruntRas = 12.34;
    pasp->LoadInTable();
    EXPECT_EQ(geom(4, 3), QStringLiteral("старое")) << "a zero wall area leaves the cell as it was";
    EXPECT_EQ(geom(4, 14), Right(QStringLiteral("<FONT color=\"#000000\">12,3</FONT>")));
    // The flag belongs to the unit and not to one passport. The value stays 12.34, so the change
    // from black to red comes from the flag alone.
    EnergoPaspUnitState().PolpogruntuOgr = true;
    pasp->LoadInTable();
    EXPECT_EQ(geom(4, 14), Right(QStringLiteral("<FONT color=\"#FF0000\">12,3</FONT>")));
}

TEST_F(GridTest, ANonNumberInACheckedCellStopsReadingAfterTheRowsBefore)
{
    pasp->LoadInTable();
    // The changed cells lie on both sides of the faulty one in reading order: the date and row 19
    // come before row 21, row 25 after it.
    grids.ObshInf().SetCell(1, 1, QStringLiteral("01.02.2024"));
    grids.GeomPokaz().SetCell(4, 19, QStringLiteral("500"));
    grids.GeomPokaz().SetCell(4, 21, QStringLiteral("<P align=\"right\">много</P>"));
    grids.GeomPokaz().SetCell(4, 25, QStringLiteral("3"));
    // Nothing is rolled back on the error. The date and the 500 are already in their fields, while
    // the valid 3 in row 25 is not reached.
    EXPECT_THROW(pasp->LoadFromTable(), zorvan::xml::ConversionError);
    EXPECT_EQ(pasp->FDate, QStringLiteral("01.02.2024"));
    EXPECT_DOUBLE_EQ(pasp->FGeomOtopObRas, 500);
    EXPECT_DOUBLE_EQ(pasp->FTeplStenRas, 0) << "rows after the faulty one stay unread";
    // Rows 3 to 5 are read tolerantly.
    grids.GeomPokaz().SetCell(4, 21, QString());
    // Row 21 has just been emptied, and an empty cell does not throw even in a checked row. The
    // letters in row 4 then give 0 and do not leave the old 7 in place.
    grids.GeomPokaz().SetCell(4, 4, QStringLiteral("abc"));
    pasp->FGeomOkoBalkDverRas = 7;
    pasp->LoadFromTable();
    EXPECT_DOUBLE_EQ(pasp->FGeomOkoBalkDverRas, 0);
}

// ---- XML form ---------------------------------------------------------------------------

// Every written field of a passport gets a value of its own.
void FillPassport(P& p)
{
    // One counter runs through texts and numbers alike, so no two fields get the same value and a
    // field saved under the name of another is noticed.
    int n = 1;
    // The characters <, & and the quote have a meaning in XML, so each text also tests that they
    // are escaped and restored.
    auto text = [&n](QString& f) { f = QStringLiteral("т%1 <&\"").arg(n++); };
    // A quarter has an exact binary form, so the numbers can be compared with EXPECT_EQ after
    // passing through text.
    auto number = [&n](double& f) { f = n++ + 0.25; };
    // The fields here and in the next list are named by hand; the groups follow from the shared
    // field list included below.
    for (QString* f : {&p.NameProjekt, &p.FDate, &p.FAdrZdan, &p.FRazRabotchik, &p.FAdrRazrabot, &p.FShifrProekta,
             &p.FFunkRameshZastr, &p.FFunkKonstrResh, &p.FFunkNaznach, &p.FFunkTip, &p.FRasTempTeplCherd,
             &p.FRasTempTehpodpol, &p.FUkazRekom, &p.FUkazPaspZapoln, &p.FUkazOrganizac, &p.FUkazAddPhone,
             &p.FUkazOtvIsp, &p.FKomplRasUdRasFakt2, &p.FKomplNormUdRashFakt2, &p.FKomplNormIstochnik})
        text(*f);
    for (double* f : {&p.FSredTZdan, &p.FTempB, &p.FOtopper, &p.FtempOtpPer, &p.FGsop, &p.FKomplRasUdRasNorm2,
             &p.FKomplNormUdRashNorm2})
        number(*f);
// energo_pasp_fields.inc calls these macros once for each group of fields, so a group added there
// is filled and compared without a change here. A triple is a text norm, a calculated number and a
// text for the actual value. The macros need p, text and number in scope.
#define ZORVAN_PASP_TRIPLE(name)                                                                                       \
    text(p.F##name##Norm);                                                                                             \
    number(p.F##name##Ras);                                                                                            \
    text(p.F##name##Fakt);
// In this kind of group the norm is a number and there is no calculated value.
#define ZORVAN_PASP_KOF(name)                                                                                          \
    number(p.F##name##Norm);                                                                                           \
    text(p.F##name##Fakt);
// Here both members are texts, so the macro cannot be shared with the kind above, which fills its
// norm with a number.
#define ZORVAN_PASP_TEXT(name)                                                                                         \
    text(p.F##name##Norm);                                                                                             \
    text(p.F##name##Fakt);
#include "passport_snip/energo_pasp_fields.inc"
#undef ZORVAN_PASP_TRIPLE
#undef ZORVAN_PASP_KOF
#undef ZORVAN_PASP_TEXT
}

// Compares the same set of fields that FillPassport fills; a field added to one of the lists by
// hand has to be added to the other too.
void ExpectSamePassport(const P& a, const P& b)
{
    // Pointers to members let one loop read the same field from both passports. The message of a
    // failure does not name the field, but the numbered text shows which it was.
    for (auto f : {&P::NameProjekt, &P::FDate, &P::FAdrZdan, &P::FRazRabotchik, &P::FAdrRazrabot, &P::FShifrProekta,
             &P::FFunkRameshZastr, &P::FFunkKonstrResh, &P::FFunkNaznach, &P::FFunkTip, &P::FRasTempTeplCherd,
             &P::FRasTempTehpodpol, &P::FUkazRekom, &P::FUkazPaspZapoln, &P::FUkazOrganizac, &P::FUkazAddPhone,
             &P::FUkazOtvIsp, &P::FKomplRasUdRasFakt2, &P::FKomplNormUdRashFakt2, &P::FKomplNormIstochnik})
        EXPECT_EQ(a.*f, b.*f);
    for (auto f : {&P::FSredTZdan, &P::FTempB, &P::FOtopper, &P::FtempOtpPer, &P::FGsop, &P::FKomplRasUdRasNorm2,
             &P::FKomplNormUdRashNorm2})
        EXPECT_EQ(a.*f, b.*f);
// The names were undefined after FillPassport, so the same field list can be expanded a second
// time, now into comparisons. The group name is added to the message.
#define ZORVAN_PASP_TRIPLE(name)                                                                                       \
    EXPECT_EQ(a.F##name##Norm, b.F##name##Norm) << #name;                                                              \
    EXPECT_EQ(a.F##name##Ras, b.F##name##Ras) << #name;                                                                \
    EXPECT_EQ(a.F##name##Fakt, b.F##name##Fakt) << #name;
#define ZORVAN_PASP_KOF(name)                                                                                          \
    EXPECT_EQ(a.F##name##Norm, b.F##name##Norm) << #name;                                                              \
    EXPECT_EQ(a.F##name##Fakt, b.F##name##Fakt) << #name;
// Comparing does not depend on the type of the field, so texts can use the macro for coefficients,
// which was not possible when filling.
#define ZORVAN_PASP_TEXT(name) ZORVAN_PASP_KOF(name)
#include "passport_snip/energo_pasp_fields.inc"
#undef ZORVAN_PASP_TRIPLE
#undef ZORVAN_PASP_KOF
#undef ZORVAN_PASP_TEXT
}

// Fills the wizard data in the same way, with numbered texts and numbers ending in a half, which
// also survive the way through text exactly.
void FillMaster(TMasterEn& m)
{
    int n = 1;
    for (QString* f : {&m.FKofEfAvtoreg, &m.FTipZdanRash, &m.FFunkRameshZastr, &m.FFunkKonstrResh, &m.FRasTempTeplCherd,
             &m.RasTempTehpodpol, &m.FFunkNaznach, &m.FRasTempTehpodpol, &m.FKonsrOcobZdan, &m.FNaznach,
             &m.FPathSunBase, &m.FKoment, &m.FDopPotForOrient, &m.FNameSunrad, &m.FVent, &m.FVidZdan})
        *f = QStringLiteral("м%1").arg(n++);
    m.FKolKvartir = 12;
    for (double* f : {&m.FEnUdBitTeplRas, &m.FTempB, &m.FOtopper, &m.FtempOtpPer, &m.FTeplKratVozdhoobRas,
             &m.FTeplKratVozdhoob50Ras, &m.FSredTZdan, &m.FKofUchetaNorm, &m.FDopVvod2PloshEtaj, &m.FKofSnigTeplpost,
             &m.FOtopObem, &m.FPol1, &m.FPol2, &m.FPol3, &m.FPol4, &m.FPolR1, &m.FPolR2, &m.FPolR3, &m.FPolR4, &m.FC,
             &m.FCVCZ, &m.FVZ, &m.FUVUZ, &m.FU, &m.Fh, &m.FGorPol, &m.Flv, &m.FNv})
        *f = n++ + 0.5;
    m.FOtnvlVozVpom = 55;
    m.FRowCount = 12;
    m.FMans = true;
    // FTf, FC and FU depend on the index, so the two records differ and a reader that gave both
    // the values of one would be caught.
    for (int i = 0; i < 2; ++i) {
        auto okn = std::make_unique<TZorvan_Energo_Okn>();
        okn->FComent = QStringLiteral("Окно %1").arg(i);
        okn->FTf = 0.8 + i;
        okn->FKf = 0.7;
        okn->FVpr = 2.1;
        okn->FC = 1 + i;
        okn->FCVCZ = 2;
        okn->FVZ = 3;
        okn->FUVUZ = 4;
        okn->FU = 5 + i;
        m.Zorvan_Energo_Okn_List.emplace_back(QString::number(i), std::move(okn));
    }
}

TEST_F(PaspTest, XmlFormKeepsEveryWrittenField)
{
    FillPassport(*pasp);
    FillMaster(m());
    // The flag is saved with the passport although it lives in the unit. It is set to false again
    // before loading, so the true found afterwards can come from nowhere but the element.
    EnergoPaspUnitState().PolpogruntuOgr = true;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Zorvan");
    SaveEnergoPaspElement(root, *pasp);
    // The attribute names are part of the file format and do not follow one pattern: this one
    // drops the leading F of the field, the next keeps it. Renaming one would make stored values
    // unreadable.
    EXPECT_EQ(zorvan::xml::AttributeText(root.first_child(), "GeomVhDverVorotNorm"), pasp->FGeomVhDverVorotNorm);
    EXPECT_TRUE(root.first_child().attribute("FTeplUslovKofRas"));
    EXPECT_TRUE(root.first_child().attribute("KomplNormUdRashNorm"));

    EnergoPaspUnitState().PolpogruntuOgr = false;
    // Loading creates a new passport with wizard data of its own, so the comparison is not with
    // the object that was saved.
    const std::unique_ptr<P> back = LoadEnergoPaspElement(root.child(kEnergoPaspElement), project.get());
    ExpectSamePassport(*pasp, *back);
    EXPECT_TRUE(EnergoPaspUnitState().PolpogruntuOgr);

    const TMasterEn& a = m();
    const TMasterEn& b = *back->MasterEn();
    for (auto f : {&TMasterEn::FKofEfAvtoreg, &TMasterEn::FTipZdanRash, &TMasterEn::FFunkRameshZastr,
             &TMasterEn::FFunkKonstrResh, &TMasterEn::FRasTempTeplCherd, &TMasterEn::RasTempTehpodpol,
             &TMasterEn::FFunkNaznach, &TMasterEn::FRasTempTehpodpol, &TMasterEn::FKonsrOcobZdan, &TMasterEn::FNaznach,
             &TMasterEn::FPathSunBase, &TMasterEn::FKoment, &TMasterEn::FDopPotForOrient, &TMasterEn::FNameSunrad,
             &TMasterEn::FVent, &TMasterEn::FVidZdan})
        EXPECT_EQ(a.*f, b.*f);
    EXPECT_EQ(b.FKolKvartir, 12);
    for (auto f : {&TMasterEn::FEnUdBitTeplRas, &TMasterEn::FTempB, &TMasterEn::FOtopper, &TMasterEn::FtempOtpPer,
             &TMasterEn::FTeplKratVozdhoobRas, &TMasterEn::FTeplKratVozdhoob50Ras, &TMasterEn::FSredTZdan,
             &TMasterEn::FKofUchetaNorm, &TMasterEn::FDopVvod2PloshEtaj, &TMasterEn::FKofSnigTeplpost,
             &TMasterEn::FOtopObem, &TMasterEn::FPol1, &TMasterEn::FPol4, &TMasterEn::FPolR1, &TMasterEn::FPolR4,
             &TMasterEn::FC, &TMasterEn::FCVCZ, &TMasterEn::FVZ, &TMasterEn::FUVUZ, &TMasterEn::FU, &TMasterEn::Fh,
             &TMasterEn::FGorPol, &TMasterEn::Flv, &TMasterEn::FNv})
        EXPECT_EQ(a.*f, b.*f);
    EXPECT_EQ(b.FOtnvlVozVpom, 55);
    EXPECT_EQ(b.FRowCount, 12);
    EXPECT_TRUE(b.FMans);
    EXPECT_EQ(b.FCalendarDataYear, QDate::currentDate()) << "the calendar is today's, whatever was stored";
    ASSERT_EQ(b.Zorvan_Energo_Okn_List.size(), 2u) << "each window record keeps its own values";
    EXPECT_EQ(b.Zorvan_Energo_Okn_List[1].first, QStringLiteral("1"));
    EXPECT_EQ(b.Zorvan_Energo_Okn_List[1].second->FComent, QStringLiteral("Окно 1"));
    // 0.8 + 1 from the second record; the record before it has 0.8.
    EXPECT_DOUBLE_EQ(b.Zorvan_Energo_Okn_List[1].second->FTf, 1.8);
    EXPECT_DOUBLE_EQ(b.Zorvan_Energo_Okn_List[0].second->FU, 5);
    EXPECT_DOUBLE_EQ(b.Zorvan_Energo_Okn_List[1].second->FVpr, 2.1);
}

TEST_F(PaspTest, XmlFormReadsStrictPassportAndLenientWizardData)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Zorvan");
    SaveEnergoPaspElement(root, *pasp);
    pugi::xml_node element = root.child(kEnergoPaspElement);
    // A missing attribute is an error for the passport itself. The flag is put back right after,
    // so that the later throw is caused by the attribute under test and not by this one.
    element.remove_attribute("PolpogruntuOgr");
    EXPECT_THROW(LoadEnergoPaspElement(element, project.get()), zorvan::xml::ConversionError);
    element.append_attribute("PolpogruntuOgr") = "false";
    // A file written before the source of the normative consumption was kept reads
    // without it.
    element.remove_attribute("KomplNormIstochnik");
    EXPECT_TRUE(LoadEnergoPaspElement(element, project.get())->FKomplNormIstochnik.isEmpty());
    // Text in a number attribute is refused as strictly as a missing one, in contrast to the
    // wizard data below.
    element.attribute("GeomStenRas") = "много";
    EXPECT_THROW(LoadEnergoPaspElement(element, project.get()), zorvan::xml::ConversionError);

    // Wizard data in the flat form: no count gives no records; a count of 2 gives two
    // records named "0" and "1" that share the element's values; empty numbers are 0.
    pugi::xml_node flat = document.append_child("TMasterEn");
    flat.append_attribute("FTempB") = "";
    // The decimal comma has to be accepted here: the result is 20.5.
    flat.append_attribute("FSredTZdan") = "20,5";
    TMasterEn none;
    none.GetXml(flat);
    EXPECT_TRUE(none.Zorvan_Energo_Okn_List.empty());
    EXPECT_EQ(none.FTempB, 0);
    EXPECT_EQ(none.FSredTZdan, 20.5);
    flat.append_attribute("Zorvan_Energo_Pasp_DopVvod_List.Count") = "2";
    // The wizard element and its window records use the same attribute name. In the flat form
    // there is one FU, and both records take the 7 from it.
    flat.append_attribute("FU") = "7";
    TMasterEn two;
    two.GetXml(flat);
    ASSERT_EQ(two.Zorvan_Energo_Okn_List.size(), 2u);
    EXPECT_EQ(two.Zorvan_Energo_Okn_List[0].first, QStringLiteral("0"));
    EXPECT_EQ(two.Zorvan_Energo_Okn_List[1].first, QStringLiteral("1"));
    EXPECT_EQ(two.Zorvan_Energo_Okn_List[1].second->FU, 7);
    // A count far beyond reason is bounded.
    flat.attribute("Zorvan_Energo_Pasp_DopVvod_List.Count") = "2000000000";
    // The check allows at most 10000 records, so a damaged count cannot make the reader allocate
    // two thousand million of them.
    TMasterEn many;
    many.GetXml(flat);
    EXPECT_LE(many.Zorvan_Energo_Okn_List.size(), 10000u);
}

// ---- Old passport files -----------------------------------------------------------------

// Builds the bytes of an old passport file.
class EnBytes {
public:
    // A section starts with one byte for its tag and has no length, so the values have to follow
    // in exactly the order and number that the reader expects. The methods return the object so
    // that a section can be written as one chain.
    EnBytes& tag(int aTag)
    {
        bytes.append(char(aTag));
        return *this;
    }
    EnBytes& integer(qint32 aValue)
    {
        // Lowest byte first: 257 becomes 01 01 00 00. The cast to unsigned keeps the shift well
        // defined for the negative counts that some tests need.
        for (int i = 0; i < 4; ++i)
            bytes.append(char(quint32(aValue) >> (8 * i) & 0xFF));
        return *this;
    }
    EnBytes& real(double aValue)
    {
        char raw[8];
        // The eight bytes of the double go into the file as they lie in memory, without any
        // conversion.
        std::memcpy(raw, &aValue, 8);
        bytes.append(raw, 8); // the test hosts are little-endian like the files
        return *this;
    }
    EnBytes& text(const QString& aText)
    {
        const QByteArray cp = zorvan::ToCp1251(aText);
        // A text is a record of a 32-bit size, a count byte and the characters in code page 1251,
        // and the size includes the count byte. "abc" gives 04 00 00 00, 03 and three characters.
        // One count byte holds up to 255, so the size cannot exceed 256 and 257 is refused.
        integer(static_cast<qint32>(cp.size()) + 1);
        bytes.append(char(cp.size()));
        bytes.append(cp);
        return *this;
    }
    EnBytes& texts(const QStringList& aTexts)
    {
        for (const QString& t : aTexts)
            text(t);
        return *this;
    }
    QByteArray bytes;
};

// A complete section with nine texts, used as the sound start of many test files. It is 119 bytes
// long: the tag, nine times five bytes of size and count, and 73 characters. The position 120
// expected in one of the damaged files depends on this, so a changed text here changes that
// number.
EnBytes Section111()
{
    EnBytes b;
    b.tag(111).texts(
        {"01.02.2003", "ул. Ленина, 1", "Проектант", "Москва", "Ш-1", "Жилое", "Отдельностоящее", "Тип", "Кирпичное"});
    return b;
}

// The grids are needed here too, because loading an old file also shows the result in them.
class OldFileTest : public GridTest { };

TEST_F(OldFileTest, EachSectionFillsItsFields)
{
    EnBytes b;
    // Several values of this section come again under tag 109, such as 0.8 against 0.85 and 55
    // against 50. That makes visible that the sections are applied in file order and the later one
    // wins.
    b.tag(100).real(0.8).integer(55).texts({"1. Авторег", "2. Тип"}).real(120).text("0. Жилое").real(900);
    for (int i = 1; i <= 8; ++i)
        b.real(i);
    b.tag(101);
    // Each group is norm, calculated value and actual value. The fourth gives "ф3" and the fifth
    // 104 in the checks below.
    for (int i = 0; i < 5; ++i)
        b.text(QStringLiteral("н%1").arg(i)).real(100 + i).text(QStringLiteral("ф%1").arg(i));
    // Seventeen groups, then six values that break the pattern, then nineteen more groups. The
    // checks take the last of the first run (10 + 16 = 26) and both ends of the second (1 and 1 +
    // 18 = 19), so a reader that is off by one value would fail.
    b.tag(103);
    for (int i = 0; i < 17; ++i)
        b.text("n").real(10 + i).text("f");
    b.texts({"0,18", "ф", "0,9"}).real(0.2).real(0.95).text("к");
    for (int i = 0; i < 19; ++i)
        b.text("n").real(1 + i).text("f");
    b.tag(107);
    // Pairs of a number and a text; the ninth number, 0.9, is the one expected in
    // FKomplNormUdRashNorm2.
    for (int i = 0; i < 9; ++i)
        b.real(0.1 * (i + 1)).text(QStringLiteral("k%1").arg(i));
    b.texts({"C", "D", "Да", "Нет", "Нет", "Да"});
    b.tag(109).real(950).real(130).text("1. Школа").real(21).texts({"15", "2"}).texts({"3. А", "4. Б"}).real(17);
    b.texts({"Встроенное", "Панельное", "Да"}).real(0.6).real(4).real(0.85).integer(50).text("/base/sun.xml");
    b.tag(117).texts({"Рекомендуем", "Иванов", "ООО Ромашка", "Тверь", "Петров"});
    b.tag(122).real(20).texts({"-26", "14", "5", "214", "-3,1"}).real(4943);
    b.bytes += Section111().bytes;

    EXPECT_TRUE(pasp->LoadFormOldBytes(b.bytes));
    EXPECT_DOUBLE_EQ(m().FKofSnigTeplpost, 0.85) << "tag 109 came after 100";
    EXPECT_EQ(m().FOtnvlVozVpom, 50);
    EXPECT_EQ(m().FNaznach, QStringLiteral("1. Школа"));
    EXPECT_DOUBLE_EQ(m().FPolR4, 8);
    EXPECT_EQ(pasp->FEnTeplSolnFakt, QStringLiteral("ф3"));
    EXPECT_DOUBLE_EQ(pasp->FEnPotrTeplEnRas, 104);
    EXPECT_DOUBLE_EQ(pasp->FGeomOtopObRas, 26);
    EXPECT_DOUBLE_EQ(pasp->FGeomPokKompRas, 0.95);
    EXPECT_EQ(pasp->FGeomKofOstNorm, QStringLiteral("0,18"));
    EXPECT_DOUBLE_EQ(pasp->FGeomObshPlNarOgrKonRas, 1);
    EXPECT_DOUBLE_EQ(pasp->FTeplObshKofRas, 19);
    EXPECT_DOUBLE_EQ(pasp->FKomplNormUdRashNorm2, 0.9);
    EXPECT_EQ(pasp->FKomplDorabatFakt, QStringLiteral("Да"));
    EXPECT_DOUBLE_EQ(pasp->FEnUdBitTeplRas, 17);
    EXPECT_EQ(m().FPathSunBase, QStringLiteral("/base/sun.xml"));
    EXPECT_EQ(pasp->FUkazOrganizac, QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(pasp->FProdOtoplPer, QStringLiteral("214"));
    EXPECT_DOUBLE_EQ(pasp->FGsop, 4943);
    EXPECT_EQ(pasp->FFunkKonstrResh, QStringLiteral("Кирпичное")) << "tag 111 came last";
    // The grids show the values plain.
    EXPECT_EQ(grids.GeomPokaz().Cell(4, 3), QStringLiteral("10"));
    // The blank in front belongs to the expected text; the cell one row above has none.
    EXPECT_EQ(grids.GeomPokaz().Cell(4, 4), QStringLiteral(" 11"));
    EXPECT_EQ(grids.GeomPokaz().Cell(4, 21), QStringLiteral("0,950"));
    EXPECT_EQ(grids.RasUsl().Cell(3, 7), QStringLiteral("214"));
    EXPECT_EQ(grids.ObshInf().Cell(1, 2), QStringLiteral("ул. Ленина, 1"));
    // A file that is read without trouble leaves no line in the protocol.
    EXPECT_TRUE(prot().isEmpty());
}

TEST_F(OldFileTest, WindowRecordsTagsWithoutValuesAndEmptyTexts)
{
    EnBytes b;
    // The number after tag 113 is the index of the last record, not the number of records: K
    // stands for K + 1, so 0 brings one window and the -1 in the next section none.
    b.tag(113).integer(0).text("Окно").real(0.8).real(0.7).real(1).real(2).real(3).real(4).real(5);
    b.tag(113).integer(-1);
    b.tag(102);
    b.bytes += Section111().bytes;
    // A size of 1 covers the count byte alone. These are the same bytes that text writes for an
    // empty string, put together by hand.
    b.tag(117).integer(1).bytes.append('\0');
    b.texts({"", "", "", ""});
    pasp->FUkazRekom = QStringLiteral("было");
    EXPECT_TRUE(pasp->LoadFormOldBytes(b.bytes));
    ASSERT_EQ(m().Zorvan_Energo_Okn_List.size(), 1u) << "K = 0 adds one record, K = -1 none";
    EXPECT_EQ(m().Zorvan_Energo_Okn_List[0].first, QStringLiteral("Окно"));
    EXPECT_DOUBLE_EQ(m().Zorvan_Energo_Okn_List[0].second->FU, 5);
    // The record in the file holds a name and seven numbers, and this field is not among them, so
    // it stays 0.
    EXPECT_DOUBLE_EQ(m().Zorvan_Energo_Okn_List[0].second->FVpr, 0);
    EXPECT_EQ(pasp->FAdrZdan, QStringLiteral("ул. Ленина, 1")) << "102 has no values";
    EXPECT_EQ(pasp->FUkazRekom, QString()) << "N = 1 with a zero count byte is an empty text";
}

TEST_F(OldFileTest, ControlCharactersOfTextsBecomeBlanksSoWhatIsReadIsWhatIsSaved)
{
    // A zero inside a text used to cut it where the project file wrote it.
    QString address = QStringLiteral("ул. Ленина");
    address.insert(3, QChar(0));
    // The first insertion has moved the rest by one, so this character lands behind the letter Л.
    // Both become blanks, which gives two blanks before Л and one after it.
    address.insert(6, QChar(1));
    // Tab, carriage return and line feed are allowed in XML 1.0 and have to stay, while 0x1F is
    // not and becomes a blank.
    const QString author = QStringLiteral("Иванов\tИ.И.\r\nотдел") + QChar(0x1F);
    EnBytes b;
    b.tag(111).texts({"01.02.2003", address, author, "Москва", "Ш-1", "Жилое", "Отдельностоящее", "Тип", "Кирпичное"});
    EXPECT_TRUE(pasp->LoadFormOldBytes(b.bytes));
    EXPECT_EQ(pasp->FAdrZdan, QStringLiteral("ул.  Л енина"));
    EXPECT_EQ(pasp->FRazRabotchik, QStringLiteral("Иванов\tИ.И.\r\nотдел "));

    pasp->Grids = nullptr;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Zorvan");
    SaveEnergoPaspElement(root, *pasp);
    const std::unique_ptr<TZorvan_Enrgo_Pasp> back = LoadEnergoPaspElement(root.first_child(), nullptr);
    // What was read and what comes back from the saved element must agree, line breaks included.
    EXPECT_EQ(back->FAdrZdan, pasp->FAdrZdan);
    EXPECT_EQ(back->FRazRabotchik, pasp->FRazRabotchik);
}

TEST_F(OldFileTest, AnotherKindOfFileIsNamedNotReadAsAnEmptyPassport)
{
    // The sizes are given for the arrays that contain zero bytes; without them the constructor
    // would stop at the first zero.
    const QByteArray foreign[] = {
        QByteArray("<?xml version=\"1.0\"?><Zorvan/>"),
        QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        QByteArray("\0\0\0\0", 4),
    };
    for (const QByteArray& bytes : foreign) {
        // State kept by the unit is reset for each file, and each gets a new passport, so a
        // message or value from one file cannot pass for the result of the next.
        ResetEnergoPaspUnitState();
        P fresh(project.get());
        fresh.Grids = &grids;
        fresh.FAdrZdan = QStringLiteral("текущий");
        EXPECT_FALSE(fresh.LoadFormOldBytes(bytes));
        ASSERT_EQ(fresh.Protokol.size(), 1);
        EXPECT_TRUE(
            fresh.Protokol[0].contains(QStringLiteral("Файл не является файлом старого расчета энергопаспорта")))
            << fresh.Protokol[0].toStdString();
        EXPECT_EQ(fresh.FAdrZdan, QStringLiteral("текущий"));
    }
}

// A file whose sections do not hold to its end is refused whole: nothing of the
// passport changes, not even the sections before the fault, and one protocol line says
// why. A file of tags without values (a single byte among them) holds no passport.
TEST_F(OldFileTest, DamagedFilesAreRefusedWholeAndChangeNothing)
{
    // The tail is put behind a sound section 111, so each case also shows that the address read
    // before the fault is not taken over. The reason is a part of the expected message.
    struct Case {
        const char* what;
        QByteArray tail;
        const char* reason;
    };
    // The literal "\x05" "a" is split because a hex escape would otherwise take the letter as a
    // further digit. A window count of 1000000 is reported as 1000001, since it names the last
    // index, and 0x7FFFFFFF is the value for which adding 1 no longer fits 32 bits.
    const Case cases[] = {
        {"cut inside a text", EnBytes().tag(117).text("Рекомендуем").integer(20).bytes.append("abc"),
            "файл обрывается внутри раздела"},
        {"oversize count", EnBytes().tag(117).text("Рекомендуем").integer(257).bytes,
            "недопустимая длина текста (257)"},
        {"negative count", EnBytes().tag(117).text("Рекомендуем").integer(-3).bytes, "недопустимая длина текста (-3)"},
        {"length beyond its record",
            EnBytes()
                .tag(117)
                .text("Рекомендуем")
                .integer(2)
                .bytes.append("\x05"
                              "a"),
            "длина текста (5) больше записи (2)"},
        {"cut inside a real", EnBytes().tag(122).real(20).bytes.left(5 + 4), "файл обрывается внутри раздела"},
        {"window count beyond the file", EnBytes().tag(113).integer(1000000).text("Окно").bytes,
            "число окон (1000001) больше"},
        {"window count at the integer limit", EnBytes().tag(113).integer(0x7FFFFFFF).bytes, "число окон"},
        {"a byte that starts no section", EnBytes().tag(102).tag(0).tag(102).bytes,
            "байт 0 в позиции 120 не является началом раздела"},
        {"text after the sections", QByteArray("Конец"), "не является началом раздела"},
    };
    // Checks a refusal in full: false is returned, the address and the window list are unchanged,
    // the grid shows the current address, and one protocol line carries the reason. The ASSERT
    // inside leaves the lambda, not the whole test.
    const auto refused = [this](const QByteArray& aBytes, const char* aReason) {
        ResetEnergoPaspUnitState();
        P fresh(project.get());
        fresh.Grids = &grids;
        fresh.FAdrZdan = QStringLiteral("текущий");
        EXPECT_FALSE(fresh.LoadFormOldBytes(aBytes));
        EXPECT_EQ(fresh.FAdrZdan, QStringLiteral("текущий")) << "nothing of the file is taken";
        EXPECT_EQ(grids.ObshInf().Cell(1, 2), QStringLiteral("текущий"));
        ASSERT_EQ(fresh.Protokol.size(), 1);
        EXPECT_TRUE(fresh.Protokol[0].contains(QStringLiteral("Файл старого расчета энергопаспорта не прочитан: ")))
            << fresh.Protokol[0].toStdString();
        EXPECT_TRUE(fresh.Protokol[0].contains(QString::fromUtf8(aReason))) << fresh.Protokol[0].toStdString();
        EXPECT_TRUE(fresh.MasterEn()->Zorvan_Energo_Okn_List.empty());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refused(Section111().bytes + c.tail, c.reason);
    }
    // Bytes that are all tags without values, so the structure holds to the end of the file and
    // the refusal rests on there being nothing to read.
    for (const QByteArray& empty : {QByteArray("\x66", 1), QByteArray("\x7f\x66\x68", 3)}) {
        SCOPED_TRACE(empty.toHex().toStdString());
        refused(empty, "в нём нет ни одного раздела со значениями");
    }

    // A passport cut anywhere inside a section is refused; cut where a section ends, it
    // is a shorter passport (the format has no end mark to tell them apart).
    EnBytes whole = Section111();
    // Holds the lengths at which a section ends, where a cut leaves a shorter but complete file.
    std::vector<qsizetype> ends {whole.bytes.size()};
    // The 1 announces two windows, which the loop then writes.
    whole.tag(113).integer(1);
    for (int i = 0; i < 2; ++i)
        whole.text(QStringLiteral("Окно %1").arg(i)).real(0.8).real(0.7).real(1).real(2).real(3).real(4).real(5);
    ends.push_back(whole.bytes.size());
    whole.tag(122).real(20).texts({"-26", "14", "5", "214", "-3,1"}).real(4943);
    // The cut starts at 1, because an empty file has a message of its own, and stops before the
    // full length, which is loaded afterwards.
    for (qsizetype cut = 1; cut < whole.bytes.size(); ++cut) {
        if (std::find(ends.begin(), ends.end(), cut) != ends.end())
            continue;
        SCOPED_TRACE(cut);
        // The reason depends on where the cut falls, so an empty text is passed, which is
        // contained in any message.
        refused(whole.bytes.left(cut), "");
    }
    ResetEnergoPaspUnitState();
    P fresh(project.get());
    fresh.Grids = &grids;
    // The uncut bytes have to load, otherwise the refusals above would prove nothing about the
    // cuts.
    EXPECT_TRUE(fresh.LoadFormOldBytes(whole.bytes));
    EXPECT_TRUE(fresh.Protokol.isEmpty());
    EXPECT_EQ(fresh.MasterEn()->Zorvan_Energo_Okn_List.size(), 2u);
    EXPECT_DOUBLE_EQ(fresh.FGsop, 4943);
}

TEST_F(OldFileTest, MissingAndEmptyFilesShowTheCurrentValues)
{
    QTemporaryDir dir;
    pasp->FAdrZdan = QStringLiteral("текущий");
    // A missing file is not an error: the call returns true, shows the values the passport already
    // has and writes no message.
    EXPECT_TRUE(pasp->LoadFormOldFile(dir.filePath(QStringLiteral("нет.en"))));
    EXPECT_EQ(grids.ObshInf().Cell(1, 2), QStringLiteral("текущий"));
    EXPECT_TRUE(pasp->Protokol.isEmpty());
    // An empty file is no passport read whole: the user is told, the values stay.
    QFile empty(dir.filePath(QStringLiteral("пусто.en")));
    // Opening for writing and closing at once leaves a file of length 0. Unlike a missing one it
    // makes the call return false.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(pasp->LoadFormOldFile(empty.fileName()));
    EXPECT_EQ(pasp->FAdrZdan, QStringLiteral("текущий"));
    EXPECT_EQ(grids.ObshInf().Cell(1, 2), QStringLiteral("текущий"));
    ASSERT_EQ(pasp->Protokol.size(), 1);
    EXPECT_TRUE(pasp->Protokol[0].contains(QStringLiteral("Файл старого расчета энергопаспорта пуст")))
        << pasp->Protokol[0].toStdString();
}

// Opening a pipe that has no writer can block, and a zero device never reaches an end, so the kind
// of file has to be found out before it is read.
TEST_F(OldFileTest, APipeOrADeviceIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("канал.en"));
    const QString zero = dir.filePath(QStringLiteral("ноль.en"));
    ASSERT_TRUE(zorvan::test::MakePipe(pipe));
    ASSERT_TRUE(zorvan::test::MakeZeroLink(zero));
    for (const QString& file : {pipe, zero}) {
        pasp->Protokol.clear();
        // Starts as true, so the check below passes when the call has really run and returned
        // false.
        bool read = true;
        EXPECT_TRUE(zorvan::test::ReturnsOnPipe(pipe, [&] { read = pasp->LoadFormOldFile(file); }))
            << file.toStdString();
        EXPECT_FALSE(read);
        ASSERT_EQ(pasp->Protokol.size(), 1);
        EXPECT_TRUE(pasp->Protokol[0].contains(
            QStringLiteral("«%1» не удалось открыть: это не обычный файл (канал, устройство или сокет)").arg(file)))
            << pasp->Protokol[0].toStdString();
    }
}

} // namespace
