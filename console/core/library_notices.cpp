#include "console/core/library_notices.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cerrno>

namespace {

// The read end; -1 while there is none.
int lectura = -1;
QByteArray resto;  // a line whose end has not come in yet

}  // namespace

void abrirCanalAvisos() {
    if (lectura >= 0) return;
    int extremos[2];
    // Non-blocking both ways: the library never waits on a full pipe, and the
    // history never waits on an empty one.
    if (::pipe2(extremos, O_CLOEXEC | O_NONBLOCK) != 0) return;
    lectura = extremos[0];
    qputenv("FISCALVE32_AVISOS",
            QByteArray::number(static_cast<qint64>(::getpid())) + ':' + QByteArray::number(extremos[1]));
}

QStringList avisosLlegados() {
    QStringList avisos;
    if (lectura < 0) return avisos;
    char bloque[4096];
    for (;;) {
        const ssize_t n = ::read(lectura, bloque, sizeof bloque);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        resto.append(bloque, static_cast<qsizetype>(n));
    }
    for (qsizetype fin; (fin = resto.indexOf('\n')) >= 0;) {
        avisos << QString::fromUtf8(resto.left(fin));
        resto.remove(0, fin + 1);
    }
    return avisos;
}
