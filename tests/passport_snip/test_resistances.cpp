// Required resistances of each enclosure kind by purpose group, with the questions
// for missing design temperatures and the degenerate temperatures.
#include <gtest/gtest.h>

#include "model/exception.h"
#include "pasp_fixture.h"

namespace {

using zorvan::test::kResidential;
using zorvan::test::PaspTest;

// Common starting point: 5000 degree-days, 20 °C indoors, −26 °C outdoors, a residential purpose.
// The expected numbers below are worked out from these values unless a test overrides them, so
// changing one here shifts the results.
class ResistanceTest : public PaspTest {
protected:
    ResistanceTest()
    {
        pasp->FGsop = 5000;
        pasp->FSredTZdan = 20;
        pasp->FTempB = -26;
        setPurpose(kResidential);
    }
    // One construction of the kind with a non-zero passport area.
    void kind(const char* aKind, double TZorvan_Enrgo_Pasp::*aArea)
    {
        // NormTeplPok goes through the project's constructions, as the two lines for two walls
        // show, and computes nothing for a wall whose area is 0, so a kind gets both here. The 10
        // itself enters no expected resistance.
        addKonstr(QString::fromUtf8(aKind));
        pasp.get()->*aArea = 10;
    }
};

// Inputs of one row, then pointers to the two passport members involved. The area and the field
// must belong to the same kind, or the row would read a result that its run did not compute.
struct RowCase {
    const char* purpose;
    double tint;
    // Indoor relative humidity in percent, which feeds the dew point. The two rows where group Pp
    // falls under the sanitary rule give 55; the others leave 0.
    int phi;
    const char* kind;
    double TZorvan_Enrgo_Pasp::*area;
    QString TZorvan_Enrgo_Pasp::*field;
    // Compared as text with a decimal comma and three decimals: 38/34.8 = 1.09195 is expected as
    // "1,092".
    const char* expected;
};

using P = TZorvan_Enrgo_Pasp;
// The rows set these as the purpose text, and the group is chosen from it. The wording matters:
// plain "Жилое" gets no group, as PurposesWithoutGroupOrWithoutText shows.
const char* const A = "0. Жилое, гостиница, общежитие";
const char* const B = "5. Общественное, административное, бытовое";
const char* const B7 = "7. Производственное";
const char* const W = "8. Помещения (здание) с мокрым и влажным режимом";
const char* const Pp = "9. Производственное с сухим или нормальным режимом";
const char* const H = "10. Производственное с избытками явной теплоты более 23 Вт/м";

class ResistanceRowTest : public ResistanceTest, public ::testing::WithParamInterface<RowCase> { };

// Traced for the residential wall: at 20 °C the energy rule gives 0.00035·5000 + 1.4 = 3.150. At
// exactly 12 °C the sanitary rule gives (12 + 26)/(4·8.7) = 1.092, and 12.01 °C is already back at
// 3.150.
TEST_P(ResistanceRowTest, StoresTheRuleOfItsRowAndGroup)
{
    const RowCase& c = GetParam();
    setPurpose(QString::fromUtf8(c.purpose));
    pasp->FSredTZdan = c.tint;
    m().FOtnvlVozVpom = c.phi;
    // Both design temperatures are filled for each row because the warm attic and underfloor rows
    // need them; without its text the warm attic would ask the user and store nothing.
    pasp->FRasTempTeplCherd = QStringLiteral("14");
    pasp->FRasTempTehpodpol = QStringLiteral("2");
    kind(c.kind, c.area);
    pasp->NormTeplPok();
    EXPECT_EQ(pasp.get()->*c.field, QString::fromUtf8(c.expected)) << c.kind << " " << c.purpose;
    // One construction and one run give one protocol line, whichever rule was used.
    EXPECT_EQ(prot().size(), 1);
}

// Dd 5000, text −26. At tint 20 and φ 55 the dew point is 10.70 °C.
INSTANTIATE_TEST_SUITE_P(Rows, ResistanceRowTest,
    ::testing::Values(
        // Walls: energy rule above 12 °C, sanitary at or below.
        RowCase {A, 20, 0, "Стена наружная", &P::FGeomStenRas, &P::FTeplStenNorm, "3,150"},
        RowCase {A, 12, 0, "Стена наружная", &P::FGeomStenRas, &P::FTeplStenNorm, "1,092"}, // 38/34.8
        RowCase {A, 12.01, 0, "Стена наружная", &P::FGeomStenRas, &P::FTeplStenNorm, "3,150"},
        RowCase {B, 20, 0, "Стена наружная", &P::FGeomStenRas, &P::FTeplStenNorm, "2,700"},
        RowCase {H, 20, 0, "Стена наружная", &P::FGeomStenRas, &P::FTeplStenNorm, "0,441"}, // 46/104.4
        // Windows by the degree-days bands of group A, and other groups.
        RowCase {A, 20, 0, "Окно, балконная дв.", &P::FGeomOkoBalkDverRas, &P::FTeplOkonBalDverNorm, "0,525"},
        RowCase {Pp, 20, 0, "Витраж", &P::FGeomVitageiRas, &P::FTeplVitrageiNorm, "0,325"},
        RowCase {Pp, 20, 0, "Фонарь", &P::FGeomFonarRas, &P::FTeplFonarNorm, "0,275"},
        RowCase {A, 20, 0, "Фонарь", &P::FGeomFonarRas, &P::FTeplFonarNorm, "0,375"},
        // Entrance doors: 0.6 of the sanitary wall value; purpose 7 with Δtn 12.
        RowCase {A, 20, 0, "Входная дверь, ворота", &P::FGeomVhDverVorotRas, &P::FTeplVhDverVorotNorm, "0,793"},
        RowCase {B7, 20, 0, "Входная дверь, ворота", &P::FGeomVhDverVorotRas, &P::FTeplVhDverVorotNorm, "0,264"},
        RowCase {Pp, 20, 55, "Входная дверь, ворота", &P::FGeomVhDverVorotRas, &P::FTeplVhDverVorotNorm, "0,453"},
        RowCase {A, 20, 0, "Покрытие (в том числе вентилируемое наружным воздухом)", &P::FGeomPokrRas,
            &P::FTeplPokrSovmNorm, "4,700"},
        RowCase {A, 10, 0, "Покрытие (в том числе вентилируемое наружным воздухом)", &P::FGeomPokrRas,
            &P::FTeplPokrSovmNorm, "1,379"}, // 36/26.1
        RowCase {B, 10, 0, "Перекр. чердачное (с кровлей из рулонных материалов)", &P::FGeomCherdPerHolRas,
            &P::FTeplCherdPerHolNorm, "1,241"}, // 0.9·36/26.1
        RowCase {Pp, 10, 55, "Перекр. чердачное с кровлей из штучных материалов", &P::FGeomCherdPerHolRas,
            &P::FTeplCherdPerHolNorm, "0,862"}, // 36/(0.8·6·8.7)
        // Warm attic, tc 14: n = (20 − 14)/(20 + 26) applied to 0.00045·Dd + 1.9.
        RowCase {A, 20, 0, "Перекр. теплого чердака", &P::FGeomPerTeplCherdRas, &P::FTeplPerTeplCherdNorm, "0,541"},
        RowCase {H, 20, 0, "Перекр. теплого чердака", &P::FGeomPerTeplCherdRas, &P::FTeplPerTeplCherdNorm,
            "0,072"}, // 6/83.52
        // Technical underfloor, tc 2: n = 18/46.
        RowCase {A, 20, 0, "Перекр. техподполья (технического подвала)", &P::FGeomPerTehPodpolRas,
            &P::FTeplPerTehpodpolNorm, "1,624"},
        RowCase {A, 10, 0, "Перекр. техподполья (технического подвала)", &P::FGeomPerTehPodpolRas,
            &P::FTeplPerTehpodpolNorm, "0,828"}, // 0.4·36/17.4
        RowCase {A, 20, 0, "Перекр. над холодным этажом", &P::FGeomPerNeotPodRas, &P::FTeplPerNeotPodvNorm, "4,150"},
        RowCase {B, 10, 0, "Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня земли",
            &P::FGeomPerNeotPodRas, &P::FTeplPerNeotPodvNorm, "0,993"}, // 0.6·36/21.75
        RowCase {Pp, 20, 0, "Перекр. над проездом", &P::FGeomPerProezdRas, &P::FTeplPerProezdNorm, "2,750"}));

TEST_F(ResistanceTest, WindowBandsAndLineOnce)
{
    kind("Окно, балконная дв.", &P::FGeomOkoBalkDverRas);
    addKonstr(QStringLiteral("Окно, балконная дв."));
    const std::pair<double, const char*> bands[]
        = {{4000, "0,450"}, {6000, "0,600"}, {7000, "0,650"}, {8000, "0,700"}, {9000, "0,725"}};
    for (const auto& [gsop, text] : bands) {
        pasp->FGsop = gsop;
        pasp->NormTeplPok();
        // The value is recomputed in each run even though the protocol line is not written again.
        EXPECT_EQ(pasp->FTeplOkonBalDverNorm, QString::fromUtf8(text)) << gsop;
    }
    // Two window constructions, five runs: one line until the counter is reset.
    ASSERT_EQ(prot().size(), 1);
    // The line that stays is the one from the first run, so it names 4000 although FGsop is 9000
    // by now.
    EXPECT_EQ(prot()[0], QStringLiteral("Окно, балконная дв. нормир - 4000*0,000075+0,15=0,450"));
}

// Walls, unlike windows, report once per construction, so a single run over two walls gives two
// equal lines for the one stored value.
TEST_F(ResistanceTest, TwoWallsWriteTwoLinesAndAWallOfGroupHOne)
{
    kind("Стена наружная", &P::FGeomStenRas);
    addKonstr(QStringLiteral("Стена наружная"));
    pasp->NormTeplPok();
    ASSERT_EQ(prot().size(), 2);
    EXPECT_EQ(prot()[0], prot()[1]);
    // The wall line puts the result first and keeps decimal points in its coefficients, while the
    // window line starts with the formula and uses commas. Both texts are compared exactly.
    EXPECT_EQ(prot()[0], QStringLiteral("Стена наружная нормир - 3,150=0.00035*5000+1.4"));
}

// Separates three cases: a purpose outside the known groups keeps the wall value but writes 0,000
// for "Витраж", an empty purpose touches neither field nor protocol, and a zero area skips the
// wall.
TEST_F(ResistanceTest, PurposesWithoutGroupOrWithoutText)
{
    kind("Стена наружная", &P::FGeomStenRas);
    kind("Витраж", &P::FGeomVitageiRas);
    // A marker that no rule could produce, so any write to the field shows.
    pasp->FTeplStenNorm = QStringLiteral("keep");
    m().FNaznach = QStringLiteral("Жилое");
    pasp->NormTeplPok();
    EXPECT_EQ(pasp->FTeplStenNorm, QStringLiteral("keep"));
    EXPECT_EQ(pasp->FTeplVitrageiNorm, QStringLiteral("0,000"));
    // Both traces of the first run are removed, so that the checks for emptiness speak for the run
    // with the empty purpose.
    prot().clear();
    pasp->FTeplVitrageiNorm.clear();
    m().FNaznach.clear();
    pasp->NormTeplPok();
    EXPECT_TRUE(pasp->FTeplVitrageiNorm.isEmpty());
    EXPECT_TRUE(prot().isEmpty());
    // A kind with no area computes nothing.
    setPurpose(kResidential);
    // The purpose has a group again, and with an area the wall would get 3,150. The surviving
    // "keep" is therefore due to the zero area alone.
    pasp->FGeomStenRas = 0;
    pasp->NormTeplPok();
    EXPECT_EQ(pasp->FTeplStenNorm, QStringLiteral("keep"));
}

TEST_F(ResistanceTest, GroupPCapsTheDewPointDifference)
{
    setPurpose(QString::fromUtf8(Pp));
    pasp->FSredTZdan = 10;
    m().FOtnvlVozVpom = 55; // td ≈ 0.62 at 10 °C: tint − td ≈ 9.4, capped at 7 and 6
    kind("Стена наружная", &P::FGeomStenRas);
    pasp->NormTeplPok();
    // Without the cap the divisor would be about 9.4·8.7 and the result about 0.440.
    EXPECT_EQ(pasp->FTeplStenNorm, QStringLiteral("0,591")); // 36/(7·8.7)
}

TEST_F(ResistanceTest, WarmAtticOfADryProductionBuildingAtLowIndoorTemperature)
{
    // tint 12, φ 55: the dew point is about 3 °C, so tint − td is capped at 6 and the
    // sanitary rule's 0.8 applies once: (12 − 5)/(0.8·6·8.7) = 7/41.76 = 0.1676.
    setPurpose(QString::fromUtf8(Pp));
    pasp->FSredTZdan = 12;
    m().FOtnvlVozVpom = 55;
    pasp->FRasTempTeplCherd = QStringLiteral("5");
    kind("Перекр. теплого чердака", &P::FGeomPerTeplCherdRas);
    pasp->NormTeplPok();
    // Applying 0.8 a second time would give 7/(0.64·6·8.7) ≈ 0.210.
    EXPECT_EQ(pasp->FTeplPerTeplCherdNorm, QStringLiteral("0,168"));
    ASSERT_EQ(prot().size(), 1);
    // The double minus is the subtraction sign followed by the outdoor temperature −26. The two
    // (12--26) terms cancel, which leaves 7/41.76.
    EXPECT_EQ(prot()[0], QStringLiteral("Перекр. теплого чердака нормир - 0,168=(12-5)/(12--26)*(12--26)/(0.8*6*8.7)"));
}

TEST_F(ResistanceTest, MissingDesignTemperatureAsksOncePerWizardStart)
{
    kind("Перекр. теплого чердака", &P::FGeomPerTeplCherdRas);
    // An earlier result, to show that a missing temperature leaves it in place instead of zeroing
    // it.
    pasp->FTeplPerTeplCherdNorm = QStringLiteral("1,000");
    // An answer is a button and a radio choice: 100 is the first button, −1 means no radio choice.
    // One answer is enough for the two runs, since the second must not ask.
    ui->taskAnswers.push_back({100, -1});
    pasp->NormTeplPok();
    pasp->NormTeplPok();
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    const QString text
        = QStringLiteral("Для расчета норм. показателя - \"Перекр. теплого чердака\" необходимо ввести "
                         "значения - \"Расчетная температура теплого чердака\" в Мастере Энергопаспорта");
    EXPECT_EQ(ui->taskRequests[0].content, text);
    EXPECT_EQ(ui->taskRequests[0].buttons, QStringList {QStringLiteral("Продолжить")});
    ASSERT_EQ(prot().size(), 1);
    EXPECT_EQ(prot()[0], QStringLiteral("<font color=\"#FF0000\">") + text + QStringLiteral("</font>"));
    EXPECT_EQ(pasp->FTeplPerTeplCherdNorm, QStringLiteral("1,000"));

    // Closed without "Продолжить": asked, nothing written.
    ResetEnergoPaspWarnings();
    // Cleared so that the empty protocol below speaks for the run after the reset, whose question
    // finds no queued answer.
    prot().clear();
    pasp->NormTeplPok();
    EXPECT_EQ(ui->taskRequests.size(), 2u);
    EXPECT_TRUE(prot().isEmpty());

    // Text that is present but is not a number takes another path than missing text: it throws
    // instead of asking.
    pasp->FRasTempTeplCherd = QStringLiteral("пять");
    EXPECT_THROW(pasp->NormTeplPok(), EZorvanException);
}

TEST_F(ResistanceTest, EqualTemperaturesGiveZeroWithARedLine)
{
    // 10 °C selects the sanitary rule, where the temperature difference stands in the numerator,
    // so equal temperatures give a plain zero.
    pasp->FSredTZdan = 10;
    pasp->FTempB = 10;
    pasp->FRasTempTehpodpol = QStringLiteral("2");
    kind("Перекр. техподполья (технического подвала)", &P::FGeomPerTehPodpolRas);
    pasp->NormTeplPok();
    EXPECT_EQ(pasp->FTeplPerTehpodpolNorm, QStringLiteral("0,000")); // sanitary: 0.4·0/17.4

    // 20 °C selects the energy rule with n = (20 − 2)/(20 − 20). The zero denominator must end as
    // 0,000 with a red line, not as an infinite value.
    pasp->FSredTZdan = 20;
    pasp->FTempB = 20;
    prot().clear();
    pasp->NormTeplPok();
    EXPECT_EQ(pasp->FTeplPerTehpodpolNorm, QStringLiteral("0,000"));
    ASSERT_EQ(prot().size(), 1);
    EXPECT_TRUE(prot()[0].startsWith(QStringLiteral("<font color=\"#FF0000\">")));

    // A wet regime whose dew point equals the indoor temperature.
    setPurpose(QString::fromUtf8(W));
    pasp->FSredTZdan = 5;
    // Back to −26, so the difference between indoors and outdoors is no longer zero and the dew
    // point alone makes the wall's case degenerate.
    pasp->FTempB = -26;
    m().FOtnvlVozVpom = 0; // td = 0 ⇒ Δtn = 5
    kind("Стена наружная", &P::FGeomStenRas);
    pasp->FSredTZdan = 0; // tint − td = 0
    prot().clear();
    pasp->NormTeplPok();
    EXPECT_EQ(pasp->FTeplStenNorm, QStringLiteral("0,000"));
    // The underfloor from the first half is still in the project and may report too, so the wall's
    // line is looked for at the end.
    EXPECT_TRUE(prot().last().startsWith(QStringLiteral("<font color=\"#FF0000\">")));
}

// The required K_m^tr is counted as K_m^tr is: β·Σ A/R_req / A_e, kinds without a
// normative left out.
TEST_F(ResistanceTest, RequiredEnvelopeCoefficient)
{
    // With no areas entered yet the coefficient is 0 rather than the result of dividing by a zero
    // envelope area.
    EXPECT_EQ(pasp->GetTrPrKof12(), 0);
    m().FDopPotForOrient = QStringLiteral("Да"); // β 1,13 of a residential building
    pasp->FGeomObshPlNarOgrKonRas = 200;
    pasp->FGeomStenRas = 150;
    pasp->FTeplStenNorm = QStringLiteral("3,000");
    pasp->FGeomOkoBalkDverRas = 50;
    pasp->FTeplOkonBalDverNorm = QStringLiteral("0,500");
    // The covering and "Витраж" have areas but a zero normative, written once as "0" and once as
    // "0,000". Both spellings must be left out, since 30/0 would make the sum infinite.
    pasp->FGeomPokrRas = 30;
    pasp->FTeplPokrSovmNorm = QStringLiteral("0");
    pasp->FGeomVitageiRas = 30;
    pasp->FTeplVitrageiNorm = QStringLiteral("0,000");
    // 1.13·(50 + 100)/200 = 0.8475. The divisor is the envelope area field, not the sum of the
    // four areas, which would be 260.
    EXPECT_DOUBLE_EQ(pasp->GetTrPrKof12(), 1.13 * (150 / 3.0 + 50 / 0.5) / 200);
}

} // namespace
