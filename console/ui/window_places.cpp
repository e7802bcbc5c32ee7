#include "console/ui/window_places.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <cerrno>

#include "common/system/system.h"

namespace {

// QSettings opens its file with a plain blocking open: a FIFO in its place
// would hang the window thread for good, and a device may act on being
// opened. Only a regular file, or none yet, is handed to it, looked at each
// time it is about to be read or written.
bool archivoUtilizable(const QString& ruta) {
    sys::Info st;
    if (!sys::status(ruta.toStdString(), st)) return errno == ENOENT;
    return st.regular();
}

class GuardaLugar : public QObject {
  public:
    GuardaLugar(QWidget* ventana, const QString& clave)
        : QObject(ventana), ventana_(ventana), clave_(QStringLiteral("ventanas/") + clave) {}
    ~GuardaLugar() override { guardar(); }
    GuardaLugar(const GuardaLugar&) = delete;
    GuardaLugar& operator=(const GuardaLugar&) = delete;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                if (!restaurado_) {
                    restaurado_ = true;
                    const QString ruta = archivoLugares();
                    if (archivoUtilizable(ruta)) {
                        const QByteArray lugar = QSettings(ruta, QSettings::IniFormat).value(clave_).toByteArray();
                        if (!lugar.isEmpty()) ventana_->restoreGeometry(lugar);
                    }
                }
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Hide:
                if (restaurado_ && ventana_->isVisible()) {
                    lugar_ = ventana_->saveGeometry();
                    pendiente_ = true;
                }
                if (event->type() == QEvent::Hide) guardar();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void guardar() {
        if (!pendiente_) return;
        pendiente_ = false;
        const QString ruta = archivoLugares();
        if (!archivoUtilizable(ruta)) return;
        QSettings ajustes(ruta, QSettings::IniFormat);
        ajustes.setValue(clave_, lugar_);
        ajustes.sync();
    }

    QWidget* ventana_;
    QString clave_;
    QByteArray lugar_;  // the place last taken, not yet written
    bool pendiente_ = false;
    bool restaurado_ = false;
};

}  // namespace

QString archivoLugares() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("fiscalve32/consola-fiscal.conf"));
}

void recordarLugar(QWidget* ventana, const QString& clave) {
    ventana->installEventFilter(new GuardaLugar(ventana, clave));
}
