#include "shell/app_settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QtEndian>

#include "platform/folders.h"
#include "platform/registry.h"

using zorvan::RegistryError;
using zorvan::RegistryKey;
using zorvan::RegScope;
namespace defaults = app_settings_defaults;

namespace {

// Readers that never throw: a value missing or of another kind gives the fall-back.
bool readBool(const RegistryKey& key, const QString& name, bool fallback)
{
    try {
        if (key.ValueExists(name))
            return key.ReadBool(name);
    } catch (const RegistryError&) {
    }
    return fallback;
}

qint32 readInteger(const RegistryKey& key, const QString& name, qint32 fallback)
{
    try {
        if (key.ValueExists(name))
            return key.ReadInteger(name);
    } catch (const RegistryError&) {
    }
    return fallback;
}

QString readText(const RegistryKey& key, const QString& name, const QString& fallback)
{
    try {
        if (key.ValueExists(name))
            return key.ReadString(name);
    } catch (const RegistryError&) {
    }
    return fallback;
}

// The password: sealed as binary; a plain text left by an earlier version is taken as
// it stands (and is sealed at the next save); anything unreadable is empty.
QString readPassword(const RegistryKey& key, const QString& name)
{
    try {
        if (!key.ValueExists(name))
            return {};
    } catch (const RegistryError&) {
        return {};
    }
    try {
        return key.ReadString(name);
    } catch (const RegistryError&) {
    }
    try {
        return UnprotectUserSecret(key.ReadBinaryData(name)).value_or(QString());
    } catch (const RegistryError&) {
    }
    return {};
}

int readDigitCount(const RegistryKey& key)
{
    const qint32 value = readInteger(key, QStringLiteral("KolSimNoerPomSpin"), defaults::АвтонумПомЧислоЗнаковВНомПом);
    if (value < defaults::АвтонумПомЧислоЗнаковМин || value > defaults::АвтонумПомЧислоЗнаковМакс)
        return defaults::АвтонумПомЧислоЗнаковВНомПом;
    return value;
}

void loadProgramValues(IAPPZorvanSettings& s, const RegistryKey* key)
{
    // Without the key every value reads as missing, that is as its default.
    RegistryKey none(RegScope::CurrentUser);
    const RegistryKey& k = key ? *key : none;
    s.SetСобиратьАналитику(readBool(k, QStringLiteral("Analitic"), defaults::СобиратьАналитику));
    s.SetМетодикаПодготовкиЭнергопаспорта(
        readText(k, QStringLiteral("FrmEnPaspText"), defaults::МетодикаПодготовкиЭнергопаспорта));
    s.SetАвтонумерацияПомещений(readBool(k, QStringLiteral("AutoNumCheck"), defaults::АвтонумерацияПомещений));
    s.SetАвтонумПомВставНомерЭтажа(
        readBool(k, QStringLiteral("InsertEtNumCheck"), defaults::АвтонумПомВставНомерЭтажа));
    s.SetАвтонумПомЧислоЗнаковВНомПом(key ? readDigitCount(k) : defaults::АвтонумПомЧислоЗнаковВНомПом);
    s.SetАвтонумПомРаздНомЭтажаНомПом(readText(k, QStringLiteral("CharacterSelector"), QString()));
    s.SetФормироватьВыпадающийСписок(
        readBool(k, QStringLiteral("EnablePaspChk"), defaults::ФормироватьВыпадающийСписок));
    s.SetЯзыкИнтерфейсаПрограммы(readText(k, QStringLiteral("LangStr"), defaults::ЯзыкИнтерфейсаПрограммы));
    s.SetПроверятьНовуюВерсию(readBool(k, QStringLiteral("UpDateCheck"), defaults::ПроверятьНовуюВерсию));
    s.SetДелатьРезервнКопии(readBool(k, QStringLiteral("TrueBackupFile"), defaults::ДелатьРезервнКопии));
    s.SetВремяДелатьРезервнКопии(readText(k, QStringLiteral("TimeBackupFile"), defaults::ВремяДелатьРезервнКопии));
}

void loadProxyValues(IAPPZorvanSettings& s, const RegistryKey* key)
{
    RegistryKey none(RegScope::CurrentUser);
    const RegistryKey& k = key ? *key : none;
    s.SetСоединениеЕстьПрокси(readBool(k, QStringLiteral("YesProxCheck"), false));
    s.SetСоединениеЕстьАутентификация(readBool(k, QStringLiteral("AudPoxCheck"), false));
    s.SetСоединениеАдресСервера(readText(k, QStringLiteral("AdrProxEdit"), QString()));
    s.SetСоединениеПорт(readText(k, QStringLiteral("PortProxEdit"), QString()));
    s.SetСоединениеИмя(readText(k, QStringLiteral("NameProxEdit"), QString()));
    s.SetСоединениеПароль(key ? readPassword(k, QStringLiteral("PasProxEdit")) : QString());
}

// --- sealing of secrets ---------------------------------------------------------------

const QByteArray kSealMagic = QByteArrayLiteral("ZPS1");
constexpr qsizetype kKeySize = 32;
constexpr qsizetype kNonceSize = 16;
constexpr qsizetype kTagSize = 32;

QString secretKeyFile()
{
    return zorvan::JoinPath(zorvan::Folder(zorvan::FolderKind::AppData), QStringLiteral("Kelmar/user_secret.key"));
}

QByteArray randomBytes(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

std::optional<QByteArray> readSecretKey()
{
    QFile file(secretKeyFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.read(kKeySize + 1);
    if (key.size() != kKeySize)
        return std::nullopt;
    return key;
}

std::optional<QByteArray> readOrMakeSecretKey()
{
    if (auto key = readSecretKey())
        return key;
    const QString path = secretKeyFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return std::nullopt;
    QFile file(path);
    // A key file that exists but cannot be read is never replaced: that would make every
    // value sealed with it unreadable.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return std::nullopt;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.close();
        file.remove();
        return std::nullopt;
    }
    const QByteArray key = randomBytes(kKeySize);
    if (file.write(key) != kKeySize || !file.flush()) {
        file.close();
        file.remove();
        return std::nullopt;
    }
    return key;
}

QByteArray hmac(const QByteArray& key, const QByteArray& data)
{
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

QByteArray keyStreamXor(const QByteArray& encKey, const QByteArray& nonce, const QByteArray& data)
{
    QByteArray out = data;
    quint32 counter = 0;
    for (qsizetype pos = 0; pos < out.size(); ++counter) {
        char be[4];
        qToBigEndian(counter, be);
        const QByteArray block = hmac(encKey, nonce + QByteArray(be, 4));
        for (qsizetype i = 0; i < block.size() && pos < out.size(); ++i, ++pos)
            out[pos] = static_cast<char>(out[pos] ^ block[i]);
    }
    return out;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

std::optional<QByteArray> ProtectUserSecret(const QString& aSecret)
{
    if (aSecret.isEmpty())
        return QByteArray();
    const std::optional<QByteArray> master = readOrMakeSecretKey();
    if (!master)
        return std::nullopt;
    const QByteArray encKey = hmac(*master, QByteArrayLiteral("zorvan secret: mask"));
    const QByteArray macKey = hmac(*master, QByteArrayLiteral("zorvan secret: tag"));
    const QByteArray nonce = randomBytes(kNonceSize);
    const QByteArray body = kSealMagic + nonce + keyStreamXor(encKey, nonce, aSecret.toUtf8());
    return body + hmac(macKey, body);
}

std::optional<QString> UnprotectUserSecret(const QByteArray& aSealed)
{
    if (aSealed.isEmpty())
        return QString();
    if (aSealed.size() < kSealMagic.size() + kNonceSize + kTagSize || !aSealed.startsWith(kSealMagic))
        return std::nullopt;
    const std::optional<QByteArray> master = readSecretKey();
    if (!master)
        return std::nullopt;
    const QByteArray encKey = hmac(*master, QByteArrayLiteral("zorvan secret: mask"));
    const QByteArray macKey = hmac(*master, QByteArrayLiteral("zorvan secret: tag"));
    const QByteArray body = aSealed.left(aSealed.size() - kTagSize);
    if (!sameBytes(hmac(macKey, body), aSealed.right(kTagSize)))
        return std::nullopt;
    const QByteArray nonce = body.mid(kSealMagic.size(), kNonceSize);
    const QByteArray text = keyStreamXor(encKey, nonce, body.mid(kSealMagic.size() + kNonceSize));
    return QString::fromUtf8(text);
}

// --- the registry strategy ------------------------------------------------------------

void TForm1ZorvanResultStrategyReg::Load(IAPPZorvanSettings& aSettings)
{
    {
        RegistryKey key(RegScope::CurrentUser, m_store);
        if (key.OpenKeyReadOnly(kKelmarKey)) {
            aSettings.SetФайлСБазойКлиматологии(readText(key, QStringLiteral("KlimatLibFile"), QString()));
            aSettings.SetФайлСЛоготипом(readText(key, QStringLiteral("FileLogo"), QString()));
            key.CloseKey();
        }
    }
    {
        RegistryKey key(RegScope::CurrentUser, m_store);
        const bool open = key.OpenKeyReadOnly(kZorvanKey);
        loadProgramValues(aSettings, open ? &key : nullptr);
        key.CloseKey();
    }
    {
        // The proxy key is made on the first load, so that it exists for the update check.
        RegistryKey key(RegScope::CurrentUser, m_store);
        bool open = false;
        try {
            open = key.OpenKey(kProxyKey, true);
        } catch (const RegistryError&) {
        }
        if (!open)
            open = key.OpenKeyReadOnly(kProxyKey);
        loadProxyValues(aSettings, open ? &key : nullptr);
        key.CloseKey();
    }
    {
        // Machine-wide paths set up at installation stand in for the user's empty ones.
        RegistryKey key(RegScope::LocalMachine, m_store);
        if (!key.OpenKeyReadOnly(kKelmarKey))
            return;
        if (aSettings.GetФайлСЛоготипом().isEmpty())
            aSettings.SetФайлСЛоготипом(readText(key, QStringLiteral("FileLogo"), QString()));
        if (aSettings.GetФайлСБазойКлиматологии().isEmpty())
            aSettings.SetФайлСБазойКлиматологии(readText(key, QStringLiteral("KlimatLibFile"), QString()));
        key.CloseKey();
    }
}

void TForm1ZorvanResultStrategyReg::Save(IAPPZorvanSettings& aSettings)
{
    // Each key is opened with creation; one that cannot be opened or written is passed over.
    const auto withKey = [this](const QString& path, const auto& write) {
        RegistryKey key(RegScope::CurrentUser, m_store);
        try {
            if (!key.OpenKey(path, true))
                return;
            write(key);
        } catch (const RegistryError&) {
        }
        key.CloseKey();
    };
    withKey(kKelmarKey, [&aSettings](RegistryKey& key) {
        key.WriteString(QStringLiteral("KlimatLibFile"), aSettings.GetФайлСБазойКлиматологии());
        key.WriteString(QStringLiteral("FileLogo"), aSettings.GetФайлСЛоготипом());
    });
    withKey(kZorvanKey, [&aSettings](RegistryKey& key) {
        key.WriteBool(QStringLiteral("Analitic"), aSettings.GetСобиратьАналитику());
        key.WriteString(QStringLiteral("FrmEnPaspText"), aSettings.GetМетодикаПодготовкиЭнергопаспорта());
        key.WriteBool(QStringLiteral("AutoNumCheck"), aSettings.GetАвтонумерацияПомещений());
        key.WriteBool(QStringLiteral("InsertEtNumCheck"), aSettings.GetАвтонумПомВставНомерЭтажа());
        key.WriteInteger(QStringLiteral("KolSimNoerPomSpin"), aSettings.GetАвтонумПомЧислоЗнаковВНомПом());
        key.WriteString(QStringLiteral("CharacterSelector"), aSettings.GetАвтонумПомРаздНомЭтажаНомПом());
        key.WriteBool(QStringLiteral("EnablePaspChk"), aSettings.GetФормироватьВыпадающийСписок());
        key.WriteString(QStringLiteral("LangStr"), aSettings.GetЯзыкИнтерфейсаПрограммы());
        key.WriteBool(QStringLiteral("UpDateCheck"), aSettings.GetПроверятьНовуюВерсию());
        key.WriteBool(QStringLiteral("TrueBackupFile"), aSettings.GetДелатьРезервнКопии());
        key.WriteString(QStringLiteral("TimeBackupFile"), aSettings.GetВремяДелатьРезервнКопии());
    });
    withKey(kProxyKey, [&aSettings](RegistryKey& key) {
        key.WriteBool(QStringLiteral("YesProxCheck"), aSettings.GetСоединениеЕстьПрокси());
        key.WriteBool(QStringLiteral("AudPoxCheck"), aSettings.GetСоединениеЕстьАутентификация());
        key.WriteString(QStringLiteral("AdrProxEdit"), aSettings.GetСоединениеАдресСервера());
        key.WriteString(QStringLiteral("PortProxEdit"), aSettings.GetСоединениеПорт());
        key.WriteString(QStringLiteral("NameProxEdit"), aSettings.GetСоединениеИмя());
        const QString password = QStringLiteral("PasProxEdit");
        if (const auto sealed = ProtectUserSecret(aSettings.GetСоединениеПароль())) {
            key.WriteBinaryData(password, *sealed);
        } else {
            // Without a key to seal with, the password is not kept at all: never in the clear.
            key.DeleteValue(password);
        }
    });
}

// --- the storage front ----------------------------------------------------------------

TAPPZorvanSettingsStorage::TAPPZorvanSettingsStorage(TFormatStorage aFormatStorage)
{
    if (aFormatStorage == TFormatStorage::FSReg)
        m_strategy = std::make_shared<TForm1ZorvanResultStrategyReg>();
}

void TAPPZorvanSettingsStorage::Open(IAPPZorvanSettings& aSettings)
{
    if (m_strategy)
        m_strategy->Load(aSettings);
}

void TAPPZorvanSettingsStorage::Save(IAPPZorvanSettings& aSettings)
{
    if (m_strategy)
        m_strategy->Save(aSettings);
}

void TAPPZorvanSettingsStorage::OpenReg(IAPPZorvanSettings& aSettings)
{
    TAPPZorvanSettingsStorage storage(TFormatStorage::FSReg);
    storage.Open(aSettings);
}

void TAPPZorvanSettingsStorage::SaveReg(IAPPZorvanSettings& aSettings)
{
    TAPPZorvanSettingsStorage storage(TFormatStorage::FSReg);
    storage.Save(aSettings);
}
