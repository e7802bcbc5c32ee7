// The fiscal sale receipt and the credit note.
#include "console/core/catalogue/command_table.h"

namespace {

// clang-format off
constexpr Ranura kAbreComprobanteDeVentaEx[] = {
    {"RIF:", "10.123.154-98", "Ingrese el RIF del cliente."},
    {"Nombre:", "Nombre Apellido", "Ingrese el nombre del cliente."},
    {"Dirección:", "R. Sin Fin, 1000", "Ingrese la dirección del cliente."},
};

// Slots 4 to 9 carry no fixed text. Their Reloj tells textoPorDefecto to fill in the day, month,
// two-digit year, hour, minute and second from the clock when the entry is set up. Ten slots fill
// all ten places of Argumentos.
constexpr Ranura kAbreNotaDeCredito[] = {
    {"Nombre del comprador:", "Nombre Apellido", "Ingrese el nombre del cliente."},
    {"Número serial de la impresora:", "1FC1300001", "Ingrese el serial de la impresora fiscal."},
    {"RIF:", "10.123.154-98", "Ingrese el RIF del cliente."},
    {"Día (DD):", nullptr, "Ingrese con el día del comprovante de venta.", Reloj::Dia},
    {"Mes (MM):", nullptr, "Ingrese con el mes del comprovante de venta.", Reloj::Mes},
    {"Año (AA):", nullptr, "Ingrese con el ano del comprovante de venta.", Reloj::Anio},
    {"Hora (HH):", nullptr, "Ingrese con la hora del comprovante de venta.", Reloj::Hora},
    {"Minuto (MM):", nullptr, "Ingrese con el minuto del comprovante de venta.", Reloj::Minuto},
    {"Segundo (SS):", nullptr, "Ingrese con el segundo del comprovante de venta.", Reloj::Segundo},
    {"Contador COO:", "000001", "Ingrese con el número del comprovante de venta (COO)."},
};

// One slot, passed as text.
constexpr Ranura kModificaDescripcion[] = {
    {"Descripción del artículo:", "Nueva descripción", "Ingrese con la nueva descripción del artículo de venta."},
};

// Nine slots, all passed as text except slot 6, the decimal places, which goes as an integer
// (I(6)).
constexpr Ranura kVendeArticulo[] = {
    {"Código:", "123", "Ingrese el códido del artículo."},
    {"Descripción:", "Producto de Prueba", "Ingrese la descripción del artículo."},
    {"Alícuota:", "FF", "Ingrese la alícuota."},
    {"Tipo Cantidad:", "I", "Ingrese el tipo de cantidad (I para entera o F para fraccionaria."},
    {"Cantidad:", "1", "Ingrese la candidad con 4 dígitos para entera (9999) o 7 dígitos para fraccionaria (9999,999)."},
    {"Casas Decimales:", "2", "Ingrese la cantidad de casas decimales (2 o 3)."},
    {"Valor:", "1,00", "Ingrese el valor en el formato 999999,99 o 99999,999."},
    {"Tipo Descuento:", "%", "Ingrese el tipo del descuento (% o $)."},
    {"Valor Descuento:", "00,00", "Ingrese el valor del descuento (99,99 o 999999,99)."},
};

constexpr Ranura kIniciaCierreCupon[] = {
    {"Incremento (A) o Descuento (D):", "D", "Ingrese con el incremento o descuento."},
    {"Tipo de incremento o descuento (% o $):", "%", "Ingrese con el tipo de incremento o descuento."},
    {"Valor:", "05,00", "Ingrese el valor."},
};

// The item number is passed as text (T(1)), not as an integer.
constexpr Ranura kAnulaArticuloGenerico[] = {
    {"Número del artículo:", "001", "Ingrese el número de artículo para anularlo."},
};

// Both slots go as text, so the amount is not passed as a number.
constexpr Ranura kEfectuaFormaPago[] = {
    {"Descripción de la forma de pago:", "Efectivo", "Ingrese la descripción de la forma de pago."},
    {"Valor de la forma de pago:", "10,00", "Ingrese el valor de la forma de pago."},
};

// A single text slot; the barcode variant below repeats it as its own slot 1.
constexpr Ranura kFinalizarCierreCupon[] = {
    {"Mensaje:", "Gracias, vuelve siempre!", "Ingrese con el mensaje."},
};

// Slots 1 to 3 go as text and slots 4 to 10 as integers. With ten arguments, this row, like the
// credit note, uses every place Argumentos has.
constexpr Ranura kFinalizaCierreCuponCodigoBarrasMFD[] = {
    {"Mensaje:", "Gracias, vuelve siempre!", "Ingrese con el mensaje."},
    {"Tipo del código de barras:", "EAN13", "Ingrese con el tipo de código de barras (EAN12, PDF417, CODE128...)."},
    {"Número del código de barras:", "123456789012", "Ingrese con el código."},
    {"Altura de las barras:", "100", "Ingrese con la altura de las barras."},
    {"Ancho de las barras:", "1", "Ingrese con el hancho de las barras (0 = finas, 1 = normal o 2 = gruesas)."},
    {"Posición de los números:", "3", "Ingrese con la pocición de los número (0 = no imprime, 1 = arriba, 2 = abajo o 3 = arriba y abarro)."},
    {"Fuente (0 para Normal o 1 para Condensado:", "0", "Ingrese con la fuente."},
    {"Margen:", "5", "Ingrese con la margen"},
    {"Correción de errores:", "4", "Ingrese con la correción de errores."},
    {"Tamaño de la columna:", "5", "Ingrese con el tamaño de las colunas."},
};

// The rows are in tree order. The two "(-)" rows have no slots and no arguments, so their
// functions are called bare. AnulaCuponMFD reuses the sale receipt's slots: it asks for the same
// RIF, name and address and passes them as text.
constexpr Entrada kFilasComprobantes[] = {
    {"FiscalVE_AbreComprobanteDeVentaEx(+)", kAbreComprobanteDeVentaEx, LLAMA(AbreComprobanteDeVentaEx), {T(1), T(2), T(3)}},
    {"FiscalVE_AbreNotaDeCredito(+)", kAbreNotaDeCredito, LLAMA(AbreNotaDeCredito), {T(1), T(2), T(3), T(4), T(5), T(6), T(7), T(8), T(9), T(10)}},
    {"FiscalVE_ModificaDescripcion(+)", kModificaDescripcion, LLAMA(ModificaDescripcion), {T(1)}},
    {"FiscalVE_VendeArticulo(+)", kVendeArticulo, LLAMA(VendeArticulo), {T(1), T(2), T(3), T(4), T(5), I(6), T(7), T(8), T(9)}},
    {"FiscalVE_IniciaCierreCupon(+)", kIniciaCierreCupon, LLAMA(IniciaCierreCupon), {T(1), T(2), T(3)}},
    {"FiscalVE_AnulaArticuloAnterior(-)", {}, LLAMA(AnulaArticuloAnterior), {}},
    {"FiscalVE_AnulaArticuloGenerico(+)", kAnulaArticuloGenerico, LLAMA(AnulaArticuloGenerico), {T(1)}},
    {"FiscalVE_AnulaCupon(-)", {}, LLAMA(AnulaCupon), {}},
    {"FiscalVE_AnulaCuponMFD(+)", kAbreComprobanteDeVentaEx, LLAMA(AnulaCuponMFD), {T(1), T(2), T(3)}},
    {"FiscalVE_EfectuaFormaPago(+)", kEfectuaFormaPago, LLAMA(EfectuaFormaPago), {T(1), T(2)}},
    {"FiscalVE_FinalizarCierreCupon(+)", kFinalizarCierreCupon, LLAMA(FinalizarCierreCupon), {T(1)}},
    {"FiscalVE_FinalizaCierreCuponCodigoBarrasMFD(+)", kFinalizaCierreCuponCodigoBarrasMFD, LLAMA(FinalizaCierreCuponCodigoBarrasMFD), {T(1), T(2), T(3), I(4), I(5), I(6), I(7), I(8), I(9), I(10)}},
};
// clang-format on

}  // namespace

// comandos() places these rows second, after the programming ones.
std::span<const Entrada> detail::filasVenta() {
    // A span over static storage, so it stays valid for the whole program.
    return kFilasComprobantes;
}
