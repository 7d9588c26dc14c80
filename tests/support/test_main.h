#pragma once
// What every test binary's main does: Qt on the offscreen platform, an in-memory
// settings store and secret store and silent user interaction, so no test touches the
// real configuration or keyring of the machine or waits for a person. The application
// object is the suite's: a QCoreApplication for most (support/test_main.cpp), a
// QApplication for the windows (support/test_main_widgets.cpp, chosen with MAIN in
// tests/CMakeLists.txt), a QGuiApplication for the reports.
#include <gtest/gtest.h>

#include <memory>

#include "platform/registry.h"
#include "platform/secret_store.h"
#include "platform/user_interaction.h"
#include "support/scripted_dialogs.h"

namespace zorvan::test {

template <class TApplication> int RunTestSuite(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    zorvan::SetSecretStore(zorvan::MakeMemorySecretStore());
    zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace zorvan::test
