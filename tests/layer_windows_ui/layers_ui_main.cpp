// The window tests need a QApplication where the other suites make do with a
// QCoreApplication, so this suite brings its own main; the shared one is then not
// linked in. Otherwise the same set-up: an in-memory settings store and silent user
// interaction.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/user_interaction.h"
#include "support/scripted_dialogs.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
