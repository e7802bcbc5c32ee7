// The core's tests need QtCore only: no display, no widgets. The library's
// files go to a directory of this run, removed at its end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>

#include "tests/common/temp_dir.h"

int main(int argc, char** argv) {
    ::unsetenv("WINDIR");
    int resultado = 0;
    {
        const DirectorioTemporal configuracion;
        ::setenv("XDG_CONFIG_HOME", configuracion.ruta().c_str(), 1);
        QCoreApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        resultado = RUN_ALL_TESTS();
    }
    return resultado;
}
