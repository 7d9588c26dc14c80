#pragma once
// What the rest of the program calls to open the climate windows.

#include <functional>

#include "climate/settlement_list_editor.h"

class QWidget;
class TFullKlimData;

// Installs the settlement-list editor behind TKlimatDataList::Editing (the program does
// this at start-up, the shared library with its own variant). Editing then answers, in the
// program, whether the editor was closed with "Готово"; in the library, whether the list
// was saved in it.
void InstallClimateWindows(TKlimatEditorVariant aVariant = TKlimatEditorVariant::Program);

// The settlement-list editor over the user's list; true when it was closed with "Готово".
bool EditSettlementList(QWidget* aParent = nullptr);

// The climate database dialog over the database next to the user's list. When the user
// picks a settlement, aBeforeChange runs (the project's undo step and modified flag) and
// the settlement is copied into aTarget; nothing changes when the dialog is cancelled.
// Errors of reading the database raise zorvan::Exception.
bool PickFromClimateDatabase(QWidget* aParent, TFullKlimData& aTarget, const std::function<void()>& aBeforeChange);
