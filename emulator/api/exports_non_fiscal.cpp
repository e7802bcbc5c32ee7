// The non-fiscal documents: the linked voucher, the non-fiscal receipt, the
// managerial report, the cash provision and withdrawal.
#include "emulator/api/boundary.h"
#include "emulator/model/text_rules.h"
#include "library/FiscalVE32.h"

using namespace emulador;

namespace {

// Every export in this file goes through this helper. Its only job is to fix the class to
// Clase::Orden; the name, the argument list and the operation are forwarded as received.
int32_t orden(const char* funcion, const std::vector<Argumento>& argumentos, const Operacion& operacion) {
    return atiende(funcion, argumentos, Clase::Orden, operacion);
}

}  // namespace

// Opens a linked voucher without customer data. The fourth argument of abreVinculado is an empty
// Cliente built from {}, so this export and its MFD variant share one printer method.
int32_t FISCALVE_CALL FiscalVE_AbreComprobanteNoFiscalVinculado(const char* formaPago, const char* valor,
                                                                const char* coo) {
    return orden(
        "FiscalVE_AbreComprobanteNoFiscalVinculado", {argTexto(formaPago), argTexto(valor), argTexto(coo)},
        [&](Contexto& c) { c.impresora->abreVinculado(textoDe(formaPago), textoDe(valor), textoDe(coo), {}); });
}

int32_t FISCALVE_CALL FiscalVE_AbreComprobanteNoFiscalVinculadoMFD(const char* formaPago, const char* valor,
                                                                   const char* coo, const char* rif, const char* nombre,
                                                                   const char* direccion) {
    return orden(
        "FiscalVE_AbreComprobanteNoFiscalVinculadoMFD",
        {argTexto(formaPago), argTexto(valor), argTexto(coo), argTexto(rif), argTexto(nombre), argTexto(direccion)},
        [&](Contexto& c) {
            // The customer is built from rif, nombre and direccion before abreVinculado runs and
            // is then passed in the slot where the plain variant passes {}.
            const Cliente cliente = leeCliente(textoDe(rif), textoDe(nombre), textoDe(direccion));
            c.impresora->abreVinculado(textoDe(formaPago), textoDe(valor), textoDe(coo), cliente);
        });
}

// Each call hands one texto to imprimeVinculado, unparsed and whole.
int32_t FISCALVE_CALL FiscalVE_ImprimeComprobanteNoFiscalVinculado(const char* texto) {
    return orden("FiscalVE_ImprimeComprobanteNoFiscalVinculado", {argTexto(texto)},
                 [&](Contexto& c) { c.impresora->imprimeVinculado(textoDe(texto)); });
}

// Takes no arguments, so atiende gets the empty list {} and the lambda captures nothing.
int32_t FISCALVE_CALL FiscalVE_CierraComprobanteNoFiscalVinculado(void) {
    return orden("FiscalVE_CierraComprobanteNoFiscalVinculado", {},
                 [](Contexto& c) { c.impresora->cierraVinculado(); });
}

// Reprint and second copy share copiaVinculado. This export passes false;
// FiscalVE_SegundaViaNoFiscalVinculadoMFD passes true.
int32_t FISCALVE_CALL FiscalVE_ReimpresionNoFiscalVinculadoMFD(void) {
    return orden("FiscalVE_ReimpresionNoFiscalVinculadoMFD", {},
                 [](Contexto& c) { c.impresora->copiaVinculado(false); });
}

int32_t FISCALVE_CALL FiscalVE_SegundaViaNoFiscalVinculadoMFD(void) {
    return orden("FiscalVE_SegundaViaNoFiscalVinculadoMFD", {}, [](Contexto& c) { c.impresora->copiaVinculado(true); });
}

// The customer for the non-fiscal receipt comes from leeCliente, built the same way as in the
// linked voucher's MFD variant and in the annulment below.
int32_t FISCALVE_CALL FiscalVE_AbreRecibimientoNoFiscalMFD(const char* rif, const char* nombre, const char* direccion) {
    return orden("FiscalVE_AbreRecibimientoNoFiscalMFD", {argTexto(rif), argTexto(nombre), argTexto(direccion)},
                 [&](Contexto& c) {
                     c.impresora->abreReciboNoFiscal(leeCliente(textoDe(rif), textoDe(nombre), textoDe(direccion)));
                 });
}

// indice and valor stay text at this layer; registraNoFiscal receives them unparsed.
int32_t FISCALVE_CALL FiscalVE_EfectuaRecibimientoNoFiscalMFD(const char* indice, const char* valor) {
    return orden("FiscalVE_EfectuaRecibimientoNoFiscalMFD", {argTexto(indice), argTexto(valor)},
                 [&](Contexto& c) { c.impresora->registraNoFiscal(textoDe(indice), textoDe(valor)); });
}

// numero is passed as text to anulaRegistroNoFiscal. Nothing here checks that it names an existing
// entry.
int32_t FISCALVE_CALL FiscalVE_AnulaArticuloNoFiscalMFD(const char* numero) {
    return orden("FiscalVE_AnulaArticuloNoFiscalMFD", {argTexto(numero)},
                 [&](Contexto& c) { c.impresora->anulaRegistroNoFiscal(textoDe(numero)); });
}

// The four texts reach iniciaCierreNoFiscal in the same order as the parameters. Since all of them
// are text, a swap of valorIncremento and valorDescuento would not be caught by the types at this
// layer.
int32_t FISCALVE_CALL FiscalVE_IniciaCierreRecibimientoNoFiscalMFD(const char* incrementoDescuento, const char* tipo,
                                                                   const char* valorIncremento,
                                                                   const char* valorDescuento) {
    return orden("FiscalVE_IniciaCierreRecibimientoNoFiscalMFD",
                 {argTexto(incrementoDescuento), argTexto(tipo), argTexto(valorIncremento), argTexto(valorDescuento)},
                 [&](Contexto& c) {
                     c.impresora->iniciaCierreNoFiscal(textoDe(incrementoDescuento), textoDe(tipo),
                                                       textoDe(valorIncremento), textoDe(valorDescuento));
                 });
}

// mensaje is the only input to cierraReciboNoFiscal and goes through textoDe like every other
// text.
int32_t FISCALVE_CALL FiscalVE_CierraRecibimientoNoFiscalMFD(const char* mensaje) {
    return orden("FiscalVE_CierraRecibimientoNoFiscalMFD", {argTexto(mensaje)},
                 [&](Contexto& c) { c.impresora->cierraReciboNoFiscal(textoDe(mensaje)); });
}

// Annulling a receipt takes a customer built exactly as FiscalVE_AbreRecibimientoNoFiscalMFD
// builds it, through leeCliente from the same three texts.
int32_t FISCALVE_CALL FiscalVE_AnulaRecibimientoNoFiscalMFD(const char* rif, const char* nombre,
                                                            const char* direccion) {
    return orden("FiscalVE_AnulaRecibimientoNoFiscalMFD", {argTexto(rif), argTexto(nombre), argTexto(direccion)},
                 [&](Contexto& c) {
                     c.impresora->anulaReciboNoFiscal(leeCliente(textoDe(rif), textoDe(nombre), textoDe(direccion)));
                 });
}

// A one-call receipt: index, value and payment form go together to reciboNoFiscal. This differs
// from the MFD sequence of open, register, start close and close.
int32_t FISCALVE_CALL FiscalVE_RecibimientoNoFiscal(const char* indice, const char* valor, const char* formaPago) {
    return orden(
        "FiscalVE_RecibimientoNoFiscal", {argTexto(indice), argTexto(valor), argTexto(formaPago)},
        [&](Contexto& c) { c.impresora->reciboNoFiscal(textoDe(indice), textoDe(valor), textoDe(formaPago)); });
}

// The managerial report's text is passed whole to informeGerencial.
int32_t FISCALVE_CALL FiscalVE_InformeGerencial(const char* texto) {
    return orden("FiscalVE_InformeGerencial", {argTexto(texto)},
                 [&](Contexto& c) { c.impresora->informeGerencial(textoDe(texto)); });
}

// Takes no arguments, so the lambda captures nothing.
int32_t FISCALVE_CALL FiscalVE_CierraInformeGerencial(void) {
    return orden("FiscalVE_CierraInformeGerencial", {}, [](Contexto& c) { c.impresora->cierraInformeGerencial(); });
}

// The provision maps to fondoCaja with a value and a payment form, both as text.
int32_t FISCALVE_CALL FiscalVE_Provision(const char* valor, const char* formaPago) {
    return orden("FiscalVE_Provision", {argTexto(valor), argTexto(formaPago)},
                 [&](Contexto& c) { c.impresora->fondoCaja(textoDe(valor), textoDe(formaPago)); });
}

// The withdrawal maps to retiradaCaja with a value only; unlike the provision, it takes no payment
// form.
int32_t FISCALVE_CALL FiscalVE_Sangria(const char* valor) {
    return orden("FiscalVE_Sangria", {argTexto(valor)},
                 [&](Contexto& c) { c.impresora->retiradaCaja(textoDe(valor)); });
}
