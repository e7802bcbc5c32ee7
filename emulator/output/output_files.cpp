#include "emulator/output/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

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

}  // namespace

bool esDirectorio(const std::string& ruta) {
    struct stat st {};
    return ::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool reemplazaArchivo(const std::string& ruta, std::string_view contenido) {
    static std::atomic<unsigned> secuencia{0};
    const std::string temporal =
        ruta + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(secuencia.fetch_add(1));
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

}  // namespace emulador
