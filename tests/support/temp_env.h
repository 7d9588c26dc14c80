/*
 * Installs in-memory stores, scripted dialogs and temporary folder paths through the platform
 * setters before a test, then replaces them afterwards. The fixture keeps the pointers it
 * installs, so a test can prepare or inspect them. A derived fixture overriding SetUp or TearDown
 * must call the base version.
 */
#pragma once
// Fixtures shared by the suites: a fresh in-memory settings store and secret store,
// scripted user interaction and temporary folders in place of the user's ones.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/secret_store.h"
#include "platform/user_interaction.h"
#include "support/scripted_dialogs.h"

namespace zorvan::test {

class IsolatedEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = MakeMemorySettingsStore();
        SetSettingsStore(store);
        secrets = MakeMemorySecretStore();
        SetSecretStore(secrets);
        ui = std::make_shared<ScriptedUserInteraction>();
        SetUserInteraction(ui);
        ForgetWarnedOnce();
        // On failure this leaves SetUp before any folder is redirected; GoogleTest skips the test
        // body but still runs TearDown.
        ASSERT_TRUE(tempRoot.isValid());
        documents = tempRoot.path() + "/documents";
        SetFolderOverride(FolderKind::Documents, documents);
        SetFolderOverride(FolderKind::AppData, tempRoot.path() + "/appdata");
        SetFolderOverride(FolderKind::InstalledData, tempRoot.path() + "/installed");
        SetFolderOverride(FolderKind::Program, tempRoot.path() + "/program");
    }
    void TearDown() override
    {
        ClearFolderOverrides();
        // Fresh objects, as in RunTestSuite, keep this test's values from the next one.
        SetSettingsStore(MakeMemorySettingsStore());
        SetSecretStore(MakeMemorySecretStore());
        SetUserInteraction(std::make_shared<ScriptedUserInteraction>());
    }

    // Deleted with the fixture, after TearDown has cleared the overrides.
    QTemporaryDir tempRoot;
    QString documents;
    std::shared_ptr<ISettingsStore> store;
    std::shared_ptr<ISecretStore> secrets;
    std::shared_ptr<ScriptedUserInteraction> ui;
};

} // namespace zorvan::test
