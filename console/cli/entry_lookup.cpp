/*
 * Resolves a console entry's slots for the command line. Slots are filled from SLOT=VALOR
 * assignments and can be named by the parameter they fill in the library's signature table.
 * Integer slots are checked up front with the same conversion the call uses. Parameter positions
 * come from walking the entry's arguments against the signature.
 */
#include "console/cli/entry_lookup.h"

#include <algorithm>

#include "common/console_error.h"
#include "console/core/call/execution_cycle.h"
#include "console/core/catalogue/command_table.h"
#include "console/core/catalogue/integer_conversion.h"
#include "library/signatures.h"

const char* parametroDeRanura(const Entrada& e, int slot) {
    const firmas::Firma* firma = firmas::buscar(e.funcion);
    std::size_t p = 0;
    for (const auto& a : e.argumentos) {
        // Only text and integer arguments take a slot; without a signature for the function no
        // slot has a name.
        if ((a.tipo == Tipo::Texto || a.tipo == Tipo::Entero) && a.valor == slot && firma != nullptr)
            return firma->lista[p].nombre;
        // A status argument fills four parameters, any other one. Example: arguments [Texto slot
        // 1, Estado, Entero slot 2] put slot 2 at lista[5].
        p += a.tipo == Tipo::Estado ? 4 : 1;
    }
    return nullptr;
}

std::optional<RanuraNoEntera> ranuraNoEntera(const Entrada& e, const std::vector<RanuraUsada>& ranuras) {
    // The highest slot is checked first, the order the cycle converts them in, so the slot
    // reported is the one the call would fail on first.
    for (int slot = static_cast<int>(e.ranuras.size()); slot >= 1; --slot) {
        const bool entero = std::any_of(e.argumentos.begin(), e.argumentos.end(),
                                        [&](const Argumento& a) { return a.tipo == Tipo::Entero && a.valor == slot; });
        if (!entero) continue;
        const auto k = static_cast<std::size_t>(slot - 1);
        try {
            // A slot beyond the list given is converted as an empty string.
            StrToInt(k < ranuras.size() ? ranuras[k].texto : QString());
        } catch (const ConsoleError& error) {
            return RanuraNoEntera{slot, QString::fromUtf8(error.what())};
        }
    }
    return std::nullopt;
}

QString describirRanuraNoEntera(const Entrada& e, const RanuraNoEntera& mala) {
    QString titulo = QString::fromUtf8(e.ranuras[static_cast<std::size_t>(mala.slot - 1)].titulo).trimmed();
    // The title's trailing colon is dropped, since the message adds its own punctuation.
    if (titulo.endsWith(u':')) titulo.chop(1);
    const char* parametro = parametroDeRanura(e, mala.slot);
    return QStringLiteral("%1, parámetro %2 «%3»%4: %5.")
        .arg(QString::fromUtf8(e.nodo))
        .arg(mala.slot)
        .arg(titulo, parametro != nullptr ? QStringLiteral(" (%1)").arg(QLatin1String(parametro)) : QString(),
             mala.error);
}

std::optional<std::vector<RanuraUsada>> asignarRanuras(const Entrada& e, const QStringList& asignaciones,
                                                       const RelojConsola& reloj, QString* error) {
    auto ranuras = ranurasPorDefecto(e, reloj);
    const int m = static_cast<int>(ranuras.size());
    for (const QString& asignacion : asignaciones) {
        const qsizetype igual = asignacion.indexOf(u'=');
        if (igual <= 0) {
            if (error) *error = QStringLiteral("«%1» no es SLOT=VALOR.").arg(asignacion);
            return std::nullopt;
        }
        const QString nombre = asignacion.left(igual);
        bool numero = false;
        // A numeric name is taken as a slot number even when out of range; any other name takes
        // the first slot whose parameter matches it exactly, including case.
        int slot = nombre.toInt(&numero);
        if (!numero) {
            slot = 0;
            for (int k = 1; k <= m && slot == 0; ++k)
                if (const char* p = parametroDeRanura(e, k); p != nullptr && nombre == QLatin1String(p)) slot = k;
        }
        if (slot < 1 || slot > m) {
            if (error)
                *error = QStringLiteral("%1 no tiene el parámetro «%2»%3.")
                             .arg(QString::fromUtf8(e.nodo), nombre,
                                  m == 0 ? QStringLiteral(": no lleva parámetros")
                                         : QStringLiteral(" (use 1 a %1 o el nombre del parámetro)").arg(m));
            return std::nullopt;
        }
        // A later assignment to the same slot overrides an earlier one; false marks the slot as no
        // longer an untouched clock default.
        ranuras[static_cast<std::size_t>(slot - 1)] = {asignacion.mid(igual + 1), false};
    }
    return ranuras;
}
