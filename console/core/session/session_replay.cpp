/*
 * Makes a saved call again and judges how it came out against its record. repetirLlamada picks the
 * way by the record's origin: an entry run through the execution cycle with its saved slots, a key
 * of FISCALVE32.ini written again, or a library function called with its saved arguments.
 * Reproduccion::siguiente makes one step: it reads call i back from SesionLeida, replays and times
 * it, compares when asked, picks a verdict and adds it to the counts. The count of calls made is
 * also the index of the next one, so steps run strictly in order. The remaining functions put
 * counts, verdicts and marks into Spanish words.
 */
#include "console/core/session/session_replay.h"

#include <QElapsedTimer>
#include <string_view>

#include "common/console_error.h"
#include "common/ini_file.h"
#include "common/ruta_archivo_ini.h"
#include "console/core/call/console_values.h"
#include "console/core/call/execution_cycle.h"
#include "console/core/call/record_text.h"
#include "console/core/catalogue/command_table.h"

namespace {

// The Z report's question answered yes.
class Si : public Interlocutor {
  public:
    // Handed to every call the replay makes, so a Z report in the session is confirmed without
    // asking anyone.
    bool confirmarReduccionZ() override { return true; }
};

// The slots of a saved call (as many as its entry has: the reading checked
// it), each untouched clock default taken afresh.
std::vector<RanuraUsada> ranurasDeNuevo(const Entrada& e, const RegistroLlamada& guardado, const RelojConsola& reloj) {
    // Only slots marked relojIntacto take the default computed now, index for index; every other
    // slot keeps its saved text. The loop stops at the shorter list, so a slot with no fresh
    // default keeps what was saved.
    std::vector<RanuraUsada> r = guardado.ranuras;
    const std::vector<RanuraUsada> ahora = ranurasPorDefecto(e, reloj);
    for (std::size_t k = 0; k < r.size() && k < ahora.size(); ++k)
        if (r[k].relojIntacto) r[k] = ahora[k];
    return r;
}

}  // namespace

// Needs no failure and a code of exactly 1. A record without a status is accepted on its code
// alone; one with a status is accepted only when its first byte is 6 (ACK).
bool llamadaAceptada(const RegistroLlamada& r) {
    if (r.fallo != RegistroLlamada::Fallo::Ninguno || r.retorno != 1) return false;
    return !r.estado || (*r.estado)[0] == 6;
}

bool llamadaRechazada(const RegistroLlamada& r) {
    // No library answer (a failure, or no code at all) counts as refused, except for a
    // configuration record.
    if (r.fallo != RegistroLlamada::Fallo::Ninguno || !r.retorno) return r.origen != OrigenLlamada::Configuracion;
    if (*r.retorno != 1) return true;
    // After code 1, these four are never refused by their status byte.
    static constexpr std::string_view kDeLaLibreria[] = {"FiscalVE_VersionDll",
                                                         "FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD",
                                                         "FiscalVE_ReloadINIFile", "FiscalVE_RetornoImpresoraMFD"};
    for (const auto f : kDeLaLibreria)
        if (r.funcion == f) return false;
    // With code 1, refused only when a status was read and its first byte is not 6.
    return r.estado && (*r.estado)[0] != 6;
}

bool llamadaFallida(const RegistroLlamada& guardado, const RegistroLlamada& nuevo) {
    if (nuevo.fallo != RegistroLlamada::Fallo::Ninguno) return true;
    // Example: saved -4 and new -4 passes; saved 1 and new -4 fails; a new call with no code
    // passes.
    return nuevo.retorno && *nuevo.retorno != 1 && nuevo.retorno != guardado.retorno;
}

std::optional<RegistroLlamada> repetirLlamada(const FiscalVE32& api, const RegistroLlamada& guardado,
                                              const RelojConsola& reloj, ValoresConsola& valores, QString* error) {
    Si si;
    switch (guardado.origen) {
        case OrigenLlamada::Ejecutar: {
            // Looked up by node when the record has one, else by function name; the reading
            // already matched the record against the command table.
            const Entrada* e = guardado.nodo.isEmpty()
                                   ? buscarEntradaPorNombre(QString::fromStdString(guardado.funcion))
                                   : buscarEntrada(guardado.nodo);
            return ejecutarEntrada(api, *e, ranurasDeNuevo(*e, guardado, reloj), valores, si);
        }
        case OrigenLlamada::Configuracion:
            try {
                // On success the saved record itself is returned, so a configuration call's new
                // record equals its saved one; a ConsoleError becomes the text in `error` and no
                // record.
                ini::writeString(RutaArchivoIni(), guardado.cambio->seccion, guardado.cambio->clave,
                                 guardado.cambio->valor);
            } catch (const ConsoleError& e) {
                *error = QString::fromUtf8(e.what());
                return std::nullopt;
            }
            return guardado;
        case OrigenLlamada::Inicio:
        case OrigenLlamada::Recarga:
        case OrigenLlamada::Biblioteca:
            // The bool passed on is whether the saved call carried a status.
            return llamarFuncion(api, guardado.funcion, guardado.argumentos, guardado.origen,
                                 guardado.estado.has_value(), si, error);
        case OrigenLlamada::Aviso:
            break;  // no call: the reading leaves notices out
    }
    return std::nullopt;
}

QString nombreDeLlamada(const RegistroLlamada& r) {
    if (!r.nodo.isEmpty()) return r.nodo;
    // Example: "FISCALVE32.ini [seccion] clave".
    if (r.cambio)
        return QStringLiteral("FISCALVE32.ini [%1] %2")
            .arg(QString::fromStdString(r.cambio->seccion), QString::fromStdString(r.cambio->clave));
    return QString::fromStdString(r.funcion);
}

Reproduccion::Reproduccion(const FiscalVE32& api, SesionLeida sesion, const RelojConsola& reloj, Opciones opciones)
    : api_(api),
      sesion_(std::move(sesion)),
      reloj_(reloj),
      opciones_(std::move(opciones)),
      comparador_(opciones_.ignorar, opciones_.considerar) {}

std::optional<LlamadaReproducida> Reproduccion::siguiente() {
    // The index is the number of calls already made. When the record now reads differently, error_
    // is set and nothing is counted, which makes terminada() true.
    const std::size_t i = cuenta_.hechas;
    auto guardado = sesion_.registro(i, &error_);
    if (!guardado) return std::nullopt;
    LlamadaReproducida r;
    r.indice = i;
    r.linea = sesion_.numero(i);
    r.guardado = std::move(*guardado);
    QElapsedTimer reloj;
    reloj.start();
    auto nuevo = repetirLlamada(api_, r.guardado, reloj_, valores_, &r.error);
    r.segundos = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    if (nuevo) {
        r.nuevo = std::move(*nuevo);
        // Configuration calls are never compared: their new record is the saved one.
        if (opciones_.comparar && r.guardado.origen != OrigenLlamada::Configuracion)
            r.diferencias = comparador_.comparar(r.guardado, r.nuevo);
    } else {
        // The call as it would have been, failed without a library answer.
        r.nuevo.cuando = ahoraMs();
        r.nuevo.origen = r.guardado.origen;
        r.nuevo.nodo = r.guardado.nodo;
        r.nuevo.funcion = r.guardado.funcion;
        r.nuevo.ranuras = r.guardado.ranuras;
        r.nuevo.argumentos = r.guardado.argumentos;
        r.nuevo.cambio = r.guardado.cambio;
        // Marked Excepcion so that the record itself reads as failed to anything that judges it.
        r.nuevo.fallo = RegistroLlamada::Fallo::Excepcion;
        r.nuevo.error = r.error;
    }
    r.fallida = !nuevo || llamadaFallida(r.guardado, r.nuevo);
    // An error always gives Rechazada; no differences gives Igual, which includes every call when
    // comparing is off, since diferencias then stays empty; otherwise the new call decides between
    // Rechazada and Distinta.
    if (!r.error.isEmpty())
        r.veredicto = Veredicto::Rechazada;
    else if (r.diferencias.empty())
        r.veredicto = Veredicto::Igual;
    else
        r.veredicto = llamadaRechazada(r.nuevo) ? Veredicto::Rechazada : Veredicto::Distinta;

    ++cuenta_.hechas;
    cuenta_.fallidas += r.fallida;
    switch (r.veredicto) {
        case Veredicto::Igual:
            ++cuenta_.iguales;
            break;
        case Veredicto::Distinta:
            ++cuenta_.distintas;
            break;
        case Veredicto::Rechazada:
            ++cuenta_.rechazadas;
            break;
    }
    // Holds the first index whose verdict was not Igual, refusals included.
    if (r.veredicto != Veredicto::Igual && !cuenta_.primeraDiferencia) cuenta_.primeraDiferencia = i;
    return r;
}

QString resumenReproduccion(const CuentaReproduccion& c, bool comparar) {
    // Example without comparing: "26 llamadas hechas, 2 fallidas.", the failed part only when
    // there are some.
    if (!comparar) {
        const QString hechas = contar(c.hechas, "llamada hecha", "llamadas hechas");
        return c.fallidas > 0 ? QStringLiteral("%1, %2.").arg(hechas, contar(c.fallidas, "fallida", "fallidas"))
                              : hechas + u'.';
    }
    QString t = QStringLiteral("%1: %2, %3")
                    .arg(contar(c.hechas, "llamada", "llamadas"), contar(c.iguales, "igual", "iguales"),
                         contar(c.distintas, "distinta", "distintas"));
    if (c.rechazadas > 0) t += QStringLiteral(", ") + contar(c.rechazadas, "rechazada", "rechazadas");
    return t + u'.';
}

QString textoVeredicto(Veredicto v) {
    switch (v) {
        case Veredicto::Igual:
            return QStringLiteral("igual");
        case Veredicto::Distinta:
            return QStringLiteral("distinta");
        case Veredicto::Rechazada:
            return QStringLiteral("rechazada");
    }
    // Reached only for a value outside the three verdicts.
    return {};
}

MarcaReproduccion marcaDe(const LlamadaReproducida& r) {
    return {r.veredicto, r.linea, r.diferencias, r.error};
}

QString describirMarca(const MarcaReproduccion& m) {
    QString t =
        QStringLiteral("Reproducción: %1 (línea %2 de la sesión)\n").arg(textoVeredicto(m.veredicto)).arg(m.linea);
    if (!m.error.isEmpty()) t += QStringLiteral("  no se pudo hacer: ") + m.error + u'\n';
    return t + textoDiferencias(m.diferencias);
}
