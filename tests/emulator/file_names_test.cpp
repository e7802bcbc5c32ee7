// The names of the files that the audit-roll functions write and read: the
// Windows names of point-of-sale programs and of the console's defaults land
// in the printer's directory; a Linux path is taken as it is; any other name
// is taken inside the printer's directory and may not climb out of it.
#include "emulator/output/file_names.h"

#include <gtest/gtest.h>

namespace emulador {
namespace {

TEST(EmuladorNombresDeArchivo, WindowsAlDirectorioDeLaImpresoraLinuxTalCual) {
    const std::string dir = "/var/lib/impresora/";
    struct Caso {
        const char* nombre;
        const char* ruta;  // nullptr: no file can have that name
    };
    // clang-format off
    const Caso casos[] = {
        {"C:\\rolloauditoria.mfd",            "/var/lib/impresora/rolloauditoria.mfd"},
        {"c:\\Datos\\Caja 1\\rollo.txt",      "/var/lib/impresora/rollo.txt"},
        {"D:rollo.mfd",                       "/var/lib/impresora/rollo.mfd"},
        {"\\\\servidor\\compartido\\r.mfd",   "/var/lib/impresora/r.mfd"},
        {"C:/Datos/rollo.mfd",                "/var/lib/impresora/rollo.mfd"},
        {"/tmp/rollo.mfd",                    "/tmp/rollo.mfd"},
        {"rollo.mfd",                         "/var/lib/impresora/rollo.mfd"},
        {"sub/rollo.mfd",                     "/var/lib/impresora/sub/rollo.mfd"},
        {"/tmp/../var/rollo.mfd",             "/tmp/../var/rollo.mfd"},  // a path keeps its meaning
        {"../rollo.mfd",                      nullptr},                  // a name inside stays inside
        {"sub/../../rollo.mfd",               nullptr},
        {"sub/..",                            nullptr},
        {"  /tmp/con blancos.mfd ",           "/tmp/con blancos.mfd"},
        {"C:\\auditor\xED" "a.mfd",            "/var/lib/impresora/auditor\xC3\xAD" "a.mfd"},  // Windows-1252 to UTF-8
        {"C:\\",                              nullptr},
        {"C:\\Datos\\",                       nullptr},
        {"/tmp/",                             nullptr},
        {"/",                                 nullptr},
        {"..",                                nullptr},
        {"C:\\..",                            nullptr},
        {"",                                  nullptr},
        {"   ",                               nullptr},
        {"rollo\x01.mfd",                     nullptr},
        {"rollo\n.mfd",                       nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        const std::optional<std::string> ruta = rutaDeArchivo(c.nombre, dir);
        if (c.ruta) {
            ASSERT_TRUE(ruta) << c.nombre;
            EXPECT_EQ(*ruta, c.ruta) << c.nombre;
        } else {
            EXPECT_FALSE(ruta) << c.nombre << " -> " << ruta.value_or("");
        }
    }
    EXPECT_FALSE(rutaDeArchivo(std::string(5000, 'a'), dir));
}

}  // namespace
}  // namespace emulador
