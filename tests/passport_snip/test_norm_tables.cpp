// The normative tables and coefficients, the purpose, kind, class and edition rules,
// and the passport object's copy rules.
#include <gtest/gtest.h>

#include "model/exception.h"
#include "pasp_fixture.h"

namespace {

using zorvan::test::kResidential;
using zorvan::test::PaspTest;

// One call of GetYear and the two norms it has to leave behind: q is compared with
// FKomplNormUdRashNorm and p with FKomplNormUdRashNorm2. A 0 means that no such norm is set for
// the case.
struct NormCase {
    int edition;
    const char* purpose;
    int storeys;
    double area;
    const char* placement;
    double q, p;
};

class NormTableTest : public PaspTest, public ::testing::WithParamInterface<NormCase> { };

TEST_P(NormTableTest, SetsBothNorms)
{
    const NormCase& c = GetParam();
    // GetYear works from the state of the project and the passport, so storeys, purpose, area and
    // placement have to be in place before the call; the edition is its sole argument.
    setStoreys(c.storeys);
    setPurpose(QString::fromUtf8(c.purpose));
    pasp->FPloshPom = c.area;
    pasp->FFunkRameshZastr = QString::fromUtf8(c.placement);
    pasp->GetYear(c.edition);
    // The tolerance is this small because GetYear leaves the norms unrounded: 92.75 or 109.8 must
    // come out as interpolated.
    EXPECT_NEAR(pasp->FKomplNormUdRashNorm, c.q, 1e-9);
    EXPECT_NEAR(pasp->FKomplNormUdRashNorm2, c.p, 1e-9);
}

// The leading number is part of the text. NaznachNumber reads it from the start and gives -1 for a
// text that begins with a word.
const char* const kRes = "0. Жилое, гостиница, общежитие";

// Expected values between two rows are written as the line through the neighbours. For edition 3,
// one storey and 80 m² these are 98 at 60 m² and 87.5 at 100 m², so 20 of the 40 m² take off 5.25.
// The blocked four-storey house of edition 2 lies halfway between 250 and 400 m²: (98 + 85) / 2 =
// 91.5, while the built-in one of the same area takes the fixed 72. Both keep 26.5 as the second
// norm.
INSTANTIATE_TEST_SUITE_P(Editions, NormTableTest,
    ::testing::Values(
        // Residential low buildings from the area tables: points, lines between them, outside.
        NormCase {3, kRes, 1, 80, "", 98 - (98 - 87.5) / 40 * 20, 0}, // 92.75
        NormCase {2, kRes, 2, 120, "", 115 - (115 - 102) / 50.0 * 20, 0}, // 109.8
        NormCase {1, kRes, 2, 500, "", 85, 0}, NormCase {1, kRes, 1, 60, "", 140, 0},
        NormCase {1, kRes, 1, 40, "", 140, 0}, NormCase {1, kRes, 1, 300, "", 0, 0},
        NormCase {1, kRes, 2, 1000, "", 70, 0}, NormCase {1, kRes, 2, 1500, "", 70, 0},
        NormCase {1, kRes, 3, 120, "", 0, 0}, NormCase {2, kRes, 1, 50, "", 119, 0},
        NormCase {4, kRes, 1, 300, "", 60, 0}, NormCase {3, kRes, 1, 300, "", 0, 0},
        NormCase {4, kRes, 2, 1200, "", 42, 0}, NormCase {4, kRes, 3, 1200, "", 45, 0},
        // Four and five storeys: fixed rows, detached and blocked houses from the area table.
        NormCase {2, kRes, 4, 325, "Встроенное", 72, 26.5}, NormCase {2, kRes, 4, 325, "Блокированное", 91.5, 26.5},
        NormCase {1, kRes, 4, 400, "Отдельностоящее", 100, 0}, NormCase {1, kRes, 4, 400, "Встроенное", 85, 31},
        NormCase {1, kRes, 5, 400, "Отдельностоящее", 85, 31}, NormCase {3, kRes, 5, 400, "", 59.5, 21.5},
        NormCase {4, kRes, 5, 1000, "Блокированное", 48, 18.5},
        NormCase {4, kRes, 4, 1200, "Отдельностоящее", 48, 18.5},
        // Taller residential rows of each edition.
        NormCase {1, kRes, 7, 0, "", 80, 29}, NormCase {2, kRes, 9, 0, "", 65, 23.5},
        NormCase {3, kRes, 11, 0, "", 50.5, 18}, NormCase {4, kRes, 16, 0, "", 42, 15},
        NormCase {1, kRes, 0, 0, "", 0, 0}, NormCase {2, kRes, 0, 0, "", 59.5, 21.5},
        // Other purposes set the per-m³ norm only.
        NormCase {1, "1. Учреждение образования", 3, 0, "", 0, 36},
        NormCase {4, "10. Производственное с избытками явной теплоты более 23 Вт/м", 12, 0, "", 0, 17},
        NormCase {3, "5. Общественное, административное, бытовое", 1, 0, "", 0, 19},
        NormCase {2, "2. Детское дошкольное учреждение", 7, 0, "", 0, 38},
        NormCase {2, "3. Лечебно-профилактическое учреждение, дом-интернат", 6, 0, "", 0, 26.5},
        NormCase {4, "6. Офис, объект сервисного обслуживания", 2, 0, "", 0, 13},
        NormCase {1, "6. Офис, объект сервисного обслуживания", 0, 0, "", 0, 0},
        NormCase {1, "5. Общественное, административное, бытовое", 0, 0, "", 0, 20}));

// Table 8 of SNiP 23-02-2003 (one-family houses, kJ/(m²·°C·day)) by storeys 1 to 4, a
// dash (0) where the norm gives no value, and the normative consumption in force from
// 2011, 2016 and 2020: 15, 30 and 40 % below it. The first row reads "60 и менее", the
// last "1000 и более"; between rows the value is interpolated.
TEST_F(PaspTest, LowHouseTablesAreTheNormsTable)
{
    // The index into q is the number of storeys less one. The rows must stay in ascending order of
    // area, because the loop below takes the first and the last row with a value as the limits of
    // a column.
    const struct {
        double area, q[4];
    } table8[] = {{60, {140, 0, 0, 0}}, {100, {125, 135, 0, 0}}, {150, {110, 120, 130, 0}}, {250, {100, 105, 110, 115}},
        {400, {0, 90, 95, 100}}, {600, {0, 80, 85, 90}}, {1000, {0, 70, 75, 80}}};
    // Indexed by edition less one: one storey and 60 m² give 140, 119, 98 and 84. The tolerance of
    // 0.25 used below is half the printing step, and some rows need all of it: 135 * 0.85 =
    // 114.75, where the printed table has 115.
    const double factor[] = {1.0, 0.85, 0.7, 0.6};
    // Each value is measured on a building of its own. The storeys go through renew because
    // setStoreys adds to those already there and repeated calls would pile up. The capture is by
    // reference, so the lambda works on the passport that is current after renew.
    const auto normAt = [&](int aEdition, int aStoreys, double aArea) {
        renew(aStoreys);
        setPurpose(kResidential);
        // The placement decides for four storeys: a detached house is looked up by area, a
        // built-in one takes a fixed row, and then this column would not be tested at all.
        pasp->FFunkRameshZastr = QStringLiteral("Отдельностоящее");
        pasp->FPloshPom = aArea;
        pasp->GetYear(aEdition);
        return pasp->FKomplNormUdRashNorm;
    };
    for (int edition = 1; edition <= 4; ++edition)
        for (int storeys = 1; storeys <= 4; ++storeys) {
            // Four storeys take the table in edition 1 only for four (five take a fixed row).
            const int c = storeys - 1;
            // Zero stands for "no row met yet", which is unambiguous because no row has the area
            // 0. One storey ends up with 60 and 250, two with 100 and 1000, three with 150 and
            // 1000, four with 250 and 1000.
            double first = 0, last = 0;
            for (const auto& row : table8) {
                // A dash is skipped before first and last are touched, so that they mark rows with
                // a value and not the ends of the whole table.
                if (row.q[c] == 0)
                    continue;
                // The later editions' tables are printed to 0,5.
                EXPECT_NEAR(normAt(edition, storeys, row.area), row.q[c] * factor[edition - 1], 0.25)
                    << "edition " << edition << ", " << storeys << " storeys, " << row.area << " m²";
                if (first == 0)
                    first = row.area;
                last = row.area;
            }
            // Comparing areas with == works because the callers pass 60 and 1000, the same
            // literals as in the table. In the check that follows, 50 m² with one storey must give
            // the value of 60 m², while 90 m² with two storeys must give 0.
            const auto valueAt = [&](double aArea) {
                for (const auto& row : table8)
                    if (row.area == aArea)
                        return row.q[c] * factor[edition - 1];
                return 0.0;
            };
            // Below the column's first area: "60 и менее" for one storey, no value else.
            EXPECT_NEAR(normAt(edition, storeys, first - 10), first == 60 ? valueAt(60) : 0, 0.25)
                << "edition " << edition << ", " << storeys << " storeys, below " << first;
            // Above the column's last area: "1000 и более"; one storey ends at 250 m² with
            // no value beyond (edition 4 keeps the last value there, left as it was).
            if (last == 1000) {
                // The line between 600 and 1000 m² is not continued past its end: two storeys in
                // edition 1 still give 70 at 1500 m².
                EXPECT_NEAR(normAt(edition, storeys, 1500), valueAt(1000), 0.25)
                    << "edition " << edition << ", " << storeys << " storeys, above 1000";
            }
        }
}

// A bare 0 in the field does not say why there is no norm, so the protocol has to name the limit
// of the table and the area that missed it. One area lies before a column that starts at 100 m²,
// the other after one that ends at 250 m².
TEST_F(PaspTest, LowHouseOutsideTheNormsTableSaysWhy)
{
    renew(2);
    setPurpose(kResidential);
    pasp->FPloshPom = 80;
    pasp->GetYear(4);
    EXPECT_EQ(pasp->FKomplNormUdRashNorm, 0);
    // The lines are joined before the search, so the check does not depend on which line carries
    // the message.
    EXPECT_TRUE(prot().join(QString()).contains(
        QStringLiteral("таблица нормы для 2-этажных домов начинается с площади 100 м², площадь квартир 80 м²")))
        << prot().join(QStringLiteral("\n")).toStdString();
    renew(1);
    setPurpose(kResidential);
    pasp->FPloshPom = 300;
    pasp->GetYear(3);
    EXPECT_EQ(pasp->FKomplNormUdRashNorm, 0);
    EXPECT_TRUE(
        prot().join(QString()).contains(QStringLiteral("заканчивается площадью 250 м², площадь квартир 300 м²")));
    // Inside the table nothing red.
    prot().clear();
    // The protocol grows from call to call and is emptied first, otherwise the message for 300 m²
    // would still be found. 120 m² lies between the rows for 100 and 150 m².
    pasp->FPloshPom = 120;
    pasp->GetYear(3);
    EXPECT_FALSE(prot().join(QString()).contains(QStringLiteral("не определяется")));
}

TEST_F(PaspTest, GetYearWritesItsLinesAndLowersColdClimates)
{
    setStoreys(9);
    setPurpose(kResidential);
    // More than 8000 degree-days lower both norms by 5 %: 53 becomes 50.35 and 19.5 becomes
    // 18.525. The fields keep these values, while the protocol rounds them to 50,4 and 18,5.
    pasp->FGsop = 8200;
    pasp->GetYear(3); // 53 [19.5]
    EXPECT_NEAR(pasp->FKomplNormUdRashNorm, 53 * 0.95, 1e-9);
    EXPECT_NEAR(pasp->FKomplNormUdRashNorm2, 19.5 * 0.95, 1e-9);
    // ASSERT and not EXPECT, since the checks below index into the list and must not run past its
    // end.
    ASSERT_EQ(prot().size(), 6);
    EXPECT_TRUE(prot()[0].startsWith(QStringLiteral("<B>Нормируемый с 2016 г.")));
    // This line still shows the table values; the reduction follows in lines of its own.
    EXPECT_EQ(prot()[1], QStringLiteral("Этажей: 9 Удельный расход тепловой энергии: <B>53,0 [19,5]</B>"));
    EXPECT_EQ(prot()[3], QStringLiteral("53,0 - (53,0 *0,05)=50,4"));
    EXPECT_EQ(prot()[4], QStringLiteral("19,5 - (19,5 *0,05)=18,5"));
    // In words where the value came from, as the printed forms say it.
    const QString source = QStringLiteral("по табл. 9 СНиП 23-02-2003 с понижением на 30 % (для проектов с 2016 г., "
                                          "приказ Минрегиона России от 28.05.2010 № 262), уменьшено на 5 % при ГСОП "
                                          "более 8000");
    EXPECT_EQ(pasp->FKomplNormIstochnik, source);
    EXPECT_EQ(prot()[5], QStringLiteral("Нормируемый удельный расход принят ") + source);

    // A value other than 0 goes in first, so that the check after the throw proves that GetYear
    // clears the norm even when it rejects the edition.
    pasp->FKomplNormUdRashNorm = 7;
    EXPECT_THROW(pasp->GetYear(0), EZorvanException);
    EXPECT_EQ(pasp->FKomplNormUdRashNorm, 0);
    prot().clear();
    pasp->GetYear(7); // no table, still the summary line
    ASSERT_EQ(prot().size(), 4);
    EXPECT_EQ(pasp->FKomplNormUdRashNorm, 0);
}

TEST_F(PaspTest, PurposeNumberKindAndGroup)
{
    // Both digits have to be read, or purpose 10 would pass for purpose 1. A number further on in
    // the text does not count, and the resulting -1 leads to the group None.
    EXPECT_EQ(NaznachNumber(QStringLiteral("10. Производственное с избытками явной теплоты более 23 Вт/м")), 10);
    EXPECT_EQ(NaznachGroup(10), TNaznachGroup::H);
    EXPECT_EQ(NaznachNumber(QStringLiteral("Жилое. 5.")), -1);
    EXPECT_EQ(NaznachGroup(-1), TNaznachGroup::None);
    EXPECT_EQ(NaznachGroup(7), TNaznachGroup::B);

    // The kind follows from the words at the start of the text. Case is ignored, so "жИЛОЕ" gives
    // 1, but a leading blank already prevents the match and gives 0.
    const std::pair<const char*, int> kinds[] = {{"Производственное", 3}, {"Учреждение образования", 2},
        {"Помещения (здание) с мокрым и влажным режимом", 0}, {"", 0}, {"жИЛОЕ", 1}, {" Жилое", 0},
        // The wizard strips "10. " from purpose 10, which stays production.
        {"Производственное с избытками явной теплоты более 23 Вт/м", 3}};
    for (const auto& [text, kind] : kinds) {
        pasp->FFunkNaznach = QString::fromUtf8(text);
        EXPECT_EQ(pasp->GetTypeZdan(), kind) << text;
    }
}

TEST_F(PaspTest, EnergyClassByDeviation)
{
    pasp->FFunkNaznach = QStringLiteral("Жилое, гостиница, общежитие");
    // The deviation is rounded to whole percent before the class is chosen, so the cases sit on
    // both sides of the limits: 105.5 against 100 is 5.5, rounded to 6 and class D, while 105 is 5
    // and still C. Likewise -51 gives A and -50 B, -10 gives B and -9 C, 75 gives D and 76 E.
    const struct {
        double qhdes, qhreq;
        const char* klass;
    } cases[] = {{95, 110, "B"}, {105.5, 100, "D"}, {104.5, 100, "C"}, {105, 100, "C"}, {49, 100, "A"}, {50, 100, "B"},
        {175, 100, "D"}, {176, 100, "E"}, {90, 100, "B"}, {91, 100, "C"}};
    for (const auto& c : cases) {
        prot().clear();
        EXPECT_EQ(pasp->GetClassEneref(c.qhdes, c.qhreq), QString::fromLatin1(c.klass)) << c.qhdes;
        EXPECT_EQ(prot().size(), 3);
    }
    prot().clear();
    pasp->GetClassEneref(95, 110);
    // The two decimals show the rounded figure, not the exact one: 95 * 100 / 110 - 100 is about
    // -13.64 and appears as -14,00.
    EXPECT_EQ(prot()[1], QStringLiteral("((95,00 *100)/ 110,00)-100 = -14,00%"));
    EXPECT_EQ(prot()[2], QStringLiteral("-14 %  >-10% и -14 меньше -50% - Класс энергоэффективности B"));
    prot().clear();
    pasp->GetClassEneref(40, 100);
    // The letter at the end of this protocol line is Cyrillic, written as an escape because it
    // looks just like the Latin A that the function returns.
    EXPECT_EQ(prot()[2], QStringLiteral("-60 %  меньше -51% - Класс энергоэффективности \u0410"));

    prot().clear();
    // With a norm of 0 nothing is divided: no class is returned, and the protocol says which value
    // was missing.
    EXPECT_EQ(pasp->GetClassEneref(95, 0), QString());
    EXPECT_EQ(prot()[1], QStringLiteral("<B>!!!</B> не могу посчитать класс энергоэффективности <B>qhreq = 0</B>"));
    EXPECT_EQ(prot()[2], QStringLiteral("((95*100)/0)-100 = 0"));

    prot().clear();
    pasp->FFunkNaznach = QStringLiteral("Производственное");
    // A production building is not classed. It gets the text "0", and nothing is written to the
    // protocol.
    EXPECT_EQ(pasp->GetClassEneref(95, 110), QStringLiteral("0"));
    EXPECT_TRUE(prot().isEmpty());
}

TEST_F(PaspTest, StoreyWording)
{
    const std::pair<int, const char*> cases[] = {{1, "1   этаж"}, {2, "2   этажа"}, {3, "3   этажа"}, {5, "5   этажей"},
        {11, "11   этажей"}, {21, "21   этаж"}, {22, "22   этажей"}};
    int built = 0;
    for (const auto& [count, text] : cases) {
        // setStoreys adds storeys, so the difference to what is already built is passed: 1, 1, 1,
        // 2, 6, 10 and 1.
        setStoreys(count - built);
        built = count;
        pasp->GetOkonEtaj();
        EXPECT_EQ(pasp->FFunkTip, QString::fromUtf8(text));
    }
    // Only storeys above ground count.
    project->Этажи().front()->SetOtmetka(-3);
    // The loop has built 22 storeys; moving one of them to -3 leaves 21.
    EXPECT_EQ(pasp->KolEtj(), 21);
}

TEST_F(PaspTest, CompareColoursAndHtmlStripping)
{
    const QString red = QStringLiteral("<FONT color=\"#FF0000\">");
    const QString black = QStringLiteral("<FONT color=\"#000000\">");
    // A resistance below its norm is red; a glazing coefficient or compactness above it.
    EXPECT_EQ(TZorvan_Enrgo_Pasp::GetCompare(3.15, 2.5), red + QStringLiteral("2,5</FONT>"));
    // The first argument is the norm, the second the actual value, which is also the one shown.
    EXPECT_EQ(TZorvan_Enrgo_Pasp::GetCompare(3.15, 3.2), black + QStringLiteral("3,2</FONT>"));
    // The third argument turns the comparison round, so here the larger value is the bad one.
    EXPECT_EQ(TZorvan_Enrgo_Pasp::GetCompare(0.18, 0.25, true), red + QStringLiteral("0,25</FONT>"));
    EXPECT_EQ(TZorvan_Enrgo_Pasp::GetCompare(0.32, 0.3, true), black + QStringLiteral("0,3</FONT>"));

    // What forms a tag is removed, but a lone < or > belongs to the text and has to survive.
    EXPECT_EQ(TZorvan_Enrgo_Pasp::GetClearHtml(QStringLiteral("<B>ГСОП</B> > 8000")), QStringLiteral("ГСОП > 8000"));
    EXPECT_EQ(TZorvan_Enrgo_Pasp::GetClearHtml(QStringLiteral("a < b")), QStringLiteral("a < b"));
    EXPECT_EQ(TZorvan_Enrgo_Pasp::GetClearHtml(QStringLiteral("<P align=\"right\"><B>0</B></P>")), QStringLiteral("0"));
}

TEST_F(PaspTest, Coefficients)
{
    const std::pair<const char*, double> controls[] = {{"8. Другое", 0}, {"", 0},
        {"0. однотр. сист. с термост. и с пофасадным авторег. на вводе или покварт. горизонт. разводкой", 1.0},
        {"5. однотрубная система отопления с термостатами и без авторег. на вводе", 0.85},
        {"7. сист. без термостатов и без авторег. на вводе - регулирование центральное в ЦТП или котельной", 0.5}};
    for (const auto& [text, zeta] : controls) {
        m().FKofEfAvtoreg = QString::fromUtf8(text);
        // The coefficient is returned and also stored in the passport, so both places are checked.
        EXPECT_EQ(pasp->KofAutoreg(), zeta) << text;
        EXPECT_EQ(pasp->FKofKofAfNorm, zeta);
    }

    m().FTipZdanRash = QStringLiteral("4. Другое");
    EXPECT_EQ(pasp->BettaH(), 1.0);
    m().FTipZdanRash = QStringLiteral("2. здания с отапливаемыми подвалами");
    EXPECT_EQ(pasp->BettaH(), 1.07);
    m().FTipZdanRash = QStringLiteral("Другое");
    // The same word without its number is not recognised: "4. Другое" gives 1.0, "Другое" gives 0.
    // This 0 is stored and raises no warning, unlike the empty type below.
    EXPECT_EQ(pasp->BettaH(), 0);
    EXPECT_EQ(pasp->FKofUchetaDopNorm, 0);
    EXPECT_TRUE(ui->taskRequests.empty());
    // No type: 0, the field kept, one warning until the wizard starts again.
    pasp->FKofUchetaDopNorm = 1.05;
    m().FTipZdanRash.clear();
    EXPECT_EQ(pasp->BettaH(), 0);
    EXPECT_EQ(pasp->BettaH(), 0);
    EXPECT_EQ(pasp->FKofUchetaDopNorm, 1.05);
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_EQ(ui->taskRequests[0].title, QStringLiteral("Энергопаспорт. Расчет..."));
    EXPECT_EQ(prot().size(), 1);
    // The note that a warning was already given is kept outside the passport object, so it takes
    // this call to make BettaH warn again.
    ResetEnergoPaspWarnings();
    pasp->BettaH();
    EXPECT_EQ(ui->taskRequests.size(), 2u);

    pasp->FFunkNaznach = QStringLiteral("Жилое, гостиница, общежитие");
    m().FDopPotForOrient = QStringLiteral("Да");
    EXPECT_EQ(pasp->DopPotForOrient(), 1.13);
    pasp->FFunkNaznach = QStringLiteral("Офис, объект сервисного обслуживания");
    EXPECT_EQ(pasp->DopPotForOrient(), 1.1);
    pasp->FFunkNaznach = QStringLiteral("Производственное");
    EXPECT_EQ(pasp->DopPotForOrient(), 1);
    m().FDopPotForOrient.clear();
    // The purpose is still production, which gave 1 just before, so the 0 comes from the missing
    // answer alone.
    EXPECT_EQ(pasp->DopPotForOrient(), 0);
}

TEST_F(PaspTest, AirPermeabilityByKind)
{
    pasp->FFunkNaznach = QStringLiteral("Производственное");
    EXPECT_EQ(pasp->Air(QStringLiteral("Витраж")), 8);
    EXPECT_EQ(pasp->Air(QStringLiteral("Фонарь зенитный")), 10);
    EXPECT_EQ(pasp->Air(QStringLiteral("Перекр. над холодным этажом")), 0);
    pasp->FFunkNaznach = QStringLiteral("Офис, объект сервисного обслуживания");
    EXPECT_EQ(pasp->Air(QStringLiteral("Витраж")), 5);
    // The same door gets 0.5 in an office and 7 in a dwelling below: the kind of building chooses
    // the value together with the type of construction.
    EXPECT_EQ(pasp->Air(QStringLiteral("Входная дверь, ворота")), 0.5);
    pasp->FFunkNaznach = QStringLiteral("Жилое, гостиница, общежитие");
    EXPECT_EQ(pasp->Air(QStringLiteral("Входная дверь, ворота")), 7);
    // The actual value of the catalogue wins: the last window's Vpr, the wall's Ru.
    addKonstr(QStringLiteral("Окно, балконная дв."))->Vpr = 4;
    addKonstr(QStringLiteral("Окно, балконная дв."))->Vpr = 3;
    addKonstr(QStringLiteral("Стыки стеновой панели"))->Ru = 0.7;
    EXPECT_EQ(pasp->GetValRu(QStringLiteral("Окно, балконная дв.")), 3);
    EXPECT_EQ(pasp->Air(QStringLiteral("Окно, балконная дв.")), 3);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(pasp->Air(QStringLiteral("Стыки стеновой панели")), 0.7);
    // A joint value above 0,5 is reported but not limited: Air still returns the 0.7 of the
    // catalogue.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(
        ui->messages[0].text, QStringLiteral("Значение воздухопроницаемости стыков стеновой панели больше чем 0,5"));
    pasp->FFunkNaznach.clear();
    EXPECT_EQ(pasp->Air(QStringLiteral("Стена наружная")), 0);
}

TEST_F(PaspTest, GlazingAndCompactnessNorms)
{
    pasp->FFunkNaznach = QStringLiteral("Жилое, гостиница, общежитие");
    EXPECT_EQ(pasp->GemKofOstZdan(), 0.18);
    EXPECT_EQ(pasp->FGeomKofOstNorm, QStringLiteral("0,18"));
    EXPECT_EQ(prot().last(), QStringLiteral("Коэффициент остекленности нормированный = 0,18"));
    pasp->FFunkNaznach.clear();
    pasp->GemKofOstZdan();
    // The second call checks that the missing purpose is reported once and not on each
    // calculation.
    pasp->GemKofOstZdan();
    EXPECT_EQ(pasp->FGeomKofOstNorm, QStringLiteral("0"));
    EXPECT_EQ(ui->taskRequests.size(), 1u);

    pasp->FFunkNaznach = QStringLiteral("Жилое, гостиница, общежитие");
    const struct {
        int storeys;
        const char* type;
        const char* norm;
    } cases[] = {{1, "", "1,1"}, {2, "0. многосекционные и другие протяженные здания", "0,61"},
        {3, "1. здания башенного типа", "0,54"}, {4, "1. здания башенного типа", "0,43"},
        {4, "0. многосекционные и другие протяженные здания", "0,46"}, {5, "", "0,36"}, {9, "", "0,32"},
        {15, "", "0,29"}, {16, "", "0,25"}};
    int built = 0;
    for (const auto& c : cases) {
        // The difference is passed because setStoreys adds. For the second case with four storeys
        // it is 0, so that just the type changes and the norm goes from 0,43 to 0,46.
        setStoreys(c.storeys - built);
        built = c.storeys;
        m().FTipZdanRash = QString::fromUtf8(c.type);
        pasp->GemPokazKompNorm();
        EXPECT_EQ(pasp->FGeomPokKompNorm, QString::fromUtf8(c.norm)) << c.storeys;
    }
    EXPECT_EQ(prot().last(), QStringLiteral("Показатель компактности для данного типа здания норм. = 0,25"));
}

TEST_F(PaspTest, AssignCopiesValuesButNotWizardData)
{
    TZorvan_Enrgo_Pasp source(project.get());
    source.FDate = QStringLiteral("01.02.2024");
    source.FGeomStenRas = 150;
    source.FTeplStenNorm = QStringLiteral("3,150");
    source.FKomplNormUdRashNorm2 = 23.5;
    source.FKomplDorabatFakt = QStringLiteral("Нет");
    source.FUkazOtvIsp = QStringLiteral("Иванов");
    // This value, the year and the wizard purpose differ from what a new passport holds, so a copy
    // made by mistake would show in the last three checks.
    source.FTeplKratVozdhoobRasZad = 0.5;
    source.FDataYear = 3;
    source.MasterEn()->FNaznach = kResidential;
    pasp->Assign(source);
    EXPECT_EQ(pasp->FDate, source.FDate);
    EXPECT_EQ(pasp->FGeomStenRas, 150);
    EXPECT_EQ(pasp->FTeplStenNorm, source.FTeplStenNorm);
    EXPECT_EQ(pasp->FKomplNormUdRashNorm2, 23.5);
    EXPECT_EQ(pasp->FKomplDorabatFakt, source.FKomplDorabatFakt);
    EXPECT_EQ(pasp->FUkazOtvIsp, source.FUkazOtvIsp);
    EXPECT_EQ(pasp->FTeplKratVozdhoobRasZad, 0);
    EXPECT_EQ(pasp->FDataYear, 0);
    EXPECT_TRUE(m().FNaznach.isEmpty());
}

TEST_F(PaspTest, WizardAssignCopiesCountedWindows)
{
    TMasterEn source;
    source.FNaznach = kResidential;
    source.FOtopObem = 9000;
    for (int i = 0; i < 3; ++i) {
        auto record = std::make_unique<TZorvan_Energo_Okn>();
        record->FComent = QStringLiteral("Окно %1").arg(i);
        record->FU = i;
        source.Zorvan_Energo_Okn_List.emplace_back(QString::number(i + 1), std::move(record));
    }
    m().Zorvan_Energo_Okn_List.emplace_back(QStringLiteral("old"), std::make_unique<TZorvan_Energo_Okn>());
    // FCount, not the length of the list, says how many records are copied. With 0 the three
    // source records stay behind, and the old record of the target is removed as well.
    m().Assign(&source); // FCount 0
    EXPECT_EQ(m().FNaznach, kResidential);
    EXPECT_EQ(m().FOtopObem, 9000);
    EXPECT_TRUE(m().Zorvan_Energo_Okn_List.empty());

    source.FCount = 5; // more than the list holds
    m().Assign(&source);
    ASSERT_EQ(m().Zorvan_Energo_Okn_List.size(), 3u);
    // The copies are named anew from 0, so the third record, "3" in the source, becomes "2".
    EXPECT_EQ(m().Zorvan_Energo_Okn_List[2].first, QStringLiteral("2"));
    EXPECT_EQ(m().Zorvan_Energo_Okn_List[2].second->FComent, QStringLiteral("Окно 2"));
    // Each wizard object owns its records, so the copy has to be a new object and not the pointer
    // of the source.
    EXPECT_NE(m().Zorvan_Energo_Okn_List[2].second.get(), source.Zorvan_Energo_Okn_List[2].second.get());
    // A null source is accepted and leaves the target as it is.
    m().Assign(nullptr);
    EXPECT_EQ(m().Zorvan_Energo_Okn_List.size(), 3u);
}

TEST_F(PaspTest, ProjectOwnsItsPassport)
{
    // The project owns the passport, which in turn gets a plain pointer to the project. Clear has
    // to release it, or the old passport would stay with the emptied project.
    project->Zorvan_Enrgo_Pasp = std::make_unique<TZorvan_Enrgo_Pasp>(project.get());
    project->Clear();
    EXPECT_EQ(project->Zorvan_Enrgo_Pasp, nullptr);
}

} // namespace
