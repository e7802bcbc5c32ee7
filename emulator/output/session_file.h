// The emulated printer's own recording: with "Sesion" set in section
// "Emulador", every call it serves, from any program, is appended to that
// file as one line of the session format of docs/sesiones.md (origin
// "biblioteca", no tree entry), so that a point-of-sale program's day can be
// replayed with fiscalve reproducir against this printer or another library.
#pragma once

#include <chrono>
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

enum class Agregado {
    Escrito,  // every line is in the file
    Ocupado,  // another process held the file's lock past the wait: nothing written
    Fallo,    // the file cannot be written, and why is in `error`
};

// Appends whole lines (one or several, each ended by a line feed) under an
// advisory lock shared with every process that records into the file, so
// that lines never mix. The lock is waited for `espera` at most: a process
// stopped while it holds the lock must not stop the printer. A kill can cut a
// line short: the next writer, under the lock, first cuts the file back to
// its last whole line (when the cut tail starts as a record does), so that
// no record is ever glued to a cut one; and a write that fails is cut back
// off the same way. Only a regular file (or a
// new one) is written: a link or a device at the path is refused before
// anything is opened, and the file is opened without following a link.
Agregado agregaASesion(const std::string& ruta, std::string_view lineas, std::chrono::milliseconds espera,
                       std::string& error);

// Says a recording failure where a person sees it even without the log: once
// per process on the standard error, and to a console that loaded the
// library and asked for its notices (FISCALVE32_AVISOS, docs/emulador.md).
// Later failures of the same process go to the log only.
void avisaFalloDeGrabacion(std::string_view texto);

// A child of fork() is another process: it says its own first failure.
void olvidaAvisos();

}  // namespace emulador
