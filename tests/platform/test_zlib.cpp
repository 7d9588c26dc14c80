// zlib streams of the project and block files.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <ostream>
#include <random>
#include <utility>

#include "platform/zlib_stream.h"

[[maybe_unused]] static void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << "bytes " << bytes.toHex(' ').toStdString();
}

namespace zorvan {
namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// The exact bytes another zlib writes with the same settings (zlib header, window 15,
// memory level 8, default strategy): files must stay readable both ways.
TEST(Zlib, CompressesToTheExactBytesOfTheFileFormat)
{
    EXPECT_EQ(ZlibCompress("abc", CompressionLevel::Fastest), Hex("78014b4c4a0600024d0127"));
    EXPECT_EQ(ZlibCompress("abc", CompressionLevel::None), Hex("7801010300fcff616263024d0127"));
    EXPECT_EQ(ZlibCompress("abc", CompressionLevel::Default), Hex("789c4b4c4a0600024d0127"));
    EXPECT_EQ(ZlibCompress("abc", CompressionLevel::Maximum), Hex("78da4b4c4a0600024d0127"));
    const QByteArray text = QString::fromUtf8("Зорван: теплопотери, теплопотери, теплопотери").toUtf8();
    EXPECT_EQ(ZlibCompress(text),
        Hex("7801bb30fdc2be8b0d17365dd87061af95c2c5a60b5b2fecbfb0fbc23e20b90fc403caedd021511c00b1023ab2"));
}

// Fed piece by piece, in pieces of any size, the stream is the one-piece stream byte
// for byte: a file saved while its document is written is the file saved at once.
TEST(Zlib, CompressorInPiecesGivesTheOnePieceStream)
{
    std::mt19937 random(7);
    QByteArray text;
    // Repetitive and random parts, long enough for several deflate blocks.
    while (text.size() < 3 * 1024 * 1024) {
        if (random() % 3 == 0) {
            for (int i = 0; i < 200; ++i)
                text.append(static_cast<char>(random() % 256));
        } else {
            text.append("<Pomeshenie n=\"" + QByteArray::number(random() % 1000) + "\" Name=\"Жилая комната\"/>");
        }
    }
    for (const CompressionLevel level :
        {CompressionLevel::Fastest, CompressionLevel::Default, CompressionLevel::None}) {
        const QByteArray whole = ZlibCompress(text, level);
        for (const qsizetype piece : {qsizetype(1000), qsizetype(64 * 1024), qsizetype(100003)}) {
            ZlibCompressor compressor(level);
            for (qsizetype at = 0; at < text.size(); at += piece)
                compressor.Write(text.constData() + at, std::min(piece, text.size() - at));
            EXPECT_EQ(compressor.Finish() == whole, true) << "level " << static_cast<int>(level) << " piece " << piece;
        }
    }
    ZlibCompressor empty;
    EXPECT_EQ(empty.Finish(), ZlibCompress(QByteArray()));
    EXPECT_THROW(empty.Write("a", 1), ZlibError);
}

TEST(Zlib, RoundTrips)
{
    QByteArray large;
    for (int i = 0; i < 200000; ++i)
        large.append(char(i * 7919 % 251));
    for (const QByteArray& data : {QByteArray(), QByteArray("abc"), QByteArray(300000, '\0'), large}) {
        for (CompressionLevel level :
            {CompressionLevel::None, CompressionLevel::Fastest, CompressionLevel::Default, CompressionLevel::Maximum}) {
            const QByteArray packed = ZlibCompress(data, level);
            ASSERT_GE(packed.size(), 2);
            EXPECT_EQ(quint8(packed[0]), 0x78);
            EXPECT_EQ(ZlibInflate(packed), data);
        }
    }
}

TEST(Zlib, BadTruncatedAndEmptyDataRaise)
{
    const QByteArray packed = ZlibCompress(QByteArray(5000, 'x') + "tail");
    EXPECT_THROW(ZlibInflate(QByteArray()), ZlibError);
    EXPECT_THROW(ZlibInflate("abc"), ZlibError);
    EXPECT_THROW(ZlibInflate(QByteArray("PK\x03\x04", 4) + packed), ZlibError);
    for (qsizetype cut : {qsizetype(1), qsizetype(2), packed.size() / 2, packed.size() - 1})
        EXPECT_THROW(ZlibInflate(packed.left(cut)), ZlibError) << "cut at " << cut;
    // A damaged checksum is damaged data.
    QByteArray damaged = packed;
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x55);
    EXPECT_THROW(ZlibInflate(damaged), ZlibError);
    // Raw deflate without the zlib header is not the file format.
    EXPECT_THROW(ZlibInflate(packed.mid(2, packed.size() - 6)), ZlibError);
}

TEST(Zlib, ErrorsSpeakRussian)
{
    const QByteArray packed = ZlibCompress(QByteArray(5000, 'x'));
    QByteArray damaged = packed;
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x55);
    struct Case {
        QByteArray data;
        const char* reason;
    } const cases[] = {
        {"not zlib at all", "неверный заголовок сжатых данных"},
        {damaged, "контрольная сумма данных не сходится"},
    };
    for (const Case& c : cases) {
        try {
            ZlibInflate(c.data);
            ADD_FAILURE() << "no error for " << c.reason;
        } catch (const ZlibError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8("Данные"))) << error.what();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason))) << error.what();
            // Nothing of zlib's own English texts reaches the user.
            EXPECT_FALSE(error.message().contains(QStringLiteral("check"))) << error.what();
        }
    }
}

TEST(Zlib, InflationStopsAtTheCap)
{
    // A kilobyte that would inflate to a megabyte.
    const QByteArray bomb = ZlibCompress(QByteArray(1 << 20, '\0'), CompressionLevel::Maximum);
    ASSERT_LT(bomb.size(), 2048);
    EXPECT_THROW(ZlibInflate(bomb, 1000), ZlibError);
    EXPECT_THROW(ZlibInflate(bomb, (1 << 20) - 1), ZlibError);
    EXPECT_EQ(ZlibInflate(bomb, 1 << 20).size(), 1 << 20);
    // The cap is named as a user reads a size.
    for (const auto& [cap, named] : {std::pair {1000, "1000 байт"}, std::pair {1 << 19, "512 КиБ"}}) {
        try {
            ZlibInflate(bomb, cap);
            ADD_FAILURE() << cap;
        } catch (const ZlibError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("больше допустимых ") + QString::fromUtf8(named)))
                << error.what();
        }
    }
}

TEST(Zlib, BytesAfterTheStreamAreIgnored)
{
    EXPECT_EQ(ZlibInflate(ZlibCompress("abc") + "trailing"), QByteArray("abc"));
}

} // namespace
} // namespace zorvan
