// The fiscal receipt and the credit note: open, sell, change and void items,
// subtotal with a surcharge or discount, pay, close, void.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/printer/core.h"

namespace emulador {

class RecibosNoFiscales;

class Comprobantes {
  public:
    // A payment with no fiscal document open goes to the non-fiscal receipt.
    Comprobantes(Nucleo& nucleo, RecibosNoFiscales& recibos) : n_(nucleo), recibos_(recibos) {}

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

  private:
    Nucleo& n_;
    RecibosNoFiscales& recibos_;

    void abreDocumento(TipoDocumento tipo, const Cliente& cliente, const Referencia& referencia);
    void imprimeEncabezado(const Documento& documento);
    void imprimeArticulo(const Articulo& articulo);
    // A live item voided, and taken out of what the items add up to.
    void anulaArticuloNumero(const Documento& documento, TotalesArticulos& totales, Articulo articulo);
    void cierra(std::string_view mensaje, const std::vector<std::string>& codigoBarras);
    const Alicuota* alicuotaDe(const std::vector<Alicuota>& lista, int indice) const;
};

}  // namespace emulador
