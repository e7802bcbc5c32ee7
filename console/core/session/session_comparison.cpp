/*
 * Compares a replayed call with the one a session saved, field by field, and turns each mismatch
 * into a Diferencia whose values carry their meaning in words. regla picks each field's rule:
 * names given on the command line first, then the kReglas table, exact otherwise. Text fields are
 * compared with dates and times masked. A counter under a relative rule is held to the offset its
 * first reading set, and the Comparador keeps those offsets across calls, so one Comparador must
 * see a whole replay in session order. The free functions format the differences and the warning
 * about counters that started elsewhere.
 */
#include "console/core/session/session_comparison.h"

#include <QRegularExpression>
#include <array>
#include <utility>

#include "common/cp1252.h"
#include "common/printer_texts.h"
#include "console/core/call/record_text.h"
#include "console/core/catalogue/command_table.h"

namespace {

// Only the two kinds a table entry can take; regla maps them onto Comparador::Regla, whose Exacta
// needs no table entry.
enum class R { Ignorar, Relativa };

// The rules, one a line, as docs/sesiones.md lists them. A field here is
// "<function without its prefix>.<field>".
// clang-format off
constexpr std::array<std::pair<const char*, R>, 18> kReglas{{
    // Dates and times of the printer's clock.
    {"FechaHoraImpresora.respuestas",                R::Ignorar},
    {"FechaHoraReduccion.respuestas",                R::Ignorar},
    {"FechaHoraUltimoDocumentoMFD.respuestas",       R::Ignorar},
    {"FechaMovimiento.respuestas",                   R::Ignorar},
    {"FechaMovimientoUltimaReduccionMFD.respuestas", R::Ignorar},
    // The last Z report's record: its date and time among its fields.
    {"DatosUltimaReduccion.respuestas",              R::Ignorar},
    {"DatosUltimaReduccionMFD.respuestas",           R::Ignorar},
    // Each printer's own serial numbers, and the library's version.
    {"NumeroSerieMFD.respuestas",                    R::Ignorar},
    {"NumSerieMemoriaMFD.respuestas",                R::Ignorar},
    {"VersionDll.respuestas",                        R::Ignorar},
    // Counters: a fresh printer starts them elsewhere, so each must move as
    // it moved when the session was saved.
    {"NumeroCupon.respuestas",                       R::Relativa},
    {"ContadorCuponFiscalMFD.respuestas",            R::Relativa},
    {"NumeroComprobanteFiscal.respuestas",           R::Relativa},
    {"NumeroReducciones.respuestas",                 R::Relativa},
    {"NumeroCuponsCancelados.respuestas",            R::Relativa},
    {"ReducionesRestantesMFD.respuestas",            R::Relativa},
    {"GranTotal.respuestas",                         R::Relativa},
    {"GranTotalUltimaReduccionMFD.respuestas",       R::Relativa},
}};
// clang-format on

// Every name by which a field can be meant: alone, after its function with or
// without the prefix, and for an answer also without its number.
QStringList nombres(const QString& funcion, const QString& campo) {
    // For function NumeroCupon and field respuestas.1 the list is respuestas.1,
    // NumeroCupon.respuestas.1 and FiscalVE_NumeroCupon.respuestas.1, then the same three for
    // respuestas. A field with no dot, or one that starts with its dot, gives only its own three.
    QStringList r;
    QStringList campos{campo};
    if (const qsizetype punto = campo.indexOf(u'.'); punto > 0) campos << campo.left(punto);
    for (const QString& c : campos) r << c << funcion + u'.' + c << QStringLiteral("FiscalVE_") + funcion + u'.' + c;
    return r;
}

QString entre(const QString& t) {
    return u'"' + t + u'"';
}

std::optional<long long> numero(const QString& t) {
    // Only an optionally signed run of digits, with spaces around it, counts. A value that fits
    // the pattern but overflows long long fails toLongLong, so it also gives no number and the
    // caller compares it as text.
    static const QRegularExpression digitos(QStringLiteral("^\\s*-?\\d+\\s*$"));
    if (!digitos.match(t).hasMatch()) return std::nullopt;
    bool bien = false;
    const long long n = t.trimmed().toLongLong(&bien);
    return bien ? std::optional(n) : std::nullopt;
}

// A value as people read it: the number, then what it means.
QString conPalabras(const QString& campo, int32_t n) {
    // ack, and any field not named here, gives the bare number. For st1 and st2 the lit bits are
    // listed from bit 7 down, so n = 5 gives "5 (bit 2: …; bit 0: …)", each text taken from the
    // bit tables.
    QStringList palabras;
    if (campo == QLatin1String("retorno") || campo == QLatin1String("retornoEstado")) {
        if (const char* t = textos::retorno(n)) palabras << QString::fromUtf8(t);
    } else if (campo == QLatin1String("st3")) {
        if (const char* t = textos::st3(n)) palabras << QString::fromUtf8(t);
    } else if (campo == QLatin1String("st1") || campo == QLatin1String("st2")) {
        const auto& bits = campo == QLatin1String("st1") ? textos::kBitsSt1 : textos::kBitsSt2;
        for (int bit = 7; bit >= 0; --bit)
            if (n & (1 << bit)) palabras << QStringLiteral("bit %1: %2").arg(bit).arg(QString::fromUtf8(bits[bit]));
    }
    const QString numero = QString::number(n);
    return palabras.isEmpty() ? numero : numero + QStringLiteral(" (") + palabras.join(QStringLiteral("; ")) + u')';
}

}  // namespace

QString sinFechasNiHoras(QString texto) {
    // Dates are replaced before times, and both patterns need word boundaries, so digits inside a
    // longer number stay as they are. A date with a two-digit year matches as well as one with
    // four.
    static const QRegularExpression fecha(QStringLiteral("\\b\\d{1,2}[/-]\\d{1,2}[/-](\\d{4}|\\d{2})\\b"));
    static const QRegularExpression hora(QStringLiteral("\\b\\d{1,2}:\\d{2}(:\\d{2})?\\b"));
    texto.replace(fecha, QStringLiteral("<fecha>"));
    texto.replace(hora, QStringLiteral("<hora>"));
    return texto;
}

// Sets make the lookups in regla cheap, and a name repeated on the command line counts once.
Comparador::Comparador(const QStringList& ignorar, const QStringList& considerar)
    : ignorar_(ignorar.begin(), ignorar.end()), considerar_(considerar.begin(), considerar.end()) {}

// A name in ignorar wins even if considerar also names it. Otherwise considerar forces an exact
// comparison over the table, and then the first table entry among the forms applies. Table names
// carry no FiscalVE_ prefix, so they match through the function-qualified form that nombres
// builds.
Comparador::Regla Comparador::regla(const QString& funcion, const QString& campo) const {
    const QStringList formas = nombres(funcion, campo);
    for (const QString& n : formas)
        if (ignorar_.count(n)) return Regla::Ignorar;
    for (const QString& n : formas)
        if (considerar_.count(n)) return Regla::Exacta;
    for (const auto& [nombre, r] : kReglas)
        if (formas.contains(QLatin1String(nombre))) return r == R::Ignorar ? Regla::Ignorar : Regla::Relativa;
    return Regla::Exacta;
}

std::vector<Diferencia> Comparador::comparar(const RegistroLlamada& guardado, const RegistroLlamada& nuevo) {
    std::vector<Diferencia> d;
    // Rules and counter keys use the function name as sinPrefijo returns it.
    const QString funcion = sinPrefijo(guardado.funcion);
    // Numeric fields never take a relative rule: any rule other than Ignorar compares them
    // exactly, and an absent value is shown as (ninguno).
    auto numeros = [&](const QString& campo, const std::optional<int32_t>& a, const std::optional<int32_t>& b) {
        if (regla(funcion, campo) == Regla::Ignorar || a == b) return;
        auto texto = [&campo](const std::optional<int32_t>& n) {
            return n ? conPalabras(campo, *n) : QStringLiteral("(ninguno)");
        };
        d.push_back({campo, texto(a), texto(b)});
    };
    auto textos = [&](const QString& campo, const QString& a, const QString& b) {
        const Regla r = regla(funcion, campo);
        if (r == Regla::Ignorar) return;
        // A counter's first reading stores new minus saved under its function-qualified key and
        // raises no difference; later readings must keep that offset. Saved 100 and new 1 store
        // -99 and record a displaced counter. Saved 101 and new 2 then match. Saved 102 and new 5
        // are reported as 5, with 3 expected.
        if (r == Regla::Relativa) {
            const auto x = numero(a), y = numero(b);
            if (x && y) {
                const QString clave = funcion + u'.' + campo;
                const auto [it, nueva] = desplazamientos_.emplace(clave, *y - *x);
                if (nueva && *y != *x) desplazados_.push_back({clave, *x, *y});
                if (nueva || it->second == *y - *x) return;
                d.push_back({campo, entre(a), entre(b) + QStringLiteral(" (se esperaba %1)").arg(*x + it->second)});
                return;
            }
        }
        // Exact rules, and relative ones whose two sides do not both read as numbers, compare the
        // texts with dates and times masked.
        if (sinFechasNiHoras(a) != sinFechasNiHoras(b)) d.push_back({campo, entre(a), entre(b)});
    };

    // A configuration change is compared whole (section, key and value), and either side may be
    // absent.
    if (guardado.cambio != nuevo.cambio) {
        auto de = [](const RegistroLlamada& r) {
            return r.cambio ? QStringLiteral("[%1] %2=%3")
                                  .arg(QString::fromStdString(cp1252::toUtf8(r.cambio->seccion)),
                                       QString::fromStdString(cp1252::toUtf8(r.cambio->clave)),
                                       entre(QString::fromStdString(cp1252::toUtf8(r.cambio->valor))))
                            : QStringLiteral("(ninguno)");
        };
        d.push_back({QStringLiteral("cambio"), de(guardado), de(nuevo)});
    }
    // The failure kind and the error text are reported together under the field error, showing
    // only the two texts.
    if (guardado.fallo != nuevo.fallo || guardado.error != nuevo.error)
        d.push_back({QStringLiteral("error"), entre(guardado.error), entre(nuevo.error)});
    numeros(QStringLiteral("retorno"), guardado.retorno, nuevo.retorno);
    // retornoEstado is compared only when both calls carry one.
    if (guardado.retornoEstado && nuevo.retornoEstado)
        numeros(QStringLiteral("retornoEstado"), guardado.retornoEstado, nuevo.retornoEstado);
    const char* const estados[] = {"ack", "st1", "st2", "st3"};
    for (std::size_t i = 0; i < 4; ++i) {
        auto de = [i](const RegistroLlamada& r) { return r.estado ? std::optional((*r.estado)[i]) : std::nullopt; };
        numeros(QLatin1String(estados[i]), de(guardado), de(nuevo));
    }
    // Answers are numbered from 1 up to the longer list. A missing answer reads (ninguna), so an
    // extra or absent answer shows as a difference unless its rule ignores it.
    const std::size_t respuestas = std::max(guardado.respuestas.size(), nuevo.respuestas.size());
    for (std::size_t i = 0; i < respuestas; ++i) {
        auto de = [i](const RegistroLlamada& r) {
            return i < r.respuestas.size() ? textoMostrado(r.respuestas[i]) : QStringLiteral("(ninguna)");
        };
        textos(QStringLiteral("respuestas.%1").arg(i + 1), de(guardado), de(nuevo));
    }
    if (guardado.archivoRetorno || nuevo.archivoRetorno) {
        auto de = [](const RegistroLlamada& r) {
            return r.archivoRetorno ? QString::fromStdString(cp1252::toUtf8(*r.archivoRetorno))
                                    : QStringLiteral("(ninguno)");
        };
        const QString a = de(guardado), b = de(nuevo);
        if (regla(funcion, QStringLiteral("archivoRetorno")) != Regla::Ignorar &&
            sinFechasNiHoras(a) != sinFechasNiHoras(b)) {
            // The first line that differs, not two whole reports.
            const QStringList la = sinFechasNiHoras(a).split(u'\n'), lb = sinFechasNiHoras(b).split(u'\n');
            // n stops at the first masked line that differs. When one report is a prefix of the
            // other, it is the first line past the shorter one, and value() shows that side as
            // empty quotes.
            qsizetype n = 0;
            while (n < la.size() && n < lb.size() && la[n] == lb[n]) ++n;
            d.push_back(
                {QStringLiteral("archivoRetorno (línea %1)").arg(n + 1), entre(la.value(n)), entre(lb.value(n))});
        }
    }
    return d;
}

// Each difference takes three lines: the field indented by two spaces, then the saved value after
// - and the new one after +, each labelled with the name of its side.
QString textoDiferencias(const std::vector<Diferencia>& diferencias, const QString& guardado, const QString& obtenido) {
    QString t;
    for (const auto& d : diferencias)
        t += QStringLiteral("  %1\n    - %2: %3\n    + %4: %5\n")
                 .arg(textoVisible(d.campo), textoVisible(guardado), textoVisible(d.guardado), textoVisible(obtenido),
                      textoVisible(d.obtenido));
    return t;
}

QString avisoImpresoraUsada(const std::vector<ContadorDesplazado>& desplazados) {
    if (desplazados.empty()) return {};
    QStringList cuales;
    // Each displaced counter reads as its field, then its new first value, then the saved one.
    for (const auto& c : desplazados)
        cuales << QStringLiteral("%1 empieza en %2, en la sesión en %3").arg(c.campo).arg(c.obtenido).arg(c.guardado);
    return QStringLiteral(
               "Los primeros contadores no coinciden con los de la sesión (%1): puede que la impresora no sea "
               "nueva.")
        .arg(cuales.join(QStringLiteral("; ")));
}
