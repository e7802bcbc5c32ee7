#include "emulator/output/file_names.h"

#include "common/cp1252.h"
#include "common/system/system.h"
#include "emulator/model/text_rules.h"

namespace emulador {
namespace {

constexpr std::size_t kLargoRuta = 4096;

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

// A Windows name that names no place of its own here: on Linux any name
// with a backslash or a drive; on Windows, where those are names of its own,
// one that depends on a current drive or its root ("D:rollo.mfd",
// "\rollo.mfd").
bool nombreAjeno(std::string_view nombre) {
    if (!esNombreWindows(nombre)) return false;
    const bool propio = sys::isSeparator('\\');
    if (sys::isFullPath(nombre)) return !propio;
    const bool conUnidad = nombre.size() >= 2 && esLetraAscii(nombre[0]) && nombre[1] == ':';
    return !propio || conUnidad || sys::isSeparator(nombre.front());
}

}  // namespace

std::optional<std::string> rutaDeArchivo(std::string_view nombre, const std::string& directorio) {
    nombre = sinBlancos(nombre);
    if (nombre.empty() || nombre.size() > kLargoRuta) return std::nullopt;
    for (const char c : nombre)
        if (!esImprimible(static_cast<unsigned char>(c))) return std::nullopt;

    if (nombreAjeno(nombre)) {
        const std::size_t corte = nombre.find_last_of("\\/:");
        const std::string_view ultimo = nombre.substr(corte + 1);
        if (!nombreValido(ultimo)) return std::nullopt;
        return directorio + cp1252::toUtf8(ultimo);
    }
    const std::size_t barra = sys::lastSeparator(nombre);
    if (!nombreValido(barra == std::string_view::npos ? nombre : nombre.substr(barra + 1))) return std::nullopt;
    const std::string ruta = cp1252::toUtf8(nombre);
    if (nombreAbsoluto(nombre)) return ruta;
    for (std::size_t inicio = 0; inicio <= nombre.size();) {
        std::size_t fin = inicio;
        while (fin < nombre.size() && !sys::isSeparator(nombre[fin])) ++fin;
        if (nombre.substr(inicio, fin - inicio) == "..") return std::nullopt;
        inicio = fin + 1;
    }
    return directorio + ruta;
}

bool nombreAbsoluto(std::string_view nombre) {
    nombre = sinBlancos(nombre);
    return !nombreAjeno(nombre) && sys::isFullPath(nombre);
}

std::string fueraDelDirectorio(const std::string& ruta, const std::string& directorio) {
    const std::size_t barra = sys::lastSeparator(ruta);
    const std::string carpeta = barra == std::string::npos ? "." : ruta.substr(0, barra + 1);
    const std::optional<std::string> real = sys::realPath(carpeta);
    if (!real) return "la carpeta de " + ruta + " no existe";
    const std::optional<std::string> base = sys::realPath(directorio);
    if (!base) return "el directorio de la impresora " + directorio + " no existe";
    if (sys::isInside(*real, *base)) return {};
    return ruta + " queda fuera del directorio de la impresora (" + *real + ")";
}

}  // namespace emulador
