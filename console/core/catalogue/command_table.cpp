/*
 * Joins the six per-category row lists into one table in tree order and looks rows up in it, by
 * exact node text or by function name without regard to case. It also maps each function of the
 * signature list to its call through the binding.
 */
#include "console/core/catalogue/command_table.h"

#include <vector>

std::span<const Entrada> comandos() {
    static const std::vector<Entrada> tabla = [] {
        std::vector<Entrada> t;
        // This order of the six lists is the tree's order. The lambda runs once, on the first call
        // of comandos().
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
    // f's value indexes the array, which holds one invoker per FISCALVE_FUNCTIONS name in list
    // order. f must be one of those values.
    return kInvocadores[static_cast<std::size_t>(f)];
}

QString sinPrefijo(const std::string& funcion) {
    QString f = QString::fromStdString(funcion);
    // 9 is the length of "FiscalVE_". The prefix is matched case-sensitively, so
    // "FiscalVE_LecturaX" gives "LecturaX".
    if (f.startsWith(QLatin1String("FiscalVE_"))) f.remove(0, 9);
    return f;
}

const Entrada* buscarEntradaPorNombre(const QString& nombre) {
    if (const Entrada* e = buscarEntrada(nombre)) return e;
    // "vendearticulo" becomes "FiscalVE_vendearticulo", which matches the row of
    // "FiscalVE_VendeArticulo" because the comparison ignores case.
    const QString funcion = nombre.startsWith(QLatin1String("FiscalVE_"), Qt::CaseInsensitive)
                                ? nombre
                                : QStringLiteral("FiscalVE_") + nombre;
    for (const auto& e : comandos())
        if (funcion.compare(QLatin1String(e.funcion), Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}
