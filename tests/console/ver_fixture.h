// The main window on the recording library with a FISCALVE32.ini of the
// test's own, whose "Path" names a printer directory of the test, and the
// library taken for our emulator (as if it had answered its version): what
// the windows of "Ver" need to show a paper and switches.
#pragma once

#include <sys/stat.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/core/printer/emulator_settings.h"
#include "tests/common/temp_dir.h"
#include "tests/console/console_fixture.h"

class VerTest : public ConsolaTest {
  protected:
    void SetUp() override {
        ConsolaTest::SetUp();
        ini = std::string(std::getenv("XDG_CONFIG_HOME")) + "/fiscalve32/FISCALVE32.ini";
        impresora = dir.ruta() + "impresora/";
        std::filesystem::create_directories(impresora);
        escribirIni("");
        w->versionLibreria = QString::fromLatin1(kVersionEmulador);
    }
    void TearDown() override {
        ConsolaTest::TearDown();
        ::chmod(ini.c_str(), 0644);
        std::filesystem::remove(ini);
    }

    // [Sistema] for the emulator in the test's directory, then `emulador`.
    void escribirIni(const std::string& emulador) {
        escribirArchivo(ini, "[Sistema]\r\nPuerta=COM1\r\nPath=" + impresora +
                                 "\r\nPais=Venezuela\r\nLog=0\r\nEmulMFD=1\r\n" + emulador);
    }
    void agregarPapel(const std::string& texto) {
        std::ofstream(impresora + "Papel.txt", std::ios::binary | std::ios::app) << texto;
    }

    template <typename V>
    V* ventana(QAction* accion, const char* nombre) {
        accion->trigger();
        auto* v = w->findChild<V*>(QString::fromLatin1(nombre));
        EXPECT_NE(v, nullptr) << nombre;
        if (v == nullptr) return nullptr;
        EXPECT_TRUE(v->isVisible());
        EXPECT_TRUE(v->isWindow());
        return v;
    }

    DirectorioTemporal dir;
    std::string ini;
    std::string impresora;
};
