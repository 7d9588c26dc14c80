// The calculation driver over doubles of the model: which results are made and
// attached where, the sums up the tree, the progress display, the shaft height and
// the one-room run (also on a worker thread).
#include <gtest/gtest.h>

#include <thread>

#include "calc/calc_driver.h"
#include "calc/calc_fixtures.h"
#include "calc/engine_doubles.h"
#include "model/exception.h"

namespace {

using namespace zorvan::test;

class RecordingProgress : public IZorvanCalcProgressFRM {
public:
    QStringList calls;
    void SetPomCaption(const QString& aName) override { calls << U("Pom: ") + aName; }
    void SetOgrCaption(const QString& aName) override { calls << U("Ogr: ") + aName; }
    void SetPomProgressBar(int aCount) override { calls << U("PomMax ") + QString::number(aCount); }
    void SetOgrProgressBar(int aCount) override { calls << U("OgrMax ") + QString::number(aCount); }
    void AddPomProgressBar() override { calls << U("Pom+"); }
    void AddOgrProgressBar() override { calls << U("Ogr+"); }
};

// Floor 1 (level 0): 101 living room with a north wall and its window and an east
// wall; 102 kitchen with a north wall and its window; 103 store room without
// enclosures. Floor 2 (level 3) has no rooms. Floor 3 (level 6): 301 bedroom with a
// north wall and its window and a roof.
class DriverTest : public ::testing::Test {
protected:
    DriverTest()
    {
        world.project->file = U("дом.zrv");
        world.project->folder = U("/проекты");
        world.project->address = U("ул. Садовая, 1");
        floor1->comment = U("Первый");

        living->externalWalls = 2;
        livingWallN = EngineWorld::fencing(living, wall, 6.0, 3.0, "С");
        livingWindowN = EngineWorld::opening(livingWallN, window, 1.5, 1.5, "С");
        livingWallE = EngineWorld::fencing(living, wall, 3.0, 3.0, "В");

        kitchen->externalWalls = 1;
        kitchenWallN = EngineWorld::fencing(kitchen, wall, 3.0, 3.0, "С");
        kitchenWindowN = EngineWorld::opening(kitchenWallN, window, 1.2, 1.5, "С");

        bedroomWallN = EngineWorld::fencing(bedroom, wall, 4.0, 3.0, "С");
        bedroomWindowN = EngineWorld::opening(bedroomWallN, window, 1.5, 1.5, "С");
        bedroomRoof = EngineWorld::fencing(bedroom, roof, 4.0, 3.5, "");
    }

    ~DriverTest() override { SetCalcProgressFactory(nullptr); }

    static std::shared_ptr<IОбшиеРезультатыПом> roomResultOf(const std::shared_ptr<FakeRoom>& aRoom)
    {
        return std::dynamic_pointer_cast<IОбшиеРезультатыПом>(aRoom->result);
    }

    EngineWorld world;
    std::shared_ptr<FakeKonstr> wall = EngineWorld::konstr("Стена наружная кирпичная", 3.2, 0);
    std::shared_ptr<FakeKonstr> window = EngineWorld::konstr("Окно ПВХ двухкамерное", 0.54, 0.56);
    std::shared_ptr<FakeKonstr> roof = EngineWorld::konstr("Покрытие совмещенное", 4.5, 0);

    std::shared_ptr<FakeFloor> floor1 = world.floor("1", 0);
    std::shared_ptr<FakeRoom> living = EngineWorld::room(floor1, "101", "Жилая комната", 20, 18);
    std::shared_ptr<FakeRoom> kitchen = EngineWorld::room(floor1, "102", "Кухня", 18, 9);
    std::shared_ptr<FakeRoom> store = EngineWorld::room(floor1, "103", "Кладовая", 16, 4);
    std::shared_ptr<FakeFloor> floor2 = world.floor("2", 3);
    std::shared_ptr<FakeFloor> floor3 = world.floor("3", 6);
    std::shared_ptr<FakeRoom> bedroom = EngineWorld::room(floor3, "301", "Спальня", 20, 14);

    std::shared_ptr<FakeFencing> livingWallN, livingWindowN, livingWallE;
    std::shared_ptr<FakeFencing> kitchenWallN, kitchenWindowN;
    std::shared_ptr<FakeFencing> bedroomWallN, bedroomWindowN, bedroomRoof;
};

TEST_F(DriverTest, EveryEnclosureRoomFloorAndTheBuildingGetTheirResult)
{
    const auto building = world.calcBuilding();

    // Floor 2 has no rooms: no floor result.
    ASSERT_EQ(building->Count(), 2);
    const auto first = building->Items(0);
    const auto third = building->Items(1);
    EXPECT_EQ(first->GetНомер(), U("1"));
    EXPECT_DOUBLE_EQ(first->GetОтметка(), 0.0);
    EXPECT_EQ(first->GetКоментарии(), U("Первый"));
    EXPECT_EQ(third->GetНомер(), U("3"));
    EXPECT_DOUBLE_EQ(third->GetОтметка(), 6.0);
    EXPECT_EQ(floor1->result, first);
    EXPECT_EQ(floor2->result, nullptr);
    EXPECT_EQ(floor3->result, third);

    // The store room has no enclosures: it is in the results all the same, with no
    // losses, so the rooms of the results are the rooms of the tree.
    ASSERT_EQ(first->Count(), 3);
    EXPECT_EQ(first->Items(0), roomResultOf(living));
    EXPECT_EQ(first->Items(1), roomResultOf(kitchen));
    EXPECT_EQ(first->Items(2), roomResultOf(store));
    EXPECT_EQ(roomResultOf(store)->Count(), 0);
    EXPECT_DOUBLE_EQ(roomResultOf(store)->GetПотериБезИнфильтрации(), 0.0);
    EXPECT_DOUBLE_EQ(roomResultOf(store)->GetПлощадьПола(), 4.0);
    ASSERT_EQ(third->Count(), 1);
    EXPECT_EQ(third->Items(0), roomResultOf(bedroom));

    // An opening's result follows its wall's among the room's children.
    const auto livingRez = roomResultOf(living);
    ASSERT_EQ(livingRez->Count(), 3);
    EXPECT_EQ(livingRez->Items(0), livingWallN->result);
    EXPECT_EQ(livingRez->Items(1), livingWindowN->result);
    EXPECT_EQ(livingRez->Items(2), livingWallE->result);
    EXPECT_EQ(livingRez->Items(1)->GetНаименование(), U("ОКНО ПВХ ДВУХКАМЕРНОЕ"));
    EXPECT_EQ(livingRez->Items(0)->Count(), 0);
    EXPECT_NE(bedroomRoof->result, nullptr);
    EXPECT_NE(kitchenWindowN->result, nullptr);

    EXPECT_EQ(world.project->result, building);
    EXPECT_EQ(building->GetФайлПроекта(), U("дом.zrv"));
    EXPECT_EQ(building->GetFolderPoject(), U("/проекты"));
    EXPECT_EQ(building->GetАдресЗастройки(), U("ул. Садовая, 1"));
    EXPECT_EQ(building->GetКлиматология(), world.climate);
    EXPECT_EQ(building->GetZorvanShowMessage(), world.messages);
}

TEST_F(DriverTest, SumsGoUpTheTree)
{
    const auto building = world.calcBuilding();
    const auto livingRez = roomResultOf(living);

    // Living room: north wall 15.75 / 3.2 × 46 × 1.15 = 260.3671875; its window
    // 2.25 / 0.54 × 46 × 1.15 = 220.4166667; east wall (0.1 for the east + 0.05 for
    // the corner) 9 / 3.2 × 46 × 1.15 = 148.78125.
    EXPECT_NEAR(livingRez->GetПотериБезИнфильтрации(), 260.3671875 + 220.4166667 + 148.78125, 1e-6);
    EXPECT_DOUBLE_EQ(livingRez->GetСуммаПлощадей(), 15.75 + 2.25 + 9);
    // Only the window lets air in (the walls have no Ru): 109.4966 W as in the formula tests.
    EXPECT_NEAR(livingRez->GetИнфильтрация(), 109.4966, 1e-4);
    EXPECT_DOUBLE_EQ(livingRez->GetИнфильтрация(), livingRez->Items(1)->GetИнфильтрация());
    EXPECT_GT(livingRez->GetИнфильтрация(), 0.0);
    // Residential without options: transmission plus infiltration, rounded up to tens.
    EXPECT_DOUBLE_EQ(livingRez->GetРасчПотери(), livingRez->GetПотериБезИнфильтрации() + livingRez->GetИнфильтрация());
    EXPECT_EQ(livingRez->GetНагрузкаСО() % 10, 0);
    EXPECT_GT(livingRez->GetНагрузкаСО(), livingRez->GetРасчПотери());
    EXPECT_FALSE(livingRez->GetКоментарииРасчёта().isEmpty());

    double floorLoss = 0;
    int floorLoad = 0;
    double floorArea = 0;
    const auto first = building->Items(0);
    for (int i = 0; i < first->Count(); ++i) {
        floorLoss += first->Items(i)->GetРасчПотери();
        floorLoad += first->Items(i)->GetНагрузкаСО();
        floorArea += first->Items(i)->GetПлощадьПола();
    }
    EXPECT_DOUBLE_EQ(first->GetРасчПотери(), floorLoss);
    EXPECT_EQ(first->GetНагрузкаСО(), floorLoad);
    EXPECT_DOUBLE_EQ(first->GetСуммаПлощадейПола(), 31.0); // 18 + 9 + the store room's 4
    EXPECT_DOUBLE_EQ(floorArea, 31.0);
    EXPECT_EQ(first->GetКоличествоСтрокКоментарииРасчёта(), 2);

    const auto third = building->Items(1);
    EXPECT_EQ(building->GetНагрузкаСО(), first->GetНагрузкаСО() + third->GetНагрузкаСО());
    EXPECT_DOUBLE_EQ(building->GetРасчПотери(), first->GetРасчПотери() + third->GetРасчПотери());
    EXPECT_DOUBLE_EQ(building->GetПлощадьПола(), 31.0 + 14.0);
}

TEST_F(DriverTest, FloorsAndBuildingCarryTheRoomsHeatGains)
{
    living->uchetTeplopostPola = true;
    bedroom->uchetTeplopostPola = true;
    bedroom->teplopostAdditional = 100;
    world.project->normy = 1; // 21 W/m²

    const auto building = world.calcBuilding();

    // Living room 18 × 21 = 378; bedroom 14 × 21 + 100 = 394.
    EXPECT_EQ(roomResultOf(living)->GetТеплопоступления(), 378);
    EXPECT_EQ(roomResultOf(bedroom)->GetТеплопоступления(), 394);
    EXPECT_EQ(building->Items(0)->GetТеплопоступления(), 378);
    EXPECT_EQ(building->Items(1)->GetТеплопоступления(), 394);
    EXPECT_EQ(building->GetТеплопоступления(), 772);
}

TEST_F(DriverTest, ProgressShowsEveryCalculatedRoomAndEnclosure)
{
    auto progress = std::make_shared<RecordingProgress>();
    SetCalcProgressFactory([progress] { return progress; });

    world.calcBuilding();

    // Every room is calculated, the store room without enclosures included; openings
    // take no enclosure step.
    EXPECT_EQ(progress->calls,
        QStringList({U("PomMax 4"), U("Pom: Этаж 1 пом: Жилая комната"), U("Pom+"), U("OgrMax 2"),
            U("Ogr: Стена наружная кирпичная"), U("Ogr+"), U("Ogr: Стена наружная кирпичная"), U("Ogr+"),
            U("Pom: Этаж 1 пом: Кухня"), U("Pom+"), U("OgrMax 1"), U("Ogr: Стена наружная кирпичная"), U("Ogr+"),
            U("Pom: Этаж 1 пом: Кладовая"), U("Pom+"), U("OgrMax 0"), U("Pom: Этаж 3 пом: Спальня"), U("Pom+"),
            U("OgrMax 2"), U("Ogr: Стена наружная кирпичная"), U("Ogr+"), U("Ogr: Покрытие совмещенное"), U("Ogr+")}));
}

TEST_F(DriverTest, EnclosuresWithoutConstructionTakeNoProgressStepAndAreReported)
{
    auto progress = std::make_shared<RecordingProgress>();
    SetCalcProgressFactory([progress] { return progress; });
    kitchenWallN->konstr = nullptr;

    const auto building = world.calcBuilding();

    EXPECT_EQ(progress->calls.count(U("Ogr+")), 4);
    ASSERT_EQ(world.messages->shown.size(), 1);
    EXPECT_EQ(world.messages->shown.at(0).text,
        U("Этаж № 1. Ошибка в помещении: 102 Кухня - Имеется неопознанное ограждение! Исключено из расчёта."));
    // Its (empty) result is still there; the window in it is still calculated.
    const auto kitchenRez = roomResultOf(kitchen);
    ASSERT_EQ(kitchenRez->Count(), 2);
    EXPECT_DOUBLE_EQ(kitchenRez->Items(0)->GetПотериБезИнфильтрации(), 0.0);
    EXPECT_GT(kitchenRez->Items(1)->GetПотериБезИнфильтрации(), 0.0);
    EXPECT_EQ(building->Count(), 2);
}

TEST_F(DriverTest, ShaftHeightComesFromTheRoomsSection)
{
    world.sections->items.push_back(std::make_shared<FakeSection>(1, 15.0));
    world.sections->items.push_back(std::make_shared<FakeSection>(2, 0.05));
    kitchen->section = 2; // height below 0.1 m: the project's greatest
    bedroom->section = 7; // no such section
    world.project->shaftMax = 18;

    world.calcBuilding();

    EXPECT_DOUBLE_EQ(livingWallN->shaftHeight, 15.0);
    EXPECT_DOUBLE_EQ(livingWindowN->shaftHeight, 15.0);
    EXPECT_DOUBLE_EQ(livingWallE->shaftHeight, 15.0);
    EXPECT_DOUBLE_EQ(kitchenWallN->shaftHeight, 18.0);
    EXPECT_DOUBLE_EQ(kitchenWindowN->shaftHeight, 18.0);
    EXPECT_DOUBLE_EQ(bedroomRoof->shaftHeight, 18.0);
    // The section list is asked for once per run, the rooms' floors not at all.
    EXPECT_EQ(world.project->sectionListRequests, 1);
    EXPECT_EQ(living->floorRequests, 0);

    EXPECT_DOUBLE_EQ(TCalcZorvan::ПолучитьВысотуДоШахты(*living, *world.project), 15.0);
    EXPECT_DOUBLE_EQ(TCalcZorvan::ПолучитьВысотуДоШахты(*kitchen, *world.project), 18.0);
    world.sections->items.push_back(std::make_shared<FakeSection>(1, 21.0)); // the later one wins
    EXPECT_DOUBLE_EQ(TCalcZorvan::ПолучитьВысотуДоШахты(*living, *world.project), 21.0);
}

TEST_F(DriverTest, NewRunReplacesTheResults)
{
    const auto before = world.calcBuilding();
    const auto wallBefore = livingWallN->result;
    const auto after = world.calcBuilding();
    EXPECT_NE(before, after);
    EXPECT_NE(livingWallN->result, wallBefore);
    EXPECT_EQ(world.project->result, after);
    EXPECT_EQ(roomResultOf(living)->Count(), 3);
}

// The previous run's results are not kept beside the new ones while the new run goes:
// its building result (which holds every room's) is gone before the first room is
// calculated, and a room's old result goes when that room gets its new one.
TEST_F(DriverTest, NewRunReleasesThePreviousRunsResultsAsItGoes)
{
    struct Watch : IZorvanCalcProgressFRM {
        std::weak_ptr<IРезультаты> building, bedroom;
        QStringList seen;
        void note(const QString& aStep)
        {
            seen << aStep + (building.expired() ? U(" building gone") : U(" building kept"))
                    + (bedroom.expired() ? U(", 301 gone") : U(", 301 kept"));
        }
        void SetPomCaption(const QString& aName) override { note(aName); }
        void SetOgrCaption(const QString&) override { }
        void SetPomProgressBar(int) override { }
        void SetOgrProgressBar(int) override { }
        void AddPomProgressBar() override { }
        void AddOgrProgressBar() override { }
    };
    world.calcBuilding();
    auto watch = std::make_shared<Watch>();
    watch->building = world.project->result;
    watch->bedroom = bedroom->result;
    SetCalcProgressFactory([watch] { return watch; });

    world.calcBuilding();

    EXPECT_EQ(watch->seen,
        QStringList(
            {U("Этаж 1 пом: Жилая комната building gone, 301 kept"), U("Этаж 1 пом: Кухня building gone, 301 kept"),
                U("Этаж 1 пом: Кладовая building gone, 301 kept"), U("Этаж 3 пом: Спальня building gone, 301 kept")}));
    EXPECT_TRUE(watch->bedroom.expired());
}

TEST_F(DriverTest, OneRoomRunAttachesTheRoomResultWithoutRemarks)
{
    TCalcZorvan::CalcZorvanRoom(world.project, living, nullptr, world.messages, world.protocol, world.settings);

    const auto rez = roomResultOf(living);
    ASSERT_NE(rez, nullptr);
    ASSERT_EQ(rez->Count(), 3);
    EXPECT_EQ(rez->Items(0), livingWallN->result);
    EXPECT_EQ(rez->Items(1), livingWindowN->result);
    EXPECT_EQ(rez->Items(2), livingWallE->result);
    // Residential without options: no rule remark, and the one-room run builds no other.
    EXPECT_EQ(rez->GetКоментарииРасчёта(), QString());
    EXPECT_EQ(rez->GetКоличествоСтрокКоментарииРасчёта(), 1);
    EXPECT_GT(rez->GetНагрузкаСО(), 0);
    EXPECT_EQ(floor1->result, nullptr);
    EXPECT_EQ(world.project->result, nullptr);
    // The room's floor is asked for once, not once per enclosure.
    EXPECT_EQ(living->floorRequests, 1);
    EXPECT_EQ(world.protocol->lines.first(), U("----->"));
    EXPECT_EQ(world.protocol->lines.last(), U("Расчёт теплопоступлений с площади пола отключён"));

    TCalcZorvan::CalcZorvanRoom(world.project, nullptr, nullptr, world.messages, world.protocol, world.settings);
}

TEST_F(DriverTest, OneRoomRunKeepsARuleRemark)
{
    world.options.ЖилСравПотери = true;
    living->obNeKomVozd = 100;
    TCalcZorvan::CalcZorvanRoom(world.project, living, nullptr, nullptr, world.protocol, world.settings);
    const auto rez = roomResultOf(living);
    EXPECT_TRUE(rez->GetКоментарииРасчёта().startsWith(U("используем макс. потери тепла между:")));
    EXPECT_EQ(rez->GetКоличествоСтрокКоментарииРасчёта(), 1);
}

TEST_F(DriverTest, OneRoomOnAWorkerThreadGivesTheSameNumbersAndLines)
{
    living->obNeKomVozd = 60;
    living->uchetTeplopostPola = true;
    TCalcZorvan::CalcZorvanRoom(world.project, living, nullptr, nullptr, world.protocol, world.settings);
    const auto onMain = roomResultOf(living);
    const QStringList mainLines = world.protocol->lines;

    world.protocol->Clear();
    std::thread worker([this] {
        TCalcZorvan::CalcZorvanRoom(world.project, living, nullptr, nullptr, world.protocol, world.settings);
    });
    worker.join();
    const auto onWorker = roomResultOf(living);

    ASSERT_NE(onMain, onWorker);
    EXPECT_EQ(world.protocol->lines, mainLines);
    EXPECT_EQ(onWorker->GetНагрузкаСО(), onMain->GetНагрузкаСО());
    EXPECT_DOUBLE_EQ(onWorker->GetРасчПотери(), onMain->GetРасчПотери());
    EXPECT_DOUBLE_EQ(onWorker->GetИнфильтрация(), onMain->GetИнфильтрация());
    EXPECT_DOUBLE_EQ(onWorker->GetПотериНаВентиляцию(), onMain->GetПотериНаВентиляцию());
    ASSERT_EQ(onWorker->Count(), onMain->Count());
    for (int i = 0; i < onMain->Count(); ++i)
        EXPECT_DOUBLE_EQ(onWorker->Items(i)->GetПотериБезИнфильтрации(), onMain->Items(i)->GetПотериБезИнфильтрации());
}

TEST_F(DriverTest, RunWithoutClimateIsRefusedWithAMessage)
{
    world.project->climate = nullptr;
    try {
        world.calcBuilding();
        FAIL() << "no exception";
    } catch (const EZorvanException& e) {
        EXPECT_EQ(e.message(), U("Расчёт теплопотерь: нет климатических данных проекта."));
    }
}

} // namespace
