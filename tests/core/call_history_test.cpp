// The history: records in order, older ones served from the spool with bounded
// memory, a saved session that reads back whole, Limpiar.
#include "console/core/session/call_history.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/session_line.h"
#include "console/core/call/record_text.h"
#include "console/core/session/session_format.h"
#include "console/core/session/session_reader.h"
#include "tests/core/core_fixture.h"

namespace {

RegistroLlamada llamada(int i) {
    RegistroLlamada r;
    r.cuando = 1765651956000 + i;
    r.nodo = QStringLiteral("FiscalVE_ModificaDescripcion(+)");
    r.funcion = "FiscalVE_ModificaDescripcion";
    r.argumentos = {{ArgumentoPasado::Clase::Texto,
                     std::string("Art\xed"
                                 "culo ") +
                         std::to_string(i),
                     0, 0}};
    r.retorno = i % 3 == 0 ? -2 : 1;
    if (r.retorno == 1) r.estado = EstadoImpresora{6, 0, 0, i % 2 == 0 ? 0 : 112};
    return r;
}

std::vector<RegistroLlamada> leerSesion(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<RegistroLlamada> r;
    while (!f.atEnd()) {
        QString error;
        auto leido = registroDeLinea(f.readLine().chopped(1), &error);
        EXPECT_TRUE(leido) << error.toStdString();
        if (leido) r.push_back(*leido);
    }
    return r;
}

}  // namespace

TEST(Historial, OlderRecordsComeBackFromTheSpoolWithBoundedMemory) {
    Historial h(10);
    for (int i = 0; i < 2000; ++i) h.agregar(llamada(i));
    EXPECT_EQ(h.cuantos(), 2000u);
    EXPECT_EQ(h.rowCount(), 2000);
    for (int i : {0, 1, 999, 1989, 1990, 1999}) EXPECT_TRUE(h.registro(static_cast<std::size_t>(i)) == llamada(i)) << i;
    for (int i = 0; i < 2000; ++i) h.data(h.index(i, 2), Qt::DisplayRole);
    EXPECT_LE(h.retenidos(), 10u + 512u);
    EXPECT_EQ(h.data(h.index(1, 8), Qt::DisplayRole).toString(), "112");
    EXPECT_EQ(h.data(h.index(3, 3), Qt::DisplayRole).toString(), "-2");
}

TEST(Historial, SavesEveryCallSinceTheStartOrTheLastLimpiar) {
    QTemporaryDir dir;
    Historial h(4);
    for (int i = 0; i < 25; ++i) h.agregar(llamada(i));
    const QString ruta = dir.filePath("sesion.jsonl");
    QString error;
    ASSERT_TRUE(h.guardar(ruta, &error)) << error.toStdString();
    auto leidas = leerSesion(ruta);
    ASSERT_EQ(leidas.size(), 25u);
    for (int i = 0; i < 25; ++i) EXPECT_TRUE(leidas[static_cast<std::size_t>(i)] == llamada(i)) << i;

    h.limpiar();
    EXPECT_EQ(h.rowCount(), 0);
    h.agregar(llamada(100));
    ASSERT_TRUE(h.guardar(ruta, &error));
    leidas = leerSesion(ruta);
    ASSERT_EQ(leidas.size(), 1u);
    EXPECT_TRUE(leidas[0] == llamada(100));

    EXPECT_FALSE(h.guardar(dir.filePath("no/existe/sesion.jsonl"), &error));
    EXPECT_TRUE(error.startsWith("No se pudo escribir")) << error.toStdString();
}

// A call whose record would not fit in a session line (a return file of
// tens of megabytes) is saved as a notice that says so: every session the
// history saves reads back.
TEST(Historial, ACallTooLongForASessionLineIsSavedAsANoticeAndTheSessionReads) {
    QTemporaryDir dir;
    Historial h(1);
    h.agregar(llamada(1));
    RegistroLlamada serial = llamada(2);
    serial.lectura = RegistroLlamada::Lectura::Leido;
    // Its text and its hex take three times its size.
    serial.archivoRetorno = std::string(kLineaSesionMaxima / 3 + 1, 'x');
    h.agregar(serial);
    h.agregar(llamada(3));
    const QString ruta = dir.filePath("sesion.jsonl");
    QString error;
    ASSERT_TRUE(h.guardar(ruta, &error)) << error.toStdString();
    const auto sesion = ::leerSesion(ruta, {}, &error);
    ASSERT_TRUE(sesion) << error.toStdString();
    EXPECT_EQ(sesion->size(), 2u);
    const auto leidas = leerSesion(ruta);
    ASSERT_EQ(leidas.size(), 3u);
    EXPECT_EQ(leidas[1].origen, OrigenLlamada::Aviso);
    EXPECT_EQ(leidas[1].mensaje, QStringLiteral("FiscalVE_ModificaDescripcion(+) no quedó grabada en la sesión: su "
                                                "línea pasaría de 64 MiB, el largo máximo de una línea de sesión."));
    // The history itself shows the notice for it once the call leaves its memory.
    EXPECT_EQ(h.registro(1).origen, OrigenLlamada::Aviso);
}

TEST(Historial, RowsAsTextHaveTheCaptionsThenOneLineARow) {
    Historial h;
    h.agregar(llamada(1));
    h.agregar(llamada(3));
    const QStringList lineas = h.textoDeFilas({1, 0}).split(u'\n');
    ASSERT_EQ(lineas.size(), 4);  // the captions, two rows, the final line feed
    EXPECT_EQ(lineas[0], titulosColumnas().join(u'\t'));
    EXPECT_TRUE(lineas[1].startsWith("1\t")) << lineas[1].toStdString();
    EXPECT_TRUE(lineas[2].contains("\t-2\tSe informó un parámetro no válido") || lineas[2].contains("\t-2\t"))
        << lineas[2].toStdString();
}

// A console killed without its destructors left its spool behind: the first
// history of the next console removes the spools of consoles no longer
// running, and leaves the spool of a running one (whose lock is held), other
// files, and anything that is not a regular file.
TEST(Historial, TheSpoolsOfConsolesNoLongerRunningGoAtTheStart) {
    QTemporaryDir dir;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const auto crear = [&](const QString& nombre) {
        QFile f(dir.filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}\n");
        return dir.filePath(nombre);
    };
    const QString muerta = crear(QStringLiteral("consola-fiscal-sesion-AbC123.jsonl"));
    const QString viva = crear(QStringLiteral("consola-fiscal-sesion-XyZ789.jsonl"));
    const QString otra = crear(QStringLiteral("otra-sesion.jsonl"));
    const QString destino = crear(QStringLiteral("destino.txt"));
    const QString enlace = dir.filePath(QStringLiteral("consola-fiscal-sesion-enlace.jsonl"));
    ASSERT_TRUE(QFile::link(destino, enlace));
    // A running console holds its spool's lock.
    const int fd = ::open(QFile::encodeName(viva).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    {
        Historial h;
        h.agregar(llamada(1));
        EXPECT_FALSE(QFile::exists(muerta));
        EXPECT_TRUE(QFile::exists(viva));
        EXPECT_TRUE(QFile::exists(otra));
        EXPECT_TRUE(QFileInfo(enlace).isSymLink());
        EXPECT_TRUE(QFile::exists(destino));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("consola-fiscal-sesion-*")}, QDir::Files).size(), 2)
            << "the running console's and the link (its own has no name)";
    }
    ::close(fd);
    tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
}

// What the library said while it served a call (its recording failed, say)
// comes in through the channel the history named in FISCALVE32_AVISOS, and
// is a row of its own right after the call's.
TEST(Historial, ANoticeOfTheLibraryIsARowAfterItsCall) {
    Historial h;
    const QByteArray canal = qgetenv("FISCALVE32_AVISOS");
    const QList<QByteArray> partes = canal.split(':');
    ASSERT_EQ(partes.size(), 2) << canal.toStdString();
    EXPECT_EQ(partes[0].toLongLong(), static_cast<long long>(::getpid()));
    const int fd = partes[1].toInt();
    const QByteArray aviso = "FiscalVE32: FiscalVE_LecturaX no quedó grabada en la sesión: el disco está lleno\n";
    ASSERT_EQ(::write(fd, aviso.constData(), static_cast<std::size_t>(aviso.size())), aviso.size());
    h.agregar(llamada(1));
    h.agregar(llamada(2));
    ASSERT_EQ(h.cuantos(), 3u);
    EXPECT_EQ(h.data(h.index(1, 2), Qt::DisplayRole).toString(), "Aviso de la librería");
    EXPECT_EQ(h.data(h.index(1, 4), Qt::DisplayRole).toString(), QString::fromUtf8(aviso.chopped(1)));
    EXPECT_EQ(h.data(h.index(2, 2), Qt::DisplayRole).toString(), "FiscalVE_ModificaDescripcion(+)");

    // Kept in a saved session as a record of origin "aviso".
    QTemporaryDir dir;
    ASSERT_TRUE(h.guardar(dir.filePath("s.jsonl"), nullptr));
    const auto leidas = leerSesion(dir.filePath("s.jsonl"));
    ASSERT_EQ(leidas.size(), 3u);
    const QByteArray linea = lineaDeSesion(leidas[1]);
    EXPECT_TRUE(linea.contains(R"("origen":"aviso")")) << linea.toStdString();
    EXPECT_EQ(leidas[1].mensaje, QString::fromUtf8(aviso.chopped(1)));
}

// The spool has no name where the system allows (nothing is left of it
// however the console ends): not while calls come in, not when older rows
// are read back, and not when the session is saved.
TEST(Historial, TheSpoolTakesNoNameNotEvenWhenTheSessionIsSaved) {
    QTemporaryDir dir;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    {
        Historial h(4);
        for (int i = 0; i < 20; ++i) h.agregar(llamada(i));
        EXPECT_TRUE(h.registro(0) == llamada(0));
        QTemporaryDir destino;
        ASSERT_TRUE(h.guardar(destino.filePath("s.jsonl"), nullptr));
        EXPECT_EQ(leerSesion(destino.filePath("s.jsonl")).size(), 20u);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
}

// Where the spool must have a name, SIGTERM and SIGINT remove it before they
// end the console as they would have; after SIGKILL it is left, and the next
// history removes it.
TEST(Historial, ANamedSpoolGoesOnSigtermAndSigintAndAfterSigkillAtTheNextStart) {
    QTemporaryDir dir;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    pruebas::spoolConNombre = true;
    const auto spools = [&] {
        return QDir(dir.path()).entryList({QStringLiteral("consola-fiscal-sesion-*")}, QDir::Files | QDir::Hidden);
    };
    for (const int senal : {SIGTERM, SIGINT, SIGKILL}) {
        int tubo[2];
        ASSERT_EQ(::pipe(tubo), 0);
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            ::close(tubo[0]);
            Historial h;
            h.agregar(llamada(1));
            (void)!::write(tubo[1], "1", 1);
            for (int i = 0; i < 600; ++i) ::usleep(100000);  // a minute at most
            ::_exit(0);
        }
        ::close(tubo[1]);
        char listo = 0;
        ASSERT_EQ(::read(tubo[0], &listo, 1), 1);
        ::close(tubo[0]);
        EXPECT_EQ(spools().size(), 1) << senal;
        ::kill(hijo, senal);
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == senal) << senal;
        EXPECT_EQ(spools().size(), senal == SIGKILL ? 1 : 0) << senal << ": " << spools().join(u' ').toStdString();
    }
    {
        Historial h;
        EXPECT_EQ(spools().size(), 1) << "its own only: " << spools().join(u' ').toStdString();
    }
    EXPECT_EQ(spools().size(), 0);
    pruebas::spoolConNombre = false;
    tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
}

// A replay's step: the records are kept at once, the views told of them as
// one block, and a mark on a row not yet told of is no signal of its own.
TEST(Historial, DeferredRowsAreAnnouncedAsOneBlock) {
    Historial h(10);
    h.agregar(llamada(0));
    std::vector<std::pair<int, int>> insertadas;
    int cambiadas = 0;
    QObject::connect(&h, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int primera, int ultima) { insertadas.emplace_back(primera, ultima); });
    QObject::connect(&h, &QAbstractItemModel::dataChanged, [&] { ++cambiadas; });
    h.marcar(0, {});
    h.diferirFilas();
    for (int i = 1; i <= 300; ++i) {
        h.agregar(llamada(i));
        h.marcar(static_cast<std::size_t>(i), {});
    }
    EXPECT_EQ(h.cuantos(), 301u);
    EXPECT_TRUE(h.registro(300) == llamada(300));
    EXPECT_EQ(h.rowCount(), 1);
    EXPECT_TRUE(insertadas.empty());
    h.anunciarFilas();
    EXPECT_EQ(h.rowCount(), 301);
    EXPECT_EQ(insertadas, (std::vector<std::pair<int, int>>{{1, 300}}));
    EXPECT_EQ(cambiadas, 0);
    EXPECT_EQ(h.data(h.index(300, 11), Qt::DisplayRole).toString(), "igual");
    // Announced, rows are told one by one again.
    h.agregar(llamada(301));
    EXPECT_EQ(insertadas.back(), std::make_pair(301, 301));
    h.anunciarFilas();
    EXPECT_EQ(insertadas.size(), 2u);
}
