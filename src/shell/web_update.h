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
//   [Changes]
//   any lines: what the new version brings (shown as plain text)
// A version is newer when its dot-separated numbers compare higher, part by part.

#include <QByteArray>
#include <QDate>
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

// What a control file offers: the version, its date (null when the file gives none or
// an unreadable one) and the text of its changes (empty when none).
struct TUpdateOffer {
    QString version;
    QDate date;
    QString changes;
};
// The offer of a control file's text; nothing when the text has no "[Zorvan]" section
// with a readable "version=".
std::optional<TUpdateOffer> ParseUpdateOffer(const QByteArray& aText);
// The offered version alone.
std::optional<QString> ParseUpdateControlFile(const QByteArray& aText);

// Why an update folder's address cannot be asked, as the user is told; empty for an
// address the check may ask and for an empty one (no check).
QString WebUpdateFolderProblem(const QString& aFolder);

class TWebUpdateCheck : public QObject {
    Q_OBJECT
public:
    // NoAddress: the check is on but no address it may ask is set.
    enum class TResult { Running, Disabled, NoAddress, Newer, Same, Failed };
    // The error codes of a failed check that are not the network's own
    // (QNetworkReply::NetworkError, all below 1000).
    static constexpr int kErrorTimeout = 1001;
    static constexpr int kErrorTooLarge = 1002;
    static constexpr int kErrorUnreadable = 1003;

    static constexpr int kTimeoutMs = 10000;
    static constexpr qint64 kMaxAnswerSize = 64 * 1024;
    static inline const QString kControlFileName = QStringLiteral("zorvan_update.inf");
    static inline const QString kStatusDisabled = QStringLiteral("Проверка обновлений отключена");
    static inline const QString kStatusNewer = QStringLiteral("<B>Есть</B> обновлённая версия ");
    static inline const QString kStatusNone = QStringLiteral("<B>Нет обновлений</B>");
    static inline const QString kStatusNoAddress = QStringLiteral("Не задан адрес папки обновлений");
    static inline const QString kStatusBadAddress = QStringLiteral("Адрес папки обновлений не принят");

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
    // What the control file offered (Newer and Same).
    const TUpdateOffer& Offer() const { return m_offer; }
    // Why a check failed: a QNetworkReply::NetworkError above 0 or one of the kError
    // codes; 0 for any other result.
    int ErrorCode() const { return m_errorCode; }

    // The timeout of one request (tests shorten it).
    void SetTimeoutMs(int aMs) { m_timeoutMs = aMs; }
    // Tests serve the control file over plain http on the loopback; nothing else may.
    static void SetAllowLoopbackHttpForTests(bool aAllow);

signals:
    // What the running check does now, as plain text: the request and the answer.
    void Progress(const QString& aText);
    void Finished(const QString& aStatus);

private:
    void finish(TResult aResult, int aErrorCode = 0);
    void onReadyRead();
    void onFinished();

    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    QByteArray m_bytes;
    QString m_current;
    QString m_address;
    QString m_status;
    TUpdateOffer m_offer;
    int m_errorCode = 0;
    TResult m_result = TResult::Running;
    int m_timeoutMs = kTimeoutMs;
};

// The one entry for the parameters dialog and for start-up: reads the settings now,
// starts a check owned by aOwner (destroying the owner aborts it) and calls aDone with
// the status text once it ends. aOnDemand as in TWebUpdateCheck::Start.
TWebUpdateCheck* StartWebUpdateCheck(
    QObject* aOwner, std::function<void(const QString&)> aDone, bool aOnDemand = false);
