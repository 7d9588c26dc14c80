/*
 * Answers where each kind of folder lies, from an override or else from Qt, the executable's
 * location or a build-time path. Folder looks in a mutex-guarded map first and asks SystemFolder
 * only when the kind has no entry there. Both answers pass through WithoutTrailingSeparator, so
 * callers get one form with forward slashes. JoinPath and WithTrailingSeparator work on the text
 * alone and never look at the disk.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <map>
#include <mutex>

#ifndef ZORVAN_INSTALL_DATADIR
#error "ZORVAN_INSTALL_DATADIR must name the installed Base folder"
#endif

namespace zorvan {

namespace {

struct Overrides {
    std::mutex mutex;
    std::map<FolderKind, QString> paths;
};

// Built on first use, so an override can be set even while other static objects are being
// initialised.
Overrides& TheOverrides()
{
    static Overrides overrides;
    return overrides;
}

QString WithSlashes(const QString& path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString WithoutTrailingSeparator(const QString& path)
{
    QString result = WithSlashes(path);
    // The size test keeps the root: "/" stays "/", while "/tmp//" becomes "/tmp".
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // applicationDirPath needs a QCoreApplication object; without one, the link to the running
    // binary is resolved instead.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return executable.isEmpty() ? QString() : QFileInfo(executable).absolutePath();
}

// The first generic data folder that is not the user's own, for data of all users.
QString SharedDataFolder()
{
    const QString own = WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        // The user's own folder is in this list as well; both sides are trimmed, so a trailing
        // slash cannot make it look different.
        const QString candidate = WithoutTrailingSeparator(folder);
        if (!candidate.isEmpty() && candidate != own)
            return candidate;
    }
    return QStringLiteral("/usr/share");
}

QString SystemFolder(FolderKind kind)
{
    switch (kind) {
    case FolderKind::Documents: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case FolderKind::AppData: return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case FolderKind::Temp: return QDir::tempPath();
    case FolderKind::Program: return ExecutableFolder();
    case FolderKind::InstalledData: return QStringLiteral(ZORVAN_INSTALL_DATADIR);
    case FolderKind::SharedDocuments: return SharedDataFolder();
    }
    return QString();
}

} // namespace

QString Folder(FolderKind kind)
{
    {
        Overrides& overrides = TheOverrides();
        std::lock_guard lock(overrides.mutex);
        const auto it = overrides.paths.find(kind);
        if (it != overrides.paths.end())
            return it->second;
    }
    // Reached with the lock released, so other threads do not wait while the system is asked.
    return WithoutTrailingSeparator(SystemFolder(kind));
}

void SetFolderOverride(FolderKind kind, const QString& path)
{
    Overrides& overrides = TheOverrides();
    std::lock_guard lock(overrides.mutex);
    if (path.isEmpty())
        overrides.paths.erase(kind);
    else
        overrides.paths[kind] = WithoutTrailingSeparator(path);
}

void ClearFolderOverrides()
{
    Overrides& overrides = TheOverrides();
    std::lock_guard lock(overrides.mutex);
    overrides.paths.clear();
}

QString ProgramBaseFolder()
{
    return JoinPath(Folder(FolderKind::Program), QStringLiteral("Base"));
}

QString JoinPath(const QString& folder, const QString& name)
{
    QString tail = WithSlashes(name);
    if (folder.isEmpty())
        return tail;
    QString head = WithSlashes(folder);
    // Unlike WithoutTrailingSeparator this may empty the text: "/" and "Base" give "" + "/" +
    // "Base", which is "/Base".
    while (head.endsWith(QLatin1Char('/')))
        head.chop(1);
    qsizetype skip = 0;
    while (skip < tail.size() && tail[skip] == QLatin1Char('/'))
        ++skip;
    return head + QLatin1Char('/') + tail.mid(skip);
}

QString WithTrailingSeparator(const QString& path)
{
    QString result = WithSlashes(path);
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

} // namespace zorvan
