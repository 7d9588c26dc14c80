// The thermal envelope of the passport: a two-room house whose rooms are parted by a
// partition with an inner door. The heat-protection sum, the envelope area, the
// construction summaries and the printed forms must all take the same set: the
// external walls and the roofs, not what parts the two heated rooms.
#include <gtest/gtest.h>

#include <memory>

#include "model/constructions.h"
#include "model/elements.h"
#include "model/passport_data.h"
#include "model/project.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/passport_reports.h"
#include "support/temp_env.h"

namespace {

using C = TZorvanEnergoCalc;
using V = TValueIndex;

// Floor 1, level 0, height 3; two residential rooms of 20 m² at 20 °C:
//   A: wall 5 x 3 "С" (Ro 2), roof 5 x 4 (Ro 4), partition 4 x 3 (Ro 0.5) with an inner
//      door 0.9 x 2 (Ro 0.4);
//   B: wall 5 x 3 "Ю", roof 5 x 4, the same partition seen from B.
// Envelope: walls 30 m² / 2 + roofs 40 m² / 4 = 25; Vот = 40 · 3 = 120 m³; kоб = 25/120.
// Were the partition and the door envelope: + (10.2 + 12) / 0.5 + 1.8 / 0.4 = 48.9 more.
class EnvelopeHouse {
public:
    explicit EnvelopeHouse(double aPartitionCoefficient)
    {
        project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
        wall = add("Стена наружная", 2.0, "Стены наружные");
        roof = add("Покрытие", 4.0, "Покрытие");
        partition = add("Перегородка", 0.5, "");
        door = add("Дверь", 0.4, "");
        TEtaj* floor = project->ДобавитьЭтаж();
        floor->Height = 3;
        for (const char* nomer : {"1", "2"}) {
            TPomeshenie* room = floor->СоздатьПомещение();
            room->SetNomer(QString::fromUtf8(nomer));
            room->Setname(QStringLiteral("Комната"));
            room->SetTipN(2);
            room->Temper = 20;
            room->PloshPola = 20;
            enclosure(room, wall, 5, 3, nomer[0] == '1' ? "С" : "Ю");
            enclosure(room, roof, 5, 4, "");
            TOgragdenie* wallBetween = enclosure(room, partition, 4, 3, "");
            wallBetween->PopKoef = static_cast<float>(aPartitionCoefficient);
            if (nomer[0] == '1') {
                TOgragdenie* opening = wallBetween->СоздатьПроем();
                opening->SetnOgr(door->nOgr);
                opening->RazmerA = 0.9;
                opening->RazmerB = 2;
                opening->PopKoef = static_cast<float>(aPartitionCoefficient);
            }
        }
        project->SetВысотаЗданияСтроительная(3);
        project->ВысотаДоВытяжнойШахтыМаксимальная = 4;
        TFullKlimData& climate = *project->FullKlimData();
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -26;
        climate.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.6f;
    }

    void Calculate()
    {
        const std::shared_ptr<IПроект> p = project->GetInterface();
        C::CalcДанныеЭнергоПаспорта(record, p, nullptr, nullptr);
        // The heating period as the wizard confirms it: ГСОП = (20 + 2.6) · 200 = 4520.
        record->GetFieldValue(V::enСредняяТемпОтопитПериода)->SetDouble(-2.6);
        record->GetFieldValue(V::enПродолжитОтопитПериода)->SetDouble(200);
        C::CalcЭнергоПаспорт(record, p, nullptr, nullptr);
    }
    double d(V aIndex) const { return record->GetFieldValue(aIndex)->AsDouble(); }

    std::unique_ptr<TZorvan_Obj> project;
    std::shared_ptr<IДанЭнергоПаспорта> record = std::make_shared<TZorvanEnData>();
    TOgragKonstr* wall = nullptr;
    TOgragKonstr* roof = nullptr;
    TOgragKonstr* partition = nullptr;
    TOgragKonstr* door = nullptr;

private:
    TOgragKonstr* add(const char* aName, double aRo, const char* aComment)
    {
        auto konstr = std::make_unique<TOgragKonstr>();
        konstr->Name = QString::fromUtf8(aName);
        konstr->SetRo(aRo);
        konstr->Comment = QString::fromUtf8(aComment);
        return project->AllOgragKonstr()->AddOgr(std::move(konstr));
    }
    TOgragdenie* enclosure(TPomeshenie* aRoom, TOgragKonstr* aKonstr, double aA, double aB, const char* aSide)
    {
        TOgragdenie* e = aRoom->ДобавитьОграждение(aKonstr->nOgr, project->AllOgragKonstr());
        e->RazmerA = aA;
        e->RazmerB = aB;
        e->SetOrintir(QString::fromUtf8(aSide));
        return e;
    }
};

TEST(PassportEnvelope, TheRuleOfOneEnclosure)
{
    const struct {
        bool interiorName;
        double popKoef, roomTemperature;
        bool envelope;
        const char* why;
        bool envelopeKind = false;
    } cases[] = {
        {false, 0, 20, true, "no coefficient: outside"},
        {false, 0.9, 20, true, "a coefficient n: a cold space"},
        {false, 1, 20, true, "n = 1"},
        {false, 20, 20, false, "a heated room behind, at the same temperature"},
        {false, 16, 20, false, "a heated stairwell behind"},
        {false, 8.5, 20, false, "just above the heated-room limit"},
        {false, 8, 20, true, "at the limit: not heated"},
        {false, 5, 20, true, "an unheated space behind"},
        {false, -5, 20, true, "a cold space below zero"},
        {false, 5, 5, false, "no temperature difference"},
        {true, 0, 20, false, "interior by its name"},
        {false, 15, 20, true, "a warm attic behind an attic floor", true},
        {false, 16, 20, true, "a heated basement behind a floor over it", true},
        {false, 20, 20, false, "the room's own temperature behind: nothing to lose heat over", true},
        {true, 15, 20, false, "interior by its name whatever its kind", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ОграждениеОболочки(c.interiorName, c.popKoef, c.roomTemperature, c.envelopeKind), c.envelope)
            << c.why;
}

TEST(PassportEnvelope, KindsTheNormNamesAsEnvelope)
{
    // The remark decides when it names a kind, else the name.
    const struct {
        const char* name;
        const char* remark;
        bool kind;
    } cases[] = {
        {"Перекр. теплого чердака", "", true},
        {"Перекрытие чердачное", "", true},
        {"Перекрытие над неотапливаемым подвалом", "", true},
        {"Перекр. техподполья (технического подвала)", "", true},
        {"Перекрытие над подпольем", "", true},
        {"Перекрытие цокольное", "", true},
        {"Перекрытие междуэтажное", "", false},
        {"Стена подвала", "", false},
        {"Окно чердачное", "", false},
        {"Перекрытие ж/б 220 мм", "Перекр. теплого чердака", true},
        {"Перекрытие над подвалом", "Перекрытие междуэтажное", false},
        {"Плита 220 мм", "минвата 150 мм", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TOgragKonstr::ОболочкаПоВиду(QString::fromUtf8(c.name), QString::fromUtf8(c.remark)), c.kind)
            << c.name << " / " << c.remark;
}

TEST(PassportEnvelope, CoefficientNFromWhatLiesBehind)
{
    // Typed coefficients count as typed (0 as 1), temperatures by (tв − t)/(tв − tот),
    // area-weighted: 10 m² at n 0.6, 10 m² at 0 (n 1), 20 m² facing 5 °C with tв 20,
    // tот −2.2: (6 + 10 + 20 · 15/22.2) / 40.
    TКоэфNСуммы n;
    n.Добавить(0.6, 10);
    n.Добавить(0, 10);
    n.Добавить(5, 20);
    EXPECT_NEAR(n.N(20, -2.2), (6 + 10 + 20 * 15 / 22.2) / 40, 1e-9);
    EXPECT_NEAR(n.СредняяТемпература(), 5, 1e-9);
    // The temperature behind all of it: each typed n as t = tв − n·(tв − tот), weighted
    // with the typed temperatures, (10 · (20 − 0.6 · 22.2) + 10 · −2.2 + 20 · 5) / 40;
    // by (tв − t)/(tв − tот) it gives back the n above.
    const double t = (10 * (20 - 0.6 * 22.2) + 10 * -2.2 + 20 * 5) / 40;
    EXPECT_NEAR(n.ТемператураЗаПлощадями(20, -2.2), t, 1e-9);
    EXPECT_NEAR((20 - t) / 22.2, n.N(20, -2.2), 1e-9);
    EXPECT_EQ(TКоэфNСуммы().N(20, -2.2), 1) << "no areas: as outdoors";
    TКоэфNСуммы warmer;
    warmer.Добавить(25, 10);
    EXPECT_EQ(warmer.N(20, -2.2), 0) << "a space warmer than the rooms loses them nothing";
}

TEST(PassportEnvelope, PartitionsAndInnerDoorsBetweenHeatedRoomsAreNoEnvelope)
{
    const struct {
        double coefficient;
        double sum; // Σ n·A/Ro
        double area; // Aн
        const char* why;
    } cases[] = {
        {20, 25, 70, "the room behind is heated: partition and door are inside"},
        {0, 25 + 48.9, 70 + 24, "nothing says what is behind: counted like an outside wall"},
    };
    for (const auto& c : cases) {
        EnvelopeHouse house(c.coefficient);
        house.Calculate();
        EXPECT_NEAR(house.d(V::enОтаплОбъемЗдания), 120, 1e-9);
        EXPECT_NEAR(house.d(V::enУделТеплозащХарактЗдания), c.sum / 120, 1e-9) << c.why;
        EXPECT_NEAR(house.d(V::enОбщаяПлощНарОгр), c.area, 1e-9) << c.why;
        EXPECT_NEAR(house.d(V::enОбщийКоэфТеплоперЗдания), c.sum / c.area, 1e-9) << c.why;
    }
}

// The same set everywhere: Aн, the summaries behind the area table and the table of
// resistances, the note's table of the envelope and appendix D.
TEST(PassportEnvelope, AreaTableNoteAndAppendixTakeTheSameSet)
{
    EnvelopeHouse house(20);
    house.Calculate();
    EXPECT_TRUE(house.partition->ВнеОболочки());
    EXPECT_TRUE(house.door->ВнеОболочки());
    EXPECT_FALSE(house.wall->ВнеОболочки());
    EXPECT_FALSE(house.partition->Внутрение()) << "the name test alone stays as it was";

    const double an = house.d(V::enОбщаяПлощНарОгр);
    for (const auto& list : {house.record->GetВсеКонстрСортПоИмени(), house.record->GetВсеКонстрСортПоRo()}) {
        ASSERT_TRUE(list);
        double sum = 0;
        for (int i = 0; i < list->GetКоличество(); ++i) {
            const auto item = list->GetЭлемент(i);
            EXPECT_FALSE(item->GetНаименование().contains(QStringLiteral("Перегородка")));
            EXPECT_FALSE(item->GetНаименование().contains(QStringLiteral("Дверь")));
            sum += item->GetПлощадьРабочая();
        }
        EXPECT_NEAR(sum, an, 1e-9) << "the area table sums to Aн";
    }

    // Every row's normative resistance from this passport's ГСОП (20 + 2.6) · 200 = 4520
    // and its kind, residential: walls 0.00035·ГСОП + 1.4, roofs 0.0005·ГСОП + 2.2.
    const auto byRo = house.record->GetВсеКонстрСортПоRo();
    for (int i = 0; i < byRo->GetКоличество(); ++i) {
        const auto item = byRo->GetЭлемент(i);
        const double expected = item->GetНаименование() == QStringLiteral("стен наружных") ? 0.00035 * 4520 + 1.4
            : item->GetНаименование() == QStringLiteral("покрытий")                        ? 0.0005 * 4520 + 2.2
                                                                                           : -1;
        EXPECT_NEAR(item->GetRoНормир(), expected, 1e-9) << item->GetНаименование().toStdString();
    }

    zorvan::ReportSource source = EnPaspReportSource(house.record);
    const auto all = source.DataSet(QStringLiteral("UDSВсеКонструкции"));
    ASSERT_TRUE(all);
    double area = 0;
    int rows = 0;
    for (all->First(); !all->Eof(); all->Next()) {
        ++rows;
        area += all->Value(QStringLiteral("ПлощадьОсновнойЧастиЗдания"))->toDouble();
    }
    EXPECT_EQ(rows, 2) << "the note's table lists the wall and the roof only";
    EXPECT_NEAR(area, an, 1e-9);

    // Appendix D: the roofs of the table of resistances ("покрытий", 40 m²).
    const auto pz = source.DataSet(QStringLiteral("frxPZ"));
    ASSERT_TRUE(pz);
    pz->First();
    EXPECT_NEAR(pz->Value(QStringLiteral("ПлощОболочкиПокрытий"))->toDouble(), 40, 1e-9);
    EXPECT_NEAR(pz->Value(QStringLiteral("ПлощОболочкиВитражей"))->toDouble(), 0, 1e-9);
}

} // namespace
