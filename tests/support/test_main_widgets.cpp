// The main of the window suites, which need a QApplication.
#include <QApplication>

#include "support/test_main.h"

int main(int argc, char** argv)
{
    return zorvan::test::RunTestSuite<QApplication>(argc, argv);
}
