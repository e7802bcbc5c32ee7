// One saved call made again, as fiscalve's replay and the history window's
// both make it: the entry run through the execution cycle with the slots as
// saved (an untouched clock default taken afresh), a function called with
// the saved arguments, a key of FISCALVE32.ini written again. One place, so
// that a replay in the window and one in CI make the same calls.
#pragma once

#include <QString>
#include <optional>

#include "console/core/call_record.h"
#include "console/core/clock_defaults.h"

struct FiscalVE32;
struct ValoresConsola;

// An accepted call: code 1 and, where a status was read, ACK.
bool llamadaAceptada(const RegistroLlamada& r);

// A call of a replay without comparing fails when it could not be made, or
// answered an error code that the session did not save for it: a replay on
// a printer that is not there (every call -4) must not pass for a good one.
bool llamadaFallida(const RegistroLlamada& guardado, const RegistroLlamada& nuevo);

// Makes the saved call again (the session reader checked it); a Z report is
// confirmed, as a session keeps only the confirmed ones. Nothing, and why in
// `error`, when it could not be made (a key that could not be written).
std::optional<RegistroLlamada> repetirLlamada(const FiscalVE32& api, const RegistroLlamada& guardado,
                                              const RelojConsola& reloj, ValoresConsola& valores, QString* error);

// How a replay names the call: its node, the key it wrote, or its function.
QString nombreDeLlamada(const RegistroLlamada& r);
