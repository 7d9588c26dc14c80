// The task dialog of the widget user interaction: command links and a dialog that
// insists on an answer.
#include <QApplication>
#include <QCommandLinkButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "shell_ui/modal.h"

#include <functional>

#include "platform/ui/widget_user_interaction.h"

using namespace zorvan;

namespace {

using zorvan::test::OnModal;

// Runs real task dialogs and message boxes and checks what they answer and which window they
// belong to. Opening a dialog blocks until it is closed, so a test first hands OnModal the steps
// to take once the dialog is up and then opens it; the result returns through the blocking call.
// The request built here has three buttons, whose answers count from 100 by position. The last
// test follows the owner scopes, which nest and decide the parent of the next dialog.
TaskDialogRequest Question(bool cancellable)
{
    TaskDialogRequest request;
    request.title = "Zorvan";
    request.instruction = QString::fromUtf8("Объект изменён");
    request.buttons = {QString::fromUtf8("Сохранить"), QString::fromUtf8("Не сохранять"),
        QString::fromUtf8("Продолжить работу с a.zorvan")};
    request.commandLinks = true;
    request.cancellable = cancellable;
    request.icon = MessageKind::Warning;
    return request;
}

TEST(TaskDialog, CommandLinksAnswerWithTheirPosition)
{
    WidgetUserInteraction ui;
    // A dialog can be answered once, so each of the three positions gets a dialog of its own and
    // must give 100, 101 and 102.
    for (int i = 0; i < 3; ++i) {
        QStringList captions;
        // Captures captions by reference: the steps run inside the TaskDialog call below, while
        // the list is still alive.
        OnModal([i, &captions](QDialog* dialog) {
            const auto links = dialog->findChildren<QCommandLinkButton*>();
            for (const auto* link : links)
                captions << link->text();
            // QCommandLinkButton derives from QPushButton, so this search finds the links too.
            // Equal counts mean that there is no ordinary button beside them.
            EXPECT_TRUE(dialog->findChildren<QPushButton*>().size() == links.size()) << "only command links";
            if (i < links.size())
                links[i]->click();
        });
        EXPECT_EQ(ui.TaskDialog(Question(true)).result, 100 + i);
        EXPECT_EQ(captions, Question(true).buttons);
    }
}

TEST(TaskDialog, CancellableOneAnswersZeroOnEscape)
{
    WidgetUserInteraction ui;
    OnModal([](QDialog* dialog) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the dialog, so the outcome does not depend on which widget has the
        // focus.
        QApplication::sendEvent(dialog, &escape);
    });
    EXPECT_EQ(ui.TaskDialog(Question(true)).result, kTaskDialogCancel);
}

TEST(TaskDialog, NonCancellableOneWaitsForAButton)
{
    WidgetUserInteraction ui;
    OnModal([](QDialog* dialog) {
        // Escape, reject() and close() are tried in turn, and the dialog must survive all three.
        // Only then is the second link clicked, which gives 101.
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
        dialog->reject();
        // close() returns false when the dialog refuses the close event.
        EXPECT_FALSE(dialog->close());
        EXPECT_TRUE(dialog->isVisible());
        const auto links = dialog->findChildren<QCommandLinkButton*>();
        if (links.size() > 1)
            links[1]->click();
    });
    EXPECT_EQ(ui.TaskDialog(Question(false)).result, 101);
}

TEST(TaskDialog, PlainButtonsAndOkCancelKeepTheirResults)
{
    WidgetUserInteraction ui;
    TaskDialogRequest request = Question(true);
    // The appearance changes but not the numbering: the second caption still answers 101.
    request.commandLinks = false;
    OnModal([](QDialog* dialog) {
        EXPECT_TRUE(dialog->findChildren<QCommandLinkButton*>().isEmpty());
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8("Не сохранять"))
                button->click();
    });
    EXPECT_EQ(ui.TaskDialog(request).result, 101);

    // Without captions of its own the dialog offers a standard OK button, and the answer is
    // kTaskDialogOk rather than a number from 100 up.
    request.buttons.clear();
    request.radioButtons = {"a", "b"};
    OnModal([](QDialog* dialog) {
        auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(QDialogButtonBox::Ok), nullptr);
        box->button(QDialogButtonBox::Ok)->click();
    });
    const TaskDialogAnswer answer = ui.TaskDialog(request);
    EXPECT_EQ(answer.result, kTaskDialogOk);
    // No radio button was touched, so the first one is selected from the start.
    EXPECT_EQ(answer.radioIndex, 0);
}

// A dialog goes over the window that asks (its scope), not over the main window: a
// modeless window of its own is never pushed under the main window by its own question.
TEST(WidgetUserInteraction, DialogsAreParentedToTheAskingWindow)
{
    QWidget main;
    QWidget passport(nullptr, Qt::Window);
    auto* cell = new QWidget(&passport);
    WidgetUserInteraction ui(&main);
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    // Checked only when no window is active, since an active one left by the surroundings could be
    // the parent instead.
    if (QApplication::activeWindow() == nullptr) {
        EXPECT_EQ(ui.DialogParent(), &main) << "no asking window: the main window";
    }
    {
        const DialogOwnerScope owner(cell);
        EXPECT_EQ(DialogOwner(), cell);
        // The scope keeps the widget it was given, here the inner cell; the dialog's parent is the
        // top-level window around it.
        EXPECT_EQ(ui.DialogParent(), &passport) << "the asking widget's window";
        {
            const DialogOwnerScope inner(&main);
            EXPECT_EQ(ui.DialogParent(), &main);
        }
        EXPECT_EQ(ui.DialogParent(), &passport) << "scopes nest";

        QWidget* parent = nullptr;
        OnModal<QMessageBox>([&](QMessageBox* box) {
            // Read while the box exists and compared after the call, when only the stored pointer
            // is needed.
            parent = box->parentWidget();
            box->accept();
        });
        ui.MessageBox("Zorvan", QString::fromUtf8("Проверка"), MessageKind::Information, {MessageAnswer::Ok});
        EXPECT_EQ(parent, &passport);
    }
    EXPECT_EQ(DialogOwner(), nullptr);

    // A window that goes away while its scope is open leaves no dangling owner.
    auto* gone = new QWidget;
    {
        const DialogOwnerScope owner(gone);
        // Deleted while the scope is still open, so leaving the block must also cope with an owner
        // that no longer exists.
        delete gone;
        EXPECT_EQ(DialogOwner(), nullptr);
    }
}

} // namespace
