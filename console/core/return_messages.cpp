// What each return code of the printer library means, in the words the
// console shows in its warning box. A code without a row has no words.
#include "console/core/return_messages.h"

#include <span>

namespace {

// One row of the table: a library return code and its message as UTF-8 bytes, since several
// messages hold accented letters.
struct MensajeCodigo {
    int32_t codigo;
    const char* texto;
};

// clang-format off
constexpr MensajeCodigo kMensajes[] = {
    {1, "Función ejecutada con éxito."},
    {0, "Ha ocurrido un error de comunicación. Verifícalo por favor."},
    {-1, "Ha ocurrido un error de ejecución en la función.  Verifícalo por favor."},
    {-2, "Se informó un parámetro no válido. Verifícalo por favor."},
    {-3, "Alícuota no programada previamente. Verifícalo por favor."},
    {-4, "Archivo de configuración FiscalVE32.INI no encontrado. Verifícalo por favor."},
    {-5, "Ocurrió un error al abrir la puerta de comunicación. Verifícalo por favor."},
    {-6, "La impresora fiscal está colgada o desconectada.  Verifícalo por favor."},
    {-7, "Número do Banco no registrado en el archivo FiscalVE32.ini. Verifícalo por favor."},
    {-8, "Ha ocurrido un error al crear o grabar en el archivo Retorno.txt o Status.txt. Verifícalo por favor."},
    {-18, "No fue posible abrir el archivo INTPOS.001. Verifícalo por favor."},
    {-19, "Algunos parámetro informados son diferentes Verifícalo por favor."},
    {-20, "La transación fue cancelada por el operador de caja.  Verifícalo por favor."},
    {-21, "La transación no fue aprobada. Verifícalo por favor."},
    {-22, "No fue posible terminar la impresión. Verifícalo por favor."},
    {-23, "No fue posible terminar la operação. Verifícalo por favor."},
    {-24, "La forma de pago no fue programada previamente. Verifícalo por favor."},
    {-25, "El totalizador no fiscal no fue programado previamente. Verifícalo por favor."},
    {-26, "La transación ya fue efectuada!.  Verifícalo por favor."},
    {-28, "No hay informaciones para serem impresas. Verifícalo por favor."},
};
// clang-format on

}  // namespace

// Scans kMensajes in order and returns the text of the first row whose code matches, decoded from
// UTF-8. Codes are sparse: for example, -27 and 2 have no row and get an empty text.
QString MensajeRetorno(int32_t codigo) {
    for (const auto& m : kMensajes)
        if (m.codigo == codigo) return QString::fromUtf8(m.texto);
    // A default QString is null and empty, so callers can tell that a code has no message with
    // isEmpty().
    return {};
}
