#pragma once
// Generators of the older project formats for the tests: a byte builder that writes
// what the binary formats hold (little-endian integers, IEEE and six-byte reals, short
// strings in their fields, code page 1251 texts) and remembers where each record ends,
// and one fixture per format with two or three floors, rooms with enclosures and
// openings, floor zones, constructions and the climate values the format carries.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/codepage.h"

namespace zorvan::test {

class TByteBuilder {
public:
    QByteArray bytes;
    // Where each record ends, and the ends of the optional parts that a record may
    // stop after; a file cut there is a complete shorter file.
    std::vector<qsizetype> ends;

    TByteBuilder& u8(int v)
    {
        bytes.append(static_cast<char>(v));
        return *this;
    }
    TByteBuilder& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    TByteBuilder& i32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        return u16(int(u & 0xFFFF)).u16(int(u >> 16));
    }
    TByteBuilder& u64(std::uint64_t v)
    {
        return i32(static_cast<std::int32_t>(v & 0xFFFFFFFFu)).i32(static_cast<std::int32_t>(v >> 32));
    }
    TByteBuilder& f32(float v) { return i32(std::bit_cast<std::int32_t>(v)); }
    TByteBuilder& f64(double v) { return u64(std::bit_cast<std::uint64_t>(v)); }
    TByteBuilder& zeros(int n)
    {
        bytes.append(QByteArray(n, '\0'));
        return *this;
    }
    TByteBuilder& raw(const QByteArray& b)
    {
        bytes.append(b);
        return *this;
    }
    // The six-byte real: exponent byte (bias 129), 39-bit fraction below an implied
    // one, least significant byte first, sign in the top bit of the last byte.
    TByteBuilder& r48(double v)
    {
        if (v == 0)
            return zeros(6);
        int exponent = 0;
        const double mantissa = std::frexp(std::fabs(v), &exponent); // [0.5, 1)
        auto fraction = static_cast<std::uint64_t>(std::llround((mantissa * 2 - 1) * std::ldexp(1.0, 39)));
        exponent += 128;
        if (fraction >> 39) {
            fraction = 0;
            ++exponent;
        }
        u8(exponent);
        for (int i = 0; i < 5; ++i) {
            int byte = int((fraction >> (8 * i)) & 0xFF);
            if (i == 4 && v < 0)
                byte |= 0x80;
            u8(byte);
        }
        return *this;
    }
    // A short string in a field of aCapacity characters: count byte, text, filler.
    TByteBuilder& shortString(const QString& text, int aCapacity)
    {
        const QByteArray encoded = ToCp1251(text).left(aCapacity);
        u8(int(encoded.size()));
        raw(encoded);
        return zeros(aCapacity - int(encoded.size()));
    }
    // The text field of the "2008" format: an int32 size, then a short string in it.
    TByteBuilder& text(const QString& text)
    {
        const QByteArray encoded = ToCp1251(text);
        i32(int(encoded.size()) + 1);
        u8(int(encoded.size()));
        return raw(encoded);
    }
    // The 60 header bytes: a count byte and the signature text.
    TByteBuilder& header(const char* signature)
    {
        const QByteArray text(signature);
        u8(int(text.size()));
        raw(text);
        zeros(59 - int(text.size()));
        return end();
    }
    TByteBuilder& end()
    {
        ends.push_back(bytes.size());
        return *this;
    }
};

// ---- PRO ----------------------------------------------------------------------------

// A line of fields: field i holds values[i], the others are empty, and a colon closes
// the last one.
inline QString ProLine(const std::map<int, QString>& values)
{
    const int count = values.empty() ? 0 : values.rbegin()->first + 1;
    QStringList fields;
    for (int i = 0; i < count; ++i) {
        const auto it = values.find(i);
        fields << (it == values.end() ? QString() : it->second);
    }
    return fields.join(QLatin1Char(':')) + QLatin1Char(':');
}

// An element line: code, orientation, count, sizes, kind flag ("0" plain, "1" opening),
// resistance and added-loss factor.
inline QString ProElement(const QString& code, const QString& orientation, const QString& count, const QString& a,
    const QString& b, const QString& flag, const QString& resistance, const QString& popKoef)
{
    return ProLine({{0, QStringLiteral("E")}, {1, code}, {2, orientation}, {3, count}, {4, a}, {5, b}, {7, flag},
        {8, resistance}, {9, popKoef}});
}

// Three floors (heights 3, 2.8, 3): two rooms with walls, openings, floors on the
// ground and unknown elements, tables of windows, walls and heat-transfer values.
inline QStringList ProFixtureLines()
{
    return {
        QStringLiteral("[PROJEKT] Export"),
        QStringLiteral("[KWERTTAB]"),
        QStringLiteral("5:KW:Окно ПВХ двухкамерное:20:-26::0:0:0:0:0:"),
        QStringLiteral("[ENDE_KWERTTAB]"),
        QStringLiteral("[AFVTAB]"),
        QStringLiteral("1:Окно 1500х1200:1.5:1.2:2.7:1:1:1:1:"),
        QStringLiteral("[ENDE_AFVTAB]"),
        QStringLiteral("[ATVTAB]"),
        QStringLiteral("[ENDE_ATVTAB]"),
        QStringLiteral("[AWVTAB]"),
        QStringLiteral("12:Стена кирпичная 510:6:3:0.8:1:1:"),
        QStringLiteral("12:Стена другая:1:1:1:1:1:"), // the first row of a key counts
        QStringLiteral("[ENDE_AWVTAB]"),
        QStringLiteral("[PROJEKTDATEN]"),
        ProLine({{0, QStringLiteral("KOPFDATEN")}, {5, QStringLiteral("-26")}, {19, QStringLiteral("Тверь")},
            {22, QStringLiteral("0")}, {28, QStringLiteral("4.5")}}),
        QStringLiteral("[ENDE_PROJEKTDATEN]"),
        QStringLiteral("[GESCHOSS]"),
        QStringLiteral(":1:EG:3:"),
        // Elements before any room are skipped.
        QStringLiteral("[RAUMBAUTEILE]"),
        ProElement("AW012", "С", "", "9", "3", "0", "2.1", "0.1"),
        QStringLiteral("[ENDE_RAUMBAUTEILE]"),
        QStringLiteral("[RAUM]"),
        QStringLiteral(":101:Жилая комната:20:18.5:"),
        QStringLiteral("[RAUMBAUTEILE]"),
        ProElement("AF001", "С", "2", "", "", "1", "K05", "0.1"),
        ProElement("AT003", "С", "1", "0.9", "2.1", "1", "0.005", "0.1"),
        ProElement("IF002", "С", "1", "0.6", "0.6", "1", "", "0"),
        ProElement("AW012", "С", "", "9", "3", "", "2.1", "0.1"),
        ProElement("FB001", "Гор", "", "4", "5", "0", "3.5", "0"),
        ProElement("ER01", "Гор", "", "6", "2", "0", "2.1", "0"),
        ProElement("ERW02", "З", "", "6", "1", "0", "1.2", "0.05"),
        ProElement("XX", "В", "", "1", "1", "0", "", ""),
        QStringLiteral("[ENDE_RAUMBAUTEILE]"),
        QStringLiteral("[GESCHOSS]"),
        QStringLiteral(":2:OG:2.8:"),
        QStringLiteral("[RAUM]"),
        QStringLiteral(":201:Кухня:18:9.5:"),
        QStringLiteral("[RAUMBAUTEILE]"),
        ProElement("AW012", "Ю", "", "4", "3", "0", "2.1", "0.1"),
        ProElement("IW005", "", "", "3", "2.8", "0", "abc", "0"),
        ProElement("Z", "", "", "", "", "", "", ""),
        // After the end mark the lines are no elements.
        ProElement("AW012", "Ю", "", "4", "3", "0", "2.1", "0.1"),
        QStringLiteral("[ENDE_RAUMBAUTEILE]"),
        QStringLiteral("[GESCHOSS]"),
        QStringLiteral(":3:DG:3:"),
    };
}

inline QByteArray ProFile(const QStringList& lines)
{
    return ToCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// ---- "2008" -------------------------------------------------------------------------

// The climate block of both binary formats: short strings at fixed places.
inline void ClimateBlock(TByteBuilder& b, const QString& settlement)
{
    b.shortString(settlement, 30)
        .shortString(QStringLiteral("1000"), 13)
        .shortString(QStringLiteral("-29"), 13)
        .shortString(QStringLiteral("4,9"), 6)
        .shortString(QStringLiteral("218"), 6)
        .shortString(QStringLiteral("-3,5"), 6)
        .shortString(QStringLiteral("84"), 6)
        .shortString(QStringLiteral("abc"), 6) // no number: the default
        .shortString(QStringLiteral("21,6"), 6)
        .zeros(59);
}

inline TByteBuilder Arhiv2008Fixture()
{
    TByteBuilder b;
    b.header("Zorvan 2008");
    // A room before any floor is read by its layout and dropped.
    b.u8(112).text("999").text("ничья").f64(1).f64(1).f64(0).u16(0).text("").f64(0).f64(0).f64(0).f64(0);
    b.u8(122).text("Зона").f64(1).f64(1).f64(1).f64(0).u8(0).u8(0).u8(0);
    b.f32(1).f32(1).u8(0).u8(0).f32(0).f32(0).u8(0).end();
    b.u8(7).end(); // an unknown tag, skipped alone
    b.u8(51).i32(1).f64(1).f64(1).text("").f64(0).end(); // an opening without an enclosure

    b.u8(40).u8(2).f64(9.6).f64(0.15).u8('1').u8(0).f64(11.2).f64(12.5);
    ClimateBlock(b, QStringLiteral("Тверь"));
    b.i32(20).end();

    b.u8(101).i32(1).f64(0).text("Первый").end();
    b.u8(112).text("101").text("Жилая комната").f64(20).f64(18.5).f64(5).u16(2).text("Жилое");
    b.f64(0.5).f64(1.2).f64(2.7).f64(0.8);
    b.u8(122).text("Пол зона 1 по грунту").f64(2.1).f64(6).f64(2).f64(0.05);
    b.u8(122).text("Пол зона 2 по грунту").f64(4.3).f64(6).f64(2).f64(0);
    b.u8(0).u8(0);
    b.f32(6).f32(4).u8(1).u8(2).f32(0.1f).f32(0.04f).u8(1).end();
    b.u8(111).i32(3).f64(6).f64(3).text("С").f64(0.1).end();
    b.u8(51).i32(5).f64(1.5).f64(1.2).text("С").f64(0.1).end();
    b.u8(51).i32(5).f64(1.5).f64(1.2).text("С").f64(0.1).end();
    b.u8(111).i32(4).f64(4).f64(5).text("").f64(0).end();

    b.u8(101).i32(2).f64(3).text("Второй").end();
    b.u8(112).text("201").text("Кухня").f64(18).f64(9.5).f64(0).u16(2).text("");
    b.f64(0).f64(0).f64(2.7).f64(0);
    b.u8(0).u8(0).u8(0).u8(0).end();
    b.u8(111).i32(3).f64(4).f64(3).text("Ю").f64(0.1).end();
    b.u8(51).i32(5).f64(1.5).f64(1.2).text("Ю").f64(0.1).end();

    // The first form: thickness in 8 bytes; a comment of 300 bytes in two short strings.
    b.u8(107).i32(2);
    b.text("Стена кирпичная").i32(3).f64(2.1).f64(0).f64(6).f64(3);
    b.i32(300).u8(254).raw(QByteArray(254, 'a')).u8(44).raw(QByteArray(44, 'b'));
    b.i32(2);
    b.text("Кирпич").f32(0.7f).f32(510).f32(0);
    b.text("КОЭФ. однородности").f32(0.9f).f32(0).f32(0);
    b.text("Жилое").text("60,5").text("Жилые").text("21").text("Стена наружная").text("").text("");
    b.text("Перекрытие над подвалом").i32(4).f64(3.5).f64(0).f64(4).f64(5).text("").i32(0).end();
    // The second form: Tau and K; a number already taken gets the next free one.
    b.u8(114).i32(2);
    b.text("Окно ПВХ").i32(5).f64(0.54).f64(0.8).f64(1.85).f64(0.3).f64(1.5).f64(1.2).text("окно").i32(1);
    b.text("Стекло").f32(0.76f).f32(4);
    b.text("Жилое").text("нет").text("").text("").text("Окно").text("").text("");
    b.text("Перекрытие утеплённое").i32(4).f64(4).f64(0).f64(0).f64(0).f64(0).f64(0).text("").i32(0).end();
    return b;
}

// ---- "Zorvan32" ---------------------------------------------------------------------

inline TByteBuilder Zorvan32Fixture()
{
    TByteBuilder b;
    b.header("Zorvan32");
    // An enclosure before any room is read and dropped.
    b.u8('#').zeros(40).u8(1).r48(1).r48(1).shortString("", 2).r48(0).end();

    b.u8('!').shortString(QStringLiteral("Этаж № 1 отметка 0,00"), 39).end();
    // A full room with floor sizes: four zones.
    b.u8('*').u16(101).shortString(QStringLiteral("Жилая комната"), 20).r48(20).r48(18.5).u16(5);
    b.f64(2.7).f64(0.8).f32(0.5f);
    b.f32(6).f32(4).f32(6).f32(2).f32(2.1f).f32(6).f32(2).f32(4.3f).f32(6).f32(0).f32(8.6f).f32(0).f32(0).f32(14.2f);
    b.u8(1).u8(1).u8(2).u8(0).f32(0.1f).f32(0.04f);
    b.f64(1.2).u16(1).u16(0).f64(0).end();
    b.u8('#').zeros(40).u8(1).r48(6).r48(3).shortString(QStringLiteral("С"), 2).r48(0.1).end();
    b.u8('~').zeros(40).u8(2).r48(1.5).r48(1.2).shortString(QStringLiteral("С"), 2).r48(0.1).end();
    b.u8('~').zeros(40).u8(2).r48(1.5).r48(1.2).shortString(QStringLiteral("С"), 2).r48(0.1).end();
    // A short room keeps the rest of the last full one.
    b.u8('@').zeros(40).u16(102).shortString(QStringLiteral("Кухня"), 20).r48(18).r48(9.5).u16(0).end();
    b.u8('#').zeros(40).u8(3).r48(3).r48(4).shortString(QStringLiteral("Гор"), 2).r48(0).end();

    b.u8('!').shortString(QStringLiteral("Этаж № 2 отметка 3,30"), 39).end();
    // Floor sizes 0: no zones.
    b.u8('*').u16(201).shortString(QStringLiteral("Спальня"), 20).r48(20).r48(12).u16(0);
    b.f64(2.8).f64(0).f32(0).zeros(68).f64(0).u16(1).u16(0).f64(0).end();
    b.u8('#').zeros(40).u8(1).r48(4).r48(2.8).shortString(QStringLiteral("Ю"), 2).r48(0.1).end();

    // Short catalogue: highest index 2, three constructions numbered 0, 1, 2.
    b.u8('$').shortString(QStringLiteral("2"), 4);
    b.zeros(5)
        .shortString(QStringLiteral(" Стена наружная "), 39)
        .shortString(QStringLiteral("2,1"), 4)
        .shortString(QStringLiteral("0"), 4);
    b.zeros(5)
        .shortString(QStringLiteral("Окно"), 39)
        .shortString(QStringLiteral("0,54"), 4)
        .shortString(QStringLiteral("0,3"), 4);
    b.zeros(5)
        .shortString(QStringLiteral("Пол"), 39)
        .shortString(QStringLiteral(""), 4)
        .shortString(QStringLiteral("x"), 4);
    b.end();
    // Long form: one entry with two layer entries, the second a coefficient row.
    b.u8('&').shortString(QStringLiteral("0"), 4);
    b.shortString(QStringLiteral("Стена с утеплителем"), 255).f32(3.2f).f32(0).zeros(16).f64(6).f64(3);
    b.shortString(QStringLiteral("1"), 4);
    b.shortString(QStringLiteral("Минвата"), 255).f32(0.045f).f32(150);
    b.shortString(QStringLiteral("Коэф. однородности"), 255).f32(0.9f).f32(0);
    b.end();
    // Third form: no lengths, layer count 0.
    b.u8('^').shortString(QStringLiteral("0"), 4);
    b.shortString(QStringLiteral("Перегородка"), 255).f32(0.4f).f32(0).zeros(16);
    b.shortString(QStringLiteral("0"), 4).end();

    b.u8('%').u8(0).u8(2).r48(1000.7).r48(9.6).r48(-29.6).r48(4.5).zeros(12).r48(0.15).u8('3').zeros(2);
    b.r48(11.2).zeros(2).r48(0).zeros(6).end();
    ClimateBlock(b, QStringLiteral("Тверь"));
    b.end();
    b.zeros(4).end();
    return b;
}

} // namespace zorvan::test
