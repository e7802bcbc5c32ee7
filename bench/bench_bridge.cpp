// What the bridge adds to a call: the stand-in for the printer's Windows
// library called directly in its Linux build, against the same stand-in's
// 64-bit Windows build called through the bridge under Wine (a pipe to the
// Windows half and back). A real printer takes milliseconds per command; the
// bridge should add well under 0.1 ms. The Windows half is started before
// the timing; set WINEPREFIX to a prefix made beforehand, or the first run
// makes the user's own (about ten seconds).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "library/binding.h"

namespace {

void silencia() {
    // No table, no record, no printing: the stand-in answers 1 at once.
    ::setenv("SUPLENTE_CALLADO", "1", 1);
    ::unsetenv("SUPLENTE_TABLA");
    ::unsetenv("SUPLENTE_REGISTRO");
}

const FiscalVE32* directa() {
    static CargaLibreria carga = [] {
        silencia();
        return cargarLibreria(SUPLENTE_LINUX);
    }();
    if (!carga.api) throw std::runtime_error(carga.error);
    return carga.api.get();
}

const FiscalVE32* puente() {
    static CargaLibreria carga = [] {
        silencia();
        return cargarLibreria(SUPLENTE_WINDOWS);
    }();
    if (!carga.api) throw std::runtime_error(carga.error);
    return carga.api.get();
}

// A query with a buffer of 9 bytes, and the widest one, 1,279 bytes each way.
void version(benchmark::State& state, const FiscalVE32* api) {
    for (auto _ : state) {
        char buffer[] = "         ";
        benchmark::DoNotOptimize(api->VersionDll(buffer));
    }
}
void reduccion(benchmark::State& state, const FiscalVE32* api) {
    std::string buffer(1279, ' ');
    for (auto _ : state) {
        benchmark::DoNotOptimize(api->DatosUltimaReduccionMFD(buffer.data()));
    }
}
// A sale line: nine arguments, seven texts.
void venta(benchmark::State& state, const FiscalVE32* api) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(api->VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "10", "D$", "0"));
    }
}

void BM_VersionDirecta(benchmark::State& s) {
    version(s, directa());
}
void BM_VersionPuente(benchmark::State& s) {
    version(s, puente());
}
void BM_DatosUltimaReduccionDirecta(benchmark::State& s) {
    reduccion(s, directa());
}
void BM_DatosUltimaReduccionPuente(benchmark::State& s) {
    reduccion(s, puente());
}
void BM_VendeArticuloDirecta(benchmark::State& s) {
    venta(s, directa());
}
void BM_VendeArticuloPuente(benchmark::State& s) {
    venta(s, puente());
}

}  // namespace

BENCHMARK(BM_VersionDirecta);
BENCHMARK(BM_VersionPuente);
BENCHMARK(BM_DatosUltimaReduccionDirecta);
BENCHMARK(BM_DatosUltimaReduccionPuente);
BENCHMARK(BM_VendeArticuloDirecta);
BENCHMARK(BM_VendeArticuloPuente);
BENCHMARK_MAIN();
