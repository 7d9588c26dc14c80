#include "platform/secret_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtDebug>

#include <qt6keychain/keychain.h>

#include <atomic>
#include <chrono>

namespace zorvan {

namespace {

std::mutex g_storeMutex;
std::shared_ptr<ISecretStore> g_store;

class SessionFallbackSecretStore final : public ISecretStore {
public:
    explicit SessionFallbackSecretStore(std::shared_ptr<ISecretStore> durable)
        : m_durable(std::move(durable))
    {
    }

    bool Write(const QString& key, const QString& secret) override
    {
        if (m_durable->Write(key, secret)) {
            m_session.Remove(key);
            return true;
        }
        m_session.Write(key, secret);
        return false;
    }

    std::optional<QString> Read(const QString& key) override
    {
        if (auto secret = m_session.Read(key))
            return secret;
        return m_durable->Read(key);
    }

    void Remove(const QString& key) override
    {
        m_session.Remove(key);
        m_durable->Remove(key);
    }

private:
    std::shared_ptr<ISecretStore> m_durable;
    MemorySecretStore m_session;
};

// Long enough for a keyring over D-Bus, short enough that a keyring that never
// answers does not freeze the program.
constexpr std::chrono::milliseconds kJobTimeout {5000};

// Runs a keyring job to its end, waiting at most kJobTimeout in a local event loop
// that takes no user input. True when the job finished (with or without an error).
// A job still running is never destroyed: the keyring back-ends call back into it,
// so it is handed over to delete itself when it ends, and `job` is left empty.
bool RunJob(std::unique_ptr<QKeychain::Job>& job)
{
    if (!QCoreApplication::instance()) {
        qWarning("Keyring: no application object to run the call in");
        return false;
    }
    job->setAutoDelete(false);
    // Never let the library keep the secret in a plain settings file instead.
    job->setInsecureFallback(false);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(kJobTimeout);
    job->start();
    // A job can end within start() (no D-Bus at all); quit() before exec() is lost.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (finished)
        return true;
    QObject::disconnect(job.get(), nullptr, &loop, nullptr);
    job->setAutoDelete(true);
    job.release();
    qWarning("Keyring: no answer within %lld ms", static_cast<long long>(kJobTimeout.count()));
    return false;
}

void WarnFailed(const char* what, const QKeychain::Job& job)
{
    qWarning("Keyring: %s failed (%d): %s", what, static_cast<int>(job.error()), qUtf8Printable(job.errorString()));
}

// The desktop keyring alone; it reports its failures and leaves the fall-back to
// SessionFallbackSecretStore.
class KeyringSecretStore final : public ISecretStore {
public:
    explicit KeyringSecretStore(QString service)
        : m_service(std::move(service))
    {
    }

    bool Write(const QString& key, const QString& secret) override
    {
        auto* write = new QKeychain::WritePasswordJob(m_service);
        std::unique_ptr<QKeychain::Job> job(write);
        write->setKey(key);
        write->setTextData(secret);
        if (!run(job))
            return false;
        if (job->error() != QKeychain::NoError) {
            WarnFailed("writing a secret", *job);
            return false;
        }
        return true;
    }

    std::optional<QString> Read(const QString& key) override
    {
        auto* read = new QKeychain::ReadPasswordJob(m_service);
        std::unique_ptr<QKeychain::Job> job(read);
        read->setKey(key);
        if (!run(job))
            return std::nullopt;
        if (job->error() == QKeychain::EntryNotFound)
            return std::nullopt;
        if (job->error() != QKeychain::NoError) {
            WarnFailed("reading a secret", *job);
            return std::nullopt;
        }
        return read->textData();
    }

    void Remove(const QString& key) override
    {
        std::unique_ptr<QKeychain::Job> job(new QKeychain::DeletePasswordJob(m_service));
        job->setKey(key);
        if (!run(job))
            return;
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            WarnFailed("removing a secret", *job);
    }

private:
    // The keyring runs its calls one after another, so once a call hangs every later
    // one would wait behind it: a keyring that let a call time out is not asked again
    // in this run, and the program waits for it once, not at every save.
    bool run(std::unique_ptr<QKeychain::Job>& job)
    {
        if (m_noAnswer)
            return false;
        if (RunJob(job))
            return true;
        m_noAnswer = true;
        return false;
    }

    QString m_service;
    std::atomic<bool> m_noAnswer = false;
};

} // namespace

ISecretStore& SecretStore()
{
    std::lock_guard lock(g_storeMutex);
    if (!g_store)
        g_store = MakeMemorySecretStore();
    return *g_store;
}

void SetSecretStore(std::shared_ptr<ISecretStore> store)
{
    std::lock_guard lock(g_storeMutex);
    g_store = std::move(store);
}

bool MemorySecretStore::Write(const QString& key, const QString& secret)
{
    std::lock_guard lock(m_mutex);
    m_secrets.insert(key, secret);
    return true;
}

std::optional<QString> MemorySecretStore::Read(const QString& key)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_secrets.constFind(key);
    if (it == m_secrets.constEnd())
        return std::nullopt;
    return *it;
}

void MemorySecretStore::Remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_secrets.remove(key);
}

std::shared_ptr<ISecretStore> MakeMemorySecretStore()
{
    return std::make_shared<MemorySecretStore>();
}

std::shared_ptr<ISecretStore> MakeSessionFallbackSecretStore(std::shared_ptr<ISecretStore> durable)
{
    return std::make_shared<SessionFallbackSecretStore>(std::move(durable));
}

std::shared_ptr<ISecretStore> MakeKeyringSecretStore()
{
    return MakeSessionFallbackSecretStore(std::make_shared<KeyringSecretStore>(kSecretServiceName));
}

} // namespace zorvan
