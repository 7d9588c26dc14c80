// The passport's pick lists and the building-type norm table.
#include <gtest/gtest.h>

#include "passport_sp50/energo_calc.h"
#include "passport_sp50/passport_catalogues.h"

namespace {

const QString kОдноквартирные = QStringLiteral("Жилые малоэтажные, одноквартирные");
const QString kМногоквартирные = QStringLiteral("Жилые многоквартирные, гостиницы, общежития");
const QString kДошкольные = QStringLiteral("Дошкольные учреждения, хосписы");
const QString kАдминистративные = QStringLiteral("Административного назначения (офисы)");

struct NormCase {
    QString type;
    double area;
    int storeys;
    double gsop;
    double expected;
};

class NormTable : public ::testing::TestWithParam<NormCase> { };

TEST_P(NormTable, GivesTheTableValue)
{
    const NormCase& c = GetParam();
    const TТипЗданияЛист types;
    EXPECT_NEAR(types.GetУдельнХарактерРасходаЭнерг(c.type, c.area, c.storeys, c.gsop), c.expected, 1e-9);
    // The calculation's own look-up gives the same.
    EXPECT_NEAR(
        TZorvanEnergoCalc::CalcНормирУдельХарактРасхТеплЭнергии(c.type, c.area, c.storeys, c.gsop), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Rows, NormTable,
    ::testing::Values(
        // Multi-apartment: 0 and 15 storeys fall into "12 and more".
        NormCase {kМногоквартирные, 0, 0, 4000, 0.290}, NormCase {kМногоквартирные, 0, 15, 4000, 0.290},
        NormCase {kМногоквартирные, 0, 5, 4000, 0.359}, NormCase {kМногоквартирные, 0, 9, 4000, 0.319},
        // Administrative: 11 and 30 storeys.
        NormCase {kАдминистративные, 0, 11, 4000, 0.232}, NormCase {kАдминистративные, 0, 30, 4000, 0.232},
        NormCase {kАдминистративные, 0, 6, 4000, 0.278},
        // Row 4 is one value for every storey count; above 7999 degree-days 95 per cent.
        NormCase {kДошкольные, 0, 7, 7999, 0.521}, NormCase {kДошкольные, 0, 7, 7999.5, 0.521 * 0.95},
        NormCase {kМногоквартирные, 0, 1, 8000, 0.455 * 0.95},
        // One-family, 1 storey: below the table, between break points, at one, beyond.
        NormCase {kОдноквартирные, 40, 1, 4000, 0.579},
        // 75 m²: 0.579 + (0.517 − 0.579) · 25 / 50 = 0.548.
        NormCase {kОдноквартирные, 75, 1, 4000, 0.548},
        // 400 m² closes the segment 251–400: 0.414 + (0.372 − 0.414) · 150 / 150 = 0.372.
        NormCase {kОдноквартирные, 400, 1, 4000, 0.372},
        // 100.5 m²: whole part 100 stays on the lower line: 0.579 − 0.062 · 50.5 / 50 = 0.51638.
        NormCase {kОдноквартирные, 100.5, 1, 4000, 0.51638}, NormCase {kОдноквартирные, 1000, 1, 4000, 0.336},
        NormCase {kОдноквартирные, 5000, 1, 4000, 0.336},
        // 4 storeys: 200 and 250 give 0.476; 325: 0.476 + (0.414 − 0.476) · 75 / 150 = 0.445.
        NormCase {kОдноквартирные, 200, 4, 4000, 0.476}, NormCase {kОдноквартирные, 250, 4, 4000, 0.476},
        NormCase {kОдноквартирные, 325, 4, 4000, 0.445},
        // 5 storeys: 0.579 for any area, also reduced above 7999.
        NormCase {kОдноквартирные, 700, 5, 4000, 0.579}, NormCase {kОдноквартирные, 700, 5, 9000, 0.579 * 0.95},
        // Letter case does not matter; a text that is not an item gives 0.
        NormCase {QStringLiteral("ОБЩЕСТВЕННЫЕ"), 0, 3, 4000, 0.417}, NormCase {QString(), 0, 3, 4000, 0},
        NormCase {QStringLiteral("Общественные здания"), 0, 3, 4000, 0}));

// The words printed beside the normative value name the table that gave it and say
// when it was lowered, exactly when the value itself was.
TEST(NormBasis, NamesTheTableAndTheReductionTheValueTook)
{
    const TТипЗданияЛист types;
    const QString table13 = QStringLiteral("по табл. 13 СП 50.13330.2012");
    const QString table14 = QStringLiteral("по табл. 14 СП 50.13330.2012");
    const QString lowered = QStringLiteral(" с понижением на 5 % (ГСОП 8000 °С·сут/год и более)");
    const struct {
        QString type;
        double gsop;
        QString expected;
    } cases[] = {
        {kОдноквартирные, 4000, table13},
        {kОдноквартирные, 9000, table13 + lowered},
        {kМногоквартирные, 7999, table14},
        {kМногоквартирные, 8000, table14 + lowered},
        {kАдминистративные.toUpper(), 4000, table14},
        {QStringLiteral("Общественные здания"), 4000, QString()},
        {QString(), 9000, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(types.ОснованиеУдельнХарактерРасходаЭнерг(c.type, c.gsop), c.expected) << c.type.toStdString();
        // The text speaks of a reduction exactly when the value took one.
        const double plain = types.GetУдельнХарактерРасходаЭнерг(c.type, 100, 2, 4000);
        const double value = types.GetУдельнХарактерРасходаЭнерг(c.type, 100, 2, c.gsop);
        EXPECT_EQ(c.expected.endsWith(lowered), value < plain) << c.type.toStdString();
    }
}

TEST(PublicSupplyAir, RateTimesDesignArea)
{
    const TНазначОбщестПомещЛист purposes;
    ASSERT_EQ(purposes.size(), 4);
    // School: 7 m³/h per m² × 100 m² = 700.
    EXPECT_DOUBLE_EQ(purposes.GetКолПритВоздуха(purposes.at(2), 100), 700);
    EXPECT_DOUBLE_EQ(purposes.GetКолПритВоздуха(purposes.at(0).toUpper(), 10), 40);
    EXPECT_DOUBLE_EQ(purposes.GetКолПритВоздуха(purposes.at(3), 10), 100);
    EXPECT_DOUBLE_EQ(purposes.GetКолПритВоздуха(QString(), 100), 0);
}

TEST(BuildingParts, ThreeItemsInOrder)
{
    const TНазначПомещДляЭнергопаспортаЛист parts;
    EXPECT_EQ(parts,
        QStringList({QStringLiteral("Основная часть здания"), QStringLiteral("Подвальная часть здания"),
            QStringLiteral("Технич. помещ. и ЛЛУ")}));
    EXPECT_EQ(TТипЗданияЛист().size(), 7);
}

} // namespace
