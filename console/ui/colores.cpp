/*
 * Sets and reads widget colours through palettes, choosing the role by the widget's kind. Edits
 * use Text and Base, and other widgets use WindowText and Window.
 */
#include "console/ui/colores.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

bool esEdicion(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}

}  // namespace

QColor clWindow() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}
QColor clWindowText() {
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}
QColor clBtnFace() {
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void fijarColorFuente(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    // Both text roles are written, so the colour shows on an edit or a label alike; colorFuente
    // reads only the role that the widget's kind uses.
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::WindowText, c);
        p.setColor(grupo, QPalette::Text, c);
    }
    w->setPalette(p);
}

QColor colorFuente(const QWidget* w) {
    return w->palette().color(QPalette::Active, esEdicion(w) ? QPalette::Text : QPalette::WindowText);
}

// Setting a role without a group writes every group. A label paints its Window role only once
// autoFillBackground is on, while an edit already paints its Base.
void fijarColorFondo(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(esEdicion(w) ? QPalette::Base : QPalette::Window, c);
    w->setPalette(p);
    if (!esEdicion(w)) w->setAutoFillBackground(true);
}

QColor colorFondo(const QWidget* w) {
    return w->palette().color(QPalette::Active, esEdicion(w) ? QPalette::Base : QPalette::Window);
}
