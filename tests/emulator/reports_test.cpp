// The fiscal reports: the X reading, printed and serial, the readings of the
// fiscal memory and their ranges, the Z report and the day rules it brings.
#include <filesystem>

#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorInformes = CasosDeImpresora;

TEST_F(EmuladorInformes, LecturaXImpresaYSusRechazos) {
    // clang-format off
    corre({
        {"sin movimiento",         nada,        [] { return FiscalVE_LecturaX(); }, 1, 6, 0},
        {"tras un recibo",         [] { return recibo(); }, [] { return FiscalVE_LecturaX(); }, 1, 6, 0},
        {"con un cupón abierto",   abierto,     [] { return FiscalVE_LecturaX(); }, 1, 21, 7},
        {"con un recibo no fiscal", reciboNoFiscalAbierto, [] { return FiscalVE_LecturaX(); }, 1, 21, 48},
        {"con un vinculado",       vinculadoAbierto, [] { return FiscalVE_LecturaX(); }, 1, 21, 82},
        {"la serial con un cupón abierto", abierto, [] { return FiscalVE_LecturaXSerial(); }, 1, 6, 0},
    });
    // clang-format on
}

TEST_F(EmuladorInformes, LecturaXMuestraElDia) {
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(acepta(FiscalVE_LecturaX()));
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000002");  // the reading is a document of its own
    const std::vector<std::string> papel = lineasDe(leeArchivo(archivo("Papel.txt")));
    const auto linea = [&](const std::string& texto) {
        return std::find(papel.begin(), papel.end(), texto) != papel.end();
    };
    EXPECT_TRUE(linea("                   LECTURA X"));
    EXPECT_TRUE(linea("VENTA BRUTA                                 6,00"));
    EXPECT_TRUE(linea("EXENTO (E)                                  5,00"));
    EXPECT_TRUE(linea("FACTURAS                                       1"));
    EXPECT_TRUE(linea("Efectivo                                    6,00"));
    EXPECT_TRUE(linea("EFECTIVO EN CAJA                            6,00"));
    EXPECT_TRUE(linea("GRAN TOTAL                                  6,00"));
    for (const std::string& l : papel) EXPECT_LE(l.size(), 48u) << l;
    // The reading closes nothing: the day goes on.
    ASSERT_TRUE(recibo());
    EXPECT_EQ(consulta(FiscalVE_VentaBruta, 18), "000000000000001200");
}

TEST_F(EmuladorInformes, LecturaXSerialEscribeRetornoSinImprimir) {
    ASSERT_TRUE(recibo());
    const std::string papelAntes = leeArchivo(archivo("Papel.txt"));
    ASSERT_TRUE(acepta(FiscalVE_LecturaXSerial()));
    EXPECT_EQ(leeArchivo(archivo("Papel.txt")), papelAntes);
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000001");
    const std::vector<std::string> retorno = lineasDe(leeArchivo(archivo("Retorno.txt")));
    ASSERT_GT(retorno.size(), 20u);
    EXPECT_EQ(retorno[4], "                   LECTURA X");  // after the three lines of the owner's header
    EXPECT_TRUE(retorno[5].starts_with("SERIAL: 1FC1300001"));
    EXPECT_NE(std::find(retorno.begin(), retorno.end(), "VENTA BRUTA                                 6,00"),
              retorno.end());
    // The same figures as the printed reading, line for line after the head.
    ASSERT_TRUE(acepta(FiscalVE_LecturaX()));
    const std::vector<std::string> papel = lineasDe(leeArchivo(archivo("Papel.txt")));
    const std::vector<std::string> impreso(papel.end() - static_cast<long>(retorno.size()) - 2, papel.end() - 2);
    EXPECT_EQ(std::vector<std::string>(retorno.begin() + 7, retorno.end()),
              std::vector<std::string>(impreso.begin() + 7, impreso.end()));
}

TEST_F(EmuladorInformes, RetornoQueNoSePuedeEscribirDa8) {
    std::filesystem::create_directory(archivo("Retorno.txt"));  // a directory in its place
    EXPECT_EQ(FiscalVE_LecturaXSerial(), -8);
    EXPECT_EQ(FiscalVE_LecturaMemoriaFiscalSerialReduccion("1", "9999"), -28);  // nothing to write anyway
    ASSERT_TRUE(acepta(FiscalVE_ReduccionZ(nullptr, nullptr)));
    EXPECT_EQ(FiscalVE_LecturaMemoriaFiscalSerialReduccion("1", "1"), -8);
    EXPECT_EQ(ultimoEstado().ack, 21);
}

// Three days, each closed by its Z report: readings over the fiscal memory.
class EmuladorMemoriaFiscal : public ImpresoraDePrueba {
  protected:
    std::vector<std::string> fechas_;
    void SetUp() override {
        ImpresoraDePrueba::SetUp();
        for (int dias = -3; dias <= -1; ++dias) {
            ASSERT_EQ(relojAlMediodia(dias), 1);
            ASSERT_TRUE(recibo());
            ASSERT_TRUE(acepta(FiscalVE_ReduccionZ(nullptr, nullptr)));
            fechas_.push_back(fechaImpresora());
        }
        ASSERT_EQ(relojAlMediodia(0), 1);
    }
};

TEST_F(EmuladorMemoriaFiscal, RangosYSusRechazos) {
    struct Caso {
        std::string inicial, final;
        bool porFecha;
        int32_t retorno, ack, st3;
        int registros;  // Z reports in the reading
    };
    const std::string hoy = fechaImpresora();
    // clang-format off
    const std::vector<Caso> casos = {
        {fechas_[0], fechas_[2], true,  1,   6,  0,  3},
        {fechas_[1], hoy,        true,  1,   6,  0,  2},
        {fechas_[1], fechas_[1], true,  1,   6,  0,  1},
        {"01/01/2001", "31/12/2001", true, -28, 21, 18, 0},
        {hoy,        hoy,        true,  -28, 21, 18, 0},
        {"32/01/2024", hoy,      true,  1,   21, 52, 0},
        {"",         hoy,        true,  1,   21, 52, 0},
        {fechas_[0], "12/13/26", true,  1,   21, 53, 0},
        {fechas_[0], "3:04:05",  true,  1,   21, 53, 0},
        {fechas_[2], fechas_[0], true,  1,   21, 53, 0},  // inverted
        {"0001",     "0003",     false, 1,   6,  0,  3},
        {"2",        "0005",     false, 1,   6,  0,  2},
        {"0003",     "0003",     false, 1,   6,  0,  1},
        {"0004",     "0005",     false, -28, 21, 18, 0},
        {"0000",     "0005",     false, 1,   21, 54, 0},
        {"uno",      "0005",     false, 1,   21, 54, 0},
        {"10000",    "0005",     false, 1,   21, 54, 0},
        {"0001",     "",         false, 1,   21, 55, 0},
        {"0003",     "0001",     false, 1,   21, 55, 0},  // inverted
    };
    // clang-format on
    for (const Caso& c : casos) {
        for (const bool serial : {false, true}) {
            SCOPED_TRACE(c.inicial + " a " + c.final + (serial ? " serial" : " impresa"));
            std::filesystem::remove(archivo("Retorno.txt"));
            const std::string cooAntes = consulta(FiscalVE_NumeroCupon, 6);
            const auto f =
                c.porFecha
                    ? (serial ? FiscalVE_LecturaMemoriaFiscalSerialFecha : FiscalVE_LecturaMemoriaFiscalFecha)
                    : (serial ? FiscalVE_LecturaMemoriaFiscalSerialReduccion : FiscalVE_LecturaMemoriaFiscalReduccion);
            EXPECT_EQ(f(c.inicial.c_str(), c.final.c_str()), c.retorno);
            const Estado e = ultimoEstado();
            EXPECT_EQ(e.ack, c.ack);
            EXPECT_EQ(e.st3, c.st3);
            const bool leida = c.registros > 0;
            // Printed, it is a document with a COO; serial, it only writes Retorno.txt.
            EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6) != cooAntes, leida && !serial);
            EXPECT_EQ(std::filesystem::exists(archivo("Retorno.txt")), leida && serial);
            if (leida && serial) {
                const std::string retorno = leeArchivo(archivo("Retorno.txt"));
                int registros = 0;
                for (const std::string& l : lineasDe(retorno)) registros += l.starts_with("Z: ");
                EXPECT_EQ(registros, c.registros);
                EXPECT_NE(retorno.find("REPORTES Z" + std::string(37, ' ') + std::to_string(c.registros)),
                          std::string::npos);
            }
        }
    }
}

// Null and empty are the same bad range.
TEST_F(EmuladorMemoriaFiscal, NuloYVacioDanLoMismo) {
    EXPECT_EQ(FiscalVE_LecturaMemoriaFiscalFecha(nullptr, nullptr), 1);
    EXPECT_EQ(ultimoEstado().st3, 52);
    EXPECT_EQ(FiscalVE_LecturaMemoriaFiscalReduccion("", nullptr), 1);
    EXPECT_EQ(ultimoEstado().st3, 54);
    EXPECT_EQ(FiscalVE_LecturaMemoriaFiscalSerialReduccion("1", nullptr), 1);
    EXPECT_EQ(ultimoEstado().st3, 55);
}

TEST_F(EmuladorInformes, ReduccionZGrabaLaMemoriaFiscalYEmpiezaOtroDia) {
    ASSERT_EQ(relojAlMediodia(0), 1);
    ASSERT_TRUE(acepta(FiscalVE_ProgramaAlicuota("12,00", 0)));
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("3", "Queso", "01", "I", "1", 2, "10,00", "%", "0")));
    ASSERT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")));
    ASSERT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "20,00")));
    ASSERT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("")));
    // Until the Z report, the rate is part of the day's totals.
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("8,00", 0), 1);
    EXPECT_EQ(ultimoEstado().st3, 62);
    const std::string movimiento = consulta(FiscalVE_FechaMovimiento, 6);

    ASSERT_TRUE(acepta(FiscalVE_ReduccionZ("", "")));
    EXPECT_EQ(consulta(FiscalVE_NumeroReducciones, 4), "0001");
    EXPECT_EQ(consulta(FiscalVE_ReducionesRestantesMFD, 4), "3999");
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000003");
    // The record: number, COO, date, time, movement date, grand total, venta bruta, ...
    const std::string r = consulta(FiscalVE_DatosUltimaReduccionMFD, 1278);
    ASSERT_EQ(r.size(), 1004u);
    EXPECT_EQ(r.substr(0, 4), "0001");
    EXPECT_EQ(r.substr(4, 6), "000003");
    EXPECT_EQ(r.substr(22, 6), movimiento);
    EXPECT_EQ(r.substr(28, 18), "000000000000001720");         // 6,00 + 11,20
    EXPECT_EQ(r.substr(46, 14), "00000000001720");             // venta bruta
    EXPECT_EQ(r.substr(102, 14), "00000000001000");            // base of rate 01
    EXPECT_EQ(r.substr(102 + 16 * 14, 14), "00000000000120");  // its tax
    EXPECT_EQ(r.substr(636, 4), "1200");                       // the rate itself
    EXPECT_EQ(r.substr(636 + 64 + 18, 6), "000001");           // the day's first COO
    EXPECT_EQ(r.substr(636 + 64 + 24, 14), "00000000001720");  // cash of the day
    // The day starts again at zero; the grand total goes on.
    EXPECT_EQ(consulta(FiscalVE_VentaBruta, 18), std::string(18, '0'));
    EXPECT_EQ(consulta(FiscalVE_FechaMovimiento, 6), "000000");
    EXPECT_EQ(consulta(FiscalVE_GranTotal, 18), "000000000000001720");
    EXPECT_EQ(consulta(FiscalVE_GranTotalUltimaReduccionMFD, 18), "000000000000001720");
    // And the rates may change again.
    EXPECT_TRUE(acepta(FiscalVE_ProgramaAlicuota("8,00", 0)));
    const std::string papel = leeArchivo(archivo("Papel.txt"));
    EXPECT_NE(papel.find("                   REPORTE Z\n"), std::string::npos);
    EXPECT_NE(papel.find("REPORTE Z N\xBA" + std::string(48 - 12 - 4, ' ') + "0001\n"), std::string::npos);
}

TEST_F(EmuladorInformes, ReduccionZRechazos) {
    const auto conMovimientoHoy = [this] { return relojAlMediodia(0) == 1 && recibo(); };
    const auto zHecha = [this] { return relojAlMediodia(0) == 1 && acepta(FiscalVE_ReduccionZ("", "")); };
    // clang-format off
    corre({
        {"sin movimiento",           nada,             [] { return FiscalVE_ReduccionZ(nullptr, nullptr); }, 1, 6, 0},
        {"con un cupón abierto",     abierto,          [] { return FiscalVE_ReduccionZ("", ""); }, 1, 21, 7},
        {"con un recibo no fiscal",  reciboNoFiscalAbierto, [] { return FiscalVE_ReduccionZ("", ""); }, 1, 21, 48},
        {"con un informe gerencial", gerencialAbierto, [] { return FiscalVE_ReduccionZ("", ""); }, 1, 21, 48},
        {"con un vinculado",         vinculadoAbierto, [] { return FiscalVE_ReduccionZ("", ""); }, 1, 21, 82},
        {"fecha imposible",          nada,             [] { return FiscalVE_ReduccionZ("32/01/2030", ""); }, 1, 21, 100},
        {"fecha mes/día en inglés",  nada,             [] { return FiscalVE_ReduccionZ("12/13/30", "15:04:05"); }, 1, 21, 100},
        {"hora con zona",            nada,             [] { return FiscalVE_ReduccionZ("", "15:04:05 UTC"); }, 1, 21, 100},
        {"fecha antes del último documento", conMovimientoHoy, [] { return FiscalVE_ReduccionZ("01/01/2001", "08:00:00"); }, 1, 21, 112},
        {"dos veces el mismo día",   zHecha,           [] { return FiscalVE_ReduccionZ("", ""); }, 1, 21, 63},
    });
    // clang-format on
    // Out of paper, nothing prints and nothing is recorded.
    nuevaImpresora();
    ASSERT_EQ(configura("Papel=agotado"), 1);
    EXPECT_EQ(FiscalVE_ReduccionZ("", ""), 1);
    EXPECT_EQ(ultimoEstado().st3, 11);
    EXPECT_EQ(consulta(FiscalVE_NumeroReducciones, 4), "0000");
}

// Under the console's Spanish defaults: the date as dd/mm/aaaa and the time
// as hh:mm:ss set the clock; each one alone keeps the other part.
TEST_F(EmuladorInformes, ReduccionZConFechaYHora) {
    struct Caso {
        const char* fecha;
        const char* hora;
        const char* hhmm;  // the printer's hour and minute right after
        int dias;          // its day, from today
    };
    const Caso casos[] = {
        {"", "18:30:00", "1830", 0},
        {"", "18:30", "1830", 0},
        {nullptr, nullptr, "12", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fecha ? c.fecha : "NULL") + " " + (c.hora ? c.hora : "NULL"));
        nuevaImpresora();
        ASSERT_EQ(relojAlMediodia(0), 1);
        const std::string hoy = fechaImpresora();
        ASSERT_TRUE(acepta(FiscalVE_ReduccionZ(c.fecha, c.hora)));
        Buffer fecha(6), hora(6);
        ASSERT_EQ(FiscalVE_FechaHoraImpresora(fecha.data(), hora.data()), 1);
        EXPECT_EQ(hora.texto().substr(0, std::string(c.hhmm).size()), c.hhmm);
        EXPECT_EQ(fechaImpresora(), hoy);
    }
    // A new date and time, within a day of the printer's clock: the printer
    // is on that day, at that hour.
    nuevaImpresora();
    ASSERT_EQ(relojAlMediodia(1), 1);
    const std::string pasado = fechaImpresora();
    ASSERT_EQ(relojAlMediodia(0), 1);
    ASSERT_TRUE(acepta(FiscalVE_ReduccionZ(pasado.c_str(), "08:00:00")));
    EXPECT_EQ(fechaImpresora(), pasado);
    Buffer fecha(6), hora(6);
    ASSERT_EQ(FiscalVE_FechaHoraImpresora(fecha.data(), hora.data()), 1);
    EXPECT_EQ(hora.texto().substr(0, 4), "0800");
    // In six digits, as a point-of-sale program sends it.
    const std::string seis = pasado.substr(0, 2) + pasado.substr(3, 2) + pasado.substr(8, 2);
    ASSERT_TRUE(acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr)));
    ASSERT_TRUE(acepta(FiscalVE_AnulaCupon()));
    EXPECT_EQ(consulta(FiscalVE_FechaMovimiento, 6), seis);
}

// The clock a Z report sets never takes the printer's documents and fiscal
// records back in time, and never more than a day ahead of its clock. A
// time taken a moment before the Z report, as the console's defaults are,
// passes and leaves the clock where it is.
TEST_F(EmuladorInformes, LaReduccionNoAtrasaNiAdelantaDemasiadoElReloj) {
    struct Caso {
        const char* nombre;
        int diaDeLaZ;            // the printer's day at the Z report, from today; a receipt was sold today at noon
        const char* horaDeLaZ;   // the printer's time then
        int diaPedido;           // the day asked for, from today
        const char* horaPedida;  // the time asked for
        int32_t ack;
        int32_t st3;
        const char* despues;  // the printer's date and time right after, "DDMMAAHHMM": "" today, "+1" tomorrow
    };
    // clang-format off
    const Caso casos[] = {
        {"días atrás, después del último documento", 3, "12:00:00", 1, "12:00:00", 21, 112, nullptr},
        {"antes del último documento",               0, "13:00:00", 0, "11:00:00", 21, 112, nullptr},
        {"la hora de la consola, un rato antes",     0, "12:30:00", 0, "12:10:00", 6,  0,   "12:30"},
        {"más tarde hoy",                            0, "12:30:00", 0, "18:00:00", 6,  0,   "18:00"},
        {"mañana temprano",                          0, "12:30:00", 1, "08:00:00", 6,  0,   "+1 08:00"},
        {"más de un día adelante",                   0, "12:30:00", 2, "08:00:00", 21, 57,  nullptr},
        {"el año 2099",                              0, "12:30:00", -1, "",        21, 57,  nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaImpresora();
        ASSERT_EQ(relojAlMediodia(0), 1);
        ASSERT_TRUE(recibo());
        ASSERT_EQ(relojA(c.diaDeLaZ, c.horaDeLaZ), 1);
        const std::string fecha = c.diaPedido < 0 ? "01/01/2099" : fechaDentroDe(c.diaPedido);
        EXPECT_EQ(FiscalVE_ReduccionZ(fecha.c_str(), c.horaPedida), 1);
        const Estado e = ultimoEstado();
        EXPECT_EQ(e.ack, c.ack);
        EXPECT_EQ(e.st3, c.st3);
        EXPECT_EQ(consulta(FiscalVE_NumeroReducciones, 4), c.ack == 6 ? "0001" : "0000");
        if (!c.despues) continue;
        const std::string despues = c.despues;
        const bool manana = despues.starts_with("+1 ");
        EXPECT_EQ(fechaImpresora(), fechaDentroDe(manana ? 1 : 0));
        Buffer f(6), h(6);
        ASSERT_EQ(FiscalVE_FechaHoraImpresora(f.data(), h.data()), 1);
        const std::string hhmm = despues.substr(manana ? 3 : 0);
        EXPECT_EQ(h.texto().substr(0, 4), hhmm.substr(0, 2) + hhmm.substr(3, 2));
    }
}

// After a Z report, no document until the next day; a day left open blocks
// the next one until its Z report is made.
TEST_F(EmuladorInformes, ReglasDelDia) {
    ASSERT_EQ(relojAlMediodia(0), 1);
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(acepta(FiscalVE_ReduccionZ("", "")));
    // The rest of the day: nothing opens.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> documentos = {
        {"venta", [] { return FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0"); }},
        {"cupón", [] { return FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr); }},
        {"nota de crédito",
         [] {
             return FiscalVE_AbreNotaDeCredito("Nombre", "1FC1300001", "J-1", "01", "01", "24", "10", "00", "00",
                                               "000001");
         }},
        {"recibo no fiscal", [] { return FiscalVE_RecibimientoNoFiscal("03", "1,00", "Efectivo"); }},
        {"informe gerencial", [] { return FiscalVE_InformeGerencial("Texto"); }},
        {"fondo de caja", [] { return FiscalVE_Provision("1,00", "Efectivo"); }},
    };
    ASSERT_TRUE(acepta(FiscalVE_CrearTotalizadorSinIcms(3, "Recibos")));
    for (const auto& [nombre, llama] : documentos) {
        EXPECT_EQ(llama(), 1) << nombre;
        EXPECT_EQ(ultimoEstado().st3, 63) << nombre;
    }
    // Readings are still allowed.
    EXPECT_TRUE(acepta(FiscalVE_LecturaX()));
    EXPECT_TRUE(acepta(FiscalVE_LecturaMemoriaFiscalReduccion("1", "1")));

    // The next day sells; that day is then left without its Z report.
    ASSERT_EQ(relojAlMediodia(1), 1);
    ASSERT_TRUE(recibo());
    const std::string diaAbierto = consulta(FiscalVE_FechaMovimiento, 6);
    ASSERT_EQ(relojAlMediodia(2), 1);
    for (const auto& [nombre, llama] : documentos) {
        EXPECT_EQ(llama(), 1) << nombre;
        EXPECT_EQ(ultimoEstado().st3, 66) << nombre;
    }
    EXPECT_TRUE(acepta(FiscalVE_LecturaX()));
    EXPECT_EQ(consulta(FiscalVE_GranTotal, 18), "000000000000001200");
    // Its Z report, made today, closes the day that was left open; today sells.
    ASSERT_TRUE(acepta(FiscalVE_ReduccionZ("", "")));
    EXPECT_EQ(consulta(FiscalVE_FechaMovimientoUltimaReduccionMFD, 6), diaAbierto);
    EXPECT_TRUE(recibo());
    // And today's own Z report closes today.
    ASSERT_TRUE(acepta(FiscalVE_ReduccionZ("", "")));
    EXPECT_EQ(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ultimoEstado().st3, 63);
}

// A receipt left open at midnight is finished the next day; the next one waits
// for the Z report.
TEST_F(EmuladorInformes, UnCuponAbiertoSeTerminaAlDiaSiguiente) {
    ASSERT_EQ(relojAlMediodia(0), 1);
    ASSERT_TRUE(conArticulo());
    ASSERT_EQ(relojAlMediodia(1), 1);
    EXPECT_TRUE(acepta(FiscalVE_VendeArticulo("2", "Leche", "II", "I", "1", 2, "1,00", "%", "0")));
    EXPECT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")));
    EXPECT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "2,00")));
    EXPECT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("")));
    EXPECT_EQ(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ultimoEstado().st3, 66);
}

}  // namespace
}  // namespace prueba
