// The room choice dialog and the base editor as windows: what they show, how ticks,
// the filter and the buttons reach the logic, the modal entry points of the main
// window, and the folded details of the task dialog that the editor's question uses.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "model/paths.h"
#include "platform/data_packet.h"
#include "platform/ui/widget_user_interaction.h"
#include "shell/room_base.h"
#include "shell/ui/room_base_editor.h"
#include "shell/ui/room_choice_dialog.h"
#include "shell_ui/modal.h"
#include "support/temp_env.h"

// GoogleTest finds this printer through argument-dependent lookup, so it has to stay in the global
// namespace where QString lives. Without it a failed comparison would print the string as raw
// elements instead of readable text.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace zorvan;

namespace {

using zorvan::test::OnModal;

QString Str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives each test a small installed room base on disk: two rooms in section 0, two in section 18,
// and no rows in the other sections. The expected texts, positions and counts in the tests below
// all follow from this data, so a change here must be carried through to them.
class RoomDialogsTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        const QString installed = tempRoot.path() + "/installed";
        ASSERT_TRUE(QDir().mkpath(installed));
        // Sections without rooms still get a file, with its fields but no rows, because opening
        // the choice fails when a section's file is absent, as MissingSectionKeepsTheDialogShut
        // checks.
        for (int section = 0; section < kRoomSectionCount; ++section) {
            QStringList names;
            if (section == 0)
                names = {Str("Жилая комната"), Str("Кухня")};
            else if (section == 18)
                names = {Str("Цех"), Str("Бытовая комната")};
            Write(installed, section, names);
        }
    }

    // Writes one section's table in the nine-field layout that the editor's inspector also shows.
    // The record number is left to the auto-increment field, and the supply, unit, code and remark
    // fields stay unset.
    static void Write(const QString& folder, int section, const QStringList& names)
    {
        TDataPacket table;
        table.AddAutoIncField(room_fields::N);
        table.AddField(room_fields::Name, "string", 255);
        table.AddField(room_fields::Temperature, "i4");
        table.AddField(room_fields::Pritok, "r8");
        table.AddField(room_fields::Vyt, "r8");
        table.AddField(room_fields::Ed, "string", 255);
        table.AddField(room_fields::Podrras, "string", 20);
        table.AddField(room_fields::Koled, "string", 255);
        table.AddField(room_fields::Prim, "string", 255);
        // The values depend on the row, so a test can tell the rows apart: row 0 gets temperature
        // 18 and exhaust 0.5, row 1 gets 19 and 1.
        for (int i = 0; i < names.size(); ++i) {
            const int row = table.AppendRow();
            table.SetValue(row, room_fields::Name, names[i]);
            table.SetValue(row, room_fields::Temperature, 18 + i);
            table.SetValue(row, room_fields::Vyt, 0.5 * (i + 1));
        }
        table.SaveToFile(folder + "/" + QString::fromUtf8(RoomSections()[section].file));
    }

    // The group is a position in the visible list, not a section number: sections without rows are
    // not listed, so section 18 is group 1 here. The group must exist, since topLevelItem returns
    // null otherwise and the call to child would go through it.
    static QTreeWidgetItem* Row(TPomFrm* dialog, int group, int row)
    {
        return dialog->List->topLevelItem(group)->child(row);
    }
};

TEST_F(RoomDialogsTest, ChoiceListShowsGroupsColumnsAndFilters)
{
    TPomFrm dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), Str("Помещения"));
    EXPECT_EQ(dialog.edFilter->placeholderText(), Str("Введите текст для фильтрации"));
    const QStringList captions {
        Str("Свернуть все"), Str("Развернуть все"), Str("Готов"), Str("Закрыть"), Str("Редактировать")};
    EXPECT_EQ(QStringList({dialog.btnCollapse->text(), dialog.btnExpand->text(), dialog.btnOk->text(),
                  dialog.btnClose->text(), dialog.btnEdit->text()}),
        captions);
    QTreeWidgetItem* header = dialog.List->headerItem();
    EXPECT_EQ(header->text(1), Str("Наименование"));
    EXPECT_EQ(header->text(5), Str("Ед. изм."));

    ASSERT_EQ(dialog.List->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.List->topLevelItem(1)->text(0), Str("Промышленные здания"));
    // The kitchen is the second record of section 0, hence temperature 18 + 1 = 19 and exhaust 0.5
    // * 2 = 1. Its supply was left unset and is shown as 0.
    QTreeWidgetItem* kitchen = Row(&dialog, 0, 1);
    EXPECT_EQ(kitchen->text(1), Str("Кухня"));
    EXPECT_EQ(kitchen->text(2), Str("19"));
    EXPECT_EQ(kitchen->text(3), Str("0"));
    EXPECT_EQ(kitchen->text(4), Str("1"));
    EXPECT_EQ(kitchen->checkState(0), Qt::Unchecked);

    dialog.btnCollapse->click();
    EXPECT_FALSE(dialog.List->topLevelItem(0)->isExpanded());
    dialog.btnExpand->click();
    EXPECT_TRUE(dialog.List->topLevelItem(1)->isExpanded());

    // Enter in the edit filters and does not end the dialog.
    dialog.edFilter->setText(Str("КОМНАТ"));
    // Setting the text from code does not emit returnPressed, so the signal is sent by hand. The
    // upper-case fragment matches one room in each group regardless of case, which leaves both
    // groups with one child.
    emit dialog.edFilter->returnPressed();
    ASSERT_EQ(dialog.List->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.List->topLevelItem(0)->childCount(), 1);
    EXPECT_TRUE(dialog.isVisible());

    // This text occurs in the industrial group alone. A group with no matching room drops out of
    // the list, so the industrial one moves up to position 0.
    dialog.edFilter->setText(Str("ЦЕХ"));
    dialog.edFilter->findChild<QAction*>("actApplyFilter")->trigger();
    ASSERT_EQ(dialog.List->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.List->topLevelItem(0)->text(0), Str("Промышленные здания"));

    dialog.edFilter->findChild<QAction*>("actClearFilter")->trigger();
    EXPECT_TRUE(dialog.edFilter->text().isEmpty());
    EXPECT_EQ(dialog.List->topLevelItemCount(), 2);
}

TEST_F(RoomDialogsTest, ChooseRoomsAppendsTickedLinesInGroupOrder)
{
    QStringList lines {"kept"};
    // The handler is set up before ChooseRooms is called, because that call does not return until
    // the dialog has ended.
    OnModal([](QDialog* modal) {
        auto* dialog = qobject_cast<TPomFrm*>(modal);
        ASSERT_TRUE(dialog);
        // The industrial room is ticked first on purpose: the resulting lines must follow the
        // order of the list, not the order of ticking.
        Row(dialog, 1, 0)->setCheckState(0, Qt::Checked);
        Row(dialog, 0, 1)->setCheckState(0, Qt::Checked);
        dialog->btnOk->click();
    });
    // The new lines go after the one already in the list. The kitchen gives name, 19, supply 0,
    // exhaust 1 and purpose 2; the workshop gives 18, 0, 0.5 written with a decimal comma, and
    // purpose 1.
    EXPECT_TRUE(ChooseRooms(lines, nullptr));
    // Each line ends with the purpose of its section's buildings (residential, industrial).
    EXPECT_EQ(lines, QStringList({"kept", Str("Кухня;19;0;1;2;;"), Str("Цех;18;0;0,5;1;;")}));

    OnModal([](QDialog* modal) {
        auto* dialog = qobject_cast<TPomFrm*>(modal);
        ASSERT_TRUE(dialog);
        // A room is ticked before closing, so the unchanged count of three proves that the tick is
        // dropped, not that there was nothing to add.
        Row(dialog, 0, 0)->setCheckState(0, Qt::Checked);
        dialog->btnClose->click();
    });
    EXPECT_FALSE(ChooseRooms(lines, nullptr));
    EXPECT_EQ(lines.size(), 3) << "a cancelled choice adds nothing";
}

TEST_F(RoomDialogsTest, RoomsAreTickedAndTakenFromTheKeyboard)
{
    QStringList lines;
    OnModal([](QDialog* modal) {
        auto* dialog = qobject_cast<TPomFrm*>(modal);
        ASSERT_TRUE(dialog);
        dialog->List->setFocus();
        // The current cell is in column 1 while the check box sits in column 0, so Space has to
        // tick the row from a cell other than the box's own.
        dialog->List->setCurrentItem(Row(dialog, 1, 0), 1);
        QTest::keyClick(dialog->List, Qt::Key_Space);
        QTest::keyClick(dialog->List, Qt::Key_Return);
    });
    EXPECT_TRUE(ChooseRooms(lines, nullptr)) << "Enter in the list is \"Готов\"";
    EXPECT_EQ(lines, QStringList({Str("Цех;18;0;0,5;1;;")}));
}

TEST_F(RoomDialogsTest, ReplaceTakesTheFirstTickedRowOrNothing)
{
    OnModal([](QDialog* modal) {
        auto* dialog = qobject_cast<TPomFrm*>(modal);
        ASSERT_TRUE(dialog);
        Row(dialog, 1, 1)->setCheckState(0, Qt::Checked);
        Row(dialog, 0, 0)->setCheckState(0, Qt::Checked);
        // A double click on a row ends with OK, like "Готов".
        emit dialog->List->itemDoubleClicked(Row(dialog, 1, 0), 1);
    });
    // Three different rows are involved. The result is the ticked row that stands first in the
    // list, not the one ticked first and not the one double-clicked, which has no tick.
    EXPECT_EQ(ChooseRoomForReplace(nullptr), Str("Жилая комната;18;0;0,5;2;;"));

    OnModal([](QDialog* modal) { qobject_cast<TPomFrm*>(modal)->btnOk->click(); });
    EXPECT_EQ(ChooseRoomForReplace(nullptr), QString()) << "OK with nothing ticked";
}

TEST_F(RoomDialogsTest, MissingSectionKeepsTheDialogShut)
{
    QFile::remove(tempRoot.path() + "/installed/Razn.xml");
    QStringList lines;
    // No modal handler is set up here: the exception has to come before the dialog is shown,
    // otherwise the call would wait for someone to close it.
    EXPECT_THROW(ChooseRooms(lines, nullptr), zorvan::Exception);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RoomDialogsTest, EditorShowsSectionsGridAndInspector)
{
    TBazaPomFrm editor;
    editor.show();
    EXPECT_EQ(editor.windowTitle(), Str("Zorvan.  Характеристика помещений"));
    EXPECT_EQ(editor.Sections->count(), kRoomSectionCount);
    EXPECT_EQ(editor.btnDone->text(), Str("Готово"));
    EXPECT_EQ(editor.btnCancel->text(), Str("Отменить"));
    editor.SetCurrentSection(18);
    EXPECT_EQ(editor.CurrentSection(), 18);

    QTableView* grid = editor.Grid(18);
    QStringList headers;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
    // The grid shows six of the nine fields and leaves out the record number and the two
    // additional ones. Its column 0 is therefore the name and column 1 the temperature, while in
    // the inspector those are fields 1 and 2.
    EXPECT_EQ(headers,
        QStringList(
            {Str("Наименование"), Str("t,°C"), Str("Приток"), Str("Вытяжка"), Str("Ед.из."), Str("Примечание")}));

    // Selecting a grid row fills the inspector from that record. Row 1 is the second record, so
    // its number is 2, its temperature 19 and its exhaust 1.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    ASSERT_EQ(editor.InspectorEdits.size(), 9);
    EXPECT_EQ(editor.InspectorEdits[0]->text(), "2");
    EXPECT_TRUE(editor.InspectorEdits[0]->isReadOnly()) << "the record number is not edited";
    EXPECT_EQ(editor.InspectorEdits[1]->text(), Str("Бытовая комната"));
    EXPECT_EQ(editor.InspectorEdits[4]->text(), Str("1"));
    // The inspector labels its fields with the base's captions, not the field names.
    QStringList labels;
    for (QLineEdit* edit : editor.InspectorEdits)
        if (auto* form = editor.findChild<QFormLayout*>())
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(edit)))
                labels << label->text();
    EXPECT_EQ(labels,
        QStringList({Str("№"), Str("Наименование"), Str("Температура, °C"), Str("Приток"), Str("Вытяжка"),
            Str("Ед. изм."), Str("Доп. код"), Str("Доп. текст"), Str("Примечание")}));

    // A text that is no number is refused with a message and the field keeps its value.
    QLineEdit* temperature = editor.InspectorEdits[2];
    temperature->setText(Str("тепло"));
    // Like returnPressed, editingFinished is not emitted by setText, so each attempt has to
    // announce the end of the edit itself.
    emit temperature->editingFinished();
    EXPECT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(temperature->text(), "19");
    EXPECT_EQ(editor.Logic().ChangeCount(18), 0);

    // This one is a number but out of range, so it takes a second message and again restores 19.
    temperature->setText("150");
    emit temperature->editingFinished();
    EXPECT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(temperature->text(), "19") << "a design temperature lies between -99 and 99";

    temperature->setText("21");
    emit temperature->editingFinished();
    // An accepted value has to arrive in three places: the table behind the section, the grid's
    // temperature column, and the section's change count, which the two refused entries left at 0.
    EXPECT_EQ(editor.Logic().Table(18).Value(1, room_fields::Temperature).toInt(), 21);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "21");
    EXPECT_EQ(editor.Logic().ChangeCount(18), 1);

    // Adding a record numbers it and makes it current.
    editor.btnAdd->click();
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(editor.InspectorEdits[0]->text(), "3");
    // The editor now holds unsaved changes. Ending it through done avoids the question that reject
    // would ask, for which no answer has been queued.
    editor.done(QDialog::Rejected);
}

TEST_F(RoomDialogsTest, CancelAsksOnlyWithUnsavedChangesAndCloseOnlyOnYes)
{
    TBazaPomFrm editor;
    editor.show();
    editor.btnCancel->click();
    EXPECT_FALSE(editor.isVisible()) << "nothing changed: closes without a question";
    EXPECT_TRUE(ui->taskRequests.empty());

    TBazaPomFrm changed;
    changed.show();
    ASSERT_TRUE(changed.Model(18)->setData(changed.Model(18)->index(0, 0), Str("Цех сборки")));
    // Answers are queued before the click that uses them. Buttons are numbered from 100 in the
    // order they are listed, so 101 is the second one, and the editor stays open.
    ui->taskAnswers.push_back({101, -1}); // "Нет"
    changed.btnCancel->click();
    EXPECT_TRUE(changed.isVisible());
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_EQ(ui->taskRequests[0].expandedText, Str("Изменены разделы:\nПромышленные здания 1 изм.\n"));

    ui->taskAnswers.push_back({100, -1}); // "Да"
    // Calling reject directly asks the same question as the cancel button, so closing the window
    // by that route cannot skip it.
    changed.reject();
    EXPECT_FALSE(changed.isVisible());
    EXPECT_EQ(changed.result(), QDialog::Rejected);
    // The user's base folder stays empty: the discarded change was held in memory and not written
    // to disk.
    EXPECT_TRUE(QDir(TPathForZorvan::ПутькБазеПользоват()).entryList(QDir::Files).isEmpty());
}

TEST_F(RoomDialogsTest, EditingFromTheChoiceRefillsTheListAfterDone)
{
    TPomFrm choice;
    // The list is already filled by the constructor, so a row can be ticked without showing the
    // dialog. The tick is set to show below that refilling removes it.
    Row(&choice, 0, 0)->setCheckState(0, Qt::Checked);
    OnModal([](QDialog* modal) {
        auto* editor = qobject_cast<TBazaPomFrm*>(modal);
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->Model(0)->setData(editor->Model(0)->index(0, 0), Str("Спальня")));
        editor->btnDone->click();
    });
    choice.btnEdit->click();
    // Finishing the editor writes the changed section to the user's base folder, and the choice
    // then shows the new name when it fills its list again.
    EXPECT_TRUE(QFileInfo(TPathForZorvan::ПутькБазеПользоват() + "Jile.xml").isFile());
    EXPECT_EQ(Row(&choice, 0, 0)->text(1), Str("Спальня"));
    EXPECT_TRUE(choice.Logic().TickedLines().isEmpty()) << "ticks are lost when the list is filled again";
}

// Runs the real widget dialog, not the scripted answers used by the fixture's tests, so it also
// confirms the numbering those answers rely on.
TEST(TaskDialogDetails, FoldedUntilAskedFor)
{
    WidgetUserInteraction widgets;
    TaskDialogRequest request;
    request.title = "Zorvan";
    request.content = Str("Изменения не будут сохранены. Завершить работу с базой?");
    request.expandedText = Str("Изменены разделы:\nАптека 2 изм.\n");
    request.buttons = {Str("Да"), Str("Нет")};
    OnModal([](QDialog* dialog) {
        auto* toggle = dialog->findChild<QPushButton*>("btnDetails");
        auto* details = dialog->findChild<QLabel*>("lblDetails");
        ASSERT_TRUE(toggle && details);
        EXPECT_EQ(toggle->text(), Str("Показать подробности"));
        EXPECT_FALSE(details->isVisible());
        toggle->click();
        EXPECT_TRUE(details->isVisible());
        EXPECT_EQ(details->text(), Str("Изменены разделы:\nАптека 2 изм.\n"));
        EXPECT_EQ(toggle->text(), Str("Скрыть подробности"));
        toggle->click();
        EXPECT_EQ(toggle->text(), Str("Показать подробности"));
        // The search also returns the details button, so the answer is picked by its caption and
        // not by its position.
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == Str("Да"))
                button->click();
        }
    });
    EXPECT_EQ(widgets.TaskDialog(request).result, 100);

    // Without details there is nothing to unfold.
    request.expandedText.clear();
    // The details button is not created at all when the text is empty, rather than being hidden.
    // The handler then ends the dialog, since TaskDialog would otherwise not return.
    OnModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->findChild<QPushButton*>("btnDetails"), nullptr);
        dialog->done(QDialog::Rejected);
    });
    widgets.TaskDialog(request);
}

} // namespace
