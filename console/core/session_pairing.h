// Two recordings of a day rarely line up call for call: a program that asks
// one query more, a receipt voided and sold again. Comparing them call i to
// call i would make every call after the first one added or left out a
// difference; pairing them by function and order first (the longest common
// subsequence of their function names) leaves the extra and the missing
// calls standing alone, and the rest compared with their true partners.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <vector>

#include "console/core/session_comparison.h"
#include "console/core/session_reader.h"

// One step of the pairing: a call of each (a pair), or one of A alone
// (missing in B), or one of B alone (extra in B).
struct Par {
    std::optional<std::size_t> a;
    std::optional<std::size_t> b;
};

struct Emparejamiento {
    std::vector<Par> pares;  // in the order of both sessions
    // False when the sessions differ by more than the bound of additions and
    // removals: the calls past the common start and end were then paired in
    // order, as they come.
    bool alineado = true;
};

// How many calls added or removed the pairing looks for at most: its cost
// grows with their number times the sessions' length, so that two sessions of
// 10,000 calls that have nothing in common cost no more than a moment.
inline constexpr std::size_t kCambiosMaximos = 1000;

// The pairing of two sequences of keys (function names) that leaves the
// fewest calls alone.
Emparejamiento emparejar(const std::vector<QString>& a, const std::vector<QString>& b,
                         std::size_t cambiosMaximos = kCambiosMaximos);

// Two sessions held against each other without a library: their calls
// paired, each pair compared under the masking rules of a replay (A standing
// for the saved session, B for the new one), the calls left alone named.
struct ParComparado {
    enum class Clase { Igual, Distinta, Falta, Sobra };  // Falta: in A only; Sobra: in B only
    Clase clase = Clase::Igual;
    const LineaSesion* a = nullptr;  // null for Sobra
    const LineaSesion* b = nullptr;  // null for Falta
    std::vector<Diferencia> diferencias;
};

struct ComparacionSesiones {
    std::vector<ParComparado> pares;  // point into the sessions compared, which must outlive it
    bool alineado = true;
    std::size_t iguales = 0, distintas = 0, faltan = 0, sobran = 0;
    bool igual() const { return distintas == 0 && faltan == 0 && sobran == 0; }
};

ComparacionSesiones compararSesiones(const SesionLeida& a, const SesionLeida& b, const QStringList& ignorar = {},
                                     const QStringList& considerar = {});

// The closing sentence: how many calls each has, how many pairs are equal or
// differ, how many calls B lacks and how many it has over.
QString resumenComparacion(const ComparacionSesiones& c, const SesionLeida& a, const QString& nombreA,
                           const SesionLeida& b, const QString& nombreB);

// How a call is known for pairing: its function, or the key it wrote.
QString clavePareo(const RegistroLlamada& r);
