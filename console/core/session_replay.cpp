/*
 * Makes a saved call again and judges what it answered. repetirLlamada dispatches on the record's
 * origin. An execution entry is rerun with its saved slots, refreshed by ranurasDeNuevo. A
 * configuration change is written to the INI file, and a library call goes through llamarFuncion.
 * llamadaAceptada and llamadaFallida read the records that come back.
 */
#include "console/core/session_replay.h"

#include "common/console_error.h"
#include "common/ini_file.h"
#include "common/ruta_archivo_ini.h"
#include "console/core/command_table.h"
#include "console/core/console_values.h"
#include "console/core/execution_cycle.h"

namespace {

// The Z report's question answered yes.
class Si : public Interlocutor {
  public:
    // Every Z report made during a replay is confirmed without asking.
    bool confirmarReduccionZ() override { return true; }
};

// The slots of a saved call (as many as its entry has: the reading checked
// it), each untouched clock default taken afresh.
std::vector<RanuraUsada> ranurasDeNuevo(const Entrada& e, const RegistroLlamada& guardado, const RelojConsola& reloj) {
    std::vector<RanuraUsada> r = guardado.ranuras;
    const std::vector<RanuraUsada> ahora = ranurasPorDefecto(e, reloj);
    // Only slots marked relojIntacto are replaced. The bound on both sizes stops a shorter
    // defaults list from being read past its end.
    for (std::size_t k = 0; k < r.size() && k < ahora.size(); ++k)
        if (r[k].relojIntacto) r[k] = ahora[k];
    return r;
}

}  // namespace

bool llamadaAceptada(const RegistroLlamada& r) {
    if (r.fallo != RegistroLlamada::Fallo::Ninguno || r.retorno != 1) return false;
    // A missing retorno also fails this test, as it compares unequal to 1. Where a status was
    // read, its byte 0 must be 6 (ACK).
    return !r.estado || (*r.estado)[0] == 6;
}

bool llamadaFallida(const RegistroLlamada& guardado, const RegistroLlamada& nuevo) {
    if (nuevo.fallo == RegistroLlamada::Fallo::Excepcion) return true;
    // Saved -4 and new -4 is not a failure, but saved 1 and new -4 is. A new record without a
    // retorno fails only through an exception.
    return nuevo.retorno && *nuevo.retorno != 1 && nuevo.retorno != guardado.retorno;
}

std::optional<RegistroLlamada> repetirLlamada(const FiscalVE32& api, const RegistroLlamada& guardado,
                                              const RelojConsola& reloj, ValoresConsola& valores, QString* error) {
    Si si;
    switch (guardado.origen) {
        case OrigenLlamada::Ejecutar: {
            const Entrada* e = guardado.nodo.isEmpty()
                                   ? buscarEntradaPorNombre(QString::fromStdString(guardado.funcion))
                                   : buscarEntrada(guardado.nodo);
            // Relies on the session reader having found this entry.
            return ejecutarEntrada(api, *e, ranurasDeNuevo(*e, guardado, reloj), valores, si);
        }
        case OrigenLlamada::Configuracion:
            try {
                ini::writeString(RutaArchivoIni(), guardado.cambio->seccion, guardado.cambio->clave,
                                 guardado.cambio->valor);
            } catch (const ConsoleError& e) {
                *error = QString::fromUtf8(e.what());
                return std::nullopt;
            }
            // The saved record itself stands as the result of writing the key.
            return guardado;
        case OrigenLlamada::Inicio:
        case OrigenLlamada::Recarga:
        case OrigenLlamada::Biblioteca:
            // The status is requested again only if the saved call read one.
            return llamarFuncion(api, guardado.funcion, guardado.argumentos, guardado.origen,
                                 guardado.estado.has_value(), si, error);
        case OrigenLlamada::Aviso:
            break;  // no call: the reading leaves notices out
    }
    // Notices, and any origin not handled above, give nothing without setting `error`.
    return std::nullopt;
}

QString nombreDeLlamada(const RegistroLlamada& r) {
    // Tried in order: node, then the INI change as "FISCALVE32.ini [section] key", then the
    // function name.
    if (!r.nodo.isEmpty()) return r.nodo;
    if (r.cambio)
        return QStringLiteral("FISCALVE32.ini [%1] %2")
            .arg(QString::fromStdString(r.cambio->seccion), QString::fromStdString(r.cambio->clave));
    return QString::fromStdString(r.funcion);
}
