#include "common/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "common/test_hooks.h"

namespace ini {
namespace {

std::function<void(const std::string&)>& ganchoAntesDeRenombrar() {
    static std::function<void(const std::string&)> gancho;
    return gancho;
}

// One line of the file, its text without the line break and the break itself
// ("\r\n", "\n" or nothing on a last line without one), so that a rewrite can
// give every untouched line back exactly.
struct Linea {
    std::string texto;
    std::string fin;
};

std::vector<Linea> partirLineas(const std::string& contenido) {
    std::vector<Linea> lineas;
    std::size_t inicio = 0;
    while (inicio < contenido.size()) {
        const std::size_t nl = contenido.find('\n', inicio);
        if (nl == std::string::npos) {
            lineas.push_back({contenido.substr(inicio), ""});
            break;
        }
        std::size_t finTexto = nl;
        if (finTexto > inicio && contenido[finTexto - 1] == '\r') --finTexto;
        lineas.push_back({contenido.substr(inicio, finTexto - inicio), contenido.substr(finTexto, nl + 1 - finTexto)});
        inicio = nl + 1;
    }
    return lineas;
}

bool esBlanco(char c) {
    return c == ' ' || c == '\t';
}

std::string_view recortar(std::string_view s) {
    while (!s.empty() && esBlanco(s.front())) s.remove_prefix(1);
    while (!s.empty() && esBlanco(s.back())) s.remove_suffix(1);
    return s;
}

char minuscula(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool igualesSinMayusculas(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (minuscula(a[i]) != minuscula(b[i])) return false;
    return true;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> nombreSeccion(std::string_view linea) {
    // A byte-order mark left by an editor must not hide the first section.
    if (linea.starts_with("\xEF\xBB\xBF")) linea.remove_prefix(3);
    linea = recortar(linea);
    if (!linea.starts_with('[')) return std::nullopt;
    linea.remove_prefix(1);
    return recortar(linea.substr(0, linea.find(']')));
}

// The key name of a "key=value" line, or nothing for comments, headers and
// lines without '='.
std::optional<std::string_view> nombreClave(std::string_view linea) {
    const std::string_view sinSangria = recortar(linea);
    if (sinSangria.empty() || sinSangria.front() == ';' || sinSangria.front() == '[') return std::nullopt;
    const std::size_t igual = linea.find('=');
    if (igual == std::string_view::npos) return std::nullopt;
    return recortar(linea.substr(0, igual));
}

// Where a key stands in the file: its section's header, the key's own line,
// and the section's last key line, which is where a missing key goes.
struct Ubicacion {
    std::optional<std::size_t> seccion;
    std::optional<std::size_t> clave;
    std::optional<std::size_t> ultimaClave;
};

Ubicacion ubicar(const std::vector<Linea>& lineas, std::string_view seccion, std::string_view clave) {
    Ubicacion u;
    std::size_t i = 0;
    for (; i < lineas.size(); ++i) {
        const auto nombre = nombreSeccion(lineas[i].texto);
        if (nombre && igualesSinMayusculas(*nombre, seccion)) break;
    }
    if (i == lineas.size()) return u;
    u.seccion = i;
    for (++i; i < lineas.size() && !nombreSeccion(lineas[i].texto); ++i) {
        const auto nombre = nombreClave(lineas[i].texto);
        if (!nombre) continue;
        u.ultimaClave = i;
        if (!u.clave && igualesSinMayusculas(*nombre, clave)) u.clave = i;
    }
    return u;
}

enum class Lectura { Leido, NoExiste, Fallo };

Lectura leerArchivo(const std::string& ruta, std::string& contenido, struct stat* info = nullptr) {
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Lectura::NoExiste : Lectura::Fallo;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Lectura::Fallo;
    }
    if (info) *info = st;
    contenido.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return Lectura::Fallo;
        }
        contenido.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return Lectura::Leido;
}

// A line break inside a value would split it into lines of its own, and a zero
// byte would cut it short for readers in C: both are written as blanks.
std::string valorDeUnaLinea(std::string_view valor) {
    std::string limpio(valor);
    for (char& c : limpio)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return limpio;
}

// The key as spelt on disk and the blanks around '=' stay; only the value changes.
std::string conValor(const Linea& linea, std::string_view valor) {
    std::size_t inicio = linea.texto.find('=') + 1;
    while (inicio < linea.texto.size() && esBlanco(linea.texto[inicio])) ++inicio;
    return linea.texto.substr(0, inicio) + valorDeUnaLinea(valor);
}

std::string editar(const std::string& contenido, std::string_view seccion, std::string_view clave,
                   std::string_view valor) {
    std::vector<Linea> lineas = partirLineas(contenido);
    // Added lines follow the file's own line breaks.
    std::string fin = "\n";
    for (const Linea& l : lineas)
        if (!l.fin.empty()) {
            fin = l.fin;
            break;
        }
    const Ubicacion u = ubicar(lineas, seccion, clave);
    const std::string nuevaClave = std::string(clave) + "=" + valorDeUnaLinea(valor);
    if (u.clave) {
        lineas[*u.clave].texto = conValor(lineas[*u.clave], valor);
    } else if (u.seccion) {
        // After the section's last key, so that comments and blank lines that
        // introduce the next section stay with it.
        const std::size_t tras = u.ultimaClave.value_or(*u.seccion);
        Linea nueva{nuevaClave, lineas[tras].fin};
        if (lineas[tras].fin.empty()) lineas[tras].fin = fin;
        lineas.insert(lineas.begin() + static_cast<std::ptrdiff_t>(tras) + 1, nueva);
    } else {
        if (!lineas.empty()) {
            if (lineas.back().fin.empty()) lineas.back().fin = fin;
            if (!recortar(lineas.back().texto).empty()) lineas.push_back({"", fin});
        }
        lineas.push_back({"[" + std::string(seccion) + "]", fin});
        lineas.push_back({nuevaClave, fin});
    }
    std::string resultado;
    resultado.reserve(contenido.size() + nuevaClave.size() + seccion.size() + 8);
    for (const Linea& l : lineas) resultado += l.texto + l.fin;
    return resultado;
}

bool escribirTodo(int fd, const std::string& datos) {
    std::size_t hecho = 0;
    while (hecho < datos.size()) {
        const ssize_t n = ::write(fd, datos.data() + hecho, datos.size() - hecho);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        hecho += static_cast<std::size_t>(n);
    }
    return true;
}

// Opens a new file beside the destination; created with mode 0666 so that
// the umask decides a new file's permissions as for any other file.
int crearTemporal(const std::string& destino, std::string& ruta) {
    static std::atomic<unsigned> contador{0};
    for (int intento = 0; intento < 100; ++intento) {
        ruta = destino + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(contador++);
        const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void sincronizarDirectorio(const std::string& directorio) {
    const int fd = ::open(directorio.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string rutaCompleta(const std::string& ruta) {
    std::error_code ec;
    const std::filesystem::path absoluta = std::filesystem::absolute(ruta, ec);
    return ec ? ruta : absoluta.lexically_normal().string();
}

}  // namespace

std::string readString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
    try {
        std::string contenido;
        if (leerArchivo(path, contenido) != Lectura::Leido) return std::string(defaultValue);
        const std::vector<Linea> lineas = partirLineas(contenido);
        const Ubicacion u = ubicar(lineas, section, key);
        if (!u.clave) return std::string(defaultValue);
        const std::string& texto = lineas[*u.clave].texto;
        std::string_view valor = recortar(std::string_view(texto).substr(texto.find('=') + 1));
        if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
            valor = valor.substr(1, valor.size() - 2);
        return std::string(valor);
    } catch (...) {
        return std::string(defaultValue);
    }
}

void writeString(const std::string& path, std::string_view section, std::string_view key, std::string_view value) {
    const std::string completa = rutaCompleta(path);
    // Through a symbolic link the file it names is replaced, not the link.
    std::string destino = completa;
    if (char* real = ::realpath(completa.c_str(), nullptr)) {
        destino = real;
        std::free(real);
    }

    std::string contenido;
    struct stat info {};
    const Lectura lectura = leerArchivo(destino, contenido, &info);
    if (lectura == Lectura::Fallo) throw WriteError(completa);
    const bool existe = lectura == Lectura::Leido;
    // A file nobody may write is read-only, as the Windows attribute is, even
    // for a user whom the permissions would not stop; the rename would.
    if (existe && (::access(destino.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0)) throw WriteError(completa);

    const std::string nuevo = editar(contenido, section, key, value);
    if (existe && nuevo == contenido) return;

    const std::filesystem::path directorio = std::filesystem::path(destino).parent_path();
    std::error_code ec;
    if (!directorio.empty()) std::filesystem::create_directories(directorio, ec);
    if (ec) throw WriteError(completa);

    std::string temporal;
    const int fd = crearTemporal(destino, temporal);
    if (fd < 0) throw WriteError(completa);
    bool bien = true;
    if (existe) {
        bien = ::fchmod(fd, info.st_mode & 07777) == 0;
        // Keeps the owner when an administrator edits a user's file; allowed to fail.
        if (::fchown(fd, info.st_uid, info.st_gid) != 0) errno = 0;
    }
    bien = bien && escribirTodo(fd, nuevo) && ::fsync(fd) == 0;
    bien = ::close(fd) == 0 && bien;
    if (bien && ganchoAntesDeRenombrar()) ganchoAntesDeRenombrar()(temporal);
    bien = bien && ::rename(temporal.c_str(), destino.c_str()) == 0;
    if (!bien) {
        ::unlink(temporal.c_str());
        throw WriteError(completa);
    }
    sincronizarDirectorio(directorio.empty() ? "." : directorio.string());
}

void pruebas::fijarAntesDeRenombrar(std::function<void(const std::string&)> gancho) {
    ganchoAntesDeRenombrar() = std::move(gancho);
}

}  // namespace ini
