// One printer, several processes: the day continued by another process, two
// points of sale at once, and a process killed at random instants while it
// sells. The printer reopens every time, no receipt is ever half-recorded,
// and the grand total is the sum of the closed receipts.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "tests/emulator/printer_fixture.h"

extern char** environ;

namespace prueba {
namespace {

using EmuladorProcesos = ImpresoraDePrueba;

pid_t lanza(const std::string& recibos, const char* que = "recibos") {
    const char* argv[] = {EMULADOR_AYUDANTE, que, recibos.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, EMULADOR_AYUDANTE, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    return pid;
}

int espera(pid_t pid) {
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    return estado;
}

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

TEST_F(EmuladorConMemoria, MatarAlProcesoEnCualquierInstante) {
    // The printer exists before the first child starts.
    ASSERT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000000");
    std::mt19937 azar(std::random_device{}());
    std::uniform_int_distribution<int> instante(5, 80);
    const auto inicio = std::chrono::steady_clock::now();
    int muertes = 0;
    while (muertes < 40 && std::chrono::steady_clock::now() - inicio < std::chrono::seconds(20)) {
        const pid_t hijo = lanza("0");
        ASSERT_GT(hijo, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(instante(azar)));
        ::kill(hijo, SIGKILL);
        const int estado = espera(hijo);
        ++muertes;
        if (WIFEXITED(estado)) FAIL() << "the helper stopped by itself: " << WEXITSTATUS(estado);
        compruebaMemoria();
        if (HasFailure()) break;
    }
    // After all that, a whole receipt still goes through.
    const int64_t antes = granTotal();
    ASSERT_EQ(espera(lanza("1")), 0);
    EXPECT_EQ(granTotal(), antes + kTotalRecibo);
    compruebaMemoria();
    RecordProperty("muertes", muertes);
    RecordProperty("recibos_cerrados", valorSql("SELECT count(*) FROM documento WHERE cerrado != ''"));
    RecordProperty("recibos_anulados_abiertos", valorSql("SELECT count(*) FROM documento WHERE estado = 'anulado'"));
}

}  // namespace
}  // namespace prueba
