// A main window bound to the emulated printer, with the printer's files in a
// directory of the test's own, every box answered and remembered.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/ui/colores.h"
#include "library/binding.h"
#include "tests/common/window_driver.h"

class ConsolaEmulador : public ManejoVentana {
  protected:
    void SetUp() override {
        raiz = std::getenv("XDG_CONFIG_HOME");  // this run's own, made by the test main
        // A fresh printer per test: its own directory named in "Path".
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        impresora = raiz / info->name();
        std::filesystem::create_directories(impresora);
        std::filesystem::create_directories(raiz / "fiscalve32");
        std::ofstream(raiz / "fiscalve32" / "FISCALVE32.ini")
            << "[Sistema]\nPuerta=COM1\nPath=" << impresora.string() << "\nPais=Venezuela\nLog=1\nEmulMFD=1\n";
        static CargaLibreria carga = cargarLibreria(EMULATOR_LIB);
        ASSERT_TRUE(carga.api) << carga.error;
        api = carga.api.get();
        api->ReloadINIFile();
        abrir(api);
    }

    // Clicks the entry, lets the caller edit the slots, runs Ejecutar and
    // expects the printer to accept: no box but a question, ACK lit, no ST3 text.
    template <typename Editar = void (*)()>
    void aceptado(
        const QString& nodo, Editar editar = [] {}) {
        clic(nodo);
        editar();
        cajas.clear();
        ejecutar();
        for (const auto& c : cajas)
            if (c.icono != Icono::Pregunta) ADD_FAILURE() << nodo.toStdString() << ": " << c.texto.toStdString();
        EXPECT_EQ(colorFondo(control<QLabel>("lblACK")), clGreen)
            << nodo.toStdString() << " ST3: " << memoST3().toStdString();
        EXPECT_EQ(memoST3(), "") << nodo.toStdString();
    }
    bool nack() const { return colorFondo(w->estado.lblNACK) == clRed; }

    std::filesystem::path raiz;
    std::filesystem::path impresora;
    const FiscalVE32* api = nullptr;
};
