// The library's settings, read from FISCALVE32.ini through the shared INI
// layer and location rule, at the first call and again at each
// FiscalVE_ReloadINIFile. Section "Sistema" is the console's; section
// "Emulador" belongs to the emulated printer alone: its faults on demand, a
// clock offset for tests, the identity a new printer takes and the session
// file its calls are recorded in. That section is read again whenever the
// file changes, so that a switch thrown by another process counts at the
// next call of every process that drives the printer.
#pragma once

#include <cstdint>
#include <string>

#include "common/file_stamp.h"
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
    std::string sesion;  // the file every call is recorded in; empty: none
    FileStamp huella;    // of the file, taken before it was read
};

inline constexpr int kDemoraMaximaMs = 60000;

Configuracion leeConfiguracion();

// Whether the file at c.rutaIni is no longer the one c was read from.
bool cambioElArchivo(const Configuracion& c);
// Reads section "Emulador" of c.rutaIni again, keeping section "Sistema" as
// it was read; while the file cannot be read, keeps all of it.
void releeEmulador(Configuracion& c);

// The identity of a printer that nobody chose one for.
IdentidadInicial identidadPorDefecto();

}  // namespace emulador
