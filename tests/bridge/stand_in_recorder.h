// The console's tests bind to the recording library and read what reached it
// from its recorder. With CONSOLA_PRUEBA_SUPLENTE naming a stand-in for the
// printer's Windows library (tests/bridge/stand_in.cpp), the same tests bind
// to that DLL through the bridge under Wine instead: each call's script is
// written into the stand-in's table before the call, and the calls the
// stand-in recorded are read back into a recorder after it, so that every
// byte a test states has crossed to the Windows side and back.
#pragma once

#include "library/binding.h"
#include "tests/recording/recorder.h"

// The library the console's tests bind to: the stand-in through the bridge
// when CONSOLA_PRUEBA_SUPLENTE is set, else the recording library at
// `grabacion`.
CargaLibreria cargarLibreriaDePrueba(const char* grabacion);

// The recorder of what that library received.
Grabador* grabadorDePrueba(const CargaLibreria& carga);
