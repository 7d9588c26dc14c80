// Floors, rooms and enclosures: captions, numbering, purposes, kinds of rooms,
// construction binding, orientation marks and the floor-on-ground zones.
#include <gtest/gtest.h>

#include "doubles.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/paths.h"
#include "model/sections.h"
#include "platform/registry.h"
#include "support/temp_env.h"

namespace {

using zorvan::RegistryKey;
using zorvan::RegScope;
using zorvan::test::RecordingNode;

// Checks floors, rooms and enclosures on a project with one floor, built anew for each test in an
// isolated environment. Numbering settings go through the registry and take effect on the next
// room created, while captions are read from a RecordingNode attached to the element. Enclosures
// refer to constructions by number and look them up in a catalogue, either the project's or the
// one a room keeps for its floor zones. Changes travel both ways: ticks go down from room to
// enclosure, and removals mark the room above. Several tests clear such marks first, so that what
// they see comes from the step under test.
class ElementsTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        // Must come first, so that the project is created and the settings are read inside the
        // isolated environment.
        IsolatedEnvironment::SetUp();
        project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
        floor = project->ДобавитьЭтаж();
    }

    // Writes all four settings at once, so nothing from an earlier call remains. A failed
    // ASSERT_TRUE leaves just this helper, not the calling test.
    void numbering(bool autoNum, bool insertFloor, const QString& separator, int digits)
    {
        RegistryKey key(RegScope::CurrentUser);
        ASSERT_TRUE(key.OpenKey(kZorvanKey, true));
        key.WriteBool("AutoNumCheck", autoNum);
        key.WriteBool("InsertEtNumCheck", insertFloor);
        key.WriteString("CharacterSelector", separator);
        key.WriteInteger("KolSimNoerPomSpin", digits);
    }

    // Adds a construction and returns the catalogue's pointer to it. Callers that pass no number
    // read nOgr back from the result; an explicit number such as 77 is kept.
    TOgragKonstr* konstr(const QString& name, double ro, int number = -1)
    {
        auto k = std::make_unique<TOgragKonstr>();
        k->Name = name;
        k->SetRo(ro);
        k->nOgr = number;
        return project->AllOgragKonstr()->AddOgr(std::move(k));
    }

    std::unique_ptr<TZorvan_Obj> project;
    // Owned by the project's tree, so it is valid as long as project is.
    TEtaj* floor = nullptr;
};

TEST_F(ElementsTest, CaptionsAreHtmlAndEscapeUserTexts)
{
    auto node = std::make_shared<RecordingNode>();
    // The node is attached before the setters run, since they write the caption to it.
    floor->Node = node;
    // Rounded to two decimals with a comma: 3.456 reads 3,46, whereas the whole number -3 below
    // has no decimals.
    floor->SetOtmetka(3.456);
    EXPECT_EQ(node->text,
        QStringLiteral("этаж №<FONT color=\"#0000FF\">1</FONT>  Отметка <FONT "
                       "color=\"#FF0000\">3,46</FONT>"));
    floor->SetNumber(2);
    floor->SetOtmetka(-3);
    EXPECT_EQ(node->text,
        QStringLiteral("этаж №<FONT color=\"#0000FF\">2</FONT>  Отметка <FONT "
                       "color=\"#FF0000\">-3</FONT>"));

    TPomeshenie* room = floor->СоздатьПомещение();
    auto roomNode = std::make_shared<RecordingNode>();
    room->Node = roomNode;
    // Number and name are both escaped, the "&" once only, so a user's tags show as text and just
    // the caption's own FONT tags work as markup.
    room->SetNomer("1<2");
    room->Setname("Кухня & <b>столовая</b>");
    EXPECT_EQ(roomNode->text,
        QStringLiteral("1&lt;2<FONT color=\"#0000FF\"> Кухня &amp; &lt;b&gt;столовая&lt;/b&gt;</FONT>"));
}

TEST_F(ElementsTest, RoomNumbering)
{
    struct Case {
        const char* lastRoom; // nullptr: the floor has no room yet
        const char* expected;
    };
    // In "2-015" the floor prefix is dropped, 15 becomes 16 and is padded to three digits. Padding
    // is a least width, so 999 goes on to 1000. "A12" can't be read as a number and leads to 002,
    // while an empty number starts at 001.
    const Case cases[] = {
        {nullptr, "2-001"},
        {"2-015", "2-016"},
        {"12", "2-013"},
        {"A12", "2-002"},
        {"", "2-001"},
        {"2", "2-002"},
        {"2a7", "2-008"},
        {"2-999", "2-1000"},
    };
    numbering(true, true, " - ", 3); // the separator is trimmed
    floor->SetNumber(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastRoom ? c.lastRoom : "(no room)");
        // Removes the rooms of the previous row; otherwise the last of them would be the one
        // counted on from.
        floor->Element->СписокОчистить();
        if (c.lastRoom)
            floor->СоздатьПомещение()->SetNomer(QString::fromUtf8(c.lastRoom));
        EXPECT_EQ(floor->СоздатьПомещение()->Nomer(), QString::fromUtf8(c.expected));
    }
}

// A room made together with its node stands in the tree as one added to the floor:
// numbered, with its floor and the floor's sinks, found through its node, spreading its
// tick to its enclosures, and removed with them.
TEST_F(ElementsTest, ARoomMadeWithItsNodeIsAnOrdinaryRoom)
{
    TPomeshenie* before = floor->СоздатьПомещение();
    // A number given by the caller is taken as it is, in place of the automatic one.
    TPomeshenie* room = floor->СоздатьПомещение(QStringLiteral("7а"));
    EXPECT_EQ(room->Nomer(), QStringLiteral("7а"));
    EXPECT_EQ(room->Etaj, floor);
    EXPECT_EQ(room->ZorvanProtocolStrategy, floor->ZorvanProtocolStrategy);
    EXPECT_EQ(AsPomeshenie(room->Element), room);
    EXPECT_EQ(room->Element->Parent, floor->Element);
    EXPECT_EQ(floor->ПоследнееПомещение(), room);
    EXPECT_EQ(floor->Помещения(), (std::vector<TPomeshenie*> {before, room}));

    TOgragdenie* wall = room->ДобавитьОграждение(0, project->AllOgragKonstr());
    TOgragdenie* window = wall->СоздатьПроем();
    // Unticked first and ticked afterwards, so both directions are seen whatever state the wall
    // began in.
    room->SetCheck(false);
    EXPECT_FALSE(wall->Check);
    room->SetCheck(true);
    EXPECT_TRUE(wall->Check);
    EXPECT_EQ(window->Pomeshenie, room);

    // After this the pointers room, wall and window are dead; only before may still be used.
    EXPECT_EQ(floor->Element->Удалить(room->Element), 1);
    EXPECT_EQ(floor->Помещения(), (std::vector<TPomeshenie*> {before}));
}

TEST_F(ElementsTest, NumberingSettings)
{
    EXPECT_EQ(floor->СоздатьПомещение()->Nomer(), QStringLiteral("1001")) << "defaults: floor number, 3 digits";

    // The last room is "1001". Dropping the floor number 1 leaves 001, so the next is 2, written
    // with two digits as "02"; the one after counts on from "02" to "03".
    numbering(true, false, "", 2);
    EXPECT_EQ(floor->СоздатьПомещение()->Nomer(), QStringLiteral("02"))
        << "the floor number is cut off the last number even when new numbers leave it out";
    EXPECT_EQ(floor->СоздатьПомещение()->Nomer(), QStringLiteral("03"));

    numbering(false, true, "-", 3);
    // The floor reads the setting as it is now, not as it was when the floor was made.
    EXPECT_FALSE(floor->AutoNumCheck());
    EXPECT_EQ(floor->СоздатьПомещение()->Nomer(), QString());
}

TEST_F(ElementsTest, DamagedNumberingSettingIsIgnored)
{
    RegistryKey key(RegScope::CurrentUser);
    ASSERT_TRUE(key.OpenKey(kZorvanKey, true));
    // Text where an integer is expected: creating the room must not fail and uses the default of
    // three digits, giving 1001.
    key.WriteString("KolSimNoerPomSpin", "много");
    EXPECT_EQ(floor->СоздатьПомещение()->Nomer(), QStringLiteral("1001"));

    // A digit count outside 1..10 would ask for a number billions of characters long.
    for (const int digits : {0, -5, 11, 2000000000}) {
        key.WriteInteger("KolSimNoerPomSpin", digits);
        // Bounds the length only and leaves open which digit count replaces the bad one.
        EXPECT_LE(floor->СоздатьПомещение()->Nomer().size(), 5) << digits;
    }
}

TEST_F(ElementsTest, PurposeTextAndIndexFollowEachOther)
{
    TPomeshenie* room = floor->СоздатьПомещение();
    // Letter case is ignored when a purpose is looked up.
    room->SetTypeName("ОБЩЕСТВЕННОЕ, АДМИН-БЫТОВОЕ");
    EXPECT_EQ(room->TipN(), 0);
    // The beginning of a purpose is enough to find it.
    room->SetTypeName("Пром");
    EXPECT_EQ(room->TipN(), 1);
    room->SetTypeName("Склад");
    EXPECT_EQ(room->TipN(), 2);
    EXPECT_EQ(room->TypeName(), QStringLiteral("Склад"));
    room->SetTypeName("");
    EXPECT_EQ(room->TipN(), 0) << "every purpose begins with the empty text";

    room->SetTipN(4);
    EXPECT_EQ(room->TypeName(), QStringLiteral("Техническое"));
    // The index is stored even without a text to go with it; the text then stays the one set by
    // index 4.
    room->SetTipN(7);
    EXPECT_EQ(room->TipN(), 7);
    EXPECT_EQ(room->TypeName(), QStringLiteral("Техническое"));
}

TEST_F(ElementsTest, KindsOfRooms)
{
    const QString living = QStringLiteral("Жилое,Лечебно-проф. и детск, школа, интернат");
    const QString pub = QStringLiteral("Общественное, админ-бытовое");
    const QString tech = QStringLiteral("Техническое");
    // Three inputs, then the expected answers. The four flags are separate tests and can disagree
    // with the single purpose at the end.
    struct Case {
        QString name, type, part;
        bool жилое, ллу, лкЖил, ллуИлк;
        TТипНазначениеПомещения purpose;
    };
    using P = TТипНазначениеПомещения;
    // "Спальня" is residential by its name although its purpose stays public. For "ЛЛУ" the part
    // of the building decides: with the technical part the room is a ЛЛУ, with the main part it
    // isn't, yet ЛЛУиЛК() holds in both rows because of the name.
    const Case cases[] = {
        {"Жилая комната", living, "Основная часть здания", true, false, false, false, P::тнпЖилое},
        {"Спальня", pub, "Основная часть здания", true, false, false, false, P::тнпОбщественное},
        {"Кабинет", living, "", true, false, false, false, P::тнпЖилое},
        {"Кабинет", pub, "", false, false, false, false, P::тнпОбщественное},
        {"кухня-столовая", "Промышленное", "", true, false, false, false, P::тнпЖилое},
        {"Лифтовый холл", tech, "", false, true, false, true, P::тнпЛЛУ},
        {"ЛЛУ", living, "Технич. помещ. и ЛЛУ", false, true, false, true, P::тнпЛЛУ},
        {"ЛЛУ", living, "Основная часть здания", false, false, false, true, P::тнпЖилое},
        {"Лестничная клетка", living, "", false, false, true, true, P::тнпЛКЖил},
        {"ЛК-1", pub, "", false, false, false, true, P::тнпОбщественное},
        {"Венткамера", tech, "", false, false, false, false, P::тнпТехническое},
        {"Склад", "", "", false, false, false, false, P::тнпОбщественное},
    };
    // One room serves all rows, so each row must set all three inputs, or a value from the row
    // before would affect the answers.
    TPomeshenie* room = floor->СоздатьПомещение();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + " / " + c.type + " / " + c.part).toStdString());
        room->Setname(c.name);
        room->SetTypeName(c.type);
        room->ТипДляЭенргопаспорта = c.part;
        EXPECT_EQ(room->Жилое(), c.жилое);
        EXPECT_EQ(room->ЛЛУ(), c.ллу);
        EXPECT_EQ(room->ЛестнКлеткаЖил(), c.лкЖил);
        EXPECT_EQ(room->ЛЛУиЛК(), c.ллуИлк);
        EXPECT_EQ(room->ТипНазначениеПомещения(), c.purpose);
    }
}

TEST_F(ElementsTest, PartOfTheBuildingIsComparedExactly)
{
    TPomeshenie* room = floor->СоздатьПомещение();
    EXPECT_TRUE(room->ОсновнаяЧастьЗдания()) << "the default part";
    // Differs from the default in the case of the first letter alone, which is enough to fail;
    // purposes, by contrast, ignore case.
    room->ТипДляЭенргопаспорта = "основная часть здания";
    EXPECT_FALSE(room->ОсновнаяЧастьЗдания());
    room->ТипДляЭенргопаспорта = "Подвальная часть здания";
    EXPECT_TRUE(room->ПодвальнаяЧастьЗдания());
    room->ТипДляЭенргопаспорта = "Технич. помещ. и ЛЛУ";
    EXPECT_TRUE(room->ТехничПомещЛЛУ());
    // Sections are numbered from 1, and a new room belongs to the first.
    EXPECT_EQ(room->НомерСекции, 1);
}

TEST_F(ElementsTest, LeavingOutARoomLeavesOutItsEnclosuresButNotTheirOpenings)
{
    TPomeshenie* room = floor->СоздатьПомещение();
    TOgragdenie* wall = room->ДобавитьОграждение(0, project->AllOgragKonstr());
    TOgragdenie* window = wall->СоздатьПроем();
    room->SetCheck(true);
    EXPECT_TRUE(wall->Check);
    // The tick stops at the wall, so code that needs to know whether an opening is left out must
    // also look at its wall.
    EXPECT_FALSE(window->Check);
    EXPECT_EQ(window->Pomeshenie, room);
    EXPECT_EQ(window->OgragdenieOwner, wall);
    // A null owner marks an enclosure that stands directly in the room; an opening points to its
    // wall.
    EXPECT_EQ(wall->OgragdenieOwner, nullptr);
}

TEST_F(ElementsTest, EnclosureFindsItsConstructionByNumber)
{
    TOgragKonstr* brick = konstr("Стена кирпичная", 1.234);
    TPomeshenie* room = floor->СоздатьПомещение();
    // The unique_ptr overload hands ownership to the room; the returned pointer is for use only.
    TOgragdenie* wall = room->ДобавитьОграждение(std::make_unique<TOgragdenie>(project->AllOgragKonstr()));
    EXPECT_TRUE(room->НужноОбновитьСписокОграждений);
    auto node = std::make_shared<RecordingNode>();
    wall->Node = node;

    // Setting the number also refreshes the node, which gets the bare name. Name() adds the
    // resistance with two decimals, 1.234 as 1,23.
    wall->SetnOgr(brick->nOgr);
    EXPECT_EQ(wall->OgragKonstr(), brick);
    EXPECT_EQ(node->text, QStringLiteral("Стена кирпичная"));
    EXPECT_EQ(wall->Name(), QStringLiteral("Стена кирпичная (Ro 1,23)"));

    // No construction has number 77 yet. The enclosure keeps the number and reports that nothing
    // is bound.
    wall->SetnOgr(77);
    EXPECT_EQ(wall->OgragKonstr(), nullptr);
    EXPECT_EQ(wall->Name(), QStringLiteral("Не указана конструкция ограждения!"));
    EXPECT_EQ(wall->Comment(), QString());
    // Adding the construction is enough; the wall isn't told and finds it at the next read.
    TOgragKonstr* later = konstr("Окно", 0.5, 77);
    EXPECT_EQ(wall->OgragKonstr(), later) << "reads look the number up anew";
}

TEST_F(ElementsTest, AWrittenConstructionStaysUntilNameBindsAgain)
{
    TOgragKonstr* brick = konstr("Стена", 2);
    TOgragdenie* wall = floor->СоздатьПомещение()->ДобавитьОграждение(brick->nOgr, project->AllOgragKonstr());
    // Writing null counts as an explicit choice too: the construction stays null although the
    // number still matches brick.
    wall->SetOgragKonstr(nullptr);
    EXPECT_TRUE(wall->StaticOgragKonstr());
    EXPECT_EQ(wall->OgragKonstr(), nullptr);
    // Name() looks the number up and binds again, so the order of these checks matters: called
    // earlier, it would undo the null written above.
    EXPECT_EQ(wall->Name(), QStringLiteral("Стена (Ro 2,00)"));
    EXPECT_EQ(wall->OgragKonstr(), brick);
}

TEST_F(ElementsTest, ADestroyedConstructionIsNoLongerBound)
{
    TOgragKonstr* brick = konstr("Стена", 2);
    TOgragdenie* wall = floor->СоздатьПомещение()->ДобавитьОграждение(brick->nOgr, project->AllOgragKonstr());
    // Bound explicitly, so the wall holds the pointer itself and not just a number. Without being
    // cleared on removal it would point at a destroyed construction.
    wall->SetOgragKonstr(brick);
    project->AllOgragKonstr()->Remove(brick);
    EXPECT_EQ(wall->OgragKonstr(), nullptr);
    EXPECT_EQ(wall->Name(), QStringLiteral("Не указана конструкция ограждения!"));
}

TEST_F(ElementsTest, OrientationWritesAlwaysMarkAChange)
{
    TOgragdenie* wall = floor->СоздатьПомещение()->ДобавитьОграждение(0, project->AllOgragKonstr());
    wall->SetOrintir("С");
    // Clears the mark left by the first write, so the one found below comes from writing the same
    // value again.
    wall->Изменилось = {};
    wall->SetOrintir("С");
    EXPECT_TRUE(wall->Изменилось.contains(TИзмененияПараметры::оОриентация));
}

TEST_F(ElementsTest, OrientationCheckStopsAtTheFirstTurnedEnclosure)
{
    TPomeshenie* room = floor->СоздатьПомещение();
    TOgragdenie* first = room->ДобавитьОграждение(0, project->AllOgragKonstr());
    TOgragdenie* second = room->ДобавитьОграждение(0, project->AllOgragKonstr());
    TOgragdenie* opening = second->СоздатьПроем();
    first->Изменилось = {};
    second->Изменилось = {};
    second->Изменилось.include(TИзмененияПараметры::оОриентация);
    second->Изменилось.include(TИзмененияПараметры::оРазмеры);
    // The opening's marks weren't cleared, so it still has the ones it was created with, among
    // them оРазмеры, which is checked below.
    opening->Изменилось.include(TИзмененияПараметры::оОриентация);

    // The check uses up what it finds: it removes the orientation mark from the enclosure and its
    // opening but leaves other marks. That is why a second call returns false.
    EXPECT_TRUE(room->ПроверитьИзмененияОриентации());
    EXPECT_FALSE(second->Изменилось.contains(TИзмененияПараметры::оОриентация));
    EXPECT_TRUE(second->Изменилось.contains(TИзмененияПараметры::оРазмеры));
    EXPECT_FALSE(opening->Изменилось.contains(TИзмененияПараметры::оОриентация));
    EXPECT_TRUE(opening->Изменилось.contains(TИзмененияПараметры::оРазмеры));
    EXPECT_FALSE(room->ПроверитьИзмененияОриентации());
}

TEST_F(ElementsTest, AssignCopiesValuesAndOpenings)
{
    TPomeshenie* room = floor->СоздатьПомещение();
    TOgragdenie* source = room->ДобавитьОграждение(3, project->AllOgragKonstr());
    source->RazmerA = 4;
    source->RazmerB = 3;
    source->PopKoef = 1.1;
    source->SetOrintir("Ю");
    TOgragdenie* window = source->СоздатьПроем();
    window->RazmerA = 1.5;
    window->SetOrintir("Ю");

    // Created without a catalogue, so the one found after Assign can only have come from the
    // source.
    TOgragdenie* copy = room->ДобавитьОграждение(std::make_unique<TOgragdenie>(nullptr));
    copy->Изменилось = {};
    copy->Assign(*source);
    EXPECT_EQ(copy->nOgr(), 3);
    EXPECT_EQ(copy->Orintir(), QStringLiteral("Ю"));
    EXPECT_TRUE(copy->Изменилось.empty()) << "copying the orientation is no change";
    EXPECT_EQ(copy->AllOgragKonstr(), project->AllOgragKonstr());
    ASSERT_EQ(copy->Проемы().size(), 1u);
    EXPECT_DOUBLE_EQ(copy->Проемы()[0]->RazmerA, 1.5);
    // The copied opening must belong to the copy; if it pointed to source, it would refer to the
    // wrong wall.
    EXPECT_EQ(copy->Проемы()[0]->OgragdenieOwner, copy);

    TPomeshenie* other = floor->СоздатьПомещение();
    room->Setname("Кухня");
    room->Temper = 18;
    other->Assign(*room);
    EXPECT_EQ(other->name(), QStringLiteral("Кухня"));
    EXPECT_DOUBLE_EQ(other->Temper, 18);
    EXPECT_TRUE(other->Ограждения().empty()) << "enclosures are not copied with the room";
}

TEST_F(ElementsTest, AreaOverResistance)
{
    TOgragKonstr* wallKonstr = konstr("Стена", 2);
    TOgragdenie* wall = floor->СоздатьПомещение()->ДобавитьОграждение(wallKonstr->nOgr, project->AllOgragKonstr());
    wall->RazmerA = 5;
    wall->RazmerB = 3;
    TOgragdenie* window = wall->СоздатьПроем();
    window->RazmerA = 1;
    window->RazmerB = 1.5;
    // The net area is 5 x 3 minus 1 x 1.5, so 13.5, and divided by a resistance of 2 it gives
    // 6.75.
    EXPECT_DOUBLE_EQ(wall->GetAR(), (15 - 1.5) / 2);
    // A resistance this close to zero counts as none: the result is 0 and not 13.5 / 0.001 =
    // 13500.
    wallKonstr->SetRo(0.001);
    EXPECT_DOUBLE_EQ(wall->GetAR(), 0);
    // The wall is now 5 x 0.1 = 0.5, smaller than its window of 1.5; the result must not turn
    // negative.
    wall->RazmerB = 0.1;
    EXPECT_DOUBLE_EQ(wall->GetAR(), 0);
}

TEST_F(ElementsTest, FloorZonesHaveTheirOwnConstructions)
{
    TPomeshenie* room = floor->СоздатьПомещение();
    // The zone constructions belong to the room's own record, apart from the project's catalogue.
    TAllOgragKonstr* zones = room->PolRec()->PolOgragKonstr();
    ASSERT_EQ(zones->Count(), 4);
    EXPECT_EQ(zones->SeekOgrN(9003)->Name, QStringLiteral("Пол зона 3"));

    TOgragdenie* z1 = room->ДобавитьОграждение(9001, project->AllOgragKonstr());
    TOgragdenie* z3 = room->ДобавитьОграждение(9003, project->AllOgragKonstr());
    // 9005 lies beyond the four zones and must not end up in one.
    room->ДобавитьОграждение(9005, project->AllOgragKonstr());
    // Adding an enclosure with a zone number doesn't fill the zone by itself; this call does, and
    // it also switches the enclosure from the project's catalogue to the room's.
    room->СинхронизАвтоПол();
    EXPECT_EQ(room->PolRec()->Zone1, z1);
    EXPECT_EQ(room->PolRec()->Zone3, z3);
    EXPECT_EQ(room->PolRec()->Zone2, nullptr);
    EXPECT_EQ(z3->AllOgragKonstr(), zones);
    EXPECT_EQ(z3->OgragKonstr()->Name, QStringLiteral("Пол зона 3"));
    EXPECT_EQ(room->PolRec()->GetNZone(z3), 3);
    EXPECT_EQ(room->PolRec()->GetZone(z1), z1);
    // Zone2 is empty here, so a plain comparison of pointers would match null; it must not count
    // as a zone.
    EXPECT_FALSE(room->PolRec()->SeekZone(nullptr));
}

TEST_F(ElementsTest, ClearingAZoneRemovesItsEnclosureAndMarksTheRoom)
{
    TPomeshenie* room = floor->СоздатьПомещение();
    room->ДобавитьОграждение(9001, project->AllOgragKonstr());
    room->ДобавитьОграждение(9002, project->AllOgragKonstr());
    room->СинхронизАвтоПол();
    // Adding enclosures has already set the flag, so it is reset to show that clearing the zone
    // sets it.
    room->НужноОбновитьСписокОграждений = false;

    // A zone number out of range changes nothing.
    room->PolRec()->ClaerZone(5);
    EXPECT_EQ(room->Ограждения().size(), 2u);

    // By number, the enclosure itself is destroyed along with the zone's pointer. The enclosure of
    // zone 2 remains, so the room isn't empty.
    room->PolRec()->ClaerZone(1);
    EXPECT_EQ(room->PolRec()->Zone1, nullptr);
    EXPECT_EQ(room->Ограждения().size(), 1u);
    EXPECT_TRUE(room->НужноОбновитьСписокОграждений);
    EXPECT_FALSE(room->IsNull());

    room->PolRec()->ClaerZone(room->PolRec()->Zone2);
    EXPECT_EQ(room->PolRec()->Zone2, nullptr);
    EXPECT_EQ(room->Ограждения().size(), 1u) << "clearing by enclosure only forgets the zone";
}

TEST_F(ElementsTest, RemovingAnEnclosureOrOpeningMarksTheRoomAndForgetsZones)
{
    TPomeshenie* room = floor->СоздатьПомещение();
    TOgragdenie* wall = room->ДобавитьОграждение(0, project->AllOgragKonstr());
    TOgragdenie* window = wall->СоздатьПроем();
    TOgragdenie* zone = room->ДобавитьОграждение(9001, project->AllOgragKonstr());
    // Fills Zone1, so that there is a pointer to be forgotten when the enclosure goes.
    room->СинхронизАвтоПол();

    room->НужноОбновитьСписокОграждений = false;
    // The opening hangs below the wall, so the notice has to pass through the wall to reach the
    // room.
    wall->Element->Удалить(window->Element);
    EXPECT_TRUE(room->НужноОбновитьСписокОграждений);

    room->НужноОбновитьСписокОграждений = false;
    room->Element->Удалить(zone->Element);
    EXPECT_TRUE(room->НужноОбновитьСписокОграждений);
    EXPECT_EQ(room->PolRec()->Zone1, nullptr) << "no zone may point at a destroyed enclosure";
}

TEST_F(ElementsTest, EmptyRoomsAndFloors)
{
    EXPECT_TRUE(floor->IsNull());
    TPomeshenie* room = floor->СоздатьПомещение();
    EXPECT_TRUE(room->IsNull());
    // A floor counts as empty as long as its rooms have no enclosures, not merely while it has no
    // rooms.
    EXPECT_TRUE(floor->IsNull());
    room->ДобавитьОграждение(0, project->AllOgragKonstr());
    EXPECT_FALSE(room->IsNull());
    EXPECT_FALSE(floor->IsNull());
}

TEST_F(ElementsTest, SectionHeightOfARoom)
{
    TСекцияЗданияЛист sections;
    sections.Add()->Высота = 25;
    sections.Add()->Высота = 0.05;
    TPomeshenie* room = floor->СоздатьПомещение();
    // The room is in section 1, which is the first entry of the list, so its height of 25 wins
    // over the fallback of 9.
    EXPECT_DOUBLE_EQ(room->GetВысотаДоВытяжнШахтыСекции(&sections, 9), 25);
    // Section 2 exists, but its height of 0.05 is too small to be used, so the caller's 9 is
    // returned.
    room->НомерСекции = 2;
    EXPECT_DOUBLE_EQ(room->GetВысотаДоВытяжнШахтыСекции(&sections, 9), 9);
    // There is no third section; the fallback covers that too, without reading past the list.
    room->НомерСекции = 3;
    EXPECT_DOUBLE_EQ(room->GetВысотаДоВытяжнШахтыСекции(&sections, 9), 9);
}

TEST_F(ElementsTest, ARoomWithoutNodeStillOwnsWhatItCreates)
{
    // Stands outside the project's tree, so nothing but the room itself can free the wall and,
    // through it, the opening.
    TPomeshenie loose;
    TOgragdenie* wall = loose.ДобавитьОграждение(0, nullptr);
    TOgragdenie* window = wall->СоздатьПроем();
    EXPECT_EQ(window->OgragdenieOwner, wall);
    EXPECT_EQ(wall->Pomeshenie, &loose);
    // Destroying `loose` at the end must free both without touching freed memory.
}

TEST_F(ElementsTest, ElementsHandOutTheirAdapters)
{
    TPomeshenie* room = floor->СоздатьПомещение();
    const std::shared_ptr<IЭтаж> floorIntf = floor->GetInterface();
    ASSERT_NE(floorIntf, nullptr);
    // any_cast needs the exact stored type and throws on any other, so this also fixes the type
    // that callers must ask for.
    EXPECT_EQ(std::any_cast<TEtaj*>(floorIntf->GetОбъект()), floor);
    ASSERT_NE(room->GetInterface(), nullptr);
    EXPECT_EQ(std::any_cast<TPomeshenie*>(room->GetInterface()->GetОбъект()), room);
    ASSERT_NE(project->GetInterface(), nullptr);
    // The project hands itself out as TZorvan*, not as the derived TZorvan_Obj*, and a cast to the
    // latter would throw.
    EXPECT_EQ(std::any_cast<TZorvan*>(project->GetInterface()->GetОбъект()), project.get());
}

} // namespace
