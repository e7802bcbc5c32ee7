// What the operator's keyboard and mouse do besides clicking entries: folding
// the tree, Tab and Enter, input given while the printer works, long slots.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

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

// Input reaches the window from the window system, stamped with its clock;
// here the test's own clock, QTest's. A click on Ejecutar as the window
// system gives it: press and release at the window, at the button's place.
void clicEnVentana(QWidget* w, QWidget* control, int demora = -1) {
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, control->mapTo(w, control->rect().center()), demora);
}

// What the operator gives while the printer works (two more presses of
// Ejecutar, an Enter on it) reaches the window stamped before the call
// ended: it is dropped, under the wait cursor. What the operator gives after
// the call goes through.
TEST_F(ConsolaTest, InputGivenWhileThePrinterWorksIsDroppedUnderTheWaitCursor) {
    std::vector<Qt::CursorShape> cursores;
    Guion& lento = guion("FiscalVE_VendeArticulo");
    lento.demora = 200ms;
    lento.durante = [&] {
        const QCursor* c = QApplication::overrideCursor();
        cursores.push_back(c != nullptr ? c->shape() : Qt::ArrowCursor);
        QWindow* ventana = w->windowHandle();
        const QPointF centro = w->btnExecutar->mapTo(w.get(), w->btnExecutar->rect().center());
        const auto sellado = [](QInputEvent* e) {
            e->setTimestamp(static_cast<quint64>(QTest::lastMouseTimestamp));
            return e;
        };
        for (int i = 0; i < 2; ++i) {
            QApplication::postEvent(
                ventana, sellado(new QMouseEvent(QEvent::MouseButtonPress, centro, centro, w->mapToGlobal(centro),
                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier)));
            QApplication::postEvent(
                ventana, sellado(new QMouseEvent(QEvent::MouseButtonRelease, centro, centro, w->mapToGlobal(centro),
                                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier)));
        }
        QApplication::postEvent(ventana, sellado(new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier)));
        QApplication::postEvent(ventana, sellado(new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier)));
    };
    clic("FiscalVE_VendeArticulo(+)");
    w->btnExecutar->setFocus();
    clicEnVentana(w.get(), w->btnExecutar);
    QTest::qWait(50);
    QCoreApplication::processEvents();

    EXPECT_EQ(g->de("FiscalVE_VendeArticulo").size(), 1u);
    EXPECT_EQ(cursores, std::vector{Qt::WaitCursor});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(colorFondo(w->estado.lblACK), clGreen) << "the call itself went through";

    // A click given after the call is the operator's next order.
    lento.durante = nullptr;
    clicEnVentana(w.get(), w->btnExecutar, 60000);
    EXPECT_EQ(g->de("FiscalVE_VendeArticulo").size(), 2u);
}

// The call drops queued input without running the event loop: a timer and a
// posted event that fall due during the call wait until the click handler
// has returned, so that nothing else of the console runs mid-call.
TEST_F(ConsolaTest, TimersAndPostedEventsWaitUntilTheClickHasEnded) {
    bool temporizador = false, evento = false;
    QObject receptor;
    struct Receptor : QObject {
        bool* visto;
        explicit Receptor(bool* v) : visto(v) {}
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) *visto = true;
            return QObject::event(e);
        }
    } destinatario(&evento);
    guion("FiscalVE_LecturaX").durante = [&] {
        QTimer::singleShot(0, &receptor, [&] { temporizador = true; });
        QCoreApplication::postEvent(&destinatario, new QEvent(QEvent::User));
    };
    clicYEjecutar("FiscalVE_LecturaX(-)");
    EXPECT_EQ(g->de("FiscalVE_LecturaX").size(), 1u);
    EXPECT_FALSE(temporizador) << "a timer ran inside the click";
    EXPECT_FALSE(evento) << "a posted event was delivered inside the click";
    QTest::qWait(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(temporizador);
    EXPECT_TRUE(evento);
}

// Nor does the main window's start-up (the version, the extended status)
// run what waits before the event loop begins.
TEST_F(ConsolaTest, TheStartUpCallsRunNoQueuedEvent) {
    bool temporizador = false;
    QObject receptor;
    QTimer::singleShot(0, &receptor, [&] { temporizador = true; });
    const std::size_t antes = g->llamadas.size();
    {
        TfrmPrincipal otra(api);
        EXPECT_GT(g->llamadas.size(), antes) << "the start-up made its calls";
        EXPECT_FALSE(temporizador) << "a timer ran inside the constructor";
    }
    QTest::qWait(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(temporizador);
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
