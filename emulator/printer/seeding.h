// A seam for the benchmarks and the tests of long histories: a printer's
// memory filled in seconds with ten years of daily Z reports or a million
// lines of audit roll, through the store's own schema and rules (the same
// tables, triggers and counters that the commands use), in one transaction.
//
// Not part of libFiscalVE32.so: only the static library fiscalve_emulador
// offers it. Call it while no other process drives that printer.
#pragma once

#include <cstdint>
#include <string>

namespace emulador::siembra {

// Appends `cantidad` daily Z reports to the fiscal memory of the printer in
// `directorio` (ending in '/', the directory must exist; a printer with the
// default identity is made there when it holds none). One record per day, the
// last one dated yesterday by the printer's clock, each with sales of its own
// (exempt and untaxed amounts, cash payments) and a document of its own; the
// Z counter, the COO, the invoice counter and the grand total advance as real
// Z reports advance them. Throws std::runtime_error (message in Spanish) when
// a document is open, the current day has movement, the fiscal memory already
// holds a record on or after the first day to seed, or it would hold more
// than 4000 records.
void reducciones(const std::string& directorio, int cantidad);

// Appends `lineas` lines to the audit roll of the printer in `directorio`:
// receipts of 24 printed lines of up to 48 columns, each with a COO of its
// own (the COO counter advances), printed today from 08:00:00 on, one
// receipt per second; "Papel.txt" gets them too, as if printed. Throws
// std::runtime_error when a document is open.
void cinta(const std::string& directorio, int64_t lineas);

}  // namespace emulador::siembra
