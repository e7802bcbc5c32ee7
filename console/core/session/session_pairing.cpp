/*
 * Pairs the calls of two sessions by their keys and then compares the paired records one at a
 * time. emparejar drops the common start and end, aligns the middle with a bounded difference
 * search (alinear), and pairs index by index when that search gives up. ComparacionSesiones gives
 * each key one number from a table shared by both sessions and pairs the calls once in its
 * constructor. Its siguiente then rereads the two records of each pair, classifies the pair and
 * counts it. resumenComparacion turns those counts into the closing sentence.
 */
#include "console/core/session/session_pairing.h"

#include <QHash>
#include <algorithm>

#include "console/core/call/record_text.h"
#include "console/core/session/session_replay.h"

namespace {

// Myers' difference algorithm, forward only, with each round's furthest
// reaches kept for the way back: O((n+m)·D) time and O(D²) memory for D
// calls added or removed.
std::optional<std::vector<Par>> alinear(const std::vector<uint32_t>& a, std::size_t a0, std::size_t n,
                                        const std::vector<uint32_t>& b, std::size_t b0, std::size_t m,
                                        std::size_t maximo) {
    const auto N = static_cast<long>(n), M = static_cast<long>(m);
    // The search never needs more than N+M rounds, since removing all of A and adding all of B
    // always reaches the end. So with a bound at least N+M, a result is always found.
    const long limite = std::min(static_cast<long>(maximo), N + M);
    // v[k] for diagonals -d..d, each round's copy kept in `rondas`.
    std::vector<std::vector<long>> rondas;
    std::vector<long> v(1, 0);  // round 0: diagonal 0
    auto igual = [&](long x, long y) {
        return a[a0 + static_cast<std::size_t>(x)] == b[b0 + static_cast<std::size_t>(y)];
    };
    long dFinal = -1;
    for (long d = 0; d <= limite; ++d) {
        std::vector<long> siguiente(static_cast<std::size_t>(2 * d + 1), 0);
        for (long k = -d; k <= d; k += 2) {
            long x;
            if (d == 0) {
                x = 0;
            } else {
                // v holds the previous round's diagonals -(d-1)..(d-1).
                auto prev = [&](long kk) { return v[static_cast<std::size_t>(kk + d - 1)]; };
                // Step down, which adds a call of B, from diagonal k+1 when k is the lowest
                // diagonal or k+1 reached further. Otherwise step right, which drops a call of A,
                // from k-1. For d=1, k=-1 takes x=prev(0), and k=1 takes x=prev(0)+1.
                const bool bajar = k == -d || (k != d && prev(k - 1) < prev(k + 1));
                x = bajar ? prev(k + 1) : prev(k - 1) + 1;
            }
            // Diagonal k is the set of points where x-y equals k.
            long y = x - k;
            while (x < N && y < M && igual(x, y)) ++x, ++y;
            siguiente[static_cast<std::size_t>(k + d)] = x;
            // Reaching (N,M) ends the search, and d is then the number of calls added or removed.
            if (x >= N && y >= M) {
                dFinal = d;
                break;
            }
        }
        rondas.push_back(siguiente);
        v = std::move(siguiente);
        if (dFinal >= 0) break;
    }
    if (dFinal < 0) return std::nullopt;

    // Back from the end: each round says which diagonal it came from.
    std::vector<Par> alReves;
    long x = N, y = M;
    for (long d = dFinal; d > 0; --d) {
        const std::vector<long>& prev = rondas[static_cast<std::size_t>(d - 1)];
        auto p = [&](long kk) { return prev[static_cast<std::size_t>(kk + d - 1)]; };
        const long k = x - y;
        // This repeats the forward step's choice with the same round's values, so the trace back
        // follows the path that was found.
        const bool bajar = k == -d || (k != d && p(k - 1) < p(k + 1));
        const long kPrevio = bajar ? k + 1 : k - 1;
        const long xPrevio = p(kPrevio);
        const long yPrevio = xPrevio - kPrevio;
        const long xInicio = bajar ? xPrevio : xPrevio + 1;  // where this round's snake starts
        const long yInicio = xInicio - k;
        // The snake's diagonal moves pair equal calls. They are pushed last to first, and the
        // reversal at the end restores their order.
        while (x > xInicio && y > yInicio) {
            --x, --y;
            alReves.push_back({a0 + static_cast<std::size_t>(x), b0 + static_cast<std::size_t>(y)});
        }
        // Stepping down came from yPrevio, so B's call there stands alone. Stepping right leaves
        // A's call at xPrevio alone.
        if (bajar)
            alReves.push_back({std::nullopt, b0 + static_cast<std::size_t>(yPrevio)});  // extra in B
        else
            alReves.push_back({a0 + static_cast<std::size_t>(xPrevio), std::nullopt});  // missing in B
        x = xPrevio;
        y = yPrevio;
    }
    // What remains is round 0's snake from the origin: equal calls only.
    while (x > 0 && y > 0) {
        --x, --y;
        alReves.push_back({a0 + static_cast<std::size_t>(x), b0 + static_cast<std::size_t>(y)});
    }
    std::reverse(alReves.begin(), alReves.end());
    return alReves;
}

}  // namespace

// Example: with a=[1,2,3] and b=[1,3], inicio=1 and fin=1, so n=1 and m=0. alinear ends at d=1
// with the single pair {1, none}: A's call 1 is missing in B.
Emparejamiento emparejar(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, std::size_t cambiosMaximos) {
    Emparejamiento r;
    // The common start and end cost nothing to pair, and are most of a day.
    std::size_t inicio = 0;
    while (inicio < a.size() && inicio < b.size() && a[inicio] == b[inicio]) ++inicio;
    std::size_t fin = 0;
    while (fin < a.size() - inicio && fin < b.size() - inicio && a[a.size() - 1 - fin] == b[b.size() - 1 - fin]) ++fin;
    const std::size_t n = a.size() - inicio - fin, m = b.size() - inicio - fin;
    const auto medio = alinear(a, inicio, n, b, inicio, m, cambiosMaximos);
    // Exactly as many as it will hold: a day of a million calls has a million pairs.
    r.pares.reserve(inicio + (medio ? medio->size() : std::max(n, m)) + fin);
    for (std::size_t i = 0; i < inicio; ++i) r.pares.push_back({i, i});
    if (medio) {
        r.pares.insert(r.pares.end(), medio->begin(), medio->end());
    } else {
        r.alineado = false;
        // In this fallback, index i of A meets index i of B. The longer side's remaining calls
        // stand alone.
        for (std::size_t i = 0; i < std::max(n, m); ++i)
            r.pares.push_back(
                {i < n ? std::optional(inicio + i) : std::nullopt, i < m ? std::optional(inicio + i) : std::nullopt});
    }
    for (std::size_t i = 0; i < fin; ++i) r.pares.push_back({a.size() - fin + i, b.size() - fin + i});
    return r;
}

QString clavePareo(const RegistroLlamada& r) {
    return r.funcion.empty() ? nombreDeLlamada(r) : QString::fromStdString(r.funcion);
}

ComparacionSesiones::ComparacionSesiones(const SesionLeida& a, const SesionLeida& b, const QStringList& ignorar,
                                         const QStringList& considerar)
    : a_(a), b_(b), comparador_(ignorar, considerar) {
    // The keys of both as numbers of one table: four bytes a call to pair.
    QHash<QString, uint32_t> numeros;
    // Both sessions fill one table, so a key gets the same number in A and in B. Numbers are given
    // in the order keys are first seen, starting at 0, because the size before each insert is
    // used.
    const auto claves = [&numeros](const SesionLeida& s) {
        std::vector<uint32_t> k;
        k.reserve(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            auto it = numeros.constFind(s.clave(i));
            if (it == numeros.cend()) it = numeros.insert(s.clave(i), static_cast<uint32_t>(numeros.size()));
            k.push_back(*it);
        }
        return k;
    };
    Emparejamiento e = emparejar(claves(a), claves(b));
    cuenta_.alineado = e.alineado;
    pares_ = std::move(e.pares);
}

std::optional<ParComparado> ComparacionSesiones::siguiente() {
    // The caller must check terminada first: past the end this index is out of range.
    const Par& p = pares_[siguiente_];
    std::optional<RegistroLlamada> ra, rb;
    // siguiente_ advances only once both reads succeed. On failure error_ is set, and terminada
    // then answers true.
    if (p.a && !(ra = a_.registro(*p.a, &error_))) return std::nullopt;
    if (p.b && !(rb = b_.registro(*p.b, &error_))) return std::nullopt;
    ++siguiente_;
    ParComparado par;
    par.a = p.a;
    par.b = p.b;
    // The name and the duration come from A's record when it exists, otherwise from B's.
    const RegistroLlamada& r = ra ? *ra : *rb;
    par.llamada = nombreDeLlamada(r);
    par.duracionUs = r.duracionUs;
    if (ra && rb) {
        par.diferencias = comparador_.comparar(*ra, *rb);
        par.clase = par.diferencias.empty() ? ParComparado::Clase::Igual : ParComparado::Clase::Distinta;
    } else {
        par.clase = ra ? ParComparado::Clase::Falta : ParComparado::Clase::Sobra;
    }
    switch (par.clase) {
        case ParComparado::Clase::Igual:
            ++cuenta_.iguales;
            break;
        case ParComparado::Clase::Distinta:
            ++cuenta_.distintas;
            break;
        case ParComparado::Clase::Falta:
            ++cuenta_.faltan;
            break;
        case ParComparado::Clase::Sobra:
            ++cuenta_.sobran;
            break;
    }
    return par;
}

QString resumenComparacion(const CuentaComparacion& c, std::size_t llamadasA, const QString& nombreA,
                           std::size_t llamadasB, const QString& nombreB) {
    // %4 is used three times, so the missing and extra counts are said of B. B's call count is a
    // bare number, while A's goes through contar.
    return QStringLiteral("%1 en %2 y %3 en %4: %5, %6, %7 en %4, %8 en %4.")
        .arg(contar(llamadasA, "llamada", "llamadas"), nombreA, QString::number(llamadasB), nombreB,
             contar(c.iguales, "igual", "iguales"), contar(c.distintas, "distinta", "distintas"),
             contar(c.faltan, "falta", "faltan"), contar(c.sobran, "sobra", "sobran"));
}
