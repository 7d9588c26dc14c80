#pragma once
// The main window's tools over the project and the tree's selection: renumbering, room
// templates and the parameters dialog.

class TZorvanMainFormLogic;
enum class TParamFrmPage;

// The rooms of the selected floor, or the selected room, renumbered after the dialog;
// one undo step "Автоизменение нумерации помещений" and the window refreshed on
// "Готово". Nothing happens without a floor or room selected.
void RenumberSelectedRooms(TZorvanMainFormLogic& aLogic);

// The room template over the selected floor (or every floor, as the dialog says): the
// dialog first, then on "Готово" one undo step "Изменение свойств помещений по шаблону"
// and the template applied; the window refreshed. Nothing without a floor selected.
void ApplyRoomTemplate(TZorvanMainFormLogic& aLogic);

// The parameters dialog opened on aPage. On OK the options and application settings
// are written into the objects the program already holds and saved. The orientation
// tools of the dialog push their own undo steps; the window is refreshed afterwards.
void EditParameters(TZorvanMainFormLogic& aLogic, TParamFrmPage aPage);
