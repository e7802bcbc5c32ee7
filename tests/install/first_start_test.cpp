// The installed console's first start, on a stand-in layout: an executable
// directory "bin/" with or without the data directory beside it, and the
// user's XDG directories in a scratch directory.
#include "console/ui/first_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/ini_file.h"
#include "common/ruta_archivo_ini.h"
#include "common/test_hooks.h"
#include "console/ui/message_box.h"
#include "tests/common/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class PrimerInicioConsola : public ::testing::Test {
  protected:
    PrimerInicioConsola()
        : windir_("WINDIR", nullptr),
          ini_("FISCALVE32_INI", nullptr),
          config_("XDG_CONFIG_HOME", (dir_.ruta() + "config").c_str()),
          datos_("XDG_DATA_HOME", (dir_.ruta() + "datos").c_str()) {
        ini::pruebas::fijarDirectorioEjecutable(dir_.ruta() + "bin/");
        fs::create_directories(dir_.ruta() + "bin");
        fijarRespondedor([this](const Caja& caja) {
            cajas_.push_back(caja);
            return Respuesta::Aceptar;
        });
    }
    ~PrimerInicioConsola() override {
        fijarRespondedor({});
        ini::pruebas::fijarDirectorioEjecutable(std::nullopt);
    }

    // The installed layout: the template in the data directory beside bin/.
    void instalar() {
        escribirArchivo(dir_.ruta() + "bin/" + CONSOLA_DATOS_DESDE_BIN + "/FISCALVE32.ini.in", plantilla());
    }
    static std::string plantilla() { return leerArchivo(PLANTILLA).value(); }
    std::string archivoUsuario() const { return dir_.ruta() + "config/fiscalve32/FISCALVE32.ini"; }
    std::string impresoraUsuario() const { return dir_.ruta() + "datos/fiscalve32/impresora"; }

    // Every file under the scratch directory, to show that nothing was made.
    std::vector<std::string> archivos() const {
        std::vector<std::string> lista;
        for (const auto& e : fs::recursive_directory_iterator(dir_.ruta())) lista.push_back(e.path().string());
        std::sort(lista.begin(), lista.end());
        return lista;
    }

    DirectorioTemporal dir_;
    VariableEntorno windir_, ini_, config_, datos_;
    std::vector<Caja> cajas_;
};

TEST_F(PrimerInicioConsola, CreaLaConfiguracionConLaImpresoraEmuladaYSuDirectorio) {
    instalar();
    const std::optional<PrimerInicio> inicio = prepararPrimerInicio();
    ASSERT_TRUE(inicio.has_value());
    EXPECT_EQ(inicio->error, QString());
    EXPECT_EQ(inicio->archivo.toStdString(), archivoUsuario());
    EXPECT_EQ(inicio->directorio.toStdString(), impresoraUsuario());

    // The template whole, with its one blank filled: what the build tree's
    // file has, but for the directory.
    std::string esperado = plantilla();
    esperado.replace(esperado.find("@CONSOLA_PRINTER_DIR@"), 21, impresoraUsuario());
    EXPECT_EQ(leerArchivo(archivoUsuario()), esperado);
    EXPECT_EQ(ini::readString(archivoUsuario(), "Sistema", "EmulMFD"), "1");
    EXPECT_EQ(RutaArchivoIni(), archivoUsuario());
    EXPECT_EQ(DirectorioArchivosLibreria(), impresoraUsuario() + "/");
    EXPECT_TRUE(fs::is_directory(impresoraUsuario()));

    // Once: the next start finds the file.
    EXPECT_FALSE(prepararPrimerInicio().has_value());
}

TEST_F(PrimerInicioConsola, NoHaceNadaFueraDeLaInstalacionNiConUnArchivoEncontrado) {
    struct Caso {
        const char* nombre;
        bool instalada;
        const char* existente;  // relative to the scratch directory; nullptr for none
    };
    const Caso casos[] = {
        {"árbol de compilación, sin archivo", false, nullptr},
        {"árbol de compilación, archivo junto al programa", false, "bin/FISCALVE32.ini"},
        {"instalada, archivo junto al programa", true, "bin/FISCALVE32.ini"},
        {"instalada, archivo del usuario", true, "config/fiscalve32/FISCALVE32.ini"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fs::remove_all(dir_.ruta() + "bin");
        fs::remove_all(dir_.ruta() + "config");
        fs::create_directories(dir_.ruta() + "bin");
        if (c.instalada) instalar();
        if (c.existente) escribirArchivo(dir_.ruta() + c.existente, "[Sistema]\nPath=propio\n");
        const std::vector<std::string> antes = archivos();
        EXPECT_FALSE(prepararPrimerInicio().has_value());
        EXPECT_EQ(archivos(), antes);
        if (c.existente) {
            EXPECT_EQ(leerArchivo(dir_.ruta() + c.existente), "[Sistema]\nPath=propio\n");
        }
    }
}

// A data directory that Windows-1252 cannot spell is left out of "Path": the
// library then writes beside the configuration, and the user is told so.
TEST_F(PrimerInicioConsola, UnDirectorioQueLaConfiguracionNoPuedeEscribirQuedaFuera) {
    instalar();
    const VariableEntorno datos("XDG_DATA_HOME", (dir_.ruta() + "データ").c_str());
    const std::optional<PrimerInicio> inicio = prepararPrimerInicio();
    ASSERT_TRUE(inicio.has_value());
    EXPECT_EQ(inicio->error, QString());
    EXPECT_EQ(ini::readString(archivoUsuario(), "Sistema", "Path"), "");
    EXPECT_EQ(inicio->directorio.toStdString(), dir_.ruta() + "config/fiscalve32");
}

TEST_F(PrimerInicioConsola, AvisaUnaVezDondePusoLaConfiguracion) {
    instalar();
    avisarPrimerInicio(nullptr, prepararPrimerInicio().value());
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0].titulo, QStringLiteral("consola-fiscal"));
    EXPECT_EQ(cajas_[0].icono, Icono::Informacion);
    EXPECT_FALSE(cajas_[0].siNo);
    EXPECT_EQ(cajas_[0].texto,
              QStringLiteral("Se creó el archivo de configuración de la librería FiscalVE32:\n%1\n\n"
                             "La impresora emulada está activada y guarda sus archivos en:\n%2")
                  .arg(QString::fromStdString(archivoUsuario()), QString::fromStdString(impresoraUsuario())));
}

// A configuration directory that cannot be made (a file stands in its way) is
// said in a warning; the console goes on without it.
TEST_F(PrimerInicioConsola, UnaConfiguracionQueNoSePuedeCrearSeAvisa) {
    instalar();
    escribirArchivo(dir_.ruta() + "config", "no es un directorio");
    const std::optional<PrimerInicio> inicio = prepararPrimerInicio();
    ASSERT_TRUE(inicio.has_value());
    EXPECT_TRUE(inicio->error.startsWith(QStringLiteral("No se pudo crear el archivo de configuración %1 (")
                                             .arg(QString::fromStdString(archivoUsuario()))))
        << inicio->error.toStdString();
    avisarPrimerInicio(nullptr, *inicio);
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(cajas_[0].icono, Icono::Advertencia);
    EXPECT_EQ(cajas_[0].texto, inicio->error);
}

}  // namespace
