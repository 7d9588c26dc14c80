/*
 * Builds the command set of the main window: each entry joins the texts of an action with a
 * closure that runs it and, where one is given, a rule that tells whether it is enabled just now.
 * The closures hold no logic of their own beyond finding the right page or service and passing the
 * call to the form logic, the window host or a free function. One fill routine serves two uses:
 * with a logic and a host it gives working commands, with null pointers a shared table of texts.
 * The menu layout is a separate table that refers to the commands by name, so a name has to be the
 * same in both places.
 */
#include "shell/main_form_commands.h"

#include <memory>

#include "climate/settlement_list.h"
#include "model/building_tree.h"
#include "model/paths.h"
#include "shell/air_exchange.h"
#include "shell/dravex_binding.h"
#include "shell/main_form_logic.h"
#include "shell/pages/construction_table_page.h"
#include "shell/pages/general_data_page.h"
#include "shell/pages/room_grid_page.h"
#include "shell/parameters_logic.h"
#include "shell/passport_command.h"
#include "shell/room_tools.h"
#include "shell/start_menu.h"

using namespace Qt::StringLiterals;

namespace {

// What a command waits for, by the part of the window still to be built.
const QString kAwaitsLayersWindow = u"нет окна теплотехнического расчёта конструкции"_s;
// The first line repeats the declared hint of DelPomOgrTablAct and the second adds the reason it
// is disabled, so a change to that hint belongs here as well.
const QString kNoGridRow = u"Удалить из таблицы выбранную строку\nНедоступно: выберите в таблице строку помещения "
                           u"или ограждения"_s;

// The page of that class the window registered; nullptr while there is none.
template <class TPage> TPage* PageOf(TZorvanMainFormLogic* aLogic)
{
    // The pages are searched in the order they were registered and the first match wins.
    // RegisterPage refuses a repeated page or name, but not a second page of the same class. The
    // search runs on each call, so a page registered after the commands were filled is still
    // found.
    for (IMainFormPage* page : aLogic->Pages())
        if (auto* found = dynamic_cast<TPage*>(page))
            return found;
    return nullptr;
}

// The declared texts of a command.
struct TCommandTexts {
    // The calls below fill these fields by position. Five of them are strings in a row, so two
    // swapped texts, such as a caption and a hint, still compile.
    QString name;
    QString category;
    QString caption;
    QString hint;
    QString shortcut;
    bool disabledAtStart;
    // Stated apart from the closure because the table of texts drops the closures; this flag is
    // what still tells there which commands have an action.
    bool hasHandler;
};

} // namespace

// The closures keep the raw pointers aLogic and aHost, so both objects must live as long as a
// command of this registry can be run or asked for its state.
void FillMainFormCommands(TCommandRegistry& aRegistry, TZorvanMainFormLogic* aLogic, IMainFormCommandHost* aHost)
{
    TZorvanMainFormLogic* const L = aLogic;
    IMainFormCommandHost* const H = aHost;
    // Both pointers are needed: with just one of them the commands are filled as texts only. As
    // the closures below are created even when the pointers are null, L and H may be dereferenced
    // inside a lambda body but not directly in this function.
    const bool bound = L && H;
    // One command: its texts, what it does (nothing while unbound) and its rule.
    const auto add = [&](TCommandTexts aTexts, std::function<void()> aRun = {},
                         std::function<TCommandState()> aRule = {}, const QString& aAwaits = {}) {
        TMainFormCommand command;
        command.name = aTexts.name;
        command.category = aTexts.category;
        command.caption = aTexts.caption;
        command.hint = aTexts.hint;
        command.shortcut = aTexts.shortcut;
        command.disabledAtStart = aTexts.disabledAtStart;
        command.hasHandler = aTexts.hasHandler;
        // Unbound, the closures are dropped here, and with them the null pointers they captured.
        // The texts, the flags and the awaited part are stored either way.
        if (bound) {
            command.run = std::move(aRun);
            command.rule = std::move(aRule);
        }
        command.awaits = aAwaits;
        aRegistry.Add(std::move(command));
    };
    const auto selection = [L] { return TCommandState {L->TreePage().HasSelection(), QString(), QString()}; };
    // A command of a page: runs on the page, enabled while the window has that page.
    const auto onGeneral = [L](void (TGeneralDataPageLogic::*aRun)()) {
        // The inner lambda captures by value, since the helper and its parameter are gone by the
        // time the command runs. The page is looked up at that moment, and without it the command
        // does nothing.
        return [L, aRun] {
            if (auto* page = PageOf<TGeneralDataPageLogic>(L))
                (page->*aRun)();
        };
    };
    // The parameter is auto so that methods with different return types fit, and the cast to void
    // discards what they return. Each method passed here must be callable without arguments.
    const auto onTable = [L](auto aRun) {
        return [L, aRun] {
            if (auto* page = PageOf<TConstructionTablePageLogic>(L))
                (void)(page->*aRun)();
        };
    };
    // The rule makes the same lookup as the action of onGeneral, so the command is enabled exactly
    // when the action would find its page.
    const auto hasGeneral = [L] {
        return TCommandState {PageOf<TGeneralDataPageLogic>(L) != nullptr, QString(), QString()};
    };
    const auto hasTable = [L] {
        return TCommandState {PageOf<TConstructionTablePageLogic>(L) != nullptr, QString(), QString()};
    };

    add({u"actRashTeplopot"_s, u"Расчеты"_s, u"Расчет теплопотерь"_s, u""_s, u"F9"_s, false, true},
        [L] { L->actRashTeplopotExecute(); });
    add({u"NewAct1"_s, u"Файл"_s, u"Новый"_s, u"Создать новый объект"_s, u""_s, false, true},
        [L] { L->NewActExecute(); });
    add({u"OpenAct1"_s, u"Файл"_s, u"Открыть"_s, u""_s, u"Ctrl+F11"_s, false, true}, [L] { L->OpenActExecute(); });
    add({u"ReOpenAct"_s, u"Файл"_s, u"Ранее открытые"_s, u""_s, u""_s, false, true}, [L] { L->ReOpenActExecute(); });
    // SavActExecute returns false when no file was chosen in the dialog. Nothing follows the save
    // here, so the answer is dropped; an exception raised while saving passes on to the caller of
    // the command.
    add({u"SavAct"_s, u"Файл"_s, u"Сохранить"_s, u""_s, u"Ctrl+S"_s, false, true}, [L] { L->SavActExecute(); });
    add({u"SavAsAct"_s, u"Файл"_s, u"Сохранить как..."_s, u""_s, u""_s, false, true}, [L] { L->SavAsActExecute(); });
    add({u"ExtAct"_s, u"Файл"_s, u"Выход"_s, u"Выход, завершить работу с программой"_s, u""_s, false, true},
        [H] { H->CloseWindow(); });
    // Help and the about box use neither L nor H, yet their handlers are dropped as well when the
    // fill is unbound, because add decides for the whole set.
    add({u"HelpAct"_s, u"Справка"_s, u"Справка"_s, u""_s, u""_s, false, true}, [] { OpenHelp(); });
    add({u"AboutAct"_s, u"Справка"_s, u"О программе"_s, u""_s, u""_s, false, true},
        [] { TLibraryDravex::ОПрограмме(TAppVer::AboutLine(), TAppVer::Year(), TAppVer::Ver()); });
    // Turns one pointer to a service member into a pair, the action and its rule, so the two
    // cannot come to refer to different services. It fits only services that take no arguments and
    // return nothing; served below covers the others.
    const auto service = [L](std::function<void()> TZorvanMainFormLogic::TServices::*aService) {
        return std::pair {[L, aService] {
                              // Calling an empty std::function throws std::bad_function_call, so a
                              // service that was not supplied is tested for and the action does
                              // nothing.
                              if (const auto& run = L->Services().*aService)
                                  run();
                          },
            [L, aService] {
                return TCommandState {static_cast<bool>(L->Services().*aService), QString(), QString()};
            }};
    };
    // Only closures are made here; the service itself is read when the command is run or its rule
    // is asked.
    const auto [freeLayers, hasFreeLayers] = service(&TZorvanMainFormLogic::TServices::freeLayerCalculation);
    add({u"InstrAct"_s, u"Расчеты"_s, u"Теплотех. расчёт конструкции"_s, u""_s, u""_s, false, true}, freeLayers,
        hasFreeLayers, kAwaitsLayersWindow);
    add(
        {u"RaschVozAct"_s, u"Расчеты"_s, u"Расчёт воздухообмена"_s, u""_s, u""_s, false, true},
        [L] { RaschVozActExecute(*L); },
        [] {
            return TCommandState {HasAirExchangeWindow(), QString(), QString()};
        },
        u"нет окна расчёта воздухообмена"_s);
    // Neither an action nor a rule is given, so the entry carries texts only. The menu table lists
    // the name too, so the two go together if the command is removed.
    add({u"UkrAct"_s, u"Расчеты"_s, u"Теплопотери по укрупн. Параметры Воздуха"_s, u""_s, u""_s, false, false});
    // A command the window serves: enabled while the window gave its service.
    using TServices = TZorvanMainFormLogic::TServices;
    // Gives only the rule, and tests nothing but whether the member is set. That is why it takes a
    // service of any signature; the action is written out at each command that uses it.
    const auto served = [L](auto TServices::*aService) {
        return [L, aService] {
            return TCommandState {static_cast<bool>(L->Services().*aService), QString(), QString()};
        };
    };
    add({u"EdKomnAct"_s, u"Инструменты"_s, u"Редактор \"Наименование помещения\""_s, u""_s, u""_s, false, true},
        [H] { H->ShowRoomBaseEditor(); });
    const auto [materialBase, hasMaterialBase] = service(&TZorvanMainFormLogic::TServices::materialBaseEditor);
    add({u"EdMatAct"_s, u"Инструменты"_s, u"Редактор \"Строительные материалы\""_s, u""_s, u""_s, false, true},
        materialBase, hasMaterialBase, u"нет редактора строительных материалов"_s);
    add({u"EdKlimAct"_s, u"Инструменты"_s, u"Редактор базы климатологии"_s, u""_s, u""_s, false, true},
        [] { TKlimatDataList::GetInstance().Editing(); });
    add({u"Kalc1Act"_s, u"Инструменты"_s, u"Калькулятор 1"_s, u""_s, u""_s, false, false});
    add({u"Kalc2Act"_s, u"Инструменты"_s, u"Калькулятор 2"_s, u""_s, u""_s, false, false});
    add(
        {u"ParAct"_s, u"Инструменты"_s, u"Параметры"_s, u""_s, u"F12"_s, false, true},
        [L] { EditParameters(*L, TParamFrmPage::Calc); }, served(&TServices::parameters), u"нет окна параметров"_s);
    add({u"actProtokol"_s, u"Расчеты"_s, u"Протокол"_s, u"Протокол расчета"_s, u""_s, false, true},
        [H] { H->ShowProtocol(); });
    // Not to be confused with actReplsOgrTabl below: this entry has texts only and is on no menu,
    // while the other one runs on the construction table page.
    add({u"ReplsOgrTablAct"_s, u"Управление ограждениями"_s, u"Заменить"_s, u""_s, u""_s, false, false});
    add({u"AddEtAct"_s, u"Описание помещений"_s, u"Этаж"_s, u"Добавить этаж"_s, u"Ctrl+F1"_s, false, true},
        [L] { L->TreePage().AddEtActExecute(); });
    add({u"AddKomnAct"_s, u"Описание помещений"_s, u"Помещение"_s, u"Добавить помещение к выбранному этажу"_s,
            u"Ctrl+F2"_s, false, true},
        [L] { L->TreePage().AddKomnActExecute(); });
    add({u"AddOgrAct"_s, u"Описание помещений"_s, u"Ограждение"_s, u"Добавить Ограждение к выбранному помещению"_s,
            u"Ctrl+F3"_s, false, true},
        [L] { L->TreePage().AddOgrActExecute(); });
    // The room grid's current row: enabled while it shows a room or an enclosure.
    add(
        {u"DelPomOgrTablAct"_s, u"Описание помещений"_s, u"Из таблицы"_s, u"Удалить из таблицы выбранную строку"_s,
            u""_s, false, true},
        [L] {
            // The row is read again when the command runs, not remembered from the rule, so the
            // deletion applies to the row that is current at that moment.
            if (auto* grid = PageOf<TRoomGridPageLogic>(L))
                L->TreePage().DelPomOgrTablActExecute(grid->CurrentRowObject());
        },
        [L] {
            // Two cases end in the disabled state with the same explanation: the window has no
            // grid page, or its current row stands for no object.
            const auto* grid = PageOf<TRoomGridPageLogic>(L);
            if (grid && grid->CurrentRowObject())
                return TCommandState {true, QString(), QString()};
            return TCommandState {false, QString(), kNoGridRow};
        });
    add({u"DelPomOgrTreeAct"_s, u"Описание помещений"_s, u"Удалить из дерева"_s, u"Удалить элемент из дерева"_s, u""_s,
            false, true},
        [L] { L->TreePage().DelPomOgrTreeActExecute(); });
    add(
        {u"acUndo"_s, u"Инструменты"_s, u"Отменить"_s, u""_s, u"Ctrl+Z"_s, false, true}, [L] { L->Undo(); },
        [L] {
            // acUndoUpdate writes the caption through its reference argument, so the hint can be
            // copied only after the call. With a last step named "Этаж" the caption and the hint
            // become "Отменить - Этаж" and the command is enabled; with an empty stack they are
            // "Отменить" and it is disabled.
            TCommandState state;
            state.enabled = L->acUndoUpdate(state.caption);
            state.hint = state.caption;
            return state;
        });
    add({u"acFind"_s, u"Инструменты"_s, u"Найти"_s, u""_s, u"Ctrl+F"_s, false, true}, [H] { H->ShowFindDialog(); });
    // The number of selected nodes is known to the tree widget, so it is asked of the host at the
    // moment of the run, while the rule asks the tree page.
    add(
        {u"acCopyToClipboard"_s, u"Описание помещений"_s, u"Копировать"_s, u"Копировать выделенный узел в буфер"_s,
            u""_s, false, true},
        [L, H] { L->TreePage().acCopyToClipboardExecute(H->SelectedNodeCount()); }, selection);
    // The only command declared disabled at start, since whether there is anything to paste
    // depends on the clipboard. The rule leaves that to the tree page, which also fills the hint
    // through the reference it is given.
    add(
        {u"acPasteFromClipBoard"_s, u"Описание помещений"_s, u"Вставить"_s, u"Вставить данные из буфера"_s, u""_s, true,
            true},
        [L, H] { L->TreePage().acPasteFromClipBoardExecute(H->SelectedCaption()); },
        [L] {
            TCommandState state;
            state.enabled = L->TreePage().acPasteFromClipBoardUpdate(state.hint);
            return state;
        });
    add(
        {u"acCopyToFile"_s, u"Описание помещений"_s, u"Сохранить в файл"_s, u"Сохранить в файл блок данных"_s,
            u"Shift+F2"_s, false, true},
        [L, H] { L->TreePage().acCopyToFileExecute(H->SelectedNodeCount()); }, selection);
    add({u"acPasteFromFile"_s, u"Описание помещений"_s, u"Добавить из файла"_s, u"Добавить блок из файла"_s, u""_s,
            false, true},
        [L, H] { L->TreePage().acPasteFromFileExecute(H->SelectedCaption()); });
    // The templates work on a floor: enabled while one is selected.
    add(
        {u"acReplForShabl"_s, u"Инструменты"_s, u"Изменить"_s, u"Изменить характеристики помещения по шаблону"_s,
            u"F6"_s, false, true},
        [L] { ApplyRoomTemplate(*L); },
        [L] {
            // The service is tested first: without the template window the selected tree element
            // is not examined at all.
            const bool enabled
                = L->Services().roomTemplate && TemplatesEnabled(ElementOf(L->TreePage().fSelElementTree));
            return TCommandState {enabled, QString(), QString()};
        },
        u"нет окна шаблонов помещений"_s);
    add({u"acMasEp"_s, u"Расчеты"_s, u"Мастер Энергопаспорта"_s, u""_s, u""_s, false, true},
        [L, H] { RunEnergyPassportWizard(*L, H); });
    add({u"actExpand"_s, u"Описание помещений"_s, u"Развернуть"_s, u"Развернуть все узлы"_s, u""_s, false, true},
        [H] { H->ExpandTree(true); });
    add({u"actCollapse"_s, u"Описание помещений"_s, u"Свернуть"_s, u""_s, u""_s, false, true},
        [H] { H->ExpandTree(false); });
    // The rule depends on the numbering service alone, not on what is selected in the tree.
    add(
        {u"actAutoN"_s, u"Инструменты"_s, u"Нумерация"_s, u"Нумерация помещений этажа"_s, u""_s, false, true},
        [L] { RenumberSelectedRooms(*L); },
        [L] {
            return TCommandState {static_cast<bool>(L->Services().roomNumbering), QString(), QString()};
        },
        u"нет окна нумерации помещений"_s);
    // The start menu's own items.
    add(
        {u"actPrintIshData"_s, u"Инструменты"_s, u"Печать исходных данных"_s, u""_s, u""_s, false, true},
        [L] { L->Services().printSourceData(); }, served(&TServices::printSourceData), u"нет отчёта исходных данных"_s);
    // The service is called here without a test, so the command relies on its rule: it may be run
    // only while served reports the service as set, because an empty std::function throws.
    add(
        {u"actOpenReport"_s, u"Инструменты"_s, u"Открыть отчёт…"_s,
            u"Открыть сохранённый подготовленный отчёт для просмотра, правки и печати"_s, u""_s, false, true},
        [L] { L->Services().openPreparedReport(); }, served(&TServices::openPreparedReport),
        u"нет окна просмотра отчётов"_s);
    add(
        {u"actShowPasport"_s, u"Расчеты"_s, u"Энергетический паспорт здания"_s, u""_s, u""_s, false, true},
        [L] { ShowEnergyPassport(*L); },
        [L] {
            return TCommandState {L->Project() != nullptr, QString(), QString()};
        });
    // Uses the same service and rule as ParAct and differs only in the page the parameters window
    // is asked for, Update instead of Calc.
    add(
        {u"actUpdatePage"_s, u"Инструменты"_s, u"Проверить наличие обновления программы"_s, u""_s, u""_s, false, true},
        [L] { EditParameters(*L, TParamFrmPage::Update); }, served(&TServices::parameters), u"нет окна параметров"_s);
    add({u"actCalculator"_s, u"Инструменты"_s, u"Калькулятор"_s, u""_s, u""_s, false, true}, [] { StartCalculator(); });
    add({u"actAddSetk"_s, u"Инструменты"_s, u"Добавить Секцию"_s, u""_s, u""_s, false, true},
        onGeneral(&TGeneralDataPageLogic::actAddSetkExecute), hasGeneral);
    add({u"actDelSetk"_s, u"Инструменты"_s, u"Удалить Секцию Здания"_s, u""_s, u""_s, false, true},
        onGeneral(&TGeneralDataPageLogic::actDelSetkExecute), hasGeneral);
    // For the commands of this page onTable and hasTable go together: both look for
    // TConstructionTablePageLogic, and a rule for another page would enable an action that does
    // nothing.
    add({u"actAddOgrTaplPropert"_s, u"Характеристика ограждения"_s, u"Добавить"_s, u"Добавить ограждения в таблицу"_s,
            u""_s, false, true},
        onTable(&TConstructionTablePageLogic::actAddOgrTaplPropertExecute), hasTable);
    add({u"actReplsOgrTabl"_s, u"Характеристика ограждения"_s, u"Заменить"_s, u""_s, u""_s, false, true},
        onTable(&TConstructionTablePageLogic::actReplsOgrTablExecute), hasTable);
    add({u"actDelTablPropert"_s, u"Характеристика ограждения"_s, u"Удалить"_s, u""_s, u""_s, false, true},
        onTable(&TConstructionTablePageLogic::actDelTablPropertExecute), hasTable);
    add({u"actCalcTeplteh"_s, u"Характеристика ограждения"_s, u"Расчет теплотехнический"_s, u""_s, u""_s, false, true},
        onTable(&TConstructionTablePageLogic::actCalcTeplteh), hasTable);
    add({u"actExpTablPropert"_s, u"Характеристика ограждения"_s, u"Экспорт"_s, u""_s, u""_s, false, false});
    add({u"actImpTablPropert"_s, u"Характеристика ограждения"_s, u"Ипморт"_s, u""_s, u""_s, false, false});
    add({u"actDelOgrNoUseTablPropty"_s, u"Характеристика ограждения"_s, u"Удалить не используемые"_s, u""_s, u""_s,
            false, true},
        onTable(&TConstructionTablePageLogic::actDelOgrNoUseTablProptyExecute), hasTable);
    add({u"actReplsOgrTablProperts"_s, u"Характеристика ограждения"_s, u"Заменить в данных"_s, u""_s, u""_s, false,
            true},
        onTable(&TConstructionTablePageLogic::actReplsOgrTablPropertsExecute), hasTable);
}

// The table is built on the first call and kept until the program ends, so references and pointers
// into it stay valid. Its commands have no closures and serve for reading texts and flags, not for
// running.
const std::vector<TMainFormCommand>& MainFormCommands()
{
    static const std::unique_ptr<TCommandRegistry> kRegistry = [] {
        auto registry = std::make_unique<TCommandRegistry>();
        // Two null pointers make the fill unbound. The same routine is used so that this table
        // cannot differ in its texts from the commands of a real window.
        FillMainFormCommands(*registry, nullptr, nullptr);
        return registry;
    }();
    return kRegistry->Commands();
}

// The name must match exactly, letter case included, and an unknown name gives nullptr. A menu
// entry with a caption override has to be cut at "=" first: "Kalc1Act" is found,
// "Kalc1Act=Калькулятор &1" is not.
const TMainFormCommand* FindMainFormCommand(const QString& aName)
{
    for (const TMainFormCommand& command : MainFormCommands())
        if (command.name == aName)
            return &command;
    return nullptr;
}

// The menu a command stands on is independent of its category: actCalcTeplteh has the category
// "Характеристика ограждения" but is listed under "Данные". Nothing here checks the names against
// the registry, so a renamed command must be renamed in this table by hand. The overrides for
// Kalc1Act and Kalc2Act add "&", which Qt menus take as the mark of the access key.
const std::vector<TMainMenuCategory>& MainMenuCategories()
{
    // Every command that can run is on a menu, where its key is shown beside it; "-" is
    // a separator.
    static const std::vector<TMainMenuCategory> kMenu = {
        {u"Файл"_s, {u"NewAct1"_s, u"OpenAct1"_s, u"ReOpenAct"_s, u"SavAct"_s, u"SavAsAct"_s, u"ExtAct"_s}},
        {u"Расчеты"_s,
            {u"actRashTeplopot"_s, u"InstrAct"_s, u"RaschVozAct"_s, u"UkrAct"_s, u"actProtokol"_s, u"-"_s, u"acMasEp"_s,
                u"actShowPasport"_s}},
        {u"Данные"_s,
            {u"AddEtAct"_s, u"AddKomnAct"_s, u"AddOgrAct"_s, u"DelPomOgrTablAct"_s, u"DelPomOgrTreeAct"_s, u"-"_s,
                u"acCopyToClipboard"_s, u"acPasteFromClipBoard"_s, u"acCopyToFile"_s, u"acPasteFromFile"_s, u"-"_s,
                u"actAutoN"_s, u"acReplForShabl"_s, u"actExpand"_s, u"actCollapse"_s, u"-"_s, u"actAddSetk"_s,
                u"actDelSetk"_s, u"-"_s, u"actAddOgrTaplPropert"_s, u"actReplsOgrTabl"_s, u"actDelTablPropert"_s,
                u"actDelOgrNoUseTablPropty"_s, u"actReplsOgrTablProperts"_s, u"actCalcTeplteh"_s}},
        {u"Инструменты"_s,
            {u"acUndo"_s, u"acFind"_s, u"-"_s, u"ParAct"_s, u"EdKomnAct"_s, u"EdMatAct"_s, u"EdKlimAct"_s,
                u"Kalc1Act=Калькулятор &1"_s, u"Kalc2Act=Калькулятор &2"_s, u"actCalculator"_s, u"-"_s,
                u"actPrintIshData"_s, u"actOpenReport"_s, u"actUpdatePage"_s}},
        {u"Справка"_s, {u"HelpAct"_s, u"AboutAct"_s}},
    };
    return kMenu;
}
