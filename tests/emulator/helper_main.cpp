// A second point of sale for the tests: another process driving the same
// printer through the library.
//   recibos N   runs N receipts (0: until killed), first voiding a receipt
//               that an earlier, killed process left open;
//   consultas N asks N rounds of queries while others sell;
//   descarga F  downloads the whole audit roll into the file F.
// Exits 0 when the printer accepted everything, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/emulator/sample_receipt.h"

namespace {

int recibos(long cuantos) {
    for (long i = 0; cuantos == 0 || i < cuantos; ++i) {
        prueba::Estado e;
        if (const int32_t r = FiscalVE_VerificaEstadoImpresoraMFD(&e.ack, &e.st1, &e.st2, &e.st3); r != 1) {
            std::fprintf(stderr, "estado %ld: %d\n", i, r);
            return 1;
        }
        if ((e.st1 & 0x02) && !prueba::acepta(FiscalVE_AnulaCupon())) return 1;
        if (!prueba::recibo()) {
            const prueba::Estado f = prueba::ultimoEstado();
            std::fprintf(stderr, "recibo %ld rechazado: ACK %d ST1 %d ST2 %d ST3 %d\n", i, f.ack, f.st1, f.st2, f.st3);
            return 1;
        }
    }
    return 0;
}

int consultas(long cuantas) {
    for (long i = 0; i < cuantas; ++i) {
        std::string total(19, ' '), cupon(7, ' '), formas(920, ' ');
        if (!prueba::acepta(FiscalVE_GranTotal(total.data())) || !prueba::acepta(FiscalVE_NumeroCupon(cupon.data())) ||
            !prueba::acepta(FiscalVE_VerificaFormasPagoMFD(formas.data()))) {
            std::fprintf(stderr, "consulta %ld rechazada\n", i);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int descarga(const char* archivo) {
    const int32_t r = FiscalVE_DownloadMFD(archivo, "0", nullptr, nullptr, "1");
    if (r == 1 && prueba::ultimoEstado().ack == 6) return 0;
    std::fprintf(stderr, "descarga: %d\n", r);
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s recibos|consultas N | descarga ARCHIVO\n", argv[0]);
        return 2;
    }
    FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1");
    const long cuantos = std::strtol(argv[2], nullptr, 10);
    if (std::strcmp(argv[1], "recibos") == 0) return recibos(cuantos);
    if (std::strcmp(argv[1], "consultas") == 0) return consultas(cuantos);
    if (std::strcmp(argv[1], "descarga") == 0) return descarga(argv[2]);
    return 2;
}
