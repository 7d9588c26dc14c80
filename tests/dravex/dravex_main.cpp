// The test host of the shared library: a QApplication, as the library's dialogs need
// one, and the user's folders (home, configuration, data) in a temporary folder for the
// whole run, since the library keeps its own settings store over the configuration
// folder's INI file. The host's own code uses an in-memory store as in every suite.
#include <QApplication>
#include <QTemporaryDir>

#include "support/test_main.h"

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (home.path() + "/etc").toLocal8Bit());
    return zorvan::test::RunTestSuite<QApplication>(argc, argv);
}
