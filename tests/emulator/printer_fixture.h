// A fresh emulated printer per test: its own configuration file, found through
// XDG_CONFIG_HOME as on any Linux desktop, and its own printer directory, both
// in a scratch directory removed afterwards. Also the small tools the tests of
// the C API share: buffers with canaries, the status of the last call, files.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "library/FiscalVE32.h"
#include "tests/common/temp_dir.h"
#include "tests/emulator/sample_receipt.h"

extern char** environ;

namespace prueba {

using ::DirectorioTemporal;

inline std::string leeArchivo(const std::string& ruta) {
    return leerArchivo(ruta).value_or("");
}

inline std::vector<std::string> lineasDe(const std::string& texto) {
    std::vector<std::string> lineas;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos) fin = texto.size();
        lineas.push_back(texto.substr(inicio, fin - inicio));
        inicio = fin + 1;
    }
    return lineas;
}

// An output buffer as the console makes it: n+1 blanks and a zero byte,
// followed here by canary bytes that the library must never reach.
class Buffer {
  public:
    explicit Buffer(std::size_t n) : n_(n), datos_(n + 2 + kCanarios, kCanario) {
        std::memset(datos_.data(), ' ', n + 1);
        datos_[n + 1] = '\0';
    }
    char* data() { return datos_.data(); }
    // The library wrote an answer and ended it within the n+1 bytes.
    bool terminado() const { return ::memchr(datos_.data(), '\0', n_ + 1) != nullptr; }
    // The answer up to its zero byte.
    std::string texto() const { return std::string(datos_.data(), ::strnlen(datos_.data(), n_ + 1)); }
    // Nothing written past the n+1 bytes the library may write.
    bool intacto() const {
        if (datos_[n_ + 1] != '\0') return false;
        for (std::size_t i = n_ + 2; i < datos_.size(); ++i)
            if (datos_[i] != kCanario) return false;
        return true;
    }

  private:
    static constexpr std::size_t kCanarios = 16;
    static constexpr char kCanario = '\x5A';
    std::size_t n_;
    std::vector<char> datos_;
};

// The helper program (helper_main.cpp) as another point of sale: `que` and
// its argument; -1 when it cannot be started.
inline pid_t lanza(const std::string& argumento, const char* que = "recibos") {
    const char* argv[] = {EMULADOR_AYUDANTE, que, argumento.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, EMULADOR_AYUDANTE, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    return pid;
}

inline int espera(pid_t pid) {
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    return estado;
}

// The helper program taking turns with the test through files in a
// directory of its own: it writes "listo-N" when it is ready for turn N and
// goes on when the test writes "sigue-N".
class Turnos {
  public:
    Turnos(std::string directorio, const char* que) : directorio_(std::move(directorio)) {
        std::filesystem::create_directories(directorio_);
        pid_ = lanza(directorio_, que);
    }
    ~Turnos() {
        if (pid_ > 0 && !terminado_) {
            ::kill(pid_, SIGKILL);
            espera(pid_);
        }
    }
    Turnos(const Turnos&) = delete;
    Turnos& operator=(const Turnos&) = delete;

    // Whether the helper came to turn n: a minute at most, and not if it
    // ended before.
    bool listo(int n) {
        const std::string listo = directorio_ + "listo-" + std::to_string(n);
        for (int i = 0; i < 12000 && pid_ > 0 && !terminado_; ++i) {
            if (std::filesystem::exists(listo)) return true;
            if (::waitpid(pid_, &estado_, WNOHANG) == pid_) terminado_ = true;
            ::usleep(5000);
        }
        return false;
    }
    void sigue(int n) { escribirArchivo(directorio_ + "sigue-" + std::to_string(n), "1"); }
    // Its exit status: 0 when it saw what it had to.
    int fin() {
        if (pid_ <= 0) return -1;
        if (!terminado_) estado_ = espera(pid_);
        terminado_ = true;
        return WIFEXITED(estado_) ? WEXITSTATUS(estado_) : -1;
    }

  private:
    std::string directorio_;
    pid_t pid_ = -1;
    bool terminado_ = false;
    int estado_ = 0;
};

// Sets or unsets an environment variable for one scope.
class VariableEntorno {
  public:
    VariableEntorno(const char* nombre, const char* valor) : nombre_(nombre) {
        if (const char* antes = std::getenv(nombre)) antes_ = antes;
        valor ? ::setenv(nombre, valor, 1) : ::unsetenv(nombre);
    }
    ~VariableEntorno() { antes_ ? ::setenv(nombre_.c_str(), antes_->c_str(), 1) : ::unsetenv(nombre_.c_str()); }
    VariableEntorno(const VariableEntorno&) = delete;
    VariableEntorno& operator=(const VariableEntorno&) = delete;

  private:
    std::string nombre_;
    std::optional<std::string> antes_;
};

// The test's printer: FISCALVE32.ini in $XDG_CONFIG_HOME/fiscalve32, the
// printer's files in its own directory "impresora/".
class ImpresoraDePrueba : public ::testing::Test {
  protected:
    DirectorioTemporal temporal_;
    VariableEntorno xdg_{"XDG_CONFIG_HOME", (temporal_.ruta() + "config").c_str()};
    VariableEntorno windir_{"WINDIR", nullptr};

    std::string rutaIni() const { return temporal_.ruta() + "config/fiscalve32/FISCALVE32.ini"; }
    std::string directorio() const { return temporal_.ruta() + "impresora/"; }
    std::string archivo(const char* nombre) const { return directorio() + nombre; }

    std::string textoIni(const std::string& emulador, const std::string& sistema) const {
        return "[Sistema]\nPath=" + directorio() + "\nLog=1\nEmulMFD=1\n" + sistema + "\n[Emulador]\n" + emulador +
               "\n";
    }

    // Writes the configuration, with `emulador` as the body of section
    // "Emulador", and has the library read it again.
    int32_t configura(const std::string& emulador = "", const std::string& sistema = "") {
        std::filesystem::create_directories(directorio());
        escribirArchivo(rutaIni(), textoIni(emulador, sistema));
        return FiscalVE_ReloadINIFile();
    }

    // Replaces the configuration as the INI layer does, by a rename, and
    // leaves it to the library to notice.
    void cambiaIni(const std::string& emulador, const std::string& sistema = "") {
        escribirArchivo(rutaIni() + ".nuevo", textoIni(emulador, sistema));
        std::filesystem::rename(rutaIni() + ".nuevo", rutaIni());
    }

    // Moves the printer's clock to noon, `dias` days from today by the
    // computer's clock, so that tests of days never depend on the hour they
    // run at.
    int32_t relojAlMediodia(int dias, const std::string& emulador = "") { return relojA(dias, "12:00:00", emulador); }
    // The same at another time of day, "hh:mm:ss".
    int32_t relojA(int dias, const std::string& hora, const std::string& emulador = "") {
        const std::time_t ahora = std::time(nullptr);
        std::tm tm{};
        ::localtime_r(&ahora, &tm);
        tm.tm_hour = std::stoi(hora.substr(0, 2)), tm.tm_min = std::stoi(hora.substr(3, 2));
        tm.tm_sec = std::stoi(hora.substr(6, 2)), tm.tm_mday += dias, tm.tm_isdst = -1;
        return configura("DesfaseReloj=" + std::to_string(std::mktime(&tm) - ahora) + "\n" + emulador);
    }
    // The date `dias` days from today by the computer's clock, "dd/mm/aaaa".
    static std::string fechaDentroDe(int dias) {
        const std::time_t ahora = std::time(nullptr);
        std::tm tm{};
        ::localtime_r(&ahora, &tm);
        tm.tm_hour = 12, tm.tm_mday += dias, tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        ::localtime_r(&t, &tm);
        char texto[16];
        std::strftime(texto, sizeof texto, "%d/%m/%Y", &tm);
        return texto;
    }

    // The printer's date as the console's Spanish short date, "dd/mm/aaaa".
    std::string fechaImpresora() {
        Buffer fecha(6), hora(6);
        EXPECT_EQ(FiscalVE_FechaHoraImpresora(fecha.data(), hora.data()), 1);
        const std::string f = fecha.texto();
        return f.substr(0, 2) + "/" + f.substr(2, 2) + "/20" + f.substr(4, 2);
    }

    // A printer that has never been used, in place of the test's printer.
    void nuevaImpresora() {
        std::filesystem::remove_all(directorio());
        ASSERT_EQ(configura(), 1);
    }

    void SetUp() override {
        ASSERT_EQ(configura(), 1);
        ASSERT_EQ(FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1"), 1);
    }

    // A query of one buffer of width n, checked for its bounds.
    template <typename F>
    std::string consulta(F funcion, std::size_t n) {
        Buffer b(n);
        EXPECT_EQ(funcion(b.data()), 1);
        EXPECT_TRUE(b.intacto());
        EXPECT_TRUE(b.terminado());
        return b.texto();
    }

    // Runs a statement on the printer's database from the outside.
    int sql(const std::string& sentencia, std::string* primerValor = nullptr) {
        sqlite3* db = nullptr;
        int r = sqlite3_open((directorio() + "FISCALVE32.db").c_str(), &db);
        if (r == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            sqlite3_stmt* s = nullptr;
            r = sqlite3_prepare_v2(db, sentencia.c_str(), -1, &s, nullptr);
            if (r == SQLITE_OK) {
                r = sqlite3_step(s);
                if (r == SQLITE_ROW && primerValor) {
                    const unsigned char* t = sqlite3_column_text(s, 0);
                    *primerValor = t ? reinterpret_cast<const char*>(t) : "";
                }
                if (r == SQLITE_ROW || r == SQLITE_DONE) r = SQLITE_OK;
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return r;
    }
    std::string valorSql(const std::string& sentencia) {
        std::string valor;
        EXPECT_EQ(sql(sentencia, &valor), SQLITE_OK) << sentencia;
        return valor;
    }

    // The printed lines of the audit roll, in order, as its download gives
    // them (Windows-1252, like the paper).
    std::vector<std::string> lineasDeLaCinta() {
        const std::string ruta = archivo("cinta-de-prueba.mfd");
        const int32_t r = FiscalVE_DownloadMFD(ruta.c_str(), "0", nullptr, nullptr, "1");
        if (r == -28) return {};
        EXPECT_EQ(r, 1) << "descarga del rollo";
        std::vector<std::string> lineas;
        for (const std::string& l : lineasDe(leeArchivo(ruta))) {
            if (!l.starts_with("L\t")) continue;
            std::size_t texto = 0;
            for (int campo = 0; campo < 4; ++campo) texto = l.find('\t', texto) + 1;
            lineas.push_back(l.substr(texto));
        }
        return lineas;
    }

    // "Papel.txt" is the audit roll's printed lines, in order, each ended.
    ::testing::AssertionResult papelIgualALaCinta() {
        const std::vector<std::string> cinta = lineasDeLaCinta();
        const std::string texto = leeArchivo(archivo("Papel.txt"));
        if (!texto.empty() && texto.back() != '\n') return ::testing::AssertionFailure() << "a cut last line";
        const std::vector<std::string> papel = lineasDe(texto);
        for (std::size_t i = 0; i < std::max(papel.size(), cinta.size()); ++i)
            if (i >= papel.size() || i >= cinta.size() || papel[i] != cinta[i])
                return ::testing::AssertionFailure()
                       << "line " << i + 1 << ": paper \"" << (i < papel.size() ? papel[i] : "(none)") << "\", roll \""
                       << (i < cinta.size() ? cinta[i] : "(none)") << "\" (" << papel.size() << " lines on paper, "
                       << cinta.size() << " on the roll)";
        return ::testing::AssertionSuccess();
    }
};

// One command against a printer brought to a state first: what it answers,
// with which acknowledgement and ST3.
struct Caso {
    const char* nombre;
    std::function<bool()> prepara;
    std::function<int32_t()> llama;
    int32_t retorno;
    int32_t ack;
    int32_t st3;
};

class CasosDeImpresora : public ImpresoraDePrueba {
  protected:
    void corre(const std::vector<Caso>& casos) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            nuevaImpresora();
            ASSERT_TRUE(c.prepara()) << "preparación";
            EXPECT_EQ(c.llama(), c.retorno);
            const Estado e = ultimoEstado();
            EXPECT_EQ(e.ack, c.ack);
            EXPECT_EQ(e.st3, c.st3);
            // A refused command leaves an answer that says so in ST2.
            EXPECT_EQ((e.st2 & 0x01) != 0, c.ack == 21);
        }
    }
};

inline bool nada() {
    return true;
}
inline bool abierto() {
    return acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr));
}
inline bool conArticulo() {
    return abierto() && acepta(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0"));
}
inline bool subtotalizado() {
    return conArticulo() && acepta(FiscalVE_IniciaCierreCupon("D", "%", "0"));
}
inline bool pagado() {
    return subtotalizado() && acepta(FiscalVE_EfectuaFormaPago("Efectivo", "1,00"));
}

// A non-fiscal totalizer 03, the console's default index for the
// non-fiscal receipts, and the card that allows linked vouchers.
inline bool programado() {
    return acepta(FiscalVE_CrearTotalizadorSinIcms(3, "Recibos")) &&
           acepta(FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1"));
}
// A sale receipt (COO 000001 on a fresh printer) of 6,00 paid 4,00 by card
// and 2,00 in cash.
inline bool pagadoConTarjeta() {
    return programado() && acepta(FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr)) &&
           acepta(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "6", 2, "1,00", "%", "0")) &&
           acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")) && acepta(FiscalVE_EfectuaFormaPago("Tarjeta", "4,00")) &&
           acepta(FiscalVE_EfectuaFormaPago("Efectivo", "2,00")) && acepta(FiscalVE_FinalizarCierreCupon("Gracias"));
}
inline bool vinculadoAbierto() {
    return pagadoConTarjeta() && acepta(FiscalVE_AbreComprobanteNoFiscalVinculado("Tarjeta", "4,00", "000001"));
}
inline bool vinculadoCerrado() {
    return vinculadoAbierto() && acepta(FiscalVE_ImprimeComprobanteNoFiscalVinculado("Firma: ________")) &&
           acepta(FiscalVE_CierraComprobanteNoFiscalVinculado());
}
inline bool reciboNoFiscalAbierto() {
    return programado() && acepta(FiscalVE_AbreRecibimientoNoFiscalMFD(nullptr, nullptr, nullptr));
}
inline bool conRegistroNoFiscal() {
    return reciboNoFiscalAbierto() && acepta(FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "50,00"));
}
inline bool reciboNoFiscalTotalizado() {
    return conRegistroNoFiscal() && acepta(FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("A", "%", "0", "0"));
}
inline bool gerencialAbierto() {
    return acepta(FiscalVE_InformeGerencial("Resumen"));
}

}  // namespace prueba
