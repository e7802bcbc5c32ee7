// The library's settings, read from FISCALVE32.ini through the shared INI
// layer and location rule, at the first call and again at each
// FiscalVE_ReloadINIFile. Section "Sistema" is the console's; section
// "Emulador" belongs to the emulated printer alone: its faults on demand, a
// clock offset for tests, and the identity a new printer takes.
#pragma once

#include <cstdint>
#include <string>

#include "emulator/store/store.h"

namespace emulador {

enum class EstadoPapel { Normal, Poco, Agotado };

struct Fallas {
    EstadoPapel papel = EstadoPapel::Normal;
    bool tapaAbierta = false;
    bool apagada = false;
    bool errorReloj = false;
    int demoraMs = 0;
    int64_t desfaseReloj = 0;  // seconds, on top of the printer's own offset
};

struct Configuracion {
    bool encontrada = false;
    std::string rutaIni;
    std::string directorio;  // where the library writes its files, ending in '/'
    bool emulador = false;
    std::string puerta;
    bool log = false;
    Fallas fallas;
    IdentidadInicial identidad;
};

inline constexpr int kDemoraMaximaMs = 60000;

Configuracion leeConfiguracion();

// The identity of a printer that nobody chose one for.
IdentidadInicial identidadPorDefecto();

}  // namespace emulador
