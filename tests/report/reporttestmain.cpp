#include <QGuiApplication>

#include <gtest/gtest.h>

// Laying out a report measures text, which takes a GUI application (offscreen under ctest).
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
