// The 34 information queries: output buffers only, the answer shown in the
// return memo; the state query paints the status panel with its own values.
#include "console/core/catalogue/command_table.h"

namespace {

// clang-format off
constexpr Entrada kFilasConsultas[] = {
    {"FiscalVE_Agregado(-)", {}, LLAMA(Agregado), {B}, Variante::Consulta},
    {"FiscalVE_Cancelamientos(-)", {}, LLAMA(Cancelamientos), {B}, Variante::Consulta},
    {"FiscalVE_ClichePropietario(-)", {}, LLAMA(ClichePropietario), {B}, Variante::Consulta},
    {"FiscalVE_ContadorCuponFiscalMFD(-)", {}, LLAMA(ContadorCuponFiscalMFD), {B}, Variante::Consulta},
    {"FiscalVE_DatosUltimaReduccion(-)", {}, LLAMA(DatosUltimaReduccion), {B}, Variante::Consulta},
    {"FiscalVE_DatosUltimaReduccionMFD(-)", {}, LLAMA(DatosUltimaReduccionMFD), {B}, Variante::Consulta},
    {"FiscalVE_Descuentos(-)", {}, LLAMA(Descuentos), {B}, Variante::Consulta},
    {"FiscalVE_FechaHoraImpresora(-)", {}, LLAMA(FechaHoraImpresora), {B, B}, Variante::Consulta},
    {"FiscalVE_FechaHoraReduccion(-)", {}, LLAMA(FechaHoraReduccion), {B, B}, Variante::Consulta},
    {"FiscalVE_FechaHoraUltimoDocumentoMFD(-)", {}, LLAMA(FechaHoraUltimoDocumentoMFD), {B}, Variante::Consulta},
    {"FiscalVE_FechaMovimiento(-)", {}, LLAMA(FechaMovimiento), {B}, Variante::Consulta},
    {"FiscalVE_FechaMovimientoUltimaReduccionMFD(-)", {}, LLAMA(FechaMovimientoUltimaReduccionMFD), {B}, Variante::Consulta},
    {"FiscalVE_GranTotal(-)", {}, LLAMA(GranTotal), {B}, Variante::Consulta},
    {"FiscalVE_GranTotalUltimaReduccionMFD(-)", {}, LLAMA(GranTotalUltimaReduccionMFD), {B}, Variante::Consulta},
    {"FiscalVE_MarcaModeloTipoImpresoraMFD(-)", {}, LLAMA(MarcaModeloTipoImpresoraMFD), {B, B, B}, Variante::Consulta},
    {"FiscalVE_NumeroCaja(-)", {}, LLAMA(NumeroCaja), {B}, Variante::Consulta},
    {"FiscalVE_NumeroComprobanteFiscal(-)", {}, LLAMA(NumeroComprobanteFiscal), {B}, Variante::Consulta},
    {"FiscalVE_NumeroCupon(-)", {}, LLAMA(NumeroCupon), {B}, Variante::Consulta},
    {"FiscalVE_NumeroCuponsCancelados(-)", {}, LLAMA(NumeroCuponsCancelados), {B}, Variante::Consulta},
    {"FiscalVE_NumeroReducciones(-)", {}, LLAMA(NumeroReducciones), {B}, Variante::Consulta},
    {"FiscalVE_NumSerieMemoriaMFD(-)", {}, LLAMA(NumSerieMemoriaMFD), {B}, Variante::Consulta},
    {"FiscalVE_NumeroSerieMFD(-)", {}, LLAMA(NumeroSerieMFD), {B}, Variante::Consulta},
    {"FiscalVE_NumeroTienda(-)", {}, LLAMA(NumeroTienda), {B}, Variante::Consulta},
    {"FiscalVE_PorcentualLibreMFD(-)", {}, LLAMA(PorcentualLibreMFD), {B}, Variante::Consulta},
    {"FiscalVE_RetornoAlicuotas(-)", {}, LLAMA(RetornoAlicuotas), {B}, Variante::Consulta},
    {"FiscalVE_SubTotal(-)", {}, LLAMA(SubTotal), {B}, Variante::Consulta},
    {"FiscalVE_VentaBruta(-)", {}, LLAMA(VentaBruta), {B}, Variante::Consulta},
    {"FiscalVE_VerificaEstadoImpresoraMFD(-)", {}, LLAMA(VerificaEstadoImpresoraMFD), {ESTADO}, Variante::Estado},
    {"FiscalVE_VerificaFormasPagoMFD(-)", {}, LLAMA(VerificaFormasPagoMFD), {B}, Variante::Consulta},
    {"FiscalVE_VerificaRecibimientoNoFiscalMFD(-)", {}, LLAMA(VerificaRecibimientoNoFiscalMFD), {B}, Variante::Consulta},
    {"FiscalVE_VerificaTotalizadoresNoFiscalesMFD(-)", {}, LLAMA(VerificaTotalizadoresNoFiscalesMFD), {B}, Variante::Consulta},
    {"FiscalVE_VerificaTotalizadoresParcialesMFD(-)", {}, LLAMA(VerificaTotalizadoresParcialesMFD), {B}, Variante::Consulta},
    {"FiscalVE_VersionFirmwareMFD(-)", {}, LLAMA(VersionFirmwareMFD), {B}, Variante::Consulta},
    {"FiscalVE_ReducionesRestantesMFD(-)", {}, LLAMA(ReducionesRestantesMFD), {B}, Variante::Consulta},
};
// clang-format on

}  // namespace

// comandos() places these rows fifth, after the non-fiscal ones. None of them has slots, so a
// click sets up nothing and every argument is an output buffer. FechaHoraImpresora and
// FechaHoraReduccion take two buffers and MarcaModeloTipoImpresoraMFD takes three, and their
// answers are joined by one blank. VerificaEstadoImpresoraMFD alone is Variante::Estado: its
// ESTADO argument carries the four status addresses, so no separate status call follows it.
std::span<const Entrada> detail::filasInformaciones() {
    // The array has static storage, so the returned span stays valid for the whole program.
    // comandos() copies these rows into its own table once, on first use. buscarEntrada then finds
    // a query by its node text, matched whole and case-sensitively, so the "(-)" suffix is part of
    // the key.
    return kFilasConsultas;
}
