// The session reader on the files that every writer of the format makes:
// the console (its history and `fiscalve ejecutar --json`, one writer) and
// the emulated printer's recording (whose writer the bridge's recording
// shares). The files under data/sesiones were written by those writers and
// are kept as they were, so that a stricter reader never refuses a file
// that one of them wrote.
#include "console/core/session_reader.h"

#include <gtest/gtest.h>

#include <QString>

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
        EXPECT_EQ(sesion->lineas.size(), c.llamadas) << c.archivo;
        EXPECT_TRUE(sesion->avisos.isEmpty()) << c.archivo;
    }
}
