// A whole business day run from the console's tree on the emulated printer:
// the operator clicks entries, edits a slot now and then, and presses
// Ejecutar; the printer sells, reports, closes the day and hands over its
// audit roll.
#include <QFile>
#include <QLocale>
#include <fstream>
#include <sstream>

#include "tests/e2e/e2e_fixture.h"

namespace {

std::vector<std::string> lineas(const std::filesystem::path& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    std::vector<std::string> r;
    for (std::string l; std::getline(f, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        r.push_back(l);
    }
    return r;
}

}  // namespace

TEST_F(ConsolaEmulador, AWholeBusinessDayFromTheTree) {
    // Dates as day/month/year settings write them, which the printer reads.
    w->reloj.regional = [] { return QLocale(QLocale::English, QLocale::UnitedKingdom); };

    // Programming: a tax rate, a card that allows vouchers, totalizer 03, a report.
    aceptado("FiscalVE_ProgramaAlicuota(+)");
    aceptado("FiscalVE_ProgramaFormaPagoMFD(+)");
    aceptado("FiscalVE_CrearTotalizadorSinIcms(+)", [this] {
        txt(1)->setText("03");
        txt(2)->setText("Recibos");
    });
    aceptado("FiscalVE_CrearInformeGerencialMFD(+)");

    // Receipt 000001, paid by card, and its linked voucher.
    aceptado("FiscalVE_AbreComprobanteDeVentaEx(+)");
    aceptado("FiscalVE_VendeArticulo(+)");
    aceptado("FiscalVE_IniciaCierreCupon(+)");
    aceptado("FiscalVE_EfectuaFormaPago(+)", [this] { txt(1)->setText("Tarjeta"); });
    aceptado("FiscalVE_FinalizarCierreCupon(+)");
    aceptado("FiscalVE_AbreComprobanteNoFiscalVinculado(+)");
    aceptado("FiscalVE_ImprimeComprobanteNoFiscalVinculado(+)");
    aceptado("FiscalVE_CierraComprobanteNoFiscalVinculado(-)");

    // A receipt voided while open, then one opened by its first item and
    // closed with a bar code.
    aceptado("FiscalVE_AbreComprobanteDeVentaEx(+)");
    aceptado("FiscalVE_VendeArticulo(+)");
    aceptado("FiscalVE_AnulaCupon(-)");
    aceptado("FiscalVE_VendeArticulo(+)");
    aceptado("FiscalVE_IniciaCierreCupon(+)");
    aceptado("FiscalVE_EfectuaFormaPago(+)");
    aceptado("FiscalVE_FinalizaCierreCuponCodigoBarrasMFD(+)");

    // A credit note against receipt 000001.
    aceptado("FiscalVE_AbreNotaDeCredito(+)");
    aceptado("FiscalVE_VendeArticulo(+)");
    aceptado("FiscalVE_IniciaCierreCupon(+)", [this] { txt(3)->setText("00,00"); });
    aceptado("FiscalVE_EfectuaFormaPago(+)");
    aceptado("FiscalVE_FinalizarCierreCupon(+)");

    // Non-fiscal: a receipt in one call, cash in and out, a managerial report.
    aceptado("FiscalVE_RecibimientoNoFiscal(+)");
    aceptado("FiscalVE_Provision(+)");
    aceptado("FiscalVE_Sangria(+)");
    aceptado("FiscalVE_InformeGerencial(+)");
    aceptado("FiscalVE_CierraInformeGerencial(-)");

    // The X reading, printed and serial: the serial one lands in the memo.
    aceptado("FiscalVE_LecturaX(-)");
    aceptado("FiscalVE_LecturaXSerial(-)");
    EXPECT_TRUE(memoRetorno().contains("LECTURA X")) << memoRetorno().toStdString();
    EXPECT_TRUE(w->cmdRetorno->isEnabled());
    aceptado("FiscalVE_SubTotal(-)");
    EXPECT_FALSE(w->cmdRetorno->isEnabled());

    // The Z report, asked first; after it the day is closed to new sales.
    aceptado("FiscalVE_ReduccionZ(+)");
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].texto, "¿Está seguro de que desea ejecutar el Reporte Z?");
    clic("FiscalVE_AbreComprobanteDeVentaEx(+)");
    ejecutar();
    EXPECT_TRUE(nack());
    EXPECT_EQ(memoST3(), "BLOQUEO POR RZ");
    aceptado("FiscalVE_NumeroReducciones(-)");
    EXPECT_EQ(memoRetorno().trimmed().toInt(), 1) << memoRetorno().toStdString();

    // The fiscal memory, read by today's date and by Z numbers 1 to 5.
    aceptado("FiscalVE_LecturaMemoriaFiscalFecha(+)");
    aceptado("FiscalVE_LecturaMemoriaFiscalReduccion(+)");
    aceptado("FiscalVE_LecturaMemoriaFiscalSerialFecha(+)");
    EXPECT_TRUE(memoRetorno().contains("Z: 0001")) << memoRetorno().toStdString();

    // Today's audit roll, downloaded and turned into text: its lines are the
    // paper's.
    aceptado("FiscalVE_DownloadMFD(+)");
    aceptado("FiscalVE_FormatoDatosMFD(+)");
    const auto papel = lineas(impresora / "Papel.txt");
    const auto texto = lineas(impresora / "rolloauditoria.txt");
    ASSERT_GT(texto.size(), 10u);
    const auto primera = std::find(texto.begin(), texto.end(), std::string(48, '=')) + 1;
    const auto ultima = std::find(primera, texto.end(), std::string(48, '='));
    EXPECT_EQ(std::vector<std::string>(primera, ultima), papel);
    EXPECT_TRUE(std::filesystem::exists(impresora / "rolloauditoria.mfd"));
}
