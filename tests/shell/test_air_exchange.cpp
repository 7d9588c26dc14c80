// The air-exchange table: volumes and flows worked out from the table's own texts,
// the floor headers left alone, the cells a user types into, the tree the window
// shows, the report's cross table and the command that fills the rates of the rooms.
#include <gtest/gtest.h>

#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/report/report_source.h"
#include "shell/air_exchange.h"
#include "shell/air_exchange_report.h"
#include "shell/app_settings.h"
#include "shell/main_form_fixture.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

const QString kHeader
    = QStringLiteral("этаж №<FONT color=\"#FF0000\">1</FONT> Отметка <FONT color=\"#FF0000\">0,00</FONT>");

// A room row: number, name, height, area, supply and exhaust rates.
TKratnRow Room(const QString& aName, const QString& aHeight, const QString& aArea, const QString& aSupply = "1,0",
    const QString& aExhaust = "1,0")
{
    TKratnRow row;
    row.cells = {QStringLiteral("101"), aName, aHeight, aArea, aSupply, aExhaust};
    return row;
}

TKratnRow Header(const QString& aText = kHeader)
{
    TKratnRow row;
    row.header = true;
    row.cells = {aText};
    return row;
}

TEST(AirExchangeTable, VolumesAndFlows)
{
    struct Case {
        const char* what;
        QString height, area, supply, exhaust;
        QString volume, supplyFlow, exhaustFlow;
    };
    const std::vector<Case> cases = {
        {"the rates multiply the volume in whole cubic metres", "3,0", "20,5", "2,0", "1,5", "62", "124", "93"},
        {"0.9 shows as 1, which is not above 1: no flows", "0,3", "3,0", "2,0", "2,0", "1", "", ""},
        {"an empty or unreadable rate counts as 1", "3,0", "10,0", "", "abc", "30", "30", "30"},
        {"a point is a decimal separator too", "2.5", "4.2", "0,5", "3", "11", "6", "33"},
        {"a zero rate gives no air", "3,0", "10,0", "0,0", "2,0", "30", "0", "60"},
        {"an empty room has no volume", "3,0", "0,0", "2,0", "2,0", "0", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKratnTable table({Header(), Room("Кухня t=20", c.height, c.area, c.supply, c.exhaust)});
        table.Calculate();
        EXPECT_EQ(table.Cell(1, TKratnTable::colVolume), c.volume);
        EXPECT_EQ(table.Cell(1, TKratnTable::colSupply), c.supplyFlow);
        EXPECT_EQ(table.Cell(1, TKratnTable::colExhaust), c.exhaustFlow);
        // The inputs are read, never rewritten.
        EXPECT_EQ(table.Cell(1, TKratnTable::colHeight), c.height);
        EXPECT_EQ(table.Cell(1, TKratnTable::colSupplyRate), c.supply);
    }
}

TEST(AirExchangeTable, ShrinkingARoomClearsItsOldFlows)
{
    TKratnTable table({Room("Кладовая t=16", "3,0", "20,5", "2,0", "2,0")});
    table.Calculate();
    EXPECT_EQ(table.Cell(0, TKratnTable::colSupply), "124");
    ASSERT_TRUE(table.SetNumber(0, TKratnTable::colArea, "0,3"));
    table.Calculate();
    EXPECT_EQ(table.Cell(0, TKratnTable::colVolume), "1");
    // Flows of the former size next to the new volume would be plainly wrong.
    EXPECT_EQ(table.Cell(0, TKratnTable::colSupply), "");
    EXPECT_EQ(table.Cell(0, TKratnTable::colExhaust), "");
}

TEST(AirExchangeTable, HeadersAreNeverTouchedAndNeverReachTheCrossTable)
{
    TKratnTable table({Header(), Room("Холл этажа t=16", "3,0", "10,0"), Header(kHeader + "2"),
        Room("Спальня t=20", "2,7", "14,0", "1,0", "2,0")});
    const TKratnTable::TRow before = table.Row(0);
    table.Calculate();
    EXPECT_EQ(table.Row(0).cells, before.cells);
    EXPECT_FALSE(table.SetNumber(0, TKratnTable::colHeight, "3"));
    // Rows: header, room, floor total, header, room, floor total, building total.
    ASSERT_EQ(table.RowCount(), 7);
    table.SetCell(3, TKratnTable::colVolume, "5");
    EXPECT_EQ(table.Cell(3, TKratnTable::colVolume), "");
    // A total is worked out, never typed.
    EXPECT_FALSE(table.SetNumber(2, TKratnTable::colSupply, "5"));
    table.SetCell(6, TKratnTable::colSupply, "5");

    const std::vector<QStringList> cross = table.CrossRows();
    ASSERT_EQ(cross.size(), 6u);
    EXPECT_EQ(cross[0],
        QStringList({"№", "Наименование помещения", "Высота", "Площадь", "Кратность Приток", "Кратность Вытяжк",
            "Объём, м³", "Приток м³/час", "Вытяжка м³/час"}));
    // A room whose name mentions a floor is a room all the same.
    EXPECT_EQ(cross[1], QStringList({"101", "Холл этажа t=16", "3,0", "10,0", "1,0", "1,0", "30", "30", "30"}));
    // Each floor's sums, then the building's: 2,7 · 14 = 37,8 shown as 38, supply 38,
    // exhaust 76.
    EXPECT_EQ(cross[2], QStringList({"", "Итого по этажу", "", "", "", "", "30", "30", "30"}));
    EXPECT_EQ(cross[4], QStringList({"", "Итого по этажу", "", "", "", "", "38", "38", "76"}));
    EXPECT_EQ(cross[5], QStringList({"", "Итого по зданию", "", "", "", "", "68", "68", "106"}));
    EXPECT_EQ(cross[3], QStringList({"101", "Спальня t=20", "2,7", "14,0", "1,0", "2,0", "38", "38", "76"}));
}

TEST(AirExchangeTable, AHeightThatIsNoNumberStopsTheCalculation)
{
    TKratnTable table(
        {Room("Кухня t=20", "3,0", "10,0"), Room("Зал t=20", "", "10,0"), Room("Холл t=16", "3,0", "5,0")});
    try {
        table.Calculate();
        FAIL() << "no error";
    } catch (const EZorvanException& error) {
        EXPECT_EQ(error.message(), "«» не является допустимым числом");
    }
    EXPECT_EQ(table.Cell(0, TKratnTable::colVolume), "30");
    EXPECT_EQ(table.Cell(2, TKratnTable::colVolume), "") << "the rows after the faulty one are not reached";
}

TEST(AirExchangeTable, TypedNumbers)
{
    TKratnTable table({Header(), Room("Кухня t=20", "3,0", "10,0")});
    struct Case {
        int column;
        QString typed;
        bool taken;
        QString shown;
    };
    const std::vector<Case> cases = {
        {TKratnTable::colHeight, "2.75", true, "2,8"},
        {TKratnTable::colArea, " 12,5 ", true, "12,5"},
        {TKratnTable::colExhaust, "9999999", true, "9999999,0"},
        {TKratnTable::colSupplyRate, "-1", false, "1,0"},
        {TKratnTable::colSupplyRate, "10000000", false, "1,0"},
        // The exhaust typed as a flow above stands in its rate column with its unit.
        {TKratnTable::colExhaustRate, "два", false, "9999999 м³/ч"},
        {TKratnTable::colName, "5", false, "Кухня t=20"},
        {TKratnTable::colNomer, "5", false, "101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(table.SetNumber(1, c.column, c.typed), c.taken);
        EXPECT_EQ(table.Cell(1, c.column), c.shown);
    }
}

// A room whose rates carry a unit other than per hour: the rate column shows it with its
// unit, the flow is the rate itself (per m²: times the area), whatever the volume; a
// kitchen's 60 m³/h is 60 m³/h, never 60 air changes of its volume.
TEST(AirExchangeTable, RatesInCubicMetresKeepTheirUnit)
{
    TKratnRow kitchen = Room("Кухня t=18", "3,0", "10,0", "0,0", "60,0");
    kitchen.units[0] = kitchen.units[1] = TЕдиницаВоздуха::М3ВЧас;
    kitchen.rates[0] = 0;
    kitchen.rates[1] = 60;
    TKratnRow living = Room("Жилая комната t=20", "2,7", "27,5");
    living.units[0] = living.units[1] = TЕдиницаВоздуха::М3ВЧасНаМ2;
    living.rates[0] = 3;
    living.rates[1] = 0;
    TKratnRow small = Room("Ниша t=18", "0,3", "3,0");
    small.units[1] = TЕдиницаВоздуха::М3ВЧас;
    small.rates[1] = 25;
    TKratnTable table({Header(), kitchen, living, small});
    EXPECT_EQ(table.Cell(1, TKratnTable::colSupplyRate), "0 м³/ч");
    EXPECT_EQ(table.Cell(1, TKratnTable::colExhaustRate), "60 м³/ч");
    EXPECT_EQ(table.Cell(2, TKratnTable::colSupplyRate), "3 м³/ч на 1 м²");
    table.Calculate();
    EXPECT_EQ(table.Cell(1, TKratnTable::colVolume), "30");
    EXPECT_EQ(table.Cell(1, TKratnTable::colSupply), "0");
    EXPECT_EQ(table.Cell(1, TKratnTable::colExhaust), "60");
    EXPECT_EQ(table.Cell(2, TKratnTable::colSupply), "82,5"); // 3 × 27,5
    EXPECT_EQ(table.Cell(2, TKratnTable::colExhaust), "0");
    // The totals keep the rows' precision: 82,5 m³/h, not 83 beside the room's 82,5.
    EXPECT_EQ(table.Cell(table.RowCount() - 1, TKratnTable::colSupply), "82,5");
    EXPECT_EQ(table.Cell(table.RowCount() - 1, TKratnTable::colExhaust), "85");
    // A flow in m³/h needs no volume; a rate per hour of a tiny room still has none.
    EXPECT_EQ(table.Cell(3, TKratnTable::colExhaust), "25");
    EXPECT_EQ(table.Cell(3, TKratnTable::colSupply), "");
    // The editor of a rate in m³/h starts from the air changes it comes to: 60 / 30.
    EXPECT_EQ(table.EditText(1, TKratnTable::colExhaustRate), "2,0");
    EXPECT_EQ(table.EditText(1, TKratnTable::colExhaust), "60,0");

    // Typed into "Кратность": a rate per hour; into a flow column: the room's m³/h.
    ASSERT_TRUE(table.SetNumber(1, TKratnTable::colExhaustRate, "3"));
    EXPECT_EQ(table.Row(1).units[1], TЕдиницаВоздуха::ВЧас);
    ASSERT_TRUE(table.SetNumber(2, TKratnTable::colSupply, "100"));
    EXPECT_EQ(table.Row(2).units[0], TЕдиницаВоздуха::М3ВЧас);
    EXPECT_EQ(table.Cell(2, TKratnTable::colSupplyRate), "100 м³/ч");
    table.Calculate();
    EXPECT_EQ(table.Cell(1, TKratnTable::colExhaust), "90");
    EXPECT_EQ(table.Cell(2, TKratnTable::colSupply), "100");
    // The building's totals add what the rooms show: 0 + 100 + 0 and 90 + 0 + 25.
    EXPECT_EQ(table.Cell(table.RowCount() - 1, TKratnTable::colSupply), "100");
    EXPECT_EQ(table.Cell(table.RowCount() - 1, TKratnTable::colExhaust), "115");
}

// A rate typed into the model goes to its writer with the column's unit; a writer that
// refuses leaves the cell as it was; an editor left as it opened writes nothing.
TEST(AirExchangeModel, TypedRatesGoToTheWriter)
{
    TKratnRow kitchen = Room("Кухня t=18", "3,0", "10,0", "1,0", "60,0");
    kitchen.units[1] = TЕдиницаВоздуха::М3ВЧас;
    kitchen.rates[1] = 60;
    TKratnModel model(TKratnTable({Header(), kitchen}));
    struct Written {
        int air;
        double value;
        TЕдиницаВоздуха unit;
    };
    std::vector<Written> written;
    bool accept = true;
    model.SetWriter([&](const TModelRef<TPomeshenie>&, int aAir, double aValue, TЕдиницаВоздуха aUnit) {
        written.push_back({aAir, aValue, aUnit});
        return accept;
    });
    const QModelIndex floor = model.index(0, 0);
    const auto cell = [&](int aColumn) { return model.index(0, aColumn, floor); };
    // The exhaust's editor opens at 2,0 (60 m³/h over 30 m³) and is left so.
    EXPECT_EQ(model.data(cell(TKratnTable::colExhaustRate), Qt::EditRole).toString(), "2,0");
    EXPECT_TRUE(model.setData(cell(TKratnTable::colExhaustRate), 2.0));
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(model.data(cell(TKratnTable::colExhaustRate)).toString(), "60 м³/ч");

    EXPECT_TRUE(model.setData(cell(TKratnTable::colExhaust), 90.0));
    EXPECT_TRUE(model.setData(cell(TKratnTable::colSupplyRate), "2,5"));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].air, 1);
    EXPECT_EQ(written[0].value, 90);
    EXPECT_EQ(written[0].unit, TЕдиницаВоздуха::М3ВЧас);
    EXPECT_EQ(written[1].air, 0);
    EXPECT_EQ(written[1].value, 2.5);
    EXPECT_EQ(written[1].unit, TЕдиницаВоздуха::ВЧас);

    // Heights and areas stay in the window.
    EXPECT_TRUE(model.setData(cell(TKratnTable::colArea), 12.0));
    EXPECT_EQ(written.size(), 2u);

    accept = false;
    EXPECT_FALSE(model.setData(cell(TKratnTable::colExhaustRate), 4.0));
    EXPECT_EQ(model.data(cell(TKratnTable::colExhaustRate)).toString(), "90 м³/ч");
    EXPECT_EQ(model.Table().Row(1).units[1], TЕдиницаВоздуха::М3ВЧас);
}

TEST(AirExchangeModel, FloorsAreGroupsOfTheirRooms)
{
    TKratnModel model(TKratnTable({Room("Тамбур t=5", "3,0", "2,0"), Header(), Room("Кухня t=20", "3,0", "10,0"),
        Room("Зал t=20", "3,0", "20,0"), Header(kHeader + "2"), Room("Спальня t=20", "3,0", "12,0")}));
    // The room before any header, two floors, the building's totals.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, TKratnTable::colName)).toString(), "<b>Итого по зданию</b>");
    EXPECT_FALSE(model.data(model.index(3, TKratnTable::colName), TKratnModel::PlainTextRole).toBool());
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    const QModelIndex first = model.index(1, 0);
    EXPECT_EQ(model.data(first).toString(), kHeader);
    EXPECT_TRUE(model.data(first, TKratnModel::HeaderRowRole).toBool());
    EXPECT_FALSE(model.data(first, TKratnModel::PlainTextRole).toBool());
    EXPECT_EQ(model.data(model.index(1, TKratnTable::colNomer)).toString(), "");
    EXPECT_EQ(model.rowCount(first), 3); // two rooms and the floor's totals
    EXPECT_EQ(model.rowCount(model.index(2, 0)), 2);
    EXPECT_FALSE(model.flags(model.index(2, TKratnTable::colSupply, first)) & Qt::ItemIsEditable);
    const QModelIndex hall = model.index(1, TKratnTable::colName, first);
    EXPECT_EQ(model.data(hall).toString(), "Зал t=20");
    EXPECT_TRUE(model.data(hall, TKratnModel::PlainTextRole).toBool()) << "a user's name is never mark-up";
    EXPECT_EQ(model.parent(hall), first);
    EXPECT_EQ(model.TableRow(hall), 3);
    for (int row = 0; row < model.Table().RowCount(); ++row)
        EXPECT_EQ(model.TableRow(model.IndexOf(row, 2)), row);
    EXPECT_EQ(model.headerData(TKratnTable::colVolume, Qt::Horizontal).toString(), "Объём, м³");

    // Only the numbers of rooms are edited.
    EXPECT_FALSE(model.flags(first) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(hall) & Qt::ItemIsEditable);
    const QModelIndex area = model.index(1, TKratnTable::colArea, first);
    EXPECT_TRUE(model.flags(area) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(area, 25.04));
    EXPECT_FALSE(model.setData(area, "-3"));
    EXPECT_EQ(model.data(area).toString(), "25,0");
    model.Calculate();
    EXPECT_EQ(model.data(model.index(1, TKratnTable::colVolume, first)).toString(), "75");
}

TEST(AirExchangeReport, NamesTheProjectNotItsFolders)
{
    EXPECT_EQ(AirExchangeReportInfo("/home/u/Объекты/Дом.zorvan", "/home/u/Объекты").object, "Дом.zorvan");
}

TEST(AirExchangeReport, CrossTableAndApplicationData)
{
    TKratnTable table({Header(), Room("Кухня t=20", "3,0", "20,5", "2,0", "1,5")});
    table.Calculate();
    TAirExchangeReportInfo info {
        "ООО «Проект»", "/home/u/Дом.zorvan", QDate(2024, 3, 1), "/home/u/", "/home/u/logo.png"};
    ReportSource source;
    FillAirExchangeReport(table, info, source);
    IReportDataSet* cross = source.DataSet("cross1");
    ASSERT_NE(cross, nullptr);
    QStringList flows;
    for (cross->First(); !cross->Eof(); cross->Next())
        flows << cross->Value("Col8").value_or(QVariant()).toString();
    EXPECT_EQ(flows, QStringList({"Приток м³/час", "124", "124", "124"})); // the room, the floor, the building
    IReportDataSet* app = source.DataSet("frxAppData");
    ASSERT_NE(app, nullptr);
    app->First();
    EXPECT_EQ(app->Value("Company")->toString(), info.company);
    EXPECT_EQ(app->Value("Object")->toString(), info.object);
    EXPECT_EQ(app->Value("VerData")->toDate(), info.programDate);
    EXPECT_EQ(app->Value("Path")->toString(), info.path);
    EXPECT_EQ(app->Value("Logo")->toString(), info.logo);
}

// ---- The command ----------------------------------------------------------------------

class AirExchangeCommand : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        SetUserInteraction(ui);
        storage::InstallProjectTextCodec();
        TZorvanMainFormLogic::TServices services;
        services.appSettings = std::make_shared<TAPPZorvanSettingsImpl>();
        logic = std::make_unique<TZorvanMainFormLogic>(view, services);
        logic->ПодготовитьФормуПослеСоздания(tempRoot.path() + "/Дом", logic->Project());
        SetAirExchangeWindow([this](const std::vector<TKratnRow>& aRows, const QString& aCaption, const QString&,
                                 const TKratnModel::TWriter& aWriter) {
            shown.push_back(aRows);
            caption = aCaption;
            writer = aWriter;
        });
        logic->ChangAll = false;
    }
    void TearDown() override
    {
        SetAirExchangeWindow({});
        logic.reset();
        SetUserInteraction(std::make_shared<ScriptedUserInteraction>());
        IsolatedEnvironment::TearDown();
    }

    std::shared_ptr<ScriptedUserInteraction> ui = std::make_shared<ScriptedUserInteraction>();
    test::FakeView view;
    std::unique_ptr<TZorvanMainFormLogic> logic;
    std::vector<std::vector<TKratnRow>> shown;
    QString caption;
    TKratnModel::TWriter writer;
};

TEST_F(AirExchangeCommand, FillsMissingRatesAsOneUndoableChange)
{
    RaschVozActExecute(*logic);
    EXPECT_TRUE(shown.empty()) << "a project without floors shows no window";

    TZorvan_Obj& project = *logic->Project();
    TPomeshenie* kitchen = project.ДобавитьЭтаж()->СоздатьПомещение();
    kitchen->KPrit = 0;
    kitchen->KVit = 3;
    TPomeshenie* hall = project.ДобавитьЭтаж()->СоздатьПомещение();
    hall->KPrit = 2;
    hall->KVit = 2;
    logic->ChangAll = false;
    // "Нет": the table shows the rooms as they are, and the project is not touched.
    ui->messageAnswers.push_back(MessageAnswer::No);
    RaschVozActExecute(*logic);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.contains("кратность притока 0 → 1")) << ui->messages[0].text.toStdString();
    EXPECT_EQ(TKratnTable(shown[0]).Cell(1, TKratnTable::colSupplyRate), "0,0");
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_EQ(kitchen->KPrit, 0.0);
    shown.clear();

    ui->messageAnswers.push_back(MessageAnswer::Yes);
    RaschVozActExecute(*logic);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(caption, AirExchangeCaption(project));
    const TKratnTable table(shown[0]);
    ASSERT_EQ(table.RowCount(), 7); // every floor has its header and its totals, then the building's
    EXPECT_TRUE(table.Row(0).header);
    EXPECT_EQ(table.Cell(1, TKratnTable::colSupplyRate), "1,0");
    EXPECT_TRUE(logic->ChangAll);
    EXPECT_EQ(logic->ZorvanStateStack().LastState()->Name, kAirExchangeUndoLabel);
    logic->Undo();
    EXPECT_EQ(logic->Project()->Этажи().front()->Помещения().front()->KPrit, 0.0);

    // With every rate given, showing the window changes nothing.
    logic->Project()->Этажи().front()->Помещения().front()->KPrit = 1;
    logic->ChangAll = false;
    const int snapshots = logic->ZorvanStateStack().Count();
    RaschVozActExecute(*logic);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_EQ(logic->ZorvanStateStack().Count(), snapshots);
}

// Rooms with rates in m³/h: nothing is filled in for them, the rows carry the units, and
// a rate typed in the window is written into the room with the column's unit as one undo
// step, the project modified; once the rooms are gone (undone), a typed rate is refused.
TEST_F(AirExchangeCommand, RatesInCubicMetresAreShownAndTypedRatesWrittenUndoably)
{
    TZorvan_Obj& project = *logic->Project();
    TEtaj* floor = project.ДобавитьЭтаж();
    TPomeshenie* bath = floor->СоздатьПомещение();
    bath->Setname("Ванная");
    bath->PloshPola = 4;
    bath->KPrit = 0;
    bath->KVit = 25;
    bath->EdPrit = bath->EdVit = TЕдиницаВоздуха::М3ВЧас;
    logic->ChangAll = false;
    const int snapshots = logic->ZorvanStateStack().Count();
    RaschVozActExecute(*logic);
    EXPECT_TRUE(ui->messages.empty()) << "a supply of 0 m³/h is the room's own";
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_TRUE(writer);
    EXPECT_EQ(logic->ZorvanStateStack().Count(), snapshots);

    TKratnModel model {TKratnTable(shown[0])};
    model.SetWriter(writer);
    const QModelIndex row = model.index(0, 0, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, TKratnTable::colExhaustRate, model.index(0, 0))).toString(), "25 м³/ч");
    ASSERT_TRUE(model.setData(model.index(row.row(), TKratnTable::colExhaust, model.index(0, 0)), 50.0));
    EXPECT_EQ(bath->KVit, 50);
    EXPECT_EQ(bath->EdVit, TЕдиницаВоздуха::М3ВЧас);
    ASSERT_TRUE(model.setData(model.index(row.row(), TKratnTable::colSupplyRate, model.index(0, 0)), 1.5));
    EXPECT_EQ(bath->KPrit, 1.5);
    EXPECT_EQ(bath->EdPrit, TЕдиницаВоздуха::ВЧас);
    EXPECT_TRUE(logic->ChangAll);
    EXPECT_EQ(logic->ZorvanStateStack().Count(), snapshots + 2);
    EXPECT_EQ(logic->ZorvanStateStack().LastState()->Name, AirRateUndoLabel(*bath, 0, 1.5, TЕдиницаВоздуха::ВЧас));
    EXPECT_TRUE(AirRateUndoLabel(*bath, 0, 1.5, TЕдиницаВоздуха::ВЧас).endsWith("«Ванная»: приток 1,5 1/ч"));

    logic->Undo();
    TPomeshenie* restored = logic->Project()->Этажи().front()->Помещения().front();
    EXPECT_EQ(restored->KVit, 50);
    EXPECT_EQ(restored->KPrit, 0);
    EXPECT_EQ(restored->EdPrit, TЕдиницаВоздуха::М3ВЧас);
    if (restored != bath) {
        ui->messageAnswers.push_back(MessageAnswer::Ok);
        EXPECT_FALSE(model.setData(model.index(row.row(), TKratnTable::colSupply, model.index(0, 0)), 7.0));
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages.back().text, kAirRateRoomGone);
        EXPECT_EQ(restored->KPrit, 0);
    }
}

} // namespace
