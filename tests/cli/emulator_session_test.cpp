// The emulated printer's own recording ("Sesion" in section "Emulador"), read
// back with the console's session reader: every call it serves is one line
// of docs/sesiones.md, whatever program made it and however many processes
// record at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <chrono>
#include <random>

#include "console/core/call/execution_cycle.h"
#include "console/core/call/return_messages.h"
#include "console/core/session/session_format.h"
#include "tests/emulator/all_calls.h"

namespace prueba {
namespace {

int64_t ahoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The helper program with its standard error in a file.
pid_t lanzaConErrores(const std::vector<std::string>& argumentos, const std::string& errores) {
    std::vector<char*> argv{const_cast<char*>(EMULADOR_AYUDANTE)};
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    ::posix_spawn_file_actions_init(&acciones);
    ::posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int r = ::posix_spawn(&pid, EMULADOR_AYUDANTE, &acciones, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&acciones);
    return r == 0 ? pid : -1;
}

// The exit status of a process that ends within `ms`; nothing, and the
// process killed, otherwise.
std::optional<int> esperaHasta(pid_t pid, int ms) {
    for (int i = 0; i < ms / 5; ++i) {
        int estado = 0;
        if (::waitpid(pid, &estado, WNOHANG) == pid) return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        ::usleep(5000);
    }
    ::kill(pid, SIGKILL);
    espera(pid);
    return std::nullopt;
}

class EmuladorSesion : public ImpresoraDePrueba {
  protected:
    std::string sesion() const { return directorio() + "sesion.jsonl"; }

    // Every line of the session, each read as the console reads it.
    std::vector<RegistroLlamada> registros(const std::string& ruta) {
        const std::string texto = leeArchivo(ruta);
        EXPECT_TRUE(texto.empty() || texto.back() == '\n') << "a last line cut short";
        std::vector<RegistroLlamada> leidos;
        for (const std::string& linea : lineasDe(texto)) {
            QString error;
            auto r = registroDeLinea(QByteArray::fromStdString(linea), &error);
            EXPECT_TRUE(r.has_value()) << linea << "\n" << error.toStdString();
            if (r) leidos.push_back(std::move(*r));
        }
        return leidos;
    }

    // What FiscalVE_RetornoImpresoraMFD hands out now, or nothing when it
    // answers no status.
    static std::optional<EstadoImpresora> estadoAhora() {
        EstadoImpresora e{};
        if (FiscalVE_RetornoImpresoraMFD(&e[0], &e[1], &e[2], &e[3]) != 1) return std::nullopt;
        return e;
    }
};

// Each of the 83 functions called as the console calls it: the library's
// version and the status call are left out (the status is in every record);
// every other call is a record of origin "biblioteca" that fits its
// function's signature, with its return code and words, the status the
// status call hands out right after it, and every buffer whole.
TEST_F(EmuladorSesion, CadaLlamadaServidaEsUnRegistroQueLaConsolaLee) {
    struct Esperado {
        std::string funcion;
        int32_t retorno;
        std::optional<EstadoImpresora> estado;
    };
    const int64_t inicio = ahoraMs();
    // A name relative to the configuration file's directory.
    ASSERT_EQ(configura("Sesion=sesion.jsonl"), 1);
    std::vector<Esperado> esperados{{"FiscalVE_ReloadINIFile", 1, estadoAhora()}};
    for (const Llamada& llamada : todasLasLlamadas()) {
        bool intactos = false;
        const int32_t retorno = llamada.llama(intactos);
        if (llamada.nombre == "VersionDll" || llamada.nombre == "RetornoImpresoraMFD") continue;
        esperados.push_back({"FiscalVE_" + llamada.nombre, retorno, estadoAhora()});
    }
    const int64_t fin = ahoraMs();

    const auto leidos = registros(temporal_.ruta() + "config/fiscalve32/sesion.jsonl");
    ASSERT_EQ(leidos.size(), esperados.size());
    for (std::size_t i = 0; i < leidos.size(); ++i) {
        const RegistroLlamada& r = leidos[i];
        const Esperado& e = esperados[i];
        SCOPED_TRACE(e.funcion);
        EXPECT_EQ(r.origen, OrigenLlamada::Biblioteca);
        EXPECT_TRUE(r.nodo.isEmpty());
        EXPECT_TRUE(r.ranuras.empty());
        EXPECT_EQ(r.funcion, e.funcion);
        EXPECT_EQ(r.retorno, e.retorno);
        EXPECT_EQ(r.mensaje, e.retorno == 1 ? QString() : MensajeRetorno(e.retorno));
        EXPECT_EQ(r.retornoEstado, std::nullopt);
        EXPECT_EQ(r.estado, e.estado);
        QString error;
        EXPECT_TRUE(argumentosEncajan(r.funcion, r.argumentos, &error)) << error.toStdString();
        std::vector<std::size_t> anchos;
        for (const auto& a : r.argumentos)
            if (a.clase == ArgumentoPasado::Clase::Buffer) anchos.push_back(static_cast<std::size_t>(a.ancho) + 1);
        ASSERT_EQ(r.respuestas.size(), anchos.size());
        for (std::size_t k = 0; k < anchos.size(); ++k) EXPECT_EQ(r.respuestas[k].size(), anchos[k]);
        EXPECT_GE(r.cuando, inicio - 1000);
        EXPECT_LE(r.cuando, fin + 1000);
        EXPECT_GE(r.duracionUs, 0);
    }
}

// Texts keep every byte (quotes, backslashes, control bytes and the bytes
// Windows-1252 leaves undefined); a null text is "nulo"; each buffer is its
// n+1 bytes as the console would hold it: the answer, its zero byte and the
// blanks after it, or only blanks where nothing was answered.
TEST_F(EmuladorSesion, TextosYRespuestasQuedanByteAByte) {
    ASSERT_EQ(configura("Sesion=" + sesion()), 1);
    const std::string descripcion = "Caf\xE9 \"con\" \\leche\\ \x81\x9D\t\x01 ~";
    FiscalVE_VendeArticulo("1", descripcion.c_str(), "FF", "I", "1", 3, "1,00", "%", nullptr);
    ASSERT_TRUE(acepta(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0")));
    Buffer subtotal(14), cliche(186);
    ASSERT_EQ(FiscalVE_SubTotal(subtotal.data()), 1);
    ASSERT_EQ(FiscalVE_ClichePropietario(cliche.data()), 1);
    ASSERT_EQ(FiscalVE_SubTotal(nullptr), -2);

    const auto r = registros(sesion());
    ASSERT_EQ(r.size(), 6u);
    const auto& rechazada = r[1].argumentos;
    ASSERT_EQ(rechazada.size(), 9u);
    EXPECT_EQ(rechazada[1].clase, ArgumentoPasado::Clase::Texto);
    EXPECT_EQ(rechazada[1].bytes, descripcion);
    EXPECT_EQ(rechazada[5].clase, ArgumentoPasado::Clase::Entero);
    EXPECT_EQ(rechazada[5].entero, 3);
    EXPECT_EQ(rechazada[8].clase, ArgumentoPasado::Clase::Nulo);
    EXPECT_EQ(r[1].retorno, -2);
    EXPECT_EQ(r[3].respuestas, std::vector<std::string>{std::string(subtotal.data(), 15)});
    EXPECT_EQ(r[4].respuestas, std::vector<std::string>{std::string(cliche.data(), 187)});
    EXPECT_NE(r[4].respuestas[0].find('\0'), 186u) << "an answer shorter than its buffer";
    EXPECT_EQ(r[5].respuestas, std::vector<std::string>{std::string(15, ' ')});
}

// Points of sale in processes of their own record into one file at once:
// every line is whole, and every receipt each of them closed is there.
TEST_F(EmuladorSesion, VariosProcesosGrabanLineasEnteras) {
    constexpr int kProcesos = 3, kRecibos = 4;
    ASSERT_EQ(configura("Sesion=" + sesion()), 1);
    std::vector<pid_t> procesos;
    procesos.reserve(kProcesos);
    for (int i = 0; i < kProcesos; ++i)
        procesos.push_back(lanza(std::to_string(kRecibos) + "@" + directorio() + "turno.lock", "turnos"));
    for (const pid_t p : procesos) {
        ASSERT_GT(p, 0);
        EXPECT_EQ(espera(p), 0);
    }
    int cerrados = 0;
    for (const RegistroLlamada& r : registros(sesion()))
        cerrados += r.funcion == "FiscalVE_FinalizarCierreCupon" && r.estado && (*r.estado)[0] == 6;
    EXPECT_EQ(cerrados, kProcesos * kRecibos);
}

// A session file that cannot be written changes nothing of the calls; the
// log (Windows-1252) says why.
TEST_F(EmuladorSesion, UnaSesionQueNoSePuedeEscribirNoCambiaLasLlamadas) {
    std::filesystem::create_directories(directorio() + "un-directorio");
    ASSERT_EQ(configura("Sesion=" + directorio() + "un-directorio"), 1);
    EXPECT_TRUE(recibo());
    EXPECT_NE(leeArchivo(archivo("FISCALVE32.log"))
                  .find("ERROR: FiscalVE_FinalizarCierreCupon no qued\xF3 grabada en la sesi\xF3n: la sesi\xF3n " +
                        directorio() + "un-directorio no es un archivo regular"),
              std::string::npos)
        << leeArchivo(archivo("FISCALVE32.log"));
}

// A writer killed in the middle of a line leaves its head at the end of the
// file. The next record starts a line of its own: the cut head goes, and
// every line of the file is a whole record.
TEST_F(EmuladorSesion, ElSiguienteRegistroNoSePegaAUnaLineaCortada) {
    ASSERT_EQ(configura("Sesion=" + sesion()), 1);
    Buffer caja(4);
    ASSERT_EQ(FiscalVE_NumeroCaja(caja.data()), 1);
    const std::string entera = leeArchivo(sesion());
    escribirArchivo(sesion(), entera + entera.substr(0, 40));
    ASSERT_EQ(FiscalVE_NumeroCaja(caja.data()), 1);
    const std::string texto = leeArchivo(sesion());
    EXPECT_EQ(lineasDe(texto).size(), 3u) << texto;
    EXPECT_EQ(registros(sesion()).size(), 3u);
}

// Points of sale recording long lines are killed in the middle of a write
// (the test watches the file grow and kills the writer while its last line
// is still partial, after a number of whole records the fixed seed picks;
// a bounded number of rounds): whatever a kill cut short, the next writer
// cuts back, and no whole record is ever glued to a cut one. Each round
// keeps only the file's last line, so that the file stays small.
TEST_F(EmuladorSesion, MatarAQuienGrabaNuncaPegaUnRegistroAUnoCortado) {
    constexpr int kRondas = 12;
    constexpr long kLargo = 100000;  // bytes of text: lines of about 300 KB, many pages each
    escribirArchivo(rutaIni(),
                    "[Sistema]\nPath=" + directorio() + "\nLog=0\nEmulMFD=1\n[Emulador]\nSesion=" + sesion() + "\n");
    escribirArchivo(sesion(), "");
    std::mt19937 azar(20261213);
    int cortadas = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const int vigia = ::open(sesion().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(vigia, 0);
        // The size of the file and whether it ends in a whole line.
        const auto mira = [&](bool& entera) {
            struct stat st {};
            char ultimo = '\n';
            ::fstat(vigia, &st);
            entera = st.st_size == 0 || (::pread(vigia, &ultimo, 1, st.st_size - 1) == 1 && ultimo == '\n');
            return st.st_size;
        };
        const pid_t p = lanza(std::to_string(kLargo), "graba");
        ASSERT_GT(p, 0);
        const int enteras = std::uniform_int_distribution<int>(0, 2)(azar);
        bool entera = true;
        off_t antes = mira(entera);
        // Whole records go in (20 s at most), then the writer is caught mid-line (2 s at most).
        for (int vistas = 0, i = 0; vistas < enteras && i < 4000; ++i) {
            const off_t ahora = mira(entera);
            if (ahora > antes && entera) {
                ++vistas;
                antes = ahora;
            }
            ::usleep(5000);
        }
        const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < hasta && (mira(entera), entera)) {
        }
        ::kill(p, SIGKILL);
        espera(p);
        ::close(vigia);
        const std::string texto = leeArchivo(sesion());
        const std::vector<std::string> lineas = lineasDe(texto);
        ASSERT_FALSE(lineas.empty());
        const bool finCortado = texto.back() != '\n';
        cortadas += finCortado;
        for (std::size_t i = 0; i + (finCortado ? 1 : 0) < lineas.size(); ++i) {
            QString error;
            ASSERT_TRUE(registroDeLinea(QByteArray::fromStdString(lineas[i]), &error))
                << "ronda " << ronda << ", línea " << i + 1 << ": " << error.toStdString();
        }
        // The next round starts from the last line, whole or cut.
        escribirArchivo(sesion(), lineas.back() + (finCortado ? "" : "\n"));
    }
    // Kills do land mid-line: the test saw what it guards against.
    EXPECT_GT(cortadas, kRondas / 2);
}

// A recorder stopped while it holds the session file's lock (here, this
// test's own lock) never makes a call wait for it: the lines wait in memory
// and go in, in order, once the lock is let go.
TEST_F(EmuladorSesion, UnCandadoRetenidoNoDetieneLasLlamadasYSusLineasEntranDespues) {
    ASSERT_EQ(configura("Sesion=" + sesion()), 1);
    const int fd = ::open(sesion().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    Buffer caja(4), cupon(6);
    ASSERT_EQ(FiscalVE_NumeroCaja(caja.data()), 1);
    ASSERT_EQ(FiscalVE_NumeroCupon(cupon.data()), 1);
    EXPECT_EQ(registros(sesion()).size(), 1u) << "only the reload went in before the lock was taken";
    ::close(fd);
    ASSERT_EQ(FiscalVE_NumeroCaja(caja.data()), 1);
    std::vector<std::string> funciones;
    for (const RegistroLlamada& r : registros(sesion())) funciones.push_back(r.funcion);
    EXPECT_EQ(funciones, (std::vector<std::string>{"FiscalVE_ReloadINIFile", "FiscalVE_NumeroCaja",
                                                   "FiscalVE_NumeroCupon", "FiscalVE_NumeroCaja"}));
}

// A point of sale (another process) records while the lock stays held all
// the way: its calls are not held up, and its records, never written, are
// said once on its standard error, even with the log off.
TEST_F(EmuladorSesion, LoQueNoSeGrabaSeDiceUnaVezAunqueElRegistroEsteApagado) {
    escribirArchivo(rutaIni(),
                    "[Sistema]\nPath=" + directorio() + "\nLog=0\nEmulMFD=1\n[Emulador]\nSesion=" + sesion() + "\n");
    std::filesystem::remove(archivo("FISCALVE32.log"));  // the fixture's, made with Log=1
    escribirArchivo(sesion(), "");
    const int fd = ::open(sesion().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const std::string errores = temporal_.ruta() + "errores.txt";
    const pid_t p = lanzaConErrores({"consultas", "2"}, errores);
    ASSERT_GT(p, 0);
    // Each call waits a few milliseconds at most; were it seconds, the
    // helper would still be running after a minute.
    const std::optional<int> estado = esperaHasta(p, 60000);
    ::close(fd);
    ASSERT_TRUE(estado) << "the helper waited on the lock";
    EXPECT_EQ(*estado, 0);
    const std::string dicho = leeArchivo(errores);
    EXPECT_EQ(lineasDe(dicho).size(), 1u) << dicho;
    EXPECT_NE(dicho.find("FiscalVE32: "), std::string::npos) << dicho;
    EXPECT_NE(
        dicho.find("no quedaron grabadas en la sesión: la sesión " + sesion() + " está bloqueada por otro proceso"),
        std::string::npos)
        << dicho;
    EXPECT_EQ(leeArchivo(sesion()), "");
    EXPECT_FALSE(std::filesystem::exists(archivo("FISCALVE32.log")));

    // A session that cannot be written at all (a directory): said once too.
    std::filesystem::create_directories(directorio() + "un-directorio");
    escribirArchivo(rutaIni(), "[Sistema]\nPath=" + directorio() +
                                   "\nLog=0\nEmulMFD=1\n[Emulador]\nSesion=" + directorio() + "un-directorio\n");
    const pid_t q = lanzaConErrores({"consultas", "2"}, errores);
    ASSERT_GT(q, 0);
    EXPECT_EQ(esperaHasta(q, 60000), std::optional<int>(0));
    const std::string otra = leeArchivo(errores);
    EXPECT_EQ(lineasDe(otra).size(), 1u) << otra;
    EXPECT_NE(otra.find("un-directorio no es un archivo regular"), std::string::npos) << otra;
}

// Only a regular file is recorded into: a link is not followed (the file it
// names is left as it was), and a FIFO or a device at the path is never
// opened, not even to find out what it is.
TEST_F(EmuladorSesion, SoloSeGrabaEnUnArchivoRegularQueNoEsUnEnlace) {
    const std::string victima = temporal_.ruta() + "victima.txt";
    escribirArchivo(victima, "root:x:0:0\n");
    std::filesystem::create_symlink(victima, sesion());
    ASSERT_EQ(configura("Sesion=" + sesion()), 1);
    Buffer caja(4);
    ASSERT_EQ(FiscalVE_NumeroCaja(caja.data()), 1);
    EXPECT_EQ(leeArchivo(victima), "root:x:0:0\n");
    EXPECT_NE(leeArchivo(archivo("FISCALVE32.log")).find("es un enlace simb\xF3lico"), std::string::npos);

    const std::string fifo = directorio() + "tuberia";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader, so that an open for writing would succeed and be seen.
    const int lector = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(lector, 0);
    ASSERT_EQ(configura("Sesion=" + fifo), 1);
    const int vigia = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(vigia, 0);
    ASSERT_GE(::inotify_add_watch(vigia, fifo.c_str(), IN_OPEN), 0);
    ASSERT_EQ(FiscalVE_NumeroCaja(caja.data()), 1);
    alignas(inotify_event) char eventos[4096];
    EXPECT_LT(::read(vigia, eventos, sizeof eventos), 0) << "the FIFO was opened";
    ::close(vigia);
    ::close(lector);
}

}  // namespace
}  // namespace prueba
