// The main window's calculations: the checks before a whole-project run, the floor
// zones' resistances, the results window at the end, and the one-room run on a
// worker thread giving the same lines as a run on the main thread.
#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "calc/calc_driver.h"
#include "climate/climate_record.h"
#include "climate/settlement_list.h"
#include "model/constructions.h"
#include "model/editing.h"
#include "model/elements.h"
#include "model/options.h"
#include "model/project.h"
#include "model/protocol.h"
#include "model/sections.h"
#include "platform/report/report_preview_logic.h"
#include "shell/app_settings.h"
#include "shell/main_form_fixture.h"
#include "shell/pages/floor_on_ground_panel.h"
#include "shell/pages/general_data_page.h"
#include "shell/pages/room_grid_page.h"
#include "shell/pages/room_panels.h"
#include "shell/parameters_logic.h"
#include "shell/results_logic.h"
#include "shell/results_reports.h"
#include "shell/room_tools.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/building_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

using zorvan::test::FakeView;

// The results window as the main window's service: the results it was handed.
struct RecordingResults {
    std::vector<std::shared_ptr<IОбшиеРезультатыЗдание>> results;
};

class MainFormCalcTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        storage::InstallProjectTextCodec();
        // The two-floor house, saved and opened as a user would.
        test::BuildingFixture house;
        house.PrepareForCalculation();
        const QString file = tempRoot.path() + "/Дом.zorvan";
        TProjectStorage(house.project.get(), false, nullptr).Save(file);

        TZorvanMainFormLogic::TServices services;
        services.appSettings = std::make_shared<TAPPZorvanSettingsImpl>();
        services.showResults = [results = resultsWindow](std::shared_ptr<IОбшиеРезультатыЗдание> aResult) {
            results->results.push_back(std::move(aResult));
        };
        services.fileDialogs = dialogs;
        // The parameters dialog closed with "Сохранить и закрыть", nothing touched.
        services.parameters
            = [](TParamFrmState&, TParamFrmPage, const std::function<void(const QString&)>&) { return true; };
        logic = std::make_unique<TZorvanMainFormLogic>(view, services);
        logic->OpenFileZorvan(file, logic->Project());
    }
    void TearDown() override
    {
        logic.reset();
        IsolatedEnvironment::TearDown();
    }
    TZorvan_Obj& project() { return *logic->Project(); }
    TPomeshenie* room(int f, int r) { return project().Этажи().at(size_t(f))->Помещения().at(size_t(r)); }

    FakeView view;
    std::shared_ptr<RecordingResults> resultsWindow = std::make_shared<RecordingResults>();
    std::shared_ptr<ScriptedFileDialogs> dialogs = std::make_shared<ScriptedFileDialogs>();
    std::unique_ptr<TZorvanMainFormLogic> logic;
};

TEST_F(MainFormCalcTest, ANeverFilledClimateStopsTheCalculation)
{
    const TFullKlimData neverFilled;
    project().FullKlimData()->Assign(neverFilled);
    logic->actRashTeplopotExecute();
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_EQ(ui->messages.back().text,
        "Уточните климатические данные места застройки. Подозрительные значения температур. Расчёт остановлен.");
    EXPECT_TRUE(resultsWindow->results.empty());
    EXPECT_TRUE(logic->Protocol()->GetList().isEmpty());
}

TEST_F(MainFormCalcTest, FloorZonesGetTheirFixedResistances)
{
    TAllOgragKonstr& catalogue = *project().AllOgragKonstr();
    struct Case {
        const char* name;
        double ro;
    } const cases[] = {
        {"Пол по грунту зона 2", 4.3}, {"ПОЛ ЗОНА 1", 2.1}, {"Пол зона 1 и зона 3", 8.6}, // the later test wins
        {"пол зона 4", 14.2}, {"Пол по грунту", 1.5}, // no zone: left as typed
    };
    std::vector<TOgragKonstr*> made;
    for (const Case& c : cases) {
        made.push_back(TEditingZorvan::ДобавитьКонструкцию(QString::fromUtf8(c.name), catalogue));
        made.back()->SetRo(1.5);
    }
    catalogue.ApplyFloorZoneResistances();
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->Ro(), cases[i].ro) << cases[i].name;
}

TEST_F(MainFormCalcTest, WhatTheRunPutsRightIsOneUndoStepAndShowsOnThePages)
{
    TKlimatDataList settlements;
    TGeneralDataPageContext context;
    static_cast<TMainFormPageContext&>(context) = logic->PageContext();
    context.settlements = &settlements;
    auto& page = logic->AddPage(std::make_unique<TGeneralDataPageLogic>(context));
    int fills = 0;
    page.OnFilled = [&fills] { ++fills; };
    // The building's height typed above the shaft's: the run swaps them.
    project().SetВысотаЗданияСтроительная(30);
    project().ВысотаДоВытяжнойШахтыМаксимальная = 12;
    for (auto& section : project().СекцияЗданияЛист()->Лист)
        section->Высота = 30;
    page.Refresh();
    logic->ChangAll = false;
    const int steps = logic->ZorvanStateStack().Count();
    const int filled = fills;
    const int refreshes = view.refreshes;

    logic->actRashTeplopotExecute();
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_TRUE(ui->messages.back().text.startsWith("Некорректно задана строительная высота"));
    EXPECT_EQ(project().ВысотаЗданияСтроительная(), 12);
    EXPECT_EQ(project().ВысотаДоВытяжнойШахтыМаксимальная, 30);
    EXPECT_GT(fills, filled) << "the page shows the heights the calculation used";
    EXPECT_GT(view.refreshes, refreshes);
    EXPECT_TRUE(logic->ChangAll);
    ASSERT_EQ(logic->ZorvanStateStack().Count(), steps + 1);
    EXPECT_EQ(logic->ZorvanStateStack().LastState()->Name, TZorvanMainFormLogic::kCalculationCorrectionsLabel);
    EXPECT_EQ(resultsWindow->results.size(), 1u);

    // A second run finds nothing to put right: no step, no refresh.
    const int refilled = fills;
    logic->actRashTeplopotExecute();
    EXPECT_EQ(logic->ZorvanStateStack().Count(), steps + 1);
    EXPECT_EQ(fills, refilled);

    logic->Undo();
    EXPECT_EQ(project().ВысотаЗданияСтроительная(), 30);
    EXPECT_EQ(project().ВысотаДоВытяжнойШахтыМаксимальная, 12);
}

// The project's text written for undo snapshots, counted.
class CountingTextCodec : public IProjectTextCodec {
public:
    QString SaveAsString(TZorvan_Obj& aProject) override
    {
        ++written;
        return storage::ProjectToText(aProject);
    }
    void RestoreFromString(TZorvan_Obj& aProject, const QString& aData) override
    {
        storage::ReadProjectText(aProject, aData);
    }
    int written = 0;
};

// Each correction the run makes is one undo step that sets the modified flag and brings
// the project back when undone; a run with nothing to put right leaves the project
// clean and writes no text of it.
TEST_F(MainFormCalcTest, OnlyARunThatPutsSomethingRightIsAnUndoStep)
{
    const auto codec = std::make_shared<CountingTextCodec>();
    SetProjectTextCodec(codec);
    struct Case {
        const char* what;
        std::function<void(TZorvan_Obj&)> make;
    } const cases[] = {
        {"nothing", [](TZorvan_Obj&) {}},
        {"a floor zone's resistance",
            [](TZorvan_Obj& p) { TEditingZorvan::ДобавитьКонструкцию("Пол по грунту зона 2", *p.AllOgragKonstr()); }},
        {"the building's height above the shaft's",
            [](TZorvan_Obj& p) { p.SetВысотаЗданияСтроительная(p.ВысотаДоВытяжнойШахтыМаксимальная + 5); }},
        {"the highest section below the shaft",
            [](TZorvan_Obj& p) { p.СекцияЗданияЛист()->Add()->Высота = p.ВысотаДоВытяжнойШахтыМаксимальная - 1; }},
        {"a floor without a height", [](TZorvan_Obj& p) { p.Этажи().back()->Height = 0; }},
    };
    // The house as opened, put right once so that it has nothing left to correct.
    logic->actRashTeplopotExecute();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(project());
        logic->ChangAll = false;
        logic->ZorvanStateStack().Clear(); // a new step, not one of the label just undone
        project().FActiveControlName = view.GetActiveControl(); // as the snapshot keeps it
        const QString made = storage::ProjectToText(project());
        const int steps = logic->ZorvanStateStack().Count();
        const size_t runs = resultsWindow->results.size();
        codec->written = 0;

        logic->actRashTeplopotExecute();
        EXPECT_EQ(resultsWindow->results.size(), runs + 1);
        if (std::string_view(c.what) == "nothing") {
            EXPECT_FALSE(logic->ChangAll);
            EXPECT_EQ(logic->ZorvanStateStack().Count(), steps);
            EXPECT_EQ(codec->written, 0);
            EXPECT_EQ(storage::ProjectToText(project()), made);
            continue;
        }
        EXPECT_TRUE(logic->ChangAll);
        EXPECT_EQ(codec->written, 1);
        ASSERT_EQ(logic->ZorvanStateStack().Count(), steps + 1);
        EXPECT_EQ(logic->ZorvanStateStack().LastState()->Name, TZorvanMainFormLogic::kCalculationCorrectionsLabel);
        EXPECT_NE(storage::ProjectToText(project()), made);
        logic->Undo();
        EXPECT_EQ(storage::ProjectToText(project()), made);
        logic->actRashTeplopotExecute();
    }
    storage::InstallProjectTextCodec();
}

// A file holding a size below zero (written by another program or by hand) opens with
// the value kept for the user to mend and a message line per value, leading to its
// element. Until it is mended neither the whole-project calculation nor the selected
// room's runs over it: each says why instead.
TEST_F(MainFormCalcTest, ASizeBelowZeroInAFileIsSaidAndNeverCalculated)
{
    room(0, 1)->PloshPola = -5;
    room(0, 1)->Ограждения()[0]->RazmerA = -3;
    const QString file = tempRoot.path() + "/Минус.zorvan";
    TProjectStorage(&project(), false, nullptr).Save(file);
    logic->OpenFileZorvan(file, logic->Project());
    TPomeshenie* kitchen = room(0, 1);
    TOgragdenie* wall = kitchen->Ограждения()[0];
    EXPECT_EQ(kitchen->PloshPola, -5) << "kept as the file holds it";
    EXPECT_EQ(wall->RazmerA, -3);
    const QString areaLine = "Помещение «102 Кухня»: площадь пола -5 м² меньше нуля. Введите площадь 0 или больше; до "
                             "исправления расчёт не выполняется.";
    const QString wallLine = "Ограждение «Стена наружная кирпичная» помещения «102 Кухня»: длина -3 м — размер меньше "
                             "нуля. Введите размер больше нуля; до исправления расчёт не выполняется.";
    ASSERT_EQ(view.messageLines.size(), 2);
    EXPECT_TRUE(view.messageLines[0].endsWith("]  " + areaLine)) << view.messageLines[0].toStdString();
    EXPECT_TRUE(view.messageLines[1].endsWith("]  " + wallLine)) << view.messageLines[1].toStdString();
    EXPECT_EQ(view.messageElements, (std::vector<const TElement*> {kitchen->Element, wall->Element}));
    EXPECT_FALSE(logic->ChangAll) << "nothing was changed";

    logic->actRashTeplopotExecute();
    EXPECT_TRUE(resultsWindow->results.empty());
    EXPECT_EQ(kitchen->Результаты(), nullptr);
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_EQ(ui->messages.back().text,
        "Расчёт не выполнен: площадь или размер меньше нуля. Исправьте и повторите расчёт.\n– " + areaLine + "\n– "
            + wallLine);
    EXPECT_EQ(view.messageLines, (QStringList {areaLine, wallLine}));
    logic->TreePage().AllTreeViewClick(kitchen->Element, 2);
    EXPECT_EQ(view.roomResults, (QStringList {areaLine, wallLine}));
    EXPECT_EQ(kitchen->Результаты(), nullptr);

    // Mended, both run.
    kitchen->PloshPola = 9;
    wall->RazmerA = 3;
    logic->TreePage().AllTreeViewClick(kitchen->Element, 2);
    EXPECT_NE(kitchen->Результаты(), nullptr);
    logic->actRashTeplopotExecute();
    EXPECT_EQ(resultsWindow->results.size(), 1u);
}

TEST_F(MainFormCalcTest, TheWholeProjectEndsInTheResultsWindow)
{
    logic->actRashTeplopotExecute();
    ASSERT_EQ(resultsWindow->results.size(), 1u);
    const auto& building = resultsWindow->results[0];
    EXPECT_EQ(building, project().GetInterface()->GetРезультаты());
    EXPECT_EQ(building->Count(), 2);
    EXPECT_GT(building->GetРасчПотери(), 0);
    EXPECT_FALSE(logic->Protocol()->GetList().isEmpty());
}

// A results window open while the project is saved under a new name: its reports (the
// title that is also the export's file name, the object's name and folder on the page)
// are the project's as saved now. The results of a project open before the current one
// keep their own name.
TEST_F(MainFormCalcTest, AnOpenResultsWindowReportsUnderTheNameSavedTo)
{
    logic->actRashTeplopotExecute();
    ASSERT_EQ(resultsWindow->results.size(), 1u);
    const TfrmRezLogic window(resultsWindow->results[0]);
    const auto object = [&window] {
        const auto appInfo = TRezReportData::Make(window.Result())->AppInfo();
        appInfo->First();
        return std::pair(appInfo->Value(QStringLiteral("ZorvanShifr"))->toString(),
            appInfo->Value(QStringLiteral("ZorvanPath"))->toString());
    };
    EXPECT_EQ(window.ReportFileName(1), "Дом - Результаты расчёта теплопотерь");
    EXPECT_EQ(object().first, "Дом");

    const QString other = tempRoot.path() + "/другая папка/";
    ASSERT_TRUE(QDir().mkpath(other));
    dialogs->saveAnswers.push_back(other + "house.zorvan");
    ASSERT_TRUE(logic->SavAsActExecute());
    ASSERT_EQ(project().FilePoject, "house");
    EXPECT_EQ(window.ReportFileName(0), "house - Подробности расчёта теплопотерь");
    EXPECT_EQ(window.ReportFileName(1), "house - Результаты расчёта теплопотерь");
    EXPECT_EQ(object(), std::pair(QStringLiteral("house"), other));
    // The export proposes the report next to the file, its name once.
    EXPECT_EQ(ReportExportPath(logic->ProjectFile(), window.ReportFileName(1), "pdf", {}),
        other + "house - Результаты расчёта теплопотерь.pdf");

    // Another project in the same window: saving it leaves the old results' name alone.
    logic->ПодготовитьФормуПослеСоздания(tempRoot.path() + "/Новый", logic->Project());
    dialogs->saveAnswers.push_back(other + "second.zorvan");
    ASSERT_TRUE(logic->SavAsActExecute());
    EXPECT_EQ(window.ReportFileName(1), "house - Результаты расчёта теплопотерь");
    EXPECT_EQ(object(), std::pair(QStringLiteral("house"), other));
}

TEST_F(MainFormCalcTest, TheSelectedRoomOnAWorkerGivesTheMainThreadsLines)
{
    TPomeshenie* living = room(0, 0);
    logic->TreePage().AllTreeViewClick(living->Element, 1);
    ASSERT_GE(view.roomResults.size(), 3);
    const QStringList workerLines = view.roomResults;
    const QStringList workerProtocol = view.roomProtocol;
    EXPECT_TRUE(workerLines[0].startsWith(living->Nomer() + " " + living->name() + " Трансмиссионные потери "));
    EXPECT_EQ(workerLines[1], "Потери тепла через ограждения:");
    EXPECT_TRUE(workerLines[2].startsWith("<B>"));
    EXPECT_FALSE(workerProtocol.isEmpty());

    // The same room on the main thread.
    logic->Protocol()->Clear();
    project().BeforeTheCalculationZorvan();
    TCalcZorvan::CalcZorvanRoom(project().GetInterface(), living->GetInterface(), nullptr, nullptr, logic->Protocol(),
        logic->Options().GetInterface());
    const auto result = std::dynamic_pointer_cast<IОбшиеРезультатыПом>(living->GetInterface()->GetРезультаты());
    EXPECT_EQ(TZorvanMainFormLogic::RoomResultLines(result), workerLines);
    EXPECT_EQ(logic->Protocol()->GetList(), workerProtocol);

    // Anything but a room empties the lists.
    logic->TreePage().AllTreeViewClick(project().Этажи()[0]->Element, 0);
    EXPECT_TRUE(view.roomResults.isEmpty());
    EXPECT_TRUE(view.roomProtocol.isEmpty());
}

TEST_F(MainFormCalcTest, ARoomWithoutEnclosuresGivesItsHeadAndRemarks)
{
    TPomeshenie* bare = project().Этажи()[0]->СоздатьПомещение();
    bare->Setname("Кладовая");
    bare->Temper = 16;
    logic->TreePage().AllTreeViewClick(bare->Element, -1);
    ASSERT_EQ(view.roomResults.size(), 3);
    EXPECT_EQ(view.roomResults[1], "Потери тепла через ограждения:");
}

// The room grid's losses after an edit made anywhere: the grid's own edits and the room
// panel's reach one room, which is calculated again at once; any other change (here the
// floor panel's) leaves every room's losses marked as not current until calculated; an
// undo leaves no old figure at all.
TEST_F(MainFormCalcTest, ShownLossesAreCurrentOrMarkedAfterAnyEdit)
{
    auto& floorPanel = logic->AddPage(std::make_unique<TFloorPanelLogic>(logic->PageContext()));
    auto& roomPanel = logic->AddPage(std::make_unique<TRoomPanelLogic>(logic->PageContext()));
    TFloorOnGroundContext ground;
    static_cast<TMainFormPageContext&>(ground) = logic->PageContext();
    auto& groundPanel = logic->AddPage(std::make_unique<TFloorOnGroundPanelLogic>(std::move(ground)));
    TRoomGridPageContext context;
    static_cast<TMainFormPageContext&>(context) = logic->PageContext();
    context.calculateRoom = [this](TPomeshenie* aRoom) { logic->CalcSelectedRoom(aRoom); };
    auto& grid = logic->AddPage(std::make_unique<TRoomGridPageLogic>(context, floorPanel, roomPanel, groundPanel));
    TRoomGridModel& model = grid.Model();
    const auto loss = [&](int aRow) { return model.data(model.index(aRow, roomgrid::fcLoss)).toString(); };
    const QString notCurrent = QStringLiteral("не актуально");

    TPomeshenie* living = room(0, 0);
    TEtaj* floor = project().Этажи()[0];
    for (TPomeshenie* each : floor->Помещения())
        logic->CalcSelectedRoom(each);
    grid.ShowElement(floor->Element);
    const QString livingBefore = loss(0);
    const QString kitchenBefore = loss(1);
    ASSERT_FALSE(livingBefore.contains(notCurrent));

    // The room panel's temperature: that room calculated again, the others still current.
    roomPanel.Show(living);
    roomPanel.Edit(TRoomPanelLogic::TField::Temper, "24");
    roomPanel.FinishEdit(TRoomPanelLogic::TField::Temper);
    EXPECT_NE(loss(0), livingBefore);
    EXPECT_FALSE(loss(0).contains(notCurrent)) << loss(0).toStdString();
    EXPECT_EQ(loss(1), kitchenBefore);
    grid.ShowElement(living->Element);
    EXPECT_FALSE(model.TotalText().contains(notCurrent)) << model.TotalText().toStdString();

    // The floor's height reaches every room: all marked, the figures still readable.
    floorPanel.Show(floor);
    floorPanel.Edit(TFloorPanelLogic::TField::Height, "4,5");
    floorPanel.FinishEdit(TFloorPanelLogic::TField::Height);
    EXPECT_TRUE(model.TotalText().contains(notCurrent)) << model.TotalText().toStdString();
    grid.ShowElement(floor->Element);
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_TRUE(loss(row).contains(notCurrent)) << row << ": " << loss(row).toStdString();
    // Selecting a room calculates it: current again.
    logic->CalcSelectedRoom(living);
    grid.ShowElement(floor->Element);
    EXPECT_FALSE(loss(0).contains(notCurrent)) << loss(0).toStdString();
    EXPECT_TRUE(loss(1).contains(notCurrent));

    // The calculation options set in the parameters dialog: no loss is known to answer
    // to them.
    EditParameters(*logic, TParamFrmPage::Calc);
    EXPECT_TRUE(loss(0).contains(notCurrent)) << loss(0).toStdString();

    // An undo brings back rooms never calculated: no figure of the old ones remains.
    logic->Undo();
    EXPECT_EQ(model.Mode(), TRoomGridModel::TMode::None);
    grid.ShowElement(project().Этажи()[0]->Element);
    EXPECT_EQ(loss(0), QStringLiteral("ещё нет данных"));
}

} // namespace
