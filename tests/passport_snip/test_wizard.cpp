// The passport wizard without its window: defaults and questions when it opens, the
// ventilation row, the norm edition from the calendar, the solar radiation, and the
// last step that calculates and hands the wizard data to the project's passport.
#include <gtest/gtest.h>

#include "passport_snip/wizard.h"
#include "platform/user_interaction.h"
#include "platform/xml.h"
#include "support/building_fixture.h"
#include "support/scripted_dialogs.h"

namespace {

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
    void SaveToUserBase() override { ++saves; }
};

class WizardTest : public ::testing::Test {
protected:
    WizardTest()
    {
        ResetEnergoPaspUnitState();
        zorvan::SetUserInteraction(ui);
        SetSnipSolarBaseFactory([this] { return solar; });
        fx.PrepareForCalculation();
        fx.wall->Comment = QStringLiteral("Стена наружная");
        fx.window->Comment = QStringLiteral("Окно, балконная дв.");
        fx.roof->Comment = QStringLiteral("Покрытие (в том числе вентилируемое наружным воздухом)");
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
    EXPECT_EQ(cell1(10), QStringLiteral("Нет"));
    EXPECT_EQ(cell2(1), QStringLiteral("408")) << "68 m² of rooms times the building height of 6 m";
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
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Изменился объём здания (был 500м3 стал 408 м3), обновить днные?"));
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
    EXPECT_NEAR(pasp.FGeomOtopObRas, 408, 1e-9) << "the calculation ran";
    EXPECT_EQ(changes, QStringList {QStringLiteral("Мастер энергопаспорта")});

    auto* projectPasp = dynamic_cast<TZorvan_Enrgo_Pasp*>(fx.project->Zorvan_Enrgo_Pasp.get());
    ASSERT_TRUE(projectPasp);
    EXPECT_EQ(projectPasp->MasterEn()->FOtopObem, 408);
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

TEST(WizardSolar, WithoutASolarBaseTheWizardSaysSo)
{
    SetSnipSolarBaseFactory(nullptr);
    TZorvan_Enrgo_Pasp pasp(nullptr);
    TEnergoVibFormLogic wizard(&pasp, nullptr);
    EXPECT_THROW(wizard.Execute(), EZorvanException);
}

} // namespace
