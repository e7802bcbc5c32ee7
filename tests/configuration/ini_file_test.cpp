#include "common/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "common/test_hooks.h"
#include "tests/common/temp_dir.h"

namespace {

struct CasoLectura {
    const char* nombre;
    std::string contenido;
    const char* seccion;
    const char* clave;
    std::string esperado;
};
void PrintTo(const CasoLectura& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Every case reads with the default "<def>", so a missing key shows.
const CasoLectura kCasosLectura[] = {
    {"simple", "[Sistema]\nPuerta=COM1\n", "Sistema", "Puerta", "COM1"},
    {"mayusculas", "[SISTEMA]\npuerta=COM1\n", "sistema", "PUERTA", "COM1"},
    {"blancos", "[ Sistema ]\n  Puerta \t=  COM1 \t\n", "Sistema", "Puerta", "COM1"},
    {"comillasDobles", "[Sistema]\nPuerta=\" COM1 \"\n", "Sistema", "Puerta", " COM1 "},
    {"comillasSimples", "[Sistema]\nPuerta= 'COM1' \n", "Sistema", "Puerta", "COM1"},
    {"unSoloParDeComillas", "[Sistema]\nPuerta=\"\"COM1\"\"\n", "Sistema", "Puerta", "\"COM1\""},
    {"comillasSinPareja", "[Sistema]\nPuerta=\"COM1'\n", "Sistema", "Puerta", "\"COM1'"},
    {"comillaSola", "[Sistema]\nPuerta=\"\n", "Sistema", "Puerta", "\""},
    {"crlf", "[Sistema]\r\nPuerta=COM1\r\n", "Sistema", "Puerta", "COM1"},
    {"ultimaLineaSinSalto", "[Sistema]\r\nPuerta=COM1", "Sistema", "Puerta", "COM1"},
    {"valorVacioNoEsDefecto", "[Sistema]\nPuerta=\n", "Sistema", "Puerta", ""},
    {"igualEnElValor", "[Sistema]\nPath=a=b\n", "Sistema", "Path", "a=b"},
    {"bytesWindows1252", "[Sistema]\nPais=Per\xFA\n", "Sistema", "Pais", "Per\xFA"},
    {"primeraClaveGana", "[Sistema]\nPuerta=COM1\nPUERTA=COM2\n", "Sistema", "Puerta", "COM1"},
    {"primeraSeccionGana", "[Sistema]\nPuerta=COM1\n[Sistema]\nPuerta=COM2\n", "Sistema", "Puerta", "COM1"},
    {"claveDeOtraSeccion", "[Otra]\nPuerta=COM1\n[Sistema]\nPais=VE\n", "Sistema", "Puerta", "<def>"},
    {"claveFalta", "[Sistema]\nPais=VE\n", "Sistema", "Puerta", "<def>"},
    {"seccionFalta", "[Otra]\nPuerta=COM1\n", "Sistema", "Puerta", "<def>"},
    {"comentarioNoEsClave", "[Sistema]\n;Puerta=COM1\n", "Sistema", "Puerta", "<def>"},
    {"lineaSinIgual", "[Sistema]\nPuerta\n", "Sistema", "Puerta", "<def>"},
    {"archivoVacio", "", "Sistema", "Puerta", "<def>"},
    {"marcaDeOrden", "\xEF\xBB\xBF[Sistema]\nPuerta=COM1\n", "Sistema", "Puerta", "COM1"},
    {"seccionParecida", "[Sistema2]\nPuerta=COM1\n", "Sistema", "Puerta", "<def>"},
};

class Lectura : public ::testing::TestWithParam<CasoLectura> {};

TEST_P(Lectura, LeeComoLasFuncionesDePerfil) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    escribirArchivo(ruta, GetParam().contenido);
    EXPECT_EQ(ini::readString(ruta, GetParam().seccion, GetParam().clave, "<def>"), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Ini, Lectura, ::testing::ValuesIn(kCasosLectura),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(IniLectura, ArchivoQueFaltaODirectorioDanElDefecto) {
    DirectorioTemporal dir;
    EXPECT_EQ(ini::readString(dir.ruta() + "no-existe.ini", "Sistema", "Puerta", "d"), "d");
    EXPECT_EQ(ini::readString(dir.ruta() + "no/existe.ini", "Sistema", "Puerta"), "");
    std::filesystem::create_directory(dir.ruta() + "carpeta.ini");
    EXPECT_EQ(ini::readString(dir.ruta() + "carpeta.ini", "Sistema", "Puerta", "d"), "d");
}

struct CasoEscritura {
    const char* nombre;
    std::string antes;
    const char* clave;
    std::string valor;
    std::string despues;
};
void PrintTo(const CasoEscritura& caso, std::ostream* os) {
    *os << caso.nombre;
}

// All writes go to section "Sistema".
const CasoEscritura kCasosEscritura[] = {
    {"reemplazaConservandoTodoLoDemasCrlf",
     "; comentario\r\n[Otra]\r\nPuerta=X\r\n\r\n[Sistema]\r\nDesconocida=z\r\nPuerta=COM1\r\nPais=VE\r\n", "Puerta",
     "USB", "; comentario\r\n[Otra]\r\nPuerta=X\r\n\r\n[Sistema]\r\nDesconocida=z\r\nPuerta=USB\r\nPais=VE\r\n"},
    {"reemplazaConservandoTodoLoDemasLf", "[Sistema]\nPuerta=COM1\n; fin\n[Emulador]\nSerial=1\n", "Puerta", "USB",
     "[Sistema]\nPuerta=USB\n; fin\n[Emulador]\nSerial=1\n"},
    {"ultimaLineaSinSaltoSigueSinSalto", "[Sistema]\r\nPuerta=COM1", "Puerta", "USB", "[Sistema]\r\nPuerta=USB"},
    {"conservaNombreSangriaYBlancos", "[SISTEMA]\n  PUERTA = COM1\n", "Puerta", "USB", "[SISTEMA]\n  PUERTA = USB\n"},
    {"soloLaPrimeraCoincidencia", "[Sistema]\nPuerta=A\nPuerta=B\n", "Puerta", "USB",
     "[Sistema]\nPuerta=USB\nPuerta=B\n"},
    {"valorConBlancosComoSeEscribio", "[Sistema]\nPuerta=COM1\n", "Puerta", " COM2 ", "[Sistema]\nPuerta= COM2 \n"},
    {"valorVacio", "[Sistema]\nPuerta=COM1\n", "Puerta", "", "[Sistema]\nPuerta=\n"},
    {"valorWindows1252", "[Sistema]\nPais=VE\n", "Pais", "Per\xFA", "[Sistema]\nPais=Per\xFA\n"},
    {"saltoDentroDelValorNoCreaLineas", "[Sistema]\nPath=a\n", "Path", "x\r\n[Otra]\nY=1",
     "[Sistema]\nPath=x  [Otra] Y=1\n"},
    {"claveNuevaTrasLaUltimaClave", "[Sistema]\nPuerta=COM1\n\n; del emulador\n[Emulador]\nSerial=1\n", "Pais", "VE",
     "[Sistema]\nPuerta=COM1\nPais=VE\n\n; del emulador\n[Emulador]\nSerial=1\n"},
    {"claveNuevaEnSeccionSinClaves", "[Sistema]\r\n; nada\r\n[Emulador]\r\n", "Pais", "VE",
     "[Sistema]\r\nPais=VE\r\n; nada\r\n[Emulador]\r\n"},
    {"claveNuevaAlFinalSinSalto", "[Sistema]\r\nPuerta=COM1", "Pais", "VE", "[Sistema]\r\nPuerta=COM1\r\nPais=VE"},
    {"claveSoloEnOtraSeccion", "[Otra]\nPais=X\n[Sistema]\nPuerta=1\n", "Pais", "VE",
     "[Otra]\nPais=X\n[Sistema]\nPuerta=1\nPais=VE\n"},
    {"seccionNuevaAlFinalCrlf", "[Otra]\r\nX=1\r\n", "Pais", "VE", "[Otra]\r\nX=1\r\n\r\n[Sistema]\r\nPais=VE\r\n"},
    {"seccionNuevaTrasLineaEnBlanco", "[Otra]\nX=1\n\n", "Pais", "VE", "[Otra]\nX=1\n\n[Sistema]\nPais=VE\n"},
    {"seccionNuevaTrasUltimaLineaSinSalto", "[Otra]\nX=1", "Pais", "VE", "[Otra]\nX=1\n\n[Sistema]\nPais=VE\n"},
    {"archivoVacio", "", "Pais", "VE", "[Sistema]\nPais=VE\n"},
};

class Escritura : public ::testing::TestWithParam<CasoEscritura> {};

TEST_P(Escritura, CambiaSoloLaClave) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    escribirArchivo(ruta, GetParam().antes);
    ini::writeString(ruta, "Sistema", GetParam().clave, GetParam().valor);
    EXPECT_EQ(leerArchivo(ruta), GetParam().despues);
}

INSTANTIATE_TEST_SUITE_P(Ini, Escritura, ::testing::ValuesIn(kCasosEscritura),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(IniEscritura, LoEscritoSeLeeIgual) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    for (const std::string valor : {"COM1", "", "Per\xFA", "a=b", "\"citado\""}) {
        ini::writeString(ruta, "Sistema", "Pais", valor);
        EXPECT_EQ(ini::readString(ruta, "Sistema", "Pais", "<def>"), valor == "\"citado\"" ? "citado" : valor);
    }
}

TEST(IniEscritura, CreaElArchivoYSusDirectorios) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "xdg/fiscalve32/FISCALVE32.ini";
    ini::writeString(ruta, "Sistema", "Puerta", "COM1");
    ini::writeString(ruta, "Sistema", "Log", "1");
    EXPECT_EQ(leerArchivo(ruta), "[Sistema]\nPuerta=COM1\nLog=1\n");
    // Nothing but the file is left in its directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.ruta() + "xdg/fiscalve32"), {}), 1);
}

TEST(IniEscritura, ConservaLosPermisosDelArchivo) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    escribirArchivo(ruta, "[Sistema]\nPuerta=COM1\n");
    ::chmod(ruta.c_str(), 0640);
    ini::writeString(ruta, "Sistema", "Puerta", "USB");
    struct stat st {};
    ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(IniEscritura, AtraviesaUnEnlaceSimbolico) {
    DirectorioTemporal dir;
    const std::string real = dir.ruta() + "real.ini";
    const std::string enlace = dir.ruta() + "FISCALVE32.ini";
    escribirArchivo(real, "[Sistema]\nPuerta=COM1\n");
    std::filesystem::create_symlink(real, enlace);
    ini::writeString(enlace, "Sistema", "Puerta", "USB");
    EXPECT_TRUE(std::filesystem::is_symlink(enlace));
    EXPECT_EQ(leerArchivo(real), "[Sistema]\nPuerta=USB\n");
}

void esperarErrorDeEscritura(const std::string& ruta, const std::string& rutaEnElMensaje) {
    try {
        ini::writeString(ruta, "Sistema", "Puerta", "USB");
        ADD_FAILURE() << "se esperaba WriteError para " << ruta;
    } catch (const ini::WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + rutaEnElMensaje);
    }
}

TEST(IniEscritura, ArchivoDeSoloLecturaSeRechaza) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    escribirArchivo(ruta, "[Sistema]\nPuerta=COM1\n");
    ::chmod(ruta.c_str(), 0444);
    esperarErrorDeEscritura(ruta, ruta);
    EXPECT_EQ(leerArchivo(ruta), "[Sistema]\nPuerta=COM1\n");
}

TEST(IniEscritura, DirectorioDeSoloLecturaSeRechaza) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "ro/FISCALVE32.ini";
    escribirArchivo(ruta, "[Sistema]\nPuerta=COM1\n");
    ::chmod((dir.ruta() + "ro").c_str(), 0555);
    esperarErrorDeEscritura(ruta, ruta);
    EXPECT_EQ(leerArchivo(ruta), "[Sistema]\nPuerta=COM1\n");
}

TEST(IniEscritura, RutaImposibleSeRechazaConLaRutaCompleta) {
    DirectorioTemporal dir;
    escribirArchivo(dir.ruta() + "archivo", "x");
    esperarErrorDeEscritura(dir.ruta() + "archivo/FISCALVE32.ini", dir.ruta() + "archivo/FISCALVE32.ini");
    std::filesystem::create_directory(dir.ruta() + "FISCALVE32.ini");
    esperarErrorDeEscritura(dir.ruta() + "FISCALVE32.ini", dir.ruta() + "FISCALVE32.ini");

    // A relative path is named in full.
    const auto antes = std::filesystem::current_path();
    std::filesystem::current_path(dir.ruta());
    esperarErrorDeEscritura("archivo/FISCALVE32.ini", dir.ruta() + "archivo/FISCALVE32.ini");
    std::filesystem::current_path(antes);
}

// Runs one write in a child process that dies the instant before the rename.
TEST(IniEscritura, CaidaAntesDeRenombrarDejaElArchivoAnteriorEntero) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    const std::string original = "; comentario\r\n[Sistema]\r\nPuerta=COM1\r\nLog=1";
    escribirArchivo(ruta, original);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ini::pruebas::fijarAntesDeRenombrar([](const std::string&) { ::raise(SIGKILL); });
        ini::writeString(ruta, "Sistema", "Puerta", "USB");
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(leerArchivo(ruta), original);
    EXPECT_EQ(ini::readString(ruta, "Sistema", "Puerta"), "COM1");
    // The next write still succeeds beside the stale temporary file.
    ini::writeString(ruta, "Sistema", "Puerta", "USB");
    EXPECT_EQ(ini::readString(ruta, "Sistema", "Puerta"), "USB");
}

// A writer killed at random instants: the file is always one whole version.
TEST(IniEscritura, MatarAlEscritorNuncaDejaMedioArchivo) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    const std::string relleno(20000, 'x');
    const std::string versionA = "[Sistema]\nPuerta=A\n[Relleno]\nR=" + relleno + "\n";
    const std::string versionB = "[Sistema]\nPuerta=B\n[Relleno]\nR=" + relleno + "\n";
    escribirArchivo(ruta, versionA);
    std::mt19937 azar(12345);
    for (int vuelta = 0; vuelta < 25; ++vuelta) {
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            for (int i = 0; i < 100000; ++i) ini::writeString(ruta, "Sistema", "Puerta", i % 2 ? "A" : "B");
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(azar));
        ::kill(hijo, SIGKILL);
        ::waitpid(hijo, nullptr, 0);
        const auto ahora = leerArchivo(ruta);
        ASSERT_TRUE(ahora == versionA || ahora == versionB) << "vuelta " << vuelta;
    }
}

}  // namespace
