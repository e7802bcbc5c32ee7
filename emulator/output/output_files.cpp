#include "emulator/output/output_files.h"

#include <cerrno>
#include <cstring>

#include "common/atomic_file.h"
#include "common/system/system.h"
#include "common/unique_fd.h"

namespace emulador {

std::string causaDeError(int error) {
    if (sys::quotaExceeded(error)) return "la cuota de disco está agotada";
    switch (error) {
        case ENOSPC:
            return "el disco está lleno";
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
    sys::Info st;
    return sys::status(ruta, st) && st.directory();
}

std::string nombreTemporal(const std::string& ruta) {
    return atomic_file::temporaryName(ruta);
}

bool reemplazaArchivo(const std::string& ruta, std::string_view contenido) {
    return atomic_file::replace(ruta, contenido, atomic_file::Durability::None);
}

bool sobrescribeArchivo(const std::string& ruta, std::string_view contenido) {
    ArchivoEstado archivo;
    const bool escrito = archivo.escribe(ruta, contenido);
    return archivo.cierra() && escrito;
}

ArchivoEstado::~ArchivoEstado() {
    cierra();
}

bool ArchivoEstado::cierra() {
    if (fd_ < 0) return true;
    const bool cerrado = sys::close(fd_);
    fd_ = -1;
    return cerrado;
}

bool ArchivoEstado::escribe(const std::string& ruta, std::string_view contenido) {
    const auto largo = static_cast<int64_t>(contenido.size());
    sys::Info st;
    // Not through a link: a link in its place is replaced, never written through.
    if (fd_ >= 0 && ruta == ruta_ && sys::linkStatus(ruta, st) && st.regular() && st.device == dispositivo_ &&
        st.index == indice_)
        return atomic_file::writeAllAt(fd_, contenido, 0) && (st.size <= largo || sys::truncate(fd_, largo));
    cierra();
    const int fd = sys::open(ruta, sys::kWrite | sys::kCreate | sys::kNoFollow | sys::kNoBlock, 0644);
    // Anything but a regular file in its place (a link, a pipe, a directory)
    // takes the path of a replaced file: a link or a pipe is replaced whole,
    // a directory refused.
    if (fd < 0 || !sys::status(fd, st) || !st.regular()) {
        if (fd >= 0) sys::close(fd);
        return reemplazaArchivo(ruta, contenido);
    }
    fd_ = fd;
    ruta_ = ruta;
    dispositivo_ = st.device;
    indice_ = st.index;
    return atomic_file::writeAllAt(fd_, contenido, 0) && sys::truncate(fd_, largo);
}

bool agregaAArchivo(const std::string& ruta, std::string_view contenido) {
    UniqueFd fd(sys::open(ruta, sys::kWrite | sys::kCreate | sys::kAppend, 0644));
    if (!fd.valid()) return false;
    const bool escrito = atomic_file::writeAll(fd.get(), contenido);
    return fd.close() && escrito;
}

void limpiaTemporales(const std::string& directorio) {
    const int64_t propio = sys::processId();
    for (const std::string& nombre : sys::listDirectory(directorio)) {
        const int64_t pid = atomic_file::writerOfTemporary(nombre);
        // A process that still exists may be writing it, even one that only
        // took the pid of the writer.
        if (pid == 0 || pid == propio || sys::processAlive(pid)) continue;
        const std::string ruta = directorio + nombre;
        sys::Info st;
        if (sys::linkStatus(ruta, st) && st.regular()) sys::remove(ruta);
    }
}

bool sincroniza(const std::string& ruta) {
    return atomic_file::syncPath(ruta);
}

}  // namespace emulador
