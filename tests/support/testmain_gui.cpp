#include "studiodesk/ui/clientfont.h"
#include "tests/support/confighome.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget suites need a full application; they run under QT_QPA_PLATFORM=offscreen.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const sd::test::SuiteConfigHome configHome;
    QApplication app(argc, argv);
    // The programs' own font, so that what a suite measures is what the staff see.
    sd::ui::useClientFont();
    return RUN_ALL_TESTS();
}
