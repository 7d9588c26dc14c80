// Every test binary runs with a QCoreApplication (some Qt services need one), an
// in-memory settings store and secret store and silent user interaction, so no test
// touches the real configuration or keyring of the machine or waits for a person.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/secret_store.h"
#include "platform/user_interaction.h"
#include "support/scripted_dialogs.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    zorvan::SetSecretStore(zorvan::MakeMemorySecretStore());
    zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
