// The reference table every base editor shares: numbering new rows, deleting a row
// only after the user agreed, loading a set of tables all or nothing, saving to the
// user's folder and the two questions before an editor closes with unsaved changes.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "model/exception.h"
#include "model/paths.h"
#include "model/reference_table.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// Describes a table whose file must have the field Name. The same field names a row in the delete
// question, and Nom receives the number of a new row.
TReferenceTableSpec Spec(const char* aFile, const char* aLabel)
{
    TReferenceTableSpec spec;
    spec.file = QString::fromUtf8(aFile);
    spec.label = U(aLabel);
    spec.kindText = U("таблица материалов");
    spec.requiredFields = {QStringLiteral("Name")};
    spec.nameField = QStringLiteral("Name");
    spec.numberField = QStringLiteral("Nom");
    return spec;
}

class ReferenceTableTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        installed = tempRoot.path() + "/installed";
        ASSERT_TRUE(QDir().mkpath(installed));
        Write("A.xml", {"Кирпич", "Бетон"});
        Write("B.xml", {"Пенопласт"});
    }

    // Writes a small table into the installed folder. Numbers go up by 5, so the first rows get 5
    // and 10 and the highest number can be told apart from the row count.
    void Write(const char* aFile, const std::vector<const char*>& aNames)
    {
        TDataPacket table;
        table.AddField(QStringLiteral("Nom"), "i4");
        table.AddField(QStringLiteral("Name"), "string", 60);
        int number = 0;
        for (const char* name : aNames) {
            const int row = table.AppendRow();
            table.SetValue(row, QStringLiteral("Nom"), number += 5);
            table.SetValue(row, QStringLiteral("Name"), U(name));
        }
        table.SaveToFile(installed + "/" + aFile);
    }

    QString installed;
    // The base is built before SetUp writes the files, which works because the tests read them
    // with an explicit Load(). The labels end in a space because the change count is appended to
    // them directly.
    TReferenceBase base {{Spec("A.xml", "Первая "), Spec("B.xml", "Вторая ")}};
};

TEST_F(ReferenceTableTest, DeletesARowOnlyWhenTheUserAgrees)
{
    base.Load();
    TReferenceTable& table = base.Table(0);
    EXPECT_EQ(table.DeleteQuestion(1), U("Удалить запись «Бетон»?"));

    // Answers are queued ahead, since DeleteRow asks its question while it runs.
    ui->messageAnswers.push_back(MessageAnswer::No);
    EXPECT_FALSE(table.DeleteRow(1));
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.ChangeCount(), 0) << "a declined delete changes nothing";

    ui->messageAnswers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(table.DeleteRow(1));
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[1].text, U("Удалить запись «Бетон»?"));
    EXPECT_EQ(ui->messages[1].kind, MessageKind::Question);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Packet().Value(0, QStringLiteral("Name")).toString(), U("Кирпич"));

    // No such row: nothing is asked.
    for (const int row : {-1, 1, 5})
        EXPECT_FALSE(table.DeleteRow(row)) << row;
    EXPECT_EQ(ui->messages.size(), 2u);
}

TEST_F(ReferenceTableTest, NewRowsAreNumberedAfterTheHighest)
{
    base.Load();
    EXPECT_EQ(base.Table(0).AppendRow(), 2);
    // The highest number is 10, so the new row gets 11, not 3 from the row count or 15 from the
    // step between the numbers.
    EXPECT_EQ(base.Table(0).Packet().Value(2, QStringLiteral("Nom")).toInt(), 11);

    // A table without a number field gets rows without a number.
    TReferenceTableSpec plain = Spec("B.xml", "");
    plain.numberField.clear();
    TReferenceTable table(plain);
    table.Load();
    const int row = table.AppendRow();
    // The field stays unset rather than 0, so a missing number can be told from a real one.
    EXPECT_FALSE(table.Packet().Value(row, QStringLiteral("Nom")).isValid());
}

TEST_F(ReferenceTableTest, LoadingIsAllOrNothing)
{
    base.Load();
    // The unsaved third row shows that a failed load keeps edits as well as the data read earlier.
    base.Table(0).AppendRow();
    // This file is valid and now has two rows, so the single row seen after the failure proves
    // that a good table is not taken over when another one is refused.
    Write("B.xml", {"Минвата", "Пеностекло"});
    TDataPacket other;
    other.AddField(QStringLiteral("Code"), "i4");
    other.SaveToFile(installed + "/A.xml");
    try {
        base.Load();
        ADD_FAILURE() << "loaded a table without the field Name";
    } catch (const DataPacketError& error) {
        EXPECT_TRUE(error.message().contains(U("нет поля «Name»; это не таблица материалов")))
            << error.message().toStdString();
    }
    EXPECT_EQ(base.Table(0).RowCount(), 3) << "the loaded tables stay as they were";
    EXPECT_EQ(base.Table(1).RowCount(), 1);
    EXPECT_THROW(base.Table(2), ArgumentOutOfRange);
}

TEST_F(ReferenceTableTest, SavesOnlyChangedTablesToTheUsersFolder)
{
    base.Load();
    EXPECT_EQ(base.SaveChanged(), 0);
    // The edit goes through the packet and not through a method of the table, and is still counted
    // as a change.
    base.Table(1).Packet().SetValue(0, QStringLiteral("Name"), U("Пенополистирол"));
    EXPECT_EQ(base.SaveChanged(), 1);
    const QString user = TPathForZorvan::ПутькБазеПользоват();
    EXPECT_FALSE(QFile::exists(user + "A.xml"));
    // After saving, the packet refers to the user's file, while the untouched first table gets no
    // copy there.
    EXPECT_EQ(base.Table(1).Packet().FileName(), user + "B.xml");
    EXPECT_EQ(base.TotalChanges(), 0);

    TReferenceBase again {{Spec("A.xml", ""), Spec("B.xml", "")}};
    // A fresh base finds the changed name, so the user's copy takes precedence over the installed
    // table.
    again.Load();
    EXPECT_EQ(again.Table(1).Packet().Value(0, QStringLiteral("Name")).toString(), U("Пенополистирол"));
}

TEST_F(ReferenceTableTest, CloseQuestionsAskOnlyWithUnsavedChanges)
{
    base.Load();
    EXPECT_TRUE(base.CanCloseDiscarding());
    // Without changes No is returned unasked, meaning that there is nothing to save and the editor
    // may close.
    EXPECT_EQ(base.AskSaveBeforeClose(U("базе материалов")), MessageAnswer::No);
    EXPECT_TRUE(ui->taskRequests.empty());
    EXPECT_TRUE(ui->messages.empty());

    base.Table(0).AppendRow();
    base.Table(1).AppendRow();
    base.Table(1).AppendRow();
    // A numbered new row counts two changes: the row and its number. The changed
    // tables are listed in the order asked for.
    EXPECT_EQ(base.DiscardQuestion({1, 0}).expandedText, U("Изменены разделы:\nВторая 4 изм.\nПервая 2 изм.\n"));
    // One new row in the first table and two in the second make 2 + 4 = 6 changes. Called without
    // a list, the question covers the whole base.
    EXPECT_EQ(base.DiscardQuestion().footer, U("6 изменение(й), будут потеряны, см. Подробности"));
    ui->taskAnswers.push_back({101, -1}); // "Нет"
    EXPECT_FALSE(base.CanCloseDiscarding());

    ui->messageAnswers.push_back(MessageAnswer::Cancel);
    // Cancel is handed back as it is, so the caller can tell staying in the editor from closing
    // without saving.
    EXPECT_EQ(base.AskSaveBeforeClose(U("базе материалов")), MessageAnswer::Cancel);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, U("В базе материалов есть несохранённые изменения (6). Сохранить их?"));
}

} // namespace
