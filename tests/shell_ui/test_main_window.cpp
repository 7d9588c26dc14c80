// The main window as the user meets it: the command set, the status bar, the message
// line, opening a project into the tree, and the closing question.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include "climate/climate_record.h"
#include "climate/settlement_list.h"
#include "climate/ui/climate_windows.h"
#include "climate/ui/settlement_list_window.h"
#include "modal.h"
#include "model/constructions.h"
#include "model/editing.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/report/report_document.h"
#include "platform/report/report_file.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/report_preview.h"
#include "platform/zlib_stream.h"
#include "shell/app_settings.h"
#include "shell/building_tree_model.h"
#include "shell/main_form_commands.h"
#include "shell/recent_files.h"
#include "shell/ui/main_window.h"
#include "shell/ui/pages/construction_table_widget.h"
#include "shell/ui/pages/general_data_widget.h"
#include "shell/ui/protocol_window.h"
#include "shell/ui/results_window.h"
#include "shell_ui/modal.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/building_fixture.h"
#include "support/realistic_building.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

class MainWindowTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        storage::InstallProjectTextCodec();
        folder = tempRoot.path() + "/projects/";
        ASSERT_TRUE(QDir().mkpath(folder));
        window = std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());
        window->Logic().ПодготовитьФормуПослеСоздания(folder + "Дом", window->Project());
    }
    void TearDown() override
    {
        window.reset();
        IsolatedEnvironment::TearDown();
    }
    QString panel(int aIndex) const
    {
        return window->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(aIndex))->text();
    }

    QString folder;
    std::unique_ptr<TZorvanMainForm> window;
};

TEST_F(MainWindowTest, CommandsStatusAndCaption)
{
    for (const TMainFormCommand& command : MainFormCommands()) {
        QAction* action = window->Action(command.name);
        ASSERT_NE(action, nullptr) << command.name.toStdString();
        EXPECT_EQ(action->text(), command.caption);
        if (!command.hasHandler || command.disabledAtStart) {
            EXPECT_FALSE(action->isEnabled()) << command.name.toStdString();
        }
    }
    EXPECT_TRUE(window->Action("SavAct")->isEnabled());
    EXPECT_EQ(window->Action("SavAct")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(window->Action("actRashTeplopot")->shortcut(), QKeySequence(Qt::Key_F9));

    EXPECT_EQ(window->windowTitle(), "Zorvan - расчет потерь тепла зданием: Дом");
    EXPECT_EQ(panel(1), "v.24.0");
    EXPECT_EQ(panel(3), "В буфере - пусто");
    EXPECT_EQ(window->pgcMainList->count(), 3);
    EXPECT_EQ(window->pgcMainList->tabText(1), "Описание помещений");
    EXPECT_TRUE(window->lstProtocol->isHidden());
}

TEST_F(MainWindowTest, ClimateEditorCommandOpensTheSettlementListEditor)
{
    InstallClimateWindows();
    bool opened = false;
    test::OnModal<TfrmKlimatData>([&opened](TfrmKlimatData* editor) {
        opened = true;
        editor->reject();
    });
    QAction* action = window->Action("EdKlimAct");
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_TRUE(opened);
}

TEST_F(MainWindowTest, SavingAndOpeningShowTheProject)
{
    TZorvan_Obj& project = *window->Project();
    TEtaj* etaj = project.ДобавитьЭтаж();
    etaj->Add(std::make_unique<TPomeshenie>())->Setname("Кухня");
    // A project never saved: the first save asks for the file, proposing its name.
    QString proposed;
    test::OnModal([&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            proposed = files->selectedFiles().value(0);
        dialog->accept(); // QFileDialog's own accept, which takes the selected name
    });
    window->Action("SavAct")->trigger();
    EXPECT_TRUE(proposed.startsWith(folder + "Дом")) << proposed.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "Дом.zorvan").isFile());
    EXPECT_FALSE(window->lstProtocol->isHidden());
    EXPECT_TRUE(window->lstProtocol->item(0)->text().contains("Успешно сохранено - "));

    window->Logic().ПодготовитьФормуПослеСоздания(folder + "Пусто", window->Project());
    EXPECT_TRUE(window->lstProtocol->isHidden());
    EXPECT_EQ(window->AllTreeView->model()->rowCount(), 0);

    window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project()); });
    const QAbstractItemModel* tree = window->AllTreeView->model();
    ASSERT_EQ(tree->rowCount(), 1);
    EXPECT_EQ(tree->rowCount(tree->index(0, 0)), 1) << "the floor's room";
    EXPECT_EQ(window->windowTitle(), "Zorvan - расчет потерь тепла зданием: Дом");
    EXPECT_TRUE(panel(4).startsWith("Автор: "));
}

TEST_F(MainWindowTest, AFailedCommandIsToldAndTheWindowGoesOn)
{
    const size_t before = ui->messages.size();
    window->RunCommand([&] { window->Logic().OpenFileMenuClick(folder + "Нет.zorvan"); });
    ASSERT_EQ(ui->messages.size(), before + 1);
    EXPECT_EQ(ui->messages.back().text, "Файл не доступен: " + folder + "Нет.zorvan");
}

TEST_F(MainWindowTest, ClosingAModifiedProjectAsksAndCanStay)
{
    window->show();
    window->Logic().ChangAll = true;
    ui->taskAnswers.push_back({102, -1});
    QCloseEvent stay;
    QApplication::sendEvent(window.get(), &stay);
    EXPECT_FALSE(stay.isAccepted());
    EXPECT_EQ(ui->taskRequests.size(), 1u);

    ui->taskAnswers.push_back({101, -1});
    QCloseEvent leave;
    QApplication::sendEvent(window.get(), &leave);
    EXPECT_TRUE(leave.isAccepted());
    EXPECT_FALSE(QFileInfo(folder + "Дом.zorvan").exists());
}

// The program's main road: open a project, press F9, and the results window opens
// over the calculated building; the protocol command shows the protocol.
TEST_F(MainWindowTest, OpenCalculateAndSeeTheResults)
{
    test::BuildingFixture house;
    house.PrepareForCalculation();
    TProjectStorage(house.project.get(), false, nullptr).Save(folder + "Дом.zorvan");

    window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project()); });
    ASSERT_EQ(window->AllTreeView->model()->rowCount(), 2);
    window->Action("actRashTeplopot")->trigger();

    TfrmRez* results = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<TfrmRez*>(widget))
            results = candidate;
    ASSERT_NE(results, nullptr) << "the results window opened";
    EXPECT_EQ(results->windowTitle(), "Zorvan - расчет потерь тепла зданием: Дом Результаты расчёта.");
    EXPECT_GT(results->Logic().Itog().RowCount(), 4);

    window->Action("actProtokol")->trigger();
    bool protocolShown = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        protocolShown = protocolShown || (qobject_cast<TfrmProtocol*>(widget) && widget->isVisible());
    EXPECT_TRUE(protocolShown);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmRez*>(widget) || qobject_cast<TfrmProtocol*>(widget))
            widget->close();
}

// The main window's keys answer wherever its focus is: after the results window that F9
// opened was closed, and after a modal message over the main window was closed, F9
// and Ctrl+S still run their commands, the focus left wherever it was.
TEST_F(MainWindowTest, TheCommandsKeysAnswerAfterAChildWindowOrAMessageClosed)
{
    test::BuildingFixture house;
    house.PrepareForCalculation();
    TProjectStorage(house.project.get(), false, nullptr).Save(folder + "Дом.zorvan");
    window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project()); });
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->pgcMainList->setCurrentIndex(1);
    window->AllTreeView->setFocus();
    const auto resultsWindows = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<TfrmRez*>(widget) && widget->isVisible() ? 1 : 0;
        return count;
    };
    const auto closeResults = [] {
        // Each is activated as a user's click would, then closed; a closed one goes away.
        QList<QPointer<QWidget>> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmRez*>(widget) && widget->isVisible())
                shown << widget;
        for (const QPointer<QWidget>& widget : shown) {
            if (!widget)
                continue;
            widget->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(widget));
            if (widget)
                widget->close();
        }
        QTest::qWait(50);
    };
    // The keys go where the system sends them: to the window that has the focus.
    const auto press = [](int aKey, Qt::KeyboardModifiers aModifiers = {}) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window has the focus";
        QTest::keyClick(target, static_cast<Qt::Key>(aKey), aModifiers);
    };
    press(Qt::Key_F9);
    EXPECT_EQ(resultsWindows(), 1);
    closeResults();
    press(Qt::Key_F9);
    EXPECT_EQ(resultsWindows(), 1) << "F9 after the results window closed";
    closeResults();

    // A message over aOwner, read and closed.
    const auto message = [](QWidget* aOwner) {
        bool answered = false;
        QTimer::singleShot(0, aOwner, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            answered = true;
            box->accept();
        });
        QMessageBox::information(aOwner, "Zorvan", "Сохранено");
        EXPECT_TRUE(answered);
        QTest::qWait(50);
    };
    message(window.get());
    QTest::qWait(50);
    ui->messages.clear();
    window->Logic().ChangAll = true;
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->Logic().ChangAll) << "Ctrl+S after a message closed";
    press(Qt::Key_F9);
    EXPECT_EQ(resultsWindows(), 1) << "F9 after a message closed";
    // A message over the results window gives the activation back to that window.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmRez*>(widget) && widget->isVisible()) {
            widget->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
            message(widget);
            EXPECT_EQ(QApplication::activeWindow(), widget);
            break;
        }
    closeResults();
}

// A calculation that reports many lines shows them all in the message line, the last one
// current, and lays the list out once: laying out every earlier line again for each new
// one froze the window for minutes at a few thousand lines. The lines are counted where
// the list asks its delegate for their sizes.
TEST_F(MainWindowTest, ManyMessageLinesOfACalculationAreLaidOutOnce)
{
    class TCountingDelegate : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
        {
            ++sizes;
            return QStyledItemDelegate::sizeHint(aOption, aIndex);
        }
        mutable qint64 sizes = 0;
    };
    test::BuildingFixture house;
    house.PrepareForCalculation();
    // Enclosures naming a construction the catalogue lacks: one line each.
    constexpr int kUnknown = 600;
    for (int i = 0; i < kUnknown; ++i)
        house.living->ДобавитьОграждение(777, house.project->AllOgragKonstr())->RazmerA = 1;
    TProjectStorage(house.project.get(), false, nullptr).Save(folder + "Дом.zorvan");
    window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project()); });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QListWidget* list = window->lstProtocol;
    auto* delegate = new TCountingDelegate(list);
    list->setItemDelegate(delegate);

    window->Action("actRashTeplopot")->trigger();
    QApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmRez*>(widget))
            widget->close();

    int unknown = 0;
    for (int row = 0; row < list->count(); ++row)
        unknown += list->item(row)->text().endsWith("Имеется неопознанное ограждение! Исключено из расчёта.");
    EXPECT_EQ(unknown, kUnknown);
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->currentRow(), list->count() - 1);
    EXPECT_LT(delegate->sizes, 4 * list->count()) << "sizes asked for " << list->count() << " lines";
}

// The everyday commands of the tree (floor, room, enclosure) are seen on its tool bar at
// the window's default size, never in the bar's "››" overflow.
TEST_F(MainWindowTest, TheTreesEverydayCommandsAreSeenAtTheDefaultSize)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* first = window->findChild<QToolBar*>("TreeToolbar");
    ASSERT_NE(first, nullptr);
    for (QWidget* w = first; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
    QApplication::processEvents();
    ASSERT_TRUE(first->isVisible());
    for (const char* name : {"AddEtAct", "AddKomnAct", "AddOgrAct"}) {
        QToolBar* bar = nullptr;
        for (QToolBar* row : first->parentWidget()->findChildren<QToolBar*>())
            if (row->actions().contains(window->Action(name)))
                bar = row;
        ASSERT_NE(bar, nullptr) << name;
        QWidget* button = bar->widgetForAction(window->Action(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name << " is in the overflow";
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << name;
    }
}

// The tree's commands are on its context menu and under the usual keys; Del asks,
// and a declined deletion leaves nothing to undo.
TEST_F(MainWindowTest, TheTreeHasItsContextMenuAndKeys)
{
    TZorvan_Obj& project = *window->Project();
    TEtaj* etaj = project.ДобавитьЭтаж();
    etaj->СоздатьПомещение()->Setname("Кухня");
    window->RefreshFromProject();
    window->show();
    QTreeView* tree = window->AllTreeView;
    const QModelIndex room = tree->model()->index(0, 0, tree->model()->index(0, 0));
    ASSERT_TRUE(room.isValid());
    tree->setCurrentIndex(room);
    tree->setFocus();
    EXPECT_EQ(tree->selectionMode(), QAbstractItemView::SingleSelection);

    QMenu* menu = window->findChild<QMenu*>("TreeContextMenu");
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (QAction* action : menu->actions())
        names << action->objectName();
    for (const char* name : {"AddEtAct", "AddKomnAct", "AddOgrAct", "acCopyToClipboard", "acPasteFromClipBoard",
             "acCopyToFile", "acPasteFromFile", "DelPomOgrTreeAct", "actExpand", "actCollapse"})
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(tree->contextMenuPolicy(), Qt::CustomContextMenu);

    ui->taskAnswers.push_back({101, -1}); // "Не удалять"
    QTest::keyClick(tree, Qt::Key_Delete);
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_TRUE(ui->taskRequests[0].content.contains("Кухня"));
    EXPECT_EQ(etaj->Помещения().size(), 1u);
    EXPECT_FALSE(window->Action("acUndo")->isEnabled()) << "nothing to undo";

    EXPECT_FALSE(window->Action("acPasteFromClipBoard")->isEnabled());
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(window->Action("acPasteFromClipBoard")->isEnabled()) << "Ctrl+C copied the room";
    QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(etaj->Помещения().size(), 2u) << "Ctrl+V pasted it";
    EXPECT_TRUE(window->Action("acUndo")->isEnabled());
}

// A message about a room selects that room when it is clicked; a message whose room
// has been deleted since selects nothing.
TEST_F(MainWindowTest, ClickingAMessageSelectsItsRoom)
{
    TZorvan_Obj& project = *window->Project();
    TEtaj* etaj = project.ДобавитьЭтаж();
    TPomeshenie* kitchen = etaj->СоздатьПомещение();
    kitchen->Setname("Кухня");
    TPomeshenie* store = etaj->СоздатьПомещение();
    store->Setname("Кладовая");
    window->RefreshFromProject();
    window->show();
    window->AppendMessageLineFor("В помещении Кухня есть ошибки", kitchen->Element);
    window->AppendMessageLineFor("В помещении Кладовая есть ошибки", store->Element);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    const auto click = [&](int aRow) {
        QListWidget* list = window->lstProtocol;
        const QRect rect = list->visualItemRect(list->item(aRow));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };
    const auto* model = static_cast<const TBuildingTreeModel*>(window->AllTreeView->model());
    click(0);
    EXPECT_EQ(model->ElementOf(window->AllTreeView->currentIndex()), kitchen->Element);

    TEditingZorvan::УдалитьОграждение(store->Element);
    window->RefreshFromProject();
    window->AllTreeView->setCurrentIndex(model->IndexOf(kitchen->Element));
    click(1);
    EXPECT_EQ(model->ElementOf(window->AllTreeView->currentIndex()), kitchen->Element);
}

// Undo gives the focus back to the control that had it when the change was made.
TEST_F(MainWindowTest, UndoGivesTheFocusBack)
{
    TZorvan_Obj& project = *window->Project();
    project.ДобавитьЭтаж()->СоздатьПомещение()->Setname("Кухня");
    window->RefreshFromProject();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->pgcMainList->setCurrentIndex(1); // the tree's page
    window->AllTreeView->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window->AllTreeView);

    window->Logic().ProjectChanging("Добавление этажа");
    window->Project()->ДобавитьЭтаж();
    window->lstProtocol->show();
    window->lstProtocol->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window->lstProtocol);

    window->UpdateCommands();
    window->Action("acUndo")->trigger();
    EXPECT_EQ(window->Project()->Этажи().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), window->AllTreeView);
}

// The File menu holds New and Open, and "Ранее открытые" is the stored list from the
// start, the same one the open button drops down.
TEST_F(MainWindowTest, TheFileMenuAndTheRecentListAtStart)
{
    QFile file(folder + "Старый.zorvan");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    MakeHistoryFilesList()->Add(folder + "Старый.zorvan", kHistoryFilesMaxIndex);
    window.reset();
    window = std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());

    QMenu* fileMenu = window->menuBar()->actions().value(0)->menu();
    ASSERT_NE(fileMenu, nullptr);
    QStringList entries;
    for (QAction* action : fileMenu->actions())
        entries << action->text();
    EXPECT_EQ(entries, QStringList({"Новый", "Открыть", "Ранее открытые", "Сохранить", "Сохранить как...", "Выход"}));

    QMenu* recent = window->findChild<QMenu*>("RecentFilesMenu");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(fileMenu->actions().value(2), recent->menuAction());
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions()[0]->text(), folder + "Старый.zorvan");
    EXPECT_TRUE(recent->menuAction()->isEnabled());
}

// Every command that runs is on the menu bar, with its key on the entry: "Нумерация"
// and the room templates (F6) included.
TEST_F(MainWindowTest, EveryCommandIsOnAMenuWithItsKey)
{
    QMap<QString, QAction*> entries;
    for (QAction* top : window->menuBar()->actions())
        if (top->menu())
            for (QAction* entry : top->menu()->actions())
                entries.insert(entry->objectName(), entry);
    for (const TMainFormCommand& command : MainFormCommands()) {
        if (!command.hasHandler || command.name == "ReOpenAct") // the recent list is a submenu
            continue;
        QAction* entry = entries.value(command.name);
        ASSERT_NE(entry, nullptr) << command.name.toStdString();
        EXPECT_EQ(entry->shortcut(), QKeySequence(command.shortcut, QKeySequence::PortableText))
            << command.name.toStdString();
    }
    EXPECT_EQ(entries.value("acReplForShabl")->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(entries.value("actAutoN")->text(), "Нумерация");
    EXPECT_TRUE(entries.value("acReplForShabl")->isShortcutVisibleInContextMenu());
}

// The style box of the top panel says what it chooses.
TEST_F(MainWindowTest, TheStyleBoxHasACaption)
{
    auto* caption = window->findChild<QLabel*>("lblVclStyles");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Оформление:");
    EXPECT_EQ(caption->buddy(), window->cbbVclStyles);
    EXPECT_FALSE(window->cbbVclStyles->toolTip().isEmpty());
    // The styles show Russian captions ("Современное", not "Fusion"); the toolkit's name
    // is what a choice applies and stores.
    ASSERT_GT(window->cbbVclStyles->count(), 0);
    for (int i = 0; i < window->cbbVclStyles->count(); ++i) {
        const QString caption = window->cbbVclStyles->itemText(i);
        EXPECT_FALSE(caption.contains(QRegularExpression("[A-Za-z]"))) << caption.toStdString();
        EXPECT_FALSE(window->cbbVclStyles->itemData(i).toString().isEmpty());
    }
    const int fusion = window->cbbVclStyles->findData("Fusion");
    ASSERT_GE(fusion, 0);
    EXPECT_EQ(window->cbbVclStyles->itemText(fusion), "Современное");
}

TEST_F(MainWindowTest, ProtocolAboutAndRoomBaseCommandsAnswer)
{
    // No calculation yet: the protocol command says so on the message line.
    window->Action("actProtokol")->trigger();
    ASSERT_FALSE(window->lstProtocol->isHidden());
    EXPECT_TRUE(window->lstProtocol->item(0)->text().contains("Протокол пуст"));

    // Without the shared library the program's own about box shows the version.
    ui->messages.clear();
    window->Action("AboutAct")->trigger();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].caption, "О программе");
    EXPECT_TRUE(ui->messages[0].text.contains("v.24.0"));
    // The version line carries the date of the program's file.
    const QString fileDate
        = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date().toString("dd.MM.yyyy");
    EXPECT_TRUE(ui->messages[0].text.contains("Zorvan v.24.0 от " + fileDate)) << ui->messages[0].text.toStdString();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Расчет потерь тепла зданием");

    QAction* roomBase = window->Action("EdKomnAct");
    EXPECT_TRUE(roomBase->isEnabled());
}

// "Энергетический паспорт здания" in the start menu ("Инструменты") is enabled with the
// project open and, for a passport never calculated, says how to make one.
TEST_F(MainWindowTest, TheStartMenuShowsThePassport)
{
    auto* startMenu = window->findChild<QMenu*>(QStringLiteral("advfcscrlslctr1"));
    ASSERT_NE(startMenu, nullptr);
    auto* entry = startMenu->findChild<QAction*>(QStringLiteral("advfcscrlslctr1_4"));
    if (!entry)
        for (QAction* action : startMenu->actions())
            if (action->objectName() == QStringLiteral("advfcscrlslctr1_4"))
                entry = action;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QString::fromUtf8("Энергетический паспорт здания"));
    EXPECT_TRUE(window->Action("actShowPasport")->isEnabled());
    EXPECT_TRUE(entry->isEnabled());

    window->show();
    startMenu->popup(window->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(startMenu));
    ui->messages.clear();
    startMenu->setActiveAction(entry);
    QTest::keyClick(startMenu, Qt::Key_Return);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.startsWith(QString::fromUtf8("Энергетический паспорт здания ещё не рассчитан.")))
        << ui->messages[0].text.toStdString();
}

// A prepared report opens from the main window in a preview of its own, with the project
// left as it was; a damaged file is refused with the reason and opens nothing.
TEST_F(MainWindowTest, OpenReportShowsAPreparedReportWithoutTheProject)
{
    window->show();
    // A saved project: the dialog starts in its folder.
    test::OnModal([](QDialog* dialog) { dialog->accept(); });
    window->Action("SavAct")->trigger();
    ASSERT_TRUE(QFileInfo(folder + "Дом.zorvan").isFile());
    ASSERT_FALSE(window->Logic().ChangAll);

    const QString report = folder + "Теплопотери.zrp";
    SavePreparedReport(*MakeReportDocument("<p>Помещение 101 Кухня</p>", {}),
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)), report);
    const QString damaged = folder + "Обрезанный.zrp";
    {
        QFile source(report);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        QFile cut(damaged);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(bytes.size() / 2));
    }
    const auto previews = [] {
        QList<ReportPreviewDialog*> shown;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<ReportPreviewDialog*>(top); preview && preview->isVisible())
                shown.append(preview);
        return shown;
    };

    QAction* open = window->Action("actOpenReport");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isEnabled());
    const auto choose = [](const QString& aPath, QString& aStart, QString& aFilter) {
        test::OnModal([&aStart, &aFilter, aPath](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                aStart = files->directory().absolutePath();
                aFilter = files->nameFilters().join(";;");
                // Typed, as a user would: selecting in the view waits for the folder's listing.
                files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(aPath);
            }
            dialog->accept(); // QFileDialog's own accept, which takes the selected name
        });
    };

    QString start;
    QString filter;
    ui->messages.clear();
    choose(damaged, start, filter);
    open->trigger();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].caption, "Открытие отчёта");
    EXPECT_TRUE(ui->messages[0].text.startsWith("Файл подготовленного отчёта повреждён"))
        << ui->messages[0].text.toStdString();
    EXPECT_TRUE(previews().isEmpty());

    choose(report, start, filter);
    open->trigger();
    EXPECT_EQ(QDir(start), QDir(folder));
    EXPECT_TRUE(filter.contains("*.zrp")) << filter.toStdString();
    const QList<ReportPreviewDialog*> shown = previews();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->Logic().Document().toPlainText(), "Помещение 101 Кухня");
    EXPECT_FALSE(shown[0]->isModal()) << "the main window stays usable";
    EXPECT_FALSE(window->Logic().ChangAll) << "the project is not touched";
    EXPECT_EQ(window->windowTitle(), "Zorvan - расчет потерь тепла зданием: Дом");
    shown[0]->close();
}

// The undo button keeps its width whatever its label, so the buttons after it stay.
TEST_F(MainWindowTest, TheUndoButtonKeepsItsWidth)
{
    window->show();
    auto* top = window->findChild<QToolBar*>("TopPanel");
    ASSERT_NE(top, nullptr);
    QWidget* undo = top->widgetForAction(window->Action("acUndo"));
    ASSERT_NE(undo, nullptr);
    const int width = undo->width();
    window->Logic().ProjectChanging("Удаление - помещение с очень длинным наименованием, которое не помещается");
    window->UpdateCommands();
    QApplication::processEvents();
    EXPECT_EQ(undo->width(), width);
    EXPECT_TRUE(window->Action("acUndo")->toolTip().contains("очень длинным"));
}

// The window paints without waiting for the user's settlement list, and the picture
// does not read it either: the settlement shows its value alone until the first look
// at the choices reads the list; the project's settlement joins the list as it did
// when the list was read first.
TEST_F(MainWindowTest, TheSettlementListIsReadWhenFirstNeeded)
{
    const QString file = folder + "klimat.libx";
    {
        QFile list(file);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<kelmar_klimat ver="2" df="dd.MM.yyyy" Date="05.03.2024" author="Иванов">
<KlimatData NameCity="Москва" tHolSut5Dnev092="-26"/>
<KlimatData NameCity="Тула" tHolSut5Dnev092="-25"/>
</kelmar_klimat>
)");
    }
    TKlimatDataList& list = TKlimatDataList::GetInstance();
    list.SetFileName(file);
    const QStringList all = {"Москва", "Тула", "нет данных"};
    for (const bool byPicture : {false, true}) {
        SCOPED_TRACE(byPicture ? "after the first picture" : "before any picture");
        window.reset();
        window = std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());
        window->Logic().ПодготовитьФормуПослеСоздания(folder + "Дом", window->Project());
        EXPECT_TRUE(list.LoadPending());
        auto* general = window->findChild<TGeneralDataPageWidget*>();
        ASSERT_NE(general, nullptr);
        auto* place = qobject_cast<QComboBox*>(general->ParamEditor("gorValue"));
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->count(), 1);
        EXPECT_EQ(place->currentText(), "нет данных");
        if (byPicture) {
            // What the window puts off until it has painted is done once the
            // construction table exists.
            window->show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<TConstructionTablePageWidget*>() != nullptr; }));
            QApplication::processEvents();
            EXPECT_TRUE(list.LoadPending()) << "the first picture reads no settlement list";
            EXPECT_EQ(place->count(), 1);
        }
        place->showPopup();
        place->hidePopup();
        EXPECT_FALSE(list.LoadPending());
        QStringList shown;
        for (int i = 0; i < place->count(); ++i)
            shown << place->itemText(i);
        EXPECT_EQ(shown, all);
        EXPECT_EQ(place->currentText(), "нет данных");
        EXPECT_EQ(list.Count(), 2) << "the new project's settlement stays the project's";
        EXPECT_FALSE(window->Logic().ChangAll);
    }
    while (list.Count() > 0)
        list.Del(list.Items().back().get());
}

// Opening a project that needs a repair tells it on the message line and counts as a
// change; once saved, it opens unmodified. Neither opening nor a new project adds to the
// user's settlement list, and the project's settlement is told apart from a listed one
// of its name.
TEST_F(MainWindowTest, OpeningRepairsOnlyWhatIsWrongAndLeavesTheSettlementListAlone)
{
    const QString listFile = folder + "klimat.libx";
    const QByteArray listBytes = R"(<?xml version="1.0" encoding="UTF-8"?>
<kelmar_klimat ver="2" df="dd.MM.yyyy" Date="05.03.2024" author="Иванов">
<KlimatData NameCity="Москва" tHolSut5Dnev092="-26"/>
<KlimatData NameCity="Тверь" tHolSut5Dnev092="-28"/>
</kelmar_klimat>
)";
    {
        QFile out(listFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(listBytes);
    }
    TKlimatDataList& list = TKlimatDataList::GetInstance();
    list.SetFileName(listFile);
    window.reset();
    window = std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());

    QFile fixture(ZORVAN_TEST_FIXTURES_DIR "/project_golden.xml");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString golden = folder + "golden.zorvan";
    {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(ZlibCompress(fixture.readAll()));
    }
    window->RunCommand([&] { window->Logic().OpenFileZorvan(golden, window->Project(), false); });
    EXPECT_TRUE(window->Logic().ChangAll);
    QStringList lines;
    for (int i = 0; i < window->lstProtocol->count(); ++i)
        lines << window->lstProtocol->item(i)->text();
    ASSERT_EQ(lines.filter("Исправлено").size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter("Исправлено")[0].endsWith("Исправлено «Тепловой поток на 1 м² пола, Вт/м²»: 0,5 → 10 "
                                                       "(значение меньше 1 не допускается)."));

    window->show();
    QApplication::processEvents();
    auto* place = qobject_cast<QComboBox*>(window->findChild<TGeneralDataPageWidget*>()->ParamEditor("gorValue"));
    ASSERT_NE(place, nullptr);
    // The list is read at the first look at the place's choices.
    place->showPopup();
    place->hidePopup();
    EXPECT_FALSE(list.LoadPending());
    QStringList shown;
    for (int i = 0; i < place->count(); ++i)
        shown << place->itemText(i);
    EXPECT_EQ(shown, (QStringList {"Москва", "Тверь", "Тверь (из проекта)"}));
    EXPECT_EQ(place->currentText(), "Тверь (из проекта)");
    EXPECT_EQ(list.Count(), 2);

    // Saved once, the project needs nothing more.
    window->RunCommand([&] { ASSERT_TRUE(window->Logic().SavActExecute()); });
    window->RunCommand([&] { window->Logic().OpenFileZorvan(golden, window->Project(), false); });
    EXPECT_FALSE(window->Logic().ChangAll);
    EXPECT_TRUE(window->lstProtocol->findItems("Исправлено", Qt::MatchContains).isEmpty());
    // Looking through every page changes nothing either.
    for (int i = 0; i < window->pgcMainList->count(); ++i) {
        window->pgcMainList->setCurrentIndex(i);
        QApplication::processEvents();
    }
    EXPECT_FALSE(window->Logic().ChangAll);

    window->Logic().ПодготовитьФормуПослеСоздания(folder + "Новый", window->Project());
    EXPECT_EQ(list.Count(), 2);
    QFile after(listFile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), listBytes);
    while (list.Count() > 0)
        list.Del(list.Items().back().get());
}

// Reading and refreshing change nothing: a saved block of flats opens unmodified, and F9
// (with its results window) leaves it so; the first edit typed by the user marks it.
// The file is first saved by the program, so the open has nothing to put right.
TEST_F(MainWindowTest, OpeningAndCalculatingLeaveTheProjectUnmodified)
{
    int rooms = 0;
    {
        test::RealisticBuilding block(test::RealisticBuilding::ShippedSettlementList(), "Новосибирск");
        rooms = block.rooms;
        TProjectStorage(block.project.get(), false, nullptr).Save(folder + "Дом.zorvan");
    }
    window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project()); });
    window->RunCommand([&] { ASSERT_TRUE(window->Logic().SavActExecute()); });
    window.reset();
    window = std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    const QString caption = "Zorvan - расчет потерь тепла зданием: Дом";
    window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project()); });
    EXPECT_FALSE(window->Logic().ChangAll) << "opening";
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_TRUE(window->lstProtocol->findItems("Исправлено", Qt::MatchContains).isEmpty());

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_F9);
    TfrmRez* results = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<TfrmRez*>(widget); candidate && candidate->isVisible())
            results = candidate;
    ASSERT_NE(results, nullptr) << "F9 opened the results window";
    EXPECT_EQ(results->Logic().Itog().RowsOfKind(TRezRowKind::Room).size(), rooms);
    results->PageControl->setCurrentIndex(1);
    QApplication::processEvents();
    results->close();
    QApplication::processEvents();
    EXPECT_FALSE(window->Logic().ChangAll) << "F9";
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(window->Logic().ZorvanStateStack().Count(), 0);

    // A value the user types is a change.
    window->pgcMainList->setCurrentIndex(0);
    TDecimalSpinBox* height = window->findChild<TGeneralDataPageWidget*>()->VisZdan;
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, "16,5");
    QTest::keyClick(height, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(window->Logic().ChangAll) << "a typed building height";
    EXPECT_EQ(window->Logic().ZorvanStateStack().Count(), 1);
}

// The construction table is built when its page is first shown, a project is shown or
// the window has painted, with its commands, showing what the page's logic holds.
TEST_F(MainWindowTest, TheConstructionPageIsBuiltWhenFirstNeeded)
{
    test::BuildingFixture house;
    house.PrepareForCalculation();
    TProjectStorage(house.project.get(), false, nullptr).Save(folder + "Дом.zorvan");
    const int constructions = house.project->AllOgragKonstr()->Count();
    ASSERT_GT(constructions, 0);
    enum class Way { Choosing, Picture, Opening };
    for (const Way way : {Way::Choosing, Way::Picture, Way::Opening}) {
        SCOPED_TRACE(static_cast<int>(way));
        window.reset();
        window = std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());
        window->Logic().ПодготовитьФормуПослеСоздания(folder + "Новый", window->Project());
        EXPECT_EQ(window->findChild<TConstructionTablePageWidget*>(), nullptr);
        window->show();
        if (way == Way::Choosing)
            window->pgcMainList->setCurrentIndex(2);
        else if (way == Way::Picture)
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<TConstructionTablePageWidget*>(); }));
        else
            window->RunCommand(
                [&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project(), false); });
        auto* table = window->findChild<TConstructionTablePageWidget*>();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->ToolBar->actions().size(), 6);
        window->pgcMainList->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_TRUE(table->isVisible());
        EXPECT_EQ(table->OgrStringGrid->model()->rowCount(), way == Way::Opening ? constructions : 0);
    }
}

// With ZORVAN_SCREENSHOT_DIR set, leaves a picture of the window with a small
// project for a person to look at.
TEST_F(MainWindowTest, Screenshot)
{
    const QString target = qEnvironmentVariable("ZORVAN_SCREENSHOT_DIR");
    if (target.isEmpty())
        GTEST_SKIP() << "ZORVAN_SCREENSHOT_DIR not set";
    TZorvan_Obj& project = *window->Project();
    TAllOgragKonstr* catalogue = project.AllOgragKonstr();
    TOgragKonstr* wall = TEditingZorvan::ДобавитьКонструкцию("Стена наружная кирпичная", *catalogue);
    wall->SetRo(3.2);
    TOgragKonstr* glazing = TEditingZorvan::ДобавитьКонструкцию("Окно ПВХ двухкамерное", *catalogue);
    glazing->SetRo(0.54);
    for (int f = 0; f < 3; ++f) {
        TEtaj* etaj = project.ДобавитьЭтаж();
        for (const char* name : {"Жилая комната", "Кухня", "Санузел"}) {
            TPomeshenie* room = etaj->Add(std::make_unique<TPomeshenie>());
            room->Setname(QString::fromUtf8(name));
            TOgragdenie* outside = room->ДобавитьОграждение(wall->nOgr, catalogue);
            outside->RazmerA = 4;
            outside->RazmerB = 3;
            outside->SetOrintir("С");
            TOgragdenie* opening = outside->СоздатьПроем();
            opening->SetnOgr(glazing->nOgr);
            opening->RazmerA = 1.5;
            opening->RazmerB = 1.5;
        }
    }
    window->pgcMainList->setCurrentIndex(1);
    window->Logic().ProjectStorage().Save(folder + "Дом.zorvan");
    window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project());
    window->pgcMainList->setCurrentIndex(1);
    window->AllTreeView->expandAll();
    window->resize(1100, 720);
    window->show();
    QDir().mkpath(target);
    EXPECT_TRUE(window->grab().save(target + "/main_window.png"));
    QFile::remove(target + "/Дом.zorvan");
    QFile::copy(folder + "Дом.zorvan", target + "/Дом.zorvan");
}

} // namespace
