// A second point of sale for the tests: another process driving the same
// printer through the library.
//   recibos N     runs N receipts (0: until killed), first voiding a receipt
//                 that an earlier, killed process left open;
//   dias N        the same, each receipt followed by the Z report that closes
//                 its day and moves the clock to the next one (0: until killed);
//   consultas N   asks N rounds of queries while others sell;
//   lecturas N    prints N X readings, documents of one command each, which
//                 several points of sale may print at once;
//   graba N       calls FiscalVE_ModificaDescripcion with a text of N bytes
//                 over and over, until killed (its session lines are long);
//   descarga F    downloads the whole audit roll into the file F;
//   bifurca F     asks the printer, forks, and ends; the child outlives it,
//                 sells 30 receipts and writes "0" into F when all of them
//                 were accepted (anything else, or nothing, otherwise);
//   primera -     a process's first calls while another holds the printer:
//                 a query answers at once, a command answers busy (ST3 9);
//   interruptor D a point of sale left running while the test switches the
//                 paper off and on again in FISCALVE32.ini, taking turns
//                 with it through files in directory D (listo-N, sigue-N):
//                 it asks the printer, then sells and must be refused with
//                 the paper out (ST3 11), then sells a whole receipt;
//   nueva D       a point of sale left running while the test moves the
//                 printer's files aside (turns as above): it sells a receipt,
//                 then finds a printer that has printed nothing and sells
//                 its first receipt.
// Exits 0 when the printer accepted everything, 1 otherwise.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "tests/emulator/sample_receipt.h"

namespace {

constexpr int kRecibosDelHijo = 30;

// A receipt, after voiding one that a killed process left open.
bool reciboTrasUnoAbierto(long i) {
    prueba::Estado e;
    if (const int32_t r = FiscalVE_VerificaEstadoImpresoraMFD(&e.ack, &e.st1, &e.st2, &e.st3); r != 1) {
        std::fprintf(stderr, "estado %ld: %d\n", i, r);
        return false;
    }
    if ((e.st1 & 0x02) && !prueba::acepta(FiscalVE_AnulaCupon())) return false;
    if (!prueba::recibo()) {
        const prueba::Estado f = prueba::ultimoEstado();
        std::fprintf(stderr, "recibo %ld rechazado: ACK %d ST1 %d ST2 %d ST3 %d\n", i, f.ack, f.st1, f.st2, f.st3);
        return false;
    }
    return true;
}

// The printer's date plus one day, as "dd/mm/aaaa".
std::string manana() {
    std::string fecha(7, ' '), hora(7, ' ');
    FiscalVE_FechaHoraImpresora(fecha.data(), hora.data());
    std::tm tm{};
    tm.tm_mday = std::atoi(fecha.substr(0, 2).c_str()) + 1;
    tm.tm_mon = std::atoi(fecha.substr(2, 2).c_str()) - 1;
    tm.tm_year = 100 + std::atoi(fecha.substr(4, 2).c_str());
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    std::mktime(&tm);
    char texto[16];
    std::strftime(texto, sizeof texto, "%d/%m/%Y", &tm);
    return texto;
}

int recibos(long cuantos, bool conReduccion) {
    for (long i = 0; cuantos == 0 || i < cuantos; ++i) {
        if (!reciboTrasUnoAbierto(i)) return 1;
        if (conReduccion && !prueba::acepta(FiscalVE_ReduccionZ(manana().c_str(), nullptr))) {
            std::fprintf(stderr, "reducción %ld rechazada: ST3 %d\n", i, prueba::ultimoEstado().st3);
            return 1;
        }
    }
    return 0;
}

// Receipts of a point of sale that shares the printer with others: a printer
// holds one receipt open at a time, so each receipt waits its turn on a lock
// file that every such point of sale takes ("N@LOCK").
int recibosEnTurno(const char* argumento) {
    const char* arroba = std::strchr(argumento, '@');
    if (arroba == nullptr) return 2;
    const long cuantos = std::strtol(argumento, nullptr, 10);
    const int turno = ::open(arroba + 1, O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (turno < 0) return 2;
    for (long i = 0; i < cuantos; ++i) {
        ::flock(turno, LOCK_EX);
        const bool vendio = reciboTrasUnoAbierto(i);
        ::flock(turno, LOCK_UN);
        if (!vendio) return 1;
    }
    ::close(turno);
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

int lecturas(long cuantas) {
    for (long i = 0; i < cuantas; ++i)
        if (!prueba::acepta(FiscalVE_LecturaX())) {
            std::fprintf(stderr, "lectura X %ld rechazada: ST3 %d\n", i, prueba::ultimoEstado().st3);
            return 1;
        }
    return 0;
}

// Calls that make long session lines (a description of `largo` bytes, which
// the printer refuses with no receipt open), until killed.
int graba(long largo) {
    const std::string texto(static_cast<std::size_t>(largo), 'x');
    for (;;) FiscalVE_ModificaDescripcion(texto.c_str());
}

int descarga(const char* archivo) {
    const int32_t r = FiscalVE_DownloadMFD(archivo, "0", nullptr, nullptr, "1");
    if (r == 1 && prueba::ultimoEstado().ack == 6) return 0;
    std::fprintf(stderr, "descarga: %d\n", r);
    return 1;
}

int bifurca(const char* resultado) {
    std::string cupon(7, ' ');
    if (!prueba::acepta(FiscalVE_NumeroCupon(cupon.data()))) return 1;
    const pid_t padre = ::getpid();
    const pid_t hijo = ::fork();
    if (hijo < 0) return 1;
    if (hijo > 0) return 0;  // the parent ends as any program does
    // The child sells once its parent is gone, while another process takes
    // the printer up.
    for (int i = 0; i < 500 && ::getppid() == padre; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int r = recibos(kRecibosDelHijo, false);
    std::ofstream(resultado) << r;
    return r;
}

// Says it is ready for turn n, then waits for the test to give it back.
bool turno(const std::string& directorio, int n) {
    std::ofstream(directorio + "listo-" + std::to_string(n)) << "1";
    const std::string sigue = directorio + "sigue-" + std::to_string(n);
    for (int i = 0; i < 12000; ++i) {
        if (std::ifstream(sigue).good()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::fprintf(stderr, "turno %d: nadie siguió\n", n);
    return false;
}

std::string numeroCupon() {
    std::string cupon(7, ' ');
    if (FiscalVE_NumeroCupon(cupon.data()) != 1) return "?";
    return cupon.substr(0, cupon.find('\0'));
}

int interruptor(const std::string& directorio) {
    if (numeroCupon() == "?" || !turno(directorio, 1)) return 1;
    const int32_t r = FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr);
    const prueba::Estado e = prueba::ultimoEstado();
    if (r != 1 || e.ack != 21 || e.st3 != 11) {
        std::fprintf(stderr, "sin papel: retorno %d ACK %d ST3 %d\n", r, e.ack, e.st3);
        return 1;
    }
    if (!turno(directorio, 2)) return 1;
    if (!prueba::recibo()) {
        std::fprintf(stderr, "con papel otra vez: ST3 %d\n", prueba::ultimoEstado().st3);
        return 1;
    }
    return 0;
}

int nueva(const std::string& directorio) {
    if (!prueba::recibo() || numeroCupon() != "000001" || !turno(directorio, 1)) return 1;
    const std::string antes = numeroCupon();
    const bool vendio = prueba::recibo();
    const std::string despues = numeroCupon();
    if (antes != "000000" || !vendio || despues != "000001") {
        std::fprintf(stderr, "impresora nueva: COO %s antes, %s después, recibo %s\n", antes.c_str(), despues.c_str(),
                     vendio ? "aceptado" : "rechazado");
        return 1;
    }
    return 0;
}

int primera() {
    std::string cupon(7, ' ');
    const int32_t consulta = FiscalVE_NumeroCupon(cupon.data());
    const prueba::Estado e = prueba::ultimoEstado();
    const int32_t orden = FiscalVE_ProgramaFormaPagoMFD("Cheque", "0");
    const prueba::Estado f = prueba::ultimoEstado();
    std::printf("consulta %d ACK %d ST3 %d; orden %d ACK %d ST3 %d\n", consulta, e.ack, e.st3, orden, f.ack, f.st3);
    return consulta == 1 && e.ack == 6 && orden == 1 && f.ack == 21 && f.st3 == 9 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(
            stderr,
            "uso: %s recibos|dias|consultas|lecturas N | turnos N@CERROJO | descarga|bifurca ARCHIVO | primera - | "
            "interruptor|nueva DIRECTORIO\n",
            argv[0]);
        return 2;
    }
    FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1");
    const long cuantos = std::strtol(argv[2], nullptr, 10);
    if (std::strcmp(argv[1], "recibos") == 0) return recibos(cuantos, false);
    if (std::strcmp(argv[1], "dias") == 0) return recibos(cuantos, true);
    if (std::strcmp(argv[1], "turnos") == 0) return recibosEnTurno(argv[2]);
    if (std::strcmp(argv[1], "consultas") == 0) return consultas(cuantos);
    if (std::strcmp(argv[1], "lecturas") == 0) return lecturas(cuantos);
    if (std::strcmp(argv[1], "graba") == 0) return graba(cuantos);
    if (std::strcmp(argv[1], "descarga") == 0) return descarga(argv[2]);
    if (std::strcmp(argv[1], "bifurca") == 0) return bifurca(argv[2]);
    if (std::strcmp(argv[1], "primera") == 0) return primera();
    if (std::strcmp(argv[1], "interruptor") == 0) return interruptor(argv[2]);
    if (std::strcmp(argv[1], "nueva") == 0) return nueva(argv[2]);
    return 2;
}
