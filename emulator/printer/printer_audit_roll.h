// The audit roll: downloaded into a file of our own format, converted from
// such a file to TXT or RTF, or printed again. File names as rutaDeArchivo()
// reads them, in `directorio`.
#pragma once

#include <string>
#include <string_view>

#include "emulator/printer/core.h"

namespace emulador {

class CintaAuditoria {
  public:
    explicit CintaAuditoria(Nucleo& nucleo) : n_(nucleo) {}

    void descargaCinta(std::string_view archivo, std::string_view tipo, std::string_view inicial,
                       std::string_view final, std::string_view usuario, const std::string& directorio);
    void convierteCinta(std::string_view origen, std::string_view destino, std::string_view formato,
                        std::string_view tipo, std::string_view inicial, std::string_view final,
                        std::string_view usuario, const std::string& directorio);
    void imprimeCinta(std::string_view tipo, std::string_view inicial, std::string_view final,
                      std::string_view usuario);

  private:
    Nucleo& n_;
};

}  // namespace emulador
