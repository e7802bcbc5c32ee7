// The fiscal reports: the X reading, the readings of the fiscal memory and
// the Z report. The serial forms write "Retorno.txt" in `directorio` instead
// of printing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "emulator/printer/core.h"

namespace emulador {

class ReportesFiscales {
  public:
    explicit ReportesFiscales(Nucleo& nucleo) : n_(nucleo) {}

    void lecturaX();
    void lecturaXSerial(const std::string& directorio);
    void lecturaMemoriaFiscal(bool porFecha, std::string_view inicial, std::string_view final);
    void lecturaMemoriaFiscalSerial(bool porFecha, std::string_view inicial, std::string_view final,
                                    const std::string& directorio);
    void reduccionZ(std::string_view fecha, std::string_view hora);

  private:
    Nucleo& n_;

    // The moment a Z report is asked to set the clock to, checked: nothing
    // when the clock is to stay as it is.
    std::optional<Momento> ajusteDeReloj(const Momento& pedido);
};

}  // namespace emulador
