// libFuzzer: the session reader on any bytes, as a session shared from
// elsewhere may hold. Beyond no crash, no undefined behaviour and no leak,
// every call it hands over must be written back (lineaDeSesion) as a line
// that reads as the same record, and read again from its own line (as
// fiscalve comparar and reproducir read it) as the same record: what one
// part of the console wrote or checked, another takes alike.
#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/core/session/session_format.h"
#include "console/core/session/session_reader.h"

namespace {

[[noreturn]] void falla(const char* que, const QString& detalle) {
    std::fprintf(stderr, "fuzz_sesion: %s: %s\n", que, detalle.toUtf8().constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t cuantos) {
    QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(cuantos));
    QBuffer origen(&bytes);
    origen.open(QIODevice::ReadOnly);
    // Any key: the checks of a key's name are tried all the same.
    LectorSesion lector(origen, QStringLiteral("fuzz.jsonl"), {true, {}});
    while (const auto l = lector.siguiente()) {
        QString error;
        const QByteArray escrita = lineaDeSesion(l->registro);
        const auto leida = registroDeLinea(escrita, &error);
        if (!leida) falla("a written record does not read", error + u'\n' + QString::fromUtf8(escrita));
        if (!(*leida == l->registro)) falla("a written record reads otherwise", QString::fromUtf8(escrita));
        const auto otraVez = lector.releer(lector.inicio(), lector.huella(), l->numero, &error);
        if (!otraVez) falla("a record's line does not read again", error);
        if (!(*otraVez == l->registro)) falla("a record's line reads again otherwise", QString::number(l->numero));
    }
    return 0;
}
