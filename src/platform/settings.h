#pragma once
// Typed access to the settings store. A setting is one named value in one group (a key
// of the store) with its kind, its default and, for whole numbers, its limits. Every
// setting of the program is declared once, in settings_values.h; the rest of the
// program reads and writes through those declarations and never opens the store
// itself, so the rules below hold for every value:
//
// - Read() never throws: a value that is missing, of another kind or outside its limits
//   reads as its default (a damaged setting must never stop the program).
// - Find() tells a missing (or unreadable) value from a stored one.
// - Stored() is the strict reading for the few places that report a damaged value: it
//   answers nothing for a missing value and raises RegistryError for one of another kind.
// - Write() creates the group when it is missing and answers false when the store
//   refuses (and the user is told once in the run); it never throws. A value stored
//   already with the same kind is not written again: every write saves the file anew.
//
// Each call takes an optional store; without one it uses the process-wide store.

#include <QByteArray>
#include <QString>

#include <optional>

#include "platform/registry.h"

namespace zorvan::settings {

// Whether the group exists in the user's scope.
bool GroupExists(const QString& group, ISettingsStore* store = nullptr);
// Creates the group and its parents in the user's scope; false when refused.
bool CreateGroup(const QString& group, ISettingsStore* store = nullptr);
// Deletes the group with its values and subgroups in the user's scope; false when it
// was missing or the store refused.
bool DeleteGroup(const QString& group, ISettingsStore* store = nullptr);

// While a batch lives, the values written are saved together when it ends: the file
// store saves its file once for all of them, not once per value (start-up writes a
// few). Reads see every value at once. Batches nest.
class WriteBatch {
public:
    explicit WriteBatch(ISettingsStore* store = nullptr);
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

private:
    ISettingsStore& m_store;
};

// The key (WarnOnce) under which a refused write of a setting is told to the user, once
// in a run; a store that finds its file cannot be written tells under the same key.
inline const QString kSettingsNotWrittenWarning = QStringLiteral("settings-not-written");

namespace detail {
std::optional<RegValue> Load(RegScope scope, const QString& group, const QString& name, ISettingsStore* store);
bool Save(const QString& group, const QString& name, const RegValue& value, ISettingsStore* store);
bool Erase(const QString& group, const QString& name, ISettingsStore* store);
[[noreturn]] void WrongKind(const QString& name);
} // namespace detail

// What the kinds share: where the value lives and how it is stored.
// `Codec` converts between the stored value and T:
//   static std::optional<T> decode(const RegValue&)   (nullopt: another kind)
//   static RegValue encode(const T&)
template <typename T, typename Codec> class Setting {
public:
    Setting(QString group, QString name, T fallback = T {})
        : m_group(std::move(group))
        , m_name(std::move(name))
        , m_default(std::move(fallback))
    {
    }

    const QString& group() const { return m_group; }
    const QString& name() const { return m_name; }
    const T& defaultValue() const { return m_default; }

    // The same setting in another group (a key chosen by the caller).
    Setting In(const QString& group) const
    {
        Setting copy = *this;
        copy.m_group = group;
        return copy;
    }

    // The stored value of the given scope; nothing when missing or unreadable.
    std::optional<T> FindIn(RegScope scope, ISettingsStore* store = nullptr) const
    {
        const std::optional<RegValue> raw = detail::Load(scope, m_group, m_name, store);
        if (!raw)
            return std::nullopt;
        return Codec::decode(*raw);
    }
    std::optional<T> Find(ISettingsStore* store = nullptr) const { return FindIn(RegScope::CurrentUser, store); }
    T Read(ISettingsStore* store = nullptr) const { return Find(store).value_or(m_default); }
    // Nothing when missing; RegistryError when of another kind.
    std::optional<T> Stored(ISettingsStore* store = nullptr) const
    {
        const std::optional<RegValue> raw = detail::Load(RegScope::CurrentUser, m_group, m_name, store);
        if (!raw)
            return std::nullopt;
        std::optional<T> value = Codec::decode(*raw);
        if (!value)
            detail::WrongKind(m_name);
        return value;
    }
    bool ExistsIn(RegScope scope, ISettingsStore* store = nullptr) const
    {
        return detail::Load(scope, m_group, m_name, store).has_value();
    }
    bool Exists(ISettingsStore* store = nullptr) const { return ExistsIn(RegScope::CurrentUser, store); }
    bool Write(const T& value, ISettingsStore* store = nullptr) const
    {
        return detail::Save(m_group, m_name, Codec::encode(value), store);
    }
    bool Remove(ISettingsStore* store = nullptr) const { return detail::Erase(m_group, m_name, store); }

private:
    QString m_group;
    QString m_name;
    T m_default;
};

namespace codec {
struct Text {
    static std::optional<QString> decode(const RegValue& v);
    static RegValue encode(const QString& v) { return RegValue::fromText(v); }
};
// Stored as a 32-bit integer, non-zero is true.
struct Bool {
    static std::optional<bool> decode(const RegValue& v);
    static RegValue encode(bool v) { return RegValue::fromInteger(v ? 1 : 0); }
};
struct Integer {
    static std::optional<qint32> decode(const RegValue& v);
    static RegValue encode(qint32 v) { return RegValue::fromInteger(v); }
};
// Stored as the 8 bytes of a double.
struct Real {
    static std::optional<double> decode(const RegValue& v);
    static RegValue encode(double v);
};
// Stored as text written with "," and read with either separator; a text that is no
// number reads as unreadable.
struct DecimalText {
    static std::optional<double> decode(const RegValue& v);
    static RegValue encode(double v);
};
struct Bytes {
    static std::optional<QByteArray> decode(const RegValue& v);
    static RegValue encode(const QByteArray& v) { return RegValue::fromBinary(v); }
};
} // namespace codec

using TextSetting = Setting<QString, codec::Text>;
using BoolSetting = Setting<bool, codec::Bool>;
using RealSetting = Setting<double, codec::Real>;
using DecimalTextSetting = Setting<double, codec::DecimalText>;
using BytesSetting = Setting<QByteArray, codec::Bytes>;

// A whole number with limits: a stored value outside them reads as unreadable, so Read()
// gives the default.
class IntSetting {
public:
    IntSetting(QString group, QString name, qint32 fallback, qint32 min, qint32 max)
        : m_value(std::move(group), std::move(name), fallback)
        , m_min(min)
        , m_max(max)
    {
    }

    const QString& group() const { return m_value.group(); }
    const QString& name() const { return m_value.name(); }
    qint32 defaultValue() const { return m_value.defaultValue(); }
    qint32 min() const { return m_min; }
    qint32 max() const { return m_max; }

    IntSetting In(const QString& group) const
    {
        IntSetting copy = *this;
        copy.m_value = m_value.In(group);
        return copy;
    }
    std::optional<qint32> Find(ISettingsStore* store = nullptr) const { return bounded(m_value.Find(store)); }
    qint32 Read(ISettingsStore* store = nullptr) const { return Find(store).value_or(defaultValue()); }
    std::optional<qint32> Stored(ISettingsStore* store = nullptr) const { return m_value.Stored(store); }
    bool Exists(ISettingsStore* store = nullptr) const { return m_value.Exists(store); }
    bool Write(qint32 value, ISettingsStore* store = nullptr) const { return m_value.Write(value, store); }
    bool Remove(ISettingsStore* store = nullptr) const { return m_value.Remove(store); }

private:
    std::optional<qint32> bounded(std::optional<qint32> v) const
    {
        if (v && (*v < m_min || *v > m_max))
            return std::nullopt;
        return v;
    }

    Setting<qint32, codec::Integer> m_value;
    qint32 m_min;
    qint32 m_max;
};

} // namespace zorvan::settings
