// The SNiP passport's printed forms: the values reach the fields they are named by,
// and the shipped templates render to PDF.
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "passport_snip/passport_reports.h"
#include "support/building_fixture.h"

namespace {

QString Text(const zorvan::ReportSource& aSource, const char* aName)
{
    const std::optional<QVariant> value = aSource.Variable(QString::fromUtf8(aName));
    return value ? value->toString() : QStringLiteral("<нет>");
}

class SnipReportTest : public ::testing::Test {
protected:
    SnipReportTest()
    {
        fx.project->FullKlimData()->НаселенныйПункт = QStringLiteral("Тверь");
        p.FAdrZdan = QStringLiteral("ул. Советская, 5 <корпус 2>");
        p.FTempB = -26;
        p.FSredTZdan = 20.46;
        p.FGsop = 4943.4;
        p.FGeomStenRas = 61.35;
        p.FGeomKofOstRas = 0.1223;
        p.FTeplStenNorm = QStringLiteral("3,13");
        p.FTeplStenRas = 3.2;
        p.FKofKofAfNorm = 0.85;
        p.FKomplKlasEnEfNorm = QStringLiteral("C");
        p.FGeomPlGilPomRas = 54;
        p.MasterEn()->FNaznach = QStringLiteral("0. Жилое, гостиница, общежитие");
        p.MasterEn()->FTipZdanRash = QStringLiteral("0. многосекционные и другие протяженные здания");
        auto okn = std::make_unique<TZorvan_Energo_Okn>();
        okn->FComent = QStringLiteral("Окно ПВХ");
        okn->FTf = 0.8;
        p.MasterEn()->Zorvan_Energo_Okn_List.emplace_back(QStringLiteral("1"), std::move(okn));
    }
    zorvan::test::BuildingFixture fx;
    TZorvan_Enrgo_Pasp p {fx.project.get()};
};

TEST_F(SnipReportTest, AppendixDMemosByExactName)
{
    p.FtempOtpPer = -2.8;
    const zorvan::ReportSource source = SnipAppendixDSource(p);
    EXPECT_EQ(Text(source, "mtns"), QStringLiteral("-2,8")) << "as the window shows it, not -3";
    EXPECT_EQ(Text(source, "mAdress"), QStringLiteral("ул. Советская, 5 <корпус 2>"));
    EXPECT_EQ(Text(source, "mTn"), QStringLiteral("-26"));
    EXPECT_EQ(Text(source, "mtv"), QStringLiteral("20,5"));
    EXPECT_EQ(Text(source, "mGsop"), QStringLiteral("4943"));
    EXPECT_EQ(Text(source, "mSWallP"), QStringLiteral("61,4"));
    EXPECT_EQ(Text(source, "mKoefOstP"), QStringLiteral("0,122"));
    EXPECT_EQ(Text(source, "mPrivSoprNarWallAllN"), QStringLiteral("3,13"));
    EXPECT_EQ(Text(source, "mKoefAvtoRegN"), QStringLiteral("0,85"));
    EXPECT_EQ(Text(source, "Memo369"), QStringLiteral("C"));
    EXPECT_EQ(Text(source, "mSDoorP"), QStringLiteral("<нет>")) << "\"0\" keeps the template's text";
    EXPECT_EQ(Text(source, "madress"), QStringLiteral("<нет>")) << "memo names are exact";
}

TEST_F(SnipReportTest, NoteVariablesIgnoreCase)
{
    const zorvan::ReportSource source = SnipNoteSource(p);
    EXPECT_EQ(source.Variable(QStringLiteral("TINT"))->toDouble(), 20.46);
    EXPECT_EQ(Text(source, "gorod"), QStringLiteral("Тверь"));
    EXPECT_EQ(Text(source, "Etaj"), QStringLiteral("многосекционные и другие протяженные здания"));
    EXPECT_EQ(Text(source, "Ob1"), QStringLiteral("СНиП 31-01-2003 \"Здания жилые многоквартирные\""));
    EXPECT_EQ(Text(source, "al"), QStringLiteral("54"));
    EXPECT_EQ(Text(source, "ninf"), QStringLiteral("0"));
    EXPECT_EQ(
        source.FieldValue(QStringLiteral("Cross2"), QStringLiteral("name"))->toString(), QStringLiteral("Окно ПВХ"));
}

TEST_F(SnipReportTest, Appendix24AreasAndWeightedResistances)
{
    p.FGeomStenRas = 300;
    p.FGeomOkoBalkDverRas = 200;
    p.FGeomCherdPerHolRas = 100;
    p.FTeplCherdPerHolRas = 4;
    p.FGeomPokrRas = 50;
    p.FTeplPokrSovmRas = 5;
    fx.roof->Comment = QStringLiteral("Покрытие (в том числе вентилируемое наружным воздухом)");
    fx.window->Comment = QStringLiteral("Окно, балконная дв.");
    p.FTeplOkonBalDverRas = 0.54;
    const QStringList protocol = p.Protokol;
    zorvan::ReportSource source = SnipAppendix24Source(p);
    EXPECT_EQ(Text(source, "OtnOkKBl"), QStringLiteral("0,4"));
    // Resistances to the thousandth, as the window shows them.
    EXPECT_EQ(Text(source, "Memo86"), QStringLiteral("4,286")) << "150 / (100 / 4 + 50 / 5)";
    EXPECT_EQ(Text(source, "Memo74"), QStringLiteral("0,54")) << "not 0,5";
    EXPECT_EQ(Text(source, "AllSquireO"), QStringLiteral("650"));
    EXPECT_EQ(Text(source, "Memo89"), QStringLiteral("<нет>")) << "no floor over a basement";
    EXPECT_EQ(p.Protokol, protocol) << "the window's protocol stays as it was";
    p.FGeomStenRas = 0;
    p.FGeomOkoBalkDverRas = 0;
    source = SnipAppendix24Source(p);
    EXPECT_EQ(Text(source, "OtnOkKBl"), QString());
}

TEST_F(SnipReportTest, ShippedTemplatesRenderToPdf)
{
    QTemporaryDir dir;
    const std::pair<const char*, zorvan::ReportSource> cases[]
        = {{"Приложение Д", SnipAppendixDSource(p)}, {"Приложение П", SnipNoteSource(p)},
            {"Приложение 24", SnipAppendix24Source(p)}, {"Приложение Д-СП", SnipAppendixDSource(p)}};
    for (const auto& [name, constSource] : cases) {
        SCOPED_TRACE(name);
        zorvan::ReportSource source = constSource;
        zorvan::ReportRequest request;
        request.reportName = QString::fromUtf8(name);
        request.folders = {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)};
        request.title = request.reportName;
        zorvan::PreparedReport prepared = zorvan::PrepareReport(request, source);
        ASSERT_EQ(prepared.outcome, zorvan::ReportOutcome::Ready);
        const QString text = prepared.document->toPlainText();
        if (request.reportName.startsWith(QStringLiteral("Приложение Д"))) {
            // Both forms of the passport are filled from the same fields.
            EXPECT_TRUE(text.contains(QStringLiteral("ул. Советская, 5 <корпус 2>")));
            EXPECT_TRUE(text.contains(QStringLiteral("61,4")));
            EXPECT_FALSE(text.contains(QLatin1Char('['))) << "every field of the form has a value or is empty";
        } else if (request.reportName == QStringLiteral("Приложение П")) {
            EXPECT_TRUE(text.contains(QStringLiteral("Окно ПВХ")));
            EXPECT_TRUE(text.contains(QStringLiteral("Зона IV")));
            EXPECT_TRUE(text.contains(QStringLiteral("Наружные стены (Aw = 61,35 м2)")));
        } else {
            EXPECT_TRUE(text.contains(QStringLiteral("Наружные стены")));
        }
        const QString pdf = dir.filePath(request.reportName + QStringLiteral(".pdf"));
        zorvan::ExportReportPdf(*prepared.document, pdf);
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
}

} // namespace
