// Non-fiscal documents: linked vouchers, non-fiscal receipts, managerial reports, cash in and out.
#include "console/core/catalogue/command_table.h"

namespace {

// clang-format off
constexpr Ranura kAbreComprobanteNoFiscalVinculado[] = {
    {"Forma de Pago:", "Tarjeta", "Ingrese con la descripción de la forma de pago utilizada en el último comprobante de venta."},
    {"Valor de la Forma de Pago:", "10,00", "Ingrese con el valor de la forma de pago utilzada."},
    {"Número del Comprobante de Venta:", "000001", "Ingrese con el número del comprobante de venta."},
};

// This row's first three slots repeat the previous row's, followed by the client's RIF, name and
// address.
constexpr Ranura kAbreComprobanteNoFiscalVinculadoMFD[] = {
    {"Forma de Pago:", "Tarjeta", "Ingrese con la descripción de la forma de pago utilizada en el último comprobante de venta."},
    {"Valor de la Forma de Pago:", "10,00", "Ingrese con el valor de la forma de pago utilzada."},
    {"Número del Comprobante de Venta:", "000001", "Ingrese con el número del comprobante de venta."},
    {"RIF de Cliente:", "1.111.111-1", "Ingrese con el RIF del cliente."},
    {"Nombre del Cliente:", "Nombre Apellido", "Ingrese con el nombre del cliente."},
    {"Dirección del Cliente:", "R. Sin Fin, 1000", "Ingrese con la dirección del cliente."},
};

// The default message ends in "\r\n", so the text handed over already carries a line break.
constexpr Ranura kImprimeComprobanteNoFiscalVinculado[] = {
    {"Mensaje:", "Escriba el mensaje que quieres imprimir aquí!\r\n", "Ingrese con el mensaje hasta 618 caracteres."},
};

// Both AbreRecibimientoNoFiscalMFD and AnulaRecibimientoNoFiscalMFD use this array, so changing a
// slot here changes what both rows show and pass.
constexpr Ranura kAbreRecibimientoNoFiscalMFD[] = {
    {"RIF de Cliente:", "1.111.111-1", "Ingrese con el RIF del cliente."},
    {"Nombre del Cliente:", "Nombre Apellido", "Ingrese con el nombre del cliente."},
    {"Dirección del Cliente:", "R. Sin Fin, 1000", "Ingrese con la dirección del cliente."},
};

// The index is text, "03", and is passed as text with its leading zero.
constexpr Ranura kEfectuaRecibimientoNoFiscalMFD[] = {
    {"Índice de totalizador no fiscal:", "03", "Ingrese con el índice del totalizador no fiscal."},
    {"Valor:", "50,00", "Ingrese con el valor."},
};

// The default "001" keeps its leading zeros, as it goes as text.
constexpr Ranura kAnulaArticuloNoFiscalMFD[] = {
    {"Número de artículo no fiscal:", "001", "Ingrese con el número de artículo no fiscal para anularlo."},
};

// Slot 1 takes I, D or A, and slot 2 takes % or $. Both amounts default to zero, written with a
// decimal comma.
constexpr Ranura kIniciaCierreRecibimientoNoFiscalMFD[] = {
    {"Incremento, Descuento o ambos:", "A", "Ingrese con el incremento (I), descuento (D) o ambos (A)."},
    {"Tipo del Incremento o descuento:", "%", "Ingrese con el tipo % o $."},
    {"Valor del Incremento:", "00,00", "Ingrese con el valor para incremento."},
    {"Valor del Descuento:", "00,00", "Ingrese con el valor para descuento."},
};

constexpr Ranura kCierraRecibimientoNoFiscalMFD[] = {
    {"Mensaje:", "Gracias, vuelve siempre!", "Ingrese con el mensaje."},
};

// These are the three slots of a one-call non-fiscal receipt: totalizer index, amount and payment
// method.
constexpr Ranura kRecibimientoNoFiscal[] = {
    {"Índice del Totalizador:", "03", "Ingrese con el índice del totalizador de recibimiento."},
    {"Valor del Recibimiento:", "35,00", "Ingrese con el valor."},
    {"Forma de Pago:", "Efectivo", "Ingrese con la forma de pago."},
};

// This default is the same message as the linked voucher's, with its trailing "\r\n".
constexpr Ranura kInformeGerencial[] = {
    {"Mensaje:", "Escriba el mensaje que quieres imprimir aquí!\r\n", "Ingrese con el mensaje hasta 618 caraceres."},
};

// Amounts go as typed text with a decimal comma ("50,00"). No conversion happens here.
constexpr Ranura kProvision[] = {
    {"Valor:", "50,00", "Ingrese con el valor hasta 999999999999,99."},
    {"Forma de Pago:", "Efectivo", "Ingrese con la forma de pago hasta 16 caracteres."},
};

// This row has a single slot, the amount, with the same default as the provision row.
constexpr Ranura kSangria[] = {
    {"Valor:", "50,00", "Ingrese con el valor hasta 999999999999,99."},
};

// Rows follow the tree's order for this category, across its three groups and the two ungrouped
// entries. Each "(-)" row has empty slots and an empty argument list, which compiles only if its
// function takes no parameters. Every other argument is a slot passed as text, and none of these
// rows sets a variant, so all of them are Simple.
constexpr Entrada kFilasNoFiscales[] = {
    {"FiscalVE_AbreComprobanteNoFiscalVinculado(+)", kAbreComprobanteNoFiscalVinculado, LLAMA(AbreComprobanteNoFiscalVinculado), {T(1), T(2), T(3)}},
    {"FiscalVE_AbreComprobanteNoFiscalVinculadoMFD(+)", kAbreComprobanteNoFiscalVinculadoMFD, LLAMA(AbreComprobanteNoFiscalVinculadoMFD), {T(1), T(2), T(3), T(4), T(5), T(6)}},
    {"FiscalVE_ImprimeComprobanteNoFiscalVinculado(+)", kImprimeComprobanteNoFiscalVinculado, LLAMA(ImprimeComprobanteNoFiscalVinculado), {T(1)}},
    {"FiscalVE_CierraComprobanteNoFiscalVinculado(-)", {}, LLAMA(CierraComprobanteNoFiscalVinculado), {}},
    {"FiscalVE_ReimpresionNoFiscalVinculadoMFD(-)", {}, LLAMA(ReimpresionNoFiscalVinculadoMFD), {}},
    {"FiscalVE_SegundaViaNoFiscalVinculadoMFD(-)", {}, LLAMA(SegundaViaNoFiscalVinculadoMFD), {}},
    {"FiscalVE_AbreRecibimientoNoFiscalMFD(+)", kAbreRecibimientoNoFiscalMFD, LLAMA(AbreRecibimientoNoFiscalMFD), {T(1), T(2), T(3)}},
    {"FiscalVE_EfectuaRecibimientoNoFiscalMFD(+)", kEfectuaRecibimientoNoFiscalMFD, LLAMA(EfectuaRecibimientoNoFiscalMFD), {T(1), T(2)}},
    {"FiscalVE_AnulaArticuloNoFiscalMFD(+)", kAnulaArticuloNoFiscalMFD, LLAMA(AnulaArticuloNoFiscalMFD), {T(1)}},
    {"FiscalVE_IniciaCierreRecibimientoNoFiscalMFD(+)", kIniciaCierreRecibimientoNoFiscalMFD, LLAMA(IniciaCierreRecibimientoNoFiscalMFD), {T(1), T(2), T(3), T(4)}},
    {"FiscalVE_CierraRecibimientoNoFiscalMFD(+)", kCierraRecibimientoNoFiscalMFD, LLAMA(CierraRecibimientoNoFiscalMFD), {T(1)}},
    {"FiscalVE_AnulaRecibimientoNoFiscalMFD(+)", kAbreRecibimientoNoFiscalMFD, LLAMA(AnulaRecibimientoNoFiscalMFD), {T(1), T(2), T(3)}},
    {"FiscalVE_RecibimientoNoFiscal(+)", kRecibimientoNoFiscal, LLAMA(RecibimientoNoFiscal), {T(1), T(2), T(3)}},
    {"FiscalVE_InformeGerencial(+)", kInformeGerencial, LLAMA(InformeGerencial), {T(1)}},
    {"FiscalVE_CierraInformeGerencial(-)", {}, LLAMA(CierraInformeGerencial), {}},
    {"FiscalVE_Provision(+)", kProvision, LLAMA(Provision), {T(1), T(2)}},
    {"FiscalVE_Sangria(+)", kSangria, LLAMA(Sangria), {T(1)}},
};
// clang-format on

}  // namespace

// Returns the rows in tree order, as comandos() joins them.
std::span<const Entrada> detail::filasNoFiscales() {
    return kFilasNoFiscales;
}
