// The information queries. Each buffer is as wide as the console makes it
// (the widths are those of library/FiscalVE32.h); the answer is cut to it.
#include "emulator/api/boundary.h"
#include "library/FiscalVE32.h"

using namespace emulador;

namespace {

// A query of one buffer: its answer comes from one method of the printer.
int32_t consulta(const char* funcion, char* buffer, std::size_t ancho, std::string (Impresora::*respuesta)()) {
    return atiende(funcion, {argSalida()}, Clase::Consulta,
                   [&](Contexto& c) { c.respuestas = {(c.impresora->*respuesta)()}; }, {{buffer, ancho}});
}

}  // namespace

// clang-format off
int32_t FiscalVE_Agregado(char* v) { return consulta("FiscalVE_Agregado", v, 14, &Impresora::agregado); }
int32_t FiscalVE_Cancelamientos(char* v) { return consulta("FiscalVE_Cancelamientos", v, 14, &Impresora::cancelamientos); }
int32_t FiscalVE_ClichePropietario(char* v) { return consulta("FiscalVE_ClichePropietario", v, 186, &Impresora::clichePropietario); }
int32_t FiscalVE_ContadorCuponFiscalMFD(char* v) { return consulta("FiscalVE_ContadorCuponFiscalMFD", v, 6, &Impresora::contadorCuponFiscal); }
int32_t FiscalVE_DatosUltimaReduccion(char* v) { return consulta("FiscalVE_DatosUltimaReduccion", v, 665, &Impresora::datosUltimaReduccion); }
int32_t FiscalVE_DatosUltimaReduccionMFD(char* v) { return consulta("FiscalVE_DatosUltimaReduccionMFD", v, 1278, &Impresora::datosUltimaReduccionMfd); }
int32_t FiscalVE_Descuentos(char* v) { return consulta("FiscalVE_Descuentos", v, 14, &Impresora::descuentos); }
int32_t FiscalVE_FechaHoraUltimoDocumentoMFD(char* v) { return consulta("FiscalVE_FechaHoraUltimoDocumentoMFD", v, 12, &Impresora::fechaHoraUltimoDocumento); }
int32_t FiscalVE_FechaMovimiento(char* v) { return consulta("FiscalVE_FechaMovimiento", v, 6, &Impresora::fechaMovimiento); }
int32_t FiscalVE_FechaMovimientoUltimaReduccionMFD(char* v) { return consulta("FiscalVE_FechaMovimientoUltimaReduccionMFD", v, 6, &Impresora::fechaMovimientoUltimaReduccion); }
int32_t FiscalVE_GranTotal(char* v) { return consulta("FiscalVE_GranTotal", v, 18, &Impresora::granTotal); }
int32_t FiscalVE_GranTotalUltimaReduccionMFD(char* v) { return consulta("FiscalVE_GranTotalUltimaReduccionMFD", v, 18, &Impresora::granTotalUltimaReduccion); }
int32_t FiscalVE_NumeroCaja(char* v) { return consulta("FiscalVE_NumeroCaja", v, 4, &Impresora::numeroCaja); }
int32_t FiscalVE_NumeroComprobanteFiscal(char* v) { return consulta("FiscalVE_NumeroComprobanteFiscal", v, 6, &Impresora::numeroComprobanteFiscal); }
int32_t FiscalVE_NumeroCupon(char* v) { return consulta("FiscalVE_NumeroCupon", v, 6, &Impresora::numeroCupon); }
int32_t FiscalVE_NumeroCuponsCancelados(char* v) { return consulta("FiscalVE_NumeroCuponsCancelados", v, 4, &Impresora::numeroCuponesAnulados); }
int32_t FiscalVE_NumeroReducciones(char* v) { return consulta("FiscalVE_NumeroReducciones", v, 4, &Impresora::numeroReducciones); }
int32_t FiscalVE_NumSerieMemoriaMFD(char* v) { return consulta("FiscalVE_NumSerieMemoriaMFD", v, 20, &Impresora::numeroSerieMemoria); }
int32_t FiscalVE_NumeroSerieMFD(char* v) { return consulta("FiscalVE_NumeroSerieMFD", v, 20, &Impresora::numeroSerie); }
int32_t FiscalVE_NumeroTienda(char* v) { return consulta("FiscalVE_NumeroTienda", v, 4, &Impresora::numeroTienda); }
int32_t FiscalVE_PorcentualLibreMFD(char* v) { return consulta("FiscalVE_PorcentualLibreMFD", v, 6, &Impresora::porcentajeLibre); }
int32_t FiscalVE_RetornoAlicuotas(char* v) { return consulta("FiscalVE_RetornoAlicuotas", v, 79, &Impresora::alicuotas); }
int32_t FiscalVE_SubTotal(char* v) { return consulta("FiscalVE_SubTotal", v, 14, &Impresora::subtotal); }
int32_t FiscalVE_VentaBruta(char* v) { return consulta("FiscalVE_VentaBruta", v, 18, &Impresora::ventaBruta); }
int32_t FiscalVE_VerificaFormasPagoMFD(char* v) { return consulta("FiscalVE_VerificaFormasPagoMFD", v, 919, &Impresora::formasPago); }
int32_t FiscalVE_VerificaRecibimientoNoFiscalMFD(char* v) { return consulta("FiscalVE_VerificaRecibimientoNoFiscalMFD", v, 1077, &Impresora::recibimientosNoFiscales); }
int32_t FiscalVE_VerificaTotalizadoresNoFiscalesMFD(char* v) { return consulta("FiscalVE_VerificaTotalizadoresNoFiscalesMFD", v, 599, &Impresora::totalizadoresNoFiscales); }
int32_t FiscalVE_VerificaTotalizadoresParcialesMFD(char* v) { return consulta("FiscalVE_VerificaTotalizadoresParcialesMFD", v, 889, &Impresora::totalizadoresParciales); }
int32_t FiscalVE_VersionFirmwareMFD(char* v) { return consulta("FiscalVE_VersionFirmwareMFD", v, 6, &Impresora::versionFirmware); }
int32_t FiscalVE_ReducionesRestantesMFD(char* v) { return consulta("FiscalVE_ReducionesRestantesMFD", v, 4, &Impresora::reduccionesRestantes); }
// clang-format on

int32_t FiscalVE_FechaHoraImpresora(char* fecha, char* hora) {
    return atiende("FiscalVE_FechaHoraImpresora", {argSalida(), argSalida()}, Clase::Consulta,
                   [](Contexto& c) {
                       c.respuestas = {c.impresora->fechaImpresora(), c.impresora->horaImpresora()};
                   },
                   {{fecha, 6}, {hora, 6}});
}

int32_t FiscalVE_FechaHoraReduccion(char* fecha, char* hora) {
    return atiende("FiscalVE_FechaHoraReduccion", {argSalida(), argSalida()}, Clase::Consulta,
                   [](Contexto& c) {
                       c.respuestas = {c.impresora->fechaReduccion(), c.impresora->horaReduccion()};
                   },
                   {{fecha, 6}, {hora, 6}});
}

int32_t FiscalVE_MarcaModeloTipoImpresoraMFD(char* marca, char* modelo, char* tipo) {
    return atiende("FiscalVE_MarcaModeloTipoImpresoraMFD", {argSalida(), argSalida(), argSalida()}, Clase::Consulta,
                   [](Contexto& c) {
                       c.respuestas = {c.impresora->marca(), c.impresora->modelo(), c.impresora->tipo()};
                   },
                   {{marca, 15}, {modelo, 20}, {tipo, 7}});
}
