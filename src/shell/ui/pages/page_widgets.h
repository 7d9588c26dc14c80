#pragma once
// The widgets of the main window's pages and panels that show nothing yet. Each is a
// thin QWidget over its page's logic (shell/pages/empty_pages.h), named after it, so
// that the page's issue builds its widgets inside it.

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

class TGeneralDataPageWidget : public TMainFormPageWidget {
    Q_OBJECT
public:
    using TMainFormPageWidget::TMainFormPageWidget;
};

class TConstructionTablePageWidget : public TMainFormPageWidget {
    Q_OBJECT
public:
    using TMainFormPageWidget::TMainFormPageWidget;
};
