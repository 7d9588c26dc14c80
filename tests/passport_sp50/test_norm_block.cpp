// The SP 50 passport of a three-storey block of flats in Москва checked against the norm
// itself: the test computes every figure it compares from the building's inputs with the
// formulas of SP 50.13330.2012 appendix Г (as amended) written here, never from what the
// program printed before. The block (24 × 12 m, 3 m storeys, four flats of 63 m² and a
// stairwell of 36 m² per storey) is built as code, once over an outdoor-facing floor
// under a cold attic and once over an unheated basement (5 °C) under a warm attic
// (15 °C). The figures the block's geometry, climate and residents fix are also compared
// with those an independent calculation gave for it (ГСОП 4528,8; Aн 1224; kоб^тр
// 0,2973; Lвент 793,8; kбыт 0,18568).
#include <QDateTime>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "calc/calc_driver.h"
#include "climate/climate_record.h"
#include "climate/settlement_list.h"
#include "climate/solar_record.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/options.h"
#include "model/passport_data.h"
#include "model/project.h"
#include "model/protocol.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/master_grid.h"
#include "passport_sp50/passport_reports.h"
#include "platform/report/report_template.h"
#include "platform/text_format.h"
#include "support/norm_block.h"
#include "support/realistic_building.h"
#include "support/temp_env.h"

namespace {

using V = TValueIndex;
using zorvan::test::TBlock;
using zorvan::test::THouse;

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// Half a unit of the last decimal printed with aDecimals decimals.
double Half(int aDecimals)
{
    return 0.5 * std::pow(10.0, -aDecimals) + 1e-9;
}

class NormBlock : public zorvan::test::IsolatedEnvironment {
protected:
    // The heat-loss calculation, then the passport with the residents and the
    // occupancy a user types (25 residents on 756 m² of living area), and the user's
    // solar values for Москва.
    void Run(bool aWarm, const std::function<void(TBlock&)>& aChange = {})
    {
        block = std::make_unique<TBlock>(aWarm);
        if (aChange)
            aChange(*block);
        TZorvan_Obj& project = *block->project;
        project.ПроверитьВысоты();
        project.ПосчитатьВысотуЭтажа();
        std::shared_ptr<IОбшиеРезультатыЗдание> result;
        TCalcZorvan::CalcZorvanProject(project, nullptr, block->settings, result);
        ASSERT_TRUE(result);
        record = project.ДанныеЭнергоПаспорта;
        const std::shared_ptr<IПроект> adapter = project.GetInterface();
        // Each flat is modelled as one room: the user states the block and its flats.
        record->GetFieldValue(V::enТипЗдания)->SetString(U("Жилые многоквартирные, гостиницы, общежития"));
        record->GetFieldValue(V::enКоличествоКвартир)->SetInteger(4 * TBlock::kStoreys);
        record->GetFieldValue(V::enРасчКолЖителей)->SetInteger(TBlock::kResidents);
        record->GetFieldValue(V::enРасчЗаселКвартир)->SetDouble(livingArea() / TBlock::kResidents);
        record->GetFieldValue(V::enКолРабочЧасовВентиляции)->SetDouble(168);
        const auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
        TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, adapter, project.GetСlimatology(), protocol);
        auto solar = std::make_shared<TСолнечРадImpl>();
        solar->SetНаселенныйПункт(U("Москва"));
        solar->SetВеличСолнечРадС(283);
        solar->SetВеличСолнечРадСВ(307);
        solar->SetВеличСолнечРадВЗ(530);
        solar->SetВеличСолнечРадЮВЮЗ(840);
        solar->SetВеличСолнечРадЮ(1070);
        solar->SetВеличСолнечРадГор(1080);
        record->SetСолнечРад(solar);
        ASSERT_TRUE(TZorvanEnergoCalc::CalcЭнергоПаспорт(record, adapter, solar, protocol));
    }

    double get(V aIndex) const { return record->GetFieldValue(aIndex)->AsDouble(); }
    static double livingArea() { return TBlock::kStoreys * 4 * TBlock::kFlat; }

    // The norm's inputs, from the climate record and the passport's indoor temperature.
    double tв() const { return record->GetFieldValue(V::enВнутрТемпература)->AsInteger(); }
    double tот() const { return block->climate.ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8); }
    double zот() const { return block->climate.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8); }

    // n of an enclosure facing a space at t: formula (5.4), nt = (tв − t)/(tв − tот).
    double nt(double t) const { return (tв() - t) / (tв() - tот()); }

    // The envelope of the block by element, as the norm sums it.
    struct TEnvelope {
        double walls = 0, windows = 0, doors = 0, top = 0, bottom = 0;
        double area() const { return walls + windows + doors + top + bottom; }
    };
    static TEnvelope Envelope()
    {
        TEnvelope e;
        const double perimeter = 2 * (24 + 12);
        const double floorArea = 4 * TBlock::kFlat + TBlock::kStair;
        // Per flat two windows 1,5 × 1,5 and one 1,2 × 1,5; the stairwell a door 1,5 × 2,1
        // on the first storey and a window 1,2 × 1,5 above.
        e.windows = TBlock::kStoreys * 4 * (2 * 2.25 + 1.8) + (TBlock::kStoreys - 1) * 1.8;
        e.doors = 1.5 * 2.1;
        e.walls = perimeter * TBlock::kH * TBlock::kStoreys - e.windows - e.doors;
        e.top = floorArea;
        e.bottom = floorArea;
        return e;
    }
    // Σ nt·A/R of formula Г.1a's main part.
    double SumNAR() const
    {
        const TEnvelope e = Envelope();
        const double nTop = block->warm ? nt(TBlock::kAtticT) : 1;
        const double nBottom = block->warm ? nt(TBlock::kBasementT) : 1;
        return e.walls / block->wall->Ro() + e.windows / block->window->Ro() + e.doors / block->door->Ro()
            + nTop * e.top / block->top->Ro() + nBottom * e.bottom / block->bottom->Ro();
    }
    static double Vот() { return TBlock::kStoreys * (4 * TBlock::kFlat + TBlock::kStair) * TBlock::kH; }

    std::unique_ptr<TBlock> block;
    std::shared_ptr<IДанЭнергоПаспорта> record;
};

TEST_F(NormBlock, FiguresOfTheBlockAreTheNormsAndTheIndependentCalculations)
{
    Run(false);
    // ГСОП = (tв − tот)·zот (5.2).
    const double gsop = (tв() - tот()) * zот();
    EXPECT_NEAR(gsop, 4528.8, Half(1)) << "Москва: 20 °С, −2,2 °С, 204 сут";
    EXPECT_NEAR(get(V::enГСОП), gsop, Half(0));
    // Vот = Σ A·h of the heated rooms; Aн the envelope's outer area.
    EXPECT_NEAR(get(V::enОтаплОбъемЗдания), Vот(), Half(2));
    EXPECT_NEAR(Envelope().area(), 1224, 1e-9);
    EXPECT_NEAR(get(V::enОбщаяПлощНарОгр), Envelope().area(), Half(2));
    // kоб = Σ nt·A/R / Vот (Г.1a), every n 1 here.
    const double kоб = SumNAR() / Vот();
    EXPECT_NEAR(get(V::enУделТеплозащХарактЗдания), kоб, Half(3));
    EXPECT_NEAR(get(V::enУделТеплозащХарактЗдания) * get(V::enОтаплОбъемЗдания), SumNAR(), 0.005);
    // kоб^тр (5.5) for Vот above 960 m³.
    const double kобтр = (0.16 + 10 / std::sqrt(Vот())) / (0.00013 * gsop + 0.61);
    EXPECT_NEAR(kобтр, 0.2973, 0.00005);
    EXPECT_NEAR(get(V::enУделТеплозащХарактЗданияНорм), kобтр, Half(3));
    // Lвент of the flats: 0,35 air changes of a 3 m storey over the living area when a
    // resident has 20 m² or more, and never less than 30 m³/h per resident (Г.5).
    const double aж = livingArea();
    ASSERT_GE(aж / TBlock::kResidents, 20);
    const double lвент = std::max(0.35 * 3 * aж, 30.0 * TBlock::kResidents);
    EXPECT_NEAR(lвент, 793.8, 1e-9);
    EXPECT_NEAR(get(V::enКолПриточВоздЖил), lвент, Half(1));
    // kбыт = qбыт·Aж / (Vот·(tв − tот)) (Г.6), qбыт by the occupancy between 20 and 45 m²
    // per resident: 17 − 7·(a − 20)/25 W/m².
    const double a = aж / TBlock::kResidents;
    const double qбыт = 17 + (10.0 - 17) / (45 - 20) * (a - 20);
    const double kбыт = qбыт * aж / (Vот() * (tв() - tот()));
    EXPECT_NEAR(kбыт, 0.18568, 0.000005);
    EXPECT_NEAR(get(V::enВеличБытТеплВыд1м2), qбыт, Half(2));
    EXPECT_NEAR(get(V::enУделХарактБытТепловыд), kбыт, Half(3));
    // The norm's table 3: windows of a residential building below 6000 degree-days.
    EXPECT_NEAR(TZorvanEnergoCalc::НормСопротивленияТеплопередаче(
                    U("окон и балконных дверей"), gsop, U("Жилые многоквартирные, гостиницы, общежития"), 20, -26),
        0.000075 * gsop + 0.15, 1e-9);
}

// "Соответствует ли проект здания нормативному требованию по теплозащите" follows the
// envelope's check, not the class: kоб against kоб.тр and each element against its
// normative, a wall below it allowed down to 0,63 of it while kоб passes (said in the
// note), a window down to 0,95. The walls' normative here is 0,00035·ГСОП + 1,4.
TEST_F(NormBlock, ThermalProtectionAnswerFollowsTheEnvelopeCheck)
{
    const struct {
        double wallRo, windowRo;
        const char* answer;
        const char* note; // in the note's envelope text ("" for nothing added)
    } cases[] = {
        {3.2, 0.54, "Да", ""},
        {2.0, 0.54, "Да", "допускается"},
        {1.5, 0.54, "Нет", "ниже нормируемого"},
        {3.2, 0.40, "Нет", "окон и балконных дверей (0,40) ниже нормируемого"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallRo);
        Run(false, [&](TBlock& aBlock) {
            aBlock.wall->SetRo(c.wallRo);
            aBlock.window->SetRo(c.windowRo);
        });
        const double gsop = get(V::enГСОП);
        const double wallNorm = 0.00035 * gsop + 1.4;
        const bool complex = get(V::enУделТеплозащХарактЗдания) <= get(V::enУделТеплозащХарактЗданияНорм);
        ASSERT_TRUE(complex);
        ASSERT_EQ(c.wallRo >= wallNorm, c.wallRo == 3.2);
        ASSERT_EQ(c.wallRo >= 0.63 * wallNorm, c.wallRo != 1.5);
        // The class alone would answer "Да" each time.
        EXPECT_EQ(TZorvanEnergoCalc::CalcСоотвествуетПроект(record->GetFieldValue(V::enКлассЭнергоСбер)->AsString()),
            U("Да"));
        EXPECT_EQ(record->GetFieldValue(V::enСоотвествуетПроект)->AsString(), U(c.answer));
        const QString envelope = record->GetFieldValue(V::enОболочкаУдовлетворяетНормТреб)->AsString();
        if (*c.note)
            EXPECT_TRUE(envelope.contains(U(c.note))) << envelope.toStdString();
        else
            EXPECT_FALSE(envelope.contains(U("ниже нормируемого"))) << envelope.toStdString();
    }
}

// A slab over a warm attic: its normative is the table's row of attic floors and slabs
// over basements (a = 0,00045, b = 1,9 for a residential building) times n = (tв − t)/(tв
// − tн) of the attic, tн of the coldest five days; the cold-attic value would contradict
// the verdict made with n. A slab over an unheated basement keeps the table's value, a
// technical underground's takes its n too.
TEST_F(NormBlock, WarmAtticAndTechnicalUndergroundSlabsHaveTheirNormativeTimesN)
{
    for (const bool technical : {false, true}) {
        SCOPED_TRACE(technical);
        Run(true, [&](TBlock& aBlock) {
            if (technical)
                aBlock.bottom->Name = U("Перекрытие над техподпольем");
        });
        const double gsop = get(V::enГСОП);
        const double tн = get(V::enСредняяТемпХолодПятиДневки);
        const double rтр = 0.00045 * gsop + 1.9;
        const auto list = record->GetВсеКонстрСортПоИмени();
        ASSERT_TRUE(list);
        int slabs = 0;
        for (int i = 0; i < list->GetКоличество(); ++i) {
            const auto item = list->GetЭлемент(i);
            const QString kind = item->GetНаименование();
            double n = 0;
            if (kind == U("перекрытий теплых чердаков"))
                n = (20 - TBlock::kAtticT) / (20 - tн);
            else if (kind == U("перекрытий над техническими подпольями"))
                n = technical ? (20 - TBlock::kBasementT) / (20 - tн) : 1;
            else
                continue;
            ++slabs;
            EXPECT_NEAR(item->GetRoНормир(), n * rтр, 1e-6) << kind.toStdString();
        }
        EXPECT_EQ(slabs, 2);
    }
}

TEST_F(NormBlock, WarmAtticAndBasementStayInTheEnvelopeWithTheirN)
{
    Run(true);
    // The attic floor over a 15 °C attic and the slab over a 5 °C basement are envelope
    // whatever the temperature behind them: Aн stays 1224, not 936.
    EXPECT_NEAR(get(V::enОбщаяПлощНарОгр), 1224, Half(2));
    // n of each from the temperature behind it (5.4): (20 − 5)/(20 + 2,2) = 0,676 and
    // (20 − 15)/(20 + 2,2) = 0,225.
    EXPECT_NEAR(nt(TBlock::kBasementT), 0.6757, 0.00005);
    EXPECT_NEAR(nt(TBlock::kAtticT), 0.2252, 0.00005);
    const double kоб = SumNAR() / Vот();
    EXPECT_NEAR(get(V::enУделТеплозащХарактЗдания), kоб, Half(3));
    EXPECT_NEAR(get(V::enУделТеплозащХарактЗдания) * get(V::enОтаплОбъемЗдания), SumNAR(), 0.005);
    // The temperatures used are the model's, shown and printed.
    EXPECT_NEAR(get(V::enРасчетнаяТемператураЧердака), TBlock::kAtticT, 1e-9);
    EXPECT_NEAR(get(V::enРасчетнаяТемператураТехподполья), TBlock::kBasementT, 1e-9);

    // The printed note: each row's n and the n·A/R sum, and the line that says where
    // the n came from.
    zorvan::ReportSource source = EnPaspReportSource(record);
    zorvan::IReportDataSet* rows = source.DataSet(U("UDSВсеКонструкции"));
    ASSERT_TRUE(rows);
    double printedSum = 0;
    int slabs = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString name = rows->Value(U("Наименование"))->toString();
        const double n = rows->Value(U("NОсновнойЧастиЗдания"))->toDouble();
        printedSum += rows->Value(U("nARoОсновнойЧастиЗдания"))->toDouble();
        if (name == block->top->Name) {
            EXPECT_NEAR(n, nt(TBlock::kAtticT), Half(3));
            ++slabs;
        } else if (name == block->bottom->Name) {
            EXPECT_NEAR(n, nt(TBlock::kBasementT), Half(3));
            ++slabs;
        } else {
            EXPECT_NEAR(n, 1, 1e-9) << name.toStdString();
        }
    }
    EXPECT_EQ(slabs, 2);
    EXPECT_NEAR(printedSum, SumNAR(), 0.01);
    const QString nLine = source.FieldValue(U("frxPZ"), U("СтрокаКоэфN"))->toString();
    EXPECT_TRUE(nLine.contains(U("n = (20 - 5) / (20 - (-2,2)) = 0,676"))) << nLine.toStdString();
    EXPECT_TRUE(nLine.contains(U("n = (20 - 15) / (20 - (-2,2)) = 0,225"))) << nLine.toStdString();
    const QString kобLine = source.FieldValue(U("frxPZ"), U("СтрокаРасчётУдельнТеплозащХаракт"))->toString();
    EXPECT_TRUE(kобLine.contains(U("0,676 * 288/2,5"))) << kобLine.toStdString();
}

// The brick house as a new user makes it: the catalogue's names without remarks, the
// coefficients n typed on the slabs, the wizard's proposals taken as they are.
class NormHouse : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        TZorvan_Obj& project = *house.project;
        project.ПроверитьВысоты();
        project.ПосчитатьВысотуЭтажа();
        std::shared_ptr<IОбшиеРезультатыЗдание> result;
        TCalcZorvan::CalcZorvanProject(project, nullptr, house.settings, result);
        ASSERT_TRUE(result);
        record = project.ДанныеЭнергоПаспорта;
        record->GetFieldValue(V::enТипЗдания)->SetString(U("Жилые малоэтажные, одноквартирные"));
        const std::shared_ptr<IПроект> adapter = project.GetInterface();
        const auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
        TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, adapter, project.GetСlimatology(), protocol);
        // The record as a project opened long ago holds it.
        record->SetДатаЗаполнения(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        calculated = QDateTime::currentDateTime();
        ASSERT_TRUE(TZorvanEnergoCalc::CalcЭнергоПаспорт(record, adapter, record->GetСолнечРад(), protocol));
    }
    double get(V aIndex) const { return record->GetFieldValue(aIndex)->AsDouble(); }

    QDateTime calculated;
    THouse house;
    std::shared_ptr<IДанЭнергоПаспорта> record;
};

TEST_F(NormHouse, AreasByKindResistancesAndProposalsAreTheNorms)
{
    const double tот = house.climate.ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8);
    const double zот = house.climate.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8);
    const double gsop = (20 - tот) * zот;
    EXPECT_NEAR(gsop, 5610, Half(1));
    EXPECT_NEAR(get(V::enГСОП), gsop, Half(0));

    // Section 3's areas are those of the one classification: the catalogue's names
    // "Перекрытие чердачное", "Перекрытие над неотапливаемым подвалом" and "Дверь
    // наружная утепленная" are classified.
    const double slab = 24 + 12 + 6 + 21 + 16;
    EXPECT_NEAR(get(V::enПлощЧердПокрытий), slab, Half(2));
    EXPECT_NEAR(get(V::enПлощПерекрытийНадТехПодпольем), slab, Half(2));
    EXPECT_NEAR(get(V::enПлощПерекрытНадПодвал), slab, Half(2));
    EXPECT_NEAR(get(V::enПлощВходДверей), 2.1, Half(2));
    zorvan::ReportSource source = EnPaspReportSource(record);
    EXPECT_NEAR(source.FieldValue(U("frxPZ"), U("ПлощОболочкиЧердПерекрытий"))->toDouble(), slab, Half(2));
    EXPECT_NEAR(source.FieldValue(U("frxPZ"), U("ПлощОболочкиПерекрНадТехПодпольями"))->toDouble(), slab, Half(2));
    EXPECT_NEAR(source.FieldValue(U("frxPZ"), U("ПлощОболочкиВходДверей"))->toDouble(), 2.1, Half(2));

    // Section 4: each row its kind's label and the norm's resistance of table 3 for a
    // residential building: windows 0,000075·ГСОП + 0,15 below 6000 (0,571), walls
    // 0,00035·ГСОП + 1,4, slabs 0,00045·ГСОП + 1,9.
    const std::shared_ptr<IМодифКонструцияЛист> rows = record->GetВсеКонстрСортПоRo();
    ASSERT_TRUE(rows);
    std::map<QString, std::pair<double, double>> byKind; // area, normative resistance
    for (int i = 0; i < rows->GetКоличество(); ++i) {
        const std::shared_ptr<IМодифКонструция> row = rows->GetЭлемент(i);
        byKind[row->GetНаименование()] = {row->GetПлощадьРабочая(), row->GetRoНормир()};
    }
    const double windows = 9 * 2.25;
    ASSERT_TRUE(byKind.count(U("окон и балконных дверей"))) << "the windows of the flats and the hall are one kind";
    EXPECT_FALSE(byKind.count(U("окон лестнично-лифтовых узлов")));
    EXPECT_NEAR(byKind[U("окон и балконных дверей")].first, windows, 1e-9);
    EXPECT_NEAR(byKind[U("окон и балконных дверей")].second, 0.000075 * gsop + 0.15, 1e-9);
    EXPECT_NEAR(byKind[U("стен наружных")].second, 0.00035 * gsop + 1.4, 1e-9);
    EXPECT_NEAR(byKind[U("чердачных перекрытий")].first, slab, 1e-9);
    EXPECT_NEAR(byKind[U("чердачных перекрытий")].second, 0.00045 * gsop + 1.9, 1e-9);
    EXPECT_NEAR(byKind[U("перекрытий над техническими подпольями")].first, slab, 1e-9);
    EXPECT_NEAR(byKind[U("входных дверей")].first, 2.1, 1e-9);

    // kоб with the coefficients typed on the slabs (Г.1a): Σ n·A/R / Vот.
    const double walls = 2 * (2 * (10 + 7.9) * THouse::kH) - windows - 2.1;
    const double sum = walls / house.wall->Ro() + windows / house.window->Ro() + 2.1 / house.door->Ro()
        + THouse::kAtticN * slab / house.attic->Ro() + THouse::kBasementN * slab / house.basement->Ro();
    const double v = 2 * slab * THouse::kH;
    EXPECT_NEAR(get(V::enОтаплОбъемЗдания), v, Half(2));
    EXPECT_NEAR(get(V::enУделТеплозащХарактЗдания), sum / v, Half(3));

    // The general page's address, one flat, the building's own height, the flats
    // ventilated the whole week, and the inputs printed as used.
    EXPECT_EQ(record->GetFieldValue(V::enАдресЗдания)->AsString(), house.project->АдресЗастройки);
    EXPECT_EQ(record->GetFieldValue(V::enКоличествоКвартир)->AsInteger(), 1);
    EXPECT_NEAR(get(V::enВысотаЗдания), 8, 1e-9);
    EXPECT_NEAR(get(V::enКолРабочЧасовВентиляции), 168, 1e-9);
    EXPECT_TRUE(
        source.FieldValue(U("frxPZ"), U("СтрокаВысотаЗдания"))->toString().startsWith(U("Высота здания  8,0 м")));
    EXPECT_TRUE(
        source.FieldValue(U("frxPZ"), U("СтрокаЕстьНаВторомИВышеЭтажЖилПом"))->toString().contains(U("tжил  = 20 °С")));
    // "Дата заполнения" is the date of the calculation.
    EXPECT_LE(std::abs(record->GetДатаЗаполнения().secsTo(calculated)), 60);
    EXPECT_TRUE(record->GetFieldValue(V::enКоэфПолезИспользТеплопоступ)
                    ->GetФормулаРасчёта()
                    .startsWith(U("(Г.1а) 0,95(Крег) / (1 + 0,5 * ")));
}

// The slabs carry the typed n 0,9 (attic) and 0,6 (basement) and no temperature: the
// wizard's rows 30/31 and the note show the temperature each n stands for, from
// n = (tв − t)/(tв − tот) (5.4): t = tв − n·(tв − tот), never 0; and that temperature
// gives back the very n the passport's kоб took for the slab.
TEST_F(NormHouse, AtticAndUndergroundTemperaturesAreThoseOfTheTypedN)
{
    const double tв = record->GetFieldValue(V::enВнутрТемпература)->AsInteger();
    const double tот = house.climate.ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8);
    EXPECT_EQ(tв, 20);
    const double tЧерд = tв - THouse::kAtticN * (tв - tот);
    const double tПодп = tв - THouse::kBasementN * (tв - tот);
    EXPECT_NEAR(tЧерд, -2.95, 1e-9);
    EXPECT_NEAR(tПодп, 4.7, 1e-9);
    EXPECT_NEAR(get(V::enРасчетнаяТемператураЧердака), tЧерд, 1e-6);
    EXPECT_NEAR(get(V::enРасчетнаяТемператураТехподполья), tПодп, 1e-6);
    EXPECT_NEAR((tв - get(V::enРасчетнаяТемператураЧердака)) / (tв - tот), THouse::kAtticN, 1e-6);
    EXPECT_NEAR((tв - get(V::enРасчетнаяТемператураТехподполья)) / (tв - tот), THouse::kBasementN, 1e-6);

    // Shown and printed with one decimal at most ("0.#"), the note's line with none; the
    // decimal value rounded half away from zero (here tот = −5,5: tчерд = −2,95 shows "-3").
    const auto oneDecimal = [](double aT) {
        const double decimal = QString::number(aT, 'g', 12).toDouble();
        QString text = QString::number(std::round(decimal * 10) / 10, 'f', 1).replace(u'.', u',');
        return text.endsWith(U(",0")) ? text.chopped(2) : text;
    };
    ASSERT_FALSE(oneDecimal(tЧерд).isEmpty());
    TMasterEnPaspGrid grid;
    grid.LoadDataToGrid(record);
    EXPECT_EQ(grid.Text(TMasterEnPaspGrid::kRowТемператураЧердака), oneDecimal(tЧерд));
    EXPECT_EQ(grid.Text(TMasterEnPaspGrid::kRowТемператураПодполья), oneDecimal(tПодп));
    // The note prints the underground's line for a building with a storey below ground.
    record->GetFieldValue(V::enКоличестовоЭтажейНижеОтмЗемли)->SetInteger(1);
    zorvan::ReportSource source = EnPaspReportSource(record);
    const std::optional<QVariant> attic = source.FieldValue(U("frxPZ"), U("РасчетнаяТемператураЧердака"));
    const std::optional<QVariant> under = source.FieldValue(U("frxPZ"), U("РасчетнаяТемператураТехподполья"));
    ASSERT_TRUE(attic && under);
    EXPECT_EQ(zorvan::ReportValueText(*attic, U("0.#")), oneDecimal(tЧерд));
    EXPECT_EQ(zorvan::ReportValueText(*under, U("0.#")), oneDecimal(tПодп));
    const QString line = source.FieldValue(U("frxPZ"), U("СтрокаТехПодпольеТехПом"))->toString();
    // The sentence prints the temperature row 7 of the form prints: one value on every page.
    EXPECT_TRUE(line.contains(U("tподп = %1 °С").arg(oneDecimal(tПодп)))) << line.toStdString();
}

// tв typed after the record was filled (21 in place of the proposed 20): the next
// calculation takes the temperatures behind the slabs with that tв, t = tв − n·(tв − tот),
// as the page prints n with it.
TEST_F(NormHouse, AtticAndUndergroundTemperaturesFollowATypedInnerTemperature)
{
    const double tот = house.climate.ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8);
    record->GetFieldValue(V::enВнутрТемпература)->SetInteger(21);
    ASSERT_TRUE(TZorvanEnergoCalc::CalcЭнергоПаспорт(record, house.project->GetInterface(), record->GetСолнечРад(),
        std::make_shared<TZorvanMultiProtocolStrategy>()));
    EXPECT_NEAR(get(V::enРасчетнаяТемператураЧердака), 21 - THouse::kAtticN * (21 - tот), 1e-6);
    EXPECT_NEAR(get(V::enРасчетнаяТемператураТехподполья), 21 - THouse::kBasementN * (21 - tот), 1e-6);
}

// The heating period is the norm's for the purpose, not the heat-loss page's choice: a
// project left at "tn <= 0 °C" still gets the 8 °C period's tот and zот (and ГСОП from
// them); a children's building the 10 °C period's.
TEST_F(NormHouse, HeatingPeriodFollowsThePurposeNotTheHeatLossPage)
{
    using P = TKlTempProdolOtopPerIndex;
    house.project->ТемператураОтопительПериодаIndx = P::klt0;
    const struct {
        const char* type;
        P period;
    } cases[] = {{"Жилые малоэтажные, одноквартирные", P::klt8}, {"Дошкольные учреждения, хосписы", P::klt10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        record->GetFieldValue(V::enТипЗдания)->SetString(U(c.type));
        const auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
        TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(
            record, house.project->GetInterface(), house.project->GetСlimatology(), protocol);
        const double tот = house.climate.ТемператураОтопитПериода(c.period);
        const double zот = house.climate.ПродолжительностьПериода(c.period);
        ASSERT_NE(tот, house.climate.ТемператураОтопитПериода(P::klt0));
        EXPECT_NEAR(get(V::enСредняяТемпОтопитПериода), tот, 1e-6);
        EXPECT_NEAR(get(V::enПродолжитОтопитПериода), zот, 1e-9);
        ASSERT_TRUE(TZorvanEnergoCalc::CalcЭнергоПаспорт(
            record, house.project->GetInterface(), record->GetСолнечРад(), protocol));
        const double tв = record->GetFieldValue(V::enВнутрТемпература)->AsInteger();
        EXPECT_NEAR(get(V::enГСОП), (tв - tот) * zот, 1e-6);
        EXPECT_TRUE(protocol->GetList().join(u'\n').contains(U("не выше %1 °С").arg(c.period == P::klt10 ? 10 : 8)));
    }
}

// The project file keeps the record's cells, not its construction summaries: a passport
// shown again after reopening gets them back from the project with the same normatives
// the calculation gave (the warm attic's with its n included), so it prints as before.
TEST_F(NormHouse, SummariesComeBackAfterReopeningWithTheirNormatives)
{
    const auto rows = [](const std::shared_ptr<IМодифКонструцияЛист>& aList) {
        QStringList result;
        for (int i = 0; aList && i < aList->GetКоличество(); ++i) {
            const auto item = aList->GetЭлемент(i);
            result << U("%1 %2 %3 %4")
                          .arg(item->GetНаименование())
                          .arg(item->GetRo(), 0, 'f', 4)
                          .arg(item->GetRoНормир(), 0, 'f', 4)
                          .arg(item->GetПлощадьРабочая(), 0, 'f', 4);
        }
        return result;
    };
    const QStringList byName = rows(record->GetВсеКонстрСортПоИмени());
    const QStringList byRo = rows(record->GetВсеКонстрСортПоRo());
    ASSERT_GT(byName.size(), 3);
    const QStringList cells = [&] {
        QStringList all;
        for (int i = 0; i < kValueIndexCount; ++i)
            all << record->GetFieldValue(static_cast<V>(i))->AsString();
        return all;
    }();

    record->SetВсеКонстрСортПоИмени(nullptr);
    record->SetВсеКонстрСортПоRo(nullptr);
    TZorvanEnergoCalc::ВосстановитьСводки(record, house.project->GetInterface());
    EXPECT_EQ(rows(record->GetВсеКонстрСортПоИмени()), byName);
    EXPECT_EQ(rows(record->GetВсеКонстрСортПоRo()), byRo);
    for (int i = 0; i < kValueIndexCount; ++i)
        EXPECT_EQ(record->GetFieldValue(static_cast<V>(i))->AsString(), cells[i]) << i;
}

// Nobody typed the residents: they follow from the flats' area (the norm's occupancy is
// the flats' total area per person; of a one-family house its heated floor area) and the
// default occupancy (25,1 m² a person), so the flats' air is the norm's Lвент =
// max(30·mж, 0,35·hэт·Aж) of those people, not 3·Aж of a "densely occupied" house of 100.
// Residents and flats the user typed are kept by the next calculation; flats nobody
// typed are the kitchens.
TEST_F(NormHouse, ResidentsAndFlatsFromTheBuildingTypedValuesKept)
{
    const double aж = get(V::enПлощПолаЖилПомещ);
    ASSERT_GT(aж, 0);
    EXPECT_EQ(record->GetFieldValue(V::enТипЗдания)->AsString(), U("Жилые малоэтажные, одноквартирные"));
    EXPECT_NEAR(record->GetПлощадьКвартир(), get(V::enСуммаПлощЭтажЗдания), 1e-9);
    const int mж = std::max(1, static_cast<int>(std::floor(get(V::enСуммаПлощЭтажЗдания) / 25.1)));
    EXPECT_EQ(record->GetFieldValue(V::enРасчКолЖителей)->AsInteger(), mж);
    EXPECT_NEAR(get(V::enРасчЗаселКвартир), 25.1, 1e-9);
    ASSERT_GE(get(V::enСуммаПлощЭтажЗдания) / mж, 20);
    const double h = get(V::enВысотаТиповогоЭтажа);
    EXPECT_NEAR(get(V::enКолПриточВоздЖил), std::max(30.0 * mж, 0.35 * h * aж), 1e-6);

    // Typed flats are those of a block; a one-family house has one whatever was typed.
    record->GetFieldValue(V::enРасчКолЖителей)->SetInteger(3);
    record->GetFieldValue(V::enКоличествоКвартир)->SetInteger(2);
    TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, house.project->GetInterface(), house.project->GetСlimatology(),
        std::make_shared<TZorvanMultiProtocolStrategy>());
    EXPECT_EQ(record->GetFieldValue(V::enКоличествоКвартир)->AsInteger(), 1);
    record->GetFieldValue(V::enТипЗдания)->SetString(U("Жилые многоквартирные, гостиницы, общежития"));
    record->GetFieldValue(V::enКоличествоКвартир)->SetInteger(2);
    const auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(
        record, house.project->GetInterface(), house.project->GetСlimatology(), protocol);
    EXPECT_EQ(record->GetFieldValue(V::enРасчКолЖителей)->AsInteger(), 3);
    EXPECT_EQ(record->GetFieldValue(V::enКоличествоКвартир)->AsInteger(), 2);

    // Stated as a block, the flats not typed are the house's one kitchen.
    record->GetFieldValue(V::enКоличествоКвартир)->SetInteger(0);
    TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(
        record, house.project->GetInterface(), house.project->GetСlimatology(), protocol);
    EXPECT_EQ(record->GetFieldValue(V::enКоличествоКвартир)->AsInteger(), 1);
}

// A one-storey house over an unheated basement at 5 °C (the temperature typed on the
// floor's enclosures, not n) under a cold attic, its floor one of the catalogue's
// basement kinds. Living rooms at 21 °C and 22 °C, a kitchen at 18 °C, a hall at 16 °C;
// windows whose constructions carry τ 0,8 and k 0,74 (south) and τ 0,7 and k 0,6 (north).
struct TOneStorey : zorvan::test::TNormBuilding {
    static constexpr double kBasementT = 5;
    explicit TOneStorey(const char* aFloor)
        : TNormBuilding("Новосибирск")
    {
        project->SetВысотаЗданияСтроительная(3);
        project->ВысотаДоВытяжнойШахтыМаксимальная = 4;
        project->СекцияЗданияЛист()->Add()->Высота = 4;
        wall = konstr("Стена наружная кирпичная", 3.6, 0);
        south = konstr("Окно с двухкамерным стеклопакетом", 0.6, 0.6);
        south->Tau = 0.8;
        south->K = 0.74;
        north = konstr("Окно деревянное", 0.5, 0.6);
        north->Tau = 0.7;
        north->K = 0.6;
        attic = konstr("Перекрытие чердачное", 4.8, 0);
        floor = konstr(aFloor, 3.8, 0);
        TEtaj* storey = project->ДобавитьЭтаж();
        storey->Height = 3;
        int index = 0;
        const auto room = [&](const char* aName, double aT, double aArea) {
            TPomeshenie* r = storey->СоздатьПомещение();
            r->SetNomer(QString::number(100 + ++index));
            r->Setname(U(aName));
            r->SetTipN(2);
            r->Temper = aT;
            r->PloshPola = aArea;
            r->НомерСекции = 1;
            r->ObNeKomVozd = 3 * aArea;
            enclosure(r, floor, aArea, 1.0, "", kBasementT);
            enclosure(r, attic, aArea, 1.0, "", 0.9);
            return r;
        };
        TOgragdenie* w = enclosure(room("Гостиная", 21, 30), wall, 6, 3, "Ю");
        opening(w, south, 1.5, 1.5);
        opening(w, south, 1.5, 1.5);
        w = enclosure(room("Спальня", 22, 15), wall, 4, 3, "С");
        opening(w, north, 1.5, 1.5);
        w = enclosure(room("Кухня", 18, 12), wall, 4, 3, "С");
        opening(w, north, 1.2, 1.5);
        enclosure(room("Холл", 16, 10), wall, 3, 3, "В");
    }
    TOgragKonstr *wall = nullptr, *south = nullptr, *north = nullptr, *attic = nullptr, *floor = nullptr;
};

std::shared_ptr<IДанЭнергоПаспорта> PassportOf(TOneStorey& aHouse)
{
    TZorvan_Obj& project = *aHouse.project;
    project.ПроверитьВысоты();
    project.ПосчитатьВысотуЭтажа();
    std::shared_ptr<IОбшиеРезультатыЗдание> result;
    TCalcZorvan::CalcZorvanProject(project, nullptr, aHouse.settings, result);
    if (!result)
        return nullptr;
    std::shared_ptr<IДанЭнергоПаспорта> record = project.ДанныеЭнергоПаспорта;
    const std::shared_ptr<IПроект> adapter = project.GetInterface();
    const auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, adapter, project.GetСlimatology(), protocol);
    if (!TZorvanEnergoCalc::CalcЭнергоПаспорт(record, adapter, record->GetСолнечРад(), protocol))
        return nullptr;
    return record;
}

class OneStoreyOverBasement : public zorvan::test::IsolatedEnvironment { };

// tподп of the floor over the basement is the temperature typed behind it, for each
// basement kind of the shipped catalogue, in the wizard's row and the note's field, and
// n of kоб is (tв − tподп)/(tв − tот) with the same tв.
TEST_F(OneStoreyOverBasement, UndergroundTemperatureIsTheBasementsForEveryCatalogueKind)
{
    for (const char* name : {"Пол над неотапливаемым подвалом", "Перекрытие над неотапливаемым подвалом",
             "Пол над холодным подпольем", "Перекрытие над техподпольем"}) {
        SCOPED_TRACE(name);
        TOneStorey house(name);
        const std::shared_ptr<IДанЭнергоПаспорта> record = PassportOf(house);
        ASSERT_TRUE(record);
        EXPECT_NEAR(record->GetFieldValue(V::enРасчетнаяТемператураТехподполья)->AsDouble(), 5, 1e-9);
        TMasterEnPaspGrid grid;
        grid.LoadDataToGrid(record);
        EXPECT_EQ(grid.Text(TMasterEnPaspGrid::kRowТемператураПодполья), U("5"));
        zorvan::ReportSource source = EnPaspReportSource(record);
        const std::optional<QVariant> under = source.FieldValue(U("frxPZ"), U("РасчетнаяТемператураТехподполья"));
        ASSERT_TRUE(under);
        EXPECT_EQ(zorvan::ReportValueText(*under, U("0.#")), U("5"));
        // The note describes the basement though the model has no storey below ground.
        ASSERT_EQ(record->GetFieldValue(V::enКоличестовоЭтажейНижеОтмЗемли)->AsInteger(), 0);
        const std::optional<QVariant> sentence = source.FieldValue(U("frxPZ"), U("СтрокаТехПодпольеТехПом"));
        ASSERT_TRUE(sentence);
        EXPECT_TRUE(sentence->toString().startsWith(U("Под первым этажом расположен подвал")));
        EXPECT_TRUE(sentence->toString().contains(U("tподп = 5 °С.")));
        const double tв = record->GetFieldValue(V::enВнутрТемпература)->AsInteger();
        const double tот = house.climate.ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8);
        zorvan::IReportDataSet* rows = source.DataSet(U("UDSВсеКонструкции"));
        ASSERT_TRUE(rows);
        bool found = false;
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->Value(U("Наименование"))->toString() == house.floor->Name) {
                found = true;
                EXPECT_NEAR(rows->Value(U("NОсновнойЧастиЗдания"))->toDouble(), (tв - 5) / (tв - tот), Half(3));
            }
        EXPECT_TRUE(found);
        // A record kept from before (the wizard told to keep the previous values, so not
        // filled again) still gets the basement's temperature from the calculation.
        record->GetFieldValue(V::enРасчетнаяТемператураТехподполья)->SetDouble(0);
        ASSERT_TRUE(TZorvanEnergoCalc::CalcЭнергоПаспорт(record, house.project->GetInterface(), record->GetСолнечРад(),
            std::make_shared<TZorvanMultiProtocolStrategy>()));
        EXPECT_NEAR(record->GetFieldValue(V::enРасчетнаяТемператураТехподполья)->AsDouble(), 5, 1e-9);
    }
}

// The wizard's proposals from the model: tв and tжил the area-weighted mean of the
// living rooms in whole degrees (the kitchen and the hall left out), τ and k the windows' constructions'
// means by area; typed values are kept.
TEST_F(OneStoreyOverBasement, ProposalsComeFromTheRoomsAndTheGlazing)
{
    TOneStorey house("Пол над неотапливаемым подвалом");
    std::shared_ptr<IДанЭнергоПаспорта> record = house.project->ДанныеЭнергоПаспорта;
    record->GetFieldValue(V::enТипЗдания)->SetString(U("Жилые малоэтажные, одноквартирные"));
    record = PassportOf(house);
    ASSERT_TRUE(record);
    // 21,33 in whole degrees, the same in both rows (the note prints tжил in whole degrees).
    const double tЖил = (30 * 21 + 15 * 22) / 45.0;
    EXPECT_EQ(record->GetFieldValue(V::enВнутрТемпература)->AsInteger(), std::lround(tЖил));
    EXPECT_NEAR(record->GetFieldValue(V::enСреднТемперЖил)->AsDouble(), std::lround(tЖил), 1e-9);
    EXPECT_EQ(std::lround(tЖил), 21);
    const double aSouth = 2 * 2.25, aNorth = 2.25 + 1.8;
    const double tau = (0.8 * aSouth + 0.7 * aNorth) / (aSouth + aNorth);
    const double k = (0.74 * aSouth + 0.6 * aNorth) / (aSouth + aNorth);
    EXPECT_NEAR(record->GetFieldValue(V::enКоэфЗетененияОкн)->AsDouble(), std::round(tau * 100) / 100, 1e-9);
    EXPECT_NEAR(record->GetFieldValue(V::enКоэфОтносПронСолнРадиацииОкн)->AsDouble(), std::round(k * 100) / 100, 1e-9);
    // No skylights: their pair keeps the defaults.
    EXPECT_NEAR(record->GetFieldValue(V::enКоэфЗетененияФон)->AsDouble(), 0.59, 1e-9);

    // Typed values survive the next filling.
    record->GetFieldValue(V::enВнутрТемпература)->SetInteger(20);
    record->GetFieldValue(V::enСреднТемперЖил)->SetDouble(20);
    record->GetFieldValue(V::enКоэфЗетененияОкн)->SetDouble(0.65);
    TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, house.project->GetInterface(), house.project->GetСlimatology(),
        std::make_shared<TZorvanMultiProtocolStrategy>());
    EXPECT_EQ(record->GetFieldValue(V::enВнутрТемпература)->AsInteger(), 20);
    EXPECT_NEAR(record->GetFieldValue(V::enСреднТемперЖил)->AsDouble(), 20, 1e-9);
    EXPECT_NEAR(record->GetFieldValue(V::enКоэфЗетененияОкн)->AsDouble(), 0.65, 1e-9);

    // A public building: tв is the mean of every heated room, and tжил is not proposed.
    TOneStorey office("Пол над неотапливаемым подвалом");
    std::shared_ptr<IДанЭнергоПаспорта> other = office.project->ДанныеЭнергоПаспорта;
    other->GetFieldValue(V::enТипЗдания)->SetString(U("Административного назначения (офисы)"));
    other = PassportOf(office);
    ASSERT_TRUE(other);
    const double all = (30 * 21 + 15 * 22 + 12 * 18 + 10 * 16) / 67.0; // 20,0
    EXPECT_EQ(other->GetFieldValue(V::enВнутрТемпература)->AsInteger(), std::lround(all));
    EXPECT_NEAR(other->GetFieldValue(V::enСреднТемперЖил)->AsDouble(), 0, 1e-9);
}

} // namespace
