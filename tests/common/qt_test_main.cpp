// Widget tests run on Qt's offscreen platform, with the console's fonts. The
// library's files (the return file among them) go to a directory of this run:
// with no FISCALVE32.ini there, the configuration directory itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <cstdlib>

#include "console/ui/fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char plantilla[] = "/tmp/consola-pruebas-XXXXXX";
    if (mkdtemp(plantilla) == nullptr) return 2;
    qputenv("XDG_CONFIG_HOME", plantilla);
    qunsetenv("WINDIR");
    QApplication app(argc, argv);
    instalarFuentes();
    QApplication::setFont(fuenteSans());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
