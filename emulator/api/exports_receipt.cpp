// The fiscal receipt and the credit note.
#include "emulator/api/boundary.h"
#include "emulator/model/text_rules.h"
#include "library/FiscalVE32.h"

using namespace emulador;

// Opens a fiscal receipt. The three customer texts go straight to abreComprobante rather than
// through leeCliente as in FiscalVE_AnulaCuponMFD.
int32_t FISCALVE_CALL FiscalVE_AbreComprobanteDeVentaEx(const char* rif, const char* nombre, const char* direccion) {
    return atiende(
        "FiscalVE_AbreComprobanteDeVentaEx", {argTexto(rif), argTexto(nombre), argTexto(direccion)}, Clase::Orden,
        [&](Contexto& c) { c.impresora->abreComprobante(textoDe(rif), textoDe(nombre), textoDe(direccion)); });
}

int32_t FISCALVE_CALL FiscalVE_AbreNotaDeCredito(const char* nombre, const char* serialImpresora, const char* rif,
                                                 const char* dia, const char* mes, const char* anio, const char* hora,
                                                 const char* minuto, const char* segundo, const char* coo) {
    // The ten texts reach abreNotaCredito in parameter order, including the date and time split
    // into dia, mes, anio, hora, minuto and segundo. All of them stay text here.
    return atiende("FiscalVE_AbreNotaDeCredito",
                   {argTexto(nombre), argTexto(serialImpresora), argTexto(rif), argTexto(dia), argTexto(mes),
                    argTexto(anio), argTexto(hora), argTexto(minuto), argTexto(segundo), argTexto(coo)},
                   Clase::Orden, [&](Contexto& c) {
                       c.impresora->abreNotaCredito(textoDe(nombre), textoDe(serialImpresora), textoDe(rif),
                                                    textoDe(dia), textoDe(mes), textoDe(anio), textoDe(hora),
                                                    textoDe(minuto), textoDe(segundo), textoDe(coo));
                   });
}

// descripcion is the only input to modificaDescripcion.
int32_t FISCALVE_CALL FiscalVE_ModificaDescripcion(const char* descripcion) {
    return atiende("FiscalVE_ModificaDescripcion", {argTexto(descripcion)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->modificaDescripcion(textoDe(descripcion)); });
}

// Of the nine arguments, casasDecimales is the only integer; it is recorded with argEntero and
// passed as received. cantidad, valor and valorDescuento stay text for the printer to read.
int32_t FISCALVE_CALL FiscalVE_VendeArticulo(const char* codigo, const char* descripcion, const char* alicuota,
                                             const char* tipoCantidad, const char* cantidad, int32_t casasDecimales,
                                             const char* valor, const char* tipoDescuento, const char* valorDescuento) {
    return atiende(
        "FiscalVE_VendeArticulo",
        {argTexto(codigo), argTexto(descripcion), argTexto(alicuota), argTexto(tipoCantidad), argTexto(cantidad),
         argEntero(casasDecimales), argTexto(valor), argTexto(tipoDescuento), argTexto(valorDescuento)},
        Clase::Orden, [&](Contexto& c) {
            c.impresora->vendeArticulo(textoDe(codigo), textoDe(descripcion), textoDe(alicuota), textoDe(tipoCantidad),
                                       textoDe(cantidad), casasDecimales, textoDe(valor), textoDe(tipoDescuento),
                                       textoDe(valorDescuento));
        });
}

// Starts the receipt's close with three texts, passed to iniciaCierre in parameter order.
int32_t FISCALVE_CALL FiscalVE_IniciaCierreCupon(const char* incrementoDescuento, const char* tipo, const char* valor) {
    return atiende(
        "FiscalVE_IniciaCierreCupon", {argTexto(incrementoDescuento), argTexto(tipo), argTexto(valor)}, Clase::Orden,
        [&](Contexto& c) { c.impresora->iniciaCierre(textoDe(incrementoDescuento), textoDe(tipo), textoDe(valor)); });
}

// Takes no arguments. Which item counts as the previous one is left to anulaArticuloAnterior.
int32_t FISCALVE_CALL FiscalVE_AnulaArticuloAnterior(void) {
    return atiende("FiscalVE_AnulaArticuloAnterior", {}, Clase::Orden,
                   [](Contexto& c) { c.impresora->anulaArticuloAnterior(); });
}

// numeroArticulo is passed as text to anulaArticulo, unparsed.
int32_t FISCALVE_CALL FiscalVE_AnulaArticuloGenerico(const char* numeroArticulo) {
    return atiende("FiscalVE_AnulaArticuloGenerico", {argTexto(numeroArticulo)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->anulaArticulo(textoDe(numeroArticulo)); });
}

// Cancelling without customer data passes nullptr to anulaCupon, while the MFD variant passes a
// pointer to a Cliente.
int32_t FISCALVE_CALL FiscalVE_AnulaCupon(void) {
    return atiende("FiscalVE_AnulaCupon", {}, Clase::Orden, [](Contexto& c) { c.impresora->anulaCupon(nullptr); });
}

int32_t FISCALVE_CALL FiscalVE_AnulaCuponMFD(const char* rif, const char* nombre, const char* direccion) {
    return atiende("FiscalVE_AnulaCuponMFD", {argTexto(rif), argTexto(nombre), argTexto(direccion)}, Clase::Orden,
                   [&](Contexto& c) {
                       // cliente is a local of the lambda, so the pointer given to anulaCupon
                       // refers to it only while that call runs.
                       const Cliente cliente = leeCliente(textoDe(rif), textoDe(nombre), textoDe(direccion));
                       c.impresora->anulaCupon(&cliente);
                   });
}

// The payment form and the value go to efectuaPago as text.
int32_t FISCALVE_CALL FiscalVE_EfectuaFormaPago(const char* formaPago, const char* valor) {
    return atiende("FiscalVE_EfectuaFormaPago", {argTexto(formaPago), argTexto(valor)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->efectuaPago(textoDe(formaPago), textoDe(valor)); });
}

// mensaje is passed to finalizaCierre through textoDe.
int32_t FISCALVE_CALL FiscalVE_FinalizarCierreCupon(const char* mensaje) {
    return atiende("FiscalVE_FinalizarCierreCupon", {argTexto(mensaje)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->finalizaCierre(textoDe(mensaje)); });
}

int32_t FISCALVE_CALL FiscalVE_FinalizaCierreCuponCodigoBarrasMFD(const char* mensaje, const char* tipoCodigo,
                                                                  const char* codigo, int32_t altura, int32_t ancho,
                                                                  int32_t posicion, int32_t fuente, int32_t margen,
                                                                  int32_t correccionErrores, int32_t columnas) {
    // Ends the receipt with a barcode. mensaje, tipoCodigo and codigo are text, and the seven
    // layout values are integers recorded with argEntero and passed in the same order to
    // finalizaCierreConCodigo, none of them checked here.
    return atiende(
        "FiscalVE_FinalizaCierreCuponCodigoBarrasMFD",
        {argTexto(mensaje), argTexto(tipoCodigo), argTexto(codigo), argEntero(altura), argEntero(ancho),
         argEntero(posicion), argEntero(fuente), argEntero(margen), argEntero(correccionErrores), argEntero(columnas)},
        Clase::Orden, [&](Contexto& c) {
            c.impresora->finalizaCierreConCodigo(textoDe(mensaje), textoDe(tipoCodigo), textoDe(codigo), altura, ancho,
                                                 posicion, fuente, margen, correccionErrores, columnas);
        });
}
