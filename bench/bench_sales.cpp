// What a sale costs, as a ratio to the floor of a durable call: one SQLite
// commit of one row on the same disk, taken in turn with the sale in the same
// run (bench::Piso). Every accepted command is one durable commit of the
// printer's store, so a command can cost no less than the floor; what it
// costs above it is the pages it writes and the work around them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_printer.h"
#include "bench/journal_pages.h"

namespace {

// The pages each command wrote into the printer's journal.
class Paginas {
  public:
    explicit Paginas(const std::filesystem::path& directorio) : diario_(directorio) {}
    void antes() { diario_.antes(); }
    void despues() { cuentas_.push_back(static_cast<double>(diario_.despues().size())); }
    double mediana() const { return bench::mediana(cuentas_); }

  private:
    bench::Diario diario_;
    std::vector<double> cuentas_;
};

void informa(benchmark::State& state, const std::vector<double>& medido, const std::vector<double>& piso,
             const Paginas& paginas) {
    const double m = bench::mediana(medido);
    const double p = bench::mediana(piso);
    state.counters["ms"] = m * 1e3;
    state.counters["piso_ms"] = p * 1e3;
    state.counters["veces_el_piso"] = p > 0 ? m / p : 0;
    state.counters["paginas"] = paginas.mediana();
}

void BM_CommitDuradero(benchmark::State& state) {
    bench::Piso piso(bench::nuevaImpresora("piso"));
    for (auto _ : state) state.SetIterationTime(piso.commit());
}
BENCHMARK(BM_CommitDuradero)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_VendeArticulo(benchmark::State& state) {
    const auto directorio = bench::nuevaImpresora("venta");
    bench::Piso piso(directorio);
    Paginas paginas(directorio);
    std::vector<double> articulos, pisos;
    bench::acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), "abrir");
    int enCupon = 0;
    for (auto _ : state) {
        paginas.antes();
        const auto inicio = std::chrono::steady_clock::now();
        bench::acepta(FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"),
                      "vender");
        articulos.push_back(bench::segundosDesde(inicio));
        paginas.despues();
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
    informa(state, articulos, pisos, paginas);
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
    Paginas paginas(directorio);
    std::vector<double> comprobantes, pisos;
    for (auto _ : state) {
        paginas.antes();
        const auto inicio = std::chrono::steady_clock::now();
        bench::comprobante(kComandos - 4);
        comprobantes.push_back(bench::segundosDesde(inicio));
        paginas.despues();
        state.SetIterationTime(comprobantes.back());
        for (int i = 0; i < kComandos; ++i) pisos.push_back(piso.commit());
    }
    informa(state, comprobantes, pisos, paginas);
    state.counters["commits"] = kComandos;
    state.counters["comprobantes_por_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComprobanteCompleto)->Unit(benchmark::kMillisecond)->UseManualTime();

// The Z report that closes a day of one receipt, setting the clock to the
// next day's first second so that the next day sells again (and never more
// than a day ahead, whatever the hour the benchmark runs at). It is one
// commit, then the journal copied into the database.
void BM_ReduccionZ(benchmark::State& state) {
    const auto directorio = bench::nuevaImpresora("reduccion");
    bench::Piso piso(directorio);
    Paginas paginas(directorio);
    std::vector<double> reducciones, pisos;
    int dia = 0;
    for (auto _ : state) {
        bench::comprobante(3);
        const std::string manana = bench::fecha(++dia);
        paginas.antes();
        const auto inicio = std::chrono::steady_clock::now();
        bench::acepta(FiscalVE_ReduccionZ(manana.c_str(), "00:00:01"), "reducci\xF3n Z");
        reducciones.push_back(bench::segundosDesde(inicio));
        paginas.despues();
        state.SetIterationTime(reducciones.back());
        pisos.push_back(piso.commit());
    }
    informa(state, reducciones, pisos, paginas);
}
BENCHMARK(BM_ReduccionZ)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// Which pages each command of a receipt and the Z report write, by the
// table or index of the store they belong to: the median count per command
// as counters, and the pages of the last day printed by owner.
void BM_PaginasPorOrden(benchmark::State& state) {
    const auto directorio = bench::nuevaImpresora("paginas");
    bench::Diario diario(directorio);
    std::map<std::string, std::vector<double>> cuentas;
    std::map<std::string, std::vector<uint32_t>> ultimas;
    const auto mide = [&](const char* orden, int32_t retorno) {
        bench::acepta(retorno, orden);
        std::vector<uint32_t> escritas = diario.despues();
        cuentas[orden].push_back(static_cast<double>(escritas.size()));
        ultimas[orden] = std::move(escritas);
        diario.antes();
    };
    int dia = 0;
    for (auto _ : state) {
        diario.antes();
        mide("1 abre", FiscalVE_AbreComprobanteDeVentaEx("10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"));
        for (int i = 0; i < 3; ++i)
            mide("2 articulo",
                 FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"));
        mide("3 subtotal", FiscalVE_IniciaCierreCupon("D", "%", "00,00"));
        mide("4 pago", FiscalVE_EfectuaFormaPago("Efectivo", "999999,00"));
        mide("5 cierre", FiscalVE_FinalizarCierreCupon("Gracias, vuelve siempre!"));
        const std::string manana = bench::fecha(++dia);
        mide("6 reduccion_z", FiscalVE_ReduccionZ(manana.c_str(), "00:00:01"));
    }
    const auto duenos = bench::duenosDePaginas(directorio / "FISCALVE32.db");
    for (const auto& [orden, paginas] : ultimas) {
        std::map<std::string, int> porDueno;
        for (const uint32_t p : paginas) {
            const auto d = duenos.find(p);
            ++porDueno[d == duenos.end() ? "libre" : d->second];
        }
        std::printf("%-14s %2zu:", orden.c_str(), paginas.size());
        for (const auto& [dueno, n] : porDueno)
            std::printf(" %s%s", dueno.c_str(), n > 1 ? ("x" + std::to_string(n)).c_str() : "");
        std::printf("\n");
        state.counters[orden.substr(2)] = bench::mediana(cuentas[orden]);
    }
}
BENCHMARK(BM_PaginasPorOrden)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
