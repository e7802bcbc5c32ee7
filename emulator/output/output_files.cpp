#include "emulator/output/output_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace emulador {
namespace {

bool escribeTodo(int fd, std::string_view contenido) {
    while (!contenido.empty()) {
        const ssize_t n = ::write(fd, contenido.data(), contenido.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        contenido.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool soloDigitos(std::string_view texto) {
    if (texto.empty() || texto.size() > 18) return false;
    for (const char c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process that wrote a temporary file, from its name: "<x>.tmp.<pid>.<n>",
// maybe followed by "-wal", "-shm" or "-journal"; 0 for any other name.
pid_t procesoDeTemporal(std::string_view nombre) {
    for (const std::string_view sufijo : {"-wal", "-shm", "-journal"})
        if (nombre.ends_with(sufijo)) {
            nombre.remove_suffix(sufijo.size());
            break;
        }
    const std::size_t punto = nombre.rfind('.');
    if (punto == std::string_view::npos || !soloDigitos(nombre.substr(punto + 1))) return 0;
    nombre = nombre.substr(0, punto);
    const std::size_t otro = nombre.rfind('.');
    if (otro == std::string_view::npos || !soloDigitos(nombre.substr(otro + 1))) return 0;
    if (!nombre.substr(0, otro).ends_with(".tmp") || otro <= 4) return 0;
    const long pid = std::strtol(std::string(nombre.substr(otro + 1)).c_str(), nullptr, 10);
    return pid > 0 && pid <= 0x3FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

std::string causaDeError(int error) {
    switch (error) {
        case ENOSPC:
            return "el disco está lleno";
        case EDQUOT:
            return "la cuota de disco está agotada";
        case EFBIG:
            return "el archivo llegó al tamaño máximo permitido";
        case EISDIR:
            return "es un directorio";
        case EACCES:
        case EPERM:
            return "sin permiso";
        case EROFS:
            return "el sistema de archivos es de solo lectura";
        case ENOENT:
            return "no existe";
        case EIO:
            return "error de entrada/salida del disco";
        default:
            return std::strerror(error);
    }
}

bool esDirectorio(const std::string& ruta) {
    struct stat st {};
    return ::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string nombreTemporal(const std::string& ruta) {
    static std::atomic<unsigned> secuencia{0};
    return ruta + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(secuencia.fetch_add(1));
}

bool reemplazaArchivo(const std::string& ruta, std::string_view contenido) {
    const std::string temporal = nombreTemporal(ruta);
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool escrito = escribeTodo(fd, contenido);
    const bool cerrado = ::close(fd) == 0;
    if (!escrito || !cerrado || std::rename(temporal.c_str(), ruta.c_str()) != 0) {
        ::unlink(temporal.c_str());
        return false;
    }
    return true;
}

bool agregaAArchivo(const std::string& ruta, std::string_view contenido) {
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool escrito = escribeTodo(fd, contenido);
    return ::close(fd) == 0 && escrito;
}

void limpiaTemporales(const std::string& directorio) {
    DIR* d = ::opendir(directorio.c_str());
    if (!d) return;
    const pid_t propio = ::getpid();
    while (const dirent* e = ::readdir(d)) {
        const pid_t pid = procesoDeTemporal(e->d_name);
        // A process that still exists may be writing it, even one that only
        // took the pid of the writer.
        if (pid == 0 || pid == propio || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        const std::string ruta = directorio + e->d_name;
        struct stat st {};
        if (::lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(ruta.c_str());
    }
    ::closedir(d);
}

bool sincroniza(const std::string& ruta) {
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool hecho = ::fsync(fd) == 0;
    ::close(fd);
    return hecho;
}

}  // namespace emulador
