#include "console/core/session/call_code.h"

#include <cstdint>

#include "common/cp1252.h"
#include "console/core/call/record_text.h"
#include "console/core/catalogue/command_table.h"
#include "console/core/session/session_reader.h"
#include "console/core/session/session_replay.h"
#include "library/signatures.h"

namespace {

// Neither ends the comment it stands in nor opens one within it (which
// -Wall refuses).
QString sinDelimitadoresC(QString t) {
    return t.replace(QStringLiteral("*/"), QStringLiteral("*\\/"))
        .replace(QStringLiteral("/*"), QStringLiteral("/\\*"));
}

// A saved text inside a C comment: escaped as a literal is.
QString enComentario(const std::string& bytes) {
    return sinDelimitadoresC(literalC(bytes));
}

// A name or a message of the record inside a C comment: on one line, its
// control characters escaped, so that no line end of it can leave the
// comment nor splice it with a trigraph.
QString enComentario(const QString& texto) {
    return sinDelimitadoresC(textoVisible(texto));
}

// A comment line of the shell copy: one line whatever the record holds, its
// control characters escaped, so that nothing of it runs as a command.
QString comentarioShell(const QString& texto) {
    return QStringLiteral("# ") + textoVisible(texto) + u'\n';
}

QString enteroC(int32_t n) {
    // The lowest value has no literal of its own type.
    return n == INT32_MIN ? QStringLiteral("(-2147483647 - 1)") : QString::number(n);
}

// What the record saved, for the comment above its call.
QString guardadoEnComentario(const RegistroLlamada& r) {
    QStringList partes;
    if (r.retorno) partes << QStringLiteral("retorno %1").arg(*r.retorno);
    if (r.estado) {
        const auto& e = *r.estado;
        partes << QStringLiteral("ACK %1, ST1 %2, ST2 %3, ST3 %4").arg(e[0]).arg(e[1]).arg(e[2]).arg(e[3]);
    }
    for (std::size_t i = 0; i < r.respuestas.size(); ++i) {
        const std::string& b = r.respuestas[i];
        partes << QStringLiteral("respuesta %1 %2").arg(i + 1).arg(enComentario(b.substr(0, b.find('\0'))));
    }
    if (r.archivoRetorno) partes << QStringLiteral("Retorno.txt de %1 bytes").arg(r.archivoRetorno->size());
    return partes.isEmpty() ? QStringLiteral("sin respuesta") : partes.join(QStringLiteral("; "));
}

// Whether the console follows this call with the status call, and whether
// only on success: a tree entry's call as the cycle makes it, any other as
// its record kept a status.
enum class Estado { No, SiAcepta, Siempre };
Estado estadoTras(const RegistroLlamada& r, const firmas::Firma& firma) {
    for (const auto& p : firma.parametros())
        if (p.tipo == firmas::Tipo::Estado) return Estado::No;  // it answers the status itself
    if (r.origen == OrigenLlamada::Ejecutar) return Estado::SiAcepta;
    return r.estado ? Estado::Siempre : Estado::No;
}

QString llamadaC(const RegistroLlamada& r, const firmas::Firma& firma, std::size_t numero) {
    const auto parametros = firma.parametros();
    const QString sangria = QStringLiteral("    ");
    QString bloque;
    QStringList buffers, argumentos;
    const char* const estados[] = {"&ack", "&st1", "&st2", "&st3"};
    std::size_t estado = 0;
    for (std::size_t k = 0; k < parametros.size() && k < r.argumentos.size(); ++k) {
        const ArgumentoPasado& a = r.argumentos[k];
        const QString nombre = QString::fromLatin1(parametros[k].nombre);
        switch (parametros[k].tipo) {
            case firmas::Tipo::Texto:
                argumentos << (a.clase == ArgumentoPasado::Clase::Texto ? literalC(a.bytes) : QStringLiteral("NULL"));
                break;
            case firmas::Tipo::Entero:
                argumentos << enteroC(a.entero);
                break;
            case firmas::Tipo::Buffer: {
                // The width the signature list gives the answer: Espacios(n), n+1 blanks and a zero byte.
                const int32_t n = parametros[k].ancho;
                buffers << QStringLiteral("char %1[%2 + 2];").arg(nombre).arg(n)
                        << QStringLiteral("memset(%1, ' ', %2 + 1);").arg(nombre).arg(n)
                        << QStringLiteral("%1[%2 + 1] = '\\0';").arg(nombre).arg(n);
                argumentos << nombre;
                break;
            }
            case firmas::Tipo::Estado:
                argumentos << QLatin1String(estados[estado++ % 4]);
                break;
        }
    }
    QStringList cuerpo = buffers;
    cuerpo
        << QStringLiteral("retorno = %1(%2);").arg(QLatin1String(firma.nombre), argumentos.join(QStringLiteral(", ")));
    switch (estadoTras(r, firma)) {
        case Estado::No:
            break;
        case Estado::SiAcepta:
            cuerpo << QStringLiteral("if (retorno == 1) FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3);");
            break;
        case Estado::Siempre:
            cuerpo << QStringLiteral("FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3);");
            break;
    }
    bloque += sangria + QStringLiteral("/* %1. %2: guardado %3. */\n")
                            .arg(numero)
                            .arg(enComentario(r.nodo.isEmpty() ? QString::fromLatin1(firma.nombre) : r.nodo),
                                 guardadoEnComentario(r));
    if (buffers.isEmpty()) {
        for (const QString& l : cuerpo) bloque += sangria + l + u'\n';
    } else {
        // Its buffers live in a block of their own, so that two calls never share a name.
        bloque += sangria + QStringLiteral("{\n");
        for (const QString& l : cuerpo) bloque += sangria + sangria + l + u'\n';
        bloque += sangria + QStringLiteral("}\n");
    }
    return bloque;
}

QString cambioEnPalabras(const CambioConfiguracion& c) {
    return QStringLiteral("FISCALVE32.ini [%1] %2=%3")
        .arg(QString::fromStdString(cp1252::toUtf8(c.seccion)), QString::fromStdString(cp1252::toUtf8(c.clave)),
             QString::fromStdString(cp1252::toUtf8(c.valor)));
}

}  // namespace

QString literalC(const std::string& bytes) {
    QString t = QStringLiteral("\"");
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || c == '?') {
            // '?' too: two of them could start a trigraph.
            t += u'\\';
            t += QLatin1Char(c);
        } else if (u >= 0x20 && u < 0x7f) {
            t += QLatin1Char(c);
        } else {
            t += QStringLiteral("\\%1").arg(u, 3, 8, QLatin1Char('0'));
        }
    }
    return t + u'"';
}

QString palabraShell(const QString& texto) {
    QString t = texto;
    return u'\'' + t.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString comoC(const std::vector<RegistroLlamada>& registros) {
    QString c = QStringLiteral(
        "/* Llamadas copiadas del historial de consola-fiscal.\n"
        " * Necesita #include <stdint.h>, <string.h> y \"FiscalVE32.h\". */\n"
        "{\n"
        "    int32_t retorno = 0;\n"
        "    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;\n");
    std::size_t numero = 0;
    for (const RegistroLlamada& r : registros) {
        if (r.origen == OrigenLlamada::Aviso) continue;
        ++numero;
        c += u'\n';
        if (r.origen == OrigenLlamada::Configuracion && r.cambio) {
            c += QStringLiteral("    /* %1. %2: la consola lo escribió; no es una llamada. */\n")
                     .arg(numero)
                     .arg(enComentario(cp1252::fromUtf8(cambioEnPalabras(*r.cambio).toStdString())));
            continue;
        }
        const firmas::Firma* firma = firmas::buscar(r.funcion);
        if (firma == nullptr || r.fallo == RegistroLlamada::Fallo::Conversion ||
            r.argumentos.size() != firma->parametros().size()) {
            // Only the record's texts escaped: the comment's own end stays.
            c += QStringLiteral("    /* %1. %2: no se llamó a la librería (%3). */\n")
                     .arg(numero)
                     .arg(enComentario(nombreDeLlamada(r)),
                          r.error.isEmpty() ? QStringLiteral("sin argumentos") : enComentario(r.error));
            continue;
        }
        c += llamadaC(r, *firma, numero);
    }
    // Every value used, so that a fragment of a single kind of call compiles under -Wall -Werror.
    c += QStringLiteral("\n    (void)retorno, (void)ack, (void)st1, (void)st2, (void)st3;\n}\n");
    return c;
}

QString comoFiscalve(const std::vector<RegistroLlamada>& registros) {
    QString t = QStringLiteral("# Llamadas copiadas del historial de consola-fiscal.\n");
    for (const RegistroLlamada& r : registros) {
        if (r.origen == OrigenLlamada::Aviso) continue;
        if (r.origen == OrigenLlamada::Configuracion && r.cambio) {
            t += comentarioShell(
                QStringLiteral("%1: la consola lo escribió; fiscalve ejecutar no escribe FISCALVE32.ini.")
                    .arg(cambioEnPalabras(*r.cambio)));
            continue;
        }
        if (r.fallo == RegistroLlamada::Fallo::Conversion) {
            t +=
                comentarioShell(QStringLiteral("%1: no se llamó a la librería (%2).").arg(nombreDeLlamada(r), r.error));
            continue;
        }
        if (r.origen == OrigenLlamada::Inicio) {
            // Each run makes them itself before its entry: a line of their own would make them twice.
            t += comentarioShell(
                QStringLiteral("%1: una llamada de arranque; cada fiscalve ejecutar la hace antes de su entrada.")
                    .arg(nombreDeLlamada(r)));
            continue;
        }
        const Entrada* e =
            r.nodo.isEmpty() ? buscarEntradaPorNombre(QString::fromStdString(r.funcion)) : buscarEntrada(r.nodo);
        std::optional<std::vector<RanuraUsada>> ranuras;
        if (e != nullptr)
            ranuras = r.origen == OrigenLlamada::Ejecutar && r.ranuras.size() == e->ranuras.size()
                          ? std::optional(r.ranuras)
                          : ranurasDeArgumentos(*e, r);
        if (e == nullptr || !ranuras) {
            t += comentarioShell(QStringLiteral("%1: no es una entrada de la consola; fiscalve ejecutar no la llama.")
                                     .arg(nombreDeLlamada(r)));
            continue;
        }
        // The function's name where it names this entry alone, else the node's text.
        const QString funcion = sinPrefijo(e->funcion);
        QStringList palabras{QStringLiteral("fiscalve"), QStringLiteral("ejecutar"),
                             buscarEntradaPorNombre(funcion) == e ? funcion : palabraShell(QString::fromUtf8(e->nodo))};
        QStringList conNulo;
        for (std::size_t k = 0; k < ranuras->size(); ++k) {
            const RanuraUsada& ranura = (*ranuras)[k];
            if (ranura.relojIntacto) continue;
            // No shell word holds a zero byte; the library was handed the
            // text up to it, and so is fiscalve.
            QString texto = ranura.texto;
            if (const qsizetype nulo = texto.indexOf(QChar(u'\0')); nulo >= 0) {
                texto.truncate(nulo);
                conNulo << QString::number(k + 1);
            }
            palabras << palabraShell(QStringLiteral("%1=%2").arg(k + 1).arg(texto));
        }
        if (e->variante == Variante::ReduccionZ) palabras << QStringLiteral("--si");
        if (!conNulo.isEmpty()) {
            const QString cuales =
                conNulo.size() == 1 ? QStringLiteral("La ranura %1 lleva").arg(conNulo.first())
                                    : QStringLiteral("Las ranuras %1 llevan").arg(conNulo.join(QStringLiteral(", ")));
            t += comentarioShell(cuales +
                                 QStringLiteral(" un byte nulo: la consola pasó a la librería el texto hasta él, y así "
                                                "lo pasa la línea que sigue."));
        }
        t += palabras.join(u' ') + u'\n';
    }
    return t;
}
