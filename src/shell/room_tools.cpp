#include "shell/room_tools.h"

#include "model/building_tree.h"
#include "model/elements.h"
#include "model/options.h"
#include "model/project.h"
#include "shell/main_form_logic.h"
#include "shell/parameters_logic.h"
#include "shell/room_numbering.h"
#include "shell/room_template.h"
#include "shell/start_menu.h"

void RenumberSelectedRooms(TZorvanMainFormLogic& aLogic)
{
    const TElement* selected = aLogic.TreePage().fSelElementTree;
    std::vector<TPomeshenie*> rooms;
    if (TEtaj* floor = AsEtaj(selected))
        rooms = floor->Помещения();
    else if (TPomeshenie* room = AsPomeshenie(selected))
        rooms.push_back(room);
    const bool done = TAutoNumPom::Переномеровать(rooms, aLogic.Services().roomNumbering,
        [&] { aLogic.ProjectChanging(QStringLiteral("Автоизменение нумерации помещений")); });
    if (done)
        aLogic.ОбновитьДанныеНаФорме(aLogic.Project());
}

void ApplyRoomTemplate(TZorvanMainFormLogic& aLogic)
{
    TEtaj* floor = AsEtaj(aLogic.TreePage().fSelElementTree);
    if (!floor || !aLogic.Services().roomTemplate)
        return;
    TShablPomData data;
    if (!aLogic.Services().roomTemplate(data))
        return;
    aLogic.ProjectChanging(kTemplatesUndoLabel);
    TShablPom::Применить(data, *aLogic.Project(), floor);
    aLogic.ОбновитьДанныеНаФорме(aLogic.Project());
}

void EditParameters(TZorvanMainFormLogic& aLogic, TParamFrmPage aPage)
{
    const auto& dialog = aLogic.Services().parameters;
    if (!dialog)
        return;
    bool changed = false;
    const auto projectChanging = [&](const QString& aLabel) {
        changed = true;
        aLogic.ProjectChanging(aLabel);
    };
    // The adapter writes through to the options object the project calculates with, so
    // nothing holds a second copy of the options.
    const bool saved = TParamFrmLogic::EditZorvanParametr(aLogic.Options().GetInterface(), aLogic.AppSettings(),
        *aLogic.Services().optionsStore,
        [&](TParamFrmState& aState) { return dialog(aState, aPage, projectChanging); });
    // The calculation options may have changed: no loss shown is known to answer to them.
    if (saved)
        aLogic.ResultsOutdated();
    // Only a tool that changed the building needs the window refreshed.
    if (changed)
        aLogic.ОбновитьДанныеНаФорме(aLogic.Project());
}
