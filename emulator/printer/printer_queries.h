// The 34 information queries, each answer at its full width (see
// docs/emulador.md).
#pragma once

#include <string>

#include "emulator/printer/core.h"

namespace emulador {

// Formats the information queries from the shared Nucleo's counters and store, one fixed-width
// string per query.
class Consultas {
  public:
    // Keeps a reference to the Nucleo, which must outlive this object.
    explicit Consultas(Nucleo& nucleo) : n_(nucleo) {}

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
    Nucleo& n_;

    // The current jornada's totals, fetched again on each call and shared by the day-total
    // queries.
    TotalesDia totalesDelDia();
};

}  // namespace emulador
