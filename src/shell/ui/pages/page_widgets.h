#pragma once
// The thin QWidget over a page's logic that every page widget of the main window starts
// from.

#include <QWidget>

#include "shell/pages/empty_pages.h"

class TMainFormPageWidget : public QWidget {
    Q_OBJECT
public:
    TMainFormPageWidget(IMainFormPage& aPage, QWidget* aParent = nullptr);
    IMainFormPage& Page() const { return m_page; }

private:
    IMainFormPage& m_page;
};
