/*
 * Builds the main window and acts as the view its logic object drives. A table of commands is
 * turned into actions, which the menus, tool bars and pages share, and user commands pass through
 * RunCommand, which shows a failure and then refreshes the actions' states. The current tree node
 * decides what the room grid shows, by way of TreeClick. The logic has to exist before the actions
 * and pages are made, and the page widgets have to be gone before it is released, because they
 * refer to it.
 */
#include "shell/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include "model/building_tree.h"
#include "model/paths.h"
#include "model/project.h"
#include "model/protocol.h"
#include "platform/program_name.h"
#include "platform/text_rules.h"
#include "platform/ui/html_delegate.h"
#include "platform/ui/lazy_icon.h"
#include "platform/ui/widget_file_dialogs.h"
#include "platform/ui/window_activation.h"
#include "platform/ui/window_geometry.h"
#include "platform/user_interaction.h"
#include "shell/app_settings.h"
#include "shell/building_tree_model.h"
#include "shell/dravex_binding.h"
#include "shell/main_form_commands.h"
#include "shell/start_menu.h"
#include "shell/ui/pages/building_tree_page_widget.h"
#include "shell/ui/pages/construction_table_widget.h"
#include "shell/ui/pages/floor_on_ground_panel_widget.h"
#include "shell/ui/pages/general_data_widget.h"
#include "shell/ui/pages/room_grid_page_widget.h"
#include "shell/ui/protocol_window.h"
#include "shell/ui/room_base_editor.h"
#include "storage/undo_stack.h"

namespace {

// A status bar panel: its text on one line, drawn elided to the width the bar gives it,
// so that no text makes the window wider or taller than the screen. text() is the
// whole line.
class TStatusPanel : public QLabel {
public:
    // Each line break character becomes one space, so a Windows line end gives two.
    void SetFullText(const QString& aText)
    {
        QString line = aText;
        for (QChar& ch : line)
            if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar(0x2028) || ch == QChar(0x2029))
                ch = QLatin1Char(' ');
        setText(line);
    }
    // Asks for no more width than the ellipsis needs. The layout may then shrink the panel below
    // its text, which a plain label would not allow.
    QSize minimumSizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right() + 2 * margin(),
            fontMetrics().height() + margins.top() + margins.bottom() + 2 * margin()};
    }

protected:
    // Replaces the label's own painting. The text is shortened anew for the width at hand, so
    // widening the window brings more of it back; a contents area 100 wide with a margin of 2
    // leaves 96 for the text.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
            isEnabled(), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
    }
};

} // namespace

TZorvanMainForm::TZorvanMainForm(std::shared_ptr<IAPPZorvanSettings> aAppSettings, QWidget* parent)
    : QMainWindow(parent)
    , m_fileDialogs(std::make_shared<WidgetFileDialogs>(this))
{
    setObjectName(QStringLiteral("ZorvanMainForm"));
    m_undoMenu = new QMenu(this);

    // The commands, actions and pages below all use the logic, so it comes first. The widgets that
    // the view methods work on do not exist until CreateLayout has run.
    m_logic = std::make_unique<TZorvanMainFormLogic>(*this, Services(std::move(aAppSettings)));
    InstallProjectHooks();

    // These steps depend on each other: the actions are made from the command table, the layout
    // looks the actions up by name, and ConnectCommands needs the widgets of the layout.
    FillMainFormCommands(m_commands, m_logic.get(), this);
    CreateActions();
    CreateLayout();
    ConnectCommands();
    // The recent files stored by earlier sessions are offered from the start.
    m_logic->ЗаполнитьМенюИсторииОткрытыхФайлов();
    UpdateCommands();

    // Only the default size; a stored geometry is applied over it.
    resize(1100, 720);
    RestoreWindowGeometry(this, QStringLiteral("MainForm"));
    // A child window or a message closed: the commands' keys answer here again.
    ReturnActivationToMainWindow(this);
    // No owner window is set until the main window becomes active; FormActivate then passes its
    // handle.
    TLibraryDravex::SetOwnerWindow(0);
}

TZorvanMainForm::~TZorvanMainForm()
{
    RemoveProjectHooks(); // the logic goes with this window
    // The pages' widgets read their logic up to their last signal (a grid's header
    // reports its sections while it is taken down): they go before the logic does.
    delete takeCentralWidget();
    // The style box and the timers do not belong to the central widget, so FormClose can still use
    // them after its deletion.
    FormClose();
}

void TZorvanMainForm::CreateActions()
{
    for (const TMainFormCommand& command : m_commands.Commands()) {
        auto* action = new QAction(command.caption, this);
        action->setObjectName(command.name);
        // A command without a hint shows its caption as the tooltip, while the status tip stays
        // empty.
        action->setToolTip(command.hint.isEmpty() ? command.caption : command.hint);
        action->setStatusTip(command.hint);
        // Portable text is read the same way whatever the language of the system, so the table can
        // hold names such as Ctrl+S.
        if (!command.shortcut.isEmpty())
            action->setShortcut(QKeySequence(command.shortcut, QKeySequence::PortableText));
        // The key is shown wherever the command is offered, context menus included.
        action->setShortcutVisibleInContextMenu(true);
        // A first guess only; UpdateCommands sets the real state at the end of the constructor.
        action->setEnabled(command.run && !command.disabledAtStart);
        // The handler keeps a copy of the name and looks the command up when triggered, so it
        // holds no reference into the table.
        const QString name = command.name;
        connect(
            action, &QAction::triggered, this, [this, name] { RunCommand([this, name] { m_commands.Run(name); }); });
        m_actions.insert(command.name, action);
        // Adding the action to the window makes its shortcut work even when no visible menu or
        // tool bar contains it.
        addAction(action);
    }
}

void TZorvanMainForm::CreateLayout()
{
    // Menu bar.
    m_recentMenu = new QMenu(this);
    m_recentMenu->setObjectName(QStringLiteral("RecentFilesMenu"));
    for (const TMainMenuCategory& category : MainMenuCategories()) {
        QMenu* menu = menuBar()->addMenu(category.caption);
        // A disabled command says why in its tooltip.
        menu->setToolTipsVisible(true);
        // An entry is a dash for a separator, an action name, or a name and a caption joined by an
        // equals sign. For example "SavAct=Записать" gives the name "SavAct" and the caption
        // "Записать".
        for (const QString& entry : category.actions) {
            if (entry == QLatin1String("-")) {
                menu->addSeparator();
                continue;
            }
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            QAction* action = m_actions.value(name);
            // A name without an action is passed over, so the menu simply lacks that entry.
            if (!action)
                continue;
            if (entry.contains(QLatin1Char('='))) {
                // An action has one text, so another caption needs a second item. It copies the
                // enabled state and tooltip of the real action whenever that changes, and triggers
                // it when chosen.
                auto* item = menu->addAction(entry.section(QLatin1Char('='), 1));
                item->setEnabled(action->isEnabled());
                connect(action, &QAction::changed, item, [item, action] {
                    item->setEnabled(action->isEnabled());
                    item->setToolTip(action->toolTip());
                });
                connect(item, &QAction::triggered, action, &QAction::trigger);
            } else if (name == QLatin1String("ReOpenAct")) {
                // "Ранее открытые" is the list itself, the one the open button drops down.
                m_recentMenu->setTitle(action->text());
                // The same menu object hangs here and on the open button, so FillRecentFilesMenu
                // updates both places at once.
                menu->addMenu(m_recentMenu);
            } else {
                menu->addAction(action);
            }
        }
    }

    // The small toolbar of the title area and the top panel with the large buttons.
    auto* titleBar = addToolBar(QStringLiteral("Заголовок"));
    titleBar->setObjectName(QStringLiteral("TitleBarToolbar"));
    for (const char* name : {"ParAct", "acFind", "HelpAct", "AboutAct"})
        titleBar->addAction(m_actions.value(QString::fromLatin1(name)));
    // The start menu: each item runs its command and follows its state.
    auto* startMenu = new QMenu(this);
    startMenu->setObjectName(QStringLiteral("advfcscrlslctr1"));
    for (const TStartMenuItem& item : StartMenuItems()) {
        QAction* command = m_actions.value(item.command);
        QAction* entry = startMenu->addAction(item.hint);
        entry->setObjectName(QStringLiteral("advfcscrlslctr1_%1").arg(item.index));
        if (command) {
            const auto follow = [entry, command] {
                entry->setEnabled(command->isEnabled());
                entry->setToolTip(command->toolTip());
            };
            // Called once by hand because the changed signal reports later changes only, not the
            // state at this moment.
            follow();
            connect(command, &QAction::changed, entry, follow);
        }
        connect(entry, &QAction::triggered, this,
            [this, index = item.index] { RunCommand([this, index] { advfcscrlslctr1Select(m_commands, index); }); });
    }
    auto* startButton = new QToolButton(titleBar);
    startButton->setObjectName(QStringLiteral("StartMenuButton"));
    startButton->setText(kStartMenuCaption);
    startButton->setMenu(startMenu);
    startButton->setPopupMode(QToolButton::InstantPopup);
    // Inserting before the first action puts the start button at the left end; with no actions it
    // would just be appended.
    titleBar->insertWidget(titleBar->actions().value(0), startButton);
    addToolBarBreak();
    auto* top = addToolBar(QStringLiteral("Команды"));
    top->setObjectName(QStringLiteral("TopPanel"));
    top->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    top->setMovable(false);
    cbbVclStyles = new QComboBox(top);
    cbbVclStyles->setObjectName(QStringLiteral("cbbVclStyles"));
    QStringList styles = QStyleFactory::keys();
    styles.sort(Qt::CaseInsensitive);
    // Each style shows a Russian caption; the toolkit's name is its data, what is stored.
    for (const QString& style : styles)
        cbbVclStyles->addItem(TZorvanMainFormLogic::StyleCaption(style), style);
    // The names are compared without regard to case, because a style can report "fusion" where the
    // factory lists "Fusion". If nothing matches, the first entry stays current.
    for (int i = 0; i < cbbVclStyles->count(); ++i)
        if (cbbVclStyles->itemData(i).toString().compare(QApplication::style()->name(), Qt::CaseInsensitive) == 0)
            cbbVclStyles->setCurrentIndex(i);
    // The style names are the toolkit's own; the box says what it chooses.
    auto* styleCaption = new QLabel(QStringLiteral("Оформление:"), top);
    styleCaption->setObjectName(QStringLiteral("lblVclStyles"));
    styleCaption->setBuddy(cbbVclStyles);
    cbbVclStyles->setToolTip(QStringLiteral("Оформление окон программы"));
    top->addWidget(styleCaption);
    top->addWidget(cbbVclStyles);
    // Adds the action and returns the button the tool bar made for it. With a menu the button is
    // split: its main part runs the action and its arrow opens the menu.
    const auto addButton = [&](const char* aName, QMenu* aMenu) {
        QAction* action = m_actions.value(QString::fromLatin1(aName));
        top->addAction(action);
        auto* button = qobject_cast<QToolButton*>(top->widgetForAction(action));
        if (button && aMenu) {
            button->setMenu(aMenu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        return button;
    };
    // The icons are made when first drawn: those in the toolbar's overflow and the menus
    // wait until they are seen.
    for (const auto& [name, kind] : std::initializer_list<std::pair<const char*, QStyle::StandardPixmap>> {
             {"NewAct1", QStyle::SP_FileIcon}, {"OpenAct1", QStyle::SP_DialogOpenButton},
             {"SavAct", QStyle::SP_DialogSaveButton}, {"SavAsAct", QStyle::SP_DriveFDIcon},
             {"acUndo", QStyle::SP_ArrowBack}, {"actRashTeplopot", QStyle::SP_MediaPlay},
             {"actProtokol", QStyle::SP_FileDialogDetailedView}, {"EdKlimAct", QStyle::SP_DirHomeIcon}})
        m_actions.value(QString::fromLatin1(name))->setIcon(LazyStandardIcon(kind));
    addButton("EdKlimAct", nullptr);
    addButton("acUndo", m_undoMenu);
    addButton("NewAct1", nullptr);
    addButton("SavAsAct", nullptr);
    // The open button's drop-down lists the recent files.
    addButton("OpenAct1", m_recentMenu);
    addButton("SavAct", nullptr);
    addButton("actProtokol", nullptr);
    auto* calcMenu = new QMenu(this);
    for (const char* name : {"RaschVozAct", "InstrAct", "acMasEp"})
        calcMenu->addAction(m_actions.value(QString::fromLatin1(name)));
    m_calcButton = addButton("actRashTeplopot", calcMenu);
    // The undo caption grows with its label: the button keeps its width (the label is in
    // its tooltip and menu), so the buttons after it never move into the overflow.
    if (auto* undo = qobject_cast<QToolButton*>(top->widgetForAction(m_actions.value(QStringLiteral("acUndo"))))) {
        undo->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Measured after the switch to icons only, so the caption has no part in the width.
        undo->setFixedWidth(undo->sizeHint().width() + 16);
    }

    // The pages.
    pgcMainList = new QTabWidget;
    pgcMainList->setObjectName(QStringLiteral("pgcMainList"));
    // The logic object passes into the ownership of m_logic, and the widget works on the reference
    // that comes back. The other pages are built in the same way, which is why their widgets must
    // be destroyed first.
    auto* general = m_general
        = new TGeneralDataPageWidget(m_logic->AddPage(std::make_unique<TGeneralDataPageLogic>(GeneralPageContext())));
    general->AddSectionCommands({Action(QStringLiteral("actAddSetk")), Action(QStringLiteral("actDelSetk"))});
    pgcMainList->addTab(general, QStringLiteral("Общие данные"));
    // The position of this tab matters: the find dialog and SelectMessageElement open the room
    // page as index 1.
    pgcMainList->addTab(CreateRoomPage(), QStringLiteral("Описание помещений"));
    pgcMainList->addTab(CreateConstructionPage(), QStringLiteral("Характеристика ограждений"));
    // Connected after the tabs are added, since adding the first one already reports a change of
    // page. The index is kept in the project so that RefreshFromProject can return to the same
    // page.
    connect(pgcMainList, &QTabWidget::currentChanged, this, [this](int aIndex) {
        if (pgcMainList->widget(aIndex) == m_constructionHolder)
            EnsureConstructionPage();
        if (Project())
            Project()->FActivePageIndex = aIndex;
    });
    CreateMessageLineAndStatusBar();
}

// "Характеристика ограждений": the construction table with its toolbar; the name
// catalogue and the window base are its dialogs.
QWidget* TZorvanMainForm::CreateConstructionPage()
{
    m_constructionLogic = &m_logic->AddPage(std::make_unique<TConstructionTablePageLogic>(ConstructionPageContext()));
    // The table's widgets wait until the page is first shown, a project is shown or the
    // window has painted (EnsureConstructionPage); its logic follows the project from the
    // start.
    m_constructionHolder = new QWidget;
    m_constructionHolder->setObjectName(QStringLiteral("ConstructionPageHolder"));
    auto* layout = new QVBoxLayout(m_constructionHolder);
    layout->setContentsMargins(0, 0, 0, 0);
    return m_constructionHolder;
}

void TZorvanMainForm::EnsureConstructionPage()
{
    // Several paths lead here, and only the first one that finds the logic in place builds the
    // widgets.
    if (m_constructionPage || !m_constructionLogic || !m_logic)
        return;
    m_constructionPage = new TConstructionTablePageWidget(*m_constructionLogic);
    QList<QAction*> commands;
    for (const char* name : {"actAddOgrTaplPropert", "actReplsOgrTabl", "actDelTablPropert", "actDelOgrNoUseTablPropty",
             "actReplsOgrTablProperts", "actCalcTeplteh"})
        commands << Action(QString::fromLatin1(name));
    m_constructionPage->AddCommands(commands);
    m_constructionHolder->layout()->addWidget(m_constructionPage);
    // If the page is already on the screen the table is shown at once; otherwise it appears
    // together with its holder.
    if (m_constructionHolder->isVisible())
        m_constructionPage->show();
}

// "Описание помещений": the building tree with its toolbar on the left; the room grid
// with the floor, room and floor-on-ground panels, and the one-room results, on the
// right.
QWidget* TZorvanMainForm::CreateRoomPage()
{
    m_roomSplitter = new QSplitter(Qt::Horizontal);
    m_roomSplitter->setObjectName(QStringLiteral("RoomSplitter"));
    auto* treePage = new TBuildingTreePageWidget(
        m_logic->TreePage(), m_actions, [this](const std::function<void()>& aCommand) { RunCommand(aCommand); });
    AllTreeView = treePage->Tree();
    m_treeModel = treePage->Model();
    m_addRoomMenu = treePage->AddRoomMenu();
    connect(treePage, &TBuildingTreePageWidget::CurrentChanged, this, [this] { TreeClick(); });
    m_roomSplitter->addWidget(treePage);
    auto* roomPanel = new QSplitter(Qt::Vertical);
    roomPanel->setObjectName(QStringLiteral("RoomPanel"));
    const TRunCommand run = [this](const std::function<void()>& aCommand) { RunCommand(aCommand); };
    // The grid's logic takes references to the three panel logics, so they are created before it.
    auto& floorPanel = m_logic->AddPage(std::make_unique<TFloorPanelLogic>(m_logic->PageContext()));
    auto& roomPanelLogic = m_logic->AddPage(std::make_unique<TRoomPanelLogic>(m_logic->PageContext()));
    auto& groundPanel = m_logic->AddPage(std::make_unique<TFloorOnGroundPanelLogic>(FloorOnGroundContext()));
    auto& gridLogic = m_logic->AddPage(
        std::make_unique<TRoomGridPageLogic>(RoomGridContext(), floorPanel, roomPanelLogic, groundPanel));
    auto* roomGrid = new TRoomGridPageWidget(gridLogic, new TFloorPanelWidget(floorPanel, run),
        new TRoomPanelWidget(roomPanelLogic, run), new TFloorOnGroundPanelWidget(groundPanel, run), run);
    m_roomGrid = roomGrid;
    // The grid's rows are the shown node's rooms or enclosures: its commands are the tree's.
    QList<QAction*> gridCommands;
    // An empty string puts a null pointer into the list instead of looking up an action; the nulls
    // stand between groups of commands.
    for (const char* name : {"AddKomnAct", "AddOgrAct", "DelPomOgrTablAct", "", "acCopyToClipboard",
             "acPasteFromClipBoard", "", "actAutoN", "acReplForShabl"})
        gridCommands << (*name ? Action(QString::fromLatin1(name)) : nullptr);
    roomGrid->AddCommands(gridCommands);
    roomPanel->addWidget(roomGrid);
    auto* roomLists = new QTabWidget;
    roomLists->setObjectName(QStringLiteral("RoomLists"));
    hmlbRez = new QListWidget;
    hmlbRez->setObjectName(QStringLiteral("hmlbRez"));
    // The result lines may carry mark-up, which the default delegate would show as raw tags. The
    // list as parent frees the delegate.
    hmlbRez->setItemDelegate(new THtmlItemDelegate(hmlbRez));
    hmlbRem = new QListWidget;
    hmlbRem->setObjectName(QStringLiteral("hmlbRem"));
    hmlbRem->setItemDelegate(new THtmlItemDelegate(hmlbRem));
    roomLists->addTab(hmlbRez, QStringLiteral("Результаты"));
    roomLists->addTab(hmlbRem, QStringLiteral("Протокол"));
    roomPanel->addWidget(roomLists);
    m_roomSplitter->addWidget(roomPanel);
    // Extra width goes to the right-hand side when the window grows, so the tree keeps the width
    // the user gave it.
    m_roomSplitter->setStretchFactor(1, 1);
    m_roomSplitter->setSizes({TZorvanMainFormLogic::TreePanelWidth(), 800});
    // Only the width of the first pane is stored; the right-hand pane takes whatever is left.
    connect(m_roomSplitter, &QSplitter::splitterMoved, this,
        [this] { TZorvanMainFormLogic::SaveTreePanelWidth(m_roomSplitter->sizes().value(0)); });
    return m_roomSplitter;
}

void TZorvanMainForm::CreateMessageLineAndStatusBar()
{
    // The message line below the pages, hidden until the first message.
    m_messageSplitter = new QSplitter(Qt::Vertical);
    m_messageSplitter->addWidget(pgcMainList);
    lstProtocol = new QListWidget;
    lstProtocol->setObjectName(QStringLiteral("lstProtocol"));
    m_messageSplitter->addWidget(lstProtocol);
    m_messageSplitter->setStretchFactor(0, 1);
    lstProtocol->hide();
    setCentralWidget(m_messageSplitter);

    // Status bar: update status, version, time, clipboard, author, status text.
    for (int i = 0; i < 6; ++i) {
        auto* label = new TStatusPanel;
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setTextFormat(Qt::PlainText); // file and user names as they are
        if (i == 0)
            label->setMinimumWidth(200);
        statusBar()->addPermanentWidget(label, i == 5 ? 1 : 0);
        m_panels << label;
    }
    SetStatusText(TZorvanMainFormLogic::pnVersion, QStringLiteral("v.%1").arg(TAppVer::Ver()));
    SetStatusText(TZorvanMainFormLogic::pnClipboard, QStringLiteral("В буфере - пусто"));
    m_clock = new QTimer(this);
    // The time is rewritten once a second, so its panel stays blank for the first second.
    connect(m_clock, &QTimer::timeout, this, [this] {
        SetStatusText(TZorvanMainFormLogic::pnTime, QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
    });
    m_clock->start(1000);

    tmSaveCopy = new QTimer(this);
    tmSaveCopy->setObjectName(QStringLiteral("tmSaveCopy"));
    // The timer only asks: when a backup is due is the logic's to say.
    tmSaveCopy->setInterval(TZorvanMainFormLogic::kBackupCheckMs);
    // Runs without RunCommand, so a tick does not refresh the states of all commands.
    connect(tmSaveCopy, &QTimer::timeout, this, [this] {
        if (m_logic)
            zorvan::RunShowingFailure([this] { m_logic->BackupTimerTick(); });
    });
}

void TZorvanMainForm::ConnectCommands()
{
    // The states follow what they depend on: the clipboard here; the undo stack, the
    // selection and the project after every command and tree click (RunCommand).
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // The clipboard belongs to the application and can still report a change after FormClose
        // has released the logic.
        if (!m_logic)
            return;
        RunCommand([this] { m_logic->ShowClipboardState(); });
    });
    // This signal comes from a choice by the user, not from setCurrentIndex, so selecting the
    // running style in CreateLayout does not set it again.
    connect(cbbVclStyles, &QComboBox::activated, this,
        [this](int aIndex) { ChooseStyle(cbbVclStyles->itemData(aIndex).toString()); });
    connect(lstProtocol, &QListWidget::itemClicked, this, [this] {
        if (!lstProtocol->currentItem() && lstProtocol->count() > 0)
            lstProtocol->setCurrentRow(0);
        SelectMessageElement(lstProtocol->currentItem());
    });
}

// The common path for user commands. The states are refreshed after a failure too, because a
// command may have changed part of the project before it stopped.
void TZorvanMainForm::RunCommand(const std::function<void()>& aCommand)
{
    zorvan::RunShowingFailure(aCommand);
    UpdateCommands();
}

void TZorvanMainForm::CloseWindow()
{
    close();
}

void TZorvanMainForm::ShowProtocol()
{
    // A false result means no protocol window was shown, and the user is told how to get something
    // into it.
    if (!TfrmProtocol::ShowZorvanProtocol(m_logic->Protocol()))
        m_logic->ShowSmartMessage(
            QStringLiteral("Протокол пуст: выполните расчет теплопотерь (F9) или выберите помещение в дереве."),
            zorvan::kProgramName, false);
}

void TZorvanMainForm::ShowRoomBaseEditor()
{
    TBazaPomFrm editor(this);
    editor.exec();
}

void TZorvanMainForm::ChooseStyle(const QString& aStyle)
{
    // The factory returns null for a name it does not know, and the present style then stays. The
    // application takes ownership of the new one.
    if (QStyle* style = QStyleFactory::create(aStyle))
        QApplication::setStyle(style);
}

// ---- Life cycle ----------------------------------------------------------------------

void TZorvanMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event arrives both when the window gains and when it loses activation; only gaining it
    // counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TZorvanMainForm::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (m_painted)
        return;
    // Set before the call is queued, so later paints do not queue it again. The zero timer fires
    // from the event loop, after this paint event has returned.
    m_painted = true;
    // What the first picture does not show is prepared once it is on the screen.
    QTimer::singleShot(0, this, [this] { AfterFirstPaint(); });
}

// The settlement list is not read here: the general page's place lists read it when
// first opened, and nothing else the first picture leads to needs it.
void TZorvanMainForm::AfterFirstPaint()
{
    EnsureConstructionPage();
}

void TZorvanMainForm::FormActivate()
{
    TLibraryDravex::SetOwnerWindow(static_cast<std::uintptr_t>(winId()));
    m_logic->ZorvanStateStack().FormZorvan = m_logic->FormZorvan();
    // The list is read afresh on each activation, so types used in the meantime appear in the
    // menu.
    FillRecentRoomTypesMenu(TBuildingTreePageLogic::RecentRoomTypes());
    // Activating the window never moves the next backup.
    if (!tmSaveCopy->isActive())
        tmSaveCopy->start();
}

void TZorvanMainForm::closeEvent(QCloseEvent* event)
{
    // Starts as false: if the query fails with an exception, RunCommand shows it and the window
    // stays open.
    bool allowed = false;
    RunCommand([&] { allowed = m_logic->FormCloseQuery(isVisible()); });
    if (!allowed) {
        event->ignore();
        return;
    }
    // Reached only when closing is allowed, so a refused close stores nothing.
    SaveWindowGeometry(this, QStringLiteral("MainForm"));
    event->accept();
}

void TZorvanMainForm::FormClose()
{
    // A second call would read through the released logic and save the style again, so it returns
    // at once. The timers are stopped before the logic goes, so that no tick comes between.
    if (m_closed)
        return;
    m_closed = true;
    TZorvanMainFormLogic::SaveStyleName(cbbVclStyles->currentData().toString());
    tmSaveCopy->stop();
    m_clock->stop();
    TLibraryDravex::SetOwnerWindow(0);
    m_logic.reset();
}

// ---- IMainFormView -------------------------------------------------------------------

void TZorvanMainForm::RefreshFromProject()
{
    // Needed here because the page signal is blocked below, and its handler is what otherwise
    // builds the table when that tab is opened.
    EnsureConstructionPage();
    TZorvan_Obj* project = Project();
    m_treeModel->Rebuild(project);
    {
        // Without the blocker, restoring the page would run the handler that writes the index back
        // to the project. The stored index is limited to the existing tabs: with three tabs 7
        // becomes 2 and -1 becomes 0.
        const QSignalBlocker blocker(pgcMainList);
        if (project)
            pgcMainList->setCurrentIndex(qBound(0, project->FActivePageIndex, pgcMainList->count() - 1));
    }
    const int stored = project ? project->FAllTreeViewSelectIndex : 0;
    // A stored position outside the tree falls back to the first node: 40 in a tree of 12 nodes
    // becomes 0.
    TElement* select
        = m_treeModel->ElementAtAbsoluteIndex(stored >= 0 && stored < m_treeModel->NodeCount() ? stored : 0);
    const QModelIndex index = m_treeModel->IndexOf(select);
    if (index.isValid()) {
        AllTreeView->setCurrentIndex(index);
        AllTreeView->expand(index);
    }
    // Called directly, so the logic and the grid are refreshed even if the current node did not
    // change.
    TreeClick();
    // Last, because the page and the node must be in place before a control on them can take the
    // focus.
    RestoreFocus(project ? project->FActiveControlName : QString());
}

void TZorvanMainForm::RestoreFocus(const QString& aControlName)
{
    // The control that had the focus when the snapshot was taken (or the file was saved)
    // gets it back; a tool bar's button hands it to the tree instead.
    if (aControlName.isEmpty() || !isVisible())
        return;
    QWidget* control = findChild<QWidget*>(aControlName);
    // Climbs from the control towards the window; a tool bar met on the way means the control is
    // one of its buttons or boxes.
    for (QWidget* up = control; up && up != this; up = up->parentWidget()) {
        if (qobject_cast<QToolBar*>(up)) {
            control = AllTreeView;
            break;
        }
    }
    // A control on a page that is not showing, or a disabled one, is left without the focus.
    if (control && control->parentWidget() && control->parentWidget()->isVisible() && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

void TZorvanMainForm::ResetForNewProject()
{
    m_treeModel->Clear();
}

void TZorvanMainForm::BuildTree(TElement* aSelect)
{
    m_treeModel->Rebuild(Project());
    // Indexes taken before the rebuild no longer hold, so the node is found again by its element.
    // An element that is not in the tree leaves the selection alone.
    const QModelIndex index = m_treeModel->IndexOf(aSelect);
    if (index.isValid()) {
        AllTreeView->setCurrentIndex(index);
        // Replaces a selection of several nodes by this one row, across all its columns.
        AllTreeView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        AllTreeView->expand(index);
        AllTreeView->scrollTo(index);
    }
}

void TZorvanMainForm::TreeClick()
{
    // Two separate commands, so a failure while the logic handles the click does not keep the grid
    // from following the tree.
    TElement* element = m_treeModel->ElementOf(AllTreeView->currentIndex());
    RunCommand([&] { m_logic->TreePage().AllTreeViewClick(element, m_treeModel->AbsoluteIndex(element)); });
    RunCommand([&] { m_roomGrid->ShowElement(element); });
}

int TZorvanMainForm::SelectedNodeCount() const
{
    // Counts rows, not cells, so a node with several columns counts once.
    return static_cast<int>(AllTreeView->selectionModel()->selectedRows().size());
}

QString TZorvanMainForm::SelectedCaption() const
{
    const QModelIndex index = AllTreeView->currentIndex();
    return index.isValid() ? index.data().toString() : QString();
}

void TZorvanMainForm::ShowPage(const QString& aCaption)
{
    // Pages are found by their tab caption, so the text must equal the one given in CreateLayout;
    // an unknown caption changes nothing.
    for (int i = 0; i < pgcMainList->count(); ++i)
        if (pgcMainList->tabText(i) == aCaption)
            pgcMainList->setCurrentIndex(i);
}

void TZorvanMainForm::FillRecentRoomTypesMenu(const QStringList& aTypes)
{
    // Only the items added by an earlier call are removed; the fixed ones in this menu stay.
    // Deletion is deferred because the refill may happen while one of these items is still being
    // triggered.
    for (QAction* action : m_recentRoomActions) {
        m_addRoomMenu->removeAction(action);
        action->deleteLater();
    }
    m_recentRoomActions.clear();
    for (const QString& type : aTypes) {
        QAction* item = m_addRoomMenu->addAction(type);
        connect(item, &QAction::triggered, this,
            [this, type] { RunCommand([this, type] { m_logic->TreePage().AddRecentRoomTypeClick(type); }); });
        m_recentRoomActions << item;
    }
}

void TZorvanMainForm::ShowRoomCalculation(const QStringList& aResults, const QStringList& aProtocol)
{
    hmlbRez->clear();
    hmlbRez->addItems(aResults);
    hmlbRem->clear();
    hmlbRem->addItems(aProtocol);
}

void TZorvanMainForm::ExpandTree(bool aExpand)
{
    if (aExpand)
        AllTreeView->expandAll();
    else
        AllTreeView->collapseAll();
}

void TZorvanMainForm::UpdateCommands()
{
    // After FormClose there is no logic left for the states to be read from.
    if (!m_logic)
        return;
    for (const TMainFormCommand& command : m_commands.Commands()) {
        QAction* action = m_actions.value(command.name);
        if (!action)
            continue;
        // A state may replace the caption and the hint; empty texts fall back to the command's
        // own, and an empty hint finally to the caption. A command captioned "Печать" with no hint
        // at all therefore shows "Печать" as its tooltip.
        const TCommandState state = m_commands.State(command.name);
        const QString caption = state.caption.isEmpty() ? command.caption : state.caption;
        const QString hint = !state.hint.isEmpty() ? state.hint : command.hint.isEmpty() ? caption : command.hint;
        action->setEnabled(state.enabled);
        if (action->text() != caption)
            action->setText(caption);
        if (action->toolTip() != hint)
            action->setToolTip(hint);
    }
}

void TZorvanMainForm::ShowFindDialog()
{
    // Made on first use and kept; closing only hides it, and the next call shows the same dialog
    // with an empty field.
    if (!m_findDialog) {
        m_findDialog = new QDialog(this);
        m_findDialog->setObjectName(QStringLiteral("FindDialog"));
        m_findDialog->setWindowTitle(QStringLiteral("Найти"));
        auto* layout = new QHBoxLayout(m_findDialog);
        auto* text = new QLineEdit;
        text->setObjectName(QStringLiteral("FindText"));
        auto* next = new QPushButton(QStringLiteral("Найти далее"));
        next->setDefault(true);
        auto* close = new QPushButton(QStringLiteral("Закрыть"));
        layout->addWidget(text);
        layout->addWidget(next);
        layout->addWidget(close);
        connect(next, &QPushButton::clicked, this, [this, text] {
            RunCommand([this, text] {
                if (!m_logic->TreePage().FindDialogFind(text->text()))
                    m_logic->ShowSmartMessage(
                        QStringLiteral("Ничего не найдено: ") + text->text(), zorvan::kProgramName, false);
            });
        });
        connect(close, &QPushButton::clicked, m_findDialog, &QDialog::close);
        // This signal follows the close button, Escape and the title bar alike, so the logic hears
        // of the end of the search in each case.
        connect(m_findDialog, &QDialog::finished, this, [this] { m_logic->TreePage().FindDialogClose(); });
    }
    m_logic->TreePage().FindDialogShow();
    m_findDialog->findChild<QLineEdit*>(QStringLiteral("FindText"))->clear();
    // The search runs in the building tree, so the page that holds it is brought up behind the
    // dialog.
    pgcMainList->setCurrentIndex(1);
    m_findDialog->show();
    m_findDialog->raise();
}

void TZorvanMainForm::SetCaption(const QString& aCaption)
{
    setWindowTitle(aCaption);
}

void TZorvanMainForm::SetStatusText(int aPanel, const QString& aText)
{
    // A number outside the panels is ignored. The cast holds because m_panels is filled with
    // TStatusPanel objects only.
    if (aPanel >= 0 && aPanel < m_panels.size())
        static_cast<TStatusPanel*>(m_panels[aPanel])->SetFullText(aText);
}

void TZorvanMainForm::AppendMessageLine(const QString& aLine)
{
    // Asks whether the list was hidden itself; isVisible would also be false while the whole
    // window is not on the screen yet.
    if (lstProtocol->isHidden())
        lstProtocol->show();
    lstProtocol->addItem(aLine);
    lstProtocol->setCurrentRow(lstProtocol->count() - 1);
}

void TZorvanMainForm::AppendMessageLineFor(const QString& aLine, const TElement* aElement)
{
    AppendMessageLine(aLine);
    // The line just added is the last one. The address is stored as a plain number, a mark to
    // compare with and not a pointer to follow.
    if (aElement)
        lstProtocol->item(lstProtocol->count() - 1)
            ->setData(kMessageElementRole, QVariant::fromValue(reinterpret_cast<quintptr>(aElement)));
}

void TZorvanMainForm::AppendMessageLines(const std::vector<TMessageLineText>& aLines)
{
    if (aLines.empty())
        return;
    if (lstProtocol->isHidden())
        lstProtocol->show();
    // The list lays its lines out again when it is brought to a line: once for all of
    // them, or thousands of lines would take minutes.
    for (const TMessageLineText& line : aLines) {
        // The text and the mark are set before the item joins the list, which then owns it.
        auto* item = new QListWidgetItem(line.text);
        if (line.element)
            item->setData(kMessageElementRole, QVariant::fromValue(reinterpret_cast<quintptr>(line.element)));
        lstProtocol->addItem(item);
    }
    lstProtocol->setCurrentRow(lstProtocol->count() - 1);
}

void TZorvanMainForm::SelectMessageElement(const QListWidgetItem* aItem)
{
    // A line without a stored element gives 0, and clicking it does nothing.
    const quintptr wanted = aItem ? aItem->data(kMessageElementRole).value<quintptr>() : 0;
    if (wanted == 0)
        return;
    // The element may be gone since the message was written: it is looked for among the
    // tree's elements by address, never read through the stored pointer.
    for (int i = 0; i < m_treeModel->NodeCount(); ++i) {
        TElement* element = m_treeModel->ElementAtAbsoluteIndex(i);
        if (reinterpret_cast<quintptr>(element) != wanted)
            continue;
        const QModelIndex index = m_treeModel->IndexOf(element);
        // The page with the tree is opened first, so the node that becomes current can be seen.
        pgcMainList->setCurrentIndex(1);
        AllTreeView->setCurrentIndex(index);
        AllTreeView->expand(index);
        AllTreeView->scrollTo(index);
        return;
    }
}

void TZorvanMainForm::ClearMessageLine()
{
    lstProtocol->clear();
    lstProtocol->hide();
}

void TZorvanMainForm::ShowBalloon(const QString& aTitle, const QString& aText)
{
    // A point near the lower right corner: in a window of 1100 by 720 it lies at (900, 700),
    // converted to screen coordinates.
    const QPoint anchor = mapToGlobal(QPoint(width() - 200, height() - 20));
    // Escaping makes a "<" in either text appear as typed. Both are filled in by one call, so a
    // "%2" inside the title is not taken for the place of the text.
    QToolTip::showText(
        anchor, QStringLiteral("<b>%1</b><br>%2").arg(aTitle.toHtmlEscaped(), aText.toHtmlEscaped()), this);
}

void TZorvanMainForm::CommitPendingEdit()
{
    // Taking the focus away from an editor ends its edit. The calculation button serves because it
    // lies outside the pages.
    if (m_calcButton)
        m_calcButton->setFocus();
}

void TZorvanMainForm::ClearModifiedMarks()
{
}

void TZorvanMainForm::FillRecentFilesMenu(const QStringList& aFiles)
{
    m_recentMenu->clear();
    // The menu's own entry is greyed out when there are no files, and its tooltip then gives the
    // reason.
    m_recentMenu->menuAction()->setEnabled(!aFiles.isEmpty());
    m_recentMenu->menuAction()->setToolTip(aFiles.isEmpty()
            ? QStringLiteral("Недоступно: список ранее открытых файлов пуст, откройте или сохраните проект")
            : QString());
    const QIcon fileIcon = LazyStandardIcon(QStyle::SP_FileIcon);
    for (const QString& file : aFiles) {
        QAction* item = m_recentMenu->addAction(file);
        item->setIcon(fileIcon);
        // The handler keeps its own copy of the path, so it does not depend on the list passed in.
        connect(item, &QAction::triggered, this,
            [this, file] { RunCommand([this, file] { m_logic->OpenFileMenuClick(file); }); });
    }
}

QString TZorvanMainForm::GetActiveControl()
{
    const QWidget* focused = QApplication::focusWidget();
    // A control in another window gives an empty name. The result is an object name, which
    // RestoreFocus later looks up again.
    return focused && isAncestorOf(focused) ? focused->objectName() : QString();
}

void TZorvanMainForm::SetUpdateStatus(const QString& aText)
{
    // The check's texts carry emphasis mark-up; the panel shows plain text, so it shows
    // the words without their tags.
    SetStatusText(TZorvanMainFormLogic::pnUpdate, zorvan::PlainFromHtml(aText));
}
