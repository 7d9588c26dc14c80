// The main window's file commands without widgets: names and folders of saves, the
// unsaved-changes question, opening (also of damaged files), new projects, backups,
// recent files and the preferences the window keeps.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "climate/settlement_list.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/paths.h"
#include "model/project.h"
#include "model/protocol.h"
#include "platform/file_dialogs.h"
#include "platform/registry.h"
#include "platform/settings_keys.h"
#include "platform/zlib_stream.h"
#include "shell/app_settings.h"
#include "shell/main_form_fixture.h"
#include "shell/main_form_logic.h"
#include "shell/pages/general_data_page.h"
#include "shell/recent_files.h"
#include "storage/legacy_fixtures.h"
#include "storage/undo_stack.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {
using zorvan::test::FakeView;

// Each test starts from an empty project called "Дом" that has a folder but no file yet, so its
// first save goes through the file dialog. Dialog answers are queued beforehand, and a save dialog
// that finds no answer counts as cancelled; several tests rely on that instead of scripting a
// cancellation.
class MainFormLogicTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        // Comes first because the temporary folder used on the next line belongs to the base
        // environment.
        IsolatedEnvironment::SetUp();
        folder = tempRoot.path() + "/projects/";
        ASSERT_TRUE(QDir().mkpath(folder));
        dialogs = std::make_shared<ScriptedFileDialogs>();
        appSettings = std::make_shared<TAPPZorvanSettingsImpl>();
        TZorvanMainFormLogic::TServices services;
        services.appSettings = appSettings;
        services.fileDialogs = dialogs;
        // Stands in for the dialog that names a new project: it records the folder it was offered
        // and returns what the test put into newName.
        services.newObjectName = [this](const QString& aStart) -> std::optional<QString> {
            offeredFolders << aStart;
            return newName;
        };
        logic = std::make_unique<TZorvanMainFormLogic>(view, services);
        // The path is split at its last slash: the project is named "Дом" and its folder is the
        // test folder. Nothing is written to disk.
        logic->ПодготовитьФормуПослеСоздания(folder + "Дом", logic->Project());
    }
    void TearDown() override
    {
        // The logic goes before the environment it works in is taken down. A test that has already
        // reset it is no problem, as resetting an empty pointer does nothing.
        logic.reset();
        IsolatedEnvironment::TearDown();
    }

    // Asks the logic afresh each time, so it must not be used once logic has been reset.
    TZorvan_Obj& project() { return *logic->Project(); }
    int floors() { return static_cast<int>(project().Этажи().size()); }
    // A one-floor project saved as aName in the test folder; the logic is left
    // unmodified with that project open.
    QString savedProject(const QString& aName)
    {
        // Meant for a project without floors and without a file. Floors already there would be
        // saved as well, and if the save had no need to ask, the queued answer would stay behind
        // for the next save dialog.
        project().FilePoject = aName;
        project().ДобавитьЭтаж();
        // The project was never saved: its first save asks for the file.
        dialogs->saveAnswers.push_back(folder + aName + ".zorvan");
        EXPECT_TRUE(logic->SavActExecute());
        return folder + aName + ".zorvan";
    }
    // The codes follow the order of the buttons: 100 saves, 101 leaves without saving, 102 stays
    // with the project. Answers are used in the order queued, so each must be queued before the
    // call that asks.
    void answerQuestion(int aResult) { ui->taskAnswers.push_back({aResult, -1}); }
    // The general data page as the window registers it: its fill rules repair what is
    // shown.
    void addGeneralPage(TKlimatDataList& aSettlements)
    {
        TGeneralDataPageContext context;
        // Only the part of the context common to the pages is copied from the logic; the cast
        // picks out that base, and the settlement list is set separately.
        static_cast<TMainFormPageContext&>(context) = logic->PageContext();
        context.settlements = &aSettlements;
        logic->AddPage(std::make_unique<TGeneralDataPageLogic>(context));
    }
    // Gives an empty array when the fixture cannot be opened, so a caller has to check for that
    // before using the text.
    static QByteArray goldenXml()
    {
        QFile file(QStringLiteral(ZORVAN_TEST_FIXTURES_DIR "/project_golden.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeFile(const QString& aPath, const QByteArray& aBytes)
    {
        // A failed ASSERT here leaves only this helper, not the test that called it. The file is
        // closed when out goes out of scope, so the bytes are on disk by the time the caller opens
        // the path.
        QFile out(aPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(aBytes);
    }
    // Searches anywhere in the line, since message lines begin with a time stamp.
    QStringList repairLines() const { return view.messageLines.filter(QStringLiteral("Исправлено")); }
    QStringList recent()
    {
        QStringList files;
        // Reads the stored list itself, so it can be compared with view.recentMenu, which holds
        // what the window was given to show.
        MakeHistoryFilesList()->Load(files, kHistoryFilesMaxIndex);
        return files;
    }

    QString folder;
    FakeView view;
    std::shared_ptr<ScriptedFileDialogs> dialogs;
    std::shared_ptr<TAPPZorvanSettingsImpl> appSettings;
    // Three cases: no value means the dialog is unavailable and a default name is used, an empty
    // string means the user cancelled, and anything else is the full path of the new project
    // without an extension.
    std::optional<QString> newName;
    QStringList offeredFolders;
    // Declared last, so it is destroyed before the view and the services it was given.
    std::unique_ptr<TZorvanMainFormLogic> logic;
};

TEST_F(MainFormLogicTest, ProcessWideObjectsLiveWithTheLogic)
{
    EXPECT_EQ(ТекущийПроект(), logic->Project());
    EXPECT_EQ(logic->ZorvanStateStack().UndoImageIndex, 1);
    EXPECT_NE(project().ZorvanShowMessage, nullptr);
    // Destroying the logic must also clear the process-wide current project, or ТекущийПроект()
    // would go on pointing at an object that no longer exists.
    logic.reset();
    EXPECT_EQ(ТекущийПроект(), nullptr);
}

TEST_F(MainFormLogicTest, SaveAddsTheExtensionOnlyWhenMissing)
{
    // The extension is recognised whatever its case, so "Дом.ZORVAN" stays as it is. Another
    // suffix is taken as part of the name: "Дом.v2" becomes "Дом.v2.zorvan".
    struct Case {
        QString filePoject, written;
    } const cases[] = {
        {"Дом", "Дом.zorvan"},
        {"Дом.ZORVAN", "Дом.ZORVAN"},
        {"Дом.v2", "Дом.v2.zorvan"},
    };
    // One answer serves all three saves. After the first, the project has a file, and a changed
    // name that leads to no existing file is written without asking.
    dialogs->saveAnswers.push_back(folder + "Дом.zorvan"); // the first save of the new project
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filePoject.toStdString());
        project().FilePoject = c.filePoject;
        logic->ChangAll = true;
        // Emptied on each pass so that the count of one below is the count for this save alone.
        view.balloons.clear();
        logic->SavActExecute();
        EXPECT_TRUE(QFileInfo(folder + c.written).isFile());
        EXPECT_FALSE(logic->ChangAll);
        ASSERT_FALSE(view.messageLines.isEmpty());
        EXPECT_TRUE(view.messageLines.last().endsWith("]  Успешно сохранено - " + folder + c.written));
        ASSERT_EQ(view.balloons.size(), 1u);
        EXPECT_EQ(view.balloons[0].first, "Zorvan");
    }
    EXPECT_FALSE(QFileInfo(folder + "Дом.ZORVAN.zorvan").exists());
    EXPECT_GT(view.commits, 0) << "a cell being edited is committed before saving";
}

// Reports are exported next to the project's file: none before the first save, then the
// file saved to, and after "Сохранить как" the new one.
TEST_F(MainFormLogicTest, TheProjectFileOfTheExportsIsTheOneSavedTo)
{
    EXPECT_EQ(logic->ProjectFile(), "");
    const QString saved = savedProject("Дом");
    EXPECT_EQ(logic->ProjectFile(), saved);
    const QString other = tempRoot.path() + "/other/";
    ASSERT_TRUE(QDir().mkpath(other));
    dialogs->saveAnswers.push_back(other + "Дом2.zorvan");
    logic->SavAsActExecute();
    EXPECT_EQ(logic->ProjectFile(), other + "Дом2.zorvan");
    // Starting another project forgets the previous file, so an export cannot land next to a
    // project that is no longer open.
    logic->ПодготовитьФормуПослеСоздания(folder + "Новый проект", logic->Project());
    EXPECT_EQ(logic->ProjectFile(), "");
}

TEST_F(MainFormLogicTest, SaveAsProposesACopyAndMovesLaterSaves)
{
    const QString other = tempRoot.path() + "/other/";
    ASSERT_TRUE(QDir().mkpath(other));
    // The answer differs from the proposal in both name and folder, so the checks below can tell a
    // value taken from the dialog from one taken from the project.
    dialogs->saveAnswers.push_back(other + "Дом2.zorvan");
    logic->ChangAll = true;
    logic->SavAsActExecute();

    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    const FileDialogRequest& request = dialogs->saveRequests[0];
    EXPECT_EQ(request.proposedName, "Дом_копия");
    EXPECT_EQ(request.folder, folder);
    EXPECT_EQ(request.title, "Сохранить объект Zorvan");
    EXPECT_EQ(request.filter, "Объекты Zorvan|*.zorvan|Все файлы|*");
    EXPECT_TRUE(QFileInfo(other + "Дом2.zorvan").isFile());
    EXPECT_EQ(view.caption, "Zorvan - расчет потерь тепла зданием: Дом2");
    EXPECT_EQ(project().FolderPoject, other);
    EXPECT_FALSE(logic->ChangAll);
    ASSERT_FALSE(view.recentMenu.isEmpty()) << "the new name is among the recent files";
    EXPECT_EQ(view.recentMenu.first(), other + "Дом2.zorvan");

    // With the file removed, its reappearance can only come from the plain save that follows,
    // which shows that the save went to the new folder and not to the original one.
    QFile::remove(other + "Дом2.zorvan");
    logic->SavActExecute();
    EXPECT_TRUE(QFileInfo(other + "Дом2.zorvan").isFile()) << "later saves go to the chosen folder";

    // A cancelled dialog changes nothing.
    logic->SavAsActExecute();
    EXPECT_EQ(project().FilePoject, "Дом2");
}

// Walks one project through the answers in turn: stay, leave without saving, save with the file
// dialog cancelled, save carried out. The result is true when the caller may go on to replace or
// close the project. The steps build on each other, since the modified flag is raised only once at
// the start.
TEST_F(MainFormLogicTest, TheUnsavedChangesQuestionAndItsThreeAnswers)
{
    EXPECT_TRUE(logic->QuerySaveModified());
    EXPECT_TRUE(ui->taskRequests.empty()) << "an unchanged project asks nothing";

    logic->ChangAll = true;
    answerQuestion(102);
    EXPECT_FALSE(logic->QuerySaveModified());
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    const TaskDialogRequest& request = ui->taskRequests[0];
    EXPECT_EQ(request.title, "Zorvan");
    EXPECT_EQ(request.instruction, "ВНИМАНИЕ! ");
    EXPECT_EQ(request.content, "Исходные данные объекта были изменены. Cохранить сделанные изменения ?");
    // The Latin and the Cyrillic letter look alike but compare as different characters, so
    // retyping the word in Cyrillic in either literal would make these checks fail.
    EXPECT_TRUE(request.content.contains(QStringLiteral(" Cохранить"))); // the Latin C
    EXPECT_EQ(request.buttons, QStringList({"Сохранить", "Не сохранять", "Продолжить работу с \"Дом\""}));
    EXPECT_TRUE(request.commandLinks);
    EXPECT_FALSE(request.cancellable);
    EXPECT_TRUE(logic->ChangAll);

    answerQuestion(101);
    EXPECT_TRUE(logic->QuerySaveModified());
    EXPECT_FALSE(QFileInfo(folder + "Дом.zorvan").exists());
    // The change marks are cleared when the project is left or saved. The cancelled save below
    // must not clear them, which is why the final count is 2 and not 3.
    EXPECT_EQ(view.markClears, 1);

    // Saving a project never saved goes through the file dialog; cancelling it stays.
    answerQuestion(100);
    EXPECT_FALSE(logic->QuerySaveModified());
    EXPECT_FALSE(QFileInfo(folder + "Дом.zorvan").exists());
    // The flag is still up although "Не сохранять" was chosen earlier: that answer permits leaving
    // but does not mark the project as saved.
    EXPECT_TRUE(logic->ChangAll);

    answerQuestion(100);
    dialogs->saveAnswers.push_back(folder + "Дом.zorvan");
    EXPECT_TRUE(logic->QuerySaveModified());
    EXPECT_TRUE(QFileInfo(folder + "Дом.zorvan").isFile());
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_EQ(view.markClears, 2);
}

// What counts is whether the target is the file this project was saved to or opened from, not
// whether the names agree. The number of dialog requests shows at each step whether the user was
// asked, and the bytes on disk show whether a file was touched.
TEST_F(MainFormLogicTest, SaveNeverReplacesAFileThisProjectDoesNotOwnWithoutAsking)
{
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // A first new project, saved by default name: the dialog proposes that name in the
    // project folder.
    logic->ПодготовитьФормуПослеСоздания(folder + "Новый проект", logic->Project());
    project().ДобавитьЭтаж();
    dialogs->saveAnswers.push_back(folder + "Новый проект.zorvan");
    EXPECT_TRUE(logic->SavActExecute());
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(dialogs->saveRequests[0].proposedName, "Новый проект");
    EXPECT_EQ(dialogs->saveRequests[0].folder, folder);
    const QString first = folder + "Новый проект.zorvan";
    const QByteArray saved = bytes(first);
    ASSERT_FALSE(saved.isEmpty());

    // Later saves of that project write its file without asking.
    project().ДобавитьЭтаж();
    EXPECT_TRUE(logic->SavActExecute());
    EXPECT_EQ(dialogs->saveRequests.size(), 1u);
    const QByteArray twoFloors = bytes(first);
    // Proves that the second save really wrote the file; an unchanged request count alone would
    // also fit a save that did nothing.
    EXPECT_NE(twoFloors, saved);

    // A second new project of the same name asks again; cancelled, the first one stays.
    logic->ПодготовитьФормуПослеСоздания(folder + "Новый проект", logic->Project());
    // The new project has the same name and folder but does not own the existing file. No answer
    // is queued, so the dialog is cancelled and the save reports false.
    EXPECT_FALSE(logic->SavActExecute());
    EXPECT_EQ(dialogs->saveRequests.size(), 2u);
    EXPECT_EQ(bytes(first), twoFloors);

    // An opened project saves into its own file without asking, but a name that leads to
    // another existing file asks first.
    logic->OpenFileZorvan(first, logic->Project(), false);
    EXPECT_TRUE(logic->SavActExecute());
    EXPECT_EQ(dialogs->saveRequests.size(), 2u);
    const QString other = folder + "Чужой.zorvan";
    {
        // The inner block closes the file, so its contents are complete before the logic meets it
        // and before they are read back.
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("someone else's");
    }
    // Renaming the project makes its path lead to a file that exists and is not its own, which is
    // the case that has to ask. A rename to a free name is saved directly, as the extension test
    // shows.
    project().FilePoject = "Чужой";
    EXPECT_FALSE(logic->SavActExecute());
    EXPECT_EQ(dialogs->saveRequests.size(), 3u);
    EXPECT_EQ(bytes(other), QByteArray("someone else's"));
}

TEST_F(MainFormLogicTest, StayingWithTheProjectCancelsNewOpenAndRecentOpenAlike)
{
    const QString file = savedProject("Дом");
    project().ДобавитьЭтаж();
    logic->ChangAll = true;
    // Both the name of a new project and a file to open are ready, so if "stay" were ignored the
    // commands would go through and be noticed. The empty request lists further down show that the
    // question comes before either dialog.
    newName = folder + "Другой";
    dialogs->openAnswers.push_back(file);

    answerQuestion(102);
    logic->NewActExecute();
    answerQuestion(102);
    logic->OpenActExecute();
    answerQuestion(102);
    logic->OpenFileMenuClick(file);

    EXPECT_EQ(ui->taskRequests.size(), 3u);
    // One floor from the saved project and one added after it; a reload from the file would bring
    // the count back to 1.
    EXPECT_EQ(floors(), 2);
    EXPECT_EQ(project().FilePoject, "Дом");
    EXPECT_TRUE(offeredFolders.isEmpty());
    EXPECT_TRUE(dialogs->openRequests.empty());
    EXPECT_TRUE(logic->ChangAll);
}

TEST_F(MainFormLogicTest, OpenLoadsTheFileAndResetsUndoAndTheModifiedFlag)
{
    const QString file = savedProject("Дом");
    logic->NewActExecute(); // the dialog is unavailable: a new project by default
    ASSERT_EQ(floors(), 0);
    // ProjectChanging is called before the change: it takes the snapshot that undo returns to and
    // raises the modified flag. Called afterwards, it would record the floor as already there.
    logic->ProjectChanging("Добавить этаж");
    project().ДобавитьЭтаж();
    ASSERT_EQ(logic->ZorvanStateStack().Count(), 1);

    // The added floor leaves the project modified, so opening asks first. The earlier new project
    // asked nothing, as the one before it had just been saved, and the total of one question below
    // depends on that.
    answerQuestion(101);
    dialogs->openAnswers.push_back(file);
    const int refreshes = view.refreshes;
    logic->OpenActExecute();

    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    EXPECT_EQ(dialogs->openRequests[0].title, "Открыть объект Zorvan");
    EXPECT_EQ(zorvan::QtFileFilter(dialogs->openRequests[0].filter),
        "Объекты Zorvan (*.zorvan);;Файлы обмена с чертёжной программой (*.teplo);;"
        "Объекты в текстовом формате прежних версий (*.pro)");
    EXPECT_EQ(ui->taskRequests.size(), 1u) << "the question is asked once, before the dialog";
    EXPECT_EQ(floors(), 1);
    EXPECT_EQ(project().FilePoject, "Дом");
    EXPECT_EQ(project().FolderPoject, folder);
    EXPECT_EQ(logic->FPaths().Path_Object(), folder);
    EXPECT_EQ(logic->ZorvanStateStack().Count(), 0);
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_GT(view.refreshes, refreshes);
    EXPECT_EQ(view.caption, "Zorvan - расчет потерь тепла зданием: Дом");
    EXPECT_EQ(recent(), QStringList {file});
    EXPECT_EQ(view.recentMenu, QStringList {file});
    EXPECT_TRUE(view.status[TZorvanMainFormLogic::pnAuthor].startsWith("Автор: "));
    EXPECT_TRUE(ui->balloons.empty()) << "an opening the user watched reports to the message list only";

    // A file named on the command line tells its load result in a balloon.
    logic->OpenFileZorvan(file, logic->Project(), false, true);
    ASSERT_EQ(ui->balloons.size(), 1u);
    EXPECT_FALSE(ui->balloons[0].text.isEmpty());
}

TEST_F(MainFormLogicTest, OpenReadsTheOlderFormats)
{
    // The binary formats carry the project extension; the format is told by the header.
    struct Case {
        QString name;
        QByteArray bytes;
        // The expected floor count, which also chooses the extension below: 3 marks the .pro case.
        // A further binary fixture with three floors would therefore be written under the wrong
        // extension.
        int floors;
    };
    const Case cases[] = {
        {"Старый", test::ProFile(test::ProFixtureLines()), 3},
        {"Дом2008", test::Arhiv2008Fixture().bytes, 2},
        {"Дом32", test::Zorvan32Fixture().bytes, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = folder + c.name + (c.floors == 3 ? ".pro" : ".zorvan");
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        // Each import leaves the project modified, so without this the second pass would meet the
        // unsaved-changes question with no answer queued.
        logic->ChangAll = false;
        dialogs->openAnswers.push_back(file);
        logic->OpenActExecute();
        EXPECT_EQ(floors(), c.floors);
        EXPECT_EQ(project().FilePoject, c.name);
        EXPECT_GT(project().AllOgragKonstr()->Count(), 0);
        // An import is a new project, unsaved, and says so.
        const QString shown = QFileInfo(file).fileName();
        EXPECT_EQ(logic->ImportedFrom(), shown);
        EXPECT_TRUE(logic->ChangAll);
        EXPECT_EQ(view.caption, "Zorvan - расчет потерь тепла зданием: " + c.name + " (Импортирован из " + shown + ")");
        EXPECT_FALSE(view.messageLines.filter("Импортирован из «" + shown + "»: это новый проект").isEmpty());
    }
}

// The imported file has the very name a native project "Дом32" would be saved to, so a save that
// did not ask would replace the user's old file with one in the new format. The bytes are compared
// at the end to show that this did not happen.
TEST_F(MainFormLogicTest, AnImportIsSavedUnderANewNameAndLeavesItsFileAlone)
{
    const auto fixture = test::Zorvan32Fixture();
    const QString file = folder + "Дом32.zorvan";
    writeFile(file, fixture.bytes);
    logic->OpenFileZorvan(file, logic->Project(), false);
    ASSERT_EQ(logic->ImportedFrom(), "Дом32.zorvan");

    // The question on leaving says why an untouched import is unsaved.
    answerQuestion(102);
    EXPECT_FALSE(logic->QuerySaveModified());
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    const QString content = ui->taskRequests[0].content;
    EXPECT_TRUE(content.startsWith("Проект импортирован из «Дом32.zorvan» и ещё не сохранён как проект Zorvan.\n"))
        << content.toStdString();
    EXPECT_TRUE(content.endsWith("\nСохранить проект?"));

    // Saving asks for the name even though a file of the project's name exists; a
    // cancelled dialog writes nothing.
    EXPECT_FALSE(logic->SavActExecute());
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(dialogs->saveRequests[0].proposedName, "Дом32");
    EXPECT_TRUE(logic->ChangAll);

    dialogs->saveAnswers.push_back(folder + "Дом новый.zorvan");
    ASSERT_TRUE(logic->SavActExecute());
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), fixture.bytes) << "the imported file is left as it was";
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_TRUE(logic->ImportedFrom().isEmpty());
    EXPECT_EQ(view.caption, "Zorvan - расчет потерь тепла зданием: Дом новый");
    // From now on the project is that file's.
    ASSERT_TRUE(logic->SavActExecute());
    // Two requests in all, the cancelled one and the answered one. The last save adds none because
    // the project now owns a file.
    EXPECT_EQ(dialogs->saveRequests.size(), 2u);
}

TEST_F(MainFormLogicTest, OpeningTellsEachRepairAndOnlyARepairedFileIsModified)
{
    TKlimatDataList settlements;
    // The page has to be registered before the file is opened, since filling it is what corrects
    // the values shown.
    addGeneralPage(settlements);
    QByteArray xml = goldenXml();
    ASSERT_FALSE(xml.isEmpty());
    // The top floor comes without its height as well.
    ASSERT_TRUE(xml.contains("Hight=\"3.1\""));
    xml.replace("Hight=\"3.1\"", "Hight=\"0\"");
    const QString file = folder + "golden.zorvan";
    // A project file is the XML text compressed with zlib, so the edited text has to be compressed
    // before the logic can open it as a project.
    writeFile(file, ZlibCompress(xml));

    logic->OpenFileZorvan(file, logic->Project(), false);
    EXPECT_TRUE(logic->ChangAll);
    EXPECT_EQ(logic->ZorvanStateStack().Count(), 0) << "a repair is no step to undo";
    EXPECT_DOUBLE_EQ(project().S_1m_pola, 10);
    // One line is expected for each value corrected, the floor's height first and the heat flow
    // second; the checks by index depend on that order.
    const QStringList lines = repairLines();
    ASSERT_EQ(lines.size(), 2) << view.messageLines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(
        "]  Исправлено «Высота этажа 2, м»: не задана → 12,08 (рассчитана по отметкам этажей и строительной высоте "
        "здания)."))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(
        "]  Исправлено «Тепловой поток на 1 м² пола, Вт/м²»: 0,5 → 10 (значение меньше 1 не допускается)."))
        << lines[1].toStdString();
    // The floor's line leads to the floor.
    const qsizetype floorLine = view.messageLines.indexOf(lines[0]);
    EXPECT_EQ(view.messageElements[static_cast<size_t>(floorLine)], project().Этажи()[1]->Element);

    // The question on leaving names the repairs; with a change of the user's, besides it.
    answerQuestion(102);
    EXPECT_FALSE(logic->QuerySaveModified());
    const QString reason = ui->taskRequests.back().content;
    EXPECT_TRUE(reason.startsWith("При открытии в проекте исправлены значения:\n– "
                                  "Исправлено «Высота этажа 2, м»"))
        << reason.toStdString();
    EXPECT_TRUE(reason.contains("\n– Исправлено «Тепловой поток на 1 м² пола, Вт/м²»: 0,5 → 10"));
    EXPECT_TRUE(reason.endsWith("\nСохранить проект?"));
    // Now there are two reasons to save. The user's own change takes over the main text of the
    // question and the list of repairs moves to the footer.
    logic->ProjectChanging("Добавление этажа");
    project().ДобавитьЭтаж();
    answerQuestion(102);
    EXPECT_FALSE(logic->QuerySaveModified());
    EXPECT_EQ(
        ui->taskRequests.back().content, "Исходные данные объекта были изменены. Cохранить сделанные изменения ?");
    EXPECT_TRUE(ui->taskRequests.back().footer.startsWith("При открытии в проекте исправлены значения"));
    // The user's change undone, the repairs are still unsaved.
    logic->Undo();
    EXPECT_TRUE(logic->ChangAll);

    // Saved, the file needs no repair: opened again it stays unmodified and says nothing.
    ASSERT_TRUE(logic->SavActExecute());
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_TRUE(logic->Repairs().empty());
    logic->OpenFileZorvan(file, logic->Project(), false);
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_TRUE(logic->Repairs().empty());
    EXPECT_TRUE(repairLines().isEmpty()) << view.messageLines.join('\n').toStdString();
    // The height worked out at the first opening was saved as an ordinary value, so it is read
    // back as it is and not calculated again.
    EXPECT_DOUBLE_EQ(project().Этажи()[1]->Height, 12.08);
    // Showing the projects put nothing into the user's settlement list.
    EXPECT_EQ(settlements.Count(), 0);
}

// The project is given a second floor and one undo step before the failed opening, so the checks
// can tell an untouched project from one that was reset or reloaded from disk.
TEST_F(MainFormLogicTest, ADamagedFileLeavesTheOpenProjectAsItWas)
{
    savedProject("Дом");
    logic->ProjectChanging("Добавить этаж");
    project().ДобавитьЭтаж();
    logic->ChangAll = false; // as if saved: no question in the way
    const QString damaged = folder + "Сломан.zorvan";
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two hundred identical bytes match none of the formats the program reads.
        file.write(QByteArray(200, 'x'));
    }
    EXPECT_THROW(logic->OpenFileZorvan(damaged, logic->Project()), EZorvanException);
    EXPECT_EQ(floors(), 2);
    EXPECT_EQ(project().FilePoject, "Дом");
    EXPECT_EQ(project().FolderPoject, folder);
    EXPECT_EQ(logic->ZorvanStateStack().Count(), 1);
    EXPECT_FALSE(recent().contains(damaged));
    EXPECT_FALSE(project().ZorvanShowMessage->ListMessages().isEmpty()) << "the load protocol reaches the messages";

    // Written as try and catch because the text of the error matters here, and EXPECT_THROW checks
    // only its type.
    try {
        logic->OpenFileMenuClick(folder + "Нет.zorvan");
        FAIL() << "a missing recent file must raise";
    } catch (const EZorvanException& error) {
        EXPECT_EQ(error.message(), "Файл не доступен: " + folder + "Нет.zorvan");
    }
}

TEST_F(MainFormLogicTest, NewProjectNamesAndTheUndoStack)
{
    project().ДобавитьЭтаж();
    logic->ProjectChanging("Добавить этаж");
    logic->ChangAll = false;

    // An optional that holds an empty string, not an empty optional: the dialog was shown and
    // cancelled. The reset further down is the other case, where there is no dialog and the
    // default name is used.
    newName = QString(); // cancelled: nothing changes
    logic->NewActExecute();
    EXPECT_EQ(floors(), 1);
    EXPECT_EQ(offeredFolders, QStringList {folder});

    project().Author = "Иванов";
    logic->ОбновитьДанныеНаФорме(logic->Project());
    ASSERT_TRUE(view.status[TZorvanMainFormLogic::pnAuthor].startsWith("Автор: Иванов"));
    // Filled by hand, without a calculation, so that the checks after the new project see lists
    // being emptied and not lists that were empty all along.
    view.roomResults = QStringList {"101 Кухня"};
    view.roomProtocol = QStringList {"строка протокола"};
    logic->Protocol()->AddToProtocol("строка протокола");

    // The part after the last slash becomes the project's name and the rest its folder, with the
    // slash kept.
    newName = tempRoot.path() + "/new/Школа";
    logic->NewActExecute();
    EXPECT_EQ(floors(), 0);
    EXPECT_EQ(view.status[TZorvanMainFormLogic::pnAuthor], "") << "no author or date of the previous project";
    EXPECT_TRUE(view.roomResults.isEmpty());
    EXPECT_TRUE(view.roomProtocol.isEmpty());
    EXPECT_TRUE(logic->Protocol()->GetList().isEmpty()) << "the protocol window has nothing of the previous project";
    EXPECT_EQ(project().FilePoject, "Школа");
    EXPECT_EQ(project().FolderPoject, tempRoot.path() + "/new/");
    EXPECT_EQ(logic->ZorvanStateStack().Count(), 0) << "undo must not bring back the previous building";
    EXPECT_EQ(view.caption, "Zorvan - расчет потерь тепла зданием: Школа");

    newName.reset(); // no name dialog: the default name in the offered folder
    logic->NewActExecute();
    EXPECT_EQ(project().FilePoject, "Новый проект");
    EXPECT_FALSE(project().FolderPoject.isEmpty());
    EXPECT_FALSE(QFileInfo(project().FolderPoject).isRelative());

    // A bare name never lands in the process's current folder.
    logic->ПодготовитьФормуПослеСоздания("Новый проект", logic->Project());
    EXPECT_EQ(project().FolderPoject, TPathForZorvan::ПутькПользоватФайлам());
}

TEST_F(MainFormLogicTest, ChangesAreModificationsUntilUndoneToTheStart)
{
    logic->ProjectChanging("Добавить этаж");
    project().ДобавитьЭтаж();
    EXPECT_TRUE(logic->ChangAll);
    // The snapshot undone is the only one, so the project is back in its starting state and no
    // longer counts as modified.
    logic->Undo();
    EXPECT_EQ(floors(), 0);
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_GT(view.refreshes, 0) << "undo refreshes the window";
}

TEST_F(MainFormLogicTest, BackupNamesAndIntervals)
{
    const QDateTime when(QDate(2025, 3, 3), QTime(14, 5, 9));
    // The stamp reads day, month, year, then hours, minutes and seconds, each padded to two digits
    // and joined by underscores, as a colon is not allowed in Windows file names.
    EXPECT_EQ(TZorvanMainFormLogic::BackupFileName("Дом", when), "Дом_03_03_2025 14_05_09.zorvan");
    // An extension already in the project's name is dropped before the stamp is added, so it does
    // not end up in the middle.
    EXPECT_EQ(TZorvanMainFormLogic::BackupFileName("Дом.zorvan", when), "Дом_03_03_2025 14_05_09.zorvan");

    // The settings keep the interval as the text shown to the user. "1.5 часа" is 1.5 × 3,600,000
    // = 5,400,000 ms; an empty or unknown text falls back to ten minutes, 600,000 ms.
    const std::pair<const char*, int> intervals[] = {
        {"5 минут", 300000},
        {"10 минут", 600000},
        {"20 минут", 1200000},
        {"30 минут", 1800000},
        {"1 час", 3600000},
        {"1.5 часа", 5400000},
        {"2 часа", 7200000},
        {"", 600000},
        {"неделя", 600000},
    };
    for (const auto& [text, ms] : intervals)
        EXPECT_EQ(TZorvanMainFormLogic::BackupIntervalMs(QString::fromUtf8(text)), ms) << text;

    appSettings->SetДелатьРезервнКопии(true);
    appSettings->SetВремяДелатьРезервнКопии("1.5 часа");
    EXPECT_TRUE(logic->BackupEnabled());
    EXPECT_EQ(logic->BackupInterval(), 5400000);
}

TEST_F(MainFormLogicTest, ABackupLeavesTheProjectNameFolderAndFlagAlone)
{
    const QDateTime when(QDate(2025, 3, 3), QTime(14, 5, 9));
    logic->ChangAll = true;
    // The time is passed in and not read from the clock, so the name of the backup is known in
    // advance.
    logic->tmSaveCopyTimer(when);
    const QString backup = folder + "__history/Дом_03_03_2025 14_05_09.zorvan";
    EXPECT_TRUE(QFileInfo(backup).isFile());
    ASSERT_FALSE(view.messageLines.isEmpty());
    EXPECT_TRUE(view.messageLines.last().endsWith("Успешно создана резервная копия " + backup));
    EXPECT_TRUE(view.balloons.empty());
    EXPECT_TRUE(logic->ChangAll);
    EXPECT_EQ(project().FilePoject, "Дом");
    EXPECT_EQ(project().FolderPoject, folder);
    // The project has never been saved, and a backup must not create its file: only the copy under
    // __history appears.
    EXPECT_FALSE(QFileInfo(folder + "Дом.zorvan").exists());

    // A backup that cannot be written is reported and the work goes on.
    const QDateTime later = when.addSecs(1);
    // A folder already stands under the exact name the next backup will take, one second later
    // (14_05_10), so the file cannot be written there.
    ASSERT_TRUE(QDir().mkpath(folder + "__history/Дом_03_03_2025 14_05_10.zorvan"));
    logic->tmSaveCopyTimer(later);
    EXPECT_TRUE(view.messageLines.last().endsWith(
        "Резервная копия не создана " + folder + "__history/Дом_03_03_2025 14_05_10.zorvan"));
}

TEST_F(MainFormLogicTest, ABackupFolderThatCannotBeMadeIsToldOnce)
{
    // A file where the backup folder should be: the folder cannot be made.
    QFile blocker(folder + "__history");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QDateTime when(QDate(2025, 3, 3), QTime(14, 5, 9));
    logic->ChangAll = true;
    // Three timer ticks ten minutes apart, at 14:05:09, 14:15:09 and 14:25:09. Each fails for the
    // same reason, but only one message line and one balloon may result, or the user would be told
    // again at every interval.
    for (int i = 0; i < 3; ++i)
        logic->tmSaveCopyTimer(when.addSecs(600 * i));
    const QStringList told
        = view.messageLines.filter("Резервная копия не создана: не удалось создать папку " + folder + "__history/");
    EXPECT_EQ(told.size(), 1) << view.messageLines.join('\n').toStdString();
    EXPECT_EQ(view.balloons.size(), 1u);
    // The obstructing file is left in place: making room for backups must not remove something of
    // the user's.
    EXPECT_TRUE(QFileInfo(folder + "__history").isFile());
}

TEST_F(MainFormLogicTest, TheClosingQuestion)
{
    // The argument tells whether the window is shown. An unmodified project closes without a
    // question either way.
    EXPECT_TRUE(logic->FormCloseQuery(false));
    EXPECT_TRUE(logic->FormCloseQuery(true));
    EXPECT_TRUE(ui->taskRequests.empty());
    logic->ChangAll = true;
    EXPECT_TRUE(logic->FormCloseQuery(false)) << "a window not shown closes without a question";
    answerQuestion(102);
    EXPECT_FALSE(logic->FormCloseQuery(true));
    answerQuestion(101);
    EXPECT_TRUE(logic->FormCloseQuery(true));
}

TEST_F(MainFormLogicTest, WindowPreferencesFromTheSettingsStore)
{
    const QStringList styles = {"Windows", "Fusion"};
    // Nothing is stored yet, so the default style is chosen although it is not first in the list.
    EXPECT_EQ(TZorvanMainFormLogic::LoadStyleApp(styles), "Fusion");
    // The stored name is matched without regard to case, and the answer uses the spelling of the
    // available style. A stored style that is not available falls back to "Fusion", or to
    // "Windows" when that is all there is.
    TZorvanMainFormLogic::SaveStyleName("windows");
    EXPECT_EQ(TZorvanMainFormLogic::LoadStyleApp(styles), "Windows");
    TZorvanMainFormLogic::SaveStyleName("Flat UI Light");
    EXPECT_EQ(TZorvanMainFormLogic::LoadStyleApp(styles), "Fusion");
    EXPECT_EQ(TZorvanMainFormLogic::LoadStyleApp({"Windows"}), "Windows");

    EXPECT_EQ(TZorvanMainFormLogic::TreePanelWidth(), 230);
    TZorvanMainFormLogic::SaveTreePanelWidth(312);
    EXPECT_EQ(TZorvanMainFormLogic::TreePanelWidth(), 312);
    RegistryKey key;
    ASSERT_TRUE(key.OpenKey(kZorvanKey, true));
    // Text where a number belongs gives the default width of 230 again, not zero and not the 312
    // saved before.
    key.WriteString("TreePanelWidth", "широкая");
    EXPECT_EQ(TZorvanMainFormLogic::TreePanelWidth(), 230);
}

} // namespace

namespace {

TEST_F(MainFormLogicTest, MessageLinesAreStampedWithTheLocalTimeOnly)
{
    logic->ShowSmartMessage("Успешно сохранено", "Zorvan", false);
    ASSERT_EQ(view.messageLines.size(), 1);
    // Anchored at both ends, so a date before the time or anything after the message would fail
    // the match.
    static const QRegularExpression kLine(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\]  Успешно сохранено$"));
    EXPECT_TRUE(kLine.match(view.messageLines[0]).hasMatch()) << view.messageLines[0].toStdString();
}

TEST_F(MainFormLogicTest, CalculatingAProjectWithoutRoomsSaysSo)
{
    const size_t before = ui->messages.size();
    logic->actRashTeplopotExecute();
    // The project has no floors and so no rooms. The reason goes to the message list and a
    // balloon, and the run ends before the climate check, which would have opened a message
    // window.
    ASSERT_EQ(view.messageLines.size(), 1);
    EXPECT_TRUE(view.messageLines[0].contains("Нечего рассчитывать: в проекте нет помещений."));
    EXPECT_EQ(view.balloons.size(), 1u);
    EXPECT_EQ(ui->messages.size(), before) << "no climate question for an empty project";
}

} // namespace
