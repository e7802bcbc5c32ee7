// fiscalve: the console's entries from the command line, one at a time or a
// saved session replayed and compared, for a point-of-sale team's own CI.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "console/cli/commands.h"
#include "console/cli/paper_command.h"
#include "library/binding.h"

namespace {

// The text that -h, --help and --ayuda print as it stands. It is decoded as UTF-8 only when
// printed, so its accented letters depend on the source file being saved as UTF-8. Each option it
// describes has a matching QCommandLineOption in main, and the two have to be changed together.
const char* const kAyuda = R"(Uso: fiscalve [opciones] ORDEN [argumentos]

Ejecuta las entradas de la consola fiscal sobre la librería de la impresora,
una a una o reproduciendo una sesión guardada.

Órdenes:
  listar                          Las entradas del árbol por categoría, con sus
                                  parámetros (título y valor por defecto) y la
                                  función que llama cada una.
  ejecutar ENTRADA [SLOT=VALOR...]
                                  Ejecuta una entrada como la consola: ENTRADA es
                                  el texto del nodo o el nombre de la función, con
                                  o sin "FiscalVE_"; SLOT es 1 a 11 o el nombre del
                                  parámetro en FiscalVE32.h. Los parámetros no
                                  dados toman su valor por defecto. Antes hace
                                  las llamadas de arranque de la consola.
  reproducir SESION.jsonl         Repite, en orden, las llamadas de una sesión
                                  guardada por la consola o por --json.
  comparar A.jsonl B.jsonl        Compara dos sesiones sin llamar a la librería:
                                  empareja sus llamadas por función y orden, las
                                  compara con las reglas de --comparar y nombra
                                  las que faltan en B o sobran en B.
  resumen SESION.jsonl            Las llamadas por función, los rechazos con el
                                  texto de su ST3, los documentos abiertos y
                                  cerrados y las llamadas más lentas (--json: un
                                  objeto JSON).
  papel [-f] [-n N]               El papel de la impresora emulada (Papel.txt)
                                  en la codificación de la terminal: entero, o
                                  sus últimas N líneas; con -f, sus últimas 10
                                  (o N) y después lo que vaya imprimiendo, como
                                  tail -f, hasta Ctrl+C.

Opciones:
  --biblioteca RUTA   La librería a usar (si no, la de la consola: la variable
                      CONSOLA_FISCAL_LIBRERIA, la que está junto al programa, o
                      la del sistema).
  --ini RUTA          El FISCALVE32.ini que usa la librería (pone FISCALVE32_INI).
  --impresora-nueva   Reproduce en una impresora emulada nueva, en un
                      directorio temporal que se borra al terminar (necesita
                      el emulador; no va con --ini).
  --si                Responde sí a la pregunta del Reporte Z.
  --json              Escribe en el formato de sesión los registros de las
                      llamadas de arranque (la versión, el estado extendido) y
                      el de la entrada (con resumen: el resumen como un objeto
                      JSON).
  --comparar          Compara cada llamada repetida con la guardada.
  --ignorar CAMPO     No compara ese campo (repetible): "st1", "respuestas",
                      "NumeroCupon.respuestas", "archivoRetorno"...
  --considerar CAMPO  Compara un campo que las reglas enmascaran (repetible).
  --junit ARCHIVO     Escribe el resultado como JUnit XML (nunca sobre la sesión).
  --cualquier-clave   Deja que la sesión escriba cualquier clave de
                      FISCALVE32.ini; sin ella, solo las que escribe la consola
                      (las cinco de «Sistema» y las de «Emulador» de
                      Ver > Impresora emulada).
  -f, --seguir        Con papel: sigue el papel mientras se imprime.
  -n, --lineas N      Con papel: solo sus últimas N líneas.
  -h, --help          Muestra esta ayuda.
  --version           Muestra la versión.

Estado de salida: 0 aceptada (o sesiones iguales); 1 rechazada, código de
error, sesión distinta (o con llamadas que faltan o sobran), sin papel que
mostrar o, sin --comparar, una llamada con un código de error que la sesión no
tenía; 2 error de uso o de la sesión (también un --ini que no existe); 3 la
librería no se pudo cargar. Una línea de sesión tiene a lo sumo 64 MiB.
Las reglas de comparación están en docs/sesiones.md.
)";

}  // namespace

// Checks run in a fixed order: parsing, help and version, option conflicts, the --ini file, then
// the commands that need no library (listar, papel, comparar, resumen). Only ejecutar and
// reproducir reach the library loading at the end, so the first four still work when no library
// can be loaded.
int main(int argc, char* argv[]) {
    // The application object has to exist before arguments() is read below, and before papel -f
    // starts its event loop with QCoreApplication::exec.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fiscalve"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CONSOLA_VERSION));
    QTextStream out(stdout), err(stderr);

    QCommandLineParser p;
    // The parser's built-in help option is not used, so help is an ordinary flag with three names.
    // It is handled by hand below so that kAyuda is printed instead of Qt's generated text.
    const QCommandLineOption ayuda({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("ayuda")}, {});
    const QCommandLineOption version(QStringLiteral("version"), {});
    // An option with a value name such as "RUTA" takes a value. Leaving that value out makes
    // parse() fail, and the error then names no unknown option.
    const QCommandLineOption biblioteca(QStringLiteral("biblioteca"), {}, QStringLiteral("RUTA"));
    const QCommandLineOption ini(QStringLiteral("ini"), {}, QStringLiteral("RUTA"));
    const QCommandLineOption si(QStringLiteral("si"), {});
    const QCommandLineOption json(QStringLiteral("json"), {});
    const QCommandLineOption comparar(QStringLiteral("comparar"), {});
    // Both --ignorar and --considerar can be repeated: p.values() collects every occurrence in
    // order. Passing each of them twice gives two entries in each list.
    const QCommandLineOption ignorar(QStringLiteral("ignorar"), {}, QStringLiteral("CAMPO"));
    const QCommandLineOption considerar(QStringLiteral("considerar"), {}, QStringLiteral("CAMPO"));
    const QCommandLineOption junit(QStringLiteral("junit"), {}, QStringLiteral("ARCHIVO"));
    const QCommandLineOption cualquierClave(QStringLiteral("cualquier-clave"), {});
    const QCommandLineOption impresoraNueva(QStringLiteral("impresora-nueva"), {});
    const QCommandLineOption seguir({QStringLiteral("f"), QStringLiteral("seguir")}, {});
    const QCommandLineOption lineas({QStringLiteral("n"), QStringLiteral("lineas")}, {}, QStringLiteral("N"));
    p.addOptions({ayuda, version, biblioteca, ini, si, json, comparar, ignorar, considerar, junit, cualquierClave,
                  impresoraNueva, seguir, lineas});
    // parse() fails for an unknown option or for a missing value, and unknownOptionNames() tells
    // the two apart. For example, "fiscalve --junit" with nothing after it has no unknown name, so
    // the message is "falta el valor de una opción".
    if (!p.parse(QCoreApplication::arguments())) {
        const QStringList desconocidas = p.unknownOptionNames();
        err << QStringLiteral("fiscalve: ")
            << (desconocidas.isEmpty() ? QStringLiteral("falta el valor de una opción")
                                       : QStringLiteral("opción desconocida «%1»").arg(desconocidas.first()))
            << QStringLiteral(" (fiscalve --help).\n");
        return fiscalve::kUso;
    }
    // Help and version return before any other check. For example, "fiscalve --help --ini
    // missing.ini" prints the help and exits 0 without ever looking at the file.
    if (p.isSet(ayuda)) {
        out << QString::fromUtf8(kAyuda);
        return 0;
    }
    if (p.isSet(version)) {
        out << QStringLiteral("fiscalve ") << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    // value(0) gives an empty string when no positional argument was given. That empty command is
    // what produces "falta la orden" further down.
    const QStringList posicionales = p.positionalArguments();
    const QString orden = posicionales.value(0);
    // The conflict is reported before the --ini file is checked. With both options given and a
    // missing file, the message is about the conflict, not about the file.
    if (p.isSet(ini) && p.isSet(impresoraNueva)) {
        err << QStringLiteral("fiscalve: --impresora-nueva hace su propio FISCALVE32.ini; no va con --ini.\n");
        return fiscalve::kUso;
    }
    // The variable is set before any command runs and before the library is loaded. That way
    // everything that follows sees the file chosen on the command line, which is how the help
    // describes --ini.
    if (p.isSet(ini)) {
        // Every call would answer -4: said before the first.
        if (!QFileInfo(p.value(ini)).isFile()) {
            err << QStringLiteral("fiscalve: --ini %1: no existe ese archivo de configuración.\n").arg(p.value(ini));
            return fiscalve::kUso;
        }
        qputenv("FISCALVE32_INI", QFile::encodeName(p.value(ini)));
    }
    // One clock is shared by listar, ejecutar and reproducir, so the clock defaults they show or
    // pass all come from the same source.
    const RelojConsola reloj;

    // listar is accepted only with no further arguments. "fiscalve listar x" fails every later
    // test and ends at the "orden no válida «listar»" error.
    if (orden == QLatin1String("listar") && posicionales.size() == 1) return fiscalve::listar(out, reloj);
    // -f and -n are rejected for every command that reaches this line, except papel.
    if (orden != QLatin1String("papel") && (p.isSet(seguir) || p.isSet(lineas))) {
        err << QStringLiteral("fiscalve: -f y -n son opciones de «papel» (fiscalve --help).\n");
        return fiscalve::kUso;
    }
    // papel with extra positional arguments also falls through to the invalid-command error.
    if (orden == QLatin1String("papel") && posicionales.size() == 1) {
        // An empty optional for lineas means -n was not given, which lets papel choose its own
        // default.
        fiscalve::PedidoPapel pedido{p.isSet(seguir), std::nullopt};
        if (p.isSet(lineas)) {
            bool numero = false;
            // Anything that is not a whole number, or is negative, is a usage error. So "-n abc"
            // and "-n -3" both return kUso, while "-n 0" is accepted.
            const int n = p.value(lineas).toInt(&numero);
            if (!numero || n < 0) {
                err << QStringLiteral("fiscalve: «%1» no es un número de líneas (fiscalve --help).\n")
                           .arg(p.value(lineas));
                return fiscalve::kUso;
            }
            pedido.lineas = n;
        }
        // The paper is written as raw bytes to stdout, not through the QTextStream, and notes go
        // to err.
        return fiscalve::papel(pedido, stdout, err);
    }
    // Sessions alone, without a library.
    if (orden == QLatin1String("comparar") && posicionales.size() == 3)
        return fiscalve::comparar(
            {posicionales[1], posicionales[2], p.values(ignorar), p.values(considerar), p.value(junit)}, out, err);
    if (orden == QLatin1String("resumen") && posicionales.size() == 2)
        return fiscalve::resumen(posicionales[1], p.isSet(json), out, err);

    // Both requests are declared, but only the one matching the command is filled in; correr later
    // picks which one to use from orden.
    fiscalve::PedidoEjecutar ejecucion;
    fiscalve::PedidoReproducir reproduccion;
    if (orden == QLatin1String("ejecutar") && posicionales.size() >= 2) {
        // Everything after the entry name is passed on as SLOT=VALOR text, unparsed.
        ejecucion = {posicionales[1], posicionales.mid(2), p.isSet(si), p.isSet(json)};
    } else if (orden == QLatin1String("reproducir") && posicionales.size() == 2) {
        // The values are given by position, so their order here has to follow the order of
        // PedidoReproducir's fields.
        reproduccion = {posicionales[1], p.isSet(comparar),       p.values(ignorar),      p.values(considerar),
                        p.value(junit),  p.isSet(cualquierClave), p.isSet(impresoraNueva)};
    } else {
        // Any command not matched above, or a known command with the wrong number of arguments,
        // ends here.
        err << QStringLiteral("fiscalve: ")
            << (orden.isEmpty() ? QStringLiteral("falta la orden") : QStringLiteral("orden no válida «%1»").arg(orden))
            << QStringLiteral(" (fiscalve --help).\n");
        return fiscalve::kUso;
    }
    // The lambda takes the api as a parameter, so the same dispatch can be run once with a null
    // api, before the library error is reported.
    auto correr = [&](const FiscalVE32* api) {
        return orden == QLatin1String("ejecutar") ? fiscalve::ejecutar(api, ejecucion, reloj, out, err)
                                                  : fiscalve::reproducir(api, reproduccion, reloj, out, err);
    };

    // --biblioteca replaces the default path from rutaLibreria(). carga owns whatever was loaded
    // until main returns.
    const CargaLibreria carga =
        cargarLibreria(p.isSet(biblioteca) ? p.value(biblioteca).toStdString() : rutaLibreria());
    // With no library, the command is still run with a null api, only to learn whether the request
    // itself is wrong. If it reports kUso, that status is returned. Any other status is dropped,
    // and the loading error is reported with kSinBiblioteca.
    if (!carga.api) {
        // What is wrong with the command line is said first.
        if (const int estado = correr(nullptr); estado == fiscalve::kUso) return estado;
        err << QStringLiteral("fiscalve: ") << QString::fromStdString(carga.error) << '\n';
        return fiscalve::kSinBiblioteca;
    }
    // carga.api stays alive for the whole command because carga is a local that outlives this
    // call.
    return correr(carga.api.get());
}
