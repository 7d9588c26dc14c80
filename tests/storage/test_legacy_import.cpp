// Projects of the older formats open through the project storage: a generated file of
// each format gives the floors, rooms, enclosures, openings, floor zones, constructions
// and climate values it holds, and a damaged or cut-off file fails as a whole, leaving
// the open project, its name and folder as they were.
#include <QFile>

#include <cmath>
#include <functional>
#include <variant>

#include "climate/climate_record.h"
#include "layers/layer_composition.h"
#include "legacy_fixtures.h"
#include "model/exception.h"
#include "project_file_support.h"

namespace {

using namespace zorvan::test;

// Tests compare this with the protocol line using ==, so markup, spacing and format name must
// match to the character. The format name may be Cyrillic ("предыдущих версий"), which is why it
// goes through fromUtf8 before it replaces %1.
QString Success(const char* format)
{
    return QStringLiteral("<b>Успешно!</b><br /><hr /><br /><img src=\"info\" align=\"middle\"/> Загружен файл в "
                          "формате <B>%1</B>")
        .arg(QString::fromUtf8(format));
}

// Has the same shape as Success, for an import that throws. A failed load must leave this as the
// single line of the protocol, because tests compare the whole list with a list of one.
QString Failure(const char* format)
{
    return QStringLiteral("<b>Ошибка!</b><br /><hr /><br /><img src=\"info\" align=\"middle\"/> Не удалось "
                          "загрузить файл в формате <B>%1</B>")
        .arg(QString::fromUtf8(format));
}

// One expected value of an opened project: a text or a number (within 1e-6).
struct Expect {
    // Becomes the trace label in CheckAll. A failed comparison shows only two values, so the label
    // is what tells which row of a long table went wrong.
    const char* what;
    // Runs inside CheckAll, not when the table is built, so whatever fails in it is reported under
    // its own label. The lambdas capture locals of the test by reference and must not outlive it.
    // Integer values are cast to double because std::variant does not accept a narrowing
    // conversion from int to double.
    std::function<std::variant<QString, double>()> actual;
    // The alternative held here chooses the comparison, so actual must return the same one; a text
    // where a number is expected would end in std::bad_variant_access.
    std::variant<QString, double> expected;
};

// Uses EXPECT, not ASSERT, so one wrong value does not hide the rows after it. Preconditions such
// as non-null pointers have to be asserted by the test before it builds the table.
void CheckAll(const std::vector<Expect>& expectations)
{
    for (const Expect& e : expectations) {
        SCOPED_TRACE(e.what);
        const auto actual = e.actual();
        // Texts must be equal exactly. Numbers go to the other branch, where the tolerance absorbs
        // rounding from single precision and from sums of several weighted values.
        if (const auto* text = std::get_if<QString>(&e.expected))
            EXPECT_EQ(std::get<QString>(actual), *text);
        else
            EXPECT_NEAR(std::get<double>(actual), std::get<double>(e.expected), 1e-6);
    }
}

// A null element or an element without a construction gives a text of its own, so a missing item
// shows up as a failed comparison and not as a null dereference in the middle of a table.
QString KonstrName(TOgragdenie* element)
{
    TOgragKonstr* konstr = element ? element->OgragKonstr() : nullptr;
    return konstr ? konstr->Name : QStringLiteral("<нет>");
}

// The answer for a missing construction is -1 and not 0, because 0 is a real expected value here:
// the door and the internal wall of the PRO file must have a construction whose Ro is 0.
double KonstrRo(TOgragdenie* element)
{
    TOgragKonstr* konstr = element ? element->OgragKonstr() : nullptr;
    return konstr ? konstr->Ro() : -1;
}

// Adds two ways to drive an import. A file that should open goes through open(), after which the
// test reads project and protocol. A file that should fail is loaded between makeOpenProject() and
// expectOpenProject(), which together show that the failure changed nothing.
class LegacyImportTest : public ProjectFileTest {
protected:
    // Opens aBytes as a file of the given name through the storage.
    void open(const QByteArray& aBytes, const QString& aName)
    {
        const QString path = file(aName);
        // ASSERT leaves only this helper, not the calling test, so the test runs on after a failed
        // write and its later checks report too.
        ASSERT_TRUE(WriteAll(path, aBytes));
        // Clearing just before the load means that the lines a test compares afterwards come from
        // this import alone.
        protocol->lines.clear();
        load(path);
    }

    // An open project that a failed import must leave as it is.
    void makeOpenProject()
    {
        // A new object replaces whatever the previous case loaded, so no floors or constructions
        // of an earlier file can be taken for traces of the one under test.
        project = std::make_unique<TZorvan_Obj>(protocol, nullptr);
        // The comment marks the floor as belonging to the open project. A count alone would not
        // do, since an imported file may also have exactly one floor.
        project->ДобавитьЭтаж()->Comment = QStringLiteral("открытый");
        // A successful import sets name and folder from the path of the file, so values that no
        // test file produces reveal an import that changed them before it failed.
        project->FilePoject = QStringLiteral("open");
        project->FolderPoject = QStringLiteral("/open/");
        // Drops the lines written up to now, so the failure message can be compared as the whole
        // content of the protocol.
        protocol->lines.clear();
    }

    // Counterpart of makeOpenProject() and valid only after it: it looks for exactly the marker
    // floor, name and folder set there.
    void expectOpenProject()
    {
        const std::vector<TEtaj*> floors = project->Этажи();
        // Must stop here on a wrong count, because the next line indexes the first floor.
        ASSERT_EQ(floors.size(), 1u);
        EXPECT_EQ(floors[0]->Comment, QStringLiteral("открытый"));
        EXPECT_EQ(project->FilePoject, QStringLiteral("open"));
        EXPECT_EQ(project->FolderPoject, QStringLiteral("/open/"));
        // The open project was made without constructions, so even one in the catalogue would be
        // left over from the half-read file.
        EXPECT_EQ(project->AllOgragKonstr()->Count(), 0);
    }

    // Every cut of aFile fails with the open project untouched, except a cut at a record
    // end after the first of aEndsAfter (a shorter file that is complete).
    void expectCutsFail(const TByteBuilder& aFile, qsizetype aDecidingEnd, const char* aFormat, const QString& aName)
    {
        // Made once for all cuts and not for each, so the same project has to survive every failed
        // load in a row.
        makeOpenProject();
        const QString path = file(aName);
        // Cut is the number of bytes kept. It starts with an empty file and stops one byte short
        // of the full size, so the undamaged file is not tried here.
        for (qsizetype cut = 0; cut < aFile.bytes.size(); ++cut) {
            // Both conditions are needed. A record end before aDecidingEnd still lacks a part the
            // project cannot do without, and a cut past it that is not a record end falls inside a
            // record. With a deciding end of 100 and a next end of 130, cuts 100 and 130 are
            // skipped, while 99, 101 and 129 must fail.
            const bool complete = cut >= aDecidingEnd && std::ranges::count(aFile.ends, cut) > 0;
            if (complete)
                continue;
            SCOPED_TRACE(cut);
            ASSERT_TRUE(WriteAll(path, aFile.bytes.left(cut)));
            protocol->lines.clear();
            EXPECT_THROW(load(path), EZorvanException);
            // With less than a full header only the exception and the untouched project are
            // required; the message, which names the format, is compared from kHeaderBytes on.
            if (cut >= zorvan::storage::kHeaderBytes) {
                EXPECT_EQ(protocol->lines, QStringList {Failure(aFormat)});
            }
            expectOpenProject();
            // Stops at the first bad cut, since the following ones would mostly repeat the same
            // failure. The check is also needed because an ASSERT inside expectOpenProject()
            // leaves only that method and not this loop.
            if (testing::Test::HasFailure())
                return;
        }
    }
};

// ---- PRO ----------------------------------------------------------------------------

TEST_F(LegacyImportTest, ProFileOpensWithItsBuilding)
{
    open(ProFile(ProFixtureLines()), QStringLiteral("дом.pro"));
    EXPECT_EQ(protocol->lines, QStringList {Success("PRO")});
    TZorvan_Obj& p = *project;
    // The project takes the file name without its extension, and the folder with a closing slash.
    EXPECT_EQ(p.FilePoject, QStringLiteral("дом"));
    EXPECT_EQ(p.FolderPoject, folder + QLatin1Char('/'));
    ASSERT_EQ(p.Этажи().size(), 3u);
    TEtaj* f1 = FloorAt(p, 0);
    TEtaj* f2 = FloorAt(p, 1);
    TPomeshenie* r1 = RoomAt(f1, 0);
    TPomeshenie* r2 = RoomAt(f2, 0);
    // The table further down dereferences both rooms in its lambdas, so a missing room has to end
    // the test here.
    ASSERT_TRUE(r1 && r2);
    ASSERT_EQ(f1->Помещения().size(), 1u);
    ASSERT_EQ(r1->Ограждения().size(), 5u);
    ASSERT_EQ(r2->Ограждения().size(), 2u); // nothing after the end mark
    TOgragdenie* wall = EnclosureAt(r1, 0);
    // Openings with a count are stored one by one: 2 + 1 + 1 gives indices 0 and 1 for the two
    // windows, 2 for the door and 3 for the internal window. The table below relies on these
    // positions.
    ASSERT_EQ(wall->Проемы().size(), 4u); // counts 2, 1 and 1
    EXPECT_EQ(FloorAt(p, 2)->Помещения().size(), 0u);
    // The nine are the window, the door, the internal window, the brick wall, the floor slab, the
    // floor zone, the wall in ground, the unknown element and the internal wall.
    EXPECT_EQ(p.AllOgragKonstr()->Count(), 9); // the second wall of 2.1 shares the first one's
    // Compares pointers: equal elements must refer to one shared construction, not to two copies
    // with equal values.
    EXPECT_EQ(EnclosureAt(r2, 0)->OgragKonstr(), wall->OgragKonstr());
    EXPECT_EQ(OpeningAt(wall, 0)->OgragKonstr(), OpeningAt(wall, 1)->OgragKonstr());

    const TFullKlimData& climate = *p.FullKlimData();
    // Some rows fold several values into one number by weights. For "floor levels stack" the
    // second floor lies at 3 and the third at 3 + 2.8 = 5.8, the heights of the floors below added
    // up, so the sum is 3 + 5.8 * 10 = 61. An element without a usable row in the tables still
    // gets a construction, named after its kind and number, as with "Дверь наружная 003".
    CheckAll({
        {"settlement", [&] { return climate.НаселенныйПункт; }, QStringLiteral("Тверь")},
        {"five coldest days",
            [&] { return double(climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092); }, -26.0},
        {"wind", [&] { return double(climate.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь); }, 4.5},
        {"floor 1", [&] { return double(f1->Number()); }, 1.0},
        {"floor levels stack", [&] { return FloorAt(p, 1)->Otmetka() + FloorAt(p, 2)->Otmetka() * 10; }, 3 + 58.0},
        {"floor 1 level", [&] { return f1->Otmetka(); }, 0.0},
        {"floor comment", [&] { return f1->Comment; }, QStringLiteral("EG высота 3")},
        {"floor 2 comment", [&] { return f2->Comment; }, QStringLiteral("OG высота 2.8")},
        {"room number", [&] { return r1->Nomer(); }, QStringLiteral("101")},
        {"room name", [&] { return r1->name(); }, QStringLiteral("Жилая комната")},
        {"room temperature", [&] { return r1->Temper; }, 20.0},
        {"room area", [&] { return r1->PloshPola; }, 18.5},
        {"window by heat-transfer row", [&] { return KonstrName(OpeningAt(wall, 0)); },
            QStringLiteral("Окно ПВХ двухкамерное")},
        {"window Ro is 1 / key", [&] { return KonstrRo(OpeningAt(wall, 0)); }, 0.2},
        {"window sizes from its table", [&] { return OpeningAt(wall, 1)->RazmerA * 10 + OpeningAt(wall, 1)->RazmerB; },
            16.2},
        {"window orientation", [&] { return OpeningAt(wall, 0)->Orintir(); }, QStringLiteral("С")},
        {"window loss factor", [&] { return OpeningAt(wall, 0)->PopKoef; }, 0.1},
        {"door without a table row", [&] { return KonstrName(OpeningAt(wall, 2)); },
            QStringLiteral("Дверь наружная 003")},
        {"door Ro 0.005 is none", [&] { return KonstrRo(OpeningAt(wall, 2)); }, 0.0},
        {"door sizes from its line", [&] { return OpeningAt(wall, 2)->RazmerA * 10 + OpeningAt(wall, 2)->RazmerB; },
            11.1},
        {"internal window", [&] { return KonstrName(OpeningAt(wall, 3)); }, QStringLiteral("Внутреннее окно 002")},
        {"wall by its table row", [&] { return KonstrName(wall); }, QStringLiteral("Стена кирпичная 510")},
        {"wall Ro", [&] { return KonstrRo(wall); }, 2.1},
        {"wall sizes from its row", [&] { return wall->RazmerA * 10 + wall->RazmerB; }, 63.0},
        {"wall construction length", [&] { return wall->OgragKonstr()->Dlina; }, 6.0},
        {"floor slab", [&] { return KonstrName(EnclosureAt(r1, 1)); },
            QStringLiteral("пол, перекрытие над подвалом, подпольем и т.п. 001")},
        {"horizontal has no orientation", [&] { return EnclosureAt(r1, 1)->Orintir(); }, QString()},
        {"floor slab sizes", [&] { return EnclosureAt(r1, 1)->RazmerA * 10 + EnclosureAt(r1, 1)->RazmerB; }, 45.0},
        {"floor zone", [&] { return KonstrName(EnclosureAt(r1, 2)); }, QStringLiteral("пол на грунте (зоны) 01")},
        {"wall in ground from character 4", [&] { return KonstrName(EnclosureAt(r1, 3)); },
            QStringLiteral("наружная стена в грунте 02")},
        {"unknown element", [&] { return KonstrName(EnclosureAt(r1, 4)); }, QStringLiteral("Не опознана ")},
        {"room 2", [&] { return r2->name(); }, QStringLiteral("Кухня")},
        {"internal wall, resistance no number", [&] { return KonstrName(EnclosureAt(r2, 1)); },
            QStringLiteral("Внутренняя стена 005")},
        {"internal wall Ro", [&] { return KonstrRo(EnclosureAt(r2, 1)); }, 0.0},
    });
}

// Covers files at the limits of what the reader accepts. All but one must open; the one over the
// limit must fail as a whole, like a damaged file.
TEST_F(LegacyImportTest, ProEdgeFiles)
{
    struct Case {
        const char* what;
        QStringList lines;
        bool opens;
        // Compared only when the file opens; for a failing case expectOpenProject() checks the
        // floors instead.
        size_t floors;
    };
    // The last two cases enclose the limit on identical openings: 1000 is accepted and 1001
    // refuses the file. The line of 300 colons splits into 301 empty fields, well over the 101 in
    // its label, and must not stop the file from opening.
    const Case cases[] = {
        {"a room before any floor gets a floor", {"[PROJEKT]", "[RAUM]", ":1:Холл:16:10:"}, true, 1},
        {"a floor on the last line", {"[PROJEKT]", "[GESCHOSS]"}, true, 1},
        {"a table without its end", {"[PROJEKT]", "[AWVTAB]", "1:Стена:1:1:", "[GESCHOSS]", ":1:EG:3:"}, true, 1},
        {"more than 101 fields", {"[PROJEKT]", "[GESCHOSS]", QString(300, QLatin1Char(':'))}, true, 1},
        {"a thousand identical openings",
            {"[PROJEKT]", "[GESCHOSS]", ":1:EG:3:", "[RAUM]", ":1:Зал:20:100:", "[RAUMBAUTEILE]",
                ProElement("AF1", "С", "1000", "1", "1", "1", "1", "0"),
                ProElement("AW1", "С", "", "50", "3", "", "2", "0")},
            true, 1},
        {"more than a thousand",
            {"[PROJEKT]", "[GESCHOSS]", ":1:EG:3:", "[RAUM]", ":1:Зал:20:100:", "[RAUMBAUTEILE]",
                ProElement("AF1", "С", "1001", "1", "1", "1", "1", "0")},
            false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed in each round, because a case that opens replaces the content of the project, and
        // the failing case has to start from a known one.
        makeOpenProject();
        const QString path = file(QStringLiteral("edge.pro"));
        ASSERT_TRUE(WriteAll(path, ProFile(c.lines)));
        if (c.opens) {
            load(path);
            EXPECT_EQ(project->Этажи().size(), c.floors);
        } else {
            // EXPECT_THROW accepts EZorvanException and types derived from it, so an error of
            // another kind, such as a failed allocation, does not count as a proper refusal.
            EXPECT_THROW(load(path), EZorvanException);
            EXPECT_EQ(protocol->lines, QStringList {Failure("PRO")});
            expectOpenProject();
        }
    }
    // The room of the first case went to the appended floor; the openings to their wall.
    makeOpenProject();
    // The loop counts floors only, so the first case is opened once more to see where its room
    // went. The name "Холл" stands only in the file, so finding it on floor 0 shows that the room
    // was read and attached.
    open(ProFile({"[PROJEKT]", "[RAUM]", ":1:Холл:16:10:"}), QStringLiteral("room.pro"));
    EXPECT_EQ(RoomAt(FloorAt(*project, 0), 0)->name(), QStringLiteral("Холл"));
}

// A PRO file cut short opens with what it holds, but is never reported as read with
// success: the protocol says what is missing. A cut inside a line is always told; so is
// each kind of section left open.
TEST_F(LegacyImportTest, ProFileCutShortIsNeverASuccess)
{
    // Only the common beginning of the warning. What is missing follows directly after it, so the
    // text must end with the space before that part.
    const QString incomplete = QStringLiteral("<b>Внимание!</b><br /><hr /><br /><img src=\"info\" align=\"middle\"/> "
                                              "Загружен файл в формате <B>PRO</B>, но файл неполон: в нём нет ");
    const QStringList whole = ProFixtureLines();
    // Sets the baseline: the uncut file gives the plain success line, so the warnings below come
    // from cutting and not from the fixture itself.
    open(ProFile(whole), QStringLiteral("whole.pro"));
    EXPECT_EQ(protocol->lines, QStringList {Success("PRO")});

    // Returns the lines up to the first one equal to aLine, that line included, plus aMore further
    // ones. If "[AWVTAB]" is at index 4, upTo("[AWVTAB]", 1) keeps 4 + 1 + 1 = 6 lines: the
    // section head and one row of the table.
    const auto upTo = [&whole](const char* aLine, int aMore = 0) {
        const qsizetype at = whole.indexOf(QString::fromUtf8(aLine));
        // Guards against a fixture line that was renamed: indexOf would give -1 and the case would
        // test an almost empty file. ASSERT cannot be used, because the lambda returns a value.
        EXPECT_GE(at, 0) << aLine;
        return whole.mid(0, at + 1 + aMore);
    };
    // Each case stops in a different kind of section, and missing continues the common beginning
    // of the warning. A floor counts as soon as its "[GESCHOSS]" line is there, so the cut right
    // after that line already gives one floor, while cuts in the tables or project data give none.
    const struct {
        const char* what;
        QStringList lines;
        const char* missing;
        size_t floors;
    } cases[] = {
        {"in a table", upTo("[AWVTAB]", 1), "строки «[ENDE_AWVTAB]», которой кончается таблица «[AWVTAB]»", 0},
        {"after the tables", upTo("[ENDE_AWVTAB]"), "этажей и помещений", 0},
        {"in the project data", upTo("[PROJEKTDATEN]", 1), "строки «[ENDE_PROJEKTDATEN]»", 0},
        {"at a floor", upTo("[GESCHOSS]"), "строки этажа после последней строки «[GESCHOSS]»", 1},
        {"at a room", upTo("[RAUM]"), "строки помещения после последней строки «[RAUM]»", 1},
        {"in a room's elements", upTo(":101:Жилая комната:20:18.5:", 3),
            "строки «[ENDE_RAUMBAUTEILE]», которой кончаются элементы помещения «101»", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlike a cut file of the binary formats, this one must load without an exception and
        // replace the project.
        open(ProFile(c.lines), QStringLiteral("cut.pro"));
        // Exactly one line means that the warning stands in place of the success message and not
        // beside it. It also guards the index in the next check.
        ASSERT_EQ(protocol->lines.size(), 1);
        EXPECT_TRUE(protocol->lines[0].startsWith(incomplete + QString::fromUtf8(c.missing)))
            << protocol->lines[0].toStdString();
        EXPECT_EQ(project->Этажи().size(), c.floors);
    }

    // Every cut inside a line, the whole file through.
    const QByteArray bytes = ProFile(whole);
    const QString path = file(QStringLiteral("cut.pro"));
    for (qsizetype cut = 10; cut < bytes.size(); ++cut) {
        // Here the part that is kept ends with a complete line. Such a cut may leave nothing to
        // notice, so no warning is demanded; the cuts at line ends that must be told are the cases
        // above.
        if (bytes[cut - 1] == '\n')
            continue;
        SCOPED_TRACE(cut);
        ASSERT_TRUE(WriteAll(path, bytes.left(cut)));
        protocol->lines.clear();
        // An exception from here would fail the test, so each of these cuts must also open.
        load(path);
        ASSERT_EQ(protocol->lines.size(), 1);
        ASSERT_TRUE(protocol->lines[0].startsWith(incomplete)) << protocol->lines[0].toStdString();
    }
}

// ---- "2008" -------------------------------------------------------------------------

TEST_F(LegacyImportTest, Arhiv2008FileOpensWithItsBuilding)
{
    open(Arhiv2008Fixture().bytes, QStringLiteral("дом2008.zorvan"));
    // The two binary formats are told apart in the messages by this wording alone: "предыдущих
    // версий" stands for the 2008 files and "прошлых версий" for the Zorvan32 ones.
    EXPECT_EQ(protocol->lines, QStringList {Success("предыдущих версий")});
    TZorvan_Obj& p = *project;
    EXPECT_EQ(p.FilePoject, QStringLiteral("дом2008"));
    ASSERT_EQ(p.Этажи().size(), 2u);
    TEtaj* f1 = FloorAt(p, 0);
    TEtaj* f2 = FloorAt(p, 1);
    ASSERT_EQ(f1->Помещения().size(), 1u); // the room before any floor is dropped
    TPomeshenie* r1 = RoomAt(f1, 0);
    TPomeshenie* r2 = RoomAt(f2, 0);
    ASSERT_TRUE(r1 && r2);
    ASSERT_EQ(r1->Ограждения().size(), 4u); // two zones, wall, slab
    ASSERT_EQ(r2->Ограждения().size(), 1u);
    TPolRec& pol = *r1->PolRec();
    // Zones are checked for null before the table, where their sizes and numbers are read through
    // these pointers.
    ASSERT_TRUE(pol.Zone1 && pol.Zone2);
    EXPECT_EQ(pol.Zone3, nullptr);
    // A zone is the same object as an enclosure of the room, not a copy beside it. The two zones
    // take indices 0 and 1, which puts the wall at index 2.
    EXPECT_EQ(pol.Zone1, EnclosureAt(r1, 0));
    TOgragdenie* wall = EnclosureAt(r1, 2);
    ASSERT_EQ(wall->Проемы().size(), 2u);
    ASSERT_EQ(EnclosureAt(r2, 0)->Проемы().size(), 1u);
    EXPECT_EQ(RoomAt(f2, 0)->PolRec()->Zone1, nullptr);

    TAllOgragKonstr& catalogue = *p.AllOgragKonstr();
    ASSERT_EQ(catalogue.Count(), 4);
    // Brick and window are sought by construction number. The fourth entry is taken by position
    // instead, because its number in the file was already in use and it received another one on
    // import.
    TOgragKonstr* brick = catalogue.SeekOgrN(3);
    TOgragKonstr* window = catalogue.SeekOgrN(5);
    TOgragKonstr* moved = catalogue.Items(3);
    ASSERT_TRUE(brick && window && moved);
    const TFullKlimData& climate = *p.FullKlimData();
    TLayersB& layers = *brick->FLayers();
    // Rows with several values use weights so that each value keeps its own digits. "Floor data"
    // reads as 6 * 10 + 4 + 1 * 100 + 2 * 1000 + 1 * 10000 = 12164, and "room values" as 20 + 18.5
    // / 100 + 5 * 1000 + 2 * 10000 = 25020.185. The construction whose number was taken gets 20,
    // and the next free number moves on to 21.
    CheckAll({
        {"terrain", [&] { return double(p.TipMestnBtn()); }, 2.0},
        {"building height", [&] { return p.ВысотаЗданияСтроительная(); }, 9.6},
        {"first floor level", [&] { return p.ОтметкаПола1этажа; }, 0.15},
        {"typical project", [&] { return double(p.ТиповойПроект); }, 1.0},
        {"shaft height", [&] { return p.ВысотаДоВытяжнойШахтыМаксимальная; }, 11.2},
        {"S_1m_pola", [&] { return p.S_1m_pola; }, 12.5},
        {"settlement", [&] { return climate.НаселенныйПункт; }, QStringLiteral("Тверь")},
        {"pressure", [&] { return double(climate.БарометрическоеДавление); }, 1000.0},
        {"five coldest days",
            [&] { return double(climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092); }, -29.0},
        {"wind", [&] { return double(climate.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь); }, 4.9},
        {"heating period",
            [&] { return double(climate.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8); }, 218.0},
        {"its temperature",
            [&] { return double(climate.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8); }, -3.5},
        {"cold humidity",
            [&] { return double(climate.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца); },
            84.0},
        {"warm humidity, no number",
            [&] { return double(climate.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца); },
            55.0},
        {"summer", [&] { return double(climate.ЛетоТемператураВоздухаОбеспеченностью099); }, 21.6},
        {"floor 2", [&] { return double(f2->Number()) * 100 + f2->Otmetka(); }, 203.0},
        {"floor comment", [&] { return f1->Comment; }, QStringLiteral("Первый")},
        {"room number", [&] { return r1->Nomer(); }, QStringLiteral("101")},
        {"room name", [&] { return r1->name(); }, QStringLiteral("Жилая комната")},
        {"room type", [&] { return r1->TypeName(); }, QStringLiteral("Жилое")},
        {"room values", [&] { return r1->Temper + r1->PloshPola / 100 + r1->Davl * 1000 + r1->TipN() * 10000; },
            25020.185},
        {"room heights", [&] { return r1->KVit + r1->ObNeKomVozd * 10 + r1->Visota * 100 + r1->KPrit * 1000; }, 1082.5},
        {"zone 1 construction", [&] { return KonstrName(pol.Zone1); }, QStringLiteral("Пол зона 1 по грунту")},
        {"zone 2 Ro", [&] { return KonstrRo(pol.Zone2); }, 4.3},
        {"zone 1 number", [&] { return double(pol.Zone1->nOgr()); }, 9001.0},
        {"zone 1 sizes", [&] { return pol.Zone1->RazmerA * 10 + pol.Zone1->RazmerB + pol.Zone1->PopKoef; }, 62.05},
        {"floor data", [&] { return pol.a * 10 + pol.b + pol.Tip * 100 + pol.Konstr * 1000 + pol.Utepl * 10000; },
            12164.0},
        {"insulation", [&] { return double(pol.UtSloiTol) + pol.Ktepl * 10; }, 0.5},
        {"wall", [&] { return KonstrName(wall); }, QStringLiteral("Стена кирпичная")},
        {"wall values", [&] { return wall->RazmerA * 10 + wall->RazmerB + wall->PopKoef; }, 63.1},
        {"wall orientation", [&] { return wall->Orintir(); }, QStringLiteral("С")},
        {"window", [&] { return KonstrName(OpeningAt(wall, 0)); }, QStringLiteral("Окно ПВХ")},
        {"window Tau and K", [&] { return window->Tau + window->K * 10 + window->Ru * 100; }, 49.3},
        {"taken number gets the next free", [&] { return double(moved->nOgr); }, 20.0},
        {"next free number", [&] { return double(catalogue.NOgrCount); }, 21.0},
        {"comment of 300 bytes", [&] { return brick->Comment; },
            QString(254, QLatin1Char('a')) + QString(44, QLatin1Char('b'))},
        {"coefficient row is no layer", [&] { return double(layers.Count()); }, 1.0},
        {"layer", [&] { return layers.Items(0)->Наименование; }, QStringLiteral("Кирпич")},
        {"layer values", [&] { return layers.Items(0)->Толщина + layers.Items(0)->Теплопроводность; }, 510.7},
        {"composition humidity", [&] { return layers.ОтноситВлажнПомещ; }, 60.5},
        {"composition temperature", [&] { return layers.ТемперВнутр; }, 21.0},
        {"composition kind", [&] { return layers.ОгрДляКоэфNСтр; }, QStringLiteral("Стена наружная")},
        {"second form layer", [&] { return double(window->FLayers()->Items(0)->Толщина); }, 4.0},
        {"second form humidity default", [&] { return window->FLayers()->ОтноситВлажнПомещ; }, 55.0},
    });
}

// Two kinds of damage: a good file cut at each byte, then a good header followed by content that
// cannot be right. The header stays intact in the second kind, so the failure message must name
// the format.
TEST_F(LegacyImportTest, Arhiv2008CutOrDamagedFails)
{
    const TByteBuilder fixture = Arhiv2008Fixture();
    // Before the building record ends, no cut is a project.
    expectCutsFail(fixture, fixture.ends[4], "предыдущих версий", QStringLiteral("cut.zorvan"));

    struct Case {
        const char* what;
        // Bytes placed after the valid header; left empty, the file ends where its first record
        // should begin.
        QByteArray tail;
    };
    // The last value is a text length of -1. It has to be refused before it is used as a size.
    TByteBuilder text;
    text.u8(101).i32(1).f64(0).i32(-1);
    // The count claims 2147483647 entries while only 64 bytes follow. The import must answer with
    // its own exception, not with a failed allocation or a very long loop.
    TByteBuilder hugeCount;
    hugeCount.u8(107).i32(0x7FFFFFFF).zeros(64);
    const Case cases[] = {
        {"negative text length", text.bytes},
        {"count beyond the bytes", hugeCount.bytes},
        {"only the header", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh open project, so a trace left by one damaged file is not
        // blamed on the next.
        makeOpenProject();
        TByteBuilder b;
        b.header("Zorvan 2008").raw(c.tail);
        ASSERT_TRUE(WriteAll(file(QStringLiteral("bad.zorvan")), b.bytes));
        EXPECT_THROW(load(file(QStringLiteral("bad.zorvan"))), EZorvanException);
        EXPECT_EQ(protocol->lines, QStringList {Failure("предыдущих версий")});
        expectOpenProject();
    }
}

// ---- "Zorvan32" ---------------------------------------------------------------------

TEST_F(LegacyImportTest, Zorvan32FileOpensWithItsBuilding)
{
    open(Zorvan32Fixture().bytes, QStringLiteral("дом32.zorvan"));
    EXPECT_EQ(protocol->lines, QStringList {Success("прошлых версий")});
    TZorvan_Obj& p = *project;
    EXPECT_EQ(p.FilePoject, QStringLiteral("дом32"));
    // Floors, rooms and enclosures are counted first, because everything after this addresses them
    // by position.
    ASSERT_EQ(p.Этажи().size(), 2u);
    TEtaj* f1 = FloorAt(p, 0);
    TEtaj* f2 = FloorAt(p, 1);
    ASSERT_EQ(f1->Помещения().size(), 2u);
    TPomeshenie* r1 = RoomAt(f1, 0);
    TPomeshenie* kitchen = RoomAt(f1, 1);
    TPomeshenie* r3 = RoomAt(f2, 0);
    ASSERT_TRUE(r1 && kitchen && r3);
    ASSERT_EQ(r1->Ограждения().size(), 5u); // four zones and the wall
    ASSERT_EQ(kitchen->Ограждения().size(), 1u);
    ASSERT_EQ(r3->Ограждения().size(), 1u); // floor sizes 0: no zones
    TPolRec& pol = *r1->PolRec();
    // All four zones exist in this room and come before the wall in its enclosures, so the wall is
    // at index 4.
    ASSERT_TRUE(pol.Zone1 && pol.Zone2 && pol.Zone3 && pol.Zone4);
    EXPECT_EQ(kitchen->PolRec()->Zone1, nullptr);
    TOgragdenie* wall = EnclosureAt(r1, 4);
    ASSERT_EQ(wall->Проемы().size(), 2u);

    TAllOgragKonstr& catalogue = *p.AllOgragKonstr();
    ASSERT_EQ(catalogue.Count(), 5);
    // Entries 3 and 4 come from the longer and the third form of a construction record; the table
    // checks their layers, one for the former and none for the latter.
    TOgragKonstr* insulated = catalogue.Items(3);
    TOgragKonstr* partition = catalogue.Items(4);
    const TFullKlimData& climate = *p.FullKlimData();
    // Weighted rows read as in the 2008 test: "long form values" is 3.2 + 6 * 10 + 3 * 100 =
    // 363.2, and "short room values" is 18 + 9.5 / 100 + 0 * 1000 = 18.095. The short room record
    // lacks some values, and "short room keeps the rest" expects 2.7 + 1 * 10 = 12.7 for them.
    // Zone 3 is compared with double(8.6f), the single precision value, which is about 8.6000004.
    CheckAll({
        {"terrain", [&] { return double(p.TipMestnBtn()); }, 2.0},
        {"pressure truncated", [&] { return double(climate.БарометрическоеДавление); }, 1000.0},
        {"building height", [&] { return p.ВысотаЗданияСтроительная(); }, 9.6},
        {"five coldest days truncated",
            [&] { return double(climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092); }, -29.0},
        {"wind from the block", [&] { return double(climate.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь); },
            4.9},
        {"first floor level", [&] { return p.ОтметкаПола1этажа; }, 0.15},
        {"typical project", [&] { return double(p.ТиповойПроект); }, 1.0},
        {"shaft height", [&] { return p.ВысотаДоВытяжнойШахтыМаксимальная; }, 11.2},
        {"S_1m_pola 0 gives 10", [&] { return p.S_1m_pola; }, 10.0},
        {"settlement", [&] { return climate.НаселенныйПункт; }, QStringLiteral("Тверь")},
        {"heating period",
            [&] { return double(climate.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8); }, 218.0},
        {"floor 1", [&] { return double(f1->Number()) * 100 + f1->Otmetka(); }, 100.0},
        {"floor 2", [&] { return double(f2->Number()) * 100 + f2->Otmetka(); }, 203.3},
        {"room number", [&] { return r1->Nomer(); }, QStringLiteral("101")},
        {"room name", [&] { return r1->name(); }, QStringLiteral("Жилая комната")},
        {"room values", [&] { return r1->Temper + r1->PloshPola / 100 + r1->Davl * 1000 + r1->TipN() * 10000; },
            15020.185},
        {"room heights", [&] { return r1->KVit + r1->ObNeKomVozd * 10 + r1->Visota * 100 + r1->KPrit * 1000; }, 1082.5},
        {"short room", [&] { return kitchen->Nomer() + kitchen->name(); }, QStringLiteral("102Кухня")},
        {"short room values", [&] { return kitchen->Temper + kitchen->PloshPola / 100 + kitchen->Davl * 1000; },
            18.095},
        {"short room keeps the rest", [&] { return kitchen->Visota + kitchen->TipN() * 10; }, 12.7},
        {"floor data", [&] { return pol.a * 10 + pol.b + pol.Tip * 100 + pol.Konstr * 1000 + pol.Utepl * 10000; },
            12164.0},
        {"insulation", [&] { return double(pol.UtSloiTol) + pol.Ktepl * 10; }, 0.5},
        {"zone 3 Ro", [&] { return KonstrRo(pol.Zone3); }, double(8.6f)},
        {"zone 4 number", [&] { return double(pol.Zone4->nOgr()); }, 9004.0},
        {"zone 1 sizes", [&] { return pol.Zone1->RazmerA * 10 + pol.Zone1->RazmerB; }, 62.0},
        {"wall", [&] { return KonstrName(wall); }, QStringLiteral("Стена наружная")},
        {"wall values", [&] { return wall->RazmerA * 10 + wall->RazmerB + wall->PopKoef; }, 63.1},
        {"wall orientation", [&] { return wall->Orintir(); }, QStringLiteral("С")},
        {"window", [&] { return KonstrName(OpeningAt(wall, 1)); }, QStringLiteral("Окно")},
        {"window Ro and Ru", [&] { return KonstrRo(OpeningAt(wall, 1)) + OpeningAt(wall, 1)->OgragKonstr()->Ru * 10; },
            3.54},
        {"slab, Ro empty and Ru no number",
            [&] { return KonstrRo(EnclosureAt(kitchen, 0)) + catalogue.SeekOgrN(2)->Ru; }, 0.0},
        {"slab orientation", [&] { return EnclosureAt(kitchen, 0)->Orintir(); }, QStringLiteral("Го")},
        {"long form entry", [&] { return insulated->Name; }, QStringLiteral("Стена с утеплителем")},
        {"long form values", [&] { return insulated->Ro() + insulated->Dlina * 10 + insulated->Visota * 100; }, 363.2},
        {"long form layers", [&] { return double(insulated->FLayers()->Count()); }, 1.0},
        {"long form layer",
            [&] { return insulated->FLayers()->Items(0)->Толщина + insulated->FLayers()->Items(0)->ПредыдушТолщина; },
            150.0},
        {"third form", [&] { return partition->Name; }, QStringLiteral("Перегородка")},
        {"third form layers", [&] { return double(partition->FLayers()->Count()); }, 0.0},
    });
}

// Follows the same plan as the 2008 test, but here counts are stored as text, so a count can also
// be no number at all or exceed the range of its type.
TEST_F(LegacyImportTest, Zorvan32CutOrDamagedFails)
{
    const TByteBuilder fixture = Zorvan32Fixture();
    // The building record comes last; it is complete after its fixed part, after the
    // climate block and after the last four bytes.
    expectCutsFail(fixture, fixture.ends[fixture.ends.size() - 3], "прошлых версий", QStringLiteral("cut.zorvan"));

    struct Case {
        const char* what;
        TByteBuilder tail;
    };
    // Sized first and filled in place, so the last case simply keeps its empty tail.
    std::vector<Case> cases(4);
    cases[0].what = "count text no number";
    cases[0].tail.u8('$').shortString(QStringLiteral("x"), 4);
    cases[1].what = "count above 65535";
    // 70000 is above 65535, the largest unsigned 16-bit value. Cut to 16 bits it would become
    // 4464, a plausible count, so the range must be checked before any conversion.
    cases[1].tail.u8('^').shortString(QStringLiteral("70000"), 4);
    cases[2].what = "layer count above 255";
    // The zero bytes fill the record up to the layer count. 256 is the first value that does not
    // fit in a byte and would turn into 0 there, making the record look like one without layers.
    cases[2].tail.u8('&').shortString(QStringLiteral("0"), 4).zeros(296).shortString(QStringLiteral("256"), 4);
    cases[3].what = "only the header";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeOpenProject();
        TByteBuilder b;
        b.header("Zorvan32").raw(c.tail.bytes);
        ASSERT_TRUE(WriteAll(file(QStringLiteral("bad.zorvan")), b.bytes));
        EXPECT_THROW(load(file(QStringLiteral("bad.zorvan"))), EZorvanException);
        EXPECT_EQ(protocol->lines, QStringList {Failure("прошлых версий")});
        expectOpenProject();
    }
}

// Builds a file from the building record alone, without floors or constructions, and loads it with
// and without the climate block. Both files are complete and must open.
TEST_F(LegacyImportTest, Zorvan32BuildingEdges)
{
    // Terrain byte 5 gives 0; without a climate block the settlement is "Не определенно";
    // a block with an empty settlement gives "Неизвестно".
    for (bool block : {false, true}) {
        SCOPED_TRACE(block);
        TByteBuilder b;
        b.header("Zorvan32");
        // The fields follow each other without names or separators, so their order and widths must
        // stay as the reader expects them; one wrong width shifts all later values. The second
        // byte, 5, is the terrain.
        b.u8('%').u8(0).u8(5).r48(1013).r48(9).r48(-22).r48(3).zeros(12).r48(0).u8('2').zeros(2);
        // The 12 is the value expected in S_1m_pola. It is kept because it is not 0; a stored 0
        // becomes 10, as the full Zorvan32 file shows.
        b.r48(0).zeros(2).r48(12).zeros(6);
        if (block)
            ClimateBlock(b, QString());
        open(b.bytes, QStringLiteral("b.zorvan"));
        EXPECT_EQ(project->TipMestnBtn(), 0);
        // The stored character '2' must read as "not a typical project", so the flag is not simply
        // true for whatever is not zero.
        EXPECT_FALSE(project->ТиповойПроект);
        EXPECT_DOUBLE_EQ(project->S_1m_pola, 12);
        // The two texts differ, which lets the test tell a missing climate block from one that was
        // read but names no settlement.
        EXPECT_EQ(project->FullKlimData()->НаселенныйПункт,
            block ? QStringLiteral("Неизвестно") : QStringLiteral("Не определенно"));
    }
}

} // namespace
