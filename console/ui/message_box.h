// Every message box of the console goes through mostrarCaja, so that tests can
// answer them (fijarRespondedor) and read what each one said.
#pragma once

#include <QString>
#include <functional>

class QWidget;

enum class Icono { Advertencia, Informacion, Pregunta, Error };
enum class Respuesta { Aceptar, Si, No };

struct Caja {
    QString titulo;
    QString texto;
    Icono icono = Icono::Advertencia;
    bool siNo = false;          // Yes and No, Yes the default; otherwise one OK button
    bool noPorDefecto = false;  // with siNo: No the default, for what cannot be undone
};

Respuesta mostrarCaja(QWidget* parent, const Caja& caja);

// The library failures and operator input problems: "Atención", warning icon, OK.
void avisar(QWidget* parent, const QString& texto);

// The toolkit's default error box: error icon, OK, the application's title as
// caption, a full stop added unless the text ends in one.
void mostrarError(QWidget* parent, const QString& texto);

// The application's title: the executable's file name.
QString tituloAplicacion();

// Tests install a responder in place of the real modal box; an empty function
// restores the real one.
using Respondedor = std::function<Respuesta(const Caja&)>;
void fijarRespondedor(Respondedor respondedor);

// Runs an event handler and shows any ConsoleError it raises in the default
// error box, as the toolkit does at the boundary of every handler; any other
// exception is shown there too, as an internal error, and the console goes on.
void ejecutarManejador(QWidget* parent, const std::function<void()>& manejador);
