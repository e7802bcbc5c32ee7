// The long histories: a reading of the fiscal memory over ten years of daily
// Z reports, and the download of an audit roll of a million lines with the
// memory it takes. (The Z report is measured against the floor with the
// sales, in bench_sales.cpp.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "bench/bench_printer.h"
#include "bench/peak_memory.h"
#include "emulator/printer/seeding.h"

namespace {

// Ten years of daily Z reports, read whole by date (to the return file) and
// by Z number (on the paper).
void BM_LecturaMemoriaFiscal(benchmark::State& state) {
    const bool serial = state.range(0) == 1;
    const auto dir = bench::nuevaImpresora(serial ? "memoria-serial" : "memoria-impresa");
    emulador::siembra::reducciones(dir.string() + "/", 3650);
    const std::string desde = bench::fecha(-3651), hasta = bench::fecha(0);
    for (auto _ : state) {
        if (serial)
            bench::acepta(FiscalVE_LecturaMemoriaFiscalSerialFecha(desde.c_str(), hasta.c_str()), "lectura serial");
        else
            bench::acepta(FiscalVE_LecturaMemoriaFiscalReduccion("0001", "3650"), "lectura impresa");
    }
    state.counters["reducciones"] = 3650;
    state.SetLabel(serial ? "serial, por fecha" : "impresa, por número de Z");
}
BENCHMARK(BM_LecturaMemoriaFiscal)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole roll into a file. The peak of the process's resident memory is
// reset before each download (Linux: "5" to /proc/self/clear_refs), so the
// counter is what the download itself added on top of what was resident.
void BM_DownloadMFD(benchmark::State& state) {
    const int64_t lineas = state.range(0);
    const auto dir = bench::nuevaImpresora("descarga-" + std::to_string(lineas));
    emulador::siembra::cinta(dir.string() + "/", lineas);
    const std::string archivo = (dir / "rollo.mfd").string();
    long pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long antes = bench::reiniciaPico();
        state.ResumeTiming();
        bench::acepta(FiscalVE_DownloadMFD(archivo.c_str(), "0", nullptr, nullptr, "1"), "descarga");
        state.PauseTiming();
        pico = std::max(pico, bench::kibEstado("VmHWM:") - antes);
        state.ResumeTiming();
    }
    state.counters["lineas"] = static_cast<double>(lineas);
    state.counters["lineas_por_s"] =
        benchmark::Counter(static_cast<double>(lineas * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["memoria_extra_MiB"] = static_cast<double>(pico) / 1024.0;
}
BENCHMARK(BM_DownloadMFD)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
