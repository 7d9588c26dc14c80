// The enclosure-layer window and the floor window without widgets.
#include <gtest/gtest.h>

#include "calc/layer_window_logic.h"
#include "model/exception.h"
#include "platform/text_format.h"

namespace {

// The three periods carry different lengths and means, so an expectation of 205 days and -2.2 can
// only be met by the 8 °C entry, not by its neighbours for 0 or 10 °C.
void fillMoscow(TFullKlimData& k)
{
    k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -25;
    k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = -29;
    k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0 = 135;
    k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0 = -6.5f;
    k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 205;
    k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;
    k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = 223;
    k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10 = -1.4f;
}

TEST(SlFormLogic, EmptyCompositionOpensWithTheDefaults)
{
    TFullKlimData k;
    fillMoscow(k);
    TSlFormLogic logic(&k);
    const TSlConditions c = logic.LoadIshData();
    EXPECT_EQ(c.outside.text, QStringLiteral("-25"));
    EXPECT_EQ(c.outside.values, QStringList({QStringLiteral("-25"), QStringLiteral("-29")}));
    // The notes run parallel to the values: index 1 describes -29. A list that is too short yields
    // an empty string here, so the comparison fails instead of reading out of range.
    EXPECT_EQ(c.outside.notes.value(1), QStringLiteral("Температура холодной пятидневки (0,98)"));
    EXPECT_EQ(c.periodLength.text, QStringLiteral("205")); // the 8 °C entry
    EXPECT_EQ(c.periodTemperature.text, QStringLiteral("-2,2"));
    EXPECT_EQ(c.humidity, QStringLiteral("55"));
    EXPECT_EQ(c.buildingType, QStringLiteral("Жилое,Лечебно-проф. и детск, школа, интернат"));
    EXPECT_EQ(c.enclosure, QStringLiteral("Стена наружная"));
    EXPECT_FALSE(c.climateWarning);

    const auto rows = logic.GridRows();
    // ASSERT stops the test here, because the next lines index rows[0] and rows[1].
    ASSERT_EQ(rows.size(), 2u); // the two surface rows only
    // The surface rows show their heat transfer coefficients in the λ column, the same 8.7 and 23
    // that enter a wall's resistance as 1/8.7 and 1/23.
    EXPECT_EQ(rows[0].cells[TSlFormLogic::colLambda], QStringLiteral("8,7"));
    EXPECT_EQ(rows[1].cells[TSlFormLogic::colLambda], QStringLiteral("23"));
    EXPECT_TRUE(TSlFormLogic::CanEdit(rows, 0, TSlFormLogic::colLambda));
    EXPECT_FALSE(TSlFormLogic::CanEdit(rows, 0, TSlFormLogic::colName));

    // Without a climate record the window cannot be filled.
    TSlFormLogic none(nullptr);
    // A null climate record is accepted by the constructor; the exception comes from filling the
    // conditions. Work on the layers alone needs no record, as the air gap test shows.
    EXPECT_THROW(none.ЗаполнитьИсходныеДанные(), EZorvanException);
    // A record without heating-period data warns and keeps the composition's values.
    TFullKlimData empty;
    TSlFormLogic warned(&empty);
    // No climate record in this test holds -31, so finding it in the outside text proves that it
    // came from the composition.
    warned.Layers().ТемперНар = -31;
    const TSlConditions w = warned.ЗаполнитьИсходныеДанные();
    EXPECT_TRUE(w.climateWarning);
    EXPECT_EQ(w.outside.text, QStringLiteral("-31"));
}

// Each field falls back on its own: one unreadable text does not keep the readable ones from being
// taken over.
TEST(SlFormLogic, ReadingBackTakesDefaultsForTextsThatAreNoNumbers)
{
    TFullKlimData k;
    fillMoscow(k);
    TSlFormLogic logic(&k);
    TSlConditions c = logic.ЗаполнитьИсходныеДанные();
    c.outside.text = QStringLiteral("холодно");
    // A decimal point is read as well as a comma; compare "-3,1" below.
    c.room = QStringLiteral("20.5");
    c.adjacent = QString();
    c.height = QStringLiteral("abc");
    c.humidity = QStringLiteral("?");
    c.periodLength.text = QStringLiteral("x");
    c.periodTemperature.text = QStringLiteral("-3,1");
    // The conditions hold the number cut out of the menu entry, not the entry itself. Reading back
    // then turns "0,75" into 0.75.
    c.homogeneity = TSlFormLogic::HomogeneityOf(TSlFormLogic::HomogeneityMenu().value(2));
    EXPECT_EQ(c.homogeneity, QStringLiteral("0,75"));
    logic.СчитатьИсходныеДанные(c);
    const TLayersB& l = logic.Layers();
    EXPECT_DOUBLE_EQ(l.ТемперНар, -25);
    EXPECT_DOUBLE_EQ(l.ТемперВнутр, 20.5);
    EXPECT_DOUBLE_EQ(l.ТемперСмежного, 16);
    EXPECT_DOUBLE_EQ(l.ВысотЗдания, 55);
    // The fallback for unreadable text is not the value the window opens with: humidity opens at
    // 55 but falls back to 75, and the period length opens at 205 but falls back to 170.
    EXPECT_DOUBLE_EQ(l.ОтноситВлажнПомещ, 75);
    EXPECT_DOUBLE_EQ(l.ОтопитПериод, 170);
    EXPECT_DOUBLE_EQ(l.ТемпОтопитПериод, -3.1);
    EXPECT_DOUBLE_EQ(l.КоэфОднородн(), 0.75);

    // Every homogeneity entry carries its number.
    for (const QString& entry : TSlFormLogic::HomogeneityMenu())
        EXPECT_TRUE(zorvan::ParseFloat(TSlFormLogic::HomogeneityOf(entry)).has_value()) << entry.toStdString();
}

TEST(SlFormLogic, ThreeLayerWallLabelsGridAndInsulation)
{
    TFullKlimData k;
    fillMoscow(k);
    TSlFormLogic logic(&k);
    // Layers run from the room outwards, with the thickness in millimetres.
    logic.Layers().Add(QStringLiteral("Штукатурка"), 0.81f, 20);
    logic.Layers().Add(QStringLiteral("Кирпич"), 0.81f, 380);
    logic.Layers().Add(QStringLiteral("Пенополистирол"), 0.041f, 50);
    TSlConditions c = logic.LoadIshData();
    c.room = QStringLiteral("20");
    // The room temperature is only text until this call puts it into the composition, so it has to
    // come before the calculation.
    logic.СчитатьИсходныеДанные(c);
    logic.Рассчитать();

    // R = 1/8.7 + 0.02/0.81 + 0.38/0.81 + 0.05/0.041 + 1/23
    const double r = 1 / 8.7 + 0.02 / 0.81 + 0.38 / 0.81 + 0.05 / 0.041 + 1 / 23.0;
    // The terms are 0.1149 + 0.0247 + 0.4691 + 1.2195 + 0.0435 = 1.8718, which the label rounds to
    // 1,87. The tolerance leaves room for conductivities passed in single precision.
    EXPECT_NEAR(logic.RezData().ФактТермичСопрСтены, r, 1e-4);
    const TSlResultLabels labels = logic.Labels();
    EXPECT_EQ(labels.Rf, QStringLiteral("Rфакт., 1,87 (м2*°С)/Вт"));
    // ГСОП = (20 + 2.2) · 205 = 4551.
    EXPECT_EQ(labels.GSOP, QStringLiteral("ГСОП 4551 (°С*сутки)"));
    EXPECT_EQ(labels.Tros, QStringLiteral("t точки росы 10,54 °С"));
    // The inside surface is at about 20 - 45 / (1.8718 · 8.7) = 17.2 °C, above the dew point.
    EXPECT_FALSE(labels.dewPointRed);
    EXPECT_FALSE(logic.Protocol().isEmpty());

    // Typing into the grid: "abc" as a thickness becomes 55 mm.
    logic.SetCell(2, TSlFormLogic::colThickness, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(logic.Layers().Items(1)->Толщина, 55);
    // The brick must be back at 380 mm, because the foam is sized on what the other layers leave
    // over.
    logic.SetCell(2, TSlFormLogic::colThickness, QStringLiteral("380"));

    // "Изоляция" thickens the foam to meet the requirement.
    const double required = 0.00035 * 4551 + 1.4;
    // The call returns the thickness, stores it in the layer and refreshes the results, so no
    // separate calculation follows.
    const double thickness = logic.Изоляция(c);
    EXPECT_GT(thickness, 50);
    EXPECT_NEAR(logic.Layers().Items(2)->Толщина, thickness, 1e-6);
    EXPECT_NEAR(logic.RezData().ФактТермичСопрСтены, required, 0.01);
    const auto rows = logic.GridRows();
    EXPECT_EQ(rows[3].thicknessNote, QStringLiteral("Ранее заданная толщина = 50,00"));
    EXPECT_EQ(logic.Labels().Rf, zorvan::Format(QStringLiteral("Rфакт., %4.2f (м2*°С)/Вт"), {required}));

    // Rows move as dragged; surface rows do not.
    EXPECT_TRUE(logic.MoveRow(3, 1));
    EXPECT_EQ(logic.Layers().Items(0)->Наименование, QStringLiteral("Пенополистирол"));
    EXPECT_FALSE(logic.MoveRow(0, 2));
}

TEST(SlFormLogic, AirGapAndMaterialReplacement)
{
    // Gaps thinner than 10 mm are raised to 10; 20 is kept.
    EXPECT_EQ(TSlFormLogic::AirGapThickness(3), 10);
    EXPECT_EQ(TSlFormLogic::AirGapThickness(20), 20);
    EXPECT_DOUBLE_EQ(TSlFormLogic::AirGapResistance(3, false, true, true), 0.13);
    EXPECT_EQ(
        TSlFormLogic::AirGapText(TSlFormLogic::AirGapResistance(160, true, false, false)), QStringLiteral("0,24"));

    TSlFormLogic logic(nullptr);
    // A zero thickness is refused and adds nothing, which the count of 1 after both calls
    // confirms.
    EXPECT_FALSE(logic.InsertAirGap(0, QStringLiteral("0,15")));
    EXPECT_TRUE(logic.InsertAirGap(20, QStringLiteral("0,15")));
    ASSERT_EQ(logic.Layers().Count(), 1);
    EXPECT_EQ(logic.Layers().Items(0)->Наименование, QStringLiteral("(R) Воздушная прослойка"));
    // For a layer marked "(R)" this field holds a resistance, not a conductivity.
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
        // A zero marks the case whose expected value is worked out in the loop below.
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
        // A fresh object for each case keeps the layers of one from piling up in the next.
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
            // With b = 1 this step gives 2.928 / 0.513 = 5.706; the two layers above then raise it
            // to 8.895 and 11.415.
            double expected = (2 * r * s2 + 1) / (0.5 + r * 1);
            expected = (4 * r * s2 + expected) / (1 + r * expected);
            expected = (4 * r * s2 + expected) / (1 + r * expected);
            EXPECT_NEAR(y, expected, 1e-5); // λ is held in single precision
        }
    }
}

TEST(FloorHeatAbsorption, VerdictAtEqualityDoesNotSatisfy)
{
    TfrmPolLogic floor;
    // D = 0.5 / 1.0 · 6 = 3 passes 0.5 in the first layer, so Y = 2 · 6 = 12 exactly, which makes
    // the test of equality possible.
    TLayer* layer = floor.Layers().Add(QStringLiteral("Бетон"), 1.0f, 500);
    layer->КоэфТеплоусв = 6;
    EXPECT_DOUBLE_EQ(floor.РасчётY(), 12);
    floor.Normative = 12;
    EXPECT_FALSE(floor.Satisfies());
    EXPECT_EQ(floor.VerdictText(),
        QStringLiteral(
            "Вывод :  данная конструкция пола<b><font color=\"clred\">не удовлетворяет требованиям</b></font>"));
    // Changing the normative value alone turns the verdict; Y is not calculated again.
    floor.Normative = 12.5;
    EXPECT_TRUE(floor.Satisfies());
    EXPECT_EQ(floor.CalculatedText(),
        QStringLiteral("Расчётное значение теплоусвоения поверхности полов : <b><font color=\"clred\">12</b></font>"
                       "Вт/(м2 ∙ °С)"));

    // "abc" as a thickness becomes 55 mm.
    floor.SetCell(1, TfrmPolLogic::colThickness, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(floor.Layers().Items(0)->Толщина, 55);
}

} // namespace
