#include "console/ui/return_file_viewer.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include "common/ruta_archivo_ini.h"

void cmdRetornoClick() {
    const QString archivo = QString::fromStdString(DirectorioArchivosLibreria() + "Retorno.txt");
    QString editor = qEnvironmentVariable("CONSOLA_FISCAL_EDITOR");
    if (editor.isEmpty()) editor = QStringLiteral("xdg-open");
    QProcess::startDetached(editor, QStringList{archivo});
}
