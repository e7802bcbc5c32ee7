// The emulated printer's paper, Papel.txt, read as lines from any byte of it:
// a window shows the lines around where it looks and never the whole file, so
// a roll of millions of lines opens at its end at once and costs the same
// memory as a short one. The reader also knows the paper's own layout well
// enough to tell where one printed document ends and the next begins.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// A line longer than this is shown cut into pieces of this size: the paper
// has 48 columns, so only a file that is not a paper gets there, and it must
// not make the reader scan it whole for one line.
inline constexpr qint64 kMaximoLineaPapel = 64 * 1024;
// How far back a line's start is looked for, to cut it where going forward
// cuts it; a longer line is cut where the search ends.
inline constexpr qint64 kBusquedaLinea = 4 * 1024 * 1024;

struct LineaPapel {
    qint64 inicio = 0;  // where the line's first byte is
    qint64 fin = 0;     // just after its line feed, or where it was cut
    QByteArray bytes;   // without the line feed, Windows-1252
};

// Which file is open: a file replaced under the same name is another one.
struct IdentidadArchivo {
    quint64 dispositivo = 0;
    quint64 nodo = 0;
    bool operator==(const IdentidadArchivo&) const = default;
};

class LectorPapel {
  public:
    LectorPapel() = default;
    ~LectorPapel();
    LectorPapel(const LectorPapel&) = delete;
    LectorPapel& operator=(const LectorPapel&) = delete;

    // Opens a regular file without blocking (a pipe in its place cannot hang
    // the window); false, and why in Spanish, otherwise.
    bool abrir(const QString& ruta, QString* error);
    void cerrar();
    bool abierto() const { return fd_ >= 0; }
    IdentidadArchivo identidad() const { return identidad_; }

    // The size the file has now, or -1 when it cannot be told.
    qint64 tamanoActual() const;
    // What the lines below are read up to: the size at the last actualizar().
    qint64 tamano() const { return tamano_; }
    void actualizar();

    // Up to n lines from the line that starts at `inicio`.
    std::vector<LineaPapel> lineasDesde(qint64 inicio, int n) const;
    // Where the line n lines above the one starting at `inicio` starts (the
    // file's start at most).
    qint64 subir(qint64 inicio, int n) const;
    // Where the line holding the byte at `posicion` starts.
    qint64 inicioDeLinea(qint64 posicion) const;
    // The bytes from `desde`, as many as there are up to `cuanto`.
    QByteArray leerBytes(qint64 desde, qint64 cuanto) const;
    // Where the last n lines start.
    qint64 inicioUltimas(int n) const { return subir(tamano_, n); }

  private:
    // The start of the line whose text ends at `fin`; none when it lies
    // further back than the search goes.
    std::optional<qint64> comienzoReal(qint64 fin) const;
    // The start of the line (or piece of one) just above the one at `pos`.
    qint64 inicioAnterior(qint64 pos) const;
    qint64 leer(qint64 desde, char* destino, qint64 cuanto) const;

    int fd_ = -1;
    IdentidadArchivo identidad_;
    qint64 tamano_ = 0;
};

// The last line of every printed document: "MH", blanks, the printer's
// serial, across the 48 columns. The document after it begins on the next
// line.
bool esCierreDocumento(const QByteArray& linea);

// What a document's head says of it, read from its first lines: the title
// printed above the COO line and the COO itself.
struct CabeceraDocumento {
    QString titulo;  // "FACTURA", "REPORTE Z", ...
    QString coo;     // six digits
};
std::optional<CabeceraDocumento> leerCabecera(const std::vector<LineaPapel>& lineas, std::size_t primera);

// A paper line as text.
QString textoLinea(const QByteArray& bytes);
