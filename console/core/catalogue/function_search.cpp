/*
 * Flattens the catalogue tree into the entries that have command rows, each tagged with its
 * category and group, and filters that list by the words the operator types. entradasBuscables
 * walks catalogo() once. It keeps the last level-0 text as the category and the last row-less
 * level-1 text as the group. buscarEntradas folds case and accents on both sides, keeps the
 * entries that hold every word, and ranks them by where the first word falls in the function name.
 */
#include "console/core/catalogue/function_search.h"

#include <QStringList>
#include <algorithm>

#include "console/core/catalogue/catalogue.h"
#include "console/core/catalogue/command_table.h"

namespace {

// Lower case, accents dropped: "Operación" and "operacion" are the same word.
QString plano(const QString& texto) {
    // Form D splits "ó" into "o" plus a combining accent. The loop drops that accent as a
    // non-spacing mark, so "Operación" gives "operacion".
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing) r += c.toLower();
    return r;
}

QString nombreFuncion(const QString& nodo) {
    QString n = nodo;
    // 9 is the length of "FiscalVE_".
    if (n.startsWith(QLatin1String("FiscalVE_"))) n = n.mid(9);
    const qsizetype parentesis = n.lastIndexOf(u'(');
    // This cuts off the "(+)" or "(-)", so "FiscalVE_VendeArticulo(+)" gives "VendeArticulo". A
    // text with no parenthesis, or with one only at position 0, stays whole.
    return parentesis > 0 ? n.left(parentesis) : n;
}

}  // namespace

const std::vector<EntradaBuscable>& entradasBuscables() {
    static const std::vector<EntradaBuscable> entradas = [] {
        std::vector<EntradaBuscable> r;
        QString categoria, grupo;
        for (const NodoCatalogo& n : catalogo()) {
            const QString texto = QString::fromUtf8(n.texto);
            if (n.nivel == 0) {
                categoria = texto;
                grupo.clear();
                continue;
            }
            // A new level-1 node ends any group, so "FiscalVE_Provision(+)", which follows the
            // "Informe Gerencial" entries, gets no group.
            if (n.nivel == 1) grupo.clear();
            // A node without a row is not searchable. At level 1 it is a group header whose text
            // tags the level-2 entries after it.
            if (buscarEntrada(texto) == nullptr) {
                if (n.nivel == 1) grupo = texto;  // a group of entries
                continue;
            }
            r.push_back({texto, categoria, n.nivel == 2 ? grupo : QString()});
        }
        return r;
    }();
    return entradas;
}

std::vector<EntradaBuscable> buscarEntradas(const QString& texto) {
    const QStringList palabras = plano(texto).split(u' ', Qt::SkipEmptyParts);
    // Returns a copy of the whole list, in tree order.
    if (palabras.isEmpty()) return entradasBuscables();
    // Rank 0: the function's name starts with the first word; 1: holds it; 2: the rest.
    std::vector<std::pair<int, EntradaBuscable>> halladas;
    for (const EntradaBuscable& e : entradasBuscables()) {
        const QString nombre = plano(nombreFuncion(e.nodo));
        // Words may match in the category or group, so "informaciones serie" finds
        // "FiscalVE_NumeroSerieMFD(-)". The full node text, with its prefix and "(+)", is searched
        // too.
        const QString todo = plano(e.nodo + u' ' + e.categoria + u' ' + e.grupo);
        if (!std::all_of(palabras.begin(), palabras.end(), [&](const QString& p) { return todo.contains(p); }))
            continue;
        // "vende" gives rank 0 for "vendearticulo", and "articulo" gives rank 1. "venta" gives
        // rank 2 when it is found only in the category.
        const int rango = nombre.startsWith(palabras.first()) ? 0 : nombre.contains(palabras.first()) ? 1 : 2;
        halladas.emplace_back(rango, e);
    }
    // A stable sort keeps tree order within each rank.
    std::stable_sort(halladas.begin(), halladas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<EntradaBuscable> r;
    r.reserve(halladas.size());
    for (auto& [rango, e] : halladas) r.push_back(std::move(e));
    return r;
}
