// Sums of enclosures into rooms, rooms into floors and floors into the building; the
// room total with the options' air-heating rules, gains, given losses and the
// project's rounding; and the remarks under rooms and floors.
#include <gtest/gtest.h>

#include "calc/calc_fixtures.h"
#include "calc/engine_doubles.h"
#include "calc/sum_rez.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

namespace {

using namespace zorvan::test;

// GoogleTest makes a new fixture object for each test and each parameter case, so options,
// rounding and protocol lines set through world start afresh there. Inside one test they stay as
// they were left, which is why tests that loop or total twice reset the options or clear the
// protocol themselves.
class SumRezTest : public ::testing::Test {
protected:
    EngineWorld world;
    std::shared_ptr<FakeFloor> floor1 = world.floor("1", 0);
    // This model room supplies the floor area (10 m²), the given gains and losses and the switch
    // for floor gains. The name that picks the air-heating rule is read from the result, so a test
    // can total a kitchen or a bedroom against this same office.
    std::shared_ptr<FakeRoom> room = EngineWorld::room(floor1, "1", "Офис", 20, 10);

    // A room result as the room calculation and its enclosures left it.
    static std::shared_ptr<TRoomRez> roomRez(const char* name, double tr, double inf, double vent, double pol)
    {
        auto rez = std::make_shared<TRoomRez>();
        rez->SetНаименование(U(name));
        rez->SetПотериБезИнфильтрации(tr);
        rez->SetИнфильтрация(inf);
        rez->SetПотериНаВентиляцию(vent);
        rez->SetПотериНаПодогрВентВоздПлощПола(pol);
        // The line count starts at 1, and GetRemCalcRoom counts on from there. A result without
        // this start would end with a smaller count than the expected ones below.
        rez->SetКоличествоСтрокКоментарииРасчёта(1);
        return rez;
    }

    // Runs the static total for one result and drops its bool return, which tells whether
    // ventilation air was left out of the load. The test that needs that answer calls
    // GetItogiRoomRez directly.
    void total(TRoomRez& aRez)
    {
        TZorvanSumRez::GetItogiRoomRez(aRez, *room, *world.settings, *world.project, world.protocol.get());
    }

    // The function pointer decides the number and the text is what the remark prints in brackets.
    // They are separate fields, so both have to change together for a remark to name the rounding
    // that was really applied.
    void roundToFives()
    {
        world.project->rounding = &ОкруглитьДоПятёрок;
        world.project->roundingText = U("5 Вт.");
    }
};

TEST_F(SumRezTest, EnclosuresAddIntoTheirRoom)
{
    auto rez = roomRez("Офис", 0, 0, 0, 0);
    // The wall sets no infiltration and no air quantity, so those two sums must come out equal to
    // the window's own 109.5 and 9.28. Areas and transmission losses add up from both: 15.75 +
    // 2.25 = 18 and 260.37 + 220.42 = 480.79.
    TFencingRez wall;
    wall.SetРасчПлощадь(15.75);
    wall.SetПотериБезИнфильтрации(260.37);
    TFencingRez window;
    window.SetРасчПлощадь(2.25);
    window.SetПотериБезИнфильтрации(220.42);
    window.SetИнфильтрация(109.5);
    window.SetКолВоздИнфильт(9.28);

    TZorvanSumRez sum;
    sum.GetSumFencingRez(*rez, wall);
    sum.GetSumFencingRez(*rez, window);

    EXPECT_DOUBLE_EQ(rez->GetСуммаПлощадей(), 18.0);
    EXPECT_DOUBLE_EQ(rez->GetПотериБезИнфильтрации(), 480.79);
    EXPECT_DOUBLE_EQ(rez->GetИнфильтрация(), 109.5);
    EXPECT_DOUBLE_EQ(rez->GetКолИнфильтрВоздуха(), 9.28);
    // The running load truncates at each step: 260, then 260 + 220.42 → 480.
    EXPECT_EQ(rez->GetНагрузкаСО(), 480);
}

// One row of the rule table. The transmission loss is fixed at 1000 W for every row, so dop, the
// expected additional loss, is the part that the rule decides, and the total must be 1000 + dop.
struct RuleCase {
    const char* name;
    const char* room;
    // A pointer to a bool member lets a row name the option to switch on without a setter for each
    // one. nullptr means that the row switches none on.
    bool TZorvanSettings::*option;
    // Heats in watts handed to the total: infiltration, given ventilation air, and ventilation air
    // worked out from the floor area. A zero means that the room has no such air, which by itself
    // can change the rule chosen.
    double inf, vent, pol;
    double dop;
    const char* remark;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RuleCase. Without it a failing case would be printed as the raw bytes of the struct.
[[maybe_unused]] void PrintTo(const RuleCase& aCase, std::ostream* os)
{
    *os << aCase.name;
}

// The fixture comes from SumRezTest, which already derives from testing::Test. WithParamInterface
// adds just GetParam, so the class does not inherit Test twice as it would with TestWithParam.
class AirHeatingRules : public SumRezTest, public ::testing::WithParamInterface<RuleCase> { };

TEST_P(AirHeatingRules, ChooseTheAdditionalLoss)
{
    const RuleCase& c = GetParam();
    // The option is set before the total is taken, since the rule reads it there. Nothing has to
    // switch it off afterwards, because the next case gets its own world.
    if (c.option)
        world.options.*c.option = true;
    auto rez = roomRez(c.room, 1000, c.inf, c.vent, c.pol);

    total(*rez);

    EXPECT_DOUBLE_EQ(rez->GetДопРасчПотери(), c.dop);
    EXPECT_DOUBLE_EQ(rez->GetРасчПотери(), 1000 + c.dop);
    // What the results show as "Дополнительные": the air the rule added (no losses given).
    EXPECT_DOUBLE_EQ(rez->GetДопПотери(), c.dop);
    // The remark is compared whole, markup and number format included, so an empty string in a row
    // demands that the rule stay silent. Some texts write the unit inside the brackets and others
    // leave it out; a change to either form fails here.
    EXPECT_EQ(rez->GetКоментарииРасчёта(), U(c.remark));
    // The formula text starts with transmission plus added air. Gains and given losses would
    // follow as further terms, but these rows have none, so two terms are the whole text, for
    // example 1000,00 + 500,00.
    EXPECT_EQ(rez->GetКоментарии(), zorvan::Format("%1f + %1f", {1000.0, c.dop}));
}

// Rows differ in how 300 W of infiltration meets the given air: the larger of 300 and 500 is 500,
// their sum is 800, and ventilation alone in the 300 and 200 office row is 200. The lambda at the
// end turns each row's name into the test's name, so names must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(SumRez, AirHeatingRules,
    ::testing::Values(RuleCase {"LivingLargerOfTwo", "Жилая комната", &TZorvanSettings::ЖилСравПотери, 300, 500, 0, 500,
                          "используем макс. потери тепла между: подогрев инфильтрующегося воздуха через неплотности "
                          "<B>(300,00)</B> и на подогрев заданного вентилируемого объёма <B>(500,00)</B>"},
        RuleCase {"BedroomAddsGiven", "Спальня", &TZorvanSettings::ЖилДобПотериЗадОбъема, 300, 500, 0, 800,
            "потери тепла на подогрев инфильтрующегося воздуха через неплотности <B>(300,00)</B> добавлены к "
            "потерям тепла на подогрев заданного вентилируемого объёма <B>(500,00)</B>"},
        // Residential without options: the infiltration alone.
        RuleCase {"LivingInfiltrationOnly", "Жилая комната", nullptr, 300, 500, 0, 300, ""},
        // A kitchen takes the larger of the two whenever a supply is given.
        RuleCase {"KitchenLargerOfTwo", "Кухня", nullptr, 300, 200, 0, 300,
            "используется наибольшая из теплопотерь на подогрев инфильтрующегося воздуха через неплотности "
            "<B>(300,00 Вт)</B> и на подогрев заданного вентилируемого объёма <B>(200,00 Вт)</B>"},
        RuleCase {"KitchenAddsGiven", "Кухня", &TZorvanSettings::КухДобПотериЗадОбъема, 300, 200, 0, 500,
            "потери тепла на подогрев инфильтрующегося воздуха через неплотности <B>(300,00 Вт)</B>, добавлены "
            "к потерям тепла на подогрев заданного вентилируемого объёма <B>(200,00 Вт)</B>"},
        RuleCase {"KitchenWithoutSupply", "Кухня", nullptr, 300, 0, 0, 300, ""},
        // Without a supply the option compares all the same, and the remark says so.
        RuleCase {"KitchenWithoutSupplyLargerOfTwo", "Кухня", &TZorvanSettings::КухСравПотери, 300, 0, 0, 300,
            "используется наибольшая из теплопотерь на подогрев инфильтрующегося воздуха через неплотности "
            "<B>(300,00 Вт)</B> и на подогрев заданного вентилируемого объёма <B>(0,00 Вт)</B>"},
        // Without an option every other room takes its infiltration into the total,
        // and the remark says so.
        RuleCase {"OfficeWithoutOptions", "Офис", nullptr, 300, 200, 0, 300,
            "добавили потери тепла на подогрев инфильтрующегося воздуха через неплотности <B>(300,00 Вт)</B> к "
            "трансмиссионным потерям <B>(1000,00 Вт)</B>"},
        RuleCase {"OfficeWithoutInfiltration", "Офис", nullptr, 0, 200, 0, 0, ""},
        // An option that has nothing to add leaves the infiltration in.
        RuleCase {"OfficeVentilationToTransmissionWithoutSupply", "Офис", &TZorvanSettings::ДобОбъемКТрансПот, 300, 0,
            0, 300,
            "добавили потери тепла на подогрев инфильтрующегося воздуха через неплотности <B>(300,00 Вт)</B> к "
            "трансмиссионным потерям <B>(1000,00 Вт)</B>"},
        // Residential by the model's own test: the residential options apply.
        RuleCase {"LivingRoomByModel", "Гостиная", &TZorvanSettings::ЖилСравПотери, 300, 500, 0, 500,
            "используем макс. потери тепла между: подогрев инфильтрующегося воздуха через неплотности "
            "<B>(300,00)</B> и на подогрев заданного вентилируемого объёма <B>(500,00)</B>"},
        RuleCase {"NurseryByModel", "Детская", nullptr, 300, 500, 0, 300, ""},
        // The model counts a kitchen as residential; it keeps the kitchen options.
        RuleCase {"KitchenKeepsItsOptions", "Кухня-столовая", &TZorvanSettings::КухДобПотериЗадОбъема, 300, 200, 0, 500,
            "потери тепла на подогрев инфильтрующегося воздуха через неплотности <B>(300,00 Вт)</B>, добавлены "
            "к потерям тепла на подогрев заданного вентилируемого объёма <B>(200,00 Вт)</B>"},
        RuleCase {"OfficeAddsBoth", "Офис", &TZorvanSettings::ДобПотОбъемКПотИнф, 300, 200, 0, 500,
            "добавили потери тепла на подогрев заданного объёма воздуха <B>(200,00 Вт)</B> к потерям тепла на "
            "подогрев инфильтрующегося воздуха <B>(300,00 Вт)</B>"},
        RuleCase {"OfficeLargerOfTwo", "Офис", &TZorvanSettings::СравнВентИнфилтр, 300, 200, 0, 300,
            "используется наибольшая из теплопотерь на подогрев инфильтрующегося воздуха через неплотности "
            "<B>(300,00 Вт)</B> и на подогрев заданного вентилируемого объёма <B>(200,00 Вт)</B>"},
        RuleCase {"OfficeVentilationToTransmission", "Офис", &TZorvanSettings::ДобОбъемКТрансПот, 300, 200, 0, 200,
            "добавили потери тепла на подогрев заданного объёма вентилируемого воздуха <B>(200,00)</B> к "
            "трансмисионным потерям <B>(1000,00)</B>"},
        // Air by the floor area overrides the rules above: added to the infiltration...
        RuleCase {"FloorAreaAdded", "Офис", nullptr, 300, 0, 400, 700,
            "добавили потери тепла на подогрев вентилируемого воздуха, объём определённого с площади пола "
            "<B>(400,00)</B> к теплопотерям на подогрев инфильтрующегося воздуха через неплотности "
            "<B>(300,00)</B>"},
        // ...or compared with it.
        RuleCase {"FloorAreaLarger", "Жилая комната", &TZorvanSettings::СравнПотОбъемВозСПолаИнфильтр, 300, 0, 400, 400,
            "используется наибольшая из теплопотерь на подогрев инфильтрующегося воздуха через неплотности "
            "<B>(300,00)</B> и на подогрев вентилируемого объёма (воздуха) определённого с площади пола "
            "<B>(400,00)</B>"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// A room with ventilation air that the options leave out of its load says so in its
// remark and the protocol, naming the option of its kind; a room whose options count
// the air, a kitchen, or a room without air says nothing of the kind.
TEST_F(SumRezTest, VentilationLeftOutIsSaidAndTheOptionNamed)
{
    const QString living = U("Вентиляция не учтена: включите «Сравнивать потери тепла на подогрев заданного объёма "
                             "воздуха (некомпенсированного) и потери тепла на подогрев инфильтрующегося воздуха, и "
                             "использовать большее» на вкладке «Жилые комнаты» в Параметры → Расчет");
    const QString others = U("Вентиляция не учтена: включите «Сравнивать потери тепла на подогрев вентилируемого "
                             "объёма воздуха  и потери тепла на подогрев инфильтрующегося воздуха, и использовать "
                             "большее» на вкладке «Остальные помещения» в Параметры → Расчет");
    // The argument tells whether the room is residential, and so which tab and which option the
    // note sends the user to. Both texts are pinned here, then reused below as the expected notes.
    EXPECT_EQ(ВентиляцияНеУчтена(true), living);
    EXPECT_EQ(ВентиляцияНеУчтена(false), others);
    struct Case {
        const char* room;
        bool TZorvanSettings::*option;
        double air; // m³/h
        // Points at one of the two strings above, which outlive the table. The same pointer
        // carries both expectations: whether a note is due, and its exact text.
        const QString* note; // nullptr: no note
        double dop;
    };
    // The first four rows have air and no option, so the note is due. The next three switch on an
    // option that takes the air into account, the kitchen compares without any option, and the
    // last bathroom has no air to leave out.
    for (const Case& c :
        {Case {"Жилая комната", nullptr, 82.5, &living, 300}, Case {"Гостиная", nullptr, 82.5, &living, 300},
            Case {"Ванная", nullptr, 25, &others, 300}, Case {"Уборная индивидуальная", nullptr, 25, &others, 300},
            Case {"Жилая комната", &TZorvanSettings::ЖилСравПотери, 82.5, nullptr, 500},
            Case {"Ванная", &TZorvanSettings::СравнВентИнфилтр, 25, nullptr, 300},
            Case {"Ванная", &TZorvanSettings::ДобОбъемКТрансПот, 25, nullptr, 200},
            Case {"Кухня", nullptr, 60, nullptr, 300}, Case {"Ванная", nullptr, 0, nullptr, 300}}) {
        SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.air));
        // The world lives through the whole loop, so an option switched on by one row would still
        // hold in the next and hide its note. All the options that the table uses are cleared
        // before the row's own is set.
        for (bool TZorvanSettings::*option :
            {&TZorvanSettings::ЖилСравПотери, &TZorvanSettings::СравнВентИнфилтр, &TZorvanSettings::ДобОбъемКТрансПот})
            world.options.*option = false;
        if (c.option)
            world.options.*c.option = true;
        world.protocol->lines.clear();
        auto rez = roomRez(c.room, 1000, 300, c.air > 0 ? 200 : 0, 0);
        // 500 W lies above the 300 W of infiltration, so the residential row that compares the two
        // shows 500. With the 200 W used for the other rooms the larger value would be 300, the
        // same as with no option.
        if (c.room == std::string("Жилая комната") && c.air > 0)
            rez->SetПотериНаВентиляцию(500);
        rez->SetКолВентилирВоздуха(c.air);
        const bool leftOut
            = TZorvanSumRez::GetItogiRoomRez(*rez, *room, *world.settings, *world.project, world.protocol.get());
        // The loss alone cannot prove that the air was considered: a bathroom that compares 300
        // with 200 gets 300, just as one without options does. The returned flag and the note tell
        // the two apart.
        EXPECT_EQ(leftOut, c.note != nullptr);
        EXPECT_DOUBLE_EQ(rez->GetДопРасчПотери(), c.dop);
        // The remark holds bold tags around its figures, so it is reduced to plain text before it
        // is searched. The note must come last, after whatever the chosen rule has written.
        const QString remark = zorvan::PlainFromHtml(rez->GetКоментарииРасчёта());
        if (c.note) {
            EXPECT_TRUE(remark.endsWith(*c.note)) << remark.toStdString();
            EXPECT_TRUE(world.protocol->lines.contains(*c.note));
        } else {
            EXPECT_FALSE(remark.contains(U("не учтена"))) << remark.toStdString();
        }
        // The room's remark under the results keeps the note and counts its line.
        TZorvanSumRez sum;
        // This step runs after the total and adds its own lines to the remark already there. The
        // check afterwards uses contains and not endsWith, because the note is then followed by
        // the ventilation, infiltration and total lines.
        sum.GetRemCalcRoom(*rez);
        EXPECT_EQ(
            zorvan::PlainFromHtml(rez->GetКоментарииРасчёта()).contains(U("Вентиляция не учтена")), c.note != nullptr);
    }
    // The project-wide message gives the number of rooms in brackets and joins their names with
    // commas in the order given, so two names show as (2).
    EXPECT_EQ(ВентиляцияНеУчтенаВПроекте({U("1 Ванная"), U("2 Жилая комната")}),
        U("Вентиляция не учтена в нагрузке помещений (2): 1 Ванная, 2 Жилая комната. Включите в Параметры → Расчет "
          "параметр, названный в примечании помещения."));
}

TEST_F(SumRezTest, ResidentialTypeDecidesForAStudy)
{
    // A study is residential only in a residential building: the type decides
    // between the residential rule and the rule of other rooms.
    world.options.ЖилСравПотери = true;
    for (const bool residentialType : {true, false}) {
        SCOPED_TRACE(residentialType);
        auto rez = roomRez("Кабинет", 1000, 300, 500, 0);
        // The name stays the same in both passes and just the type changes. With the residential
        // type the option compares 300 and 500 and takes 500; with the public one that option does
        // not apply, and the room falls back to its infiltration of 300.
        rez->SetНазваниеТипа(
            residentialType ? U("Жилое,Лечебно-проф. и детск, школа, интернат") : U("Общественное, админ-бытовое"));
        total(*rez);
        EXPECT_DOUBLE_EQ(rez->GetДопРасчПотери(), residentialType ? 500.0 : 300.0);
    }
}

TEST_F(SumRezTest, LaterRulesOfOtherRoomsOverwriteEarlierOnes)
{
    // With 300 W of infiltration and 200 W of given air, the three rules give 500 (the sum), 300
    // (the larger) and 200 (ventilation alone). Each assigns its result instead of adding to it,
    // so the last one checked decides, and its remark replaces the earlier texts too. Changing the
    // order of the checks would change the load of rooms with several options on.
    world.options.ДобПотОбъемКПотИнф = true;
    world.options.СравнВентИнфилтр = true;
    world.options.ДобОбъемКТрансПот = true;
    auto rez = roomRez("Офис", 1000, 300, 200, 0);
    total(*rez);
    EXPECT_DOUBLE_EQ(rez->GetДопРасчПотери(), 200.0);
    EXPECT_EQ(rez->GetКоментарииРасчёта(),
        U("добавили потери тепла на подогрев заданного объёма вентилируемого "
          "воздуха <B>(200,00)</B> к трансмисионным потерям <B>(1000,00)</B>"));
}

TEST_F(SumRezTest, LoadIsRoundedByTheProjectRule)
{
    struct Case {
        double losses;
        bool fives;
        int load;
    };
    // The boundaries matter more than the middle values. With tens, 999.5 lands on 1010 as 1000
    // does, and not on 1000, the next ten above it; 11 gives nothing while 12 already gives 20.
    // With fives the result does not fall to zero: a loss of 0 still gives 5.
    const Case cases[] = {
        // Up to tens: always to the next ten, an exact ten included; nothing up to 11 W.
        {1000, false, 1010},
        {1001, false, 1010},
        {994.4, false, 1000},
        {999.5, false, 1010},
        {11, false, 0},
        {12, false, 20},
        // To fives: an exact five stays, a remainder of 1 W or more goes up; 5 W up to 6 W.
        {1000, true, 1000},
        {1001, true, 1005},
        {1004, true, 1005},
        {1002.5, true, 1005},
        {6, true, 5},
        {7, true, 10},
        {0, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.losses) + (c.fives ? " fives" : " tens"));
        // Just the function pointer is switched, since this test reads the load and builds no
        // remark. The air heats passed below are zero, so the load is the rounding of the losses
        // alone.
        world.project->rounding = c.fives ? &ОкруглитьДоПятёрок : &ОкруглитьВверхДоДесятков;
        auto rez = roomRez("Офис", c.losses, 0, 0, 0);
        total(*rez);
        EXPECT_EQ(rez->GetНагрузкаСО(), c.load);
    }
}

TEST_F(SumRezTest, GainsAndGivenLossesEnterTheLoad)
{
    // Floor gains count only for a room with this switch on. The given gain of 150 and the given
    // loss of 40 are taken from the room as well, and the total copies them into the result.
    room->uchetTeplopostPola = true;
    room->teplopostAdditional = 150;
    room->poteriAdditional = 40;
    world.project->normy = 1; // 21 W per m² of floor
    auto rez = roomRez("Офис", 1000, 0, 0, 0);

    total(*rez);

    // 10 m² × 21 = 210; 1000 − 210 − 150 + 40 = 680 → 690 (tens).
    EXPECT_DOUBLE_EQ(rez->GetТеплопоступленияПол(), 210.0);
    EXPECT_DOUBLE_EQ(rez->GetТеплопоступленияЗаданные(), 150.0);
    EXPECT_DOUBLE_EQ(rez->GetТеплопотериЗаданные(), 40.0);
    // No air was added here, so the figure shown is the given loss alone. In the rule table it is
    // the other way round: no given losses, just the air.
    EXPECT_DOUBLE_EQ(rez->GetДопПотери(), 40.0) << "the additional losses the results show";
    EXPECT_EQ(rez->GetТеплопоступления(), 360);
    // 680 is already a whole ten, yet the rounding up to tens moves it on to 690.
    EXPECT_EQ(rez->GetНагрузкаСО(), 690);
    EXPECT_EQ(rez->GetКоментарии(), U("1000,00 + 0,00 - 210 - 150 + 40"));
    EXPECT_EQ(world.protocol->lines,
        QStringList({U("Теплопоступления с площади пола 210"), U("Теплопоступления заданные 150"),
            U("Теплопотери заданные 40")}));

    // Other countries' norms take the project's own gains per m²: 10 × 12.5 = 125.
    world.project->normy = 0;
    world.project->s1m = 12.5;
    // The protocol goes on collecting lines, so the three from the first total would still be in
    // it. With the given gain and loss set to zero, no lines are expected for them, which leaves
    // the floor gain as the single entry.
    world.protocol->Clear();
    room->teplopostAdditional = 0;
    room->poteriAdditional = 0;
    auto other = roomRez("Офис", 1000, 0, 0, 0);
    total(*other);
    EXPECT_DOUBLE_EQ(other->GetТеплопоступленияПол(), 125.0);
    EXPECT_EQ(world.protocol->lines, QStringList {U("Теплопоступления с площади пола 125")});
}

TEST_F(SumRezTest, GainsAboveLossesLeaveOnlyTheRoundingOfTheRest)
{
    room->ploshPola = 20;
    room->uchetTeplopostPola = true;
    world.project->s1m = 10; // 200 W of gains
    // The loss of 150 W is smaller than the 200 W of floor gains, so the total writes both figures
    // to the protocol and the rest to be rounded is negative.
    auto tens = roomRez("Офис", 150, 0, 0, 0);
    total(*tens);
    EXPECT_EQ(world.protocol->lines,
        QStringList({U("Теплопоступления с площади пола 200"), U("Теплопоступления (200) больше теплопотерь 150")}));
    // Rounding of −200: nothing with tens, 5 W with fives.
    EXPECT_EQ(tens->GetНагрузкаСО(), 0);
    TZorvanSumRez sum;
    // The remark takes the rounding text from this project, so it has to be set before a remark
    // that ends in a total line.
    sum.ZorvanOd = world.project;
    sum.GetRemCalcRoom(*tens);
    EXPECT_EQ(tens->GetКоментарииРасчёта(),
        U("<BR>Теплопоступления <B>с площади пола</B>:  200 Вт Дополнительно <B>заданные</B> теплопоступления :  "
          "      0 Вт<BR>Теплопоступления превысили теплопотери"));
    EXPECT_EQ(tens->GetКоличествоСтрокКоментарииРасчёта(), 4);

    roundToFives();
    auto fives = roomRez("Офис", 150, 0, 0, 0);
    total(*fives);
    // With a load of 5 the remark closes with the total line. In the tens case above the load was
    // 0, and the remark ended with the sentence about gains instead.
    EXPECT_EQ(fives->GetНагрузкаСО(), 5);
    sum.GetRemCalcRoom(*fives);
    EXPECT_TRUE(fives->GetКоментарииРасчёта().endsWith(
        U("<BR><B>Итого потери :</B> 150,00 + 0,00 - 200  =<B> 5</B> Вт (округление до 5 Вт.)")));
}

TEST_F(SumRezTest, RoomRemarkCollectsItsLines)
{
    world.options.ЖилСравПотери = true;
    auto rez = roomRez("Жилая комната", 1000, 300, 500, 0);
    // The air volume and the air mass do not enter the sums here; they are set for the remark to
    // print. 12.5 kg/h is shown as 13, so the display rounds this half up, unlike the half-to-even
    // rounding of a room's gains.
    rez->SetКолВентилирВоздуха(150);
    rez->SetКолИнфильтрВоздуха(12.5);
    total(*rez);
    TZorvanSumRez sum;
    sum.ZorvanOd = world.project;
    sum.GetRemCalcRoom(*rez);

    // 1000 + 500 = 1500 → 1510 (tens). Lines: rule, ventilation, infiltration, total:
    // 1 + 4 + 1 = 6, shown as 6 − 6 div 3 = 4.
    EXPECT_EQ(rez->GetКоментарииРасчёта(),
        U("используем макс. потери тепла между: подогрев инфильтрующегося воздуха через неплотности "
          "<B>(300,00)</B> и на подогрев заданного вентилируемого объёма <B>(500,00)</B>"
          "<BR><B>Вентиляция :</B> Потери тепла на подогрев <B>заданного</B> объема воздуха ( "
          "150м<sup>3</sup>) = <B> 500</B> Вт"
          "<BR><B>Инфильтрация :</B> потери тепла на подогрев инфильтрующегося воздуха (G =<B>  13</B> "
          "кг/ч) через неплотности ограждений <B> =  300</B> Вт"
          "<BR><B>Итого потери :</B> 1000,00 + 500,00  =<B> 1510</B> Вт (округление до 10 Вт.)"));
    EXPECT_EQ(rez->GetКоличествоСтрокКоментарииРасчёта(), 4);

    // Infiltration without an air quantity and floor-area ventilation and given losses.
    auto other = roomRez("Офис", 100, 50, 0, 20);
    // This result does not go through total, so the load and the formula text that the total would
    // have stored are filled in by hand. GetRemCalcRoom prints them as they are and does not work
    // them out again.
    other->SetТеплопотериЗаданные(30);
    other->SetНагрузкаСО(200);
    other->SetКоментарии(U("100,00 + 70,00 + 30"));
    sum.GetRemCalcRoom(*other);
    EXPECT_EQ(other->GetКоментарииРасчёта(),
        U("<BR><B>Вентиляция :</B> потери тепла на обеспечение сан.норм, объём вентилируемого воздуха получен с "
          "площади пола = <B>  20</B> Вт"
          "<BR><B>Инфильтрация :</B> потери тепла на подогрев инфильтрующегося воздуха через неплотности "
          "ограждений <B> =  50</B> Вт"
          "<BR><B>Дополнительно указаны:</B> теплопотери<B>   30</B>"
          "<BR><B>Итого потери :</B> 100,00 + 70,00 + 30  =<B> 200</B> Вт (округление до 10 Вт.)"));
    // 1 + 4 + 1 = 6 → 4
    EXPECT_EQ(other->GetКоличествоСтрокКоментарииРасчёта(), 4);

    // No rounding option stored: the remark names the rounding up to tens that applies.
    world.project->roundingText.clear();
    // The result already carries the remark of the call before, so just the ending is compared.
    // The empty rounding text must not leave an empty pair of brackets behind, neither here nor in
    // the floor's remark below.
    sum.GetRemCalcRoom(*other);
    EXPECT_TRUE(other->GetКоментарииРасчёта().endsWith(U("Вт (округление до 10 Вт.)")));
    auto floor = std::make_shared<TFloorRez>();
    floor->SetНомер(U("1"));
    floor->SetНагрузкаСО(200);
    sum.GetRemCalcFloor(*floor);
    EXPECT_TRUE(floor->GetКоментарииРасчёта().endsWith(U("Вт (округление до 10 Вт.)")));
}

TEST_F(SumRezTest, RoomsAddIntoTheirFloorAndFloorsIntoTheBuilding)
{
    auto first = std::make_shared<TRoomRez>();
    first->SetДопПотери(1);
    first->SetРасчПотери(1500);
    first->SetТеплопоступленияПол(120.5);
    first->SetТеплопоступленияЗаданные(0);
    first->SetТеплопотериЗаданные(40);
    first->SetНагрузкаСО(1510);
    first->SetИнфильтрация(300);
    first->SetПотериБезИнфильтрации(1000);
    first->SetПлощадьПола(18);
    first->SetСуммаПлощадей(33.75);
    // Set on purpose to show that this part is not carried upwards: the floor, and later the
    // building, must still read 0 for it, although the room's total losses of 1500 are added.
    first->SetДопРасчПотери(500);
    auto second = std::make_shared<TRoomRez>();
    second->SetРасчПотери(500);
    second->SetТеплопоступленияПол(121.5);
    second->SetТеплопоступленияЗаданные(10);
    second->SetНагрузкаСО(500);
    second->SetПотериБезИнфильтрации(500);
    second->SetПлощадьПола(9);
    second->SetСуммаПлощадей(9);

    TZorvanSumRez sum;
    sum.ZorvanOd = world.project;
    auto floor = std::make_shared<TFloorRez>();
    floor->SetНомер(U("1"));
    sum.GetSumRoomRez(*floor, *first);
    sum.GetSumRoomRez(*floor, *second);

    EXPECT_DOUBLE_EQ(floor->GetДопПотери(), 1.0);
    EXPECT_DOUBLE_EQ(floor->GetРасчПотери(), 2000.0);
    EXPECT_DOUBLE_EQ(floor->GetТеплопоступленияПол(), 242.0);
    EXPECT_DOUBLE_EQ(floor->GetТеплопоступленияЗаданные(), 10.0);
    EXPECT_DOUBLE_EQ(floor->GetТеплопотериЗаданные(), 40.0);
    // 1510 + 500 = 2010. The loads were rounded room by room and are added as they stand; rounding
    // the sum up to tens once more would give 2020.
    EXPECT_EQ(floor->GetНагрузкаСО(), 2010);
    EXPECT_DOUBLE_EQ(floor->GetИнфильтрация(), 300.0);
    EXPECT_DOUBLE_EQ(floor->GetПотериБезИнфильтрации(), 1500.0);
    EXPECT_DOUBLE_EQ(floor->GetСуммаПлощадейПола(), 27.0);
    // Two areas are kept apart on a floor: the rooms' floor area, 18 + 9 = 27, and the area of
    // their enclosures, 33.75 + 9 = 42.75.
    EXPECT_DOUBLE_EQ(floor->GetСуммаПлощадейОграждений(), 42.75);
    EXPECT_DOUBLE_EQ(floor->GetДопРасчПотери(), 0.0);
    // The rooms' own gains, each rounded half to even: 120 + 132.
    EXPECT_EQ(floor->GetТеплопоступления(), 252);

    sum.GetRemCalcFloor(*floor);
    EXPECT_EQ(floor->GetКоментарииРасчёта(),
        U("<BR><B>Итого потери по этажу №1 :</B> <B> 2010</B> Вт (округление до 10 Вт.)"));
    // The start of 1 plus the single total line. The floor's remark names the floor by its number,
    // which is why the number was set before.
    EXPECT_EQ(floor->GetКоличествоСтрокКоментарииРасчёта(), 2);

    TZorvanRez building;
    sum.GetSumFloorRez(building, *floor);
    // The same floor is added twice and stands for two equal ones, so each sum must be exactly
    // double: 2 × 2010 = 4020 for the load, 2 × 252 = 504 for the gains. The building's floor area
    // comes from the floor's sum of room areas, 2 × 27 = 54.
    sum.GetSumFloorRez(building, *floor);
    EXPECT_DOUBLE_EQ(building.GetРасчПотери(), 4000.0);
    EXPECT_EQ(building.GetНагрузкаСО(), 4020);
    EXPECT_DOUBLE_EQ(building.GetТеплопотериЗаданные(), 80.0);
    EXPECT_DOUBLE_EQ(building.GetПлощадьПола(), 54.0);
    EXPECT_EQ(building.GetТеплопоступления(), 504);
    EXPECT_DOUBLE_EQ(building.GetДопРасчПотери(), 0.0);

    // A floor without a load gets no total line. The old text must still be wiped and the count
    // put back to 1, otherwise a repeated run would show the remark of the previous one.
    auto empty = std::make_shared<TFloorRez>();
    empty->SetКоментарииРасчёта(U("старое"));
    sum.GetRemCalcFloor(*empty);
    EXPECT_EQ(empty->GetКоментарииРасчёта(), QString());
    EXPECT_EQ(empty->GetКоличествоСтрокКоментарииРасчёта(), 1);
}

} // namespace
