// The measured parameters of enclosures: the records and their tables, the calculation
// with and without wind against a case worked out by hand, the rows that cannot be
// calculated, and carrying a record into the composition.
#include <gtest/gtest.h>

#include <memory>

#include "layer_windows/measured_fact.h"
#include "layers/layer_composition.h"
#include "model/exception.h"
#include "platform/user_interaction.h"
#include "support/scripted_dialogs.h"

using namespace zorvan;
using T = TFactTable;

namespace {

class MeasuredFact : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui = std::make_shared<ScriptedUserInteraction>();
        SetUserInteraction(ui);
        sloi.ТемперВнутр = 20;
        sloi.ТемперНар = -26;
        sloi.Add(QStringLiteral("Кирпич"), 0.81f, 510);
    }
    void TearDown() override { SetUserInteraction(std::make_shared<ScriptedUserInteraction>()); }

    // Types one measurement row as a user does (row from 1); "." and "," both taken.
    void Type(TMainFact& aFact, int aRow, const QStringList& aMeasurements, const QStringList& aCoefficients = {})
    {
        for (int c = 0; c < aMeasurements.size(); ++c) {
            ASSERT_TRUE(aFact.TabFakt().Edit(aRow, T::fcTols + c, aMeasurements[c])) << aMeasurements[c].toStdString();
        }
        for (int c = 0; c < aCoefficients.size(); ++c)
            ASSERT_TRUE(aFact.TabRez().Edit(aRow, T::rcKvn + c, aCoefficients[c]));
    }

    std::shared_ptr<ScriptedUserInteraction> ui;
    TLayersB sloi;
};

// tв = 20, tн = −10, τв = 17, τн = −8, Cв = 5,25, Cн = 5,37, worked out by hand:
//
// Without wind, with αв = 8,7 and αн = 23 as typed:
//   RфВ = (1 / 8,7) · 30 / 3 = 1,149425;  RфН = (1 / 23) · 30 / 2 = 0,652174;
//   Rф = 1,149425 − 0,114943 − 0,043478 = 0,991004.
// With wind v = 4 m/s:
//   Θ(−8) = 2,65⁴ = 49,315506;  Θ(−10) = 2,63⁴ = 47,843506;
//   αн = 5,37 · 1,472000 / 2 + 7,34 · 4^0,656 + 3,78 · e^−7,64
//      = 3,952322 + 7,34 · 2,482855 + 3,78 · 0,000481 = 3,952322 + 18,224156 + 0,001817 = 22,178295;
//   C = 1 / (2 / 5,25 − 1 / 5,77) = 1 / 0,207642 = 4,815978;
//   Θ(20) = 2,93⁴ = 73,700508;  Θ(17) = 2,90⁴ = 70,7281;
//   αв = 4,815978 · 2,972408 / 3 + 1,66 · ∛3 = 4,771688 + 2,394130 = 7,165818;
//   RфВ = 10 / 7,165818 = 1,395514;  RфН = 15 / 22,178295 = 0,676337;
//   Rф = 1,395514 − 0,139552 − 0,045089 = 1,210874.
TEST_F(MeasuredFact, ResultsWithAndWithoutWindMatchTheHandCalculation)
{
    struct Case {
        const char* wind;
        double kvn, knar, rV, rN, r, knarVetr;
        const char* shown[6]; // αв, αн, RфВ, RфН, Rф, αн with the wind
    };
    const Case cases[] = {
        {"0", 8.7, 23, 1.149425, 0.652174, 0.991004, 0, {"8,7", "23", "1,15", "0,65", "0,991", "0"}},
        {"4", 7.165818, 22.178295, 1.395514, 0.676337, 1.210874, 22.178295,
            {"7,17", "22,18", "1,4", "0,68", "1,211", "22,18"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wind);
        TMainFact fact(&sloi);
        fact.AddOgr();
        Type(fact, 1, {"510", "20", "-10", "17", "-8.0", c.wind, "5,25", "5.37"}, {"8,7", "23"});
        EXPECT_TRUE(fact.Rach().isEmpty());
        const TFactOgr& r = *fact.Items(0);
        EXPECT_NEAR(r.fKvn, c.kvn, 1e-5);
        EXPECT_NEAR(r.fKnar, c.knar, 1e-5);
        EXPECT_NEAR(r.fRfactV, c.rV, 1e-5);
        EXPECT_NEAR(r.fRfactN, c.rN, 1e-5);
        EXPECT_NEAR(r.fRfakt, c.r, 1e-5);
        EXPECT_NEAR(r.fKnarVetr, c.knarVetr, 1e-5);
        for (int col = T::rcKvn; col <= T::rcKnarVetr; ++col)
            EXPECT_EQ(fact.TabRez().Cell(1, col), c.shown[col - T::rcKvn]) << col;
        EXPECT_EQ(fact.TabFakt().Cell(1, T::fcTNar), "-8");
    }
}

// Each row that cannot be calculated says why and shows no result; a surface temperature
// of 0 means "not measured" and keeps what the row had; the good rows are calculated.
TEST_F(MeasuredFact, RowsWithoutAResultSayWhyAndTheOthersAreCalculated)
{
    struct Row {
        QStringList measurements; // thickness, tв, tн, τв, τн, v
        QStringList coefficients; // αв, αн
        const char* message; // nullptr: calculated or skipped
    };
    const Row rows[] = {
        {{"510", "20", "-10", "17", "-8", "0"}, {"8,7", "23"}, nullptr},
        {{"510", "20", "-10", "17", "0", "0"}, {"8,7", "23"}, nullptr}, // not measured
        {{"510", "20", "-10", "20", "-8", "0"}, {"8,7", "23"}, "равна температуре внутренней поверхности"},
        {{"510", "20", "-10", "17", "-10", "0"}, {"8,7", "23"}, "равна температуре наружного воздуха"},
        {{"510", "15", "-10", "17", "-8", "3"}, {"8,7", "23"}, "выше температуры воздуха в помещении"},
        {{"510", "20", "-10", "17", "-8", "0"}, {"0", "23"}, "у внутренней поверхности равен нулю"},
    };
    TMainFact fact(&sloi);
    fact.AddOgr();
    for (std::size_t i = 1; i < std::size(rows); ++i)
        fact.AddOgr();
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
        Type(fact, i + 1, rows[i].measurements, rows[i].coefficients);
    // The unmeasured row carries a result from before.
    ASSERT_TRUE(fact.TabRez().Edit(2, T::rcRfakt, "2.5"));

    const QStringList problems = fact.Rach();
    int failed = 0;
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        SCOPED_TRACE(i);
        const TFactOgr& r = *fact.Items(i);
        if (!rows[i].message) {
            EXPECT_TRUE(r.fЕстьРезультат);
            continue;
        }
        ASSERT_LT(failed, problems.size());
        EXPECT_TRUE(problems[failed].startsWith(QStringLiteral("Строка %1 ").arg(i + 1)))
            << problems[failed].toStdString();
        EXPECT_TRUE(problems[failed].contains(QString::fromUtf8(rows[i].message))) << problems[failed].toStdString();
        ++failed;
        EXPECT_FALSE(r.fЕстьРезультат);
        for (int col = T::rcRfactV; col <= T::rcKnarVetr; ++col)
            EXPECT_EQ(fact.TabRez().Cell(i + 1, col), "");
    }
    EXPECT_EQ(problems.size(), failed);
    EXPECT_NEAR(fact.Items(0)->fRfakt, 0.991004, 1e-5);
    EXPECT_DOUBLE_EQ(fact.Items(1)->fRfakt, 2.5);
    EXPECT_EQ(fact.TabRez().Cell(2, T::rcRfakt), "2,5");

    // The command shows them in one message; an empty result cell reads as "no result".
    ui->messages.clear();
    fact.Рассчитать();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.contains("Строка 3 "));
}

TEST_F(MeasuredFact, TheFirstRecordComesFromTheCompositionLaterOnesCopyTheLast)
{
    TMainFact fact(&sloi);
    fact.AddOgr();
    // R = 1/8,7 + 0,51/0,81 + 1/23 = 0,788051; n = 1 for an outer wall;
    // τв = 20 − 46 / (0,788051 · 8,7) = 13,2905; τн = −26 + 46 / (0,788051 · 23) = −23,4621.
    const QStringList first = {"1", "(R) Новое ограждение", "510", "20", "-26", "13,29", "-23,46", "0", "5,25", "5,37"};
    for (int c = 0; c < T::fcCount; ++c)
        EXPECT_EQ(fact.TabFakt().Cell(1, c), first[c]) << c;
    const QStringList results = {"1", "8,7", "23", "0", "0", "0", "0"};
    for (int c = 0; c < T::rcCount; ++c)
        EXPECT_EQ(fact.TabRez().Cell(1, c), results[c]) << c;

    // Typed values and a result are read back first; the copy takes the measurements
    // and coefficients, never the results.
    ASSERT_TRUE(fact.TabFakt().Edit(1, T::fcName, QStringLiteral("Стена по оси 1")));
    ASSERT_TRUE(fact.TabFakt().Edit(1, T::fcVeter, "2.5"));
    ASSERT_TRUE(fact.TabRez().Edit(1, T::rcKnar, "12"));
    ASSERT_TRUE(fact.TabRez().Edit(1, T::rcRfakt, "1,234"));
    fact.AddOgr();
    ASSERT_EQ(fact.Count(), 2);
    EXPECT_EQ(fact.TabFakt().Cell(2, 0), "2");
    for (int c = 1; c < T::fcCount; ++c)
        EXPECT_EQ(fact.TabFakt().Cell(2, c), fact.TabFakt().Cell(1, c)) << c;
    const QStringList copied = {"2", "8,7", "12", "0", "0", "0", "0"};
    for (int c = 0; c < T::rcCount; ++c)
        EXPECT_EQ(fact.TabRez().Cell(2, c), copied[c]) << c;
    EXPECT_EQ(fact.TabRez().Cell(1, T::rcRfakt), "1,234");

    // Without layers the thickness is 0; next to an adjacent space the outside is its
    // temperature.
    TLayersB empty;
    empty.ТемперСмежного = 5;
    empty.SetИмяОграждения(QStringLiteral("Чердачные перекрытия или утепленная кровля, отпапливаемый подвал, лоджа"));
    TMainFact overEmpty(&empty);
    overEmpty.AddOgr();
    EXPECT_EQ(overEmpty.TabFakt().Cell(1, T::fcTols), "0");
    EXPECT_EQ(overEmpty.TabFakt().Cell(1, T::fcTNarOkr), "5");
}

TEST_F(MeasuredFact, DeletingRedrawsFromTheRecordsAndRefusesBeyondTheEnd)
{
    TMainFact fact(&sloi);
    fact.AddOgr();
    fact.AddOgr();
    fact.AddOgr();
    EXPECT_FALSE(fact.DelOrg(3));
    EXPECT_FALSE(fact.DelOrg(-1));
    EXPECT_EQ(fact.Count(), 3);
    // A name typed in row 3 since the last addition is not read back.
    ASSERT_TRUE(fact.TabFakt().Edit(3, T::fcName, QStringLiteral("Набрано")));
    EXPECT_TRUE(fact.DelOrg(0));
    ASSERT_EQ(fact.Count(), 2);
    EXPECT_EQ(fact.TabFakt().rowCount(), 3);
    EXPECT_EQ(fact.TabFakt().Cell(2, 0), "2");
    EXPECT_EQ(fact.TabFakt().Cell(2, T::fcName), "(R) Новое ограждение");
}

TEST_F(MeasuredFact, ATextThatIsNoNumberIsRefusedWithAMessage)
{
    TMainFact fact(&sloi);
    fact.AddOgr();
    struct Edit {
        T* table;
        int column;
        const char* text;
        const char* message;
    };
    const Edit edits[] = {
        {&fact.TabFakt(), T::fcTVnOkr, "двадцать", "не число"},
        {&fact.TabFakt(), T::fcTVn, "", "не число"},
        {&fact.TabFakt(), T::fcTols, "2000", "вне пределов от 0 до 1900"},
        {&fact.TabRez(), T::rcKvn, "1,2,3", "не число"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.text);
        ui->messages.clear();
        const QString before = e.table->Cell(1, e.column);
        EXPECT_FALSE(e.table->setData(e.table->index(1, e.column), QString::fromUtf8(e.text), Qt::EditRole));
        EXPECT_EQ(e.table->Cell(1, e.column), before);
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_TRUE(ui->messages[0].text.contains(QString::fromUtf8(e.message))) << ui->messages[0].text.toStdString();
    }
    // The titles and the numbers column stay as they are.
    EXPECT_FALSE(fact.TabFakt().flags(fact.TabFakt().index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(fact.TabFakt().flags(fact.TabFakt().index(1, 0)) & Qt::ItemIsEditable);

    // A cell that holds no number however it got there stops the reading, and nothing
    // is read.
    fact.TabFakt().SetCell(1, T::fcTVnOkr, "12");
    fact.TabFakt().SetCell(1, T::fcVeter, "x");
    EXPECT_THROW(fact.GetFromTab(), EZorvanException);
    EXPECT_DOUBLE_EQ(fact.Items(0)->fTVn_okr, 20);
}

// "Перенести" on the composition: "Да" replaces the layers and takes the record's
// conditions, "Нет" (and a dialog ended otherwise) adds the record as a layer,
// "Отменить" leaves everything. The layer's conductivity is its thickness over the
// measured resistance.
TEST_F(MeasuredFact, TransferAnswersChangeTheCompositionAsAsked)
{
    sloi.Add(QStringLiteral("Штукатурка"), 0.7f, 20);
    sloi.ОтноситВлажнПомещ = 60;
    struct Case {
        int answer;
        TMainFact::TИтогПереноса outcome;
        int layers;
    };
    const Case cases[] = {
        {100, TMainFact::TИтогПереноса::Заменено, 1},
        {101, TMainFact::TИтогПереноса::Добавлено, 3},
        {kTaskDialogCancel, TMainFact::TИтогПереноса::Добавлено, 3},
        {102, TMainFact::TИтогПереноса::Отменено, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TLayersB composition;
        composition.Assign(sloi);
        composition.ОтноситВлажнПомещ = 60;
        int reloads = 0;
        TMainFact fact(&composition);
        fact.SlForm = [&reloads] { ++reloads; };
        fact.AddOgr();
        Type(fact, 1, {"400", "21", "-10", "17", "-8", "0"}, {"8,7", "23"});
        ASSERT_TRUE(fact.TabFakt().Edit(1, T::fcName, QStringLiteral("Стена замер")));
        ui->taskRequests.clear();
        ui->taskAnswers = {TaskDialogAnswer {c.answer, -1}};
        EXPECT_EQ(fact.Перенести(), c.outcome);
        ASSERT_EQ(ui->taskRequests.size(), 1u);
        EXPECT_EQ(ui->taskRequests[0].instruction, "Заменить имеющиеся данные по слоям ограждения?");
        EXPECT_EQ(ui->taskRequests[0].content, "Нет - ограждение будет добавлено к существуюшим");
        EXPECT_EQ(ui->taskRequests[0].buttons, (QStringList {"Да", "Нет", "Отменить"}));
        ASSERT_EQ(composition.Count(), c.layers);
        EXPECT_EQ(reloads, c.answer == 102 ? 0 : 1);
        // RфВ = (1/8,7) · 31/4 = 0,890805; Rф = 0,890805 − 0,114943 − 0,043478 = 0,732384.
        EXPECT_NEAR(fact.Items(0)->fRfakt, 0.732384, 1e-5);
        if (c.answer == 102) {
            EXPECT_DOUBLE_EQ(composition.ТемперВнутр, 20);
            continue;
        }
        const TLayer* layer = composition.Items(composition.Count() - 1);
        EXPECT_EQ(layer->Наименование, "Стена замер");
        EXPECT_DOUBLE_EQ(layer->Толщина, 400);
        EXPECT_NEAR(layer->Теплопроводность, 0.4 / 0.732384, 1e-5);
        EXPECT_DOUBLE_EQ(composition.ТемперВнутр, c.answer == 100 ? 21 : 20);
        EXPECT_DOUBLE_EQ(composition.ТемперНар, c.answer == 100 ? -10 : -26);
        // The conditions the question does not speak of stay.
        EXPECT_DOUBLE_EQ(composition.ОтноситВлажнПомещ, 60);
    }
}

TEST_F(MeasuredFact, TransferRefusesWithoutAPositiveResistanceAndKeepsAnRLayersResistance)
{
    // τв above tв without wind: RфВ < 0, so Rф < 0.
    TMainFact fact(&sloi);
    fact.AddOgr();
    Type(fact, 1, {"400", "15", "-10", "17", "-8", "0"}, {"8,7", "23"});
    ui->taskAnswers = {TaskDialogAnswer {100, -1}};
    EXPECT_EQ(fact.Перенести(), TMainFact::TИтогПереноса::Отказ);
    EXPECT_TRUE(ui->taskRequests.empty());
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_TRUE(ui->messages.back().text.contains("не больше нуля"));
    EXPECT_EQ(sloi.Count(), 1);

    // The first record's name marks an "(R)" layer, whose field holds the resistance.
    TMainFact named(&sloi);
    named.AddOgr();
    Type(named, 1, {"400", "21", "-10", "17", "-8", "0"}, {"8,7", "23"});
    ui->taskAnswers = {TaskDialogAnswer {101, -1}};
    EXPECT_EQ(named.Перенести(), TMainFact::TИтогПереноса::Добавлено);
    ASSERT_EQ(sloi.Count(), 2);
    EXPECT_EQ(sloi.Items(1)->Наименование, "(R) Новое ограждение");
    EXPECT_NEAR(sloi.Items(1)->Теплопроводность, 0.732384, 1e-5);
    EXPECT_NEAR(sloi.Items(1)->ТермическоеСопротивление(), 0.732384, 1e-5);

    // Without records nothing happens.
    TMainFact none(&sloi);
    EXPECT_EQ(none.Перенести(), TMainFact::TИтогПереноса::НетЗаписей);
}

} // namespace
