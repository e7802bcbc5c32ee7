// "Historial de llamadas": the session's calls as a table, newest last, with
// the raw numbers beside their words, the whole of the selected call below,
// and the session copied as text or saved as a session file. A window of its
// own, so that the main window stays as the operator knows it.
#pragma once

#include <QWidget>
#include <functional>

class Historial;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

class VentanaHistorial : public QWidget {
    Q_OBJECT
  public:
    VentanaHistorial(Historial* historial, QWidget* parent);

    // The selected rows as text, on the clipboard.
    void copiar();
    // Asks where (through pedirRuta) and saves the session there.
    void guardarSesion();
    void limpiar();

    // Asks for the file to save to, starting in carpetaSesiones(); empty
    // when the operator cancels. Tests replace it.
    std::function<QString(QWidget*)> pedirRuta;

    QTableView* tabla = nullptr;
    QPlainTextEdit* detalle = nullptr;
    QPushButton* btnCopiar = nullptr;
    QPushButton* btnGuardar = nullptr;
    QPushButton* btnLimpiar = nullptr;
    QLabel* lblGuardado = nullptr;  // where the last save went and what it held

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void mostrarDetalle();

    Historial* historial_;
    bool alFinal_ = true;  // the view follows new calls while it shows the last one
};

// Where "Guardar sesión…" opens: the folder of the last session saved, kept
// in the console's own settings, else the user's documents folder (never the
// directory the console was started from).
QString carpetaSesiones();
