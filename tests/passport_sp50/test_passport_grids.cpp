// The nine grids of the passport window without the window: rows with and without
// construction summaries, the red design characteristic, write-back of edited cells
// only, and the protocol pages.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <memory>

#include "model/adapters.h"
#include "model/constructions.h"
#include "model/passport_data.h"
#include "model/protocol.h"
#include "passport_sp50/passport_catalogues.h"
#include "passport_sp50/passport_grids.h"

namespace {

using Gs = TEnPaspGrids;
using V = TValueIndex;

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// The name, designation and area travel in the plain struct that the wrapper is built from, while
// the Ro value is set on the finished wrapper.
std::shared_ptr<IМодифКонструция> Constr(const char* aName, const char* aDesignation, double aArea, double aRo)
{
    TМодифКонструция c;
    c.Наименование = U(aName);
    c.Обозначение = U(aDesignation);
    c.ПлощадьРабочая = aArea;
    auto result = std::make_shared<TМодифКонструцияIntf>(c);
    result->SetRo(aRo);
    return result;
}

class PassportGridsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        record = std::make_shared<TZorvanEnData>();
        set(V::enГСОП, 5027.4);
        set(V::enКоэфКомпактн, 0.456);
        set(V::enПлощОстеклС, 12.345);
        set(V::enУдельРасхТеплЭнергииЗаОтопПериод, 123.456);
        set(V::enУделТеплозащХарактЗданияНорм, 0.30);
        set(V::enУделТеплозащХарактЗдания, 0.35);
        // The indoor temperature is an integer field, so it is set and read back through the
        // integer accessors and not through set() and value().
        record->GetFieldValue(V::enВнутрТемпература)->SetInteger(20);
        record->GetFieldValue(V::enКлассЭнергоСбер)->SetString(U("А++"));
        // The angle brackets are deliberate: they show whether user text is escaped before it
        // reaches a rich-text cell.
        record->GetFieldValue(V::enАдресЗдания)->SetString(U("ул. <Садовая>, 1"));
    }

    // Call this before LoadDataToGrid, because the construction rows are laid out while loading.
    // The name list holds wall, window and door; the Ro list leaves out the wall, so its element 0
    // is the window and element 1 the door.
    void WithConstructions()
    {
        auto byName = std::make_shared<TМодифКонструцияЛистIntf>();
        byName->Добавить(Constr("Стена Наружная", "ст", 500.123, 3.1));
        byName->Добавить(Constr("Окно", "ок", 80, 0.54));
        byName->Добавить(Constr("Дверь", "дв", 4, 0.8));
        record->SetВсеКонстрСортПоИмени(byName);
        auto byRo = std::make_shared<TМодифКонструцияЛистIntf>();
        byRo->Добавить(byName->GetЭлемент(1));
        byRo->Добавить(byName->GetЭлемент(2));
        record->SetВсеКонстрСортПоRo(byRo);
    }

    void set(V aIndex, double aValue) { record->GetFieldValue(aIndex)->SetDouble(aValue); }
    double value(V aIndex) { return record->GetFieldValue(aIndex)->AsDouble(); }

    std::shared_ptr<TZorvanEnData> record;
    Gs grids;
};

// Each summary adds one row to its grid: three by name turn 19 geometry rows into 22, and two by
// Ro turn 3 heat rows into 5.
TEST_F(PassportGridsTest, RowCountsWithAndWithoutConstructionSummaries)
{
    grids.LoadDataToGrid(record);
    EXPECT_EQ(grids.Grid(Gs::grdGeomPokaz).RowCount(), 19);
    EXPECT_EQ(grids.Grid(Gs::grdPokTepl).RowCount(), 3);
    // Without summaries the glazing caption sits in row 10 and the eight compass directions follow
    // in rows 11 to 18. Three construction rows later push the same block down to rows 13 to 21.
    EXPECT_EQ(grids.Grid(Gs::grdGeomPokaz).Cell(10, 1).text, U(" окон по сторонам света"));
    EXPECT_EQ(grids.Grid(Gs::grdGeomPokaz).Cell(11, 1).text, U("    С"));
    EXPECT_EQ(grids.Grid(Gs::grdGeomPokaz).Cell(18, 1).text, U("    СЗ"));
    const struct {
        int grid, rows;
    } fixed[] = {{Gs::grdObshDan, 12}, {Gs::grdRasUsl, 10}, {Gs::grdPokazVspom, 6}, {Gs::grdUdelHar, 6},
        {Gs::grdKof, 4}, {Gs::grdKomplPokaz, 7}, {Gs::grdEnNagrZdan, 6}};
    for (const auto& f : fixed)
        EXPECT_EQ(grids.Grid(f.grid).RowCount(), f.rows) << grids.Grid(f.grid).name.toStdString();

    WithConstructions();
    grids.LoadDataToGrid(record);
    const TEnPaspGrid& geom = grids.Grid(Gs::grdGeomPokaz);
    ASSERT_EQ(geom.RowCount(), 22);
    // The geometry grid shows construction names indented and in lower case; the heat grid below
    // keeps the spelling of the summary.
    EXPECT_EQ(geom.Cell(10, 1).text, U("    стена наружная"));
    EXPECT_EQ(geom.Cell(11, 1).text, U("    окно"));
    EXPECT_EQ(geom.Cell(12, 1).text, U("    дверь"));
    EXPECT_EQ(geom.Cell(10, 2).text, U("<P align=\"center\">А <sub>ст</sub></P>"));
    // Construction areas are cut to two decimals, 500.123 giving "500,12", whereas the glazing
    // area in row 14 keeps its third decimal.
    EXPECT_EQ(geom.Cell(10, 3).text, U("500,12"));
    EXPECT_EQ(geom.Cell(13, 1).text, U(" окон по сторонам света"));
    EXPECT_EQ(geom.Cell(14, 1).text, U("    С"));
    EXPECT_EQ(geom.Cell(14, 3).text, U("12,345"));
    EXPECT_EQ(geom.Cell(21, 1).text, U("    СЗ"));
    EXPECT_EQ(grids.Grid(Gs::grdPokTepl).RowCount(), 5);
    // Rows 0 to 2 are fixed, so row 3 is element 0 of the Ro list.
    EXPECT_EQ(grids.Grid(Gs::grdPokTepl).Cell(3, 1).text, U("Окно"));
    EXPECT_EQ(grids.Grid(Gs::grdPokTepl).Cell(3, 4).text, U("0,54"));
}

// The window numbers its rows as the printed appendix does (it showed 29–35 where the
// appendix prints 27–33): a row the appendix prints has its number, a row it does not
// print has none; the specific consumption has the one unit the appendix prints.
TEST_F(PassportGridsTest, RowNumbersAreThoseOfThePrintedAppendix)
{
    QFile file(QStringLiteral(ZORVAN_SOURCE_BASE_DIR) + U("/Приложение Д СП.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Captions in the window and the appendix differ in markup, spacing, case and the word "для ",
    // so both sides are reduced to the same 40-character key before they are compared.
    const auto key = [](QString caption) {
        caption.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        caption = caption.simplified().toLower();
        caption.remove(U("для "));
        return caption.left(40);
    };
    QHash<QString, QString> printed; // caption → number
    // Matches only a table row that starts with a centred number followed by a caption cell free
    // of inner tags.
    static const QRegularExpression kRow(QStringLiteral(R"(<tr><td align="center">(\d+)</td><td>([^<]+)</td>)"));
    for (auto it = kRow.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        printed.insert(key(m.captured(2)), m.captured(1));
    }
    // Stops the test if the page's markup no longer fits the pattern or two captions shrink to one
    // key; with an incomplete table, the comparison below would judge rows against the wrong set.
    ASSERT_EQ(printed.size(), 33);

    grids.LoadDataToGrid(record);
    QStringList shown;
    for (int id = 0; id < Gs::kGridCount; ++id) {
        const TEnPaspGrid& grid = grids.Grid(id);
        if (grid.ColumnCount() < 3)
            continue;
        for (int r = 0; r < grid.RowCount(); ++r) {
            const QString number = grid.Cell(r, 0).text;
            const QString caption = key(grid.Cell(r, 1).text);
            if (printed.contains(caption)) {
                // The window puts a full stop after the number, so a printed "27" must appear as
                // "27.".
                EXPECT_EQ(number, printed.value(caption) + U(".")) << caption.toStdString();
                shown << number;
            } else {
                // An unprinted row may hold other text in its first column, but not digits
                // followed by a full stop.
                EXPECT_FALSE(QRegularExpression(QStringLiteral(R"(^\d+\.$)")).match(number).hasMatch())
                    << number.toStdString() << " " << caption.toStdString() << " is not printed";
            }
        }
    }
    // Guards against captions drifting apart: a renamed row without a number would slip through
    // the branch above unnoticed, but it would lower this count.
    EXPECT_EQ(shown.size(), 29) << shown.join(U(" ")).toStdString();
    EXPECT_TRUE(shown.contains(U("27.")));
    EXPECT_TRUE(shown.contains(U("33.")));

    const TEnPaspGrid& loads = grids.Grid(Gs::grdEnNagrZdan);
    int specific = 0;
    while (specific < loads.RowCount() && loads.Cell(specific, 0).text != U("31."))
        ++specific;
    // The search ends at RowCount() when no row is numbered "31.", and reading a cell there would
    // be out of range.
    ASSERT_LT(specific, loads.RowCount());
    EXPECT_EQ(loads.Cell(specific, 3).text, U("<P align=\"center\">кВт х ч/(м<sup>2</sup> х год)</P>"));
}

TEST_F(PassportGridsTest, ValuesShownInTheirFormats)
{
    grids.LoadDataToGrid(record);
    // The stored 5027.4 is shown without decimals, and the decimal separator in the cells is a
    // comma, as in "0,46" for 0.456.
    EXPECT_EQ(grids.Grid(Gs::grdRasUsl).Cell(6, 4).text, U("5027")); // "0"
    EXPECT_EQ(grids.Grid(Gs::grdRasUsl).Cell(7, 4).text, U("20")); // general number
    EXPECT_EQ(grids.Grid(Gs::grdGeomPokaz).Cell(7, 3).text, U("0,46")); // "0.##"
    EXPECT_EQ(grids.Grid(Gs::grdEnNagrZdan).Cell(3, 4).text, U("123"));
    EXPECT_EQ(grids.Grid(Gs::grdKomplPokaz).Cell(5, 3).text, U("А++"));
    // The user's text reaches the rich-text cell escaped.
    TEnPaspGridModel model(grids.Grid(Gs::grdObshDan));
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), U("ул. &lt;Садовая&gt;, 1"));
}

TEST_F(PassportGridsTest, DesignCharacteristicRedOnlyAboveItsNorm)
{
    // The comparison is strict: a design value equal to the norm, 0.30 against 0.30, stays black.
    const struct {
        double norm, design;
        bool red;
    } cases[] = {{0.30, 0.35, true}, {0.30, 0.30, false}, {0.30, 0.25, false}};
    for (const auto& c : cases) {
        set(V::enУделТеплозащХарактЗданияНорм, c.norm);
        set(V::enУделТеплозащХарактЗдания, c.design);
        grids.LoadDataToGrid(record);
        TEnPaspGridModel model(grids.Grid(Gs::grdUdelHar));
        EXPECT_EQ(model.data(model.index(2, 4), TEnPaspGridModel::RedRole).toBool(), c.red) << c.design;
        EXPECT_FALSE(model.data(model.index(3, 4), TEnPaspGridModel::RedRole).toBool());
    }
    // An edit of the norm redraws the design value.
    TEnPaspGridModel model(grids.Grid(Gs::grdUdelHar));
    // The last case left a design value of 0.25 under a norm of 0.30. Lowering the norm cell to
    // 0.2 makes 0.25 exceed it, so the colour must follow the edited cell before anything is
    // written back to the record.
    ASSERT_TRUE(model.setData(model.index(2, 3), U("0,2")));
    EXPECT_TRUE(model.data(model.index(2, 4), TEnPaspGridModel::RedRole).toBool());
}

TEST_F(PassportGridsTest, CloseWithoutEditsChangesNothing)
{
    WithConstructions();
    grids.LoadDataToGrid(record);
    // Taken before the write-back, since closing without edits must not touch the filling date
    // either.
    const QDateTime date = record->GetДатаЗаполнения();
    EXPECT_TRUE(grids.LoadGridToData(*record).isEmpty());
    EXPECT_DOUBLE_EQ(value(V::enГСОП), 5027.4);
    EXPECT_DOUBLE_EQ(value(V::enКоэфКомпактн), 0.456);
    EXPECT_DOUBLE_EQ(value(V::enПлощОстеклС), 12.345);
    EXPECT_DOUBLE_EQ(value(V::enУдельРасхТеплЭнергииЗаОтопПериод), 123.456);
    EXPECT_DOUBLE_EQ(record->GetВсеКонстрСортПоИмени()->GetЭлемент(0)->GetПлощадьРабочая(), 500.123);
    EXPECT_EQ(record->GetДатаЗаполнения(), date);
}

TEST_F(PassportGridsTest, EditedCellsAreWrittenBack)
{
    WithConstructions();
    grids.LoadDataToGrid(record);
    TEnPaspGridModel kompl(grids.Grid(Gs::grdKomplPokaz));
    ASSERT_TRUE(kompl.setData(kompl.index(5, 3), U("B+")));
    TEnPaspGridModel rasUsl(grids.Grid(Gs::grdRasUsl));
    ASSERT_TRUE(rasUsl.setData(rasUsl.index(7, 4), U("21")));
    // Both a decimal point and a decimal comma are accepted in typed numbers, as "-3.5" here and
    // "510,5" below show.
    ASSERT_TRUE(rasUsl.setData(rasUsl.index(4, 4), U("-3.5")));
    TEnPaspGridModel geom(grids.Grid(Gs::grdGeomPokaz));
    ASSERT_TRUE(geom.setData(geom.index(10, 3), U("510,5")));
    // With three construction rows north is row 14, so row 15 is north-east; column 4 takes the
    // actual value, column 3 the one shown in the other tests.
    ASSERT_TRUE(geom.setData(geom.index(15, 4), U("7,25")));
    TEnPaspGridModel tepl(grids.Grid(Gs::grdPokTepl));
    // Row 4 follows the three fixed rows and the window, so this edit belongs to element 1 of the
    // Ro list, the door.
    ASSERT_TRUE(tepl.setData(tepl.index(4, 3), U("1,1")));
    ASSERT_TRUE(grids.IsChanged());
    EXPECT_TRUE(grids.LoadGridToData(*record).isEmpty());
    EXPECT_EQ(record->GetFieldValue(V::enКлассЭнергоСбер)->AsString(), U("B+"));
    EXPECT_EQ(record->GetFieldValue(V::enВнутрТемпература)->AsInteger(), 21);
    EXPECT_DOUBLE_EQ(value(V::enСредняяТемпОтопитПериода), -3.5);
    EXPECT_DOUBLE_EQ(record->GetВсеКонстрСортПоИмени()->GetЭлемент(0)->GetПлощадьРабочая(), 510.5);
    EXPECT_DOUBLE_EQ(value(V::enПлощОстеклСВФакт), 7.25);
    EXPECT_DOUBLE_EQ(record->GetВсеКонстрСортПоRo()->GetЭлемент(1)->GetRoНормир(), 1.1);
    EXPECT_DOUBLE_EQ(value(V::enГСОП), 5027.4); // untouched
    // Writing back clears the changed state, so the edits do not count as pending a second time.
    EXPECT_FALSE(grids.IsChanged());
}

// The structural scheme's list is the wizard's; the scheme the record holds picked again
// (its item spelt with the other "a") leaves the record as it was.
TEST_F(PassportGridsTest, StructuralSchemeListIsTheWizardsAndKeepsTheRecordsSpelling)
{
    grids.LoadDataToGrid(record);
    TEnPaspGridModel general(grids.Grid(Gs::grdObshDan));
    const QModelIndex scheme = general.index(11, 1);
    EXPECT_EQ(general.index(11, 0).data().toString(), U("Конструктивное решение"));
    const QStringList items = scheme.data(TEnPaspGridModel::ItemsRole).toStringList();
    EXPECT_EQ(items, QStringList(TКонструктивноеРешениеЛист()));
    ASSERT_EQ(items.size(), 5);
    const QString held = record->GetFieldValue(V::enКонструктивноеРешение)->AsString();
    // Without a difference in spelling the next step would prove nothing, as picking an identical
    // text could not alter the record anyway.
    ASSERT_NE(items.last(), held);
    // The model accepts the choice and returns true, yet it must not count as an edit.
    ASSERT_TRUE(general.setData(scheme, items.last()));
    EXPECT_FALSE(grids.IsChanged());
    EXPECT_EQ(record->GetFieldValue(V::enКонструктивноеРешение)->AsString(), held);
    ASSERT_TRUE(general.setData(scheme, items.first()));
    EXPECT_TRUE(grids.LoadGridToData(*record).isEmpty());
    EXPECT_EQ(record->GetFieldValue(V::enКонструктивноеРешение)->AsString(), U("Кирпичное"));
}

TEST_F(PassportGridsTest, RefusedValuesAndGlazingWithoutSummaries)
{
    grids.LoadDataToGrid(record);
    TEnPaspGridModel rasUsl(grids.Grid(Gs::grdRasUsl));
    // In turn: not a number, empty, out of range, and a fraction for an integer field.
    const char* refused[] = {"abc", "", "150", "20,5"};
    for (const char* text : refused) {
        EXPECT_FALSE(rasUsl.setData(rasUsl.index(7, 4), U(text))) << text;
        EXPECT_FALSE(rasUsl.LastError().isEmpty());
    }
    EXPECT_FALSE(rasUsl.setData(rasUsl.index(7, 1), U("x"))); // a caption
    EXPECT_FALSE(rasUsl.flags(rasUsl.index(7, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(rasUsl.flags(rasUsl.index(7, 4)) & Qt::ItemIsEditable);
    // Without the name-sorted list the glazing rows are not written back.
    TEnPaspGridModel geom(grids.Grid(Gs::grdGeomPokaz));
    // No summaries are loaded, so row 11 is the north glazing. The cell itself accepts 99; it is
    // the record that must keep 12.345.
    ASSERT_TRUE(geom.setData(geom.index(11, 3), U("99")));
    EXPECT_TRUE(grids.LoadGridToData(*record).isEmpty());
    EXPECT_DOUBLE_EQ(value(V::enПлощОстеклС), 12.345);
}

TEST(PassportGridsProtocol, OnePagePerKindWithLines)
{
    auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    EXPECT_TRUE(Gs::ProtocolPages(nullptr).isEmpty());
    EXPECT_TRUE(Gs::ProtocolPages(protocol).isEmpty());
    // The summary is filled before the calculation, yet its page comes second below: pages follow
    // a fixed order of kinds, not the order of writing.
    protocol->GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип::тпрИтог)->AddToProtocol(U("<B>Итог</B><BR>2"));
    protocol->GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип::тпрРасчет)->AddToProtocol(U("a"));
    // Asking for a kind's sink without adding a line must not produce a page.
    protocol->GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип::тпрПлощадьПола); // empty: no page
    const QList<Gs::TProtocolPage> pages = Gs::ProtocolPages(protocol);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].title, U("Расчёт"));
    EXPECT_EQ(pages[1].title, U("Итоги"));
    // The bold tags are dropped and <BR> becomes a line break inside the same entry, so one added
    // text remains one list item.
    EXPECT_EQ(pages[1].lines, QStringList {U("Итог\r\n2")});
}

} // namespace
