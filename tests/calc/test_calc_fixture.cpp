// The heat-loss engine on the shared two-floor house, through the model's own
// adapters: the whole protocol of one room, the whole-project run with its results
// attached to the model, and the one-room run on a worker thread.
//
// Set-up beside the fixture: outside −26 °C at 0.92 and −28 °C at 0.98, wind 5 m/s,
// 1013 hPa; greatest shaft height 12 m, building height 3 m (terrain B: wind
// coefficient 0.5); no sections, so every room takes the 12 m.
#include <gtest/gtest.h>

#include <thread>

#include "calc/calc_driver.h"
#include "calc/calc_fixtures.h"
#include "calc/results.h"
#include "model/doubles.h"
#include "model/options.h"
#include "platform/user_interaction.h"
#include "support/building_fixture.h"
#include "support/scripted_dialogs.h"

namespace {

using namespace zorvan::test;

// Runs the heat-loss engine on the shared house and reads the outcome back from three places: the
// result objects attached to the model, the recorded protocol and the recorded messages. The
// constructor hands the recorders, the options and the climate to the project, because a
// whole-project run receives just the project and the settings and finds the recorders there. A
// one-room run gets the protocol as an argument and comes after BeforeTheCalculationZorvan, which
// prepares the rounding. The tests compare numbers with hand-worked values and result objects by
// pointer.
class EngineOnFixture : public ::testing::Test {
protected:
    // The settings interface is taken once here, yet it follows later changes of options: the
    // rounding test edits options after this point and the run uses the new rule. Terrain is set
    // to 2, so no run stops to ask for it unless a test puts it back to 0.
    EngineOnFixture()
    {
        zorvan::SetUserInteraction(ui);
        options.КоэфТеплоПотокаОбъмВозд = 1.0;
        options.ВысотаОтПолаДоОкна = 0.85;
        options.ОкруглениеРезультатов = U("10 Вт.");
        settings = options.GetInterface();

        TZorvan_Obj& project = *house.project;
        project.ZorvanProtocolStrategy = protocol;
        project.ZorvanShowMessage = messages;
        project.ZorvanSettings = settings;
        project.ВысотаДоВытяжнойШахтыМаксимальная = 12;
        project.SetВысотаЗданияСтроительная(3);
        project.SetTipMestnBtn(2);
        TFullKlimData& climate = *project.FullKlimData();
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -26;
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = -28;
        climate.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 5;
        climate.БарометрическоеДавление = 1013;
    }

    // The dialog object is installed outside the fixture and would outlive it, so a fresh one
    // replaces it; otherwise the next user would meet this test's scripted answers and recorded
    // requests.
    ~EngineOnFixture() override { zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>()); }

    static std::shared_ptr<IРезТрансмПотерьОгражд> resultOf(TOgragdenie* aEnclosure)
    {
        // The cast gives null both when no result is attached yet and when the attached one is of
        // another type, so callers that dereference it assert first.
        return std::dynamic_pointer_cast<IРезТрансмПотерьОгражд>(aEnclosure->GetInterface()->GetРезультаты());
    }
    static std::shared_ptr<IОбшиеРезультатыПом> resultOf(TPomeshenie* aRoom)
    {
        return std::dynamic_pointer_cast<IОбшиеРезультатыПом>(aRoom->GetInterface()->GetРезультаты());
    }

    // Calculates the living room alone on the calling thread. The preparation has to come first,
    // since the room run does not go through the project run that would otherwise take the
    // rounding rule.
    void calcLiving()
    {
        house.project->BeforeTheCalculationZorvan();
        TCalcZorvan::CalcZorvanRoom(
            house.project->GetInterface(), house.living->GetInterface(), nullptr, nullptr, protocol, settings);
    }

    std::shared_ptr<zorvan::ScriptedUserInteraction> ui = std::make_shared<zorvan::ScriptedUserInteraction>();
    BuildingFixture house;
    // Declared before settings, so it is destroyed after the interface that was obtained from it.
    TZorvanSettings options;
    std::shared_ptr<IZorvanSettings> settings;
    std::shared_ptr<RecordingProtocol> protocol = std::make_shared<RecordingProtocol>();
    std::shared_ptr<RecordingMessages> messages = std::make_shared<RecordingMessages>();
};

// Air density as the protocol spells it, shared by the density line and the infiltration heat
// line. The mean temperature is (20 + (-26)) / 2 = -3, which gives 0.464 * 1013 / 1.33 / 270 =
// 1.3089, printed as 1,31.
const QString kDensity = U("(0.464 * 1013(Баром.давл.) / 1.33 / (273 + (-3,0(Средн.темп.возд.))))");

// The exact list fixes the order as well as the text: each enclosure is opened, given its
// surcharges, calculated and closed before the next. The north wall counts 6 * 3 - 2.25 = 15.75 m²
// because its window is calculated separately. The window's height 1.60 is 0.85 from the floor
// plus half of 1.5, and its pressure difference is 10.4 * 2.2011 + 11.4529 = 34.3448. The outside
// temperature used is the -26 of the 0.92 supply, not -28.
TEST_F(EngineOnFixture, LivingRoomProtocolLineByLine)
{
    calcLiving();

    // Walls and window as in the formula tests; the floor zone 18 / 2.1 × 46 = 394.29.
    EXPECT_EQ(protocol->lines,
        QStringList(
            {U("----->"), U("Помещение: Жилая комната № 101"), U("---> Ограждение: Стена наружная кирпичная (6,0x3,0)"),
                U("Добавили надбавку b=0,10  на ориентацию света С"),
                U("Добавили надбавку b=0.05 для углового помещения, получилась надбавка 0,15"),
                U("(Б) трансмис.потери 15,75(площадь) / 3,20(Ro) * (20,00(tv) - (-26,00(tn))) * (1 + 0,15(beta)) * "
                  "1,00(коэф.n) * 1,00(надб.на высоту>4м) = 260,37"),
                U("<---"), U("---> Ограждение: Окно ПВХ двухкамерное (1,5x1,5)"),
                U("Добавили надбавку b=0,10  на ориентацию света С"),
                U("Добавили надбавку b=0.05 для углового помещения, получилась надбавка 0,15"),
                U("(Б) трансмис.потери 2,25(площадь) / 0,54(Ro) * (20,00(tv) - (-26,00(tn))) * (1 + 0,15(beta)) * "
                  "1,00(коэф.n) * 1,00(надб.на высоту>4м) = 220,42"),
                U("   gam --> 3463 * (1 / (273 + (-26,00)) - 1 / (273 + 20,00)) = 2,20 Н/м3"),
                U("  Плотность воздуха Ro --> ") + kDensity + U("  = 1,31 кг/м3"),
                U("   DPI --> (12,00(ВысотаЗдания) - 1,60(ВысотаОгр)) * 2,2011(gam) + 0,5 * 1,3089(Ro ПлотнВозд) * "
                  "25,00(СкорВетра ^2) * 0,50(КоэфТеплоПотокаМестн) * 1,4(Сн-Сз) - 0,00(PINT)) = 34,3448 Па"),
                U("   Кол. инфильтрующегося воздуха для световых проёмов (1м2) --> (0.216 * 34,3448 ^0.67 ) / 0,56 =  "
                  "4,12 кг/(м2ч)"),
                U("Расчётная высота 1,60 м. Средняя температура -26,00 °С Скорость ветра 5,00 м/с"),
                U("Расчёт кол. воздуха проникающего через неплотности для ограждения ОКНО ПВХ ДВУХКАМЕРНОЕ "
                  "4,12(через 1м2) *2,25(площадь) = 9,28 кг/ч "),
                U("(Б) Qинф. 0.28 * 9,28(G) * ") + kDensity
                    + U(" * (20,00(tv) - (-26,00(tсред))) * 0,70(Коэф.влиян.встр.тепл.потока)=109,50 Вт"),
                U("<---"), U("---> Ограждение: Стена наружная кирпичная (3,0x3,0)"),
                U("Добавили надбавку b=0,10  на ориентацию света В"),
                U("Добавили надбавку b=0.05 для углового помещения, получилась надбавка 0,15"),
                U("(Б) трансмис.потери 9,00(площадь) / 3,20(Ro) * (20,00(tv) - (-26,00(tn))) * (1 + 0,15(beta)) * "
                  "1,00(коэф.n) * 1,00(надб.на высоту>4м) = 148,78"),
                U("<---"), U("---> Ограждение: Пол зона 1 (6,0x3,0)"),
                U("Не задана ориентация, ограждение внутреннее (или горизонтальное), надбавок на ориентацию "
                  "ограждения и угловое помещение нет!"),
                U("(Б) трансмис.потери 18,00(площадь) / 2,10(Ro) * (20,00(tv) - (-26,00(tn))) * (1 + 0,00(beta)) * "
                  "1,00(коэф.n) * 1,00(надб.на высоту>4м) = 394,29"),
                U("<---"), U("Расчёт теплопоступлений с площади пола отключён")}));

    // Тр = 260.3672 + 220.4167 + 148.7813 + 394.2857 = 1023.8508; residential without
    // options: Доп = Инф = 109.4966; 1133.3475 → 1133 → 1140 (tens).
    const auto rez = resultOf(house.living);
    ASSERT_NE(rez, nullptr);
    EXPECT_NEAR(rez->GetПотериБезИнфильтрации(), 1023.8508, 1e-4);
    EXPECT_NEAR(rez->GetИнфильтрация(), 109.4966, 1e-4);
    EXPECT_NEAR(rez->GetРасчПотери(), 1133.3475, 1e-4);
    // The load is rounded upward: the nearest ten to 1133 would be 1130, but 1140 is expected.
    EXPECT_EQ(rez->GetНагрузкаСО(), 1140);
    // Wall and window areas add up to the gross 18 m² of the north side, so the opening is neither
    // lost nor counted twice.
    EXPECT_DOUBLE_EQ(rez->GetСуммаПлощадей(), 15.75 + 2.25 + 9 + 18);
    EXPECT_EQ(rez->GetКоментарии(), U("1023,85 + 109,50"));
    // The window now faces the way its wall does.
    EXPECT_EQ(house.livingWindowN->Orintir(), U("С"));
}

TEST_F(EngineOnFixture, WholeProjectAttachesResultsToEveryElement)
{
    std::shared_ptr<IОбшиеРезультатыЗдание> building;

    // No recorder is passed here; messages and protocol reach the run through the fields the
    // constructor filled on the project. The building result comes back through the last argument.
    TCalcZorvan::CalcZorvanProject(*house.project, nullptr, settings, building);

    ASSERT_NE(building, nullptr);
    // The pointers must be equal: the model holds the same building result that the caller
    // received, not a second copy.
    EXPECT_EQ(house.project->GetInterface()->GetРезультаты(), building);
    EXPECT_EQ(building->GetZorvanShowMessage(), messages);
    EXPECT_EQ(building->GetКлиматология(), house.project->GetСlimatology());

    // The counts are asserted before indexing, so a wrong tree ends the test instead of reading
    // past the end.
    ASSERT_EQ(building->Count(), 2);
    const auto floor1 = building->Items(0);
    const auto floor2 = building->Items(1);
    ASSERT_EQ(floor1->Count(), 4);
    ASSERT_EQ(floor2->Count(), 1);
    // The array follows the order of the rooms on the first floor, since result i is compared with
    // room i.
    TPomeshenie* const rooms[] = {house.living, house.kitchen, house.stair, house.office};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(floor1->Items(i), resultOf(rooms[i])) << i;
    EXPECT_EQ(floor2->Items(0), resultOf(house.bedroom));

    // Every enclosure and opening carries the result that sits among its room's children.
    const auto living = resultOf(house.living);
    ASSERT_EQ(living->Count(), 4);
    EXPECT_EQ(living->Items(0), resultOf(house.livingWallN));
    EXPECT_EQ(living->Items(1), resultOf(house.livingWindowN));
    EXPECT_EQ(living->Items(2), resultOf(house.livingWallE));
    EXPECT_EQ(living->Items(3), resultOf(house.livingFloorZone));
    const auto stair = resultOf(house.stair);
    ASSERT_EQ(stair->Count(), 2);
    EXPECT_EQ(stair->Items(1), resultOf(house.stairDoorS));
    const auto bedroom = resultOf(house.bedroom);
    ASSERT_EQ(bedroom->Count(), 3);
    EXPECT_EQ(bedroom->Items(2), resultOf(house.bedroomRoof));
    // The roof is horizontal and has no orientation. A null QString compares equal to an empty
    // one, so either form passes.
    EXPECT_EQ(bedroom->Items(2)->GetОриентация(), QString());

    // The same living room as in the one-room run, now with its remark.
    EXPECT_EQ(living->GetНагрузкаСО(), 1140);
    // The remark prints the same infiltration twice with different precision: 109.4966 appears as
    // 109 in the first sentence and as 109,50 in the sum.
    EXPECT_EQ(living->GetКоментарииРасчёта(),
        U("<BR><B>Инфильтрация :</B> потери тепла на подогрев инфильтрующегося воздуха (G =<B>   9</B> "
          "кг/ч) через неплотности ограждений <B> =  109</B> Вт"
          "<BR><B>Итого потери :</B> 1023,85 + 109,50  =<B> 1140</B> Вт (округление до 10 Вт.)"));

    // The stair door: 0.22 × 12 m of shaft = 2.64 on top of nothing (south);
    // 2.1 / 0.8 × (16 + 26) × 3.64 = 401.31.
    EXPECT_NEAR(stair->Items(1)->GetНадбавки(), 2.64, 1e-12);
    EXPECT_NEAR(stair->Items(1)->GetПотериБезИнфильтрации(), 401.31, 1e-9);

    // A floor's load is the sum of the rooms' loads after their rounding, not a rounding of the
    // summed losses, so the totals agree with the figures shown for the rooms. The building adds
    // its floors in the same way.
    int floorLoad = 0;
    for (int i = 0; i < floor1->Count(); ++i)
        floorLoad += floor1->Items(i)->GetНагрузкаСО();
    EXPECT_EQ(floor1->GetНагрузкаСО(), floorLoad);
    EXPECT_EQ(building->GetНагрузкаСО(), floor1->GetНагрузкаСО() + floor2->GetНагрузкаСО());
    // One term for each of the five rooms, four on the first floor and one on the second, 68 m²
    // together.
    EXPECT_DOUBLE_EQ(building->GetПлощадьПола(), 18 + 9 + 12 + 15 + 14);
    EXPECT_TRUE(messages->shown.isEmpty());
}

TEST_F(EngineOnFixture, EnclosureWithoutConstructionPointsTheMessageAtItsRoom)
{
    // Construction 77 resolves to nothing in the project's list. The sides of 2 and 3 m give it a
    // real area, so the missing construction is what excludes it, not a zero size.
    TOgragdenie* unknown = house.kitchen->ДобавитьОграждение(77, house.project->AllOgragKonstr());
    unknown->RazmerA = 2;
    unknown->RazmerB = 3;
    std::shared_ptr<IОбшиеРезультатыЗдание> building;

    TCalcZorvan::CalcZorvanProject(*house.project, nullptr, settings, building);

    ASSERT_EQ(messages->shown.size(), 1);
    EXPECT_EQ(messages->shown.at(0).text,
        U("Этаж № 1. Ошибка в помещении: 102 Кухня - Имеется неопознанное ограждение! Исключено из расчёта."));
    // The message refers to the room through the TZorvanint base, hence the cast before the
    // pointers are compared.
    EXPECT_EQ(messages->shown.at(0).object, static_cast<TZorvanint*>(house.kitchen));
    EXPECT_FALSE(messages->shown.at(0).visible);
    // The same text also goes to the protocol, so the exclusion can be read there although the
    // message is not marked visible.
    EXPECT_TRUE(protocol->lines.contains(messages->shown.at(0).text));
    // The rest of the kitchen is calculated: wall, window and the empty result.
    EXPECT_EQ(resultOf(house.kitchen)->Count(), 3);
}

TEST_F(EngineOnFixture, ProjectRunSettlesTheTerrainBeforeItStarts)
{
    // Type 0 means the terrain is not chosen yet, which makes the run ask. The scripted answer has
    // index 0 and is stored as type 1, so the stored types start one higher than the choices.
    house.project->SetTipMestnBtn(0);
    ui->taskAnswers.push_back({zorvan::kTaskDialogOk, 0}); // A
    std::shared_ptr<IОбшиеРезультатыЗдание> building;
    TCalcZorvan::CalcZorvanProject(*house.project, nullptr, settings, building);
    // Exactly one question is expected: the answer is stored on the project and serves the whole
    // run.
    EXPECT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_EQ(house.project->TipMestnBtn(), 1);
    // Terrain A with a 3 m building: 0.75 in the pressure difference of the window.
    EXPECT_TRUE(protocol->lines.contains(
        U("   DPI --> (12,00(ВысотаЗдания) - 1,60(ВысотаОгр)) * 2,2011(gam) + 0,5 * 1,3089(Ro ПлотнВозд) * "
          "25,00(СкорВетра ^2) * 0,75(КоэфТеплоПотокаМестн) * 1,4(Сн-Сз) - 0,00(PINT)) = 40,0713 Па")));
}

TEST_F(EngineOnFixture, RoundingRuleOfTheOptionsIsTakenAtTheStart)
{
    // Changed after the constructor took the settings interface, so the test passes only if the
    // run reads the rule when it starts and not when the interface is made.
    options.ОкруглениеРезультатов = U("5 Вт.");
    std::shared_ptr<IОбшиеРезультатыЗдание> building;
    TCalcZorvan::CalcZorvanProject(*house.project, nullptr, settings, building);
    // 1133 → 1135 with fives.
    EXPECT_EQ(resultOf(house.living)->GetНагрузкаСО(), 1135);
    EXPECT_TRUE(resultOf(house.living)->GetКоментарииРасчёта().endsWith(U("(округление до 5 Вт.)")));
}

TEST_F(EngineOnFixture, OneRoomOnAWorkerThreadMatchesTheMainThread)
{
    calcLiving();
    const auto onMain = resultOf(house.living);
    const QStringList mainLines = protocol->lines;

    // Without this the second run would append to the first and the lists could not be equal.
    protocol->Clear();
    // The shell prepares the rounding and settles the terrain on the main thread, then
    // runs the room on its worker while it waits.
    house.project->BeforeTheCalculationZorvan();
    // This step may open a dialog, so it is done before the worker starts; with terrain 2 it asks
    // nothing, which the last check confirms.
    house.project->УточнитьТипМестности();
    const auto project = house.project->GetInterface();
    const auto room = house.living->GetInterface();
    // The lambda captures by reference, which holds because join comes before these locals go out
    // of scope.
    std::thread worker([&] { TCalcZorvan::CalcZorvanRoom(project, room, nullptr, nullptr, protocol, settings); });
    worker.join();
    const auto onWorker = resultOf(house.living);

    // The second run must attach a new result object. onMain still owns the first one, so its
    // address cannot be reused and the comparison is meaningful.
    ASSERT_NE(onWorker, onMain);
    EXPECT_EQ(protocol->lines, mainLines);
    EXPECT_EQ(onWorker->GetНагрузкаСО(), onMain->GetНагрузкаСО());
    EXPECT_DOUBLE_EQ(onWorker->GetРасчПотери(), onMain->GetРасчПотери());
    EXPECT_TRUE(ui->taskRequests.empty());
}

} // namespace
