#pragma once
// Everything the non-window code must ask or tell the user goes through this
// interface: the shell installs a window implementation, tests a scripted one.
// Model code never creates a widget.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace zorvan {

// Results of a task dialog: the confirming button is 101 (the first custom button
// is 100 + its index); 0 means closed or cancelled.
constexpr int kTaskDialogOk = 101;
constexpr int kTaskDialogCancel = 0;

enum class MessageKind { Information, Warning, Error, Question };

struct TaskDialogRequest {
    QString title;
    QString instruction;
    QString content;
    QString footer;
    // Details shown under "Показать подробности" / "Скрыть подробности"; empty for none.
    QString expandedText;
    QStringList radioButtons; // choices, in order
    QStringList buttons; // custom buttons; empty means OK and Cancel
    // The custom buttons as command links (a large button per choice, one below the
    // other) instead of a row of push buttons.
    bool commandLinks = false;
    // False: the dialog has no close box and Escape does nothing, so one of the
    // buttons always answers.
    bool cancellable = true;
    MessageKind icon = MessageKind::Information;
};

struct TaskDialogAnswer {
    int result = kTaskDialogCancel;
    int radioIndex = -1; // position of the chosen radio button, -1 for none
};

// Standard answers of a message box.
enum class MessageAnswer { Ok, Cancel, Yes, No, Abort };

class IUserInteraction {
public:
    virtual ~IUserInteraction() = default;
    virtual TaskDialogAnswer TaskDialog(const TaskDialogRequest& request) = 0;
    // `buttons` lists the answers offered, the first being the default.
    virtual MessageAnswer MessageBox(
        const QString& caption, const QString& text, MessageKind kind, const std::vector<MessageAnswer>& buttons)
        = 0;
    virtual void BalloonHint(const QString& title, const QString& text) = 0;
};

// The window that asks. While a scope lives, the questions asked on its thread are shown
// over aWindow (the widget implementation parents its dialogs to it), so a window of its
// own (a passport window) keeps its place above the main window. Scopes nest; the
// innermost wins. A window sets one around each command it runs.
class DialogOwnerScope {
public:
    explicit DialogOwnerScope(QObject* aWindow);
    ~DialogOwnerScope();
    DialogOwnerScope(const DialogOwnerScope&) = delete;
    DialogOwnerScope& operator=(const DialogOwnerScope&) = delete;

private:
    QPointer<QObject> m_previous;
};
// The window of the innermost scope; nullptr when none is set (or it is gone).
QObject* DialogOwner();

// Runs a command as the application's handler would: a failure (an exception of the
// program, lack of memory, any other exception) is shown to the user in a message box
// and goes no further. True when the command ran through.
bool RunShowingFailure(const std::function<void()>& aCommand);

// A failure the user must hear of once, not at every repetition (a file that cannot be
// written each time a value changes): shows the warning the first time its key is told
// in this run of the program; later calls with the same key show nothing. True when
// shown. Writers of one store share a key, so that the user hears of it once. Outside
// the main thread nothing is shown (nor counted as told).
bool WarnOnce(const QString& aKey, const QString& aCaption, const QString& aText);
// Forgets which keys were told (for the tests' fresh start).
void ForgetWarnedOnce();

// The process-wide implementation. Without one installed, a silent one answers
// every question with its cancel or default answer.
IUserInteraction& UserInteraction();
void SetUserInteraction(std::shared_ptr<IUserInteraction> ui);

} // namespace zorvan
