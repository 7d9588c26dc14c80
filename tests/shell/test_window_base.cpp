// The window base without its window: reading both tables from the base folders,
// saving only what changed to the user's folder, and the row picked.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "model/exception.h"
#include "model/paths.h"
#include "shell/window_base.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// Checks the window base's logic on real table files in a temporary folder. SetUp writes two
// shipped tables, which Load reads as table 0 (Plast_L.xml, two rows) and table 1 (Allum_L.xml,
// one row). The tests load first, then edit, pick, add or delete rows through the logic; Save puts
// changed tables into the user's folder and reads both again. Row indexes start at 0, while the
// Number field starts at 1.
QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

struct Filling {
    const char* name;
    // QVariant rather than double, so that a cell can be left null, as Vpr is in the Allum_L.xml
    // row.
    QVariant r0, tau, k, vpr;
};

class WindowBase : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        installed = tempRoot.path() + "/installed";
        ASSERT_TRUE(QDir().mkpath(installed));
        Write("Plast_L.xml",
            {{"Двухкамерный стеклопакет", 0.51, 0.74, 0.8, 5.0}, {"Однокамерный стеклопакет", 0.35, 0.8, 0.8, 5.0}});
        Write("Allum_L.xml", {{"Одинарное остекление", 0.15, 0.8, 0.8, QVariant()}});
    }

    // Writes the whole file anew, so a call in the middle of a test replaces the shipped table. An
    // empty aRows still declares the fields, which leaves a readable table with no rows.
    void Write(const char* aFile, const std::vector<Filling>& aRows)
    {
        TDataPacket table;
        table.AddField(window_fields::Number, "i4");
        table.AddField(window_fields::Nname, "string", 255);
        for (const QString& field : {window_fields::R0, window_fields::Tau, window_fields::K, window_fields::Vpr})
            table.AddField(field, "r8");
        int number = 0;
        for (const Filling& f : aRows) {
            const int row = table.AppendRow();
            // Incremented before use: rows 0 and 1 get the numbers 1 and 2.
            table.SetValue(row, window_fields::Number, ++number);
            table.SetValue(row, window_fields::Nname, U(f.name));
            table.SetValue(row, window_fields::R0, f.r0);
            table.SetValue(row, window_fields::Tau, f.tau);
            table.SetValue(row, window_fields::K, f.k);
            table.SetValue(row, window_fields::Vpr, f.vpr);
        }
        table.SaveToFile(installed + "/" + aFile);
    }

    // The name is appended without a separator, so the folder path has to end with one.
    QString UserFile(const char* aFile) const { return TPathForZorvan::ПутькБазеПользоват() + aFile; }

    QString installed;
    // Constructed before SetUp writes the files, so a test has to call Load() itself to get the
    // tables.
    TBase_OknFormLogic logic;
};

TEST_F(WindowBase, SaveWithoutChangesWritesNothingAndReadsBothTablesAgain)
{
    logic.Load();
    ASSERT_EQ(logic.Table(0).RowCount(), 2);
    ASSERT_EQ(logic.Table(1).RowCount(), 1);
    // Someone else changes the shipped tables meanwhile.
    Write("Plast_L.xml", {{"Окно", 1, 1, 1, 1}});
    Write("Allum_L.xml", {});

    // Save returns how many tables it wrote. Even at 0 it reads the files again, which is why the
    // row counts below go from 2 to 1 and from 1 to 0.
    EXPECT_EQ(logic.Save(), 0);
    EXPECT_FALSE(QFileInfo::exists(UserFile("Plast_L.xml")));
    EXPECT_FALSE(QFileInfo::exists(UserFile("Allum_L.xml")));
    EXPECT_EQ(logic.Table(0).RowCount(), 1);
    EXPECT_EQ(logic.Table(1).RowCount(), 0);
}

TEST_F(WindowBase, SaveWritesOnlyTheChangedTableToTheUsersFolder)
{
    logic.Load();
    logic.Table(1).SetValue(0, window_fields::R0, 0.17);
    // The shipped bytes are taken before Save, to be compared with the file afterwards.
    const QByteArray shipped = [&] {
        QFile file(installed + "/Allum_L.xml");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    EXPECT_EQ(logic.Save(), 1);
    EXPECT_FALSE(QFileInfo::exists(UserFile("Plast_L.xml")));
    ASSERT_TRUE(QFileInfo::exists(UserFile("Allum_L.xml")));
    // Reading the saved table back leaves no change pending, so the edit is not counted again.
    EXPECT_EQ(logic.TotalChanges(), 0);
    // Read again, now from the user's folder; the shipped file is untouched.
    EXPECT_EQ(logic.Table(1).FileName(), UserFile("Allum_L.xml"));
    EXPECT_DOUBLE_EQ(logic.Table(1).Value(0, window_fields::R0).toDouble(), 0.17);
    QFile file(installed + "/Allum_L.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), shipped);
}

TEST_F(WindowBase, ResultIsTheRowPickedLastWithNullValuesAsZero)
{
    logic.Load();
    // Loading alone picks nothing.
    EXPECT_FALSE(logic.Result().has_value());

    logic.SetSelectedRow(1, 0);
    auto result = logic.Result();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Name, U("Одинарное остекление"));
    EXPECT_DOUBLE_EQ(result->R0, 0.15);
    EXPECT_DOUBLE_EQ(result->Tau, 0.8);
    EXPECT_DOUBLE_EQ(result->K, 0.8);
    // Vpr is null in this row and comes out as zero.
    EXPECT_DOUBLE_EQ(result->Vpr, 0.0);

    // There is one pick across both tables: picking in table 0 resets table 1's selected row to
    // -1, and the next pick in table 1 takes over again.
    logic.SetSelectedRow(0, 1);
    EXPECT_EQ(logic.Result()->Name, U("Однокамерный стеклопакет"));
    EXPECT_EQ(logic.SelectedRow(1), -1);
    logic.SetSelectedRow(1, 0);
    EXPECT_EQ(logic.Result()->Name, U("Одинарное остекление"));

    // A picked row that is deleted is no longer picked.
    logic.RemoveRow(1, 0);
    EXPECT_FALSE(logic.Result().has_value());
}

TEST_F(WindowBase, NewRowsAreNumberedAfterTheHighest)
{
    logic.Load();
    // Puts the highest number in the first row, leaving 7 and 2. The new row must get 7 + 1 = 8,
    // not the last row's number plus one or the row count plus one.
    logic.Table(0).SetValue(0, window_fields::Number, 7);
    const int row = logic.AppendRow(0);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(logic.Table(0).Value(row, window_fields::Number).toInt(), 8);
    // Each table is numbered on its own: the single row here has number 1, so the new one gets 2.
    EXPECT_EQ(logic.AppendRow(1), 1);
    EXPECT_EQ(logic.Table(1).Value(1, window_fields::Number).toInt(), 2);
}

TEST_F(WindowBase, DeletingThePickedRowAsksFirstAndDropsThePick)
{
    logic.Load();
    EXPECT_FALSE(logic.DeletePickedRow(0)) << "nothing picked";
    EXPECT_TRUE(ui->messages.empty());

    logic.SetSelectedRow(0, 1);
    // Queued before the call, because DeletePickedRow asks its question while it runs. After No,
    // both the row and the pick remain.
    ui->messageAnswers.push_back(MessageAnswer::No);
    EXPECT_FALSE(logic.DeletePickedRow(0));
    EXPECT_EQ(logic.Result()->Name, U("Однокамерный стеклопакет"));
    ui->messageAnswers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(logic.DeletePickedRow(0));
    // One question for No and one for Yes; the earlier call with nothing picked asked none.
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[1].text, U("Удалить запись «Однокамерный стеклопакет»?"));
    EXPECT_EQ(logic.Table(0).RowCount(), 1);
    EXPECT_FALSE(logic.Result().has_value());
}

TEST_F(WindowBase, TablesThatCannotBeReadLeaveTheLoadedOnes)
{
    logic.Load();
    ASSERT_TRUE(QFile::remove(installed + "/Allum_L.xml"));
    try {
        logic.Load();
        // Reached only if Load returns normally. The try block is used instead of EXPECT_THROW
        // because the message text is checked too.
        ADD_FAILURE() << "loaded without Allum_L.xml";
    } catch (const EZorvanException& error) {
        EXPECT_EQ(error.message(), U("Нет переменной Path_Base, не удалось загрузить Allum_L.xml"));
    }
    EXPECT_EQ(logic.Table(0).RowCount(), 2);
    EXPECT_EQ(logic.Table(1).RowCount(), 1);

    // A readable packet without the window fields fails differently from a missing file: Load
    // throws DataPacketError, and the row loaded earlier is still there.
    TDataPacket other;
    other.AddField("Name", "string", 40);
    other.SaveToFile(installed + "/Allum_L.xml");
    EXPECT_THROW(logic.Load(), DataPacketError);
    EXPECT_EQ(logic.Table(1).RowCount(), 1);
}

} // namespace
