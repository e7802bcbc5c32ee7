// Every key of the command table held against its expected ranuras and call:
// a click sets the ranuras up, Ejecutar with the defaults makes exactly the
// expected call through the recording library.
#include <QFile>
#include <QLocale>

#include "common/cp1252.h"
#include "console/core/catalogue/command_table.h"
#include "console/ui/colores.h"
#include "tests/console/console_fixture.h"

namespace {

// One expected slot from an 's' line of the rows file: the label's title, the default text (which
// may hold clock placeholders such as {FECHA}), and the tooltip. All three are unescaped by
// desescapar when read.
struct SlotEsperado {
    QString titulo, defecto, ayuda;
};
// One key of the rows file: the tree node text, the library function its Ejecutar must call, its
// slots in order from slot 1, and the raw argument specs of its '>' line, turned into recorded
// arguments later by FilasTest::esperado.
struct FilaEsperada {
    QString nodo;
    std::string funcion;
    std::vector<SlotEsperado> ranuras;
    QStringList argumentos;
};

// Turns backslash escapes back into characters: \r, \n and \t become CR, LF and tab, and any other
// escaped character stands for itself, so a doubled backslash gives one backslash. A lone
// backslash at the very end is copied as is, because the i + 1 check fails. Example: a\r\nb gives
// "a", CR, LF, "b".
QString desescapar(QString s) {
    QString r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            r += c == u'r' ? QChar(u'\r') : c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
        } else {
            r += s[i];
        }
    }
    return r;
}

// Parses the rows file line by line, skipping '#' comments and empty lines. Each data line is a
// tag character, one more character, then tab-separated fields. '=' opens a new key (node,
// function), 's' appends a slot to the last key opened, and '>' sets that key's argument specs.
std::vector<FilaEsperada> leerFilas() {
    QFile f(QStringLiteral(COMMAND_ROWS));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << COMMAND_ROWS;
    std::vector<FilaEsperada> filas;
    for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (linea.startsWith(u'#') || linea.isEmpty()) continue;
        // mid(2) drops the tag and the character after it, so the first field starts at the third
        // character.
        const QStringList campos = linea.mid(2).split(u'\t');
        if (linea.startsWith(u'=')) {
            filas.push_back({campos[0], campos[1].toStdString(), {}, {}});
        } else if (linea.startsWith(u's')) {
            filas.back().ranuras.push_back({desescapar(campos[0]), desescapar(campos[1]), desescapar(campos[2])});
        } else if (linea.startsWith(u'>') && linea.size() > 2) {
            filas.back().argumentos = campos;
        }
    }
    return filas;
}

}  // namespace

class FilasTest : public ConsolaTest {
  protected:
    // Fixes the clock at 3 March 2024 09:05:07 and the locale at English/United Kingdom, so every
    // date and time default the console writes is known in advance and matches conReloj.
    void SetUp() override {
        ConsolaTest::SetUp();
        w->reloj.ahora = [] { return QDateTime(QDate(2024, 3, 3), QTime(9, 5, 7)); };
        w->reloj.regional = [] { return QLocale(QLocale::English, QLocale::UnitedKingdom); };
    }
    // 09:05:07 on 3 March 2024 under day/month/year settings.
    static QString conReloj(QString t) {
        // Each placeholder is distinct including its braces, so replacing {DD} first leaves
        // {DDMMAA} intact; "{DD" alone is never matched.
        return t.replace("{DD}", "03")
            .replace("{MM}", "03")
            .replace("{AA}", "24")
            .replace("{HH}", "09")
            .replace("{MI}", "05")
            .replace("{SS}", "07")
            .replace("{DDMMAA}", "030324")
            .replace("{FECHA}", "03/03/2024")
            .replace("{HORA}", "09:05:07");
    }
    // Maps one argument spec to a recorded argument. "nulo" is a null pointer, "estado" is a
    // single status address, "i:N" is an integer and "b:N" is a buffer of width N. Any other spec
    // is text: its first two characters are dropped, it is unescaped, its clock placeholders are
    // filled, and it is converted to the CP-1252 bytes the library receives.
    ArgumentoGrabado esperado(const QString& a) const {
        if (a == "nulo") return nulo();
        if (a == "estado") return estado();
        if (a.startsWith("i:")) return entero(a.mid(2).toInt());
        if (a.startsWith("b:")) return buffer(a.mid(2).toUInt());
        return texto(cp1252::fromUtf8(conReloj(desescapar(a.mid(2))).toStdString()));
    }
};

TEST_F(FilasTest, EveryKeySetsUpItsSlotsAndCallsItsFunctionWithTheDefaults) {
    const auto filas = leerFilas();
    // The rows file must hold exactly 79 keys. A key added to or dropped from the file fails here
    // before any comparison is made.
    ASSERT_EQ(filas.size(), 79u);
    for (const auto& fila : filas) {
        SCOPED_TRACE(fila.nodo.toStdString());
        ASSERT_NE(buscarEntrada(fila.nodo), nullptr);
        // When the tree has no item with exactly this text, the test adds one, and the assertion
        // limits that to CrearDepartamento, so clic can still select the entry by text.
        if (w->treeView->findItems(fila.nodo, Qt::MatchExactly | Qt::MatchRecursive).isEmpty()) {
            // Only CrearDepartamento has no node; a node of that text reaches it.
            ASSERT_EQ(fila.nodo, "FiscalVE_CrearDepartamento(+)");
            new QTreeWidgetItem(w->treeView, QStringList{fila.nodo});
        }
        clic(fila.nodo);
        const int m = static_cast<int>(fila.ranuras.size());
        // Every slot up to kRanuras is checked. The first m are enabled, sky blue, and show the
        // expected title, filled-in default and tooltip. Every slot past m is disabled, painted in
        // the window colour and empty.
        for (int slot = 1; slot <= kRanuras; ++slot) {
            const bool usado = slot <= m;
            EXPECT_EQ(txt(slot)->isEnabled(), usado) << slot;
            EXPECT_EQ(lbl(slot)->isEnabled(), usado) << slot;
            EXPECT_EQ(colorFondo(txt(slot)), usado ? clSkyBlue : clWindow()) << slot;
            if (!usado) {
                EXPECT_TRUE(txt(slot)->text().isEmpty()) << slot;
                continue;
            }
            const auto& s = fila.ranuras[static_cast<std::size_t>(slot - 1)];
            EXPECT_EQ(lbl(slot)->text(), s.titulo) << slot;
            EXPECT_EQ(txt(slot)->text(), conReloj(s.defecto)) << slot;
            EXPECT_EQ(txt(slot)->toolTip(), s.ayuda) << slot;
        }
        // Clearing the record first means comandos() holds only this key's call; it already leaves
        // out the status call that follows a success.
        g->llamadas.clear();
        ejecutar();
        const auto c = comandos();
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].funcion, fila.funcion);
        std::vector<ArgumentoGrabado> esperados;
        // A function that takes status addresses receives four of them, so "estado" expands to
        // four entries here. esperado on its own yields just one.
        for (const auto& a : fila.argumentos) {
            if (a == "estado")
                esperados.insert(esperados.end(), 4, estado());
            else
                esperados.push_back(esperado(a));
        }
        EXPECT_EQ(c[0].argumentos, esperados);
    }
}

// When several integer slots hold bad text, only one box appears, and it names the highest slot:
// "nueve" in slot 9, not "cinco" in slot 5.
TEST_F(FilasTest, IntegerSlotsAreReadFromTheHighestDown) {
    clic("FiscalVE_FinalizaCierreCuponCodigoBarrasMFD(+)");
    txt(5)->setText("cinco");
    txt(9)->setText("nueve");
    ejecutar();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].texto, "'nueve' is not a valid integer value.");
    clic("FiscalVE_VendeArticulo(+)");
    cajas.clear();
    // A comma decimal, a word and an empty text are each refused with their own box, and the
    // library is never called.
    for (const char* malo : {"2,5", "dos", ""}) {
        txt(6)->setText(QString::fromUtf8(malo));
        ejecutar();
    }
    ASSERT_EQ(cajas.size(), 3u);
    EXPECT_EQ(cajas[2].texto, "'' is not a valid integer value.");
    EXPECT_TRUE(g->de("FiscalVE_VendeArticulo").empty());
    EXPECT_TRUE(g->de("FiscalVE_FinalizaCierreCuponCodigoBarrasMFD").empty());
    // Once slot 6 holds a valid "3", the call goes through, and that slot arrives as the sixth
    // argument (index 5), the integer 3.
    txt(6)->setText("3");
    ejecutar();
    ASSERT_EQ(g->de("FiscalVE_VendeArticulo").size(), 1u);
    EXPECT_EQ(g->de("FiscalVE_VendeArticulo")[0].argumentos[5], entero(3));
}

TEST_F(FilasTest, DateDefaultsFollowTheClockAndTheRegionalFormat) {
    // Set before any click, because the defaults are taken from the clock at the moment the entry
    // is clicked.
    w->reloj.ahora = [] { return QDateTime(QDate(2024, 3, 5), QTime(23, 59, 1)); };
    clic("FiscalVE_ImpresionCintaDetalle(+)");
    // The short date form day-month-year gives "050324" for 5 March 2024.
    EXPECT_EQ(txt(2)->text(), "050324");
    EXPECT_EQ(txt(3)->text(), "050324");
    clic("FiscalVE_DownloadMFD(+)");
    // The regional short date under the United Kingdom locale is day/month/year, giving
    // "05/03/2024".
    EXPECT_EQ(txt(3)->text(), "05/03/2024");
    EXPECT_EQ(txt(4)->text(), "05/03/2024");
    txt(2)->setText("0");  // a whole download still passes both dates
    ejecutar();
    const auto a = g->de("FiscalVE_DownloadMFD").at(0).argumentos;
    EXPECT_EQ(a[1], texto("0"));
    EXPECT_EQ(a[2], texto("05/03/2024"));
    EXPECT_EQ(a[3], texto("05/03/2024"));
    clic("FiscalVE_AbreNotaDeCredito(+)");
    // The slots are filled from 23:59:01, so slot 7 shows the hour 23 and slot 9 the second 01.
    EXPECT_EQ(txt(7)->text(), "23");
    EXPECT_EQ(txt(9)->text(), "01");
    // Once written the defaults do not follow the clock.
    w->reloj.ahora = [] { return QDateTime(QDate(2025, 12, 31), QTime(0, 0, 0)); };
    ejecutar();
    // The fourth argument is still "05", the day written at the click, even though the clock has
    // since moved to 2025.
    EXPECT_EQ(g->de("FiscalVE_AbreNotaDeCredito").at(0).argumentos[3], texto("05"));
    clic("FiscalVE_ReduccionZ(+)");
    EXPECT_EQ(txt(1)->text(), "31/12/2025");
    EXPECT_EQ(txt(2)->text(), "00:00:00");
    // The long time is the regional one, without the time zone Qt adds.
    w->reloj.regional = [] { return QLocale(QLocale::Spanish, QLocale::Venezuela); };
    w->reloj.ahora = [] { return QDateTime(QDate(2024, 3, 5), QTime(15, 4, 5)); };
    clic("FiscalVE_ReduccionZ(+)");
    // Under Spanish/Venezuela the short date has no leading zeros and a two-digit year, giving
    // "5/3/24" for 5 March 2024.
    EXPECT_EQ(txt(1)->text(), "5/3/24");
    EXPECT_FALSE(txt(2)->text().contains("UTC")) << txt(2)->text().toStdString();
    // Only the start is checked: 15:04:05 is shown as "3:04:05" under this locale's long time
    // format.
    EXPECT_TRUE(txt(2)->text().startsWith("3:04:05")) << txt(2)->text().toStdString();
}

// Answering No to the question makes no call, keeps iRetorno at 55 and the status line on the
// selected entry, and leaves the ST3 memo empty. Answering Yes sends the default date and time,
// followed by exactly one status call.
TEST_F(FilasTest, ZReportAsksFirstAndNoEndsTheEntry) {
    clic("FiscalVE_ReduccionZ(+)");
    w->valores.iRetorno = 55;
    respuestas = {Respuesta::No};
    ejecutar();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].titulo, "Atención");
    EXPECT_EQ(cajas[0].texto, "¿Está seguro de que desea ejecutar el Reporte Z?");
    EXPECT_EQ(cajas[0].icono, Icono::Pregunta);
    EXPECT_TRUE(cajas[0].siNo);
    EXPECT_TRUE(g->de("FiscalVE_ReduccionZ").empty());
    EXPECT_EQ(w->valores.iRetorno, 55);
    EXPECT_EQ(lineaEstado(), " Última función seleccionada: FiscalVE_ReduccionZ(+)");
    EXPECT_TRUE(memoST3().isEmpty());
    respuestas = {Respuesta::Si};
    ejecutar();
    ASSERT_EQ(g->de("FiscalVE_ReduccionZ").size(), 1u);
    EXPECT_EQ(g->de("FiscalVE_ReduccionZ")[0].argumentos,
              (std::vector{texto(conReloj("{FECHA}").toStdString()), texto(conReloj("{HORA}").toStdString())}));
    EXPECT_EQ(g->de("FiscalVE_RetornoImpresoraMFD").size(), 1u);
}

TEST_F(FilasTest, MessagesWithALineBreakReachTheLibraryWhole) {
    for (const char* nodo : {"FiscalVE_ImprimeComprobanteNoFiscalVinculado(+)", "FiscalVE_InformeGerencial(+)"}) {
        g->llamadas.clear();
        clicYEjecutar(QString::fromUtf8(nodo));
        const auto c = comandos();
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(c[0].argumentos.size(), 1u);
        // At 47 bytes, both entries pass their whole default message, line break included, rather
        // than stopping at the break.
        EXPECT_EQ(c[0].argumentos[0].bytes.size(), 47u);
        EXPECT_EQ(c[0].argumentos[0].bytes, "Escriba el mensaje que quieres imprimir aqu\xED!\r\n");
    }
}
