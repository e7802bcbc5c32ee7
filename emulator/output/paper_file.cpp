/*
 * Holds one descriptor to the paper file together with the device and index it had when opened, so
 * revisa can tell from one status of the name whether the name still holds that file. tamano_
 * caches the size: abre, revisa and tamano set it, escribe and recorta keep it current, and falla
 * and cierra clear it. error_ keeps the text that falla or a refusal left.
 */
#include "emulator/output/paper_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "common/atomic_file.h"
#include "common/system/system.h"
#include "emulator/output/output_files.h"

namespace emulador {

ArchivoPapel::ArchivoPapel(std::string ruta) : ruta_(std::move(ruta)) {
    abre();
}

// fd_ stays -1, so the first revisa that finds a regular file or nothing at the name calls abre.
ArchivoPapel::ArchivoPapel(std::string ruta, SinAbrir) : ruta_(std::move(ruta)) {}

ArchivoPapel::~ArchivoPapel() {
    cierra();
}

void ArchivoPapel::cierra() {
    if (fd_ >= 0) sys::close(fd_);
    fd_ = -1;
    tamano_.reset();
}

bool ArchivoPapel::abre() {
    cierra();
    // O_NONBLOCK: a pipe or a device under this name must not hold the call.
    fd_ = sys::open(ruta_, sys::kReadWrite | sys::kCreate | sys::kNoBlock, 0644);
    // falla reads errno as open left it, so nothing may run between them.
    if (fd_ < 0) return falla("no se pudo abrir");
    sys::Info st;
    // A directory, device or pipe opened under the name is closed again. The error carries no
    // errno cause.
    if (!sys::status(fd_, st) || !st.regular()) {
        error_ = ruta_ + " no es un archivo regular";
        cierra();
        return false;
    }
    dispositivo_ = st.device;
    indice_ = st.index;
    tamano_ = st.size;
    return true;
}

bool ArchivoPapel::revisa() {
    sys::Info st;
    // A missing name goes to abre, which creates the file there.
    if (!sys::status(ruta_, st)) return abre();
    // Closing here makes every later escribe, recorta and sincroniza return false until a regular
    // file is opened again.
    if (!st.regular()) {
        cierra();
        error_ = ruta_ + " no es un archivo regular";
        return false;
    }
    // A different device or index means the file was renamed away or replaced.
    if (fd_ < 0 || st.device != dispositivo_ || st.index != indice_) return abre();
    tamano_ = st.size;
    return true;
}

bool ArchivoPapel::reabre() {
    return abre();
}

bool ArchivoPapel::sincroniza() {
    return fd_ >= 0 && sys::sync(fd_);
}

bool ArchivoPapel::falla(const char* que) {
    error_ = std::string(que) + " " + ruta_ + ": " + causaDeError(errno);
    tamano_.reset();
    return false;
}

int64_t ArchivoPapel::tamano() {
    sys::Info st;
    if (fd_ < 0 || !sys::status(fd_, st)) {
        falla("no se pudo leer");
        return -1;
    }
    tamano_ = st.size;
    return st.size;
}

bool ArchivoPapel::recorta(int64_t bytes) {
    if (fd_ < 0) return false;
    // Only an interrupted call is retried. Any other failure leaves tamano_ empty.
    while (!sys::truncate(fd_, bytes))
        if (errno != EINTR) return falla("no se pudo recortar");
    tamano_ = bytes;
    return true;
}

bool ArchivoPapel::escribe(int64_t desde, std::string_view datos) {
    if (fd_ < 0) return false;
    if (!atomic_file::writeAllAt(fd_, datos, desde)) return falla("no se pudo escribir");
    // The size can only grow, and only when it is known. With a size of 100, 20 bytes written at
    // 90 give 110.
    if (tamano_) tamano_ = std::max(*tamano_, desde + static_cast<int64_t>(datos.size()));
    return true;
}

bool ArchivoPapel::lee(int64_t desde, std::size_t n, std::string& destino) {
    destino.resize(n);
    std::size_t leidos = 0;
    // Short reads are continued until n bytes are read or end of file is reached. destino then
    // keeps only what was read.
    while (leidos < n) {
        const int64_t r = sys::readAt(fd_, destino.data() + leidos, n - leidos, desde + static_cast<int64_t>(leidos));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return falla("no se pudo leer");
        if (r == 0) break;
        leidos += static_cast<std::size_t>(r);
    }
    destino.resize(leidos);
    return true;
}

std::string apartaPapel(const std::string& ruta) {
    const std::size_t barra = sys::lastSeparator(ruta);
    const std::string directorio = ruta.substr(0, barra + 1);
    const std::tm tm = sys::localTime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
    char sello[32];
    std::strftime(sello, sizeof sello, "%Y%m%d-%H%M%S", &tm);
    // A name that exists, even as a dangling link, is skipped. The first free name is used, and if
    // the rename fails no other name is tried. With all 99 names taken, the result is empty.
    for (int n = 1; n < 100; ++n) {
        std::string nombre = directorio + "Papel-" + sello;
        if (n > 1) nombre.append(1, '-').append(std::to_string(n));
        nombre += ".txt";
        sys::Info st;
        if (sys::linkStatus(nombre, st)) continue;
        return sys::rename(ruta, nombre) ? nombre : std::string();
    }
    return {};
}

}  // namespace emulador
