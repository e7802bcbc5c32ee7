#include "console/core/call_history.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>

#include "console/core/record_text.h"
#include "console/core/session_format.h"

namespace {

// Bounds both caches; reaching it empties a cache whole rather than trimming it.
constexpr std::size_t kCacheAntiguos = 512;

// Null when the file cannot be opened, which leaves the history holding everything in memory.
std::unique_ptr<QTemporaryFile> nuevoSpool() {
    auto f =
        std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("consola-fiscal-sesion-XXXXXX.jsonl")));
    if (!f->open()) return nullptr;
    return f;
}

}  // namespace

Historial::Historial(std::size_t enMemoria, QObject* parent)
    : QAbstractTableModel(parent), enMemoria_(std::max<std::size_t>(enMemoria, 1)), spool_(nuevoSpool()) {}

Historial::~Historial() = default;

void Historial::agregar(const RegistroLlamada& r) {
    const int fila = static_cast<int>(total_);
    beginInsertRows({}, fila, fila);
    if (spool_) {
        // The offset is taken before the write, so it points at the start of this record's line.
        inicios_.push_back(spool_->pos());
        QByteArray linea = lineaDeSesion(r);
        linea.append('\n');
        if (spool_->write(linea) != linea.size() || !spool_->flush()) {
            // A full disk: keep what is written and hold the rest in memory.
            spool_->resize(inicios_.back());
            spool_->seek(inicios_.back());
            inicios_.pop_back();
            // Earlier rows are copied before the reset, because registro reads them from the
            // spool. The failed line's offset was dropped first, so inicios_[i] still matches row
            // i.
            for (std::size_t i = 0; i < total_; ++i) todos_.push_back(registro(i));
            spool_.reset();
            inicios_.clear();
        }
    }
    if (!spool_) todos_.push_back(r);
    recientes_.push_back(r);
    if (recientes_.size() > enMemoria_) recientes_.pop_front();
    ++total_;
    endInsertRows();
}

void Historial::limpiar() {
    beginResetModel();
    total_ = 0;
    recientes_.clear();
    todos_.clear();
    cache_.clear();
    celdas_.clear();
    inicios_.clear();
    if (spool_) {
        spool_->resize(0);
        spool_->seek(0);
    } else {
        spool_ = nuevoSpool();
    }
    endResetModel();
}

RegistroLlamada Historial::registro(std::size_t i) const {
    if (i >= total_) return {};
    const std::size_t primeroReciente = total_ - recientes_.size();
    if (i >= primeroReciente) return recientes_[i - primeroReciente];
    if (!spool_) return todos_[i];
    if (auto it = cache_.find(i); it != cache_.end()) return it->second;
    QFile lector(spool_->fileName());
    RegistroLlamada r;
    if (lector.open(QIODevice::ReadOnly) && lector.seek(inicios_[i])) {
        QString error;
        // chopped(1) drops the newline that agregar wrote.
        if (auto leido = registroDeLinea(lector.readLine().chopped(1), &error)) r = std::move(*leido);
    }
    if (cache_.size() >= kCacheAntiguos) cache_.clear();
    cache_.emplace(i, r);
    return r;
}

// QSaveFile replaces the target only on commit, so a failed copy leaves the target as it was.
bool Historial::guardar(const QString& ruta, QString* error) const {
    QSaveFile destino(ruta);
    if (!destino.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(ruta, destino.errorString());
        return false;
    }
    bool bien = true;
    if (spool_) {
        QFile lector(spool_->fileName());
        bien = lector.open(QIODevice::ReadOnly);
        const qint64 fin = spool_->pos();
        // Copies the spool up to its current end in blocks of at most 1 MiB; an empty read before
        // the end counts as a failure.
        for (qint64 copiados = 0; bien && copiados < fin;) {
            const QByteArray bloque = lector.read(std::min<qint64>(1 << 20, fin - copiados));
            bien = !bloque.isEmpty() && destino.write(bloque) == bloque.size();
            copiados += bloque.size();
        }
    } else {
        for (const auto& r : todos_) bien = bien && destino.write(lineaDeSesion(r) + '\n') >= 0;
    }
    if (!bien || !destino.commit()) {
        if (error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(ruta, destino.errorString());
        return false;
    }
    return true;
}

QString Historial::textoDeFilas(QList<int> filas) const {
    // Rows are sorted and out-of-range ones skipped. A title line heads the tab-separated text,
    // and each row is numbered from 1.
    std::sort(filas.begin(), filas.end());
    QStringList lineas{titulosColumnas().join(u'\t')};
    for (int fila : filas)
        if (fila >= 0 && static_cast<std::size_t>(fila) < total_)
            lineas << celdasDeRegistro(registro(static_cast<std::size_t>(fila)), static_cast<std::size_t>(fila) + 1)
                          .join(u'\t');
    return lineas.join(u'\n') + u'\n';
}

int Historial::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(total_);
}

int Historial::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titulosColumnas().size());
}

QVariant Historial::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= total_) return {};
    if (role == Qt::DisplayRole) {
        // A view asks for every cell of a row in turn, at every repaint.
        const auto fila = static_cast<std::size_t>(index.row());
        auto it = celdas_.find(fila);
        if (it == celdas_.end()) {
            if (celdas_.size() >= kCacheAntiguos) celdas_.clear();
            it = celdas_.emplace(fila, celdasDeRegistro(registro(fila), fila + 1)).first;
        }
        // value() gives an empty text for a column past the row's cells.
        return it->second.value(index.column());
    }
    // Columns 2, 4 and 9 (entry, message, ST3 text) keep the default alignment; the other columns
    // align right.
    if (role == Qt::TextAlignmentRole && index.column() != 2 && index.column() != 4 && index.column() != 9)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant Historial::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return titulosColumnas().value(section);
    return {};
}
