// The managerial report, and the cash provision and withdrawal.
#pragma once

#include <string_view>

#include "emulator/printer/core.h"

namespace emulador {

class InformesYCaja {
  public:
    explicit InformesYCaja(Nucleo& nucleo) : n_(nucleo) {}

    void informeGerencial(std::string_view texto);
    void cierraInformeGerencial();
    void fondoCaja(std::string_view valor, std::string_view formaPago);
    void retiradaCaja(std::string_view valor);

  private:
    Nucleo& n_;
};

}  // namespace emulador
