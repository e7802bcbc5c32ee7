#include "common/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/ini_codificacion.h"
#include "common/system/system.h"
#include "common/test_hooks.h"
#include "common/unique_fd.h"

namespace ini {
namespace {

using namespace std::chrono_literals;

// Long enough for any honest writer; a process stopped while holding the lock
// must not hang the console or the printer for ever.
constexpr auto kEsperaCandado = 10s;

std::function<void(const std::string&)>& ganchoAntesDeRenombrar() {
    static std::function<void(const std::string&)> gancho;
    return gancho;
}

// One line of the file, its text without the line break and the break itself
// ("\r\n", "\n", a lone "\r", or nothing on a last line without one), so that
// a rewrite can give every untouched line back exactly.
struct Linea {
    std::string texto;
    std::string fin;
};

std::vector<Linea> partirLineas(const std::string& contenido) {
    std::vector<Linea> lineas;
    std::size_t inicio = 0;
    while (inicio < contenido.size()) {
        const std::size_t salto = contenido.find_first_of("\r\n", inicio);
        if (salto == std::string::npos) {
            lineas.push_back({contenido.substr(inicio), ""});
            break;
        }
        const bool crlf = contenido[salto] == '\r' && salto + 1 < contenido.size() && contenido[salto + 1] == '\n';
        const std::size_t largo = crlf ? 2 : 1;
        lineas.push_back({contenido.substr(inicio, salto - inicio), contenido.substr(salto, largo)});
        inicio = salto + largo;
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

std::optional<std::string> valorEn(const std::string& texto, std::string_view seccion, std::string_view clave) {
    const std::vector<Linea> lineas = partirLineas(texto);
    const Ubicacion u = ubicar(lineas, seccion, clave);
    if (!u.clave) return std::nullopt;
    const std::string& linea = lineas[*u.clave].texto;
    std::string_view valor = recortar(std::string_view(linea).substr(linea.find('=') + 1));
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
        valor = valor.substr(1, valor.size() - 2);
    return std::string(valor);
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
        std::string cabecera(1, '[');
        cabecera.append(seccion).push_back(']');
        lineas.push_back({std::move(cabecera), fin});
        lineas.push_back({nuevaClave, fin});
    }
    std::string resultado;
    resultado.reserve(contenido.size() + nuevaClave.size() + seccion.size() + 8);
    for (const Linea& l : lineas) resultado += l.texto + l.fin;
    return resultado;
}

// Opens a regular file only: anything else at the path (a FIFO with no
// writer would block an ordinary open for ever; a device may act on being
// opened) is refused before it is opened, and again after, should it have
// been swapped in between.
UniqueFd abrirRegular(const std::string& ruta, int modo) {
    sys::Info st;
    if (sys::status(ruta, st) && !st.regular()) {
        errno = EINVAL;
        return UniqueFd();
    }
    UniqueFd fd(sys::open(ruta, modo | sys::kNoBlock));
    if (!fd.valid()) return fd;
    if (!sys::status(fd.get(), st) || !st.regular()) {
        errno = EINVAL;
        return UniqueFd();
    }
    return fd;
}

enum class Lectura { Leido, NoExiste, NoEsArchivo, Ilegible, Fallo };

Lectura leerArchivo(const std::string& ruta, std::string& contenido, sys::Info* info) {
    if (!sys::status(ruta, *info)) return errno == ENOENT ? Lectura::NoExiste : Lectura::Fallo;
    if (!info->regular()) return Lectura::NoEsArchivo;
    const UniqueFd fd = abrirRegular(ruta, sys::kRead);
    if (!fd.valid())
        return errno == ENOENT ? Lectura::NoExiste : errno == EINVAL ? Lectura::NoEsArchivo : Lectura::Ilegible;
    sys::status(fd.get(), *info);
    contenido.clear();
    char buffer[16384];
    for (;;) {
        const int64_t n = sys::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return Lectura::Ilegible;
        }
        contenido.append(buffer, static_cast<std::size_t>(n));
    }
    return Lectura::Leido;
}

std::string rutaCompleta(const std::string& ruta) {
    std::error_code ec;
    const std::filesystem::path absoluta = std::filesystem::absolute(sys::fsPath(ruta), ec);
    return ec ? ruta : sys::utf8(absoluta.lexically_normal());
}

// The file a path stands for: through symbolic links, the file they name,
// also when that does not exist yet, so that a write never replaces a link
// with a file of its own.
std::string resolverDestino(const std::string& completa) {
    if (std::optional<std::string> real = sys::realPath(completa)) return *real;
    std::filesystem::path actual = sys::fsPath(completa);
    for (int salto = 0; salto < 40; ++salto) {
        sys::Info st;
        if (!sys::linkStatus(sys::utf8(actual), st) || !st.link()) break;
        const std::optional<std::string> objetivo = sys::readLink(sys::utf8(actual));
        if (!objetivo) break;
        const std::filesystem::path destino = sys::fsPath(*objetivo);
        actual = destino.is_absolute() ? destino : actual.parent_path() / destino;
    }
    // The last name does not exist; its directory may yet be reached through
    // links of its own.
    if (std::optional<std::string> real = sys::realPath(sys::utf8(actual.parent_path())))
        actual = sys::fsPath(*real) / actual.filename();
    return sys::utf8(actual);
}

bool mismoArchivo(int fd, const std::string& ruta) {
    sys::Info abierto, actual;
    return sys::status(fd, abierto) && sys::status(ruta, actual) && abierto.sameFile(actual);
}

// The advisory lock of one configuration file, held for the life of the
// object. Its object is "<file>.lock" when that exists or, for a writer, can
// be made; otherwise the file itself, which a reader that cannot see a lock
// file picks alike. Readers never make the lock file: a reader of a
// directory it may write must not move a writer of a directory it may not
// off the object they share.
class Candado {
  public:
    Candado(const std::string& destino, bool exclusivo) {
        const auto limite = std::chrono::steady_clock::now() + kEsperaCandado;
        for (int intento = 0; intento < 100; ++intento) {
            bool sobreElArchivo = false;
            fd_ = abrir(destino, exclusivo, sobreElArchivo);
            // Neither a lock file nor the file: there is nothing to keep apart.
            if (!fd_.valid()) return;
            if (!esperar(exclusivo, limite)) {
                tomado_ = false;
                return;
            }
            // A rename while we waited leaves our lock on a file that is gone.
            if (!sobreElArchivo || mismoArchivo(fd_.get(), destino)) return;
            fd_.close();
        }
    }
    Candado(const Candado&) = delete;
    Candado& operator=(const Candado&) = delete;

    bool tomado() const { return tomado_; }

  private:
    static UniqueFd abrir(const std::string& destino, bool exclusivo, bool& sobreElArchivo) {
        const std::string ruta = destino + ".lock";
        UniqueFd fd;
        if (exclusivo) fd = abrirCandado(ruta, sys::kReadWrite | sys::kCreate);
        if (!fd.valid()) fd = abrirCandado(ruta, sys::kRead);
        if (fd.valid()) return fd;
        sobreElArchivo = true;
        return abrirRegular(destino, sys::kRead);
    }

    // Never through a link, so that a link planted under this name cannot
    // make a writer create a file elsewhere.
    static UniqueFd abrirCandado(const std::string& ruta, int modo) {
        UniqueFd fd(sys::open(ruta, modo | sys::kNoFollow | sys::kNoBlock, 0666));
        sys::Info st;
        if (fd.valid() && (!sys::status(fd.get(), st) || !st.regular())) return UniqueFd();
        return fd;
    }

    bool esperar(bool exclusivo, std::chrono::steady_clock::time_point limite) const {
        auto pausa = 1ms;
        for (;;) {
            const sys::Lock candado = sys::tryLock(fd_.get(), exclusivo);
            // A file system without locks: go on as before there were any.
            if (candado != sys::Lock::Busy) return true;
            if (std::chrono::steady_clock::now() >= limite) return false;
            std::this_thread::sleep_for(pausa);
            pausa = std::min(pausa * 2, 16ms);
        }
    }

    UniqueFd fd_;
    bool tomado_ = true;
};

// The errors of a directory that takes no new name, or of a file that cannot
// be renamed over (a mount point): the file itself may still be writable.
bool directorioRechaza(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == EBUSY || error == EXDEV;
}

enum class Reemplazo { Hecho, DirectorioRechaza, Fallo };

// Durable: a configuration saved is there after a power cut. A new file is
// created with mode 0666 so that the umask decides its permissions as for
// any other file; a replaced one keeps its own, and its owner when an
// administrator edits a user's file.
Reemplazo reemplazarAtomicamente(const std::string& destino, const std::string& nuevo, const sys::Info* anterior) {
    using atomic_file::Writer;
    Writer escritor(destino, atomic_file::Durability::Synced, 0666);
    if (!escritor.isOpen())
        return directorioRechaza(escritor.error()) ? Reemplazo::DirectorioRechaza : Reemplazo::Fallo;
    if (anterior && !sys::keepOwnership(escritor.fd(), *anterior)) return Reemplazo::Fallo;
    escritor.write(nuevo);
    if (escritor.commit(ganchoAntesDeRenombrar())) return Reemplazo::Hecho;
    return escritor.failure() == Writer::Failure::Rename && directorioRechaza(escritor.error())
               ? Reemplazo::DirectorioRechaza
               : Reemplazo::Fallo;
}

// Not atomic: a crash in the middle leaves the file half written, as Windows
// leaves it. Only where the atomic way is closed.
bool escribirEnSuLugar(const std::string& destino, const std::string& nuevo) {
    UniqueFd fd = abrirRegular(destino, sys::kWrite);
    if (!fd.valid()) return false;
    const bool bien = atomic_file::writeAll(fd.get(), nuevo) &&
                      sys::truncate(fd.get(), static_cast<int64_t>(nuevo.size())) && sys::sync(fd.get());
    return fd.close() && bien;
}

}  // namespace

NombreNoValido::NombreNoValido(std::string_view nombre)
    : ConsoleError("Nombre no válido en FISCALVE32.ini: «" + cp1252::toUtf8(nombre) +
                   "» (un nombre de sección o de clave no lleva saltos de línea, '=', '[', ']' ni bytes nulos)") {}

bool nombreValido(std::string_view nombre) {
    return nombre.find_first_of(std::string_view("\r\n=[]\0", 6)) == std::string_view::npos;
}

std::string Instantanea::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    const auto valor = valorEn(texto_, cp1252::toUtf8(section), cp1252::toUtf8(key));
    return valor ? cp1252::fromUtf8(*valor) : std::string(defaultValue);
}

std::string Instantanea::readUtf8(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    const auto valor = valorEn(texto_, section, key);
    return valor ? *valor : std::string(defaultValue);
}

Instantanea leer(const std::string& path) {
    Instantanea leida;
    try {
        const std::string destino = resolverDestino(rutaCompleta(path));
        // A lock not had in time still allows the read: a rename is seen
        // whole, and only an in-place rewrite could be seen half done.
        const Candado candado(destino, false);
        std::string contenido;
        sys::Info info;
        switch (leerArchivo(destino, contenido, &info)) {
            case Lectura::Leido:
                leida.estado_ = Estado::Leido;
                leida.regular_ = true;
                leida.texto_ = decodificar(contenido).texto;
                break;
            case Lectura::NoExiste:
                leida.estado_ = Estado::NoExiste;
                break;
            case Lectura::NoEsArchivo:
                leida.estado_ = Estado::NoEsArchivo;
                break;
            case Lectura::Ilegible:
                leida.estado_ = Estado::Ilegible;
                leida.regular_ = true;
                break;
            case Lectura::Fallo:
                leida.estado_ = Estado::Ilegible;
                break;
        }
    } catch (...) {
        return Instantanea();
    }
    return leida;
}

std::string readString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
    return leer(path).readString(section, key, defaultValue);
}

void writeString(const std::string& path, std::string_view section, std::string_view key, std::string_view value) {
    for (const std::string_view nombre : {section, key})
        if (!nombreValido(nombre)) throw NombreNoValido(nombre);
    const std::string completa = rutaCompleta(path);
    const std::string destino = resolverDestino(completa);
    const std::filesystem::path directorio = sys::fsPath(destino).parent_path();
    std::error_code ec;
    if (!directorio.empty()) std::filesystem::create_directories(directorio, ec);
    if (ec) throw WriteError(completa);

    const Candado candado(destino, true);
    if (!candado.tomado()) throw WriteError(completa);

    std::string contenido;
    sys::Info info;
    const Lectura lectura = leerArchivo(destino, contenido, &info);
    if (lectura != Lectura::Leido && lectura != Lectura::NoExiste) throw WriteError(completa);
    const bool existe = lectura == Lectura::Leido;
    // A file nobody may write is read-only, as the Windows attribute is, even
    // for a user whom the permissions would not stop; the rename would.
    if (existe && (!sys::writable(destino) || info.readOnly)) throw WriteError(completa);

    const std::string nuevo = conClaveEscrita(contenido, section, key, value);
    if (existe && nuevo == contenido) return;

    switch (reemplazarAtomicamente(destino, nuevo, existe ? &info : nullptr)) {
        case Reemplazo::Hecho:
            return;
        case Reemplazo::DirectorioRechaza:
            if (existe && escribirEnSuLugar(destino, nuevo)) return;
            break;
        case Reemplazo::Fallo:
            break;
    }
    throw WriteError(completa);
}

std::string conClaveEscrita(const std::string& archivo, std::string_view section, std::string_view key,
                            std::string_view value) {
    Texto texto = decodificar(archivo);
    texto.texto = editar(texto.texto, cp1252::toUtf8(section), cp1252::toUtf8(key), cp1252::toUtf8(value));
    std::string nuevo = codificar(texto);
    // A Windows-1252 file is told from UTF-8 by its bytes alone: a value
    // whose bytes are well-formed UTF-8 by chance ("Ã©", C3 A9) in a file
    // otherwise ASCII would be read back as UTF-8, another value ("é"). Such
    // a file is written as Windows' own profile functions write a Unicode
    // one, UTF-16 with its mark, which they and this layer read alike.
    if (texto.codificacion == Codificacion::Windows1252 &&
        decodificar(nuevo).codificacion != Codificacion::Windows1252) {
        texto.codificacion = Codificacion::Utf16LE;
        texto.marca = true;
        nuevo = codificar(texto);
    }
    return nuevo;
}

std::optional<std::string> valorLeido(const std::string& archivo, std::string_view section, std::string_view key) {
    const auto valor = valorEn(decodificar(archivo).texto, cp1252::toUtf8(section), cp1252::toUtf8(key));
    return valor ? std::optional(cp1252::fromUtf8(*valor)) : std::nullopt;
}

void pruebas::fijarAntesDeRenombrar(std::function<void(const std::string&)> gancho) {
    ganchoAntesDeRenombrar() = std::move(gancho);
}

}  // namespace ini
