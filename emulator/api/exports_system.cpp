// The library's own calls: its version, the extended-return switch, the status
// of the last call, the printer's status now, and the reload of the settings.
#include "emulator/api/boundary.h"
#include "emulator/model/text_rules.h"
#include "library/FiscalVE32.h"

using namespace emulador;

namespace {
constexpr const char* kVersion = CONSOLA_VERSION;
}  // namespace

// The version belongs to the library, not to the printer: it is answered even
// without a configuration file or with the printer off.
int32_t FISCALVE_CALL FiscalVE_VersionDll(char* version) {
    return atiende(
        "FiscalVE_VersionDll", {argSalida()}, Clase::Libreria, [](Contexto& c) { c.respuestas = {kVersion}; },
        salidasDe<firmas::Funcion::VersionDll>(version));
}

int32_t FISCALVE_CALL FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD(const char* flag) {
    return atiende("FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD", {argTexto(flag)}, Clase::Interruptor,
                   [&](Contexto&) {
                       const std::string_view valor = sinBlancos(textoDe(flag));
                       if (valor != "0" && valor != "1") parametroInvalido();
                       fijaRetornoExtendido(valor == "1");
                   });
}

int32_t FISCALVE_CALL FiscalVE_RetornoImpresoraMFD(int32_t* ack, int32_t* st1, int32_t* st2, int32_t* st3) {
    Estado estado;
    const int32_t retorno = atiende("FiscalVE_RetornoImpresoraMFD", {}, Clase::Estado, [&](Contexto& c) {
        if (!ack || !st1 || !st2 || !st3) parametroInvalido();
        c.valores = estado = ultimoEstado();
    });
    if (retorno == 1) *ack = estado.ack, *st1 = estado.st1, *st2 = estado.st2, *st3 = estado.st3;
    return retorno;
}

int32_t FISCALVE_CALL FiscalVE_VerificaEstadoImpresoraMFD(int32_t* ack, int32_t* st1, int32_t* st2, int32_t* st3) {
    Estado estado;
    const int32_t retorno = atiende("FiscalVE_VerificaEstadoImpresoraMFD", {}, Clase::Consulta, [&](Contexto& c) {
        if (!ack || !st1 || !st2 || !st3) parametroInvalido();
        estado = componeEstado(Motivo::Ninguno, c.impresora->condiciones(), retornoExtendido());
    });
    if (retorno == 1 && ack && st1 && st2 && st3)
        *ack = estado.ack, *st1 = estado.st1, *st2 = estado.st2, *st3 = estado.st3;
    return retorno;
}

int32_t FISCALVE_CALL FiscalVE_ReloadINIFile(void) {
    return recarga();
}
