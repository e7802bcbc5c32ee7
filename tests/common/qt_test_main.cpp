// Widget tests run on Qt's offscreen platform, with the console's fonts. The
// library's files (the return file among them) go to a directory of this run:
// with no FISCALVE32.ini there, the configuration directory itself. The
// directory goes when the run ends, whatever the tests left in it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <cstdlib>

#include "console/ui/fonts.h"
#include "tests/common/temp_dir.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("WINDIR");
    int resultado = 0;
    {
        const DirectorioTemporal configuracion;
        qputenv("XDG_CONFIG_HOME", configuracion.ruta().c_str());
        QApplication app(argc, argv);
        instalarFuentes();
        QApplication::setFont(fuenteSans());
        ::testing::InitGoogleTest(&argc, argv);
        resultado = RUN_ALL_TESTS();
    }
    return resultado;
}
