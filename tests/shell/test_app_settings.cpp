#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/folders.h"
#include "platform/registry.h"
#include "shell/app_settings.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

class AppSettingsTest : public test::IsolatedEnvironment {
protected:
    void putUser(const QString& key, const QString& name, const RegValue& value)
    {
        ASSERT_TRUE(store->createKey(RegScope::CurrentUser, key));
        ASSERT_TRUE(store->writeValue(RegScope::CurrentUser, key, name, value));
    }
    std::optional<RegValue> user(const QString& key, const QString& name) const
    {
        return store->readValue(RegScope::CurrentUser, key, name);
    }
    TAPPZorvanSettingsImpl loaded()
    {
        TAPPZorvanSettingsImpl s;
        TAPPZorvanSettingsStorage::OpenReg(s);
        return s;
    }
};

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
    s.SetСобиратьАналитику(true);
    s.SetФормироватьВыпадающийСписок(false);
    s.SetМетодикаПодготовкиЭнергопаспорта(QStringLiteral("СНиП 23-02-2003"));
    s.SetАвтонумерацияПомещений(false);
    s.SetАвтонумПомВставНомерЭтажа(false);
    s.SetАвтонумПомРаздНомЭтажаНомПом(QStringLiteral("-/"));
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
    s.SetСоединениеПароль(QStringLiteral("пароль-Secret1"));
    s.SetДелатьРезервнКопии(false);
    s.SetВремяДелатьРезервнКопии(QStringLiteral("1.5 часа"));
}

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

TEST_F(AppSettingsTest, NewObjectHoldsTheDefaults)
{
    TAPPZorvanSettingsImpl s;
    expectDefaults(s);
}

TEST_F(AppSettingsTest, EmptyStoreGivesTheDefaultsAndMakesTheProxyKey)
{
    expectDefaults(loaded());
    EXPECT_TRUE(store->keyExists(RegScope::CurrentUser, kProxyKey));
    EXPECT_FALSE(store->keyExists(RegScope::CurrentUser, kZorvanKey));
}

TEST_F(AppSettingsTest, EmptyProgramKeyGivesTheDefaults)
{
    ASSERT_TRUE(store->createKey(RegScope::CurrentUser, kZorvanKey));
    ASSERT_TRUE(store->createKey(RegScope::CurrentUser, kKelmarKey));
    expectDefaults(loaded());
}

TEST_F(AppSettingsTest, LoadReplacesEarlierValues)
{
    TAPPZorvanSettingsImpl s;
    setAllAwayFromDefaults(s);
    s.SetФайлСЛоготипом(QString());
    s.SetФайлСБазойКлиматологии(QString());
    TAPPZorvanSettingsStorage::OpenReg(s);
    expectDefaults(s);
}

TEST_F(AppSettingsTest, EveryPropertySurvivesSaveAndLoad)
{
    TAPPZorvanSettingsImpl saved;
    setAllAwayFromDefaults(saved);
    TAPPZorvanSettingsStorage::SaveReg(saved);
    expectSame(loaded(), saved);
}

TEST_F(AppSettingsTest, DefaultsSurviveSaveAndLoad)
{
    TAPPZorvanSettingsImpl saved;
    TAPPZorvanSettingsStorage::SaveReg(saved);
    expectDefaults(loaded());
}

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
        EXPECT_EQ(user(row.key, row.name), row.value);
    }
}

TEST_F(AppSettingsTest, PasswordIsNeverStoredInTheClear)
{
    TAPPZorvanSettingsImpl s;
    s.SetСоединениеПароль(QStringLiteral("пароль-Secret1"));
    TAPPZorvanSettingsStorage::SaveReg(s);

    const auto value = user(kProxyKey, "PasProxEdit");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->kind, RegValueKind::Binary);
    EXPECT_FALSE(value->binary.contains(QStringLiteral("пароль-Secret1").toUtf8()));
    EXPECT_FALSE(value->binary.contains("Secret1"));

    // The same password sealed twice gives different bytes (a fresh nonce each time).
    TAPPZorvanSettingsStorage::SaveReg(s);
    EXPECT_NE(user(kProxyKey, "PasProxEdit")->binary, value->binary);

    const QFileInfo keyFile(Folder(FolderKind::AppData) + "/Kelmar/user_secret.key");
    ASSERT_TRUE(keyFile.exists());
    EXPECT_EQ(keyFile.permissions()
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
        QFileDevice::Permissions());
    EXPECT_EQ(loaded().GetСоединениеПароль(), QStringLiteral("пароль-Secret1"));
}

TEST_F(AppSettingsTest, EmptyPasswordNeedsNoKeyFile)
{
    TAPPZorvanSettingsImpl s;
    TAPPZorvanSettingsStorage::SaveReg(s);
    EXPECT_EQ(user(kProxyKey, "PasProxEdit"), RegValue::fromBinary(QByteArray()));
    EXPECT_FALSE(QFileInfo::exists(Folder(FolderKind::AppData) + "/Kelmar/user_secret.key"));
    EXPECT_EQ(loaded().GetСоединениеПароль(), QString());
}

TEST_F(AppSettingsTest, PlainPasswordOfAnEarlierVersionIsReadAndSealedAtTheNextSave)
{
    putUser(kProxyKey, "PasProxEdit", RegValue::fromText(QStringLiteral("old-plain")));
    TAPPZorvanSettingsImpl s = loaded();
    EXPECT_EQ(s.GetСоединениеПароль(), QStringLiteral("old-plain"));
    TAPPZorvanSettingsStorage::SaveReg(s);
    const auto value = user(kProxyKey, "PasProxEdit");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->kind, RegValueKind::Binary);
    EXPECT_FALSE(value->binary.contains("old-plain"));
    EXPECT_EQ(loaded().GetСоединениеПароль(), QStringLiteral("old-plain"));
}

TEST_F(AppSettingsTest, UnreadableSealedPasswordIsEmpty)
{
    TAPPZorvanSettingsImpl s;
    s.SetСоединениеПароль(QStringLiteral("secret"));
    TAPPZorvanSettingsStorage::SaveReg(s);
    QByteArray sealed = user(kProxyKey, "PasProxEdit")->binary;

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray flipped = sealed;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x01);
    const Case cases[] = {
        {"one bit changed", flipped},
        {"cut short", sealed.left(sealed.size() - 1)},
        {"only the header", sealed.left(4)},
        {"foreign bytes", QByteArray("\x01\x02\x03", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putUser(kProxyKey, "PasProxEdit", RegValue::fromBinary(c.bytes));
        EXPECT_EQ(loaded().GetСоединениеПароль(), QString());
    }

    // Another user's (or machine's) key: the value cannot be opened.
    putUser(kProxyKey, "PasProxEdit", RegValue::fromBinary(sealed));
    ASSERT_TRUE(QFile::remove(Folder(FolderKind::AppData) + "/Kelmar/user_secret.key"));
    EXPECT_EQ(loaded().GetСоединениеПароль(), QString());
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
        {kZorvanKey, "TimeBackupFile", integer,
            [](auto& s) { return s.GetВремяДелатьРезервнКопии() == "10 минут"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        store = MakeMemorySettingsStore();
        SetSettingsStore(store);
        // A good neighbour in the same key must still be read after the damaged value.
        putUser(kZorvanKey, "TimeBackupFile", RegValue::fromText(QStringLiteral("2 часа")));
        putUser(c.key, c.name, c.wrong);
        const TAPPZorvanSettingsImpl s = loaded();
        EXPECT_TRUE(c.isDefault(s));
        if (c.name != "TimeBackupFile") {
            EXPECT_EQ(s.GetВремяДелатьРезервнКопии(), QStringLiteral("2 часа"));
        }
    }
}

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
    const Case cases[] = {{1, 1}, {4, 4}, {10, 10}, {0, 3}, {-2, 3}, {11, 3}, {INT_MAX, 3}, {INT_MIN, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        putUser(kZorvanKey, "KolSimNoerPomSpin", RegValue::fromInteger(c.stored));
        EXPECT_EQ(loaded().GetАвтонумПомЧислоЗнаковВНомПом(), c.expected);
    }
}

TEST_F(AppSettingsTest, SeparatorOfSeveralCharactersIsKeptUnchanged)
{
    TAPPZorvanSettingsImpl s;
    s.SetАвтонумПомРаздНомЭтажаНомПом(QStringLiteral("-.-"));
    TAPPZorvanSettingsStorage::SaveReg(s);
    EXPECT_EQ(loaded().GetАвтонумПомРаздНомЭтажаНомПом(), QStringLiteral("-.-"));
}

TEST_F(AppSettingsTest, MachineWidePathsStandInForEmptyUserPaths)
{
    ASSERT_TRUE(SeedSettingsValue(
        *store, RegScope::LocalMachine, kKelmarKey, "FileLogo", RegValue::fromText("/opt/kelmar/logo.png")));
    ASSERT_TRUE(SeedSettingsValue(*store, RegScope::LocalMachine, kKelmarKey, "KlimatLibFile",
        RegValue::fromText("/opt/kelmar/cities.xml")));
    putUser(kKelmarKey, "FileLogo", RegValue::fromText(QString()));
    putUser(kKelmarKey, "KlimatLibFile", RegValue::fromText("/home/u/my-cities.xml"));

    TAPPZorvanSettingsImpl s = loaded();
    EXPECT_EQ(s.GetФайлСЛоготипом(), QStringLiteral("/opt/kelmar/logo.png"));
    EXPECT_EQ(s.GetФайлСБазойКлиматологии(), QStringLiteral("/home/u/my-cities.xml"));

    // After the dialog's OK the machine-wide path stands in the user's own key.
    TAPPZorvanSettingsStorage::SaveReg(s);
    EXPECT_EQ(user(kKelmarKey, "FileLogo"), RegValue::fromText("/opt/kelmar/logo.png"));
}

TEST_F(AppSettingsTest, MachineWidePathsWithoutAnyUserKey)
{
    ASSERT_TRUE(SeedSettingsValue(*store, RegScope::LocalMachine, kKelmarKey, "KlimatLibFile",
        RegValue::fromText("/opt/kelmar/cities.xml")));
    const TAPPZorvanSettingsImpl s = loaded();
    EXPECT_EQ(s.GetФайлСБазойКлиматологии(), QStringLiteral("/opt/kelmar/cities.xml"));
    EXPECT_EQ(s.GetФайлСЛоготипом(), QString());
}

TEST_F(AppSettingsTest, StorageFrontWithoutStrategyDoesNothing)
{
    TAPPZorvanSettingsImpl s;
    setAllAwayFromDefaults(s);
    TAPPZorvanSettingsStorage front(TFormatStorage::FSINI);
    front.Save(s);
    EXPECT_TRUE(store->subKeys(RegScope::CurrentUser, QString()).isEmpty());

    putUser(kZorvanKey, "LangStr", RegValue::fromText("German"));
    front.Open(s);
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
    expectSame(again, saved);
}

} // namespace
