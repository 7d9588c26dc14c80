#pragma once
// The user's secrets (the proxy password) in place of values in the settings store.
//
// The program keeps them in the desktop keyring. When no keyring answers (no D-Bus
// session, no secret service, a refusal, a time-out), a secret is held in this
// process's memory for the rest of the run: it is never written in the clear to the
// settings store or a file, and never logged.
//
// Code reaches the one process-wide store through SecretStore(). Until the program
// installs the keyring store with SetSecretStore(MakeKeyringSecretStore()), the
// process-wide store is an in-memory one, so tests and tools never touch the user's
// keyring.

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace zorvan {

class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    // Keeps `secret` under `key`, replacing an earlier one. True when the store took it
    // the way it promises to keep it; false when it did not (a store with a session
    // fall-back: the secret is held for this run only).
    virtual bool Write(const QString& key, const QString& secret) = 0;
    // Nothing when no secret is kept under `key` or the store cannot be read.
    virtual std::optional<QString> Read(const QString& key) = 0;
    // Forgets the secret under `key`; nothing happens when there is none.
    virtual void Remove(const QString& key) = 0;
};

ISecretStore& SecretStore();
void SetSecretStore(std::shared_ptr<ISecretStore> store);

// Secrets in this process's memory: the session-only store, and the store of tests.
class MemorySecretStore final : public ISecretStore {
public:
    bool Write(const QString& key, const QString& secret) override;
    std::optional<QString> Read(const QString& key) override;
    void Remove(const QString& key) override;

private:
    std::mutex m_mutex;
    QHash<QString, QString> m_secrets;
};

std::shared_ptr<ISecretStore> MakeMemorySecretStore();

// A store over `durable` (the keyring) that holds a secret in memory for the rest of
// the run whenever `durable` fails to take it. A secret held that way is newer than
// anything `durable` may still keep under its key, so it is read first; a later
// successful write to `durable` drops it. Write gives false when the secret is held
// for this run only.
std::shared_ptr<ISecretStore> MakeSessionFallbackSecretStore(std::shared_ptr<ISecretStore> durable);

// The service name the program's secrets are filed under in the keyring.
inline const QString kSecretServiceName = QStringLiteral("Kelmar Zorvan");

// The desktop keyring (through QtKeychain) with the session fall-back above. Each
// keyring call waits at most a few seconds (a prompt to unlock the keyring that takes
// longer counts as a failure); a keyring that once gave no answer in time is not asked
// again in this run. Needs a QCoreApplication.
std::shared_ptr<ISecretStore> MakeKeyringSecretStore();

} // namespace zorvan
