#include <gtest/gtest.h>

#include "platform/secret_store.h"

namespace zorvan {
namespace {

// A keyring that can be switched off: when off, it takes and gives nothing and keeps
// what it already held.
class SwitchableKeyring : public ISecretStore {
public:
    bool Write(const QString& key, const QString& secret) override { return working && held.Write(key, secret); }
    std::optional<QString> Read(const QString& key) override { return working ? held.Read(key) : std::nullopt; }
    void Remove(const QString& key) override
    {
        if (working)
            held.Remove(key);
    }

    bool working = true;
    MemorySecretStore held;
};

class SessionFallbackTest : public ::testing::Test {
protected:
    std::shared_ptr<SwitchableKeyring> keyring = std::make_shared<SwitchableKeyring>();
    std::shared_ptr<ISecretStore> store = MakeSessionFallbackSecretStore(keyring);
};

TEST_F(SessionFallbackTest, HoldsForTheRunWhatTheKeyringRefuses)
{
    EXPECT_TRUE(store->Write("proxy", "one"));
    EXPECT_EQ(keyring->held.Read("proxy"), QStringLiteral("one"));

    keyring->working = false;
    EXPECT_FALSE(store->Write("proxy", "two"));
    EXPECT_EQ(store->Read("proxy"), QStringLiteral("two"));
    EXPECT_FALSE(store->Read("other").has_value());

    // The keyring answers again but still holds the older secret: the run's copy is newer.
    keyring->working = true;
    EXPECT_EQ(keyring->held.Read("proxy"), QStringLiteral("one"));
    EXPECT_EQ(store->Read("proxy"), QStringLiteral("two"));

    // A write the keyring takes drops the run's copy: from then on the keyring answers.
    EXPECT_TRUE(store->Write("proxy", "three"));
    ASSERT_TRUE(keyring->held.Write("proxy", "changed elsewhere"));
    EXPECT_EQ(store->Read("proxy"), QStringLiteral("changed elsewhere"));
}

TEST_F(SessionFallbackTest, RemoveForgetsTheRunsCopyAndTheKeyrings)
{
    ASSERT_TRUE(store->Write("proxy", "one"));
    keyring->working = false;
    ASSERT_FALSE(store->Write("proxy", "two"));
    keyring->working = true;

    store->Remove("proxy");
    EXPECT_FALSE(store->Read("proxy").has_value());
    EXPECT_FALSE(keyring->held.Read("proxy").has_value());
}

} // namespace
} // namespace zorvan
