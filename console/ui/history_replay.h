// A saved session replayed in the history window, call by call, on the
// library the console is bound to. The calls stay on the window's thread,
// one at a time as the console's own calls are, but the replay goes back to
// the event loop between steps: a step makes calls for rebanadaMs at most
// (one when a call takes longer), then the history learns of its rows as
// one block, the windows repaint, and Cancel stops the replay between two
// calls. A repaint of the table costs what dozens of quick calls do, so
// steps much shorter than a frame would make the replay slow and the
// windows no livelier (docs/benchmarks.md). While it runs, the
// input of every window but the history's is dropped: a press of Ejecutar,
// or a switch thrown in "Impresora emulada", would slip a call of its own
// into the day being replayed.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

#include "console/core/catalogue/clock_defaults.h"
#include "console/core/session/session_reader.h"

class Historial;
class ImpresoraTemporal;
class QWidget;
class Reproduccion;
struct FiscalVE32;

class ReproduccionEnVentana : public QObject {
    Q_OBJECT
  public:
    // `ventana` is the window whose input stays live while the replay runs.
    ReproduccionEnVentana(const FiscalVE32& api, Historial& historial, QWidget* ventana);
    ~ReproduccionEnVentana() override;

    // Starts the replay of `sesion`; with `impresoraNueva`, on a new emulated
    // printer in a temporary directory, reloaded into the library first and
    // given back (reloaded again, removed) at the end. False, and why in
    // Spanish, when it cannot start.
    bool comenzar(SesionLeida sesion, const RelojConsola& reloj, bool impresoraNueva, QString* error);
    // Stops before the next call; the call under way, if any, ends first.
    void cancelar();

    bool enCurso() const { return static_cast<bool>(reproduccion_); }
    std::size_t hechas() const;
    std::size_t total() const;

    // The longest a step may keep the event loop waiting when calls are
    // quick; a test sets it to 0 to stop after a given call.
    int rebanadaMs = 50;

  signals:
    void avanzo(std::size_t hechas, std::size_t total);
    // At the end, cancelled or not: the closing sentence and the history's
    // row of the first call that was not equal, -1 for none.
    void terminada(const QString& resumen, int filaPrimeraDiferencia);

  private:
    void paso();
    void terminar();

    const FiscalVE32& api_;
    Historial& historial_;
    QWidget* ventana_;
    std::unique_ptr<Reproduccion> reproduccion_;
    std::unique_ptr<ImpresoraTemporal> impresora_;
    std::unique_ptr<QObject> bloqueo_;
    QTimer temporizador_;
    bool impresoraNuevaPedida_ = false;
    bool cancelada_ = false;
    int filaPrimeraDiferencia_ = -1;
};
