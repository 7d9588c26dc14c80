#pragma once
// Settings store in place of the Windows registry.
//
// Two scopes: the user scope (written by the program) and the system scope (set up
// at installation, read-only for the program). Keys are paths such as
// "\SoftWare\Kelmar\Zorvan"; "\" and "/" both separate, and key paths and value
// names are compared without regard to case. A value has a kind (text, 32-bit
// integer or binary) and a missing value differs from an empty one.
//
// The model, the shell and the shared library all reach the one process-wide store
// through SettingsStore(); tests install an in-memory store with SetSettingsStore().

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace zorvan {

enum class RegScope { CurrentUser, LocalMachine };
enum class RegValueKind { Text, Integer, Binary };

struct RegValue {
    RegValueKind kind = RegValueKind::Text;
    QString text;
    qint32 integer = 0;
    QByteArray binary;

    static RegValue fromText(const QString& v)
    {
        RegValue r;
        r.kind = RegValueKind::Text;
        r.text = v;
        return r;
    }
    static RegValue fromInteger(qint32 v)
    {
        RegValue r;
        r.kind = RegValueKind::Integer;
        r.integer = v;
        return r;
    }
    static RegValue fromBinary(const QByteArray& v)
    {
        RegValue r;
        r.kind = RegValueKind::Binary;
        r.binary = v;
        return r;
    }
    bool operator==(const RegValue&) const = default;
};

// A value read with a kind it does not have, or a write the scope refuses.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Normalised form of a key path: "/"-separated, no leading or trailing separator,
// lower case. Empty for the root.
QString NormalizeRegKey(const QString& key);

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    virtual bool keyExists(RegScope scope, const QString& key) const = 0;
    // Creates the key and its missing parents; false when the scope is read-only.
    virtual bool createKey(RegScope scope, const QString& key) = 0;
    // Removes the key with its values and subkeys; false when absent or read-only.
    virtual bool deleteKey(RegScope scope, const QString& key) = 0;
    virtual std::optional<RegValue> readValue(RegScope scope, const QString& key, const QString& name) const = 0;
    // False when the key does not exist or the scope is read-only.
    virtual bool writeValue(RegScope scope, const QString& key, const QString& name, const RegValue& value) = 0;
    virtual bool deleteValue(RegScope scope, const QString& key, const QString& name) = 0;
    // Names as first written, in no particular order.
    virtual QStringList valueNames(RegScope scope, const QString& key) const = 0;
    virtual QStringList subKeys(RegScope scope, const QString& key) const = 0;
    // Until the matching end, the changes of the user's scope may be kept and saved
    // together at the end: a store that saves a file for every change saves it once.
    // Reads see every change at once. Batches nest; a store in memory has nothing to
    // put off.
    virtual void beginWriteBatch() { }
    virtual void endWriteBatch() { }
};

// The process-wide store: by default the INI-backed store over the XDG config
// folders; SetSettingsStore replaces it (tests, or a different location).
ISettingsStore& SettingsStore();
void SetSettingsStore(std::shared_ptr<ISettingsStore> store);

// Store in memory; both scopes writable unless made read-only (for tests).
std::shared_ptr<ISettingsStore> MakeMemorySettingsStore(bool localMachineReadOnly = true);

// INI files through QSettings: the user scope in `userFile`, the system scope read
// from `systemFiles` in order (the first that has a key wins), never written.
std::shared_ptr<ISettingsStore> MakeIniSettingsStore(const QString& userFile, const QStringList& systemFiles);
// The INI store at its standard places: "<user config>/Kelmar/registry.ini" and the
// same name below each system config folder.
std::shared_ptr<ISettingsStore> MakeDefaultSettingsStore();

// Writes a value, creating its key, past a scope the program may not write: for tests
// and installers that prepare the system scope. The INI store puts system-scope values
// into its first system file. False when the store cannot take the value (no system
// file, a failed write, or a store not made by the functions above).
bool SeedSettingsValue(
    ISettingsStore& store, RegScope scope, const QString& key, const QString& name, const RegValue& value);

namespace detail {
// The way in that SeedSettingsValue uses; the stores made above implement it.
class SettingsSeeding {
public:
    virtual ~SettingsSeeding() = default;
    virtual bool seedValue(RegScope scope, const QString& key, const QString& name, const RegValue& value) = 0;
};
} // namespace detail

// One open key, used the way the program has always used its registry object:
// open (optionally creating), then read or write named values.
class RegistryKey {
public:
    explicit RegistryKey(RegScope scope = RegScope::CurrentUser, ISettingsStore* store = nullptr);

    RegScope scope() const { return m_scope; }
    // Opens `key` for reading and writing; creates it when `create` and it is missing.
    bool OpenKey(const QString& key, bool create);
    // Opens an existing key for reading only.
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool isOpen() const { return m_open; }
    QString currentKey() const { return m_key; }

    bool ValueExists(const QString& name) const;
    bool KeyExists(const QString& key) const;
    QStringList GetValueNames() const;
    QStringList GetKeyNames() const;
    bool DeleteValue(const QString& name);

    // Readers throw RegistryError when the value is missing or of another kind.
    QString ReadString(const QString& name) const;
    qint32 ReadInteger(const QString& name) const;
    bool ReadBool(const QString& name) const; // integer, non-zero is true
    double ReadFloat(const QString& name) const; // binary of 8 bytes
    QByteArray ReadBinaryData(const QString& name) const;

    // Writers throw RegistryError when no key is open for writing.
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, qint32 value);
    void WriteBool(const QString& name, bool value);
    void WriteFloat(const QString& name, double value);
    void WriteBinaryData(const QString& name, const QByteArray& value);

private:
    RegValue read(const QString& name, RegValueKind kind) const;
    void write(const QString& name, const RegValue& value);
    ISettingsStore& store() const;

    RegScope m_scope;
    ISettingsStore* m_store;
    QString m_key;
    bool m_open = false;
    bool m_readOnly = false;
};

} // namespace zorvan
