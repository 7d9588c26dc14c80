/*
 * Converts between QString and the caller's fixed-size code page 1251 buffers, and tells
 * beforehand whether a text survives that conversion.
 */
#include "dravex/buffer_text.h"

#include "platform/codepage.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace dravex {

QString ReadBufferText(const char* aBuffer, std::size_t aCapacity)
{
    if (aBuffer == nullptr || aCapacity == 0)
        return QString();
    const std::size_t length = strnlen(aBuffer, aCapacity);
    return zorvan::FromCp1251(QByteArray(aBuffer, static_cast<qsizetype>(length)));
}

void WriteBufferText(char* aBuffer, std::size_t aCapacity, const QString& aText)
{
    if (aBuffer == nullptr || aCapacity == 0)
        return;
    const QByteArray bytes = zorvan::ToCp1251(aText);
    // The zero capacity was turned away above, so the subtraction cannot wrap; with capacity 250,
    // a 300-byte text keeps 249 bytes and its zero lands at index 249.
    const std::size_t length = std::min(static_cast<std::size_t>(bytes.size()), aCapacity - 1);
    std::memcpy(aBuffer, bytes.constData(), length);
    aBuffer[length] = '\0';
}

bool FitsCp1251(const QString& aText)
{
    return zorvan::FromCp1251(zorvan::ToCp1251(aText)) == aText;
}

} // namespace dravex
