/*
 * Shows the outcome of a calculation as two tabbed grids with a message list below, and starts
 * reports and the protocol window from a toolbar. TfrmRezLogic supplies the grid contents,
 * messages and action table; CreateActions turns that table into QActions whose commands go
 * through Run, so a failure ends in a message. The grids read the logic for as long as they live,
 * so they must be destroyed before it.
 */
#include "shell/ui/results_window.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <new>

#include "model/project.h"
#include "platform/report/report_document.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widget_file_dialogs.h"
#include "platform/ui/window_geometry.h"
#include "platform/user_interaction.h"
#include "shell/results_reports.h"
#include "shell/ui/protocol_window.h"

namespace {

// The key under which the geometry is both restored in the constructor and saved in closeEvent;
// the two must use the same one.
const QString kGeometryName = QStringLiteral("RezFrm");

// Column widths of the two grids, pixels (column 0 carries the node marks).
const QList<int> kItogWidths = {22, 50, 230, 90, 240, 120, 110, 130, 180};
const QList<int> kPodrobWidths = {22, 210, 54, 54, 72, 84, 70, 72, 90, 112, 66, 150, 86, 100};
constexpr int kItogHeaderHeight = 34;
constexpr int kPodrobHeaderHeight = 86;

} // namespace

// ---- Window --------------------------------------------------------------------------

TfrmRez::TfrmRez(std::unique_ptr<TfrmRezLogic> aLogic, QWidget* aParent)
    : QMainWindow(aParent)
    , m_logic(std::move(aLogic))
{
    // Closing deletes the object, so the window has to be created with new and no owner may delete
    // it a second time.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmRez"));
    setWindowTitle(m_logic->Caption());

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    grdRezItog = new TSpanGridView(m_logic->Itog(), kItogWidths, kItogHeaderHeight);
    grdRezItog->setObjectName(QStringLiteral("grdRezItog"));
    // The details are built when their page is first opened.
    grdRezPordr = new TSpanGridView(
        [logic = m_logic.get()]() -> const TSpanGrid& { return logic->Podrob(); }, kPodrobWidths, kPodrobHeaderHeight);
    grdRezPordr->setObjectName(QStringLiteral("grdRezPordr"));
    PageControl->addTab(grdRezItog, QStringLiteral("Итоги"));
    PageControl->addTab(grdRezPordr, QStringLiteral("Подробности"));

    lstProtocol = new QListWidget;
    lstProtocol->setObjectName(QStringLiteral("lstProtocol"));
    lstProtocol->addItems(m_logic->Messages());

    Splitter = new QSplitter(Qt::Vertical);
    Splitter->setObjectName(QStringLiteral("Splitter1"));
    Splitter->addWidget(PageControl);
    Splitter->addWidget(lstProtocol);
    // Stretch factors steer how later resizing is shared out, about 4 to 1 in favour of the grids;
    // the starting split is set separately by setSizes below.
    Splitter->setStretchFactor(0, 4);
    Splitter->setStretchFactor(1, 1);
    Splitter->setChildrenCollapsible(false);
    setCentralWidget(Splitter);

    CreateActions();
    resize(1150, 720);
    // The results take most of the window, the messages a strip below them (the list's
    // own size hint would take most of it).
    Splitter->setSizes({600, 120});
    // Comes after the default size and split, so that a restored geometry wins over them.
    RestoreWindowGeometry(this, kGeometryName);
    UpdateMessageList();
}

// Members are destroyed before the QMainWindow base deletes its child widgets. Without this step
// m_logic would be gone while the grids, one of them holding a raw pointer to it, still existed.
TfrmRez::~TfrmRez()
{
    // The grid models read the logic's rows: they go before the logic does.
    delete takeCentralWidget();
}

TfrmRez* TfrmRez::ShowZorvanResult(std::shared_ptr<IОбшиеРезультатыЗдание> aResult)
{
    // Checked before aResult is moved into the logic; afterwards the pointer here is empty. The
    // window returned belongs to itself and the pointer dangles once it is closed.
    if (!TfrmRezLogic::HasFloors(aResult))
        return nullptr;
    auto* window = new TfrmRez(std::make_unique<TfrmRezLogic>(std::move(aResult)));
    window->show();
    return window;
}

void TfrmRez::CreateActions()
{
    QHash<QString, QAction*> actions;
    for (const TRezAction& entry : TfrmRezLogic::Actions()) {
        // The text is what a menu shows, while a tool button takes the icon text, so one action
        // can read differently in the menu and on the toolbar.
        auto* action = new QAction(entry.menuText.isEmpty() ? entry.caption : entry.menuText, this);
        action->setObjectName(entry.name);
        action->setIconText(entry.caption);
        const QString hint = entry.hint.isEmpty() ? entry.caption : entry.hint;
        action->setToolTip(hint);
        action->setStatusTip(hint);
        action->setEnabled(entry.enabled);
        if (entry.report >= 0) {
            // Copied to a local so that the lambda holds the number itself and not a reference to
            // the loop's entry.
            const int report = entry.report;
            connect(
                action, &QAction::triggered, this, [this, report] { Run([this, report] { PrintReport(report); }); });
        }
        actions.insert(entry.name, action);
    }
    // The report is chosen when the command runs, from the page open at that moment. The action
    // table must contain the names looked up here, because value() gives nullptr for an unknown
    // one.
    connect(actions.value(QStringLiteral("acPrn")), &QAction::triggered, this,
        [this] { Run([this] { PrintReport(TfrmRezLogic::PrintReportForPage(PageControl->currentIndex())); }); });
    connect(actions.value(QStringLiteral("acProtRasch")), &QAction::triggered, this,
        [this] { Run([this] { ShowProtocol(); }); });
    connect(actions.value(QStringLiteral("acClose")), &QAction::triggered, this, &QWidget::close);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PrintMenu"));
    for (const char* name : {"actItog", "actPrintExp", "actG1"})
        menu->addAction(actions.value(QString::fromLatin1(name)));

    QToolBar* toolBar = addToolBar(QStringLiteral("Панель инструментов"));
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const TRezAction& entry : TfrmRezLogic::Actions()) {
        if (!entry.onToolbar)
            continue;
        QAction* action = actions.value(entry.name);
        toolBar->addAction(action);
        // The button exists only once the action is on the toolbar. With MenuButtonPopup its main
        // part still runs acPrn and only the arrow opens the menu of single reports.
        if (entry.name == QLatin1String("acPrn"))
            if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action))) {
                button->setMenu(menu);
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
    }
}

void TfrmRez::UpdateMessageList()
{
    lstProtocol->setVisible(lstProtocol->count() > 0);
}

void TfrmRez::changeEvent(QEvent* aEvent)
{
    // ActivationChange arrives on losing activation as well, so isActiveWindow keeps only the
    // gaining of it.
    if (aEvent->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateMessageList();
    QMainWindow::changeEvent(aEvent);
}

void TfrmRez::showEvent(QShowEvent* aEvent)
{
    UpdateMessageList();
    QMainWindow::showEvent(aEvent);
}

void TfrmRez::closeEvent(QCloseEvent* aEvent)
{
    SaveWindowGeometry(this, kGeometryName);
    QMainWindow::closeEvent(aEvent);
}

// Qt does not support exceptions passing out of a slot into its event loop, so commands started by
// actions are wrapped here. Direct callers of PrintReport and ShowProtocol get no such wrapping.
void TfrmRez::Run(const std::function<void()>& aCommand)
{
    zorvan::RunShowingFailure(aCommand);
}

void TfrmRez::PrintReport(int aNumber)
{
    // Declared outside the inner block so that the result outlives the progress window, which is
    // destroyed at the block's end, before the preview opens.
    zorvan::PreparedReport prepared;
    {
        zorvan::ReportProgressWindow progress(this);
        prepared = PrepareResultsReport(*m_logic, aNumber, progress.Callback());
    }
    // A template that is not there is not reported; a cancelled report shows nothing.
    if (prepared.outcome != zorvan::ReportOutcome::Ready || !prepared.document)
        return;
    WidgetFileDialogs dialogs(this);
    zorvan::ShowReportPreview(std::move(prepared.document), dialogs, this);
}

void TfrmRez::ShowProtocol()
{
    TZorvan_Obj* project = ТекущийПроект();
    if (!project)
        return;
    // The protocol is taken from the project current at this moment. The cast gives nullptr when
    // the strategy does not offer the protocol interface, and then no window opens.
    TfrmProtocol::ShowZorvanProtocol(std::dynamic_pointer_cast<IZorvanGetProtocol>(project->ZorvanProtocolStrategy));
}
