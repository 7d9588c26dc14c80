// Number texts arrive from files and settings written by other programs: the
// parsers and the code-page decoder must take any bytes without crashing.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/codepage.h"
#include "platform/text_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& text : {QString::fromUtf8(bytes), zorvan::FromCp1251(bytes), zorvan::FromCp1251Z(bytes)}) {
        zorvan::ParseFloat(text);
        zorvan::ParseFloat(text, zorvan::DecimalSeparators::Comma);
        zorvan::ParseLongDouble(text, zorvan::DecimalSeparators::Point);
        if (const auto value = zorvan::ParseInt(text))
            zorvan::Format("%d", {*value});
        zorvan::ToCp1251(text);
    }
    return 0;
}
