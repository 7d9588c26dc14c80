// The settlement-list editor without its window: the value table, writing typed values
// back, the list commands, copying in from the database, saving and the close question.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "climate/settlement_list.h"
#include "climate/settlement_list_editor.h"
#include "platform/file_dialogs.h"
#include "platform/registry.h"
#include "platform/settings_keys.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The first record carries values that differ from how the table shows them: -2.20000004768372 is
// the float -2.2 widened to double, and 1.234 has one decimal more than the table prints. Neither
// record has an air pressure, so tests can rely on that field reading 0. One test also compares a
// file with this text byte for byte.
const char* const kList = R"(<?xml version="1.0" encoding="UTF-8"?>
<kelmar_klimat ver="2" df="dd.MM.yyyy" Date="05.03.2024" author="Иванов">
<KlimatData tHolSut5Dnev092="-26" prod8="204" sredt8="-2.20000004768372" MinSredSkorVetr="1.234" NameCity="Москва"/>
<KlimatData tHolSut5Dnev092="-24" prod8="211" sredt8="-1.2" NameCity="Санкт-Петербург"/>
</kelmar_klimat>
)";

// Each test starts with the two settlements of kList loaded and a program-variant editor on top of
// them. The dialogs and the database picker are replaced by scripted answers, so no test opens a
// window.
class Editor : public zorvan::test::IsolatedEnvironment {
protected:
    // The list is loaded before the editor is built because the editor fills its names and rows on
    // construction; tests read them without calling a refresh first. A later list.Load needs
    // ЗагрузитьСписокГородов to bring the editor up to date.
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        QDir().mkpath(documents);
        listFile = documents + "/list.libx";
        Write(listFile, kList);
        ASSERT_TRUE(list.Load(listFile));
        logic = std::make_unique<TKlimatDataEditorLogic>(
            list, dialogs, [this](const QString& source, TFullKlimData& pick) {
                // The source is recorded before the cancel check, so sources grows even when the
                // pick is cancelled. An empty sources therefore proves that the picker was never
                // called.
                sources << source;
                if (!pickName)
                    return false;
                pick.НаселенныйПункт = Utf8(pickName);
                pick.БарометрическоеДавление = 990;
                return true;
            });
    }

    // Opening with WriteOnly truncates a file that is already there. A failed ASSERT_TRUE leaves
    // only this helper, not the calling test, which would go on with a missing file.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Finds a row by its key in the view shown at this moment. Switching between basic and
    // extended rows changes the table, so an index should be looked up again after it. Gives -1
    // for a key that the current view leaves out.
    int Row(const char* key) const
    {
        const auto& rows = logic->Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].key == Utf8(key))
                return static_cast<int>(i);
        return -1;
    }

    // The marker text for a missing row makes a comparison fail with a readable message instead of
    // indexing the rows with -1.
    QString Value(const char* key) const
    {
        const int row = Row(key);
        return row < 0 ? QStringLiteral("<no row>") : logic->Rows()[row].value;
    }

    // The editor looks the address up on every query, so a test may change it after the editor was
    // built.
    void SetServer(const QString& address)
    {
        zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
        ASSERT_TRUE(key.OpenKey(kZorvanKey, true));
        key.WriteString("KlimatDataServer", address);
    }

    TKlimatDataList list;
    QString listFile;
    zorvan::ScriptedFileDialogs dialogs;
    QStringList sources;
    // Read at the moment of the pick, not when the editor is built; a null pointer plays the user
    // cancelling.
    const char* pickName = "Майкоп";
    // Declared last so that it is destroyed first: the editor and its callback refer to the list,
    // dialogs and sources above.
    std::unique_ptr<TKlimatDataEditorLogic> logic;
};

TEST_F(Editor, EditingNeedsItsWindowInstalled)
{
    // An empty function uninstalls the window, and Editing then throws rather than returning
    // false.
    TKlimatDataList::SetEditingWindow({});
    EXPECT_THROW(list.Editing(), zorvan::Exception);
    TKlimatDataList* seen = nullptr;
    TKlimatDataList::SetEditingWindow([&seen](TKlimatDataList& aList) {
        seen = &aList;
        return true;
    });
    EXPECT_TRUE(list.Editing());
    EXPECT_EQ(seen, &list);
    // The window is static and the lambda holds a reference to the local variable seen, so it has
    // to be removed before this test returns.
    TKlimatDataList::SetEditingWindow({});
}

TEST_F(Editor, TableShowsThirteenBasicRowsOrAllThirtyFour)
{
    EXPECT_EQ(logic->Names(), QStringList({Utf8("Москва"), Utf8("Санкт-Петербург")}));
    EXPECT_EQ(logic->Selected(), 0);
    ASSERT_EQ(logic->Rows().size(), 13u);
    EXPECT_EQ(logic->Rows()[0].key, Utf8("Населенный пункт"));
    EXPECT_EQ(Value("Средняя температура воздуха со среднейсуточнная температурой воздуха < 8"), "-2,2");
    // The row is absent from the basic view altogether, not merely locked; it appears, read-only,
    // in the extended one.
    EXPECT_EQ(Row("Доступен"), -1);

    logic->SetExtended(true);
    ASSERT_EQ(logic->Rows().size(), 34u);
    EXPECT_EQ(Value("Доступен"), Utf8("Нет"));
    EXPECT_FALSE(logic->Rows()[Row("Доступен")].editable);
    // The stored 1.234 is shown with two decimals and a decimal comma. The next test depends on
    // this difference between shown and stored value.
    EXPECT_EQ(Value("Минимальная из средних Скоростей ветра по румбам за июль"), "1,23");
    EXPECT_EQ(TKlimatDataEditorLogic::ExtendedCaption(true), Utf8("Все параметры"));
    EXPECT_EQ(TKlimatDataEditorLogic::ExtendedCaption(false), Utf8("Основные"));
}

TEST_F(Editor, OnlyEditedCellsAreWrittenAndTextsThatAreNoNumberAreRefused)
{
    logic->SetExtended(true);
    // Refers to the record inside the list, so the checks below see what WriteBack really stored
    // and not what the table shows.
    const TFullKlimData& moscow = *list.Items()[0];
    // Entering and leaving every cell with its shown text writes nothing: the wind speed
    // keeps its third decimal.
    for (int row = 0; row < static_cast<int>(logic->Rows().size()); ++row)
        logic->SetCellText(row, logic->Rows()[row].value);
    EXPECT_TRUE(logic->WriteBack());
    // Writing back the shown text would have turned this into 1.23.
    EXPECT_EQ(moscow.МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль, 1.234);
    EXPECT_FALSE(logic->DataChanged());

    struct Case {
        const char* key;
        const char* typed;
        bool accepted;
        const char* shown;
    };
    // A point and a comma both work as decimal sign, and accepted text is trimmed and reformatted,
    // so " -3,25 " comes back as "-3,25". The whole-number field takes "-28,0" as -28 but refuses
    // "-28,5". Empty text, words and 1e999, which overflows a double, are refused; refused text
    // stays in the cell as typed, with an error beside it.
    const Case cases[] = {
        {"Средняя температура воздуха со среднейсуточнная температурой воздуха < 8", "-3.5", true, "-3,5"},
        {"Средняя температура воздуха со среднейсуточнная температурой воздуха < 8", " -3,25 ", true, "-3,25"},
        {"Температура воздуха наиболее холодной пятидневки обеспеченностью 0,92", "-28,0", true, "-28"},
        {"Температура воздуха наиболее холодной пятидневки обеспеченностью 0,92", "-28,5", false, "-28,5"},
        {"Барометрическое давление", "", false, ""},
        {"Средняя температура воздуха со среднейсуточнная температурой воздуха < 8", "тепло", false, "тепло"},
        {"Средняя температура воздуха со среднейсуточнная температурой воздуха < 8", "1e999", false, "1e999"},
    };
    for (const Case& c : cases) {
        const int row = Row(c.key);
        ASSERT_GE(row, 0) << c.key;
        logic->SetCellText(row, Utf8(c.typed));
        EXPECT_EQ(logic->WriteBack(), c.accepted) << c.typed;
        EXPECT_EQ(logic->Rows()[row].value, Utf8(c.shown)) << c.typed;
        EXPECT_EQ(logic->Rows()[row].error.isEmpty(), c.accepted) << c.typed;
        logic->SetExtended(true); // show the record again, dropping a refused text
    }
    // The refused texts left the last accepted values, never a zero.
    EXPECT_EQ(moscow.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -3.25f);
    EXPECT_EQ(moscow.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, -28);
    EXPECT_EQ(moscow.БарометрическоеДавление, 0); // it never had a value
    EXPECT_TRUE(logic->DataChanged());
}

TEST_F(Editor, WriteBackGoesToTheShownRecordAndRenamesIt)
{
    logic->SetCellText(Row("Населенный пункт"), Utf8("Москва-Сити"));
    logic->SetCellText(Row("Барометрическое давление"), "997");
    // Select writes the pending cells into the record being left before it shows the next one. In
    // the opposite order the name and 997 would land in the second settlement.
    logic->Select(1); // leaving the table by clicking another settlement
    EXPECT_EQ(list.Items()[0]->НаселенныйПункт, Utf8("Москва-Сити"));
    EXPECT_EQ(list.Items()[0]->БарометрическоеДавление, 997);
    EXPECT_EQ(list.Items()[1]->БарометрическоеДавление, 0);
    EXPECT_EQ(logic->Names()[0], Utf8("Москва-Сити"));
    EXPECT_EQ(Value("Населенный пункт"), Utf8("Санкт-Петербург"));

    // A refused value is told when the record is left, and the record keeps its value.
    logic->SetCellText(Row("Барометрическое давление"), "abc");
    logic->Select(0);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.contains(Utf8("«abc» не является целым числом")));
    EXPECT_EQ(list.Items()[1]->БарометрическоеДавление, 0);
}

TEST_F(Editor, CreateAndDeleteKeepASensibleSelection)
{
    logic->acAddExecute();
    logic->acAddExecute();
    // Equal names are allowed, so a settlement is identified by its index and not by its name.
    EXPECT_EQ(logic->Names().mid(2), QStringList({Utf8("Новый город"), Utf8("Новый город")}));
    // Two loaded records plus two new ones make four, and the selection follows the newest, at
    // index 3.
    EXPECT_EQ(logic->Selected(), 3);
    EXPECT_TRUE(logic->DataChanged());

    logic->Select(0);
    logic->acDelExecute();
    // Deleting the first record keeps index 0, which now belongs to the settlement that followed
    // it.
    EXPECT_EQ(logic->Selected(), 0);
    EXPECT_EQ(Value("Населенный пункт"), Utf8("Санкт-Петербург"));
    // Ends only because each call removes one record; a delete that does nothing would make this
    // loop endless.
    while (!logic->Names().isEmpty())
        logic->acDelExecute();
    EXPECT_EQ(logic->Selected(), -1);
    EXPECT_TRUE(logic->Rows().empty());
    logic->acDelExecute(); // nothing to delete
}

TEST_F(Editor, CopyingInFromTheDatabaseAddsAVisibleRecord)
{
    EXPECT_TRUE(logic->acAddExExecute());
    ASSERT_EQ(sources.size(), 1);
    EXPECT_TRUE(sources[0].endsWith("klimatdata.dat"));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items()[2]->НаселенныйПункт, Utf8("Майкоп"));
    EXPECT_EQ(list.Items()[2]->БарометрическоеДавление, 990);
    // A picked record has to be made visible when it is added, as the picker callback does not set
    // this flag.
    EXPECT_TRUE(list.Items()[2]->Visible);
    EXPECT_EQ(logic->Selected(), 2);
    EXPECT_TRUE(logic->DataChanged()); // an unsaved settlement is a change to be asked about

    pickName = nullptr; // the user cancels the dialog
    EXPECT_FALSE(logic->acAddExExecute());
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(Editor, TheServerNeedsAnHttpsAddress)
{
    EXPECT_FALSE(logic->actAddCloudEnabled());
    EXPECT_TRUE(logic->actAddCloudHint().contains(Utf8("не задан")));
    EXPECT_FALSE(logic->actAddCloudExecute());
    // Execute checks the address itself and does not rely on the caller having asked
    // actAddCloudEnabled; the picker is not reached.
    EXPECT_TRUE(sources.isEmpty());

    SetServer("http://climate.example.org/klimatdata.dat");
    EXPECT_FALSE(logic->actAddCloudEnabled());
    EXPECT_FALSE(logic->actAddCloudExecute());
    EXPECT_TRUE(sources.isEmpty());

    SetServer("https://climate.example.org/klimatdata.dat");
    EXPECT_TRUE(logic->actAddCloudEnabled());
    EXPECT_TRUE(logic->actAddCloudExecute());
    EXPECT_EQ(sources, QStringList({"https://climate.example.org/klimatdata.dat"}));
}

// The shared library's editor: no server at all, the database file only, and a list
// saved with "Сохранить" becomes the list file of the next start, as with "Готово".
TEST_F(Editor, LibraryVariantUsesTheFileAndRemembersWhatItSaved)
{
    SetServer("https://climate.example.org/klimatdata.dat");
    // This editor works on the same list and dialogs as the fixture's one, so a record added
    // through either is seen in both. Its change and saved states are its own.
    TKlimatDataEditorLogic library(
        list, dialogs,
        [this](const QString& source, TFullKlimData& pick) {
            sources << source;
            pick.НаселенныйПункт = Utf8("Майкоп");
            return true;
        },
        TKlimatEditorVariant::Library);
    EXPECT_EQ(TKlimatDataEditorLogic::acAddExCaption(TKlimatEditorVariant::Library), Utf8("Из полной базы"));
    EXPECT_EQ(TKlimatDataEditorLogic::acAddExCaption(TKlimatEditorVariant::Program), Utf8("Из локальной базы"));
    EXPECT_FALSE(library.actAddCloudEnabled());
    EXPECT_FALSE(library.actAddCloudExecute());
    EXPECT_TRUE(sources.isEmpty());
    EXPECT_TRUE(library.acAddExExecute());
    ASSERT_EQ(sources.size(), 1);
    EXPECT_TRUE(sources[0].endsWith("klimatdata.dat"));

    // Opens the key anew on every call to see the latest write. A missing key or value gives an
    // empty string.
    const auto storedListFile = [] {
        zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
        return key.OpenKeyReadOnly(kKelmarKey) && key.ValueExists("KlimatLibFile") ? key.ReadString("KlimatLibFile")
                                                                                   : QString();
    };
    const QString before = storedListFile();
    // The program's "Сохранить" leaves the list file of the next start alone.
    const QString programCopy = documents + "/copy.libx";
    dialogs.saveAnswers = {programCopy};
    EXPECT_TRUE(logic->acSaveExecute());
    EXPECT_TRUE(logic->Saved());
    EXPECT_EQ(storedListFile(), before);

    // The save just made through the other editor does not count for this one.
    EXPECT_FALSE(library.Saved());
    const QString saved = documents + "/новый.libx";
    dialogs.saveAnswers = {saved};
    EXPECT_TRUE(library.acSaveExecute());
    EXPECT_TRUE(library.Saved());
    EXPECT_FALSE(library.DataChanged());
    EXPECT_EQ(storedListFile(), saved);
    // Stands for the next program start: a fresh list takes its file name from the registry, and
    // Load without a path opens that file. It finds two original records plus the one added
    // through the library editor.
    TKlimatDataList next;
    EXPECT_EQ(next.GetKlimLibName(), saved);
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.Count(), 3);
}

TEST_F(Editor, CloseQuestionAnswers)
{
    EXPECT_TRUE(logic->CanClose()); // nothing changed: no question
    EXPECT_TRUE(ui->taskRequests.empty());

    logic->acAddExecute();
    // The answers are used up in order, one per CanClose: 102 keeps working, 0 is a dialog closed
    // without a choice, 101 discards. The numbers 100 to 102 follow the button order checked
    // below.
    ui->taskAnswers = {{102, -1}, {0, -1}, {101, -1}};
    EXPECT_FALSE(logic->CanClose());
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_EQ(ui->taskRequests[0].title, Utf8("Климатические данные."));
    EXPECT_EQ(ui->taskRequests[0].instruction, Utf8("Сохранить изменения?"));
    EXPECT_EQ(ui->taskRequests[0].buttons,
        QStringList({Utf8("Да, сохранить."), Utf8("Нет, не сохранять."), Utf8("Не закрывать, продолжить работу. ")}));
    EXPECT_FALSE(logic->CanClose()); // closed without an answer: the changes are kept
    EXPECT_TRUE(logic->CanClose());

    // "Да, сохранить." saves through the save dialog; a cancelled dialog keeps the editor open.
    ui->taskAnswers = {{100, -1}, {100, -1}};
    // No save answer is scripted yet, so the save dialog counts as cancelled. That the question
    // appears again also shows that the earlier "no" answer left the change flag set.
    EXPECT_FALSE(logic->CanClose());
    const QString saved = documents + "/saved.libx";
    dialogs.saveAnswers = {saved};
    EXPECT_TRUE(logic->CanClose());
    EXPECT_EQ(dialogs.saveRequests.back().filter, "Список населённых пунктов|*.libx");
    TKlimatDataList reread;
    ASSERT_TRUE(reread.Load(saved));
    EXPECT_EQ(reread.Count(), 3);
    EXPECT_FALSE(logic->DataChanged());
}

TEST_F(Editor, DoneWithTheInstalledListNeverTruncatesTheUsersList)
{
    const QString installed = tempRoot.path() + "/installed/klim_st.lib";
    Write(installed, kList);
    ASSERT_TRUE(list.Load(installed));
    // The list was replaced behind the editor's back, so its names and rows must be rebuilt before
    // the next command.
    logic->ЗагрузитьСписокГородов();
    logic->acAddExecute();

    // No own list yet: it is written in the family folder and remembered.
    const QString own = TKlimatDataList::GetUserPath() + "klimat.libx";
    EXPECT_TRUE(logic->acOkExecute());
    EXPECT_TRUE(ui->taskRequests.empty());
    TKlimatDataList reread;
    ASSERT_TRUE(reread.Load(own));
    EXPECT_EQ(reread.Count(), 3);
    zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
    ASSERT_TRUE(key.OpenKeyReadOnly(kKelmarKey));
    EXPECT_EQ(key.ReadString("KlimatLibFile"), own);
    QFile original(installed);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The added settlement went to the user's own file; the installed one must stay byte for byte
    // as it was.
    EXPECT_EQ(original.readAll(), kList);

    // With the own list present the user chooses: another name, then cancelled, then replace.
    ASSERT_TRUE(list.Load(installed));
    logic->ЗагрузитьСписокГородов();
    const QString other = documents + "/other.libx";
    dialogs.saveAnswers = {other};
    // Here 101 asks for another file name, 0 cancels and 100 replaces the own list. One answer
    // serves each of the three acOkExecute calls below.
    ui->taskAnswers = {{101, -1}, {0, -1}, {100, -1}};
    EXPECT_TRUE(logic->acOkExecute());
    EXPECT_TRUE(QFileInfo(other).isFile());
    ASSERT_TRUE(reread.Load(own));
    EXPECT_EQ(reread.Count(), 3); // untouched

    ASSERT_TRUE(list.Load(installed));
    logic->ЗагрузитьСписокГородов();
    // Cancelling leaves the list and editor usable, so the next call can go on from the same state
    // without a reload.
    EXPECT_FALSE(logic->acOkExecute());
    EXPECT_TRUE(logic->acOkExecute());
    ASSERT_TRUE(reread.Load(own));
    // The count falls from three to two only now, after the explicit choice to replace.
    EXPECT_EQ(reread.Count(), 2);
    // Three questions for four acOkExecute calls: the first found no own list and asked nothing.
    EXPECT_EQ(ui->taskRequests.size(), 3u);
}

} // namespace
