// The SNiP 23-02-2003 passport of a realistic block of flats, end to end as the window
// runs it: the heat-loss calculation of the whole project, the passport window with
// its wizard accepted step by step with the defaults, the window's grids and the
// printed forms' values. Every check compares two parts of the program with each other
// or with the settlement's climate record, so none needs a number worked out by hand.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "calc/calc_driver.h"
#include "climate/climate_record.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "passport_snip/energo_pasp.h"
#include "passport_snip/passport_reports.h"
#include "passport_snip/passport_window_logic.h"
#include "passport_snip/solar_base_source.h"
#include "passport_snip/wizard.h"
#include "passport_sp50/solar_base.h"
#include "platform/text_format.h"
#include "support/realistic_building.h"
#include "support/temp_env.h"

namespace {

using zorvan::test::RealisticBuilding;
using P = TZorvan_Enrgo_Pasp;

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// A user who accepts what every question offers first: the default button of a message
// box, the first button of a task dialog.
class DefaultAnswers : public zorvan::ScriptedUserInteraction {
public:
    zorvan::TaskDialogAnswer TaskDialog(const zorvan::TaskDialogRequest& aRequest) override
    {
        taskRequests.push_back(aRequest);
        return {aRequest.buttons.isEmpty() ? zorvan::kTaskDialogOk : 100, aRequest.radioButtons.isEmpty() ? -1 : 0};
    }
    zorvan::MessageAnswer MessageBox(const QString& aCaption, const QString& aText, zorvan::MessageKind aKind,
        const std::vector<zorvan::MessageAnswer>& aButtons) override
    {
        messages.push_back({aCaption, aText, aKind});
        return aButtons.empty() ? zorvan::MessageAnswer::Ok : aButtons.front();
    }
};

using zorvan::test::ShownNumber;

// The indicators of the window's grid (row of the indicator grid, column 4) and the
// names appendix D prints them under, with the decimals the grid shows.
struct TIndicator {
    int row;
    const char* report;
    double P::*value;
    const char* caption;
};
const TIndicator kIndicators[] = {
    {2, "mSAllP", &P::FGeomObshPlNarOgrKonRas, "total envelope area"},
    {3, "mSWallP", &P::FGeomStenRas, "walls"},
    {4, "mSWindP", &P::FGeomOkoBalkDverRas, "windows and balcony doors"},
    {7, "mSDoorP", &P::FGeomVhDverVorotRas, "entrance doors"},
    {9, "mSCherdPerekP", &P::FGeomCherdPerHolRas, "attic floor"},
    {12, "Memo222", &P::FGeomPerNeotPodRas, "floor over the unheated cellar"},
    {17, "mSPloshJilP", &P::FGeomPlGilPomRas, "living area"},
    {19, "mOtObP", &P::FGeomOtopObRas, "heated volume"},
    {20, "mKoefOstP", &P::FGeomKofOstRas, "glazing ratio"},
    {21, "mPokazKomZdanP", &P::FGeomPokKompRas, "compactness"},
    {25, "mPrivSoprNarWallAllP", &P::FTeplStenRas, "wall resistance"},
    {26, "mPrivSoprNarWinAllP", &P::FTeplOkonBalDverRas, "window resistance"},
    {29, "mPrivSoprVhodDverP", &P::FTeplVhDverVorotRas, "entrance door resistance"},
    {31, "mPrivCherPerP", &P::FTeplCherdPerHolRas, "attic floor resistance"},
    {34, "Memo166", &P::FTeplPerNeotPodvRas, "cellar floor resistance"},
    {37, "Memo184", &P::FTeplPrivKofTeplRas, "reduced heat-transfer coefficient"},
    {38, "mSredKratnP", &P::FTeplKratVozdhoobRas, "air change rate"},
    {41, "mObKoefTeplPerP", &P::FTeplObshKofRas, "overall heat-transfer coefficient"},
    {43, "Memo154", &P::FEnObshPoterRas, "heat losses"},
    {45, "Memo299", &P::FEnBitTeplopRas, "household gains"},
    {47, "Memo311", &P::FEnPotrTeplEnRas, "heating demand"},
};

class SnipEndToEnd : public zorvan::test::IsolatedEnvironment {
protected:
    static constexpr const char* kSettlement = "Тверь";

    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        answers = std::make_shared<DefaultAnswers>();
        zorvan::SetUserInteraction(answers);
        ResetEnergoPaspUnitState();
        const QString installed = tempRoot.path() + QStringLiteral("/installed");
        ASSERT_TRUE(QDir().mkpath(installed));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/") + TSolarBase::FileName(),
            installed + QLatin1Char('/') + TSolarBase::FileName()));
        SetSnipSolarBaseFactory(&MakeSnipSolarBase);

        building = std::make_unique<RealisticBuilding>(RealisticBuilding::ShippedSettlementList(), U(kSettlement));
        RunHeatLoss();
        RunPassport();
    }
    void TearDown() override
    {
        SetSnipSolarBaseFactory(nullptr);
        IsolatedEnvironment::TearDown();
    }

    void RunHeatLoss()
    {
        TZorvan_Obj& project = *building->project;
        project.AllOgragKonstr()->ApplyFloorZoneResistances();
        project.ПроверитьВысоты();
        project.ПосчитатьВысотуЭтажа();
        std::shared_ptr<IОбшиеРезультатыЗдание> result;
        TCalcZorvan::CalcZorvanProject(project, nullptr, building->settings, result);
        ASSERT_TRUE(result) << "the heat-loss calculation gave no result";
    }

    // The passport command: the window over the project, its wizard accepted step by
    // step with its defaults and the purpose chosen, then the window's grids refreshed
    // and read back as before a report.
    void RunPassport()
    {
        const auto changing = [this](const QString& aLabel) { changes << aLabel; };
        window = std::make_unique<TEnergoPasFormLogic>(building->project.get(), changing);
        window->PrepareMaster(nullptr);
        TEnergoVibFormLogic wizard(&window->Pasp(), changing);
        wizard.Execute();
        wizard.FormShow();
        // What the wizard has no default for, picked from its lists as a user would: the
        // building's purpose, the heating system's regulation, the extended type and the
        // specific household gains.
        wizard.SetCell2(3, QStringLiteral("0. Жилое, гостиница, общежитие"));
        wizard.SetCell1(1, TEnergoVibFormLogic::Choices1(1).value(1));
        wizard.SetCell1(2, TEnergoVibFormLogic::Choices1(2).value(0));
        wizard.SetCell1(3, QStringLiteral("17"));
        for (int step = 1; step < TEnergoVibFormLogic::kSteps && !wizard.Finished(); ++step)
            wizard.StepClick(step);
        finished = wizard.Finished();
        pasp().LoadInTable();
        pasp().LoadFromTable();
    }

    P& pasp() { return window->Pasp(); }
    QString geomCell(int aRow) { return window->Grids().GeomPokaz().Cell(4, aRow); }

    // The enclosures and openings of the heat-loss model that lose heat to the outside
    // air or to a space colder than every heated room, with their calculated areas.
    double ModelEnvelopeArea(std::initializer_list<TOgragKonstr*> aKonstrs) const
    {
        double lowest = 1e9;
        for (TEtaj* floor : building->project->Этажи())
            for (TPomeshenie* room : floor->Помещения())
                lowest = std::min(lowest, room->Temper);
        double area = 0;
        const auto add = [&](TOgragdenie* aEnclosure) {
            const auto result
                = std::dynamic_pointer_cast<IРезТрансмПотерьОгражд>(aEnclosure->GetInterface()->GetРезультаты());
            const double p = aEnclosure->PopKoef;
            const bool envelope = (p >= 0 && p <= 1) || p < lowest;
            if (!result || !envelope)
                return;
            for (TOgragKonstr* k : aKonstrs)
                if (aEnclosure->OgragKonstr() == k)
                    area += result->GetРасчПлощадь();
        };
        for (TEtaj* floor : building->project->Этажи())
            for (TPomeshenie* room : floor->Помещения())
                for (TOgragdenie* enclosure : room->Ограждения()) {
                    add(enclosure);
                    for (TOgragdenie* opening : enclosure->Проемы())
                        add(opening);
                }
        return area;
    }

    std::shared_ptr<DefaultAnswers> answers;
    std::unique_ptr<RealisticBuilding> building;
    std::unique_ptr<TEnergoPasFormLogic> window;
    bool finished = false;
    QStringList changes;
};

TEST_F(SnipEndToEnd, TheWizardWithItsDefaultsCalculatesThePassport)
{
    EXPECT_TRUE(finished) << "the last step ran";
    EXPECT_GT(pasp().FGeomOtopObRas, 0);
    EXPECT_FALSE(pasp().Protokol.isEmpty());
    EXPECT_TRUE(changes.contains(U("Мастер энергопаспорта")));
}

TEST_F(SnipEndToEnd, ClimateAndDegreeDaysAreTheSettlementsRecord)
{
    const TFullKlimData& climate = building->Climate();
    const TKlTempProdolOtopPerIndex period = building->project->ТемператураОтопительПериодаIndx;
    const double zht = climate.ПродолжительностьПериода(period);
    const double tht = climate.ТемператураОтопитПериода(period);
    ASSERT_GT(zht, 0);
    EXPECT_NEAR(pasp().FTempB, climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, 1e-9)
        << "design outdoor temperature";
    EXPECT_NEAR(pasp().FOtopper, zht, 1e-9) << "heating-period length";
    EXPECT_NEAR(pasp().FtempOtpPer, tht, 1e-6) << "heating-period mean temperature";
    ASSERT_GT(pasp().FSredTZdan, tht);
    EXPECT_NEAR(pasp().FGsop, (pasp().FSredTZdan - tht) * zht, 0.5) << "degree-days Dd";
    // The window's design conditions show the same.
    IEnergoPasGrid& conditions = window->Grids().RasUsl();
    EXPECT_NEAR(ShownNumber(conditions.Cell(3, 9)).value_or(0), pasp().FGsop, 0.5);
    EXPECT_NEAR(ShownNumber(conditions.Cell(3, 7)).value_or(0), zht, 0.05);
}

TEST_F(SnipEndToEnd, EnvelopeAreasAreTheHeatLossModelsExternalEnclosures)
{
    RealisticBuilding& b = *building;
    const struct {
        double P::*value;
        std::initializer_list<TOgragKonstr*> konstrs;
        const char* caption;
    } kinds[] = {
        {&P::FGeomStenRas, {b.outerWall, b.stairWall}, "walls"},
        {&P::FGeomOkoBalkDverRas, {b.window, b.balconyDoor}, "windows and balcony doors"},
        {&P::FGeomVhDverVorotRas, {b.entranceDoor}, "entrance doors"},
        {&P::FGeomCherdPerHolRas, {b.atticFloor}, "attic floor"},
        {&P::FGeomPerNeotPodRas, {b.cellarFloor}, "floor over the unheated cellar"},
    };
    double total = 0;
    for (const auto& kind : kinds) {
        const double model = ModelEnvelopeArea(kind.konstrs);
        total += model;
        EXPECT_GT(model, 0) << kind.caption;
        EXPECT_NEAR(pasp().*kind.value, model, 0.01) << kind.caption;
    }
    EXPECT_NEAR(pasp().FGeomObshPlNarOgrKonRas, total, 0.01) << "the whole envelope";
}

TEST_F(SnipEndToEnd, EveryNumberTheReportPrintsIsTheWindows)
{
    zorvan::ReportSource source = SnipAppendixDSource(pasp());
    for (const TIndicator& indicator : kIndicators) {
        const std::optional<double> shown = ShownNumber(geomCell(indicator.row));
        const std::optional<QVariant> printed = source.Variable(U(indicator.report));
        const std::optional<double> number = printed ? ShownNumber(printed->toString()) : std::nullopt;
        // An empty cell is a value of 0 the window leaves blank; the report leaves its
        // template text there.
        EXPECT_EQ(shown.has_value(), number.has_value()) << indicator.caption;
        if (shown && number) {
            // Both round the same value: the coarser of the two displays decides.
            EXPECT_NEAR(*number, *shown, 0.051) << indicator.caption;
            EXPECT_NEAR(*number, pasp().*indicator.value, 0.051) << indicator.caption;
        }
    }
    // Temperatures to the tenth the window shows; days and degree-days whole.
    const struct {
        const char* report;
        double value;
        double within;
    } conditions[] = {{"mTn", pasp().FTempB, 0.051}, {"mtns", pasp().FtempOtpPer, 0.051},
        {"mProdOP", pasp().FOtopper, 0.5}, {"mGsop", pasp().FGsop, 0.5}};
    for (const auto& c : conditions) {
        const std::optional<QVariant> printed = source.Variable(U(c.report));
        EXPECT_NEAR(printed ? ShownNumber(printed->toString()).value_or(0) : 0, c.value, c.within) << c.report;
    }
}

TEST_F(SnipEndToEnd, NoIndicatorIsZeroOrEmptyWhenItsInputsArePresent)
{
    // The block has walls, windows, entrance doors, an attic floor, a floor over the
    // cellar, flats, a climate and the norms: every indicator of these is computed.
    for (const TIndicator& indicator : kIndicators)
        EXPECT_NE(pasp().*indicator.value, 0) << indicator.caption << " (row " << indicator.row << ")";
    EXPECT_NE(pasp().FGsop, 0) << "degree-days";
    EXPECT_NE(pasp().FTempB, 0) << "design outdoor temperature";
    EXPECT_NE(pasp().FOtopper, 0) << "heating-period length";
    const struct {
        QString P::*norm;
        const char* caption;
    } norms[] = {
        {&P::FTeplStenNorm, "wall"},
        {&P::FTeplOkonBalDverNorm, "window"},
        {&P::FTeplVhDverVorotNorm, "entrance door"},
        {&P::FTeplCherdPerHolNorm, "attic floor"},
        {&P::FTeplPerNeotPodvNorm, "cellar floor"},
    };
    for (const auto& n : norms) {
        const QString text = pasp().*n.norm;
        EXPECT_NE(ShownNumber(text).value_or(0), 0)
            << "normative resistance of the " << n.caption << ": \"" << text.toStdString() << '"';
    }
}

} // namespace
