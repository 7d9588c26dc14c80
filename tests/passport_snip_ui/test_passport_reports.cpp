// The SNiP passport's printed forms: the values reach the fields they are named by,
// and the shipped templates render to PDF.
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "passport_snip/norm_buildings.h"
#include "passport_snip/passport_reports.h"
#include "platform/user_interaction.h"
#include "report/report_files.h"
#include "support/building_fixture.h"
#include "support/realistic_building.h"
#include "support/scripted_dialogs.h"

namespace {

// Checks the printed forms at two depths: value sources are asked for single names, then whole
// templates are rendered and their text is searched. Most tests fill a passport by hand, so the
// expected strings follow from numbers set here; the last one runs the wizard and compares its
// results with a separate calculation from the norm. Text turns an unanswered name into the marker
// "<нет>", which lets a test tell a name without a value from one answered with an empty string.
QString Text(const zorvan::ReportSource& aSource, const char* aName)
{
    const std::optional<QVariant> value = aSource.Variable(QString::fromUtf8(aName));
    return value ? value->toString() : QStringLiteral("<нет>");
}

class SnipReportTest : public ::testing::Test {
protected:
    // The numbers carry more digits than the forms print, so a wrong rounding shows: 61.35 must
    // come out as "61,4" and 0.1223 as "0,122".
    SnipReportTest()
    {
        // The town belongs to the project's climate data, not to the passport; the note has to
        // fetch it from there for "gorod".
        fx.project->FullKlimData()->НаселенныйПункт = QStringLiteral("Тверь");
        // The angle brackets are deliberate: if the address went into the HTML unescaped, "<корпус
        // 2>" would be taken for a tag and vanish from the text.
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
        // The choice is stored with its number in front; the note's "Etaj" must print it without
        // the leading "0. ".
        p.MasterEn()->FTipZdanRash = QStringLiteral("0. многосекционные и другие протяженные здания");
        auto okn = std::make_unique<TZorvan_Energo_Okn>();
        okn->FComent = QStringLiteral("Окно ПВХ");
        okn->FTf = 0.8;
        // The list takes ownership of the window, so okn is empty after this line.
        p.MasterEn()->Zorvan_Energo_Okn_List.emplace_back(QStringLiteral("1"), std::move(okn));
    }
    // Must stay declared before p: members are built in this order and p's initializer uses
    // fx.project. Destruction runs the other way, so the passport goes before its project.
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
    // Precision depends on the quantity: 4943.4 is printed whole, areas and temperatures to a
    // tenth, resistances and coefficients to a thousandth.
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
    // The note hands over the raw number, 20.46, where appendix D gives the rounded text "20,5".
    EXPECT_EQ(source.Variable(QStringLiteral("TINT"))->toDouble(), 20.46);
    EXPECT_EQ(Text(source, "gorod"), QStringLiteral("Тверь"));
    EXPECT_EQ(Text(source, "Etaj"), QStringLiteral("многосекционные и другие протяженные здания"));
    EXPECT_EQ(Text(source, "Ob1"), QStringLiteral("СНиП 31-01-2003 \"Здания жилые многоквартирные\""));
    EXPECT_EQ(Text(source, "al"), QStringLiteral("54"));
    EXPECT_EQ(Text(source, "ninf"), QStringLiteral("0"));
    // Table rows are read by band and field name; this one returns the comment of the window entry
    // added in the constructor.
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
    // A copy taken before the source is built, to prove below that building it adds nothing to the
    // passport's protocol.
    const QStringList protocol = p.Protokol;
    zorvan::ReportSource source = SnipAppendix24Source(p);
    // The glazed share of the facade: 200 / (300 + 200) = 0.4.
    EXPECT_EQ(Text(source, "OtnOkKBl"), QStringLiteral("0,4"));
    // Resistances to the thousandth, as the window shows them.
    EXPECT_EQ(Text(source, "Memo86"), QStringLiteral("4,286")) << "150 / (100 / 4 + 50 / 5)";
    EXPECT_EQ(Text(source, "Memo74"), QStringLiteral("0,54")) << "not 0,5";
    // The envelope's total as the passport computed it once, not a sum of its parts again.
    EXPECT_EQ(Text(source, "AllSquireO"), QStringLiteral("0"));
    p.FGeomObshPlNarOgrKonRas = 650.04;
    // Just below the halfway point: rounding first to four digits and then to three would turn
    // 0.32449 into 0,325.
    p.FTeplPrivKofTeplRas = 0.32449;
    // The source is built anew after the fields change, so the checks do not depend on whether an
    // older source follows later edits.
    source = SnipAppendix24Source(p);
    EXPECT_EQ(Text(source, "AllSquireO"), QStringLiteral("650"));
    EXPECT_EQ(Text(source, "Memo98"), QStringLiteral("0,324"));
    EXPECT_EQ(Text(source, "Memo89"), QStringLiteral("<нет>")) << "no floor over a basement";
    EXPECT_EQ(p.Protokol, protocol) << "the window's protocol stays as it was";
    // With no wall and no glazing the ratio would divide by zero. The name is still answered, but
    // with empty text rather than "<нет>".
    p.FGeomStenRas = 0;
    p.FGeomOkoBalkDverRas = 0;
    source = SnipAppendix24Source(p);
    EXPECT_EQ(Text(source, "OtnOkKBl"), QString());
}

TEST_F(SnipReportTest, ShippedTemplatesRenderToPdf)
{
    QTemporaryDir dir;
    // A floor on the ground in its last zone, so that the note prints the zones.
    p.MasterEn()->FPol4 = 8;
    p.MasterEn()->FPolR4 = 8.2;
    const std::pair<const char*, zorvan::ReportSource> cases[]
        = {{"Приложение Д", SnipAppendixDSource(p)}, {"Приложение П", SnipNoteSource(p)},
            {"Приложение 24", SnipAppendix24Source(p)}, {"Приложение Д-СП", SnipAppendixDSource(p)}};
    for (const auto& [name, constSource] : cases) {
        SCOPED_TRACE(name);
        // The table's entries are const, so each pass prepares its report from a copy of its own.
        zorvan::ReportSource source = constSource;
        zorvan::ReportRequest request;
        request.reportName = QString::fromUtf8(name);
        request.folders = {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)};
        request.title = request.reportName;
        zorvan::PreparedReport prepared = zorvan::PrepareReport(request, source);
        // The document is dereferenced next, so a report that is not ready ends the whole test
        // here; the trace names the template.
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
            EXPECT_TRUE(text.contains(QStringLiteral("8,2")));
            EXPECT_TRUE(text.contains(QStringLiteral("Наружные стены (Aw = 61,35 м2)")));
        } else {
            EXPECT_TRUE(text.contains(QStringLiteral("Наружные стены")));
        }
        const QString pdf = dir.filePath(request.reportName + QStringLiteral(".pdf"));
        zorvan::ExportReportPdf(*prepared.document, pdf);
        // The size only shows that something substantial was written; the text of a PDF is read
        // back in the house test below.
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
}

// The house's passport as printed: the PDF of appendix D read back shows every area,
// resistance and indicator the window shows, and each equals the norm's figure worked
// out of the house's inputs.
TEST(SnipPrintedPassport, HouseReadsBackAsTheWindowAndTheNorm)
{
    // State kept outside the window objects could carry over from an earlier test, so it is
    // cleared before the wizard runs.
    ResetEnergoPaspUnitState();
    zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
    const auto house = zorvan::test::MakeYekaterinburgHouse();
    TEnergoPasFormLogic window(house->project.get(), [](const QString&) {});
    // Declared after window, so it is destroyed before the window logic it was run against.
    std::unique_ptr<TEnergoVibFormLogic> wizard;
    ASSERT_TRUE(zorvan::test::RunSnipWizard(*house, window, wizard));
    // The factory is global; it is dropped once the wizard has finished with it.
    SetSnipSolarBaseFactory(nullptr);
    const zorvan::test::TSnipNormFigures f = zorvan::test::SnipNorm(
        *house, zorvan::test::kNormZeta, zorvan::test::kNormBetaH, zorvan::test::kNormNu, zorvan::test::kNormEdition);

    zorvan::ReportSource source = SnipAppendixDSource(window.Pasp());
    zorvan::ReportRequest request;
    request.reportName = QStringLiteral("Приложение Д");
    request.folders = {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)};
    request.title = request.reportName;
    zorvan::PreparedReport prepared = zorvan::PrepareReport(request, source);
    ASSERT_EQ(prepared.outcome, zorvan::ReportOutcome::Ready);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("house.pdf"));
    zorvan::ExportReportPdf(*prepared.document, pdf);
    QString error;
    const std::optional<QString> text = zorvan::test::PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();

    // Cell takes the column first and the row second, the reverse of a Qt model's index: Cell(4,
    // 19) is row 19 of column 4.
    IEnergoPasGrid& geom = window.Grids().GeomPokaz();
    IEnergoPasGrid& kof = window.Grids().KofGrid();
    const struct {
        QString shown; // the window's cell
        double norm;
        const char* pattern; // as the form prints it
        const char* caption;
    } figures[] = {
        {geom.Cell(4, 2), f.Ae, "0.#", "A_e^sum"},
        {geom.Cell(4, 3), f.Aw, "0.#", "A_w"},
        {geom.Cell(4, 4), f.Af, "0.#", "A_F"},
        {geom.Cell(4, 7), f.Aed, "0.#", "A_ed"},
        {geom.Cell(4, 9), f.Ac, "0.#", "A_c"},
        {geom.Cell(4, 12), f.Af1, "0.#", "A_f"},
        {geom.Cell(4, 15), f.Ah, "0.#", "A_h"},
        {geom.Cell(4, 19), f.Vh, "0.#", "V_h"},
        {geom.Cell(4, 25), f.Rw, "0.###", "R_w"},
        {geom.Cell(4, 26), f.Rf, "0.###", "R_F"},
        {geom.Cell(4, 29), f.Red, "0.###", "R_ed"},
        {geom.Cell(4, 31), f.Rc, "0.###", "R_c"},
        {geom.Cell(4, 34), f.Rf1, "0.###", "R_f"},
        {geom.Cell(4, 37), f.Kmtr, "0.###", "K_m^tr"},
        {geom.Cell(4, 41), f.Km, "0.###", "K_m"},
        {geom.Cell(4, 43), f.Qh, "0.###", "Q_h"},
        {geom.Cell(4, 45), f.Qint, "0.###", "Q_int"},
        {geom.Cell(4, 46), f.Qs, "0.###", "Q_s"},
        {geom.Cell(4, 47), f.Qhy, "0.###", "Q_h^y"},
        {kof.Cell(2, 9), f.qdes, "0.###", "q_h^des"},
        {kof.Cell(2, 11), f.qreq, "0.###", "q_h^req"},
    };
    for (const auto& figure : figures) {
        // The norm's number is formatted as the form would print it. The window's cell is turned
        // back into a number and formatted the same way, so "204,0" and "204" agree and the
        // comparison is made at the printed precision.
        const QString printed = zorvan::FormatFloat(QString::fromLatin1(figure.pattern), figure.norm);
        // Looked for anywhere in the text; which field a value lands in is checked by
        // AppendixDMemosByExactName.
        EXPECT_TRUE(text->contains(printed)) << figure.caption << ": " << printed.toStdString();
        const std::optional<double> shown = zorvan::test::ShownNumber(figure.shown);
        ASSERT_TRUE(shown) << figure.caption;
        EXPECT_EQ(zorvan::FormatFloat(QString::fromLatin1(figure.pattern), *shown), printed) << figure.caption;
    }
    EXPECT_TRUE(text->contains(zorvan::FormatFloat(QStringLiteral("0"), f.Dd))) << "D_d";
    // The class is a letter, not a number, so it stays out of the table and is compared after the
    // cell's markup is stripped.
    EXPECT_EQ(TZorvan_Enrgo_Pasp::GetClearHtml(kof.Cell(2, 13)).trimmed(), f.klass);
}

} // namespace
