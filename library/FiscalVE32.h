/*
 * FiscalVE32.h: the printer library's C interface.
 *
 * The console binds to these 83 functions at run time; the emulated printer
 * (libFiscalVE32.so) implements them; point-of-sale programs may compile
 * against this header and link either.
 *
 * Conventions shared by every function:
 *  - the result is 1 when the printer answered; 0 and negative codes are
 *    failures (see the return-code table in docs/);
 *  - text arguments are zero-terminated Windows-1252 strings; a null pointer
 *    is the empty text;
 *  - an output buffer is a writable string of n+1 blanks and a zero byte,
 *    into which the library writes at most n+1 bytes, zero byte included;
 *  - status values are the addresses of four int32_t: ACK, ST1, ST2, ST3.
 */
#ifndef FISCALVE32_H
#define FISCALVE32_H

#include <stdint.h>

/* What leaves the library: on Windows its .def file says so. */
#if defined(_WIN32)
#define FISCALVE_API
#elif defined(__GNUC__)
/* When a build hides symbols by default, GCC and Clang export only what is marked with default
   visibility, so this keeps each FISCALVE_API function reachable from libFiscalVE32.so. */
#define FISCALVE_API __attribute__((visibility("default")))
#else
#define FISCALVE_API
#endif

/* The calling convention, before every function's name: stdcall on 32-bit
   Windows, as Windows libraries use and FiscalVE32.dll's callers expect;
   the platform's own everywhere else. */
#if defined(_WIN32) && !defined(_WIN64)
#define FISCALVE_CALL __stdcall
#else
#define FISCALVE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Library, status and configuration */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_VersionDll(char* version);
/* The flag arrives as text, unlike FiscalVE_ActivaDesactivaVentaUnaLineaMFD below, which takes its
   flag as an int32_t; a null pointer here is the empty text. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD(const char* flag);
/* Each of the four pointers must address an int32_t the caller owns, in the order ACK, ST1, ST2,
   ST3 from the conventions above. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_RetornoImpresoraMFD(int32_t* ack, int32_t* st1, int32_t* st2, int32_t* st3);
/* A (void) list rather than () gives a C caller a real prototype: in C, empty parentheses declare
   unspecified arguments and the compiler would accept any. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ReloadINIFile(void);

/* Programming */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ActivaDesactivaVentaUnaLineaMFD(int32_t flag);
/* Both the index and the description are text here, while FiscalVE_CrearTotalizadorSinIcms and
   FiscalVE_CrearDepartamento take their index as an int32_t. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_CrearInformeGerencialMFD(const char* indice, const char* descripcion);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_CrearTotalizadorSinIcms(int32_t indice, const char* descripcion);
/* The value is text but ivaIncluido is an int32_t, so the two are passed in different forms within
   one call. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ProgramaAlicuota(const char* valor, int32_t ivaIncluido);
/* vinculacion is text rather than an int32_t flag like ivaIncluido above; a null pointer for it is
   the empty text. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ProgramaFormaPagoMFD(const char* descripcion, const char* vinculacion);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_CrearDepartamento(int32_t indice, const char* descripcion);

/* Fiscal receipt and credit note */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AbreComprobanteDeVentaEx(const char* rif, const char* nombre,
                                                                     const char* direccion);
/* Takes ten texts in this order; the date and time come split into dia, mes, anio, hora, minuto
   and segundo, each its own zero-terminated string, with coo last. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AbreNotaDeCredito(const char* nombre, const char* serialImpresora,
                                                              const char* rif, const char* dia, const char* mes,
                                                              const char* anio, const char* hora, const char* minuto,
                                                              const char* segundo, const char* coo);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ModificaDescripcion(const char* descripcion);
/* Every quantity, amount and discount arrives as Windows-1252 text; casasDecimales is the only
   numeric parameter among the nine. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_VendeArticulo(const char* codigo, const char* descripcion,
                                                          const char* alicuota, const char* tipoCantidad,
                                                          const char* cantidad, int32_t casasDecimales,
                                                          const char* valor, const char* tipoDescuento,
                                                          const char* valorDescuento);
/* All three parameters are text, including valor, so an amount is passed as a zero-terminated
   string, not a number. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_IniciaCierreCupon(const char* incrementoDescuento, const char* tipo,
                                                              const char* valor);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AnulaArticuloAnterior(void);
/* The item number is text, not an int32_t, like the one FiscalVE_AnulaArticuloNoFiscalMFD takes. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AnulaArticuloGenerico(const char* numeroArticulo);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AnulaCupon(void);
/* Takes the same rif, nombre and direccion as FiscalVE_AbreComprobanteDeVentaEx, while
   FiscalVE_AnulaCupon takes none. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AnulaCuponMFD(const char* rif, const char* nombre, const char* direccion);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_EfectuaFormaPago(const char* formaPago, const char* valor);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_FinalizarCierreCupon(const char* mensaje);
/* Three texts come first, then seven int32_t; on 32-bit Windows stdcall makes the callee pop all
   ten from the stack, so a caller declaring them differently corrupts its stack. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_FinalizaCierreCuponCodigoBarrasMFD(
    const char* mensaje, const char* tipoCodigo, const char* codigo, int32_t altura, int32_t ancho, int32_t posicion,
    int32_t fuente, int32_t margen, int32_t correccionErrores, int32_t columnas);

/* Fiscal reports */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_LecturaX(void);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_LecturaXSerial(void);
/* Both ends of the range are separate zero-terminated texts; the Fecha and Reduccion variants
   share this two-text form. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_LecturaMemoriaFiscalFecha(const char* fechaInicial, const char* fechaFinal);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_LecturaMemoriaFiscalReduccion(const char* reduccionInicial,
                                                                          const char* reduccionFinal);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_LecturaMemoriaFiscalSerialFecha(const char* fechaInicial,
                                                                            const char* fechaFinal);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_LecturaMemoriaFiscalSerialReduccion(const char* reduccionInicial,
                                                                                const char* reduccionFinal);
/* Date and time arrive as two texts, in contrast to the split date and time that
   FiscalVE_AbreNotaDeCredito takes. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ReduccionZ(const char* fecha, const char* hora);

/* Non-fiscal documents */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AbreComprobanteNoFiscalVinculado(const char* formaPago, const char* valor,
                                                                             const char* numeroCupon);
/* The first three parameters match FiscalVE_AbreComprobanteNoFiscalVinculado; rif, nombre and
   direccion follow them. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AbreComprobanteNoFiscalVinculadoMFD(const char* formaPago,
                                                                                const char* valor,
                                                                                const char* numeroCupon,
                                                                                const char* rif, const char* nombre,
                                                                                const char* direccion);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ImprimeComprobanteNoFiscalVinculado(const char* texto);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_CierraComprobanteNoFiscalVinculado(void);
/* Takes no arguments, so the call itself names no document; its result still follows the shared
   1-on-answer convention. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ReimpresionNoFiscalVinculadoMFD(void);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_SegundaViaNoFiscalVinculadoMFD(void);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AbreRecibimientoNoFiscalMFD(const char* rif, const char* nombre,
                                                                        const char* direccion);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_EfectuaRecibimientoNoFiscalMFD(const char* indiceTotalizador,
                                                                           const char* valor);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AnulaArticuloNoFiscalMFD(const char* numeroArticulo);
/* Four texts, where FiscalVE_IniciaCierreCupon takes three: the increment value and the discount
   value come in separate strings. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_IniciaCierreRecibimientoNoFiscalMFD(const char* incrementoDescuento,
                                                                                const char* tipo,
                                                                                const char* valorIncremento,
                                                                                const char* valorDescuento);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_CierraRecibimientoNoFiscalMFD(const char* mensaje);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_AnulaRecibimientoNoFiscalMFD(const char* rif, const char* nombre,
                                                                         const char* direccion);
/* Takes three texts; the totalizer index is text here, unlike the int32_t index of
   FiscalVE_CrearTotalizadorSinIcms. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_RecibimientoNoFiscal(const char* indiceTotalizador, const char* valor,
                                                                 const char* formaPago);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_InformeGerencial(const char* texto);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_CierraInformeGerencial(void);
/* Both the value and the payment method are text; FiscalVE_Sangria below takes the value alone. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_Provision(const char* valor, const char* formaPago);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_Sangria(const char* valor);

/* Information queries: each buffer is n+1 bytes wide, n given beside it */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_Agregado(char* valor /* 14 */);
/* The 14 is n: the caller passes 15 bytes, fourteen blanks and a zero byte, and the library writes
   at most those 15, zero byte included. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_Cancelamientos(char* valor /* 14 */);
/* n is 186, so the buffer holds 187 bytes: 186 blanks and the zero byte. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ClichePropietario(char* cliche /* 186 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ContadorCuponFiscalMFD(char* contador /* 6 */);
/* 665 blanks and a zero byte, 666 bytes; the MFD variant below needs 1279, so a buffer sized for
   this one is too small for it. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_DatosUltimaReduccion(char* datos /* 665 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_DatosUltimaReduccionMFD(char* datos /* 1278 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_Descuentos(char* valor /* 14 */);
/* Two separate buffers of 7 bytes each, six blanks and a zero byte, one for the date and one for
   the time. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_FechaHoraImpresora(char* fecha /* 6 */, char* hora /* 6 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_FechaHoraReduccion(char* fecha /* 6 */, char* hora /* 6 */);
/* One buffer for date and time together: 12 blanks and a zero byte, 13 bytes. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_FechaHoraUltimoDocumentoMFD(char* fechaHora /* 12 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_FechaMovimiento(char* fecha /* 6 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_FechaMovimientoUltimaReduccionMFD(char* fecha /* 6 */);
/* 18 blanks and a zero byte, 19 bytes, the widest of the single-value amounts; FiscalVE_VentaBruta
   takes the same width. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_GranTotal(char* granTotal /* 18 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_GranTotalUltimaReduccionMFD(char* granTotal /* 18 */);
/* Three buffers of different widths, 16, 21 and 8 bytes with their zero bytes; each must be sized
   on its own. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_MarcaModeloTipoImpresoraMFD(char* marca /* 15 */, char* modelo /* 20 */,
                                                                        char* tipo /* 7 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_NumeroCaja(char* numero /* 4 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_NumeroComprobanteFiscal(char* numero /* 6 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_NumeroCupon(char* numero /* 6 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_NumeroCuponsCancelados(char* numero /* 4 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_NumeroReducciones(char* numero /* 4 */);
/* Both serial-number queries take 21 bytes, twenty blanks and a zero byte. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_NumSerieMemoriaMFD(char* serie /* 20 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_NumeroSerieMFD(char* serie /* 20 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_NumeroTienda(char* numero /* 4 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_PorcentualLibreMFD(char* porcentaje /* 6 */);
/* 79 blanks and a zero byte, 80 bytes. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_RetornoAlicuotas(char* alicuotas /* 79 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_SubTotal(char* subtotal /* 14 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_VentaBruta(char* ventaBruta /* 18 */);
/* Fills the same four int32_t as FiscalVE_RetornoImpresoraMFD, in the same order. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_VerificaEstadoImpresoraMFD(int32_t* ack, int32_t* st1, int32_t* st2,
                                                                       int32_t* st3);
/* These four listings are the widest buffers: 920, 1078, 600 and 890 bytes, each n blanks plus the
   zero byte. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_VerificaFormasPagoMFD(char* formasPago /* 919 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_VerificaRecibimientoNoFiscalMFD(char* recibimientos /* 1077 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_VerificaTotalizadoresNoFiscalesMFD(char* totalizadores /* 599 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_VerificaTotalizadoresParcialesMFD(char* totalizadores /* 889 */);
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_VersionFirmwareMFD(char* version /* 6 */);
/* Four blanks and a zero byte, 5 bytes, the same width as FiscalVE_NumeroReducciones. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ReducionesRestantesMFD(char* restantes /* 4 */);

/* Audit roll */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_DownloadMFD(const char* archivo, const char* tipoDownload,
                                                        const char* datoInicial, const char* datoFinal,
                                                        const char* usuario);
/* Seven texts: two file names, then the same tipoDownload, datoInicial, datoFinal and usuario that
   FiscalVE_DownloadMFD takes. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_FormatoDatosMFD(const char* archivoOrigen, const char* archivoDestino,
                                                            const char* formato, const char* tipoDownload,
                                                            const char* datoInicial, const char* datoFinal,
                                                            const char* usuario);
/* The range again comes as two texts, datoInicial and datoFinal, after the kind of printing and
   before usuario. */
FISCALVE_API int32_t FISCALVE_CALL FiscalVE_ImpresionCintaDetalle(const char* tipoImpresion, const char* datoInicial,
                                                                  const char* datoFinal, const char* usuario);

#ifdef __cplusplus
}
#endif

#endif /* FISCALVE32_H */
