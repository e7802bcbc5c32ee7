// Widget tests run on Qt's offscreen platform, with the console's fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "ui/fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    instalarFuentes();
    QApplication::setFont(fuenteSans());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
