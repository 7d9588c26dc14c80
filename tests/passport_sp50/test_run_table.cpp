// The passport reads the building once per calculation into its own table and sums
// there what the floors can sum themselves. Over a building with every kind of
// enclosure the passport knows (own windows and windows in walls, lower-case sides,
// shop windows, skylights, entrance doors, slabs over passages and basements, roofs of
// both kinds, rooms and enclosures left out, unheated and node rooms, two sections and
// floors below ground) its sums and protocol lines must be the floors' own. The list
// of the constructions in use that the calculation makes from the table's walk is the
// project's own list, on that building and on random ones.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <random>

#include "doubles.h"
#include "model/passport_data.h"
#include "model/sections.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/floor_summation.h"
#include "support/synthetic_project.h"

namespace {

using C = TZorvanEnergoCalc;
using V = TValueIndex;
using zorvan::test::LinesSink;
using zorvan::test::SyntheticProject;

// The same building serves the tests in this file that use the fixture. Its features hang on one
// room counter with different divisors, so they overlap in many combinations, and changing a
// divisor or the order of rooms changes which room gets what. A test may add to the building
// before it asks for p(), as the envelope test does.
class RunTableTest : public ::testing::Test {
protected:
    RunTableTest()
    {
        // Text comes first, then ro and ru, and the comment is set separately because addKonstr
        // takes none. The telling words sit in different places: the shop window has them in its
        // name with an empty comment, the passage slab has them in its comment in capitals.
        auto k = [&](const char* name, const char* comment, double ro, double ru) {
            TOgragKonstr* konstr = b.addKonstr(name, ro, ru);
            konstr->Comment = QString::fromUtf8(comment);
            return konstr;
        };
        TOgragKonstr* shop = k("Витраж алюминиевый", "", 0.6, 0.4);
        TOgragKonstr* skylight = k("Зенитный фонарь", "остекление", 0.5, 0.3);
        TOgragKonstr* passage = k("Перекрытие над въездом", "ПЕРЕКРЫТИЕ НАД ПРОЕЗДОМ", 3.0, 0);
        TOgragKonstr* terrace = k("Покрытие терраса", "эксплуатируемая кровля", 4.0, 0);
        TOgragKonstr* combined = k("Кровля", "совмещенная кровля", 4.2, 0);
        TOgragKonstr* window = k("Окно деревянное", "", 0.5, 0.7);
        TOgragKonstr* gable = k("Стена торцевая", "наружная", 3.0, 0);
        TOgragKonstr* gate = k("Ворота гаража", "", 0.6, 1.5);
        TOgragKonstr* loggia = k("Остекление лоджии", "ОСТЕК", 0.4, 0.9);
        TOgragKonstr* entrance = k("Дверь", "вход", 0.6, 1.1);
        TOgragKonstr* basement = k("Пол", "перекрытие над подвалом", 2.5, 0);
        // Counts rooms across all floors and is not reset per floor, so the pattern runs on from
        // one floor to the next.
        int n = 0;
        int f = 0;
        for (TEtaj* floor : b.project->Этажи()) {
            // Gives −2.5, −0.4, 6, 9 and 12 m for five floors. The first two lie under the −0.3 m
            // limit of the glazing check, one deep and one just below it, and the rest lie above
            // it.
            floor->SetOtmetka(f == 0 ? -2.5 : f == 1 ? -0.4 : 3.0 * f);
            ++f;
            for (TPomeshenie* room : floor->Помещения()) {
                ++n;
                if (n % 7 == 0)
                    room->Setname(QStringLiteral("Коридор"));
                // Runs after the corridor name, so a room divisible by both 7 and 11, such as
                // number 77, ends up as the stair node.
                if (n % 11 == 0)
                    room->Setname(QStringLiteral("Помещение ЛЛУ"));
                if (n % 13 == 0)
                    room->SetTipN(1);
                if (n % 9 == 0)
                    room->НомерСекции = 2;
                if (n % 17 == 0)
                    room->Temper = 5;
                if (n % 19 == 0)
                    room->SetCheck(true);
                // Odd rooms get a gable wall, even ones an enclosure that is itself a window. The
                // width goes 3, 4, 2 m for n = 1, 2, 3. Every third room has the side in lower
                // case, the others an empty side: room 6 gets a 2.0 m window marked "св", room 9 a
                // gable so marked.
                TOgragdenie* wall = b.addEnclosure(room, n % 2 ? gable : window, 2.0 + n % 3, 2.5, n % 3 ? "" : "св");
                if (n % 4 == 0)
                    b.addOpening(wall, shop, 1.0, 1.2);
                if (n % 5 == 0)
                    b.addOpening(wall, gate, 2.0, 2.2);
                // The flag alternates among these openings: room 6 gets false, room 12 true, so
                // both states occur for the same construction.
                if (n % 6 == 0)
                    b.addOpening(wall, loggia, 1.1, 1.0)->Check = n % 12 == 0;
                if (n % 8 == 0)
                    b.addOpening(wall, entrance, 0.9, 2.0);
                if (n % 3 == 0)
                    b.addEnclosure(room, passage, 3.0, 4.0, "");
                // Here too the flag alternates: true in room 1, false in room 6, true in room 11.
                if (n % 5 == 1)
                    b.addEnclosure(room, terrace, 3.0, 2.0, "")->Check = n % 10 == 1;
                if (n % 7 == 2)
                    b.addEnclosure(room, combined, 3.0, 3.0, "");
                // True in rooms 2 and 10, false in rooms 6 and 14.
                if (n % 4 == 2)
                    b.addEnclosure(room, basement, 3.0, 5.0, "")->Check = n % 8 == 2;
                // The skylight construction is used twice, for the enclosure and for an opening
                // inside it, so both the outer area of 1.0 and the inner 0.25 come into play.
                if (n % 4 == 3)
                    b.addOpening(b.addEnclosure(room, skylight, 1.0, 1.0, ""), skylight, 0.5, 0.5);
                if (n % 6 == 5)
                    b.addEnclosure(room, window, 1.5, 1.6, "Ю");
                if (n % 10 == 3)
                    b.addEnclosure(room, b.window, 1.5, 1.6, "т");
            }
        }
        // Two sections are added because every ninth room above is assigned to section 2.
        b.project->СекцияЗданияЛист()->Add()->Высота = 15;
        b.project->СекцияЗданияЛист()->Add()->Высота = 15;
    }

    std::shared_ptr<IПроект> p() { return b.project->GetInterface(); }

    // The floors' own sum of aЭтаж over the floors in order, with their lines.
    double floorsSum(const std::function<double(IЭтаж&, std::shared_ptr<IZorvanAddToProtocol>)>& aЭтаж,
        QStringList* aLines = nullptr)
    {
        auto sink = std::make_shared<LinesSink>();
        double sum = 0;
        const std::shared_ptr<IПроект> project = p();
        // Floors are added in index order starting from zero. The callers compare with EXPECT_EQ,
        // and floating-point addition in another order could differ in the last bits. One sink
        // serves all floors, so the lines come out in the same order.
        for (int i = 0; i < project->GetКоличествоЭтажей(); ++i)
            sum += aЭтаж(*project->GetЭтаж(i), sink);
        if (aLines)
            *aLines = sink->lines;
        return sum;
    }

    // Although declared last, it is constructed before the constructor's body runs, and that body
    // fills it.
    SyntheticProject b {5, 30};
};

// The lines the floors write (the passport adds its own headings and totals around them).
QStringList floorLines(const QStringList& aLines)
{
    QStringList result;
    for (const QString& line : aLines) {
        // "Этаж " followed by "№" is dropped as a heading, while "Этаж " with anything else is
        // kept. "Этаж:" needs its own test because it has no space after the word.
        if (line.startsWith(QStringLiteral("Помещение:")) || line.startsWith(QStringLiteral("+ Помещение:"))
            || line.startsWith(QStringLiteral("Этаж:"))
            || (line.startsWith(QStringLiteral("Этаж ")) && !line.startsWith(QStringLiteral("Этаж №"))))
            result.append(line);
    }
    return result;
}

TEST_F(RunTableTest, SumsWithLinesAreTheFloorsOwn)
{
    using P = std::shared_ptr<IZorvanAddToProtocol>;
    // Pairs a passport sum over the whole project with the floor method that yields one floor's
    // share of it. A new sum needs only a new row in the table.
    struct Case {
        const char* name;
        std::function<double(std::shared_ptr<IПроект>, P)> passport;
        std::function<double(IЭтаж&, P)> floor;
    };
    const std::vector<Case> cases = {
        {"over basements", C::CalcПлощПерекрытНадПодвал,
            [](IЭтаж& f, P s) { return f.ПлощадьПерекрытияНадПодваломЭтажа(s); }},
        {"over passages", C::CalcПлощПерекрытНадПроезд,
            [](IЭтаж& f, P s) { return f.ПлощадьПерекрытияНадПроездамиЭтажа(s); }},
        {"roofs in use", C::CalcПлощадьЭксплуатируемойКровли,
            [](IЭтаж& f, P s) { return f.ПлощадьЭксплуатируемойКровли(s); }},
        {"combined roofs", C::CalcПлощадьСовмещКровли, [](IЭтаж& f, P s) { return f.ПлощадьСовмещКровли(s); }},
        {"entrance doors", C::CalcПлощадьВходДверей, [](IЭтаж& f, P s) { return f.ПлощВходДверей(s); }},
        {"walls of flats", C::CalcПлощадьСтенЖилПом, [](IЭтаж& f, P s) { return f.ПлощадьСтенЖилПом(s); }},
        {"walls of public rooms", C::CalcПлощадьСтенОбщестПом,
            [](IЭтаж& f, P s) { return f.ПлощадьСтенОбществПом(s); }},
        {"walls of stair nodes", C::CalcПлощадьСтенЛЛУ, [](IЭтаж& f, P s) { return f.ПлощадьСтенЛЛУ(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expectedLines;
        const double expected = floorsSum(c.floor, &expectedLines);
        auto sink = std::make_shared<LinesSink>();
        // Compared exactly, without a tolerance: the passport has to add the same terms in the
        // same order as the floors.
        EXPECT_EQ(c.passport(p(), sink), expected);
        // Guards against an empty comparison, since two zeros would agree even if the building had
        // no such enclosure.
        EXPECT_GT(expected, 0.1);
        EXPECT_EQ(floorLines(sink->lines), expectedLines);
    }
}

TEST_F(RunTableTest, SumsWithoutLinesAndGlazingAreTheFloorsOwn)
{
    using P = std::shared_ptr<IZorvanAddToProtocol>;
    struct Case {
        const char* name;
        std::function<double(std::shared_ptr<IПроект>)> passport;
        std::function<double(IЭтаж&)> floor;
    };
    const std::vector<Case> cases = {
        {"volume of flats", [](auto pr) { return C::CalcОбъёмЖилыхПомещ(pr); },
            [](IЭтаж& f) { return f.ОбъёмЖилыхПомещ(); }},
        {"volume of public rooms", [](auto pr) { return C::CalcОбъёмОбществПомещ(pr); },
            [](IЭтаж& f) { return f.ОбъёмОбществПомещ(); }},
        {"volume of stair nodes", [](auto pr) { return C::CalcОбъёмЛЛУПомещ(pr); },
            [](IЭтаж& f) { return f.ОбъёмЛЛУПомещ(); }},
        {"floor of flats", C::CalcПлощадьПолаЖилыхПомещ, [](IЭтаж& f) { return f.ПлощадьПолаЖилыхПомещ(); }},
        {"floor of public rooms", C::CalcПлощадьПолаОбществПомещ, [](IЭтаж& f) { return f.ПлощадьПолаОбществПомещ(); }},
        {"floor of stair nodes", C::CalcПлощадьПолаЛЛУ, [](IЭтаж& f) { return f.ПлощадьПолаЛЛУ(); }},
        {"heated floor", C::CalcПлощадьПолаЭтажейЗдания, [](IЭтаж& f) { return f.ОтапливПлощадьПомещений(); }},
        {"skylights", C::CalcПлощЗенитнФонар, [](IЭтаж& f) { return f.ПлощЗенитнФонар(); }},
        {"roofs", C::CalcПлощПокрытий, [](IЭтаж& f) { return f.ПлощПокрытий(); }},
        {"shop windows", C::CalcПлощадьВитражей, [](IЭтаж& f) { return f.ПлощВитражей(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These floor methods write no lines, so the adapter ignores the sink and floorsSum is
        // used for the total alone.
        const double expected = floorsSum([&](IЭтаж& f, P) { return c.floor(f); });
        EXPECT_EQ(c.passport(p()), expected);
        EXPECT_GT(expected, 0.1);
    }

    // Glazing by side on the floors above −0.3 m, as the record is filled.
    auto record = std::make_shared<TZorvanEnData>();
    C::CalcДанныеЭнергоПаспорта(record, p(), nullptr, nullptr);
    // The sides are asked for in capitals, while the fixture writes "св" in lower case, so this
    // also checks that the case of the letters does not matter.
    const std::vector<std::pair<V, const char*>> sides = {{V::enПлощОстеклС, "С"}, {V::enПлощОстеклСВ, "СВ"},
        {V::enПлощОстеклВ, "В"}, {V::enПлощОстеклЮ, "Ю"}, {V::enПлощОстеклЗ, "З"}};
    for (const auto& [index, side] : sides) {
        SCOPED_TRACE(side);
        // The limit is strict: a floor at exactly −0.3 m would add nothing. In this building the
        // floors at −2.5 and −0.4 m give 0.0 and the sum comes from those at 6 m and higher.
        const double expected = floorsSum(
            [&](IЭтаж& f, P) { return f.GetOtmetka() > -0.3 ? f.ПлощадьОкон(QString::fromUtf8(side)) : 0.0; });
        EXPECT_EQ(record->GetFieldValue(index)->AsDouble(), expected);
        EXPECT_GT(expected, 0.1);
    }
}

// Each enclosure's and opening's envelope part in the table is the model's own: interior
// by name alone (no coefficient), by a heated room behind, by the room's temperature,
// openings in interior walls and in other openings, enclosures without a construction.
TEST_F(RunTableTest, EnvelopeOfEveryEnclosureIsTheModelsOwn)
{
    int n = 0;
    for (TEtaj* floor : b.project->Этажи()) {
        for (TPomeshenie* room : floor->Помещения()) {
            ++n;
            TOgragdenie* inner = b.addEnclosure(room, b.innerWall, 3.0, 3.0, n % 2 ? "" : "З");
            // Cycles through three coefficients: 0.7 for n = 1, 20 for n = 2, 0 for n = 3, then
            // again.
            inner->PopKoef = n % 3 == 0 ? 0 : n % 3 == 1 ? 0.7 : 20;
            TOgragdenie* door = b.addOpening(inner, b.balconyDoor, 0.9, 2.0);
            // Makes an opening inside an opening, the window being placed in the door and not in
            // the wall.
            if (n % 4 == 0)
                b.addOpening(door, b.window, 0.3, 0.3);
            if (n % 5 == 0)
                room->ДобавитьОграждение(987654, b.project->AllOgragKonstr())->RazmerA = 1;
        }
    }
    const std::shared_ptr<IПроект> project = p();
    // Created after the additions above, since the table holds what was read from the building.
    // Being a named local, the run stays alive until the end of the test, while the table is in
    // use.
    const TЭтажиПрогона run(project);
    const auto table = TЭтажиПрогона::Таблица(project);
    const std::vector<TEtaj*> floors = b.project->Этажи();
    // The size checks are ASSERTs because the loops below index the table and the model with the
    // same numbers, and a mismatch would read past an end.
    ASSERT_EQ(table->этажи.size(), floors.size());
    int inside = 0;
    int outside = 0;
    for (size_t f = 0; f < floors.size(); ++f) {
        const TЭтажПрогона& floor = table->этажи[f];
        const std::vector<TPomeshenie*> rooms = floors[f]->Помещения();
        ASSERT_EQ(floor.помещения.size(), rooms.size());
        for (size_t r = 0; r < rooms.size(); ++r) {
            const TПомещениеПрогона& row = floor.помещения[r];
            const std::vector<TOgragdenie*> enclosures = rooms[r]->Ограждения();
            ASSERT_EQ(row.ограждений, static_cast<int>(enclosures.size()));
            for (int e = 0; e < row.ограждений; ++e) {
                // Enclosures of a floor lie in one array, and each room keeps its first index and
                // its count. With a first index of 5 and a count of 3 the room owns entries 5, 6
                // and 7. The indices start anew on each floor.
                const TОграждениеПрогона& enclosure = floor.ограждения[static_cast<size_t>(row.первоеОграждение + e)];
                TOgragdenie* model = enclosures[static_cast<size_t>(e)];
                EXPECT_EQ(enclosure.оболочка, model->ЧастьОболочки()) << rooms[r]->Nomer().toStdString() << " " << e;
                (model->ЧастьОболочки() ? outside : inside)++;
                const std::vector<TOgragdenie*> openings = model->Проемы();
                ASSERT_EQ(enclosure.проемов, static_cast<int>(openings.size()));
                for (int o = 0; o < enclosure.проемов; ++o) {
                    // Openings follow the same scheme one level down: one array per floor, with
                    // the first index and the count kept in the enclosure.
                    const TОграждениеПрогона& opening = floor.проемы[static_cast<size_t>(enclosure.первыйПроем + o)];
                    EXPECT_EQ(opening.оболочка, openings[static_cast<size_t>(o)]->ЧастьОболочки());
                }
            }
        }
    }
    // Both answers must have occurred, otherwise a table with one constant value could pass.
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

// The constructions of a list, in order.
std::vector<TOgragKonstr*> konstrsOf(const std::shared_ptr<IВсеКонструкции>& aList)
{
    std::vector<TOgragKonstr*> result;
    // A null list gives an empty result. The cast needs exactly a TOgragKonstr* inside the any and
    // throws std::bad_any_cast otherwise. Lists are then compared by pointer, so equal-looking
    // constructions do not pass for one another.
    for (int i = 0; aList && i < aList->GetКоличество(); ++i)
        result.push_back(std::any_cast<TOgragKonstr*>(aList->GetКонструкция(i)->GetОбъект()));
    return result;
}

// The list the calculation makes of the constructions in use, inside a run that noted
// them, inside one that did not and outside any run, against the project's own.
void expectOwnList(const std::shared_ptr<IПроект>& aProject)
{
    // Taken before any run is opened here, so the reference does not depend on one.
    const std::vector<TOgragKonstr*> own = konstrsOf(aProject->GetКонструкции());
    {
        // The second argument asks the run to note the constructions. The braces end this run
        // before the next one starts.
        const TЭтажиПрогона run(aProject, true);
        EXPECT_EQ(konstrsOf(TЭтажиПрогона::КонструкцииВИспользовании(aProject)), own);
    }
    {
        const TЭтажиПрогона run(aProject);
        EXPECT_EQ(konstrsOf(TЭтажиПрогона::КонструкцииВИспользовании(aProject)), own);
    }
    // Both runs have been destroyed by now, so this call has no run opened here to rely on.
    EXPECT_EQ(konstrsOf(TЭтажиПрогона::КонструкцииВИспользовании(aProject)), own);
}

TEST_F(RunTableTest, ConstructionsInUseAreTheProjectsOwnList)
{
    expectOwnList(p());
}

// Random buildings: constructions met first in openings, in later floors or only
// once, shared between enclosures and openings, unused ones, enclosures whose
// construction was removed from the catalogue, rooms and floors without enclosures.
TEST(RunTableConstructions, InUseAreTheProjectsOwnListOnRandomBuildings)
{
    // The seed is the only source of randomness, and the trace prints it, so a failing building
    // can be made again from its number.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Gives 0 to aBound − 1, so below(4) is 0, 1, 2 or 3. The bound must be positive, as the
        // modulo by zero is undefined.
        const auto below = [&random](int aBound) { return static_cast<int>(random() % static_cast<unsigned>(aBound)); };
        SyntheticProject b(1 + below(4), below(5));
        std::vector<TOgragKonstr*> pool;
        // The pool holds 1 to 8 constructions and is never empty, which the below(pool.size())
        // calls further down rely on. The temporary UTF-8 text lives until addKonstr returns.
        for (int i = 0, n = 1 + below(8); i < n; ++i)
            pool.push_back(b.addKonstr(QStringLiteral("Конструкция %1").arg(i).toUtf8().constData(), 1.0 + i, 0.5));
        // A construction that is bound and then removed from the catalogue.
        TOgragKonstr* removed = below(2) ? b.addKonstr("Удаляемая", 2.0, 0) : nullptr;
        std::vector<TOgragdenie*> boundToRemoved;
        for (TEtaj* floor : b.project->Этажи()) {
            for (int r = 0, rooms = below(4); r < rooms; ++r)
                floor->СоздатьПомещение();
            // Asks for the rooms only after the new ones were created, so those get enclosures
            // too. A count of zero leaves some rooms bare.
            for (TPomeshenie* room : floor->Помещения()) {
                for (int e = 0, count = below(4); e < count; ++e) {
                    // About one enclosure in six is bound to the construction to be removed.
                    // Without such a construction the second draw is skipped, which shifts all
                    // later random choices for that seed.
                    const bool toRemoved = removed && below(6) == 0;
                    TOgragdenie* enclosure = b.addEnclosure(room,
                        toRemoved ? removed : pool[static_cast<size_t>(below(static_cast<int>(pool.size())))], 3.0, 2.5,
                        "С");
                    if (toRemoved)
                        boundToRemoved.push_back(enclosure);
                    // Openings draw from the pool only, also in an enclosure bound to the removed
                    // construction. A construction can thus be in use solely through an opening of
                    // an enclosure that has none itself.
                    for (int o = 0, openings = below(3); o < openings; ++o)
                        b.addOpening(
                            enclosure, pool[static_cast<size_t>(below(static_cast<int>(pool.size())))], 1.0, 1.2);
                }
            }
        }
        // Removal comes after all binding. The enclosures stay in their rooms with a null
        // construction, and the ASSERT confirms that state before the lists are compared.
        if (removed) {
            ASSERT_TRUE(b.project->AllOgragKonstr()->Remove(removed));
            for (TOgragdenie* enclosure : boundToRemoved)
                ASSERT_EQ(enclosure->OgragKonstr(), nullptr);
        }
        expectOwnList(b.project->GetInterface());
    }
}

} // namespace
