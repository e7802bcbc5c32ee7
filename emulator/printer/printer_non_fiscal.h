// The non-fiscal receipt on the programmed non-fiscal totalizers.
#pragma once

#include <string_view>

#include "emulator/printer/core.h"

namespace emulador {

class RecibosNoFiscales {
  public:
    explicit RecibosNoFiscales(Nucleo& nucleo) : n_(nucleo) {}

    void abreReciboNoFiscal(const Cliente& cliente);
    void registraNoFiscal(std::string_view indice, std::string_view valor);
    void anulaRegistroNoFiscal(std::string_view numero);
    void iniciaCierreNoFiscal(std::string_view incrementoDescuento, std::string_view tipo, std::string_view incremento,
                              std::string_view descuento);
    void cierraReciboNoFiscal(std::string_view mensaje);
    void anulaReciboNoFiscal(const Cliente& cliente);
    void reciboNoFiscal(std::string_view indice, std::string_view valor, std::string_view formaPago);
    // A payment of the open non-fiscal receipt (8 when none is open), once
    // the payment's command met its preconditions.
    void paga(const FormaPago& forma, Centimos monto);

  private:
    Nucleo& n_;

    Documento iniciaReciboNoFiscal(const Cliente& cliente);
    Centimos totalNoFiscal(const Documento& documento);
};

}  // namespace emulador
