// Run-time binding to the printer library: the console resolves all 83
// functions of FiscalVE32.h by name when it starts, and does not start
// without them.
#pragma once

#include <memory>
#include <string>

#include "library/FiscalVE32.h"
#include "library/signatures.h"

// One pointer per library function, named as the function without its
// "FiscalVE_" prefix and typed as the header declares it.
struct FiscalVE32 {
#define FISCALVE_POINTER(name, ...) decltype(&::FiscalVE_##name) name = nullptr;
    FISCALVE_FUNCTIONS(FISCALVE_POINTER)
#undef FISCALVE_POINTER
    void* handle = nullptr;  // of dlopen, kept open for the whole run
};

struct CargaLibreria {
    std::unique_ptr<FiscalVE32> api;  // null on failure
    std::string error;                // UTF-8, Spanish; empty on success
};

// The file name the console binds to.
inline constexpr const char* kNombreLibreria = "libFiscalVE32.so";

// Which library to load: the file named by CONSOLA_FISCAL_LIBRERIA when set,
// else libFiscalVE32.so beside the executable when it is there, else the bare
// name, which the system's library search path resolves.
std::string rutaLibreria();

// Loads the library and resolves every function; on failure names the file
// or the first function missing.
CargaLibreria cargarLibreria(const std::string& ruta);
