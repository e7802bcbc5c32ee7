// "Historial de llamadas": the session's calls as a table, newest last, with
// the raw numbers beside their words, the whole of the selected call below,
// and the session copied as text or saved as a session file. A window of its
// own, so that the main window stays as the operator knows it. From here a
// saved session is replayed (each new record marked equal, different or
// refused) or compared with another, and calls are copied as code.
#pragma once

#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "console/core/call/call_record.h"
#include "console/core/catalogue/clock_defaults.h"

class Historial;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class ReproduccionEnVentana;
class VentanaComparacion;
struct FiscalVE32;

class VentanaHistorial : public QWidget {
    Q_OBJECT
  public:
    // `api` is the library a replay calls (none: no replay); `reloj` the
    // console's clock for the slots a replay takes afresh; `versionLibreria`
    // what the library answered at start-up, which tells our emulator.
    VentanaHistorial(Historial* historial, QWidget* parent, const FiscalVE32* api = nullptr,
                     const RelojConsola* reloj = nullptr, const QString& versionLibreria = {});

    // The selected rows as text, on the clipboard.
    void copiar();
    // Asks where (through pedirRuta) and saves the session there.
    void guardarSesion();
    void limpiar();
    // Asks for a session file (through pedirSesion) and replays it.
    void reproducirSesion();
    void cancelarReproduccion();
    // Asks for two session files (through pedirSesiones) and opens their comparison.
    void compararSesiones();
    // The selected calls as a C fragment, or as fiscalve lines, on the clipboard.
    void copiarComoC();
    void copiarComoFiscalve();
    // Selects the first replayed call that was not equal.
    void irAPrimeraDiferencia();

    // Asks for the file to save to, starting in carpetaSesiones(); empty
    // when the operator cancels. Tests replace it, and the two below.
    std::function<QString(QWidget*)> pedirRuta;
    std::function<QString(QWidget*)> pedirSesion;
    std::function<std::pair<QString, QString>(QWidget*)> pedirSesiones;

    QTableView* tabla = nullptr;
    QPlainTextEdit* detalle = nullptr;
    QPushButton* btnCopiar = nullptr;
    QPushButton* btnGuardar = nullptr;
    QPushButton* btnLimpiar = nullptr;
    QPushButton* btnReproducir = nullptr;
    QCheckBox* chkImpresoraNueva = nullptr;
    QPushButton* btnComparar = nullptr;
    QPushButton* btnCopiarC = nullptr;
    QPushButton* btnCopiarFiscalve = nullptr;
    QProgressBar* barraReproduccion = nullptr;
    QPushButton* btnCancelar = nullptr;
    QLabel* lblResumen = nullptr;
    QPushButton* btnPrimeraDiferencia = nullptr;
    ReproduccionEnVentana* reproduccion = nullptr;  // null without a library
    VentanaComparacion* frmComparacion = nullptr;   // made when first used
    QLabel* lblGuardado = nullptr;                  // where the last save went and what it held

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void mostrarDetalle();
    std::vector<RegistroLlamada> seleccionados() const;
    void alTerminar(const QString& resumen, int filaPrimeraDiferencia);

    Historial* historial_;
    const FiscalVE32* api_;
    const RelojConsola* reloj_;
    QString versionLibreria_;
    int filaPrimeraDiferencia_ = -1;
    bool alFinal_ = true;  // the view follows new calls while it shows the last one
};

// Where "Guardar sesión…" opens: the folder of the last session saved, kept
// in the console's own settings, else the user's documents folder (never the
// directory the console was started from).
QString carpetaSesiones();
