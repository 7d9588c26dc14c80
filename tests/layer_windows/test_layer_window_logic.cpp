// The enclosure-layer window and the floor window without widgets.
#include <gtest/gtest.h>

#include "layer_windows/layer_window_logic.h"
#include "model/exception.h"
#include "platform/folders.h"
#include "platform/text_format.h"
#include "support/building_fixture.h"

namespace {

TEST(SlFormLogic, EmptyCompositionOpensWithTheDefaults)
{
    TFullKlimData k;
    zorvan::test::FillMoscowClimate(k);
    TSlFormLogic logic(&k);
    const TSlConditions c = logic.LoadIshData();
    EXPECT_EQ(c.outside.text, QStringLiteral("-25"));
    // The text shown is the first entry of the list, and notes run parallel to values, so index 1
    // explains −29.
    EXPECT_EQ(c.outside.values, QStringList({QStringLiteral("-25"), QStringLiteral("-29")}));
    EXPECT_EQ(c.outside.notes.value(1), QStringLiteral("Температура холодной пятидневки (0,98)"));
    EXPECT_EQ(c.periodLength.text, QStringLiteral("205")); // the 8 °C entry
    EXPECT_EQ(c.periodTemperature.text, QStringLiteral("-2,2"));
    EXPECT_EQ(c.humidity, QStringLiteral("55"));
    EXPECT_EQ(c.buildingType, QStringLiteral("Жилое,Лечебно-проф. и детск, школа, интернат"));
    EXPECT_EQ(c.enclosure, QStringLiteral("Стена наружная"));
    EXPECT_FALSE(c.climateWarning);

    const auto rows = logic.GridRows();
    // A row for the inner surface and one for the outer enclose the layers, so layer i is in grid
    // row i + 1. In these two rows the λ column holds the surface's heat transfer coefficient,
    // which enters the resistance as 1 / 8.7 and 1 / 23. It can be edited, the name cannot.
    ASSERT_EQ(rows.size(), 2u); // the two surface rows only
    EXPECT_EQ(rows[0].cells[TSlFormLogic::colLambda], QStringLiteral("8,7"));
    EXPECT_EQ(rows[1].cells[TSlFormLogic::colLambda], QStringLiteral("23"));
    EXPECT_TRUE(TSlFormLogic::CanEdit(rows, 0, TSlFormLogic::colLambda));
    EXPECT_FALSE(TSlFormLogic::CanEdit(rows, 0, TSlFormLogic::colName));

    // Without a climate record the window cannot be filled.
    TSlFormLogic none(nullptr);
    EXPECT_THROW(none.ЗаполнитьИсходныеДанные(), EZorvanException);
    // A record without heating-period data warns and keeps the composition's values.
    TFullKlimData empty;
    TSlFormLogic warned(&empty);
    // Set before filling and unlike the −25 of the other record, so the −31 below can have come
    // from nowhere but the composition.
    warned.Layers().ТемперНар = -31;
    const TSlConditions w = warned.ЗаполнитьИсходныеДанные();
    EXPECT_TRUE(w.climateWarning);
    EXPECT_EQ(w.outside.text, QStringLiteral("-31"));
}

// Texts are changed in the returned conditions and reach the composition through
// СчитатьИсходныеДанные. Both decimal signs are accepted: "20.5" and "-3,1" are read as numbers.
TEST(SlFormLogic, ReadingBackTakesDefaultsForTextsThatAreNoNumbers)
{
    TFullKlimData k;
    zorvan::test::FillMoscowClimate(k);
    TSlFormLogic logic(&k);
    TSlConditions c = logic.ЗаполнитьИсходныеДанные();
    c.outside.text = QStringLiteral("холодно");
    c.room = QStringLiteral("20.5");
    c.adjacent = QString();
    c.height = QStringLiteral("abc");
    c.humidity = QStringLiteral("?");
    c.periodLength.text = QStringLiteral("x");
    c.periodTemperature.text = QStringLiteral("-3,1");
    // A menu entry is a longer text; HomogeneityOf takes out the number, still as text with a
    // decimal comma, in the form the conditions expect.
    c.homogeneity = TSlFormLogic::HomogeneityOf(TSlFormLogic::HomogeneityMenu().value(2));
    EXPECT_EQ(c.homogeneity, QStringLiteral("0,75"));
    logic.СчитатьИсходныеДанные(c);
    const TLayersB& l = logic.Layers();
    EXPECT_DOUBLE_EQ(l.ТемперНар, -25);
    EXPECT_DOUBLE_EQ(l.ТемперВнутр, 20.5);
    EXPECT_DOUBLE_EQ(l.ТемперСмежного, 16);
    // The fallbacks are fixed numbers and not the values the window opened with: with this climate
    // the heating period opens as 205 days, yet "x" gives 170, and the humidity opens as 55 but
    // falls back to 75.
    EXPECT_DOUBLE_EQ(l.ВысотЗдания, 55);
    EXPECT_DOUBLE_EQ(l.ОтноситВлажнПомещ, 75);
    EXPECT_DOUBLE_EQ(l.ОтопитПериод, 170);
    EXPECT_DOUBLE_EQ(l.ТемпОтопитПериод, -3.1);
    EXPECT_DOUBLE_EQ(l.КоэфОднородн(), 0.75);

    // Every homogeneity entry carries its number.
    for (const QString& entry : TSlFormLogic::HomogeneityMenu())
        EXPECT_TRUE(zorvan::ParseFloat(TSlFormLogic::HomogeneityOf(entry)).has_value()) << entry.toStdString();
}

// Walks through the window's order of work: fill the conditions, change a text, read them back,
// calculate, then take the labels. Without reading back, the changed room temperature would not
// reach the calculation.
TEST(SlFormLogic, ThreeLayerWallLabelsGridAndInsulation)
{
    TFullKlimData k;
    zorvan::test::FillMoscowClimate(k);
    TSlFormLogic logic(&k);
    // Thickness is given in millimetres and λ in W/(m·°C), so the formula below divides by 1000
    // first: 20 mm at 0.81 gives 0.02 / 0.81.
    logic.Layers().Add(QStringLiteral("Штукатурка"), 0.81f, 20);
    logic.Layers().Add(QStringLiteral("Кирпич"), 0.81f, 380);
    logic.Layers().Add(QStringLiteral("Пенополистирол"), 0.041f, 50);
    TSlConditions c = logic.LoadIshData();
    c.room = QStringLiteral("20");
    logic.СчитатьИсходныеДанные(c);
    logic.Рассчитать();

    // R = 1/8.7 + 0.02/0.81 + 0.38/0.81 + 0.05/0.041 + 1/23
    const double r = 1 / 8.7 + 0.02 / 0.81 + 0.38 / 0.81 + 0.05 / 0.041 + 1 / 23.0;
    // The terms are 0.115 + 0.025 + 0.469 + 1.220 + 0.043 = 1.872, shown as 1,87 in the label.
    EXPECT_NEAR(logic.RezData().ФактТермичСопрСтены, r, 1e-4);
    const TSlResultLabels labels = logic.Labels();
    EXPECT_EQ(labels.Rf, QStringLiteral("Rфакт., 1,87 (м2*°С)/Вт"));
    // ГСОП = (20 + 2.2) · 205 = 4551.
    EXPECT_EQ(labels.GSOP, QStringLiteral("ГСОП 4551 (°С*сутки)"));
    EXPECT_EQ(labels.Tros, QStringLiteral("t точки росы 10,54 °С"));
    EXPECT_FALSE(labels.dewPointRed);
    EXPECT_FALSE(logic.Protocol().isEmpty());

    // Typing into the grid: "abc" as a thickness becomes 55 mm.
    logic.SetCell(2, TSlFormLogic::colThickness, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(logic.Layers().Items(1)->Толщина, 55);
    logic.SetCell(2, TSlFormLogic::colThickness, QStringLiteral("380"));

    // "Изоляция" thickens the foam to meet the requirement.
    const double required = 0.00035 * 4551 + 1.4;
    // Writes the new thickness into the layer as well as returning it, and brings the results up
    // to date: resistance and label are read below with no call of Рассчитать in between.
    const double thickness = logic.Изоляция(c);
    EXPECT_GT(thickness, 50);
    EXPECT_NEAR(logic.Layers().Items(2)->Толщина, thickness, 1e-6);
    EXPECT_NEAR(logic.RezData().ФактТермичСопрСтены, required, 0.01);
    const auto rows = logic.GridRows();
    // The row keeps the thickness from before the change as a note, so the user can see what was
    // replaced.
    EXPECT_EQ(rows[3].thicknessNote, QStringLiteral("Ранее заданная толщина = 50,00"));
    EXPECT_EQ(logic.Labels().Rf, zorvan::Format(QStringLiteral("Rфакт., %4.2f (м2*°С)/Вт"), {required}));

    // Rows move as dragged; surface rows do not.
    EXPECT_TRUE(logic.MoveRow(3, 1));
    EXPECT_EQ(logic.Layers().Items(0)->Наименование, QStringLiteral("Пенополистирол"));
    EXPECT_FALSE(logic.MoveRow(0, 2));
}

TEST(SlFormLogic, AirGapAndMaterialReplacement)
{
    // A gap thinner than 10 mm is raised to 10, while 20 stays as it is.
    EXPECT_EQ(TSlFormLogic::AirGapThickness(3), 10);
    EXPECT_EQ(TSlFormLogic::AirGapThickness(20), 20);
    EXPECT_DOUBLE_EQ(TSlFormLogic::AirGapResistance(3, false, true, true), 0.13);
    EXPECT_EQ(
        TSlFormLogic::AirGapText(TSlFormLogic::AirGapResistance(160, true, false, false)), QStringLiteral("0,24"));

    // The composition can be edited without a climate record; it is filling in the conditions that
    // throws.
    TSlFormLogic logic(nullptr);
    // A thickness of 0 is refused and adds no layer, which the count of 1 after the next call
    // confirms.
    EXPECT_FALSE(logic.InsertAirGap(0, QStringLiteral("0,15")));
    EXPECT_TRUE(logic.InsertAirGap(20, QStringLiteral("0,15")));
    ASSERT_EQ(logic.Layers().Count(), 1);
    EXPECT_EQ(logic.Layers().Items(0)->Наименование, QStringLiteral("(R) Воздушная прослойка"));
    // For an air gap the field that otherwise holds the conductivity takes the resistance itself,
    // and the name starts with "(R)". Code that divides a thickness by this field must treat such
    // layers apart.
    EXPECT_FLOAT_EQ(logic.Layers().Items(0)->Теплопроводность, 0.15f);

    // A replacement closed without a choice leaves the layer as it was.
    logic.ReplaceMaterial(1, std::nullopt);
    EXPECT_EQ(logic.Layers().Items(0)->Наименование, QStringLiteral("(R) Воздушная прослойка"));
    TSelectMaterial brick;
    brick.Name = QStringLiteral("Кирпич");
    brick.Lamda = 0.7;
    brick.Teplous = 9.2;
    logic.ReplaceMaterial(1, brick);
    EXPECT_EQ(logic.Layers().Items(0)->Наименование, QStringLiteral("Кирпич"));
    EXPECT_DOUBLE_EQ(logic.Layers().Items(0)->КоэфТеплоусв, 9.2);
}

TEST(FloorHeatAbsorption, CasesOfTheChain)
{
    struct Layer {
        double thickness;
        float lambda;
        double s;
    };
    struct Case {
        const char* name;
        std::vector<Layer> layers;
        // 0 marks the row whose expected value is worked out step by step in the loop instead of
        // being given here.
        double y;
    };
    const Case cases[] = {
        // Linoleum 5 mm on a 40 mm screed: the screed reaches D 0.5, b = 9.6.
        {"two layers", {{5, 0.38f, 8.56}, {40, 0.76f, 9.6}}, 18.41},
        // Never reaches 0.5: b = 1 and the chain starts at the last layer.
        {"never reaches 0.5", {{5, 0.38f, 8.56}, {5, 0.38f, 8.56}, {5, 0.38f, 8.56}}, 0},
        // The first layer alone: Y = 2 · s1.
        {"first layer alone", {{100, 0.76f, 9.6}, {5, 0.38f, 8.56}}, 19.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmPolLogic floor;
        for (const Layer& l : c.layers) {
            TLayer* layer = floor.Layers().Add(QStringLiteral("слой"), l.lambda, static_cast<float>(l.thickness));
            layer->КоэфТеплоусв = l.s;
        }
        const double y = floor.РасчётY();
        if (c.y > 0) {
            EXPECT_NEAR(y, c.y, 0.01);
        } else {
            // b = 1 from below the last layer, then up through all three.
            const double r = 0.005 / 0.38;
            const double s2 = 8.56 * 8.56;
            // The last layer uses the halved form, with 2 and 0.5 in place of 4 and 1. The values
            // run 5.71, 8.89 and 11.42, and the last one belongs to the top layer.
            double expected = (2 * r * s2 + 1) / (0.5 + r * 1);
            expected = (4 * r * s2 + expected) / (1 + r * expected);
            expected = (4 * r * s2 + expected) / (1 + r * expected);
            EXPECT_NEAR(y, expected, 1e-5); // λ is held in single precision
        }
    }
}

// 500 mm at λ 1 and s 6 give D = 3, so the first layer alone decides and Y = 2 · 6 = 12. The limit
// is strict: Y has to be below the normative value, and 12 against 12 fails.
TEST(FloorHeatAbsorption, VerdictAtEqualityDoesNotSatisfy)
{
    TfrmPolLogic floor;
    TLayer* layer = floor.Layers().Add(QStringLiteral("Бетон"), 1.0f, 500);
    layer->КоэфТеплоусв = 6;
    EXPECT_DOUBLE_EQ(floor.РасчётY(), 12);
    floor.Normative = 12;
    EXPECT_FALSE(floor.Satisfies());
    EXPECT_EQ(floor.VerdictText(),
        QStringLiteral(
            "Вывод :  данная конструкция пола <b><font color=\"clred\">не удовлетворяет требованиям</b></font>"));
    // The verdict is formed when it is asked for, so a new normative value takes effect without
    // another calculation.
    floor.Normative = 12.5;
    EXPECT_TRUE(floor.Satisfies());
    // The word before the mark-up stays apart from the verdict when the tags are dropped.
    EXPECT_EQ(floor.VerdictText(),
        QStringLiteral(
            "Вывод : данная конструкция пола <b><font color=\"clgreen\">удовлетворяет требованиям</b></font>"));
    EXPECT_EQ(floor.CalculatedText(),
        QStringLiteral("Расчётное значение теплоусвоения поверхности полов : <b><font color=\"clred\">12</b></font>"
                       "Вт/(м2 ∙ °С)"));

    // "abc" as a thickness becomes 55 mm; grid row 0 is the first layer.
    ASSERT_EQ(floor.GridRows().size(), 1u);
    EXPECT_EQ(floor.GridRows()[0].value(TfrmPolLogic::colName), QStringLiteral("Бетон"));
    floor.SetCell(0, TfrmPolLogic::colThickness, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(floor.Layers().Items(0)->Толщина, 55);
}

TEST(FloorHeatAbsorption, NoLayersGiveNoResultAndNoVerdict)
{
    TfrmPolLogic floor;
    // Before a calculation and after one without layers: nothing is judged.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_FALSE(floor.Calculated());
        EXPECT_FALSE(floor.Satisfies());
        EXPECT_TRUE(floor.VerdictText().isEmpty());
        EXPECT_EQ(floor.CalculatedText(),
            QStringLiteral("Расчётное значение теплоусвоения поверхности полов : нет слоёв — добавьте слои пола"));
        EXPECT_TRUE(floor.GridRows().empty()); // no blank row above the layers
        // Placed at the end so that the first pass sees the untouched object and the second one
        // the state after a calculation without layers.
        floor.РасчётY();
    }
    TLayer* layer = floor.Layers().Add(QStringLiteral("Бетон"), 1.0f, 500);
    layer->КоэфТеплоусв = 6;
    // The calculations run without layers do not count: once a layer is there, the text asks for a
    // new one.
    EXPECT_EQ(floor.CalculatedText(),
        QStringLiteral("Расчётное значение теплоусвоения поверхности полов : нажмите «Расчёт»"));
    floor.РасчётY();
    EXPECT_TRUE(floor.Calculated());
    EXPECT_FALSE(floor.VerdictText().isEmpty());
}

// A project with Kazan-like climate, a building 8,5 m high and the fixture's rooms at
// 20, 18 and 16 °C.
class SlProjectTest : public ::testing::Test {
protected:
    // Runs before each test on a fixture of its own, so a construction added by one test is not
    // seen by another. The wind speeds and the July temperature are set after the general fill, so
    // they hold whatever that fill writes.
    void SetUp() override
    {
        building.project->SetВысотаЗданияСтроительная(8.5);
        zorvan::test::FillMoscowClimate(*building.project->FullKlimData());
        TFullKlimData& k = *building.project->FullKlimData();
        k.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 3.8f;
        k.МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль = 1.1;
        k.Месяцы(TKlMesIndex::klИюль).Value(TKlValueIndex::klРасчТемпер).SetDoubleVal(18.4);
    }
    zorvan::test::BuildingFixture building;
};

TEST_F(SlProjectTest, TheProjectGivesHeightAndTheHighestTemperatureOfTheRoomsConcerned)
{
    struct Case {
        const char* name;
        const TOgragKonstr* konstr;
        // An empty optional means that no room uses the construction. A plain 0 would pass for a
        // real room temperature.
        std::optional<double> temperature;
        const char* note;
    };
    // Added to the project but placed in no room, which is what sets it apart from the wall and
    // the door.
    TOgragKonstr* unused = building.addKonstr("Перегородка", 0.5, 0, "");
    const Case cases[] = {
        {"the wall: all five rooms", building.wall, 20,
            "tв = 20 °С — наибольшая из температур помещений, где применена конструкция (помещений: 5)"},
        // The door is in the staircase only: its 16 °C, not the building's highest.
        {"the door: the staircase", building.door, 16,
            "tв = 16 °С — наибольшая из температур помещений, где применена конструкция (помещений: 1)"},
        {"a construction used nowhere", unused, std::nullopt,
            "Конструкция не применена ни в одном помещении: укажите tв"},
        {"the tools menu: every room", nullptr, 20,
            "tв = 20 °С — наибольшая из температур помещений проекта (помещений: 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TSlProjectData data = LayerProjectData(*building.project, c.konstr);
        EXPECT_DOUBLE_EQ(data.buildingHeight, 8.5);
        EXPECT_EQ(data.roomTemperature, c.temperature);
        EXPECT_EQ(data.roomNote, QString::fromUtf8(c.note));
    }
}

TEST_F(SlProjectTest, TheWindowStartsFromTheProjectAndTheSitesClimate)
{
    TSlFormLogic logic(building.project->FullKlimData());
    logic.Layers().Add(QStringLiteral("Кирпич"), 0.81f, 380);
    // Handed over before loading, because LoadIshData puts the height and room temperature into
    // the conditions it returns.
    logic.SetProjectData(LayerProjectData(*building.project, building.wall));
    // LoadIshData also reads the conditions back and calculates: the composition's height and the
    // Rтр label are checked below with no further call.
    const TSlConditions c = logic.LoadIshData();
    EXPECT_EQ(c.height, QStringLiteral("8,5"));
    EXPECT_EQ(c.room, QStringLiteral("20"));
    EXPECT_FALSE(c.roomNote.isEmpty());
    EXPECT_DOUBLE_EQ(logic.Layers().ВысотЗдания, 8.5); // read back as given, not rounded
    // Rтр for 20 °C: ГСОП (20 + 2,2) · 205 = 4551, 0,00035 · 4551 + 1,4 = 2,99.
    EXPECT_EQ(logic.Labels().Rtr, QStringLiteral("Принять за расчётное Rтр, 2,99 (м2*°С)/Вт"));
    // The winds and the July temperature are the site's, not the window's starting values.
    EXPECT_DOUBLE_EQ(logic.Layers().МаксСкорВетр, 3.8);
    EXPECT_DOUBLE_EQ(logic.Layers().МинСкорВетр, 1.1);
    EXPECT_DOUBLE_EQ(logic.Layers().CредТемпИюль, 18.4);
    // A value the user typed stays.
    logic.Layers().МаксСкорВетр = 4.5;
    // Loading again must not overwrite the user's 4.5 with the site's 3.8, so the site's values
    // are not simply copied on each load.
    logic.LoadIshData();
    EXPECT_DOUBLE_EQ(logic.Layers().МаксСкорВетр, 4.5);
}

TEST(SlFormLogic, ResultsAreComputedOrSayWhyNot)
{
    TFullKlimData k;
    zorvan::test::FillMoscowClimate(k);
    k.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 5;
    TSlFormLogic logic(&k);
    TLayer* brick = logic.Layers().Add(QStringLiteral("Кирпич"), 0.81f, 380);
    brick->КоэфПаропрониц = 0.11f;
    brick->Воздухопроницаемость = 18;
    TLayer* wool = logic.Layers().Add(QStringLiteral("Минвата"), 0.045f, 100);
    wool->КоэфПаропрониц = 0.3f;
    TSlConditions c = logic.ЗаполнитьИсходныеДанные();
    c.room = QStringLiteral("20");
    c.height = QStringLiteral("10");
    logic.СчитатьИсходныеДанные(c);
    // Set on the composition itself, as the required Ruтр is Δp divided by this figure and cannot
    // be worked out while it is 0.
    logic.Layers().НорПопВоздПрон = 0.5;
    logic.Рассчитать();
    const TLayrsResult& r = logic.RezData();
    const TSlResultLabels l = logic.Labels();

    EXPECT_EQ(l.KoefN, QStringLiteral("Коэффициент n 1,00"));
    EXPECT_EQ(l.Q, zorvan::Format(QStringLiteral("Фактический тепловой поток q = %1f Вт/м2"), {r.ФактТеплПоток}));
    // Ru: the layers' figures; Ruтр = Δp / Gн with Δp from the height and the wind.
    EXPECT_DOUBLE_EQ(r.КолВоздуха, 18);
    EXPECT_EQ(l.SumRashVozd, QStringLiteral("Суммарное расчётное воздухопроницание Ru = 18,0 м2*ч*Па/кг"));
    EXPECT_GT(r.ТребСопрВоздПрон, 0);
    EXPECT_EQ(l.TrebRashVozd,
        zorvan::Format(QStringLiteral("Требуемое воздухопроницание Ruтр = %4.1f м2*ч*Па/кг"), {r.ТребСопрВоздПрон}));
    // Rni: 0,38 / 0,11 + 0,1 / 0,3, the same number the report prints (two decimals).
    EXPECT_NEAR(r.РасчСопрПаропр, 0.38 / 0.11 + 0.1 / 0.3, 1e-5);
    EXPECT_EQ(l.RaschParop, QStringLiteral("Расчётное сопротивление паропроницанию Rni = 3,79 м2*ч*Па/мг"));
    // The outer surface temperature is worked out: for n = 1 the last boundary's.
    EXPECT_NEAR(r.ТемпНарПовОгр, logic.Layers().ТемпНаПоверНаруж(), 1e-9);
    // With 20 °C inside, −25 °C outside and R ≈ 2.85 about 15.8 W/m² pass through, which keeps the
    // surface 15.8 / 23 ≈ 0.7 °C warmer than the air, near −24.3 °C.
    EXPECT_LT(r.ТемпНарПовОгр, -20);
    // Every number of a composed formula as used: tот −2,2, each layer's R, r 1.
    const QString protocol = logic.Protocol().join(QLatin1Char('\n'));
    // A negative number stands in brackets, so that "20 - -2,2" does not appear. The layer lines
    // are 0.1 / 0.045 = 2.222 and 0.38 / 0.81 = 0.469, each times the homogeneity factor 1.
    EXPECT_TRUE(protocol.contains(QStringLiteral("ГСОП = (20 - (-2,2)) * 205 = 4551")));
    EXPECT_TRUE(protocol.contains(QStringLiteral("\"Минвата\": 2,222 * 1  = 2,222")));
    EXPECT_TRUE(protocol.contains(QStringLiteral("\"Кирпич\": 0,469 * 1  = 0,469"))) << protocol.toStdString();

    // Without the height, the wind and the layers' figures: no 0, but the reason.
    TSlFormLogic bare(&k);
    bare.Layers().Add(QStringLiteral("Кирпич"), 0.81f, 380);
    TSlConditions b = bare.ЗаполнитьИсходныеДанные();
    b.height = QStringLiteral("0");
    bare.СчитатьИсходныеДанные(b);
    // The climate record still has a wind of 5, so it is cleared on the composition, after the
    // conditions were read back and before the calculation.
    bare.Layers().МаксСкорВетр = 0;
    bare.Рассчитать();
    const TSlResultLabels bl = bare.Labels();
    EXPECT_EQ(bl.SumRashVozd,
        QStringLiteral("Суммарное расчётное воздухопроницание Ru не рассчитано: у слоёв не задано воздухопроницание"));
    // All the reasons are listed together, in the order height, wind, Gн, so the user can put them
    // right in one go.
    EXPECT_EQ(bl.TrebRashVozd,
        QStringLiteral("Требуемое воздухопроницание Ruтр не рассчитано: не задана высота здания, не задана скорость "
                       "ветра за январь, не задана нормируемая воздухопроницаемость Gн"));
    EXPECT_EQ(bl.RaschParop,
        QStringLiteral("Расчётное сопротивление паропроницанию Rni не рассчитано: у слоёв не "
                       "задан коэффициент паропроницаемости"));
    // The number itself stays 0 and does not say that the calculation was skipped; the reason is
    // in the label.
    EXPECT_DOUBLE_EQ(bare.RezData().ТребСопрВоздПрон, 0);
}

TEST(SlFormLogic, ProjectStartFolder)
{
    // The override is held outside the test and outlives it, hence the reset in the last line.
    // Left in place, it would give this folder to later tests in the same process.
    zorvan::SetFolderOverride(zorvan::FolderKind::Documents, QStringLiteral("/home/u/Документы"));
    EXPECT_EQ(ProjectStartFolder(QStringLiteral("/work/objects/Дом.zrv")), QStringLiteral("/work/objects"));
    EXPECT_EQ(ProjectStartFolder(QString()), QStringLiteral("/home/u/Документы"));
    // A bare file name, as a new project has before it is saved, contains no folder, so it is
    // treated like an empty path and leads to Documents.
    EXPECT_EQ(ProjectStartFolder(QStringLiteral("Новый.zrv")), QStringLiteral("/home/u/Документы"));
    zorvan::SetFolderOverride(zorvan::FolderKind::Documents, QString());
}

} // namespace
