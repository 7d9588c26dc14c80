// The material selection window and the material base editor, driven as a user does.
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "calc/ui/material_windows.h"
#include "platform/data_packet.h"
#include "platform/data_packet_model.h"
#include "platform/folders.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/user_interaction.h"
#include "shell_ui/modal.h"
#include "support/scripted_dialogs.h"

using namespace zorvan;

namespace {

// Each test registers a handler with OnModal and then calls the dialog method; the handler works
// the open window, and the returned value is checked once the call is over. The fixture points the
// program's folders into a temporary directory, stores a three-row material table as the installed
// base, and puts a scripted user interaction in place of real questions. Handlers and scripted
// answers have to be in place before the step that needs them.
class MaterialWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid directory root.path() is empty, and the overrides below would point at
        // folders in the file system's root.
        ASSERT_TRUE(root.isValid());
        SetFolderOverride(FolderKind::Documents, root.path() + QStringLiteral("/documents"));
        SetFolderOverride(FolderKind::InstalledData, root.path() + QStringLiteral("/installed"));
        SetFolderOverride(FolderKind::Program, root.path() + QStringLiteral("/program"));
        // The test and the program share this object, so a test can queue answers and afterwards
        // count the questions asked.
        ui = std::make_shared<ScriptedUserInteraction>();
        SetUserInteraction(ui);
        TDataPacket table = materials::EmptyTable();
        // The two brick rows are not neighbours, so the list has to group by the group's text and
        // not by adjacent rows.
        const std::pair<const char*, const char*> rows[] = {
            {"Кирпичная кладка", "Кирпич глиняный"},
            {"Бетоны", "Железобетон"},
            {"Кирпичная кладка", "Кирпич силикатный"},
        };
        // The rows get 0.5, 0.75 and 1.0 in column A, and 0.6, 0.85 and 1.1 in column B. As no
        // value occurs twice, a result tells both its row and its column.
        double lambda = 0.5;
        for (const auto& [group, name] : rows) {
            const int row = table.AppendRow();
            table.SetValue(row, QStringLiteral("Klasifikaciay"), QString::fromUtf8(group));
            table.SetValue(row, QStringLiteral("Materials"), QString::fromUtf8(name));
            table.SetValue(row, QStringLiteral("Teploprovodnost A"), lambda);
            table.SetValue(row, QStringLiteral("Teploprovodnost B"), lambda + 0.1);
            lambda += 0.25;
        }
        // The folder must exist before the table is saved into it. No table is placed under the
        // documents folder.
        QDir().mkpath(root.path() + QStringLiteral("/installed"));
        table.SaveToFile(root.path() + QStringLiteral("/installed/newteplmaterial.xml"));
    }
    // The overrides would otherwise outlive the temporary directory, which is removed together
    // with the fixture. The fresh interaction keeps unused answers from reaching the next test.
    void TearDown() override
    {
        ClearFolderOverrides();
        SetUserInteraction(std::make_shared<ScriptedUserInteraction>());
    }

    QTemporaryDir root;
    std::shared_ptr<ScriptedUserInteraction> ui;
};

TEST_F(MaterialWindows, FilterTickTwoAndApplyA)
{
    std::vector<TSelectMaterial> chosen;
    test::OnModal<TMatrVibFrm>([](TMatrVibFrm* window) {
        window->FilterEdit()->insert(QStringLiteral("КИРП")); // QTest types Latin letters only
        // Return applies the filter. The capital letters must still match "Кирпич", leaving one
        // group with its two rows.
        QTest::keyClick(window->FilterEdit(), Qt::Key_Return);
        QTreeWidget* list = window->List();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        QTreeWidgetItem* group = list->topLevelItem(0);
        ASSERT_EQ(group->childCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QTreeWidgetItem* item = group->child(i);
            // The item's rectangle is in viewport coordinates, so the click goes to the viewport.
            // Ten pixels past the column's left edge aims at the check box.
            const QRect box = list->visualItemRect(item);
            const int checkX = list->header()->sectionPosition(TMatrVibLogic::colCheck) + 10;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(checkX, box.center().y()));
            // The state is read first, so a click that already ticked the row is left as it is.
            if (item->checkState(TMatrVibLogic::colCheck) != Qt::Checked)
                item->setCheckState(TMatrVibLogic::colCheck, Qt::Checked); // style without a hit box
        }
        QTest::mouseClick(window->ButtonA(), Qt::LeftButton);
    });
    chosen = TMatrVib().AddDialog();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].Name, QStringLiteral("Кирпич глиняный"));
    // Button A takes column A: 0.5 from the first row and 1.0 from the third, in the order of the
    // list.
    EXPECT_DOUBLE_EQ(chosen[0].Lamda, 0.5);
    EXPECT_EQ(chosen[1].Name, QStringLiteral("Кирпич силикатный"));
    EXPECT_DOUBLE_EQ(chosen[1].Lamda, 1.0);
}

TEST_F(MaterialWindows, ReplacementClosedWithoutChoiceGivesNothing)
{
    // Rejecting the window must come back as an empty optional, not as a default material.
    test::OnModal<TMatrVibFrm>([](TMatrVibFrm* window) { window->reject(); });
    EXPECT_FALSE(TMatrVib().ReplDialog().has_value());

    test::OnModal<TMatrVibFrm>([](TMatrVibFrm* window) {
        // The concrete group stands first in the list although its row was stored second.
        QTreeWidgetItem* concrete = window->List()->topLevelItem(0)->child(0);
        // Replacement takes the current row; no tick is needed here, unlike in the adding dialog.
        window->List()->setCurrentItem(concrete);
        QTest::mouseClick(window->ButtonB(), Qt::LeftButton);
    });
    const auto replaced = TMatrVib().ReplDialog();
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->Name, QStringLiteral("Железобетон"));
    // Button B takes the second column of the concrete row: 0.75 + 0.1 = 0.85.
    EXPECT_DOUBLE_EQ(replaced->Lamda, 0.85);
}

TEST_F(MaterialWindows, EditorKeepsAnEditAfterReadyAndAsksBeforeDropping)
{
    // Edits the first row's cell through the real cell editor, so that the view, delegate and
    // model all take part.
    const auto typeLambda = [](TTeplHarMatFrm* window, const QString& aText) {
        QTableView* grid = window->Grid();
        // The column is looked up by its key, so the test does not depend on the column order.
        const int column = static_cast<int>(TTeplHarMatLogic::Columns().indexOf(QStringLiteral("Teploprovodnost A")));
        const QModelIndex cell = window->Model()->index(0, column);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = grid->findChild<TDecimalSpinBox*>();
        ASSERT_NE(editor, nullptr);
        // Selecting everything makes the typed text replace the old number instead of joining it.
        editor->selectAll();
        QTest::keyClicks(editor, aText);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits Enter through the event loop and deletes its editor later.
        QApplication::processEvents();
        // Deferred deletions are sent explicitly so that the old editor is gone; otherwise
        // findChild could return it at the next edit in the same window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    test::OnModal<TTeplHarMatFrm>([&](TTeplHarMatFrm* window) {
        typeLambda(window, QStringLiteral("0.33"));
        EXPECT_EQ(window->Logic().ChangeCount(), 1);
        QTest::mouseClick(window->ButtonReady(), Qt::LeftButton);
    });
    // Closing with the ready button makes Execute return true, and no answer had to be queued for
    // it.
    EXPECT_TRUE(TTeplHarMat().Execute());

    // Reopened: the edit is there, read from the user's base folder.
    test::OnModal<TTeplHarMatFrm>([&](TTeplHarMatFrm* window) {
        EXPECT_TRUE(window->Logic().FileName().startsWith(root.path() + QStringLiteral("/documents")));
        const int column = static_cast<int>(TTeplHarMatLogic::Columns().indexOf(QStringLiteral("Teploprovodnost A")));
        // The value typed with a point is shown with a comma, and the next edit types a comma: the
        // editor takes both.
        EXPECT_EQ(window->Model()->index(0, column).data().toString(), QStringLiteral("0,33"));
        typeLambda(window, QStringLiteral("0,4"));
        // The answer is queued before close(), since the question is asked while that call runs.
        // After a refusal the window must still be visible.
        ui->taskAnswers.push_back({101, -1}); // "Нет": stay
        window->close();
        EXPECT_TRUE(window->isVisible());
        ui->taskAnswers.push_back({100, -1}); // "Да": drop the change
        QTest::mouseClick(window->ButtonCancel(), Qt::LeftButton);
    });
    EXPECT_FALSE(TTeplHarMat().Execute());
    // One question came from close() and one from the cancel button; the earlier run that ended
    // with the ready button asked none.
    EXPECT_EQ(ui->taskRequests.size(), 2u);
}

} // namespace
