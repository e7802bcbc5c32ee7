// The 83 functions of FiscalVE32.h, in the header's order, with each
// parameter's kind and name as the header spells them and, for an output
// buffer, the width n of the answer the console asks for (the buffer is n+1
// blanks and a zero byte). Everything that must treat every function alike
// (binding, signature table, recording fake, fuzzing) is expanded from here,
// so that adding or changing a function is one line.
//
// FISCALVE_FUNCTIONS(X) calls X(Name, tuples...) once per function: the
// name without its "FiscalVE_" prefix, then one tuple per parameter,
// (Texto, name) for const char*, (Entero, name) for int32_t,
// (Buffer, name, n) for char* and (Estado, name) for int32_t*.
// Preprocessor only, so that C and C++ sources alike may expand it.
#pragma once

// clang-format off
#define FISCALVE_FUNCTIONS(X) \
    X(VersionDll, (Buffer, version, 8)) \
    X(HabilitaInhabilitaRetornoExtendidoMFD, (Texto, flag)) \
    X(RetornoImpresoraMFD, (Estado, ack), (Estado, st1), (Estado, st2), (Estado, st3)) \
    X(ReloadINIFile) \
    X(ActivaDesactivaVentaUnaLineaMFD, (Entero, flag)) \
    X(CrearInformeGerencialMFD, (Texto, indice), (Texto, descripcion)) \
    X(CrearTotalizadorSinIcms, (Entero, indice), (Texto, descripcion)) \
    X(ProgramaAlicuota, (Texto, valor), (Entero, ivaIncluido)) \
    X(ProgramaFormaPagoMFD, (Texto, descripcion), (Texto, vinculacion)) \
    X(CrearDepartamento, (Entero, indice), (Texto, descripcion)) \
    X(AbreComprobanteDeVentaEx, (Texto, rif), (Texto, nombre), (Texto, direccion)) \
    X(AbreNotaDeCredito, (Texto, nombre), (Texto, serialImpresora), (Texto, rif), (Texto, dia), (Texto, mes), (Texto, anio), (Texto, hora), (Texto, minuto), (Texto, segundo), (Texto, coo)) \
    X(ModificaDescripcion, (Texto, descripcion)) \
    X(VendeArticulo, (Texto, codigo), (Texto, descripcion), (Texto, alicuota), (Texto, tipoCantidad), (Texto, cantidad), (Entero, casasDecimales), (Texto, valor), (Texto, tipoDescuento), (Texto, valorDescuento)) \
    X(IniciaCierreCupon, (Texto, incrementoDescuento), (Texto, tipo), (Texto, valor)) \
    X(AnulaArticuloAnterior) \
    X(AnulaArticuloGenerico, (Texto, numeroArticulo)) \
    X(AnulaCupon) \
    X(AnulaCuponMFD, (Texto, rif), (Texto, nombre), (Texto, direccion)) \
    X(EfectuaFormaPago, (Texto, formaPago), (Texto, valor)) \
    X(FinalizarCierreCupon, (Texto, mensaje)) \
    X(FinalizaCierreCuponCodigoBarrasMFD, (Texto, mensaje), (Texto, tipoCodigo), (Texto, codigo), (Entero, altura), (Entero, ancho), (Entero, posicion), (Entero, fuente), (Entero, margen), (Entero, correccionErrores), (Entero, columnas)) \
    X(LecturaX) \
    X(LecturaXSerial) \
    X(LecturaMemoriaFiscalFecha, (Texto, fechaInicial), (Texto, fechaFinal)) \
    X(LecturaMemoriaFiscalReduccion, (Texto, reduccionInicial), (Texto, reduccionFinal)) \
    X(LecturaMemoriaFiscalSerialFecha, (Texto, fechaInicial), (Texto, fechaFinal)) \
    X(LecturaMemoriaFiscalSerialReduccion, (Texto, reduccionInicial), (Texto, reduccionFinal)) \
    X(ReduccionZ, (Texto, fecha), (Texto, hora)) \
    X(AbreComprobanteNoFiscalVinculado, (Texto, formaPago), (Texto, valor), (Texto, numeroCupon)) \
    X(AbreComprobanteNoFiscalVinculadoMFD, (Texto, formaPago), (Texto, valor), (Texto, numeroCupon), (Texto, rif), (Texto, nombre), (Texto, direccion)) \
    X(ImprimeComprobanteNoFiscalVinculado, (Texto, texto)) \
    X(CierraComprobanteNoFiscalVinculado) \
    X(ReimpresionNoFiscalVinculadoMFD) \
    X(SegundaViaNoFiscalVinculadoMFD) \
    X(AbreRecibimientoNoFiscalMFD, (Texto, rif), (Texto, nombre), (Texto, direccion)) \
    X(EfectuaRecibimientoNoFiscalMFD, (Texto, indiceTotalizador), (Texto, valor)) \
    X(AnulaArticuloNoFiscalMFD, (Texto, numeroArticulo)) \
    X(IniciaCierreRecibimientoNoFiscalMFD, (Texto, incrementoDescuento), (Texto, tipo), (Texto, valorIncremento), (Texto, valorDescuento)) \
    X(CierraRecibimientoNoFiscalMFD, (Texto, mensaje)) \
    X(AnulaRecibimientoNoFiscalMFD, (Texto, rif), (Texto, nombre), (Texto, direccion)) \
    X(RecibimientoNoFiscal, (Texto, indiceTotalizador), (Texto, valor), (Texto, formaPago)) \
    X(InformeGerencial, (Texto, texto)) \
    X(CierraInformeGerencial) \
    X(Provision, (Texto, valor), (Texto, formaPago)) \
    X(Sangria, (Texto, valor)) \
    X(Agregado, (Buffer, valor, 14)) \
    X(Cancelamientos, (Buffer, valor, 14)) \
    X(ClichePropietario, (Buffer, cliche, 186)) \
    X(ContadorCuponFiscalMFD, (Buffer, contador, 6)) \
    X(DatosUltimaReduccion, (Buffer, datos, 665)) \
    X(DatosUltimaReduccionMFD, (Buffer, datos, 1278)) \
    X(Descuentos, (Buffer, valor, 14)) \
    X(FechaHoraImpresora, (Buffer, fecha, 6), (Buffer, hora, 6)) \
    X(FechaHoraReduccion, (Buffer, fecha, 6), (Buffer, hora, 6)) \
    X(FechaHoraUltimoDocumentoMFD, (Buffer, fechaHora, 12)) \
    X(FechaMovimiento, (Buffer, fecha, 6)) \
    X(FechaMovimientoUltimaReduccionMFD, (Buffer, fecha, 6)) \
    X(GranTotal, (Buffer, granTotal, 18)) \
    X(GranTotalUltimaReduccionMFD, (Buffer, granTotal, 18)) \
    X(MarcaModeloTipoImpresoraMFD, (Buffer, marca, 15), (Buffer, modelo, 20), (Buffer, tipo, 7)) \
    X(NumeroCaja, (Buffer, numero, 4)) \
    X(NumeroComprobanteFiscal, (Buffer, numero, 6)) \
    X(NumeroCupon, (Buffer, numero, 6)) \
    X(NumeroCuponsCancelados, (Buffer, numero, 4)) \
    X(NumeroReducciones, (Buffer, numero, 4)) \
    X(NumSerieMemoriaMFD, (Buffer, serie, 20)) \
    X(NumeroSerieMFD, (Buffer, serie, 20)) \
    X(NumeroTienda, (Buffer, numero, 4)) \
    X(PorcentualLibreMFD, (Buffer, porcentaje, 6)) \
    X(RetornoAlicuotas, (Buffer, alicuotas, 79)) \
    X(SubTotal, (Buffer, subtotal, 14)) \
    X(VentaBruta, (Buffer, ventaBruta, 18)) \
    X(VerificaEstadoImpresoraMFD, (Estado, ack), (Estado, st1), (Estado, st2), (Estado, st3)) \
    X(VerificaFormasPagoMFD, (Buffer, formasPago, 919)) \
    X(VerificaRecibimientoNoFiscalMFD, (Buffer, recibimientos, 1077)) \
    X(VerificaTotalizadoresNoFiscalesMFD, (Buffer, totalizadores, 599)) \
    X(VerificaTotalizadoresParcialesMFD, (Buffer, totalizadores, 889)) \
    X(VersionFirmwareMFD, (Buffer, version, 6)) \
    X(ReducionesRestantesMFD, (Buffer, restantes, 4)) \
    X(DownloadMFD, (Texto, archivo), (Texto, tipoDownload), (Texto, datoInicial), (Texto, datoFinal), (Texto, usuario)) \
    X(FormatoDatosMFD, (Texto, archivoOrigen), (Texto, archivoDestino), (Texto, formato), (Texto, tipoDownload), (Texto, datoInicial), (Texto, datoFinal), (Texto, usuario)) \
    X(ImpresionCintaDetalle, (Texto, tipoImpresion), (Texto, datoInicial), (Texto, datoFinal), (Texto, usuario))
// clang-format on

// The C type of each kind of parameter.
#define FISCALVE_C_Texto const char*
#define FISCALVE_C_Entero int32_t
#define FISCALVE_C_Buffer char*
#define FISCALVE_C_Estado int32_t*

// FISCALVE_EACH(m, tuples...) is m applied to the elements of each tuple,
// the results separated by commas; nothing for no tuple. Enough rescans for
// the ten parameters the longest function takes, and a few more.
#define FISCALVE_EACH(m, ...) __VA_OPT__(FISCALVE_RESCAN(FISCALVE_EACH_STEP(m, __VA_ARGS__)))
#define FISCALVE_EACH_STEP(m, tuple, ...) m tuple __VA_OPT__(, FISCALVE_EACH_AGAIN FISCALVE_EACH_PARENS(m, __VA_ARGS__))
#define FISCALVE_EACH_AGAIN() FISCALVE_EACH_STEP
#define FISCALVE_EACH_PARENS ()
#define FISCALVE_RESCAN(...) FISCALVE_RESCAN3(FISCALVE_RESCAN3(__VA_ARGS__))
#define FISCALVE_RESCAN3(...) FISCALVE_RESCAN2(FISCALVE_RESCAN2(FISCALVE_RESCAN2(__VA_ARGS__)))
#define FISCALVE_RESCAN2(...) FISCALVE_RESCAN1(FISCALVE_RESCAN1(FISCALVE_RESCAN1(__VA_ARGS__)))
#define FISCALVE_RESCAN1(...) __VA_ARGS__

// From a function's tuples: its C parameter list, as the header declares it,
// and the bare parameter names, to pass them on.
#define FISCALVE_DECLARATION(kind, name, ...) FISCALVE_C_##kind name
#define FISCALVE_NAME(kind, name, ...) name
#define FISCALVE_PARAMETERS(...) FISCALVE_EACH(FISCALVE_DECLARATION, __VA_ARGS__)
#define FISCALVE_NAMES(...) FISCALVE_EACH(FISCALVE_NAME, __VA_ARGS__)
