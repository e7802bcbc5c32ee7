#include "emulator/output/output_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/atomic_file.h"
#include "common/unique_fd.h"

namespace emulador {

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
    return atomic_file::temporaryName(ruta);
}

bool reemplazaArchivo(const std::string& ruta, std::string_view contenido) {
    return atomic_file::replace(ruta, contenido, atomic_file::Durability::None);
}

bool sobrescribeArchivo(const std::string& ruta, std::string_view contenido) {
    UniqueFd fd(::open(ruta.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    struct stat st {};
    // Anything but a regular file in its place (a link, a pipe, a directory)
    // takes the path of a replaced file: a link or a pipe is replaced whole,
    // a directory refused.
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return reemplazaArchivo(ruta, contenido);
    // Opened without O_APPEND or O_TRUNC: written from its start.
    if (!atomic_file::writeAll(fd.get(), contenido) || ::ftruncate(fd.get(), static_cast<off_t>(contenido.size())) != 0)
        return false;
    return fd.close();
}

bool agregaAArchivo(const std::string& ruta, std::string_view contenido) {
    UniqueFd fd(::open(ruta.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (!fd.valid()) return false;
    const bool escrito = atomic_file::writeAll(fd.get(), contenido);
    return fd.close() && escrito;
}

void limpiaTemporales(const std::string& directorio) {
    DIR* d = ::opendir(directorio.c_str());
    if (!d) return;
    const pid_t propio = ::getpid();
    while (const dirent* e = ::readdir(d)) {
        const pid_t pid = atomic_file::writerOfTemporary(e->d_name);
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
    return atomic_file::syncPath(ruta);
}

}  // namespace emulador
