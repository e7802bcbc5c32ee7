/*
 * Turns SLOT=VALOR assignments into an entry's slot values, starting from its defaults. A slot can
 * be named by its number or by the name of the library parameter it fills. That name is found by
 * walking the entry's arguments in step with the function's signature.
 */
#include "cli/entry_lookup.h"

#include "console/core/command_table.h"
#include "console/core/execution_cycle.h"
#include "library/signatures.h"

namespace {

// The parameter that slot k fills, by the row's own arguments.
const char* parametroDeRanura(const Entrada& e, int slot) {
    const firmas::Firma* firma = firmas::buscar(e.funcion);
    std::size_t p = 0;
    for (const auto& a : e.argumentos) {
        if ((a.tipo == Tipo::Texto || a.tipo == Tipo::Entero) && a.valor == slot && firma != nullptr)
            return firma->lista[p].nombre;
        // p is the position in the signature's parameter list. An Estado argument spans four
        // parameters and any other spans one. For example, with Texto (slot 1), Estado, Entero
        // (slot 2), slot 2 maps to lista[5].
        p += a.tipo == Tipo::Estado ? 4 : 1;
    }
    // Null when no Texto or Entero argument takes the slot, or when the function has no signature.
    return nullptr;
}

}  // namespace

std::optional<std::vector<RanuraUsada>> asignarRanuras(const Entrada& e, const QStringList& asignaciones,
                                                       const RelojConsola& reloj, QString* error) {
    auto ranuras = ranurasPorDefecto(e, reloj);
    const int m = static_cast<int>(ranuras.size());
    for (const QString& asignacion : asignaciones) {
        const qsizetype igual = asignacion.indexOf(u'=');
        // -1 means there is no '=', and 0 means the name is empty, as in "=5".
        if (igual <= 0) {
            if (error) *error = QStringLiteral("«%1» no es SLOT=VALOR.").arg(asignacion);
            return std::nullopt;
        }
        const QString nombre = asignacion.left(igual);
        bool numero = false;
        // A numeric name is taken as the slot number directly. Otherwise the first slot whose
        // parameter has that name wins, and no match leaves slot at 0.
        int slot = nombre.toInt(&numero);
        if (!numero) {
            slot = 0;
            for (int k = 1; k <= m && slot == 0; ++k)
                if (const char* p = parametroDeRanura(e, k); p != nullptr && nombre == QLatin1String(p)) slot = k;
        }
        // Catches both out-of-range numbers and names that matched no slot.
        if (slot < 1 || slot > m) {
            if (error)
                *error = QStringLiteral("%1 no tiene el parámetro «%2»%3.")
                             .arg(QString::fromUtf8(e.nodo), nombre,
                                  m == 0 ? QStringLiteral(": no lleva parámetros")
                                         : QStringLiteral(" (use 1 a %1 o el nombre del parámetro)").arg(m));
            return std::nullopt;
        }
        // The value is everything after the first '=', so "2=a=b" gives "a=b". A later assignment
        // to the same slot overwrites an earlier one.
        ranuras[static_cast<std::size_t>(slot - 1)] = {asignacion.mid(igual + 1), false};
    }
    return ranuras;
}
