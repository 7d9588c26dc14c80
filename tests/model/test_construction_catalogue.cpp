// The construction catalogue: numbering, look-ups and removal, the kinds of a
// construction, the working areas and summary totals gathered from the building,
// and the grouped, numbered lists of the passport tables.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "layers/enclosure_heat_calc.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/errors.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

namespace {

using zorvan::test::BuildingFixture;
using TСортКонструкция = TСортКонструкцииЛист::TСортКонструкция;

constexpr double kEps = 1e-9;

std::unique_ptr<TOgragKonstr> makeKonstr(
    const QString& name, double ro, double ru = 0, const QString& comment = {}, int number = -1)
{
    auto konstr = std::make_unique<TOgragKonstr>();
    konstr->Name = name;
    konstr->SetRo(ro);
    konstr->Ru = ru;
    konstr->Comment = comment;
    konstr->nOgr = number;
    return konstr;
}

// ---- The catalogue ---------------------------------------------------------------

TEST(ConstructionCatalogue, AddOgrNumbersFromTheCounterAndSkipsTakenNumbers)
{
    TAllOgragKonstr catalogue;
    EXPECT_EQ(catalogue.AddOgr(makeKonstr("a", 1))->nOgr, 0);
    EXPECT_EQ(catalogue.AddOgr(makeKonstr("b", 1))->nOgr, 1);
    EXPECT_EQ(catalogue.AddOgr(makeKonstr("c", 1))->nOgr, 2);
    EXPECT_EQ(catalogue.AddOgr(makeKonstr("d", 1, 0, {}, 1))->nOgr, 3) << "number 1 is taken: renumbered";
    EXPECT_EQ(catalogue.NOgrCount, 4);

    // A free number is kept and leaves the counter alone ...
    EXPECT_EQ(catalogue.AddOgr(makeKonstr("e", 1, 0, {}, 5))->nOgr, 5);
    EXPECT_EQ(catalogue.NOgrCount, 4);
    EXPECT_EQ(catalogue.AddOgr(makeKonstr("f", 1))->nOgr, 4);
    // ... so the counter may point at a taken number, which is skipped.
    EXPECT_EQ(catalogue.AddOgr(makeKonstr("g", 1))->nOgr, 6);
    EXPECT_EQ(catalogue.NOgrCount, 7);

    ASSERT_EQ(catalogue.Count(), 7);
    const char* texts[] = {"0", "1", "2", "3", "5", "4", "6"};
    for (int i = 0; i < catalogue.Count(); ++i)
        EXPECT_EQ(catalogue.Strings(i), QString::fromUtf8(texts[i])) << "entry " << i;
    EXPECT_EQ(catalogue.Items(7), nullptr);
    EXPECT_EQ(catalogue.Strings(-1), QString());

    EXPECT_EQ(catalogue.AddOgr(nullptr), nullptr);
    EXPECT_EQ(catalogue.Count(), 7);
    EXPECT_EQ(catalogue.NOgrCount, 7);
}

TEST(ConstructionCatalogue, LookUps)
{
    TAllOgragKonstr catalogue;
    TOgragKonstr* brick = catalogue.AddOgr(makeKonstr("Стена кирпичная", 3.0, 1.0));
    TOgragKonstr* window = catalogue.AddOgr(makeKonstr("Окно ПВХ", 0.54, 0.56));
    // Another construction that arrives with the number of the first one in its entry
    // text would be renumbered; SeekOgrN finds by the construction's own number.
    EXPECT_EQ(catalogue.SeekOgrN(0), brick);
    EXPECT_EQ(catalogue.SeekOgrN(1), window);
    EXPECT_EQ(catalogue.SeekOgrN(2), nullptr);
    EXPECT_EQ(catalogue.SeekOgrN(-1), nullptr);

    struct Case {
        const char* name;
        double ro, ru;
        TOgragKonstr* expected;
    };
    const Case cases[] = {
        {"кирпич", 3.0, 1.0, brick}, // part of the name, any case
        {"СТЕНА", 3.005, 0.995, brick}, // Ro and Ru within 0.01
        {"Стена", 3.02, 1.0, nullptr}, // Ro 0.02 away
        {"Стена", 3.0, 1.02, nullptr}, // Ru 0.02 away
        {"Окно", 3.0, 1.0, nullptr}, // the name does not fit the resistances
        {"", 3.0, 1.0, nullptr}, // an empty name is contained in nothing
        {"окно пвх", 0.54, 0.56, window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(catalogue.SeekOgrRoRu(QString::fromUtf8(c.name), c.ro, c.ru), c.expected);
    }
}

TEST(ConstructionCatalogue, RemoveAndClearDestroyConstructions)
{
    TZorvan_Obj project(nullptr, nullptr);
    TAllOgragKonstr& catalogue = *project.AllOgragKonstr();
    TOgragKonstr* wall = catalogue.AddOgr(makeKonstr("Стена", 3.0));
    TOgragKonstr* window = catalogue.AddOgr(makeKonstr("Окно", 0.5));
    TPomeshenie* room = project.ДобавитьЭтаж()->СоздатьПомещение();
    TOgragdenie* enclosure = room->ДобавитьОграждение(wall->nOgr, &catalogue);
    enclosure->SetOgragKonstr(wall); // bound directly, never looked up again
    ASSERT_EQ(enclosure->OgragKonstr(), wall);

    TOgragKonstr foreign;
    EXPECT_FALSE(catalogue.Remove(&foreign));
    EXPECT_EQ(catalogue.Count(), 2);

    EXPECT_TRUE(catalogue.Remove(wall));
    EXPECT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(catalogue.Items(0), window);
    EXPECT_EQ(enclosure->OgragKonstr(), nullptr) << "a destroyed construction reads as none";
    EXPECT_EQ(enclosure->Name(), QStringLiteral("Не указана конструкция ограждения!"));

    catalogue.Clear();
    EXPECT_EQ(catalogue.Count(), 0);
    EXPECT_EQ(catalogue.NOgrCount, 2) << "Clear leaves the counter";
}

// ---- One construction --------------------------------------------------------------

TEST(Construction, KindFromTheName)
{
    using K = TOgragKonstr::TТипКонстр;
    struct Case {
        const char* name;
        K kind;
    };
    const Case cases[] = {
        {"Стена наружная", K::кнстОграждение},
        {"ПЕРЕКРЫТИЕ над подвалом", K::кнстОграждение},
        {"покрытие", K::кнстОграждение},
        {"Пол зона 2", K::кнстОграждение},
        {"Стык панелей", K::кнстОграждение},
        {"Кровля", K::кнстОграждение},
        {"Сплошное остекление", K::кнстПроемИОграждение},
        {"Ворота", K::кнстПроемИОграждение},
        {"Окно", K::кнстПроем},
        {"", K::кнстПроем},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOgragKonstr konstr;
        konstr.Name = QString::fromUtf8(c.name);
        EXPECT_EQ(konstr.ТипКонструкции(), c.kind);
    }
    TOgragKonstr internal;
    internal.Name = "Стена внутренняя";
    EXPECT_TRUE(internal.Внутрение());
    internal.Name = "Стена наружная";
    EXPECT_FALSE(internal.Внутрение());
}

TEST(Construction, ResistanceAndSummary)
{
    TOgragKonstr konstr;
    EXPECT_EQ(konstr.nOgr, -1);
    konstr.SetRo(2.5);
    konstr.SetRoНормир(3.7);
    EXPECT_DOUBLE_EQ(konstr.RoНормир(), 2.5) << "without layers the normative Ro is Ro";

    konstr.enOgrItog.SummS_poln = 10;
    konstr.enOgrItog.SummS_ch = 8;
    konstr.GetAiRo();
    EXPECT_DOUBLE_EQ(konstr.enOgrItog.AiRo, 8 / 2.5);
    konstr.SetRo(4);
    EXPECT_EQ(konstr.enOgrItog.SummS_poln, 0);
    EXPECT_EQ(konstr.enOgrItog.SummS_ch, 0);
    konstr.GetAiRo();
    EXPECT_DOUBLE_EQ(konstr.enOgrItog.AiRo, 3.2) << "no net area: AiRo stays";

    konstr.Name = "Стена";
    konstr.Comment = "Стены наружные";
    konstr.Ru = 1.5;
    konstr.nOgr = 7;
    konstr.ПлощадьРабочая = 20;
    TOgragKonstr copy;
    copy.Assign(konstr);
    EXPECT_EQ(copy.nOgr, -1);
    EXPECT_EQ(copy.Name, konstr.Name);
    EXPECT_EQ(copy.Comment, konstr.Comment);
    EXPECT_DOUBLE_EQ(copy.Ro(), 4);
    EXPECT_DOUBLE_EQ(copy.Ru, 1.5);
    EXPECT_EQ(copy.ПлощадьРабочая, 0) << "areas are not copied";
}

// ---- Totals gathered from the building ---------------------------------------------

class ConstructionTotalsTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        b = std::make_unique<BuildingFixture>();
    }

    std::unique_ptr<BuildingFixture> b;
};

struct WorkingAreas {
    double рабочая, основная, подвальная, технич, лкиллу;
};

void expectWorkingAreas(const TOgragKonstr& k, const WorkingAreas& w)
{
    SCOPED_TRACE(k.Name.toStdString());
    EXPECT_NEAR(k.ПлощадьРабочая, w.рабочая, kEps);
    EXPECT_NEAR(k.ПлощадьОсновнойЧастиЗдания, w.основная, kEps);
    EXPECT_NEAR(k.ПлощадьПодвальнойЧасти, w.подвальная, kEps);
    EXPECT_NEAR(k.ПлощадьТехничПомещЛЛУ, w.технич, kEps);
    EXPECT_NEAR(k.ПлощадьЛКиЛЛУ, w.лкиллу, kEps);
}

TEST_F(ConstructionTotalsTest, WorkingAreasByPartOfTheBuilding)
{
    // Wall: 18 + 9 + 9 + 9 + 15 + 12 = 72, less the openings in walls
    //       2.25 + 1.8 + 2.1 + 2.25 + 2.25 = 10.65 -> 61.35.
    //       Room 103 ("Технич. помещ. и ЛЛУ", a residential stair): 9 - 2.1 = 6.9,
    //       the main part 61.35 - 6.9 = 54.45.
    // Window: 2.25 + 1.8 + 2.25 + 2.25 = 8.55, all in the main part.
    // Door: 1.0 x 2.1 = 2.1 in room 103. Roof: 4 x 3.5 = 14. Floor zone: 6 x 3 = 18.
    // Running twice gives the same: every total starts from zero, the room's own
    // floor-zone construction included.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        b->project->РасчётРабочихПлощадейКонструкции();
        expectWorkingAreas(*b->wall, {61.35, 54.45, 0, 6.9, 6.9});
        expectWorkingAreas(*b->window, {8.55, 8.55, 0, 0, 0});
        expectWorkingAreas(*b->door, {2.1, 0, 0, 2.1, 2.1});
        expectWorkingAreas(*b->roof, {14, 14, 0, 0, 0});
        expectWorkingAreas(*b->zone1, {18, 18, 0, 0, 0});
    }
}

TEST_F(ConstructionTotalsTest, WorkingAreasOfBasementRoomsInternalWallsAndLeftOutRooms)
{
    // The office becomes a basement room: its wall 15 - 2.25 = 12.75 and its window
    // 2.25 move from the main part to the basement part.
    b->office->ТипДляЭенргопаспорта = QStringLiteral("Подвальная часть здания");
    // A room of no part of the building counts in the working area only.
    b->kitchen->ТипДляЭенргопаспорта = QString();
    // An internal wall with a door in it adds nothing, not even the door.
    TOgragKonstr* inner = b->addKonstr("Стена внутренняя", 0.5, 0, "");
    TOgragdenie* innerWall = b->addEnclosure(b->living, inner, 4.0, 3.0, "");
    BuildingFixture::addOpening(innerWall, b->door, 0.9, 2.0, "");
    // A room left out of the sums still counts here.
    b->bedroom->SetCheck(true);

    b->project->РасчётРабочихПлощадейКонструкции();
    // Main part of the wall: 61.35 - 6.9 (room 103) - 12.75 (office) - 7.2 (kitchen) = 34.5.
    expectWorkingAreas(*b->wall, {61.35, 34.5, 12.75, 6.9, 6.9});
    // Window: 8.55 less the office 2.25 and the kitchen 1.8 -> 4.5 in the main part.
    expectWorkingAreas(*b->window, {8.55, 4.5, 2.25, 0, 0});
    expectWorkingAreas(*b->door, {2.1, 0, 0, 2.1, 2.1});
    expectWorkingAreas(*inner, {0, 0, 0, 0, 0});
}

struct Summary {
    double poln, ch, aiRo;
    double c, cv, v, uv, u, uz, z, cz;
    const char* coment;
};

void expectSummary(const TOgragKonstr& k, const Summary& s)
{
    SCOPED_TRACE(k.Name.toStdString());
    const TenOgrItog& t = k.enOgrItog;
    EXPECT_NEAR(t.SummS_poln, s.poln, kEps);
    EXPECT_NEAR(t.SummS_ch, s.ch, kEps);
    EXPECT_NEAR(t.AiRo, s.aiRo, kEps);
    EXPECT_NEAR(t.C, s.c, kEps);
    EXPECT_NEAR(t.CV, s.cv, kEps);
    EXPECT_NEAR(t.V, s.v, kEps);
    EXPECT_NEAR(t.UV, s.uv, kEps);
    EXPECT_NEAR(t.U, s.u, kEps);
    EXPECT_NEAR(t.UZ, s.uz, kEps);
    EXPECT_NEAR(t.Z, s.z, kEps);
    EXPECT_NEAR(t.CZ, s.cz, kEps);
    EXPECT_EQ(t.Coment, QString::fromUtf8(s.coment));
}

TEST_F(ConstructionTotalsTest, SummaryByOrientation)
{
    b->wall->enOgrItog.AllSummS_ch = 99; // not the summary's to reset
    // Wall: full 72; net 72 - 10.65 = 61.35; AiRo 61.35 / 3.2 = 19.171875.
    //       North 18 + 9 + 12 = 39, east 9, south 9, west 15.
    // Window: 2.25 + 1.8 + 2.25 + 2.25 = 8.55 (north 6.3, west 2.25); AiRo 8.55 / 0.54.
    // Door: 2.1 south; AiRo 2.1 / 0.8 = 2.625. Roof: 14, no orientation; 14 / 4.5.
    // Floor zone: 18, no orientation; 18 / 2.1.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        b->project->GetSogrPomEtaj();
        expectSummary(
            *b->wall, {72, 61.35, 19.171875, 39, 0, 9, 0, 9, 0, 15, 0, " -> 101 -> 101 -> 102 -> 103 -> 104 -> 201"});
        expectSummary(
            *b->window, {8.55, 8.55, 8.55 / 0.54, 6.3, 0, 0, 0, 0, 0, 2.25, 0, " -> 101 -> 102 -> 104 -> 201"});
        expectSummary(*b->door, {2.1, 2.1, 2.625, 0, 0, 0, 0, 2.1, 0, 0, 0, " -> 103"});
        expectSummary(*b->roof, {14, 14, 14 / 4.5, 0, 0, 0, 0, 0, 0, 0, 0, " -> 201"});
        expectSummary(*b->zone1, {18, 18, 18 / 2.1, 0, 0, 0, 0, 0, 0, 0, 0, " -> 101"});
    }
    EXPECT_EQ(b->wall->enOgrItog.AllSummS_ch, 99);
}

TEST_F(ConstructionTotalsTest, SummaryLeavesOutCheckedEnclosuresButNotCheckedOpenings)
{
    b->office->SetCheck(true); // its wall and, with it, the window in it
    b->livingWindowN->Check = true; // an opening's own mark is not consulted
    b->bedroomWallN->SetOrintir("сз"); // orientations compare exactly
    b->project->GetSogrPomEtaj();
    // Wall: 72 - 15 = 57; net 57 - (2.25 + 1.8 + 2.1 + 2.25) = 48.6; AiRo 48.6 / 3.2.
    expectSummary(*b->wall, {57, 48.6, 48.6 / 3.2, 27, 0, 9, 0, 9, 0, 0, 0, " -> 101 -> 101 -> 102 -> 103 -> 201"});
    // Window: 2.25 + 1.8 + 2.25 = 6.3, all north.
    expectSummary(*b->window, {6.3, 6.3, 6.3 / 0.54, 6.3, 0, 0, 0, 0, 0, 0, 0, " -> 101 -> 102 -> 201"});
}

// Constructions of nearly the same Ro (less than 0.01 apart) and the same comment,
// letter case aside, become one line of the summary.
TEST_F(ConstructionTotalsTest, SummaryMergesEqualConstructions)
{
    struct Case {
        const char* what;
        double ro1, ro2, ro3;
        const char* comment2;
        Summary s1, s2, s3;
    };
    // Each construction is used once: 12 m² north in room A, 15 m² south in room B,
    // 6 m² east in room C.
    const Case cases[] = {
        {"3.0 and 3.005 merge, 3.02 stays", 3.0, 3.005, 3.02, "СТЕНА НАРУЖНАЯ",
            {27, 27, 27 / 3.0, 12, 0, 0, 0, 0, 0, 0, 0, " -> A + <BR> <B> -> A -> B </B>"},
            {0, 0, 0, 0, 0, 0, 0, 15, 0, 0, 0, ""}, {6, 6, 6 / 3.02, 0, 0, 6, 0, 0, 0, 0, 0, " -> C"}},
        {"other comment", 3.0, 3.005, 3.02, "Стена внутренняя", {12, 12, 4, 12, 0, 0, 0, 0, 0, 0, 0, " -> A"},
            {15, 15, 15 / 3.005, 0, 0, 0, 0, 15, 0, 0, 0, " -> B"}, {6, 6, 6 / 3.02, 0, 0, 6, 0, 0, 0, 0, 0, " -> C"}},
        // The second takes the third into itself after it went into the first.
        {"chain", 3.0, 3.008, 3.016, "стена наружная",
            {27, 27, 9, 12, 0, 0, 0, 0, 0, 0, 0, " -> A + <BR> <B> -> A -> B </B>"},
            {6, 6, 6 / 3.008, 0, 0, 0, 0, 15, 0, 0, 0, " + <BR> <B> -> C </B>"}, {0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TZorvan_Obj project(nullptr, nullptr);
        TAllOgragKonstr& catalogue = *project.AllOgragKonstr();
        TOgragKonstr* k1 = catalogue.AddOgr(makeKonstr("Стена 1", c.ro1, 0, "Стена наружная"));
        TOgragKonstr* k2 = catalogue.AddOgr(makeKonstr("Стена 2", c.ro2, 0, QString::fromUtf8(c.comment2)));
        TOgragKonstr* k3 = catalogue.AddOgr(makeKonstr("Стена 3", c.ro3, 0, "Стена наружная"));
        TEtaj* floor = project.ДобавитьЭтаж();
        const auto use = [&](const char* nomer, TOgragKonstr* k, double a, const char* orintir) {
            TPomeshenie* room = BuildingFixture::addRoom(floor, nomer, "Комната", 2, 20, 10);
            TOgragdenie* e = room->ДобавитьОграждение(k->nOgr, &catalogue);
            e->RazmerA = a;
            e->RazmerB = 3;
            e->SetOrintir(QString::fromUtf8(orintir));
        };
        use("A", k1, 4, "С");
        use("B", k2, 5, "Ю");
        use("C", k3, 2, "В");
        project.GetSogrPomEtaj();
        expectSummary(*k1, c.s1);
        expectSummary(*k2, c.s2);
        expectSummary(*k3, c.s3);
    }
}

// ---- Grouped lists for the passport tables -------------------------------------------

struct Item {
    const char* наименование;
    const char* обозначение;
    double ro, площадь, площадьЛЛУ;
};

void expectItems(const TСортКонструкцииЛист& list, bool byRo, const std::vector<Item>& expected)
{
    ASSERT_EQ(byRo ? list.КоличествоRo() : list.КоличествоИмя(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const TСортКонструкция& item = byRo ? list.ЛистRo(int(i)) : list.ЛистИмя(int(i));
        EXPECT_EQ(item.Наименование, QString::fromUtf8(expected[i].наименование));
        EXPECT_EQ(item.Обозначение, QString::fromUtf8(expected[i].обозначение));
        EXPECT_NEAR(item.Ro, expected[i].ro, kEps);
        EXPECT_NEAR(item.ПлощадьРабочая, expected[i].площадь, kEps);
        EXPECT_NEAR(item.ПлощадьЛЛУ, expected[i].площадьЛЛУ, kEps);
    }
}

TEST_F(ConstructionTotalsTest, GroupedListsOfTheBuilding)
{
    b->project->РасчётРабочихПлощадейКонструкции();
    // In order of first use: wall, window, floor zone, door, roof.
    const TСортКонструкцииЛист list({b->wall, b->window, b->zone1, b->door, b->roof});
    // Categories: "Стены наружные" -> стен наружных; "Окна" -> окон и балконных дверей
    // (the window is used outside stair nodes); "Пол зона 1" has no comment, its name a
    // floor zone -> пола по грунту; "Входные двери" -> входных дверей; the roof comment holds "ПОКР" ->
    // покрытий. Sorted without regard to case, then numbered by kind.
    const std::vector<Item> expected = {
        {"входных дверей", "дв1", 0.8, 2.1, 2.1},
        {"окон и балконных дверей", "ок1", 0.54, 8.55, 0},
        {"покрытий", "цок1", 4.5, 14, 0},
        {"пола по грунту", "", 2.1, 18, 0},
        {"стен наружных", "ст1", 3.2, 61.35, 6.9},
    };
    expectItems(list, true, expected);
    expectItems(list, false, expected);

    const TСортКонструкция& wall = list.ЛистRo(4);
    EXPECT_EQ(wall.Коментарий, QStringLiteral("Стены наружные"));
    EXPECT_NEAR(wall.ПлощадьНеЛЛУ(), 61.35 - 6.9, kEps);
    EXPECT_DOUBLE_EQ(wall.RoНормир, 3.2);
    EXPECT_FALSE(wall.ЭтоОкно());
    EXPECT_TRUE(list.ЛистRo(1).ЭтоОкно());
    EXPECT_NEAR(list.ЛистRo(0).ПлощадьНеЛЛУ(), 0, kEps) << "the door lies in the stair node only";
}

TEST(ConstructionGroups, SameTextWithDifferentResistances)
{
    struct K {
        const char* name;
        double ro, ru;
        const char* comment;
        double area;
    };
    const K ks[] = {
        {"Стена А", 3.0, 0.0, "Стена наружная", 10},
        {"Стена Б", 2.5, 0.0, "Стена наружная", 5}, // other Ro: a line of its own by Ro
        {"Стена В", 3.0, 0.0, "Стена наружная", 1}, // same as А
        {"Стена Г", 3.0 + 1e-13, 0.0, "Стена наружная", 2}, // equal within the relative tolerance
        {"Стена Д", 3.0, 0.2, "Стена наружная", 4}, // other Ru
        {"Стена Е", 3.0, 0.0, "стена наружная", 8}, // the group text keeps letter case
        {"Стена внутренняя", 3.0, 0.0, "Стена наружная", 50}, // internal: left out
    };
    std::vector<std::unique_ptr<TOgragKonstr>> owned;
    std::vector<TOgragKonstr*> konstrs;
    for (const K& k : ks) {
        owned.push_back(makeKonstr(QString::fromUtf8(k.name), k.ro, k.ru, QString::fromUtf8(k.comment)));
        owned.back()->ПлощадьРабочая = k.area;
        konstrs.push_back(owned.back().get());
    }
    konstrs.push_back(nullptr); // an empty entry is skipped
    const TСортКонструкцииЛист list(konstrs);
    // Every item is "стен наружных"; the stable sort keeps the order of first use.
    expectItems(list, true,
        {
            {"стен наружных", "ст1", 3.0, 10 + 1 + 2, 0}, // А, В, Г
            {"стен наружных", "ст2", 2.5, 5, 0}, // Б
            {"стен наружных", "ст3", 3.0, 4, 0}, // Д
            {"стен наружных", "ст4", 3.0, 8, 0}, // Е
        });
    expectItems(list, false,
        {
            {"стен наружных", "ст1", 3.0, 10 + 5 + 1 + 2 + 4, 0}, // the Ro of the first is kept
            {"стен наружных", "ст2", 3.0, 8, 0},
        });
}

TEST(ConstructionGroups, Categories)
{
    struct Case {
        const char* name;
        const char* comment;
        double лкиллу; // above 0: the construction is used in stair and lift nodes
        const char* expected;
    };
    const Case cases[] = {
        {"Дверь входная", "", 0, "входных дверей"}, {"Дверь наружная", "", 0, "входных дверей"},
        {"Наружная стена с дверью", "", 0, "входных дверей"}, // the first rule that fits wins
        {"Плита", "Покрытие над мансардой", 0, "покрытий"},
        {"Перекрытие над техподпольем", "", 0, "перекрытий над техническими подпольями"},
        {"Перекрытие над подпольем", "", 0, "перекрытий над техническими подпольями"},
        {"Перекрытие над проездом", "", 0, "перекрытий над проездами или под эркерами"},
        {"Перекрытие эркера", "", 0, "перекрытий над проездами или под эркерами"},
        {"Перекрытие чердачное", "", 0, "чердачных перекрытий"}, {"Окно", "", 0, "окон и балконных дверей"},
        // The catalogue's own names, and a remark that names no kind leaves it to the name.
        {"Перекр. теплого чердака", "", 0, "перекрытий теплых чердаков"},
        {"Перекрытие над неотапливаемым подвалом", "", 0, "перекрытий над техническими подпольями"},
        {"Дверь наружная утепленная", "", 0, "входных дверей"},
        {"Стена наружная кирпичная", "кирпич 510 мм, минвата 100 мм", 0, "стен наружных"},
        {"Перекрытие междуэтажное", "", 0, "перекрытий"}, {"Пол зона 1", "", 0, "пола по грунту"},
        {"Окно", "", 3.5, "окон лестнично-лифтовых узлов"}, {"Остекление лоджии", "", 0, "окон и балконных дверей"},
        {"Балконная дверь", "", 0, "окон и балконных дверей"},
        {"Балконная дверь", "", 2, "Балконная дверь"}, // a balcony door of a stair node fits nothing
        {"Стена наружная", "", 0, "стен наружных"}, {"Стена", "Стены внутренние", 0, "стен внутренних"},
        {"Витраж алюминиевый", "", 0, "витражей"},
        {"Окно", "Стены наружные", 0, "стен наружных"}, // the comment, when there is one
        {"Цоколь", "", 0, "Цоколь"}, // kept as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOgragKonstr konstr;
        konstr.Name = QString::fromUtf8(c.name);
        konstr.Comment = QString::fromUtf8(c.comment);
        konstr.ПлощадьЛКиЛЛУ = c.лкиллу;
        EXPECT_EQ(TСортКонструкцииЛист::ЭлементКонструкции(konstr).Наименование, QString::fromUtf8(c.expected));
    }
}

TEST(ConstructionGroups, DesignationsCountEachKindOnItsOwn)
{
    struct K {
        const char* name;
        double лкиллу;
    };
    const K ks[] = {
        {"Цоколь", 0},
        {"Стена наружная", 0},
        {"Окно", 0},
        {"Парапет", 0},
        {"Витраж", 0},
        {"Дверь входная", 0},
        {"Окно", 1},
        {"Покрытие", 0},
        {"", 0},
        {"ЦОКОЛЬ", 0},
    };
    std::vector<std::unique_ptr<TOgragKonstr>> owned;
    std::vector<TOgragKonstr*> konstrs;
    for (const K& k : ks) {
        owned.push_back(makeKonstr(QString::fromUtf8(k.name), 1.0));
        owned.back()->ПлощадьЛКиЛЛУ = k.лкиллу;
        konstrs.push_back(owned.back().get());
    }
    const TСортКонструкцииЛист list(konstrs);
    // "Цоколь" and "ЦОКОЛЬ" are two groups (case kept) with one sort key (case
    // ignored): they keep their order. An empty name, and one of no kind, get no
    // designation.
    expectItems(list, false,
        {
            {"", "", 1, 0, 0},
            {"витражей", "", 1, 0, 0},
            {"входных дверей", "дв1", 1, 0, 0},
            {"окон и балконных дверей", "ок1", 1, 0, 0},
            {"окон лестнично-лифтовых узлов", "ок2", 1, 0, 1},
            {"Парапет", "", 1, 0, 0},
            {"покрытий", "цок1", 1, 0, 0},
            {"стен наружных", "ст1", 1, 0, 0},
            {"Цоколь", "цок2", 1, 0, 0},
            {"ЦОКОЛЬ", "цок3", 1, 0, 0},
        });
}

TEST(ConstructionGroups, IndexOutsideTheListRaises)
{
    const TСортКонструкцииЛист empty;
    EXPECT_EQ(empty.КоличествоRo(), 0);
    EXPECT_EQ(empty.КоличествоИмя(), 0);
    const auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const zorvan::Exception& e) {
            return e.message();
        }
        return QStringLiteral("(no exception)");
    };
    auto konstr = makeKonstr("Стена наружная", 3);
    const TСортКонструкцииЛист list({konstr.get()});
    for (int index : {-1, 1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(
            message([&] { list.GetItems(index); }), QStringLiteral("TСортКонструкцииЛист.ЛистRo: Не верный индекс."));
        EXPECT_EQ(message([&] { list.GetItemsИмя(index); }),
            QStringLiteral("TСортКонструкцииЛист.ЛистИмя: Не верный индекс."));
    }
    EXPECT_EQ(list.GetItems(0).Наименование, QStringLiteral("стен наружных"));
}

TEST(ConstructionGroups, AssignCopiesAllButTheActualArea)
{
    TСортКонструкция source;
    source.Коментарий = "к";
    source.Наименование = "н";
    source.Ro = 1;
    source.Ru = 2;
    source.RoНормир = 3;
    source.RoФакт = 4;
    source.ПлощадьРабочая = 5;
    source.ПлощадьФактическая = 6;
    source.Обозначение = "ст1";
    source.ПлощадьЛЛУ = 7;

    TСортКонструкция target;
    target.Assign(source);
    EXPECT_EQ(target.Коментарий, "к");
    EXPECT_EQ(target.Наименование, "н");
    EXPECT_EQ(target.Ro, 1);
    EXPECT_EQ(target.Ru, 2);
    EXPECT_EQ(target.RoНормир, 3);
    EXPECT_EQ(target.RoФакт, 4);
    EXPECT_EQ(target.ПлощадьРабочая, 5);
    EXPECT_EQ(target.ПлощадьФактическая, 0);
    EXPECT_EQ(target.Обозначение, "ст1");
    EXPECT_EQ(target.ПлощадьЛЛУ, 7);

    TМодифКонструция plain;
    plain.Assign(source);
    EXPECT_EQ(plain.Обозначение, "ст1");
    TСортКонструкция fromPlain;
    fromPlain.ПлощадьЛЛУ = 9;
    fromPlain.Assign(plain);
    EXPECT_EQ(fromPlain.ПлощадьЛЛУ, 9) << "a plain summary carries no stair-node area";
}

} // namespace

namespace {

TEST(ConstructionNormativeResistance, ComesFromTheLayersWhenThereAreAny)
{
    TOgragKonstr wall;
    wall.SetRo(3.1);
    wall.SetRoНормир(2.0);
    EXPECT_DOUBLE_EQ(wall.RoНормир(), 3.1) << "without layers the stored resistance is the answer";

    wall.FLayers()->Add(QStringLiteral("Кирпич"), 0.7f, 510);
    const double expected = TТеплоРасчетОграждения::ПосчитатьНормирСопротив(*wall.FLayers());
    ASSERT_GT(expected, 0.01);
    EXPECT_DOUBLE_EQ(wall.RoНормир(), expected);
}

} // namespace
