// FiscalVE32.dll under Wine, beside the Linux library it is built from: a
// point-of-sale program's business day gives the same answers, paper, status
// file, return file, audit-roll files and fiscal memory on both; a point of
// sale killed at random instants leaves no half receipt and a paper in step
// with the roll; the Windows half of the system layer holds.
//
// The programs run under the Wine prefix of the test run (the fixture
// prefijo_wine), with no display, and both systems in the same time zone
// (TZ in the POSIX form that both read). Windows programs get Windows paths:
// Wine's drive Z: is the root of this file system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/temp_dir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Venezuela's time, as POSIX writes it: glibc, Wine and msvcrt all read it,
// with no time zone database.
constexpr const char* kZona = "VET4";

std::string prefijo() {
    return PREFIJO_WINE;
}

// A path of this file system as a Windows program under Wine names it.
std::string rutaWindows(std::string ruta) {
    for (char& c : ruta)
        if (c == '/') c = '\\';
    return "Z:" + ruta;
}

// This process's environment without what would reach a program by chance,
// plus `propias`.
std::vector<std::string> entorno(const std::vector<std::string>& propias) {
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string_view v = *e;
        if (v.starts_with("DISPLAY=") || v.starts_with("TZ=") || v.starts_with("FISCALVE32_INI=") ||
            v.starts_with("WINE"))
            continue;
        variables.emplace_back(v);
    }
    variables.insert(variables.end(), propias.begin(), propias.end());
    return variables;
}

std::vector<std::string> entornoWine(const std::string& ini) {
    return entorno({"WINEPREFIX=" + prefijo(), "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=",
                    std::string("TZ=") + kZona, "FISCALVE32_INI=" + rutaWindows(ini)});
}

// Starts a program with its standard output into `salida` and its errors
// into `salida`.err (nowhere when empty): never into the test's own output,
// which a Wine server the program started would hold open for the test
// runner to wait on. -1 when it cannot be started.
pid_t lanza(const std::vector<std::string>& argumentos, const std::vector<std::string>& variables,
            const std::string& salida = "") {
    std::vector<char*> argv, envp;
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& v : variables) envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    const std::string errores = salida.empty() ? "/dev/null" : salida + ".err";
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1, salida.empty() ? "/dev/null" : salida.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&acciones, 2, errores.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    const int r = ::posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    return r == 0 ? pid : -1;
}

// Its exit status; a program that does not end within `limite` is killed (-1).
int espera(pid_t pid, std::chrono::seconds limite = 120s) {
    if (pid <= 0) return -1;
    const auto fin = std::chrono::steady_clock::now() + limite;
    int estado = 0;
    while (::waitpid(pid, &estado, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= fin) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &estado, 0);
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

int ejecuta(const std::vector<std::string>& argumentos, const std::vector<std::string>& variables,
            const std::string& salida = "") {
    return espera(lanza(argumentos, variables, salida));
}

// What two runs of one day cannot share: the minutes and seconds (each ran
// at its own instant; the day and the hour are the same, both printers'
// clocks set to noon of one day in one time zone), and the download's
// checksum, which covers them.
std::string sinMinutos(const std::string& texto) {
    static const std::regex hora(R"((\d\d):\d\d:\d\d)");
    static const std::regex suma(R"(FIN (\d+) [0-9a-f]{8})");
    return std::regex_replace(std::regex_replace(texto, hora, "$1:mm:ss"), suma, "FIN $1 ********");
}

std::string sinRetornoDeCarro(std::string texto) {
    std::erase(texto, '\r');
    return texto;
}

// Seconds from now to noon of today in kZona: the printers' clock offset.
int64_t hastaElMediodia() {
    VariableEntorno zona("TZ", kZona);
    ::tzset();
    const std::time_t ahora = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&ahora, &tm);
    tm.tm_hour = 12, tm.tm_min = 0, tm.tm_sec = 0, tm.tm_isdst = -1;
    const int64_t desfase = std::mktime(&tm) - ahora;
    return desfase;
}

// Every table of a printer's memory, its schema and its rows in order, as
// text: the fiscal memory, the audit roll, the documents, the counters.
std::string volcado(const std::string& db) {
    sqlite3* c = nullptr;
    std::string texto;
    if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(c);
        return "(no se abre " + db + ")";
    }
    std::vector<std::string> tablas;
    sqlite3_exec(
        c, "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name",
        [](void* t, int, char** v, char**) {
            static_cast<std::vector<std::string>*>(t)->push_back(v[0]);
            return 0;
        },
        &tablas, nullptr);
    for (const std::string& tabla : tablas) {
        texto += "== " + tabla + "\n";
        sqlite3_exec(
            c, ("SELECT * FROM \"" + tabla + "\" ORDER BY rowid").c_str(),
            [](void* t, int n, char** v, char**) {
                auto& s = *static_cast<std::string*>(t);
                for (int i = 0; i < n; ++i) s += std::string(i ? "|" : "") + (v[i] ? v[i] : "NULL");
                s += "\n";
                return 0;
            },
            &texto, nullptr);
    }
    sqlite3_close(c);
    return texto;
}

std::string valorSql(const std::string& db, const std::string& sentencia) {
    sqlite3* c = nullptr;
    std::string valor = "(sin valor)";
    if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(c, 5000);
        sqlite3_exec(
            c, sentencia.c_str(),
            [](void* t, int, char** v, char**) {
                *static_cast<std::string*>(t) = v[0] ? v[0] : "NULL";
                return 0;
            },
            &valor, nullptr);
    }
    sqlite3_close(c);
    return valor;
}

class WindowsDll : public ::testing::Test {
  protected:
    DirectorioTemporal temporal_;

    void SetUp() override {
        ASSERT_FALSE(prefijo().empty()) << "no Wine prefix: the fixture prefijo_wine makes it";
        ASSERT_TRUE(std::filesystem::exists(DIA_WINDOWS)) << DIA_WINDOWS;
    }

    // A printer of its own under `nombre`/, with FISCALVE32.ini beside its
    // directory; Windows names its files the Windows way, in CRLF lines.
    std::string impresora(const std::string& nombre, bool windows, const std::string& emulador = "") {
        const std::string base = temporal_.ruta() + nombre + "/";
        std::filesystem::create_directories(base + "impresora");
        const std::string fin = windows ? "\r\n" : "\n";
        const std::string directorio = windows ? rutaWindows(base + "impresora/") : base + "impresora/";
        escribirArchivo(base + "FISCALVE32.ini", "[Sistema]" + fin + "Path=" + directorio + fin + "Log=1" + fin +
                                                     "EmulMFD=1" + fin + "[Emulador]" + fin + emulador);
        return base;
    }
};

// The same C program's day on both libraries: every answer, then every file.
TEST_F(WindowsDll, UnDiaComercialDaLoMismoQueEnLinux) {
    const std::string reloj = "DesfaseReloj=" + std::to_string(hastaElMediodia()) + "\r\n";
    const std::string deLinux = impresora("linux", false, reloj);
    const std::string deWindows = impresora("windows", true, reloj);

    ASSERT_EQ(
        ejecuta({DIA_LINUX}, entorno({std::string("TZ=") + kZona, "FISCALVE32_INI=" + deLinux + "FISCALVE32.ini"}),
                deLinux + "dia.txt"),
        0)
        << leerArchivo(deLinux + "dia.txt").value_or("");
    ASSERT_EQ(ejecuta({WINE, DIA_WINDOWS}, entornoWine(deWindows + "FISCALVE32.ini"), deWindows + "dia.txt"), 0)
        << leerArchivo(deWindows + "dia.txt").value_or("");

    // A Windows console program's lines end in CR LF.
    const std::string respuestas = leerArchivo(deLinux + "dia.txt").value_or("");
    EXPECT_GT(std::count(respuestas.begin(), respuestas.end(), '\n'), 40);
    EXPECT_EQ(sinRetornoDeCarro(leerArchivo(deWindows + "dia.txt").value_or("")), respuestas);

    for (const char* archivo : {"Papel.txt", "Status.txt", "Retorno.txt", "rollo.mfd", "rollo.txt"}) {
        SCOPED_TRACE(archivo);
        const std::optional<std::string> enLinux = leerArchivo(deLinux + "impresora/" + archivo);
        ASSERT_TRUE(enLinux);
        EXPECT_EQ(sinMinutos(leerArchivo(deWindows + "impresora/" + archivo).value_or("(falta)")),
                  sinMinutos(*enLinux));
    }
    const std::string memoria = volcado(deLinux + "impresora/FISCALVE32.db");
    EXPECT_NE(memoria.find("== memoria_fiscal\n1|"), std::string::npos);
    EXPECT_EQ(sinMinutos(volcado(deWindows + "impresora/FISCALVE32.db")), sinMinutos(memoria));
}

// Killed while it sells, or while it closes its days, at random instants:
// after every kill the memory tells one story, and once a new process opens
// the printer its paper is its roll.
TEST_F(WindowsDll, MatarAlPuntoDeVentaEnCualquierInstante) {
    const std::string base = impresora("matar", true);
    const std::string db = base + "impresora/FISCALVE32.db";
    const std::vector<std::string> variables = entornoWine(base + "FISCALVE32.ini");
    const std::string abre = rutaWindows(base + "impresora");
    const std::string salida = base + "punto_de_venta.txt";
    auto errores = [&] { return leerArchivo(salida + ".err").value_or(""); };
    ASSERT_EQ(ejecuta({WINE, PUNTO_DE_VENTA, "abre", abre}, variables, salida), 0) << errores();

    auto compruebaMemoria = [&] {
        EXPECT_EQ(valorSql(db, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(
            valorSql(db, "SELECT gran_total FROM contadores"),
            valorSql(db, "SELECT COALESCE(SUM(total), 0) FROM documento WHERE tipo = 'factura' AND cerrado != ''"));
        EXPECT_EQ(valorSql(db,
                           "SELECT count(*) FROM documento d WHERE d.cerrado != '' AND d.total + d.cambio != "
                           "(SELECT SUM(monto) FROM pago p WHERE p.documento = d.id)"),
                  "0");
        EXPECT_EQ(valorSql(db,
                           "SELECT count(*) FROM documento d WHERE d.cerrado != '' AND NOT EXISTS "
                           "(SELECT 1 FROM cinta c WHERE c.coo = d.coo AND c.texto LIKE 'MH %')"),
                  "0");
        EXPECT_EQ(valorSql(db, "SELECT count(*) FROM documento WHERE estado = 'abierto'"),
                  valorSql(db, "SELECT count(*) FROM contadores WHERE documento_abierto IS NOT NULL"));
    };

    std::mt19937 azar(20240305);
    std::uniform_int_distribution<int> instante(0, 250);
    const auto inicio = std::chrono::steady_clock::now();
    int muertes = 0;
    while (muertes < 12 && std::chrono::steady_clock::now() - inicio < 90s) {
        const std::string listo = base + "listo-" + std::to_string(muertes);
        const pid_t hijo =
            lanza({WINE, PUNTO_DE_VENTA, muertes % 2 == 0 ? "vende" : "dias", rutaWindows(listo)}, variables);
        ASSERT_GT(hijo, 0);
        // At work, not starting: once its first receipt went through.
        bool trabajando = false;
        for (int i = 0; i < 3000 && !trabajando; ++i) {
            trabajando = std::filesystem::exists(listo);
            int estado = 0;
            if (!trabajando && ::waitpid(hijo, &estado, WNOHANG) == hijo)
                FAIL() << "the point of sale ended by itself: " << estado;
            std::this_thread::sleep_for(20ms);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(instante(azar)));
        ::kill(hijo, SIGKILL);
        ::waitpid(hijo, nullptr, 0);
        ASSERT_TRUE(trabajando) << "the point of sale never sold its first receipt";
        ++muertes;
        compruebaMemoria();
        EXPECT_EQ(ejecuta({WINE, PUNTO_DE_VENTA, "abre", abre}, variables, salida), 0)
            << "paper after kill " << muertes << ": " << errores();
        if (HasFailure()) break;
    }
    // After all that, a whole receipt still goes through.
    const std::string antes = valorSql(db, "SELECT gran_total FROM contadores");
    ASSERT_EQ(ejecuta({WINE, PUNTO_DE_VENTA, "uno", "-"}, variables, salida), 0) << errores();
    EXPECT_EQ(std::stoll(valorSql(db, "SELECT gran_total FROM contadores")), std::stoll(antes) + 600);
    compruebaMemoria();
    EXPECT_EQ(ejecuta({WINE, PUNTO_DE_VENTA, "abre", abre}, variables, salida), 0) << errores();
    RecordProperty("muertes", muertes);
    RecordProperty("recibos_cerrados", valorSql(db, "SELECT count(*) FROM documento WHERE cerrado != ''"));
}

TEST_F(WindowsDll, LaCapaDelSistemaEnWindows) {
    const std::string directorio = temporal_.ruta() + "sistema";
    std::filesystem::create_directories(directorio);
    const std::string salida = temporal_.ruta() + "sistema.txt";
    EXPECT_EQ(
        ejecuta({WINE, PRUEBA_SISTEMA, rutaWindows(directorio)}, entornoWine(temporal_.ruta() + "no.ini"), salida), 0)
        << leerArchivo(salida).value_or("");
}

}  // namespace
