// consola-fiscal: binds the printer library, then runs the main window.
#include <QApplication>
#include <QFont>

#include "console/ui/fonts.h"
#include "console/ui/main_window.h"
#include "console/ui/message_box.h"
#include "library/binding.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("consola-fiscal"));
    instalarFuentes();
    QApplication::setFont(fuenteSans());

    const CargaLibreria carga = cargarLibreria(rutaLibreria());
    if (!carga.api) {
        mostrarError(nullptr, QString::fromStdString(carga.error));
        return 1;
    }

    TfrmPrincipal frmPrincipal(carga.api.get());
    frmPrincipal.show();
    return QApplication::exec();
}
