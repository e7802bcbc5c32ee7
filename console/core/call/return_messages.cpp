// What each return code of the printer library means, in the words the
// console shows in its warning box (common/printer_texts.h).
#include "console/core/call/return_messages.h"

#include "common/printer_texts.h"

QString MensajeRetorno(int32_t codigo) {
    if (const char* texto = textos::retorno(codigo)) return QString::fromUtf8(texto);
    return {};
}
