#pragma once
// The start menu of the main window and the rules of the commands it leads to that
// the window prepares itself: the passport preconditions and the findings question,
// the air-exchange rows, the rooms a numbering takes, the help file and the calculator.
// Widget-free: the window shows what these say; tests call them directly.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

#include "model/room_air.h"

class TCommandRegistry;
class TZorvanint;
class TPomeshenie;
class TZorvan_Obj;

// ---- The start menu ------------------------------------------------------------------

// One item of the start menu: its position (0 is the caption "Инструменты"), its
// hint and the command it runs.
struct TStartMenuItem {
    int index;
    QString hint;
    QString command;
};
const std::vector<TStartMenuItem>& StartMenuItems();
inline const QString kStartMenuCaption = QStringLiteral("Инструменты");
// Runs the item's command through the registry; nothing for the caption or an unknown
// index, or while the command is disabled.
void advfcscrlslctr1Select(const TCommandRegistry& aRegistry, int aIndex);

// ---- Energy passport -----------------------------------------------------------------

// What stops the passport: the page to show and the message; nothing when it may go on.
struct TPassportStop {
    int page; // the main window's page: 0 "Общие данные", 1 "Описание помещений"
    QString pageCaption;
    QString message;
};
std::optional<TPassportStop> CheckPassportPreconditions(const TZorvan_Obj& aProject);
// The question before the wizard when the passport found earlier data: true when the
// user keeps the previous values (any answer but "Да, пересчитать все значения").
// Without findings nothing is asked and the values are not kept.
bool AskKeepPreviousValues(const QStringList& aFindings);

// ---- Air exchange --------------------------------------------------------------------

// One row of the air-exchange grid: a floor's header (its text in cell 1, cells 1 to 9
// merged) or a room with its cells 1 to 6.
struct TKratnRow {
    bool header = false;
    TPomeshenie* room = nullptr;
    QStringList cells; // header: one html text; room: number, name, height, area, supply, exhaust
    // The units of the supply and exhaust (cells 5 and 6 hold the rates per hour; a rate
    // in m³/h stands in rates with its unit).
    TЕдиницаВоздуха units[2] = {TЕдиницаВоздуха::ВЧас, TЕдиницаВоздуха::ВЧас};
    double rates[2] = {0, 0};
};
// The caption of the window.
QString AirExchangeCaption(const TZorvan_Obj& aProject);
// The rows, floor by floor: the floor's header, then its rooms (every floor has its
// header, so each is a group the window folds). A room whose supply or exhaust rate per
// hour is below 0.001 gets 1 in the project first (a rate given in m³/h is the room's
// own, a zero among them); aChanging is called once before the first such change (the
// undo step and the modified flag).
std::vector<TKratnRow> AirExchangeRows(
    TZorvan_Obj& aProject, const std::function<bool(const QStringList& aChanges)>& aChanging);

// ---- Rooms ---------------------------------------------------------------------------

// The rooms a numbering takes: every selected room and every room of every selected
// floor, in tree order, each once.
std::vector<TPomeshenie*> RoomsToRenumber(const TZorvan_Obj& aProject, const std::vector<const TZorvanint*>& aSelected);
inline const QString kRenumberNothingSelected = QStringLiteral("Выделите этаж или несколько помещений");
inline const QString kRenumberUndoLabel = QStringLiteral("Автоизменение нумерации помещений");
inline const QString kTemplatesUndoLabel = QStringLiteral("Изменение свойств помещений по шаблону");
// The room templates work on a floor: true while the selected node is one.
bool TemplatesEnabled(const TZorvanint* aSelected);

// ---- Help and calculator -------------------------------------------------------------

// The manual in the program's Base/help folder, with the topic as anchor.
QString HelpFilePath();
QUrl HelpUrl(const QString& aTopic = QString());
// Opens the manual through the installed opener (the desktop's browser); raises
// EZorvanException with what to do when the file is missing or nothing opens it.
void OpenHelp(const QString& aTopic = QString());
void SetHelpOpener(std::function<bool(const QUrl&)> aOpener);

// The calculators tried, in order.
const QStringList& CalculatorNames();
// The first calculator found in an absolute folder of aPath (PATH when empty); the
// current folder and relative entries are never searched. Empty when none.
QString FindCalculator(const QString& aPath = QString());
// Starts the calculator without a shell; raises EZorvanException when none is found
// or it does not start.
void StartCalculator();
