// The bridge's settings: which DLL, which Wine loader and prefix, how long a
// call may take, where its log and its recording go. Each comes from the
// environment first, then from section "Puente" of FISCALVE32.ini (found by
// the console's rule), then from a default; a point-of-sale program that links
// the bridge library sets them without a line of code.
#pragma once

#include <chrono>
#include <string>

namespace puente {

struct Ajustes {
    std::string dll;                             // the printer's Windows library, a Linux path
    std::string wine64;                          // the loader for a 64-bit DLL
    std::string wine32;                          // the loader for a 32-bit DLL
    std::string prefijo;                         // WINEPREFIX as it stands, else ours under the user's data directory
    std::string programas;                       // the folder of fiscalve-puente32.exe and fiscalve-puente64.exe
    std::string registro;                        // the bridge's log, which also takes Wine's standard error
    std::string sesion;                          // a session file to record every forwarded call into; empty: none
    std::string ini;                             // the Linux FISCALVE32.ini, which the DLL sees through the prefix
    std::chrono::milliseconds limite{120000};    // a call longer than this is cut
    std::chrono::milliseconds arranque{180000};  // the Windows half's start, a new prefix made included
};

// The settings as they stand now. `dll`, when not empty, is the DLL named by
// the program itself, ahead of every other source.
Ajustes leeAjustes(const std::string& dll);

// The user's data directory for our files: $XDG_DATA_HOME/fiscalve32, or
// ~/.local/share/fiscalve32.
std::string directorioDatos();

}  // namespace puente
