#pragma once
// The user's preferences of the program for the whole run, and their storage in the
// settings store (the registry strategy is the only one).
//
// Keys below HKEY_CURRENT_USER (and, for the logo and settlement-list paths, the
// machine-wide HKEY_LOCAL_MACHINE as a fall-back):
//   "\SoftWare\Kelmar"            the logo file and the settlement-list file;
//   "\SoftWare\Kelmar\Zorvan"     the program's own preferences;
//   "\SoftWare\Kelmar\Add\Proxi"  the proxy connection.
// The proxy password is never written to the settings store: it is kept in the secret
// store (the desktop keyring, or this run's memory when no keyring answers) under
// kProxyPasswordSecretKey, and read from there only when it is first asked for (loading
// the settings at start-up never waits on the keyring). A plain "PasProxEdit" text that older settings left under
// the proxy key is read as the password while the secret store holds none; the next
// save moves it into the secret store and deletes the value.

#include <QString>

#include "platform/settings_keys.h"
#include "platform/settings_values.h"

#include <functional>
#include <memory>

namespace zorvan {
class ISettingsStore;
}

// The name of the proxy password in the secret store.
inline const QString kProxyPasswordSecretKey = QStringLiteral("proxy password");

class IAPPZorvanSettings {
public:
    virtual ~IAPPZorvanSettings() = default;

    virtual bool GetСобиратьАналитику() const = 0;
    virtual bool GetФормироватьВыпадающийСписок() const = 0;
    virtual QString GetМетодикаПодготовкиЭнергопаспорта() const = 0;
    virtual bool GetАвтонумерацияПомещений() const = 0;
    virtual bool GetАвтонумПомВставНомерЭтажа() const = 0;
    virtual QString GetАвтонумПомРаздНомЭтажаНомПом() const = 0;
    virtual int GetАвтонумПомЧислоЗнаковВНомПом() const = 0;
    virtual QString GetЯзыкИнтерфейсаПрограммы() const = 0;
    virtual QString GetФайлСЛоготипом() const = 0;
    virtual QString GetФайлСБазойКлиматологии() const = 0;
    virtual bool GetПроверятьНовуюВерсию() const = 0;
    virtual bool GetСоединениеЕстьПрокси() const = 0;
    virtual bool GetСоединениеЕстьАутентификация() const = 0;
    virtual QString GetСоединениеАдресСервера() const = 0;
    virtual QString GetСоединениеПорт() const = 0;
    virtual QString GetСоединениеИмя() const = 0;
    virtual QString GetСоединениеПароль() const = 0;
    virtual bool GetДелатьРезервнКопии() const = 0;
    virtual QString GetВремяДелатьРезервнКопии() const = 0;

    virtual void SetСобиратьАналитику(bool aValue) = 0;
    virtual void SetФормироватьВыпадающийСписок(bool aValue) = 0;
    virtual void SetМетодикаПодготовкиЭнергопаспорта(const QString& aValue) = 0;
    virtual void SetАвтонумерацияПомещений(bool aValue) = 0;
    virtual void SetАвтонумПомВставНомерЭтажа(bool aValue) = 0;
    virtual void SetАвтонумПомРаздНомЭтажаНомПом(const QString& aValue) = 0;
    virtual void SetАвтонумПомЧислоЗнаковВНомПом(int aValue) = 0;
    virtual void SetЯзыкИнтерфейсаПрограммы(const QString& aValue) = 0;
    virtual void SetФайлСЛоготипом(const QString& aValue) = 0;
    virtual void SetФайлСБазойКлиматологии(const QString& aValue) = 0;
    virtual void SetПроверятьНовуюВерсию(bool aValue) = 0;
    virtual void SetСоединениеЕстьПрокси(bool aValue) = 0;
    virtual void SetСоединениеЕстьАутентификация(bool aValue) = 0;
    virtual void SetСоединениеАдресСервера(const QString& aValue) = 0;
    virtual void SetСоединениеПорт(const QString& aValue) = 0;
    virtual void SetСоединениеИмя(const QString& aValue) = 0;
    virtual void SetСоединениеПароль(const QString& aValue) = 0;
    // The password from aRead, asked for only when the password is first read: reading
    // it may wait on the desktop keyring, which must not delay the program's start.
    // An implementation that cannot wait reads it at once.
    virtual void SetСоединениеПарольПриЧтении(std::function<QString()> aRead)
    {
        SetСоединениеПароль(aRead ? aRead() : QString());
    }
    virtual void SetДелатьРезервнКопии(bool aValue) = 0;
    virtual void SetВремяДелатьРезервнКопии(const QString& aValue) = 0;
};

// Defaults of the values missing from the store, as the settings declare them.
namespace app_settings_defaults {
namespace values = zorvan::settings::program;
inline const bool СобиратьАналитику = values::СобиратьАналитику.defaultValue();
inline const bool ФормироватьВыпадающийСписок = values::ФормироватьВыпадающийСписок.defaultValue();
inline const QString МетодикаПодготовкиЭнергопаспорта = values::МетодикаПодготовкиЭнергопаспорта.defaultValue();
inline const bool АвтонумерацияПомещений = values::АвтонумерацияПомещений.defaultValue();
inline const bool АвтонумПомВставНомерЭтажа = values::АвтонумПомВставНомерЭтажа.defaultValue();
inline const int АвтонумПомЧислоЗнаковВНомПом = values::АвтонумПомЧислоЗнаковВНомПом.defaultValue();
// Digit counts outside this range are damaged values and read as the default.
inline const int АвтонумПомЧислоЗнаковМин = values::АвтонумПомЧислоЗнаковВНомПом.min();
inline const int АвтонумПомЧислоЗнаковМакс = values::АвтонумПомЧислоЗнаковВНомПом.max();
inline const QString ЯзыкИнтерфейсаПрограммы = values::ЯзыкИнтерфейсаПрограммы.defaultValue();
inline const bool ПроверятьНовуюВерсию = values::ПроверятьНовуюВерсию.defaultValue();
inline const bool ДелатьРезервнКопии = values::ДелатьРезервнКопии.defaultValue();
inline const QString ВремяДелатьРезервнКопии = values::ВремяДелатьРезервнКопии.defaultValue();
} // namespace app_settings_defaults

// The one implementation: a plain field per property. A new object already holds the
// defaults, so an object that was never loaded (or whose keys are all missing) behaves
// like a fresh installation. No setter validates its value.
class TAPPZorvanSettingsImpl : public IAPPZorvanSettings {
public:
    bool GetСобиратьАналитику() const override { return FСобиратьАналитику; }
    bool GetФормироватьВыпадающийСписок() const override { return FФормироватьВыпадающийСписок; }
    QString GetМетодикаПодготовкиЭнергопаспорта() const override { return FМетодикаПодготовкиЭнергопаспорта; }
    bool GetАвтонумерацияПомещений() const override { return FАвтонумерацияПомещений; }
    bool GetАвтонумПомВставНомерЭтажа() const override { return FАвтонумПомВставНомерЭтажа; }
    QString GetАвтонумПомРаздНомЭтажаНомПом() const override { return FАвтонумПомРаздНомЭтажаНомПом; }
    int GetАвтонумПомЧислоЗнаковВНомПом() const override { return FАвтонумПомЧислоЗнаковВНомПом; }
    QString GetЯзыкИнтерфейсаПрограммы() const override { return FЯзыкИнтерфейсаПрограммы; }
    QString GetФайлСЛоготипом() const override { return FФайлСЛоготипом; }
    QString GetФайлСБазойКлиматологии() const override { return FФайлСБазойКлиматологии; }
    bool GetПроверятьНовуюВерсию() const override { return FПроверятьНовуюВерсию; }
    bool GetСоединениеЕстьПрокси() const override { return FСоединениеЕстьПрокси; }
    bool GetСоединениеЕстьАутентификация() const override { return FСоединениеЕстьАутентификация; }
    QString GetСоединениеАдресСервера() const override { return FСоединениеАдресСервера; }
    QString GetСоединениеПорт() const override { return FСоединениеПорт; }
    QString GetСоединениеИмя() const override { return FСоединениеИмя; }
    QString GetСоединениеПароль() const override
    {
        if (FЧтениеПароля) {
            FСоединениеПароль = FЧтениеПароля();
            FЧтениеПароля = nullptr;
        }
        return FСоединениеПароль;
    }
    bool GetДелатьРезервнКопии() const override { return FДелатьРезервнКопии; }
    QString GetВремяДелатьРезервнКопии() const override { return FВремяДелатьРезервнКопии; }

    void SetСобиратьАналитику(bool aValue) override { FСобиратьАналитику = aValue; }
    void SetФормироватьВыпадающийСписок(bool aValue) override { FФормироватьВыпадающийСписок = aValue; }
    void SetМетодикаПодготовкиЭнергопаспорта(const QString& aValue) override
    {
        FМетодикаПодготовкиЭнергопаспорта = aValue;
    }
    void SetАвтонумерацияПомещений(bool aValue) override { FАвтонумерацияПомещений = aValue; }
    void SetАвтонумПомВставНомерЭтажа(bool aValue) override { FАвтонумПомВставНомерЭтажа = aValue; }
    void SetАвтонумПомРаздНомЭтажаНомПом(const QString& aValue) override { FАвтонумПомРаздНомЭтажаНомПом = aValue; }
    void SetАвтонумПомЧислоЗнаковВНомПом(int aValue) override { FАвтонумПомЧислоЗнаковВНомПом = aValue; }
    void SetЯзыкИнтерфейсаПрограммы(const QString& aValue) override { FЯзыкИнтерфейсаПрограммы = aValue; }
    void SetФайлСЛоготипом(const QString& aValue) override { FФайлСЛоготипом = aValue; }
    void SetФайлСБазойКлиматологии(const QString& aValue) override { FФайлСБазойКлиматологии = aValue; }
    void SetПроверятьНовуюВерсию(bool aValue) override { FПроверятьНовуюВерсию = aValue; }
    void SetСоединениеЕстьПрокси(bool aValue) override { FСоединениеЕстьПрокси = aValue; }
    void SetСоединениеЕстьАутентификация(bool aValue) override { FСоединениеЕстьАутентификация = aValue; }
    void SetСоединениеАдресСервера(const QString& aValue) override { FСоединениеАдресСервера = aValue; }
    void SetСоединениеПорт(const QString& aValue) override { FСоединениеПорт = aValue; }
    void SetСоединениеИмя(const QString& aValue) override { FСоединениеИмя = aValue; }
    void SetСоединениеПароль(const QString& aValue) override
    {
        FЧтениеПароля = nullptr;
        FСоединениеПароль = aValue;
    }
    void SetСоединениеПарольПриЧтении(std::function<QString()> aRead) override
    {
        FЧтениеПароля = std::move(aRead);
        FСоединениеПароль.clear();
    }
    void SetДелатьРезервнКопии(bool aValue) override { FДелатьРезервнКопии = aValue; }
    void SetВремяДелатьРезервнКопии(const QString& aValue) override { FВремяДелатьРезервнКопии = aValue; }

private:
    bool FСобиратьАналитику = app_settings_defaults::СобиратьАналитику;
    bool FФормироватьВыпадающийСписок = app_settings_defaults::ФормироватьВыпадающийСписок;
    QString FМетодикаПодготовкиЭнергопаспорта = app_settings_defaults::МетодикаПодготовкиЭнергопаспорта;
    bool FАвтонумерацияПомещений = app_settings_defaults::АвтонумерацияПомещений;
    bool FАвтонумПомВставНомерЭтажа = app_settings_defaults::АвтонумПомВставНомерЭтажа;
    QString FАвтонумПомРаздНомЭтажаНомПом;
    int FАвтонумПомЧислоЗнаковВНомПом = app_settings_defaults::АвтонумПомЧислоЗнаковВНомПом;
    QString FЯзыкИнтерфейсаПрограммы = app_settings_defaults::ЯзыкИнтерфейсаПрограммы;
    QString FФайлСЛоготипом;
    QString FФайлСБазойКлиматологии;
    bool FПроверятьНовуюВерсию = app_settings_defaults::ПроверятьНовуюВерсию;
    bool FСоединениеЕстьПрокси = false;
    bool FСоединениеЕстьАутентификация = false;
    QString FСоединениеАдресСервера;
    QString FСоединениеПорт;
    QString FСоединениеИмя;
    mutable QString FСоединениеПароль;
    mutable std::function<QString()> FЧтениеПароля; // until the password is first read
    bool FДелатьРезервнКопии = app_settings_defaults::ДелатьРезервнКопии;
    QString FВремяДелатьРезервнКопии = app_settings_defaults::ВремяДелатьРезервнКопии;
};

enum class TFormatStorage {
    FSReg = 0,
    FSINI = 1, // reserved: no strategy exists for it
};

class IAPPZorvanSettingsStorageStrategy {
public:
    virtual ~IAPPZorvanSettingsStorageStrategy() = default;
    virtual void Save(IAPPZorvanSettings& aSettings) = 0;
    virtual void Load(IAPPZorvanSettings& aSettings) = 0;
};

// The registry strategy over the process-wide settings store (or the given one); the
// proxy password goes to the process-wide secret store.
class TForm1ZorvanResultStrategyReg : public IAPPZorvanSettingsStorageStrategy {
public:
    explicit TForm1ZorvanResultStrategyReg(zorvan::ISettingsStore* aStore = nullptr)
        : m_store(aStore)
    {
    }
    // Never throws for a damaged store: a value missing, of an unexpected kind or
    // outside its limits reads as its default; a value the store refuses is passed over.
    void Save(IAPPZorvanSettings& aSettings) override;
    void Load(IAPPZorvanSettings& aSettings) override;

private:
    zorvan::ISettingsStore* m_store;
};

// The storage front: holds one strategy, or none for a format without one.
class TAPPZorvanSettingsStorage {
public:
    explicit TAPPZorvanSettingsStorage(TFormatStorage aFormatStorage);

    void Open(IAPPZorvanSettings& aSettings);
    void Save(IAPPZorvanSettings& aSettings);

    static void OpenReg(IAPPZorvanSettings& aSettings);
    static void SaveReg(IAPPZorvanSettings& aSettings);

private:
    std::shared_ptr<IAPPZorvanSettingsStorageStrategy> m_strategy;
};
