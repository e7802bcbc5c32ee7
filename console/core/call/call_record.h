// One library call as a value: what was asked (the entry, its slots, every
// argument exactly as passed) and what came back (both return codes, the
// status, the answers, the return file), with when and how long. It is the
// one path from the execution cycle to everything that shows or keeps a
// result: the main window, the history, session files and fiscalve.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An argument as it crossed the boundary.
struct ArgumentoPasado {
    enum class Clase { Texto, Nulo, Entero, Buffer, Estado };
    Clase clase = Clase::Nulo;
    std::string bytes;   // a text's bytes, Windows-1252
    int32_t entero = 0;  // an integer's value
    int32_t ancho = 0;   // a buffer's answer width n (n+1 blanks were passed)

    bool operator==(const ArgumentoPasado&) const = default;
};

// A parameter slot as the operator left it when Ejecutar read it.
struct RanuraUsada {
    QString texto;
    // It still held the clock default that the entry's set-up put there, so
    // a replay takes the clock afresh.
    bool relojIntacto = false;

    bool operator==(const RanuraUsada&) const = default;
};

// ACK, ST1, ST2 and ST3 as the library left them.
using EstadoImpresora = std::array<int32_t, 4>;

// What brought the call about.
enum class OrigenLlamada {
    Ejecutar,       // a tree entry run by Ejecutar (or by fiscalve)
    Inicio,         // the console's start-up calls
    Recarga,        // the reload after the configuration changed
    Configuracion,  // a key of FISCALVE32.ini written (no library call)
    Biblioteca,     // served by the emulated printer to any program
    Aviso,          // a notice of the library, in `mensaje` (no call of its own)
};

// A key of FISCALVE32.ini that the console wrote, kept so that a replay
// writes it again.
struct CambioConfiguracion {
    std::string seccion;
    std::string clave;
    std::string valor;  // Windows-1252, as written

    bool operator==(const CambioConfiguracion&) const = default;
};

struct RegistroLlamada {
    enum class Fallo {
        Ninguno,
        Conversion,  // a slot that is not an integer: no call was made
        Excepcion,   // the call, or the console around it, threw
    };

    int64_t cuando = 0;  // milliseconds since the epoch, UTC, as the call began
    OrigenLlamada origen = OrigenLlamada::Ejecutar;
    QString nodo;                             // the tree entry's node text; empty when none
    std::string funcion;                      // "FiscalVE_VendeArticulo"; empty when no call was made
    std::vector<RanuraUsada> ranuras;         // slots 1..m
    std::vector<ArgumentoPasado> argumentos;  // in the function's order
    std::optional<int32_t> retorno;           // the function's; none without a call
    QString mensaje;                          // its wording when not 1
    std::optional<int32_t> retornoEstado;     // the status call's, when one followed
    std::optional<EstadoImpresora> estado;    // none when not read
    std::vector<std::string> respuestas;      // every output buffer whole, n+1 bytes
    // A serial reading's return file: how its reading went and what it read
    // (complete when Leido; what came before the error when ErrorLectura).
    enum class Lectura { NoHubo, SinArchivo, NoSeAbre, ErrorLectura, Leido };
    Lectura lectura = Lectura::NoHubo;
    int errorLectura = 0;  // errno of a failed read
    std::optional<std::string> archivoRetorno;
    std::optional<CambioConfiguracion> cambio;  // for a configuration record
    int64_t duracionUs = 0;                     // of the library calls
    Fallo fallo = Fallo::Ninguno;
    QString error;  // the failure's text, as the error box shows it

    bool operator==(const RegistroLlamada&) const = default;
};

// The answer of a buffer as the console shows it: up to its first zero byte,
// or whole without one, decoded from Windows-1252.
QString textoMostrado(const std::string& buffer);
