// The results window over a real whole-project calculation (opened the way the
// calculation opens it, through the installed results window), its grids, nodes,
// message list, actions and reports; and the protocol window.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "calc/calc_driver.h"
#include "calc/results.h"
#include "calc/sum_rez.h"
#include "model/constructions.h"
#include "model/paths.h"
#include "model/strategies.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/ui/html_delegate.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/window_geometry.h"
#include "shell/results_reports.h"
#include "shell/ui/protocol_window.h"
#include "shell/ui/results_window.h"
#include "support/drawn_text.h"
#include "support/realistic_building.h"
#include "support/scripted_dialogs.h"
#include "support/synthetic_project.h"
#include "support/temp_env.h"

// Readable failure output: gtest finds these through the argument's namespace.
[[maybe_unused]] static void PrintTo(const QString& aText, std::ostream* aOut)
{
    *aOut << '"' << aText.toStdString() << '"';
}

namespace {

using zorvan::test::SyntheticProject;

QString U(const char* aUtf8)
{
    return QString::fromUtf8(aUtf8);
}

QList<TfrmRez*> OpenResultsWindows()
{
    QList<TfrmRez*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TfrmRez*>(widget); window && window->isVisible())
            windows << window;
    return windows;
}

QList<TfrmProtocol*> OpenProtocolWindows()
{
    QList<TfrmProtocol*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TfrmProtocol*>(widget); window && window->isVisible())
            windows << window;
    return windows;
}

// Closes the window and lets it free itself.
void CloseAndFree(QWidget* aWindow)
{
    QPointer<QWidget> guard(aWindow);
    aWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(guard.isNull());
}

class ResultsWindowTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        building.project->FilePoject = U("Дом.zrv");
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmRez*>(widget) || qobject_cast<TfrmProtocol*>(widget))
                windows << widget;
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        SetТекущийПроект(nullptr);
        IsolatedEnvironment::TearDown();
    }

    // The whole project, its result opened as the main window opens it.
    TfrmRez* Calculate()
    {
        const QList<TfrmRez*> before = OpenResultsWindows();
        std::shared_ptr<IОбшиеРезультатыЗдание> result;
        TCalcZorvan::CalcZorvanProject(*building.project, nullptr, building.settings, result);
        TfrmRez::ShowZorvanResult(result);
        for (TfrmRez* window : OpenResultsWindows())
            if (!before.contains(window))
                return window;
        return nullptr;
    }

    SyntheticProject building {2, 3};
};

TEST_F(ResultsWindowTest, CalculationOpensTheWindowWithBothGrids)
{
    TfrmRez* window = Calculate();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), U("Zorvan - расчет потерь тепла зданием: Дом.zrv Результаты расчёта."));
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    ASSERT_EQ(window->PageControl->count(), 2);
    EXPECT_EQ(window->PageControl->tabText(0), U("Итоги"));
    EXPECT_EQ(window->PageControl->tabText(1), U("Подробности"));

    // The header rows stand in their own view; the body holds the rest of the rows.
    const TSpanGrid& itog = window->Logic().Itog();
    TSpanGridView* grid = window->grdRezItog;
    EXPECT_EQ(grid->Header()->model()->rowCount(), 2);
    EXPECT_EQ(grid->Body()->model()->rowCount(), itog.RowCount() - 2);
    EXPECT_EQ(grid->Body()->model()->columnCount(), 9);
    EXPECT_EQ(grid->Header()->rowSpan(0, 2), 2);
    EXPECT_EQ(grid->Header()->columnSpan(0, 5), 2);

    // Floor 1 (grid row 3, body row 1): 40 pixels, merged over the data columns, a node
    // mark in column 0; its first room is a bar of the floor's load.
    QAbstractItemModel* body = grid->Body()->model();
    EXPECT_EQ(grid->Body()->rowHeight(1), 40);
    EXPECT_EQ(grid->Body()->columnSpan(1, 1), 8);
    EXPECT_EQ(body->index(1, 0).data().toString(), U("−"));
    // The caption's font size is meant in points; the view is given it that way.
    EXPECT_TRUE(body->index(1, 1).data().toString().startsWith(
        U("<FONT style=\"font-size:11pt\" face=\"Arial\">Этаж:  №1 Отметка: 0</FONT>")));
    const QModelIndex load = body->index(2, 8);
    EXPECT_EQ(
        load.data(THtmlItemDelegate::BarMaximumRole).toInt(), window->Logic().Result()->Items(0)->GetНагрузкаСО());
    EXPECT_EQ(load.data(THtmlItemDelegate::BarValueRole).toInt(),
        window->Logic().Result()->Items(0)->Items(0)->GetНагрузкаСО());
    EXPECT_TRUE(load.data().toString().endsWith(U(" Вт")));
    EXPECT_TRUE(body->index(2, 2).data(THtmlItemDelegate::PlainTextRole).toBool());
    EXPECT_TRUE(load.data(Qt::FontRole).value<QFont>().bold());

    // Collapsing the floor hides its rooms, not its total.
    grid->SetNodeCollapsed(3, true);
    EXPECT_EQ(body->index(1, 0).data().toString(), U("+"));
    EXPECT_TRUE(grid->IsRowShown(3));
    for (int row = 4; row <= 6; ++row)
        EXPECT_FALSE(grid->IsRowShown(row)) << row;
    EXPECT_TRUE(grid->IsRowShown(7));
    EXPECT_EQ(itog.rows[7].KindAs<TRezRowKind>(), TRezRowKind::FloorTotal);
    grid->SetNodeCollapsed(3, false);
    EXPECT_TRUE(grid->IsRowShown(5));

    // The details: the room header spans two rows, the enclosures follow it.
    TSpanGridView* details = window->grdRezPordr;
    EXPECT_EQ(details->Header()->model()->rowCount(), 1);
    // (grid row 3: the empty row, the floor, then the first room's header)
    EXPECT_EQ(details->Body()->rowSpan(2, 1), 2);
    EXPECT_EQ(details->Body()->columnSpan(2, 1), 13);
    EXPECT_EQ(details->Body()->columnSpan(1, 1), 8);
    EXPECT_TRUE(details->Body()->model()->index(2, 0).data(TSpanGridModel::NodeBorderRole).toBool());
    EXPECT_FALSE(details->Body()->model()->index(4, 0).data(TSpanGridModel::NodeBorderRole).toBool());

    // No messages: no list and no splitter handle.
    EXPECT_FALSE(window->lstProtocol->isVisible());
    EXPECT_FALSE(window->Splitter->handle(1)->isVisible());
}

// The details grid is made only when its page is first opened; it shows at once then,
// with its header and its rows.
TEST_F(ResultsWindowTest, DetailsPageShowsItsGridWhenOpened)
{
    TfrmRez* window = Calculate();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->grdRezItog->Body()->isVisible());
    window->PageControl->setCurrentIndex(1);
    TSpanGridView* details = window->grdRezPordr;
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(details->Header()->isVisible());
    EXPECT_TRUE(details->Body()->isVisible());
    EXPECT_EQ(details->Body()->model()->rowCount(), window->Logic().Podrob().RowCount() - 1);
    EXPECT_EQ(details->Body()->model()->index(2, 1).data().toString(), window->Logic().Podrob().Text(3, 1));
    EXPECT_GT(details->Body()->height(), 0);
}

TEST_F(ResultsWindowTest, MessagesShowInTheListBelowTheGrids)
{
    auto messages = std::make_shared<TZorvanShowMessageHint>();
    building.project->ZorvanShowMessage = messages;
    // A construction that is not in the catalogue is left out with a message.
    TOgragdenie* unknown = building.project->Этажи().front()->Помещения().front()->ДобавитьОграждение(
        777, building.project->AllOgragKonstr());
    unknown->RazmerA = 1;
    unknown->RazmerB = 1;
    TfrmRez* window = Calculate();
    ASSERT_NE(window, nullptr);
    ASSERT_GT(messages->ListMessages().size(), 0);
    EXPECT_TRUE(window->lstProtocol->isVisible());
    EXPECT_TRUE(window->Splitter->handle(1)->isVisible());
    EXPECT_EQ(window->lstProtocol->count(), messages->ListMessages().size());
    EXPECT_EQ(window->lstProtocol->item(0)->text(), messages->ListMessages().at(0).text);
    // The results keep most of the window; the list below takes a strip of it.
    QTest::qWait(20);
    EXPECT_GE(window->PageControl->height(), 3 * window->lstProtocol->height())
        << window->PageControl->height() << " / " << window->lstProtocol->height();
}

TEST_F(ResultsWindowTest, NoFloorsNoWindowAndSeveralWindowsAtOnce)
{
    auto empty = std::make_shared<TZorvanRez>();
    EXPECT_EQ(TfrmRez::ShowZorvanResult(empty), nullptr);
    EXPECT_EQ(TfrmRez::ShowZorvanResult(nullptr), nullptr);
    EXPECT_TRUE(OpenResultsWindows().isEmpty());

    TfrmRez* first = Calculate();
    TfrmRez* second = Calculate();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(OpenResultsWindows().size(), 2);

    // Closing frees the window and keeps its place.
    second->move(40, 50);
    second->resize(900, 600);
    CloseAndFree(second);
    EXPECT_EQ(OpenResultsWindows().size(), 1);
    zorvan::RegistryKey key;
    ASSERT_TRUE(key.OpenKeyReadOnly(WindowGeometryKey(QStringLiteral("RezFrm"))));
    EXPECT_EQ(key.ReadInteger(QStringLiteral("Width")), 900);
}

TEST_F(ResultsWindowTest, ToolbarAndPrintMenu)
{
    TfrmRez* window = Calculate();
    ASSERT_NE(window, nullptr);
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    ASSERT_NE(toolBar, nullptr);
    QStringList onToolbar;
    for (QAction* action : toolBar->actions())
        onToolbar << action->objectName();
    EXPECT_EQ(onToolbar, QStringList({"acPrn", "acProtRasch", "acClose"}));

    auto* prn = window->findChild<QAction*>(QStringLiteral("acPrn"));
    EXPECT_EQ(prn->text(), U("Экспорт и Печать"));
    EXPECT_EQ(prn->toolTip(), U("Экспорт результатов расчета и Печать"));
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(prn));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    QStringList inMenu;
    for (QAction* action : button->menu()->actions())
        inMenu << action->objectName();
    EXPECT_EQ(inMenu, QStringList({"actItog", "actPrintExp", "actG1"}));

    auto* g1 = window->findChild<QAction*>(QStringLiteral("actG1"));
    EXPECT_EQ(g1->text(), U("Таблица Г&1 (СП 60.13330.2016)"));
    EXPECT_EQ(g1->iconText(), U("Таблица Г1 (СП 60.13330.2016)"));
    auto* g2 = window->findChild<QAction*>(QStringLiteral("actG2"));
    ASSERT_NE(g2, nullptr);
    EXPECT_FALSE(g2->isEnabled());

    // Without a template nothing opens and nothing is said.
    prn->trigger();
    window->findChild<QAction*>(QStringLiteral("actG1"))->trigger();
    EXPECT_TRUE(ui->messages.empty());

    QPointer<TfrmRez> guard(window);
    window->findChild<QAction*>(QStringLiteral("acClose"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ResultsWindowTest, ReportTemplateFromTheUsersFolderOverTheResult)
{
    TfrmRez* window = Calculate();
    ASSERT_NE(window, nullptr);
    const QStringList folders = TPathForZorvan().BaseFolders();
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(QDir(folders[0]), QDir(documents + U("/Kelmar/Zorvan/Base")));
    EXPECT_EQ(QDir(folders[1]), QDir(tempRoot.path() + U("/installed")));
    QDir().mkpath(folders[1]);

    auto write = [](const QString& aPath, const QString& aText) {
        QFile file(aPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aText.toUtf8());
    };
    write(folders[1] + U("/Результаты.html"), U("<p>установленный</p>"));
    write(folders[0] + U("/Результаты.html"),
        U("<p>[AppInfo.otnoshPolaPoter]|[AppInfo.ZorvanShifr]|[AppInfo.OtnoshPolaPoter]</p>"
          "<!--band UDSFloor--><p>Этаж [UDSFloor.Num]</p>"
          "<!--band UDSRoom--><p>[UDSRoom.NOMER] [UDSRoom.RasRas]</p><!--end UDSRoom--><!--end UDSFloor-->"));

    zorvan::PreparedReport report = PrepareResultsReport(window->Logic(), 1);
    ASSERT_EQ(report.outcome, zorvan::ReportOutcome::Ready);
    ASSERT_NE(report.document, nullptr);
    EXPECT_EQ(report.document->Title(), U("Дом.zrv - Результаты расчёта теплопотерь"));
    EXPECT_EQ(report.document->Author(), U("Zorvan ") + TAppVer::Ver() + U(" (Kelmar)"));
    EXPECT_TRUE(report.document->Created().isValid());
    const QString text = report.document->toPlainText();
    EXPECT_FALSE(text.contains(U("установленный")));
    const auto result = window->Logic().Result();
    QString expected = U("|Дом.zrv|") + TfrmRezLogic::LoadPerFloorArea(*result) + U("\n");
    for (int f = 0; f < result->Count(); ++f) {
        expected += U("Этаж ") + result->Items(f)->GetНомер() + U("\n");
        for (int r = 0; r < result->Items(f)->Count(); ++r)
            expected += result->Items(f)->Items(r)->GetНомер() + U(" ")
                + QString::number(result->Items(f)->Items(r)->GetНагрузкаСО()) + U("\n");
    }
    EXPECT_EQ(text.trimmed(), expected.trimmed());

    // The details template is not there: no report and no complaint.
    EXPECT_EQ(PrepareResultsReport(window->Logic(), 0).outcome, zorvan::ReportOutcome::TemplateNotFound);
}

// The preview opens over most of the screen with the pages fitted to its width, never
// as a strip at a few per cent.
TEST_F(ResultsWindowTest, ThePreviewOpensAtAUsefulSize)
{
    TfrmRez* window = Calculate();
    ASSERT_NE(window, nullptr);
    const QString installed = tempRoot.path() + U("/installed");
    QDir().mkpath(installed);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/Результаты.html"), installed + U("/Результаты.html")));
    zorvan::PreparedReport report = PrepareResultsReport(window->Logic(), 1);
    ASSERT_EQ(report.outcome, zorvan::ReportOutcome::Ready);
    zorvan::ScriptedFileDialogs dialogs;
    zorvan::ReportPreviewDialog preview(std::move(report.document), dialogs, window);
    preview.PlaceOver(window);
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_GE(preview.width(), screen.width() * 8 / 10);
    EXPECT_GE(preview.height(), screen.height() * 8 / 10);
    auto* view = preview.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
}

TEST_F(ResultsWindowTest, ShippedTemplatesRenderEveryReport)
{
    TfrmRez* window = Calculate();
    ASSERT_NE(window, nullptr);
    const QString installed = tempRoot.path() + U("/installed");
    QDir().mkpath(installed);
    for (int number = 0; number < 4; ++number) {
        const QString name = TfrmRezLogic::Report(number).templateName + U(".html");
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/") + name, installed + U("/") + name))
            << number;
        zorvan::PreparedReport report = PrepareResultsReport(window->Logic(), number);
        ASSERT_EQ(report.outcome, zorvan::ReportOutcome::Ready) << number;
        const QString text = report.document->toPlainText();
        // Every field the template names is one the data sets know.
        EXPECT_FALSE(text.contains(U("[UDS"))) << number;
        EXPECT_FALSE(text.contains(U("[AppInfo"))) << number;
        EXPECT_TRUE(text.contains(U("Жилая комната"))) << number;
        EXPECT_TRUE(text.contains(U("1840"))) << number; // room 100's load
    }
}

TEST_F(ResultsWindowTest, GridModelsPassQtsModelChecks)
{
    TfrmRez* window = Calculate();
    ASSERT_NE(window, nullptr);
    for (TSpanGridView* grid : {window->grdRezItog, window->grdRezPordr}) {
        QAbstractItemModelTester header(grid->Header()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModelTester body(grid->Body()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        const TGridNode& node = grid->Grid().nodes.first();
        grid->SetNodeCollapsed(node.row, true);
        grid->SetNodeCollapsed(node.row, false);
    }
}

// ---- Protocol window -----------------------------------------------------------------

TEST_F(ResultsWindowTest, ProtocolWindowShowsACopyOfTheLines)
{
    auto protocol = std::make_shared<TZorvanSingletonProtocolStrategy>();
    EXPECT_EQ(TfrmProtocol::ShowZorvanProtocol(protocol), nullptr);
    EXPECT_EQ(TfrmProtocol::ShowZorvanProtocol(nullptr), nullptr);

    protocol->AddToProtocol(U("----->"));
    protocol->AddToProtocol(U("Помещение: <B>101</B>"));
    protocol->AddToProtocol(U("<---"));
    TfrmProtocol* first = TfrmProtocol::ShowZorvanProtocol(protocol);
    ASSERT_NE(first, nullptr);
    protocol->AddToProtocol(U("ещё строка"));
    TfrmProtocol* second = TfrmProtocol::ShowZorvanProtocol(protocol);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    EXPECT_EQ(first->windowTitle(), U("Протокол расчета"));
    EXPECT_TRUE(first->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(first->advmProtocol->PlainText(), U("----->\nПомещение: 101\n<---"));
    EXPECT_EQ(second->advmProtocol->PlainText(), U("----->\nПомещение: 101\n<---\nещё строка"));
    first->grab();
    ASSERT_NE(first->advmProtocol->ShownLineDocument(1), nullptr);
    EXPECT_TRUE(first->advmProtocol->ShownLineDocument(1)->toHtml().contains(U("font-weight:700")));
    // Read only: typing changes nothing.
    QTest::keyClicks(first->advmProtocol, U("abc"));
    QTest::keyClick(first->advmProtocol, Qt::Key_Delete);
    EXPECT_EQ(first->advmProtocol->PlainText(), U("----->\nПомещение: 101\n<---"));
    EXPECT_EQ(first->acClose->text(), U("Закрыть"));
    EXPECT_EQ(first->acClose->toolTip(), U("Закрыть форму"));
    QPointer<TfrmProtocol> guard(first);
    first->acClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(OpenProtocolWindows().size(), 1);
}

TEST_F(ResultsWindowTest, ProtocolActionShowsTheProjectsProtocol)
{
    SetТекущийПроект(building.project.get());
    TfrmRez* window = Calculate();
    ASSERT_NE(window, nullptr);
    window->findChild<QAction*>(QStringLiteral("acProtRasch"))->trigger();
    const QList<TfrmProtocol*> protocols = OpenProtocolWindows();
    ASSERT_EQ(protocols.size(), 1);
    EXPECT_EQ(protocols[0]->advmProtocol->LineCount(), building.protocol->GetList().size());
}

// A long protocol: the view lays out only the lines on screen, scrolling by keys and
// the wheel shows the lines that belong there, and selecting with the mouse or all of
// it copies exactly the text shown, the lines never laid out included.
TEST_F(ResultsWindowTest, ProtocolWindowShowsALongProtocolAsItScrolls)
{
    constexpr int kLines = 20000;
    auto protocol = std::make_shared<TZorvanSingletonProtocolStrategy>();
    QStringList expected;
    for (int i = 0; i < kLines; ++i) {
        protocol->AddToProtocol(U("Строка %1: <B>итог</B> 1 < 2").arg(i));
        expected << U("Строка %1: итог 1 < 2").arg(i);
    }
    TfrmProtocol* window = TfrmProtocol::ShowZorvanProtocol(protocol);
    ASSERT_NE(window, nullptr);
    window->resize(900, 640);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->grab();
    TProtocolView* view = window->advmProtocol;
    view->setFocus();

    const auto shownFrom = [&](qsizetype aFirst) {
        const QStringList shown = view->ShownText();
        EXPECT_EQ(view->FirstShownLine(), aFirst);
        ASSERT_GT(shown.size(), 5);
        EXPECT_LT(shown.size(), 100);
        EXPECT_EQ(shown, expected.mid(aFirst, shown.size()));
        EXPECT_LE(view->LaidOutLines(), shown.size() + 1) << "only what is on screen is laid out";
    };
    shownFrom(0);
    QTest::keyClick(view, Qt::Key_Down);
    shownFrom(1);
    const int page = view->verticalScrollBar()->pageStep();
    QTest::keyClick(view, Qt::Key_PageDown);
    shownFrom(1 + page);
    QWheelEvent wheel(QPointF(50, 50), view->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    shownFrom(1 + page + QApplication::wheelScrollLines());
    view->ScrollToLine(12345);
    view->viewport()->grab();
    shownFrom(12345);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    const QStringList last = view->ShownText();
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(last.back(), expected.back());
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    shownFrom(0);

    // From the start of the first line shown, dragged down past the bottom: the view
    // scrolls on and the selection takes the lines in between.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(2, 6));
    QMouseEvent drag(QEvent::MouseMove, QPointF(40, view->viewport()->height() + 10),
        view->viewport()->mapToGlobal(QPointF(40, view->viewport()->height() + 10)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drag);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(40, view->viewport()->height() - 2));
    ASSERT_TRUE(view->HasSelection());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QString dragged = QApplication::clipboard()->text();
    const QStringList draggedLines = dragged.split(U("\n"));
    ASSERT_GT(draggedLines.size(), 5);
    EXPECT_EQ(draggedLines.mid(0, draggedLines.size() - 1), expected.mid(0, draggedLines.size() - 1));
    EXPECT_TRUE(expected.at(draggedLines.size() - 1).startsWith(draggedLines.back())) << dragged.toStdString();

    // All of it, through the keys and through the context menu's item.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), expected.join(U("\n")));
    QApplication::clipboard()->clear();
    bool menuShown = false;
    QTimer::singleShot(0, [&menuShown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menuShown = true;
        QStringList items;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text();
        EXPECT_EQ(items, QStringList({U("Копировать"), U("Выделить всё")}));
        menu->actions().first()->trigger();
        menu->close();
    });
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(20, 20), view->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view->viewport(), &context);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(QApplication::clipboard()->text(), expected.join(U("\n")));
}

TEST_F(ResultsWindowTest, AnOpenProtocolWindowKeepsTheLinesOfItsOpening)
{
    // The window reads its lines from the protocol as they come on screen; the next
    // run clears the protocol and writes it anew while the window stays open.
    auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    QStringList expected;
    const auto run = protocol->GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип::тпрРасчет);
    for (int i = 0; i < 5000; ++i) {
        run->AddToProtocol(U("Помещение %1: Q = %2 Вт").arg(i).arg(i * 7));
        expected << U("Помещение %1: Q = %2 Вт").arg(i).arg(i * 7);
    }
    protocol->GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип::тпрИтог)->AddToProtocol(U("Итого"));
    expected << U("Итого");
    TfrmProtocol* window = TfrmProtocol::ShowZorvanProtocol(protocol);
    ASSERT_NE(window, nullptr);
    window->resize(900, 640);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    protocol->Clear();
    run->AddToProtocol(U("следующий расчёт"));
    TProtocolView* view = window->advmProtocol;
    view->setFocus();
    EXPECT_EQ(view->LineCount(), expected.size());
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    const QStringList last = view->ShownText();
    ASSERT_GT(last.size(), 1);
    EXPECT_EQ(last, expected.mid(expected.size() - last.size()));
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), expected.join(U("\n")));
}

// The block's results with the given air of living rooms and kitchens left out of the
// load: their remark opens with the note on it, then the ventilation and infiltration
// lines. The window as the calculation opens it.
TfrmRez* ShowWithVentilationLeftOut(zorvan::test::RealisticBuilding& aBlock)
{
    aBlock.options.ЖилСравПотери = false;
    aBlock.options.КухСравПотери = false;
    aBlock.options.ЖилДобПотериЗадОбъема = false;
    aBlock.options.КухДобПотериЗадОбъема = false;
    TZorvan_Obj& project = *aBlock.project;
    project.FilePoject = U("Дом.zrv");
    project.AllOgragKonstr()->ApplyFloorZoneResistances();
    project.ПроверитьВысоты();
    project.ПосчитатьВысотуЭтажа();
    std::shared_ptr<IОбшиеРезультатыЗдание> result;
    TCalcZorvan::CalcZorvanProject(project, nullptr, aBlock.settings, result);
    if (!result)
        return nullptr;
    TfrmRez::ShowZorvanResult(result);
    const QList<TfrmRez*> windows = OpenResultsWindows();
    return windows.size() == 1 ? windows.first() : nullptr;
}

// Every room's remark of a calculated block of flats fits the rows the details grid gives
// it: the lines after a long note on ventilation left out ("Инфильтрация :" and the total)
// are not cut off at the bottom of the merged cell.
TEST_F(ResultsWindowTest, RoomRemarksFitTheirRowsOnTheDetailsPage)
{
    zorvan::test::RealisticBuilding block(
        zorvan::test::RealisticBuilding::ShippedSettlementList(), QStringLiteral("Новосибирск"));
    TfrmRez* window = ShowWithVentilationLeftOut(block);
    ASSERT_NE(window, nullptr);
    window->PageControl->setCurrentIndex(1);
    QApplication::processEvents();

    TSpanGridView* details = window->grdRezPordr;
    QTableView* body = details->Body();
    const TSpanGrid& grid = details->Grid();
    int checked = 0;
    int withBoth = 0;
    for (const TGridSpan& span : grid.spans) {
        if (span.row < grid.fixedRows || span.column != 1)
            continue;
        const QString text = grid.Text(span.row, 1);
        if (!text.contains(U("Итого потери :")))
            continue;
        const int first = span.row - grid.fixedRows;
        int height = 0;
        for (int r = first; r < first + span.rowCount; ++r)
            height += body->rowHeight(r);
        const QModelIndex index = body->model()->index(first, 1);
        QStyleOptionViewItem option;
        option.font = body->font();
        option.rect = body->visualRect(index);
        option.widget = body;
        const QSize needed = body->itemDelegate()->sizeHint(option, index);
        EXPECT_GE(height, needed.height()) << "room remark at row " << span.row << ": " << text.toStdString();
        ++checked;
        withBoth += text.contains(U("Вентиляция не учтена:")) && text.contains(U("Инфильтрация :"));
    }
    EXPECT_EQ(checked, block.rooms);
    EXPECT_GT(withBoth, 10);
}

// The note on ventilation left out names the option to turn on at its end, and it is
// longer than the remark's cell is wide: at the window's default size, with the details
// page shown and the room scrolled to, the note is drawn whole in lines within its cell
// and its last word lies inside the part of the cell on screen. Measured on what the
// grid draws, with the cell's font.
TEST_F(ResultsWindowTest, TheVentilationNoteShowsToItsLastWord)
{
    zorvan::test::RealisticBuilding block(
        zorvan::test::RealisticBuilding::ShippedSettlementList(), QStringLiteral("Новосибирск"));
    TfrmRez* window = ShowWithVentilationLeftOut(block);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->size(), QSize(1150, 720));
    window->PageControl->setCurrentIndex(1);
    QApplication::processEvents();

    TSpanGridView* details = window->grdRezPordr;
    QTableView* body = details->Body();
    const TSpanGrid& grid = details->Grid();
    const QFontMetricsF metrics(body->font());
    const auto squeezed = [](QString aText) { return aText.remove(QLatin1Char(' ')); };
    QSet<QString> notesSeen;
    int rooms = 0;
    for (const TGridSpan& span : grid.spans) {
        if (span.row < grid.fixedRows || span.column != 1
            || !grid.Text(span.row, 1).contains(U("Вентиляция не учтена:")))
            continue;
        const QString text = grid.Text(span.row, 1);
        const QString note = ВентиляцияНеУчтена(true);
        const QString kitchenNote = ВентиляцияНеУчтена(false);
        const QString& expected
            = QTextDocumentFragment::fromHtml(text).toPlainText().contains(note) ? note : kitchenNote;
        SCOPED_TRACE(expected.toStdString());
        notesSeen.insert(expected);
        ++rooms;
        const QModelIndex index = body->model()->index(span.row - grid.fixedRows, 1);
        body->scrollTo(index, QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
        const QRect cell = body->visualRect(index);
        const QRect visible = cell.intersected(body->viewport()->rect());
        // One line of the note needs more than the cell's width.
        EXPECT_GT(metrics.horizontalAdvance(expected), cell.width());

        zorvan::test::TTextRecorder recorder;
        body->viewport()->render(&recorder);
        QString drawn;
        const zorvan::test::TDrawnText* lastPiece = nullptr;
        for (const zorvan::test::TDrawnText& item : recorder.Items()) {
            if (!cell.contains(item.clip.center().toPoint()))
                continue;
            drawn += item.text;
            if (squeezed(drawn).contains(squeezed(expected)) && !lastPiece)
                lastPiece = &item;
        }
        ASSERT_NE(lastPiece, nullptr) << "the whole note is drawn: " << drawn.toStdString();
        const QString lastWord = expected.split(QLatin1Char(' ')).last();
        ASSERT_TRUE(lastPiece->text.contains(lastWord)) << lastPiece->text.toStdString();
        // The word's place on its line: from the end of its piece back by its advance.
        const qsizetype end = lastPiece->text.lastIndexOf(lastWord) + lastWord.size();
        const qreal right = lastPiece->rect.left() + metrics.horizontalAdvance(lastPiece->text.left(end));
        const QRectF word(right - metrics.horizontalAdvance(lastWord), lastPiece->rect.top(),
            metrics.horizontalAdvance(lastWord), lastPiece->rect.height());
        EXPECT_TRUE(QRectF(visible).contains(word))
            << "word " << lastWord.toStdString() << " at " << word.left() << "," << word.top() << " visible to "
            << visible.right() << "," << visible.bottom();
        EXPECT_TRUE(lastPiece->clip.contains(word));
    }
    EXPECT_GT(rooms, 10);
    EXPECT_EQ(notesSeen.size(), 2) << "living rooms and kitchens";
}

// A picture of the window for a person to look at; written only when asked for.
TEST_F(ResultsWindowTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("ZORVAN_SHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ZORVAN_SHOT_DIR not set";
    TfrmRez* window = Calculate();
    ASSERT_NE(window, nullptr);
    window->resize(1280, 760);
    QApplication::processEvents();
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + U("/results_window.png")));
    window->PageControl->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(folder + U("/results_window_details.png")));
    CloseAndFree(window);

    // The block with ventilation left out at the window's default size, its first room
    // with the note at the top of the details.
    zorvan::test::RealisticBuilding block(
        zorvan::test::RealisticBuilding::ShippedSettlementList(), QStringLiteral("Новосибирск"));
    window = ShowWithVentilationLeftOut(block);
    ASSERT_NE(window, nullptr);
    window->resize(1150, 720);
    window->PageControl->setCurrentIndex(1);
    QApplication::processEvents();
    const TSpanGrid& grid = window->grdRezPordr->Grid();
    for (const TGridSpan& span : grid.spans)
        if (span.row >= grid.fixedRows && span.column == 1
            && grid.Text(span.row, 1).contains(U("Вентиляция не учтена:"))) {
            QTableView* body = window->grdRezPordr->Body();
            body->scrollTo(body->model()->index(span.row - grid.fixedRows - 4, 1), QAbstractItemView::PositionAtTop);
            break;
        }
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(folder + U("/results_window_ventilation_note.png")));
}

} // namespace
