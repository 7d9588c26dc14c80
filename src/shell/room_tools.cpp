#include "shell/room_tools.h"

#include "model/building_tree.h"
#include "model/elements.h"
#include "shell/main_form_logic.h"
#include "shell/room_numbering.h"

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
