// The session reader on the files that every writer of the format makes:
// the console (its history and `fiscalve ejecutar --json`, one writer) and
// the emulated printer's recording (whose writer the bridge's recording
// shares). The files under data/sesiones were written by those writers and
// are kept as they were, so that a stricter reader never refuses a file
// that one of them wrote.
#include "console/core/session/session_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

TEST(LectorSesion, ReadsTheFilesOfEveryWriter) {
    const struct {
        const char* archivo;
        std::size_t llamadas;
    } casos[] = {
        // A refused slot conversion, a key of FISCALVE32.ini, a notice (no call) and a reload.
        {"consola.jsonl", 3},
        // A day of `fiscalve ejecutar --json`, each run's start-up calls first.
        {"fiscalve.jsonl", 36},
        // The same day as the emulated printer recorded it.
        {"emulador.jsonl", 25},
    };
    for (const auto& c : casos) {
        QString error;
        const auto sesion = leerSesion(QStringLiteral(SESSIONS_DIR "/") + QLatin1String(c.archivo), {}, &error);
        ASSERT_TRUE(sesion) << c.archivo << ": " << error.toStdString();
        EXPECT_EQ(sesion->size(), c.llamadas) << c.archivo;
        EXPECT_TRUE(sesion->avisos.isEmpty()) << c.archivo;
    }
}

// A session is read twice: checked whole first, then each record again when
// a replay or a comparison reaches it. What is read the second time is what
// was checked, or nothing: a file changed in between is said, never taken.
TEST(LectorSesion, ARecordIsReadAgainAsCheckedOrNotAtAll) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("dia.jsonl"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SESSIONS_DIR "/fiscalve.jsonl"), ruta));
    QString error;
    const auto sesion = leerSesion(ruta, {}, &error);
    ASSERT_TRUE(sesion) << error.toStdString();

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    LectorSesion lector(f, ruta, {});
    for (std::size_t i = 0; i < sesion->size(); ++i) {
        const auto l = lector.siguiente();
        ASSERT_TRUE(l) << lector.error().toStdString();
        const auto otraVez = sesion->registro(i, &error);
        ASSERT_TRUE(otraVez) << error.toStdString();
        EXPECT_TRUE(*otraVez == l->registro) << i;
        EXPECT_EQ(sesion->numero(i), l->numero);
    }
    f.close();

    // Its first two lines swapped in place: same bytes, other places.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QList<QByteArray> lineas = f.readAll().split('\n');
    std::swap(lineas[0], lineas[1]);
    f.seek(0);
    f.write(lineas.join('\n'));
    f.close();
    EXPECT_FALSE(sesion->registro(0, &error));
    EXPECT_TRUE(
        error.endsWith(QStringLiteral("línea 1: la sesión cambió mientras se usaba; la línea ya no es la que "
                                      "se leyó.")))
        << error.toStdString();
}
