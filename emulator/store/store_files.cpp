#include "emulator/store/store_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace emulador {

bool faltaMemoria(const std::string& ruta) {
    struct stat st {};
    if (::stat(ruta.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_size == 0;
}

std::string impideCrear(const std::string& ruta) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return ruta +
                   " es un enlace a una memoria que no existe o está vacía: no se crea una impresora nueva fuera "
                   "de su directorio";
        if (!S_ISREG(st.st_mode)) return ruta + " no es un archivo";
        if (st.st_size > 0) return ruta + " no está vacío";
    } else if (errno != ENOENT) {
        return "no se pudo examinar " + ruta;
    }
    std::string restos;
    for (const char* sufijo : kAcompanantesDb)
        if (::lstat((ruta + sufijo).c_str(), &st) == 0) restos += (restos.empty() ? "" : ", ") + ruta + sufijo;
    if (!restos.empty())
        return "falta " + ruta + " pero quedan " + restos +
               ": son parte de la memoria de una impresora y no se crea una nueva sobre ellos (restaure la memoria "
               "entera o retire esos archivos)";
    return {};
}

CerrojoDirectorio::CerrojoDirectorio(const std::string& directorio, int esperaMs) {
    fd_ = ::open(directorio.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            tomado_ = true;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= limite) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

CerrojoDirectorio::~CerrojoDirectorio() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

}  // namespace emulador
