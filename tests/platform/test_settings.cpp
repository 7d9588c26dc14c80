// The typed settings layer: defaults, limits, kinds and groups.
#include <gtest/gtest.h>

#include "platform/settings_values.h"
#include "support/temp_env.h"

namespace {

using namespace zorvan::settings;
using zorvan::RegScope;
using zorvan::RegValue;

// Shares the environment's store and ui with the tests and adds a way to plant raw values beneath
// the typed settings. A test can so store a kind that a setting's own Write would not choose, then
// see how Read, Find and Stored treat it.
class SettingsTest : public zorvan::test::IsolatedEnvironment {
protected:
    void put(const QString& group, const QString& name, const RegValue& value)
    {
        // The group is created before the value goes into it. A failed ASSERT leaves just this
        // helper, not the test that called it, so the test itself runs on.
        ASSERT_TRUE(store->createKey(RegScope::CurrentUser, group));
        ASSERT_TRUE(store->writeValue(RegScope::CurrentUser, group, name, value));
    }
};

TEST_F(SettingsTest, EachKindGoesRoundTheStore)
{
    EXPECT_TRUE(program::ЯзыкИнтерфейсаПрограммы.Write(QStringLiteral("Русский")));
    EXPECT_TRUE(program::СобиратьАналитику.Write(true));
    EXPECT_TRUE(program::АвтонумПомЧислоЗнаковВНомПом.Write(7));
    EXPECT_TRUE(options::ВысотаОтПолаДоОкна.Write(0.9));
    EXPECT_TRUE(options::КоэфТеплоПотокаОбъмВозд.Write(1.15));
    // The length is given because the second byte is zero: three escaped bytes and the nine
    // characters of " geometry" make 12. Built from the literal alone, the array would end before
    // the zero and hold one byte.
    const QByteArray place("\x01\x00\xff geometry", 12);
    EXPECT_TRUE(МестоОкна(QStringLiteral("frmRez")).Write(place));

    EXPECT_EQ(program::ЯзыкИнтерфейсаПрограммы.Read(), QStringLiteral("Русский"));
    EXPECT_TRUE(program::СобиратьАналитику.Read());
    EXPECT_EQ(program::АвтонумПомЧислоЗнаковВНомПом.Read(), 7);
    EXPECT_DOUBLE_EQ(options::ВысотаОтПолаДоОкна.Read(), 0.9);
    EXPECT_DOUBLE_EQ(options::КоэфТеплоПотокаОбъмВозд.Read(), 1.15);
    EXPECT_EQ(МестоОкна(QStringLiteral("FRMREZ")).Read(), place) << "names compare without case";
    EXPECT_TRUE(МестоОкна(QStringLiteral("другое")).Read().isEmpty());

    // The stored forms older versions and the family's programs read.
    EXPECT_EQ(store->readValue(RegScope::CurrentUser, kZorvanKey, "Analitic"), RegValue::fromInteger(1));
    EXPECT_EQ(store->readValue(RegScope::CurrentUser, kZorvanKey, "Vst_Z"), RegValue::fromText("1,15"));
    EXPECT_TRUE(store->keyExists(RegScope::CurrentUser, kZorvanKey + "\\frmRez"));
}

TEST_F(SettingsTest, DamagedOrMissingValuesReadAsTheDefault)
{
    const auto& digits = program::АвтонумПомЧислоЗнаковВНомПом;
    // An empty stored means that nothing is written for the row. Whole numbers from 1 to 10 read
    // as they are; 0, 11, -1 and values of another kind read as 3, the setting's default.
    struct Case {
        const char* what;
        std::optional<RegValue> stored;
        int expected;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 3},
        {"lowest", RegValue::fromInteger(1), 1},
        {"highest", RegValue::fromInteger(10), 10},
        {"zero", RegValue::fromInteger(0), 3},
        {"too many", RegValue::fromInteger(11), 3},
        {"two billion", RegValue::fromInteger(2000000000), 3},
        {"negative", RegValue::fromInteger(-1), 3},
        {"text", RegValue::fromText("5"), 3},
        {"binary", RegValue::fromBinary("\x05"), 3},
    };
    for (const Case& c : cases) {
        store->deleteValue(RegScope::CurrentUser, kZorvanKey, digits.name());
        if (c.stored)
            put(kZorvanKey, digits.name(), *c.stored);
        EXPECT_EQ(digits.Read(), c.expected) << c.what;
        // Find gives a value just where the stored one is usable. Comparing with the default can
        // stand for that because no row stores a valid 3: such a row would be found and still
        // equal the default, and this check would fail.
        EXPECT_EQ(digits.Find().has_value(), c.expected != digits.defaultValue()) << c.what;
    }

    put(kZorvanKey, "HightWindows", RegValue::fromBinary("1234"));
    EXPECT_DOUBLE_EQ(options::ВысотаОтПолаДоОкна.Read(), 0.85) << "a binary of another size is no number";
    // A text that is no number gives the default 1.0, while a number with a point is read as well
    // as the comma form that Write stores.
    put(kZorvanKey, "Vst_Z", RegValue::fromText("много"));
    EXPECT_DOUBLE_EQ(options::КоэфТеплоПотокаОбъмВозд.Read(), 1.0);
    put(kZorvanKey, "Vst_Z", RegValue::fromText("1.5"));
    EXPECT_DOUBLE_EQ(options::КоэфТеплоПотокаОбъмВозд.Read(), 1.5) << "older versions wrote a point";
}

TEST_F(SettingsTest, StrictReadingTellsMissingFromDamaged)
{
    EXPECT_FALSE(program::СобиратьАналитику.Stored().has_value());
    // Stored keeps the two cases apart: nothing stored gives an empty optional, a text under a
    // yes-or-no setting throws. Read folds both into the default, here false.
    put(kZorvanKey, "Analitic", RegValue::fromText("да"));
    EXPECT_THROW(program::СобиратьАналитику.Stored(), zorvan::RegistryError);
    EXPECT_FALSE(program::СобиратьАналитику.Read());
}

TEST_F(SettingsTest, GroupsScopesAndStores)
{
    // A value moved to another group by its caller.
    const QString other = QStringLiteral("\\SoftWare\\Other");
    EXPECT_FALSE(GroupExists(other));
    // In(other) keeps the setting's name and swaps its group, so the write creates the new group
    // and the setting in its usual group stays absent.
    EXPECT_TRUE(options::КухСравПотери.In(other).Write(true));
    EXPECT_TRUE(GroupExists(other));
    EXPECT_FALSE(options::КухСравПотери.Exists());
    EXPECT_TRUE(options::КухСравПотери.In(other).Read());

    // The machine-wide scope is read only where asked for.
    ASSERT_TRUE(zorvan::SeedSettingsValue(
        *store, RegScope::LocalMachine, kKelmarKey, "Company", RegValue::fromText("Проектное бюро")));
    EXPECT_EQ(family::Компания.FindIn(RegScope::LocalMachine), QStringLiteral("Проектное бюро"));
    EXPECT_FALSE(family::Компания.Find().has_value());

    // A store handed in by the caller, not the process-wide one.
    auto own = zorvan::MakeMemorySettingsStore();
    EXPECT_TRUE(program::ПоследнийФайл(2).Write("/tmp/a.zrv", own.get()));
    EXPECT_EQ(program::ПоследнийФайл(2).Read(own.get()), QStringLiteral("/tmp/a.zrv"));
    EXPECT_FALSE(program::ПоследнийФайл(2).Exists());
    EXPECT_TRUE(program::ПоследнийФайл(2).Remove(own.get()));
    EXPECT_FALSE(program::ПоследнийФайл(2).Exists(own.get()));
}

TEST_F(SettingsTest, RefusedWritesAnswerFalse)
{
    // The read-only machine scope is never written; an in-memory store refuses nothing
    // else, so a store with no user file stands in for a refusing one.
    auto refusing = zorvan::MakeIniSettingsStore(QString(), {});
    EXPECT_FALSE(program::СобиратьАналитику.Write(true, refusing.get()));
    EXPECT_FALSE(CreateGroup(kProxyKey, refusing.get()));
    EXPECT_FALSE(program::СобиратьАналитику.Read(refusing.get()));
}

TEST_F(SettingsTest, ARefusedWriteIsToldOnceInARun)
{
    // Three settings of different kinds are refused by one store, yet a single warning follows.
    // The count of 1 also needs the once-only state to be fresh when the test starts, as the test
    // before it provokes refusals too.
    auto refusing = zorvan::MakeIniSettingsStore(QString(), {});
    EXPECT_FALSE(program::СобиратьАналитику.Write(true, refusing.get()));
    EXPECT_FALSE(program::ПоследнийФайл(1).Write("/tmp/a.zorvan", refusing.get()));
    EXPECT_FALSE(МестоОкна(QStringLiteral("frmRez")).Write("x", refusing.get()));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].kind, zorvan::MessageKind::Warning);
    EXPECT_TRUE(ui->messages[0].text.startsWith(QStringLiteral("Настройки программы не сохраняются: значение «")))
        << ui->messages[0].text.toStdString();
    EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("доступна для записи")));
    // A write that is kept tells nothing.
    EXPECT_TRUE(program::СобиратьАналитику.Write(true));
    EXPECT_EQ(ui->messages.size(), 1u);
}

} // namespace
