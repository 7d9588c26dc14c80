// Substring and case rules used to classify rooms and enclosures by their names.
#include <gtest/gtest.h>

#include <QString>

#include <ostream>

#include "platform/text_rules.h"

// Readable failure output: gtest finds these through the argument's namespace.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zorvan {
namespace {

// Takes UTF-8 bytes, so the case tables below can hold plain const char* and convert only where a
// value is used.
QString Str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(TextRules, UpperCaseFollowsUnicode)
{
    // Upper-casing may lengthen a text: the six letters of "Straße" become the seven of "STRASSE",
    // so a result can't be assumed to keep the input's length or positions.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"ёлка", "ЁЛКА"},
        {"Жилая комната", "ЖИЛАЯ КОМНАТА"},
        {"abc xyz", "ABC XYZ"},
        {"Straße", "STRASSE"},
        {"ґанок їжак", "ҐАНОК ЇЖАК"},
        {"ΣΟΦΊΑ σοφία", "ΣΟΦΊΑ ΣΟΦΊΑ"},
        {"123 ,.;-", "123 ,.;-"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperCase(Str(c.text)), Str(c.expected)) << c.text;
    }
}

TEST(TextRules, ContainsText)
{
    EXPECT_TRUE(ContainsText(Str("Жилая комната"), Str("КОМН")));
    EXPECT_TRUE(ContainsText(Str("Жилая комната"), Str("жилая")));
    EXPECT_TRUE(ContainsText(Str("Ёлка"), Str("ЁЛ")));
    // Matches only because ß widens to SS before the comparison; comparing letter by letter
    // without regard to case would miss it.
    EXPECT_TRUE(ContainsText(Str("Straße 5"), Str("STRASSE")));
    EXPECT_TRUE(ContainsText("abc", "abc"));
    EXPECT_FALSE(ContainsText(Str("Кухня"), Str("ванная")));
    EXPECT_FALSE(ContainsText(Str("Ёлка"), Str("Елка"))); // Ё is not Е
    EXPECT_FALSE(ContainsText("ab", "abc"));
    // An empty text is contained in nothing.
    EXPECT_FALSE(ContainsText("abc", ""));
    EXPECT_FALSE(ContainsText("", ""));
    // A null QString counts as an empty text here, with the same answer.
    EXPECT_FALSE(ContainsText("abc", QString()));
}

TEST(TextRules, ContainsStrKeepsCase)
{
    EXPECT_TRUE(ContainsStr("Abc", "b"));
    EXPECT_TRUE(ContainsStr(Str("Окно ОК-1"), Str("ОК-1")));
    EXPECT_FALSE(ContainsStr("Abc", "B"));
    EXPECT_FALSE(ContainsStr(Str("окно"), Str("ОКНО")));
    EXPECT_FALSE(ContainsStr("abc", ""));
    EXPECT_FALSE(ContainsStr("", ""));
}

// The empty text gets the opposite answer from ContainsText, so a true result here does not imply
// that ContainsText is true for the same arguments.
TEST(TextRules, StartsWithText)
{
    EXPECT_TRUE(StartsWithText(Str("Кухня-столовая"), Str("кух")));
    EXPECT_TRUE(StartsWithText("Abc", "aBC"));
    EXPECT_FALSE(StartsWithText("ab", "abc"));
    EXPECT_FALSE(StartsWithText(Str("Кухня"), Str("хня")));
    // Every text begins with the empty text.
    EXPECT_TRUE(StartsWithText("abc", ""));
    EXPECT_TRUE(StartsWithText("", ""));
    EXPECT_FALSE(StartsWithText("", "a"));
}

TEST(TextRules, SameText)
{
    EXPECT_TRUE(SameText(Str("Ёлка"), Str("ЁЛКА")));
    EXPECT_TRUE(SameText("", ""));
    EXPECT_TRUE(SameText("abc", "ABC"));
    EXPECT_FALSE(SameText("a", "b"));
    // Only case is ignored; a trailing space still makes the texts differ.
    EXPECT_FALSE(SameText("abc", "abc "));
}

// Positions count from 1, which leaves 0 free to mean not found.
TEST(TextRules, Pos)
{
    EXPECT_EQ(Pos("b", "abc"), 2);
    EXPECT_EQ(Pos("a", "abca"), 1);
    // The position counts UTF-16 units, not bytes: three letters precede the match, giving 4,
    // where UTF-8 bytes would give 7.
    EXPECT_EQ(Pos(Str("ня"), Str("Кухня")), 4);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("B", "abc"), 0); // case kept
    // An empty needle is reported as not found. QString::indexOf finds it at 0, so merely adding
    // one to its result would give 1.
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("", ""), 0);
    EXPECT_EQ(Pos("abcd", "abc"), 0);
}

TEST(TextRules, TypedChoiceNamesTheItemTyped)
{
    const QStringList directions
        = {"", Str("С"), Str("СВ"), Str("В"), Str("ЮВ"), Str("Ю"), Str("ЮЗ"), Str("З"), Str("СЗ")};
    const QStringList captions = {Str("Север"), Str("Северо-Восток"), Str("Восток"), Str("Юго-Восток"), Str("Юг"),
        Str("Юго-Запад"), Str("Запад"), Str("Северо-Запад")};
    // Dropping the blank first item lines the keys up with the captions: "Ю" is row 5 in
    // directions but row 4 here, the row of "Юг".
    const QStringList shortNames = directions.mid(1);
    // Null keys stand for an empty key list. Rows count from 0, and -1 means that nothing was
    // chosen, which is also the answer to empty typing although directions has a blank item at row
    // 0.
    struct Case {
        const QStringList* keys;
        const QStringList* texts;
        const char* typed;
        int row;
    };
    // For "Ю" the items beginning with it are rows 4, 5 and 6. The exact one, 5, comes first, then
    // 4, then 6, and a fourth letter wraps round to 5. With keys, "Ю" gives row 4 although the
    // caption at row 3 also begins with it; "Юго-З" fits no key and falls through to the captions.
    const Case cases[] = {
        // The exact item before the first that begins with the text.
        {nullptr, &directions, "Ю", 5},
        {nullptr, &directions, "ю", 5},
        {nullptr, &directions, "С", 1},
        {nullptr, &directions, "ЮЗ", 6},
        {nullptr, &directions, "СЗ", 8},
        {nullptr, &directions, "Х", -1},
        {nullptr, &directions, "", -1},
        // One letter again and again steps through what it names, the exact item first.
        {nullptr, &directions, "ЮЮ", 4},
        {nullptr, &directions, "ЮЮЮ", 6},
        {nullptr, &directions, "ЮЮЮЮ", 5},
        {nullptr, &directions, "СС", 2},
        // Long captions with short keys: a key first, then a caption.
        {&shortNames, &captions, "Ю", 4},
        {&shortNames, &captions, "ЮЗ", 5},
        {&shortNames, &captions, "Юго-З", 5},
        {&shortNames, &captions, "запад", 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedChoice(c.keys ? *c.keys : QStringList(), *c.texts, Str(c.typed)), c.row) << c.typed;
}

TEST(TextRules, TrimText)
{
    EXPECT_EQ(TrimText(" \t a b \r\n"), "a b");
    // Control characters go as well as blanks, which QString::trimmed would not do for 0x01; it
    // would also strip the non-breaking space kept below.
    EXPECT_EQ(TrimText(QString(QChar(0x01)) + "x" + QChar(0x1F)), "x");
    EXPECT_EQ(TrimText("   "), "");
    EXPECT_EQ(TrimText(""), "");
    EXPECT_EQ(TrimText("abc"), "abc");
    // Only characters up to the blank go: a non-breaking space stays.
    const QString nbsp(QChar(0x00A0));
    EXPECT_EQ(TrimText(nbsp + "a" + nbsp), nbsp + "a" + nbsp);
    EXPECT_EQ(TrimText(Str("  Кухня  ")), Str("Кухня"));
}

TEST(TextRules, HtmlEscape)
{
    EXPECT_EQ(HtmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
    // Escaping is not idempotent: an ampersand that already begins an entity is escaped again, so
    // a text must be escaped exactly once.
    EXPECT_EQ(HtmlEscape("&amp;"), "&amp;amp;");
    EXPECT_EQ(HtmlEscape(Str("Окно <1>")), Str("Окно &lt;1&gt;"));
    EXPECT_EQ(HtmlEscape(""), "");
}

TEST(TextRules, PlainFromHtmlReadsBackEscapedText)
{
    // The "&amp;" case shows that entities are decoded in a single pass: its escaped form
    // "&amp;amp;" must come back as "&amp;", not as "&".
    for (const char* text : {"<img src=\"/dev/zero\">", "<b>", "&amp;", "a < b", "x&y", ""})
        EXPECT_EQ(PlainFromHtml(HtmlEscape(text)), text) << text;
    // Real tags vanish while escaped ones survive as text, so decoded angle brackets must not be
    // taken for markup.
    EXPECT_EQ(PlainFromHtml(Str("этаж №<FONT color=\"#FF0000\">1</FONT> &lt;b&gt;")), Str("этаж №1 <b>"));
    EXPECT_EQ(PlainFromHtml("a&unknown;b"), "a&unknown;b");
}

} // namespace
} // namespace zorvan
