// The template reader and the expansion of a template over a source: the structure
// checks, nested bands walking the right rows, totals, escaping and missing values.
#include <QDate>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/report/report_template.h"
#include "report/fake_source.h"

namespace zorvan::test {
namespace {

// Turns the outcome of a parse into a string: the message of a ReportTemplateError, or an empty
// string when the template was accepted. Another kind of exception is not caught here, so it fails
// the calling test.
QString ParseError(const QString& text)
{
    try {
        ReportTemplate::Parse(text);
    } catch (const ReportTemplateError& error) {
        return error.message();
    }
    return {};
}

// Opens bands S0 to S(depth-1) and closes them in reverse, so the result is well formed at any
// depth. The numbered names matter: a band inside a band of the same data set is refused for that
// reason, which would hide the depth check.
QString Nested(int depth)
{
    QString text;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("<!--band S%1-->").arg(i);
    for (int i = depth - 1; i >= 0; --i)
        text += QStringLiteral("<!--end S%1-->").arg(i);
    return text;
}

struct ParseErrorCase {
    const char* what;
    QString text;
    QStringList expected; // parts of the message
};

TEST(ReportTemplateParse, StructuralFaultsAreRefusedWithTheLine)
{
    const std::vector<ParseErrorCase> cases = {
        {"unclosed band", "a\n<!--band UDSFloor-->\n[UDSFloor.Num]", {"\"UDSFloor\"", "строка 2", "не закрыта"}},
        {"unclosed condition", "<!--if Title-->x", {"условие \"Title\"", "строка 1", "не закрыто"}},
        {"end without band", "x\n\n<!--end UDSFloor-->", {"строка 3", "конец области \"UDSFloor\" без начала"}},
        {"endif without if", "<!--endif-->", {"конец условия без начала"}},
        {"end of another band", "<!--band A-->\n<!--band B-->\n<!--end A--><!--end B-->",
            {"строка 3", "конец области \"A\"", "область \"B\" (строка 2)"}},
        {"endif closes a band", "<!--band A--><!--endif--><!--end A-->", {"конец условия", "область \"A\""}},
        {"end closes a condition", "<!--band A--><!--if X--><!--end A-->", {"условие \"X\""}},
        {"band without a name", "<!--band -->", {"не указан набор данных"}},
        {"end without a name", "<!--band A--><!--end-->", {"не указан набор данных"}},
        {"band name no name", "<!--band 1st floor-->", {"\"1st floor\" не может быть именем"}},
        {"condition on no name", "<!--if a b-->", {"условие \"a b\""}},
        {"band inside itself", "<!--band A-->\n<!--band B--><!--band A-->",
            {"строка 2", "того же набора", "(строка 1)"}},
        {"too deep", Nested(kReportBandMaxDepth + 1), {"глубже 8"}},
        {"too large", QString(kReportTemplateMaxBytes / 2 + 1, QChar(0x0416)), {"слишком велик"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = ParseError(c.text);
        // An empty message means the template was accepted. The assertion is fatal, so the cases
        // after a failing one do not run.
        ASSERT_FALSE(message.isEmpty());
        for (const QString& part : c.expected)
            EXPECT_TRUE(message.contains(part)) << message.toStdString() << " lacks " << part.toStdString();
    }
}

TEST(ReportTemplateParse, DeepestAllowedNestingAndOrdinaryCommentsAreAccepted)
{
    // Exactly at the limit, the counterpart of the "too deep" case above. The expected list fixes
    // both the limit of eight and the order of the names, from the outermost band inwards.
    const auto deepest = ReportTemplate::Parse(Nested(kReportBandMaxDepth));
    EXPECT_EQ(deepest.BandDataSets(), (QStringList {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7"}));

    // Comments that are no markers stay in the HTML; keywords are taken in any case.
    const auto parsed = ReportTemplate::Parse("<!--bandage--><!-- ending --><!-- note --><!--BAND A-->x<!--End A-->");
    ReportSource source;
    // Expanding refuses a band whose data set is unknown, so A has to exist. It has no rows, which
    // is why the "x" between its markers is absent from the result.
    source.AddDataSet(std::make_shared<ReportTableDataSet>("A", QStringList {}));
    EXPECT_EQ(parsed.Expand(source).value(), "<!--bandage--><!-- ending --><!-- note -->");
}

TEST(ReportTemplateParse, FileBytesMustBeUtf8WithinTheCap)
{
    EXPECT_THROW(ReportTemplate::FromBytes(QByteArray("<p>\xff\xfe</p>")), ReportTemplateError);
    // One byte over the cap; the letters are valid UTF-8, so size is the one ground for refusal.
    EXPECT_THROW(ReportTemplate::FromBytes(QByteArray(kReportTemplateMaxBytes + 1, 'a')), ReportTemplateError);

    ReportSource source;
    source.SetVariable("Title", "Отчёт");
    // The three leading bytes are the UTF-8 byte order mark. It is accepted and dropped, so the
    // output starts at the paragraph.
    const auto withBom = ReportTemplate::FromBytes(QByteArray("\xef\xbb\xbf<p>[Title]</p>"));
    EXPECT_EQ(withBom.Expand(source).value(), "<p>Отчёт</p>");
}

// Floor 1: rooms 101 (enclosures A, B) and 102 (none); floor 2: no rooms; floor 3:
// room 301 (enclosure C).
FakeBuilding ThreeFloors()
{
    // The lists run in parallel: rooms are indexed by floor, enclosures by floor and then room. A
    // floor without rooms or a room without enclosures needs its own empty list, or the entries
    // after it would belong to the wrong parent. ParB mixes numbers with the text "12,5" on
    // purpose for the sums.
    FakeBuilding b;
    b.floors = {{{"Num", "1"}}, {{"Num", "2"}}, {{"Num", "3"}}};
    b.rooms
        = {{{{"Nomer", "101"}, {"ParB", 100.0}, {"RasRas", 90}}, {{"Nomer", "102"}, {"ParB", "12,5"}, {"RasRas", 10}}},
            {}, {{{"Nomer", "301"}, {"ParB", 1000.25}, {"RasRas", 900}}}};
    b.enclosures = {{{{{"NameA", "A"}}, {{"NameA", "B"}}}, {}}, {}, {{{{"NameA", "C"}}}}};
    b.appInfo = {{"CompanyName", "Проект-Строй"}};
    return b;
}

TEST(ReportTemplateExpand, NestedBandsWalkEachParentsOwnRowsInOrder)
{
    const FakeBuilding building = ThreeFloors();
    FakeSource fake(building);
    const auto tpl
        = ReportTemplate::Parse("<!--band UDSFloor-->F[UDSFloor.Num]{"
                                "<!--band UDSRoom-->R[UDSRoom.Nomer]("
                                "<!--band UDSOgr-->[UDSOgr.NameA]/[UDSFloor.Num]/[UDSRoom.Nomer];<!--end UDSOgr-->"
                                ")<!--end UDSRoom-->}<!--end UDSFloor-->"
                                "|[UDSFloor.Num][UDSRoom.Nomer]|[AppInfo.CompanyName]");
    // Room 102 still prints its brackets around no enclosures, and floor 2 its braces around no
    // rooms. After the bands the floor and room fields are empty, since their rows have run out,
    // while AppInfo still gives its value.
    EXPECT_EQ(tpl.Expand(fake.source).value(), "F1{R101(A/1/101;B/1/101;)R102()}F2{}F3{R301(C/3/301;)}||Проект-Строй");
    // Rooms start over for each floor (after the initial positioning of every set).
    EXPECT_EQ(fake.rooms->firstCalls, 1 + 3);
    // The three here are rooms, not floors: the enclosures start over for 101, 102 and 301, and
    // floor 2 adds nothing because it has no room.
    EXPECT_EQ(fake.enclosures->firstCalls, 1 + 3);
}

TEST(ReportTemplateExpand, SumsCoverTheRowsOfTheirEnclosingBandRow)
{
    const FakeBuilding building = ThreeFloors();
    FakeSource fake(building);
    // The floor's total stands before its rooms as well as after them; the building's
    // total after all floors. Number texts ("12,5") add up like numbers.
    const auto tpl = ReportTemplate::Parse(
        "<!--band UDSFloor-->[UDSFloor.Num]:[SUM(UDSRoom.ParB)]"
        "<!--band UDSRoom--> [UDSRoom.ParB]<!--end UDSRoom-->"
        " =[SUM(UDSRoom.RasRas):0];<!--end UDSFloor-->"
        "all [SUM(UDSRoom.ParB):0.0] [SUM(UDSRoom.parb)] [SUM(udsroom.ParB)] [SUM(UDSRoom.Nope)]");
    // Floor 1 adds up 100 and "12,5" to 112,5, floor 2 has nothing to add and shows 0, and the
    // building gives 112,5 + 0 + 1000,25 = 1112,75, or 1112,8 by the pattern 0.0. The field name
    // matches in any case (parb), the data set name does not (udsroom), and an unmatched name sums
    // to 0.
    EXPECT_EQ(
        tpl.Expand(fake.source).value(), "1:112,5 100 12,5 =100;2:0 =0;3:1000,25 1000,25 =900;all 1112,8 1112,75 0 0");
}

TEST(ReportTemplateExpand, ValuesAreEscapedAndShownByKind)
{
    struct Case {
        const char* what;
        QVariant value;
        QString field; // the field as written in the template
        QString expected;
    };
    // Without a pattern a double is rounded to two decimals; a pattern applies to doubles and
    // integers, but leaves text and ReportMarkup alone. ReportMarkup is also the one kind here
    // that skips escaping. A value is not expanded again, so a field or marker inside it comes out
    // as text.
    const std::vector<Case> cases = {
        {"markup", "<b>Кладовая</b>", "[V]", "&lt;b&gt;Кладовая&lt;/b&gt;"},
        {"ampersand and quotes", "A&B \"q\" 'a'", "[V]", "A&amp;B &quot;q&quot; &#39;a&#39;"},
        {"lines", "первая\r\nвторая\nтретья", "[V]", "первая<br/>вторая<br/>третья"},
        {"a field in a value stays text", "[Title] <!--band X-->", "[V]", "[Title] &lt;!--band X--&gt;"},
        {"double", 12.345, "[V]", "12,35"},
        {"double by pattern", 12.345, "[V:0]", "12"},
        {"double with fixed decimals", 2.5, "[V:0.000]", "2,500"},
        {"integer", 1234, "[V]", "1234"},
        {"integer by pattern", 1234, "[V:0.00]", "1234,00"},
        {"text ignores the pattern", "12,345", "[V:0]", "12,345"},
        {"bool", true, "[V]", "Да"},
        {"date", QDate(2024, 3, 5), "[V]", "05.03.2024"},
        {"null", QVariant(), "[V]", ""},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "[V]", ""},
        {"the data set's own mark-up goes in as it is",
            QVariant::fromValue(ReportMarkup {"<B>  20,0</B> м<sup>2</sup>"}), "[V:0.0]",
            "<B>  20,0</B> м<sup>2</sup>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportSource source;
        source.SetVariable("V", c.value);
        // The field stands once in an attribute and once as content, so an unescaped quote in a
        // value would end the title early and show up in the comparison.
        EXPECT_EQ(ReportTemplate::Parse("<p title=\"" + c.field + "\">" + c.field + "</p>").Expand(source).value(),
            "<p title=\"" + c.expected + "\">" + c.expected + "</p>");
    }
}

TEST(ReportTemplateExpand, MissingValuesAreEmptyAndOtherBracketsStay)
{
    const FakeBuilding building = ThreeFloors();
    FakeSource fake(building);
    fake.source.SetVariable("Title", "T");
    // No band is open here, so the floor field reads the first row, on which the set was initially
    // positioned. A well-formed name without a value gives nothing, while brackets that hold no
    // field are kept as typed.
    const auto tpl = ReportTemplate::Parse(
        "<[Nope]|[UDSFloor.Nope]|[Nope.Field]|[UDSFloor.Itog]|[AppInfo.Logo]|[AppInfo.companyname]>"
        "[UDSFLOOR.Num][UDSFloor.NUM] [м²] [1] [a b] [[Title] [[[Title]] [Title [UDSRoom.Temp:0,0] [SUM(Title)]");
    // Six empty fields leave the five bars between them. A doubled bracket stands for a literal
    // one: "[[Title]" gives "[Title]", and "[[[Title]]" gives a bracket, the value T and a
    // bracket. A pattern with a comma, a SUM without a data set and an unclosed bracket stay as
    // they are.
    EXPECT_EQ(
        tpl.Expand(fake.source).value(), "<|||||>1 [м²] [1] [a b] [Title] [T] [Title [UDSRoom.Temp:0,0] [SUM(Title)]");
}

TEST(ReportTemplateExpand, VariablesFollowTheSourcesCaseRule)
{
    ReportSource exact;
    exact.SetVariable("Title", "a");
    ReportSource loose(ReportNameCase::IgnoreCase);
    loose.SetVariable("Title", "a");
    loose.SetVariable("TITLE", "b"); // the same variable, replaced
    const auto tpl = ReportTemplate::Parse("[Title][title]");
    // With exact names "[title]" is a missing variable and therefore empty, so a single "a"
    // remains.
    EXPECT_EQ(tpl.Expand(exact).value(), "a");
    EXPECT_EQ(tpl.Expand(loose).value(), "bb");
}

TEST(ReportTemplateExpand, ConditionsShowTheirPartOnlyForATextPerRow)
{
    FakeBuilding building = ThreeFloors();
    building.rooms[0][0]["Rem"] = "Угловое";
    // Blanks alone do not count as a text, so room 102 shows no parentheses. Room 301 has no Rem
    // at all and ends the same way.
    building.rooms[0][1]["Rem"] = "  ";
    FakeSource fake(building);
    fake.source.SetVariable("Empty", "");
    const auto tpl = ReportTemplate::Parse(
        "<!--band UDSFloor--><!--band UDSRoom-->[UDSRoom.Nomer]<!--if UDSRoom.Rem-->([UDSRoom.Rem])<!--endif-->;"
        "<!--end UDSRoom--><!--end UDSFloor-->"
        "<!--if Empty-->e<!--endif--><!--if Missing-->m<!--endif--><!--if AppInfo.CompanyName-->c<!--endif-->");
    // The condition is decided anew for each room, so the text of 101 does not carry over to 102.
    // Outside the bands, an empty variable and a missing one both hide their part.
    EXPECT_EQ(tpl.Expand(fake.source).value(), "101(Угловое);102;301;c");
}

TEST(ReportTemplateExpand, UnknownBandDataSetIsRefusedBeforeAnyRowIsRead)
{
    const FakeBuilding building = ThreeFloors();
    FakeSource fake(building);
    const auto tpl
        = ReportTemplate::Parse("x\n<!--band UDSFloor--><!--band UDSRooms--><!--end UDSRooms--><!--end UDSFloor-->");
    try {
        tpl.Expand(fake.source);
        // Reached when nothing was thrown; without it an accepted template would skip the checks
        // in the handler.
        FAIL() << "an unknown data set was accepted";
    } catch (const ReportTemplateError& error) {
        EXPECT_TRUE(error.message().contains("строка 2")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("нет набора данных \"UDSRooms\"")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("UDSFloor, UDSRoom, UDSOgr, AppInfo")) << error.message().toStdString();
    }
    // UDSFloor is a known set and encloses the faulty band, yet not even its initial positioning
    // has taken place: the names are checked first.
    EXPECT_EQ(fake.floors->firstCalls, 0);
}

TEST(ReportTemplateExpand, ProgressCountsRowsAndCanCancel)
{
    const FakeBuilding building = ThreeFloors();
    const auto tpl = ReportTemplate::Parse(
        "<!--band UDSFloor--><!--band UDSRoom--><!--band UDSOgr-->[UDSOgr.NameA]<!--end UDSOgr-->"
        "<!--end UDSRoom--><!--end UDSFloor-->");
    {
        FakeSource fake(building);
        std::vector<int> seen;
        // A row counts once the bands inside it are done, so the order is A, B, 101, 102, floor 1,
        // floor 2, C, 301, floor 3. The callback returns true to let the expansion go on.
        EXPECT_TRUE(tpl.Expand(fake.source,
                           [&seen](int rows) {
                               seen.push_back(rows);
                               return true;
                           })
                        .has_value());
        // 3 enclosures, 3 rooms, 3 floors, one call per row in the order they finish.
        EXPECT_EQ(seen, (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
    {
        FakeSource fake(building);
        // The callback refuses at the second row, and the result is then empty as a whole rather
        // than a text cut short.
        EXPECT_FALSE(tpl.Expand(fake.source, [](int rows) { return rows < 2; }).has_value());
    }
}

TEST(ReportSourceTest, DataSetsAreUniqueAndFieldsResolveByTheirRule)
{
    ReportSource source;
    // The case rule given here covers the fields of this set; the name of the set itself still has
    // to match exactly, as "set" shows below.
    source.AddDataSet(
        std::make_shared<ReportTableDataSet>("Set", QStringList {"Name", "NAME"}), ReportNameCase::IgnoreCase);
    EXPECT_THROW(source.AddDataSet(std::make_shared<ReportTableDataSet>("Set", QStringList {})), Exception);
    EXPECT_THROW(source.AddDataSet(nullptr), Exception);
    // The exact spelling wins; otherwise the first declared one that matches.
    EXPECT_EQ(source.ResolveField("Set", "NAME"), QString("NAME"));
    // "name" equals neither spelling, and both match when case is ignored, so the order of
    // declaration decides.
    EXPECT_EQ(source.ResolveField("Set", "name"), QString("Name"));
    EXPECT_EQ(source.ResolveField("set", "Name"), std::nullopt);
    EXPECT_EQ(source.ResolveField("Set", "Other"), std::nullopt);
}

} // namespace
} // namespace zorvan::test
