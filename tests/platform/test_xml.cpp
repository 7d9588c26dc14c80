// The XML layer: documents in and out, the attribute writer and the typed reader.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <type_traits>
#include <utility>

#include "platform/codepage.h"
#include "platform/text_format.h"
#include "platform/text_parse.h"
#include "platform/xml.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload stands in the global
// namespace, beside QString, and not in zorvan::xml. Failures then show the text as UTF-8.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// The bytes go out undecoded, so a failed comparison of saved documents shows what was really
// written.
[[maybe_unused]] static void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}

namespace zorvan::xml {
namespace {

// Decodes as UTF-8 explicitly, which the Cyrillic literals in the expectations rely on.
QString Str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// One element <e v="text"/>; a null text leaves the attribute out.
class OneAttribute {
public:
    explicit OneAttribute(const char* text)
    {
        element = document.append_child("e");
        // A null pointer and "" are different cases: null leaves the element without the
        // attribute, "" gives it an attribute with empty text. Readers treat the first as zero and
        // the second as an error in strict mode.
        if (text)
            element.append_attribute("v").set_value(text);
    }
    template <class V> ReadResult<V> Read(ReadMode mode = ReadMode::Strict) const
    {
        return ReadAttribute<V>(element, "v", mode);
    }

    // The document owns the nodes; element is just a handle into it.
    pugi::xml_document document;
    pugi::xml_node element;
};

// Builds a one-attribute document for a single read. The temporary lives until the full expression
// ends, so the text is still there while it is converted.
template <class V> ReadResult<V> Read(const char* text, ReadMode mode = ReadMode::Strict)
{
    return OneAttribute(text).Read<V>(mode);
}

// Tells whether a strict read of V raises ConversionError. Any other exception passes through and
// fails the calling test, so a wrong error type is not mistaken for the expected one.
template <class V> bool Throws(const char* text)
{
    try {
        Read<V>(text);
    } catch (const ConversionError&) {
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Typed reader

TEST(XmlTypedReader, AbsentAttributeOrNullElementGivesTheZeroValue)
{
    for (const pugi::xml_node& element : {OneAttribute(nullptr).element, pugi::xml_node()}) {
        for (ReadMode mode : {ReadMode::Strict, ReadMode::Lenient}) {
            EXPECT_EQ(ReadAttribute<bool>(element, "v", mode), false);
            EXPECT_EQ(ReadAttribute<qint8>(element, "v", mode), 0);
            EXPECT_EQ(ReadAttribute<quint8>(element, "v", mode), 0);
            EXPECT_EQ(ReadAttribute<qint16>(element, "v", mode), 0);
            EXPECT_EQ(ReadAttribute<quint16>(element, "v", mode), 0);
            EXPECT_EQ(ReadAttribute<qint32>(element, "v", mode), 0);
            EXPECT_EQ(ReadAttribute<quint32>(element, "v", mode), 0u);
            EXPECT_EQ(ReadAttribute<qint64>(element, "v", mode), 0);
            EXPECT_EQ(ReadAttribute<float>(element, "v", mode), 0.0);
            EXPECT_EQ(ReadAttribute<double>(element, "v", mode), 0.0);
            // Qt compares a null and an empty QString as equal, so this check does not tell which
            // of the two is returned.
            EXPECT_EQ(ReadAttribute<QString>(element, "v", mode), QString());
        }
    }
}

TEST(XmlTypedReader, EmptyTextIsAnErrorForNumbersAndBooleansInStrictMode)
{
    EXPECT_THROW(Read<bool>(""), ConversionError);
    EXPECT_THROW(Read<qint32>(""), ConversionError);
    EXPECT_THROW(Read<quint8>(""), ConversionError);
    EXPECT_THROW(Read<float>(""), ConversionError);
    EXPECT_THROW(Read<double>(""), ConversionError);
    // Blanks around a number are skipped, so a text of blanks alone ends up as empty and fails the
    // same way.
    EXPECT_THROW(Read<double>("   "), ConversionError);
    // For strings the empty text is a proper value, so strict mode does not raise.
    EXPECT_EQ(Read<QString>(""), QString());
}

struct RealCase {
    const char* text;
    double expected; // NaN: not-a-number expected
};

TEST(XmlTypedReader, Reals)
{
    // "-NAN" and "-nan" read as 0 even in strict mode: a value, not an error. "+NAN" is refused in
    // TextsThatAreNoReal, while "+Inf" is accepted here.
    const RealCase cases[] = {
        {"2,5", 2.5},
        {"2.5", 2.5},
        {" 2,5 ", 2.5},
        {"-3", -3},
        {"+0,25", 0.25},
        {"1E-5", 1e-5},
        {"1,5e3", 1500},
        {"INF", kInf},
        {"inf", kInf},
        {"+Inf", kInf},
        {"-INF", -kInf},
        {" -inf ", -kInf},
        {"NaN", std::nan("")},
        {"nan", std::nan("")},
        {"-NAN", 0},
        {"-nan", 0},
    };
    for (const RealCase& c : cases) {
        for (ReadMode mode : {ReadMode::Strict, ReadMode::Lenient}) {
            const double asDouble = Read<double>(c.text, mode);
            const double asFloat = Read<float>(c.text, mode);
            // NaN is unequal to everything, itself included, so these rows need isnan() in place
            // of EXPECT_EQ.
            if (std::isnan(c.expected)) {
                EXPECT_TRUE(std::isnan(asDouble)) << c.text;
                EXPECT_TRUE(std::isnan(asFloat)) << c.text;
            } else {
                EXPECT_EQ(asDouble, c.expected) << c.text;
                EXPECT_EQ(asFloat, c.expected) << c.text;
            }
        }
    }
}

// Plain decimals of every length, point place and sign read as the full number rules
// read them, to the last bit (the short ones take a quicker way).
TEST(XmlTypedReader, PlainDecimalsReadAsTheNumberRulesReadThem)
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937_64 random(3);
    for (int i = 0; i < 200000; ++i) {
        QByteArray text;
        if (random() % 4 == 0)
            text += '-';
        const int digits = 1 + static_cast<int>(random() % 18);
        // Ranges from -1 to digits. With three digits: -1 writes no point, 0 gives ".123", 1 gives
        // "1.23" and 3 gives "123.", which the line after the loop adds.
        const int point = static_cast<int>(random() % (digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            // The first digit is forced to zero about half the time, so leading zeros such as
            // "007" or "0.05" come up often.
            text += static_cast<char>('0' + (d == 0 && random() % 2 ? 0 : random() % 10));
        }
        if (point == digits)
            text += '.';
        const std::optional<double> expected = ParseFloatUtf8(text.toStdString(), DecimalSeparators::Both);
        ASSERT_TRUE(expected.has_value()) << text.constData();
        const double read = OneAttribute(text.constData()).Read<double>();
        // Comparing bit patterns catches a difference in the last bit and also tells -0.0 from
        // 0.0, which == would treat as equal.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(*expected)) << text.constData();
    }
}

TEST(XmlTypedReader, FloatGivesTheDoubleItParsedTo)
{
    // The declared type is float but the result is a double, so no precision is lost before the
    // caller decides to narrow.
    static_assert(std::is_same_v<decltype(Read<float>("0.1")), double>);
    EXPECT_EQ(Read<float>("0.1"), 0.1);
    // 0.1f widened to double is about 0.100000001490116, so a reader that went through float on
    // the way would fail here.
    EXPECT_NE(Read<float>("0.1"), static_cast<double>(0.1f));
    // Narrowed where it is stored, it is the float of the text.
    const float stored = static_cast<float>(Read<float>("0,1"));
    EXPECT_EQ(stored, 0.1f);
}

TEST(XmlTypedReader, TextsThatAreNoReal)
{
    // Either separator is accepted, but just one of them and once: "1.234,5" and "1,2,3" are
    // refused instead of being taken as grouped thousands. "1E400" exceeds the range of double and
    // is an error, not infinity. In lenient mode the same texts give 0.
    for (const char* text : {"abc", "1.234,5", "1,2,3", "2,5 m", "+NAN", "1e", ".", "1E400", "$10"}) {
        EXPECT_THROW(Read<double>(text), ConversionError) << text;
        EXPECT_THROW(Read<float>(text), ConversionError) << text;
        EXPECT_EQ(Read<double>(text, ReadMode::Lenient), 0.0) << text;
        EXPECT_EQ(Read<float>(text, ReadMode::Lenient), 0.0) << text;
    }
}

TEST(XmlTypedReader, IntegersOfEveryWidth)
{
    // The limits of the types must be read exactly. The minimum is the delicate one: 2147483648
    // does not fit qint32 before its sign is applied, so a reader that parses first and negates
    // later would overflow.
    EXPECT_EQ(Read<qint32>("12"), 12);
    EXPECT_EQ(Read<qint32>(" -7 "), -7);
    EXPECT_EQ(Read<qint32>("+5"), 5);
    EXPECT_EQ(Read<qint32>("-2147483648"), std::numeric_limits<qint32>::min());
    EXPECT_EQ(Read<qint32>("2147483647"), std::numeric_limits<qint32>::max());
    EXPECT_EQ(Read<quint8>("255"), 255);
    EXPECT_EQ(Read<qint8>("-128"), -128);
    EXPECT_EQ(Read<quint16>("65535"), 65535);
    EXPECT_EQ(Read<qint16>("-32768"), -32768);
    EXPECT_EQ(Read<quint32>("4294967295"), 4294967295u);
    EXPECT_EQ(Read<qint64>("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Read<qint64>("-9223372036854775808"), std::numeric_limits<qint64>::min());
    // A minus sign is allowed for an unsigned type as long as the value is zero; "-1" is refused
    // in the next test.
    EXPECT_EQ(Read<quint8>("-0"), 0);
}

TEST(XmlTypedReader, IntegerTextsOutOfRangeOrNoNumber)
{
    struct Case {
        const char* text;
        // The type to read is a template argument and cannot be stored in a table, so each row
        // carries a function that names it. The lambdas capture nothing and so convert to plain
        // pointers.
        bool (*fails)(const char*);
    };
    // The first rows lie one step past a limit, such as 256 for quint8 and -129 for qint8. The
    // 23-digit row does not even fit 64 unsigned bits, so overflow must be noticed while the
    // digits are read. "1,0" and "1E3" are whole in value but are still refused: integers take no
    // separator and no exponent.
    const Case cases[] = {
        {"256", [](const char* t) { return Throws<quint8>(t); }},
        {"-1", [](const char* t) { return Throws<quint8>(t); }},
        {"128", [](const char* t) { return Throws<qint8>(t); }},
        {"-129", [](const char* t) { return Throws<qint8>(t); }},
        {"65536", [](const char* t) { return Throws<quint16>(t); }},
        {"-32769", [](const char* t) { return Throws<qint16>(t); }},
        {"2147483648", [](const char* t) { return Throws<qint32>(t); }},
        {"-2147483649", [](const char* t) { return Throws<qint32>(t); }},
        {"4294967296", [](const char* t) { return Throws<quint32>(t); }},
        {"9223372036854775808", [](const char* t) { return Throws<qint64>(t); }},
        {"-9223372036854775809", [](const char* t) { return Throws<qint64>(t); }},
        {"99999999999999999999999", [](const char* t) { return Throws<qint64>(t); }},
        {"1.5", [](const char* t) { return Throws<qint32>(t); }},
        {"1,0", [](const char* t) { return Throws<qint32>(t); }},
        {"1E3", [](const char* t) { return Throws<qint32>(t); }},
        {"$10", [](const char* t) { return Throws<qint32>(t); }},
        {"0x10", [](const char* t) { return Throws<qint32>(t); }},
        {"abc", [](const char* t) { return Throws<qint32>(t); }},
        {"-", [](const char* t) { return Throws<qint32>(t); }},
        {"1 2", [](const char* t) { return Throws<qint32>(t); }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.fails(c.text)) << c.text;
}

TEST(XmlTypedReader, SignsAndBlanksAroundNumbers)
{
    EXPECT_EQ(Read<qint32>(" +12\t"), 12);
    EXPECT_EQ(Read<qint32>("-0"), 0);
    EXPECT_EQ(Read<qint32>("007"), 7);
    EXPECT_EQ(Read<qint64>("-9223372036854775808"), std::numeric_limits<qint64>::min());
    // One sign at most, directly in front of the digits. The last text begins with a no-break
    // space in UTF-8, which does not count as a blank. Its literal is split because a hex escape
    // runs on through following hex digits and would swallow the 5.
    for (const char* text : {"+-5", "-+5", "++5", "--5", "+", " ", "5-",
             "\xc2\xa0"
             "5"})
        EXPECT_TRUE(Throws<qint32>(text)) << text;
    EXPECT_EQ(Read<double>(" +1,25 "), 1.25);
    EXPECT_EQ(Read<double>("\t-2.5e1\n"), -25);
    // -0.0 == 0.0 holds, so the kept sign can be seen only through signbit().
    EXPECT_TRUE(std::signbit(Read<double>("-0,0")));
    EXPECT_TRUE(Throws<double>("+-1"));
    EXPECT_EQ(Read<bool>(" TRUE "), true);
    // A boolean may be written as a number: zero in any form is false, any other value such as -2
    // is true.
    EXPECT_EQ(Read<bool>("0,0"), false);
    EXPECT_EQ(Read<bool>("-2"), true);
}

// The one-pass index answers every name as the element itself does.
TEST(XmlAttributes, FindsWhatTheElementFinds)
{
    // The counts run from none to many, with 31, 32 and 33 side by side, so that a change of
    // method at a size near there would show.
    for (const int count : {0, 1, 7, 31, 32, 33, 100}) {
        pugi::xml_document document;
        pugi::xml_node element = document.append_child("e");
        for (int i = 0; i < count; ++i)
            element.append_attribute(QByteArray("a").append(QByteArray::number(i)).constData())
                .set_value(QByteArray::number(i).constData());
        // A second attribute of a name a reader asks for: the first counts.
        element.append_attribute("a0").set_value("second");
        // Built after the last attribute is appended, so the index covers the whole list.
        const Attributes attributes(element);
        // Goes three names past the end to ask for absent ones too. With count 0 the name "a0"
        // still exists, through the extra attribute added above.
        for (int i = 0; i < count + 3; ++i) {
            const QByteArray name = QByteArray("a").append(QByteArray::number(i));
            // pugixml compares attribute handles by identity, so this demands the very same
            // attribute and not merely an equal text. For an absent name both sides are null
            // handles.
            EXPECT_EQ(attributes.Find(name.constData()), element.attribute(name.constData()))
                << count << " " << name.constData();
            EXPECT_EQ(attributes.Has(name.constData()), static_cast<bool>(element.attribute(name.constData())));
        }
        EXPECT_EQ(attributes.Text("a0"), count > 0 ? Str("0") : Str("second"));
        EXPECT_FALSE(attributes.Has(""));
        // An absent name gives zero in strict mode here as well, as ReadAttribute does.
        EXPECT_EQ(attributes.Read<qint32>("absent"), 0);
    }
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("e");
    // Names are matched as UTF-8 bytes, so a Cyrillic name must work like a Latin one, and the
    // conversion rules stay those of the typed reader: "1,5" is a real but no integer.
    element.append_attribute("Плотность").set_value("1,5");
    const Attributes attributes(element);
    EXPECT_EQ(attributes.Read<double>("Плотность"), 1.5);
    EXPECT_THROW(attributes.Read<qint32>("Плотность"), ConversionError);
    EXPECT_EQ(attributes.Read<qint32>("Плотность", ReadMode::Lenient), 0);
}

// Without repeated names the list is searched from where the last search ended; asked
// in any order, for present and absent names, long names sharing their first bytes
// included, it answers as the element does.
TEST(XmlAttributes, AnswersInAnyOrderOfQuestions)
{
    std::mt19937 random(5);
    for (const int count : {1, 5, 18, 40, 120}) {
        pugi::xml_document document;
        pugi::xml_node element = document.append_child("e");
        QList<QByteArray> names;
        for (int i = 0; i < count; ++i) {
            // Every third name has the long shared beginning, with numbers from 9000 up; the
            // others are short, such as "x1". A comparison that stopped after the first bytes
            // would confuse the long ones.
            names << (i % 3 == 0 ? QByteArray("Pol_ПлощадьРабочая_") + QByteArray::number(9000 + i)
                                 : QByteArray("x") + QByteArray::number(i));
            element.append_attribute(names.last().constData()).set_value(QByteArray::number(i).constData());
        }
        // None of these is on the element, yet each is close to one that is: two are bare
        // prefixes, and the last extends the present name ending in 9000 by one digit. The empty
        // name must find nothing either.
        names << "absent"
              << "Pol_ПлощадьРабочая_"
              << ""
              << "x"
              << "Pol_ПлощадьРабочая_90000";
        const Attributes attributes(element);
        for (int round = 0; round < 500; ++round) {
            // Random picks repeat names and jump backwards, so the search has to wrap round from
            // wherever the last one ended.
            const QByteArray& name = names[static_cast<qsizetype>(random() % names.size())];
            ASSERT_EQ(attributes.Find(name.constData()), element.attribute(name.constData()))
                << count << " " << name.constData();
        }
    }
}

// Two attributes of one name among many (more than the quick check serves): the first
// counts, whatever was asked before; names that differ only past their first bytes or in
// their length are no repeat.
TEST(XmlAttributes, FindsTheFirstOfRepeatedNamesAmongMany)
{
    // In each row with a repeat, first must be less than second, because the name is copied from
    // the list built so far. With -1 the loop never reaches that index and the names stay
    // distinct.
    const struct {
        const char* what;
        int count;
        int first; // the place of the name that repeats; -1: none repeats
        int second;
    } cases[] = {
        {"no repeat", 3000, -1, -1},
        {"first and last", 3000, 0, 2999},
        {"side by side", 3000, 1500, 1501},
        {"far apart", 300, 10, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pugi::xml_document document;
        pugi::xml_node element = document.append_child("e");
        QList<QByteArray> names;
        for (int i = 0; i < c.count; ++i) {
            // Long names share their first bytes; short ones are prefixes of each other.
            QByteArray name = i % 2 ? QByteArray("Pol_ПлощадьРабочая_") + QByteArray::number(i)
                                    : QByteArray("x").repeated(1 + i % 40) + QByteArray::number(i);
            if (i == c.second)
                name = names[c.first];
            names << name;
            element.append_attribute(name.constData()).set_value(QByteArray::number(i).constData());
        }
        const Attributes attributes(element);
        // Repeated names are counted one by one: the count is that of the attributes, not of the
        // different names.
        EXPECT_EQ(attributes.Count(), static_cast<std::size_t>(c.count));
        // Asked in the file's order, then for the repeated name right after the name
        // before its second place: the search must not go on from there.
        for (int i = 0; i < c.count; i += 7)
            ASSERT_EQ(attributes.Find(names[i].constData()), element.attribute(names[i].constData())) << i;
        if (c.first >= 0) {
            // In the "far apart" row this asks for name 249, which leaves the search just before
            // place 250. Going on from there would find the repeat at 250, while the right answer
            // is the one at 10.
            attributes.Find(names[c.second - 1].constData());
            // The value of an attribute is its index, so the text shows which of the two was
            // found.
            EXPECT_EQ(attributes.Text(names[c.first].constData()), QString::number(c.first));
        }
        // Both are prefixes of names that are present but are not names themselves, so a match on
        // the beginning alone must not count.
        EXPECT_FALSE(attributes.Has("x"));
        EXPECT_FALSE(attributes.Has("Pol_ПлощадьРабочая_"));
    }
}

// The cache gives every text as it is, however many texts pass through it, and one
// shared copy for a text that repeats.
TEST(XmlTextCache, GivesEveryTextAndSharesRepeatedOnes)
{
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("e");
    QList<QByteArray> texts = {"", "С", "Жилое,Лечебно-проф. и детск, школа, интернат", QByteArray(200, 'x')};
    // 2000 texts with 700 different ones, so each comes up two or three times with many others in
    // between. The cache must stay right both for new texts and for returning ones.
    for (int i = 0; i < 2000; ++i)
        texts << "Комната " + QByteArray::number(i % 700) + " конец";
    for (const QByteArray& text : texts)
        element.append_attribute("v").set_value(text.constData());
    TextCache cache;
    // Walks the attributes by position, since they share the name "v" and a lookup by name would
    // keep returning the first.
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
        ASSERT_EQ(cache.Text(attribute), Text(attribute));
    pugi::xml_node twice = document.append_child("t");
    twice.append_attribute("a").set_value("Основная часть здания");
    twice.append_attribute("b").set_value("Основная часть здания");
    // Compares the addresses of the characters, not their content: equal addresses mean that both
    // strings share one buffer.
    EXPECT_EQ(cache.Text(twice.attribute("a")).constData(), cache.Text(twice.attribute("b")).constData());
}

TEST(XmlTypedReader, LenientIntegersReadZeroForAnythingUnreadable)
{
    // Bad syntax, values out of range and fractions all give 0. Nothing is clipped or rounded:
    // "256" does not become 255 and "1.5" does not become 1.
    for (const char* text : {"", "abc", "256", "-1", "1.5"})
        EXPECT_EQ(Read<quint8>(text, ReadMode::Lenient), 0) << text;
    EXPECT_EQ(Read<quint8>("17", ReadMode::Lenient), 17);
}

TEST(XmlTypedReader, Booleans)
{
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"true", true},
        {"TRUE", true},
        {"True", true},
        {"false", false},
        {"FALSE", false},
        {"0", false},
        {"1", true},
        {"-1", true},
        {"2", true},
        {"0,0", false},
        {"0.5", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read<bool>(c.text), c.expected) << c.text;
        EXPECT_EQ(Read<bool>(c.text, ReadMode::Lenient), c.expected) << c.text;
    }
    // "INF" reads as a real but not as a boolean, and a word must match in full: neither "t" nor
    // "truefalse" will do.
    for (const char* text : {"", "yes", "t", "truefalse", "INF"}) {
        EXPECT_THROW(Read<bool>(text), ConversionError) << text;
        EXPECT_FALSE(Read<bool>(text, ReadMode::Lenient)) << text;
    }
}

TEST(XmlTypedReader, TextsAsWritten)
{
    // Unlike numbers, strings keep their blanks, the trailing ones included.
    EXPECT_EQ(Read<QString>("Зорван  "), Str("Зорван  "));
    EXPECT_EQ(Read<QString>("a &amp; b"), Str("a &amp; b")); // set_value takes the text as is
    pugi::xml_document document;
    // Here the text goes through the parser, which decodes the entities: &amp; becomes & and
    // &#1046; becomes Ж. The reader adds no decoding of its own.
    LoadDocument(document, QByteArray("<e v=\"a &amp; &#1046;\"/>"));
    EXPECT_EQ(ReadAttribute<QString>(document.child("e"), "v"), Str("a & Ж"));
}

TEST(XmlTypedReader, ConversionErrorsSpeakRussian)
{
    // Runs a read and returns the text of its ConversionError, or an empty string if nothing was
    // thrown. The last check, which asks just for a text that is not empty, therefore also proves
    // that 300 is refused for quint8.
    const auto message = [](auto read) -> QString {
        try {
            read();
        } catch (const ConversionError& error) {
            return error.message();
        }
        return {};
    };
    EXPECT_EQ(message([] { Read<qint32>("abc"); }), Str("«abc» не является допустимым целым числом"));
    EXPECT_EQ(message([] { Read<bool>("abc"); }), Str("«abc» не является допустимым логическим значением"));
    EXPECT_EQ(message([] { Read<double>("abc"); }), Str("«abc» не является допустимым числом"));
    EXPECT_FALSE(message([] { Read<quint8>("300"); }).isEmpty());
}

TEST(XmlVarIsDouble, ReadsEitherSeparatorAndTheWords)
{
    double value = -1;
    EXPECT_TRUE(VarIsDouble(Str("2.5"), value));
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(VarIsDouble(Str("2,5"), value));
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(VarIsDouble(Str("inf"), value));
    EXPECT_EQ(value, kInf);
    EXPECT_TRUE(VarIsDouble(Str("NAN"), value));
    EXPECT_TRUE(std::isnan(value));

    // A refused text must leave the output untouched, so 42 is set before each call and expected
    // after it. "-NAN" is refused here, although the typed reader gives 0 for it.
    for (const char* text : {"", " ", "-NAN", "1.234,5", "abc", "1,5,"}) {
        value = 42;
        EXPECT_FALSE(VarIsDouble(Str(text), value)) << text;
        EXPECT_EQ(value, 42) << text;
    }
}

// ---------------------------------------------------------------------------
// Attribute writer

TEST(XmlWriter, NumbersAsTheProgramWritesThem)
{
    pugi::xml_document document;
    pugi::xml_node e = document.append_child("e");
    // Writes to the same attribute each time and returns its raw text. The auto parameter keeps
    // the argument's type, so a float, a bool and a string each reach their own form of
    // SetAttribute.
    const auto written = [&](auto value) {
        SetAttribute(e, "v", value);
        return AttributeText(e, "v");
    };
    // These four fix where the exponent form starts: 0.0001 is still plain and 1E-5 is not;
    // 999999999999999, with 15 digits, is plain and 1.5E15 is not. The exponent has no plus sign
    // and no padding zeros.
    EXPECT_EQ(written(1e-5), Str("1E-5"));
    EXPECT_EQ(written(0.0001), Str("0.0001"));
    EXPECT_EQ(written(1.5e15), Str("1.5E15"));
    EXPECT_EQ(written(999999999999999.0), Str("999999999999999"));
    EXPECT_EQ(written(-2.5), Str("-2.5"));
    EXPECT_EQ(written(0.0), Str("0"));
    EXPECT_EQ(written(1.0 / 3), Str("0.333333333333333"));
    // A float is widened to double and then written with 15 significant digits, so the inexact
    // tail of 0.1f appears in the text.
    EXPECT_EQ(written(0.1f), Str("0.100000001490116"));
    EXPECT_EQ(written(-2.2f), Str("-2.20000004768372"));
    EXPECT_EQ(written(std::nan("")), Str("NaN"));
    EXPECT_EQ(written(kInf), Str("INF"));
    EXPECT_EQ(written(-kInf), Str("-INF"));
    EXPECT_EQ(written(true), Str("true"));
    EXPECT_EQ(written(false), Str("false"));
    EXPECT_EQ(written(-5), Str("-5"));
    EXPECT_EQ(written(qint64(1) << 40), Str("1099511627776"));
    EXPECT_EQ(written(Str("Зорван")), Str("Зорван"));
    EXPECT_EQ(written("text"), Str("text"));
    // Rewriting an attribute keeps one attribute in its place.
    EXPECT_EQ(std::distance(e.attributes_begin(), e.attributes_end()), 1);
}

TEST(XmlWriter, WrittenValuesReadBackEqual)
{
    pugi::xml_document document;
    pugi::xml_node e = document.append_child("e");
    // 15 significant digits are more than the nine a float needs, so every float must come back
    // exactly. The list includes the largest float and the smallest normal one.
    for (float value : {0.1f, -2.2f, 3.4028235e38f, 1.17549435e-38f, 1e-7f, 123456.789f}) {
        SetAttribute(e, "v", value);
        EXPECT_EQ(static_cast<float>(ReadAttribute<float>(e, "v")), value) << AttributeText(e, "v").toStdString();
    }
    for (double value : {0.1, 1e-300, 12345.678, -1e20}) {
        SetAttribute(e, "v", value);
        // 15 digits: equal to the 15-digit rounding of the value.
        EXPECT_DOUBLE_EQ(ReadAttribute<double>(e, "v"), value);
    }
    SetAttribute(e, "v", true);
    EXPECT_TRUE(ReadAttribute<bool>(e, "v"));
}

TEST(XmlWriter, WritingOnANullNodeRaises)
{
    pugi::xml_node none;
    // pugixml itself quietly ignores writes to a null node; this layer must raise, or the value
    // would be lost unnoticed.
    EXPECT_THROW(SetAttribute(none, "v", 1.0), XmlError);
}

// ---------------------------------------------------------------------------
// Documents

// The document writer against pugixml on the same nodes: texts of every character
// (control characters, the escaped ones, Cyrillic, pairs and lone halves of surrogates,
// a zero that ends the text), numbers of every form, empty and nested elements.
TEST(XmlDocumentWriter, WritesWhatPugixmlWritesForTheSameNodes)
{
    std::mt19937 random(11);
    // The units are drawn one by one, so 0xD83D and 0xDE00 form a pair only when they happen to
    // meet; otherwise they stand as lone halves.
    const char16_t alphabet[] = {u'a', u'Z', u'0', u' ', u'&', u'<', u'>', u'"', u'\'', u'\t', u'\n', u'\r', 0x01, 0x1F,
        0x7F, u'ж', u'Ё', 0x20AC, 0xD83D, 0xDE00, 0xDC00, 0xFFFD, 0x0000, u';', u'#'};
    const auto text = [&] {
        QString s;
        // Lengths run from 0 to 11, so empty texts are covered too.
        for (int i = static_cast<int>(random() % 12); i > 0; --i)
            s.append(QChar(alphabet[random() % std::size(alphabet)]));
        return s;
    };
    const double numbers[]
        = {0.0, -0.0, 1.5, -2.2, 1e-5, 1e300, 5e-324, kInf, -kInf, std::nan(""), 1.0 / 3, 123456789.0};
    for (int round = 0; round < 300; ++round) {
        pugi::xml_document document;
        AddDeclaration(document);
        DocumentWriter writer;
        // From here on each step is done twice, on the tree and on the writer, in the same order.
        // The writer streams, so attributes must follow Start() before any child is opened, and
        // each Start() needs its End().
        writer.Declaration();
        pugi::xml_node root = document.append_child("корень");
        writer.Start("корень");
        for (int i = 0; i < 4; ++i) {
            pugi::xml_node child = root.append_child("e");
            writer.Start("e");
            const QString value = text();
            SetAttribute(child, "t", value);
            writer.Attribute("t", value);
            const double number = numbers[random() % std::size(numbers)];
            SetAttribute(child, "d", number);
            writer.Attribute("d", number);
            SetAttribute(child, "f", static_cast<float>(number));
            writer.Attribute("f", static_cast<float>(number));
            // The generator gives 32 unsigned bits, so the result lies between -2000000000 and
            // 2294967295: both signs, and some values beyond a signed 32-bit integer.
            const qint64 whole = static_cast<qint64>(random()) - 2000000000LL;
            SetAttribute(child, "i", whole);
            writer.Attribute("i", whole);
            SetAttribute(child, "b", i % 2 == 0);
            writer.Attribute("b", i % 2 == 0);
            // Odd elements get a child and even ones stay empty, so both closing forms are
            // compared.
            if (i % 2) {
                child.append_child("в");
                writer.Start("в");
                writer.End();
            }
            writer.End();
        }
        writer.End();
        writer.Finish();
        ASSERT_EQ(writer.Take(), SaveDocument(document));
    }
}

TEST(XmlDocumentWriter, CopiesNodesAndFeedsItsSinkInPieces)
{
    pugi::xml_document source;
    LoadDocument(source, QByteArray("<a x=\"1 &amp; 2\"><b/>text<c y=\"&lt;\">more</c></a>"));
    QByteArray received;
    int pieces = 0;
    // The sink is a plain function with a void pointer, so everything it has to change travels
    // through this struct.
    struct Context {
        QByteArray* bytes;
        int* pieces;
    } context {&received, &pieces};
    DocumentWriter writer(
        [](void* c, const char* data, std::size_t size) {
            auto* into = static_cast<Context*>(c);
            into->bytes->append(data, static_cast<qsizetype>(size));
            ++*into->pieces;
        },
        &context);
    writer.Start("root");
    // One copy of the node takes 49 bytes, so with the root tags about 980000 bytes pass through.
    // That is enough to make the writer hand over its output in more than one piece.
    for (int i = 0; i < 20000; ++i)
        writer.Node(source.first_child());
    writer.End();
    writer.Finish();
    QByteArray expected = "<root>";
    for (int i = 0; i < 20000; ++i)
        expected += "<a x=\"1 &amp; 2\"><b/>text<c y=\"&lt;\">more</c></a>";
    expected += "</root>";
    EXPECT_EQ(received, expected);
    EXPECT_GT(pieces, 1);
    // With a sink the output has already been delivered, so nothing is left to take.
    EXPECT_TRUE(writer.Take().isEmpty());

    DocumentWriter unbalanced;
    unbalanced.Start("a");
    // Finish() raises while an element is open but does not close it: the End() that follows still
    // succeeds, and it is the next one that has nothing to close. An attribute without an open
    // element raises too.
    EXPECT_THROW(unbalanced.Finish(), XmlError);
    unbalanced.End();
    EXPECT_THROW(unbalanced.End(), XmlError);
    EXPECT_THROW(unbalanced.Attribute("x", 1), XmlError);
}

TEST(XmlDocument, DeclarationIsWrittenExactlyOnceAndNothingIsAdded)
{
    pugi::xml_document document;
    document.append_child("KELMAR").append_child("Obj");
    EXPECT_EQ(SaveDocument(document), QByteArray("<KELMAR><Obj/></KELMAR>"));

    AddDeclaration(document);
    AddDeclaration(document); // a second call replaces the first
    const QByteArray saved = SaveDocument(document);
    EXPECT_EQ(saved, QByteArray("<?xml version=\"1.0\"?><KELMAR><Obj/></KELMAR>"));

    pugi::xml_document again;
    LoadDocument(again, saved);
    // Saving, loading and saving again gives the same bytes, so the loaded declaration is kept and
    // no second one is put before it.
    EXPECT_EQ(SaveDocument(again), saved);

    AddDeclaration(document, "UTF-8");
    EXPECT_EQ(SaveDocument(document), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><KELMAR><Obj/></KELMAR>"));
}

TEST(XmlDocument, AttributeOrderAndTextsSurviveARoundTrip)
{
    // The attributes are deliberately out of alphabetical order, and one is empty: neither sorting
    // nor dropping may happen. The bytes D0 96 are the UTF-8 form of Ж and must come out as they
    // are, not as a character reference.
    const QByteArray bytes("<?xml version=\"1.0\"?><r z=\"1\" a=\"2\" m=\"&lt;&amp;&quot;\">"
                           "<c b=\"\xD0\x96\" a=\"\"/></r>");
    pugi::xml_document document;
    LoadDocument(document, bytes);
    EXPECT_EQ(SaveDocument(document), bytes);
    EXPECT_EQ(AttributeText(document.child("r"), "m"), Str("<&\""));
    EXPECT_EQ(Name(Child(document.child("r"), Str("c"))), Str("c"));
}

TEST(XmlDocument, ParseErrorsNameThePosition)
{
    pugi::xml_document document;
    // The document is used again after each failed load, so a failure must not prevent the next
    // attempt. "just text" has no element and is an error as well.
    for (const char* text : {"", "<a>", "<a b=1/>", "<a></b>", "just text"}) {
        try {
            LoadDocument(document, QByteArray(text));
            ADD_FAILURE() << "no error for " << text;
        } catch (const XmlError& error) {
            EXPECT_TRUE(error.message().startsWith(Str("Ошибка XML в позиции "))) << error.what();
        }
    }
    // Counting from zero, 5 is where the name in the closing tag begins. The loop above has
    // already shown that this text raises.
    try {
        LoadDocument(document, QByteArray("<a></b>"));
    } catch (const XmlError& error) {
        EXPECT_TRUE(error.message().startsWith(Str("Ошибка XML в позиции 5: "))) << error.what();
    }
    // The parser's reasons are told in Russian, never in its own English.
    const std::pair<const char*, const char*> reasons[] = {
        {"<a b=1/>", "ошибка в атрибуте элемента"},
        {"<a></b>", "конечный тег не соответствует начальному"},
        {"", "в документе нет ни одного элемента"},
    };
    for (const auto& [text, reason] : reasons) {
        try {
            LoadDocument(document, QByteArray(text));
        } catch (const XmlError& error) {
            EXPECT_TRUE(error.message().contains(Str(reason))) << error.what();
            // Leaving out the first letter catches both "Error" and "error".
            EXPECT_FALSE(error.message().contains(QStringLiteral("rror"))) << error.what();
        }
    }
}

TEST(XmlDocument, DeclaredEncodingsAreDecoded)
{
    // An 8-bit Cyrillic file of another program.
    const QByteArray cp1251 = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r n=\"")
        + ToCp1251(Str("Дом")) + QByteArray("\"/>");
    pugi::xml_document document;
    LoadDocument(document, cp1251);
    EXPECT_EQ(AttributeText(document.child("r"), "n"), Str("Дом"));
    // Saved as UTF-8, it says so, and reads back the same.
    const QByteArray saved = SaveDocument(document);
    EXPECT_EQ(saved, Str("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r n=\"Дом\"/>").toUtf8());
    pugi::xml_document again;
    LoadDocument(again, saved);
    EXPECT_EQ(AttributeText(again.child("r"), "n"), Str("Дом"));

    // UTF-16 with its byte order mark.
    const QString text = Str("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r n=\"Ж\"/>");
    // The bytes FF FE mark little-endian order. utf16() gives the units in the machine's own
    // order, so the two agree on a little-endian machine. The size is passed explicitly because
    // Latin letters in UTF-16 contain zero bytes, which would end a plain C string.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    LoadDocument(document, utf16);
    EXPECT_EQ(AttributeText(document.child("r"), "n"), Str("Ж"));

    // Text that is decoded already is not decoded twice.
    LoadDocument(document, Str("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r n=\"Дом\"/>"));
    EXPECT_EQ(AttributeText(document.child("r"), "n"), Str("Дом"));

    // Parsed in place, every form reads and saves as when copied first; a fault names
    // the same position.
    for (const QByteArray& bytes : {cp1251, saved, utf16, QByteArray("<r n=\"1 &amp; 2\"><q/></r>")}) {
        LoadDocument(document, bytes);
        // Parsing in place changes the buffer and leaves the document pointing into it, so each
        // round works on its own array. It is declared before the document and therefore destroyed
        // after it.
        QByteArray own = bytes;
        pugi::xml_document inPlace;
        LoadDocumentInPlace(inPlace, own);
        EXPECT_EQ(SaveDocument(inPlace), SaveDocument(document));
    }
    QByteArray broken("<r><q></r>");
    pugi::xml_document inPlace;
    try {
        LoadDocumentInPlace(inPlace, broken);
        ADD_FAILURE() << "a broken document was parsed";
    } catch (const XmlError& error) {
        try {
            LoadDocument(document, QByteArray("<r><q></r>"));
        } catch (const XmlError& copied) {
            // The whole message is compared, so the reason must match as well as the position.
            EXPECT_EQ(error.message(), copied.message());
        }
    }
}

} // namespace
} // namespace zorvan::xml
