// consola-fiscal: gives an installed console its first configuration, binds the
// printer library, then runs the main window.
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "console/core/session/call_history.h"
#include "console/ui/first_start.h"
#include "console/ui/fonts.h"
#include "console/ui/main_window.h"
#include "console/ui/message_box.h"
#include "console/ui/translations.h"
#include "library/binding.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("consola-fiscal"));
    // The desktop entry and the icon installed under this name.
    QApplication::setDesktopFileName(QStringLiteral(CONSOLA_ID_APLICACION));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(CONSOLA_ID_APLICACION)));
    instalarFuentes();
    QApplication::setFont(fuenteSans());
    instalarTraducciones();

    // Before the library is bound: it reads the file from its first call on.
    const std::optional<PrimerInicio> primerInicio = prepararPrimerInicio();

    const CargaLibreria carga = cargarLibreria(rutaLibreria());
    if (!carga.api) {
        // The file made is said even so: the next start finds it and says nothing.
        if (primerInicio) avisarPrimerInicio(nullptr, *primerInicio);
        // A terminal, or a log that a desktop keeps, says it too: the box
        // alone leaves no trace once closed.
        std::fprintf(stderr, "consola-fiscal: %s\n", carga.error.c_str());
        mostrarError(nullptr, QString::fromStdString(carga.error));
        return 1;
    }

    TfrmPrincipal frmPrincipal(carga.api.get());
    frmPrincipal.show();
    if (primerInicio) QTimer::singleShot(0, &frmPrincipal, [&] { avisarPrimerInicio(&frmPrincipal, *primerInicio); });
    return QApplication::exec();
}
