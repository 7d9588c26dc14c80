/*
 * Resolves the element picked in the building tree to a floor, a room or an enclosure and fills
 * the side panels and the grid model to match. Edits travel the other way: the model and the room
 * panel report them through callbacks wired in the constructor, the model marks that room's losses
 * as not current, and the room is calculated again if the context supplies a calculator. A counter
 * of changes begun here lets ResultsOutdated tell them from changes made elsewhere, which mark the
 * whole project.
 */
#include "shell/pages/room_grid_page.h"

#include "model/building_tree.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/text_format.h"
#include "shell/pages/floor_on_ground_panel.h"
#include "shell/pages/room_panels.h"

namespace {

TZorvanint* objectOf(TElement* aElement)
{
    // A null element and one outside the building tree both end as nullptr, which ShowElement
    // treats as nothing to show.
    const auto* node = dynamic_cast<TZorvanTreeElement*>(aElement);
    return node ? node->ZorvanElement() : nullptr;
}

QString information(const TPomeshenie& aRoom)
{
    // The temperature is rounded to whole degrees and padded to three places: 19.6 gives " 20".
    return zorvan::Format("%s %s tв = %3.0f ", {aRoom.Nomer(), aRoom.name(), aRoom.Temper});
}

// Counts a change of one room made here while it runs, whatever way it ends.
class TOwnChange {
public:
    explicit TOwnChange(int& aCount)
        : m_count(aCount)
    {
        ++m_count;
    }
    ~TOwnChange() { --m_count; }
    TOwnChange(const TOwnChange&) = delete;
    TOwnChange& operator=(const TOwnChange&) = delete;

private:
    // A count instead of a flag, so that scopes may nest: 0, 1, 2, 1, 0 still reads as busy after
    // the inner one ends.
    int& m_count;
};

} // namespace

TRoomGridPageLogic::TRoomGridPageLogic(TRoomGridPageContext aContext, TFloorPanelLogic& aFloorPanel,
    TRoomPanelLogic& aRoomPanel, TFloorOnGroundPanelLogic& aGroundPanel)
    : m_ctx(std::move(aContext))
    , m_floorPanel(aFloorPanel)
    , m_roomPanel(aRoomPanel)
    , m_groundPanel(aGroundPanel)
{
    m_model.SetProjectChanging([this](const QString& aLabel) { ownChange(aLabel); });
    m_model.SetMessage([this](const QString& aText) { m_ctx.message(aText, QString(), false); });
    m_model.SetRefusal([this](const QString& aText) { ShowRefusal(aText); });
    m_model.SetEdited([this](TPomeshenie* aRoom) { recalculate(aRoom); });
    // The room panel's values (number, temperature, floor area, name) are its room's.
    m_roomPanel.SetChangeScope([this](TPomeshenie* aRoom, const std::function<void()>& aChange) {
        {
            // The inner block drops the count before RoomEdited, so the recalculation it starts
            // does not run as an own change.
            const TOwnChange own(m_ownChange);
            aChange();
        }
        m_model.RoomEdited(aRoom);
    });
}

void TRoomGridPageLogic::ownChange(const QString& aLabel)
{
    const TOwnChange own(m_ownChange);
    m_ctx.projectChanging(aLabel);
}

void TRoomGridPageLogic::ResultsOutdated()
{
    // An own change marks just its room, through RoomEdited; without this test one edited cell
    // would mark every room.
    if (m_ownChange > 0)
        return;
    m_model.MarkAllNotCurrent(m_ctx.project);
}

void TRoomGridPageLogic::recalculate(TPomeshenie* aRoom)
{
    // Without a calculator the losses simply stay marked as not current.
    if (!aRoom || !m_ctx.calculateRoom)
        return;
    m_ctx.calculateRoom(aRoom);
    m_model.RefreshLosses();
}

void TRoomGridPageLogic::Refresh()
{
    Clear();
}

void TRoomGridPageLogic::Clear()
{
    m_shown = nullptr;
    m_information.clear();
    m_model.Clear();
    m_floorPanel.Show(nullptr);
    m_roomPanel.Show(nullptr);
    m_groundPanel.ShowRoom(nullptr);
}

TZorvanint* TRoomGridPageLogic::CurrentRowObject() const
{
    // An index of another model must not reach the row lookups. The total row has neither
    // enclosure nor room and gives nullptr.
    if (!m_current.isValid() || m_current.model() != &m_model)
        return nullptr;
    const QModelIndex index = m_current;
    if (TOgragdenie* enclosure = m_model.EnclosureAt(index))
        return enclosure;
    return m_model.RoomAt(index);
}

bool TRoomGridPageLogic::FloorPanelVisible() const
{
    return dynamic_cast<TEtaj*>(m_shown) != nullptr;
}

bool TRoomGridPageLogic::RoomPanelsVisible() const
{
    // Also true while an enclosure or an opening is shown.
    return m_shown && !FloorPanelVisible();
}

void TRoomGridPageLogic::ShowElement(TElement* aElement)
{
    TZorvanint* object = objectOf(aElement);
    // Keeps the picked object itself, even an opening whose enclosure is displayed, so that
    // EllipsisClick can show the same selection again.
    m_shown = object;
    m_information.clear();
    m_floorPanel.Show(nullptr);
    m_roomPanel.Show(nullptr);
    m_groundPanel.ShowRoom(nullptr);
    if (auto* floor = dynamic_cast<TEtaj*>(object)) {
        m_floorPanel.Show(floor);
        m_model.FillFloor(m_ctx.project, floor);
    } else if (auto* room = dynamic_cast<TPomeshenie*>(object)) {
        m_information = information(*room);
        m_roomPanel.Show(room);
        m_groundPanel.ShowRoom(room);
        m_model.FillRoom(m_ctx.project, room);
    } else if (auto* enclosure = dynamic_cast<TOgragdenie*>(object)) {
        // An opening shows its enclosure with all of that enclosure's openings.
        TOgragdenie* shown = enclosure->OgragdenieOwner ? enclosure->OgragdenieOwner : enclosure;
        // An enclosure without a room still fills the grid, but leaves the panels empty.
        if (TPomeshenie* owner = shown->Pomeshenie) {
            m_information = information(*owner);
            m_roomPanel.Show(owner);
            m_groundPanel.ShowRoom(owner);
        }
        m_model.FillEnclosure(m_ctx.project, shown);
    } else {
        m_shown = nullptr;
        m_model.Clear();
    }
}

bool TRoomGridPageLogic::EllipsisClick(const QModelIndex& aIndex)
{
    const TProjectChanging changing = [this](const QString& aLabel) { ownChange(aLabel); };
    if (TPomeshenie* room = m_model.RoomAt(aIndex)) {
        if (!m_ctx.chooseRoomForReplace)
            return false;
        const QString line = m_ctx.chooseRoomForReplace();
        if (!roomgrid::ReplaceRoomFromBase(*room, line, changing))
            return false;
        // The refill replaces the rows, so aIndex is stale from here on and only the room pointer
        // is used.
        if (room->Etaj)
            m_model.FillFloor(m_ctx.project, room->Etaj);
        // A new type brings a new temperature and air quantities.
        m_model.RoomEdited(room);
        return true;
    }
    TOgragdenie* enclosure = m_model.EnclosureAt(aIndex);
    if (!enclosure || !m_ctx.chooseConstructionForReplace)
        return false;
    TOgragKonstr* present = enclosure->OgragKonstr();
    // With no construction, or one of another kind, both kinds are offered; a present кнстПроем
    // narrows the choice to кнстПроем.
    TOgragKonstr::TТипКонстр kind = TOgragKonstr::TТипКонстр::кнстПроемИОграждение;
    if (present) {
        const TOgragKonstr::TТипКонстр own = present->ТипКонструкции();
        if (own == TOgragKonstr::TТипКонстр::кнстПроем || own == TOgragKonstr::TТипКонстр::кнстОграждение)
            kind = own;
    }
    TAllOgragKonstr* catalogue = m_ctx.project->AllOgragKonstr();
    TOgragKonstr* chosen = m_ctx.chooseConstructionForReplace(catalogue, kind);
    if (!roomgrid::ReplaceConstruction(*enclosure, chosen, *catalogue, changing))
        return false;
    // An opening's room is taken through its enclosure.
    TPomeshenie* owner = enclosure->OgragdenieOwner ? enclosure->OgragdenieOwner->Pomeshenie : enclosure->Pomeshenie;
    m_model.RoomEdited(owner);
    ShowElement(m_shown ? m_shown->Element : nullptr);
    return true;
}
