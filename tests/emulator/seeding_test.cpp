// Long histories, made in seconds by the seeding seam: ten years of daily Z
// reports read back, a roll too long to print, and a download whose memory
// stays flat however long the roll grows.
#include "emulator/printer/seeding.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "tests/emulator/printer_fixture.h"

extern char** environ;

namespace prueba {
namespace {

class EmuladorSiembra : public ImpresoraDePrueba {
  protected:
    // Runs the helper that downloads the whole roll; its peak resident
    // memory in KiB, or -1 when it failed.
    long descargaEnOtroProceso(const std::string& archivo) {
        const char* argv[] = {EMULADOR_AYUDANTE, "descarga", archivo.c_str(), nullptr};
        pid_t pid = 0;
        if (::posix_spawn(&pid, EMULADOR_AYUDANTE, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
        int estado = 0;
        rusage uso{};
        if (::wait4(pid, &estado, 0, &uso) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return -1;
        return uso.ru_maxrss;
    }
};

// The fiscal memory holds 4000 Z records: with the last one written the day
// still sells, and its Z report is refused (51) until nothing is lost.
TEST_F(EmuladorSiembra, LaMemoriaFiscalLlenaNoTomaOtraReduccion) {
    ASSERT_NO_THROW(emulador::siembra::reducciones(directorio(), 4000));
    EXPECT_EQ(consulta(FiscalVE_NumeroReducciones, 4), "4000");
    EXPECT_EQ(consulta(FiscalVE_ReducionesRestantesMFD, 4), "0000");
    ASSERT_TRUE(recibo());
    EXPECT_EQ(FiscalVE_ReduccionZ("", ""), 1);
    const Estado e = ultimoEstado();
    EXPECT_EQ(e.ack, 21);
    EXPECT_EQ(e.st3, 51);
    EXPECT_EQ(e.st2 & 0x41, 0x41);  // not done; fiscal memory full
    EXPECT_EQ(consulta(FiscalVE_NumeroReducciones, 4), "4000");
    EXPECT_EQ(valorSql("SELECT count(*) FROM memoria_fiscal"), "4000");
    EXPECT_TRUE(acepta(FiscalVE_LecturaX()));
}

TEST_F(EmuladorSiembra, DiezAniosDeReduccionesSeLeen) {
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(acepta(FiscalVE_ReduccionZ(nullptr, nullptr)));
    // The seeded days must come after the Z already there.
    EXPECT_THROW(emulador::siembra::reducciones(directorio(), 10), std::runtime_error);
    nuevaImpresora();
    ASSERT_NO_THROW(emulador::siembra::reducciones(directorio(), 3650));
    EXPECT_EQ(consulta(FiscalVE_NumeroReducciones, 4), "3650");
    EXPECT_EQ(consulta(FiscalVE_ReducionesRestantesMFD, 4), "0350");
    ASSERT_TRUE(acepta(FiscalVE_LecturaMemoriaFiscalSerialReduccion("0001", "9999")));
    const std::string todo = leeArchivo(archivo("Retorno.txt"));
    EXPECT_NE(todo.find("Z: 3650 "), std::string::npos);
    EXPECT_NE(todo.find("REPORTES Z" + std::string(34, ' ') + "3650\n"), std::string::npos);
    // The last week by date: seven days, seven records.
    ASSERT_EQ(relojAlMediodia(-7), 1);
    const std::string haceUnaSemana = fechaImpresora();
    ASSERT_EQ(relojAlMediodia(0), 1);
    const std::string hoy = fechaImpresora();
    ASSERT_TRUE(acepta(FiscalVE_LecturaMemoriaFiscalSerialFecha(haceUnaSemana.c_str(), hoy.c_str())));
    EXPECT_NE(leeArchivo(archivo("Retorno.txt")).find("REPORTES Z" + std::string(37, ' ') + "7\n"), std::string::npos);
    // The seeded printer goes on with a day of its own and its Z report.
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(acepta(FiscalVE_ReduccionZ("", "")));
    EXPECT_EQ(consulta(FiscalVE_NumeroReducciones, 4), "3651");
    EXPECT_EQ(consulta(FiscalVE_DatosUltimaReduccion, 665).substr(0, 4), "3651");
    EXPECT_EQ(valorSql("SELECT count(*) FROM memoria_fiscal"), "3651");
    // The grand total of the seeded days is the sum of their sales.
    EXPECT_EQ(valorSql("SELECT gran_total FROM memoria_fiscal WHERE z = 3650"),
              valorSql("SELECT SUM(exento + no_sujeto) FROM memoria_fiscal WHERE z <= 3650"));
    EXPECT_EQ(std::to_string(std::stoll(consulta(FiscalVE_GranTotal, 18))),
              valorSql("SELECT gran_total FROM memoria_fiscal WHERE z = 3651"));
    EXPECT_THROW(emulador::siembra::reducciones(directorio(), 400), std::runtime_error);  // no room left
}

TEST_F(EmuladorSiembra, UnaCintaDemasiadoLargaParaImprimir) {
    ASSERT_NO_THROW(emulador::siembra::cinta(directorio(), 10001));
    EXPECT_TRUE(papelIgualALaCinta());  // seeded as if printed
    EXPECT_EQ(FiscalVE_ImpresionCintaDetalle("0", nullptr, nullptr, "1"), 1);
    EXPECT_EQ(ultimoEstado().st3, 214);
    ASSERT_TRUE(acepta(FiscalVE_ImpresionCintaDetalle("2", "1", "10", "1")));  // ten receipts: 240 lines
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD("rollo.mfd", "0", "", "", "1")));
    const std::string rollo = leeArchivo(archivo("rollo.mfd"));
    EXPECT_NE(rollo.find("\nFIN " + std::to_string(10001 + 240 + 13) + " "), std::string::npos);
    EXPECT_TRUE(acepta(FiscalVE_FormatoDatosMFD("rollo.mfd", "rollo.txt", "0", "0", "", "", "1")));
}

// The download reads the roll from a cursor and writes as it goes: its peak
// memory for 200,000 lines stays within a small constant of the one for
// 1,000 lines (about 2 MiB apart: SQLite's page cache, 2 MiB at most, fills
// up). Each download runs in a process of its own, measured by the kernel.
TEST_F(EmuladorSiembra, LaDescargaNoCreceConLaCinta) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator holds freed memory in quarantine and pads
    // every block, so the peak grows with the work done, not with what is live.
    GTEST_SKIP() << "la cota de memoria no se puede medir con AddressSanitizer";
#endif
    constexpr long kHolguraKiB = 4096;
    ASSERT_NO_THROW(emulador::siembra::cinta(directorio(), 1000));
    const long pequena = descargaEnOtroProceso(archivo("pequena.mfd"));
    ASSERT_GT(pequena, 0);
    ASSERT_NO_THROW(emulador::siembra::cinta(directorio(), 199000));
    const long grande = descargaEnOtroProceso(archivo("grande.mfd"));
    ASSERT_GT(grande, 0);
    RecordProperty("rss_kib_1000_lineas", std::to_string(pequena));
    RecordProperty("rss_kib_200000_lineas", std::to_string(grande));
    std::printf("memoria de la descarga: %ld KiB con 1.000 l\xC3\xADneas, %ld KiB con 200.000\n", pequena, grande);
    EXPECT_LT(grande - pequena, kHolguraKiB);
    const std::string cola = leeArchivo(archivo("grande.mfd"));
    EXPECT_NE(cola.find("\nFIN 200000 ", cola.size() - 30), std::string::npos);
}

}  // namespace
}  // namespace prueba
