// Reports render into QTextDocument and QPdfWriter, which need a QGuiApplication where
// the other suites make do with a QCoreApplication, so this suite brings its own main;
// the shared one is then not linked in.
#include <QGuiApplication>

#include "support/test_main.h"

int main(int argc, char** argv)
{
    return zorvan::test::RunTestSuite<QGuiApplication>(argc, argv);
}
