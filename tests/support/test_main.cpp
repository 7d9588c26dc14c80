// The main of the suites that need no more of Qt than its core.
#include <QCoreApplication>

#include "support/test_main.h"

int main(int argc, char** argv)
{
    return zorvan::test::RunTestSuite<QCoreApplication>(argc, argv);
}
