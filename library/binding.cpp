/*
 * Loads the printer library at run time and fills a FiscalVE32 table with one pointer per function
 * of the list. rutaLibreria picks the path, and cargarLibreria loads it. A path ending in ".dll"
 * loads the bridge library instead, through abrePuente, which starts the bridge and records its
 * Wine prefix before any pointer is resolved. Any failure leaves api null and error set.
 */
#include "library/binding.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "common/ruta_archivo_ini.h"
#include "common/system/system.h"
#include "common/wine_path.h"
#include "library/fiscalve_puente.h"

namespace {

// A case-insensitive suffix test: "X.DLL" gives ".dll", so true; a name shorter than four
// characters is never a DLL.
bool esDll(const std::string& ruta) {
    if (ruta.size() < 4) return false;
    std::string fin = ruta.substr(ruta.size() - 4);
    for (char& c : fin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return fin == ".dll";
}

// The bridge, started for the DLL at `dll`: its handle, or null and why.
void* abrePuente(const std::string& dll, std::string& error) {
    std::string ruta = DirectorioEjecutable() + kNombrePuente;
    std::error_code ec;
    // The bare name lets the system's library search path resolve it; the error_code keeps a
    // missing directory from throwing.
    if (!std::filesystem::is_regular_file(ruta, ec)) ruta = kNombrePuente;
    std::string why;
    void* handle = sys::loadLibrary(ruta, why);
    if (handle == nullptr) {
        error = "No se pudo cargar " + ruta + ", el puente a la librería de Windows " + dll +
                (why.empty() ? std::string(".") : ":\n" + why);
        return nullptr;
    }
    using Abrir = int32_t (*)(const char*, char*, size_t);
    const auto abrir = reinterpret_cast<Abrir>(sys::libraryFunction(handle, "FiscalVEPuente_Abrir"));
    if (abrir == nullptr) {
        error = "La librería " + ruta + " no es el puente a Windows: no exporta FiscalVEPuente_Abrir.";
        sys::unloadLibrary(handle);
        return nullptr;
    }
    char mensaje[2048] = {};
    // The bridge ends mensaje with a zero byte, so it is read as a string whatever the code.
    const int32_t codigo = abrir(dll.c_str(), mensaje, sizeof mensaje);
    // Here mensaje holds only a function name, so it is wrapped in a sentence; other failure codes
    // carry the whole text.
    if (codigo == FISCALVE_PUENTE_AUSENTE) {
        error = "La librería " + dll + " no exporta la función " + mensaje + ".";
    } else if (codigo != FISCALVE_PUENTE_LISTO) {
        error = mensaje;
    } else {
        using Prefijo = int32_t (*)(char*, size_t);
        if (const auto prefijo = reinterpret_cast<Prefijo>(sys::libraryFunction(handle, "FiscalVEPuente_Prefijo"))) {
            char ruta_prefijo[4096] = {};
            // The prefix is set only when the bridge reports that it fitted.
            if (prefijo(ruta_prefijo, sizeof ruta_prefijo) == 1) fijarPrefijoWine(ruta_prefijo);
        }
        return handle;
    }
    // The bridge stays loaded: its Windows half, if any, is stopped with it
    // at exit, and unloading a library that started threads is no gain.
    return nullptr;
}

}  // namespace

std::string rutaLibreria() {
    // A non-empty variable wins even if no such file exists.
    if (std::string env = sys::environment("CONSOLA_FISCAL_LIBRERIA"); !env.empty()) return env;
    const std::string directorio = DirectorioEjecutable();
    for (const char* nombre : {kNombreLibreria, kNombreLibreriaVersionada}) {
        const std::string beside = directorio + nombre;
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec)) return beside;
    }
    return kNombreLibreria;
}

CargaLibreria cargarLibreria(const std::string& nombre) {
    CargaLibreria r;
    std::string ruta = nombre;
    const bool dll = esDll(ruta);
    std::string why;
    // abrePuente writes r.error itself, which is why a failed DLL load returns at once.
    void* handle = dll ? abrePuente(ruta, r.error) : sys::loadLibrary(ruta, why);
    if (dll && handle == nullptr) return r;
    if (handle == nullptr) {
        r.error = "No se pudo cargar la librería " + ruta + (why.empty() ? std::string(".") : ":\n" + why);
        // Only the default bare name gets the SONAME retry; an explicit path fails immediately.
        if (ruta != kNombreLibreria) return r;
        ruta = kNombreLibreriaVersionada;
        handle = sys::loadLibrary(ruta, why);
        // The unversioned name's failure is the one worth reading.
        if (handle == nullptr) return r;
        r.error.clear();
    }
    auto api = std::make_unique<FiscalVE32>();
    api->handle = handle;
    // dll stays empty for a Linux library, which is how callers tell the two apart.
    if (dll) api->dll = ruta;
#define FISCALVE_RESOLVE(name, ...)                                                                     \
    api->name = reinterpret_cast<decltype(api->name)>(sys::libraryFunction(handle, "FiscalVE_" #name)); \
    if (api->name == nullptr) {                                                                         \
        r.error = "La librería " + ruta + " no exporta la función FiscalVE_" #name ".";                 \
        sys::unloadLibrary(handle);                                                                     \
        return r;                                                                                       \
    }
    // Resolves in list order; the first missing symbol unloads the handle and is the one reported.
    FISCALVE_FUNCTIONS(FISCALVE_RESOLVE)
#undef FISCALVE_RESOLVE
    r.api = std::move(api);
    return r;
}
