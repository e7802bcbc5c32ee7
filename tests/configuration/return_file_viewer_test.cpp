/*
 * Exercises cmdRetornoClick, which opens Retorno.txt in an outside program chosen from
 * CONSOLA_FISCAL_EDITOR, or from xdg-open on PATH. The Visor fixture clears FISCALVE32_INI and
 * WINDIR and points the executable directory and XDG_CONFIG_HOME into a scratch directory. It
 * installs an executable script that writes its argument count and arguments to a file beside
 * itself. It also installs a responder that collects every message box and answers Aceptar. The
 * parameterized suites vary the Sistema/Path key and the editor setting, then check either the
 * exact argument list the program received or the single warning shown.
 */
#include "console/ui/return_file_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/ini_file.h"
#include "common/test_hooks.h"
#include "console/ui/message_box.h"
#include "tests/common/temp_dir.h"

namespace {

// A stand-in editor that records its arguments, one per line after their
// count, and renames the record into place so it is never read half-written.
const char* kEditorQueRegistra = R"(#!/bin/sh
registro="$(dirname "$0")/registro"
{ echo "$#"; for a in "$@"; do printf '%s\n' "$a"; done; } > "$registro.tmp"
mv "$registro.tmp" "$registro"
)";

class Visor : public ::testing::Test {
  protected:
    // Each test gets a clean environment, so a FISCALVE32.ini or WINDIR on the machine cannot
    // decide where Retorno.txt is looked for.
    Visor()
        : elegido_("FISCALVE32_INI", nullptr),
          windir_("WINDIR", nullptr),
          xdg_("XDG_CONFIG_HOME", (dir_.ruta() + "xdg").c_str()) {
        // The empty-Path case expects Retorno.txt in this bin/ directory.
        ini::pruebas::fijarDirectorioEjecutable(dir_.ruta() + "bin/");
        // The script's name contains a space, so any launch that split the program name into words
        // would fail here.
        escribirArchivo(editor(), kEditorQueRegistra);
        ::chmod(editor().c_str(), 0755);
        // No dialog can block the run; tests that expect silence check that cajas_ stayed empty.
        fijarRespondedor([this](const Caja& caja) {
            cajas_.push_back(caja);
            return Respuesta::Aceptar;
        });
    }
    // Resets both global hooks so a later test starts with no responder and the real executable
    // directory.
    ~Visor() override {
        fijarRespondedor({});
        ini::pruebas::fijarDirectorioEjecutable(std::nullopt);
    }

    std::string editor() const { return dir_.ruta() + "editor/editor que registra"; }
    // The script writes next to itself through dirname "$0", so the record lands in editor/.
    std::string registro() const { return dir_.ruta() + "editor/registro"; }

    // The editor runs apart and unwaited: its record is awaited, for at most
    // ten seconds so that a broken start cannot hang the run.
    std::vector<std::string> argumentos() const {
        // 1000 polls of 10 ms give the ten-second ceiling.
        for (int i = 0; i < 1000 && !std::filesystem::exists(registro()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto texto = leerArchivo(registro());
        // A readable marker makes the comparison fail visibly instead of dereferencing an empty
        // optional.
        if (!texto) return {"<sin registro>"};
        std::vector<std::string> lineas;
        std::size_t inicio = 0;
        // Splits at each newline; the script ends every line with one, so "1\n/x/Retorno.txt\n"
        // yields {"1", "/x/Retorno.txt"}.
        for (std::size_t nl; (nl = texto->find('\n', inicio)) != std::string::npos; inicio = nl + 1)
            lineas.push_back(texto->substr(inicio, nl - inicio));
        return lineas;
    }

    DirectorioTemporal dir_;
    VariableEntorno elegido_;
    VariableEntorno windir_;
    VariableEntorno xdg_;
    std::vector<Caja> cajas_;
};

struct CasoPath {
    const char* nombre;
    std::string path;     // "<dir>" stands for the scratch directory
    std::string archivo;  // the one argument the editor must get
};
void PrintTo(const CasoPath& caso, std::ostream* os) {
    *os << caso.nombre;
}

// caracteresDeShell would create marca if the path passed through a shell; terminaEnBarra must not
// double the slash; vacio falls back to the executable's directory.
const CasoPath kCasosPath[] = {
    {"conBlancos", "<dir>mi impresora", "<dir>mi impresora/Retorno.txt"},
    {"caracteresDeShell", "<dir>$(touch <dir>marca); ;|& `touch <dir>marca` 'x\" *",
     "<dir>$(touch <dir>marca); ;|& `touch <dir>marca` 'x\" */Retorno.txt"},
    {"terminaEnBarra", "<dir>impresora/", "<dir>impresora/Retorno.txt"},
    {"vacio", "", "<dir>bin/Retorno.txt"},
};

std::string sustituir(std::string texto, const std::string& dir) {
    // The 5 is the length of "<dir>"; every occurrence is replaced, including those inside the
    // shell-character case.
    for (std::size_t p; (p = texto.find("<dir>")) != std::string::npos;) texto.replace(p, 5, dir);
    return texto;
}

class VisorPath : public Visor, public ::testing::WithParamInterface<CasoPath> {};

TEST_P(VisorPath, ElEditorRecibeUnSoloArgumento) {
    VariableEntorno variable("CONSOLA_FISCAL_EDITOR", editor().c_str());
    // The section header is written first and writeString then adds the Path key under it.
    escribirArchivo(dir_.ruta() + "bin/FISCALVE32.ini", "[Sistema]\n");
    ini::writeString(dir_.ruta() + "bin/FISCALVE32.ini", "Sistema", "Path", sustituir(GetParam().path, dir_.ruta()));
    cmdRetornoClick();
    // The leading "1" is the count the script prints, proving the path arrived as one argument.
    EXPECT_EQ(argumentos(), (std::vector<std::string>{"1", sustituir(GetParam().archivo, dir_.ruta())}));
    // If marca exists, a $(...) or backtick in the path was run.
    EXPECT_FALSE(std::filesystem::exists(dir_.ruta() + "marca"));
    EXPECT_TRUE(cajas_.empty());
}

INSTANTIATE_TEST_SUITE_P(Visor, VisorPath, ::testing::ValuesIn(kCasosPath),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(Visor, SinVariableUsaXdgOpenDelPath) {
    std::filesystem::create_directories(dir_.ruta() + "editor");
    // The copy named xdg-open sits in a directory placed first on PATH, and the editor variable is
    // unset, so the lookup must fall back to it.
    std::filesystem::copy_file(editor(), dir_.ruta() + "editor/xdg-open");
    VariableEntorno variable("CONSOLA_FISCAL_EDITOR", nullptr);
    VariableEntorno path("PATH", (dir_.ruta() + "editor:/usr/bin:/bin").c_str());
    cmdRetornoClick();
    // No configuration file anywhere: the library's directory is that of the
    // file it would use.
    EXPECT_EQ(argumentos(), (std::vector<std::string>{"1", dir_.ruta() + "xdg/fiscalve32/Retorno.txt"}));
    EXPECT_TRUE(cajas_.empty());
}

struct CasoSinEditor {
    const char* nombre;
    const char* variable;  // CONSOLA_FISCAL_EDITOR; nullptr: unset. "<dir>" as above
    const char* texto;     // the one warning
};
void PrintTo(const CasoSinEditor& caso, std::ostream* os) {
    *os << caso.nombre;
}

const CasoSinEditor kCasosSinEditor[] = {
    {"sinXdgUtils", nullptr,
     "No se pudo iniciar el programa \"xdg-open\" para abrir Retorno.txt. Instale el paquete xdg-utils o indique "
     "otro editor en la variable de entorno CONSOLA_FISCAL_EDITOR."},
    {"editorQueNoExiste", "<dir>no-existe",
     "No se pudo iniciar el programa \"<dir>no-existe\" para abrir Retorno.txt. Revise la variable de entorno "
     "CONSOLA_FISCAL_EDITOR."},
};

class VisorSinEditor : public Visor, public ::testing::WithParamInterface<CasoSinEditor> {};

// A program that cannot start is named in a warning, never passed over in silence.
TEST_P(VisorSinEditor, AvisaNombrandoElPrograma) {
    // The substituted string must outlive the VariableEntorno that receives its c_str().
    const std::string variable = GetParam().variable ? sustituir(GetParam().variable, dir_.ruta()) : "";
    VariableEntorno editor("CONSOLA_FISCAL_EDITOR", GetParam().variable ? variable.c_str() : nullptr);
    std::filesystem::create_directories(dir_.ruta() + "vacio");
    // PATH holds only an empty directory, so xdg-open cannot be found.
    VariableEntorno path("PATH", (dir_.ruta() + "vacio").c_str());
    cmdRetornoClick();
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0].texto.toStdString(), sustituir(GetParam().texto, dir_.ruta()));
    EXPECT_EQ(cajas_[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(cajas_[0].icono, Icono::Advertencia);
    // The warning is a plain notice, not a yes/no question.
    EXPECT_FALSE(cajas_[0].siNo);
}

INSTANTIATE_TEST_SUITE_P(Visor, VisorSinEditor, ::testing::ValuesIn(kCasosSinEditor),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
