// A printer of the benchmark's own: FISCALVE32.ini and the printer's files in
// a fresh temporary directory, found through XDG_CONFIG_HOME.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "library/FiscalVE32.h"

namespace bench {

// Makes the directory and the configuration, and points the library at them.
// Call before the first library call of the process.
std::filesystem::path nuevaImpresora(const std::string& nombre);

// Fails the process loudly when a call is not accepted.
void acepta(int32_t retorno, const char* que);

// One receipt of n items paid in cash and closed.
void comprobante(int items);

}  // namespace bench
