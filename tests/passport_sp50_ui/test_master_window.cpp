// The passport wizard driven as a user drives it: typing into the parameter grid,
// ticking a settlement on the solar page, the step bar, OK and cancel.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "model/paths.h"
#include "passport_sp50/ui/master_window.h"
#include "shell_ui/modal.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// These tests run the wizard's real window against a small solar base written to a temporary
// folder. Apart from the missing-base case, a test first registers a callback with OnModal and
// then calls ShowMaster, which runs the wizard modally; the callback drives the grids and step
// buttons and closes the window, by step 4 or by reject(). ShowMaster then returns true for a
// finished wizard and false for a rejected one. What the wizard holds is checked inside the
// callback, and what reached the shared record or the disk after ShowMaster returns.
QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// Fixture with a two-row base and a record whose settlement is already in it. The record carries
// only the settlement's name and no solar values, so a nonzero value found there after a run must
// have come from the wizard.
class MasterWindowTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        // The parent's SetUp comes first, since the folder for the base is made under tempRoot
        // right after it.
        IsolatedEnvironment::SetUp();
        installed = tempRoot.path() + "/installed";
        ASSERT_TRUE(QDir().mkpath(installed));
        TDataPacket table = TSolarBase::EmptyTable();
        // The order of the rows matters: the tests address «Тверь» as row 0 and «Омск» as row 1,
        // and a settlement added by the wizard lands in row 2.
        const struct {
            const char* name;
            double values[6];
        } rows[] = {{"Тверь", {900, 250, 270, 420, 600, 700}}, {"Омск", {1000, 300, 320, 500, 700, 800}}};
        for (const auto& r : rows) {
            const int row = table.AppendRow();
            table.SetValue(row, 0, U(r.name));
            // Field 0 is the name, so the values shift by one: values[0] of «Омск», 1000, goes to
            // field 1 and values[5], 800, to field 6.
            for (int f = 0; f < 6; ++f)
                table.SetValue(row, f + 1, r.values[f]);
        }
        table.SaveToFile(installed + "/" + TSolarBase::FileName());

        record = std::make_shared<TZorvanEnData>();
        record->GetFieldValue(TValueIndex::enВысотаТиповогоЭтажа)->SetDouble(2.74);
        record->GetFieldValue(TValueIndex::enОтаплОбъемЗдания)->SetDouble(2740.04);
        record->GetFieldValue(TValueIndex::enКоэфКомпактн)->SetDouble(0.456);
        record->GetFieldValue(TValueIndex::enКолРабЧасовНеделю)->SetDouble(40);
        // Matches row 0 of the base, so the wizard opens with that row ticked. A test that needs a
        // missing settlement replaces the name before ShowMaster.
        record->GetСолнечРад()->SetНаселенныйПункт(U("Тверь"));
    }

    // Opens the value cell of aRow as F2 does, types aText over it and presses Enter.
    static void TypeInto(QTableView* aGrid, int aRow, const QString& aText)
    {
        // Column 2 is the value column of the parameter grid. In the solar grid the same column
        // shows field 1, the horizontal surface, so this helper can also correct that one field
        // there.
        const QModelIndex index = aGrid->model()->index(aRow, 2);
        aGrid->scrollTo(index);
        aGrid->setFocus();
        aGrid->setCurrentIndex(index);
        QTest::keyClick(aGrid, Qt::Key_F2);
        // The spin box is looked for first because it contains a QLineEdit of its own; a search
        // for line edits would find that inner one and miss the real editor.
        QWidget* editor = aGrid->viewport()->findChild<QAbstractSpinBox*>();
        if (!editor)
            editor = aGrid->viewport()->findChild<QLineEdit*>();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(editor, nullptr);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
            spin->selectAll();
        else
            static_cast<QLineEdit*>(editor)->selectAll();
        QTest::keyClicks(editor, aText);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The view drops a closed editor through deleteLater, and processEvents alone may leave
        // that deletion pending. Without this line the next findChild on the viewport could return
        // the old editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Clicks the middle of the tick cell in column 0. The click goes to the viewport because
    // visualRect gives viewport coordinates. The callers open step 3 first, so the grid is on
    // screen and laid out.
    static void ClickTick(QTableView* aGrid, int aRow)
    {
        const QRect cell = aGrid->visualRect(aGrid->model()->index(aRow, 0));
        QTest::mouseClick(aGrid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Kept without a trailing slash; the tests add "/" when they pass it to ShowMaster.
    QString installed;
    // Shared with the wizard, so a test can read it both while the window is open and after it has
    // closed.
    std::shared_ptr<TZorvanEnData> record;
};

// Covers the whole successful path: a number typed on page 0, another settlement ticked on page 1,
// then step 4. Both changes must be in the record afterwards, and ticking alone must not count as
// a change of the base.
TEST_F(MasterWindowTest, TypingTickingAndOkReachTheRecord)
{
    // Set by the callback. If the window never opened, the expectations inside would not run at
    // all, and this flag turns that into a failure.
    bool ran = false;
    test::OnModal<TfrmMasterEnPasp>([&](TfrmMasterEnPasp* wizard) {
        ran = true;
        EXPECT_EQ(wizard->windowTitle(), U("Мастер подготовки энергопаспорта"));
        EXPECT_EQ(wizard->CurrentStep(), 1);
        EXPECT_EQ(wizard->CurrentPage(), 0);
        // Row 9 holds the weekly working hours, as the check of the record below shows. The point
        // is typed on purpose: the grid shows "40,5" and the record receives 40.5.
        TypeInto(wizard->ParameterGrid(), 9, U("40.5"));
        EXPECT_EQ(wizard->GridData().Text(9), U("40,5"));

        QTest::mouseClick(wizard->StepButton(3), Qt::LeftButton);
        EXPECT_EQ(wizard->CurrentPage(), 1);
        QTableView* sun = wizard->SolarGrid();
        EXPECT_EQ(sun->model()->data(sun->model()->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
        ClickTick(sun, 1);
        EXPECT_EQ(wizard->SolarBase().TickedRow(), 1);

        // Step 4 finishes the wizard and hides it when the data is accepted.
        QTest::mouseClick(wizard->StepButton(4), Qt::LeftButton);
        EXPECT_FALSE(wizard->isVisible());
    });
    EXPECT_TRUE(TfrmMasterEnPasp::ShowMaster(record, nullptr, installed + "/"));
    EXPECT_TRUE(ran);
    EXPECT_EQ(record->GetFieldValue(TValueIndex::enКолРабЧасовНеделю)->AsDouble(), 40.5);
    EXPECT_EQ(record->GetFieldValue(TValueIndex::enВысотаТиповогоЭтажа)->AsDouble(), 2.74)
        << "a value nobody touched keeps its decimals";
    EXPECT_EQ(record->GetСолнечРад()->GetНаселенныйПункт(), U("Омск"));
    EXPECT_EQ(record->GetСолнечРад()->GetВеличСолнечРадЮ(), 800);
    EXPECT_FALSE(QFile::exists(TPathForZorvan::ПутькБазеПользоват() + TSolarBase::FileName()))
        << "an unchanged base is not written";
}

// A list writes its item, a picker the caption of its choice (not the shown caption with its
// note); a text the grid refuses is said over the wizard with the grid's reason.
TEST_F(MasterWindowTest, ListsWriteTheirChoiceAndARefusalIsSaidOverTheWizard)
{
    using TEditor = TMasterEnPaspGrid::TEditor;
    // Returns the first row whose specification satisfies the predicate, or -1. Finding rows by
    // their kind of editor keeps the test valid when rows are moved in the grid.
    const auto firstRow = [](auto aIs) {
        for (int r = 0; r < TMasterEnPaspGrid::kRowCount; ++r)
            if (aIs(TMasterEnPaspGrid::Row(r)))
                return r;
        return -1;
    };
    // Each case gives the index chosen in the combo box and the text the grid must hold
    // afterwards; for ListA the expected text is taken from the list itself.
    const struct {
        TEditor editor;
        int choice;
        QString written;
    } cases[] = {
        {TEditor::ListA, 1, TMasterEnPaspGrid::ListItems(TEditor::ListA).value(1)},
        {TEditor::PickerC, 1, U("0,9")},
        {TEditor::PickerD, 2, U("1,07")},
    };
    test::OnModal<TfrmMasterEnPasp>([&](TfrmMasterEnPasp* wizard) {
        QTableView* grid = wizard->ParameterGrid();
        for (const auto& c : cases) {
            const int row
                = firstRow([&](const TMasterEnPaspGrid::TRowSpec& aSpec) { return aSpec.editor == c.editor; });
            // Stops on -1, which would otherwise give an invalid model index.
            ASSERT_GE(row, 0);
            const QModelIndex index = grid->model()->index(row, 2);
            grid->scrollTo(index);
            grid->setFocus();
            grid->setCurrentIndex(index);
            QTest::keyClick(grid, Qt::Key_F2);
            auto* box = grid->viewport()->findChild<QComboBox*>();
            ASSERT_NE(box, nullptr) << row;
            box->setCurrentIndex(c.choice);
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(wizard->GridData().Text(row), c.written) << row;
        }
        // Accepted choices raise no message, so the single message expected below can come only
        // from the refused heading row.
        EXPECT_TRUE(ui->messages.empty());

        // A row whose specification has no value is a heading, and the model must refuse to write
        // to it.
        const int heading = firstRow([](const TMasterEnPaspGrid::TRowSpec& aSpec) { return !aSpec.value; });
        ASSERT_GE(heading, 0);
        // The delegate is called directly with a combo box made here, so the refusal is tested
        // without opening an editor on the heading. The box lives on the stack and is destroyed
        // before its parent viewport, so the parent does not delete it a second time.
        QComboBox box(grid->viewport());
        box.addItem(U("1"));
        grid->itemDelegate()->setModelData(&box, grid->model(), grid->model()->index(heading, 2));
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, U("Эта строка не редактируется."));
        EXPECT_EQ(ui->messages[0].kind, MessageKind::Error);
        // The owner shows that the message belongs to the wizard window and not to a window behind
        // it.
        EXPECT_EQ(ui->messages[0].owner, wizard);
        wizard->reject();
    });
    // Messages are counted from zero inside the callback, so earlier ones are dropped before the
    // window opens.
    ui->messages.clear();
    EXPECT_FALSE(TfrmMasterEnPasp::ShowMaster(record, nullptr, installed + "/"));
}

// "Конструктивное решение" on step 1: its list opens on the record's scheme (the new
// record's "Каркасное" is the list's item spelt with a Latin "a"), and the scheme picked
// there reaches the record when the wizard finishes, not before.
TEST_F(MasterWindowTest, StructuralSchemePickedInItsRowReachesTheRecordOnFinish)
{
    const int row = TMasterEnPaspGrid::kRowКонструктивноеРешение;
    bool ran = false;
    test::OnModal<TfrmMasterEnPasp>([&](TfrmMasterEnPasp* wizard) {
        ran = true;
        QTableView* grid = wizard->ParameterGrid();
        const QModelIndex index = grid->model()->index(row, 2);
        // Column 1 holds the caption of the row and column 2 its value; checking the caption ties
        // the row constant to the row the user sees.
        EXPECT_EQ(grid->model()->index(row, 1).data().toString(), U("Конструктивное решение"));
        EXPECT_EQ(index.data().toString(), U("Каркасное"));
        grid->scrollTo(index);
        grid->setFocus();
        grid->setCurrentIndex(index);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* box = grid->viewport()->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->count(), 5);
        // The record's scheme is the last of the five items, so a list that failed to find it
        // would not open at index 4.
        EXPECT_EQ(box->currentIndex(), 4);
        box->setCurrentIndex(0);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The index taken before the edit is read again, so this shows the grid's new value while
        // the record, checked next, still has the old one.
        EXPECT_EQ(index.data().toString(), U("Кирпичное"));
        EXPECT_EQ(record->GetFieldValue(TValueIndex::enКонструктивноеРешение)->AsString(), U("Каркасное"))
            << "nothing is written before the wizard finishes";
        QTest::mouseClick(wizard->StepButton(4), Qt::LeftButton);
    });
    EXPECT_TRUE(TfrmMasterEnPasp::ShowMaster(record, nullptr, installed + "/"));
    EXPECT_TRUE(ran);
    EXPECT_EQ(record->GetFieldValue(TValueIndex::enКонструктивноеРешение)->AsString(), U("Кирпичное"));
}

// The chosen row corrected in its grid stays chosen: OK takes the typed value into the
// record, and the base keeps it.
TEST_F(MasterWindowTest, AnEditedRowKeepsItsTick)
{
    test::OnModal<TfrmMasterEnPasp>([&](TfrmMasterEnPasp* wizard) {
        QTest::mouseClick(wizard->StepButton(3), Qt::LeftButton);
        QTableView* sun = wizard->SolarGrid();
        ClickTick(sun, 1);
        ASSERT_EQ(wizard->SolarBase().TickedRow(), 1);
        // Replaces the 1000 of «Омск» in its first value field. The record must later show this
        // 1100 together with the untouched 800 of the same row.
        TypeInto(sun, 1, U("1100"));
        EXPECT_EQ(sun->model()->data(sun->model()->index(1, 2)).toString(), U("1100"));
        EXPECT_EQ(wizard->SolarBase().TickedRow(), 1);
        EXPECT_EQ(sun->model()->data(sun->model()->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
        QTest::mouseClick(wizard->StepButton(4), Qt::LeftButton);
        EXPECT_FALSE(wizard->isVisible());
    });
    EXPECT_TRUE(TfrmMasterEnPasp::ShowMaster(record, nullptr, installed + "/"));
    EXPECT_EQ(record->GetСолнечРад()->GetНаселенныйПункт(), U("Омск"));
    EXPECT_EQ(record->GetСолнечРад()->GetВеличСолнечРадГор(), 1100);
    EXPECT_EQ(record->GetСолнечРад()->GetВеличСолнечРадЮ(), 800);
}

// A number typed into the solar grid keeps its decimals whichever separator the user
// types, is shown with ",", opens with "," in its editor, and an emptied cell is empty.
TEST_F(MasterWindowTest, TheSolarGridTakesADecimalCommaOrPoint)
{
    test::OnModal<TfrmMasterEnPasp>([&](TfrmMasterEnPasp* wizard) {
        QTest::mouseClick(wizard->StepButton(3), Qt::LeftButton);
        QTableView* sun = wizard->SolarGrid();
        // Column numbers are those of the view, one more than the field numbers of the base:
        // column 2 is field 1 and column 7 is field 6. The cases run in order on one row, so
        // column 4 goes from 320 to empty, stays empty, and then takes 12.5.
        const struct {
            int column;
            const char* typed;
            QVariant stored;
            const char* shown;
        } cases[] = {
            {2, "1100,5", 1100.5, "1100,5"},
            {3, "250.25", 250.25, "250,25"},
            {7, "0,75", 0.75, "0,75"},
            {4, "", QVariant(), ""},
            {4, "", QVariant(), ""}, // a blank cell left blank is not read as 0
            {4, "12,5", 12.5, "12,5"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            const QModelIndex index = sun->model()->index(1, c.column);
            sun->setFocus();
            sun->setCurrentIndex(index);
            QTest::keyClick(sun, Qt::Key_F2);
            auto* spin = sun->viewport()->findChild<QAbstractSpinBox*>();
            ASSERT_NE(spin, nullptr);
            spin->selectAll();
            // An empty string would send no keys and leave the old number in place, so the
            // selected text is removed with Delete.
            if (*c.typed)
                QTest::keyClicks(spin, U(c.typed));
            else
                QTest::keyClick(spin, Qt::Key_Delete);
            QTest::keyClick(spin, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Compared as QVariant, so an emptied cell must hold an invalid value; a stored 0
            // would fail.
            EXPECT_EQ(wizard->SolarBase().Value(1, c.column - 1), c.stored);
            EXPECT_EQ(sun->model()->data(index).toString(), U(c.shown));
        }
        // A stored fraction opens with "," and closes unchanged.
        const QModelIndex first = sun->model()->index(1, 2);
        // This cell still holds 1100.5 from the first case. Enter is pressed without typing, so
        // the text shown must convert back to the same number.
        sun->setCurrentIndex(first);
        QTest::keyClick(sun, Qt::Key_F2);
        auto* spin = sun->viewport()->findChild<QAbstractSpinBox*>();
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->text(), U("1100,5"));
        QTest::keyClick(spin, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(wizard->SolarBase().Value(1, TSolarBase::fGorPol).toDouble(), 1100.5);
        wizard->reject();
    });
    EXPECT_FALSE(TfrmMasterEnPasp::ShowMaster(record, nullptr, installed + "/"));
}

// Makes one change on each page and rejects the wizard. Neither the record nor the user's folder
// may show a trace of them.
TEST_F(MasterWindowTest, CancelLeavesTheRecordAndTheBaseAsTheyWere)
{
    test::OnModal<TfrmMasterEnPasp>([&](TfrmMasterEnPasp* wizard) {
        TypeInto(wizard->ParameterGrid(), TMasterEnPaspGrid::kRowВысотаЭтажа, U("3"));
        // Typing a new height resets the volume shown in the grid, from the record's 2740.04 to
        // "0".
        EXPECT_EQ(wizard->GridData().Text(TMasterEnPaspGrid::kRowОбъемЗдания), U("0"));
        QTest::mouseClick(wizard->StepButton(3), Qt::LeftButton);
        // Changes the wizard's base directly, leaving an unsaved edit for the cancel to discard.
        wizard->SolarBase().SetValue(1, TSolarBase::fU, U("1"));
        wizard->reject();
    });
    EXPECT_FALSE(TfrmMasterEnPasp::ShowMaster(record, nullptr, installed + "/"));
    EXPECT_EQ(record->GetFieldValue(TValueIndex::enВысотаТиповогоЭтажа)->AsDouble(), 2.74);
    EXPECT_EQ(record->GetСолнечРад()->GetВеличСолнечРадЮ(), 0) << "the settlement's values reach the record only on OK";
    EXPECT_FALSE(QFile::exists(TPathForZorvan::ПутькБазеПользоват() + TSolarBase::FileName()));
}

// Step 4 is refused for a volume of 0.05: the wizard stays open, returns from the solar page to
// step 2 and makes a volume row current. Once 1500 is typed, the same button finishes.
TEST_F(MasterWindowTest, StepFourStaysOpenWhileTheVolumeIsBelowATenth)
{
    record->GetFieldValue(TValueIndex::enОтаплОбъемЗдания)->SetDouble(0.05);
    test::OnModal<TfrmMasterEnPasp>([&](TfrmMasterEnPasp* wizard) {
        QTest::mouseClick(wizard->StepButton(3), Qt::LeftButton);
        QTest::mouseClick(wizard->StepButton(4), Qt::LeftButton);
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(wizard->CurrentStep(), 2);
        // Steps 1 and 2 share page 0, so the step number has to be checked separately from the
        // page.
        EXPECT_EQ(wizard->CurrentPage(), 0);
        EXPECT_EQ(wizard->ParameterGrid()->currentIndex().row(), TMasterEnPaspGrid::kRowОбъемЖилой);
        EXPECT_TRUE(wizard->StepButton(2)->isChecked());
        TypeInto(wizard->ParameterGrid(), TMasterEnPaspGrid::kRowОбъемЗдания, U("1500"));
        QTest::mouseClick(wizard->StepButton(4), Qt::LeftButton);
        EXPECT_FALSE(wizard->isVisible());
    });
    EXPECT_TRUE(TfrmMasterEnPasp::ShowMaster(record, nullptr, installed + "/"));
    EXPECT_EQ(record->GetFieldValue(TValueIndex::enОтаплОбъемЗдания)->AsDouble(), 1500);
}

// A settlement missing from the base is added, empty, ticked and current, and the solar
// page says what to type; its commands carry captions; questions go over the wizard.
TEST_F(MasterWindowTest, TheSolarPagePromptsForAnAddedSettlement)
{
    // «Пенза» is not in this fixture's base, so opening the wizard appends it as row 2.
    record->GetСолнечРад()->SetНаселенныйПункт(U("Пенза"));
    bool ran = false;
    test::OnModal<TfrmMasterEnPasp>([&](TfrmMasterEnPasp* wizard) {
        ran = true;
        // The message is already there when the callback starts, because the settlement is looked
        // up while the wizard is opening.
        ASSERT_FALSE(ui->messages.empty());
        EXPECT_EQ(ui->messages[0].text, U("Название такого пункта - Пенза не найдено, запись будет добавлена"));
        QTest::mouseClick(wizard->StepButton(3), Qt::LeftButton);
        QTableView* sun = wizard->SolarGrid();
        ASSERT_EQ(sun->model()->rowCount(), 3);
        EXPECT_EQ(sun->currentIndex().row(), 2);
        EXPECT_EQ(sun->model()->data(sun->model()->index(2, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(sun->model()->data(sun->model()->index(2, 2)).toString(), QString()) << "empty, not 0";
        ASSERT_TRUE(wizard->SolarPrompt()->isVisible());
        EXPECT_TRUE(wizard->SolarPrompt()->text().startsWith(U("Населённый пункт «Пенза» добавлен в базу")));

        auto* bar = wizard->findChild<QToolBar*>(U("navSunrad"));
        ASSERT_NE(bar, nullptr);
        // The button is reached through its action, since the toolbar creates the widget itself.
        auto* remove = qobject_cast<QToolButton*>(bar->widgetForAction(wizard->NavigatorAction(U("btnDelete"))));
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(remove->text(), U("Удалить"));
        EXPECT_EQ(remove->toolTip(), U("Удалить запись"));

        // The question of a command is asked over the wizard.
        ui->messages.clear();
        // The answer is queued before the click because the question is asked while the click is
        // being handled. «No» declines the deletion.
        ui->messageAnswers.push_back(MessageAnswer::No);
        QTest::mouseClick(remove, Qt::LeftButton);
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, U("Удалить запись «Пенза»?"));
        EXPECT_EQ(ui->messages[0].owner, wizard);
        wizard->reject();
    });
    // Leaves only the messages of this run, so that messages[0] in the callback is the one about
    // the added settlement.
    ui->messages.clear();
    EXPECT_FALSE(TfrmMasterEnPasp::ShowMaster(record, nullptr, installed + "/"));
    EXPECT_TRUE(ran);
}

// With the base file gone, ShowMaster must throw while loading, and no modal window may be left
// active. No callback is registered, since no window is expected.
TEST_F(MasterWindowTest, AMissingBaseRaisesBeforeTheWindowShows)
{
    QFile::remove(installed + "/" + TSolarBase::FileName());
    EXPECT_THROW(TfrmMasterEnPasp::ShowMaster(record, nullptr, installed + "/"), zorvan::Exception);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
