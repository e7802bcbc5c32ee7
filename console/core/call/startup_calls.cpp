/*
 * Makes both start-up calls through llamadaSuelta, so each is timed and kept like any other
 * record. The version buffer takes its width from the signature table, and the record keeps the
 * filled buffer as its answer. The second call passes the text "1".
 */
#include "console/core/call/startup_calls.h"

#include "console/core/call/console_values.h"
#include "console/core/call/execution_cycle.h"
#include "library/binding.h"
#include "library/signatures.h"

LlamadasInicio llamadasDeInicio(const FiscalVE32& api, ValoresConsola& v, Interlocutor& interlocutor) {
    LlamadasInicio inicio;
    // The buffer and the recorded argument share this width, so the record shows what was passed.
    const int32_t ancho = firmas::de(firmas::Funcion::VersionDll).lista[0].ancho;
    std::string version = Espacios(ancho);
    const ArgumentoPasado buffer{ArgumentoPasado::Clase::Buffer, {}, 0, ancho};
    inicio.version = llamadaSuelta(OrigenLlamada::Inicio, "FiscalVE_VersionDll", {buffer}, interlocutor,
                                   [&](RegistroLlamada& registro) {
                                       const int32_t codigo = api.VersionDll(version.data());
                                       registro.respuestas = {version};
                                       return codigo;
                                   });
    // Written only when a code came back; the second call's code, when present, overwrites it.
    if (inicio.version.retorno) v.iRetorno = *inicio.version.retorno;
    inicio.versionLibreria = textoMostrado(version);
    inicio.extendido = llamadaSuelta(OrigenLlamada::Inicio, "FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD",
                                     {{ArgumentoPasado::Clase::Texto, "1", 0, 0}}, interlocutor,
                                     [&](RegistroLlamada&) { return api.HabilitaInhabilitaRetornoExtendidoMFD("1"); });
    if (inicio.extendido.retorno) v.iRetorno = *inicio.extendido.retorno;
    return inicio;
}
