/*
 * Exercises the list of recently used projects, kept in the settings store as File0, File1 and so
 * on beside Path_Object, the folder of the last added file. Add and Replace put a path on top and
 * bring the stored positions up to date, while Load reads them back and passes over entries that
 * are no longer files on disk. The paths therefore have to exist, and the fixture creates them.
 * Its helpers ask for the history object anew on each call, so the list travels between calls
 * through the store. Loaded lists and raw values are checked separately, because a skipped entry
 * stays stored until the next Add.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "shell/recent_files.h"
#include "support/counting_settings_store.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// The checks read and write this key directly, past the history class, so it has to match the key
// that class uses.
const QString kKey = QStringLiteral("\\SoftWare\\Kelmar\\Zorvan");

class RecentFilesTest : public test::IsolatedEnvironment {
protected:
    // An existing project file below the temporary folder.
    QString file(const QString& name)
    {
        const QString path = tempRoot.path() + "/projects/" + name;
        QDir().mkpath(tempRoot.path() + "/projects");
        QFile f(path);
        // Opening for writing is what creates the empty file; it is closed when f goes out of
        // scope.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    QStringList load(int n = kHistoryFilesMaxIndex)
    {
        QStringList list;
        MakeHistoryFilesList()->Load(list, n);
        return list;
    }
    void add(const QString& path, int n = kHistoryFilesMaxIndex) { MakeHistoryFilesList()->Add(path, n); }
    std::optional<RegValue> value(const QString& name) const
    {
        return store->readValue(RegScope::CurrentUser, kKey, name);
    }
    void put(const QString& name, const RegValue& v)
    {
        // The damaged-value test stores its entries before any Add, so the key has to be created
        // here first.
        ASSERT_TRUE(store->createKey(RegScope::CurrentUser, kKey));
        ASSERT_TRUE(store->writeValue(RegScope::CurrentUser, kKey, name, v));
    }
};

TEST_F(RecentFilesTest, EmptyStoreLoadsNothing)
{
    EXPECT_TRUE(load().isEmpty());
}

TEST_F(RecentFilesTest, FirstAddWritesFolderAndFirstPositionOnly)
{
    const QString a = file("a.zorvan");
    add(a);
    QStringList names = store->valueNames(RegScope::CurrentUser, kKey);
    names.sort();
    // Unused positions are not written as empty values: after one file there is File0 and no
    // File1.
    EXPECT_EQ(names, (QStringList {"File0", "Path_Object"}));
    EXPECT_EQ(value("File0"), RegValue::fromText(a));
    // The folder is stored with its trailing slash.
    EXPECT_EQ(value("Path_Object"), RegValue::fromText(tempRoot.path() + "/projects/"));
}

TEST_F(RecentFilesTest, NewestFirst)
{
    const QString a = file("a.zorvan"), b = file("b.zorvan"), c = file("c.zorvan");
    add(a);
    add(b);
    add(c);
    EXPECT_EQ(load(), (QStringList {c, b, a}));
}

TEST_F(RecentFilesTest, LoadAppendsToTheGivenList)
{
    const QString a = file("a.zorvan");
    add(a);
    QStringList list {"kept"};
    // Load does not clear the list it is given, so a caller that refills one must empty it first.
    MakeHistoryFilesList()->Load(list, kHistoryFilesMaxIndex);
    EXPECT_EQ(list, (QStringList {"kept", a}));
}

TEST_F(RecentFilesTest, EighthFileDropsTheOldest)
{
    QStringList files;
    for (int i = 0; i < 8; ++i)
        files << file(QStringLiteral("p%1.zorvan").arg(i));
    // Seven files fill the list with p6 on top and p0 last. The eighth then pushes p0 out, and the
    // entries end at File6.
    for (int i = 0; i < 7; ++i)
        add(files[i]);
    add(files[7]);
    EXPECT_EQ(load(), (QStringList {files[7], files[6], files[5], files[4], files[3], files[2], files[1]}));
    EXPECT_FALSE(value("File7").has_value());
}

// On a case-sensitive file system "Alpha" and "alpha" are two files: both stay listed,
// and only the exact path moves an entry instead of adding one.
TEST_F(RecentFilesTest, PathsDifferingOnlyInLetterCaseAreTwoFiles)
{
    const QString upper = file("Alpha.zorvan"), lower = file("alpha.zorvan"), b = file("b.zorvan");
    add(upper);
    add(b);
    struct Case {
        const char* what;
        QString added;
        QStringList expected;
    };
    // The cases build on each other, so their order matters. From b, Alpha the first gives alpha,
    // b, Alpha; adding Alpha then lifts it from the third place to the first and shifts the other
    // two down.
    const Case cases[] = {
        {"other case is another file, goes on top", lower, {lower, b, upper}},
        {"exact path moves to the top", upper, {upper, lower, b}},
        {"already at the top stays", upper, {upper, lower, b}},
        {"the other spelling moves, is not doubled", lower, {lower, upper, b}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        add(cs.added);
        EXPECT_EQ(load(), cs.expected);
    }
    // Four adds of two paths leave three entries, so nothing may be stored at the fourth position.
    EXPECT_FALSE(value("File3").has_value());
}

// A project saved under another name is listed under that name only; the other entries
// keep their order.
TEST_F(RecentFilesTest, ReplaceTakesTheOldEntrysPlace)
{
    const QString a = file("a.zorvan"), b = file("b.teplo"), c = file("c.zorvan"), d = file("d.zorvan");
    add(a);
    add(b);
    add(c); // c, b, a
    struct Case {
        const char* what;
        QString old, added;
        QStringList expected;
    };
    // Each case starts from the list the previous one left. From c, b, a, replacing b by d removes
    // b and puts d on top, not in b's position: d, c, a. The last case removes a and lifts d,
    // which leaves only d, c.
    const Case cases[] = {
        {"the old entry goes, the new one is on top", b, d, {d, c, a}},
        {"an old entry that is not listed is a plain add", file("gone.zorvan"), a, {a, d, c}},
        {"no old entry is a plain add", QString(), c, {c, a, d}},
        {"the same file stays once", c, c, {c, a, d}},
        {"the new file already listed moves up, the old one goes", a, d, {d, c}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        MakeHistoryFilesList()->Replace(cs.old, cs.added, kHistoryFilesMaxIndex);
        EXPECT_EQ(load(), cs.expected);
    }
    EXPECT_FALSE(value("File2").has_value()) << "the positions past the shortened list are gone";
}

TEST_F(RecentFilesTest, MissingFilesAreSkippedAndCompactedAtTheNextAdd)
{
    const QString a = file("a.zorvan"), b = file("b.zorvan"), c = file("c.zorvan"), d = file("d.zorvan");
    add(a);
    add(b);
    add(c);
    add(d); // d, c, b, a
    // Load now passes over b, but its path is still stored at File2 until the next Add rewrites
    // the list.
    ASSERT_TRUE(QFile::remove(b));
    EXPECT_EQ(load(), (QStringList {d, c, a}));

    const QString e = file("e.zorvan");
    add(e);
    // The stored d, c, b, a loses b and gains e, so four entries remain in File0 to File3 without
    // a gap.
    EXPECT_EQ(value("File0"), RegValue::fromText(e));
    EXPECT_EQ(value("File1"), RegValue::fromText(d));
    EXPECT_EQ(value("File2"), RegValue::fromText(c));
    EXPECT_EQ(value("File3"), RegValue::fromText(a));
    // The old end of the list is gone, so no file comes back twice.
    EXPECT_FALSE(value("File4").has_value());
    // The file is back on disk, yet it is not listed, because the Add above dropped its entry for
    // good.
    QFile(b).open(QIODevice::WriteOnly);
    EXPECT_EQ(load(), (QStringList {e, d, c, a}));
}

TEST_F(RecentFilesTest, DamagedValuesAreSkipped)
{
    const QString a = file("a.zorvan"), b = file("b.zorvan");
    // Four kinds of bad entry surround two good ones: a number, an empty text, a folder and binary
    // data. Reading goes on past each of them, so b at File5 is still found.
    put("File0", RegValue::fromInteger(5));
    put("File1", RegValue::fromText(a));
    put("File2", RegValue::fromText(QString()));
    put("File3", RegValue::fromText(tempRoot.path() + "/projects")); // a folder, no file
    put("File4", RegValue::fromBinary("xyz"));
    put("File5", RegValue::fromText(b));
    put("File7", RegValue::fromText(a)); // beyond N
    EXPECT_EQ(load(), (QStringList {a, b}));
    // A limit of 0 gives nothing, while 1 already gives the path at File1 although File0 is
    // damaged.
    EXPECT_EQ(load(0), QStringList());
    EXPECT_EQ(load(1), QStringList {a});
}

TEST_F(RecentFilesTest, PathObjectFollowsTheLastAddedFile)
{
    const QString a = file("a.zorvan");
    QDir().mkpath(tempRoot.path() + "/other");
    const QString other = tempRoot.path() + "/other/x.zorvan";
    QFile(other).open(QIODevice::WriteOnly);
    // The file from the other folder stays in the list, but the stored folder follows the later
    // Add.
    add(other);
    add(a);
    EXPECT_EQ(value("Path_Object"), RegValue::fromText(tempRoot.path() + "/projects/"));
}

TEST_F(RecentFilesTest, EmptyPathIsNotRemembered)
{
    add(QString());
    // An empty path is turned away before anything is written, so not even the key is created.
    EXPECT_FALSE(store->keyExists(RegScope::CurrentUser, kKey));
}

TEST_F(RecentFilesTest, ListPersistsInTheFileStore)
{
    const QString ini = tempRoot.path() + "/config/Kelmar/registry.ini";
    const QString a = file("a.zorvan"), b = file("b.zorvan");
    SetSettingsStore(MakeIniSettingsStore(ini, {}));
    add(a);
    add(b);
    // A second store is opened on the same file, so the list below comes from the disk and not
    // from the memory of the first one.
    SetSettingsStore(MakeIniSettingsStore(ini, {}));
    EXPECT_EQ(load(), (QStringList {b, a}));
}

} // namespace

// Each write saves the settings file anew: adding the file that already heads the list
// writes nothing, and moving one up writes only the positions that change.
TEST_F(RecentFilesTest, OnlyChangedPositionsAreWritten)
{
    // Wraps the environment's store and passes the writes on, so load() sees the result while the
    // wrapper notes which values changed.
    zorvan::test::CountingSettingsStore counting(*store);
    THistoryFilesListStrategyReg history(&counting);
    const QString a = file("a.zorvan");
    const QString b = file("b.zorvan");
    const QString c = file("c.zorvan");
    for (const QString& path : {c, b, a})
        history.Add(path, kHistoryFilesMaxIndex);
    ASSERT_EQ(load(), (QStringList {a, b, c}));

    struct Case {
        QString added;
        QStringList written;
        QStringList list;
    };
    // The steps continue from a, b, c. Moving b up swaps the first two positions and leaves File2
    // alone; moving c up from the end shifts all three. Path_Object is absent from the notes
    // because the files share one folder.
    for (const Case& step : {Case {a, {}, {a, b, c}}, Case {b, {"File0", "File1"}, {b, a, c}},
             Case {c, {"File0", "File1", "File2"}, {c, b, a}}, Case {c, {}, {c, b, a}}}) {
        SCOPED_TRACE(step.added.toStdString());
        counting.changed.clear();
        history.Add(step.added, kHistoryFilesMaxIndex);
        EXPECT_EQ(counting.changed, step.written);
        EXPECT_EQ(load(), step.list);
    }

    // A file gone from the disk drops out, and its position past the end is removed.
    QFile::remove(b);
    counting.changed.clear();
    history.Add(c, kHistoryFilesMaxIndex);
    // The store held c, b, a. Without b the list is c, a: File0 already fits, File1 changes from b
    // to a, and File2 is removed, which the wrapper notes with a minus sign.
    EXPECT_EQ(counting.changed, (QStringList {"File1", "-File2"}));
    EXPECT_EQ(load(), (QStringList {c, a}));
    EXPECT_FALSE(value("File2").has_value());
}
