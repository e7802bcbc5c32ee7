#include "console/core/session/call_history.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstring>
#include <vector>

#include "common/system/system.h"
#include "common/unique_fd.h"
#include "console/core/call/execution_cycle.h"
#include "console/core/call/library_notices.h"
#include "console/core/call/record_text.h"
#include "console/core/session/session_format.h"

namespace {

constexpr std::size_t kCacheAntiguos = 512;

const QString kTituloReproduccion = QStringLiteral("Reproducción");

const QString kPatronSpool = QStringLiteral("consola-fiscal-sesion-*.jsonl");

}  // namespace

// Every spool is held under an advisory lock for the life of its console, so
// a spool whose lock can be had has no console. Only the user's own regular
// files are looked at.
void quitarSpoolsHuerfanos() {
    const QDir temporal = QDir::temp();
    for (const QString& nombre : temporal.entryList({kPatronSpool}, QDir::Files | QDir::Hidden | QDir::System)) {
        const std::string ruta = temporal.filePath(nombre).toStdString();
        const UniqueFd fd(sys::open(ruta, sys::kRead | sys::kNoFollow | sys::kNoBlock));
        sys::Info abierto, ahora;
        if (!fd.valid() || !sys::status(fd.get(), abierto) || !abierto.regular() || !sys::ownedByUser(abierto) ||
            sys::tryLock(fd.get(), true) != sys::Lock::Taken)
            continue;
        // Still the file that was locked: another may have taken its name since.
        if (sys::linkStatus(ruta, ahora) && ahora.sameFile(abierto)) sys::remove(ruta);
    }
}

// The spool: a file of the session format that only this console reads, by
// its descriptor. Where the system allows, it has no name at all (O_TMPFILE):
// nothing is left of it however the console ends, and "Guardar sesión…"
// reads it by its descriptor too. Elsewhere it is a named file, held under a
// lock for the life of its console and named for the signal handler, and
// removed when it goes.
class Historial::Spool {
  public:
    static std::unique_ptr<Spool> crear() {
        const std::string directorio = QDir::tempPath().toStdString();
        int fd = -1;
        if (!pruebas::spoolConNombre) fd = sys::openAnonymous(directorio);
        if (fd >= 0) return std::unique_ptr<Spool>(new Spool(fd, {}));
        std::string ruta;
        fd = sys::createUnique(directorio, "consola-fiscal-sesion-", ".jsonl", ruta);
        if (fd < 0) return nullptr;
        auto spool = std::unique_ptr<Spool>(new Spool(fd, ruta));
        if (sys::tryLock(fd, true) != sys::Lock::Taken) return nullptr;
        spool->anotada_ = sys::removeOnTermination(ruta);
        return spool;
    }
    ~Spool() {
        sys::forgetOnTermination(anotada_);
        if (!ruta_.empty()) sys::remove(ruta_);
        sys::close(fd_);
    }
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // Where the next line goes: the end of what was written.
    qint64 fin() const { return fin_; }

    // Appends the line whole, or leaves the spool as it was.
    bool agregar(const QByteArray& linea) {
        if (!sys::writeAllAt(fd_, linea.constData(), static_cast<std::size_t>(linea.size()), fin_)) {
            (void)sys::truncate(fd_, fin_);
            return false;
        }
        fin_ += linea.size();
        return true;
    }

    void vaciar() {
        (void)sys::truncate(fd_, 0);
        fin_ = 0;
    }

    // The line that starts at `desde`, without its line feed.
    QByteArray linea(qint64 desde) const {
        QByteArray leida;
        char bloque[4096];
        for (qint64 en = desde; en < fin_;) {
            const int64_t n =
                sys::readAllAt(fd_, bloque, static_cast<std::size_t>(std::min<qint64>(sizeof bloque, fin_ - en)), en);
            if (n <= 0) break;
            const auto* salto = static_cast<const char*>(std::memchr(bloque, '\n', static_cast<std::size_t>(n)));
            leida.append(bloque, salto ? salto - bloque : n);
            if (salto) break;
            en += n;
        }
        return leida;
    }

    // Every line written, into `destino`.
    bool copiarEn(QIODevice& destino) const {
        constexpr qint64 kBloque = qint64{1} << 20;
        std::vector<char> bloque(static_cast<std::size_t>(kBloque));
        for (qint64 en = 0; en < fin_;) {
            const int64_t n =
                sys::readAllAt(fd_, bloque.data(), static_cast<std::size_t>(std::min(kBloque, fin_ - en)), en);
            if (n <= 0 || destino.write(bloque.data(), n) != n) return false;
            en += n;
        }
        return true;
    }

  private:
    Spool(int fd, std::string ruta) : fd_(fd), ruta_(std::move(ruta)) {}

    int fd_;
    std::string ruta_;  // empty when it has no name
    int anotada_ = -1;  // its slot among the files removed at a termination signal
    qint64 fin_ = 0;
};

bool pruebas::spoolConNombre = false;

Historial::Historial(std::size_t enMemoria, QObject* parent)
    : QAbstractTableModel(parent), enMemoria_(std::max<std::size_t>(enMemoria, 1)) {
    quitarSpoolsHuerfanos();
    spool_ = Spool::crear();
    abrirCanalAvisos();
}

Historial::~Historial() = default;

void Historial::agregar(const RegistroLlamada& r) {
    agregarUno(r);
    // What the library said while it served the call comes right after it.
    for (const QString& aviso : avisosLlegados()) {
        RegistroLlamada nota;
        nota.cuando = ahoraMs();
        nota.origen = OrigenLlamada::Aviso;
        nota.mensaje = aviso;
        agregarUno(nota);
    }
}

void Historial::agregarUno(const RegistroLlamada& r) {
    const int fila = static_cast<int>(total_);
    if (!diferir_) beginInsertRows({}, fila, fila);
    if (spool_) {
        inicios_.push_back(spool_->fin());
        QByteArray linea = lineaDeSesionQueCabe(r);
        linea.append('\n');
        if (!spool_->agregar(linea)) {
            // A full disk: keep what is written and hold the rest in memory.
            inicios_.pop_back();
            for (std::size_t i = 0; i < total_; ++i) todos_.push_back(registro(i));
            spool_.reset();
            inicios_.clear();
        }
    }
    if (!spool_) todos_.push_back(r);
    recientes_.push_back(r);
    if (recientes_.size() > enMemoria_) recientes_.pop_front();
    ++total_;
    if (!diferir_) {
        anunciadas_ = total_;
        endInsertRows();
    }
}

void Historial::anunciarFilas() {
    diferir_ = false;
    if (anunciadas_ == total_) return;
    beginInsertRows({}, static_cast<int>(anunciadas_), static_cast<int>(total_) - 1);
    anunciadas_ = total_;
    endInsertRows();
}

void Historial::limpiar() {
    beginResetModel();
    total_ = 0;
    anunciadas_ = 0;
    recientes_.clear();
    todos_.clear();
    cache_.clear();
    celdas_.clear();
    marcas_.clear();
    inicios_.clear();
    if (spool_)
        spool_->vaciar();
    else
        spool_ = Spool::crear();
    endResetModel();
}

RegistroLlamada Historial::registro(std::size_t i) const {
    if (i >= total_) return {};
    const std::size_t primeroReciente = total_ - recientes_.size();
    if (i >= primeroReciente) return recientes_[i - primeroReciente];
    if (!spool_) return todos_[i];
    if (auto it = cache_.find(i); it != cache_.end()) return it->second;
    RegistroLlamada r;
    QString error;
    if (auto leido = registroDeLinea(spool_->linea(inicios_[i]), &error)) r = std::move(*leido);
    if (cache_.size() >= kCacheAntiguos) cache_.clear();
    cache_.emplace(i, r);
    return r;
}

bool Historial::guardar(const QString& ruta, QString* error) const {
    QSaveFile destino(ruta);
    if (!destino.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(ruta, destino.errorString());
        return false;
    }
    bool bien = true;
    if (spool_) {
        bien = spool_->copiarEn(destino);
    } else {
        for (const auto& r : todos_) bien = bien && destino.write(lineaDeSesionQueCabe(r) + '\n') >= 0;
    }
    if (!bien || !destino.commit()) {
        if (error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(ruta, destino.errorString());
        return false;
    }
    return true;
}

void Historial::marcar(std::size_t i, MarcaReproduccion m) {
    if (i >= total_) return;
    const bool primera = marcas_.empty();
    const int columna = static_cast<int>(titulosColumnas().size());
    if (primera) beginInsertColumns({}, columna, columna);
    marcas_[i] = std::move(m);
    if (primera) {
        endInsertColumns();
    } else if (i < anunciadas_) {  // a row still to be announced is drawn whole when it is
        const QModelIndex celda = index(static_cast<int>(i), columna);
        emit dataChanged(celda, celda, {Qt::DisplayRole});
    }
}

const MarcaReproduccion* Historial::marca(std::size_t i) const {
    const auto it = marcas_.find(i);
    return it == marcas_.end() ? nullptr : &it->second;
}

QString Historial::textoDeFilas(QList<int> filas) const {
    std::sort(filas.begin(), filas.end());
    QStringList titulos = titulosColumnas();
    if (!marcas_.empty()) titulos << kTituloReproduccion;
    QStringList lineas{titulos.join(u'\t')};
    for (int fila : filas) {
        if (fila < 0 || static_cast<std::size_t>(fila) >= total_) continue;
        QStringList celdas =
            celdasDeRegistro(registro(static_cast<std::size_t>(fila)), static_cast<std::size_t>(fila) + 1);
        if (!marcas_.empty()) celdas << textoMarca(static_cast<std::size_t>(fila));
        lineas << celdas.join(u'\t');
    }
    return lineas.join(u'\n') + u'\n';
}

QString Historial::textoMarca(std::size_t fila) const {
    const MarcaReproduccion* m = marca(fila);
    return m ? textoVeredicto(m->veredicto) : QString();
}

int Historial::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(anunciadas_);
}

int Historial::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titulosColumnas().size()) + (marcas_.empty() ? 0 : 1);
}

QVariant Historial::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= anunciadas_) return {};
    if (role == Qt::DisplayRole) {
        // A view asks for every cell of a row in turn, at every repaint.
        const auto fila = static_cast<std::size_t>(index.row());
        auto it = celdas_.find(fila);
        if (it == celdas_.end()) {
            if (celdas_.size() >= kCacheAntiguos) celdas_.clear();
            it = celdas_.emplace(fila, celdasDeRegistro(registro(fila), fila + 1)).first;
        }
        if (index.column() == static_cast<int>(titulosColumnas().size())) return textoMarca(fila);
        return it->second.value(index.column());
    }
    if (role == Qt::TextAlignmentRole && index.column() != 2 && index.column() != 4 && index.column() != 9)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant Historial::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == static_cast<int>(titulosColumnas().size()) && !marcas_.empty()) return kTituloReproduccion;
        return titulosColumnas().value(section);
    }
    return {};
}
