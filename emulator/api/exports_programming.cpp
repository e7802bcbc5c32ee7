// Programming the printer's tables.
#include "emulator/api/boundary.h"
#include "emulator/model/text_rules.h"
#include "library/FiscalVE32.h"

using namespace emulador;

// flag is recorded with argEntero rather than argTexto and is passed to
// activaDesactivaVentaUnaLinea as received. No range is checked here.
int32_t FISCALVE_CALL FiscalVE_ActivaDesactivaVentaUnaLineaMFD(int32_t flag) {
    return atiende("FiscalVE_ActivaDesactivaVentaUnaLineaMFD", {argEntero(flag)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->activaDesactivaVentaUnaLinea(flag); });
}

// indice is text here, while FiscalVE_CrearTotalizadorSinIcms and FiscalVE_CrearDepartamento take
// an int32_t index.
int32_t FISCALVE_CALL FiscalVE_CrearInformeGerencialMFD(const char* indice, const char* descripcion) {
    return atiende("FiscalVE_CrearInformeGerencialMFD", {argTexto(indice), argTexto(descripcion)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->creaInformeGerencial(textoDe(indice), textoDe(descripcion)); });
}

// The integer index and the description go to creaTotalizadorNoFiscal. The index is not checked at
// this layer.
int32_t FISCALVE_CALL FiscalVE_CrearTotalizadorSinIcms(int32_t indice, const char* descripcion) {
    return atiende("FiscalVE_CrearTotalizadorSinIcms", {argEntero(indice), argTexto(descripcion)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->creaTotalizadorNoFiscal(indice, textoDe(descripcion)); });
}

// valor stays text, and ivaIncluido is an integer passed unchanged to programaAlicuota.
int32_t FISCALVE_CALL FiscalVE_ProgramaAlicuota(const char* valor, int32_t ivaIncluido) {
    return atiende("FiscalVE_ProgramaAlicuota", {argTexto(valor), argEntero(ivaIncluido)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->programaAlicuota(textoDe(valor), ivaIncluido); });
}

// Both the description and the linking are passed as text to programaFormaPago.
int32_t FISCALVE_CALL FiscalVE_ProgramaFormaPagoMFD(const char* descripcion, const char* vinculacion) {
    return atiende("FiscalVE_ProgramaFormaPagoMFD", {argTexto(descripcion), argTexto(vinculacion)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->programaFormaPago(textoDe(descripcion), textoDe(vinculacion)); });
}

// Same shape as the totalizer: an integer index recorded with argEntero, plus a text description.
int32_t FISCALVE_CALL FiscalVE_CrearDepartamento(int32_t indice, const char* descripcion) {
    return atiende("FiscalVE_CrearDepartamento", {argEntero(indice), argTexto(descripcion)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->creaDepartamento(indice, textoDe(descripcion)); });
}
