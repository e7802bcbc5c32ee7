/*
 * Runs fiscalve's commands: listing the command table, running one entry, replaying a session,
 * comparing two sessions and summarizing one. Each command first checks its arguments, the session
 * file and the JUnit destination, and only then needs the library, answering kSinBiblioteca when
 * api is null. Errors go to err prefixed "fiscalve: ", and results go to out. Replay and
 * comparison share one shape: a loop that pulls one step at a time and adds a JUnit case for each.
 * At most twenty differences are printed in full, then a count of the rest, then a summary line.
 */
#include "console/cli/commands.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "common/ini_file.h"
#include "common/ruta_archivo_ini.h"
#include "console/cli/entry_lookup.h"
#include "console/cli/junit_report.h"
#include "console/core/call/console_values.h"
#include "console/core/call/execution_cycle.h"
#include "console/core/call/record_text.h"
#include "console/core/call/startup_calls.h"
#include "console/core/call/status_texts.h"
#include "console/core/catalogue/catalogue.h"
#include "console/core/catalogue/command_table.h"
#include "console/core/printer/emulator_settings.h"
#include "console/core/printer/temporary_printer.h"
#include "console/core/session/session_comparison.h"
#include "console/core/session/session_format.h"
#include "console/core/session/session_pairing.h"
#include "console/core/session/session_reader.h"
#include "console/core/session/session_replay.h"
#include "console/core/session/session_summary.h"
#include "library/signatures.h"

namespace fiscalve {

namespace {

// A replay and `ejecutar --si` answer the Z report's question with yes: a
// session keeps only the Z reports that were confirmed.
class Respuesta : public Interlocutor {
  public:
    // The Z report's question is answered with the flag given, so without --si a Z report asked
    // during the calls is declined.
    explicit Respuesta(bool si) : si_(si) {}
    bool confirmarReduccionZ() override { return si_; }

  private:
    bool si_;
};

QString ranuraEnPalabras(const Ranura& r, const RelojConsola& reloj) {
    const QString texto = textoPorDefecto(r, reloj);
    // A slot filled from the clock is marked, since its value will be the time of the run rather
    // than the text shown.
    return r.reloj == Reloj::Ninguno ? u'"' + texto + u'"' : QStringLiteral("\"%1\" (del reloj)").arg(texto);
}

void listarEntrada(QTextStream& out, const Entrada& e, const RelojConsola& reloj, const QString& sangria) {
    out << sangria << QString::fromUtf8(e.nodo) << QStringLiteral("  → ") << QString::fromUtf8(e.funcion) << '\n';
    // Slots are numbered from 1, right-aligned to width 2, matching the numbers SLOT=VALOR takes.
    for (std::size_t k = 0; k < e.ranuras.size(); ++k)
        out << sangria
            << QStringLiteral("    %1 %2 %3\n")
                   .arg(k + 1, 2)
                   .arg(QString::fromUtf8(e.ranuras[k].titulo), ranuraEnPalabras(e.ranuras[k], reloj));
}

// One line per call. A failure shows its error text and a written change reads "escrito".
// Otherwise the return code is shown, with its message only when the code is not 1, then the four
// status values and the ST3 wording when one is known. Example: retorno 0 with message "x" and no
// status gives "retorno 0 (x)".
QString resumen(const RegistroLlamada& r) {
    if (r.fallo != RegistroLlamada::Fallo::Ninguno) return r.error;
    if (r.cambio) return QStringLiteral("escrito");
    QString t = r.retorno ? QStringLiteral("retorno %1").arg(*r.retorno) : QStringLiteral("sin llamada");
    if (r.retorno && *r.retorno != 1 && !r.mensaje.isEmpty()) t += QStringLiteral(" (%1)").arg(r.mensaje);
    if (r.estado) {
        t += QStringLiteral("  ACK %1 ST1 %2 ST2 %3 ST3 %4")
                 .arg((*r.estado)[0])
                 .arg((*r.estado)[1])
                 .arg((*r.estado)[2])
                 .arg((*r.estado)[3]);
        if (const auto st3 = textoSt3((*r.estado)[3])) t += QStringLiteral(" (%1)").arg(*st3);
    }
    return t;
}

// The lines a reading skips, said on the standard error as they are met.
OpcionesLectura opcionesLectura(bool cualquierClave, QTextStream& err) {
    // err is captured by reference, so the options must not outlive the stream; each warning is
    // flushed so it appears before whatever the command writes next.
    return {cualquierClave, [&err](const QString& aviso) {
                err << QStringLiteral("fiscalve: aviso: ") << textoVisible(aviso) << '\n';
                err.flush();
            }};
}

}  // namespace

// Walks the catalogue in tree order, indenting two spaces per level; a node that matches an entry
// also lists its slots. Entries whose node text appears nowhere in the catalogue are listed
// afterwards, under their own heading.
int listar(QTextStream& out, const RelojConsola& reloj) {
    QString sangria;
    for (const auto& nodo : catalogo()) {
        const QString texto = QString::fromUtf8(nodo.texto);
        sangria = QString(nodo.nivel * 2, u' ');
        if (const Entrada* e = buscarEntrada(texto))
            listarEntrada(out, *e, reloj, sangria);
        else
            out << sangria << texto << '\n';
    }
    out << QStringLiteral("Sin nodo en el árbol\n");
    for (const auto& e : comandos()) {
        bool enArbol = false;
        // A full scan of the catalogue for each command; the `||` keeps the flag true once a match
        // is found.
        for (const auto& nodo : catalogo()) enArbol = enArbol || QString::fromUtf8(nodo.texto) == QLatin1String(e.nodo);
        if (!enArbol) listarEntrada(out, e, reloj, QStringLiteral("  "));
    }
    return kAceptada;
}

// Checks run before the library is touched: the entry name, the slot assignments, the integer
// slots, then the Z report's confirmation. Only then can a null api end the command with
// kSinBiblioteca.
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
    // The console's own text, with the slot and its parameter named: here
    // there is no window that shows which edit it came from.
    if (const auto mala = ranuraNoEntera(*e, *ranuras)) {
        err << QStringLiteral("fiscalve: ") << describirRanuraNoEntera(*e, *mala) << '\n';
        return kUso;
    }
    if (e->variante == Variante::ReduccionZ && !pedido.si) {
        err << QStringLiteral(
            "fiscalve: ¿Está seguro de que desea ejecutar el Reporte Z? Agregue --si para ejecutarlo.\n");
        return kUso;
    }
    // Reached only after every usage check, so a usage error is reported even when no library
    // could be bound.
    if (api == nullptr) return kSinBiblioteca;
    ValoresConsola valores;
    Respuesta si(pedido.si);
    // Every run is a new process, to the library a console just started.
    const LlamadasInicio inicio = llamadasDeInicio(*api, valores, si);
    const auto r = ejecutarEntrada(*api, *e, *ranuras, valores, si);
    // A value the call could not convert is the user's input, so it is a usage error (status 2),
    // not a refusal.
    if (r->fallo == RegistroLlamada::Fallo::Conversion) {
        err << QStringLiteral("fiscalve: ") << r->error << QStringLiteral(".\n");
        return kUso;
    }
    if (pedido.json) {
        // The start-up calls too, so that a session made of these lines
        // replays on the library as this process drove it.
        for (const RegistroLlamada& registro : inicio.registros())
            out << QString::fromUtf8(lineaDeSesionQueCabe(registro)) << '\n';
        QString aviso;
        out << QString::fromUtf8(lineaDeSesionQueCabe(*r, &aviso)) << '\n';
        if (!aviso.isEmpty()) err << QStringLiteral("fiscalve: aviso: ") << aviso << '\n';
    } else {
        out << describirRegistro(*r) << '\n';
    }
    // The exit status depends only on the entry's own call, not on the start-up calls.
    return llamadaAceptada(*r) ? kAceptada : kRechazada;
}

bool sesionLegible(const QString& ruta, QString* error) {
    // Parses the whole file with default reading options and discards the result; only whether it
    // parsed matters.
    return leerSesion(ruta, {}, error).has_value();
}

// The library that a new emulated printer needs: our emulator, whatever
// FISCALVE32.ini it would read; another library would be handed a
// configuration it does not serve.
bool esElEmulador(const FiscalVE32& api, QString* version) {
    // The buffer is sized from the signature table's width for VersionDll's first parameter and
    // filled with spaces before the library writes into it.
    std::string buffer = Espacios(firmas::de(firmas::Funcion::VersionDll).lista[0].ancho);
    api.VersionDll(buffer.data());
    *version = textoMostrado(buffer);
    return esNuestroEmulador(*version);
}

int reproducir(const FiscalVE32* api, const PedidoReproducir& pedido, const RelojConsola& reloj, QTextStream& out,
               QTextStream& err) {
    QString error;
    // Everything that can be refused before the library is needed comes first: the session is read
    // in full, then the JUnit destination is opened.
    auto leida = leerSesion(pedido.sesion, opcionesLectura(pedido.cualquierClave, err), &error);
    if (!leida) {
        err << QStringLiteral("fiscalve: ") << textoVisible(error) << '\n';
        return kUso;
    }
    InformeJUnit junit;
    if (!pedido.junit.isEmpty() &&
        !junit.abrir(pedido.junit, pedido.sesion, QFileInfo(pedido.sesion).completeBaseName(), &error)) {
        err << QStringLiteral("fiscalve: ") << error << '\n';
        return kUso;
    }
    if (api == nullptr) return kSinBiblioteca;
    std::unique_ptr<ImpresoraTemporal> nueva;
    // A new printer is made only for the emulator; the reload after creating it makes the library
    // read the temporary configuration before the first replayed call.
    if (pedido.impresoraNueva) {
        QString version;
        if (!esElEmulador(*api, &version)) {
            err << QStringLiteral(
                       "fiscalve: --impresora-nueva necesita el emulador de la consola, y la librería cargada "
                       "responde la versión «%1».\n")
                       .arg(version);
            return kUso;
        }
        nueva = ImpresoraTemporal::crear(&error);
        if (!nueva) {
            err << QStringLiteral("fiscalve: ") << error << '\n';
            return kUso;
        }
        api->ReloadINIFile();
    }

    constexpr std::size_t kDiferenciasMostradas = 20;
    Reproduccion reproduccion(*api, std::move(*leida), reloj, {pedido.comparar, pedido.ignorar, pedido.considerar});
    // Counts every differing step, even past the twenty shown, so the tail line can give the rest:
    // 25 differing steps print 20 and then "… y 5 más".
    std::size_t mostradas = 0;
    while (!reproduccion.terminada()) {
        const auto hecho = reproduccion.siguiente();
        // A step that yields nothing ends the loop; the cause is read from reproduccion.error()
        // after the summary.
        if (!hecho) break;
        const LlamadaReproducida& paso = *hecho;
        CasoJUnit caso;
        // The case name is the one-based index padded to four digits, then the call's name: index
        // 6 gives "0007 " followed by the name.
        caso.nombre =
            QStringLiteral("%1 %2").arg(paso.indice + 1, 4, 10, QLatin1Char('0')).arg(nombreDeLlamada(paso.guardado));
        caso.segundos = paso.segundos;
        caso.error = paso.error;
        caso.diferencias = paso.diferencias;
        // Without comparing, what failed the call is the case's failure.
        if (!pedido.comparar && paso.fallida && caso.error.isEmpty()) caso.error = resumen(paso.nuevo);
        // Without comparing, every call is traced line by line; when comparing, only the steps
        // that differ are printed.
        if (paso.veredicto == Veredicto::Igual) {
            if (!pedido.comparar)
                out << QStringLiteral("%1  %2\n").arg(textoVisible(caso.nombre), textoVisible(resumen(paso.nuevo)));
        } else if (mostradas++ < kDiferenciasMostradas) {
            out << QStringLiteral("%1 (línea %2 de la sesión)\n")
                       .arg(textoVisible(caso.nombre), QString::number(paso.linea));
            if (!caso.error.isEmpty())
                out << QStringLiteral("  no se pudo hacer: ") << textoVisible(caso.error) << '\n';
            out << textoDiferencias(caso.diferencias);
        }
        junit.agregar(caso);
    }
    if (mostradas > kDiferenciasMostradas)
        out << QStringLiteral("… y %1 más.\n")
                   .arg(contar(mostradas - kDiferenciasMostradas, "llamada distinta", "llamadas distintas"));
    if (pedido.comparar) {
        // The printer warning is shown only when comparing, with a hint at --impresora-nueva
        // unless that option is already in use.
        if (const QString aviso = reproduccion.avisoImpresora(); !aviso.isEmpty())
            out << aviso
                << (pedido.impresoraNueva
                        ? QString()
                        : QStringLiteral(" --impresora-nueva reproduce en una impresora emulada nueva."))
                << '\n';
    }
    out << resumenReproduccion(reproduccion.cuenta(), pedido.comparar) << '\n';
    if (nueva) {
        // The new printer's store let go before its directory goes, without
        // a reload of the user's own printer.
        nueva->soltar();
        api->ReloadINIFile();
        nueva.reset();
    }
    // A file changed under the replay stops it: what follows is not the session that was checked.
    if (!reproduccion.error().isEmpty()) {
        err << QStringLiteral("fiscalve: ") << textoVisible(reproduccion.error()) << '\n';
        return kUso;
    }
    // The JUnit report is written only after a replay that ended without error.
    if (!pedido.junit.isEmpty() && !junit.escribir(&error)) {
        err << QStringLiteral("fiscalve: ") << error << '\n';
        return kUso;
    }
    const CuentaReproduccion& cuenta = reproduccion.cuenta();
    // When comparing, any step that was not equal rejects the run; otherwise any failed call does.
    if (pedido.comparar ? cuenta.iguales < cuenta.hechas : cuenta.fallidas > 0) return kRechazada;
    return kAceptada;
}

int comparar(const PedidoComparar& pedido, QTextStream& out, QTextStream& err) {
    QString error;
    // Nothing is written: a key of any name is only compared.
    const auto a = leerSesion(pedido.a, opcionesLectura(true, err), &error);
    // b is read only when a was read, so error holds the first failure.
    const auto b = a ? leerSesion(pedido.b, opcionesLectura(true, err), &error) : std::nullopt;
    if (!a || !b) {
        err << QStringLiteral("fiscalve: ") << textoVisible(error) << '\n';
        return kUso;
    }
    InformeJUnit junit;
    if (!pedido.junit.isEmpty()) {
        // canonicalFilePath is empty for a file that does not exist, so a new report path never
        // matches; one that resolves to session b is refused before anything is written.
        const QString destino = QFileInfo(pedido.junit).canonicalFilePath();
        if (!destino.isEmpty() && destino == QFileInfo(pedido.b).canonicalFilePath()) {
            err << QStringLiteral("fiscalve: --junit %1 es la sesión misma: no se escribe el informe sobre ella.\n")
                       .arg(pedido.junit);
            return kUso;
        }
        const QString suite =
            QFileInfo(pedido.a).completeBaseName() + QStringLiteral(" y ") + QFileInfo(pedido.b).completeBaseName();
        if (!junit.abrir(pedido.junit, pedido.a, suite, &error)) {
            err << QStringLiteral("fiscalve: ") << error << '\n';
            return kUso;
        }
    }

    // Names and texts from the files reach the terminal escaped.
    const QString nombreA = textoVisible(QFileInfo(pedido.a).fileName()),
                  nombreB = textoVisible(QFileInfo(pedido.b).fileName());
    ComparacionSesiones c(*a, *b, pedido.ignorar, pedido.considerar);
    // When the sessions cannot be aligned, the output says so once before the pairs that follow.
    if (!c.alineado())
        out << QStringLiteral(
                   "Las sesiones difieren en más de %1 llamadas añadidas o quitadas: las que siguen a su comienzo "
                   "común se emparejan en orden.\n")
                   .arg(kCambiosMaximos);
    constexpr std::size_t kDiferenciasMostradas = 20;
    std::size_t mostradas = 0;
    // i numbers the pairs from 1 for the case names, independently of either file's line numbers.
    for (std::size_t i = 1; !c.terminada(); ++i) {
        const auto par = c.siguiente();
        if (!par) break;
        CasoJUnit caso;
        caso.nombre = QStringLiteral("%1 %2").arg(i, 4, 10, QLatin1Char('0')).arg(par->llamada);
        // Durations are in microseconds: 2500000 becomes 2.5 seconds.
        caso.segundos = static_cast<double>(par->duracionUs) / 1e6;
        QString donde;
        switch (par->clase) {
            case ParComparado::Clase::Igual:
                break;
            case ParComparado::Clase::Distinta:
                caso.diferencias = par->diferencias;
                donde = QStringLiteral("línea %1 de %2, línea %3 de %4")
                            .arg(QString::number(a->numero(*par->a)), nombreA, QString::number(b->numero(*par->b)),
                                 nombreB);
                break;
            case ParComparado::Clase::Falta:
                caso.error = QStringLiteral("falta en %1 (línea %2 de %3)")
                                 .arg(nombreB, QString::number(a->numero(*par->a)), nombreA);
                break;
            case ParComparado::Clase::Sobra:
                caso.error = QStringLiteral("sobra en %1 (línea %2), no está en %3")
                                 .arg(nombreB, QString::number(b->numero(*par->b)), nombreA);
                break;
        }
        // Only unpaired or differing pairs count toward the twenty shown; equal pairs still get a
        // JUnit case.
        if (par->clase != ParComparado::Clase::Igual && mostradas++ < kDiferenciasMostradas) {
            if (caso.error.isEmpty())
                out << QStringLiteral("%1 (%2)\n").arg(textoVisible(caso.nombre), donde)
                    << textoDiferencias(caso.diferencias, nombreA, nombreB);
            else
                out << QStringLiteral("%1: %2\n").arg(textoVisible(caso.nombre), caso.error);
        }
        junit.agregar(caso);
    }
    // An error found while pairing stops the command with a usage status, before the summary and
    // the report.
    if (!c.error().isEmpty()) {
        err << QStringLiteral("fiscalve: ") << textoVisible(c.error()) << '\n';
        return kUso;
    }
    if (mostradas > kDiferenciasMostradas)
        out << QStringLiteral("… y %1 más.\n")
                   .arg(contar(mostradas - kDiferenciasMostradas, "diferencia", "diferencias"));
    out << resumenComparacion(c.cuenta(), a->size(), nombreA, b->size(), nombreB) << '\n';
    if (!pedido.junit.isEmpty() && !junit.escribir(&error)) {
        err << QStringLiteral("fiscalve: ") << error << '\n';
        return kUso;
    }
    // Accepted only when every pair compared equal and nothing was missing or extra.
    return c.cuenta().igual() ? kAceptada : kRechazada;
}

int resumen(const QString& sesion, bool json, QTextStream& out, QTextStream& err) {
    QString error;
    const auto fallo = [&] {
        err << QStringLiteral("fiscalve: ") << textoVisible(error) << '\n';
        return kUso;
    };
    // A line at a time: a day of any length costs the same memory.
    const auto archivo = abrirSesion(sesion, &error);
    if (!archivo) return fallo();
    LectorSesion lector(*archivo, sesion, opcionesLectura(true, err));
    const auto r = resumirSesion(lector, &error);
    if (!r) return fallo();
    const QString nombre = QFileInfo(sesion).fileName();
    // One of the two writers is chosen by the json flag; out is flushed first on failure, so its
    // partial output appears before the error.
    if (!(json ? escribirResumenEnJson : escribirResumenEnTexto)(out, *r, nombre, lector, &error)) {
        out.flush();
        return fallo();
    }
    return kAceptada;
}

}  // namespace fiscalve
