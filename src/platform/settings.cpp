#include "platform/settings.h"

#include <QtEndian>

#include <bit>
#include <cstring>

#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"

namespace zorvan::settings {

namespace {

ISettingsStore& Use(ISettingsStore* store)
{
    return store ? *store : SettingsStore();
}

} // namespace

bool GroupExists(const QString& group, ISettingsStore* store)
{
    return Use(store).keyExists(RegScope::CurrentUser, group);
}

bool CreateGroup(const QString& group, ISettingsStore* store)
{
    // Every change saves the settings file anew: a group that is there is not made again.
    ISettingsStore& settings = Use(store);
    return settings.keyExists(RegScope::CurrentUser, group) || settings.createKey(RegScope::CurrentUser, group);
}

WriteBatch::WriteBatch(ISettingsStore* store)
    : m_store(Use(store))
{
    m_store.beginWriteBatch();
}

WriteBatch::~WriteBatch()
{
    m_store.endWriteBatch();
}

bool DeleteGroup(const QString& group, ISettingsStore* store)
{
    return Use(store).deleteKey(RegScope::CurrentUser, group);
}

namespace detail {

std::optional<RegValue> Load(RegScope scope, const QString& group, const QString& name, ISettingsStore* store)
{
    return Use(store).readValue(scope, group, name);
}

bool Save(const QString& group, const QString& name, const RegValue& value, ISettingsStore* store)
{
    ISettingsStore& settings = Use(store);
    // Every write saves the settings file anew: a value stored already, of the same kind,
    // is not written again (a window's place or a folder written at every run).
    if (settings.readValue(RegScope::CurrentUser, group, name) == value)
        return true;
    const bool written
        = (settings.keyExists(RegScope::CurrentUser, group) || settings.createKey(RegScope::CurrentUser, group))
        && settings.writeValue(RegScope::CurrentUser, group, name, value);
    // The callers go on with the value in hand; the user hears once in a run that the
    // settings are not kept, rather than at every value or never.
    if (!written)
        WarnOnce(kSettingsNotWrittenWarning, zorvan::kProgramName,
            QStringLiteral("Настройки программы не сохраняются: значение «%1» (%2) не записано. Проверьте, что папка "
                           "настроек пользователя доступна для записи и на диске есть место. Изменённые настройки "
                           "действуют до закрытия программы.")
                .arg(name, group));
    return written;
}

bool Erase(const QString& group, const QString& name, ISettingsStore* store)
{
    return Use(store).deleteValue(RegScope::CurrentUser, group, name);
}

void WrongKind(const QString& name)
{
    throw RegistryError(QStringLiteral("Неверный тип данных для '%1'").arg(name).toStdString());
}

} // namespace detail

namespace codec {

std::optional<QString> Text::decode(const RegValue& v)
{
    if (v.kind != RegValueKind::Text)
        return std::nullopt;
    return v.text;
}

std::optional<bool> Bool::decode(const RegValue& v)
{
    if (v.kind != RegValueKind::Integer)
        return std::nullopt;
    return v.integer != 0;
}

std::optional<qint32> Integer::decode(const RegValue& v)
{
    if (v.kind != RegValueKind::Integer)
        return std::nullopt;
    return v.integer;
}

std::optional<double> Real::decode(const RegValue& v)
{
    if (v.kind != RegValueKind::Binary || v.binary.size() != sizeof(double))
        return std::nullopt;
    quint64 bits;
    std::memcpy(&bits, v.binary.constData(), sizeof bits);
    return std::bit_cast<double>(qFromLittleEndian(bits));
}

RegValue Real::encode(double v)
{
    const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(v));
    QByteArray bytes(sizeof bits, Qt::Uninitialized);
    std::memcpy(bytes.data(), &bits, sizeof bits);
    return RegValue::fromBinary(bytes);
}

std::optional<double> DecimalText::decode(const RegValue& v)
{
    if (v.kind != RegValueKind::Text)
        return std::nullopt;
    return ParseFloat(v.text);
}

RegValue DecimalText::encode(double v)
{
    return RegValue::fromText(FloatToStr(v));
}

std::optional<QByteArray> Bytes::decode(const RegValue& v)
{
    if (v.kind != RegValueKind::Binary)
        return std::nullopt;
    return v.binary;
}

} // namespace codec

} // namespace zorvan::settings
