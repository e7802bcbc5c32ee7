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
    // The printer's Windows library that the bridge drives under Wine; empty
    // for a Linux library.
    std::string dll;
};

struct CargaLibreria {
    std::unique_ptr<FiscalVE32> api;  // null on failure
    std::string error;                // UTF-8, Spanish; empty on success
};

// The file name the console binds to, and the library's SONAME
// (libFiscalVE32.so.1): a system without the development package has only
// the latter.
inline constexpr const char* kNombreLibreria = "libFiscalVE32.so";
inline constexpr const char* kNombreLibreriaVersionada = FISCALVE32_SONAME;

// Which library to load: the file named by CONSOLA_FISCAL_LIBRERIA when set,
// else libFiscalVE32.so, or failing it libFiscalVE32.so.1, beside the
// executable when one is there, else the bare name, which the system's library
// search path resolves.
std::string rutaLibreria();

// The bridge library that drives a Windows DLL under Wine (bridge/linux):
// beside the executable first, then on the system's library search path.
inline constexpr const char* kNombrePuente = "libfiscalve-puente.so.1";

// Loads the library and resolves every function; on failure names the file
// or the first function missing. The bare name falls back to the SONAME's
// file when the search path has no unversioned one. A path ending in ".dll",
// in any case, is the printer's Windows library: the bridge library is
// loaded in its place, told the DLL's path and started at once, so that Wine
// missing, a file that is no DLL or a function it lacks is told now.
CargaLibreria cargarLibreria(const std::string& ruta);
