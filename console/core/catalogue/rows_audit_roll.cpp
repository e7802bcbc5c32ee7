// The audit roll: download, conversion, printing.
#include "console/core/catalogue/command_table.h"

namespace {

// clang-format off
constexpr Ranura kDownloadMFD[] = {
    {"Nombre del archivo MFD:", "C:\\rolloauditoria.mfd", "Ingrese con el nombre del archivo para el download del rollo de auditoría."},
    {"Tipo del download:", "1", "Ingrese con el tipo del download (0=total o 1=fecha o 2=cupones)."},
    {"Dato inicial:", nullptr, "Ingrese con el dato inicial.", Reloj::FechaCorta},
    {"Dato final:", nullptr, "Ingrese con el dato final.", Reloj::FechaCorta},
    {"Numero del usuário:", "1", "Ingrese con el numero del usuario."},
};

// Slots 5 and 6 have no fixed text. textoPorDefecto fills them with the regional short date at the
// moment the entry is set up.
constexpr Ranura kFormatoDatosMFD[] = {
    {"Nombre del archivo MFD:", "C:\\rolloauditoria.mfd", "Ingrese con el nombre del archivo con la origem MFD."},
    {"Nombre del archivo TXT:", "C:\\rolloauditoria.txt", "Ingrese con el nombre del archivo TXT."},
    {"Formato de los datos:", "0", "Ingrese con el formato de los tados (0=TXT o 1=RTF o 2=MDB)"},
    {"Tipo del download:", "1", "Ingrese con el tipo del download (0=total o 1=fecha o 2=cupones)."},
    {"Dato inicial:", nullptr, "Ingrese con el dato inicial.", Reloj::FechaCorta},
    {"Dato final:", nullptr, "Ingrese con el dato final.", Reloj::FechaCorta},
    {"Numero del usuário:", "1", "Ingrese con el numero del usuario."},
};

// These dates are six digits (day, month and two-digit year) from the clock, unlike the regional
// dates of the download rows, as the help text asks for "DDMMAA".
constexpr Ranura kImpresionCintaDetalle[] = {
    {"Tipo de la impresión:", "1", "Ingrese con el tipo de la impresión (0=total o 1=fecha o 2=cupones)."},
    {"Dato inicial:", nullptr, "Ingrese con el dato inicial (fecha \"DDMMAA\" o COO \"999999\").", Reloj::DDMMAA},
    {"Dato final:", nullptr, "Ingrese con el dato final (fecha \"DDMMAA\" o COO \"999999\").", Reloj::DDMMAA},
    {"Numero del usuário:", "1", "Ingrese con el numero del usuario."},
};

// Every slot goes to the library as text, even numeric ones such as the type. Each T(k) list must
// match its function's parameters in number and kind, and k must not exceed the row's slot count,
// or the row does not compile. None of these rows has a buffer or status argument, so each is a
// Simple call.
constexpr Entrada kFilasCinta[] = {
    {"FiscalVE_DownloadMFD(+)", kDownloadMFD, LLAMA(DownloadMFD), {T(1), T(2), T(3), T(4), T(5)}},
    {"FiscalVE_FormatoDatosMFD(+)", kFormatoDatosMFD, LLAMA(FormatoDatosMFD), {T(1), T(2), T(3), T(4), T(5), T(6), T(7)}},
    {"FiscalVE_ImpresionCintaDetalle(+)", kImpresionCintaDetalle, LLAMA(ImpresionCintaDetalle), {T(1), T(2), T(3), T(4)}},
};
// clang-format on

}  // namespace

// Returns the rows in tree order, as comandos() joins them.
std::span<const Entrada> detail::filasRolloAuditoria() {
    return kFilasCinta;
}
