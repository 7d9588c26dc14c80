// The binding of the shared library, driven against stand-in libraries built next to
// the tests (tests/shell/dravex_test_lib) and copied into the temporary program
// folder as the library's file. The stand-in records what it receives and when it is
// mapped and unmapped into a log file.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <stdexcept>

#include "platform/codepage.h"
#include "platform/folders.h"
#include "shell/dravex_binding.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

const QString kPrompt = QStringLiteral("Введите имя нового объекта:");
const QString kLoadFailedText = QStringLiteral("Ошибка: 1157. Ненайдена или испорчена библиотека libDravex.so");

using Record = QList<QByteArray>;

class DravexBindingTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        programFolder = Folder(FolderKind::Program);
        ASSERT_TRUE(QDir().mkpath(programFolder));
        libraryPath = programFolder + "/libDravex.so";
        logPath = tempRoot.path() + "/dravex.log";
        qputenv("DRAVEX_TEST_LOG", QFile::encodeName(logPath));
        qunsetenv("DRAVEX_TEST_ANSWER");
        qunsetenv("DRAVEX_TEST_THROW");
    }
    void TearDown() override
    {
        qunsetenv("DRAVEX_TEST_LOG");
        qunsetenv("DRAVEX_TEST_ANSWER");
        qunsetenv("DRAVEX_TEST_THROW");
        TLibraryDravex::SetOwnerWindow(0);
        IsolatedEnvironment::TearDown();
    }

    void install(const char* builtLibrary)
    {
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(builtLibrary), libraryPath));
    }
    void installDamaged()
    {
        QFile file(libraryPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("This is not a shared library.\n");
    }
    // The stand-in confirms the dialog with these bytes (unset: it cancels).
    static void answer(const QByteArray& bytes) { qputenv("DRAVEX_TEST_ANSWER", bytes); }

    // Everything the stand-in recorded, one record per line, fields split.
    std::vector<Record> records() const
    {
        std::vector<Record> result;
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                result.push_back(line.split('\t'));
        return result;
    }
    std::vector<QByteArray> kinds() const
    {
        std::vector<QByteArray> result;
        for (const Record& r : records())
            result.push_back(r.front());
        return result;
    }
    // The one record of `kind`; fails the test when there is not exactly one.
    Record only(const QByteArray& kind) const
    {
        std::vector<Record> found;
        for (const Record& r : records())
            if (r.front() == kind)
                found.push_back(r);
        EXPECT_EQ(found.size(), 1u) << kind.constData();
        return found.empty() ? Record() : found.front();
    }
    // Whether the library file is mapped into the process right now.
    bool resident() const
    {
        void* handle = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr)
            return false;
        dlclose(handle);
        return true;
    }

    QString programFolder;
    QString libraryPath;
    QString logPath;
};

const std::vector<QByteArray> kOneUse = {"load", "NameObj", "unload"};

TEST_F(DravexBindingTest, ConfirmedNameComesBackAndTheExportGetsItsArguments)
{
    install(DRAVEX_TEST_FULL_LIB);
    const QString chosen = QStringLiteral("/home/иван/Проекты/Школа №5");
    answer(ToCp1251(chosen));
    TLibraryDravex::SetOwnerWindow(0x2A0004);

    const QString start = QStringLiteral("/home/иван/Проекты");
    EXPECT_EQ(TLibraryDravex::ИмяНовогоОбъекта(start), chosen);

    EXPECT_EQ(kinds(), kOneUse);
    const Record call = only("NameObj");
    ASSERT_EQ(call.size(), 7);
    EXPECT_EQ(call[1], ToCp1251(start));
    EXPECT_EQ(call[2], ToCp1251(kPrompt));
    EXPECT_EQ(call[3], "1");
    EXPECT_EQ(call[4], "0");
    EXPECT_EQ(call[5], "0");
    EXPECT_EQ(call[6], QByteArray::number(0x2A0004));
    EXPECT_FALSE(resident());
    EXPECT_TRUE(ui->messages.empty());
}

// Every way of getting no name is quiet: an empty result, no message, nothing left
// loaded, and no call when there is no export.
TEST_F(DravexBindingTest, NoNameWithoutMessage)
{
    struct Case {
        const char* what;
        const char* library; // nullptr: no library file
        std::vector<QByteArray> expectedRecords;
    };
    const Case cases[] = {
        {"cancelled", DRAVEX_TEST_FULL_LIB, kOneUse},
        {"export missing", DRAVEX_TEST_BARE_LIB, {"load", "unload"}},
        {"library missing", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(libraryPath);
        QFile::remove(logPath);
        ui->messages.clear();
        if (c.library != nullptr)
            install(c.library);

        EXPECT_EQ(TLibraryDravex::ИмяНовогоОбъекта(QStringLiteral("/home/user")), QString());
        EXPECT_EQ(kinds(), c.expectedRecords);
        EXPECT_TRUE(ui->messages.empty());
        EXPECT_FALSE(resident());

        // The about box goes the same quiet way while the library file is there; without
        // it the program shows its own box with the version and the years.
        QFile::remove(logPath);
        TLibraryDravex::ОПрограмме(QStringLiteral("Версия 24.0"), QStringLiteral("2024"), QStringLiteral("24.0"));
        if (c.library != nullptr) {
            EXPECT_TRUE(ui->messages.empty());
        } else {
            ASSERT_EQ(ui->messages.size(), 1u);
            EXPECT_EQ(ui->messages[0].caption, "О программе");
            EXPECT_EQ(ui->messages[0].text, "Версия 24.0\n1979-2024 (24.0)");
            EXPECT_TRUE(kinds().empty());
        }
        EXPECT_FALSE(resident());
    }
}

TEST_F(DravexBindingTest, LoadOutcomeOfTheObject)
{
    {
        const TLibraryDravex missing;
        EXPECT_FALSE(missing.IsLoaded());
        EXPECT_EQ(missing.ErrorCode(), kDravexErrorNotFound);
        EXPECT_TRUE(missing.Comment().isEmpty());
        EXPECT_EQ(missing.Get_FUNC("NameObj"), nullptr);
    }
    install(DRAVEX_TEST_BARE_LIB);
    {
        const TLibraryDravex bare;
        EXPECT_TRUE(bare.IsLoaded());
        EXPECT_EQ(bare.ErrorCode(), 0);
        EXPECT_EQ(bare.Get_FUNC("NameObj"), nullptr);
        EXPECT_NE(bare.Get_FUNC("DravexTestNothing"), nullptr);
        EXPECT_TRUE(resident());
    }
    EXPECT_FALSE(resident());
    EXPECT_TRUE(ui->messages.empty());
}

// A file that is there but cannot be loaded is told once, with the error code and the
// file name; the call is then skipped.
TEST_F(DravexBindingTest, UnloadableLibraryIsToldOnce)
{
    struct Case {
        const char* what;
        const char* library; // nullptr: a text file under the library's name
    };
    const Case cases[] = {
        {"not a library at all", nullptr},
        {"needs a function defined nowhere", DRAVEX_TEST_UNRESOLVED_LIB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(libraryPath);
        QFile::remove(logPath);
        ui->messages.clear();
        if (c.library != nullptr)
            install(c.library);
        else
            installDamaged();

        {
            const TLibraryDravex library;
            EXPECT_FALSE(library.IsLoaded());
            EXPECT_EQ(library.ErrorCode(), kDravexErrorDamaged);
            EXPECT_EQ(library.Comment(), kLoadFailedText);
            EXPECT_EQ(library.Get_FUNC("NameObj"), nullptr);
        }
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, kLoadFailedText);

        ui->messages.clear();
        answer("/home/user/Дом");
        EXPECT_EQ(TLibraryDravex::ИмяНовогоОбъекта(QStringLiteral("/home/user")), QString());
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, kLoadFailedText);

        ui->messages.clear();
        TLibraryDravex::ОПрограмме(QStringLiteral("Версия 24.0"), QStringLiteral("2024"), QString());
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, kLoadFailedText);

        // The exports were never reached.
        for (const QByteArray& kind : kinds())
            EXPECT_TRUE(kind != "NameObj" && kind != "About") << kind.constData();
        EXPECT_FALSE(resident());
        qunsetenv("DRAVEX_TEST_ANSWER");
    }
}

// One byte per Cyrillic letter in code page 1251: the start path reaches the library
// cut to 499 bytes, and an answer the library cuts to 499 bytes comes back whole.
TEST_F(DravexBindingTest, TextsAreCutToTheNameBuffer)
{
    install(DRAVEX_TEST_FULL_LIB);
    struct Case {
        int letters;
        int expectedBytes;
    };
    for (const Case c : {Case {497, 498}, Case {498, 499}, Case {499, 499}, Case {700, 499}}) {
        SCOPED_TRACE(c.letters);
        QFile::remove(logPath);
        const QString start = QStringLiteral("/") + QString(c.letters, QChar(u'ж'));
        const QByteArray answerBytes = ToCp1251(QStringLiteral("/") + QString(c.letters, QChar(u'я')));
        answer(answerBytes);

        const QString result = TLibraryDravex::ИмяНовогоОбъекта(start);

        const Record call = only("NameObj");
        ASSERT_EQ(call.size(), 7);
        EXPECT_EQ(call[1].size(), c.expectedBytes);
        EXPECT_EQ(call[1], ToCp1251(start).left(499));
        EXPECT_EQ(result.size(), c.expectedBytes);
        EXPECT_EQ(result, FromCp1251(answerBytes.left(499)));
    }
}

// Nothing survives a use: each call maps the library afresh and unmaps it again.
TEST_F(DravexBindingTest, EveryCallLoadsAndUnloads)
{
    install(DRAVEX_TEST_FULL_LIB);
    answer("/home/user/A");
    EXPECT_EQ(TLibraryDravex::ИмяНовогоОбъекта(QStringLiteral("/home/user")), QStringLiteral("/home/user/A"));
    EXPECT_FALSE(resident());
    answer("/home/user/B");
    EXPECT_EQ(TLibraryDravex::ИмяНовогоОбъекта(QStringLiteral("/home/user")), QStringLiteral("/home/user/B"));
    EXPECT_FALSE(resident());
    TLibraryDravex::ОПрограмме(QStringLiteral("Версия 24.0"), QStringLiteral("2024"), QString());
    EXPECT_FALSE(resident());

    const std::vector<QByteArray> expected
        = {"load", "NameObj", "unload", "load", "NameObj", "unload", "load", "About", "unload"};
    EXPECT_EQ(kinds(), expected);
}

TEST_F(DravexBindingTest, ExceptionFromTheExportStillUnloads)
{
    install(DRAVEX_TEST_FULL_LIB);
    qputenv("DRAVEX_TEST_THROW", "1");
    EXPECT_THROW(TLibraryDravex::ИмяНовогоОбъекта(QStringLiteral("/home/user")), std::runtime_error);
    EXPECT_EQ(kinds(), kOneUse);
    EXPECT_FALSE(resident());
}

TEST_F(DravexBindingTest, AboutBoxReceivesItsTexts)
{
    install(DRAVEX_TEST_FULL_LIB);
    TLibraryDravex::SetOwnerWindow(77);
    struct Case {
        QString info, year, verId;
        QByteArray expectedInfo, expectedYears;
    };
    const QString longInfo = QString(300, QChar(u'в'));
    const Case cases[] = {
        {QStringLiteral("Версия 24.0 от 01.03.2024"), QStringLiteral("2024"), QStringLiteral("24.0.117"),
            ToCp1251(QStringLiteral("Версия 24.0 от 01.03.2024")), "1979-2024 (24.0.117)"},
        {QStringLiteral("Версия 24.0"), QStringLiteral("2024"), QString(), ToCp1251(QStringLiteral("Версия 24.0")),
            "1979-2024"},
        {longInfo, QStringLiteral("2024"), QStringLiteral("x"), ToCp1251(longInfo).left(249), "1979-2024 (x)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info.left(20).toStdString());
        QFile::remove(logPath);
        TLibraryDravex::ОПрограмме(c.info, c.year, c.verId);

        EXPECT_EQ(kinds(), (std::vector<QByteArray> {"load", "About", "unload"}));
        const Record call = only("About");
        ASSERT_EQ(call.size(), 5);
        EXPECT_EQ(call[1], c.expectedInfo);
        EXPECT_EQ(call[2], "Zorvan");
        EXPECT_EQ(call[3], c.expectedYears);
        EXPECT_EQ(call[4], "77");
    }
    EXPECT_TRUE(ui->messages.empty());
}

// The library is looked for only in the program's own folder, by its full path: a
// relative program folder is refused rather than resolved against the current folder.
TEST_F(DravexBindingTest, OnlyTheProgramFolderIsSearched)
{
    EXPECT_EQ(TLibraryDravex::LibraryPath(), libraryPath);

    const auto restoreCurrent = qScopeGuard([current = QDir::currentPath()] { QDir::setCurrent(current); });
    ASSERT_TRUE(QDir::setCurrent(tempRoot.path()));
    ASSERT_TRUE(QDir().mkpath(tempRoot.path() + "/rel"));
    for (const QString& copy : {tempRoot.path() + "/libDravex.so", tempRoot.path() + "/rel/libDravex.so"})
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(DRAVEX_TEST_FULL_LIB), copy));
    answer("/home/user/A");

    for (const QString& folder : {QStringLiteral("."), QStringLiteral("rel")}) {
        SCOPED_TRACE(folder.toStdString());
        SetFolderOverride(FolderKind::Program, folder);
        EXPECT_EQ(TLibraryDravex::LibraryPath(), QString());
        EXPECT_EQ(TLibraryDravex::ИмяНовогоОбъекта(QStringLiteral("/home/user")), QString());
    }
    // The program's own folder, which holds no library, is not left for the others.
    SetFolderOverride(FolderKind::Program, programFolder);
    EXPECT_EQ(TLibraryDravex::ИмяНовогоОбъекта(QStringLiteral("/home/user")), QString());

    EXPECT_TRUE(kinds().empty());
    EXPECT_TRUE(ui->messages.empty());
}

} // namespace
