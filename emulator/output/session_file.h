// The emulated printer's own recording: with "Sesion" set in section
// "Emulador", every call it serves, from any program, is appended to that
// file as one line of the session format of docs/sesiones.md (origin
// "biblioteca", no tree entry), so that a point-of-sale program's day can be
// replayed with fiscalve reproducir against this printer or another library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/model/status.h"

namespace emulador {

// One argument as it crossed the boundary, in the function's order.
struct ArgumentoServido {
    enum class Clase { Texto, Nulo, Entero, Buffer, Estado } clase;
    std::string bytes;      // Texto: the caller's bytes, Windows-1252
    int64_t entero = 0;     // Entero
    std::size_t ancho = 0;  // Buffer: the answer's width n
};

struct LlamadaServida {
    std::string funcion;  // "FiscalVE_VendeArticulo"
    std::vector<ArgumentoServido> argumentos;
    int32_t retorno = 0;
    // What FiscalVE_RetornoImpresoraMFD would hand out right after the call;
    // none when it would answer no status.
    std::optional<Estado> estado;
    // Each output buffer whole, n+1 bytes, as the console would have it.
    std::vector<std::string> respuestas;
    int64_t cuandoMs = 0;  // when the call began, milliseconds since the epoch, UTC
    int64_t duracionUs = 0;
};

// The record as one line of JSON, ended by a line feed.
std::string lineaDeSesion(const LlamadaServida& llamada);

// Appends the line whole: under an advisory lock shared with every process
// that records into the file, so that lines never mix, and cut back off
// should the disk take only part of it. Only a regular file (or a new one)
// is written. False, and why in Spanish in `error`, when it could not.
bool agregaASesion(const std::string& ruta, std::string_view linea, std::string& error);

}  // namespace emulador
