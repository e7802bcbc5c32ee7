/*
 * Summarizes a checked session in one pass: calls per function, changes of FISCALVE32.ini, refused
 * calls, the documents opened, closed and voided, and the slowest calls, then writes it as text or
 * as one JSON object. resumirSesion pulls each call from a LectorSesion and keeps of a refusal
 * only its line, start and print. A writer later reads each refusal again through that same lector
 * with releer, so the summary stays small however long the day, and a writer fails when a line
 * changed since it was read. Documentos follows the open fiscal document through the accepted
 * calls, with the kDocumentos rules, to count each document type. Text drawn from the file is
 * escaped on the way out.
 */
#include "console/core/session/session_summary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <map>
#include <string_view>

#include "console/core/call/record_text.h"
#include "console/core/call/status_texts.h"
#include "console/core/session/session_reader.h"
#include "console/core/session/session_replay.h"

namespace {

// How a rule changes the counts: Abre adds one opened, Cierra one closed, Anula one voided,
// Completo one opened and one closed, and Vende one opened receipt only when no fiscal document is
// open.
enum class Accion {
    Abre,
    Cierra,    // closes the fiscal document that is open, a receipt or a credit note
    Anula,     // voids the one open, or the last receipt
    Completo,  // opened and closed by one call
    Vende,     // opens a receipt when none is open, as the printer does
};

struct ReglaDocumento {
    std::string_view funcion;
    const char* tipo;  // null: the fiscal document open now
    Accion accion;
};

// Documentos compares these three by pointer, not by text, so the rules that must match them refer
// to these constants.
constexpr const char* kComprobante = "Comprobante fiscal";
constexpr const char* kNotaCredito = "Nota de crédito";
constexpr const char* kInforme = "Informe gerencial";

// What each function does to the documents, as the printer's rules have it.
// clang-format off
constexpr ReglaDocumento kDocumentos[] = {
    {"FiscalVE_AbreComprobanteDeVentaEx",             kComprobante,                      Accion::Abre},
    {"FiscalVE_AbreNotaDeCredito",                    kNotaCredito,                      Accion::Abre},
    {"FiscalVE_VendeArticulo",                        kComprobante,                      Accion::Vende},
    {"FiscalVE_FinalizarCierreCupon",                 nullptr,                           Accion::Cierra},
    {"FiscalVE_FinalizaCierreCuponCodigoBarrasMFD",   nullptr,                           Accion::Cierra},
    {"FiscalVE_AnulaCupon",                           nullptr,                           Accion::Anula},
    {"FiscalVE_AnulaCuponMFD",                        nullptr,                           Accion::Anula},
    {"FiscalVE_AbreComprobanteNoFiscalVinculado",     "Comprobante no fiscal vinculado", Accion::Abre},
    {"FiscalVE_AbreComprobanteNoFiscalVinculadoMFD",  "Comprobante no fiscal vinculado", Accion::Abre},
    {"FiscalVE_CierraComprobanteNoFiscalVinculado",   "Comprobante no fiscal vinculado", Accion::Cierra},
    {"FiscalVE_AbreRecibimientoNoFiscalMFD",          "Recibo no fiscal",                Accion::Abre},
    {"FiscalVE_CierraRecibimientoNoFiscalMFD",        "Recibo no fiscal",                Accion::Cierra},
    {"FiscalVE_AnulaRecibimientoNoFiscalMFD",         "Recibo no fiscal",                Accion::Anula},
    {"FiscalVE_RecibimientoNoFiscal",                 "Recibo no fiscal",                Accion::Completo},
    {"FiscalVE_InformeGerencial",                     kInforme,                          Accion::Abre},
    {"FiscalVE_CierraInformeGerencial",               kInforme,                          Accion::Cierra},
    {"FiscalVE_Provision",                            "Fondo de caja",                   Accion::Completo},
    {"FiscalVE_Sangria",                              "Retiro de caja",                  Accion::Completo},
    {"FiscalVE_LecturaX",                             "Lectura X",                       Accion::Completo},
    {"FiscalVE_LecturaXSerial",                       "Lectura X",                       Accion::Completo},
    {"FiscalVE_ReduccionZ",                           "Reporte Z",                       Accion::Completo},
    {"FiscalVE_LecturaMemoriaFiscalFecha",            "Lectura de la memoria fiscal",    Accion::Completo},
    {"FiscalVE_LecturaMemoriaFiscalReduccion",        "Lectura de la memoria fiscal",    Accion::Completo},
    {"FiscalVE_LecturaMemoriaFiscalSerialFecha",      "Lectura de la memoria fiscal",    Accion::Completo},
    {"FiscalVE_LecturaMemoriaFiscalSerialReduccion",  "Lectura de la memoria fiscal",    Accion::Completo},
};
// clang-format on

const ReglaDocumento* reglaDe(const std::string& funcion) {
    // Exact-name linear search; nullptr for a function that touches no document.
    for (const auto& r : kDocumentos)
        if (r.funcion == funcion) return &r;
    return nullptr;
}

// Follows the documents through the accepted calls.
class Documentos {
  public:
    void llamada(const RegistroLlamada& r) {
        const ReglaDocumento* regla = reglaDe(r.funcion);
        // Refused calls change nothing: a refused sale opens no receipt.
        if (regla == nullptr || !llamadaAceptada(r)) return;
        switch (regla->accion) {
            case Accion::Abre:
                if (regla->tipo == kInforme && informeAbierto_) return;  // a further line of the same report
                de(regla->tipo).abiertos++;
                // Only a receipt or a credit note becomes the open fiscal document that an untyped
                // Cierra or Anula acts on.
                if (regla->tipo == kComprobante || regla->tipo == kNotaCredito) fiscal_ = regla->tipo;
                if (regla->tipo == kInforme) informeAbierto_ = true;
                return;
            case Accion::Vende:
                // Example: sale, sale, close gives one opened and one closed receipt, since only
                // the first sale found nothing open.
                if (fiscal_ != nullptr) return;
                de(kComprobante).abiertos++;
                fiscal_ = kComprobante;
                return;
            case Accion::Cierra:
                // An untyped close counts against the open fiscal document, or against a receipt
                // when none is open; only untyped rules clear fiscal_.
                de(regla->tipo != nullptr ? regla->tipo : fiscal_ != nullptr ? fiscal_ : kComprobante).cerrados++;
                if (regla->tipo == nullptr) fiscal_ = nullptr;
                if (regla->tipo == kInforme) informeAbierto_ = false;
                return;
            case Accion::Anula:
                // Same choice as a close: the open document, else a receipt.
                de(regla->tipo != nullptr ? regla->tipo : fiscal_ != nullptr ? fiscal_ : kComprobante).anulados++;
                if (regla->tipo == nullptr) fiscal_ = nullptr;
                return;
            case Accion::Completo: {
                auto& d = de(regla->tipo);
                d.abiertos++;
                d.cerrados++;
                return;
            }
        }
    }
    // Types in the order the session first touched them; each was inserted by de(), so at() finds
    // it.
    std::vector<ResumenSesion::Documentos> lista() const {
        std::vector<ResumenSesion::Documentos> r;
        for (const char* tipo : orden_) r.push_back(cuentas_.at(tipo));
        return r;
    }

  private:
    ResumenSesion::Documentos& de(const char* tipo) {
        // Creates a type's counts once, naming it from the pointer's text and recording it in
        // orden_.
        auto [it, nuevo] = cuentas_.try_emplace(tipo);
        if (nuevo) {
            it->second.tipo = QString::fromUtf8(tipo);
            orden_.push_back(tipo);
        }
        return it->second;
    }
    // Keyed by pointer address: two rules share a row only when they share the same pointer.
    std::map<const char*, ResumenSesion::Documentos> cuentas_;
    std::vector<const char*> orden_;  // as the session first touched them
    const char* fiscal_ = nullptr;    // the receipt or credit note open now
    bool informeAbierto_ = false;
};

QString nombre(const RegistroLlamada& r) {
    return r.nodo.isEmpty() ? QString::fromStdString(r.funcion) : r.nodo;
}

// Example: code 3 with message m and status {21, 0, 0, 5} gives "retorno 3 — m; ACK 21, ST1 0, ST2
// 0, ST3 5", then " — " and the ST3 text when there is one. With code 1 only the status part is
// written; with no code, the message alone.
QString textoRechazo(const ResumenSesion::Rechazo& r) {
    QStringList partes;
    if (r.retorno && *r.retorno != 1)
        partes << QStringLiteral("retorno %1").arg(*r.retorno) +
                      (r.mensaje.isEmpty() ? QString() : QStringLiteral(" — ") + r.mensaje);
    else if (!r.retorno)
        partes << r.mensaje;
    if (r.estado) {
        const auto& e = *r.estado;
        partes << QStringLiteral("ACK %1, ST1 %2, ST2 %3, ST3 %4").arg(e[0]).arg(e[1]).arg(e[2]).arg(e[3]) +
                      (r.textoSt3.isEmpty() ? QString() : QStringLiteral(" — ") + r.textoSt3);
    }
    return partes.join(QStringLiteral("; "));
}

// JSON as Qt writes it escapes C0 but leaves DEL and C1 (U+0080 to U+009F,
// which a terminal may read as CSI and the like) raw: written as \u00XX,
// the same text to a JSON reader. Only strings hold them.
QByteArray sinControlesC1(const QByteArray& json) {
    QByteArray r;
    r.reserve(json.size());
    for (qsizetype i = 0; i < json.size(); ++i) {
        const auto c = static_cast<unsigned char>(json[i]);
        const auto siguiente = i + 1 < json.size() ? static_cast<unsigned char>(json[i + 1]) : 0;
        if (c == 0x7f) {
            r += "\\u007f";
        } else if (c == 0xc2 && siguiente >= 0x80 && siguiente < 0xa0) {
            r += "\\u00";
            r += QByteArray::number(siguiente, 16);
            ++i;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

QString enMilisegundos(int64_t us) {
    // C locale, so always a point before three decimals: 1234567 µs gives "1234.567 ms".
    return QLocale::c().toString(static_cast<double>(us) / 1000.0, 'f', 3) + QStringLiteral(" ms");
}

// A refused call's words, from its record read again.
ResumenSesion::Rechazo rechazoDe(int linea, const RegistroLlamada& registro) {
    ResumenSesion::Rechazo rechazo;
    rechazo.linea = linea;
    rechazo.llamada = nombre(registro);
    rechazo.retorno = registro.retorno;
    // A failed call reports its own error; otherwise the library's message. The ST3 text is looked
    // up from the status's fourth byte, and is empty when there is none.
    rechazo.mensaje = registro.fallo != RegistroLlamada::Fallo::Ninguno ? registro.error : registro.mensaje;
    rechazo.estado = registro.estado;
    if (registro.estado) rechazo.textoSt3 = textoSt3((*registro.estado)[3]).value_or(QString());
    return rechazo;
}

// Each refusal in turn, read again through the lector; false at the first
// that is no longer there.
template <typename Escribir>
bool cadaRechazo(const ResumenSesion& r, LectorSesion& lector, QString* error, Escribir escribir) {
    // Output already written stays when releer fails partway; the caller then gets false and the
    // reason in `error`.
    for (const auto& lugar : r.rechazos) {
        const auto registro = lector.releer(lugar.inicio, lugar.huella, lugar.linea, error);
        if (!registro) return false;
        escribir(rechazoDe(lugar.linea, *registro));
    }
    return true;
}

QByteArray json(const QJsonArray& a) {
    return sinControlesC1(QJsonDocument(a).toJson(QJsonDocument::Compact));
}
QByteArray json(const QJsonObject& o) {
    return sinControlesC1(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
// A JSON string alone, as the arrays of its kind write it.
QByteArray json(const QString& t) {
    // Written as a one-element array with its brackets cut off, so the string is escaped exactly
    // as inside arrays: ["a"] becomes "a".
    const QByteArray lista = json(QJsonArray{t});
    return lista.mid(1, lista.size() - 2);
}

QJsonObject rechazoEnJson(const ResumenSesion::Rechazo& x) {
    // A missing code, an empty message or a missing status is written as null rather than left
    // out, so every refusal has the same members.
    QJsonObject j{{QStringLiteral("linea"), x.linea},
                  {QStringLiteral("llamada"), x.llamada},
                  {QStringLiteral("retorno"), x.retorno ? QJsonValue(*x.retorno) : QJsonValue()},
                  {QStringLiteral("mensaje"), x.mensaje.isEmpty() ? QJsonValue() : QJsonValue(x.mensaje)}};
    if (x.estado) {
        const auto& e = *x.estado;
        j[QStringLiteral("estado")] = QJsonObject{{QStringLiteral("ack"), e[0]},
                                                  {QStringLiteral("st1"), e[1]},
                                                  {QStringLiteral("st2"), e[2]},
                                                  {QStringLiteral("st3"), e[3]}};
        // Present only alongside a status; null when the fourth byte has no text.
        j[QStringLiteral("textoSt3")] = x.textoSt3.isEmpty() ? QJsonValue() : QJsonValue(x.textoSt3);
    } else {
        j[QStringLiteral("estado")] = QJsonValue();
    }
    return j;
}

}  // namespace

std::optional<ResumenSesion> resumirSesion(LectorSesion& lector, QString* error) {
    ResumenSesion r;
    std::map<QString, std::size_t> porFuncion;
    Documentos documentos;
    while (const auto l = lector.siguiente()) {
        const auto& [linea, registro] = *l;
        // Configuration records are counted apart and take no part in function counts, documents,
        // refusals or timings.
        if (registro.origen == OrigenLlamada::Configuracion) {
            ++r.cambiosConfiguracion;
            continue;
        }
        ++r.llamadas;
        ++porFuncion[QString::fromStdString(registro.funcion)];
        documentos.llamada(registro);
        // Only where the line is and its print are kept; the words are read again when written.
        if (llamadaRechazada(registro)) r.rechazos.push_back({linea, lector.inicio(), lector.huella()});
        // A call enters while the list has room, or when strictly slower than its last entry; a
        // stable sort by descending duration and dropping the extra keep earlier lines first among
        // ties. Example with room for three, holding 9, 7 and 5 ms: a new 7 ms call sorts after
        // the earlier 7 and the 5 is dropped; a new 5 ms call does not enter.
        if (r.masLentas.size() < kLlamadasMasLentas || registro.duracionUs > r.masLentas.back().duracionUs) {
            r.masLentas.push_back({linea, nombre(registro), registro.duracionUs});
            std::stable_sort(r.masLentas.begin(), r.masLentas.end(),
                             [](const auto& x, const auto& y) { return x.duracionUs > y.duracionUs; });
            if (r.masLentas.size() > kLlamadasMasLentas) r.masLentas.pop_back();
        }
    }
    // A line that refuses the file refuses the whole summary, whatever was counted so far.
    if (!lector.error().isEmpty()) {
        *error = lector.error();
        return std::nullopt;
    }
    for (const auto& [funcion, n] : porFuncion) r.porFuncion.push_back({funcion, n});
    // Most called first; ties keep the map's order, which is by function name.
    std::stable_sort(r.porFuncion.begin(), r.porFuncion.end(),
                     [](const auto& x, const auto& y) { return x.llamadas > y.llamadas; });
    r.documentos = documentos.lista();
    return r;
}

// Names and messages come from the file: a terminal gets their control
// characters escaped.
bool escribirResumenEnTexto(QTextStream& out, const ResumenSesion& r, const QString& nombreSesion, LectorSesion& lector,
                            QString* error) {
    out << QStringLiteral("Sesión %1: %2").arg(textoVisible(nombreSesion), contar(r.llamadas, "llamada", "llamadas"));
    if (r.cambiosConfiguracion > 0)
        out << QStringLiteral(" y %1 de FISCALVE32.ini").arg(contar(r.cambiosConfiguracion, "cambio", "cambios"));
    out << QStringLiteral(".\n\nLlamadas por función:\n");
    for (const auto& f : r.porFuncion)
        out << QStringLiteral("  %1  %2\n").arg(f.llamadas, 6).arg(textoVisible(f.funcion));
    // The count is written before the refusals are read again, so a failure partway leaves a
    // header with fewer lines under it.
    out << QStringLiteral("\nRechazos: %1\n").arg(r.rechazos.size());
    const bool bien = cadaRechazo(r, lector, error, [&out](const ResumenSesion::Rechazo& x) {
        out << QStringLiteral("  línea %1  %2: %3\n")
                   .arg(x.linea)
                   .arg(textoVisible(x.llamada), textoVisible(textoRechazo(x)));
    });
    if (!bien) return false;
    // " ninguno" on the same line when no call touched a document.
    out << QStringLiteral("\nDocumentos:%1\n").arg(r.documentos.empty() ? QStringLiteral(" ninguno") : QString());
    for (const auto& d : r.documentos)
        out << QStringLiteral("  %1: %2, %3%4\n")
                   .arg(d.tipo, contar(d.abiertos, "abierto", "abiertos"), contar(d.cerrados, "cerrado", "cerrados"),
                        d.anulados > 0 ? QStringLiteral(", ") + contar(d.anulados, "anulado", "anulados") : QString());
    out << QStringLiteral("\nLlamadas más lentas:\n");
    for (const auto& l : r.masLentas)
        out << QStringLiteral("  línea %1  %2: %3\n")
                   .arg(l.linea)
                   .arg(textoVisible(l.llamada), enMilisegundos(l.duracionUs));
    return true;
}

// One JSON object, its members in the order of their names as Qt writes
// them, the refusals written one by one as they are read again.
bool escribirResumenEnJson(QTextStream& out, const ResumenSesion& r, const QString& nombreSesion, LectorSesion& lector,
                           QString* error) {
    QJsonArray documentos;
    for (const auto& d : r.documentos)
        documentos.append(QJsonObject{{QStringLiteral("tipo"), d.tipo},
                                      {QStringLiteral("abiertos"), static_cast<qint64>(d.abiertos)},
                                      {QStringLiteral("cerrados"), static_cast<qint64>(d.cerrados)},
                                      {QStringLiteral("anulados"), static_cast<qint64>(d.anulados)}});
    QJsonArray lentas;
    for (const auto& l : r.masLentas)
        lentas.append(QJsonObject{{QStringLiteral("linea"), l.linea},
                                  {QStringLiteral("llamada"), l.llamada},
                                  {QStringLiteral("duracionUs"), static_cast<qint64>(l.duracionUs)}});
    QJsonArray funciones;
    for (const auto& f : r.porFuncion)
        funciones.append(QJsonObject{{QStringLiteral("funcion"), f.funcion},
                                     {QStringLiteral("llamadas"), static_cast<qint64>(f.llamadas)}});
    // Written by hand rather than as one QJsonObject so the refusals can stream after the other
    // members; each array still passes through json() for the C1 escapes.
    out << "{\"cambiosConfiguracion\":" << r.cambiosConfiguracion << ",\"documentos\":" << json(documentos)
        << ",\"llamadas\":" << r.llamadas << ",\"masLentas\":" << json(lentas) << ",\"porFuncion\":" << json(funciones)
        << ",\"rechazos\":[";
    bool primero = true;
    // A comma before every refusal but the first.
    const bool bien = cadaRechazo(r, lector, error, [&](const ResumenSesion::Rechazo& x) {
        if (!primero) out << ',';
        primero = false;
        out << json(rechazoEnJson(x));
    });
    if (!bien) return false;
    // The session's name goes last, as "sesion" sorts after "rechazos".
    out << "],\"sesion\":" << json(nombreSesion) << "}\n";
    return true;
}
