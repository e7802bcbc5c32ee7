// Printer programming: tax rates, payment methods, totalizers, reports.
#include "console/core/catalogue/command_table.h"

namespace {

// clang-format off
constexpr Ranura kActivaDesactivaVentaUnaLineaMFD[] = {
    {"Flag para ativación:", "0", "Ingrese 0 para desactivar o 1 para activar la venta en una line."},
};

// Slots 1 and 2 of the managerial report row; both reach the library as text.
constexpr Ranura kCrearInformeGerencialMFD[] = {
    {"Índice del Informe Gerencial:", "02", "Ingrese el índice de programación del informe gerencial."},
    {"Descripción del Informe Gerencial:", "Resumen de Ventas", "Ingrese una descripción para el informe gerencial."},
};

// Slot 1 reaches the library as an integer (I(1)), and slot 2 as text.
constexpr Ranura kCrearTotalizadorSinIcms[] = {
    {"Índice del Totalizador:", "01", "Ingrese el índice de programación del totalizador no fiscal."},
    {"Descripción del Totalizador:", "Factura Teléfono", "Ingrese una descripción para el totalizador no fiscal."},
};

// Here the order flips: the rate goes as text and the inclusion flag as an integer.
constexpr Ranura kProgramaAlicuota[] = {
    {"Valor Alícuota:", "12,00", "Ingrese el valor de alícuota."},
    {"Incluso de IVA:", "0", "Ingrese 0 para IVA no incluso o 1 para IVA incluso."},
};

// Both slots go as text, the credit/debit switch included.
constexpr Ranura kProgramaFormaPagoMFD[] = {
    {"Descripción Forma de Pago:", "Tarjeta", "Ingrese la descripción de la forma de pago."},
    {"Vinculación para Crédito o Débito:", "1", "Ingrese 1 para habilitar comprobante de crédito/débito o 0 para inhabilitar."},
};

// Same shape as the totalizer: an integer index and a text description.
constexpr Ranura kCrearDepartamento[] = {
    {"Índice del Departamento:", "05", "Ingrese el índice de programación del departamento."},
    {"Descripción del Departamento:", "Calzados", "Ingrese una descripción para el departamento."},
};

// Each row's argument list names its slots in the order the library function takes them. invocar
// throws std::logic_error when their count differs from the function's parameter count.
constexpr Entrada kFilasProgramacion[] = {
    {"FiscalVE_ActivaDesactivaVentaUnaLineaMFD(+)", kActivaDesactivaVentaUnaLineaMFD, LLAMA(ActivaDesactivaVentaUnaLineaMFD), {I(1)}},
    {"FiscalVE_CrearInformeGerencialMFD(+)", kCrearInformeGerencialMFD, LLAMA(CrearInformeGerencialMFD), {T(1), T(2)}},
    {"FiscalVE_CrearTotalizadorSinIcms(+)", kCrearTotalizadorSinIcms, LLAMA(CrearTotalizadorSinIcms), {I(1), T(2)}},
    {"FiscalVE_ProgramaAlicuota(+)", kProgramaAlicuota, LLAMA(ProgramaAlicuota), {T(1), I(2)}},
    {"FiscalVE_ProgramaFormaPagoMFD(+)", kProgramaFormaPagoMFD, LLAMA(ProgramaFormaPagoMFD), {T(1), T(2)}},
    {"FiscalVE_CrearDepartamento(+)", kCrearDepartamento, LLAMA(CrearDepartamento), {I(1), T(2)}},
};
// clang-format on

}  // namespace

// comandos() places these rows first, ahead of the sale rows.
std::span<const Entrada> detail::filasInicializacion() {
    return kFilasProgramacion;
}
