#include "shell/app_settings.h"

#include "platform/registry.h"
#include "platform/secret_store.h"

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

// The value in which older settings kept the proxy password in the clear.
const QString kPlainPasswordValue = QStringLiteral("PasProxEdit");

// The password from the secret store; while that holds none, a plain text left by older
// settings stands in (the next save moves it). Anything else reads as empty.
QString loadPassword(const RegistryKey* key)
{
    if (std::optional<QString> secret = zorvan::SecretStore().Read(kProxyPasswordSecretKey))
        return *secret;
    return key ? readText(*key, kPlainPasswordValue, QString()) : QString();
}

void savePassword(const QString& password)
{
    // A failed write is the store's to settle (the program's holds the password for this
    // run); there is nowhere else it may go.
    if (password.isEmpty())
        zorvan::SecretStore().Remove(kProxyPasswordSecretKey);
    else
        zorvan::SecretStore().Write(kProxyPasswordSecretKey, password);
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
    s.SetСоединениеПароль(loadPassword(key));
}

} // namespace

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
        // Whatever an earlier version kept here (a plain or a sealed password) goes.
        key.DeleteValue(kPlainPasswordValue);
    });
    savePassword(aSettings.GetСоединениеПароль());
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
