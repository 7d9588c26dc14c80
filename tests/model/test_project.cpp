// The project object: floors, clearing, building-level values and the height checks.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "doubles.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/options.h"
#include "model/paths.h"
#include "model/project.h"
#include "model/sections.h"
#include "support/temp_env.h"

namespace {

using zorvan::test::RecordingMessages;
using zorvan::test::RecordingProtocol;

// Fixture with a project wired to recording doubles, so tests can inspect protocol lines and
// messages instead of showing them.
class ProjectTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base environment has to be started
        // here, before any model object is built.
        IsolatedEnvironment::SetUp();
        protocol = std::make_shared<RecordingProtocol>();
        settings = std::make_unique<TZorvanSettings>();
        // The options object must exist first, because the project receives its interface on
        // construction.
        project = std::make_unique<TZorvan_Obj>(protocol, settings->GetInterface());
        messages = std::make_shared<RecordingMessages>();
        project->ZorvanShowMessage = messages;
    }

    // A room with check set is left out of the building's averages and room count, as the
    // temperature tests below show.
    TPomeshenie* room(TEtaj* floor, double area, double temperature, bool check = false)
    {
        TPomeshenie* r = floor->СоздатьПомещение();
        r->PloshPola = area;
        r->Temper = temperature;
        r->SetCheck(check);
        return r;
    }

    std::shared_ptr<RecordingProtocol> protocol;
    std::shared_ptr<RecordingMessages> messages;
    // Declared before the project, so it is destroyed after it; members go in reverse order and
    // the project uses these options.
    std::unique_ptr<TZorvanSettings> settings;
    std::unique_ptr<TZorvan_Obj> project;
};

TEST_F(ProjectTest, FloorsAreNumberedAndLevelledFromTheLastOne)
{
    TEtaj* first = project->ДобавитьЭтаж();
    EXPECT_EQ(first->Number(), 1);
    EXPECT_DOUBLE_EQ(first->Otmetka(), 0);
    first->SetNumber(5);
    first->SetOtmetka(2.5);
    // The new floor follows the edited values of the last one, not its position: number 5 + 1 = 6
    // and level 2.5 + 3 = 5.5.
    TEtaj* second = project->ДобавитьЭтаж();
    EXPECT_EQ(second->Number(), 6);
    EXPECT_DOUBLE_EQ(second->Otmetka(), 5.5);
    EXPECT_EQ(second->Zorvan_Obj, project.get());
    EXPECT_EQ(second->ZorvanProtocolStrategy, protocol);
    EXPECT_EQ(second->ZorvanShowMessage, messages);
    EXPECT_EQ(second->ZorvanSettings, project->ZorvanSettings) << "options come with the node";
    EXPECT_EQ(project->GetCount(), 2);
    // With two floors, index 2 gives a null pointer rather than an error.
    EXPECT_EQ(project->GetEtaj(2), nullptr);
}

// Stands in for the SNiP passport object the project owns once it exists.
class CountedPassport : public TZorvan_Enrgo_PaspBase {
public:
    explicit CountedPassport(int* destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~CountedPassport() override { ++*m_destroyed; }

private:
    // Not owned. The counter must outlive the passport, which holds here because Clear() destroys
    // the passport while the test's local variable still exists.
    int* m_destroyed;
};

TEST_F(ProjectTest, ClearEmptiesTheBuildingAndKeepsTheRest)
{
    int passportsDestroyed = 0;
    project->Zorvan_Enrgo_Pasp = std::make_unique<CountedPassport>(&passportsDestroyed);
    project->SetВысотаЗданияСтроительная(30);
    project->АдресЗастройки = "ул. Ленина, 1";
    project->FActiveControlName = "grid";
    project->FActivePageIndex = 3;
    project->SetTipMestnBtn(3);
    project->AllOgragKonstr()->AddOgr(std::make_unique<TOgragKonstr>());
    project->СекцияЗданияЛист()->Add();
    // The wall refers to construction 0 of the project's list, so Clear() has to take down both
    // the building and the constructions its walls point to. The assertion proves that the link
    // exists beforehand.
    TOgragdenie* wall = project->ДобавитьЭтаж()->СоздатьПомещение()->ДобавитьОграждение(0, project->AllOgragKonstr());
    ASSERT_NE(wall->OgragKonstr(), nullptr);
    // Gives the protocol something to lose; otherwise the empty list after Clear() would prove
    // nothing.
    protocol->AddToProtocol("line");

    project->Clear();

    EXPECT_EQ(protocol->clears, 1);
    EXPECT_TRUE(protocol->lines.isEmpty());
    EXPECT_EQ(project->Floors()->СписокCount(), 0);
    EXPECT_EQ(project->AllOgragKonstr()->Count(), 0);
    EXPECT_EQ(project->AllOgragKonstr()->NOgrCount, 0);
    EXPECT_EQ(project->СекцияЗданияЛист()->Count(), 0);
    EXPECT_TRUE(project->АдресЗастройки.isEmpty());
    EXPECT_TRUE(project->FActiveControlName.isEmpty());
    EXPECT_EQ(project->FActivePageIndex, 0);
    // The terrain returns to 2, not to the unset value 0, so a cleared project does not bring up
    // the terrain question.
    EXPECT_EQ(project->TipMestnBtn(), 2);
    EXPECT_DOUBLE_EQ(project->ВысотаЗданияСтроительная(), 30) << "heights are not building contents";
    const std::shared_ptr<IВсеКонструкции> konstrs = project->Конструкции();
    ASSERT_NE(konstrs, nullptr) << "no floors still give a list, an empty one";
    EXPECT_EQ(konstrs->GetКоличество(), 0);
    // Exactly one destruction: the project owns the passport, and clearing releases it as well as
    // resetting the pointer.
    EXPECT_EQ(passportsDestroyed, 1);
    EXPECT_EQ(project->Zorvan_Enrgo_Pasp, nullptr);
}

TEST_F(ProjectTest, MeanTemperatureIsAreaWeightedHarmonicOverCountedRooms)
{
    TEtaj* floor = project->ДобавитьЭтаж();
    room(floor, 10, 20);
    room(floor, 10, 10);
    room(floor, 50, 5, /*check=*/true);
    // Total area over the sum of area / temperature: 20 / (10/20 + 10/10) = 13.33, rounded to one
    // decimal. The checked room enters neither the sums nor the count.
    EXPECT_DOUBLE_EQ(project->SredTZdan(), 13.3);
    EXPECT_EQ(project->KolPomZdan(), 2);

    // A zero temperature cannot be a divisor, so the room has no term in the lower sum, yet its
    // area still raises the mean.
    room(floor, 5, 0); // adds area only
    EXPECT_DOUBLE_EQ(project->SredTZdan(), 16.7); // 25 / (0.5 + 1)
}

TEST_F(ProjectTest, OnlyLeftOutRoomsGiveOneRoomAndNoTemperature)
{
    TEtaj* floor = project->ДобавитьЭтаж();
    room(floor, 10, 20, true);
    // The count does not drop to 0 when every room is left out, while the temperature does.
    EXPECT_EQ(project->KolPomZdan(), 1);
    EXPECT_DOUBLE_EQ(project->SredTZdan(), 0);
}

TEST_F(ProjectTest, WindCoefficientOverAllTerrains)
{
    struct Case {
        int terrain;
        double height;
        double expected;
    };
    // Each terrain from 1 to 3 has a constant low value, a power curve and an upper limit of 2.75.
    // Terrain 2 still follows its curve at 300, about 2.53, and steps to 2.75 at 301, whereas
    // terrain 1 is at the limit by 300. Terrain 4 has no curve and gives 0.
    const Case cases[] = {
        {1, 5, 0.75},
        {1, 300, 2.75},
        {1, 20, 0.6935 * std::pow(20.0, 0.259) - 0.284648},
        {2, 3, 0.5},
        {2, 5, 0.5},
        {2, 300, 0.18696 * std::pow(300.0, 0.4478) + 0.1227},
        {2, 301, 2.75},
        {3, 10, 0.4},
        {3, 480, 2.75},
        {3, 100, 0.1444 * std::pow(100.0, 0.4798) - 0.0436},
        {4, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "terrain " << c.terrain << ", H = " << c.height);
        // Both setters drop the cached coefficient, so each case is calculated afresh and not
        // answered from the one before.
        project->SetTipMestnBtn(c.terrain);
        project->SetВысотаЗданияСтроительная(c.height);
        EXPECT_NEAR(project->KVlianVstrPot(), c.expected, 1e-6); // single-precision power
    }
    // Only the unset terrain 0 leads to a question; the unknown number 4 does not.
    EXPECT_TRUE(ui->taskRequests.empty());

    project->SetKVlianVstrPot(1.23);
    EXPECT_DOUBLE_EQ(project->KVlianVstrPot(), 1.23) << "a written value is kept until height or terrain change";
}

TEST_F(ProjectTest, WritingHeightOrTerrainDropsTheCachedWindCoefficient)
{
    project->SetTipMestnBtn(2);
    project->SetВысотаЗданияСтроительная(20);
    // This read fills the cache. Without it the later checks could not tell a dropped value from
    // one never calculated.
    const double at20 = project->KVlianVstrPot();
    project->SetВысотаЗданияСтроительная(40);
    EXPECT_GT(project->KVlianVstrPot(), at20);
    // The height stays at 40, so this checks the terrain setter on its own.
    project->SetTipMestnBtn(3);
    EXPECT_NEAR(project->KVlianVstrPot(), 0.1444 * std::pow(40.0, 0.4798) - 0.0436, 1e-6);
}

TEST_F(ProjectTest, UnsetTerrainIsAskedOnceOnTheMainThread)
{
    project->SetTipMestnBtn(0);
    project->SetВысотаЗданияСтроительная(3);
    // The answer is a button and a zero-based radio index; terrain numbers start at 1, so index 0
    // selects terrain 1. At height 3 that terrain gives its low value, 0.75.
    ui->taskAnswers.push_back({zorvan::kTaskDialogOk, 0});
    EXPECT_DOUBLE_EQ(project->KVlianVstrPot(), 0.75);
    // Has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    const auto& request = ui->taskRequests.front();
    EXPECT_EQ(request.title, QStringLiteral("Zorvan. Тип местности."));
    EXPECT_EQ(request.content, QStringLiteral("Для расчета инфильтрации выберите Тип местности."));
    EXPECT_EQ(request.footer,
        QStringLiteral("Если расчет инфильтрации не нужен, снимите соответствующую метку на главной форме"));
    // The order of these texts carries meaning, because the chosen position plus one becomes the
    // terrain number.
    EXPECT_EQ(request.radioButtons,
        (QStringList {"A - побережье, степи, пустыни", "B - гор. застройка и др. препятствия до 10 м",
            "С - гор. застройка и др. препятствия до 25 м"}));
    // The choice is stored in the project, so it is no longer unset for later reads.
    EXPECT_EQ(project->TipMestnBtn(), 1);
}

TEST_F(ProjectTest, CancelledTerrainDialogFallsBackToB)
{
    project->SetTipMestnBtn(0);
    project->SetВысотаЗданияСтроительная(3);
    // Index 2 would mean terrain 3 and a coefficient of 0.4. With Cancel the selection is ignored
    // and terrain 2 is stored, giving 0.5.
    ui->taskAnswers.push_back({zorvan::kTaskDialogCancel, 2});
    EXPECT_DOUBLE_EQ(project->KVlianVstrPot(), 0.5);
    EXPECT_EQ(project->TipMestnBtn(), 2);
}

TEST_F(ProjectTest, WorkerThreadNeverAsksForTheTerrain)
{
    project->SetTipMestnBtn(0);
    project->SetВысотаЗданияСтроительная(3);
    // A value the calculation cannot return here, so the check also proves that the worker
    // assigned its result.
    double value = -1;
    std::thread worker([&] { value = project->KVlianVstrPot(); });
    // Joining first makes it valid to read both the result and the recorded requests from this
    // thread.
    worker.join();
    EXPECT_DOUBLE_EQ(value, 0.5);
    EXPECT_TRUE(ui->taskRequests.empty());
}

// A worker thread falls back to terrain 2 without asking, so an unset terrain has to be settled by
// this call beforehand if the user's choice is to count.
TEST_F(ProjectTest, SettlingTheTerrainBeforeACalculationAsksOnlyWhenUnset)
{
    project->SetTipMestnBtn(3);
    project->УточнитьТипМестности();
    EXPECT_TRUE(ui->taskRequests.empty());
    project->SetTipMestnBtn(0);
    ui->taskAnswers.push_back({zorvan::kTaskDialogOk, 2});
    project->УточнитьТипМестности();
    EXPECT_EQ(project->TipMestnBtn(), 3);
}

TEST_F(ProjectTest, HeightCheckSwapsAndAlignsTheHighestSection)
{
    project->SetВысотаЗданияСтроительная(20);
    project->ВысотаДоВытяжнойШахтыМаксимальная = 18;
    // The construction height may not exceed the height to the exhaust shaft, so 20 and 18 change
    // places. The result says whether anything was changed, and a second call finds nothing to do.
    EXPECT_TRUE(project->ПроверитьВысоты());
    EXPECT_DOUBLE_EQ(project->ВысотаЗданияСтроительная(), 18);
    EXPECT_DOUBLE_EQ(project->ВысотаДоВытяжнойШахтыМаксимальная, 20);
    EXPECT_FALSE(project->ПроверитьВысоты()) << "no sections, nothing more to align";

    TСекцияЗданияЛист& sections = *project->СекцияЗданияЛист();
    sections.Add()->Высота = 12;
    sections.Add()->Высота = 22.004; // the highest
    // The highest section, 22.004, is above the project's 20, so the project is raised to it.
    EXPECT_TRUE(project->ПроверитьВысоты());
    EXPECT_DOUBLE_EQ(project->ВысотаДоВытяжнойШахтыМаксимальная, 22.004);

    sections.Лист[1]->Высота = 22.001; // equal to the project's within a centimetre
    EXPECT_FALSE(project->ПроверитьВысоты());

    sections.Лист[1]->Высота = 15;
    // Alignment always goes up to the larger value: with the project at 22.004 and the highest
    // section at 16, it is the section that changes.
    sections.Лист[0]->Высота = 16; // now the highest, still below the project's
    EXPECT_TRUE(project->ПроверитьВысоты());
    EXPECT_DOUBLE_EQ(sections.Лист[0]->Высота, 22.004);
}

// Heights of zero or below count as not entered. Otherwise the section with 0 would be the highest
// and would be lifted to the project's 10.
TEST_F(ProjectTest, HeightCheckIgnoresSectionsWithoutHeight)
{
    project->ВысотаДоВытяжнойШахтыМаксимальная = 10;
    project->СекцияЗданияЛист()->Add()->Высота = 0;
    project->СекцияЗданияЛист()->Add()->Высота = -3;
    EXPECT_FALSE(project->ПроверитьВысоты());
    EXPECT_DOUBLE_EQ(project->СекцияЗданияЛист()->Лист[0]->Высота, 0);
}

TEST_F(ProjectTest, MissingFloorHeightsComeFromTheNextLevelOrTheBuildingHeight)
{
    project->SetВысотаЗданияСтроительная(9);
    project->ТолщинаПерекрытия = 200;
    TEtaj* f1 = project->ДобавитьЭтаж(); // level 0
    TEtaj* f2 = project->ДобавитьЭтаж(); // level 3
    TEtaj* f3 = project->ДобавитьЭтаж(); // level 6
    TEtaj* f4 = project->ДобавитьЭтаж(); // level 9, not below the top: no room for a height
    // Moved only after creation, so the space above the third floor becomes 9.5 - 6 = 3.5, while
    // this floor itself lies above the building height of 9.
    f4->SetOtmetka(9.5);
    f2->Height = 3.3; // a set height is never changed

    project->ПосчитатьВысотуЭтажа();

    // Next level minus own level minus the slab: 3 - 0 - 200/1000 = 2.8. The slab thickness is in
    // millimetres, the levels in metres.
    EXPECT_DOUBLE_EQ(f1->Height, 2.8);
    EXPECT_DOUBLE_EQ(f2->Height, 3.3);
    EXPECT_DOUBLE_EQ(f3->Height, 3.5 - 0.2);
    // With no room below the top the height stays 0 and the user gets one message, instead of a
    // negative height being stored.
    EXPECT_DOUBLE_EQ(f4->Height, 0);
    ASSERT_EQ(messages->shown.size(), 1);
    EXPECT_EQ(messages->shown[0].text,
        QStringLiteral("Отметка этажа 4 больше строительной высоты здания, невозможно посчитать высоту этажа"));
    EXPECT_TRUE(messages->shown[0].visible);
    EXPECT_EQ(messages->shown[0].object, nullptr);
}

// No slab thickness is set, so nothing is deducted: 3 - 0 = 3 for the first floor, and 7 - 3 = 4
// for the last, which has no next level.
TEST_F(ProjectTest, LastFloorReachesTheBuildingHeight)
{
    project->SetВысотаЗданияСтроительная(7);
    TEtaj* f1 = project->ДобавитьЭтаж();
    TEtaj* f2 = project->ДобавитьЭтаж();
    project->ПосчитатьВысотуЭтажа();
    EXPECT_DOUBLE_EQ(f1->Height, 3);
    EXPECT_DOUBLE_EQ(f2->Height, 4);
}

TEST_F(ProjectTest, RoundingIsChosenByTheOptionText)
{
    struct Case {
        const char* text;
        int (*expected)(double);
    };
    // A text with a 5 in it selects rounding to fives, even inside other words; "10" and an empty
    // text select tens.
    const Case cases[] = {{"5", &ОкруглитьДоПятёрок}, {"до 5 Вт", &ОкруглитьДоПятёрок},
        {"10", &ОкруглитьВверхДоДесятков}, {"", &ОкруглитьВверхДоДесятков}};
    for (const Case& c : cases) {
        settings->ОкруглениеРезультатов = QString::fromUtf8(c.text);
        // The option text is turned into a function here, so it must be set before this call.
        project->BeforeTheCalculationZorvan();
        EXPECT_EQ(project->Округлять, c.expected) << c.text;
        EXPECT_EQ(project->FОкрулятьСтрока, QString::fromUtf8(c.text));
    }
}

// The option is changed after the project was built and still takes effect, so the project reads
// it through the interface and keeps no early copy.
TEST_F(ProjectTest, VentilationMultiplierComesFromTheOptions)
{
    settings->КоэфТеплоПотокаОбъмВозд = 1.2;
    EXPECT_DOUBLE_EQ(project->Vst_Z(), 1.2);
}

TEST_F(ProjectTest, TextSnapshotsFailClearlyWithoutReaderAndKeepTheProject)
{
    // One floor makes a premature clear visible: the count would fall to 0 if the restore emptied
    // the project before failing.
    project->ДобавитьЭтаж();
    EXPECT_THROW(project->SaveAsString(), EZorvanException);
    EXPECT_THROW(project->RestoreFromString("<KELMAR/>"), EZorvanException);
    EXPECT_EQ(project->Floors()->СписокCount(), 1) << "a failed restore must not clear the open project";
}

// The current project is a plain pointer that owns nothing. The destructor has to reset it, or
// later callers would reach a destroyed object.
TEST_F(ProjectTest, TheCurrentProjectIsForgottenWhenDestroyed)
{
    SetТекущийПроект(project.get());
    EXPECT_EQ(ТекущийПроект(), project.get());
    project.reset();
    EXPECT_EQ(ТекущийПроект(), nullptr);
}

TEST_F(ProjectTest, SettingsAdapterRaisesOnceTheOptionsAreGone)
{
    std::shared_ptr<IZorvanSettings> options = settings->GetInterface();
    settings->КухСравПотери = true;
    EXPECT_TRUE(options->GetКухСравПотери());
    options->SetКухСравПотери(false);
    EXPECT_FALSE(settings->КухСравПотери) << "the adapter writes through to the options object";
    // The project goes first because it was built on these options. The adapter is shared and
    // outlives both, so it must notice that its target is gone and raise an error rather than read
    // freed memory.
    project.reset();
    settings.reset();
    EXPECT_THROW(options->GetКухСравПотери(), EZorvanException);
}

} // namespace
