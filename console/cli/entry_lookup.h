// How fiscalve names a slot of the console's entries: by its number or by its
// parameter's name (an entry by name is the command table's buscarEntradaPorNombre).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "console/core/call/call_record.h"
#include "console/core/catalogue/clock_defaults.h"

struct Entrada;

// The entry's slots: its defaults (the clock's made now), then each
// "SLOT=VALOR" in order, SLOT being 1..m or the name of the parameter that
// slot fills in FiscalVE32.h. A slot given a value is no longer an untouched
// clock default. Nothing, and why in `error`, for an unknown slot or an
// assignment without '='.
std::optional<std::vector<RanuraUsada>> asignarRanuras(const Entrada& e, const QStringList& asignaciones,
                                                       const RelojConsola& reloj, QString* error);

// The parameter of FiscalVE32.h that slot k of the entry fills; null for a
// slot that no argument takes.
const char* parametroDeRanura(const Entrada& e, int slot);

// The slot whose text the call cannot take as an integer, the highest first
// as the cycle converts them, with the console's own error text; nothing
// when every integer slot converts.
struct RanuraNoEntera {
    int slot = 0;
    QString error;  // "'<texto>' is not a valid integer value"
};
std::optional<RanuraNoEntera> ranuraNoEntera(const Entrada& e, const std::vector<RanuraUsada>& ranuras);

// That slot named for the command line: the entry, the slot's number and
// title, the parameter, then the console's text.
QString describirRanuraNoEntera(const Entrada& e, const RanuraNoEntera& mala);
