// The console and fiscalve make the same call record for the same entry and
// slots: every row of the table, with its defaults and with its first slot
// typed over, through the window and through fiscalve's own command.
#include <QTextStream>

#include "console/cli/commands.h"
#include "console/core/catalogue/command_table.h"
#include "console/core/session/session_format.h"
#include "tests/console/console_fixture.h"

namespace {

RegistroLlamada sinTiempos(RegistroLlamada r) {
    r.cuando = 0;
    r.duracionUs = 0;
    return r;
}

}  // namespace

TEST_F(ConsolaTest, ConsoleAndFiscalveMakeTheSameRecordForEveryEntry) {
    RelojConsola reloj;
    reloj.ahora = [] { return QDateTime(QDate(2024, 3, 5), QTime(15, 4, 5)); };
    reloj.regional = [] { return QLocale(QLocale::Spanish, QLocale::Venezuela); };
    w->reloj = reloj;
    int comparadas = 0;
    for (const auto& e : ::comandos()) {
        const QString nodo = QString::fromUtf8(e.nodo);
        if (w->treeView->findItems(nodo, Qt::MatchExactly | Qt::MatchRecursive).isEmpty()) continue;
        for (const bool tecleada : {false, true}) {
            if (tecleada && e.ranuras.empty()) continue;
            clic(nodo);
            QStringList asignaciones;
            if (tecleada) {
                txt(1)->setText(QStringLiteral("Ñ1"));
                asignaciones << QStringLiteral("1=Ñ1");
            }
            const std::size_t antes = w->historial.cuantos();
            ejecutar();
            ASSERT_EQ(w->historial.cuantos(), antes + 1) << nodo.toStdString();
            const RegistroLlamada deLaConsola = w->historial.registro(antes);

            QString salida, errores;
            QTextStream out(&salida), err(&errores);
            fiscalve::ejecutar(api, {nodo, asignaciones, true, true}, reloj, out, err);
            out.flush();
            RegistroLlamada deFiscalve;
            if (deLaConsola.fallo == RegistroLlamada::Fallo::Conversion) {
                // fiscalve says a refused slot as a usage error, in the console's words, the slot named.
                EXPECT_TRUE(errores.startsWith(QStringLiteral("fiscalve: ") + nodo + QStringLiteral(", parámetro ")))
                    << errores.toStdString();
                EXPECT_TRUE(errores.endsWith(QStringLiteral(": ") + deLaConsola.error + QStringLiteral(".\n")))
                    << errores.toStdString();
                continue;
            }
            // Its start-up calls are the console's, then the entry's record.
            const QStringList lineas = salida.trimmed().split(u'\n');
            ASSERT_EQ(lineas.size(), 3) << salida.toStdString();
            QString error;
            for (std::size_t i = 0; i < 2; ++i) {
                const auto inicio = registroDeLinea(lineas[static_cast<qsizetype>(i)].toUtf8(), &error);
                ASSERT_TRUE(inicio) << error.toStdString();
                EXPECT_TRUE(sinTiempos(*inicio) == sinTiempos(w->historial.registro(i)))
                    << lineas[static_cast<qsizetype>(i)].toStdString();
            }
            const auto leido = registroDeLinea(lineas[2].toUtf8(), &error);
            ASSERT_TRUE(leido) << nodo.toStdString() << ": " << error.toStdString() << errores.toStdString();
            EXPECT_TRUE(sinTiempos(*leido) == sinTiempos(deLaConsola))
                << nodo.toStdString() << "\n"
                << lineaDeSesion(sinTiempos(*leido)).toStdString() << "\n"
                << lineaDeSesion(sinTiempos(deLaConsola)).toStdString();
            ++comparadas;
        }
    }
    EXPECT_GT(comparadas, 100);
}
