// The window tests run under the program's application object, so that a failure
// escaping a handler is caught as in the program; the shared main is then not linked in.
#include "shell/ui/crash_handler.h"
#include "support/test_main.h"

int main(int argc, char** argv)
{
    return zorvan::test::RunTestSuite<TZorvanApplication>(argc, argv);
}
