// The calls every run of the console makes before its first entry: the
// library's version, then the extended status switched on. They live here,
// not in the window, so that fiscalve makes the very same ones: without the
// second a refusal comes back with ST3 0 and no reason, and each fiscalve
// run is a process of its own, a printer library that has heard nothing yet.
#pragma once

#include <QString>
#include <vector>

#include "console/core/call/call_record.h"

class Interlocutor;
struct FiscalVE32;
struct ValoresConsola;

struct LlamadasInicio {
    RegistroLlamada version;    // FiscalVE_VersionDll
    RegistroLlamada extendido;  // FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1")
    QString versionLibreria;    // the version's answer as the status bar shows it

    std::vector<RegistroLlamada> registros() const { return {version, extendido}; }
};

// Makes both calls, in that order, and writes their codes into `v.iRetorno`
// as the console-wide value is written. Neither result is examined: a failing
// library still gets its entries run.
LlamadasInicio llamadasDeInicio(const FiscalVE32& api, ValoresConsola& v, Interlocutor& interlocutor);
