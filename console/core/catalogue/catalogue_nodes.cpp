/*
 * Holds the console's function tree as one constant array, in the order the operator sees it, and
 * answers two questions about it. catalogo() hands out the array itself, and esCategoria() tells
 * whether a text is one of the categories for which Ejecutar asks the operator to pick a function.
 * Each node's level is its depth. A level-1 node is either an entry or a group header, and the
 * level-2 nodes after a header belong to it until the next level-1 or level-0 node.
 * entradasBuscables walks this array in order to give each entry its category and group, so moving
 * a node moves it to another category or group.
 */
#include "console/core/catalogue/catalogue.h"

namespace {

// The tree as the operator sees it, top to bottom; the level is the depth.
// clang-format off
constexpr NodoCatalogo kCatalogo[] = {
    {0, "Inicialización"},
    {1, "FiscalVE_ActivaDesactivaVentaUnaLineaMFD(+)"},
    {1, "FiscalVE_CrearInformeGerencialMFD(+)"},
    {1, "FiscalVE_CrearTotalizadorSinIcms(+)"},
    {1, "FiscalVE_ProgramaAlicuota(+)"},
    {1, "FiscalVE_ProgramaFormaPagoMFD(+)"},
    {0, "Venta"},
    {1, "FiscalVE_AbreComprobanteDeVentaEx(+)"},
    {1, "FiscalVE_AbreNotaDeCredito(+)"},
    {1, "FiscalVE_ModificaDescripcion(+)"},
    {1, "FiscalVE_VendeArticulo(+)"},
    {1, "FiscalVE_IniciaCierreCupon(+)"},
    {1, "FiscalVE_AnulaArticuloAnterior(-)"},
    {1, "FiscalVE_AnulaArticuloGenerico(+)"},
    {1, "FiscalVE_AnulaCupon(-)"},
    {1, "FiscalVE_AnulaCuponMFD(+)"},
    {1, "FiscalVE_EfectuaFormaPago(+)"},
    {1, "FiscalVE_FinalizarCierreCupon(+)"},
    {1, "FiscalVE_FinalizaCierreCuponCodigoBarrasMFD(+)"},
    {0, "Informes"},
    {1, "FiscalVE_LecturaX(-)"},
    {1, "FiscalVE_LecturaXSerial(-)"},
    {1, "FiscalVE_LecturaMemoriaFiscalFecha(+)"},
    {1, "FiscalVE_LecturaMemoriaFiscalReduccion(+)"},
    {1, "FiscalVE_LecturaMemoriaFiscalSerialFecha(+)"},
    {1, "FiscalVE_LecturaMemoriaFiscalSerialReduccion(+)"},
    {1, "FiscalVE_ReduccionZ(+)"},
    {0, "Operaciones No Fiscales"},
    {1, "Comprobante No Fiscal Vinculado (Comprobante de Crédito o Débito)"},
    {2, "FiscalVE_AbreComprobanteNoFiscalVinculado(+)"},
    {2, "FiscalVE_AbreComprobanteNoFiscalVinculadoMFD(+)"},
    {2, "FiscalVE_ImprimeComprobanteNoFiscalVinculado(+)"},
    {2, "FiscalVE_CierraComprobanteNoFiscalVinculado(-)"},
    {2, "FiscalVE_ReimpresionNoFiscalVinculadoMFD(-)"},
    {2, "FiscalVE_SegundaViaNoFiscalVinculadoMFD(-)"},
    {1, "Recibimiento No Fiscal"},
    {2, "FiscalVE_AbreRecibimientoNoFiscalMFD(+)"},
    {2, "FiscalVE_EfectuaRecibimientoNoFiscalMFD(+)"},
    {2, "FiscalVE_AnulaArticuloNoFiscalMFD(+)"},
    {2, "FiscalVE_IniciaCierreRecibimientoNoFiscalMFD(+)"},
    {2, "FiscalVE_CierraRecibimientoNoFiscalMFD(+)"},
    {2, "FiscalVE_AnulaRecibimientoNoFiscalMFD(+)"},
    {2, "FiscalVE_RecibimientoNoFiscal(+)"},
    {1, "Informe Gerencial"},
    {2, "FiscalVE_InformeGerencial(+)"},
    {2, "FiscalVE_CierraInformeGerencial(-)"},
    {1, "FiscalVE_Provision(+)"},
    {1, "FiscalVE_Sangria(+)"},
    {0, "Informaciones"},
    {1, "FiscalVE_Agregado(-)"},
    {1, "FiscalVE_Cancelamientos(-)"},
    {1, "FiscalVE_ClichePropietario(-)"},
    {1, "FiscalVE_ContadorCuponFiscalMFD(-)"},
    {1, "FiscalVE_DatosUltimaReduccion(-)"},
    {1, "FiscalVE_DatosUltimaReduccionMFD(-)"},
    {1, "FiscalVE_Descuentos(-)"},
    {1, "FiscalVE_FechaHoraImpresora(-)"},
    {1, "FiscalVE_FechaHoraReduccion(-)"},
    {1, "FiscalVE_FechaHoraUltimoDocumentoMFD(-)"},
    {1, "FiscalVE_FechaMovimiento(-)"},
    {1, "FiscalVE_FechaMovimientoUltimaReduccionMFD(-)"},
    {1, "FiscalVE_GranTotal(-)"},
    {1, "FiscalVE_GranTotalUltimaReduccionMFD(-)"},
    {1, "FiscalVE_MarcaModeloTipoImpresoraMFD(-)"},
    {1, "FiscalVE_NumeroCaja(-)"},
    {1, "FiscalVE_NumeroComprobanteFiscal(-)"},
    {1, "FiscalVE_NumeroCupon(-)"},
    {1, "FiscalVE_NumeroCuponsCancelados(-)"},
    {1, "FiscalVE_NumeroReducciones(-)"},
    {1, "FiscalVE_NumSerieMemoriaMFD(-)"},
    {1, "FiscalVE_NumeroSerieMFD(-)"},
    {1, "FiscalVE_NumeroTienda(-)"},
    {1, "FiscalVE_PorcentualLibreMFD(-)"},
    {1, "FiscalVE_RetornoAlicuotas(-)"},
    {1, "FiscalVE_SubTotal(-)"},
    {1, "FiscalVE_VentaBruta(-)"},
    {1, "FiscalVE_VerificaEstadoImpresoraMFD(-)"},
    {1, "FiscalVE_VerificaFormasPagoMFD(-)"},
    {1, "FiscalVE_VerificaRecibimientoNoFiscalMFD(-)"},
    {1, "FiscalVE_VerificaTotalizadoresNoFiscalesMFD(-)"},
    {1, "FiscalVE_VerificaTotalizadoresParcialesMFD(-)"},
    {1, "FiscalVE_VersionFirmwareMFD(-)"},
    {1, "FiscalVE_ReducionesRestantesMFD(-)"},
    {0, "Rollo de Auditoría"},
    {1, "FiscalVE_DownloadMFD(+)"},
    {1, "FiscalVE_FormatoDatosMFD(+)"},
    {1, "FiscalVE_ImpresionCintaDetalle(+)"},
};
// clang-format on

}  // namespace

// The span views the static array directly, so it stays valid for the whole run and keeps the
// array's order and length. Adding a node here changes only the tree. A row in the command table
// is needed for the node to act, as buscarEntrada matches this text exactly.
std::span<const NodoCatalogo> catalogo() {
    return kCatalogo;
}

// The texts are compared whole, case- and accent-sensitively, so "Venta" gives true while "venta"
// and "Informe Gerencial" give false. "Rollo de Auditoría" also gives false, because it is absent
// from the list below.
bool esCategoria(const QString& texto) {
    // Being a local static, the list is built once, on the first call.
    static const QString kCategorias[] = {
        QStringLiteral("Inicialización"),          QStringLiteral("Venta"),         QStringLiteral("Informes"),
        QStringLiteral("Operaciones No Fiscales"), QStringLiteral("Informaciones"),
    };
    // There are five texts, so a linear scan is enough.
    for (const auto& c : kCategorias)
        if (texto == c) return true;
    return false;
}
