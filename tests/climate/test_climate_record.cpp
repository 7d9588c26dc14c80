/*
 * Checks the climate record from outside: its defaults, its property table, the typed cells of its
 * months and year, its XML form and the figures computed from the months. The helpers at the top
 * feed the tests: one fills a record with recognisable values, one compares two records through
 * the property table, and others read a saved node back as text. Most tests build their own
 * record, act on it and compare results exactly, so a change in number formatting, attribute order
 * or rounding shows up as a failure. The property comparison does not look into month or year
 * cells, so tests that care about those check them separately.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "climate/climate_record.h"
#include "platform/xml.h"

namespace {

using TFieldMesValue = TFullKlimData::TFieldMesValue;
using TFieldKlValue = TFullKlimData::TFieldMesValue::TFieldKlValue;

// Calendar order matters here: loops use the position in this array as the month number from 0 to
// 11, and the seasonal mean test pairs it with a plain array of twelve temperatures.
constexpr TKlMesIndex kMonths[] = {
    TKlMesIndex::klЯнварь,
    TKlMesIndex::klФевраль,
    TKlMesIndex::klМарт,
    TKlMesIndex::klАпрель,
    TKlMesIndex::klМай,
    TKlMesIndex::klИюнь,
    TKlMesIndex::klИюль,
    TKlMesIndex::klАвгуст,
    TKlMesIndex::klСентябрь,
    TKlMesIndex::klОктябрь,
    TKlMesIndex::klНоябрь,
    TKlMesIndex::klДекабрь,
};
constexpr TKlValueIndex kT = TKlValueIndex::klРасчТемпер;
constexpr TKlValueIndex kE = TKlValueIndex::klУпругостьПара;

// The attribute names a record writes, in the order it writes them.
std::vector<QString> ExpectedAttributeOrder()
{
    // Every property that has an XML name appears once in this list or as the NameCity entry added
    // at the end: 31 here plus 1 makes the 32 that the round trip tests compare.
    std::vector<QString> names = {
        "tHolSut098",
        "tHolSut092",
        "tHolSut5Dnev098",
        "tHolSut5Dnev092",
        "t094",
        "absMintSut",
        "sredSutAmpletMes",
        "prod0",
        "sredt0",
        "prod8",
        "sredt8",
        "prod10",
        "sredt10",
        "SredMesVlag",
        "SredMesVlag15",
        "KolOsat",
        "NaprVetr",
        "MaxizSredRambov",
        "SredSkorVetra",
        "BarDvl",
        "t095",
        "t099",
        "SredMaxTMes",
        "AbsMaxT",
        "SredSutAmpMes",
        "SredMesVlaj",
        "SredMesVlaj15",
        "KolOsadApr",
        "SutMaxOsad",
        "VeterIun",
        "MinSredSkorVetr",
    };
    // The month names are spelled out instead of being taken from MonthAttributeName, so a changed
    // spelling there makes the order test fail rather than moving the expectation along with it.
    // Twelve months with two values each add 24 names, which brings the total to 56.
    const char* months[] = {"klЯнварь", "klФевраль", "klМарт", "klАпрель", "klМай", "klИюнь", "klИюль", "klАвгуст",
        "klСентябрь", "klОктябрь", "klНоябрь", "klДекабрь"};
    for (const char* month : months) {
        names.push_back(QString::fromUtf8(month) + "klРасчТемпер");
        names.push_back(QString::fromUtf8(month) + "klУпругостьПара");
    }
    names.push_back("NameCity");
    return names;
}

// Keeps document order and returns pairs, so comparing two results checks names, values and
// sequence at once.
std::vector<std::pair<QString, QString>> Attributes(const pugi::xml_node& node)
{
    std::vector<std::pair<QString, QString>> result;
    for (const pugi::xml_attribute& attribute : node.attributes())
        result.emplace_back(QString::fromUtf8(attribute.name()), zorvan::xml::Text(attribute));
    return result;
}

QString AttributeOf(const pugi::xml_node& node, const char* name)
{
    return zorvan::xml::AttributeText(node, name);
}

// Every value of the record set to something distinct and not representable exactly in
// binary. The reals are the doubles nearest to short decimals: the file keeps 15
// significant digits, which is all a double typed by a person has.
void FillDistinct(TFullKlimData& record)
{
    int i = 0;
    // The counter is the table position plus one, so reordering the table changes which value a
    // property gets. The entry at index 7, a float, has i = 8 and receives 8.1; the double at
    // index 31 receives 32.1.
    for (const auto& property : TFullKlimData::Properties()) {
        ++i;
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(record.*member)>;
                // The branches must be resolved at compile time, because the lambda is
                // instantiated for each member type and an assignment meant for one type need not
                // compile for another. The final branch takes both float and double. Dividing
                // whole numbers once rounds only once, which gives the double nearest to the
                // decimal; adding 0.1 to i could end up a bit away from it.
                if constexpr (std::is_same_v<T, QString>)
                    record.*member = QString("Текст %1").arg(i);
                else if constexpr (std::is_same_v<T, bool>)
                    record.*member = true;
                else if constexpr (std::is_same_v<T, int>)
                    record.*member = -1000 * i;
                else
                    record.*member = static_cast<T>((10 * i + 1) / 10.0);
            },
            property.Field);
    }
    // Months are not in the property table, so they are filled here. Temperatures run from -12.3
    // in January to -1.3 in December, and the second value from 1.7 to 20.4, so a swapped month or
    // value would be noticed.
    for (int m = 0; m < 12; ++m) {
        record.Месяцы(kMonths[m]).Value(kT).SetDoubleVal((10 * m - 123) / 10.0);
        record.Месяцы(kMonths[m]).Value(kE).SetDoubleVal((17 * (m + 1)) / 10.0);
    }
    record.Год().Value(kT).SetDoubleVal(5.6);
    record.Год().Value(kE).SetDoubleVal(8.2);
}

// Compares the first upTo entries of the property table exactly, without tolerance. Passing 32
// stops before the comment and the visibility flag, which sit at indexes 32 and 33; passing 34
// includes them. A NaN in either record would count as a difference.
void ExpectSameValues(const TFullKlimData& a, const TFullKlimData& b, int upTo)
{
    const auto& properties = TFullKlimData::Properties();
    for (int i = 0; i < upTo; ++i) {
        std::visit([&](auto member) { EXPECT_EQ(a.*member, b.*member) << properties[i].Name; }, properties[i].Field);
    }
}

TEST(ClimateRecord, NewRecordIsEmptyAndWritesZerosWithNameCityLast)
{
    TFullKlimData record;
    EXPECT_TRUE(record.НаселенныйПункт.isEmpty());
    EXPECT_EQ(record.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, 0);
    EXPECT_EQ(record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, 0.0f);
    EXPECT_FALSE(record.Visible);
    for (const TKlMesIndex month : kMonths) {
        // The cell is declared as a double but starts with an integer zero. Comparing variants
        // also compares which alternative they hold, so TValue(0.0) would not match here.
        EXPECT_EQ(record.Месяцы(month).Value(kT).DataType(), TFieldKlValue::kDouble);
        EXPECT_EQ(record.Месяцы(month).Value(kT).Value(), TFieldKlValue::TValue(0));
        EXPECT_EQ(record.Месяцы(month).Value(kE).Value(), TFieldKlValue::TValue(0));
    }
    EXPECT_EQ(record.Год().Value(kT).Value(), TFieldKlValue::TValue(0));

    pugi::xml_document document;
    pugi::xml_node node = document.append_child("KlimatData");
    record.SaveToXML(node);
    const auto written = Attributes(node);
    const auto expected = ExpectedAttributeOrder();
    // Must be fatal, since the loop below indexes both vectors by the expected size.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(written[i].first, expected[i]) << i;
        // Three attributes carry text and start out empty; the remaining ones, monthly cells
        // included, are written as a plain 0 with no decimals.
        const bool isText = expected[i] == "NaprVetr" || expected[i] == "VeterIun" || expected[i] == "NameCity";
        EXPECT_EQ(written[i].second, isText ? QString() : QString("0")) << expected[i].toStdString();
    }
}

TEST(ClimateRecord, PropertyTableCarriesTheDisplayTextsAndTheBasicView)
{
    const auto& properties = TFullKlimData::Properties();
    // Stops the test when the size is wrong, because the checks below index the table up to 33.
    ASSERT_EQ(properties.size(), 34u);
    int basic = 0;
    for (const auto& property : properties)
        basic += property.Attribute.Visible ? 1 : 0;
    EXPECT_EQ(basic, 13);
    // NameCity is first in the table although it is written last in the file, so table order and
    // file order are two separate things and changing one does not fix the other.
    EXPECT_STREQ(properties[0].XmlName, "NameCity");
    EXPECT_EQ(properties[0].Attribute.PropNameValue, "Населенный пункт");
    EXPECT_EQ(
        properties[8].Attribute.PropNameValue, "Продолжительность периода со среднейсуточной температурой воздуха < 0");
    EXPECT_EQ(properties[31].Attribute.PropNameValue, "Минимальная из средних Скоростей ветра по румбам за июль");
    // A null XmlName goes with a property that has no attribute in the file. Code that walks the
    // table has to allow for the null before treating the name as a string.
    EXPECT_EQ(properties[32].XmlName, nullptr);
    EXPECT_EQ(properties[32].Attribute.PropNameValue, "Коментарии");
    EXPECT_TRUE(properties[32].Attribute.Visible);
    EXPECT_EQ(properties[33].XmlName, nullptr);
    EXPECT_EQ(properties[33].Attribute.PropNameValue, "Доступен");
    EXPECT_FALSE(properties[33].Attribute.Visible);
    // The alternative held by Field decides the precision of the stored value: index 31 keeps a
    // full double, while index 7 is a float and shows its rounding once widened.
    EXPECT_TRUE(std::holds_alternative<bool TFullKlimData::*>(properties[33].Field));
    EXPECT_TRUE(std::holds_alternative<double TFullKlimData::*>(properties[31].Field));
    EXPECT_TRUE(std::holds_alternative<float TFullKlimData::*>(properties[7].Field));
}

TEST(ClimateRecord, WritesValuesUnderTheirAttributes)
{
    TFullKlimData record;
    record.НаселенныйПункт = "Москва";
    record.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -26;
    record.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 204;
    record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;
    record.ПреобладающееНаправлениеВетраЗаДекабрьФевраль = "ЮЗ, З";
    record.МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль = 0.1;
    record.ЛетоТемператураВоздухаОбеспеченностью099 = 26;
    record.Месяцы(TKlMesIndex::klЯнварь).Value(kT).SetDoubleVal(-7.8);
    record.Месяцы(TKlMesIndex::klДекабрь).Value(kE).SetValue(QString("3,9"));
    // Stores an empty value in the cell. The attribute is still written, with empty text, so the
    // number of attributes stays the same.
    record.Месяцы(TKlMesIndex::klМарт).Value(kE).SetValue(TFieldKlValue::TValue());
    record.Год().Value(kT).SetDoubleVal(5.6);
    record.Коментарии = "не пишется";

    pugi::xml_document document;
    pugi::xml_node node = document.append_child("KlimatData");
    record.SaveToXML(node);

    // Number texts use a dot whatever the cell would show on screen. For -2.2f the nearest float
    // widens to about -2.2000000476837, which 15 significant digits turn into the long text below,
    // while the double 0.1 comes out as 0.1.
    const std::pair<const char*, const char*> cases[] = {
        {"tHolSut5Dnev092", "-26"},
        {"prod8", "204"},
        {"sredt8", "-2.20000004768372"}, // the float widened, 15 digits
        {"NaprVetr", "ЮЗ, З"},
        {"MinSredSkorVetr", "0.1"}, // a double keeps its short form
        {"t099", "26"},
        {"klЯнварьklРасчТемпер", "-7.8"},
        {"klДекабрьklУпругостьПара", "3,9"}, // a text cell is written unchanged
        {"klМартklУпругостьПара", ""},
        {"NameCity", "Москва"},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(AttributeOf(node, name), QString::fromUtf8(text)) << name;
    // The year's values, the comment and the visibility are not written.
    EXPECT_FALSE(node.attribute("klГодklРасчТемпер"));
    // An equal count also rules out extra attributes under names not thought of here, for example
    // one for the comment set above.
    EXPECT_EQ(Attributes(node).size(), ExpectedAttributeOrder().size());
}

TEST(ClimateRecord, SaveThenLoadRestoresValuesButNotCommentVisibilityOrYear)
{
    TFullKlimData source;
    FillDistinct(source);
    // The long text written for this float has to convert back to exactly the same float; 15
    // digits are more than enough for that.
    source.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;

    pugi::xml_document document;
    pugi::xml_node node = document.append_child("KlimatData");
    source.SaveToXML(node);

    TFullKlimData copy;
    copy.LoadFromXML(node);
    ExpectSameValues(source, copy, 32);
    EXPECT_EQ(copy.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -2.2f);
    for (const TKlMesIndex month : kMonths) {
        for (const TKlValueIndex value : {kT, kE}) {
            // The byte array is kept in a named variable because constData points into it, and the
            // pointer is used again in the check below.
            const QByteArray name = TFullKlimData::MonthAttributeName(month, value).toUtf8();
            // Monthly values come back as the written texts and read as the same numbers.
            EXPECT_EQ(
                copy.Месяцы(month).Value(value).Value(), TFieldKlValue::TValue(AttributeOf(node, name.constData())));
            EXPECT_EQ(copy.Месяцы(month).Value(value).DoubleVal(), source.Месяцы(month).Value(value).DoubleVal());
        }
    }
    // The source had 5.6 here, but saving leaves the year out, so the copy keeps its initial zero.
    // The filled source likewise had a comment and a true visibility flag, which makes the next
    // two checks meaningful.
    EXPECT_EQ(copy.Год().Value(kT).DoubleVal(), 0.0);
    EXPECT_TRUE(copy.Коментарии.isEmpty());
    EXPECT_FALSE(copy.Visible);

    // Written again, the copy gives the same attributes as the original.
    pugi::xml_document second;
    // The first save formatted doubles, whereas this one passes on the texts that loading left in
    // the monthly cells. Equal output means repeated saving does not drift.
    pugi::xml_node again = second.append_child("KlimatData");
    copy.SaveToXML(again);
    EXPECT_EQ(Attributes(again), Attributes(node));
}

TEST(ClimateRecord, LoadReadsOnlyThePresentAttributes)
{
    TFullKlimData record;
    FillDistinct(record);
    TFullKlimData before;
    // Assign leaves out the comment and the visibility flag, so comparisons with this snapshot
    // stop at 32.
    before.Assign(record);

    pugi::xml_document document;
    // A node without attributes must leave the record as it was: loading overwrites what it finds
    // and does not reset the rest to defaults. The element's own name plays no part, as this node
    // and the next are not called KlimatData.
    record.LoadFromXML(document.append_child("Empty"));
    ExpectSameValues(before, record, 32);

    pugi::xml_node onlyName = document.append_child("Name");
    onlyName.append_attribute("NameCity").set_value("Тула");
    record.LoadFromXML(onlyName);
    EXPECT_EQ(record.НаселенныйПункт, "Тула");
    // Puts the one changed property back so that the comparison below can still cover all 32.
    record.НаселенныйПункт = before.НаселенныйПункт;
    ExpectSameValues(before, record, 32);
    // The property comparison skips the cells, so a month is checked by hand; May was filled with
    // -8.3.
    EXPECT_EQ(record.Месяцы(TKlMesIndex::klМай).Value(kT).DoubleVal(),
        before.Месяцы(TKlMesIndex::klМай).Value(kT).DoubleVal());
}

TEST(ClimateRecord, LoadAcceptsEitherSeparatorAndTheYearAtFullPrecision)
{
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("KlimatData");
    // Spaces around the number and a decimal comma are both accepted for a real property.
    node.append_attribute("sredt8").set_value(" 2,5 ");
    // Has to be read as a double all the way. A detour through float would give about
    // 0.100000001490116 and fail the exact comparison below.
    node.append_attribute("MinSredSkorVetr").set_value("0.1");
    // A present but empty text attribute clears the property, unlike an absent one, which leaves
    // it alone.
    node.append_attribute("NaprVetr").set_value("");
    node.append_attribute("klГодklРасчТемпер").set_value("5,6");
    node.append_attribute("klГодklУпругостьПара").set_value("8.2");
    node.append_attribute("klИюльklРасчТемпер").set_value("19,1");

    TFullKlimData record;
    record.ПреобладающееНаправлениеВетраЗаДекабрьФевраль = "С";
    record.LoadFromXML(node);
    EXPECT_EQ(record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, 2.5f);
    EXPECT_EQ(record.МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль, 0.1);
    EXPECT_TRUE(record.ПреобладающееНаправлениеВетраЗаДекабрьФевраль.isEmpty());
    // The year is converted to a double while loading, whereas a month keeps its text as written,
    // comma included, and converts it only when read as a number. The year is read if present even
    // though saving does not produce it.
    EXPECT_EQ(record.Год().Value(kT).Value(), TFieldKlValue::TValue(5.6));
    EXPECT_EQ(record.Год().Value(kE).DoubleVal(), 8.2);
    EXPECT_EQ(record.Месяцы(TKlMesIndex::klИюль).Value(kT).Value(), TFieldKlValue::TValue(QString("19,1")));
    EXPECT_EQ(record.Месяцы(TKlMesIndex::klИюль).Value(kT).DoubleVal(), 19.1);
}

TEST(ClimateRecord, LoadStopsAtANumberThatDoesNotConvertKeepingWhatWasRead)
{
    // Each row fails for its own reason: empty text for a number, a fraction for a whole number,
    // text that is no number, and a value beyond the range of a 32-bit integer.
    const std::pair<const char*, const char*> broken[] = {
        {"tHolSut098", ""},
        {"prod8", "204,5"},
        {"sredt8", "abc"},
        {"BarDvl", "99999999999"},
    };
    for (const auto& [name, text] : broken) {
        pugi::xml_document document;
        pugi::xml_node node = document.append_child("KlimatData");
        // The month and the name are placed ahead of the broken attribute and MinSredSkorVetr
        // behind it. The exception does not roll anything back, so a caller that catches it holds
        // a partly loaded record.
        node.append_attribute("klЯнварьklРасчТемпер").set_value("-7,8");
        node.append_attribute("NameCity").set_value("Москва");
        node.append_attribute(name).set_value(text);
        node.append_attribute("MinSredSkorVetr").set_value("3");

        TFullKlimData record;
        EXPECT_THROW(record.LoadFromXML(node), zorvan::xml::ConversionError) << name;
        EXPECT_EQ(record.НаселенныйПункт, "Москва") << name;
        EXPECT_EQ(record.Месяцы(TKlMesIndex::klЯнварь).Value(kT).DoubleVal(), -7.8) << name;
        EXPECT_EQ(record.МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль, 0.0) << name; // after the fault
    }
}

TEST(ClimateRecord, SingleValuesOutOfRangeBecomeInfinities)
{
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("KlimatData");
    // The text is a valid double but lies far beyond the largest float, about 3.4e38. It becomes
    // an infinity with the sign kept, and no conversion error is raised.
    node.append_attribute("sredt8").set_value("1e300");
    node.append_attribute("sredt0").set_value("-1e300");
    node.append_attribute("t095").set_value("NaN");
    TFullKlimData record;
    record.LoadFromXML(node);
    EXPECT_EQ(record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8,
        std::numeric_limits<float>::infinity());
    EXPECT_EQ(record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0,
        -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(record.ЛетоТемператураВоздухаОбеспеченностью095));
}

TEST(ClimateRecord, AssignCopiesValuesNotCommentVisibilityOrCells)
{
    TFullKlimData source;
    FillDistinct(source);
    source.Коментарии = "из базы";
    source.Visible = true;

    TFullKlimData target;
    target.Коментарии = "мой";
    target.Assign(source);
    ExpectSameValues(source, target, 32);
    EXPECT_EQ(target.Коментарии, "мой");
    EXPECT_FALSE(target.Visible);
    for (const TKlMesIndex month : kMonths) {
        EXPECT_EQ(target.Месяцы(month).Value(kT).Value(), source.Месяцы(month).Value(kT).Value());
        EXPECT_EQ(target.Месяцы(month).Value(kE).Value(), source.Месяцы(month).Value(kE).Value());
        // Different addresses show that the target has cells of its own instead of sharing those
        // of the source.
        EXPECT_NE(&target.Месяцы(month).Value(kT), &source.Месяцы(month).Value(kT));
    }
    // Unlike the XML form, Assign does carry the year over.
    EXPECT_EQ(target.Год().Value(kT).DoubleVal(), 5.6);

    // Changing the source afterwards must not reach the target, whose January stays at -12.3.
    source.Месяцы(TKlMesIndex::klЯнварь).Value(kT).SetDoubleVal(100);
    EXPECT_NE(target.Месяцы(TKlMesIndex::klЯнварь).Value(kT).DoubleVal(), 100.0);
}

TEST(ClimateRecord, TypedCellWritesCheckTheType)
{
    TFullKlimData record;
    TFieldKlValue& cell = record.Месяцы(TKlMesIndex::klМарт).Value(kT);
    cell.SetDoubleVal(-1.3);
    // The message text is checked as well as the exception type, hence the try block. FAIL returns
    // from the test if nothing is thrown.
    try {
        cell.SetIntVal(5);
        FAIL() << "an Integer went into a Double cell";
    } catch (const TFullKlimData::EFieldValue& error) {
        EXPECT_EQ(error.message(), "Нельзя поместить данные типа Integer в поле типа Double!");
    }
    // The type check comes before the write, so a refused value leaves the old one in place.
    EXPECT_EQ(cell.DoubleVal(), -1.3);
    try {
        cell.SetStringVal("x");
        FAIL() << "a String went into a Double cell";
    } catch (const TFullKlimData::EFieldValue& error) {
        EXPECT_EQ(error.message(), "Нельзя поместить данные типа String в поле типа Double!");
    }

    TFieldKlValue whole(TFieldKlValue::kInteger);
    EXPECT_EQ(whole.Value(), TFieldKlValue::TValue(0));
    whole.SetIntVal(7);
    EXPECT_EQ(whole.IntVal(), 7);
    EXPECT_THROW(whole.SetDoubleVal(1.5), TFullKlimData::EFieldValue);

    TFieldKlValue text(TFieldKlValue::kString);
    // A fresh text cell reads as this placeholder, not as an empty string, so testing for
    // emptiness does not reveal an unset cell.
    EXPECT_EQ(text.StringVal(), "нет значения");
    text.SetStringVal("С");
    EXPECT_EQ(text.StringVal(), "С");

    // A type code outside the known ones is accepted by the constructor. Such a cell holds
    // nothing, reads as 0, refuses the typed setter, and leaves the type name blank in the
    // message.
    TFieldKlValue other(11);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(other.Value()));
    EXPECT_EQ(other.DoubleVal(), 0.0);
    try {
        other.SetIntVal(1);
        FAIL();
    } catch (const TFullKlimData::EFieldValue& error) {
        EXPECT_EQ(error.message(), "Нельзя поместить данные типа Integer в поле типа !");
    }
    // Value takes anything without a check.
    other.SetValue(QString("12"));
    EXPECT_EQ(other.IntVal(), 12);
}

TEST(ClimateRecord, CellReadsConvertTheValue)
{
    struct Case {
        TFieldKlValue::TValue value;
        double asDouble;
        int asInt;
        const char* asText;
    };
    // Whole numbers are rounded, not truncated, with halves going to the even neighbour: 2.5 gives
    // 2 and 3.5 gives 4. A double is shown with a decimal comma, while a stored text is returned
    // untouched, spaces and dot included.
    const Case cases[] = {
        {TFieldKlValue::TValue(), 0, 0, ""},
        {7, 7, 7, "7"},
        {2.5, 2.5, 2, "2,5"}, // ties to even
        {3.5, 3.5, 4, "3,5"},
        {-2.2, -2.2, -2, "-2,2"},
        {QString("-2.20000004768372"), -2.20000004768372, -2, "-2.20000004768372"},
        {QString("2,5"), 2.5, 2, "2,5"},
        {QString(" 12 "), 12, 12, " 12 "},
        {QString("1E-5"), 1e-5, 0, "1E-5"},
    };
    for (const Case& c : cases) {
        TFieldKlValue cell(TFieldKlValue::kDouble);
        cell.SetValue(c.value);
        EXPECT_EQ(cell.DoubleVal(), c.asDouble) << c.asText;
        EXPECT_EQ(cell.IntVal(), c.asInt) << c.asText;
        EXPECT_EQ(cell.StringVal(), QString::fromUtf8(c.asText));
    }

    TFieldKlValue special(TFieldKlValue::kDouble);
    special.SetValue(QString("NaN"));
    EXPECT_TRUE(std::isnan(special.DoubleVal()));
    // Reading as a double is allowed for NaN, but no integer can represent it, so this throws. The
    // same goes for 1e20 below, which is outside the int range.
    EXPECT_THROW(special.IntVal(), zorvan::Exception);
    special.SetValue(QString("abc"));
    EXPECT_THROW(special.DoubleVal(), zorvan::Exception);
    special.SetValue(1e20);
    EXPECT_THROW(special.IntVal(), zorvan::Exception);
}

TEST(ClimateRecord, VapourPressureOfTheColdMonths)
{
    TFullKlimData warm;
    for (const TKlMesIndex month : kMonths) {
        // The value 0.01 is just too warm to count as cold. With no month selected the result is
        // 0, not the outcome of a division by zero.
        warm.Месяцы(month).Value(kT).SetDoubleVal(0.01);
        warm.Месяцы(month).Value(kE).SetDoubleVal(9);
    }
    EXPECT_EQ(warm.УпругостВодПараЗаПериод(), 0.0);

    TFullKlimData record;
    for (const TKlMesIndex month : kMonths) {
        record.Месяцы(month).Value(kT).SetDoubleVal(15);
        record.Месяцы(month).Value(kE).SetDoubleVal(100);
    }
    // Only these three months count, giving (2 + 3 + 4) / 3 = 3. The 0.005 of December is still
    // inside the limit; without it the mean would be 2.5. The other months hold 100, so including
    // even one of them would be obvious.
    const std::pair<double, double> cold[] = {{-10, 2}, {-5, 3}, {0.005, 4}};
    const TKlMesIndex coldMonths[] = {TKlMesIndex::klЯнварь, TKlMesIndex::klФевраль, TKlMesIndex::klДекабрь};
    for (int i = 0; i < 3; ++i) {
        record.Месяцы(coldMonths[i]).Value(kT).SetDoubleVal(cold[i].first);
        record.Месяцы(coldMonths[i]).Value(kE).SetDoubleVal(cold[i].second);
    }
    EXPECT_EQ(record.УпругостВодПараЗаПериод(), 3.0);

    // Monthly texts as a list file holds them count the same.
    record.Месяцы(TKlMesIndex::klЯнварь).Value(kT).SetValue(QString("-10.0"));
    record.Месяцы(TKlMesIndex::klЯнварь).Value(kE).SetValue(QString("2,0"));
    EXPECT_EQ(record.УпругостВодПараЗаПериод(), 3.0);
}

TEST(ClimateRecord, MeanSeasonalTemperatureOverThePredicate)
{
    TFullKlimData record;
    const double temperatures[] = {-7.8, -6.9, -1.3, 6.5, 13.3, 17, 19.1, 17.1, 11.3, 5.2, -0.8, -5.2};
    for (int m = 0; m < 12; ++m)
        record.Месяцы(kMonths[m]).Value(kT).SetDoubleVal(temperatures[m]);

    // Starts at -1 so the test can tell that the method sets the count itself, also when it is
    // zero.
    int count = -1;
    const double mean = record.СреднесезТемперПрод([](double t) { return t < 8; }, count);
    EXPECT_EQ(count, 7);
    // Seven months are below 8 and add up to -10.3, so the mean is about -1.4714. The tolerance
    // allows for rounding that depends on how the sum is formed.
    EXPECT_NEAR(mean, (-7.8 - 6.9 - 1.3 + 6.5 + 5.2 - 0.8 - 5.2) / 7, 1e-12);

    count = -1;
    EXPECT_EQ(record.СреднесезТемперПрод([](double) { return false; }, count), 0.0);
    EXPECT_EQ(count, 0);
}

TEST(ClimateRecord, IndexedAccessorsReachTheirProperties)
{
    TFullKlimData record;
    // Within each family the values differ, so an accessor that picks the wrong property returns a
    // wrong number.
    record.ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092 = -29;
    record.ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098 = -34;
    record.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -26;
    record.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = -29;
    record.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0 = 135;
    record.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 204;
    record.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = 222;
    record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0 = -5.3f;
    record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;
    record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10 = -1.3f;

    EXPECT_EQ(record.ТемператураВоздухаНаиболееХолодныхСуток(TKlObespechIndex::klОбесп092), -29);
    EXPECT_EQ(record.ТемператураВоздухаНаиболееХолодныхСуток(TKlObespechIndex::klОбесп098), -34);
    EXPECT_EQ(record.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092), -26);
    EXPECT_EQ(record.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп098), -29);
    EXPECT_EQ(record.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt0), 135);
    EXPECT_EQ(record.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8), 204);
    EXPECT_EQ(record.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt10), 222);
    // The property is a float and the accessor widens it, so the expected value must take the same
    // route; the double literal -5.3 would not be equal.
    EXPECT_EQ(record.ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt0), static_cast<double>(-5.3f));
    EXPECT_EQ(record.ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8), static_cast<double>(-2.2f));
    EXPECT_EQ(record.ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt10), static_cast<double>(-1.3f));

    record.SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп098, -31);
    EXPECT_EQ(record.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098, -31);
    record.SetТемператураВоздухаНаиболееХолодныхСуток(TKlObespechIndex::klОбесп092, -30);
    EXPECT_EQ(record.ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092, -30);
    record.SetПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt10, 230);
    EXPECT_EQ(record.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10, 230);
    // The setter takes a double and narrows it to the float property, which is why the check uses
    // -0.4f.
    record.SetТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt10, -0.4);
    EXPECT_EQ(record.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10, -0.4f);

    // An index outside the enumeration reads 0 and writes nothing.
    const auto badProbability = static_cast<TKlObespechIndex>(7);
    const auto badThreshold = static_cast<TKlTempProdolOtopPerIndex>(9);
    EXPECT_EQ(record.ТемператураВоздухаНаиболееХолоднойПятидневки(badProbability), 0);
    EXPECT_EQ(record.ТемператураВоздухаНаиболееХолодныхСуток(badProbability), 0);
    EXPECT_EQ(record.ПродолжительностьПериода(badThreshold), 0);
    EXPECT_EQ(record.ТемператураОтопитПериода(badThreshold), 0.0);
    // This record never had its comment or visibility set, so the snapshot matches in those too
    // and all 34 properties can be compared. The value 1 passed to the setters occurs nowhere in
    // the record, so a stray write would be seen.
    TFullKlimData before;
    before.Assign(record);
    record.SetТемператураВоздухаНаиболееХолоднойПятидневки(badProbability, 1);
    record.SetТемператураВоздухаНаиболееХолодныхСуток(badProbability, 1);
    record.SetПродолжительностьПериода(badThreshold, 1);
    record.SetТемператураОтопитПериода(badThreshold, 1);
    ExpectSameValues(before, record, 34);
}

TEST(ClimateRecord, MonthsAreReplacedByWriting)
{
    TFullKlimData record;
    auto month = std::make_unique<TFieldMesValue>();
    month->Value(kT).SetDoubleVal(-17.6);
    // Taken before the move, because the unique_ptr is empty afterwards. The matching address
    // below shows that the record adopts the object instead of copying it.
    TFieldMesValue* raw = month.get();
    record.SetМесяцы(TKlMesIndex::klЯнварь, std::move(month));
    EXPECT_EQ(&record.Месяцы(TKlMesIndex::klЯнварь), raw);
    EXPECT_EQ(record.Месяцы(TKlMesIndex::klЯнварь).Value(kT).DoubleVal(), -17.6);
    // Passing null is ignored and the current month stays, so a record is not left without a month
    // and the raw pointer remains valid.
    record.SetМесяцы(TKlMesIndex::klЯнварь, nullptr);
    EXPECT_EQ(&record.Месяцы(TKlMesIndex::klЯнварь), raw);

    auto cell = std::make_unique<TFieldKlValue>(TFieldKlValue::kString);
    TFieldKlValue* rawCell = cell.get();
    // A replacement cell may have another type than the one it replaces, here text instead of
    // double. From here on the month owns it.
    raw->SetFieldKlValue(kE, std::move(cell));
    EXPECT_EQ(&raw->GetFieldKlValue(kE), rawCell);
    // A bad month index throws, unlike the probability and threshold accessors, which answer a bad
    // index with 0.
    EXPECT_THROW(record.Месяцы(static_cast<TKlMesIndex>(12)), zorvan::ArgumentOutOfRange);
}

} // namespace
