// The tree: its nodes, how Ejecutar sorts them, and which clicks set up.
#include "console/core/catalogue/catalogue.h"

#include <QTreeWidgetItemIterator>

#include "console/core/catalogue/command_table.h"
#include "tests/console/console_fixture.h"

namespace {

QStringList textosDelArbol(QTreeWidget* tree) {
    // The iterator also visits children of collapsed nodes, so the list holds all 87 texts in
    // pre-order.
    QStringList r;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) r << (*it)->text(0);
    return r;
}

}  // namespace

TEST_F(ConsolaTest, TreeStartsCollapsedWithNothingSelected) {
    QTreeWidget* tree = control<QTreeWidget>("treeView");
    EXPECT_EQ(textosDelArbol(tree).size(), 87);
    EXPECT_EQ(tree->topLevelItemCount(), 6);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        EXPECT_FALSE((*it)->isExpanded());
        EXPECT_FALSE((*it)->flags() & Qt::ItemIsEditable);
    }
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_EQ(tree->toolTip(), "Elige una función para ejecutar");
    EXPECT_EQ(tree->indentation(), 19);
    // The first child of the fourth category is a group with six entries of its own.
    EXPECT_EQ(tree->topLevelItem(3)->child(0)->text(0),
              "Comprobante No Fiscal Vinculado (Comprobante de Crédito o Débito)");
    EXPECT_EQ(tree->topLevelItem(3)->child(0)->childCount(), 6);
    EXPECT_EQ(tree->topLevelItem(5)->text(0), "Rollo de Auditoría");
    EXPECT_EQ(tree->topLevelItem(4)->child(33)->text(0), "FiscalVE_ReducionesRestantesMFD(-)");
}

TEST(Catalogo, EveryEntryHasItsRowAndOnlyCrearDepartamentoHasNoNode) {
    QStringList entradas;
    for (const auto& n : catalogo()) {
        const QString t = QString::fromUtf8(n.texto);
        // Only nodes ending in "(+)" or "(-)" are entries; categories and groups have no such
        // suffix.
        if (t.endsWith("(+)") || t.endsWith("(-)")) entradas << t;
    }
    EXPECT_EQ(entradas.size(), 78);
    EXPECT_EQ(comandos().size(), 79u);
    QStringList claves;
    for (const auto& e : comandos()) claves << QString::fromUtf8(e.nodo);
    // removeDuplicates returns how many it dropped, so 0 means every key is unique.
    EXPECT_EQ(claves.removeDuplicates(), 0);
    for (const auto& t : entradas) EXPECT_TRUE(claves.contains(t)) << t.toStdString();
    claves.removeIf([&](const QString& c) { return entradas.contains(c); });
    EXPECT_EQ(claves, QStringList{"FiscalVE_CrearDepartamento(+)"});
    // Rows follow the tree's order.
    claves.clear();
    for (const auto& e : comandos()) claves << QString::fromUtf8(e.nodo);
    claves.removeAll("FiscalVE_CrearDepartamento(+)");
    // Once the single extra row is removed, the rows and entries match in order, not just as sets.
    EXPECT_EQ(claves, entradas);
}

TEST(Catalogo, KeysMatchOnlyWhole) {
    EXPECT_NE(buscarEntrada("FiscalVE_ProgramaAlicuota(+)"), nullptr);
    // The lookup is exact: case, surrounding blanks, the suffix and empty input all miss.
    for (const char* casi :
         {"fiscalve_ProgramaAlicuota(+)", "FiscalVE_ProgramaAlicuota(+) ", " FiscalVE_ProgramaAlicuota(+)",
          "FiscalVE_ProgramaAlicuota(-)", "FiscalVE_ProgramaAlicuota", "", "Venta"})
        EXPECT_EQ(buscarEntrada(QString::fromUtf8(casi)), nullptr) << casi;
}

TEST_F(ConsolaTest, CategoryOrNothingSelectedIsWarnedWithoutCall) {
    for (const char* categoria : {"Inicialización", "Venta", "Informes", "Operaciones No Fiscales", "Informaciones"}) {
        cajas.clear();
        clicYEjecutar(QString::fromUtf8(categoria));
        ASSERT_EQ(cajas.size(), 1u) << categoria;
        EXPECT_EQ(cajas[0].titulo, "Atención");
        EXPECT_EQ(cajas[0].icono, Icono::Advertencia);
        EXPECT_EQ(cajas[0].texto, "Por favor, seleccione una función para ejecutar.");
        // The status line records a category even though nothing runs.
        EXPECT_EQ(lineaEstado(), QString(" Última función seleccionada: ") + QString::fromUtf8(categoria));
    }
    w->treeView->clearSelection();
    cajas.clear();
    ejecutar();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(lineaEstado(), " Última función seleccionada: ");
    // Focus goes back to the tree after the warning.
    EXPECT_TRUE(w->treeView->hasFocus());
    EXPECT_TRUE(comandos().size() == 2u);  // only the start-up calls
}

TEST_F(ConsolaTest, AuditRollCategoryAndGroupsRunNothingAndSayNothing) {
    for (const char* nodoSilencioso :
         {"Rollo de Auditoría", "Comprobante No Fiscal Vinculado (Comprobante de Crédito o Débito)",
          "Recibimiento No Fiscal", "Informe Gerencial"}) {
        clicYEjecutar(QString::fromUtf8(nodoSilencioso));
        // These nodes neither warn nor call the library.
        EXPECT_TRUE(cajas.empty()) << nodoSilencioso;
        EXPECT_EQ(lineaEstado(), QString(" Última función seleccionada: ") + QString::fromUtf8(nodoSilencioso));
        EXPECT_TRUE(w->treeView->hasFocus());
    }
    EXPECT_EQ(comandos().size(), 2u);
}

TEST_F(ConsolaTest, ClickSetsUpKeyboardSelectionDoesNot) {
    clic("FiscalVE_ProgramaAlicuota(+)");
    // A mouse click fills the slots with the entry's defaults.
    EXPECT_EQ(txt(1)->text(), "12,00");
    txt(1)->setText("16,00");
    // The keyboard moves to the next entry: the slots stay as they were.
    w->treeView->setFocus();
    // Moving with the keyboard changes the selection but leaves both the slots and their labels
    // alone.
    QTest::keyClick(w->treeView, Qt::Key_Down);
    ASSERT_EQ(nodoSeleccionado(w->treeView), "FiscalVE_ProgramaFormaPagoMFD(+)");
    EXPECT_EQ(txt(1)->text(), "16,00");
    EXPECT_EQ(lbl(1)->text(), "Valor Alícuota:");
    // Ejecutar then calls the newly selected entry with those slots.
    ejecutar();
    const auto llamadas = g->de("FiscalVE_ProgramaFormaPagoMFD");
    ASSERT_EQ(llamadas.size(), 1u);
    // Ejecutar passes the slots exactly as left, so the edited "16,00" reaches the newly selected
    // call.
    EXPECT_EQ(llamadas[0].argumentos, (std::vector{texto("16,00"), texto("0")}));
    // A click on a category changes nothing; a click on the expand button of
    // another category sets the selected entry up anew.
    txt(1)->setText("escrito");
    clic("Venta");
    EXPECT_EQ(txt(1)->text(), "escrito");
    clic("FiscalVE_ProgramaAlicuota(+)");
    txt(1)->setText("escrito");
    QTreeWidgetItem* informes = nodo("Informes");
    const QRect fila = w->treeView->visualItemRect(informes);
    // A point 10 pixels left of the row's text hits the expand indicator: it expands without
    // changing the selection, yet sets up the selected entry again.
    QTest::mouseClick(w->treeView->viewport(), Qt::LeftButton, {}, QPoint(fila.left() - 10, fila.center().y()));
    EXPECT_TRUE(informes->isExpanded());
    EXPECT_EQ(nodoSeleccionado(w->treeView), "FiscalVE_ProgramaAlicuota(+)");
    EXPECT_EQ(txt(1)->text(), "12,00");
}

TEST_F(ConsolaTest, ClickInTheEmptyTreeWithNothingSelectedChangesNothing) {
    txt(3)->setText("escrito");
    // With every node collapsed, this point lies below the last row.
    QTest::mouseClick(w->treeView->viewport(), Qt::LeftButton, {}, QPoint(200, 400));
    EXPECT_TRUE(w->treeView->selectedItems().isEmpty());
    EXPECT_EQ(txt(3)->text(), "escrito");
    EXPECT_EQ(lbl(3)->text(), "Parámetro 03");
}

TEST_F(ConsolaTest, ClickInTheEmptyAreaSetsUpTheSelectedEntryAnew) {
    w->treeView->setFocus();
    QTest::keyClick(w->treeView, Qt::Key_Down);
    ASSERT_EQ(nodoSeleccionado(w->treeView), "Inicialización");
    // Right expands Inicialización, and four Downs reach its entry.
    QTest::keyClick(w->treeView, Qt::Key_Right);
    for (int i = 0; i < 4; ++i) QTest::keyClick(w->treeView, Qt::Key_Down);
    ASSERT_EQ(nodoSeleccionado(w->treeView), "FiscalVE_ProgramaAlicuota(+)");
    EXPECT_TRUE(txt(1)->text().isEmpty());  // the keyboard set nothing up
    // The click keeps the selection and fills its defaults.
    QTest::mouseClick(w->treeView->viewport(), Qt::LeftButton, {}, QPoint(200, 400));
    EXPECT_EQ(nodoSeleccionado(w->treeView), "FiscalVE_ProgramaAlicuota(+)");
    EXPECT_EQ(txt(1)->text(), "12,00");
}
