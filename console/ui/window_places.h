// The windows of "Ver" open where the operator left them, at the size they
// had, from one run to the next. The places are the console's own settings,
// kept in the user's configuration directory ($XDG_CONFIG_HOME/fiscalve32),
// never in FISCALVE32.ini, which belongs to the printer library. Anything but
// a regular file at that path (a FIFO, a device) is never opened: the places
// are then not kept.
#pragma once

#include <QString>

class QWidget;

// Restores the window's place when it is first shown and keeps it as it moves.
void recordarLugar(QWidget* ventana, const QString& clave);

// The file the places are kept in.
QString archivoLugares();
