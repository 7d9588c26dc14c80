// Settings store in INI files through QSettings.
//
// A key is a QSettings group: "Software/Kelmar/Zorvan" is written as the section
// [Software] with entries "Kelmar\Zorvan\...". Key segments and value names keep the
// spelling they were first written with and are found without regard to case, so that
// a hand-edited file in another case still matches.
//
// Every value is a text tagged with its kind, as in the classic registry export files:
//   sz:<text>        a text, any characters (QSettings quotes and escapes it)
//   dword:<decimal>  a 32-bit integer, signed ("dword:-1")
//   hex:<bytes>      binary data, two hex digits a byte, spaces between ("hex:00 f0 3f")
// A hand-written value without a known tag reads as text, so an installer may write
// plain "Name=value" lines.
//
// A key exists while its group holds an entry; each key the store creates gets the
// entry ".key" so that an empty key survives. Value names are escaped so that none can
// be taken for it: a name that is empty or starts with "." gets one more leading ".",
// and "%", "/" and "\" become "%25", "%2F" and "%5C" (QSettings would take slashes for
// group separators).
//
// Each operation opens the file afresh, so changes made by another process show up
// (QSettings caches the parsed file and reads it again only when it changed).
//
// QSettings never writes the file itself: its own save neither syncs the data to disk
// nor notices a full disk in time, and has left the file empty with success reported.
// A change is made on a private copy of the file, and the copy's bytes replace the file
// through the one atomic-save helper. QSettings reads the file through a private copy as
// well, made again whenever the file on disk is another one or has changed, so that its
// cache can never serve what the file held before a replacement.

#include "platform/registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QtDebug>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_save.h"
#include "platform/file_descriptor.h"
#include "platform/file_read.h"
#include "platform/program_name.h"
#include "platform/user_interaction.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace zorvan {

namespace {

const QString kMarker = QStringLiteral(".key");

// The private copies of one run live in a folder of their own, which holds a file locked
// for as long as the run lasts. A run ended by force (killed, crashed) cannot remove its
// folder, but the system drops its lock; the next run removes the user's folders whose
// lock it can take. The lock is taken under another name and then renamed, so a lock
// file that exists is always held by its live run.
const QString kCopyFolderLock = QStringLiteral("lock");
// A folder without a lock file was left by an earlier version of the program; it is
// removed once nobody has written in it for a day.
constexpr qint64 kLocklessFolderAge = 24 * 60 * 60;

std::unique_ptr<Descriptor> LockCopyFolder(const QString& folder)
{
    const QByteArray taking = QFile::encodeName(folder + QStringLiteral("/lock.taking"));
    auto lock = std::make_unique<Descriptor>(
        ::open(taking.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock->get() < 0)
        return nullptr;
    if (::flock(lock->get(), LOCK_EX | LOCK_NB) != 0
        || ::rename(taking.constData(), QFile::encodeName(folder + QLatin1Char('/') + kCopyFolderLock).constData())
            != 0) {
        ::unlink(taking.constData());
        return nullptr;
    }
    return lock;
}

void RemoveStaleCopyFolders(const QString& parent, const QString& prefix)
{
    if (parent.isEmpty())
        return;
    const QDir dir(parent);
    const QStringList names = dir.entryList(
        {prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const uid_t user = ::getuid();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString& name : names) {
        const QString folder = dir.filePath(name);
        struct stat info { };
        if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user)
            continue;
        const Descriptor lock(::open(QFile::encodeName(folder + QLatin1Char('/') + kCopyFolderLock).constData(),
            O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        const bool stale = lock.get() >= 0 ? ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0
                                           : errno == ENOENT && now - info.st_mtime > kLocklessFolderAge;
        if (stale)
            QDir(folder).removeRecursively();
    }
}
const QString kTextTag = QStringLiteral("sz:");
const QString kIntegerTag = QStringLiteral("dword:");
const QString kBinaryTag = QStringLiteral("hex:");

QStringList SplitKey(const QString& key)
{
    return QString(key).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString Join(const QString& group, const QString& entry)
{
    return group.isEmpty() ? entry : group + QLatin1Char('/') + entry;
}

// Value names -------------------------------------------------------------------------

QString EncodeName(const QString& name)
{
    QString entry;
    entry.reserve(name.size() + 1);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        entry += QLatin1Char('.');
    for (const QChar c : name) {
        if (c == QLatin1Char('%'))
            entry += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            entry += QLatin1String("%2F");
        else if (c == QLatin1Char('\\'))
            entry += QLatin1String("%5C");
        else
            entry += c;
    }
    return entry;
}

QString DecodeName(const QString& entry)
{
    QStringView rest(entry);
    if (rest.startsWith(QLatin1Char('.')))
        rest = rest.mid(1);
    QString name;
    name.reserve(rest.size());
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == QLatin1Char('%') && i + 2 < rest.size()) {
            const QString code = rest.mid(i + 1, 2).toString().toUpper();
            QChar decoded;
            if (code == QLatin1String("25"))
                decoded = QLatin1Char('%');
            else if (code == QLatin1String("2F"))
                decoded = QLatin1Char('/');
            else if (code == QLatin1String("5C"))
                decoded = QLatin1Char('\\');
            if (!decoded.isNull()) {
                name += decoded;
                i += 2;
                continue;
            }
        }
        name += rest[i]; // a "%" not made by EncodeName (a hand-written name) stays
    }
    return name;
}

// Values --------------------------------------------------------------------------------

QString EncodeValue(const RegValue& value)
{
    switch (value.kind) {
    case RegValueKind::Text: return kTextTag + value.text;
    case RegValueKind::Integer: return kIntegerTag + QString::number(value.integer);
    case RegValueKind::Binary: return kBinaryTag + QString::fromLatin1(value.binary.toHex(' '));
    }
    return QString();
}

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

std::optional<QByteArray> ParseHex(QStringView text)
{
    QByteArray digits;
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char(','))
            continue;
        if (!IsHexDigit(c))
            return std::nullopt;
        digits += static_cast<char>(c.unicode());
    }
    if (digits.size() % 2 != 0)
        return std::nullopt;
    return QByteArray::fromHex(digits);
}

RegValue DecodeValue(const QVariant& stored)
{
    // QSettings reads an unquoted hand-written value with commas as a list.
    const QString text
        = stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(QLatin1Char(',')) : stored.toString();
    if (text.startsWith(kTextTag))
        return RegValue::fromText(text.mid(kTextTag.size()));
    if (text.startsWith(kIntegerTag)) {
        bool ok = false;
        const qlonglong number = QStringView(text).mid(kIntegerTag.size()).trimmed().toLongLong(&ok);
        // Hand-written values may give the unsigned form of a negative number.
        if (ok && number >= INT_MIN && number <= static_cast<qlonglong>(UINT_MAX))
            return RegValue::fromInteger(static_cast<qint32>(static_cast<quint32>(number)));
    }
    if (text.startsWith(kBinaryTag)) {
        if (const auto bytes = ParseHex(QStringView(text).mid(kBinaryTag.size())))
            return RegValue::fromBinary(*bytes);
    }
    return RegValue::fromText(text);
}

// Groups and entries of one file -------------------------------------------------------

template <typename F> QStringList InGroup(QSettings& settings, const QString& group, F list)
{
    if (group.isEmpty())
        return list();
    settings.beginGroup(group);
    QStringList result = list();
    settings.endGroup();
    return result;
}

QStringList ChildGroups(QSettings& s, const QString& group)
{
    return InGroup(s, group, [&] { return s.childGroups(); });
}

QStringList ChildEntries(QSettings& s, const QString& group)
{
    return InGroup(s, group, [&] { return s.childKeys(); });
}

QStringList AllEntriesBelow(QSettings& s, const QString& group)
{
    return InGroup(s, group, [&] { return s.allKeys(); });
}

struct GroupMatch {
    QString path; // spelling found in the file
    qsizetype matched = 0; // leading segments that exist
};

GroupMatch MatchGroup(QSettings& s, const QStringList& segments)
{
    GroupMatch match;
    for (const QString& segment : segments) {
        const QString folded = segment.toLower();
        const QStringList groups = ChildGroups(s, match.path);
        const auto it
            = std::find_if(groups.begin(), groups.end(), [&](const QString& g) { return g.toLower() == folded; });
        if (it == groups.end())
            break;
        match.path = Join(match.path, *it);
        ++match.matched;
    }
    return match;
}

std::optional<QString> FindGroup(QSettings& s, const QStringList& segments)
{
    // The program spells its keys the same way every time: a direct look-up of the
    // marker saves the walk through every level of the file.
    const QString path = segments.join(QLatin1Char('/'));
    if (segments.isEmpty() || s.contains(Join(path, kMarker)))
        return path;
    GroupMatch match = MatchGroup(s, segments);
    if (match.matched != segments.size())
        return std::nullopt;
    return match.path;
}

std::optional<QString> FindEntry(QSettings& s, const QString& group, const QString& name)
{
    const QString exact = EncodeName(name);
    if (s.contains(Join(group, exact)))
        return exact;
    const QString folded = name.toLower();
    for (const QString& entry : ChildEntries(s, group)) {
        if (entry != kMarker && DecodeName(entry).toLower() == folded)
            return entry;
    }
    return std::nullopt;
}

// QSettings::remove also drops every entry below the key, which would take a subkey
// spelled like the value with it; those entries are put back.
void RemoveEntry(QSettings& s, const QString& key)
{
    std::vector<std::pair<QString, QVariant>> below;
    for (const QString& entry : AllEntriesBelow(s, key))
        below.emplace_back(Join(key, entry), s.value(Join(key, entry)));
    s.remove(key);
    for (const auto& [entry, value] : below)
        s.setValue(entry, value);
}

// Changes to one file, written at once. When they cannot be written they are undone in
// memory too: QSettings would otherwise keep them pending, show them to later reads
// and write them with some later change.
class Edit {
public:
    explicit Edit(QSettings& settings)
        : m_settings(settings)
    {
    }

    void set(const QString& key, const QString& value)
    {
        remember(key);
        m_settings.setValue(key, value);
    }

    void remove(const QString& key)
    {
        remember(key);
        RemoveEntry(m_settings, key);
    }

    bool commit()
    {
        m_settings.sync();
        if (m_settings.status() == QSettings::NoError)
            return true;
        // An object keeps the first error it met, which may come from reading a damaged
        // file or from an earlier attempt at writing. Objects on one file in one process
        // share its pending changes, so a fresh one retries them all and tells whether
        // they are on disk now.
        if (QSettings(m_settings.fileName(), QSettings::IniFormat).status() == QSettings::NoError)
            return true;
        qWarning("Settings file %s could not be written", qUtf8Printable(m_settings.fileName()));
        for (auto it = m_before.rbegin(); it != m_before.rend(); ++it) {
            if (it->second)
                m_settings.setValue(it->first, *it->second);
            else if (m_settings.contains(it->first))
                RemoveEntry(m_settings, it->first);
        }
        return false;
    }

private:
    void remember(const QString& key)
    {
        if (m_remembered.contains(key))
            return;
        m_remembered.insert(key);
        m_before.emplace_back(
            key, m_settings.contains(key) ? std::optional<QVariant>(m_settings.value(key)) : std::nullopt);
    }

    QSettings& m_settings;
    QSet<QString> m_remembered;
    std::vector<std::pair<QString, std::optional<QVariant>>> m_before;
};

// The path of the group, with the missing parts created (each with the marker);
// nothing when the file could not be written.
std::optional<QString> CreateGroup(QSettings& s, const QStringList& segments)
{
    if (const std::optional<QString> existing = FindGroup(s, segments))
        return existing;
    const GroupMatch match = MatchGroup(s, segments);
    Edit edit(s);
    QString path = match.path;
    for (qsizetype i = match.matched; i < segments.size(); ++i) {
        path = Join(path, segments[i]);
        edit.set(Join(path, kMarker), QString());
    }
    if (!edit.commit())
        return std::nullopt;
    return path;
}

bool WriteEntry(QSettings& s, const QString& group, const QString& name, const RegValue& value)
{
    const QString entry = FindEntry(s, group, name).value_or(EncodeName(name));
    Edit edit(s);
    edit.set(Join(group, entry), EncodeValue(value));
    return edit.commit();
}

// Hand-written groups may lack the marker; a key must outlive its last value or subkey.
void KeepGroup(Edit& edit, QSettings& s, const QString& group)
{
    if (!group.isEmpty() && !s.contains(Join(group, kMarker)))
        edit.set(Join(group, kMarker), QString());
}

bool DeleteEntry(QSettings& s, const QString& group, const QString& name)
{
    const std::optional<QString> entry = FindEntry(s, group, name);
    if (!entry)
        return false;
    Edit edit(s);
    KeepGroup(edit, s, group);
    edit.remove(Join(group, *entry));
    return edit.commit();
}

bool DeleteGroup(QSettings& s, const QStringList& segments)
{
    if (segments.isEmpty())
        return false; // the root stays
    const std::optional<QString> group = FindGroup(s, segments);
    if (!group)
        return false;
    Edit edit(s);
    const qsizetype cut = group->lastIndexOf(QLatin1Char('/'));
    if (cut > 0)
        KeepGroup(edit, s, group->left(cut));
    // Entry by entry rather than QSettings::remove(group), which would also remove a
    // value of the parent spelled like the subkey.
    for (const QString& entry : AllEntriesBelow(s, *group))
        edit.remove(Join(*group, entry));
    return edit.commit();
}

// The store ---------------------------------------------------------------------------

class IniSettingsStore final : public ISettingsStore, public detail::SettingsSeeding {
public:
    IniSettingsStore(const QString& userFile, const QStringList& systemFiles)
        : m_userFile(userFile)
        , m_systemFiles(systemFiles)
    {
    }
    ~IniSettingsStore() override
    {
        // A batch left open still keeps its changes.
        finishBatch();
        for (const Copy& copy : std::as_const(m_copies))
            QFile::remove(copy.path);
    }

    void beginWriteBatch() override
    {
        std::lock_guard lock(m_mutex);
        ++m_batchDepth;
    }

    void endWriteBatch() override
    {
        std::lock_guard lock(m_mutex);
        if (m_batchDepth == 0 || --m_batchDepth > 0)
            return;
        finishBatch();
    }

    bool keyExists(RegScope scope, const QString& key) const override
    {
        std::lock_guard lock(m_mutex);
        const QStringList segments = SplitKey(key);
        return segments.isEmpty() || readKey(scope, segments, false, [](QSettings&, const QString&) { return true; });
    }

    bool createKey(RegScope scope, const QString& key) override
    {
        std::lock_guard lock(m_mutex);
        if (scope != RegScope::CurrentUser || m_userFile.isEmpty())
            return false;
        return change(m_userFile, [key](QSettings& s) { return CreateGroup(s, SplitKey(key)).has_value(); });
    }

    bool deleteKey(RegScope scope, const QString& key) override
    {
        std::lock_guard lock(m_mutex);
        if (scope != RegScope::CurrentUser || m_userFile.isEmpty())
            return false;
        return change(m_userFile, [key](QSettings& s) { return DeleteGroup(s, SplitKey(key)); });
    }

    std::optional<RegValue> readValue(RegScope scope, const QString& key, const QString& name) const override
    {
        std::lock_guard lock(m_mutex);
        return readKey(scope, SplitKey(key), std::optional<RegValue>(),
            [&](QSettings& s, const QString& group) -> std::optional<RegValue> {
                const std::optional<QString> entry = FindEntry(s, group, name);
                if (!entry)
                    return std::nullopt;
                return DecodeValue(s.value(Join(group, *entry)));
            });
    }

    bool writeValue(RegScope scope, const QString& key, const QString& name, const RegValue& value) override
    {
        std::lock_guard lock(m_mutex);
        if (scope != RegScope::CurrentUser || m_userFile.isEmpty())
            return false;
        return change(m_userFile, [key, name, value](QSettings& s) {
            const std::optional<QString> group = FindGroup(s, SplitKey(key));
            return group && WriteEntry(s, *group, name, value);
        });
    }

    bool deleteValue(RegScope scope, const QString& key, const QString& name) override
    {
        std::lock_guard lock(m_mutex);
        if (scope != RegScope::CurrentUser || m_userFile.isEmpty())
            return false;
        return change(m_userFile, [key, name](QSettings& s) {
            const std::optional<QString> group = FindGroup(s, SplitKey(key));
            return group && DeleteEntry(s, *group, name);
        });
    }

    QStringList valueNames(RegScope scope, const QString& key) const override
    {
        std::lock_guard lock(m_mutex);
        return readKey(scope, SplitKey(key), QStringList(), [](QSettings& s, const QString& group) {
            QStringList names;
            for (const QString& entry : ChildEntries(s, group)) {
                if (entry != kMarker)
                    names.append(DecodeName(entry));
            }
            return names;
        });
    }

    QStringList subKeys(RegScope scope, const QString& key) const override
    {
        std::lock_guard lock(m_mutex);
        const QStringList segments = SplitKey(key);
        if (scope == RegScope::CurrentUser) {
            return readKey(scope, segments, QStringList(),
                [](QSettings& s, const QString& group) { return ChildGroups(s, group); });
        }
        // A subkey exists when any system file has it, so all of them are listed, each
        // once, in the spelling of the first file that has it.
        QStringList names;
        QSet<QString> folded;
        for (const QString& file : m_systemFiles) {
            QSettings s(readable(file), QSettings::IniFormat);
            const std::optional<QString> group = FindGroup(s, segments);
            if (!group)
                continue;
            for (const QString& name : ChildGroups(s, *group)) {
                if (!folded.contains(name.toLower())) {
                    folded.insert(name.toLower());
                    names.append(name);
                }
            }
        }
        return names;
    }

    bool seedValue(RegScope scope, const QString& key, const QString& name, const RegValue& value) override
    {
        std::lock_guard lock(m_mutex);
        QString file = m_userFile;
        if (scope == RegScope::LocalMachine)
            file = m_systemFiles.isEmpty() ? QString() : m_systemFiles.first();
        if (file.isEmpty())
            return false;
        return change(file, [key, name, value](QSettings& s) {
            const std::optional<QString> group = CreateGroup(s, SplitKey(key));
            return group && WriteEntry(s, *group, name, value);
        });
    }

private:
    // Runs `read` on the file that answers for the key: the user file, or the first
    // system file that has the key (its values hide those of later files). `absent`
    // when none has it.
    template <typename T, typename F> T readKey(RegScope scope, const QStringList& segments, T absent, F read) const
    {
        if (scope == RegScope::CurrentUser) {
            if (m_userFile.isEmpty())
                return absent;
            QSettings s(readable(m_userFile), QSettings::IniFormat);
            noteDamage(s);
            const std::optional<QString> group = FindGroup(s, segments);
            return group ? read(s, *group) : absent;
        }
        for (const QString& file : m_systemFiles) {
            QSettings s(readable(file), QSettings::IniFormat);
            if (const std::optional<QString> group = FindGroup(s, segments))
                return read(s, *group);
        }
        return absent;
    }

    // QSettings drops the lines it cannot read when it next rewrites the file. The file
    // is copied aside once as found, so that a hand edit gone wrong can be recovered.
    void noteDamage(const QSettings& s) const
    {
        if (m_damageNoted || s.status() != QSettings::FormatError)
            return;
        m_damageNoted = true;
        const QString copy = m_userFile + QStringLiteral(".damaged-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (QFile::copy(m_userFile, copy))
            qWarning("Settings file %s has lines that cannot be read; a copy was kept as %s",
                qUtf8Printable(m_userFile), qUtf8Printable(copy));
        else
            qWarning(
                "Settings file %s has lines that cannot be read and could not be copied", qUtf8Printable(m_userFile));
    }

    // What tells one state of a file on disk from another: a replacement is a new file
    // (another inode), an edit in place changes the size or the times.
    struct Signature {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modified = 0;
        qint64 changed = 0;
        bool operator==(const Signature&) const = default;
    };
    static Signature SignatureOf(const QString& file)
    {
        struct stat st { };
        if (::stat(QFile::encodeName(file).constData(), &st) != 0)
            return {};
        return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
    }

    // A private copy of one state of a file, under a name never used before, so that
    // QSettings parses it afresh.
    struct Copy {
        Signature signature;
        QString path;
    };

    QString newCopyPath() const
    {
        if (!m_copyFolder) {
            const QString temporary = QDir::tempPath();
            const QString beside = QFileInfo(m_userFile).absolutePath();
            RemoveStaleCopyFolders(temporary, QStringLiteral("zorvan-settings-"));
            RemoveStaleCopyFolders(beside, QStringLiteral(".zorvan-settings-"));
            m_copyFolder = std::make_unique<QTemporaryDir>(temporary + QStringLiteral("/zorvan-settings-XXXXXX"));
            if (!m_copyFolder->isValid())
                m_copyFolder = std::make_unique<QTemporaryDir>(beside + QStringLiteral("/.zorvan-settings-XXXXXX"));
            if (m_copyFolder->isValid())
                m_copyFolderLock = LockCopyFolder(m_copyFolder->path());
        }
        if (!m_copyFolder->isValid())
            return {};
        return m_copyFolder->filePath(QString::number(++m_copyCount) + QStringLiteral(".ini"));
    }

    // The file's bytes as they are now; nothing when it cannot be read.
    // Only a regular file of sane size is read: a pipe or a device in its place must not
    // block or flood the program at every setting it reads.
    static std::optional<QByteArray> ReadAll(const QString& file, bool& exists)
    {
        constexpr qint64 kMaxSettingsBytes = 16 * 1024 * 1024;
        FileRead read = ReadRegularFile(file, kMaxSettingsBytes);
        exists = read.failure != FileReadFailure::NotFound;
        if (!exists)
            return QByteArray();
        if (!read.Ok()) {
            qWarning("Settings file %s cannot be read: %s", qUtf8Printable(file), qUtf8Printable(read.reason));
            return std::nullopt;
        }
        return std::move(read.bytes);
    }

    // Copies the file's present state to a new private copy; empty when it cannot.
    QString copyOf(const QString& file, QByteArray& bytes, bool& exists) const
    {
        const std::optional<QByteArray> read = ReadAll(file, exists);
        const QString path = newCopyPath();
        if (!read || path.isEmpty())
            return {};
        bytes = *read;
        if (exists) {
            QFile copy(path);
            if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
                return {};
        }
        return path;
    }

    // The path QSettings reads the file through: the private copy of its present state.
    // When no copy can be made the file itself is read. In a batch the user's file
    // reads as the batch has changed it.
    QString readable(const QString& file) const
    {
        if (!m_pendingPath.isEmpty() && file == m_userFile)
            return m_pendingPath;
        const Signature now = SignatureOf(file);
        auto it = m_copies.find(file);
        if (it != m_copies.end() && it->signature == now)
            return it->path;
        QByteArray bytes;
        bool exists = false;
        QString path = copyOf(file, bytes, exists);
        if (path.isEmpty()) {
            // A file that cannot be read holds no settings: an empty copy is read instead
            // (the file itself only when no copy can be made at all).
            path = newCopyPath();
            if (path.isEmpty())
                return file;
        }
        keepCopy(file, {now, path});
        return path;
    }

    void keepCopy(const QString& file, const Copy& copy) const
    {
        auto it = m_copies.find(file);
        if (it != m_copies.end()) {
            if (it->path != copy.path)
                QFile::remove(it->path);
            *it = copy;
        } else {
            m_copies.insert(file, copy);
        }
    }

    // Runs the change on a private copy of the file and replaces the file with the
    // copy's bytes. False, with the file as it was, when the change is refused or the
    // file cannot be written.
    template <typename F> bool change(const QString& file, F edit)
    {
        if (m_batchDepth > 0 && file == m_userFile)
            return changeInBatch(std::function<bool(QSettings&)>(std::move(edit)));
        QByteArray before;
        bool existed = false;
        const Signature signature = SignatureOf(file);
        const QString path = copyOf(file, before, existed);
        if (path.isEmpty()) {
            qWarning("Settings file %s could not be read for a change", qUtf8Printable(file));
            return false;
        }
        bool done = false;
        {
            QSettings s(path, QSettings::IniFormat);
            if (file == m_userFile)
                noteDamage(s);
            // The edit syncs the copy and tells whether that worked (a damaged file's
            // read error stays in the object's status, so the status cannot tell).
            done = edit(s);
        }
        QByteArray after;
        bool made = false;
        if (done) {
            const std::optional<QByteArray> read = ReadAll(path, made);
            done = read.has_value();
            if (done)
                after = *read;
        }
        if (!done) {
            QFile::remove(path);
            return false;
        }
        if (existed && after == before) {
            keepCopy(file, {signature, path});
            return true;
        }
        try {
            // QSettings made a missing folder of the file; so do we.
            QDir().mkpath(QFileInfo(file).absolutePath());
            SaveFileAtomically(file, after);
        } catch (const SaveError& error) {
            QFile::remove(path);
            tellWriteFailure(file, error);
            return false;
        }
        keepCopy(file, {SignatureOf(file), path});
        return true;
    }

    // A change in a batch: made on a new copy of the batch's state (the file as it was at
    // the batch's first change), which the reads then see; the file is not touched.
    bool changeInBatch(std::function<bool(QSettings&)> edit)
    {
        QByteArray before = m_pendingBytes;
        bool existed = !m_pendingPath.isEmpty();
        if (!existed) {
            const std::optional<QByteArray> read = ReadAll(m_userFile, existed);
            if (!read) {
                qWarning("Settings file %s could not be read for a change", qUtf8Printable(m_userFile));
                return false;
            }
            before = *read;
        }
        const QString path = newCopyPath();
        if (path.isEmpty())
            return false;
        if (existed) {
            QFile copy(path);
            if (!copy.open(QIODevice::WriteOnly) || copy.write(before) != before.size() || !copy.flush()) {
                copy.remove();
                return false;
            }
        }
        bool done = false;
        {
            QSettings s(path, QSettings::IniFormat);
            noteDamage(s);
            done = edit(s);
        }
        std::optional<QByteArray> after;
        if (done) {
            bool made = false;
            after = ReadAll(path, made);
            done = after.has_value();
        }
        if (!done) {
            QFile::remove(path);
            return false;
        }
        if (!m_pendingPath.isEmpty())
            QFile::remove(m_pendingPath);
        m_pendingPath = path;
        m_pendingBytes = *after;
        m_batchEdits.push_back(std::move(edit));
        return true;
    }

    // The end of a batch: its changes made again, in one change, on the file as it is
    // now (another program, or the shared library, may have written it meanwhile), so
    // that the file is saved once, and not at all when they change nothing.
    void finishBatch()
    {
        m_batchDepth = 0;
        if (m_pendingPath.isEmpty())
            return;
        QFile::remove(m_pendingPath);
        m_pendingPath.clear();
        m_pendingBytes.clear();
        const std::vector<std::function<bool(QSettings&)>> edits = std::exchange(m_batchEdits, {});
        change(m_userFile, [&edits](QSettings& s) {
            // Each edit was made once already; one that finds nothing to do now (a value
            // removed meanwhile) leaves the others to be saved.
            for (const auto& edit : edits)
                edit(s);
            return s.status() != QSettings::AccessError;
        });
    }

    // Once per run of the program: the settings are kept for this run only.
    void tellWriteFailure(const QString& file, const SaveError& error)
    {
        qWarning("Settings file %s could not be written", qUtf8Printable(file));
        if (m_failureTold)
            return;
        m_failureTold = true;
        const QString text = QStringLiteral("Не удалось записать настройки программы в файл %1: %2.%3 "
                                            "Изменённые настройки не будут сохранены до следующего запуска. "
                                            "Освободите место на диске или проверьте права доступа к папке "
                                            "настроек.")
                                 .arg(QDir::toNativeSeparators(file), error.Reason(), error.KeptNote());
        // A change of a setting can come in the middle of anything, a dialog included:
        // the message waits for the event loop.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [text] {
                    UserInteraction().MessageBox(zorvan::kProgramName, text, MessageKind::Warning, {MessageAnswer::Ok});
                },
                Qt::QueuedConnection);
        else
            UserInteraction().MessageBox(zorvan::kProgramName, text, MessageKind::Warning, {MessageAnswer::Ok});
    }

    const QString m_userFile;
    const QStringList m_systemFiles;
    mutable std::mutex m_mutex;
    mutable bool m_damageNoted = false;
    bool m_failureTold = false;
    // Released after the folder is removed.
    mutable std::unique_ptr<Descriptor> m_copyFolderLock;
    mutable std::unique_ptr<QTemporaryDir> m_copyFolder;
    mutable int m_copyCount = 0;
    mutable QHash<QString, Copy> m_copies;
    // The open batch: its depth, the copy holding its state and that state's bytes, and
    // its changes in order.
    int m_batchDepth = 0;
    QString m_pendingPath;
    QByteArray m_pendingBytes;
    std::vector<std::function<bool(QSettings&)>> m_batchEdits;
};

} // namespace

std::shared_ptr<ISettingsStore> MakeIniSettingsStore(const QString& userFile, const QStringList& systemFiles)
{
    return std::make_shared<IniSettingsStore>(userFile, systemFiles);
}

} // namespace zorvan
