// Air values and the dew point, the heat balance chain of a hand-computed building,
// the degenerate inputs, and the whole calculation over the shared house.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "pasp_fixture.h"
#include "passport_sp50/energo_calc.h"
#include "support/building_fixture.h"
#include "support/scripted_dialogs.h"

namespace {

using zorvan::test::kResidential;
using zorvan::test::PaspTest;

TEST_F(PaspTest, DewPointByHumidity)
{
    pasp->FSredTZdan = 20;
    const std::pair<int, double> points[] = {
        {40, 5.97}, {50, 9.27}, {55, 10.70}, {60, 12.00}, {70, 14.39}, {80, 16.45}, {90, 18.32}, {95, 19.18}, {42, 0}};
    for (const auto& [phi, td] : points) {
        m().FOtnvlVozVpom = phi;
        EXPECT_NEAR(pasp->TochkaRosi(), td, 0.01) << phi;
    }
    EXPECT_TRUE(prot().isEmpty());
}

TEST_F(PaspTest, AirExchangeRate)
{
    EXPECT_EQ(TZorvan_Enrgo_Pasp::GetNinf(0), 168);
    EXPECT_EQ(TZorvan_Enrgo_Pasp::GetNinf(40), 128);
    EXPECT_NEAR(TZorvan_Enrgo_Pasp::GetUdVesVozd(20), 11.819, 1e-3);

    pasp->FSredTZdan = 20;
    pasp->FTempB = -26; // ρa = 353/270
    pasp->FKofUchetaNorm = 0.8;
    pasp->FGeomOtopObRas = 1000;
    pasp->FFunkNaznach = QStringLiteral("Офис, объект сервисного обслуживания"); // Ginf = 0.425·1000
    pasp->FNv = 40;
    pasp->Flv = 500;
    m().FVent = QStringLiteral("Да");
    // (500·40/168 + 425·0.8·128/(168·1.3074)) / (0.85·1000)
    EXPECT_NEAR(pasp->KratnVozd(), 0.37316, 1e-5);
    EXPECT_EQ(prot().last().toStdString(),
        QStringLiteral("<b>Средняя кратность воздухообмена здания за отопительный период n<sub>a</sub></b> (есть мех. "
                       "вентиляции) (500,00*40,00/168 + 425,00*0,80*128,00/(168*1,31))/(0.85*1000) = 0,37316")
            .toStdString());
    // Without mechanical ventilation the unorganized inflow enters round the clock:
    // (500·168/168 + 425·0.8·168/(168·1.3074)) / (0.85·1000).
    m().FVent = QStringLiteral("Нет");
    pasp->FNv = 0;
    EXPECT_NEAR(pasp->KratnVozd(), 0.89418, 1e-5);
    EXPECT_EQ(prot().last().toStdString(),
        QStringLiteral("<b>Средняя кратность воздухообмена здания за отопительный период n<sub>a</sub></b> (нет мех. "
                       "вентиляции) (500,00*168/168 + 425,00*0,80*168,00/(168*1,31))/(0.85*1000) = 0,89418")
            .toStdString());
    // A residential building has no infiltration quantity here, but its inflow counts:
    // 500 / (0.85·1000).
    pasp->FFunkNaznach = QStringLiteral("Жилое, гостиница, общежитие");
    EXPECT_NEAR(pasp->KratnVozd(), 0.58824, 1e-5);
    EXPECT_FALSE(prot().last().contains(QStringLiteral("#FF0000")));
    // Without any inflow the rate is 0, and the protocol says which input is missing.
    pasp->Flv = 0;
    EXPECT_EQ(pasp->KratnVozd(), 0);
    EXPECT_TRUE(prot().last().contains(QStringLiteral("#FF0000")));
    EXPECT_TRUE(prot().last().contains(QStringLiteral("Количество приточного воздуха")));
    pasp->Flv = 500;
    // Typed by the user: copied as it is.
    pasp->FTeplKratVozdhoobRasZad = 0.5;
    EXPECT_EQ(pasp->KratnVozd(), 0.5);
    EXPECT_TRUE(prot().last().endsWith(QStringLiteral("(задано пользователем) 0,50000")));
    // No volume: the message, the rate kept.
    pasp->FTeplKratVozdhoobRasZad = 0;
    pasp->FGeomOtopObRas = 0;
    EXPECT_EQ(pasp->KratnVozd(), 0.5);
    EXPECT_TRUE(prot().last().startsWith(QStringLiteral("<b>Невозможно посчитать значение")));
    // Temperatures that make the air density meaningless give 0 and a red line.
    pasp->FGeomOtopObRas = 1000;
    pasp->FSredTZdan = -273;
    pasp->FTempB = -273;
    EXPECT_EQ(pasp->KratnVozd(), 0);
    EXPECT_TRUE(prot().last().startsWith(QStringLiteral("<font color=\"#FF0000\">")));
}

TEST_F(PaspTest, NormativeAirPermeabilityOfTheEnvelope)
{
    pasp->FFunkNaznach = QStringLiteral("Жилое, гостиница, общежитие");
    pasp->FGeomStenRas = 100;
    pasp->FGeomObshPlNarOgrKonRas = 100;
    EXPECT_DOUBLE_EQ(pasp->GetNormObobZdan(), 0.5);
    EXPECT_DOUBLE_EQ(pasp->GetNormObobZdan10(), 20);
    pasp->FGeomObshPlNarOgrKonRas = 0;
    EXPECT_EQ(pasp->GetNormObobZdan(), 0);
}

// A nine-storey residential building, edition 2, with every input set by hand:
//   walls 1000 m² R 2.5 → 400; windows 200 R 0.5 → 400; roof 300 R 3 → 100;
//   floors over the basement 300 R 1.5 → 200. Asum = 1800, Σ A/R = 1100.
//   Kmtr  = 1 · 1100/1800                                       = 0.611111
//   ρa    = 353/(0.5·(20 − 26) + 273)                           = 1.307407
//   Kminf = 0.28 · 0.5 · 0.85 · 9000 · 1.307407 · 0.8 / 1800     = 0.622326
//   Km    = 1.233437
//   Qh    = 0.0864 · 1.233437 · 5000 · 1800                      = 959120.64
//   Qint  = 17 · 0.0864 · 214 · 1500                             = 471484.8
//   Qs    = window (50·100 + 100·400)·0.8·0.74                   = 26640
//         + skylights 10 and 20 m² · 500 · 0.9·0.8               = 3600 + 7200
//         = 37440
//   Qhy   = 1.13 · (959120.64 − 0.8·(471484.8 + 37440)·0.95)     = 646741.70
//   qhdes = 1000 · 646741.70/(9000 · 5000)                       = 14.372
//   qhreq = 23.5 (nine storeys, edition 2); D = −38.8 → −39: class B.
class BalanceTest : public PaspTest {
protected:
    BalanceTest()
    {
        setStoreys(9);
        setPurpose(kResidential);
        pasp->FSredTZdan = 20;
        pasp->FTempB = -26;
        pasp->FGsop = 5000;
        pasp->FOtopper = 214;
        pasp->FDataYear = 2;
        pasp->FGeomStenRas = 1000;
        pasp->FTeplStenRas = 2.5;
        pasp->FGeomOkoBalkDverRas = 200;
        pasp->FTeplOkonBalDverRas = 0.5;
        pasp->FGeomPokrRas = 300;
        pasp->FTeplPokrSovmRas = 3;
        pasp->FGeomPerNeotPodRas = 300;
        pasp->FTeplPerNeotPodvRas = 1.5;
        pasp->FGeomFonarRas = 30;
        pasp->FGeomObshPlNarOgrKonRas = 1800;
        pasp->FGeomOtopObRas = 9000;
        pasp->FTeplKratVozdhoobRas = 0.5;
        pasp->FKofUchetaNorm = 0.8;
        pasp->FEnUdBitTeplRas = 17;
        pasp->FGeomPlGilPomRas = 1500;
        m().FDopPotForOrient = QStringLiteral("Нет");
        m().FKofEfAvtoreg = QStringLiteral("1. двухтр. сист. отопл. с термостатами и с центральным авторег. на вводе");
        m().FTipZdanRash = QStringLiteral("0. многосекционные и другие протяженные здания");
        m().FKofSnigTeplpost = 0.8;
        m().FC = 100;
        m().FU = 400;
        m().FGorPol = 500;
        TOgragKonstr* window = addKonstr(QStringLiteral("Окно, балконная дв."), 150);
        window->Tau = 0.8;
        window->K = 0.74;
        window->enOgrItog.C = 50;
        window->enOgrItog.U = 100;
        for (double area : {10.0, 20.0}) {
            TOgragKonstr* skylight = addKonstr(QStringLiteral("Фонарь"), area);
            skylight->Tau = 0.9;
            skylight->K = 0.8;
        }
    }
    void runBalance()
    {
        pasp->Qh();
        pasp->Qint();
        pasp->KofAutoreg();
        pasp->Qs();
        pasp->Qhu();
        pasp->qhdes();
        pasp->qhreq();
        pasp->AnalisKlasEnef();
    }
};

TEST_F(BalanceTest, ChainFromLossesToClass)
{
    runBalance();
    EXPECT_NEAR(pasp->FTeplPrivKofTeplRas, 0.611111, 1e-6);
    EXPECT_NEAR(pasp->FTeplUslovKofRas, 0.622326, 1e-6);
    EXPECT_NEAR(pasp->FTeplObshKofRas, 1.233437, 1e-6);
    EXPECT_NEAR(pasp->FEnObshPoterRas, 959120.64, 1e-3);
    EXPECT_NEAR(pasp->FEnBitTeplopRas, 471484.8, 1e-6);
    EXPECT_NEAR(pasp->FEnTeplSolnRas, 37440, 1e-6);
    EXPECT_NEAR(pasp->FEnPotrTeplEnRas, 646741.70496, 1e-4);
    EXPECT_NEAR(pasp->FKomplRasUdRasNorm2, 14.372038, 1e-6);
    EXPECT_EQ(pasp->FKomplNormUdRashNorm, 65);
    EXPECT_EQ(pasp->FKomplNormUdRashNorm2, 23.5);
    EXPECT_EQ(pasp->FKomplKlasEnEfNorm, QStringLiteral("B"));
    EXPECT_EQ(prot().last(), QStringLiteral("Устанавливаем клас энергоэффективности - B"));
    EXPECT_EQ(pasp->GetUkazClassEn(pasp->FKomplKlasEnEfNorm), QStringLiteral("Экономическое стимулирование"));
    EXPECT_TRUE(pasp->SootvProektZdan(pasp->FKomplKlasEnEfNorm));
    EXPECT_EQ(pasp->FKomplSootNorm, QStringLiteral("Да"));
    EXPECT_EQ(pasp->FKomplDorabatNorm, QStringLiteral("Нет"));

    // The detail lines once per calculation, the summary lines at every evaluation
    // (Km inside Qh evaluates Kmtr and Kminf).
    EXPECT_EQ(prot().filter(QStringLiteral("Kmtr - 1*( 400 + 400 + 100 + 200)/1800=0,611")).size(), 1);
    EXPECT_EQ(prot().filter(QStringLiteral("<B>Kminf</B>")).size(), 1);
    // The window record keeps its areas; each skylight carries its own area once.
    const auto& records = m().Zorvan_Energo_Okn_List;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].first, QStringLiteral("1"));
    EXPECT_EQ(records[0].second->FC, 50);
    EXPECT_EQ(records[2].first, QStringLiteral("3"));
    EXPECT_TRUE(prot().contains(QStringLiteral("26640,00 + 0,90 * 0,80 * (100,00 * 0,00 - Север + 0,00 * 0,00 - СВСЗ + "
                                               "0,00 * 0,00 -ВЗ  + 0,00 * 0,00 -ЮВЮЗ + 400,00 * 0,00 -Ю + 5000,00 ) = "
                                               "30240,00 Фонарь (конструкция)")));
}

TEST_F(BalanceTest, GlazingWithoutItsCoefficientsIsNamedNotSilentlyZero)
{
    TOgragKonstr* typed = addKonstr(QStringLiteral("Окно, балконная дв."), 20);
    typed->Name = QStringLiteral("Окно <ПВХ>");
    typed->enOgrItog.U = 20; // its coefficients were never given
    runBalance();
    // The other glazing still counts; the one without tau and k is named in red.
    EXPECT_NEAR(pasp->FEnTeplSolnRas, 37440, 1e-6);
    const QStringList red = prot().filter(QStringLiteral("#FF0000"));
    ASSERT_EQ(red.filter(QStringLiteral("τ и k")).size(), 1) << red.join('\n').toStdString();
    EXPECT_TRUE(red.filter(QStringLiteral("τ и k")).first().contains(QStringLiteral("«Окно &lt;ПВХ&gt;»")));
    EXPECT_FALSE(prot().filter(QStringLiteral("Окно <ПВХ>")).size() > 0) << "names are escaped in the protocol";
}

TEST_F(BalanceTest, GainsBeyondLossesLeaveNoDemand)
{
    pasp->FGsop = 100; // Qh = 19182.41, far below the gains
    runBalance();
    EXPECT_EQ(pasp->FEnPotrTeplEnRas, 0);
    EXPECT_EQ(pasp->FKomplRasUdRasNorm2, 0);
    EXPECT_EQ(pasp->FKomplKlasEnEfNorm, QStringLiteral("A"));
}

TEST_F(BalanceTest, DegenerateInputsGiveZeroWithARedLine)
{
    pasp->FGeomOtopObRas = 0;
    pasp->FKomplRasUdRasNorm2 = 99;
    runBalance();
    EXPECT_EQ(pasp->FKomplRasUdRasNorm2, 0);
    EXPECT_EQ(prot().filter(QStringLiteral("<font color=\"#FF0000\">Расчетный удельный расход")).size(), 1);
    for (double value : {pasp->FTeplPrivKofTeplRas, pasp->FEnObshPoterRas, pasp->FEnPotrTeplEnRas})
        EXPECT_TRUE(std::isfinite(value));

    // No envelope: no transmission coefficient, the geometry message at each Kminf.
    pasp->FGeomOtopObRas = 9000;
    pasp->FGeomObshPlNarOgrKonRas = 0;
    prot().clear();
    EXPECT_EQ(pasp->Kmtr(), 0);
    EXPECT_EQ(prot().size(), 1);
    EXPECT_EQ(pasp->Kminf(), 0);
    EXPECT_EQ(prot().size(), 1);
    EXPECT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(pasp->Qh(), 0);

    // No degree-days.
    pasp->FGeomObshPlNarOgrKonRas = 1800;
    pasp->FGsop = 0;
    runBalance();
    EXPECT_EQ(pasp->FKomplRasUdRasNorm2, 0);
}

TEST_F(BalanceTest, EmptyClassSaysWhy)
{
    // Low residential buildings have only a per-m² norm: without the flats' area no class.
    project->Clear();
    setStoreys(2);
    pasp->FPloshPom = 120;
    runBalance();
    EXPECT_TRUE(pasp->FKomplKlasEnEfNorm.isEmpty());
    EXPECT_EQ(prot().filter(QStringLiteral("нет площади квартир")).size(), 1);
    // With it the class compares the values per square metre.
    pasp->FGeomPlKvRas = 120;
    runBalance();
    EXPECT_TRUE(pasp->ClassPerSquareMetre());
    EXPECT_NE(pasp->FKomplRasUdRasNorm, 0);
    EXPECT_FALSE(pasp->FKomplKlasEnEfNorm.isEmpty());

    prot().clear();
    setPurpose(QStringLiteral("9. Производственное с сухим или нормальным режимом"));
    pasp->AnalisKlasEnef();
    EXPECT_TRUE(pasp->FKomplKlasEnEfNorm.isEmpty());
    EXPECT_TRUE(
        prot()[0].startsWith(QStringLiteral("<font color=\"#FF0000\">Класс энергоэффективности не определяется")));
    EXPECT_EQ(pasp->GetUkazClassEn(QStringLiteral("C")), QStringLiteral("0"));
    EXPECT_FALSE(pasp->SootvProektZdan(QString()));
}

TEST(RashGeomPok, SharedHouse)
{
    ResetEnergoPaspUnitState();
    auto ui = std::make_shared<zorvan::ScriptedUserInteraction>();
    zorvan::SetUserInteraction(ui);
    zorvan::test::BuildingFixture fx;
    fx.wall->Comment = QStringLiteral("Стена наружная");
    fx.window->Comment = QStringLiteral("Окно, балконная дв.");
    fx.door->Comment = QStringLiteral("Входная дверь, ворота");
    fx.roof->Comment = QStringLiteral("Покрытие (в том числе вентилируемое наружным воздухом)");
    TZorvan_Enrgo_Pasp pasp(fx.project.get());
    TEnergoPasGridSet grids;
    pasp.Grids = &grids;
    // Cells an earlier calculation left: a zero is emptied, a header cell kept.
    grids.GeomPokaz().SetCell(4, 13, QStringLiteral("<P align=\"right\">0</P>"));
    grids.GeomPokaz().SetCell(4, 0, QStringLiteral("0"));
    TMasterEn& m = *pasp.MasterEn();
    m.FNaznach = kResidential;
    m.FFunkNaznach = QStringLiteral("Жилое, гостиница, общежитие");
    m.FSredTZdan = 20.04;
    m.FtempOtpPer = -3.1;
    m.FOtopper = 214;
    m.FTempB = -26;
    m.FOtopObem = 180;
    m.FDataYear = 2;
    m.FDopVvod2PloshEtaj = 120;
    m.FOtnvlVozVpom = 55;
    m.FDopPotForOrient = QStringLiteral("Нет");
    m.FTeplKratVozdhoobRas = 0.5;

    pasp.RashGeomPok();

    EXPECT_NEAR(pasp.FGsop, 4943.4, 1e-9);
    EXPECT_EQ(pasp.Protokol[0], QStringLiteral("Гсоп - (20--3,1)*214 = 4943,4"));
    // Net areas: walls 72 − 10.65 of openings; windows 2.25 + 1.8 + 2.25 + 2.25; door 2.1; roof 4 · 3.5.
    EXPECT_NEAR(pasp.FGeomStenRas, 61.35, 1e-9);
    EXPECT_NEAR(pasp.FGeomOkoBalkDverRas, 8.55, 1e-9);
    EXPECT_NEAR(pasp.FGeomVhDverVorotRas, 2.1, 1e-9);
    EXPECT_NEAR(pasp.FGeomPokrRas, 14, 1e-9);
    EXPECT_NEAR(pasp.FGeomObshPlNarOgrKonRas, 86, 1e-9);
    EXPECT_NEAR(pasp.FTeplStenRas, 3.2, 1e-9);
    EXPECT_NEAR(pasp.FTeplOkonBalDverRas, 0.54, 1e-9);
    EXPECT_NEAR(pasp.FGeomKofOstRas, 8.55 / 69.9, 1e-9);
    EXPECT_NEAR(pasp.FGeomPokKompRas, 86.0 / 180, 1e-9);
    // The floor areas are the rooms' own, summed as the SP 50 passport sums them; the
    // household gains then have their area.
    const TZorvanEnergoCalc::PПроект project = fx.project->GetInterface();
    // The living area is the norm's: the living room and the bedroom (18 + 14 m²), not the
    // kitchen that the heat-loss classification takes as a dwelling room (9 m²).
    EXPECT_DOUBLE_EQ(pasp.FGeomPlGilPomRas, 18 + 14);
    EXPECT_DOUBLE_EQ(TZorvanEnergoCalc::CalcПлощадьПолаЖилыхПомещ(project), 18 + 14 + 9);
    EXPECT_DOUBLE_EQ(pasp.FGeomRasPlObshZdanRas, TZorvanEnergoCalc::CalcПлощадьПолаОбществПомещ(project));
    // A residential building has the flats' area, not a public building's useful area;
    // this house of one kitchen is one flat: its whole heated area.
    EXPECT_EQ(pasp.FGeomPolezPlRas, 0);
    EXPECT_DOUBLE_EQ(pasp.FGeomPlKvRas, TZorvanEnergoCalc::CalcПлощадьПолаЭтажейЗдания(project));
    EXPECT_TRUE(pasp.OneFamilyHouse());
    for (const QString& line : pasp.Protokol)
        EXPECT_FALSE(line.contains(QStringLiteral("Нет параметра - \"Площадь жилых помещений\"")))
            << line.toStdString();
    EXPECT_EQ(pasp.FTeplStenNorm, QStringLiteral("3,130")); // 0.00035 · 4943.4 + 1.4
    EXPECT_EQ(pasp.FGeomKofOstNorm, QStringLiteral("0,18"));
    // Two storeys, no extended type: no norm, which the grid turns into "0".
    EXPECT_EQ(pasp.FGeomPokKompNorm, QStringLiteral("0"));
    EXPECT_EQ(pasp.FTeplKratVozdhoobRas, 0.5);
    // The norm's table is entered with the flats' area; two storeys start at 100 m².
    EXPECT_DOUBLE_EQ(pasp.FPloshPom, pasp.FGeomPlKvRas);
    EXPECT_EQ(pasp.FKomplNormUdRashNorm, 0);
    EXPECT_TRUE(pasp.FKomplKlasEnEfNorm.isEmpty());
    EXPECT_EQ(pasp.FFunkTip, QStringLiteral("2   этажа"));
    EXPECT_EQ(pasp.EnListOgr.size(), 4u);
    EXPECT_EQ(grids.GeomPokaz().Cell(4, 3), QStringLiteral("<P align=\"right\">61,4</P>"));
    EXPECT_EQ(grids.GeomPokaz().Cell(4, 13), QString());
    EXPECT_EQ(grids.GeomPokaz().Cell(4, 0), QStringLiteral("0"));
    EXPECT_EQ(grids.RasUsl().Cell(3, 9), QStringLiteral("4943"));

    // The steps in their order.
    const char* const order[]
        = {"Гсоп - (", "Стена наружная кирпичная", "Общая площадь наружных ограждающих конструкций здания = 86",
            "Чистая площадь наружных стен = 61,35", "Теплотехнический расчетный показатель стен = 3,2",
            "Полезная площадь (общественных зданий) = ", "Отапливаемый объем = 180",
            "Коэффициент остекленности нормированный = 0,18", "Коф. остекл. рсч.  - 8,55/69,9=",
            "Показатель компактности для данного типа здания норм. = ", "Показатель компактности расчетный  - 86/180=",
            "Стена наружная нормир - 3,130=", "<b>Средняя кратность воздухообмена", "Kmtr - ", "<B>Kminf</B>",
            "<B>Общие теплопотери", "<b>Бытовые теплопоступления", "<B>Г.7 Теплопоступления", "<B>Снип 23-02-2003 Г.2",
            "<B>Расчетный удельный расход", "<B>Нормируемый с 2011 г.", "Этажей: 2 ", "Величина отклонения",
            "Устанавливаем клас энергоэффективности - "};
    qsizetype at = -1;
    for (const char* text : order) {
        qsizetype found = -1;
        for (qsizetype i = at + 1; i < pasp.Protokol.size(); ++i)
            if (pasp.Protokol[i].startsWith(QString::fromUtf8(text))) {
                found = i;
                break;
            }
        EXPECT_GT(found, at) << text;
        if (found > at)
            at = found;
    }

    // The window list is the last calculation's: a second one lists each glazing once.
    EXPECT_EQ(m.Zorvan_Energo_Okn_List.size(), 1u);
    pasp.RashGeomPok();
    EXPECT_EQ(m.Zorvan_Energo_Okn_List.size(), 1u);
    EXPECT_EQ(m.FCount, 1);
    EXPECT_EQ(m.Zorvan_Energo_Okn_List[0].first, QStringLiteral("1"));
    zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
}

TEST(RashGeomPok, HeatedVolumeWarningOncePerWizardStart)
{
    ResetEnergoPaspUnitState();
    auto ui = std::make_shared<zorvan::ScriptedUserInteraction>();
    zorvan::SetUserInteraction(ui);
    zorvan::test::BuildingFixture fx;
    TZorvan_Enrgo_Pasp pasp(fx.project.get());
    pasp.MasterEn()->FNaznach = kResidential;
    pasp.MasterEn()->FFunkNaznach = QStringLiteral("Жилое, гостиница, общежитие");
    pasp.MasterEn()->FDataYear = 1;
    pasp.RashGeomPok();
    pasp.RashGeomPok();
    const QString text
        = QStringLiteral("Необходимо ввести значения \"Отапливаемый объем здания\" в Мастере Энергопаспорта");
    EXPECT_EQ(pasp.Protokol.filter(text).size(), 1);
    ResetEnergoPaspWarnings();
    pasp.RashGeomPok();
    EXPECT_EQ(pasp.Protokol.filter(text).size(), 2);
    int shown = 0;
    for (const auto& request : ui->taskRequests)
        shown += request.content == text;
    EXPECT_EQ(shown, 2);
    // No remark of the fixture names a passport kind: the constructions are found by
    // their words, 61.35 m² of walls, 8.55 of windows, 2.1 of the door and 14 of roof.
    EXPECT_NEAR(pasp.FGeomObshPlNarOgrKonRas, 86, 1e-9);
    zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
}

} // namespace
