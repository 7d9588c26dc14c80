// The construction table page on a two-room project: the edit rules with their
// thresholds and labels, the remark suggestions, the window-base hand-over, and the
// table's commands, each change marked, labelled on the undo stack and undoable.
#include <gtest/gtest.h>

#include "layers/layer_composition.h"
#include "model/constructions.h"
#include "model/editing.h"
#include "model/elements.h"
#include "model/project.h"
#include "shell/app_settings.h"
#include "shell/main_form_fixture.h"
#include "shell/pages/construction_table_page.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/temp_env.h"

using namespace zorvan;
using T = TConstructionTablePageLogic;

namespace {

// Runs the page against a real main form logic and project, with a fake view and with the dialogs
// replaced by lambdas that answer from the fixture's fields. A test sets those fields first, then
// calls the page and checks the project, the undo stack and the recorded messages.
class ConstructionTableTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        storage::InstallProjectTextCodec();
        TZorvanMainFormLogic::TServices services;
        services.appSettings = settings;
        logic = std::make_unique<TZorvanMainFormLogic>(view, services);
        logic->ПодготовитьФормуПослеСоздания(tempRoot.path() + "/Дом", logic->Project());

        // The wall gets a resistance of 1 and a length of 3 but no height, and the window gets no
        // sizes. The threshold and size tests count on exactly these values.
        TAllOgragKonstr* all = project().AllOgragKonstr();
        wall = TEditingZorvan::ДобавитьКонструкцию("Стена наружная", *all);
        wall->SetRo(1);
        wall->Dlina = 3;
        window = TEditingZorvan::ДобавитьКонструкцию("Окно ПВХ", *all);
        TEtaj* floor = project().ДобавитьЭтаж();
        for (int r = 0; r < 2; ++r) {
            TPomeshenie* room = floor->СоздатьПомещение();
            TOgragdenie* outside = room->ДобавитьОграждение(wall->nOgr, all);
            // The size of 5 differs from the wall's own length of 3 on purpose, so that applying
            // the table's sizes makes a visible change.
            outside->RazmerA = 5;
            outside->RazmerB = 2.7;
            outside->СоздатьПроем()->SetnOgr(window->nOgr);
        }

        // The cast assigns only the base part of the context from the main form logic. The page's
        // own members are filled in afterwards, one by one.
        TConstructionTablePageContext context;
        static_cast<TMainFormPageContext&>(context) = logic->PageContext();
        context.appSettings = settings.get();
        // Records what was asked for and appends the prepared names. An empty chosenNames plays
        // the part of a cancelled dialog, because the lambda then returns false.
        context.chooseNames = [this](QStringList& aNames, const QStringList& aKinds, bool aOne) {
            askedKinds = aKinds;
            askedOne = aOne;
            aNames += chosenNames;
            return !chosenNames.isEmpty();
        };
        // An empty optional stands for a window base closed without a choice; calculatedRo below
        // works the same way for a calculation without a result.
        context.chooseWindow = [this] { return chosenWindow; };
        context.buildingChanged = [this] { ++buildingChanges; };
        context.calculateLayers = [this](TLayersB&, const TOgragKonstr&) { return calculatedRo; };
        page = std::make_unique<T>(context);
        page->Refresh();
        // Clears the change mark after all set-up work, so a mark seen later comes from the test's
        // own action.
        logic->ChangAll = false;
    }
    // The page goes first because its context was taken from the main form logic. Both must be
    // gone before the base fixture cleans up its environment.
    void TearDown() override
    {
        page.reset();
        logic.reset();
        IsolatedEnvironment::TearDown();
    }

    // Asks the logic each time instead of keeping a pointer, so the helpers work on the project
    // that is current, also after an undo.
    TZorvan_Obj& project() { return *logic->Project(); }
    // Tests compare this count before and after an action: a change must add one step, and a
    // refused or cancelled action none.
    int steps() { return logic->ZorvanStateStack().Count(); }
    QString lastLabel() { return logic->ZorvanStateStack().LastState()->Name; }
    // Lists each enclosure of the first floor followed by its openings, since both are of the same
    // type. For the set-up this gives wall, opening, wall, opening.
    std::vector<TOgragdenie*> enclosures()
    {
        std::vector<TOgragdenie*> all;
        for (TPomeshenie* room : project().Этажи().front()->Помещения())
            for (TOgragdenie* e : room->Ограждения()) {
                all.push_back(e);
                for (TOgragdenie* o : e->Проемы())
                    all.push_back(o);
            }
        return all;
    }

    std::shared_ptr<TAPPZorvanSettingsImpl> settings = std::make_shared<TAPPZorvanSettingsImpl>();
    // Declared before the logic that is built with it. Members are destroyed in reverse order, so
    // the view outlives the logic even without TearDown.
    test::FakeView view;
    std::unique_ptr<TZorvanMainFormLogic> logic;
    std::unique_ptr<T> page;
    TOgragKonstr* wall = nullptr;
    TOgragKonstr* window = nullptr;
    QStringList chosenNames;
    QStringList askedKinds;
    bool askedOne = false;
    std::optional<TWindowBaseRow> chosenWindow;
    std::optional<double> calculatedRo;
    int buildingChanges = 0;
};

// The rules are tried in order and the first match decides. Hence the skylight's more specific
// rule must win over the general one, and a balcony door gets the window's remark while an outer
// door gets the entrance's.
TEST(ConstructionTableRules, RemarkSuggestionsTakeTheFirstRuleThatHolds)
{
    const struct {
        const char* name;
        const char* first;
        int count;
    } cases[] = {
        {"Стена наружная с окном", "Стена наружная", 1}, // the wall rule comes before the window rule
        {"окно двойное", "Окно, балконная дв.", 1},
        {"Дверь балконная", "Окно, балконная дв.", 1},
        {"Сплошное остекление", "Витраж", 1},
        {"Фонарь зенитный", "Фонарь зенитный", 1},
        {"Фонарь световой", "Фонарь", 1},
        {"Дверь наружная", "Входная дверь, ворота", 3},
        {"Ворота распашные", "Входная дверь, ворота", 3},
        {"Покрытие", "Эксплуатируемая кровля", 3},
        {"Перекрытие чердачное", "Эксплуатируемая кровля", 13},
        {"Стыки стеновых панелей", "Стыки стеновой панели", 1},
        {"Пол по грунту", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList suggestions = T::ПодсказкиПримечания(QString::fromUtf8(c.name));
        // Stops the test on a wrong count, so that first() is not called on an empty list. A null
        // expected text marks the case without suggestions.
        ASSERT_EQ(suggestions.size(), c.count);
        if (c.first) {
            EXPECT_EQ(suggestions.first(), QString::fromUtf8(c.first));
        }
    }
    // The attic floor shares its first suggestion with the plain covering, so the end of its
    // longer list is checked as well.
    EXPECT_EQ(T::ПодсказкиПримечания("Перекрытие чердачное").last(), "Перекр. теплого чердака");
}

// Both checks go by the name. A balcony door counts as window-like and an outer door does not; a
// floor slab may be calculated, but not once its name mentions a zone.
TEST(ConstructionTableRules, WindowLikeNamesAndCalculationRefusal)
{
    for (const char* name : {"Окно ПВХ", "фонарь", "Сплошное остекление", "Витраж", "Дверь балконная"})
        EXPECT_TRUE(T::ЭтоОкноПодобное(QString::fromUtf8(name))) << name;
    for (const char* name : {"Стена наружная", "Дверь наружная", "Перекрытие"})
        EXPECT_FALSE(T::ЭтоОкноПодобное(QString::fromUtf8(name))) << name;

    // A missing construction gets a text of its own, because there is no name to put into the
    // usual refusal.
    EXPECT_EQ(T::ОтказРасчетаТеплотех(nullptr), "Ошибка: Класс не создан");
    const struct {
        const char* name;
        bool allowed;
    } cases[] = {
        {"Стена наружная", true},
        {"Перекрытие над подвалом", true},
        {"Покрытие", true},
        {"Окно ПВХ", false}, // an opening
        {"Сплошное остекление", false}, // an opening and an enclosure
        {"Пол по грунту", false},
        {"Перекрытие Зона 1", false},
        {"Стыки стен", false},
    };
    for (const auto& c : cases) {
        // Only the name is set, so the decision cannot come from any other field.
        TOgragKonstr konstr;
        konstr.Name = QString::fromUtf8(c.name);
        const QString refusal = T::ОтказРасчетаТеплотех(&konstr);
        // An empty refusal means that the calculation is allowed.
        EXPECT_EQ(refusal.isEmpty(), c.allowed) << c.name;
        if (!c.allowed) {
            EXPECT_EQ(refusal, "Невозможно выполнить расчет для " + konstr.Name);
        }
    }
}

// Ru is shown with three decimals and the length with two, and a whole number such as 1 has no
// trailing zeros. The double nearest to 2.005 lies slightly below it, so plain rounding of the
// stored value would give 2,00 where 2,01 is expected.
TEST_F(ConstructionTableTest, FillsOneRowPerConstructionWithCommaNumbers)
{
    wall->Ru = 0.12345;
    wall->Dlina = 2.005;
    // The fields were changed directly and not through a cell, so the table is filled again before
    // its texts are read.
    page->FillConstructionTable();
    ASSERT_EQ(page->RowCount(), 2);
    EXPECT_EQ(page->Row(0), wall);
    EXPECT_EQ(page->CellText(0, T::colNumber), QString::number(wall->nOgr));
    EXPECT_EQ(page->CellText(0, T::colRo), "1");
    EXPECT_EQ(page->CellText(0, T::colRu), "0,123");
    EXPECT_EQ(page->CellText(0, T::colLength), "2,01");
    EXPECT_EQ(page->CellText(1, T::colName), "Окно ПВХ");
}

// An edit counts only when it differs enough from the stored value. From a length of 3, typing
// 3,04 is dropped and 3,06 is taken; from a Ro of 1, 1,0005 is dropped and 1.002 is taken. Dot and
// comma are both accepted, and the label repeats the text as typed.
TEST_F(ConstructionTableTest, NumberEditsKeepTheirThresholdsAndLabels)
{
    const struct {
        int column;
        const char* text;
        bool changes;
        const char* label;
    } cases[] = {
        {T::colRo, "1,0005", false, nullptr},
        {T::colRo, "1.002", true, "Ввод значения Ro 1.002 для \"Стена наружная\""},
        {T::colRu, "0,001", false, nullptr},
        {T::colRu, "0,5", true, "Ввод значения Ru 0,5 для \"Стена наружная\""},
        {T::colLength, "3,04", false, nullptr},
        {T::colLength, "3,06", true, "Ввод значения Длина 3,06 для \"Стена наружная\""},
        {T::colHeight, "0,05", false, nullptr},
        {T::colHeight, "2,8", true, "Ввод значения Высота 2,8 для \"Стена наружная\""},
        {T::colRo, "", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int before = steps();
        // Reset for each case, otherwise the mark left by an accepted edit would hide a wrong
        // result in the next one. The wall itself is not reset, so each case starts from the
        // values accepted before it.
        logic->ChangAll = false;
        EXPECT_EQ(page->SetCellText(0, c.column, QString::fromUtf8(c.text)), c.changes);
        EXPECT_EQ(steps(), before + (c.changes ? 1 : 0));
        EXPECT_EQ(logic->ChangAll, c.changes);
        if (c.changes) {
            EXPECT_EQ(lastLabel(), QString::fromUtf8(c.label));
        }
    }
    EXPECT_DOUBLE_EQ(wall->Ro(), 1.002);
    EXPECT_DOUBLE_EQ(wall->Ru, 0.5);
    EXPECT_DOUBLE_EQ(wall->Dlina, 3.06);
    EXPECT_DOUBLE_EQ(wall->Visota, 2.8);

    // Four edits were accepted, so four undos lead back to the start.
    logic->Undo();
    logic->Undo();
    logic->Undo();
    logic->Undo();
    // Looks the construction up in the project again instead of relying on the wall pointer after
    // an undo. The last case had already cleared the change mark, so the final check shows that
    // undoing does not set it.
    EXPECT_DOUBLE_EQ(project().AllOgragKonstr()->Items(0)->Ro(), 1);
    EXPECT_FALSE(logic->ChangAll);
}

// Covers text that is no number, a negative value, a value that is too large and one with two
// separators. Each is refused with its own balloon, four in all, and leaves the value, the undo
// stack and the change mark alone.
TEST_F(ConstructionTableTest, TextThatIsNoNumberOrOutOfRangeIsRefused)
{
    for (const char* text : {"abc", "-1", "10000000", "1,2,3"}) {
        EXPECT_FALSE(page->SetCellText(0, T::colRo, QString::fromUtf8(text))) << text;
        EXPECT_DOUBLE_EQ(wall->Ro(), 1) << text;
    }
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_EQ(view.balloons.size(), 4u);
}

// Enclosures refer to a construction by number, so one edit in the table reaches both rooms. The
// label of a rename carries the old name, while the remark edited afterwards is labelled with the
// new one.
TEST_F(ConstructionTableTest, RenameIsSharedByEveryEnclosureOfThatNumber)
{
    ASSERT_TRUE(page->SetCellText(0, T::colName, "Стена кирпичная"));
    EXPECT_EQ(lastLabel(), "Ввод наименование ограждения для Стена наружная");
    // Counting the matches keeps the loop from passing unnoticed when no enclosure has the wall's
    // number.
    int walls = 0;
    for (TOgragdenie* e : enclosures())
        if (e->nOgr() == wall->nOgr) {
            EXPECT_EQ(e->OgragKonstr()->Name, "Стена кирпичная");
            ++walls;
        }
    EXPECT_EQ(walls, 2);
    // Entering the name that is already there is no change and returns false.
    EXPECT_FALSE(page->SetCellText(0, T::colName, "Стена кирпичная"));

    ASSERT_TRUE(page->SetCellText(0, T::colRemark, "Стена наружная"));
    EXPECT_EQ(lastLabel(), "Ввод комментариев ограждения для Стена кирпичная");
    EXPECT_EQ(wall->Comment, "Стена наружная");
}

// The suggestions are on by default and come from the row's name. Switching the setting off
// empties the list at once, without a refresh of the page.
TEST_F(ConstructionTableTest, RemarkSuggestionsFollowTheSetting)
{
    EXPECT_EQ(page->ПодсказкиПримечанияСтроки(0), QStringList {"Стена наружная"});
    settings->SetФормироватьВыпадающийСписок(false);
    EXPECT_TRUE(page->ПодсказкиПримечанияСтроки(0).isEmpty());
}

TEST_F(ConstructionTableTest, WindowBaseHandsItsValuesToAWindowLikeRow)
{
    // A wall takes nothing from the window base.
    chosenWindow = TWindowBaseRow {"Двухкамерный", 0.55, 0.8, 0.9, 4.5};
    // A window is ready to be handed over, so the refusal can only come from the row itself.
    EXPECT_FALSE(page->ВзятьИзБазыОкон(0));

    // The row's numbers arrive in the order Ro, Tau, K, Vpr. The whole hand-over is labelled as an
    // edit of Ro, with the value written with a comma.
    ASSERT_TRUE(page->ВзятьИзБазыОкон(1));
    EXPECT_DOUBLE_EQ(window->Ro(), 0.55);
    EXPECT_DOUBLE_EQ(window->Tau, 0.8);
    EXPECT_DOUBLE_EQ(window->K, 0.9);
    EXPECT_DOUBLE_EQ(window->Vpr, 4.5);
    EXPECT_EQ(lastLabel(), "Ввод значения Ro 0,55 для \"Окно ПВХ\"");
    EXPECT_TRUE(logic->ChangAll);

    // An empty resistance in the base keeps the construction's own.
    chosenWindow = TWindowBaseRow {"Без данных", 0, 0.7, 0, 0};
    // A Ro of 0 does not overwrite the 0.55 taken before, yet the call succeeds because Tau still
    // changes from 0.8 to 0.7.
    ASSERT_TRUE(page->ВзятьИзБазыОкон(1));
    EXPECT_DOUBLE_EQ(window->Ro(), 0.55);
    EXPECT_DOUBLE_EQ(window->Tau, 0.7);

    // No window chosen: the call returns false and adds no undo step.
    chosenWindow.reset();
    const int before = steps();
    EXPECT_FALSE(page->ВзятьИзБазыОкон(1));
    EXPECT_EQ(steps(), before);
}

// Adding offers both kinds and allows several names, while renaming offers only the kind of the
// current row and asks for a single name.
TEST_F(ConstructionTableTest, AddTakesTheTickedNamesAndRenameTheKindsGroup)
{
    chosenNames = {"Покрытие", "Дверь наружная"};
    page->actAddOgrTaplPropertExecute();
    EXPECT_EQ(askedKinds, (QStringList {"ПРОЕМЫ", "Ограждения"}));
    EXPECT_FALSE(askedOne);
    // The two new rows follow the two existing ones, and the last one added, row 3, becomes
    // current.
    ASSERT_EQ(page->RowCount(), 4);
    EXPECT_EQ(page->CellText(3, T::colName), "Дверь наружная");
    EXPECT_EQ(page->CurrentRow(), 3);
    EXPECT_EQ(lastLabel(), "Добавление в табл. \"Характеристика ограждений\"");

    // A wall is renamed from the enclosures' group only.
    page->SetCurrentRow(0);
    chosenNames = {"Стена внутренняя"};
    page->actReplsOgrTablExecute();
    EXPECT_EQ(askedKinds, QStringList {"Ограждения"});
    EXPECT_TRUE(askedOne);
    // The same object is renamed in place, so the pointer kept by the fixture sees the new name.
    EXPECT_EQ(wall->Name, "Стена внутренняя");
    EXPECT_EQ(lastLabel(), "Замена в табл. \"Характеристика ограждений\"");

    // Cancelled: nothing changes.
    const int before = steps();
    // With no prepared names the dialog stub reports a cancel, and both commands must leave rows
    // and undo stack as they were.
    chosenNames.clear();
    page->actAddOgrTaplPropertExecute();
    page->actReplsOgrTablExecute();
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(page->RowCount(), 4);
}

// Without ticks the command falls back to the current row. It asks first, then removes the
// construction even though openings still use it.
TEST_F(ConstructionTableTest, DeleteTakesTheCurrentRowWhenNoneIsTicked)
{
    page->SetCurrentRow(1);
    // Queues the answer before the command runs, because the question is asked inside the call.
    // Here 100 leads to the deletion; the next test answers 0 and nothing is deleted.
    ui->taskAnswers.push_back({100, -1});
    page->actDelTablPropertExecute();
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_EQ(ui->taskRequests[0].content, "Удалить отмеченные ограждения? \n  -Окно ПВХ\n");
    EXPECT_EQ(ui->taskRequests[0].buttons, (QStringList {"Удалять", "Не удалять"}));
    EXPECT_EQ(ui->taskRequests[0].footer, "Замещения ограждений не происходит. см.Подробности");
    ASSERT_EQ(page->RowCount(), 1);
    EXPECT_EQ(page->Row(0), wall);
    EXPECT_EQ(lastLabel(), "Удаление в табл. \"Характеристика ограждений\"");
    EXPECT_TRUE(logic->ChangAll);
    // Enclosures lose their construction, so the page must report the building as changed; the
    // exact number of reports is left open.
    EXPECT_GT(buildingChanges, 0);
    // The openings lost their construction but keep their number.
    for (TOgragdenie* e : enclosures())
        if (e->nOgr() != wall->nOgr) {
            EXPECT_EQ(e->OgragKonstr(), nullptr);
        }

    // The last row stays.
    page->actDelTablPropertExecute();
    // The refusal comes before any question, so the number of requests stays at one.
    EXPECT_EQ(page->RowCount(), 1);
    EXPECT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_TRUE(view.messageLines.last().endsWith("Хотя бы одна строка должна быть в таблице\n  Замените ограждение "
                                                  "при необходимости. Удаление не произведено!"));
}

// The rows are the wall, the window and the added covering, with the first and the last ticked.
// The ticks must survive the declined question, since the second attempt deletes the same two rows
// without ticking them again.
TEST_F(ConstructionTableTest, DeleteTickedRowsAfterConfirmationOnly)
{
    chosenNames = {"Покрытие"};
    page->actAddOgrTaplPropertExecute();
    page->SetChecked(0, true);
    page->SetChecked(2, true);
    const int before = steps();
    ui->taskAnswers.push_back({0, -1});
    page->actDelTablPropertExecute();
    EXPECT_EQ(page->RowCount(), 3);
    EXPECT_EQ(steps(), before);
    // Listed from the last row up.
    EXPECT_EQ(ui->taskRequests.back().content, "Удалить отмеченные ограждения? \n  -Покрытие\n  -Стена наружная\n");

    ui->taskAnswers.push_back({100, -1});
    page->actDelTablPropertExecute();
    ASSERT_EQ(page->RowCount(), 1);
    EXPECT_EQ(page->Row(0), window);
    // The window moved up from row 1 to row 0. It was never ticked, so it must not inherit the
    // tick that the deleted wall had at this position.
    EXPECT_FALSE(page->Checked(0));
}

TEST_F(ConstructionTableTest, DeleteUnusedListsAndRemovesOnlyUnusedConstructions)
{
    // The set-up uses both constructions in the rooms, so there is nothing to delete: no question
    // is asked, only a message and a balloon appear, and no undo step is added.
    page->actDelOgrNoUseTablProptyExecute();
    EXPECT_TRUE(ui->taskRequests.empty());
    EXPECT_TRUE(view.messageLines.last().endsWith("Все ограждения используются, удалять нечего"));
    ASSERT_FALSE(view.balloons.empty());
    EXPECT_EQ(view.balloons.back().first, "Удаление");
    EXPECT_EQ(steps(), 0);

    chosenNames = {"Покрытие", "Дверь наружная"};
    page->actAddOgrTaplPropertExecute();
    const int before = steps();
    ui->taskAnswers.push_back({100, -1});
    page->actDelOgrNoUseTablProptyExecute();
    const auto& request = ui->taskRequests.back();
    EXPECT_EQ(request.content, "Удалить неиспользуемые ограждения? (2)");
    EXPECT_EQ(request.footer, "Количество удаляемых ограждений - 2. см.Подробности");
    EXPECT_EQ(request.expandedText, "Будут удалены:\n-Покрытие\n-Дверь наружная");
    // Two constructions are removed in one undo step, so a single undo is meant to cover the whole
    // command.
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastLabel(), "Удаление неиспользуемых ограждений в табл. \"Характеристика ограждений\"");
    ASSERT_EQ(page->RowCount(), 2);
    EXPECT_EQ(page->Row(0), wall);
    EXPECT_EQ(page->Row(1), window);
}

// A size of zero in the table means that the enclosure keeps its own. The wall has length 3 and no
// height, so RazmerA goes from 5 to 3 while RazmerB stays 2.7, and the result counts the two
// enclosures with that number.
TEST_F(ConstructionTableTest, ApplySizesCountsTheEnclosuresTouched)
{
    // The wall has a length only: the heights stay.
    page->SetCurrentRow(0);
    EXPECT_EQ(page->actReplsOgrTablPropertsExecute(), 2);
    for (TOgragdenie* e : enclosures())
        if (e->nOgr() == wall->nOgr) {
            EXPECT_DOUBLE_EQ(e->RazmerA, 3);
            EXPECT_DOUBLE_EQ(e->RazmerB, 2.7);
        }
    EXPECT_TRUE(view.messageLines.last().endsWith("Произведено замен: 2"));
    EXPECT_EQ(view.balloons.back().first, "Внимание!");
    EXPECT_EQ(lastLabel(), "Замена размеров ограждений по шаблону табл. \"Характеристика ограждений\"");
    EXPECT_TRUE(logic->ChangAll);

    // Without sizes nothing is touched.
    page->SetCurrentRow(1);
    // The window has neither length nor height, so the count is 0 although openings with its
    // number exist. The message is still written.
    EXPECT_EQ(page->actReplsOgrTablPropertsExecute(), 0);
    EXPECT_TRUE(view.messageLines.last().endsWith("Произведено замен: 0"));
}

TEST_F(ConstructionTableTest, LayerCalculationIsRefusedOrTakesTheResult)
{
    page->SetCurrentRow(1);
    // Refused by the row's name before any calculation, with the reason in the message line and a
    // balloon.
    EXPECT_FALSE(page->actCalcTeplteh());
    EXPECT_TRUE(view.messageLines.last().endsWith("Невозможно выполнить расчет для Окно ПВХ"));
    EXPECT_EQ(view.balloons.back().first, "Расчет доступен только для ограждений");

    page->SetCurrentRow(0);
    // The wall may be calculated, but an empty result must end the command without an undo step.
    calculatedRo.reset();
    EXPECT_FALSE(page->actCalcTeplteh());
    EXPECT_EQ(steps(), 0);

    // With a result the new resistance goes into the construction, and the change is marked and
    // labelled.
    calculatedRo = 3.2;
    EXPECT_TRUE(page->actCalcTeplteh());
    EXPECT_DOUBLE_EQ(wall->Ro(), 3.2);
    EXPECT_EQ(lastLabel(), "Редактирование списка ограждений в табл. \"Характеристика ограждений\"");
    EXPECT_TRUE(logic->ChangAll);
}

// Refreshing must keep the ticks and must not count as an edit, so neither the change mark nor the
// undo stack may move.
TEST_F(ConstructionTableTest, RefreshReadsOnlyAndMarksFollowTheirConstructions)
{
    page->SetChecked(1, true);
    page->Refresh();
    EXPECT_TRUE(page->Checked(1));
    EXPECT_FALSE(logic->ChangAll);
    EXPECT_EQ(steps(), 0);
    page->SetAllChecked(true);
    EXPECT_TRUE(page->Checked(0));
    page->SetAllChecked(false);
    EXPECT_FALSE(page->Checked(1));
}

TEST_F(ConstructionTableTest, ColumnWidthsRoundTripThroughTheSettingsStore)
{
    // Before anything is saved, each column reports 0, which stands for no stored width.
    EXPECT_EQ(T::ColumnWidths(), std::vector<int>(T::colCount, 0));
    // The first width is 0 as well, so the round trip also checks that a zero keeps its place in
    // the list.
    const std::vector<int> widths {0, 40, 250, 80, 80, 60, 60, 200};
    T::SaveColumnWidths(widths);
    EXPECT_EQ(T::ColumnWidths(), widths);
}

} // namespace
