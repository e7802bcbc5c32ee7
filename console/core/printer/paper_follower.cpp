#include "console/core/printer/paper_follower.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/system/system.h"

namespace {

constexpr int kSondeoMs = 1000;
constexpr qint64 kHuella = 256;

QString carpetaDe(const QString& ruta) {
    return QFileInfo(ruta).absolutePath();
}

}  // namespace

SeguidorPapel::SeguidorPapel(std::function<QString()> ruta, std::function<QString()> vigilar, QObject* parent)
    : QObject(parent), rutaActual_(std::move(ruta)), otroArchivo_(std::move(vigilar)) {
    sondeo_.setInterval(kSondeoMs);
    agrupa_.setSingleShot(true);
    agrupa_.setInterval(0);
    connect(&sondeo_, &QTimer::timeout, this, [this] { revisar(); });
    connect(&agrupa_, &QTimer::timeout, this, [this] { revisar(); });
    connect(&vigia_, &QFileSystemWatcher::fileChanged, this, [this] { agrupa_.start(); });
    connect(&vigia_, &QFileSystemWatcher::directoryChanged, this, [this] { agrupa_.start(); });
    revisar();
}

QByteArray SeguidorPapel::huella() const {
    const qint64 desde = std::max<qint64>(0, lector_.tamano() - kHuella);
    return lector_.leerBytes(desde, lector_.tamano() - desde);
}

SeguidorPapel::Suceso SeguidorPapel::revisar() {
    const Estado estadoAntes = estado_;
    Suceso suceso = Suceso::Ninguno;
    const QString ruta = rutaActual_();
    if (ruta != ruta_) {
        // Another directory is another paper.
        if (lector_.abierto()) suceso = Suceso::Cerrado;
        lector_.cerrar();
        ruta_ = ruta;
        visto_ = false;
    }
    error_.clear();

    sys::Info st;
    const bool existe = sys::status(ruta_.toStdString(), st);
    if (!existe) {
        if (lector_.abierto()) suceso = Suceso::Cerrado;
        lector_.cerrar();
        estado_ = visto_                                ? Estado::Desaparecio
                  : QFileInfo(carpetaDe(ruta_)).isDir() ? Estado::SinPapel
                                                        : Estado::SinCarpeta;
    } else if (lector_.abierto() && lector_.identidad() == IdentidadArchivo{st.device, st.index}) {
        const qint64 antes = lector_.tamano();
        lector_.actualizar();
        // What was read stays as it was only if the end read before is still
        // there: otherwise the file was cut, or rewritten in place.
        const bool intacto =
            lector_.tamano() >= antes && lector_.leerBytes(antes - huella_.size(), huella_.size()) == huella_;
        if (!intacto)
            suceso = Suceso::Truncado;
        else if (lector_.tamano() > antes)
            suceso = Suceso::Crecio;
        estado_ = Estado::Siguiendo;
    } else {
        const bool estabaAbierto = lector_.abierto();
        if (lector_.abrir(ruta_, &error_)) {
            suceso = estabaAbierto ? Suceso::Reemplazado : Suceso::Abierto;
            estado_ = Estado::Siguiendo;
            visto_ = true;
            // A new file has a new watch: the old one follows the old file.
            vigia_.removePath(ruta_);
        } else {
            if (estabaAbierto) suceso = Suceso::Cerrado;
            estado_ = Estado::Ilegible;
        }
    }
    if (lector_.abierto()) huella_ = huella();
    vigilar();
    if (suceso != Suceso::Ninguno || estado_ != estadoAntes) emit cambio(suceso);
    return suceso;
}

void SeguidorPapel::vigilar() {
    // The file itself (its appends), its directory (the file made, replaced,
    // moved away) and the configuration with its directory (a new "Path").
    const QString carpeta = carpetaDe(ruta_);
    QStringList rutas;
    if (lector_.abierto()) rutas << ruta_;
    rutas << carpeta;
    if (otroArchivo_) {
        const QString otro = otroArchivo_();
        if (!otro.isEmpty()) rutas << otro << carpetaDe(otro);
    }
    bool rechazada = false;
    for (const QString& r : rutas) {
        if (vigia_.files().contains(r) || vigia_.directories().contains(r) || !QFileInfo::exists(r)) continue;
        if (!vigia_.addPath(r)) rechazada = true;
    }
    // A directory not there yet, or notifications refused: look once a second.
    if (rechazada || !QFileInfo(carpeta).isDir()) {
        if (!sondeo_.isActive()) sondeo_.start();
    } else {
        sondeo_.stop();
    }
}
