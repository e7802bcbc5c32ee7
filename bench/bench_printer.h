// A printer of the benchmark's own: FISCALVE32.ini and the printer's files in
// a fresh temporary directory, found through XDG_CONFIG_HOME.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "library/FiscalVE32.h"

struct sqlite3;

namespace bench {

// Makes the directory and the configuration, and points the library at them.
// Call before the first library call of the process.
std::filesystem::path nuevaImpresora(const std::string& nombre);

// Fails the process loudly when a call is not accepted.
void acepta(int32_t retorno, const char* que);

// One receipt of n items paid in cash and closed: n + 4 commands.
void comprobante(int items);

// The floor of a durable call: one SQLite commit of one changed row, with the
// printer's own settings (WAL, synchronous=FULL), in a database of its own in
// the printer's directory, so on the same disk. The sale benchmarks take it
// in turn with what they measure: on a shared machine the disk's speed
// drifts, and a ratio of two figures taken side by side holds where each
// figure alone does not.
class Piso {
  public:
    explicit Piso(const std::filesystem::path& directorio);
    ~Piso();
    Piso(const Piso&) = delete;
    Piso& operator=(const Piso&) = delete;

    // Seconds that one commit took.
    double commit();

  private:
    sqlite3* db_ = nullptr;
};

// The computer's date `diasDesdeHoy` days from today, "dd/mm/aaaa".
std::string fecha(int diasDesdeHoy);

double segundosDesde(std::chrono::steady_clock::time_point inicio);
double mediana(std::vector<double> muestras);

// What the process has spent so far, as the figures that a slow or busy disk
// cannot move: CPU time, and from /proc/self/io the bytes it handed to write
// calls, the bytes it made the kernel send to the disk (pages it dirtied),
// and its write calls. The difference of two readings is what lay between.
struct Consumo {
    double segundos = 0;  // wall time, for the ratio to the floor
    double cpu = 0;       // seconds of CPU, the process's, user and system
    double bytesEscritos = 0;
    double bytesAlDisco = 0;
    double escrituras = 0;

    static Consumo ahora();
    Consumo operator-(const Consumo& antes) const;
};

// A mark in a trace of the process's system calls (an access() of a path
// that does not exist, "/bench-marca/<nombre>"), so that a script can count
// what lies between two marks (bench/count_syscalls.sh).
void marca(const char* nombre);

}  // namespace bench
