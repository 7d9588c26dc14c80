// The one atomic save: on a real full disk the old file stays byte for byte, a new file
// is not left behind half written, and the reason reaches the user in Russian.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>

#include "platform/atomic_save.h"
#include "support/small_disk.h"

namespace {

using zorvan::SaveError;
using zorvan::SaveFileAtomically;
using zorvan::test::SmallDisk;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

TEST(AtomicSave, OnAFullDiskTheOldFileStaysAndTheReasonIsGiven)
{
    SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why().toStdString();
    const QString path = disk.Path(QStringLiteral("project.zorvan"));
    const QByteArray old = Pattern(6000);
    SaveFileAtomically(path, old);
    ASSERT_TRUE(disk.Fill());

    // Smaller than a write buffer, and larger than one.
    for (const qsizetype size : {qsizetype(200), qsizetype(9000), qsizetype(300000)}) {
        SCOPED_TRACE(size);
        try {
            SaveFileAtomically(path, Pattern(size));
            ADD_FAILURE() << "a save onto a full disk reported success";
        } catch (const SaveError& error) {
            EXPECT_TRUE(error.PreviousKept());
            EXPECT_EQ(error.Reason(),
                QStringLiteral("на диске недостаточно места; освободите место или сохраните в другую папку"));
            EXPECT_EQ(error.KeptNote(), QStringLiteral(" Прежний файл не изменён."));
        }
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(disk.Entries(), (QStringList {QStringLiteral("filler"), QStringLiteral("project.zorvan")}))
            << "no temporary file is left behind";
    }

    // A new file: nothing was there, so nothing is said to be kept and nothing is left.
    const QString fresh = disk.Path(QStringLiteral("new.zorvan"));
    try {
        SaveFileAtomically(fresh, Pattern(200));
        ADD_FAILURE() << "a save onto a full disk reported success";
    } catch (const SaveError& error) {
        EXPECT_FALSE(error.PreviousKept());
        EXPECT_EQ(error.KeptNote(), QString());
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // Once there is room again the same save goes through.
    ASSERT_TRUE(QFile::remove(disk.Path(QStringLiteral("filler"))));
    SaveFileAtomically(path, Pattern(9000));
    EXPECT_EQ(ReadAll(path), Pattern(9000));
}

TEST(AtomicSave, ReplacesKeepingPermissionsAndLinks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("list.xml"));
    SaveFileAtomically(path, "first");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    SaveFileAtomically(path, "second");
    EXPECT_EQ(ReadAll(path), QByteArray("second"));
    EXPECT_EQ(QFile::permissions(path),
        QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::WriteOwner | QFileDevice::WriteUser
            | QFileDevice::ReadGroup);

    const QString link = folder.filePath(QStringLiteral("link.xml"));
    ASSERT_TRUE(QFile::link(path, link));
    SaveFileAtomically(link, "third");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(path), QByteArray("third"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// A save killed half-way leaves its hidden temporary copy; the next save into the folder
// removes the ones nobody has written for a minute, and nothing else.
TEST(AtomicSave, LeftoversOfKilledSavesAreRemovedBeforeTheNextSave)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto make = [&](const char* name, qint64 ageSeconds) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a project");
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    make(".~1x9ab3kz0q.tmp", 120); // killed two minutes ago
    make(".~3fz.tmp", 3600); // killed an hour ago
    make(".~7kq2m.tmp", 5); // a save in progress
    make(".~Other.tmp", 3600); // not a name the helper makes
    make("notes.tmp", 3600); // the user's own
    make(".~1x9ab3kz0q.tmp.bak", 3600); // the user's own
    SaveFileAtomically(folder.filePath(QStringLiteral("project.zorvan")), "saved");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
        (QStringList {".~1x9ab3kz0q.tmp.bak", ".~7kq2m.tmp", ".~Other.tmp", "notes.tmp", "project.zorvan"}));
}

TEST(AtomicSave, PathsThatCannotBeWrittenSayWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {folder.filePath(QStringLiteral("missing/file.xml")),
            QStringLiteral("папка не найдена; выберите существующую папку")},
        {folder.path(), QStringLiteral("под этим именем уже есть папка; выберите другое имя файла")},
        {folder.filePath(QStringLiteral("канал")),
            QStringLiteral("под этим именем уже есть не обычный файл (канал, устройство или сокет); выберите другое "
                           "имя файла")},
    };
    // A pipe used to be replaced by a file, silently.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("канал"))).constData(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            SaveFileAtomically(c.path, "x");
            ADD_FAILURE() << "no error";
        } catch (const SaveError& error) {
            EXPECT_EQ(error.Reason(), c.reason);
            EXPECT_FALSE(error.PreviousKept());
        }
    }
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(folder.filePath(QStringLiteral("канал"))).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is still there";
}

TEST(AtomicSave, NoSystemErrorReachesTheUserInEnglish)
{
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (int code = 0; code < 200; ++code) {
        const QString text = zorvan::SystemErrorText(code);
        EXPECT_FALSE(text.contains(latin)) << code << ": " << text.toStdString();
        EXPECT_FALSE(text.isEmpty()) << code;
    }
    EXPECT_EQ(zorvan::SystemErrorText(EROFS),
        QStringLiteral("диск доступен только для чтения; сохраните файл в другую папку"));
}

} // namespace
