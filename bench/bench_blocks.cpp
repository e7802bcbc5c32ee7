// What a command costs, in figures that the disk's mood cannot flatter.
//
// Taking a floor commit after each command (bench_sales.cpp) puts the
// command's own writeback on the device queue that the floor's flush then
// waits for: the slower the disk, the more the ratio flatters the printer.
// Here the same commands are timed as a block, and the floor as a block of
// as many commits, in turn, on the printer's own disk; and beside the times,
// what no disk can move: the CPU each took, the bytes each handed to write
// calls and the bytes it made the kernel send to the disk (/proc/self/io),
// and its write calls. BM_OrdenesContadas runs each kind of call between
// two marks for bench/count_syscalls.sh, which counts the system calls and
// flushes between them under strace, and the instructions under callgrind.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_printer.h"

namespace {

// Per-call figures of a block: `n` calls took `c`.
struct PorLlamada {
    std::vector<double> segundos, cpu, bytesEscritos, bytesAlDisco, escrituras;

    void agrega(const bench::Consumo& c, int n) {
        segundos.push_back(c.segundos / n);
        cpu.push_back(c.cpu / n);
        bytesEscritos.push_back(c.bytesEscritos / n);
        bytesAlDisco.push_back(c.bytesAlDisco / n);
        escrituras.push_back(c.escrituras / n);
    }
};

// The medians of the command's blocks and of the floor's, per call. As in
// bench_sales.cpp, `ms` is one unit of what is measured (a receipt of
// `comandos` commands, an item), `piso_ms` one floor commit, and
// `veces_el_piso` their ratio; the figures that noise cannot move (CPU,
// bytes, writes) are per command against per commit.
void informaBloques(benchmark::State& state, const PorLlamada& orden, const PorLlamada& piso, int comandos) {
    using bench::mediana;
    const auto veces = [](double a, double b) { return b > 0 ? a / b : 0; };
    const double ms = mediana(orden.segundos) * 1e3 * comandos, msPiso = mediana(piso.segundos) * 1e3;
    const double cpu = mediana(orden.cpu) * 1e6, cpuPiso = mediana(piso.cpu) * 1e6;
    const double bytes = mediana(orden.bytesEscritos), bytesPiso = mediana(piso.bytesEscritos);
    const double disco = mediana(orden.bytesAlDisco), discoPiso = mediana(piso.bytesAlDisco);
    state.counters["ms"] = ms;
    state.counters["piso_ms"] = msPiso;
    state.counters["veces_el_piso"] = veces(ms, msPiso);
    state.counters["cpu_us_orden"] = cpu;
    state.counters["cpu_us_piso"] = cpuPiso;
    state.counters["cpu_veces_el_piso"] = veces(cpu, cpuPiso);
    state.counters["bytes_orden"] = bytes;
    state.counters["bytes_piso"] = bytesPiso;
    state.counters["disco_orden"] = disco;
    state.counters["disco_piso"] = discoPiso;
    state.counters["disco_veces_el_piso"] = veces(disco, discoPiso);
    state.counters["escrituras_orden"] = mediana(orden.escrituras);
    state.counters["escrituras_piso"] = mediana(piso.escrituras);
}

// Blocks of 20 receipts of seven commands (open, three items, subtotal,
// cash, close), then 140 floor commits, in turn.
void BM_ComprobanteEnBloque(benchmark::State& state) {
    constexpr int kRecibos = 20, kComandos = 7;
    const auto directorio = bench::nuevaImpresora("bloque");
    bench::Piso piso(directorio);
    // The store opened, its statements prepared, the floor's file made.
    bench::comprobante(kComandos - 4);
    piso.commit();
    PorLlamada ordenes, pisos;
    for (auto _ : state) {
        auto inicio = bench::Consumo::ahora();
        for (int i = 0; i < kRecibos; ++i) bench::comprobante(kComandos - 4);
        const bench::Consumo recibos = bench::Consumo::ahora() - inicio;
        inicio = bench::Consumo::ahora();
        for (int i = 0; i < kRecibos * kComandos; ++i) piso.commit();
        pisos.agrega(bench::Consumo::ahora() - inicio, kRecibos * kComandos);
        ordenes.agrega(recibos, kRecibos * kComandos);
        state.SetIterationTime(recibos.segundos / kRecibos);
    }
    informaBloques(state, ordenes, pisos, kComandos);
}
// A fixed count of blocks: the time each iteration reports is one receipt's,
// a small part of what it runs.
BENCHMARK(BM_ComprobanteEnBloque)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Blocks of 40 items in an open receipt, then 40 floor commits, in turn. The
// receipt is closed, outside the blocks, once it holds 200 items, as in
// BM_VendeArticulo.
void BM_VendeArticuloEnBloque(benchmark::State& state) {
    constexpr int kArticulos = 40, kPorCupon = 200;
    const auto directorio = bench::nuevaImpresora("bloque-venta");
    bench::Piso piso(directorio);
    piso.commit();
    PorLlamada articulos, pisos;
    bool abierto = false;
    int enCupon = 0;
    for (auto _ : state) {
        if (!abierto || enCupon == kPorCupon) {
            if (abierto) {
                bench::acepta(FiscalVE_IniciaCierreCupon("D", "%", "00,00"), "subtotal");
                bench::acepta(FiscalVE_EfectuaFormaPago("Efectivo", "999999,00"), "pagar");
                bench::acepta(FiscalVE_FinalizarCierreCupon("Gracias"), "cerrar");
            }
            bench::acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), "abrir");
            abierto = true;
            enCupon = 0;
        }
        auto inicio = bench::Consumo::ahora();
        for (int i = 0; i < kArticulos; ++i)
            bench::acepta(FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"),
                          "vender");
        const bench::Consumo ventas = bench::Consumo::ahora() - inicio;
        enCupon += kArticulos;
        inicio = bench::Consumo::ahora();
        for (int i = 0; i < kArticulos; ++i) piso.commit();
        pisos.agrega(bench::Consumo::ahora() - inicio, kArticulos);
        articulos.agrega(ventas, kArticulos);
        state.SetIterationTime(ventas.segundos / kArticulos);
    }
    informaBloques(state, articulos, pisos, 1);
}
BENCHMARK(BM_VendeArticuloEnBloque)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);

void acepto(int32_t retorno, const char* que) {
    if (retorno != 1) {
        std::fprintf(stderr, "%s: retorno %d\n", que, retorno);
        std::exit(1);
    }
}

// The calls that the marks enclose: each is a function of its own, so that
// callgrind counts the instructions of one (--toggle-collect), and none asks
// for the status after a command (a call of its own, counted apart).
[[gnu::noinline]] void recibosContados(int n) {
    for (int i = 0; i < n; ++i) {
        acepto(FiscalVE_AbreComprobanteDeVentaEx("10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"), "abrir");
        for (int j = 0; j < 3; ++j)
            acepto(FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"),
                   "vender");
        acepto(FiscalVE_IniciaCierreCupon("D", "%", "00,00"), "subtotal");
        acepto(FiscalVE_EfectuaFormaPago("Efectivo", "999999,00"), "pagar");
        acepto(FiscalVE_FinalizarCierreCupon("Gracias, vuelve siempre!"), "cerrar");
    }
}

[[gnu::noinline]] void articulosContados(int n) {
    for (int i = 0; i < n; ++i)
        acepto(FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"), "vender");
}

[[gnu::noinline]] void estadosContados(int n) {
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    for (int i = 0; i < n; ++i) acepto(FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3), "estado");
}

[[gnu::noinline]] void pisoContado(bench::Piso& piso, int n) {
    for (int i = 0; i < n; ++i) piso.commit();
}

// Every command accepted: each receipt advanced the counter of receipts.
void exigeRecibos(const char* que, long esperados) {
    char numero[7] = {};
    acepto(FiscalVE_ContadorCuponFiscalMFD(numero), "contador");
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3);
    if (std::strtol(numero, nullptr, 10) != esperados || ack != 6) {
        std::fprintf(stderr, "%s: %s recibos, se esperaban %ld\n", que, numero, esperados);
        std::exit(1);
    }
}

// One run of each kind of call between marks "/bench-marca/<que>/<n>" and
// "/bench-marca/fin", once the printer is open and warm: 20 receipts (140
// commands), 40 items in an open receipt, 140 status calls, 140 floor
// commits. Its counters are the /proc/self/io and CPU figures of each, per
// call; bench/count_syscalls.sh reads the trace.
void BM_OrdenesContadas(benchmark::State& state) {
    constexpr int kRecibos = 20, kArticulos = 40, kLlamadas = 140;
    const auto directorio = bench::nuevaImpresora("contadas");
    bench::Piso piso(directorio);
    for (auto _ : state) {
        // Warm, outside the counted functions: the store open (the printer
        // made), its statements prepared, the floor's file made.
        bench::comprobante(3);
        bench::comprobante(3);
        piso.commit();
        exigeRecibos("al empezar", 2);
        const auto mide = [&](const char* que, int n, const auto& llamadas) {
            const std::string inicio = std::string(que) + "/" + std::to_string(n);
            const auto antes = bench::Consumo::ahora();
            bench::marca(inicio.c_str());
            llamadas();
            bench::marca("fin");
            const bench::Consumo c = bench::Consumo::ahora() - antes;
            state.counters[std::string(que) + "_cpu_us"] = c.cpu / n * 1e6;
            state.counters[std::string(que) + "_bytes"] = c.bytesEscritos / n;
            state.counters[std::string(que) + "_disco"] = c.bytesAlDisco / n;
            state.counters[std::string(que) + "_escrituras"] = c.escrituras / n;
        };
        mide("recibos", kRecibos * 7, [&] { recibosContados(kRecibos); });
        exigeRecibos("tras los recibos", 2 + kRecibos);
        acepto(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), "abrir");
        mide("articulos", kArticulos, [&] { articulosContados(kArticulos); });
        acepto(FiscalVE_AnulaCupon(), "anular");
        mide("estado", kLlamadas, [&] { estadosContados(kLlamadas); });
        mide("piso", kLlamadas, [&] { pisoContado(piso, kLlamadas); });
    }
}
BENCHMARK(BM_OrdenesContadas)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
