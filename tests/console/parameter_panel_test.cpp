// The eleven slots: the three routines and the set-up invariants.
#include "console/ui/colores.h"
#include "console/ui/entry_setup.h"
#include "tests/console/console_fixture.h"

namespace {

// Checks that each slot's label and entry are enabled together, and returns the entries' states
// from slot 1 to kRanuras.
std::vector<bool> habilitados(const Parametros& p) {
    std::vector<bool> r;
    for (int k = 0; k < kRanuras; ++k) {
        EXPECT_EQ(p.lbl[k]->isEnabled(), p.txt[k]->isEnabled()) << "slot " << k + 1;
        r.push_back(p.txt[k]->isEnabled());
    }
    return r;
}

// Expected states with the first m slots enabled and the rest disabled.
std::vector<bool> primeros(int m) {
    std::vector<bool> r(kRanuras, false);
    for (int k = 0; k < m; ++k) r[k] = true;
    return r;
}

}  // namespace

TEST_F(ConsolaTest, PanelStartsNeutralAndEnabled) {
    // At start every slot is enabled, empty and has no hint. The label is "Parámetro" followed by
    // its number padded to two digits, 01 to 11.
    EXPECT_EQ(habilitados(w->parametros), std::vector<bool>(kRanuras, true));
    for (int slot = 1; slot <= kRanuras; ++slot) {
        EXPECT_EQ(lbl(slot)->text(), QStringLiteral("Parámetro %1").arg(slot, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(txt(slot)->text().isEmpty());
        EXPECT_TRUE(txt(slot)->toolTip().isEmpty());
    }
}

TEST_F(ConsolaTest, EnableAndDisableCountFromTheLastSlot) {
    const Parametros& p = w->parametros;
    // The counts 0, 12 and -1 are out of range. Enable and disable then leave all eleven slots as
    // they were.
    for (int fuera : {0, 12, -1}) {
        HabilitaParametros(p, fuera);
        DeshabilitaParametros(p, fuera);
        EXPECT_EQ(habilitados(p), std::vector<bool>(kRanuras, true)) << fuera;
    }
    DeshabilitaParametros(p, 11);
    EXPECT_EQ(habilitados(p), std::vector<bool>(kRanuras, false));
    // Counts are taken from the last slot backwards, so enabling one slot after disabling all
    // enables only slot 11 (index 10).
    HabilitaParametros(p, 1);
    auto esperado = std::vector<bool>(kRanuras, false);
    esperado[10] = true;
    EXPECT_EQ(habilitados(p), esperado);
    HabilitaParametros(p, 11);
    // Enabling all slots and then disabling 2 turns off slots 10 and 11, leaving the first nine.
    DeshabilitaParametros(p, 2);
    EXPECT_EQ(habilitados(p), primeros(9));
}

TEST_F(ConsolaTest, PlusEntrySetsUpItsSlotsAndResetsTheRest) {
    const struct {
        const char* nodo;
        int m;
    } casos[] = {{"FiscalVE_ProgramaAlicuota(+)", 2}, {"FiscalVE_ActivaDesactivaVentaUnaLineaMFD(+)", 1}};
    for (const auto& caso : casos) {
        clic(QString::fromUtf8(caso.nodo));
        EXPECT_EQ(habilitados(w->parametros), primeros(caso.m));
        for (int slot = 1; slot <= kRanuras; ++slot) {
            const bool usado = slot <= caso.m;
            // Slots the entry uses get a sky-blue background and a default value. The unused ones
            // go back to the window color, empty text and the generic label.
            EXPECT_EQ(colorFondo(txt(slot)), usado ? clSkyBlue : clWindow()) << slot;
            EXPECT_EQ(txt(slot)->text().isEmpty(), !usado) << slot;
            if (!usado) {
                EXPECT_EQ(lbl(slot)->text(), QStringLiteral("Parámetro %1").arg(slot, 2, 10, QLatin1Char('0')));
            }
        }
    }
    clic("FiscalVE_ProgramaAlicuota(+)");
    EXPECT_EQ(lbl(1)->text(), "Valor Alícuota:");
    EXPECT_EQ(lbl(2)->text(), "Incluso de IVA:");
    EXPECT_EQ(txt(2)->text(), "0");
    EXPECT_EQ(txt(1)->toolTip(), "Ingrese el valor de alícuota.");
    EXPECT_EQ(txt(2)->toolTip(), "Ingrese 0 para IVA no incluso o 1 para IVA incluso.");
    // Typed text goes back to the default on a new click of the same entry.
    txt(1)->setText("8,00");
    clic("FiscalVE_ProgramaAlicuota(+)");
    // Clicking the same entry again puts the default 12,00 back over the typed 8,00.
    EXPECT_EQ(txt(1)->text(), "12,00");
}

TEST_F(ConsolaTest, MinusEntryDisablesAllAndKeepsTheHints) {
    clic("FiscalVE_ProgramaFormaPagoMFD(+)");
    // A minus entry after a plus entry disables every slot and resets labels, text and background.
    // The hints set by the plus entry remain, and slot 3 had none.
    clic("FiscalVE_GranTotal(-)");
    EXPECT_EQ(habilitados(w->parametros), primeros(0));
    for (int slot = 1; slot <= kRanuras; ++slot) {
        EXPECT_EQ(lbl(slot)->text(), QStringLiteral("Parámetro %1").arg(slot, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(txt(slot)->text().isEmpty());
        EXPECT_EQ(colorFondo(txt(slot)), clWindow());
    }
    EXPECT_EQ(txt(1)->toolTip(), "Ingrese la descripción de la forma de pago.");
    EXPECT_EQ(txt(2)->toolTip(), "Ingrese 1 para habilitar comprobante de crédito/débito o 0 para inhabilitar.");
    EXPECT_TRUE(txt(3)->toolTip().isEmpty());
}
