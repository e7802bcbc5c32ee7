// Holding a replayed call against the one a session saved. What changes by
// nature from one day or one printer to the next (dates and times, serial
// numbers, counters a fresh printer starts elsewhere) is masked by the rules
// of one table, written down in docs/sesiones.md; each rule can be added to or
// lifted per field from the command line.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

#include "console/core/call/call_record.h"

struct Diferencia {
    QString campo;  // "retorno", "st3", "respuestas.1", "archivoRetorno"...
    // Each value as people read it: a code with its words beside it (the
    // return code's message, the ST3 text, the lit bits of ST1 and ST2).
    QString guardado;
    QString obtenido;
};

// A counter whose first reading set an offset other than none: the printer's
// counters did not start where the session's did.
struct ContadorDesplazado {
    QString campo;  // "NumeroCupon.respuestas.1"
    long long guardado = 0;
    long long obtenido = 0;
};

class Comparador {
  public:
    // `ignorar` adds fields to mask, `considerar` lifts a rule of the table;
    // both name a field alone ("st1") or after a function ("NumeroCupon.respuestas",
    // "FiscalVE_NumeroCupon.respuestas.1").
    Comparador(const QStringList& ignorar = {}, const QStringList& considerar = {});

    // The differences of one call; none when they match under the rules.
    // Calls are compared in the session's order: a counter's offset is set by
    // its first reading.
    // A configuration record differs by the key it wrote or its value.
    std::vector<Diferencia> comparar(const RegistroLlamada& guardado, const RegistroLlamada& nuevo);

    // The counters whose first readings differed, in the order they were read.
    const std::vector<ContadorDesplazado>& contadoresDesplazados() const { return desplazados_; }

  private:
    enum class Regla { Exacta, Ignorar, Relativa };
    Regla regla(const QString& funcion, const QString& campo) const;

    std::set<QString> ignorar_;
    std::set<QString> considerar_;
    std::map<QString, long long> desplazamientos_;  // per counter field: new minus saved
    std::vector<ContadorDesplazado> desplazados_;
};

// The differences as fiscalve prints them and the history's detail shows
// them: each field, then its saved and its new value, one a line, control
// characters escaped (textoVisible). `guardado` and `obtenido` name the two
// sides.
QString textoDiferencias(const std::vector<Diferencia>& diferencias,
                         const QString& guardado = QStringLiteral("guardado"),
                         const QString& obtenido = QStringLiteral("obtenido"));

// The sentence that says a replay's printer may not be new, when the first
// readings of its counters differed from the session's; empty otherwise.
QString avisoImpresoraUsada(const std::vector<ContadorDesplazado>& desplazados);

// Dates and times inside a text, as "<fecha>" and "<hora>", so that a report
// made today reads as the one made the day the session was saved.
QString sinFechasNiHoras(QString texto);
