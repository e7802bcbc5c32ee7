// The console's side of the emulated printer: whether the library it loaded
// is our emulator, where that printer keeps its files, and the keys of the
// section "Emulador" of FISCALVE32.ini that "Ver > Impresora emulada" shows
// and changes. A change is written through the INI layer and then told to the
// library by one FiscalVE_ReloadINIFile; both are kept as call records, so the
// history shows what the printer was made to do and when.
#pragma once

#include <QString>
#include <span>
#include <string>
#include <vector>

#include "console/core/call/call_record.h"

class Interlocutor;
struct FiscalVE32;

inline constexpr const char* kSeccionEmulador = "Emulador";

// What our emulated printer answers to FiscalVE_VersionDll. The library
// exports the 83 functions and nothing else, and every printer query would
// make a printer's memory where there is none, so the version, which the
// library answers without a printer, without a configuration file and without
// touching the status, is how the console tells its emulator from another
// library. The emulator answers it from emulator/api/exports_system.cpp; the
// end-to-end tests hold the two together.
inline constexpr const char* kVersionEmulador = "1.0.0";

// The version as the console showed it at start-up.
bool esNuestroEmulador(const QString& version);

// What the printer library loaded now can be expected to do with the paper
// and the switches, as the configuration stands.
enum class SituacionEmulador {
    Emulador,          // our emulator, "EmulMFD" 1: it prints and reads the section "Emulador"
    EmuladorApagado,   // our library with "EmulMFD" other than 1: no emulated printer answers
    SinConfiguracion,  // no FISCALVE32.ini: the library answers -4 to everything
    OtraLibreria,      // a library other than our emulator
};
SituacionEmulador situacionEmulador(const QString& version);
// One sentence for the windows, empty for Emulador.
QString textoSituacion(SituacionEmulador s);

// The directory of the printer's files (the key "Path", or the configuration
// file's directory), ending in '/', and its paper.
QString directorioImpresora();
QString rutaPapel();
QString rutaConfiguracion();

// A printer exists once its memory holds something: an empty FISCALVE32.db
// is a new printer still. Its identity is fixed from then on.
bool impresoraCreada();

// One key of the section "Emulador" and the values a click gives it.
struct OpcionClave {
    const char* valor;   // as written to the file
    const char* titulo;  // the button's caption, with its mnemonic
};
struct ClaveEmulador {
    enum class Clase {
        Papel,     // "poco", "agotado", compared without case; anything else is normal paper
        Uno,       // on exactly when "1"
        Entero,    // a whole number, [minimo, maximo]; anything else counts as 0
        Identidad  // a text that only a printer not yet made takes
    };
    const char* clave;
    const char* titulo;
    Clase clase;
    std::vector<OpcionClave> opciones;  // empty for Identidad
    const char* ayuda;
    int minimo = 0;
    int maximo = 0;
};
// The switches, in the window's order, then the identity.
std::span<const ClaveEmulador> clavesEmulador();
const ClaveEmulador* buscarClaveEmulador(const std::string& clave);

// The key's value as the file has it: surrounding blanks and one pair of
// quotes dropped, as the INI layer reads it, in Windows-1252.
struct ValorClave {
    bool presente = false;
    std::string valor;
};
ValorClave leerClaveEmulador(const std::string& clave);
// The option that the value stands for, as the emulator reads it; -1 for
// none (a number no button gives).
int opcionVigente(const ClaveEmulador& c, const std::string& valor);

// Writes "clave=valor" into the section "Emulador", keeping every other byte
// of the file and replacing it whole or not at all. A missing file is not
// made: the console would then be inventing a configuration. False, and why
// in Spanish, when refused.
bool escribirClaveEmulador(const std::string& clave, const std::string& valor, QString* error);

// The record of a key written: origin Configuracion, no library call.
RegistroLlamada registroCambio(const std::string& clave, const std::string& valor);

// One FiscalVE_ReloadINIFile, as a record of origin Recarga.
RegistroLlamada recargarConfiguracion(const FiscalVE32& api, Interlocutor& interlocutor);
// The reload's outcome in words, for the window.
QString textoRecarga(const RegistroLlamada& r);
