/*
 * Fetches one document over https into memory and announces the outcome with the Finished signal.
 * Start checks the address and sends the request, OnReadyRead gathers the bytes as they come, and
 * success, failure, oversize and cancelling end in Finish. FRunning guards that end: the first
 * call of Finish clears it and later ones return at once.
 */
#include "climate/climate_download.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "climate/climate_database.h"

TKlimatLibDownload::TKlimatLibDownload(QObject* aParent)
    : QObject(aParent)
    , FManager(new QNetworkAccessManager(this))
{
}

TKlimatLibDownload::~TKlimatLibDownload()
{
    if (FReply)
        FReply->abort();
}

void TKlimatLibDownload::Start(const QString& aAddress)
{
    FAddress = aAddress.trimmed();
    FBytes.clear();
    FError.clear();
    FRunning = true;
    const QString refused = TKlimatLibStorage::CheckAddress(FAddress);
    if (!refused.isEmpty()) {
        FError = refused;
        FRunning = false;
        QMetaObject::invokeMethod(
            this, [this] { emit Finished(false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request {QUrl(FAddress, QUrl::StrictMode)};
    request.setTransferTimeout(kTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    FReply = FManager->get(request);
    connect(FReply, &QNetworkReply::readyRead, this, &TKlimatLibDownload::OnReadyRead);
    connect(FReply, &QNetworkReply::finished, this, &TKlimatLibDownload::OnFinished);
    connect(FReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // The total is -1 when the server gives no length; such an answer passes here and is
        // caught by the count in OnReadyRead.
        if (total > TKlimatLibStorage::kMaxDownloadSize) {
            Finish(false,
                QStringLiteral("Ответ сервера слишком велик (%1 байт, допускается не более %2). Проверьте адрес "
                               "сервера.")
                    .arg(total)
                    .arg(TKlimatLibStorage::kMaxDownloadSize));
            return;
        }
        emit Progress(received, total);
    });
}

void TKlimatLibDownload::OnReadyRead()
{
    if (!FReply)
        return;
    // Asks for at most one byte beyond the limit: with 16777216 bytes held it reads 1 more, enough
    // to trip the check below without gathering the excess.
    FBytes += FReply->read(TKlimatLibStorage::kMaxDownloadSize + 1 - FBytes.size());
    if (FBytes.size() > TKlimatLibStorage::kMaxDownloadSize)
        Finish(false,
            QStringLiteral("Ответ сервера слишком велик (более %1 байт). Проверьте адрес сервера.")
                .arg(TKlimatLibStorage::kMaxDownloadSize));
}

void TKlimatLibDownload::OnFinished()
{
    if (!FRunning || !FReply)
        return;
    OnReadyRead();
    // Taking the last bytes may have ended the run as oversize, and FReply is null then.
    if (!FRunning)
        return;
    const QNetworkReply::NetworkError code = FReply->error();
    // The transfer timeout aborts the reply with this code; Cancel does not arrive here, because
    // Finish disconnects before aborting.
    if (code == QNetworkReply::OperationCanceledError) {
        Finish(false,
            QStringLiteral("Сервер %1 не ответил за %2 с. Проверьте подключение к сети и повторите попытку.")
                .arg(FAddress)
                .arg(kTimeoutMs / 1000));
        return;
    }
    if (code != QNetworkReply::NoError) {
        const int status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        Finish(false,
            QStringLiteral("Не удалось получить базу климатологии с сервера %1 (%2). Проверьте подключение к "
                           "сети и адрес сервера.")
                .arg(FAddress,
                    status ? QStringLiteral("код ответа %1").arg(status)
                           : QStringLiteral("ошибка соединения %1").arg(int(code))));
        return;
    }
    Finish(true, QString());
}

void TKlimatLibDownload::Cancel()
{
    if (FRunning)
        Finish(false, QStringLiteral("Загрузка с сервера отменена."));
}

void TKlimatLibDownload::Finish(bool aOk, const QString& aError)
{
    if (!FRunning)
        return;
    FRunning = false;
    FError = aError;
    if (!aOk)
        FBytes.clear();
    if (FReply) {
        QNetworkReply* reply = FReply;
        FReply = nullptr;
        // Disconnected first because abort emits finished and would re-enter OnFinished;
        // deleteLater because this may run inside a signal of the reply itself.
        reply->disconnect(this);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
    // Comes last, with the state already settled, so a slot may call Start again.
    emit Finished(aOk);
}
