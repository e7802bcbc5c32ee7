// The bridge to the printer's Windows library, driven as programs drive it:
// through the binding's ".dll" route, against the 64-bit stand-in under Wine
// in the test run's own prefix. The 32-bit half cannot run on these machines
// (no 32-bit Wine, a kernel without 32-bit code): it is checked as an image
// (bridge_image_check.cmake) and by its framing's print here.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bridge/framing.h"
#include "common/ruta_archivo_ini.h"
#include "common/wine_path.h"
#include "library/binding.h"
#include "tests/bridge/hex_text.h"
#include "tests/common/temp_dir.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string leeArchivo(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void escribeArchivo(const std::string& ruta, const std::string& texto) {
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
}

using hexadecimal::hex;

// The children of this process: the Windows half runs as one, the Wine
// loader having become the Windows program itself.
std::vector<pid_t> hijos() {
    std::vector<pid_t> r;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string nombre = e.path().filename().string();
        if (nombre.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream f(e.path() / "stat");
        std::string linea;
        if (!std::getline(f, linea)) continue;
        const auto cierre = linea.rfind(')');
        if (cierre == std::string::npos) continue;
        std::istringstream resto(linea.substr(cierre + 2));
        char estado = 0;
        pid_t padre = 0;
        resto >> estado >> padre;
        if (padre == ::getpid() && estado != 'Z') r.push_back(std::stoi(nombre));
    }
    return r;
}

// How many times `trozo` is in `texto`.
std::size_t cuenta(const std::string& texto, const std::string& trozo) {
    std::size_t n = 0;
    for (auto en = texto.find(trozo); en != std::string::npos; en = texto.find(trozo, en + trozo.size())) ++n;
    return n;
}

// The processes of Wine's debugger that run in `prefijo`, wherever their
// parent went.
std::vector<pid_t> depuradores(const std::string& prefijo) {
    std::vector<pid_t> r;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string nombre = e.path().filename().string();
        if (nombre.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string orden;
        std::getline(std::ifstream(e.path() / "cmdline"), orden, '\0');
        if (orden.find("winedbg") == std::string::npos) continue;
        std::ifstream f(e.path() / "environ");
        for (std::string v; std::getline(f, v, '\0');)
            if (v == "WINEPREFIX=" + prefijo) r.push_back(std::stoi(nombre));
    }
    return r;
}

// A point-of-sale program on the bridge (tests/bridge/bridge_program.cpp),
// started with `entorno` added to this process's environment and driven a
// line at a time. `argumentos` may start it otherwise (as another user, from
// a copy).
class Programa {
  public:
    Programa(const std::vector<std::string>& entorno, std::vector<std::string> argumentos = {PROGRAMA_PUENTE}) {
        // A socket, which a program that ended cannot answer with SIGPIPE.
        int par[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) return;
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_adddup2(&acciones, par[1], 0);
        posix_spawn_file_actions_adddup2(&acciones, par[1], 1);
        std::vector<std::string> variables = entorno;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string v(*e);
            bool otra = false;
            for (const std::string& n : entorno) otra = otra || n.substr(0, n.find('=')) == v.substr(0, v.find('='));
            if (!otra) variables.push_back(v);
        }
        std::vector<char*> argv;
        for (std::string& a : argumentos) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &acciones, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&acciones);
        ::close(par[1]);
        fd_ = par[0];
    }
    ~Programa() {
        if (fd_ >= 0) ::close(fd_);
        if (pid_ > 0) {
            int estado = 0;
            ::waitpid(pid_, &estado, 0);
        }
    }
    Programa(const Programa&) = delete;
    Programa& operator=(const Programa&) = delete;

    // Sends one line and answers the program's line, without its end; what
    // came when the program ended or took more than two minutes.
    std::string orden(const std::string& linea) {
        const std::string l = linea + "\n";
        if (pid_ <= 0 || ::send(fd_, l.data(), l.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(l.size()))
            return "(sin programa)";
        std::string r;
        for (char c = 0; r.size() < 65536;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 120000) <= 0 || ::read(fd_, &c, 1) != 1) return r + "(terminó)";
            if (c == '\n') return r;
            r += c;
        }
        return r;
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

// Everything a test sets in the environment, put back afterwards.
class Entorno {
  public:
    void fija(const char* nombre, const std::string& valor) {
        guarda(nombre);
        ::setenv(nombre, valor.c_str(), 1);
    }
    void quita(const char* nombre) {
        guarda(nombre);
        ::unsetenv(nombre);
    }
    ~Entorno() {
        for (auto it = antes_.rbegin(); it != antes_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    void guarda(const char* nombre) {
        const char* v = std::getenv(nombre);
        antes_.emplace_back(nombre, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> antes_;
};

// The test run's prefix and loader, unless the caller names others.
class EntornoWine : public ::testing::Environment {
  public:
    void SetUp() override {
        ::setenv("WINEPREFIX", PREFIJO_WINE, 0);
        ::setenv("FISCALVE_PUENTE_WINE", WINE64, 0);
    }
};
const auto* const kEntornoWine = ::testing::AddGlobalTestEnvironment(new EntornoWine);

class Puente : public ::testing::Test {
  protected:
    void SetUp() override {
        entorno.fija("SUPLENTE_TABLA", dir.ruta() + "tabla.txt");
        entorno.fija("SUPLENTE_REGISTRO", dir.ruta() + "registro.txt");
        entorno.fija("FISCALVE_PUENTE_REGISTRO", dir.ruta() + "puente.log");
        entorno.fija("FISCALVE32_INI", dir.ruta() + "FISCALVE32.ini");
        escribeArchivo(dir.ruta() + "FISCALVE32.ini", "[Sistema]\r\nPath=C:\\log_fiscalve\r\n");
        escribeArchivo(dir.ruta() + "tabla.txt", "");
    }

    // Binds the stand-in through the binding's ".dll" route.
    void enlaza(const std::string& dll = SUPLENTE64) {
        carga = cargarLibreria(dll);
        ASSERT_TRUE(carga.api) << carga.error;
        api = carga.api.get();
    }

    std::string registro() const { return leeArchivo(dir.ruta() + "registro.txt"); }
    std::string log() const { return leeArchivo(dir.ruta() + "puente.log"); }

    DirectorioTemporal dir;
    Entorno entorno;
    CargaLibreria carga;
    FiscalVE32* api = nullptr;
};

// Arguments of every kind, in the list's order, each of them distinct.
class Argumentos {
  public:
    explicit Argumentos(std::size_t funcion) : funcion_(funcion) {}

    const char* Texto() {
        ++n_;
        // The five bytes that Windows-1252 leaves undefined, the euro sign
        // and an accented letter; every third text null, every fifth empty.
        if (n_ % 3 == 0) {
            esperado_ += "\tN";
            return nullptr;
        }
        textos_.push_back(n_ % 5 == 0 ? std::string() : "\x81\x8D\x8F\x90\x9D \x80\xE9 " + std::to_string(funcion_));
        esperado_ += "\tT" + hex(textos_.back());
        return textos_.back().c_str();
    }
    int32_t Entero() {
        static const int32_t kValores[] = {INT32_MIN, -1, 0, INT32_MAX, 1234567};
        const int32_t v = kValores[n_++ % 5];
        esperado_ += "\tE" + std::to_string(v);
        return v;
    }
    char* Buffer(int32_t ancho) {
        ++n_;
        auto b = std::make_unique<std::string>(static_cast<std::size_t>(ancho) + 1, ' ');
        esperado_ += "\tB" + hex(*b);
        buffers_.push_back(std::move(b));
        return buffers_.back()->data();
    }
    int32_t* Estado() {
        ++n_;
        esperado_ += "\tS";
        estados_.push_back(std::make_unique<int32_t>(-77));
        return estados_.back().get();
    }

    std::string esperado_;
    std::deque<std::string> textos_;  // a deque keeps the earlier texts where they are
    std::vector<std::unique_ptr<std::string>> buffers_;
    std::vector<std::unique_ptr<int32_t>> estados_;

  private:
    std::size_t funcion_;
    int n_ = 0;
};

}  // namespace

TEST_F(Puente, EveryFunctionCrossesByteExactBothWays) {
    ASSERT_NO_FATAL_FAILURE(enlaza());
    // Answers of every byte but zero, the full n+1 bytes of each buffer.
    std::string tabla;
    for (std::size_t i = 0; i < puente::kCuantasFunciones; ++i) {
        const auto& f = puente::kFunciones[i];
        tabla += std::string(f.nombre) + "\t" + std::to_string(1000 + static_cast<int>(i)) + "\t6,-1," +
                 std::to_string(INT32_MAX) + "," + std::to_string(i) + "\t0";
        for (std::size_t p = 0; p < f.cuantos; ++p) {
            if (f.parametros[p].clase != puente::Clase::Buffer) continue;
            std::string respuesta;
            for (int32_t k = 0; k <= f.parametros[p].ancho; ++k) respuesta += static_cast<char>(1 + (k + p) % 255);
            tabla += "\t" + hex(respuesta);
        }
        tabla += "\n";
    }
    escribeArchivo(dir.ruta() + "tabla.txt", tabla);

    std::size_t i = 0;
#define PUENTE_ARGUMENTO(kind, name, ...) a.kind(__VA_ARGS__)
#define PUENTE_LLAMA(name, ...)                                                                \
    {                                                                                          \
        Argumentos a(i);                                                                       \
        /* A braced list is evaluated left to right: the arguments in the list's order. */     \
        auto valores = std::tuple{FISCALVE_EACH(PUENTE_ARGUMENTO, __VA_ARGS__)};               \
        const int32_t r = std::apply(api->name, valores);                                      \
        SCOPED_TRACE("FiscalVE_" #name);                                                       \
        EXPECT_EQ(r, 1000 + static_cast<int>(i));                                              \
        const auto& f = puente::kFunciones[i];                                                 \
        for (std::size_t p = 0, b = 0, e = 0; p < f.cuantos; ++p) {                            \
            if (f.parametros[p].clase == puente::Clase::Buffer) {                              \
                const std::string& buffer = *a.buffers_[b++];                                  \
                ASSERT_EQ(buffer.size(), static_cast<std::size_t>(f.parametros[p].ancho) + 1); \
                for (std::size_t k = 0; k < buffer.size(); ++k)                                \
                    ASSERT_EQ(buffer[k], static_cast<char>(1 + (k + p) % 255)) << k;           \
                EXPECT_EQ(buffer.c_str()[buffer.size()], '\0');                                \
            }                                                                                  \
            if (f.parametros[p].clase == puente::Clase::Estado) {                              \
                const int32_t esperado[] = {6, -1, INT32_MAX, static_cast<int32_t>(i)};        \
                EXPECT_EQ(*a.estados_[e], esperado[e]);                                        \
                ++e;                                                                           \
            }                                                                                  \
        }                                                                                      \
        lineas += "FiscalVE_" #name + a.esperado_ + "\n";                                      \
        ++i;                                                                                   \
    }
    std::string lineas;
    FISCALVE_FUNCTIONS(PUENTE_LLAMA)
#undef PUENTE_LLAMA
#undef PUENTE_ARGUMENTO
    EXPECT_EQ(i, 83u);
    EXPECT_EQ(registro(), lineas);
    // What the stand-in printed went to the log, not into the framing.
    EXPECT_NE(log().find("suplente: FiscalVE_VersionDll"), std::string::npos);
}

TEST_F(Puente, KillingTheWindowsHalfMidCallAnswersMinusSixAndTheNextCallStartsAnew) {
    ASSERT_NO_FATAL_FAILURE(enlaza());
    escribeArchivo(dir.ruta() + "tabla.txt", "FiscalVE_LecturaX\t1\t-\t60000\n");
    const std::vector<pid_t> antes = hijos();
    ASSERT_EQ(antes.size(), 1u);
    auto llamada = std::async(std::launch::async, [&] { return api->LecturaX(); });
    // The stand-in records a call before it answers it.
    for (int i = 0; i < 400 && registro().find("FiscalVE_LecturaX") == std::string::npos; ++i)
        std::this_thread::sleep_for(50ms);
    ASSERT_NE(registro().find("FiscalVE_LecturaX"), std::string::npos);
    ASSERT_EQ(::kill(antes[0], SIGKILL), 0);
    ASSERT_EQ(llamada.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(llamada.get(), -6);
    EXPECT_NE(log().find("FiscalVE_LecturaX: la parte Windows terminó durante la llamada"), std::string::npos) << log();

    char version[10] = "         ";
    EXPECT_EQ(api->VersionDll(version), 1);
    const std::vector<pid_t> despues = hijos();
    ASSERT_EQ(despues.size(), 1u);
    EXPECT_NE(despues[0], antes[0]);
}

TEST_F(Puente, AWindowsHalfThatDiedBetweenCallsNeverKillsTheCallerWithSigpipe) {
    ASSERT_NO_FATAL_FAILURE(enlaza());
    const std::vector<pid_t> antes = hijos();
    ASSERT_EQ(antes.size(), 1u);
    ASSERT_EQ(::kill(antes[0], SIGKILL), 0);
    // Dead, not yet reaped: its end of the pipe is closed.
    for (int i = 0; i < 200; ++i) {
        std::ifstream estado("/proc/" + std::to_string(antes[0]) + "/stat");
        std::string linea;
        std::getline(estado, linea);
        if (linea.find(") Z") != std::string::npos) break;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(api->LecturaX(), -6);
    // The write meets a pipe without a reader, most runs. Now and then Wine's
    // server still holds a copy of the dead half's end for a moment: the
    // write goes through and the answer's end is found closed instead. Both
    // are this call's -6 and a worded reason, and neither kills the caller.
    const std::string registro = log();
    EXPECT_TRUE(registro.find("FiscalVE_LecturaX: la parte Windows no recibe") != std::string::npos ||
                registro.find("FiscalVE_LecturaX: la parte Windows terminó durante la llamada") != std::string::npos)
        << registro;
    EXPECT_EQ(api->LecturaX(), 1) << log();
}

TEST_F(Puente, ACallThatHangsIsCutAtTheLimit) {
    entorno.fija("FISCALVE_PUENTE_LIMITE", "1.5");
    ASSERT_NO_FATAL_FAILURE(enlaza());
    escribeArchivo(dir.ruta() + "tabla.txt", "FiscalVE_ReduccionZ\t1\t-\t60000\n");
    auto llamada = std::async(std::launch::async, [&] { return api->ReduccionZ("010125", "1200"); });
    ASSERT_EQ(llamada.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(llamada.get(), -6);
    EXPECT_NE(log().find("FiscalVE_ReduccionZ: sin respuesta en 1.5 s; llamada cortada"), std::string::npos) << log();
    escribeArchivo(dir.ruta() + "tabla.txt", "");
    EXPECT_EQ(api->LecturaX(), 1);
}

TEST_F(Puente, StartErrorsNameWhatAUserCanMend) {
    const std::string texto = dir.ruta() + "texto.dll";
    escribeArchivo(texto, "no soy una librería\n");
    // Any case of ".dll" takes the bridge's route.
    const std::string mayusculas = dir.ruta() + "FISCALVE32.DLL";
    fs::copy_file(SUPLENTE64, mayusculas);
    // A program of 32 bits that no kernel here executes, as Wine's 32-bit
    // loader is on a kernel without 32-bit emulation.
    const std::string elf32 = dir.ruta() + "wine32";
    escribeArchivo(elf32, std::string("\x7f"
                                      "ELF\x01\x01\x01",
                                      7) +
                              std::string(57, '\0'));
    ::chmod(elf32.c_str(), 0755);
    struct Caso {
        std::string dll;
        const char* variable;  // a loader named by the caller
        std::string cargador;
        std::string mensaje;
    };
    const Caso casos[] = {
        {SUPLENTE64, "FISCALVE_PUENTE_WINE", "/no/existe/wine64",
         "No se encontró Wine (/no/existe/wine64): instale el paquete wine64"},
        {texto, nullptr, "", "El archivo " + texto + " no es una librería de Windows (DLL)."},
        {dir.ruta() + "falta.dll", nullptr, "", "No se encontró la librería " + dir.ruta() + "falta.dll."},
        // This machine's own case: no 32-bit Wine.
        {SUPLENTE32, nullptr, "", "La librería " + std::string(SUPLENTE32) + " es de 32 bits y "},
        {SUPLENTE32, "FISCALVE_PUENTE_WINE32", elf32,
         "La librería " + std::string(SUPLENTE32) +
             " es de 32 bits y el núcleo de este sistema no ejecuta programas de 32 bits"},
        {SUPLENTE64_INCOMPLETA, nullptr, "",
         "La librería " + std::string(SUPLENTE64_INCOMPLETA) + " no exporta la función FiscalVE_Sangria."},
        {mayusculas, nullptr, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dll + " " + c.cargador);
        Entorno e;
        if (c.variable) e.fija(c.variable, c.cargador);
        const CargaLibreria r = cargarLibreria(c.dll);
        if (c.mensaje.empty()) {
            ASSERT_TRUE(r.api) << r.error;
            EXPECT_EQ(r.api->dll, c.dll);
        } else {
            EXPECT_FALSE(r.api);
            EXPECT_EQ(r.error.substr(0, c.mensaje.size()), c.mensaje) << r.error;
        }
    }
}

// The DLL finds the INI beside the Windows half: each INI has a folder of
// its own in the prefix, with links to the half and to the INI, and the
// prefix's system directory is left alone.
TEST_F(Puente, EachIniHasAFolderInThePrefixWithTheWindowsHalfAndAnotherFileThereIsRefused) {
    ASSERT_NO_FATAL_FAILURE(enlaza());
    const fs::path prefijo = std::getenv("WINEPREFIX");
    std::vector<fs::path> suyas;
    for (const auto& e : fs::directory_iterator(prefijo / "drive_c/fiscalve-puente"))
        if (fs::is_symlink(e.path() / "FISCALVE32.ini") &&
            fs::read_symlink(e.path() / "FISCALVE32.ini") == fs::path(dir.ruta() + "FISCALVE32.ini"))
            suyas.push_back(e.path());
    ASSERT_EQ(suyas.size(), 1u);
    const fs::path carpeta = suyas[0];
    ASSERT_TRUE(fs::is_symlink(carpeta / "fiscalve-puente64.exe"));
    EXPECT_EQ(fs::read_symlink(carpeta / "fiscalve-puente64.exe"), fs::path(PROGRAMA64).lexically_normal());
    EXPECT_FALSE(fs::exists(fs::symlink_status(prefijo / "drive_c/windows/system32/FISCALVE32.ini")));

    fs::remove(carpeta / "FISCALVE32.ini");
    escribeArchivo((carpeta / "FISCALVE32.ini").string(), "[Sistema]\r\n");
    const CargaLibreria r = cargarLibreria(SUPLENTE64);
    fs::remove(carpeta / "FISCALVE32.ini");
    EXPECT_FALSE(r.api);
    EXPECT_EQ(r.error, "En el prefijo de Wine ya hay otro archivo " + (carpeta / "FISCALVE32.ini").string() +
                           ", que la librería de Windows leería en lugar de " + dir.ruta() +
                           "FISCALVE32.ini. Muévalo o bórrelo para que ambos lados usen el mismo FISCALVE32.ini.");
}

TEST_F(Puente, ForwardedCallsAreRecordedAsSessionLinesWithTheStatusThatFollows) {
    entorno.fija("FISCALVE_PUENTE_SESION", dir.ruta() + "dia.jsonl");
    ASSERT_NO_FATAL_FAILURE(enlaza());
    escribeArchivo(dir.ruta() + "tabla.txt",
                   "*\t1\t6,4,0,0\t0\nFiscalVE_NumeroCupon\t1\t6,4,0,0\t0\t" + hex("000042") + "\n");
    EXPECT_EQ(api->AbreComprobanteDeVentaEx(nullptr, "ACME", nullptr), 1);
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    EXPECT_EQ(api->RetornoImpresoraMFD(&ack, &st1, &st2, &st3), 1);
    char numero[8] = "       ";  // n+1 blanks
    EXPECT_EQ(api->NumeroCupon(numero), 1);
    EXPECT_STREQ(numero, "000042 ");
    const std::string dia = leeArchivo(dir.ruta() + "dia.jsonl");
    std::vector<std::string> lineas;
    std::istringstream s(dia);
    for (std::string l; std::getline(s, l);) lineas.push_back(l);
    // The status call is not a line of its own: each line carries its status.
    ASSERT_EQ(lineas.size(), 2u) << dia;
    EXPECT_NE(lineas[0].find("\"funcion\":\"FiscalVE_AbreComprobanteDeVentaEx\""), std::string::npos) << lineas[0];
    EXPECT_NE(lineas[0].find("\"st1\":4"), std::string::npos) << lineas[0];
    EXPECT_NE(lineas[1].find("\"funcion\":\"FiscalVE_NumeroCupon\""), std::string::npos) << lineas[1];
    EXPECT_NE(lineas[1].find(hex("000042 ")), std::string::npos) << lineas[1];
}

TEST_F(Puente, TheReturnFilesWindowsPathIsFoundInThePrefixWhateverItsCase) {
    ASSERT_NO_FATAL_FAILURE(enlaza());
    const std::string prefijo = std::getenv("WINEPREFIX");
    EXPECT_EQ(prefijoWine(), prefijo);
    fs::create_directories(prefijo + "/drive_c/Log_FiscalVE");
    EXPECT_EQ(DirectorioArchivosLibreria(), prefijo + "/dosdevices/c:/Log_FiscalVE/");
    fs::remove_all(prefijo + "/drive_c/Log_FiscalVE");
    // A directory not made yet keeps the name as written.
    EXPECT_EQ(rutaEnPrefijo(prefijo, "c:\\log_fiscalve\\Retorno.txt"),
              prefijo + "/dosdevices/c:/log_fiscalve/Retorno.txt");
    EXPECT_EQ(rutaEnPrefijo(prefijo, "\\tmp"), prefijo + "/dosdevices/z:/tmp");
    EXPECT_EQ(rutaEnPrefijo(prefijo, "\\\\servidor\\compartido"), "\\\\servidor\\compartido");
}

TEST_F(Puente, ATextTooLongForTheFramingIsRefusedBeforeItIsSentAndTheWindowsHalfKeepsRunning) {
    ASSERT_NO_FATAL_FAILURE(enlaza());
    const std::vector<pid_t> antes = hijos();
    ASSERT_EQ(antes.size(), 1u);
    struct Caso {
        std::size_t bytes;
        int32_t retorno;
    };
    // The bound itself crosses; a byte more, or a text far past the message's
    // own bound, is the library's "parameter not valid", and the call never
    // reaches the pipe.
    const Caso casos[] = {{puente::kMaxTexto, 1}, {puente::kMaxTexto + 1, -2}, {20u << 20, -2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bytes);
        escribeArchivo(dir.ruta() + "registro.txt", "");
        const std::string texto(c.bytes, 'A');
        EXPECT_EQ(api->InformeGerencial(texto.c_str()), c.retorno) << log();
        EXPECT_EQ(registro().find("FiscalVE_InformeGerencial") != std::string::npos, c.retorno == 1);
        if (c.retorno != 1) {
            EXPECT_NE(log().find("FiscalVE_InformeGerencial: el texto del parámetro 1 tiene " +
                                 std::to_string(c.bytes) + " bytes, más de los " + std::to_string(puente::kMaxTexto) +
                                 " que el puente lleva a la librería de Windows; llamada rechazada sin enviarla"),
                      std::string::npos)
                << log();
        }
        EXPECT_EQ(api->LecturaX(), 1) << log();
        EXPECT_EQ(hijos(), antes);
    }
    EXPECT_EQ(cuenta(log(), "parte Windows de 64 bits iniciada"), 1u) << log();
}

// Two programs, each with a FISCALVE32.ini of its own naming its printer,
// share one prefix; a stand-in records where the INI it finds points
// (tests/bridge/stand_in.cpp), as a printer's library prints where its INI
// points.
TEST_F(Puente, TwoProgramsWithIniFilesOfTheirOwnInOnePrefixEachKeepTheirPrinter) {
    std::vector<std::unique_ptr<Programa>> programas;
    for (const char* nombre : {"a", "b"}) {
        const std::string ini = dir.ruta() + nombre + "/FISCALVE32.ini";
        fs::create_directories(dir.ruta() + nombre);
        escribeArchivo(ini, "[Sistema]\r\nPath=C:\\log_fiscalve\r\n[Suplente]\r\nRegistro=" + dir.ruta() + nombre +
                                "/registro.txt\r\n");
        programas.push_back(std::make_unique<Programa>(std::vector<std::string>{
            "FISCALVE32_INI=" + ini, "FISCALVE_PUENTE_DLL=" + std::string(SUPLENTE64), "SUPLENTE_POR_INI=1"}));
        ASSERT_EQ(programas.back()->orden("abrir"), "0\t");
    }
    // Each program's calls, reloads of its configuration among them, while
    // the other's Windows half runs.
    const char* ordenes[] = {"X", "R", "X", "X", "R", "X"};
    for (const char* orden : ordenes)
        for (auto& p : programas) EXPECT_EQ(p->orden(orden), "1");
    programas.clear();
    for (const char* nombre : {"a", "b"}) {
        SCOPED_TRACE(nombre);
        const std::string suyo = leeArchivo(dir.ruta() + nombre + "/registro.txt");
        EXPECT_EQ(cuenta(suyo, "FiscalVE_LecturaX\n"), 4u) << suyo;
        EXPECT_EQ(cuenta(suyo, "FiscalVE_ReloadINIFile\n"), 2u) << suyo;
    }
    // No program reached the stand-in without its own INI.
    EXPECT_EQ(registro().find("FiscalVE_LecturaX"), std::string::npos) << registro();
}

// Programs that start at once, each for an INI the prefix has not seen, some
// INI files shared: every start makes or finds its folder in the prefix.
TEST_F(Puente, ManyProgramsStartingAtOnceForNewIniFilesAllStart) {
    constexpr int kProgramas = 24;
    constexpr int kIni = 6;
    std::vector<std::unique_ptr<Programa>> programas;
    for (int i = 0; i < kProgramas; ++i) {
        const std::string carpeta = dir.ruta() + "ini" + std::to_string(i % kIni);
        fs::create_directories(carpeta);
        escribeArchivo(carpeta + "/FISCALVE32.ini", "[Sistema]\r\nPath=C:\\log_fiscalve\r\n");
        programas.push_back(std::make_unique<Programa>(std::vector<std::string>{
            "FISCALVE32_INI=" + carpeta + "/FISCALVE32.ini", "FISCALVE_PUENTE_DLL=" + std::string(SUPLENTE64),
            "FISCALVE_PUENTE_ARRANQUE=600", "SUPLENTE_CALLADO=1"}));
    }
    std::vector<std::future<std::string>> respuestas;
    for (auto& p : programas) respuestas.push_back(std::async(std::launch::async, [&p] { return p->orden("abrir"); }));
    int listos = 0;
    for (auto& r : respuestas) {
        const std::string respuesta = r.get();
        EXPECT_EQ(respuesta, "0\t");
        listos += respuesta == "0\t" ? 1 : 0;
    }
    EXPECT_EQ(listos, kProgramas) << log();
    for (auto& p : programas) EXPECT_EQ(p->orden("X"), "1");
}

// A library that crashes ends its Windows half at once: no debugger, no
// dialog waiting for a click on a display, whatever the call's limit.
TEST_F(Puente, ACrashingLibraryAnswersMinusSixAtOnceAndLeavesNoDebuggerBehind) {
    entorno.fija("FISCALVE_PUENTE_LIMITE", "600");
    ASSERT_NO_FATAL_FAILURE(enlaza());
    escribeArchivo(dir.ruta() + "tabla.txt", "FiscalVE_LecturaX\tchoque\t-\t0\n");
    const auto inicio = std::chrono::steady_clock::now();
    auto llamada = std::async(std::launch::async, [&] { return api->LecturaX(); });
    const bool lista = llamada.wait_for(60s) == std::future_status::ready;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
    std::printf("respuesta al choque en %lld ms%s\n", static_cast<long long>(ms.count()),
                std::getenv("DISPLAY") != nullptr ? ", con pantalla" : "");
    const std::vector<pid_t> quedan = depuradores(std::getenv("WINEPREFIX"));
    // Let a waiting call go, so that the test ends.
    for (pid_t p : quedan) ::kill(p, SIGKILL);
    if (!lista)
        for (pid_t p : hijos()) ::kill(p, SIGKILL);
    ASSERT_TRUE(lista) << "the call waited for its limit";
    EXPECT_EQ(llamada.get(), -6);
    EXPECT_TRUE(quedan.empty()) << quedan.size() << " winedbg";
    // The Windows half's own filter ended it, and said so.
    EXPECT_NE(log().find("fiscalve-puente: fallo 0xc0000005 en la librería"), std::string::npos) << log();
    EXPECT_NE(log().find("FiscalVE_LecturaX: la parte Windows terminó durante la llamada"), std::string::npos) << log();
    escribeArchivo(dir.ruta() + "tabla.txt", "");
    EXPECT_EQ(api->LecturaX(), 1) << log();
}

// The status that the recording adds is asked within the call's own limit:
// a recorded call never takes longer than one that is not.
TEST_F(Puente, TheStatusCallOfARecordingKeepsWithinTheCallsLimit) {
    entorno.fija("FISCALVE_PUENTE_SESION", dir.ruta() + "dia.jsonl");
    entorno.fija("FISCALVE_PUENTE_LIMITE", "4");
    ASSERT_NO_FATAL_FAILURE(enlaza());
    // Each alone well within the limit, both together well past it.
    escribeArchivo(dir.ruta() + "tabla.txt",
                   "FiscalVE_LecturaX\t1\t-\t2500\nFiscalVE_RetornoImpresoraMFD\t1\t6,4,0,0\t2500\n");
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(api->LecturaX(), 1) << log();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
    std::printf("llamada grabada en %lld ms, límite 4 s\n", static_cast<long long>(ms.count()));
    const std::string dia = leeArchivo(dir.ruta() + "dia.jsonl");
    EXPECT_NE(dia.find("\"funcion\":\"FiscalVE_LecturaX\""), std::string::npos) << dia;
    EXPECT_NE(dia.find("\"estado\":null"), std::string::npos) << dia;
    EXPECT_NE(log().find("FiscalVE_RetornoImpresoraMFD (estado de FiscalVE_LecturaX para la grabación): sin "
                         "respuesta dentro del límite de 4 s de la llamada"),
              std::string::npos)
        << log();
    escribeArchivo(dir.ruta() + "tabla.txt", "");
    EXPECT_EQ(api->LecturaX(), 1) << log();
}

TEST_F(Puente, ADllWhosePathWindows1252CannotSpellLoadsWhateverTheLocale) {
    const std::string carpeta = dir.ruta() +
                                "\xC3\xB1"
                                "and\xC3\xBA \xE6\x97\xA5\xE6\x9C\xAC";
    fs::create_directories(carpeta);
    fs::copy_file(SUPLENTE64, carpeta + "/plain.dll");
    // A program started by a service often runs in the C locale.
    const std::vector<std::pair<const char*, const char*>> locales = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C"}};
    for (const auto& [variable, valor] : locales) {
        SCOPED_TRACE(std::string(variable) + "=" + valor);
        Entorno e;
        e.quita("LC_ALL");
        e.quita("LC_CTYPE");
        e.fija(variable, valor);
        const CargaLibreria r = cargarLibreria(carpeta + "/plain.dll");
        ASSERT_TRUE(r.api) << r.error;
        char version[10] = "         ";
        EXPECT_EQ(r.api->VersionDll(version), 1);
    }
}

TEST_F(Puente, APrefixThatWineCannotUseIsRefusedBeforeAnythingIsMadeInIt) {
    // Wine takes no relative prefix: nothing may be made under the working
    // directory before it says so.
    const fs::path antes = fs::current_path();
    fs::current_path(dir.ruta());
    std::string error;
    {
        Entorno e;
        e.fija("WINEPREFIX", "relativo/w");
        error = cargarLibreria(SUPLENTE64).error;
    }
    fs::current_path(antes);
    EXPECT_EQ(error,
              "El prefijo de Wine relativo/w no es una ruta absoluta, y Wine solo acepta rutas absolutas: "
              "nómbrelo desde la raíz (/) en WINEPREFIX o en la clave Prefijo de la sección Puente.");
    EXPECT_FALSE(fs::exists(dir.ruta() + "relativo"));

    // Another user's prefix: Wine refuses it too. The root user makes one;
    // anyone else has the root directory, which is root's.
    std::string ajeno = "/";
    if (::geteuid() == 0) {
        ajeno = dir.ruta() + "ajeno";
        fs::create_directories(ajeno);
        ASSERT_EQ(::chown(ajeno.c_str(), 65534, 65534), 0);
    }
    struct stat st {};
    ASSERT_EQ(::stat(ajeno.c_str(), &st), 0);
    {
        Entorno e;
        e.fija("WINEPREFIX", ajeno);
        error = cargarLibreria(SUPLENTE64).error;
    }
    EXPECT_EQ(error, "El prefijo de Wine " + ajeno + " es de otro usuario (" + std::to_string(st.st_uid) +
                         "), y Wine solo usa un prefijo propio: use uno suyo en WINEPREFIX o en la clave "
                         "Prefijo de la sección Puente.");
}

// A prefix of the user's own where the bridge may not write. The root user
// is let write anywhere, so the program runs as another user, for whom the
// prefix is its own and its drive C: is root's and closed; from copies in
// the test's directory, as the build tree may be closed to that user.
TEST_F(Puente, APrefixWhereTheBridgeMayNotWriteIsAPermissionProblem) {
    const std::string prefijo = dir.ruta() + "prefijo";
    fs::create_directories(prefijo + "/drive_c");
    std::string dll = SUPLENTE64;
    std::vector<std::string> variables = {"WINEPREFIX=" + prefijo, "HOME=" + prefijo, "XDG_DATA_HOME=" + prefijo,
                                          "FISCALVE_PUENTE_REGISTRO=" + prefijo + "/puente.log"};
    std::vector<std::string> argumentos = {PROGRAMA_PUENTE};
    if (::geteuid() == 0) {
        const std::string bin = dir.ruta() + "bin/";
        fs::create_directories(bin + "fiscalve-puente");
        fs::copy_file(PROGRAMA_PUENTE, bin + "puente_programa");
        fs::copy_file(fs::path(PROGRAMA64).parent_path().parent_path() / "libfiscalve-puente.so.1",
                      bin + "libfiscalve-puente.so.1");
        fs::copy_file(PROGRAMA64, bin + "fiscalve-puente/fiscalve-puente64.exe");
        dll = bin + "FiscalVE32.dll";
        fs::copy_file(SUPLENTE64, dll);
        variables.push_back("LD_LIBRARY_PATH=" + bin);
        ASSERT_EQ(::chmod(dir.ruta().c_str(), 0755), 0);
        ASSERT_EQ(::chown(prefijo.c_str(), 65534, 65534), 0);
        argumentos = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", bin + "puente_programa"};
        ASSERT_TRUE(fs::exists(argumentos[0]));
    } else {
        ASSERT_EQ(::chmod((prefijo + "/drive_c").c_str(), 0555), 0);
    }
    variables.push_back("FISCALVE_PUENTE_DLL=" + dll);
    Programa p(variables, argumentos);
    const std::string r = p.orden("abrir");
    EXPECT_EQ(r.substr(0, r.find(" (")),
              "1\tNo se puede escribir en el prefijo de Wine " + prefijo + ": permiso denegado");
    EXPECT_NE(r.find(prefijo + "/drive_c"), std::string::npos) << r;
}

TEST_F(Puente, AStartThatTakesTooLongIsToldInTheLog) {
    entorno.fija("FISCALVE_PUENTE_ARRANQUE", "0.001");
    const CargaLibreria r = cargarLibreria(SUPLENTE64);
    ASSERT_FALSE(r.api);
    const std::string comienzo = "La parte Windows del puente no respondió en 0.001 s al iniciar";
    EXPECT_EQ(r.error.substr(0, comienzo.size()), comienzo) << r.error;
    EXPECT_NE(r.error.find("vea " + dir.ruta() + "puente.log"), std::string::npos) << r.error;
    EXPECT_NE(log().find(r.error), std::string::npos) << log();
}

TEST(PuenteImagen, BothWindowsHalvesCarryTheFramingOfTheLinuxHalf) {
    const std::string marca = puente::kMarcaHuella.data();
    for (const char* programa : {PROGRAMA32, PROGRAMA64}) {
        SCOPED_TRACE(programa);
        const std::string imagen = leeArchivo(programa);
        const auto en = imagen.find("FISCALVE-PUENTE-TRAMA ");
        ASSERT_NE(en, std::string::npos);
        EXPECT_EQ(imagen.substr(en, marca.size() + 1), marca + '\0');
    }
}
