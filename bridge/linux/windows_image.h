// What a file offered as the printer's Windows library is, read from its
// headers before anything is started: the bridge picks the Windows half of
// the DLL's width, and refuses at once what Windows would not load.
#pragma once

#include <string>

namespace puente {

enum class Imagen { NoExiste, Ilegible, NoEsWindows, NoEsLibreria, OtraArquitectura, Bits32, Bits64 };

Imagen imagenDe(const std::string& ruta);

}  // namespace puente
