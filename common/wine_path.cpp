/*
 * Maps a Windows path onto the Unix file system of a Wine prefix, and holds the prefix the binding
 * sets in a function-local static. rutaEnPrefijo starts from the drive's link under dosdevices and
 * adds one name at a time. Each name is looked up in the directory built so far, so a difference
 * of case does not lose the file. nombreEn lists a directory only when the name as written is
 * absent.
 */
#include "common/wine_path.h"

#include <cctype>

#include "common/system/system.h"

namespace {

bool igualesSinCaso(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The entry of `directorio` named `nombre` without regard to case; `nombre`
// itself when it is there as written or not there at all.
std::string nombreEn(const std::string& directorio, const std::string& nombre) {
    sys::Info info;
    // The name as written is tried first, so the directory is listed only when it is absent; among
    // entries that differ only by case, the first that listDirectory yields is taken.
    if (sys::status(directorio + "/" + nombre, info)) return nombre;
    for (const std::string& entrada : sys::listDirectory(directorio))
        if (igualesSinCaso(entrada, nombre)) return entrada;
    return nombre;
}

std::string& prefijoEnUso() {
    static std::string prefijo;
    return prefijo;
}

}  // namespace

std::string rutaEnPrefijo(const std::string& prefijo, std::string_view ruta) {
    // A network path has no drive to map and is returned unchanged.
    if (ruta.starts_with("\\\\") || ruta.starts_with("//")) return std::string(ruta);
    char unidad = 'z';
    if (ruta.size() >= 2 && ruta[1] == ':' && std::isalpha(static_cast<unsigned char>(ruta[0]))) {
        unidad = static_cast<char>(std::tolower(static_cast<unsigned char>(ruta[0])));
        ruta.remove_prefix(2);
    }
    std::string resultado = prefijo + "/dosdevices/" + unidad + ":";
    std::size_t inicio = 0;
    // The `<=` lets the piece after the last separator be visited. Example:
    // "C:\log_fiscalve\Retorno.txt" gives drive c and the pieces log_fiscalve and Retorno.txt, so
    // the result is prefijo/dosdevices/c:/log_fiscalve/Retorno.txt with each name as found on
    // disk. An empty path gives just prefijo/dosdevices/z:.
    while (inicio <= ruta.size()) {
        std::size_t fin = ruta.find_first_of("\\/", inicio);
        if (fin == std::string_view::npos) fin = ruta.size();
        const std::string nombre(ruta.substr(inicio, fin - inicio));
        // Empty pieces from doubled or trailing separators are dropped, as is "."; ".." is kept as
        // written.
        if (!nombre.empty() && nombre != ".") {
            const std::string hallado = nombreEn(resultado, nombre);
            resultado += '/';
            resultado += hallado;
        }
        inicio = fin + 1;
    }
    // A trailing separator survives the split, so a directory path still ends in '/'.
    if (!ruta.empty() && (ruta.back() == '\\' || ruta.back() == '/')) resultado += '/';
    return resultado;
}

void fijarPrefijoWine(std::string prefijo) {
    prefijoEnUso() = std::move(prefijo);
}

const std::string& prefijoWine() {
    return prefijoEnUso();
}
