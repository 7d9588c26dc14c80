#pragma once
// The application object of the program, with its title (the application display
// name). A failure that escapes an event handler ends here instead of ending the
// program. A failure of the program itself (an EZorvanException) is shown like any failed command; any other failure
// also writes a crash report (crash_report.h) and tells the user the folder that holds it. A failure that reaches
// std::terminate writes a report before the program ends, and a hard fault (a signal) leaves a short note with the
// version in the report folder.

#include <QApplication>
#include <QList>

#include <exception>

#include "shell/crash_report.h"

class TZorvanApplication : public QApplication {
public:
    TZorvanApplication(int& argc, char** argv);
    bool notify(QObject* aReceiver, QEvent* aEvent) override;
};

// The windows of the application for a report.
QList<TErrorReport::TFormState> ApplicationWindows();

// A failure that escaped: shown, and reported when it is one (see above). Returns the
// report folder; empty when nothing was written.
QString HandleEscapedFailure(const std::exception_ptr& aFailure);

// The terminate and signal handlers, over the installed module's folder and version.
void InstallCrashHandlers(const QString& aRoot, const QString& aVersion);
