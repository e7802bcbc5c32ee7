// The keys of FISCALVE32.ini that the console itself writes: the five of
// section "Sistema" that its configuration dialog edits, and the switches and
// identity of section "Emulador" that "Ver > Impresora emulada" edits. A
// replayed session writes these keys again and, unless the user asks for
// more, no others: a session file is data from anywhere, and a key such as
// "Sesion" or one of another program's sections is not the session's to set.
#pragma once

#include <array>
#include <string_view>

inline constexpr const char* kSeccionSistema = "Sistema";
inline constexpr std::array<const char*, 5> kClavesSistema{"Puerta", "Path", "Pais", "Log", "EmulMFD"};

// Whether the console writes this key of this section; names are matched
// without regard to case, as the INI layer matches them.
bool claveDeLaConsola(std::string_view seccion, std::string_view clave);
