// Programming the printer's tables: what each command accepts, what it
// refuses and with which reason, and what the queries show of it afterwards.
#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorProgramacion = CasosDeImpresora;

// Programs the rates 1,00 to 16,00 in turn, which fills every rate slot so the next rate has no
// room. It returns false at the first refusal, so the row's setup fails rather than testing the
// wrong state.
bool diecisesTasas() {
    for (int i = 1; i <= 16; ++i)
        if (!acepta(FiscalVE_ProgramaAlicuota((std::to_string(i) + ",00").c_str(), 0))) return false;
    return true;
}

// Adds the names "Forma 2" to "Forma 20", nineteen in all. Efectivo already holds the first slot,
// as the payment-method query shows, so this makes twenty and leaves no room for a twenty-first.
// Like the rate filler, it reports false on the first refusal.
bool veinteFormasDePago() {
    for (int i = 2; i <= 20; ++i)
        if (!acepta(FiscalVE_ProgramaFormaPagoMFD(("Forma " + std::to_string(i)).c_str(), "0"))) return false;
    return true;
}

// Each row names a case, runs its setup and then the command, and compares the return value and
// the two status values after it. Every accepted row ends in 1, 6, 0. " EFECTIVO " clashes with
// the stored Efectivo, so names are matched without surrounding blanks or case. "2" and "02" are
// the same report index, which runs from 01 to 20; totalizers run from 1 to 30 and departments
// from 1 to 20. Rates, payment methods and one-line mode are refused while a receipt is open, and
// a rate is also refused once a sale was made.
TEST_F(EmuladorProgramacion, AceptaYRechazaConSuMotivo) {
    // clang-format off
    corre({
        {"alícuota",                      nada, [] { return FiscalVE_ProgramaAlicuota("12,00", 0); }, 1, 6, 0},
        {"alícuota con IVA incluido",     nada, [] { return FiscalVE_ProgramaAlicuota("8", 1); }, 1, 6, 0},
        {"alícuota nula",                 nada, [] { return FiscalVE_ProgramaAlicuota("0,00", 0); }, 1, 21, 195},
        {"alícuota con letras",           nada, [] { return FiscalVE_ProgramaAlicuota("12,5x", 0); }, -2, 21, 98},
        {"alícuota de 100 %",             nada, [] { return FiscalVE_ProgramaAlicuota("100,00", 0); }, -2, 21, 4},
        {"alícuota con tres decimales",   nada, [] { return FiscalVE_ProgramaAlicuota("12,125", 0); }, -2, 21, 4},
        {"alícuota sin valor",            nada, [] { return FiscalVE_ProgramaAlicuota(nullptr, 0); }, -2, 21, 4},
        {"IVA incluido 2",                nada, [] { return FiscalVE_ProgramaAlicuota("12,00", 2); }, -2, 21, 4},
        {"la decimoséptima alícuota",     diecisesTasas, [] { return FiscalVE_ProgramaAlicuota("17,50", 0); }, 1, 21, 5},
        {"alícuota tras una venta",       [] { return recibo(); }, [] { return FiscalVE_ProgramaAlicuota("12,00", 0); }, 1, 21, 62},
        {"alícuota con cupón abierto",    abierto, [] { return FiscalVE_ProgramaAlicuota("12,00", 0); }, 1, 21, 7},
        {"forma de pago",                 nada, [] { return FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1"); }, 1, 6, 0},
        {"forma de pago vinculación 2",   nada, [] { return FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "2"); }, -2, 21, 4},
        {"forma de pago sin vinculación", nada, [] { return FiscalVE_ProgramaFormaPagoMFD("Tarjeta", nullptr); }, -2, 21, 4},
        {"forma de pago ya programada",   nada, [] { return FiscalVE_ProgramaFormaPagoMFD(" EFECTIVO ", "0"); }, 1, 21, 155},
        {"forma de pago en blanco",       nada, [] { return FiscalVE_ProgramaFormaPagoMFD("   ", "0"); }, 1, 21, 111},
        {"forma de pago de 17 letras",    nada, [] { return FiscalVE_ProgramaFormaPagoMFD("Tarjeta de Cr\xE9" "dito", "0"); }, -2, 21, 4},
        {"forma de pago número 21",       veinteFormasDePago, [] { return FiscalVE_ProgramaFormaPagoMFD("Otra", "0"); }, 1, 21, 19},
        {"forma de pago con cupón",       abierto, [] { return FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1"); }, 1, 21, 7},
        {"informe gerencial",             nada, [] { return FiscalVE_CrearInformeGerencialMFD("02", "Resumen de Ventas"); }, 1, 6, 0},
        {"informe gerencial repetido",    [] { return acepta(FiscalVE_CrearInformeGerencialMFD("2", "Uno")); },
                                          [] { return FiscalVE_CrearInformeGerencialMFD("02", "Otro"); }, 1, 21, 40},
        {"informe gerencial 00",          nada, [] { return FiscalVE_CrearInformeGerencialMFD("00", "Uno"); }, 1, 21, 105},
        {"informe gerencial 21",          nada, [] { return FiscalVE_CrearInformeGerencialMFD("21", "Uno"); }, 1, 21, 105},
        {"informe gerencial ab",          nada, [] { return FiscalVE_CrearInformeGerencialMFD("ab", "Uno"); }, -2, 21, 98},
        {"informe gerencial 123",         nada, [] { return FiscalVE_CrearInformeGerencialMFD("123", "Uno"); }, -2, 21, 4},
        {"informe gerencial sin nombre",  nada, [] { return FiscalVE_CrearInformeGerencialMFD("02", nullptr); }, 1, 21, 111},
        {"informe gerencial largo",       nada, [] { return FiscalVE_CrearInformeGerencialMFD("02", "Resumen de Ventas Diario"); }, -2, 21, 4},
        {"totalizador",                   nada, [] { return FiscalVE_CrearTotalizadorSinIcms(1, "Factura Tel\xE9" "fono"); }, 1, 6, 0},
        {"totalizador repetido",          [] { return acepta(FiscalVE_CrearTotalizadorSinIcms(1, "Luz")); },
                                          [] { return FiscalVE_CrearTotalizadorSinIcms(1, "Agua"); }, 1, 21, 6},
        {"totalizador 0",                 nada, [] { return FiscalVE_CrearTotalizadorSinIcms(0, "Luz"); }, 1, 21, 102},
        {"totalizador 31",                nada, [] { return FiscalVE_CrearTotalizadorSinIcms(31, "Luz"); }, 1, 21, 102},
        {"totalizador sin nombre",        nada, [] { return FiscalVE_CrearTotalizadorSinIcms(2, ""); }, 1, 21, 111},
        {"totalizador con control",       nada, [] { return FiscalVE_CrearTotalizadorSinIcms(2, "L\tuz"); }, -2, 21, 97},
        {"departamento",                  nada, [] { return FiscalVE_CrearDepartamento(5, "Calzados"); }, 1, 6, 0},
        {"departamento repetido",         [] { return acepta(FiscalVE_CrearDepartamento(5, "Calzados")); },
                                          [] { return FiscalVE_CrearDepartamento(5, "Ropa"); }, 1, 21, 18},
        {"departamento 0",                nada, [] { return FiscalVE_CrearDepartamento(0, "Ropa"); }, -2, 21, 4},
        {"departamento 21",               nada, [] { return FiscalVE_CrearDepartamento(21, "Ropa"); }, -2, 21, 4},
        {"venta en una línea",            nada, [] { return FiscalVE_ActivaDesactivaVentaUnaLineaMFD(1); }, 1, 6, 0},
        {"venta en una línea 2",          nada, [] { return FiscalVE_ActivaDesactivaVentaUnaLineaMFD(2); }, -2, 21, 4},
        {"venta en una línea con cupón",  abierto, [] { return FiscalVE_ActivaDesactivaVentaUnaLineaMFD(0); }, 1, 21, 7},
    });
    // clang-format on
}

// Rates fill their slots in the order they are programmed, so 12,00 lands first and 8 second.
TEST_F(EmuladorProgramacion, LasTasasSeVenEnRetornoAlicuotas) {
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("12,00", 0), 1);
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("8", 1), 1);
    EXPECT_EQ(FiscalVE_ProgramaAlicuota("12,00", 0), 1);  // already there: no second slot
    // ultimoEstado holds the status the last command left, so the repeated 12,00 was accepted and
    // not refused.
    EXPECT_EQ(ultimoEstado().ack, 6);
    // The answer holds sixteen four-digit rates without their comma, separated by commas: 16 × 4 +
    // 15 = 79 characters. Free slots read 0000, and the IVA-included 8 shows as 0800, since the
    // rate's kind is not part of the answer.
    const std::string tasas = consulta(FiscalVE_RetornoAlicuotas, 79);
    EXPECT_EQ(tasas, "1200,0800,0000,0000,0000,0000,0000,0000,0000,0000,0000,0000,0000,0000,0000,0000");
}

TEST_F(EmuladorProgramacion, LasFormasDePagoSeVenEnVerificaFormasPago) {
    EXPECT_EQ(FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1"), 1);
    // Twenty 46-character entries with the last comma dropped make 20 × 46 − 1 = 919 characters.
    // Each entry is a name padded to 16, 28 digits, the link flag given when programming, and a
    // comma. Efectivo sits in slot one with flag 0, Tarjeta lands in slot two with its flag 1, and
    // slot three is still blank.
    const std::string formas = consulta(FiscalVE_VerificaFormasPagoMFD, 919);
    ASSERT_EQ(formas.size(), 919u);
    EXPECT_EQ(formas.substr(0, 46), "Efectivo        " + std::string(28, '0') + "0,");
    EXPECT_EQ(formas.substr(46, 45), "Tarjeta         " + std::string(28, '0') + "1");
    EXPECT_EQ(formas.substr(92, 16), std::string(16, ' '));
}

TEST_F(EmuladorProgramacion, LosTotalizadoresSeVenEnSusConsultas) {
    EXPECT_EQ(FiscalVE_CrearTotalizadorSinIcms(3,
                                               "Factura Tel\xE9"
                                               "fono"),
              1);
    // Each non-fiscal totalizer entry is a 16-character name plus a comma, and thirty of them make
    // 30 × 17 − 1 = 509 characters. Index 3 starts at (3 − 1) × 17 = 34. The name is exactly 16
    // characters, so no padding shows before its comma.
    const std::string nombres = consulta(FiscalVE_VerificaTotalizadoresNoFiscalesMFD, 599);
    EXPECT_EQ(nombres.substr(34, 17),
              "Factura Tel\xE9"
              "fono,");
    EXPECT_EQ(nombres.size(), 30u * 17 - 1);
    // For the same thirty slots, each entry holds the name, 18 digits and a comma, 35 characters,
    // so slot 3 starts at 70. Its amount is still zero because nothing was taken in on it.
    const std::string recibimientos = consulta(FiscalVE_VerificaRecibimientoNoFiscalMFD, 1077);
    EXPECT_EQ(recibimientos.size(), 30u * 35 - 1);
    EXPECT_EQ(recibimientos.substr(70, 35),
              "Factura Tel\xE9"
              "fono" +
                  std::string(18, '0') + ",");
}

}  // namespace
}  // namespace prueba
