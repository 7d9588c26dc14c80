/*
 * Reads a regular file, or only its beginning, into memory under a byte limit, and reports a
 * failure as a kind plus a Russian reason instead of throwing. Both public functions go through
 * Read, which opens the path, checks what the open descriptor refers to, then fills a buffer until
 * the end of the file or the limit. The descriptor is closed by its owner object on every return.
 */
#include "platform/file_read.h"

#include "platform/file_descriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvan {

QString ReadErrorText(int code)
{
    switch (code) {
    case ENOENT: return QStringLiteral("файл не найден; проверьте имя файла и папку");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на чтение файла; проверьте права доступа к файлу");
    case EISDIR: return QStringLiteral("это папка, а не файл; выберите файл");
    case ENOTDIR: return QStringLiteral("в пути к файлу вместо папки стоит файл; проверьте путь");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла или путь; переместите файл в папку с путём короче");
    case ELOOP: return QStringLiteral("путь к файлу зациклен символическими ссылками; выберите другой файл");
    case EIO: return QStringLiteral("ошибка ввода-вывода на диске; проверьте диск или скопируйте файл на другой");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов; закройте лишние программы и повторите");
    case ENOMEM: return QStringLiteral("не хватает памяти; закройте лишние программы и повторите");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("файл занят другой программой; закройте её и повторите");
    default: return QStringLiteral("системная ошибка %1; проверьте файл и повторите").arg(code);
    }
}

// Uses a larger unit only when it divides evenly, so the figure is never rounded: 2048 gives "2
// КиБ", while 1536 stays "1536 байт". The lower bounds keep 0 in bytes.
QString ByteSizeText(qint64 bytes)
{
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = 1024 * kKiB;
    if (bytes >= kMiB && bytes % kMiB == 0)
        return QStringLiteral("%1 МиБ").arg(bytes / kMiB);
    if (bytes >= kKiB && bytes % kKiB == 0)
        return QStringLiteral("%1 КиБ").arg(bytes / kKiB);
    return QStringLiteral("%1 байт").arg(bytes);
}

namespace {

FileRead Failed(FileReadFailure failure, QString reason)
{
    FileRead result;
    result.failure = failure;
    result.reason = std::move(reason);
    return result;
}

FileRead Read(const QString& path, qint64 maxBytes, bool headOnly)
{
    if (path.isEmpty())
        return Failed(FileReadFailure::NotFound, QStringLiteral("имя файла не задано; выберите файл"));
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK opening a pipe waits for a writer, possibly for ever; the flag
    // changes nothing for a regular file, which is all that is read.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // Saved at once, because the lstat call below may overwrite errno.
        const int code = errno;
        if (code == ENOENT) {
            // open follows links, so a link whose target is gone also reports ENOENT. lstat looks
            // at the link itself: if it succeeds, the name exists and only the target is absent.
            struct stat link { };
            if (::lstat(name.constData(), &link) == 0)
                return Failed(FileReadFailure::NotRegular,
                    QStringLiteral("это ссылка на несуществующий файл; выберите сам файл"));
            return Failed(FileReadFailure::NotFound, ReadErrorText(code));
        }
        if (code == EISDIR)
            return Failed(FileReadFailure::Folder, ReadErrorText(code));
        if (code == ENXIO)
            return Failed(FileReadFailure::NotRegular,
                QStringLiteral("это не обычный файл (канал, устройство или сокет); выберите обычный файл"));
        return Failed(FileReadFailure::CannotOpen, ReadErrorText(code));
    }
    struct stat info { };
    // Asks the open descriptor, not the path, so the checks below concern the very file that will
    // be read even if the name is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0)
        return Failed(FileReadFailure::ReadFailed, ReadErrorText(errno));
    // Opening a folder for reading only can succeed, so folders are recognised here as well as by
    // EISDIR above.
    if (S_ISDIR(info.st_mode))
        return Failed(FileReadFailure::Folder, ReadErrorText(EISDIR));
    if (!S_ISREG(info.st_mode))
        return Failed(FileReadFailure::NotRegular,
            QStringLiteral("это не обычный файл (канал, устройство или сокет); выберите обычный файл"));
    const qint64 cap = std::max<qint64>(maxBytes, 0);
    const QString tooLarge = QStringLiteral("файл больше %1; выберите другой файл").arg(ByteSizeText(cap));
    if (!headOnly && info.st_size > cap)
        return Failed(FileReadFailure::TooLarge, tooLarge);
    // What may be read: the whole file up to the cap, plus one byte that tells a file
    // which grew past the cap since the check.
    const qint64 limit = headOnly ? cap : cap + 1;
    // The spare byte lets the end of the file show without enlarging the buffer: 100 bytes under a
    // cap of 1000 give a capacity of 101, one read brings 100 and the next returns 0. For a head
    // of 16 bytes the limit makes the capacity 16, and the loop stops once it is full.
    qint64 capacity = std::min<qint64>(std::max<qint64>(info.st_size, 0) + 1, limit);
    FileRead result;
    result.bytes.resize(capacity);
    qint64 filled = 0;
    for (;;) {
        if (filled == capacity) {
            if (capacity >= limit)
                break;
            // The file grew (or told no size, as some system files do): grow in steps.
            capacity = std::min<qint64>(std::max<qint64>(capacity * 2, 4096), limit);
            result.bytes.resize(capacity);
        }
        const ssize_t got = ::read(fd.get(), result.bytes.data() + filled, static_cast<size_t>(capacity - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Failed(FileReadFailure::ReadFailed, ReadErrorText(errno));
        }
        if (got == 0)
            break;
        filled += got;
    }
    // Only a file longer than the cap can fill the extra byte allowed by the limit.
    if (!headOnly && filled > cap)
        return Failed(FileReadFailure::TooLarge, tooLarge);
    result.bytes.resize(filled);
    return result;
}

} // namespace

FileRead ReadRegularFile(const QString& path, qint64 maxBytes)
{
    return Read(path, maxBytes, false);
}

// Size is no reason for refusal here: a longer file is cut at count bytes, and a shorter one gives
// what it has.
FileRead ReadRegularFileHead(const QString& path, qint64 count)
{
    return Read(path, count, true);
}

} // namespace zorvan
