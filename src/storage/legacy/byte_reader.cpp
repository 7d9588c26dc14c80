/*
 * Reads numbers and texts from a byte view by moving one position forward. The size wanted is
 * compared with the bytes left before the position moves, so a read that throws leaves the reader
 * where it was. Whole numbers and IEEE floats share little(), while texts are cut from views. The
 * bytes are not owned, so the caller's buffer must outlive the reader and the views from Bytes().
 */
#include "storage/legacy/byte_reader.h"

#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstring>

#include "model/exception.h"
#include "platform/codepage.h"

namespace zorvan::storage::legacy {

void TByteReader::need(qsizetype aCount) const
{
    // Comparing with Left() instead of adding to the position keeps a huge count from overflowing.
    if (aCount < 0 || aCount > Left())
        throw EZorvanException(QStringLiteral("файл повреждён или обрезан: в позиции %1 нужно %2 байт, а осталось %3. "
                                              "Откройте исходную копию файла.")
                                   .arg(m_pos)
                                   .arg(aCount)
                                   .arg(Left()));
}

void TByteReader::Seek(qsizetype aPos)
{
    // The end itself is allowed: Left() is then 0 and the next read of a byte throws.
    if (aPos < 0 || aPos > m_bytes.size())
        throw EZorvanException(QStringLiteral("файл повреждён: ссылка на позицию %1 за пределами файла длиной %2 байт.")
                                   .arg(aPos)
                                   .arg(m_bytes.size()));
    m_pos = aPos;
}

void TByteReader::Skip(qsizetype aCount)
{
    need(aCount);
    m_pos += aCount;
}

QByteArrayView TByteReader::Bytes(qsizetype aCount)
{
    need(aCount);
    const QByteArrayView part = m_bytes.sliced(m_pos, aCount);
    m_pos += aCount;
    return part;
}

template <typename T> T TByteReader::little()
{
    need(sizeof(T));
    T value = qFromLittleEndian<T>(m_bytes.data() + m_pos);
    m_pos += sizeof(T);
    return value;
}

std::uint8_t TByteReader::U8()
{
    return little<std::uint8_t>();
}

std::uint16_t TByteReader::U16()
{
    return little<std::uint16_t>();
}

std::uint32_t TByteReader::U32()
{
    return little<std::uint32_t>();
}

std::int16_t TByteReader::I16()
{
    return little<std::int16_t>();
}

std::int32_t TByteReader::I32()
{
    return little<std::int32_t>();
}

std::int64_t TByteReader::I64()
{
    return little<std::int64_t>();
}

double TByteReader::Double()
{
    // The integer is put in host byte order first, then its bits are taken over unchanged as a
    // double.
    return std::bit_cast<double>(little<std::uint64_t>());
}

float TByteReader::Single()
{
    return std::bit_cast<float>(little<std::uint32_t>());
}

double TByteReader::DecodeReal48(const std::uint8_t aBytes[6])
{
    const int exponent = aBytes[0];
    if (exponent == 0)
        return 0.0;
    std::uint64_t mantissa = aBytes[5] & 0x7F;
    for (int i = 4; i >= 1; --i)
        mantissa = (mantissa << 8) | aBytes[i];
    // Example: bytes 82 00 00 00 00 20 (hex) give exponent 130 and mantissa 2^37, so (1 + 0.25) *
    // 2^1 = 2.5.
    const double value = std::ldexp(1.0 + std::ldexp(static_cast<double>(mantissa), -39), exponent - 129);
    return (aBytes[5] & 0x80) ? -value : value;
}

double TByteReader::Real48()
{
    need(6);
    std::uint8_t bytes[6];
    std::memcpy(bytes, m_bytes.data() + m_pos, 6);
    m_pos += 6;
    return DecodeReal48(bytes);
}

QString TByteReader::Cp1251(qsizetype aCount)
{
    QByteArrayView text = Bytes(aCount);
    // Only the text is shortened; the position has already moved past all aCount bytes.
    if (const qsizetype zero = text.indexOf('\0'); zero >= 0)
        text = text.first(zero);
    return FromCp1251(text.toByteArray());
}

QString TByteReader::ShortString()
{
    // The length byte is only taken together with its text.
    need(1);
    const int length = static_cast<std::uint8_t>(m_bytes[m_pos]);
    need(1 + length);
    ++m_pos;
    return Cp1251(length);
}

QString TByteReader::ShortString(int aCapacity)
{
    // A negative capacity is passed on as it is so that need() rejects it; widening before adding
    // one avoids int overflow.
    need(aCapacity < 0 ? aCapacity : qsizetype(1) + aCapacity);
    const int length = static_cast<std::uint8_t>(m_bytes[m_pos]);
    ++m_pos;
    const QByteArrayView field = Bytes(aCapacity);
    // With capacity 30, a length byte of 40 yields 30 bytes. Zero bytes do not end the text here,
    // unlike in Cp1251().
    return FromCp1251(field.first(std::min(length, aCapacity)).toByteArray());
}

} // namespace zorvan::storage::legacy
