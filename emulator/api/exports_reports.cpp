// The fiscal reports: the X reading, the readings of the fiscal memory and
// the Z report. The serial readings write "Retorno.txt" in the printer's
// directory.
#include "emulator/api/boundary.h"
#include "emulator/model/text_rules.h"
#include "library/FiscalVE32.h"

using namespace emulador;

namespace {

// Shared by the four readings of the fiscal memory. porFecha chooses dates over reduction numbers.
// serial chooses both the class, Clase::Consulta instead of Clase::Orden, and the method; only the
// serial method receives c.directorio, where "Retorno.txt" is written.
int32_t lecturaMemoria(const char* funcion, const char* inicial, const char* final, bool porFecha, bool serial) {
    return atiende(
        funcion, {argTexto(inicial), argTexto(final)}, serial ? Clase::Consulta : Clase::Orden, [&](Contexto& c) {
            if (serial)
                c.impresora->lecturaMemoriaFiscalSerial(porFecha, textoDe(inicial), textoDe(final), c.directorio);
            else
                c.impresora->lecturaMemoriaFiscal(porFecha, textoDe(inicial), textoDe(final));
        });
}

}  // namespace

// The printed X reading, sent as Clase::Orden with no arguments.
int32_t FISCALVE_CALL FiscalVE_LecturaX(void) {
    return atiende("FiscalVE_LecturaX", {}, Clase::Orden, [](Contexto& c) { c.impresora->lecturaX(); });
}

// The serial X reading pairs Clase::Consulta with c.directorio, the same pairing lecturaMemoria
// uses for its serial case.
int32_t FISCALVE_CALL FiscalVE_LecturaXSerial(void) {
    return atiende("FiscalVE_LecturaXSerial", {}, Clase::Consulta,
                   [](Contexto& c) { c.impresora->lecturaXSerial(c.directorio); });
}

// By date, printed: porFecha true, serial false.
int32_t FISCALVE_CALL FiscalVE_LecturaMemoriaFiscalFecha(const char* fechaInicial, const char* fechaFinal) {
    return lecturaMemoria("FiscalVE_LecturaMemoriaFiscalFecha", fechaInicial, fechaFinal, true, false);
}

// By reduction number, printed: porFecha false, serial false.
int32_t FISCALVE_CALL FiscalVE_LecturaMemoriaFiscalReduccion(const char* reduccionInicial, const char* reduccionFinal) {
    return lecturaMemoria("FiscalVE_LecturaMemoriaFiscalReduccion", reduccionInicial, reduccionFinal, false, false);
}

// By date, serial: porFecha true, serial true.
int32_t FISCALVE_CALL FiscalVE_LecturaMemoriaFiscalSerialFecha(const char* fechaInicial, const char* fechaFinal) {
    return lecturaMemoria("FiscalVE_LecturaMemoriaFiscalSerialFecha", fechaInicial, fechaFinal, true, true);
}

// By reduction number, serial: porFecha false, serial true.
int32_t FISCALVE_CALL FiscalVE_LecturaMemoriaFiscalSerialReduccion(const char* reduccionInicial,
                                                                   const char* reduccionFinal) {
    return lecturaMemoria("FiscalVE_LecturaMemoriaFiscalSerialReduccion", reduccionInicial, reduccionFinal, false,
                          true);
}

// The Z report takes the date and the hour as text and passes both to reduccionZ.
int32_t FISCALVE_CALL FiscalVE_ReduccionZ(const char* fecha, const char* hora) {
    return atiende("FiscalVE_ReduccionZ", {argTexto(fecha), argTexto(hora)}, Clase::Orden,
                   [&](Contexto& c) { c.impresora->reduccionZ(textoDe(fecha), textoDe(hora)); });
}
