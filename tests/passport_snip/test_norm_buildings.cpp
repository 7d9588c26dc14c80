// The SNiP 23-02-2003 passport against the norm itself: the block of flats in Москва and
// the brick house in Екатеринбург run through the wizard as a user runs it, and every
// figure the window and the printed forms show is compared, within the precision it is
// shown with, with the figure the test works out of the inputs with the formulas of
// appendix Г (norm_buildings.h).
#include <QDate>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "passport_snip/energo_pasp.h"
#include "passport_snip/norm_buildings.h"
#include "passport_snip/passport_reports.h"
#include "passport_snip/passport_window_logic.h"
#include "passport_snip/wizard.h"
#include "passport_sp50/energo_calc.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"
#include "support/realistic_building.h"
#include "support/scripted_dialogs.h"

namespace {

using zorvan::test::ShownNumber;
using zorvan::test::TSnipBuilding;
using zorvan::test::TSnipNormFigures;
using P = TZorvan_Enrgo_Pasp;

// A user who takes what every question offers first.
class FirstAnswers : public zorvan::ScriptedUserInteraction {
public:
    zorvan::TaskDialogAnswer TaskDialog(const zorvan::TaskDialogRequest& aRequest) override
    {
        return {aRequest.buttons.isEmpty() ? zorvan::kTaskDialogOk : 100, aRequest.radioButtons.isEmpty() ? -1 : 0};
    }
    zorvan::MessageAnswer MessageBox(const QString&, const QString& aText, zorvan::MessageKind,
        const std::vector<zorvan::MessageAnswer>& aButtons) override
    {
        texts << aText;
        return aButtons.empty() ? zorvan::MessageAnswer::Ok : aButtons.front();
    }
    QStringList texts;
};

using zorvan::test::TypedSolarBase;
constexpr double kZeta = zorvan::test::kNormZeta;
constexpr double kBetaH = zorvan::test::kNormBetaH;
constexpr double kNu = zorvan::test::kNormNu;
constexpr int kEdition = zorvan::test::kNormEdition;

class SnipAgainstTheNorm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEnergoPaspUnitState();
        zorvan::SetUserInteraction(answers);
    }
    void TearDown() override
    {
        SetSnipSolarBaseFactory(nullptr);
        zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
    }

    // The wizard as a new user walks it: the rows without a proposal picked from their
    // lists, everything else as proposed.
    void Run(TSnipBuilding& aBuilding)
    {
        building = &aBuilding;
        window = std::make_unique<TEnergoPasFormLogic>(aBuilding.project.get(), [](const QString&) {});
        ASSERT_TRUE(zorvan::test::RunSnipWizard(aBuilding, *window, wizard))
            << answers->texts.join(QStringLiteral("\n")).toStdString();
        norm = zorvan::test::SnipNorm(aBuilding, kZeta, kBetaH, kNu, kEdition);
    }

    P& pasp() { return window->Pasp(); }

    // A shown number equals the norm's figure rounded as it is shown.
    static void ExpectShown(const QString& aShown, double aNorm, int aDecimals, const char* aCaption)
    {
        const std::optional<double> shown = ShownNumber(aShown);
        ASSERT_TRUE(shown.has_value()) << aCaption << ": \"" << aShown.toStdString() << '"';
        EXPECT_NEAR(*shown, aNorm, 0.5 * std::pow(10.0, -aDecimals) + 1e-9)
            << aCaption << ": shown \"" << aShown.toStdString() << '"';
    }

    void ExpectEveryFigure()
    {
        const TSnipNormFigures& f = norm;
        IEnergoPasGrid& geom = window->Grids().GeomPokaz();
        const struct {
            int row;
            double value;
            int decimals;
            const char* caption;
        } rows[] = {
            {2, f.Ae, 1, "A_e^sum"},
            {3, f.Aw, 1, "A_w"},
            {4, f.Af, 1, "A_F"},
            {7, f.Aed, 1, "A_ed"},
            {9, f.Ac, 1, "A_c"},
            {12, f.Af1, 1, "A_f"},
            {15, f.Ah, 1, "A_h flats"},
            {17, f.Al, 1, "A_l"},
            {19, f.Vh, 1, "V_h"},
            {25, f.Rw, 3, "R_w"},
            {26, f.Rf, 3, "R_F"},
            {29, f.Red, 3, "R_ed"},
            {31, f.Rc, 3, "R_c"},
            {34, f.Rf1, 3, "R_f"},
            {37, f.Kmtr, 3, "K_m^tr"},
            {38, f.na, 3, "n_a"},
            {40, f.Kminf, 3, "K_m^inf"},
            {41, f.Km, 3, "K_m"},
            {43, f.Qh, 3, "Q_h"},
            {45, f.Qint, 3, "Q_int"},
            {46, f.Qs, 3, "Q_s"},
            {47, f.Qhy, 3, "Q_h^y"},
        };
        for (const auto& r : rows)
            ExpectShown(geom.Cell(4, r.row), r.value, r.decimals, r.caption);
        EXPECT_TRUE(ShownNumber(geom.Cell(4, 16)).value_or(0) == 0) << "no useful area of a public building";

        IEnergoPasGrid& conditions = window->Grids().RasUsl();
        ExpectShown(conditions.Cell(3, 3), f.tint, 1, "t_int");
        ExpectShown(conditions.Cell(3, 9), f.Dd, 0, "D_d");
        IEnergoPasGrid& kof = window->Grids().KofGrid();
        ExpectShown(kof.Cell(2, 5), kZeta, 3, "ζ");
        ExpectShown(kof.Cell(2, 7), kBetaH, 3, "β_h");
        ExpectShown(kof.Cell(2, 9), f.qdes, 3, "q_h^des per m²");
        ExpectShown(kof.Cell(2, 11), f.qreq, 3, "q_h^req per m²");
        EXPECT_EQ(P::GetClearHtml(kof.Cell(2, 13)).trimmed(), f.klass) << "deviation " << f.deviation << " %";

        // Appendix D prints the same figures.
        const zorvan::ReportSource d = SnipAppendixDSource(pasp());
        const auto printed = [&d](const char* aName) {
            const std::optional<QVariant> value = d.Variable(QString::fromLatin1(aName));
            return value ? value->toString() : QString();
        };
        const struct {
            const char* name;
            double value;
            int decimals;
        } fields[] = {{"mSAllP", f.Ae, 1}, {"mSWallP", f.Aw, 1}, {"mSWindP", f.Af, 1}, {"mSDoorP", f.Aed, 1},
            {"mSRoomsP", f.Ah, 1}, {"mOtObP", f.Vh, 1}, {"mPrivSoprNarWallAllP", f.Rw, 3},
            {"mPrivSoprNarWinAllP", f.Rf, 3}, {"Memo184", f.Kmtr, 3}, {"mSredKratnP", f.na, 3},
            {"mObKoefTeplPerP", f.Km, 3}, {"Memo154", f.Qh, 3}, {"Memo299", f.Qint, 3}, {"Memo305", f.Qs, 3},
            {"Memo311", f.Qhy, 3}, {"Memo359", f.qdes, 3}, {"Memo364", f.qreq, 3}, {"mGsop", f.Dd, 0},
            {"mtv", f.tint, 1}};
        for (const auto& field : fields)
            ExpectShown(printed(field.name), field.value, field.decimals, field.name);
        EXPECT_EQ(printed("Memo369"), f.klass);

        // The note compares the same pair, in its unit, and names the resistances the
        // passport computed.
        const zorvan::ReportSource note = SnipNoteSource(pasp());
        const auto noted = [&note](const char* aName) {
            const std::optional<QVariant> value = note.Variable(QString::fromLatin1(aName));
            return value ? value->toString() : QString();
        };
        ExpectShown(noted("qhdes"), f.qdes, 3, "note q_h^des");
        ExpectShown(noted("UdRas"), f.qreq, 3, "note q_h^req");
        EXPECT_EQ(noted("qhdim"), QStringLiteral("2"));
        EXPECT_EQ(noted("Rpokr"), pasp().FTeplCherdPerHolNorm);
        EXPECT_EQ(noted("Rteh"), pasp().FTeplPerNeotPodvNorm);
        EXPECT_FALSE(noted("Rpokr").isEmpty());
        EXPECT_FALSE(noted("Rteh").isEmpty());
        ExpectShown(noted("Kmtr"), f.Kmtr, 3, "note K_m^tr");
        ExpectShown(noted("Bettah"), kBetaH, 3, "note β_h");

        // Appendix 24 prints the envelope's total and K_m^tr once computed, not sums of
        // rounded values.
        const zorvan::ReportSource a24 = SnipAppendix24Source(pasp());
        const std::optional<QVariant> total = a24.Variable(QStringLiteral("AllSquireO"));
        const std::optional<QVariant> kmtr = a24.Variable(QStringLiteral("Memo98"));
        ExpectShown(total ? total->toString() : QString(), f.Ae, 1, "appendix 24 total area");
        ExpectShown(kmtr ? kmtr->toString() : QString(), f.Kmtr, 3, "appendix 24 K_m^tr");
    }

    std::shared_ptr<FirstAnswers> answers = std::make_shared<FirstAnswers>();
    TSnipBuilding* building = nullptr;
    std::unique_ptr<TEnergoPasFormLogic> window;
    std::unique_ptr<TEnergoVibFormLogic> wizard;
    TSnipNormFigures norm {};
};

TEST_F(SnipAgainstTheNorm, BlockOfFlatsInMoscow)
{
    const auto block = zorvan::test::MakeMoscowBlock();
    Run(*block);
    // The inputs as the block has them.
    EXPECT_NEAR(norm.Ae, 1224, 1e-9);
    EXPECT_NEAR(norm.Ah, 756, 1e-9);
    EXPECT_NEAR(norm.Dd, 4528.8, 1e-6);
    // 0,35 · 3 · A_l of the living rooms (612 m²); the kitchens' 144 m² are no living area.
    EXPECT_NEAR(norm.Lv, 642.6, 1e-9);
    EXPECT_EQ(norm.klass, QStringLiteral("C")) << "deviation " << norm.deviation << " %";
    ExpectEveryFigure();
    EXPECT_FALSE(pasp().OneFamilyHouse());
    const zorvan::ReportSource note = SnipNoteSource(pasp());
    EXPECT_TRUE(note.Variable(QStringLiteral("Ob1"))->toString().startsWith(QStringLiteral("СНиП 31-01-2003")));
}

TEST_F(SnipAgainstTheNorm, BrickHouseInYekaterinburg)
{
    const auto house = zorvan::test::MakeYekaterinburgHouse();
    Run(*house);
    EXPECT_NEAR(norm.Vh, 474, 1e-9);
    EXPECT_NEAR(norm.Dd, 5610, 1e-6) << "t_int of the living rooms, 20 °C";
    ExpectEveryFigure();
    EXPECT_TRUE(pasp().OneFamilyHouse());
    const zorvan::ReportSource note = SnipNoteSource(pasp());
    EXPECT_TRUE(note.Variable(QStringLiteral("Ob1"))->toString().startsWith(QStringLiteral("СНиП 31-02-2001")));
    // A second calculation lists each glazing once.
    wizard->StepClick(TEnergoVibFormLogic::kPages);
    EXPECT_EQ(pasp().MasterEn()->Zorvan_Energo_Okn_List.size(), 1u);
    EXPECT_EQ(pasp().MasterEn()->FCount, 1);
}

// What the wizard proposes for the house before the user changes anything: the heated
// volume and largest floor area of the SP 50 wizard, the purpose from the rooms, the
// living rooms' temperature, the norm's β and τ, k of the windows.
TEST_F(SnipAgainstTheNorm, WizardProposesFromTheProject)
{
    const auto house = zorvan::test::MakeYekaterinburgHouse();
    SetSnipSolarBaseFactory([&house] { return std::make_shared<TypedSolarBase>(house->sun); });
    TEnergoPasFormLogic logic(house->project.get(), [](const QString&) {});
    logic.PrepareMaster(nullptr);
    TEnergoVibFormLogic w(&logic.Pasp(), [](const QString&) {});
    w.Execute();
    w.FormShow();
    const double sp50Volume = TZorvanEnergoCalc::CalcОтаплОбъемаЗдан(house->project->GetInterface(), nullptr);
    EXPECT_NEAR(sp50Volume, 474, 1e-9);
    EXPECT_EQ(w.DopVvodGrid2().Cell(1, 1), QStringLiteral("474"));
    EXPECT_EQ(w.DopVvodGrid2().Cell(1, 2), QStringLiteral("79"));
    EXPECT_EQ(w.DopVvodGrid2().Cell(1, 3), QStringLiteral("0. Жилое, гостиница, общежитие"));
    EXPECT_EQ(w.DopVvodGrid2().Cell(1, 4), QStringLiteral("20")) << "not the mean 18,8 with the hall";
    EXPECT_EQ(w.DopVvodGrid().Cell(1, 10), QStringLiteral("Да"));
    ASSERT_EQ(w.GlazingGrid().RowCount(), 2);
    EXPECT_EQ(w.GlazingGrid().Cell(1, 1), QStringLiteral("0,59"));
    EXPECT_EQ(w.GlazingGrid().Cell(2, 1), QStringLiteral("0,5"));
    // Another purpose: the area-weighted mean of the heated rooms.
    w.SetCell2(3, TEnergoVibFormLogic::Choices2(3).value(5));
    EXPECT_EQ(w.DopVvodGrid2().Cell(1, 4), QStringLiteral("19,5")) << "(18·16 + 140·20)/158";
}

// The last step never calculates a passport whose class cannot be determined: it names
// the missing input and shows its page and row.
TEST_F(SnipAgainstTheNorm, LastStepNamesTheMissingInputAndGoesThere)
{
    const auto house = zorvan::test::MakeYekaterinburgHouse();
    SetSnipSolarBaseFactory([&house] { return std::make_shared<TypedSolarBase>(house->sun); });
    TEnergoPasFormLogic logic(house->project.get(), [](const QString&) {});
    logic.PrepareMaster(nullptr);
    TEnergoVibFormLogic w(&logic.Pasp(), [](const QString&) {});
    w.Execute();
    w.FormShow();
    w.SetCell2(3, QString());
    const struct {
        std::function<void()> fill;
        int page, grid, row;
        const char* named;
    } cases[] = {
        {[] {}, 2, 2, 3, "Назначение"},
        {[&w] { w.SetCell2(3, TEnergoVibFormLogic::Choices2(3).value(0)); }, 1, 1, 1,
            "Коэффициент эффективности авторегулирования"},
        {[&w] { w.SetCell1(1, TEnergoVibFormLogic::Choices1(1).value(1)); }, 1, 1, 2, "Тип здания"},
        {[&w] { w.SetCell1(2, TEnergoVibFormLogic::Choices1(2).value(0)); }, 1, 1, 3, "бытовые тепловыделения"},
        {[&w] {
             w.SetCell1(3, QStringLiteral("10"));
             w.SetGlazing(2, 1, QString());
         },
            3, 3, 1, "k остекления «Окно ПВХ с двухкамерным стеклопакетом»"},
    };
    for (const auto& c : cases) {
        c.fill();
        answers->texts.clear();
        EXPECT_EQ(w.StepClick(TEnergoVibFormLogic::kPages), c.page) << c.named;
        EXPECT_FALSE(w.Finished());
        EXPECT_EQ(w.Focus().grid, c.grid) << c.named;
        EXPECT_EQ(w.Focus().row, c.row) << c.named;
        ASSERT_EQ(answers->texts.size(), 1) << c.named;
        EXPECT_TRUE(answers->texts[0].contains(QString::fromUtf8(c.named))) << answers->texts[0].toStdString();
    }
    w.SetGlazing(2, 1, QStringLiteral("0.5"));
    EXPECT_EQ(w.StepClick(TEnergoVibFormLogic::kPages), -1);
    EXPECT_TRUE(w.Finished());
    EXPECT_FALSE(logic.Pasp().FKomplKlasEnEfNorm.isEmpty());
}

} // namespace
