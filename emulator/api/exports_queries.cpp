// The information queries. Each buffer is as wide as the console makes it
// (the widths of library/function_list.h); the answer is cut to it.
#include "emulator/api/boundary.h"
#include "library/FiscalVE32.h"

using namespace emulador;

namespace {

// A query of one buffer: its name and width come from the list of the 83
// functions, its answer from one method of the printer.
template <firmas::Funcion F>
int32_t consulta(char* buffer, std::string (Impresora::*respuesta)()) {
    // The name comes from firmas::de(F).nombre, so the string always follows the enumerator.
    // c.respuestas gets exactly one answer, matching the single argSalida and the single buffer
    // that salidasDe<F> ties to its listed width.
    return atiende(
        firmas::de(F).nombre, {argSalida()}, Clase::Consulta,
        [&](Contexto& c) { c.respuestas = {(c.impresora->*respuesta)()}; }, salidasDe<F>(buffer));
}

}  // namespace

// For example, FISCALVE_CONSULTA(GranTotal, granTotal) defines FiscalVE_GranTotal(char* v), which
// calls consulta<firmas::Funcion::GranTotal>(v, &Impresora::granTotal). The first argument must be
// both the export suffix and an enumerator of firmas::Funcion. The second names the method and may
// differ from the first.
#define FISCALVE_CONSULTA(nombre, respuesta)                                \
    int32_t FISCALVE_CALL FiscalVE_##nombre(char* v) {                      \
        return consulta<firmas::Funcion::nombre>(v, &Impresora::respuesta); \
    }

// Each line defines one single-buffer export. The named method must take no arguments and return
// std::string to fit the member-pointer type of consulta.
FISCALVE_CONSULTA(Agregado, agregado)
FISCALVE_CONSULTA(Cancelamientos, cancelamientos)
FISCALVE_CONSULTA(ClichePropietario, clichePropietario)
FISCALVE_CONSULTA(ContadorCuponFiscalMFD, contadorCuponFiscal)
FISCALVE_CONSULTA(DatosUltimaReduccion, datosUltimaReduccion)
FISCALVE_CONSULTA(DatosUltimaReduccionMFD, datosUltimaReduccionMfd)
FISCALVE_CONSULTA(Descuentos, descuentos)
FISCALVE_CONSULTA(FechaHoraUltimoDocumentoMFD, fechaHoraUltimoDocumento)
FISCALVE_CONSULTA(FechaMovimiento, fechaMovimiento)
FISCALVE_CONSULTA(FechaMovimientoUltimaReduccionMFD, fechaMovimientoUltimaReduccion)
FISCALVE_CONSULTA(GranTotal, granTotal)
FISCALVE_CONSULTA(GranTotalUltimaReduccionMFD, granTotalUltimaReduccion)
FISCALVE_CONSULTA(NumeroCaja, numeroCaja)
FISCALVE_CONSULTA(NumeroComprobanteFiscal, numeroComprobanteFiscal)
FISCALVE_CONSULTA(NumeroCupon, numeroCupon)
FISCALVE_CONSULTA(NumeroCuponsCancelados, numeroCuponesAnulados)
FISCALVE_CONSULTA(NumeroReducciones, numeroReducciones)
FISCALVE_CONSULTA(NumSerieMemoriaMFD, numeroSerieMemoria)
FISCALVE_CONSULTA(NumeroSerieMFD, numeroSerie)
FISCALVE_CONSULTA(NumeroTienda, numeroTienda)
FISCALVE_CONSULTA(PorcentualLibreMFD, porcentajeLibre)
FISCALVE_CONSULTA(RetornoAlicuotas, alicuotas)
FISCALVE_CONSULTA(SubTotal, subtotal)
FISCALVE_CONSULTA(VentaBruta, ventaBruta)
FISCALVE_CONSULTA(VerificaFormasPagoMFD, formasPago)
FISCALVE_CONSULTA(VerificaRecibimientoNoFiscalMFD, recibimientosNoFiscales)
FISCALVE_CONSULTA(VerificaTotalizadoresNoFiscalesMFD, totalizadoresNoFiscales)
FISCALVE_CONSULTA(VerificaTotalizadoresParcialesMFD, totalizadoresParciales)
FISCALVE_CONSULTA(VersionFirmwareMFD, versionFirmware)
FISCALVE_CONSULTA(ReducionesRestantesMFD, reduccionesRestantes)

int32_t FISCALVE_CALL FiscalVE_FechaHoraImpresora(char* fecha, char* hora) {
    // Two outputs: the answers are listed with the date first and the hour second, matching the
    // order of fecha and hora given to salidasDe.
    return atiende(
        "FiscalVE_FechaHoraImpresora", {argSalida(), argSalida()}, Clase::Consulta,
        [](Contexto& c) {
            c.respuestas = {c.impresora->fechaImpresora(), c.impresora->horaImpresora()};
        },
        salidasDe<firmas::Funcion::FechaHoraImpresora>(fecha, hora));
}

// Same two-buffer pattern as the printer's date and time, here answered by fechaReduccion and
// horaReduccion.
int32_t FISCALVE_CALL FiscalVE_FechaHoraReduccion(char* fecha, char* hora) {
    return atiende(
        "FiscalVE_FechaHoraReduccion", {argSalida(), argSalida()}, Clase::Consulta,
        [](Contexto& c) {
            c.respuestas = {c.impresora->fechaReduccion(), c.impresora->horaReduccion()};
        },
        salidasDe<firmas::Funcion::FechaHoraReduccion>(fecha, hora));
}

int32_t FISCALVE_CALL FiscalVE_MarcaModeloTipoImpresoraMFD(char* marca, char* modelo, char* tipo) {
    // Three answers in the order brand, model and type, which must match the order marca, modelo,
    // tipo passed to salidasDe.
    return atiende(
        "FiscalVE_MarcaModeloTipoImpresoraMFD", {argSalida(), argSalida(), argSalida()}, Clase::Consulta,
        [](Contexto& c) {
            c.respuestas = {c.impresora->marca(), c.impresora->modelo(), c.impresora->tipo()};
        },
        salidasDe<firmas::Funcion::MarcaModeloTipoImpresoraMFD>(marca, modelo, tipo));
}
