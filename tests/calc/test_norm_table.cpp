// The enclosure norm table: its rows, the normative differences by building type,
// the look-ups by name and the process-wide table.
#include <gtest/gtest.h>

#include <cmath>

#include "calc_fixtures.h"
#include "layers/enclosure_heat_calc.h"

namespace {

// The order is the row order of the table, and the tests below pick rows by these indices.
// Look-ups compare names character by character, so the spellings must stay exactly as they stand.
const char* const kRowNames[] = {
    "Стена наружная",
    "Перекрытие над проездом",
    "Перекрытие над холодным подвалом, сообщ. с нар. воздухом",
    "Перекрытие над неотапл.подвалом со световыми проёмами",
    "Перекрытие над неотапл.подвалом без световых проёмов, выше уровня земли",
    "Перекрытие над неотапл.подвалом без световых проёмов, ниже уровня земли",
    "Чердачные перекрытия или утепленная кровля, отпапливаемый подвал, лоджа",
};

// Three rows share this old name (0, 1 and 6), so a search by it is ambiguous and depends on the
// row order.
const char* const kOldWall
    = "Нар.стены и покрытия(в т.ч. вентилирум нар.возд.),фонари, перекрытия чердач. и  над проездами";

TEST(NormTable, RowsInOrder)
{
    // tв 22, tсм 5, tн −22: the attic row's n = (22 − 5) / (22 + 22) = 17 / 44.
    const TНормДанныеОгражденияЛист table(22, 5, -22, 8, 0);
    // A wrong count ends the test here, before the arrays of seven and the table are walked
    // together.
    ASSERT_EQ(table.Count(), 7);
    const char* const oldNames[] = {
        kOldWall,
        kOldWall,
        "Перекрытия над холод.подв., соообщ. с нар. воздухом; перекрытия чердачные",
        "Перекр. над неотапл. подвалами со свет. проёмами в стенах",
        "Перекр. над неотапл. подвалами  без световых проёмов выше уровня земли",
        "Перекр. над неотапл. подвалами  без световых проёмов ниже уровня земли",
        kOldWall,
    };
    // Only the last factor is derived from the temperatures given to the table; the others are
    // fixed by the kind of enclosure.
    const double n[] = {1, 1, 0.9, 0.75, 0.6, 0.4, 17.0 / 44};
    // The column selects the formula for the required resistance: 0 for walls, 1 for floors over
    // passages, 2 for attic floors. The next test passes it on to the calculation.
    const int column[] = {0, 1, 2, 2, 2, 2, 2};
    // Public building: walls 4.5, floors over basements 2.5, coverings 4.0.
    const double dt[] = {4.5, 4.5, 2.5, 2.5, 2.5, 2.5, 4.0};
    QStringList names;
    for (int i = 0; i < 7; ++i) {
        const TНормДанныеОграждения* row = table.Лист(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Наименование, U(kRowNames[i]));
        EXPECT_EQ(row->СтароеНаименование, U(oldNames[i]));
        EXPECT_DOUBLE_EQ(row->КоэфN, n[i]) << i;
        // Loading leaves the required resistance at 0; the table supplies the factor and the
        // column from which it is worked out.
        EXPECT_EQ(row->ТребТермиСопр, 0);
        EXPECT_EQ(row->НормиТемперПерпад, dt[i]) << i;
        EXPECT_EQ(row->ИндексТермиСопротТребЭнергоЭф, column[i]) << i;
        EXPECT_TRUE(row->Предупреждение.isEmpty());
        names.append(U(kRowNames[i]));
    }
    // An index past the end gives a null pointer, so callers must check before they use the row.
    EXPECT_EQ(table.Лист(7), nullptr);
    EXPECT_EQ(table.Items(), names);
}

TEST(NormTable, FloorsOverBasementsAreHeldToTheAtticFloorRequirement)
{
    // Residential building, attic-floor column: R = (0.00045 · ГСОП + 1.9) · n.
    // ГСОП 4000: 1.8 + 1.9 = 3.7; ГСОП 6000: 2.7 + 1.9 = 4.6.
    struct Case {
        const char* row;
        double at4000;
        double at6000;
    };
    const Case cases[] = {
        {kRowNames[2], 3.33, 4.14}, // n 0.9
        {kRowNames[3], 2.775, 3.45}, // n 0.75
        {kRowNames[4], 2.22, 2.76}, // n 0.6
        {kRowNames[5], 1.48, 1.84}, // n 0.4
    };
    // Building index 2 is the residential one, and the same index has to go into the requirement
    // call below.
    const TНормДанныеОгражденияЛист table(20, 5, -26, 10, 2);
    // Both pointers may be null here because the requirement is worked out from the four arguments
    // of the call.
    TТеплоРасчетОграждения calc(nullptr, nullptr);
    for (const Case& c : cases) {
        const TНормДанныеОграждения* row = table.НормОграждения(U(c.row));
        ASSERT_NE(row, nullptr) << c.row;
        const int column = row->ИндексТермиСопротТребЭнергоЭф;
        // For n = 0.75 the figures are 3.7 · 0.75 = 2.775 at 4000 and 4.6 · 0.75 = 3.45 at 6000.
        EXPECT_NEAR(calc.GetТермиСопротТребЭнергоЭф(4000, row->КоэфN, 2, column), c.at4000, 1e-12) << c.row;
        EXPECT_NEAR(calc.GetТермиСопротТребЭнергоЭф(6000, row->КоэфN, 2, column), c.at6000, 1e-12) << c.row;
    }
}

// Depending on the building index, the difference for walls and coverings is a fixed figure, tв −
// tр with a cap, or tв − tр without one. The floors over basements never use tв − tр: they stay at
// 2.5, or 2.0 for indices 2 and 3.
TEST(NormTable, DifferencesByBuildingType)
{
    struct Case {
        int index;
        double walls;
        double floors;
        double coverings;
    };
    // tв 20 and tр 10.7: tв − tр = 9.3 and 0.8 · 9.3 = 7.44.
    const Case cases[] = {
        {0, 4.5, 2.5, 4.0},
        {1, 7, 2.5, 6}, // 9.3 capped at 7, 7.44 capped at 6
        {2, 4.0, 2.0, 3.0},
        {3, 4.0, 2.0, 3.0},
        {4, 7, 2.5, 6},
        {5, 12.0, 2.5, 12.0},
        {6, 9.3, 2.5, 7.44}, // uncapped
        {7, 9.3, 2.5, 7.44},
        {8, 4.5, 2.5, 4.0}, // any other index
        {-1, 4.5, 2.5, 4.0},
    };
    // One table serves all cases; its starting conditions do not matter, since each case loads its
    // own.
    TНормДанныеОгражденияЛист table(22, 5, -22, 8, 0);
    for (const Case& c : cases) {
        table.ЗагрузитьДанные(20, 5, -26, 10.7, c.index);
        // Loading again must replace the rows; appending would give 14 on the second pass.
        ASSERT_EQ(table.Count(), 7);
        EXPECT_NEAR(table.Лист(0)->НормиТемперПерпад, c.walls, 1e-12) << c.index;
        EXPECT_NEAR(table.Лист(1)->НормиТемперПерпад, c.walls, 1e-12) << c.index;
        // Rows 2 to 5 are the floors over basements and share one figure.
        for (int i = 2; i <= 5; ++i)
            EXPECT_NEAR(table.Лист(i)->НормиТемперПерпад, c.floors, 1e-12) << c.index;
        EXPECT_NEAR(table.Лист(6)->НормиТемперПерпад, c.coverings, 1e-12) << c.index;
    }
    // Below the caps the difference itself is used: tв 20, tр 14 -> 6 and 4.8.
    table.ЗагрузитьДанные(20, 5, -26, 14, 1);
    EXPECT_NEAR(table.Лист(0)->НормиТемперПерпад, 6, 1e-12);
    EXPECT_NEAR(table.Лист(6)->НормиТемперПерпад, 4.8, 1e-12);
}

TEST(NormTable, EqualRoomAndOutsideTemperaturesGiveAWarningNotAnInfinity)
{
    // (tв − tсм) / (tв − tн) with tв = tн = −5 has no value: n = 1 and a warning.
    const TНормДанныеОгражденияЛист table(-5, 5, -5, -10, 0);
    const TНормДанныеОграждения* attic = table.Лист(6);
    ASSERT_NE(attic, nullptr);
    EXPECT_EQ(attic->КоэфN, 1);
    EXPECT_TRUE(std::isfinite(attic->НормиТемперПерпад));
    // The warning names the row, the temperature and the value assumed, so it can be understood
    // away from the table.
    EXPECT_EQ(attic->Предупреждение,
        U("Коэффициент n для ограждения \"Чердачные перекрытия или утепленная кровля, отпапливаемый подвал, "
          "лоджа\" не определён: температура воздуха в помещении равна температуре наружного воздуха "
          "(-5 °С). Принято n = 1"));
    // The other rows have a fixed n, so equal temperatures give them no reason to warn.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(table.Лист(i)->Предупреждение.isEmpty());
}

TEST(NormTable, LookUps)
{
    const TНормДанныеОгражденияЛист table(22, 5, -22, 8, 0);
    const TНормДанныеОграждения* wall = table.НормОграждения(U("Стена наружная"));
    ASSERT_NE(wall, nullptr);
    // The look-up returns a pointer to the stored row, not a copy, so the row belongs to the table
    // and the pointer must not outlive it.
    EXPECT_EQ(wall, table.Лист(0));
    EXPECT_EQ(table.НормОграждения(U("стена наружная")), nullptr); // case kept
    EXPECT_EQ(table.НормОграждения(U("Стена наружная ")), nullptr);
    EXPECT_EQ(table.НормОграждения(QString()), nullptr);

    EXPECT_EQ(table.НайтиНовоеИмя(U(kOldWall)), U("Стена наружная")); // the first matching row
    // The two spaces after "подвалами" are part of the stored old name and are needed for the
    // match.
    EXPECT_EQ(table.НайтиНовоеИмя(U("Перекр. над неотапл. подвалами  без световых проёмов ниже уровня земли")),
        U(kRowNames[5]));
    // Only old names are searched. A current name gives an empty string, which callers must read
    // as "not found" and not as a new name.
    EXPECT_TRUE(table.НайтиНовоеИмя(U("Стена наружная")).isEmpty());
    EXPECT_TRUE(table.НайтиНовоеИмя(QString()).isEmpty());
}

// The test expects the shared table in its starting state although the next test reloads it, so
// the state must not carry over from one test to another.
TEST_F(CalcTest, ProcessWideTableStartsWithItsOwnConditions)
{
    // Made with tв 22, tсм 5, tн −22, tр 8 and the public building.
    const TНормДанныеОграждения* wall = TНормДанныеОгражденияЛист::Instance().НормОграждения(U("Стена наружная"));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->КоэфN, 1);
    EXPECT_EQ(wall->НормиТемперПерпад, 4.5);
    EXPECT_EQ(wall->ИндексТермиСопротТребЭнергоЭф, 0);
    EXPECT_DOUBLE_EQ(TТеплоРасчетОграждения::КоэфN(U(kRowNames[6])), 17.0 / 44);
    EXPECT_EQ(TТеплоРасчетОграждения::КоэфN(U(kRowNames[2])), 0.9);
    // An unknown name gives the neutral factor 1, so a misspelt enclosure lowers no requirement
    // and raises no error.
    EXPECT_EQ(TТеплоРасчетОграждения::КоэфN(U("Нет такого")), 1);
}

TEST_F(CalcTest, ACalculationReloadsTheProcessWideTable)
{
    TLayersB layers;
    FillWall(layers);
    // An adjacent temperature of 12 makes the attic factor 8/46 = 0.174, clearly apart from the
    // starting 17/44 = 0.386, so a table left unchanged would be noticed.
    layers.ТемперСмежного = 12;
    TLayrsResult result;
    // The calculation changes shared state: from here on, factors looked up by name belong to the
    // composition calculated last.
    TТеплоРасчетОграждения::Расчёт(layers, result);
    // The attic row now holds the calculation's temperatures: (20 − 12) / (20 + 26).
    EXPECT_DOUBLE_EQ(TТеплоРасчетОграждения::КоэфN(U(kRowNames[6])), 8.0 / 46);
    // Residential building: walls 4.0.
    EXPECT_EQ(TНормДанныеОгражденияЛист::Instance().Лист(0)->НормиТемперПерпад, 4.0);
}

// The building text is searched for known fragments in a fixed order and the first hit decides.
// Index 0 stands both for a public building and for text that matches nothing, the empty text
// included.
TEST(BuildingType, IndexFromSubstrings)
{
    struct Case {
        const char* text;
        int index;
    };
    const Case cases[] = {
        {"Общественное, админ-бытовое", 0},
        {"Производственное, сух, норм режим", 1},
        {"Жилое,Лечебно-проф. и детск, школа, интернат", 2},
        {"Химлаборатории", 3},
        {"Техническое", 4},
        {"Производственное с изб. явн.теплоты меньше 23Вт/м3", 5},
        {"Помещения с влажным или мокрым режимом", 6},
        {"Производственное, сезон весна-осень", 7},
        // tested in order: "Общественное" comes before "Химлаборатории"
        {"Общественное, Химлаборатории", 0},
        // case is kept
        {"жилое", 0},
        {"ТЕХНИЧЕСКОЕ", 0},
        {"Склад", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TТеплоРасчетОграждения::ИндексТипаЗдания(U(c.text)), c.index) << c.text;
}

} // namespace
