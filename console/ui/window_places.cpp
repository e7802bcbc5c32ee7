#include "console/ui/window_places.h"

#include <QDir>
#include <QEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace {

class GuardaLugar : public QObject {
  public:
    GuardaLugar(QWidget* ventana, const QString& clave)
        : QObject(ventana),
          ventana_(ventana),
          clave_(QStringLiteral("ventanas/") + clave),
          ajustes_(archivoLugares(), QSettings::IniFormat) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                if (!restaurado_) {
                    restaurado_ = true;
                    const QByteArray lugar = ajustes_.value(clave_).toByteArray();
                    if (!lugar.isEmpty()) ventana_->restoreGeometry(lugar);
                }
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Hide:
                if (restaurado_ && ventana_->isVisible()) ajustes_.setValue(clave_, ventana_->saveGeometry());
                if (event->type() == QEvent::Hide) ajustes_.sync();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    QWidget* ventana_;
    QString clave_;
    QSettings ajustes_;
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
