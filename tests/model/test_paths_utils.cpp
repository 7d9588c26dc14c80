// Reference-file look-up, settings accessors, result rounding, small text utilities,
// display names of enumerations and the profiler.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>

#include "model/enumerations.h"
#include "model/exception.h"
#include "model/paths.h"
#include "model/profiler.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/counting_settings_store.h"
#include "support/temp_env.h"

namespace {

using zorvan::RegistryKey;
using zorvan::RegScope;
using zorvan::RegValue;

class PathsTest : public zorvan::test::IsolatedEnvironment {
protected:
    // The one-byte content does not matter, since the tests compare only paths. A failed ASSERT
    // leaves just this helper, so the calling test still runs on after it.
    void put(const QString& folder, const QString& name)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Writes straight to the store, so a test can place a value in the system scope without going
    // through the application's accessors.
    void seedSystem(const QString& key, const QString& name, const QString& value)
    {
        zorvan::SeedSettingsValue(*store, RegScope::LocalMachine, key, name, RegValue::fromText(value));
    }
    // Ends with a separator, unlike installed() and programBase(), so expected paths append the
    // bare name here and add a slash for the other two.
    QString userBase() const { return documents + "/Kelmar/Zorvan/Base/"; }
    QString installed() const { return tempRoot.path() + "/installed"; }
    QString programBase() const { return tempRoot.path() + "/program/Base"; }
};

// Copies are added from the lowest priority to the highest and none is removed, so each new one
// must win over those already present.
TEST_F(PathsTest, ReferenceFilesAreLookedUpUserInstalledProgram)
{
    put(programBase(), "a.xml");
    EXPECT_EQ(TPathForZorvan::GetFile("a.xml"), programBase() + "/a.xml");

    put(installed(), "a.xml");
    EXPECT_EQ(TPathForZorvan::GetFile("a.xml"), installed() + "/a.xml");

    put(userBase(), "a.xml");
    EXPECT_EQ(TPathForZorvan::GetFile("a.xml"), userBase() + "a.xml");
}

TEST_F(PathsTest, InstalledFolderComesFromTheSettingWithOrWithoutSeparator)
{
    const QString setup = tempRoot.path() + "/setup";
    put(setup, "rooms.xml");
    seedSystem(kZorvanKey, "Path_Base", setup); // no final separator
    EXPECT_EQ(TPathForZorvan::GetFile("rooms.xml"), setup + "/rooms.xml");
    // The accessor returns the setting as stored, without a final separator; it is GetFile that
    // puts one between folder and name.
    TPathForZorvan paths;
    EXPECT_EQ(paths.Path_BaseInstal(), setup);
}

TEST_F(PathsTest, MissingFileRaisesWithTheFileName)
{
    try {
        TPathForZorvan::GetFile("нет.fr3");
        // FAIL() returns from the test by default instead of throwing, so the handler below does
        // not swallow it.
        FAIL() << "expected EZorvanException";
    } catch (const EZorvanException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Нет переменной Path_Base, не удалось загрузить нет.fr3"));
    }
}

TEST_F(PathsTest, UserBaseFolderIsCreatedBelowTheDocuments)
{
    EXPECT_EQ(TPathForZorvan::ПутькБазеПользоват(), userBase());
    EXPECT_TRUE(QDir(userBase()).exists());
}

TEST_F(PathsTest, ProjectsFolderIsRememberedOnlyWhenAsked)
{
    // With the key in place, a value absent after GetFile shows that the look-up did not record
    // it, not that there was no key to write to.
    ASSERT_TRUE(store->createKey(RegScope::CurrentUser, kZorvanKey));
    put(userBase(), "a.xml");
    TPathForZorvan::GetFile("a.xml");
    EXPECT_FALSE(store->readValue(RegScope::CurrentUser, kZorvanKey, "Path_Object").has_value());

    const QString folder = TPathForZorvan::ПутькПользоватФайлам();
    EXPECT_EQ(folder, documents + "/Kelmar/Zorvan/");
    const auto stored = store->readValue(RegScope::CurrentUser, kZorvanKey, "Path_Object");
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(QDir(stored->text).exists());

    // The folder already remembered is not written again (each write saves the file).
    {
        zorvan::test::CountingSettingsStore counting(*store);
        // The counting store lives on the stack, so the shared pointer gets a deleter that does
        // nothing; the default one would delete a local object.
        zorvan::SetSettingsStore(std::shared_ptr<zorvan::ISettingsStore>(&counting, [](zorvan::ISettingsStore*) {}));
        EXPECT_EQ(TPathForZorvan::ПутькПользоватФайлам(), folder);
        // The real store must be back before the block ends, or the global setting would point to
        // a destroyed object. The check before it is an EXPECT so that a failure does not skip
        // this step.
        zorvan::SetSettingsStore(store);
        EXPECT_TRUE(counting.changed.isEmpty()) << counting.changed.join(", ").toStdString();
    }

    const QString projects = tempRoot.path() + "/projects";
    ASSERT_TRUE(QDir().mkpath(projects));
    RegistryKey key(RegScope::CurrentUser);
    ASSERT_TRUE(key.OpenKey(kZorvanKey, false));
    key.WriteString("Path_Object", projects);
    // The folder was written without a final separator and comes back with one, so callers can
    // append a file name directly.
    EXPECT_EQ(TPathForZorvan::ПутькПользоватФайлам(), projects + "/");
}

TEST_F(PathsTest, SettingsReaderPrefersTheSystemScope)
{
    EXPECT_EQ(ПрочитатьСтрокуИзРеестра(kKelmarKey, "FileLogo"), QStringLiteral("нет данных"));
    EXPECT_TRUE(ЗаписатьСтрокуВРеестр(kKelmarKey, "FileLogo", "user.jpg"));
    // The value was written as "FileLogo" and is read as "filelogo": value names are matched
    // without regard to case.
    EXPECT_EQ(ПрочитатьСтрокуИзРеестра("\\Software\\KELMAR", "filelogo"), QStringLiteral("user.jpg"));
    seedSystem(kKelmarKey, "FileLogo", "system.jpg");
    // The user's value is still stored; the system one hides it.
    EXPECT_EQ(ПрочитатьСтрокуИзРеестра(kKelmarKey, "FileLogo"), QStringLiteral("system.jpg"));
    TPathForZorvan paths;
    EXPECT_EQ(paths.LogoFile(), QStringLiteral("system.jpg"));

    seedSystem(kKelmarKey, "Other", "x"); // the system key opens but lacks the value
    EXPECT_TRUE(ЗаписатьСтрокуВРеестр(kKelmarKey, "OnlyUser", "u"));
    // The fallback to the user scope works per value: a system key that opens but has no such
    // value must not end the search.
    EXPECT_EQ(ПрочитатьСтрокуИзРеестра(kKelmarKey, "OnlyUser"), QStringLiteral("u"));
}

TEST(ResultRounding, UpToTensAndToFives)
{
    // An exact ten moves up to the next one, so 20 gives 30, while 11 still gives 0 and 11.01
    // already gives 20.
    const std::pair<double, int> tens[] = {{11, 0}, {-40, 0}, {11.01, 20}, {12, 20}, {20, 30}, {25.5, 30}, {99.9, 100}};
    for (const auto& [x, expected] : tens)
        EXPECT_EQ(ОкруглитьВверхДоДесятков(x), expected) << x;
    // Here an exact multiple stays, so 10 gives 10 but 11 gives 15. The lowest results are 5, not
    // 0, even for -3.
    const std::pair<double, int> fives[] = {{6, 5}, {-3, 5}, {7, 10}, {10, 10}, {11, 15}, {11.2, 15}, {12.4, 15}};
    for (const auto& [x, expected] : fives)
        EXPECT_EQ(ОкруглитьДоПятёрок(x), expected) << x;
}

TEST(ResultRounding, ValuesBeyondTheIntegerRangeRaiseAClearError)
{
    EXPECT_THROW(ОкруглитьВверхДоДесятков(3e10), EZorvanException);
    EXPECT_THROW(ОкруглитьДоПятёрок(1e300), EZorvanException);
    // NaN compares false with every bound, so a range check written only as "too large or too
    // small" would let it through.
    EXPECT_THROW(ОкруглитьВверхДоДесятков(NAN), EZorvanException);
    // The largest int is 2147483647, so the next ten above this input still fits.
    EXPECT_EQ(ОкруглитьВверхДоДесятков(2147483630.0), 2147483640);
}

TEST(Utilities, PowerInSinglePrecision)
{
    EXPECT_NEAR(Степень(8, 1.0 / 3), 2, 1e-6);
    // A round trip through float changes nothing, so the returned double carries only single
    // precision; callers need tolerances to match.
    EXPECT_EQ(Степень(8, 1.0 / 3), static_cast<double>(static_cast<float>(Степень(8, 1.0 / 3))));
    EXPECT_EQ(Степень(0, 0.5), 0);
    EXPECT_TRUE(std::isnan(Степень(-8, 0.5)));
}

TEST(Utilities, MarkUpIsRemovedFromCaptions)
{
    // BR in either case becomes a CR LF pair and other tags vanish. A ">" with no "<" before it is
    // ordinary text, and double spaces are kept.
    const std::pair<QString, QString> cases[] = {
        {"<B>Стена</B><BR>наружная", "Стена\r\nнаружная"},
        {"этаж №<FONT color=\"#0000FF\">2</FONT>  Отметка", "этаж №2  Отметка"},
        {"без тегов", "без тегов"},
        {"a<br>b", "a\r\nb"},
        {"5 > 3 <B>жирный", "5 > 3 жирный"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(УбратьHTMLТеги(text), expected) << text.toStdString();

    int p1 = 0, p2 = 0;
    // Positions count from 1: in "ab<c>" the "<" is character 3 and the ">" character 5.
    EXPECT_TRUE(НайтиHTMLТег("ab<c>", p1, p2));
    EXPECT_EQ(p1, 3);
    EXPECT_EQ(p2, 5);
    EXPECT_FALSE(НайтиHTMLТег("a>b<", p1, p2));
}

TEST(Utilities, VersionTexts)
{
    EXPECT_EQ(TAppVer::AppName(), QStringLiteral("Zorvan"));
    EXPECT_EQ(TAppVer::Ver(), QStringLiteral("24.0"));
    EXPECT_EQ(TAppVer::Year(), QStringLiteral("2024"));
}

TEST(DisplayNames, OfTheSharedEnumerations)
{
    EXPECT_EQ(TТипОгражденияИмя::Имя(TТипОграждения::тоСтена), QStringLiteral("Ограждение"));
    EXPECT_EQ(TТипОгражденияИмя::Имя(TТипОграждения::тоОкно), QStringLiteral("Окно"));
    EXPECT_EQ(TТипОгражденияИмя::Имя(TТипОграждения::тоДверь), QStringLiteral("Дверь"));
    // An undefined type has no name. QString equality treats null and empty alike, so either would
    // pass.
    EXPECT_EQ(TТипОгражденияИмя::Имя(TТипОграждения::тоНеопределно), QString());

    using N = TТипНазначениеПомещения;
    EXPECT_EQ(TТипНазначениеПомещенияИмя::Имя(N::тнпЖилое), QStringLiteral("Жилое"));
    EXPECT_EQ(TТипНазначениеПомещенияИмя::Имя(N::тнпОбщественное), QStringLiteral("Общественное"));
    EXPECT_EQ(TТипНазначениеПомещенияИмя::Имя(N::тнпЛЛУ), QStringLiteral("ЛЛУ"));
    EXPECT_EQ(TТипНазначениеПомещенияИмя::Имя(N::тнпЛКЖил), QStringLiteral("ЛК в жилом здании"));
    EXPECT_EQ(TТипНазначениеПомещенияИмя::Имя(N::тнпТехническое), QString());

    using T = TТипПротоколаНаимование::TТип;
    // The order must follow the enumeration values, because the loop casts its index to the type.
    // If Count outgrows this list, expected[i] would read past its end.
    const QStringList expected
        = {"Расчёт", "Площадь помещений", "Площадь ограждений", "Площадь проемов", "Площадь пола", "Итоги", "Разное"};
    for (int i = 0; i < TТипПротоколаНаимование::Count; ++i)
        EXPECT_EQ(TТипПротоколаНаимование::Наименование(static_cast<T>(i)), expected[i]);
}

TEST(Profiler, TheShippedProfilerMeasuresNothing)
{
    std::unique_ptr<TBaseProfiler> profiler = TProfilerFactory::CreateProfiler();
    profiler->Start("Помещение");
    EXPECT_EQ(profiler->Finish("Помещение"), 0u);
    profiler->Sort();
    EXPECT_EQ(profiler->Max(), 0u);
    EXPECT_EQ(profiler->Total(), 0u);
    EXPECT_EQ(profiler->MaxTime(), 0.0);
    EXPECT_EQ(profiler->TotalTime(), 0.0);
    // There is no top item to report, so callers must expect a null pointer.
    EXPECT_EQ(profiler->TopItem(), nullptr);

    TProfileItem item;
    // Unsigned 32-bit subtraction gives 0x10 - 0xFFFFFFF0 = 0x20, that is 16 ticks up to the wrap
    // and 16 after it. Wider or signed fields would break this.
    item.fStartTicks = 0xFFFFFFF0u;
    item.fFinishTicks = 0x10u;
    item.fTotalTicks = item.fFinishTicks - item.fStartTicks;
    EXPECT_EQ(item.fTotalTicks, 0x20u) << "one wrap of the tick counter is absorbed";
    item.Start();
    item.Stop();
    // The bound is loose because real time passes between the two calls. The next check ties ticks
    // to milliseconds.
    EXPECT_LT(item.fTotalTicks, 1000u);
    EXPECT_DOUBLE_EQ(item.fSeconds, item.fTotalTicks / 1000.0);
}

} // namespace
