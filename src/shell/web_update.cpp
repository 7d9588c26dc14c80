/*
 * Finds out over the network whether a newer version is offered, and reports it as a status text.
 * Start() checks the folder address, sends one asynchronous request and returns; the reply's
 * signals collect the answer in m_bytes, which is parsed and compared with the current version
 * once complete. Results, refusals and errors meet in finish(), where only the first one counts
 * while m_result is Running. Abort() ends a run silently. StartWebUpdateCheck() wires this to a
 * callback and, for a window, can hold the start back until the first paint.
 */
#include "shell/web_update.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>

#include "model/paths.h"
#include "shell/app_settings.h"

namespace {

std::atomic<bool> g_allowLoopbackHttp {false};

constexpr quint16 kDefaultProxyPort = 21;

// The control file's address in the folder; an empty url when the folder is not one
// the check may ask.
QUrl ControlFileUrl(const QString& aFolder)
{
    QString folder = aFolder.trimmed();
    if (folder.isEmpty())
        return {};
    // Without the slash a folder ending in "upd" would give "updzorvan_update.inf" instead of
    // "upd/zorvan_update.inf".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QUrl url(folder + TWebUpdateCheck::kControlFileName, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return url;
    // QHostAddress reads only a literal IP address, so the name localhost does not pass even with
    // the flag set.
    if (scheme == u"http" && g_allowLoopbackHttp && QHostAddress(url.host()).isLoopback())
        return url;
    return {};
}

// Runs an action once, on the turn of the event loop after the window aWindow (or a
// widget inside it) has painted for the first time. Watches the application's events
// because the first paint may go to any of the window's widgets.
class TAfterFirstPaint : public QObject {
public:
    TAfterFirstPaint(QObject* aWindow, std::function<void()> aAction)
        : m_window(aWindow)
        , m_action(std::move(aAction))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Paint && !m_done && inWindow(aWatched)) {
            m_done = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // The delay of 0 lets the running paint event finish first. With this as context, a
            // waiter destroyed in between does not run its action.
            QTimer::singleShot(0, this, [this] {
                if (m_action)
                    m_action();
            });
        }
        return false;
    }

private:
    bool inWindow(const QObject* aObject) const
    {
        for (; aObject; aObject = aObject->parent())
            if (aObject == m_window)
                return true;
        return false;
    }

    QObject* m_window;
    std::function<void()> m_action;
    bool m_done = false;
};

} // namespace

TWebUpdateSettings TWebUpdateSettings::FromStore()
{
    // The settings object reads the proxy password from the secret store (or from the
    // clear text older versions left, until the next save moves it).
    TAPPZorvanSettingsImpl app;
    TForm1ZorvanResultStrategyReg().Load(app);
    TWebUpdateSettings settings;
    settings.folder = zorvan::settings::program::АдресПапкиОбновлений.Read();
    settings.check = app.GetПроверятьНовуюВерсию();
    settings.proxy = app.GetСоединениеЕстьПрокси();
    settings.authentication = app.GetСоединениеЕстьАутентификация();
    settings.proxyAddress = app.GetСоединениеАдресСервера();
    settings.proxyPort = app.GetСоединениеПорт();
    settings.proxyUser = app.GetСоединениеИмя();
    // The keyring is asked only when the password goes to the proxy.
    if (settings.proxy && settings.authentication)
        settings.proxyPassword = app.GetСоединениеПароль();
    return settings;
}

QNetworkProxy WebUpdateProxy(const TWebUpdateSettings& aSettings)
{
    const QString host = aSettings.proxyAddress.trimmed();
    if (!aSettings.proxy || host.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    bool ok = false;
    const uint port = aSettings.proxyPort.trimmed().toUInt(&ok);
    // A port text such as "70000" or "0" falls back to the default just as an unreadable one does.
    QNetworkProxy proxy(
        QNetworkProxy::HttpProxy, host, ok && port > 0 && port <= 65535 ? quint16(port) : kDefaultProxyPort);
    if (aSettings.authentication) {
        proxy.setUser(aSettings.proxyUser);
        proxy.setPassword(aSettings.proxyPassword);
    }
    return proxy;
}

std::optional<QList<int>> ParseVersionParts(const QString& aVersion)
{
    const QString text = aVersion.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QList<int> parts;
    for (const QString& part : text.split(QLatin1Char('.'))) {
        // Nine digits at most keep toInt() within range: 999999999 is below 2147483647. The test
        // for an empty part refuses texts such as "24." and "24..1".
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        parts << part.toInt();
    }
    return parts;
}

bool IsNewerVersion(const QString& aOffered, const QString& aCurrent)
{
    const auto offered = ParseVersionParts(aOffered);
    const auto current = ParseVersionParts(aCurrent);
    if (!offered || !current)
        return false;
    const qsizetype count = std::max(offered->size(), current->size());
    for (qsizetype i = 0; i < count; ++i) {
        // A missing part reads as 0: "24.0.1" against "24" is equal at 24 and 0, and then 1 > 0
        // makes it newer. Parts compare as numbers, so "24.10" is higher than "24.9".
        const int a = offered->value(i, 0);
        const int b = current->value(i, 0);
        if (a != b)
            return a > b;
    }
    return false;
}

std::optional<TUpdateOffer> ParseUpdateOffer(const QByteArray& aText)
{
    enum class TSection { Other, Program, Changes };
    TSection section = TSection::Other;
    std::optional<QString> version;
    bool versionRead = false;
    TUpdateOffer offer;
    QStringList changes;
    for (const QByteArray& raw : aText.split('\n')) {
        const QString text = QString::fromUtf8(raw);
        const QString line = text.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any line that opens with "[" changes the section, so such a line also ends the text
            // of the changes.
            section = line.compare(u"[Zorvan]", Qt::CaseInsensitive) == 0 ? TSection::Program
                : line.compare(u"[Changes]", Qt::CaseInsensitive) == 0    ? TSection::Changes
                                                                          : TSection::Other;
            continue;
        }
        // Tested before the filter for blank and comment lines, so both are kept as part of the
        // text.
        if (section == TSection::Changes) {
            changes << line;
            continue;
        }
        if (section != TSection::Program || line.isEmpty() || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // The first version line decides even when it is unreadable; a later one is not tried. For
        // the date, reading goes on until one can be read.
        if (key.compare(u"version", Qt::CaseInsensitive) == 0 && !versionRead) {
            versionRead = true;
            if (ParseVersionParts(value))
                version = value;
        } else if (key.compare(u"date", Qt::CaseInsensitive) == 0 && offer.date.isNull()) {
            offer.date = QDate::fromString(value, Qt::ISODate);
        }
    }
    if (!version)
        return std::nullopt;
    offer.version = *version;
    // The line break that ends a file leaves an empty last entry. Blank lines are cut at both ends
    // only; those between changes stay.
    while (!changes.isEmpty() && changes.last().isEmpty())
        changes.removeLast();
    while (!changes.isEmpty() && changes.first().isEmpty())
        changes.removeFirst();
    offer.changes = changes.join(QLatin1Char('\n'));
    return offer;
}

std::optional<QString> ParseUpdateControlFile(const QByteArray& aText)
{
    const std::optional<TUpdateOffer> offer = ParseUpdateOffer(aText);
    if (!offer)
        return std::nullopt;
    return offer->version;
}

QString WebUpdateFolderProblem(const QString& aFolder)
{
    // Uses the same ControlFileUrl() as Start(), so the user is warned about just the addresses
    // Start() turns down.
    if (aFolder.trimmed().isEmpty() || !ControlFileUrl(aFolder).isEmpty())
        return {};
    return QStringLiteral("Адрес папки обновлений «%1» не принят: принимаются только защищённые адреса вида "
                          "https://сервер/webupdate/. Исправьте адрес или оставьте поле пустым.")
        .arg(aFolder.trimmed());
}

TWebUpdateCheck::TWebUpdateCheck(QObject* aParent)
    : QObject(aParent)
    , m_manager(new QNetworkAccessManager(this))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { finish(TResult::Failed, kErrorTimeout); });
}

TWebUpdateCheck::~TWebUpdateCheck()
{
    Abort();
}

void TWebUpdateCheck::SetAllowLoopbackHttpForTests(bool aAllow)
{
    g_allowLoopbackHttp = aAllow;
}

void TWebUpdateCheck::Start(const TWebUpdateSettings& aSettings, const QString& aCurrentVersion, bool aOnDemand)
{
    Abort();
    m_current = aCurrentVersion;
    m_bytes.clear();
    m_address.clear();
    m_status.clear();
    m_offer = TUpdateOffer();
    m_errorCode = 0;
    // finish() does nothing unless this is Running, so it is set before either path below can end
    // the run.
    m_result = TResult::Running;
    const QUrl url = ControlFileUrl(aSettings.folder);
    if ((!aSettings.check && !aOnDemand) || url.isEmpty()) {
        const TResult result = !aSettings.check && !aOnDemand ? TResult::Disabled : TResult::NoAddress;
        // finish() leaves this text alone for NoAddress, so the reason is chosen here: a blank
        // folder or a refused one. For Disabled it is overwritten.
        m_status = aSettings.folder.trimmed().isEmpty() ? kStatusNoAddress : kStatusBadAddress;
        QMetaObject::invokeMethod(
            this, [this, result] { finish(result); }, Qt::QueuedConnection);
        return;
    }
    m_address = url.toString();
    const QString asking = QStringLiteral("Запрос файла обновлений: ") + m_address;
    QMetaObject::invokeMethod(
        this,
        [this, asking] {
            if (m_result == TResult::Running)
                emit Progress(asking);
        },
        Qt::QueuedConnection);
    m_manager->setProxy(WebUpdateProxy(aSettings));
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    // Redirects are followed, but not from https down to http, and at most three times.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &TWebUpdateCheck::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &TWebUpdateCheck::onFinished);
    // Ends early when the server announces too large an answer. An unknown size comes as -1 and
    // passes; onReadyRead() then counts the bytes.
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64 aTotal) {
        if (aTotal > kMaxAnswerSize)
            finish(TResult::Failed, kErrorTooLarge);
    });
    // Limits the run as a whole: incoming data restarts the transfer timeout but not this timer.
    m_timer.start(m_timeoutMs);
}

void TWebUpdateCheck::Abort()
{
    m_timer.stop();
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        // Cleared and disconnected before abort(), which emits finished() at once and would
        // otherwise lead back into onFinished(). deleteLater() is used because this may run inside
        // one of the reply's own signals.
        m_reply = nullptr;
        reply->disconnect(this);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
    if (m_result == TResult::Running)
        m_result = TResult::Failed;
}

void TWebUpdateCheck::onReadyRead()
{
    if (!m_reply)
        return;
    // Reads one byte past the limit at most, enough to see that it is exceeded: with 65000 bytes
    // held, 65537 - 65000 = 537 more are taken.
    m_bytes += m_reply->read(kMaxAnswerSize + 1 - m_bytes.size());
    if (m_bytes.size() > kMaxAnswerSize)
        finish(TResult::Failed, kErrorTooLarge);
}

void TWebUpdateCheck::onFinished()
{
    if (!m_reply || m_result != TResult::Running)
        return;
    // Takes what is still unread. This can itself finish the run as too large and clear m_reply,
    // hence the second check before m_reply is used.
    onReadyRead();
    if (m_result != TResult::Running)
        return;
    if (m_reply->error() != QNetworkReply::NoError) {
        finish(TResult::Failed, static_cast<int>(m_reply->error()));
        return;
    }
    const std::optional<TUpdateOffer> offer = ParseUpdateOffer(m_bytes);
    if (!offer) {
        finish(TResult::Failed, kErrorUnreadable);
        return;
    }
    m_offer = *offer;
    emit Progress(QStringLiteral("Получен файл обновлений: версия ") + m_offer.version);
    finish(IsNewerVersion(m_offer.version, m_current) ? TResult::Newer : TResult::Same);
}

void TWebUpdateCheck::finish(TResult aResult, int aErrorCode)
{
    if (m_result != TResult::Running)
        return;
    m_result = aResult;
    // A failure that ends here carries a code above 0, the default argument 0 becoming 1; other
    // results carry 0.
    m_errorCode = aResult == TResult::Failed ? std::max(aErrorCode, 1) : 0;
    m_timer.stop();
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
    switch (aResult) {
    case TResult::Disabled: m_status = kStatusDisabled; break;
    case TResult::NoAddress:
        break; // said when the check was asked
    // The offered version passed ParseVersionParts: digits and dots, nothing to escape.
    case TResult::Newer: m_status = kStatusNewer + m_offer.version; break;
    default: m_status = kStatusNone; break;
    }
    // Emitted last, when result, status and error code are set and the reply is let go, so a
    // receiver may read them or call Start() again.
    emit Finished(m_status);
}

TWebUpdateCheck* StartWebUpdateCheck(QObject* aOwner, std::function<void(const QString&)> aDone, bool aOnDemand)
{
    auto* check = new TWebUpdateCheck(aOwner);
    QObject::connect(check, &TWebUpdateCheck::Finished, check, [done = std::move(aDone)](const QString& aStatus) {
        if (done)
            done(aStatus);
    });
    const auto start = [check, aOnDemand] { check->Start(TWebUpdateSettings::FromStore(), TAppVer::Ver(), aOnDemand); };
    if (aOnDemand || !aOwner || !aOwner->isWidgetType()) {
        start();
        return check;
    }
    // Asked for by a window that is being made: the settings (and the proxy password,
    // which may wait on the keyring) are read once the window has painted, so that the
    // check never delays the program's first picture.
    auto* waiter = new TAfterFirstPaint(aOwner, start);
    // As a child of the check the waiter dies with it, so start cannot run on a destroyed check.
    // As long as the window does not paint, the check does not start and aDone is not called.
    waiter->setParent(check);
    return check;
}
