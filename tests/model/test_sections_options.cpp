// Building sections and the calculation options with their settings store.
#include <gtest/gtest.h>

#include "model/options.h"
#include "model/paths.h"
#include "model/sections.h"
#include "platform/registry.h"
#include "support/temp_env.h"

namespace {

using zorvan::RegistryKey;
using zorvan::RegScope;

// Collects Номер from each section in list order, so one comparison checks both the numbers and
// their order.
std::vector<int> numbers(const TСекцияЗданияЛист& list)
{
    std::vector<int> result;
    for (const auto& section : list.Лист)
        result.push_back(section->Номер);
    return result;
}

TEST(Sections, NumberedByPositionAndFoundFromTheEnd)
{
    TСекцияЗданияЛист list;
    list.Clear();
    TСекцияЗдания* first = list.Add();
    list.Add();
    list.Add();
    EXPECT_EQ(numbers(list), (std::vector<int> {1, 2, 3}));
    EXPECT_DOUBLE_EQ(first->ПлощадьОконЛЛУ, 0);

    // Deleting does not renumber the sections that stay: 2 and 3 keep their numbers. The new
    // section takes its position in the shortened list, 2 + 1 = 3, so the number 3 now occurs
    // twice.
    list.Delete(first);
    TСекцияЗдания* added = list.Add();
    EXPECT_EQ(numbers(list), (std::vector<int> {2, 3, 3}));
    // With two sections numbered 3, the search returns the later one, which is why the lookup
    // direction matters. Number 1 went with the deleted section and gives null.
    EXPECT_EQ(list.GetСекцияЗдания(3), added);
    EXPECT_EQ(list.GetСекцияЗдания(1), nullptr);

    // A section that was never added is ignored by Delete, and the count stays at 3.
    TСекцияЗдания stranger;
    list.Delete(&stranger);
    EXPECT_EQ(list.Count(), 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

class OptionsTest : public zorvan::test::IsolatedEnvironment {
protected:
    // Passed to the TZorvanSettings constructor, this store fills the options at once; the tests
    // also call its Save and Load directly.
    std::shared_ptr<TRTZorvanSettingsStoreRegStrategy> reg = std::make_shared<TRTZorvanSettingsStoreRegStrategy>();
};

TEST_F(OptionsTest, WithoutStoreEverythingIsZero)
{
    TZorvanSettings options(nullptr);
    EXPECT_DOUBLE_EQ(options.КоэфТеплоПотокаОбъмВозд, 0);
    EXPECT_DOUBLE_EQ(options.ВысотаОтПолаДоОкна, 0);
    EXPECT_FALSE(options.СчитатьВысотуДоВерха);
    EXPECT_TRUE(options.ОкруглениеРезультатов.isEmpty());
}

// A missing key (a first run) and an empty one give the same marked defaults: the heat
// losses of a first run are those of every later run.
TEST_F(OptionsTest, MissingAndEmptyKeysGiveTheMarkedDefaults)
{
    TZorvanSettings missing(reg);
    EXPECT_DOUBLE_EQ(missing.КоэфТеплоПотокаОбъмВозд, 1.0);
    EXPECT_DOUBLE_EQ(missing.ВысотаОтПолаДоОкна, 0.85);
    EXPECT_EQ(missing.СчитатьПотериВентилПоТв, 0);
    EXPECT_FALSE(missing.КухСравПотери);
    EXPECT_FALSE(store->keyExists(RegScope::CurrentUser, kZorvanKey)) << "reading writes nothing";

    // The key now exists but holds no values, so each option has to fall back on its own default.
    ASSERT_TRUE(store->createKey(RegScope::CurrentUser, kZorvanKey));
    TZorvanSettings empty(reg);
    EXPECT_DOUBLE_EQ(empty.КоэфТеплоПотокаОбъмВозд, 1.0);
    EXPECT_DOUBLE_EQ(empty.ВысотаОтПолаДоОкна, 0.85);
    EXPECT_EQ(empty.СчитатьПотериВентилПоТв, 0);
    EXPECT_EQ(empty.СчитатьПлотностьВоздуха, 0);
    EXPECT_FALSE(empty.КухСравПотери);
}

TEST_F(OptionsTest, SaveAndLoadGiveBackEveryOption)
{
    // Starts from zeros and sets every option checked below except КухСравПотери, which stays
    // false so that a flag saved under or loaded from a neighbour's name shows up.
    TZorvanSettings options(nullptr);
    options.КухДобПотериЗадОбъема = true;
    options.ЖилСравПотери = true;
    options.ДобПотОбъемКПотИнф = true;
    options.СравнПотОбъемВозСПолаИнфильтр = true;
    options.УпрощенРасчётИнфильтр = true;
    options.КоэфТеплоПотокаОбъмВозд = 1.15;
    options.ОкруглениеРезультатов = "5 Вт.";
    options.СчитатьПотериВентилПоТв = 3;
    options.СчитатьПлотностьВоздуха = 1;
    options.СчитатьВысотуДоВерха = true;
    options.ВысотаОтПолаДоОкна = 0.9;
    reg->Save(options.GetInterface(), QString());

    RegistryKey key(RegScope::CurrentUser);
    ASSERT_TRUE(key.OpenKeyReadOnly("\\software\\KELMAR\\zorvan"));
    // The multiplier is stored as text with a decimal comma (1.15 becomes "1,15"), while a flag is
    // stored as the integer 1 and the window height as a float.
    EXPECT_EQ(key.ReadString("Vst_Z"), QStringLiteral("1,15"));
    EXPECT_EQ(key.ReadInteger("KitchenAddV"), 1);
    EXPECT_DOUBLE_EQ(key.ReadFloat("HightWindows"), 0.9);
    // Save also writes options left at zero: 18 values are stored though only 11 were assigned
    // above.
    EXPECT_EQ(key.GetValueNames().size(), 18);

    TZorvanSettings loaded(reg);
    EXPECT_TRUE(loaded.КухДобПотериЗадОбъема);
    EXPECT_FALSE(loaded.КухСравПотери);
    EXPECT_TRUE(loaded.ЖилСравПотери);
    EXPECT_TRUE(loaded.ДобПотОбъемКПотИнф);
    EXPECT_TRUE(loaded.СравнПотОбъемВозСПолаИнфильтр);
    EXPECT_TRUE(loaded.УпрощенРасчётИнфильтр);
    EXPECT_DOUBLE_EQ(loaded.КоэфТеплоПотокаОбъмВозд, 1.15);
    EXPECT_EQ(loaded.ОкруглениеРезультатов, QStringLiteral("5 Вт."));
    EXPECT_EQ(loaded.СчитатьПотериВентилПоТв, 3);
    EXPECT_EQ(loaded.СчитатьПлотностьВоздуха, 1);
    EXPECT_TRUE(loaded.СчитатьВысотуДоВерха);
    EXPECT_DOUBLE_EQ(loaded.ВысотаОтПолаДоОкна, 0.9);
}

TEST_F(OptionsTest, VentilationMultiplierTextReadsWithEitherSeparator)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Text that is empty or not a number gives 1.0, the same default as a missing value, and not
    // 0.
    const Case cases[] = {{"1,5", 1.5}, {"1.5", 1.5}, {"2", 2.0}, {"", 1.0}, {"много", 1.0}};
    RegistryKey key(RegScope::CurrentUser);
    ASSERT_TRUE(key.OpenKey(kZorvanKey, true));
    for (const Case& c : cases) {
        key.WriteString("Vst_Z", QString::fromUtf8(c.text));
        // Built anew on each pass, because the text is read when the options are constructed.
        TZorvanSettings options(reg);
        EXPECT_DOUBLE_EQ(options.КоэфТеплоПотокаОбъмВозд, c.expected) << c.text;
    }
}

TEST_F(OptionsTest, StoreNeedsTheOptionsAndReportsWrongKinds)
{
    EXPECT_THROW(reg->Load(nullptr, QString()), zorvan::Exception);
    EXPECT_THROW(reg->Save(nullptr, QString()), zorvan::Exception);

    RegistryKey key(RegScope::CurrentUser);
    ASSERT_TRUE(key.OpenKey("\\SoftWare\\Other", true));
    key.WriteInteger("AddVToInf", 1);
    // Load expects a number here, so the string kind makes it throw even though the text is "3".
    // The last check relies on AddVToInf being read before VentPlot; changing the order of reading
    // in Load would break it.
    key.WriteString("VentPlot", "3");
    TZorvanSettings options(nullptr);
    EXPECT_THROW(reg->Load(options.GetInterface(), "\\SoftWare\\Other"), zorvan::RegistryError);
    EXPECT_TRUE(options.ДобПотОбъемКПотИнф) << "values read before the bad one stay set";
}

} // namespace
