// A point-of-sale program on the bridge, linked to the bridge library as such
// a program links it, whose calls a test drives one line at a time on its
// standard input: several of them at once, each with its own FISCALVE32.ini,
// share one Wine prefix as programs on one machine do. Every line gets one
// line of answer:
//   abrir    FiscalVEPuente_Abrir with FISCALVE_PUENTE_DLL: the code, a tab
//            and the message
//   X        FiscalVE_LecturaX: the return code
//   R        FiscalVE_ReloadINIFile: the return code
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "library/FiscalVE32.h"
#include "library/fiscalve_puente.h"

int main() {
    std::string orden;
    while (std::getline(std::cin, orden)) {
        if (orden == "abrir") {
            char mensaje[4096] = "";
            const char* dll = std::getenv("FISCALVE_PUENTE_DLL");
            const int32_t r = FiscalVEPuente_Abrir(dll != nullptr ? dll : "", mensaje, sizeof mensaje);
            std::printf("%d\t%s\n", r, mensaje);
        } else if (orden == "X") {
            std::printf("%d\n", FiscalVE_LecturaX());
        } else if (orden == "R") {
            std::printf("%d\n", FiscalVE_ReloadINIFile());
        } else {
            std::printf("?\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
