// The SNiP passport of the one-storey house in Новосибирск as printed: appendices Д, П
// and 24 read back from their PDFs agree with each other (one value per quantity), print
// no normative of 0, carry the date and address from the project, and print the same
// pages after the passport is saved and read back.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "passport_snip/norm_buildings.h"
#include "passport_snip/passport_reports.h"
#include "passport_snip/passport_window_logic.h"
#include "passport_snip/passport_xml.h"
#include "platform/user_interaction.h"
#include "report/report_files.h"
#include "support/scripted_dialogs.h"

namespace {

// The text of a printed form, read back from its PDF.
QString PrintedText(const char* aReport, zorvan::ReportSource aSource, const QString& aFolder)
{
    zorvan::ReportRequest request;
    request.reportName = QString::fromUtf8(aReport);
    request.folders = {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)};
    request.title = request.reportName;
    zorvan::PreparedReport prepared = zorvan::PrepareReport(request, aSource);
    if (prepared.outcome != zorvan::ReportOutcome::Ready)
        return QStringLiteral("<не подготовлен>");
    const QString pdf = aFolder + QLatin1Char('/') + request.reportName + QStringLiteral(".pdf");
    zorvan::ExportReportPdf(*prepared.document, pdf);
    QString error;
    const std::optional<QString> text = zorvan::test::PdfText(pdf, &error);
    return text ? *text : error;
}

struct TPages {
    QString d, note, a24;
};

TPages Print(const TZorvan_Enrgo_Pasp& aPasp, const QString& aFolder)
{
    return {PrintedText("Приложение Д", SnipAppendixDSource(aPasp), aFolder),
        PrintedText("Приложение П", SnipNoteSource(aPasp), aFolder),
        PrintedText("Приложение 24", SnipAppendix24Source(aPasp), aFolder)};
}

class HousePages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEnergoPaspUnitState();
        zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
        house = zorvan::test::MakeNovosibirskHouse();
        window = std::make_unique<TEnergoPasFormLogic>(house->project.get(), [](const QString&) {});
        ASSERT_TRUE(zorvan::test::RunSnipWizard(*house, *window, wizard));
        SetSnipSolarBaseFactory(nullptr);
        ASSERT_TRUE(dir.isValid());
    }

    std::unique_ptr<zorvan::test::TSnipBuilding> house;
    std::unique_ptr<TEnergoPasFormLogic> window;
    std::unique_ptr<TEnergoVibFormLogic> wizard;
    QTemporaryDir dir;
};

TEST_F(HousePages, OneValuePerQuantityAcrossThePages)
{
    const TZorvan_Enrgo_Pasp& p = window->Pasp();
    const TPages pages = Print(p, dir.path());
    // Quantities printed on more than one page, each with the text appendix D prints.
    const struct {
        QString value;
        bool d, note, a24;
        const char* caption;
    } shared[] = {
        {p.FTeplPrivKofTeplNorm, true, false, true, "K_m^tr,req"},
        {p.FTeplPerTeplCherdNorm, true, true, true, "normative of the warm attic's floor"},
        {p.FTeplPerTehpodpolNorm, true, true, true, "normative of the floor over the underground"},
        {p.FTeplVhDverVorotNorm, true, true, true, "normative of the one-family door"},
        {p.FTeplStenNorm, true, true, false, "normative of the walls"},
        {zorvan::FormatFloat(QStringLiteral("0.###"), p.FGeomKofOstRas), true, false, true, "glazing ratio"},
        {zorvan::FormatFloat(QStringLiteral("0.###"), p.FTeplPrivKofTeplRas), true, true, true, "K_m^tr"},
    };
    for (const auto& q : shared) {
        ASSERT_FALSE(q.value.isEmpty()) << q.caption;
        EXPECT_NE(zorvan::ParseFloat(q.value).value_or(0), 0) << q.caption << " is no normative of 0";
        EXPECT_TRUE(!q.d || pages.d.contains(q.value)) << q.caption << " " << q.value.toStdString();
        EXPECT_TRUE(!q.note || pages.note.contains(q.value)) << q.caption << " " << q.value.toStdString();
        EXPECT_TRUE(!q.a24 || pages.a24.contains(q.value)) << q.caption << " " << q.value.toStdString();
    }
    // The date of the calculation and the address of the general page.
    EXPECT_FALSE(p.FDate.isEmpty());
    EXPECT_TRUE(pages.d.contains(p.FDate));
    EXPECT_TRUE(pages.d.contains(QStringLiteral("г. Новосибирск, ул. Лесная, 7")));
    EXPECT_TRUE(pages.note.contains(QStringLiteral("Дата заполнения паспорта: ") + p.FDate));
    EXPECT_FALSE(pages.note.contains(QStringLiteral("Разработчик: ."))) << "no clause with nothing to say";
    // The note names each kind by its own label, the door included.
    EXPECT_TRUE(pages.note.contains(QStringLiteral("перекрытий теплых чердаков — ") + p.FTeplPerTeplCherdNorm));
    EXPECT_TRUE(pages.note.contains(QStringLiteral("перекрытий над техподпольями — ") + p.FTeplPerTehpodpolNorm));
    EXPECT_TRUE(pages.note.contains(QStringLiteral("входных дверей и ворот — ") + p.FTeplVhDverVorotNorm));
    EXPECT_TRUE(pages.note.contains(QStringLiteral("Red = "))) << "the door's symbol";
    // The walls of 3,4 are below their normative here: the note says so with that normative.
    ASSERT_LT(p.FTeplStenRas, zorvan::ParseFloat(p.FTeplStenNorm).value_or(0));
    EXPECT_TRUE(pages.note.contains(QStringLiteral("Ниже нормируемого значения Rreq = ") + p.FTeplStenNorm));
    // Which norm, table and edition gave the normative consumption, on both pages.
    EXPECT_TRUE(pages.d.contains(QStringLiteral("по табл. 8 СНиП 23-02-2003 с понижением на 40 %")));
    EXPECT_TRUE(pages.note.contains(QStringLiteral("по табл. 8 СНиП 23-02-2003 с понижением на 40 %")));
    // The thermal paragraphs are sentences, one after another.
    EXPECT_FALSE(pages.note.contains(QRegularExpression(QStringLiteral("Вт\\.\\S"))));
    EXPECT_TRUE(pages.note.contains(QStringLiteral("Вт. Окна здания")));
    // A house without a floor on the ground has no zones of one.
    EXPECT_FALSE(pages.note.contains(QStringLiteral("Пол по грунту по зонам")));
    EXPECT_FALSE(pages.note.contains(QStringLiteral("пола по грунту:")));
    // Appendix 24 leaves out the rows the house has not.
    EXPECT_FALSE(pages.a24.contains(QStringLiteral("Стыки стеновых панелей")));
    EXPECT_FALSE(pages.a24.contains(QStringLiteral("Перекрытия над проездами")));
    EXPECT_FALSE(pages.a24.contains(QStringLiteral("Теплозащита перекрытия первого этажа")));
    EXPECT_TRUE(pages.a24.contains(QStringLiteral("м2·ч·Па/кг")) || pages.a24.contains(QStringLiteral("м ·ч·Па/кг")))
        << "the air-permeation resistance with its unit";
}

// A floor on the ground: its zones with their areas and resistances.
TEST_F(HousePages, AFloorOnTheGroundPrintsItsZones)
{
    TMasterEn& m = *window->Pasp().MasterEn();
    m.FPol1 = 12.5;
    m.FPolR1 = 2.1;
    const QString note = PrintedText("Приложение П", SnipNoteSource(window->Pasp()), dir.path());
    EXPECT_TRUE(note.contains(QStringLiteral("Пол по грунту по зонам")));
    EXPECT_TRUE(note.contains(QRegularExpression(QStringLiteral("Зона I\\s+12,5\\s+2,1"))));
    EXPECT_TRUE(note.contains(QStringLiteral("Приведенное сопротивление теплопередаче пола по грунту")));
}

// Appendix D's normatives: none printed as 0 for the kinds the house has.
TEST_F(HousePages, NoNormativeOfZero)
{
    const zorvan::ReportSource d = SnipAppendixDSource(window->Pasp());
    for (const char* memo : {"mPrivSoprNarWallAllN", "mPrivSoprNarWinAllN", "mPrivSoprVhodDverN", "mPrivTeplCherPerN",
             "mPrivTehPodN", "Memo183", "Memo271", "Memo364"}) {
        const std::optional<QVariant> value = d.Variable(QString::fromLatin1(memo));
        ASSERT_TRUE(value.has_value()) << memo;
        EXPECT_NE(zorvan::ParseFloat(value->toString()).value_or(0), 0) << memo;
    }
    // The norm gives a low house no per-m³ value: that line says so rather than stay blank.
    EXPECT_EQ(d.Variable(QStringLiteral("Memo34")).value_or(QVariant()).toString(), QStringLiteral("—"));
}

TEST_F(HousePages, SamePagesAfterSaveAndReopen)
{
    const TPages before = Print(window->Pasp(), dir.path());
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Zorvan");
    SaveEnergoPaspElement(root, window->Pasp());
    const std::unique_ptr<TZorvan_Enrgo_Pasp> reopened
        = LoadEnergoPaspElement(root.child("Zorvan_Energo_Pasp"), house->project.get());
    ASSERT_TRUE(reopened);
    const TPages after = Print(*reopened, dir.path());
    EXPECT_EQ(after.d.toStdString(), before.d.toStdString());
    EXPECT_EQ(after.note.toStdString(), before.note.toStdString());
    EXPECT_EQ(after.a24.toStdString(), before.a24.toStdString());
    // The floors' sum is printed though the file does not hold it.
    const std::optional<QVariant> floors = SnipAppendixDSource(*reopened).Variable(QStringLiteral("mSFloorsP"));
    ASSERT_TRUE(floors.has_value());
    EXPECT_EQ(floors->toString(), QStringLiteral("80"));
}

} // namespace
