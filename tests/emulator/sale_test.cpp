// A whole sale through the C API, as a point-of-sale program makes it, and
// the console's own start-up and default sequence on a fresh printer.
#include <algorithm>

#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorVenta = ImpresoraDePrueba;

std::string dinero(const std::string& centimos) {
    return std::to_string(std::stoll(centimos));
}

// Program a rate and a payment method, open a receipt, sell two items, void
// one, discount the subtotal, pay in two methods with change, close: the
// counters, the subtotal, the grand total and the paper agree.
TEST_F(EmuladorVenta, DeLaProgramacionAlCierre) {
    ASSERT_TRUE(acepta(FiscalVE_ProgramaAlicuota("16,00", 0)));
    ASSERT_TRUE(acepta(FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1")));
    ASSERT_TRUE(acepta(FiscalVE_AbreComprobanteDeVentaEx("J-12345678-9", "Comercial Prueba", "Av. Principal 1")));
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("7591", "Harina de ma\xEDz", "01", "I", "3", 2, "12,50", "", "")));
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("7592", "Aceite", "II", "F", "1,250", 3, "8,000", "%", "10,00")));
    EXPECT_EQ(consulta(FiscalVE_SubTotal, 14), "00000000005250");  // 37,50 + 6,00 tax + 9,00 (10,00 less 10 %)
    ASSERT_TRUE(acepta(FiscalVE_AnulaArticuloGenerico("002")));
    EXPECT_EQ(consulta(FiscalVE_SubTotal, 14), "00000000004350");
    ASSERT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "$", "7,50")));
    // 37,50 - 7,50 = 30,00 taxable, 4,80 tax: 34,80.
    EXPECT_EQ(consulta(FiscalVE_SubTotal, 14), "00000000003480");
    ASSERT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Tarjeta", "20,00")));
    EXPECT_EQ(FiscalVE_FinalizarCierreCupon("Gracias"), 1);
    EXPECT_EQ(ultimoEstado().st3, 64);  // not paid in full yet
    ASSERT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "20,00")));
    ASSERT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("Gracias por su compra")));

    EXPECT_EQ(consulta(FiscalVE_GranTotal, 18), "000000000000003480");
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000001");
    EXPECT_EQ(consulta(FiscalVE_ContadorCuponFiscalMFD, 6), "000001");
    EXPECT_EQ(consulta(FiscalVE_SubTotal, 14), "00000000000000");
    EXPECT_EQ(consulta(FiscalVE_Descuentos, 14), "00000000000850");  // 1,00 on the voided item, 7,50 on the subtotal
    EXPECT_EQ(consulta(FiscalVE_Cancelamientos, 14), "00000000000900");  // the voided item
    EXPECT_EQ(consulta(FiscalVE_VentaBruta, 18), "000000000000005230");  // 37,50 + 10,00 + 4,80 of tax on top
    const std::string formas = consulta(FiscalVE_VerificaFormasPagoMFD, 919);
    EXPECT_EQ(formas.substr(16, 14), "00000000001480");       // cash: 20,00 less 5,20 of change
    EXPECT_EQ(formas.substr(46 + 16, 14), "00000000002000");  // card

    // The paper shows the same receipt, line for line no wider than the roll.
    const std::vector<std::string> papel = lineasDe(leeArchivo(archivo("Papel.txt")));
    for (const std::string& linea : papel) EXPECT_LE(linea.size(), 48u) << linea;
    const auto tiene = [&](const std::string& izquierda, const std::string& derecha) {
        return std::any_of(papel.begin(), papel.end(), [&](const std::string& l) {
            return l.size() == 48 && l.starts_with(izquierda) && l.ends_with(derecha);
        });
    };
    EXPECT_TRUE(std::find(papel.begin(), papel.end(), "RIF/C.I.: J-12345678-9") != papel.end());
    EXPECT_TRUE(tiene("    3 x 12,50 (T01)", "37,50"));
    EXPECT_TRUE(tiene("ANULACI\xD3N ITEM 002", "-9,00"));
    EXPECT_TRUE(tiene("SUBTOTAL", "37,50"));
    EXPECT_TRUE(tiene("DESCUENTO", "-7,50"));
    EXPECT_TRUE(tiene("BI T01 (16,00%)", "30,00"));
    EXPECT_TRUE(tiene("IVA T01 (16,00%)", "4,80"));
    EXPECT_TRUE(tiene("TOTAL", "Bs 34,80"));
    EXPECT_TRUE(tiene("Tarjeta", "20,00"));
    EXPECT_TRUE(tiene("CAMBIO", "5,20"));
    EXPECT_TRUE(std::find(papel.begin(), papel.end(), "Gracias por su compra") != papel.end());

    // Every printed line is in the audit roll, under the receipt's number.
    EXPECT_EQ(valorSql("SELECT count(*) FROM cinta WHERE coo = 1"), std::to_string(papel.size()));
    // The day's totals add up: gross less cancellations less discounts.
    const long long bruta = std::stoll(consulta(FiscalVE_VentaBruta, 18));
    const long long neta =
        bruta - std::stoll(consulta(FiscalVE_Cancelamientos, 14)) - std::stoll(consulta(FiscalVE_Descuentos, 14));
    EXPECT_EQ(std::to_string(neta), dinero(consulta(FiscalVE_GranTotal, 18)));
}

// What the console does at start-up and with its default slots, in its
// tree's order, on a printer never used: everything answers, and the receipt
// sells and closes.
TEST_F(EmuladorVenta, LaSecuenciaDeLaConsola) {
    Buffer version(8);
    ASSERT_EQ(FiscalVE_VersionDll(version.data()), 1);
    ASSERT_EQ(FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1"), 1);
    struct Paso {
        const char* nombre;
        int32_t (*llama)();
        int32_t ack;
    };
    // clang-format off
    const Paso pasos[] = {
        {"ProgramaAlicuota",        [] { return FiscalVE_ProgramaAlicuota("12,00", 0); }, 6},
        {"ProgramaFormaPagoMFD",    [] { return FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1"); }, 6},
        {"CrearInformeGerencialMFD",[] { return FiscalVE_CrearInformeGerencialMFD("02", "Resumen de Ventas"); }, 6},
        {"CrearTotalizadorSinIcms", [] { return FiscalVE_CrearTotalizadorSinIcms(1, "Factura Tel\xE9" "fono"); }, 6},
        {"ActivaDesactivaVenta",    [] { return FiscalVE_ActivaDesactivaVentaUnaLineaMFD(0); }, 6},
        {"CrearDepartamento",       [] { return FiscalVE_CrearDepartamento(5, "Calzados"); }, 6},
        {"AbreComprobante",         [] { return FiscalVE_AbreComprobanteDeVentaEx("10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"); }, 6},
        {"VendeArticulo",           [] { return FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"); }, 6},
        {"ModificaDescripcion",     [] { return FiscalVE_ModificaDescripcion("Nueva descripci\xF3n"); }, 6},
        {"VendeArticulo otra vez",  [] { return FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"); }, 6},
        {"AnulaArticuloGenerico",   [] { return FiscalVE_AnulaArticuloGenerico("001"); }, 6},
        {"IniciaCierreCupon",       [] { return FiscalVE_IniciaCierreCupon("D", "%", "05,00"); }, 6},
        {"EfectuaFormaPago",        [] { return FiscalVE_EfectuaFormaPago("Efectivo", "10,00"); }, 6},
        {"FinalizarCierreCupon",    [] { return FiscalVE_FinalizarCierreCupon("Gracias, vuelve siempre!"); }, 6},
        {"FinalizaConCodigo",       [] { return FiscalVE_FinalizaCierreCuponCodigoBarrasMFD("Gracias, vuelve siempre!", "EAN13", "123456789012", 100, 1, 3, 0, 5, 4, 5); }, 21},
        {"AnulaCupon",              [] { return FiscalVE_AnulaCupon(); }, 6},
        {"AnulaCuponMFD",           [] { return FiscalVE_AnulaCuponMFD("10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"); }, 21},
        {"AbreNotaDeCredito",       [] { return FiscalVE_AbreNotaDeCredito("Nombre Apellido", "1FC1300001", "10.123.154-98", "03", "03", "24", "09", "05", "07", "000001"); }, 6},
    };
    // clang-format on
    for (const Paso& p : pasos) {
        EXPECT_EQ(p.llama(), 1) << p.nombre;
        EXPECT_EQ(ultimoEstado().ack, p.ack) << p.nombre;
    }
    // 1,00 less 5 %: the receipt closed at 0,95, then was voided.
    EXPECT_EQ(consulta(FiscalVE_GranTotal, 18), "000000000000000095");
    EXPECT_EQ(consulta(FiscalVE_NumeroCuponsCancelados, 4), "0001");
}

}  // namespace
}  // namespace prueba
