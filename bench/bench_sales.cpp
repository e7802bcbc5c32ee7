// What a sale costs: one item sold, one whole receipt. Every accepted command
// is one durable commit of the printer's store.
#include <benchmark/benchmark.h>

#include "bench/bench_printer.h"

namespace {

void BM_VendeArticulo(benchmark::State& state) {
    bench::nuevaImpresora("venta");
    bench::acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), "abrir");
    int enCupon = 0;
    for (auto _ : state) {
        bench::acepta(FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"),
                      "vender");
        if (++enCupon == 200) {  // well under the printer's limit of items a receipt
            state.PauseTiming();
            bench::acepta(FiscalVE_IniciaCierreCupon("D", "%", "00,00"), "subtotal");
            bench::acepta(FiscalVE_EfectuaFormaPago("Efectivo", "999999,00"), "pagar");
            bench::acepta(FiscalVE_FinalizarCierreCupon("Gracias"), "cerrar");
            bench::acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), "abrir");
            enCupon = 0;
            state.ResumeTiming();
        }
    }
    state.counters["articulos_por_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VendeArticulo)->Unit(benchmark::kMillisecond)->UseRealTime();

// Open, three items, subtotal, cash, close: six commits.
void BM_ComprobanteCompleto(benchmark::State& state) {
    bench::nuevaImpresora("comprobante");
    for (auto _ : state) bench::comprobante(3);
    state.counters["comprobantes_por_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["comandos_por_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * 7), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComprobanteCompleto)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
