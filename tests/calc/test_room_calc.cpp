// Preparing a room's result: its identity, cleared sums, and the two ventilation
// heats with the project's rounding.
//
// ρ = 1013 × 0.464 / 1.33 / (273 − 3) = 1.308917 kg/m³ for a room at 20 °C with −26 °C
// outside (the mean of the two, by the barometric formula).
#include <gtest/gtest.h>

#include <cmath>

#include "calc/calc_fixtures.h"
#include "calc/engine_doubles.h"
#include "calc/room_calc.h"
#include "model/exception.h"

namespace {

using namespace zorvan::test;

class RoomCalcTest : public ::testing::Test {
protected:
    EngineWorld world;
    std::shared_ptr<FakeFloor> floor1 = world.floor("1", 0);
    std::shared_ptr<FakeRoom> room = EngineWorld::room(floor1, "102", "Кухня", 20, 20);

    std::shared_ptr<TRoomRez> calc()
    {
        auto rez = std::make_shared<TRoomRez>();
        world.wired<TRoomCalc>()->Calc(room, rez);
        return rez;
    }

    void roundToFives()
    {
        world.project->rounding = &ОкруглитьДоПятёрок;
        world.project->roundingText = U("5 Вт.");
    }
};

TEST_F(RoomCalcTest, CopiesTheRoomAndClearsTheSums)
{
    room->typeName = U("Кухня-столовая");
    room->teplopostAdditional = 150;
    room->poteriAdditional = 40;
    auto rez = std::make_shared<TRoomRez>();
    rez->SetПотериБезИнфильтрации(99);
    rez->SetИнфильтрация(99);
    rez->SetСуммаПлощадей(99);
    rez->SetКолИнфильтрВоздуха(99);
    rez->SetНагрузкаСО(99);
    rez->SetРасчПотери(99);
    rez->SetКоментарииРасчёта(U("старое"));

    world.wired<TRoomCalc>()->Calc(room, rez);

    EXPECT_EQ(rez->GetНаименование(), U("Кухня"));
    EXPECT_EQ(rez->GetНомер(), U("102"));
    EXPECT_EQ(rez->GetНазваниеТипа(), U("Кухня-столовая"));
    EXPECT_DOUBLE_EQ(rez->GetТемператураВнутр(), 20.0);
    EXPECT_DOUBLE_EQ(rez->GetПлощадьПола(), 20.0);
    // The given gains and losses are set again by the room total, not here.
    EXPECT_DOUBLE_EQ(rez->GetТеплопоступленияЗаданные(), 0.0);
    EXPECT_DOUBLE_EQ(rez->GetТеплопотериЗаданные(), 0.0);
    EXPECT_DOUBLE_EQ(rez->GetПотериБезИнфильтрации(), 0.0);
    EXPECT_DOUBLE_EQ(rez->GetИнфильтрация(), 0.0);
    EXPECT_DOUBLE_EQ(rez->GetСуммаПлощадей(), 0.0);
    EXPECT_DOUBLE_EQ(rez->GetКолИнфильтрВоздуха(), 0.0);
    EXPECT_EQ(rez->GetНагрузкаСО(), 0);
    EXPECT_DOUBLE_EQ(rez->GetРасчПотери(), 0.0);
    EXPECT_EQ(rez->GetКоментарииРасчёта(), QString());
    EXPECT_EQ(rez->GetКоличествоСтрокКоментарииРасчёта(), 1);
    // No supply air given: no ventilation lines.
    EXPECT_EQ(world.protocol->lines, QStringList({U("----->"), U("Помещение: Кухня № 102")}));
}

TEST_F(RoomCalcTest, GivenSupplyAirIsHeatedAndRoundedByTheProjectRule)
{
    // 0.28 × 100 × 1.308917 × 46 × 1 = 1685.88 W: up to tens 1690, to fives 1685.
    room->obNeKomVozd = 100;
    const auto tens = calc();
    EXPECT_DOUBLE_EQ(tens->GetПотериНаВентиляцию(), 1690.0);
    EXPECT_DOUBLE_EQ(tens->GetКолВентилирВоздуха(), 100.0);
    EXPECT_EQ(world.protocol->lines,
        QStringList(
            {U("----->"), U("Помещение: Кухня № 102"), U(" Подогрев не компенсированного притока воздуха  100,0 м3/ч"),
                U("--> Qвент = 0.28 * 100,0(Объем возд.) * (0.464 * 1013(Баром.давл.) / 1.33 / (273 + "
                  "(-3,0(Средн.темп.возд.)))) * (20,0(tв) - (-26,0(tн))) * 1,0(коэф.учета см.Параметры "
                  "прогр)= 1690,0 Вт")}));

    roundToFives();
    EXPECT_DOUBLE_EQ(calc()->GetПотериНаВентиляцию(), 1685.0);
}

// Supply and exhaust given in m³/h (for the room, or per m² of floor) are the room's
// ventilation air as the uncompensated volume is, the larger of them counting; rates
// per hour stay out of the loss. The protocol says where the volume came from.
TEST_F(RoomCalcTest, RatesInCubicMetresPerHourAreTheVentilationAir)
{
    struct Case {
        double obNeKomVozd, kPrit;
        TЕдиницаВоздуха edPrit;
        double kVit;
        TЕдиницаВоздуха edVit;
        double air;
        const char* source; // the protocol's line before the heat; "" for none
    };
    using U_ = TЕдиницаВоздуха;
    for (const Case& c : {
             // A bathroom's 25 m³/h of exhaust.
             Case {0, 0, U_::ВЧас, 25, U_::М3ВЧас, 25, "Вентилируемый объём воздуха: вытяжка 25 м³/ч"},
             // A living room's 3 m³/h per m² of its 20 m².
             Case {0, 3, U_::М3ВЧасНаМ2, 0, U_::ВЧас, 60,
                 "Вентилируемый объём воздуха: приток 3 м³/ч на 1 м² × 20 м² = 60 м³/ч"},
             // The larger of a given uncompensated volume and a rate.
             Case {40, 0, U_::ВЧас, 90, U_::М3ВЧас, 90,
                 "Вентилируемый объём воздуха: объём не компенсируемого воздуха 40 м³/ч; вытяжка 90 м³/ч; принят "
                 "наибольший 90 м³/ч"},
             Case {100, 2, U_::М3ВЧасНаМ2, 0, U_::ВЧас, 100,
                 "Вентилируемый объём воздуха: объём не компенсируемого воздуха 100 м³/ч; приток 2 м³/ч на 1 м² × "
                 "20 м² = 40 м³/ч; принят наибольший 100 м³/ч"},
             // Air changes per hour: not the loss's volume.
             Case {0, 1, U_::ВЧас, 1, U_::ВЧас, 0, ""},
         }) {
        SCOPED_TRACE(c.source);
        room->obNeKomVozd = c.obNeKomVozd;
        room->kPrit = c.kPrit;
        room->edPrit = c.edPrit;
        room->kVit = c.kVit;
        room->edVit = c.edVit;
        world.protocol->lines.clear();
        const auto rez = calc();
        EXPECT_DOUBLE_EQ(rez->GetКолВентилирВоздуха(), c.air);
        // 0.28 × L × 1.308917 × 46, rounded up to tens.
        const double heat = 0.28 * c.air * (1013 * 0.464 / 1.33 / 270) * 46;
        EXPECT_DOUBLE_EQ(rez->GetПотериНаВентиляцию(), c.air > 0 ? std::ceil(heat / 10 - 1e-9) * 10 : 0.0);
        if (*c.source)
            EXPECT_TRUE(world.protocol->lines.contains(U(c.source))) << world.protocol->lines.join('\n').toStdString();
        else
            EXPECT_EQ(world.protocol->lines.size(), 2);
    }
}

TEST_F(RoomCalcTest, VentilationMultiplierAndOtherDensityRule)
{
    // By the ventilation norm at the inside temperature: ρ = 353 / 293 = 1.204778;
    // 0.28 × 100 × 1.204778 × 46 × 1.5 = 2327.63 → 2330 (tens).
    room->obNeKomVozd = 100;
    world.options.КоэфТеплоПотокаОбъмВозд = 1.5;
    world.options.СчитатьПлотностьВоздуха = 1;
    world.options.СчитатьПотериВентилПоТв = 1;
    const auto rez = calc();
    EXPECT_DOUBLE_EQ(rez->GetПотериНаВентиляцию(), 2330.0);
    EXPECT_EQ(world.protocol->lines.last(),
        U("--> Qвент = 0.28 * 100,0(Объем возд.) * (353 / (273 + (20,0(tв)))) * (20,0(tв) - (-26,0(tн))) * "
          "1,5(коэф.учета см.Параметры прогр)= 2330,0 Вт"));
}

TEST_F(RoomCalcTest, VentilationAirFromTheFloorArea)
{
    world.options.ПотериОъемСПола = true;
    world.options.СчитатьОбъемВозСПола = true;
    // ρ' = 1013 × 0.464 / 1.33 / (273 + (20 − 26) × 0.5) = 1.308917;
    // 20 m² × 3 × 0.28 × 1.308917 × 46 × 1 = 1011.53 W: tens 1020, fives 1015.
    EXPECT_DOUBLE_EQ(calc()->GetПотериНаПодогрВентВоздПлощПола(), 1020.0);
    // The heat itself writes no protocol line.
    EXPECT_EQ(world.protocol->lines.size(), 2);
    roundToFives();
    EXPECT_DOUBLE_EQ(calc()->GetПотериНаПодогрВентВоздПлощПола(), 1015.0);
    // With the fives rule even a room without floor area gets 5 W.
    room->ploshPola = 0;
    EXPECT_DOUBLE_EQ(calc()->GetПотериНаПодогрВентВоздПлощПола(), 5.0);
}

TEST_F(RoomCalcTest, GivenSupplyAirWinsOverTheFloorArea)
{
    world.options.ПотериОъемСПола = true;
    world.options.СчитатьОбъемВозСПола = true;
    room->obNeKomVozd = 150;
    const auto rez = calc();
    EXPECT_DOUBLE_EQ(rez->GetПотериНаПодогрВентВоздПлощПола(), 0.0);
    EXPECT_EQ(world.protocol->lines.last(),
        U("Задан вентилируемый объём воздуха  150,0  м3/ч, объем воздуха с площади пола НЕ определяем !"));
}

TEST_F(RoomCalcTest, FloorAreaHeatNeedsBothOptions)
{
    for (const auto& [perArea, fromFloor] : {std::pair {true, false}, std::pair {false, true}}) {
        world.options.ПотериОъемСПола = perArea;
        world.options.СчитатьОбъемВозСПола = fromFloor;
        EXPECT_DOUBLE_EQ(calc()->GetПотериНаПодогрВентВоздПлощПола(), 0.0) << perArea << fromFloor;
    }
}

TEST_F(RoomCalcTest, SmallVentilationHeatVanishesWithTensAndBecomesFiveWithFives)
{
    // 0.28 × 0.5 × 1.308917 × 46 = 8.43 W
    room->obNeKomVozd = 0.5;
    EXPECT_DOUBLE_EQ(calc()->GetПотериНаВентиляцию(), 0.0);
    roundToFives();
    EXPECT_DOUBLE_EQ(calc()->GetПотериНаВентиляцию(), 10.0);
    room->obNeKomVozd = 0.2; // 3.37 W
    EXPECT_DOUBLE_EQ(calc()->GetПотериНаВентиляцию(), 5.0);
}

TEST_F(RoomCalcTest, UnknownTemperatureSourceStopsTheRun)
{
    world.options.СчитатьПотериВентилПоТв = 4;
    EXPECT_THROW(calc(), EZorvanException);
}

} // namespace
