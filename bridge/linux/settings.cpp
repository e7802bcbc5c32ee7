/*
 * Works out the bridge's settings from three sources in order: an environment variable, a key in
 * section "Puente" of the ini file, then a built-in default. leeAjustes reads the ini snapshot
 * once and sends every lookup through one helper. An empty variable counts as unset and falls
 * through to the file, and an empty file value falls through to the default. The defaults come
 * from helpers for the home directory, the folder this library was loaded from, a loader found on
 * PATH, and seconds parsed into milliseconds.
 */
#include "bridge/linux/settings.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "common/ini_file.h"
#include "common/ruta_archivo_ini.h"

namespace puente {
namespace {

// An unset variable and one set to the empty string both come back empty, so every caller treats
// them alike as absent.
std::string entorno(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v != nullptr ? std::string(v) : std::string();
}

std::string hogar() {
    if (std::string h = entorno("HOME"); !h.empty()) return h;
    // HOME empty or unset: the home directory of the real user id, then /tmp when even that is
    // missing.
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return "/tmp";
}

// The folder this library was loaded from, with a trailing '/'.
std::string directorioPropio() {
    Dl_info info{};
    // dladdr on this function's own address finds the object that contains it; on failure the
    // result is empty, and programas then becomes the relative name "fiscalve-puente".
    if (::dladdr(reinterpret_cast<void*>(&directorioPropio), &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::canonical(info.dli_fname, ec);
    // A path that cannot be resolved is used as the loader recorded it.
    return (ec ? std::filesystem::path(info.dli_fname) : p).parent_path().string() + "/";
}

// The first loader that is there: the Debian path, then the name on PATH.
std::string cargador(const char* debian, const char* nombre) {
    std::error_code ec;
    if (std::filesystem::exists(debian, ec)) return debian;
    const std::string path = entorno("PATH");
    std::size_t inicio = 0;
    // The <= lets the entry after the last ':' be tried, and an empty entry (fin == inicio) is
    // skipped, not read as the current directory: PATH "/a::/b" tries /a/wine64, then /b/wine64.
    while (inicio <= path.size()) {
        std::size_t fin = path.find(':', inicio);
        if (fin == std::string::npos) fin = path.size();
        const std::string candidato = path.substr(inicio, fin - inicio) + "/" + nombre;
        if (fin > inicio && ::access(candidato.c_str(), X_OK) == 0) return candidato;
        inicio = fin + 1;
    }
    // Nothing found on PATH: the Debian path is still returned, so wine64 is never empty.
    return debian;
}

// Seconds, with decimals; nothing usable keeps the default.
std::chrono::milliseconds segundos(const std::string& texto, std::chrono::milliseconds porDefecto) {
    if (texto.empty()) return porDefecto;
    char* fin = nullptr;
    const double s = std::strtod(texto.c_str(), &fin);
    // No leading number, NaN, infinity, zero or less, or more than a day keeps the default; text
    // after the number is ignored, so "2.5s" reads as 2.5 and "0.25" gives 250 ms.
    if (fin == texto.c_str() || !std::isfinite(s) || s <= 0 || s > 86400.0) return porDefecto;
    return std::chrono::milliseconds(static_cast<long long>(s * 1000.0));
}

}  // namespace

std::string directorioDatos() {
    std::string base = entorno("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored like an unset one.
    if (base.empty() || base[0] != '/') base = hogar() + "/.local/share";
    return base + "/fiscalve32";
}

Ajustes leeAjustes(const std::string& dll) {
    Ajustes a;
    a.ini = RutaArchivoIni();
    const ini::Instantanea leido = ini::leer(a.ini);
    auto valor = [&](const char* variable, const char* clave) {
        std::string v = entorno(variable);
        return v.empty() ? leido.readUtf8("Puente", clave, "") : v;
    };
    // A DLL named by the program wins even over the environment.
    a.dll = dll.empty() ? valor("FISCALVE_PUENTE_DLL", "Dll") : dll;
    a.wine64 = valor("FISCALVE_PUENTE_WINE", "Wine");
    if (a.wine64.empty()) a.wine64 = cargador("/usr/lib/wine/wine64", "wine64");
    a.wine32 = valor("FISCALVE_PUENTE_WINE32", "Wine32");
    if (a.wine32.empty()) a.wine32 = "/usr/lib/wine/wine";
    a.prefijo = valor("WINEPREFIX", "Prefijo");
    if (a.prefijo.empty()) a.prefijo = directorioDatos() + "/wine";
    // programas has no ini key: only the environment or the default.
    a.programas = entorno("FISCALVE_PUENTE_PROGRAMAS");
    if (a.programas.empty()) a.programas = directorioPropio() + "fiscalve-puente";
    a.registro = valor("FISCALVE_PUENTE_REGISTRO", "Registro");
    if (a.registro.empty()) a.registro = directorioDatos() + "/fiscalve-puente.log";
    a.sesion = valor("FISCALVE_PUENTE_SESION", "Sesion");
    // The struct's own value (120 s, 180 s) is passed as the fallback, so a missing or unusable
    // value keeps it.
    a.limite = segundos(valor("FISCALVE_PUENTE_LIMITE", "Limite"), a.limite);
    a.arranque = segundos(valor("FISCALVE_PUENTE_ARRANQUE", "Arranque"), a.arranque);
    return a;
}

}  // namespace puente
