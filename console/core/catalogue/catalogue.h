// The console's vocabulary: the fixed tree of the library's functions, in six
// categories. A node holds only its text; an entry's text is the function's
// name followed by "(+)" (takes slots) or "(-)" (takes none), and is the key of
// its row in the command table.
#pragma once

#include <QString>
#include <span>

struct NodoCatalogo {
    int nivel;          // 0 category, 1 entry or group, 2 entry of a group
    const char* texto;  // UTF-8
};

std::span<const NodoCatalogo> catalogo();

// The five texts for which Ejecutar asks the operator to pick a function.
// ("Rollo de Auditoría" is a category too, but Ejecutar passes over it in
// silence, like the group nodes.)
bool esCategoria(const QString& texto);
