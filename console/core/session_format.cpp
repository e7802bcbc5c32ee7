/*
 * Turns a call record into one line of compact JSON and back. Writing gathers members in an
 * Objeto, each value already encoded by helpers that copy Qt's output (cadena, numero,
 * numeroDoble), and sorts them by key only when json() is called. Reading parses the line with
 * QJsonDocument, refuses any "v" other than kVersionSesion, then fills the record field by field.
 * Each field helper throws Malformado when its field does not read, and a single catch turns that
 * into the error text. The enumeration tables are used both ways, and raw bytes travel as an
 * object holding a readable "texto" and the authoritative "hex".
 */
#include "console/core/session_format.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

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
// NoHubo has no name here: lineaDeSesion leaves the read members out for it, and registroDeLinea
// reads them only when "lecturaRetorno" is present.
constexpr std::array<std::pair<RegistroLlamada::Lectura, const char*>, 4> kLecturas{{
    {RegistroLlamada::Lectura::SinArchivo, "sin-archivo"},
    {RegistroLlamada::Lectura::NoSeAbre, "no-se-abre"},
    {RegistroLlamada::Lectura::ErrorLectura, "error"},
    {RegistroLlamada::Lectura::Leido, "leido"},
}};
// Ninguno has no name for the same reason: "fallo" and "error" are written only for a failure and
// read only when "fallo" is a string.
constexpr std::array<std::pair<RegistroLlamada::Fallo, const char*>, 2> kFallos{{
    {RegistroLlamada::Fallo::Conversion, "conversion"},
    {RegistroLlamada::Fallo::Excepcion, "excepcion"},
}};

// A linear search of a few pairs; a value missing from the table gives an empty name, which
// valorDe will not accept when the line is read back.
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

// A non-string value reads as an empty string, matches no name and throws, so a number or null in
// "origen" refuses the line.
template <typename E, std::size_t N>
E valorDe(const std::array<std::pair<E, const char*>, N>& tabla, const QJsonValue& v, const char* campo) {
    for (const auto& [valor, n] : tabla)
        if (v.toString() == QLatin1String(n)) return valor;
    throw Malformado(std::string("valor desconocido en \"") + campo + "\"");
}

// Checks for the object before the "hex" string, so a bare string or a missing "hex" raises the
// same Malformado.
std::string bytesDe(const QJsonValue& v, const char* campo) {
    const QJsonValue hex = v.toObject().value(QStringLiteral("hex"));
    if (!v.isObject() || !hex.isString()) throw Malformado(std::string("texto sin \"hex\" en \"") + campo + "\"");
    const QByteArray crudo = hex.toString().toLatin1();
    const auto decodificado = QByteArray::fromHex(crudo);
    // Decoding and encoding again must give back the text, lowercased: an odd length or a
    // character fromHex would skip fails, while "4A" and "4a" both pass.
    if (crudo.size() % 2 != 0 || decodificado.toHex() != crudo.toLower())
        throw Malformado(std::string("\"hex\" no válido en \"") + campo + "\"");
    return decodificado.toStdString();
}

// Every JSON number is a double, so this truncates toward zero: 2.7 reads as 2 and -2.7 as -2.
int64_t entero(const QJsonValue& v, const char* campo) {
    if (!v.isDouble()) throw Malformado(std::string("se esperaba un número en \"") + campo + "\"");
    return static_cast<int64_t>(v.toDouble());
}
// The 64-bit value is range-checked before narrowing, so 3000000000 raises "fuera de rango" and is
// never wrapped to a negative.
int32_t entero32(const QJsonValue& v, const char* campo) {
    const int64_t n = entero(v, campo);
    if (n < INT32_MIN || n > INT32_MAX) throw Malformado(std::string("número fuera de rango en \"") + campo + "\"");
    return static_cast<int32_t>(n);
}
// Absent and null both mean no value, mirroring opcional, which writes null for an empty optional.
std::optional<int32_t> entero32Opcional(const QJsonValue& v, const char* campo) {
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    return entero32(v, campo);
}
// The line is written directly, in the bytes that a QJsonDocument of the
// same fields writes (members in key order, Qt's escapes and numbers): the
// history writes one for every call, thousands a second in a replay, and
// building the document cost more than many a call that it records.
class Objeto {
  public:
    // The key pointer is stored, not copied, so it must stay alive until json(); every caller here
    // passes a string literal.
    Objeto& con(const char* clave, QByteArray valor) {
        miembros_.emplace_back(clave, std::move(valor));
        return *this;
    }
    // Sorted with strcmp, byte by byte, so "retorno" precedes "retornoEstado" (a prefix sorts
    // first) and "duracionUs" precedes "estado".
    QByteArray json() {
        std::sort(miembros_.begin(), miembros_.end(),
                  [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) < 0; });
        QByteArray b("{");
        for (std::size_t i = 0; i < miembros_.size(); ++i) {
            if (i > 0) b += ',';
            b += '"';
            b += miembros_[i].first;
            b += "\":";
            b += miembros_[i].second;
        }
        b += '}';
        return b;
    }

  private:
    // Values are finished JSON bytes; json() only joins them.
    std::vector<std::pair<const char*, QByteArray>> miembros_;
};

const QByteArray kNulo("null");

// Elements are already encoded; an empty vector gives "[]".
QByteArray lista(const std::vector<QByteArray>& elementos) {
    QByteArray b("[");
    for (std::size_t i = 0; i < elementos.size(); ++i) {
        if (i > 0) b += ',';
        b += elementos[i];
    }
    b += ']';
    return b;
}

QByteArray numero(int64_t n) {
    return QByteArray::number(static_cast<qlonglong>(n));
}

// A double, as Qt writes one: whole values that a double holds exactly as integers.
QByteArray numeroDoble(int64_t n) {
    // 2^53 is the largest span in which a double holds every integer exactly; inside it the plain
    // integer is what Qt would print.
    constexpr int64_t kExacto = int64_t{1} << 53;
    if (n > -kExacto && n < kExacto) return numero(n);
    // Beyond that span the value goes through a double in Qt's shortest form, which entero later
    // reads back as a double.
    return QByteArray::number(static_cast<double>(n), 'g', QLocale::FloatingPointShortest);
}

QByteArray booleano(bool b) {
    return b ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

// Escaped as Qt escapes: the quote, the backslash and the control
// characters, a lone surrogate as \uXXXX; the rest as UTF-8.
QByteArray cadena(const QString& s) {
    static constexpr char kHex[] = "0123456789abcdef";
    QByteArray b;
    // Two extra bytes for the quotes; multibyte characters and escapes grow the buffer past this.
    b.reserve(s.size() + 2);
    b += '"';
    const QChar* p = s.constData();
    const QChar* const fin = p + s.size();
    while (p != fin) {
        const char16_t u = (p++)->unicode();
        if (u < 0x80) {
            switch (u) {
                case u'"':
                    b += "\\\"";
                    break;
                case u'\\':
                    b += "\\\\";
                    break;
                case u'\b':
                    b += "\\b";
                    break;
                case u'\f':
                    b += "\\f";
                    break;
                case u'\n':
                    b += "\\n";
                    break;
                case u'\r':
                    b += "\\r";
                    break;
                case u'\t':
                    b += "\\t";
                    break;
                default:
                    if (u < 0x20) {
                        b += "\\u00";
                        b += kHex[u >> 4];
                        b += kHex[u & 0xF];
                    } else {
                        b += static_cast<char>(u);
                    }
            }
        } else if (u < 0x800) {
            // Two-byte UTF-8: é (U+00E9) gives 0xC3 0xA9, since 0xE9>>6 is 3 and 0xE9&0x3F is
            // 0x29.
            b += static_cast<char>(0xC0 | (u >> 6));
            b += static_cast<char>(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && p != fin && p->isLowSurrogate()) {
            // A high surrogate followed by a low one is a single code point in four bytes: U+1F600
            // gives F0 9F 98 80.
            const char32_t c = QChar::surrogateToUcs4(u, (p++)->unicode());
            b += static_cast<char>(0xF0 | (c >> 18));
            b += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            b += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            b += static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            b += "\\u";
            for (int desplazamiento = 12; desplazamiento >= 0; desplazamiento -= 4)
                b += kHex[(u >> desplazamiento) & 0xF];
        } else {
            // Three-byte UTF-8 for the rest of the basic plane: € (U+20AC) gives E2 82 AC.
            b += static_cast<char>(0xE0 | (u >> 12));
            b += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            b += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    b += '"';
    return b;
}

// The file's own names (origins, classes...): plain ASCII, nothing to escape.
QByteArray nombreJson(const char* n) {
    return '"' + QByteArray(n) + '"';
}

// Keys sort to "hex" then "texto"; registroDeLinea relies on "hex" for the bytes.
QByteArray texto(const std::string& bytes, const QString& lectura) {
    return Objeto()
        .con("texto", cadena(lectura))
        .con("hex", '"' + QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex() + '"')
        .json();
}
// The readable form is the bytes decoded from code page 1252.
QByteArray texto(const std::string& bytes) {
    return texto(bytes, QString::fromStdString(cp1252::toUtf8(bytes)));
}

QByteArray opcional(const std::optional<int32_t>& n) {
    return n ? numero(*n) : kNulo;
}
// An empty text is written as null; on reading, toString of null gives an empty QString again.
QByteArray textoQt(const QString& t) {
    return t.isEmpty() ? kNulo : cadena(t);
}

}  // namespace

QByteArray lineaDeSesion(const RegistroLlamada& r) {
    Objeto o;
    o.con("v", numero(kVersionSesion));
    // Milliseconds since the epoch, rendered in UTC with milliseconds, so the time reads back
    // exactly.
    o.con("cuando", cadena(QDateTime::fromMSecsSinceEpoch(r.cuando, Qt::UTC).toString(Qt::ISODateWithMs)));
    o.con("origen", nombreJson(nombre(kOrigenes, r.origen)));
    o.con("nodo", textoQt(r.nodo));
    o.con("funcion", r.funcion.empty() ? kNulo : cadena(QString::fromStdString(r.funcion)));

    std::vector<QByteArray> ranuras;
    for (const auto& s : r.ranuras) {
        // A slot's reading is its own text, which may hold what the code page
        // lacks; its bytes are what the library was given.
        ranuras.push_back(Objeto()
                              .con("texto", texto(cp1252::fromUtf8(s.texto.toStdString()), s.texto))
                              .con("reloj", booleano(s.relojIntacto))
                              .json());
    }
    o.con("ranuras", lista(ranuras));

    std::vector<QByteArray> argumentos;
    // Each class carries only its own value: Texto its bytes, Entero its number, Buffer its width;
    // Nulo and Estado have just "clase".
    for (const auto& a : r.argumentos) {
        Objeto arg;
        arg.con("clase", nombreJson(nombre(kClases, a.clase)));
        if (a.clase == ArgumentoPasado::Clase::Texto) arg.con("valor", texto(a.bytes));
        if (a.clase == ArgumentoPasado::Clase::Entero) arg.con("valor", numero(a.entero));
        if (a.clase == ArgumentoPasado::Clase::Buffer) arg.con("ancho", numero(a.ancho));
        argumentos.push_back(arg.json());
    }
    o.con("argumentos", lista(argumentos));

    o.con("retorno", opcional(r.retorno));
    o.con("mensaje", textoQt(r.mensaje));
    o.con("retornoEstado", opcional(r.retornoEstado));
    // The four status bytes as separate members, which the reader requires to be numbers that fit
    // in 32 bits.
    if (r.estado) {
        Objeto e;
        const char* const nombres[] = {"ack", "st1", "st2", "st3"};
        for (std::size_t i = 0; i < 4; ++i) e.con(nombres[i], numero((*r.estado)[i]));
        o.con("estado", e.json());
    } else {
        o.con("estado", kNulo);
    }
    std::vector<QByteArray> respuestas;
    // Each reply keeps its raw bytes in "hex" beside the form textoMostrado gives it.
    for (const auto& b : r.respuestas) respuestas.push_back(texto(b, textoMostrado(b)));
    o.con("respuestas", lista(respuestas));

    // The read members appear only when a read took place, and "errorLectura" only for a failed
    // one.
    if (r.lectura != RegistroLlamada::Lectura::NoHubo) {
        o.con("lecturaRetorno", nombreJson(nombre(kLecturas, r.lectura)));
        if (r.lectura == RegistroLlamada::Lectura::ErrorLectura) o.con("errorLectura", numero(r.errorLectura));
        o.con("archivoRetorno", r.archivoRetorno ? texto(*r.archivoRetorno) : kNulo);
    }
    if (r.cambio) {
        // Section and key are cp1252 bytes shown as UTF-8 text; the value keeps its bytes in hex.
        o.con("cambio", Objeto()
                            .con("seccion", cadena(QString::fromStdString(cp1252::toUtf8(r.cambio->seccion))))
                            .con("clave", cadena(QString::fromStdString(cp1252::toUtf8(r.cambio->clave))))
                            .con("valor", texto(r.cambio->valor))
                            .json());
    }
    o.con("duracionUs", numeroDoble(r.duracionUs));
    if (r.fallo != RegistroLlamada::Fallo::Ninguno) {
        o.con("fallo", nombreJson(nombre(kFallos, r.fallo)));
        o.con("error", cadena(r.error));
    }
    return o.json();
}

// Returns the record, or nothing with the reason in `error` when `error` is not null.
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
    // A missing or non-numeric "v" is refused before any other field is looked at.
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
        // "cuando" may be absent, leaving the record's own default; when present it must parse as
        // ISO with milliseconds.
        if (cuando.isString()) {
            const QDateTime t = QDateTime::fromString(cuando.toString(), Qt::ISODateWithMs);
            if (!t.isValid()) throw Malformado("fecha no válida en \"cuando\"");
            r.cuando = t.toMSecsSinceEpoch();
        }
        r.origen = valorDe(kOrigenes, o.value(QStringLiteral("origen")), "origen");
        r.nodo = o.value(QStringLiteral("nodo")).toString();
        r.funcion = o.value(QStringLiteral("funcion")).toString().toStdString();
        // A missing "ranuras" gives an empty array and no slots; each slot's "texto" must be an
        // object with a valid "hex".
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
            // An unknown class throws, and only the member that class writes is read.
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
        // When "estado" is an object, all four members must be present and be 32-bit numbers, or
        // the line is refused.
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
            // A null "archivoRetorno" leaves the optional empty, matching what the writer emits
            // when no file was read.
            if (const QJsonValue a = o.value(QStringLiteral("archivoRetorno")); a.isObject())
                r.archivoRetorno = bytesDe(a, "archivoRetorno");
        }
        if (const QJsonValue c = o.value(QStringLiteral("cambio")); c.isObject()) {
            const QJsonObject cambio = c.toObject();
            // Section and key go back from UTF-8 to cp1252 bytes, inverting what lineaDeSesion did
            // to them.
            r.cambio =
                CambioConfiguracion{cp1252::fromUtf8(cambio.value(QStringLiteral("seccion")).toString().toStdString()),
                                    cp1252::fromUtf8(cambio.value(QStringLiteral("clave")).toString().toStdString()),
                                    bytesDe(cambio.value(QStringLiteral("valor")), "valor")};
        }
        // A missing duration keeps the default; a present one must be a number.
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
