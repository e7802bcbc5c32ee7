// fiscalve's commands, over the console's own command table, slot
// conversion, execution cycle and call record. Each writes to the streams it
// is given and answers the exit status, so tests run them in-process.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "console/core/catalogue/clock_defaults.h"

struct FiscalVE32;

namespace fiscalve {

// Exit statuses.
inline constexpr int kAceptada = 0;       // the printer accepted (ACK); a replay matched
inline constexpr int kRechazada = 1;      // a refusal or a failing code; a replay differed
inline constexpr int kUso = 2;            // the command line or the session file is wrong
inline constexpr int kSinBiblioteca = 3;  // the library cannot be bound

int listar(QTextStream& out, const RelojConsola& reloj);

struct PedidoEjecutar {
    QString entrada;
    QStringList asignaciones;  // SLOT=VALOR
    bool si = false;           // the answer to the Z report's question
    bool json = false;         // the record as a session line
};
// The entry's name is checked before the library is needed; `api` may be null
// only for the usage errors.
int ejecutar(const FiscalVE32* api, const PedidoEjecutar& pedido, const RelojConsola& reloj, QTextStream& out,
             QTextStream& err);

struct PedidoReproducir {
    QString sesion;  // the file
    bool comparar = false;
    QStringList ignorar, considerar;
    QString junit;                // where to write the JUnit report; empty for none
    bool cualquierClave = false;  // configuration records may write any key
    bool impresoraNueva = false;  // on a new emulated printer in a temporary directory
};
// Reads and checks the whole session, and the place of the JUnit report,
// before the first call.
int reproducir(const FiscalVE32* api, const PedidoReproducir& pedido, const RelojConsola& reloj, QTextStream& out,
               QTextStream& err);

struct PedidoComparar {
    QString a, b;  // the saved session and the one held against it
    QStringList ignorar, considerar;
    QString junit;
};
// Two sessions compared without a library: their calls paired by function
// and order, each pair under the replay's masking rules, the calls one of
// them lacks named. The same exit statuses as a replay that compares.
int comparar(const PedidoComparar& pedido, QTextStream& out, QTextStream& err);

// A session's summary: calls per function, refusals with their ST3 words,
// documents opened and closed, the slowest calls; as text or one JSON object.
int resumen(const QString& sesion, bool json, QTextStream& out, QTextStream& err);

// Checks the session file only: its records, or why not. For the caller that
// must refuse a bad file before it binds a library.
bool sesionLegible(const QString& ruta, QString* error);

}  // namespace fiscalve
