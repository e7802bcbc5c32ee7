// What a sale costs, as a ratio to the floor of a durable call: one SQLite
// commit of one row on the same disk, taken in turn with the sale in the same
// run (bench::Piso). Every accepted command is one durable commit of the
// printer's store, so a command can cost no less than the floor; what it
// costs above it is the pages it writes and the work around them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "bench/bench_printer.h"

namespace {

// A WAL frame: a page of 4096 bytes and its header of 24.
constexpr double kBytesPorMarco = 4096 + 24;

// The pages a command added to the printer's journal, or nothing when the
// journal started again from its head meanwhile.
class Diario {
  public:
    explicit Diario(const std::filesystem::path& directorio) : ruta_(directorio / "FISCALVE32.db-wal") {}
    void antes() { antes_ = tamano(); }
    void despues() {
        const auto ahora = tamano();
        if (ahora > antes_) paginas_.push_back(static_cast<double>(ahora - antes_) / kBytesPorMarco);
    }
    double mediana() const { return bench::mediana(paginas_); }

  private:
    std::uintmax_t tamano() const {
        std::error_code e;
        const auto n = std::filesystem::file_size(ruta_, e);
        return e ? 0 : n;
    }
    std::filesystem::path ruta_;
    std::uintmax_t antes_ = 0;
    std::vector<double> paginas_;
};

void informa(benchmark::State& state, const std::vector<double>& medido, const std::vector<double>& piso,
             const Diario& diario) {
    const double m = bench::mediana(medido);
    const double p = bench::mediana(piso);
    state.counters["ms"] = m * 1e3;
    state.counters["piso_ms"] = p * 1e3;
    state.counters["veces_el_piso"] = p > 0 ? m / p : 0;
    state.counters["paginas"] = diario.mediana();
}

void BM_CommitDuradero(benchmark::State& state) {
    bench::Piso piso(bench::nuevaImpresora("piso"));
    for (auto _ : state) state.SetIterationTime(piso.commit());
}
BENCHMARK(BM_CommitDuradero)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_VendeArticulo(benchmark::State& state) {
    const auto directorio = bench::nuevaImpresora("venta");
    bench::Piso piso(directorio);
    Diario diario(directorio);
    std::vector<double> articulos, pisos;
    bench::acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), "abrir");
    int enCupon = 0;
    for (auto _ : state) {
        diario.antes();
        const auto inicio = std::chrono::steady_clock::now();
        bench::acepta(FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"),
                      "vender");
        articulos.push_back(bench::segundosDesde(inicio));
        diario.despues();
        state.SetIterationTime(articulos.back());
        pisos.push_back(piso.commit());
        if (++enCupon == 200) {  // well under the printer's limit of items a receipt
            bench::acepta(FiscalVE_IniciaCierreCupon("D", "%", "00,00"), "subtotal");
            bench::acepta(FiscalVE_EfectuaFormaPago("Efectivo", "999999,00"), "pagar");
            bench::acepta(FiscalVE_FinalizarCierreCupon("Gracias"), "cerrar");
            bench::acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), "abrir");
            enCupon = 0;
        }
    }
    informa(state, articulos, pisos, diario);
    state.counters["articulos_por_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VendeArticulo)->Unit(benchmark::kMillisecond)->UseManualTime();

// Open, three items, subtotal, cash, close: seven commands, seven commits.
// Its floor is seven commits of the floor.
void BM_ComprobanteCompleto(benchmark::State& state) {
    constexpr int kComandos = 7;
    const auto directorio = bench::nuevaImpresora("comprobante");
    bench::Piso piso(directorio);
    Diario diario(directorio);
    std::vector<double> comprobantes, pisos;
    for (auto _ : state) {
        diario.antes();
        const auto inicio = std::chrono::steady_clock::now();
        bench::comprobante(kComandos - 4);
        comprobantes.push_back(bench::segundosDesde(inicio));
        diario.despues();
        state.SetIterationTime(comprobantes.back());
        for (int i = 0; i < kComandos; ++i) pisos.push_back(piso.commit());
    }
    informa(state, comprobantes, pisos, diario);
    state.counters["commits"] = kComandos;
    state.counters["comprobantes_por_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComprobanteCompleto)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
