/*
 * Builds the return file path and starts the program named by CONSOLA_FISCAL_EDITOR, or xdg-open
 * when the variable is unset or empty. The program runs detached, with the path as its single
 * argument. If it cannot be started, a warning names the program and gives a remedy that depends
 * on whether the variable was set.
 */
#include "console/ui/return_file_viewer.h"

#include <QApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "common/ruta_archivo_ini.h"
#include "console/ui/message_box.h"

void cmdRetornoClick(QWidget* parent) {
    const QString archivo = QString::fromStdString(DirectorioArchivosLibreria() + "Retorno.txt");
    const QString elegido = qEnvironmentVariable("CONSOLA_FISCAL_EDITOR");
    const QString editor = elegido.isEmpty() ? QStringLiteral("xdg-open") : elegido;
    // A successful start returns at once. The editor's own errors are not seen here.
    if (QProcess::startDetached(editor, QStringList{archivo})) return;
    // The usual cause is a desktop without xdg-utils: say what to install, or
    // where to name another editor.
    const QString remedio = elegido.isEmpty() ? QStringLiteral(
                                                    "Instale el paquete xdg-utils o indique otro editor en la variable "
                                                    "de entorno CONSOLA_FISCAL_EDITOR.")
                                              : QStringLiteral("Revise la variable de entorno CONSOLA_FISCAL_EDITOR.");
    avisar(parent ? parent : QApplication::activeWindow(),
           QStringLiteral("No se pudo iniciar el programa \"%1\" para abrir Retorno.txt. %2").arg(editor, remedio));
}
