// Code page 1251 texts of the older files.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <ostream>

#include "platform/codepage.h"

// Readable failure output: gtest finds these through the argument's namespace.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// Bytes are shown as hex because they are not valid UTF-8: "Пр" in this code page prints as "bytes
// cf f0".
[[maybe_unused]] static void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << "bytes " << bytes.toHex(' ').toStdString();
}

namespace zorvan {
namespace {

QString Str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(Codepage, CyrillicBytes)
{
    // The letters А to я run without a gap from C0 to FF. П is the sixteenth, so it is C0 + 15 =
    // CF.
    EXPECT_EQ(ToCp1251(Str("П")), QByteArray("\xCF"));
    EXPECT_EQ(ToCp1251(Str("Привет")), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"));
    // These four lie outside that run, so arithmetic on the letter's position would get them
    // wrong.
    EXPECT_EQ(ToCp1251(Str("ёЁ№€")), QByteArray("\xB8\xA8\xB9\x88"));
    EXPECT_EQ(ToCp1251(Str("abc 123")), QByteArray("abc 123"));
    EXPECT_EQ(ToCp1251(QString()), QByteArray());
    EXPECT_EQ(FromCp1251(QByteArray("\xCF")), Str("П"));
    EXPECT_EQ(FromCp1251(QByteArray("\xC0\xFF")), Str("Ая"));
}

TEST(Codepage, RoundTrip)
{
    const char* texts[] = {
        "Привет, мир!",
        "Жилая комната 1.01 — ёлка, ЁЛКА, № 5",
        "Наружная стена НС-1 (кирпич 510 мм)",
        "",
    };
    for (const char* text : texts) {
        EXPECT_EQ(FromCp1251(ToCp1251(Str(text))), Str(text)) << text;
    }
    // Every byte reads as one character and writes back as itself.
    QByteArray all;
    // The range takes in the zero byte and 0x98, which the code page leaves unassigned; each must
    // still decode to a distinct character for the bytes to come back equal.
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    const QString decoded = FromCp1251(all);
    EXPECT_EQ(decoded.size(), 256);
    EXPECT_EQ(ToCp1251(decoded), all);
}

TEST(Codepage, MissingCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(ToCp1251(Str("a中b")), QByteArray("a?b"));
    // The emoji is two UTF-16 units in a QString but one character, so it gives one question mark,
    // not two.
    EXPECT_EQ(ToCp1251(Str("😀П")), QByteArray("?\xCF"));
    EXPECT_EQ(ToCp1251(QString(QChar(0xD800)) + "x"), QByteArray("?x")); // lone surrogate
    // 0x1A is the ASCII substitute character; as real input it must pass through and not be taken
    // for a failed conversion.
    EXPECT_EQ(ToCp1251(QString(QChar(0x1A))), QByteArray("\x1A"));
}

TEST(Codepage, ZeroTerminated)
{
    // The explicit length keeps the zero and the tail in the array; without it the constructor
    // would stop at the zero itself.
    EXPECT_EQ(FromCp1251Z(QByteArray("\xCF\xF0\0xyz", 6)), Str("Пр"));
    EXPECT_EQ(FromCp1251Z(QByteArray("\0abc", 4)), QString());
    // With no zero byte the text runs to the end of the array.
    EXPECT_EQ(FromCp1251Z(QByteArray("\xCF\xF0")), Str("Пр"));
    EXPECT_EQ(FromCp1251Z(QByteArray()), QString());
    // The plain form keeps zero bytes.
    EXPECT_EQ(FromCp1251(QByteArray("a\0b", 3)).size(), 3);
}

} // namespace
} // namespace zorvan
