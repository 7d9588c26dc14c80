#include "shell/app_settings.h"

#include "platform/secret_store.h"
#include "platform/settings_values.h"

namespace family = zorvan::settings::family;
namespace program = zorvan::settings::program;
namespace proxy = zorvan::settings::proxy;

namespace {

// The password from the secret store; while that holds none, a plain text left by older
// settings (read with the other settings) stands in (the next save moves it). Anything
// else reads as empty.
QString loadPassword(const QString& aOlderPlainText)
{
    if (std::optional<QString> secret = zorvan::SecretStore().Read(kProxyPasswordSecretKey))
        return *secret;
    return aOlderPlainText;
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

} // namespace

// --- the registry strategy ------------------------------------------------------------

void TForm1ZorvanResultStrategyReg::Load(IAPPZorvanSettings& s)
{
    zorvan::ISettingsStore* store = m_store;
    s.SetФайлСБазойКлиматологии(family::ФайлСБазойКлиматологии.Read(store));
    s.SetФайлСЛоготипом(family::ФайлСЛоготипом.Read(store));

    s.SetСобиратьАналитику(program::СобиратьАналитику.Read(store));
    s.SetМетодикаПодготовкиЭнергопаспорта(program::МетодикаПодготовкиЭнергопаспорта.Read(store));
    s.SetАвтонумерацияПомещений(program::АвтонумерацияПомещений.Read(store));
    s.SetАвтонумПомВставНомерЭтажа(program::АвтонумПомВставНомерЭтажа.Read(store));
    s.SetАвтонумПомЧислоЗнаковВНомПом(program::АвтонумПомЧислоЗнаковВНомПом.Read(store));
    s.SetАвтонумПомРаздНомЭтажаНомПом(program::АвтонумПомРаздНомЭтажаНомПом.Read(store));
    s.SetФормироватьВыпадающийСписок(program::ФормироватьВыпадающийСписок.Read(store));
    s.SetЯзыкИнтерфейсаПрограммы(program::ЯзыкИнтерфейсаПрограммы.Read(store));
    s.SetПроверятьНовуюВерсию(program::ПроверятьНовуюВерсию.Read(store));
    s.SetДелатьРезервнКопии(program::ДелатьРезервнКопии.Read(store));
    s.SetВремяДелатьРезервнКопии(program::ВремяДелатьРезервнКопии.Read(store));

    // The proxy group is made on the first load, so that it exists for the update check.
    zorvan::settings::CreateGroup(kProxyKey, store);
    s.SetСоединениеЕстьПрокси(proxy::ЕстьПрокси.Read(store));
    s.SetСоединениеЕстьАутентификация(proxy::ЕстьАутентификация.Read(store));
    s.SetСоединениеАдресСервера(proxy::АдресСервера.Read(store));
    s.SetСоединениеПорт(proxy::Порт.Read(store));
    s.SetСоединениеИмя(proxy::Имя.Read(store));
    s.SetСоединениеПарольПриЧтении([older = proxy::ПарольОткрытымТекстом.Read(store)] { return loadPassword(older); });

    // Machine-wide paths set up at installation stand in for the user's empty ones.
    if (s.GetФайлСЛоготипом().isEmpty())
        s.SetФайлСЛоготипом(family::ФайлСЛоготипом.FindIn(zorvan::RegScope::LocalMachine, store).value_or(QString()));
    if (s.GetФайлСБазойКлиматологии().isEmpty())
        s.SetФайлСБазойКлиматологии(
            family::ФайлСБазойКлиматологии.FindIn(zorvan::RegScope::LocalMachine, store).value_or(QString()));
}

void TForm1ZorvanResultStrategyReg::Save(IAPPZorvanSettings& s)
{
    // A value the store refuses is passed over; the others are still written.
    zorvan::ISettingsStore* store = m_store;
    family::ФайлСБазойКлиматологии.Write(s.GetФайлСБазойКлиматологии(), store);
    family::ФайлСЛоготипом.Write(s.GetФайлСЛоготипом(), store);

    program::СобиратьАналитику.Write(s.GetСобиратьАналитику(), store);
    program::МетодикаПодготовкиЭнергопаспорта.Write(s.GetМетодикаПодготовкиЭнергопаспорта(), store);
    program::АвтонумерацияПомещений.Write(s.GetАвтонумерацияПомещений(), store);
    program::АвтонумПомВставНомерЭтажа.Write(s.GetАвтонумПомВставНомерЭтажа(), store);
    program::АвтонумПомЧислоЗнаковВНомПом.Write(s.GetАвтонумПомЧислоЗнаковВНомПом(), store);
    program::АвтонумПомРаздНомЭтажаНомПом.Write(s.GetАвтонумПомРаздНомЭтажаНомПом(), store);
    program::ФормироватьВыпадающийСписок.Write(s.GetФормироватьВыпадающийСписок(), store);
    program::ЯзыкИнтерфейсаПрограммы.Write(s.GetЯзыкИнтерфейсаПрограммы(), store);
    program::ПроверятьНовуюВерсию.Write(s.GetПроверятьНовуюВерсию(), store);
    program::ДелатьРезервнКопии.Write(s.GetДелатьРезервнКопии(), store);
    program::ВремяДелатьРезервнКопии.Write(s.GetВремяДелатьРезервнКопии(), store);

    proxy::ЕстьПрокси.Write(s.GetСоединениеЕстьПрокси(), store);
    proxy::ЕстьАутентификация.Write(s.GetСоединениеЕстьАутентификация(), store);
    proxy::АдресСервера.Write(s.GetСоединениеАдресСервера(), store);
    proxy::Порт.Write(s.GetСоединениеПорт(), store);
    proxy::Имя.Write(s.GetСоединениеИмя(), store);
    // Whatever an earlier version kept here (a plain or a sealed password) goes.
    proxy::ПарольОткрытымТекстом.Remove(store);
    savePassword(s.GetСоединениеПароль());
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
