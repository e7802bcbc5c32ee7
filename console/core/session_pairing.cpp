/*
 * Pairs the calls of two sessions by a key per call, then compares each pair. emparejar strips the
 * common start and end. It hands the middle to alinear, a bounded Myers search, and pairs the
 * middle in order when that search gives up. compararSesiones builds the keys with clavePareo,
 * runs emparejar, and classifies each pair with a Comparador while counting the four classes. The
 * result points into both sessions' lines, and resumenComparacion turns its counts into one
 * sentence.
 */
#include "console/core/session_pairing.h"

#include <algorithm>

#include "console/core/record_text.h"
#include "console/core/session_replay.h"

namespace {

// Myers' difference algorithm, forward only, with each round's furthest
// reaches kept for the way back: O((n+m)·D) time and O(D²) memory for D
// calls added or removed.
std::optional<std::vector<Par>> alinear(const std::vector<QString>& a, std::size_t a0, std::size_t n,
                                        const std::vector<QString>& b, std::size_t b0, std::size_t m,
                                        std::size_t maximo) {
    // Indices here are relative to a0 and b0: x walks A, y walks B, and diagonal k is x - y.
    const auto N = static_cast<long>(n), M = static_cast<long>(m);
    // No more than N+M rounds are ever needed, since leaving every call of A and of B alone
    // reaches the end. Past maximo the search answers nothing and the caller pairs in order.
    const long limite = std::min(static_cast<long>(maximo), N + M);
    // v[k] for diagonals -d..d, each round's copy kept in `rondas`.
    std::vector<std::vector<long>> rondas;
    std::vector<long> v(1, 0);  // round 0: diagonal 0
    auto igual = [&](long x, long y) {
        return a[a0 + static_cast<std::size_t>(x)] == b[b0 + static_cast<std::size_t>(y)];
    };
    long dFinal = -1;
    for (long d = 0; d <= limite; ++d) {
        // Round d keeps diagonal k at index k+d. Only the indices of k with d's parity are
        // written; the others stay 0 and are never read.
        std::vector<long> siguiente(static_cast<std::size_t>(2 * d + 1), 0);
        for (long k = -d; k <= d; k += 2) {
            long x;
            if (d == 0) {
                x = 0;
            } else {
                // v holds the previous round's diagonals -(d-1)..(d-1).
                auto prev = [&](long kk) { return v[static_cast<std::size_t>(kk + d - 1)]; };
                // Step down (a call of B alone) from diagonal k+1 at the lower edge, or where k+1
                // reached further. Otherwise step right (a call of A alone) from k-1.
                const bool bajar = k == -d || (k != d && prev(k - 1) < prev(k + 1));
                x = bajar ? prev(k + 1) : prev(k - 1) + 1;
            }
            long y = x - k;
            while (x < N && y < M && igual(x, y)) ++x, ++y;
            siguiente[static_cast<std::size_t>(k + d)] = x;
            // Both ends reached in round d: d is the fewest calls that can stand alone.
            if (x >= N && y >= M) {
                dFinal = d;
                break;
            }
        }
        // Every round is copied so that the way back can recompute each step's choice.
        rondas.push_back(siguiente);
        v = std::move(siguiente);
        if (dFinal >= 0) break;
    }
    if (dFinal < 0) return std::nullopt;

    // Back from the end: each round says which diagonal it came from.
    std::vector<Par> alReves;
    long x = N, y = M;
    // For a = [A,B] and b = [B]: round 0 stops at x = 0, and round 1 steps right on diagonal 1 to
    // x = 1, then slides along the equal B to (2,1). Going back yields the pair (1,0), then (0,
    // none); reversed, A's A stands alone and the two Bs are paired.
    for (long d = dFinal; d > 0; --d) {
        const std::vector<long>& prev = rondas[static_cast<std::size_t>(d - 1)];
        auto p = [&](long kk) { return prev[static_cast<std::size_t>(kk + d - 1)]; };
        const long k = x - y;
        // This is the same choice the forward pass made in round d, so it retraces the one path
        // that reached (x, y).
        const bool bajar = k == -d || (k != d && p(k - 1) < p(k + 1));
        const long kPrevio = bajar ? k + 1 : k - 1;
        const long xPrevio = p(kPrevio);
        const long yPrevio = xPrevio - kPrevio;
        const long xInicio = bajar ? xPrevio : xPrevio + 1;  // where this round's snake starts
        const long yInicio = xInicio - k;
        while (x > xInicio && y > yInicio) {
            --x, --y;
            alReves.push_back({a0 + static_cast<std::size_t>(x), b0 + static_cast<std::size_t>(y)});
        }
        if (bajar)
            alReves.push_back({std::nullopt, b0 + static_cast<std::size_t>(yPrevio)});  // extra in B
        else
            alReves.push_back({a0 + static_cast<std::size_t>(xPrevio), std::nullopt});  // missing in B
        x = xPrevio;
        y = yPrevio;
    }
    // What remains before round 1's start is round 0's snake from (0,0).
    while (x > 0 && y > 0) {
        --x, --y;
        alReves.push_back({a0 + static_cast<std::size_t>(x), b0 + static_cast<std::size_t>(y)});
    }
    // The pairs were gathered from the end.
    std::reverse(alReves.begin(), alReves.end());
    return alReves;
}

}  // namespace

Emparejamiento emparejar(const std::vector<QString>& a, const std::vector<QString>& b, std::size_t cambiosMaximos) {
    Emparejamiento r;
    // The common start and end cost nothing to pair, and are most of a day.
    std::size_t inicio = 0;
    while (inicio < a.size() && inicio < b.size() && a[inicio] == b[inicio]) ++inicio;
    // Bounded by what the common start left of each session, so a call is never counted in both
    // start and end. For a = [X,X] and b = [X], inicio is 1 and fin stays 0.
    std::size_t fin = 0;
    while (fin < a.size() - inicio && fin < b.size() - inicio && a[a.size() - 1 - fin] == b[b.size() - 1 - fin]) ++fin;
    for (std::size_t i = 0; i < inicio; ++i) r.pares.push_back({i, i});
    const std::size_t n = a.size() - inicio - fin, m = b.size() - inicio - fin;
    if (auto medio = alinear(a, inicio, n, b, inicio, m, cambiosMaximos)) {
        r.pares.insert(r.pares.end(), medio->begin(), medio->end());
    } else {
        r.alineado = false;
        // Call inicio+i of each session is paired with the other's; the longer middle's remainder
        // stands alone. For example, middles of 3 and 1 give one pair and then two calls of A
        // alone.
        for (std::size_t i = 0; i < std::max(n, m); ++i)
            r.pares.push_back(
                {i < n ? std::optional(inicio + i) : std::nullopt, i < m ? std::optional(inicio + i) : std::nullopt});
    }
    // The common end is paired index for index, after the middle.
    for (std::size_t i = 0; i < fin; ++i) r.pares.push_back({a.size() - fin + i, b.size() - fin + i});
    return r;
}

QString clavePareo(const RegistroLlamada& r) {
    // Records with no function fall back to nombreDeLlamada: node, then the INI key written, then
    // the function.
    return r.funcion.empty() ? nombreDeLlamada(r) : QString::fromStdString(r.funcion);
}

ComparacionSesiones compararSesiones(const SesionLeida& a, const SesionLeida& b, const QStringList& ignorar,
                                     const QStringList& considerar) {
    std::vector<QString> ka, kb;
    for (const auto& l : a.lineas) ka.push_back(clavePareo(l.registro));
    for (const auto& l : b.lineas) kb.push_back(clavePareo(l.registro));
    // The pairing uses its default bound of additions and removals.
    const Emparejamiento e = emparejar(ka, kb);
    ComparacionSesiones c;
    c.alineado = e.alineado;
    Comparador comparador(ignorar, considerar);
    for (const Par& p : e.pares) {
        ParComparado par;
        // Pointers into the sessions' line vectors; these stay valid only while neither session
        // changes or goes away.
        if (p.a) par.a = &a.lineas[*p.a];
        if (p.b) par.b = &b.lineas[*p.b];
        if (par.a && par.b) {
            par.diferencias = comparador.comparar(par.a->registro, par.b->registro);
            par.clase = par.diferencias.empty() ? ParComparado::Clase::Igual : ParComparado::Clase::Distinta;
        } else {
            // A call standing alone is Falta when it comes from A and Sobra when it comes from B.
            par.clase = par.a ? ParComparado::Clase::Falta : ParComparado::Clase::Sobra;
        }
        switch (par.clase) {
            case ParComparado::Clase::Igual:
                ++c.iguales;
                break;
            case ParComparado::Clase::Distinta:
                ++c.distintas;
                break;
            case ParComparado::Clase::Falta:
                ++c.faltan;
                break;
            case ParComparado::Clase::Sobra:
                ++c.sobran;
                break;
        }
        c.pares.push_back(std::move(par));
    }
    return c;
}

QString resumenComparacion(const ComparacionSesiones& c, const SesionLeida& a, const QString& nombreA,
                           const SesionLeida& b, const QString& nombreB) {
    // A's count carries the noun and B's count is bare. Missing and extra calls are both said
    // relative to B.
    return QStringLiteral("%1 en %2 y %3 en %4: %5, %6, %7 en %4, %8 en %4.")
        .arg(contar(a.lineas.size(), "llamada", "llamadas"), nombreA, QString::number(b.lineas.size()), nombreB,
             contar(c.iguales, "igual", "iguales"), contar(c.distintas, "distinta", "distintas"),
             contar(c.faltan, "falta", "faltan"), contar(c.sobran, "sobra", "sobran"));
}
