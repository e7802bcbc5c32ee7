// Generated once from library/FiscalVE32.h: one recording body per function.
#include "tests/recording/recording_calls.h"

extern "C" {

FISCALVE_API int32_t FiscalVE_VersionDll(char* version) {
    Registro r("FiscalVE_VersionDll");
    r.buffer(version);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD(const char* flag) {
    Registro r("FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD");
    r.texto(flag);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_RetornoImpresoraMFD(int32_t* ack, int32_t* st1, int32_t* st2, int32_t* st3) {
    Registro r("FiscalVE_RetornoImpresoraMFD");
    r.estado(ack);
    r.estado(st1);
    r.estado(st2);
    r.estado(st3);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ReloadINIFile(void) {
    Registro r("FiscalVE_ReloadINIFile");
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ActivaDesactivaVentaUnaLineaMFD(int32_t flag) {
    Registro r("FiscalVE_ActivaDesactivaVentaUnaLineaMFD");
    r.entero(flag);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_CrearInformeGerencialMFD(const char* indice, const char* descripcion) {
    Registro r("FiscalVE_CrearInformeGerencialMFD");
    r.texto(indice);
    r.texto(descripcion);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_CrearTotalizadorSinIcms(int32_t indice, const char* descripcion) {
    Registro r("FiscalVE_CrearTotalizadorSinIcms");
    r.entero(indice);
    r.texto(descripcion);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ProgramaAlicuota(const char* valor, int32_t ivaIncluido) {
    Registro r("FiscalVE_ProgramaAlicuota");
    r.texto(valor);
    r.entero(ivaIncluido);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ProgramaFormaPagoMFD(const char* descripcion, const char* vinculacion) {
    Registro r("FiscalVE_ProgramaFormaPagoMFD");
    r.texto(descripcion);
    r.texto(vinculacion);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_CrearDepartamento(int32_t indice, const char* descripcion) {
    Registro r("FiscalVE_CrearDepartamento");
    r.entero(indice);
    r.texto(descripcion);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AbreComprobanteDeVentaEx(const char* rif, const char* nombre, const char* direccion) {
    Registro r("FiscalVE_AbreComprobanteDeVentaEx");
    r.texto(rif);
    r.texto(nombre);
    r.texto(direccion);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AbreNotaDeCredito(const char* nombre, const char* serialImpresora, const char* rif,
                                                const char* dia, const char* mes, const char* anio, const char* hora,
                                                const char* minuto, const char* segundo, const char* coo) {
    Registro r("FiscalVE_AbreNotaDeCredito");
    r.texto(nombre);
    r.texto(serialImpresora);
    r.texto(rif);
    r.texto(dia);
    r.texto(mes);
    r.texto(anio);
    r.texto(hora);
    r.texto(minuto);
    r.texto(segundo);
    r.texto(coo);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ModificaDescripcion(const char* descripcion) {
    Registro r("FiscalVE_ModificaDescripcion");
    r.texto(descripcion);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_VendeArticulo(const char* codigo, const char* descripcion, const char* alicuota,
                                            const char* tipoCantidad, const char* cantidad, int32_t casasDecimales,
                                            const char* valor, const char* tipoDescuento, const char* valorDescuento) {
    Registro r("FiscalVE_VendeArticulo");
    r.texto(codigo);
    r.texto(descripcion);
    r.texto(alicuota);
    r.texto(tipoCantidad);
    r.texto(cantidad);
    r.entero(casasDecimales);
    r.texto(valor);
    r.texto(tipoDescuento);
    r.texto(valorDescuento);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_IniciaCierreCupon(const char* incrementoDescuento, const char* tipo, const char* valor) {
    Registro r("FiscalVE_IniciaCierreCupon");
    r.texto(incrementoDescuento);
    r.texto(tipo);
    r.texto(valor);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AnulaArticuloAnterior(void) {
    Registro r("FiscalVE_AnulaArticuloAnterior");
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AnulaArticuloGenerico(const char* numeroArticulo) {
    Registro r("FiscalVE_AnulaArticuloGenerico");
    r.texto(numeroArticulo);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AnulaCupon(void) {
    Registro r("FiscalVE_AnulaCupon");
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AnulaCuponMFD(const char* rif, const char* nombre, const char* direccion) {
    Registro r("FiscalVE_AnulaCuponMFD");
    r.texto(rif);
    r.texto(nombre);
    r.texto(direccion);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_EfectuaFormaPago(const char* formaPago, const char* valor) {
    Registro r("FiscalVE_EfectuaFormaPago");
    r.texto(formaPago);
    r.texto(valor);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_FinalizarCierreCupon(const char* mensaje) {
    Registro r("FiscalVE_FinalizarCierreCupon");
    r.texto(mensaje);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_FinalizaCierreCuponCodigoBarrasMFD(const char* mensaje, const char* tipoCodigo,
                                                                 const char* codigo, int32_t altura, int32_t ancho,
                                                                 int32_t posicion, int32_t fuente, int32_t margen,
                                                                 int32_t correccionErrores, int32_t columnas) {
    Registro r("FiscalVE_FinalizaCierreCuponCodigoBarrasMFD");
    r.texto(mensaje);
    r.texto(tipoCodigo);
    r.texto(codigo);
    r.entero(altura);
    r.entero(ancho);
    r.entero(posicion);
    r.entero(fuente);
    r.entero(margen);
    r.entero(correccionErrores);
    r.entero(columnas);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_LecturaX(void) {
    Registro r("FiscalVE_LecturaX");
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_LecturaXSerial(void) {
    Registro r("FiscalVE_LecturaXSerial");
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_LecturaMemoriaFiscalFecha(const char* fechaInicial, const char* fechaFinal) {
    Registro r("FiscalVE_LecturaMemoriaFiscalFecha");
    r.texto(fechaInicial);
    r.texto(fechaFinal);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_LecturaMemoriaFiscalReduccion(const char* reduccionInicial, const char* reduccionFinal) {
    Registro r("FiscalVE_LecturaMemoriaFiscalReduccion");
    r.texto(reduccionInicial);
    r.texto(reduccionFinal);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_LecturaMemoriaFiscalSerialFecha(const char* fechaInicial, const char* fechaFinal) {
    Registro r("FiscalVE_LecturaMemoriaFiscalSerialFecha");
    r.texto(fechaInicial);
    r.texto(fechaFinal);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_LecturaMemoriaFiscalSerialReduccion(const char* reduccionInicial,
                                                                  const char* reduccionFinal) {
    Registro r("FiscalVE_LecturaMemoriaFiscalSerialReduccion");
    r.texto(reduccionInicial);
    r.texto(reduccionFinal);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ReduccionZ(const char* fecha, const char* hora) {
    Registro r("FiscalVE_ReduccionZ");
    r.texto(fecha);
    r.texto(hora);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AbreComprobanteNoFiscalVinculado(const char* formaPago, const char* valor,
                                                               const char* numeroCupon) {
    Registro r("FiscalVE_AbreComprobanteNoFiscalVinculado");
    r.texto(formaPago);
    r.texto(valor);
    r.texto(numeroCupon);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AbreComprobanteNoFiscalVinculadoMFD(const char* formaPago, const char* valor,
                                                                  const char* numeroCupon, const char* rif,
                                                                  const char* nombre, const char* direccion) {
    Registro r("FiscalVE_AbreComprobanteNoFiscalVinculadoMFD");
    r.texto(formaPago);
    r.texto(valor);
    r.texto(numeroCupon);
    r.texto(rif);
    r.texto(nombre);
    r.texto(direccion);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ImprimeComprobanteNoFiscalVinculado(const char* texto) {
    Registro r("FiscalVE_ImprimeComprobanteNoFiscalVinculado");
    r.texto(texto);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_CierraComprobanteNoFiscalVinculado(void) {
    Registro r("FiscalVE_CierraComprobanteNoFiscalVinculado");
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ReimpresionNoFiscalVinculadoMFD(void) {
    Registro r("FiscalVE_ReimpresionNoFiscalVinculadoMFD");
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_SegundaViaNoFiscalVinculadoMFD(void) {
    Registro r("FiscalVE_SegundaViaNoFiscalVinculadoMFD");
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AbreRecibimientoNoFiscalMFD(const char* rif, const char* nombre, const char* direccion) {
    Registro r("FiscalVE_AbreRecibimientoNoFiscalMFD");
    r.texto(rif);
    r.texto(nombre);
    r.texto(direccion);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_EfectuaRecibimientoNoFiscalMFD(const char* indiceTotalizador, const char* valor) {
    Registro r("FiscalVE_EfectuaRecibimientoNoFiscalMFD");
    r.texto(indiceTotalizador);
    r.texto(valor);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AnulaArticuloNoFiscalMFD(const char* numeroArticulo) {
    Registro r("FiscalVE_AnulaArticuloNoFiscalMFD");
    r.texto(numeroArticulo);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_IniciaCierreRecibimientoNoFiscalMFD(const char* incrementoDescuento, const char* tipo,
                                                                  const char* valorIncremento,
                                                                  const char* valorDescuento) {
    Registro r("FiscalVE_IniciaCierreRecibimientoNoFiscalMFD");
    r.texto(incrementoDescuento);
    r.texto(tipo);
    r.texto(valorIncremento);
    r.texto(valorDescuento);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_CierraRecibimientoNoFiscalMFD(const char* mensaje) {
    Registro r("FiscalVE_CierraRecibimientoNoFiscalMFD");
    r.texto(mensaje);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_AnulaRecibimientoNoFiscalMFD(const char* rif, const char* nombre, const char* direccion) {
    Registro r("FiscalVE_AnulaRecibimientoNoFiscalMFD");
    r.texto(rif);
    r.texto(nombre);
    r.texto(direccion);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_RecibimientoNoFiscal(const char* indiceTotalizador, const char* valor,
                                                   const char* formaPago) {
    Registro r("FiscalVE_RecibimientoNoFiscal");
    r.texto(indiceTotalizador);
    r.texto(valor);
    r.texto(formaPago);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_InformeGerencial(const char* texto) {
    Registro r("FiscalVE_InformeGerencial");
    r.texto(texto);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_CierraInformeGerencial(void) {
    Registro r("FiscalVE_CierraInformeGerencial");
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_Provision(const char* valor, const char* formaPago) {
    Registro r("FiscalVE_Provision");
    r.texto(valor);
    r.texto(formaPago);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_Sangria(const char* valor) {
    Registro r("FiscalVE_Sangria");
    r.texto(valor);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_Agregado(char* valor) {
    Registro r("FiscalVE_Agregado");
    r.buffer(valor);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_Cancelamientos(char* valor) {
    Registro r("FiscalVE_Cancelamientos");
    r.buffer(valor);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ClichePropietario(char* cliche) {
    Registro r("FiscalVE_ClichePropietario");
    r.buffer(cliche);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ContadorCuponFiscalMFD(char* contador) {
    Registro r("FiscalVE_ContadorCuponFiscalMFD");
    r.buffer(contador);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_DatosUltimaReduccion(char* datos) {
    Registro r("FiscalVE_DatosUltimaReduccion");
    r.buffer(datos);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_DatosUltimaReduccionMFD(char* datos) {
    Registro r("FiscalVE_DatosUltimaReduccionMFD");
    r.buffer(datos);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_Descuentos(char* valor) {
    Registro r("FiscalVE_Descuentos");
    r.buffer(valor);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_FechaHoraImpresora(char* fecha, char* hora) {
    Registro r("FiscalVE_FechaHoraImpresora");
    r.buffer(fecha);
    r.buffer(hora);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_FechaHoraReduccion(char* fecha, char* hora) {
    Registro r("FiscalVE_FechaHoraReduccion");
    r.buffer(fecha);
    r.buffer(hora);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_FechaHoraUltimoDocumentoMFD(char* fechaHora) {
    Registro r("FiscalVE_FechaHoraUltimoDocumentoMFD");
    r.buffer(fechaHora);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_FechaMovimiento(char* fecha) {
    Registro r("FiscalVE_FechaMovimiento");
    r.buffer(fecha);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_FechaMovimientoUltimaReduccionMFD(char* fecha) {
    Registro r("FiscalVE_FechaMovimientoUltimaReduccionMFD");
    r.buffer(fecha);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_GranTotal(char* granTotal) {
    Registro r("FiscalVE_GranTotal");
    r.buffer(granTotal);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_GranTotalUltimaReduccionMFD(char* granTotal) {
    Registro r("FiscalVE_GranTotalUltimaReduccionMFD");
    r.buffer(granTotal);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_MarcaModeloTipoImpresoraMFD(char* marca, char* modelo, char* tipo) {
    Registro r("FiscalVE_MarcaModeloTipoImpresoraMFD");
    r.buffer(marca);
    r.buffer(modelo);
    r.buffer(tipo);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_NumeroCaja(char* numero) {
    Registro r("FiscalVE_NumeroCaja");
    r.buffer(numero);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_NumeroComprobanteFiscal(char* numero) {
    Registro r("FiscalVE_NumeroComprobanteFiscal");
    r.buffer(numero);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_NumeroCupon(char* numero) {
    Registro r("FiscalVE_NumeroCupon");
    r.buffer(numero);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_NumeroCuponsCancelados(char* numero) {
    Registro r("FiscalVE_NumeroCuponsCancelados");
    r.buffer(numero);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_NumeroReducciones(char* numero) {
    Registro r("FiscalVE_NumeroReducciones");
    r.buffer(numero);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_NumSerieMemoriaMFD(char* serie) {
    Registro r("FiscalVE_NumSerieMemoriaMFD");
    r.buffer(serie);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_NumeroSerieMFD(char* serie) {
    Registro r("FiscalVE_NumeroSerieMFD");
    r.buffer(serie);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_NumeroTienda(char* numero) {
    Registro r("FiscalVE_NumeroTienda");
    r.buffer(numero);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_PorcentualLibreMFD(char* porcentaje) {
    Registro r("FiscalVE_PorcentualLibreMFD");
    r.buffer(porcentaje);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_RetornoAlicuotas(char* alicuotas) {
    Registro r("FiscalVE_RetornoAlicuotas");
    r.buffer(alicuotas);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_SubTotal(char* subtotal) {
    Registro r("FiscalVE_SubTotal");
    r.buffer(subtotal);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_VentaBruta(char* ventaBruta) {
    Registro r("FiscalVE_VentaBruta");
    r.buffer(ventaBruta);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_VerificaEstadoImpresoraMFD(int32_t* ack, int32_t* st1, int32_t* st2, int32_t* st3) {
    Registro r("FiscalVE_VerificaEstadoImpresoraMFD");
    r.estado(ack);
    r.estado(st1);
    r.estado(st2);
    r.estado(st3);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_VerificaFormasPagoMFD(char* formasPago) {
    Registro r("FiscalVE_VerificaFormasPagoMFD");
    r.buffer(formasPago);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_VerificaRecibimientoNoFiscalMFD(char* recibimientos) {
    Registro r("FiscalVE_VerificaRecibimientoNoFiscalMFD");
    r.buffer(recibimientos);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_VerificaTotalizadoresNoFiscalesMFD(char* totalizadores) {
    Registro r("FiscalVE_VerificaTotalizadoresNoFiscalesMFD");
    r.buffer(totalizadores);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_VerificaTotalizadoresParcialesMFD(char* totalizadores) {
    Registro r("FiscalVE_VerificaTotalizadoresParcialesMFD");
    r.buffer(totalizadores);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_VersionFirmwareMFD(char* version) {
    Registro r("FiscalVE_VersionFirmwareMFD");
    r.buffer(version);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ReducionesRestantesMFD(char* restantes) {
    Registro r("FiscalVE_ReducionesRestantesMFD");
    r.buffer(restantes);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_DownloadMFD(const char* archivo, const char* tipoDownload, const char* datoInicial,
                                          const char* datoFinal, const char* usuario) {
    Registro r("FiscalVE_DownloadMFD");
    r.texto(archivo);
    r.texto(tipoDownload);
    r.texto(datoInicial);
    r.texto(datoFinal);
    r.texto(usuario);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_FormatoDatosMFD(const char* archivoOrigen, const char* archivoDestino,
                                              const char* formato, const char* tipoDownload, const char* datoInicial,
                                              const char* datoFinal, const char* usuario) {
    Registro r("FiscalVE_FormatoDatosMFD");
    r.texto(archivoOrigen);
    r.texto(archivoDestino);
    r.texto(formato);
    r.texto(tipoDownload);
    r.texto(datoInicial);
    r.texto(datoFinal);
    r.texto(usuario);
    return r.fin();
}

FISCALVE_API int32_t FiscalVE_ImpresionCintaDetalle(const char* tipoImpresion, const char* datoInicial,
                                                    const char* datoFinal, const char* usuario) {
    Registro r("FiscalVE_ImpresionCintaDetalle");
    r.texto(tipoImpresion);
    r.texto(datoInicial);
    r.texto(datoFinal);
    r.texto(usuario);
    return r.fin();
}

}  // extern "C"
