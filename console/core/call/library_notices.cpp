#include "console/core/call/library_notices.h"

#include <QByteArray>
#include <QString>

#include "common/system/system.h"

namespace {

// The read end; -1 while there is none.
int lectura = -1;
QByteArray resto;  // a line whose end has not come in yet

}  // namespace

void abrirCanalAvisos() {
    if (lectura >= 0) return;
    int escritura = -1;
    // Non-blocking both ways: the library never waits on a full pipe, and the
    // history never waits on an empty one. A system without such pipes has
    // no channel: the notices stay on the standard error.
    if (!sys::openNonBlockingPipe(lectura, escritura)) {
        lectura = -1;
        return;
    }
    qputenv("FISCALVE32_AVISOS",
            QByteArray::number(static_cast<qint64>(sys::processId())) + ':' + QByteArray::number(escritura));
}

QStringList avisosLlegados() {
    QStringList avisos;
    if (lectura < 0) return avisos;
    char bloque[4096];
    for (;;) {
        const int64_t n = sys::readAll(lectura, bloque, sizeof bloque);
        if (n > 0) resto.append(bloque, static_cast<qsizetype>(n));
        if (n < static_cast<int64_t>(sizeof bloque)) break;
    }
    for (qsizetype fin; (fin = resto.indexOf('\n')) >= 0;) {
        avisos << QString::fromUtf8(resto.left(fin));
        resto.remove(0, fin + 1);
    }
    return avisos;
}
