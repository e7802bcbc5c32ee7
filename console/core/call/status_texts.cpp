/*
 * Words status codes from the printer's shared table of texts; a code with no text gives nothing.
 */
#include "console/core/call/status_texts.h"

std::span<const TextoSt3> textosSt3() {
    return textos::kSt3;
}

std::optional<QString> textoSt3(int32_t codigo) {
    if (const char* texto = textos::st3(codigo)) return QString::fromUtf8(texto);
    return std::nullopt;
}
