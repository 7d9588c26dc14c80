// The results window without widgets: the rows of its two grids built from a real
// calculation of the shared two-floor house and from small hand-made results for the
// cases the engine never produces, the data sets its reports read, and the text of
// the protocol window.
//
// Engine set-up as in the engine's own fixture test: outside −26 °C at 0.92 and −28 °C
// at 0.98, wind 5 m/s, 1013 hPa, shaft 12 m, terrain B, rounding to tens. The living
// room then has a transmission loss of 1023.85 W (wall N 260.37, window 220.42, wall E
// 148.78, floor zone 394.29), infiltration 109.50 W, a calculated loss of 1133.35 W and
// a load of 1140 W.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/calc_driver.h"
#include "calc/calc_fixtures.h"
#include "calc/results.h"
#include "model/doubles.h"
#include "model/exception.h"
#include "model/options.h"
#include "model/protocol.h"
#include "platform/registry.h"
#include "platform/settings_keys.h"
#include "shell/protocol_logic.h"
#include "shell/results_logic.h"
#include "shell/results_reports.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

namespace {

using namespace zorvan::test;

// The texts of one row, column by column.
QStringList RowTexts(const TSpanGrid& aGrid, int aRow)
{
    QStringList texts;
    for (const TGridCell& cell : aGrid.rows.at(aRow).cells)
        texts << cell.text;
    return texts;
}

bool HasSpan(const TSpanGrid& aGrid, int aRow, int aColumn, int aRowCount, int aColumnCount)
{
    const TGridSpan* span = aGrid.SpanAt(aRow, aColumn);
    return span && span->rowCount == aRowCount && span->columnCount == aColumnCount;
}

QString Value(const zorvan::IReportDataSet& aSet, const char* aField)
{
    const std::optional<QVariant> value = aSet.Value(QString::fromUtf8(aField));
    return value ? value->toString() : QStringLiteral("<none>");
}

// ---- The house through the engine ----------------------------------------------------

class ResultsOfTheHouse : public IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        options.КоэфТеплоПотокаОбъмВозд = 1.0;
        options.ВысотаОтПолаДоОкна = 0.85;
        options.ОкруглениеРезультатов = U("10 Вт.");
        settings = options.GetInterface();

        TZorvan_Obj& project = *house.project;
        project.ZorvanProtocolStrategy = protocol;
        project.ZorvanShowMessage = messages;
        project.ZorvanSettings = settings;
        project.ВысотаДоВытяжнойШахтыМаксимальная = 12;
        project.SetВысотаЗданияСтроительная(3);
        project.SetTipMestnBtn(2);
        project.FilePoject = U("/home/ivanov/Проекты/Дом.zrv");
        project.FolderPoject = U("/home/ivanov/Проекты/Дом");
        project.АдресЗастройки = U("ул. Лесная, 5");
        TFullKlimData& climate = *project.FullKlimData();
        climate.НаселенныйПункт = U("Тверь");
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -26;
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = -28;
        climate.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 5;
        climate.БарометрическоеДавление = 1013;
        climate.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0 = 152;
        climate.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0 = -6.5f;
        climate.ЛетоТемператураВоздухаОбеспеченностью099 = 25.6f;
        climate.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца = 83;
        climate.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца = 57;
        climate.Коментарии = U("по СП 131");

        // Only the temperatures above matter; the rounding and terrain are settled.
        TCalcZorvan::CalcZorvanProject(project, nullptr, settings, building);
        ASSERT_NE(building, nullptr);
    }

    BuildingFixture house;
    TZorvanSettings options;
    std::shared_ptr<IZorvanSettings> settings;
    std::shared_ptr<RecordingProtocol> protocol = std::make_shared<RecordingProtocol>();
    std::shared_ptr<RecordingMessages> messages = std::make_shared<RecordingMessages>();
    std::shared_ptr<IОбшиеРезультатыЗдание> building;
};

TEST_F(ResultsOfTheHouse, TotalsGridListsRoomsFloorsAndTheBuilding)
{
    const TfrmRezLogic logic(building);
    const TSpanGrid& g = logic.Itog();
    ASSERT_EQ(g.columnCount, 9);
    EXPECT_EQ(g.fixedRows, 2);
    EXPECT_EQ(
        logic.Caption(), U("Zorvan - расчет потерь тепла зданием: /home/ivanov/Проекты/Дом.zrv Результаты расчёта."));

    // Two header rows, the empty row, then floor 1 (4 rooms, total), floor 2 (1 room,
    // total), the building and the ratio.
    using K = TRezRowKind;
    QList<K> kinds;
    for (const TGridRow& row : g.rows)
        kinds << row.KindAs<TRezRowKind>();
    EXPECT_EQ(kinds,
        QList<K>({K::Header, K::Header, K::Empty, K::Floor, K::Room, K::Room, K::Room, K::Room, K::FloorTotal, K::Floor,
            K::Room, K::FloorTotal, K::Building, K::Ratio}));

    EXPECT_EQ(RowTexts(g, 0),
        QStringList({"", U("№"), U("<P align=\"center\">Помещение</P>"), U("<P align=\"center\">Температура</P>"),
            U("<P align=\"center\">Тип</P>"), U("<P align=\"center\">Потери теплоты</P>"), "",
            U("<P align=\"center\">Теплопоступления,Вт</P>"),
            U("<P align=\"center\">Расчетная тепловая нагрузка для теплогидравлич. расчета</P>")}));
    EXPECT_EQ(RowTexts(g, 1), QStringList({"", "", "", "", "", U("Дополнительные, Вт"), U("Расчётные, Вт"), "", ""}));
    for (int column : {1, 2, 3, 4, 7, 8})
        EXPECT_TRUE(HasSpan(g, 0, column, 2, 1)) << column;
    EXPECT_TRUE(HasSpan(g, 0, 5, 1, 2));
    EXPECT_EQ(RowTexts(g, 2), QStringList(9, QString()));

    EXPECT_EQ(g.Text(3, 1), U("<FONT size=\"11\" face=\"Arial\">Этаж:  №1 Отметка: 0</FONT><BR>"));
    EXPECT_TRUE(g.Cell(3, 1).html);
    EXPECT_EQ(g.rows[3].height, 40);
    EXPECT_TRUE(HasSpan(g, 3, 1, 1, 8));
    EXPECT_EQ(g.Text(9, 1), U("<FONT size=\"11\" face=\"Arial\">Этаж:  №2 Отметка: 3</FONT><BR>"));

    // The living room: 1133.35 W calculated, 1140 W of the floor's 2580 W as a bar; its
    // infiltration (109,5 W) the additional losses, none given; no gains, an empty cell.
    const int floor1Load = building->Items(0)->GetНагрузкаСО();
    // The stair and the office take their infiltration (95,49 W and 103,47 W) into
    // their totals: 590 W and 490 W.
    EXPECT_EQ(floor1Load, 1140 + 360 + 590 + 490);
    EXPECT_EQ(RowTexts(g, 4),
        QStringList({"", "101", U("Жилая комната"), "20", U("Жилое,Лечебно-проф. и детск, школа, интернат"), "109",
            "1133", "", U("1140 Вт")}));
    EXPECT_TRUE(g.Cell(4, 8).bar);
    EXPECT_EQ(g.Cell(4, 8).barMaximum, 2580);
    EXPECT_EQ(g.Cell(4, 8).barValue, 1140);
    EXPECT_EQ(g.Text(7, 2), U("Офис"));
    EXPECT_EQ(g.Text(7, 4), U("Общественное, админ-бытовое"));
    // The bedroom is its floor's only room: its load equals the floor's, a plain number.
    EXPECT_EQ(g.Text(10, 1), "201");
    EXPECT_EQ(g.Text(10, 8), "610");
    EXPECT_FALSE(g.Cell(10, 8).bar);

    EXPECT_EQ(RowTexts(g, 8),
        QStringList({"", "", U("Итого по этажу: "), "", "", U("391 Вт"), U("2554 Вт"), U("0 Вт"), U("2580 Вт")}));
    EXPECT_EQ(g.rows[8].height, 30);
    EXPECT_TRUE(HasSpan(g, 8, 2, 1, 3));
    EXPECT_EQ(RowTexts(g, 12),
        QStringList({"", "", U("Итого по зданию:"), "", "", U("486 Вт"), U("3157 Вт"), U("0 Вт"), U("3190 Вт")}));
    // 3190 W over 18 + 9 + 12 + 15 + 14 = 68 m² = 46.91: the line names what it divides.
    EXPECT_EQ(g.Text(13, 2), U("Отношение расчётной тепловой нагрузки к площади пола: 3190 Вт / 68 м2 = 46,9 Вт/м2"));
    EXPECT_TRUE(HasSpan(g, 13, 2, 1, 7));

    // A floor collapses onto its own row: its rooms, never its total.
    ASSERT_EQ(g.nodes.size(), 2);
    EXPECT_EQ(g.nodes[0].row, 3);
    EXPECT_EQ(g.nodes[0].headerRows, 1);
    EXPECT_EQ(g.nodes[0].lastRow, 7);
    EXPECT_EQ(g.nodes[1].row, 9);
    EXPECT_EQ(g.nodes[1].lastRow, 10);
}

// "Дополнительные, Вт" holds the losses added to the transmission losses: the
// infiltration (and ventilation) the calculation counted and the losses the user gave;
// the floor's and the building's totals add the rooms' values, and the report prints
// the same figures. It showed 0 for every room although each took its infiltration.
TEST_F(ResultsOfTheHouse, AdditionalLossesShowTheAddedAirAndTheGivenLosses)
{
    house.living->PoteriAdditional = 40.3;
    building.reset();
    TCalcZorvan::CalcZorvanProject(*house.project, nullptr, settings, building);
    ASSERT_NE(building, nullptr);

    const TSpanGrid g = TfrmRezLogic::BuildItog(*building);
    const QList<int> rooms = g.RowsOfKind(TRezRowKind::Room);
    const QList<int> floorTotals = g.RowsOfKind(TRezRowKind::FloorTotal);
    const int buildingRow = g.RowsOfKind(TRezRowKind::Building).at(0);
    ASSERT_EQ(rooms.size(), 5);
    ASSERT_EQ(floorTotals.size(), 2);
    // The living room: infiltration 109,50 W + 40,3 W given = 149,8 W.
    EXPECT_EQ(g.Text(rooms[0], 2), U("Жилая комната"));
    EXPECT_EQ(g.Text(rooms[0], 5), "150");
    EXPECT_EQ(g.Text(rooms[0], 6), "1133") << "the calculated losses stay transmission + air";

    auto data = TRezReportData::Make(building, {});
    auto floors = data->Floors();
    auto roomSet = data->Rooms();
    auto info = data->AppInfo();
    info->First();
    double buildingSum = 0;
    int row = 0;
    int f = 0;
    for (floors->First(); !floors->Eof(); floors->Next(), ++f) {
        const std::shared_ptr<IОбшиеРезультатыЭтаж> floor = building->Items(f);
        double floorSum = 0;
        int r = 0;
        for (roomSet->First(); !roomSet->Eof(); roomSet->Next(), ++r, ++row) {
            const std::shared_ptr<IОбшиеРезультатыПом> room = floor->Items(r);
            // The calculated losses less the transmission, plus what the user gave; every
            // room of the house takes air through its windows.
            const double added
                = room->GetРасчПотери() - room->GetПотериБезИнфильтрации() + room->GetТеплопотериЗаданные();
            EXPECT_GT(added, 50) << room->GetНаименование().toStdString();
            EXPECT_NEAR(room->GetДопПотери(), added, 1e-9) << room->GetНаименование().toStdString();
            floorSum += added;
            EXPECT_EQ(g.Text(rooms[row], 5), QString::number(std::lround(added)));
            EXPECT_EQ(Value(*roomSet, "PoteriAdditional"), g.Text(rooms[row], 5)) << "paper and screen";
        }
        EXPECT_EQ(g.Text(floorTotals[f], 5), QString::number(std::lround(floorSum)) + U(" Вт"));
        EXPECT_EQ(Value(*floors, "PoteriAdditional") + U(" Вт"), g.Text(floorTotals[f], 5));
        buildingSum += floorSum;
    }
    EXPECT_EQ(g.Text(buildingRow, 5), QString::number(std::lround(buildingSum)) + U(" Вт"));
    EXPECT_EQ(Value(*info, "ItogPoteriAdditional") + U(" Вт"), g.Text(buildingRow, 5));
    // The user's losses alone keep their own field.
    floors->First();
    roomSet->First();
    EXPECT_EQ(roomSet->Value(U("TeploPotZad"))->toDouble(), 40.3);
}

TEST_F(ResultsOfTheHouse, TotalsGridAppearance)
{
    const TSpanGrid g = TfrmRezLogic::BuildItog(*building);
    // Floor rows on the highlight colour with a black border, the load column bold.
    EXPECT_TRUE(g.rows[3].highlighted);
    EXPECT_TRUE(g.rows[3].nodeBorder);
    EXPECT_FALSE(g.rows[4].highlighted);
    EXPECT_FALSE(g.rows[4].nodeBorder);
    EXPECT_TRUE(g.Cell(4, 8).bold);
    EXPECT_FALSE(g.Cell(4, 6).bold);
    EXPECT_FALSE(g.Cell(0, 8).bold);
    // Floor totals bold 10 in the highlight colour, the building and the ratio bold 10 red.
    struct Case {
        int row;
        TGridColour colour;
    };
    for (const Case c : {Case {8, TGridColour::Highlight}, Case {12, TGridColour::Red}, Case {13, TGridColour::Red}}) {
        for (int column : {2, 6}) {
            const TGridCell& cell = g.Cell(c.row, column);
            EXPECT_TRUE(cell.bold) << c.row;
            EXPECT_EQ(cell.pointSize, 10) << c.row;
            EXPECT_EQ(cell.colour, c.colour) << c.row;
        }
    }
    EXPECT_EQ(g.Cell(4, 2).colour, TGridColour::Default);
    EXPECT_TRUE(g.Cell(0, 2).centred);
    EXPECT_TRUE(g.Cell(1, 5).centred);
}

TEST_F(ResultsOfTheHouse, DetailsGridListsEveryEnclosureWithItsRoom)
{
    const TSpanGrid g = TfrmRezLogic::BuildPodrob(*building);
    ASSERT_EQ(g.columnCount, 14);
    EXPECT_EQ(g.fixedRows, 1);
    EXPECT_EQ(RowTexts(g, 0),
        QStringList({"", U("Наименование"), U("Размер А"), U("Размер Б"), U("Расчётная площадь"), U("Ориентация"),
            U("Попр. коэф. или t"), U("Расчётная высота"), U("Ro Сопротив. теплоперед  м  °С/Вт"),
            U("Ru м  час.Па/кг Стен - Gн кг/(м  ч) длина стык,м"), U("Надбавки"),
            U("Расход тепла на нагрев инфильтрующегося воздха проникающий через не плотности"),
            U("Надбавка на высоту > 4 м. (1 + B)"), U("Потери без инфильтр.")}));
    EXPECT_TRUE(HasSpan(g, 1, 1, 1, 13));

    EXPECT_EQ(g.Text(2, 1), U("<FONT size=\"11\" face=\"Arial\">Этаж:  № 1 Отметка: 0</FONT><BR>"));
    EXPECT_TRUE(HasSpan(g, 2, 1, 1, 8));
    EXPECT_EQ(g.rows[2].height, 40);

    // The living room: its header over two rows, its four enclosures, total and remarks.
    EXPECT_EQ(g.Text(3, 1),
        U("<B>Жилая комната</B> № <B>101</B>  t= <B>20</B>°С<BR>Жилое,Лечебно-проф. и детск, школа, интернат  "
          "(этаж <B>1</B>)"));
    EXPECT_TRUE(HasSpan(g, 3, 1, 2, 13));
    EXPECT_EQ(g.rows[4].KindAs<TRezRowKind>(), TRezRowKind::RoomHeader);
    EXPECT_EQ(RowTexts(g, 5),
        QStringList({"", U("СТЕНА НАРУЖНАЯ КИРПИЧНАЯ"), "6", "3", U("15,75"), U("С"), "0", "0", U("3,2"), "0",
            U("0,15"), "0", "1", U("260 Вт")}));
    EXPECT_EQ(g.Cell(5, 13).barMaximum, 1023);
    EXPECT_EQ(g.Cell(5, 13).barValue, 260);
    // The window: 1.6 m high, its 109.50 W of infiltration.
    EXPECT_EQ(g.Text(6, 1), U("ОКНО ПВХ ДВУХКАМЕРНОЕ"));
    EXPECT_EQ(g.Text(6, 7), U("1,6"));
    EXPECT_EQ(g.Text(6, 9), U("0,56"));
    EXPECT_EQ(g.Text(6, 11), U("109,5"));
    EXPECT_EQ(g.Text(6, 13), U("220 Вт"));
    EXPECT_EQ(g.Text(8, 1), U("ПОЛ ЗОНА 1"));
    EXPECT_EQ(g.Text(8, 5), QString());
    EXPECT_EQ(g.Cell(8, 13).barValue, 394);

    EXPECT_EQ(g.rows[9].KindAs<TRezRowKind>(), TRezRowKind::RoomTotal);
    EXPECT_EQ(RowTexts(g, 9),
        QStringList({"", U("<B>Итого:</B>"), "", "", "45", "", "", "", "", "", "", U("109,5"), "", U("1023,85")}));
    const auto living = building->Items(0)->Items(0);
    const int remarkLines = living->GetКоличествоСтрокКоментарииРасчёта();
    ASSERT_GT(remarkLines, 1);
    EXPECT_EQ(g.Text(10, 1), living->GetКоментарииРасчёта());
    EXPECT_TRUE(HasSpan(g, 10, 1, remarkLines, 13));
    for (int r = 10; r < 10 + remarkLines; ++r)
        EXPECT_EQ(g.rows[r].KindAs<TRezRowKind>(), TRezRowKind::Comment) << r;

    const TGridNode* node = g.NodeAt(3);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->headerRows, 2);
    EXPECT_EQ(node->lastRow, 8); // the enclosures, not the total or the remarks

    // The stair door: 2.64 added by the 12 m shaft, 401.31 W of the room's 491.87 W.
    const int stairHeader = g.RowsOfKind(TRezRowKind::RoomHeader).at(4);
    EXPECT_TRUE(g.Text(stairHeader, 1).startsWith(U("<B>Лестничная клетка</B> № <B>103</B>")));
    const int door = stairHeader + 3;
    EXPECT_EQ(g.Text(door, 1), U("ДВЕРЬ ВХОДНАЯ УТЕПЛЕННАЯ"));
    EXPECT_EQ(g.Text(door, 10), U("2,64"));
    EXPECT_EQ(g.Text(door, 13), U("401 Вт"));
    EXPECT_EQ(g.Cell(door, 13).barMaximum, 491);
    // The stair sets no air option: its infiltration enters its total, and the remark
    // names the rule.
    const QString stairRemark = building->Items(0)->Items(2)->GetКоментарииРасчёта();
    EXPECT_TRUE(stairRemark.startsWith(U("добавили потери тепла на подогрев инфильтрующегося воздуха через неплотности "
                                         "<B>(95,49 Вт)</B> к трансмиссионным потерям <B>(491,87 Вт)</B><BR>")))
        << stairRemark.toStdString();
    EXPECT_TRUE(stairRemark.endsWith(U("<B>Итого потери :</B> 491,87 + 95,49  =<B> 590</B> Вт (округление до 10 Вт.)")))
        << stairRemark.toStdString();

    // Each floor ends with its own remark: two lines when it has a load.
    const QList<int> floors = g.RowsOfKind(TRezRowKind::Floor);
    ASSERT_EQ(floors.size(), 2);
    const int floorRemark = floors[1] - 2;
    EXPECT_EQ(
        g.Text(floorRemark, 1), U("<BR><B>Итого потери по этажу №1 :</B> <B> 2580</B> Вт (округление до 10 Вт.)"));
    EXPECT_TRUE(HasSpan(g, floorRemark, 1, 2, 13));
    EXPECT_EQ(g.rows.last().KindAs<TRezRowKind>(), TRezRowKind::Comment);

    // Floor rows bold 10 in the highlight colour; the room headers, the nodes of this
    // grid, carry the black border.
    EXPECT_TRUE(g.Cell(2, 1).bold);
    EXPECT_EQ(g.Cell(2, 1).pointSize, 10);
    EXPECT_EQ(g.Cell(2, 1).colour, TGridColour::Highlight);
    EXPECT_FALSE(g.Cell(3, 1).bold);
    EXPECT_TRUE(g.rows[3].nodeBorder);
    EXPECT_TRUE(g.rows[4].nodeBorder);
    EXPECT_FALSE(g.rows[5].nodeBorder);
}

TEST_F(ResultsOfTheHouse, ReportDataSetsWalkFloorsRoomsAndEnclosures)
{
    auto data = TRezReportData::Make(building, {U("/opt/zorvan/zorvan"), U("24.0")});
    auto floors = data->Floors();
    auto rooms = data->Rooms();
    auto enclosures = data->Enclosures();

    // Floor 1 has four rooms, floor 2 one; the room of each floor lists its enclosures.
    QStringList walked;
    for (floors->First(); !floors->Eof(); floors->Next()) {
        walked << U("floor ") + Value(*floors, "Num");
        for (rooms->First(); !rooms->Eof(); rooms->Next()) {
            int count = 0;
            for (enclosures->First(); !enclosures->Eof(); enclosures->Next())
                ++count;
            walked << Value(*rooms, "Nomer") + QStringLiteral(":") + QString::number(count);
        }
    }
    EXPECT_EQ(walked, QStringList({U("floor 1"), "101:4", "102:2", "103:2", "104:2", U("floor 2"), "201:3"}));
    // A child whose parent is at its end is at its end too, and gives no values.
    EXPECT_TRUE(floors->Eof());
    rooms->First();
    EXPECT_TRUE(rooms->Eof());
    EXPECT_TRUE(enclosures->Eof());
    EXPECT_EQ(Value(*rooms, "Nomer"), U("<none>"));

    floors->First();
    rooms->First();
    enclosures->First();
    EXPECT_EQ(Value(*floors, "Otmetka"), "0");
    EXPECT_EQ(Value(*floors, "SumPotTrans"), U("2162,53"));
    EXPECT_EQ(Value(*floors, "Rem"), U("\r\nИтого потери по этажу №1 :  2580 Вт (округление до 10 Вт.)"));
    EXPECT_EQ(Value(*floors, "Itog"), U("<none>"));
    // Room names compare without regard to case; numbers come as numbers.
    EXPECT_EQ(Value(*rooms, "pomesh"), U("Жилая комната"));
    EXPECT_EQ(Value(*rooms, "TIPNAME"), U("Жилое,Лечебно-проф. и детск, школа, интернат"));
    EXPECT_EQ(rooms->Value(U("ParB"))->toDouble(), 1133.0);
    EXPECT_EQ(rooms->Value(U("RasRas"))->toInt(), 1140);
    EXPECT_EQ(rooms->Value(U("Temp"))->toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(rooms->Value(U("SumPotTrans"))->toDouble(), 1023.85);
    EXPECT_DOUBLE_EQ(rooms->Value(U("sumpotinf"))->toDouble(), 109.5);
    EXPECT_EQ(Value(*rooms, "Unknown"), U("<none>"));
    EXPECT_EQ(Value(*enclosures, "NameA"), U("СТЕНА НАРУЖНАЯ КИРПИЧНАЯ"));
    EXPECT_EQ(Value(*enclosures, "rasapl"), U("15,75"));
    EXPECT_EQ(Value(*enclosures, "RasApotB"), U("260,4"));
    EXPECT_EQ(Value(*enclosures, "RasApotA"), U("<none>"));
}

// A wall line of the details report is reproduced from its printed figures to 0,1 W:
// area / Ro · (tв − tн) · (1 + add-ons) · n · the height add-on. An Ro of 4,2735 printed
// as 4,27 gave 153,44 against the printed 153,35.
TEST_F(ResultsOfTheHouse, DetailsLinesAreReproducibleFromTheirPrintedFigures)
{
    for (const double ro : {1 / 0.234, 2.85, 3.0 + 1 / 7.0}) {
        SCOPED_TRACE(ro);
        house.wall->SetRo(ro);
        building.reset();
        TCalcZorvan::CalcZorvanProject(*house.project, nullptr, settings, building);
        auto data = TRezReportData::Make(building, {U("/opt/zorvan/zorvan"), U("24.0")});
        auto floors = data->Floors();
        auto rooms = data->Rooms();
        auto enclosures = data->Enclosures();
        floors->First();
        rooms->First();
        enclosures->First();
        ASSERT_EQ(Value(*enclosures, "NameA"), U("СТЕНА НАРУЖНАЯ КИРПИЧНАЯ"));
        const auto number
            = [&enclosures](const char* aField) { return Value(*enclosures, aField).replace(',', '.').toDouble(); };
        const double tv = rooms->Value(U("Temp"))->toDouble();
        const double printed = number("RasApotB");
        // No correction printed (0) is n = 1, as the protocol's line of the wall shows.
        const double n = number("RasAPopr") == 0 ? 1 : number("RasAPopr");
        const double reproduced
            = number("RasAPl") / number("RasARo") * (tv + 26) * (1 + number("RasANadOr")) * n * number("RasAVis4");
        EXPECT_NEAR(reproduced, printed, 0.1) << Value(*enclosures, "RasARo").toStdString();
    }
}

TEST_F(ResultsOfTheHouse, AppInfoGivesProgramProjectAndClimate)
{
    zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
    ASSERT_TRUE(key.OpenKey(kKelmarKey, true));
    key.WriteString(QStringLiteral("Company"), U("ООО «Тепло»"));

    auto data = TRezReportData::Make(building, {U("/opt/zorvan/zorvan"), U("24.0")});
    auto info = data->AppInfo();
    info->First();
    ASSERT_FALSE(info->Eof());
    struct Case {
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"CompanyName", "ООО «Тепло»"},
        {"Logo", "нет данных"},
        {"EXEVer", "zorvan 24.0"},
        {"ZorvanShifr", "Дом.zrv (ул. Лесная, 5)"},
        {"ZorvanPath", "/home/ivanov/Проекты/"},
        {"klmGorValue", "Тверь"},
        {"klmSkorvetra", "5"},
        // The period below 0 °C and the 0.92 five-day temperature: the project's choices.
        {"klmOtopper", "152"},
        {"klmTempOtpPer", "-6,5°С"},
        {"klmTempB", "-26°С"},
        {"klmTempLet", "25,6°С"},
        {"klmOtnvlazim", "83"},
        {"klmOtnvlalet", "57"},
        {"klmRem", "по СП 131"},
        {"OtnoshPolaPoter", "3190 Вт / 68 м2 = 46,9"},
        // The information set compares its names exactly.
        {"companyname", "<none>"},
        {"otnoshPolaPoter", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(*info, c.field), U(c.expected)) << c.field;
    // The header's outside temperature is the one the lines use (0.92), also when the
    // project chose 0.98 for the infiltration.
    building->SetОбеспеченностьIndx(TKlObespechIndex::klОбесп098);
    EXPECT_EQ(Value(*info, "klmTempB"), U("-26°С"));
    // The program file does not exist here: no date to give.
    EXPECT_EQ(Value(*info, "EXEDate"), U("<none>"));
    // No company and no address: an empty company line, the project's name alone.
    key.DeleteValue(QStringLiteral("Company"));
    building->SetАдресЗастройки(QString());
    EXPECT_EQ(Value(*info, "CompanyName"), U(""));
    EXPECT_EQ(Value(*info, "ZorvanShifr"), U("Дом.zrv"));
    info->Next();
    EXPECT_TRUE(info->Eof());
}

TEST_F(ResultsOfTheHouse, MessagesOfTheCalculationGoToTheList)
{
    EXPECT_TRUE(TfrmRezLogic(building).Messages().isEmpty());
    messages->ZorvanShowMessage(U("Этаж № 1. Ошибка в помещении: 102 Кухня"), nullptr, false);
    EXPECT_EQ(TfrmRezLogic(building).Messages(), QStringList({U("Этаж № 1. Ошибка в помещении: 102 Кухня")}));
}

// ---- Hand-made results ---------------------------------------------------------------

class HandMadeResults : public IsolatedEnvironment {
protected:
    std::shared_ptr<IОбшиеРезультатыЭтаж> addFloor(const char* aNumber, int aLoad, int aRemarkLines)
    {
        auto floor = building->NewItem();
        floor->SetНомер(U(aNumber));
        floor->SetНагрузкаСО(aLoad);
        floor->SetКоментарииРасчёта(U("<B>Этаж ") + U(aNumber) + U("</B>"));
        floor->SetКоличествоСтрокКоментарииРасчёта(aRemarkLines);
        return floor;
    }
    static std::shared_ptr<IОбшиеРезультатыПом> addRoom(
        IОбшиеРезультатыЭтаж& aFloor, const char* aNumber, int aLoad, int aRemarkLines)
    {
        auto room = aFloor.NewItem();
        room->SetНомер(U(aNumber));
        room->SetНаименование(U("Комната"));
        room->SetНагрузкаСО(aLoad);
        room->SetКоментарииРасчёта(U("<B>Примечание</B>"));
        room->SetКоличествоСтрокКоментарииРасчёта(aRemarkLines);
        return room;
    }
    static std::shared_ptr<IРезТрансмПотерьОгражд> addEnclosure(
        IОбшиеРезультатыПом& aRoom, const char* aName, double aLoss)
    {
        auto rez = aRoom.NewItem();
        rez->SetНаименование(U(aName));
        rez->SetПотериБезИнфильтрации(aLoss);
        return rez;
    }

    std::shared_ptr<TZorvanRez> building = std::make_shared<TZorvanRez>();
};

TEST_F(HandMadeResults, FloorsAndRoomsWithoutResultsShowOnlyInTheDetails)
{
    // Floor 1: a room with an enclosure and a room without any. Floor 2: no rooms.
    auto floor1 = addFloor("1", 500, 1);
    auto room = addRoom(*floor1, "101", 500, 2);
    room->SetПотериБезИнфильтрации(400);
    addEnclosure(*room, "Стена", 400);
    addRoom(*floor1, "102", 0, 0)->SetКоментарииРасчёта(QString());
    addFloor("2", 0, 3);

    const TSpanGrid itog = TfrmRezLogic::BuildItog(*building);
    ASSERT_EQ(itog.RowsOfKind(TRezRowKind::Floor).size(), 1);
    const QList<int> rooms = itog.RowsOfKind(TRezRowKind::Room);
    ASSERT_EQ(rooms.size(), 1);
    EXPECT_EQ(itog.Text(rooms[0], 1), "101");
    EXPECT_EQ(itog.Text(rooms[0], 8), "500"); // the floor's load: no bar

    const TSpanGrid podrob = TfrmRezLogic::BuildPodrob(*building);
    using K = TRezRowKind;
    QList<K> kinds;
    for (int r = podrob.fixedRows; r < podrob.RowCount(); ++r)
        kinds << podrob.rows[r].KindAs<TRezRowKind>();
    // The enclosure that carries the whole room's loss is a plain number; the floor with
    // one remark line gets no remark block, the one with three lines does even without
    // rooms; the room without remark rows keeps its label.
    EXPECT_EQ(kinds,
        QList<K>({K::Empty, K::Floor, K::RoomHeader, K::RoomHeader, K::Enclosure, K::RoomTotal, K::Comment, K::Comment,
            K::RoomHeader, K::RoomHeader, K::RoomTotal, K::Floor, K::Comment, K::Comment, K::Comment}));
    EXPECT_EQ(podrob.Text(5, 13), "400");
    EXPECT_FALSE(podrob.Cell(5, 13).bar);
    EXPECT_EQ(podrob.Text(11, 1), U("<B>Итого:</B>"));
    EXPECT_EQ(podrob.NodeAt(9)->lastRow, 10); // the header alone
    EXPECT_EQ(podrob.Text(13, 1), U("<B>Этаж 2</B>"));
}

// The details bar rounds its watts as every whole-watt figure of the window does: a
// window of 189,00 W (a sum just below 189) reads 189 as in the totals grid, not 188.
TEST_F(HandMadeResults, DetailsBarRoundsAsTheTotalsGrid)
{
    const struct {
        double loss;
        const char* text;
    } cases[] = {
        {0.1 + 0.2 + 188.7 - 0.000000000001, "189 Вт"},
        {188.99999999999997, "189 Вт"},
        {188.5, "189 Вт"},
        {188.49, "188 Вт"},
        {12.0, "12 Вт"},
    };
    for (const auto& c : cases) {
        building = std::make_shared<TZorvanRez>();
        auto floor = addFloor("1", 500, 1);
        auto room = addRoom(*floor, "101", 500, 0);
        room->SetПотериБезИнфильтрации(400);
        room->SetРасчПотери(c.loss);
        addEnclosure(*room, "Окно", c.loss);
        addEnclosure(*room, "Стена", 400 - c.loss);
        const TSpanGrid podrob = TfrmRezLogic::BuildPodrob(*building);
        const int row = podrob.RowsOfKind(TRezRowKind::Enclosure).at(0);
        EXPECT_EQ(podrob.Text(row, 13), U(c.text)) << c.loss;
        EXPECT_EQ(podrob.Cell(row, 13).barValue, U(c.text).split(' ').at(0).toInt()) << c.loss;
        // The totals grid shows the same figure for the same value.
        EXPECT_EQ(zorvan::FormatFloat(QStringLiteral("0"), c.loss) + U(" Вт"), U(c.text)) << c.loss;
    }
}

TEST_F(HandMadeResults, RemarkWithoutRowsGoesIntoTheTotalRow)
{
    auto floor = addFloor("1", 100, 1);
    auto room = addRoom(*floor, "101", 100, 0);
    addEnclosure(*room, "Стена", 100);
    const TSpanGrid g = TfrmRezLogic::BuildPodrob(*building);
    const QList<int> totals = g.RowsOfKind(TRezRowKind::RoomTotal);
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(g.Text(totals[0], 1), U("<B>Примечание</B>"));
    EXPECT_TRUE(g.RowsOfKind(TRezRowKind::Comment).isEmpty());
}

TEST_F(HandMadeResults, EmptyCellsRatioAndUserTexts)
{
    auto floor = addFloor("1<2>", 300, 1);
    floor->SetКоментарии(U("секция <А>"));
    auto room = addRoom(*floor, "1", 100, 1);
    room->SetНаименование(U("Склад <сырья>"));
    room->SetДопПотери(1e-13);
    room->SetТеплопоступленияЗаданные(0.4);
    room->SetПотериБезИнфильтрации(50);
    auto wall = addEnclosure(*room, "Стена <внутр.>", 50);
    auto window = wall->NewItem();
    window->SetНаименование(U("Проём"));
    window->SetПотериБезИнфильтрации(20);
    window->SetРасчПлощадь(1.005);
    auto other = addRoom(*floor, "2", 200, 1);
    other->SetДопПотери(12.5);
    other->SetТеплопоступленияЗаданные(7);
    addEnclosure(*other, "Стена", 10);
    building->SetНагрузкаСО(300);
    building->SetПлощадьПола(0);

    room->SetТеплопотериЗаданные(12.5);

    const TSpanGrid itog = TfrmRezLogic::BuildItog(*building);
    const QList<int> rooms = itog.RowsOfKind(TRezRowKind::Room);
    ASSERT_EQ(rooms.size(), 2);
    // The additional losses column shows the room's additional losses (the air added and
    // the user's), the value the floor's total adds up and the report prints, a zero as
    // "0" like the total's. Gains that round to zero stay empty.
    EXPECT_EQ(itog.Text(rooms[0], 5), "0");
    EXPECT_EQ(itog.Text(rooms[0], 7), QString());
    EXPECT_EQ(itog.Text(rooms[1], 5), "13");
    EXPECT_EQ(itog.Text(rooms[1], 7), "7");
    const int floorTotal = itog.RowsOfKind(TRezRowKind::FloorTotal).at(0);
    EXPECT_EQ(itog.Text(floorTotal, 5), "0 Вт"); // the floor's own total, set by hand here
    // A user's text shows as typed: plain in plain cells, escaped inside HTML.
    EXPECT_EQ(itog.Text(rooms[0], 2), U("Склад <сырья>"));
    EXPECT_FALSE(itog.Cell(rooms[0], 2).html);
    EXPECT_EQ(itog.Text(3, 1),
        U("<FONT size=\"11\" face=\"Arial\">Этаж:  №1&lt;2&gt; Отметка: 0</FONT><BR>секция &lt;А&gt;"));
    // No floor area: the ratio row stays empty and plain.
    const int ratio = itog.RowsOfKind(TRezRowKind::Ratio).at(0);
    EXPECT_EQ(RowTexts(itog, ratio), QStringList(9, QString()));
    EXPECT_FALSE(itog.Cell(ratio, 2).bold);

    const TSpanGrid podrob = TfrmRezLogic::BuildPodrob(*building);
    const int header = podrob.RowsOfKind(TRezRowKind::RoomHeader).at(0);
    EXPECT_TRUE(podrob.Text(header, 1).startsWith(U("<B>Склад &lt;сырья&gt;</B> № <B>1</B>")));
    // An opening follows its enclosure.
    const int opening = podrob.RowsOfKind(TRezRowKind::Opening).at(0);
    EXPECT_EQ(podrob.rows[opening - 1].KindAs<TRezRowKind>(), TRezRowKind::Enclosure);
    EXPECT_EQ(podrob.Text(opening - 1, 1), U("Стена <внутр.>"));
    EXPECT_EQ(podrob.Text(opening, 1), U("Проём"));
    EXPECT_EQ(podrob.Text(opening, 4), U("1,01"));
    EXPECT_EQ(podrob.Cell(opening, 13).barValue, 20);
    EXPECT_EQ(podrob.Cell(opening, 13).barMaximum, 50);

    // The report gives no ratio either, and rounds the room values it gives as numbers.
    auto data = TRezReportData::Make(building, {});
    auto info = data->AppInfo();
    info->First();
    EXPECT_FALSE(info->Value(U("OtnoshPolaPoter")).has_value());
    // The quotient is rounded, not cut (300 / 7 = 42,86), and divides the area as printed:
    // 6550 W over 99,254 m² prints 99,25 m² and 6550 / 99,25 = 65,995 → 66,0.
    struct RatioCase {
        int load;
        double area;
        const char* expected;
    };
    const RatioCase ratios[] = {
        {300, 7, "300 Вт / 7 м2 = 42,9"},
        {6550, 99.254, "6550 Вт / 99,25 м2 = 66,0"},
        {6550, 0.004, "<none>"}, // an area that prints as 0 divides nothing
        {0, 99.25, "<none>"},
    };
    for (const RatioCase& c : ratios) {
        building->SetНагрузкаСО(c.load);
        building->SetПлощадьПола(c.area);
        EXPECT_EQ(Value(*info, "OtnoshPolaPoter"), U(c.expected)) << c.load << " / " << c.area;
        // The window shows the same figures.
        const TSpanGrid totals = TfrmRezLogic::BuildItog(*building);
        const int ratioRow = totals.RowsOfKind(TRezRowKind::Ratio).at(0);
        EXPECT_EQ(totals.Text(ratioRow, 2),
            c.expected == std::string_view("<none>")
                ? QString()
                : U("Отношение расчётной тепловой нагрузки к площади пола: ") + U(c.expected) + U(" Вт/м2"));
    }
    building->SetНагрузкаСО(300);
    building->SetПлощадьПола(7);
    auto floors = data->Floors();
    auto roomSet = data->Rooms();
    floors->First();
    roomSet->First();
    EXPECT_EQ(roomSet->Value(U("PoteriAdditional"))->toDouble(), 0.0); // as the screen shows it
    roomSet->Next();
    EXPECT_EQ(roomSet->Value(U("PoteriAdditional"))->toDouble(), 13.0);
    EXPECT_EQ(roomSet->Value(U("Pomesh"))->toString(), U("Комната"));
    EXPECT_EQ(roomSet->Value(U("Telopost"))->toInt(), 7);
    other->SetТеплопотериЗаданные(2.675);
    EXPECT_EQ(roomSet->Value(U("TeploPotZad"))->toDouble(), 2.68);
}

TEST(ResultsWindowLogic, OnlyAResultWithFloorsGetsAWindow)
{
    EXPECT_FALSE(TfrmRezLogic::HasFloors(nullptr));
    auto building = std::make_shared<TZorvanRez>();
    EXPECT_FALSE(TfrmRezLogic::HasFloors(building));
    building->NewItem();
    EXPECT_TRUE(TfrmRezLogic::HasFloors(building));
    EXPECT_THROW(TfrmRezLogic(nullptr), EZorvanException);
}

TEST(ResultsWindowLogic, ReportsAndTheirFileNames)
{
    auto building = std::make_shared<TZorvanRez>();
    building->NewItem();
    building->SetФайлПроекта(U("Дом.zrv"));
    const TfrmRezLogic logic(building);
    struct Case {
        int number;
        const char* name;
        const char* fileName;
    };
    const Case cases[] = {
        {0, "Подробности_2022", "Дом.zrv - Подробности расчёта теплопотерь"},
        {1, "Результаты", "Дом.zrv - Результаты расчёта теплопотерь"},
        {2, "Результаты Г1", "Дом.zrv - Результаты расчёта теплопотерь"},
        {3, "Результаты Г2", "Дом.zrv - Результаты расчёта теплопотерь"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TfrmRezLogic::Report(c.number).templateName, U(c.name));
        EXPECT_EQ(logic.ReportFileName(c.number), U(c.fileName));
    }
    EXPECT_THROW(TfrmRezLogic::Report(4), EZorvanException);
    // "Экспорт и Печать" prints the page shown: the totals or the details.
    EXPECT_EQ(TfrmRezLogic::PrintReportForPage(0), 1);
    EXPECT_EQ(TfrmRezLogic::PrintReportForPage(1), 0);
    EXPECT_EQ(TfrmRezLogic::FindAction(QStringLiteral("actPrintExp"))->report, 0);
    EXPECT_FALSE(TfrmRezLogic::FindAction(QStringLiteral("actG2"))->enabled);
}

// ---- Protocol window -----------------------------------------------------------------

TEST(ProtocolWindowLogic, LinesAreCopiedAndShownAsTheyWereWritten)
{
    EXPECT_TRUE(ProtocolLinesToShow(nullptr).isEmpty());
    auto protocol = std::make_shared<TZorvanSingletonProtocolStrategy>();
    EXPECT_TRUE(ProtocolLinesToShow(protocol).isEmpty());
    protocol->AddToProtocol(U("----->"));
    protocol->AddToProtocol(U("<B>Помещение</B>: 101"));
    const QStringList lines = ProtocolLinesToShow(protocol);
    protocol->AddToProtocol(U("<---"));
    EXPECT_EQ(lines, QStringList({U("----->"), U("<B>Помещение</B>: 101")}));

    // Mark-up stays mark-up; a "<" that opens no tag is written as an entity.
    EXPECT_EQ(ProtocolHtml({U("<B>Итого</B> 1 < 2, x<=y"), U("<---"), QString()}),
        U("<p style=\"margin:0\"><B>Итого</B> 1 &lt; 2, x&lt;=y</p><p style=\"margin:0\">&lt;---</p>"
          "<p style=\"margin:0\"></p>"));
}

} // namespace

namespace {

// The screen's totals and the reports' totals are one rounding of the same sums: two
// rooms of 100,4 and 200,4 W give 301 W on both, never the 300 W of the rounded rooms.
TEST_F(HandMadeResults, ScreenAndReportTotalsAgree)
{
    auto floor = addFloor("1", 320, 1);
    floor->SetРасчПотери(300.8);
    floor->SetДопПотери(20.6);
    for (const auto& [number, loss] : {std::pair {"101", 100.4}, std::pair {"102", 200.4}}) {
        auto room = addRoom(*floor, number, 160, 1);
        room->SetРасчПотери(loss);
        addEnclosure(*room, "Стена", loss);
    }
    building->SetРасчПотери(300.8);
    building->SetДопПотери(20.6);
    building->SetНагрузкаСО(320);

    const TSpanGrid itog = TfrmRezLogic::BuildItog(*building);
    const QList<int> floorTotals = itog.RowsOfKind(TRezRowKind::FloorTotal);
    const QList<int> buildingTotals = itog.RowsOfKind(TRezRowKind::Building);
    ASSERT_EQ(floorTotals.size(), 1);
    ASSERT_EQ(buildingTotals.size(), 1);

    auto data = TRezReportData::Make(building, {});
    auto floors = data->Floors();
    floors->First();
    auto info = data->AppInfo();
    info->First();
    struct Column {
        int column;
        const char* floorField;
        const char* buildingField;
    } const columns[] = {
        {5, "PoteriAdditional", "ItogPoteriAdditional"},
        {6, "ParB", "ItogParB"},
        {7, "Telopost", "ItogTelopost"},
        {8, "RasRas", "ItogRasRas"},
    };
    for (const Column& c : columns) {
        EXPECT_EQ(itog.Text(floorTotals[0], c.column), Value(*floors, c.floorField) + U(" Вт")) << c.floorField;
        EXPECT_EQ(itog.Text(buildingTotals[0], c.column), Value(*info, c.buildingField) + U(" Вт")) << c.buildingField;
    }
    EXPECT_EQ(Value(*floors, "ParB"), U("301"));
    EXPECT_EQ(Value(*info, "ItogParB"), U("301"));
}

} // namespace
