// A session at a glance, for the CI log of a day that failed or a support
// request: how many calls of each function, which the printer refused and
// why in its own words, which documents were opened and closed, and the
// calls that took longest. `fiscalve resumen` prints it as text or JSON; its
// memory does not grow with the day, but for a few bytes per refused call.
#pragma once

#include <QString>
#include <QTextStream>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/core/call/call_record.h"
#include "console/core/session/session_reader.h"

struct ResumenSesion {
    std::size_t llamadas = 0;
    std::size_t cambiosConfiguracion = 0;  // keys of FISCALVE32.ini written

    struct PorFuncion {
        QString funcion;
        std::size_t llamadas = 0;
    };
    std::vector<PorFuncion> porFuncion;  // most called first, then by name

    // A call the printer or the library did not accept.
    struct Rechazo {
        int linea = 0;
        QString llamada;  // its node, or its function
        std::optional<int32_t> retorno;
        QString mensaje;  // the return code's words when not 1, or the failure's text
        std::optional<EstadoImpresora> estado;
        QString textoSt3;  // the ST3 code's words; empty for none
    };
    // Where each refused call's line is: its record is read again as the
    // summary is written, so that a day of refusals costs a few bytes each.
    struct LugarRechazo {
        int linea = 0;
        qint64 inicio = 0;
        uint64_t huella = 0;
    };
    std::vector<LugarRechazo> rechazos;

    struct Documentos {
        QString tipo;
        std::size_t abiertos = 0, cerrados = 0, anulados = 0;
    };
    std::vector<Documentos> documentos;  // only the kinds the session touched

    struct Lenta {
        int linea = 0;
        QString llamada;
        int64_t duracionUs = 0;
    };
    std::vector<Lenta> masLentas;  // the slowest first
};

inline constexpr std::size_t kLlamadasMasLentas = 5;

// Reads the whole session through `lector`, a line at a time, keeping
// nothing of a call but its counts (memory does not grow with the file).
// Nothing, and why in `error`, when a line refuses the file.
std::optional<ResumenSesion> resumirSesion(LectorSesion& lector, QString* error);

// The summary as people read it, and as one line of JSON for a CI log,
// written to `out` as it is made; each refusal is read again through the
// lector that made the summary. False, and why in `error`, when a refusal's
// line is no longer there. Texts from the file reach `out` with their
// control characters escaped.
bool escribirResumenEnTexto(QTextStream& out, const ResumenSesion& r, const QString& nombre, LectorSesion& lector,
                            QString* error);
bool escribirResumenEnJson(QTextStream& out, const ResumenSesion& r, const QString& nombre, LectorSesion& lector,
                           QString* error);
