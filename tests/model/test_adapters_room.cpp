// Rooms, enclosures and constructions through their interfaces: what each reader
// reads, when the lists are rebuilt, the external-wall count, the external test,
// n·A/Ro with its protocol lines, the repeat-free construction list and the
// coefficients n.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <vector>

#include "doubles.h"
#include "model/adapters.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "support/temp_env.h"

namespace {

using zorvan::test::RecordingProtocol;

// Checks the adapters of rooms, enclosures and constructions against the model objects behind
// them. The fixture makes a project with a floor and a room, its helpers add constructions and
// enclosures, and the tests compare interface results with model fields. Adapter lifetime runs
// through many of the tests: a room or enclosure can return the same adapter with refreshed
// contents, adding an enclosure gives the room a new one, and a construction gives a new one on
// request. Lists should therefore be read after asking the owner for its interface again. The
// class here is an empty result that serves as an object to attach.
class PlainResult : public IРезультаты {
public:
    void AddItem(std::shared_ptr<IРезультаты>) override { }
};

// GoogleTest builds a new fixture for each test, so constructions and enclosures never carry over
// from one test to another.
class RoomAdaptersTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        // The base setup runs first so that the project is created inside the isolated
        // environment.
        IsolatedEnvironment::SetUp();
        project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
        floor = project->ДобавитьЭтаж();
        room = floor->СоздатьПомещение();
    }

    // Makes a construction and passes its ownership to the project's list. The returned pointer
    // does not own it and is usable only while the project lives. Calling it twice with equal
    // arguments makes two separate objects.
    TOgragKonstr* konstr(const QString& name, double ro, double ru = 0, const QString& comment = {})
    {
        auto k = std::make_unique<TOgragKonstr>();
        k->Name = name;
        // SetRo also resets the accumulated areas of a construction, so a test that needs such
        // totals must fill them after this helper returns.
        k->SetRo(ro);
        k->Ru = ru;
        k->Comment = comment;
        return project->AllOgragKonstr()->AddOgr(std::move(k));
    }

    // Adds an enclosure to the given room, or to the fixture's room when no owner is passed.
    TOgragdenie* enclosure(TOgragKonstr* k, const QString& orintir, TPomeshenie* owner = nullptr)
    {
        // An enclosure refers to its construction by number within the project's list, not by
        // pointer; -1 stands for no construction.
        TOgragdenie* e = (owner ? owner : room)->ДобавитьОграждение(k ? k->nOgr : -1, project->AllOgragKonstr());
        e->SetOrintir(orintir);
        return e;
    }

    // The project owns the floor and the room, so the two raw pointers below must not be deleted
    // or used after it is reset.
    std::unique_ptr<TZorvan_Obj> project;
    TEtaj* floor = nullptr;
    TPomeshenie* room = nullptr;
};

TEST_F(RoomAdaptersTest, RoomReadersReadTheirOwnField)
{
    // The numeric values differ from one another, so a reader that returns a neighbouring field is
    // caught.
    room->SetNomer("12");
    room->Setname("Спальня");
    room->SetTipN(2);
    room->НомерСекции = 3;
    room->PoteriAdditional = 1.5;
    room->TeplopostAdditional = 2.5;
    room->PloshPola = 14.5;
    room->UchetTeplopostPola = true;
    room->KPrit = 0.7;
    room->KVit = 0.9;
    room->Davl = 11.5;
    room->Temper = 21;
    room->ObNeKomVozd = 33;

    const std::shared_ptr<IПомещение> intf = room->GetInterface();
    EXPECT_EQ(intf->GetNomer(), QStringLiteral("12"));
    EXPECT_EQ(intf->GetName(), QStringLiteral("Спальня"));
    EXPECT_EQ(intf->GetTypeName(), room->TypeName());
    // The type number 2 set above comes out as this enumerator.
    EXPECT_EQ(intf->GetТипНазначениеПомещения(), TТипНазначениеПомещения::тнпЖилое);
    EXPECT_EQ(intf->GetНомерСекции(), 3);
    EXPECT_DOUBLE_EQ(intf->GetPoteriAdditional(), 1.5);
    EXPECT_DOUBLE_EQ(intf->GetTeplopostAdditional(), 2.5);
    EXPECT_DOUBLE_EQ(intf->GetPloshPola(), 14.5);
    EXPECT_TRUE(intf->GetUchetTeplopostPola());
    EXPECT_DOUBLE_EQ(intf->GetKPrit(), 0.7);
    EXPECT_DOUBLE_EQ(intf->GetKVit(), 0.9);
    EXPECT_DOUBLE_EQ(intf->GetDavl(), 11.5);
    EXPECT_DOUBLE_EQ(intf->GetTemper(), 21);
    EXPECT_DOUBLE_EQ(intf->GetObNeKomVozd(), 33);
    // The three reserve readers have no counterpart among the fields set above and answer with
    // true, 0 and 0.
    EXPECT_TRUE(intf->GetРезервБулево());
    EXPECT_DOUBLE_EQ(intf->GetРезервЧисло(), 0);
    EXPECT_EQ(intf->GetРезервЦелое(), 0);
    // Stays empty although the room has a name; the name is available through GetName.
    EXPECT_TRUE(intf->GetНаименование().isEmpty());
    // any_cast needs the exact type and throws on a different one, so this checks the stored
    // pointer type as well as the identity of the floor.
    EXPECT_EQ(std::any_cast<TEtaj*>(intf->GetЭтаж()->GetОбъект()), floor);

    // Built on its own and not by a floor, so there is no parent to report.
    TPomeshenie loose;
    EXPECT_EQ(loose.GetInterface()->GetЭтаж(), nullptr) << "a room outside a floor";
}

TEST_F(RoomAdaptersTest, EnclosureListAndItsBounds)
{
    // Taken before any enclosure exists and held to the end, so the later comparison is between
    // two live adapters.
    const std::shared_ptr<IПомещение> empty = room->GetInterface();
    EXPECT_EQ(empty->GetКоличествоОграждений(), 0);
    EXPECT_EQ(empty->GetКоличествоНаружныхСтен(), 0);
    EXPECT_EQ(empty->GetОграждение(0), nullptr);

    TOgragKonstr* wall = konstr("Стена", 3);
    TOgragdenie* north = enclosure(wall, "С");
    TOgragdenie* east = enclosure(wall, "В");
    const std::shared_ptr<IПомещение> intf = room->GetInterface();
    EXPECT_NE(intf, empty) << "adding an enclosure releases the adapter";
    ASSERT_EQ(intf->GetКоличествоОграждений(), 2);
    // Indexes follow the order in which the enclosures were added.
    EXPECT_EQ(std::any_cast<TOgragdenie*>(intf->GetОграждение(0)->GetОбъект()), north);
    EXPECT_EQ(std::any_cast<TOgragdenie*>(intf->GetОграждение(1)->GetОбъект()), east);
    // Both a negative index and one equal to the count give null here; an enclosure's list of
    // openings treats a negative index differently.
    EXPECT_EQ(intf->GetОграждение(-1), nullptr);
    EXPECT_EQ(intf->GetОграждение(2), nullptr);
    EXPECT_EQ(empty->GetКоличествоОграждений(), 0) << "the released adapter keeps its own list";
}

TEST_F(RoomAdaptersTest, RemovingAnEnclosureOrAnOpeningRefreshesTheSameAdapter)
{
    TOgragKonstr* wall = konstr("Стена", 3);
    TOgragdenie* north = enclosure(wall, "С");
    enclosure(wall, "В");
    // An opening is a TOgragdenie too, created by the wall and not by the room.
    TOgragdenie* window = north->СоздатьПроем();
    // Requested after the enclosures are in place, because adding another one would release this
    // adapter and the identity checks below would fail.
    const std::shared_ptr<IПомещение> intf = room->GetInterface();
    const auto result = std::make_shared<PlainResult>();
    // The result serves as a marker: it is attached to the adapter and must still be there after
    // both removals.
    intf->SetРезультаты(result);
    ASSERT_EQ(intf->GetОграждение(0)->GetКоличествоПроемов(), 1);

    // Removal goes through the parent's Element, first for the opening under its wall and later
    // for the wall under its room.
    north->Element->Удалить(window->Element);
    // The room is asked again before the count is read, so the test does not claim that a held
    // adapter updates without a request.
    EXPECT_EQ(room->GetInterface(), intf);
    EXPECT_EQ(intf->GetОграждение(0)->GetКоличествоПроемов(), 0);

    room->Element->Удалить(north->Element);
    EXPECT_EQ(room->GetInterface(), intf);
    EXPECT_EQ(intf->GetКоличествоОграждений(), 1);
    EXPECT_EQ(room->GetInterface()->GetРезультаты(), result) << "the result attached to the room survives";
}

TEST_F(RoomAdaptersTest, AChangedOrientationIsNoticedAndTheMarksAreCleared)
{
    TOgragKonstr* wall = konstr("Стена", 3);
    TOgragdenie* north = enclosure(wall, "С");
    TOgragdenie* window = north->СоздатьПроем();
    window->SetOrintir("С");
    // The orientations set above do not show up as marks, because building the lists on this
    // request ends by clearing them.
    const std::shared_ptr<IПомещение> intf = room->GetInterface();
    const std::shared_ptr<IОграждение> wallIntf = intf->GetОграждение(0);
    EXPECT_TRUE(wallIntf->GetИзменилось().empty()) << "a rebuild clears the marks";

    // The setter does two things: it writes the orientation to the model and leaves a mark that
    // lasts until the room's interface is next requested.
    wallIntf->SetOrintir("СВ");
    EXPECT_TRUE(wallIntf->GetИзменилось().contains(TИзмененияПараметры::оОриентация));
    EXPECT_EQ(north->Orintir(), QStringLiteral("СВ"));

    EXPECT_EQ(room->GetInterface(), intf);
    // Read through the pointer taken earlier, which shows that the rebuild cleared the marks on
    // the same enclosure adapter.
    EXPECT_TRUE(wallIntf->GetИзменилось().empty());
    EXPECT_FALSE(wallIntf->GetПроем(0)->GetИзменилось().contains(TИзмененияПараметры::оОриентация));
}

// The count is 1 if there is a non-blank orientation, plus 1 for each pair of enclosures whose
// non-blank orientations differ. It is therefore not the number of distinct directions: three
// different ones make three pairs and give 4.
TEST_F(RoomAdaptersTest, ExternalWallsCountFirstOrientationAndEveryDifferingPair)
{
    struct Case {
        std::vector<const char*> orientations;
        int expected;
    };
    // For С, С, В the first orientation gives 1 and В differs from both others, so the total is 3.
    // Blank entries are skipped and form no pairs, which is why С, blank, С gives 1. A trailing
    // space makes two orientations differ.
    const Case cases[] = {
        {{}, 0}, {{"С"}, 1}, {{"С", "С", "В"}, 3}, {{"С", "В"}, 2}, {{"С", "В", "Ю"}, 4}, {{"", " ", "\t"}, 0},
        {{"С", "", "С"}, 1}, {{"", "З"}, 1}, {{"С", "С "}, 2}, // compared untrimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.orientations));
        // A new room per case, since enclosures left from the previous case would add to the
        // count.
        TPomeshenie* r = floor->СоздатьПомещение();
        for (const char* orientation : c.orientations)
            enclosure(nullptr, QString::fromUtf8(orientation), r);
        // The enclosures have no construction and are still counted, although IsНаружное is false
        // for such an enclosure. The count depends on the orientation text here.
        EXPECT_EQ(r->GetInterface()->GetКоличествоНаружныхСтен(), c.expected);
    }
}

TEST_F(RoomAdaptersTest, OpeningsOfAnEnclosure)
{
    TOgragKonstr* wall = konstr("Стена", 3);
    TOgragdenie* north = enclosure(wall, "С");
    const std::shared_ptr<IОграждение> intf = north->GetInterface();
    EXPECT_EQ(intf->GetКоличествоПроемов(), 0);
    EXPECT_EQ(intf->GetПроем(0), nullptr);
    // A negative index raises, while one past the end returns null, so callers have to allow for
    // both outcomes.
    EXPECT_THROW(intf->GetПроем(-1), zorvan::ArgumentOutOfRange);

    TOgragdenie* window = north->СоздатьПроем();
    EXPECT_EQ(intf->GetКоличествоПроемов(), 0) << "until the enclosure is asked again";
    // This call both checks that the adapter is the same and refreshes its openings; without it
    // the count below would still be 0.
    EXPECT_EQ(north->GetInterface(), intf);
    ASSERT_EQ(intf->GetКоличествоПроемов(), 1);
    EXPECT_EQ(std::any_cast<TOgragdenie*>(intf->GetПроем(0)->GetОбъект()), window);
    EXPECT_EQ(intf->GetПроем(1), nullptr);
    // An opening reports the room of its wall, not the wall itself.
    EXPECT_EQ(intf->GetПроем(0)->GetПомещение(), room->GetInterface());

    EXPECT_DOUBLE_EQ(intf->GetВысотаДоВытяжнШахтыСекции(), 0);
    intf->SetВысотаДоВытяжнШахтыСекции(24.5);
    // The height survives the second request because the enclosure returns the same adapter. It
    // would be lost with a new one.
    EXPECT_DOUBLE_EQ(north->GetInterface()->GetВысотаДоВытяжнШахтыСекции(), 24.5) << "kept with the adapter";
}

TEST_F(RoomAdaptersTest, EnclosureReadersAndSetters)
{
    TOgragKonstr* wall = konstr("Стена", 3);
    TOgragKonstr* other = konstr("Стена панельная", 2.5);
    TOgragdenie* e = enclosure(wall, "Ю");
    e->RazmerA = 4.5;
    e->RazmerB = 2.7;
    e->PopKoef = 0.9;
    const std::shared_ptr<IОграждение> intf = e->GetInterface();
    EXPECT_DOUBLE_EQ(intf->GetRazmerA(), 4.5);
    EXPECT_DOUBLE_EQ(intf->GetRazmerB(), 2.7);
    EXPECT_DOUBLE_EQ(intf->GetPopKoef(), 0.9);
    EXPECT_EQ(intf->GetOrintir(), QStringLiteral("Ю"));
    EXPECT_EQ(intf->GetnOgr(), wall->nOgr);
    EXPECT_EQ(intf->GetКонструкция()->GetName(), QStringLiteral("Стена"));
    EXPECT_TRUE(intf->GetНаименование().isEmpty());

    // Changing the number rebinds the enclosure in the model, and the construction is looked up
    // again, so the held adapter shows the new one at once.
    intf->SetnOgr(other->nOgr);
    EXPECT_EQ(e->nOgr(), other->nOgr);
    EXPECT_EQ(intf->GetКонструкция()->GetName(), QStringLiteral("Стена панельная"));
    // Nothing is compared; the call just has to return without an exception.
    intf->Зарезервировано();
}

TEST_F(RoomAdaptersTest, AnEnclosureWithoutConstructionIsNothingInParticular)
{
    // The temporary pointer is not kept, but the room owns the enclosure, so the adapter still has
    // a live object behind it.
    const std::shared_ptr<IОграждение> intf = enclosure(nullptr, "С")->GetInterface();
    EXPECT_EQ(intf->GetКонструкция(), nullptr);
    EXPECT_FALSE(intf->IsНаружное()) << "even with an orientation";
    EXPECT_FALSE(intf->IsОстекление());
    EXPECT_FALSE(intf->IsПерекрытие());
    EXPECT_FALSE(intf->IsПокрытие());
}

TEST_F(RoomAdaptersTest, KindsOfAnEnclosureFromItsConstruction)
{
    // The four flags are independent: a slab can also be external, and a roof is not reported as a
    // slab.
    struct Case {
        const char* name;
        const char* comment;
        const char* orientation;
        bool external, glazing, slab, roof;
    };
    // A non-blank orientation makes a wall external, and two spaces do not count as one. Without
    // an orientation the text decides: нар in the comment is enough, and so is "над проездом" in
    // the name or the comment, but "над подвалом" is not. Перекрытие is recognised with a capital
    // or a small letter.
    const Case cases[] = {
        {"Стена кирпичная", "", "С", true, false, false, false},
        {"Стена кирпичная", "", "  ", false, false, false, false},
        {"Стена кирпичная", "нар", "", true, false, false, false},
        {"Стена", "стена наружная", "", true, false, false, false},
        {"Перекрытие над проездом", "", "", true, false, true, false},
        {"Перекрытие", "над проездом", "", true, false, true, false},
        {"перекрытие над подвалом", "", "", false, false, true, false},
        {"Стена внутренняя", "", "", false, false, false, false},
        {"остекление лоджии", "", "З", true, true, false, false},
        {"покрытие совмещенное", "", "", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.comment + " / " + c.orientation);
        // The enclosures pile up in one room, which does no harm because a case reads just the
        // adapter of its own enclosure.
        TOgragdenie* e = enclosure(
            konstr(QString::fromUtf8(c.name), 2, 0, QString::fromUtf8(c.comment)), QString::fromUtf8(c.orientation));
        const std::shared_ptr<IОграждение> intf = e->GetInterface();
        EXPECT_EQ(intf->IsНаружное(), c.external);
        EXPECT_EQ(intf->IsОстекление(), c.glazing);
        EXPECT_EQ(intf->IsПерекрытие(), c.slab);
        EXPECT_EQ(intf->IsПокрытие(), c.roof);
    }
}

// ---- Constructions ---------------------------------------------------------------

TEST_F(RoomAdaptersTest, ConstructionReadersAndSettersReachTheirOwnField)
{
    TOgragKonstr* k = konstr("Стена наружная", 3.2, 0.4, "Стены");
    k->Tau = 0.8;
    k->K = 0.31;
    k->Используется = true;
    k->RoФакт = 3.1;
    // Set after the helper has called SetRo, and used further down to tell a plain field write
    // from the construction's own setter.
    k->enOgrItog.SummS_poln = 50;
    const std::shared_ptr<IКонструкция> intf = k->GetInterface();
    EXPECT_EQ(intf->GetName(), QStringLiteral("Стена наружная"));
    EXPECT_EQ(intf->GetComment(), QStringLiteral("Стены"));
    EXPECT_EQ(intf->GetnOgr(), k->nOgr);
    EXPECT_DOUBLE_EQ(intf->GetRo(), 3.2);
    EXPECT_DOUBLE_EQ(intf->GetRu(), 0.4);
    EXPECT_DOUBLE_EQ(intf->GetTau(), 0.8);
    EXPECT_DOUBLE_EQ(intf->GetK(), 0.31);
    EXPECT_TRUE(intf->GetИспользуется());
    EXPECT_DOUBLE_EQ(intf->GetRoФакт(), 3.1);
    EXPECT_FALSE(intf->GetВнутрение());
    EXPECT_EQ(intf->GetРезультаты(), nullptr);
    // The setter accepts the object and drops it, so the reader still returns null. A room, in
    // contrast, keeps its result.
    intf->SetРезультаты(std::make_shared<PlainResult>());
    EXPECT_EQ(intf->GetРезультаты(), nullptr) << "a construction carries no result";

    using Set = void (IКонструкция::*)(double);
    using Get = double (IКонструкция::*)();
    // Pairs a setter and getter with the model field they must reach. The field is compared too,
    // because accessors sharing a wrong field would agree with each other.
    struct Field {
        const char* name;
        Set set;
        Get get;
        double TOgragKonstr::*field;
    };
    const Field fields[] = {
        {"ПлощадьФактическая", &IКонструкция::SetПлощадьФактическая, &IКонструкция::GetПлощадьФактическая,
            &TOgragKonstr::ПлощадьФактическая},
        {"ПлощадьРабочая", &IКонструкция::SetПлощадьРабочая, &IКонструкция::GetПлощадьРабочая,
            &TOgragKonstr::ПлощадьРабочая},
        {"ПлощадьЛКиЛЛУ", &IКонструкция::SetПлощадьЛКиЛЛУ, &IКонструкция::GetПлощадьЛКиЛЛУ,
            &TOgragKonstr::ПлощадьЛКиЛЛУ},
        {"RoФакт", &IКонструкция::SetRoФакт, &IКонструкция::GetRoФакт, &TOgragKonstr::RoФакт},
        {"NТехничПомещЛЛУ", &IКонструкция::SetNТехничПомещЛЛУ, &IКонструкция::GetNТехничПомещЛЛУ,
            &TOgragKonstr::NТехничПомещЛЛУ},
        {"NПодвальнойЧасти", &IКонструкция::SetNПодвальнойЧасти, &IКонструкция::GetNПодвальнойЧасти,
            &TOgragKonstr::NПодвальнойЧасти},
        {"NОсновнойЧастиЗдания", &IКонструкция::SetNОсновнойЧастиЗдания, &IКонструкция::GetNОсновнойЧастиЗдания,
            &TOgragKonstr::NОсновнойЧастиЗдания},
        {"ПлощадьОсновнойЧастиЗдания", &IКонструкция::SetПлощадьОсновнойЧастиЗдания,
            &IКонструкция::GetПлощадьОсновнойЧастиЗдания, &TOgragKonstr::ПлощадьОсновнойЧастиЗдания},
        {"ПлощадьТехничПомещЛЛУ", &IКонструкция::SetПлощадьТехничПомещЛЛУ, &IКонструкция::GetПлощадьТехничПомещЛЛУ,
            &TOgragKonstr::ПлощадьТехничПомещЛЛУ},
        {"ПлощадьПодвальнойЧасти", &IКонструкция::SetПлощадьПодвальнойЧасти, &IКонструкция::GetПлощадьПодвальнойЧасти,
            &TOgragKonstr::ПлощадьПодвальнойЧасти},
    };
    // Values run 11.25, 12.5 and upwards, so no row can pass on a value left by an earlier one.
    double value = 10;
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        value += 1.25;
        ((*intf).*f.set)(value);
        EXPECT_DOUBLE_EQ(k->*f.field, value);
        EXPECT_DOUBLE_EQ(((*intf).*f.get)(), value);
    }
    // The total of 50 outlives the whole table, so these setters assign the fields without the
    // reset that SetRo brings.
    EXPECT_DOUBLE_EQ(k->enOgrItog.SummS_poln, 50) << "the plain setters bypass the construction's own";

    intf->SetRo(2.9);
    EXPECT_DOUBLE_EQ(k->Ro(), 2.9);
    // Anyone changing Ro through the interface also clears the accumulated area, so totals have to
    // be gathered after Ro is set.
    EXPECT_DOUBLE_EQ(k->enOgrItog.SummS_poln, 0) << "SetRo goes through the construction's setter";

    // The 4.4 does not come back: the reader answers with the current Ro, 2.9, for a construction
    // without layers.
    intf->SetRoНормир(4.4);
    EXPECT_DOUBLE_EQ(intf->GetRoНормир(), 2.9) << "without layers the normative resistance is Ro";
}

TEST_F(RoomAdaptersTest, DesignationsLiveInTheAdapterANewOneStartsEmpty)
{
    TOgragKonstr* k = konstr("Стена", 3);
    const std::shared_ptr<IКонструкция> first = k->GetInterface();
    first->SetОбозначениеRo("Rст");
    first->SetОбозначениеA("Aст");
    EXPECT_EQ(first->GetОбозначениеRo(), QStringLiteral("Rст"));
    EXPECT_EQ(first->GetОбозначениеA(), QStringLiteral("Aст"));
    const std::shared_ptr<IКонструкция> second = k->GetInterface();
    // The first adapter is still held, so the two addresses can be compared. The designations stay
    // with the first one and are not written to the construction.
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->GetОбозначениеRo().isEmpty());
    EXPECT_TRUE(second->GetОбозначениеA().isEmpty());
    // The adapters differ but stand over the same construction.
    EXPECT_EQ(std::any_cast<TOgragKonstr*>(second->GetОбъект()), k);
}

TEST_F(RoomAdaptersTest, NADivRoWithItsProtocolLineAndThresholds)
{
    using NAdivRo = double (IКонструкция::*)(std::shared_ptr<IZorvanAddToProtocol>);
    // One case picks a part of the building by member pointer and gives the inputs, the expected
    // quotient and the exact protocol line.
    struct Case {
        const char* what;
        double ro, n, a;
        NAdivRo part;
        double expected;
        const char* line; // nullptr: no line
    };
    // The main part gives 1 * 10 / 2 = 5. With Ro 0.01 the quotient would be 1000, yet the result
    // is 0, and an area of 0.1 also gives 0 instead of 0.05. A result of exactly 0.1 is returned
    // but not logged, so the limit for the line is separate from those for the inputs.
    const Case cases[] = {
        {"main part", 2, 1, 10, &IКонструкция::nAdivRoОсновнойЧасти, 5,
            "n*(Aф/Ro) Фрагмент теплозащ. оболочки Стена в основной части здания: 1,00 * 10,00 / 2,00 = 5,00"},
        {"technical rooms and stair nodes", 2, 0.5, 4, &IКонструкция::nAdivRoТехничПомещЛЛУ, 1,
            "n*(Aф/Ro) Фрагмент теплозащ. оболочки Стена в помещениях ЛЛУ: 0,50 * 4,00 / 2,00 = 1,00"},
        {"basement", 4, 0.25, 8, &IКонструкция::nAdivRoПодвальнойЧасти, 0.5,
            "n*(Aф/Ro) Фрагмент теплозащ. оболочки Стена в подвальной части здания: 0,25 * 8,00 / 4,00 = 0,50"},
        {"Ro 0.01", 0.01, 1, 10, &IКонструкция::nAdivRoОсновнойЧасти, 0, nullptr},
        {"Ro 0", 0, 1, 10, &IКонструкция::nAdivRoПодвальнойЧасти, 0, nullptr},
        {"A 0.1", 2, 1, 0.1, &IКонструкция::nAdivRoТехничПомещЛЛУ, 0, nullptr},
        {"result exactly 0.1", 2, 1, 0.2, &IКонструкция::nAdivRoОсновнойЧасти, 0.1, nullptr},
        {"n 0", 2, 0, 10, &IКонструкция::nAdivRoПодвальнойЧасти, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOgragKonstr* k = konstr("Стена", c.ro);
        // All three parts get the same n and area, so the numbers do not depend on the part; the
        // wording of the protocol line is what tells them apart.
        k->NОсновнойЧастиЗдания = k->NПодвальнойЧасти = k->NТехничПомещЛЛУ = c.n;
        k->ПлощадьОсновнойЧастиЗдания = k->ПлощадьПодвальнойЧасти = k->ПлощадьТехничПомещЛЛУ = c.a;
        const std::shared_ptr<IКонструкция> intf = k->GetInterface();
        // A fresh protocol per case, because the whole list of lines is compared and must hold one
        // line or none.
        auto protocol = std::make_shared<RecordingProtocol>();
        EXPECT_DOUBLE_EQ(((*intf).*c.part)(protocol), c.expected);
        EXPECT_EQ(protocol->lines, c.line ? QStringList {QString::fromUtf8(c.line)} : QStringList());
        // The protocol is optional: with null the same number is returned.
        EXPECT_DOUBLE_EQ(((*intf).*c.part)(nullptr), c.expected);
    }
}

// ---- The list of constructions ---------------------------------------------------

TEST_F(RoomAdaptersTest, ListAddsEachConstructionOnce)
{
    struct Case {
        const char* what;
        const char* name2;
        double ro2, ru2;
        int expectedIndex;
    };
    // Two constructions count as one when their names match regardless of letter case and both Ro
    // and Ru are close. A difference of 0.005 is still the same construction, while 0.02 makes a
    // second entry.
    const Case cases[] = {
        {"letter case and Ro 2.505", "СТЕНА ПАНЕЛЬНАЯ", 2.505, 1.2, 0},
        {"Ru 1.205", "стена панельная", 2.5, 1.205, 0},
        {"Ro 2.52", "стена панельная", 2.52, 1.2, 1},
        {"Ru 1.22", "стена панельная", 2.5, 1.22, 1},
        {"another name", "стена панельная утепленная", 2.5, 1.2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TВсеКонструкцииIntf list;
        EXPECT_EQ(list.Добавить(konstr("стена панельная", 2.5, 1.2)->GetInterface()), 0);
        // The helper makes a separate object, so a repeat is recognised by its values and not by
        // its address. Добавить then returns the index of the entry already there.
        EXPECT_EQ(list.Добавить(konstr(QString::fromUtf8(c.name2), c.ro2, c.ru2)->GetInterface()), c.expectedIndex);
        EXPECT_EQ(list.GetКоличество(), c.expectedIndex + 1);
    }

    TВсеКонструкцииIntf list;
    // Null is refused with -1 and leaves the list empty.
    EXPECT_EQ(list.Добавить(nullptr), -1);
    EXPECT_EQ(list.GetКоличество(), 0);
    EXPECT_EQ(list.GetКонструкция(0), nullptr);
    EXPECT_EQ(list.GetКонструкция(-1), nullptr);
    EXPECT_EQ(list.GetНаименование(), QStringLiteral("TВсеКонструкцииIntf - нет GetElementId"));
    EXPECT_EQ(list.GetРезультаты(), nullptr);
    const std::shared_ptr<IКонструкция> wall = konstr("Стена", 3)->GetInterface();
    list.Добавить(wall);
    // The list exposes a pointer to a vector of adapters, and the cast has to name that type
    // exactly, const included.
    const auto* held = std::any_cast<const std::vector<std::shared_ptr<IКонструкция>>*>(list.GetОбъект());
    ASSERT_EQ(held->size(), 1u);
    // The adapter that was passed in is stored itself, not a new one over the same construction.
    EXPECT_EQ(held->front(), wall);
}

TEST_F(RoomAdaptersTest, CoefficientsNAndTheSumOverExternalConstructions)
{
    TOgragKonstr* outer = konstr("Стена наружная", 2);
    TOgragKonstr* inner = konstr("Стена внутренняя", 1);
    // Both constructions get the same areas and the same starting coefficient, so any difference
    // afterwards comes from one being external and the other not.
    for (TOgragKonstr* k : {outer, inner}) {
        k->ПлощадьОсновнойЧастиЗдания = 40;
        k->ПлощадьТехничПомещЛЛУ = 20;
        k->ПлощадьПодвальнойЧасти = 10;
        k->NТехничПомещЛЛУ = 7; // overwritten below
    }
    TВсеКонструкцииIntf list;
    list.Добавить(outer->GetInterface());
    list.Добавить(inner->GetInterface());

    // Outside -26, basement 5, inside 20, stairwell 16: aT1..aT4 in the order the
    // passport passes them.
    list.УстановитьКоэфN(5, 20, 16, -26);
    EXPECT_DOUBLE_EQ(outer->NОсновнойЧастиЗдания, 1);
    // With aT2 = 20, aT3 = 16 and aT4 = -26 this is (16 + 26) / (20 + 26) = 42/46.
    EXPECT_DOUBLE_EQ(outer->NТехничПомещЛЛУ, 42.0 / 46.0);
    // Here the numerator is aT2 - aT1, so (20 - 5) / (20 + 26) = 15/46.
    EXPECT_DOUBLE_EQ(outer->NПодвальнойЧасти, 15.0 / 46.0);
    EXPECT_DOUBLE_EQ(inner->NОсновнойЧастиЗдания, 1) << "interior constructions keep 0, 0, 1";
    // The 7 assigned earlier is gone: interior constructions are written too, not skipped.
    // Coefficients set by hand do not survive this call.
    EXPECT_DOUBLE_EQ(inner->NТехничПомещЛЛУ, 0);
    EXPECT_DOUBLE_EQ(inner->NПодвальнойЧасти, 0);

    // Only the external construction counts: 40·1/2 + 20·42/46/2 + 10·15/46/2.
    EXPECT_DOUBLE_EQ(list.СуммаnAdivRo(), 20 + 20 * 42.0 / 46.0 / 2 + 10 * 15.0 / 46.0 / 2);

    // aT2 - aT4 is now 0. The coefficients become 1, 0, 0 instead of a quotient, and the 42/46 and
    // 15/46 of the previous call are replaced.
    list.УстановитьКоэфN(5, 20, 16, 20);
    EXPECT_DOUBLE_EQ(outer->NОсновнойЧастиЗдания, 1) << "aT2 equal to aT4 divides by nothing";
    EXPECT_DOUBLE_EQ(outer->NТехничПомещЛЛУ, 0);
    EXPECT_DOUBLE_EQ(outer->NПодвальнойЧасти, 0);
    // Just the main part is left: 1 * 40 / 2 = 20. The interior wall would have added 1 * 40 / 1 =
    // 40 if it were counted.
    EXPECT_DOUBLE_EQ(list.СуммаnAdivRo(), 20);

    // An empty list sums to 0 and needs no coefficients set beforehand.
    EXPECT_DOUBLE_EQ(TВсеКонструкцииIntf().СуммаnAdivRo(), 0);
}

} // namespace
