#include "emulator/printer/paper_roll.h"

#include "common/system/system.h"
#include "emulator/output/output_files.h"

namespace emulador {
namespace {

constexpr std::size_t kTramo = 64 * 1024;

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

// A new paper with every line of the roll, in place of one that is not the
// roll's: the old one is kept aside. Answers its size.
int64_t escribeDeNuevo(Almacen& almacen, const std::string& ruta) {
    if (apartaPapel(ruta).empty()) throw ErrorPapel("no se pudo apartar " + ruta + " para escribirlo de nuevo");
    ArchivoPapel nuevo(ruta);
    if (!nuevo.abierto()) throw ErrorPapel(nuevo.error());
    Escritura escritura(nuevo, 0);
    almacen.recorreCinta({}, [&](const LineaCinta& l) { escritura.agrega(renglon(l)); });
    return escritura.termina();
}

// The paper compared with the whole roll, line by line from the first: as
// long as they agree nothing is written; where the file ends (maybe in the
// middle of a line cut by a crash) the rest of the roll is written; if it
// says anything else, it is not this roll's paper.
bool repasa(Almacen& almacen, const std::string& ruta) {
    int64_t fin = 0;
    {
        ArchivoPapel archivo(ruta);
        if (!archivo.abierto()) throw ErrorPapel(archivo.error());
        enum class Paso { Comparando, Agregando, Distinto } paso = Paso::Comparando;
        std::string leido;
        std::optional<Escritura> escritura;
        almacen.recorreCinta({}, [&](const LineaCinta& l) {
            if (paso == Paso::Distinto) return;
            const std::string texto = renglon(l);
            if (paso == Paso::Comparando) {
                if (!archivo.lee(fin, texto.size(), leido)) throw ErrorPapel(archivo.error());
                if (leido == texto) {
                    fin += static_cast<int64_t>(texto.size());
                    return;
                }
                // Fewer bytes than the line, the start of it: the file ends there.
                if (leido.size() < texto.size() && texto.starts_with(leido)) {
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
            // Every line of the roll is there: after them, a cut line is cut
            // off; whole lines are not the roll's.
            const int64_t tamano = archivo.tamano();
            if (tamano < 0) throw ErrorPapel(archivo.error());
            if (tamano > fin) {
                if (!archivo.lee(fin, static_cast<std::size_t>(tamano - fin), leido)) throw ErrorPapel(archivo.error());
                if (leido.find('\n') == std::string::npos) {
                    if (!archivo.recorta(fin)) throw ErrorPapel(archivo.error());
                } else {
                    paso = Paso::Distinto;
                }
            }
        }
        if (paso != Paso::Distinto) {
            almacen.guardaPapel({almacen.lineasCinta(), fin});
            return true;
        }
    }
    fin = escribeDeNuevo(almacen, ruta);
    almacen.guardaPapel({almacen.lineasCinta(), fin});
    return true;
}

}  // namespace

bool ajustaPapel(Almacen& almacen, const std::string& directorio, Revision revision) {
    const std::string ruta = directorio + kArchivoPapel;
    const PosicionPapel posicion = almacen.papel();
    sys::Info st;
    const bool existe = sys::status(ruta, st);
    if (existe && !st.regular()) throw ErrorPapel(ruta + " no es un archivo regular");
    const int64_t tamano = existe ? st.size : 0;
    if (posicion.bytes && (revision == Revision::Rapida || posicion.lineas == almacen.lineasCinta())) {
        if (tamano == *posicion.bytes) return false;
        if (tamano > *posicion.bytes) {
            // The lines of a command that never committed.
            ArchivoPapel archivo(ruta);
            if (!archivo.abierto() || !archivo.recorta(*posicion.bytes)) throw ErrorPapel(archivo.error());
            return false;
        }
    }
    return repasa(almacen, ruta);
}

Impresion::Impresion(Almacen& almacen, const std::string& directorio, const std::vector<LineaImpresa>& lineas,
                     const std::string& momento)
    : archivo_(directorio + kArchivoPapel) {
    const PosicionPapel posicion = almacen.papel();
    const int64_t ultima = almacen.agregaCinta(lineas, momento);
    if (!archivo_.abierto()) throw ErrorPapel(archivo_.error());
    if (!posicion.bytes) throw ErrorPapel("no se pudo poner " + archivo_.ruta() + " al día con el rollo de auditoría");
    const int64_t tamano = archivo_.tamano();
    if (tamano < 0) throw ErrorPapel(archivo_.error());
    if (tamano < *posicion.bytes)
        throw ErrorPapel(archivo_.ruta() + " es más corto de lo que el rollo de auditoría ya imprimió");
    if (tamano > *posicion.bytes && !archivo_.recorta(*posicion.bytes)) throw ErrorPapel(archivo_.error());
    std::string texto;
    for (const LineaImpresa& l : lineas) {
        texto += sinSaltos(l.texto);
        texto += '\n';
    }
    desde_ = *posicion.bytes;
    escrito_ = true;
    try {
        if (!archivo_.escribe(desde_, texto)) throw ErrorPapel(archivo_.error());
        almacen.guardaPapel({ultima, desde_ + static_cast<int64_t>(texto.size())});
    } catch (...) {
        archivo_.recorta(desde_);
        throw;
    }
}

Impresion::~Impresion() {
    if (escrito_ && !confirmada_) archivo_.recorta(desde_);
}

}  // namespace emulador
