// What keeping the paper through a power cut costs, two ways. The paper is
// written before each command's commit but not synced, so a power cut may
// leave its newest text as zeros. Either every printing command syncs it
// (a second disk write per command, measured here as an item whose paper
// is synced before its answer, against the floor in the same run), or the
// printer compares what is not vouched for with the roll when it opens
// (measured as a process's first call, the store opened, with that much
// paper past what the last Z report vouched for).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_printer.h"

namespace {

// Flushes the printer's paper to the disk, as the library would before
// the commit: the data of the command just written is in the page cache.
void sincronizaPapel(const std::filesystem::path& papel) {
    const int fd = ::open(papel.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fdatasync(fd) != 0) {
        std::perror("papel");
        std::exit(1);
    }
    ::close(fd);
}

// An item, its paper synced before the answer: one disk write more.
void BM_VendeArticuloConPapelSincronizado(benchmark::State& state) {
    const auto directorio = bench::nuevaImpresora("venta-sincronizada");
    bench::Piso piso(directorio);
    std::vector<double> articulos, pisos;
    bench::acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), "abrir");
    int enCupon = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        bench::acepta(FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"),
                      "vender");
        sincronizaPapel(directorio / "Papel.txt");
        articulos.push_back(bench::segundosDesde(inicio));
        state.SetIterationTime(articulos.back());
        pisos.push_back(piso.commit());
        if (++enCupon == 200) {
            bench::acepta(FiscalVE_IniciaCierreCupon("D", "%", "00,00"), "subtotal");
            bench::acepta(FiscalVE_EfectuaFormaPago("Efectivo", "999999,00"), "pagar");
            bench::acepta(FiscalVE_FinalizarCierreCupon("Gracias"), "cerrar");
            bench::acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), "abrir");
            enCupon = 0;
        }
    }
    const double m = bench::mediana(articulos), p = bench::mediana(pisos);
    state.counters["ms"] = m * 1e3;
    state.counters["piso_ms"] = p * 1e3;
    state.counters["veces_el_piso"] = p > 0 ? m / p : 0;
}
BENCHMARK(BM_VendeArticuloConPapelSincronizado)->Unit(benchmark::kMillisecond)->UseManualTime();

// A process's first call, which opens the store and compares the paper
// past what is vouched for: state.range(0) KiB of receipts printed since
// the last Z report (0: the Z report was the last command).
void BM_PrimeraLlamada(benchmark::State& state) {
    const int64_t kib = state.range(0);
    const auto directorio = bench::nuevaImpresora("apertura-" + std::to_string(kib));
    if (kib == 0) {
        bench::comprobante(3);
        bench::acepta(FiscalVE_ReduccionZ(bench::fecha(1).c_str(), "00:00:01"), "reducci\xF3n Z");
    }
    std::error_code sinPapel;
    while (static_cast<int64_t>(std::filesystem::file_size(directorio / "Papel.txt", sinPapel)) < kib * 1024 ||
           sinPapel)
        bench::comprobante(3);
    std::string cupon(7, ' ');
    for (auto _ : state) {
        state.PauseTiming();
        FiscalVE_ReloadINIFile();  // the store is let go: the next call opens it
        state.ResumeTiming();
        bench::acepta(FiscalVE_NumeroCupon(cupon.data()), "consulta");
    }
    state.counters["papel_KiB"] = static_cast<double>(std::filesystem::file_size(directorio / "Papel.txt")) / 1024.0;
}
BENCHMARK(BM_PrimeraLlamada)->Arg(0)->Arg(64)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
