/*
 * Joins the per-category row tables into one lookup table, finds a row by its node text, and maps
 * a library function to its invoker.
 */
#include "console/core/command_table.h"

#include <vector>

std::span<const Entrada> comandos() {
    // Built once, thread-safely, on the first call.
    static const std::vector<Entrada> tabla = [] {
        std::vector<Entrada> t;
        for (auto filas : {detail::filasInicializacion(), detail::filasVenta(), detail::filasInformes(),
                           detail::filasNoFiscales(), detail::filasInformaciones(), detail::filasRolloAuditoria()})
            t.insert(t.end(), filas.begin(), filas.end());
        return t;
    }();
    return tabla;
}

const Entrada* buscarEntrada(const QString& nodo) {
    const QByteArray clave = nodo.toUtf8();
    for (const auto& e : comandos())
        if (clave == e.nodo) return &e;
    return nullptr;
}

Invocador invocadorDe(firmas::Funcion f) {
#define FISCALVE_INVOKER(name, ...) &detail::invocar<&FiscalVE32::name>,
    static constexpr Invocador kInvocadores[] = {FISCALVE_FUNCTIONS(FISCALVE_INVOKER)};
#undef FISCALVE_INVOKER
    // Indexes by the enum's value, so firmas::Funcion must list the functions in
    // FISCALVE_FUNCTIONS order.
    return kInvocadores[static_cast<std::size_t>(f)];
}
