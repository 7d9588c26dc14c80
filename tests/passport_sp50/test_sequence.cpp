// The passport over the shared two-floor house: section sums, geometry, the whole
// calculation in its order and the summary protocol.
#include <gtest/gtest.h>

#include <cmath>

#include "doubles.h"
#include "model/passport_data.h"
#include "model/sections.h"
#include "passport_sp50/energo_calc.h"
#include "platform/text_format.h"
#include "support/building_fixture.h"

namespace {

using C = TZorvanEnergoCalc;
using V = TValueIndex;
using K = TТипПротоколаНаимование::TТип;
using zorvan::test::BuildingFixture;
using zorvan::test::KindsProtocol;

class PassportTest : public ::testing::Test {
protected:
    PassportTest()
    {
        fx.project->FullKlimData()->МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 4;
        fx.project->ВысотаДоВытяжнойШахтыМаксимальная = 7.5;
        section = fx.project->СекцияЗданияЛист()->Add(); // number 1
        section->Высота = 7.5;
    }
    std::shared_ptr<IПроект> p() { return fx.project->GetInterface(); }
    double d(V index) { return record->GetFieldValue(index)->AsDouble(); }
    QString s(V index) { return record->GetFieldValue(index)->AsString(); }

    BuildingFixture fx;
    TСекцияЗдания* section = nullptr;
    std::shared_ptr<IДанЭнергоПаспорта> record = std::make_shared<TZorvanEnData>();
    std::shared_ptr<KindsProtocol> protocol = std::make_shared<KindsProtocol>();
};

TEST_F(PassportTest, SectionSums)
{
    // Office 104 (public, section 1): window 1.5 · 1.5 = 2.25 in its wall; no public doors.
    EXPECT_NEAR(C::CalcПлощадьОконОбщ(p(), 1, nullptr), 2.25, 1e-9);
    EXPECT_EQ(C::CalcПлощадьДверейОбщ(p(), 1, nullptr), 0);
    // Stairwell 103 (a stairwell of the residential part): door 1.0 · 2.1; its Ru 0.3.
    EXPECT_NEAR(C::CalcПлощадьДверейЖилвЛК(p(), 1, nullptr), 2.1, 1e-9);
    EXPECT_NEAR(C::CalcСреднВоздухПроницДверейЖилвЛК(p(), 1, nullptr), 0.3, 1e-9);
    EXPECT_EQ(C::CalcПлощадьДверейЛЛУ(p(), 1, nullptr), 0);
    EXPECT_NEAR(C::CalcСреднВоздухПроницОконОбщ(p(), 1, protocol), 0.56, 1e-9);
    EXPECT_EQ(protocol->lines.last(), QStringLiteral("-----------"));
    // Mean temperatures: the office 18 °C, the stairwell 16 °C.
    EXPECT_NEAR(C::CalcСреднТемпОбщ(p(), 1, nullptr), 18, 1e-9);
    EXPECT_NEAR(C::CalcСреднТемпЖилвЛК(p(), 1, nullptr), 16, 1e-9);
    EXPECT_EQ(C::CalcСреднТемпЛЛУ(p(), 1, nullptr), 0);
    // Another section number takes nothing.
    EXPECT_EQ(C::CalcПлощадьОконОбщ(p(), 2, nullptr), 0);
    EXPECT_EQ(C::CalcСреднТемпОбщ(p(), 2, nullptr), 0);
    // A floor below −2 m is left out of the mean temperature.
    fx.floor1->SetOtmetka(-2.4);
    EXPECT_EQ(C::CalcСреднТемпОбщ(p(), 1, nullptr), 0);
    fx.floor1->SetOtmetka(-1.5);
    EXPECT_NEAR(C::CalcСреднТемпОбщ(p(), 1, nullptr), 18, 1e-9);
}

TEST_F(PassportTest, FacadesAndWalls)
{
    // Walls on floor 1: 6·3, 3·3, 3·3, 3·3, 5·3 = 60; floor 2: 4·3 = 12 → facade 72.
    // Openings: 2.25 + 1.8 + 2.1 + 2.25 + 2.25 = 10.65 → walls 61.35.
    EXPECT_NEAR(C::CalcПлощадьФасадовЗдания(p(), nullptr), 72, 1e-9);
    EXPECT_NEAR(C::CalcПлощадьСтенЗдания(p(), nullptr), 61.35, 1e-9);
    // Floor 1 at −1.0 m: only the 2 m above level 0 of its walls, openings kept:
    // (6 + 3 + 3 + 3 + 5) · 2 = 40, plus floor 2: 12 (facade) and 12 − 2.25 (walls).
    fx.floor1->SetOtmetka(-1.0);
    EXPECT_NEAR(C::CalcПлощадьФасадовЗдания(p(), nullptr), 52, 1e-9);
    EXPECT_NEAR(C::CalcПлощадьСтенЗдания(p(), nullptr), 49.75, 1e-9);
    // At −3.5 m nothing is above ground.
    fx.floor1->SetOtmetka(-3.5);
    KindsProtocol lines;
    auto sink = std::shared_ptr<IZorvanAddToProtocol>(&lines, [](IZorvanAddToProtocol*) {});
    EXPECT_NEAR(C::CalcПлощадьФасадовЗдания(p(), sink), 12, 1e-9);
    EXPECT_TRUE(lines.lines.contains(QStringLiteral("Ограждение \"Стена наружная кирпичная\" пропускаем, находится в "
                                                    "подвальной части, нет фрагмента выше отметки 0")));
}

TEST_F(PassportTest, StoreysAndGlazing)
{
    EXPECT_EQ(C::КоличествоЭтажейВышеОтметки(p()), 2);
    fx.floor2->SetNumber(1); // two floors numbered 1 count once
    fx.floor2->SetOtmetka(0);
    EXPECT_EQ(C::КоличествоЭтажейВышеОтметки(p()), 1);
    // North glazing: 1.5·1.5 + 1.2·1.5 on floor 1, 1.5·1.5 on floor 2 = 6.3.
    fx.floor2->SetOtmetka(3);
    EXPECT_NEAR(C::CalcПлощадьОкон(p(), QStringLiteral("С")), 6.3, 1e-9);
    fx.floor1->SetOtmetka(-0.2);
    EXPECT_NEAR(C::CalcПлощадьОкон(p(), QStringLiteral("С")), 6.3, 1e-9);
    fx.floor1->SetOtmetka(-0.3);
    EXPECT_NEAR(C::CalcПлощадьОкон(p(), QStringLiteral("С")), 2.25, 1e-9);
    // The office is on the first above-ground floor.
    EXPECT_TRUE(C::CalcЕстьНаПервомЭтажОбщПом(p()));
    EXPECT_TRUE(C::CalcЕстьНаВторомИВышеЭтажЖилПом(p()));
    EXPECT_FALSE(C::ЕстьНаПоследнемЭтажеТехПом(p()));
}

TEST_F(PassportTest, CoefficientsGuardTheirDivisions)
{
    EXPECT_NEAR(C::CalcКоэфКомпактн(400, 2000), 0.2, 1e-12);
    EXPECT_EQ(C::CalcКоэфКомпактн(400, 0.1), 0);
    auto sink = std::make_shared<KindsProtocol>();
    EXPECT_NEAR(C::CalcКоэфОстеклФасад(18, 72, sink), 0.25, 1e-12);
    EXPECT_EQ(sink->lines.last(), QStringLiteral("Коэффициент остекленности фасада здания, f: 18,00 / 72,00 = 0,250"));
    EXPECT_EQ(C::CalcКоэфОстеклФасад(18, 0, sink), 0);
}

} // namespace

namespace {

// Every cell's value and formula text, to compare two runs.
QStringList snapshot(IДанЭнергоПаспорта& record)
{
    QStringList result;
    for (int i = 0; i < kValueIndexCount; ++i) {
        auto cell = record.GetFieldValue(static_cast<TValueIndex>(i));
        result << cell->AsString() + QStringLiteral(" | ") + cell->GetФормулаРасчёта();
    }
    return result;
}

class CalculationTest : public PassportTest {
protected:
    void fill()
    {
        C::CalcДанныеЭнергоПаспорта(record, p(), nullptr, protocol);
        record->GetFieldValue(V::enСредняяТемпОтопитПериода)->SetDouble(-3.1);
        record->GetFieldValue(V::enПродолжитОтопитПериода)->SetDouble(214);
    }
    bool run() { return C::CalcЭнергоПаспорт(record, p(), record->GetСолнечРад(), protocol); }
};

TEST_F(CalculationTest, GeometryDefaultsAndDegreeDays)
{
    fill();
    ASSERT_TRUE(run());
    EXPECT_EQ(record->GetFieldValue(V::enВнутрТемпература)->AsInteger(), 20);
    // Nobody chose the type: the model's dwelling rooms with at most one kitchen on few
    // storeys make a one-family house.
    EXPECT_EQ(s(V::enТипЗдания), QStringLiteral("Жилые малоэтажные, одноквартирные"));
    EXPECT_NEAR(d(V::enВысотаДоВытяжнойШахты), 7.5, 1e-12);
    EXPECT_NEAR(d(V::enОбщаяПлощФасадов), 72, 1e-9);
    // (20 − (−3.1)) · 214 = 4943.4.
    EXPECT_NEAR(d(V::enГСОП), 4943.4, 1e-9);
    // A residential building is ventilated the whole week: no hours of infiltration alone.
    EXPECT_NEAR(d(V::enКолРабочЧасовВентиляции), 168, 1e-12);
    EXPECT_NEAR(d(V::enКолЧасовУчетИнф), 0, 1e-12);
    // Compactness is the envelope over the heated volume.
    EXPECT_NEAR(d(V::enКоэфКомпактн), d(V::enОбщаяПлощНарОгр) / d(V::enОтаплОбъемЗдания), 1e-12);
    EXPECT_EQ(record->GetInputMode(), TFieldValueMode::fvlCalc);
}

TEST_F(CalculationTest, InfiltrationFromTheSectionValues)
{
    fill();
    ASSERT_TRUE(run());
    // Section 1, H 7.5 m, v 4 m/s, tот −3.1: γн = 3463 / 269.9 = 12.8307.
    const double yн = 3463 / 269.9;
    // Public window of the office (18 °C): γв = 3463 / 291; Δp = 0.28 · 7.5 · (γн − γв) + 0.03 · γн · 16 = 8.112;
    // G = 2.25 / 0.56 · (0.8112)^(2/3) = 3.494 kg/h.
    const double dpWindow = 0.28 * 7.5 * (yн - 3463.0 / 291) + 0.03 * yн * 16;
    EXPECT_NEAR(section->РазностьДавленийОкнаОбщ, dpWindow, 1e-9);
    EXPECT_NEAR(d(V::enКолИнфВоздОбщ), 2.25 / 0.56 * std::pow(dpWindow / 10, 2.0 / 3.0), 1e-9);
    EXPECT_NEAR(d(V::enКолИнфВоздОбщ), 3.494, 1e-3);
    // The stairwell's door (16 °C): Δp = 0.55 · 7.5 · (γн − 3463 / 289) + 0.03 · γн · 16 = 9.657;
    // G = 2.1 / 0.3 · (0.9657)^(1/2) = 6.879 kg/h.
    const double dpDoor = 0.55 * 7.5 * (yн - 3463.0 / 289) + 0.03 * yн * 16;
    EXPECT_NEAR(section->РазностьДавленийДвериЛестнКлеткиЖил, dpDoor, 1e-9);
    EXPECT_NEAR(d(V::enКолИнфВоздЖилЛК), 7 * std::sqrt(dpDoor / 10), 1e-9);
    EXPECT_NEAR(d(V::enКолИнфВоздЖилЛК), 6.879, 1e-3);
    EXPECT_EQ(d(V::enКолИнфВоздТехЛЛУ), 0);
    // A second run starts the sums again: the same values.
    const double first = d(V::enКолИнфВоздОбщ);
    ASSERT_TRUE(run());
    EXPECT_DOUBLE_EQ(d(V::enКолИнфВоздОбщ), first);
}

TEST_F(CalculationTest, TheCalculationNeverChangesFloorHeights)
{
    fx.floor2->Height = 2.8;
    fill(); // proposes the mean (3.0 + 2.8) / 2 = 2.9
    EXPECT_NEAR(d(V::enВысотаТиповогоЭтажа), 2.9, 1e-12);
    ASSERT_TRUE(run());
    EXPECT_EQ(fx.floor1->Height, 3.0);
    EXPECT_EQ(fx.floor2->Height, 2.8);

    // The ground floor raised after a first run stays raised.
    fx.floor1->Height = 4.5;
    ASSERT_TRUE(run());
    EXPECT_EQ(fx.floor1->Height, 4.5);
    EXPECT_EQ(fx.floor2->Height, 2.8);

    // A typical height far from every floor's own changes none of them either.
    for (const double typical : {0.5, 2.5, 6.0}) {
        record->GetFieldValue(V::enВысотаТиповогоЭтажа)->SetDouble(typical);
        ASSERT_TRUE(run());
        EXPECT_EQ(fx.floor1->Height, 4.5) << typical;
        EXPECT_EQ(fx.floor2->Height, 2.8) << typical;
    }
}

TEST_F(CalculationTest, FixedOrderOfTheCalculationLines)
{
    fill();
    ASSERT_TRUE(run());
    const QStringList& calc = protocol->of(K::тпрРасчет);
    const char* prefixes[] = {"Средняя плотность приточного воздуха за отопительный период: ",
        "Cредняя кратность воздухообмена Жил: ", "Cредняя кратность воздухообмена Общ: ",
        "Cредняя кратность воздухообмена ТехЛЛУ: ", "Cредняя кратность воздухообмена ЖилЛК: ",
        "Cредняя кратность воздухообмена здания: ", "Коэффициент полезного использования теплопоступлений: ",
        "(Г.2) Удельная вентиляционная характеристика здания: ",
        "(Г.6(а)) Удельная характеристика бытовых тепловыделений: ",
        "(Г.1) Расчетная удельная характеристика расхода тепловой энергии на отопление и вентиляцию здания: ",
        "(Г.10) Расхода тепловой энергии на отопление и вентиляцию здания за отопит.период: ",
        "(Г.11) Общие теплопотерь здания за отопительный период : "};
    int last = -1;
    for (const char* prefix : prefixes) {
        int at = -1;
        for (int i = 0; i < calc.size(); ++i) {
            if (calc[i].startsWith(QString::fromUtf8(prefix))) {
                at = i;
                break;
            }
        }
        ASSERT_GT(at, last) << prefix;
        last = at;
    }
    // Г.10 ends with that cell's formula; the miscellaneous sink shows the rounded value.
    const auto g10 = record->GetFieldValue(V::enРасхТеплЭнерОтоплВентЗданОтопПериод);
    EXPECT_EQ(
        calc.filter(QStringLiteral("(Г.10)")).value(0), QString::fromUtf8(prefixes[10]) + g10->GetФормулаРасчёта());
    EXPECT_TRUE(protocol->of(K::тпрРазное)
                    .contains(QString::fromUtf8(prefixes[10])
                        + zorvan::Format(QStringLiteral("%2.0f кВт·ч/год"), {g10->AsDouble()})));
    // Residential building: household gains of dwellings, 17 − 0.28 · (25.1 − 20) = 15.572.
    EXPECT_NEAR(d(V::enВеличБытТеплВыд1м2), 15.572, 1e-9);
    // The verdicts follow the class.
    EXPECT_EQ(s(V::enСоотвествуетПроект), C::CalcСоотвествуетПроект(s(V::enКлассЭнергоСбер)));
    EXPECT_FALSE(s(V::enКлассЭнергоСбер).isEmpty());
}

TEST_F(CalculationTest, SecondRunGivesTheSameRecord)
{
    fill();
    ASSERT_TRUE(run());
    const QStringList first = snapshot(*record);
    ASSERT_TRUE(run());
    EXPECT_EQ(snapshot(*record), first);
}

TEST(EmptyBuilding, DegenerateInputsGiveNoInfinities)
{
    TZorvan_Obj project(nullptr, nullptr);
    auto record = std::make_shared<TZorvanEnData>();
    auto protocol = std::make_shared<KindsProtocol>();
    C::CalcДанныеЭнергоПаспорта(record, project.GetInterface(), nullptr, protocol);
    record->GetFieldValue(V::enСредняяТемпОтопитПериода)->SetDouble(20); // equals the inner temperature
    record->GetFieldValue(V::enКолРабочЧасовВентиляции)->SetDouble(200);
    record->GetFieldValue(V::enТипЗдания)->SetString(QStringLiteral("Склад"));
    ASSERT_TRUE(C::CalcЭнергоПаспорт(record, project.GetInterface(), record->GetСолнечРад(), protocol));
    for (int i = 0; i < kValueIndexCount; ++i) {
        auto cell = record->GetFieldValue(static_cast<TValueIndex>(i));
        if (cell->GetDataType() == TZorvanEnData::TFieldValue::kDouble) {
            EXPECT_TRUE(std::isfinite(cell->AsDouble())) << i;
        }
    }
    EXPECT_EQ(record->GetFieldValue(V::enГСОП)->AsDouble(), 0);
    EXPECT_EQ(record->GetFieldValue(V::enКолЧасовУчетИнф)->AsDouble(), 0);
    EXPECT_EQ(record->GetFieldValue(V::enКлассЭнергоСбер)->AsString(), QString());
    EXPECT_EQ(record->GetFieldValue(V::enСоотвествуетПроект)->AsString(), QStringLiteral("Нет"));
    const QStringList red = protocol->of(K::тпрРасчет).filter(QStringLiteral("<FONT color=\"#FF0000\">"));
    // No volume, no degree-days, a full week of ventilation, no norm.
    EXPECT_GE(red.size(), 4) << red.join('\n').toStdString();
}

TEST(SummaryProtocol, RowsFromTheRecord)
{
    auto record = std::make_shared<TZorvanEnData>();
    record->GetСолнечРад()->SetНаселенныйПункт(QStringLiteral("Тверь"));
    record->GetFieldValue(V::enГСОП)->SetDouble(4943.4);
    record->GetFieldValue(V::enПлощОстеклС)->SetDouble(12.5);
    record->GetFieldValue(V::enПлощОстеклСВ)->SetDouble(12.5);
    record->GetFieldValue(V::enРасчКолЖителей)->SetInteger(100);
    record->GetFieldValue(V::enСреднКратнВоздухообменаЖил)->SetDouble(0.4567);
    record->GetFieldValue(V::enОбщаяПлощНарСтенОбщПом)->SetDouble(30);
    record->GetFieldValue(V::enОбщаяПлощНарСтенТехПомЛЛУ)->SetDouble(12);
    auto protocol = std::make_shared<KindsProtocol>();
    C::GetПротокол(record, protocol);
    const QStringList& rows = protocol->lines;
    ASSERT_EQ(rows.size(), 61);
    EXPECT_EQ(rows[0], QStringLiteral("Населенный пункт: Тверь"));
    EXPECT_EQ(rows[3], QStringLiteral("ГСОП , <b>4943,4</b> (С * сут)"));
    EXPECT_EQ(rows[4], QString());
    EXPECT_EQ(rows[12], QStringLiteral("Расчетное количество жителей, mж  100 человек"));
    EXPECT_EQ(rows[17], QStringLiteral("Площадь стен общественных помещений, 30,0 м2"));
    EXPECT_EQ(rows[18], QStringLiteral("Площадь стен технических помещений и ЛЛУ, 12,0 м2"));
    EXPECT_EQ(rows[21], QStringLiteral("С <b>") + QString(27, ' ') + QStringLiteral("12,5</b> м2"));
    EXPECT_EQ(rows[22], QStringLiteral("СВ <b>") + QString(26, ' ') + QStringLiteral("12,5</b> м2"));
    EXPECT_EQ(rows[42], QStringLiteral("Средняя Кратность воздухообмена для жилых помещений , <b>0,46</b> "));
    EXPECT_TRUE(rows[60].startsWith(QStringLiteral("Коэффициент полезного использования теплопоступлений (Г1.а)")));
    // Zero inhabitants print as 0; no protocol writes nothing and raises nothing.
    record->GetFieldValue(V::enРасчКолЖителей)->SetInteger(0);
    protocol->lines.clear();
    C::GetПротокол(record, protocol);
    EXPECT_EQ(protocol->lines[12], QStringLiteral("Расчетное количество жителей, mж  0 человек"));
    EXPECT_NO_THROW(C::GetПротокол(record, nullptr));
}

} // namespace
