// Fiscal reports: X and Z, readings of the fiscal memory.
#include "console/core/catalogue/command_table.h"

namespace {

// clang-format off
constexpr Ranura kLecturaMemoriaFiscalFecha[] = {
    {"Fecha Inicial (DD/MM/AAAA):", nullptr, "Ingrese la fecha inicial.", Reloj::FechaCorta},
    {"Fecha Final (DD/MM/AAAA):", nullptr, "Ingrese la fecha final.", Reloj::FechaCorta},
};

// Reduction numbers as four-digit text; the serial reading reuses these slots.
constexpr Ranura kLecturaMemoriaFiscalReduccion[] = {
    {"Reducción Inicial (9999):", "0001", "Ingrese la reducción inicial."},
    {"Reducción Final (9999):", "0005", "Ingrese la reducción final."},
};

// Both defaults follow the clock: the regional short date and long time at the moment of setup.
constexpr Ranura kReduccionZ[] = {
    {"Fecha (DD/MM/AAAA):", nullptr, "Ingrese la fecha.", Reloj::FechaCorta},
    {"Hora (HH:MM:SS):", nullptr, "Ingrese la hora.", Reloj::HoraLarga},
};

// LecturaMemoriaFiscalSerialFecha reuses the date slots of the plain reading. The Serial rows show
// an hourglass and then put the return file in memoRetorno. ReduccionZ asks the user before it
// does anything else.
constexpr Entrada kFilasReportes[] = {
    {"FiscalVE_LecturaX(-)", {}, LLAMA(LecturaX), {}},
    {"FiscalVE_LecturaXSerial(-)", {}, LLAMA(LecturaXSerial), {}, Variante::Serial},
    {"FiscalVE_LecturaMemoriaFiscalFecha(+)", kLecturaMemoriaFiscalFecha, LLAMA(LecturaMemoriaFiscalFecha), {T(1), T(2)}},
    {"FiscalVE_LecturaMemoriaFiscalReduccion(+)", kLecturaMemoriaFiscalReduccion, LLAMA(LecturaMemoriaFiscalReduccion), {T(1), T(2)}},
    {"FiscalVE_LecturaMemoriaFiscalSerialFecha(+)", kLecturaMemoriaFiscalFecha, LLAMA(LecturaMemoriaFiscalSerialFecha), {T(1), T(2)}, Variante::Serial},
    {"FiscalVE_LecturaMemoriaFiscalSerialReduccion(+)", kLecturaMemoriaFiscalReduccion, LLAMA(LecturaMemoriaFiscalSerialReduccion), {T(1), T(2)}, Variante::Serial},
    {"FiscalVE_ReduccionZ(+)", kReduccionZ, LLAMA(ReduccionZ), {T(1), T(2)}, Variante::ReduccionZ},
};
// clang-format on

}  // namespace

// comandos() places these rows third.
std::span<const Entrada> detail::filasInformes() {
    return kFilasReportes;
}
