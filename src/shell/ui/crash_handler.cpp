/*
 * Deals with failures that no command handled, by three routes. An exception leaving an event
 * handler is caught in notify and passed to HandleEscapedFailure, which shows it and lets the
 * program go on; one that reaches std::terminate goes to OnTerminate, which reports and aborts; a
 * fatal signal goes to SignalNote. The first two collect their files through the crash report
 * module if there is one. The signal route uses only the buffers that InstallCrashHandlers filled
 * beforehand.
 */
#include "shell/ui/crash_handler.h"

#include <QDir>
#include <QFile>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "model/exception.h"
#include "model/paths.h"
#include "platform/errors.h"
#include "platform/program_name.h"
#include "platform/ui/plain_help_texts.h"
#include "platform/ui/toolkit_texts.h"
#include "platform/user_interaction.h"

namespace {

// Prepared at installation: a signal handler may not allocate.
char g_notePath[4096] = {};
char g_noteText[256] = {};
size_t g_noteSize = 0;

// Keeps to calls that are allowed inside a signal handler: no Qt, no allocation, no stdio. The
// file is truncated on opening, so it holds the note of the latest fault only.
void SignalNote(int aSignal)
{
    if (g_notePath[0] != '\0') {
        const int fd = ::open(g_notePath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ssize_t written = ::write(fd, g_noteText, g_noteSize);
            (void)written;
            ::close(fd);
        }
    }
    // With the default action back in place, raising the signal again ends the process with the
    // original signal instead of coming back here.
    std::signal(aSignal, SIG_DFL);
    std::raise(aSignal);
}

void OnTerminate()
{
    // If reporting itself ends in std::terminate, the second entry skips it and goes straight to
    // abort.
    static bool once = false;
    if (!once) {
        once = true;
        try {
            if (TEurekaModule* module = CrashReportModule()) {
                QString failure;
                // Null when terminate was called without an active exception; the report is then
                // made with an empty failure text.
                if (const std::exception_ptr current = std::current_exception()) {
                    try {
                        std::rethrow_exception(current);
                    } catch (const std::exception& error) {
                        failure = QString::fromLocal8Bit(error.what());
                    } catch (...) {
                    }
                }
                module->AttachedFilesRequest(ApplicationWindows(), failure);
                const QByteArray folder = QFile::encodeName(module->ErrorReport().LastFolder());
                if (!folder.isEmpty())
                    std::fprintf(stderr, "Zorvan: сведения о сбое сохранены в папке %s\n", folder.constData());
            }
        } catch (...) {
        }
    }
    std::abort();
}

QString FailureText(const std::exception_ptr& aFailure)
{
    try {
        // Rethrowing is how the type inside the pointer is found, so the pointer must not be null.
        std::rethrow_exception(aFailure);
    } catch (const zorvan::Exception& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("неизвестная ошибка");
    }
}

} // namespace

TZorvanApplication::TZorvanApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The title the desktop shows beside the windows' own captions.
    setApplicationDisplayName(TAppVer::Title());
    zorvan::InstallPlainHelpTexts(*this);
    zorvan::InstallToolkitTextsRu(*this);
}

bool TZorvanApplication::notify(QObject* aReceiver, QEvent* aEvent)
{
    // Qt's event loop does not support exceptions passing through it, so they have to stop here;
    // false tells Qt the event was not handled.
    try {
        return QApplication::notify(aReceiver, aEvent);
    } catch (...) {
        HandleEscapedFailure(std::current_exception());
        return false;
    }
}

QList<TErrorReport::TFormState> ApplicationWindows()
{
    QList<TErrorReport::TFormState> forms;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        forms.push_back({widget->objectName(), widget->windowTitle(),
            QString::fromLatin1(widget->metaObject()->className()), widget->isVisible()});
    return forms;
}

QString HandleEscapedFailure(const std::exception_ptr& aFailure)
{
    if (!IsReportedFailure(aFailure)) {
        // Rethrown inside the runner so that it is shown like the failure of a command; no folder
        // is returned.
        zorvan::RunShowingFailure([&] { std::rethrow_exception(aFailure); });
        return {};
    }
    const QString failure = FailureText(aFailure);
    QString folder;
    if (TEurekaModule* module = CrashReportModule()) {
        // The request comes first, because the folder read on the next line is the one it leaves
        // behind.
        module->AttachedFilesRequest(ApplicationWindows(), failure);
        folder = module->ErrorReport().LastFolder();
    }
    QString text = QStringLiteral("В программе произошёл сбой: ") + failure + QStringLiteral(".");
    if (!folder.isEmpty())
        text
            += QStringLiteral("\n\nСведения о сбое (список окон, история изменений, копии проекта) сохранены в папке\n")
            + folder
            + QStringLiteral("\nОтправьте содержимое этой папки в службу поддержки. Папка будет удалена при создании "
                             "нового проекта и при выходе из программы.");
    text += QStringLiteral("\n\nСохраните проект под другим именем и перезапустите программу.");
    // A failure of the message box itself is dropped, so the caller still gets the folder.
    try {
        zorvan::UserInteraction().MessageBox(
            zorvan::kProgramName, text, zorvan::MessageKind::Error, {zorvan::MessageAnswer::Ok});
    } catch (...) {
    }
    return folder;
}

void InstallCrashHandlers(const QString& aRoot, const QString& aVersion)
{
    std::set_terminate(OnTerminate);
    if (QDir().mkpath(aRoot)) {
        QFile::setPermissions(aRoot, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray path = QFile::encodeName(QDir(aRoot).filePath(QStringLiteral("zorvan-fault.txt")));
        const QByteArray note = (QStringLiteral("Zorvan %1: аварийное завершение программы.\n").arg(aVersion)).toUtf8();
        // The strict comparison leaves room for the closing zero of the zeroed buffers: a path of
        // 4095 bytes fits, one of 4096 is not copied. Without a path SignalNote writes nothing and
        // only raises the signal again.
        if (size_t(path.size()) < sizeof(g_notePath) && size_t(note.size()) < sizeof(g_noteText)) {
            std::memcpy(g_notePath, path.constData(), size_t(path.size()));
            std::memcpy(g_noteText, note.constData(), size_t(note.size()));
            g_noteSize = size_t(note.size());
        }
    }
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, SignalNote);
}
