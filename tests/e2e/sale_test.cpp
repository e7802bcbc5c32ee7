// A sale run from the console's tree with its default samples, on the
// emulated printer.
#include "tests/e2e/e2e_fixture.h"

TEST_F(ConsolaEmulador, SellsAndClosesAReceiptWithTheTreesDefaults) {
    aceptado("FiscalVE_AbreComprobanteDeVentaEx(+)");
    aceptado("FiscalVE_VendeArticulo(+)");
    aceptado("FiscalVE_IniciaCierreCupon(+)");
    aceptado("FiscalVE_EfectuaFormaPago(+)");
    aceptado("FiscalVE_FinalizarCierreCupon(+)");
    EXPECT_EQ(control<QLabel>("stsBarPanel1")->text().left(9), "Versión: ");
    EXPECT_GT(control<QLabel>("stsBarPanel1")->text().trimmed().size(), 9);

    // The printer remembers: its counters answer in the return memo.
    aceptado("FiscalVE_NumeroCupon(-)");
    EXPECT_FALSE(memoRetorno().trimmed().isEmpty());
    EXPECT_TRUE(std::filesystem::exists(impresora / "Papel.txt"));
}

TEST_F(ConsolaEmulador, RefusalShowsNackAndItsReason) {
    // Paying with no receipt open is refused by the printer, not the console.
    clic("FiscalVE_EfectuaFormaPago(+)");
    ejecutar();
    EXPECT_TRUE(cajas.empty());
    EXPECT_TRUE(nack());
    EXPECT_FALSE(memoST3().isEmpty());
}
