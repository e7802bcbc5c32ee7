#include "console/ui/busy_call.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace {

class FiltroEntrada : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::ContextMenu:
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

void descartarEntradaPendiente() {
    FiltroEntrada filtro;
    QCoreApplication::instance()->installEventFilter(&filtro);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&filtro);
}

LlamadaEnCurso::LlamadaEnCurso() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

LlamadaEnCurso::~LlamadaEnCurso() {
    descartarEntradaPendiente();
    QApplication::restoreOverrideCursor();
}
