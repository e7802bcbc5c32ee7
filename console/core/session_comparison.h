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

#include "console/core/call_record.h"

struct Diferencia {
    QString campo;  // "retorno", "st3", "respuestas.1", "archivoRetorno"...
    QString guardado;
    QString obtenido;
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
    std::vector<Diferencia> comparar(const RegistroLlamada& guardado, const RegistroLlamada& nuevo);

  private:
    enum class Regla { Exacta, Ignorar, Relativa };
    Regla regla(const QString& funcion, const QString& campo) const;

    std::set<QString> ignorar_;
    std::set<QString> considerar_;
    std::map<QString, long long> desplazamientos_;  // per counter field: new minus saved
};

// Dates and times inside a text, as "<fecha>" and "<hora>", so that a report
// made today reads as the one made the day the session was saved.
QString sinFechasNiHoras(QString texto);
