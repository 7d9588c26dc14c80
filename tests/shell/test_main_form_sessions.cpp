// What the main window keeps from one run to the next, without widgets: the recent files
// after saves and imports, the backup schedule on a clock the test moves, and the
// clipboard panel's text.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "model/project.h"
#include "platform/file_dialogs.h"
#include "shell/app_settings.h"
#include "shell/main_form_fixture.h"
#include "shell/main_form_logic.h"
#include "shell/recent_files.h"
#include "storage/clipboard.h"
#include "storage/layers_file.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {
using zorvan::test::FakeView;

const QDateTime kStart(QDate(2025, 3, 3), QTime(9, 0, 0));

class MainFormSessionsTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        folder = tempRoot.path() + "/projects/";
        ASSERT_TRUE(QDir().mkpath(folder));
        dialogs = std::make_shared<ScriptedFileDialogs>();
        appSettings = std::make_shared<TAPPZorvanSettingsImpl>();
        appSettings->SetДелатьРезервнКопии(true);
        appSettings->SetВремяДелатьРезервнКопии("10 минут");
        TZorvanMainFormLogic::TServices services;
        services.appSettings = appSettings;
        services.fileDialogs = dialogs;
        services.clock = [this] { return now; };
        logic = std::make_unique<TZorvanMainFormLogic>(view, services);
        logic->ПодготовитьФормуПослеСоздания(folder + "Дом", logic->Project());
    }
    void TearDown() override
    {
        logic.reset();
        IsolatedEnvironment::TearDown();
    }

    QStringList recent()
    {
        QStringList files;
        MakeHistoryFilesList()->Load(files, kHistoryFilesMaxIndex);
        return files;
    }
    // A saved one-floor project in the test folder, listed among the recent files.
    QString savedFile(const QString& aName)
    {
        logic->ПодготовитьФормуПослеСоздания(folder + aName, logic->Project());
        logic->Project()->ДобавитьЭтаж();
        dialogs->saveAnswers.push_back(folder + aName + ".zorvan");
        EXPECT_TRUE(logic->SavActExecute());
        return folder + aName + ".zorvan";
    }
    QString exchangeFile(const QString& aName)
    {
        const QString file = folder + aName;
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZORVAN_TEST_FIXTURES_DIR "/exchange_two_floors.teplo"), file));
        return file;
    }

    // The times of the backups written so far, as their names give them.
    QStringList backups() const
    {
        QStringList times;
        for (const QString& name : QDir(folder + "__history").entryList({"*.zorvan"}, QDir::Files, QDir::Name))
            times << name.section(' ', -1).chopped(QStringLiteral(".zorvan").size());
        return times;
    }
    // Moves the clock second by second to aMinutes after the start, the window's timer
    // asking at every second; aChange runs at the start of each minute it names.
    void workUntil(int aMinutes, const std::function<bool(int)>& aChangeAtMinute = {})
    {
        const QDateTime end = kStart.addSecs(aMinutes * 60);
        while (now < end) {
            now = now.addSecs(1);
            const qint64 second = kStart.secsTo(now);
            if (second % 60 == 0 && aChangeAtMinute && aChangeAtMinute(static_cast<int>(second / 60)))
                logic->ProjectChanging("Изменение");
            logic->BackupTimerTick();
        }
    }

    QString folder;
    QDateTime now = kStart;
    FakeView view;
    std::shared_ptr<ScriptedFileDialogs> dialogs;
    std::shared_ptr<TAPPZorvanSettingsImpl> appSettings;
    std::unique_ptr<TZorvanMainFormLogic> logic;
};

TEST_F(MainFormSessionsTest, SaveAsListsTheProjectUnderTheFileItWentTo)
{
    const QString other = savedFile("Другой");
    const QString home = savedFile("Дом");
    ASSERT_EQ(recent(), (QStringList {home, other}));

    // The old file still exists: it stays listed, below the new one.
    dialogs->saveAnswers.push_back(folder + "Дом2.zorvan");
    ASSERT_TRUE(logic->SavAsActExecute());
    EXPECT_EQ(recent(), (QStringList {folder + "Дом2.zorvan", home, other}));
    EXPECT_EQ(view.recentMenu, recent());

    // Saving under the same name again leaves the list as it is.
    logic->OpenFileZorvan(other, logic->Project());
    ASSERT_EQ(recent(), (QStringList {other, folder + "Дом2.zorvan", home}));
    ASSERT_TRUE(logic->SavActExecute());
    EXPECT_EQ(recent(), (QStringList {other, folder + "Дом2.zorvan", home}));
}

TEST_F(MainFormSessionsTest, AnImportedFileIsNeverListedOnceTheProjectIsSaved)
{
    struct Case {
        const char* what;
        bool saveAs;
    };
    const Case cases[] = {{"save", false}, {"save as", true}};
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        const QString name = cs.saveAs ? "Склад" : "Цех";
        const QString teplo = exchangeFile(name + ".teplo");
        logic->OpenFileZorvan(teplo, logic->Project());
        ASSERT_EQ(recent().value(0), teplo) << "the imported file is offered until it is saved";

        const QString written = folder + name + (cs.saveAs ? "_проект.zorvan" : ".zorvan");
        // An import owns no file yet: a plain save asks for one too.
        dialogs->saveAnswers.push_back(written);
        if (cs.saveAs)
            ASSERT_TRUE(logic->SavAsActExecute());
        else
            ASSERT_TRUE(logic->SavActExecute());
        ASSERT_TRUE(QFileInfo(written).isFile());
        EXPECT_EQ(recent().value(0), written);
        EXPECT_FALSE(recent().contains(teplo));
        EXPECT_FALSE(view.recentMenu.contains(teplo));
    }
}

TEST_F(MainFormSessionsTest, WorkGetsItsBackupsOnTimeAndIdlenessNone)
{
    // Nothing changed: nothing to back up, however long the window stays open.
    workUntil(24);
    EXPECT_TRUE(backups().isEmpty());

    // 27 minutes of work with a change every minute (the window's activations in between
    // are nothing the schedule sees): a backup ten minutes after the first change and
    // every ten minutes after that one, and one more for the changes after the last.
    workUntil(60, [](int aMinute) { return aMinute >= 25 && aMinute < 52; });
    EXPECT_EQ(backups(), (QStringList {"09_35_00", "09_45_00", "09_55_00"}));

    // The project stays as it is: no copy follows until it changes again, and then ten
    // minutes after that change.
    workUntil(80);
    EXPECT_EQ(backups().size(), 3);
    logic->RecordRepair({"Тепловой поток", "0,5", "10", {}, nullptr}); // a value put right while shown
    workUntil(95);
    EXPECT_EQ(backups(), (QStringList {"09_35_00", "09_45_00", "09_55_00", "10_30_00"}));

    // Backups switched off: due or not, none is written.
    appSettings->SetДелатьРезервнКопии(false);
    logic->ProjectChanging("Изменение");
    workUntil(120);
    EXPECT_EQ(backups().size(), 4);
}

TEST_F(MainFormSessionsTest, AFailedBackupIsTriedAgainAnIntervalLater)
{
    logic->ProjectChanging("Изменение");
    // A folder in the way of the first copy's name.
    ASSERT_TRUE(QDir().mkpath(folder + "__history/Дом_03_03_2025 09_10_00.zorvan"));
    workUntil(15);
    EXPECT_EQ(view.messageLines.filter("Резервная копия не создана ").size(), 1) << "not at every tick";
    workUntil(20);
    EXPECT_EQ(backups(), QStringList {"09_20_00"});
}

TEST_F(MainFormSessionsTest, OpeningAProjectStartsItsScheduleAfresh)
{
    const QString file = savedFile("Дом");
    logic->ProjectChanging("Изменение");
    workUntil(5);
    logic->ChangAll = false; // the unsaved-changes question is not what is tested here
    logic->OpenFileZorvan(file, logic->Project());
    workUntil(30);
    EXPECT_TRUE(backups().isEmpty()) << "the changes of the project before are not this one's";
    logic->ProjectChanging("Изменение");
    workUntil(40);
    EXPECT_EQ(backups(), QStringList {"09_40_00"});
}

TEST_F(MainFormSessionsTest, TheClipboardPanelDescribesOnlyTheProgramsOwnBlocks)
{
    storage::TMemoryClipboard clipboard;
    const QString empty = "В буфере - пусто";
    struct Case {
        const char* what;
        QString format, text, shown;
    };
    const Case cases[] = {
        {"a room block", TClipBoardForZorvan::kFormatPomeshenie, "В буфере: Zorvan - данные о помещении 101 Кухня",
            "В буфере: Zorvan - данные о помещении 101 Кухня"},
        {"a floor block", TClipBoardForZorvan::kFormatEtaj, "В буфере: Zorvan - данные об этаже : 2 отметка: 3,50",
            "В буфере: Zorvan - данные об этаже : 2 отметка: 3,50"},
        {"an enclosure composition", TStorageSloiData::kClipboardFormat, TStorageSloiData::kClipboardText,
            "Буфер содержит: Zorvan - Данные об ограждении"},
        {"a block whose line runs on: its first line", TClipBoardForZorvan::kFormatOgragdenie,
            "\r\n  В буфере: Zorvan - данные об ограждении 3 Стена  \nвторая строка\u2028третья",
            "В буфере: Zorvan - данные об ограждении 3 Стена"},
        {"a password copied elsewhere", "text/plain", "Пароль: s3cr3t!", empty},
        {"lines of a document", "text/html", "строка 1\nстрока 2\nстрока 3", empty},
        {"a block without its line", TClipBoardForZorvan::kFormatEtaj, "", empty},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        clipboard.SetBlock(cs.format, "<x/>", cs.text);
        EXPECT_EQ(TZorvanMainFormLogic::ClipboardStatusText(clipboard), cs.shown);
    }
    clipboard.Clear();
    EXPECT_EQ(TZorvanMainFormLogic::ClipboardStatusText(clipboard), empty);
}

} // namespace
