#include "shell/main_form_commands.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const std::vector<TMainFormCommand>& MainFormCommands()
{
    static const std::vector<TMainFormCommand> kCommands = {
        {u"actRashTeplopot"_s, u"Расчеты"_s, u"Расчет теплопотерь"_s, u""_s, u"F9"_s, false, true},
        {u"NewAct1"_s, u"Файл"_s, u"Новый"_s, u"Создать новый объект"_s, u""_s, false, true},
        {u"OpenAct1"_s, u"Файл"_s, u"Открыть"_s, u""_s, u"Ctrl+F11"_s, false, true},
        {u"ReOpenAct"_s, u"Файл"_s, u"Ранее открытые"_s, u""_s, u""_s, false, true},
        {u"SavAct"_s, u"Файл"_s, u"Сохранить"_s, u""_s, u"Ctrl+S"_s, false, true},
        {u"SavAsAct"_s, u"Файл"_s, u"Сохранить как..."_s, u""_s, u""_s, false, true},
        {u"ExtAct"_s, u"Файл"_s, u"Выход"_s, u"Выход, завершить работу с программой"_s, u""_s, false, true},
        {u"HelpAct"_s, u"Справка"_s, u"Справка"_s, u""_s, u""_s, false, true},
        {u"AboutAct"_s, u"Справка"_s, u"О программе"_s, u""_s, u""_s, false, true},
        {u"InstrAct"_s, u"Расчеты"_s, u"Теплотех. расчёт конструкции"_s, u""_s, u""_s, false, true},
        {u"RaschVozAct"_s, u"Расчеты"_s, u"Расчёт воздухообмена"_s, u""_s, u""_s, false, true},
        {u"UkrAct"_s, u"Расчеты"_s, u"Теплопотери по укрупн. Параметры Воздуха"_s, u""_s, u""_s, false, false},
        {u"EdKomnAct"_s, u"Инструменты"_s, u"Редактор \"Наименование помещения\""_s, u""_s, u""_s, false, true},
        {u"EdMatAct"_s, u"Инструменты"_s, u"Редактор \"Строительные материалы\""_s, u""_s, u""_s, false, true},
        {u"EdKlimAct"_s, u"Инструменты"_s, u"Редактор базы климатологии"_s, u""_s, u""_s, false, true},
        {u"Kalc1Act"_s, u"Инструменты"_s, u"Калькулятор 1"_s, u""_s, u""_s, false, false},
        {u"Kalc2Act"_s, u"Инструменты"_s, u"Калькулятор 2"_s, u""_s, u""_s, false, false},
        {u"ParAct"_s, u"Инструменты"_s, u"Параметры"_s, u""_s, u"F12"_s, false, true},
        {u"actProtokol"_s, u"Расчеты"_s, u"Протокол"_s, u"Протокол расчета"_s, u""_s, false, true},
        {u"ReplsOgrTablAct"_s, u"Управление ограждениями"_s, u"Заменить"_s, u""_s, u""_s, false, false},
        {u"AddEtAct"_s, u"Описание помещений"_s, u"Этаж"_s, u"Добавить этаж"_s, u"Ctrl+F1"_s, false, true},
        {u"AddKomnAct"_s, u"Описание помещений"_s, u"Помещение"_s, u"Добавить помещение к выбранному этажу"_s,
            u"Ctrl+F2"_s, false, true},
        {u"AddOgrAct"_s, u"Описание помещений"_s, u"Ограждение"_s, u"Добавить Ограждение к выбранному помещению"_s,
            u"Ctrl+F3"_s, false, true},
        {u"DelPomOgrTablAct"_s, u"Описание помещений"_s, u"Из таблицы"_s, u"Удалить из таблицы выбранную строку"_s,
            u""_s, false, true},
        {u"DelPomOgrTreeAct"_s, u"Описание помещений"_s, u"Удалить из дерева"_s, u"Удалить элемент из дерева"_s, u""_s,
            false, true},
        {u"acUndo"_s, u"Инструменты"_s, u"Отменить"_s, u""_s, u"Ctrl+Z"_s, false, true},
        {u"acFind"_s, u"Инструменты"_s, u"Найти"_s, u""_s, u"Ctrl+F"_s, false, true},
        {u"acCopyToClipboard"_s, u"Описание помещений"_s, u"Копировать"_s, u"Копировать выделенный узел в буфер"_s,
            u""_s, false, true},
        {u"acPasteFromClipBoard"_s, u"Описание помещений"_s, u"Вставить"_s, u"Вставить данные из буфера"_s, u""_s, true,
            true},
        {u"acCopyToFile"_s, u"Описание помещений"_s, u"Сохранить в файл"_s, u"Сохранить в файл блок данных"_s,
            u"Shift+F2"_s, false, true},
        {u"acPasteFromFile"_s, u"Описание помещений"_s, u"Добавить из файла"_s, u"Добавить блок из файла"_s, u""_s,
            false, true},
        {u"acReplForShabl"_s, u"Инструменты"_s, u"Изменить"_s, u"Изменить характеристики помещения по шаблону"_s,
            u"F6"_s, false, true},
        {u"acMasEp"_s, u"Расчеты"_s, u"Мастер Энергопаспорта"_s, u""_s, u""_s, false, true},
        {u"actExpand"_s, u"Описание помещений"_s, u"Развернуть"_s, u"Развернуть все узлы"_s, u""_s, false, true},
        {u"actCollapse"_s, u"Описание помещений"_s, u"Свернуть"_s, u""_s, u""_s, false, true},
        {u"actAutoN"_s, u"Инструменты"_s, u"Нумерация"_s, u"Нумерация помещений этажа"_s, u""_s, false, true},
        {u"actAddSetk"_s, u"Инструменты"_s, u"Добавить Секцию"_s, u""_s, u""_s, false, true},
        {u"actDelSetk"_s, u"Инструменты"_s, u"Удалить Секцию Здания"_s, u""_s, u""_s, false, true},
        {u"actAddOgrTaplPropert"_s, u"Характеристика ограждения"_s, u"Добавить"_s, u"Добавить ограждения в таблицу"_s,
            u""_s, false, true},
        {u"actReplsOgrTabl"_s, u"Характеристика ограждения"_s, u"Заменить"_s, u""_s, u""_s, false, true},
        {u"actDelTablPropert"_s, u"Характеристика ограждения"_s, u"Удалить"_s, u""_s, u""_s, false, true},
        {u"actCalcTeplteh"_s, u"Характеристика ограждения"_s, u"Расчет теплотехнический"_s, u""_s, u""_s, false, true},
        {u"actExpTablPropert"_s, u"Характеристика ограждения"_s, u"Экспорт"_s, u""_s, u""_s, false, false},
        {u"actImpTablPropert"_s, u"Характеристика ограждения"_s, u"Ипморт"_s, u""_s, u""_s, false, false},
        {u"actDelOgrNoUseTablPropty"_s, u"Характеристика ограждения"_s, u"Удалить не используемые"_s, u""_s, u""_s,
            false, true},
        {u"actReplsOgrTablProperts"_s, u"Характеристика ограждения"_s, u"Заменить в данных"_s, u""_s, u""_s, false,
            true},
    };
    return kCommands;
}

const TMainFormCommand* FindMainFormCommand(const QString& aName)
{
    const auto& commands = MainFormCommands();
    const auto found = std::find_if(
        commands.begin(), commands.end(), [&](const TMainFormCommand& aCommand) { return aCommand.name == aName; });
    return found == commands.end() ? nullptr : &*found;
}

const std::vector<TMainMenuCategory>& MainMenuCategories()
{
    static const std::vector<TMainMenuCategory> kMenu = {
        {u"Файл"_s, {u"ReOpenAct"_s, u"SavAct"_s, u"SavAsAct"_s, u"ExtAct"_s}},
        {u"Расчеты"_s, {u"actRashTeplopot"_s, u"InstrAct"_s, u"RaschVozAct"_s, u"UkrAct"_s, u"actProtokol"_s}},
        {u"Данные"_s, {}},
        {u"Инструменты"_s,
            {u"ParAct"_s, u"EdKomnAct"_s, u"EdMatAct"_s, u"EdKlimAct"_s, u"Kalc1Act=Калькулятор &1"_s,
                u"Kalc2Act=Калькулятор &2"_s}},
        {u"Справка"_s, {u"HelpAct"_s, u"AboutAct"_s}},
    };
    return kMenu;
}
