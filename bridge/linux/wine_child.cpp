/*
 * Starts the Windows half with posix_spawn over two close-on-exec pipes and exchanges
 * length-framed messages with it. Until inicia succeeds both descriptors are -1: recibe answers
 * Cerrado and envia's writes fail. envia holds SIGPIPE back on the calling thread while it writes,
 * and recibe reads a 4-byte length, then the body, through poll against one deadline. cierra, also
 * run by the destructor, closes the pipes and waits about half a second for the child before
 * detiene kills and reaps it.
 */
#include "bridge/linux/wine_child.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "bridge/framing.h"

extern char** environ;

namespace puente {
namespace {

// A write to a pipe whose reader is gone raises SIGPIPE, which by default
// kills the caller; a write cut short by the reader's end raises it too,
// though it answers the bytes it wrote. So the signal is held back on this
// thread for as long as a message is being written, and one that the writes
// raised is taken off before it is let through.
class SigpipeRetenido {
  public:
    // A SIGPIPE already pending before the block is remembered, so the destructor does not swallow
    // one the writes did not cause.
    SigpipeRetenido() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &antes_);
        sigset_t pendientes{};
        sigpending(&pendientes);
        yaPendiente_ = sigismember(&pendientes, SIGPIPE) == 1;
    }
    ~SigpipeRetenido() {
        const int error = errno;
        sigset_t pendientes{};
        sigpending(&pendientes);
        if (!yaPendiente_ && sigismember(&pendientes, SIGPIPE) == 1) {
            const timespec cero{0, 0};
            // A zero timeout takes the pending signal off without waiting; it is retried only when
            // interrupted.
            while (sigtimedwait(&pipe_, nullptr, &cero) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
        // Restored so that the errno of a failed write in envia survives this destructor.
        errno = error;
    }
    SigpipeRetenido(const SigpipeRetenido&) = delete;
    SigpipeRetenido& operator=(const SigpipeRetenido&) = delete;

  private:
    sigset_t pipe_{};
    sigset_t antes_{};
    bool yaPendiente_ = false;
};

// Whether the locale that the environment names for characters, as a program
// started with it would take it, writes UTF-8.
bool localeUtf8() {
    // Builds the locale named by the environment without changing this process's own, which may
    // still be C.
    const locale_t l = ::newlocale(LC_CTYPE_MASK, "", nullptr);
    if (l == nullptr) return false;
    const char* juego = ::nl_langinfo_l(CODESET, l);
    const bool utf8 = juego != nullptr && std::strcmp(juego, "UTF-8") == 0;
    ::freelocale(l);
    return utf8;
}

std::string comoTermino(int estado) {
    if (WIFSIGNALED(estado)) return "detenido por la señal " + std::to_string(WTERMSIG(estado));
    if (WIFEXITED(estado)) return "terminó con el estado " + std::to_string(WEXITSTATUS(estado));
    return "terminó";
}

}  // namespace

ProcesoWindows::~ProcesoWindows() {
    cierra();
}

std::string ProcesoWindows::inicia(const std::vector<std::string>& argumentos, const std::vector<std::string>& entorno,
                                   int registro) {
    int hacia[2];
    int desde[2];
    // Both pipes are close-on-exec: the child gets its ends as 0 and 1 through dup2, while no
    // other copy leaks into it.
    if (::pipe2(hacia, O_CLOEXEC) != 0) return std::strerror(errno);
    if (::pipe2(desde, O_CLOEXEC) != 0) {
        const int e = errno;
        ::close(hacia[0]);
        ::close(hacia[1]);
        return std::strerror(e);
    }
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, hacia[0], 0);
    posix_spawn_file_actions_adddup2(&acciones, desde[1], 1);
    // Without a log descriptor the child keeps the caller's standard error.
    if (registro >= 0) posix_spawn_file_actions_adddup2(&acciones, registro, 2);
    // Signals as a new program expects them, whatever the caller set.
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    sigset_t vacio{};
    sigset_t porDefecto{};
    sigemptyset(&vacio);
    sigemptyset(&porDefecto);
    // Signals the caller ignores would stay ignored in the child; these go back to default and the
    // mask is emptied.
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&porDefecto, s);
    posix_spawnattr_setsigmask(&atributos, &vacio);
    posix_spawnattr_setsigdefault(&atributos, &porDefecto);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> variables = entorno;
    // Entries of entorno come first and win; a variable from environ is added only when no entry
    // has its name before '='. entorno {"LC_CTYPE=C.UTF-8"} with environ LC_CTYPE=C and HOME=/h
    // gives LC_CTYPE=C.UTF-8, then HOME=/h.
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string_view v(*e);
        const std::string_view nombre = v.substr(0, v.find('='));
        bool reemplazada = false;
        for (const std::string& nueva : entorno)
            if (std::string_view(nueva).substr(0, nueva.find('=')) == nombre) reemplazada = true;
        if (!reemplazada) variables.emplace_back(v);
    }
    std::vector<char*> argv;
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& v : variables) envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] must be the loader's path.
    const int r = ::posix_spawn(&pid, argv[0], &acciones, &atributos, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    posix_spawnattr_destroy(&atributos);
    ::close(hacia[0]);
    ::close(desde[1]);
    // The child's ends are closed here either way, so the read end sees end of file once the child
    // exits.
    if (r != 0) {
        ::close(hacia[1]);
        ::close(desde[0]);
        errno = r;
        return std::strerror(r);
    }
    pid_ = pid;
    haciaHijo_ = hacia[1];
    desdeHijo_ = desde[0];
    return {};
}

std::vector<std::string> localeUtf8ParaWine() {
    if (localeUtf8()) return {};
    const char* todo = std::getenv("LC_ALL");
    // A set LC_ALL overrides LC_CTYPE, so only replacing LC_ALL takes effect; otherwise only the
    // character set changes.
    return {todo != nullptr && *todo != '\0' ? "LC_ALL=C.UTF-8" : "LC_CTYPE=C.UTF-8"};
}

bool ProcesoWindows::envia(const std::string& bytes) {
    const SigpipeRetenido retenido;
    std::size_t hecho = 0;
    while (hecho < bytes.size()) {
        const ssize_t n = ::write(haciaHijo_, bytes.data() + hecho, bytes.size() - hecho);
        if (n < 0 && errno == EINTR) continue;
        // A short write continues where it stopped; 0 or any error but EINTR, such as EPIPE once
        // the child is gone, is failure.
        if (n <= 0) return false;
        hecho += static_cast<std::size_t>(n);
    }
    return true;
}

ProcesoWindows::Lectura ProcesoWindows::leeExacto(char* destino, std::size_t n, Reloj::time_point limite) {
    while (n > 0) {
        // Rounded up, so a deadline 0.4 ms away still polls for 1 ms instead of reading as
        // expired.
        const auto falta = std::chrono::ceil<std::chrono::milliseconds>(limite - Reloj::now()).count();
        if (falta <= 0) return Lectura::Tiempo;
        pollfd p{desdeHijo_, POLLIN, 0};
        // Each poll waits at most 60 s; a timeout loops back to check the deadline again.
        const int listo = ::poll(&p, 1, static_cast<int>(std::min<long long>(falta, 60000)));
        if (listo < 0 && errno == EINTR) continue;
        if (listo < 0) return Lectura::Cerrado;
        if (listo == 0) continue;
        const ssize_t leidos = ::read(desdeHijo_, destino, n);
        if (leidos < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // 0 bytes is end of file: the child closed its output or exited.
        if (leidos <= 0) return Lectura::Cerrado;
        destino += leidos;
        n -= static_cast<std::size_t>(leidos);
    }
    return Lectura::Bien;
}

ProcesoWindows::Lectura ProcesoWindows::recibe(std::string& cuerpo, Reloj::time_point limite) {
    if (desdeHijo_ < 0) return Lectura::Cerrado;
    unsigned char largo[4];
    if (const Lectura l = leeExacto(reinterpret_cast<char*>(largo), 4, limite); l != Lectura::Bien) return l;
    const std::optional<uint32_t> n = largoDeMensaje(largo);
    // A length that largoDeMensaje refuses is treated as a closed pipe, since the stream can no
    // longer be followed.
    if (!n) return Lectura::Cerrado;
    cuerpo.resize(*n);
    return *n == 0 ? Lectura::Bien : leeExacto(cuerpo.data(), *n, limite);
}

void ProcesoWindows::cierraTuberias() {
    if (haciaHijo_ >= 0) ::close(haciaHijo_);
    if (desdeHijo_ >= 0) ::close(desdeHijo_);
    // Reset so that detiene after cierra closes nothing twice.
    haciaHijo_ = desdeHijo_ = -1;
}

std::string ProcesoWindows::detiene() {
    cierraTuberias();
    if (pid_ <= 0) return "terminó";
    int estado = 0;
    std::string como;
    // Already exited: its own status is reported; otherwise it is killed and reaped through
    // interrupts.
    if (::waitpid(pid_, &estado, WNOHANG) == pid_) {
        como = comoTermino(estado);
    } else {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &estado, 0) < 0 && errno == EINTR) {
        }
        como = "detenido";
    }
    pid_ = -1;
    return como;
}

void ProcesoWindows::cierra() {
    cierraTuberias();
    if (pid_ <= 0) return;
    // Its input closed, it leaves at once; a DLL that holds it up is stopped.
    for (int i = 0; i < 50; ++i) {
        int estado = 0;
        // 50 checks 10 ms apart; a waitpid error also ends the wait, hence != 0 and not > 0.
        if (::waitpid(pid_, &estado, WNOHANG) != 0) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    detiene();
}

}  // namespace puente
