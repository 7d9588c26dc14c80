// The room grid without widgets: the edit-rule table of both modes, the fill of both
// modes on the shared building, the panels' edits as one undo step, and the column
// widths kept in the settings store.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "calc/results.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "model/sections.h"
#include "platform/registry.h"
#include "shell/pages/arithmetic_expression.h"
#include "shell/pages/floor_on_ground_panel.h"
#include "shell/pages/room_grid_model.h"
#include "shell/pages/room_grid_page.h"
#include "shell/pages/room_grid_rules.h"
#include "shell/pages/room_panels.h"
#include "support/building_fixture.h"

using namespace roomgrid;

namespace {

// Records the labels pushed before each change.
struct Changes {
    // Kept in the order of the pushes. The tests compare the whole list, so an expected single
    // label also proves that no second one was pushed.
    QStringList labels;
    // The returned function holds a pointer to this object, so the object must outlive every
    // model, panel or page that was given the function.
    TProjectChanging fn()
    {
        return [this](const QString& aLabel) { labels << aLabel; };
    }
};

// Joins the shared building with the two recorders below. The tests take the project, its floors,
// rooms, enclosures and constructions from the building and change them directly, so expected
// values such as room 101 at 20 degrees are the building's starting state.
class RoomGridTest : public ::testing::Test, public zorvan::test::BuildingFixture {
protected:
    Changes changes;
    // Only the text of a message is kept; its other two arguments are dropped.
    QStringList messages;

    // Each call builds a new context, but its functions write to the fixture's own lists. The page
    // and its panels, each made from a separate call, therefore report into one shared record.
    TMainFormPageContext context()
    {
        TMainFormPageContext ctx;
        ctx.project = project.get();
        ctx.projectChanging = changes.fn();
        ctx.message = [this](const QString& aText, const QString&, bool) { messages << aText; };
        return ctx;
    }

    // A result for the room with its enclosures' losses, as a calculation attaches it.
    void attachResults(TPomeshenie* aRoom, double aRoomLoss, const std::vector<double>& aLosses)
    {
        // Gives the room three different numbers from one argument, so that a test can tell which
        // of them a cell shows. For 900 they are 900, 1000 and 1010: the floor mode's loss cell
        // shows the last, the room mode's total row the first.
        auto roomResult = std::make_shared<TRoomRez>();
        roomResult->SetПотериБезИнфильтрации(aRoomLoss);
        roomResult->SetРасчПотери(aRoomLoss + 100);
        roomResult->SetНагрузкаСО(static_cast<int>(aRoomLoss) + 110); // rounded up to tens
        aRoom->GetInterface()->SetРезультаты(roomResult);
        size_t i = 0;
        for (TOgragdenie* enclosure : aRoom->Ограждения()) {
            // Losses are matched to enclosures by their order in the room. A list shorter than the
            // enclosures leaves the rest as they were, and an empty list attaches a result to the
            // room alone.
            if (i >= aLosses.size())
                break;
            auto result = std::make_shared<TFencingRez>();
            result->SetПотериБезИнфильтрации(aLosses[i++]);
            enclosure->GetInterface()->SetРезультаты(result);
        }
    }
};

// ---- The edit-rule table ------------------------------------------------------------------

TEST_F(RoomGridTest, RoomRulesApplyFallBackAndLabelEveryColumn)
{
    // One row of the table: the column and the typed text, the label that must be pushed, and a
    // reader that gives the room's value after the edit as text for comparison.
    struct Case {
        int column;
        const char* text;
        const char* label; // empty: ignored
        std::function<QString(const TPomeshenie&)> value;
        const char* expected;
    };
    // Turns a numeric field of the room into a reader. QString::number writes a point as the
    // decimal sign, which is why the expected values have a point while the labels show a comma.
    const auto num = [](double TPomeshenie::*aField) {
        return [aField](const TPomeshenie& r) { return QString::number(r.*aField); };
    };
    // The rows run in order on one room, and each starts from what the rows before it left. Labels
    // name the room 101а after the first row and Гостиная after the name's row. The section's
    // "abc" counts as a change to 1 because the row before set 2; the "1" after it changes
    // nothing. Moving a row means working out the later ones again.
    const Case cases[] = {
        {fcNomer, "101а", "Изменение номера помещения  \"101\"", [](const TPomeshenie& r) { return r.Nomer(); },
            "101а"},
        {fcTemper, "21.5", "Ввод температуры 21,5 для помещения 101а Жилая комната", num(&TPomeshenie::Temper), "21.5"},
        {fcTemper, "21,504", "", num(&TPomeshenie::Temper), "21.5"}, // below 0.01: ignored
        {fcTemper, "abc", "", num(&TPomeshenie::Temper), "21.5"}, // no number: refused, the value kept
        {fcTemper, "", "", num(&TPomeshenie::Temper), "21.5"},
        {fcPloshPola, "x", "", num(&TPomeshenie::PloshPola), "18"},
        {fcPloshPola, "-5", "", num(&TPomeshenie::PloshPola), "18"}, // below zero: refused
        {fcPloshPola, "0", "Ввод площади пола 0 для помещения 101а Жилая комната", num(&TPomeshenie::PloshPola), "0"},
        {fcType, "Промышленное", "Ввод типа помещения Промышленное для помещения 101а Жилая комната",
            [](const TPomeshenie& r) { return QString::number(r.TipN()); }, "1"},
        {fcName, "Гостиная", "Ввод Наименования помещения Гостиная для помещения 101а Жилая комната",
            [](const TPomeshenie& r) { return r.name(); }, "Гостиная"},
        {fcObNeKomVozd, "12,5", "Ввод объём не комп. воздуха 12,5 для помещения 101а Гостиная",
            num(&TPomeshenie::ObNeKomVozd), "12.5"},
        {fcDavl, "-3", "Ввод Pint -3 для помещения 101а Гостиная", num(&TPomeshenie::Davl), "-3"},
        {fcDavl, "no", "", num(&TPomeshenie::Davl), "-3"},
        {fcTeplopost, "150", "Ввод дополн. теплопоступлений 150 для помещения 101а Гостиная",
            num(&TPomeshenie::TeplopostAdditional), "150"},
        {fcPoteri, "75.25", "Ввод дополн. потерь тепла  75,25 для помещения 101а Гостиная",
            num(&TPomeshenie::PoteriAdditional), "75.25"},
        {fcPasportType, "Подвальная часть здания", "Выбор типа Подвальная часть здания для помещения 101а Гостиная",
            [](const TPomeshenie& r) { return r.ТипДляЭенргопаспорта + QString::number(r.TipN()); },
            "Подвальная часть здания1"}, // the room type stays
        {fcSection, "2", "Выбор секции 2 для помещения 101а Гостиная",
            [](const TPomeshenie& r) { return QString::number(r.НомерСекции); }, "2"},
        {fcSection, "abc", "Выбор секции 1 для помещения 101а Гостиная",
            [](const TPomeshenie& r) { return QString::number(r.НомерСекции); }, "1"},
        {fcSection, "1", "", [](const TPomeshenie& r) { return QString::number(r.НомерСекции); }, "1"},
        {fcLoss, "5", "", [](const TPomeshenie& r) { return r.Nomer(); }, "101а"}, // no rule
    };
    for (const Case& c : cases) {
        // The recorder is emptied for each row, so the comparison below sees this edit's labels
        // alone.
        changes.labels.clear();
        const bool applied = ApplyRoomEdit(*living, c.column, QString::fromUtf8(c.text), changes.fn());
        const QString label = QString::fromUtf8(c.label);
        // The function's answer and the label must agree: it returns true exactly for the rows
        // that expect a label. An ignored or refused edit would otherwise leave an undo step with
        // nothing in it.
        EXPECT_EQ(applied, !label.isEmpty()) << c.column << " " << c.text;
        EXPECT_EQ(changes.labels, label.isEmpty() ? QStringList() : QStringList {label}) << c.column << " " << c.text;
        // Read for the ignored rows too, where it proves that the old value is still there.
        EXPECT_EQ(c.value(*living), QString::fromUtf8(c.expected)) << c.column << " " << c.text;
    }
}

// The one rule the grid and the panels above it follow for a room's numbers.
TEST(RoomNumberEditRule, RefusesNoNumberAndIgnoresTinyChanges)
{
    // The value is what the caller should go on with: the typed number when it is a change, the
    // old one when the text is unchanged or refused.
    struct Case {
        const char* text;
        TNumberEdit::TKind kind;
        double value;
    };
    // The old value is 20 throughout. 20,005 is 0.005 away and ignored, while 19,99 is 0.01 away
    // and taken. Spaces around a number do no harm, but letters after it refuse the whole text
    // instead of leaving its leading digits, and an infinite value is refused as well.
    const Case cases[] = {
        {"21,5", TNumberEdit::Changed, 21.5},
        {" 21.5 ", TNumberEdit::Changed, 21.5},
        {"-3", TNumberEdit::Changed, -3},
        {"20,005", TNumberEdit::Unchanged, 20}, // under the threshold
        {"19,99", TNumberEdit::Changed, 19.99}, // just the threshold
        {"20", TNumberEdit::Unchanged, 20},
        {"", TNumberEdit::Refused, 20},
        {"  ", TNumberEdit::Refused, 20},
        {"-", TNumberEdit::Refused, 20},
        {"abc", TNumberEdit::Refused, 20},
        {"21,5abc", TNumberEdit::Refused, 20},
        {"inf", TNumberEdit::Refused, 20},
    };
    for (const Case& c : cases) {
        const TNumberEdit edit = EditRoomNumber(20, QString::fromUtf8(c.text));
        EXPECT_EQ(edit.kind, c.kind) << c.text;
        EXPECT_DOUBLE_EQ(edit.value, c.value) << c.text;
    }
    // The refusal names the column, repeats the typed text and says that the old value stays. For
    // a text that is accepted, and for a column without a number rule such as the name, it is
    // empty, so a caller can test for emptiness.
    EXPECT_EQ(RefusedRoomEdit(fcTemper, "abc"),
        "Температура: «abc» — не число, оставлено прежнее значение. Введите число, например 20 или 20,5.");
    EXPECT_EQ(RefusedRoomEdit(fcTemper, "21,5"), "");
    EXPECT_EQ(RefusedRoomEdit(fcName, "abc"), "");
    // A floor area below zero is refused as a text that is no number is, and said so.
    EXPECT_EQ(EditRoomNumber(20, "-0,5", kMinimumFloorArea).kind, TNumberEdit::Refused);
    // The minimum itself is allowed: with a minimum of zero, 0 is a change and -0,5 is refused.
    EXPECT_EQ(EditRoomNumber(20, "0", kMinimumFloorArea).kind, TNumberEdit::Changed);
    // The text is trimmed before it is quoted, so " -5 " is shown as «-5».
    EXPECT_EQ(RefusedRoomEdit(fcPloshPola, " -5 "),
        "Площадь пола: «-5» — меньше нуля, оставлено прежнее значение. Введите число 0 или больше, например 20 или "
        "20,5.");
    EXPECT_EQ(RefusedRoomEdit(fcPloshPola, "0"), "");
    EXPECT_EQ(RefusedRoomEdit(fcDavl, "-3"), "") << "a pressure may be below zero";
}

TEST_F(RoomGridTest, EnclosureRulesApplyFallBackAndLabelEveryColumn)
{
    // The reader takes the enclosure without const, unlike the room's table, and may look at its
    // openings too.
    struct Case {
        int column;
        const char* text;
        const char* label;
        std::function<QString(TOgragdenie&)> value;
        const char* expected;
    };
    // These rows also build on each other: length goes from 6 to 6.5, and the refused rows after
    // it still expect 6.5. A wall's orientation is passed on to its opening, hence the doubled
    // "ЮЗЮЗ". A height that is no number becomes 1, but a number of zero or below is refused.
    // Typed text never changes the construction; that goes through ReplaceConstruction.
    const Case cases[] = {
        {rcOrintir, " С ", "", [](TOgragdenie& e) { return e.Orintir(); }, "С"}, // same after trimming
        {rcOrintir, "ЮЗ", "Ввод ориентира ЮЗ для ограждения Стена наружная кирпичная",
            [](TOgragdenie& e) { return e.Orintir() + e.Проемы()[0]->Orintir(); }, "ЮЗЮЗ"},
        {rcRazmerA, "6,5", "Ввод длины 6,5 для ограждения Стена наружная кирпичная",
            [](TOgragdenie& e) { return QString::number(e.RazmerA); }, "6.5"},
        {rcRazmerA, "6.5009", "", [](TOgragdenie& e) { return QString::number(e.RazmerA); }, "6.5"},
        // A size of zero or below is refused: the editor's least value never stands in.
        {rcRazmerA, "0", "", [](TOgragdenie& e) { return QString::number(e.RazmerA); }, "6.5"},
        {rcRazmerA, "-2", "", [](TOgragdenie& e) { return QString::number(e.RazmerA); }, "6.5"},
        {rcRazmerB, "-0,5", "", [](TOgragdenie& e) { return QString::number(e.RazmerB); }, "3"},
        {rcRazmerB, "?", "Ввод высоты 1 для ограждения Стена наружная кирпичная",
            [](TOgragdenie& e) { return QString::number(e.RazmerB); }, "1"},
        {rcPopKoef, "0.7", "Ввод поправочного коэф. или t 0,7 для ограждения Стена наружная кирпичная",
            [](TOgragdenie& e) { return QString::number(e.PopKoef); }, "0.7"},
        {rcKonstr, "Что-то", "", [](TOgragdenie& e) { return QString::number(e.nOgr()); }, "0"},
    };
    for (const Case& c : cases) {
        changes.labels.clear();
        const bool applied = ApplyEnclosureEdit(*livingWallN, c.column, QString::fromUtf8(c.text), changes.fn());
        const QString label = QString::fromUtf8(c.label);
        EXPECT_EQ(applied, !label.isEmpty()) << c.column << " " << c.text;
        EXPECT_EQ(changes.labels, label.isEmpty() ? QStringList() : QStringList {label}) << c.column << " " << c.text;
        EXPECT_EQ(c.value(*livingWallN), QString::fromUtf8(c.expected)) << c.column << " " << c.text;
    }
    // For sizes zero is refused too, unlike the floor area, where it is a valid value. The
    // smallest size tried here, 0,1, passes without a message.
    EXPECT_EQ(RefusedEnclosureEdit(rcRazmerA, "0"),
        "Длина: «0» — размер должен быть больше нуля, оставлено прежнее значение. Введите число больше нуля, "
        "например 3 или 1,5.");
    EXPECT_TRUE(RefusedEnclosureEdit(rcRazmerB, "-1").startsWith("Высота: «-1» — размер должен быть больше нуля"));
    EXPECT_EQ(RefusedEnclosureEdit(rcRazmerA, "0,1"), "");
    EXPECT_EQ(RefusedEnclosureEdit(rcPopKoef, "-1"), "") << "a coefficient or temperature may be below zero";
    // Without a construction the label says so.
    livingWallE->SetnOgr(77);
    // The number 77 set above belongs to no construction of the building, so the label has no name
    // to show and uses a fixed wording. The edit itself is still applied.
    changes.labels.clear();
    ASSERT_TRUE(ApplyEnclosureEdit(*livingWallE, rcRazmerA, "2", changes.fn()));
    EXPECT_EQ(changes.labels, QStringList {"Ввод длины 2 для ограждения некорректоное ограждение"});
}

TEST_F(RoomGridTest, TypeListCheckBoxAndReplacementsPushTheirLabels)
{
    // Choosing the type the room already has, or a number outside the list such as 99, returns
    // false and pushes no label.
    EXPECT_FALSE(ChooseRoomType(*living, living->TipN(), changes.fn()));
    EXPECT_FALSE(ChooseRoomType(*living, 99, changes.fn()));
    ASSERT_TRUE(ChooseRoomType(*living, 4, changes.fn()));
    EXPECT_EQ(living->TypeName(), "Техническое");
    EXPECT_TRUE(SetFloorGainsCounted(*living, true, changes.fn()));
    // The second call with the same state is no change. A check box that reports its state twice
    // thus leaves one undo step, not two.
    EXPECT_FALSE(SetFloorGainsCounted(*living, true, changes.fn()));
    EXPECT_TRUE(living->UchetTeplopostPola);

    // An empty line is what a cancelled choice gives, and a line with too few fields is treated
    // alike: the room stays as it was.
    EXPECT_FALSE(ReplaceRoomFromBase(*living, "", changes.fn()));
    EXPECT_FALSE(ReplaceRoomFromBase(*living, "Кухня;18", changes.fn()));
    // The fields are name, temperature, and the values for KPrit and KVit. The temperature "abc"
    // is no number, so the room gets the temperature of a new room, while 1,5 and 2 are taken as
    // they stand.
    ASSERT_TRUE(ReplaceRoomFromBase(*living, "Спальня;abc;1,5;2;", changes.fn()));
    EXPECT_EQ(living->name(), "Спальня");
    EXPECT_EQ(living->Temper, kNewRoomTemperature);
    EXPECT_EQ(living->KPrit, 1.5);
    EXPECT_EQ(living->KVit, 2);
    EXPECT_EQ(living->TipN(), 2); // a bedroom is a dwelling
    // A line of the base with the section's purpose and a kitchen's exhaust: both taken.
    ASSERT_TRUE(ReplaceRoomFromBase(*kitchen, "Ванная;25;0;25;2;;", changes.fn()));
    EXPECT_EQ(kitchen->TipN(), 2);
    // The sixth field of the line fills this value. Left empty it gives 0, and 60 in the next line
    // gives 60.
    EXPECT_EQ(kitchen->ObNeKomVozd, 0);
    ASSERT_TRUE(ReplaceRoomFromBase(*kitchen, "Кухня;18;0;60;2;60;", changes.fn()));
    EXPECT_EQ(kitchen->ObNeKomVozd, 60);
    // The two replacements of the kitchen pushed labels that the list compared at the end of this
    // part does not contain, so they are taken off here.
    changes.labels.removeLast();
    changes.labels.removeLast();
    // A unit the program cannot count air in is refused before anything changes.
    const qsizetype labels = changes.labels.size();
    // The exception must come before the label is pushed. Otherwise an undo step would remain for
    // a replacement that never took place, which the unchanged name and label count below rule
    // out.
    EXPECT_THROW(ReplaceRoomFromBase(*kitchen, "Зал;18;30;30;0;;м³/ч на 1 чел.;", changes.fn()), EZorvanException);
    EXPECT_EQ(kitchen->name(), "Кухня");
    EXPECT_EQ(changes.labels.size(), labels);

    ASSERT_TRUE(ReplaceConstruction(*livingWallE, roof, *project->AllOgragKonstr(), changes.fn()));
    EXPECT_EQ(livingWallE->nOgr(), roof->nOgr);
    // The wall has this construction since the call before, so nothing changes and no label is
    // pushed.
    EXPECT_FALSE(ReplaceConstruction(*livingWallE, roof, *project->AllOgragKonstr(), changes.fn()));
    livingWallE->SetnOgr(77);
    ASSERT_TRUE(ReplaceConstruction(*livingWallE, wall, *project->AllOgragKonstr(), changes.fn()));
    // Five labels for the five accepted changes of the living room; the calls that returned false
    // added none. The last two show both wordings: old and new name, or a fixed text when the old
    // number matches no construction.
    EXPECT_EQ(changes.labels,
        (QStringList {"Изменение типа помещения 101", "Учёт теплопоступлений с пола для помещения 101 Жилая комната",
            "Замена помещения \"Жилая комната\" на \"Спальня\"",
            "Замена ограждения \"Стена наружная кирпичная\" на \"Покрытие совмещенное\"",
            "Замена некорректного ограждения на \"Стена наружная кирпичная\""}));

    // A floor zone given a catalogue construction is no zone of its room any more.
    ASSERT_TRUE(ReplaceConstruction(*livingFloorZone, roof, *project->AllOgragKonstr(), changes.fn()));
    // The room's floor record must let go of the zone, or it would go on treating an enclosure
    // with an ordinary construction as part of the floor.
    EXPECT_EQ(living->PolRec()->Zone1, nullptr);
    EXPECT_EQ(livingFloorZone->OgragKonstr(), roof);
}

TEST(ArithmeticExpression, ComputesOrRefusesClearly)
{
    // For a row with an error the value column is not compared; the result must then hold no value
    // at all, not a zero.
    struct Case {
        const char* text;
        double value;
        const char* error; // empty: a value
    };
    // Comma and point both serve as the decimal sign, and the typographic minus works like the
    // hyphen: -(1+2)*−2 is -3 times -2, so 6. Multiplication goes before addition: 3.5*4+2 gives
    // 16. In "1,2,3" the number ends after 1,2, so the second comma is reported as an extra sign.
    const Case cases[] = {
        {"12,5", 12.5, ""},
        {" 3.5*4 + 2 ", 16, ""},
        {"(2+3)*(4-1,5)/2", 6.25, ""},
        {"-(1+2)*−2", 6, ""},
        {"2*-3", -6, ""},
        {"1/0", 0, "Деление на ноль."},
        {"", 0, "Введите число или выражение."},
        {"2+", 0, "Выражение не закончено."},
        {"(2+3", 0, "Не закрыта скобка в выражении."},
        {"2)", 0, "Лишний знак \")\" в выражении."},
        {"2^3", 0, "Лишний знак \"^\" в выражении."},
        {"Math.max(1)", 0, "Недопустимый знак \"M\": допускаются числа, + − * / и скобки."},
        {"1,2,3", 0, "Лишний знак \",\" в выражении."},
    };
    for (const Case& c : cases) {
        const TArithmeticResult result = EvaluateArithmetic(QString::fromUtf8(c.text));
        EXPECT_EQ(result.error, QString::fromUtf8(c.error)) << c.text;
        if (*c.error == 0) {
            // Must be an ASSERT, because the next line reads the optional value and may not do so
            // when it is empty.
            ASSERT_TRUE(result.value) << c.text;
            EXPECT_DOUBLE_EQ(*result.value, c.value) << c.text;
        } else {
            EXPECT_FALSE(result.value) << c.text;
        }
    }
    // The brackets are balanced and the expression means 1, so what refuses it is its depth. This
    // keeps a long run of brackets from nesting without bound.
    EXPECT_FALSE(EvaluateArithmetic(QString(60, '(') + "1" + QString(60, ')')).value);
    // The number, about 1.1e299, would still fit in a double, so the refusal is not a matter of
    // overflow.
    EXPECT_FALSE(EvaluateArithmetic(QString(300, '1')).value);
}

TEST_F(RoomGridTest, OrientationListFollowsTheTypicalProjectMark)
{
    // The first entry is empty, so a user can also take an orientation away. With the typical
    // project's mark, "T" is the one other choice.
    EXPECT_EQ(OrientationList(false), (QStringList {"", "С", "СВ", "В", "ЮВ", "Ю", "ЮЗ", "З", "СЗ"}));
    EXPECT_EQ(OrientationList(true), (QStringList {"", "T"}));
    // The Latin and the Cyrillic letter look the same on screen but are different characters, so a
    // comparison with the wrong one would fail unseen.
    EXPECT_EQ(OrientationList(true)[1][0].unicode(), u'T'); // the Latin letter
}

TEST_F(RoomGridTest, ColumnWidthsHaveDefaultsAndCaps)
{
    // The argument chooses the mode: true for the floor, with 14 columns, false for the room, with
    // 7. The defaults are read first, before the saves below put widths of their own in the store.
    std::vector<int> floor = LoadColumnWidths(true);
    ASSERT_EQ(floor.size(), 14u);
    EXPECT_EQ(floor[0], kFixedColumnWidth);
    EXPECT_EQ(floor[5], kDefaultColumnWidth);
    SaveColumnWidth(true, 5, 480);
    SaveColumnWidth(true, 6, 900);
    SaveColumnWidth(false, 5, 480);
    SaveColumnWidth(false, 2, 90);
    floor = LoadColumnWidths(true);
    EXPECT_EQ(floor[5], 480);
    // The floor mode's widths are capped at 500, so 900 comes back as 500 while 480 passes. The
    // room mode's column 5 has the lower cap of 300, and the same 480 comes back as 300.
    EXPECT_EQ(floor[6], 500);
    const std::vector<int> room = LoadColumnWidths(false);
    ASSERT_EQ(room.size(), 7u);
    EXPECT_EQ(room[5], 300);
    EXPECT_EQ(room[2], 90);
    EXPECT_EQ(room[3], kDefaultColumnWidth);
    zorvan::RegistryKey key;
    ASSERT_TRUE(key.OpenKeyReadOnly("Software\\Kelmar\\Zorvan\\Add\\GridPom"));
    // The store keeps the width as it was saved; the cap is applied on loading.
    EXPECT_EQ(key.ReadInteger("6"), 900);
}

// ---- The fill of both modes ---------------------------------------------------------------

TEST_F(RoomGridTest, FloorModeShowsOneRowPerRoomWithItsValues)
{
    TRoomGridModel model;
    // Watches the model for broken index, parent and signal rules during the whole test. In this
    // mode it writes warnings and does not fail the test by itself.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // Added before the fill, so that the section column has one choice, "1", with this height in
    // its note.
    project->СекцияЗданияЛист()->Add()->Высота = 12.5;
    model.FillFloor(project.get(), floor1);
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 14);
    EXPECT_EQ(model.headerData(fcPloshPola, Qt::Horizontal).toString(), "Площадь пола, м²");
    // Asks the model anew at each call, so the same helper also shows what changed after the fill.
    const auto cell
        = [&](int row, int column, int role = Qt::DisplayRole) { return model.data(model.index(row, column), role); };
    EXPECT_EQ(cell(0, fcNomer).toString(), "101");
    EXPECT_EQ(cell(0, fcTemper).toString(), "20");
    EXPECT_EQ(cell(3, fcType).toString(), "Общественное, админ-бытовое");
    EXPECT_EQ(cell(2, fcPasportType).toString(), "Технич. помещ. и ЛЛУ");
    EXPECT_EQ(cell(0, fcLoss).toString(), "ещё нет данных");
    EXPECT_EQ(cell(0, fcUchetPola, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(cell(0, fcName, TRoomGridModel::PlainRole).toBool());
    // The choices and their notes are parallel lists: the note at a position describes the choice
    // at the same position.
    EXPECT_EQ(cell(0, fcSection, TRoomGridModel::ChoicesRole).toStringList(), QStringList {"1"});
    EXPECT_EQ(
        cell(0, fcSection, TRoomGridModel::ChoiceNotesRole).toStringList(), QStringList {"Высота <B>12,5</B> м "});
    // A temperature has its own range of -100 to 100, while the pressure has the model's general
    // limit.
    EXPECT_EQ(cell(0, fcTemper, TRoomGridModel::SpinMinimumRole).toDouble(), -100);
    EXPECT_EQ(cell(0, fcTemper, TRoomGridModel::SpinMaximumRole).toDouble(), 100);
    EXPECT_EQ(cell(0, fcDavl, TRoomGridModel::SpinMaximumRole).toDouble(), TRoomGridModel::kSpinLimit);
    EXPECT_EQ(cell(0, fcPloshPola, TRoomGridModel::EditorRole).toInt(), TRoomGridModel::edCalculator);
    EXPECT_FALSE(model.flags(model.index(0, fcLoss)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, fcUchetPola)) & Qt::ItemIsUserCheckable);

    // The model is not filled again: the loss cell reads the room's result when asked. 900 gives a
    // load of 1010.
    attachResults(living, 900, {});
    // The room's load, as the results show it.
    EXPECT_EQ(cell(0, fcLoss).toString(), "<FONT color=\"#FF0000\"><B>1010 Вт</B></FONT>");

    // Typing goes through the rules and the model's change function.
    model.SetProjectChanging(changes.fn());
    EXPECT_TRUE(model.setData(model.index(1, fcTemper), "19,5"));
    // 19.504 is 0.004 away from the 19,5 just entered, so the rule ignores it and setData returns
    // false.
    EXPECT_FALSE(model.setData(model.index(1, fcTemper), "19.504"));
    EXPECT_EQ(kitchen->Temper, 19.5);
    EXPECT_TRUE(model.setData(model.index(1, fcUchetPola), Qt::Checked, Qt::CheckStateRole));
    // The type comes as its number in the list, not as text.
    EXPECT_TRUE(model.setData(model.index(1, fcType), 1));
    EXPECT_EQ(kitchen->TypeName(), "Промышленное");
    // Three accepted edits, three labels; the ignored temperature added none.
    EXPECT_EQ(changes.labels.size(), 3);
}

TEST_F(RoomGridTest, RoomModeGroupsOpeningsUnderTheirEnclosureAndTotalsTheRoom)
{
    TRoomGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.FillRoom(project.get(), living);
    ASSERT_EQ(model.columnCount(), 7);
    ASSERT_EQ(model.rowCount(), 3); // two walls and the floor zone; no result, no total row
    EXPECT_FALSE(model.TotalRowIndex().isValid());
    // An enclosure is a top row and its openings are that row's children. To reach an opening,
    // pass the wall's index as the parent.
    const QModelIndex wallN = model.index(0, 0);
    ASSERT_EQ(model.rowCount(wallN), 1);
    EXPECT_EQ(model.EnclosureAt(model.index(0, 0, wallN)), livingWindowN);
    EXPECT_EQ(model.parent(model.index(0, 0, wallN)), wallN);
    EXPECT_EQ(
        model.data(model.index(0, rcKonstr)).toString(), "(0) <FONT color=\"#FF0000\">Стена наружная кирпичная</FONT>");
    EXPECT_EQ(model.data(model.index(0, rcKonstr), Qt::ToolTipRole).toString(), "Стены наружные");
    EXPECT_EQ(model.data(model.index(0, rcRazmerA)).toString(), "6");
    EXPECT_EQ(model.data(model.index(0, rcLoss)), QVariant());
    // Openings are counted too: three top rows and one window make 4.
    EXPECT_EQ(model.DataRowCount(), 4);

    attachResults(living, 1163, {600.4, 250.6});
    model.FillRoom(project.get(), living);
    // Three enclosures and the total row, which appears once the room has a result.
    ASSERT_EQ(model.rowCount(), 4);
    const QModelIndex total = model.TotalRowIndex();
    ASSERT_TRUE(total.isValid());
    EXPECT_TRUE(model.IsTotalRow(total));
    // The second line is the same loss in other units: 1163 W divided by 1.163 is 1000 kcal/h.
    EXPECT_EQ(model.data(total).toString(), "<B>1163,0 Вт<BR>1000,0 ккал/час</B>");
    EXPECT_FALSE(model.flags(model.index(total.row(), rcRazmerA)) & Qt::ItemIsEditable);
    // The total row refuses edits here as well as in its flags, since setData can be called
    // without asking for the flags.
    EXPECT_FALSE(model.setData(model.index(total.row(), rcRazmerA), "5"));
    EXPECT_EQ(model.data(model.index(0, rcLoss)).toString(), "600 Вт");
    EXPECT_EQ(model.data(model.index(0, rcLoss), TRoomGridModel::BarValueRole).toInt(), 600);
    // The bars are scaled to the room's loss, not to the largest enclosure, so each shows its
    // share: 600 of 1163.
    EXPECT_EQ(model.data(model.index(0, rcLoss), TRoomGridModel::BarMaximumRole).toInt(), 1163);
    EXPECT_EQ(model.data(model.index(1, rcLoss)).toString(), "251 Вт");

    // The selected enclosure alone, with its openings.
    model.FillEnclosure(project.get(), livingWallN);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 1);
    EXPECT_EQ(model.Room(), living);
}

// An edit overtakes the room's result: its losses show marked as not current until a
// calculation attaches a new result, whichever way the grid shows the room.
TEST_F(RoomGridTest, AnEditMarksTheRoomsLossesNotCurrentUntilCalculated)
{
    TRoomGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.SetProjectChanging(changes.fn());
    QList<TPomeshenie*> edited;
    // The model names the room whose data changed. The page needs this in floor mode, where each
    // row is a different room.
    model.SetEdited([&](TPomeshenie* aRoom) { edited << aRoom; });
    attachResults(living, 1163, {600.4, 250.6});
    model.FillRoom(project.get(), living);

    ASSERT_TRUE(model.setData(model.index(0, rcRazmerA), "7"));
    EXPECT_EQ(edited, QList<TPomeshenie*> {living});
    // The old numbers stay readable, but grey and with a note, so that they are not taken for the
    // result of the changed room.
    EXPECT_EQ(model.data(model.TotalRowIndex()).toString(),
        "<FONT color=\"#808080\"><B>1163,0 Вт<BR>1000,0 ккал/час</B> (не актуально)</FONT>");
    // The enclosure's bar paints its text as it is: words, no mark-up.
    EXPECT_EQ(model.data(model.index(0, rcLoss)).toString(), "600 Вт (не актуально)");
    // Shown again, the old result is still not current.
    model.FillFloor(project.get(), floor1);
    // 1273 is the load from the result of 1163. The mark outlasts a new fill in the other mode, so
    // it does not belong to the rows of one fill.
    EXPECT_EQ(model.data(model.index(0, fcLoss)).toString(), "<FONT color=\"#808080\">1273 Вт (не актуально)</FONT>");

    // A new calculation's result is current.
    attachResults(living, 1263, {700.4, 250.6});
    // The result was attached behind the model's back, and this call tells the model to show the
    // losses anew. The new load is 1263 + 110 = 1373.
    model.RefreshLosses();
    EXPECT_EQ(model.data(model.index(0, fcLoss)).toString(), "<FONT color=\"#FF0000\"><B>1373 Вт</B></FONT>");
    model.FillRoom(project.get(), living);
    EXPECT_EQ(model.data(model.index(0, rcLoss)).toString(), "700 Вт");

    // A floor row's edit names its own room.
    model.FillFloor(project.get(), floor1);
    ASSERT_TRUE(model.setData(model.index(1, fcTemper), "19"));
    EXPECT_EQ(edited.last(), kitchen);
    // The kitchen's edit leaves the living room's losses current: the mark is set per room, not
    // for the whole floor.
    EXPECT_EQ(model.data(model.index(0, fcLoss)).toString(), "<FONT color=\"#FF0000\"><B>1373 Вт</B></FONT>");
}

// A room's first calculation, run by an edit in its grid, brings the total row as a row
// of its own: the grid is not filled anew, so the editors open on its other rows (the
// one Tab opens next) keep their cells.
TEST_F(RoomGridTest, TheFirstResultOfAnEditedRoomAddsItsTotalRowWithoutAReset)
{
    TRoomGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.SetProjectChanging(changes.fn());
    // As the page does: the room calculated again, its losses shown.
    model.SetEdited([&](TPomeshenie* aRoom) {
        // This runs while setData below is still at work, so the model must be able to add its
        // total row in the middle of an edit.
        attachResults(aRoom, 1163, {600.4, 250.6});
        model.RefreshLosses();
    });
    model.FillRoom(project.get(), living);
    ASSERT_FALSE(model.TotalRowIndex().isValid());
    const int rows = model.rowCount();
    // A persistent index follows its row through insertions but becomes invalid when the model is
    // reset. It stands here for an editor open on the second row.
    const QPersistentModelIndex next(model.index(1, rcOrintir));
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    ASSERT_TRUE(model.setData(model.index(0, rcRazmerA), "7"));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.rowCount(), rows + 1);
    ASSERT_TRUE(next.isValid());
    EXPECT_EQ(next.row(), 1);
    // Being valid is not enough: the index must still lead to the same enclosure.
    EXPECT_EQ(model.EnclosureAt(next), living->Ограждения()[1]);
    EXPECT_EQ(model.data(model.TotalRowIndex()).toString(), "<B>1163,0 Вт<BR>1000,0 ккал/час</B>");
}

TEST_F(RoomGridTest, MissingConstructionAndMissingRoAreShownNotChanged)
{
    TRoomGridModel model;
    // Set before the fill, because the fill is what reports the missing construction.
    model.SetMessage([this](const QString& aText) { messages << aText; });
    model.SetProjectChanging(changes.fn());
    livingWallE->SetnOgr(77);
    // A value this small counts as not given, and the warning goes to the row that uses this
    // construction.
    wall->SetRo(0.005);
    model.FillRoom(project.get(), living);
    EXPECT_EQ(model.data(model.index(1, rcKonstr)).toString(), "ОШИБКА! Указано не доступное ограждение.");
    EXPECT_EQ(model.data(model.index(1, rcKonstr), Qt::ToolTipRole).toString(),
        "Такого ограждения больше нет. Выберите другое.");
    EXPECT_TRUE(model.data(model.index(1, rcKonstr), TRoomGridModel::WarningRole).toBool());
    EXPECT_EQ(messages, QStringList {"Используется удаленное ограждение, необходимо выбрать другое."});
    EXPECT_TRUE(model.data(model.index(0, rcKonstr), TRoomGridModel::WarningRole).toBool());
    EXPECT_EQ(model.data(model.index(0, rcKonstr), Qt::ToolTipRole).toString(),
        "Для этого ограждения не указан коэффициент Ro, см. Характеристика ограждений");
    EXPECT_FALSE(model.data(model.index(2, rcKonstr), TRoomGridModel::WarningRole).toBool());
    // Showing the faults must not repair them: no label is pushed and the wall keeps its number
    // 77, so the choice is left to the user.
    EXPECT_TRUE(changes.labels.isEmpty());
    EXPECT_EQ(livingWallE->nOgr(), 77);
}

TEST_F(RoomGridTest, AnOpeningTakesItsWallsOrientationOnceAndUndoably)
{
    TRoomGridModel model;
    model.SetProjectChanging(changes.fn());
    // The wall above this window faces "С". The fill brings the window into line, and since that
    // changes the project it pushes a label first. The change function must therefore be set
    // before the fill.
    livingWindowN->SetOrintir("Ю");
    model.FillRoom(project.get(), living);
    EXPECT_EQ(livingWindowN->Orintir(), "С");
    EXPECT_EQ(changes.labels, QStringList {"Ввод ориентира С для ограждения Окно ПВХ двухкамерное"});
    model.FillRoom(project.get(), living);
    EXPECT_EQ(changes.labels.size(), 1); // nothing changed the second time
    // The opening's orientation follows its wall and is not typed.
    const QModelIndex opening = model.index(0, rcOrintir, model.index(0, 0));
    EXPECT_FALSE(model.flags(opening) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, rcOrintir)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.data(model.index(0, rcOrintir), TRoomGridModel::ChoicesRole).toStringList().size(), 9);
    // The list of choices is read from the project at each request, so the mark works without a
    // new fill.
    project->ТиповойПроект = true;
    EXPECT_EQ(
        model.data(model.index(0, rcOrintir), TRoomGridModel::ChoicesRole).toStringList(), (QStringList {"", "T"}));
}

// ---- The page and its panels ----------------------------------------------------------------

class RoomGridPageTest : public RoomGridTest {
protected:
    RoomGridPageTest()
        : floorPanel(context())
        , roomPanel(context())
        , groundPanel(groundContext())
        , page(pageContext(), floorPanel, roomPanel, groundPanel)
    {
    }
    TFloorOnGroundContext groundContext()
    {
        TFloorOnGroundContext ctx;
        // Copies the common part into the larger context by assigning through the base type. The
        // functions that are special to this context are added afterwards.
        static_cast<TMainFormPageContext&>(ctx) = context();
        ctx.buildTree = [this](TElement* aSelect) { built.push_back(aSelect); };
        return ctx;
    }
    TRoomGridPageContext pageContext()
    {
        TRoomGridPageContext ctx;
        static_cast<TMainFormPageContext&>(ctx) = context();
        // Reads the member when called, so a test sets the next answer after the page is built. An
        // empty line stands for a cancelled choice.
        ctx.chooseRoomForReplace = [this] { return roomLine; };
        ctx.chooseConstructionForReplace = [this](TAllOgragKonstr*, TOgragKonstr::TТипКонстр aKind) {
            // Notes the kind asked for before answering, so cancelled choices are recorded too.
            // The answer is null until a test sets one.
            kinds.push_back(aKind);
            return chosen;
        };
        return ctx;
    }
    std::vector<TElement*> built;
    QString roomLine;
    TOgragKonstr* chosen = nullptr;
    std::vector<TOgragKonstr::TТипКонстр> kinds;
    TFloorPanelLogic floorPanel;
    TRoomPanelLogic roomPanel;
    TFloorOnGroundPanelLogic groundPanel;
    // Declared last because it is built from the three panels: members are created in this order
    // and destroyed in reverse, so the panels exist as long as the page does.
    TRoomGridPageLogic page;
};

TEST_F(RoomGridPageTest, TheSelectionChoosesTheModeAndThePanels)
{
    page.ShowElement(floor1->Element);
    EXPECT_EQ(page.Model().Mode(), TRoomGridModel::TMode::Floor);
    EXPECT_TRUE(page.FloorPanelVisible());
    EXPECT_FALSE(page.RoomPanelsVisible());
    EXPECT_EQ(floorPanel.Floor(), floor1);
    // The panel of the hidden part must hold no room, so that a late edit cannot reach one that is
    // no longer selected.
    EXPECT_EQ(roomPanel.FРедакторПомещение(), nullptr);

    page.ShowElement(kitchen->Element);
    EXPECT_EQ(page.Model().Mode(), TRoomGridModel::TMode::Room);
    EXPECT_TRUE(page.RoomPanelsVisible());
    EXPECT_EQ(roomPanel.FРедакторПомещение(), kitchen);
    EXPECT_EQ(page.Information(), "102 Кухня tв =  18 ");

    // An opening shows its wall and the wall's openings, and the wall's room.
    page.ShowElement(livingWindowN->Element);
    // The grid has one top row, the window's wall, although the window itself was selected.
    EXPECT_EQ(page.Model().rowCount(), 1);
    EXPECT_EQ(page.Model().EnclosureAt(page.Model().index(0, 0)), livingWallN);
    EXPECT_EQ(roomPanel.FРедакторПомещение(), living);

    // Empties the page: no mode, and the room panel lets go of its room.
    page.Refresh();
    EXPECT_EQ(page.Model().Mode(), TRoomGridModel::TMode::None);
    EXPECT_EQ(roomPanel.FРедакторПомещение(), nullptr);
    // Moving through the selection is no edit, so it may not push an undo step.
    EXPECT_TRUE(changes.labels.isEmpty());
}

TEST_F(RoomGridPageTest, TheEllipsisReplacesARoomTypeOrAConstruction)
{
    page.ShowElement(floor1->Element);
    roomLine.clear();
    EXPECT_FALSE(page.EllipsisClick(page.Model().index(1, fcName)));
    roomLine = "Кухня-столовая;19;1;2;";
    ASSERT_TRUE(page.EllipsisClick(page.Model().index(1, fcName)));
    EXPECT_EQ(kitchen->name(), "Кухня-столовая");
    EXPECT_EQ(page.Model().data(page.Model().index(1, fcName)).toString(), "Кухня-столовая");

    page.ShowElement(kitchen->Element);
    // The first opening of the first wall: the inner index is the wall, which serves as the
    // parent.
    const QModelIndex window = page.Model().index(0, rcKonstr, page.Model().index(0, 0));
    EXPECT_FALSE(page.EllipsisClick(window)); // cancelled
    chosen = door;
    ASSERT_TRUE(page.EllipsisClick(window));
    EXPECT_EQ(kitchenWindowN->nOgr(), door->nOgr);
    // Both calls asked for an opening's construction, the cancelled one included, so a window is
    // offered no walls.
    EXPECT_EQ(kinds, (std::vector {TOgragKonstr::TТипКонстр::кнстПроем, TOgragKonstr::TТипКонстр::кнстПроем}));
    EXPECT_EQ(changes.labels.size(), 2);
}

TEST_F(RoomGridPageTest, PanelEditsTakeEffectAtOnceAndBecomeOneUndoStep)
{
    roomPanel.Show(living);
    // The snapshot is taken with the value before the edit.
    double atSnapshot = -1;
    // Also notes the temperature at the moment the label is pushed, which is the state that an
    // undo would bring back.
    TMainFormPageContext ctx = context();
    ctx.projectChanging = [&](const QString& aLabel) {
        changes.labels << aLabel;
        atSnapshot = living->Temper;
    };
    TRoomPanelLogic panel(ctx);
    panel.Show(living);
    EXPECT_EQ(panel.Text(TRoomPanelLogic::TField::Temper), "20");
    // Edit stands for one keystroke: the value is taken at once, but no label is pushed before
    // FinishEdit. The "2" on the way to "22,5" therefore reaches the room yet leaves no undo step.
    panel.Edit(TRoomPanelLogic::TField::Temper, "2");
    EXPECT_EQ(living->Temper, 2);
    panel.Edit(TRoomPanelLogic::TField::Temper, "22,5");
    EXPECT_EQ(living->Temper, 22.5);
    EXPECT_TRUE(changes.labels.isEmpty());
    panel.FinishEdit(TRoomPanelLogic::TField::Temper);
    EXPECT_EQ(changes.labels, QStringList {"Ввод температуры 22,5 для помещения 101 Жилая комната"});
    // The room already held 22.5 while typing, yet the label is pushed with 20 in place.
    // FinishEdit has to put the old value back before the push and the new one after it; otherwise
    // undo would return to the value just typed.
    EXPECT_EQ(atSnapshot, 20);
    EXPECT_EQ(living->Temper, 22.5);

    // An edit that ends where it began, or closer than the grid's threshold, is no
    // change; an edit that ends on a text that is no number is refused and the value
    // before it kept, whatever the keystrokes on the way took.
    panel.Edit(TRoomPanelLogic::TField::Name, "Жилая");
    panel.Edit(TRoomPanelLogic::TField::Name, "Жилая комната");
    panel.FinishEdit(TRoomPanelLogic::TField::Name);
    panel.Edit(TRoomPanelLogic::TField::Temper, "22,504");
    panel.FinishEdit(TRoomPanelLogic::TField::Temper);
    // 22,504 is within 0.01 of the 22.5 before the edit, so that earlier value is restored and
    // neither a label nor a message follows.
    EXPECT_EQ(living->Temper, 22.5);
    const double area = living->PloshPola;
    panel.Edit(TRoomPanelLogic::TField::PloshPola, "4");
    EXPECT_EQ(living->PloshPola, 4);
    panel.Edit(TRoomPanelLogic::TField::PloshPola, "4много");
    EXPECT_EQ(living->PloshPola, 4); // typing on: the value stands
    panel.FinishEdit(TRoomPanelLogic::TField::PloshPola);
    // The refusal goes back to the area before the edit, not to the 4 taken on the way.
    EXPECT_EQ(living->PloshPola, area);
    EXPECT_EQ(panel.Text(TRoomPanelLogic::TField::PloshPola), QString::number(area));
    // The first message of the test: edits that end without a change say nothing.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.back().startsWith("Площадь пола: «4много» — не число")) << messages.back().toStdString();
    // An area below zero is never taken, not even while typing, and is refused.
    for (const char* text : {"-", "-5"}) {
        panel.Edit(TRoomPanelLogic::TField::PloshPola, QString::fromUtf8(text));
        EXPECT_EQ(living->PloshPola, area) << text;
    }
    panel.FinishEdit(TRoomPanelLogic::TField::PloshPola);
    EXPECT_EQ(living->PloshPola, area);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.back(),
        "Площадь пола: «-5» — меньше нуля, оставлено прежнее значение. Введите число 0 или больше, например 20 или "
        "20,5.");
    panel.Edit(TRoomPanelLogic::TField::Nomer, "1-01");
    panel.FinishEdit(TRoomPanelLogic::TField::Nomer);
    // The temperature's label is skipped. The name, the tiny change and both refused areas left no
    // label, so the number's follows it directly, and it quotes the old number.
    EXPECT_EQ(changes.labels.mid(1), (QStringList {"Изменение номера помещения  \"101\""}));

    changes.labels.clear();
    floorPanel.Show(floor2);
    EXPECT_EQ(floorPanel.Text(TFloorPanelLogic::TField::Otmetka), "3");
    floorPanel.Edit(TFloorPanelLogic::TField::Otmetka, "3.3");
    floorPanel.FinishEdit(TFloorPanelLogic::TField::Otmetka);
    floorPanel.Edit(TFloorPanelLogic::TField::Comment, "мансарда");
    floorPanel.FinishEdit(TFloorPanelLogic::TField::Comment);
    const double height = floor2->Height;
    // An empty text is refused like a lone minus, letters or a negative number. All four keep the
    // height and give a message each, which brings the count from 2 to 6.
    for (const char* text : {"", "-", "abc", "-2,5"}) {
        floorPanel.Edit(TFloorPanelLogic::TField::Height, QString::fromUtf8(text));
        floorPanel.FinishEdit(TFloorPanelLogic::TField::Height);
        EXPECT_EQ(floor2->Height, height) << text;
    }
    EXPECT_EQ(messages.size(), 6);
    EXPECT_TRUE(messages.back().startsWith("Высота этажа: «-2,5» — меньше нуля")) << messages.back().toStdString();
    EXPECT_EQ(floor2->Otmetka(), 3.3);
    EXPECT_EQ(floor2->Comment, "мансарда");
    // One label for each field that changed, and none for the four refused heights. The level was
    // typed with a point but is shown with a comma.
    EXPECT_EQ(changes.labels, (QStringList {"Изменение отметки этажа 3,3", "Изменение комментария этажа 2"}));
}

} // namespace
