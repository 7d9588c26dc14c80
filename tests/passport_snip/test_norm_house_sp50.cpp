// The one-storey house in Новосибирск (norm_buildings.h) through the SP 50.13330.2012
// passport as a new user takes it (the record filled from the model, its proposals kept):
// every figure the note prints, compared within its printed precision with the figure
// the norm's formulas give from the house's inputs, worked out here: areas, volume,
// ГСОП, kоб and its normative with the slabs' n, the normatives by kind, nв, kвент,
// kбыт, kрад, βКПИ (Г.1а), q (Г.1), Q (Г.10), the normative q of table 13, the class
// and the words saying where the normative came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "calc/calc_driver.h"
#include "climate/solar_record.h"
#include "model/passport_data.h"
#include "passport_snip/norm_buildings.h"
#include "passport_snip/sp50_over_building.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/passport_reports.h"
#include "platform/report/report_template.h"
#include "platform/text_format.h"
#include "support/temp_env.h"

namespace {

using V = TValueIndex;
using zorvan::test::TNovosibirskHouse;
using zorvan::test::TSnipBuilding;

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// The house's figures by the norm, from its inputs.
struct TSp50Norm {
    double tв, tот, zот, tн, gsop;
    double aот, aж, vот, aн, aw, aок, aдв, aч, aп, aфас, f, kкомп;
    double nч, nп, tч, tп; // n of the slabs and the temperatures behind them
    double sumNAR, kоб, kобтр, kобщ;
    double rтрСтен, rтрОкон, rтрДвери, rтрЧерд, rтрПодп;
    int m; // residents
    double a, lвент, ρв, nв, kвент, qбыт, kбыт, qрад, kрад, βкпи, q, qтр, qГод, qОбщ, qНаМ2;
    int deviation;
    QString klass;
};

// The norm's table 13: one-storey one-family houses by heated area, linear between the
// points.
double Table13OneStorey(double aArea)
{
    const double points[][2]
        = {{50, 0.579}, {100, 0.517}, {150, 0.455}, {250, 0.414}, {400, 0.372}, {600, 0.359}, {1000, 0.336}};
    if (aArea <= points[0][0])
        return points[0][1];
    for (std::size_t i = 0; i + 1 < std::size(points); ++i)
        if (aArea <= points[i + 1][0])
            return points[i][1]
                + (points[i + 1][1] - points[i][1]) * (aArea - points[i][0]) / (points[i + 1][0] - points[i][0]);
    return points[std::size(points) - 1][1];
}

// Table 15: the class by the deviation of q from its normative, in whole per cent.
QString ClassOf(int aDeviation)
{
    const struct {
        int upTo;
        const char* klass;
    } classes[]
        = {{-61, "А++"}, {-50, "A+"}, {-40, "A"}, {-30, "B+"}, {-15, "B"}, {-5, "C+"}, {5, "C"}, {15, "C-"}, {50, "D"}};
    for (const auto& c : classes)
        if (aDeviation <= c.upTo)
            return U(c.klass);
    return U("E");
}

TSp50Norm Sp50Norm(const TSnipBuilding& b, const TSnipSunRecord& aSun)
{
    TSp50Norm n {};
    // tв of the living rooms, whole degrees; the period of mean daily ≤ 8 °C (5.2).
    n.tв = std::round(b.livingRoomsTemperature);
    n.tот = b.climate->ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8);
    n.zот = b.climate->ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8);
    n.tн = b.climate->ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092);
    n.gsop = (n.tв - n.tот) * n.zот;
    // Areas and volume: the heated floor area, the living area of the norm's list (living
    // rooms, not the plain kitchen), Vот = Aот·hэт.
    n.aот = b.heatedArea;
    n.aж = b.livingRoomsArea;
    n.vот = n.aот * b.storeyHeight;
    n.aок = b.windowArea;
    n.aдв = b.doorArea;
    n.aфас = b.wallGross;
    n.aw = b.wallGross - n.aок - n.aдв;
    n.aч = b.atticArea;
    n.aп = b.floorArea;
    n.aн = n.aфас + n.aч + n.aп;
    n.f = n.aок / n.aфас;
    n.kкомп = n.aн / n.vот;
    // n of the slabs (5.4), nt = (tв − t)/(tв − tот): the attic's typed, the underground's
    // from its temperature; the attic's temperature the one its n stands for.
    n.nч = TNovosibirskHouse::kAtticN;
    n.tп = TNovosibirskHouse::kUndergroundT;
    n.nп = (n.tв - n.tп) / (n.tв - n.tот);
    n.tч = n.tв - n.nч * (n.tв - n.tот);
    // kоб = Σ n·A/R / Vот (Ж.1), Kобщ = Σ n·A/R / Aн, kоб^тр (5.5) for Vот ≤ 960 m³.
    n.sumNAR = n.aw / b.wall->Ro() + n.aок / b.window->Ro() + n.aдв / b.door->Ro() + n.nч * n.aч / b.attic->Ro()
        + n.nп * n.aп / b.floor->Ro();
    n.kоб = n.sumNAR / n.vот;
    n.kобщ = n.sumNAR / n.aн;
    n.kобтр = 4.74 / ((0.00013 * n.gsop + 0.61) * std::cbrt(n.vот));
    // Table 3, residential: walls a·ГСОП + b; windows by the degree-days; slabs over warm
    // attics and technical undergrounds n·R, n the coefficient typed (the attic's) or
    // (tв − t)/(tв − tн) of the temperature typed (the underground's); an entrance door
    // 0,6 of the walls' sanitary R = (tв − tн)/(Δtн·αв), Δtн 4 °С, αв 8,7.
    n.rтрСтен = 0.00035 * n.gsop + 1.4;
    n.rтрОкон = n.gsop < 6000 ? 0.000075 * n.gsop + 0.15 : 0.00005 * n.gsop + 0.3;
    n.rтрДвери = 0.6 * (n.tв - n.tн) / (4 * 8.7);
    n.rтрЧерд = n.nч * (0.00045 * n.gsop + 1.9);
    n.rтрПодп = (n.tв - n.tп) / (n.tв - n.tн) * (0.00045 * n.gsop + 1.9);
    // Residents: the flats' area (one family: the heated area) over the occupancy nobody
    // typed, 25,1 m² a person, whole people.
    n.a = 25.1;
    n.m = static_cast<int>(std::floor(n.aот / n.a));
    // Lвент of the flats (Г.5): 0,35·hэт·Aж, not less than 30 m³/h a resident (20 m² and
    // more a person); nв (Г.4) with nвент 168 h, no infiltration hours and βv 0,85; ρв
    // of the supply air at tот.
    n.lвент = std::max(30.0 * n.m, 0.35 * b.storeyHeight * n.aж);
    n.ρв = 353 / (273 + n.tот);
    n.nв = (n.lвент * 168 / 168) / (0.85 * n.vот);
    // kвент (Г.2) = 0,28·c·nв·βv·ρв·(1 − kэф), c = 1, no recuperator.
    n.kвент = 0.28 * 1 * n.nв * 0.85 * n.ρв * (1 - 0);
    // qбыт: 17 W/m² at 20 m² a person, 10 at 45, straight between; kбыт (Г.6).
    n.qбыт = 17 + (10.0 - 17) * (n.a - 20) / (45 - 20);
    n.kбыт = n.qбыт * n.aж / (n.vот * (n.tв - n.tот));
    // Qрад (Г.9) with τ 0,5 and k 0,59 of windows whose constructions carry neither, the
    // settlement's radiation by side; kрад (Г.7).
    const double byside = b.windowSide[0] * aSun.C + b.windowSide[1] * aSun.CVCZ + b.windowSide[2] * aSun.VZ
        + b.windowSide[3] * aSun.UVUZ + b.windowSide[4] * aSun.U;
    n.qрад = 0.5 * 0.59 * byside;
    n.kрад = 11.6 * n.qрад / (n.vот * n.gsop);
    // βКПИ (Г.1а) with ζ 0,95, q (Г.1), Q (Г.10), the losses and q per m².
    n.βкпи = 0.95 / (1 + 0.5 * n.nв);
    n.q = n.kоб + n.kвент - n.βкпи * (n.kбыт + n.kрад);
    n.qтр = Table13OneStorey(n.aот);
    n.deviation = static_cast<int>(std::lround(n.q * 100 / n.qтр - 100));
    n.klass = ClassOf(n.deviation);
    n.qГод = 0.024 * n.gsop * n.vот * n.q;
    n.qОбщ = 0.024 * n.gsop * n.vот * (n.kоб + n.kвент);
    n.qНаМ2 = n.qГод / n.aот;
    return n;
}

class NovosibirskHouseSp50 : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        house = zorvan::test::MakeNovosibirskHouse();
        record = zorvan::test::RunSp50Passport(*house);
        ASSERT_TRUE(record);
        norm = Sp50Norm(*house, house->sun);
    }

    std::unique_ptr<TSnipBuilding> house;
    std::shared_ptr<IДанЭнергоПаспорта> record;
    TSp50Norm norm {};
};

TEST_F(NovosibirskHouseSp50, EveryPrintedFigureAsTheNormGivesIt)
{
    const TSp50Norm& n = norm;
    // The proposals the figures rest on: a one-family house of one flat, the living
    // rooms' tв, the occupancy nobody typed and the residents from it.
    EXPECT_EQ(record->GetFieldValue(V::enТипЗдания)->AsString(), U("Жилые малоэтажные, одноквартирные"));
    EXPECT_EQ(record->GetFieldValue(V::enКоличествоКвартир)->AsInteger(), 1);
    EXPECT_EQ(record->GetFieldValue(V::enВнутрТемпература)->AsInteger(), n.tв);
    EXPECT_EQ(record->GetFieldValue(V::enРасчКолЖителей)->AsInteger(), n.m);
    ASSERT_EQ(n.m, 3);
    ASSERT_GT(n.a, 20);
    ASSERT_GT(n.tв - n.tот, 0);

    // Every value as the note prints it: the report's field in the template's format.
    const zorvan::ReportSource source = EnPaspReportSource(record);
    const auto printed = [&](const char* aField, const char* aFormat) {
        const std::optional<QVariant> value = source.FieldValue(U("frxPZ"), U(aField));
        return value ? zorvan::ReportValueText(*value, U(aFormat)) : U("<нет поля>");
    };
    const struct {
        const char* field;
        const char* format;
        double norm;
    } figures[] = {
        {"СредняяТемпОтопитПериода", "0.#", n.tот},
        {"ПродолжитОтопитПериода", "0", n.zот},
        {"СредняяТемпХолодПятиДневки", "0.#", n.tн},
        {"ГСОП", "0", n.gsop},
        {"РасчетнаяТемператураЧердака", "0.#", n.tч},
        {"РасчетнаяТемператураТехподполья", "0.#", n.tп},
        {"СуммаПлощЭтажЗдания", "0.##", n.aот},
        {"ПлощПолаЖилПомещ", "0.##", n.aж},
        {"ОтаплОбъемЗдания", "0.##", n.vот},
        {"ОбщаяПлощФасадов", "0.##", n.aфас},
        {"ОбщаяПлощНарОгр", "0.##", n.aн},
        {"ПлощВсегоОстекл", "0.##", n.aок},
        {"ПлощОстеклС", "0.##", house->windowSide[0]},
        {"ПлощОстеклЮ", "0.##", house->windowSide[4]},
        {"ПлощВходДверей", "0.##", n.aдв},
        {"ПлощПерекрытийТеплЧерд", "0.##", n.aч},
        {"ПлощПерекрытийНадТехПодпольем", "0.##", n.aп},
        {"КоэфОстекления", "0.###", n.f},
        {"КоэфКомпактн", "0.###", n.kкомп},
        {"ОбщийКоэфТеплоперЗдания", "0.###", n.kобщ},
        {"УделТеплозащХарактЗдания", "0.###", n.kоб},
        {"УделТеплозащХарактЗданияНорм", "0.###", n.kобтр},
        {"СреднКратнВоздухообменаЗдания", "0.###", n.nв},
        {"ВеличБытТеплВыд1м2", "0.##", n.qбыт},
        {"УделВентХаракт", "0.###", n.kвент},
        {"УделХарактБытТепловыд", "0.###", n.kбыт},
        {"УделХарактТеплопостСолнРад", "0.###", n.kрад},
        {"РасчетУдельХарактРасхТеплЭнергии", "0.###", n.q},
        {"НормирУдельХарактРасхТеплЭнергии", "0.###", n.qтр},
        {"РасхТеплЭнерОтоплВентЗданОтопПериод", "0", n.qГод},
        {"ОбщТеплопЗданЗаОтопПериод", "0", n.qОбщ},
        {"УдельРасхТеплЭнергииЗаОтопПериод", "0.#", n.qНаМ2},
    };
    for (const auto& c : figures) {
        const QString text = printed(c.field, c.format);
        const std::optional<double> shown = zorvan::ParseFloat(text);
        ASSERT_TRUE(shown.has_value()) << c.field << ": \"" << text.toStdString() << '"';
        const QString pattern = U(c.format);
        const int decimals = pattern.contains(u'.') ? int(pattern.size() - pattern.indexOf(u'.') - 1) : 0;
        EXPECT_NEAR(*shown, c.norm, 0.5 * std::pow(10.0, -decimals) + 1e-9)
            << c.field << ": printed " << text.toStdString();
    }
    // East and west share the radiation and the line of the table.
    EXPECT_NEAR(
        record->GetFieldValue(V::enПлощОстеклВ)->AsDouble() + record->GetFieldValue(V::enПлощОстеклЗ)->AsDouble(),
        house->windowSide[2], 1e-9);
    // βКПИ as its line prints it (three decimals), with ζ and nв as taken.
    const QString βLine = printed("СтрокаКоэфПолезИспользТеплопоступ", "");
    EXPECT_TRUE(βLine.startsWith(U("(Г.1а) 0,95(Крег) / (1 + 0,5 * "))) << βLine.toStdString();
    EXPECT_TRUE(βLine.endsWith(U(" = ") + zorvan::FormatFloat(U("0.000"), n.βкпи))) << βLine.toStdString();
    // The class and where the normative came from.
    EXPECT_EQ(printed("КлассЭнергоСбер", ""), n.klass) << n.deviation;
    ASSERT_LT(n.gsop, 8000);
    EXPECT_EQ(printed("СтрокаОснованиеНормы", ""), U("по табл. 13 СП 50.13330.2012"));
    // The underground is described though the house has no storey below ground.
    EXPECT_TRUE(printed("СтрокаТехПодпольеТехПом", "").contains(U("tподп = 2 °С.")));
}

// Section 4: each kind's area, the normative the verdict was made with, and the design
// resistance, as the summaries the note's table prints hold them.
TEST_F(NovosibirskHouseSp50, NormativesByKindAreTheNorms)
{
    const TSp50Norm& n = norm;
    const std::shared_ptr<IМодифКонструцияЛист> rows = record->GetВсеКонстрСортПоRo();
    ASSERT_TRUE(rows);
    std::map<QString, std::shared_ptr<IМодифКонструция>> byKind;
    for (int i = 0; i < rows->GetКоличество(); ++i)
        byKind[rows->GetЭлемент(i)->GetНаименование()] = rows->GetЭлемент(i);
    const struct {
        const char* kind;
        double area, normative, ro;
    } kinds[] = {
        {"стен наружных", n.aw, n.rтрСтен, house->wall->Ro()},
        {"окон и балконных дверей", n.aок, n.rтрОкон, house->window->Ro()},
        {"входных дверей", n.aдв, n.rтрДвери, house->door->Ro()},
        {"перекрытий теплых чердаков", n.aч, n.rтрЧерд, house->attic->Ro()},
        {"перекрытий над техническими подпольями", n.aп, n.rтрПодп, house->floor->Ro()},
    };
    EXPECT_EQ(byKind.size(), std::size(kinds));
    for (const auto& k : kinds) {
        const auto found = byKind.find(U(k.kind));
        ASSERT_NE(found, byKind.end()) << k.kind;
        // The table prints two decimals.
        EXPECT_NEAR(found->second->GetПлощадьРабочая(), k.area, 0.005) << k.kind;
        EXPECT_NEAR(found->second->GetRoНормир(), k.normative, 0.005) << k.kind;
        EXPECT_NEAR(found->second->GetRo(), k.ro, 0.005) << k.kind;
    }
    // The walls of 3,4 are below their normative while kоб passes: the answer on thermal
    // protection allows it (down to 0,63 of the normative) and the note says so.
    ASSERT_LT(house->wall->Ro(), n.rтрСтен);
    ASSERT_GE(house->wall->Ro(), 0.63 * n.rтрСтен);
    ASSERT_LE(n.kоб, n.kобтр);
    EXPECT_EQ(record->GetFieldValue(V::enСоотвествуетПроект)->AsString(), U("Да"));
    EXPECT_TRUE(record->GetFieldValue(V::enОболочкаУдовлетворяетНормТреб)->AsString().contains(U("допускается")));
}

} // namespace
