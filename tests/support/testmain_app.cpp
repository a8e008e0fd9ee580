#include "common/language.h"
#include "studiodesk/app/application.h"
#include "tests/support/confighome.h"

#include <gtest/gtest.h>

// Suites that drive the program's own application object, whose notify is the error net of
// last resort, started as studiodesk's main starts it: in Chinese, whatever LANG says.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const sd::test::SuiteConfigHome configHome;
    sd::Application app(argc, argv);
    sd::useChinese(app);
    return RUN_ALL_TESTS();
}
