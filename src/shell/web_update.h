#pragma once
// The update check: asks the program's update folder whether a newer version exists
// and hands a short status text to the main window's first status panel, exactly once.
//
// The request runs asynchronously on the main thread (no thread of its own). Only https
// addresses are asked; an empty folder address means no check. A request that hears
// nothing for 10 s fails, the answer is capped at 64 KiB, and nothing is downloaded or
// installed: the control file only names the newest version. A failed request is no
// error for the user: the status then says there is no update.
//
// The control file "zorvan_update.inf" is a small INI text of our own:
//   [Zorvan]
//   version=24.0
//   date=2024-05-01
// A version is newer when its dot-separated numbers compare higher, part by part.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkProxy;
class QNetworkReply;

// What the check reads of the settings: the update folder, the check flag and the proxy
// connection (the password comes from the secret store).
struct TWebUpdateSettings {
    QString folder; // the update folder's address; empty: no check
    bool check = true;
    bool proxy = false;
    bool authentication = false;
    QString proxyAddress;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;

    // From the settings store and the secret store, as they are now.
    static TWebUpdateSettings FromStore();
};

// The proxy the request uses: a direct connection without the proxy flag or without a
// proxy address; the port falls back to 21 when it is not a number; the user name and
// password only with the authentication flag.
QNetworkProxy WebUpdateProxy(const TWebUpdateSettings& aSettings);

// The dot-separated numbers of a version text; nothing when a part is not a number.
std::optional<QList<int>> ParseVersionParts(const QString& aVersion);
// True when aOffered is a higher version than aCurrent (missing parts count as 0).
bool IsNewerVersion(const QString& aOffered, const QString& aCurrent);

// The offered version of a control file's text; nothing when the text has no
// "[Zorvan]" section with a readable "version=".
std::optional<QString> ParseUpdateControlFile(const QByteArray& aText);

class TWebUpdateCheck : public QObject {
    Q_OBJECT
public:
    enum class TResult { Running, Disabled, Newer, Same, Failed };

    static constexpr int kTimeoutMs = 10000;
    static constexpr qint64 kMaxAnswerSize = 64 * 1024;
    static inline const QString kControlFileName = QStringLiteral("zorvan_update.inf");
    static inline const QString kStatusDisabled = QStringLiteral("Проверка обновлений отключена");
    static inline const QString kStatusNewer = QStringLiteral("<B>Есть</B> обновлённая версия ");
    static inline const QString kStatusNone = QStringLiteral("<B>Нет обновлений</B>");

    explicit TWebUpdateCheck(QObject* aParent = nullptr);
    // Aborts a running request without reporting.
    ~TWebUpdateCheck() override;

    // Starts the check for aCurrentVersion. aOnDemand: asked by the user, so the check
    // flag of the settings does not stop it (an empty address still does). Finished is
    // emitted once, always queued, never from inside Start.
    void Start(const TWebUpdateSettings& aSettings, const QString& aCurrentVersion, bool aOnDemand = false);
    // Stops a running request; Finished is not emitted for it.
    void Abort();

    TResult Result() const { return m_result; }
    // The status text for the status panel ("<B>" markup is ours; the offered version
    // appended to the newer status is digits and dots only).
    QString Status() const { return m_status; }
    // The control file's address a request went to; empty when none was made.
    QString Address() const { return m_address; }

    // The timeout of one request (tests shorten it).
    void SetTimeoutMs(int aMs) { m_timeoutMs = aMs; }
    // Tests serve the control file over plain http on the loopback; nothing else may.
    static void SetAllowLoopbackHttpForTests(bool aAllow);

signals:
    void Finished(const QString& aStatus);

private:
    void finish(TResult aResult, const QString& aOffered = QString());
    void onReadyRead();
    void onFinished();

    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    QByteArray m_bytes;
    QString m_current;
    QString m_address;
    QString m_status;
    TResult m_result = TResult::Running;
    int m_timeoutMs = kTimeoutMs;
};

// The one entry for the parameters dialog and for start-up: reads the settings now,
// starts a check owned by aOwner (destroying the owner aborts it) and calls aDone with
// the status text once it ends. aOnDemand as in TWebUpdateCheck::Start.
TWebUpdateCheck* StartWebUpdateCheck(
    QObject* aOwner, std::function<void(const QString&)> aDone, bool aOnDemand = false);
