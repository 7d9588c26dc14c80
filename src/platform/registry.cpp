/*
 * Gives registry-like access to named, typed values held in an ISettingsStore. A RegistryKey is
 * opened on a path first; its readers and writers then convert between C++ types and RegValue and
 * go through read and write, which turn a closed key, a missing value, a wrong kind or a refused
 * write into RegistryError. The store is the one given to the key or else the process-wide one,
 * which SettingsStore makes on first use and SetSettingsStore replaces.
 */
#include "platform/registry.h"

#include <QStandardPaths>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <mutex>

namespace zorvan {

namespace {

// Key segments as written: "\" and "/" both separate, empty segments are dropped.
QStringList SplitKey(const QString& key)
{
    return QString(key).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Guards the pointer below, not the store's own calls, which run after the lock is released.
std::mutex g_storeMutex;
std::shared_ptr<ISettingsStore> g_store;

const QString kStoreFileName = QStringLiteral("/Kelmar/registry.ini");

[[noreturn]] void ThrowMissing(const QString& name)
{
    throw RegistryError(QStringLiteral("Значение '%1' не найдено").arg(name).toStdString());
}

[[noreturn]] void ThrowWrongKind(const QString& name)
{
    throw RegistryError(QStringLiteral("Неверный тип данных для '%1'").arg(name).toStdString());
}

[[noreturn]] void ThrowNotWritten(const QString& name)
{
    throw RegistryError(QStringLiteral("Не удалось записать значение '%1'").arg(name).toStdString());
}

} // namespace

QString NormalizeRegKey(const QString& key)
{
    // For example, "\SoftWare\\Kelmar/" becomes "software/kelmar".
    return SplitKey(key).join(QLatin1Char('/')).toLower();
}

ISettingsStore& SettingsStore()
{
    std::lock_guard lock(g_storeMutex);
    // Runs under the lock, which is not recursive, so building the default store must not call
    // SettingsStore. A null pointer passed to SetSettingsStore leads back here at the next call.
    if (!g_store)
        g_store = MakeDefaultSettingsStore();
    return *g_store;
}

// A reference got earlier from SettingsStore does not keep its store alive: replace the store only
// when nobody uses such a reference, or hold the old one elsewhere.
void SetSettingsStore(std::shared_ptr<ISettingsStore> store)
{
    std::lock_guard lock(g_storeMutex);
    g_store = std::move(store);
}

std::shared_ptr<ISettingsStore> MakeDefaultSettingsStore()
{
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList systemFiles;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        // Qt lists the user's folder here too; skipping it keeps the user's file from also being
        // read as a system one.
        if (folder != userFolder)
            systemFiles.append(folder + kStoreFileName);
    }
    // Without a user config folder there is nowhere to keep settings; the store then
    // refuses writes rather than scattering a file relative to the working folder.
    return MakeIniSettingsStore(userFolder.isEmpty() ? QString() : userFolder + kStoreFileName, systemFiles);
}

bool SeedSettingsValue(
    ISettingsStore& store, RegScope scope, const QString& key, const QString& name, const RegValue& value)
{
    auto* seeding = dynamic_cast<detail::SettingsSeeding*>(&store);
    return seeding && seeding->seedValue(scope, key, name, value);
}

// RegistryKey ---------------------------------------------------------------------

RegistryKey::RegistryKey(RegScope scope, ISettingsStore* store)
    : m_scope(scope)
    , m_store(store)
{
}

ISettingsStore& RegistryKey::store() const
{
    // Asked anew at each access, so a key without its own store follows a later SetSettingsStore,
    // even while open.
    return m_store ? *m_store : SettingsStore();
}

bool RegistryKey::OpenKey(const QString& key, bool create)
{
    // A failed open leaves no key open, so that a later write cannot land in the
    // previously opened key.
    CloseKey();
    ISettingsStore& settings = store();
    // Tidied but not lower-cased, so a created key is handed over in the caller's spelling.
    const QString path = SplitKey(key).join(QLatin1Char('/'));
    if (m_scope == RegScope::LocalMachine) {
        // The system scope belongs to the installation: its keys open only when they
        // exist, and only for reading.
        if (!settings.keyExists(m_scope, path))
            return false;
        m_readOnly = true;
    } else if (!settings.keyExists(m_scope, path)) {
        if (!create || !settings.createKey(m_scope, path))
            return false;
    }
    m_key = path;
    m_open = true;
    return true;
}

bool RegistryKey::OpenKeyReadOnly(const QString& key)
{
    CloseKey();
    const QString path = SplitKey(key).join(QLatin1Char('/'));
    if (!store().keyExists(m_scope, path))
        return false;
    m_key = path;
    m_open = true;
    m_readOnly = true;
    return true;
}

void RegistryKey::CloseKey()
{
    m_key.clear();
    m_open = false;
    m_readOnly = false;
}

bool RegistryKey::ValueExists(const QString& name) const
{
    return m_open && store().readValue(m_scope, m_key, name).has_value();
}

bool RegistryKey::KeyExists(const QString& key) const
{
    // Takes a full path, not one relative to the open key, and works with none open.
    return store().keyExists(m_scope, key);
}

QStringList RegistryKey::GetValueNames() const
{
    return m_open ? store().valueNames(m_scope, m_key) : QStringList();
}

QStringList RegistryKey::GetKeyNames() const
{
    return m_open ? store().subKeys(m_scope, m_key) : QStringList();
}

bool RegistryKey::DeleteValue(const QString& name)
{
    // A closed or read-only key gives false here, where the writers throw.
    return m_open && !m_readOnly && store().deleteValue(m_scope, m_key, name);
}

RegValue RegistryKey::read(const QString& name, RegValueKind kind) const
{
    if (!m_open)
        ThrowMissing(name);
    std::optional<RegValue> value = store().readValue(m_scope, m_key, name);
    if (!value)
        ThrowMissing(name);
    // No conversion is tried: an integer asked for as text throws.
    if (value->kind != kind)
        ThrowWrongKind(name);
    return *value;
}

void RegistryKey::write(const QString& name, const RegValue& value)
{
    if (!m_open || m_readOnly || !store().writeValue(m_scope, m_key, name, value))
        ThrowNotWritten(name);
}

QString RegistryKey::ReadString(const QString& name) const
{
    return read(name, RegValueKind::Text).text;
}

qint32 RegistryKey::ReadInteger(const QString& name) const
{
    return read(name, RegValueKind::Integer).integer;
}

bool RegistryKey::ReadBool(const QString& name) const
{
    return read(name, RegValueKind::Integer).integer != 0;
}

double RegistryKey::ReadFloat(const QString& name) const
{
    const QByteArray bytes = read(name, RegValueKind::Binary).binary;
    if (bytes.size() != sizeof(double))
        ThrowWrongKind(name);
    quint64 bits;
    // Copied because the array's bytes need not be aligned for a quint64; the size test above
    // ensures that exactly 8 bytes are there.
    std::memcpy(&bits, bytes.constData(), sizeof bits);
    return std::bit_cast<double>(qFromLittleEndian(bits));
}

QByteArray RegistryKey::ReadBinaryData(const QString& name) const
{
    return read(name, RegValueKind::Binary).binary;
}

void RegistryKey::WriteString(const QString& name, const QString& value)
{
    write(name, RegValue::fromText(value));
}

void RegistryKey::WriteInteger(const QString& name, qint32 value)
{
    write(name, RegValue::fromInteger(value));
}

void RegistryKey::WriteBool(const QString& name, bool value)
{
    write(name, RegValue::fromInteger(value ? 1 : 0));
}

void RegistryKey::WriteFloat(const QString& name, double value)
{
    // The bytes are kept lowest first on every machine, the order ReadFloat expects: 1.0 has the
    // bits 3FF0000000000000 and is stored as 00 00 00 00 00 00 F0 3F.
    const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(value));
    QByteArray bytes(sizeof bits, Qt::Uninitialized);
    std::memcpy(bytes.data(), &bits, sizeof bits);
    write(name, RegValue::fromBinary(bytes));
}

void RegistryKey::WriteBinaryData(const QString& name, const QByteArray& value)
{
    write(name, RegValue::fromBinary(value));
}

} // namespace zorvan
