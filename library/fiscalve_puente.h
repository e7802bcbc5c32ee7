/*
 * fiscalve_puente.h: the bridge library's own entry points, beside the 83
 * functions of FiscalVE32.h that it forwards to the printer's Windows
 * library under Wine.
 *
 * A point-of-sale program needs none of them: it links the bridge library in
 * place of libFiscalVE32.so and names the DLL in FISCALVE_PUENTE_DLL or in
 * the key "Dll" of section "Puente" of FISCALVE32.ini; the bridge starts at
 * its first call. The console and fiscalve load the bridge library when told
 * to use a file ending in ".dll" and name the DLL through these, so that a
 * fault is told at start.
 */
#ifndef FISCALVE_PUENTE_H
#define FISCALVE_PUENTE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What FiscalVEPuente_Abrir answers. */
#define FISCALVE_PUENTE_LISTO 0
#define FISCALVE_PUENTE_ERROR 1   /* mensaje: why, in Spanish (UTF-8) */
#define FISCALVE_PUENTE_AUSENTE 2 /* mensaje: the name of the first function the DLL lacks */

/* Uses the DLL at `ruta_dll` (a Linux path) from now on and starts the Windows
 * half at once; `mensaje` (capacidad bytes, always ended by a zero byte)
 * receives what went wrong. */
__attribute__((visibility("default"))) int32_t FiscalVEPuente_Abrir(const char* ruta_dll, char* mensaje,
                                                                    size_t capacidad);

/* The Wine prefix the DLL runs in, as a Linux path, into `ruta`. 1 when it
 * fitted. */
__attribute__((visibility("default"))) int32_t FiscalVEPuente_Prefijo(char* ruta, size_t capacidad);

#ifdef __cplusplus
}
#endif

#endif
