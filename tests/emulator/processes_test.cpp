// One printer, several processes: the day continued by another process, two
// points of sale at once, a process killed at random instants while it sells
// or closes days, a process that forked, and a process's first call while
// another one writes. The printer reopens every time, no receipt is ever
// half-recorded, the grand total is the sum of the closed receipts, and the
// paper is the audit roll's printed lines, in order.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorProcesos = ImpresoraDePrueba;

int64_t granTotal() {
    Buffer b(18);
    FiscalVE_GranTotal(b.data());
    return std::stoll(b.texto());
}

class EmuladorConMemoria : public ImpresoraDePrueba {
  protected:
    // What the store holds must tell one story: the grand total is the sum of
    // the closed sale receipts, each closed receipt is paid in full and its
    // closing is on the audit roll, and the file is sound.
    void compruebaMemoria() {
        EXPECT_EQ(valorSql("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(std::to_string(granTotal()),
                  valorSql("SELECT COALESCE(SUM(total), 0) FROM documento WHERE tipo = 'factura' AND cerrado != ''"));
        EXPECT_EQ(valorSql("SELECT count(*) FROM documento d WHERE d.cerrado != '' AND d.total + d.cambio != "
                           "(SELECT SUM(monto) FROM pago p WHERE p.documento = d.id)"),
                  "0");
        EXPECT_EQ(valorSql("SELECT count(*) FROM documento d WHERE d.cerrado != '' AND NOT EXISTS "
                           "(SELECT 1 FROM cinta c WHERE c.coo = d.coo AND c.texto LIKE 'MH %')"),
                  "0");
        EXPECT_EQ(valorSql("SELECT count(*) FROM documento WHERE estado = 'abierto'"),
                  valorSql("SELECT count(*) FROM contadores WHERE documento_abierto IS NOT NULL"));
        EXPECT_EQ(valorSql("SELECT count(*) FROM (SELECT coo FROM documento GROUP BY coo HAVING count(*) > 1)"), "0");
        // The day's venta bruta that the store keeps as documents end is the
        // sum over the day's documents.
        EXPECT_EQ(valorSql("SELECT CASE WHEN suma_jornada = reducciones + 1 THEN suma_venta_bruta ELSE 0 END "
                           "FROM contadores"),
                  valorSql("SELECT COALESCE(SUM(venta_bruta), 0) FROM documento WHERE jornada = "
                           "(SELECT reducciones + 1 FROM contadores) AND tipo IN ('factura', 'anulacion') "
                           "AND estado != 'abierto'"));
    }
};

TEST_F(EmuladorConMemoria, OtroProcesoContinuaElDia) {
    ASSERT_TRUE(recibo());
    ASSERT_EQ(espera(lanza("2")), 0);
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000003");
    EXPECT_EQ(granTotal(), 3 * kTotalRecibo);
    ASSERT_TRUE(recibo());
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000004");
    EXPECT_EQ(consulta(FiscalVE_ContadorCuponFiscalMFD, 6), "000004");
    EXPECT_EQ(granTotal(), 4 * kTotalRecibo);
    // A receipt left open by this process is seen, and refused, by another.
    ASSERT_TRUE(abierto());
    const pid_t otro = lanza("1");
    const int estado = espera(otro);
    EXPECT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(granTotal(), 5 * kTotalRecibo);  // the helper voided the open receipt, then sold
    compruebaMemoria();
}

// One process sells while another reads: the reader never waits past its
// busy timeout nor sees half a command, and the seller is never refused.
TEST_F(EmuladorConMemoria, UnoVendeMientrasOtroConsulta) {
    constexpr int kRecibos = 15;
    const pid_t vendedor = lanza(std::to_string(kRecibos));
    const pid_t lector = lanza("300", "consultas");
    ASSERT_GT(vendedor, 0);
    ASSERT_GT(lector, 0);
    for (int i = 0; i < 50; ++i) consulta(FiscalVE_SubTotal, 14);
    EXPECT_EQ(espera(vendedor), 0);
    EXPECT_EQ(espera(lector), 0);
    EXPECT_EQ(granTotal(), kRecibos * kTotalRecibo);
    compruebaMemoria();
}

// Threads of one process are served one call at a time: queries from three
// threads while a fourth sells never fail nor see half a command.
TEST_F(EmuladorConMemoria, HilosDeUnMismoProceso) {
    std::atomic<bool> fin{false};
    std::atomic<int> fallidas{0};
    std::vector<std::thread> hilos;
    for (int i = 0; i < 3; ++i)
        hilos.emplace_back([&] {
            while (!fin) {
                Buffer total(18), subtotal(14);
                if (FiscalVE_GranTotal(total.data()) != 1 || !total.terminado() ||
                    FiscalVE_SubTotal(subtotal.data()) != 1 || !subtotal.intacto() ||
                    std::stoll(total.texto()) % kTotalRecibo != 0)
                    ++fallidas;
            }
        });
    int recibos = 0;
    for (; recibos < 10; ++recibos)
        if (!recibo()) break;
    fin = true;
    for (std::thread& h : hilos) h.join();
    EXPECT_EQ(recibos, 10);
    EXPECT_EQ(fallidas, 0);
    EXPECT_EQ(granTotal(), 10 * kTotalRecibo);
    compruebaMemoria();
}

// Three points of sale print at once (documents of one command each, which
// never wait for one another): each command's lines reach the paper in the
// order of the roll, never interleaved.
TEST_F(EmuladorConMemoria, TresPuntosDeVentaImprimenEnOrden) {
    constexpr int kLecturas = 15;
    const pid_t uno = lanza(std::to_string(kLecturas), "lecturas");
    const pid_t otro = lanza(std::to_string(kLecturas), "lecturas");
    ASSERT_GT(uno, 0);
    ASSERT_GT(otro, 0);
    for (int i = 0; i < kLecturas; ++i) ASSERT_TRUE(acepta(FiscalVE_LecturaX()));
    EXPECT_EQ(espera(uno), 0);
    EXPECT_EQ(espera(otro), 0);
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "0000" + std::to_string(3 * kLecturas));
    compruebaMemoria();
    EXPECT_TRUE(papelIgualALaCinta());
}

// Killed while it sells, or while it closes a day with its Z report: after
// every kill, once the printer is opened again, its paper is its roll.
TEST_F(EmuladorConMemoria, MatarAlProcesoEnCualquierInstante) {
    // The printer exists before the first child starts.
    ASSERT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000000");
    std::mt19937 azar(20240305);
    std::uniform_int_distribution<int> instante(5, 120);
    const auto inicio = std::chrono::steady_clock::now();
    int muertes = 0;
    while (muertes < 40 && std::chrono::steady_clock::now() - inicio < std::chrono::seconds(30)) {
        const pid_t hijo = lanza("0", muertes % 2 == 0 ? "recibos" : "dias");
        ASSERT_GT(hijo, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(instante(azar)));
        ::kill(hijo, SIGKILL);
        const int estado = espera(hijo);
        ++muertes;
        if (WIFEXITED(estado)) FAIL() << "the helper stopped by itself: " << WEXITSTATUS(estado);
        compruebaMemoria();
        ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
        EXPECT_TRUE(papelIgualALaCinta()) << "after kill " << muertes;
        if (HasFailure()) break;
    }
    // After all that, a whole receipt still goes through.
    const int64_t antes = granTotal();
    ASSERT_EQ(espera(lanza("1")), 0);
    EXPECT_EQ(granTotal(), antes + kTotalRecibo);
    compruebaMemoria();
    EXPECT_TRUE(papelIgualALaCinta());
    RecordProperty("muertes", muertes);
    RecordProperty("recibos_cerrados", valorSql("SELECT count(*) FROM documento WHERE cerrado != ''"));
    RecordProperty("recibos_anulados_abiertos", valorSql("SELECT count(*) FROM documento WHERE estado = 'anulado'"));
}

// A process that used the printer forks and ends; its child goes on selling
// while another process opens the printer afresh. The child opens the store
// of its own: it never uses a connection whose locks were its parent's.
TEST_F(EmuladorConMemoria, UnHijoSigueTrasMorirSuPadre) {
    const std::string resultado = archivo("resultado-del-hijo");
    // Nobody else has the printer open when the helper forks.
    ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
    ASSERT_EQ(espera(lanza(resultado, "bifurca")), 0);
    // While the child sells, this process takes the printer up and lets it
    // go again and again, each time as if it were the only one.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (leeArchivo(resultado).empty() && std::chrono::steady_clock::now() < limite) {
        EXPECT_EQ(granTotal() % kTotalRecibo, 0);
        ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(leeArchivo(resultado), "0") << "the child died or was refused";
    EXPECT_EQ(granTotal(), 30 * kTotalRecibo);
    compruebaMemoria();
    EXPECT_TRUE(papelIgualALaCinta());
}

// While another process holds the write lock, a process's very first calls:
// a query answers at once from the last committed state, and a command that
// cannot have the printer answers busy (ST3 9), as it would later on.
TEST_F(EmuladorConMemoria, LaPrimeraLlamadaConLaImpresoraOcupada) {
    ASSERT_TRUE(recibo());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((directorio() + "FISCALVE32.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int estado = espera(lanza("-", "primera"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "see the helper's line above";
    EXPECT_TRUE(acepta(FiscalVE_ProgramaFormaPagoMFD("Cheque", "0")));
}

// A point of sale left running in its own process while a switch of section
// "Emulador" is thrown in the file, as the console's window throws it: it
// sees the switch at its next call, without a reload, and sees it go again.
TEST_F(EmuladorProcesos, OtroProcesoVeElInterruptorEnSuProximaLlamada) {
    Turnos puntoDeVenta(temporal_.ruta() + "turnos/", "interruptor");
    ASSERT_TRUE(puntoDeVenta.listo(1));
    cambiaIni("Papel=agotado");
    puntoDeVenta.sigue(1);
    ASSERT_TRUE(puntoDeVenta.listo(2));
    cambiaIni("");
    puntoDeVenta.sigue(2);
    EXPECT_EQ(puntoDeVenta.fin(), 0) << "see the helper's line above";
}

// The journal and the shared memory beside FISCALVE32.db live as long as a
// process has the printer open: the last one to close it, by a reload or by
// ending normally, leaves FISCALVE32.db alone, with every command in it.
TEST_F(EmuladorProcesos, ElUltimoEnCerrarLaImpresoraQuitaSuDiarioYSuMemoriaCompartida) {
    const auto quedan = [&] {
        return std::filesystem::exists(archivo("FISCALVE32.db-wal")) ||
               std::filesystem::exists(archivo("FISCALVE32.db-shm"));
    };
    ASSERT_TRUE(recibo());
    ASSERT_EQ(espera(lanza("1")), 0);
    EXPECT_TRUE(quedan()) << "this process still has the printer open";
    ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
    EXPECT_FALSE(quedan()) << "the reload closed the last connection";

    ASSERT_EQ(espera(lanza("1")), 0);
    EXPECT_FALSE(quedan()) << "the helper, alone with the printer, ended normally";
    EXPECT_EQ(valorSql("SELECT count(*) FROM documento WHERE tipo = 'factura' AND cerrado != ''"), "3");
}

}  // namespace
}  // namespace prueba
