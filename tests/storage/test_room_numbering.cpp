// Numbering of rooms that come without a number: on opening a file, on pasting a floor
// and on adding rooms one after another. A room without a number takes the number
// after the one of the room before it on its floor (the file's own number when that
// room had one); nothing looks at the other rooms, so gaps stay and a number the file
// already uses can be given again.
#include "project_file_support.h"

#include <QStringList>

#include <vector>

#include "platform/registry.h"

namespace {

using zorvan::RegistryKey;
using zorvan::RegScope;
using zorvan::test::FloorAt;
using zorvan::test::ProjectFileTest;
using zorvan::test::ReadAll;

QByteArray Document(const QByteArray& aChildren)
{
    return "<?xml version=\"1.0\"?><KELMAR><Zorvan ver=\"3\">" + aChildren + "</Zorvan></KELMAR>";
}

struct TNumberingSettings {
    bool autoNum = true;
    bool insertFloor = true;
    const char* separator = "";
    int digits = 3;
};

void WriteNumbering(const TNumberingSettings& aSettings)
{
    RegistryKey key(RegScope::CurrentUser);
    ASSERT_TRUE(key.OpenKey(kZorvanKey, true));
    key.WriteBool("AutoNumCheck", aSettings.autoNum);
    key.WriteBool("InsertEtNumCheck", aSettings.insertFloor);
    key.WriteString("CharacterSelector", QString::fromUtf8(aSettings.separator));
    key.WriteInteger("KolSimNoerPomSpin", aSettings.digits);
}

// The "data" element of a file: one "Etaj" per entry of aFloors, "n" of each floor
// from aFloorNumbers (nullptr: no attribute); a room entry is its number, "-" for a
// room without "n".
QByteArray DataElement(const std::vector<const char*>& aFloorNumbers, const std::vector<QStringList>& aFloors)
{
    QByteArray data = "<data>";
    for (size_t f = 0; f < aFloors.size(); ++f) {
        data += aFloorNumbers[f] ? QByteArray("<Etaj n=\"") + aFloorNumbers[f] + "\">" : QByteArray("<Etaj>");
        for (const QString& room : aFloors[f])
            data += room == QStringLiteral("-") ? QByteArray("<Pomeshenie Name=\"К\"/>")
                                                : "<Pomeshenie n=\"" + room.toUtf8() + "\" Name=\"К\"/>";
        data += "</Etaj>";
    }
    return data + "</data>";
}

std::vector<QStringList> Numbers(TZorvan& aProject)
{
    std::vector<QStringList> result;
    for (TEtaj* floor : aProject.Этажи()) {
        QStringList numbers;
        for (const TPomeshenie* room : floor->Помещения())
            numbers << room->Nomer();
        result.push_back(numbers);
    }
    return result;
}

class RoomNumberingTest : public ProjectFileTest { };

TEST_F(RoomNumberingTest, RoomsWithoutNumberOnOpening)
{
    struct Case {
        const char* what;
        TNumberingSettings settings;
        std::vector<const char*> floorNumbers;
        std::vector<QStringList> rooms; // "-": no number in the file
        std::vector<QStringList> expected;
    };
    const auto L = [](std::initializer_list<const char*> items) {
        QStringList list;
        for (const char* item : items)
            list << QString::fromUtf8(item);
        return list;
    };
    const Case cases[] = {
        {"defaults: floor number and three digits", {}, {"1"}, {L({"-", "-", "-"})}, {L({"1001", "1002", "1003"})}},
        {"a gap stays; counting goes on from the room before", {}, {"1"}, {L({"1001", "1005", "-", "-"})},
            {L({"1001", "1005", "1006", "1007"})}},
        {"a number met twice, and a lower number after a higher one", {}, {"1"},
            {L({"1003", "1003", "-", "1002", "-"})}, {L({"1003", "1003", "1004", "1002", "1003"})}},
        {"each floor counts on its own", {true, true, "-", 3}, {"1", "2", "3"},
            {L({"-", "-"}), L({"-", "2-007", "-"}), L({"12", "-"})},
            {L({"1-001", "1-002"}), L({"2-001", "2-007", "2-008"}), L({"12", "3-013"})}},
        {"without the floor number the floor number is still cut off the room before", {true, false, "", 3}, {"2", "2"},
            {L({"2005", "-"}), L({"17", "-", "-"})}, {L({"2005", "006"}), L({"17", "018", "019"})}},
        {"separator trimmed, a letter after the floor number dropped", {true, true, " / ", 2}, {"4"},
            {L({"4a9", "-", "-"})}, {L({"4a9", "4/10", "4/11"})}},
        {"an empty number counts as 0, a number that is no integer as 1", {}, {"1"}, {L({"", "-", "Холл", "-"})},
            {L({"", "1001", "Холл", "1002"})}},
        {"a floor without its number keeps the one the project gave it", {}, {nullptr}, {L({"-", "-"})},
            {L({"1001", "1002"})}},
        {"more digits than asked for are kept", {true, true, "", 1}, {"1"}, {L({"-", "19", "-"})},
            {L({"11", "19", "110"})}},
        {"auto-numbering off", {false, true, "-", 3}, {"1"}, {L({"-", "1-001", "-"})}, {L({"", "1-001", ""})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteNumbering(c.settings);
        load(writeProject(QStringLiteral("numbers.zorvan"), Document(DataElement(c.floorNumbers, c.rooms))));
        EXPECT_EQ(Numbers(*project), c.expected);
    }
}

TEST_F(RoomNumberingTest, SharedFixtureKeepsItsNumbers)
{
    load(writeProject(QStringLiteral("golden.zorvan"), ReadAll(zorvan::test::FixturePath("project_golden.xml"))));
    EXPECT_EQ(Numbers(*project), (std::vector<QStringList> {{"101", "102"}, {"201"}}));
}

TEST_F(RoomNumberingTest, RoomsAddedOneAfterAnotherAndAfterDeletion)
{
    WriteNumbering({true, true, "-", 3});
    TEtaj* floor = project->ДобавитьЭтаж();
    floor->SetNumber(5);
    std::vector<TPomeshenie*> rooms;
    for (int i = 0; i < 4; ++i)
        rooms.push_back(floor->СоздатьПомещение());
    EXPECT_EQ(Numbers(*project), (std::vector<QStringList> {{"5-001", "5-002", "5-003", "5-004"}}));

    // Removing the last room makes the one before it the last: its number comes again.
    floor->Element->Удалить(rooms.back()->Element);
    EXPECT_EQ(floor->СоздатьПомещение()->Nomer(), QStringLiteral("5-004"));
    // Renumbering the last room moves the count with it.
    floor->Помещения().back()->SetNomer(QStringLiteral("5-040"));
    EXPECT_EQ(floor->СоздатьПомещение()->Nomer(), QStringLiteral("5-041"));
    // The settings are read for each new room.
    WriteNumbering({true, false, "", 4});
    EXPECT_EQ(floor->СоздатьПомещение()->Nomer(), QStringLiteral("0042"));
}

} // namespace
