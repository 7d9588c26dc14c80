// The main window's passport wizard command: its preconditions and the question about
// stored values that a recalculation would change.
#include <QDir>
#include <gtest/gtest.h>

#include "model/project.h"
#include "passport_sp50/passport_factory.h"
#include "shell/main_form_commands.h"
#include "shell/main_form_fixture.h"
#include "shell/main_form_logic.h"
#include "shell/passport_command.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// Remembers the captions of the pages the command asks for; the other members do nothing, and no
// tree node counts as selected.
class PagesHost : public IMainFormCommandHost {
public:
    QStringList pages;
    void CloseWindow() override { }
    void ExpandTree(bool) override { }
    void ShowFindDialog() override { }
    void ShowProtocol() override { }
    void ShowRoomBaseEditor() override { }
    int SelectedNodeCount() const override { return 0; }
    QString SelectedCaption() const override { return {}; }
    void ShowPage(const QString& aCaption) override { pages << aCaption; }
};

// Stands in for the passport windows and notes one value of the record at the moment each window
// would open. That shows whether stored or recalculated values reached it.
class RecordingWindows : public IEnPaspWindows {
public:
    QList<double> northGlazingSeen;
    // The heated volume each passport window was opened with.
    QList<double> windowsShown;
    bool ShowMaster(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord, const std::shared_ptr<IZorvanAddToProtocol>&,
        const QString&) override
    {
        northGlazingSeen << aRecord->GetFieldValue(TValueIndex::enПлощОстеклС)->AsDouble();
        // The wizard returns at once with false and leaves the record untouched, so a later run in
        // the same test starts from the same stored values.
        return false;
    }
    void ShowEnPasp(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord, const std::shared_ptr<IZorvanGetProtocol>&,
        const QString&) override
    {
        windowsShown << aRecord->GetFieldValue(TValueIndex::enОтаплОбъемЗдания)->AsDouble();
    }
};

class PassportCommandTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        logic = std::make_unique<TZorvanMainFormLogic>(view, TZorvanMainFormLogic::TServices {});
        windows = std::make_shared<RecordingWindows>();
        // The windows are installed for the whole process, not for this logic object, so TearDown
        // has to take them out again or the next test would write into this recorder.
        SetEnPaspWindows(windows);
    }
    void TearDown() override
    {
        SetEnPaspWindows(nullptr);
        // The logic goes before the base class tears down the environment it was created in. It
        // also holds the view, which therefore is declared ahead of it and outlives it.
        logic.reset();
        IsolatedEnvironment::TearDown();
    }

    test::FakeView view;
    std::unique_ptr<TZorvanMainFormLogic> logic;
    std::shared_ptr<RecordingWindows> windows;
    PagesHost host;
};

TEST_F(PassportCommandTest, RefusesAProjectWithoutFloorsOrHeatingPeriod)
{
    // Drops messages from the set-up, so the count below covers the command alone.
    ui->messages.clear();
    RunEnergyPassportWizard(*logic, &host);
    EXPECT_EQ(host.pages, QStringList {U("Описание помещений")});
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, U("Не описаны помещения здания! Расчет не возможен!"));

    // With one floor the first condition is met and the command gets as far as the second, the
    // heating period. Each refusal leads the user to the page where the missing data is entered,
    // and the wizard does not open.
    logic->Project()->ДобавитьЭтаж();
    RunEnergyPassportWizard(*logic, &host);
    EXPECT_EQ(host.pages.last(), U("Общие данные"));
    EXPECT_EQ(ui->messages.back().text, U("Не указана продолжительность отопительного периода"));
    EXPECT_TRUE(windows->northGlazingSeen.isEmpty());
}

TEST_F(PassportCommandTest, AnsweringKeepStartsTheWizardWithTheStoredValues)
{
    TZorvan_Obj& project = *logic->Project();
    project.ДобавитьЭтаж();
    // Both preconditions now hold. The stored glazing of 9 disagrees with the building, whose new
    // floor has no windows and gives 0, so the command has something to ask about.
    project.FullKlimData()->ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 200;
    project.ДанныеЭнергоПаспорта->GetFieldValue(TValueIndex::enПлощОстеклС)->SetDouble(9);

    // The answer must be queued before the run, because the question is asked inside it. 101 is
    // the second button, 100 the first.
    ui->taskAnswers.push_back({101, -1}); // "Нет, оставить прежние значения"
    RunEnergyPassportWizard(*logic, &host);
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_EQ(ui->taskRequests[0].content, U("Пересчитать значения и очистить ранее введенные данные?"));
    EXPECT_TRUE(ui->taskRequests[0].expandedText.contains(U("Площадь остекления (Север) было 9,0, станет 0,0 ;")));
    // The same question as the start menu asks: every finding followed by " ;", one a line.
    for (const QString& line : ui->taskRequests[0].expandedText.split('\n'))
        EXPECT_TRUE(line.endsWith(U(" ;"))) << line.toStdString();
    EXPECT_EQ(ui->taskRequests[0].buttons,
        QStringList({U("Да, пересчитать все значения"), U("Нет, оставить прежние значения")}));
    EXPECT_EQ(windows->northGlazingSeen, QList<double> {9});
    // The flag is set even though the user kept the stored values.
    EXPECT_TRUE(logic->ChangAll);

    // The first run left 9 in the record, so the question comes up again; this time the
    // recalculated 0 replaces it before the wizard opens.
    ui->taskAnswers.push_back({100, -1}); // "Да, пересчитать все значения"
    RunEnergyPassportWizard(*logic, &host);
    EXPECT_EQ(windows->northGlazingSeen.last(), 0);
}

// "Энергетический паспорт здания" is enabled with a project open: a calculated passport
// opens as stored, without recalculation; without one the user is told how to make it.
TEST_F(PassportCommandTest, ShowingThePassportOpensTheStoredOneOrSaysHowToMakeIt)
{
    TCommandRegistry registry;
    FillMainFormCommands(registry, logic.get(), &host);
    ASSERT_TRUE(registry.State(U("actShowPasport")).enabled);

    ui->messages.clear();
    // The command is enabled although nothing has been calculated: it answers with a message
    // rather than being greyed out.
    registry.Run(U("actShowPasport"));
    EXPECT_TRUE(windows->windowsShown.isEmpty());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, TЭнергоПаспортаСП50::NotCalculatedText());
    EXPECT_TRUE(ui->messages[0].text.contains(U("Мастер подготовки Энергопаспорта")));

    // A stored passport: its values as they are, though the building would give others.
    TZorvan_Obj& project = *logic->Project();
    project.ДобавитьЭтаж();
    // The bare floor could not yield 4500 or 2740, so seeing 2740 in the window proves that the
    // record was shown without recalculation.
    project.ДанныеЭнергоПаспорта->GetFieldValue(TValueIndex::enГСОП)->SetDouble(4500);
    project.ДанныеЭнергоПаспорта->GetFieldValue(TValueIndex::enОтаплОбъемЗдания)->SetDouble(2740);
    // The preparation may have marked the project as changed, so the flag is cleared here and the
    // last check speaks for the command alone.
    logic->ChangAll = false;
    ui->messages.clear();
    registry.Run(U("actShowPasport"));
    EXPECT_EQ(windows->windowsShown, QList<double> {2740});
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(windows->northGlazingSeen.isEmpty()) << "no wizard";
    EXPECT_FALSE(logic->ChangAll) << "showing changes nothing";
}

} // namespace
