/*
 * AnalizaEstado first returns all 16 bit labels of st1 and st2 to the window-text colour and
 * disables them. It then colours the ACK and NACK labels by whether ack is 6, and lights the set
 * bits of each byte in red. ST3 is shown as text when textoSt3 has one. It returns true on every
 * path.
 */
#include "console/ui/status_panel.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "console/core/call/status_texts.h"
#include "console/ui/colores.h"

namespace {

// The ACK control byte.
constexpr int32_t kAck = 6;

// Successive subtraction, as the printer's documentation decodes the byte: a
// value above 255 lights every label, a negative one none.
void pintarByte(const std::array<QLabel*, 8>& bits, int32_t valor) {
    // For valor 5: bit 2 (peso 4) lights and leaves resto 1, then bit 0 lights.
    int32_t resto = valor;
    for (int bit = 7; bit >= 0; --bit) {
        const int32_t peso = 1 << bit;
        if (resto >= peso) {
            resto -= peso;
            bits[bit]->setEnabled(true);
            fijarColorFuente(bits[bit], clRed);
        }
    }
}

}  // namespace

bool AnalizaEstado(const PanelEstado& panel, int32_t ack, int32_t st1, int32_t st2, int32_t st3) {
    for (const auto* byte : {&panel.st1, &panel.st2})
        for (int bit = 7; bit >= 0; --bit) fijarColorFuente((*byte)[bit], clWindowText());
    for (const auto* byte : {&panel.st1, &panel.st2})
        for (int bit = 7; bit >= 0; --bit) (*byte)[bit]->setEnabled(false);

    if (ack == kAck) {
        fijarColorFuente(panel.lblACK, clWhite);
        fijarColorFondo(panel.lblACK, clGreen);
        fijarColorFuente(panel.lblNACK, clGray);
    } else {
        fijarColorFuente(panel.lblACK, clGray);
        fijarColorFondo(panel.lblNACK, clRed);
        fijarColorFuente(panel.lblNACK, clWhite);
    }

    pintarByte(panel.st1, st1);
    pintarByte(panel.st2, st2);

    // When textoSt3 gives no text, the memo keeps what it showed before.
    if (const auto texto = textoSt3(st3)) panel.memoST3->setPlainText(*texto);
    return true;
}
