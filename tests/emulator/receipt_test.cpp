// The fiscal receipt and the credit note, command by command: the order the
// printer enforces, the formats it reads, and the reason of every refusal.
#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorComprobante = CasosDeImpresora;

// Sells under the fixed code "123" and a fixed description, so a row varies only the group,
// quantity kind, quantity, decimal places, unit price and item discount. The discount defaults to
// zero percent.
int32_t vende(const char* alicuota, const char* tipo, const char* cantidad, int32_t casas, const char* valor,
              const char* tipoDescuento = "%", const char* descuento = "0") {
    return FiscalVE_VendeArticulo("123", "Producto de Prueba", alicuota, tipo, cantidad, casas, valor, tipoDescuento,
                                  descuento);
}

TEST_F(EmuladorComprobante, VentaDeArticulos) {
    // clang-format off
    corre({
        {"abre el cupón con el primer artículo", nada,    [] { return vende("FF", "I", "1", 2, "1,00"); }, 1, 6, 0},
        {"exento y no sujeto",                   abierto, [] { return vende("ii", "i", "1", 2, "1,00"); }, 1, 6, 0},
        {"fraccionario con tres decimales",      abierto, [] { return vende("NN", "F", "9999,999", 3, "99999,999"); }, 1, 6, 0},
        {"alícuota programada",                  [] { return acepta(FiscalVE_ProgramaAlicuota("12,00", 0)); },
                                                 [] { return vende("01", "I", "1", 2, "1,00"); }, 1, 6, 0},
        {"alícuota no programada",               nada,    [] { return vende("05", "I", "1", 2, "1,00"); }, -3, 21, 14},
        {"alícuota 17",                          nada,    [] { return vende("17", "I", "1", 2, "1,00"); }, -2, 21, 4},
        {"alícuota XX",                          nada,    [] { return vende("XX", "I", "1", 2, "1,00"); }, -2, 21, 98},
        {"tipo de cantidad X",                   nada,    [] { return vende("FF", "X", "1", 2, "1,00"); }, -2, 21, 4},
        {"cantidad con letras",                  nada,    [] { return vende("FF", "I", "uno", 2, "1,00"); }, -2, 21, 98},
        {"cantidad de cinco cifras",             nada,    [] { return vende("FF", "I", "10000", 2, "1,00"); }, -2, 21, 4},
        {"cantidad entera con decimales",        nada,    [] { return vende("FF", "I", "1,5", 2, "1,00"); }, 1, 21, 203},
        {"cantidad con cuatro decimales",        nada,    [] { return vende("FF", "F", "1,0005", 2, "1,00"); }, 1, 21, 203},
        {"cantidad cero",                        nada,    [] { return vende("FF", "I", "0", 2, "1,00"); }, 1, 21, 85},
        {"precio cero",                          nada,    [] { return vende("FF", "I", "1", 2, "0,00"); }, 1, 21, 85},
        {"precio con punto",                     nada,    [] { return vende("FF", "I", "1", 2, "1.00"); }, -2, 21, 98},
        {"cuatro casas decimales",               nada,    [] { return vende("FF", "I", "1", 4, "1,00"); }, 1, 21, 200},
        {"precio con más decimales que casas",   nada,    [] { return vende("FF", "I", "1", 2, "1,005"); }, 1, 21, 204},
        {"artículo de más de 11 cifras",         nada,    [] { return vende("FF", "I", "9999", 2, "999999,99"); }, 1, 21, 198},
        {"código con espacios",                  nada,    [] { return FiscalVE_VendeArticulo("1 2", "Pan", "FF", "I", "1", 2, "1,00", "%", "0"); }, 1, 21, 116},
        {"código de 15 caracteres",              nada,    [] { return FiscalVE_VendeArticulo("123456789012345", "Pan", "FF", "I", "1", 2, "1,00", "%", "0"); }, -2, 21, 4},
        {"descripción sin letras",               nada,    [] { return FiscalVE_VendeArticulo("1", "123", "FF", "I", "1", 2, "1,00", "%", "0"); }, 1, 21, 117},
        {"descripción con byte indefinido",      nada,    [] { return FiscalVE_VendeArticulo("1", "P\x81n", "FF", "I", "1", 2, "1,00", "%", "0"); }, -2, 21, 97},
        {"descuento del 10 %",                   nada,    [] { return vende("FF", "I", "1", 2, "1,00", "%", "10,00"); }, 1, 6, 0},
        {"descuento de 100 %",                   nada,    [] { return vende("FF", "I", "1", 2, "1,00", "%", "100,00"); }, -2, 21, 4},
        {"descuento igual al artículo",          nada,    [] { return vende("FF", "I", "1", 2, "1,00", "$", "1,00"); }, 1, 21, 85},
        {"descuento mayor que el artículo",      nada,    [] { return vende("FF", "I", "1", 2, "1,00", "$", "2,00"); }, 1, 21, 119},
        {"tipo de descuento #",                  nada,    [] { return vende("FF", "I", "1", 2, "1,00", "#", "1,00"); }, -2, 21, 4},
        {"descuento sin tipo",                   nada,    [] { return vende("FF", "I", "1", 2, "1,00", "", "1,00"); }, -2, 21, 4},
        {"venta tras el subtotal",               subtotalizado, [] { return vende("FF", "I", "1", 2, "1,00"); }, 1, 21, 170},
    });
    // clang-format on
}

// The day's totals are answered in 14 digits: a document that would take one
// past them is refused (ST3 66, only a Z report makes room), as a receipt of
// more than 14 digits is; right up to them, everything goes.
TEST_F(EmuladorComprobante, LosTotalesDelDiaCabenEnLasRespuestas) {
    // A document of 999.999.999.999,00 (1,00 and a surcharge), closed.
    const auto lleno = [](bool nota) {
        return (nota ? acepta(FiscalVE_AbreNotaDeCredito("Nombre", "1FC1300001", "J-1", "01", "01", "24", "10", "00",
                                                         "00", "000001"))
                     : abierto()) &&
               acepta(vende("FF", "I", "1", 2, "1,00")) &&
               acepta(FiscalVE_IniciaCierreCupon("A", "$", "999999999998,00")) &&
               acepta(FiscalVE_EfectuaFormaPago("Efectivo", "999999999999,00")) &&
               acepta(FiscalVE_FinalizarCierreCupon(""));
    };
    // After this, 1,00 more would make 100000000000000 cents, fifteen digits, while 0,99 reaches
    // 99999999999999 exactly.
    const auto ventasLlenas = [lleno] { return lleno(false); };
    const auto notasLlenas = [lleno] { return lleno(true); };
    const auto conUnPeso = [] { return recibo() && abierto() && acepta(vende("FF", "I", "1", 2, "1,00")); };
    const auto noFiscalLleno = [] {
        return programado() && acepta(FiscalVE_RecibimientoNoFiscal("03", "999999999999,99", "Efectivo"));
    };
    // clang-format off
    corre({
        {"un artículo más",                   ventasLlenas, [] { return vende("FF", "I", "1", 2, "1,00"); }, 1, 21, 66},
        {"lo que aún cabe",                   ventasLlenas, [] { return vende("FF", "I", "1", 2, "0,99"); }, 1, 6, 0},
        {"un recargo que no cabe en el día",  conUnPeso,    [] { return FiscalVE_IniciaCierreCupon("A", "$", "999999999998,99"); }, 1, 21, 66},
        {"una nota de crédito más",           notasLlenas,  [] { return FiscalVE_AbreNotaDeCredito("Nombre", "1FC1300001", "J-1", "01", "01", "24", "10", "00", "00", "000001") == 1 ? vende("FF", "I", "1", 2, "1,00") : -1; }, 1, 21, 66},
        {"un recibo no fiscal más",           noFiscalLleno, [] { return FiscalVE_RecibimientoNoFiscal("03", "0,01", "Efectivo"); }, 1, 21, 66},
        {"un registro no fiscal más",         noFiscalLleno, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "0,01"); }, 1, 21, 66},
    });
    // clang-format on
    // Every answer of the day, and its record in the fiscal memory, holds it whole.
    nuevaImpresora();
    ASSERT_TRUE(ventasLlenas());
    EXPECT_EQ(consulta(FiscalVE_Agregado, 14), "99999999999800");
    EXPECT_EQ(consulta(FiscalVE_VentaBruta, 18), "000099999999999900");
    // A new receipt still opens because it adds nothing yet. The 1,00 sale then returns 1 but is
    // refused with 66 in ST3, so only the status shows the refusal.
    EXPECT_EQ(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(vende("FF", "I", "1", 2, "1,00"), 1);
    EXPECT_EQ(ultimoEstado().st3, 66);
    // Voiding the open receipt and making a Z report makes the reduction record readable. Gross
    // sales sit 46 characters in, surcharges three 14-digit fields later, and the day's cash past
    // the first 636 characters, each holding all fourteen digits.
    ASSERT_TRUE(acepta(FiscalVE_AnulaCupon()));
    ASSERT_TRUE(acepta(FiscalVE_ReduccionZ("", "")));
    const std::string z = consulta(FiscalVE_DatosUltimaReduccionMFD, 1278);
    EXPECT_EQ(z.substr(46, 14), "99999999999900");             // venta bruta
    EXPECT_EQ(z.substr(46 + 3 * 14, 14), "99999999999800");    // surcharges
    EXPECT_EQ(z.substr(636 + 64 + 24, 14), "99999999999900");  // cash of the day
}

// Items are numbered from 001, and the number may be given unpadded, as "1". 000 has its own
// refusal, while an unknown number and a voided item share one. A last item already voided cannot
// be voided again, and after the subtotal neither descriptions nor voids are allowed.
TEST_F(EmuladorComprobante, CambioDeDescripcionYAnulaciones) {
    // Leaves the receipt open with its one item voided.
    const auto anulaUltimo = [] { return conArticulo() && acepta(FiscalVE_AnulaArticuloAnterior()); };
    // clang-format off
    corre({
        {"nueva descripción",                conArticulo, [] { return FiscalVE_ModificaDescripcion("Nueva descripci\xF3n"); }, 1, 6, 0},
        {"descripción sin cupón",            nada,        [] { return FiscalVE_ModificaDescripcion("Nueva"); }, 1, 21, 8},
        {"descripción sin artículo",         abierto,     [] { return FiscalVE_ModificaDescripcion("Nueva"); }, 1, 21, 17},
        {"descripción de un anulado",        anulaUltimo, [] { return FiscalVE_ModificaDescripcion("Nueva"); }, 1, 21, 115},
        {"descripción vacía",                conArticulo, [] { return FiscalVE_ModificaDescripcion(""); }, -2, 21, 4},
        {"descripción tras el subtotal",     subtotalizado, [] { return FiscalVE_ModificaDescripcion("Nueva"); }, 1, 21, 170},
        {"anula el anterior",                conArticulo, [] { return FiscalVE_AnulaArticuloAnterior(); }, 1, 6, 0},
        {"anula el anterior dos veces",      anulaUltimo, [] { return FiscalVE_AnulaArticuloAnterior(); }, 1, 21, 27},
        {"anula el anterior sin artículo",   abierto,     [] { return FiscalVE_AnulaArticuloAnterior(); }, 1, 21, 17},
        {"anula el anterior sin cupón",      nada,        [] { return FiscalVE_AnulaArticuloAnterior(); }, 1, 21, 8},
        {"anula el 001",                     conArticulo, [] { return FiscalVE_AnulaArticuloGenerico("001"); }, 1, 6, 0},
        {"anula el 000",                     conArticulo, [] { return FiscalVE_AnulaArticuloGenerico("000"); }, 1, 21, 184},
        {"anula el 009",                     conArticulo, [] { return FiscalVE_AnulaArticuloGenerico("009"); }, 1, 21, 115},
        {"anula un anulado",                 anulaUltimo, [] { return FiscalVE_AnulaArticuloGenerico("1"); }, 1, 21, 115},
        {"anula el x",                       conArticulo, [] { return FiscalVE_AnulaArticuloGenerico("x"); }, -2, 21, 98},
        {"anula el 1000",                    conArticulo, [] { return FiscalVE_AnulaArticuloGenerico("1000"); }, -2, 21, 4},
        {"anula tras el subtotal",           subtotalizado, [] { return FiscalVE_AnulaArticuloGenerico("001"); }, 1, 21, 170},
    });
    // clang-format on
}

// Closing letters are read without regard to case: "a" works as a surcharge and "efectivo" as
// Efectivo. A 0,50 payment may be partial, and closing is refused until the rest is paid. A
// discount equal to the subtotal is refused, as is a message of nine lines, and an unprogrammed
// method returns -24. EAN13 with twelve digits and PDF417 are accepted, but QR is not. An EAN13
// with a letter, one that is too short, or a height of 0 is refused.
TEST_F(EmuladorComprobante, SubtotalPagoYCierre) {
    // clang-format off
    corre({
        {"descuento del 5 %",                conArticulo, [] { return FiscalVE_IniciaCierreCupon("D", "%", "05,00"); }, 1, 6, 0},
        {"recargo en monto",                 conArticulo, [] { return FiscalVE_IniciaCierreCupon("a", "$", "0,50"); }, 1, 6, 0},
        {"subtotal sin cupón",               nada,        [] { return FiscalVE_IniciaCierreCupon("D", "%", "0"); }, 1, 21, 8},
        {"subtotal sin artículo",            abierto,     [] { return FiscalVE_IniciaCierreCupon("D", "%", "0"); }, 1, 21, 17},
        {"subtotal dos veces",               subtotalizado, [] { return FiscalVE_IniciaCierreCupon("D", "%", "0"); }, 1, 21, 170},
        {"descuento igual al subtotal",      conArticulo, [] { return FiscalVE_IniciaCierreCupon("D", "$", "1,00"); }, 1, 21, 16},
        {"incremento o descuento X",         conArticulo, [] { return FiscalVE_IniciaCierreCupon("X", "%", "0"); }, -2, 21, 103},
        {"tipo de descuento &",              conArticulo, [] { return FiscalVE_IniciaCierreCupon("D", "&", "0"); }, -2, 21, 103},
        {"descuento del 100 %",              conArticulo, [] { return FiscalVE_IniciaCierreCupon("D", "%", "100,00"); }, -2, 21, 103},
        {"descuento con letras",             conArticulo, [] { return FiscalVE_IniciaCierreCupon("D", "%", "cinco"); }, -2, 21, 98},
        {"pago",                             subtotalizado, [] { return FiscalVE_EfectuaFormaPago("efectivo", "0,50"); }, 1, 6, 0},
        {"pago sin subtotal",                conArticulo, [] { return FiscalVE_EfectuaFormaPago("Efectivo", "1,00"); }, 1, 21, 23},
        {"pago sin cupón",                   nada,        [] { return FiscalVE_EfectuaFormaPago("Efectivo", "1,00"); }, 1, 21, 8},
        {"forma de pago no programada",      subtotalizado, [] { return FiscalVE_EfectuaFormaPago("Cheque", "1,00"); }, -24, 21, 20},
        {"pago nulo",                        subtotalizado, [] { return FiscalVE_EfectuaFormaPago("Efectivo", "0,00"); }, 1, 21, 90},
        {"pago ya completo",                 pagado,      [] { return FiscalVE_EfectuaFormaPago("Efectivo", "1,00"); }, 1, 21, 22},
        {"pago con letras",                  subtotalizado, [] { return FiscalVE_EfectuaFormaPago("Efectivo", "diez"); }, -2, 21, 98},
        {"pago sin forma",                   subtotalizado, [] { return FiscalVE_EfectuaFormaPago(nullptr, "1,00"); }, -2, 21, 4},
        {"cierre",                           pagado,      [] { return FiscalVE_FinalizarCierreCupon("Gracias, vuelve siempre!"); }, 1, 6, 0},
        {"cierre sin mensaje",               pagado,      [] { return FiscalVE_FinalizarCierreCupon(nullptr); }, 1, 6, 0},
        {"cierre sin cupón",                 nada,        [] { return FiscalVE_FinalizarCierreCupon("Gracias"); }, 1, 21, 8},
        {"cierre sin subtotal",              conArticulo, [] { return FiscalVE_FinalizarCierreCupon("Gracias"); }, 1, 21, 23},
        {"cierre sin pago",                  subtotalizado, [] { return FiscalVE_FinalizarCierreCupon("Gracias"); }, 1, 21, 37},
        {"cierre con pago incompleto",       [] { return subtotalizado() && acepta(FiscalVE_EfectuaFormaPago("Efectivo", "0,50")); },
                                             [] { return FiscalVE_FinalizarCierreCupon("Gracias"); }, 1, 21, 64},
        {"mensaje de nueve líneas",          pagado,      [] { return FiscalVE_FinalizarCierreCupon("1\n2\n3\n4\n5\n6\n7\n8\n9"); }, -2, 21, 4},
        {"cierre con código de barras",      pagado,      [] { return FiscalVE_FinalizaCierreCuponCodigoBarrasMFD("Gracias", "EAN13", "123456789012", 100, 1, 3, 0, 5, 4, 5); }, 1, 6, 0},
        {"cierre con PDF417",                pagado,      [] { return FiscalVE_FinalizaCierreCuponCodigoBarrasMFD("Gracias", "pdf417", "Factura 1", 100, 1, 0, 0, 5, 4, 5); }, 1, 6, 0},
        {"código de barras QR",              pagado,      [] { return FiscalVE_FinalizaCierreCuponCodigoBarrasMFD("Gracias", "QR", "1", 100, 1, 3, 0, 5, 4, 5); }, -2, 21, 4},
        {"EAN13 con letras",                 pagado,      [] { return FiscalVE_FinalizaCierreCuponCodigoBarrasMFD("Gracias", "EAN13", "12345678901A", 100, 1, 3, 0, 5, 4, 5); }, -2, 21, 97},
        {"EAN13 corto",                      pagado,      [] { return FiscalVE_FinalizaCierreCuponCodigoBarrasMFD("Gracias", "EAN13", "1234", 100, 1, 3, 0, 5, 4, 5); }, -2, 21, 4},
        {"altura cero",                      pagado,      [] { return FiscalVE_FinalizaCierreCuponCodigoBarrasMFD("Gracias", "EAN13", "123456789012", 0, 1, 3, 0, 5, 4, 5); }, -2, 21, 4},
        {"código de barras sin cupón",       nada,        [] { return FiscalVE_FinalizaCierreCuponCodigoBarrasMFD("Gracias", "EAN13", "123456789012", 100, 1, 3, 0, 5, 4, 5); }, 1, 21, 8},
    });
    // clang-format on
}

// Dates are checked as real dates: day 32, 29/02/23 and hour 24 share one refusal, while letters
// and the number 000000 fail their format instead. Voiding takes the open receipt, or else the
// last closed one, and only once. Voiding an open receipt uses up that one void, and a closed
// credit note cannot be voided.
TEST_F(EmuladorComprobante, AperturaNotaDeCreditoYAnulacion) {
    // The arguments are the buyer, a serial with no blanks, a RIF, then the day, month, year,
    // hour, minute and second in two digits each, and a document number of up to six digits.
    const auto nota = [] {
        return FiscalVE_AbreNotaDeCredito("Nombre Apellido", "1FC1300001", "10.123.154-98", "03", "03", "24", "09",
                                          "05", "07", "000001");
    };
    // Takes a credit note through every step to its close, so that there is a closed note to try
    // to void.
    const auto notaCerrada = [nota] {
        return acepta(nota()) && acepta(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0")) &&
               acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")) &&
               acepta(FiscalVE_EfectuaFormaPago("Efectivo", "1,00")) && acepta(FiscalVE_FinalizarCierreCupon(""));
    };
    // clang-format off
    corre({
        {"abre con cliente",                 nada,    [] { return FiscalVE_AbreComprobanteDeVentaEx("10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"); }, 1, 6, 0},
        {"abre dos veces",                   abierto, [] { return FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr); }, 1, 21, 7},
        {"RIF demasiado largo",              nada,    [] { return FiscalVE_AbreComprobanteDeVentaEx("123456789012345678901", nullptr, nullptr); }, -2, 21, 4},
        {"nota de crédito",                  nada,    nota, 1, 6, 0},
        {"nota de crédito con cupón",        abierto, nota, 1, 21, 7},
        {"nota de crédito sin comprador",    nada,    [] { return FiscalVE_AbreNotaDeCredito(nullptr, "1FC1300001", "1", "03", "03", "24", "09", "05", "07", "1"); }, -2, 21, 4},
        {"nota de crédito del 32",           nada,    [] { return FiscalVE_AbreNotaDeCredito("N", "1FC1300001", "1", "32", "03", "24", "09", "05", "07", "1"); }, 1, 21, 100},
        {"nota de crédito del 29/02/23",     nada,    [] { return FiscalVE_AbreNotaDeCredito("N", "1FC1300001", "1", "29", "02", "23", "09", "05", "07", "1"); }, 1, 21, 100},
        {"nota de crédito a las 24",         nada,    [] { return FiscalVE_AbreNotaDeCredito("N", "1FC1300001", "1", "28", "02", "23", "24", "05", "07", "1"); }, 1, 21, 100},
        {"nota de crédito del día ab",       nada,    [] { return FiscalVE_AbreNotaDeCredito("N", "1FC1300001", "1", "ab", "02", "23", "09", "05", "07", "1"); }, -2, 21, 98},
        {"nota de crédito del COO 0",        nada,    [] { return FiscalVE_AbreNotaDeCredito("N", "1FC1300001", "1", "01", "02", "23", "09", "05", "07", "000000"); }, -2, 21, 4},
        {"nota de crédito de serial 1 2",    nada,    [] { return FiscalVE_AbreNotaDeCredito("N", "1 2", "1", "01", "02", "23", "09", "05", "07", "1"); }, -2, 21, 4},
        {"anula el cupón abierto",           conArticulo, [] { return FiscalVE_AnulaCupon(); }, 1, 6, 0},
        {"anula la nota abierta",            [nota] { return acepta(nota()); }, [] { return FiscalVE_AnulaCupon(); }, 1, 6, 0},
        {"anula el último cerrado",          [] { return recibo(); }, [] { return FiscalVE_AnulaCupon(); }, 1, 6, 0},
        {"anula con cliente",                [] { return recibo(); }, [] { return FiscalVE_AnulaCuponMFD("1", "Nombre", "Calle"); }, 1, 6, 0},
        {"anula sin nada que anular",        nada,    [] { return FiscalVE_AnulaCupon(); }, 1, 21, 26},
        {"anula dos veces",                  [] { return recibo() && acepta(FiscalVE_AnulaCupon()); }, [] { return FiscalVE_AnulaCupon(); }, 1, 21, 27},
        {"anula tras anular abierto",        [] { return conArticulo() && acepta(FiscalVE_AnulaCupon()); }, [] { return FiscalVE_AnulaCuponMFD(nullptr, nullptr, nullptr); }, 1, 21, 27},
        {"anula una nota cerrada",           notaCerrada, [] { return FiscalVE_AnulaCupon(); }, 1, 21, 26},
        {"anula con RIF enorme",             conArticulo, [] { return FiscalVE_AnulaCuponMFD(std::string(21, '1').c_str(), nullptr, nullptr); }, -2, 21, 4},
    });
    // clang-format on
}

// Bit 0x02 of ST1 is set while a receipt is open. ultimoEstado shows the status the last command
// left, while the status query reads it afresh and is itself answered with 6. Every pointer is
// required, and a null one gives -2, also for RetornoImpresoraMFD.
TEST_F(EmuladorComprobante, ElCuponAbiertoSeVeEnST1) {
    Estado e;
    ASSERT_EQ(FiscalVE_VerificaEstadoImpresoraMFD(&e.ack, &e.st1, &e.st2, &e.st3), 1);
    EXPECT_EQ(e.st1 & 0x02, 0);
    ASSERT_TRUE(abierto());
    EXPECT_EQ(ultimoEstado().st1 & 0x02, 0x02);
    ASSERT_EQ(FiscalVE_VerificaEstadoImpresoraMFD(&e.ack, &e.st1, &e.st2, &e.st3), 1);
    EXPECT_EQ(e.ack, 6);
    EXPECT_EQ(e.st1 & 0x02, 0x02);
    ASSERT_TRUE(acepta(FiscalVE_AnulaCupon()));
    EXPECT_EQ(ultimoEstado().st1 & 0x02, 0);
    EXPECT_EQ(FiscalVE_VerificaEstadoImpresoraMFD(nullptr, &e.st1, &e.st2, &e.st3), -2);
    EXPECT_EQ(FiscalVE_RetornoImpresoraMFD(&e.ack, nullptr, &e.st2, &e.st3), -2);
}

// A refused command changes nothing: the counters, the paper and the audit
// roll are as before it.
TEST_F(EmuladorComprobante, UnRechazoNoDejaRastro) {
    // A receipt with one item is open, so the refused commands meet a receipt that could otherwise
    // take them. The paper file, the audit roll's row count and the receipt number are saved
    // first.
    ASSERT_TRUE(conArticulo());
    const std::string papel = leeArchivo(archivo("Papel.txt"));
    const std::string cinta = valorSql("SELECT count(*) FROM cinta");
    const std::string cupon = consulta(FiscalVE_NumeroCupon, 6);
    // A zero quantity and a credit note dated day 32 each still return 1, so only status 21 marks
    // them as refused.
    EXPECT_EQ(vende("FF", "I", "0", 2, "1,00"), 1);
    EXPECT_EQ(ultimoEstado().ack, 21);
    EXPECT_EQ(FiscalVE_AbreNotaDeCredito("N", "1FC1300001", "1", "32", "03", "24", "09", "05", "07", "1"), 1);
    EXPECT_EQ(ultimoEstado().ack, 21);
    EXPECT_EQ(leeArchivo(archivo("Papel.txt")), papel);
    EXPECT_EQ(valorSql("SELECT count(*) FROM cinta"), cinta);
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), cupon);
    // The item sold in the setup is still the only row in articulo, so the refused sale stored
    // nothing.
    EXPECT_EQ(valorSql("SELECT count(*) FROM articulo"), "1");
}

// With one-line mode on, a 100-character description is cut so the item fits in one 48-character
// line of Papel.txt. That line starts with item number 001 and the description, and ends with "(F)
// 1,00".
TEST_F(EmuladorComprobante, VentaEnUnaLineaImprimeCadaArticuloEnUnaLinea) {
    ASSERT_TRUE(acepta(FiscalVE_ActivaDesactivaVentaUnaLineaMFD(1)));
    ASSERT_TRUE(abierto());
    const std::size_t antes = lineasDe(leeArchivo(archivo("Papel.txt"))).size();
    ASSERT_TRUE(
        acepta(FiscalVE_VendeArticulo("123", std::string(100, 'a').c_str(), "FF", "I", "1", 2, "1,00", "", "")));
    const std::vector<std::string> lineas = lineasDe(leeArchivo(archivo("Papel.txt")));
    // Exactly one line is added, counted against the lines that were there before the sale.
    ASSERT_EQ(lineas.size(), antes + 1);
    EXPECT_EQ(lineas.back().size(), 48u);
    EXPECT_EQ(lineas.back().substr(0, 5), "001 a");
    EXPECT_EQ(lineas.back().substr(48 - 8), "(F) 1,00");
}

}  // namespace
}  // namespace prueba
