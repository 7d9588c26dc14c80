/*
 * Reads real files, links and pipes made in a temporary folder and checks what comes back: the
 * bytes, the kind of failure and the Russian reason shown to the user. The reader reports through
 * the returned FileRead and not by exceptions, so a case looks at Ok or failure first and then at
 * the bytes, which stay empty after a refusal. Whole-file reads treat their limit as a bound, head
 * reads as a length to take.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/file_read.h"
#include "support/address_limit.h"
#include "support/special_files.h"

using namespace zorvan;

namespace {

// The folder is made anew for each test and removed with it, so names can repeat between tests.
class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path(const QString& name) const { return folder.filePath(name); }
    // The QFile is closed on return, which flushes the bytes before the caller reads them. EXPECT
    // is used because ASSERT needs a function returning void.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir folder;
};

TEST_F(FileReadTest, ReadsWhatTheFileHoldsUpToTheCap)
{
    EXPECT_EQ(ReadRegularFile(write("empty", {}), 10).bytes, QByteArray());
    // The cap is inclusive: ten bytes pass under a cap of 10, while eleven are refused whole, with
    // no partial bytes handed over.
    const FileRead exact = ReadRegularFile(write("ten", "0123456789"), 10);
    EXPECT_TRUE(exact.Ok()) << exact.reason.toStdString();
    EXPECT_EQ(exact.bytes, "0123456789");
    const FileRead over = ReadRegularFile(write("eleven", "0123456789A"), 10);
    EXPECT_EQ(over.failure, FileReadFailure::TooLarge);
    EXPECT_TRUE(over.bytes.isEmpty());
    EXPECT_EQ(over.reason, QStringLiteral("файл больше 10 байт; выберите другой файл"));
    // The head of a longer file is no failure.
    const FileRead head = ReadRegularFileHead(path("eleven"), 4);
    EXPECT_TRUE(head.Ok());
    EXPECT_EQ(head.bytes, "0123");
}

TEST_F(FileReadTest, ASmallFileUnderAHugeCapTakesASmallBuffer)
{
    // The buffer follows the file: a 512 MiB cap must not reserve 512 MiB, which an
    // address-space limit of the process would refuse.
    const QString small = write("small", QByteArray(4400, 'x'));
    // Declared outside the block so that the limit is lifted before the checks run; they allocate
    // memory themselves.
    FileRead read;
    {
        // 256 MiB of address space is half the cap passed below, so reserving the cap up front
        // would fail.
        const test::AddressSpaceLimit limit(256ULL << 20);
        if (!limit.Active())
            GTEST_SKIP() << "the address space cannot be limited here (sanitizers)";
        read = ReadRegularFile(small, qint64(512) << 20);
    }
    EXPECT_TRUE(read.Ok());
    EXPECT_EQ(read.bytes.size(), 4400);
    EXPECT_LT(read.bytes.capacity(), 64 * 1024) << "the buffer follows the file, not the cap";
}

TEST_F(FileReadTest, OnlyRegularFilesAreReadAndNothingBlocks)
{
    const QString pipe = path("pipe");
    const QString zero = path("zero");
    const QString dangling = path("dangling");
    ASSERT_TRUE(test::MakePipe(pipe));
    ASSERT_TRUE(test::MakeZeroLink(zero));
    // The link's target is not created. Such a link is reported apart from a missing name, since
    // the link itself exists.
    ASSERT_TRUE(QFile::link(path("gone"), dangling));
    const struct {
        QString path;
        FileReadFailure failure;
        const char* reason;
    } cases[] = {
        {pipe, FileReadFailure::NotRegular, "это не обычный файл (канал, устройство или сокет); выберите обычный файл"},
        {zero, FileReadFailure::NotRegular, "это не обычный файл (канал, устройство или сокет); выберите обычный файл"},
        {folder.path(), FileReadFailure::Folder, "это папка, а не файл; выберите файл"},
        {path("nowhere"), FileReadFailure::NotFound, "файл не найден; проверьте имя файла и папку"},
        {dangling, FileReadFailure::NotRegular, "это ссылка на несуществующий файл; выберите сам файл"},
    };
    for (const auto& c : cases) {
        // Both ways of reading must refuse alike, before any data is taken.
        for (const bool head : {false, true}) {
            FileRead read;
            // Opening a pipe that has no writer normally blocks, so the call is run through a
            // helper and its return is itself checked.
            EXPECT_TRUE(test::ReturnsOnPipe(pipe, [&] {
                read = head ? ReadRegularFileHead(c.path, 64) : ReadRegularFile(c.path, 1 << 20);
            })) << c.path.toStdString();
            EXPECT_EQ(read.failure, c.failure) << c.path.toStdString();
            EXPECT_EQ(read.reason, QString::fromUtf8(c.reason)) << c.path.toStdString();
            EXPECT_TRUE(read.bytes.isEmpty());
        }
    }
}

TEST_F(FileReadTest, AnUnreadableFileSaysWhy)
{
    const QString locked = write("locked", "x");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    // The owner keeps just the right to write, but root passes over permissions and would read the
    // file anyway.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file: permissions cannot refuse it";
    const FileRead read = ReadRegularFile(locked, 10);
    EXPECT_EQ(read.failure, FileReadFailure::CannotOpen);
    EXPECT_EQ(read.reason, QStringLiteral("нет прав на чтение файла; проверьте права доступа к файлу"));
}

TEST(ByteSizeText, NamesTheUnit)
{
    // Whole multiples take the larger unit: 64 << 20 is 67108864 bytes, shown as 64 MiB. 1000 is
    // not a multiple of 1024, so it stays in bytes.
    EXPECT_EQ(ByteSizeText(64 << 20), QStringLiteral("64 МиБ"));
    EXPECT_EQ(ByteSizeText(512 << 10), QStringLiteral("512 КиБ"));
    EXPECT_EQ(ByteSizeText(1000), QStringLiteral("1000 байт"));
}

} // namespace
