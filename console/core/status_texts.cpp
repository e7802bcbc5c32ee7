/*
 * Holds the Spanish captions for each bit of the printer's first two status bytes, indexed by bit
 * number 0 to 7. Looks up the text for a code of the third status.
 */
#include "console/core/status_texts.h"

// clang-format off
const char* const kCaptionsSt1[8] = {
    "Algún parámetro de comando no es válido.",                // bit 0
    "El cupón de venta o la factura ya está abierta.",         // bit 1
    "El comando de envío no existe en la impresora fiscal.",   // bit 2
    "El primer byte del comando enviado no es ESC (Escape).",  // bit 3
    "La impresora fiscal tiene un error.",                     // bit 4
    "La impresora fiscal tiene un error de reloj.",            // bit 5
    "La impresora fiscal tiene poco papel en el rollo.",       // bit 6
    "El rollo de papel de la impresora fiscal se ha agotado.", // bit 7
};

// Same layout as kCaptionsSt1: element n describes bit n of the second status byte.
const char* const kCaptionsSt2[8] = {
    "El comando de envío no se ejecutó.",                                  // bit 0
    "Los datos del propietario no se registran en la impresora fiscal.",   // bit 1
    "No se permite anulación del cupón fiscal o factura de venta.",        // bit 2
    "Todas las alicuotas ya están programadas.",                           // bit 3
    "La alicuota utilizada no se programó en la impresora fiscal.",        // bit 4
    "Hubo un error en la memoria de trabajo.",                             // bit 5
    "La memoria fiscal de la impresora está llena.",                       // bit 6
    "Algún parámetro de comando no es válido.",                            // bit 7
};
// clang-format on

std::optional<QString> textoSt3(int32_t codigo) {
    // Linear search of the textosSt3() table. The first entry with the code wins, and a code not
    // in the table gives nothing.
    for (const auto& t : textosSt3())
        if (t.codigo == codigo) return QString::fromUtf8(t.texto);
    return std::nullopt;
}
