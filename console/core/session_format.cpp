#include "console/core/session_format.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <array>
#include <stdexcept>

#include "common/cp1252.h"

namespace {

// Names as they appear in the file, one table per enumeration.
constexpr std::array<std::pair<OrigenLlamada, const char*>, 6> kOrigenes{{
    {OrigenLlamada::Ejecutar, "ejecutar"},
    {OrigenLlamada::Inicio, "inicio"},
    {OrigenLlamada::Recarga, "recarga"},
    {OrigenLlamada::Configuracion, "configuracion"},
    {OrigenLlamada::Biblioteca, "biblioteca"},
    {OrigenLlamada::Aviso, "aviso"},
}};
constexpr std::array<std::pair<ArgumentoPasado::Clase, const char*>, 5> kClases{{
    {ArgumentoPasado::Clase::Texto, "texto"},
    {ArgumentoPasado::Clase::Nulo, "nulo"},
    {ArgumentoPasado::Clase::Entero, "entero"},
    {ArgumentoPasado::Clase::Buffer, "buffer"},
    {ArgumentoPasado::Clase::Estado, "estado"},
}};
constexpr std::array<std::pair<RegistroLlamada::Lectura, const char*>, 4> kLecturas{{
    {RegistroLlamada::Lectura::SinArchivo, "sin-archivo"},
    {RegistroLlamada::Lectura::NoSeAbre, "no-se-abre"},
    {RegistroLlamada::Lectura::ErrorLectura, "error"},
    {RegistroLlamada::Lectura::Leido, "leido"},
}};
constexpr std::array<std::pair<RegistroLlamada::Fallo, const char*>, 2> kFallos{{
    {RegistroLlamada::Fallo::Conversion, "conversion"},
    {RegistroLlamada::Fallo::Excepcion, "excepcion"},
}};

template <typename E, std::size_t N>
const char* nombre(const std::array<std::pair<E, const char*>, N>& tabla, E valor) {
    for (const auto& [v, n] : tabla)
        if (v == valor) return n;
    return "";
}

// A field that does not read raises this; registroDeLinea turns it into the error.
struct Malformado : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <typename E, std::size_t N>
E valorDe(const std::array<std::pair<E, const char*>, N>& tabla, const QJsonValue& v, const char* campo) {
    for (const auto& [valor, n] : tabla)
        if (v.toString() == QLatin1String(n)) return valor;
    throw Malformado(std::string("valor desconocido en \"") + campo + "\"");
}

QJsonValue texto(const std::string& bytes, const QString& lectura) {
    QJsonObject o;
    o[QStringLiteral("texto")] = lectura;
    o[QStringLiteral("hex")] = QString::fromLatin1(QByteArray::fromStdString(bytes).toHex());
    return o;
}
QJsonValue texto(const std::string& bytes) {
    return texto(bytes, QString::fromStdString(cp1252::toUtf8(bytes)));
}

QJsonValue textoOpcional(const std::optional<std::string>& bytes) {
    return bytes ? texto(*bytes) : QJsonValue(QJsonValue::Null);
}

std::string bytesDe(const QJsonValue& v, const char* campo) {
    const QJsonValue hex = v.toObject().value(QStringLiteral("hex"));
    if (!v.isObject() || !hex.isString()) throw Malformado(std::string("texto sin \"hex\" en \"") + campo + "\"");
    const QByteArray crudo = hex.toString().toLatin1();
    const auto decodificado = QByteArray::fromHex(crudo);
    if (crudo.size() % 2 != 0 || decodificado.toHex() != crudo.toLower())
        throw Malformado(std::string("\"hex\" no válido en \"") + campo + "\"");
    return decodificado.toStdString();
}

int64_t entero(const QJsonValue& v, const char* campo) {
    if (!v.isDouble()) throw Malformado(std::string("se esperaba un número en \"") + campo + "\"");
    return static_cast<int64_t>(v.toDouble());
}
int32_t entero32(const QJsonValue& v, const char* campo) {
    const int64_t n = entero(v, campo);
    if (n < INT32_MIN || n > INT32_MAX) throw Malformado(std::string("número fuera de rango en \"") + campo + "\"");
    return static_cast<int32_t>(n);
}
std::optional<int32_t> entero32Opcional(const QJsonValue& v, const char* campo) {
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    return entero32(v, campo);
}
QJsonValue opcional(const std::optional<int32_t>& n) {
    return n ? QJsonValue(*n) : QJsonValue(QJsonValue::Null);
}
QJsonValue textoQt(const QString& t) {
    return t.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t);
}

}  // namespace

QByteArray lineaDeSesion(const RegistroLlamada& r) {
    QJsonObject o;
    o[QStringLiteral("v")] = kVersionSesion;
    o[QStringLiteral("cuando")] = QDateTime::fromMSecsSinceEpoch(r.cuando, Qt::UTC).toString(Qt::ISODateWithMs);
    o[QStringLiteral("origen")] = QLatin1String(nombre(kOrigenes, r.origen));
    o[QStringLiteral("nodo")] = textoQt(r.nodo);
    o[QStringLiteral("funcion")] =
        r.funcion.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(r.funcion));

    QJsonArray ranuras;
    for (const auto& s : r.ranuras) {
        QJsonObject ranura;
        // A slot's reading is its own text, which may hold what the code page
        // lacks; its bytes are what the library was given.
        ranura[QStringLiteral("texto")] = texto(cp1252::fromUtf8(s.texto.toStdString()), s.texto);
        ranura[QStringLiteral("reloj")] = s.relojIntacto;
        ranuras.append(ranura);
    }
    o[QStringLiteral("ranuras")] = ranuras;

    QJsonArray argumentos;
    for (const auto& a : r.argumentos) {
        QJsonObject arg;
        arg[QStringLiteral("clase")] = QLatin1String(nombre(kClases, a.clase));
        if (a.clase == ArgumentoPasado::Clase::Texto) arg[QStringLiteral("valor")] = texto(a.bytes);
        if (a.clase == ArgumentoPasado::Clase::Entero) arg[QStringLiteral("valor")] = a.entero;
        if (a.clase == ArgumentoPasado::Clase::Buffer) arg[QStringLiteral("ancho")] = a.ancho;
        argumentos.append(arg);
    }
    o[QStringLiteral("argumentos")] = argumentos;

    o[QStringLiteral("retorno")] = opcional(r.retorno);
    o[QStringLiteral("mensaje")] = textoQt(r.mensaje);
    o[QStringLiteral("retornoEstado")] = opcional(r.retornoEstado);
    if (r.estado) {
        QJsonObject e;
        const char* const nombres[] = {"ack", "st1", "st2", "st3"};
        for (std::size_t i = 0; i < 4; ++i) e[QLatin1String(nombres[i])] = (*r.estado)[i];
        o[QStringLiteral("estado")] = e;
    } else {
        o[QStringLiteral("estado")] = QJsonValue::Null;
    }
    QJsonArray respuestas;
    for (const auto& b : r.respuestas) respuestas.append(texto(b, textoMostrado(b)));
    o[QStringLiteral("respuestas")] = respuestas;

    if (r.lectura != RegistroLlamada::Lectura::NoHubo) {
        o[QStringLiteral("lecturaRetorno")] = QLatin1String(nombre(kLecturas, r.lectura));
        if (r.lectura == RegistroLlamada::Lectura::ErrorLectura) o[QStringLiteral("errorLectura")] = r.errorLectura;
        o[QStringLiteral("archivoRetorno")] = textoOpcional(r.archivoRetorno);
    }
    if (r.cambio) {
        QJsonObject c;
        c[QStringLiteral("seccion")] = QString::fromStdString(cp1252::toUtf8(r.cambio->seccion));
        c[QStringLiteral("clave")] = QString::fromStdString(cp1252::toUtf8(r.cambio->clave));
        c[QStringLiteral("valor")] = texto(r.cambio->valor);
        o[QStringLiteral("cambio")] = c;
    }
    o[QStringLiteral("duracionUs")] = static_cast<double>(r.duracionUs);
    if (r.fallo != RegistroLlamada::Fallo::Ninguno) {
        o[QStringLiteral("fallo")] = QLatin1String(nombre(kFallos, r.fallo));
        o[QStringLiteral("error")] = r.error;
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<RegistroLlamada> registroDeLinea(const QByteArray& linea, QString* error) {
    QJsonParseError analisis{};
    const QJsonDocument doc = QJsonDocument::fromJson(linea, &analisis);
    if (analisis.error != QJsonParseError::NoError) {
        if (error) *error = QStringLiteral("la línea no es un objeto JSON (%1)").arg(analisis.errorString());
        return std::nullopt;
    }
    if (!doc.isObject()) {
        if (error) *error = QStringLiteral("la línea no es un objeto JSON, sino una lista");
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    const QJsonValue version = o.value(QStringLiteral("v"));
    if (!version.isDouble()) {
        if (error) *error = QStringLiteral("la línea no tiene \"v\"");
        return std::nullopt;
    }
    // Compared as written: 1.5 is no version, and toInt() would read it as 0.
    if (version.toDouble() != kVersionSesion) {
        if (error)
            *error = QStringLiteral("versión %1 del formato de sesión; esta versión lee la %2")
                         .arg(QString::number(version.toDouble()))
                         .arg(kVersionSesion);
        return std::nullopt;
    }
    try {
        RegistroLlamada r;
        const QJsonValue cuando = o.value(QStringLiteral("cuando"));
        if (cuando.isString()) {
            const QDateTime t = QDateTime::fromString(cuando.toString(), Qt::ISODateWithMs);
            if (!t.isValid()) throw Malformado("fecha no válida en \"cuando\"");
            r.cuando = t.toMSecsSinceEpoch();
        }
        r.origen = valorDe(kOrigenes, o.value(QStringLiteral("origen")), "origen");
        r.nodo = o.value(QStringLiteral("nodo")).toString();
        r.funcion = o.value(QStringLiteral("funcion")).toString().toStdString();
        for (const auto& v : o.value(QStringLiteral("ranuras")).toArray()) {
            const QJsonObject ranura = v.toObject();
            const QJsonValue t = ranura.value(QStringLiteral("texto"));
            const QString texto = t.toObject().value(QStringLiteral("texto")).toString();
            // The hex is the truth; a slot is replayed from its text, so the
            // two must say the same bytes (an edited text, a forgotten hex).
            if (bytesDe(t, "ranuras") != cp1252::fromUtf8(texto.toStdString()))
                throw Malformado("la ranura " + std::to_string(r.ranuras.size() + 1) +
                                 " dice en \"texto\" otros bytes que en \"hex\"");
            r.ranuras.push_back({texto, ranura.value(QStringLiteral("reloj")).toBool()});
        }
        for (const auto& v : o.value(QStringLiteral("argumentos")).toArray()) {
            const QJsonObject arg = v.toObject();
            ArgumentoPasado a;
            a.clase = valorDe(kClases, arg.value(QStringLiteral("clase")), "clase");
            if (a.clase == ArgumentoPasado::Clase::Texto)
                a.bytes = bytesDe(arg.value(QStringLiteral("valor")), "valor");
            if (a.clase == ArgumentoPasado::Clase::Entero)
                a.entero = entero32(arg.value(QStringLiteral("valor")), "valor");
            if (a.clase == ArgumentoPasado::Clase::Buffer)
                a.ancho = entero32(arg.value(QStringLiteral("ancho")), "ancho");
            r.argumentos.push_back(std::move(a));
        }
        r.retorno = entero32Opcional(o.value(QStringLiteral("retorno")), "retorno");
        r.mensaje = o.value(QStringLiteral("mensaje")).toString();
        r.retornoEstado = entero32Opcional(o.value(QStringLiteral("retornoEstado")), "retornoEstado");
        if (const QJsonValue e = o.value(QStringLiteral("estado")); e.isObject()) {
            const char* const nombres[] = {"ack", "st1", "st2", "st3"};
            EstadoImpresora estado{};
            for (std::size_t i = 0; i < 4; ++i)
                estado[i] = entero32(e.toObject().value(QLatin1String(nombres[i])), nombres[i]);
            r.estado = estado;
        }
        for (const auto& v : o.value(QStringLiteral("respuestas")).toArray())
            r.respuestas.push_back(bytesDe(v, "respuestas"));
        if (const QJsonValue l = o.value(QStringLiteral("lecturaRetorno")); !l.isUndefined() && !l.isNull()) {
            r.lectura = valorDe(kLecturas, l, "lecturaRetorno");
            if (r.lectura == RegistroLlamada::Lectura::ErrorLectura)
                r.errorLectura = entero32(o.value(QStringLiteral("errorLectura")), "errorLectura");
            if (const QJsonValue a = o.value(QStringLiteral("archivoRetorno")); a.isObject())
                r.archivoRetorno = bytesDe(a, "archivoRetorno");
        }
        if (const QJsonValue c = o.value(QStringLiteral("cambio")); c.isObject()) {
            const QJsonObject cambio = c.toObject();
            r.cambio =
                CambioConfiguracion{cp1252::fromUtf8(cambio.value(QStringLiteral("seccion")).toString().toStdString()),
                                    cp1252::fromUtf8(cambio.value(QStringLiteral("clave")).toString().toStdString()),
                                    bytesDe(cambio.value(QStringLiteral("valor")), "valor")};
        }
        if (const QJsonValue d = o.value(QStringLiteral("duracionUs")); !d.isUndefined())
            r.duracionUs = entero(d, "duracionUs");
        if (const QJsonValue f = o.value(QStringLiteral("fallo")); f.isString()) {
            r.fallo = valorDe(kFallos, f, "fallo");
            r.error = o.value(QStringLiteral("error")).toString();
        }
        return r;
    } catch (const Malformado& m) {
        if (error) *error = QString::fromUtf8(m.what());
        return std::nullopt;
    }
}
