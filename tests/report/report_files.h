#pragma once
// Reading back what a report export wrote: the text of a PDF through pdftotext (from
// poppler-utils, found on PATH) and the members of an ODT, which is a zip archive.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QtEndian>

#include <zlib.h>

#include <map>
#include <optional>

namespace zorvan::test {

// The PDF's text as pdftotext gives it, pages ended by form feeds; nullopt (with
// `error` set) when it cannot be read.
inline std::optional<QString> PdfRawText(const QString& path, QString* error)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        *error = "pdftotext is not on PATH (Debian package poppler-utils, installed by scripts/common.sh)";
        return std::nullopt;
    }
    QProcess process;
    process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = "pdftotext failed: " + QString::fromUtf8(process.readAllStandardError());
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's text with every run of blanks and line breaks made one space, so a cell
// that wraps still reads as one phrase; nullopt (with `error` set) when it cannot be read.
inline std::optional<QString> PdfText(const QString& path, QString* error)
{
    const auto text = PdfRawText(path, error);
    if (!text)
        return std::nullopt;
    return text->simplified();
}

// The same page by page.
inline std::optional<QStringList> PdfPages(const QString& path, QString* error)
{
    const auto text = PdfRawText(path, error);
    if (!text)
        return std::nullopt;
    QStringList pages = text->split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

// The members of a zip archive by name, in the order of the central directory (first
// name in `order`); nullopt when the bytes are not a well-formed zip of stored or
// deflated members.
struct ZipContents {
    std::vector<QString> order;
    std::map<QString, QByteArray> members;
};

inline std::optional<ZipContents> ReadZip(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray zip = file.readAll();
    const auto u16 = [&zip](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&zip](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };

    qsizetype end = -1;
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 65535; --at) {
        if (u32(at) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return std::nullopt;
    const int count = u16(end + 10);
    qsizetype at = u32(end + 16);
    ZipContents result;
    for (int i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || u32(at) != 0x02014b50)
            return std::nullopt;
        const int method = u16(at + 10);
        const quint32 packed = u32(at + 20);
        const quint32 size = u32(at + 24);
        const int nameLength = u16(at + 28);
        const qsizetype next = at + 46 + nameLength + u16(at + 30) + u16(at + 32);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        const qsizetype local = u32(at + 42);
        if (local + 30 > zip.size() || u32(local) != 0x04034b50)
            return std::nullopt;
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        if (data + packed > zip.size())
            return std::nullopt;
        QByteArray bytes;
        if (method == 0) {
            bytes = zip.mid(data, packed);
        } else if (method == 8) {
            bytes.resize(size);
            z_stream stream {};
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
                return std::nullopt;
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            stream.avail_in = packed;
            stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
            stream.avail_out = size;
            const int status = inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
            if (status != Z_STREAM_END || stream.total_out != size)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        result.order.push_back(name);
        result.members[name] = bytes;
        at = next;
    }
    return result;
}

} // namespace zorvan::test
