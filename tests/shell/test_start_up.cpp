// The start command chosen from the command line and the company line of the splash.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>

#include "platform/registry.h"
#include "platform/settings_keys.h"
#include "shell/start_up.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// Supplies real files below the temporary folder, since the classification depends on whether a
// path names an existing file.
class StartUpTest : public test::IsolatedEnvironment {
protected:
    // An existing file below the temporary folder, its folders made on the way.
    QString existingFile(const QString& relative)
    {
        const QString path = tempRoot.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        // Opening for writing creates the file, empty; the QFile closes it when the function
        // returns.
        QFile f(path);
        // A non-fatal check, because the fatal ones can only be used in functions that return
        // void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
};

// Turns a command into text so that a failed comparison prints "New" or "File" instead of a bare
// enum value.
const char* Name(TStartCommand c)
{
    switch (c) {
    case TStartCommand::New: return "New";
    case TStartCommand::Open: return "Open";
    case TStartCommand::File: return "File";
    case TStartCommand::Welcome: return "Welcome";
    }
    // Reached only by a value outside the four cases.
    return "?";
}

TEST_F(StartUpTest, CommandLineClassification)
{
    // The folder "News" contains the word "new" and "Opening" below contains "open". Both files
    // exist, so they must be opened as files and the words ignored.
    const QString news = existingFile(QString::fromUtf8("home/u/News/Дом.zorvan"));
    const QString opening = existingFile(QString::fromUtf8("Opening/дача.zorvan"));
    // Neither exists nor contains one of the words, and is still taken as a file, so that the
    // failure to open it can be dealt with later rather than hidden behind the welcome page.
    const QString missing = tempRoot.path() + QString::fromUtf8("/нет/проект.zorvan");
    // The order of decisions that the table pins down is: existing file, then "new", then "open",
    // then empty text for the welcome page, and anything else as a file. The words are found
    // inside longer text and without regard to case.
    const struct {
        QString parameter;
        TStartCommand expected;
    } cases[] = {
        {"new", TStartCommand::New},
        {"/new", TStartCommand::New},
        {"NEW", TStartCommand::New},
        {"Open", TStartCommand::Open},
        {"/OPEN", TStartCommand::Open},
        {"/newopen", TStartCommand::New}, // "new" is tested first
        {"", TStartCommand::Welcome},
        // An existing file opens whatever words its folders contain.
        {news, TStartCommand::File},
        {opening, TStartCommand::File},
        // A path that names no file falls back to the words.
        {tempRoot.path() + "/news/missing.zorvan", TStartCommand::New},
        {tempRoot.path() + "/Opened/missing.zorvan", TStartCommand::Open},
        {missing, TStartCommand::File},
        // A folder is no project file.
        {QFileInfo(news).path(), TStartCommand::New},
    };
    // Both sides go through Name(), and the parameter is printed to tell the rows apart.
    for (const auto& c : cases)
        EXPECT_STREQ(Name(ClassifyCommandLine(c.parameter)), Name(c.expected)) << c.parameter.toStdString();
}

TEST_F(StartUpTest, CompanyNameMachineScopeFirstThenUser)
{
    const QString company = QStringLiteral("Company");
    // An empty optional means that the value is not written in that scope at all, which differs
    // from writing an empty text. The machine's value wins only when it is a text that is not
    // empty; otherwise the user's value is read, and if that is no text either, the result is
    // empty.
    const struct {
        const char* label;
        std::optional<RegValue> machine;
        std::optional<RegValue> user;
        QString expected;
    } cases[] = {
        {"none anywhere", std::nullopt, std::nullopt, QString()},
        {"both", RegValue::fromText(QString::fromUtf8("ООО Тепло")), RegValue::fromText("User Ltd"),
            QString::fromUtf8("ООО Тепло")},
        {"user only", std::nullopt, RegValue::fromText("User Ltd"), "User Ltd"},
        {"machine empty", RegValue::fromText(""), RegValue::fromText("User Ltd"), "User Ltd"},
        {"machine not a text", RegValue::fromInteger(5), RegValue::fromText("User Ltd"), "User Ltd"},
        {"machine only", RegValue::fromText("Machine"), std::nullopt, "Machine"},
        {"user not a text", std::nullopt, RegValue::fromInteger(5), QString()},
    };
    for (const auto& c : cases) {
        // A new store for each row, so that values seeded by the row before cannot answer for this
        // one. It has to be installed before the name is read.
        store = MakeMemorySettingsStore();
        SetSettingsStore(store);
        // The two scopes are seeded independently under the same key and value name, so only the
        // scope tells them apart.
        if (c.machine) {
            ASSERT_TRUE(SeedSettingsValue(*store, RegScope::LocalMachine, kKelmarKey, company, *c.machine));
        }
        if (c.user) {
            ASSERT_TRUE(SeedSettingsValue(*store, RegScope::CurrentUser, kKelmarKey, company, *c.user));
        }
        // Qt treats a null and an empty QString as equal, so the rows expecting nothing accept
        // either.
        EXPECT_EQ(ReadCompanyName(), c.expected) << c.label;
    }
}

} // namespace
