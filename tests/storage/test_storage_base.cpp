// The generic storage base: streams, reals from text, the exclusive-open test and
// the typed reader on the storage's current element.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/system_user.h"
#include "storage/storage_base.h"

// GoogleTest finds PrintTo through the argument's namespace, so the two overloads stand in the
// global one beside the Qt types and not in the unnamed namespace below.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// Hex keeps compressed bytes readable in a failure message.
[[maybe_unused]] static void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << "bytes " << bytes.toHex(' ').toStdString();
}

namespace {

struct TStored {
    double Value = 0;
};

// The smallest concrete storage: one element with one attribute.
class TStoredStorage : public TStorage<TStored> {
public:
    using TStorage::TStorage;

    // Empty because the tests call the helpers of the base directly and never store a whole
    // object.
    void Save(const QString&) override { }
    void Load(const QString&) override { }

    // A concrete reader points FAttrNode at the element it reads.
    void ReadFrom(const pugi::xml_node& element)
    {
        // The node has to be set before ReadAttr, which looks at this member. It is only a handle
        // into the parsed document, so the document must outlive the reads.
        FAttrNode = element;
        FData->Value = ReadAttr<double>("Value");
    }
    // Opens the typed reader to the tests. Strict raises on text that does not convert, Lenient
    // gives the zero value instead.
    template <class V> auto Read(const char* name, zorvan::xml::ReadMode mode = zorvan::xml::ReadMode::Strict) const
    {
        return ReadAttr<V>(name, mode);
    }
    void Point(const pugi::xml_node& element) { FAttrNode = element; }
};

QString Str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(StorageBase, KeepsItsObjectAndCommaSeparator)
{
    TStored stored;
    TStoredStorage storage(&stored);
    EXPECT_EQ(storage.FS, QLatin1Char(','));
    pugi::xml_document document;
    zorvan::xml::LoadDocument(document, QByteArray("<e Value=\"2,5\"/>"));
    storage.ReadFrom(document.child("e"));
    EXPECT_EQ(stored.Value, 2.5);
}

TEST(StorageBase, CompressesAndInflatesWholeStreams)
{
    TStored stored;
    TStoredStorage storage(&stored);

    QBuffer source;
    source.setData("abc");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    source.seek(2); // the whole content is taken, wherever the source stood
    QBuffer packed;
    ASSERT_TRUE(packed.open(QIODevice::ReadWrite));
    // Bytes already in the target show that output goes in at the current position and does not
    // overwrite from the start.
    packed.write("head");
    storage.ComressStream(source, packed, TCompressionLevel::Fastest);
    EXPECT_EQ(packed.pos(), packed.size());
    // The result is pinned byte for byte, so a change of compression level or stream format fails
    // here.
    EXPECT_EQ(packed.data(), QByteArray("head") + QByteArray::fromHex("78014b4c4a0600024d0127"));

    QBuffer zipped;
    zipped.setData(QByteArray::fromHex("78014b4c4a0600024d0127"));
    ASSERT_TRUE(zipped.open(QIODevice::ReadOnly));
    // Standing in the middle of the stream must not matter: inflating from byte 5 would fail, so
    // the source has to be rewound first.
    zipped.seek(5);
    QBuffer inflated;
    ASSERT_TRUE(inflated.open(QIODevice::ReadWrite));
    storage.DecompressStream(zipped, inflated);
    EXPECT_EQ(inflated.data(), QByteArray("abc"));
    EXPECT_EQ(inflated.pos(), 3);
}

TEST(StorageBase, AFailedStreamWriteSaysWhatToDoInRussian)
{
    // /dev/full refuses every write with "No space left on device", which used to reach
    // the user inside the Russian message.
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered, so that the refusal comes from the write itself and not from a later flush that
    // the storage would not see.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full here";
    TStored stored;
    TStoredStorage storage(&stored);
    QBuffer source;
    source.setData("abc");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    try {
        storage.ComressStream(source, full, TCompressionLevel::Fastest);
        ADD_FAILURE() << "a write onto a full device reported success";
    } catch (const zorvan::Exception& error) {
        // The message is compared whole, so system text added anywhere in it would fail the test.
        EXPECT_EQ(error.message(),
            QStringLiteral(
                "Не удалось записать поток данных: запись прервана. Проверьте, что на диске есть место, и повторите."));
    }
}

TEST(StorageBase, InflatingDamagedDataRaisesAndWritesNothing)
{
    TStored stored;
    TStoredStorage storage(&stored);
    const QByteArray packed = zorvan::ZlibCompress(QByteArray(4000, 'x'));
    // Three kinds of damage: no stream at all, a stream cut off halfway, and empty input. The
    // halved one begins correctly and breaks only later.
    for (const QByteArray& bad : {QByteArray("not zlib"), packed.left(packed.size() / 2), QByteArray()}) {
        QBuffer source;
        source.setData(bad);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QBuffer target;
        ASSERT_TRUE(target.open(QIODevice::ReadWrite));
        EXPECT_THROW(storage.DecompressStream(source, target), zorvan::ZlibError);
        // Since even the halved stream leaves nothing behind, the data must be inflated completely
        // before the first byte reaches the target.
        EXPECT_TRUE(target.data().isEmpty());
    }
}

// Failure comes back as 0, so a caller cannot tell "abc" from a real zero; VarIsDouble reports
// success separately. Blanks and an exponent are accepted: " -1,5E2 " is -1.5 times 100, or -150.
TEST(StorageBase, IsDoubleTakesEitherSeparatorButNoGrouping)
{
    TStored stored;
    const TStoredStorage storage(&stored);
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1.5", 1.5},
        {"1,5", 1.5},
        {" -1,5E2 ", -150},
        {"1.234,5", 0},
        {"1.234.5", 0}, // no "," in it: both points become "," and that is no number
        {"abc", 0},
        {"", 0},
        {"INF", std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storage.IsDouble(Str(c.text)), c.expected) << c.text;
}

TEST(StorageBase, VarIsDoubleIsTheXmlRule)
{
    double value = 0;
    EXPECT_TRUE(TStoredStorage::VarIsDouble(Str("2.5"), value));
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(TStoredStorage::VarIsDouble(QString(), value));
    EXPECT_FALSE(TStoredStorage::VarIsDouble(Str("1.234,5"), value));
}

TEST(StorageBase, CurrentUserNameIsThePlatformOne)
{
    QString name;
    QString expected;
    // The name depends on the machine, so both the result and the text are compared with the
    // platform call and not with a constant.
    EXPECT_EQ(TStoredStorage::GetCurrentUserName(name), zorvan::CurrentUserName(expected));
    EXPECT_EQ(name, expected);
}

TEST(StorageBase, TypedReaderOnTheCurrentElement)
{
    TStored stored;
    TStoredStorage storage(&stored);
    // No element yet: every read is the zero value.
    EXPECT_EQ(storage.Read<qint32>("Nomer"), 0);
    EXPECT_EQ(storage.Read<QString>("Name"), QString());

    pugi::xml_document document;
    zorvan::xml::LoadDocument(document,
        Str("<e Nomer=\"12\" Koef=\" 2,5 \" A=\"0.1\" Flag=\"TRUE\" Name=\"\" Bad=\"x\" W=\"65535\" B=\"255\"/>")
            .toUtf8());
    storage.Point(document.child("e"));
    EXPECT_EQ(storage.Read<qint32>("Nomer"), 12);
    // 2.5 is exact in single and double precision, so this line checks the comma and the blanks;
    // only 0.1 on the next line reveals a narrowing to single.
    EXPECT_EQ(storage.Read<float>("Koef"), 2.5);
    EXPECT_EQ(storage.Read<float>("A"), 0.1); // the double, not the single's 0.100000001...
    EXPECT_TRUE(storage.Read<bool>("Flag"));
    EXPECT_EQ(storage.Read<QString>("Name"), QString());
    EXPECT_EQ(storage.Read<quint16>("W"), 65535);
    EXPECT_EQ(storage.Read<quint8>("B"), 255);
    EXPECT_EQ(storage.Read<qint32>("Missing"), 0);
    // An attribute that is present but empty is not the same as a missing one: missing gives the
    // zero value, while empty text is an error for a type that cannot hold it.
    EXPECT_THROW(storage.Read<bool>("Name"), zorvan::xml::ConversionError);
    EXPECT_THROW(storage.Read<qint32>("Bad"), zorvan::xml::ConversionError);
    EXPECT_EQ(storage.Read<qint32>("Bad", zorvan::xml::ReadMode::Lenient), 0);

    // The class operation takes any element, a null one included.
    EXPECT_EQ(TStoredStorage::ReadAttribute<qint32>("Nomer", document.child("e")), 12);
    EXPECT_EQ(TStoredStorage::ReadAttribute<qint32>(Str("Nomer"), document.child("e")), 12);
    EXPECT_EQ(TStoredStorage::ReadAttribute<double>("Koef", pugi::xml_node()), 0.0);
}

// Whether a file may be opened for saving: missing, read-only (even for root, who may
// write anything), free, and held by another handle.
class FileIsReadyTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString MakeFile(const char* name)
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QFile file(path);
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(FileIsReadyTest, MissingFileOrFolderIsNotReady)
{
    EXPECT_FALSE(TStoredStorage::FileIsReady(folder.filePath("missing.zrv")));
    EXPECT_FALSE(TStoredStorage::FileIsReady(QString()));
    EXPECT_FALSE(TStoredStorage::FileIsReady(folder.path()));
}

TEST_F(FileIsReadyTest, FreeFileIsReadyAndStaysUnlocked)
{
    const QString path = MakeFile("проект.zrv");
    EXPECT_TRUE(TStoredStorage::FileIsReady(path));
    EXPECT_TRUE(TStoredStorage::FileIsReady(path)); // the test left no lock behind
}

TEST_F(FileIsReadyTest, ReadOnlyFileIsNotReady)
{
    const QString path = MakeFile("readonly.zrv");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)); // 0444
    // Root can open a 0444 file for writing, so the answer has to come from the permissions as
    // well, not from a trial open alone.
    EXPECT_FALSE(TStoredStorage::FileIsReady(path));
}

TEST_F(FileIsReadyTest, FileLockedByAnotherHandleIsNotReady)
{
    const QString path = MakeFile("locked.zrv");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An flock lock belongs to the open file description, so a second open conflicts with it even
    // within one process. That lets this test play the other program itself.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(TStoredStorage::FileIsReady(path));
    ::close(fd);
    // Closing the only descriptor released the lock, so the same file is free again.
    EXPECT_TRUE(TStoredStorage::FileIsReady(path));
}

} // namespace
