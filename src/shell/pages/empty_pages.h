#pragma once
// The start of a page of the main window that shows nothing yet: it has its place (its
// class, its widget in ui/pages and its registration with the window core) before its
// logic and its widgets are filled in.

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
