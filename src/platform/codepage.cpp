#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

// Code page 1251 through Qt's converter (ICU on this build). There is no quiet
// fallback to Latin-1: a missing converter would corrupt every Cyrillic text, so it
// is an error. A character code page 1251 lacks becomes '?', as the older program
// wrote it.

namespace zorvan {
namespace {

constexpr const char* kEncodingName = "windows-1251";

QStringEncoder MakeEncoder()
{
    QStringEncoder encoder(kEncodingName, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        throw std::runtime_error("Code page 1251: Qt has no \"windows-1251\" encoder "
                                 "(Qt built without ICU?)");
    return encoder;
}

QStringDecoder MakeDecoder()
{
    QStringDecoder decoder(kEncodingName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        throw std::runtime_error("Code page 1251: Qt has no \"windows-1251\" decoder "
                                 "(Qt built without ICU?)");
    return decoder;
}

} // namespace

QByteArray ToCp1251(const QString& text)
{
    QStringEncoder encoder = MakeEncoder();
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;

    // Some character has no byte: encode one character at a time, '?' for those.
    bytes.clear();
    bytes.reserve(text.size());
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        const qsizetype length
            = view[i].isHighSurrogate() && i + 1 < view.size() && view[i + 1].isLowSurrogate() ? 2 : 1;
        QStringEncoder single = MakeEncoder();
        const QByteArray one = single.encode(view.mid(i, length));
        if (single.hasError() || one.size() != 1)
            bytes += '?';
        else
            bytes += one;
        i += length;
    }
    return bytes;
}

QString FromCp1251(const QByteArray& bytes)
{
    QStringDecoder decoder = MakeDecoder();
    return decoder.decode(bytes);
}

QString FromCp1251Z(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return FromCp1251(zero < 0 ? bytes : bytes.left(zero));
}

} // namespace zorvan
