// The project and its floors seen through the interfaces the calculations read: the
// walk from the project down to the openings, what is made anew and what is kept,
// the building-level values the adapters compute, and what a stale adapter does
// once its model object is gone.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <vector>

#include "doubles.h"
#include "model/adapters.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/paths.h"
#include "model/project.h"
#include "model/sections.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

namespace {

using zorvan::test::BuildingFixture;
using zorvan::test::RecordingProtocol;

// A result the calculation would attach; only its identity matters here.
class PlainResult : public IРезультаты {
public:
    void AddItem(std::shared_ptr<IРезультаты>) override { }
};

// T must name the exact type stored in the std::any: a cast to another pointer type throws
// std::bad_any_cast, so a wrong T fails the test instead of giving a pointer of the wrong type.
template <class T> T* objectOf(const std::shared_ptr<IТеплоОбъект>& aIntf)
{
    return std::any_cast<T*>(aIntf->GetОбъект());
}

// Every test gets a building of its own, so a test may clear the project, change it or destroy it
// without affecting the next one.
class AdaptersTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        // The base class goes first, so that the fixture is built inside the environment it
        // prepares.
        IsolatedEnvironment::SetUp();
        b = std::make_unique<BuildingFixture>();
    }

    // The order of calls matters to the tests that use this: when two floors share a number, the
    // one added first decides how that number is counted.
    TEtaj* addFloor(int number, double otmetka)
    {
        TEtaj* floor = b->project->ДобавитьЭтаж();
        floor->SetNumber(number);
        floor->SetOtmetka(otmetka);
        return floor;
    }

    std::unique_ptr<BuildingFixture> b;
};

// Walks depth first and notes the address of the model object behind each adapter, parent before
// children. Model objects are compared rather than adapters, because a floor gets a new adapter on
// each request.
TEST_F(AdaptersTest, TheWholeBuildingIsReachedFromTheProjectInTreeOrder)
{
    const std::shared_ptr<IПроект> project = b->project->GetInterface();
    std::vector<const void*> walked;
    std::vector<QString> floorNumbers;
    ASSERT_EQ(project->GetКоличествоЭтажей(), 2);
    for (int f = 0; f < project->GetКоличествоЭтажей(); ++f) {
        const std::shared_ptr<IЭтаж> floor = project->GetЭтаж(f);
        walked.push_back(objectOf<TEtaj>(floor));
        floorNumbers.push_back(floor->GetНомерЭтажа());
        for (int r = 0; r < floor->GetКоличествоПомещений(); ++r) {
            const std::shared_ptr<IПомещение> room = floor->GetПомещение(r);
            walked.push_back(objectOf<TPomeshenie>(room));
            // Compared through the model object, since one floor can have several adapters. A room
            // has a single adapter, so the checks on enclosures and openings below compare the
            // pointers themselves.
            EXPECT_EQ(objectOf<TEtaj>(room->GetЭтаж()), objectOf<TEtaj>(floor));
            for (int e = 0; e < room->GetКоличествоОграждений(); ++e) {
                const std::shared_ptr<IОграждение> enclosure = room->GetОграждение(e);
                walked.push_back(objectOf<TOgragdenie>(enclosure));
                EXPECT_EQ(enclosure->GetПомещение(), room) << "the room's one adapter";
                for (int o = 0; o < enclosure->GetКоличествоПроемов(); ++o) {
                    const std::shared_ptr<IОграждение> opening = enclosure->GetПроем(o);
                    walked.push_back(objectOf<TOgragdenie>(opening));
                    EXPECT_EQ(opening->GetПомещение(), room);
                }
            }
        }
    }

    // An opening follows its wall directly, before the room's next enclosure, and the floor zone
    // comes after the walls. That makes 20 entries: 2 floors, 5 rooms and 13 enclosures and
    // openings.
    const std::vector<const void*> expected = {
        b->floor1,
        b->living,
        b->livingWallN,
        b->livingWindowN,
        b->livingWallE,
        b->livingFloorZone,
        b->kitchen,
        b->kitchenWallN,
        b->kitchenWindowN,
        b->stair,
        b->stairWallS,
        b->stairDoorS,
        b->office,
        b->officeWallW,
        b->officeWindowW,
        b->floor2,
        b->bedroom,
        b->bedroomWallN,
        b->bedroomWindowN,
        b->bedroomRoof,
    };
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(floorNumbers, (std::vector<QString> {"1", "2"}));
    // With two floors the valid indexes are 0 and 1. One past the end and a negative index both
    // give null here, whereas a floor adapter asked for a room out of range throws.
    EXPECT_EQ(project->GetЭтаж(2), nullptr);
    EXPECT_EQ(project->GetЭтаж(-1), nullptr);
    EXPECT_EQ(objectOf<TZorvan>(project), b->project.get());

    // The walk through IEtajList reaches the same floors.
    const std::shared_ptr<IEtajList> floors = b->project->EtajList();
    ASSERT_EQ(floors->GetCount(), 2);
    EXPECT_EQ(objectOf<TEtaj>(floors->GetEtaj(1)), b->floor2);
}

TEST_F(AdaptersTest, ProjectAndRoomAdaptersAreKeptFloorAdaptersAreNew)
{
    const auto projectResult = std::make_shared<PlainResult>();
    // The result is set through one request and read back through another, which works because
    // both requests yield the same adapter.
    b->project->GetInterface()->SetРезультаты(projectResult);
    EXPECT_EQ(b->project->GetInterface(), b->project->GetInterface());
    EXPECT_EQ(b->project->GetInterface()->GetРезультаты(), projectResult);

    // The first adapter stays held while the second is made, so the two cannot share an address
    // and the inequality below proves that they are different objects.
    const std::shared_ptr<IЭтаж> first = b->floor1->GetInterface();
    first->SetРезультаты(std::make_shared<PlainResult>());
    const std::shared_ptr<IЭтаж> second = b->floor1->GetInterface();
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetРезультаты(), nullptr) << "an adapter keeps its own result";
    EXPECT_EQ(second->GetРезультаты(), nullptr);

    const auto roomResult = std::make_shared<PlainResult>();
    // Set through the first floor adapter, the result is then looked up in two other ways, through
    // the second floor adapter's room and through the room itself. Both lead to the one room
    // adapter.
    first->GetПомещение(0)->SetРезультаты(roomResult);
    EXPECT_EQ(second->GetПомещение(0), first->GetПомещение(0))
        << "every floor adapter hands out the room's one adapter";
    EXPECT_EQ(b->living->GetInterface()->GetРезультаты(), roomResult);
    // The adapter stores whatever result it is given, but PlainResult implements just the general
    // interface, so the room's own accessor answers null although its adapter holds a result.
    EXPECT_EQ(b->living->Результаты(), nullptr) << "a plain result is no room result";
    EXPECT_EQ(b->kitchen->Результаты(), nullptr);
}

TEST_F(AdaptersTest, ARoomDoesNotKeepTheFloorAdapterItWasGiven)
{
    // The floor adapter holds the room adapter; the way back must not make a cycle
    // that outlives both.
    std::weak_ptr<IЭтаж> watched;
    {
        const std::shared_ptr<IЭтаж> floor = b->floor1->GetInterface();
        // This is the step that could close the cycle: the floor adapter already holds the room
        // adapter, and here the room adapter is handed the floor adapter. A strong reference kept
        // by the room would keep both alive for good.
        floor->GetПомещение(0)->SetЭтаж(floor);
        watched = floor;
    }
    EXPECT_FALSE(watched.expired()) << "the floor keeps its newest adapter";
    // The returned adapter is dropped at once; the call matters because the floor now keeps this
    // newer adapter in place of the watched one, which thereby loses its last owner.
    b->floor1->GetInterface();
    EXPECT_TRUE(watched.expired());
}

TEST_F(AdaptersTest, FloorAdapterKeepsTheRoomsItWasMadeWith)
{
    const std::shared_ptr<IЭтаж> floor = b->floor2->GetInterface();
    ASSERT_EQ(floor->GetКоличествоПомещений(), 1);
    // The room is added after the adapter was made. The adapter's count is read from the floor and
    // becomes 2, while its room list still has one entry, so index 1 throws. A loop up to the
    // count is therefore valid just for an adapter requested after the last change.
    TPomeshenie* added = b->floor2->СоздатьПомещение();

    EXPECT_EQ(floor->GetКоличествоПомещений(), 2) << "counted on the floor now";
    EXPECT_THROW(floor->GetПомещение(1), zorvan::ArgumentOutOfRange) << "but not in the list taken before";
    EXPECT_THROW(floor->GetПомещение(-1), zorvan::ArgumentOutOfRange);
    EXPECT_EQ(objectOf<TPomeshenie>(b->floor2->GetInterface()->GetПомещение(1)), added);

    // Plain values are not part of that snapshot: the height written through the adapter lands in
    // the floor, and a comment changed on the floor is seen through the adapter made earlier.
    floor->SetHeight(3.3);
    EXPECT_DOUBLE_EQ(b->floor2->Height, 3.3);
    b->floor2->Comment = "мансарда";
    EXPECT_EQ(floor->GetComment(), QStringLiteral("мансарда"));
    EXPECT_DOUBLE_EQ(floor->GetOtmetka(), 3.0);
}

TEST_F(AdaptersTest, FloorSumsArePassedOnWithTheCallersProtocol)
{
    using T = TТипРасчета;
    using Sum = std::function<double(IЭтаж&, std::shared_ptr<IZorvanAddToProtocol>)>;
    // One row pairs an adapter method with the calculation type that must give the same number
    // when the floor is asked directly. The protocol flag says whether the adapter method takes a
    // sink.
    struct Case {
        const char* name;
        T type;
        Sum sum;
        bool protocol;
    };
    // The flag has to agree with the lambda: true where it passes p on, false where it ignores it.
    // With false the recorder must stay empty, even if the direct calculation writes lines.
    const Case cases[] = {
        {"ПлощадьПолаЖилыхПомещ", T::трПлощадьПолЖилыхПомещ, [](IЭтаж& f, auto) { return f.ПлощадьПолаЖилыхПомещ(); },
            false},
        {"ПлощадьПолаОбществПомещ", T::трПлощадьПолОбществПомещ,
            [](IЭтаж& f, auto) { return f.ПлощадьПолаОбществПомещ(); }, false},
        {"ПлощадьПолаЛЛУ", T::трПлощадьПолаЛЛУ, [](IЭтаж& f, auto) { return f.ПлощадьПолаЛЛУ(); }, false},
        {"ПлощВходДверей", T::трПлощВходДверей, [](IЭтаж& f, auto p) { return f.ПлощВходДверей(p); }, true},
        {"ПлощВитражей", T::трПлощВитражей, [](IЭтаж& f, auto) { return f.ПлощВитражей(); }, false},
        {"ПлощПокрытий", T::трПлощПокрытий, [](IЭтаж& f, auto) { return f.ПлощПокрытий(); }, false},
        {"ПлощадьПерекрытияНадПодваломЭтажа", T::трПлощадьПерекрытияНадПодваломЭтажа,
            [](IЭтаж& f, auto p) { return f.ПлощадьПерекрытияНадПодваломЭтажа(p); }, true},
        {"ПлощадьПерекрытияНадПроездамиЭтажа", T::трПлощадьПерекрытияНадПроездамиЭтажа,
            [](IЭтаж& f, auto p) { return f.ПлощадьПерекрытияНадПроездамиЭтажа(p); }, true},
        {"ОтапливПлощадьПомещений", T::трОтапливПлощадьПомещений,
            [](IЭтаж& f, auto) { return f.ОтапливПлощадьПомещений(); }, false},
        {"ПлощадьПомещений", T::трПлощадьПомещений, [](IЭтаж& f, auto) { return f.ПлощадьПомещений(); }, false},
        {"ПлощадьСтенЖилПом", T::трПлощадьСтенЖилПом, [](IЭтаж& f, auto p) { return f.ПлощадьСтенЖилПом(p); }, true},
        {"ПлощадьСтенЭтажа", T::трПлощадьСтенЭтажа, [](IЭтаж& f, auto p) { return f.ПлощадьСтенЭтажа(p); }, true},
        {"ПлощадьЭксплуатируемойКровли", T::трПлощадьЭксплуатируемойКровли,
            [](IЭтаж& f, auto p) { return f.ПлощадьЭксплуатируемойКровли(p); }, true},
        {"ПлощадьСовмещКровли", T::трПлощадьСовмещКровли, [](IЭтаж& f, auto p) { return f.ПлощадьСовмещКровли(p); },
            true},
        {"ПлощадьСтенЛЛУ", T::трПлощадьСтенЛЛУ, [](IЭтаж& f, auto p) { return f.ПлощадьСтенЛЛУ(p); }, true},
        {"ПлощадьСтенОбществПом", T::трПлощадьСтенОбществПом,
            [](IЭтаж& f, auto p) { return f.ПлощадьСтенОбществПом(p); }, true},
        {"ПлощЗенитнФонар", T::трПлощЗенитнФонар, [](IЭтаж& f, auto) { return f.ПлощЗенитнФонар(); }, false},
    };
    for (TEtaj* floor : {b->floor1, b->floor2}) {
        const std::shared_ptr<IЭтаж> intf = floor->GetInterface();
        for (const Case& c : cases) {
            // All rows fail at the same source lines, so the trace adds the method name and floor
            // number to the message.
            SCOPED_TRACE(
                QStringLiteral("%1, floor %2").arg(QString::fromUtf8(c.name)).arg(floor->Number()).toStdString());
            // Two recorders are used, one per route, so that the lines can be compared as well as
            // the values.
            auto through = std::make_shared<RecordingProtocol>();
            RecordingProtocol direct;
            EXPECT_DOUBLE_EQ(c.sum(*intf, through), floor->Расчет(c.type, &direct));
            EXPECT_EQ(through->lines, c.protocol ? direct.lines : QStringList()) << "lines only where a sink is taken";
            // The same comparison without a sink: both routes must accept null and still agree.
            EXPECT_DOUBLE_EQ(c.sum(*intf, nullptr), floor->Расчет(c.type, nullptr));
        }
        // The volume methods of the adapter take no arguments, so the expected values come from
        // calling the floor with 0.
        EXPECT_DOUBLE_EQ(intf->ОбъёмЖилыхПомещ(), floor->ОбъёмЖилыхПомещ(0));
        EXPECT_DOUBLE_EQ(intf->ОбъёмОбществПомещ(), floor->ОбъёмОбществПомещ(0));
        EXPECT_DOUBLE_EQ(intf->ОбъёмЛЛУПомещ(), floor->ОбъёмЛЛУПомещ(0));
        EXPECT_DOUBLE_EQ(intf->ПлощадьОкон("С"), floor->ПлощадьОкон("С"));
    }
    // The first floor's walls do write lines, so the comparison above says something.
    RecordingProtocol lines;
    // The recorder lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would call delete on a local variable.
    EXPECT_GT(
        b->floor1->GetInterface()->ПлощадьСтенЭтажа(std::shared_ptr<IZorvanAddToProtocol>(&lines, [](auto*) {})), 0);
    EXPECT_FALSE(lines.lines.isEmpty());
    // Without a positive volume the equality checks in the loop could pass by comparing zero with
    // zero.
    EXPECT_GT(b->floor1->GetInterface()->ОбъёмЖилыхПомещ(), 0);
}

TEST_F(AdaptersTest, ProjectValuesAreReadFromTheProject)
{
    TZorvan& p = *b->project;
    p.FilePoject = "дом.zrv";
    p.FolderPoject = "/проекты";
    p.ВысотаДоВытяжнойШахтыМаксимальная = 21.5;
    p.SetВысотаЗданияСтроительная(18.2);
    p.ТиповойПроект = true;
    p.ОтметкаПола1этажа = 0.45;
    p.НормыСтраны = 3;
    p.S_1m_pola = 7.5;
    p.АдресЗастройки = "ул. Садовая, 5";
    p.SetKVlianVstrPot(1.25);
    // The project holds its rounding as a function pointer. The adapter is expected to call
    // whichever function is installed, so the check below compares with that function's own result
    // rather than a written number.
    p.Округлять = &ОкруглитьДоПятёрок;
    p.FОкрулятьСтрока = "5 Вт.";

    const std::shared_ptr<IПроект> intf = p.GetInterface();
    EXPECT_EQ(intf->GetFilePoject(), QStringLiteral("дом.zrv"));
    EXPECT_EQ(intf->GetFolderPoject(), QStringLiteral("/проекты"));
    EXPECT_DOUBLE_EQ(intf->GetВысотаДоВытяжнойШахтыМаксимальная(), 21.5);
    EXPECT_DOUBLE_EQ(intf->GetВысотаЗданияСтроительная(), 18.2);
    EXPECT_TRUE(intf->GetТиповойПроект());
    EXPECT_DOUBLE_EQ(intf->GetОтметкаПола1этажа(), 0.45);
    EXPECT_EQ(intf->GetНормыСтраны(), 3);
    EXPECT_DOUBLE_EQ(intf->GetS_1m_pola(), 7.5);
    EXPECT_EQ(intf->GetАдресЗастройки(), QStringLiteral("ул. Садовая, 5"));
    EXPECT_DOUBLE_EQ(intf->GetKVlianVstrPot(), 1.25);
    EXPECT_DOUBLE_EQ(intf->Округлить(1231), ОкруглитьДоПятёрок(1231));
    EXPECT_EQ(intf->GetОкрулятьСтрока(), QStringLiteral("5 Вт."));
    EXPECT_TRUE(intf->GetНаименование().isEmpty());

    // The section is added after the adapter was obtained and is still found through it. Sections
    // are looked up by number starting at 1, unlike floors and rooms, which are indexed from 0.
    p.СекцияЗданияЛист()->Add()->Высота = 24;
    EXPECT_EQ(intf->GetСекцияЗданияЛист()->GetКоличество(), 1);
    EXPECT_DOUBLE_EQ(intf->GetСекцияЗданияЛист()->GetСекцияПоНомеру(1)->GetВысота(), 24);
}

TEST_F(AdaptersTest, ClimateValuesFollowTheProjectsIndexes)
{
    // A reference to the project's own record, not a copy: the later change of the town's name has
    // to reach the adapter through it.
    TFullKlimData& record = *b->project->FullKlimData();
    record.НаселенныйПункт = "Москва";
    record.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -26;
    record.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = -29;
    record.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 204;
    record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;
    record.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = 220;
    record.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 4.9f;

    const std::shared_ptr<IПроект> intf = b->project->GetInterface();
    const std::shared_ptr<IКлиматология> climate = intf->GetКлиматология();
    EXPECT_EQ(climate, intf->GetКлиматология()) << "made once and kept";
    EXPECT_EQ(climate->GetНаселенныйПункт(), QStringLiteral("Москва"));
    EXPECT_FLOAT_EQ(climate->GetМаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь(), 4.9f);
    EXPECT_TRUE(climate->GetVisible());
    EXPECT_EQ(std::any_cast<TFullKlimData*>(climate->GetОбъект()), &record);

    // The two indexes choose which fields of the record are answered: here -26 for the coldest
    // five days and 204 days of heating. After the switch below the same adapter gives -29 and
    // 220, so the choice is made at each call and not when the adapter is created.
    b->project->ОбеспеченностьIndx = TKlObespechIndex::klОбесп092;
    b->project->ТемператураОтопительПериодаIndx = TKlTempProdolOtopPerIndex::klt8;
    EXPECT_DOUBLE_EQ(intf->GetТемпХолоднПятидневки(), -26);
    EXPECT_DOUBLE_EQ(intf->GetСредняяТемпХолодПятиДневки(), -26);
    EXPECT_EQ(intf->GetПродолжитОтопитПериода(), 204);
    // The field is a float, and -2.2f widened to double differs from -2.2 by about 5e-8. An exact
    // double comparison would fail, hence the tolerance.
    EXPECT_NEAR(intf->GetСредняяТемпОтопитПериода(), -2.2, 1e-6);

    b->project->ОбеспеченностьIndx = TKlObespechIndex::klОбесп098;
    b->project->ТемператураОтопительПериодаIndx = TKlTempProdolOtopPerIndex::klt10;
    EXPECT_DOUBLE_EQ(intf->GetТемпХолоднПятидневки(), -29);
    EXPECT_EQ(intf->GetПродолжитОтопитПериода(), 220);

    record.НаселенныйПункт = "Тверь";
    EXPECT_EQ(climate->GetНаселенныйПункт(), QStringLiteral("Тверь")) << "the adapter reads the current values";

    record.Коментарии = "из базы";
    TFullKlimData copy;
    // Fills a separate record through the interface alone, so a field can arrive here just by way
    // of a getter. The values include the renamed town and the remark set a moment ago.
    LoadFromIntf(copy, *climate);
    EXPECT_EQ(copy.НаселенныйПункт, QStringLiteral("Тверь"));
    EXPECT_EQ(copy.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098, -29);
    EXPECT_FLOAT_EQ(copy.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь, 4.9f);
    EXPECT_EQ(copy.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10, 220);
    EXPECT_EQ(copy.Коментарии, QStringLiteral("из базы"));
    EXPECT_TRUE(copy.Visible) << "the interface always says visible";
}

TEST_F(AdaptersTest, FloorsAboveGroundCountDistinctNumbersByTheirFirstFloor)
{
    struct Floor {
        int number;
        double otmetka;
    };
    struct Case {
        const char* what;
        std::vector<Floor> floors;
        int expected;
    };
    // A distinct number counts once, if the first floor bearing it is above ground; -0.5 is
    // already out and -0.4 is in. For the basement case, number 0 at -3.0 drops out while 1 and 2
    // count, giving 2. In the last case number 1 is met first at -3.0, so the later floor at level
    // 0 adds nothing and the answer is 0.
    const Case cases[] = {
        {"no floors", {}, 0},
        {"two floors numbered 1", {{1, 0}, {1, 3.0}}, 1},
        {"level -0.5 is below ground", {{1, -0.5}}, 0},
        {"level -0.4 is above ground", {{1, -0.4}}, 1},
        {"basement, then two floors", {{0, -3.0}, {1, 0}, {2, 3.0}}, 2},
        {"a number is judged by its first floor", {{1, -3.0}, {1, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture comes with floors of its own, so even the first case has to start by
        // removing them.
        b->project->Clear();
        for (const Floor& f : c.floors)
            addFloor(f.number, f.otmetka);
        EXPECT_EQ(b->project->GetInterface()->GetКоличествоНадземныхЭтажей(), c.expected);
        // The plain count takes duplicates and basements too: two floors numbered 1 give 2 here
        // but 1 above ground.
        EXPECT_EQ(b->project->GetInterface()->GetКоличествоЭтажей(), static_cast<int>(c.floors.size()));
    }
}

TEST_F(AdaptersTest, SectionDescriptionNamesTheLastFloorOfEachSection)
{
    struct Floor {
        double otmetka;
        std::vector<int> sections; // one room per entry
    };
    struct Case {
        const char* what;
        std::vector<Floor> floors;
        const char* expected;
    };
    // The figure for a section is the one-based position of the last floor with a room in it,
    // counted over all floors. In the basement case section 1 last appears on the third floor,
    // hence 3, although the basement's rooms are not read. The level limit is lower than in the
    // count above ground: -1.4 is still read, -1.5 is not.
    const Case cases[] = {
        {"no floors", {}, ""},
        {"the basement is a position but is not looked into", {{-3.0, {1}}, {0, {1, 2}}, {3.0, {1, 2}}},
            "Секция 1 этажей  3; Секция 2 этажей  3; "},
        {"sections in order of first appearance", {{0, {2, 1}}, {3.0, {2}}},
            "Секция 2 этажей  2; Секция 1 этажей  1; "},
        {"a floor without rooms still counts", {{0, {1}}, {3.0, {}}, {6.0, {1}}}, "Секция 1 этажей  3; "},
        {"level -1.5 is not looked into", {{-1.5, {1}}}, ""},
        {"level -1.4 is", {{-1.4, {4}}}, "Секция 4 этажей  1; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b->project->Clear();
        for (const Floor& f : c.floors) {
            // Every floor gets the number 1 on purpose: the expected 2s and 3s can then come just
            // from the position in the list, not from the floor number.
            TEtaj* floor = addFloor(1, f.otmetka);
            for (int section : f.sections)
                floor->СоздатьПомещение()->НомерСекции = section;
        }
        EXPECT_EQ(b->project->GetInterface()->GetОписаниеСекций(), QString::fromUtf8(c.expected));
    }

    b->project->Clear();
    for (int i = 0; i < 12; ++i)
        addFloor(i + 1, i * 3.0)->СоздатьПомещение()->НомерСекции = 10;
    // The floor position is padded to two characters, so 12 follows a single space where 3 follows
    // two. The section number is not padded.
    EXPECT_EQ(b->project->GetInterface()->GetОписаниеСекций(), QStringLiteral("Секция 10 этажей 12; "));
}

TEST_F(AdaptersTest, ConstructionListHoldsEachConstructionInUseOnceInOrderOfFirstUse)
{
    const std::shared_ptr<IВсеКонструкции> list = b->project->GetInterface()->GetКонструкции();
    std::vector<TOgragKonstr*> listed;
    for (int i = 0; i < list->GetКоличество(); ++i)
        listed.push_back(std::any_cast<TOgragKonstr*>(list->GetКонструкция(i)->GetОбъект()));
    // The order follows the tree walk: the living room's north wall, its window and the floor zone
    // come first, then the stair's door, then the bedroom's roof. The other walls and windows
    // reuse constructions already met and add nothing.
    EXPECT_EQ(listed, (std::vector<TOgragKonstr*> {b->wall, b->window, b->zone1, b->door, b->roof}));
    EXPECT_NE(b->project->GetInterface()->GetКонструкции(), list) << "a new list on every request";

    // A construction of the catalogue that no enclosure uses is not listed.
    b->addKonstr("Стена внутренняя", 1.0, 0, "");
    EXPECT_EQ(b->project->Конструкции()->GetКоличество(), 5);
}

TEST_F(AdaptersTest, ConstructionsNamedAlikeWithNearlyEqualResistancesAreListedOnce)
{
    b->project->Clear();
    // The two names differ in letter case alone and the resistances by 0.005, which is close
    // enough to be taken as one construction.
    TOgragKonstr* first = b->addKonstr("стена панельная", 2.5, 1.2, "");
    TOgragKonstr* second = b->addKonstr("СТЕНА ПАНЕЛЬНАЯ", 2.505, 1.2, "");
    TPomeshenie* room = b->project->ДобавитьЭтаж()->СоздатьПомещение();
    b->addEnclosure(room, first, 3, 3, "С");
    b->addEnclosure(room, second, 4, 3, "В");
    // Met again after the others, each still listed once and in the order first met.
    TOgragKonstr* roof = b->addKonstr("покрытие", 4.0, 0, "");
    b->addEnclosure(room, second, 2, 3, "Ю");
    b->addEnclosure(room, roof, 3, 4, "");
    b->addEnclosure(room, first, 1, 3, "З");
    b->addEnclosure(room, roof, 3, 4, "");

    const std::shared_ptr<IВсеКонструкции> list = b->project->Конструкции();
    // Six enclosures use three constructions, yet two entries result: the second panel folds into
    // the first. The entry refers to the object met first, so the second cannot be reached through
    // this list.
    ASSERT_EQ(list->GetКоличество(), 2);
    EXPECT_EQ(std::any_cast<TOgragKonstr*>(list->GetКонструкция(0)->GetОбъект()), first);
    EXPECT_EQ(std::any_cast<TOgragKonstr*>(list->GetКонструкция(1)->GetОбъект()), roof);
}

TEST_F(AdaptersTest, ConstructionSummariesAreSortedGroupedAndIndependentCopies)
{
    TOgragKonstr* panel = b->addKonstr("Стена наружная панельная", 2.8, 0, "Стены наружные");
    // An enclosure refers to its construction by number, so this turns the office's west wall from
    // brick into panel and gives the building two kinds of outer wall.
    b->officeWallW->SetnOgr(panel->nOgr);
    const std::shared_ptr<IПроект> project = b->project->GetInterface();
    project->РасчётРабочихПлощадейКонструкции();

    // Flattens a summary into "name | designation" lines, so that one comparison covers the
    // content, the order and the number of entries.
    const auto names = [](const std::shared_ptr<IМодифКонструцияЛист>& list) {
        QStringList result;
        for (int i = 0; i < list->GetКоличество(); ++i) {
            const auto item = list->GetЭлемент(i);
            result << item->GetНаименование() + " | " + item->GetОбозначение();
        }
        return result;
    };

    const std::shared_ptr<IМодифКонструцияЛист> byRo = project->GetВсеКонстрСортПоRo();
    // This summary keeps the outer walls apart, as their resistances differ (3.2 and 2.8), which
    // gives six entries. The one by name merges them into a single entry and has five. Index 4 is
    // an outer wall entry in both, which the checks below rely on.
    EXPECT_EQ(names(byRo),
        (QStringList {"входных дверей | дв1", "окон и балконных дверей | ок1", "покрытий | цок1", "пола по грунту | ",
            "стен наружных | ст1", "стен наружных | ст2"}));
    const std::shared_ptr<IМодифКонструцияЛист> byName = project->GetВсеКонстрСортПоИмени();
    EXPECT_EQ(names(byName),
        (QStringList {"входных дверей | дв1", "окон и балконных дверей | ок1", "покрытий | цок1", "пола по грунту | ",
            "стен наружных | ст1"}));
    // Both at once: the same lists, and copies of their own.
    const IПроект::TСводкиКонструкций both = project->GetСводкиКонструкций();
    EXPECT_EQ(names(both.поRo), names(byRo));
    EXPECT_EQ(names(both.поИмени), names(byName));
    EXPECT_NEAR(both.поИмени->GetЭлемент(4)->GetПлощадьРабочая(), 61.35, 1e-9);
    // Working areas and the summaries asked for from one walk: the same lists again.
    for (const auto& [поRo, поИмени] : {std::pair {true, true}, {true, false}, {false, true}, {false, false}}) {
        // The flags decide which summaries are built, and one not asked for comes back null. The
        // working areas are worked out in all four combinations, even when neither list is wanted.
        const IПроект::TСводкиКонструкций fused = project->РасчётРабочихПлощадейИСводки(поRo, поИмени);
        ASSERT_EQ(fused.поRo != nullptr, поRo);
        ASSERT_EQ(fused.поИмени != nullptr, поИмени);
        if (поRo) {
            EXPECT_EQ(names(fused.поRo), names(byRo));
        }
        if (поИмени) {
            EXPECT_EQ(names(fused.поИмени), names(byName));
        }
        // 48.6 is the sum of the five brick walls. If a pass added to the previous value instead
        // of starting from zero, the first round would already show 97.2.
        EXPECT_NEAR(b->wall->ПлощадьРабочая, 48.6, 1e-9) << "worked out afresh, not added up";
    }
    // Renaming an entry of one list must not show in the other: the two come from one call but
    // share no items.
    both.поИмени->GetЭлемент(4)->SetНаименование("изменено");
    EXPECT_EQ(names(both.поRo).at(4), QStringLiteral("стен наружных | ст1"));
    // Brick walls 15.75 + 9 + 7.2 + 6.9 + 9.75 and the panel wall 12.75, openings deducted.
    EXPECT_NEAR(byName->GetЭлемент(4)->GetПлощадьРабочая(), 61.35, 1e-9);
    // Here the 61.35 is split into 48.6 for brick and 12.75 for panel. Checking the sum keeps the
    // test independent of which of the two comes first.
    EXPECT_NEAR(byRo->GetЭлемент(4)->GetПлощадьРабочая() + byRo->GetЭлемент(5)->GetПлощадьРабочая(), 61.35, 1e-9);

    byName->GetЭлемент(4)->SetRo(99);
    byName->GetЭлемент(4)->SetНаименование("изменено");
    EXPECT_DOUBLE_EQ(b->wall->Ro(), 3.2) << "a summary is a copy";
    // A summary requested after the edit shows the original name, so changes to a copy reach
    // neither the model nor later summaries.
    EXPECT_EQ(names(project->GetВсеКонстрСортПоИмени()).at(4), QStringLiteral("стен наружных | ст1"));

    b->project->Clear();
    EXPECT_EQ(project->GetВсеКонстрСортПоRo()->GetКоличество(), 0);
    EXPECT_EQ(byName->GetЭлемент(4)->GetНаименование(), QStringLiteral("изменено")) << "copies outlive the model";
}

TEST_F(AdaptersTest, AProjectWithoutFloorsGivesEmptyAnswers)
{
    b->project->Clear();
    const std::shared_ptr<IПроект> intf = b->project->GetInterface();
    EXPECT_EQ(intf->GetКоличествоЭтажей(), 0);
    EXPECT_EQ(intf->GetКоличествоНадземныхЭтажей(), 0);
    EXPECT_TRUE(intf->GetОписаниеСекций().isEmpty());
    // Having no floors means an empty list, not null, so callers may ask for the count without a
    // check. The assertion stops the test here because the next line dereferences the list.
    ASSERT_NE(intf->GetКонструкции(), nullptr);
    EXPECT_EQ(intf->GetКонструкции()->GetКоличество(), 0);
    EXPECT_EQ(intf->GetВсеКонстрСортПоИмени()->GetКоличество(), 0);
}

// ---- A stale adapter raises instead of reading freed memory ----------------------

TEST_F(AdaptersTest, AConstructionDeletedWhileItsInterfaceIsHeld)
{
    // Holding the shared pointer keeps the adapter alive but not the construction behind it, which
    // is what lets the test call an adapter whose object is gone.
    const std::shared_ptr<IКонструкция> held = b->door->GetInterface();
    const std::shared_ptr<IОграждение> doorIntf = b->stairDoorS->GetInterface();
    // Establishes that the door has a construction beforehand; otherwise the null expected after
    // the removal would prove nothing.
    ASSERT_NE(doorIntf->GetКонструкция(), nullptr);
    const std::shared_ptr<IВсеКонструкции> list = b->project->Конструкции();

    ASSERT_TRUE(b->project->AllOgragKonstr()->Remove(b->door));

    EXPECT_THROW(held->GetName(), EZorvanException);
    EXPECT_THROW(held->GetОбъект(), EZorvanException);
    EXPECT_THROW(held->nAdivRoОсновнойЧасти(nullptr), EZorvanException);
    // Index 3 is the door, after wall, window and floor zone in order of first use.
    EXPECT_THROW(list->GetКонструкция(3)->GetRo(), EZorvanException) << "the list made before still holds it";
    // The two routes differ: an adapter of the deleted construction raises, while the enclosure,
    // which still exists, answers null and no longer counts as external.
    EXPECT_EQ(doorIntf->GetКонструкция(), nullptr) << "the enclosure now reads as without construction";
    EXPECT_FALSE(doorIntf->IsНаружное());
    // A list made now skips the enclosure left without a construction, so four of the five entries
    // remain.
    EXPECT_EQ(b->project->Конструкции()->GetКоличество(), 4);
}

TEST_F(AdaptersTest, ClearedFloorZonesLeaveTheRoomsEnclosureListAndTheirAdaptersRaise)
{
    const std::shared_ptr<IПомещение> room = b->living->GetInterface();
    // The north wall, the east wall and the floor zone. The window is not counted, because it
    // belongs to its wall and not to the room's list.
    ASSERT_EQ(room->GetКоличествоОграждений(), 3);
    const std::shared_ptr<IОграждение> zone = room->GetОграждение(2);
    ASSERT_EQ(std::any_cast<TOgragdenie*>(zone->GetОбъект()), b->livingFloorZone);

    b->living->PolRec()->ClaerZone(1);
    EXPECT_EQ(b->living->PolRec()->Zone1, nullptr);

    // This request also has an effect: it refreshes the enclosure list of the adapter already
    // held. It must therefore come before the count is checked, since the adapter otherwise
    // answers from the list it keeps.
    EXPECT_EQ(b->living->GetInterface(), room) << "the same adapter, refreshed";
    ASSERT_EQ(room->GetКоличествоОграждений(), 2);
    for (int i = 0; i < room->GetКоличествоОграждений(); ++i)
        EXPECT_NE(std::any_cast<TOgragdenie*>(room->GetОграждение(i)->GetОбъект()), b->livingFloorZone);
    EXPECT_THROW(zone->GetRazmerA(), EZorvanException);
    EXPECT_THROW(zone->GetКонструкция(), EZorvanException);
    // Refreshing the openings needs the enclosure itself, so it raises like the getters instead of
    // leaving an empty list.
    EXPECT_THROW(zone->ОбновитьСписокПроемов(), EZorvanException);
}

TEST_F(AdaptersTest, AdaptersOfADestroyedProjectRaise)
{
    // One adapter is taken at each level before the project goes, each reached through the one
    // above it.
    const std::shared_ptr<IПроект> project = b->project->GetInterface();
    const std::shared_ptr<IЭтаж> floor = project->GetЭтаж(0);
    const std::shared_ptr<IПомещение> room = floor->GetПомещение(0);
    const std::shared_ptr<IОграждение> wall = room->GetОграждение(0);
    const std::shared_ptr<IКонструкция> konstr = wall->GetКонструкция();
    const std::shared_ptr<IСекцияЗданияЛист> sections = project->GetСекцияЗданияЛист();

    // From here on the fixture's plain pointers, such as b->floor1, refer to objects that are gone
    // and must not be dereferenced; the checks below go through the adapters.
    b->project.reset();

    EXPECT_THROW(project->GetFilePoject(), EZorvanException);
    EXPECT_THROW(project->GetКонструкции(), EZorvanException);
    EXPECT_THROW(floor->GetКоличествоПомещений(), EZorvanException);
    EXPECT_THROW(room->GetName(), EZorvanException);
    EXPECT_THROW(room->ОбновитьСписокОграждений(), EZorvanException);
    EXPECT_THROW(wall->GetOrintir(), EZorvanException);
    EXPECT_THROW(konstr->GetRo(), EZorvanException);
    // The section list is the exception: it does not raise but reports itself as empty.
    EXPECT_EQ(sections->GetКоличество(), 0);
    // What an adapter kept for itself is still there.
    EXPECT_EQ(room->GetКоличествоОграждений(), 3);
    // Counting rooms raised above because the count is read from the floor, whereas the room
    // adapters sit in the floor adapter's own list and can still be handed out.
    EXPECT_EQ(floor->GetПомещение(0), room);
}

TEST_F(AdaptersTest, ARoomRemovedFromItsFloorRaisesThroughTheFloorAdapterMadeBefore)
{
    const std::shared_ptr<IЭтаж> floor = b->floor2->GetInterface();
    // The room is taken out through the tree element rather than through a method of the floor,
    // and the adapters have to notice that route as well.
    b->floor2->Element->Удалить(b->bedroom->Element);
    // The bedroom was the only room on this floor, so the live count drops to 0 while the list
    // inside the adapter keeps its one entry.
    EXPECT_EQ(floor->GetКоличествоПомещений(), 0);
    // Handing out the stored room adapter still works; it is the call to GetName on it that
    // raises, because the room behind it no longer exists.
    EXPECT_THROW(floor->GetПомещение(0)->GetName(), EZorvanException);
}

} // namespace
