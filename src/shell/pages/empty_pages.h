#pragma once
// The pages and panels of the main window that show nothing yet: the room grid with
// its floor and room panels, and the floor-on-ground panel. Each already has its place
// (its class, its widget in ui/pages and its registration with the window core), so
// the page's issue fills in its logic here and its widget there and touches nothing
// else.

#include "shell/pages/main_form_page.h"

// A page that holds the context it will work with and shows nothing yet.
class TEmptyMainFormPage : public IMainFormPage {
public:
    TEmptyMainFormPage(QString aName, TMainFormPageContext aContext)
        : m_name(std::move(aName))
        , m_ctx(std::move(aContext))
    {
    }
    QString Name() const override { return m_name; }
    void Refresh() override { }
    void Clear() override { }

protected:
    QString m_name;
    TMainFormPageContext m_ctx;
};

// The grid of rooms and enclosures of the element selected in the tree.
class TRoomGridPageLogic : public TEmptyMainFormPage {
public:
    explicit TRoomGridPageLogic(TMainFormPageContext aContext)
        : TEmptyMainFormPage(QStringLiteral("TabPomOgr"), std::move(aContext))
    {
    }
};

// The panel of the selected floor above the room grid.
class TFloorPanelLogic : public TEmptyMainFormPage {
public:
    explicit TFloorPanelLogic(TMainFormPageContext aContext)
        : TEmptyMainFormPage(QStringLiteral("pnlFloor"), std::move(aContext))
    {
    }
};

// The panel of the selected room above the room grid.
class TRoomPanelLogic : public TEmptyMainFormPage {
public:
    explicit TRoomPanelLogic(TMainFormPageContext aContext)
        : TEmptyMainFormPage(QStringLiteral("pnlRoom"), std::move(aContext))
    {
    }
};

// The zones of a floor on the ground of the selected room.
class TFloorOnGroundPanelLogic : public TEmptyMainFormPage {
public:
    explicit TFloorOnGroundPanelLogic(TMainFormPageContext aContext)
        : TEmptyMainFormPage(QStringLiteral("pnlFloorOnGround"), std::move(aContext))
    {
    }
};
