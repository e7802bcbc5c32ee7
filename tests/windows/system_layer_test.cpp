// The Windows half of the system layer (common/system/windows.cpp), under
// Wine: what the printer's files rely on there. Built with MinGW, which
// Debian packages no GoogleTest for, so the checks are counted by hand.
//
//   system_layer_test DIRECTORIO   an empty scratch directory (Windows path)
//
// Exits 0 when every check held; prints each one that did not.
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "common/file_stamp.h"
#include "common/ruta_archivo_ini.h"
#include "common/system/system.h"

namespace {

int fallos = 0;

#define COMPRUEBA(condicion)                                                          \
    do {                                                                              \
        if (!(condicion)) {                                                           \
            std::printf("%s:%d: no se cumple: %s\n", __FILE__, __LINE__, #condicion); \
            ++fallos;                                                                 \
        }                                                                             \
    } while (0)

std::string dir;
// "auditoría.mfd" in UTF-8.
constexpr const char* kTilde =
    "auditor\xC3\xAD"
    "a.mfd";

std::string ruta(const std::string& nombre) {
    return dir + "\\" + nombre;
}

bool escribe(const std::string& path, const std::string& texto) {
    const int fd = sys::open(path, sys::kWrite | sys::kCreate | sys::kTruncate);
    if (fd < 0) return false;
    const bool escrito = sys::write(fd, texto.data(), texto.size()) == static_cast<int64_t>(texto.size());
    return sys::close(fd) && escrito;
}

std::string lee(const std::string& path) {
    const int fd = sys::open(path, sys::kRead);
    if (fd < 0) return "(no se abre)";
    std::string texto;
    char buffer[256];
    for (int64_t n; (n = sys::read(fd, buffer, sizeof buffer)) > 0;) texto.append(buffer, static_cast<std::size_t>(n));
    sys::close(fd);
    return texto;
}

std::wstring ancho(const std::string& utf8) {
    std::wstring w(utf8.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(),
                                      static_cast<int>(w.size()));
    w.resize(static_cast<std::size_t>(n));
    return w;
}

// Reads, writes at offsets, appends, cuts: the descriptors of the paper and
// the status file.
void archivos() {
    const std::string a = ruta("papel.txt");
    COMPRUEBA(escribe(a, "uno\ndos\n"));
    const int fd = sys::open(a, sys::kReadWrite);
    COMPRUEBA(fd >= 0);
    COMPRUEBA(sys::writeAt(fd, "DOS", 3, 4) == 3);
    char tres[4] = {};
    COMPRUEBA(sys::readAt(fd, tres, 3, 4) == 3 && std::string(tres, 3) == "DOS");
    COMPRUEBA(sys::readAt(fd, tres, 3, 100) == 0);  // past the end: nothing, no error
    COMPRUEBA(sys::truncate(fd, 4));
    sys::Info info;
    COMPRUEBA(sys::status(fd, info) && info.regular() && info.size == 4);
    COMPRUEBA(sys::sync(fd));
    COMPRUEBA(sys::close(fd));
    COMPRUEBA(lee(a) == "uno\n");

    // Two descriptors appending by turns: every write lands at the end.
    const int x = sys::open(a, sys::kWrite | sys::kAppend);
    const int y = sys::open(a, sys::kWrite | sys::kAppend);
    COMPRUEBA(x >= 0 && y >= 0);
    COMPRUEBA(sys::write(x, "x\n", 2) == 2);
    COMPRUEBA(sys::write(y, "y\n", 2) == 2);
    COMPRUEBA(sys::write(x, "z\n", 2) == 2);
    sys::close(x);
    sys::close(y);
    COMPRUEBA(lee(a) == "uno\nx\ny\nz\n");

    // A new file only where none is.
    COMPRUEBA(sys::open(a, sys::kWrite | sys::kCreate | sys::kExclusive) < 0 && errno == EEXIST);
    COMPRUEBA(sys::open(ruta("no-existe.txt"), sys::kRead) < 0 && errno == ENOENT);
    COMPRUEBA(sys::open(dir, sys::kWrite) < 0 && errno == EISDIR);
    COMPRUEBA(sys::status(dir, info) && info.directory());
}

// Names that Windows would take for a device or a stream open nothing.
void nombres() {
    sys::Info info;
    for (const char* nombre : {"NUL", "nul.txt", "COM1", "con", "LPT9.mfd", "CONOUT$"}) {
        COMPRUEBA(sys::open(ruta(nombre), sys::kWrite | sys::kCreate) < 0);
        COMPRUEBA(sys::status(ruta(nombre), info) && !info.regular());
    }
    COMPRUEBA(sys::open("\\\\.\\COM1", sys::kWrite) < 0);
    COMPRUEBA(sys::open(ruta("rollo.mfd:oculto"), sys::kWrite | sys::kCreate) < 0 && errno == EINVAL);
    COMPRUEBA(sys::open(ruta("Status.txt."), sys::kWrite | sys::kCreate) < 0);
    COMPRUEBA(!sys::status(ruta("rollo.mfd:oculto"), info));

    // UTF-8 here, UTF-16 for Windows: the name on the disk is the same.
    const std::string tilde = ruta(kTilde);
    COMPRUEBA(escribe(tilde, "x"));
    COMPRUEBA(GetFileAttributesW(ancho(dir + "\\" + std::string(kTilde)).c_str()) != INVALID_FILE_ATTRIBUTES);
    bool listado = false;
    for (const std::string& n : sys::listDirectory(dir)) listado = listado || n == kTilde;
    COMPRUEBA(listado);

    COMPRUEBA(sys::isFullPath("C:\\x") && sys::isFullPath("c:/x") && sys::isFullPath("\\\\servidor\\c\\x"));
    COMPRUEBA(!sys::isFullPath("x\\y") && !sys::isFullPath("\\x") && !sys::isFullPath("C:x"));
    COMPRUEBA(sys::samePath("C:\\Impresora\\Papel.txt", "c:/IMPRESORA/papel.TXT"));
    COMPRUEBA(!sys::samePath("C:\\Impresora\\Papel.txt", "C:\\Impresora\\Papel2.txt"));
    COMPRUEBA(sys::isInside("c:/impresora/sub/x.mfd", "C:\\Impresora"));
    COMPRUEBA(sys::isInside("C:\\IMPRESORA", "c:\\impresora\\"));
    COMPRUEBA(sys::isInside("C:\\x", "C:\\"));
    COMPRUEBA(!sys::isInside("C:\\Impresora2\\x", "C:\\Impresora"));
    const std::optional<std::string> real = sys::realPath(dir + "\\.\\");
    COMPRUEBA(real && sys::samePath(*real, sys::realPath(dir).value_or("")));
    COMPRUEBA(real && sys::isInside(sys::realPath(tilde).value_or(""), *real));
}

// A file replaced by a rename is another file; one rewritten in place is the
// same file in another version.
void identidadYReemplazo() {
    const std::string a = ruta("Status.txt"), b = ruta("Status.txt.tmp");
    COMPRUEBA(escribe(a, "uno"));
    const FileStamp antes = stampOf(a);
    COMPRUEBA(antes.exists && antes.inode != 0);
    COMPRUEBA(escribe(a, "uno y dos"));
    const FileStamp reescrito = stampOf(a);
    COMPRUEBA(reescrito.sameFile(antes) && !(reescrito == antes));

    COMPRUEBA(escribe(b, "tres"));
    COMPRUEBA(sys::rename(b, a));
    COMPRUEBA(lee(a) == "tres");
    COMPRUEBA(!stampOf(a).sameFile(antes));

    // Windows replaces no file that a program holds open, whatever it
    // shares: the rename waits for the program to let go...
    const int lector = sys::open(a, sys::kRead);
    const HANDLE ajeno =
        CreateFileW(ancho(a).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    COMPRUEBA(lector >= 0 && ajeno != INVALID_HANDLE_VALUE);
    COMPRUEBA(escribe(b, "cuatro"));
    std::thread suelta([lector, ajeno] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        CloseHandle(ajeno);
        sys::close(lector);
    });
    COMPRUEBA(sys::rename(b, a));
    suelta.join();
    COMPRUEBA(lee(a) == "cuatro");

    // ...for a second at most, and then fails with the file as it was.
    const int tenaz = sys::open(a, sys::kRead);
    COMPRUEBA(escribe(b, "cinco"));
    COMPRUEBA(!sys::rename(b, a) && errno == EACCES);
    sys::close(tenaz);
    COMPRUEBA(lee(a) == "cuatro");
    sys::remove(b);
}

// Locks: one holder at a time, shared among readers, released at close, and
// never in the way of reading or writing the content.
void candados() {
    const std::string a = ruta("FISCALVE32.ini");
    COMPRUEBA(escribe(a, "[Sistema]\n"));
    const int uno = sys::open(a, sys::kReadWrite);
    const int otro = sys::open(a, sys::kReadWrite);
    COMPRUEBA(sys::tryLock(uno, true) == sys::Lock::Taken);
    COMPRUEBA(sys::tryLock(otro, true) == sys::Lock::Busy);
    COMPRUEBA(sys::tryLock(otro, false) == sys::Lock::Busy);
    char buffer[9] = {};
    COMPRUEBA(sys::readAt(otro, buffer, 8, 0) == 8 && std::string(buffer) == "[Sistema");
    COMPRUEBA(sys::writeAt(otro, "[", 1, 0) == 1);
    sys::close(uno);
    COMPRUEBA(sys::tryLock(otro, false) == sys::Lock::Taken);
    const int tercero = sys::open(a, sys::kRead);
    COMPRUEBA(sys::tryLock(tercero, false) == sys::Lock::Taken);
    sys::close(otro);
    sys::close(tercero);

    // A directory is locked through a file in it.
    const int d1 = sys::openDirectoryLock(dir + "\\");
    const int d2 = sys::openDirectoryLock(dir);
    COMPRUEBA(d1 >= 0 && d2 >= 0);
    COMPRUEBA(sys::tryLock(d1, true) == sys::Lock::Taken);
    COMPRUEBA(sys::tryLock(d2, true) == sys::Lock::Busy);
    sys::close(d1);
    COMPRUEBA(sys::tryLock(d2, true) == sys::Lock::Taken);
    sys::close(d2);
}

// The program, not the library, decides where FISCALVE32.ini is; then the
// system directory of the process's width.
void ubicacion() {
    const std::string exe = sys::executablePath();
    COMPRUEBA(exe.size() > 4 && sys::samePath(exe.substr(exe.size() - 4), ".exe"));
    COMPRUEBA(sys::samePath(DirectorioEjecutable(), exe.substr(0, sys::lastSeparator(exe) + 1)));
    SetEnvironmentVariableW(L"FISCALVE32_INI", nullptr);
    SetEnvironmentVariableW(L"WINDIR", L"C:\\windows");
    const std::string junto = DirectorioEjecutable() + "FISCALVE32.ini";
    sys::remove(junto);
    COMPRUEBA(RutaArchivoIni() ==
              (EsWow64() ? "C:\\windows\\SYSWOW64\\FISCALVE32.ini" : "C:\\windows\\SYSTEM32\\FISCALVE32.ini"));
    COMPRUEBA(escribe(junto, "[Sistema]\n"));
    COMPRUEBA(RutaArchivoIni() == junto);
    sys::remove(junto);
    SetEnvironmentVariableW(L"FISCALVE32_INI", ancho(ruta("elegido.ini")).c_str());
    COMPRUEBA(RutaArchivoIni() == ruta("elegido.ini"));
    COMPRUEBA(sys::environment("FISCALVE32_INI") == ruta("elegido.ini"));
    SetEnvironmentVariableW(L"FISCALVE32_INI", nullptr);
    COMPRUEBA(sys::environment("FISCALVE32_INI").empty());
    COMPRUEBA(sizeof(void*) == 8 ? !EsWow64() : true);
}

// The clock of the paper is Windows's own local time, whatever TZ says.
void reloj() {
    const std::time_t ahora = std::time(nullptr);
    SYSTEMTIME local{};
    GetLocalTime(&local);
    const std::tm tm = sys::localTime(ahora);
    const int minutosSistema = local.wHour * 60 + local.wMinute;
    const int minutosNuestros = tm.tm_hour * 60 + tm.tm_min;
    COMPRUEBA(tm.tm_year + 1900 == local.wYear || minutosSistema == 0);
    COMPRUEBA(std::abs(minutosSistema - minutosNuestros) <= 1 || std::abs(minutosSistema - minutosNuestros) >= 1439);
    COMPRUEBA(sys::fromLocalTime(tm) == ahora);
    std::tm manana = tm;
    manana.tm_mday += 1;  // carried over as mktime() does
    COMPRUEBA(sys::fromLocalTime(manana) - ahora >= 23 * 3600 && sys::fromLocalTime(manana) - ahora <= 25 * 3600);
    const std::tm utc = sys::utcTime(0);
    COMPRUEBA(utc.tm_year == 70 && utc.tm_mon == 0 && utc.tm_mday == 1 && utc.tm_wday == 4 && utc.tm_hour == 0);
    const std::tm bisiesto = sys::utcTime(951782400);  // 2000-02-29
    COMPRUEBA(bisiesto.tm_year == 100 && bisiesto.tm_mon == 1 && bisiesto.tm_mday == 29 && bisiesto.tm_yday == 59);
}

void procesos() {
    COMPRUEBA(sys::processId() == static_cast<int64_t>(GetCurrentProcessId()));
    COMPRUEBA(sys::processAlive(sys::processId()));
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION proceso{};
    std::wstring linea = L"cmd.exe /c exit 0";
    if (CreateProcessW(nullptr, linea.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &inicio,
                       &proceso)) {
        WaitForSingleObject(proceso.hProcess, 30000);
        const auto id = static_cast<int64_t>(proceso.dwProcessId);
        CloseHandle(proceso.hThread);
        CloseHandle(proceso.hProcess);
        COMPRUEBA(!sys::processAlive(id));
    }
    COMPRUEBA(!sys::processAlive(0));
}

// The history's spool: a file that nothing is left of once closed, and
// whole writes and reads at an offset. The console's library: loaded by a
// wide name, its failure in words, the file of an address.
void temporalesYLibrerias() {
    const auto restos = [] {
        int n = 0;
        for (const std::string& nombre : sys::listDirectory(dir)) n += nombre.starts_with("~fiscalve-") ? 1 : 0;
        return n;
    };
    const int anonimo = sys::openAnonymous(dir);
    COMPRUEBA(anonimo >= 0);
    const std::string linea = "{\"v\":1}\n";
    COMPRUEBA(sys::writeAllAt(anonimo, linea.data(), linea.size(), 0));
    COMPRUEBA(sys::writeAllAt(anonimo, linea.data(), linea.size(), static_cast<int64_t>(linea.size())));
    char leido[32] = {};
    COMPRUEBA(sys::readAllAt(anonimo, leido, sizeof leido, static_cast<int64_t>(linea.size())) ==
              static_cast<int64_t>(linea.size()));
    COMPRUEBA(std::string(leido) == linea);
    sys::close(anonimo);
    COMPRUEBA(restos() == 0);

    std::string una, otra;
    const int a = sys::createUnique(dir, "sesi\xC3\xB3n-", ".jsonl", una);
    const int b = sys::createUnique(dir, "sesi\xC3\xB3n-", ".jsonl", otra);
    COMPRUEBA(a >= 0 && b >= 0 && una != otra);
    COMPRUEBA(una.starts_with(ruta("sesi\xC3\xB3n-")) && una.ends_with(".jsonl"));
    sys::close(a);
    sys::close(b);
    sys::Info info;
    COMPRUEBA(sys::status(una, info) && info.regular() && sys::ownedByUser(info));
    COMPRUEBA(sys::remove(una) && sys::remove(otra));

    std::string error;
    COMPRUEBA(sys::loadLibrary(ruta("\xC3\xB1"
                                    "and\xC3\xBA.dll"),
                               error) == nullptr);
    COMPRUEBA(error.starts_with("error 126"));
    void* kernel = sys::loadLibrary("kernel32.dll", error);
    COMPRUEBA(kernel != nullptr);
    COMPRUEBA(kernel != nullptr && sys::libraryFunction(kernel, "GetCurrentProcessId") != nullptr);
    COMPRUEBA(kernel != nullptr && sys::libraryFunction(kernel, "NoExiste") == nullptr);
    if (kernel) sys::unloadLibrary(kernel);
    COMPRUEBA(
        sys::samePath(sys::fileOfAddress(reinterpret_cast<const void*>(&temporalesYLibrerias)), sys::executablePath()));
    COMPRUEBA(!sys::terminalText("a\xC3\xB1o").empty());
    int lectura = -1, escritura = -1;
    COMPRUEBA(!sys::openNonBlockingPipe(lectura, escritura));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    dir = argv[1];
    archivos();
    nombres();
    identidadYReemplazo();
    candados();
    ubicacion();
    reloj();
    procesos();
    temporalesYLibrerias();
    std::printf("%s\n", fallos == 0 ? "todo bien" : "con fallos");
    return fallos == 0 ? 0 : 1;
}
