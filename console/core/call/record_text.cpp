/*
 * Words a call record for people: celdasDeRegistro gives one row's cells in the order of
 * titulosColumnas, and describirRegistro gives each part of the record a line of its own. Both use
 * the helpers above for times, durations, the entry and the message, so a row and its detail
 * agree. Bytes from the library are read as cp1252 and turned into UTF-8 before they are shown,
 * and hexLegible shows the raw bytes beside them.
 */
#include "console/core/call/record_text.h"

#include <QDateTime>
#include <QLocale>

#include "common/cp1252.h"
#include "console/core/call/status_texts.h"

namespace {

// The lower-case name of each argument class, as the detail's argument lines print it; a value
// outside the five enumerators gives an empty name.
const char* nombreClase(ArgumentoPasado::Clase c) {
    switch (c) {
        case ArgumentoPasado::Clase::Texto:
            return "texto";
        case ArgumentoPasado::Clase::Nulo:
            return "nulo";
        case ArgumentoPasado::Clase::Entero:
            return "entero";
        case ArgumentoPasado::Clase::Buffer:
            return "buffer";
        case ArgumentoPasado::Clase::Estado:
            return "estado";
    }
    return "";
}

// The full date and time to the millisecond, for the detail; the table's cell keeps only the time
// of day.
QString hora(int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Durations are kept in microseconds and shown in milliseconds with three decimals: 1234 µs gives
// "1.234".
QString milisegundos(int64_t us) {
    return QString::number(static_cast<double>(us) / 1000.0, 'f', 3);
}

// The library's bytes are cp1252, so they are turned into UTF-8 before they are quoted.
QString entreComillas(const std::string& bytes) {
    return u'"' + QString::fromStdString(cp1252::toUtf8(bytes)) + u'"';
}

// What a row shows in the entry column: the node, else the function.
QString entradaDe(const RegistroLlamada& r) {
    // A library notice, a node and a configuration change all come before the function name; a
    // change reads "[section] key=value".
    if (r.origen == OrigenLlamada::Aviso) return QStringLiteral("Aviso de la librería");
    if (!r.nodo.isEmpty()) return r.nodo;
    if (r.cambio)
        return QStringLiteral("[%1] %2=%3")
            .arg(QString::fromStdString(cp1252::toUtf8(r.cambio->seccion)),
                 QString::fromStdString(cp1252::toUtf8(r.cambio->clave)),
                 QString::fromStdString(cp1252::toUtf8(r.cambio->valor)));
    return QString::fromStdString(r.funcion);
}

QString mensajeDe(const RegistroLlamada& r) {
    // A failure shows its own error instead of the code's words. A code other than 1 with no words
    // gets a placeholder, so an error row never has an empty message.
    if (r.fallo != RegistroLlamada::Fallo::Ninguno) return r.error;
    if (r.retorno && *r.retorno != 1 && r.mensaje.isEmpty()) return QStringLiteral("(código sin texto)");
    return r.mensaje;
}

}  // namespace

QString contar(std::size_t n, const char* singular, const char* plural) {
    // Only exactly one takes the singular: 0 gives "0 llamadas".
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? singular : plural));
}

QString textoVisible(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // C0 (below 0x20, tab and line ends included), DEL and C1 (0x7f to 0x9f) become two
        // lower-case hex digits: ESC gives "\x1b".
        if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            r += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r;
}

QString hexLegible(const std::string& bytes) {
    // Bytes 0x30 0x31 0xA0 give "30 31 a0": lower-case pairs split by blanks.
    return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex(' '));
}

QStringList titulosColumnas() {
    return {QStringLiteral("Nº"),        QStringLiteral("Hora"),    QStringLiteral("Entrada"),
            QStringLiteral("Retorno"),   QStringLiteral("Mensaje"), QStringLiteral("ACK"),
            QStringLiteral("ST1"),       QStringLiteral("ST2"),     QStringLiteral("ST3"),
            QStringLiteral("Texto ST3"), QStringLiteral("ms")};
}

QStringList celdasDeRegistro(const RegistroLlamada& r, std::size_t numero) {
    QStringList c;
    c << QString::number(numero) << QDateTime::fromMSecsSinceEpoch(r.cuando).toString(QStringLiteral("HH:mm:ss.zzz"))
      << entradaDe(r) << (r.retorno ? QString::number(*r.retorno) : QString()) << mensajeDe(r);
    // The status values fill the ACK to ST3 columns, and index 3 is worded as ST3. Without a
    // status, five blanks keep the row as wide as the eleven titles.
    if (r.estado) {
        for (int32_t v : *r.estado) c << QString::number(v);
        c << textoSt3((*r.estado)[3]).value_or(QString());
    } else {
        for (int i = 0; i < 5; ++i) c << QString();
    }
    // A configuration change or a notice calls nothing, so its duration cell is left empty.
    const bool sinLlamada = r.origen == OrigenLlamada::Configuracion || r.origen == OrigenLlamada::Aviso;
    c << (sinLlamada ? QString() : milisegundos(r.duracionUs));
    return c;
}

QString describirRegistro(const RegistroLlamada& r) {
    QStringList l;
    // A notice is only its time and its text; none of the other lines apply to it.
    if (r.origen == OrigenLlamada::Aviso)
        return QStringLiteral("Aviso de la librería, %1:\n%2").arg(hora(r.cuando), r.mensaje);
    if (!r.nodo.isEmpty()) l << QStringLiteral("Entrada: ") + r.nodo;
    if (!r.funcion.empty()) l << QStringLiteral("Función: ") + QString::fromStdString(r.funcion);
    l << QStringLiteral("Cuándo: %1   Duración: %2 ms").arg(hora(r.cuando), milisegundos(r.duracionUs));
    if (r.cambio)
        l << QStringLiteral("FISCALVE32.ini: [%1] %2=%3")
                 .arg(QString::fromStdString(cp1252::toUtf8(r.cambio->seccion)),
                      QString::fromStdString(cp1252::toUtf8(r.cambio->clave)), entreComillas(r.cambio->valor));
    // Slots are numbered from 1 in two zero-padded digits, as in "Parámetro 01", and an untouched
    // clock default is marked.
    for (std::size_t k = 0; k < r.ranuras.size(); ++k)
        l << QStringLiteral("Parámetro %1: \"%2\"%3")
                 .arg(k + 1, 2, 10, QLatin1Char('0'))
                 .arg(r.ranuras[k].texto, r.ranuras[k].relojIntacto ? QStringLiteral(" (del reloj)") : QString());
    // A text shows both its reading and its hex. Null and status arguments have no value, and
    // trimmed() drops the blank left after their class name.
    for (std::size_t i = 0; i < r.argumentos.size(); ++i) {
        const auto& a = r.argumentos[i];
        QString valor;
        switch (a.clase) {
            case ArgumentoPasado::Clase::Texto:
                valor = entreComillas(a.bytes) + QStringLiteral(" [") + hexLegible(a.bytes) + u']';
                break;
            case ArgumentoPasado::Clase::Entero:
                valor = QString::number(a.entero);
                break;
            case ArgumentoPasado::Clase::Buffer:
                valor = QStringLiteral("Espacios(%1)").arg(a.ancho);
                break;
            case ArgumentoPasado::Clase::Nulo:
            case ArgumentoPasado::Clase::Estado:
                break;
        }
        l << QStringLiteral("Argumento %1: %2 %3").arg(i + 1).arg(QLatin1String(nombreClase(a.clase)), valor).trimmed();
    }
    if (r.retorno) {
        QString retorno = QStringLiteral("Retorno: %1").arg(*r.retorno);
        if (!r.mensaje.isEmpty()) retorno += QStringLiteral(" — ") + r.mensaje;
        l << retorno;
    } else if (r.origen != OrigenLlamada::Configuracion) {
        l << QStringLiteral("Retorno: (no se llamó a la librería)");
    }
    if (r.retornoEstado) l << QStringLiteral("Retorno de FiscalVE_RetornoImpresoraMFD: %1").arg(*r.retornoEstado);
    if (r.estado) {
        const auto& e = *r.estado;
        // ST1 and ST2 also show their low byte in two hex digits, so 65 reads "65 (0x41)".
        l << QStringLiteral("ACK: %1   ST1: %2 (0x%3)   ST2: %4 (0x%5)   ST3: %6%7")
                 .arg(e[0])
                 .arg(e[1])
                 .arg(static_cast<uint32_t>(e[1]) & 0xFFu, 2, 16, QLatin1Char('0'))
                 .arg(e[2])
                 .arg(static_cast<uint32_t>(e[2]) & 0xFFu, 2, 16, QLatin1Char('0'))
                 .arg(e[3])
                 .arg(textoSt3(e[3]) ? QStringLiteral(" — ") + *textoSt3(e[3]) : QString());
        // Each set bit is listed from 7 down to 0 with its caption: ST1 0x41 lists bit 6, then bit
        // 0.
        for (int bit = 7; bit >= 0; --bit)
            if (e[1] & (1 << bit))
                l << QStringLiteral("  ST1 bit %1: %2").arg(bit).arg(QString::fromUtf8(kCaptionsSt1[bit]));
        for (int bit = 7; bit >= 0; --bit)
            if (e[2] & (1 << bit))
                l << QStringLiteral("  ST2 bit %1: %2").arg(bit).arg(QString::fromUtf8(kCaptionsSt2[bit]));
    } else if (r.retorno) {
        l << QStringLiteral("Estado: no leído");
    }
    // Each answer buffer is shown whole: its length, its reading and its bytes in hex.
    for (std::size_t i = 0; i < r.respuestas.size(); ++i) {
        const auto& b = r.respuestas[i];
        l << QStringLiteral("Respuesta %1 (%2 bytes): \"%3\"").arg(i + 1).arg(b.size()).arg(textoMostrado(b));
        l << QStringLiteral("  ") + hexLegible(b);
    }
    switch (r.lectura) {
        case RegistroLlamada::Lectura::NoHubo:
            break;
        case RegistroLlamada::Lectura::SinArchivo:
            l << QStringLiteral("Retorno.txt: no existe");
            break;
        case RegistroLlamada::Lectura::NoSeAbre:
            l << QStringLiteral("Retorno.txt: no se pudo abrir");
            break;
        case RegistroLlamada::Lectura::ErrorLectura:
            l << QStringLiteral("Retorno.txt: error de lectura %1").arg(r.errorLectura);
            break;
        case RegistroLlamada::Lectura::Leido:
            // The size comes from the kept file, or 0 when none is held.
            l << QStringLiteral("Retorno.txt (%1 bytes):").arg(r.archivoRetorno ? r.archivoRetorno->size() : 0);
            break;
    }
    // The file is read as cp1252, and carriage returns are dropped so that CRLF lines show no
    // stray character.
    if (r.archivoRetorno && !r.archivoRetorno->empty())
        l << QString::fromStdString(cp1252::toUtf8(*r.archivoRetorno))
                 .split(u'\n')
                 .replaceInStrings(QStringLiteral("\r"), QString())
                 .join(u'\n');
    if (r.fallo != RegistroLlamada::Fallo::Ninguno) l << QStringLiteral("Error: ") + r.error;
    return l.join(u'\n');
}
