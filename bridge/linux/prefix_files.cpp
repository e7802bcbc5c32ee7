#include "bridge/linux/prefix_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace puente {

int creaCarpetas(const std::string& ruta, std::string& donde) {
    // Each parent in turn, from the root down; mkdir alone tells a peer's
    // directory (EEXIST) from a failure.
    for (std::size_t fin = ruta.find('/', 1);; fin = ruta.find('/', fin + 1)) {
        const std::string parte = ruta.substr(0, fin);
        if (!parte.empty() && ::mkdir(parte.c_str(), 0755) != 0) {
            const int error = errno;
            struct stat st {};
            if (error != EEXIST || ::stat(parte.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                donde = parte;
                return error == EEXIST ? ENOTDIR : error;
            }
        }
        if (fin == std::string::npos) return 0;
    }
}

int enlaza(const std::string& destino, const std::string& enlace, bool reemplaza) {
    std::vector<char> leido(destino.size() + 2);
    const ssize_t n = ::readlink(enlace.c_str(), leido.data(), leido.size());
    if (n >= 0) {
        if (std::string(leido.data(), static_cast<std::size_t>(n)) == destino) return 0;
        if (!reemplaza) return EEXIST;
    } else if (errno == EINVAL) {
        return EEXIST;  // something there that is not a link
    } else if (errno != ENOENT) {
        return errno;
    }
    // A name no peer uses: this process's and a count of its own.
    static std::atomic<unsigned> cuenta{0};
    const std::string temporal =
        enlace + ".nuevo-" + std::to_string(::getpid()) + "-" + std::to_string(cuenta.fetch_add(1));
    ::unlink(temporal.c_str());
    if (::symlink(destino.c_str(), temporal.c_str()) != 0) return errno;
    if (::rename(temporal.c_str(), enlace.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporal.c_str());
        return error;
    }
    return 0;
}

std::optional<uid_t> duenoAjeno(const std::string& ruta) {
    struct stat st {};
    if (::stat(ruta.c_str(), &st) != 0 || st.st_uid == ::geteuid()) return std::nullopt;
    return st.st_uid;
}

}  // namespace puente
