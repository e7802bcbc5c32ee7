/*
 * Decides whether a section/key pair of FISCALVE32.ini belongs to the console. Both names are
 * matched case-insensitively against the "Sistema" keys and the emulator table.
 */
#include "console/core/printer/configuration_keys.h"

#include <algorithm>

#include "console/core/printer/emulator_settings.h"

namespace {

// ASCII only, as the INI layer folds case.
char minuscula(char c) {
    // Bytes outside A–Z, UTF-8 ones included, compare exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The four-iterator std::equal returns false when the lengths differ, so "Log" never matches
// "Logs".
bool igualesSinMayusculas(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return minuscula(x) == minuscula(y); });
}

}  // namespace

bool claveDeLaConsola(std::string_view seccion, std::string_view clave) {
    if (igualesSinMayusculas(seccion, kSeccionSistema))
        return std::any_of(kClavesSistema.begin(), kClavesSistema.end(),
                           [&](const char* c) { return igualesSinMayusculas(clave, c); });
    if (igualesSinMayusculas(seccion, kSeccionEmulador)) {
        const auto claves = clavesEmulador();
        return std::any_of(claves.begin(), claves.end(),
                           [&](const ClaveEmulador& c) { return igualesSinMayusculas(clave, c.clave); });
    }
    // Any other section is never the console's.
    return false;
}
