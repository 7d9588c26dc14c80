// The data sets of the passport's printed forms over a record filled by hand: the
// composed formula texts as exact strings, the record's values by name, the summary
// data sets with their "0" rule, the shares of n·A/R and the end of data, and the
// report run's refusals.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/adapters.h"
#include "model/constructions.h"
#include "model/exception.h"
#include "model/passport_data.h"
#include "model/sections.h"
#include "passport_sp50/passport_reports.h"
#include "support/temp_env.h"

namespace {

using V = TValueIndex;

// Narrow literals are decoded as UTF-8 whatever the machine's code page, so the file itself has to
// stay saved in UTF-8. The Cyrillic field names and the expected texts both pass through here.
QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// Each test gets a fresh record, filled in SetUp with inputs and results alike; nothing is
// calculated. A test changes the record, then reads it through pz() or source(). The source is
// built on first use and kept, so a change made after a read has to be followed by remake().
class PassportReportsTest : public zorvan::test::IsolatedEnvironment {
protected:
    // The results are stored next to their inputs and some do not follow from them, which lets the
    // tests tell a printed stored value from a recomputed one. Changing an input here therefore
    // changes only the places where that input itself is printed, or where it selects a wording.
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        set(V::enТипЗдания, U("Жилые многоквартирные, гостиницы, общежития"));
        set(V::enКоличестовоЭтажейВышеОтмЗемли, 2);
        set(V::enКоличестовоЭтажейНижеОтмЗемли, 1);
        set(V::enУдельныйВесНарВоздуха, 13.13);
        set(V::enСкоростьВетра, 4.0);
        set(V::enОтаплОбъемЗдания, 750.0);
        set(V::enУделТеплозащХарактЗдания, 0.312);
        set(V::enКоэфСниженияОбъема, 0.85);
        set(V::enСреднПлотнПриточнВоздуха, 1.27);
        set(V::enКолИнфВоздОбщ, 12.34);
        set(V::enКолИнфВоздТехЛЛУ, 0.0);
        set(V::enКолИнфВоздЖилЛК, 6.5);
        set(V::enКолПритВоздухаОбщ, 60.0);
        set(V::enКолРабочЧасовВентиляции, 50.0);
        set(V::enКолЧасовУчетИнф, 118.0);
        set(V::enСреднКратнВоздухообменаОбщ, 0.4512);
        set(V::enСреднКратнВоздухообменаЖилЛК, 0.008);
        set(V::enСреднКратнВоздухообменаЖил, 0.4);
        set(V::enКолПриточВоздЖил, 255.0);
        set(V::enПлощПолаЖилПомещ, 59.0);
        set(V::enВысотаТиповогоЭтажа, 3.0);
        set(V::enРасчКолЖителей, 4);
        set(V::enУделХарактБытТепловыд, 0.25);
        set(V::enВеличБытТеплВыд1м2, 17.0);
        set(V::enВнутрТемпература, 20);
        set(V::enСредняяТемпОтопитПериода, -3.1);
        set(V::enРасчЗаселКвартир, 20.0);
        set(V::enТеплопСолнцРад, 5000.0);
        set(V::enГСОП, 4943.4);
        set(V::enУделХарактТеплопостСолнРад, 0.016);
        set(V::enПлощОстеклЗ, 2.25);
        set(V::enПлощОстеклС, 6.3);
        set(V::enКоэфОтносПронСолнРадиацииОкн, 0.8);
        set(V::enКоэфЗетененияОкн, 0.7);
        set(V::enНормирУдельХарактРасхТеплЭнергии, 0.35);
        set(V::enРасчетУдельХарактРасхТеплЭнергии, 0.35);
        // A formula text is kept on the field beside its value, and three of the printed lines are
        // expected to be exactly these strings. For the field set on the next line the value is
        // assigned afterwards, so the tests also rely on SetValue leaving the formula text in
        // place.
        record->GetFieldValue(V::enРасчетУдельХарактРасхТеплЭнергии)->SetФормулаРасчёта(U("qот = 0,35"));
        record->GetFieldValue(V::enУделВентХаракт)->SetФормулаРасчёта(U("kвент = 0,15"));
        record->GetFieldValue(V::enКоэфПолезИспользТеплопоступ)->SetФормулаРасчёта(U("ν = 0,8"));
        set(V::enРасхТеплЭнерОтоплВентЗданОтопПериод, 31138.0);
        set(V::enУделВентХаракт, 0.15);
        set(V::enОбщТеплопЗданЗаОтопПериод, 41000.0);
        set(V::enСуммаПлощЭтажЗдания, 250.0);
        set(V::enУдельРасхТеплЭнергииЗаОтопПериод, 124.55);
        set(V::enРасчетнаяТемператураТехподполья, 2.0);
        set(V::enПервыйЭтажОбщПом, true);
        set(V::enЕстьНаВторомИВышеЭтажЖилПом, true);
        set(V::enЕстьНаПоследнемЭтажТехПом, false);
        set(V::enСреднТемперОбщ, 18.0);
        set(V::enСреднТемперЖил, 20.0);
        set(V::enКлассЭнергоСбер, U("В+"));
        record->SetДатаЗаполнения(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));

        // The solar data is a separate object that the record hands out. It is edited in place and
        // never set back, yet the tests read the town and the radiation values through the
        // record's source, so these edits have to reach the record's own object.
        auto solar = record->GetСолнечРад();
        solar->SetНаселенныйПункт(U("Тверь"));
        solar->SetВеличСолнечРадВЗ(1200);
        solar->SetВеличСолнечРадС(500);

        // Section 1: public windows and stairwell doors; section 2: public windows.
        TСекцияЗдания* first = sections.Add();
        first->Высота = 7.5;
        first->Примечание = U("А");
        first->ПлощадьОконОбщ = 2.25;
        first->СреднВоздухПроницОконОбщ = 0.56;
        first->РазностьДавленийОкнаОбщ = 5.12;
        // This difference has no public door area beside it, just as the stairwell window
        // difference of 4.7 below has no window area. The expected pressure text has no line for
        // either: for section 1 it prints only the public windows (5,12) and the stairwell doors
        // (9,20).
        first->РазностьДавленийДвериОбщ = 8.3;
        first->УдельныйВесВнутрВоздухаОбщПом = 11.85;
        first->ПлощадьДверейЖилвЛК = 2.1;
        first->СреднВоздухПроницДверЖилвЛК = 0.3;
        first->РазностьДавленийДвериЛестнКлеткиЖил = 9.2;
        first->РазностьДавленийОкнаЛестнКлеткиЖил = 4.7;
        first->УдельныйВесВнутрВоздухаЛестнКлеткиЖил = 11.9;
        TСекцияЗдания* second = sections.Add();
        // A height other than the first section's 7.5 is what puts "разноэтажное" into the
        // description of the building. Where all sections are 10 high, as in the test of section
        // counts, the word is absent.
        second->Высота = 9;
        second->Примечание = U("Б");
        second->ПлощадьОконОбщ = 1.5;
        second->СреднВоздухПроницОконОбщ = 0.6;
        second->РазностьДавленийОкнаОбщ = 6;
        second->УдельныйВесВнутрВоздухаОбщПом = 11.8;
        record->SetСекцияЗданияЛист(sections.GetInterface());

        // The catalogue: two parts of the main envelope and a floor over the basement.
        addKonstr(U("Стена наружная"), 3.2, 61.35, 0, 1, 0);
        addKonstr(U("Окно ПВХ"), 0.54, 10.65, 0, 1, 0);
        addKonstr(U("Пол над подвалом"), 2.1, 0, 18, 1, 0.6);
        record->SetВсеКонструкции(all);
    }

    // The C++ type of the argument goes into the field with the value: 4 is stored as a whole
    // number and 4.0 as a real one. The number of residents is passed as a whole number on purpose
    // of the later check that it is read back as a double.
    void set(V aIndex, const TFieldVariant& aValue) { record->GetFieldValue(aIndex)->SetValue(aValue); }

    // Each part of the building has its own area and its own factor n, and a part adds n·A/R to
    // the sum. The floor over the basement has a main area of 0, so its main factor of 1 adds
    // nothing, and its share is 0.6 · 18 / 2.1 = 5.14.
    void addKonstr(const QString& aName, double aRo, double aMain, double aBasement, double aN, double aNBasement)
    {
        auto k = std::make_unique<TOgragKonstr>();
        k->Name = aName;
        k->SetRo(aRo);
        k->ПлощадьОсновнойЧастиЗдания = aMain;
        k->ПлощадьПодвальнойЧасти = aBasement;
        k->NОсновнойЧастиЗдания = aN;
        k->NПодвальнойЧасти = aNBasement;
        all->Добавить(k->GetInterface());
        // The catalogue received the interface above, while the object itself stays owned here for
        // the whole test. Moving the unique_ptr does not move the object, so the interface stays
        // valid, and a later SetRo through this vector is seen by the catalogue.
        konstr.push_back(std::move(k));
    }

    // The two rows are filled in opposite ways: the wall has only the actual area and the window
    // only the working one, and neither has an actual resistance. Each row thus shows one printed
    // area and one left empty.
    std::shared_ptr<IМодифКонструцияЛист> summaries()
    {
        auto list = std::make_shared<TМодифКонструцияЛистIntf>();
        TМодифКонструция wall;
        wall.Наименование = U("Стена наружная");
        wall.Ro = 3.2;
        wall.RoНормир = 2.9;
        wall.ПлощадьФактическая = 61.35;
        wall.Обозначение = U("ст1");
        list->Добавить(wall.GetInterface());
        TМодифКонструция window;
        window.Наименование = U("Окно ПВХ");
        window.Ro = 0.54;
        window.RoНормир = 0.49;
        window.ПлощадьРабочая = 10.65;
        window.Обозначение = U("ок1");
        list->Добавить(window.GetInterface());
        return list;
    }

    // A field without a value becomes a visible marker text instead of an access to an empty
    // optional. A missing value therefore fails the comparison with a readable message and cannot
    // be mistaken for a line that is legitimately empty.
    QVariant pz(const QString& aName)
    {
        return source().FieldValue(U("frxPZ"), aName).value_or(QVariant(U("<нет значения>")));
    }
    // The source is created at the first call, so a test can alter the record before its first
    // read without calling remake(). The reference returned, and data set pointers taken from it,
    // are good only until the next remake().
    zorvan::ReportSource& source()
    {
        if (!m_source)
            m_source = std::make_unique<zorvan::ReportSource>(EnPaspReportSource(record));
        return *m_source;
    }
    void remake() { m_source.reset(); }

    std::shared_ptr<TZorvanEnData> record = std::make_shared<TZorvanEnData>();
    // The record is given only the interface of this list, so the list is a member and lives as
    // long as the test. A test that adds a section hands the interface over again before it reads.
    TСекцияЗданияЛист sections;
    std::vector<std::unique_ptr<TOgragKonstr>> konstr;
    std::shared_ptr<TВсеКонструкцииIntf> all = std::make_shared<TВсеКонструкцииIntf>();

private:
    std::unique_ptr<zorvan::ReportSource> m_source;
};

TEST_F(PassportReportsTest, ComposedTextsAsThePassportPrintsThem)
{
    // The texts are compared character by character, with padding spaces and bare \r line breaks.
    // What stands after the equals sign is the stored result: 0,024 * 4943,4 * 750 * 0,350 comes
    // to about 31143, but the line ends in the record's 31138. In the same way the "larger value"
    // line prints the stored 255, although the two candidates above it are 120 and 62.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"СтрокаЭтажностьСекционностьТипСтроения", "Двухэтажный, многосекционный  жилой дом "},
        {"СтрокаПроектируемоеЗдание", "Проектируемое здание двухсекционное, разноэтажное.\r\n"},
        {"СтрокаВысотаЗдания",
            "Секция 1, высота до верха вытяжной шахты  7,5 м А\rСекция 2, высота до верха вытяжной шахты  9,0 м Б"},
        // Windows with 0.28 and their own pressure difference, doors with 0.55.
        {"СтрокаРазностьДавленийВоздуха",
            "Для секции № 1 А\r"
            " 0,28 *  7,5 * (13,13 - 11,85) + 0.03 * 13,13 * ( 4,0)^2 = 5,12 Па (для окон общественных помешений)\r"
            " 0,55 *  7,5 * (13,13 - 11,90) + 0.03 * 13,13 * ( 4,0)^2 = 9,20 Па (для дверей ЛК жилой части)\r"
            "Для секции № 2 Б\r"
            " 0,28 *  9,0 * (13,13 - 11,80) + 0.03 * 13,13 * ( 4,0)^2 = 6,00 Па (для окон общественных помешений)\r"},
        {"СтрокаКоличествоВоздухаОбществ",
            " (2,25 / 0,56) * (5,12 / 10)^2/3\r +  (1,50 / 0,60) * (6,00 / 10)^2/3 = 12,3 кг/ч"},
        {"СтрокаКоличествоВоздухаЛЛУ",
            "нет данных по проемам в помещениях ЛЛУ или не указана воздухопроницаемость конструкций"},
        {"СтрокаКоличествоВоздухаЛКЖил", " (2,10 / 0,30) * (9,20 / 10)^1/2 =  6,5 кг/ч"},
        {"СтрокаСредняяКратВоздухОбщПомещ",
            "[(60,0 *   50) / 168 + (12,3 * 118,0) / (168 *  1,3)] / ( 0,9 *  750) = 0,4512 ч-1"},
        {"СтрокаСредняяКратВоздухЛЛУ", "нет данных для расчёта"},
        {"СтрокаСредняяКратВоздухЛКЖил", "[( 6,5 * 168) / (168 * 1,27)] / (0,85 *  750) = 0,0080 ч-1"},
        // Numbers of a composed formula as the calculation used them, never rounded to whole.
        {"СтрокаРасчётУдельнТеплозащХаракт", "1 / 750 * ((61,35/3,2 + 10,65/0,54) + 0,600 * (18/2,1)) = 0,312"},
        {"СтрокаРасчетСреднКратнЖил", "255 / (0,85 * 750)  = 0,4000 ч-1"},
        {"СтрокаРасчетКолПриточВоздЖил", "Lвент1 = 30 * 4 = 120 м3/ч \rLвент2 = 0,35 * 3,00 * 59,00 =   62 м3/ч "},
        {"СтрокаБольЗначКолПриточВоздЖил", "Большее значение ( 255) используем в расчёте."},
        // The denominator in its brackets, tот as it is (-3,1, not -3).
        {"СтрокаУдельнХарактерБытовыхТепловыделений", "17 * 59 / (750 * (20 - (-3,1))) = 0,250 Вт/(м3С)"},
        {"СтрокаВеличБытТеплВыд1м2", "Расчетная заселенность 20 м2 на человека не больше 20 м2: qбыт = 17 Вт/м2"},
        {"СтрокаУделХарактТеплСолнРадиации", "(11,6 * 5000) / (750 * 4943,4) = 0,016 Вт/(м3С)"},
        // Areas as the sum used them (2,25 m2 is not printed as "2").
        {"СтрокаТеплопостОкнаФонарСолнРадиации", "0,80 * 0,70 * (2,25 * 1200 + 6,3 * 500)  = 5000 МДж"},
        {"СтрокаРасчетУдельнХарактРасхТеплЭнерг", "qот = 0,35"},
        // Equal values: the text with "меньше".
        {"СтрокаСоотвУдельнХарактРасхТеплЭнерг",
            "Полученная расчетная удельная характеристика расхода тепловой энергии на отопление и вентиляцию здания "
            "за отопительный период меньше 0,350 Вт/(м3 x °C) - величины, требуемой сводом правил"},
        {"СтрокаРасходТеплЭнергОВзаОтопПериод", "0,024 * 4943,4 * 750 * 0,350  = 31138 кВт * ч/год"},
        {"СтрокаОбщиеТеплопЗданОтопПериод", "0,024 * 4943,4 * 750 * (0,312 + 0,150) = 41000 кВт * ч/год"},
        {"СтрокаУдельнРасходТеплЭнергОтоплВент", "31138 / 250  =  125 кВт * ч/(м2 год)"},
        {"СтрокаТехПодпольеТехПом",
            "Под первым этажом расположен подвал и технические помещения. Средняя за отопительный период "
            "расчетная температура воздуха в помещениях tподп = 2 °С.\r\n"},
        {"СтрокаПервыйЭтажОбщПом",
            "На первом этаже здания расположены помещения общественного назначения. Средняя за отопительный "
            "период расчетная температура воздуха в помещениях tобщ = 18 °С.\r\n"},
        {"СтрокаЕстьНаВторомИВышеЭтажЖилПом",
            "На всех остальных этажах здания, расположены жилые квартиры. Средняя за отопительный период "
            "расчетная температура воздуха в помещениях tжил  = 20 °С.\r\n"},
        {"СтрокаЕстьНаПоследнемТехПом", ""},
        {"СтрокаУделВентХаракт", "kвент = 0,15"},
        {"СтрокаКоэфПолезИспользТеплопоступ", "ν = 0,8"},
    };
    // The count keeps a case from being dropped unnoticed, so adding or removing a row means
    // changing this number too.
    EXPECT_EQ(std::size(cases), 29u);
    for (const auto& c : cases)
        EXPECT_EQ(pz(U(c.name)).toString(), U(c.text)) << c.name << ": " << pz(U(c.name)).toString().toStdString();
}

// The steps build on each other and their order matters. The section list of the last count, 12,
// stays in the record, which is why all the later storey lines say "многосекционн…", and the
// building stays non-residential until the table of types.
TEST_F(PassportReportsTest, TextsThatDependOnCountsAndFlags)
{
    // Without sections the section texts are empty and the infiltration texts say so.
    record->SetСекцияЗданияЛист(nullptr);
    set(V::enНормирУдельХарактРасхТеплЭнергии, 0.3);
    set(V::enКоличестовоЭтажейВышеОтмЗемли, 1);
    set(V::enТипЗдания, U("Общественные, кроме перечисленных"));
    // This is the first read in the test, so the source is built from the record as changed above
    // and no remake() is needed yet.
    EXPECT_EQ(pz(U("СтрокаВысотаЗдания")).toString(), QString());
    EXPECT_EQ(pz(U("СтрокаПроектируемоеЗдание")).toString(), QString());
    EXPECT_EQ(pz(U("СтрокаРазностьДавленийВоздуха")).toString(), QString());
    for (const char* name :
        {"СтрокаКоличествоВоздухаОбществ", "СтрокаКоличествоВоздухаЛЛУ", "СтрокаКоличествоВоздухаЛКЖил"})
        EXPECT_TRUE(pz(U(name)).toString().startsWith(U("нет данных по проемам"))) << name;
    // The stored characteristic is still 0.35 and the norm is now 0.3, so the comparison turns to
    // "больше". With both at 0.35, as SetUp leaves them, the text says "меньше".
    EXPECT_TRUE(pz(U("СтрокаСоотвУдельнХарактРасхТеплЭнерг")).toString().contains(U(" больше 0,300 ")));
    // Without a section list the building counts as having one section. The adjectives follow the
    // noun: neuter endings with "здание" here, masculine ones with "дом" for a residential type.
    EXPECT_EQ(pz(U("СтрокаЭтажностьСекционностьТипСтроения")).toString(),
        U("Одноэтажное, односекционное  общественное здание "));
    // The opening depends on the storeys and on the flag for flats above. One storey gives "В
    // здании" even with that flag still set, several storeys with flats above give "На первом
    // этаже", and several without them give "На всех этажах".
    EXPECT_TRUE(pz(U("СтрокаПервыйЭтажОбщПом")).toString().startsWith(U("В здании расположены")));

    // The section word by the count; eight and more sections are "многосекционное".
    const struct {
        int count;
        const char* text;
    } counts[] = {
        {1, ""},
        {3, "Проектируемое здание трехсекционное .\r\n"},
        {7, "Проектируемое здание семисекционное .\r\n"},
        {8, "Проектируемое здание многосекционное .\r\n"},
        {12, "Проектируемое здание многосекционное .\r\n"},
    };
    std::vector<std::unique_ptr<TСекцияЗданияЛист>> lists; // the record reads them later
    for (const auto& c : counts) {
        // The reference is used only within this round, since the next emplace_back may move the
        // pointers. The lists they own stay where they are, so an interface already given to the
        // record is not affected.
        auto& equal = lists.emplace_back(std::make_unique<TСекцияЗданияЛист>());
        for (int i = 0; i < c.count; ++i)
            equal->Add()->Высота = 10;
        record->SetСекцияЗданияЛист(equal->GetInterface());
        // The previous round has already built a source over another list, so it is dropped before
        // the new text is read.
        remake();
        EXPECT_EQ(pz(U("СтрокаПроектируемоеЗдание")).toString(), U(c.text)) << c.count;
    }
    // Storeys: none gives no word, more than five "Многоэтаж…".
    set(V::enКоличестовоЭтажейВышеОтмЗемли, 0);
    remake();
    // With no storey word the line is not trimmed: it starts with the comma that would have
    // followed the word.
    EXPECT_EQ(pz(U("СтрокаЭтажностьСекционностьТипСтроения")).toString(), U(", многосекционное  общественное здание "));
    set(V::enКоличестовоЭтажейВышеОтмЗемли, 9);
    set(V::enЕстьНаВторомИВышеЭтажЖилПом, false);
    remake();
    EXPECT_TRUE(pz(U("СтрокаЭтажностьСекционностьТипСтроения")).toString().startsWith(U("Многоэтажное,")));
    EXPECT_TRUE(pz(U("СтрокаПервыйЭтажОбщПом")).toString().startsWith(U("На всех этажах здания расположены")));
    EXPECT_EQ(pz(U("СтрокаЕстьНаВторомИВышеЭтажЖилПом")).toString(), QString());

    // The storey line's noun by the building type: the catalogue's residential types, the
    // type older projects stored, and a non-residential type that contains "жил".
    const struct {
        const char* type;
        const char* text;
    } types[] = {
        {"Жилые малоэтажные, одноквартирные", "Двухэтажный, многосекционный  жилой дом "},
        {"Многоквартирный жилой дом", "Двухэтажный, многосекционный  жилой дом "},
        {"Нежилое здание", "Двухэтажное, многосекционное  общественное здание "},
        {"Общественные, кроме перечисленных", "Двухэтажное, многосекционное  общественное здание "},
    };
    set(V::enКоличестовоЭтажейВышеОтмЗемли, 2);
    for (const auto& t : types) {
        set(V::enТипЗдания, U(t.type));
        remake();
        EXPECT_EQ(pz(U("СтрокаЭтажностьСекционностьТипСтроения")).toString(), U(t.text)) << t.type;
    }

    // The space under the first storey is described wherever there is one: a storey below
    // ground, or only a floor over a basement or technical underground in the envelope
    // (either area row), with the temperature the calculation took behind it.
    const QString under = U("Под первым этажом расположен подвал и технические помещения. Средняя за отопительный "
                            "период расчетная температура воздуха в помещениях tподп = 5 °С.\r\n");
    const struct {
        int below;
        double overBasement, overUnderground;
        bool printed;
    } spaces[] = {
        {1, 0, 0, true},
        {0, 80, 80, true},
        {0, 0, 80, true},
        {0, 80, 0, true},
        {0, 0, 0, false},
    };
    set(V::enРасчетнаяТемператураТехподполья, 5.0);
    // Each row sets all three fields again, so no row depends on the one before it. The first row
    // has a storey below ground and no areas, the next three have areas and no such storey, and
    // only the last has neither and prints nothing.
    for (const auto& c : spaces) {
        set(V::enКоличестовоЭтажейНижеОтмЗемли, c.below);
        set(V::enПлощПерекрытНадПодвал, c.overBasement);
        set(V::enПлощПерекрытийНадТехПодпольем, c.overUnderground);
        remake();
        EXPECT_EQ(pz(U("СтрокаТехПодпольеТехПом")).toString(), c.printed ? under : QString())
            << c.below << ' ' << c.overBasement << ' ' << c.overUnderground;
    }
}

TEST_F(PassportReportsTest, TextsPrintTheRuleAndTheNumbersTheCalculationUsed)
{
    // Crowded flats: 51 m² of total area for 3 residents (17 per person) take 3 m³/h per
    // m² of living area; the line says so and no "larger value" follows it.
    set(V::enПлощПолаЖилПомещ, 20.0);
    set(V::enРасчКолЖителей, 3);
    set(V::enСуммаПлощЭтажЗдания, 51.0);
    set(V::enВысотаТиповогоЭтажа, 3.3);
    set(V::enКолПриточВоздЖил, 60.0);
    // The rule is chosen by total area per resident: 51 / 3 = 17 is below 20, so only 3 * 20 = 60
    // is printed. SetUp's 250 / 4 = 62.5 is not below 20 and gives the two lines Lвент1 and Lвент2
    // instead.
    EXPECT_EQ(pz(U("СтрокаРасчетКолПриточВоздЖил")).toString(),
        U("Расчетная заселенность 17,00 м2 общей площади на человека меньше 20 м2: Lвент = 3 * 20,00 =   60 м3/ч "));
    EXPECT_EQ(pz(U("СтрокаБольЗначКолПриточВоздЖил")).toString(), QString());

    // A public building prints the formula its household gains were computed with.
    set(V::enТипЗдания, U("Общественные"));
    record->GetFieldValue(V::enВеличБытТеплВыд1м2)->SetФормулаРасчёта(U("(90(q чел) * ...) = 13,84 Вт/м2"));
    remake();
    // For the residential type of SetUp this line is a sentence composed from the occupancy. Here
    // the field's formula text is returned as it stands, dots included.
    EXPECT_EQ(pz(U("СтрокаВеличБытТеплВыд1м2")).toString(), U("(90(q чел) * ...) = 13,84 Вт/м2"));

    // A section without a height of its own has the building's height to the top of the
    // exhaust shaft, as its pressure differences do.
    sections.Add()->Примечание = U("В");
    record->SetСекцияЗданияЛист(sections.GetInterface());
    set(V::enВысотаДоВытяжнойШахты, 12.5);
    remake();
    // Only the new section takes the 12.5; the first two keep their own heights. The height is
    // padded to four characters, so 12,5 has one space before it where 7,5 has two.
    EXPECT_TRUE(
        pz(U("СтрокаВысотаЗдания")).toString().endsWith(U("\rСекция 3, высота до верха вытяжной шахты 12,5 м В")))
        << pz(U("СтрокаВысотаЗдания")).toString().toStdString();
}

TEST_F(PassportReportsTest, RecordValuesByTheirNames)
{
    EXPECT_EQ(pz(U("ТипЗдания")), QVariant(U("Жилые многоквартирные, гостиницы, общежития")));
    EXPECT_EQ(pz(U("КлассЭнергоСбер")), QVariant(U("В+")));
    // Whole numbers come as real numbers.
    EXPECT_EQ(pz(U("РасчКолЖителей")).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(pz(U("РасчКолЖителей")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(pz(U("ГСОП")).toDouble(), 4943.4);
    // The expected date is formatted with the same default locale, so this check holds on any
    // machine. The time of day, 10:00 in the record, does not appear.
    EXPECT_EQ(pz(U("ДатаЗаполнения")), QVariant(QLocale().toString(QDate(2024, 3, 1), QLocale::ShortFormat)));
    EXPECT_EQ(pz(U("НаселенныйПункт")), QVariant(U("Тверь")));
    EXPECT_DOUBLE_EQ(pz(U("ВеличСолнечРадВЗ")).toDouble(), 1200);
    // "Строка…" names compare without regard to case, all others exactly.
    EXPECT_EQ(source().ResolveField(U("frxPZ"), U("строкавысотаздания")), U("СтрокаВысотаЗдания"));
    // The resolved name is the declared spelling, not the one asked for, so any letter case leads
    // to one and the same field.
    EXPECT_EQ(source().ResolveField(U("frxPZ"), U("СТРОКАВЫСОТАЗДАНИЯ")), U("СтрокаВысотаЗдания"));
    EXPECT_FALSE(source().ResolveField(U("frxPZ"), U("типЗдания")));
    EXPECT_FALSE(source().ResolveField(U("frxPZ"), U("СтрокаНетТакой")));
    // Declared without a value; not declared at all.
    EXPECT_TRUE(source().ResolveField(U("frxPZ"), U("СреднТемпЛЛУ")));
    // Resolving and reading are separate questions: a declared name resolves even when the record
    // has nothing for it, and only the read comes back empty.
    EXPECT_FALSE(source().FieldValue(U("frxPZ"), U("СреднТемпЛЛУ")));
    // SetUp does give this field a value, so the refusal shows that the data set offers its own
    // list of names and not every field the record holds.
    EXPECT_FALSE(source().ResolveField(U("frxPZ"), U("КолИнфВоздЖилЛК")));
    // The 187 names and the six envelope areas of appendix D.
    EXPECT_EQ(source().DataSet(U("frxPZ"))->Fields().size(), 193);
    // A block of flats: its norm comes from the table by storeys.
    EXPECT_EQ(source().ResolveField(U("frxPZ"), U("строкаоснованиенормы")), U("СтрокаОснованиеНормы"));
    EXPECT_EQ(pz(U("СтрокаОснованиеНормы")), QVariant(U("по табл. 14 СП 50.13330.2012")));
    // Declared only: no rows.
    zorvan::IReportDataSet* bySection = source().DataSet(U("ДанныеПоСекции"));
    ASSERT_NE(bySection, nullptr);
    bySection->First();
    EXPECT_TRUE(bySection->Eof());
}

// The program runs with a Russian default locale, whatever the machine's: the date is
// never written with English month names.
TEST_F(PassportReportsTest, FillingDateInTheProgramsLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The source is built inside this call, after the default locale was switched, so both its
    // creation and the formatting of the date see the Russian locale. The old default is restored
    // before the comparison.
    const QVariant date = pz(U("ДатаЗаполнения"));
    QLocale::setDefault(before);
    EXPECT_EQ(date, QVariant(U("01.03.2024")));
}

TEST_F(PassportReportsTest, ConstructionsWithTheirSharesAndEndOfData)
{
    // This local hides the fixture's set() for the rest of the test, so record fields cannot be
    // assigned by that short name here.
    zorvan::IReportDataSet* set = source().DataSet(U("UDSВсеКонструкции"));
    ASSERT_NE(set, nullptr);
    // n·A/R: 61.35 / 3.2, 10.65 / 0.54 and 0.6 · 18 / 2.1.
    const double wall = 61.35 / 3.2, window = 10.65 / 0.54, floor = 0.6 * 18 / 2.1;
    // The sum is about 44.04, which makes the expected shares roughly 43.5 % for the wall, 44.8 %
    // for the window and 11.7 % for the floor.
    const double sum = wall + window + floor;
    set->First();
    ASSERT_FALSE(set->Eof());
    EXPECT_EQ(source().FieldValue(U("UDSВсеКонструкции"), U("наименование")), QVariant(U("Стена наружная")));
    EXPECT_EQ(source().FieldValue(U("UDSВсеКонструкции"), U("Ro")), QVariant(U("3,2")));
    EXPECT_NEAR(source().FieldValue(U("UDSВсеКонструкции"), U("СуммаnARo"))->toDouble(), sum, 1e-9);
    EXPECT_NEAR(source().FieldValue(U("UDSВсеКонструкции"), U("ПроцентУделЗашитХарОсновнойЧастиЗдания"))->toDouble(),
        wall / sum * 100, 1e-9);
    EXPECT_FALSE(source().FieldValue(U("UDSВсеКонструкции"), U("Ru")));
    // Two steps lead from the wall past the window to the floor, the one construction with a
    // basement area.
    set->Next();
    set->Next();
    EXPECT_NEAR(source().FieldValue(U("UDSВсеКонструкции"), U("ПроцентУделЗашитХарПодвальнойЧасти"))->toDouble(),
        floor / sum * 100, 1e-9);
    // An area that was never filled reads as the number 0 here, whereas the summary data sets turn
    // a zero into an empty text.
    EXPECT_EQ(source().FieldValue(U("UDSВсеКонструкции"), U("ПлощадьТехничПомеЛЛУ")), QVariant(0.0));
    set->Next();
    EXPECT_TRUE(set->Eof()); // the record number equals the count of 3

    // A catalogue whose n·A/R add up to 0 gives shares of 0, not a division by zero.
    for (auto& k : konstr)
        k->SetRo(0);
    remake();
    // The earlier pointer belonged to the source that remake() has just destroyed, so the data set
    // has to be fetched again.
    set = source().DataSet(U("UDSВсеКонструкции"));
    for (set->First(); !set->Eof(); set->Next()) {
        for (const char* field : {"ПроцентУделЗашитХарТехничПомещЛЛУ", "ПроцентУделЗашитХарПодвальнойЧасти",
                 "ПроцентУделЗашитХарОсновнойЧастиЗдания"})
            EXPECT_EQ(source().FieldValue(U("UDSВсеКонструкции"), U(field)), QVariant(0.0)) << field;
    }
}

TEST_F(PassportReportsTest, SummariesAsTextsWithoutZeros)
{
    // One list serves as both summaries. The rows are then expected in the same order from either
    // data set, and only the markup of the designation differs between the two passes.
    const auto list = summaries();
    record->SetВсеКонстрСортПоИмени(list);
    record->SetВсеКонстрСортПоRo(list);
    const struct {
        const char* set;
        const char* designation;
    } sets[] = {
        {"UDSКонструкцииСортПоИмени", "A <sub>ст1</sub>"},
        {"UDSКонструкцииСортПоRo", "R<sup>пр</sup> <sub>ст1</sub>"},
    };
    for (const auto& s : sets) {
        const QString name = U(s.set);
        zorvan::IReportDataSet* set = source().DataSet(name);
        ASSERT_NE(set, nullptr);
        set->First();
        // The lambda reads by data set name, while the position is moved through the pointer. Both
        // refer to the same current record, so the same call gives the wall's values first and the
        // window's after Next().
        const auto value = [&](const char* aField) { return source().FieldValue(name, U(aField)); };
        EXPECT_EQ(value("Наименование"), QVariant(U("  Стена наружная"))) << s.set;
        EXPECT_EQ(value("ro"), QVariant(U("3,2")));
        EXPECT_EQ(value("RoНомир"), QVariant(U("2,9")));
        EXPECT_EQ(value("RoФакт"), QVariant(QString())); // "0" shows empty
        EXPECT_EQ(value("ПлощадьРабочая"), QVariant(QString()));
        EXPECT_EQ(value("ПлощадьФактическая"), QVariant(U("61,35")));
        EXPECT_EQ(value("Обозначение"), QVariant(U(s.designation)));
        EXPECT_FALSE(value("Ru"));
        EXPECT_FALSE(value("Коментарий"));
        set->Next();
        EXPECT_EQ(value("ПлощадьРабочая"), QVariant(U("10,65")));
        EXPECT_EQ(value("ПлощадьФактическая"), QVariant(QString()));
        set->Next();
        EXPECT_TRUE(set->Eof());
        // Past the last row a read gives no value at all, rather than an empty text or the last
        // row again.
        EXPECT_FALSE(value("Наименование"));
    }
}

TEST_F(PassportReportsTest, ReportRunRefusesWithoutTemplateOrSummaries)
{
    EXPECT_EQ(EnPaspAppendixReport(1), U("Титульный лист"));
    EXPECT_EQ(EnPaspAppendixReport(9), U("Приложение 9"));
    EXPECT_EQ(EnPaspAppendixReport(23), U("Приложение 23"));
    // 24 is the first number past the last appendix, and it gives an empty name instead of an
    // exception.
    EXPECT_EQ(EnPaspAppendixReport(24), QString());

    QTemporaryDir base;
    const QStringList folders {base.path()};
    int writes = 0;
    const auto writeBack = [&writes] {
        ++writes;
        return true;
    };
    // No template: the message names the folder and the file, nothing is written back.
    try {
        RunEnPaspReport(U("Приложение 9"), record, folders, writeBack);
        // Without this line a run that throws nothing would pass the test silently.
        ADD_FAILURE() << "no exception";
    } catch (const EZorvanException& e) {
        EXPECT_TRUE(e.message().startsWith(U("Файл не доступен: ") + base.path() + U("/Приложение 9.html.")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(U("положите свой файл «Приложение 9.html» в папку")));
    }
    // The template is looked for before the write-back, so a missing file leaves the counter at 0.
    EXPECT_EQ(writes, 0);

    QFile file(base.filePath(U("Приложение 9.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(U("<p>[frxPZ.НаселенныйПункт] [frxPZ.СтрокаВысотаЗдания]</p>").toUtf8());
    // Closing flushes the template to disk before the next run looks for it and reads it.
    file.close();
    // No summaries yet: the message, no report.
    EXPECT_EQ(RunEnPaspReport(U("Приложение 9"), record, folders, writeBack), nullptr);
    // The write-back did run this time, so it comes after the search for the template and before
    // the check for summaries.
    EXPECT_EQ(writes, 1);
    // An assertion that ends the test is used here because the next line indexes the first
    // message.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, U("Недостаточно данных для создания отчета. Запустите Мастер Энергопаспорта"));
    // A refused write-back ends the run before anything else.
    record->SetВсеКонстрСортПоИмени(summaries());
    EXPECT_EQ(RunEnPaspReport(U("Приложение 9"), record, folders, [] { return false; }), nullptr);
    // The count is still the one from the previous run: a refused write-back returns null without
    // a message of its own.
    EXPECT_EQ(ui->messages.size(), 1u);
}

} // namespace
