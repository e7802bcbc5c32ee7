// "Nueva impresora…" moves the printer's files, and only those, into a dated
// folder beside them: all or none, nothing deleted.
#include "console/core/printer/printer_backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <filesystem>
#include <map>

#include "tests/common/temp_dir.h"

namespace {

// The folder name is built from this fixed time, as yyyyMMdd-HHmmss: respaldo-20261213-153045.
const QDateTime kAhora(QDate(2026, 12, 13), QTime(15, 30, 45));

// The printer's own files, downloads under names of the caller's choosing,
// and files beside them that are not the printer's.
const std::map<std::string, std::string> kDeLaImpresora = {
    {"FISCALVE32.db", "SQLite format 3"},
    {"FISCALVE32.db-wal", "wal"},
    {"FISCALVE32.db-shm", "shm"},
    {"Papel.txt", "MH                                    1FC1300001\n"},
    {"FISCALVE32.log", "2024-03-05 09:05:07.123 [4242] FiscalVE_LecturaX() = 1\n"},
    {"Status.txt", "FiscalVE_LecturaX\n"},
    {"Retorno.txt", "LECTURA X\n"},
    {"rolloauditoria.mfd", "FISCALVE32 ROLLO DE AUDITORIA 1\nSERIAL 1FC1300001\n"},
    {"rollo.txt",
     "ROLLO DE AUDITOR\xcd"
     "A\nIMPRESORA: 1FC1300001\n"},
    {"rollo.rtf",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n\\f0\\fs18\n"
     "{\\b ROLLO DE AUDITOR\\'cdA}\\par\n"},
};
// notas.txt and otro.rtf share their extensions with rollo.txt and rollo.rtf but not their opening
// text, so they stay only if the printer's downloads are recognised by content rather than by
// name.
const std::map<std::string, std::string> kAjenos = {
    {"FISCALVE32.ini", "[Sistema]\nEmulMFD=1\n"},
    {"consola-fiscal",
     "\x7f"
     "ELF"},
    {"notas.txt", "ROLLO DE AUDITORIA sin acento\n"},
    {"otro.rtf", "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\b OTRA COSA}\\par\n"},
};

void poner(const std::string& dir, const std::map<std::string, std::string>& archivos) {
    for (const auto& [nombre, contenido] : archivos) escribirArchivo(dir + nombre, contenido);
}

}  // namespace

// Each of the printer's files must leave the directory and appear in the folder with the same
// bytes, while every foreign file keeps its content in place. A second call at the same second
// gets a "-2" suffix and leaves the first folder's Papel.txt as it was.
TEST(NuevaImpresora, MueveSoloLoDeLaImpresora) {
    DirectorioTemporal dir;
    poner(dir.ruta(), kDeLaImpresora);
    poner(dir.ruta(), kAjenos);
    const Respaldo r = guardarImpresoraAparte(QString::fromStdString(dir.ruta()), kAhora);
    ASSERT_EQ(r.resultado, Respaldo::Resultado::Hecho) << r.error.toStdString();
    EXPECT_EQ(r.carpeta, QString::fromStdString(dir.ruta()) + "respaldo-20261213-153045");
    EXPECT_EQ(r.movidos.size(), static_cast<qsizetype>(kDeLaImpresora.size()));
    const std::string carpeta = r.carpeta.toStdString() + "/";
    for (const auto& [nombre, contenido] : kDeLaImpresora) {
        EXPECT_FALSE(std::filesystem::exists(dir.ruta() + nombre)) << nombre;
        EXPECT_EQ(leerArchivo(carpeta + nombre), contenido) << nombre;
    }
    for (const auto& [nombre, contenido] : kAjenos) EXPECT_EQ(leerArchivo(dir.ruta() + nombre), contenido) << nombre;

    // Again in the same second: a folder of its own, the first one untouched.
    poner(dir.ruta(), {{"Papel.txt", "otra\n"}});
    const Respaldo otra = guardarImpresoraAparte(QString::fromStdString(dir.ruta()), kAhora);
    ASSERT_EQ(otra.resultado, Respaldo::Resultado::Hecho);
    EXPECT_EQ(otra.carpeta, QString::fromStdString(dir.ruta()) + "respaldo-20261213-153045-2");
    EXPECT_EQ(leerArchivo(carpeta + "Papel.txt"), kDeLaImpresora.at("Papel.txt"));
}

// With no printer files, nothing is moved and no folder is created. A directory that does not
// exist is a Fallo whose error says so.
TEST(NuevaImpresora, SinArchivosNoHaceNada) {
    DirectorioTemporal dir;
    poner(dir.ruta(), kAjenos);
    const Respaldo r = guardarImpresoraAparte(QString::fromStdString(dir.ruta()), kAhora);
    EXPECT_EQ(r.resultado, Respaldo::Resultado::NadaQueMover);
    EXPECT_EQ(QDir(QString::fromStdString(dir.ruta())).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);

    const Respaldo sinCarpeta = guardarImpresoraAparte(QString::fromStdString(dir.ruta()) + "no-existe/", kAhora);
    EXPECT_EQ(sinCarpeta.resultado, Respaldo::Resultado::Fallo);
    EXPECT_TRUE(sinCarpeta.error.contains(QStringLiteral("no existe"))) << sinCarpeta.error.toStdString();
}

TEST(NuevaImpresora, UnoQueNoSeMueveDevuelveLosDemas) {
    // In a directory with the sticky bit, a user may not move another's
    // file: the paper stays root's while the rest are the user's, so the
    // move fails halfway, as an unprivileged user in a child process.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the files to another user";
    DirectorioTemporal dir;
    const std::string impresora = dir.ruta() + "impresora/";
    poner(impresora, kDeLaImpresora);
    ::chmod(dir.ruta().c_str(), 0755);
    ::chmod(impresora.c_str(), 01777);
    // The parent stays 0755 while the printer directory gets the sticky bit and 01777. Everything
    // but Papel.txt then belongs to uid 65534, so that user may move its own files there but not
    // Papel.txt.
    constexpr uid_t kNadie = 65534;
    for (const auto& [nombre, contenido] : kDeLaImpresora)
        if (nombre != "Papel.txt") {
            ASSERT_EQ(::chown((impresora + nombre).c_str(), kNadie, kNadie), 0);
        }

    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    // The group is dropped before the user, since after setuid the process can no longer change
    // its group. The child reports by exit code: 0 for the expected refusal, 1 for anything else,
    // 2 if it could not drop privileges. _exit skips the forked copy's exit handlers and gtest's
    // teardown.
    if (hijo == 0) {
        if (::setgid(kNadie) != 0 || ::setuid(kNadie) != 0) ::_exit(2);
        const Respaldo r = guardarImpresoraAparte(QString::fromStdString(impresora), kAhora);
        const bool bien = r.resultado == Respaldo::Resultado::Fallo && r.error.contains(QStringLiteral("Papel.txt")) &&
                          r.error.contains(QStringLiteral("Nada se movió")) && r.carpeta.isEmpty();
        ::_exit(bien ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    // Back in the parent, every file must still be in place with its bytes, and no folder may
    // remain, so a partial move was undone.
    for (const auto& [nombre, contenido] : kDeLaImpresora) EXPECT_EQ(leerArchivo(impresora + nombre), contenido);
    EXPECT_EQ(QDir(QString::fromStdString(impresora)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);
}
