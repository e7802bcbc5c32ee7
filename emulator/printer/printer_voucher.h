// The credit or debit voucher linked to a payment of a sale receipt.
#pragma once

#include <string_view>

#include "emulator/printer/core.h"

namespace emulador {

class Vinculados {
  public:
    explicit Vinculados(Nucleo& nucleo) : n_(nucleo) {}

    void abreVinculado(std::string_view formaPago, std::string_view valor, std::string_view coo,
                       const Cliente& cliente);
    void imprimeVinculado(std::string_view texto);
    void cierraVinculado();
    void copiaVinculado(bool segundaVia);

  private:
    Nucleo& n_;
};

}  // namespace emulador
