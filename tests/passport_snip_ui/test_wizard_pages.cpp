// The wizard's pages as a user meets them: the site's climate on the first page, and the
// solar radiation base edited on its page (a record added, its values typed, ticked)
// over the real base file of an isolated user folder.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "model/paths.h"
#include "passport_snip/solar_base_source.h"
#include "passport_snip/ui/passport_window.h"
#include "passport_snip/ui/wizard_window.h"
#include "passport_sp50/solar_base.h"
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
        if (window)
            window->close();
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

} // namespace
