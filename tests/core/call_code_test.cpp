// The calls of a hostile history copied as C and as fiscalve lines: slots,
// answers, errors and keys holding line ends, quotes, escape sequences,
// comment ends, trigraphs and a zero byte. The C copy must compile as it is
// and, run on the recording library, make the very calls the console made;
// the shell copy must run no command of its own and hand fiscalve the slots
// the console passed.
#include "console/core/session/call_code.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "console/core/printer/emulator_settings.h"
#include "tests/core/core_fixture.h"

namespace {

// A slot that a shell, a C comment or a terminal would each read as more
// than text.
const QString kHostil = QStringLiteral(
    "a\nb'c\"d\\e $(touch MARCA) `touch MARCA`; touch MARCA\x1b[2J\r\x07 */ /* ?\?/\n\u20ac\u00f1\u65e5");
const QString kConNulo = QStringLiteral("x") + QChar(u'\0') + QStringLiteral("\ntouch MARCA");
const char* const kNodoHostil = "*/ nodo /* ?\?/\n";

class CodigoCopiado : public NucleoTest {
  protected:
    // The records of the history, and the calls each made, as the recording library saw them.
    void hacerHistorial() {
        auto guardar = [&](std::optional<RegistroLlamada> r) {
            ASSERT_TRUE(r);
            registros.push_back(std::move(*r));
            llamadas.insert(llamadas.end(), g->llamadas.begin(), g->llamadas.end());
            g->reiniciar();
            guionar();
        };
        guionar();
        guardar(correr("FiscalVE_VendeArticulo(+)", {{2, kHostil}}));
        guardar(correr("FiscalVE_VendeArticulo(+)", {{2, kConNulo}}));
        // A slot that does not convert: no call, and its text in the error.
        guardar(correr("FiscalVE_VendeArticulo(+)", {{6, QStringLiteral("2\ntouch MARCA */ /* ?\?/")}}));
        guardar(correr("FiscalVE_NumeroCupon(-)"));
        guardar(registroCambio("Papel", "normal\ntouch MARCA\x1b[2J */ /* ?\?/"));
        QString error;
        auto suelta =
            llamarFuncion(*api, "FiscalVE_LecturaX", {}, OrigenLlamada::Biblioteca, true, interlocutor, &error);
        ASSERT_TRUE(suelta) << error.toStdString();
        suelta->nodo = QString::fromUtf8(kNodoHostil);
        guardar(suelta);
        // A function that is no entry, and a start-up call, both named with line ends.
        RegistroLlamada rara;
        rara.origen = OrigenLlamada::Biblioteca;
        rara.funcion = "FiscalVE_Nada\ntouch MARCA */ /*";
        guardar(rara);
        rara.origen = OrigenLlamada::Inicio;
        guardar(rara);
        ASSERT_EQ(registros[2].fallo, RegistroLlamada::Fallo::Conversion);
    }
    // The answer of FiscalVE_NumeroCupon ends a comment, starts one and splices a line.
    void guionar() { g->guiones["FiscalVE_NumeroCupon"].buffers = {"*/ /* ?\?/\n\x1b"}; }

    std::vector<RegistroLlamada> registros;
    std::vector<Llamada> llamadas;
};

std::string enUtf8(const QString& t) {
    return t.toStdString();
}

// What the shell reads outside its quotes that is not a comment line or a
// fiscalve line: a control character outside a quoted word, or a line of
// its own. Empty when there is none.
std::string fueraDeComillas(const QString& copia) {
    bool alComienzo = true, enComillas = false, enComentario = false;
    for (qsizetype i = 0; i < copia.size(); ++i) {
        const QChar c = copia[i];
        if (alComienzo && !enComillas) {
            enComentario = c == u'#';
            if (!enComentario && !copia.mid(i).startsWith(QLatin1String("fiscalve ejecutar ")))
                return "a line that is neither a comment nor fiscalve: " + enUtf8(copia.mid(i, 40));
        }
        alComienzo = false;
        if (c == u'\n' && !enComillas) {
            alComienzo = true;
            continue;
        }
        if (c == u'\\' && !enComillas && !enComentario) {
            ++i;  // a quote or a blank escaped outside the quotes
            continue;
        }
        if (c == u'\'' && !enComentario) enComillas = !enComillas;
        const bool control = c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0);
        if (control && !enComillas) return "control " + std::to_string(c.unicode()) + " at " + std::to_string(i);
    }
    return {};
}

QProcess::ProcessState terminar(QProcess& p) {
    EXPECT_TRUE(p.waitForFinished(120000)) << enUtf8(p.program());
    return p.state();
}

}  // namespace

TEST_F(CodigoCopiado, TheCCopyCompilesAndMakesTheSameCalls) {
    hacerHistorial();
    const QString c = comoC(registros);
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("copia.c")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#include <stdint.h>\n#include <string.h>\n\n#include \"library/FiscalVE32.h\"\n\nvoid copia(void) ");
        f.write(c.toUtf8());
    }
    // C99 reads trigraphs, which a copy must never form.
    QProcess cc;
    cc.start(QStringLiteral(C_COMPILER),
             {"-std=c99", "-Wall", "-Werror", "-fPIC", "-shared", "-I" SOURCE_DIR, dir.filePath("copia.c"), "-o",
              dir.filePath("copia.so"), RECORDING_LIB, "-Wl,-rpath," RECORDING_DIR});
    terminar(cc);
    ASSERT_EQ(cc.exitCode(), 0) << cc.readAllStandardError().toStdString() << enUtf8(c);

    void* copia = dlopen(QFile::encodeName(dir.filePath("copia.so")).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(copia, nullptr) << dlerror();
    const auto llamar = reinterpret_cast<void (*)()>(dlsym(copia, "copia"));
    ASSERT_NE(llamar, nullptr);
    g->reiniciar();
    guionar();
    llamar();
    dlclose(copia);
    ASSERT_EQ(g->llamadas.size(), llamadas.size()) << enUtf8(c);
    for (std::size_t i = 0; i < llamadas.size(); ++i) {
        EXPECT_EQ(g->llamadas[i].funcion, llamadas[i].funcion) << i;
        EXPECT_TRUE(g->llamadas[i].argumentos == llamadas[i].argumentos) << llamadas[i].funcion;
    }
}

TEST_F(CodigoCopiado, TheShellCopyRunsNoCommandOfItsOwnAndPassesTheSlots) {
    hacerHistorial();
    const QString copia = comoFiscalve(registros);
    // Line ends and control bytes only inside a quoted word; a comment is one line.
    EXPECT_EQ(fueraDeComillas(copia), "") << enUtf8(copia);

    // A fiscalve that keeps each run's words, one file a run.
    QTemporaryDir dir;
    const QString programa = dir.filePath(QStringLiteral("fiscalve"));
    {
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nn=$(ls \"$CORRIDAS\" | wc -l)\nprintf '%s\\0' \"$@\" > \"$CORRIDAS/$n\"\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QDir(dir.path()).mkdir(QStringLiteral("corridas"));
    for (const char* shell : {"bash", "sh"}) {
        QProcess sintaxis;
        sintaxis.start(QString::fromLatin1(shell), {"-n", "-c", copia});
        terminar(sintaxis);
        EXPECT_EQ(sintaxis.exitCode(), 0) << shell << sintaxis.readAllStandardError().toStdString();

        QDir corridas(dir.filePath(QStringLiteral("corridas")));
        for (const QString& f : corridas.entryList(QDir::Files)) corridas.remove(f);
        QProcess sh;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("PATH"), dir.path() + u':' + entorno.value(QStringLiteral("PATH")));
        entorno.insert(QStringLiteral("CORRIDAS"), corridas.path());
        sh.setProcessEnvironment(entorno);
        sh.setWorkingDirectory(dir.path());
        sh.start(QString::fromLatin1(shell), {"-e", "-c", copia});
        terminar(sh);
        EXPECT_EQ(sh.exitCode(), 0) << shell << sh.readAllStandardError().toStdString() << enUtf8(copia);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("MARCA")))) << shell << "\n" << enUtf8(copia);

        // One run per entry that was called, its slots as the console passed them.
        std::vector<QStringList> esperadas;
        for (const RegistroLlamada& r : registros) {
            if (r.origen != OrigenLlamada::Ejecutar || r.fallo != RegistroLlamada::Fallo::Ninguno) continue;
            QStringList palabras{"ejecutar", QString::fromStdString(r.funcion).mid(9)};
            for (std::size_t k = 0; k < r.ranuras.size(); ++k) {
                if (r.ranuras[k].relojIntacto) continue;
                const QString t = r.ranuras[k].texto;
                palabras << QStringLiteral("%1=%2").arg(k + 1).arg(t.left(t.indexOf(QChar(u'\0'))));
            }
            esperadas.push_back(palabras);
        }
        ASSERT_EQ(corridas.entryList(QDir::Files).size(), static_cast<qsizetype>(esperadas.size())) << shell;
        for (std::size_t i = 0; i < esperadas.size(); ++i) {
            QFile f(corridas.filePath(QString::number(i)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QStringList palabras = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
            palabras.removeLast();
            EXPECT_EQ(palabras, esperadas[i]) << shell << " run " << i;
        }
    }
    // The slot cut at its zero byte says so.
    EXPECT_TRUE(copia.contains(QStringLiteral("byte nulo"))) << enUtf8(copia);
}
