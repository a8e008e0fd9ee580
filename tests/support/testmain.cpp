#include "tests/support/confighome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Qt's SQL drivers and text codecs want an application object; one for the whole run.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const sd::test::SuiteConfigHome configHome;
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
