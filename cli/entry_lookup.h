// How fiscalve names a slot of the console's entries: by its number or by its
// parameter's name (an entry by name is the command table's buscarEntradaPorNombre).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "console/core/call_record.h"
#include "console/core/clock_defaults.h"

struct Entrada;

// The entry's slots: its defaults (the clock's made now), then each
// "SLOT=VALOR" in order, SLOT being 1..m or the name of the parameter that
// slot fills in FiscalVE32.h. A slot given a value is no longer an untouched
// clock default. Nothing, and why in `error`, for an unknown slot or an
// assignment without '='.
std::optional<std::vector<RanuraUsada>> asignarRanuras(const Entrada& e, const QStringList& asignaciones,
                                                       const RelojConsola& reloj, QString* error);
