// The layer composition: layer getters with their fallbacks and status texts, the
// composition's defaults, editing, copying and the enclosure-kind fallbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc_fixtures.h"
#include "layers/enclosure_heat_calc.h"

namespace {

// ---- TLayer ----------------------------------------------------------------------

struct ResistanceCase {
    const char* name;
    float lambda;
    double thickness;
    double r; // the layer's homogeneity coefficient
    double expected;
    // The getter writes its substitutes back into the layer, so the two "After" fields hold what
    // the layer keeps once it has been read: a λ of 0 is 0.02 from then on.
    float lambdaAfter;
    double thicknessAfter;
    const char* status;
};

class LayerResistance : public ::testing::TestWithParam<ResistanceCase> { };

TEST_P(LayerResistance, ValueFallbacksAndStatus)
{
    const ResistanceCase& c = GetParam();
    TLayer layer;
    layer.Наименование = U(c.name);
    layer.Теплопроводность = c.lambda;
    layer.Толщина = c.thickness;
    layer.КоэфОднородн = c.r;
    EXPECT_NEAR(layer.ТермическоеСопротивление(), c.expected, 1e-6);
    EXPECT_EQ(layer.Теплопроводность, c.lambdaAfter);
    EXPECT_EQ(layer.Толщина, c.thicknessAfter);
    EXPECT_EQ(layer.СтатусРасчёта(), U(c.status));
}

// Together the rows show the order of the getter's decisions: missing values are replaced first,
// an "(R)" name, in either case of the letter, then returns the conductivity as the resistance,
// and other layers go through the formula and its correction. An r of 1 still prints a correction
// line, while r 0 doesn't.
INSTANTIATE_TEST_SUITE_P(Cases, LayerResistance,
    ::testing::Values(
        // 100 / 0.5 / 1000 = 0.2; r 0 (a bare layer) applies no correction.
        ResistanceCase {"Бетон", 0.5f, 100, 0, 0.2, 0.5f, 100,
            "  Термическое сопротивление, слой \"Бетон\": 100 / 0,5 / 1000 = 0,200"},
        // 200 / 0.04 / 1000 = 5, times r 0.9 = 4.5; R and r print as the values used.
        ResistanceCase {"Минвата", 0.04f, 200, 0.9, 4.5, 0.04f, 200,
            "  Поправка на коэф. однордности, слой \"Минвата\": 5,000 * 0,9  = 4,500"},
        // λ 0 and 0 mm become 0.02 and 500 mm: 500 / 0.02 / 1000 = 25 (times r 1). The
        // substitutions stay at the head of the status.
        ResistanceCase {"Пустой", 0, 0, 1, 25, 0.02f, 500,
            "Не указан коэф. теплопроводности для слоя Пустой. Принят 0,02 Не указан толщина для слоя "
            "Пустой. Принято 500 мм  Поправка на коэф. однордности, слой \"Пустой\": 25,000 * 1  = "
            "25,000"},
        // Only the thickness is missing: 500 / 0.5 / 1000 = 1.
        ResistanceCase {"Кладка", 0.5f, 0.5, 1, 1, 0.5f, 500,
            "Не указан толщина для слоя Кладка. Принято 500 мм  Поправка на коэф. однордности, слой "
            "\"Кладка\": 1,000 * 1  = 1,000"},
        // An "(R)" layer gives its conductivity field whatever its thickness and r.
        ResistanceCase {"(R) Воздушная прослойка", 0.17f, 40, 0.9, 0.17, 0.17f, 40,
            "  Термическое сопротивление, слой \"(R) Воздушная прослойка\", заданное сопротивление: "
            "0,1700 (Общее сопротивление: 0,1700)"},
        ResistanceCase {"прослойка (r)", 0.15f, 999, 0.5, 0.15, 0.15f, 999,
            "  Термическое сопротивление, слой \"прослойка (r)\", заданное сопротивление: 0,1500 "
            "(Общее сопротивление: 0,1500)"},
        // An "(R)" layer with nothing set still takes the fallbacks first.
        ResistanceCase {"(R) пусто", 0, 0, 1, 0.02, 0.02f, 500,
            "Не указан коэф. теплопроводности для слоя (R) пусто. Принят 0,02 Не указан толщина для "
            "слоя (R) пусто. Принято 500 мм  Термическое сопротивление, слой \"(R) пусто\", заданное "
            "сопротивление: 0,0200 (Общее сопротивление: 0,0200)"},
        // A conductivity between 0.0001 and 0.001 gives no resistance, and says so.
        ResistanceCase {"Пыль", 0.0005f, 100, 1, 0, 0.0005f, 100, "Ошибка: слой Пыль, теплопроводность =  0"}));

TEST(Layer, StaleStatusNeverDescribesAnotherFormula)
{
    TLayer layer;
    layer.Наименование = U("Пыль");
    layer.Теплопроводность = 0.0005f;
    layer.Толщина = 100;
    layer.КоэфПаропрониц = 0.125f;
    // The vapour calculation succeeds and leaves a good line in the status. The thermal one then
    // stops at a conductivity of 0.0005 and has to replace that line with its own error.
    layer.СопротивлениеПаропроницанию();
    ASSERT_EQ(layer.СтатусРасчёта(), U("  Слой Пыль: 100 / 0,125 / 1000 = 0,8000"));
    EXPECT_EQ(layer.ТермическоеСопротивление(), 0);
    EXPECT_EQ(layer.СтатусРасчёта(), U("Ошибка: слой Пыль, теплопроводность =  0"));
}

// Unlike the thermal resistance, this getter puts nothing in place of a missing value: it returns
// 0 with an error text. The permeability error overrides the thickness one, so with both at 0 only
// the permeability is reported.
TEST(Layer, VapourResistance)
{
    struct Case {
        double thickness;
        float mu;
        double expected;
        const char* status;
    };
    const Case cases[] = {
        // 125 / 0.5 / 1000 = 0.25
        {125, 0.5f, 0.25, "  Слой X: 125 / 0,5 / 1000 = 0,2500"},
        // no thickness: error text, no resistance
        {0, 0.5f, 0, "  Ошибка: слой X, толщина =  0"},
        // no permeability: its error text replaces the thickness one
        {0, 0, 0, "  Ошибка: слой X, коэф.паропроницания =  0"},
        {100, 0.0005f, 0, "  Ошибка: слой X, коэф.паропроницания =  0"},
    };
    for (const Case& c : cases) {
        TLayer layer;
        layer.Наименование = U("X");
        layer.Толщина = c.thickness;
        layer.КоэфПаропрониц = c.mu;
        EXPECT_NEAR(layer.СопротивлениеПаропроницанию(), c.expected, 1e-12) << c.status;
        EXPECT_EQ(layer.СтатусРасчёта(), U(c.status));
    }
}

TEST(Layer, ThermalInertia)
{
    TLayer layer;
    layer.Наименование = U("X");
    layer.КоэфТеплоусв = 10;
    layer.Толщина = 100;
    layer.Теплопроводность = 0.5f;
    EXPECT_DOUBLE_EQ(layer.Din(), 2); // 10 * 100 / 0.5 / 1000
    EXPECT_TRUE(layer.СтатусРасчёта().isEmpty());
    // No substitute is made here: a conductivity of 0 gives 0 and the error text. The resistance
    // getter does replace it by 0.02 in the layer, so the answer of Din depends on whether that
    // getter ran before.
    layer.Теплопроводность = 0;
    EXPECT_EQ(layer.Din(), 0);
    EXPECT_EQ(layer.СтатусРасчёта(), U("Ошибка: слой X, теплопроводность =  0"));
}

TEST(Layer, PlaneOfMaximumMoistening)
{
    TLayer layer;
    layer.ТемпПлоскМаксУвлаж = 1;
    layer.ТемпНаПоверОтПомещ = 2;
    EXPECT_TRUE(layer.ПлоскМаксималУвлажнения());
    layer.ТемпПлоскМаксУвлаж = 2;
    EXPECT_FALSE(layer.ПлоскМаксималУвлажнения());
    // Ordered comparisons with NaN are false, so a layer without a usable temperature isn't
    // marked; turning the condition into a negated one would mark it. The equal pair above is
    // false too: the plane's temperature has to lie strictly below that of the surface, as 1 does
    // below 2.
    layer.ТемпПлоскМаксУвлаж = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(layer.ПлоскМаксималУвлажнения());
}

TEST(Layer, CopyTakesNameConductivityAndThicknessesOnly)
{
    TLayer source;
    source.Наименование = U("Кирпич");
    source.Теплопроводность = 0.81f;
    source.ПредыдушТолщина = 120;
    source.Толщина = 250;
    source.КоэфПаропрониц = 0.11f;
    source.Воздухопроницаемость = 2;
    source.КоэфТеплоусв = 9.2;
    source.Утиплитель = true;
    source.КоэфОднородн = 0.7;
    // The constructor takes four fields; the rest start from the layer's own defaults, so r is 1
    // and not the 0.7 of the source. Whoever puts such a copy into a composition has to set r, as
    // TLayersB::Add does.
    const TLayer copy(&source);
    EXPECT_EQ(copy.Наименование, U("Кирпич"));
    EXPECT_EQ(copy.Теплопроводность, 0.81f);
    EXPECT_EQ(copy.ПредыдушТолщина, 120);
    EXPECT_EQ(copy.Толщина, 250);
    EXPECT_EQ(copy.КоэфПаропрониц, 0);
    EXPECT_EQ(copy.Воздухопроницаемость, 0);
    EXPECT_EQ(copy.КоэфТеплоусв, 0);
    EXPECT_FALSE(copy.Утиплитель);
    EXPECT_EQ(copy.КоэфОднородн, 1);
}

// ---- TLayersB --------------------------------------------------------------------

class Composition : public CalcTest { };

TEST_F(Composition, Defaults)
{
    const TLayersB layers;
    EXPECT_EQ(layers.Count(), 0);
    // A new composition starts with 18 °C inside and 5 °C in the adjacent space, but Clear sets
    // both to 0; clearing an object doesn't bring back its starting state.
    EXPECT_EQ(layers.ТемперВнутр, 18);
    EXPECT_EQ(layers.ТемперСмежного, 5);
    EXPECT_EQ(layers.КоэфОднородн(), 1);
    EXPECT_EQ(layers.ТемперНар, 0);
    EXPECT_EQ(layers.ОтноситВлажнПомещ, 0);
    EXPECT_EQ(layers.CредТемпИюль, 0);
    EXPECT_TRUE(layers.Автор.isEmpty());
    EXPECT_TRUE(layers.ТипЗданияСтр.isEmpty());
    EXPECT_EQ(layers.АлфаВнутр(), 8.7);
    EXPECT_EQ(layers.АлфаНар(), 23);
    EXPECT_EQ(layers.ИмяОграждения(), U("Стена наружная"));
    EXPECT_FALSE(layers.ЕстьСмежноеПомещ());
    EXPECT_EQ(layers.ТемпНаПоверОтПомещ(), 0);
    EXPECT_EQ(layers.ТемпНаПоверНаруж(), 0);
}

// A known stored name comes first, then the old one, which may be an old wording to translate or
// already a current row name; with neither, the kind ends as the outside wall. The basement row
// shows the translation most clearly, since its result differs from that last resort.
TEST_F(Composition, EnclosureKindFallbacks)
{
    struct Case {
        const char* stored;
        const char* old;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "Стена наружная"},
        // an old name from the table is translated: the first row with that wording
        {"", "Нар.стены и покрытия(в т.ч. вентилирум нар.возд.),фонари, перекрытия чердач. и  над проездами",
            "Стена наружная"},
        {"", "Перекр. над неотапл. подвалами со свет. проёмами в стенах",
            "Перекрытие над неотапл.подвалом со световыми проёмами"},
        // the same text with one blank before "над" is no old name
        {"", "Нар.стены и покрытия(в т.ч. вентилирум нар.возд.),фонари, перекрытия чердач. и над проездами",
            "Стена наружная"},
        // a current row name is kept, also in another case
        {"", "Перекрытие над проездом", "Перекрытие над проездом"},
        {"Перекрытие над проездом", "", "Перекрытие над проездом"},
        {"перекрытие над проездом", "", "перекрытие над проездом"},
        // a stored name wins over the old one
        {"Перекрытие над проездом", "Перекр. над неотапл. подвалами со свет. проёмами в стенах",
            "Перекрытие над проездом"},
        {"Неизвестное ограждение", "", "Стена наружная"},
    };
    for (const Case& c : cases) {
        TLayersB layers;
        layers.SetИмяОграждения(U(c.stored));
        layers.ОгрДляКоэфNСтр = U(c.old);
        // Reading has an effect: the first call settles the name and stores it, so the old name
        // must be set before it. Later the setter can still change the kind, but the old name
        // can't.
        EXPECT_EQ(layers.ИмяОграждения(), U(c.expected)) << c.stored << " / " << c.old;
        // The result is kept: changing the old name later changes nothing.
        layers.ОгрДляКоэфNСтр = U("Перекр. над неотапл. подвалами со свет. проёмами в стенах");
        EXPECT_EQ(layers.ИмяОграждения(), U(c.expected));
    }
}

TEST_F(Composition, AdjacentSpaceDecidesTheOutsideTemperature)
{
    TLayersB layers;
    layers.ТемперНар = -26;
    layers.ТемперСмежного = 5;
    // The answer comes from the wording of the kind, and ТемпВнешняя follows it: 5 of the adjacent
    // space here, −26 of the open air once the kind is the outside wall. Both temperatures stay
    // stored, so changing the kind is enough to switch between them.
    layers.SetИмяОграждения(U("Чердачные перекрытия или утепленная кровля, отпапливаемый подвал, лоджа"));
    EXPECT_TRUE(layers.ЕстьСмежноеПомещ());
    EXPECT_EQ(layers.ТемпВнешняя(), 5);
    layers.SetИмяОграждения(U("Стена наружная"));
    EXPECT_FALSE(layers.ЕстьСмежноеПомещ());
    EXPECT_EQ(layers.ТемпВнешняя(), -26);
    // The test keeps case: "УТЕПЛЕН" is no adjacent space (and no row name either, so
    // the kind falls back to the outside wall).
    layers.SetИмяОграждения(U("Кровля УТЕПЛЕННАЯ"));
    EXPECT_FALSE(layers.ЕстьСмежноеПомещ());
}

TEST_F(Composition, ZeroSurfaceCoefficientsReadAsDefaultsAndStay)
{
    TLayersB layers;
    layers.SetАлфаВнутр(7.6);
    EXPECT_EQ(layers.АлфаВнутр(), 7.6);
    // Zero means "not given": it brings the default back and not the 7.6 set before. A coefficient
    // of exactly 0 can therefore not be read back as such.
    layers.SetАлфаВнутр(0);
    layers.SetАлфаНар(0);
    EXPECT_EQ(layers.АлфаВнутр(), 8.7);
    EXPECT_EQ(layers.АлфаНар(), 23);
}

TEST_F(Composition, HomogeneityGoesIntoEveryLayer)
{
    TLayersB layers;
    // One layer goes in before the coefficient is set and one after, because these are separate
    // paths: the setter has to reach the existing layers, and adding has to pass the current value
    // on.
    TLayer* first = layers.ДобавитьНовыйСлой();
    layers.SetКоэфОднородн(0.9);
    TLayer* second = layers.Add(U("Минвата"), 0.04f, 200);
    EXPECT_EQ(first->КоэфОднородн, 0.9);
    EXPECT_EQ(second->КоэфОднородн, 0.9);
    // 200 / 0.04 / 1000 = 5, times 0.9 = 4.5
    EXPECT_NEAR(second->ТермическоеСопротивление(), 4.5, 1e-6);
}

TEST_F(Composition, AddingInsertingAndRemovingLayers)
{
    TLayersB layers;
    layers.SetКоэфОднородн(0.8);

    // An empty list receives the inserted layer at 0, named by the count plus one.
    TLayer* inserted = layers.ВставитьСлой(7);
    EXPECT_EQ(layers.Items(0), inserted);
    EXPECT_EQ(inserted->Наименование, U("новый слой 1"));
    EXPECT_EQ(inserted->Теплопроводность, 0.01f);
    EXPECT_EQ(inserted->Толщина, 50);
    EXPECT_EQ(inserted->КоэфОднородн, 0.8);

    TLayer* added = layers.ДобавитьНовыйСлой();
    EXPECT_EQ(added->Наименование, U("Новый слой"));
    EXPECT_EQ(added->Теплопроводность, 0.01f);
    EXPECT_EQ(added->Толщина, 50);
    EXPECT_EQ(added->КоэфОднородн, 0.8);
    EXPECT_EQ(layers.Items(1), added);

    // The index is clamped to 0 .. Count − 1, so a layer never goes in last this way.
    TLayer* clampedHigh = layers.ВставитьСлой(99);
    EXPECT_EQ(clampedHigh->Наименование, U("новый слой 3"));
    EXPECT_EQ(layers.IndexOf(clampedHigh), 1);
    TLayer* clampedLow = layers.ВставитьСлой(-5);
    EXPECT_EQ(layers.IndexOf(clampedLow), 0);
    EXPECT_EQ(layers.Count(), 4);
    EXPECT_EQ(layers.Items(4), nullptr);
    EXPECT_EQ(layers.Items(-1), nullptr);

    TLayer source;
    source.Наименование = U("Кирпич");
    source.Теплопроводность = 0.81f;
    source.Толщина = 250;
    source.КоэфПаропрониц = 0.11f;
    // The source is a local object and stays with the caller; the list makes its own layer. That
    // copy again takes only name, conductivity and thicknesses, while r comes from the
    // composition, 0.8.
    TLayer* copy = layers.Add(source);
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->Наименование, U("Кирпич"));
    EXPECT_EQ(copy->КоэфПаропрониц, 0);
    EXPECT_EQ(copy->КоэфОднородн, 0.8);

    EXPECT_FALSE(layers.УдалитьСлой(nullptr));
    // Layers are found by address and not by content: source has the name of a layer in the list,
    // yet nothing is removed. After the real removal below, the pointer inserted serves only for
    // the search and no field is read through it.
    EXPECT_FALSE(layers.УдалитьСлой(&source));
    EXPECT_TRUE(layers.УдалитьСлой(inserted));
    EXPECT_EQ(layers.Count(), 4);
    EXPECT_EQ(layers.IndexOf(inserted), -1);

    // Moving a layer, as dragging a grid row does.
    ASSERT_EQ(layers.Items(3), copy);
    // Four layers remain, clampedLow, clampedHigh, added and copy, so 3 is the last valid index.
    // The move to 0 puts the copy in front of the others; a target of 4 is refused.
    EXPECT_TRUE(layers.Move(3, 0));
    EXPECT_EQ(layers.Items(0), copy);
    EXPECT_FALSE(layers.Move(0, 4));
}

TEST_F(Composition, ClearKeepsAuthorKindAndHomogeneity)
{
    TLayersB layers;
    FillWall(layers);
    layers.Автор = U("Инженер");
    layers.SetКоэфОднородн(0.9);
    layers.SetАлфаВнутр(7.6);
    layers.SetАлфаНар(12);
    layers.МаксСкорВетр = 3.3;
    layers.CредТемпИюль = 26.9;
    layers.ТемперСмежного = 16;
    layers.ПредДопусПриращВлажн = 25;
    layers.ТипПомещДляВлажн = U("Сухой");
    layers.ОгрДляКоэфNСтр = U("старое");
    layers.Clear();
    EXPECT_EQ(layers.Count(), 0);
    EXPECT_EQ(layers.Автор, U("Инженер"));
    EXPECT_EQ(layers.ИмяОграждения(), U("Стена наружная"));
    EXPECT_EQ(layers.КоэфОднородн(), 0.9);
    EXPECT_EQ(layers.ТемперВнутр, 0);
    EXPECT_EQ(layers.ТемперНар, 0);
    EXPECT_EQ(layers.ТемперСмежного, 0);
    EXPECT_EQ(layers.МаксСкорВетр, 0);
    EXPECT_EQ(layers.CредТемпИюль, 0);
    EXPECT_EQ(layers.ПредДопусПриращВлажн, 0);
    EXPECT_EQ(layers.ОтноситВлажнПомещ, 0);
    EXPECT_EQ(layers.ОтопитПериод, 0);
    EXPECT_TRUE(layers.ТипПомещДляВлажн.isEmpty());
    EXPECT_TRUE(layers.ТипЗданияСтр.isEmpty());
    EXPECT_TRUE(layers.ОгрДляКоэфNСтр.isEmpty());
    EXPECT_EQ(layers.АлфаВнутр(), 8.7);
    EXPECT_EQ(layers.АлфаНар(), 23);
}

TEST_F(Composition, AssignCopiesConditionsAndLayers)
{
    TLayersB source;
    FillWall(source);
    source.Автор = U("Автор");
    source.МаксСкорВетр = 3.3;
    source.ВысотЗдания = 30;
    source.НорПопВоздПрон = 0.5;
    source.CредТемпИюль = 26.9;
    source.ПредДопусПриращВлажн = 25;
    source.ТипПомещДляВлажн = U("Нормальный");
    source.ОгрДляКоэфNСтр = U("старое");
    source.ТемперСмежного = 12;
    source.SetКоэфОднородн(0.75);
    source.Items(0)->ПредыдушТолщина = 10;

    TLayersB copy;
    copy.ДобавитьНовыйСлой();
    copy.Assign(source);
    EXPECT_EQ(copy.ТипПомещДляВлажн, U("Нормальный"));
    EXPECT_EQ(copy.ТипЗданияСтр, source.ТипЗданияСтр);
    EXPECT_EQ(copy.ОгрДляКоэфNСтр, U("старое"));
    EXPECT_EQ(copy.ИмяОграждения(), U("Стена наружная"));
    EXPECT_EQ(copy.ОтноситВлажнПомещ, 55);
    EXPECT_EQ(copy.ТемперВнутр, 20);
    EXPECT_EQ(copy.ТемперНар, -26);
    EXPECT_EQ(copy.ТемпОтопитПериод, -3.1);
    EXPECT_EQ(copy.ОтопитПериод, 214);
    EXPECT_EQ(copy.ТемперСмежного, 12);
    EXPECT_EQ(copy.КоэфОднородн(), 0.75);
    // Not handed on:
    EXPECT_TRUE(copy.Автор.isEmpty());
    EXPECT_EQ(copy.МаксСкорВетр, 0);
    EXPECT_EQ(copy.ВысотЗдания, 0);
    EXPECT_EQ(copy.НорПопВоздПрон, 0);
    EXPECT_EQ(copy.CредТемпИюль, 0);
    EXPECT_EQ(copy.ПредДопусПриращВлажн, 0);
    // Layers replaced by copies of name, conductivity and thicknesses, with the r of
    // the composition.
    ASSERT_EQ(copy.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        // The layers must be different objects: were the pointers shared, editing a layer in one
        // composition would change the other.
        EXPECT_NE(copy.Items(i), source.Items(i));
        EXPECT_EQ(copy.Items(i)->Наименование, source.Items(i)->Наименование);
        EXPECT_EQ(copy.Items(i)->Теплопроводность, source.Items(i)->Теплопроводность);
        EXPECT_EQ(copy.Items(i)->Толщина, source.Items(i)->Толщина);
        EXPECT_EQ(copy.Items(i)->КоэфПаропрониц, 0);
        EXPECT_EQ(copy.Items(i)->КоэфОднородн, 0.75);
    }
    EXPECT_EQ(copy.Items(0)->ПредыдушТолщина, 10);

    // Zero surface coefficients arrive as 8.7 and 23 (through the source's getters);
    // given ones arrive as they are.
    TLayersB explicitCoefficients;
    explicitCoefficients.SetАлфаВнутр(7.6);
    explicitCoefficients.SetАлфаНар(12);
    copy.Assign(explicitCoefficients);
    EXPECT_EQ(copy.АлфаВнутр(), 7.6);
    EXPECT_EQ(copy.АлфаНар(), 12);
    EXPECT_EQ(copy.Count(), 0);
    copy.Assign(source);
    EXPECT_EQ(copy.АлфаВнутр(), 8.7);
    EXPECT_EQ(copy.АлфаНар(), 23);

    // A null source is ignored, so the three layers of the previous Assign stay. The cast picks
    // the overload that takes a pointer.
    copy.Assign(static_cast<const TLayersB*>(nullptr));
    EXPECT_EQ(copy.Count(), 3);
}

TEST_F(Composition, AssignToItselfKeepsTheLayers)
{
    TLayersB layers;
    FillWall(layers);
    // Assign replaces the target's layers; done blindly on the same object, that would throw away
    // the very layers it is about to copy.
    layers.Assign(layers);
    ASSERT_EQ(layers.Count(), 3);
    EXPECT_EQ(layers.Items(2)->Наименование, U("Утеплитель"));
}

TEST_F(Composition, StatusCallbackReceivesTheCalculationLines)
{
    QStringList received;
    // The lambda holds a reference to received, which is declared first and so outlives the
    // composition. The calculation sends the same lines in the same order to this callback and to
    // the protocol list.
    TLayersB layers([&received](const QString& aLine) { received.append(aLine); });
    FillWall(layers);
    TLayrsResult result;
    QStringList protocol;
    TТеплоРасчетОграждения::Расчёт(layers, result, &protocol);
    // Without this check two empty lists would count as equal.
    EXPECT_FALSE(received.isEmpty());
    EXPECT_EQ(received, protocol);
}

// ---- TLayrsResult ----------------------------------------------------------------

TEST(LayerResult, RequiredIsTheLargerAndClearAssignCoverEveryField)
{
    TLayrsResult a;
    a.ТермСопротТребСанГиг = 1.32;
    a.ТермСопротТребЭнергоЭф = 3.13;
    EXPECT_EQ(a.ТермичСопротРасчётн(), 3.13);
    a.ТермСопротТребЭнергоЭф = 0;
    EXPECT_EQ(a.ТермичСопротРасчётн(), 1.32);

    // Position decides the test value: the field at index i gets i + 1, so ГСОП is 3 and КолПара
    // 16. Distinct numbers reveal a copy that mixes up two fields. A field added to the result has
    // to join this list, and the 19 of the loop must grow with it.
    double* fields[] = {&a.ТермСопротТребСанГиг, &a.ТермСопротТребЭнергоЭф, &a.ГСОП, &a.ТемпТочкиРосы,
        &a.ТемпНаВнутрПоверхНарУгла, &a.ТемпНаВнутрПовОгр, &a.ТемпНарПовОгр, &a.ТребСопрВоздПрон, &a.КоэфN,
        &a.ФактТеплПоток, &a.ФактТермичСопрСтены, &a.РасчСопрПаропр, &a.ТребСопрПаропр, &a.КолВоздуха,
        &a.ТребуемПаропрониц, &a.КолПара, &a.ПерепадТемперПоверхн, &a.НормАмплКолеб, &a.РасчётАмплКолеб};
    for (int i = 0; i < 19; ++i)
        *fields[i] = i + 1;
    TLayrsResult b;
    b.Assign(a);
    EXPECT_EQ(b.ТермСопротТребСанГиг, 1);
    EXPECT_EQ(b.ГСОП, 3);
    EXPECT_EQ(b.ФактТермичСопрСтены, 11);
    EXPECT_EQ(b.РасчётАмплКолеб, 19);
    a.Clear();
    for (double* field : fields)
        EXPECT_EQ(*field, 0);
    // Read after a was cleared: b has its own values and didn't lose them.
    EXPECT_EQ(b.КолПара, 16);
}

} // namespace
