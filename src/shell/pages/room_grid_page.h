#pragma once
// The room grid page without its widgets: what the grid below the building tree shows
// for the selected tree node (the rooms of a floor, the enclosures of a room, an
// enclosure with its openings), the panels above it that follow the selection, and
// the actions of its cells that need more than a typed value (the ellipsis of column 5).

#include <QPersistentModelIndex>
#include <QString>

#include <functional>

#include "model/constructions.h"
#include "platform/program_name.h"
#include "shell/pages/main_form_page.h"
#include "shell/pages/room_grid_model.h"

class TElement;
class TFloorOnGroundPanelLogic;
class TFloorPanelLogic;
class TRoomPanelLogic;
class TZorvanint;

struct TRoomGridPageContext : TMainFormPageContext {
    // The room choice of the room base for replacing a room's type: one line
    // "name;temperature;supply;exhaust;", empty when cancelled.
    std::function<QString()> chooseRoomForReplace;
    // The construction to put in place of an enclosure's, nullptr when cancelled.
    std::function<TOgragKonstr*(TAllOgragKonstr*, TOgragKonstr::TТипКонстр)> chooseConstructionForReplace;
    // Calculates a room's heat losses again (the one-room calculation of the main
    // window) after an edit in the grid; without it the shown losses stay marked as not
    // current.
    std::function<void(TPomeshenie*)> calculateRoom;
};

class TRoomGridPageLogic : public IMainFormPage {
public:
    // The panels must outlive the page.
    TRoomGridPageLogic(TRoomGridPageContext aContext, TFloorPanelLogic& aFloorPanel, TRoomPanelLogic& aRoomPanel,
        TFloorOnGroundPanelLogic& aGroundPanel);

    QString Name() const override { return QStringLiteral("TabPomOgr"); }
    // Row objects may be gone after a load or an undo: the grid empties until the
    // window shows the selection again.
    void Refresh() override;
    void Clear() override;
    // A change made elsewhere (another page, a panel of the floor, a command, a dialog,
    // the calculation options) may reach any room: every room's shown losses are marked
    // as not current. The grid's own edits and the room panel's reach one room, which is
    // calculated again.
    void ResultsOutdated() override;

    // Shows aElement (a tree node; nullptr: nothing): floor mode for a floor, room mode
    // for a room or an enclosure; the panels follow.
    void ShowElement(TElement* aElement);
    TZorvanint* Shown() const { return m_shown; }
    TRoomGridModel& Model() { return m_model; }
    // The information line above the grid: "101 Кухня tв =  20 ".
    QString Information() const { return m_information; }
    // Which panel the window shows: the floor panel for a floor, else the room panel and
    // the floor-on-ground panel.
    bool FloorPanelVisible() const;
    bool RoomPanelsVisible() const;

    // The ellipsis of column 5: a room row takes a room type of the room base; an
    // enclosure row takes another construction of the catalogue. True when changed.
    bool EllipsisClick(const QModelIndex& aIndex);
    // A typed value the grid refused: the message line says why, the project is unchanged.
    void ShowRefusal(const QString& aText) { m_ctx.message(aText, zorvan::kProgramName, true); }

    // The grid's current cell (an index of Model(), invalid for none); the widget keeps
    // it as its view's current index moves. A refill forgets it.
    void SetCurrentIndex(const QModelIndex& aIndex) { m_current = aIndex; }
    // The model object of the current row: the room or the enclosure (or opening) it
    // shows; nullptr without a current row and for the total row.
    TZorvanint* CurrentRowObject() const;

private:
    // After an edit of aRoom: its losses calculated again and shown.
    void recalculate(TPomeshenie* aRoom);
    // The project's change as the grid or the room panel makes it: one room's.
    void ownChange(const QString& aLabel);

    TRoomGridPageContext m_ctx;
    TFloorPanelLogic& m_floorPanel;
    TRoomPanelLogic& m_roomPanel;
    TFloorOnGroundPanelLogic& m_groundPanel;
    TRoomGridModel m_model;
    TZorvanint* m_shown = nullptr;
    QString m_information;
    QPersistentModelIndex m_current;
    // Inside a change of one room made here (the grid, the room panel).
    int m_ownChange = 0;
};
