// Renumbering rooms: both rules as a table of cases, the run over a list of rooms
// with the dialog answered by script, and the "zorvan.ini" store.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "model/elements.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "shell/room_numbering.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// One row of the table. Everything but the rule and the expected text goes to the strategy in this
// order, so a new row must keep the field order.
struct StrategyCase {
    int rule;
    QString oldNumber;
    int counter;
    int floor;
    int digits;
    QChar separator;
    bool withFloor;
    QString expected;
};

TEST(RoomNumberingStrategies, BothRulesByCase)
{
    // A default QChar is the null character, the form in which the dialog data says that no
    // separator was chosen.
    const QChar none;
    // Rule 0 pads the counter with zeros and ignores the old number: counter 1 with three digits
    // gives "001", and floor 2 with '-' makes it "2-001". Rule 1 ignores the counter and keeps the
    // last digits of the old number: "112" cut to two gives "12", and floor 4 with '.' makes it
    // "4.12".
    const std::vector<StrategyCase> cases = {
        {0, "x", 1, 2, 3, u'-', true, "2-001"}, {0, "x", 3, 2, 3, u'-', true, "2-003"},
        {0, "x", 7, 1, 2, u'-', false, "07"},
        {0, "x", 100, 1, 2, none, false, "100"}, // longer than the digit count stays whole
        {0, "x", 5, 3, 3, none, true, "3005"}, {0, "x", 5, 3, 3, u' ', true, "3005"}, // a blank separator adds nothing
        {0, "x", 5, 1, 0, none, false, "005"}, // digits below 1 count as 3
        {0, "x", 5, 1, -2, none, false, "005"}, {1, "112", 9, 4, 2, u'.', true, "4.12"},
        {1, "112", 9, 4, 2, u'.', false, "12"},
        {1, "7", 9, 4, 3, u'-', true, "4-7"}, // shorter than the digit count: whole
        {1, "112", 9, 4, 0, u'-', true, "4-"}, // no digits: nothing of the old number
    };
    for (const StrategyCase& c : cases) {
        const auto strategy = TAutoNumPom::ТипНумерации(c.rule);
        // A fatal check, because the next statement dereferences the strategy.
        ASSERT_TRUE(strategy);
        EXPECT_EQ(strategy->НовыйНомерКомнаты(c.oldNumber, c.counter, c.floor, c.digits, c.separator, c.withFloor),
            c.expected)
            << "rule " << c.rule << ", counter " << c.counter << ", old " << c.oldNumber.toStdString();
    }
    // Only rules 0 and 1 are in the table; a number just outside either end gives an empty result
    // instead of a default rule.
    EXPECT_FALSE(TAutoNumPom::ТипНумерации(2));
    EXPECT_FALSE(TAutoNumPom::ТипНумерации(-1));
}

class RoomNumberingTest : public test::IsolatedEnvironment {
protected:
    test::BuildingFixture house;
    // Asks the store for its own path, so the checks look at the very file that the store reads
    // and writes.
    QString iniPath() const { return TStoragAutoNumPomData::FileName(); }
};

TEST_F(RoomNumberingTest, EmptyListAsksNothing)
{
    bool asked = false;
    // The callback would both record the question and answer OK, so a false result can only come
    // from the empty list itself.
    EXPECT_FALSE(TAutoNumPom::Переномеровать({}, [&](TAutoNumPomData&) { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(RoomNumberingTest, CancelChangesNeitherRoomsNorFile)
{
    int changes = 0;
    const auto rooms = house.floor1->Помещения();
    const bool done = TAutoNumPom::Переномеровать(
        rooms,
        [](TAutoNumPomData& aData) {
            // Edits the data before declining: the 50 must reach neither the room numbers nor the
            // file.
            aData.НачальНомер = 50;
            return false;
        },
        [&] { ++changes; });
    EXPECT_FALSE(done);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(house.living->Nomer(), "101");
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(RoomNumberingTest, OkRenumbersRoomsOfTwoFloorsWithTheOneFloorNumber)
{
    // A copy of the data as the dialog receives it, taken before the script overwrites the fields.
    TAutoNumPomData seen;
    int changes = 0;
    std::vector<TPomeshenie*> rooms = house.floor1->Помещения();
    // The bedroom lies on the second floor, so the list crosses a floor boundary.
    rooms.push_back(house.bedroom);
    const bool done = TAutoNumPom::Переномеровать(
        rooms,
        [&](TAutoNumPomData& aData) {
            seen = aData;
            aData.ТипНумерации = 0;
            aData.НачальНомер = 1;
            aData.КоличЗнаков = 3;
            aData.ЕстьНомерЭтажаВНомере = true;
            aData.НомерЭтажа = 2;
            aData.Разделитель = u'-';
            return true;
        },
        [&] { ++changes; });
    ASSERT_TRUE(done);
    // The change callback runs once for the whole run, not once per room.
    EXPECT_EQ(changes, 1);
    // No settings file: rule 0, start 0, floor 1, no separator, no digit count.
    EXPECT_EQ(seen.ТипНумерации, 0);
    EXPECT_EQ(seen.НачальНомер, 0);
    EXPECT_EQ(seen.НомерЭтажа, 1);
    EXPECT_TRUE(seen.Разделитель.isNull());
    EXPECT_EQ(seen.КоличЗнаков, 0);
    // The counter follows the list and does not restart at the next floor: the first floor's four
    // rooms take 1 to 4 and the bedroom takes 5. The stairwell is the third room, which is why the
    // office gets 004. The typed floor 2 prefixes the rooms of the first floor too.
    EXPECT_EQ(house.living->Nomer(), "2-001");
    EXPECT_EQ(house.kitchen->Nomer(), "2-002");
    EXPECT_EQ(house.office->Nomer(), "2-004");
    EXPECT_EQ(house.bedroom->Nomer(), "2-005");
    ASSERT_TRUE(QFile::exists(iniPath()));

    // The next run starts from what was chosen.
    TAutoNumPomData again;
    TStoragAutoNumPomData::Load(again);
    EXPECT_EQ(again.Разделитель, u'-');
    EXPECT_EQ(again.КоличЗнаков, 3);
    // The start number as chosen is stored, not the counter after five rooms.
    EXPECT_EQ(again.НачальНомер, 1);
    EXPECT_EQ(again.НомерЭтажа, 2);
    EXPECT_TRUE(again.ЕстьНомерЭтажаВНомере);
}

TEST_F(RoomNumberingTest, IniKeepsKeyOrderOtherSectionsAndSkipsDamagedValues)
{
    QFile::remove(iniPath());
    IniFile before;
    before.SetValue("Other", "Key", "Значение");
    // Text where a number belongs, placed in the store's own section ahead of its other keys.
    before.SetValue(TStoragAutoNumPomData::kSection, "StartNum", "abc");
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    ASSERT_TRUE(before.Save(iniPath()));

    TAutoNumPomData data;
    // A value unlike the 0 of fresh data, so that a reset during loading would show.
    data.НачальНомер = 9;
    TStoragAutoNumPomData::Load(data);
    EXPECT_EQ(data.НачальНомер, 9); // a damaged value leaves the property alone

    data.НомерЭтажа = 3;
    data.ТипНумерации = 1;
    data.КоличЗнаков = 4;
    ASSERT_TRUE(TStoragAutoNumPomData::Save(data));
    IniFile after;
    ASSERT_TRUE(after.Load(iniPath()));
    EXPECT_EQ(after.Text("Other", "Key"), "Значение");
    // "StartNum" was there already and stays in its place; the new keys follow in order.
    EXPECT_EQ(after.Keys(TStoragAutoNumPomData::kSection),
        QStringList({"StartNum", "NumFloor", "CharNum", "CountNum", "TipNum", "NEtPom"}));
    // The separator was not set in this test; its key is still written, with an empty text.
    EXPECT_EQ(after.Text(TStoragAutoNumPomData::kSection, "CharNum"), "");
    EXPECT_EQ(after.Text(TStoragAutoNumPomData::kSection, "NEtPom"), "0");

    // Without an old file the store's own key order shows: "StartNum" now comes fourth instead of
    // first.
    QFile::remove(iniPath());
    ASSERT_TRUE(TStoragAutoNumPomData::Save(data));
    ASSERT_TRUE(after.Load(iniPath()));
    EXPECT_EQ(after.Keys(TStoragAutoNumPomData::kSection),
        QStringList({"NumFloor", "CharNum", "CountNum", "StartNum", "TipNum", "NEtPom"}));
}

TEST_F(RoomNumberingTest, UnknownRuleAnswersOkWithoutTouchingRooms)
{
    // Rule 5 has no strategy. The run still reports the dialog's OK, but the change callback is
    // not called and the numbers stay.
    int changes = 0;
    EXPECT_TRUE(TAutoNumPom::Переномеровать(
        house.floor1->Помещения(),
        [](TAutoNumPomData& aData) {
            aData.ТипНумерации = 5;
            return true;
        },
        [&] { ++changes; }));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(house.living->Nomer(), "101");
}

TEST_F(RoomNumberingTest, ChoicesThatCannotBeKeptAreToldOnceAndTheRoomsStillNumbered)
{
    // A folder where the choices file should be: it cannot be written.
    const QString blocked = tempRoot.path() + "/blocked/zorvan.ini";
    ASSERT_TRUE(QDir().mkpath(blocked));
    // Leaves the digit count at its initial 0, which counts as 3, so start 7 gives "007" without a
    // floor prefix.
    const auto choose = [](TAutoNumPomData& aData) {
        aData.ТипНумерации = 0;
        aData.НачальНомер = 7;
        return true;
    };
    // The last argument replaces the default settings path, and an empty change callback is
    // accepted.
    EXPECT_TRUE(TAutoNumPom::Переномеровать(house.floor1->Помещения(), choose, {}, blocked));
    EXPECT_EQ(house.living->Nomer(), "007");
    EXPECT_TRUE(TAutoNumPom::Переномеровать(house.floor1->Помещения(), choose, {}, blocked));
    // Two runs failed to save but left a single warning. The check is fatal because the message is
    // indexed next.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].kind, MessageKind::Warning);
    // Only the beginning is compared; whatever follows the sentence is left open.
    EXPECT_TRUE(ui->messages[0].text.startsWith(
        QStringLiteral("Выбор нумерации помещений не сохранён в файле «%1»: файл не удалось записать.").arg(blocked)))
        << ui->messages[0].text.toStdString();
}

} // namespace
