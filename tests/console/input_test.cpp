// What the operator's keyboard and mouse do besides clicking entries: folding
// the tree, Tab and Enter, input given while the printer works, long slots.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include "console/ui/colores.h"
#include "tests/common/temp_dir.h"
#include "tests/console/console_fixture.h"

using namespace std::chrono_literals;

TEST_F(ConsolaTest, FoldingTheSelectedEntryAwayMovesTheSelectionToItsCategory) {
    clic("FiscalVE_AnulaCupon(-)");
    QTreeWidgetItem* venta = nodo("Venta");
    w->treeView->collapseItem(venta);
    nodo("Informes")->setExpanded(true);
    ASSERT_EQ(w->treeView->selectedItems().size(), 1);
    EXPECT_EQ(w->treeView->selectedItems().first(), venta);

    ejecutar();
    EXPECT_TRUE(g->de("FiscalVE_AnulaCupon").empty());
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].texto, "Por favor, seleccione una función para ejecutar.");
    EXPECT_EQ(lineaEstado(), " Última función seleccionada: Venta");

    // Folding a category that does not hold the selection leaves it be.
    clic("FiscalVE_LecturaX(-)");
    w->treeView->collapseItem(nodo("Venta"));
    EXPECT_EQ(w->treeView->selectedItems().first()->text(0), "FiscalVE_LecturaX(-)");
}

TEST_F(ConsolaTest, TabLeavesTheMemosForTheNextControl) {
    auto* memoST3 = control<QPlainTextEdit>("memoST3");
    auto* memoRetorno = control<QPlainTextEdit>("memoRetorno");
    w->activateWindow();
    memoST3->setFocus();
    QTest::keyClick(memoST3, Qt::Key_Tab);
    EXPECT_TRUE(memoRetorno->hasFocus());
    QTest::keyClick(memoRetorno, Qt::Key_Tab);
    EXPECT_FALSE(memoRetorno->hasFocus());
    EXPECT_TRUE(memoST3->toPlainText().isEmpty());
    EXPECT_TRUE(memoRetorno->toPlainText().isEmpty());
}

TEST_F(ConsolaTest, EnterOnAFocusedButtonPressesThatButton) {
    const VariableEntorno editor("CONSOLA_FISCAL_EDITOR", "/bin/true");
    w->cmdRetorno->setEnabled(true);
    int abierto = 0;
    QObject::connect(w->cmdRetorno, &QPushButton::clicked, [&] { ++abierto; });
    const std::size_t antes = g->llamadas.size();
    w->activateWindow();
    w->cmdRetorno->setFocus();
    QTest::keyClick(w->cmdRetorno, Qt::Key_Return);
    EXPECT_EQ(abierto, 1);
    EXPECT_EQ(g->llamadas.size(), antes) << "Enter reached Ejecutar";

    // Ejecutar focused takes Enter as itself.
    clic("FiscalVE_LecturaX(-)");
    w->btnExecutar->setFocus();
    QTest::keyClick(w->btnExecutar, Qt::Key_Enter);
    EXPECT_EQ(g->de("FiscalVE_LecturaX").size(), 1u);
}

TEST_F(ConsolaTest, InputGivenWhileThePrinterWorksIsDroppedUnderTheWaitCursor) {
    std::vector<Qt::CursorShape> cursores;
    Guion& lento = guion("FiscalVE_VendeArticulo");
    lento.demora = 200ms;
    lento.durante = [&] {
        const QCursor* c = QApplication::overrideCursor();
        cursores.push_back(c != nullptr ? c->shape() : Qt::ArrowCursor);
        // The operator presses Ejecutar twice more and Enter in a slot, and
        // clicks an entry of the tree, while the printer works.
        QPushButton* boton = w->btnExecutar;
        const QPointF centro = QRectF(boton->rect()).center();
        for (int i = 0; i < 2; ++i) {
            QApplication::postEvent(boton, new QMouseEvent(QEvent::MouseButtonPress, centro, boton->mapToGlobal(centro),
                                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QApplication::postEvent(
                boton, new QMouseEvent(QEvent::MouseButtonRelease, centro, boton->mapToGlobal(centro), Qt::LeftButton,
                                       Qt::NoButton, Qt::NoModifier));
        }
        QApplication::postEvent(txt(1), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    };
    clicYEjecutar("FiscalVE_VendeArticulo(+)");
    QTest::qWait(50);
    QCoreApplication::processEvents();

    EXPECT_EQ(g->de("FiscalVE_VendeArticulo").size(), 1u);
    EXPECT_EQ(cursores, std::vector{Qt::WaitCursor});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(colorFondo(w->estado.lblACK), clGreen) << "the call itself went through";
}

TEST_F(ConsolaTest, SlotsHoldAndPassTextsOfAnyLength) {
    clic("FiscalVE_ModificaDescripcion(+)");
    const QString largo(40000, u'x');
    txt(1)->setText(largo);
    EXPECT_EQ(txt(1)->text().size(), 40000);
    ejecutar();
    const auto llamadas = g->de("FiscalVE_ModificaDescripcion");
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].argumentos, std::vector{texto(std::string(40000, 'x'))});
}
