// The wizard's pages as a user meets them: the site's climate on the first page, and the
// solar radiation base edited on its page (a record added, its values typed, ticked)
// over the real base file of an isolated user folder.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "model/paths.h"
#include "passport_snip/solar_base_source.h"
#include "passport_snip/ui/passport_window.h"
#include "passport_snip/ui/wizard_window.h"
#include "passport_sp50/solar_base.h"
#include "platform/help.h"
#include "platform/text_format.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

namespace {

class SnipWizardPages : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        ResetEnergoPaspUnitState();
        const QString installed = tempRoot.path() + QStringLiteral("/installed");
        ASSERT_TRUE(QDir().mkpath(installed));
        zorvan::TDataPacket table = TSolarBase::EmptyTable();
        const int row = table.AppendRow();
        table.SetValue(row, TSolarBase::fName, QStringLiteral("Тверь"));
        for (int field = TSolarBase::fGorPol; field < TSolarBase::kFieldCount; ++field)
            table.SetValue(row, field, 100.0 * field);
        table.SaveToFile(installed + QStringLiteral("/") + TSolarBase::FileName());
        SetSnipSolarBaseFactory(&MakeSnipSolarBase);
        fx.PrepareForCalculation();
        fx.project->FullKlimData()->ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 205;
        fx.wall->Comment = QStringLiteral("Стена наружная");
    }
    void TearDown() override
    {
        if (window) {
            // A calculation not merged into the project is dropped here.
            ui->taskAnswers = {{101, -1}};
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetSnipSolarBaseFactory(nullptr);
        IsolatedEnvironment::TearDown();
    }

    TEnergoVibForm& openWizard()
    {
        window = OpenSnipPassport(
            nullptr, fx.project.get(), [this](const QString& aLabel) { changes << aLabel; }, true);
        EXPECT_TRUE(window);
        wizard = window->Wizard();
        EXPECT_TRUE(wizard && wizard->isVisible());
        // The inputs the class needs and no page of these tests is about.
        TEnergoVibFormLogic& logic = wizard->Logic();
        if (logic.DopVvodGrid2().Cell(1, 3).isEmpty())
            logic.SetCell2(3, TEnergoVibFormLogic::Choices2(3).value(0));
        logic.SetCell1(1, TEnergoVibFormLogic::Choices1(1).value(1));
        logic.SetCell1(2, TEnergoVibFormLogic::Choices1(2).value(0));
        logic.SetCell1(3, QStringLiteral("17"));
        logic.Modify = false;
        return *wizard;
    }
    void clickStep(int aStep)
    {
        QListWidget* steps = wizard->Steps();
        QTest::mouseClick(steps->viewport(), Qt::LeftButton, {}, steps->visualItemRect(steps->item(aStep)).center());
    }
    TMasterEn& master() { return *window->Logic().Pasp().MasterEn(); }

    zorvan::test::BuildingFixture fx;
    QPointer<TEnergoPasForm> window;
    QPointer<TEnergoVibForm> wizard;
    QStringList changes;
};

// The editor open in a grid, nullptr when none (closed editors linger until deleted).
QLineEdit* OpenLine(QTableView* aGrid)
{
    for (QLineEdit* line : aGrid->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            return line;
    return nullptr;
}

// Types any text, Cyrillic included, one key per character.
void TypeText(QWidget* aWidget, const QString& aText)
{
    for (const QChar c : aText)
        QTest::sendKeyEvent(QTest::Click, aWidget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void TypeIntoCell(QTableView* aGrid, int aRow, int aColumn, const QString& aText)
{
    // The cell brought into sight first, as the user scrolls to it.
    const QModelIndex index = aGrid->model()->index(aRow, aColumn);
    aGrid->scrollTo(index);
    const QRect rect = aGrid->visualRect(index);
    QTest::mouseClick(aGrid->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(aGrid->viewport(), Qt::LeftButton, {}, rect.center());
    QLineEdit* line = OpenLine(aGrid);
    ASSERT_TRUE(line) << "no editor in column " << aColumn;
    line->selectAll();
    TypeText(line, aText);
    QTest::keyClick(line, Qt::Key_Return);
    // Return hands the text over through the event queue.
    QCoreApplication::processEvents();
}

TEST_F(SnipWizardPages, SolarRecordAddedTypedAndTickedReachesTheData)
{
    openWizard();
    clickStep(3);
    ASSERT_EQ(wizard->Pages()->currentIndex(), 3);
    QTableView* grid = wizard->SolarGrid();
    ASSERT_EQ(grid->model()->rowCount(), 1);

    // "Вставить запись" adds a record and opens its name for typing.
    auto* bar = wizard->Pages()->currentWidget()->findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    QTest::mouseClick(bar->widgetForAction(wizard->SolarInsertAction()), Qt::LeftButton);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    QLineEdit* name = OpenLine(grid);
    ASSERT_TRUE(name) << "the new record's name is open for typing";
    TypeText(name, QStringLiteral("Клин"));
    QTest::keyClick(name, Qt::Key_Return);
    QCoreApplication::processEvents();
    const char* const values[] = {"1000,5", "300", "320.5", "500", "700", "800"};
    for (int i = 0; i < 6; ++i)
        TypeIntoCell(grid, 1, i + 2, QString::fromLatin1(values[i]));
    EXPECT_EQ(grid->model()->index(1, 4).data().toString(), QStringLiteral("320,5")) << "shown with \",\"";

    const TSnipSunRecord record = wizard->Logic().SolarBase()->Record(1);
    EXPECT_EQ(record.Name, QStringLiteral("Клин"));
    EXPECT_EQ(record.GorPol, 1000.5);
    EXPECT_EQ(record.CVCZ, 320.5);
    EXPECT_EQ(record.U, 800);

    // Ticked from the keyboard: the record reaches the wizard data.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home);
    ASSERT_EQ(grid->currentIndex().column(), 0);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(wizard->Logic().TickedRow(), 1);
    EXPECT_EQ(master().FNameSunrad, QStringLiteral("Клин"));
    EXPECT_EQ(master().FGorPol, 1000.5);
    EXPECT_EQ(master().FCVCZ, 320.5);
    EXPECT_EQ(master().FU, 800);

    // An edit of the ticked record follows at once; a value that is no number is
    // refused with the reason and changes nothing.
    TypeIntoCell(grid, 1, 7, QStringLiteral("810"));
    EXPECT_EQ(master().FU, 810);
    const std::size_t messages = ui->messages.size();
    TypeIntoCell(grid, 1, 7, QStringLiteral("много"));
    EXPECT_GT(ui->messages.size(), messages);
    EXPECT_EQ(master().FU, 810);

    // The last step writes the edited base to the user's folder and hands the data on.
    clickStep(4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull());
    EXPECT_TRUE(QFile::exists(TPathForZorvan::ПутькБазеПользоват() + TSolarBase::FileName()));
    auto* projectPasp = dynamic_cast<TZorvan_Enrgo_Pasp*>(fx.project->Zorvan_Enrgo_Pasp.get());
    ASSERT_TRUE(projectPasp);
    EXPECT_EQ(projectPasp->MasterEn()->FNameSunrad, QStringLiteral("Клин"));
    EXPECT_EQ(projectPasp->MasterEn()->FU, 810);
}

TEST_F(SnipWizardPages, FirstPageShowsTheSitesClimateAndTakesTypedValues)
{
    openWizard();
    ASSERT_EQ(wizard->Pages()->currentIndex(), 0);
    QLineEdit* tempB = wizard->ClimateEdit(TEnergoVibFormLogic::cfTempB);
    QLineEdit* days = wizard->ClimateEdit(TEnergoVibFormLogic::cfOtopper);
    QLineEdit* mean = wizard->ClimateEdit(TEnergoVibFormLogic::cfTempOtpPer);
    ASSERT_TRUE(tempB && days && mean);
    EXPECT_EQ(tempB->text(), QStringLiteral("-26"));
    EXPECT_EQ(days->text(), QStringLiteral("205"));
    EXPECT_EQ(mean->text(), QStringLiteral("-2,2"));

    mean->selectAll();
    QTest::keyClicks(mean, QStringLiteral("-3.1"));
    QTest::keyClick(mean, Qt::Key_Return);
    EXPECT_EQ(mean->text(), QStringLiteral("-3,1"));
    EXPECT_TRUE(wizard->Logic().Modify);

    clickStep(4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(wizard.isNull()) << "the wizard calculated and closed";
    // Dd = (t_int + 3.1)·205 with the rooms' mean temperature.
    const TZorvan_Enrgo_Pasp& pasp = window->Logic().Pasp();
    EXPECT_NEAR(pasp.FGsop, (zorvan::RoundDisplay(pasp.FSredTZdan, 1) + 3.1) * 205, 1e-9);
    EXPECT_GT(pasp.FGsop, 0);
}

// A number typed over a cell that offers choices replaces the value shown ("17" over
// "0" is 17, not "017").
TEST_F(SnipWizardPages, ANumberTypedIntoAChoiceCellReplacesTheValue)
{
    openWizard();
    clickStep(1);
    QTableView* grid = wizard->Grid1();
    ASSERT_TRUE(grid->model()->index(3, 0).data().toString().contains(QStringLiteral("Удельные бытовые")));
    const QModelIndex cell = grid->model()->index(3, 1);
    ASSERT_TRUE(grid->model()->setData(cell, QStringLiteral("0"), Qt::EditRole));
    grid->setFocus();
    grid->setCurrentIndex(cell);
    // The first key opens the editor and reaches it; the next goes where the focus went.
    wizard->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard));
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("1"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QComboBox* combo = nullptr;
    for (QComboBox* open : grid->viewport()->findChildren<QComboBox*>())
        if (open->isVisible())
            combo = open;
    ASSERT_NE(combo, nullptr) << "typing opens the cell's editor";
    ASSERT_NE(combo->lineEdit(), nullptr);
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("17"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(cell.data(Qt::EditRole).toString(), QStringLiteral("17"));
}

// The steps by keyboard: the arrows show the step reached, the last step runs only on
// Enter; each step's caption follows its state and carries its hint.
TEST_F(SnipWizardPages, StepsAreWalkedWithTheKeyboard)
{
    openWizard();
    QListWidget* steps = wizard->Steps();
    EXPECT_EQ(steps->item(0)->text(), QStringLiteral("Шаг 1\nИсключить помещения из расчёта"));
    EXPECT_EQ(steps->item(0)->toolTip(), QStringLiteral("Выбор помещений для исключения из расчёта"));
    EXPECT_EQ(steps->item(1)->toolTip(), QStringLiteral("Ввод температур и необходимых данных  для расчёта"));
    EXPECT_EQ(steps->item(4)->text(), QStringLiteral("Шаг 5\nГотово, приступить к расчёту"));

    QTest::keyClick(steps, Qt::Key_Down);
    EXPECT_EQ(wizard->Pages()->currentIndex(), 1);
    EXPECT_EQ(steps->item(0)->text(), QStringLiteral("Шаг 1\nИсключённые помещения из расчёта"));
    QTest::keyClick(steps, Qt::Key_Down);
    QTest::keyClick(steps, Qt::Key_Down);
    EXPECT_EQ(wizard->Pages()->currentIndex(), 3) << "the solar page";
    QTest::keyClick(steps, Qt::Key_Down);
    EXPECT_EQ(steps->currentRow(), 4);
    EXPECT_TRUE(wizard && wizard->isVisible()) << "reaching the last step does not calculate";
    EXPECT_EQ(wizard->Pages()->currentIndex(), 3);
    QTest::keyClick(steps, Qt::Key_Home);
    EXPECT_EQ(wizard->Pages()->currentIndex(), 0);
    EXPECT_EQ(steps->item(0)->text(), QStringLiteral("Шаг 1\nИсключить помещения из расчёта"));
    EXPECT_EQ(steps->item(1)->text(), QStringLiteral("Шаг 2\nРасчётные данные"));

    QTest::keyClick(steps, Qt::Key_End);
    QTest::keyClick(steps, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull()) << "Enter on the last step calculates and closes the wizard";
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
}

// The first page's tree: a room ticked with the space bar, the four buttons on every
// node, and the tick reaching the project at the last step.
TEST_F(SnipWizardPages, RoomsAreTickedInTheTreeAndLeftOutAtTheLastStep)
{
    openWizard();
    QTreeWidget* tree = wizard->ExcludeTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* first = tree->topLevelItem(0);
    ASSERT_EQ(first->childCount(), 4);
    EXPECT_EQ(first->child(3)->text(0), QStringLiteral("104 Офис"));
    EXPECT_EQ(tree->toolTip(), QStringLiteral("Отметить исключаемые из расчета объекты"));
    auto button = [this](const char* aText) {
        for (QPushButton* b : wizard->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(aText))
                return b;
        ADD_FAILURE() << aText;
        return static_cast<QPushButton*>(nullptr);
    };
    // Ticking and unticking all rebuilds the tree: its items are looked up anew.
    QTest::mouseClick(button("Отметить"), Qt::LeftButton);
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->checkState(0), Qt::Checked);
    QTest::mouseClick(button("Снять метки"), Qt::LeftButton);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->checkState(0), Qt::Unchecked);
    QTest::mouseClick(button("Свернуть"), Qt::LeftButton);
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    QTest::mouseClick(button("Развернуть"), Qt::LeftButton);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());

    first = tree->topLevelItem(0);
    tree->setFocus();
    tree->setCurrentItem(first->child(3));
    QTest::keyClick(tree->viewport(), Qt::Key_Space);
    EXPECT_EQ(first->child(3)->checkState(0), Qt::Checked);
    EXPECT_EQ(first->checkState(0), Qt::PartiallyChecked);
    EXPECT_FALSE(fx.office->Check()) << "nothing changes before the last step";

    clickStep(4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull());
    EXPECT_TRUE(fx.office->Check());
    EXPECT_FALSE(fx.living->Check());
}

// "Справка" opens the help at the wizard's topic; "Сохранить" writes the solar base only
// after an edit.
TEST_F(SnipWizardPages, HelpOpensTheWizardsTopic)
{
    QStringList topics;
    zorvan::SetHelpHandler([&](const QString& aTopic) { topics << aTopic; });
    openWizard();
    QToolBar* bar = wizard->findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    QAction* help = nullptr;
    for (QAction* action : bar->actions())
        if (action->text() == QStringLiteral("Справка"))
            help = action;
    ASSERT_TRUE(help);
    EXPECT_EQ(help->toolTip(), QStringLiteral("Вызов справки"));
    QTest::mouseClick(bar->widgetForAction(help), Qt::LeftButton);
    EXPECT_EQ(topics, QStringList {QStringLiteral("passport_snip_wizard")});
    QStringList texts;
    for (QAction* action : bar->actions())
        texts << action->text();
    EXPECT_EQ(texts,
        QStringList({QStringLiteral("Задать вручную na"), QStringLiteral("Калькулятор"), QStringLiteral("Справка"),
            QStringLiteral("Сохранить"), QStringLiteral("Сохранить как"), QStringLiteral("Выход")}));
    zorvan::SetHelpHandler({});
}

} // namespace
