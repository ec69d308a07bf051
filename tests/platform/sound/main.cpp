#include <QCoreApplication>

#include <gtest/gtest.h>

// The player's output runs on a Qt event loop, so the tests run inside an application.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
