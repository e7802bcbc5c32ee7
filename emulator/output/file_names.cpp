#include "emulator/output/file_names.h"

#include <climits>
#include <cstdlib>

#include "common/cp1252.h"
#include "emulator/model/text_rules.h"

namespace emulador {
namespace {

constexpr std::size_t kLargoMaximo = 4096;

bool esLetraAscii(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A backslash, or a drive letter and a colon: a name the Windows way.
bool esNombreWindows(std::string_view nombre) {
    return nombre.find('\\') != std::string_view::npos ||
           (nombre.size() >= 2 && esLetraAscii(nombre[0]) && nombre[1] == ':');
}

bool nombreValido(std::string_view componente) {
    return !componente.empty() && componente != "." && componente != "..";
}

}  // namespace

std::optional<std::string> rutaDeArchivo(std::string_view nombre, const std::string& directorio) {
    nombre = sinBlancos(nombre);
    if (nombre.empty() || nombre.size() > kLargoMaximo) return std::nullopt;
    for (const char c : nombre)
        if (!esImprimible(static_cast<unsigned char>(c))) return std::nullopt;

    if (esNombreWindows(nombre)) {
        const std::size_t corte = nombre.find_last_of("\\/:");
        const std::string_view ultimo = nombre.substr(corte + 1);
        if (!nombreValido(ultimo)) return std::nullopt;
        return directorio + cp1252::toUtf8(ultimo);
    }
    const std::size_t barra = nombre.find_last_of('/');
    if (!nombreValido(barra == std::string_view::npos ? nombre : nombre.substr(barra + 1))) return std::nullopt;
    const std::string ruta = cp1252::toUtf8(nombre);
    if (nombreAbsoluto(nombre)) return ruta;
    for (std::size_t inicio = 0; inicio <= nombre.size();) {
        std::size_t fin = nombre.find('/', inicio);
        if (fin == std::string_view::npos) fin = nombre.size();
        if (nombre.substr(inicio, fin - inicio) == "..") return std::nullopt;
        inicio = fin + 1;
    }
    return directorio + ruta;
}

bool nombreAbsoluto(std::string_view nombre) {
    nombre = sinBlancos(nombre);
    return !esNombreWindows(nombre) && nombre.starts_with('/');
}

std::string fueraDelDirectorio(const std::string& ruta, const std::string& directorio) {
    const std::size_t barra = ruta.rfind('/');
    const std::string carpeta = barra == std::string::npos ? "." : ruta.substr(0, barra + 1);
    char real[PATH_MAX];
    char base[PATH_MAX];
    if (!::realpath(carpeta.c_str(), real)) return "la carpeta de " + ruta + " no existe";
    if (!::realpath(directorio.c_str(), base)) return "el directorio de la impresora " + directorio + " no existe";
    const std::string r = real, d = base;
    if (r == d || (r.starts_with(d) && (d == "/" || r[d.size()] == '/'))) return {};
    return ruta + " queda fuera del directorio de la impresora (" + r + ")";
}

}  // namespace emulador
