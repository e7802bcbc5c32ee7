// A main window bound to the recording library (or to a stand-in for the
// printer's Windows library through the bridge: stand_in_recorder.h), with
// every message box answered and remembered, and helpers that act as the
// operator does.
#pragma once

#include "library/binding.h"
#include "tests/bridge/stand_in_recorder.h"
#include "tests/common/window_driver.h"
#include "tests/recording/recorder.h"

class ConsolaTest : public ManejoVentana {
  protected:
    void SetUp() override {
        static CargaLibreria carga = cargarLibreriaDePrueba(RECORDING_LIB);
        ASSERT_TRUE(carga.api) << carga.error;
        api = carga.api.get();
        g = grabadorDePrueba(carga);
        g->reiniciar();
        abrir(api);
    }

    // The calls of the library functions, the status call left out.
    std::vector<Llamada> comandos() const {
        std::vector<Llamada> r;
        for (const auto& l : g->llamadas)
            if (l.funcion != "FiscalVE_RetornoImpresoraMFD") r.push_back(l);
        return r;
    }
    Guion& guion(const std::string& funcion) { return g->guiones[funcion]; }

    const FiscalVE32* api = nullptr;
    Grabador* g = nullptr;
};

// Readable failures for recorded arguments.
inline void PrintTo(const ArgumentoGrabado& a, std::ostream* os) {
    static const char* const kTipos[] = {"Texto", "Nulo", "Entero", "Buffer", "Estado"};
    *os << kTipos[static_cast<int>(a.tipo)] << "(";
    if (a.tipo == ArgumentoGrabado::Tipo::Entero)
        *os << a.entero;
    else
        *os << '"' << a.bytes << '"' << (a.tipo == ArgumentoGrabado::Tipo::Buffer ? "/" + std::to_string(a.ancho) : "");
    *os << ")";
}
