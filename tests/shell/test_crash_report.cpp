/*
 * Checks what a crash report puts on disk and when it disappears again. The fixture joins a report
 * module to the main form logic: the logic supplies the project and its undo stack, and
 * AttachedFilesRequest turns them and a list of form states into files in a new folder, whose
 * paths the tests read back. The module has to be registered before the logic prepares a project
 * and unregistered before it is destroyed. The CrashReportRules tests need no fixture and check
 * single rules: label cleaning, which exceptions count, and a folder that cannot be created.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sys/stat.h>

#include "model/exception.h"
#include "model/project.h"
#include "shell/app_settings.h"
#include "shell/crash_report.h"
#include "shell/main_form_fixture.h"
#include "shell/main_form_logic.h"
#include "storage/project_storage.h"
#include "storage/undo_stack.h"
#include "support/temp_env.h"

namespace {

using zorvan::test::FakeView;

// An unreadable file gives the same empty array as an empty one, so a test that depends on the
// file compares it with known content or asserts its path first.
QByteArray ReadAll(const QString& aPath)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CrashReport : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        root = tempRoot.path() + "/cache/crash-reports";
        module = std::make_unique<TEurekaModule>(root);
        module->FVerID = QStringLiteral("24.0");
        module->FCompany = QStringLiteral("Проект-Сервис");
        // Only a raw pointer is handed over; the fixture keeps ownership. Registering comes before
        // the logic is used, because preparing a project also sets the project name in this
        // module's report.
        SetCrashReportModule(module.get());
        TZorvanMainFormLogic::TServices services;
        services.appSettings = std::make_shared<TAPPZorvanSettingsImpl>();
        logic = std::make_unique<TZorvanMainFormLogic>(view, services);
        // The path is just a name here, nothing is saved under it. Its file name becomes the
        // prefix of the project files, as in "Дом.zorvan_error".
        logic->ПодготовитьФормуПослеСоздания(tempRoot.path() + "/Дом.zorvan", logic->Project());
    }
    void TearDown() override
    {
        // Reverse of SetUp: the logic goes while the module is still registered, and the pointer
        // is cleared before the module dies so that it never dangles. Resetting an empty pointer
        // does nothing, so a test may already have run these steps itself.
        logic.reset();
        SetCrashReportModule(nullptr);
        module.reset();
        IsolatedEnvironment::TearDown();
    }
    // Gives the full path of the first file whose name has both ends, or an empty string. The
    // middle of the name is left open, so tests do not depend on it.
    QString FileEnding(const QStringList& aFiles, const QString& aPrefix, const QString& aSuffix)
    {
        for (const QString& file : aFiles) {
            const QString name = QFileInfo(file).fileName();
            if (name.startsWith(aPrefix) && name.endsWith(aSuffix))
                return file;
        }
        return {};
    }

    QString root;
    FakeView view;
    std::unique_ptr<TEurekaModule> module;
    std::unique_ptr<TZorvanMainFormLogic> logic;
};

TEST_F(CrashReport, WindowFileAloneWithoutProjectOrHistory)
{
    // No project handed over: only the window file, and no "FilePoject=" line.
    module->SetSources(nullptr, nullptr);
    const QList<TErrorReport::TFormState> forms = {
        {QStringLiteral("ZorvanMainForm"), QStringLiteral("Zorvan - Дом"), QStringLiteral("TZorvanMainForm"), true},
        {QStringLiteral("FindDialog"), QStringLiteral("Найти"), QStringLiteral("QDialog"), false},
        {QString(), QString(), QStringLiteral("QMenu"), false},
    };
    const QStringList files = module->AttachedFilesRequest(forms, QStringLiteral("boom"));
    // The custom data text is written beside the window file even when there is no project.
    ASSERT_EQ(files.size(), 2);
    const QString custom = FileEnding(files, QStringLiteral("custom"), QStringLiteral(".txt"));
    // The "Error=" line comes from the message passed to the request; CustomDataRequest below
    // returns the same data without it.
    EXPECT_EQ(QString::fromUtf8(ReadAll(custom)), QStringLiteral("VerID=24.0\nCompany=Проект-Сервис\nError=boom\n"));
    const QString formsFile = FileEnding(files, QStringLiteral("forms"), QStringLiteral(".txt"));
    const QStringList lines = QString::fromUtf8(ReadAll(formsFile)).split('\n', Qt::SkipEmptyParts);
    // Three forms of six lines each, markers included. SkipEmptyParts drops the empty piece after
    // a final newline.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines.mid(0, 6),
        QStringList({QStringLiteral("<start>"), QStringLiteral("  Тип:       ZorvanMainForm"),
            QStringLiteral("  Класс:     TZorvanMainForm"), QStringLiteral("  Заголовок: Zorvan - Дом"),
            QStringLiteral("  Видимость: True"), QStringLiteral("<end>")}));
    EXPECT_EQ(lines[10], QStringLiteral("  Видимость: False"));
    EXPECT_EQ(module->CustomDataRequest(),
        QStringList({QStringLiteral("VerID=24.0"), QStringLiteral("Company=Проект-Сервис")}));

    // The report folder is private.
    const QString folder = module->ErrorReport().LastFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(TErrorReport::kFolderPrefix));
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(root).absoluteFilePath());
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The report folder must have exactly the owner's rights, while the root is only required to
    // give group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(root).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST_F(CrashReport, HistoryIsWellFormedWhateverTheLabelsSay)
{
    // Labels that would break XML if written raw: markup, quotes, a leading digit, blanks only,
    // and the closing marks of CDATA and comments.
    const QStringList labels = {QStringLiteral("Изменение (площадь) <b>A & B</b>"), QStringLiteral("1-й этаж"),
        QStringLiteral("   "), QStringLiteral("Помещение №1: t=\"20\"; a,b"), QStringLiteral("]]> --> <?x?>")};
    for (const QString& label : labels) {
        // Called ahead of the edit, so each label goes with an undo state taken for the change
        // that follows.
        logic->ProjectChanging(label);
        logic->Project()->ДобавитьЭтаж();
    }
    const QStringList files = module->AttachedFilesRequest({});
    const QString history = FileEnding(files, QStringLiteral("history"), QStringLiteral(".xml"));
    ASSERT_FALSE(history.isEmpty());
    const QByteArray text = ReadAll(history);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\"?>"));
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(text.constData(), size_t(text.size())));
    const pugi::xml_node root = document.child("История");
    QStringList read;
    int steps = 0;
    for (pugi::xml_node step : root.children("Шаг")) {
        ++steps;
        // pugixml has already resolved the entities here, so the value can be compared directly
        // with the name kept in the undo stack.
        read << QString::fromUtf8(step.attribute("Название").value());
        // The step holds the project's document, without its declaration.
        EXPECT_TRUE(step.child("KELMAR")) << steps;
    }
    EXPECT_EQ(steps, int(logic->ZorvanStateStack().Count()));
    for (const TProjectState& state : logic->ZorvanStateStack().States())
        EXPECT_TRUE(read.contains(state.Name)) << state.Name.toStdString();
    // An XML declaration is allowed only at the very start of a document, so one left in an
    // embedded project would spoil the whole history. The label with "<?x?>" does not match this
    // search.
    EXPECT_EQ(text.count("<?xml"), 1);
}

TEST(CrashReportRules, ElementNameOfAnUndoLabel)
{
    struct TCase {
        QString label;
        QString name;
    };
    // Outer blanks are trimmed first, so a blank label gives an empty name and "\t№\n" gives one
    // underscore. Runs are not merged: the space and "№" before 12 give two underscores. Yet the
    // comma, space and quote after 20 also give two, so one of those three is dropped.
    const QList<TCase> cases = {
        {QStringLiteral("  Изменение помещения №12: t=20, \"угловое\"; да  "),
            QStringLiteral("Изменение_помещения__12__t_20__угловое__да")},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("\t№\n"), QStringLiteral("_")},
        {QStringLiteral("a=b"), QStringLiteral("a_b")},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TErrorReport::ElementName(c.label), c.name) << c.label.toStdString();
}

TEST_F(CrashReport, OriginalAndErrorFilesOfTheProject)
{
    // A new, never saved project: no "_original" file, the "_error" file holds it now.
    logic->Project()->ДобавитьЭтаж();
    QStringList files = module->AttachedFilesRequest({});
    EXPECT_TRUE(FileEnding(files, QStringLiteral("Дом.zorvan_original"), QStringLiteral(".zorvan")).isEmpty());
    const QString error = FileEnding(files, QStringLiteral("Дом.zorvan_error"), QStringLiteral(".zorvan"));
    ASSERT_FALSE(error.isEmpty());
    {
        // Loading into a fresh object proves the file is a readable project. The single floor is
        // the one added above, so the file shows the state at the time of the request.
        TZorvan_Obj copy(nullptr, nullptr);
        TProjectStorage storage(&copy, false, nullptr);
        storage.LoadFromBytes(ReadAll(error), error);
        EXPECT_EQ(copy.Этажи().size(), 1u);
    }

    // A project opened from a file: its bytes as they were opened.
    const QString saved = tempRoot.path() + "/Склад.zorvan";
    TProjectStorage(logic->Project(), false, nullptr).Save(saved);
    logic->OpenFileZorvan(saved, logic->Project(), false);
    EXPECT_EQ(module->ErrorReport().ProjectName(), QStringLiteral("Склад.zorvan"));
    // Read before the next edit, to have the opened bytes for comparison.
    const QByteArray opened = ReadAll(saved);
    logic->Project()->ДобавитьЭтаж();
    files = module->AttachedFilesRequest({});
    const QString original = FileEnding(files, QStringLiteral("Склад.zorvan_original"), QStringLiteral(".zorvan"));
    ASSERT_FALSE(original.isEmpty());
    // Byte equality after a floor was added shows that the edit does not leak into this file.
    EXPECT_EQ(ReadAll(original), opened);
    EXPECT_FALSE(FileEnding(files, QStringLiteral("Склад.zorvan_error"), QStringLiteral(".zorvan")).isEmpty());
    // With a project present its path leads the list; in the test without one, "VerID=" comes
    // first.
    EXPECT_EQ(module->CustomDataRequest().first(), QStringLiteral("FilePoject=") + logic->Project()->FilePoject);
}

TEST_F(CrashReport, EachReportStartsAfreshAndClearDeletesEverything)
{
    const QList<TErrorReport::TFormState> one = {{QStringLiteral("A"), QString(), QStringLiteral("QWidget"), true}};
    const QStringList first = module->AttachedFilesRequest(one);
    const QString firstFolder = module->ErrorReport().LastFolder();
    const QStringList second = module->AttachedFilesRequest(one);
    const QString secondFolder = module->ErrorReport().LastFolder();
    // Equal input still gets a folder of its own, so a later report cannot overwrite an earlier
    // one.
    EXPECT_NE(firstFolder, secondFolder);
    const QString forms = FileEnding(second, QStringLiteral("forms"), QStringLiteral(".txt"));
    ASSERT_FALSE(forms.isEmpty());
    // One block, not two: the form states of the first request were not carried over. The list is
    // empty again once the files are written.
    EXPECT_EQ(QString::fromUtf8(ReadAll(forms)).count(QStringLiteral("<start>")), 1);
    EXPECT_TRUE(module->ErrorReport().Forms().isEmpty());
    for (const QString& file : first + second)
        EXPECT_TRUE(QFileInfo::exists(file));

    // A new project clears the reports off the disk; the root folder stays.
    logic->ПодготовитьФормуПослеСоздания(tempRoot.path() + "/Новый.zorvan", logic->Project());
    for (const QString& file : first + second)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(firstFolder));
    EXPECT_FALSE(QFileInfo::exists(secondFolder));
    EXPECT_EQ(module->ErrorReport().ProjectName(), QStringLiteral("Новый.zorvan"));

    // So does the end of the program.
    module->AttachedFilesRequest(one);
    const QString last = module->ErrorReport().LastFolder();
    EXPECT_TRUE(QFileInfo::exists(last));
    // Same order as TearDown, which then repeats it on empty pointers.
    logic.reset();
    SetCrashReportModule(nullptr);
    module.reset();
    EXPECT_FALSE(QFileInfo::exists(last));
}

TEST_F(CrashReport, NoProxyPasswordInAnyReport)
{
    const QString password = QStringLiteral("P4ss-w0rd-секрет");
    secrets->Write(kProxyPasswordSecretKey, password);
    // Adds an undo step, so the history is among the files searched for the password.
    logic->ProjectChanging(QStringLiteral("Шаг"));
    const QStringList files = module->AttachedFilesRequest(
        {{QStringLiteral("ZorvanMainForm"), QStringLiteral("Zorvan"), QStringLiteral("TZorvanMainForm"), true}});
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files)
        EXPECT_FALSE(ReadAll(file).contains(password.toUtf8())) << file.toStdString();
    EXPECT_FALSE(module->CustomDataRequest().join('\n').contains(password));
}

TEST(CrashReportRules, ProgramExceptionsAreNotReported)
{
    // The program's own exception type is left out, whereas a standard exception and even a thrown
    // int, which has no message, are reported. A null pointer holds no exception and gives false.
    EXPECT_FALSE(IsReportedFailure(std::make_exception_ptr(EZorvanException(QStringLiteral("Нет данных")))));
    EXPECT_TRUE(IsReportedFailure(std::make_exception_ptr(std::runtime_error("boom"))));
    EXPECT_TRUE(IsReportedFailure(std::make_exception_ptr(42)));
    EXPECT_FALSE(IsReportedFailure(nullptr));
}

TEST(CrashReportRules, AFolderThatCannotBeMadeWritesNothingAndRaisesNothing)
{
    QTemporaryDir temp;
    // A plain file stands where a parent directory is needed, so creating the folder fails
    // whatever rights the user running the test has.
    QFile blocker(temp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TErrorReport report(temp.path() + "/file/reports");
    report.LoadAppState({{QStringLiteral("A"), QString(), QStringLiteral("QWidget"), true}});
    // Failure shows only as an empty file list and an empty last folder; an exception escaping
    // from here would fail the test.
    EXPECT_TRUE(report.SaveFiles().isEmpty());
    EXPECT_TRUE(report.LastFolder().isEmpty());
}

} // namespace
