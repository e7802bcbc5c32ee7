// The status panel as AnalizaEstado paints it after an accepted command.
#include "console/ui/colores.h"
#include "tests/console/console_fixture.h"

namespace {

// Bits lit (enabled, red) of one byte's labels, 7 down to 0, as "10000001".
std::string encendidos(QWidget* w, const char* byte) {
    std::string r;
    for (int bit = 7; bit >= 0; --bit) {
        auto* l = w->findChild<QLabel*>(QStringLiteral("lblSt%1Bit%2").arg(byte).arg(bit));
        const bool encendido = l->isEnabled();
        EXPECT_EQ(colorFuente(l), encendido ? clRed : clWindowText()) << byte << " bit " << bit;
        r += encendido ? '1' : '0';
    }
    return r;
}

}  // namespace

TEST_F(ConsolaTest, StatusPanelDecodesAckAndBytesBySuccessiveSubtraction) {
    const struct {
        std::array<int32_t, 4> estado;
        const char* st1;
        const char* st2;
        const char* st3;
    } casos[] = {
        {{6, 0, 0, 0}, "00000000", "00000000", ""},
        {{6, 255, 0, 1}, "11111111", "00000000", "COMANDO INVÁLIDO"},
        {{21, 129, 128, 103}, "10000001", "10000000", "PARÁMETRO DE INCREMENTO O DESCUENTO NO VÁLIDO"},
        {{0, 256, 1000, 113}, "11111111", "11111111", "PARÁMETRO DE INCREMENTO O DESCUENTO NO VÁLIDO"},
        {{6, -1, -128, 216}, "00000000", "00000000", ""},
        {{6, 3, 64, 218}, "00000011", "01000000", "ANULACIÓN DE INCREMENTO/DESCUENTO NO PERMITIDO"},
        {{6, 0, 0, 219}, "00000000", "00000000", ""},
        {{6, 0, 0, -1}, "00000000", "00000000", ""},
    };
    auto* ack = control<QLabel>("lblACK");
    auto* nack = control<QLabel>("lblNACK");
    for (const auto& caso : casos) {
        g->estado = caso.estado;
        clicYEjecutar("FiscalVE_LecturaX(-)");
        SCOPED_TRACE(caso.estado[0]);
        // The state counts as read whatever the first value is, including 0 and 21.
        EXPECT_TRUE(w->valores.bEstadoOk);
        EXPECT_EQ(encendidos(w.get(), "1"), caso.st1);
        EXPECT_EQ(encendidos(w.get(), "2"), caso.st2);
        EXPECT_EQ(memoST3(), QString::fromUtf8(caso.st3));
        // Only 6 lights ACK in green; any other first value, here 21 or 0, lights NACK in red.
        if (caso.estado[0] == 6) {
            EXPECT_EQ(colorFondo(ack), clGreen);
            EXPECT_EQ(colorFuente(ack), clWhite);
            EXPECT_EQ(colorFuente(nack), clGray);
            EXPECT_EQ(colorFondo(nack), clWhite);
        } else {
            EXPECT_EQ(colorFondo(nack), clRed);
            EXPECT_EQ(colorFuente(nack), clWhite);
            EXPECT_EQ(colorFuente(ack), clGray);
            EXPECT_EQ(colorFondo(ack), clWhite);
        }
    }
    // St2 bit 7 carries the same text as St1 bit 0.
    EXPECT_EQ(control<QLabel>("lblSt2Bit7")->text(), control<QLabel>("lblSt1Bit0")->text());
    EXPECT_EQ(control<QLabel>("lblSt2Bit7")->text(), "Algún parámetro de comando no es válido.");
}
