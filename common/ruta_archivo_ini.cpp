#include "common/ruta_archivo_ini.h"

#include <optional>
#include <string_view>

#include "common/ini_file.h"
#include "common/system/system.h"
#include "common/test_hooks.h"
#include "common/wine_path.h"

namespace {

constexpr const char* kNombreArchivo = "FISCALVE32.ini";

std::optional<std::string>& directorioDePrueba() {
    static std::optional<std::string> directorio;
    return directorio;
}

std::string variable(const char* nombre) {
    return sys::environment(nombre);
}

std::string sinBarraFinal(std::string ruta) {
    while (ruta.size() > 1 && sys::isSeparator(ruta.back())) ruta.pop_back();
    return ruta;
}

bool esArchivoRegular(const std::string& ruta) {
    sys::Info st;
    return sys::status(ruta, st) && st.regular();
}

std::string directorioDe(const std::string& archivo) {
    const std::size_t barra = sys::lastSeparator(archivo);
    return barra == std::string::npos ? std::string(".") + sys::separator() : archivo.substr(0, barra + 1);
}

// XDG asks to ignore a relative XDG_CONFIG_HOME.
std::string directorioConfiguracionUsuario() {
    const std::string xdg = variable("XDG_CONFIG_HOME");
    if (sys::isFullPath(xdg)) return sinBarraFinal(xdg);
    return sinBarraFinal(sys::homeDirectory()) + sys::separator() + ".config";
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
    const std::string ejecutable = sys::executablePath();
    if (ejecutable.empty()) return {};
    return directorioDe(ejecutable);
}

bool EsWow64() {
    return sys::isWow64();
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
    const char barra = sys::separator();
    if (!windir.empty())
        return sinBarraFinal(windir) + barra + (EsWow64() ? "SYSWOW64" : "SYSTEM32") + barra + kNombreArchivo;
    return directorioConfiguracionUsuario() + barra + "fiscalve32" + barra + kNombreArchivo;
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
    else if (!sys::isFullPath(ruta) && !esRutaWindows(ruta))
        ruta = directorioIni + ruta;
    if (!sys::isSeparator(ruta.back())) ruta += sys::separator();
    return ruta;
}

void ini::pruebas::fijarDirectorioEjecutable(std::optional<std::string> directorio) {
    directorioDePrueba() = std::move(directorio);
}
