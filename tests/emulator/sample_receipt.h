// A receipt every process of the tests can run through the C API: the test
// programs and the helper program that stands for a second point of sale.
#pragma once

#include <cstdint>

#include "library/FiscalVE32.h"

namespace prueba {

struct Estado {
    int32_t ack = -1, st1 = -1, st2 = -1, st3 = -1;
};

inline Estado ultimoEstado() {
    Estado e;
    FiscalVE_RetornoImpresoraMFD(&e.ack, &e.st1, &e.st2, &e.st3);
    return e;
}

// One command that the printer must accept.
inline bool acepta(int32_t retorno) {
    return retorno == 1 && ultimoEstado().ack == 6;
}

// Two untaxed items (1,00 and 2 x 2,50) paid with 10,00 in cash: 6,00 in all.
inline constexpr int64_t kTotalRecibo = 600;

inline bool recibo() {
    return acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr)) &&
           acepta(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0")) &&
           acepta(FiscalVE_VendeArticulo("2", "Leche", "II", "I", "2", 2, "2,50", "%", "0")) &&
           acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")) &&
           acepta(FiscalVE_EfectuaFormaPago("Efectivo", "10,00")) && acepta(FiscalVE_FinalizarCierreCupon("Gracias"));
}

}  // namespace prueba
