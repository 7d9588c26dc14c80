// The wizard's parameter grid without its window: what it shows, which cells it writes
// back, the storey-height recompute, the warning rows and the finish gate.
#include <gtest/gtest.h>

#include <memory>

#include "model/passport_data.h"
#include "passport_sp50/master_grid.h"

namespace {

using G = TMasterEnPaspGrid;

// Turns the UTF-8 literals of this test into QStrings, so Cyrillic captions and typed texts
// compare character by character.
QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

class MasterGridTest : public ::testing::Test {
protected:
    // The record is filled first and loaded last, because the grid takes its texts at the load; a
    // test that changes the record afterwards loads it again. Several values, such as 0.8537 and
    // 2740.04, have more decimals than a cell shows, so writing a displayed text back would be
    // noticed.
    void SetUp() override
    {
        record = std::make_shared<TZorvanEnData>();
        set(TValueIndex::enВысотаТиповогоЭтажа, 2.74);
        set(TValueIndex::enСуммаПлощЭтажЗдания, 1000);
        set(TValueIndex::enПлощПолаЖилПомещ, 600);
        set(TValueIndex::enПлощПолаОбщПомещ, 300);
        // The area of the flats goes in through its own setter, and differs from the 600 m² of
        // living rooms so that tests can tell which area was used.
        record->SetПлощадьКвартир(750);
        set(TValueIndex::enОтаплОбъемЗдания, 2740.04);
        set(TValueIndex::enКоэфКомпактн, 0.456);
        set(TValueIndex::enКоэфЭффектРекуператора, 0.8537);
        set(TValueIndex::enКоэфЭффектАвторегОтопл, 0.9);
        // Cells are filled through the setter of their kind: whole numbers for temperature and
        // residents, a string for the building type.
        record->GetFieldValue(TValueIndex::enВнутрТемпература)->SetInteger(20);
        record->GetFieldValue(TValueIndex::enРасчКолЖителей)->SetInteger(12);
        record->GetFieldValue(TValueIndex::enТипЗдания)->SetString(U("Жилые многоквартирные"));
        grid.LoadDataToGrid(record);
    }

    void set(TValueIndex aIndex, double aValue) { record->GetFieldValue(aIndex)->SetDouble(aValue); }
    double value(TValueIndex aIndex) { return record->GetFieldValue(aIndex)->AsDouble(); }

    std::shared_ptr<TZorvanEnData> record;
    G grid;
};

TEST_F(MasterGridTest, RowsHeadingsAndDisplayFormats)
{
    EXPECT_EQ(G::kRowCount, 65);
    QList<int> headings;
    // Flattens each group into two numbers, its heading row and its last row, so that one list
    // comparison covers all the groups. Rows 63 and 64 lie after the last group.
    for (const G::TGroup& g : G::Groups())
        headings << g.heading << g.last;
    EXPECT_EQ(headings, (QList<int> {16, 25, 26, 33, 34, 43, 44, 53, 54, 62}));
    EXPECT_EQ(G::Row(16).caption, U("<B>Коэффициент</B>"));
    EXPECT_EQ(G::Row(64).value, TValueIndex::enПлощВходДверей);
    int bound = 0;
    // Counts the rows tied to a record value. 59 of the 65 are; the others, headings among them,
    // have nothing to write back.
    for (int r = 0; r < G::kRowCount; ++r)
        bound += G::Row(r).value ? 1 : 0;
    EXPECT_EQ(bound, 59);

    // Decimals depend on the row: 2.74 shows one, 0.8537 three and 0.456 two, while whole numbers
    // and strings appear unchanged.
    EXPECT_EQ(grid.Text(8), U("2,7"));
    EXPECT_EQ(grid.Text(17), U("0,854"));
    EXPECT_EQ(grid.Text(42), U("0,46"));
    EXPECT_EQ(grid.Text(5), U("12"));
    EXPECT_EQ(grid.Text(1), U("Жилые многоквартирные"));
}

TEST_F(MasterGridTest, OkWithoutEditsLeavesEveryValueAsItWas)
{
    TZorvanEnData before;
    for (int i = 0; i < kValueIndexCount; ++i) {
        const auto index = static_cast<TValueIndex>(i);
        // Copies the values into a second record, since the first one is about to be written to
        // and could not serve as its own reference.
        before.GetFieldValue(index)->SetValue(record->GetFieldValue(index)->GetValue());
    }
    // An empty string means success throughout the grid; otherwise the returned text is the reason
    // for a refusal. Writing back 2,7 for the untouched storey height would turn 2.74 into 2.7, so
    // unchanged rows must be skipped.
    ASSERT_EQ(grid.LoadGridToData(*record), QString());
    for (int i = 0; i < kValueIndexCount; ++i) {
        const auto index = static_cast<TValueIndex>(i);
        EXPECT_EQ(record->GetFieldValue(index)->GetValue(), before.GetFieldValue(index)->GetValue()) << "cell " << i;
    }
}

TEST_F(MasterGridTest, StoreyHeightRecomputesTheFourVolumes)
{
    // The fourth area is set to 0 and the grid loaded again, giving 0 · 3 = 0 for the last volume
    // beside 1000 · 3, 600 · 3 and 300 · 3.
    record->GetFieldValue(TValueIndex::enПлощадьПолаЛЛУ)->SetDouble(0);
    grid.LoadDataToGrid(record);
    ASSERT_EQ(grid.SetText(G::kRowВысотаЭтажа, U("3")), QString());
    EXPECT_EQ(grid.Text(35), U("3000"));
    EXPECT_EQ(grid.Text(36), U("1800"));
    EXPECT_EQ(grid.Text(37), U("900"));
    EXPECT_EQ(grid.Text(38), U("0"));
    // Volumes recomputed from the height have to be written like typed ones, although the user
    // edited a single row.
    ASSERT_EQ(grid.LoadGridToData(*record), QString());
    EXPECT_EQ(value(TValueIndex::enВысотаТиповогоЭтажа), 3);
    EXPECT_EQ(value(TValueIndex::enОтаплОбъемЗдания), 3000);
    EXPECT_EQ(value(TValueIndex::enОтаплОбъемЖилойЧасти), 1800);

    // A cleared area leaves the volumes as they are.
    G other;
    other.LoadDataToGrid(record);
    ASSERT_EQ(other.SetText(40, QString()), QString());
    // With all areas present this would give 1000 · 2.5 = 2500. The emptied area blocks the
    // recompute, and the 3000 from the first part stays.
    ASSERT_EQ(other.SetText(G::kRowВысотаЭтажа, U("2,5")), QString());
    EXPECT_EQ(other.Text(35), U("3000"));
}

TEST_F(MasterGridTest, TypedResidentsGiveTheOccupancyOfTheFlatsArea)
{
    // 750 m² of flats (600 of them living rooms): 25 residents have 30 m² each; a rejected
    // count changes nothing.
    ASSERT_EQ(grid.SetText(G::kRowЖители, U("25")), QString());
    // 750 / 25 = 30. Dividing the living rooms instead would show 600 / 25 = 24.
    EXPECT_EQ(grid.Text(G::kRowЗаселенность), U("30"));
    // The refusal has to come before the occupancy is touched; otherwise a division by 0 residents
    // would reach the next row.
    EXPECT_NE(grid.SetText(G::kRowЖители, U("0")), QString());
    EXPECT_EQ(grid.Text(G::kRowЗаселенность), U("30"));
    ASSERT_EQ(grid.LoadGridToData(*record), QString());
    EXPECT_EQ(value(TValueIndex::enРасчЗаселКвартир), 30);
    EXPECT_EQ(record->GetFieldValue(TValueIndex::enРасчКолЖителей)->AsInteger(), 25);

    // Typing the number the wizard proposed takes effect too: 750 / 12 = 62,5.
    G again;
    // The first part stored 25 in the shared record, so the original 12 is put back before
    // loading.
    record->GetFieldValue(TValueIndex::enРасчКолЖителей)->SetInteger(12);
    again.LoadDataToGrid(record);
    // The same text still counts as an edit: a shortcut that ignores equal input would leave the
    // occupancy uncomputed.
    ASSERT_EQ(again.SetText(G::kRowЖители, U("12")), QString());
    EXPECT_EQ(again.Text(G::kRowЗаселенность), U("62,5"));
    ASSERT_EQ(again.LoadGridToData(*record), QString());
    EXPECT_DOUBLE_EQ(value(TValueIndex::enРасчЗаселКвартир), 62.5);
}

TEST_F(MasterGridTest, InnerTemperatureRoundsHalfToEven)
{
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"20,6", 21}, {"20,5", 20}, {"21.5", 22}, {"-0,5", 0}};
    for (const auto& c : cases) {
        G g;
        g.LoadDataToGrid(record);
        // Comma and point are both accepted as decimal separators. Ties go to the even neighbour,
        // so 20,5 drops to 20 while 21.5 climbs to 22, and −0,5 becomes 0.
        ASSERT_EQ(g.SetText(G::kRowВнутрТемпература, U(c.typed)), QString()) << c.typed;
        ASSERT_EQ(g.LoadGridToData(*record), QString());
        EXPECT_EQ(record->GetFieldValue(TValueIndex::enВнутрТемпература)->AsInteger(), c.stored) << c.typed;
    }
}

TEST_F(MasterGridTest, AClearedCellKeepsTheRecordValue)
{
    // Clearing is a valid edit and shows as empty, but it means "no new value", not zero, when the
    // grid is written back.
    ASSERT_EQ(grid.SetText(17, QString()), QString());
    EXPECT_EQ(grid.Text(17), QString());
    // A second row is edited in the same pass, so skipping the cleared cell must not stop the
    // remaining rows from being written.
    ASSERT_EQ(grid.SetText(1, U("Общественные, кроме перечисленных")), QString());
    ASSERT_EQ(grid.LoadGridToData(*record), QString());
    EXPECT_EQ(value(TValueIndex::enКоэфЭффектРекуператора), 0.8537);
    EXPECT_EQ(record->GetFieldValue(TValueIndex::enТипЗдания)->AsString(), U("Общественные, кроме перечисленных"));
}

TEST_F(MasterGridTest, WarningRowsAndTheFinishGate)
{
    EXPECT_TRUE(grid.CanFinish());
    // The value is accepted and flagged, not refused: a warning leaves the row editable and holds
    // back just the finish.
    ASSERT_EQ(grid.SetText(35, U("0.05")), QString());
    EXPECT_TRUE(grid.IsWarning(35));
    EXPECT_FALSE(grid.IsWarning(36));
    EXPECT_FALSE(grid.CanFinish());
    // Removes the first warning, so that the next failure of the gate can come from row 42 alone.
    ASSERT_EQ(grid.SetText(35, U("0,1")), QString());
    EXPECT_TRUE(grid.CanFinish()) << "0.1 itself is enough";
    ASSERT_EQ(grid.SetText(42, QString()), QString());
    EXPECT_TRUE(grid.IsWarning(42)) << "an empty compactness reads as 0";
    EXPECT_FALSE(grid.CanFinish());

    // The model is built on the edited grid and must report its present warnings, with the
    // neighbouring row 43 left unmarked.
    TMasterEnPaspGridModel model(grid);
    EXPECT_TRUE(model.data(model.index(42, 2), TMasterEnPaspGridModel::WarningRole).toBool());
    EXPECT_FALSE(model.data(model.index(43, 2), TMasterEnPaspGridModel::WarningRole).toBool());
}

TEST_F(MasterGridTest, BoundsAndTextsThatAreNoNumbers)
{
    const struct {
        int row;
        const char* typed;
        // Whether SetText must accept the text. The pairs lie next to the limits, which are
        // inclusive: 168 hours pass and 168,5 do not, 100 passes and 100,01 does not. Counts of
        // residents and flats must be whole.
        bool taken;
    } cases[] = {
        {G::kRowЧасыВентиляции, "168", true},
        {G::kRowЧасыВентиляции, "168,5", false},
        {G::kRowЧасыВентиляции, "0", true},
        {G::kRowЖители, "0", false},
        {G::kRowЖители, "2,5", false},
        {12, "0", true},
        {6, "0,05", false},
        {42, "100", true},
        {42, "100,01", false},
        {27, "-99", true},
        {27, "201", false},
        {8, "abc", false},
        {G::kRowКвартиры, "12", true},
        {G::kRowКвартиры, "1,5", false},
    };
    for (const auto& c : cases) {
        // A new grid for each case, since an accepted text would otherwise still be there when the
        // next one is tried on the same row.
        G g;
        g.LoadDataToGrid(record);
        const QString why = g.SetText(c.row, U(c.typed));
        EXPECT_EQ(why.isEmpty(), c.taken) << c.row << " " << c.typed << " " << why.toStdString();
        if (!c.taken) {
            // A refused text must not mark the row as edited, or the write-back would treat it as
            // input.
            EXPECT_FALSE(g.IsChanged(c.row));
        }
    }
}

TEST_F(MasterGridTest, PickersAndLists)
{
    EXPECT_EQ(G::PickerChoices(G::TEditor::PickerC).size(), 6);
    EXPECT_EQ(G::PickerChoices(G::TEditor::PickerD).size(), 4);
    EXPECT_EQ(G::PickerChoices(G::TEditor::PickerD)[2].caption, U("1,07"));
    EXPECT_EQ(G::Row(23).editor, G::TEditor::PickerC);
    EXPECT_EQ(G::Row(24).editor, G::TEditor::PickerD);
    EXPECT_EQ(G::ListItems(G::TEditor::ListA).size(), 7);
    EXPECT_EQ(G::ListItems(G::TEditor::ListB).size(), 4);

    // A picker choice enters as its caption, through the same SetText as typed input, and has to
    // arrive in the record as the number 0.85 in place of the earlier 0.9.
    ASSERT_EQ(grid.SetText(23, G::PickerChoices(G::TEditor::PickerC)[2].caption), QString());
    ASSERT_EQ(grid.LoadGridToData(*record), QString());
    EXPECT_EQ(value(TValueIndex::enКоэфЭффектАвторегОтопл), 0.85);
}

// "Конструктивное решение" is asked on step 1 from the list of schemes, whose last item
// has a Latin "a". A record shows what it holds, either spelling of that item read as
// the item; nothing is written unless another scheme is chosen.
TEST_F(MasterGridTest, StructuralSchemeIsAskedAndWrittenOnlyWhenChosen)
{
    const G::TRowSpec& row = G::Row(G::kRowКонструктивноеРешение);
    EXPECT_EQ(row.caption, U("Конструктивное решение"));
    EXPECT_EQ(row.value, TValueIndex::enКонструктивноеРешение);
    EXPECT_EQ(row.editor, G::TEditor::ListScheme);
    EXPECT_LT(G::kRowКонструктивноеРешение, G::kRowГеометрия) << "step 1";
    // The Latin letter is joined in separately because the two spellings look identical on screen;
    // in one literal the difference would be invisible.
    const QString latin = U("Карк") + QLatin1Char('a') + U("сное");
    const QString cyrillic = U("Каркасное");
    // If the two spellings were equal, the checks below would pass without proving anything about
    // them.
    ASSERT_NE(latin, cyrillic);
    EXPECT_EQ(G::ListItems(G::TEditor::ListScheme),
        (QStringList {U("Кирпичное"), U("Крупнопанельное"), U("Железобетонное"), U("Многослойное"), latin}));

    // Reads the record anew at each call, so it reflects the latest write and not the state when
    // it was defined.
    const auto stored = [this] { return record->GetFieldValue(TValueIndex::enКонструктивноеРешение)->AsString(); };
    // A new record shows its default and keeps it through OK.
    ASSERT_EQ(stored(), cyrillic);
    EXPECT_EQ(grid.Text(G::kRowКонструктивноеРешение), cyrillic);
    for (const QString& spelling : {latin, cyrillic})
        EXPECT_EQ(G::ListIndex(G::TEditor::ListScheme, spelling), 4) << spelling.toStdString();
    // A scheme outside the list has no position, and −1 keeps it from being taken for one of the
    // items.
    EXPECT_EQ(G::ListIndex(G::TEditor::ListScheme, U("Деревянное")), -1);

    const struct {
        // The text held at first, the item chosen, and the text expected after OK. A null pick
        // stands for a user who leaves the row alone.
        QString held, picked, written;
    } cases[] = {
        {cyrillic, latin, cyrillic}, // the same item picked: the record's spelling kept
        {cyrillic, U("Кирпичное"), U("Кирпичное")}, {latin, cyrillic, latin}, // a file with the Latin "a" keeps it
        {U("Многослойное"), latin, latin},
        {U("Деревянное"), QString(), U("Деревянное")}, // a text no item names, untouched
    };
    for (const auto& c : cases) {
        record->GetFieldValue(TValueIndex::enКонструктивноеРешение)->SetString(c.held);
        G g;
        g.LoadDataToGrid(record);
        // The row shows the stored spelling itself; replacing it with the list's item at load
        // would already alter what the user sees.
        EXPECT_EQ(g.Text(G::kRowКонструктивноеРешение), c.held);
        // Tests for null and not for empty, because an empty text would be an edit that clears the
        // row.
        if (!c.picked.isNull()) {
            ASSERT_EQ(g.SetText(G::kRowКонструктивноеРешение, c.picked), QString());
        }
        ASSERT_EQ(g.LoadGridToData(*record), QString());
        // Picking the other spelling of the held item is no change: both have index 4, so the
        // record keeps its own letters. From "Многослойное", index 3, the choice is real and the
        // item's Latin spelling is stored.
        EXPECT_EQ(stored(), c.written) << c.held.toStdString() << " / " << c.picked.toStdString();
    }
}

} // namespace
