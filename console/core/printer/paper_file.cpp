#include "console/core/printer/paper_file.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/cp1252.h"
#include "common/system/system.h"

namespace {

constexpr qint64 kBloque = 64 * 1024;

}  // namespace

LectorPapel::~LectorPapel() {
    cerrar();
}

bool LectorPapel::abrir(const QString& ruta, QString* error) {
    cerrar();
    const int fd = sys::open(ruta.toStdString(), sys::kRead | sys::kNoBlock);
    if (fd < 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    sys::Info st;
    if (!sys::status(fd, st) || !st.regular()) {
        sys::close(fd);
        if (error) *error = QStringLiteral("no es un archivo común");
        return false;
    }
    fd_ = fd;
    identidad_ = {st.device, st.index};
    tamano_ = st.size;
    return true;
}

void LectorPapel::cerrar() {
    if (fd_ >= 0) sys::close(fd_);
    fd_ = -1;
    identidad_ = {};
    tamano_ = 0;
}

qint64 LectorPapel::tamanoActual() const {
    sys::Info st;
    if (fd_ < 0 || !sys::status(fd_, st)) return -1;
    return st.size;
}

void LectorPapel::actualizar() {
    const qint64 t = tamanoActual();
    if (t >= 0) tamano_ = t;
}

qint64 LectorPapel::leer(qint64 desde, char* destino, qint64 cuanto) const {
    return std::max<qint64>(0, sys::readAllAt(fd_, destino, static_cast<std::size_t>(cuanto), desde));
}

QByteArray LectorPapel::leerBytes(qint64 desde, qint64 cuanto) const {
    if (fd_ < 0 || desde < 0 || cuanto <= 0) return {};
    QByteArray r(static_cast<qsizetype>(cuanto), '\0');
    r.resize(static_cast<qsizetype>(leer(desde, r.data(), cuanto)));
    return r;
}

std::vector<LineaPapel> LectorPapel::lineasDesde(qint64 inicio, int n) const {
    std::vector<LineaPapel> lineas;
    if (fd_ < 0 || n <= 0) return lineas;
    QByteArray bloque;
    qint64 pos = std::max<qint64>(inicio, 0);
    while (static_cast<int>(lineas.size()) < n && pos < tamano_) {
        // One read serves many lines; a line longer than the cap is cut.
        const qint64 cuanto = std::min(std::max(kBloque, kMaximoLineaPapel), tamano_ - pos);
        bloque.resize(static_cast<qsizetype>(cuanto));
        const qint64 leidos = leer(pos, bloque.data(), cuanto);
        if (leidos <= 0) break;
        qint64 i = 0;
        while (i < leidos && static_cast<int>(lineas.size()) < n) {
            const char* p = static_cast<const char*>(
                std::memchr(bloque.constData() + i, '\n', static_cast<std::size_t>(leidos - i)));
            const qint64 nl = p ? p - bloque.constData() : -1;
            qint64 largo = nl >= 0 ? nl - i : leidos - i;
            const bool alFinal = pos + leidos >= tamano_;
            if (nl < 0 && !alFinal && largo < kMaximoLineaPapel) break;  // the rest comes in the next read
            largo = std::min(largo, kMaximoLineaPapel);
            const bool conSalto = nl >= 0 && nl - i == largo;
            LineaPapel l;
            l.inicio = pos + i;
            l.bytes = bloque.mid(static_cast<qsizetype>(i), static_cast<qsizetype>(largo));
            l.fin = l.inicio + largo + (conSalto ? 1 : 0);
            lineas.push_back(std::move(l));
            i += largo + (conSalto ? 1 : 0);
        }
        if (i == 0) break;
        pos += i;
    }
    return lineas;
}

std::optional<qint64> LectorPapel::comienzoReal(qint64 fin) const {
    // Most lines are short: a small read finds the line feed before them;
    // a longer line widens the read, up to a bound.
    QByteArray bloque;
    for (qint64 ventana = 4096;; ventana *= 4) {
        const qint64 desde = std::max<qint64>(0, fin - ventana);
        bloque.resize(static_cast<qsizetype>(fin - desde));
        if (leer(desde, bloque.data(), fin - desde) != fin - desde) return std::nullopt;
        const qsizetype nl = bloque.lastIndexOf('\n');
        if (nl >= 0) return desde + nl + 1;
        if (desde == 0) return 0;
        if (ventana >= kBusquedaLinea) return std::nullopt;
    }
}

qint64 LectorPapel::inicioAnterior(qint64 pos) const {
    if (pos <= 0) return 0;
    // The byte before a line's start is the line feed that ends the line
    // above, unless that line is a piece of a longer one or the file's
    // unfinished last line.
    char ultimo = 0;
    if (leer(pos - 1, &ultimo, 1) != 1) return 0;
    const qint64 fin = ultimo == '\n' ? pos - 1 : pos;
    const std::optional<qint64> comienzo = comienzoReal(fin);
    if (!comienzo) return std::max<qint64>(0, fin - kMaximoLineaPapel);
    // The pieces of a long line start every kMaximoLineaPapel bytes from its start.
    const qint64 largo = fin - *comienzo;
    return largo == 0 ? *comienzo : *comienzo + (largo - 1) / kMaximoLineaPapel * kMaximoLineaPapel;
}

qint64 LectorPapel::subir(qint64 inicio, int n) const {
    qint64 pos = std::clamp<qint64>(inicio, 0, tamano_);
    if (fd_ < 0) return pos;
    for (int i = 0; i < n && pos > 0; ++i) pos = inicioAnterior(pos);
    return pos;
}

qint64 LectorPapel::inicioDeLinea(qint64 posicion) const {
    if (fd_ < 0 || posicion <= 0) return 0;
    if (posicion >= tamano_) return inicioUltimas(1);
    const std::optional<qint64> comienzo = comienzoReal(posicion);
    if (!comienzo) return posicion;
    // A line feed belongs to the piece it ends.
    qint64 desplazamiento = posicion - *comienzo;
    char byte = 0;
    if (desplazamiento > 0 && leer(posicion, &byte, 1) == 1 && byte == '\n') --desplazamiento;
    return *comienzo + desplazamiento / kMaximoLineaPapel * kMaximoLineaPapel;
}

bool esCierreDocumento(const QByteArray& linea) {
    static const QRegularExpression kCierre(QStringLiteral("^MH +[^ ]+$"));
    return linea.size() <= 48 && linea.startsWith("MH ") && kCierre.match(QString::fromLatin1(linea)).hasMatch();
}

std::optional<CabeceraDocumento> leerCabecera(const std::vector<LineaPapel>& lineas, std::size_t primera) {
    // The head is the owner's lines, the customer's, the title and the COO
    // line: a few lines, never past the document's own end.
    static const QRegularExpression kCoo(QStringLiteral("^COO: (\\d{6})"));
    constexpr std::size_t kLineasCabecera = 24;
    const std::size_t ultima = std::min(lineas.size(), primera + kLineasCabecera);
    for (std::size_t i = primera; i < ultima; ++i) {
        if (i > primera && esCierreDocumento(lineas[i - 1].bytes)) return std::nullopt;
        const auto m = kCoo.match(QString::fromLatin1(lineas[i].bytes));
        if (!m.hasMatch()) continue;
        CabeceraDocumento c;
        c.coo = m.captured(1);
        // The title is centred just above; a receipt puts its series and
        // number between them.
        QStringList titulo;
        std::size_t j = i;
        while (j > primera) {
            const QByteArray& arriba = lineas[--j].bytes;
            const QByteArray recortada = arriba.trimmed();
            if (recortada.isEmpty() || recortada.count('-') == recortada.size()) break;
            if (!arriba.startsWith(' ')) {
                if (titulo.isEmpty() && j + 1 == i) continue;  // "FACTURA: 00000001 ..." below the title
                break;
            }
            titulo.prepend(textoLinea(recortada));
        }
        c.titulo = titulo.join(u' ');
        return c;
    }
    return std::nullopt;
}

QString textoLinea(const QByteArray& bytes) {
    return QString::fromStdString(cp1252::toUtf8(std::string_view(bytes.constData(), bytes.size())));
}
