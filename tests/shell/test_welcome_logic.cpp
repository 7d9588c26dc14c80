// What the welcome dialog's buttons do, without the dialog.
#include <gtest/gtest.h>

#include "model/exception.h"
#include "model/paths.h"
#include "platform/file_dialogs.h"
#include "shell/main_form_logic.h"
#include "shell/welcome_logic.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// Drives the welcome dialog's logic with a fixed history list, an action recorder and scripted
// file dialogs instead of the real ones. make() builds the logic from these three; a test then
// presses a button by calling a method and checks the returned bool, true when the dialog is done
// and false when it stays. The recorded calls show which action ran, and ui->messages from the
// base fixture shows what the user was told.
class FixedHistory : public IHistoryFilesList {
public:
    explicit FixedHistory(QStringList files)
        : m_files(std::move(files))
    {
    }
    void Load(QStringList& aList, int N) override
    {
        // N is only recorded, not applied: the list is handed over whole, so the tests check the
        // requested limit and not any trimming.
        limit = N;
        aList += m_files;
    }
    void Add(const QString&, int) override { }
    void Replace(const QString&, const QString&, int) override { }
    // Stays -1 until Load runs, so a limit that was never requested cannot pass for a real one.
    int limit = -1;

private:
    QStringList m_files;
};

class RecordingActions : public IStartActions {
public:
    void СоздатьФайлИФорму() override
    {
        // Recorded before the throw, so a failed attempt is counted too.
        calls << "new";
        if (!failure.isEmpty())
            throw EZorvanException(failure);
    }
    void ОткрытьФайлИФорму(const QString& aFileName) override { calls << "open:" + aFileName; }
    void OpenRecentFile(const QString& aFileName) override
    {
        calls << "recent:" + aFileName;
        // The file name completes the text: "Файл не доступен: " plus "/gone.zorvan" gives the
        // message the failure test expects.
        if (!failure.isEmpty())
            throw EZorvanException(failure + aFileName);
    }
    QStringList calls;
    QString failure;
};

class WelcomeLogicTest : public test::IsolatedEnvironment {
protected:
    THlpDlgLogic make(const QStringList& files = {})
    {
        // The fixture shares ownership of the history so that a test can still read its limit
        // after the logic has used it.
        history = std::make_shared<FixedHistory>(files);
        return THlpDlgLogic(history, actions, dialogs);
    }
    std::shared_ptr<FixedHistory> history;
    RecordingActions actions;
    ScriptedFileDialogs dialogs;
};

TEST_F(WelcomeLogicTest, RecentFilesInStoredOrderUpToTheCommonLimit)
{
    const QStringList files {"/p/c.zorvan", "/p/a.zorvan", "/p/b.zorvan"};
    THlpDlgLogic logic = make(files);
    EXPECT_EQ(logic.RecentFiles(), files);
    EXPECT_EQ(history->limit, kHistoryFilesMaxIndex);
}

TEST_F(WelcomeLogicTest, OpenExistingCancelledKeepsTheDialog)
{
    THlpDlgLogic logic = make();
    // No answer was queued in openAnswers, which the scripted dialog treats as a cancel.
    EXPECT_FALSE(logic.OpenExisting());
    EXPECT_TRUE(actions.calls.isEmpty());

    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    const FileDialogRequest& request = dialogs.openRequests.front();
    EXPECT_EQ(request.title, QString::fromUtf8("Открыть объект Zorvan"));
    EXPECT_EQ(request.filter, TZorvanMainFormLogic::kOpenFilter);
    EXPECT_EQ(request.defaultSuffix, "*.zorvan");
    EXPECT_EQ(request.folder, TPathForZorvan::ПутькПользоватФайлам());
    EXPECT_FALSE(request.folder.isEmpty());
}

TEST_F(WelcomeLogicTest, OpenExistingChosenOpensThatFile)
{
    THlpDlgLogic logic = make();
    dialogs.openAnswers.push_back(QString::fromUtf8("/home/u/Дом.zorvan"));
    EXPECT_TRUE(logic.OpenExisting());
    EXPECT_EQ(actions.calls, QStringList {QString::fromUtf8("open:/home/u/Дом.zorvan")});
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(WelcomeLogicTest, RecentFileThatFailsShowsWhyAndStays)
{
    THlpDlgLogic logic = make({"/gone.zorvan"});
    actions.failure = QString::fromUtf8("Файл не доступен: ");
    EXPECT_FALSE(logic.OpenRecent("/gone.zorvan"));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].caption, "Zorvan");
    EXPECT_EQ(ui->messages[0].text, QString::fromUtf8("Файл не доступен: /gone.zorvan"));
    EXPECT_EQ(ui->messages[0].kind, MessageKind::Error);

    // A second choice after the failure still works.
    actions.failure.clear();
    EXPECT_TRUE(logic.OpenRecent("/gone.zorvan"));
    // Two entries: the failed attempt and the successful one.
    EXPECT_EQ(actions.calls, (QStringList {"recent:/gone.zorvan", "recent:/gone.zorvan"}));
    EXPECT_EQ(ui->messages.size(), 1u);
}

TEST_F(WelcomeLogicTest, NewProjectAndExit)
{
    THlpDlgLogic logic = make();
    EXPECT_TRUE(logic.NewProject());
    EXPECT_EQ(actions.calls, QStringList {"new"});
    EXPECT_TRUE(logic.Exit());

    actions.failure = QString::fromUtf8("Нет места");
    EXPECT_FALSE(logic.NewProject());
    // The successful presses above showed no message, so this one belongs to the failed project.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QString::fromUtf8("Нет места"));
}

} // namespace
