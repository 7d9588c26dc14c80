/*
 * Prepares what the main window's commands need before they show or start something: the command
 * behind a menu item, the reason a passport cannot go on, the air-exchange rows, the rooms to
 * renumber, and the help file or calculator to open. The functions can be called in any order,
 * except that SetHelpOpener must install an opener before OpenHelp can succeed; that opener is the
 * only state changed between calls. The project is mostly just read, but AirExchangeRows can write
 * rates into it.
 */
#include "shell/start_menu.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <set>

#include "climate/climate_record.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/folders.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"
#include "shell/command_registry.h"
#include "shell/size_check.h"

using namespace Qt::StringLiterals;

namespace {
// Empty until SetHelpOpener is called; OpenHelp then reports that the browser could not be opened.
std::function<bool(const QUrl&)> g_helpOpener;
} // namespace

const std::vector<TStartMenuItem>& StartMenuItems()
{
    // Built once, at the first call. Items are found by their index field, not by their place in
    // the list, so the indexes must stay unique: the first match wins.
    static const std::vector<TStartMenuItem> kItems = {
        {1, u"Печать исходных данных"_s, u"actPrintIshData"_s},
        {2, u"Справка"_s, u"HelpAct"_s},
        {3, u"Мастер подготовки Энергопаспорта"_s, u"acMasEp"_s},
        {4, u"Энергетический паспорт здания"_s, u"actShowPasport"_s},
        {5, u"Выход"_s, u"ExtAct"_s},
        {6, u"Редактор помещений"_s, u"EdKomnAct"_s},
        {7, u"Редактор строительных материалов"_s, u"EdMatAct"_s},
        {8, u"Редактор базы климатологии"_s, u"EdKlimAct"_s},
        {9, u"Параметры"_s, u"ParAct"_s},
        {10, u"О программе"_s, u"AboutAct"_s},
        {11, u"Проверить наличие обновления программы"_s, u"actUpdatePage"_s},
        {12, u"Калькулятор"_s, u"actCalculator"_s},
    };
    return kItems;
}

void advfcscrlslctr1Select(const TCommandRegistry& aRegistry, int aIndex)
{
    for (const TStartMenuItem& item : StartMenuItems())
        if (item.index == aIndex) {
            aRegistry.Run(item.command);
            return;
        }
}

// The checks run in order and only the first failure is returned, so a project with neither floors
// nor climate data is stopped for its floors first.
std::optional<TPassportStop> CheckPassportPreconditions(const TZorvan_Obj& aProject)
{
    if (aProject.Этажи().empty())
        return TPassportStop {1, u"Описание помещений"_s, u"Не описаны помещения здания! Расчет не возможен!"_s};
    const TFullKlimData* climate = aProject.FullKlimData();
    // A missing climate record and a period of 0 days give the same stop; the null test has to
    // come first because the second test reads the record.
    if (!climate || climate->ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 == 0)
        return TPassportStop {0, u"Общие данные"_s, u"Не указана продолжительность отопительного периода"_s};
    // The passport sums the rooms' areas: a size below zero is mended first.
    if (const std::vector<TSizeFinding> negative = NegativeSizes(aProject); !negative.empty())
        return TPassportStop {1, u"Описание помещений"_s, NegativeSizesRefusal(negative)};
    return std::nullopt;
}

bool AskKeepPreviousValues(const QStringList& aFindings)
{
    // False means "do not keep", so with no findings the caller goes on to calculate the values
    // afresh.
    if (aFindings.isEmpty())
        return false;
    zorvan::TaskDialogRequest request;
    request.title = zorvan::kProgramName;
    request.content = u"Пересчитать значения и очистить ранее введенные данные?"_s;
    QStringList lines;
    for (const QString& finding : aFindings)
        lines << finding + u" ;"_s;
    request.expandedText = lines.join(QLatin1Char('\n'));
    request.buttons = {u"Да, пересчитать все значения"_s, u"Нет, оставить прежние значения"_s};
    request.commandLinks = true;
    request.icon = zorvan::MessageKind::Question;
    // Result 100 stands for the first button, "Да, пересчитать все значения". Any other result,
    // such as a closed dialog, keeps the earlier values.
    return zorvan::UserInteraction().TaskDialog(request).result != 100;
}

QString AirExchangeCaption(const TZorvan_Obj& aProject)
{
    return u"Zorvan. Расчет воздухообмена. Объект: "_s + aProject.FilePoject;
}

// Works in two passes: the first only lists the rates that would change, the second writes them
// and builds the rows. The project's rates are thus untouched until aChanging has seen the whole
// list.
std::vector<TKratnRow> AirExchangeRows(
    TZorvan_Obj& aProject, const std::function<bool(const QStringList& aChanges)>& aChanging)
{
    // Rates below this count as not entered and become 1.
    constexpr double kUnset = 0.001;
    QStringList changes;
    for (TEtaj* floor : aProject.Этажи())
        for (TPomeshenie* room : floor->Помещения()) {
            const auto note = [&](const QString& aWhat, double aRate, TЕдиницаВоздуха aUnit) {
                // A supply of 0 per hour is listed as "0 → 1"; a 0 in another unit is left alone.
                if (aUnit == TЕдиницаВоздуха::ВЧас && aRate < kUnset)
                    changes << u"Этаж "_s + QString::number(floor->Number()) + u", помещение "_s + room->Nomer()
                            + u" «"_s + room->name() + u"»: кратность "_s + aWhat + u" "_s
                            + zorvan::FormatFloat(u"0.###"_s, aRate) + u" → 1"_s;
            };
            note(u"притока"_s, room->KPrit, room->EdPrit);
            note(u"вытяжки"_s, room->KVit, room->EdVit);
        }
    // An empty aChanging counts as consent. If it returns false, the rows are still built, with
    // the low rates as they stand.
    const bool fill = !changes.isEmpty() && (!aChanging || aChanging(changes));
    // Must come before the rows, which print each floor's height.
    aProject.ПосчитатьВысотуЭтажа();
    std::vector<TKratnRow> rows;
    for (TEtaj* floor : aProject.Этажи()) {
        TKratnRow header;
        header.header = true;
        header.cells << u"этаж №<FONT color=\"#FF0000\">"_s + QString::number(floor->Number())
                + u"</FONT> Отметка <FONT color=\"#FF0000\">"_s + zorvan::FormatFloat(u"0.00"_s, floor->Otmetka())
                + u"</FONT>"_s;
        rows.push_back(std::move(header));
        for (TPomeshenie* room : floor->Помещения()) {
            // The same test as in the first pass. The two must change together, or a rate could be
            // altered without being listed. It also runs before the row is filled, so that the row
            // shows the new 1.
            if (fill && room->EdPrit == TЕдиницаВоздуха::ВЧас && room->KPrit < kUnset)
                room->KPrit = 1;
            if (fill && room->EdVit == TЕдиницаВоздуха::ВЧас && room->KVit < kUnset)
                room->KVit = 1;
            TKratnRow row;
            row.room = room;
            row.units[0] = room->EdPrit;
            row.units[1] = room->EdVit;
            // The exact rates are kept beside the cells, whose text is rounded to one decimal.
            row.rates[0] = room->KPrit;
            row.rates[1] = room->KVit;
            row.cells << room->Nomer() << room->name() + u" t="_s + zorvan::FormatFloat(u"0"_s, room->Temper)
                      << zorvan::FormatFloat(u"0.0"_s, floor->Height) << zorvan::FormatFloat(u"0.0"_s, room->PloshPola)
                      << zorvan::FormatFloat(u"0.0"_s, room->KPrit) << zorvan::FormatFloat(u"0.0"_s, room->KVit);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<TPomeshenie*> RoomsToRenumber(const TZorvan_Obj& aProject, const std::vector<const TZorvanint*>& aSelected)
{
    // Floors and rooms are looked up by address in one set. The walk over the tree, not the
    // selection, gives the order, so a room selected along with its floor is still taken once.
    const std::set<const TZorvanint*> selected(aSelected.begin(), aSelected.end());
    std::vector<TPomeshenie*> rooms;
    for (TEtaj* floor : aProject.Этажи()) {
        const bool wholeFloor = selected.count(floor) > 0;
        for (TPomeshenie* room : floor->Помещения())
            if (wholeFloor || selected.count(room) > 0)
                rooms.push_back(room);
    }
    return rooms;
}

bool TemplatesEnabled(const TZorvanint* aSelected)
{
    // With nothing selected the cast of null gives null, and the answer is false.
    return dynamic_cast<const TEtaj*>(aSelected) != nullptr;
}

QString HelpFilePath()
{
    return QDir(zorvan::Folder(zorvan::FolderKind::Program)).filePath(u"Base/help/zorvan.html"_s);
}

QUrl HelpUrl(const QString& aTopic)
{
    QUrl url = QUrl::fromLocalFile(HelpFilePath());
    if (!aTopic.isEmpty())
        url.setFragment(aTopic);
    return url;
}

void SetHelpOpener(std::function<bool(const QUrl&)> aOpener)
{
    g_helpOpener = std::move(aOpener);
}

void OpenHelp(const QString& aTopic)
{
    const QString path = HelpFilePath();
    // Checked before the opener is called, so that a missing file gets its own message.
    if (!QFileInfo(path).isFile())
        throw EZorvanException(u"Файл справки не найден: "_s + path + u". Переустановите программу."_s);
    if (!g_helpOpener || !g_helpOpener(HelpUrl(aTopic)))
        throw EZorvanException(
            u"Не удалось открыть справку в браузере. Откройте файл "_s + path + u" в браузере вручную."_s);
}

const QStringList& CalculatorNames()
{
    static const QStringList kNames = {u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s, u"qalculate-gtk"_s};
    return kNames;
}

QString FindCalculator(const QString& aPath)
{
    const QString path = aPath.isEmpty() ? qEnvironmentVariable("PATH") : aPath;
    QStringList folders;
    // An empty PATH entry traditionally means the current folder, so it is dropped along with
    // relative ones: "bin::/usr/bin" leaves only /usr/bin.
    for (const QString& folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    // Needed because findExecutable given an empty list searches PATH by itself, which would bring
    // back the entries just dropped.
    if (folders.isEmpty())
        return {};
    // The order of names outranks the order of folders: gnome-calculator in the last folder is
    // chosen over kcalc in the first.
    for (const QString& name : CalculatorNames()) {
        const QString found = QStandardPaths::findExecutable(name, folders);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void StartCalculator()
{
    const QString program = FindCalculator();
    if (program.isEmpty())
        throw EZorvanException(
            u"Калькулятор не найден. Установите один из калькуляторов: "_s + CalculatorNames().join(u", "_s) + u"."_s);
    // The calculator runs detached, with no arguments and in the home folder, and stays open when
    // this program ends.
    if (!QProcess::startDetached(program, {}, QDir::homePath()))
        throw EZorvanException(u"Не удалось запустить калькулятор "_s + program + u"."_s);
}
