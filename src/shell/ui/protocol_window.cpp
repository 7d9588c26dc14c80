#include "shell/ui/protocol_window.h"

#include <QAction>
#include <QTextEdit>
#include <QToolBar>

#include "platform/ui/display_document.h"
#include "shell/protocol_logic.h"

TfrmProtocol::TfrmProtocol(const QStringList& aLines, QWidget* aParent)
    : QMainWindow(aParent)
{
    // A window per opening, each with its own copy of a possibly long protocol: closing
    // frees it rather than keeping it hidden until the program ends.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmProtocol"));
    setWindowTitle(QStringLiteral("Протокол расчета"));

    advmProtocol = new QTextEdit;
    advmProtocol->setObjectName(QStringLiteral("advmProtocol"));
    advmProtocol->setReadOnly(true);
    advmProtocol->setUndoRedoEnabled(false);
    advmProtocol->setPlaceholderText(kПротоколПуст);
    // The protocol loads nothing its text names (an <img> of a name is shown as text anyway).
    advmProtocol->setDocument(new TDisplayTextDocument(advmProtocol));
    advmProtocol->setHtml(ProtocolHtml(aLines));
    setCentralWidget(advmProtocol);

    acClose = new QAction(QStringLiteral("Закрыть"), this);
    acClose->setObjectName(QStringLiteral("acClose"));
    acClose->setToolTip(QStringLiteral("Закрыть форму"));
    acClose->setStatusTip(QStringLiteral("Закрыть форму"));
    connect(acClose, &QAction::triggered, this, &QWidget::close);
    QToolBar* toolBar = addToolBar(QStringLiteral("Панель инструментов"));
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(acClose);
    resize(900, 640);
}

TfrmProtocol* TfrmProtocol::ShowZorvanProtocol(const std::shared_ptr<IZorvanGetProtocol>& aProtocol)
{
    const QStringList lines = ProtocolLinesToShow(aProtocol);
    if (lines.isEmpty())
        return nullptr;
    auto* window = new TfrmProtocol(lines);
    window->showMaximized();
    return window;
}
