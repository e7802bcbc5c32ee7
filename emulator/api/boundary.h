// The frame of every exported call. The exported functions stay thin: they
// name themselves, list their arguments for the log, say what kind of call
// they are and hand over the model operation; this frame does the rest, the
// same way for all 83:
//
//  - one call at a time per process (a process-wide mutex);
//  - the configuration, read at the first call and at each reload (-4 without
//    a file; -5/-6 without the emulator; -6 with the printer switched off);
//  - the store, opened at the first call of a process (and again after a
//    reload, an error or a fork: a child never uses its parent's connection),
//    with the paper brought in step and dead processes' temporary files gone;
//  - one store transaction per call, committed only when the printer accepts;
//    a printer busy in another process answers ST3 9 however far it got;
//  - the printed lines written to the audit roll and to "Papel.txt" in that
//    transaction (refused with ST3 10 when the paper cannot be written);
//  - the status of the call, kept for FiscalVE_RetornoImpresoraMFD and written
//    in words to "Status.txt" (-8 and nothing done when it cannot be written);
//  - the journal copied into the database after a Z report, at a reload and
//    when the process exits;
//  - the answers cut to their buffers; the log line.
//
// No exception crosses it: whatever goes wrong inside becomes a return code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/model/status.h"
#include "emulator/output/call_log.h"
#include "emulator/printer/printer.h"
#include "library/signatures.h"

namespace emulador {

enum class Clase {
    Libreria,     // answered by the library alone, even without a configuration
    Interruptor,  // a switch of the library: needs the configuration, not the printer's memory
    Estado,       // hands out the last call's status without asking the printer
    Consulta,     // reads the printer's memory
    Orden,        // changes the printer's memory
};

struct Contexto {
    Impresora* impresora = nullptr;       // only for Consulta and Orden
    std::string directorio;               // the printer's files, ending in '/'; for Consulta and Orden
    std::vector<std::string> respuestas;  // one per output buffer, in order
    Estado valores;                       // for the calls that hand out a status
};

using Operacion = std::function<void(Contexto&)>;

struct Salida {
    char* buffer;
    std::size_t ancho;  // n: the buffer holds n+1 bytes, the zero byte included
};

// The output buffers of function F, in order, each as wide as the list of the
// 83 functions says the console makes it.
template <firmas::Funcion F, typename... Buffers>
std::vector<Salida> salidasDe(Buffers... buffers) {
    constexpr auto parametros = firmas::de(F).parametros();
    static_assert(sizeof...(Buffers) == [] {
        std::size_t n = 0;
        for (const auto& p : firmas::de(F).parametros()) n += p.tipo == firmas::Tipo::Buffer;
        return n;
    }());
    const std::array<char*, sizeof...(Buffers)> punteros{buffers...};
    std::vector<Salida> salidas;
    for (const auto& p : parametros)
        if (p.tipo == firmas::Tipo::Buffer)
            salidas.push_back({punteros[salidas.size()], static_cast<std::size_t>(p.ancho)});
    return salidas;
}

int32_t atiende(const char* funcion, const std::vector<Argumento>& argumentos, Clase clase, const Operacion& operacion,
                const std::vector<Salida>& salidas = {});

// FiscalVE_ReloadINIFile: the configuration afresh, the store reopened.
int32_t recarga();

// Library-wide state that outlives a call.
bool retornoExtendido();
void fijaRetornoExtendido(bool activo);
Estado ultimoEstado();

// Writes at most ancho+1 bytes: the answer cut to ancho, then a zero byte.
void escribeRespuesta(char* buffer, std::size_t ancho, const std::string& respuesta);

}  // namespace emulador
