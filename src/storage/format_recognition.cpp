#include "storage/format_recognition.h"

#include <QFile>

#include <algorithm>

#include "platform/codepage.h"
#include "platform/file_read.h"
#include "platform/text_rules.h"

namespace zorvan::storage {

QString HeaderText(const QByteArray& aFirstBytes)
{
    if (aFirstBytes.isEmpty())
        return {};
    const qsizetype count = static_cast<unsigned char>(aFirstBytes.at(0));
    const qsizetype available = std::min<qsizetype>(aFirstBytes.size(), kHeaderBytes) - 1;
    return FromCp1251(aFirstBytes.mid(1, std::min(count, available)));
}

namespace {

// The signatures, compared as they are written, letter case included, in this order.
struct TSignature {
    const char* text;
    TProjectFileFormat format;
};
constexpr TSignature kSignatures[] = {
    {"PROJEKT", TProjectFileFormat::PRO},
    {"2008", TProjectFileFormat::Arhiv2008},
    {"Zorvan32", TProjectFileFormat::Zorvan32},
    {"<teploobmen", TProjectFileFormat::TeploXML},
};

} // namespace

TProjectFileFormat RecognizeFormat(const QString& aHeaderText)
{
    for (const TSignature& signature : kSignatures)
        if (ContainsStr(aHeaderText, QString::fromLatin1(signature.text)))
            return signature.format;
    return TProjectFileFormat::Current;
}

TProjectFileFormat RecognizeFormat(const QByteArray& aFirstBytes)
{
    // The signatures are ASCII, and code page 1251 reads a byte below 128 as that very
    // character and any other byte as no ASCII character: the bytes of the header text
    // hold a signature exactly when the decoded text does, and no converter is needed
    // for every file opened.
    if (aFirstBytes.isEmpty())
        return TProjectFileFormat::Current;
    const qsizetype count = static_cast<unsigned char>(aFirstBytes.at(0));
    const qsizetype available = std::min<qsizetype>(aFirstBytes.size(), kHeaderBytes) - 1;
    const QByteArrayView header = QByteArrayView(aFirstBytes).sliced(1, std::min(count, available));
    for (const TSignature& signature : kSignatures)
        if (header.contains(QByteArrayView(signature.text)))
            return signature.format;
    return TProjectFileFormat::Current;
}

QString NotACurrentProject(const QByteArray& aBytes)
{
    if (aBytes.isEmpty())
        return QStringLiteral("файл пуст.");
    QByteArrayView text(aBytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    while (!text.isEmpty() && static_cast<unsigned char>(text.front()) <= 0x20)
        text = text.sliced(1);
    if (!text.startsWith('<'))
        return {};
    // Only the start is looked at: a declaration stands before the root element.
    const QByteArrayView head = text.first(std::min<qsizetype>(text.size(), 4096));
    const bool exchange = head.contains(QByteArrayView("<teploobmen"));
    const QString what = exchange ? QStringLiteral("файл обмена (XML)") : QStringLiteral("несжатый текст XML");
    if (head.contains(QByteArrayView("<!DOCTYPE")))
        return QStringLiteral("это %1 с объявлением DOCTYPE перед корневым элементом, а такие файлы не принимаются. "
                              "Уберите строку <!DOCTYPE …> из файла и откройте его снова.")
            .arg(what);
    return QStringLiteral("это %1, а файл проекта Zorvan хранится сжатым. Откройте файл проекта (*.zorvan), "
                          "сохранённый программой.")
        .arg(what);
}

QByteArray ReadHeaderBytes(const QString& aFileName)
{
    return zorvan::ReadRegularFileHead(aFileName, kHeaderBytes).bytes;
}

} // namespace zorvan::storage
