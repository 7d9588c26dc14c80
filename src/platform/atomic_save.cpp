#include "platform/atomic_save.h"

#include "platform/file_descriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvan {

SaveError::SaveError(const QString& reason, bool previousKept)
    : Exception(reason)
    , m_reason(reason)
    , m_previousKept(previousKept)
{
}

QString SaveError::KeptNote() const
{
    return m_previousKept ? QStringLiteral(" Прежний файл не изменён.") : QString();
}

QString SystemErrorText(int code)
{
    switch (code) {
    case ENOSPC: return QStringLiteral("на диске недостаточно места; освободите место или сохраните в другую папку");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота пользователя; освободите место или сохраните в другую папку");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на запись; сохраните файл в другую папку");
    case EROFS: return QStringLiteral("диск доступен только для чтения; сохраните файл в другую папку");
    case ENOENT: return QStringLiteral("папка не найдена; выберите существующую папку");
    case ENOTDIR: return QStringLiteral("в пути к файлу вместо папки стоит файл; выберите другую папку");
    case EISDIR: return QStringLiteral("под этим именем уже есть папка; выберите другое имя файла");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла или путь; выберите имя короче");
    case ELOOP: return QStringLiteral("путь к файлу зациклен символическими ссылками; выберите другую папку");
    case EFBIG: return QStringLiteral("файл слишком велик для этого диска; сохраните его на другой диск");
    case EIO: return QStringLiteral("ошибка ввода-вывода на диске; проверьте диск или сохраните в другую папку");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов; закройте лишние программы и повторите");
    case ENOMEM: return QStringLiteral("не хватает памяти; закройте лишние программы и повторите");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("файл занят другой программой; закройте её и повторите");
    case EINTR: return QStringLiteral("запись прервана; повторите сохранение");
    default: return QStringLiteral("системная ошибка %1; повторите сохранение или выберите другую папку").arg(code);
    }
}

namespace {

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const size_t chunk = static_cast<size_t>(std::min<qsizetype>(left, qsizetype(1) << 30));
        const ssize_t written = ::write(fd, data, chunk);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The temporary names this helper makes: ".~", up to 13 digits and small Latin letters
// (a 64-bit number in base 36), ".tmp".
bool IsOurTemporaryName(const char* name)
{
    const std::size_t length = std::strlen(name);
    if (length < 2 + 1 + 4 || length > 2 + 13 + 4 || std::strncmp(name, ".~", 2) != 0
        || std::strcmp(name + length - 4, ".tmp") != 0)
        return false;
    for (const char* c = name + 2; c < name + length - 4; ++c)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z')))
            return false;
    return true;
}

// A save killed half-way (the program ended by force, a power cut) leaves its temporary
// copy behind, hidden, for ever. Before a save into a folder the leftovers there that
// nobody has written for a minute are removed; a save in progress writes its copy all
// the time and is never that old.
void RemoveStaleTemporaries(const QByteArray& folder)
{
    DIR* entries = ::opendir(folder.constData());
    if (!entries)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsOurTemporaryName(entry->d_name))
            continue;
        struct stat info { };
        if (::fstatat(::dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (now - info.st_mtime > 60)
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace

void SaveFileAtomically(const QString& path, const QByteArray& bytes)
{
    // A link is replaced at its target, so the link itself stays a link.
    QString target = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    const QByteArray nativeTarget = QFile::encodeName(target);
    const QByteArray nativeFolder = QFile::encodeName(QFileInfo(target).absolutePath());

    struct stat previous { };
    bool hadPrevious = false;
    if (::stat(nativeTarget.constData(), &previous) == 0) {
        if (S_ISDIR(previous.st_mode))
            throw SaveError(SystemErrorText(EISDIR), false);
        // A pipe, a device or a socket is no file to replace with a document.
        if (!S_ISREG(previous.st_mode))
            throw SaveError(QStringLiteral("под этим именем уже есть не обычный файл (канал, устройство или сокет); "
                                           "выберите другое имя файла"),
                false);
        hadPrevious = true;
    }
    if (hadPrevious && ::access(nativeTarget.constData(), W_OK) != 0)
        throw SaveError(SystemErrorText(errno), true);

    RemoveStaleTemporaries(nativeFolder);
    const mode_t mode = hadPrevious ? (previous.st_mode & 07777) : 0666;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = nativeFolder + "/.~" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw SaveError(SystemErrorText(errno), hadPrevious);
    Descriptor file(fd);

    auto fail = [&](int code) {
        ::unlink(temporary.constData());
        throw SaveError(SystemErrorText(code), hadPrevious);
    };
    // The creation mode passed through the umask; a replaced file keeps exactly its own.
    if (hadPrevious && ::fchmod(file.get(), mode) != 0)
        fail(errno);
    if (!WriteAll(file.get(), bytes))
        fail(errno);
    // The data must be on the disk before the name points to it: delayed allocation
    // reports a full disk or an I/O error only here.
    if (::fsync(file.get()) != 0)
        fail(errno);
    if (!file.close())
        fail(errno);
    if (::rename(temporary.constData(), nativeTarget.constData()) != 0)
        fail(errno);

    // The rename itself lives in the folder: without syncing it a power cut could bring
    // back a folder without either file.
    Descriptor folder(::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 || ::fsync(folder.get()) != 0) {
        const int code = errno;
        throw SaveError(QStringLiteral("файл записан, но система не подтвердила запись папки на диск (%1)")
                            .arg(SystemErrorText(code)),
            false);
    }
}

} // namespace zorvan
