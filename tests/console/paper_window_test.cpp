// "Papel": the lines the printer appends show as they arrive, in order; the
// window goes on through the file truncated, replaced and removed, says so
// in words and never in a box; documents are cut apart; a long paper opens
// at its end and is walked with the keys.
#include "console/ui/paper_window.h"

#include <QLabel>
#include <QScrollBar>

#include "tests/console/ver_fixture.h"

namespace {

// One invoice as the printer writes it, twelve lines. The cut row expected in
// CadaDocumentoSeSeparaConSuTituloYSuCoo pairs this document's title line, FACTURA, with the
// number on its COO line, 000001.
const char* const kFactura[] = {
    "          EMULADOR DE IMPRESORA FISCAL",
    "------------------------------------------------",
    "                    FACTURA",
    "FACTURA: 00000001              FECHA: 05-03-2024",
    "COO: 000001                       HORA: 09:05:07",
    "------------------------------------------------",
    "001 123 Producto de Prueba",
    "    1 x 1,00 (F)                            1,00",
    "------------------------------------------------",
    "TOTAL                                    Bs 1,00",
    "------------------------------------------------",
    "MH                                    1FC1300001",
};
// A shorter second document of six lines, with its own title and COO 000002. Several copies of it
// make a paper in which cuts come close together.
const char* const kLecturaX[] = {
    "          EMULADOR DE IMPRESORA FISCAL",
    "------------------------------------------------",
    "                   LECTURA X",
    "COO: 000002                 05-03-2024 09:06:00",
    "------------------------------------------------",
    "MH                                    1FC1300001",
};

// Builds the bytes for lines [desde, hasta), each ending in "\n", in the form agregarPapel appends
// them. For example, (kFactura, 6, 8) gives the two item lines.
std::string renglones(const char* const* lineas, std::size_t desde, std::size_t hasta) {
    std::string r;
    for (std::size_t i = desde; i < hasta; ++i) r += std::string(lineas[i]) + "\n";
    return r;
}
// Gives the same range as a QStringList, so it can be compared directly with lineasVisibles(). The
// literals are plain ASCII, so Latin-1 conversion keeps them unchanged.
QStringList lista(const char* const* lineas, std::size_t desde, std::size_t hasta) {
    QStringList r;
    for (std::size_t i = desde; i < hasta; ++i) r << QString::fromLatin1(lineas[i]);
    return r;
}

// The view shows the end of `todas`, in order.
bool muestraElFinal(const VistaPapel* v, const QStringList& todas) {
    // Holds when the visible lines are a suffix of `todas`. With 8 lines in `todas` and 5 visible,
    // it compares todas.mid(3). An empty view fails, so a QTRY around it keeps waiting instead of
    // passing on a view that has not loaded yet.
    const QStringList visibles = v->lineasVisibles();
    return !visibles.isEmpty() && visibles.size() <= todas.size() &&
           todas.mid(todas.size() - visibles.size()) == visibles;
}

}  // namespace

class PapelTest : public VerTest {
  protected:
    VentanaPapel* abrirPapel() {
        // The title is checked only when a window came back, so a null result still reaches the
        // caller's ASSERT_NE rather than being dereferenced here.
        VentanaPapel* p = ventana<VentanaPapel>(w->accionPapel, "frmPapel");
        if (p) {
            EXPECT_EQ(p->windowTitle(), "Papel");
        }
        return p;
    }
    // Tests match substrings of this status text rather than whole sentences.
    QString estado(VentanaPapel* p) const { return p->lblEstado->text(); }
};

TEST_F(PapelTest, LasLineasLleganEnOrdenYElArchivoPuedeCambiar) {
    VentanaPapel* p = abrirPapel();
    ASSERT_NE(p, nullptr);
    // Before anything is printed, the status says so, the view is empty and the situation line
    // stays hidden under the default fixture.
    EXPECT_TRUE(estado(p).contains(QStringLiteral("aún no ha impreso"))) << estado(p).toStdString();
    EXPECT_TRUE(p->vista->lineasVisibles().isEmpty());
    EXPECT_FALSE(p->lblSituacion->isVisible());

    // The emulator appends what each command prints, as it prints it.
    const std::size_t n = std::size(kFactura);
    for (const auto& [desde, hasta] : {std::pair<std::size_t, std::size_t>{0, 6}, {6, 8}, {8, n}}) {
        agregarPapel(renglones(kFactura, desde, hasta));
        // QTRY keeps retrying with the event loop running, so the view may catch up after
        // agregarPapel has returned.
        QTRY_VERIFY2(muestraElFinal(p->vista, lista(kFactura, 0, hasta)),
                     qPrintable(p->vista->lineasVisibles().join(u'|')));
        EXPECT_EQ(p->vista->lineasVisibles().size(), static_cast<qsizetype>(hasta));
    }
    EXPECT_TRUE(p->vista->siguiendo());
    EXPECT_TRUE(estado(p).startsWith(QStringLiteral("Siguiendo el final"))) << estado(p).toStdString();

    // Cut to nothing and written again.
    std::filesystem::resize_file(impresora + "Papel.txt", 0);
    agregarPapel(renglones(kLecturaX, 0, std::size(kLecturaX)));
    QTRY_COMPARE(p->vista->lineasVisibles(), lista(kLecturaX, 0, std::size(kLecturaX)));
    EXPECT_TRUE(estado(p).contains(QStringLiteral("se acortó"))) << estado(p).toStdString();

    // Replaced by another file under the same name, then added to.
    escribirArchivo(dir.ruta() + "nuevo.txt", renglones(kFactura, 0, 6));
    // Renaming over the path puts a different file under the same name. The view starts again from
    // the new content, and the next append continues from there.
    std::filesystem::rename(dir.ruta() + "nuevo.txt", impresora + "Papel.txt");
    QTRY_COMPARE(p->vista->lineasVisibles(), lista(kFactura, 0, 6));
    EXPECT_TRUE(estado(p).contains(QStringLiteral("reemplazado"))) << estado(p).toStdString();
    agregarPapel(renglones(kFactura, 6, n));
    QTRY_COMPARE(p->vista->lineasVisibles(), lista(kFactura, 0, n));

    // Gone: said, and the paper comes back with the next print.
    std::filesystem::remove(impresora + "Papel.txt");
    // Removal is reported in the status text only. The view empties, and the next print recreates
    // the file and shows it.
    QTRY_VERIFY2(estado(p).contains(QStringLiteral("ya no está")), qPrintable(estado(p)));
    EXPECT_TRUE(p->vista->lineasVisibles().isEmpty());
    agregarPapel(renglones(kLecturaX, 0, 3));
    QTRY_COMPARE(p->vista->lineasVisibles(), lista(kLecturaX, 0, 3));
    // None of the file changes above may raise a message box.
    EXPECT_TRUE(cajas.empty());
}

TEST_F(PapelTest, CadaDocumentoSeSeparaConSuTituloYSuCoo) {
    // Both documents are on paper before the window opens, so the rows come from content that
    // already exists rather than from appends.
    agregarPapel(renglones(kFactura, 0, std::size(kFactura)) + renglones(kLecturaX, 0, std::size(kLecturaX)));
    VentanaPapel* p = abrirPapel();
    ASSERT_NE(p, nullptr);
    QStringList filas;
    // Cut rows are wrapped in brackets, so one list can show both where the cuts fall and their
    // text.
    for (const VistaPapel::Fila& f : p->vista->filasVisibles()) filas << (f.corte ? u'[' + f.texto + u']' : f.texto);
    QStringList esperadas;
    // Each document is preceded by one cut row carrying its title and COO number.
    esperadas << QStringLiteral("[✂ FACTURA · COO 000001]") << lista(kFactura, 0, std::size(kFactura))
              << QStringLiteral("[✂ LECTURA X · COO 000002]") << lista(kLecturaX, 0, std::size(kLecturaX));
    EXPECT_EQ(filas, esperadas);
}

TEST_F(PapelTest, DesdeElFinalConCortesSeSubeLineaALinea) {
    // Documents short enough that cuts are in sight at the end: a line up
    // leaves the end, and the end is where the last line is at the bottom.
    std::string papel;
    // Six copies of the six-line reading give 36 lines, with a cut before each copy.
    for (int i = 0; i < 6; ++i) papel += renglones(kLecturaX, 0, std::size(kLecturaX));
    agregarPapel(papel);
    VentanaPapel* p = abrirPapel();
    ASSERT_NE(p, nullptr);
    VistaPapel* v = p->vista;
    // The window opens following the end: the bottom line is the last printed line.
    ASSERT_EQ(v->lineasVisibles().last(), QString::fromLatin1(kLecturaX[std::size(kLecturaX) - 1]));
    const QStringList alFinal = v->lineasVisibles();
    QTest::keyClick(v, Qt::Key_Up);
    EXPECT_FALSE(v->siguiendo());
    EXPECT_NE(v->lineasVisibles(), alFinal);
    // One Key_Up shifts everything down by one line. Every line except the old bottom one is still
    // shown, one row lower.
    EXPECT_EQ(v->lineasVisibles().mid(1), alFinal.mid(0, v->lineasVisibles().size() - 1));
    // Going back down to the end turns following on again and restores the same lines.
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_TRUE(v->siguiendo());
    EXPECT_EQ(v->lineasVisibles(), alFinal);
}

TEST_F(PapelTest, UnPapelLargoAbreAlFinalYSeRecorre) {
    std::string largo;
    constexpr int kLineas = 100000;
    // 100000 numbered lines, written straight to the file before the window opens, so the last one
    // is "linea 99999".
    for (int i = 0; i < kLineas; ++i) largo += "linea " + std::to_string(i) + "\n";
    escribirArchivo(impresora + "Papel.txt", largo);
    VentanaPapel* p = abrirPapel();
    ASSERT_NE(p, nullptr);
    VistaPapel* v = p->vista;
    ASSERT_FALSE(v->lineasVisibles().isEmpty());
    EXPECT_EQ(v->lineasVisibles().last(), "linea 99999");
    // This is how many lines fit on one page.
    const qsizetype enVista = v->lineasVisibles().size();

    QTest::keyClick(v, Qt::Key_PageUp);
    EXPECT_FALSE(v->siguiendo());
    // PageUp moves one page less one line. With 40 lines in view, 99960–99999 are shown, and
    // afterwards the bottom line is "linea 99960", the previous top line.
    EXPECT_EQ(v->lineasVisibles().last(), QStringLiteral("linea %1").arg(kLineas - enVista));
    QTest::keyClick(v, Qt::Key_Home);
    // Home goes to the very top; Down and Up then move by exactly one line.
    EXPECT_EQ(v->lineasVisibles().first(), "linea 0");
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(v->lineasVisibles().first(), "linea 1");
    QTest::keyClick(v, Qt::Key_Up);
    EXPECT_EQ(v->lineasVisibles().first(), "linea 0");

    // Dragged to the middle: it stops on a whole line there.
    QScrollBar* barra = v->verticalScrollBar();
    // Setting the bar to half its maximum must leave a whole "linea N" at the top, with N within
    // 1000 of 50000.
    barra->setValue(barra->maximum() / 2);
    const QString primera = v->lineasVisibles().first();
    ASSERT_TRUE(primera.startsWith(QStringLiteral("linea "))) << primera.toStdString();
    // mid(6) skips the "linea " prefix.
    const int numero = primera.mid(6).toInt();
    EXPECT_GT(numero, kLineas / 2 - 1000);
    EXPECT_LT(numero, kLineas / 2 + 1000);

    // Lines printed while the operator reads above: the view stays put.
    agregarPapel("linea nueva\n");
    // With the view scrolled up, the status says it is not following. A forced revisar() must not
    // move the top line.
    QTRY_VERIFY(estado(p).contains(QStringLiteral("Sin seguir")));
    p->seguidor->revisar();
    EXPECT_EQ(v->lineasVisibles().first(), primera);
    // End turns following back on and brings the line appended meanwhile into view at the bottom.
    QTest::keyClick(v, Qt::Key_End);
    EXPECT_TRUE(v->siguiendo());
    EXPECT_EQ(v->lineasVisibles().last(), "linea nueva");
}

TEST_F(PapelTest, OtraLibreriaLoDice) {
    // With a library version set to 2.1.7, the window shows its situation line, saying the library
    // is not the emulator.
    w->versionLibreria = QStringLiteral("2.1.7");
    VentanaPapel* p = abrirPapel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->lblSituacion->isVisible());
    EXPECT_TRUE(p->lblSituacion->text().contains(QStringLiteral("no es el emulador")))
        << p->lblSituacion->text().toStdString();
}

TEST_F(PapelTest, SinEmuladorEnUsoLoDice) {
    // The ini is rewritten with CRLF lines, Path still pointing at the printer folder and EmulMFD
    // set to 0. The window names that key in its situation text.
    escribirArchivo(ini, "[Sistema]\r\nPath=" + impresora + "\r\nEmulMFD=0\r\n");
    VentanaPapel* p = abrirPapel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->lblSituacion->text().contains(QStringLiteral("«EmulMFD» no es 1")))
        << p->lblSituacion->text().toStdString();
}
