/*
 * Checks how the program's settings travel between a settings object, the settings store and the
 * secret store that holds the proxy password. Most tests either save a filled object with SaveReg
 * and load it into a fresh one with OpenReg, or plant raw values and look at what a load makes of
 * them. Loads and saves work on whichever stores are installed at the moment, so a test that needs
 * another store sets it before the call. The password takes its own path: it is fetched on the
 * first call of its getter, not during the load.
 */
#include <QFile>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/registry.h"
#include "platform/secret_store.h"
#include "shell/app_settings.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

class AppSettingsTest : public test::IsolatedEnvironment {
protected:
    // Plants a raw value as an earlier run might have left it. The ASSERT macros need a void
    // function and leave only this helper, so the calling test runs on after a failure here.
    void putUser(const QString& key, const QString& name, const RegValue& value)
    {
        ASSERT_TRUE(store->createKey(RegScope::CurrentUser, key));
        ASSERT_TRUE(store->writeValue(RegScope::CurrentUser, key, name, value));
    }
    // Gives an empty optional for a missing value, which lets tests tell "absent" from "present
    // but empty".
    std::optional<RegValue> user(const QString& key, const QString& name) const
    {
        return store->readValue(RegScope::CurrentUser, key, name);
    }
    // Loads into a new object, so whatever differs from the defaults came from the store. The
    // password is still unread in the result; its getter asks the secret store later.
    TAPPZorvanSettingsImpl loaded()
    {
        TAPPZorvanSettingsImpl s;
        TAPPZorvanSettingsStorage::OpenReg(s);
        return s;
    }
    // No value of the user's settings, below any key, holds `secret` (nor a value named
    // as the old password).
    void expectNothingInClear(const QString& secret, const QString& key = QString()) const
    {
        for (const QString& name : store->valueNames(RegScope::CurrentUser, key)) {
            SCOPED_TRACE((key + "\\" + name).toStdString());
            // Compared without regard to case, so the old name is caught however it is spelled.
            EXPECT_NE(name.compare("PasProxEdit", Qt::CaseInsensitive), 0);
            const std::optional<RegValue> value = user(key, name);
            ASSERT_TRUE(value.has_value());
            EXPECT_FALSE(value->text.contains(secret));
            // Binary values are searched for the UTF-8 bytes of the secret, since a password could
            // also hide in a value that has no text.
            EXPECT_FALSE(value->binary.contains(secret.toUtf8()));
        }
        // Descends into every subkey; the recursion ends at a key that has none. With the default
        // empty key the walk starts at the root of the user's settings.
        for (const QString& sub : store->subKeys(RegScope::CurrentUser, key))
            expectNothingInClear(secret, key + "\\" + sub);
    }
};

// Spells the defaults out as literals instead of comparing with a new object. A default changed by
// mistake in the class would otherwise agree with itself and pass.
void expectDefaults(const IAPPZorvanSettings& s)
{
    EXPECT_FALSE(s.GetСобиратьАналитику());
    EXPECT_TRUE(s.GetФормироватьВыпадающийСписок());
    EXPECT_EQ(s.GetМетодикаПодготовкиЭнергопаспорта(), QStringLiteral("СП 50.13330.2012"));
    EXPECT_TRUE(s.GetАвтонумерацияПомещений());
    EXPECT_TRUE(s.GetАвтонумПомВставНомерЭтажа());
    EXPECT_EQ(s.GetАвтонумПомРаздНомЭтажаНомПом(), QString());
    EXPECT_EQ(s.GetАвтонумПомЧислоЗнаковВНомПом(), 3);
    EXPECT_EQ(s.GetЯзыкИнтерфейсаПрограммы(), QStringLiteral("Russian"));
    EXPECT_EQ(s.GetФайлСЛоготипом(), QString());
    EXPECT_EQ(s.GetФайлСБазойКлиматологии(), QString());
    EXPECT_TRUE(s.GetПроверятьНовуюВерсию());
    EXPECT_FALSE(s.GetСоединениеЕстьПрокси());
    EXPECT_FALSE(s.GetСоединениеЕстьАутентификация());
    EXPECT_EQ(s.GetСоединениеАдресСервера(), QString());
    EXPECT_EQ(s.GetСоединениеПорт(), QString());
    EXPECT_EQ(s.GetСоединениеИмя(), QString());
    EXPECT_EQ(s.GetСоединениеПароль(), QString());
    EXPECT_TRUE(s.GetДелатьРезервнКопии());
    EXPECT_EQ(s.GetВремяДелатьРезервнКопии(), QStringLiteral("10 минут"));
}

// Every property set away from its default.
void setAllAwayFromDefaults(IAPPZorvanSettings& s)
{
    // Each flag here is the opposite of the one in expectDefaults. A new property needs a line in
    // this function, in expectDefaults and in expectSame, or the round-trip tests pass without
    // looking at it.
    s.SetСобиратьАналитику(true);
    s.SetФормироватьВыпадающийСписок(false);
    s.SetМетодикаПодготовкиЭнергопаспорта(QStringLiteral("СНиП 23-02-2003"));
    s.SetАвтонумерацияПомещений(false);
    s.SetАвтонумПомВставНомерЭтажа(false);
    s.SetАвтонумПомРаздНомЭтажаНомПом(QStringLiteral("-/"));
    // Must stay within 1 to 10: a load turns a count outside that range into 3, and the round trip
    // would fail.
    s.SetАвтонумПомЧислоЗнаковВНомПом(5);
    s.SetЯзыкИнтерфейсаПрограммы(QStringLiteral("English"));
    s.SetФайлСЛоготипом(QStringLiteral("/home/u/логотип.png"));
    s.SetФайлСБазойКлиматологии(QStringLiteral("/home/u/города.xml"));
    s.SetПроверятьНовуюВерсию(false);
    s.SetСоединениеЕстьПрокси(true);
    s.SetСоединениеЕстьАутентификация(true);
    s.SetСоединениеАдресСервера(QStringLiteral("proxy.local"));
    s.SetСоединениеПорт(QStringLiteral("3128"));
    s.SetСоединениеИмя(QStringLiteral("инженер"));
    // Mixes Cyrillic and ASCII on purpose: the test of the file store searches the raw bytes for
    // the ASCII tail alone.
    s.SetСоединениеПароль(QStringLiteral("пароль-Secret1"));
    s.SetДелатьРезервнКопии(false);
    s.SetВремяДелатьРезервнКопии(QStringLiteral("1.5 часа"));
}

// Compares getter by getter, so a failure names the property. Reading the password of a freshly
// loaded object makes it fetch the value from the secret store at that point.
void expectSame(const IAPPZorvanSettings& a, const IAPPZorvanSettings& b)
{
    EXPECT_EQ(a.GetСобиратьАналитику(), b.GetСобиратьАналитику());
    EXPECT_EQ(a.GetФормироватьВыпадающийСписок(), b.GetФормироватьВыпадающийСписок());
    EXPECT_EQ(a.GetМетодикаПодготовкиЭнергопаспорта(), b.GetМетодикаПодготовкиЭнергопаспорта());
    EXPECT_EQ(a.GetАвтонумерацияПомещений(), b.GetАвтонумерацияПомещений());
    EXPECT_EQ(a.GetАвтонумПомВставНомерЭтажа(), b.GetАвтонумПомВставНомерЭтажа());
    EXPECT_EQ(a.GetАвтонумПомРаздНомЭтажаНомПом(), b.GetАвтонумПомРаздНомЭтажаНомПом());
    EXPECT_EQ(a.GetАвтонумПомЧислоЗнаковВНомПом(), b.GetАвтонумПомЧислоЗнаковВНомПом());
    EXPECT_EQ(a.GetЯзыкИнтерфейсаПрограммы(), b.GetЯзыкИнтерфейсаПрограммы());
    EXPECT_EQ(a.GetФайлСЛоготипом(), b.GetФайлСЛоготипом());
    EXPECT_EQ(a.GetФайлСБазойКлиматологии(), b.GetФайлСБазойКлиматологии());
    EXPECT_EQ(a.GetПроверятьНовуюВерсию(), b.GetПроверятьНовуюВерсию());
    EXPECT_EQ(a.GetСоединениеЕстьПрокси(), b.GetСоединениеЕстьПрокси());
    EXPECT_EQ(a.GetСоединениеЕстьАутентификация(), b.GetСоединениеЕстьАутентификация());
    EXPECT_EQ(a.GetСоединениеАдресСервера(), b.GetСоединениеАдресСервера());
    EXPECT_EQ(a.GetСоединениеПорт(), b.GetСоединениеПорт());
    EXPECT_EQ(a.GetСоединениеИмя(), b.GetСоединениеИмя());
    EXPECT_EQ(a.GetСоединениеПароль(), b.GetСоединениеПароль());
    EXPECT_EQ(a.GetДелатьРезервнКопии(), b.GetДелатьРезервнКопии());
    EXPECT_EQ(a.GetВремяДелатьРезервнКопии(), b.GetВремяДелатьРезервнКопии());
}

// No load takes place here: the defaults come from the constructor, before any store is involved.
TEST_F(AppSettingsTest, NewObjectHoldsTheDefaults)
{
    TAPPZorvanSettingsImpl s;
    expectDefaults(s);
}

// A load is not purely a reader: it creates the proxy key when that is missing, yet leaves the
// program's own key uncreated.
TEST_F(AppSettingsTest, EmptyStoreGivesTheDefaultsAndMakesTheProxyKey)
{
    expectDefaults(loaded());
    EXPECT_TRUE(store->keyExists(RegScope::CurrentUser, kProxyKey));
    EXPECT_FALSE(store->keyExists(RegScope::CurrentUser, kZorvanKey));
}

// Differs from the empty store in that the keys exist and only their values are missing; both
// cases have to end at the defaults.
TEST_F(AppSettingsTest, EmptyProgramKeyGivesTheDefaults)
{
    ASSERT_TRUE(store->createKey(RegScope::CurrentUser, kZorvanKey));
    ASSERT_TRUE(store->createKey(RegScope::CurrentUser, kKelmarKey));
    expectDefaults(loaded());
}

// Loading into an object already in use must put a default in place of each value the store lacks,
// not leave the former one standing.
TEST_F(AppSettingsTest, LoadReplacesEarlierValues)
{
    TAPPZorvanSettingsImpl s;
    setAllAwayFromDefaults(s);
    // Both file paths are blanked before the load, so this test says nothing about a path set
    // earlier and absent from the store.
    s.SetФайлСЛоготипом(QString());
    s.SetФайлСБазойКлиматологии(QString());
    TAPPZorvanSettingsStorage::OpenReg(s);
    expectDefaults(s);
}

// Since nothing in the saved object equals its default, a property that the save or the load
// forgets comes back as the default and shows up as a difference.
TEST_F(AppSettingsTest, EveryPropertySurvivesSaveAndLoad)
{
    TAPPZorvanSettingsImpl saved;
    setAllAwayFromDefaults(saved);
    TAPPZorvanSettingsStorage::SaveReg(saved);
    expectSame(loaded(), saved);
}

// The counterpart with empty strings and untouched flags: written out explicitly, they must still
// read back as the defaults.
TEST_F(AppSettingsTest, DefaultsSurviveSaveAndLoad)
{
    TAPPZorvanSettingsImpl saved;
    TAPPZorvanSettingsStorage::SaveReg(saved);
    expectDefaults(loaded());
}

// A round trip would still pass if a name changed in both the save and the load, but values
// already stored by users would no longer be found. This table therefore pins key, name and kind.
TEST_F(AppSettingsTest, SaveWritesEveryValueUnderItsKeyWithItsKind)
{
    TAPPZorvanSettingsImpl s;
    setAllAwayFromDefaults(s);
    TAPPZorvanSettingsStorage::SaveReg(s);

    struct Row {
        QString key;
        QString name;
        RegValue value;
    };
    // Eighteen rows for nineteen properties: the password is left out because it must not be here
    // at all. Flags are stored as the integers 0 and 1.
    const Row rows[] = {
        {kKelmarKey, "KlimatLibFile", RegValue::fromText(QStringLiteral("/home/u/города.xml"))},
        {kKelmarKey, "FileLogo", RegValue::fromText(QStringLiteral("/home/u/логотип.png"))},
        {kZorvanKey, "Analitic", RegValue::fromInteger(1)},
        {kZorvanKey, "FrmEnPaspText", RegValue::fromText(QStringLiteral("СНиП 23-02-2003"))},
        {kZorvanKey, "AutoNumCheck", RegValue::fromInteger(0)},
        {kZorvanKey, "InsertEtNumCheck", RegValue::fromInteger(0)},
        {kZorvanKey, "KolSimNoerPomSpin", RegValue::fromInteger(5)},
        {kZorvanKey, "CharacterSelector", RegValue::fromText(QStringLiteral("-/"))},
        {kZorvanKey, "EnablePaspChk", RegValue::fromInteger(0)},
        {kZorvanKey, "LangStr", RegValue::fromText(QStringLiteral("English"))},
        {kZorvanKey, "UpDateCheck", RegValue::fromInteger(0)},
        {kZorvanKey, "TrueBackupFile", RegValue::fromInteger(0)},
        {kZorvanKey, "TimeBackupFile", RegValue::fromText(QStringLiteral("1.5 часа"))},
        {kProxyKey, "YesProxCheck", RegValue::fromInteger(1)},
        {kProxyKey, "AudPoxCheck", RegValue::fromInteger(1)},
        {kProxyKey, "AdrProxEdit", RegValue::fromText(QStringLiteral("proxy.local"))},
        {kProxyKey, "PortProxEdit", RegValue::fromText(QStringLiteral("3128"))},
        {kProxyKey, "NameProxEdit", RegValue::fromText(QStringLiteral("инженер"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        // A missing value fails too, because an empty optional never equals a RegValue.
        EXPECT_EQ(user(row.key, row.name), row.value);
    }
}

// Looks from three sides: the secret store has the password, no user value contains it, and a
// fresh object gets it back.
TEST_F(AppSettingsTest, PasswordIsKeptInTheSecretStoreOnly)
{
    TAPPZorvanSettingsImpl s;
    setAllAwayFromDefaults(s);
    TAPPZorvanSettingsStorage::SaveReg(s);

    EXPECT_EQ(secrets->Read(kProxyPasswordSecretKey), QStringLiteral("пароль-Secret1"));
    expectNothingInClear(QStringLiteral("пароль-Secret1"));
    EXPECT_EQ(loaded().GetСоединениеПароль(), QStringLiteral("пароль-Secret1"));
}

TEST_F(AppSettingsTest, EmptyPasswordRemovesTheSecret)
{
    TAPPZorvanSettingsImpl s;
    s.SetСоединениеПароль(QStringLiteral("secret"));
    TAPPZorvanSettingsStorage::SaveReg(s);
    // Proves that there was a secret to remove; without this the absence checked below would mean
    // nothing.
    ASSERT_TRUE(secrets->Read(kProxyPasswordSecretKey).has_value());

    // An empty password deletes the entry instead of storing an empty text, so Read gives no value
    // afterwards.
    s.SetСоединениеПароль(QString());
    TAPPZorvanSettingsStorage::SaveReg(s);
    EXPECT_FALSE(secrets->Read(kProxyPasswordSecretKey).has_value());
    EXPECT_FALSE(user(kProxyKey, "PasProxEdit").has_value());
    EXPECT_EQ(loaded().GetСоединениеПароль(), QString());
}

// Older settings kept the password under the proxy key: a plain text is read once and
// moved into the secret store at the next save; the sealed form of an interim version
// cannot be opened any more. Either value is gone after the save.
TEST_F(AppSettingsTest, PasswordLeftInTheSettingsMovesToTheSecretStore)
{
    struct Case {
        const char* what;
        RegValue old;
        QString password;
    };
    const Case cases[] = {
        {"plain text", RegValue::fromText(QStringLiteral("old-plain")), QStringLiteral("old-plain")},
        {"sealed", RegValue::fromBinary(QByteArray("ZPS1\x01\x02\x03", 7)), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves "old-plain" in the secret store. It would take precedence over the
        // sealed value of the second case, so it has to go first.
        secrets->Remove(kProxyPasswordSecretKey);
        putUser(kProxyKey, "PasProxEdit", c.old);
        TAPPZorvanSettingsImpl s = loaded();
        // The old value is still in the settings at this point: the getter falls back on it when
        // the secret store has nothing, and only the save below moves it.
        EXPECT_EQ(s.GetСоединениеПароль(), c.password);

        TAPPZorvanSettingsStorage::SaveReg(s);
        EXPECT_FALSE(user(kProxyKey, "PasProxEdit").has_value());
        const std::optional<QString> kept = secrets->Read(kProxyPasswordSecretKey);
        EXPECT_EQ(kept.value_or(QString()), c.password);
        // The line above treats a missing secret and an empty one alike; this one requires that
        // the sealed case stores no secret at all.
        EXPECT_EQ(kept.has_value(), !c.password.isEmpty());
        EXPECT_EQ(loaded().GetСоединениеПароль(), c.password);
    }

    // A plain value written back by an older version after the move is a leftover: the
    // secret store has the say.
    ASSERT_TRUE(secrets->Write(kProxyPasswordSecretKey, QStringLiteral("current")));
    putUser(kProxyKey, "PasProxEdit", RegValue::fromText(QStringLiteral("stale")));
    // Here both places hold a password, "current" and "stale", and the getter must not let the
    // leftover override the secret store.
    EXPECT_EQ(loaded().GetСоединениеПароль(), QStringLiteral("current"));
}

// A keyring that takes nothing (no D-Bus, no secret service, a refusal).
class FailingKeyring : public ISecretStore {
public:
    bool Write(const QString&, const QString&) override
    {
        // Counts attempts although all of them fail, so the test can show that the keyring was
        // really tried before the fallback took over.
        ++writes;
        return false;
    }
    std::optional<QString> Read(const QString&) override { return std::nullopt; }
    void Remove(const QString&) override { }

    int writes = 0;
};

TEST_F(AppSettingsTest, PasswordIsKeptForTheRunWhenTheKeyringFails)
{
    const auto keyring = std::make_shared<FailingKeyring>();
    // The wrapper holds on to a password that the keyring refuses, for as long as the wrapper
    // itself lives. It has to be installed before the load and save that should use it.
    SetSecretStore(MakeSessionFallbackSecretStore(keyring));
    putUser(kProxyKey, "PasProxEdit", RegValue::fromText(QStringLiteral("old-plain")));
    TAPPZorvanSettingsImpl s = loaded();
    s.SetСоединениеПароль(QStringLiteral("пароль-Secret1"));
    TAPPZorvanSettingsStorage::SaveReg(s);

    // Exactly one attempt: the save tries the keyring once.
    EXPECT_EQ(keyring->writes, 1);
    // The loading object is new and the keyring returns nothing, so the password can come only
    // from the wrapper's memory.
    EXPECT_EQ(loaded().GetСоединениеПароль(), QStringLiteral("пароль-Secret1"));
    // Not even the old plain value stays behind to stand in for it.
    expectNothingInClear(QStringLiteral("пароль-Secret1"));
    // The old plain value is removed even though the keyring refused the new password; a failed
    // write must not leave the former one readable.
    expectNothingInClear(QStringLiteral("old-plain"));

    // A later run with the same keyring: the password was kept nowhere else.
    SetSecretStore(MakeSessionFallbackSecretStore(keyring));
    // The new wrapper starts with an empty memory over the same failing keyring, which is how a
    // restarted program would find things.
    EXPECT_EQ(loaded().GetСоединениеПароль(), QString());
}

// A secret store that counts the reads, standing for a keyring that may keep the
// program waiting.
class CountingSecretStore final : public ISecretStore {
public:
    bool Write(const QString& key, const QString& secret) override { return m_store.Write(key, secret); }
    std::optional<QString> Read(const QString& key) override
    {
        // Counted before the lookup, so a read that finds nothing counts as well. Writes and
        // removals pass through uncounted.
        ++reads;
        return m_store.Read(key);
    }
    void Remove(const QString& key) override { m_store.Remove(key); }
    int reads = 0;

private:
    MemorySecretStore m_store;
};

TEST_F(AppSettingsTest, LoadingTheSettingsLeavesTheKeyringAlone)
{
    const auto keyring = std::make_shared<CountingSecretStore>();
    // Written directly to the counting store before it is installed; a write leaves the read count
    // at 0.
    ASSERT_TRUE(keyring->Write(kProxyPasswordSecretKey, QStringLiteral("тайна")));
    SetSecretStore(keyring);

    // Start-up loads the preferences: the keyring is not asked.
    TAPPZorvanSettingsImpl s;
    TAPPZorvanSettingsStorage::OpenReg(s);
    EXPECT_EQ(keyring->reads, 0);
    // The password is read when it is first needed, and once.
    EXPECT_EQ(s.GetСоединениеПароль(), QStringLiteral("тайна"));
    // The second call must be answered from the object itself, which is why the count below stays
    // at 1.
    EXPECT_EQ(s.GetСоединениеПароль(), QStringLiteral("тайна"));
    EXPECT_EQ(keyring->reads, 1);

    // A password typed before the stored one was ever read wins, without a read.
    TAPPZorvanSettingsImpl typed;
    TAPPZorvanSettingsStorage::OpenReg(typed);
    // Setting the password marks it as known, so the getter has no reason to fetch "тайна" and the
    // count does not move.
    typed.SetСоединениеПароль(QStringLiteral("новый"));
    EXPECT_EQ(typed.GetСоединениеПароль(), QStringLiteral("новый"));
    EXPECT_EQ(keyring->reads, 1);

    // Saving settings whose password was never read keeps the stored one.
    TAPPZorvanSettingsImpl untouched;
    TAPPZorvanSettingsStorage::OpenReg(untouched);
    // The object has not fetched its password. If the save took that for an empty password, it
    // would delete the secret, as an empty password does in EmptyPasswordRemovesTheSecret.
    TAPPZorvanSettingsStorage::SaveReg(untouched);
    // This check reads the keyring itself and raises the count, so any later check of reads would
    // have to allow for it.
    EXPECT_EQ(keyring->Read(kProxyPasswordSecretKey), std::optional<QString>(QStringLiteral("тайна")));
}

// A value of the wrong kind is a damaged value: it reads as its default, the load goes on.
TEST_F(AppSettingsTest, ValueOfTheWrongKindReadsAsItsDefault)
{
    using Check = std::function<bool(const IAPPZorvanSettings&)>;
    struct Case {
        QString key;
        QString name;
        RegValue wrong;
        Check isDefault;
    };
    const RegValue text = RegValue::fromText(QStringLiteral("да"));
    const RegValue integer = RegValue::fromInteger(7);
    const RegValue binary = RegValue::fromBinary(QByteArray("\x01", 1));
    // Each value is wrong only in kind. The digit count, for instance, is planted as the text "4":
    // parsed leniently it would give 4, while the expected result is the default 3.
    const Case cases[] = {
        {kZorvanKey, "Analitic", text, [](auto& s) { return !s.GetСобиратьАналитику(); }},
        {kZorvanKey, "EnablePaspChk", text, [](auto& s) { return s.GetФормироватьВыпадающийСписок(); }},
        {kZorvanKey, "FrmEnPaspText", integer,
            [](auto& s) { return s.GetМетодикаПодготовкиЭнергопаспорта() == "СП 50.13330.2012"; }},
        {kZorvanKey, "AutoNumCheck", binary, [](auto& s) { return s.GetАвтонумерацияПомещений(); }},
        {kZorvanKey, "InsertEtNumCheck", text, [](auto& s) { return s.GetАвтонумПомВставНомерЭтажа(); }},
        {kZorvanKey, "CharacterSelector", integer,
            [](auto& s) { return s.GetАвтонумПомРаздНомЭтажаНомПом().isEmpty(); }},
        {kZorvanKey, "KolSimNoerPomSpin", RegValue::fromText(QStringLiteral("4")),
            [](auto& s) { return s.GetАвтонумПомЧислоЗнаковВНомПом() == 3; }},
        {kZorvanKey, "LangStr", integer, [](auto& s) { return s.GetЯзыкИнтерфейсаПрограммы() == "Russian"; }},
        {kKelmarKey, "FileLogo", integer, [](auto& s) { return s.GetФайлСЛоготипом().isEmpty(); }},
        {kKelmarKey, "KlimatLibFile", binary, [](auto& s) { return s.GetФайлСБазойКлиматологии().isEmpty(); }},
        {kZorvanKey, "UpDateCheck", text, [](auto& s) { return s.GetПроверятьНовуюВерсию(); }},
        {kProxyKey, "YesProxCheck", text, [](auto& s) { return !s.GetСоединениеЕстьПрокси(); }},
        {kProxyKey, "AudPoxCheck", text, [](auto& s) { return !s.GetСоединениеЕстьАутентификация(); }},
        {kProxyKey, "AdrProxEdit", integer, [](auto& s) { return s.GetСоединениеАдресСервера().isEmpty(); }},
        {kProxyKey, "PortProxEdit", integer, [](auto& s) { return s.GetСоединениеПорт().isEmpty(); }},
        {kProxyKey, "NameProxEdit", integer, [](auto& s) { return s.GetСоединениеИмя().isEmpty(); }},
        {kProxyKey, "PasProxEdit", integer, [](auto& s) { return s.GetСоединениеПароль().isEmpty(); }},
        {kZorvanKey, "TrueBackupFile", text, [](auto& s) { return s.GetДелатьРезервнКопии(); }},
        {kZorvanKey, "TimeBackupFile", integer, [](auto& s) { return s.GetВремяДелатьРезервнКопии() == "10 минут"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A fresh store per row keeps the damage of one row out of the next. Both steps are
        // needed: putUser writes through the store variable, while the load uses the installed
        // store.
        store = MakeMemorySettingsStore();
        SetSettingsStore(store);
        // A good neighbour in the same key must still be read after the damaged value.
        putUser(kZorvanKey, "TimeBackupFile", RegValue::fromText(QStringLiteral("2 часа")));
        // In the row for TimeBackupFile this overwrites the good value just planted, so the
        // neighbour check below skips that row.
        putUser(c.key, c.name, c.wrong);
        const TAPPZorvanSettingsImpl s = loaded();
        EXPECT_TRUE(c.isDefault(s));
        if (c.name != "TimeBackupFile") {
            EXPECT_EQ(s.GetВремяДелатьРезервнКопии(), QStringLiteral("2 часа"));
        }
    }
}

// Both flags are false by default, so a true result can only come from the stored number. Negative
// values count as well: -1 reads as true.
TEST_F(AppSettingsTest, BooleanIsTrueForAnyNonZeroInteger)
{
    struct Case {
        qint32 stored;
        bool expected;
    };
    for (const Case c : {Case {0, false}, Case {1, true}, Case {-1, true}, Case {7, true}}) {
        SCOPED_TRACE(c.stored);
        putUser(kZorvanKey, "Analitic", RegValue::fromInteger(c.stored));
        putUser(kProxyKey, "YesProxCheck", RegValue::fromInteger(c.stored));
        const TAPPZorvanSettingsImpl s = loaded();
        EXPECT_EQ(s.GetСобиратьАналитику(), c.expected);
        EXPECT_EQ(s.GetСоединениеЕстьПрокси(), c.expected);
    }
}

TEST_F(AppSettingsTest, DigitCountOutOfRangeReadsAsTheDefault)
{
    struct Case {
        qint32 stored;
        int expected;
    };
    // The accepted range is 1 to 10 inclusive. Values beyond it are not clamped to the nearest
    // limit: 11 gives 3, not 10, and 0 gives 3, not 1.
    const Case cases[] = {{1, 1}, {4, 4}, {10, 10}, {0, 3}, {-2, 3}, {11, 3}, {INT_MAX, 3}, {INT_MIN, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        putUser(kZorvanKey, "KolSimNoerPomSpin", RegValue::fromInteger(c.stored));
        EXPECT_EQ(loaded().GetАвтонумПомЧислоЗнаковВНомПом(), c.expected);
    }
}

// The load must not cut the separator down to one character: all three of "-.-" come back.
TEST_F(AppSettingsTest, SeparatorOfSeveralCharactersIsKeptUnchanged)
{
    TAPPZorvanSettingsImpl s;
    s.SetАвтонумПомРаздНомЭтажаНомПом(QStringLiteral("-.-"));
    TAPPZorvanSettingsStorage::SaveReg(s);
    EXPECT_EQ(loaded().GetАвтонумПомРаздНомЭтажаНомПом(), QStringLiteral("-.-"));
}

TEST_F(AppSettingsTest, MachineWidePathsStandInForEmptyUserPaths)
{
    // Seeded separately because putUser writes to the current user's scope only.
    ASSERT_TRUE(SeedSettingsValue(
        *store, RegScope::LocalMachine, kKelmarKey, "FileLogo", RegValue::fromText("/opt/kelmar/logo.png")));
    ASSERT_TRUE(SeedSettingsValue(
        *store, RegScope::LocalMachine, kKelmarKey, "KlimatLibFile", RegValue::fromText("/opt/kelmar/cities.xml")));
    // An empty text counts as no path, so the machine-wide logo takes its place. The climate file
    // below has a non-empty user path, which wins over the machine-wide one.
    putUser(kKelmarKey, "FileLogo", RegValue::fromText(QString()));
    putUser(kKelmarKey, "KlimatLibFile", RegValue::fromText("/home/u/my-cities.xml"));

    TAPPZorvanSettingsImpl s = loaded();
    EXPECT_EQ(s.GetФайлСЛоготипом(), QStringLiteral("/opt/kelmar/logo.png"));
    EXPECT_EQ(s.GetФайлСБазойКлиматологии(), QStringLiteral("/home/u/my-cities.xml"));

    // After the dialog's OK the machine-wide path stands in the user's own key.
    TAPPZorvanSettingsStorage::SaveReg(s);
    // From now on the user's own value is no longer empty, so a later change of the machine-wide
    // logo will not reach this user.
    EXPECT_EQ(user(kKelmarKey, "FileLogo"), RegValue::fromText("/opt/kelmar/logo.png"));
}

// Here the user's key is absent altogether, not merely empty. Each path falls back by itself: the
// climate file finds a machine-wide value, the logo finds none and stays empty.
TEST_F(AppSettingsTest, MachineWidePathsWithoutAnyUserKey)
{
    ASSERT_TRUE(SeedSettingsValue(
        *store, RegScope::LocalMachine, kKelmarKey, "KlimatLibFile", RegValue::fromText("/opt/kelmar/cities.xml")));
    const TAPPZorvanSettingsImpl s = loaded();
    EXPECT_EQ(s.GetФайлСБазойКлиматологии(), QStringLiteral("/opt/kelmar/cities.xml"));
    EXPECT_EQ(s.GetФайлСЛоготипом(), QString());
}

// With FSINI the front object has no work to do: saving and opening both return without touching
// the store or the settings.
TEST_F(AppSettingsTest, StorageFrontWithoutStrategyDoesNothing)
{
    TAPPZorvanSettingsImpl s;
    setAllAwayFromDefaults(s);
    TAPPZorvanSettingsStorage front(TFormatStorage::FSINI);
    front.Save(s);
    // Not even the proxy key appears, though a load through OpenReg would create it.
    EXPECT_TRUE(store->subKeys(RegScope::CurrentUser, QString()).isEmpty());

    putUser(kZorvanKey, "LangStr", RegValue::fromText("German"));
    front.Open(s);
    // "German" lies in the store but the object keeps the "English" set above, which shows that
    // Open read nothing.
    EXPECT_EQ(s.GetЯзыкИнтерфейсаПрограммы(), QStringLiteral("English"));
}

TEST_F(AppSettingsTest, SettingsPersistInTheFileStore)
{
    const QString file = tempRoot.path() + "/config/Kelmar/registry.ini";
    TAPPZorvanSettingsImpl saved;
    setAllAwayFromDefaults(saved);
    SetSettingsStore(MakeIniSettingsStore(file, {}));
    TAPPZorvanSettingsStorage::SaveReg(saved);

    // A later run: a new store over the same file.
    SetSettingsStore(MakeIniSettingsStore(file, {}));
    TAPPZorvanSettingsImpl again;
    TAPPZorvanSettingsStorage::OpenReg(again);
    // The password matches as well, though the file does not hold it: both objects get it through
    // the secret store, which was not replaced.
    expectSame(again, saved);

    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    // Shows that the file really contains the saved settings, so that the absence checked next
    // carries weight.
    EXPECT_TRUE(bytes.contains("proxy.local"));
    // Only the ASCII tail of the password is searched for, because Cyrillic letters may be written
    // in an escaped form that a plain byte search would miss.
    EXPECT_FALSE(bytes.contains("Secret1"));
}

} // namespace
