#include "console/ui/busy_call.h"

#include <QApplication>
#include <QEvent>
#include <QInputEvent>
#include <QObject>
#include <QWindow>
#include <chrono>
#include <cstdint>

#include "console/ui/input_events.h"

namespace {

// Milliseconds of the monotonic clock, cut to 32 bits as the window systems
// stamp their events (X, Wayland), so that differences wrap as theirs do.
uint32_t sellosMs() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Whether a stamp, in the 32-bit arithmetic of stamps, is not after another.
bool noEsPosterior(uint32_t sello, uint32_t limite) {
    return static_cast<int32_t>(sello - limite) <= 0;
}

// Input reaches the application from the window system at a window (the
// window a widget sits in), stamped with the window system's clock; a key is
// first offered to the shortcuts as a ShortcutOverride with the same stamp.
// Only that input is judged: events that code sends straight to a widget are
// not the operator's queued input.
//
// The window system's clock is not the process's own: its offset is learnt
// from the last input let through, which an idle window receives within a
// few milliseconds of its stamp (the click that started the call, say). An
// event delivered later than that only makes the offset larger and the limit
// earlier: the filter errs towards letting input through, never towards
// dropping input given after the call.
class FiltroEntrada : public QObject {
  public:
    void llamadaTerminada() {
        if (calibrado_) {
            limite_ = sellosMs() - desfase_;
            hayLimite_ = true;
        }
    }

  protected:
    bool eventFilter(QObject* receptor, QEvent* event) override {
        const QEvent::Type tipo = event->type();
        const bool deVentana = receptor != nullptr && receptor->isWindowType() && esEntrada(tipo);
        if (!deVentana && tipo != QEvent::ShortcutOverride) return false;
        const auto sello = static_cast<uint32_t>(static_cast<QInputEvent*>(event)->timestamp());
        if (sello == 0) return false;  // not stamped: not the window system's
        if (hayLimite_ && noEsPosterior(sello, limite_)) return true;
        desfase_ = sellosMs() - sello;
        calibrado_ = true;
        return false;
    }

  private:
    bool calibrado_ = false;
    uint32_t desfase_ = 0;  // the process's clock minus the window system's, at the last input let through
    bool hayLimite_ = false;
    uint32_t limite_ = 0;  // in the window system's clock: the end of the last call
};

FiltroEntrada& filtro() {
    static FiltroEntrada* f = [] {
        auto* nuevo = new FiltroEntrada;
        nuevo->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(nuevo);
        return nuevo;
    }();
    return *f;
}

}  // namespace

LlamadaEnCurso::LlamadaEnCurso() {
    filtro();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

LlamadaEnCurso::~LlamadaEnCurso() {
    filtro().llamadaTerminada();
    QApplication::restoreOverrideCursor();
}
