#pragma once
// Bounds-checked reading of the older binary and text formats. Every read checks the
// bytes left first; a read past the end raises EZorvanException saying where the file
// ends, so a damaged or cut-off file fails cleanly instead of reading beyond its bytes.
// Integers are little-endian; texts are code page 1251.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace zorvan::storage::legacy {

class TByteReader {
public:
    explicit TByteReader(QByteArrayView aBytes)
        : m_bytes(aBytes)
    {
    }

    qsizetype Size() const { return m_bytes.size(); }
    qsizetype Pos() const { return m_pos; }
    qsizetype Left() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }

    // Moves to an absolute position (at most the end).
    void Seek(qsizetype aPos);
    void Skip(qsizetype aCount);
    QByteArrayView Bytes(qsizetype aCount);

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int16_t I16();
    std::int32_t I32();
    std::int64_t I64();
    double Double(); // 8 bytes, IEEE 754
    float Single(); // 4 bytes, IEEE 754
    // The 6-byte real of the older Pascal compilers.
    double Real48();

    // A text of aCount bytes in code page 1251, cut at its first zero byte.
    QString Cp1251(qsizetype aCount);
    // A short string: one length byte, then that many bytes of code page 1251 text.
    QString ShortString();
    // A short string in a field of fixed size: the length byte and aCapacity bytes
    // always taken; a length beyond the capacity is a damaged field and is cut to it.
    QString ShortString(int aCapacity);

    // The 6-byte real from its bytes: exponent byte first (bias 129; 0 means zero), a
    // 39-bit mantissa with its leading one implied, the sign in the top bit of the last
    // byte.
    static double DecodeReal48(const std::uint8_t aBytes[6]);

private:
    void need(qsizetype aCount) const;
    template <typename T> T little();

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

} // namespace zorvan::storage::legacy
