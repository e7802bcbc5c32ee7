/*
 * Exercises RutaArchivoIni, which chooses where FISCALVE32.ini lives, and
 * DirectorioArchivosLibreria, which derives the library's working directory from that choice and
 * the Sistema/Path key. The cases show this precedence: a non-empty FISCALVE32_INI comes first,
 * then a regular file beside the executable, then WINDIR's system directory, then an absolute
 * XDG_CONFIG_HOME, and last HOME/.config. The choice is made again on every call, so a file that
 * appears or disappears changes the answer at once. Reads and writes through ini:: follow
 * whichever path was returned, and writes create missing directories.
 */
#include "common/ruta_archivo_ini.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/ini_file.h"
#include "common/test_hooks.h"
#include "tests/common/temp_dir.h"

namespace {

// The executable's directory, WINDIR and the XDG directory all point into one
// scratch directory, so the test never meets a real FISCALVE32.ini.
class Ubicacion : public ::testing::Test {
  protected:
    // HOME also points into scratch so the last fallback never reaches the real home directory.
    Ubicacion()
        : elegido_("FISCALVE32_INI", nullptr),
          windir_("WINDIR", nullptr),
          xdg_("XDG_CONFIG_HOME", (dir_.ruta() + "xdg").c_str()),
          home_("HOME", (dir_.ruta() + "home").c_str()) {
        // This hook makes bin/ act as the executable's directory for the whole test.
        ini::pruebas::fijarDirectorioEjecutable(ejecutable());
    }
    ~Ubicacion() override { ini::pruebas::fijarDirectorioEjecutable(std::nullopt); }

    std::string ejecutable() const { return dir_.ruta() + "bin/"; }
    std::string alLado() const { return ejecutable() + "FISCALVE32.ini"; }
    std::string enXdg() const { return dir_.ruta() + "xdg/fiscalve32/FISCALVE32.ini"; }

    DirectorioTemporal dir_;
    VariableEntorno elegido_;
    VariableEntorno windir_;
    VariableEntorno xdg_;
    VariableEntorno home_;
};

TEST_F(Ubicacion, SinArchivoAlLadoEsElDirectorioXdg) {
    // The XDG path is returned even though neither the file nor its directory exists yet.
    EXPECT_EQ(RutaArchivoIni(), enXdg());
}

TEST_F(Ubicacion, XdgRelativoOAusenteUsaElHogar) {
    const std::string enHogar = dir_.ruta() + "home/.config/fiscalve32/FISCALVE32.ini";
    {
        // A relative XDG_CONFIG_HOME is ignored just as an unset one is.
        VariableEntorno relativo("XDG_CONFIG_HOME", "relativo/xdg");
        EXPECT_EQ(RutaArchivoIni(), enHogar);
    }
    {
        VariableEntorno ausente("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(RutaArchivoIni(), enHogar);
    }
}

TEST_F(Ubicacion, ConWindirEsSuDirectorioDelSistema) {
    VariableEntorno windir("WINDIR", (dir_.ruta() + "windows/").c_str());
    // The expected subdirectory follows EsWow64, so the test holds under either answer.
    const char* sistema = EsWow64() ? "SYSWOW64" : "SYSTEM32";
    EXPECT_EQ(RutaArchivoIni(), dir_.ruta() + "windows/" + sistema + "/FISCALVE32.ini");
    // An empty WINDIR counts as unset.
    VariableEntorno vacio("WINDIR", "");
    EXPECT_EQ(RutaArchivoIni(), enXdg());
}

TEST_F(Ubicacion, UnProcesoDe64BitsNoEsWow64) {
    // Only a 64-bit build has a known answer; a 32-bit result depends on the host.
    if (sizeof(void*) == 8) {
        EXPECT_FALSE(EsWow64());
    }
}

TEST_F(Ubicacion, ElArchivoAlLadoDelEjecutableGanaParaLeerYEscribir) {
    VariableEntorno windir("WINDIR", (dir_.ruta() + "windows").c_str());
    // Taken before any file exists, so with WINDIR set this is the system-directory path.
    const std::string sistema = RutaArchivoIni();
    escribirArchivo(sistema, "[Sistema]\nPuerta=SISTEMA\n");
    escribirArchivo(enXdg(), "[Sistema]\nPuerta=XDG\n");
    escribirArchivo(alLado(), "[Sistema]\nPuerta=AL LADO\n");

    ASSERT_EQ(RutaArchivoIni(), alLado());
    EXPECT_EQ(ini::readString(RutaArchivoIni(), "Sistema", "Puerta"), "AL LADO");
    ini::writeString(RutaArchivoIni(), "Sistema", "Puerta", "USB");
    // The write touches only the chosen file; the other two keep their contents.
    EXPECT_EQ(leerArchivo(alLado()), "[Sistema]\nPuerta=USB\n");
    EXPECT_EQ(leerArchivo(sistema), "[Sistema]\nPuerta=SISTEMA\n");
    EXPECT_EQ(leerArchivo(enXdg()), "[Sistema]\nPuerta=XDG\n");
}

// For programs run unattended: the variable names the file ahead of every
// other rule, for the console and the library alike, which both ask here.
TEST_F(Ubicacion, LaVariableFISCALVE32_INIGanaATodasLasReglas) {
    VariableEntorno windir("WINDIR", (dir_.ruta() + "windows").c_str());
    escribirArchivo(alLado(), "[Sistema]\nPuerta=AL LADO\n");
    const std::string elegido = dir_.ruta() + "elegido/mi configuración.ini";
    {
        VariableEntorno variable("FISCALVE32_INI", elegido.c_str());
        EXPECT_EQ(RutaArchivoIni(), elegido);
        // The chosen file does not exist yet, so the default comes back; the write then creates it
        // and its directory.
        EXPECT_EQ(ini::readString(RutaArchivoIni(), "Sistema", "Puerta", "<def>"), "<def>");
        ini::writeString(RutaArchivoIni(), "Sistema", "Puerta", "USB");
        EXPECT_EQ(leerArchivo(elegido), "[Sistema]\nPuerta=USB\n");
        // Without a Path key the library directory is the chosen file's own directory.
        EXPECT_EQ(DirectorioArchivosLibreria(), dir_.ruta() + "elegido/");
    }
    VariableEntorno vacia("FISCALVE32_INI", "");
    // Once the variable is empty, the file beside the executable wins again, unchanged by the
    // earlier write.
    EXPECT_EQ(RutaArchivoIni(), alLado());
    EXPECT_EQ(leerArchivo(alLado()), "[Sistema]\nPuerta=AL LADO\n");
}

TEST_F(Ubicacion, UnDirectorioConEseNombreNoCuenta) {
    // Only a regular file counts; a directory with that name is passed over.
    std::filesystem::create_directories(alLado());
    EXPECT_EQ(RutaArchivoIni(), enXdg());
}

TEST_F(Ubicacion, UnArchivoPuestoAlLadoSeUsaDesdeElSiguienteUso) {
    EXPECT_EQ(RutaArchivoIni(), enXdg());
    escribirArchivo(alLado(), "[Sistema]\n");
    EXPECT_EQ(RutaArchivoIni(), alLado());
    std::filesystem::remove(alLado());
    EXPECT_EQ(RutaArchivoIni(), enXdg());
}

TEST_F(Ubicacion, LaPrimeraEscrituraCreaElDirectorioXdg) {
    // The first write has to create the xdg directory and its fiscalve32 subdirectory.
    ASSERT_FALSE(std::filesystem::exists(dir_.ruta() + "xdg"));
    ini::writeString(RutaArchivoIni(), "Sistema", "Log", "1");
    EXPECT_EQ(leerArchivo(enXdg()), "[Sistema]\nLog=1\n");
}

TEST(DirectorioEjecutable, EsElDirectorioDelBinarioEnEjecucion) {
    const std::string dir = DirectorioEjecutable();
    ASSERT_TRUE(dir.ends_with('/'));
    // Both sides are canonicalised so symlinks in either path cannot break the comparison.
    EXPECT_EQ(std::filesystem::canonical(dir), std::filesystem::canonical("/proc/self/exe").parent_path());
}

struct CasoDirectorio {
    const char* nombre;
    std::optional<std::string> path;  // the value of "Path"; nothing for no file at all
    std::string esperado;             // "<ini>/" stands for the configuration file's directory
};
void PrintTo(const CasoDirectorio& caso, std::ostream* os) {
    *os << caso.nombre;
}

// The cases show surrounding blanks are trimmed, exactly one trailing slash is kept, and relative
// paths hang from the ini's directory.
const CasoDirectorio kCasosDirectorio[] = {
    {"sinArchivo", std::nullopt, "<ini>/"},
    {"vacio", "", "<ini>/"},
    {"absoluto", "/var/impresora", "/var/impresora/"},
    {"absolutoConBarra", "/var/impresora/", "/var/impresora/"},
    {"conBlancos", "  /var/mi impresora  ", "/var/mi impresora/"},
    {"relativo", "datos/impresora", "<ini>/datos/impresora/"},
    {"windows", "C:\\log_fiscalve", "C:\\log_fiscalve/"},
    {"windows1252", "/var/impresi\xF3n", "/var/impresi\xC3\xB3n/"},
};

class DirectorioLibreria : public Ubicacion, public ::testing::WithParamInterface<CasoDirectorio> {};

TEST_P(DirectorioLibreria, SigueLaClavePath) {
    // The empty file exists so writeString has a target; sinArchivo removes it, leaving the XDG
    // location in effect.
    escribirArchivo(alLado(), "");
    if (GetParam().path)
        ini::writeString(alLado(), "Sistema", "Path", *GetParam().path);
    else
        std::filesystem::remove(alLado());
    std::string esperado = GetParam().esperado;
    if (esperado.starts_with("<ini>/"))
        esperado = (GetParam().path ? ejecutable() : dir_.ruta() + "xdg/fiscalve32/") + esperado.substr(6);
    EXPECT_EQ(DirectorioArchivosLibreria(), esperado);
}

INSTANTIATE_TEST_SUITE_P(Ini, DirectorioLibreria, ::testing::ValuesIn(kCasosDirectorio),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// A file saved as UTF-8 by a Linux editor names directories that Windows-1252
// cannot spell; they reach the file system whole.
TEST_F(Ubicacion, UnPathEnUtf8LlegaEntero) {
    escribirArchivo(alLado(), "[Sistema]\nPath=/home/jos\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC\n");
    // Valid multi-byte sequences come back byte for byte, with only the trailing slash added.
    EXPECT_EQ(DirectorioArchivosLibreria(), "/home/jos\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC/");
}

}  // namespace
