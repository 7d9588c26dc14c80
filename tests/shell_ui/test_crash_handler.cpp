/*
 * Throws exceptions out of a widget's event handler and checks what the user and the disk get. A
 * test posts an event to the window, runs the event loop, then reads the scripted dialogs and the
 * report module's last folder. An ordinary C++ exception must leave a report and one error
 * message, while the program's own exception type yields its message alone. The fixture installs
 * the report module and the dialogs globally, so it has to take them out again afterwards.
 */
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/exception.h"
#include "platform/user_interaction.h"
#include "shell/crash_report.h"
#include "shell/ui/crash_handler.h"
#include "support/scripted_dialogs.h"

namespace {

// Offsets from QEvent::User keep these types out of Qt's own range.
const QEvent::Type kThrowRuntime = QEvent::Type(QEvent::User + 11);
const QEvent::Type kThrowProgram = QEvent::Type(QEvent::User + 12);
const QEvent::Type kCount = QEvent::Type(QEvent::User + 13);

// A window whose event handler fails on request.
class TFailingWindow : public QWidget {
public:
    // Proof of life: it grows only when an event arrives and is handled normally.
    int handled = 0;

protected:
    bool event(QEvent* aEvent) override
    {
        if (aEvent->type() == kThrowRuntime)
            throw std::runtime_error("сбой обработчика");
        if (aEvent->type() == kThrowProgram)
            throw EZorvanException(QStringLiteral("Не описаны помещения здания!"));
        if (aEvent->type() == kCount) {
            ++handled;
            return true;
        }
        return QWidget::event(aEvent);
    }
};

class CrashHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        module = std::make_unique<TEurekaModule>(temp.path() + "/reports");
        module->FVerID = QStringLiteral("24.0");
        SetCrashReportModule(module.get());
        ui = std::make_shared<zorvan::ScriptedUserInteraction>();
        zorvan::SetUserInteraction(ui);
        window.setObjectName(QStringLiteral("FailingWindow"));
        window.setWindowTitle(QStringLiteral("Окно с ошибкой"));
        window.show();
    }
    void TearDown() override
    {
        // The global pointer is cleared before the module it points to is destroyed.
        SetCrashReportModule(nullptr);
        module.reset();
        zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
    }

    // Declared before the module, so the directory is removed after the module is gone.
    QTemporaryDir temp;
    std::unique_ptr<TEurekaModule> module;
    std::shared_ptr<zorvan::ScriptedUserInteraction> ui;
    TFailingWindow window;
};

TEST_F(CrashHandler, AFailureInAHandlerWritesAReportAndTheProgramGoesOn)
{
    // postEvent takes ownership of the event and delivers it in processEvents(), so the throw
    // happens inside Qt's dispatch.
    QCoreApplication::postEvent(&window, new QEvent(kThrowRuntime));
    QCoreApplication::processEvents();

    const QString folder = module->ErrorReport().LastFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QStringList names = QDir(folder).entryList(QDir::Files);
    bool forms = false;
    for (const QString& name : names)
        forms = forms || name.startsWith(QStringLiteral("forms"));
    EXPECT_TRUE(forms) << names.join(' ').toStdString();
    // Stops the test here if the count is wrong, since messages[0] is read next.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].kind, zorvan::MessageKind::Error);
    EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("сбой обработчика")));
    EXPECT_TRUE(ui->messages[0].text.contains(folder));

    // The window goes on receiving events.
    QCoreApplication::postEvent(&window, new QEvent(kCount));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.handled, 1);
}

TEST_F(CrashHandler, AProgramExceptionIsShownAndNotReported)
{
    QCoreApplication::postEvent(&window, new QEvent(kThrowProgram));
    QCoreApplication::processEvents();
    EXPECT_TRUE(module->ErrorReport().LastFolder().isEmpty());
    // Not even the parent directory may appear.
    EXPECT_FALSE(QFileInfo::exists(temp.path() + "/reports"));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Не описаны помещения здания!"));
}

} // namespace
