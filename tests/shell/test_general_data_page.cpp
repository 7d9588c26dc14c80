// The general data page: the fill rules that repair a project (each told with its old
// and new value), the climate links with their index mapping through the climate texts
// and their refusals, the settlement choices beside the user's list (which showing a
// project never changes), the building characteristics with their labels, and the
// section grid; every change marked, labelled and undoable.
#include <gtest/gtest.h>

#include "climate/climate_record.h"
#include "climate/settlement_list.h"
#include "model/project.h"
#include "model/sections.h"
#include "platform/errors.h"
#include "shell/app_settings.h"
#include "shell/main_form_fixture.h"
#include "shell/pages/general_data_page.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/temp_env.h"

using namespace zorvan;
using G = TGeneralDataPageLogic;
using F = TGeneralDataPageLogic::TField;

namespace {

// Runs the page against a real main window logic with a fake view and a settlement list of two
// records. Edits go through the logic's undo stack, so the tests judge a change by the project's
// value, the step count, the last label and ChangAll together.
class GeneralDataTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        storage::InstallProjectTextCodec();
        TZorvanMainFormLogic::TServices services;
        services.appSettings = std::make_shared<TAPPZorvanSettingsImpl>();
        logic = std::make_unique<TZorvanMainFormLogic>(view, services);
        logic->ПодготовитьФормуПослеСоздания(tempRoot.path() + "/Дом", logic->Project());

        TFullKlimData* moscow = settlements.Add();
        moscow->НаселенныйПункт = "Москва";
        moscow->SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092, -25);
        moscow->БарометрическоеДавление = 990;
        TFullKlimData* omsk = settlements.Add();
        omsk->НаселенныйПункт = "Омск";
        omsk->SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092, -37);
        omsk->БарометрическоеДавление = 1000;
        omsk->SetПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8, 221);

        // A project as a file from elsewhere may bring it: nothing chosen yet.
        project().FullKlimData()->Assign(*moscow);
        // With the copied Москва record these values satisfy the rules that the repair test
        // breaks: the terrain is chosen, 12 is not below 1, 990 is not below 300, and there is one
        // section. A new fill rule needs a valid value here, or the sound project stops being
        // sound.
        project().SetTipMestnBtn(1);
        project().S_1m_pola = 12;
        project().ВысотаДоВытяжнойШахтыМаксимальная = 18;
        project().СекцияЗданияЛист()->Add()->Высота = 18;

        TGeneralDataPageContext context;
        // Assigns only the base part of the context, taken from the logic. It must come before the
        // fields set below, since it would overwrite one that belongs to the base.
        static_cast<TMainFormPageContext&>(context) = logic->PageContext();
        context.settlements = &settlements;
        // Counts the repair and still passes it to the logic, because the tests also read the
        // logic's own Repairs() list and message lines.
        context.repaired = [this](const TProjectRepair& aRepair) {
            ++marks;
            logic->RecordRepair(aRepair);
        };
        page = std::make_unique<G>(context);
        page->OnFilled = [this] { ++fills; };
        // Cleared last, after the preparation and the direct writes above, so that a true seen
        // later comes from the test's own actions.
        logic->ChangAll = false;
    }
    void TearDown() override
    {
        // The page works through a context obtained from the logic, and its repair callback uses
        // the logic too, so the page goes first.
        page.reset();
        logic.reset();
        IsolatedEnvironment::TearDown();
    }

    // Asks the logic for the project on each call instead of keeping a reference, so a check after
    // Undo reads the project the logic holds by then.
    TZorvan_Obj& project() { return *logic->Project(); }
    TFullKlimData& climate() { return *project().FullKlimData(); }
    int steps() { return logic->ZorvanStateStack().Count(); }
    // Dereferences the last state without a check, so it is meant for use after at least one step
    // has been made.
    QString lastLabel() { return logic->ZorvanStateStack().LastState()->Name; }

    test::FakeView view;
    std::unique_ptr<TZorvanMainFormLogic> logic;
    TKlimatDataList settlements;
    std::unique_ptr<G> page;
    int marks = 0;
    int fills = 0;
};

TEST_F(GeneralDataTest, FillingASoundProjectChangesNothing)
{
    page->Refresh();
    EXPECT_EQ(marks, 0);
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(settlements.Count(), 2);
    EXPECT_EQ(fills, 1);
}

TEST_F(GeneralDataTest, FillingRepairsTheProjectAndMarksItModified)
{
    // Each of the next five lines breaks one fill rule. They write to the model directly, past the
    // page, so no undo step is made before the repair.
    project().SetTipMestnBtn(0);
    project().S_1m_pola = 0.5;
    climate().БарометрическоеДавление = 250;
    climate().НаселенныйПункт.clear();
    project().СекцияЗданияЛист()->Clear();
    page->Refresh();

    // Terrain values start at 1, and 0 means not chosen. The repair picks 2, which the message
    // below names as type B.
    EXPECT_EQ(project().TipMestnBtn(), 2);
    EXPECT_DOUBLE_EQ(project().S_1m_pola, 10);
    EXPECT_EQ(climate().БарометрическоеДавление, 1013);
    EXPECT_EQ(page->ParamValue("bardavl"), "1013");
    EXPECT_EQ(page->ParamValue("gorValue"), "нет данных");
    ASSERT_EQ(page->SectionCount(), 1);
    EXPECT_DOUBLE_EQ(page->Section(0)->Высота, 18);
    EXPECT_TRUE(logic->ChangAll);
    // A repair is no step to undo.
    EXPECT_EQ(steps(), 0);

    // Each repair is one line telling what changed from what to what, and why.
    const QStringList expected = {
        "Исправлено «Тип местности»: не задан → B - гор. застройка и др. препятствия  до 10 м "
        "(без типа местности ветровое давление не рассчитать).",
        "Исправлено «Тепловой поток на 1 м² пола, Вт/м²»: 0,5 → 10 (значение меньше 1 не допускается).",
        "Исправлено «Секции здания»: нет ни одной → секция 1 высотой 18 м (у здания должна быть хотя бы одна секция).",
        "Исправлено «Место застройки»: не задано → нет данных.",
        "Исправлено «Барометрическое давление, гПа»: 250 → 1013 (значение меньше 300 не допускается).",
    };
    // Fatal on a different count, because the loop indexes the view's lines by the expected list.
    ASSERT_EQ(view.messageLines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(view.messageLines[i].endsWith("]  " + expected[i])) << view.messageLines[i].toStdString();
    // Repairs are kept in the order of the messages above, so index 1 is the heat flow. Its values
    // are stored as display text with a decimal comma.
    ASSERT_EQ(logic->Repairs().size(), 5u);
    EXPECT_EQ(logic->Repairs()[1].before, "0,5");
    EXPECT_EQ(logic->Repairs()[1].after, "10");

    // Shown again, the repaired project needs nothing more.
    page->Refresh();
    // The first fill wrote 10, 1013 and the other accepted values back into the project, so the
    // second finds nothing to repair and the count stays at 5.
    EXPECT_EQ(logic->Repairs().size(), 5u);
}

// Clear applies the same correction, 0.5 to 10, but does not call the repaired callback. That is
// why marks stays 0 and the project is not flagged as modified.
TEST_F(GeneralDataTest, ANewProjectIsRepairedWithoutTheMark)
{
    project().S_1m_pola = 0.5;
    page->Clear();
    EXPECT_DOUBLE_EQ(project().S_1m_pola, 10);
    EXPECT_EQ(marks, 0);
    EXPECT_FALSE(logic->ChangAll);
}

TEST_F(GeneralDataTest, AProjectsOwnSettlementIsShownBesideTheListNeverAddedToIt)
{
    // The project's record is the listed one: one choice, the listed one.
    page->Refresh();
    EXPECT_EQ(page->ParamChoices("gorValue"), (QStringList {"Москва", "Омск"}));
    EXPECT_EQ(page->ParamChoice("gorValue"), "Москва");

    // Same name, another design temperature: the project's own, told apart.
    climate().SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092, -28);
    page->Refresh();
    // Filled twice on purpose: a page that added the project's record to the list on showing would
    // leave more than the two entries checked next.
    page->Refresh();
    EXPECT_EQ(settlements.Count(), 2);
    EXPECT_FALSE(logic->ChangAll);
    // The project has -28 where the listed Москва has -25, so the records differ under one name
    // and the project's gets a suffix. It stands after the sorted list, not beside its namesake.
    EXPECT_EQ(page->ParamChoices("gorValue"), (QStringList {"Москва", "Омск", "Москва (из проекта)"}));
    EXPECT_EQ(page->ParamChoice("gorValue"), "Москва (из проекта)");
    EXPECT_EQ(page->ParamValue("gorValue"), "Москва") << "the report prints the name";
    // Chosen again, the project's own changes nothing; the listed one of that name is taken.
    EXPECT_FALSE(page->SetParam("gorValue", "Москва (из проекта)"));
    EXPECT_EQ(steps(), 0);
    // The source line an earlier pick wrote goes with it (the list names no source); the
    // user's line stays, and the change is one step with the pick.
    climate().Коментарии = "по СП 131.13330.2020, «Тверь»\nпо заданию заказчика";
    ASSERT_TRUE(page->SetParam("gorValue", "Москва"));
    EXPECT_EQ(climate().Коментарии, "по заданию заказчика");
    EXPECT_EQ(climate().ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092), -25);
    EXPECT_EQ(page->ParamChoices("gorValue"), (QStringList {"Москва", "Омск"}));
    // One Undo brings back both the record and the removed source line, which shows that they were
    // changed within a single step.
    logic->Undo();
    EXPECT_EQ(page->ParamChoice("gorValue"), "Москва (из проекта)");
    EXPECT_EQ(climate().Коментарии, "по СП 131.13330.2020, «Тверь»\nпо заданию заказчика");

    // A name alone in the list is shown as it is.
    climate().НаселенныйПункт = "Тверь";
    // No Refresh is needed here: the choices are worked out from the project and the list at the
    // time of the call.
    EXPECT_EQ(page->ParamChoices("gorValue"), (QStringList {"Москва", "Омск", "Тверь"}));

    // Listed settlements of one name: by their five-day temperature, else by their place.
    TFullKlimData* omsk2 = settlements.Add();
    omsk2->Assign(*settlements.Items()[1]);
    omsk2->SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092, -40);
    // Two listed records share a name, but -37 and -40 differ, so the temperature is enough to
    // tell them apart.
    EXPECT_EQ(page->ParamChoices("gorValue"),
        (QStringList {"Москва", "Омск (пятидневка 0,92: -37 °С)", "Омск (пятидневка 0,92: -40 °С)", "Тверь"}));
    ASSERT_TRUE(page->SetParam("gorValue", "Омск (пятидневка 0,92: -40 °С)"));
    EXPECT_EQ(climate().ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092), -40);
    // The pick copied the -40 record into the project, which now equals a listed one, so no
    // separate project entry is offered.
    EXPECT_EQ(page->ParamChoice("gorValue"), "Омск (пятидневка 0,92: -40 °С)");
    omsk2->SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092, -37);
    // With both listed records at -37 the temperature no longer separates them, and their places
    // in the list, 2 and 3, are used. The project kept its copied -40, matches neither, and so
    // appears as its own entry again.
    EXPECT_EQ(page->ParamChoices("gorValue"),
        (QStringList {"Москва", "Омск (2-й в списке)", "Омск (3-й в списке)", "Омск (из проекта)"}));
    EXPECT_EQ(settlements.Count(), 3);
}

// The settlements are offered by name, whatever the list's order (by region): the start of
// a name typed finds it, a name that begins a longer one first.
TEST_F(GeneralDataTest, SettlementsAreOfferedByName)
{
    // Added out of alphabetical order, so the sorted result cannot come from the list's own order.
    for (const char* name : {"Екатерино-Никольское", "Ёлкино", "Екатеринбург", "Абакан", "Екатеринославка"})
        settlements.Add()->НаселенныйПункт = QString::fromUtf8(name);
    // Ё sorts as a neighbour of Е. A plain comparison of character codes would put Ёлкино (U+0401)
    // ahead of Абакан (U+0410).
    EXPECT_EQ(page->ParamChoices("gorValue"),
        (QStringList {
            "Абакан", "Екатеринбург", "Екатерино-Никольское", "Екатеринославка", "Ёлкино", "Москва", "Омск"}));
    // The first choice that begins with what is typed, as a drop-down list's search takes it.
    const QStringList choices = page->ParamChoices("gorValue");
    // Imitates the search of a drop-down list: the first match in list order wins, ignoring case,
    // and an empty string means no match.
    const auto typed = [&choices](const QString& aStart) {
        for (const QString& choice : choices)
            if (choice.startsWith(aStart, Qt::CaseInsensitive))
                return choice;
        return QString();
    };
    // Three names begin this way, so the result depends on the order alone. The longer start on
    // the next line rules out Екатеринбург and leaves two.
    EXPECT_EQ(typed("Екатер"), "Екатеринбург");
    EXPECT_EQ(typed("екатерино"), "Екатерино-Никольское");
    ASSERT_TRUE(page->SetParam("gorValue", "Екатеринбург"));
    EXPECT_EQ(climate().НаселенныйПункт, "Екатеринбург");
}

TEST_F(GeneralDataTest, ListLinksMapThroughTheClimateTexts)
{
    EXPECT_EQ(page->ParamChoices("ObespValue"), (QStringList {"0,92", "0,98"}));
    EXPECT_EQ(page->ParamChoices("tOtopPerValue"),
        (QStringList {"tn меньше или = 10°C", "tn меньше или = 8°C", "tn меньше или = 0°C"}));
    EXPECT_EQ(page->ParamChoices("gorValue"), (QStringList {"Москва", "Омск"}));
    // A link that takes a typed number offers no choices.
    EXPECT_TRUE(page->ParamChoices("bardavl").isEmpty());

    ASSERT_TRUE(page->SetParam("ObespValue", "0,98"));
    EXPECT_EQ(project().ОбеспеченностьIndx, TKlObespechIndex::klОбесп098);
    EXPECT_EQ(page->ParamValue("ObespValue"), "0,98");
    // Moves to 10°C and then to 8°C, so the second call is a real change whatever the project
    // started with. SetParam returns false for a value already set.
    ASSERT_TRUE(page->SetParam("tOtopPerValue", "tn меньше или = 10°C"));
    EXPECT_EQ(project().ТемператураОтопительПериодаIndx, TKlTempProdolOtopPerIndex::klt10);
    ASSERT_TRUE(page->SetParam("tOtopPerValue", "tn меньше или = 8°C"));
    EXPECT_EQ(project().ТемператураОтопительПериодаIndx, TKlTempProdolOtopPerIndex::klt8);
    EXPECT_EQ(page->ParamValue("tOtopPerValue"), "tn меньше или = 8°C");
    EXPECT_EQ(lastLabel(), "Изменение - климатических данных");
    // The value shown again is no change; edits of one label in a row are one step.
    EXPECT_FALSE(page->SetParam("ObespValue", "0,98"));
    // Three accepted edits under one label were merged into one step, and the refused repeat added
    // none.
    EXPECT_EQ(steps(), 1);
}

TEST_F(GeneralDataTest, EveryNumberLinkWritesItsProperty)
{
    using P = TKlTempProdolOtopPerIndex;
    // Bound once for the getters in the table. After the Undo at the end the test calls climate()
    // again instead of using this reference.
    TFullKlimData& r = climate();
    // Each row gives the text typed, a getter run after the edit, the number expected and the text
    // shown back. Both point and comma are read as the decimal sign, while the comma is shown.
    const struct {
        const char* link;
        const char* text;
        std::function<double()> value;
        double expected;
        const char* shown;
    } cases[] = {
        {"bardavl", "1005", [&] { return r.БарометрическоеДавление; }, 1005, "1005"},
        {"skorvetra", "4.5", [&] { return r.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь; }, 4.5, "4,5"},
        {"otopper0", "150", [&] { return r.ПродолжительностьПериода(P::klt0); }, 150, "150"},
        {"otopper8", "214", [&] { return r.ПродолжительностьПериода(P::klt8); }, 214, "214"},
        {"otopper10", "231", [&] { return r.ПродолжительностьПериода(P::klt10); }, 231, "231"},
        {"otnvlazim", "84",
            [&] { return r.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца; }, 84, "84"},
        {"otnvlalet", "55", [&] { return r.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца; }, 55,
            "55"},
        {"t092", "-26", [&] { return r.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092); },
            -26, "-26"},
        {"t098", "-29", [&] { return r.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп098); },
            -29, "-29"},
        {"tempLet", "23", [&] { return r.ЛетоТемператураВоздухаОбеспеченностью099; }, 23, "23"},
        {"tempOtpPer0", "-4,5", [&] { return r.ТемператураОтопитПериода(P::klt0); }, -4.5, "-4,5"},
        {"tempOtpPer8", "-2.25", [&] { return r.ТемператураОтопитПериода(P::klt8); }, -2.25, "-2,25"},
        {"tempOtpPer10", "-1", [&] { return r.ТемператураОтопитПериода(P::klt10); }, -1, "-1"},
        // Shown as a user writes them: no leading zero, no trailing one.
        {"skorvetra", "0", [&] { return r.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь; }, 0, "0"},
        {"skorvetra", "3,8", [&] { return r.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь; }, 3.8, "3,8"},
        {"tempOtpPer0", "-5,9", [&] { return r.ТемператураОтопитПериода(P::klt0); }, -5.9, "-5,9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // SetParam must report a change, so a row that uses a link again needs a value other than
        // the one left by the earlier row: skorvetra goes 4.5, 0, 3.8.
        ASSERT_TRUE(page->SetParam(c.link, c.text));
        // The tolerance leaves room for single precision: a float holds values such as 3.8 or -5.9
        // to within about 0.00000024.
        EXPECT_NEAR(c.value(), c.expected, 1e-6);
        EXPECT_EQ(page->ParamValue(c.link), QString::fromUtf8(c.shown));
        // Climate edits in a row are one step of one label.
        EXPECT_EQ(steps(), 1);
        EXPECT_EQ(lastLabel(), "Изменение - климатических данных");
    }
    EXPECT_TRUE(logic->ChangAll);
    logic->Undo();
    // A single Undo takes back the whole table, because its edits share one step. The pressure
    // returns to the 990 set in SetUp, and the modified flag falls with it.
    EXPECT_NEAR(climate().ТемператураОтопитПериода(P::klt10), 0, 1e-6);
    EXPECT_EQ(climate().БарометрическоеДавление, 990);
    EXPECT_FALSE(logic->ChangAll);
}

TEST_F(GeneralDataTest, TextThatIsNoNumberIsRefusedBeforeAnyStep)
{
    // These links take whole numbers, so "1,5" is refused just like "abc" and an empty text,
    // although skorvetra accepts a fraction.
    for (const char* link : {"bardavl", "otopper8", "t092"})
        for (const char* text : {"abc", "1,5", ""}) {
            EXPECT_FALSE(page->SetParam(link, text)) << link << text;
        }
    EXPECT_FALSE(page->SetParam("skorvetra", "быстро"));
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_EQ(climate().БарометрическоеДавление, 990);
    // A refusal is told to the user by a balloon, not by an exception.
    EXPECT_FALSE(view.balloons.empty());

    // The summer temperature takes 22 for a text that is no number.
    ASSERT_TRUE(page->SetParam("tempLet", "жарко"));
    EXPECT_FLOAT_EQ(climate().ЛетоТемператураВоздухаОбеспеченностью099, 22);
}

TEST_F(GeneralDataTest, PressureBelow300IsShownAndStoredAs1013)
{
    // 100 is a valid number, so the edit is accepted and counts as a change, but the value is
    // replaced under the same limit of 300 that the fill uses.
    ASSERT_TRUE(page->SetParam("bardavl", "100"));
    EXPECT_EQ(climate().БарометрическоеДавление, 1013);
    EXPECT_EQ(page->ParamValue("bardavl"), "1013");
}

TEST_F(GeneralDataTest, ChoosingASettlementCopiesItsRecord)
{
    ASSERT_TRUE(page->SetParam("gorValue", "Омск"));
    EXPECT_EQ(climate().НаселенныйПункт, "Омск");
    // 221 was set only on the Омск record, so finding it here shows that the pick carries over
    // more than the name.
    EXPECT_EQ(climate().ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8), 221);
    EXPECT_EQ(lastLabel(), "Изменение - климатических данных");
    EXPECT_TRUE(logic->ChangAll);

    // Unknown (case matters): the message, and no empty step left on the stack.
    const int before = steps();
    // Written as try and catch because the message text is checked as well as the type. FAIL
    // covers the case where nothing is thrown.
    try {
        page->SetParam("gorValue", "омск");
        FAIL() << "no exception";
    } catch (const zorvan::Exception& e) {
        EXPECT_EQ(e.message(), "Нет данных о месте застройки, ошибка загрузки базы климатологии");
    }
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(climate().НаселенныйПункт, "Омск");

    // One Undo reaches the pick of Омск directly, which it could not do if the failed pick had
    // left a step above it.
    logic->Undo();
    EXPECT_EQ(climate().НаселенныйПункт, "Москва");
}

TEST_F(GeneralDataTest, BuildingCharacteristicsCarryTheirLabels)
{
    // The labels are compared exactly, down to the trailing space of the standard project label,
    // so they must follow the page's texts to the letter.
    const struct {
        F field;
        QVariant value;
        const char* label;
    } cases[] = {
        {F::VisZdan, 15.5, "Изменение строительной высоты здание"},
        {F::VisCher, QString("17,5"), "Изменение Высоты до вытяжной шахты"},
        {F::Pol, -0.5, "Изменение Расстояния от чистого пола до поверхности земли"},
        {F::TipovPr, true, "Изменение - Типовой проект "},
        {F::S_1m_pola, 20.5, "Изменение - Тепловой поток"},
        {F::HeightPer, 220, "Изменение - Толщина перекрытия"},
        {F::SNiP, 1, "Изменение - Применяемые нормы"},
        {F::Adress, QString("ул. Ленина, 1"), "Изменение - Адрес Застройки"},
        {F::TipMestn, 3, "Изменение Типа местности"},
    };
    int expectedSteps = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(page->SetValue(c.field, c.value));
        // Unlike the climate links, each field here has a label of its own, so consecutive edits
        // do not merge and the nine rows give nine steps.
        EXPECT_EQ(steps(), ++expectedSteps);
        EXPECT_EQ(lastLabel(), QString::fromUtf8(c.label));
        // The same value again is no change.
        EXPECT_FALSE(page->SetValue(c.field, c.value));
    }
    EXPECT_DOUBLE_EQ(project().ВысотаЗданияСтроительная(), 15.5);
    EXPECT_DOUBLE_EQ(project().ВысотаДоВытяжнойШахтыМаксимальная, 17.5);
    EXPECT_DOUBLE_EQ(project().ОтметкаПола1этажа, -0.5);
    EXPECT_TRUE(project().ТиповойПроект);
    EXPECT_EQ(project().ТолщинаПерекрытия, 220);
    EXPECT_EQ(project().НормыСтраны, 1);
    EXPECT_EQ(project().АдресЗастройки, "ул. Ленина, 1");
    EXPECT_EQ(project().TipMestnBtn(), 3);
    EXPECT_TRUE(G::TerrainCaptions()[2].startsWith(QChar(0x0421))); // Cyrillic С

    // Out of range, or no number: refused before any step.
    EXPECT_FALSE(page->SetValue(F::S_1m_pola, 60));
    EXPECT_FALSE(page->SetValue(F::VisZdan, 0));
    EXPECT_FALSE(page->SetValue(F::TipMestn, 4));
    EXPECT_FALSE(page->SetValue(F::HeightPer, 10.5));
    EXPECT_FALSE(page->SetValue(F::VisCher, QString("высоко")));
    EXPECT_EQ(steps(), expectedSteps);
}

TEST_F(GeneralDataTest, SectionsAreEditedAddedAndDeletedAsSteps)
{
    page->Refresh();
    ASSERT_EQ(page->SectionCount(), 1);
    // Column 1 is the height and keeps one decimal, so 18 reads "18,0", whereas the climate links
    // drop trailing zeros.
    EXPECT_EQ(page->SectionText(0, 1), "18,0");

    page->actAddSetkExecute();
    ASSERT_EQ(page->SectionCount(), 2);
    EXPECT_DOUBLE_EQ(page->Section(1)->Высота, 21);
    EXPECT_EQ(page->Section(1)->Номер, 2);
    EXPECT_EQ(lastLabel(), "Изменение - Добавление секции здания");

    // Columns 0, 1 and 2 are the number, the height and the note. The new section had number 2, so
    // 5 is a change that the deletion below can recognise.
    ASSERT_TRUE(page->SetSectionText(1, 0, "5"));
    ASSERT_TRUE(page->SetSectionText(1, 1, "24.5"));
    ASSERT_TRUE(page->SetSectionText(1, 2, "Угловая"));
    EXPECT_EQ(page->Section(1)->Номер, 5);
    EXPECT_DOUBLE_EQ(page->Section(1)->Высота, 24.5);
    EXPECT_EQ(page->Section(1)->Примечание, "Угловая");
    EXPECT_EQ(lastLabel(), "Изменение - Секции здания");

    const int before = steps();
    // A section number must be whole and above 0, and a height of 0.5 is too low. The refusals
    // leave the step count as it was.
    EXPECT_FALSE(page->SetSectionText(1, 0, "0"));
    EXPECT_FALSE(page->SetSectionText(1, 0, "2,5"));
    EXPECT_FALSE(page->SetSectionText(1, 1, "0,5"));
    EXPECT_EQ(steps(), before);

    page->SetCurrentSection(0);
    page->actDelSetkExecute();
    ASSERT_EQ(page->SectionCount(), 1);
    // Deletion takes the current row, index 0. The former second section moves up and keeps its
    // number 5, since the rest are not renumbered.
    EXPECT_EQ(page->Section(0)->Номер, 5);
    EXPECT_EQ(lastLabel(), "Изменение - Удаление секции здания");

    logic->Undo();
    EXPECT_EQ(project().СекцияЗданияЛист()->Count(), 2);
}

TEST_F(GeneralDataTest, ClimateWindowLinksWaitForTheirWindows)
{
    // The fixture sets no callback for opening the climate database, and the page then reports its
    // window links as unavailable.
    EXPECT_FALSE(page->ClimateDatabaseAvailable());
    EXPECT_FALSE(page->SettlementListAvailable());
    EXPECT_TRUE(G::ClimateDatabaseHint().startsWith("Недоступно: "));
    page->OpenClimateDatabase(); // nothing happens, nothing fails
    EXPECT_EQ(steps(), 0);
}

TEST_F(GeneralDataTest, ASettlementPickedFromTheDatabaseJoinsTheUsersList)
{
    TGeneralDataPageContext context;
    static_cast<TMainFormPageContext&>(context) = logic->PageContext();
    context.settlements = &settlements;
    bool pick = false;
    // Stands in for the database window: false means cancelled, true means the project's climate
    // record has been rewritten. It reads pick by reference, so one page can be tried both ways.
    context.openClimateDatabase = [&] {
        if (!pick)
            return false;
        // Announced before the two writes, since an undo step has to hold the state from before
        // the change.
        logic->ProjectChanging("Изменение - климатических данных");
        climate().НаселенныйПункт = "Тверь";
        climate().SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092, -29);
        return true;
    };
    G withDatabase(context);
    withDatabase.OpenClimateDatabase(); // cancelled: the list stays
    EXPECT_EQ(settlements.Count(), 2);
    pick = true;
    withDatabase.OpenClimateDatabase();
    // The callback touched only the project, so the third entry was added by the page after it
    // returned true.
    ASSERT_EQ(settlements.Count(), 3);
    EXPECT_EQ(settlements.Items().back()->НаселенныйПункт, "Тверь");
    // Тверь is offered once and without a suffix, because the project's record now equals the one
    // that joined the list.
    EXPECT_EQ(withDatabase.ParamChoices("gorValue"), (QStringList {"Москва", "Омск", "Тверь"}));
}

} // namespace
