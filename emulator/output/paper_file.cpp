#include "emulator/output/paper_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "emulator/output/output_files.h"

namespace emulador {

ArchivoPapel::ArchivoPapel(std::string ruta) : ruta_(std::move(ruta)) {
    // O_NONBLOCK: a pipe or a device under this name must not hold the call.
    fd_ = ::open(ruta_.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        falla("no se pudo abrir");
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = ruta_ + " no es un archivo regular";
        ::close(fd_);
        fd_ = -1;
    }
}

ArchivoPapel::~ArchivoPapel() {
    if (fd_ >= 0) ::close(fd_);
}

bool ArchivoPapel::falla(const char* que) {
    error_ = std::string(que) + " " + ruta_ + ": " + causaDeError(errno);
    return false;
}

int64_t ArchivoPapel::tamano() {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        falla("no se pudo leer");
        return -1;
    }
    return st.st_size;
}

bool ArchivoPapel::recorta(int64_t bytes) {
    if (fd_ < 0) return false;
    while (::ftruncate(fd_, bytes) != 0)
        if (errno != EINTR) return falla("no se pudo recortar");
    return true;
}

bool ArchivoPapel::escribe(int64_t desde, std::string_view datos) {
    if (fd_ < 0) return false;
    while (!datos.empty()) {
        const ssize_t n = ::pwrite(fd_, datos.data(), datos.size(), desde);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return falla("no se pudo escribir");
        if (n == 0) {
            errno = ENOSPC;
            return falla("no se pudo escribir");
        }
        datos.remove_prefix(static_cast<std::size_t>(n));
        desde += n;
    }
    return true;
}

bool ArchivoPapel::lee(int64_t desde, std::size_t n, std::string& destino) {
    destino.resize(n);
    std::size_t leidos = 0;
    while (leidos < n) {
        const ssize_t r = ::pread(fd_, destino.data() + leidos, n - leidos, desde + static_cast<int64_t>(leidos));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return falla("no se pudo leer");
        if (r == 0) break;
        leidos += static_cast<std::size_t>(r);
    }
    destino.resize(leidos);
    return true;
}

std::string apartaPapel(const std::string& ruta) {
    const std::size_t barra = ruta.rfind('/');
    const std::string directorio = ruta.substr(0, barra + 1);
    const std::time_t ahora = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&ahora, &tm);
    char sello[32];
    std::strftime(sello, sizeof sello, "%Y%m%d-%H%M%S", &tm);
    for (int n = 1; n < 100; ++n) {
        const std::string nombre =
            directorio + "Papel-" + sello + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".txt";
        struct stat st {};
        if (::lstat(nombre.c_str(), &st) == 0) continue;
        return std::rename(ruta.c_str(), nombre.c_str()) == 0 ? nombre : std::string();
    }
    return {};
}

}  // namespace emulador
