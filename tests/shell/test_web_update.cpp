/*
 * Tests an online version check end to end against an http server run inside the test process,
 * together with the code that feeds it: control file parsing, version comparison, settings and
 * proxy building. In most network tests a fake server supplies a fixed answer, the fixture runs
 * one check through the Qt event loop, and the test compares the outcome with the request lines
 * the server recorded. The permission for plain http to the loopback is process-wide state, so the
 * fixture switches it on before each test and off afterwards. The parsing, proxy and comparison
 * tests call their functions directly and need no network.
 */
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/secret_store.h"
#include "shell/app_settings.h"
#include "shell/parameters_logic.h"
#include "shell/web_update.h"
#include "support/temp_env.h"

namespace {

// A tiny http server on the loopback: answers every request with one fixed reply, or
// never answers. It records the request lines it heard.
class TLoopbackServer : public QObject {
public:
    enum class TMode { Answer, Silent };

    // With only a mode given, the body is empty and the status 200; both matter only in Answer
    // mode, since Silent returns before building a reply.
    explicit TLoopbackServer(TMode aMode, QByteArray aBody = {}, int aStatus = 200)
        : m_mode(aMode)
        , m_body(std::move(aBody))
        , m_status(aStatus)
    {
        // No port is named, so the system picks a free one. Several servers can therefore live in
        // one test, and addresses must be taken from Folder() or Port().
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the loop
            // drains the queue until it returns null.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }
    QString Folder() const { return QStringLiteral("http://127.0.0.1:%1/webupdate/").arg(m_server.serverPort()); }
    quint16 Port() const { return m_server.serverPort(); }
    // Returns a reference to the live list, so it keeps growing while the event loop runs and must
    // not outlive the server.
    const QStringList& Requests() const { return m_requests; }

private:
    // Collects the bytes of each connection separately, because a request may arrive in several
    // pieces and readyRead fires for each. Nothing is recorded or answered until the blank line
    // that ends the headers is there; a GET has no body after it.
    void serve(QTcpSocket* aSocket)
    {
        m_pending[aSocket] += aSocket->readAll();
        const QByteArray& request = m_pending[aSocket];
        if (!request.contains("\r\n\r\n"))
            return;
        // Recorded before the mode is looked at, so a test can see that a silent server did get
        // the request.
        m_requests << QString::fromLatin1(request.left(request.indexOf("\r\n")));
        if (m_mode == TMode::Silent)
            return;
        // Content-Length is taken from the real body, so the client can tell a complete answer
        // from a cut one. The status goes out as given, with a fixed reason word.
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: text/plain\r\n"
            + "Content-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
        aSocket->write(reply);
        // Closes only after the written reply has been sent; Qt holds the disconnect back while
        // bytes are still waiting.
        aSocket->disconnectFromHost();
    }

    QTcpServer m_server;
    TMode m_mode;
    QByteArray m_body;
    int m_status;
    QStringList m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// Fixture for the check: an isolated environment plus the loopback permission, with helpers to
// build settings and to run one check to its end.
class WebUpdate : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        // The fake server speaks plain http, which the check otherwise turns down with NoAddress,
        // before any request.
        TWebUpdateCheck::SetAllowLoopbackHttpForTests(true);
    }
    void TearDown() override
    {
        // The switch is static and would otherwise leak into later tests. Repeating it is harmless
        // for a test that has already switched it off itself.
        TWebUpdateCheck::SetAllowLoopbackHttpForTests(false);
        IsolatedEnvironment::TearDown();
    }

    // Runs one check to its end; the status it reported, and how often it reported.
    struct TOutcome {
        TWebUpdateCheck::TResult result;
        QString status;
        int reports;
    };
    // Starts a check, spins the event loop until Finished arrives, then waits a little longer so
    // that a second report would be counted. The defaults describe an automatic check by version
    // 24.0; aOnDemand stands for a check the user asked for.
    TOutcome Run(const TWebUpdateSettings& aSettings, const QString& aCurrent = QStringLiteral("24.0"),
        int aTimeoutMs = 5000, bool aOnDemand = false)
    {
        TWebUpdateCheck check;
        check.SetTimeoutMs(aTimeoutMs);
        QSignalSpy spy(&check, &TWebUpdateCheck::Finished);
        check.Start(aSettings, aCurrent, aOnDemand);
        // Finished has to come later through the event loop, even when the check is refused
        // without a request. The spy is attached before Start, so a report made too early would be
        // caught here.
        EXPECT_EQ(spy.count(), 0) << "reported from inside Start";
        // The 15 s limit must stay above aTimeoutMs, or the spy would give up before the check's
        // own timeout could report.
        EXPECT_TRUE(spy.wait(15000));
        // Nothing more arrives afterwards.
        QTest::qWait(50);
        // The status is the argument of the first report, while the count covers all of them, so a
        // doubled signal shows up as reports == 2. With no report the status is empty instead of
        // reading a missing entry.
        return {check.Result(), spy.isEmpty() ? QString() : spy.first().first().toString(), int(spy.count())};
    }

    // Fills in only the folder; everything else keeps its default, which has to leave the check on
    // and the proxy off for the callers here.
    static TWebUpdateSettings Settings(const QString& aFolder)
    {
        TWebUpdateSettings settings;
        settings.folder = aFolder;
        return settings;
    }
};

// The usual "newer" answer against 24.0. Its leading semicolon line also makes the parser skip a
// comment before the section.
const QByteArray kControl24_1 = "; the newest version\n[Zorvan]\nversion=24.1\ndate=2024-05-01\n";

TEST_F(WebUpdate, StatusesAgainstTheLoopbackServer)
{
    using R = TWebUpdateCheck::TResult;
    // Same and Failed show the user the same text, so each case compares the result as well as the
    // status; the text alone would not tell them apart.
    struct TCase {
        const char* what;
        QByteArray body;
        int status;
        R result;
        QString text;
    };
    // The cases cover both line endings and the ways an answer is turned down. 24.10 beats 24.0
    // because parts compare as numbers; a 404 fails although its body offers 24.1; a body 10 bytes
    // over kMaxAnswerSize fails as well.
    const QList<TCase> cases = {
        {"newer", kControl24_1, 200, R::Newer, QStringLiteral("<B>Есть</B> обновлённая версия 24.1")},
        {"same", "[Zorvan]\r\nversion=24.0\r\ndate=2024-01-01\r\n", 200, R::Same,
            QStringLiteral("<B>Нет обновлений</B>")},
        {"older", "[Zorvan]\nversion=23.9.9\n", 200, R::Same, QStringLiteral("<B>Нет обновлений</B>")},
        {"numeric, not textual", "[Zorvan]\nversion=24.10\n", 200, R::Newer,
            QStringLiteral("<B>Есть</B> обновлённая версия 24.10")},
        {"markup as version", "[Zorvan]\nversion=<b>99</b>\n", 200, R::Failed, QStringLiteral("<B>Нет обновлений</B>")},
        {"another section", "[Other]\nversion=99\n", 200, R::Failed, QStringLiteral("<B>Нет обновлений</B>")},
        {"not found", kControl24_1, 404, R::Failed, QStringLiteral("<B>Нет обновлений</B>")},
        {"oversize", QByteArray(TWebUpdateCheck::kMaxAnswerSize + 10, 'x'), 200, R::Failed,
            QStringLiteral("<B>Нет обновлений</B>")},
    };
    for (const TCase& c : cases) {
        TLoopbackServer server(TLoopbackServer::TMode::Answer, c.body, c.status);
        const TOutcome outcome = Run(Settings(server.Folder()));
        EXPECT_EQ(outcome.result, c.result) << c.what;
        EXPECT_EQ(outcome.status, c.text) << c.what;
        EXPECT_EQ(outcome.reports, 1) << c.what;
        // An assertion that stops the test, since the next line reads the first entry and needs
        // the list not to be empty.
        ASSERT_EQ(server.Requests().size(), 1) << c.what;
        // The file name is appended to the folder's path, and the single request shows that
        // nothing is retried, even after a failure.
        EXPECT_EQ(server.Requests().first(), QStringLiteral("GET /webupdate/zorvan_update.inf HTTP/1.1")) << c.what;
    }
}

TEST_F(WebUpdate, UnreachableAndSilentServersReportNoUpdate)
{
    quint16 closedPort = 0;
    {
        // Borrows a free port and releases it at the end of the block, so that the check then
        // meets a port where nothing listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const TOutcome unreachable = Run(Settings(QStringLiteral("http://127.0.0.1:%1/webupdate/").arg(closedPort)));
    EXPECT_EQ(unreachable.result, TWebUpdateCheck::TResult::Failed);
    EXPECT_EQ(unreachable.status, TWebUpdateCheck::kStatusNone);
    EXPECT_EQ(unreachable.reports, 1);

    TLoopbackServer silent(TLoopbackServer::TMode::Silent);
    // The check's own limit is cut to 300 ms, so the silent server ends in a timeout report long
    // before Run stops waiting.
    const TOutcome timedOut = Run(Settings(silent.Folder()), QStringLiteral("24.0"), 300);
    EXPECT_EQ(timedOut.result, TWebUpdateCheck::TResult::Failed);
    EXPECT_EQ(timedOut.status, TWebUpdateCheck::kStatusNone);
    EXPECT_EQ(timedOut.reports, 1);
}

// Covers the checks that must end without touching the network, and the two switches that change
// this: asking on demand and the loopback permission.
TEST_F(WebUpdate, NoRequestWhenDisabledOrWithoutASafeAddress)
{
    TLoopbackServer server(TLoopbackServer::TMode::Answer, kControl24_1);
    // Points at a live server on purpose: if the flag were ignored, the request would be recorded
    // there.
    TWebUpdateSettings off = Settings(server.Folder());
    off.check = false;
    using R = TWebUpdateCheck::TResult;
    struct TCase {
        const char* what;
        TWebUpdateSettings settings;
        R result;
        QString status;
    };
    // Only a switched-off check says it is off; a check that is on but has no address it
    // may ask says what is missing.
    const QList<TCase> cases = {
        {"check switched off", off, R::Disabled, QStringLiteral("Проверка обновлений отключена")},
        {"empty address", Settings(QString()), R::NoAddress, QStringLiteral("Не задан адрес папки обновлений")},
        {"blank address", Settings(QStringLiteral("   ")), R::NoAddress,
            QStringLiteral("Не задан адрес папки обновлений")},
        {"plain http elsewhere", Settings(QStringLiteral("http://example.invalid/webupdate/")), R::NoAddress,
            QStringLiteral("Адрес папки обновлений не принят")},
        {"a file", Settings(QStringLiteral("file:///etc/")), R::NoAddress,
            QStringLiteral("Адрес папки обновлений не принят")},
    };
    for (const TCase& c : cases) {
        const TOutcome outcome = Run(c.settings);
        EXPECT_EQ(outcome.result, c.result) << c.what;
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_EQ(outcome.reports, 1) << c.what;
    }
    EXPECT_TRUE(server.Requests().isEmpty());

    // Asked by the user, the switched-off flag does not stop the check.
    EXPECT_EQ(Run(off, QStringLiteral("24.0"), 5000, true).result, TWebUpdateCheck::TResult::Newer);

    // Plain http to the loopback is for tests only.
    TWebUpdateCheck::SetAllowLoopbackHttpForTests(false);
    EXPECT_EQ(Run(Settings(server.Folder())).result, TWebUpdateCheck::TResult::NoAddress);
    // The one request is from the on-demand run above; the count staying at 1 shows that the
    // refused check sent nothing.
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(WebUpdate, TheControlFileGivesTheVersionItsDateAndItsChanges)
{
    // The changes run up to the next section header. Line ends become \n, the blank line inside is
    // kept, the one at the end is dropped, and markup stays as plain characters.
    const auto offer = ParseUpdateOffer("[Zorvan]\r\nversion=24.1\r\ndate=2024-05-01\r\n[Changes]\r\n"
                                        "Новый отчёт\r\n\r\n<b>не разметка</b>\r\n\r\n[Other]\r\nx=1\r\n");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->version, QStringLiteral("24.1"));
    EXPECT_EQ(offer->date, QDate(2024, 5, 1));
    EXPECT_EQ(offer->changes, QStringLiteral("Новый отчёт\n\n<b>не разметка</b>"));
    // An unreadable date gives a null date but does not spoil the offer; only the version is
    // needed. A version outside its own section, as in the last call, gives no offer.
    const auto bare = ParseUpdateOffer("[Zorvan]\nversion=24.1\ndate=когда-нибудь\n");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->date.isNull());
    EXPECT_TRUE(bare->changes.isEmpty());
    EXPECT_FALSE(ParseUpdateOffer("[Changes]\nversion=24.1\n"));
}

// One check object is started three times in a row, each time after the previous end, so the error
// code must follow the latest run: the network error, then the unreadable file, then back to 0.
TEST_F(WebUpdate, AFailedCheckTellsItsErrorCode)
{
    TLoopbackServer missing(TLoopbackServer::TMode::Answer, kControl24_1, 404);
    TWebUpdateCheck check;
    QSignalSpy finished(&check, &TWebUpdateCheck::Finished);
    QSignalSpy progress(&check, &TWebUpdateCheck::Progress);
    check.Start(Settings(missing.Folder()), QStringLiteral("24.0"));
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(check.Result(), TWebUpdateCheck::TResult::Failed);
    EXPECT_EQ(check.ErrorCode(), int(QNetworkReply::ContentNotFoundError));
    ASSERT_GE(progress.count(), 1);
    EXPECT_TRUE(progress.first().first().toString().startsWith(QStringLiteral("Запрос файла обновлений: http")));

    TLoopbackServer garbage(TLoopbackServer::TMode::Answer, "not a control file");
    check.Start(Settings(garbage.Folder()), QStringLiteral("24.0"));
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(check.ErrorCode(), TWebUpdateCheck::kErrorUnreadable);

    TLoopbackServer good(TLoopbackServer::TMode::Answer, kControl24_1);
    check.Start(Settings(good.Folder()), QStringLiteral("24.0"));
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(check.ErrorCode(), 0);
    EXPECT_EQ(check.Offer().date, QDate(2024, 5, 1));
}

// "Проверить сейчас" of the parameters dialog: what it shows for each end of the check.
TEST_F(WebUpdate, TheCheckOnDemandShowsTheVersionsOrOpensItsDialogs)
{
    // Runs an on-demand check and hands the finished object to the dialog's logic, which reads its
    // result. The date passed in is the one shown for the current version.
    const auto finish = [](TWebUpdateCheck& aCheck, const QString& aFolder) {
        QSignalSpy finished(&aCheck, &TWebUpdateCheck::Finished);
        aCheck.Start(Settings(aFolder), QStringLiteral("24.0"), true);
        EXPECT_TRUE(finished.wait(15000));
        return TParamFrmLogic::ПослеПроверкиВерсии(aCheck, QStringLiteral("02.06.2024"));
    };
    TWebUpdateCheck check;
    TLoopbackServer newer(TLoopbackServer::TMode::Answer, kControl24_1 + "[Changes]\nНовый отчёт\n");
    auto view = finish(check, newer.Folder());
    // The offered date 2024-05-01 from the control file appears as 01.05.2024. A newer version
    // fills the info and news texts and opens no dialog.
    EXPECT_EQ(view.info, QStringLiteral("Доступна версия от <B>01.05.2024</B>, текущая версия от <B>02.06.2024</b>"));
    EXPECT_EQ(view.news, QStringLiteral("Новый отчёт"));
    EXPECT_FALSE(view.dialog);

    TLoopbackServer same(TLoopbackServer::TMode::Answer, "[Zorvan]\nversion=24.0\n");
    view = finish(check, same.Folder());
    ASSERT_TRUE(view.dialog);
    EXPECT_EQ(view.dialog->instruction, QStringLiteral("Внимание!"));
    EXPECT_EQ(view.dialog->content, QStringLiteral("Нет доступных обновлений"));

    TLoopbackServer missing(TLoopbackServer::TMode::Answer, kControl24_1, 404);
    view = finish(check, missing.Folder());
    ASSERT_TRUE(view.dialog);
    EXPECT_EQ(view.dialog->instruction, QStringLiteral("Ошибка!"));
    // The number shown is the Qt network error code, not the http status 404.
    EXPECT_EQ(
        view.dialog->content, QStringLiteral("Произошла ошибка № %1").arg(int(QNetworkReply::ContentNotFoundError)));
    EXPECT_EQ(view.dialog->icon, zorvan::MessageKind::Error);
    EXPECT_FALSE(view.dialog->footer.isEmpty()) << "what to do";

    // A missing address is explained in the info text, not in a dialog, unlike a failed request.
    view = finish(check, QString());
    EXPECT_FALSE(view.dialog);
    EXPECT_TRUE(view.info.startsWith(QStringLiteral("Не задан адрес папки обновлений"))) << view.info.toStdString();
}

// Destroys a check while its request is in flight and makes sure that no Finished signal gets out.
TEST_F(WebUpdate, AbortedCheckNeverReports)
{
    TLoopbackServer silent(TLoopbackServer::TMode::Silent);
    auto* owner = new QObject;
    int reports = 0;
    // Owned by the parent object, so deleting the owner deletes the check too; it must not be
    // deleted separately.
    auto* check = new TWebUpdateCheck(owner);
    QObject::connect(check, &TWebUpdateCheck::Finished, [&reports] { ++reports; });
    check->Start(Settings(silent.Folder()), QStringLiteral("24.0"));
    // Waits up to 100 × 50 ms = 5 s for the request to reach the server. Without this the owner
    // could be deleted before anything was under way, and the test would prove nothing.
    for (int i = 0; i < 100 && silent.Requests().isEmpty(); ++i)
        QTest::qWait(50);
    ASSERT_EQ(silent.Requests().size(), 1);
    delete owner; // the window closes
    QTest::qWait(100);
    EXPECT_EQ(reports, 0);
}

TEST_F(WebUpdate, ProxyFromTheSettings)
{
    TWebUpdateSettings s;
    s.proxy = true;
    s.proxyAddress = QStringLiteral("proxy.local");
    s.proxyPort = QStringLiteral("abc");
    s.proxyUser = QStringLiteral("ivan");
    s.proxyPassword = QStringLiteral("secret");
    QNetworkProxy proxy = WebUpdateProxy(s);
    EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxy.hostName(), QStringLiteral("proxy.local"));
    // "abc" is no number, so the port falls back to 21. Further down, " 3128 " with its blanks is
    // read as 3128.
    EXPECT_EQ(proxy.port(), 21);
    // Without the authentication flag the stored name and password are not sent.
    EXPECT_TRUE(proxy.user().isEmpty());
    EXPECT_TRUE(proxy.password().isEmpty());

    s.authentication = true;
    s.proxyPort = QStringLiteral(" 3128 ");
    proxy = WebUpdateProxy(s);
    EXPECT_EQ(proxy.port(), 3128);
    EXPECT_EQ(proxy.user(), QStringLiteral("ivan"));
    EXPECT_EQ(proxy.password(), QStringLiteral("secret"));

    // Either a cleared flag or an empty address is enough for a direct connection, whatever name
    // and password remain in the settings.
    s.proxy = false;
    EXPECT_EQ(WebUpdateProxy(s).type(), QNetworkProxy::NoProxy);
    s.proxy = true;
    s.proxyAddress.clear();
    EXPECT_EQ(WebUpdateProxy(s).type(), QNetworkProxy::NoProxy);
}

TEST_F(WebUpdate, SettingsComeFromTheStoreAndTheKeyring)
{
    namespace values = zorvan::settings;
    // Read before anything is written, so these are the defaults: no folder, check on, no proxy.
    TWebUpdateSettings fresh = TWebUpdateSettings::FromStore();
    EXPECT_TRUE(fresh.folder.isEmpty());
    EXPECT_TRUE(fresh.check);
    EXPECT_FALSE(fresh.proxy);

    values::program::АдресПапкиОбновлений.Write(QStringLiteral("https://updates.example/webupdate/"));
    values::program::ПроверятьНовуюВерсию.Write(false);
    values::proxy::ЕстьПрокси.Write(true);
    values::proxy::ЕстьАутентификация.Write(true);
    values::proxy::АдресСервера.Write(QStringLiteral("proxy.local"));
    values::proxy::Порт.Write(QStringLiteral("8080"));
    values::proxy::Имя.Write(QStringLiteral("ivan"));
    // The password is written to the secret store, while the other proxy values go to the
    // settings; FromStore has to join the two.
    secrets->Write(kProxyPasswordSecretKey, QStringLiteral("from keyring"));
    const TWebUpdateSettings read = TWebUpdateSettings::FromStore();
    EXPECT_EQ(read.folder, QStringLiteral("https://updates.example/webupdate/"));
    EXPECT_FALSE(read.check);
    EXPECT_TRUE(read.proxy && read.authentication);
    EXPECT_EQ(read.proxyAddress, QStringLiteral("proxy.local"));
    EXPECT_EQ(read.proxyPort, QStringLiteral("8080"));
    EXPECT_EQ(read.proxyUser, QStringLiteral("ivan"));
    EXPECT_EQ(read.proxyPassword, QStringLiteral("from keyring"));
}

TEST_F(WebUpdate, KeyringIsAskedOnlyForAnAuthenticatedProxy)
{
    namespace values = zorvan::settings;
    // Passes everything on to an in-memory store and counts the reads, which makes an unneeded
    // question to the keyring visible.
    struct Counting final : zorvan::ISecretStore {
        bool Write(const QString& key, const QString& secret) override { return store.Write(key, secret); }
        std::optional<QString> Read(const QString& key) override
        {
            ++reads;
            return store.Read(key);
        }
        void Remove(const QString& key) override { store.Remove(key); }
        zorvan::MemorySecretStore store;
        int reads = 0;
    };
    const auto keyring = std::make_shared<Counting>();
    keyring->Write(kProxyPasswordSecretKey, QStringLiteral("from keyring"));
    // Must be installed before FromStore is called. The test keeps its own pointer to go on
    // reading the counter.
    zorvan::SetSecretStore(keyring);
    values::proxy::АдресСервера.Write(QStringLiteral("proxy.local"));

    struct Case {
        bool proxy;
        bool authentication;
        int reads;
    };
    // Only the case with both flags set may read, and exactly once. The expected count also
    // decides the password: 0 reads must leave it empty although the keyring holds one.
    for (const Case c : {Case {false, false, 0}, Case {true, false, 0}, Case {false, true, 0}, Case {true, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "proxy " << c.proxy << ", authentication " << c.authentication);
        keyring->reads = 0;
        values::proxy::ЕстьПрокси.Write(c.proxy);
        values::proxy::ЕстьАутентификация.Write(c.authentication);
        const TWebUpdateSettings read = TWebUpdateSettings::FromStore();
        EXPECT_EQ(keyring->reads, c.reads);
        EXPECT_EQ(read.proxyPassword, c.reads ? QStringLiteral("from keyring") : QString());
    }
}

TEST_F(WebUpdate, RequestGoesThroughTheStoredProxy)
{
    // The loopback server plays the proxy: a proxied http request names the whole
    // address in its request line.
    TLoopbackServer proxy(TLoopbackServer::TMode::Answer, kControl24_1);
    // The target differs from the fake server in both address and port, so a request recorded by
    // that server can only have come through the proxy setting.
    TWebUpdateSettings s = Settings(QStringLiteral("http://127.0.0.2:9/webupdate/"));
    s.proxy = true;
    s.proxyAddress = QStringLiteral("127.0.0.1");
    s.proxyPort = QString::number(proxy.Port());
    const TOutcome outcome = Run(s);
    EXPECT_EQ(outcome.result, TWebUpdateCheck::TResult::Newer);
    ASSERT_EQ(proxy.Requests().size(), 1);
    EXPECT_EQ(proxy.Requests().first(), QStringLiteral("GET http://127.0.0.2:9/webupdate/zorvan_update.inf HTTP/1.1"));
}

TEST(WebUpdateVersions, NumericComparisonOfDottedParts)
{
    struct TCase {
        const char* offered;
        const char* current;
        bool newer;
    };
    // Parts compare as numbers, so 24.10 beats 24.9, and a missing part counts as zero, so 24
    // equals 24.0 while 24.0.1 is newer. An empty, non-numeric or negative part makes the offer
    // not newer: -25 does not beat 24.0.
    const TCase cases[] = {
        {"24.1", "24.0", true},
        {"24.10", "24.9", true},
        {"24.0", "24.0", false},
        {"24", "24.0", false},
        {"24.0.1", "24.0", true},
        {"23.99", "24.0", false},
        {"25", "24.9.9", true},
        {"", "24.0", false},
        {"24.a", "24.0", false},
        {"24..1", "24.0", false},
        {"-25", "24.0", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.offered), QString::fromLatin1(c.current)), c.newer)
            << c.offered << " vs " << c.current;
}

} // namespace
