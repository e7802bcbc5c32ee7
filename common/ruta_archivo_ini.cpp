#include "common/ruta_archivo_ini.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "common/ini_file.h"
#include "common/test_hooks.h"
#include "common/wine_path.h"

namespace {

constexpr const char* kNombreArchivo = "FISCALVE32.ini";

std::optional<std::string>& directorioDePrueba() {
    static std::optional<std::string> directorio;
    return directorio;
}

std::string variable(const char* nombre) {
    const char* valor = std::getenv(nombre);
    return valor ? valor : "";
}

std::string sinBarraFinal(std::string ruta) {
    while (ruta.size() > 1 && ruta.back() == '/') ruta.pop_back();
    return ruta;
}

bool esArchivoRegular(const std::string& ruta) {
    struct stat st {};
    return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string directorioDe(const std::string& archivo) {
    const std::size_t barra = archivo.rfind('/');
    return barra == std::string::npos ? std::string("./") : archivo.substr(0, barra + 1);
}

// XDG asks to ignore a relative XDG_CONFIG_HOME; HOME may be unset for a
// service, where the password database still knows the home directory.
std::string directorioConfiguracionUsuario() {
    const std::string xdg = variable("XDG_CONFIG_HOME");
    if (xdg.starts_with('/')) return sinBarraFinal(xdg);
    std::string home = variable("HOME");
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    return sinBarraFinal(home) + "/.config";
}

// "C:\..." or "\\server\..." was written for Windows; it is not made relative
// to anything, the library gets it as it stands.
bool esRutaWindows(std::string_view ruta) {
    const bool conUnidad = ruta.size() >= 2 && ruta[1] == ':' &&
                           ((ruta[0] >= 'A' && ruta[0] <= 'Z') || (ruta[0] >= 'a' && ruta[0] <= 'z'));
    return conUnidad || ruta.starts_with('\\');
}

}  // namespace

std::string DirectorioEjecutable() {
    if (directorioDePrueba()) return *directorioDePrueba();
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return directorioDe(std::string(buffer, static_cast<std::size_t>(n)));
}

bool EsWow64() {
    if constexpr (sizeof(void*) != 4) {
        return false;
    } else {
        utsname u{};
        if (::uname(&u) != 0) return false;
        return std::string_view(u.machine).find("64") != std::string_view::npos;
    }
}

std::string RutaArchivoIni() {
    // Programs run unattended name their file outright, ahead of every place
    // a file might be found.
    if (std::string elegido = variable("FISCALVE32_INI"); !elegido.empty()) return elegido;
    const std::string ejecutable = DirectorioEjecutable();
    if (!ejecutable.empty() && esArchivoRegular(ejecutable + kNombreArchivo)) return ejecutable + kNombreArchivo;
    // An empty WINDIR names no directory at all, so it counts as unset rather
    // than as the root of the file system.
    const std::string windir = variable("WINDIR");
    if (!windir.empty()) return sinBarraFinal(windir) + (EsWow64() ? "/SYSWOW64/" : "/SYSTEM32/") + kNombreArchivo;
    return directorioConfiguracionUsuario() + "/fiscalve32/" + kNombreArchivo;
}

std::string DirectorioArchivosLibreria() {
    const std::string archivo = RutaArchivoIni();
    return DirectorioArchivosLibreria(archivo, ini::leer(archivo));
}

std::string DirectorioArchivosLibreria(const std::string& archivo, const ini::Instantanea& leido) {
    const std::string directorioIni = directorioDe(archivo);
    // Names on this file system are UTF-8, whatever the file's own encoding.
    std::string ruta = leido.readUtf8("Sistema", "Path", "");
    if (ruta.empty()) return directorioIni;
    if (esRutaWindows(ruta) && !prefijoWine().empty())
        ruta = rutaEnPrefijo(prefijoWine(), ruta);
    else if (!ruta.starts_with('/') && !esRutaWindows(ruta))
        ruta = directorioIni + ruta;
    if (!ruta.ends_with('/')) ruta += '/';
    return ruta;
}

void ini::pruebas::fijarDirectorioEjecutable(std::optional<std::string> directorio) {
    directorioDePrueba() = std::move(directorio);
}
