// "Impresora emulada": the switches of the section "Emulador" of
// FISCALVE32.ini, each shown as the file has it and changed with one click,
// the identity a new printer will take, and "Nueva impresora…". Every change
// is written through the INI layer and followed by one reload of the library,
// both kept in the history; the reload's answer shows here. The main window's
// panels still change only through Ejecutar.
#pragma once

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <map>
#include <string>

class Historial;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct FiscalVE32;

class VentanaImpresoraEmulada : public QWidget {
    Q_OBJECT
  public:
    VentanaImpresoraEmulada(const FiscalVE32* api, Historial* historial, const QString& versionLibreria,
                            QWidget* parent);

    // Writes the key and reloads, as a click on one of its buttons does.
    void cambiar(const std::string& clave, const std::string& valor);
    // Writes the identity keys whose text differs from the file.
    void grabarIdentidad();
    // "Nueva impresora…": asks, moves the printer's files aside, reloads.
    void nuevaImpresora();
    // Shows the file as it stands now.
    void refrescar();

    // The button that writes `valor` into `clave`; null when there is none.
    QAbstractButton* boton(const std::string& clave, const std::string& valor) const;
    // What the window says the file holds for the key.
    QString valorMostrado(const std::string& clave) const;
    QLineEdit* campoIdentidad(const std::string& clave) const;
    QSpinBox* numero(const std::string& clave) const;

    QLabel* lblSituacion = nullptr;
    QLabel* lblArchivo = nullptr;
    QLabel* lblIdentidad = nullptr;  // why the identity cannot change now
    QLabel* lblRecarga = nullptr;    // the last reload's outcome, or why a write was refused
    QPushButton* btnGrabarIdentidad = nullptr;
    QPushButton* btnNuevaImpresora = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Fila {
        QButtonGroup* grupo = nullptr;
        QLabel* enArchivo = nullptr;
        QSpinBox* numero = nullptr;
        QLineEdit* identidad = nullptr;
    };
    // Reloads after the file changed, and says how it went.
    void recargar(const QString& antes = {});

    const FiscalVE32* api_;
    Historial* historial_;
    QString version_;
    std::map<std::string, Fila> filas_;
    QFileSystemWatcher vigia_;  // the file edited by another hand shows here too
    QTimer agrupa_;
};
