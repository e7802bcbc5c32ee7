#include "console/core/session_reader.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "common/cp1252.h"
#include "common/ini_file.h"
#include "common/session_line.h"
#include "console/core/command_table.h"
#include "console/core/configuration_keys.h"
#include "console/core/execution_cycle.h"
#include "console/core/record_text.h"
#include "console/core/session_format.h"

namespace {

// How many places of a line that does not read are tried as the start of a
// whole record glued after a cut one: a cut head holds few record starts.
constexpr int kIntentosPegado = 16;

// The first keys of a line as the emulator's recording and the console (whose
// JSON objects keep their keys sorted) write it: where a whole record starts.
constexpr const char* kComienzosDeRegistro[] = {R"({"v":)", R"({"argumentos":)"};

// A line cut short by its writer's death still starts as a record does.
bool pareceRegistro(const QByteArray& linea) {
    return linea.startsWith("{\"");
}

// The whole record glued after the cut head of another, where one is.
std::optional<RegistroLlamada> registroPegado(const QByteArray& linea) {
    if (!pareceRegistro(linea)) return std::nullopt;
    int intentos = 0;
    for (qsizetype desde = 1; desde < linea.size() && intentos < kIntentosPegado;) {
        qsizetype siguiente = -1;
        for (const char* comienzo : kComienzosDeRegistro) {
            const qsizetype p = linea.indexOf(comienzo, desde);
            if (p >= 0 && (siguiente < 0 || p < siguiente)) siguiente = p;
        }
        if (siguiente < 0) return std::nullopt;
        ++intentos;
        if (auto r = registroDeLinea(linea.mid(siguiente), nullptr)) return r;
        desde = siguiente + 1;
    }
    return std::nullopt;
}

// A record of origin "ejecutar": its entry exists, and its slots fit it, so
// that a replay sends what the record says and never the entry's defaults in
// place of slots it lacks. A record with no slots at all but the arguments of
// its call takes its slots from them.
bool ejecucionValida(RegistroLlamada& r, QString* porque) {
    const QString nombre = r.nodo.isEmpty() ? QString::fromStdString(r.funcion) : r.nodo;
    const Entrada* e = r.nodo.isEmpty() ? buscarEntradaPorNombre(nombre) : buscarEntrada(r.nodo);
    if (e == nullptr) {
        *porque = QStringLiteral("entrada desconocida «%1»").arg(textoVisible(nombre));
        return false;
    }
    const std::size_t m = e->ranuras.size();
    if (r.ranuras.size() == m) return true;
    if (r.ranuras.empty()) {
        if (auto deArgumentos = ranurasDeArgumentos(*e, r)) {
            r.ranuras = std::move(*deArgumentos);
            return true;
        }
        *porque = QStringLiteral("%1 lleva %2 ranuras y el registro no trae ninguna, ni los argumentos de su llamada")
                      .arg(QString::fromUtf8(e->nodo))
                      .arg(m);
        return false;
    }
    *porque = QStringLiteral("%1 lleva %2 ranuras, no %3").arg(QString::fromUtf8(e->nodo)).arg(m).arg(r.ranuras.size());
    return false;
}

// A record of origin "configuracion": a change to write, of names the INI
// layer takes, and (unless the user allows any) of a key the console writes.
bool cambioValido(const RegistroLlamada& r, const OpcionesLectura& opciones, QString* porque) {
    if (!r.cambio) {
        *porque = QStringLiteral("un cambio de configuración sin \"cambio\"");
        return false;
    }
    const auto& [seccion, clave, valor] = *r.cambio;
    // Said as a terminal may show it: the name comes from the file.
    const QString nombre = textoVisible(QStringLiteral("[%1] %2").arg(QString::fromStdString(cp1252::toUtf8(seccion)),
                                                                      QString::fromStdString(cp1252::toUtf8(clave))));
    if (!ini::nombreValido(seccion) || !ini::nombreValido(clave)) {
        *porque = QStringLiteral("el cambio «%1» lleva en su nombre saltos de línea, '=', '[' o ']'").arg(nombre);
        return false;
    }
    if (!opciones.cualquierClave && !claveDeLaConsola(seccion, clave)) {
        *porque = QStringLiteral(
                      "la consola no escribe la clave «%1» de FISCALVE32.ini (--cualquier-clave permite "
                      "escribir cualquiera)")
                      .arg(nombre);
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<RanuraUsada>> ranurasDeArgumentos(const Entrada& e, const RegistroLlamada& r) {
    if (!argumentosEncajan(e.funcion, r.argumentos, nullptr)) return std::nullopt;
    std::vector<std::optional<RanuraUsada>> ranuras(e.ranuras.size());
    std::size_t k = 0;
    for (const Argumento& a : e.argumentos) {
        const ArgumentoPasado& pasado = r.argumentos[k];
        if (a.tipo == Tipo::Texto || a.tipo == Tipo::Entero) {
            const QString texto = a.tipo == Tipo::Entero ? QString::number(pasado.entero)
                                  : pasado.clase == ArgumentoPasado::Clase::Texto
                                      ? QString::fromStdString(cp1252::toUtf8(pasado.bytes))
                                      : QString();
            // A text the code page lacks could not say its bytes again.
            if (cp1252::fromUtf8(texto.toStdString()) != pasado.bytes && a.tipo == Tipo::Texto) return std::nullopt;
            ranuras[static_cast<std::size_t>(a.valor - 1)] = RanuraUsada{texto, false};
        }
        k += a.tipo == Tipo::Estado ? 4 : 1;
    }
    std::vector<RanuraUsada> todas;
    for (const auto& ranura : ranuras) {
        if (!ranura) return std::nullopt;
        todas.push_back(*ranura);
    }
    return todas;
}

std::optional<SesionLeida> leerSesion(const QString& ruta, const OpcionesLectura& opciones, QString* error) {
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("No se puede leer la sesión %1.").arg(ruta);
        return std::nullopt;
    }
    // One buffer for every line: its pages are taken only as far as lines reach.
    const qint64 capacidad = static_cast<qint64>(kLineaSesionMaxima) + 2;
    const std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(capacidad)]);
    SesionLeida sesion;
    const auto enLinea = [&](int numero, const QString& que) {
        return QStringLiteral("%1, línea %2: %3").arg(ruta).arg(numero).arg(que);
    };
    int numero = 0;
    while (!f.atEnd()) {
        const qint64 leidos = f.readLine(buffer.get(), capacidad);
        ++numero;
        if (leidos < 0) {
            *error = enLinea(numero, QStringLiteral("no se pudo leer (%1).").arg(f.errorString()));
            return std::nullopt;
        }
        if (leidos == capacidad - 1 && buffer[static_cast<std::size_t>(leidos - 1)] != '\n') {
            *error = enLinea(numero, QStringLiteral("la línea pasa de %1 MiB, el largo máximo de una línea de sesión.")
                                         .arg(kLineaSesionMaxima >> 20));
            return std::nullopt;
        }
        QByteArray linea(buffer.get(), static_cast<qsizetype>(leidos));
        const bool completa = linea.endsWith('\n');
        if (completa) linea.chop(1);
        if (linea.endsWith('\r')) linea.chop(1);
        if (linea.trimmed().isEmpty()) continue;
        QString porque;
        auto r = registroDeLinea(linea, &porque);
        if (!r) {
            r = registroPegado(linea);
            if (r) {
                sesion.avisos << enLinea(numero,
                                         QStringLiteral("un registro cortado (quien lo escribía terminó a medias), "
                                                        "pegado a otro entero; se salta lo cortado y se lee el otro."));
            } else if (!completa && f.atEnd() && pareceRegistro(linea)) {
                sesion.avisos << enLinea(numero,
                                         QStringLiteral("un registro cortado, sin su fin de línea (quien lo escribía "
                                                        "terminó a medias); se salta."));
                continue;
            } else {
                *error =
                    enLinea(numero, porque + (completa ? QStringLiteral(".") : QStringLiteral(" (¿sesión cortada?).")));
                return std::nullopt;
            }
        }
        bool valido = true;
        switch (r->origen) {
            case OrigenLlamada::Aviso:
                continue;  // a notice the console's history kept: nothing to replay
            case OrigenLlamada::Ejecutar:
                valido = ejecucionValida(*r, &porque);
                break;
            case OrigenLlamada::Configuracion:
                valido = cambioValido(*r, opciones, &porque);
                break;
            case OrigenLlamada::Inicio:
            case OrigenLlamada::Recarga:
            case OrigenLlamada::Biblioteca:
                valido = argumentosEncajan(r->funcion, r->argumentos, &porque);
                break;
        }
        if (!valido) {
            *error = enLinea(numero, porque + u'.');
            return std::nullopt;
        }
        sesion.lineas.push_back({numero, std::move(*r)});
    }
    if (sesion.lineas.empty()) {
        *error = QStringLiteral("La sesión %1 no tiene ninguna llamada.").arg(ruta);
        return std::nullopt;
    }
    return sesion;
}
