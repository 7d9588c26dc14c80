#pragma once
// The main window's room tools over the tree's selection: renumbering.

class TZorvanMainFormLogic;

// The rooms of the selected floor, or the selected room, renumbered after the dialog;
// one undo step "Автоизменение нумерации помещений" and the window refreshed on
// "Готово". Nothing happens without a floor or room selected.
void RenumberSelectedRooms(TZorvanMainFormLogic& aLogic);
