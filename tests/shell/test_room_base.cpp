// The room characteristics base: the shipped tables, finding the section files, the
// room choice (filter, groups, result lines) and the base editor (change counts, the
// close question, saving only what changed into the user's folder).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ostream>
#include <vector>

#include "model/elements.h"
#include "model/exception.h"
#include "model/paths.h"
#include "platform/data_packet.h"
#include "shell/room_base.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

// GoogleTest finds this printer through argument-dependent lookup, so it has to stay in the global
// namespace, where QString lives. Moved into the anonymous namespace below, it would no longer be
// picked up, and a failed comparison would not show the text in quotes.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace zorvan;

namespace {

// Decodes a literal as UTF-8 explicitly, so the Cyrillic expectations do not depend on any
// implicit conversion. A null pointer gives a null QString.
QString Str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The source tree's Base/, else the copy next to the tests.
QString ShippedBase()
{
    // The macro comes from the build and must expand to a string literal, because QStringLiteral
    // accepts nothing else.
    const QString fromSource = QStringLiteral(ZORVAN_SOURCE_BASE_DIR);
    // One file stands for the whole folder: if Jile.xml is there, the other tables are taken from
    // the same place without a further look.
    if (QFileInfo(fromSource + "/Jile.xml").isFile())
        return QDir(fromSource).absolutePath();
    // This path is returned unchecked; if it does not exist either, the LoadFromFile assertions in
    // the tests report it.
    return QCoreApplication::applicationDirPath() + "/Base";
}

// One row of a test table. The three QVariant values are given in the order temperature, pritok,
// vyt, and {} leaves a value missing rather than zero: {"Кухня", 18, {}, 60} has no pritok and a
// vyt of 60.
struct Room {
    const char* name;
    QVariant temperature;
    QVariant pritok;
    QVariant vyt;
    const char* ed = "м³/ч";
};

// Builds a section table in memory with the same fields, in the same order, as the shipped files
// are required to have. The fields are added even when there are no rooms, since a file without
// them is refused on loading, while one without rows is merely an empty section.
TDataPacket SectionTable(const std::vector<Room>& rooms)
{
    TDataPacket table;
    table.AddAutoIncField(room_fields::N);
    table.AddField(room_fields::Name, "string", 255);
    table.AddField(room_fields::Temperature, "i4");
    table.AddField(room_fields::Pritok, "r8");
    table.AddField(room_fields::Vyt, "r8");
    table.AddField(room_fields::Ed, "string", 255);
    table.AddField(room_fields::Podrras, "string", 20);
    table.AddField(room_fields::Koled, "string", 255);
    table.AddField(room_fields::Prim, "string", 255);
    for (const Room& room : rooms) {
        // N is not set here because it is an auto-increment field; Podrras, Koled and Prim stay
        // unset as well.
        const int row = table.AppendRow();
        table.SetValue(row, room_fields::Name, Str(room.name));
        table.SetValue(row, room_fields::Temperature, room.temperature);
        table.SetValue(row, room_fields::Pritok, room.pritok);
        table.SetValue(row, room_fields::Vyt, room.vyt);
        table.SetValue(row, room_fields::Ed, Str(room.ed));
    }
    return table;
}

// Takes a zero-based index, whereas comments and test names count sections from 1: index 18 is
// section 19, PromPom.xml. The index is not range-checked.
QString SectionFile(int section)
{
    return QString::fromUtf8(RoomSections()[section].file);
}

// Gives each test a small installed base of its own under the temporary root, so row positions and
// texts are known exactly. The tests depend on those positions, so adding or reordering rooms in
// SetUp shifts their expected results.
class RoomBaseTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the steps below build on its environment.
        IsolatedEnvironment::SetUp();
        installed = tempRoot.path() + "/installed";
        // A fatal failure inside SetUp makes GoogleTest skip the test body, so no test runs
        // against a missing folder.
        ASSERT_TRUE(QDir().mkpath(installed));
        // Rooms in sections 1, 2, 19; the others are empty, as shipped.
        for (int section = 0; section < kRoomSectionCount; ++section)
            Write(installed, section, {});
        // These three calls overwrite the blank files just written for indexes 0, 1 and 18. The
        // other sections keep their fields but have no rows, so a full listing yields exactly
        // three groups.
        Write(installed, 0, {{"Жилая комната", 18, 3, {}}, {"Кухня", 18, {}, 60}, {"Ванная", 25, {}, 25}});
        // The second room has a semicolon in its name and no values at all, which the result-line
        // test uses to check both the replaced separator and the zeros.
        Write(installed, 1, {{"Торговый зал", 16, 1.5, 0.25}, {"Кладовая; склад", {}, {}, {}}});
        Write(installed, 18, {{"Цех", 16, 2, 2}, {"Бытовая комната при цехе", 20, 1, 1.5, "1/ч"}});
    }

    // Saves a table under the file name the program itself uses for that section, replacing what
    // was there. The same helper fills the installed folder and the user's folder.
    void Write(const QString& folder, int section, const std::vector<Room>& rooms)
    {
        TDataPacket table = SectionTable(rooms);
        table.SaveToFile(folder + "/" + SectionFile(section));
    }

    // The returned path already ends with a separator, which is why the tests append a file name
    // to it directly.
    QString UserBase() { return TPathForZorvan::ПутькБазеПользоват(); }
    // Lists plain files only, so a directory in the user's folder does not count; a missing folder
    // gives an empty list.
    QStringList UserFiles() { return QDir(UserBase()).entryList(QDir::Files); }

    // Keeps the order of Groups(), so comparing the result checks the order as well as the names.
    static QStringList GroupNames(const TPomFrmLogic& logic)
    {
        QStringList names;
        for (const TRoomChoiceGroup& group : logic.Groups())
            names << group.name;
        return names;
    }
    static QStringList RowNames(const TRoomChoiceGroup& group)
    {
        QStringList names;
        for (const TRoomChoiceRow& row : group.rows)
            names << row.name;
        return names;
    }

    QString installed;
};

// ---- the shipped tables ----

// The sections filled from the public tables: how many rooms, and one room each with its
// design temperature and the source in its note.
TEST(ShippedRoomBase, PublicSectionsCarryTheirSourcesRooms)
{
    // rows is the expected size of the whole table, while row is the zero-based row to look at.
    // With a null name only the size and the source text are checked, as in the first Jile.xml
    // case.
    struct Expected {
        const char* file;
        int rows;
        int row;
        const char* name;
        int temperature;
        const char* source;
    };
    const Expected cases[] = {
        {"Torgovlay.xml", 2, 0, "Торговые залы магазинов: продовольственных", 12, "прил. 3"},
        {"Cinema.xml", 1, 0, "Зрительные залы в клубах и театрах", 20, "прил. 3"},
        {"Sport.xml", 1, 0, "Спортивные залы, крытые катки", 18, "прил. 3"},
        {"Poliklinika.xml", 5, 2,
            "Послеродовые палаты с совместным пребыванием ребенка, палаты для недоношенных, грудных, травмированных, "
            "новорожденных (второй этап выхаживания)",
            24, "СанПиН 1.2.3685-21, табл. 5.30"},
        {"Childs1.xml", 9, 2, "Спальные", 19, "Допустимая температура 19-21 °C (принята нижняя граница)"},
        {"Childs2.xml", 3, 1, "Школа: в спортзале и комнатах для проведения секционных занятий, мастерских", 17,
            "СанПиН 2.4.2.2821-10"},
        {"Razn.xml", 11, 5, "Категория 3б: массовое пребывание, преимущественно сидя, в уличной одежде", 12,
            "ГОСТ 30494"},
        {"Jile.xml", 16, 0, nullptr, 0, "ГОСТ Р 51617-2000, табл. 3"},
        // The common areas of a house, under the names a user looks for.
        {"Jile.xml", 16, 13, "Холл", 16, "Вестибюли, общие коридоры, лестничные клетки в жилых домах"},
        {"Jile.xml", 16, 14, "Коридор", 16, "прил. 3"},
        {"Jile.xml", 16, 15, "Лестничная клетка", 16, "прил. 3"},
    };
    const QString base = ShippedBase();
    for (const Expected& c : cases) {
        TDataPacket table;
        ASSERT_NO_THROW(table.LoadFromFile(base + "/" + c.file)) << c.file;
        // Has to be fatal: the row numbers below are only valid when the table has the expected
        // size.
        ASSERT_EQ(table.RowCount(), c.rows) << c.file;
        if (c.name) {
            EXPECT_EQ(table.Value(c.row, "Name").toString(), Str(c.name)) << c.file;
            EXPECT_EQ(table.Value(c.row, "Temperature").toInt(), c.temperature) << c.file;
        }
        // Stands outside the name check so that cases without a name still have their source note
        // verified.
        EXPECT_TRUE(table.Value(c.row, "Prim").toString().contains(Str(c.source))) << c.file;
    }
    // The sections no public table covers stay empty rather than hold invented rooms.
    for (const char* file : {"Obshepit.xml", "Apteka.xml", "PromPom.xml"}) {
        TDataPacket table;
        ASSERT_NO_THROW(table.LoadFromFile(base + "/" + file)) << file;
        EXPECT_EQ(table.RowCount(), 0) << file;
    }
}

TEST(ShippedRoomBase, EverySectionAndWindowBaseFileParses)
{
    const QString base = ShippedBase();
    const QStringList roomFields {"N", "Name", "Temperature", "Pritok", "Vyt", "Ed", "Podrras", "Koled", "Prim"};
    for (const TRoomSection& section : RoomSections()) {
        TDataPacket table;
        ASSERT_NO_THROW(table.LoadFromFile(base + "/" + QString::fromUtf8(section.file))) << section.file;
        QStringList names;
        for (const DataPacketField& field : table.Fields())
            names << field.name;
        // Compares the complete list, so an extra, missing or reordered field fails, not only a
        // misspelt one.
        EXPECT_EQ(names, roomFields) << section.file;
        EXPECT_TRUE(table.Field(0).autoInc) << section.file;
        EXPECT_EQ(table.Field(table.FieldIndex("Temperature")).kind, DataFieldKind::Integer);
        EXPECT_EQ(table.Field(table.FieldIndex("Pritok")).kind, DataFieldKind::Real);
        EXPECT_EQ(table.Field(table.FieldIndex("Podrras")).width, 20);
        for (int row = 0; row < table.RowCount(); ++row) {
            EXPECT_FALSE(table.Value(row, "Name").toString().isEmpty()) << section.file << " row " << row;
            // A room type without a design temperature would enter a project at 0 °C.
            ASSERT_TRUE(table.Value(row, "Temperature").isValid()) << section.file << " row " << row;
            // An invalid QVariant converts to 0 and would pass the range check below, so the
            // presence of a value has to be asserted before this conversion.
            const qlonglong t = table.Value(row, "Temperature").toLongLong();
            EXPECT_TRUE(t >= -99 && t <= 99) << section.file << " row " << row;
        }
    }
    for (const char* file : {"Plast_L.xml", "Allum_L.xml"}) {
        TDataPacket table;
        ASSERT_NO_THROW(table.LoadFromFile(base + "/" + file)) << file;
        QStringList names;
        for (const DataPacketField& field : table.Fields())
            names << field.name;
        EXPECT_EQ(names, QStringList({"Number", "Nname", "R0", "Tau", "K", "Vpr"})) << file;
        EXPECT_EQ(table.Field(1).width, 255);
        // Fields 2 to 5 are R0, Tau, K and Vpr, the numeric ones after Number and Nname.
        for (int field = 2; field < 6; ++field)
            EXPECT_EQ(table.Field(field).kind, DataFieldKind::Real) << file;
    }
}

TEST_F(RoomBaseTest, ShippedBaseOffersTheResidentialRooms)
{
    SetFolderOverride(FolderKind::InstalledData, ShippedBase());
    // With the fixture's own tables deleted, the rooms found can only come from the shipped base
    // set by the override.
    QDir(installed).removeRecursively();
    TPomFrmLogic logic;
    logic.Fill(Str("КУХНЯ"));
    // Fatal because the lines below index the first group.
    ASSERT_EQ(logic.Groups().size(), 1);
    EXPECT_EQ(logic.Groups()[0].name, Str("Квартирные дома и общежития (жилье)"));
    EXPECT_EQ(logic.Groups()[0].rows.size(), 4);
    // The fields are name, temperature 18, supply 0, exhaust 60, purpose 2, uncompensated supply
    // 60 and unit, each closed by a semicolon. The colon and comma inside the name are kept.
    EXPECT_EQ(logic.Groups()[0].rows[0].ResultLine(),
        Str("Кухня квартиры и общежития, кубовая: а) с электроплитами;18;0;60;2;60;м³/ч;"));
}

// The units the sections name, as a room keeps them; a unit of another kind (a person)
// is none of them.
TEST_F(RoomBaseTest, UnitTextsOfTheSectionsAreRecognised)
{
    struct Case {
        const char* text;
        std::optional<TЕдиницаВоздуха> unit;
    };
    // The cases cover surrounding spaces, capitals, a plain 3 or 2 instead of the superscript, and
    // words after the unit. "м³/ч на 1 человека" begins like the first unit, so matching on the
    // beginning alone would wrongly accept it.
    for (const Case& c : {Case {"м³/ч", TЕдиницаВоздуха::М3ВЧас}, Case {" м3/ч ", TЕдиницаВоздуха::М3ВЧас},
             Case {"м³/ч на 1 м² жилых помещений", TЕдиницаВоздуха::М3ВЧасНаМ2},
             Case {"М3/Ч НА 1 М2", TЕдиницаВоздуха::М3ВЧасНаМ2}, Case {"1/ч", TЕдиницаВоздуха::ВЧас},
             Case {"ч⁻¹", TЕдиницаВоздуха::ВЧас}, Case {"м³/ч на 1 человека", std::nullopt}, Case {"", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ЕдиницаВоздухаИзТекста(Str(c.text)), c.unit);
    }
}

// A room made from a line of the shipped base: a house's bathroom and stair are of the
// residential purpose (not "Общественное, админ-бытовое"), a kitchen's exhaust of 60 m³/h is
// its uncompensated supply; a line of four values keeps the name's rule.
TEST_F(RoomBaseTest, RoomsFromTheShippedBaseTakeTheirPurposeAndTheKitchensExhaust)
{
    SetFolderOverride(FolderKind::InstalledData, ShippedBase());
    QDir(installed).removeRecursively();
    TPomFrmLogic logic;
    logic.Fill();
    ASSERT_FALSE(logic.Groups().isEmpty());
    // Returns the result line of the first row whose name matches exactly, searching the groups in
    // list order.
    const auto lineOf = [&](const char* aName) {
        for (const TRoomChoiceGroup& group : logic.Groups())
            for (const TRoomChoiceRow& row : group.rows)
                if (row.name == Str(aName))
                    return row.ResultLine();
        // ADD_FAILURE does not stop the test. The empty string returned next splits into a single
        // field, so the size assertion in the first loop then ends the test before fields are
        // read.
        ADD_FAILURE() << aName;
        return QString();
    };
    zorvan::test::BuildingFixture house;
    const char* const residential = "Жилое,Лечебно-проф. и детск, школа, интернат";
    struct Case {
        const char* name;
        const char* typeName;
        double uncompensated;
        bool dwellingStair;
    };
    for (const Case& c : {Case {"Ванная", residential, 0, false}, Case {"Лестничная клетка", residential, 0, true},
             Case {"Кухня квартиры и общежития, кубовая: а) с электроплитами", residential, 60, false},
             Case {"Спортивные залы, крытые катки", "Общественное, админ-бытовое", 0, false}}) {
        SCOPED_TRACE(c.name);
        // The closing semicolon produces one last empty field: a line of seven values splits into
        // eight parts, a line of four into five.
        const QStringList fields = lineOf(c.name).split(';');
        ASSERT_GE(fields.size(), 4);
        TPomeshenie* room = house.floor1->СоздатьПомещение();
        // The name goes first because setting it already chooses a purpose by the name's rule; the
        // extras then replace that choice when the line carries one.
        room->Setname(fields[0]);
        ApplyRoomChoiceExtras(*room, fields);
        EXPECT_EQ(room->TypeName(), Str(c.typeName));
        EXPECT_EQ(room->ObNeKomVozd, c.uncompensated);
        EXPECT_EQ(room->ЛестнКлеткаЖил(), c.dwellingStair);
    }

    // The rates keep the section's unit: a bathroom's 25 m³/h, a living room's 3 m³/h per
    // m², a common washroom's 0,5 per hour.
    struct UnitCase {
        const char* name;
        TЕдиницаВоздуха unit;
    };
    for (const UnitCase& c :
        {UnitCase {"Ванная", TЕдиницаВоздуха::М3ВЧас}, UnitCase {"Уборная индивидуальная", TЕдиницаВоздуха::М3ВЧас},
            UnitCase {"Жилая комната квартиры или общежития", TЕдиницаВоздуха::М3ВЧасНаМ2},
            UnitCase {"Умывальная общая", TЕдиницаВоздуха::ВЧас}}) {
        SCOPED_TRACE(c.name);
        TPomeshenie* room = house.floor1->СоздатьПомещение();
        // Starts from a unit different from the expected one, so the check cannot pass just
        // because the unit was left untouched. For an expected М3ВЧасНаМ2 the room starts with
        // ВЧас, otherwise with М3ВЧасНаМ2.
        room->EdPrit = room->EdVit
            = TЕдиницаВоздуха::М3ВЧасНаМ2 == c.unit ? TЕдиницаВоздуха::ВЧас : TЕдиницаВоздуха::М3ВЧасНаМ2;
        ApplyRoomChoiceExtras(*room, lineOf(c.name).split(';'));
        EXPECT_EQ(room->EdPrit, c.unit);
        EXPECT_EQ(room->EdVit, c.unit);
    }

    // Four values (an older line): the name decides, as before.
    TPomeshenie* bath = house.floor1->СоздатьПомещение();
    bath->Setname(Str("Ванная"));
    // Splits into five parts, the last one empty, so there is no purpose, uncompensated supply or
    // unit to apply. The same name with a full line got the residential purpose in the first loop
    // above.
    ApplyRoomChoiceExtras(*bath, Str("Ванная;25;0;25;").split(';'));
    EXPECT_EQ(bath->TypeName(), Str("Общественное, админ-бытовое"));
    EXPECT_EQ(bath->ObNeKomVozd, 0);
    EXPECT_EQ(bath->EdVit, TЕдиницаВоздуха::ВЧас);
}

// ---- finding the files ----

TEST_F(RoomBaseTest, SectionFoundNowhereNamesTheFile)
{
    // A single absent file is enough to make the whole Fill fail, even though that section has no
    // rooms.
    QFile::remove(installed + "/Childs3.xml");
    TPomFrmLogic logic;
    try {
        logic.Fill();
        ADD_FAILURE() << "filled without Childs3.xml";
    } catch (const EZorvanException& error) {
        EXPECT_EQ(error.message(), Str("Нет переменной Path_Base, не удалось загрузить Childs3.xml"));
    }
    // A failed Fill must not leave the groups of the sections that could be read.
    EXPECT_TRUE(logic.Groups().isEmpty());
    // The editor reads the sections in its constructor, so the same missing file already prevents
    // it from being created.
    EXPECT_THROW(TBazaPomFrmLogic(), EZorvanException);
}

TEST_F(RoomBaseTest, UnreadableSectionIsRefusedWithItsName)
{
    QFile file(installed + "/Mol.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // This is a well-formed packet with a Name field only, so the refusal comes from the missing
    // room fields and not from broken XML.
    file.write("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"Name\" "
               "fieldtype=\"string\"/></FIELDS></METADATA></DATAPACKET>");
    // Closing writes the buffered text to disk; Fill opens the file by itself and would otherwise
    // find it empty or cut short.
    file.close();
    TPomFrmLogic logic;
    try {
        logic.Fill();
        ADD_FAILURE() << "a table without the room fields was taken";
    } catch (const DataPacketError& error) {
        // The message has to identify both the file and a missing field.
        EXPECT_TRUE(error.message().contains("Mol.xml")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("Temperature")) << error.message().toStdString();
    }
}

TEST_F(RoomBaseTest, UserCopyOfASectionWinsOverTheInstalledOne)
{
    Write(UserBase(), 0, {{"Мансарда", 20, 3, {}}});
    TPomFrmLogic logic;
    logic.Fill();
    ASSERT_FALSE(logic.Groups().isEmpty());
    // Only the user's room is expected, so the user's file replaces the installed one as a whole
    // and the two are not merged.
    EXPECT_EQ(RowNames(logic.Groups()[0]), QStringList {Str("Мансарда")});
}

// ---- the room choice ----

TEST_F(RoomBaseTest, FillsGroupsInSectionOrderOnlyForSectionsWithRows)
{
    TPomFrmLogic logic;
    logic.Fill();
    EXPECT_EQ(GroupNames(logic),
        QStringList({Str("Квартирные дома и общежития (жилье)"), Str("Предприятия розничной торговли"),
            Str("Промышленные здания")}));
    // A group's place in the list is not its section index: empty sections are left out, so the
    // third group, at place 2, belongs to section 18.
    EXPECT_EQ(logic.Groups()[2].section, 18);
    logic.Fill(Str("   "));
    EXPECT_EQ(logic.Groups().size(), 3) << "a blank filter shows everything";
}

TEST_F(RoomBaseTest, FilterInCapitalsFindsSmallLettersAndDropsEmptyGroups)
{
    TPomFrmLogic logic;
    logic.Fill(Str("КОМНАТ"));
    // The filter matches part of a name regardless of case. No room of the shop section contains
    // it, so that whole group disappears.
    ASSERT_EQ(GroupNames(logic), QStringList({Str("Квартирные дома и общежития (жилье)"), Str("Промышленные здания")}));
    EXPECT_EQ(RowNames(logic.Groups()[0]), QStringList {Str("Жилая комната")});
    EXPECT_EQ(RowNames(logic.Groups()[1]), QStringList {Str("Бытовая комната при цехе")});

    logic.Fill(Str("цЕх"));
    ASSERT_EQ(GroupNames(logic), QStringList {Str("Промышленные здания")});
    // Both "Цех" and "Бытовая комната при цехе" match, the second in the middle of its name.
    EXPECT_EQ(logic.Groups()[0].rows.size(), 2);

    logic.Fill(Str("бассейн"));
    EXPECT_TRUE(logic.Groups().isEmpty());
}

TEST_F(RoomBaseTest, TickedRowsGiveLinesInGroupOrderAndReplaceTakesTheFirst)
{
    TPomFrmLogic logic;
    logic.Fill();
    EXPECT_TRUE(logic.TickedLines().isEmpty());
    EXPECT_EQ(logic.FirstTickedLine(), QString());

    // Ticked from the last group first: the order is still the list's.
    logic.SetTicked(2, 1, true);
    logic.SetTicked(0, 1, true);
    // After the four values: the purpose of the section's buildings (residential,
    // industrial), a kitchen's exhaust in m³/h as its uncompensated supply, and the unit
    // of the rates.
    EXPECT_EQ(logic.TickedLines(),
        QStringList({Str("Кухня;18;0;60;2;60;м³/ч;"), Str("Бытовая комната при цехе;20;1;1,5;1;;1/ч;")}));
    EXPECT_EQ(logic.FirstTickedLine(), Str("Кухня;18;0;60;2;60;м³/ч;"));

    logic.SetTicked(0, 1, false);
    logic.SetTicked(1, 0, true);
    logic.SetTicked(1, 1, true);
    // "Торговый зал" has no purpose and no uncompensated supply, so those two fields stay empty to
    // keep the unit in seventh place. The storeroom, which has no rates, ends after its four
    // values, with zeros for the missing ones. Fractions use a decimal comma.
    EXPECT_EQ(logic.TickedLines(),
        QStringList({Str("Торговый зал;16;1,5;0,25;;;м³/ч;"), Str("Кладовая, склад;0;0;0;"),
            Str("Бытовая комната при цехе;20;1;1,5;1;;1/ч;")}))
        << "a ';' in a name would split the line in the wrong places";
    // Three groups exist, so 3 is the first index past the end.
    EXPECT_THROW(logic.SetTicked(3, 0, true), ArgumentOutOfRange);

    // Filling again reads the files anew and starts without ticks.
    logic.Fill();
    EXPECT_TRUE(logic.TickedLines().isEmpty());
}

// ---- the base editor ----

TEST_F(RoomBaseTest, CancellingAfterEditingSection19ListsOnlyThatSection)
{
    TBazaPomFrmLogic editor;
    EXPECT_EQ(editor.TotalChanges(), 0);
    EXPECT_TRUE(editor.CanClose()) << "nothing unsaved: no question";
    EXPECT_TRUE(ui->taskRequests.empty());

    // A reference to the editor's own table: edits made through it are what the change counts and
    // the close question report.
    TDataPacket& industrial = editor.Table(18);
    industrial.SetValue(0, room_fields::Temperature, 14);
    // AppendRow returns the index of the new row, which SetValue then fills. That makes two
    // changes, and with the temperature edit above the section has three.
    industrial.SetValue(industrial.AppendRow(), room_fields::Name, Str("Склад"));
    EXPECT_EQ(editor.ChangeCount(18), 3);

    // Answers are queued before the call that consumes them; without changes no question is asked
    // and none is needed.
    ui->taskAnswers.push_back({101, -1}); // "Нет"
    EXPECT_FALSE(editor.CanClose());
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    // This reference is only read before the next CanClose call, which asks again and may add a
    // request, moving the stored ones.
    const TaskDialogRequest& question = ui->taskRequests[0];
    EXPECT_EQ(question.title, Str("Zorvan"));
    EXPECT_EQ(question.instruction, Str("ВНИМАНИЕ! "));
    EXPECT_EQ(question.content, Str("Изменения не будут сохранены. Завершить работу с базой?"));
    EXPECT_EQ(question.footer, Str("3 изменение(й), будут потеряны, см. Подробности"));
    EXPECT_EQ(question.expandedText, Str("Изменены разделы:\nПромышленные здания 3 изм.\n"));
    EXPECT_EQ(question.buttons, QStringList({Str("Да"), Str("Нет")}));

    ui->taskAnswers.push_back({100, -1}); // "Да"
    EXPECT_TRUE(editor.CanClose());
    // Only the answer 100 lets the editor close; a dismissed dialog counts as a refusal and keeps
    // the edits.
    ui->taskAnswers.push_back({0, -1}); // closed without an answer
    EXPECT_FALSE(editor.CanClose());
    EXPECT_TRUE(UserFiles().isEmpty()) << "cancelling writes nothing";
}

// The list follows neither the order of editing nor the section index: public catering, index 2,
// comes before retail, index 1.
TEST_F(RoomBaseTest, ChangeListKeepsItsOwnSectionOrder)
{
    TBazaPomFrmLogic editor;
    editor.Table(19).AppendRow(); // 20 "Разного назначения"
    editor.Table(1).SetValue(0, room_fields::Prim, Str("проверено")); // 2 "Предприятия розничной торговли"
    editor.Table(2).AppendRow(); // 3
    editor.Table(2).AppendRow();
    editor.Table(0).RemoveRow(2); // 1
    EXPECT_EQ(editor.CloseQuestion().expandedText,
        Str("Изменены разделы:\n"
            "Квартирные дома и общежития (жилье) 1 изм.\n"
            "Предприятия общественного питания 2 изм.\n"
            "Предприятия розничной торговли 1 изм.\n"
            "Разного назначения 1 изм.\n"));
    // One removed row, two added rows, one changed value and one added row make 1 + 2 + 1 + 1 = 5.
    EXPECT_EQ(editor.CloseQuestion().footer, Str("5 изменение(й), будут потеряны, см. Подробности"));
}

TEST_F(RoomBaseTest, DoneWithoutChangesWritesNoFile)
{
    TBazaPomFrmLogic editor;
    // The return value is the number of sections written.
    EXPECT_EQ(editor.SaveChanged(), 0);
    EXPECT_TRUE(UserFiles().isEmpty());
    EXPECT_TRUE(editor.CanClose());
}

TEST_F(RoomBaseTest, DoneWritesOnlyChangedSectionsToTheUserFolder)
{
    // Keeps the exact bytes of the installed file before the editor exists, for the comparison at
    // the end.
    const QByteArray installedBefore = [&] {
        QFile f(installed + "/PromPom.xml");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    TBazaPomFrmLogic editor;
    // The value is given as text with a decimal comma, as a user would type it, although the field
    // holds a real number.
    editor.Table(18).SetValue(1, room_fields::Vyt, Str("2,75"));
    EXPECT_EQ(editor.SaveChanged(), 1);
    EXPECT_EQ(UserFiles(), QStringList {"PromPom.xml"});
    EXPECT_EQ(editor.TotalChanges(), 0);
    // After saving, the table belongs to the user's copy and no longer to the installed file it
    // was read from.
    EXPECT_EQ(editor.Table(18).FileName(), UserBase() + "PromPom.xml");
    EXPECT_TRUE(editor.CanClose());
    EXPECT_TRUE(ui->taskRequests.empty());

    TDataPacket saved;
    saved.LoadFromFile(UserBase() + "PromPom.xml");
    // Reloading from disk proves that the file holds the edited content, which the change counter
    // alone would not show.
    EXPECT_TRUE(saved.SameContent(editor.Table(18)));
    QFile f(installed + "/PromPom.xml");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), installedBefore) << "the installed base is never written";

    // The room choice now reads the user's copy.
    TPomFrmLogic choice;
    // This matches only the industrial section's second room, the row edited above, so its vyt
    // must be the new 2,75 and not the installed 1,5.
    choice.Fill(Str("бытовая"));
    ASSERT_EQ(choice.Groups().size(), 1);
    EXPECT_EQ(choice.Groups()[0].rows[0].VytText(), Str("2,75"));
}

TEST_F(RoomBaseTest, SectionThatCannotBeWrittenStopsDoneAfterTheEarlierOnes)
{
    TBazaPomFrmLogic editor;
    // The two edited sections lie on either side of the failure: index 1 is written first, then
    // index 18 meets the obstacle.
    editor.Table(1).AppendRow();
    editor.Table(18).AppendRow();
    // A folder where the file should go: the write must fail.
    ASSERT_TRUE(QDir().mkpath(UserBase() + "PromPom.xml"));
    EXPECT_THROW(editor.SaveChanged(), DataPacketError);
    EXPECT_TRUE(QFileInfo(UserBase() + "Torgovlay.xml").isFile()) << "the section before stays saved";
    // Each section's count is cleared as soon as its own file is written, so an exception later in
    // the run does not mark saved sections as changed again.
    EXPECT_EQ(editor.ChangeCount(1), 0);
    EXPECT_EQ(editor.ChangeCount(18), 1) << "an unsaved section keeps its changes";
}

} // namespace
