#include "studiodesk/app/application.h"

#include <QLocale>

#include <gtest/gtest.h>

// Suites that drive the program's own application object, whose notify is the error net of
// last resort, in the locale the program speaks.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    sd::Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    return RUN_ALL_TESTS();
}
