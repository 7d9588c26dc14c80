// The climate windows driven as a user would: the database dialog's search, tree, values
// and "Выбрать"; the list editor's table, commands and close question.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "climate/climate_database.h"
#include "climate/settlement_list.h"
#include "climate/ui/climate_database_dialog.h"
#include "climate/ui/climate_windows.h"
#include "climate/ui/settlement_list_window.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/user_interaction.h"
#include "shell_ui/modal.h"
#include "support/scripted_dialogs.h"

namespace {

using zorvan::test::OnModal;

// Reads the bytes of a narrow literal as UTF-8, whatever the locale, so the Cyrillic texts compare
// equal to what the widgets show.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Types a text as key presses; QTest's own typing knows ASCII letters only.
void TypeText(QWidget* aWidget, const QString& aText)
{
    // The character travels in the event's text while the key stays unknown, so a line edit
    // inserts it and no key shortcut fires. sendEvent() delivers at once and does not take the
    // event over, so events on the stack are fine and the text is in place on return.
    for (const QChar c : aText) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(aWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(aWidget, &release);
    }
}

const QString kShippedDatabase = QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/klimatdata.dat");

// Gives each test a temporary folder, an empty settings store in memory and a scripted user. These
// are set for the whole process, so a test that replaces one of them changes it for all code under
// test.
class ClimateWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp() keeps the test body from running, so no window opens with
        // folders that do not exist; TearDown() still runs.
        ASSERT_TRUE(folder.isValid());
        zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
        ui = std::make_shared<zorvan::ScriptedUserInteraction>();
        zorvan::SetUserInteraction(ui);
        zorvan::SetFolderOverride(zorvan::FolderKind::Documents, folder.path() + "/documents");
        zorvan::SetFolderOverride(zorvan::FolderKind::SharedDocuments, folder.path() + "/shared");
    }
    void TearDown() override
    {
        zorvan::ClearFolderOverrides();
        // A new scripted user takes the place of this test's one, so answers left unused cannot
        // reach a later test.
        zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
    }

    // The settlement's node (a region may carry the same name, as Москва does).
    static QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text)
    {
        // The search lists a parent before its children. For Москва the result is the region and
        // then the settlement, and the last match is the settlement.
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.last();
    }

    static void Click(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        // The order matters: scrolling opens the parents and brings the item into view, the event
        // pass lays it out, and only then does visualItemRect() give a usable place. The rectangle
        // is in viewport coordinates, so the click goes to the viewport and not to the tree.
        tree->scrollToItem(item);
        QApplication::processEvents(); // lays the expanded items out
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    QTemporaryDir folder;
    // Shared with the program's global interaction, so a test can queue answers here and read
    // afterwards what was asked.
    std::shared_ptr<zorvan::ScriptedUserInteraction> ui;
};

TEST_F(ClimateWindows, SearchShowsMatchesAndAClickShowsTheSettlementsValues)
{
    TKlimatLib lib;
    TKlimatLibStorage::ЗагрузитьФайл(kShippedDatabase, lib);
    TFullKlimData picked;
    // Set before the dialog opens, to prove further down that a pick fills the record but leaves
    // this field alone.
    picked.Коментарии = Utf8("заметка");
    TfrmDBKlimatData dialog(lib, picked);
    dialog.show();
    dialog.activateWindow();
    // Key presses and focus need an active window, and activation arrives through events, so the
    // test waits for it and gives up if it does not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* tree = dialog.findChild<QTreeWidget*>("tvRegion");
    auto* search = dialog.findChild<QLineEdit*>("SB");
    auto* ok = dialog.findChild<QPushButton*>("btnOk");
    auto* values = dialog.findChild<QWidget*>("fpnlMain");
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    // The tree has a single root whose children are the regions; the settlements lie one level
    // deeper. The number follows the shipped database and changes with it.
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 82);
    EXPECT_TRUE(dialog.findChild<QLabel*>("StaticText1")->text().startsWith(Utf8("Zorvan Версия: СП 131.13330.2020")));
    EXPECT_FALSE(ok->isEnabled());

    // Typed in lower case on purpose: the search has to find "Москва" whatever the case. The test
    // starts it with Enter.
    TypeText(search, Utf8("москва"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    QTreeWidgetItem* moscow = Find(tree, Utf8("Москва"));
    ASSERT_TRUE(moscow);
    EXPECT_EQ(moscow->parent()->childCount(), 1);

    Click(tree, moscow);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(values->isVisible());
    // The click alone has already filled the caller's record, before "Выбрать" is pressed. A
    // caller that wants to be able to cancel must hand in a record it can throw away.
    EXPECT_EQ(picked.НаселенныйПункт, Utf8("Москва"));
    EXPECT_EQ(picked.Коментарии, Utf8("заметка")); // the caller's own comment stays
    EXPECT_EQ(dialog.findChild<QLabel*>("lblValue5")->text(),
        Utf8("Температура воздуха наиболее холодной пятидневки обеспеченностью 0,92 -26 °С"));
    // The value is the float -2.2, shown with one decimal and a comma; whole numbers such as -26
    // above are shown without decimals.
    EXPECT_EQ(dialog.findChild<QLabel*>("lblValue12")->text(),
        Utf8("Средняя температура воздуха со средней суточной температурой воздуха < 8 °С  -2,2 °С"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblValue21")->text(), Utf8("Барометрическое давление 997 Гпа"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblTemp1")->text(), Utf8("Январь -7,8 °С"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblTemp13")->text(), Utf8("Годовая 5,6 °С"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblDavl13")->text(), Utf8("Год 8,2"));

    // A region node hides the values and leaves the record as it was.
    Click(tree, moscow->parent());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(values->isVisible());
    EXPECT_EQ(picked.НаселенныйПункт, Utf8("Москва"));
    // The button is disabled at this point, so the click must have no effect and the dialog stays
    // open.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());

    search->clear();
    TypeText(search, Utf8("нет такого"));
    QTest::keyClick(search, Qt::Key_Return);
    // A search without a match empties the tree completely; not even the root is left.
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

// The shared library's browser reads a database file and nothing else: an address is
// refused before anything is fetched, with the same words as a missing file.
TEST_F(ClimateWindows, LibraryVariantReadsTheDatabaseFromAFileOnly)
{
    for (const QString& name :
        {QStringLiteral("https://climate.example.org/klimatdata.dat"), folder.path() + QStringLiteral("/нет.dat")}) {
        TKlimatLib lib;
        lib.FileBaseName = name;
        TFullKlimData pick;
        try {
            // The call has to throw before it opens a dialog. No handler is waiting here, so a
            // modal dialog would keep the call from returning.
            ExecuteKlimatLib(lib, pick, nullptr, TKlimatEditorVariant::Library);
            ADD_FAILURE() << "no refusal for " << name.toStdString();
        } catch (const zorvan::Exception& error) {
            // The message has to carry the name as given, so that the user sees which file or
            // address was refused.
            EXPECT_TRUE(error.message().startsWith(Utf8("Файл данных не доступен - ") + name))
                << error.message().toStdString();
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(ClimateWindows, ChooseCopiesThePickIntoTheProjectRecordOnlyOnChoose)
{
    // The name is kept in the one shared list object and TearDown() does not put it back, so a
    // test that relies on it has to set its own first.
    TKlimatDataList::GetInstance().SetFileBaseName(kShippedDatabase);
    TFullKlimData project;
    project.НаселенныйПункт = Utf8("Прежний");
    int changes = 0;
    // Prepares the answer to the next dialog and must be called before the call that opens it,
    // since that call returns only when the dialog is closed. The name and the choice are captured
    // by value because the inner lambda runs after this one has returned.
    const auto pick = [](const char* name, bool choose) {
        OnModal<TfrmDBKlimatData>([name, choose](TfrmDBKlimatData* dialog) {
            auto* search = dialog->findChild<QLineEdit*>("SB");
            auto* tree = dialog->findChild<QTreeWidget*>("tvRegion");
            TypeText(search, QString::fromUtf8(name));
            QTest::keyClick(search, Qt::Key_Return);
            const auto found = tree->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            // The first match will do for names that no region shares. For Москва it would be the
            // region node, which picks nothing.
            Click(tree, found.first());
            if (choose)
                QTest::mouseClick(dialog->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            else
                QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        });
    };

    pick("Томск", false);
    // The settlement was clicked before the dialog was cancelled, so this shows that the pick went
    // into a separate record: the project keeps its old name and the change callback is not run.
    EXPECT_FALSE(PickFromClimateDatabase(nullptr, project, [&changes] { ++changes; }));
    EXPECT_EQ(project.НаселенныйПункт, Utf8("Прежний"));
    EXPECT_EQ(changes, 0);

    // The source line an earlier pick left (as older files carry it) gives way to the
    // new pick's; the line the user typed stays.
    project.Коментарии = Utf8("по СП 131.13330.2020, \"Тверь\"\nпринято по заданию заказчика");
    pick("Майкоп", true);
    EXPECT_TRUE(PickFromClimateDatabase(nullptr, project, [&changes] { ++changes; }));
    EXPECT_EQ(project.НаселенныйПункт, Utf8("Майкоп"));
    EXPECT_EQ(project.БарометрическоеДавление, 990);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(project.Коментарии, Utf8("по СП 131.13330.2020, «Майкоп»\nпринято по заданию заказчика"));
    pick("Томск", true);
    EXPECT_TRUE(PickFromClimateDatabase(nullptr, project, [&changes] { ++changes; }));
    // The second pick replaces the line written by the first, so source lines do not pile up
    // however often the user picks.
    EXPECT_EQ(project.Коментарии, Utf8("по СП 131.13330.2020, «Томск»\nпринято по заданию заказчика"));
    // A comment the user typed alone gets the source line above it.
    project.Коментарии = Utf8("по данным метеостанции, «Томск-2»");
    pick("Майкоп", true);
    EXPECT_TRUE(PickFromClimateDatabase(nullptr, project, [&changes] { ++changes; }));
    // The typed line also starts with "по" and ends in a quoted name, yet it is not a source line.
    // Only the real source wording may be replaced.
    EXPECT_EQ(project.Коментарии, Utf8("по СП 131.13330.2020, «Майкоп»\nпо данным метеостанции, «Томск-2»"));
    // Three accepted picks have raised the counter to 3. It is put to a known value so that the
    // check after the failing call shows that the callback was not run.
    changes = 1;

    // A missing database is told before any dialog opens.
    TKlimatDataList::GetInstance().SetFileBaseName(folder.path() + "/none.dat");
    EXPECT_THROW(PickFromClimateDatabase(nullptr, project, [&changes] { ++changes; }), zorvan::Exception);
    EXPECT_EQ(changes, 1);
}

// Adds an open editor over a small list file with two settlements, on top of the base fixture,
// whose SetUp() has to run first because the file lies in its folder.
class EditorWindow : public ClimateWindows {
protected:
    void SetUp() override
    {
        ClimateWindows::SetUp();
        listFile = folder.path() + "/list.libx";
        QFile file(listFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<kelmar_klimat ver="2" df="dd.MM.yyyy" Date="05.03.2024" author="Иванов">
<KlimatData tHolSut5Dnev092="-26" prod8="204" sredt8="-2.2" BarDvl="997" NameCity="Москва"/>
<KlimatData tHolSut5Dnev092="-24" prod8="211" NameCity="Санкт-Петербург"/>
</kelmar_klimat>
)");
        // Closing writes out what is still buffered; without it the load on the next line could
        // find an incomplete file.
        file.close();
        ASSERT_TRUE(list.Load(listFile));
        editor = std::make_unique<TfrmKlimatData>(list);
        editor->show();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        table = editor->findChild<QTableWidget*>("vleKlimatData");
        names = editor->findChild<QListWidget*>("lbCityName");
    }

    // Runs the command without a mouse click. trigger() does nothing on a disabled action, so a
    // test sees no effect if the command is off.
    void Trigger(const char* action) { editor->findChild<QAction*>(action)->trigger(); }

    void Type(int row, const QString& text)
    {
        QTableWidgetItem* item = table->item(row, 1);
        table->setFocus();
        table->setCurrentItem(item);
        table->editItem(item);
        QWidget* cell = QApplication::focusWidget();
        // Opening the cell moves the focus to its edit field. If the focus is still on the table,
        // no field was opened and the keys would go to the wrong widget.
        ASSERT_TRUE(cell && cell != table);
        // Selects the old text so that the typed one replaces it instead of being added to it.
        // Return then commits and closes the field, so the pointer must not be used after that.
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        TypeText(cell, text);
        QTest::keyClick(cell, Qt::Key_Return);
    }

    // Clicks the name that is already current: the focus leaves the table, which makes the editor
    // take over the typed values, while the chosen settlement stays the same.
    void LeaveTable()
    {
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(names->currentItem()).center());
    }

    // Declared before the editor, which works on this very list, so that the editor is destroyed
    // first.
    TKlimatDataList list;
    QString listFile;
    std::unique_ptr<TfrmKlimatData> editor;
    // This table and the name list belong to the editor; the pointers are good only as long as it
    // exists.
    QTableWidget* table = nullptr;
    QListWidget* names = nullptr;
};

TEST_F(EditorWindow, ValueTableShowsThirteenOrThirtyFourRows)
{
    EXPECT_EQ(editor->windowTitle(), Utf8("Климатические данные места застройки"));
    EXPECT_EQ(names->count(), 2);
    EXPECT_EQ(table->rowCount(), 13);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), Utf8("Параметры"));
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), Utf8("Значения"));
    auto* toggle = editor->findChild<QCheckBox*>("tsExtended");
    EXPECT_EQ(toggle->text(), Utf8("Основные"));
    // A check box reacts only on its mark and text, not on the empty space to their right, so the
    // click goes close to the left edge.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(5, toggle->height() / 2));
    EXPECT_EQ(table->rowCount(), 34);
    EXPECT_EQ(toggle->text(), Utf8("Все параметры"));
    EXPECT_EQ(table->item(33, 0)->text(), Utf8("Доступен"));
    // Without a server address the server command is off and says why.
    auto* cloud = editor->findChild<QAction*>("actAddCloud");
    EXPECT_FALSE(cloud->isEnabled());
    EXPECT_TRUE(cloud->toolTip().contains(Utf8("не задан")));
}

TEST_F(EditorWindow, CreateRenameEditAndCloseWithTheQuestion)
{
    Trigger("acAdd");
    ASSERT_EQ(names->count(), 3);
    EXPECT_EQ(names->item(2)->text(), Utf8("Новый город"));
    // A new settlement is added at the end and made current, so the typing below goes into its
    // values.
    EXPECT_EQ(names->currentRow(), 2);

    Type(0, Utf8("Тула"));
    Type(table->rowCount() - 3, "-3,5"); // a real row typed with a comma
    LeaveTable();
    EXPECT_EQ(names->item(2)->text(), Utf8("Тула"));
    EXPECT_EQ(list.Items()[2]->НаселенныйПункт, Utf8("Тула"));

    // A text that is no number stays in its cell with the reason, and nothing is written.
    const int pressure = 10;
    ASSERT_EQ(table->item(pressure, 0)->text(), Utf8("Барометрическое давление"));
    Type(pressure, Utf8("много"));
    LeaveTable();
    EXPECT_EQ(table->item(pressure, 1)->text(), Utf8("много"));
    EXPECT_FALSE(table->item(pressure, 1)->toolTip().isEmpty());
    EXPECT_EQ(list.Items()[2]->БарометрическоеДавление, 0);

    // Closing asks; "Не закрывать" keeps the editor open, "Нет" closes it.
    Type(pressure, "1000");
    // One answer is used for each question, in this order: 102 for the first close and 101 for the
    // second.
    ui->taskAnswers = {{102, -1}, {101, -1}};
    Trigger("acClose");
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_EQ(list.Items()[2]->БарометрическоеДавление, 1000); // closing wrote the typed value
    Trigger("acClose");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Rejected);
}

TEST_F(EditorWindow, DoneSavesTheListAndClosesWithOk)
{
    Trigger("acAdd");
    Type(0, Utf8("Калуга"));
    // The table is not left first, so the command itself has to take over the name just typed
    // before it saves.
    Trigger("acOk");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_TRUE(ui->taskRequests.empty());
    // Read back from disk into a separate list, so the check does not rest on what the editor
    // still holds in memory.
    TKlimatDataList reread;
    ASSERT_TRUE(reread.Load(listFile));
    ASSERT_EQ(reread.Count(), 3);
    EXPECT_EQ(reread.Items()[2]->НаселенныйПункт, Utf8("Калуга"));
}

} // namespace
