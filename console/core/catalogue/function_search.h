// Finding a function by name: the tree's entries with the category (and
// group) they sit in, matched against what the operator types, so that the
// keyboard reaches every entry without scrolling the tree.
#pragma once

#include <QString>
#include <vector>

struct EntradaBuscable {
    QString nodo;       // the entry's node text, "FiscalVE_VendeArticulo(+)"
    QString categoria;  // "Venta"
    QString grupo;      // "Recibimiento No Fiscal", or empty
};

// Every entry of the tree that has a command row, in the tree's order. Rows
// without a node (FiscalVE_CrearDepartamento) are not in the tree, so not
// here either.
const std::vector<EntradaBuscable>& entradasBuscables();

// The entries whose name, category or group hold every word typed, without
// regard to case or accents ("venta articulo", "vende", "informaciones
// serie"). Entries whose function name starts with the first word come
// first, then those whose name holds it, then the rest, each in the tree's
// order. An empty text gives every entry.
std::vector<EntradaBuscable> buscarEntradas(const QString& texto);
