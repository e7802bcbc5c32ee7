#include "console/core/session/session_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <memory>

#include "common/cp1252.h"
#include "common/ini_file.h"
#include "common/session_line.h"
#include "console/core/call/execution_cycle.h"
#include "console/core/call/record_text.h"
#include "console/core/catalogue/command_table.h"
#include "console/core/printer/configuration_keys.h"
#include "console/core/session/session_format.h"
#include "console/core/session/session_pairing.h"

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
    // Named by its node, a record says the function of its entry or none:
    // another would stand for a call the replay does not make.
    if (!r.funcion.empty() && r.funcion != e->funcion) {
        *porque = QStringLiteral("%1 llama a %2, no a «%3»")
                      .arg(QString::fromUtf8(e->nodo), QString::fromUtf8(e->funcion),
                           textoVisible(QString::fromStdString(r.funcion)));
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

// The lines of a session from where its device stands, each bounded: one
// endless line is refused once the bound is read, and a line costs only
// its own length.
class LectorSesion::Lineas {
  public:
    explicit Lineas(QIODevice& origen) : origen_(origen) {}

    enum class Lectura { Linea, Fin, Larga, Error };
    // The next line without its line end; `completa` says whether it had its line feed.
    Lectura siguiente(QByteArray& linea, bool& completa, qint64& inicio) {
        if (origen_.atEnd()) return Lectura::Fin;
        inicio = origen_.pos();
        linea.clear();
        // The line and its line feed, read a piece at a time up to one byte past the bound.
        constexpr qint64 kHasta = static_cast<qint64>(kLineaSesionMaxima) + 1;
        for (;;) {
            const qint64 pieza = std::min<qint64>(kPieza, kHasta - linea.size());
            const qsizetype antes = linea.size();
            const qsizetype hace = antes + static_cast<qsizetype>(pieza) + 1;  // readLine ends what it read with a zero
            if (linea.capacity() < hace) linea.reserve(std::max(hace, 2 * linea.capacity()));
            linea.resize(hace);
            const qint64 leidos = origen_.readLine(linea.data() + antes, pieza + 1);
            if (leidos < 0) return Lectura::Error;
            linea.resize(antes + static_cast<qsizetype>(leidos));
            if (linea.endsWith('\n') || origen_.atEnd()) break;
            if (linea.size() >= kHasta) return Lectura::Larga;
        }
        completa = linea.endsWith('\n');
        if (completa) linea.chop(1);
        if (static_cast<std::size_t>(linea.size()) > kLineaSesionMaxima) return Lectura::Larga;
        if (linea.endsWith('\r')) linea.chop(1);
        return Lectura::Linea;
    }
    bool ir(qint64 posicion) { return origen_.pos() == posicion || origen_.seek(posicion); }
    bool alFinal() const { return origen_.atEnd(); }
    QString causa() const { return origen_.errorString(); }

  private:
    static constexpr qint64 kPieza = 4096;
    QIODevice& origen_;
};

namespace {

uint64_t huellaDe(const QByteArray& linea) {
    return qHash(QByteArrayView(linea), 0);
}

// A record read from its line: whole, or a whole one glued after a cut head
// (then `pegado`). Nothing, and why in `porque`, otherwise.
std::optional<RegistroLlamada> registroLeido(const QByteArray& linea, QString* porque, bool* pegado) {
    *pegado = false;
    if (auto r = registroDeLinea(linea, porque)) return r;
    auto r = registroPegado(linea);
    *pegado = r.has_value();
    return r;
}

// Whether a replay can make the record's call as it says.
bool registroValido(RegistroLlamada& r, const OpcionesLectura& opciones, QString* porque) {
    switch (r.origen) {
        case OrigenLlamada::Aviso:
            return true;
        case OrigenLlamada::Ejecutar:
            return ejecucionValida(r, porque);
        case OrigenLlamada::Configuracion:
            return cambioValido(r, opciones, porque);
        case OrigenLlamada::Inicio:
        case OrigenLlamada::Recarga:
        case OrigenLlamada::Biblioteca:
            return argumentosEncajan(r.funcion, r.argumentos, porque);
    }
    return false;
}

}  // namespace

LectorSesion::LectorSesion(QIODevice& origen, const QString& nombre, OpcionesLectura opciones)
    : lineas_(std::make_unique<Lineas>(origen)), nombre_(nombre), opciones_(std::move(opciones)) {}

LectorSesion::~LectorSesion() = default;

void LectorSesion::avisar(const QString& aviso) {
    if (opciones_.avisar) opciones_.avisar(aviso);
}

std::optional<LineaSesion> LectorSesion::siguiente() {
    const auto enLinea = [&](const QString& que) {
        return QStringLiteral("%1, línea %2: %3").arg(nombre_, QString::number(numero_), que);
    };
    if (!error_.isEmpty()) return std::nullopt;
    for (;;) {
        QByteArray linea;
        bool completa = false;
        qint64 inicio = 0;
        const Lineas::Lectura lectura = lineas_->siguiente(linea, completa, inicio);
        if (lectura == Lineas::Lectura::Fin) {
            if (llamadas_ == 0) error_ = QStringLiteral("La sesión %1 no tiene ninguna llamada.").arg(nombre_);
            return std::nullopt;
        }
        ++numero_;
        if (lectura == Lineas::Lectura::Error) {
            error_ = enLinea(QStringLiteral("no se pudo leer (%1).").arg(lineas_->causa()));
            return std::nullopt;
        }
        if (lectura == Lineas::Lectura::Larga) {
            error_ = enLinea(QStringLiteral("la línea pasa de %1 MiB, el largo máximo de una línea de sesión.")
                                 .arg(kLineaSesionMaxima >> 20));
            return std::nullopt;
        }
        if (linea.trimmed().isEmpty()) continue;
        QString porque;
        bool pegado = false;
        auto r = registroLeido(linea, &porque, &pegado);
        if (pegado) {
            avisar(
                enLinea(QStringLiteral("un registro cortado (quien lo escribía terminó a medias), pegado a otro "
                                       "entero; se salta lo cortado y se lee el otro.")));
        } else if (!r && !completa && lineas_->alFinal() && pareceRegistro(linea)) {
            avisar(
                enLinea(QStringLiteral("un registro cortado, sin su fin de línea (quien lo escribía terminó a "
                                       "medias); se salta.")));
            continue;
        } else if (!r) {
            error_ = enLinea(porque + (completa ? QStringLiteral(".") : QStringLiteral(" (¿sesión cortada?).")));
            return std::nullopt;
        }
        if (!registroValido(*r, opciones_, &porque)) {
            error_ = enLinea(porque + u'.');
            return std::nullopt;
        }
        if (r->origen == OrigenLlamada::Aviso) continue;  // a notice the console's history kept: no call
        inicio_ = inicio;
        huella_ = huellaDe(linea);
        ++llamadas_;
        return LineaSesion{numero_, std::move(*r)};
    }
}

std::optional<RegistroLlamada> LectorSesion::releer(qint64 inicio, uint64_t huella, int numero, QString* error) {
    QByteArray linea;
    bool completa = false;
    QString porque;
    bool pegado = false;
    std::optional<RegistroLlamada> r;
    if (lineas_->ir(inicio) && lineas_->siguiente(linea, completa, inicio) == Lineas::Lectura::Linea &&
        huellaDe(linea) == huella)
        r = registroLeido(linea, &porque, &pegado);
    if (!r || !registroValido(*r, opciones_, &porque)) {
        *error = QStringLiteral("%1, línea %2: la sesión cambió mientras se usaba; la línea ya no es la que se leyó.")
                     .arg(nombre_, QString::number(numero));
        return std::nullopt;
    }
    return r;
}

SesionLeida::SesionLeida() = default;
SesionLeida::SesionLeida(SesionLeida&&) noexcept = default;
SesionLeida& SesionLeida::operator=(SesionLeida&&) noexcept = default;
SesionLeida::~SesionLeida() = default;

std::optional<RegistroLlamada> SesionLeida::registro(std::size_t i, QString* error) const {
    const Llamada& l = llamadas_[i];
    return lector_->releer(l.inicio, l.huella, l.numero, error);
}

std::unique_ptr<QIODevice> abrirSesion(const QString& ruta, QString* error) {
    auto f = std::make_unique<QFile>(ruta);
    if (!QFileInfo(ruta).isFile() || !f->open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("No se puede leer la sesión %1.").arg(ruta);
        return nullptr;
    }
    return f;
}

std::optional<SesionLeida> leerSesion(const QString& ruta, const OpcionesLectura& opciones, QString* error) {
    SesionLeida sesion;
    sesion.archivo_ = abrirSesion(ruta, error);
    if (!sesion.archivo_) return std::nullopt;
    OpcionesLectura propias = opciones;
    if (!propias.avisar) propias.avisar = [&sesion](const QString& aviso) { sesion.avisos << aviso; };
    LectorSesion lector(*sesion.archivo_, ruta, propias);
    QHash<QString, uint32_t> claves;
    while (auto l = lector.siguiente()) {
        const QString clave = clavePareo(l->registro);
        auto it = claves.constFind(clave);
        if (it == claves.cend()) {
            it = claves.insert(clave, static_cast<uint32_t>(sesion.claves_.size()));
            sesion.claves_.push_back(clave);
        }
        sesion.llamadas_.push_back({lector.inicio(), lector.huella(), l->numero, *it});
    }
    if (!lector.error().isEmpty()) {
        *error = lector.error();
        return std::nullopt;
    }
    // Its records read again later, through a reader without warnings: those were told once.
    sesion.lector_ =
        std::make_unique<LectorSesion>(*sesion.archivo_, ruta, OpcionesLectura{opciones.cualquierClave, {}});
    sesion.llamadas_.shrink_to_fit();
    return sesion;
}
