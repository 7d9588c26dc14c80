// The SNiP passport as a user meets it: the wizard run to its end on a small house,
// the indicators in the window, the merge into the project, and the project saved and
// opened again with the passport in it.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "passport_snip/ui/passport_window.h"
#include "passport_snip/ui/wizard_window.h"
#include "platform/folders.h"
#include "platform/help.h"
#include "platform/ui/report_preview.h"
#include "platform/user_interaction.h"
#include "storage/project_storage.h"
#include "storage/undo_stack.h"
#include "support/building_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

namespace {

// Drives the real passport and wizard windows with mouse and key events, then checks the grid
// models, the project object and the questions and messages recorded by the scripted dialogs.
// Answers have to be queued before the action that asks for them. Closed windows are deleted later
// through posted events, so the tests flush those by hand, and only then does a QPointer tell
// whether a window is gone. The solar base factory is global: tests that run the wizard install
// this one-record double first and clear the factory before they end.
class SolarDouble : public ISnipSolarBase {
public:
    int Count() const override { return 1; }
    // The index is ignored, which is enough while Count reports a single record.
    TSnipSunRecord Record(int) const override { return {QStringLiteral("Тверь"), 300, 100, 120, 200, 300, 400}; }
    // The editing calls change nothing, and HasChanges stays false to agree with them.
    int Append(const TSnipSunRecord&) override { return 0; }
    void SaveToUserBase() override { }
    int AppendEmpty() override { return 0; }
    void SetValue(int, int, const QString&) override { }
    bool Delete(int) override { return false; }
    bool HasChanges() const override { return false; }
};

// Clicks the middle of the step's entry. The rectangle is in viewport coordinates, so the viewport
// gets the click, not the list itself. Steps count from zero and match the page indexes.
void ClickStep(TEnergoVibForm& aWizard, int aStep)
{
    QListWidget* steps = aWizard.Steps();
    const QRect rect = steps->visualItemRect(steps->item(aStep));
    QTest::mouseClick(steps->viewport(), Qt::LeftButton, {}, rect.center());
}

// Types into a value cell of a wizard grid as a user does: a click opens the editor.
void TypeInto(QTableView* aGrid, int aRow, const QString& aText)
{
    // The editor of a cell typed before goes first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Column 1 holds the values in both wizard grids, so callers give only the row.
    const QRect rect = aGrid->visualRect(aGrid->model()->index(aRow, 1));
    QTest::mouseClick(aGrid->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(aGrid->viewport(), Qt::LeftButton, {}, rect.center());
    // Editors are children of the viewport. A leftover one from the previous cell would be found
    // here instead of the new one, which is why deletions are flushed first.
    auto* line = aGrid->viewport()->findChild<QLineEdit*>();
    auto* combo = aGrid->viewport()->findChild<QComboBox*>();
    // The combo box is tried before the line edit because an editable combo box has a line edit
    // inside it, which the search above would find too.
    if (combo) {
        // Chosen with the arrow keys from the neighbouring item.
        const int index = combo->findText(aText);
        // A failed ASSERT leaves only this helper; the calling test carries on and fails at its
        // own checks.
        ASSERT_GE(index, 0) << "no choice " << aText.toStdString();
        // Setting the index in code does not emit activated, while an arrow key does, so the last
        // move is left to the key. Item 3 is reached from 2 with Down; item 0 has nothing above it
        // and is reached from 1 with Up, which needs a list of at least two.
        combo->setCurrentIndex(index > 0 ? index - 1 : index + 1);
        QTest::keyClick(combo, index > 0 ? Qt::Key_Down : Qt::Key_Up);
        return;
    }
    ASSERT_TRUE(line) << "no editor on row " << aRow;
    // Selecting the old text makes the typed text replace it instead of being added to it.
    line->selectAll();
    QTest::keyClicks(line, aText);
    QTest::keyClick(line, Qt::Key_Return);
}

TEST(SnipPassportWindows, WizardToTheEndThenSaveAndReopen)
{
    ResetEnergoPaspUnitState();
    auto ui = std::make_shared<zorvan::ScriptedUserInteraction>();
    zorvan::SetUserInteraction(ui);
    // Must come before the passport is opened with its wizard, which is refused when there is no
    // factory.
    SetSnipSolarBaseFactory([] { return std::make_shared<SolarDouble>(); });
    zorvan::test::BuildingFixture fx;
    fx.PrepareForCalculation();
    fx.project->FullKlimData()->ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 205;
    fx.project->FilePoject = QStringLiteral("дом");
    fx.wall->Comment = QStringLiteral("Стена наружная");
    fx.window->Comment = QStringLiteral("Окно, балконная дв.");
    fx.roof->Comment = QStringLiteral("Покрытие (в том числе вентилируемое наружным воздухом)");
    QStringList changes;

    // The final argument asks for the wizard. The result is held in a QPointer, which turns null
    // once the window is deleted, so it can be tested after closing.
    QPointer<TEnergoPasForm> window = OpenSnipPassport(
        nullptr, fx.project.get(), [&](const QString& aLabel) { changes << aLabel; }, true);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible()) << "the window waits for the wizard";
    QPointer<TEnergoVibForm> wizard = window->Wizard();
    ASSERT_TRUE(wizard && wizard->isVisible());

    ClickStep(*wizard, 2);
    EXPECT_EQ(wizard->Pages()->currentIndex(), 2);
    // This row is the building's purpose: the choice comes back as FNaznach after the project is
    // reopened below.
    TypeInto(wizard->Grid2(), 3, QStringLiteral("0. Жилое, гостиница, общежитие"));
    ClickStep(*wizard, 1);
    TypeInto(wizard->Grid1(), 3, QStringLiteral("17"));
    EXPECT_TRUE(wizard->Logic().Modify);
    // Without the heating control and the building type the class cannot be determined:
    // the last step says so and shows the row.
    ClickStep(*wizard, 4);
    // The click on the last step was refused, so the wizard must still exist before its pages are
    // looked at.
    ASSERT_FALSE(wizard.isNull());
    EXPECT_EQ(wizard->Pages()->currentIndex(), 1);
    // Rows 1 and 2 are both unset at this point; the wizard stops at the first of them.
    EXPECT_EQ(wizard->Grid1()->currentIndex().row(), 1);
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_TRUE(ui->messages.back().text.contains(QStringLiteral("Коэффициент эффективности авторегулирования")));
    // The texts come from the wizard's own lists, so rewording a choice does not break the test.
    TypeInto(wizard->Grid1(), 1, TEnergoVibFormLogic::Choices1(1).value(1));
    TypeInto(wizard->Grid1(), 2, TEnergoVibFormLogic::Choices1(2).value(0));
    ClickStep(*wizard, 4);
    // The finished wizard is only marked for deletion; without this flush the pointer below would
    // not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(wizard.isNull()) << "the wizard closed after its last step";
    ASSERT_TRUE(window && window->isVisible());
    // The model is indexed by row, then column, and its cells hold markup, so the expected text
    // includes the paragraph tag.
    const QAbstractItemModel* geom = window->GridView(TEnergoPasFormLogic::gGeomPokaz)->model();
    // The heated rooms' volume: 68 m² by the floors' height of 3 m.
    EXPECT_EQ(geom->index(19, 4).data().toString(), QStringLiteral("<P align=\"right\">204,0</P>"));
    EXPECT_FALSE(geom->index(3, 4).data().toString().isEmpty()) << "the wall area is shown";
    // The whole wizard run is reported as one change under one label.
    EXPECT_EQ(changes, QStringList {QStringLiteral("Мастер энергопаспорта")});

    // The calculated values are not the project's yet: closing asks, "Отмена" keeps them.
    ui->taskAnswers = {{102, -1}};
    window->close();
    // Flushed even though the window should stay: had the close been accepted, the window would be
    // gone after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window && window->isVisible());
    ASSERT_FALSE(ui->taskRequests.empty());
    EXPECT_EQ(
        ui->taskRequests.back().instruction, QStringLiteral("Сохранить изменения энергетического паспорта в проекте?"));
    EXPECT_EQ(changes, QStringList {QStringLiteral("Мастер энергопаспорта")});

    // "Сохранить", answered "Да", merges the values into the project's passport.
    ui->taskAnswers = {{100, -1}};
    QToolBar* toolbar = window->findChild<QToolBar*>();
    // The button itself is clicked, so the test also covers the action's place on the toolbar.
    QTest::mouseClick(toolbar->widgetForAction(window->SaveAction()), Qt::LeftButton);
    ASSERT_FALSE(ui->taskRequests.empty());
    // The question is titled with the project's file name, set at the start of the test.
    EXPECT_EQ(ui->taskRequests.back().title, QStringLiteral("дом"));
    // The project holds its passport through a more general type; the cast gives null when there
    // is none or it is of another kind.
    auto* projectPasp = dynamic_cast<TZorvan_Enrgo_Pasp*>(fx.project->Zorvan_Enrgo_Pasp.get());
    ASSERT_TRUE(projectPasp);
    EXPECT_EQ(projectPasp->FGeomOtopObRas, 204);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("дом.zorvan"));
    TProjectStorage(fx.project.get(), false, nullptr).Save(path);
    TZorvan_Obj reopened(nullptr, nullptr);
    // Loaded into a fresh project, so the values compared below can come only from the file.
    TProjectStorage::ЗагрузитьФайл(path, &reopened, nullptr);
    auto* back = dynamic_cast<TZorvan_Enrgo_Pasp*>(reopened.Zorvan_Enrgo_Pasp.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FGeomOtopObRas, 204);
    // Compared exactly, with no tolerance: saving and loading must not lose digits of the area.
    EXPECT_EQ(back->FGeomStenRas, projectPasp->FGeomStenRas);
    EXPECT_EQ(back->MasterEn()->FNaznach, QStringLiteral("0. Жилое, гостиница, общежитие"));

    // The window opened to show the reopened project's passport shows the same values.
    QPointer<TEnergoPasForm> shown = OpenSnipPassport(nullptr, &reopened, nullptr, false);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GridView(TEnergoPasFormLogic::gGeomPokaz)->model()->index(19, 4).data().toString(),
        QStringLiteral("<P align=\"right\">204,0</P>"));
    // Counted before both windows close. The first one has merged its values and the second has
    // changed nothing, so neither may add a question.
    const size_t asked = ui->taskRequests.size();
    shown->close();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui->taskRequests.size(), asked) << "nothing left to merge, nothing asked";
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(window.isNull());
    SetSnipSolarBaseFactory(nullptr);
}

TEST(SnipPassportWindows, WizardClosedEarlyFreesItsWindows)
{
    auto ui = std::make_shared<zorvan::ScriptedUserInteraction>();
    zorvan::SetUserInteraction(ui);
    SetSnipSolarBaseFactory([] { return std::make_shared<SolarDouble>(); });
    zorvan::test::BuildingFixture fx;
    // A null change callback is accepted here, since an abandoned wizard should report nothing.
    QPointer<TEnergoPasForm> window = OpenSnipPassport(nullptr, fx.project.get(), nullptr, true);
    ASSERT_TRUE(window);
    QPointer<TEnergoVibForm> wizard = window->Wizard();
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The second pass catches a deletion posted only while the first was running, as the hidden
    // passport window's may be once its wizard goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull());
    EXPECT_TRUE(window.isNull());
    // Giving up the wizard must not leave an empty passport behind in the project.
    EXPECT_FALSE(fx.project->Zorvan_Enrgo_Pasp);

    // Without a solar base the wizard does not open and says why.
    SetSnipSolarBaseFactory(nullptr);
    // With the wizard requested but no solar base, the result is null and the reason goes to the
    // message list.
    EXPECT_EQ(OpenSnipPassport(nullptr, fx.project.get(), nullptr, true), nullptr);
    EXPECT_FALSE(ui->messages.empty());
}

// Types into a cell of a passport grid; with aCommit Enter ends the edit, without it the
// editor is still open.
void TypeIntoCell(QTableView* aGrid, int aRow, int aCol, const QString& aText, bool aCommit)
{
    const QRect rect = aGrid->visualRect(aGrid->model()->index(aRow, aCol));
    QTest::mouseClick(aGrid->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(aGrid->viewport(), Qt::LeftButton, {}, rect.center());
    auto* line = aGrid->viewport()->findChild<QLineEdit*>();
    // Unlike TypeInto, this helper expects a plain line edit and does not handle cells with a list
    // of choices.
    ASSERT_TRUE(line) << "no editor on row " << aRow;
    line->selectAll();
    // Key by key with the character's text: the users type Cyrillic.
    for (const QChar ch : aText)
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    if (aCommit) {
        QTest::keyClick(line, Qt::Key_Return);
        // The view commits an editor's text after the key's event.
        QCoreApplication::processEvents();
    }
}

// Finds the command by its visible text and returns null when the menu or the item is missing. The
// action belongs to the given window, so it has to be looked up again for each new one.
QAction* ExitOfTheProjectMenu(TEnergoPasForm& aWindow)
{
    for (QAction* action : aWindow.menuBar()->actions())
        if (action->text() == QStringLiteral("Проект"))
            for (QAction* item : action->menu()->actions())
                if (item->text() == QStringLiteral("Выход"))
                    return item;
    return nullptr;
}

// A value typed into the window is not dropped on closing: the user is asked, "Отмена"
// keeps the window, "Нет" closes it leaving the project as it was, "Да" makes the value
// the project's in one undo step, as "Сохранить" does, without a second question.
TEST(SnipPassportWindows, ClosingWithTypedValuesAsksWhetherToKeepThem)
{
    auto ui = std::make_shared<zorvan::ScriptedUserInteraction>();
    zorvan::SetUserInteraction(ui);
    zorvan::test::BuildingFixture fx;
    fx.project->FilePoject = QStringLiteral("дом");
    // Works on the same project as the window. The callback below pushes each reported change
    // here, so the stack's count shows how many undo steps the window has made.
    TZorvanStateStack undo(fx.project.get(), nullptr, nullptr);
    QStringList changes;
    // Opens the window without the wizard, so it is visible at once and its grids can be typed
    // into.
    const auto open = [&] {
        return QPointer<TEnergoPasForm>(OpenSnipPassport(
            nullptr, fx.project.get(),
            [&](const QString& aLabel) {
                undo.Push(aLabel);
                changes << aLabel;
            },
            false));
    };
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Gives an empty string both when the project has no passport and when the address is blank,
    // so the checks after an undo need not tell these apart.
    const auto projectAddress = [&] {
        auto* pasp = dynamic_cast<TZorvan_Enrgo_Pasp*>(fx.project->Zorvan_Enrgo_Pasp.get());
        return pasp ? pasp->FAdrZdan : QString();
    };

    // Nothing typed: the window closes at once.
    QPointer<TEnergoPasForm> window = open();
    ASSERT_TRUE(window);
    QAction* exit = ExitOfTheProjectMenu(*window);
    ASSERT_TRUE(exit);
    exit->trigger();
    settle();
    EXPECT_TRUE(window.isNull());
    // An untouched window must close silently.
    EXPECT_TRUE(ui->taskRequests.empty());

    window = open();
    ASSERT_TRUE(window);
    QTableView* general = window->GridView(TEnergoPasFormLogic::gObshInf);
    // Row 2, column 1 is the building's address, read back later through projectAddress.
    TypeIntoCell(general, 2, 1, QStringLiteral("ул. Садовая, 5"), true);
    EXPECT_TRUE(window->Logic().HasChanges());
    // Two ways to back out: the "Отмена" button and a dialog dismissed without choosing a button.
    // Both must leave the window open.
    for (const int keep : {102, zorvan::kTaskDialogCancel}) {
        ui->taskAnswers = {{keep, -1}};
        ExitOfTheProjectMenu(*window)->trigger();
        settle();
        ASSERT_TRUE(window && window->isVisible()) << keep;
    }
    // One question for each pass of the loop. Asserted because the entries are indexed below.
    ASSERT_EQ(ui->taskRequests.size(), 2u);
    EXPECT_EQ(
        ui->taskRequests[0].instruction, QStringLiteral("Сохранить изменения энергетического паспорта в проекте?"));
    EXPECT_EQ(ui->taskRequests[0].buttons,
        QStringList({QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}));
    EXPECT_EQ(ui->taskOwners[0], window.data()) << "asked over the passport window";
    // The typed address has survived both refused closings.
    EXPECT_EQ(general->model()->index(2, 1).data().toString(), QStringLiteral("ул. Садовая, 5"));

    ui->taskAnswers = {{101, -1}};
    window->close();
    settle();
    EXPECT_TRUE(window.isNull()) << "Нет closes";
    EXPECT_EQ(ui->taskRequests.size(), 3u);
    // The project had no passport before, and refusing to save must not create one.
    EXPECT_FALSE(fx.project->Zorvan_Enrgo_Pasp);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(undo.Count(), 0);

    // Typed and closed with the editor still open: the typed text counts.
    window = open();
    ASSERT_TRUE(window);
    // Enter is not pressed, so closing the window has to take the text from the open editor before
    // it checks for changes.
    TypeIntoCell(window->GridView(TEnergoPasFormLogic::gObshInf), 2, 1, QStringLiteral("ул. Садовая, 7"), false);
    // The record is emptied so that the count below covers this closing alone.
    ui->taskRequests.clear();
    ui->taskAnswers = {{100, -1}};
    window->close();
    settle();
    EXPECT_TRUE(window.isNull()) << "Да closes";
    EXPECT_EQ(ui->taskRequests.size(), 1u) << "Да does not ask again as Сохранить would";
    EXPECT_EQ(projectAddress(), QStringLiteral("ул. Садовая, 7"));
    // The label is the one for saving the passport, with no separate entry for closing.
    EXPECT_EQ(changes, QStringList {QStringLiteral("Сохранить энергопаспорт")});
    ASSERT_EQ(undo.Count(), 1);
    undo.Undo();
    EXPECT_EQ(projectAddress(), QString()) << "the merge is undone as one step";
}

// The base class supplies the scripted ui read below. Each test copies the form it needs into the
// program's base folder, so none relies on an installed template.
class SnipPassportPreview : public zorvan::test::IsolatedEnvironment { };

// A printed form opens in a preview that leaves the window usable, and goes with it.
TEST_F(SnipPassportPreview, TheFormIsShownWithoutHoldingTheWindow)
{
    const QString base = zorvan::ProgramBaseFolder();
    ASSERT_TRUE(QDir().mkpath(base));
    // QFile::copy does not overwrite, so this also requires that the folder does not hold the form
    // yet.
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/Приложение Д.html"), base + QStringLiteral("/Приложение Д.html")));
    zorvan::test::BuildingFixture fx;
    fx.PrepareForCalculation();
    QPointer<TEnergoPasForm> window = OpenSnipPassport(nullptr, fx.project.get(), nullptr, false);
    ASSERT_TRUE(window);
    QAction* appendixD = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == QStringLiteral("Приложение Д (СНиП)"))
            appendixD = action;
    ASSERT_NE(appendixD, nullptr);
    appendixD->trigger();
    // The text after << is evaluated only when the check fails, that is when there is a message,
    // so front() is not called on an empty list.
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().text.toStdString();
    // The preview is found among the window's children; that parentage is why it is destroyed
    // together with the window.
    QPointer<zorvan::ReportPreviewDialog> preview = window->findChild<zorvan::ReportPreviewDialog*>();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    // isModal covers the preview itself; this check makes sure that no other dialog blocks the
    // window either.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(preview->Logic().Document().Title(), QStringLiteral("Приложение Д"));

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(preview.isNull());
}

// The passport form "Приложение Д-СП" is shipped and opened from the appendices menu,
// filled like appendix D.
TEST_F(SnipPassportPreview, TheSpFormOpensFromTheAppendicesMenu)
{
    const QString base = zorvan::ProgramBaseFolder();
    ASSERT_TRUE(QDir().mkpath(base));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/Приложение Д-СП.html"),
        base + QStringLiteral("/Приложение Д-СП.html")));
    zorvan::test::BuildingFixture fx;
    fx.PrepareForCalculation();
    QPointer<TEnergoPasForm> window = OpenSnipPassport(nullptr, fx.project.get(), nullptr, false);
    ASSERT_TRUE(window);
    // The address is set directly in the passport instead of being typed, so LoadInTable is called
    // afterwards to bring the tables in line with it.
    window->Logic().Pasp().FAdrZdan = QStringLiteral("ул. Полевая, 3");
    window->Logic().Pasp().LoadInTable();
    QAction* form = nullptr;
    // Searched by menu title first, so the form must really be in the appendices menu; an action
    // of the same name elsewhere does not count.
    for (QMenu* menu : window->findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("Приложения"))
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("Приложение Д-СП"))
                    form = action;
    ASSERT_NE(form, nullptr);
    form->trigger();
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().text.toStdString();
    QPointer<zorvan::ReportPreviewDialog> preview = window->findChild<zorvan::ReportPreviewDialog*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Logic().Document().Title(), QStringLiteral("Приложение Д-СП"));
    EXPECT_TRUE(preview->Logic().Document().toPlainText().contains(QStringLiteral("ул. Полевая, 3")));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every command of the ribbon's two pages is on the toolbar, the application menu is the
// menu "Проект", and "Справка" (also F1) opens the passport's help topic.
TEST(SnipPassportWindows, CommandsOfTheRibbonAndTheApplicationMenu)
{
    auto ui = std::make_shared<zorvan::ScriptedUserInteraction>();
    zorvan::SetUserInteraction(ui);
    QStringList topics;
    // The handler keeps a reference to topics, a local of this test, so it has to be removed
    // before the test ends.
    zorvan::SetHelpHandler([&](const QString& aTopic) { topics << aTopic; });
    zorvan::test::BuildingFixture fx;
    QPointer<TEnergoPasForm> window = OpenSnipPassport(nullptr, fx.project.get(), nullptr, false);
    ASSERT_TRUE(window);
    QToolBar* toolbar = window->findChild<QToolBar*>();
    QStringList onToolbar;
    for (QAction* action : toolbar->actions())
        if (!action->isSeparator())
            onToolbar << action->text();
    // Texts are matched exactly, including the space at the end of "Мастер ". Other commands may
    // be present as well.
    for (const char* command : {"Мастер ", "Приложение Д (СНиП)", "Пояснительная записка", "Сохранить", "Сохранить как",
             "Новый", "Открыть", "Приложение № 24", "Приложения", "Свернуть все", "Развернуть все", "Справка", "Выход"})
        EXPECT_TRUE(onToolbar.contains(QString::fromUtf8(command))) << command;

    QMenu* project = nullptr;
    for (QAction* action : window->menuBar()->actions())
        if (action->text() == QStringLiteral("Проект"))
            project = action->menu();
    ASSERT_TRUE(project);
    QStringList inMenu;
    // Each entry joins the command's text and tooltip with a bar. The whole list is compared, so
    // order, wording and the absence of extra commands are checked at once.
    for (QAction* action : project->actions())
        if (!action->isSeparator())
            inMenu << action->text() + QLatin1Char('|') + action->toolTip();
    EXPECT_EQ(inMenu,
        QStringList({QStringLiteral("Новый|Создать новый документ"), QStringLiteral("Открыть|Открыть сохраненный файл"),
            QStringLiteral("Сохранить|Сохранить произведенные изменения "),
            QStringLiteral("Сохранить как|Сохранить произведенные изменения в новый файл"),
            QStringLiteral("Выход|Выход")}));

    QTest::mouseClick(toolbar->widgetForAction(window->HelpAction()), Qt::LeftButton);
    EXPECT_EQ(topics, QStringList {QStringLiteral("passport_snip")});
    // Compared with the platform's standard help shortcut rather than a key written out here.
    EXPECT_EQ(window->HelpAction()->shortcut(), QKeySequence(QKeySequence::HelpContents));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    zorvan::SetHelpHandler({});
}

// One passport window per project: opening the passport again brings the open window
// forward, and its "Мастер" runs the wizard over that window.
TEST(SnipPassportWindows, OneWindowPerProject)
{
    ResetEnergoPaspUnitState();
    auto ui = std::make_shared<zorvan::ScriptedUserInteraction>();
    zorvan::SetUserInteraction(ui);
    SetSnipSolarBaseFactory([] { return std::make_shared<SolarDouble>(); });
    zorvan::test::BuildingFixture fx;
    QPointer<TEnergoPasForm> window = OpenSnipPassport(nullptr, fx.project.get(), nullptr, false);
    ASSERT_TRUE(window);
    // The second call returns the very same window, not a new one with equal content.
    EXPECT_EQ(OpenSnipPassport(nullptr, fx.project.get(), nullptr, false), window.data());
    QToolBar* toolbar = window->findChild<QToolBar*>();
    QAction* master = nullptr;
    for (QAction* action : toolbar->actions())
        if (action->text() == QStringLiteral("Мастер "))
            master = action;
    ASSERT_TRUE(master);
    master->trigger();
    ASSERT_TRUE(window->Wizard());
    QPointer<TEnergoVibForm> wizard = window->Wizard();
    // The command stays available while the wizard is open, and running it again must not start a
    // second wizard.
    master->trigger();
    EXPECT_EQ(window->Wizard(), wizard.data()) << "the open wizard, not a second one";
    // Asking for the wizard as well makes no difference: the project's existing window is
    // returned.
    EXPECT_EQ(OpenSnipPassport(nullptr, fx.project.get(), nullptr, true), window.data());
    // Counted over the application's top-level widgets, which would reveal a second window even if
    // no call had returned it.
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows += qobject_cast<TEnergoPasForm*>(widget) != nullptr;
    EXPECT_EQ(windows, 1);
    wizard->close();
    // "Нет" is queued in case closing asks about changes, so the window can go without touching
    // the project.
    ui->taskAnswers = {{101, -1}};
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetSnipSolarBaseFactory(nullptr);
}

} // namespace
