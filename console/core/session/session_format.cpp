/*
 * Turns a call record into one line of JSON for the session file, and reads such a line back into
 * a record. Writing builds the bytes by hand through Objeto, cadena and the number helpers.
 * Reading parses with QJsonDocument and refuses a line with a repeated key, found by scanning the
 * raw bytes with cadenaEn and claveRepetida. It then reads each field through helpers that throw
 * Malformado, which registroDeLinea turns into its error text. Enumerations cross the file as
 * names through the four tables. Byte strings are written as hex, which counts as their true
 * value, beside a readable text.
 */
#include "console/core/session/session_format.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "common/cp1252.h"
#include "common/session_line.h"
#include "console/core/call/record_text.h"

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
// Lectura::NoHubo has no name here: lineaDeSesion writes no reading fields for it, and a line
// without lecturaRetorno reads back as it.
constexpr std::array<std::pair<RegistroLlamada::Lectura, const char*>, 4> kLecturas{{
    {RegistroLlamada::Lectura::SinArchivo, "sin-archivo"},
    {RegistroLlamada::Lectura::NoSeAbre, "no-se-abre"},
    {RegistroLlamada::Lectura::ErrorLectura, "error"},
    {RegistroLlamada::Lectura::Leido, "leido"},
}};
// Fallo::Ninguno has no name either; it is written by leaving fallo and error out.
constexpr std::array<std::pair<RegistroLlamada::Fallo, const char*>, 2> kFallos{{
    {RegistroLlamada::Fallo::Conversion, "conversion"},
    {RegistroLlamada::Fallo::Excepcion, "excepcion"},
}};

// A linear search. A value missing from its table yields an empty name, and the callers only pass
// values the tables hold.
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

// Matching is by exact, case-sensitive name. An absent member, a non-string one or an unknown name
// all throw with the field named, so origen and clase are required.
template <typename E, std::size_t N>
E valorDe(const std::array<std::pair<E, const char*>, N>& tabla, const QJsonValue& v, const char* campo) {
    for (const auto& [valor, n] : tabla)
        if (v.toString() == QLatin1String(n)) return valor;
    throw Malformado(std::string("valor desconocido en \"") + campo + "\"");
}

[[noreturn]] void seEsperaba(const char* que, const char* campo) {
    throw Malformado(std::string("se esperaba ") + que + " en \"" + campo + "\"");
}

// A member that may be absent or null (then Undefined), else only of one kind.
QJsonValue miembroDe(const QJsonObject& o, const char* campo, QJsonValue::Type tipo, const char* que) {
    const QJsonValue v = o.value(QLatin1String(campo));
    // Absent and null mean the same to every caller: textoDe then gives an empty text, listaDe an
    // empty list and objetoDe no object.
    if (v.isUndefined() || v.isNull()) return {};
    if (v.type() != tipo) seEsperaba(que, campo);
    return v;
}
QString textoDe(const QJsonObject& o, const char* campo) {
    return miembroDe(o, campo, QJsonValue::String, "un texto").toString();
}
QJsonArray listaDe(const QJsonObject& o, const char* campo) {
    return miembroDe(o, campo, QJsonValue::Array, "una lista").toArray();
}
std::optional<QJsonObject> objetoDe(const QJsonObject& o, const char* campo) {
    const QJsonValue v = miembroDe(o, campo, QJsonValue::Object, "un objeto");
    return v.isObject() ? std::optional(v.toObject()) : std::nullopt;
}
QJsonObject elementoObjeto(const QJsonValue& v, const char* campo) {
    if (!v.isObject()) seEsperaba("una lista de objetos", campo);
    return v.toObject();
}

// A byte field is an object whose hex member must be a string. Its texto member is optional; when
// present it must be a string, but it is not checked against the bytes here.
std::string bytesDe(const QJsonValue& v, const char* campo) {
    const QJsonValue hex = v.toObject().value(QStringLiteral("hex"));
    if (!v.isObject() || !hex.isString()) throw Malformado(std::string("texto sin \"hex\" en \"") + campo + "\"");
    const QJsonValue lectura = v.toObject().value(QStringLiteral("texto"));
    if (!lectura.isUndefined() && !lectura.isString()) seEsperaba("un texto", "texto");
    const QByteArray crudo = hex.toString().toLatin1();
    const auto decodificado = QByteArray::fromHex(crudo);
    // fromHex skips characters it cannot read. An odd length is refused, and so is any input whose
    // round trip through toHex differs from its lowercased form, which rejects every stray
    // character; upper-case hex digits are accepted.
    if (crudo.size() % 2 != 0 || decodificado.toHex() != crudo.toLower())
        throw Malformado(std::string("\"hex\" no válido en \"") + campo + "\"");
    return decodificado.toStdString();
}

// A whole number that a 64-bit integer holds: JSON numbers are doubles,
// and converting one beyond that range is undefined.
int64_t entero(const QJsonValue& v, const char* campo) {
    if (!v.isDouble()) throw Malformado(std::string("se esperaba un número en \"") + campo + "\"");
    const double d = v.toDouble();
    // The negated test also rejects NaN. 2^63 itself is excluded because it is the first double
    // past INT64_MAX. A value such as 2.5 passes this range test and then fails the whole-number
    // test below.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throw Malformado(std::string("número fuera de rango en \"") + campo + "\"");
    if (std::trunc(d) != d) seEsperaba("un número entero", campo);
    return static_cast<int64_t>(d);
}
int32_t entero32(const QJsonValue& v, const char* campo) {
    const int64_t n = entero(v, campo);
    // The 32-bit range is checked after the 64-bit checks, so 3000000000 reads as out of range
    // rather than wrapping.
    if (n < INT32_MIN || n > INT32_MAX) throw Malformado(std::string("número fuera de rango en \"") + campo + "\"");
    return static_cast<int32_t>(n);
}
std::optional<int32_t> entero32Opcional(const QJsonValue& v, const char* campo) {
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    return entero32(v, campo);
}

// A JSON string of the line from its opening quote, read as Qt reads it
// (escapes decoded, the rest UTF-8), `i` left past its closing quote. The
// line is valid JSON already.
QString cadenaEn(QByteArrayView json, qsizetype& i) {
    QString r;
    qsizetype inicio = ++i;
    // Raw bytes between escapes are appended run by run, decoded as UTF-8; inicio marks where the
    // current run began.
    const auto crudo = [&](qsizetype hasta) { r += QString::fromUtf8(json.sliced(inicio, hasta - inicio)); };
    while (i < json.size() && json[i] != '"') {
        if (json[i] != '\\') {
            ++i;
            continue;
        }
        crudo(i);
        // A backslash at the very end reads as an escaped backslash instead of reading past the
        // view.
        const char e = i + 1 < json.size() ? json[i + 1] : '\\';
        if (e == 'u' && i + 5 < json.size()) {
            r += QChar(static_cast<char16_t>(json.sliced(i + 2, 4).toByteArray().toUShort(nullptr, 16)));
            i += 6;
        } else {
            // b, f, n, r and t map to their control characters; any other escaped character, such
            // as a quote, a backslash or a slash, stands for itself.
            constexpr std::string_view kDe = "bfnrt", kA = "\b\f\n\r\t";
            const auto k = kDe.find(e);
            r += QLatin1Char(k == std::string_view::npos ? e : kA[k]);
            i += 2;
        }
        inicio = i;
    }
    crudo(i);
    ++i;
    return r;
}

// The first key that an object of the line holds twice. Qt keeps the last
// of them, so the line would say one thing to jq and another to fiscalve.
std::optional<QString> claveRepetida(QByteArrayView json) {
    struct Nivel {
        bool objeto;
        bool esperaClave;
        QSet<QString> claves;
    };
    // There is one level per open object or array. Only objects expect keys, at their start and
    // after each comma, so a string read at that point is a key and any other string is a value.
    std::vector<Nivel> niveles;
    for (qsizetype i = 0; i < json.size();) {
        switch (json[i]) {
            case '{':
            case '[':
                niveles.push_back({json[i] == '{', json[i] == '{', {}});
                break;
            case '}':
            case ']':
                if (!niveles.empty()) niveles.pop_back();
                break;
            case ',':
                if (!niveles.empty() && niveles.back().objeto) niveles.back().esperaClave = true;
                break;
            case '"': {
                // cadenaEn leaves i past the whole string, so braces, brackets and commas inside
                // strings are never seen; the continue below skips the ++i.
                const QString cadena = cadenaEn(json, i);
                if (!niveles.empty() && niveles.back().esperaClave) {
                    Nivel& n = niveles.back();
                    n.esperaClave = false;
                    // Keys are compared decoded, as Qt compares them, and per object. In
                    // {"a":1,"b":{"a":2},"a":3} the inner a sits in its own set, so the third key
                    // is the one reported as repeated.
                    if (n.claves.contains(cadena)) return cadena;
                    n.claves.insert(cadena);
                }
                continue;
            }
            default:
                break;
        }
        ++i;
    }
    return std::nullopt;
}

// The line is written directly, in the bytes that a QJsonDocument of the
// same fields writes (members in key order, Qt's escapes and numbers): the
// history writes one for every call, thousands a second in a replay, and
// building the document cost more than many a call that it records.
class Objeto {
  public:
    // Keys are kept as pointers and written without escaping, so each must be a literal of plain
    // ASCII that outlives the object. Values are already-encoded JSON.
    Objeto& con(const char* clave, QByteArray valor) {
        miembros_.emplace_back(clave, std::move(valor));
        return *this;
    }
    QByteArray json() {
        // strcmp orders the keys by bytes. archivoRetorno therefore comes before argumentos,
        // retorno before retornoEstado, and v goes last.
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
    std::vector<std::pair<const char*, QByteArray>> miembros_;
};

// Written for every absent optional value, empty text and missing object; the reader treats null
// as absent.
const QByteArray kNulo("null");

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
    constexpr int64_t kExacto = int64_t{1} << 53;
    // Integers within ±2^53 keep their exact digits. A larger value is written as the double it
    // becomes, since the reader only gets numbers as doubles.
    if (n > -kExacto && n < kExacto) return numero(n);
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
    // The reserve is only a lower bound: multibyte characters and escapes grow the array past it.
    b.reserve(s.size() + 2);
    b += '"';
    const QChar* p = s.constData();
    const QChar* const fin = p + s.size();
    while (p != fin) {
        const char16_t u = (p++)->unicode();
        // Each UTF-16 unit is handled in turn. ASCII takes one byte or an escape, and units below
        // 0x800 take two bytes: for é (0xE9), 0xC0|3 and 0x80|0x29 give C3 A9. A high surrogate
        // followed by a low one takes four bytes from the joined code point, and the remaining
        // units take three.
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
            b += static_cast<char>(0xC0 | (u >> 6));
            b += static_cast<char>(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && p != fin && p->isLowSurrogate()) {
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

QByteArray texto(const std::string& bytes, const QString& lectura) {
    // After sorting, hex precedes texto. The reader takes the bytes from hex; texto is the side a
    // person reads.
    return Objeto()
        .con("texto", cadena(lectura))
        .con("hex", '"' + QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex() + '"')
        .json();
}
QByteArray texto(const std::string& bytes) {
    // Without a reading of its own, the readable side is the bytes read as code page 1252.
    return texto(bytes, QString::fromStdString(cp1252::toUtf8(bytes)));
}

QByteArray opcional(const std::optional<int32_t>& n) {
    return n ? numero(*n) : kNulo;
}
QByteArray textoQt(const QString& t) {
    // An empty text is written as null, and textoDe reads null back as an empty text, so both
    // forms give the same record.
    return t.isEmpty() ? kNulo : cadena(t);
}

}  // namespace

QByteArray lineaDeSesion(const RegistroLlamada& r) {
    // Members may be added in any order, because Objeto::json sorts them. The return-file reading,
    // the configuration change and the failure are left out entirely when the record holds none.
    Objeto o;
    o.con("v", numero(kVersionSesion));
    // The time, kept as milliseconds since the epoch, is written as UTC ISO text with
    // milliseconds, the format registroDeLinea parses back.
    o.con("cuando", cadena(QDateTime::fromMSecsSinceEpoch(r.cuando, Qt::UTC).toString(Qt::ISODateWithMs)));
    o.con("origen", nombreJson(nombre(kOrigenes, r.origen)));
    o.con("nodo", textoQt(r.nodo));
    // An empty function name is written as null.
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
    for (const auto& a : r.argumentos) {
        Objeto arg;
        arg.con("clase", nombreJson(nombre(kClases, a.clase)));
        // Only text, integer and buffer arguments carry a second member; null and status arguments
        // are written by their class alone.
        if (a.clase == ArgumentoPasado::Clase::Texto) arg.con("valor", texto(a.bytes));
        if (a.clase == ArgumentoPasado::Clase::Entero) arg.con("valor", numero(a.entero));
        if (a.clase == ArgumentoPasado::Clase::Buffer) arg.con("ancho", numero(a.ancho));
        argumentos.push_back(arg.json());
    }
    o.con("argumentos", lista(argumentos));

    o.con("retorno", opcional(r.retorno));
    o.con("mensaje", textoQt(r.mensaje));
    o.con("retornoEstado", opcional(r.retornoEstado));
    if (r.estado) {
        Objeto e;
        const char* const nombres[] = {"ack", "st1", "st2", "st3"};
        for (std::size_t i = 0; i < 4; ++i) e.con(nombres[i], numero((*r.estado)[i]));
        o.con("estado", e.json());
    } else {
        o.con("estado", kNulo);
    }
    std::vector<QByteArray> respuestas;
    for (const auto& b : r.respuestas) respuestas.push_back(texto(b, textoMostrado(b)));
    o.con("respuestas", lista(respuestas));

    if (r.lectura != RegistroLlamada::Lectura::NoHubo) {
        o.con("lecturaRetorno", nombreJson(nombre(kLecturas, r.lectura)));
        // errorLectura appears only for a failed read, and archivoRetorno is null when the reading
        // produced no content.
        if (r.lectura == RegistroLlamada::Lectura::ErrorLectura) o.con("errorLectura", numero(r.errorLectura));
        o.con("archivoRetorno", r.archivoRetorno ? texto(*r.archivoRetorno) : kNulo);
    }
    if (r.cambio) {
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

QByteArray lineaDeSesionQueCabe(const RegistroLlamada& r, QString* aviso) {
    // A line longer than kLineaSesionMaxima is replaced by the line of an Aviso record with the
    // same time. That record names the node, else the function, else La llamada, and the shift by
    // 20 turns the byte limit into MiB. aviso is cleared first, so an empty aviso after the call
    // means the line fit.
    QByteArray linea = lineaDeSesion(r);
    if (aviso) aviso->clear();
    if (static_cast<std::size_t>(linea.size()) <= kLineaSesionMaxima) return linea;
    RegistroLlamada nota;
    nota.cuando = r.cuando;
    nota.origen = OrigenLlamada::Aviso;
    const QString nombre = !r.nodo.isEmpty()    ? r.nodo
                           : !r.funcion.empty() ? QString::fromStdString(r.funcion)
                                                : QStringLiteral("La llamada");
    nota.mensaje = QStringLiteral(
                       "%1 no quedó grabada en la sesión: su línea pasaría de %2 MiB, el largo máximo de "
                       "una línea de sesión.")
                       .arg(nombre)
                       .arg(kLineaSesionMaxima >> 20);
    if (aviso) *aviso = nota.mensaje;
    return lineaDeSesion(nota);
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
    // The version is checked before any other field, so a line of another version is refused as
    // such and not as malformed.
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
        // Repeated keys are sought in the raw line, because QJsonDocument has already kept only
        // the last of them.
        if (const auto repetida = claveRepetida(linea))
            throw Malformado("la clave \"" + textoVisible(*repetida).toStdString() + "\" aparece dos veces");
        RegistroLlamada r;
        // cuando is optional: absent or null leaves the record's default time, while a text that
        // does not parse as ISO with milliseconds throws.
        if (const QJsonValue cuando = miembroDe(o, "cuando", QJsonValue::String, "un texto"); cuando.isString()) {
            const QDateTime t = QDateTime::fromString(cuando.toString(), Qt::ISODateWithMs);
            if (!t.isValid()) throw Malformado("fecha no válida en \"cuando\"");
            r.cuando = t.toMSecsSinceEpoch();
        }
        r.origen = valorDe(kOrigenes, o.value(QStringLiteral("origen")), "origen");
        r.nodo = textoDe(o, "nodo");
        r.funcion = textoDe(o, "funcion").toStdString();
        for (const auto& v : listaDe(o, "ranuras")) {
            const QJsonObject ranura = elementoObjeto(v, "ranuras");
            const QJsonValue t = ranura.value(QStringLiteral("texto"));
            // If t is not an object, texto is empty here, and bytesDe throws before the comparison
            // can matter.
            const QString texto = t.toObject().value(QStringLiteral("texto")).toString();
            // The hex is the truth; a slot is replayed from its text, so the
            // two must say the same bytes (an edited text, a forgotten hex).
            if (bytesDe(t, "ranuras") != cp1252::fromUtf8(texto.toStdString()))
                throw Malformado("la ranura " + std::to_string(r.ranuras.size() + 1) +
                                 " dice en \"texto\" otros bytes que en \"hex\"");
            // reloj may be absent or null, and then reads as false.
            const QJsonValue reloj = miembroDe(ranura, "reloj", QJsonValue::Bool, "true o false");
            r.ranuras.push_back({texto, reloj.toBool()});
        }
        for (const auto& v : listaDe(o, "argumentos")) {
            const QJsonObject arg = elementoObjeto(v, "argumentos");
            ArgumentoPasado a;
            a.clase = valorDe(kClases, arg.value(QStringLiteral("clase")), "clase");
            // A member the class does not use is ignored. One the class needs must be present,
            // since entero32 and bytesDe refuse an absent value.
            if (a.clase == ArgumentoPasado::Clase::Texto)
                a.bytes = bytesDe(arg.value(QStringLiteral("valor")), "valor");
            if (a.clase == ArgumentoPasado::Clase::Entero)
                a.entero = entero32(arg.value(QStringLiteral("valor")), "valor");
            if (a.clase == ArgumentoPasado::Clase::Buffer)
                a.ancho = entero32(arg.value(QStringLiteral("ancho")), "ancho");
            r.argumentos.push_back(std::move(a));
        }
        r.retorno = entero32Opcional(o.value(QStringLiteral("retorno")), "retorno");
        r.mensaje = textoDe(o, "mensaje");
        r.retornoEstado = entero32Opcional(o.value(QStringLiteral("retornoEstado")), "retornoEstado");
        // Once estado is an object, all four of ack, st1, st2 and st3 must be whole numbers in
        // int32 range.
        if (const auto e = objetoDe(o, "estado")) {
            const char* const nombres[] = {"ack", "st1", "st2", "st3"};
            EstadoImpresora estado{};
            for (std::size_t i = 0; i < 4; ++i) estado[i] = entero32(e->value(QLatin1String(nombres[i])), nombres[i]);
            r.estado = estado;
        }
        for (const auto& v : listaDe(o, "respuestas")) r.respuestas.push_back(bytesDe(v, "respuestas"));
        // The reading fields count only when lecturaRetorno names a reading. errorLectura is then
        // required for a failed read, and archivoRetorno may be absent or null.
        if (const QJsonValue l = o.value(QStringLiteral("lecturaRetorno")); !l.isUndefined() && !l.isNull()) {
            r.lectura = valorDe(kLecturas, l, "lecturaRetorno");
            if (r.lectura == RegistroLlamada::Lectura::ErrorLectura)
                r.errorLectura = entero32(o.value(QStringLiteral("errorLectura")), "errorLectura");
            if (const auto a = objetoDe(o, "archivoRetorno")) r.archivoRetorno = bytesDe(*a, "archivoRetorno");
        }
        if (const auto cambio = objetoDe(o, "cambio")) {
            const auto nombre = [&](const char* campo) {
                const QJsonValue v = cambio->value(QLatin1String(campo));
                if (!v.isString()) seEsperaba("un texto", campo);
                return cp1252::fromUtf8(v.toString().toStdString());
            };
            r.cambio = CambioConfiguracion{nombre("seccion"), nombre("clave"),
                                           bytesDe(cambio->value(QStringLiteral("valor")), "valor")};
        }
        // Only an absent duracionUs is skipped; null or any other value must be a non-negative
        // whole number.
        if (const QJsonValue d = o.value(QStringLiteral("duracionUs")); !d.isUndefined()) {
            r.duracionUs = entero(d, "duracionUs");
            if (r.duracionUs < 0) throw Malformado("número negativo en \"duracionUs\"");
        }
        // A failure needs a known kind; its error text may be absent, and then reads as empty.
        if (const QJsonValue fallo = miembroDe(o, "fallo", QJsonValue::String, "un texto"); fallo.isString()) {
            r.fallo = valorDe(kFallos, fallo, "fallo");
            r.error = textoDe(o, "error");
        }
        return r;
    } catch (const Malformado& m) {
        if (error) *error = QString::fromUtf8(m.what());
        return std::nullopt;
    }
}
