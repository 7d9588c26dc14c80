#pragma once
// Fetching the climate reference database from a server: https only, a request that
// hears nothing for 10 s fails, the answer is capped, redirects never lead to a less
// safe address, and the caller's event loop keeps running (the window stays alive and
// can cancel). The bytes are then read like a local file (TKlimatLibStorage).

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

class TKlimatLibDownload : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 10000;

    explicit TKlimatLibDownload(QObject* aParent = nullptr);
    ~TKlimatLibDownload() override;

    // Starts the request; an address that is not accepted finishes at once with the
    // reason (the signal is queued, so connect first or read Failed()).
    void Start(const QString& aAddress);
    void Cancel();

    bool Running() const { return FRunning; }
    const QByteArray& Bytes() const { return FBytes; }
    // Empty after success; otherwise what went wrong, in words for the user.
    const QString& Error() const { return FError; }

signals:
    void Progress(qint64 aReceived, qint64 aTotal);
    void Finished(bool aOk);

private:
    void Finish(bool aOk, const QString& aError);
    void OnReadyRead();
    void OnFinished();

    QNetworkAccessManager* FManager = nullptr;
    QPointer<QNetworkReply> FReply;
    QString FAddress;
    QByteArray FBytes;
    QString FError;
    bool FRunning = false;
};
