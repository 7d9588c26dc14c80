/*
 * Keeps a reference to the page, which must outlive the widget.
 */
#include "shell/ui/pages/page_widgets.h"

TMainFormPageWidget::TMainFormPageWidget(IMainFormPage& aPage, QWidget* aParent)
    : QWidget(aParent)
    , m_page(aPage)
{
    // Lets findChild and style sheets select it by page name.
    setObjectName(aPage.Name());
}
