// The session's calls, newest last, as a table model. Only the newest records
// stay in memory; every record is also appended to a spool file in the
// session format, which serves the older rows and "Guardar sesión…", so a
// session of any length costs bounded memory and Ejecutar stays as fast
// after 100,000 calls as after one. The spool leaves nothing behind when
// the console ends, however it ends.
#pragma once

#include <QAbstractTableModel>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "console/core/call/call_record.h"
#include "console/core/session/session_replay.h"

// A spool with a name (where the system cannot make one without) is left
// behind by a console killed without its destructors (SIGKILL, a crash, a
// power cut): the spools of consoles no longer running are removed whenever
// a history is made. One ended by SIGTERM or SIGINT removes its own first.
void quitarSpoolsHuerfanos();

namespace pruebas {
// A seam for the tests: spools made from now on take a name, as where the
// system makes no file without one.
extern bool spoolConNombre;
}  // namespace pruebas

class Historial : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit Historial(std::size_t enMemoria = 1000, QObject* parent = nullptr);
    ~Historial() override;

    // Keeps the record, then any notice the library gave meanwhile
    // (library_notices.h) as a record of origin Aviso.
    void agregar(const RegistroLlamada& r);
    // Forgets every call; the next save starts from here.
    void limpiar();

    // Record i was made by a replay and came out so: shown in a column of
    // its own, which the table has from the first replay on.
    void marcar(std::size_t i, MarcaReproduccion marca);
    const MarcaReproduccion* marca(std::size_t i) const;

    // A replay adds hundreds of records between two turns of the event loop:
    // told to the views one by one, each would lay the table out again.
    // Between diferirFilas() and anunciarFilas() the records are kept as
    // ever (cuantos() and registro() see them) but the views learn of them
    // at once, as one block, at anunciarFilas().
    void diferirFilas() { diferir_ = true; }
    void anunciarFilas();

    std::size_t cuantos() const { return total_; }
    // Record i (0 is the oldest since the start or the last Limpiar).
    RegistroLlamada registro(std::size_t i) const;
    // How many records are held in memory now, the cache of older ones included.
    std::size_t retenidos() const { return recientes_.size() + cache_.size(); }

    // Writes every call since the start or the last Limpiar as a session file,
    // replacing `ruta` whole or not at all. False, and why in Spanish, on failure.
    bool guardar(const QString& ruta, QString* error) const;

    // The rows as text: the captions, then one line a row, cells between tabs.
    QString textoDeFilas(QList<int> filas) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    class Spool;

  private:
    void agregarUno(const RegistroLlamada& r);
    QString textoMarca(std::size_t fila) const;

    std::size_t enMemoria_;
    std::size_t total_ = 0;
    std::size_t anunciadas_ = 0;  // the rows the views know of
    bool diferir_ = false;
    std::deque<RegistroLlamada> recientes_;  // the last enMemoria_ records
    std::unique_ptr<Spool> spool_;           // null when none could be made
    std::vector<qint64> inicios_;            // where each record's line starts in the spool
    std::vector<RegistroLlamada> todos_;     // only without a spool: everything
    mutable std::unordered_map<std::size_t, RegistroLlamada> cache_;
    mutable std::unordered_map<std::size_t, QStringList> celdas_;  // the rows a view drew lately
    std::unordered_map<std::size_t, MarcaReproduccion> marcas_;    // the records replays made
};
