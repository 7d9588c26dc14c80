#pragma once
// The pages and panels of the main window that show nothing yet: the general data of
// the project, the construction table, the room grid with its floor and room panels,
// and the floor-on-ground panel. Each already has its place (its class, its widget in
// ui/pages and its registration with the window core), so the page's issue fills in
// its logic here and its widget there and touches nothing else.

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

// "Общие данные": the project's general data (object, climate, sections).
class TGeneralDataPageLogic : public TEmptyMainFormPage {
public:
    explicit TGeneralDataPageLogic(TMainFormPageContext aContext)
        : TEmptyMainFormPage(QStringLiteral("tsGeneral"), std::move(aContext))
    {
    }
};

// "Характеристика ограждений": the table of the project's constructions.
class TConstructionTablePageLogic : public TEmptyMainFormPage {
public:
    explicit TConstructionTablePageLogic(TMainFormPageContext aContext)
        : TEmptyMainFormPage(QStringLiteral("tsConstructions"), std::move(aContext))
    {
    }
};
