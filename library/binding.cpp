#include "library/binding.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "common/ruta_archivo_ini.h"

std::string rutaLibreria() {
    if (const char* env = std::getenv("CONSOLA_FISCAL_LIBRERIA"); env != nullptr && *env != '\0') return env;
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
    void* handle = dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        r.error =
            "No se pudo cargar la librería " + ruta + (why != nullptr ? std::string(":\n") + why : std::string("."));
        if (ruta != kNombreLibreria) return r;
        ruta = kNombreLibreriaVersionada;
        handle = dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
        // The unversioned name's failure is the one worth reading.
        if (handle == nullptr) return r;
        r.error.clear();
    }
    auto api = std::make_unique<FiscalVE32>();
    api->handle = handle;
#define FISCALVE_RESOLVE(name, ...)                                                      \
    api->name = reinterpret_cast<decltype(api->name)>(dlsym(handle, "FiscalVE_" #name)); \
    if (api->name == nullptr) {                                                          \
        r.error = "La librería " + ruta + " no exporta la función FiscalVE_" #name ".";  \
        dlclose(handle);                                                                 \
        return r;                                                                        \
    }
    FISCALVE_FUNCTIONS(FISCALVE_RESOLVE)
#undef FISCALVE_RESOLVE
    r.api = std::move(api);
    return r;
}
