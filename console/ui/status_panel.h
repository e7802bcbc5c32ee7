// Paints the printer's answer to the last accepted command: the ACK/NACK
// indicator, the lit bits of ST1 and ST2 and the words of ST3.
#pragma once

#include <array>
#include <cstdint>

class QLabel;
class QPlainTextEdit;

struct PanelEstado {
    QLabel* lblACK = nullptr;
    QLabel* lblNACK = nullptr;
    std::array<QLabel*, 8> st1{};  // indexed by bit: st1[7] is lblSt1Bit7
    std::array<QLabel*, 8> st2{};
    QPlainTextEdit* memoST3 = nullptr;
};

// Always answers true; the cycle stores it in bEstadoOk.
bool AnalizaEstado(const PanelEstado& panel, int32_t ack, int32_t st1, int32_t st2, int32_t st3);
