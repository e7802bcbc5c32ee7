// "Buscar función": every entry of the tree is reached by typing and set up
// exactly as a click on it sets it up; the keyboard alone finds and runs one.
#include "console/ui/function_finder.h"

#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QTreeWidget>

#include "console/core/catalogue/function_search.h"
#include "console/ui/colores.h"
#include "console/ui/entry_setup.h"
#include "console/ui/window_places.h"
#include "tests/console/ver_fixture.h"

namespace {

// Everything a set-up leaves in the panel and the tree.
struct Montaje {
    QStringList textos;
    QString actual;
    bool visible = false;
    bool operator==(const Montaje&) const = default;
};

}  // namespace

class BuscarFuncionTest : public VerTest {
  protected:
    void SetUp() override {
        VerTest::SetUp();
        // The same clock for the click and the search: the same defaults.
        w->reloj.ahora = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7)); };
        w->reloj.regional = [] { return QLocale(QLocale::Spanish, QLocale::Venezuela); };
    }
    Montaje montaje() const {
        Montaje m;
        for (int k = 0; k < kRanuras; ++k) {
            const QLabel* l = w->parametros.lbl[static_cast<std::size_t>(k)];
            const QLineEdit* t = w->parametros.txt[static_cast<std::size_t>(k)];
            m.textos << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(l->text(), t->text(), t->toolTip(), colorFondo(t).name())
                            .arg(l->isEnabled())
                            .arg(t->isEnabled())
                            .arg(t->property(kPropiedadReloj).toString());
        }
        QTreeWidgetItem* actual = w->treeView->currentItem();
        m.actual = actual ? actual->text(0) : QString();
        m.visible = actual && actual->isSelected() && !w->treeView->visualItemRect(actual).isEmpty();
        return m;
    }
    VentanaBuscarFuncion* buscar(const QString& texto) {
        w->accionBuscar->trigger();
        auto* b = w->findChild<VentanaBuscarFuncion*>("frmBuscarFuncion");
        EXPECT_NE(b, nullptr);
        if (b == nullptr) return nullptr;
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->windowTitle(), "Buscar función");
        b->txtBuscar->clear();
        QTest::keyClicks(b->txtBuscar, texto);
        return b;
    }
};

TEST_F(BuscarFuncionTest, CadaEntradaQuedaComoConUnClic) {
    for (const EntradaBuscable& e : entradasBuscables()) {
        clic(e.nodo);
        const Montaje conClic = montaje();
        ASSERT_EQ(conClic.actual, e.nodo);

        // Something else set up, the tree folded, then the same entry found.
        clic(QStringLiteral("FiscalVE_LecturaX(-)"));
        w->treeView->collapseAll();
        VentanaBuscarFuncion* b = buscar(e.nodo);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->lstFunciones->currentItem()->text(0), e.nodo);
        QTest::keyClick(b->txtBuscar, Qt::Key_Return);
        EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(montaje(), conClic) << e.nodo.toStdString();
        // The keyboard is left where the entry needs it next.
        const bool conRanuras = e.nodo.endsWith(QStringLiteral("(+)"));
        EXPECT_EQ(w->focusWidget(), conRanuras ? static_cast<QWidget*>(w->parametros.txt[0]) : w->treeView)
            << e.nodo.toStdString();
    }
    EXPECT_TRUE(cajas.empty());
}

TEST_F(BuscarFuncionTest, ElTecladoLlegaYEjecuta) {
    // Ctrl+F from a slot being typed in, words of the name and the
    // category, Down to the second match, Enter to pick, Enter to run.
    clic(QStringLiteral("FiscalVE_VendeArticulo(+)"));
    w->parametros.txt[0]->setFocus();
    QTest::keyClick(w->parametros.txt[0], Qt::Key_F, Qt::ControlModifier);
    auto* b = w->findChild<VentanaBuscarFuncion*>("frmBuscarFuncion");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    QTest::keyClicks(b->txtBuscar, QStringLiteral("no fiscal recibimiento"));
    QTest::keyClick(b->txtBuscar, Qt::Key_Down);
    EXPECT_EQ(b->lstFunciones->currentItem()->text(0), "FiscalVE_EfectuaRecibimientoNoFiscalMFD(+)");
    QTest::keyClick(b->txtBuscar, Qt::Key_Return);
    EXPECT_EQ(w->treeView->currentItem()->text(0), "FiscalVE_EfectuaRecibimientoNoFiscalMFD(+)");
    EXPECT_TRUE(w->treeView->currentItem()->parent()->isExpanded());
    EXPECT_TRUE(w->treeView->currentItem()->parent()->parent()->isExpanded());
    g->llamadas.clear();
    QTest::keyClick(w.get(), Qt::Key_Return);
    ASSERT_FALSE(comandos().empty());
    EXPECT_EQ(comandos()[0].funcion, "FiscalVE_EfectuaRecibimientoNoFiscalMFD");

    // Escape leaves without picking anything.
    w->accionBuscar->trigger();
    QTest::keyClicks(b->txtBuscar, QStringLiteral("lectura"));
    QTest::keyClick(b->txtBuscar, Qt::Key_Escape);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(w->treeView->currentItem()->text(0), "FiscalVE_EfectuaRecibimientoNoFiscalMFD(+)");
}

// The category is read whole, on the window as it first opens: no column cut.
TEST_F(BuscarFuncionTest, LaCategoriaSeLeeEntera) {
    VentanaBuscarFuncion* b = buscar(QString());
    ASSERT_NE(b, nullptr);
    QTreeWidget* lista = b->lstFunciones;
    ASSERT_EQ(lista->topLevelItemCount(), static_cast<int>(entradasBuscables().size()));
    const int margen = 2 * lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lista->topLevelItem(i);
        for (int columna : {0, 1})
            EXPECT_GE(lista->columnWidth(columna), lista->fontMetrics().horizontalAdvance(item->text(columna)) + margen)
                << item->text(columna).toStdString();
    }
    EXPECT_LE(lista->columnWidth(0) + lista->columnWidth(1), lista->viewport()->width());
}

TEST_F(BuscarFuncionTest, LosMenusDeVerTienenSusAtajosYRecuerdanElLugar) {
    struct Caso {
        QAction* accion;
        const char* texto;
        QKeySequence atajo;
        const char* ventana;
        const char* clave;
    };
    const Caso kCasos[] = {
        {w->accionHistorial, "&Historial de llamadas", QKeySequence(Qt::CTRL | Qt::Key_H), "frmHistorial", "historial"},
        {w->accionPapel, "&Papel", QKeySequence(Qt::CTRL | Qt::Key_P), "frmPapel", "papel"},
        {w->accionImpresora, "&Impresora emulada", QKeySequence(Qt::CTRL | Qt::Key_I), "frmImpresoraEmulada",
         "impresora_emulada"},
        {w->accionBuscar, "&Buscar función…", QKeySequence(Qt::CTRL | Qt::Key_F), "frmBuscarFuncion", "buscar_funcion"},
    };
    for (const Caso& c : kCasos) {
        EXPECT_EQ(c.accion->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(c.accion->shortcut(), c.atajo) << c.texto;
        QTest::keySequence(w.get(), c.atajo);
        auto* v = w->findChild<QWidget*>(QString::fromLatin1(c.ventana));
        ASSERT_NE(v, nullptr) << c.ventana;
        EXPECT_TRUE(v->isVisible()) << c.ventana;
        EXPECT_TRUE(v->isWindow()) << c.ventana;
        // Its place goes to the console's own settings, not to FISCALVE32.ini.
        v->move(v->pos() + QPoint(7, 5));
        v->hide();
        QSettings lugares(archivoLugares(), QSettings::IniFormat);
        EXPECT_FALSE(lugares.value(QStringLiteral("ventanas/") + c.clave).toByteArray().isEmpty()) << c.clave;
    }
    EXPECT_EQ(leerArchivo(ini)->find("ventanas"), std::string::npos);
}
