// The construction table and the general data page as the user meets them: typing
// into the real editors, with the undo step, the modified flag and the model checked,
// and the road from an edit through F9 and a save to a reopened project.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "climate/climate_record.h"
#include "climate/settlement_list.h"
#include "layer_windows/ui/fact_window.h"
#include "layer_windows/ui/layer_window.h"
#include "model/constructions.h"
#include "model/project.h"
#include "model/sections.h"
#include "platform/ui/decimal_spin_box.h"
#include "shell/app_settings.h"
#include "shell/crash_report.h"
#include "shell/source_data_report.h"
#include "shell/ui/main_window.h"
#include "shell/ui/pages/construction_table_widget.h"
#include "shell/ui/pages/general_data_widget.h"
#include "shell/ui/results_window.h"
#include "shell_ui/modal.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

using namespace zorvan;
using T = TConstructionTablePageLogic;

namespace {

class DataPagesTest : public test::IsolatedEnvironment {
protected:
    // The two project files are written first, because the window opens one of them at the end of
    // the set-up. The fixture house serves only to write them; the window works on the project it
    // loads itself.
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        storage::InstallProjectTextCodec();
        folder = tempRoot.path() + "/projects/";
        ASSERT_TRUE(QDir().mkpath(folder));
        test::BuildingFixture house;
        house.PrepareForCalculation();
        // Nothing for the general page to repair.
        house.project->S_1m_pola = 10;
        // This section and the floor value above are what the second file lacks, so opening the
        // first one leaves the modified flag down and the undo stack empty, as the tests expect.
        house.project->СекцияЗданияЛист()->Add()->Высота = 12;
        house.project->FullKlimData()->НаселенныйПункт = "Москва";
        // Must be saved before the lines below spoil the same house object for the second file.
        TProjectStorage(house.project.get(), false, nullptr).Save(folder + "Дом.zorvan");
        // The same house as it may come from elsewhere: no heat flow, no section.
        house.project->S_1m_pola = 0;
        house.project->СекцияЗданияЛист()->Clear();
        TProjectStorage(house.project.get(), false, nullptr).Save(folder + "Чужой.zorvan");

        window = std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());
        window->show();
        open();
        // Both pages are looked up in the window's widget tree, so the window must exist by now.
        table = window->findChild<TConstructionTablePageWidget*>();
        general = window->findChild<TGeneralDataPageWidget*>();
        ASSERT_TRUE(table && general);
    }
    void TearDown() override
    {
        // Results windows are top-level widgets of their own, so destroying the main window is not
        // relied on to close them. topLevelWidgets() returns a copy of the list, which closing a
        // window does not disturb.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmRez*>(widget))
                widget->close();
        window.reset();
        TKlimatDataList& list = TKlimatDataList::GetInstance();
        // The climate list is one instance for the whole process. A settlement added by one test
        // would otherwise still be offered in the next.
        while (list.Count() > 0)
            list.Del(list.Items().back().get());
        IsolatedEnvironment::TearDown();
    }
    void open()
    {
        // Also called again by a test that reopens the file after a save, so it must not assume a
        // freshly made window.
        window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project(), false); });
    }
    // Looks the row up in the current project at each call. After an undo or a reopening, use this
    // again instead of a pointer kept from before.
    TOgragKonstr* konstr(int aRow) { return window->Project()->AllOgragKonstr()->Items(aRow); }
    // LastState() is dereferenced unchecked, so call this after an edit that should have left a
    // step on the stack.
    QString lastLabel() { return window->Logic().ZorvanStateStack().LastState()->Name; }

    // Types aText into the cell as a user does: F2, the text, Enter.
    void typeIntoCell(int aRow, int aColumn, const QString& aText)
    {
        QTableView* grid = table->OgrStringGrid;
        grid->setFocus();
        // F2 opens the editor of the current cell, so the cell has to be made current first.
        grid->setCurrentIndex(grid->model()->index(aRow, aColumn));
        QTest::keyClick(grid, Qt::Key_F2);
        // An item view makes its cell editors children of the viewport, which is why the search
        // starts there. If none opened, the ASSERT leaves only this helper: the failure is
        // recorded, but the calling test runs on.
        auto* spin = grid->viewport()->findChild<TDecimalSpinBox*>();
        ASSERT_NE(spin, nullptr);
        spin->selectAll();
        QTest::keyClicks(spin, aText);
        QTest::keyClick(spin, Qt::Key_Return);
        // The delegate commits Enter through the event loop and deletes its editor later.
        QApplication::processEvents();
        // processEvents() alone may leave the deferred deletion pending. The old editor would then
        // still be a child of the viewport, and the next call's findChild could return it instead
        // of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // For the number fields that stand on a page all the time: no F2 is needed and no editor has
    // to be deleted. selectAll() makes the typed text replace the old value instead of joining it.
    void typeInto(TDecimalSpinBox* aSpin, const QString& aText)
    {
        aSpin->setFocus();
        aSpin->selectAll();
        QTest::keyClicks(aSpin, aText);
        QTest::keyClick(aSpin, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The texts of the results window's summary grid.
    QStringList calculate()
    {
        // Runs the calculation through the window's own action and reads the results window it
        // leaves open. The cell texts come row by row, so two runs can be compared as plain lists;
        // if no results window appeared, the list is empty.
        window->Action("actRashTeplopot")->trigger();
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* results = qobject_cast<TfrmRez*>(widget)) {
                const TSpanGrid& itog = results->Logic().Itog();
                // The column bound is taken from each row's own cells, so rows of different length
                // are read in full.
                for (int r = 0; r < itog.RowCount(); ++r)
                    for (int c = 0; c < itog.rows.at(r).cells.size(); ++c)
                        texts << itog.Text(r, c);
                widget->close();
                widget->deleteLater();
            }
        QApplication::processEvents();
        return texts;
    }

    QString folder;
    std::unique_ptr<TZorvanMainForm> window;
    // Not owned: both pages belong to the window's widget tree and the pointers are dead once the
    // window is reset.
    TConstructionTablePageWidget* table = nullptr;
    TGeneralDataPageWidget* general = nullptr;
};

// At the window's default size the construction table shows its names whole; the remark
// ("Примечание", the last column) gives its room up, keeping a quarter of the grid.
TEST_F(DataPagesTest, TheConstructionTableShowsItsNamesWhole)
{
    konstr(0)->Name = "Стена наружная кирпичная 640 мм";
    // The name was written straight into the model, so the page has to be told to show it.
    window->RunCommand([&] { table->Logic().Refresh(); });
    // Climbs from the table to the top and turns every tab widget on the way to the page holding
    // it. QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the
    // grandparent of the page, not its parent.
    for (QWidget* w = table; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
    QApplication::processEvents();
    QTableView* grid = table->OgrStringGrid;
    // Column widths mean something only once the grid is really laid out on screen.
    ASSERT_TRUE(grid->isVisible());
    EXPECT_GE(grid->columnWidth(T::colName), grid->fontMetrics().horizontalAdvance(konstr(0)->Name));
    EXPECT_LT(grid->columnWidth(T::colRemark), grid->viewport()->width() * 6 / 10);
    // The 1 allows for rounding in whole pixels. For a viewport of 803, the remark must be
    // narrower than 803 * 6 / 10 = 481 and at least 803 / 4 - 1 = 199 wide.
    EXPECT_GE(grid->columnWidth(T::colRemark), grid->viewport()->width() / 4 - 1);
}

TEST_F(DataPagesTest, TypingAnRoIntoTheTableIsOneUndoableStep)
{
    // One grid row for each construction is what lets these tests use a row number as an index
    // into the project's list.
    ASSERT_EQ(table->OgrStringGrid->model()->rowCount(), window->Project()->AllOgragKonstr()->Count());
    EXPECT_EQ(table->OgrStringGrid->model()->index(0, T::colRo).data().toString(), "3,2");
    EXPECT_FALSE(window->Logic().ChangAll);

    // The value is checked in four places: the model, the step's label, the modified flag and the
    // text shown in the cell.
    typeIntoCell(0, T::colRo, "3,75");
    EXPECT_DOUBLE_EQ(konstr(0)->Ro(), 3.75);
    EXPECT_EQ(lastLabel(), "Ввод значения Ro 3,75 для \"Стена наружная кирпичная\"");
    EXPECT_TRUE(window->Logic().ChangAll);
    EXPECT_EQ(table->OgrStringGrid->model()->index(0, T::colRo).data().toString(), "3,75");

    // A point is taken as well.
    typeIntoCell(0, T::colRu, "0.25");
    EXPECT_DOUBLE_EQ(konstr(0)->Ru, 0.25);

    // Two cells were typed, so two undos are needed; the first takes back Ru, the second Ro.
    window->Action("acUndo")->trigger();
    window->Action("acUndo")->trigger();
    EXPECT_DOUBLE_EQ(konstr(0)->Ro(), 3.2);
    EXPECT_EQ(table->OgrStringGrid->model()->index(0, T::colRo).data().toString(), "3,2");
    // Undoing back to the state that was opened also lowers the modified flag.
    EXPECT_FALSE(window->Logic().ChangAll);
}

TEST_F(DataPagesTest, TypingABuildingHeightIsOneUndoableStep)
{
    TDecimalSpinBox* height = general->VisZdan;
    typeInto(height, "15,5");
    EXPECT_DOUBLE_EQ(window->Project()->ВысотаЗданияСтроительная(), 15.5);
    EXPECT_EQ(lastLabel(), "Изменение строительной высоты здание");
    EXPECT_TRUE(window->Logic().ChangAll);
    // Typing four characters and pressing Enter makes one step, not one per key.
    EXPECT_EQ(window->Logic().ZorvanStateStack().Count(), 1);

    window->Action("acUndo")->trigger();
    EXPECT_DOUBLE_EQ(window->Project()->ВысотаЗданияСтроительная(), 6);
    // The field must follow the undo too, not only the project; a whole number is shown without
    // decimals.
    EXPECT_EQ(height->text(), "6");
    EXPECT_FALSE(window->Logic().ChangAll);
}

// Ctrl+Z in a field of the general page: typing not yet taken is undone in the field;
// once the edit is committed the key is the project's undo, in a text field and in a
// number field alike.
TEST_F(DataPagesTest, CtrlZAfterACommittedEditIsTheProjectsUndo)
{
    window->pgcMainList->setCurrentIndex(0);
    window->activateWindow();
    // Focus and shortcuts work only in an active window, and activation is up to the window
    // system, so the test waits for it and stops if it does not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto steps = [this] { return window->Logic().ZorvanStateStack().Count(); };

    // ParamEditor() finds the field by its parameter name; the cast fails if that field is not a
    // text field.
    auto* pressure = qobject_cast<QLineEdit*>(general->ParamEditor("bardavl"));
    ASSERT_NE(pressure, nullptr);
    const QString before = pressure->text();
    pressure->setFocus();
    pressure->selectAll();
    QTest::keyClicks(pressure, "990");
    QTest::keyClick(pressure, Qt::Key_Z, Qt::ControlModifier);
    // Only a difference from "990" is required, because how much typing one undo takes back is
    // left to QLineEdit.
    EXPECT_NE(pressure->text(), "990") << "the field's own typing is undone in the field";
    EXPECT_EQ(steps(), 0);

    // Starts over from whatever the field's undo left, this time ending with Enter, which commits
    // the value.
    pressure->selectAll();
    QTest::keyClicks(pressure, "990");
    QTest::keyClick(pressure, Qt::Key_Return);
    QApplication::processEvents(); // the commands follow the new step
    ASSERT_EQ(steps(), 1);
    ASSERT_EQ(pressure->text(), "990");
    QTest::keyClick(pressure, Qt::Key_Z, Qt::ControlModifier);
    // The same key in the same field now acts on the project: the step is gone and the field shows
    // its old text again.
    EXPECT_EQ(steps(), 0) << "the committed edit is undone in the project";
    EXPECT_EQ(pressure->text(), before);
    EXPECT_FALSE(window->Logic().ChangAll);

    // The number field goes through the same road: a committed 15,5 makes one step and Ctrl+Z
    // brings back 6.
    typeInto(general->VisZdan, "15,5");
    ASSERT_EQ(steps(), 1);
    QTest::keyClick(general->VisZdan, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(steps(), 0);
    EXPECT_DOUBLE_EQ(window->Project()->ВысотаЗданияСтроительная(), 6);
    EXPECT_EQ(general->VisZdan->text(), "6");
}

// The table of constructions and the section grid have their commands on a context
// menu, and a cell's value can be copied and pasted there as one undoable step.
TEST_F(DataPagesTest, TheGridsHaveTheirContextMenus)
{
    // Compares object names, so the test does not depend on the captions of the entries.
    const auto names = [](QMenu* aMenu) {
        QStringList list;
        for (QAction* action : aMenu->actions())
            list << action->objectName();
        return list;
    };
    auto* sections = general->grdSekcZdania->findChild<QMenu*>("grdSekcZdaniaMenu");
    ASSERT_NE(sections, nullptr);
    EXPECT_TRUE(names(sections).contains("actAddSetk"));
    EXPECT_TRUE(names(sections).contains("actDelSetk"));
    auto* menu = table->OgrStringGrid->findChild<QMenu*>("OgrStringGridMenu");
    ASSERT_NE(menu, nullptr);
    const QStringList entries = names(menu);
    for (const char* name :
        {"actAddOgrTaplPropert", "actDelTablPropert", "OgrStringGridMenu_CopyCell", "OgrStringGridMenu_PasteCell"})
        EXPECT_TRUE(entries.contains(name)) << name;
    // The table's own commands come before the cell commands. indexOf() gives -1 for a missing
    // entry, which would satisfy this line, so it relies on the contains() checks above.
    EXPECT_LT(entries.indexOf("actDelTablPropert"), entries.indexOf("OgrStringGridMenu_CopyCell"));

    QTableView* grid = table->OgrStringGrid;
    grid->setCurrentIndex(grid->model()->index(0, T::colRo));
    menu->findChild<QAction*>("OgrStringGridMenu_CopyCell")->trigger();
    // The copy is the text as the cell shows it, with a decimal comma.
    EXPECT_EQ(QApplication::clipboard()->text(), "3,2");
    // A value different from the copied one proves that the paste reads the clipboard at that
    // moment.
    QApplication::clipboard()->setText("3,6");
    grid->setCurrentIndex(grid->model()->index(0, T::colRu));
    // The menu is never popped up here, so the signal is sent by hand to let it prepare its
    // entries for the current cell and clipboard, as on a real opening.
    emit menu->aboutToShow();
    QAction* paste = menu->findChild<QAction*>("OgrStringGridMenu_PasteCell");
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_DOUBLE_EQ(konstr(0)->Ru, 3.6);
    // A single step for both commands: the paste makes it and the copy adds none.
    EXPECT_EQ(window->Logic().ZorvanStateStack().Count(), 1);
    EXPECT_TRUE(window->Logic().ChangAll);
}

TEST_F(DataPagesTest, HeightsTheCalculationPutsRightShowOnThePageAndUndo)
{
    // The building typed higher than its shaft (12 m): the run swaps the two.
    typeInto(general->VisZdan, "20");
    // Counted after the typing, so that the step checked below is the calculation's own.
    const int steps = window->Logic().ZorvanStateStack().Count();
    calculate();
    // Typed 20 against a shaft of 12 becomes 12 against 20, in the project and in both fields.
    EXPECT_DOUBLE_EQ(window->Project()->ВысотаЗданияСтроительная(), 12);
    EXPECT_EQ(general->VisZdan->text(), "12") << "the page shows what the calculation used";
    EXPECT_EQ(general->VisCher->text(), "20");
    EXPECT_EQ(window->Logic().ZorvanStateStack().Count(), steps + 1);

    // One undo returns to the typed pair, 20 and 12, and not to the height of 6 the file was
    // opened with.
    window->Action("acUndo")->trigger();
    EXPECT_EQ(general->VisZdan->text(), "20");
    EXPECT_EQ(general->VisCher->text(), "12");
}

TEST_F(DataPagesTest, TheSourceDataReportPrintsTheNumbersThePageShows)
{
    // Covers a negative value, a whole one and several with two decimals. The floor value follows
    // the level, so -0.15 gives 9.85 and 3.0 gives 13.
    for (const double level : {-0.15, 0.05, 12.35, 3.0, 2.75}) {
        window->Project()->ОтметкаПола1этажа = level;
        window->Project()->S_1m_pola = 10 + level;
        // The numbers were set in the project directly, so the page must be refreshed before its
        // texts are compared with the report, which is built from the project.
        window->Logic().FormZorvan()->RefreshFromProject();
        const auto rows = SourceDataTable(*window->Project());
        // The rows are addressed by position: putting another row ahead of these in the report
        // means changing the indexes here.
        EXPECT_EQ(rows[2].second, general->Pol->text()) << level;
        EXPECT_EQ(rows[3].second, general->edtS_1m_pola->text()) << level;
    }
}

TEST_F(DataPagesTest, CtrlPressOnTheBuildingBandTriesTheCrashReport)
{
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    TEurekaModule module(reports.path() + "/reports");
    module.FVerID = QStringLiteral("24.0");
    SetCrashReportModule(&module);
    // A scope guard, not an owner: its deleter only uninstalls the module. Being declared after
    // the module it is destroyed first, so even when an ASSERT leaves the test early no global
    // pointer to a dead module remains.
    const std::unique_ptr<TEurekaModule, void (*)(TEurekaModule*)> uninstall(
        &module, [](TEurekaModule*) { SetCrashReportModule(nullptr); });
    window->pgcMainList->setCurrentIndex(0);
    auto* band = general->findChild<QLabel*>(QStringLiteral("lblBuildingBand"));
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->text().isEmpty());
    // Counts only messages with the test text, so any other message shown meanwhile does not upset
    // the result.
    const auto failuresTold = [this] {
        return std::count_if(ui->messages.begin(), ui->messages.end(),
            [](const auto& aMessage) { return aMessage.text.contains("TEST Error Message"); });
    };

    // The plain click comes first, while the last folder is still empty; after a report had been
    // written this check could no longer tell the two clicks apart.
    QTest::mouseClick(band, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(module.ErrorReport().LastFolder().isEmpty()) << "a press without Ctrl does nothing";
    EXPECT_EQ(failuresTold(), 0);

    QTest::mouseClick(band, Qt::LeftButton, Qt::ControlModifier);
    QApplication::processEvents();
    // The report is written and the user is told once, as for a real failure.
    EXPECT_FALSE(module.ErrorReport().LastFolder().isEmpty());
    EXPECT_EQ(failuresTold(), 1);
    EXPECT_TRUE(window->isVisible()) << "the program goes on";
}

TEST_F(DataPagesTest, ClimateLinksAndCommandsWaitOrWork)
{
    // The climate windows are there: their links work; so does the layer window.
    EXPECT_TRUE(general->btnKlimBase->isEnabled());
    // The prefix is looked for as well as the enabled state, so a link that works may not carry
    // the tooltip of an unavailable one.
    EXPECT_FALSE(general->btnKlimBase->toolTip().startsWith("Недоступно: "));
    EXPECT_TRUE(general->btnKlimList->isEnabled());
    EXPECT_TRUE(window->Action("actCalcTeplteh")->isEnabled());
    EXPECT_TRUE(window->Action("actAddSetk")->isEnabled());
    EXPECT_TRUE(window->Action("actReplsOgrTablProperts")->isEnabled());

    // A text that is no whole number in an integer link is refused and shown back.
    auto* pressure = qobject_cast<QLineEdit*>(general->ParamEditor("bardavl"));
    ASSERT_NE(pressure, nullptr);
    const QString before = pressure->text();
    pressure->setFocus();
    pressure->selectAll();
    QTest::keyClicks(pressure, "12x");
    QTest::keyClick(pressure, Qt::Key_Return);
    EXPECT_EQ(pressure->text(), before);
    // A refused text must leave no step behind, or the user would undo something that never
    // happened.
    EXPECT_EQ(window->Logic().ZorvanStateStack().Count(), 0);

    window->Action("actAddSetk")->trigger();
    // The page's grid has to gain its row together with the project's list.
    EXPECT_EQ(general->grdSekcZdania->model()->rowCount(), window->Project()->СекцияЗданияЛист()->Count());
    EXPECT_EQ(lastLabel(), "Изменение - Добавление секции здания");
}

TEST_F(DataPagesTest, LayerCalculationAppliedWritesRoBackAsOneUndoableStep)
{
    int row = 0;
    // Finds the first construction the layer calculation accepts: an empty refusal text means
    // there is no objection.
    while (row < window->Project()->AllOgragKonstr()->Count() && !T::ОтказРасчетаТеплотех(konstr(row)).isEmpty())
        ++row;
    // The loop also ends when nothing was accepted; konstr(row) would then be past the end of the
    // list.
    ASSERT_LT(row, window->Project()->AllOgragKonstr()->Count());
    TOgragKonstr* wall = konstr(row);
    const double before = wall->Ro();
    // The action takes no argument and works on the table's current row.
    table->OgrStringGrid->setCurrentIndex(table->OgrStringGrid->model()->index(row, T::colName));
    double shown = 0;
    // "Закрыть" changes nothing.
    test::OnModal<TSlForm>([](TSlForm* aForm) { aForm->Command("actClose")->trigger(); });
    window->Action("actCalcTeplteh")->trigger();
    EXPECT_DOUBLE_EQ(wall->Ro(), before);
    EXPECT_FALSE(window->Logic().ChangAll);
    // A layer of brick, then "Применить": the construction takes the layers and their Ro.
    test::OnModal<TSlForm>([&shown](TSlForm* aForm) {
        aForm->Layers().Add(QStringLiteral("Кирпич"), 0.81f, 510);
        aForm->Command("actApply")->trigger();
        // Read inside the handler, while the form is still there, and kept for the comparison
        // after the dialog has closed.
        shown = aForm->RezData().ФактТермичСопрСтены;
    });
    window->Action("actCalcTeplteh")->trigger();
    // The variable starts at 0, so this also proves that the handler ran and that the form had a
    // result.
    EXPECT_GT(shown, 0.5);
    EXPECT_DOUBLE_EQ(wall->Ro(), shown);
    // The brick was added after the existing layers, so it must be the last one.
    EXPECT_EQ(wall->FLayers()->Items(wall->FLayers()->Count() - 1)->Наименование, "Кирпич");
    EXPECT_TRUE(lastLabel().startsWith("Редактирование списка ограждений в табл. "));
    EXPECT_TRUE(window->Logic().ChangAll);
    window->Action("acUndo")->trigger();
    // The row is looked up again instead of using the pointer taken before the undo.
    EXPECT_DOUBLE_EQ(konstr(row)->Ro(), before);
}

// A measured enclosure carried into a construction's composition reaches the project
// with the layer window's "Применить", as one undo step that sets the modified flag;
// "Отменить" in the question, then "Закрыть", leaves the project untouched.
TEST_F(DataPagesTest, MeasuredEnclosureReachesTheProjectAsOneUndoableStep)
{
    int row = 0;
    while (row < window->Project()->AllOgragKonstr()->Count() && !T::ОтказРасчетаТеплотех(konstr(row)).isEmpty())
        ++row;
    ASSERT_LT(row, window->Project()->AllOgragKonstr()->Count());
    // Taken before either run, so both the cancelled and the applied one are measured against the
    // same state.
    const int layers = konstr(row)->FLayers()->Count();
    const double ro = konstr(row)->Ro();
    table->OgrStringGrid->setCurrentIndex(table->OgrStringGrid->model()->index(row, T::colName));
    const int steps = window->Logic().ZorvanStateStack().Count();
    // One measurement row, carried over with the answer given; then the layer window
    // closes with aClose.
    const auto measure = [this](int aAnswer, const char* aClose) {
        // Two dialogs are nested here. The handler for the inner one is set up inside the outer
        // handler, just before the command that opens it, and each command is triggered only after
        // its handler is in place.
        test::OnModal<TSlForm>([this, aAnswer, aClose](TSlForm* aForm) {
            test::OnModal<TFactfrm>([this, aAnswer](TFactfrm* aFact) {
                TFactTable& t = aFact->Fact().TabFakt();
                t.Edit(1, TFactTable::fcName, QStringLiteral("Стена замер"));
                t.Edit(1, TFactTable::fcTols, QStringLiteral("400"));
                t.Edit(1, TFactTable::fcTVnOkr, QStringLiteral("21"));
                t.Edit(1, TFactTable::fcTNarOkr, QStringLiteral("-10"));
                t.Edit(1, TFactTable::fcTVn, QStringLiteral("17"));
                t.Edit(1, TFactTable::fcTNar, QStringLiteral("-8"));
                // The answer is queued before the command that asks the question, because the
                // question comes up while that command runs.
                ui->taskAnswers.push_back({aAnswer, -1});
                aFact->Command("InstPerenos")->trigger();
                // The measurement window may stay open after the transfer, depending on the
                // answer. It is closed here so that control returns to the layer window.
                if (aFact->isVisible())
                    aFact->Command("InstExit")->trigger();
            });
            aForm->Command("actAddFact")->trigger();
            aForm->Command(QString::fromLatin1(aClose))->trigger();
        });
        window->Action("actCalcTeplteh")->trigger();
    };

    measure(102, "actClose"); // "Отменить"
    EXPECT_EQ(konstr(row)->FLayers()->Count(), layers);
    EXPECT_FALSE(window->Logic().ChangAll);
    // Neither the abandoned transfer nor closing the layer window may leave a step.
    EXPECT_EQ(window->Logic().ZorvanStateStack().Count(), steps);

    measure(101, "actApply"); // "Нет": added to the layers
    ASSERT_EQ(konstr(row)->FLayers()->Count(), layers + 1);
    // The old count is the index of the first added layer: with 3 layers before, the new one is
    // Items(3).
    EXPECT_EQ(konstr(row)->FLayers()->Items(layers)->Наименование, "Стена замер");
    EXPECT_NE(konstr(row)->Ro(), ro);
    EXPECT_TRUE(window->Logic().ChangAll);
    // Transfer and apply together count as one step, though they went through two windows.
    EXPECT_EQ(window->Logic().ZorvanStateStack().Count(), steps + 1);
    EXPECT_TRUE(lastLabel().startsWith("Редактирование списка ограждений в табл. "));
    window->Action("acUndo")->trigger();
    EXPECT_EQ(konstr(row)->FLayers()->Count(), layers);
    EXPECT_DOUBLE_EQ(konstr(row)->Ro(), ro);
}

TEST_F(DataPagesTest, AProjectRepairedOnLoadingIsModifiedWithoutAnUndoStep)
{
    // Replaces the project opened in the set-up with the file saved without a floor value and
    // without sections.
    window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Чужой.zorvan", window->Project(), false); });
    EXPECT_DOUBLE_EQ(window->Project()->S_1m_pola, 10);
    EXPECT_EQ(general->edtS_1m_pola->text(), "10");
    // The missing section is supplied too, so the emptied list comes back with one entry.
    EXPECT_EQ(window->Project()->СекцияЗданияЛист()->Count(), 1);
    EXPECT_TRUE(window->Logic().ChangAll);
    // The repair is no edit of the user's: there is nothing to undo, yet the raised flag shows
    // that the project differs from its file.
    EXPECT_EQ(window->Logic().ZorvanStateStack().Count(), 0);
}

// Change the settlement and a construction's Ro, press F9: the results change; save
// and reopen: the values are kept.
TEST_F(DataPagesTest, EditsReachTheCalculationAndTheFile)
{
    // The baseline, taken before any edit; the check after it makes sure that later comparisons do
    // not compare empty lists.
    const QStringList first = calculate();
    ASSERT_FALSE(first.isEmpty());

    TKlimatDataList& list = TKlimatDataList::GetInstance();
    TFullKlimData* cold = list.Add();
    // Starting from a copy of the project's own climate, only the name and one temperature differ,
    // so a changed result can be traced to them.
    cold->Assign(*window->Project()->FullKlimData());
    cold->НаселенныйПункт = "Холодный";
    cold->SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092,
        cold->ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092) - 10);
    // The new settlement was added behind the page's back; the form is refreshed so that the combo
    // box offers it.
    window->Logic().ОбновитьДанныеНаФорме(window->Project());

    auto* place = qobject_cast<QComboBox*>(general->ParamEditor("gorValue"));
    ASSERT_NE(place, nullptr);
    const int index = place->findText("Холодный");
    // findText() returns -1 when the entry is missing.
    ASSERT_GE(index, 0);
    place->setCurrentIndex(index);
    // Setting the index from code does not emit activated(), which Qt sends only for a choice made
    // by the user, so the test emits it itself.
    emit place->activated(index);
    EXPECT_EQ(window->Project()->FullKlimData()->НаселенныйПункт, "Холодный");
    EXPECT_EQ(lastLabel(), "Изменение - климатических данных");

    typeIntoCell(0, T::colRo, "1,5");
    ASSERT_DOUBLE_EQ(konstr(0)->Ro(), 1.5);
    const QStringList second = calculate();
    // Both edits are in force by now, so this shows that the calculation reads the edited project.
    EXPECT_NE(first, second);

    window->Action("SavAct")->trigger();
    EXPECT_FALSE(window->Logic().ChangAll);
    // Puts a new project in place of the saved one, so that what is read after open() comes from
    // the file and not from memory.
    window->Logic().ПодготовитьФормуПослеСоздания(folder + "Пусто", window->Project());
    open();
    EXPECT_EQ(window->Project()->FullKlimData()->НаселенныйПункт, "Холодный");
    EXPECT_DOUBLE_EQ(konstr(0)->Ro(), 1.5);
    EXPECT_EQ(qobject_cast<QComboBox*>(general->ParamEditor("gorValue"))->currentText(), "Холодный");
    EXPECT_EQ(table->OgrStringGrid->model()->index(0, T::colRo).data().toString(), "1,5");
    // The reopened project must give the same results cell by cell, which also covers values that
    // are not checked one by one above.
    EXPECT_EQ(second, calculate());
}

} // namespace
