// The non-fiscal documents, command by command: the linked voucher, the
// non-fiscal receipt, the managerial report, the cash provision and
// withdrawal; their order, their formats and the reason of each refusal.
#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorNoFiscal = CasosDeImpresora;

// The console's default message: 45 characters, í in Windows-1252, CR LF.
constexpr char kMensaje[] = "Escriba el mensaje que quieres imprimir aqu\xED!\r\n";
// sizeof counts the terminating NUL, so one less gives the 47 bytes of the text: 45 characters
// (the í is a single Windows-1252 byte, \xED) plus CR and LF. If an edit changes the message's
// length, the build stops here.
static_assert(sizeof kMensaje - 1 == 47);

// Passes its three arguments through unchanged, nullptr included, so that each table row below
// stays on one line. The row "sin forma de pago" depends on that: it passes a null payment form,
// and the library refuses it with -2 and ST3 4.
int32_t abreVinculado(const char* forma, const char* valor, const char* coo) {
    return FiscalVE_AbreComprobanteNoFiscalVinculado(forma, valor, coo);
}

// Each row gives a name, a setup lambda that brings the printer to a state, the call under test,
// and three numbers for the call's return, ACK and ST3. Accepted calls show 1, 6 and 0. A refusal
// carries ACK 21 and a reason in ST3; the return may still be 1. The rows bound the voucher's
// value by the card payment of coupon 000001: 4,00 is accepted and 4,01 is refused with 148. "
// tarjeta " (padded, lower case) is taken as the form, and so is "1" as the COO.
TEST_F(EmuladorNoFiscal, ComprobanteVinculado) {
    // Sells the card-paid receipt and then voids it. That leaves coupon 000001 with nothing to
    // link to, so the row using it is refused with ST3 28, the same reason as a coupon that never
    // existed.
    const auto anulado = [] { return pagadoConTarjeta() && acepta(FiscalVE_AnulaCupon()); };
    // A card-paid receipt followed by another coupon left open. A voucher asked for while a fiscal
    // coupon is open is refused with ST3 7.
    const auto cuponAbierto = [] { return pagadoConTarjeta() && abierto(); };
    // clang-format off
    corre({
        {"por el pago con tarjeta",     pagadoConTarjeta, [] { return abreVinculado("Tarjeta", "4,00", "000001"); }, 1, 6, 0},
        {"por parte del pago",          pagadoConTarjeta, [] { return abreVinculado(" tarjeta ", "1", "1"); }, 1, 6, 0},
        {"con los datos del cliente",   pagadoConTarjeta, [] { return FiscalVE_AbreComprobanteNoFiscalVinculadoMFD("Tarjeta", "4,00", "000001", "1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000"); }, 1, 6, 0},
        {"forma de pago no programada", pagadoConTarjeta, [] { return abreVinculado("Cheque", "4,00", "000001"); }, -24, 21, 20},
        {"forma que no lo permite",     pagadoConTarjeta, [] { return abreVinculado("Efectivo", "2,00", "000001"); }, 1, 21, 29},
        {"sin ese cupón",               pagadoConTarjeta, [] { return abreVinculado("Tarjeta", "4,00", "000009"); }, 1, 21, 28},
        {"sin ningún cupón",            programado,       [] { return abreVinculado("Tarjeta", "4,00", "000001"); }, 1, 21, 28},
        {"un cupón anulado",            anulado,          [] { return abreVinculado("Tarjeta", "4,00", "000001"); }, 1, 21, 28},
        {"más que el pago",             pagadoConTarjeta, [] { return abreVinculado("Tarjeta", "4,01", "000001"); }, 1, 21, 148},
        {"valor cero",                  pagadoConTarjeta, [] { return abreVinculado("Tarjeta", "0,00", "000001"); }, 1, 21, 90},
        {"un segundo por el mismo pago", vinculadoCerrado, [] { return abreVinculado("Tarjeta", "1,00", "000001"); }, 1, 21, 80},
        {"con otro abierto",            vinculadoAbierto, [] { return abreVinculado("Tarjeta", "1,00", "000001"); }, 1, 21, 31},
        {"con un cupón abierto",        cuponAbierto,     [] { return abreVinculado("Tarjeta", "4,00", "000001"); }, 1, 21, 7},
        {"valor con punto",             pagadoConTarjeta, [] { return abreVinculado("Tarjeta", "4.00", "000001"); }, -2, 21, 98},
        {"COO con letras",              pagadoConTarjeta, [] { return abreVinculado("Tarjeta", "4,00", "uno"); }, -2, 21, 98},
        {"COO cero",                    pagadoConTarjeta, [] { return abreVinculado("Tarjeta", "4,00", "0"); }, -2, 21, 4},
        {"COO de siete cifras",         pagadoConTarjeta, [] { return abreVinculado("Tarjeta", "4,00", "1000000"); }, -2, 21, 4},
        {"sin forma de pago",           pagadoConTarjeta, [] { return abreVinculado(nullptr, "4,00", "000001"); }, -2, 21, 4},
        {"texto del mensaje de la consola", vinculadoAbierto, [] { return FiscalVE_ImprimeComprobanteNoFiscalVinculado(kMensaje); }, 1, 6, 0},
        {"texto sin vinculado",         nada,             [] { return FiscalVE_ImprimeComprobanteNoFiscalVinculado(kMensaje); }, 1, 21, 101},
        {"texto en un informe gerencial", gerencialAbierto, [] { return FiscalVE_ImprimeComprobanteNoFiscalVinculado(kMensaje); }, 1, 21, 101},
        {"texto vacío",                 vinculadoAbierto, [] { return FiscalVE_ImprimeComprobanteNoFiscalVinculado(""); }, -2, 21, 4},
        {"texto de 619 caracteres",     vinculadoAbierto, [] { return FiscalVE_ImprimeComprobanteNoFiscalVinculado(std::string(619, 'x').c_str()); }, -2, 21, 4},
        {"texto con un tabulador",      vinculadoAbierto, [] { return FiscalVE_ImprimeComprobanteNoFiscalVinculado("a\tb"); }, -2, 21, 97},
        {"cierra",                      vinculadoAbierto, [] { return FiscalVE_CierraComprobanteNoFiscalVinculado(); }, 1, 6, 0},
        {"cierra sin vinculado",        nada,             [] { return FiscalVE_CierraComprobanteNoFiscalVinculado(); }, 1, 21, 101},
        {"reimpresión",                 vinculadoCerrado, [] { return FiscalVE_ReimpresionNoFiscalVinculadoMFD(); }, 1, 6, 0},
        {"segunda vía",                 vinculadoCerrado, [] { return FiscalVE_SegundaViaNoFiscalVinculadoMFD(); }, 1, 6, 0},
        {"reimpresión sin vinculado",   pagadoConTarjeta, [] { return FiscalVE_ReimpresionNoFiscalVinculadoMFD(); }, 1, 21, 32},
        {"segunda vía con él abierto",  vinculadoAbierto, [] { return FiscalVE_SegundaViaNoFiscalVinculadoMFD(); }, 1, 21, 82},
        {"reimpresión tras otro documento", [] { return vinculadoCerrado() && acepta(FiscalVE_LecturaX()); },
                                        [] { return FiscalVE_ReimpresionNoFiscalVinculadoMFD(); }, 1, 21, 32},
        {"dos reimpresiones",           [] { return vinculadoCerrado() && acepta(FiscalVE_ReimpresionNoFiscalVinculadoMFD()); },
                                        [] { return FiscalVE_ReimpresionNoFiscalVinculadoMFD(); }, 1, 21, 32},
        {"dos segundas vías",           [] { return vinculadoCerrado() && acepta(FiscalVE_SegundaViaNoFiscalVinculadoMFD()); },
                                        [] { return FiscalVE_SegundaViaNoFiscalVinculadoMFD(); }, 1, 21, 32},
        {"una venta con él abierto",    vinculadoAbierto, [] { return FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0"); }, 1, 21, 82},
    });
    // clang-format on
}

// Prints a voucher once and copies it twice. The same body must appear three times on the paper,
// and only the headings and the client data distinguish the copies.
TEST_F(EmuladorNoFiscal, ElVinculadoSeImprimeYSeReimprimeIgual) {
    ASSERT_TRUE(pagadoConTarjeta());
    // The MFD opener carries the client's data, which the paper shows later as the RAZÓN SOCIAL
    // line.
    ASSERT_TRUE(acepta(FiscalVE_AbreComprobanteNoFiscalVinculadoMFD("Tarjeta", "4,00", "000001", "1.111.111-1",
                                                                    "Nombre Apellido", "R. Sin Fin, 1000")));
    // The message's trailing CR LF ends its line: on the paper "aquí!" is followed by a single LF,
    // and the next text starts on the next line.
    ASSERT_TRUE(acepta(FiscalVE_ImprimeComprobanteNoFiscalVinculado(kMensaje)));
    // CR LF becomes LF, and an empty line is kept. "Primera\r\n\r\nTercera" reaches the paper as
    // "Primera\n\nTercera".
    ASSERT_TRUE(acepta(FiscalVE_ImprimeComprobanteNoFiscalVinculado("Primera\r\n\r\nTercera")));
    ASSERT_TRUE(acepta(FiscalVE_CierraComprobanteNoFiscalVinculado()));
    // A reprint is accepted only right after the voucher closes. The table refuses a second
    // reprint, or one after an X reading, with ST3 32, yet a second copy may still follow a
    // reprint, as it does here.
    ASSERT_TRUE(acepta(FiscalVE_ReimpresionNoFiscalVinculadoMFD()));
    ASSERT_TRUE(acepta(FiscalVE_SegundaViaNoFiscalVinculadoMFD()));
    const std::string papel = leeArchivo(archivo("Papel.txt"));
    // The expected block is both texts, then a rule of dashes and a centred NO FISCAL. The í stays
    // the single byte \xED on the paper.
    const std::string cuerpo =
        "Escriba el mensaje que quieres imprimir aqu\xED!\nPrimera\n\nTercera\n---------------"
        "---------------------------------\n                   NO FISCAL\n";
    std::size_t veces = 0;
    // The search resumes one byte past each match, so every occurrence is counted. The voucher,
    // its reprint and its second copy make 3.
    for (std::size_t p = papel.find(cuerpo); p != std::string::npos; p = papel.find(cuerpo, p + 1)) ++veces;
    EXPECT_EQ(veces, 3u);  // the voucher, its reprint and its second copy
    // The coupon number 000001 is right-aligned after the label, padded with spaces.
    EXPECT_NE(papel.find("COO VINCULADO:                            000001"), std::string::npos);
    // Ó is the single byte \xD3. The heading is preceded by 18 spaces.
    EXPECT_NE(papel.find("                  REIMPRESI\xD3N\n"), std::string::npos);
    // The literal is split after \xCD because a hex escape takes every hex digit that follows it.
    // Written as "\xCDA", the A would be read into the escape.
    EXPECT_NE(papel.find("                  SEGUNDA V\xCD"
                         "A\n"),
              std::string::npos);
    // The name given to the MFD opener appears here. Ó is again the single byte \xD3.
    EXPECT_NE(papel.find("RAZ\xD3N SOCIAL: Nombre Apellido"), std::string::npos);
    // The copies are the voucher again: no new COO.
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000002");
}

// Fills a voucher to its capacity. 30 prints of ten lines each, 300 lines in all, are accepted,
// and one more line is refused.
TEST_F(EmuladorNoFiscal, ElVinculadoTieneCapacidad) {
    ASSERT_TRUE(vinculadoAbierto());
    // Ten lines separated by LF, with no trailing LF.
    const std::string diez = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10";
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(acepta(FiscalVE_ImprimeComprobanteNoFiscalVinculado(diez.c_str()))) << i;
    // The refused call still returns 1; only the status shows the refusal.
    EXPECT_EQ(FiscalVE_ImprimeComprobanteNoFiscalVinculado("uno mas"), 1);
    EXPECT_EQ(ultimoEstado().st3, 192);
    // The refusal leaves the voucher open and usable: closing it is accepted.
    EXPECT_TRUE(acepta(FiscalVE_CierraComprobanteNoFiscalVinculado()));
}

// The rows show that conRegistroNoFiscal registers 50,00 on totalizer 03. A 50,00 discount under
// "D" is refused with 71, while "A" with a 1,00 surcharge is accepted. Totalizers 00 and 31 are
// refused with 102, "003" is taken as 03, and a 100 % discount is refused with 103. Under class
// "I" the discount argument is not parsed, so "basura" passes.
TEST_F(EmuladorNoFiscal, ReciboNoFiscal) {
    // A second registration, on totalizer "3", which is taken the same as "03". Item 002 then
    // exists: with only one registration, voiding 002 is refused with ST3 115.
    const auto dosRegistros = [] {
        return conRegistroNoFiscal() && acepta(FiscalVE_EfectuaRecibimientoNoFiscalMFD("3", "10,00"));
    };
    // Voids the only registration, so the receipt has no live items. Voiding it again gives 115,
    // and a subtotal gives 35.
    const auto anulado = [] { return conRegistroNoFiscal() && acepta(FiscalVE_AnulaArticuloNoFiscalMFD("001")); };
    // A receipt closed just now, which is the last document. After an X reading it is no longer
    // the last, and a void is refused with 26. A second void of it is refused with 27.
    const auto cerrado = [] {
        return reciboNoFiscalTotalizado() && acepta(FiscalVE_CierraRecibimientoNoFiscalMFD("Gracias"));
    };
    // clang-format off
    corre({
        {"abre",                           programado,            [] { return FiscalVE_AbreRecibimientoNoFiscalMFD("1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000"); }, 1, 6, 0},
        {"abre dos veces",                 reciboNoFiscalAbierto, [] { return FiscalVE_AbreRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr); }, 1, 21, 33},
        {"abre con un cupón abierto",      abierto,               [] { return FiscalVE_AbreRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr); }, 1, 21, 7},
        {"abre con un RIF de 21",          programado,            [] { return FiscalVE_AbreRecibimientoNoFiscalMFD(std::string(21, '1').c_str(), nullptr, nullptr); }, -2, 21, 4},
        {"registra",                       reciboNoFiscalAbierto, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "50,00"); }, 1, 6, 0},
        {"el primer registro lo abre",     programado,            [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("3", "50"); }, 1, 6, 0},
        {"totalizador no programado",      reciboNoFiscalAbierto, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("04", "50,00"); }, -25, 21, 34},
        {"totalizador 31",                 reciboNoFiscalAbierto, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("31", "50,00"); }, 1, 21, 102},
        {"totalizador 0",                  reciboNoFiscalAbierto, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("00", "50,00"); }, 1, 21, 102},
        {"totalizador con letras",         reciboNoFiscalAbierto, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("tres", "50,00"); }, -2, 21, 98},
        {"totalizador de tres cifras",     reciboNoFiscalAbierto, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("003", "50,00"); }, 1, 6, 0},
        {"valor cero",                     reciboNoFiscalAbierto, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "0,00"); }, 1, 21, 70},
        {"valor vacío",                    reciboNoFiscalAbierto, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", ""); }, -2, 21, 4},
        {"registra tras el subtotal",      reciboNoFiscalTotalizado, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "1,00"); }, 1, 21, 170},
        {"registra con un cupón abierto",  [] { return programado() && abierto(); }, [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "1,00"); }, 1, 21, 7},
        {"registra con un vinculado",      vinculadoAbierto,      [] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "1,00"); }, 1, 21, 82},
        {"anula un registro",              dosRegistros,          [] { return FiscalVE_AnulaArticuloNoFiscalMFD("002"); }, 1, 6, 0},
        {"anula uno que no existe",        conRegistroNoFiscal,   [] { return FiscalVE_AnulaArticuloNoFiscalMFD("002"); }, 1, 21, 115},
        {"anula dos veces",                anulado,               [] { return FiscalVE_AnulaArticuloNoFiscalMFD("1"); }, 1, 21, 115},
        {"anula el número cero",           conRegistroNoFiscal,   [] { return FiscalVE_AnulaArticuloNoFiscalMFD("000"); }, 1, 21, 184},
        {"anula sin recibo",               nada,                  [] { return FiscalVE_AnulaArticuloNoFiscalMFD("001"); }, 1, 21, 96},
        {"anula tras el subtotal",         reciboNoFiscalTotalizado, [] { return FiscalVE_AnulaArticuloNoFiscalMFD("001"); }, 1, 21, 170},
        {"subtotal sin ajuste",            conRegistroNoFiscal,   [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("A", "%", "00,00", "00,00"); }, 1, 6, 0},
        {"recargo y descuento",            conRegistroNoFiscal,   [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("a", "$", "5,00", "10,00"); }, 1, 6, 0},
        {"solo recargo: el descuento no se lee", conRegistroNoFiscal, [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("I", "%", "10,00", "basura"); }, 1, 6, 0},
        {"descuento de todo",              conRegistroNoFiscal,   [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("D", "$", "0", "50,00"); }, 1, 21, 71},
        {"descuento de todo y recargo",    conRegistroNoFiscal,   [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("A", "$", "1,00", "50,00"); }, 1, 6, 0},
        {"clase X",                        conRegistroNoFiscal,   [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("X", "%", "0", "0"); }, -2, 21, 103},
        {"tipo #",                         conRegistroNoFiscal,   [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("A", "#", "0", "0"); }, -2, 21, 103},
        {"porcentaje de 100",              conRegistroNoFiscal,   [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("D", "%", "0", "100,00"); }, -2, 21, 103},
        {"valor con letras",               conRegistroNoFiscal,   [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("D", "%", "0", "cinco"); }, -2, 21, 98},
        {"subtotal sin registros vivos",   anulado,               [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("A", "%", "0", "0"); }, 1, 21, 35},
        {"subtotal dos veces",             reciboNoFiscalTotalizado, [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("A", "%", "0", "0"); }, 1, 21, 170},
        {"subtotal sin recibo",            nada,                  [] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("A", "%", "0", "0"); }, 1, 21, 96},
        {"cierra en efectivo",             reciboNoFiscalTotalizado, [] { return FiscalVE_CierraRecibimientoNoFiscalMFD("Gracias, vuelve siempre!"); }, 1, 6, 0},
        {"paga con tarjeta",               reciboNoFiscalTotalizado, [] { return FiscalVE_EfectuaFormaPago("Tarjeta", "60,00"); }, 1, 6, 0},
        {"paga antes del subtotal",        conRegistroNoFiscal,   [] { return FiscalVE_EfectuaFormaPago("Tarjeta", "60,00"); }, 1, 21, 23},
        {"cierra pagado en parte",         [] { return reciboNoFiscalTotalizado() && acepta(FiscalVE_EfectuaFormaPago("Tarjeta", "10,00")); },
                                           [] { return FiscalVE_CierraRecibimientoNoFiscalMFD(""); }, 1, 21, 64},
        {"cierra sin subtotal",            conRegistroNoFiscal,   [] { return FiscalVE_CierraRecibimientoNoFiscalMFD(""); }, 1, 21, 23},
        {"cierra sin recibo",              nada,                  [] { return FiscalVE_CierraRecibimientoNoFiscalMFD(""); }, 1, 21, 96},
        {"anula el abierto",               conRegistroNoFiscal,   [] { return FiscalVE_AnulaRecibimientoNoFiscalMFD("1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000"); }, 1, 6, 0},
        {"anula el último cerrado",        cerrado,               [] { return FiscalVE_AnulaRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr); }, 1, 6, 0},
        {"anula uno que no es el último",  [&] { return cerrado() && acepta(FiscalVE_LecturaX()); },
                                           [] { return FiscalVE_AnulaRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr); }, 1, 21, 26},
        {"anula dos veces",                [&] { return cerrado() && acepta(FiscalVE_AnulaRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr)); },
                                           [] { return FiscalVE_AnulaRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr); }, 1, 21, 27},
        {"anula sin recibo",               nada,                  [] { return FiscalVE_AnulaRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr); }, 1, 21, 26},
        {"anula con un informe abierto",   gerencialAbierto,      [] { return FiscalVE_AnulaRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr); }, 1, 21, 48},
        {"en una llamada",                 programado,            [] { return FiscalVE_RecibimientoNoFiscal("03", "35,00", "Efectivo"); }, 1, 6, 0},
        {"en una llamada, con tarjeta",    programado,            [] { return FiscalVE_RecibimientoNoFiscal("3", "35", "TARJETA"); }, 1, 6, 0},
        {"en una llamada, sin totalizador", programado,           [] { return FiscalVE_RecibimientoNoFiscal("04", "35,00", "Efectivo"); }, -25, 21, 34},
        {"en una llamada, sin forma",      programado,            [] { return FiscalVE_RecibimientoNoFiscal("03", "35,00", "Cheque"); }, -24, 21, 20},
        {"en una llamada, valor cero",     programado,            [] { return FiscalVE_RecibimientoNoFiscal("03", "0", "Efectivo"); }, 1, 21, 70},
        {"en una llamada, con otro abierto", reciboNoFiscalAbierto, [] { return FiscalVE_RecibimientoNoFiscal("03", "35,00", "Efectivo"); }, 1, 21, 33},
        {"en una llamada, con un cupón",   [] { return programado() && abierto(); }, [] { return FiscalVE_RecibimientoNoFiscal("03", "35,00", "Efectivo"); }, 1, 21, 7},
        {"una venta con él abierto",       reciboNoFiscalAbierto, [] { return FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr); }, 1, 21, 48},
        {"programación con él abierto",    reciboNoFiscalAbierto, [] { return FiscalVE_ProgramaAlicuota("12,00", 0); }, 1, 21, 48},
    });
    // clang-format on
}

// What the non-fiscal receipts leave in the day: the totalizers count the
// amounts registered and not voided, of the receipts closed and not voided.
TEST_F(EmuladorNoFiscal, LosTotalizadoresCuentanLoCerrado) {
    // The first receipt stays whole: 50,00 registered and closed.
    ASSERT_TRUE(reciboNoFiscalTotalizado());  // 50,00 on 03
    // An empty closing message is accepted.
    ASSERT_TRUE(acepta(FiscalVE_CierraRecibimientoNoFiscalMFD("")));
    // The second receipt, made in one call, puts 35,00 on totalizer 03, paid by card.
    ASSERT_TRUE(acepta(FiscalVE_RecibimientoNoFiscal("03", "35,00", "Tarjeta")));
    // No open call comes first: the first registration opens the third receipt.
    ASSERT_TRUE(acepta(FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "7,00")));
    ASSERT_TRUE(acepta(FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "8,00")));
    // "1" is taken as item 001. That voids the 7,00 and leaves 8,00 live.
    ASSERT_TRUE(acepta(FiscalVE_AnulaArticuloNoFiscalMFD("1")));
    // A discount of 1,00 brings the amount due to 7,00. The totalizer below still counts the
    // registered 8,00, not 7,00.
    ASSERT_TRUE(acepta(FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("D", "$", "0", "1,00")));
    // Paying 10,00 in cash on 7,00 due gives the 3,00 change checked below.
    ASSERT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "10,00")));
    ASSERT_TRUE(acepta(FiscalVE_CierraRecibimientoNoFiscalMFD("Gracias")));
    // The fourth receipt, 99,00, closes and is then voided as the last document, so it adds
    // nothing.
    ASSERT_TRUE(acepta(FiscalVE_RecibimientoNoFiscal("03", "99,00", "Efectivo")));
    ASSERT_TRUE(acepta(FiscalVE_AnulaRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr)));
    // A receipt opened with 98,00 and voided while still open, so it adds nothing either.
    ASSERT_TRUE(acepta(FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "98,00")));
    ASSERT_TRUE(acepta(FiscalVE_AnulaRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr)));
    // Records are 35 bytes each, so totalizer 03, the third, starts at byte 70. Its first 34 bytes
    // are a 16-byte name, a four-digit count (0003) and a 14-digit amount in cents (9300, that is
    // 93,00).
    const std::string registros = consulta(FiscalVE_VerificaRecibimientoNoFiscalMFD, 1077);
    // Totalizer 03: three registrations, 50,00 + 35,00 + 8,00.
    EXPECT_EQ(registros.substr(2 * 35, 34), "Recibos         000300000000009300");
    // Fifteen-byte slots. Slot 39 holds the same 93,00 as 14 digits in cents.
    const std::string parciales = consulta(FiscalVE_VerificaTotalizadoresParcialesMFD, 889);
    EXPECT_EQ(parciales.substr(39 * 15, 14), "00000000009300");
    // The change of the last one came out of the cash paid: 10,00 for 7,00.
    const std::string papel = leeArchivo(archivo("Papel.txt"));
    EXPECT_NE(papel.find("CAMBIO                                      3,00\n"), std::string::npos);
    // Voiding a closed receipt prints both this banner and a separate voiding document.
    EXPECT_NE(papel.find("*** RECIBO NO FISCAL ANULADO ***"), std::string::npos);
    EXPECT_NE(papel.find("ANULACI\xD3N RECIBO NO FISCAL"), std::string::npos);
}

// The first text opens the report, so its setup is nada. 618 characters are accepted and 619
// refused. A null text gives -2 with ST3 4, and an ESC byte is refused with 97. Another document
// already open is refused with 7, 48 or 82, depending on which document it is. Closing refuses
// with 101 when no report is open, including when a voucher is open.
TEST_F(EmuladorNoFiscal, InformeGerencial) {
    // clang-format off
    corre({
        {"imprime",                    nada,             [] { return FiscalVE_InformeGerencial(kMensaje); }, 1, 6, 0},
        {"sigue imprimiendo",          gerencialAbierto, [] { return FiscalVE_InformeGerencial("Segunda parte"); }, 1, 6, 0},
        {"618 caracteres",             nada,             [] { return FiscalVE_InformeGerencial(std::string(618, 'x').c_str()); }, 1, 6, 0},
        {"619 caracteres",             nada,             [] { return FiscalVE_InformeGerencial(std::string(619, 'x').c_str()); }, -2, 21, 4},
        {"vacío",                      nada,             [] { return FiscalVE_InformeGerencial(nullptr); }, -2, 21, 4},
        {"con un byte de control",     nada,             [] { return FiscalVE_InformeGerencial("a\x1B[0m"); }, -2, 21, 97},
        {"con un cupón abierto",       abierto,          [] { return FiscalVE_InformeGerencial(kMensaje); }, 1, 21, 7},
        {"con un recibo no fiscal",    reciboNoFiscalAbierto, [] { return FiscalVE_InformeGerencial(kMensaje); }, 1, 21, 48},
        {"con un vinculado",           vinculadoAbierto, [] { return FiscalVE_InformeGerencial(kMensaje); }, 1, 21, 82},
        {"cierra",                     gerencialAbierto, [] { return FiscalVE_CierraInformeGerencial(); }, 1, 6, 0},
        {"cierra sin informe",         nada,             [] { return FiscalVE_CierraInformeGerencial(); }, 1, 21, 101},
        {"cierra con un vinculado",    vinculadoAbierto, [] { return FiscalVE_CierraInformeGerencial(); }, 1, 21, 101},
        {"una venta con él abierto",   gerencialAbierto, [] { return FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0"); }, 1, 21, 48},
    });
    // clang-format on
}

// conFondo leaves 50,00 in cash: withdrawing 50,00 is accepted and 50,01 is refused with 148. The
// payment form allows 16 characters, and the value 12 integer digits. The 6,00 withdrawal after
// recibo matches what recibo leaves in cash.
TEST_F(EmuladorNoFiscal, FondoYRetiradaDeCaja) {
    const auto conFondo = [] { return acepta(FiscalVE_Provision("50,00", "Efectivo")); };
    // clang-format off
    corre({
        {"fondo en efectivo",          nada,       [] { return FiscalVE_Provision("50,00", "Efectivo"); }, 1, 6, 0},
        {"fondo en otra forma",        programado, [] { return FiscalVE_Provision("50,00", "tarjeta"); }, 1, 6, 0},
        {"fondo en forma no programada", nada,     [] { return FiscalVE_Provision("50,00", "Cheque"); }, -24, 21, 20},
        {"fondo de 17 caracteres",     nada,       [] { return FiscalVE_Provision("50,00", "Efectivo Efectivo"); }, -2, 21, 4},
        {"fondo cero",                 nada,       [] { return FiscalVE_Provision("0", "Efectivo"); }, 1, 21, 90},
        {"fondo máximo",               nada,       [] { return FiscalVE_Provision("999999999999,99", "Efectivo"); }, 1, 6, 0},
        {"fondo de trece cifras",      nada,       [] { return FiscalVE_Provision("1000000000000", "Efectivo"); }, -2, 21, 4},
        {"fondo con letras",           nada,       [] { return FiscalVE_Provision("cincuenta", "Efectivo"); }, -2, 21, 98},
        {"fondo con un cupón abierto", abierto,    [] { return FiscalVE_Provision("50,00", "Efectivo"); }, 1, 21, 7},
        {"retirada del fondo",         conFondo,   [] { return FiscalVE_Sangria("50,00"); }, 1, 6, 0},
        {"retirada de más",            conFondo,   [] { return FiscalVE_Sangria("50,01"); }, 1, 21, 148},
        {"retirada sin efectivo",      nada,       [] { return FiscalVE_Sangria("0,01"); }, 1, 21, 148},
        {"retirada de lo vendido",     [] { return recibo(); }, [] { return FiscalVE_Sangria("6,00"); }, 1, 6, 0},
        {"retirada cero",              conFondo,   [] { return FiscalVE_Sangria("0"); }, 1, 21, 90},
        {"retirada vacía",             conFondo,   [] { return FiscalVE_Sangria(nullptr); }, -2, 21, 4},
        {"retirada con un recibo no fiscal", reciboNoFiscalAbierto, [] { return FiscalVE_Sangria("1,00"); }, 1, 21, 48},
    });
    // clang-format on
}

// The cash in the drawer: what came in by sales, non-fiscal receipts and
// provisions, less what went out by credit notes and withdrawals.
TEST_F(EmuladorNoFiscal, ElEfectivoEnCaja) {
    // Programs the forms, Tarjeta among them, which the next provision needs.
    ASSERT_TRUE(programado());
    ASSERT_TRUE(acepta(FiscalVE_Provision("50,00", "Efectivo")));
    // Both provisions appear in FONDO DE CAJA (70,00), but only the 50,00 in cash counts toward
    // the cash in the drawer.
    ASSERT_TRUE(acepta(FiscalVE_Provision("20,00", "Tarjeta")));  // not cash
    ASSERT_TRUE(recibo());                                        // 6,00, paid 10,00 with 4,00 change
    // 35,00 in cash from a non-fiscal receipt.
    ASSERT_TRUE(acepta(FiscalVE_RecibimientoNoFiscal("03", "35,00", "Efectivo")));
    // A credit note whose 1,00 is paid out in cash, so it lowers the cash in the drawer.
    ASSERT_TRUE(acepta(
        FiscalVE_AbreNotaDeCredito("Nombre", "1FC1300001", "J-1", "01", "01", "24", "10", "00", "00", "000003")));
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0")));
    ASSERT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")));
    ASSERT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "1,00")));
    ASSERT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("")));
    // 50 + 6 + 35 - 1 = 90,00
    EXPECT_EQ(FiscalVE_Sangria("90,01"), 1);
    EXPECT_EQ(ultimoEstado().st3, 148);
    // 40,00 plus 50,00 empties the drawer exactly, so the cent after that is refused.
    ASSERT_TRUE(acepta(FiscalVE_Sangria("40,00")));
    ASSERT_TRUE(acepta(FiscalVE_Sangria("50,00")));
    EXPECT_EQ(FiscalVE_Sangria("0,01"), 1);
    EXPECT_EQ(ultimoEstado().st3, 148);
    // The serial X reading's text is read from Retorno.txt. It shows the 70,00 provided, the 90,00
    // withdrawn and 0,00 left in cash.
    ASSERT_TRUE(acepta(FiscalVE_LecturaXSerial()));
    const std::string x = leeArchivo(archivo("Retorno.txt"));
    EXPECT_NE(x.find("FONDO DE CAJA                              70,00\n"), std::string::npos);
    EXPECT_NE(x.find("RETIRADA DE CAJA                          -90,00\n"), std::string::npos);
    EXPECT_NE(x.find("EFECTIVO EN CAJA                            0,00\n"), std::string::npos);
}

// Every entry of the console's "Operaciones No Fiscales", with its default
// slots, on a printer programmed with the console's defaults (and totalizer
// 03, which the non-fiscal receipts name by default), after a sale made with
// the defaults and paid by card.
TEST_F(EmuladorNoFiscal, LosValoresPorDefectoDeLaConsola) {
    // Runs twice, once per voucher opener. nuevaImpresora starts each pass on an empty printer, so
    // the sale is again coupon 000001.
    for (const bool conCliente : {false, true}) {
        SCOPED_TRACE(conCliente ? "vinculado MFD" : "vinculado");
        nuevaImpresora();
        // Split for the same reason as the heading above: "\xE9f" would take the f into the
        // escape, since f is a hex digit.
        ASSERT_TRUE(acepta(FiscalVE_CrearTotalizadorSinIcms(1,
                                                            "Factura Tel\xE9"
                                                            "fono")));
        // Totalizer 03, the one the non-fiscal receipt rows below register on.
        ASSERT_TRUE(acepta(FiscalVE_CrearTotalizadorSinIcms(3, "Recibos")));
        ASSERT_TRUE(acepta(FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1")));
        ASSERT_TRUE(acepta(FiscalVE_AbreComprobanteDeVentaEx("10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000")));
        // The sale with the console's default item: one unit at 1,00.
        ASSERT_TRUE(
            acepta(FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00")));
        // A 5 % discount on the sale.
        ASSERT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "%", "05,00")));
        // The 10,00 paid by card is the amount the voucher below names, which is as much as the
        // payment allows.
        ASSERT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Tarjeta", "10,00")));
        ASSERT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("Gracias, vuelve siempre!")));

        // Both openers return int32_t, so the conditional picks the call and acepta judges
        // whichever ran.
        ASSERT_TRUE(acepta(conCliente
                               ? FiscalVE_AbreComprobanteNoFiscalVinculadoMFD(
                                     "Tarjeta", "10,00", "000001", "1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000")
                               : FiscalVE_AbreComprobanteNoFiscalVinculado("Tarjeta", "10,00", "000001")));
        EXPECT_TRUE(acepta(FiscalVE_ImprimeComprobanteNoFiscalVinculado(kMensaje)));
        EXPECT_TRUE(acepta(FiscalVE_CierraComprobanteNoFiscalVinculado()));
        EXPECT_TRUE(acepta(FiscalVE_ReimpresionNoFiscalVinculadoMFD()));
        EXPECT_TRUE(acepta(FiscalVE_SegundaViaNoFiscalVinculadoMFD()));

        // The console's non-fiscal receipt: two registrations of 50,00, item 001 voided, a
        // subtotal with no adjustment, closing, then a void of it as the last document.
        EXPECT_TRUE(acepta(FiscalVE_AbreRecibimientoNoFiscalMFD("1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000")));
        EXPECT_TRUE(acepta(FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "50,00")));
        EXPECT_TRUE(acepta(FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "50,00")));
        EXPECT_TRUE(acepta(FiscalVE_AnulaArticuloNoFiscalMFD("001")));
        EXPECT_TRUE(acepta(FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("A", "%", "00,00", "00,00")));
        EXPECT_TRUE(acepta(FiscalVE_CierraRecibimientoNoFiscalMFD("Gracias, vuelve siempre!")));
        EXPECT_TRUE(
            acepta(FiscalVE_AnulaRecibimientoNoFiscalMFD("1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000")));
        // The one-call receipt runs after the void, with no receipt left open.
        EXPECT_TRUE(acepta(FiscalVE_RecibimientoNoFiscal("03", "35,00", "Efectivo")));

        EXPECT_TRUE(acepta(FiscalVE_InformeGerencial(kMensaje)));
        EXPECT_TRUE(acepta(FiscalVE_CierraInformeGerencial()));
        EXPECT_TRUE(acepta(FiscalVE_Provision("50,00", "Efectivo")));
        EXPECT_TRUE(acepta(FiscalVE_Sangria("50,00")));
        // Every character here is one Windows-1252 byte, so a line's size is its width in columns:
        // no line of any of these documents exceeds 48.
        for (const std::string& l : lineasDe(leeArchivo(archivo("Papel.txt")))) EXPECT_LE(l.size(), 48u) << l;
    }
}

}  // namespace
}  // namespace prueba
