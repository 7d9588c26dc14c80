// The bounds-checked reader under the older formats.
#include <gtest/gtest.h>

#include <cmath>

#include "model/exception.h"
#include "platform/codepage.h"
#include "storage/legacy/byte_reader.h"

namespace {

using zorvan::storage::legacy::TByteReader;

// Takes int because values such as 0xFE do not fit a signed char inside braces; the cast keeps the
// low eight bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

TEST(ByteReader, IntegersAreLittleEndian)
{
    // Twenty-one bytes for fields of 1, 2, 2, 4, 4 and 8, so AtEnd at the bottom also proves the
    // widths. The bytes 34 12 must read as 0x1234.
    const QByteArray bytes = Bytes({0x01, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F});
    TByteReader reader(bytes);
    EXPECT_EQ(reader.U8(), 1);
    EXPECT_EQ(reader.U16(), 0x1234);
    EXPECT_EQ(reader.I16(), -2);
    EXPECT_EQ(reader.U32(), 0x12345678u);
    EXPECT_EQ(reader.I32(), -1);
    EXPECT_EQ(reader.Double(), 1.5);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ByteReader, Real48)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        double value;
    };
    // The first byte is the exponent plus 129, the top bit of the last byte is the sign, and the
    // other 39 bits are a fraction after an implied 1. For 0x82 and 0xA0 that is -(1 + 0.25) *
    // 2^(130 - 129) = -2.5.
    const Case cases[] = {
        {"one", Bytes({0x81, 0, 0, 0, 0, 0}), 1.0},
        {"a half", Bytes({0x80, 0, 0, 0, 0, 0}), 0.5},
        {"minus two and a half", Bytes({0x82, 0, 0, 0, 0, 0xA0}), -2.5},
        // 0.1 has no exact form; its nearest 39-bit mantissa rounds up.
        {"one tenth", Bytes({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}), std::ldexp(double(0xCCCCCCCCCDll), -43)},
        {"exponent zero is zero whatever follows", Bytes({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0.0},
        {"the largest", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), std::ldexp(2.0 - std::ldexp(1.0, -39), 126)},
        {"the lowest mantissa bit", Bytes({0x81, 0x01, 0, 0, 0, 0}), 1.0 + std::ldexp(1.0, -39)},
    };
    for (const Case& c : cases) {
        TByteReader reader(c.bytes);
        EXPECT_DOUBLE_EQ(reader.Real48(), c.value) << c.what;
        EXPECT_TRUE(reader.AtEnd()) << c.what;
    }
}

TEST(ByteReader, TextsInCodePage1251)
{
    const QByteArray word = zorvan::ToCp1251(QStringLiteral("Этаж"));
    QByteArray bytes = QByteArray(1, char(word.size())) + word; // a short string
    // The field takes 1 + 10 bytes whatever the length byte says, so the unused tail must be
    // skipped for the next read to line up.
    bytes += QByteArray(1, 2) + word + QByteArray(6, 'x'); // string[10] holding two letters
    bytes += word + QByteArray(1, '\0') + "zz"; // a zero-ended text in 7 bytes
    // A length of 200 in a field of three is cut to the capacity and does not fail.
    bytes += QByteArray(1, char(200)) + "abc"; // string[3] with a damaged length
    TByteReader reader(bytes);
    EXPECT_EQ(reader.ShortString(), QStringLiteral("Этаж"));
    EXPECT_EQ(reader.ShortString(10), QStringLiteral("Эт"));
    EXPECT_EQ(reader.Cp1251(7), QStringLiteral("Этаж"));
    EXPECT_EQ(reader.ShortString(3), QStringLiteral("abc"));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ByteReader, NothingIsReadPastTheEnd)
{
    // Five bytes in all: the first, read as a length, promises five characters where four remain.
    const QByteArray bytes = Bytes({0x05, 'a', 'b', 0x01, 0x02});
    const auto throwsAt = [&bytes](const char* what, auto read, qsizetype skipFirst) {
        TByteReader reader(bytes);
        reader.Skip(skipFirst);
        EXPECT_THROW(read(reader), EZorvanException) << what;
        // A reader that moved before it checked would fail here, even though it threw.
        EXPECT_EQ(reader.Pos(), skipFirst) << what << ": a failed read moves nothing";
    };
    throwsAt(
        "short string longer than the rest", [](TByteReader& r) { r.ShortString(); }, 0);
    throwsAt(
        "fixed field past the end", [](TByteReader& r) { r.ShortString(10); }, 0);
    throwsAt(
        "integer across the end", [](TByteReader& r) { r.U32(); }, 3);
    throwsAt(
        "real across the end", [](TByteReader& r) { r.Real48(); }, 0);
    throwsAt(
        "byte at the end", [](TByteReader& r) { r.U8(); }, 5);
    throwsAt(
        "negative count", [](TByteReader& r) { r.Bytes(-1); }, 0);
    throwsAt(
        "negative capacity", [](TByteReader& r) { r.ShortString(-1); }, 0);
    throwsAt(
        "seek past the end", [](TByteReader& r) { r.Seek(6); }, 0);

    TByteReader reader(bytes);
    // The position just past the last byte is valid, and so is reading zero bytes there; Seek(6)
    // above is the first that fails.
    reader.Seek(5);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Bytes(0).size(), 0);
    try {
        reader.U8();
    } catch (const EZorvanException& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("повреждён или обрезан"))) << error.message().toStdString();
    }
}

} // namespace
