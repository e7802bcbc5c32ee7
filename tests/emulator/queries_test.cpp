// The 34 queries: each answer has its documented width and layout, ends with
// a zero byte inside the buffer, and says what the printer holds.
#include <cstdio>
#include <ctime>

#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorConsultas = ImpresoraDePrueba;

// Describes one single-buffer query: its function, the width n it is called with, and the length
// its text must have. That length can be shorter than n, for example 636 of 665 for
// DatosUltimaReduccion.
struct CasoAncho {
    const char* nombre;
    int32_t (*funcion)(char*);
    std::size_t ancho;      // n: the buffer is n+1 bytes
    std::size_t respuesta;  // the answer's length
};

// clang-format off
const CasoAncho kConsultas[] = {
    {"Agregado",                           FiscalVE_Agregado,                           14,   14},
    {"Cancelamientos",                     FiscalVE_Cancelamientos,                     14,   14},
    {"ContadorCuponFiscalMFD",             FiscalVE_ContadorCuponFiscalMFD,             6,    6},
    {"DatosUltimaReduccion",               FiscalVE_DatosUltimaReduccion,               665,  636},
    {"DatosUltimaReduccionMFD",            FiscalVE_DatosUltimaReduccionMFD,            1278, 1004},
    {"Descuentos",                         FiscalVE_Descuentos,                         14,   14},
    {"FechaHoraUltimoDocumentoMFD",        FiscalVE_FechaHoraUltimoDocumentoMFD,        12,   12},
    {"FechaMovimiento",                    FiscalVE_FechaMovimiento,                    6,    6},
    {"FechaMovimientoUltimaReduccionMFD",  FiscalVE_FechaMovimientoUltimaReduccionMFD,  6,    6},
    {"GranTotal",                          FiscalVE_GranTotal,                          18,   18},
    {"GranTotalUltimaReduccionMFD",        FiscalVE_GranTotalUltimaReduccionMFD,        18,   18},
    {"NumeroCaja",                         FiscalVE_NumeroCaja,                         4,    4},
    {"NumeroComprobanteFiscal",            FiscalVE_NumeroComprobanteFiscal,            6,    6},
    {"NumeroCupon",                        FiscalVE_NumeroCupon,                        6,    6},
    {"NumeroCuponsCancelados",             FiscalVE_NumeroCuponsCancelados,             4,    4},
    {"NumeroReducciones",                  FiscalVE_NumeroReducciones,                  4,    4},
    {"NumSerieMemoriaMFD",                 FiscalVE_NumSerieMemoriaMFD,                 20,   20},
    {"NumeroSerieMFD",                     FiscalVE_NumeroSerieMFD,                     20,   20},
    {"NumeroTienda",                       FiscalVE_NumeroTienda,                       4,    4},
    {"PorcentualLibreMFD",                 FiscalVE_PorcentualLibreMFD,                 6,    6},
    {"RetornoAlicuotas",                   FiscalVE_RetornoAlicuotas,                   79,   79},
    {"SubTotal",                           FiscalVE_SubTotal,                           14,   14},
    {"VentaBruta",                         FiscalVE_VentaBruta,                         18,   18},
    {"VerificaFormasPagoMFD",              FiscalVE_VerificaFormasPagoMFD,              919,  919},
    {"VerificaRecibimientoNoFiscalMFD",    FiscalVE_VerificaRecibimientoNoFiscalMFD,    1077, 1049},
    {"VerificaTotalizadoresNoFiscalesMFD", FiscalVE_VerificaTotalizadoresNoFiscalesMFD, 599,  509},
    {"VerificaTotalizadoresParcialesMFD",  FiscalVE_VerificaTotalizadoresParcialesMFD,  889,  599},
    {"VersionFirmwareMFD",                 FiscalVE_VersionFirmwareMFD,                 6,    6},
    {"ReducionesRestantesMFD",             FiscalVE_ReducionesRestantesMFD,             4,    4},
};
// clang-format on

TEST_F(EmuladorConsultas, CadaRespuestaTieneSuAnchoYTerminaEnCero) {
    // The whole table runs twice, first on a new printer and then after a closed receipt plus an
    // open one with an item. This shows the widths do not depend on the counters being zero or on
    // whether a receipt is open.
    for (const bool conVenta : {false, true}) {
        if (conVenta) {
            ASSERT_TRUE(recibo() && conArticulo());
        }
        for (const CasoAncho& c : kConsultas) {
            Buffer b(c.ancho);
            // Each query must be accepted with status 6, keep its text inside the buffer and end
            // it with a zero byte there, and then refuse a null buffer with -2.
            EXPECT_EQ(c.funcion(b.data()), 1) << c.nombre;
            EXPECT_EQ(ultimoEstado().ack, 6) << c.nombre;
            EXPECT_TRUE(b.intacto() && b.terminado()) << c.nombre;
            EXPECT_EQ(b.texto().size(), c.respuesta) << c.nombre;
            EXPECT_EQ(c.funcion(nullptr), -2) << c.nombre;
        }
        // The printer's date and time go into two six-character buffers, twelve characters between
        // them.
        Buffer fecha(6), hora(6);
        EXPECT_EQ(FiscalVE_FechaHoraImpresora(fecha.data(), hora.data()), 1);
        EXPECT_TRUE(fecha.intacto() && hora.intacto() && fecha.terminado() && hora.terminado());
        EXPECT_EQ(fecha.texto().size() + hora.texto().size(), 12u);
        // The same buffers are reused for the last reduction's date and time, which read all zeros
        // since no Z report was made here. A null time buffer is refused with -2.
        EXPECT_EQ(FiscalVE_FechaHoraReduccion(fecha.data(), hora.data()), 1);
        EXPECT_EQ(fecha.texto() + hora.texto(), "000000000000");
        EXPECT_EQ(FiscalVE_FechaHoraReduccion(fecha.data(), nullptr), -2);
        // The make fills its 15-character buffer exactly and the model is padded with blanks to
        // 20; only the type's closing zero byte is checked.
        Buffer marca(15), modelo(20), tipo(7);
        EXPECT_EQ(FiscalVE_MarcaModeloTipoImpresoraMFD(marca.data(), modelo.data(), tipo.data()), 1);
        EXPECT_TRUE(marca.intacto() && modelo.intacto() && tipo.intacto() && tipo.terminado());
        EXPECT_EQ(marca.texto(), "EMULADOR FISCAL");
        EXPECT_EQ(modelo.texto(), "IF-40 TH            ");
        EXPECT_EQ(tipo.texto(), "ECF-IF ");
    }
}

// The owner's lines are joined by CR LF, with no break after the last one.
TEST_F(EmuladorConsultas, ElClicheSonLasLineasDelPropietario) {
    const std::string cliche = consulta(FiscalVE_ClichePropietario, 186);
    EXPECT_EQ(cliche, "EMULADOR DE IMPRESORA FISCAL\r\nRIF J-00000000-0\r\nCARACAS - VENEZUELA");
}

// Programming 16,00 makes group 01 a taxed group. The receipt closed by recibo() comes first, and
// its amount counts in the day's totals read below.
TEST_F(EmuladorConsultas, ContadoresYTotalesDeUnaVenta) {
    ASSERT_TRUE(acepta(FiscalVE_ProgramaAlicuota("16,00", 0)));
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(abierto());
    // Two items at 5,00 with 1,00 off give 10,00 − 1,00 = 9,00, and 16 % of that, 1,44, is added
    // on top.
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("9", "Caf\xE9", "01", "I", "2", 2, "5,00", "$", "1,00")));
    EXPECT_EQ(consulta(FiscalVE_SubTotal, 14), "00000000001044");  // 9,00 + 16 % on top
    // The water is sold and voided at once. Its 2,00 later shows as a cancellation and counts in
    // gross sales, but not in the total.
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("8", "Agua", "FF", "I", "1", 2, "2,00", "", "")));
    ASSERT_TRUE(acepta(FiscalVE_AnulaArticuloAnterior()));
    ASSERT_TRUE(acepta(FiscalVE_IniciaCierreCupon("A", "%", "10,00")));
    // 9,00 + 0,90 surcharge = 9,90; 16 % of it is 1,58: 11,48.
    EXPECT_EQ(consulta(FiscalVE_SubTotal, 14), "00000000001148");
    // 20,00 is handed over against 11,48, and once the receipt is closed the subtotal reads zero
    // again.
    ASSERT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "20,00")));
    ASSERT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("")));
    EXPECT_EQ(consulta(FiscalVE_SubTotal, 14), "00000000000000");

    EXPECT_EQ(consulta(FiscalVE_GranTotal, 18), "000000000000001748");  // 6,00 + 11,48
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000002");
    EXPECT_EQ(consulta(FiscalVE_ContadorCuponFiscalMFD, 6), "000002");
    EXPECT_EQ(consulta(FiscalVE_NumeroComprobanteFiscal, 6), "000002");
    // Discounts hold the item's 1,00, surcharges the 0,90, and cancellations the voided water's
    // 2,00.
    EXPECT_EQ(consulta(FiscalVE_Descuentos, 14), "00000000000100");
    EXPECT_EQ(consulta(FiscalVE_Agregado, 14), "00000000000090");
    EXPECT_EQ(consulta(FiscalVE_Cancelamientos, 14), "00000000000200");
    // Gross: 6,00 + 10,00 + 2,00 (voided) + 0,90 + 1,58 of tax on top.
    EXPECT_EQ(consulta(FiscalVE_VentaBruta, 18), "000000000000002048");
    // Each partial totalizer is 14 digits and a comma, 15 characters, so entry k starts at k × 15.
    // Entry 0 is group 01's base, entry 16 its tax, and entries 32 and 33 the FF and II groups.
    // Those last two, 1,00 and 5,00, come from the setup's receipt and add up to the 6,00 in the
    // grand total.
    const std::string parciales = consulta(FiscalVE_VerificaTotalizadoresParcialesMFD, 889);
    EXPECT_EQ(parciales.substr(0, 15), "00000000000990,");        // base of rate 01
    EXPECT_EQ(parciales.substr(16 * 15, 15), "00000000000158,");  // its tax
    EXPECT_EQ(parciales.substr(32 * 15, 15), "00000000000100,");  // FF
    EXPECT_EQ(parciales.substr(33 * 15, 15), "00000000000500,");  // II
    const std::string formas = consulta(FiscalVE_VerificaFormasPagoMFD, 919);
    // After Efectivo's 16-character name, the two amounts read 17,48 for both receipts and 11,48
    // for this one, not the 20,00 handed over.
    EXPECT_EQ(formas.substr(16, 28),
              "00000000001748"
              "00000000001148");
    EXPECT_EQ(consulta(FiscalVE_NumeroCuponsCancelados, 4), "0000");
    // Voiding the closed receipt adds its 11,48 to the 2,00 already cancelled, giving 13,48, and
    // counts one voided receipt.
    ASSERT_TRUE(acepta(FiscalVE_AnulaCupon()));
    EXPECT_EQ(consulta(FiscalVE_NumeroCuponsCancelados, 4), "0001");
    EXPECT_EQ(consulta(FiscalVE_Cancelamientos, 14), "00000000001348");
    EXPECT_EQ(consulta(FiscalVE_GranTotal, 18), "000000000000001748");  // never decreases
}

// With no document yet, every date field and the last reduction's data read zeros, all 4000
// reductions remain, and the free percentage is 100,00.
TEST_F(EmuladorConsultas, IdentidadYFechas) {
    EXPECT_EQ(consulta(FiscalVE_NumeroSerieMFD, 20), "1FC1300001          ");
    EXPECT_EQ(consulta(FiscalVE_NumSerieMemoriaMFD, 20), "MF1FC1300001        ");
    EXPECT_EQ(consulta(FiscalVE_VersionFirmwareMFD, 6), "010000");
    EXPECT_EQ(consulta(FiscalVE_NumeroTienda, 4), "0001");
    EXPECT_EQ(consulta(FiscalVE_NumeroCaja, 4), "0001");
    EXPECT_EQ(consulta(FiscalVE_ReducionesRestantesMFD, 4), "4000");
    EXPECT_EQ(consulta(FiscalVE_NumeroReducciones, 4), "0000");
    EXPECT_EQ(consulta(FiscalVE_PorcentualLibreMFD, 6), "100,00");
    EXPECT_EQ(consulta(FiscalVE_FechaMovimiento, 6), "000000");
    EXPECT_EQ(consulta(FiscalVE_FechaHoraUltimoDocumentoMFD, 12), "000000000000");
    EXPECT_EQ(consulta(FiscalVE_DatosUltimaReduccion, 665), std::string(636, '0'));

    // The printer's date is read before recibo(), so the receipt's movement date and the first six
    // characters of its last-document stamp can be compared with it. One receipt drops the free
    // percentage to 099,99.
    Buffer fecha(6), hora(6);
    ASSERT_EQ(FiscalVE_FechaHoraImpresora(fecha.data(), hora.data()), 1);
    ASSERT_TRUE(recibo());
    EXPECT_EQ(consulta(FiscalVE_FechaMovimiento, 6), fecha.texto());
    EXPECT_EQ(consulta(FiscalVE_FechaHoraUltimoDocumentoMFD, 12).substr(0, 6), fecha.texto());
    EXPECT_EQ(consulta(FiscalVE_PorcentualLibreMFD, 6), "099,99");
}

TEST_F(EmuladorConsultas, ElDesfaseDelRelojMueveLaHoraDeLaImpresora) {
    // The offset is given in seconds, here 400 days, which is enough to move the year; the setting
    // must be accepted with 1.
    ASSERT_EQ(configura("DesfaseReloj=" + std::to_string(400 * 86400)), 1);
    Buffer fecha(6), hora(6);
    ASSERT_EQ(FiscalVE_FechaHoraImpresora(fecha.data(), hora.data()), 1);
    // The expected date is the computer's local time moved by the same offset, written as day,
    // month and year in two digits each. tm_mon counts from zero, hence the + 1. tm_year counts
    // years since 1900, so % 100 leaves the two digits the printer shows.
    const std::time_t dentro = std::time(nullptr) + 400 * 86400;
    std::tm tm{};
    ::localtime_r(&dentro, &tm);
    char esperado[40];
    std::snprintf(esperado, sizeof esperado, "%02d%02d%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
    EXPECT_EQ(fecha.texto(), esperado);
}

}  // namespace
}  // namespace prueba
