// The one-storey house in Новосибирск (norm_buildings.h) through the SNiP 23-02-2003
// wizard as a new user takes it, every figure of its passport against the norm: the
// slabs over the warm attic and the technical underground with their n in K_m^tr, in
// their normatives and in the required K_m^tr, the one-family door's normative, the
// compactness normative of one storey and the flats' and living areas of the norm.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/passport_data.h"
#include "passport_snip/energo_pasp.h"
#include "passport_snip/norm_buildings.h"
#include "passport_snip/passport_reports.h"
#include "passport_snip/passport_window_logic.h"
#include "passport_snip/wizard.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"
#include "support/realistic_building.h"
#include "support/scripted_dialogs.h"

namespace {

using zorvan::test::ShownNumber;
using zorvan::test::TNovosibirskHouse;
using zorvan::test::TSnipBuilding;
using P = TZorvan_Enrgo_Pasp;

// The norm's figures of the house, from its inputs and the formulas of SNiP 23-02-2003.
struct THouseNorm {
    double tint, text, tht, zht, Dd;
    double Aw, AF, Aed, Ac, Af, Ae, Vh;
    double nc, nf; // n of the attic floor (typed) and of the floor over the underground (t typed)
    double tc, tf; // the design temperatures the wizard proposes from them, as it shows them
    double RwReq, RFReq, RedReq, RcReq, RfReq;
    double beta, Kmtr, KmtrReq, Ke, f;
    double rho, Al, Lv, na, Kminf, Km, Qh, Qint, Qs, Qhy, Ah, qdes, qreq;
    QString klass;
};

THouseNorm HouseNorm(const TSnipBuilding& b)
{
    THouseNorm n {};
    n.tint = b.livingRoomsTemperature; // residential: the living rooms' t_int
    n.tht = zorvan::test::ShownClimate(b.climate->ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8));
    n.zht = zorvan::test::ShownClimate(b.climate->ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8));
    n.text = zorvan::test::ShownClimate(
        b.climate->ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092));
    n.Dd = (n.tint - n.tht) * n.zht; // (2)
    n.AF = b.windowArea;
    n.Aed = b.doorArea;
    n.Aw = b.wallGross - n.AF - n.Aed;
    n.Ac = b.atticArea;
    n.Af = b.floorArea;
    n.Ae = n.Aw + n.AF + n.Aed + n.Ac + n.Af;
    n.Vh = b.heatedArea * b.storeyHeight;
    // Table 6: n = (t_int − t_c)/(t_int − t_ext); the typed n stands for its t_c.
    n.nc = TNovosibirskHouse::kAtticN;
    n.nf = (n.tint - TNovosibirskHouse::kUndergroundT) / (n.tint - n.text);
    n.tc = std::round(10 * (n.tint - n.nc * (n.tint - n.text))) / 10;
    n.tf = TNovosibirskHouse::kUndergroundT;
    // Table 4, residential, D_d between 6000 and 8000 for the windows.
    n.RwReq = 0.00035 * n.Dd + 1.4;
    n.RFReq = n.Dd < 6000 ? 0.000075 * n.Dd + 0.15 : 0.00005 * n.Dd + 0.3;
    // 5.7: an entrance door 0,6 of the walls' sanitary R = (t_int − t_ext)/(Δt_n·α_int).
    n.RedReq = 0.6 * (n.tint - n.text) / (4 * 8.7);
    // Note to table 4: slabs over warm attics and technical undergrounds n·R of the table.
    n.RcReq = (n.tint - n.tc) / (n.tint - n.text) * (0.00045 * n.Dd + 1.9);
    n.RfReq = (n.tint - n.tf) / (n.tint - n.text) * (0.00045 * n.Dd + 1.9);
    n.beta = 1.13;
    n.Kmtr = n.beta
        * (n.Aw / b.wall->Ro() + n.AF / b.window->Ro() + n.Aed / b.door->Ro() + n.nc * n.Ac / b.attic->Ro()
            + n.nf * n.Af / b.floor->Ro())
        / n.Ae; // (Г.5)
    n.KmtrReq = n.beta
        * (n.Aw / n.RwReq + n.AF / n.RFReq + n.Aed / n.RedReq + n.nc * n.Ac / n.RcReq + n.nf * n.Af / n.RfReq) / n.Ae;
    n.Ke = n.Ae / n.Vh; // (5.14)
    n.f = n.AF / (n.Aw + n.AF);
    n.rho = 353 / (273 + 0.5 * (n.tint + n.text)); // (Г.7)
    // (Г.10): the living rooms of the norm's list; a plain kitchen is none.
    n.Al = b.livingRoomsArea;
    n.Lv = 0.35 * b.storeyHeight * n.Al;
    n.na = n.Lv / (0.85 * n.Vh); // (Г.8), natural ventilation the whole week
    n.Kminf = 0.28 * 1 * n.na * 0.85 * n.Vh * n.rho * b.k / n.Ae; // (Г.6)
    n.Km = n.Kmtr + n.Kminf;
    n.Qh = 0.0864 * n.Km * n.Dd * n.Ae; // (Г.3)
    n.Qint = 0.0864 * b.qint * n.zht * n.Al; // (Г.10)
    n.Qs = TEnergoVibFormLogic::kProposedTau * TEnergoVibFormLogic::kProposedK
        * (b.windowSide[0] * b.sun.C + b.windowSide[1] * b.sun.CVCZ + b.windowSide[2] * b.sun.VZ
            + b.windowSide[3] * b.sun.UVUZ + b.windowSide[4] * b.sun.U); // (Г.11)
    n.Qhy = (n.Qh - (n.Qint + n.Qs) * zorvan::test::kNormNu * zorvan::test::kNormZeta) * zorvan::test::kNormBetaH;
    n.Ah = b.heatedArea; // one flat: the whole heated area
    n.qdes = 1000 * n.Qhy / (n.Ah * n.Dd); // (Г.1)
    n.qreq = zorvan::test::NormTable8(1, n.Ah, zorvan::test::kNormEdition);
    const int deviation = static_cast<int>(std::lround(n.qdes * 100 / n.qreq - 100));
    n.klass = deviation <= -51 ? QStringLiteral("A")
        : deviation <= -10     ? QStringLiteral("B")
        : deviation <= 5       ? QStringLiteral("C")
        : deviation <= 75      ? QStringLiteral("D")
                               : QStringLiteral("E");
    return n;
}

class NovosibirskHouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEnergoPaspUnitState();
        zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
        house = zorvan::test::MakeNovosibirskHouse();
        window = std::make_unique<TEnergoPasFormLogic>(house->project.get(), [](const QString&) {});
        ASSERT_TRUE(zorvan::test::RunSnipWizard(*house, *window, wizard));
        norm = HouseNorm(*house);
    }
    void TearDown() override { SetSnipSolarBaseFactory(nullptr); }

    static void ExpectShown(const QString& aShown, double aNorm, int aDecimals, const char* aCaption)
    {
        const std::optional<double> shown = ShownNumber(aShown);
        ASSERT_TRUE(shown.has_value()) << aCaption << ": \"" << aShown.toStdString() << '"';
        EXPECT_NEAR(*shown, aNorm, 0.5 * std::pow(10.0, -aDecimals) + 1e-9)
            << aCaption << ": shown \"" << aShown.toStdString() << '"';
    }

    std::unique_ptr<TSnipBuilding> house;
    std::unique_ptr<TEnergoPasFormLogic> window;
    std::unique_ptr<TEnergoVibFormLogic> wizard;
    THouseNorm norm {};
};

TEST_F(NovosibirskHouse, WizardProposesTheSpacesTemperaturesFromTheModel)
{
    // The attic floor is known as a warm attic's by its name; the temperatures behind
    // the slabs come from what was typed on the enclosures.
    EXPECT_EQ(wizard->DopVvodGrid2().Cell(1, 5), zorvan::FormatFloat(QStringLiteral("0.#"), norm.tc));
    EXPECT_EQ(wizard->DopVvodGrid2().Cell(1, 6), QStringLiteral("2"));
    EXPECT_EQ(window->Pasp().FRasTempTeplCherd, zorvan::FormatFloat(QStringLiteral("0.#"), norm.tc));
}

TEST_F(NovosibirskHouse, EveryFigureAsTheNormGivesIt)
{
    const THouseNorm& n = norm;
    IEnergoPasGrid& geom = window->Grids().GeomPokaz();
    const struct {
        int col, row;
        double value;
        int decimals;
        const char* caption;
    } rows[] = {
        {4, 2, n.Ae, 1, "A_e^sum"},
        {4, 3, n.Aw, 1, "A_w"},
        {4, 4, n.AF, 1, "A_F"},
        {4, 7, n.Aed, 1, "A_ed"},
        {4, 10, n.Ac, 1, "A_c warm attic"},
        {4, 11, n.Af, 1, "A_f technical underground"},
        {4, 15, n.Ah, 1, "A_h"},
        {4, 17, n.Al, 1, "A_l"},
        {4, 19, n.Vh, 1, "V_h"},
        {4, 20, n.f, 3, "f"},
        {3, 21, 1.1, 1, "K_e^req one storey"},
        {4, 21, n.Ke, 3, "K_e"},
        {3, 25, n.RwReq, 3, "R_w^req"},
        {3, 26, n.RFReq, 3, "R_F^req"},
        {3, 29, n.RedReq, 3, "R_ed^req one-family door"},
        {4, 29, house->door->Ro(), 3, "R_ed"},
        {3, 32, n.RcReq, 3, "R_c^req warm attic"},
        {3, 33, n.RfReq, 3, "R_f^req technical underground"},
        {3, 37, n.KmtrReq, 3, "K_m^tr,req"},
        {4, 37, n.Kmtr, 3, "K_m^tr"},
        {4, 38, n.na, 3, "n_a"},
        {4, 40, n.Kminf, 3, "K_m^inf"},
        {4, 41, n.Km, 3, "K_m"},
        {4, 43, n.Qh, 3, "Q_h"},
        {4, 45, n.Qint, 3, "Q_int"},
        {4, 46, n.Qs, 3, "Q_s"},
        {4, 47, n.Qhy, 3, "Q_h^y"},
    };
    for (const auto& r : rows)
        ExpectShown(geom.Cell(r.col, r.row), r.value, r.decimals, r.caption);
    IEnergoPasGrid& conditions = window->Grids().RasUsl();
    ExpectShown(conditions.Cell(3, 9), n.Dd, 0, "D_d");
    IEnergoPasGrid& kof = window->Grids().KofGrid();
    ExpectShown(kof.Cell(2, 9), n.qdes, 3, "q_h^des");
    ExpectShown(kof.Cell(2, 11), n.qreq, 3, "q_h^req");
    EXPECT_EQ(P::GetClearHtml(kof.Cell(2, 13)).trimmed(), n.klass);
    EXPECT_EQ(window->Pasp().FKomplNormIstochnik,
        QStringLiteral("по табл. 8 СНиП 23-02-2003 с понижением на 40 % (для проектов с 2020 г., приказ Минрегиона "
                       "России от 28.05.2010 № 262)"));

    // Appendix 24 prints the requirement appendix D prints, and the normatives of the
    // attic and underground rows.
    const zorvan::ReportSource a24 = SnipAppendix24Source(window->Pasp());
    const auto printed = [&a24](const char* aName) {
        const std::optional<QVariant> value = a24.Variable(QString::fromLatin1(aName));
        return value ? value->toString() : QString();
    };
    ExpectShown(printed("Memo94"), n.KmtrReq, 3, "appendix 24 K_m^tr,req");
    ExpectShown(printed("Memo98"), n.Kmtr, 3, "appendix 24 K_m^tr");
    ExpectShown(printed("RreqPokr"), n.RcReq, 3, "appendix 24 attic floor normative");
    ExpectShown(printed("Memo82"), n.RfReq, 3, "appendix 24 floor normative");
    ExpectShown(printed("RreqDoor"), n.RedReq, 3, "appendix 24 door normative");
    ExpectShown(printed("OtnOkKBl"), n.f, 3, "appendix 24 glazing ratio");
    EXPECT_TRUE(printed("Memo122").isEmpty()) << "no panel joints in a timber house";
}

} // namespace

namespace {

// The supply air of a residential building: 0,35·h·A_l, but not less than 30 m³/h per
// resident (the residents of the project's SP 50 record, whose building type also gives
// the kind of the house).
TEST(NovosibirskHouseAir, SupplyAirNotLessThanThirtyPerResident)
{
    ResetEnergoPaspUnitState();
    zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
    const auto house = zorvan::test::MakeNovosibirskHouse();
    SetSnipSolarBaseFactory([&house] { return std::make_shared<zorvan::test::TypedSolarBase>(house->sun); });
    const double livingArea = house->livingRoomsArea; // 48 m²: the kitchen is no living room
    const struct {
        int residents;
        double lv;
    } cases[] = {{0, 0.35 * 3 * livingArea}, {1, 0.35 * 3 * livingArea}, {3, 30.0 * 3}};
    for (const auto& c : cases) {
        auto& record = house->project->ДанныеЭнергоПаспорта;
        record->GetFieldValue(TValueIndex::enТипЗдания)->SetString(QStringLiteral("Жилые малоэтажные, одноквартирные"));
        record->GetFieldValue(TValueIndex::enРасчКолЖителей)->SetInteger(c.residents);
        TEnergoPasFormLogic window(house->project.get(), [](const QString&) {});
        window.PrepareMaster(nullptr);
        TEnergoVibFormLogic w(&window.Pasp(), [](const QString&) {});
        w.Execute();
        w.FormShow();
        w.StepClick(1);
        EXPECT_EQ(w.DopVvodGrid().Cell(1, 7), zorvan::FormatFloat(QStringLiteral("0.##"), c.lv)) << c.residents;
        EXPECT_EQ(
            w.DopVvodGrid2().Cell(1, TEnergoVibFormLogic::kDwellingRow), QStringLiteral("одноквартирный жилой дом"));
        EXPECT_TRUE(w.ProposedDwelling().правилоВида.contains(QStringLiteral("паспорта СП 50")));
    }
    SetSnipSolarBaseFactory(nullptr);
}

} // namespace
