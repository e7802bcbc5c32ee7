// FISCALVE32.log: with "Log" "1", one line per call, so an integrator can see
// afterwards what a point-of-sale program asked and what the printer said:
// time, process, function, arguments, result and status, and the answer of a
// query. Errors of the library itself get a line of their own, and so does
// the reason of a refusal that the return code alone does not tell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/model/status.h"

namespace emulador {

// One argument as the log shows it.
struct Argumento {
    enum class Tipo { Texto, Entero, Salida } tipo;
    const char* texto = nullptr;  // Texto: the caller's bytes (null shows as NULL)
    int64_t entero = 0;
};
inline Argumento argTexto(const char* texto) {
    return {Argumento::Tipo::Texto, texto, 0};
}
inline Argumento argEntero(int64_t valor) {
    return {Argumento::Tipo::Entero, nullptr, valor};
}
inline Argumento argSalida() {
    return {Argumento::Tipo::Salida, nullptr, 0};
}

// Windows-1252 bytes, ending in a line feed.
std::string lineaDeLlamada(const char* funcion, const std::vector<Argumento>& argumentos, int32_t retorno,
                           const Estado* estado, const std::vector<std::string>& respuestas);
// mensaje is UTF-8.
std::string lineaDeError(const char* funcion, std::string_view mensaje);
// Why a call was refused when its code alone does not say (a file it may not
// write); mensaje is UTF-8.
std::string lineaDeMotivo(const char* funcion, std::string_view mensaje);

}  // namespace emulador
