// The window base as a window: the pick that reaches the construction table and the
// question before unsaved changes would be lost.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/paths.h"
#include "shell/ui/window_base_dialog.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// Drives the modal window table from inside its own event loop and checks what
// ChooseWindowFromBase returns. The fixture first writes two small tables to disk, one per grid. A
// scenario then arms OnWindowBase with its clicks and calls ChooseWindowFromBase, which blocks
// until those clicks have closed the dialog. The order matters: once the call blocks, only the
// timer can act on the dialog. Replies to questions are queued beforehand in ui->messageAnswers,
// and the questions asked are counted through ui->messages.
QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// Runs `act` on the window base once it is up; closes it afterwards (without a
// question) if `act` left it open, so a failing test cannot hang.
void OnWindowBase(std::function<void(TBase_OknForm*)> act)
{
    // On the heap because this function returns before the first tick; the timer frees itself once
    // its work is done.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Shared because the count must outlive this function and a non-mutable lambda cannot change a
    // plain captured copy.
    auto attempts = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, attempts, act] {
        auto* dialog = qobject_cast<TBase_OknForm*>(QApplication::activeModalWidget());
        // Gives up on the 500th empty tick, about 5 seconds at 10 ms each.
        if (!dialog && ++*attempts < 500)
            return;
        // Stopped before `act` runs, since a click may spin a nested event loop in which another
        // tick would run `act` again.
        timer->stop();
        timer->deleteLater();
        if (!dialog) {
            ADD_FAILURE() << "the window base did not open";
            return;
        }
        act(dialog);
        // An ASSERT that fails inside `act` leaves only the lambda, so the dialog can still be
        // open here.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the window base is still open";
            // The qualified name bypasses virtual dispatch, so an override in the form cannot ask
            // its question or refuse to close.
            dialog->QDialog::done(QDialog::Rejected);
        }
    });
    timer->start();
}

class WindowBaseDialog : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        installed = tempRoot.path() + "/installed";
        ASSERT_TRUE(QDir().mkpath(installed));
        Write("Plast_L.xml", U("Двухкамерный стеклопакет"), 0.51);
        Write("Allum_L.xml", U("Одинарное остекление"), 0.15);
    }
    // Columns go in the order number, name, R0, Tau, K, Vpr, and the tests address cells by that
    // order. The row index is added to R0 and the row number to the name: 0.15 gives "…1" with
    // 0.15 and "…2" with 1.15.
    void Write(const char* aFile, const QString& aName, double aR0)
    {
        TDataPacket table;
        table.AddField(window_fields::Number, "i4");
        table.AddField(window_fields::Nname, "string", 255);
        for (const QString& field : {window_fields::R0, window_fields::Tau, window_fields::K, window_fields::Vpr})
            table.AddField(field, "r8");
        for (int i = 0; i < 2; ++i) {
            const int row = table.AppendRow();
            table.SetValue(row, window_fields::Number, row + 1);
            table.SetValue(row, window_fields::Nname, aName + QString::number(row + 1));
            table.SetValue(row, window_fields::R0, aR0 + row);
            table.SetValue(row, window_fields::Tau, 0.7);
            table.SetValue(row, window_fields::K, 0.8);
            table.SetValue(row, window_fields::Vpr, 6.0);
        }
        table.SaveToFile(installed + "/" + aFile);
    }
    // Must be set and its directory created before Write is called.
    QString installed;
};

TEST_F(WindowBaseDialog, GivesTheRowPickedLast)
{
    OnWindowBase([](TBase_OknForm* dialog) {
        EXPECT_EQ(dialog->windowTitle(), U("База окон"));
        const auto boxes = dialog->findChildren<QGroupBox*>();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0]->title(), U("в деревянных или ПХВ переплетах"));
        EXPECT_EQ(boxes[1]->title(), U("в алюминиевых переплетах"));
        QStringList headers;
        for (int c = 0; c < dialog->Grids[0]->model()->columnCount(); ++c)
            headers << dialog->Grids[0]->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(headers,
            (QStringList {
                U("№"), U("Заполнение светового проема"), "R0", "Tau", "K", U("Воздухопроницаемость Gн, кг/(м2 ×ч)")}));
        dialog->Grids[0]->selectRow(0);
        dialog->Grids[1]->selectRow(1);
        // Selecting in the second grid has to clear the first, so that only one row can be meant
        // by OK.
        EXPECT_TRUE(dialog->Grids[0]->selectionModel()->selectedRows().isEmpty());
        dialog->btnOk->click();
    });
    const auto picked = ChooseWindowFromBase(nullptr);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->Name, U("Одинарное остекление2"));
    EXPECT_DOUBLE_EQ(picked->R0, 1.15);
    EXPECT_DOUBLE_EQ(picked->Tau, 0.7);
    EXPECT_DOUBLE_EQ(picked->K, 0.8);
    EXPECT_DOUBLE_EQ(picked->Vpr, 6.0);

    // A double click in the first table chooses its row.
    OnWindowBase([](TBase_OknForm* dialog) {
        const QModelIndex cell = dialog->Grids[0]->model()->index(1, 1);
        dialog->Grids[0]->selectRow(1);
        // The signal is emitted directly, with no mouse event, so the row is selected beforehand
        // as a real click would do.
        emit dialog->Grids[0]->doubleClicked(cell);
    });
    EXPECT_EQ(ChooseWindowFromBase(nullptr)->Name, U("Двухкамерный стеклопакет2"));

    OnWindowBase([](TBase_OknForm* dialog) {
        dialog->Grids[1]->selectRow(0);
        dialog->btnCancel->click();
    });
    EXPECT_FALSE(ChooseWindowFromBase(nullptr).has_value());
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(WindowBaseDialog, UnsavedChangesAreOfferedForSavingBeforeClosing)
{
    const QString userFile = TPathForZorvan::ПутькБазеПользоват() + "Plast_L.xml";
    // Taken in order: the first OK click gets Cancel, the second Yes.
    ui->messageAnswers = {MessageAnswer::Cancel, MessageAnswer::Yes};
    OnWindowBase([&](TBase_OknForm* dialog) {
        QAbstractItemModel* model = dialog->Grids[0]->model();
        // Column 2 is R0, so the first row goes from 0.51 to 0.6 and the table counts as changed.
        ASSERT_TRUE(model->setData(model->index(0, 2), 0.6));
        dialog->Grids[0]->selectRow(0);
        dialog->btnOk->click(); // "Cancel": stays open, nothing written
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(QFileInfo::exists(userFile));
        dialog->btnOk->click(); // "Yes": saved, then closed with the pick
    });
    const auto picked = ChooseWindowFromBase(nullptr);
    // One question per OK click; a refused close must not silence the next one.
    EXPECT_EQ(ui->messages.size(), 2u);
    EXPECT_TRUE(QFileInfo::exists(userFile));
    ASSERT_TRUE(picked.has_value());
    // The pick carries the edited value, not the 0.51 from the installed table.
    EXPECT_DOUBLE_EQ(picked->R0, 0.6);

    // "Сохранить" without changes writes nothing.
    ASSERT_TRUE(QFile::remove(userFile));
    OnWindowBase([&](TBase_OknForm* dialog) {
        dialog->btnSave->click();
        EXPECT_EQ(dialog->Grids[0]->model()->rowCount(), 2);
        dialog->btnCancel->click();
    });
    EXPECT_FALSE(ChooseWindowFromBase(nullptr).has_value());
    // The file was removed before this second opening, so its absence shows that neither button
    // wrote it.
    EXPECT_FALSE(QFileInfo::exists(userFile));
}

} // namespace
