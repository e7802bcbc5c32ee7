// Finding an entry by part of its name or its category.
#include "console/core/catalogue/function_search.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "console/core/catalogue/catalogue.h"
#include "console/core/catalogue/command_table.h"

namespace {

// Reduces entries to their node texts, so that order and membership can be compared as one list.
QStringList nodos(const std::vector<EntradaBuscable>& e) {
    QStringList r;
    for (const auto& x : e) r << x.nodo;
    return r;
}

}  // namespace

// The searchable entries must be exactly the catalogue nodes that have a row, in catalogue order.
// FiscalVE_CrearDepartamento(+) has a row but is not a node of the tree, so it is never
// searchable. Each entry's category must be a known category or "Rollo de Auditoría".
TEST(BuscarFuncion, SonLasEntradasDelArbol) {
    // Every node of the tree that has a row, in the tree's order, and nothing else.
    QStringList delArbol;
    for (const NodoCatalogo& n : catalogo())
        if (buscarEntrada(QString::fromUtf8(n.texto)) != nullptr) delArbol << QString::fromUtf8(n.texto);
    EXPECT_EQ(nodos(entradasBuscables()), delArbol);
    EXPECT_FALSE(delArbol.contains(QStringLiteral("FiscalVE_CrearDepartamento(+)")));
    ASSERT_NE(buscarEntrada(QStringLiteral("FiscalVE_CrearDepartamento(+)")), nullptr);

    for (const EntradaBuscable& e : entradasBuscables()) {
        EXPECT_TRUE(esCategoria(e.categoria) || e.categoria == QStringLiteral("Rollo de Auditoría"))
            << e.nodo.toStdString();
        if (e.nodo == QStringLiteral("FiscalVE_CierraRecibimientoNoFiscalMFD(+)")) {
            EXPECT_EQ(e.categoria, QStringLiteral("Operaciones No Fiscales"));
            EXPECT_EQ(e.grupo, QStringLiteral("Recibimiento No Fiscal"));
        }
        if (e.nodo == QStringLiteral("FiscalVE_Provision(+)")) {
            EXPECT_TRUE(e.grupo.isEmpty());
        }
    }
}

// Only the first results are compared, through mid, so the ranking of the rest can change; cuantas
// -1 skips the count. The cases show that spaces around the text and letter case are ignored.
// "departamento" finds nothing because its one row is not in the tree. An empty query returns
// every entry.
TEST(BuscarFuncion, LoQueSeEscribeEncuentra) {
    struct Caso {
        const char* texto;
        QStringList primeras;  // the first results, in order
        qsizetype cuantas;     // -1: any number
    };
    const Caso kCasos[] = {
        {"vende", {"FiscalVE_VendeArticulo(+)"}, 1},
        {"  VENDE  ", {"FiscalVE_VendeArticulo(+)"}, 1},
        {"venta articulo", {"FiscalVE_VendeArticulo(+)", "FiscalVE_AnulaArticuloAnterior(-)"}, 3},
        {"crear", {"FiscalVE_CrearInformeGerencialMFD(+)", "FiscalVE_CrearTotalizadorSinIcms(+)"}, 2},
        {"informaciones serie", {"FiscalVE_NumSerieMemoriaMFD(-)", "FiscalVE_NumeroSerieMFD(-)"}, 2},
        {"auditoria",
         {"FiscalVE_DownloadMFD(+)", "FiscalVE_FormatoDatosMFD(+)", "FiscalVE_ImpresionCintaDetalle(+)"},
         3},
        {"operacion vinculado cierra", {"FiscalVE_CierraComprobanteNoFiscalVinculado(-)"}, 1},
        {"cupon", {"FiscalVE_IniciaCierreCupon(+)"}, -1},
        {"departamento", {}, 0},
        {"zzz", {}, 0},
    };
    for (const Caso& c : kCasos) {
        const QStringList r = nodos(buscarEntradas(QString::fromUtf8(c.texto)));
        EXPECT_EQ(r.mid(0, c.primeras.size()), c.primeras) << c.texto << ": " << r.join(u' ').toStdString();
        if (c.cuantas >= 0) {
            EXPECT_EQ(r.size(), c.cuantas) << c.texto << ": " << r.join(u' ').toStdString();
        }
    }
    EXPECT_EQ(buscarEntradas(QString()).size(), entradasBuscables().size());
}
