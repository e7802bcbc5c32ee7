// A whole business day through the C API, as a point-of-sale program runs
// it: programming, three sale receipts (one voided), a credit note, a linked
// voucher, a non-fiscal receipt, a provision and a withdrawal, the X reading
// printed and serial, the Z report, the fiscal memory read by date and by Z
// number, and the audit roll downloaded and converted to TXT, whose lines are
// those the printer printed that day.
#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorDia = ImpresoraDePrueba;

// A line of 48 columns: text on the left, amount on the right.
std::string fila(const std::string& izquierda, const std::string& derecha) {
    return izquierda + std::string(48 - izquierda.size() - derecha.size(), ' ') + derecha;
}

bool contiene(const std::vector<std::string>& lineas, const std::string& linea) {
    return std::find(lineas.begin(), lineas.end(), linea) != lineas.end();
}

TEST_F(EmuladorDia, UnDiaCompletoPorLaApiC) {
    ASSERT_EQ(relojAlMediodia(0), 1);
    const std::string hoy = fechaImpresora();

    ASSERT_TRUE(acepta(FiscalVE_ProgramaAlicuota("16,00", 0)));
    ASSERT_TRUE(acepta(FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1")));
    ASSERT_TRUE(acepta(FiscalVE_CrearTotalizadorSinIcms(3, "Recibos")));
    ASSERT_TRUE(acepta(FiscalVE_CrearInformeGerencialMFD("02", "Resumen de Ventas")));

    // COO 1: 10,00 plus 16 % by card.
    ASSERT_TRUE(acepta(FiscalVE_AbreComprobanteDeVentaEx("J-12345678-9", "Comercial Prueba", "Av. Principal 1")));
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("7591", "Harina", "01", "I", "1", 2, "10,00", "", "")));
    ASSERT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")));
    ASSERT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Tarjeta", "11,60")));
    ASSERT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("Gracias")));
    // COO 2: voided while open.
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("2", "Leche", "II", "I", "1", 2, "5,00", "", "")));
    ASSERT_TRUE(acepta(FiscalVE_AnulaCupon()));
    // COO 3: 2 x 2,50 exempt, 10,00 in cash.
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("3", "Pan", "II", "I", "2", 2, "2,50", "", "")));
    ASSERT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")));
    ASSERT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "10,00")));
    ASSERT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("")));
    // COO 4: a credit note for one bread of COO 3.
    ASSERT_TRUE(acepta(FiscalVE_AbreNotaDeCredito("Nombre Apellido", "1FC1300001", "10.123.154-98",
                                                  hoy.substr(0, 2).c_str(), hoy.substr(3, 2).c_str(),
                                                  hoy.substr(8, 2).c_str(), "12", "00", "00", "000003")));
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("3", "Pan", "II", "I", "1", 2, "2,50", "", "")));
    ASSERT_TRUE(acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")));
    ASSERT_TRUE(acepta(FiscalVE_EfectuaFormaPago("Efectivo", "2,50")));
    ASSERT_TRUE(acepta(FiscalVE_FinalizarCierreCupon("")));
    // COO 5: the card's voucher for COO 1.
    ASSERT_TRUE(acepta(FiscalVE_AbreComprobanteNoFiscalVinculado("Tarjeta", "11,60", "000001")));
    ASSERT_TRUE(acepta(FiscalVE_ImprimeComprobanteNoFiscalVinculado("Firma: ____________\r\n")));
    ASSERT_TRUE(acepta(FiscalVE_CierraComprobanteNoFiscalVinculado()));
    // COO 6, 7, 8: a non-fiscal receipt, a provision, a withdrawal.
    ASSERT_TRUE(acepta(FiscalVE_RecibimientoNoFiscal("03", "35,00", "Efectivo")));
    ASSERT_TRUE(acepta(FiscalVE_Provision("50,00", "Efectivo")));
    ASSERT_TRUE(acepta(FiscalVE_Sangria("50,00")));

    // COO 9: the X reading; then the same figures in Retorno.txt.
    ASSERT_TRUE(acepta(FiscalVE_LecturaX()));
    ASSERT_TRUE(acepta(FiscalVE_LecturaXSerial()));
    const std::vector<std::string> x = lineasDe(leeArchivo(archivo("Retorno.txt")));
    for (const std::string& linea : {
             fila("VENTA BRUTA", "21,60"),
             fila("CANCELAMIENTOS", "-5,00"),
             fila("VENTA NETA", "16,60"),
             fila("BI T01 (16,00%)", "10,00"),
             fila("IVA T01 (16,00%)", "1,60"),
             fila("EXENTO (E)", "5,00"),
             fila("FACTURAS", "3"),
             fila("FACTURAS ANULADAS", "1"),
             fila("NOTAS DE CR\xC9"
                  "DITO",
                  "1"),
             fila("TOTAL NOTAS DE CR\xC9"
                  "DITO",
                  "2,50"),
             fila("Efectivo", "5,00"),
             fila("Tarjeta", "11,60"),
             fila("NO FISCAL", "35,00"),
             fila("03 Recibos (1)", "35,00"),
             fila("FONDO DE CAJA", "50,00"),
             fila("RETIRADA DE CAJA", "-50,00"),
             fila("EFECTIVO EN CAJA", "37,50"),
             fila("GRAN TOTAL", "16,60"),
         })
        EXPECT_TRUE(contiene(x, linea)) << linea;

    // COO 10: the Z report and its record in the fiscal memory.
    ASSERT_TRUE(acepta(FiscalVE_ReduccionZ(hoy.c_str(), nullptr)));
    const std::string z = consulta(FiscalVE_DatosUltimaReduccion, 665);
    EXPECT_EQ(z.substr(0, 10), "0001000010");
    EXPECT_EQ(z.substr(28, 18), "000000000000001660");
    EXPECT_EQ(z.substr(46, 4 * 14),
              "00000000002160"
              "00000000000500"
              "00000000000000"
              "00000000000000");
    EXPECT_EQ(z.substr(592, 6 + 4 + 6),
              "000003"
              "0001"
              "000001");  // last receipt, voided, last credit note
    EXPECT_EQ(z.substr(608, 28),
              "00000000000250"
              "00000000003500");
    EXPECT_EQ(consulta(FiscalVE_VentaBruta, 18), std::string(18, '0'));

    // The fiscal memory, by date and by Z number, printed and serial.
    ASSERT_TRUE(acepta(FiscalVE_LecturaMemoriaFiscalFecha(hoy.c_str(), hoy.c_str())));
    ASSERT_TRUE(acepta(FiscalVE_LecturaMemoriaFiscalReduccion("0001", "0005")));
    ASSERT_TRUE(acepta(FiscalVE_LecturaMemoriaFiscalSerialFecha(hoy.c_str(), hoy.c_str())));
    const std::vector<std::string> porFecha = lineasDe(leeArchivo(archivo("Retorno.txt")));
    ASSERT_TRUE(acepta(FiscalVE_LecturaMemoriaFiscalSerialReduccion("0001", "0005")));
    const std::vector<std::string> porNumero = lineasDe(leeArchivo(archivo("Retorno.txt")));
    for (const auto* lectura : {&porFecha, &porNumero}) {
        EXPECT_TRUE(contiene(*lectura, fila("VENTA NETA", "16,60")));
        EXPECT_TRUE(contiene(*lectura, fila("IVA", "1,60")));
        EXPECT_TRUE(contiene(*lectura, fila("REPORTES Z", "1")));
    }
    EXPECT_EQ(std::count_if(porNumero.begin(), porNumero.end(),
                            [](const std::string& l) { return l.starts_with("Z: 0001"); }),
              1);

    // The roll of the day, downloaded and converted: the lines of the paper.
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD("C:\\rolloauditoria.mfd", "1", hoy.c_str(), hoy.c_str(), "1")));
    ASSERT_TRUE(acepta(FiscalVE_FormatoDatosMFD("C:\\rolloauditoria.mfd", "C:\\rolloauditoria.txt", "0", "1",
                                                hoy.c_str(), hoy.c_str(), "1")));
    const std::vector<std::string> papel = lineasDe(leeArchivo(archivo("Papel.txt")));
    const std::vector<std::string> txt = lineasDe(leeArchivo(archivo("rolloauditoria.txt")));
    ASSERT_GT(txt.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(txt.begin() + 7, txt.end() - 2), papel);
    for (const char* titulo : {"FACTURA", "*** FACTURA ANULADA ***",
                               "NOTA DE CR\xC9"
                               "DITO",
                               "COMPROBANTE DE CR\xC9"
                               "DITO O D\xC9"
                               "BITO",
                               "RECIBO NO FISCAL", "FONDO DE CAJA", "RETIRADA DE CAJA", "LECTURA X", "REPORTE Z",
                               "LECTURA DE MEMORIA FISCAL"})
        EXPECT_TRUE(std::any_of(txt.begin(), txt.end(), [&](const std::string& l) {
            return l.find_first_not_of(' ') != std::string::npos && l.substr(l.find_first_not_of(' ')) == titulo;
        })) << titulo;

    // The day is closed: a sale now waits for tomorrow.
    EXPECT_EQ(FiscalVE_VendeArticulo("1", "Pan", "II", "I", "1", 2, "1,00", "", ""), 1);
    EXPECT_EQ(ultimoEstado().st3, 63);
}

}  // namespace
}  // namespace prueba
