// Follows the paper file as the printer writes it: new lines at its end, the
// file replaced by another of the same name, cut shorter, gone, not there yet,
// or moved with the printer's directory. The system's file notifications tell
// it when to look, so it costs nothing while nothing changes; where they
// cannot watch (no directory yet, no notifications left) it looks once a
// second instead.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "console/core/printer/paper_file.h"

class SeguidorPapel : public QObject {
    Q_OBJECT
  public:
    enum class Estado {
        SinPapel,     // no file yet: the printer has not printed
        Siguiendo,    // the file is open and followed
        Desaparecio,  // it was there and is gone (moved away, deleted)
        SinCarpeta,   // the printer's directory does not exist
        Ilegible,     // it is there and cannot be read
    };
    enum class Suceso {
        Ninguno,
        Abierto,      // opened for the first time, or again after it was gone
        Crecio,       // lines were added at its end
        Reemplazado,  // another file now has its name (or the directory changed)
        Truncado,     // it became shorter, or what was read changed
        Cerrado,      // it is no longer there to read
    };

    // `ruta` says where the paper is now; it is asked at every look, since
    // the configuration may move it. `vigilar` lists further files whose
    // change may move it (the configuration file).
    explicit SeguidorPapel(std::function<QString()> ruta, std::function<QString()> vigilar = {},
                           QObject* parent = nullptr);

    // Looks at the file now; the notifications and the fallback call it.
    Suceso revisar();

    const LectorPapel& lector() const { return lector_; }
    Estado estado() const { return estado_; }
    QString ruta() const { return ruta_; }
    QString error() const { return error_; }
    // True while it depends on looking once a second.
    bool sondeando() const { return sondeo_.isActive(); }

  signals:
    // After every look that found something changed.
    void cambio(SeguidorPapel::Suceso suceso);

  private:
    void vigilar();
    // The last bytes read, to tell a file rewritten in place from one that grew.
    QByteArray huella() const;

    std::function<QString()> rutaActual_;
    std::function<QString()> otroArchivo_;
    LectorPapel lector_;
    Estado estado_ = Estado::SinPapel;
    QString ruta_;
    QString error_;
    QByteArray huella_;
    bool visto_ = false;  // the file was there once for this path
    QFileSystemWatcher vigia_;
    QTimer sondeo_;
    QTimer agrupa_;  // one look for a burst of notifications
};
