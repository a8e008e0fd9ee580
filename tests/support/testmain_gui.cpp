#include <QApplication>

#include <gtest/gtest.h>

// Widget suites need a full application; they run under QT_QPA_PLATFORM=offscreen.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
