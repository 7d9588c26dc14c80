// The main window's status bar against what other programs leave on the clipboard, and
// a window size that no longer fits the screen at the next start.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/window_geometry.h"
#include "shell/app_settings.h"
#include "shell/ui/main_window.h"
#include "shell/web_update.h"
#include "storage/clipboard.h"
#include "storage/project_text.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// Drives a real main window and reads its status bar panels back as labels, looked up by object
// name. The fixture empties the clipboard around each test and supplies the window, the panel
// lookup and the usable screen area. One test records sizes first, then feeds in foreign, own and
// multi-line text and compares against them; the others check update messages and a saved window
// size restored by a second window.
class MainWindowStatusTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        storage::InstallProjectTextCodec();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The clipboard outlives the window, so text left here would still be there for whatever
        // runs next.
        QGuiApplication::clipboard()->clear();
        IsolatedEnvironment::TearDown();
    }
    static std::unique_ptr<TZorvanMainForm> makeWindow()
    {
        return std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());
    }
    // Returns null when no label bears that name, so callers assert before using it.
    static QLabel* clipboardPanel(TZorvanMainForm& aWindow)
    {
        return aWindow.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(TZorvanMainFormLogic::pnClipboard));
    }
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(MainWindowStatusTest, ForeignClipboardTextNeverReachesTheStatusBar)
{
    auto window = makeWindow();
    // Leaves 30 pixels free at the right and bottom (offset 10, width less 40), so a window pushed
    // wider by long text has room to grow and the size check can notice.
    window->setGeometry(QRect(screenArea().topLeft() + QPoint(10, 30), screenArea().size() - QSize(40, 60)));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QLabel* panel = clipboardPanel(*window);
    ASSERT_NE(panel, nullptr);
    // Baselines are taken once the window is exposed and laid out; every later check compares with
    // them.
    const int lineHeight = panel->height();
    const QSize minimum = window->minimumSizeHint();
    const QSize size = window->size();

    // Lines copied in another program, a password among them.
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("пароль: s3cr3t-%1").arg(i);
    QGuiApplication::clipboard()->setText(lines.join('\n'));
    // Lets pending clipboard and layout events run before the panel is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->text(), "В буфере - пусто");
    EXPECT_EQ(window->minimumSizeHint(), minimum);

    // The program's own block: its line shows, one line however long the text.
    auto* mime = new QMimeData;
    // This format, absent from the plain text above, is what gets the first line shown. The
    // clipboard takes ownership of the object.
    mime->setData(TClipBoardForZorvan::kFormatPomeshenie, "<x/>");
    const QString line = "В буфере: Zorvan - данные о помещении 101 " + QString(400, QChar(0x416));
    mime->setText(line + "\nещё строка\nи ещё");
    QGuiApplication::clipboard()->setMimeData(mime);
    QCoreApplication::processEvents();
    // The label keeps the full text, so shortening can only happen in painting.
    EXPECT_EQ(panel->text(), line);
    EXPECT_EQ(panel->height(), lineHeight);
    EXPECT_EQ(window->minimumSizeHint(), minimum) << "a long line is elided, not made room for";
    EXPECT_EQ(window->size(), size);
    EXPECT_LE(window->statusBar()->geometry().bottom(), window->rect().bottom()) << "the status bar stays in view";

    // Any panel: an author's name read from a file is one line too.
    QLabel* author = window->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(TZorvanMainFormLogic::pnAuthor));
    window->SetStatusText(TZorvanMainFormLogic::pnAuthor, lines.join('\n'));
    QCoreApplication::processEvents();
    // Unlike the clipboard panel, which keeps the first line only, this one joins all 200 lines
    // with spaces.
    EXPECT_EQ(author->text(), lines.join(' '));
    EXPECT_EQ(author->height(), lineHeight);
    EXPECT_EQ(window->minimumSizeHint(), minimum);
    EXPECT_EQ(window->size(), size);
}

TEST_F(MainWindowStatusTest, TheUpdateStatusShowsItsWordsWithoutMarkup)
{
    auto window = makeWindow();
    QLabel* panel = window->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(TZorvanMainFormLogic::pnUpdate));
    ASSERT_NE(panel, nullptr);
    const struct {
        QString status;
        QString shown;
    } cases[] = {
        {TWebUpdateCheck::kStatusNone, "Нет обновлений"},
        {TWebUpdateCheck::kStatusNewer + "25.1", "Есть обновлённая версия 25.1"},
        {TWebUpdateCheck::kStatusDisabled, "Проверка обновлений отключена"},
    };
    // One window takes all the statuses in turn, so each must replace the previous text.
    for (const auto& c : cases) {
        window->SetUpdateStatus(c.status);
        EXPECT_EQ(panel->text(), c.shown);
        EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    }
}

TEST_F(MainWindowStatusTest, ASavedSizeLargerThanTheScreenComesBackOnIt)
{
    {
        // The inner scope destroys the first window before the second is built, leaving only the
        // saved geometry to link them.
        auto window = makeWindow();
        window->setGeometry(QRect(screenArea().topLeft() + QPoint(0, 30), QSize(screenArea().width(), 5155)));
        SaveWindowGeometry(window.get(), QStringLiteral("MainForm"));
    }
    auto window = makeWindow();
    // Requires the whole rectangle on screen, so both position and size must fit.
    EXPECT_TRUE(screenArea().contains(window->geometry()))
        << window->geometry().width() << "x" << window->geometry().height();
}

} // namespace
