#include "emulator/output/file_names.h"

#include "common/cp1252.h"
#include "emulator/model/text_rules.h"

namespace emulador {
namespace {

constexpr std::size_t kLargoMaximo = 4096;

bool esLetraAscii(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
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

    const bool windows = nombre.find('\\') != std::string_view::npos ||
                         (nombre.size() >= 2 && esLetraAscii(nombre[0]) && nombre[1] == ':');
    if (windows) {
        const std::size_t corte = nombre.find_last_of("\\/:");
        const std::string_view ultimo = nombre.substr(corte + 1);
        if (!nombreValido(ultimo)) return std::nullopt;
        return directorio + cp1252::toUtf8(ultimo);
    }
    const std::size_t barra = nombre.find_last_of('/');
    if (!nombreValido(barra == std::string_view::npos ? nombre : nombre.substr(barra + 1))) return std::nullopt;
    const std::string ruta = cp1252::toUtf8(nombre);
    return nombre.front() == '/' ? ruta : directorio + ruta;
}

}  // namespace emulador
