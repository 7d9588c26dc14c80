// The main window opens an exchange file from the drawing program and calculates it.
#include <gtest/gtest.h>

#include <QFile>

#include "calc/calc_driver.h"
#include "model/elements.h"
#include "model/project.h"
#include "shell/app_settings.h"
#include "shell/main_form_fixture.h"
#include "storage/project_text.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// The results window as the main window's service: the results it was handed.
struct RecordingResults {
    // Held through a shared pointer, so the callback given to the main window and the test look at
    // the same list.
    std::vector<std::shared_ptr<IОбшиеРезультатыЗдание>> results;
};

class ExchangeOpenTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        storage::InstallProjectTextCodec();
        TZorvanMainFormLogic::TServices services;
        services.appSettings = std::make_shared<TAPPZorvanSettingsImpl>();
        // The init-capture copies the shared pointer, so the recorder lives as long as the
        // callback does. It is created with the fixture's members, before SetUp runs, and is
        // therefore never null here.
        services.showResults = [results = resultsWindow](std::shared_ptr<IОбшиеРезультатыЗдание> aResult) {
            results->results.push_back(std::move(aResult));
        };
        logic = std::make_unique<TZorvanMainFormLogic>(view, services);
    }
    void TearDown() override
    {
        // The logic was built inside the isolated environment, so it is destroyed before the base
        // class takes that environment down.
        logic.reset();
        IsolatedEnvironment::TearDown();
    }

    test::FakeView view;
    std::shared_ptr<RecordingResults> resultsWindow = std::make_shared<RecordingResults>();
    std::unique_ptr<TZorvanMainFormLogic> logic;
};

TEST_F(ExchangeOpenTest, OpensAnExchangeFileAndCalculatesIt)
{
    EXPECT_TRUE(TZorvanMainFormLogic::kOpenFilter.contains("*.teplo"));
    const QString source = QStringLiteral(ZORVAN_TEST_FIXTURES_DIR "/exchange_two_floors.teplo");
    const QString file = tempRoot.path() + QStringLiteral("/Дом.teplo");
    // The test opens a copy in the temporary folder, which keeps the shared fixture file out of
    // reach of whatever opening does.
    ASSERT_TRUE(QFile::copy(source, file));

    logic->OpenFileZorvan(file, logic->Project());
    TZorvan_Obj& project = *logic->Project();
    ASSERT_EQ(project.Этажи().size(), 2u);
    EXPECT_EQ(project.Этажи()[0]->Помещения().size(), 2u);

    logic->actRashTeplopotExecute();
    // A fatal check, because the lines below index element 0.
    ASSERT_EQ(resultsWindow->results.size(), 1u);
    EXPECT_EQ(resultsWindow->results[0]->Count(), 2);
    EXPECT_GT(resultsWindow->results[0]->GetРасчПотери(), 0);
}

} // namespace
