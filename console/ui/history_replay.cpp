/*
 * Runs a saved session against the library from the window's own event loop. comenzar may first
 * make a temporary printer and reload it, then creates the Reproduccion, installs an
 * application-wide input block and starts a zero-interval timer. Each timeout runs paso, which
 * makes calls for one time slice, adds each new record and its mark to the history and reports
 * progress through avanzo. When the replay ends, is cancelled or stops on an error, terminar stops
 * the timer, lifts the block, gives the printer back and emits the closing sentence.
 */
#include "console/ui/history_replay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "console/core/call/execution_cycle.h"
#include "console/core/call/record_text.h"
#include "console/core/printer/emulator_settings.h"
#include "console/core/printer/temporary_printer.h"
#include "console/core/session/call_history.h"
#include "console/core/session/session_replay.h"
#include "console/ui/input_events.h"

namespace {

// The operator's input and the shortcuts it would trigger.
bool esEntradaOAtajo(QEvent::Type t) {
    // Shortcut events are dropped along with the input, so a key combination cannot act in another
    // window either.
    return esEntrada(t) || t == QEvent::ShortcutOverride || t == QEvent::Shortcut;
}

// Drops the input of every window but `ventana` and those it opened (its
// dialogs and boxes).
class BloqueoEntrada : public QObject {
  public:
    // Installed on qApp, the filter sees the events of every object before they are delivered;
    // destroying this object removes the filter, which is how terminar lifts the block.
    explicit BloqueoEntrada(QWidget* ventana) : ventana_(ventana) { qApp->installEventFilter(this); }

  protected:
    // Returning true drops the event. The receiver's top-level window is followed up its
    // transientParent chain: a box opened from the history window reaches it and passes, while a
    // click in the main window never does and is dropped. A receiver with no window (a non-widget
    // object, or a widget whose top level has no native handle yet) passes.
    bool eventFilter(QObject* receptor, QEvent* event) override {
        if (!esEntradaOAtajo(event->type())) return false;
        const QWindow* propia = ventana_->window()->windowHandle();
        const QWindow* destino = nullptr;
        if (receptor->isWindowType())
            destino = static_cast<QWindow*>(receptor);
        else if (receptor->isWidgetType())
            destino = static_cast<QWidget*>(receptor)->window()->windowHandle();
        for (const QWindow* w = destino; w != nullptr; w = w->transientParent())
            if (w == propia) return false;
        return destino != nullptr;
    }

  private:
    QWidget* ventana_;
};

// The reloads around a new printer are the console's own calls: they go to
// the history like the dialog's reload, with no question to ask.
class Callado : public Interlocutor {
  public:
    // Says yes without asking, so the reload never waits on the operator.
    bool confirmarReduccionZ() override { return true; }
};

}  // namespace

ReproduccionEnVentana::ReproduccionEnVentana(const FiscalVE32& api, Historial& historial, QWidget* ventana)
    : QObject(ventana), api_(api), historial_(historial), ventana_(ventana) {
    // With interval 0 the timer fires whenever the event loop is idle, so repaints and the Cancel
    // click are handled between two steps.
    temporizador_.setInterval(0);
    connect(&temporizador_, &QTimer::timeout, this, [this] { paso(); });
}

// Only at the program's end, with a replay under way: the history may be
// gone already, so only the environment is given back and the new printer's
// directory removed.
ReproduccionEnVentana::~ReproduccionEnVentana() = default;

std::size_t ReproduccionEnVentana::hechas() const {
    // Zero when no replay is under way, including once terminar has moved it out.
    return reproduccion_ ? reproduccion_->hechas() : 0;
}

std::size_t ReproduccionEnVentana::total() const {
    return reproduccion_ ? reproduccion_->total() : 0;
}

bool ReproduccionEnVentana::comenzar(SesionLeida sesion, const RelojConsola& reloj, bool impresoraNueva,
                                     QString* error) {
    // Only one replay at a time; `error` must not be null, since it is written without a check.
    if (reproduccion_) {
        *error = QStringLiteral("Ya hay una reproducción en curso.");
        return false;
    }
    if (impresoraNueva) {
        // If the temporary printer cannot be made, nothing else has changed and crear has filled
        // `error`.
        impresora_ = ImpresoraTemporal::crear(error);
        if (!impresora_) return false;
        Callado callado;
        // This reload becomes a history row ahead of the replayed calls.
        historial_.agregar(recargarConfiguracion(api_, callado));
    }
    // Per-run state is reset here because the object is reused for every replay.
    impresoraNuevaPedida_ = impresoraNueva;
    cancelada_ = false;
    filaPrimeraDiferencia_ = -1;
    reproduccion_ = std::make_unique<Reproduccion>(api_, std::move(sesion), reloj, Reproduccion::Opciones{});
    // The block starts only after every step that can fail has succeeded.
    bloqueo_ = std::make_unique<BloqueoEntrada>(ventana_);
    // Emitted before the first step so the bar shows its range at once.
    emit avanzo(0, reproduccion_->total());
    temporizador_.start();
    return true;
}

void ReproduccionEnVentana::cancelar() {
    cancelada_ = true;
}

// diferirFilas and anunciarFilas bracket the slice so the history announces its rows once per
// step. The do-while makes at least one call even when rebanadaMs is 0 or a call outlasts the
// slice; with 50 ms and calls of 2 ms, a step makes about 25.
void ReproduccionEnVentana::paso() {
    if (!reproduccion_) return;
    QElapsedTimer rebanada;
    rebanada.start();
    historial_.diferirFilas();
    do {
        // Checked before each call, so a Cancel clicked during the last turn of the event loop
        // stops the replay before the next call; the pending rows are announced before terminar
        // reports.
        if (cancelada_ || reproduccion_->terminada()) {
            historial_.anunciarFilas();
            terminar();
            return;
        }
        const auto hecha = reproduccion_->siguiente();
        // In a do-while, continue goes to the time check, so the next turn finds the replay ended.
        if (!hecha) continue;  // the file changed: the replay stops, and says why
        const LlamadaReproducida& r = *hecha;
        // The row is taken before agregar, so it is the new record's own index.
        const std::size_t fila = historial_.cuantos();
        historial_.agregar(r.nuevo);
        historial_.marcar(fila, marcaDe(r));
        if (r.veredicto != Veredicto::Igual && filaPrimeraDiferencia_ < 0)
            filaPrimeraDiferencia_ = static_cast<int>(fila);
    } while (rebanada.elapsed() < rebanadaMs);
    historial_.anunciarFilas();
    emit avanzo(reproduccion_->hechas(), reproduccion_->total());
}

// From here on enCurso() is false, so the rows the reload below adds are followed by the window
// like any other call.
void ReproduccionEnVentana::terminar() {
    temporizador_.stop();
    bloqueo_.reset();
    const std::unique_ptr<Reproduccion> hecha = std::move(reproduccion_);
    if (impresora_) {
        // The user's printer back, then the new one's directory removed.
        impresora_->devolver();
        Callado callado;
        historial_.agregar(recargarConfiguracion(api_, callado));
        impresora_.reset();
    }
    QString resumen = resumenReproduccion(hecha->cuenta(), true);
    // An error takes the place of the cancel prefix; that prefix appears only when the cancel came
    // before the last call.
    if (!hecha->error().isEmpty())
        resumen = QStringLiteral("Reproducción detenida tras %1 de %2: %3 ")
                      .arg(hecha->hechas())
                      .arg(contar(hecha->total(), "llamada", "llamadas"), hecha->error()) +
                  resumen;
    else if (cancelada_ && !hecha->terminada())
        resumen = QStringLiteral("Reproducción cancelada tras %1 de %2. ")
                      .arg(hecha->hechas())
                      .arg(contar(hecha->total(), "llamada", "llamadas")) +
                  resumen;
    // The hint to use a new printer is added only when this run was not on one.
    if (const QString aviso = hecha->avisoImpresora(); !aviso.isEmpty())
        resumen += u' ' + aviso +
                   (impresoraNuevaPedida_ ? QString()
                                          : QStringLiteral(" «En una impresora emulada nueva» la reproduce en una."));
    // The final count reaches the bar before terminada hides it.
    emit avanzo(hecha->hechas(), hecha->total());
    emit terminada(resumen, filaPrimeraDiferencia_);
}
