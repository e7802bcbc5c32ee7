// The emulated printer's rules: what each command does to the printer's
// memory, what it prints, and why it is refused. It works inside the one
// transaction that the library's boundary opens for the command, reading and
// writing through the store, and lays its printed lines out on the paper; a
// refusal is raised as a Rechazo and leaves nothing behind, since the
// boundary then rolls the transaction back.
//
// Texts arrive and leave in Windows-1252, the printer's own code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/clock.h"
#include "emulator/domain.h"
#include "emulator/paper.h"
#include "emulator/settings.h"
#include "emulator/status.h"
#include "emulator/store.h"

namespace emulador {

// The document counter has six digits on paper; after 999999 it starts again at 1.
inline int64_t siguienteCoo(int64_t coo) {
    return coo >= 999999 ? 1 : coo + 1;
}

// A customer's data as a sale receipt or a void prints it; -2 for texts the
// printer cannot print or too long for it.
Cliente leeCliente(std::string_view rif, std::string_view nombre, std::string_view direccion);

class Impresora {
  public:
    Impresora(Almacen& almacen, const Fallas& fallas, Papel& papel);

    // The conditions that every answer reports, as the command leaves them.
    Condiciones condiciones() const;
    // The printer's time of this command.
    const std::string& momento() const { return momento_; }

    // Programming.
    void activaDesactivaVentaUnaLinea(int32_t flag);
    void creaInformeGerencial(std::string_view indice, std::string_view descripcion);
    void creaTotalizadorNoFiscal(int32_t indice, std::string_view descripcion);
    void programaAlicuota(std::string_view valor, int32_t incluido);
    void programaFormaPago(std::string_view descripcion, std::string_view vinculacion);
    void creaDepartamento(int32_t indice, std::string_view descripcion);

    // Sale receipts and credit notes.
    void abreComprobante(std::string_view rif, std::string_view nombre, std::string_view direccion);
    void abreNotaCredito(std::string_view nombre, std::string_view serial, std::string_view rif, std::string_view dia,
                         std::string_view mes, std::string_view anio, std::string_view hora, std::string_view minuto,
                         std::string_view segundo, std::string_view coo);
    void vendeArticulo(std::string_view codigo, std::string_view descripcion, std::string_view alicuota,
                       std::string_view tipoCantidad, std::string_view cantidad, int32_t casasDecimales,
                       std::string_view valor, std::string_view tipoDescuento, std::string_view valorDescuento);
    void modificaDescripcion(std::string_view descripcion);
    void anulaArticuloAnterior();
    void anulaArticulo(std::string_view numero);
    void iniciaCierre(std::string_view incrementoDescuento, std::string_view tipo, std::string_view valor);
    void efectuaPago(std::string_view formaPago, std::string_view valor);
    void finalizaCierre(std::string_view mensaje);
    void finalizaCierreConCodigo(std::string_view mensaje, std::string_view tipoCodigo, std::string_view codigo,
                                 int32_t altura, int32_t ancho, int32_t posicion, int32_t fuente, int32_t margen,
                                 int32_t correccion, int32_t columnas);
    // Voids the open receipt, or else the last document if it is a closed
    // sale receipt; the customer, when given, is printed on the void.
    void anulaCupon(const Cliente* cliente);

    // Information queries: each answer at its full width (see docs/emulador.md).
    std::string agregado();
    std::string cancelamientos();
    std::string clichePropietario();
    std::string contadorCuponFiscal();
    std::string datosUltimaReduccion();
    std::string datosUltimaReduccionMfd();
    std::string descuentos();
    std::string fechaImpresora();
    std::string horaImpresora();
    std::string fechaReduccion();
    std::string horaReduccion();
    std::string fechaHoraUltimoDocumento();
    std::string fechaMovimiento();
    std::string fechaMovimientoUltimaReduccion();
    std::string granTotal();
    std::string granTotalUltimaReduccion();
    std::string marca();
    std::string modelo();
    std::string tipo();
    std::string numeroCaja();
    std::string numeroComprobanteFiscal();
    std::string numeroCupon();
    std::string numeroCuponesAnulados();
    std::string numeroReducciones();
    std::string numeroSerieMemoria();
    std::string numeroSerie();
    std::string numeroTienda();
    std::string porcentajeLibre();
    std::string alicuotas();
    std::string subtotal();
    std::string ventaBruta();
    std::string formasPago();
    std::string recibimientosNoFiscales();
    std::string totalizadoresNoFiscales();
    std::string totalizadoresParciales();
    std::string versionFirmware();
    std::string reduccionesRestantes();

  private:
    Almacen& almacen_;
    const Fallas& fallas_;
    Papel& papel_;
    Contadores contadores_;
    Momento ahora_;
    std::string momento_;

    void puedeImprimir() const;
    void sinDocumentoAbierto() const;
    Documento documentoAbierto();
    void abreDocumento(TipoDocumento tipo, const Cliente& cliente, const Referencia& referencia);
    void imprimeEncabezado(const Documento& documento);
    void imprimeCliente(const Cliente& cliente);
    void imprimeArticulo(const Articulo& articulo);
    void imprimePie();
    void anulaArticuloNumero(Documento& documento, std::vector<Articulo>& articulos, int numero);
    void cierra(std::string_view mensaje, const std::vector<std::string>& codigoBarras);
    const Alicuota* alicuotaDe(const std::vector<Alicuota>& lista, int indice) const;
    TotalesDia totalesDelDia();
};

}  // namespace emulador
