// The source-data report's data sets on a three-floor house: the records each set
// walks, the one empty record of an enclosure without openings, the always-empty zone
// sets and the fifteen rows of building and climate data.
#include <gtest/gtest.h>

#include "climate/climate_record.h"
#include "model/elements.h"
#include "platform/report/report_source.h"
#include "shell/pages/general_data_page.h"
#include "shell/source_data_report.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

class SourceDataTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        house.project->ДобавитьЭтаж()->Comment = "Чердак"; // a third floor without rooms
        house.PrepareForCalculation();
        house.project->FullKlimData()->НаселенныйПункт = "Зорград";
        data.Fill(source);
    }

    // Every value of a field of a set while walking it.
    QStringList walk(const char* aSet, const char* aField)
    {
        QStringList values;
        IReportDataSet* set = source.DataSet(aSet);
        for (set->First(); !set->Eof(); set->Next())
            values << set->Value(aField).value_or(QVariant()).toString();
        return values;
    }

    test::BuildingFixture house;
    TSourceReportData data {*house.project};
    ReportSource source;
};

// The coefficient column says what the calculation takes: n = 1 for an unset one, the
// coefficient, or the temperature behind the enclosure.
TEST_F(SourceDataTest, CoefficientIsTheOneInForce)
{
    house.livingWallE->PopKoef = 0.4;
    house.livingFloorZone->PopKoef = 5;
    source.DataSet("frxFloor")->First();
    source.DataSet("frxRoom")->First();
    EXPECT_EQ(walk("frxFencing", "Kof"), QStringList({"n = 1,00", "n = 0,40", "t = 5,00 °C"}));
}

TEST_F(SourceDataTest, NestedRecordsFollowTheModel)
{
    IReportDataSet* floors = source.DataSet("frxFloor");
    IReportDataSet* rooms = source.DataSet("frxRoom");
    IReportDataSet* fencing = source.DataSet("frxFencing");
    IReportDataSet* openings = source.DataSet("frxFenFencing");
    EXPECT_EQ(walk("frxFloor", "Comment"), QStringList({"", "", "Чердак"}));
    // Field names of the floors compare without regard to case.
    EXPECT_EQ(source.ResolveField("frxFloor", "NOMER"), "Nomer");
    EXPECT_FALSE(source.ResolveField("frxRoom", "npom"));

    floors->First();
    EXPECT_EQ(walk("frxRoom", "Npom"), QStringList({"101", "102", "103", "104"}));
    rooms->First(); // the living room: two walls and its floor zone
    EXPECT_EQ(walk("frxFencing", "Orient"), QStringList({"С", "В", ""}));
    fencing->First();
    EXPECT_EQ(walk("frxFenFencing", "Dla"), QStringList({"1,50"}));
    fencing->Next(); // the east wall has no opening: one empty record
    openings->First();
    ASSERT_FALSE(openings->Eof());
    EXPECT_FALSE(openings->Value("NameOgr"));
    openings->Next();
    EXPECT_TRUE(openings->Eof());
    rooms->First();
    EXPECT_EQ(rooms->Value("Plpol"), QVariant("18,00"));
    EXPECT_EQ(rooms->Value("Namepom"), QVariant("Жилая комната"));

    floors->Next();
    floors->Next(); // the floor without rooms
    rooms->First();
    EXPECT_TRUE(rooms->Eof());
    fencing->First();
    EXPECT_TRUE(fencing->Eof());
    for (const char* zone : {"frxZona1", "frxZona2", "frxZona3", "frxZona4"}) {
        source.DataSet(zone)->First();
        EXPECT_TRUE(source.DataSet(zone)->Eof()) << zone;
    }
}

// The air columns give each rate with its unit and the air the heat-loss calculation
// heats: a rate per m² of floor times the area, m³/h as given, the larger of the given
// volume and the rates in m³/h; air changes per hour stay out of the loss.
TEST_F(SourceDataTest, AirRatesWithTheirUnitsAndTheAirTheCalculationHeats)
{
    house.living->ObNeKomVozd = 0;
    house.living->KPrit = 3;
    house.living->EdPrit = TЕдиницаВоздуха::М3ВЧасНаМ2;
    house.living->KVit = 0;
    house.kitchen->ObNeKomVozd = 0;
    house.kitchen->KPrit = 0;
    house.kitchen->KVit = 25;
    house.kitchen->EdVit = TЕдиницаВоздуха::М3ВЧас;
    house.stair->ObNeKomVozd = 40;
    house.stair->KPrit = 1.5;
    house.stair->EdPrit = TЕдиницаВоздуха::ВЧас;
    house.stair->KVit = 30;
    house.stair->EdVit = TЕдиницаВоздуха::М3ВЧас;
    house.office->ObNeKomVozd = 0;
    house.office->KPrit = 0;
    house.office->KVit = 0;
    source.DataSet("frxFloor")->First();
    // 101 living room of 18 m², 102 kitchen, 103 stairwell, 104 office.
    EXPECT_EQ(walk("frxRoom", "Npom"), QStringList({"101", "102", "103", "104"}));
    EXPECT_EQ(walk("frxRoom", "Prit"), QStringList({"3 м³/ч на 1 м²", "", "1,5 1/ч", ""}));
    EXPECT_EQ(walk("frxRoom", "Vit"), QStringList({"", "25 м³/ч", "30 м³/ч", ""}));
    EXPECT_EQ(walk("frxRoom", "VentObem"), QStringList({"54", "25", "40", "0"}));
    EXPECT_EQ(SourceDataTable(*house.project)[8].first, "Температура наружного воздуха летом");
}

TEST_F(SourceDataTest, NumbersArePrintedAsThePageShowsThem)
{
    // The page's spin boxes hold one decimal, rounded as the stored double rounds.
    const struct {
        double value;
        const char* shown;
    } cases[] = {{-0.15, "-0,1"}, {0.05, "0,1"}, {2.5, "2,5"}, {3, "3"}, {12.35, "12,3"}};
    for (const auto& c : cases) {
        house.project->ОтметкаПола1этажа = c.value;
        EXPECT_EQ(SourceDataTable(*house.project)[2].second, c.shown) << c.value;
    }
}

TEST_F(SourceDataTest, FifteenRowsOfBuildingAndClimateData)
{
    const auto rows = SourceDataTable(*house.project);
    ASSERT_EQ(rows.size(), 15);
    const QStringList captions = {"Строительная высота здания, м",
        "Высота до вытяжной шахты наиболее высокой секции, м", "Расстояние от чистого пола  до поверхности земли, м",
        TGeneralDataPageLogic::Caption(TGeneralDataPageLogic::TField::S_1m_pola), "Толщина межэтажного перекрытия, мм",
        "Применяемые нормы", "Адрес места застройки"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(rows[i].first, captions[i]) << i;
    // The values as the page's controls show them.
    EXPECT_EQ(rows[0].second, "6");
    EXPECT_EQ(rows[1].second, "12");
    EXPECT_EQ(rows[7], qMakePair(QString("Место застройки"), QString("Зорград")));
    EXPECT_EQ(rows[9], qMakePair(QString("Температура наружного воздуха зимой"), QString("-26")));
    EXPECT_EQ(rows[12].first, "Максимальная скорость ветра за январь");
    EXPECT_EQ(walk("cross1", "Label").size(), 15);
}

} // namespace
