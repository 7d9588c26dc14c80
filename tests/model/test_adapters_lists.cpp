// Sections, the section list, construction summaries, the passport-check collector
// and the options adapter.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <vector>

#include "model/adapters.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/options.h"
#include "model/project.h"
#include "model/sections.h"
#include "support/temp_env.h"

namespace {

// Exercises adapters that show model objects through interfaces: building sections and their list,
// construction summaries, a collector of check lines, and the options. The tests build a model
// object, take an interface from it or construct the adapter directly, then write on one side and
// read on the other to show whether state is shared. Section and options adapters write through to
// the object and raise EZorvanException once it is gone, while a summary adapter owns a copy. A
// section list adapter keeps the sections it had when requested, so the order of Add and
// GetInterface decides what it shows.
TEST(SectionAdapters, AListOverNothingOrAnEmptyListIsEmpty)
{
    TСекцияЗданияЛист sections;
    // Both elements must have the same type for the braced list, so the adapter over a null list
    // is converted explicitly to the interface pointer.
    for (const std::shared_ptr<IСекцияЗданияЛист>& list : {sections.GetInterface(),
             std::shared_ptr<IСекцияЗданияЛист>(std::make_shared<TСекцияЗданияЛистImpl>(nullptr))}) {
        EXPECT_EQ(list->GetКоличество(), 0);
        EXPECT_EQ(list->GetСекция(0), nullptr);
        EXPECT_EQ(list->GetСекцияПоНомеру(1), nullptr);
        EXPECT_EQ(list->GetСекцияПоНомеру(0), nullptr);
    }
}

// An index counts from 0 in order of addition, while a number is the value of Номер, so the two
// lookups can give different sections.
TEST(SectionAdapters, ByIndexAndByNumberTheLaterOfTwoEqualNumbers)
{
    TСекцияЗданияЛист sections;
    sections.Add()->Примечание = "первая";
    sections.Add()->Примечание = "вторая";
    TСекцияЗдания* repeated = sections.Add();
    // Overwrites the number the section got from Add. Number 2 now occurs at indexes 1 and 2, and
    // number 3 no longer occurs at all.
    repeated->Номер = 2;
    repeated->Примечание = "снова вторая";

    const std::shared_ptr<IСекцияЗданияЛист> list = sections.GetInterface();
    ASSERT_EQ(list->GetКоличество(), 3);
    EXPECT_EQ(list->GetСекция(0)->GetПримечание(), QStringLiteral("первая"));
    EXPECT_EQ(list->GetСекция(2)->GetПримечание(), QStringLiteral("снова вторая"));
    // An index equal to the count and a negative one both give null rather than an exception, so
    // callers must test the result.
    EXPECT_EQ(list->GetСекция(3), nullptr);
    EXPECT_EQ(list->GetСекция(-1), nullptr);
    EXPECT_EQ(list->GetСекцияПоНомеру(2)->GetПримечание(), QStringLiteral("снова вторая"));
    EXPECT_EQ(list->GetСекцияПоНомеру(1)->GetПримечание(), QStringLiteral("первая"));
    EXPECT_EQ(list->GetСекцияПоНомеру(3), nullptr);

    // The older adapter does not pick up a section added to the model, so it is handed over
    // explicitly; the result is its index, 3.
    EXPECT_EQ(list->Добавить(sections.Add()->GetInterface()), 3);
    // The new section is numbered 4 although the highest number before it was 2, so Add does not
    // number by highest plus one.
    EXPECT_EQ(list->GetСекцияПоНомеру(4)->GetНомер(), 4);
    // Still 4 and not 5: Добавить extends the list of that adapter without putting the section
    // into the model a second time.
    EXPECT_EQ(sections.GetInterface()->GetКоличество(), 4);
}

TEST(SectionAdapters, EachRequestGivesANewAdapterOverTheSameSection)
{
    TСекцияЗданияЛист sections;
    TСекцияЗдания* section = sections.Add();
    const std::shared_ptr<IСекцияЗданияЛист> before = sections.GetInterface();
    const std::shared_ptr<IСекцияЗдания> first = section->GetInterface();
    const std::shared_ptr<IСекцияЗдания> second = section->GetInterface();
    // Both pointers are kept, so the second adapter cannot land on the address of a freed first
    // one and make this comparison meaningless.
    EXPECT_NE(first, second);
    // Writing through one adapter and reading through the other proves that the value lives in the
    // section and not in either adapter.
    first->SetВысота(27.5);
    EXPECT_DOUBLE_EQ(second->GetВысота(), 27.5);
    EXPECT_DOUBLE_EQ(section->Высота, 27.5);

    sections.Add();
    EXPECT_EQ(before->GetКоличество(), 1) << "a list adapter holds the sections of its moment";
    EXPECT_EQ(sections.GetInterface()->GetКоличество(), 2);
}

TEST(SectionAdapters, EverySetterAndGetterReachesItsOwnValue)
{
    using SetD = void (IСекцияЗдания::*)(double);
    using GetD = double (IСекцияЗдания::*)();
    // One row ties a setter, a getter and the model field together through member pointers, so a
    // single loop can check them; the name is used for the failure trace.
    struct Field {
        const char* name;
        SetD set;
        GetD get;
        double TСекцияЗдания::*field;
    };
// Builds the row from one identifier, so the text, setter, getter and field of a row cannot belong
// to different properties. It is undefined after the table to keep the short name local.
#define FIELD(n)                                                                                                       \
    {                                                                                                                  \
#n, &IСекцияЗдания::Set##n, &IСекцияЗдания::Get##n, &TСекцияЗдания::n                                          \
    }
    const Field fields[] = {
        FIELD(Высота),
        FIELD(ПлощадьОконЛЛУ),
        FIELD(ПлощадьДверейЛЛУ),
        FIELD(СреднВоздухПроницДверЛЛУ),
        FIELD(СреднВоздухПроницОконЛЛУ),
        FIELD(ПлощадьОконОбщ),
        FIELD(ПлощадьДверейОбщ),
        FIELD(СреднВоздухПроницДверОбщ),
        FIELD(СреднВоздухПроницОконОбщ),
        FIELD(ПлощадьОконЖилвЛК),
        FIELD(ПлощадьДверейЖилвЛК),
        FIELD(СреднВоздухПроницДверЖилвЛК),
        FIELD(СреднВоздухПроницОконЖилвЛК),
        FIELD(РазностьДавленийДвериЛЛУ),
        FIELD(РазностьДавленийОкнаЛЛУ),
        FIELD(СреднТемпОбщПом),
        FIELD(СреднТемпЛЛУПом),
        FIELD(СреднТемпЛестнКлетки),
        FIELD(УдельныйВесВнутрВоздухаОбщПом),
        FIELD(УдельныйВесВнутрВоздухаЛЛУПом),
        FIELD(УдельныйВесВнутрВоздухаЛестнКлеткиЖил),
        FIELD(РазностьДавленийДвериОбщ),
        FIELD(РазностьДавленийОкнаОбщ),
        FIELD(РазностьДавленийДвериЛестнКлеткиЖил),
        FIELD(РазностьДавленийОкнаЛестнКлеткиЖил),
    };
#undef FIELD
    TСекцияЗдания section;
    const std::shared_ptr<IСекцияЗдания> intf = section.GetInterface();
    // Distinct values in every field first, so a getter reading a neighbour shows.
    double value = 0;
    // Writes 1.5, 3, 4.5 and so on up to 37.5 for the twenty-fifth row. Multiples of 1.5 are exact
    // in a double, so the sums repeat exactly in the second pass.
    for (const Field& f : fields)
        ((*intf).*f.set)(value += 1.5);
    // The second pass must start from zero again and walk the table in the same order, because the
    // expected values are recomputed and not stored.
    value = 0;
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        value += 1.5;
        // Checking the field directly matters: a setter and getter that both used the same wrong
        // field would still agree with each other.
        EXPECT_DOUBLE_EQ(section.*f.field, value);
        EXPECT_DOUBLE_EQ(((*intf).*f.get)(), value);
    }
    // The number and the note are not doubles and do not fit the member pointer types of the
    // table, so they are checked by hand.
    intf->SetНомер(7);
    intf->SetПримечание("угловая");
    EXPECT_EQ(section.Номер, 7);
    EXPECT_EQ(intf->GetНомер(), 7);
    EXPECT_EQ(section.Примечание, QStringLiteral("угловая"));
    EXPECT_EQ(intf->GetПримечание(), QStringLiteral("угловая"));
}

TEST(SectionAdapters, ARoomFindsTheHeightOfItsSectionThroughTheInterface)
{
    TСекцияЗданияЛист sections;
    sections.Add()->Высота = 25;
    sections.Add()->Высота = 0.05;
    const std::shared_ptr<IСекцияЗданияЛист> list = sections.GetInterface();
    TPomeshenie room;
    struct Case {
        int section;
        double expected;
    };
    // Section 1 gives its own height, 25. Section 2 exists, but 0.05 is too small to be used, so
    // the passed 9 comes back, as it does for section 3, which does not exist.
    for (const Case& c : {Case {1, 25}, Case {2, 9}, Case {3, 9}}) {
        room.НомерСекции = c.section;
        EXPECT_DOUBLE_EQ(room.GetВысотаДоВытяжнШахтыСекции(list, 9), c.expected) << "section " << c.section;
        // The overload that takes the model list must agree with the one that takes the interface.
        EXPECT_DOUBLE_EQ(room.GetВысотаДоВытяжнШахтыСекции(&sections, 9), c.expected) << "section " << c.section;
    }
    // The pointer type is spelled out because a bare nullptr would choose the overload with the
    // plain pointer instead.
    EXPECT_DOUBLE_EQ(room.GetВысотаДоВытяжнШахтыСекции(std::shared_ptr<IСекцияЗданияЛист>(), 9), 9);
}

TEST(SectionAdapters, ADeletedSectionRaisesThroughAnAdapterHeldBefore)
{
    TСекцияЗданияЛист sections;
    TСекцияЗдания* section = sections.Add();
    const std::shared_ptr<IСекцияЗданияЛист> list = sections.GetInterface();
    sections.Delete(section);
    // The adapter keeps its entry after the deletion, so the count stays 1 and does not reveal
    // that the section is gone.
    EXPECT_EQ(list->GetКоличество(), 1);
    EXPECT_THROW(list->GetСекция(0)->GetВысота(), EZorvanException);
    // An unknown number gives null, but a deleted section raises during the search itself.
    EXPECT_THROW(list->GetСекцияПоНомеру(1), EZorvanException);
}

// ---- Construction summaries ------------------------------------------------------

TМодифКонструция summary()
{
    // The six numbers and three texts all differ, so a getter that reads the wrong field is
    // noticed. Every call builds a fresh object, which lets a test use a second call as an
    // untouched reference.
    TМодифКонструция s;
    s.Наименование = "стен наружных";
    s.Коментарий = "Стены";
    s.Обозначение = "ст1";
    s.Ro = 3.2;
    s.Ru = 0.4;
    s.RoНормир = 3.0;
    s.RoФакт = 3.1;
    s.ПлощадьРабочая = 120;
    s.ПлощадьФактическая = 118;
    return s;
}

TEST(SummaryAdapters, ASummaryWorksOnItsOwnCopy)
{
    TМодифКонструция source = summary();
    const std::shared_ptr<IМодифКонструция> intf = source.GetInterface();
    EXPECT_NE(source.GetInterface(), intf);
    EXPECT_EQ(intf->GetНаименование(), QStringLiteral("стен наружных"));
    EXPECT_EQ(intf->GetКоментарий(), QStringLiteral("Стены"));
    EXPECT_EQ(intf->GetОбозначение(), QStringLiteral("ст1"));
    EXPECT_DOUBLE_EQ(intf->GetRo(), 3.2);
    EXPECT_DOUBLE_EQ(intf->GetRu(), 0.4);
    EXPECT_DOUBLE_EQ(intf->GetRoНормир(), 3.0);
    EXPECT_DOUBLE_EQ(intf->GetRoФакт(), 3.1);
    EXPECT_DOUBLE_EQ(intf->GetПлощадьРабочая(), 120);
    EXPECT_DOUBLE_EQ(intf->GetПлощадьФактическая(), 118);

    // Overwrites all nine values in the adapter; the source must keep its own, unlike a section,
    // which is changed through its adapter.
    intf->SetRo(1);
    intf->SetRu(2);
    intf->SetRoНормир(3);
    intf->SetRoФакт(4);
    intf->SetПлощадьРабочая(5);
    intf->SetПлощадьФактическая(6);
    intf->SetНаименование("н");
    intf->SetКоментарий("к");
    intf->SetОбозначение("о");
    const TМодифКонструция unchanged = summary();
    EXPECT_DOUBLE_EQ(source.Ro, unchanged.Ro);
    EXPECT_DOUBLE_EQ(source.ПлощадьФактическая, unchanged.ПлощадьФактическая);
    EXPECT_EQ(source.Наименование, unchanged.Наименование);
    EXPECT_EQ(source.Обозначение, unchanged.Обозначение);
    EXPECT_DOUBLE_EQ(intf->GetПлощадьФактическая(), 6);
    EXPECT_EQ(intf->GetКоментарий(), QStringLiteral("к"));
}

TEST(SummaryAdapters, AssignCopiesAllNineValues)
{
    // The temporary summary dies at the end of this statement. The adapter stays usable because it
    // holds its own copy.
    const std::shared_ptr<IМодифКонструция> source = summary().GetInterface();
    const std::shared_ptr<IМодифКонструция> target = TМодифКонструция().GetInterface();
    target->Assign(source);
    EXPECT_EQ(target->GetНаименование(), source->GetНаименование());
    EXPECT_EQ(target->GetКоментарий(), source->GetКоментарий());
    EXPECT_EQ(target->GetОбозначение(), source->GetОбозначение());
    EXPECT_DOUBLE_EQ(target->GetRo(), source->GetRo());
    EXPECT_DOUBLE_EQ(target->GetRu(), source->GetRu());
    EXPECT_DOUBLE_EQ(target->GetRoНормир(), source->GetRoНормир());
    EXPECT_DOUBLE_EQ(target->GetRoФакт(), source->GetRoФакт());
    EXPECT_DOUBLE_EQ(target->GetПлощадьРабочая(), source->GetПлощадьРабочая());
    // A literal instead of the source value shows that data really moved; two adapters that were
    // both empty would also compare equal.
    EXPECT_DOUBLE_EQ(target->GetПлощадьФактическая(), 118);

    source->SetRo(9);
    EXPECT_DOUBLE_EQ(target->GetRo(), 3.2) << "a copy, not a link";
    // Assigning an adapter to itself must not clear the values before they are read.
    target->Assign(target);
    EXPECT_EQ(target->GetНаименование(), QStringLiteral("стен наружных"));
    // A null source is ignored and the earlier values stay.
    target->Assign(nullptr);
    EXPECT_DOUBLE_EQ(target->GetRo(), 3.2);
}

TEST(SummaryAdapters, AListRaisesOutsideItsRangeWithTheIndex)
{
    TМодифКонструцияЛистIntf list;
    EXPECT_EQ(list.Добавить(summary().GetInterface()), 0);
    EXPECT_EQ(list.Добавить(TМодифКонструция().GetInterface()), 1);
    ASSERT_EQ(list.GetКоличество(), 2);
    EXPECT_EQ(list.GetЭлемент(0)->GetОбозначение(), QStringLiteral("ст1"));
    // The two nearest invalid indexes for two elements: one below the first and one equal to the
    // count.
    for (int index : {-1, 2}) {
        // EXPECT_THROW would not show the message, so the exception is caught by hand. Unlike the
        // section list, this list raises instead of returning null.
        try {
            list.GetЭлемент(index);
            // A non-fatal failure, so the loop still goes on to the second index.
            ADD_FAILURE() << "no error for " << index;
        } catch (const zorvan::Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("МодифКонструцияЛист: обращение вне диапазона (%1)").arg(index));
        }
    }
    EXPECT_EQ(list.GetКоличество(), 2);
}

TEST(PassportCheck, CollectsLinesInOrder)
{
    TПроверкаИмеющихсяДанныхВПаспорте check;
    EXPECT_TRUE(check.GetСписок().isEmpty());
    EXPECT_EQ(check.Добавить("Не задана площадь"), 0);
    // An empty line is kept like any other and takes index 1.
    EXPECT_EQ(check.Добавить(""), 1);
    // The extra parentheses keep the comma inside the braces from splitting the macro arguments.
    EXPECT_EQ(check.GetСписок(), (QStringList {"Не задана площадь", ""}));
}

// ---- Options ---------------------------------------------------------------------

class OptionsAdapterTest : public zorvan::test::IsolatedEnvironment { };

TEST_F(OptionsAdapterTest, AChangeThroughTheAdapterStaysWithTheOptionsObject)
{
    TZorvanSettings options(nullptr);
    {
        // The inner scope destroys this adapter before the options are read, so the values cannot
        // come from it.
        const std::shared_ptr<IZorvanSettings> intf = options.GetInterface();
        EXPECT_NE(options.GetInterface(), intf) << "a new adapter on every request";
        intf->SetКухСравПотери(true);
        intf->SetВысотаОтПолаДоОкна(0.9);
    }
    EXPECT_TRUE(options.КухСравПотери);
    EXPECT_DOUBLE_EQ(options.ВысотаОтПолаДоОкна, 0.9);
    EXPECT_TRUE(options.GetInterface()->GetКухСравПотери());
}

TEST_F(OptionsAdapterTest, WithoutOptionsTheAdapterReadsItsOwnFromTheIniFile)
{
    // With null options the adapter uses its own. This must come before the save below, since the
    // expected defaults depend on there being no ini file yet.
    TZorvanSettingsIntf withoutFile(nullptr);
    EXPECT_DOUBLE_EQ(withoutFile.GetКоэфТеплоПотокаОбъмВозд(), 0) << "a missing file leaves the defaults";
    EXPECT_DOUBLE_EQ(withoutFile.GetВысотаОтПолаДоОкна(), 0);
    EXPECT_FALSE(withoutFile.GetЖилСравПотери());
    EXPECT_TRUE(withoutFile.GetОкруглениеРезультатов().isEmpty());

    const QString file = TRTZorvanSettingsStoreINIFileStrategy::FileName();
    // Opening a file for writing does not create missing folders, so the path is made first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    // Creates an empty file; the temporary QFile closes it at the end of the statement, before
    // Save runs.
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    TZorvanSettings stored(nullptr);
    stored.ЖилСравПотери = true;
    stored.КоэфТеплоПотокаОбъмВозд = 1.25;
    stored.ОкруглениеРезультатов = "5 Вт.";
    TRTZorvanSettingsStoreINIFileStrategy().Save(stored.GetInterface(), QString());

    // Created after the save, so it picks up the stored values, while the earlier adapter saw the
    // defaults.
    TZorvanSettingsIntf fromFile(nullptr);
    EXPECT_TRUE(fromFile.GetЖилСравПотери());
    EXPECT_DOUBLE_EQ(fromFile.GetКоэфТеплоПотокаОбъмВозд(), 1.25);
    EXPECT_EQ(fromFile.GetОкруглениеРезультатов(), QStringLiteral("5 Вт."));
    fromFile.SetЖилСравПотери(false);
    EXPECT_FALSE(fromFile.GetЖилСравПотери());
    EXPECT_TRUE(stored.ЖилСравПотери) << "its own options, nobody else's";
}

TEST_F(OptionsAdapterTest, AnAdapterOverDestroyedOptionsRaises)
{
    auto options = std::make_unique<TZorvanSettings>(nullptr);
    const std::shared_ptr<IZorvanSettings> intf = options->GetInterface();
    // Destroys the options while the adapter is still held. It must then raise on reading and
    // writing alike, and not fall back to options of its own as an adapter built over null does.
    options.reset();
    EXPECT_THROW(intf->GetКухСравПотери(), EZorvanException);
    EXPECT_THROW(intf->SetКухСравПотери(true), EZorvanException);
}

} // namespace
