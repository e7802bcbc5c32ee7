// The 34 information queries: output buffers only, the answer shown in the
// return memo; the state query paints the status panel with its own values.
#include "console/core/command_table.h"

namespace {

// clang-format off
constexpr Entrada kFilas[] = {
    {"FiscalVE_Agregado(-)", {}, LLAMA(Agregado), {B(14)}, Variante::Consulta},
    {"FiscalVE_Cancelamientos(-)", {}, LLAMA(Cancelamientos), {B(14)}, Variante::Consulta},
    {"FiscalVE_ClichePropietario(-)", {}, LLAMA(ClichePropietario), {B(186)}, Variante::Consulta},
    {"FiscalVE_ContadorCuponFiscalMFD(-)", {}, LLAMA(ContadorCuponFiscalMFD), {B(6)}, Variante::Consulta},
    {"FiscalVE_DatosUltimaReduccion(-)", {}, LLAMA(DatosUltimaReduccion), {B(665)}, Variante::Consulta},
    {"FiscalVE_DatosUltimaReduccionMFD(-)", {}, LLAMA(DatosUltimaReduccionMFD), {B(1278)}, Variante::Consulta},
    {"FiscalVE_Descuentos(-)", {}, LLAMA(Descuentos), {B(14)}, Variante::Consulta},
    {"FiscalVE_FechaHoraImpresora(-)", {}, LLAMA(FechaHoraImpresora), {B(6), B(6)}, Variante::Consulta},
    {"FiscalVE_FechaHoraReduccion(-)", {}, LLAMA(FechaHoraReduccion), {B(6), B(6)}, Variante::Consulta},
    {"FiscalVE_FechaHoraUltimoDocumentoMFD(-)", {}, LLAMA(FechaHoraUltimoDocumentoMFD), {B(12)}, Variante::Consulta},
    {"FiscalVE_FechaMovimiento(-)", {}, LLAMA(FechaMovimiento), {B(6)}, Variante::Consulta},
    {"FiscalVE_FechaMovimientoUltimaReduccionMFD(-)", {}, LLAMA(FechaMovimientoUltimaReduccionMFD), {B(6)}, Variante::Consulta},
    {"FiscalVE_GranTotal(-)", {}, LLAMA(GranTotal), {B(18)}, Variante::Consulta},
    {"FiscalVE_GranTotalUltimaReduccionMFD(-)", {}, LLAMA(GranTotalUltimaReduccionMFD), {B(18)}, Variante::Consulta},
    {"FiscalVE_MarcaModeloTipoImpresoraMFD(-)", {}, LLAMA(MarcaModeloTipoImpresoraMFD), {B(15), B(20), B(7)}, Variante::Consulta},
    {"FiscalVE_NumeroCaja(-)", {}, LLAMA(NumeroCaja), {B(4)}, Variante::Consulta},
    {"FiscalVE_NumeroComprobanteFiscal(-)", {}, LLAMA(NumeroComprobanteFiscal), {B(6)}, Variante::Consulta},
    {"FiscalVE_NumeroCupon(-)", {}, LLAMA(NumeroCupon), {B(6)}, Variante::Consulta},
    {"FiscalVE_NumeroCuponsCancelados(-)", {}, LLAMA(NumeroCuponsCancelados), {B(4)}, Variante::Consulta},
    {"FiscalVE_NumeroReducciones(-)", {}, LLAMA(NumeroReducciones), {B(4)}, Variante::Consulta},
    {"FiscalVE_NumSerieMemoriaMFD(-)", {}, LLAMA(NumSerieMemoriaMFD), {B(20)}, Variante::Consulta},
    {"FiscalVE_NumeroSerieMFD(-)", {}, LLAMA(NumeroSerieMFD), {B(20)}, Variante::Consulta},
    {"FiscalVE_NumeroTienda(-)", {}, LLAMA(NumeroTienda), {B(4)}, Variante::Consulta},
    {"FiscalVE_PorcentualLibreMFD(-)", {}, LLAMA(PorcentualLibreMFD), {B(6)}, Variante::Consulta},
    {"FiscalVE_RetornoAlicuotas(-)", {}, LLAMA(RetornoAlicuotas), {B(79)}, Variante::Consulta},
    {"FiscalVE_SubTotal(-)", {}, LLAMA(SubTotal), {B(14)}, Variante::Consulta},
    {"FiscalVE_VentaBruta(-)", {}, LLAMA(VentaBruta), {B(18)}, Variante::Consulta},
    {"FiscalVE_VerificaEstadoImpresoraMFD(-)", {}, LLAMA(VerificaEstadoImpresoraMFD), {ESTADO}, Variante::Estado},
    {"FiscalVE_VerificaFormasPagoMFD(-)", {}, LLAMA(VerificaFormasPagoMFD), {B(919)}, Variante::Consulta},
    {"FiscalVE_VerificaRecibimientoNoFiscalMFD(-)", {}, LLAMA(VerificaRecibimientoNoFiscalMFD), {B(1077)}, Variante::Consulta},
    {"FiscalVE_VerificaTotalizadoresNoFiscalesMFD(-)", {}, LLAMA(VerificaTotalizadoresNoFiscalesMFD), {B(599)}, Variante::Consulta},
    {"FiscalVE_VerificaTotalizadoresParcialesMFD(-)", {}, LLAMA(VerificaTotalizadoresParcialesMFD), {B(889)}, Variante::Consulta},
    {"FiscalVE_VersionFirmwareMFD(-)", {}, LLAMA(VersionFirmwareMFD), {B(6)}, Variante::Consulta},
    {"FiscalVE_ReducionesRestantesMFD(-)", {}, LLAMA(ReducionesRestantesMFD), {B(4)}, Variante::Consulta},
};
// clang-format on

}  // namespace

// The table has 34 rows. Each row has a quoted name ending in "(-)", an empty second field and a
// LLAMA(...) of the same function. All but one are Variante::Consulta with B(...) outputs;
// FiscalVE_VerificaEstadoImpresoraMFD is the one Variante::Estado row, with ESTADO as its only
// output. FiscalVE_FechaHoraImpresora and FiscalVE_FechaHoraReduccion list two outputs and
// FiscalVE_MarcaModeloTipoImpresoraMFD lists three; every other row lists one.
std::span<const Entrada> detail::filasInformaciones() {
    // The array converts to std::span<const Entrada>, which takes its length from the array type,
    // so adding or removing a row needs no count anywhere else. kFilas is constexpr with static
    // storage in an anonymous namespace, so the span stays valid for the whole program, and code
    // outside this file reaches the rows only through this function.
    return kFilas;
}
