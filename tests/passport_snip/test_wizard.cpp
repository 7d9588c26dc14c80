// The passport wizard without its window: defaults and questions when it opens, the
// ventilation row, the norm edition from the calendar, the solar radiation, and the
// last step that calculates and hands the wizard data to the project's passport.
#include <gtest/gtest.h>

#include "model/exception.h"
#include "passport_snip/wizard.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"
#include "platform/xml.h"
#include "support/building_fixture.h"
#include "support/scripted_dialogs.h"

namespace {

const QString kResidentialPurpose = QStringLiteral("0. Жилое, гостиница, общежитие");

class SolarDouble : public ISnipSolarBase {
public:
    QList<TSnipSunRecord> records {{QStringLiteral("Тверь"), 300, 100, 120, 200, 300, 400},
        {QStringLiteral("Москва"), 310, 110, 0, 210, 310, 410}};
    int saves = 0;
    int Count() const override { return int(records.size()); }
    TSnipSunRecord Record(int aIndex) const override { return records.at(aIndex); }
    int Append(const TSnipSunRecord& aRecord) override
    {
        records << aRecord;
        ++saves;
        return int(records.size()) - 1;
    }
    void SaveToUserBase() override
    {
        ++saves;
        changed = false;
    }
    int AppendEmpty() override
    {
        records << TSnipSunRecord {};
        changed = true;
        return int(records.size()) - 1;
    }
    void SetValue(int aIndex, int aField, const QString& aText) override
    {
        TSnipSunRecord& r = records[aIndex];
        if (aField == 0) {
            r.Name = aText;
        } else {
            const std::optional<double> value = zorvan::ParseFloat(aText);
            if (!value)
                throw zorvan::Exception(QStringLiteral("не число"));
            double* fields[] = {&r.GorPol, &r.C, &r.CVCZ, &r.VZ, &r.UVUZ, &r.U};
            *fields[aField - 1] = *value;
        }
        changed = true;
    }
    bool Delete(int aIndex) override
    {
        records.removeAt(aIndex);
        changed = true;
        return true;
    }
    bool HasChanges() const override { return changed; }
    bool changed = false;
};

class WizardTest : public ::testing::Test {
protected:
    WizardTest()
    {
        ResetEnergoPaspUnitState();
        zorvan::SetUserInteraction(ui);
        SetSnipSolarBaseFactory([this] { return solar; });
        fx.PrepareForCalculation();
        // The heating periods of the site: up to 8 °C for most buildings, up to 10 °C for
        // preschool and medical ones.
        TFullKlimData& climate = *fx.project->FullKlimData();
        climate.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 205;
        climate.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = 224;
        climate.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10 = -1.3f;
        fx.wall->Comment = QStringLiteral("Стена наружная");
        fx.window->Comment = QStringLiteral("Окно, балконная дв.");
        fx.roof->Comment = QStringLiteral("Покрытие (в том числе вентилируемое наружным воздухом)");
        // The choices the class needs, as an earlier run stored them.
        m().FKofEfAvtoreg = TEnergoVibFormLogic::Choices1(1).value(1);
        m().FTipZdanRash = TEnergoVibFormLogic::Choices1(2).value(0);
        m().FEnUdBitTeplRas = 17;
    }
    ~WizardTest() override
    {
        SetSnipSolarBaseFactory(nullptr);
        zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
    }
    TEnergoVibFormLogic& open()
    {
        wizard = std::make_unique<TEnergoVibFormLogic>(&pasp, [this](const QString& aLabel) { changes << aLabel; });
        wizard->Execute();
        wizard->FormShow();
        return *wizard;
    }
    QString cell1(int aRow) { return wizard->DopVvodGrid().Cell(1, aRow); }
    QString cell2(int aRow) { return wizard->DopVvodGrid2().Cell(1, aRow); }
    TMasterEn& m() { return *pasp.MasterEn(); }

    std::shared_ptr<zorvan::ScriptedUserInteraction> ui = std::make_shared<zorvan::ScriptedUserInteraction>();
    std::shared_ptr<SolarDouble> solar = std::make_shared<SolarDouble>();
    zorvan::test::BuildingFixture fx;
    TZorvan_Enrgo_Pasp pasp {fx.project.get()};
    std::unique_ptr<TEnergoVibFormLogic> wizard;
    QStringList changes;
};

TEST(WizardYear, CalendarYearGivesTheNormEdition)
{
    const std::pair<int, int> cases[] = {{2003, 1}, {2010, 1}, {2011, 2}, {2015, 2}, {2016, 3}, {2019, 3}, {2020, 4}};
    for (const auto& [year, edition] : cases)
        EXPECT_EQ(TEnergoVibFormLogic::YearClass(year), edition) << year;
}

TEST_F(WizardTest, OpeningFillsDefaultsAndProposalsFromTheBuilding)
{
    open();
    EXPECT_EQ(cell1(6), QStringLiteral("Нет"));
    EXPECT_EQ(cell1(8), QStringLiteral("0,8"));
    EXPECT_EQ(cell1(9), QStringLiteral("55"));
    EXPECT_EQ(cell1(10), QStringLiteral("Да")) << "the norm's β";
    EXPECT_EQ(cell2(1), QStringLiteral("204")) << "68 m² of heated rooms times their floors' height of 3 m";
    EXPECT_EQ(cell2(2), QStringLiteral("54")) << "the larger floor";
    EXPECT_FALSE(cell2(4).isEmpty()) << "the project's mean room temperature";
    EXPECT_TRUE(ui->messages.empty()) << "empty cells take the proposals without a question";
    EXPECT_FALSE(wizard->Modify);

    // Stored values stay; a stored volume that differs asks first.
    m().FKofSnigTeplpost = 0.85;
    m().FOtnvlVozVpom = 60;
    m().FOtopObem = 500;
    m().FVent = QStringLiteral("Да");
    m().FNv = 40;
    ui->messageAnswers = {zorvan::MessageAnswer::No};
    open();
    EXPECT_EQ(cell1(8), QStringLiteral("0,85"));
    EXPECT_EQ(cell1(9), QStringLiteral("60"));
    EXPECT_EQ(cell2(1), QStringLiteral("500"));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Изменился объём здания (был 500м3 стал 204 м3), обновить днные?"));
    EXPECT_EQ(wizard->DopVvodRowCount(), 12);
    EXPECT_EQ(cell1(11), QStringLiteral("40"));
}

TEST_F(WizardTest, VentilationRowComesAndGoesWithItsHours)
{
    open();
    EXPECT_EQ(wizard->DopVvodRowCount(), 11);
    wizard->SetCell1(6, QStringLiteral("Да"));
    EXPECT_EQ(wizard->DopVvodRowCount(), 12);
    EXPECT_TRUE(wizard->Modify);
    wizard->SetCell1(11, QStringLiteral("36"));
    wizard->SetCell1(6, QStringLiteral("Нет"));
    EXPECT_EQ(wizard->DopVvodRowCount(), 11);
    EXPECT_EQ(m().FNv, 0);
    wizard->SetCell1(6, QStringLiteral("Да"));
    EXPECT_EQ(cell1(11), QStringLiteral("36")) << "the hours typed before stay";
    EXPECT_EQ(m().FNv, 36);
    EXPECT_EQ(wizard->DopVvodGrid().Cell(0, 11),
        QStringLiteral("Число часов работы механической вентиляции в течение недели"));
}

TEST_F(WizardTest, HandSetAirExchangeRate)
{
    open();
    wizard->SetNa(std::nullopt);
    EXPECT_EQ(m().FTeplKratVozdhoobRas, 0);
    EXPECT_TRUE(pasp.Protokol.isEmpty());
    wizard->SetNa(QStringLiteral("0,6"));
    EXPECT_EQ(m().FTeplKratVozdhoobRas, 0.6);
    EXPECT_EQ(pasp.Protokol.last(),
        QStringLiteral("Средняя кратность воздухообмена здания за отопительный период "
                       "n<sub>a</sub> - 0,6  <b>Задана вручную</b>"));
}

TEST_F(WizardTest, SolarSettlementIsFoundTickedOrAdded)
{
    open();
    m().FNameSunrad = QStringLiteral("тве");
    wizard->StepClick(3);
    EXPECT_EQ(wizard->TickedRow(), 0) << "a case-blind prefix finds the settlement";
    EXPECT_EQ(m().FU, 400);
    EXPECT_TRUE(ui->messages.empty());

    wizard->TickSolar(1, true);
    EXPECT_EQ(m().FNameSunrad, QStringLiteral("Москва"));
    EXPECT_EQ(m().FGorPol, 310);
    m().FNameSunrad = QStringLiteral("Москва");
    wizard->StepClick(3);
    ASSERT_EQ(ui->messages.size(), 1u) << "a settlement with a missing value";

    wizard->TickSolar(1, false);
    EXPECT_EQ(m().FNameSunrad, QString());
    EXPECT_EQ(m().FGorPol, 0);
    EXPECT_EQ(wizard->TickedRow(), -1);

    m().FNameSunrad = QStringLiteral("Клин");
    m().FU = 7;
    wizard->StepClick(3);
    ASSERT_EQ(solar->records.size(), 3);
    EXPECT_EQ(solar->records[2].Name, QStringLiteral("Клин"));
    EXPECT_EQ(solar->records[2].U, 7);
    EXPECT_EQ(solar->saves, 1) << "the added settlement is written at once";
    EXPECT_EQ(wizard->TickedRow(), 2);
}

// A passport that names no settlement takes the project's: added to the solar base with
// its unknown values left for the user, who is told to type them.
TEST_F(WizardTest, TheProjectsSettlementIsAddedToTheSolarBase)
{
    fx.project->FullKlimData()->НаселенныйПункт = QStringLiteral(" Клин ");
    open();
    ASSERT_TRUE(m().FNameSunrad.isEmpty());
    wizard->StepClick(3);
    EXPECT_EQ(m().FNameSunrad, QStringLiteral("Клин"));
    ASSERT_EQ(solar->records.size(), 3);
    EXPECT_EQ(solar->records[2].Name, QStringLiteral("Клин"));
    EXPECT_EQ(wizard->TickedRow(), 2);
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Название такого пункта - Клин не найдено, запись будет добавлена"));
    EXPECT_TRUE(
        ui->messages[1].text.startsWith(QStringLiteral("У выбранного Вами населённого пункта нехватает данных")));

    // A settlement the base has is ticked with its values; a project with none names nothing.
    ui->messages.clear();
    m().FNameSunrad.clear();
    fx.project->FullKlimData()->НаселенныйПункт = QStringLiteral("Тверь");
    wizard->StepClick(3);
    EXPECT_EQ(wizard->TickedRow(), 0);
    EXPECT_EQ(m().FU, 400);
    EXPECT_TRUE(ui->messages.empty());
    m().FNameSunrad.clear();
    fx.project->FullKlimData()->НаселенныйПункт = QStringLiteral("нет данных");
    wizard->StepClick(3);
    EXPECT_TRUE(m().FNameSunrad.isEmpty());
    EXPECT_EQ(solar->records.size(), 3);
}

// The last step chosen at once, the climate page never opened: the site's solar radiation
// is still taken from the base, as the page would have taken it, not left at 0.
TEST_F(WizardTest, TheLastStepAtOnceTakesTheSitesSolarRadiation)
{
    fx.project->FullKlimData()->НаселенныйПункт = QStringLiteral("Тверь");
    open();
    ASSERT_TRUE(m().FNameSunrad.isEmpty());
    EXPECT_EQ(wizard->StepClick(4), -1);
    ASSERT_TRUE(wizard->Finished());
    EXPECT_EQ(m().FNameSunrad, QStringLiteral("Тверь"));
    EXPECT_EQ(m().FGorPol, 300);
    EXPECT_EQ(m().FC, 100);
    EXPECT_EQ(m().FU, 400);
    EXPECT_EQ(wizard->TickedRow(), 0);
    const QString protocol = pasp.Protokol.join(QLatin1Char('\n'));
    EXPECT_FALSE(protocol.contains(QStringLiteral("солнечная радиация отопительного периода")))
        << "no missing-value line";
    EXPECT_TRUE(ui->messages.empty());
    auto* projectPasp = dynamic_cast<TZorvan_Enrgo_Pasp*>(fx.project->Zorvan_Enrgo_Pasp.get());
    ASSERT_TRUE(projectPasp);
    EXPECT_EQ(projectPasp->MasterEn()->FU, 400) << "the radiation goes with the passport";
}

TEST_F(WizardTest, LastStepCalculatesAndHandsTheDataToTheProject)
{
    open();
    wizard->SetCalendar(QDate(2012, 5, 1));
    wizard->SetCell2(3, QStringLiteral("10. Производственное с избытками явной теплоты более 23 Вт/м"));
    wizard->SetCell1(3, QStringLiteral("17"));
    // Step 3 was never shown: the edition still comes from the calendar.
    EXPECT_EQ(wizard->StepClick(4), -1);
    EXPECT_TRUE(wizard->Finished());
    EXPECT_FALSE(wizard->Modify);
    EXPECT_EQ(m().FDataYear, 2);
    EXPECT_EQ(m().FFunkNaznach, QStringLiteral("Производственное с избытками явной теплоты более 23 Вт/м"));
    EXPECT_EQ(pasp.GetTypeZdan(), 3) << "the purpose is recognised without a leading blank";
    EXPECT_EQ(pasp.Protokol[0], QString(20, QLatin1Char('-')));
    EXPECT_NEAR(pasp.FGeomOtopObRas, 204, 1e-9) << "the calculation ran";
    EXPECT_EQ(changes, QStringList {QStringLiteral("Мастер энергопаспорта")});

    auto* projectPasp = dynamic_cast<TZorvan_Enrgo_Pasp*>(fx.project->Zorvan_Enrgo_Pasp.get());
    ASSERT_TRUE(projectPasp);
    EXPECT_EQ(projectPasp->MasterEn()->FOtopObem, 204);
    EXPECT_EQ(projectPasp->MasterEn()->FDataYear, 2);
    EXPECT_EQ(projectPasp->FGeomOtopObRas, 0) << "calculated values reach the project only through Save";
}

TEST_F(WizardTest, NonNumberStopsTheLastStepAndKeepsTheWizard)
{
    open();
    wizard->SetCell1(8, QStringLiteral("много"));
    EXPECT_THROW(wizard->StepClick(4), zorvan::xml::ConversionError);
    EXPECT_FALSE(wizard->Finished());
    EXPECT_TRUE(wizard->Modify);
    EXPECT_FALSE(fx.project->Zorvan_Enrgo_Pasp);

    ui->taskAnswers = {{101, -1}, {100, -1}};
    EXPECT_FALSE(wizard->FormCloseQuery()) << "\"Нет\" keeps the wizard open";
    EXPECT_TRUE(wizard->FormCloseQuery());
    EXPECT_EQ(ui->taskRequests[0].instruction, QStringLiteral("Вы действительно хотите выйти?"));
}

// ---- The site's climate ----

TEST_F(WizardTest, ClimateOfTheSiteIsTakenForTheBuildingsKindAndCarriesTheCalculation)
{
    open();
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfTempB), QStringLiteral("-26"));
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfOtopper), QStringLiteral("205"));
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfTempOtpPer), QStringLiteral("-2,2"));
    EXPECT_TRUE(wizard->ClimateNote().isEmpty());
    EXPECT_FALSE(wizard->Modify) << "taking the climate is no edit of the user's";

    // A medical building takes the period up to 10 °C; back to a dwelling, up to 8 °C.
    wizard->SetCell2(3, QStringLiteral("3. Лечебно-профилактическое учреждение, дом-интернат"));
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfOtopper), QStringLiteral("224"));
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfTempOtpPer), QStringLiteral("-1,3"));
    wizard->SetCell2(3, kResidentialPurpose);
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfOtopper), QStringLiteral("205"));

    pasp.FSredTZdan = 0;
    wizard->SetCell2(4, QStringLiteral("20"));
    wizard->SetCell1(3, QStringLiteral("17"));
    ASSERT_EQ(wizard->StepClick(4), -1);
    EXPECT_EQ(m().FTempB, -26);
    EXPECT_EQ(m().FOtopper, 205);
    EXPECT_DOUBLE_EQ(m().FtempOtpPer, -2.2);
    // Dd = (20 + 2.2)·205 = 4551; the wall's norm 0.00035·Dd + 1.4 = 2.993.
    EXPECT_NEAR(pasp.FGsop, 4551, 1e-9);
    EXPECT_TRUE(pasp.Protokol.contains(QStringLiteral("Гсоп - (20--2,2)*205 = 4551")));
    EXPECT_EQ(pasp.FTeplStenNorm, QStringLiteral("2,993"));
    EXPECT_GT(pasp.FEnObshPoterRas, 0) << "the heat losses of the heating period are computed";
    auto* projectPasp = dynamic_cast<TZorvan_Enrgo_Pasp*>(fx.project->Zorvan_Enrgo_Pasp.get());
    ASSERT_TRUE(projectPasp);
    EXPECT_EQ(projectPasp->MasterEn()->FOtopper, 205) << "the values stay with the passport's wizard data";
}

TEST_F(WizardTest, ClimateTypedByTheUserIsKeptAndStored)
{
    open();
    wizard->SetClimateText(TEnergoVibFormLogic::cfTempB, QStringLiteral(" -28.5 "));
    wizard->SetClimateText(TEnergoVibFormLogic::cfOtopper, QStringLiteral("210"));
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfTempB), QStringLiteral("-28,5")) << "shown with \",\"";
    EXPECT_TRUE(wizard->Modify);
    // A typed heating period is the user's: another purpose does not replace it.
    wizard->SetCell2(3, QStringLiteral("2. Детское дошкольное учреждение"));
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfOtopper), QStringLiteral("210"));
    wizard->SetCell2(3, kResidentialPurpose);
    ASSERT_EQ(wizard->StepClick(4), -1);
    EXPECT_EQ(m().FTempB, -28.5);
    EXPECT_EQ(m().FOtopper, 210);

    // Opened again over the stored wizard data: the stored values, not the climate's.
    open();
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfTempB), QStringLiteral("-28,5"));
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfOtopper), QStringLiteral("210"));
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfTempOtpPer), QStringLiteral("-2,2"));

    // Not a number: the last step stops and names the value.
    wizard->SetClimateText(TEnergoVibFormLogic::cfTempOtpPer, QStringLiteral("минус два"));
    EXPECT_EQ(wizard->ClimateText(TEnergoVibFormLogic::cfTempOtpPer), QStringLiteral("минус два"));
    EXPECT_THROW(wizard->StepClick(4), zorvan::xml::ConversionError);
    EXPECT_FALSE(wizard->Finished());
}

TEST_F(WizardTest, WithoutTheSitesClimateTheWizardRefusesToCalculate)
{
    TFullKlimData& climate = *fx.project->FullKlimData();
    climate.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 0;
    open();
    for (int field = 0; field < TEnergoVibFormLogic::kClimateFields; ++field)
        EXPECT_TRUE(wizard->ClimateText(field).isEmpty()) << field;
    const QString note = QStringLiteral(
        "В климатических данных проекта нет продолжительности и средней температуры отопительного периода "
        "(периода со средней суточной температурой воздуха не более 8 °C). Выберите место строительства на "
        "странице «Общие данные» или введите расчетную температуру наружного воздуха, продолжительность и "
        "среднюю температуру отопительного периода на первой странице мастера.");
    EXPECT_EQ(wizard->ClimateNote(), note);
    try {
        wizard->StepClick(4);
        ADD_FAILURE() << "the wizard calculated without climate";
    } catch (const EZorvanException& error) {
        EXPECT_EQ(error.message(),
            QStringLiteral("Расчет энергопаспорта невозможен: не заданы «Расчетная температура наружного воздуха "
                           "(наиболее холодной пятидневки обеспеченностью 0,92), °C», «Продолжительность "
                           "отопительного периода, сут», «Средняя температура наружного воздуха отопительного "
                           "периода, °C». ")
                + note);
    }
    EXPECT_FALSE(wizard->Finished());
    EXPECT_TRUE(changes.isEmpty()) << "nothing of the project changed";
    EXPECT_FALSE(fx.project->Zorvan_Enrgo_Pasp);
    EXPECT_TRUE(pasp.Protokol.isEmpty()) << "the calculation did not start";

    // The values typed on the first page are enough; a length of no days is not.
    wizard->SetClimateText(TEnergoVibFormLogic::cfTempB, QStringLiteral("-20"));
    wizard->SetClimateText(TEnergoVibFormLogic::cfOtopper, QStringLiteral("0"));
    wizard->SetClimateText(TEnergoVibFormLogic::cfTempOtpPer, QStringLiteral("-1"));
    EXPECT_THROW(wizard->StepClick(4), EZorvanException);
    wizard->SetClimateText(TEnergoVibFormLogic::cfOtopper, QStringLiteral("190"));
    EXPECT_EQ(wizard->StepClick(4), -1);
    EXPECT_EQ(m().FOtopper, 190);
}

TEST(SnipClimate, HeatingPeriodByPurpose)
{
    TFullKlimData climate;
    EXPECT_FALSE(SnipClimate(climate, QString())) << "a record never filled";
    climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -31;
    climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = -35;
    climate.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 221;
    climate.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -5.5f;
    climate.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = 238;
    climate.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10 = -4.5f;
    const std::pair<const char*, int> cases[] = {{"", 221}, {"0. Жилое, гостиница, общежитие", 221},
        {"1. Учреждение образования", 221}, {"2. Детское дошкольное учреждение", 238},
        {"3. Лечебно-профилактическое учреждение, дом-интернат", 238}, {"7. Производственное", 221}};
    for (const auto& [purpose, days] : cases) {
        const std::optional<TSnipClimate> c = SnipClimate(climate, QString::fromUtf8(purpose));
        ASSERT_TRUE(c) << purpose;
        EXPECT_EQ(c->tempB, -31) << "the five-day period of probability 0.92";
        EXPECT_EQ(c->otopper, days) << purpose;
        EXPECT_NEAR(c->tempOtpPer, days == 238 ? -4.5 : -5.5, 1e-6) << purpose;
    }
    climate.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = 0;
    EXPECT_FALSE(SnipClimate(climate, QStringLiteral("2. Детское дошкольное учреждение")));
}

// ---- Constructions and their kinds ----

TEST_F(WizardTest, ConstructionsAreListedWithTheirKindsAndAChosenKindBecomesTheRemark)
{
    fx.wall->Name = QStringLiteral("Стена <наружная> & кирпичная");
    open();
    TEnergoPasGridTable& grid = wizard->KindGrid();
    ASSERT_EQ(grid.RowCount(), 5) << "the captions and the four constructions in use";
    EXPECT_EQ(grid.Cell(2, 0), QStringLiteral("Вид ограждения по СНиП 23-02-2003"));
    EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("Стена &lt;наружная&gt; &amp; кирпичная")) << "names are escaped";
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("Стена наружная"));
    EXPECT_EQ(grid.Cell(0, 3), QStringLiteral("Дверь входная утепленная"));
    EXPECT_EQ(grid.Cell(1, 3), QStringLiteral("Входные двери"));
    EXPECT_EQ(grid.Cell(2, 3), QStringLiteral("Входная дверь, ворота")) << "found by its words";
    EXPECT_EQ(grid.Cell(2, 4), QStringLiteral("Покрытие (в том числе вентилируемое наружным воздухом)"));
    EXPECT_EQ(TEnergoVibFormLogic::KindChoices(), SnipEnvelopeKinds());

    // The kind it has already changes nothing; a kind of no list is refused.
    wizard->SetKind(3, QStringLiteral("Входная дверь, ворота"));
    wizard->SetKind(1, QStringLiteral("Стена что надо"));
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("Стена наружная"));
    wizard->SetKind(4, QStringLiteral("Перекр. над проездом"));
    EXPECT_EQ(grid.Cell(2, 4), QStringLiteral("Перекр. над проездом"));
    EXPECT_TRUE(wizard->Modify);
    EXPECT_EQ(fx.roof->Comment, QStringLiteral("Покрытие (в том числе вентилируемое наружным воздухом)"))
        << "nothing changes before the last step";

    ASSERT_EQ(wizard->StepClick(4), -1);
    EXPECT_EQ(fx.roof->Comment, QStringLiteral("Перекр. над проездом"));
    EXPECT_EQ(fx.door->Comment, QStringLiteral("Входные двери"));
    EXPECT_EQ(fx.wall->Comment, QStringLiteral("Стена наружная"));
    EXPECT_EQ(changes, QStringList {QStringLiteral("Мастер энергопаспорта")}) << "one undo step, before the change";
    EXPECT_NEAR(pasp.FGeomPerProezdRas, 14, 1e-9);
    EXPECT_EQ(pasp.FGeomPokrRas, 0);
    EXPECT_NEAR(pasp.FGeomVhDverVorotRas, 2.1, 1e-9) << "the door counts without a relabelled remark";
}

// ---- Rooms left out of the calculation ----

TEST_F(WizardTest, RoomsTickedOnTheFirstPageAreLeftOutByTheLastStep)
{
    fx.office->SetCheck(true);
    open();
    const auto& tree = wizard->ExcludeTree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].caption, QStringLiteral("Этаж № 1, отметка 0"));
    ASSERT_EQ(tree[0].rooms.size(), 4u);
    EXPECT_EQ(tree[0].rooms[0].caption, QStringLiteral("101 Жилая комната"));
    EXPECT_FALSE(tree[0].rooms[0].excluded);
    EXPECT_TRUE(tree[0].rooms[3].excluded) << "a room left out in the project starts ticked";
    EXPECT_FALSE(wizard->Modify);

    wizard->SetExcluded(1, -1, true); // the whole second floor
    wizard->SetExcluded(0, 3, false); // the office back in
    EXPECT_TRUE(wizard->Modify);
    EXPECT_TRUE(tree[1].rooms[0].excluded);
    EXPECT_FALSE(fx.bedroom->Check()) << "nothing changes before the last step";
    EXPECT_TRUE(fx.office->Check());

    ASSERT_EQ(wizard->StepClick(4), -1);
    EXPECT_TRUE(fx.bedroom->Check());
    EXPECT_FALSE(fx.office->Check());
    EXPECT_EQ(changes, QStringList {QStringLiteral("Мастер энергопаспорта")}) << "one undo step";
    EXPECT_EQ(pasp.FGeomPokrRas, 0) << "the roof of the room left out is not summed";
}

TEST_F(WizardTest, MarkAllAndClearAllReachEveryRoom)
{
    open();
    wizard->SelectAll(true);
    for (const auto& floor : wizard->ExcludeTree())
        for (const auto& room : floor.rooms)
            EXPECT_TRUE(room.excluded) << room.caption.toStdString();
    wizard->SelectAll(false);
    ASSERT_EQ(wizard->StepClick(4), -1);
    for (TPomeshenie* room : {fx.living, fx.kitchen, fx.stair, fx.office, fx.bedroom})
        EXPECT_FALSE(room->Check());
    EXPECT_NEAR(pasp.FGeomPokrRas, 14, 1e-9);
}

// ---- Solar base editing ----

TEST_F(WizardTest, SaveWritesOnlyAnEditedSolarBase)
{
    open();
    EXPECT_FALSE(wizard->SavePasp());
    EXPECT_EQ(solar->saves, 0);
    wizard->SetSolarValue(0, 2, QStringLiteral("101"));
    EXPECT_TRUE(wizard->SavePasp());
    EXPECT_EQ(solar->saves, 1);
    EXPECT_FALSE(solar->HasChanges());
}

TEST_F(WizardTest, SolarRecordsAddedEditedAndDeletedReachTheWizardData)
{
    open();
    const int row = wizard->AppendSolar();
    ASSERT_EQ(row, 2);
    wizard->SetSolarValue(row, 0, QStringLiteral("Клин"));
    wizard->SetSolarValue(row, 1, QStringLiteral("1000,5"));
    wizard->SetSolarValue(row, 7 - 1, QStringLiteral("777.5"));
    EXPECT_TRUE(wizard->Modify);
    EXPECT_THROW(wizard->SetSolarValue(row, 2, QStringLiteral("много")), zorvan::Exception);
    wizard->TickSolar(row, true);
    EXPECT_EQ(m().FNameSunrad, QStringLiteral("Клин"));
    EXPECT_EQ(m().FGorPol, 1000.5);
    EXPECT_EQ(m().FU, 777.5);
    // An edit of the ticked record reaches the data at once.
    wizard->SetSolarValue(row, 3, QStringLiteral("130"));
    EXPECT_EQ(m().FCVCZ, 130);
    // Deleting a record before the ticked one keeps the tick on its record.
    ASSERT_TRUE(wizard->DeleteSolar(0));
    EXPECT_EQ(wizard->TickedRow(), 1);
    EXPECT_EQ(m().FNameSunrad, QStringLiteral("Клин"));
    ASSERT_TRUE(wizard->DeleteSolar(1));
    EXPECT_EQ(wizard->TickedRow(), -1);
    EXPECT_TRUE(m().FNameSunrad.isEmpty());
    EXPECT_EQ(m().FU, 0);

    // The last step writes the edited base.
    const int saves = solar->saves;
    wizard->TickSolar(0, true);
    ASSERT_EQ(wizard->StepClick(4), -1);
    EXPECT_EQ(solar->saves, saves + 1);
}

TEST(WizardSolar, WithoutASolarBaseTheWizardSaysSo)
{
    SetSnipSolarBaseFactory(nullptr);
    TZorvan_Enrgo_Pasp pasp(nullptr);
    TEnergoVibFormLogic wizard(&pasp, nullptr);
    EXPECT_THROW(wizard.Execute(), EZorvanException);
}

} // namespace
