#include "storage/storage_base.h"

#include <QFile>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/text_format.h"

namespace zorvan::storage {

namespace {

QByteArray ReadWhole(QIODevice& source)
{
    if (!source.isReadable())
        throw Exception(QStringLiteral("Поток данных не открыт для чтения"));
    if (!source.isSequential() && !source.seek(0))
        throw Exception(QStringLiteral("Не удалось перейти к началу потока данных; повторите действие."));
    return source.readAll();
}

void WriteWhole(QIODevice& target, const QByteArray& bytes)
{
    if (!target.isWritable())
        throw Exception(QStringLiteral("Поток данных не открыт для записи"));
    if (target.write(bytes) != bytes.size())
        throw Exception(QStringLiteral(
            "Не удалось записать поток данных: запись прервана. Проверьте, что на диске есть место, и повторите."));
}

} // namespace

void CompressStream(QIODevice& source, QIODevice& target, TCompressionLevel level)
{
    WriteWhole(target, ZlibCompress(ReadWhole(source), level));
}

void DecompressStream(QIODevice& source, QIODevice& target, qint64 maxSize)
{
    WriteWhole(target, ZlibInflate(ReadWhole(source), maxSize));
}

double IsDouble(const QString& aValue, QChar separator)
{
    QString text = aValue;
    if (!text.contains(separator)) {
        text.replace(QLatin1Char(','), separator);
        text.replace(QLatin1Char('.'), separator);
    }
    // Parsed as the program parses numbers, with "," as the separator.
    if (const std::optional<double> number = ParseFloat(text, DecimalSeparators::Comma))
        return *number;
    // The words INF, +INF, -INF and NAN are numbers too.
    double value = 0;
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('.')) && xml::VarIsDouble(text, value))
        return value;
    return 0;
}

bool FileIsReady(const QString& FileName)
{
    if (FileName.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(FileName);
    struct stat info { };
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // The permission bits, not access(): a program running as root may write any file,
    // yet a file marked read-only must still read as not ready.
    if ((info.st_mode & S_IWUSR) == 0)
        return false;
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    // Another program that has the file open for work holds a lock on it; without
    // one the file counts as free (nobody can be asked about plain open handles).
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace zorvan::storage
