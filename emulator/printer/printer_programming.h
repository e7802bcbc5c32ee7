// The printer's tables: tax rates, payment methods, non-fiscal totalizers,
// managerial reports, departments, and the one-line sale switch.
#pragma once

#include <cstdint>
#include <string_view>

#include "emulator/printer/core.h"

namespace emulador {

class Programacion {
  public:
    explicit Programacion(Nucleo& nucleo) : n_(nucleo) {}

    void activaDesactivaVentaUnaLinea(int32_t flag);
    void creaInformeGerencial(std::string_view indice, std::string_view descripcion);
    void creaTotalizadorNoFiscal(int32_t indice, std::string_view descripcion);
    void programaAlicuota(std::string_view valor, int32_t incluido);
    void programaFormaPago(std::string_view descripcion, std::string_view vinculacion);
    void creaDepartamento(int32_t indice, std::string_view descripcion);

  private:
    Nucleo& n_;
};

}  // namespace emulador
