/*
 * Examines the paths where a printer's memory would live, and takes the directory lock under which
 * a new one is put in place; CerrojoDirectorio retries a non-blocking lock until a deadline.
 */
#include "emulator/store/store_files.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "common/system/system.h"

namespace emulador {

bool faltaMemoria(const std::string& ruta) {
    sys::Info st;
    // A path that cannot be examined counts as missing only for ENOENT; a regular file of zero
    // bytes also counts as missing.
    if (!sys::status(ruta, st)) return errno == ENOENT;
    return st.regular() && st.size == 0;
}

std::string impideCrear(const std::string& ruta) {
    sys::Info st;
    if (sys::linkStatus(ruta, st)) {
        if (st.link())
            return ruta +
                   " es un enlace a una memoria que no existe o está vacía: no se crea una impresora nueva fuera "
                   "de su directorio";
        if (!st.regular()) return ruta + " no es un archivo";
        if (st.size > 0) return ruta + " no está vacío";
    } else if (errno != ENOENT) {
        return "no se pudo examinar " + ruta;
    }
    std::string restos;
    for (const char* sufijo : kAcompanantesDb)
        if (sys::linkStatus(ruta + sufijo, st)) restos += (restos.empty() ? "" : ", ") + ruta + sufijo;
    if (!restos.empty())
        return "falta " + ruta + " pero quedan " + restos +
               ": son parte de la memoria de una impresora y no se crea una nueva sobre ellos (restaure la memoria "
               "entera o retire esos archivos)";
    return {};
}

CerrojoDirectorio::CerrojoDirectorio(const std::string& directorio, int esperaMs) {
    fd_ = sys::openDirectoryLock(directorio);
    if (fd_ < 0) return;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
    for (;;) {
        const sys::Lock cerrojo = sys::tryLock(fd_, true);
        if (cerrojo == sys::Lock::Taken) {
            tomado_ = true;
            return;
        }
        // Unsupported locking ends the wait at once with tomado_ still false; otherwise the lock
        // is tried again every 5 ms, and esperaMs 0 still makes one attempt.
        if (cerrojo == sys::Lock::Unsupported || std::chrono::steady_clock::now() >= limite) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

CerrojoDirectorio::~CerrojoDirectorio() {
    if (fd_ >= 0) sys::close(fd_);  // releases the lock
}

}  // namespace emulador
