/*
 * Sends questions and messages to one process-wide implementation, falling back to one that only
 * logs and answers. The window that owns a dialog is remembered separately for each thread and is
 * set and put back by scope objects. The helpers for failed commands and one-time warnings both
 * end in a message box of the current implementation.
 */
#include "platform/user_interaction.h"

#include <new>

#include "platform/errors.h"
#include "platform/program_name.h"
#include "platform/threads.h"

#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <mutex>

namespace zorvan {

namespace {

// Without a window to show, every question gets its cancel answer; what would have
// been shown goes to the log so that nothing is lost without a trace.
class SilentUserInteraction final : public IUserInteraction {
public:
    TaskDialogAnswer TaskDialog(const TaskDialogRequest& request) override
    {
        qWarning("Task dialog not shown: %s: %s %s", qUtf8Printable(request.title), qUtf8Printable(request.instruction),
            qUtf8Printable(request.content));
        // The default answer holds kTaskDialogCancel and radio index -1, even when the request is
        // not cancellable.
        return TaskDialogAnswer {};
    }

    MessageAnswer MessageBox(
        const QString& caption, const QString& text, MessageKind, const std::vector<MessageAnswer>& buttons) override
    {
        qWarning("Message not shown: %s: %s", qUtf8Printable(caption), qUtf8Printable(text));
        if (buttons.empty())
            return MessageAnswer::Ok;
        if (std::find(buttons.begin(), buttons.end(), MessageAnswer::Cancel) != buttons.end())
            return MessageAnswer::Cancel;
        // With Yes and No offered the answer is No, the last in the list.
        return buttons.back();
    }

    void BalloonHint(const QString& title, const QString& text) override
    {
        qInfo("Hint not shown: %s: %s", qUtf8Printable(title), qUtf8Printable(text));
    }
};

// Guards the pointer g_ui, not the calls made through it, which run after the lock is released.
std::mutex g_mutex;
std::shared_ptr<IUserInteraction> g_ui;

QPointer<QObject>& currentOwner()
{
    // QPointer turns null when its window is destroyed, so a scope may outlive the window it
    // names.
    thread_local QPointer<QObject> owner;
    return owner;
}

} // namespace

DialogOwnerScope::DialogOwnerScope(QObject* aWindow)
    : m_previous(currentOwner())
{
    currentOwner() = aWindow;
}

// Scopes on a thread must end in reverse order of their creation, or an outer window would be put
// back too early.
DialogOwnerScope::~DialogOwnerScope()
{
    currentOwner() = m_previous;
}

QObject* DialogOwner()
{
    return currentOwner().data();
}

IUserInteraction& UserInteraction()
{
    std::lock_guard lock(g_mutex);
    if (!g_ui)
        g_ui = std::make_shared<SilentUserInteraction>();
    // The reference does not share ownership: it holds only while the implementation stays
    // installed or is owned elsewhere.
    return *g_ui;
}

void SetUserInteraction(std::shared_ptr<IUserInteraction> ui)
{
    std::lock_guard lock(g_mutex);
    // Setting null brings the silent implementation back at the next UserInteraction call.
    g_ui = std::move(ui);
}

bool RunShowingFailure(const std::function<void()>& aCommand)
{
    QString failure;
    try {
        aCommand();
        return true;
    } catch (const Exception& error) {
        failure = error.message();
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so its handler has to stand before the
        // general one.
        failure = QStringLiteral("Не хватает памяти для выполнения команды.");
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    UserInteraction().MessageBox(zorvan::kProgramName, failure, MessageKind::Error, {MessageAnswer::Ok});
    return false;
}

namespace {

std::mutex& WarnedMutex()
{
    static std::mutex mutex;
    return mutex;
}

QSet<QString>& Warned()
{
    static QSet<QString> keys;
    return keys;
}

} // namespace

bool WarnOnce(const QString& aKey, const QString& aCaption, const QString& aText)
{
    // No window is shown from a worker thread; the next refusal on the main thread tells.
    if (!IsMainThread()) {
        qWarning("Not shown outside the main thread: %s", qUtf8Printable(aText));
        return false;
    }
    {
        const std::lock_guard<std::mutex> lock(WarnedMutex());
        if (Warned().contains(aKey))
            return false;
        // The key is recorded and the lock released before the box opens: a box that processes
        // events may lead back here, and the nested call then returns false instead of showing a
        // second box or waiting on its own lock.
        Warned().insert(aKey);
    }
    UserInteraction().MessageBox(aCaption, aText, MessageKind::Warning, {MessageAnswer::Ok});
    return true;
}

void ForgetWarnedOnce()
{
    const std::lock_guard<std::mutex> lock(WarnedMutex());
    Warned().clear();
}

} // namespace zorvan
