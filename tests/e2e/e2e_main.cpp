// The console on the emulated printer, in one process on Qt's offscreen
// platform. Each test gets a printer of its own in a fresh directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "ui/fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("WINDIR");
    QApplication app(argc, argv);
    instalarFuentes();
    QApplication::setFont(fuenteSans());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
