// What an item and a whole receipt cost, measured the same way on the Linux
// library and on FiscalVE32.dll under Wine: Debian has no Google Benchmark
// for MinGW, so this small program times the calls itself and is built for
// both from this one source. It drives the printer that FISCALVE32_INI names
// (an empty printer directory: it makes a new printer there).
//
//   dll_timing [recibos] [articulos] [piso.db]   defaults 30, 10, none
//
// Prints, for one item (VendeArticulo in an open receipt) and for a whole
// receipt (open, two items, totalize, pay, close: six commands), the median,
// the mean and the 90th percentile in milliseconds; with a third argument,
// the same for the floor under every command, one durable commit of one row
// by SQLite alone (WAL, synchronous=FULL) in a database of that name, made
// afresh. Nothing asserts a time: the figures go to docs/benchmarks.md.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "library/FiscalVE32.h"

namespace {

using Reloj = std::chrono::steady_clock;

bool acepta(int32_t retorno) {
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3);
    if (retorno == 1 && ack == 6) return true;
    std::fprintf(stderr, "rechazado: %d ACK %d ST3 %d\n", retorno, ack, st3);
    return false;
}

double ms(Reloj::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void informa(const char* que, std::vector<double> muestras) {
    std::sort(muestras.begin(), muestras.end());
    const double media = std::accumulate(muestras.begin(), muestras.end(), 0.0) / static_cast<double>(muestras.size());
    std::printf("%-28s n=%-4zu mediana %7.3f ms  media %7.3f ms  p90 %7.3f ms\n", que, muestras.size(),
                muestras[muestras.size() / 2], media, muestras[muestras.size() * 9 / 10]);
}

bool recibo(int articulos, std::vector<double>* tiempos) {
    if (!acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr))) return false;
    for (int i = 0; i < articulos; ++i) {
        const auto antes = Reloj::now();
        const int32_t r = FiscalVE_VendeArticulo("7591", "Harina PAN 1 kg", "II", "I", "1", 2, "1,25", "", "");
        if (tiempos) tiempos->push_back(ms(Reloj::now() - antes));
        if (!acepta(r)) return false;
    }
    return acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")) &&
           acepta(FiscalVE_EfectuaFormaPago("Efectivo", "9999,00")) && acepta(FiscalVE_FinalizarCierreCupon(""));
}

bool piso(const char* ruta, int commits, std::vector<double>& tiempos) {
    for (const char* sufijo : {"", "-wal", "-shm"}) std::remove((std::string(ruta) + sufijo).c_str());
    sqlite3* db = nullptr;
    bool bien = sqlite3_open(ruta, &db) == SQLITE_OK &&
                sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; CREATE TABLE t (x)", nullptr,
                             nullptr, nullptr) == SQLITE_OK;
    for (int i = 0; bien && i < commits; ++i) {
        const auto antes = Reloj::now();
        bien = sqlite3_exec(db, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr) == SQLITE_OK;
        tiempos.push_back(ms(Reloj::now() - antes));
    }
    sqlite3_close(db);
    return bien;
}

}  // namespace

int main(int argc, char** argv) {
    const int recibos = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int articulos = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    if (FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1") != 1) return 1;
    // The printer is made, and the files are warm, before anything is timed.
    for (int i = 0; i < 3; ++i)
        if (!recibo(2, nullptr)) return 1;

    std::vector<double> porArticulo, porRecibo;
    for (int i = 0; i < recibos; ++i)
        if (!recibo(articulos, &porArticulo)) return 1;
    for (int i = 0; i < recibos; ++i) {
        const auto antes = Reloj::now();
        if (!recibo(2, nullptr)) return 1;
        porRecibo.push_back(ms(Reloj::now() - antes));
    }
    informa("articulo (VendeArticulo)", porArticulo);
    informa("recibo de 2 articulos", porRecibo);
    if (argc > 3) {
        std::vector<double> porCommit;
        if (!piso(argv[3], recibos * articulos, porCommit)) return 1;
        informa("piso: un commit de SQLite", porCommit);
    }
    return 0;
}
