/*
 * Tests the INI reader and writer from ini_file.h against real files. readString must resolve
 * sections, keys, blanks, quotes, line endings and UTF-16, UTF-8 and Windows-1252 text.
 * writeString must change one key and keep every other byte, the line ending and the file's
 * encoding. Further tests cover created directories, kept permissions, symbolic links, names that
 * would inject lines, error texts, FIFOs and read-only places under an unprivileged child, writers
 * killed mid-write, two writers at once, and a reader waiting on the .lock file that writers
 * share. Each test works inside its own DirectorioTemporal, and the process tests report back
 * through exit statuses and pipes.
 */
#include "common/ini_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

#include "common/test_hooks.h"
#include "tests/common/temp_dir.h"

namespace {

// A file as Windows' own profile functions write it: UTF-16 with its mark.
std::string utf16(std::u16string_view texto, bool grande) {
    // Starts with the byte order mark, then emits each code unit as two bytes, high first when
    // grande and low first otherwise: u'A' gives 00 41 big-endian and 41 00 little-endian.
    // Characters beyond one unit arrive as two surrogate units and pass through unchanged.
    std::string bytes = grande ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : texto) {
        // Casting to char keeps the low eight bits, so each half fits one byte.
        const char alta = static_cast<char>(u >> 8);
        const char baja = static_cast<char>(u & 0xFF);
        bytes += grande ? alta : baja;
        bytes += grande ? baja : alta;
    }
    return bytes;
}
std::string utf16LE(std::u16string_view texto) {
    return utf16(texto, false);
}
std::string utf16BE(std::u16string_view texto) {
    return utf16(texto, true);
}

struct CasoLectura {
    // Shown in test names and failure output through PrintTo.
    const char* nombre;
    std::string contenido;
    const char* seccion;
    const char* clave;
    // Bytes readString must return; a missing key shows up as <def>.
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
    {"soloCr", "[Sistema]\rPais=VE\rPuerta=COM1", "Sistema", "Puerta", "COM1"},
    {"soloCrOtraSeccion", "[Otra]\rPuerta=COM2\r[Sistema]\rPuerta=COM1\r", "Sistema", "Puerta", "COM1"},
    {"utf16LE", utf16LE(u"; configuración\r\n[Sistema]\r\nPais=Perú\r\n"), "Sistema", "Pais", "Per\xFA"},
    {"utf16BE", utf16BE(u"[Sistema]\r\nPuerta=COM1\r\n"), "Sistema", "Puerta", "COM1"},
    {"utf16FueraDeWindows1252", utf16LE(u"[Sistema]\r\nPais=日本\r\n"), "Sistema", "Pais", "??"},
    {"utf8ConMarca", "\xEF\xBB\xBF[Sistema]\nPath=/home/jos\xC3\xA9\n", "Sistema", "Path", "/home/jos\xE9"},
    {"utf8SinMarca", "[Sistema]\nPath=/home/jos\xC3\xA9\n", "Sistema", "Path", "/home/jos\xE9"},
    // One sequence that is not UTF-8 makes the whole file Windows-1252.
    {"mezclaEsWindows1252", "[Sistema]\nPath=/home/jos\xC3\xA9\nPais=Per\xFA\n", "Sistema", "Path",
     "/home/jos\xC3\xA9"},
};

// Each instance reads its own file once.
class Lectura : public ::testing::TestWithParam<CasoLectura> {};

TEST_P(Lectura, LeeComoLasFuncionesDePerfil) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    escribirArchivo(ruta, GetParam().contenido);
    // Notable outcomes: an empty value returns "" rather than the default; one matching pair of
    // quotes is stripped after trimming, mismatched ones are kept; the first key and section of a
    // name win; UTF-16 and UTF-8 values come back as Windows-1252 bytes, with ? for each character
    // it lacks.
    EXPECT_EQ(ini::readString(ruta, GetParam().seccion, GetParam().clave, "<def>"), GetParam().esperado);
}

// Names each instance after its case's nombre.
INSTANTIATE_TEST_SUITE_P(Ini, Lectura, ::testing::ValuesIn(kCasosLectura),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// Paths must not lose a character that Windows-1252 lacks.
TEST(IniLectura, EnUtf8NoSePierdeNingunCaracter) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    const std::pair<std::string, std::string> casos[] = {
        {"[Sistema]\nPath=/home/jos\xE9\n", "/home/jos\xC3\xA9"},
        {"[Sistema]\nPath=/srv/\xE6\x97\xA5\xE6\x9C\xAC\n", "/srv/\xE6\x97\xA5\xE6\x9C\xAC"},
        {utf16LE(u"[Sistema]\r\nPath=/srv/日本\r\n"), "/srv/\xE6\x97\xA5\xE6\x9C\xAC"},
        {utf16BE(u"[Sistema]\r\nPath=/srv/😀\r\n"), "/srv/\xF0\x9F\x98\x80"},
    };
    for (const auto& [contenido, esperado] : casos) {
        escribirArchivo(ruta, contenido);
        // leer takes one snapshot; readUtf8 returns values in UTF-8 whatever the file's encoding.
        // A Windows-1252 byte is widened to its UTF-8 form, and UTF-16, including a surrogate
        // pair, is converted without the ? readString would give.
        const ini::Instantanea leido = ini::leer(ruta);
        // Leido marks a snapshot taken from a regular file.
        EXPECT_EQ(leido.estado(), ini::Estado::Leido);
        EXPECT_EQ(leido.readUtf8("Sistema", "Path", "<def>"), esperado);
    }
}

// A missing file, a missing directory and a directory named like the file all give the default,
// which is "" when none is passed.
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
    // Bytes handed to writeString as the file's Windows-1252 form.
    std::string valor;
    // The whole file expected after the write.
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
    {"soloCrReemplaza", "[Sistema]\rPuerta=COM1\rLog=1", "Puerta", "USB", "[Sistema]\rPuerta=USB\rLog=1"},
    {"soloCrClaveNueva", "[Sistema]\rPuerta=COM1\r\r[Otra]\rX=1\r", "Pais", "VE",
     "[Sistema]\rPuerta=COM1\rPais=VE\r\r[Otra]\rX=1\r"},
    {"soloCrSeccionNueva", "[Otra]\rX=1", "Pais", "VE", "[Otra]\rX=1\r\r[Sistema]\rPais=VE\r"},
    {"utf16LEClaveNueva", utf16LE(u"[Sistema]\r\nPuerta=COM1\r\n"), "Pais", "Per\xFA",
     utf16LE(u"[Sistema]\r\nPuerta=COM1\r\nPais=Perú\r\n")},
    {"utf16BEReemplaza", utf16BE(u"; ñandú\r\n[Sistema]\r\nPuerta=COM1\r\nLog=1"), "Puerta", "USB",
     utf16BE(u"; ñandú\r\n[Sistema]\r\nPuerta=USB\r\nLog=1")},
    {"utf16SeccionNuevaConservaLoDemas", utf16LE(u"[Otra]\r\nX=日本😀\r\n"), "Pais", "\x80",
     utf16LE(u"[Otra]\r\nX=日本😀\r\n\r\n[Sistema]\r\nPais=€\r\n")},
    {"utf8ConMarcaSigueEnUtf8", "\xEF\xBB\xBF[Sistema]\nPais=VE\n", "Pais", "Per\xFA",
     "\xEF\xBB\xBF[Sistema]\nPais=Per\xC3\xBA\n"},
    {"utf8SinMarcaSigueEnUtf8", "[Sistema]\nPath=/home/jos\xC3\xA9\nPais=VE\n", "Pais", "Per\xFA",
     "[Sistema]\nPath=/home/jos\xC3\xA9\nPais=Per\xC3\xBA\n"},
    {"windows1252SigueEnWindows1252", "[Sistema]\nPath=/home/jos\xE9\nPais=VE\n", "Pais", "Per\xFA",
     "[Sistema]\nPath=/home/jos\xE9\nPais=Per\xFA\n"},
    // Bytes that would read back as UTF-8 ("Ã©" as "é"): written as Windows writes a Unicode file.
    {"windows1252QueSeLeeriaComoUtf8PasaAUtf16", "[Sistema]\r\nPuerta=COM1\r\n", "Pais", "Caf\xC3\xA9",
     utf16LE(u"[Sistema]\r\nPuerta=COM1\r\nPais=CafÃ©\r\n")},
};

class Escritura : public ::testing::TestWithParam<CasoEscritura> {};

// Notable rules: CR and LF inside a value each become a space, so no line is made; a new key goes
// after the section's last key, before blank lines and comments; a new section follows a blank
// line and uses the file's ending; a value that would read back differently moves a Windows-1252
// file to UTF-16LE.
TEST_P(Escritura, CambiaSoloLaClave) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    escribirArchivo(ruta, GetParam().antes);
    ini::writeString(ruta, "Sistema", GetParam().clave, GetParam().valor);
    EXPECT_EQ(leerArchivo(ruta), GetParam().despues);
}

// Names each instance after its case's nombre.
INSTANTIATE_TEST_SUITE_P(Ini, Escritura, ::testing::ValuesIn(kCasosEscritura),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// Every value must read back unchanged except "citado", whose quotes the reader strips.
TEST(IniEscritura, LoEscritoSeLeeIgual) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    // The last value holds bytes that a Windows-1252 file would read back as UTF-8; the writer's
    // change of encoding keeps it unchanged too.
    for (const std::string valor : {"COM1", "", "Per\xFA", "a=b", "\"citado\"", "Caf\xC3\xA9"}) {
        ini::writeString(ruta, "Sistema", "Pais", valor);
        EXPECT_EQ(ini::readString(ruta, "Sistema", "Pais", "<def>"), valor == "\"citado\"" ? "citado" : valor);
    }
}

TEST(IniEscritura, CreaElArchivoYSusDirectorios) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "xdg/fiscalve32/FISCALVE32.ini";
    // The first write creates xdg/fiscalve32/ and the file with LF lines; the second adds Log
    // after Puerta.
    ini::writeString(ruta, "Sistema", "Puerta", "COM1");
    ini::writeString(ruta, "Sistema", "Log", "1");
    EXPECT_EQ(leerArchivo(ruta), "[Sistema]\nPuerta=COM1\nLog=1\n");
    // Nothing but the file and the lock that writers share is left beside it.
    std::vector<std::string> nombres;
    for (const auto& e : std::filesystem::directory_iterator(dir.ruta() + "xdg/fiscalve32"))
        nombres.push_back(e.path().filename().string());
    std::sort(nombres.begin(), nombres.end());
    // The temporary file used for the write must be gone, and the lock file must stay.
    EXPECT_EQ(nombres, (std::vector<std::string>{"FISCALVE32.ini", "FISCALVE32.ini.lock"}));
}

TEST(IniEscritura, ConservaLosPermisosDelArchivo) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    escribirArchivo(ruta, "[Sistema]\nPuerta=COM1\n");
    ::chmod(ruta.c_str(), 0640);
    ini::writeString(ruta, "Sistema", "Puerta", "USB");
    struct stat st {};
    ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
    // Only permission bits are compared: the rewrite keeps 0640 instead of a new file's default
    // mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(IniEscritura, AtraviesaUnEnlaceSimbolico) {
    DirectorioTemporal dir;
    const std::string real = dir.ruta() + "real.ini";
    const std::string enlace = dir.ruta() + "FISCALVE32.ini";
    escribirArchivo(real, "[Sistema]\nPuerta=COM1\n");
    std::filesystem::create_symlink(real, enlace);
    ini::writeString(enlace, "Sistema", "Puerta", "USB");
    // The link itself stays a link while its target receives the change.
    EXPECT_TRUE(std::filesystem::is_symlink(enlace));
    EXPECT_EQ(leerArchivo(real), "[Sistema]\nPuerta=USB\n");
}

// A name that would make lines of its own (a key "Tapa=0\n[Sistema]\nEmulMFD"
// adds a section and a key nobody named) is refused for section and key
// alike, and the file is left as it was.
TEST(IniEscritura, NombresQueHarianLineasSeRechazanSinTocarElArchivo) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    const std::string antes = "[Sistema]\nEmulMFD=1\n[Emulador]\nTapa=1\n";
    escribirArchivo(ruta, antes);
    // The last name, six bytes built with string_view, holds a NUL in the middle.
    const std::string_view malos[] = {
        "Tapa=0\n[Sistema]\nEmulMFD",  "Tapa\r", "Tapa\n", "a=b", "[Sistema]", "Sistema]", "[",
        std::string_view("Tapa\0x", 6)};
    for (const std::string_view malo : malos) {
        EXPECT_THROW(ini::writeString(ruta, "Emulador", malo, "0"), ConsoleError) << malo;
        EXPECT_THROW(ini::writeString(ruta, malo, "Tapa", "0"), ConsoleError) << malo;
    }
    // None of the refused calls changed a byte.
    EXPECT_EQ(leerArchivo(ruta), antes);
    // The names the console writes, and any other plain name, go through.
    for (const std::string_view bueno : {"Tapa", "Emul MFD", "Cliché1", "clave;con;puntos"})
        EXPECT_NO_THROW(ini::writeString(ruta, "Emulador", bueno, "0")) << bueno;
    // None of the accepted writes touched Sistema's EmulMFD.
    EXPECT_EQ(ini::readString(ruta, "Sistema", "EmulMFD"), "1");
}

// Expects writeString to throw ini::WriteError whose text names rutaEnElMensaje; a write that
// returns normally is recorded as a failure.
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
    // The message names the path as given, and the file keeps its content.
    esperarErrorDeEscritura(ruta, ruta);
    EXPECT_EQ(leerArchivo(ruta), "[Sistema]\nPuerta=COM1\n");
}

TEST(IniEscritura, RutaImposibleSeRechazaConLaRutaCompleta) {
    DirectorioTemporal dir;
    escribirArchivo(dir.ruta() + "archivo", "x");
    // A regular file where a directory is needed, then a directory where the file should be: both
    // fail with the path in the message.
    esperarErrorDeEscritura(dir.ruta() + "archivo/FISCALVE32.ini", dir.ruta() + "archivo/FISCALVE32.ini");
    std::filesystem::create_directory(dir.ruta() + "FISCALVE32.ini");
    esperarErrorDeEscritura(dir.ruta() + "FISCALVE32.ini", dir.ruta() + "FISCALVE32.ini");

    // A relative path is named in full.
    const auto antes = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back right after the check.
    std::filesystem::current_path(dir.ruta());
    // A relative path is reported resolved against the working directory.
    esperarErrorDeEscritura("archivo/FISCALVE32.ini", dir.ruta() + "archivo/FISCALVE32.ini");
    std::filesystem::current_path(antes);
}

// Runs one write in a child process that dies the instant before the rename.
TEST(IniEscritura, CaidaAntesDeRenombrarDejaElArchivoAnteriorEntero) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    const std::string original = "; comentario\r\n[Sistema]\r\nPuerta=COM1\r\nLog=1";
    escribirArchivo(ruta, original);
    // The write runs in a child so the crash cannot take the test process with it.
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        // The hook runs just before the rename and kills the child with SIGKILL, leaving the
        // temporary file behind.
        ini::pruebas::fijarAntesDeRenombrar([](const std::string&) { ::raise(SIGKILL); });
        ini::writeString(ruta, "Sistema", "Puerta", "USB");
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    // The child must have died by the signal, not reached _exit.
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
    // 20000 characters of padding make each write long enough for a kill to land partway through
    // it.
    const std::string relleno(20000, 'x');
    const std::string versionA = "[Sistema]\nPuerta=A\n[Relleno]\nR=" + relleno + "\n";
    const std::string versionB = "[Sistema]\nPuerta=B\n[Relleno]\nR=" + relleno + "\n";
    escribirArchivo(ruta, versionA);
    // A fixed seed gives every run the same sleep times.
    std::mt19937 azar(12345);
    for (int vuelta = 0; vuelta < 25; ++vuelta) {
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            // Alternates between B and A so each completed write changes the file.
            for (int i = 0; i < 100000; ++i) ini::writeString(ruta, "Sistema", "Puerta", i % 2 ? "A" : "B");
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(azar));
        ::kill(hijo, SIGKILL);
        ::waitpid(hijo, nullptr, 0);
        const auto ahora = leerArchivo(ruta);
        // Any mix or truncation of the two versions fails this round.
        ASSERT_TRUE(ahora == versionA || ahora == versionB) << "vuelta " << vuelta;
    }
}

// Runs `operacion` in a child process, as the unprivileged user nobody when
// the test runs as root (root writes through any permission, so read-only
// cases mean nothing to it). The child's exit status carries the result back;
// an alarm ends a child that blocks, so a hang fails instead of stalling.
int enProcesoSinPrivilegios(const std::function<int()>& operacion) {
    const pid_t hijo = ::fork();
    // A fork failure reports -1, a value no child exit status can equal.
    if (hijo < 0) return -1;
    if (hijo == 0) {
        ::alarm(30);
        // setgroups must come before setgid and setuid, since after setuid the process may no
        // longer change them; 65534 is the nobody user and group. Failing to drop privileges exits
        // with 100.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        // 101 stays as the status when operacion throws.
        int resultado = 101;
        try {
            resultado = operacion();
        } catch (...) {
        }
        ::_exit(resultado);
    }
    int estado = 0;
    if (::waitpid(hijo, &estado, 0) != hijo) return -1;
    // A child killed by a signal reports 128 plus its number, so on Linux SIGALRM from the alarm
    // gives 142.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
}

enum class Montaje {
    Normal,
    // A named pipe in place of the file.
    Fifo,
    DirectorioSoloLectura,  // a file bind-mounted or shared on its own
    // The file and its directory are both read-only.
    TodoSoloLectura,
    EnlaceColgante,  // a symbolic link to a file not made yet
};

struct CasoMontaje {
    const char* nombre;
    Montaje montaje;
    const char* leido;    // Puerta before the write, "<def>" for the default
    // After the write, every case also checks that the file still has its kind: a FIFO stays a
    // FIFO, a link stays a link.
    const char* despues;  // the file after writing Puerta=USB; nullptr: refused, the file as it was
};
void PrintTo(const CasoMontaje& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Content written for every case that starts with a regular file.
constexpr const char* kAntes = "[Sistema]\r\nPuerta=COM1\r\n";

// A FIFO reads as missing and is refused; a read-only directory still lets the writable file be
// rewritten in place; a dangling link gets its target created with LF lines.
const CasoMontaje kCasosMontaje[] = {
    {"normal", Montaje::Normal, "COM1", "[Sistema]\r\nPuerta=USB\r\n"},
    {"fifo", Montaje::Fifo, "<def>", nullptr},
    {"directorioSoloLectura", Montaje::DirectorioSoloLectura, "COM1", "[Sistema]\r\nPuerta=USB\r\n"},
    {"todoSoloLectura", Montaje::TodoSoloLectura, "COM1", nullptr},
    {"enlaceColgante", Montaje::EnlaceColgante, "<def>", "[Sistema]\nPuerta=USB\n"},
};

// Exit statuses of the child.
constexpr int kEscrito = 0;
// The write threw WriteError with the expected text.
constexpr int kRechazado = 1;
// Any other mismatch: read value, snapshot state or error text.
constexpr int kLecturaDistinta = 2;

class Montajes : public ::testing::TestWithParam<CasoMontaje> {};

TEST_P(Montajes, LeeYEscribeSinPrivilegiosNiBloquearse) {
    const CasoMontaje& caso = GetParam();
    DirectorioTemporal dir;
    ::chmod(dir.ruta().c_str(), 0755);
    const std::string carpeta = dir.ruta() + "carpeta/";
    const std::string ruta = carpeta + "FISCALVE32.ini";
    std::filesystem::create_directory(carpeta);
    ::chmod(carpeta.c_str(), 0777);
    switch (caso.montaje) {
        case Montaje::Fifo:
            ASSERT_EQ(::mkfifo(ruta.c_str(), 0666), 0);
            break;
        case Montaje::EnlaceColgante:
            std::filesystem::create_symlink("real.ini", ruta);
            break;
        default:
            escribirArchivo(ruta, kAntes);
            ::chmod(ruta.c_str(), caso.montaje == Montaje::TodoSoloLectura ? 0444 : 0666);
    }
    // The directory becomes read-only only after the file inside it was written.
    if (caso.montaje == Montaje::DirectorioSoloLectura || caso.montaje == Montaje::TodoSoloLectura)
        ::chmod(carpeta.c_str(), 0555);
    // lstat records the inode before the write, for the in-place check below.
    struct stat antes {};
    ::lstat(ruta.c_str(), &antes);

    // The child returns one code per outcome, and kLecturaDistinta for anything the case does not
    // expect.
    const int resultado = enProcesoSinPrivilegios([&] {
        if (ini::readString(ruta, "Sistema", "Puerta", "<def>") != caso.leido) return kLecturaDistinta;
        const ini::Estado estado = ini::leer(ruta).estado();
        // Only a FIFO may report NoEsArchivo.
        if ((estado == ini::Estado::NoEsArchivo) != (caso.montaje == Montaje::Fifo)) return kLecturaDistinta;
        try {
            ini::writeString(ruta, "Sistema", "Puerta", "USB");
        } catch (const ini::WriteError& e) {
            return std::string(e.what()) == "Unable to write to " + ruta ? kRechazado : kLecturaDistinta;
        }
        return kEscrito;
    });
    EXPECT_EQ(resultado, caso.despues ? kEscrito : kRechazado);

    struct stat despues {};
    // lstat examines a link or FIFO itself rather than what it points to.
    ASSERT_EQ(::lstat(ruta.c_str(), &despues), 0);
    switch (caso.montaje) {
        case Montaje::Fifo:
            EXPECT_TRUE(S_ISFIFO(despues.st_mode));
            return;
        case Montaje::EnlaceColgante:
            EXPECT_TRUE(S_ISLNK(despues.st_mode));
            EXPECT_EQ(leerArchivo(carpeta + "real.ini"), caso.despues);
            return;
        case Montaje::DirectorioSoloLectura:
            // Rewritten in place: the same file, and nothing left beside it.
            EXPECT_EQ(despues.st_ino, antes.st_ino);
            // Exactly one entry: no lock or temporary file could be created in the read-only
            // directory.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta), {}), 1);
            break;
        default:
            break;
    }
    // A refused write must leave kAntes as it was.
    EXPECT_EQ(leerArchivo(ruta), caso.despues ? caso.despues : kAntes);
}

// Names each instance after its case's nombre.
INSTANTIATE_TEST_SUITE_P(Ini, Montajes, ::testing::ValuesIn(kCasosMontaje),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// Two processes save a key each at the same instant, many times over: each
// save reads the file that the other may be replacing, and neither change may
// be lost.
TEST(IniEscritura, DosEscritoresALaVezNoPierdenNingunCambio) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    escribirArchivo(ruta, "[Sistema]\r\nPuerta=COM1\r\n");
    constexpr int kVueltas = 200;
    int perdidas = 0;
    for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
        // A pipe used as a start gate: each child's read returns only once every write end is
        // closed.
        int salida[2];
        ASSERT_EQ(::pipe(salida), 0);
        pid_t hijos[2];
        for (int i = 0; i < 2; ++i) {
            hijos[i] = ::fork();
            ASSERT_GE(hijos[i], 0);
            if (hijos[i] == 0) {
                ::close(salida[1]);
                char c;
                // Both start when the parent closes its end.
                while (::read(salida[0], &c, 1) < 0 && errno == EINTR) {
                }
                try {
                    // Each child writes its own key with the round number, so a lost update shows
                    // as a key holding an older round.
                    ini::writeString(ruta, "Sistema", i == 0 ? "Uno" : "Dos", std::to_string(vuelta));
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
        }
        ::close(salida[0]);
        ::close(salida[1]);
        for (const pid_t hijo : hijos) {
            int estado = 0;
            ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
            // A child exits 1 when its write threw, which also fails the round.
            ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "vuelta " << vuelta;
        }
        // One snapshot reads both keys from the same file.
        const ini::Instantanea leido = ini::leer(ruta);
        for (const char* clave : {"Uno", "Dos"})
            if (leido.readString("Sistema", clave) != std::to_string(vuelta)) ++perdidas;
    }
    EXPECT_EQ(perdidas, 0) << "de " << 2 * kVueltas << " cambios";
    // Neither writer's rewrite may drop the untouched Puerta.
    EXPECT_EQ(ini::readString(ruta, "Sistema", "Puerta"), "COM1");
}

// A writer that must rewrite the file in place holds the lock while the file
// is half written; a reader waits for it and sees only the whole file.
TEST(IniLectura, ElLectorEsperaAlEscritorQueTieneElCandado) {
    DirectorioTemporal dir;
    const std::string ruta = dir.ruta() + "FISCALVE32.ini";
    // The first write creates the file and the .lock file locked next.
    ini::writeString(ruta, "Sistema", "Puerta", "COM1");
    // flock works on a read-only descriptor, so this takes the lock writers share without write
    // access.
    const int candado = ::open((ruta + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(candado, 0);
    ASSERT_EQ(::flock(candado, LOCK_EX), 0);
    // Half a file on disk while the lock is held.
    escribirArchivo(ruta, "[Sistema]\nPuer");

    int aviso[2];
    ASSERT_EQ(::pipe(aviso), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ::alarm(30);
        // The inherited descriptor shares the parent's lock; it must not keep it.
        ::close(candado);
        ::close(aviso[0]);
        // Tells the parent the child is about to read.
        if (::write(aviso[1], "x", 1) != 1) ::_exit(3);
        ::_exit(ini::readString(ruta, "Sistema", "Puerta", "<def>") == "USB" ? 0 : 1);
    }
    ::close(aviso[1]);
    char c;
    // Waits until the child has started before the sleep.
    ASSERT_EQ(::read(aviso[0], &c, 1), 1);
    ::close(aviso[0]);
    // Gives the reader time to reach the file; with the lock it cannot read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Completes the file; closing the descriptor next releases the lock, so the waiting reader
    // sees USB.
    escribirArchivo(ruta, "[Sistema]\nPuerta=USB\n");
    ::close(candado);

    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    // Exit 0 means the reader saw only the finished file.
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
}

}  // namespace
