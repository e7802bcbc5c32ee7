/*
 * Implements fiscalve's command-line verbs. listar prints the catalogue tree with each entry's
 * function and slot defaults, then the table entries that no tree node shows. ejecutar finds an
 * entry by name, fills its slots from SLOT=VALOR assignments, requires --si for the Z report,
 * makes the call and prints the record as text or as a session line. reproducir reads a session,
 * repeats each call, can compare results with the saved ones and can write a JUnit report. In both
 * ejecutar and reproducir every input check happens before the library is checked, so bad input
 * returns kUso even without a library.
 */
#include "cli/commands.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "cli/entry_lookup.h"
#include "cli/junit_report.h"
#include "common/ini_file.h"
#include "common/ruta_archivo_ini.h"
#include "console/core/catalogue.h"
#include "console/core/command_table.h"
#include "console/core/console_values.h"
#include "console/core/execution_cycle.h"
#include "console/core/record_text.h"
#include "console/core/session_comparison.h"
#include "console/core/session_format.h"
#include "console/core/session_reader.h"
#include "console/core/session_replay.h"
#include "library/signatures.h"

namespace fiscalve {

namespace {

// A replay and `ejecutar --si` answer the Z report's question with yes: a
// session keeps only the Z reports that were confirmed.
class Respuesta : public Interlocutor {
  public:
    explicit Respuesta(bool si) : si_(si) {}
    bool confirmarReduccionZ() override { return si_; }

  private:
    bool si_;
};

QString ranuraEnPalabras(const Ranura& r, const RelojConsola& reloj) {
    const QString texto = textoPorDefecto(r, reloj);
    // Literal defaults are quoted; clock defaults are marked, as "\"05\" (del reloj)".
    return r.reloj == Reloj::Ninguno ? u'"' + texto + u'"' : QStringLiteral("\"%1\" (del reloj)").arg(texto);
}

void listarEntrada(QTextStream& out, const Entrada& e, const RelojConsola& reloj, const QString& sangria) {
    // One line "node  → function", then one line per slot numbered from 1 and right-aligned to
    // width 2.
    out << sangria << QString::fromUtf8(e.nodo) << QStringLiteral("  → ") << QString::fromUtf8(e.funcion) << '\n';
    for (std::size_t k = 0; k < e.ranuras.size(); ++k)
        out << sangria
            << QStringLiteral("    %1 %2 %3\n")
                   .arg(k + 1, 2)
                   .arg(QString::fromUtf8(e.ranuras[k].titulo), ranuraEnPalabras(e.ranuras[k], reloj));
}

QString resumen(const RegistroLlamada& r) {
    // A failed call shows its error and a write shows "escrito". Otherwise the line shows the
    // return value, or "sin llamada" when there is none, followed by the four status words if the
    // record has them.
    if (r.fallo != RegistroLlamada::Fallo::Ninguno) return r.error;
    if (r.cambio) return QStringLiteral("escrito");
    QString t = r.retorno ? QStringLiteral("retorno %1").arg(*r.retorno) : QStringLiteral("sin llamada");
    if (r.estado)
        t += QStringLiteral("  ACK %1 ST1 %2 ST2 %3 ST3 %4")
                 .arg((*r.estado)[0])
                 .arg((*r.estado)[1])
                 .arg((*r.estado)[2])
                 .arg((*r.estado)[3]);
    return t;
}

}  // namespace

int listar(QTextStream& out, const RelojConsola& reloj) {
    QString sangria;
    for (const auto& nodo : catalogo()) {
        const QString texto = QString::fromUtf8(nodo.texto);
        // Two spaces of indent per level, so a level-2 node gets four.
        sangria = QString(nodo.nivel * 2, u' ');
        // Nodes that are entries print with their function and slots; headings print as bare text.
        if (const Entrada* e = buscarEntrada(texto))
            listarEntrada(out, *e, reloj, sangria);
        else
            out << sangria << texto << '\n';
    }
    out << QStringLiteral("Sin nodo en el árbol\n");
    // A second pass lists table entries whose node text matches no tree node, at a fixed two-space
    // indent.
    for (const auto& e : comandos()) {
        bool enArbol = false;
        for (const auto& nodo : catalogo()) enArbol = enArbol || QString::fromUtf8(nodo.texto) == QLatin1String(e.nodo);
        if (!enArbol) listarEntrada(out, e, reloj, QStringLiteral("  "));
    }
    return kAceptada;
}

int ejecutar(const FiscalVE32* api, const PedidoEjecutar& pedido, const RelojConsola& reloj, QTextStream& out,
             QTextStream& err) {
    const Entrada* e = buscarEntradaPorNombre(pedido.entrada);
    if (e == nullptr) {
        err << QStringLiteral("fiscalve: no hay una entrada «%1» (fiscalve listar las muestra).\n").arg(pedido.entrada);
        return kUso;
    }
    QString error;
    const auto ranuras = asignarRanuras(*e, pedido.asignaciones, reloj, &error);
    if (!ranuras) {
        err << QStringLiteral("fiscalve: ") << error << '\n';
        return kUso;
    }
    // The Z report is refused without --si before the library is even checked.
    if (e->variante == Variante::ReduccionZ && !pedido.si) {
        err << QStringLiteral(
            "fiscalve: ¿Está seguro de que desea ejecutar el Reporte Z? Agregue --si para ejecutarlo.\n");
        return kUso;
    }
    if (api == nullptr) return kSinBiblioteca;
    ValoresConsola valores;
    // For a Z report, pedido.si is true by this point, so the report's question is answered with
    // yes.
    Respuesta si(pedido.si);
    const auto r = ejecutarEntrada(*api, *e, *ranuras, valores, si);
    // A conversion failure is reported like the console's error box and counts as a usage error,
    // not as a rejected call.
    if (r->fallo == RegistroLlamada::Fallo::Conversion) {
        // As the console's error box says it.
        err << QStringLiteral("fiscalve: ") << r->error << QStringLiteral(".\n");
        return kUso;
    }
    // With --json the output is the record as a session line; otherwise it is readable text.
    out << (pedido.json ? QString::fromUtf8(lineaDeSesion(*r)) : describirRegistro(*r)) << '\n';
    return llamadaAceptada(*r) ? kAceptada : kRechazada;
}

bool sesionLegible(const QString& ruta, QString* error) {
    // Reads the session with default options only to learn whether it parses; the lines themselves
    // are discarded.
    return leerSesion(ruta, {}, error).has_value();
}

int reproducir(const FiscalVE32* api, const PedidoReproducir& pedido, const RelojConsola& reloj, QTextStream& out,
               QTextStream& err) {
    QString error;
    const auto leida = leerSesion(pedido.sesion, {pedido.cualquierClave}, &error);
    if (!leida) {
        err << QStringLiteral("fiscalve: ") << error << '\n';
        return kUso;
    }
    InformeJUnit junit;
    // The report path is checked before any call is made, so a bad path fails with kUso without
    // reaching the printer.
    if (!pedido.junit.isEmpty() && !junit.abrir(pedido.junit, pedido.sesion, &error)) {
        err << QStringLiteral("fiscalve: ") << error << '\n';
        return kUso;
    }
    if (api == nullptr) return kSinBiblioteca;
    // Warnings are flushed so they appear before the replay's own output.
    for (const QString& aviso : leida->avisos) err << QStringLiteral("fiscalve: aviso: ") << aviso << '\n';
    err.flush();

    constexpr int kDiferenciasMostradas = 20;
    const std::vector<LineaSesion>& sesion = leida->lineas;
    Comparador comparador(pedido.ignorar, pedido.considerar);
    // One ValoresConsola lives through the whole replay and is passed to each repeated call in
    // order.
    ValoresConsola valores;
    std::vector<CasoJUnit> casos;
    int distintas = 0, mostradas = 0, fallidas = 0;
    for (std::size_t i = 0; i < sesion.size(); ++i) {
        const auto& [linea, guardado] = sesion[i];
        CasoJUnit caso;
        // Cases are named by their 1-based position padded to four digits, then the call's name,
        // as "0012 …".
        caso.nombre = QStringLiteral("%1 %2").arg(i + 1, 4, 10, QLatin1Char('0')).arg(nombreDeLlamada(guardado));
        QElapsedTimer reloj_;
        reloj_.start();
        QString porque;
        const auto nuevo = repetirLlamada(*api, guardado, reloj, valores, &porque);
        caso.segundos = static_cast<double>(reloj_.nsecsElapsed()) / 1e9;
        if (!nuevo) {
            caso.error = porque;
        } else if (pedido.comparar && guardado.origen != OrigenLlamada::Configuracion) {
            caso.diferencias = comparador.comparar(guardado, *nuevo);
        }
        // Failures count calls that could not be made or that llamadaFallida flags, whether or not
        // comparison is on.
        fallidas += !nuevo || llamadaFallida(guardado, *nuevo);
        const bool distinta = !caso.error.isEmpty() || !caso.diferencias.empty();
        distintas += distinta;
        if (!distinta) {
            // Without comparison every call prints a summary line; with comparison, equal calls
            // print nothing.
            if (!pedido.comparar) out << QStringLiteral("%1  %2\n").arg(caso.nombre, resumen(*nuevo));
        } else if (mostradas++ < kDiferenciasMostradas) {
            out << QStringLiteral("%1 (línea %2 de la sesión)\n").arg(caso.nombre).arg(linea);
            if (!caso.error.isEmpty()) out << QStringLiteral("  no se pudo hacer: ") << caso.error << '\n';
            for (const auto& d : caso.diferencias)
                out << QStringLiteral("  %1\n    - guardado: %2\n    + obtenido: %3\n")
                           .arg(d.campo, d.guardado, d.obtenido);
        }
        casos.push_back(std::move(caso));
    }
    if (mostradas > kDiferenciasMostradas)
        out << QStringLiteral("… y %1 llamadas distintas más.\n").arg(mostradas - kDiferenciasMostradas);
    if (pedido.comparar)
        out << QStringLiteral("%1 llamadas: %2 iguales, %3 distintas.\n")
                   .arg(sesion.size())
                   .arg(static_cast<int>(sesion.size()) - distintas)
                   .arg(distintas);
    else if (fallidas > 0)
        out << QStringLiteral("%1 llamadas hechas, %2 fallidas.\n").arg(sesion.size()).arg(fallidas);
    else
        out << QStringLiteral("%1 llamadas hechas.\n").arg(sesion.size());
    // The report is written after all calls, with the suite named after the session file's base
    // name. A write failure returns kUso even if every call passed.
    if (!pedido.junit.isEmpty() && !junit.escribir(QFileInfo(pedido.sesion).completeBaseName(), casos, &error)) {
        err << QStringLiteral("fiscalve: ") << error << '\n';
        return kUso;
    }
    // The exit status follows the differences when comparing, and the failed calls otherwise.
    if (pedido.comparar ? distintas > 0 : fallidas > 0) return kRechazada;
    return kAceptada;
}

}  // namespace fiscalve
