// One saved call made again, as fiscalve's replay and the history window's
// both make it: the entry run through the execution cycle with the slots as
// saved (an untouched clock default taken afresh), a function called with
// the saved arguments, a key of FISCALVE32.ini written again. One place, so
// that a replay in the window and one in CI make the same calls.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "console/core/call/call_record.h"
#include "console/core/call/console_values.h"
#include "console/core/catalogue/clock_defaults.h"
#include "console/core/session/session_comparison.h"
#include "console/core/session/session_reader.h"

struct FiscalVE32;

// An accepted call: code 1 and, where a status was read, ACK.
bool llamadaAceptada(const RegistroLlamada& r);

// A call that the printer or the library did not take: it failed without a
// library answer, answered a code other than 1, or the printer answered it
// without ACK. The library's own functions (its version, the extended status,
// the reload, the status call) are judged by their code alone: the status
// they leave is the last command's, not an answer of theirs.
bool llamadaRechazada(const RegistroLlamada& r);

// A call of a replay without comparing fails when it could not be made (a
// slot the conversion refused, a key that could not be written, a call that
// threw), or answered an error code that the session did not save for it: a
// replay on a printer that is not there (every call -4) must not pass for a
// good one.
bool llamadaFallida(const RegistroLlamada& guardado, const RegistroLlamada& nuevo);

// Makes the saved call again (the session reader checked it); a Z report is
// confirmed, as a session keeps only the confirmed ones. Nothing, and why in
// `error`, when it could not be made (a key that could not be written).
std::optional<RegistroLlamada> repetirLlamada(const FiscalVE32& api, const RegistroLlamada& guardado,
                                              const RelojConsola& reloj, ValoresConsola& valores, QString* error);

// How a replay names the call: its node, the key it wrote, or its function.
QString nombreDeLlamada(const RegistroLlamada& r);

// How a replayed call came out against the one the session saved.
enum class Veredicto {
    Igual,      // the same, under the masking rules
    Distinta,   // accepted, but something differs (an answer, a status bit)
    Rechazada,  // differs and was not accepted: refused by the printer or
                // the library, or it could not be made at all
};

// One call of a replay: the saved one, the new one and what differs.
struct LlamadaReproducida {
    std::size_t indice = 0;  // among the session's calls, from 0
    int linea = 0;           // of the session file
    RegistroLlamada guardado;
    // The call made again. When it could not be made, a record of the same
    // call without a library answer, failed with `error`.
    RegistroLlamada nuevo;
    QString error;  // why it could not be made; empty when it was
    std::vector<Diferencia> diferencias;
    bool fallida = false;  // as a replay without comparing judges it
    Veredicto veredicto = Veredicto::Igual;
    double segundos = 0;  // the replay's own time for it
};

// What the history keeps of a replayed call, beside its new record.
struct MarcaReproduccion {
    Veredicto veredicto = Veredicto::Igual;
    int linea = 0;  // of the session file
    std::vector<Diferencia> diferencias;
    QString error;
};
MarcaReproduccion marcaDe(const LlamadaReproducida& r);
// The mark in words, for the history's detail: the verdict and the line of
// the session, then what differs with both values and their words.
QString describirMarca(const MarcaReproduccion& m);

struct CuentaReproduccion {
    std::size_t hechas = 0;
    std::size_t iguales = 0, distintas = 0, rechazadas = 0;
    std::size_t fallidas = 0;
    std::optional<std::size_t> primeraDiferencia;  // its index among the calls made
};

// The replay cycle, one call a step, so that fiscalve runs it to the end in
// a loop and the history window one step at a time from its event loop, able
// to stop between two calls. The calls go to `api` on the caller's thread.
class Reproduccion {
  public:
    struct Opciones {
        bool comparar = true;
        QStringList ignorar, considerar;
    };
    Reproduccion(const FiscalVE32& api, SesionLeida sesion, const RelojConsola& reloj, Opciones opciones);

    std::size_t total() const { return sesion_.size(); }
    std::size_t hechas() const { return cuenta_.hechas; }
    // At the end, or stopped because the file changed while replayed (error()).
    bool terminada() const { return cuenta_.hechas >= total() || !error_.isEmpty(); }
    // Makes the next call, its record read from the file now; only before
    // the end. Nothing when that record is no longer what the first reading
    // checked: the replay stops there, and error() says why.
    std::optional<LlamadaReproducida> siguiente();
    const QString& error() const { return error_; }

    const CuentaReproduccion& cuenta() const { return cuenta_; }
    const SesionLeida& sesion() const { return sesion_; }
    // Whether the first readings of the counters differed (printer not new).
    QString avisoImpresora() const { return avisoImpresoraUsada(comparador_.contadoresDesplazados()); }

  private:
    const FiscalVE32& api_;
    SesionLeida sesion_;
    RelojConsola reloj_;
    Opciones opciones_;
    Comparador comparador_;
    ValoresConsola valores_;
    CuentaReproduccion cuenta_;
    QString error_;
};

// The closing sentence of a replay: "26 llamadas: 25 iguales, 1 distinta."
// with the refused ones when there are; without comparing, the calls made
// and those that failed.
QString resumenReproduccion(const CuentaReproduccion& c, bool comparar);

// A verdict as the history marks it: "igual", "distinta", "rechazada".
QString textoVeredicto(Veredicto v);
