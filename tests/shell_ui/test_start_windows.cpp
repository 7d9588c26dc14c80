// The splash and the welcome dialog, and the window places kept between runs.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "model/exception.h"
#include "model/paths.h"
#include "platform/atomic_save.h"
#include "platform/file_dialogs.h"
#include "platform/registry.h"
#include "platform/secret_store.h"
#include "platform/settings_keys.h"
#include "platform/settings_values.h"
#include "platform/ui/window_geometry.h"
#include "shell/app_settings.h"
#include "shell/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/welcome_dialog.h"
#include "shell/web_update.h"
#include "storage/project_storage.h"
#include "support/counting_settings_store.h"
#include "support/scripted_dialogs.h"
#include "support/synthetic_project.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// Drives the welcome dialog, the splash, the stored window places and the program's start-up
// against a settings store that belongs to the test alone. Two doubles stand on either side of the
// dialog: one feeds it the recent files, the other logs which action a click or key led to.
// Windows take their stored values while they are built or restored, so a test seeds the store
// first and creates the widget after. The last two fixtures swap in counting stores, to see when
// the keyring is read and which settings a start writes.
class FixedHistory : public IHistoryFilesList {
public:
    explicit FixedHistory(QStringList files)
        : m_files(std::move(files))
    {
    }
    // Appends to the caller's list and ignores the integer, so the dialog gets the whole list in
    // the order given to the constructor.
    void Load(QStringList& aList, int) override { aList += m_files; }
    void Add(const QString&, int) override { }
    void Replace(const QString&, const QString&, int) override { }

private:
    QStringList m_files;
};

// Logs each choice as one string, so a single list comparison checks the action, its argument and
// the order. A recent file with "gone" in its path throws, which stands for a file that can't be
// opened.
class RecordingActions : public IStartActions {
public:
    void СоздатьФайлИФорму() override { calls << "new"; }
    void ОткрытьФайлИФорму(const QString& aFileName) override { calls << "open:" + aFileName; }
    void OpenRecentFile(const QString& aFileName) override
    {
        // Logged before the throw, so a failed attempt shows up in the list as well.
        calls << "recent:" + aFileName;
        if (aFileName.contains("gone"))
            throw EZorvanException(QString::fromUtf8("Файл не доступен: ") + aFileName);
    }
    QStringList calls;
};

class StartWindowsTest : public test::IsolatedEnvironment {
protected:
    // Takes any kind of value in spite of its name: the damaged-geometry test stores the text
    // "abc" with it. A failed ASSERT here ends only this helper, and the test goes on.
    void putInt(const QString& window, const QString& name, const RegValue& value)
    {
        ASSERT_TRUE(SeedSettingsValue(*store, RegScope::CurrentUser, WindowGeometryKey(window), name, value));
    }
    // An absent value comes back as an empty optional, which is unequal to any RegValue, so a
    // value that was not written fails the comparison.
    std::optional<RegValue> stored(const QString& window, const QString& name) const
    {
        return store->readValue(RegScope::CurrentUser, WindowGeometryKey(window), name);
    }
    // The area need not begin at (0, 0), for instance with a panel at the top or left, so the
    // tests count their places from its corner.
    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    RecordingActions actions;
    ScriptedFileDialogs dialogs;
};

TEST_F(StartWindowsTest, WelcomeShowsTheRecentFilesInOrder)
{
    QStringList files;
    // Yields g, f, e, d, c, b, a. The order runs against the alphabet, so a dialog that sorted its
    // files would fail.
    for (int i = 0; i < 7; ++i)
        files << QString("/projects/%1.zorvan").arg(QChar('g' - i));
    THlpDlg dialog(actions, dialogs, std::make_shared<FixedHistory>(files));
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Zorvan - Добро пожаловать !"));
    EXPECT_EQ(dialog.size(), QSize(404, 282));
    EXPECT_TRUE(dialog.windowFlags() & Qt::Tool);

    QStringList captions, hints;
    for (const QAbstractButton* button : dialog.RecentButtons) {
        captions << button->text();
        hints << button->toolTip();
    }
    // The file's name first, its folder after: a narrow window cuts the folder.
    QStringList named;
    // mid(10) cuts the leading "/projects/", which is ten characters: "/projects/g.zorvan" becomes
    // "g.zorvan — /projects".
    for (const QString& file : files)
        named << file.mid(10) + QString::fromUtf8(" — /projects");
    EXPECT_EQ(captions, named);
    EXPECT_EQ(hints, files);
    EXPECT_EQ(dialog.btnExit->toolTip(), QString::fromUtf8("Выход, завершить работу с программой"));

    // At its default size, with a full list, "Выход" is in sight without scrolling, and
    // one click on "Новый проект" takes it.
    dialog.show();
    // The checks below need a finished layout, which exists only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.btnExit->isVisible());
    // A button's own position is relative to its parent widget, so it is mapped into the dialog's
    // coordinates before the rectangles are compared.
    const QRect exit(dialog.btnExit->mapTo(&dialog, QPoint(0, 0)), dialog.btnExit->size());
    EXPECT_TRUE(dialog.rect().contains(exit)) << "Выход is out of sight";
    // isVisible() stays true for a widget scrolled out of its area; an empty visible region gives
    // that away.
    EXPECT_FALSE(dialog.btnExit->visibleRegion().isEmpty());
    QTest::mouseClick(dialog.btnNew, Qt::LeftButton);
    EXPECT_EQ(actions.calls, QStringList {"new"});
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(StartWindowsTest, WelcomeClosesOnlyOnASuccessfulChoice)
{
    // The names decide the outcome: the first path makes RecordingActions throw, the second opens.
    THlpDlg dialog(actions, dialogs, std::make_shared<FixedHistory>(QStringList {"/p/gone.zorvan", "/p/here.zorvan"}));
    dialog.show();

    // The exception must be caught on the dialog's side and turned into one message, leaving the
    // dialog open for another choice.
    dialog.RecentButtons[0]->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QString::fromUtf8("Файл не доступен: /p/gone.zorvan"));

    dialog.btnOpen->click(); // the scripted file dialog is cancelled
    EXPECT_TRUE(dialog.isVisible());

    dialog.RecentButtons[1]->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Two entries only: the cancelled "open" in between reached no action.
    EXPECT_EQ(actions.calls, (QStringList {"recent:/p/gone.zorvan", "recent:/p/here.zorvan"}));
}

TEST_F(StartWindowsTest, WelcomeChoicesAreWalkedWithTheArrowsAndTakenWithEnter)
{
    THlpDlg dialog(actions, dialogs, std::make_shared<FixedHistory>(QStringList {"/p/one.zorvan"}));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Qt reports a focus widget only while one of the application's windows is active, so the key
    // checks have to wait for the activation.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.btnNew) << "the first choice has the keys";
    // With one recent file the round is btnNew, btnOpen, RecentButtons[0], btnExit. Starting at
    // the last, three Downs reach the recent file, two Ups return to btnNew, and Enter takes it.
    dialog.btnExit->setFocus();
    // Down from the last choice comes round to the first; Up goes back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), dialog.btnNew);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), dialog.RecentButtons[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), dialog.btnOpen);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(actions.calls, QStringList {"new"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(StartWindowsTest, WelcomeExitLeavesWithoutAChoiceAndKeepsItsPlace)
{
    {
        // The first dialog is destroyed before the second is built, so the second has to find the
        // place in the store.
        THlpDlg dialog(actions, dialogs, std::make_shared<FixedHistory>(QStringList {}));
        dialog.show();
        // 450 × 300 differs from the default 404 × 282, so a dialog that restored nothing would be
        // noticed.
        dialog.setGeometry(QRect(screenArea().topLeft() + QPoint(20, 30), QSize(450, 300)));
        dialog.btnExit->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(actions.calls.isEmpty());
    }
    THlpDlg again(actions, dialogs, std::make_shared<FixedHistory>(QStringList {}));
    EXPECT_EQ(again.geometry(), QRect(screenArea().topLeft() + QPoint(20, 30), QSize(450, 300)));
}

TEST_F(StartWindowsTest, GeometryRoundTrip)
{
    const QRect place(screenArea().topLeft() + QPoint(30, 40), QSize(300, 200));
    QWidget saved;
    saved.setGeometry(place);
    SaveWindowGeometry(&saved, "MainForm");
    // The size is read back from the store itself, so a save and a restore that were wrong in the
    // same way could not hide each other.
    EXPECT_EQ(stored("MainForm", "Width"), RegValue::fromInteger(300));
    EXPECT_EQ(stored("MainForm", "Maximized"), RegValue::fromInteger(0));

    QWidget restored;
    // Any size other than the saved one will do; it shows that the restore did the work.
    restored.resize(100, 100);
    RestoreWindowGeometry(&restored, "mainform"); // names compare without regard to case
    EXPECT_EQ(restored.geometry(), place);
    EXPECT_FALSE(restored.isMaximized());

    // Maximizing must not replace the stored normal size: Width stays 300, so the window still has
    // a size to return to.
    saved.setWindowState(Qt::WindowMaximized);
    SaveWindowGeometry(&saved, "MainForm");
    EXPECT_EQ(stored("MainForm", "Maximized"), RegValue::fromInteger(1));
    EXPECT_EQ(stored("MainForm", "Width"), RegValue::fromInteger(300));
    QWidget maximized;
    RestoreWindowGeometry(&maximized, "MainForm");
    // The widget is never shown, so what is checked is the state it will open in.
    EXPECT_TRUE(maximized.windowState() & Qt::WindowMaximized);
}

TEST_F(StartWindowsTest, DamagedOrUnreachableGeometry)
{
    // Each block below overwrites all four values under "W", so no block depends on what the one
    // before it left there.
    const QRect area = screenArea();
    const QRect own(area.topLeft() + QPoint(10, 10), QSize(120, 90));

    // A size that is no size leaves the window as it is.
    putInt("W", "Left", RegValue::fromInteger(5));
    putInt("W", "Top", RegValue::fromInteger(5));
    // Both dimensions are unusable in different ways, one not a number and one negative. The valid
    // Left and Top must not be applied on their own.
    putInt("W", "Width", RegValue::fromText("abc"));
    putInt("W", "Height", RegValue::fromInteger(-5));
    QWidget damaged;
    damaged.setGeometry(own);
    RestoreWindowGeometry(&damaged, "W");
    EXPECT_EQ(damaged.geometry(), own);

    // A place off every screen keeps the window's own place but takes the size.
    putInt("W", "Left", RegValue::fromInteger(area.right() + 5000));
    putInt("W", "Top", RegValue::fromInteger(area.bottom() + 5000));
    putInt("W", "Width", RegValue::fromInteger(200));
    putInt("W", "Height", RegValue::fromInteger(150));
    QWidget away;
    away.setGeometry(own);
    RestoreWindowGeometry(&away, "W");
    EXPECT_EQ(away.geometry(), QRect(own.topLeft(), QSize(200, 150)));

    // A title bar above the screen is out of reach too; a size beyond the screen shrinks.
    putInt("W", "Left", RegValue::fromInteger(area.left()));
    putInt("W", "Top", RegValue::fromInteger(area.top() - 400));
    // Three times the width and 800 extra pixels of height come down to exactly the available
    // area. The corner stays the window's own, 10 pixels in from the area's corner: the size is
    // limited without regard to where the window stands.
    putInt("W", "Width", RegValue::fromInteger(area.width() * 3));
    putInt("W", "Height", RegValue::fromInteger(area.height() + 800));
    QWidget huge;
    huge.setGeometry(own);
    RestoreWindowGeometry(&huge, "W");
    EXPECT_EQ(huge.geometry(), QRect(own.topLeft(), area.size()));

    // Nothing stored: nothing changes.
    QWidget fresh;
    fresh.setGeometry(own);
    RestoreWindowGeometry(&fresh, "Другое");
    EXPECT_EQ(fresh.geometry(), own);
}

TEST_F(StartWindowsTest, SplashShowsTheCompanyAndFollowsTheStartUp)
{
    // Seeded before the splash is built, since the label already has its text when the constructor
    // returns. The name lies in the machine-wide scope, unlike the window places, which are kept
    // per user.
    ASSERT_TRUE(SeedSettingsValue(
        *store, RegScope::LocalMachine, kKelmarKey, "Company", RegValue::fromText(QString::fromUtf8("ООО Тепло"))));
    TZactavka splash;
    EXPECT_EQ(splash.size(), QSize(408, 145));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash.lblCompany->text(), QString::fromUtf8("ООО Тепло"));
    EXPECT_EQ(splash.lblCompany->font().family(), "Arial");
    EXPECT_EQ(splash.lblCompany->font().pointSize(), 12);
    EXPECT_TRUE(splash.lblCaption->text().contains("Zorvan"));
    EXPECT_TRUE(splash.lblCaption->text().contains(QString::fromUtf8("– расчет потерь тепла зданием")));

    splash.show();
    splash.ShowProgress(QString::fromUtf8("Загрузка настроек..."));
    EXPECT_EQ(splash.lblProgress->text(), QString::fromUtf8("Загрузка настроек..."));

    // A new empty store replaces the seeded one both in the fixture and in the program. A second
    // splash then has no company to show and leaves the label blank.
    store = MakeMemorySettingsStore();
    SetSettingsStore(store);
    TZactavka empty;
    EXPECT_TRUE(empty.lblCompany->text().isEmpty());
}

} // namespace

namespace zorvan {
namespace {

class UpdateCheckAtStartTest : public test::IsolatedEnvironment { };

// The update check a new main window asks for must not hold up its first picture: the
// proxy password (which may wait on the keyring) is read only after the window painted.
TEST_F(UpdateCheckAtStartTest, KeyringIsReadOnlyAfterTheWindowPainted)
{
    // Passes everything on to a store in memory and counts the reads. Writes are not counted, so
    // putting the password in below leaves the count at 0.
    struct Counting final : ISecretStore {
        bool Write(const QString& key, const QString& secret) override { return store.Write(key, secret); }
        std::optional<QString> Read(const QString& key) override
        {
            ++reads;
            return store.Read(key);
        }
        void Remove(const QString& key) override { store.Remove(key); }
        MemorySecretStore store;
        int reads = 0;
    };
    const auto keyring = std::make_shared<Counting>();
    keyring->Write(kProxyPasswordSecretKey, QStringLiteral("secret"));
    SetSecretStore(keyring);
    // Proxy and authentication are both switched on, so that the check has a use for the password
    // at all.
    settings::proxy::ЕстьПрокси.Write(true);
    settings::proxy::ЕстьАутентификация.Write(true);
    settings::proxy::АдресСервера.Write(QStringLiteral("proxy.local"));

    QWidget window;
    // The check is requested while the window is still hidden, as it is for a main window under
    // construction.
    StartWebUpdateCheck(&window, [](const QString&) {});
    // Gives the event loop 50 ms. Work merely postponed to the next turn of the loop would have
    // run by then, so a count of 0 means that it waits for the window.
    QTest::qWait(50);
    EXPECT_EQ(keyring->reads, 0);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Exposure and the read after it need not fall in the same turn of the loop, so this polls for
    // up to 100 × 10 ms and stops at the first read.
    for (int i = 0; i < 100 && keyring->reads == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(keyring->reads, 1);
}

class StartUpSettingsTest : public test::IsolatedEnvironment {
protected:
    // Keys created and value names changed during one start, each in the order they were written.
    struct TWrites {
        QStringList created;
        QStringList changed;
    };
    // The program's start with a project file named on its command line, as main()
    // runs it, until the window has painted and the events after it are handled (the
    // update check's reading of the settings included); what it wrote to the settings.
    TWrites startUp(const QString& aFile)
    {
        // The writes have to reach the fixture's store as well: the test reads the latest file
        // from it after the first start, and the second start is quiet only because it finds those
        // values.
        auto counting = std::make_shared<test::CountingSettingsStore>(*store);
        SetSettingsStore(counting);
        {
            // Declared first, so it is destroyed last and spans the window's whole life.
            const settings::WriteBatch startUpWrites;
            auto appSettings = std::make_shared<TAPPZorvanSettingsImpl>();
            // The settings are filled from the store before the main window is built on them.
            TAPPZorvanSettingsStorage::OpenReg(*appSettings);
            TZorvanMainForm window(appSettings);
            window.Logic().ПодготовитьФормуПослеСоздания(
                JoinPath(TPathForZorvan::ПутькПользоватФайлам(), TZorvanMainFormLogic::kNewProjectName),
                window.Project());
            window.Logic().OpenFileZorvan(aFile, window.Project(), false, true);
            window.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Lets the work queued behind the first paint run while the counting store is still
            // installed.
            QTest::qWait(50);
            // The result is dropped; only what this reading writes to the store matters here.
            TWebUpdateSettings::FromStore();
            // Closing the window is not start-up.
            SetSettingsStore(store);
            // The lists are copied into the result before the window and the batch are destroyed,
            // so whatever those do on leaving is not part of it.
            return {counting->created, counting->changed};
        }
    }
};

// The first start writes what it must: the proxy group the settings are read from, the
// program's group, and the file it opened as the latest with its folder. A later start
// of the same file writes nothing: every write would save the settings file anew.
TEST_F(StartUpSettingsTest, AStartWritesOnlyWhatChanged)
{
    test::SyntheticProject building(2, 3);
    const QString file = tempRoot.path() + "/Здание.zorvan";
    // Written directly and not through a main window, so the file is not yet among the recent ones
    // when the first start opens it.
    SaveFileAtomically(file, TProjectStorage(building.project.get(), false, nullptr).SaveToBytes());

    const TWrites first = startUp(file);
    EXPECT_EQ(first.created, QStringList({kProxyKey, kZorvanKey}));
    EXPECT_EQ(first.changed, QStringList({"Path_Object", "File0"}));
    EXPECT_EQ(settings::program::ПоследнийФайл(0).Read(), file);

    // Same store and same file: both groups exist, and the folder and the latest file already hold
    // these values.
    const TWrites again = startUp(file);
    EXPECT_EQ(again.created, QStringList());
    EXPECT_EQ(again.changed, QStringList());
}

} // namespace
} // namespace zorvan
