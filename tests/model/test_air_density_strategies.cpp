// Air-density rules, the INI store of the options and the message display.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "doubles.h"
#include "model/air_density.h"
#include "model/elements.h"
#include "model/options.h"
#include "model/paths.h"
#include "model/strategies.h"
#include "platform/registry.h"
#include "support/temp_env.h"

namespace {

using zorvan::RegistryKey;
using zorvan::RegScope;

// A density rule asks the temperature source it is given for the air temperature and keeps the
// formula of its latest call as text. The text is empty before the first call and replaced by each
// later one, so it must be read right after the call it belongs to.
TEST(AirDensity, RulesAndTheirFormulaTexts)
{
    auto inside = MakeТемпДляРасчетаПлотности(1, -26, -2.2);
    auto mean = MakeТемпДляРасчетаПлотности(0, -26, -2.2);
    auto byPressure = MakeРасчетаПлотности(0);
    auto byNorm = MakeРасчетаПлотности(1);
    EXPECT_EQ(byPressure->GetКоментарии(), QString());

    // 0.464 * 1013 / 1.33 / (273 + 20) = 1.20617. The second rule gives 353 / 293 = 1.20478 and
    // leaves the pressure out.
    EXPECT_NEAR(byPressure->Плотность(inside, 1013, 20), 1.20617, 5e-6);
    EXPECT_EQ(byPressure->GetКоментарии(), QStringLiteral("(0.464 * 1013(Баром.давл.) / 1.33 / (273 + (20,0(tв))))"));
    EXPECT_NEAR(byNorm->Плотность(inside, 1013, 20), 1.20478, 5e-6);
    EXPECT_EQ(byNorm->GetКоментарии(), QStringLiteral("(353 / (273 + (20,0(tв))))"));

    // Variant 0 averages the indoor and outdoor temperatures: (20 + -26) / 2 = -3. The third
    // argument, -2.2, takes no part. Both densities below then divide by 273 - 3 = 270.
    EXPECT_DOUBLE_EQ(mean->Температура(20), -3.0);
    EXPECT_NEAR(byPressure->Плотность(mean, 1013, 20), 1.30892, 5e-6);
    EXPECT_NEAR(byNorm->Плотность(mean, 1013, 20), 1.30741, 5e-6);
    EXPECT_EQ(byNorm->GetКоментарии(), QStringLiteral("(353 / (273 + (-3,0(Средн.темп.возд.))))"));
}

// The outdoor values are fixed when the source is made, while the indoor 20 arrives with each
// call. A variant outside 0..3, or a density rule outside 0..1, gives a null pointer instead of a
// default, so a caller has to keep the number in range.
TEST(AirDensity, TemperatureSources)
{
    struct Case {
        int variant;
        double temperature;
        const char* designation;
    };
    const Case cases[] = {{0, -3.0, "Средн.темп.возд."}, {1, 20, "tв"}, {2, -26, "tн"}, {3, -2.2, "tот"}};
    for (const Case& c : cases) {
        auto source = MakeТемпДляРасчетаПлотности(c.variant, -26, -2.2);
        // Stops the test here on null, before the pointer is dereferenced.
        ASSERT_NE(source, nullptr);
        EXPECT_DOUBLE_EQ(source->Температура(20), c.temperature);
        EXPECT_EQ(source->Обозначение(), QString::fromUtf8(c.designation));
    }
    EXPECT_EQ(MakeТемпДляРасчетаПлотности(4, -26, -2.2), nullptr);
    EXPECT_EQ(MakeРасчетаПлотности(2), nullptr);
}

class StoresTest : public zorvan::test::IsolatedEnvironment { };

TEST_F(StoresTest, OptionsHandOutTheChosenRulesAndUnknownStoredChoicesFallBack)
{
    RegistryKey key(RegScope::CurrentUser);
    ASSERT_TRUE(key.OpenKey(kZorvanKey, true));
    // Both numbers lie outside what the factories accept (0..3 and 0..1). Reading them has to
    // yield 0, or the options would later hand out null rules.
    key.WriteInteger("VentPlot", 7);
    key.WriteInteger("VentPlotAyr", 5);
    // The constructor reads the store at once, so the registry values must be written before this
    // line.
    TZorvanSettings options(std::make_shared<TRTZorvanSettingsStoreRegStrategy>());
    EXPECT_EQ(options.СчитатьПотериВентилПоТв, 0);
    EXPECT_EQ(options.СчитатьПлотностьВоздуха, 0);

    options.СчитатьПотериВентилПоТв = 2;
    options.СчитатьПлотностьВоздуха = 1;
    // The interface reflects the fields as they are now: 2 selects the outdoor temperature and 1
    // the second density rule. The cast below gives null for a rule of another class.
    auto intf = options.GetInterface();
    EXPECT_EQ(intf->GetТемпДляРасчетаПлотности(-26, -2.2)->Обозначение(), QStringLiteral("tн"));
    EXPECT_NE(std::dynamic_pointer_cast<TРасчетаПлотностиПоСП60>(intf->GetРасчетаПлотности()), nullptr);
}

// Both directions depend on the file being there: Save does not create it, and Load without it
// leaves the options as they were. An empty file is enough for loading, and each missing key then
// takes its default.
TEST_F(StoresTest, IniStoreWorksOnlyOnAnExistingFile)
{
    auto ini = std::make_shared<TRTZorvanSettingsStoreINIFileStrategy>();
    const QString file = TRTZorvanSettingsStoreINIFileStrategy::FileName();
    EXPECT_EQ(file, tempRoot.path() + "/appdata/Kelmar/Brantel_CAD/brantel_CAD.ini");

    // With no store attached, Save and Load run only where the test calls them.
    TZorvanSettings options(nullptr);
    // True differs from the default false checked at the end, so a Load that reset the options
    // would be noticed.
    options.КухСравПотери = true;
    ini->Save(options.GetInterface(), QString());
    EXPECT_FALSE(QFile::exists(file)) << "the store never creates the file";
    ini->Load(options.GetInterface(), QString());
    EXPECT_TRUE(options.КухСравПотери) << "without a file nothing is read";

    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(file).open(QIODevice::WriteOnly);
    TZorvanSettings defaults(ini);
    EXPECT_EQ(defaults.ОкруглениеРезультатов, QStringLiteral("10 Вт."));
    EXPECT_DOUBLE_EQ(defaults.КоэфТеплоПотокаОбъмВозд, 1.0);
    EXPECT_DOUBLE_EQ(defaults.ВысотаОтПолаДоОкна, 0.85);
    EXPECT_FALSE(defaults.КухСравПотери);
}

// The values set here differ from the defaults seen in the previous test, so a key lost on the way
// would show up as a default. КухСравПотери is left alone to check that false survives as well.
TEST_F(StoresTest, IniStoreRoundTrip)
{
    auto ini = std::make_shared<TRTZorvanSettingsStoreINIFileStrategy>();
    const QString file = TRTZorvanSettingsStoreINIFileStrategy::FileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile(file).open(QIODevice::WriteOnly);

    TZorvanSettings options(nullptr);
    options.ЖилДобПотериЗадОбъема = true;
    options.УпрощенРасчётИнфильтр = true;
    options.КоэфТеплоПотокаОбъмВозд = 1.25;
    options.ОкруглениеРезультатов = "5 Вт.";
    options.СчитатьПотериВентилПоТв = 3;
    options.СчитатьПлотностьВоздуха = 1;
    options.СчитатьВысотуДоВерха = true;
    options.ВысотаОтПолаДоОкна = 0.9;
    ini->Save(options.GetInterface(), QStringLiteral("Теплопотери"));

    TZorvanSettings loaded(nullptr);
    // The section name has to match the one given to Save, and a separate object without a store
    // ensures that the values come from this call.
    ini->Load(loaded.GetInterface(), QStringLiteral("Теплопотери"));
    EXPECT_TRUE(loaded.ЖилДобПотериЗадОбъема);
    EXPECT_FALSE(loaded.КухСравПотери);
    EXPECT_TRUE(loaded.УпрощенРасчётИнфильтр);
    EXPECT_DOUBLE_EQ(loaded.КоэфТеплоПотокаОбъмВозд, 1.25);
    EXPECT_EQ(loaded.ОкруглениеРезультатов, QStringLiteral("5 Вт."));
    EXPECT_EQ(loaded.СчитатьПотериВентилПоТв, 3);
    EXPECT_EQ(loaded.СчитатьПлотностьВоздуха, 1);
    EXPECT_TRUE(loaded.СчитатьВысотуДоВерха);
    EXPECT_DOUBLE_EQ(loaded.ВысотаОтПолаДоОкна, 0.9);
}

// Save adds its own section after the existing content and leaves foreign comments and sections in
// place, but the CRLF line ends come back as LF. An empty section name is written as the header
// [].
TEST_F(StoresTest, IniStoreWritesPlainKeysAndKeepsTheRestOfTheFile)
{
    const QString file = TRTZorvanSettingsStoreINIFileStrategy::FileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    {
        // The inner scope closes the file, which flushes it before Save reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("; чужие настройки\r\n[Другая]\r\nКлюч=значение\r\n");
    }

    TZorvanSettings options(nullptr);
    options.КухСравПотери = true;
    options.КоэфТеплоПотокаОбъмВозд = 1.5;
    options.ОкруглениеРезультатов = "10 Вт.";
    TRTZorvanSettingsStoreINIFileStrategy().Save(options.GetInterface(), QString());

    QFile in(file);
    // Opened without the Text flag, so Qt converts no line ends and the checks see the bytes as
    // stored.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("; чужие настройки\n[Другая]\nКлюч=значение\n[]\n")))
        << text.toStdString();
    EXPECT_TRUE(bytes.contains("\n\xD0\x9A\xD1\x83\xD1\x85\xD0\xA1\xD1\x80\xD0\xB0\xD0\xB2")) << "КухСрав as UTF-8";
    EXPECT_TRUE(text.contains(QStringLiteral("\nКухСравПотери=1\n")));
    // A field nobody set is written too, with its current value.
    EXPECT_TRUE(text.contains(QStringLiteral("\nЖилСравПотери=0\n")));
    // Fractions are stored with a decimal comma, and the load at the end of the test must turn 1,5
    // back into 1.5.
    EXPECT_TRUE(text.contains(QStringLiteral("\nКоэфТеплоПотокаОбъмВозд=1,5\n")));
    // The key is not spelled like its field СчитатьПлотностьВоздуха. Files are read by key, so
    // changing this spelling would lose values already saved.
    EXPECT_TRUE(text.contains(QStringLiteral("\nСитатьПлотностьВозд=0\n")));
    // QSettings would escape Cyrillic names as %U sequences and put keys without a group under
    // [General]. Neither may appear here.
    EXPECT_FALSE(bytes.contains("%U")) << "no escaped names";
    EXPECT_FALSE(bytes.contains("[General]"));
    EXPECT_LT(text.indexOf(QStringLiteral("ДобОбъемКТрансПот=")), text.indexOf(QStringLiteral("СитатьПлотностьВозд=")))
        << "keys in the order they are written";

    TZorvanSettings loaded(std::make_shared<TRTZorvanSettingsStoreINIFileStrategy>());
    EXPECT_TRUE(loaded.КухСравПотери);
    EXPECT_DOUBLE_EQ(loaded.КоэфТеплоПотокаОбъмВозд, 1.5);
}

TEST_F(StoresTest, MessagesAreListedWithTheTimeAndShownWhenVisible)
{
    TZorvanShowMessageHint hint;
    TPomeshenie room;
    hint.ZorvanShowMessage("видимое", &room, true);
    // A message that is not visible still enters the list but raises no balloon, hence two entries
    // and one balloon.
    hint.ZorvanShowMessage("тихое", nullptr, false);
    ASSERT_EQ(hint.ListMessages().size(), 2);
    EXPECT_TRUE(hint.ListMessages()[0].text.endsWith(": видимое"));
    // Only the length is compared, because the time itself changes from run to run: 10 characters
    // of prefix plus 7 of text.
    EXPECT_EQ(hint.ListMessages()[0].text.size(), QStringLiteral("00:00:00: видимое").size());
    EXPECT_EQ(hint.ListMessages()[0].object, &room);
    ASSERT_EQ(ui->balloons.size(), 1u);
    EXPECT_EQ(ui->balloons[0].title, QStringLiteral("Zorvan"));
    EXPECT_EQ(ui->balloons[0].text, QStringLiteral("видимое"));
    // Clearing empties the list only. The balloon already recorded stays, so the next one has
    // index 1.
    hint.CleanList();
    EXPECT_TRUE(hint.ListMessages().isEmpty());

    // A message in the protocol's mark-up reaches the balloon as its text, a line per
    // break, its tags and picture gone; the list keeps the message as it came.
    hint.ZorvanShowMessage(QStringLiteral("<b>Успешно!</b><br /><hr /><br /><img src=\"info\" align=\"middle\"/> "
                                          "Файл &laquo;x&raquo; &lt;1&gt; загружен!"),
        nullptr, true);
    ASSERT_EQ(ui->balloons.size(), 2u);
    // The breaks around the rule collapse into one line break, and the space after the picture is
    // dropped. &lt; and &gt; are decoded, while &laquo; and &raquo; stay as they came.
    EXPECT_EQ(ui->balloons[1].text, QStringLiteral("Успешно!\nФайл &laquo;x&raquo; <1> загружен!"));
}

} // namespace
