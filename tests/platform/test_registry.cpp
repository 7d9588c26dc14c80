/*
 * Checks a tree of settings keys with typed values, kept in memory or in INI files, and the
 * RegistryKey class that works on it. The typed tests run the same checks on both stores: they
 * change data through one store and read it through a reopened one, which for the INI store is a
 * new object over the same files. Fixture tests then cover what concerns files alone, such as full
 * disks, killed runs and batches. The last tests drive RegistryKey, first over stores passed to it
 * and then over the process-wide store, which is replaced while a key is open.
 */
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry.h"
#include "platform/user_interaction.h"
#include "support/scripted_dialogs.h"
#include "support/small_disk.h"
#include "support/special_files.h"
#include "support/temp_env.h"

namespace zorvan {
namespace {

// The scopes are two separate trees. Changes through the store's own methods are taken in kUser
// and refused in kMachine, unless a memory store is made writable, so tests put system values in
// place with SeedSettingsValue or by writing the file themselves.
constexpr RegScope kUser = RegScope::CurrentUser;
constexpr RegScope kMachine = RegScope::LocalMachine;

RegValue Text(const QString& v)
{
    return RegValue::fromText(v);
}
RegValue Integer(qint32 v)
{
    return RegValue::fromInteger(v);
}
RegValue Binary(const QByteArray& v)
{
    return RegValue::fromBinary(v);
}

// Works on its own copy of the list. It is used where the order in which a store lists names is
// not part of what is checked.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// Makes the missing parent folders first. The ASSERT macros need a function that returns void, and
// a failed one leaves only this helper: the test is marked as failed but goes on. The file is
// closed, and so written out, on return.
void WriteFile(const QString& path, const QByteArray& content)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that is missing or cannot be opened reads as empty, so a comparison with text that is not
// empty also proves that the file is there.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Texts that a line-based file format could break, used as values and as names.
QStringList TrickyTexts()
{
    // Among these are the store's own tags and its .key marker, and forms with a meaning in
    // QSettings, such as @Invalid(), @ByteArray(x) and General. Each text also serves as a value
    // name in one key, so no two may differ by case alone: they would be one value.
    return {
        "a=b",
        "=",
        "line one\nline two\r\nline three",
        "100 %",
        "%25 and %2F and %5C",
        "sz:not a tag",
        "dword:12",
        "hex:00 ff",
        " leading and trailing ",
        "\"quoted\" and 'single'",
        "a,b;c #d",
        "back\\slash and /slash",
        "@Invalid()",
        "@ByteArray(x)",
        "[Section]",
        "Кирпич силикатный; λ = 0,87",
        "tab\there",
        QString("nul") + QChar(0) + "inside",
        ".key",
        ".",
        "..",
        "General",
        "",
    };
}

// Both slashes separate, a run of them counts as one, and those at either end are dropped. The
// third case has a double backslash, a double slash and a mixed pair at its end, and still gives
// three parts. A key of separators alone is the empty key, which is the root.
TEST(NormalizeRegKey, FoldsCaseAndSeparators)
{
    const struct {
        QString key;
        QString normalized;
    } cases[] = {
        {"\\SoftWare\\Kelmar\\Zorvan", "software/kelmar/zorvan"},
        {"/software/kelmar/zorvan/", "software/kelmar/zorvan"},
        {"Software\\\\Kelmar//Zorvan\\/", "software/kelmar/zorvan"},
        {"\\Software\\Kelmar\\ПРОЕКТЫ\\Дом", "software/kelmar/проекты/дом"},
        {"", ""},
        {"\\/\\", ""},
        {"Single", "single"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeRegKey(c.key), c.normalized) << c.key.toStdString();
}

// Both stores behave alike -------------------------------------------------------------

struct MemoryStoreFactory {
    // The memory store keeps nothing beyond its object, so reopening gives the same one.
    std::shared_ptr<ISettingsStore> open()
    {
        // Made at the first call and kept in the field below, so each later call hands out the
        // same object with its data.
        if (!store)
            store = MakeMemorySettingsStore();
        return store;
    }
    std::shared_ptr<ISettingsStore> store;
};

struct IniStoreFactory {
    // Every call makes a new store object over the same files.
    std::shared_ptr<ISettingsStore> open()
    {
        // EXPECT and not ASSERT, because a function that returns a value cannot use the latter.
        EXPECT_TRUE(dir.isValid());
        // None of the three files exists at first, nor do their folders, so the first change in a
        // test has to bring its folder along. The system files are given in their order of
        // precedence.
        return MakeIniSettingsStore(dir.filePath("user/registry.ini"),
            {dir.filePath("system1/registry.ini"), dir.filePath("system2/registry.ini")});
    }
    // Holds the files of all stores opened in one test and removes them when the factory goes.
    QTemporaryDir dir;
};

// GoogleTest makes a new fixture for each test, and with it a new factory, so no test sees the
// data of another.
template <typename Factory> class SettingsStoreTest : public ::testing::Test {
protected:
    // A second store over the same data: what the first wrote must be there.
    std::shared_ptr<ISettingsStore> reopened() { return factory.open(); }

    // Must stay above store, which is initialised from it. Members are destroyed in reverse order,
    // so the fixture also lets go of its store before the factory removes the files.
    Factory factory;
    std::shared_ptr<ISettingsStore> store = factory.open();
};

// Gives the two runs of the suite readable names in place of the type's index.
struct StoreNames {
    template <typename T> static std::string GetName(int)
    {
        // Whatever is not the memory factory is called Ini, so a third factory would need a branch
        // of its own here.
        return std::is_same_v<T, MemoryStoreFactory> ? "Memory" : "Ini";
    }
};

using StoreFactories = ::testing::Types<MemoryStoreFactory, IniStoreFactory>;
TYPED_TEST_SUITE(SettingsStoreTest, StoreFactories, StoreNames);

// The spelling at creation is the one listed later, for keys and for values. Other spellings find
// the same entry and neither rename nor double it.
TYPED_TEST(SettingsStoreTest, KeysAndNamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    // The fixture is a template here, so its members are reached through this; a plain store would
    // not be found by the compiler.
    ISettingsStore& s = *this->store;
    ASSERT_TRUE(s.createKey(kUser, "\\SoftWare\\Kelmar"));
    EXPECT_TRUE(s.keyExists(kUser, "\\Software\\kelmar\\"));
    EXPECT_TRUE(s.keyExists(kUser, "/SOFTWARE//KELMAR"));
    ASSERT_TRUE(s.createKey(kUser, "software/KELMAR/Проекты/Дом"));
    // The same path in capitals. It succeeds, but must add nothing beside Проекты and Дом, as the
    // lists of subkeys show below.
    ASSERT_TRUE(s.createKey(kUser, "SOFTWARE\\kelmar\\ПРОЕКТЫ\\ДОМ"));
    ASSERT_TRUE(s.writeValue(kUser, "\\Software\\kelmar\\ПРОЕКТЫ", "Толщина Стены", Integer(380)));
    // Replaces 380 by 510 in the value written just before; the name listed stays "Толщина Стены".
    ASSERT_TRUE(s.writeValue(kUser, "SOFTWARE/Kelmar/проекты", "ТОЛЩИНА стены", Integer(510)));

    const auto again = this->reopened();
    EXPECT_EQ(again->readValue(kUser, "software/kelmar/проекты", "толщина стены"), Integer(510));
    EXPECT_EQ(again->valueNames(kUser, "software/kelmar/проекты"), QStringList {"Толщина Стены"});
    // The empty key is the root, so this lists the top level.
    EXPECT_EQ(again->subKeys(kUser, ""), QStringList {"SoftWare"});
    EXPECT_EQ(again->subKeys(kUser, "software"), QStringList {"Kelmar"});
    EXPECT_EQ(again->subKeys(kUser, "software/kelmar"), QStringList {"Проекты"});
    EXPECT_EQ(again->subKeys(kUser, "software/kelmar/проекты"), QStringList {"Дом"});
}

// All four ways of changing the tree are tried on the system scope: writing, both over a value and
// beside it, creating a key, deleting a value and deleting a key. Each has to report false and
// leave the seeded value as it was.
TYPED_TEST(SettingsStoreTest, SystemScopeIsReadButNeverWritten)
{
    ISettingsStore& s = *this->store;
    const QString key = "\\Software\\Kelmar\\Zorvan";
    // Puts the value in place although the store itself refuses changes in this scope. Without it
    // there would be no key for the refusals below to protect.
    ASSERT_TRUE(SeedSettingsValue(s, kMachine, key, "DataDir", Text("/opt/zorvan")));

    EXPECT_TRUE(s.keyExists(kMachine, "software/kelmar/zorvan"));
    EXPECT_EQ(s.readValue(kMachine, "SOFTWARE/KELMAR/ZORVAN", "datadir"), Text("/opt/zorvan"));
    // The scopes are separate trees.
    EXPECT_FALSE(s.keyExists(kUser, key));
    EXPECT_EQ(s.readValue(kUser, key, "DataDir"), std::nullopt);

    EXPECT_FALSE(s.writeValue(kMachine, key, "DataDir", Text("/tmp")));
    EXPECT_FALSE(s.writeValue(kMachine, key, "Other", Text("/tmp")));
    EXPECT_FALSE(s.createKey(kMachine, key + "\\Sub"));
    EXPECT_FALSE(s.deleteValue(kMachine, key, "DataDir"));
    EXPECT_FALSE(s.deleteKey(kMachine, key));

    const auto again = this->reopened();
    EXPECT_EQ(again->readValue(kMachine, key, "DataDir"), Text("/opt/zorvan"));
    EXPECT_EQ(again->valueNames(kMachine, key), QStringList {"DataDir"});
    EXPECT_FALSE(again->keyExists(kMachine, key + "\\Sub"));
}

// The kind is stored with the value and not guessed from its look: the text 42 must not come back
// as a number, nor empty binary data as empty text.
TYPED_TEST(SettingsStoreTest, ValuesKeepTheirKind)
{
    // Every byte value once, zero included, so that binary data cut at a zero or changed by a text
    // encoding would show.
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(static_cast<char>(i));
    const struct {
        QString name;
        RegValue value;
    } values[] = {
        {"Text", Text("Кирпич")},
        {"DigitsAsText", Text("42")},
        {"Zero", Integer(0)},
        {"Negative", Integer(-1)},
        {"Min", Integer(INT_MIN)},
        {"Max", Integer(INT_MAX)},
        {"EmptyBinary", Binary(QByteArray())},
        {"ZeroBytes", Binary(QByteArray(3, '\0'))},
        {"AllBytes", Binary(allBytes)},
    };
    ISettingsStore& s = *this->store;
    ASSERT_TRUE(s.createKey(kUser, "Kinds"));
    for (const auto& v : values)
        ASSERT_TRUE(s.writeValue(kUser, "Kinds", v.name, v.value)) << v.name.toStdString();

    const auto again = this->reopened();
    for (const auto& v : values)
        EXPECT_EQ(again->readValue(kUser, "Kinds", v.name), v.value) << v.name.toStdString();

    // A value written again with another kind takes that kind.
    ASSERT_TRUE(again->writeValue(kUser, "Kinds", "text", Integer(7)));
    EXPECT_EQ(this->reopened()->readValue(kUser, "Kinds", "Text"), Integer(7));
}

// Reading gives no value for a missing name or key, and an empty text for a value stored empty.
// Callers can tell the two apart by the optional.
TYPED_TEST(SettingsStoreTest, MissingValueDiffersFromEmptyOne)
{
    ISettingsStore& s = *this->store;
    ASSERT_TRUE(s.createKey(kUser, "Key"));
    ASSERT_TRUE(s.writeValue(kUser, "Key", "Empty", Text("")));
    // An empty name is a name like the others: it can be written, listed, read and deleted,
    // without touching the value called Empty.
    ASSERT_TRUE(s.writeValue(kUser, "Key", "", Text("default value")));

    const auto again = this->reopened();
    EXPECT_EQ(again->readValue(kUser, "Key", "Empty"), Text(""));
    EXPECT_EQ(again->readValue(kUser, "Key", "Missing"), std::nullopt);
    EXPECT_EQ(again->readValue(kUser, "Key", ""), Text("default value"));
    EXPECT_EQ(again->readValue(kUser, "NoSuchKey", "Empty"), std::nullopt);
    EXPECT_EQ(Sorted(again->valueNames(kUser, "Key")), (QStringList {"", "Empty"}));

    ASSERT_TRUE(again->deleteValue(kUser, "Key", ""));
    EXPECT_EQ(this->reopened()->readValue(kUser, "Key", ""), std::nullopt);
    EXPECT_EQ(this->reopened()->readValue(kUser, "Key", "Empty"), Text(""));
}

TYPED_TEST(SettingsStoreTest, KeysExistWithoutValues)
{
    ISettingsStore& s = *this->store;
    // The root exists even in a store to which nothing has been written.
    EXPECT_TRUE(s.keyExists(kUser, ""));
    EXPECT_FALSE(s.keyExists(kUser, "A"));
    // Values go only into existing keys.
    EXPECT_FALSE(s.writeValue(kUser, "A\\B", "Name", Text("x")));
    // The refused write must not have made a part of the path on its way.
    EXPECT_FALSE(s.keyExists(kUser, "A"));

    // One call makes all three levels. None of them has a value, so they must be kept in the file
    // by other means and still be listed as without values.
    ASSERT_TRUE(s.createKey(kUser, "A\\B\\C"));
    const auto again = this->reopened();
    EXPECT_TRUE(again->keyExists(kUser, "A"));
    EXPECT_TRUE(again->keyExists(kUser, "A\\B"));
    EXPECT_TRUE(again->keyExists(kUser, "A\\B\\C"));
    EXPECT_FALSE(again->keyExists(kUser, "A\\B\\C\\D"));
    EXPECT_EQ(again->valueNames(kUser, "A\\B\\C"), QStringList());
    EXPECT_EQ(again->valueNames(kUser, "A"), QStringList());
    EXPECT_EQ(again->subKeys(kUser, "A"), QStringList {"B"});
    EXPECT_EQ(again->subKeys(kUser, "A\\B\\C"), QStringList());
    EXPECT_TRUE(again->createKey(kUser, "a\\b")); // already there
}

// The deleted key has a value and a subkey with a value of its own. Both must go, while its
// sibling Other and the parent's value named Sub stay.
TYPED_TEST(SettingsStoreTest, DeleteKeyRemovesItsSubtreeOnly)
{
    ISettingsStore& s = *this->store;
    ASSERT_TRUE(s.createKey(kUser, "Root\\Sub\\Deep"));
    ASSERT_TRUE(s.createKey(kUser, "Root\\Other"));
    ASSERT_TRUE(s.writeValue(kUser, "Root\\Sub", "Value", Integer(1)));
    ASSERT_TRUE(s.writeValue(kUser, "Root\\Sub\\Deep", "Value", Integer(2)));
    // A value of the parent spelled like the subkey is no part of the subkey.
    ASSERT_TRUE(s.writeValue(kUser, "Root", "Sub", Text("parent's value")));

    ASSERT_TRUE(s.deleteKey(kUser, "root\\SUB"));
    // A key that is already gone reports false, and the root cannot be deleted at all.
    EXPECT_FALSE(s.deleteKey(kUser, "Root\\Sub"));
    EXPECT_FALSE(s.deleteKey(kUser, ""));

    auto again = this->reopened();
    EXPECT_FALSE(again->keyExists(kUser, "Root\\Sub"));
    EXPECT_FALSE(again->keyExists(kUser, "Root\\Sub\\Deep"));
    // Reads by the full old path, to show that the deeper value did not stay behind without its
    // key.
    EXPECT_EQ(again->readValue(kUser, "Root\\Sub\\Deep", "Value"), std::nullopt);
    EXPECT_EQ(again->subKeys(kUser, "Root"), QStringList {"Other"});
    EXPECT_EQ(again->readValue(kUser, "Root", "Sub"), Text("parent's value"));

    // A key outlives its last subkey.
    ASSERT_TRUE(again->deleteKey(kUser, "Root\\Other"));
    again = this->reopened();
    EXPECT_TRUE(again->keyExists(kUser, "Root"));
    EXPECT_EQ(again->subKeys(kUser, "Root"), QStringList());
}

// Root has a value and a subkey that are both named Sub. Deleting the value, here in another case,
// must not take the subkey or its contents along.
TYPED_TEST(SettingsStoreTest, DeleteValueRemovesTheValueOnly)
{
    ISettingsStore& s = *this->store;
    ASSERT_TRUE(s.createKey(kUser, "Root\\Sub"));
    ASSERT_TRUE(s.writeValue(kUser, "Root", "Sub", Text("value")));
    ASSERT_TRUE(s.writeValue(kUser, "Root\\Sub", "Inner", Text("inner")));

    ASSERT_TRUE(s.deleteValue(kUser, "Root", "SUB"));
    // Deleting again, or in a key that does not exist, changes nothing and reports false.
    EXPECT_FALSE(s.deleteValue(kUser, "Root", "Sub"));
    EXPECT_FALSE(s.deleteValue(kUser, "NoSuchKey", "Sub"));
    ASSERT_TRUE(s.deleteValue(kUser, "Root\\Sub", "Inner"));

    const auto again = this->reopened();
    EXPECT_EQ(again->readValue(kUser, "Root", "Sub"), std::nullopt);
    // Neither the subkey of the same name nor the key left without values goes with it.
    EXPECT_TRUE(again->keyExists(kUser, "Root\\Sub"));
    EXPECT_EQ(again->valueNames(kUser, "Root\\Sub"), QStringList());
}

TYPED_TEST(SettingsStoreTest, AnyTextSurvivesAsValueAndAsName)
{
    ISettingsStore& s = *this->store;
    ASSERT_TRUE(s.createKey(kUser, "Texts"));
    ASSERT_TRUE(s.createKey(kUser, "Names"));
    const QStringList texts = TrickyTexts();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Each text is used twice: as the value under its index, and as a name whose value is that
        // index. Two names mixed up or merged would therefore show as a wrong number.
        ASSERT_TRUE(s.writeValue(kUser, "Texts", QString::number(i), Text(texts[i])));
        ASSERT_TRUE(s.writeValue(kUser, "Names", texts[i], Integer(static_cast<qint32>(i))));
    }

    const auto again = this->reopened();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(again->readValue(kUser, "Texts", QString::number(i)), Text(texts[i])) << texts[i].toStdString();
        EXPECT_EQ(again->readValue(kUser, "Names", texts[i]), Integer(static_cast<qint32>(i)))
            << texts[i].toStdString();
    }
    // The list as a whole must match, so no name may be lost, altered or added, not even by the
    // store's own marker entries.
    EXPECT_EQ(Sorted(again->valueNames(kUser, "Names")), Sorted(texts));
}

TYPED_TEST(SettingsStoreTest, AnyTextWithoutSeparatorsNamesAKey)
{
    ISettingsStore& s = *this->store;
    QStringList names;
    for (const QString& text : TrickyTexts()) {
        // A separator would split the text into several keys, and an empty name would mean the
        // parent key itself, so neither can name one key.
        if (!text.isEmpty() && !text.contains('/') && !text.contains('\\'))
            names.append(text);
    }
    for (const QString& name : names) {
        ASSERT_TRUE(s.createKey(kUser, "Keys\\" + name)) << name.toStdString();
        ASSERT_TRUE(s.writeValue(kUser, "Keys\\" + name, "Name", Text(name)));
    }

    const auto again = this->reopened();
    EXPECT_EQ(Sorted(again->subKeys(kUser, "Keys")), Sorted(names));
    // Looks the keys up in capitals: case has to be ignored also in names that the file may hold
    // in an escaped form.
    for (const QString& name : names)
        EXPECT_EQ(again->readValue(kUser, "keys/" + name.toUpper(), "name"), Text(name)) << name.toStdString();
}

// The argument false lifts the refusal for the system scope, which then takes keys and values like
// the user's, but stays a tree apart from it.
TEST(MemorySettingsStore, LocalMachineCanBeMadeWritable)
{
    const auto store = MakeMemorySettingsStore(false);
    ASSERT_TRUE(store->createKey(kMachine, "Software\\Kelmar"));
    ASSERT_TRUE(store->writeValue(kMachine, "Software\\Kelmar", "Name", Integer(1)));
    EXPECT_EQ(store->readValue(kMachine, "software\\kelmar", "name"), Integer(1));
    EXPECT_FALSE(store->keyExists(kUser, "Software\\Kelmar"));
}

// The INI store -------------------------------------------------------------------------

class IniSettingsStoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so tests can rely on the folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// Both stores are open before the file exists. Each one has to notice what the other wrote since
// its own last read, so a store may not rely on what it once loaded.
TEST_F(IniSettingsStoreTest, StoresOnOneFileSeeEachOthersChanges)
{
    const auto first = MakeIniSettingsStore(path("registry.ini"), {});
    const auto second = MakeIniSettingsStore(path("registry.ini"), {});
    ASSERT_TRUE(first->createKey(kUser, "Software\\Kelmar"));
    ASSERT_TRUE(first->writeValue(kUser, "Software\\Kelmar", "A", Integer(1)));
    EXPECT_EQ(second->readValue(kUser, "software\\kelmar", "a"), Integer(1));

    ASSERT_TRUE(second->writeValue(kUser, "Software\\Kelmar", "A", Integer(2)));
    ASSERT_TRUE(second->writeValue(kUser, "Software\\Kelmar", "B", Text("b")));
    EXPECT_EQ(first->readValue(kUser, "Software\\Kelmar", "A"), Integer(2));
    EXPECT_EQ(first->readValue(kUser, "Software\\Kelmar", "B"), Text("b"));

    ASSERT_TRUE(first->deleteKey(kUser, "Software\\Kelmar"));
    EXPECT_FALSE(second->keyExists(kUser, "Software\\Kelmar"));
    EXPECT_TRUE(second->keyExists(kUser, "Software"));
}

TEST_F(IniSettingsStoreTest, SystemFilesAreReadInOrderAndNeverWritten)
{
    // The section is the first level of the key. In a line, the last part is the value's name and
    // the parts before it are the lower keys: Kelmar\Zorvan\Units is the value Units of
    // Software\Kelmar\Zorvan.
    const QByteArray system1 = "; written by the installer\n"
                               "[Software]\n"
                               "Kelmar\\Zorvan\\DataDir=/opt/zorvan/Base\n"
                               "Kelmar\\Zorvan\\Units=dword:1\n"
                               "Kelmar\\Zorvan\\Both=sz:first\n";
    const QByteArray system2 = "[Software]\n"
                               "Kelmar\\Zorvan\\Both=sz:second\n"
                               "Kelmar\\Zorvan\\OnlyInSecond=sz:hidden by the first file\n"
                               "Kelmar\\Other\\Name=sz:from the second file\n";
    WriteFile(path("etc1/registry.ini"), system1);
    WriteFile(path("etc2/registry.ini"), system2);
    const auto store
        = MakeIniSettingsStore(path("user/registry.ini"), {path("etc1/registry.ini"), path("etc2/registry.ini")});
    const QString key = "software\\kelmar\\zorvan";

    // A hand-written value without a kind tag reads as text.
    EXPECT_EQ(store->readValue(kMachine, key, "datadir"), Text("/opt/zorvan/Base"));
    EXPECT_EQ(store->readValue(kMachine, key, "Units"), Integer(1));
    // The first file that has the key answers for its values; subkeys come from all.
    EXPECT_EQ(store->readValue(kMachine, key, "Both"), Text("first"));
    // The first file has this key, so the second is not asked for its values, not even for a name
    // the first lacks.
    EXPECT_EQ(store->readValue(kMachine, key, "OnlyInSecond"), std::nullopt);
    EXPECT_EQ(Sorted(store->valueNames(kMachine, key)), (QStringList {"Both", "DataDir", "Units"}));
    // The first file has no Other key, so here the second one answers.
    EXPECT_EQ(store->readValue(kMachine, "Software\\Kelmar\\Other", "Name"), Text("from the second file"));
    EXPECT_EQ(Sorted(store->subKeys(kMachine, "Software\\Kelmar")), (QStringList {"Other", "Zorvan"}));
    EXPECT_FALSE(store->keyExists(kUser, key));

    EXPECT_FALSE(store->writeValue(kMachine, key, "Units", Integer(2)));
    EXPECT_FALSE(store->deleteValue(kMachine, key, "Units"));
    EXPECT_FALSE(store->deleteKey(kMachine, key));
    EXPECT_FALSE(store->createKey(kMachine, "Software\\New"));
    ASSERT_TRUE(store->createKey(kUser, key));
    // A user's value of the same key and name must go to the user's file and not change what the
    // system scope answers.
    ASSERT_TRUE(store->writeValue(kUser, key, "Units", Integer(2)));

    // Compared byte by byte, so the files may not even be written anew with the same settings; the
    // comment line of the installer would show it.
    EXPECT_EQ(ReadFile(path("etc1/registry.ini")), system1);
    EXPECT_EQ(ReadFile(path("etc2/registry.ini")), system2);
    EXPECT_EQ(store->readValue(kMachine, key, "Units"), Integer(1));
}

// The exact lines matter, since people write and read such files too: a tag for the kind, then the
// value, with names and Cyrillic text left as they are.
TEST_F(IniSettingsStoreTest, FileIsReadableText)
{
    const auto store = MakeIniSettingsStore(path("registry.ini"), {});
    ASSERT_TRUE(store->createKey(kUser, "Software\\Kelmar\\Empty"));
    ASSERT_TRUE(store->writeValue(kUser, "Software\\Kelmar", "Path", Text("/home/user/Дом.zrv")));
    ASSERT_TRUE(store->writeValue(kUser, "Software\\Kelmar", "Count", Integer(-42)));
    // These are the eight bytes of the number 1.5, lowest byte first, written as pairs of hex
    // digits with spaces between.
    ASSERT_TRUE(store->writeValue(kUser, "Software\\Kelmar", "Width", Binary(QByteArray::fromHex("000000000000f83f"))));

    const QString text = QString::fromUtf8(ReadFile(path("registry.ini")));
    EXPECT_TRUE(text.contains("Kelmar\\Path=sz:/home/user/Дом.zrv\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Kelmar\\Count=dword:-42\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Kelmar\\Width=hex:00 00 00 00 00 00 f8 3f\n")) << text.toStdString();
    // A key without values or subkeys has no line to show that it exists, so it gets an entry
    // named .key.
    EXPECT_TRUE(text.contains("Kelmar\\Empty\\.key=\n")) << text.toStdString();
    // The marker of an empty key is no value.
    EXPECT_EQ(store->valueNames(kUser, "Software\\Kelmar\\Empty"), QStringList());
    EXPECT_EQ(store->subKeys(kUser, "Software\\Kelmar"), QStringList {"Empty"});
}

TEST_F(IniSettingsStoreTest, HandWrittenKeysOutliveTheirLastEntry)
{
    // Written by hand: no key markers, names in another case than the program uses.
    WriteFile(path("registry.ini"),
        "[SOFTWARE]\n"
        "KELMAR\\ONLYVALUE=sz:x\n"
        "KELMAR\\PARENT\\CHILD\\VALUE=dword:5\n");
    const auto store = MakeIniSettingsStore(path("registry.ini"), {});
    EXPECT_EQ(store->readValue(kUser, "Software\\Kelmar\\Parent\\Child", "Value"), Integer(5));

    // This was the only value directly in Kelmar, and the next call takes the only entry below
    // PARENT. After both, none of the lines written by hand is left to imply these two keys, so
    // the store has to add something that keeps them.
    ASSERT_TRUE(store->deleteValue(kUser, "Software\\Kelmar", "OnlyValue"));
    ASSERT_TRUE(store->deleteKey(kUser, "Software\\Kelmar\\Parent\\Child"));

    const auto again = MakeIniSettingsStore(path("registry.ini"), {});
    EXPECT_TRUE(again->keyExists(kUser, "Software\\Kelmar"));
    EXPECT_TRUE(again->keyExists(kUser, "Software\\Kelmar\\Parent"));
    EXPECT_FALSE(again->keyExists(kUser, "Software\\Kelmar\\Parent\\Child"));
    EXPECT_EQ(again->valueNames(kUser, "Software\\Kelmar"), QStringList());
    // The name comes back as spelled in the file, not as in the calls above.
    EXPECT_EQ(again->subKeys(kUser, "Software\\Kelmar"), QStringList {"PARENT"});
}

TEST_F(IniSettingsStoreTest, RefusedWriteReportsFalseAndLeavesNoTrace)
{
    // A name at the length limit, where no longer name fits beside it: the file is
    // still written whole (its temporary copy has a short name of its own).
    const QString name = QString(NAME_MAX - 4, 'r');
    // NAME_MAX is 255 on Linux, which makes the name 251 characters long: a copy named by adding
    // more than four to it could not be created.
    const QString file = path(name);
    WriteFile(file, "[Key]\n.key=\nName=sz:old\n");
    const auto store = MakeIniSettingsStore(file, {});
    ASSERT_EQ(store->readValue(kUser, "Key", "Name"), Text("old"));
    EXPECT_TRUE(store->writeValue(kUser, "Key", "Name", Text("new")));
    // Read through a new store, so the value must come from the disk and not from the memory of
    // the one that wrote it.
    EXPECT_EQ(MakeIniSettingsStore(file, {})->readValue(kUser, "Key", "Name"), Text("new"));

    // A refused change on a full disk: see FullDiskKeepsTheFileAndTellsOnce.
    // A file that cannot even be created.
    WriteFile(path("plain"), "not a folder");
    // A plain file stands where the folder would have to be, so neither the folder nor the file in
    // it can be made.
    const auto blocked = MakeIniSettingsStore(path("plain/registry.ini"), {});
    EXPECT_FALSE(blocked->createKey(kUser, "Key"));
    // The refused key must not live on in the store's memory either.
    EXPECT_FALSE(blocked->keyExists(kUser, "Key"));
}

// A run ended by force leaves its private copies of the user's settings in the temporary
// folder; the next run removes them, never the copies of a run still going.
TEST_F(IniSettingsStoreTest, CopiesLeftByAKilledRunAreRemovedByTheNext)
{
    const QString temporary = path("tmp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    // The system's temporary folder, for this test only.
    struct TemporaryFolder {
        // Notes whether the variable was set, and its value, before it is replaced.
        explicit TemporaryFolder(const QString& aPath)
            : had(qEnvironmentVariableIsSet("TMPDIR"))
            , old(qgetenv("TMPDIR"))
        {
            qputenv("TMPDIR", QFile::encodeName(aPath));
        }
        // An unset variable is removed again and not set to an empty text, which would be another
        // state than before.
        ~TemporaryFolder() { had ? qputenv("TMPDIR", old) : qunsetenv("TMPDIR"); }
        bool had;
        QByteArray old;
    } const redirected(temporary);
    // Lists the folder anew at each call, so the results before and after a step can be compared.
    const auto folders
        = [&] { return QDir(temporary).entryList({"zorvan-settings-*"}, QDir::Dirs | QDir::NoDotAndDotDot); };
    const QString file = path("registry.ini");
    WriteFile(file, "[Key]\n.key=\nName=sz:recent\n");

    // The child is a real second process: only the end of a whole process without clean-up leaves
    // behind what this test is about.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A process of its own draws other names than the one it was forked from.
        for (int i = 0; i < 16; ++i)
            QRandomGenerator::global()->generate64();
        const auto store = MakeIniSettingsStore(file, {});
        // The read puts the store to use before the process ends. SIGKILL cannot be caught, so no
        // destructor runs and the copies stay. The exit after it keeps the child from ever running
        // on into the parent's part of the test.
        store->readValue(kUser, "Key", "Name");
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // Waits until the child has ended, so that its copies no longer belong to a living process
    // when the folder is listed.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Ended by the signal, and not by the exit call placed behind it.
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList killed = folders();
    ASSERT_EQ(killed.size(), 1) << "the killed run's copies";
    ASSERT_FALSE(QDir(temporary + "/" + killed[0]).entryList({"*.ini"}, QDir::Files).isEmpty());

    // Using a store in this process has to clear away the killed run's folder and leave one of its
    // own. It stays open to the end, as the run still going that the later store must respect.
    const auto running = MakeIniSettingsStore(file, {});
    ASSERT_EQ(running->readValue(kUser, "Key", "Name"), Text("recent"));
    const QStringList live = folders();
    EXPECT_FALSE(live.contains(killed[0])) << "a killed run's copies outlive it";
    ASSERT_EQ(live.size(), 1) << "the running store's copies";
    // Left by an earlier version, without a lock: removed once nobody has used it for days.
    for (const char* name : {"zorvan-settings-aged00", "zorvan-settings-young0"})
        WriteFile(temporary + "/" + name + "/1.ini", "[Key]\n.key=\nName=sz:recent\n");
    const QByteArray aged = QFile::encodeName(temporary + "/zorvan-settings-aged00");
    // Access and modification time, both three days back. They are set after the file was written
    // into the folder, since that would have renewed the folder's time. The other folder keeps the
    // present time and so counts as young.
    const struct timeval old[2] = {{::time(nullptr) - 3 * 24 * 3600, 0}, {::time(nullptr) - 3 * 24 * 3600, 0}};
    ASSERT_EQ(::utimes(aged.constData(), old), 0);

    {
        // Lives in this block only, so that its own folder is gone again at the count after it.
        const auto next = MakeIniSettingsStore(file, {});
        EXPECT_EQ(next->readValue(kUser, "Key", "Name"), Text("recent"));
        const QStringList now = folders();
        EXPECT_FALSE(now.contains("zorvan-settings-aged00"));
        EXPECT_TRUE(now.contains(live[0])) << "a running store's copies were removed";
        EXPECT_TRUE(now.contains("zorvan-settings-young0"));
        // The running store's folder, the young one and that of the store made in this block.
        EXPECT_EQ(now.size(), 3);
    }
    // The running store still reads through its copies.
    EXPECT_TRUE(running->writeValue(kUser, "Key", "Name", Text("newer")));
    EXPECT_EQ(running->readValue(kUser, "Key", "Name"), Text("newer"));
    // What is left is the running store's folder and the young one.
    EXPECT_EQ(folders().size(), 2) << "a store ended in order removes its own copies";
}

// A nearly full disk: the change is refused, the file keeps every setting it had, and
// the user is told once in the run, not at every refused value.
TEST_F(IniSettingsStoreTest, FullDiskKeepsTheFileAndTellsOnce)
{
    test::SmallDisk disk;
    // A small disk cannot be mounted everywhere; without one the test is skipped with the reason
    // and does not fail.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why().toStdString();
    QCoreApplication::processEvents(); // what earlier tests left to tell
    const auto ui = std::make_shared<ScriptedUserInteraction>();
    // Takes the place of the process-wide dialogs and records the messages, so they can be counted
    // below.
    SetUserInteraction(ui);
    const QString file = disk.Path("registry.ini");
    const auto store = MakeIniSettingsStore(file, {});
    ASSERT_TRUE(store->createKey(kUser, "Software\\Kelmar\\Zorvan\\Recent"));
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(store->writeValue(kUser, "Software\\Kelmar\\Zorvan\\Recent", QString("File%1").arg(i),
            Text(QString("/home/user/Проекты/Дом %1.zorvan").arg(i))));
    // Taken while there is still room. The size check makes sure that the file holds real content
    // before the disk is filled.
    const QByteArray before = ReadFile(file);
    ASSERT_GT(before.size(), 2000);
    ASSERT_TRUE(disk.Fill());

    // Three kinds of change, each of which has to report its own failure, although the user is
    // told only once.
    EXPECT_FALSE(store->writeValue(kUser, "Software\\Kelmar\\Zorvan\\Recent", "File0", Text("/tmp/Новый.zorvan")));
    EXPECT_FALSE(store->deleteValue(kUser, "Software\\Kelmar\\Zorvan\\Recent", "File1"));
    // Here the state in memory must go back as well: the checks below ask the same store for the
    // refused key, the value whose deletion was refused and the old text of File0.
    EXPECT_FALSE(store->createKey(kUser, "Software\\Kelmar\\Zorvan\\Grids"));
    EXPECT_EQ(ReadFile(file), before);
    // Nothing refused lingers to be shown or written with a later change.
    EXPECT_FALSE(store->keyExists(kUser, "Software\\Kelmar\\Zorvan\\Grids"));
    EXPECT_TRUE(store->readValue(kUser, "Software\\Kelmar\\Zorvan\\Recent", "File1").has_value());
    EXPECT_EQ(
        store->readValue(kUser, "Software\\Kelmar\\Zorvan\\Recent", "File0"), Text("/home/user/Проекты/Дом 0.zorvan"));
    // A new store has only the disk to go by, and must still find all forty values.
    EXPECT_EQ(MakeIniSettingsStore(file, {})->valueNames(kUser, "Software\\Kelmar\\Zorvan\\Recent").size(), 40);
    // Any other name would be a part-written copy left behind by a refused save.
    for (const QString& name : disk.Entries())
        EXPECT_TRUE(name == "registry.ini" || name == "filler") << name.toStdString();

    // The message is not shown inside the failing write but from the event loop, so the loop has
    // to run before the count.
    QCoreApplication::processEvents();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.startsWith("Не удалось записать настройки программы в файл "))
        << ui->messages[0].text.toStdString();
    EXPECT_TRUE(ui->messages[0].text.contains("Прежний файл не изменён.")) << ui->messages[0].text.toStdString();
    // Puts fresh dialogs in place, so that later tests do not add to the ones examined here.
    SetUserInteraction(std::make_shared<ScriptedUserInteraction>());
}

// A file replaced by another process between two reads is read anew, even when the
// new one has the same size and time.
TEST_F(IniSettingsStoreTest, AReplacedFileIsReadAnew)
{
    const QString file = path("registry.ini");
    WriteFile(file, "[Key]\n.key=\nName=sz:aaa\n");
    const auto store = MakeIniSettingsStore(file, {});
    ASSERT_EQ(store->readValue(kUser, "Key", "Name"), Text("aaa"));
    const QDateTime time = QFileInfo(file).lastModified();
    // As long as the first text, with bbb for aaa. With the time copied below, size and time no
    // longer tell the two files apart.
    WriteFile(path("other.ini"), "[Key]\n.key=\nName=sz:bbb\n");
    QFile other(path("other.ini"));
    // The time can be set only on an open file; this mode opens it without cutting off its
    // content.
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    ASSERT_TRUE(other.setFileTime(time, QFileDevice::FileModificationTime));
    other.close();
    // QFile::rename does not replace an existing file, so the old one has to go first.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(path("other.ini"), file));
    EXPECT_EQ(store->readValue(kUser, "Key", "Name"), Text("bbb"));
    // Its own writes, one after another in the same instant, are read back each time.
    for (const QString value : {"ccc", "ddd", "eee"}) {
        // The three texts are equally long, so the size of the file does not give the change away.
        ASSERT_TRUE(store->writeValue(kUser, "Key", "Name", Text(value)));
        EXPECT_EQ(store->readValue(kUser, "Key", "Name"), Text(value));
    }
}

// A batch: its changes are read back at once, but the file is saved once, at its end,
// onto the file as it is then (a value another store wrote meanwhile stays), and not at
// all when the changes leave it as it was.
TEST_F(IniSettingsStoreTest, ABatchSavesTheFileOnceAtItsEnd)
{
    const QString file = path("registry.ini");
    WriteFile(file, "[Key]\n.key=\nOld=sz:old\n");
    const QByteArray before = ReadFile(file);
    const auto store = MakeIniSettingsStore(file, {});
    const auto other = MakeIniSettingsStore(file, {});
    // From here to the matching end, changes are kept by this store alone. Batches nest: the begin
    // and end further down, inside this one, must not cause a save.
    store->beginWriteBatch();
    ASSERT_TRUE(store->createKey(kUser, "Key\\Sub"));
    ASSERT_TRUE(store->writeValue(kUser, "Key", "A", Integer(1)));
    ASSERT_TRUE(store->writeValue(kUser, "Key\\Sub", "B", Text("b")));
    ASSERT_TRUE(store->deleteValue(kUser, "Key", "Old"));
    store->beginWriteBatch();
    ASSERT_TRUE(store->writeValue(kUser, "Key", "A", Integer(2)));
    store->endWriteBatch(); // the inner batch ends inside the outer one
    // Reads through the same store already see the new values, and no longer the deleted one.
    EXPECT_EQ(store->readValue(kUser, "Key", "A"), Integer(2));
    EXPECT_EQ(store->readValue(kUser, "Key\\Sub", "B"), Text("b"));
    EXPECT_FALSE(store->readValue(kUser, "Key", "Old").has_value());
    EXPECT_EQ(ReadFile(file), before);
    // The other store goes by the file and so sees nothing of the open batch.
    EXPECT_FALSE(other->readValue(kUser, "Key", "A").has_value());
    // Written to the file in the middle of the batch. Saving the state from the start of the batch
    // would lose C, so the end has to apply the batch's changes to the file as it is now.
    ASSERT_TRUE(other->writeValue(kUser, "Key", "C", Text("c")));
    store->endWriteBatch();

    const auto again = MakeIniSettingsStore(file, {});
    EXPECT_EQ(again->readValue(kUser, "Key", "A"), Integer(2));
    EXPECT_EQ(again->readValue(kUser, "Key\\Sub", "B"), Text("b"));
    EXPECT_EQ(again->readValue(kUser, "Key", "C"), Text("c"));
    EXPECT_FALSE(again->readValue(kUser, "Key", "Old").has_value());

    // Changes that come to nothing leave the file alone.
    struct stat saved { };
    // The inode number identifies the file itself: a new file put in its place would normally have
    // another, even with the same bytes.
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &saved), 0);
    const QByteArray after = ReadFile(file);
    store->beginWriteBatch();
    // The value goes from 2 to 3 and back to 2, so at the end of the batch there is nothing to
    // save.
    ASSERT_TRUE(store->writeValue(kUser, "Key", "A", Integer(3)));
    ASSERT_TRUE(store->writeValue(kUser, "Key", "A", Integer(2)));
    store->endWriteBatch();
    struct stat now { };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &now), 0);
    EXPECT_EQ(now.st_ino, saved.st_ino);
    EXPECT_EQ(ReadFile(file), after);
}

// A pipe or a link to a device in place of the settings file: reads find nothing and
// writes are refused, at once, instead of blocking or reading without end.
TEST_F(IniSettingsStoreTest, ASpecialFileHoldsNoSettingsAndBlocksNothing)
{
    const QString pipe = path("pipe.ini");
    const QString zero = path("zero.ini");
    ASSERT_TRUE(test::MakePipe(pipe));
    ASSERT_TRUE(test::MakeZeroLink(zero));
    // A pipe opened for reading waits for a writer that never comes, while the link leads to a
    // device that opens at once. The store has to turn down both by what they are.
    for (const QString& file : {pipe, zero}) {
        const auto store = MakeIniSettingsStore(file, {});
        // The calls run inside a helper that tells whether they came back. Creating a key is tried
        // too, since a write has to look at the file first.
        EXPECT_TRUE(test::ReturnsOnPipe(pipe, [&] {
            EXPECT_FALSE(store->keyExists(kUser, "Key"));
            EXPECT_EQ(store->readValue(kUser, "Key", "Name"), std::nullopt);
            EXPECT_FALSE(store->createKey(kUser, "Key"));
        })) << file.toStdString();
    }
}

TEST_F(IniSettingsStoreTest, DamagedFileIsCopiedAsideBeforeItIsRewritten)
{
    // QSettings reports the unclosed section and rewrites the file in its own way.
    const QByteArray damaged = "[Key]\n.key=\nGood=sz:kept\n[Broken\nName=sz:x\n";
    WriteFile(path("registry.ini"), damaged);
    const auto store = MakeIniSettingsStore(path("registry.ini"), {});
    ASSERT_TRUE(store->writeValue(kUser, "Key", "New", Integer(1)));

    const auto again = MakeIniSettingsStore(path("registry.ini"), {});
    EXPECT_EQ(again->readValue(kUser, "Key", "Good"), Text("kept"));
    EXPECT_EQ(again->readValue(kUser, "Key", "New"), Integer(1));
    const QStringList copies = QDir(dir.path()).entryList({"registry.ini.damaged-*"}, QDir::Files);
    // Exactly one copy, with the bytes from before the change, so that whatever the rewrite drops
    // from the broken part can still be found.
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadFile(path(copies.first())), damaged);
}

TEST_F(IniSettingsStoreTest, DefaultStoreLivesInTheXdgConfigFolders)
{
    // QStandardPaths reads these variables on every call.
    struct EnvironmentGuard {
        // These members are set when the guard is made, so it has to stand before the variables
        // are changed.
        QByteArray home = qgetenv("XDG_CONFIG_HOME");
        QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
        bool hadHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        bool hadDirs = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
        // Runs on each way out of the test, a failed ASSERT included. A variable that was not set
        // before is removed, not left empty.
        ~EnvironmentGuard()
        {
            hadHome ? qputenv("XDG_CONFIG_HOME", home) : qunsetenv("XDG_CONFIG_HOME");
            hadDirs ? qputenv("XDG_CONFIG_DIRS", dirs) : qunsetenv("XDG_CONFIG_DIRS");
        }
    } guard;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("home")));
    // A list separated by colons, with the preferred folder first.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(path("etc1") + ":" + path("etc2")));

    const auto store = MakeDefaultSettingsStore();
    ASSERT_TRUE(store->createKey(kUser, "Software\\Kelmar"));
    ASSERT_TRUE(store->writeValue(kUser, "Software\\Kelmar", "Name", Integer(1)));
    // Seeding goes to the first of the system folders, so etc1 gets the file and etc2 stays
    // without one.
    ASSERT_TRUE(SeedSettingsValue(*store, kMachine, "Software\\Kelmar", "Name", Integer(2)));

    EXPECT_TRUE(ReadFile(path("home/Kelmar/registry.ini")).contains("dword:1"));
    EXPECT_TRUE(ReadFile(path("etc1/Kelmar/registry.ini")).contains("dword:2"));
    EXPECT_FALSE(QFile::exists(path("etc2/Kelmar/registry.ini")));
    EXPECT_EQ(store->readValue(kMachine, "Software\\Kelmar", "Name"), Integer(2));
}

// RegistryKey ---------------------------------------------------------------------------

class RegistryKeyTest : public ::testing::Test {
protected:
    // Must stay above key, which gets only a plain pointer to it: the store is made first and
    // destroyed last.
    std::shared_ptr<ISettingsStore> store = MakeMemorySettingsStore();
    RegistryKey key {kUser, store.get()};
};

// Runs the action and returns the text of the RegistryError it throws, or a fixed text if it
// throws none. Exceptions of other types pass through and fail the test.
QString ErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RegistryError& error) {
        return QString::fromUtf8(error.what());
    }
    return "no error";
}

TEST_F(RegistryKeyTest, OpenKeyCreatesOnlyWhenAsked)
{
    // Without the flag a missing key stays missing, its parents included.
    EXPECT_FALSE(key.OpenKey("\\Software\\Kelmar\\Zorvan", false));
    EXPECT_FALSE(key.isOpen());
    EXPECT_FALSE(store->keyExists(kUser, "Software\\Kelmar"));

    ASSERT_TRUE(key.OpenKey("\\Software\\Kelmar\\Zorvan", true));
    EXPECT_TRUE(key.isOpen());
    // The path comes back with single forward slashes and none in front, but in the case in which
    // it was opened.
    EXPECT_EQ(key.currentKey(), "Software/Kelmar/Zorvan");
    EXPECT_TRUE(key.KeyExists("software\\kelmar\\zorvan"));
    key.WriteString("Name", "value");
    key.CloseKey();
    EXPECT_FALSE(key.isOpen());

    ASSERT_TRUE(key.OpenKey("SOFTWARE/KELMAR/ZORVAN", false));
    EXPECT_EQ(key.ReadString("name"), "value");
}

// The key opened first is closed by the failed attempt. Were it still open, a caller who
// overlooked the result would write into the wrong key.
TEST_F(RegistryKeyTest, FailedOpenLeavesNoKeyOpen)
{
    ASSERT_TRUE(key.OpenKey("Software\\Kelmar", true));
    EXPECT_FALSE(key.OpenKey("Software\\Missing", false));
    EXPECT_FALSE(key.isOpen());
    EXPECT_THROW(key.WriteString("Name", "lost"), RegistryError);
    EXPECT_EQ(store->valueNames(kUser, "Software\\Kelmar"), QStringList());
}

TEST_F(RegistryKeyTest, SystemKeysOpenOnlyWhenPresentAndOnlyForReading)
{
    // The store would take writes; the refusal must come from the key itself.
    const auto writable = MakeMemorySettingsStore(false);
    ASSERT_TRUE(SeedSettingsValue(*writable, kMachine, "Software\\Kelmar", "DataDir", Text("/opt")));
    RegistryKey machine(kMachine, writable.get());

    // Asking for creation does not help in the system scope: a missing key is not made, though
    // this store would allow it.
    EXPECT_FALSE(machine.OpenKey("Software\\Kelmar\\Missing", true));
    EXPECT_FALSE(writable->keyExists(kMachine, "Software\\Kelmar\\Missing"));

    ASSERT_TRUE(machine.OpenKey("software\\kelmar", true));
    EXPECT_EQ(machine.ReadString("DataDir"), "/opt");
    // Opening succeeds, so the refusal comes at the write. Writing throws, while deleting only
    // reports false.
    EXPECT_EQ(ErrorText([&] { machine.WriteString("DataDir", "/tmp"); }), "Не удалось записать значение 'DataDir'");
    EXPECT_FALSE(machine.DeleteValue("DataDir"));
    EXPECT_EQ(writable->readValue(kMachine, "Software\\Kelmar", "DataDir"), Text("/opt"));
}

TEST_F(RegistryKeyTest, ReadOnlyKeyRefusesChanges)
{
    // Opening for reading never creates the key, not even in the user's scope, so the test has to
    // make it through the store.
    EXPECT_FALSE(key.OpenKeyReadOnly("Software\\Kelmar"));
    EXPECT_FALSE(store->keyExists(kUser, "Software\\Kelmar"));
    ASSERT_TRUE(store->createKey(kUser, "Software\\Kelmar"));
    ASSERT_TRUE(store->writeValue(kUser, "Software\\Kelmar", "Name", Integer(1)));

    ASSERT_TRUE(key.OpenKeyReadOnly("Software\\Kelmar"));
    EXPECT_EQ(key.ReadInteger("Name"), 1);
    // The store would take this write, since the scope is the user's; the way the key was opened
    // is what forbids it.
    EXPECT_THROW(key.WriteInteger("Name", 2), RegistryError);
    EXPECT_THROW(key.WriteBinaryData("Other", "x"), RegistryError);
    EXPECT_FALSE(key.DeleteValue("Name"));
    EXPECT_EQ(store->readValue(kUser, "Software\\Kelmar", "Name"), Integer(1));
    EXPECT_EQ(store->valueNames(kUser, "Software\\Kelmar"), QStringList {"Name"});
}

TEST_F(RegistryKeyTest, ReadersInsistOnTheKind)
{
    ASSERT_TRUE(key.OpenKey("Kinds", true));
    key.WriteString("Text", "1");
    key.WriteInteger("Number", 1);
    key.WriteBinaryData("Blob", "abc");
    // Stored as binary data of eight bytes; there is no kind of its own for it.
    key.WriteFloat("Double", 1.0);

    const struct {
        const char* reader;
        std::function<void(const QString&)> read;
        // The values this reader has to take; for the others it must throw. Double is in the list
        // of ReadBinaryData because a float is stored as binary, but Blob is not in that of
        // ReadFloat, as it has three bytes.
        QStringList accepts;
    } readers[] = {
        {"ReadString", [&](const QString& n) { (void)key.ReadString(n); }, {"Text"}},
        {"ReadInteger", [&](const QString& n) { (void)key.ReadInteger(n); }, {"Number"}},
        {"ReadBool", [&](const QString& n) { (void)key.ReadBool(n); }, {"Number"}},
        {"ReadFloat", [&](const QString& n) { (void)key.ReadFloat(n); }, {"Double"}},
        {"ReadBinaryData", [&](const QString& n) { (void)key.ReadBinaryData(n); }, {"Blob", "Double"}},
    };
    // Five readers meet four values each, and then a name that does not exist, which has to give
    // another message than a wrong kind.
    for (const auto& r : readers) {
        for (const QString name : {"Text", "Number", "Blob", "Double"}) {
            const QString expected
                = r.accepts.contains(name) ? QString("no error") : QString("Неверный тип данных для '%1'").arg(name);
            EXPECT_EQ(ErrorText([&] { r.read(name); }), expected) << r.reader << " " << name.toStdString();
        }
        EXPECT_EQ(ErrorText([&] { r.read("Absent"); }), "Значение 'Absent' не найдено") << r.reader;
    }
}

TEST_F(RegistryKeyTest, BoolIsAnInteger)
{
    ASSERT_TRUE(key.OpenKey("Flags", true));
    const struct {
        qint32 stored;
        bool read;
    } cases[] = {{0, false}, {1, true}, {-1, true}, {2, true}, {INT_MIN, true}};
    // Zero is false and every other number is true, negative ones included. Writing goes the other
    // way and stores just 1 or 0.
    for (const auto& c : cases) {
        key.WriteInteger("Flag", c.stored);
        EXPECT_EQ(key.ReadBool("Flag"), c.read) << c.stored;
    }
    key.WriteBool("Flag", true);
    EXPECT_EQ(key.ReadInteger("Flag"), 1);
    key.WriteBool("Flag", false);
    EXPECT_EQ(key.ReadInteger("Flag"), 0);
}

TEST_F(RegistryKeyTest, FloatIsEightLittleEndianBytes)
{
    ASSERT_TRUE(key.OpenKey("Floats", true));
    key.WriteFloat("Value", 1.5);
    // As a number 1.5 has the bytes 3f f8 and six zeros; stored lowest first, they end in f8 3f.
    EXPECT_EQ(key.ReadBinaryData("Value"), QByteArray::fromHex("000000000000f83f"));
    // The opposite direction, with bytes not made by WriteFloat: they are the double nearest to
    // 0.1.
    key.WriteBinaryData("Value", QByteArray::fromHex("9a9999999999b93f"));
    EXPECT_EQ(key.ReadFloat("Value"), 0.1);

    // Edge cases whose bits must come back unchanged: a negative zero, the smallest positive
    // double, the largest finite one and an infinity.
    const double values[]
        = {0.1, -0.0, 4.9e-324, std::numeric_limits<double>::max(), -std::numeric_limits<double>::infinity()};
    for (const double v : values) {
        key.WriteFloat("Value", v);
        const double read = key.ReadFloat("Value");
        EXPECT_EQ(read, v);
        // Negative and positive zero compare as equal, so the sign is checked apart.
        EXPECT_EQ(std::signbit(read), std::signbit(v)) << v;
    }
    // NaN is unequal even to itself and cannot stand in the list above.
    key.WriteFloat("Value", std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(key.ReadFloat("Value")));

    // Only eight bytes make a float. Shorter data is not filled up and longer data not cut, not
    // even sixteen bytes, which would hold two.
    for (const int size : {0, 4, 7, 9, 16}) {
        key.WriteBinaryData("Value", QByteArray(size, '\0'));
        EXPECT_THROW((void)key.ReadFloat("Value"), RegistryError) << size;
    }
}

// The value is in the store, but the key object was never opened. Questions and deletions get an
// empty answer or false, while reads and writes throw.
TEST_F(RegistryKeyTest, ClosedKeyHasNothingAndTakesNothing)
{
    ASSERT_TRUE(store->createKey(kUser, "Key"));
    ASSERT_TRUE(store->writeValue(kUser, "Key", "Name", Integer(1)));
    EXPECT_FALSE(key.ValueExists("Name"));
    EXPECT_EQ(key.GetValueNames(), QStringList());
    EXPECT_EQ(key.GetKeyNames(), QStringList());
    EXPECT_FALSE(key.DeleteValue("Name"));
    EXPECT_EQ(ErrorText([&] { (void)key.ReadInteger("Name"); }), "Значение 'Name' не найдено");
    EXPECT_EQ(ErrorText([&] { key.WriteInteger("Name", 2); }), "Не удалось записать значение 'Name'");
    EXPECT_EQ(store->readValue(kUser, "Key", "Name"), Integer(1));
}

TEST_F(RegistryKeyTest, ListsAndDeletesValuesOfTheOpenKey)
{
    ASSERT_TRUE(key.OpenKey("Software\\Kelmar", true));
    key.WriteString("Path", "/home");
    key.WriteInteger("Count", 3);
    ASSERT_TRUE(store->createKey(kUser, "Software\\Kelmar\\Zorvan"));

    EXPECT_TRUE(key.ValueExists("PATH"));
    // Zorvan is a subkey, and a subkey does not count as a value.
    EXPECT_FALSE(key.ValueExists("Zorvan"));
    EXPECT_EQ(Sorted(key.GetValueNames()), (QStringList {"Count", "Path"}));
    EXPECT_EQ(key.GetKeyNames(), QStringList {"Zorvan"});
    EXPECT_TRUE(key.DeleteValue("path"));
    EXPECT_FALSE(key.DeleteValue("path"));
    EXPECT_EQ(key.GetValueNames(), QStringList {"Count"});
}

// The process-wide store.
class ProcessWideStoreTest : public test::IsolatedEnvironment { };

TEST_F(ProcessWideStoreTest, KeyWithoutStoreUsesTheStoreInstalledAtEachCall)
{
    // Made without a scope or a store: it works in the user's scope and asks for the process-wide
    // store anew at each call.
    RegistryKey key;
    ASSERT_TRUE(key.OpenKey("Software\\Kelmar", true));
    key.WriteInteger("First", 1);
    EXPECT_EQ(store->readValue(kUser, "Software\\Kelmar", "First"), Integer(1));

    const auto replacement = MakeMemorySettingsStore();
    // The open key goes by its path, so the new store needs the same key before it can take a
    // write.
    ASSERT_TRUE(replacement->createKey(kUser, "Software\\Kelmar"));
    SetSettingsStore(replacement);
    EXPECT_EQ(&SettingsStore(), replacement.get());
    // The object still counts as open, but it now looks into the replacement, where First was
    // never written.
    EXPECT_FALSE(key.ValueExists("First"));
    key.WriteInteger("Second", 2);
    EXPECT_EQ(replacement->readValue(kUser, "Software\\Kelmar", "Second"), Integer(2));
    EXPECT_EQ(store->readValue(kUser, "Software\\Kelmar", "Second"), std::nullopt);
}

} // namespace
} // namespace zorvan
