#include "emulator/printer/paper_roll.h"

#include <algorithm>
#include <optional>

#include "common/system/system.h"
#include "emulator/output/output_files.h"

namespace emulador {
namespace {

constexpr std::size_t kTramo = 64 * 1024;

// How much paper past what is vouched for an opening looks at before it
// vouches for it: each opening then reads at most this much, and a busy
// day costs one sync of the paper at the next opening rather than a sync
// at every command.
constexpr int64_t kSinRevisarMaximo = 1024 * 1024;

std::string renglon(const LineaCinta& linea) {
    return sinSaltos(linea.texto) + '\n';
}

// Writes the roll's lines from `desde` on as they come, in large pieces.
class Escritura {
  public:
    Escritura(ArchivoPapel& archivo, int64_t desde) : archivo_(archivo), fin_(desde) {}
    void agrega(const std::string& texto) {
        pendiente_ += texto;
        if (pendiente_.size() >= kTramo) vacia();
    }
    int64_t termina() {
        vacia();
        return fin_;
    }

  private:
    ArchivoPapel& archivo_;
    int64_t fin_;
    std::string pendiente_;

    void vacia() {
        if (!archivo_.escribe(fin_, pendiente_)) throw ErrorPapel(archivo_.error());
        fin_ += static_cast<int64_t>(pendiente_.size());
        pendiente_.clear();
    }
};

// Reads the paper forward in large pieces, a line's worth at a time.
class Lectura {
  public:
    Lectura(ArchivoPapel& archivo, int64_t desde) : archivo_(archivo), inicio_(desde) {}
    // Up to n bytes from where the last read ended (fewer at the end of the file).
    const std::string& lee(std::size_t n) {
        if (usado_ + n > bloque_.size()) {
            inicio_ += static_cast<int64_t>(usado_);
            if (!archivo_.lee(inicio_, std::max(n, kTramo), bloque_)) throw ErrorPapel(archivo_.error());
            usado_ = 0;
        }
        leido_.assign(bloque_, usado_, std::min(n, bloque_.size() - usado_));
        usado_ += leido_.size();
        return leido_;
    }

  private:
    ArchivoPapel& archivo_;
    int64_t inicio_;
    std::string bloque_;
    std::size_t usado_ = 0;
    std::string leido_;
};

// A new paper with every line of the roll, in place of one that is not the
// roll's: the old one is kept aside. Answers its size.
int64_t escribeDeNuevo(Almacen& almacen, ArchivoPapel& archivo) {
    if (apartaPapel(archivo.ruta()).empty())
        throw ErrorPapel("no se pudo apartar " + archivo.ruta() + " para escribirlo de nuevo");
    if (!archivo.reabre()) throw ErrorPapel(archivo.error());
    Escritura escritura(archivo, 0);
    almacen.recorreCinta({}, [&](const LineaCinta& l) { escritura.agrega(renglon(l)); });
    return escritura.termina();
}

// Bytes that the disk never had: a power cut may leave a file whose size
// reached the disk without its data, zeros in place of the text. The paper
// never holds a zero byte of its own.
bool perdido(const std::string& leido) {
    return leido.find('\0') != std::string::npos;
}

// The paper compared with the roll, line by line from `desde` (a line and
// the paper's size before it): as long as they agree nothing is written;
// where the file ends (maybe in the middle of a line cut by a crash) or
// where the disk lost what was written (zeros), the rest of the roll is
// written; if it says anything else, it is not this roll's paper. Answers
// the paper's size after the roll's last line.
int64_t repasa(Almacen& almacen, ArchivoPapel& archivo, const PosicionPapel& desde) {
    int64_t fin = desde.bytes.value_or(0);
    {
        enum class Paso { Comparando, Agregando, Distinto } paso = Paso::Comparando;
        Lectura lectura(archivo, fin);
        std::optional<Escritura> escritura;
        FiltroCinta todo;
        todo.desdeLinea = desde.lineas + 1;
        almacen.recorreCinta(todo, [&](const LineaCinta& l) {
            if (paso == Paso::Distinto) return;
            const std::string texto = renglon(l);
            if (paso == Paso::Comparando) {
                const std::string& leido = lectura.lee(texto.size());
                if (leido == texto) {
                    fin += static_cast<int64_t>(texto.size());
                    return;
                }
                // Fewer bytes than the line, the start of it: the file ends there.
                if ((leido.size() < texto.size() && texto.starts_with(leido)) || perdido(leido)) {
                    if (!archivo.recorta(fin)) throw ErrorPapel(archivo.error());
                    paso = Paso::Agregando;
                    escritura.emplace(archivo, fin);
                } else {
                    paso = Paso::Distinto;
                    return;
                }
            }
            escritura->agrega(texto);
        });
        if (paso == Paso::Agregando) fin = escritura->termina();
        if (paso == Paso::Comparando) {
            // Every line of the roll is there: after them, a cut line, or
            // what the disk never had, is cut off; whole lines are not the
            // roll's.
            const int64_t tamano = archivo.tamano();
            if (tamano < 0) throw ErrorPapel(archivo.error());
            if (tamano > fin) {
                std::string resto;
                if (!archivo.lee(fin, static_cast<std::size_t>(tamano - fin), resto)) throw ErrorPapel(archivo.error());
                if (resto.find('\n') == std::string::npos || perdido(resto)) {
                    if (!archivo.recorta(fin)) throw ErrorPapel(archivo.error());
                } else {
                    paso = Paso::Distinto;
                }
            }
        }
        if (paso != Paso::Distinto) return fin;
    }
    return escribeDeNuevo(almacen, archivo);
}

// How many of the roll's last lines an opening compares with the paper's
// end: more than any one command prints but a report.
constexpr int64_t kLineasDelFinal = 64;

// The paper past what is vouched for, of the size the roll says, as far as
// an opening looks: no zero byte in it (what a power cut leaves where the
// disk had a file's size and not its data), and its last lines the roll's.
// Reading the text is cheap; comparing each line with the roll is not,
// and a power cut leaves zeros, not other text.
bool intacto(Almacen& almacen, ArchivoPapel& archivo, const PosicionPapel& revisado, const PosicionPapel& final) {
    const int64_t hasta = final.bytes.value_or(0);
    std::string bloque;
    for (int64_t desde = *revisado.bytes; desde < hasta; desde += static_cast<int64_t>(kTramo)) {
        if (!archivo.lee(desde, static_cast<std::size_t>(std::min<int64_t>(kTramo, hasta - desde)), bloque))
            throw ErrorPapel(archivo.error());
        if (perdido(bloque)) return false;
    }
    // The last lines, from where the roll places the first of them.
    PosicionPapel desde = revisado;
    if (final.lineas - kLineasDelFinal > revisado.lineas) {
        const std::optional<int64_t> fin = almacen.finDeLinea(final.lineas - kLineasDelFinal);
        if (fin) desde = {final.lineas - kLineasDelFinal, fin};
    }
    bool igual = true;
    Lectura lectura(archivo, *desde.bytes);
    FiltroCinta ultimas;
    ultimas.desdeLinea = desde.lineas + 1;
    almacen.recorreCinta(ultimas, [&](const LineaCinta& l) {
        if (igual) igual = lectura.lee(l.texto.size() + 1) == renglon(l);
    });
    return igual;
}

}  // namespace

bool ajustaPapel(Almacen& almacen, ArchivoPapel& archivo, Revision revision) {
    archivo.olvida();
    const PosicionPapel final = almacen.finCinta();
    const PosicionPapel revisado = almacen.papelRevisado();
    if (!archivo.revisa()) throw ErrorPapel(archivo.error());
    const int64_t tamano = archivo.tamanoConocido().value_or(0);
    const int64_t esperado = final.bytes.value_or(0);
    if (revisado.bytes && tamano >= esperado) {
        // The lines of a command that never committed.
        if (tamano > esperado && !archivo.recorta(esperado)) throw ErrorPapel(archivo.error());
        // A live printer trusts the size it left; an opening also looks at
        // what is not vouched for, which a power cut may have emptied.
        if (revision == Revision::Rapida) return false;
        if (esperado - *revisado.bytes < kSinRevisarMaximo && intacto(almacen, archivo, revisado, final)) return false;
    }
    // What is vouched for is not compared again, unless the file lost it.
    const PosicionPapel desde = revisado.bytes && tamano >= *revisado.bytes ? revisado : PosicionPapel{0, 0};
    const int64_t fin = repasa(almacen, archivo, desde);
    archivo.olvida();
    if (revisado.bytes && fin - *desde.bytes < kSinRevisarMaximo) return false;
    // Vouched for only once it is on the disk.
    if (!archivo.sincroniza()) return false;
    almacen.guardaPapelRevisado({final.lineas, fin});
    return true;
}

Impresion::Impresion(Almacen& almacen, ArchivoPapel& archivo, const std::vector<LineaImpresa>& lineas,
                     const std::string& momento, bool asegura)
    : archivo_(archivo) {
    const PosicionPapel final = almacen.agregaCinta(lineas, momento);
    if (!almacen.papelRevisado().bytes)
        throw ErrorPapel("no se pudo poner " + archivo_.ruta() + " al día con el rollo de auditoría");
    std::string texto;
    for (const LineaImpresa& l : lineas) {
        texto += sinSaltos(l.texto);
        texto += '\n';
    }
    // Where the paper ended before these lines, by the roll.
    const int64_t antes = *final.bytes - static_cast<int64_t>(texto.size());
    // The size this command's check of the paper found (under the same write
    // lock, so no other printing command wrote since), or a look now.
    if (!archivo_.tamanoConocido() && !archivo_.revisa()) throw ErrorPapel(archivo_.error());
    const int64_t tamano = *archivo_.tamanoConocido();
    if (tamano < antes) throw ErrorPapel(archivo_.ruta() + " es más corto de lo que el rollo de auditoría ya imprimió");
    if (tamano > antes && !archivo_.recorta(antes)) throw ErrorPapel(archivo_.error());
    desde_ = antes;
    escrito_ = true;
    try {
        if (!archivo_.escribe(desde_, texto)) throw ErrorPapel(archivo_.error());
        if (asegura && archivo_.sincroniza()) almacen.guardaPapelRevisado(final);
    } catch (...) {
        archivo_.recorta(desde_);
        throw;
    }
}

Impresion::~Impresion() {
    if (escrito_ && !confirmada_) archivo_.recorta(desde_);
}

}  // namespace emulador
