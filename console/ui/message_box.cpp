/*
 * Shows every message box of the console through mostrarCaja. When a responder is installed,
 * mostrarCaja passes the Caja to it and shows nothing; otherwise it runs a modal QMessageBox and
 * maps the button pressed to a Respuesta. avisar and mostrarError only fill in the caption and
 * icon. ejecutarManejador catches whatever an event handler throws and turns it into an error box.
 */
#include "console/ui/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <exception>

#include "common/console_error.h"

namespace {

Respondedor& respondedor() {
    // Built on first use, so a responder can be installed before any box is shown.
    static Respondedor r;
    return r;
}

QMessageBox::Icon iconoQt(Icono icono) {
    switch (icono) {
        case Icono::Advertencia:
            return QMessageBox::Warning;
        case Icono::Informacion:
            return QMessageBox::Information;
        case Icono::Pregunta:
            return QMessageBox::Question;
        case Icono::Error:
            return QMessageBox::Critical;
    }
    // Reached only for a value outside the four enumerators.
    return QMessageBox::NoIcon;
}

}  // namespace

void fijarRespondedor(Respondedor r) {
    respondedor() = std::move(r);
}

Respuesta mostrarCaja(QWidget* parent, const Caja& caja) {
    if (respondedor()) return respondedor()(caja);
    QMessageBox box(iconoQt(caja.icono), caja.titulo, caja.texto, QMessageBox::NoButton, parent);
    if (caja.siNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(caja.noPorDefecto ? QMessageBox::No : QMessageBox::Yes);
        // The buttons are relabelled in Spanish; the '&' gives them Alt+S and Alt+N.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int r = box.exec();
    if (!caja.siNo) return Respuesta::Aceptar;
    // Any way of closing a yes/no box other than Yes, such as Escape, counts as No.
    return r == QMessageBox::Yes ? Respuesta::Si : Respuesta::No;
}

void avisar(QWidget* parent, const QString& texto) {
    mostrarCaja(parent, {QStringLiteral("Atención"), texto, Icono::Advertencia, false});
}

QString tituloAplicacion() {
    return QStringLiteral("consola-fiscal");
}

void mostrarError(QWidget* parent, const QString& texto) {
    QString conPunto = texto;
    // "Sin papel" becomes "Sin papel.". An empty text does not end in a full stop, so it is shown
    // as "."
    if (!conPunto.endsWith(u'.')) conPunto += u'.';
    mostrarCaja(parent, {tituloAplicacion(), conPunto, Icono::Error, false});
}

void ejecutarManejador(QWidget* parent, const std::function<void()>& manejador) {
    try {
        manejador();
    } catch (const ConsoleError& e) {
        mostrarError(parent, QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        // Nothing may end the program from inside a handler: a fault of our
        // own is shown as one and the console goes on.
        mostrarError(parent, QStringLiteral("Error interno de la consola: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        mostrarError(parent, QStringLiteral("Error interno de la consola"));
    }
}
